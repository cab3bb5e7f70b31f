#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engines/spreadsheet/workbook/CellStore.h"

namespace cell_store_test {

using namespace ORX::TB_Engine;

namespace {

TCell cellAt(int key, int tag)
{
    TCell cell((key >> 8) & 0xFFFF, key & 0xFF);
    cell.formatIndex = tag;
    return cell;
}

// Everything a reader of the store sees, against an ordered map of the same
// cells: the walk both ways, lookups and lower bounds (from the start and
// from cells near the answer) around every key.
void expectSame(const CellStore& store, const std::map<int, int>& model, const char* phase)
{
    SCOPED_TRACE(phase);
    ASSERT_EQ(model.size(), store.size());
    ASSERT_EQ(model.empty(), store.empty());
    std::vector<std::pair<int, int>> forward;
    for (const auto& e : store)
    {
        ASSERT_EQ(e.first, e.second.key);
        forward.push_back({e.first, e.second.formatIndex});
    }
    const std::vector<std::pair<int, int>> expected(model.begin(), model.end());
    ASSERT_EQ(expected, forward);
    std::vector<std::pair<int, int>> backward;
    for (auto it = std::make_reverse_iterator(store.end()); it != std::make_reverse_iterator(store.begin()); ++it)
        backward.push_back({it->first, it->second.formatIndex});
    ASSERT_TRUE(std::equal(backward.begin(), backward.end(), expected.rbegin(), expected.rend()));
    for (const auto& m : model)
        for (int key : {m.first - 1, m.first, m.first + 1})
        {
            const CellStore::const_iterator got = store.lower_bound(key);
            const auto bound = model.lower_bound(key);
            if (bound == model.end())
            {
                ASSERT_TRUE(got == store.end()) << key;
            }
            else
            {
                ASSERT_EQ(bound->first, got->first) << key;
            }
            // From a cell before the answer, the answer; from one after it,
            // that cell.
            for (int back : {1, 5, 40, 200, 100000})
                ASSERT_TRUE(store.lower_bound(key, store.lower_bound(key - back)) == got) << key << " " << back;
            ASSERT_TRUE(store.lower_bound(key, store.begin()) == got) << key;
            if (got != store.end())
            {
                const CellStore::const_iterator after = std::next(got);
                ASSERT_TRUE(store.lower_bound(key, after) == after) << key;
            }
            const TCell* found = store.find(key);
            ASSERT_EQ(model.count(key) != 0, found != nullptr) << key;
            if (found)
            {
                EXPECT_EQ(model.at(key), found->formatIndex) << key;
            }
        }
}

} // namespace

// Cells added in key order, column by column (inserts in the middle of full
// chunks), backwards and at random, then replaced, then removed in part and
// in whole: the store reads like an ordered map at every stage. There are
// enough cells that most chunks come from the store's block, which is given
// back when the last cell goes and taken again on the refill.
TEST(CellStore, ReadsLikeAnOrderedMap)
{
    struct Pattern
    {
        const char* name;
        std::vector<int> keys;
    };
    std::vector<Pattern> patterns(5);
    patterns[0].name = "row order";
    patterns[1].name = "column order";
    patterns[2].name = "backwards";
    patterns[3].name = "random";
    // Runs of neighbours far apart: a search that guesses a key's place from
    // the keys at the ends of a chunk guesses wrong across the gaps.
    patterns[4].name = "runs far apart";
    for (int row = 0; row < 1600; ++row)
        for (int col = 0; col < 12; ++col)
            patterns[0].keys.push_back(TCell::MakeKey(row, col));
    for (int col = 0; col < 12; ++col)
        for (int row = 0; row < 1600; ++row)
            patterns[1].keys.push_back(TCell::MakeKey(row, col));
    patterns[2].keys.assign(patterns[0].keys.rbegin(), patterns[0].keys.rend());
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> anyKey(0, TCell::MakeKey(65535, 255));
    for (int i = 0; i < 19200; ++i)
        patterns[3].keys.push_back(anyKey(rng));
    for (int run = 0; run < 150; ++run)
    {
        const int start = anyKey(rng) % (TCell::MakeKey(65535, 255) - 200);
        for (int k = 0; k < 1 + run % 130; ++k)
            patterns[4].keys.push_back(start + k);
    }
    for (const Pattern& pattern : patterns)
    {
        SCOPED_TRACE(pattern.name);
        CellStore store;
        std::map<int, int> model;
        expectSame(store, model, "empty");
        for (size_t i = 0; i < pattern.keys.size(); ++i)
        {
            EXPECT_EQ(model.count(pattern.keys[i]) == 0, store.insert_or_assign(cellAt(pattern.keys[i], 1)));
            model[pattern.keys[i]] = 1;
            if (i == 0 || i == 3 || i == 200)
                expectSame(store, model, "growing");
        }
        expectSame(store, model, "filled");
        for (size_t i = 0; i < pattern.keys.size(); i += 3)
        {
            EXPECT_FALSE(store.insert_or_assign(cellAt(pattern.keys[i], 2)));
            model[pattern.keys[i]] = 2;
        }
        expectSame(store, model, "replaced");
        std::vector<int> keys = pattern.keys;
        std::shuffle(keys.begin(), keys.end(), rng);
        for (size_t i = 0; i < keys.size(); ++i)
        {
            EXPECT_EQ(model.erase(keys[i]) != 0, store.erase(keys[i]));
            EXPECT_FALSE(store.erase(keys[i]));
            if (i == keys.size() * 3 / 4)
                expectSame(store, model, "mostly removed");
        }
        expectSame(store, model, "removed");
        EXPECT_TRUE(store.begin() == store.end());
        for (int key : pattern.keys)
        {
            store.insert_or_assign(cellAt(key, 3));
            model[key] = 3;
        }
        expectSame(store, model, "refilled");
    }
}

// A wide sheet filled a column at a time (as a model built column by column
// is) fills four fifths of its arrays or more: a full array passes a cell to
// a neighbour with room before it splits in halves.
TEST(CellStore, ColumnsAddedOneByOneFillTheirArrays)
{
    CellStore store;
    for (int col = 0; col < 200; ++col)
        for (int row = 0; row < 300; ++row)
            store.insert_or_assign(cellAt(TCell::MakeKey(row, col), col));
    ASSERT_EQ(60000u, store.size());
    EXPECT_LE(store.ChunkCount() * 128 * 4, store.size() * 5);
    int expected = 0;
    for (const auto& e : store)
    {
        ASSERT_EQ(TCell::MakeKey(expected / 200, expected % 200), e.first);
        ASSERT_EQ(expected % 200, e.second.formatIndex);
        ++expected;
    }
}

// A sheet of several blocks: the blocks readied ahead while it fills hold
// the cells put into them, a block emptied by removals goes back while the
// next ones may still be readied, and a cleared store fills again.
TEST(CellStore, LargeSheetFillsBlocksReadiedAhead)
{
    const int rows = 20000;
    const int cols = 30;
    CellStore store;
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col)
                ASSERT_TRUE(store.insert_or_assign(cellAt(TCell::MakeKey(row, col), (row + col + round) & 0xFF)));
        ASSERT_EQ(size_t(rows) * cols, store.size());
        int expected = 0;
        for (const auto& e : store)
        {
            const int row = expected / cols;
            const int col = expected % cols;
            ASSERT_EQ(TCell::MakeKey(row, col), e.first);
            ASSERT_EQ((row + col + round) & 0xFF, e.second.formatIndex);
            ++expected;
        }
        // The first third of the rows goes: the first blocks are given back.
        for (int row = 0; row < rows / 3; ++row)
            for (int col = 0; col < cols; ++col)
                ASSERT_TRUE(store.erase(TCell::MakeKey(row, col)));
        ASSERT_EQ(size_t(rows - rows / 3) * cols, store.size());
        const TCell* last = store.find(TCell::MakeKey(rows - 1, cols - 1));
        ASSERT_NE(nullptr, last);
        EXPECT_EQ((rows - 1 + cols - 1 + round) & 0xFF, last->formatIndex);
        EXPECT_EQ(nullptr, store.find(TCell::MakeKey(rows / 3 - 1, 0)));
        store.clear();
        EXPECT_TRUE(store.empty());
    }
}

// A lookup starts from near where one of the last ones on its thread ended.
// Lookups that step a few cells on or back, jump far, read a fixed cell
// between the operands of a row, alternate between stores (two of them at
// addresses that share their hints) and follow changes that move, split,
// merge or free the chunk the last lookup ended in find what an ordered map
// holds.
TEST(CellStore, LookupsFromWhereTheLastEndedFindWhatIsStored)
{
    std::mt19937 rng(5);
    CellStore stores[9];
    std::map<int, int> models[9];
    // A table of 10 columns (the second store: every other row), as a sheet
    // of formulas over their row holds.
    for (int s : {0, 1, 8})
        for (int row = 0; row < 4000; row += 1 + s % 2)
            for (int col = 0; col < 10; ++col)
            {
                const int key = TCell::MakeKey(row, col);
                stores[s].insert_or_assign(cellAt(key, (row + col) & 0xFF));
                models[s][key] = (row + col) & 0xFF;
            }
    const auto check = [&](int s, int key) {
        const TCell* found = stores[s].find(key);
        const auto it = models[s].find(key);
        ASSERT_EQ(it != models[s].end(), found != nullptr) << s << " " << key;
        if (found)
        {
            ASSERT_EQ(key, found->key);
            ASSERT_EQ(it->second, found->formatIndex) << s << " " << key;
        }
    };
    std::uniform_int_distribution<int> anyRow(0, 4100), anyCol(0, 12), anyStep(-40, 40), which(0, 9);
    int key = 0;
    for (int i = 0; i < 60000; ++i)
    {
        const int w = which(rng);
        const int s = w < 6 ? 0 : w < 8 ? 8 : 1;
        const int pick = which(rng);
        if (pick < 6)
            key = std::max(0, key + anyStep(rng));
        else if (pick < 9)
            key = TCell::MakeKey(anyRow(rng), anyCol(rng));
        // The operands of a row read in the order a formula reads them, a
        // rate at the top of the sheet among them.
        for (int col : {1, 2, 0})
        {
            check(s, (key & ~0xFF) | col);
            if (col == 2)
                check(s, TCell::MakeKey(3, 4));
        }
        check(s, key);
        if (i % 7 == 0)
        {
            // A change where the last lookup ended: a cell added (the chunk
            // may split or pass a cell on) or removed (the chunk may merge
            // with a neighbour or go).
            const int at = std::max(0, key + anyStep(rng) / 8);
            if (which(rng) < 5)
            {
                stores[s].insert_or_assign(cellAt(at, 7));
                models[s][at] = 7;
            }
            else
            {
                for (int k = at; k < at + 200; ++k)
                {
                    stores[s].erase(k);
                    models[s].erase(k);
                }
            }
            check(s, key);
        }
        if (i == 30000)
        {
            stores[1].clear();
            models[1].clear();
        }
    }
    for (int s : {0, 1, 8})
        expectSame(stores[s], models[s], "after the lookups");
}

// Replacing a stored cell keeps iterators and record pointers on it.
// Cells appended in key order read as the same cells inserted one by one,
// in as many arrays, whether the store was empty, held a few cells (its
// first array still growing) or many; a failure-free append of nothing
// changes nothing.
TEST(CellStore, AppendedCellsEqualCellsInsertedOneByOne)
{
    for (int before : {0, 3, 130, 1000})
        for (int count : {0, 1, 5, 127, 128, 129, 3000})
        {
            SCOPED_TRACE(std::to_string(before) + " then " + std::to_string(count));
            CellStore appended, inserted;
            std::map<int, int> model;
            int key = 7;
            for (int i = 0; i < before; ++i, key += 3)
            {
                appended.insert_or_assign(cellAt(key, i));
                inserted.insert_or_assign(cellAt(key, i));
                model[key] = i;
            }
            std::vector<TCell> cells;
            for (int i = 0; i < count; ++i, key += 1 + i % 5)
            {
                cells.push_back(cellAt(key, 20000 + i));
                inserted.insert_or_assign(cells.back());
                model[key] = 20000 + i;
            }
            appended.append(cells.data(), cells.size());
            EXPECT_EQ(inserted.ChunkCount(), appended.ChunkCount());
            expectSame(appended, model, "appended");
            if (!appended.empty())
            {
                EXPECT_EQ(model.rbegin()->first, appended.lastKey());
            }
        }
}

TEST(CellStore, ReplacingKeepsIterators)
{
    CellStore store;
    for (int key = 0; key < 1000; ++key)
        store.insert_or_assign(cellAt(key * 7, 1));
    const CellStore::const_iterator at = store.lower_bound(700);
    const TCell* record = store.find(700);
    ASSERT_EQ(&at->second, record);
    store.insert_or_assign(cellAt(700, 9));
    EXPECT_EQ(9, at->second.formatIndex);
    EXPECT_EQ(9, record->formatIndex);
    EXPECT_EQ(707, std::next(at)->first);
}

}  // namespace cell_store_test

// The containers under the dependency graph, checked against plain standard
// containers through long runs of random operations: the node table (entries
// in blocks, a hash index of ids, an order sorted when needed) and the sorted
// cell lists that keep one cell inside the object.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <tuple>

#include "engines/spreadsheet/workbook/TB_DependencyTraversal.h"
#include "engines/spreadsheet/workbook/tests/RecalcTestSupport.h"

namespace dependency_storage_test {

namespace {

using namespace zvrecalc;

typedef std::tuple<int, int, int> Key; // sheet index, row, column

struct Cells
{
    Calc calc;
    TCellRefEx cell(const Key& k) { return TCellRefEx(std::get<1>(k), std::get<2>(k), calc.sheet(std::get<0>(k))); }
    Key key(const TCellRefEx& c) { return Key(calc.book().SheetIndex(c.sheet), c.row, c.col); }
};

TEST(DependencyStorage, NodeTableAgreesWithAnOrderedMap)
{
    Cells cells;
    std::mt19937 random(7);
    // A small space, so that inserts, finds and erases meet the same cells,
    // and the table grows through several sizes and wraps its probes.
    std::uniform_int_distribution<int> sheet(0, 2), row(0, 40), col(0, 12), op(0, 9);
    NodeTable table;
    std::map<Key, int> reference;
    for (int step = 0; step < 40000; ++step)
    {
        const Key k(sheet(random), row(random), col(random));
        const TCellRefEx c = cells.cell(k);
        const int what = op(random);
        if (what < 5)
        {
            table[c].score = step;
            reference[k] = step;
        }
        else if (what < 8)
        {
            const auto it = table.find(c);
            ASSERT_EQ(reference.count(k) != 0, it != table.end()) << step;
            if (it != table.end())
            {
                table.erase(it);
                reference.erase(k);
            }
        }
        else
        {
            const auto it = table.find(c);
            ASSERT_EQ(reference.count(k) != 0, it != table.end()) << step;
            if (it != table.end())
            {
                EXPECT_EQ(reference[k], it->second.score);
                EXPECT_EQ(k, cells.key(it->first));
            }
        }
        if (step % 1000 == 0)
        {
            // Searches by order see added and erased nodes at once.
            const Key probe(sheet(random), row(random), col(random));
            const auto expected = reference.lower_bound(probe);
            const auto found = table.lower_bound(cells.cell(probe));
            ASSERT_EQ(expected == reference.end(), found == table.end()) << step;
            if (found != table.end())
            {
                EXPECT_EQ(expected->first, cells.key(found->first)) << step;
                auto next = found;
                auto expectedNext = std::next(expected);
                ++next;
                ASSERT_EQ(expectedNext == reference.end(), next == table.end()) << step;
                if (next != table.end())
                {
                    EXPECT_EQ(expectedNext->first, cells.key(next->first)) << step;
                }
            }
        }
        if (step % 5000 == 0 || step == 39999)
        {
            ASSERT_EQ(reference.size(), table.size());
            auto expected = reference.begin();
            for (const auto& entry : table)
            {
                ASSERT_EQ(expected->first, cells.key(entry.first));
                EXPECT_EQ(expected->second, entry.second.score);
                EXPECT_EQ(1u, table.count(entry.first));
                ++expected;
            }
        }
    }
    // Emptied entry by entry, every other entry is still found.
    while (!table.empty())
    {
        auto victim = table.begin();
        std::advance(victim, random() % table.size());
        reference.erase(cells.key(victim->first));
        table.erase(victim);
        for (const auto& entry : reference)
            ASSERT_NE(table.end(), table.find(cells.cell(entry.first)));
    }
    table.clear();
    EXPECT_EQ(table.end(), table.find(cells.cell(Key(0, 0, 0))));
    table[cells.cell(Key(1, 2, 3))].score = 5;
    EXPECT_EQ(5, table.find(cells.cell(Key(1, 2, 3)))->second.score);
}

TEST(DependencyStorage, NodeTableFindsNodesEnteredTogether)
{
    Cells cells;
    std::mt19937 random(11);
    NodeTable table;
    std::map<Key, int> reference;
    // Rounds of nodes added while the index waits: the first round grows the
    // index several times on the way, later ones reuse ids of erased nodes
    // (which are entered at once) beside new ones.
    for (int round = 0; round < 4; ++round)
    {
        table.DeferIndexing();
        for (int i = 0; i < 3000; ++i)
        {
            const Key k(int(random() % 3), int(random() % 2000), int(random() % 50));
            if (reference.count(k))
                continue;
            table.AddAbsent(cells.cell(k)).score = i;
            reference[k] = i;
        }
        if (round % 2 == 1)
            table.IndexDeferred();
        // A search (or an erasure) enters the waiting nodes first.
        ASSERT_EQ(reference.size(), table.size());
        for (const auto& entry : reference)
        {
            const auto it = table.find(cells.cell(entry.first));
            ASSERT_NE(table.end(), it) << round;
            EXPECT_EQ(entry.second, it->second.score);
        }
        EXPECT_EQ(table.end(), table.find(cells.cell(Key(0, 2500, 0))));
        for (int i = 0; i < 500; ++i)
        {
            auto victim = reference.begin();
            std::advance(victim, random() % reference.size());
            table.erase(table.find(cells.cell(victim->first)));
            reference.erase(victim);
        }
        auto expected = reference.begin();
        for (const auto& entry : table)
        {
            ASSERT_EQ(expected->first, cells.key(entry.first));
            ++expected;
        }
    }
}

TEST(DependencyStorage, NodeTableWalksAsAMapDoes)
{
    // A walk goes on from where its node stands: nodes added ahead of it
    // are met, nodes added behind it are not, erased ones are skipped, and
    // references to entries stay valid throughout.
    Cells cells;
    NodeTable table;
    for (int r : {2, 4, 6, 8})
        table[cells.cell(Key(0, r, 0))].score = r;
    PerNodeInfo& four = table.find(cells.cell(Key(0, 4, 0)))->second;
    std::vector<int> seen;
    for (auto it = table.begin(); it != table.end();)
    {
        seen.push_back(it->first.row);
        if (it->first.row == 4)
        {
            table[cells.cell(Key(0, 1, 0))].score = 1;
            table[cells.cell(Key(0, 5, 0))].score = 5;
            table.erase(table.find(cells.cell(Key(0, 6, 0))));
            // Enough new nodes to move every table behind them.
            for (int r = 100; r < 1100; ++r)
                table[cells.cell(Key(1, r, 0))].score = r;
        }
        if (it->first.row == 8)
            it = table.erase(it);
        else
            ++it;
    }
    std::vector<int> expected{2, 4, 5, 8};
    for (int r = 100; r < 1100; ++r)
        expected.push_back(r);
    EXPECT_EQ(expected, seen);
    EXPECT_EQ(4, four.score);
    EXPECT_EQ(&four, &table.find(cells.cell(Key(0, 4, 0)))->second);
    EXPECT_EQ(1004u, table.size());
    EXPECT_EQ(1, table.begin()->second.score);
    EXPECT_EQ(table.end(), table.find(cells.cell(Key(0, 8, 0))));
    // An erased node's id is reused; a list that remembered it finds the
    // node of its own cell again.
    DependencyList list;
    list.InsertSorted(cells.cell(Key(0, 5, 0)));
    EXPECT_EQ(5, table.NodeOf(list, 0)->second.score);
    table.erase(table.find(cells.cell(Key(0, 5, 0))));
    EXPECT_EQ(table.end(), table.NodeOf(list, 0));
    table.begin();
    table[cells.cell(Key(2, 0, 0))].score = 7;
    EXPECT_EQ(table.end(), table.NodeOf(list, 0));
    table[cells.cell(Key(0, 5, 0))].score = 9;
    EXPECT_EQ(9, table.NodeOf(list, 0)->second.score);
}

std::string listKeys(Cells& cells, const DependencyList& list)
{
    std::string out;
    for (const TCellRefEx& c : list)
        out += name(c) + "@" + std::to_string(cells.calc.book().SheetIndex(c.sheet)) + " ";
    return out;
}

std::string setKeys(Cells& cells, const std::set<Key>& keys)
{
    std::string out;
    for (const Key& k : keys)
        out += name(cells.cell(k)) + "@" + std::to_string(std::get<0>(k)) + " ";
    return out;
}

TEST(DependencyStorage, ListsAgreeWithASortedSet)
{
    Cells cells;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> sheet(0, 2), row(0, 6), col(0, 3), op(0, 11);
    // Several lists, so that merges and copies meet lists of every size,
    // one cell (kept inside) as often as many.
    DependencyList lists[4];
    std::set<Key> reference[4];
    for (int step = 0; step < 20000; ++step)
    {
        const size_t i = random() % 4, j = random() % 4;
        const Key k(sheet(random), row(random), col(random));
        const int what = op(random);
        if (what < 5)
        {
            lists[i].InsertSorted(cells.cell(k));
            reference[i].insert(k);
        }
        else if (what < 8)
        {
            EXPECT_EQ(reference[i].erase(k) != 0, lists[i].RemoveCellIfPresent(cells.cell(k))) << step;
        }
        else if (what == 8)
        {
            lists[i].DumpOnto(lists[j]);
            reference[j].insert(reference[i].begin(), reference[i].end());
        }
        else if (what == 9)
        {
            // Drops one row of one sheet.
            const TCellRefEx drop = cells.cell(k);
            lists[i].RemoveMatching([&](const TCellRefEx& c) { return c.row == drop.row && c.sheet == drop.sheet; });
            for (auto it = reference[i].begin(); it != reference[i].end();)
                it = std::get<0>(*it) == std::get<0>(k) && std::get<1>(*it) == std::get<1>(k) ? reference[i].erase(it)
                                                                                                : std::next(it);
        }
        else if (what == 10)
        {
            lists[j] = lists[i];
            reference[j] = reference[i];
            const DependencyList copy(lists[j]);
            ASSERT_EQ(setKeys(cells, reference[j]), listKeys(cells, copy));
        }
        else
        {
            // Unsorted input with repeats.
            std::vector<TCellRefEx> input;
            std::set<Key> keys;
            for (int n = random() % 4; n >= 0; --n)
            {
                const Key extra(sheet(random), row(random), col(random));
                input.push_back(cells.cell(extra));
                input.push_back(cells.cell(extra));
                keys.insert(extra);
            }
            lists[i].Assign(input);
            reference[i] = keys;
        }
        for (size_t n : {i, j})
        {
            ASSERT_EQ(reference[n].size(), lists[n].size()) << step;
            ASSERT_EQ(setKeys(cells, reference[n]), listKeys(cells, lists[n])) << step;
            if (!reference[n].empty())
            {
                EXPECT_TRUE(lists[n].Contains(cells.cell(*reference[n].begin())));
            }
            EXPECT_EQ(reference[n].count(k) != 0, lists[n].Contains(cells.cell(k)));
        }
    }
}

} // namespace

}  // namespace dependency_storage_test

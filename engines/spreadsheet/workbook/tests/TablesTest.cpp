/*
 * Tests the workbook's tables: a by-value table with a read policy, an owning pointer table, a
 * reference-counted table and the sparse runs that hold row and column information. Most tests
 * feed small literal cases and compare indices, counts or a textual dump of the runs, with codeOf
 * supplying the number of a refused call. The last test drives the sparse runs with random edits
 * and checks them against a plain vector that has one element per position.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/RPointerTableImpl.h"
#include "engines/spreadsheet/workbook/RTObjectTableImpl.h"
#include "engines/spreadsheet/workbook/SimpleTable.h"
#include "engines/spreadsheet/workbook/SparseRunCollection.h"
#include "engines/spreadsheet/workbook/TRowColInfo.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace tables_test {

using namespace ORX::TB_Engine;

namespace {

// Gives the table the equality by which AddL finds an existing entry.
struct Font
{
    int height;
    bool bold;
    bool operator==(const Font& o) const { return height == o.height && bold == o.bold; }
};

// A policy that marks the copies GetL hands out.
struct BoldPolicy
{
    static void Apply(int, Font& f) { f.bold = true; }
};

// The caller owns the new string until a table takes it over.
CsString* text(const char* s)
{
    CsString* t = new CsString();
    t->append(s);
    return t;
}

// A string that counts its deletions.
struct CountedString : CsString
{
    explicit CountedString(const char* s, int& deaths) : deaths(deaths) { append(s); }
    ~CountedString() override { ++deaths; }
    int& deaths;
};

typedef SparseRunCollection<TRowColInfo> Runs;

// Two different, non-default values, so a dump can tell which operation a run came from.
const TRowColInfo A(100, -1, 0, false);
const TRowColInfo B(200, 4, 1, false);

// Writes the runs in stored order, each as first-last, a letter and a blank: positions 3 to 5
// holding A give "3-5A ". Neighbours that were not joined stay visible as two items, and
// information other than A or B shows as a question mark.
std::string dump(const Runs& runs)
{
    std::string out;
    for (const Runs::Entry& e : runs)
    {
        out += std::to_string(e.first) + "-" + std::to_string(e.last);
        out += e.info == A ? "A " : e.info == B ? "B " : "? ";
    }
    return out;
}

} // namespace

TEST(SimpleTable, AddFindsTheFirstEqualEntryAndGetAppliesThePolicy)
{
    SimpleTable<Font, BoldPolicy> table;
    EXPECT_EQ(0, table.AddL(Font{200, false}));
    EXPECT_EQ(1, table.AddL(Font{240, false}));
    EXPECT_EQ(0, table.AddL(Font{200, false}));
    EXPECT_EQ(2, table.Count());
    Font out{0, false};
    // The entry is copied to out and the policy changes that copy only; the stored entry still has
    // bold false, as GetLForOutput shows.
    table.GetL(0, out);
    EXPECT_TRUE(out.bold);
    EXPECT_FALSE(table.GetLForOutput(0).bold);
    // Two entries make 0 and 1 the valid indices, so the count itself is the first one refused.
    EXPECT_EQ(22541, codeOf([&] { table.GetL(2, out); }));
    EXPECT_EQ(22541, codeOf([&] { table.GetL(-1, out); }));
    EXPECT_EQ(22541, codeOf([&] { table.GetLForOutput(2); }));

    SimpleTable<Font, NoGetLPolicy<Font>> plain;
    plain.AddL(Font{1, false});
    // out still has bold set from the first table, so false here proves that the entry was copied
    // over it and no policy touched it.
    plain.GetL(0, out);
    EXPECT_FALSE(out.bold);
}

// A cell keeps its format's index in 16 bits: the workbook's cell format
// table refuses the entry past that, and what it holds stays usable.
TEST(SimpleTable, CellFormatTableStopsWhereACellCanNoLongerReferToIt)
{
    TCellFormatTable formats;
    // AppendL does not look for an equal entry, so one repeated value fills the table up to its
    // limit.
    for (int i = 0; i < kMaxCellFormats; ++i)
        ASSERT_EQ(i, formats.AppendL(TCellFormat()));
    TCellFormat other;
    other.fontIndex = 7;
    EXPECT_EQ(22541, codeOf([&] { formats.AppendL(TCellFormat()); }));
    // Unlike the default format, this one is not in the table and would need a new slot, which is
    // why AddL is refused too.
    EXPECT_EQ(22541, codeOf([&] { formats.AddL(other); }));
    EXPECT_EQ(kMaxCellFormats, formats.Count());
    // An equal entry is still found.
    EXPECT_EQ(0, formats.AddL(TCellFormat()));
    TCell cell(0, 0);
    // The highest index must come back from the cell's field unchanged; a wider limit on the table
    // would need a wider field.
    cell.formatIndex = formats.Count() - 1;
    EXPECT_EQ(kMaxCellFormats - 1, cell.formatIndex);
}

TEST(RPointerTable, OnlyTheDedupingInstanceReusesEntries)
{
    int deaths = 0;
    {
        // The inner block ends the table's life before the final count of deletions is read.
        RPointerTableImpl<CsString, CsString, true> fontNames;
        EXPECT_EQ(0, fontNames.AddL(new CountedString("Arial", deaths)));
        EXPECT_EQ(1, fontNames.AddL(new CountedString("Times", deaths)));
        EXPECT_EQ(0, fontNames.AddL(new CountedString("Arial", deaths)));
        EXPECT_EQ(1, deaths); // the duplicate was deleted at once
        EXPECT_EQ(2, fontNames.Count());
        EXPECT_TRUE(*fontNames.GetL(1) == "Times");
        // The search goes by content and respects case: "Times" is found at 1, "arial" is not
        // taken for "Arial".
        EXPECT_EQ(1, fontNames.FindByValue(*fontNames.GetL(1)));
        CsString missing;
        missing.append("arial");
        EXPECT_EQ(-1, fontNames.FindByValue(missing));
        EXPECT_EQ(22541, codeOf([&] { fontNames.GetL(2); }));
        EXPECT_EQ(22541, codeOf([&] { fontNames.AddL(nullptr); }));
        EXPECT_EQ(2, fontNames.Count());

        // With false as the last argument, equal strings each keep an index of their own.
        RPointerTableImpl<CsString, CsString, false> styleNames;
        EXPECT_EQ(0, styleNames.AddL(text("Normal")));
        EXPECT_EQ(1, styleNames.AddL(text("Normal")));
        styleNames.Reset();
        EXPECT_EQ(0, styleNames.Count());
    }
    // One duplicate deleted on adding plus the two stored strings deleted with the table.
    EXPECT_EQ(3, deaths); // the table deleted what it owned
}

TEST(RTObjectTable, ReferenceCountsAndFreeSlots)
{
    RTObjectTableImpl<unsigned int> palette;
    EXPECT_EQ(0, palette.AddL(0x0000FFu));
    EXPECT_EQ(1, palette.AddL(0x00FF00u));
    EXPECT_EQ(0, palette.AddL(0x0000FFu));
    EXPECT_EQ(0, palette.AddL(0x0000FFu));
    // Three adds of the same value share slot 0 and raise its count to 3, while the table has only
    // two slots.
    EXPECT_EQ(3, palette.Slot(0).refCount);
    EXPECT_EQ(2, palette.Count());
    // Overwriting a slot starts its count again at 1, whatever it was before. The slot must exist
    // already: with two slots, index 2 is refused rather than appended.
    palette.SetL(0, 0x123456u);
    EXPECT_EQ(1, palette.Slot(0).refCount);
    EXPECT_EQ(22541, codeOf([&] { palette.SetL(2, 1u); }));
    EXPECT_EQ(22541, codeOf([&] { palette.SetL(-1, 1u); }));

    RTObjectTableImpl<unsigned int> grown;
    // Setting index 8 in an empty table creates slots 0 to 7 as free ones and stores the value in
    // the ninth.
    grown.ReserveAndSetL(8, 0xABCDEFu);
    EXPECT_EQ(9, grown.Count());
    unsigned int out = 7;
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_FALSE(grown.IsValid(i));
        EXPECT_EQ(22541, codeOf([&] { grown.GetL(i, out); }));
        // The error number tells the level apart: the table refuses a free slot with 22541, the
        // slot itself with 22545.
        EXPECT_EQ(22545, codeOf([&] { grown.Slot(i).GetL(out); }));
        // A free slot cannot be brought to life by adding a reference; the attempt is made on a
        // copy.
        TRefCount<unsigned int> slot = grown.Slot(i);
        EXPECT_EQ(22545, codeOf([&] { slot.AddRefL(); }));
    }
    // None of the refused reads wrote to the output.
    EXPECT_EQ(7u, out);
    grown.GetL(8, out);
    EXPECT_EQ(0xABCDEFu, out);
    EXPECT_EQ(-1, grown.FindByValue(0u)); // free slots hold zero but are skipped
    EXPECT_EQ(9, grown.AddL(0u));          // and are never reused
    EXPECT_FALSE(grown.IsValid(9 + 1));
    EXPECT_FALSE(grown.IsValid(-1));

    RTObjectTableImpl<TCellStyle> styles;
    EXPECT_EQ(0, styles.AddL(TCellStyle{0, 1}));
    EXPECT_EQ(1, styles.AddL(TCellStyle{0, 2}));
    EXPECT_EQ(0, styles.FindByValue(TCellStyle{0, 1}));
    styles.Reset();
    EXPECT_EQ(0, styles.Count());
}

TEST(RTObjectTable, HugeOrNegativeReservationsAreRefused)
{
    RTObjectTableImpl<unsigned int> palette;
    palette.AddL(5u);
    // 65536 is the first index refused and 65535, used below, the last accepted, so a reservation
    // can grow the table to 65536 slots at most. A refusal must come before any growth, which the
    // unchanged count of 1 confirms.
    for (int index : {-1, 65536, 1000000000, INT32_MAX})
        EXPECT_EQ(22541, codeOf([&] { palette.ReserveAndSetL(index, 1u); })) << index;
    EXPECT_EQ(1, palette.Count());
    palette.ReserveAndSetL(65535, 1u);
    EXPECT_EQ(65536, palette.Count());
}

TEST(RowColInfo, DefaultAndEquality)
{
    EXPECT_TRUE(TRowColInfo().IsDefault());
    // Each row after the first changes one thing. The first value only has to be negative, as -5
    // shows, but the second must be exactly -1: both -2 and 0 make the information non-default.
    struct Case
    {
        TRowColInfo info;
        bool isDefault;
    } cases[] = {
        {TRowColInfo(-5, -1, 0, false), true},
        {TRowColInfo(0, -1, 0, false), false},
        {TRowColInfo(-1, -2, 0, false), false},
        {TRowColInfo(-1, 0, 0, false), false},
        {TRowColInfo(-1, -1, 1, false), false},
        {TRowColInfo(-1, -1, 0, true), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.isDefault, c.info.IsDefault());
    // Equality is stricter than being default: both sides are default here, yet they differ in the
    // first value.
    EXPECT_FALSE(TRowColInfo(-5, -1, 0, false) == TRowColInfo());
    EXPECT_TRUE(TRowColInfo(3, 4, 5, true) == TRowColInfo(3, 4, 5, true));
}

TEST(SparseRuns, SetSplitsTrimsAndMerges)
{
    struct Op
    {
        int first, last;
        TRowColInfo info;
    };
    // The operations run in order and later ones win. Setting 4 to B inside 3-8 A leaves 3-3 A,
    // 4-4 B and 5-8 A; filling 4 with A between 1-3 A and 5-7 A joins all three into 1-7 A.
    struct Case
    {
        std::vector<Op> ops;
        const char* expected;
    } cases[] = {
        {{{3, 5, A}, {6, 8, A}}, "3-8A "},
        {{{3, 5, A}, {6, 8, A}, {4, 4, B}}, "3-3A 4-4B 5-8A "},
        {{{1, 7, B}, {5, 9, A}}, "1-4B 5-9A "},
        {{{7, 12, B}, {5, 9, A}}, "5-9A 10-12B "},
        {{{1, 3, A}, {5, 7, A}, {4, 4, A}}, "1-7A "},
        {{{1, 3, A}, {5, 7, A}, {0, 9, B}}, "0-9B "},
        {{{1, 3, A}, {3, 3, B}}, "1-2A 3-3B "},
        {{{1, 3, A}, {1, 1, B}}, "1-1B 2-3A "},
        {{{4, 4, A}, {2, 2, B}, {9, 9, B}}, "2-2B 4-4A 9-9B "},
        {{{0, 65535, A}}, "0-65535A "},
    };
    for (const Case& c : cases)
    {
        Runs runs;
        for (const Op& op : c.ops)
            runs.Set(op.first, op.last, op.info);
        EXPECT_EQ(c.expected, dump(runs));
    }

    // Default information is stored as a run too.
    Runs runs;
    runs.Set(2, TRowColInfo());
    EXPECT_EQ(1u, runs.Count());
    ASSERT_NE(nullptr, runs.Find(2));
    EXPECT_EQ(nullptr, runs.Find(3));
    // The answer is the index of the run, not a position: position 2 lies in run 0, and position 1
    // in no run.
    EXPECT_EQ(0, runs.FindIndexOfEntry(2));
    EXPECT_EQ(-1, runs.FindIndexOfEntry(1));
    // An empty collection answers 0, so that result alone does not show that position 0 holds
    // anything.
    EXPECT_EQ(0, Runs().GetMaxPosition());
    EXPECT_EQ(2, runs.GetMaxPosition());
}

TEST(SparseRuns, ShiftsMoveGrowAndShrinkWithoutMerging)
{
    // A right shift at 5 lies inside 5-8 and grows it to 5-9, while one at 4 lies in the gap and
    // moves it to 6-9. A left shift at 2 brings 3-4 down to 2-3, which now touches 1-1 but stays
    // separate. At the upper end, whatever would pass 65535 is cut off or dropped.
    struct Case
    {
        std::vector<std::pair<int, int>> runs; // all A
        bool right;
        int pos;
        const char* expected;
    } cases[] = {
        {{{1, 3}, {5, 8}}, true, 5, "1-3A 5-9A "},
        {{{1, 3}, {5, 8}}, true, 4, "1-3A 6-9A "},
        {{{1, 3}, {5, 8}}, true, 9, "1-3A 5-8A "},
        {{{1, 3}, {5, 8}}, true, 0, "2-4A 6-9A "},
        {{{2, 2}}, false, 2, ""},
        {{{1, 1}, {3, 4}}, false, 2, "1-1A 2-3A "},
        {{{1, 1}, {3, 4}}, false, 1, "2-3A "},
        {{{4, 6}}, false, 0, "3-5A "},
        {{{4, 6}}, true, 6, "4-7A "},
        {{{65530, 65535}}, true, 65535, "65530-65535A "},
        {{{65530, 65535}}, true, 65529, "65531-65535A "},
        {{{0, 0}, {65535, 65535}}, true, 3, "0-0A "},
    };
    for (const Case& c : cases)
    {
        Runs runs;
        for (const auto& r : c.runs)
            runs.Set(r.first, r.second, A);
        if (c.right)
            runs.ShiftRight(c.pos);
        else
            runs.ShiftLeft(c.pos);
        EXPECT_EQ(c.expected, dump(runs)) << c.pos;
    }
}

TEST(SparseRuns, MalformedRunsAreRefusedAndChangeNothing)
{
    Runs runs;
    runs.Set(3, 5, A);
    // Reversed, partly or wholly negative, one past the end, and the extremes of int, where
    // computing a length or a neighbouring position could overflow.
    const int bad[][2] = {{5, 3}, {-1, 2}, {-5, -2}, {65535, 65536}, {0, INT32_MAX}, {INT32_MIN, 0}};
    for (const auto& b : bad)
        EXPECT_EQ(22545, codeOf([&] { runs.Set(b[0], b[1], B); })) << b[0] << " " << b[1];
    for (int pos : {-1, 65536})
    {
        EXPECT_EQ(22545, codeOf([&] { runs.ShiftRight(pos); }));
        EXPECT_EQ(22545, codeOf([&] { runs.ShiftLeft(pos); }));
        EXPECT_EQ(22545, codeOf([&] { runs.InsertEntry(pos, B); }));
    }
    // Checked after all the refusals, so none of them may have trimmed or split the run first.
    EXPECT_EQ("3-5A ", dump(runs));
}

// Against a plain array of all 65,536 positions: an insertion at p copies
// the entry at p and drops the last, a deletion removes p and appends the
// default.
TEST(SparseRuns, AgreesWithAPlainArray)
{
    const int n = 65536;
    // The default is among the values, so a stored default run and a gap both occur and must read
    // alike.
    const TRowColInfo infos[] = {TRowColInfo(), A, B, TRowColInfo(50, -1, 2, true)};
    std::vector<TRowColInfo> model(n);
    Runs runs;
    std::mt19937 rng(110);
    // Positions cluster at both ends, where the edge cases are.
    auto position = [&]() -> int {
        switch (rng() % 3)
        {
        case 0: return static_cast<int>(rng() % 64);
        case 1: return n - 1 - static_cast<int>(rng() % 64);
        default: return static_cast<int>(rng() % n);
        }
    };
    for (int step = 0; step < 10000; ++step)
    {
        const TRowColInfo& info = infos[rng() % 4];
        int p = position();
        switch (rng() % 5)
        {
        case 0:
        {
            // The end is capped at the last position, because Set refuses a range that passes it.
            int q = std::min(n - 1, p + static_cast<int>(rng() % 40));
            runs.Set(p, q, info);
            for (int i = p; i <= q; ++i)
                model[static_cast<size_t>(i)] = info;
            break;
        }
        case 1:
            runs.InsertEntry(p, info);
            // Insert before dropping the last element, so that p = n - 1 works too: the new value
            // then replaces the old last one.
            model.insert(model.begin() + p, info);
            model.pop_back();
            break;
        case 2:
            runs.DeleteEntry(p);
            model.erase(model.begin() + p);
            model.push_back(TRowColInfo());
            break;
        case 3:
            runs.ShiftRight(p);
            // The inserted value is an element of the same vector; the standard requires insert to
            // handle that.
            model.insert(model.begin() + p, model[static_cast<size_t>(p)]);
            model.pop_back();
            break;
        default:
            runs.ShiftLeft(p);
            model.erase(model.begin() + p);
            model.push_back(TRowColInfo());
            break;
        }
        // Starting at -1 lets a run begin at 0. The strict comparison demands sorted runs without
        // overlap but lets them touch, as shifts can leave equal neighbours side by side.
        int previousLast = -1;
        for (const Runs::Entry& e : runs)
        {
            ASSERT_LE(e.first, e.last) << step;
            ASSERT_GT(e.first, previousLast) << step;
            ASSERT_LE(e.last, n - 1) << step;
            previousLast = e.last;
        }
        // Comparing all positions is costly, so it happens every 97 steps; 9999 is not a multiple
        // of 97 and is named so that the end state is checked.
        if (step % 97 == 0 || step == 9999)
        {
            for (int i = 0; i < n; ++i)
            {
                const TRowColInfo* found = runs.Find(i);
                ASSERT_TRUE((found ? *found : TRowColInfo()) == model[static_cast<size_t>(i)])
                    << "step " << step << " position " << i;
            }
        }
    }
}

}  // namespace tables_test

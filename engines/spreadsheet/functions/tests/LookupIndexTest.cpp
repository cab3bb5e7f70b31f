// Lookups answered through a recalculation's table index give what a scan of
// the table's cells gives, for sorted and unsorted keys, texts folded for
// comparison, and the entries that end an approximate scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engines/spreadsheet/functions/LookupTableIndex.h"
#include "engines/spreadsheet/functions/tests/FormulaValue.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"

namespace lookup_index_test {

using namespace ORX::TB_Engine;

namespace {

const int kRows = 40;

// Columns A to G of 40 rows (and the same lines across rows 50 and 51) whose
// first cells are the keys of a table; column H (row 51) numbers the
// positions, so a lookup's value tells the position it found.
struct Tables : zvfunctions::Sheet
{
    Tables()
    {
        for (int r = 0; r < kRows; ++r)
        {
            number(r, 0, r / 3);                      // A: sorted, runs of equal keys
            number(r, 1, (r * 17) % 23 - 5.5);        // B: unsorted, negative too
            if (r == 25)                              // C: sorted until a text
                string(r, 2, "stop");
            else
                number(r, 2, r * 0.5);
            if (r % 4 == 3)                           // D: sorted texts among numbers, then a gap
                number(r, 3, r);
            else if (r != 30)
                string(r, 3, std::string(1, char('a' + r / 2)) + (r % 2 ? "b" : "A"));
            static const char* const mixed[] = {"Pear", "apple", "\xE9t\xE9", "APPLE", "", "zed", "Etc"};
            if (r == 33)                              // E: unsorted texts, equal ones in two cases
                boolean(r, 4, true);
            else if (r == 36)
                error(r, 4, 6);
            else
                string(r, 4, mixed[r % 7]);
            if (r == 12)                              // F: sorted numbers, an error inside
                error(r, 5, 1);
            else
                number(r, 5, r);
            number(r, 7, r + 1);                      // H: the position, counted from 1
            // The same keys across a row: column B's unsorted numbers, then
            // column E's texts.
            if (r < 20)
                number(50, r, (r * 17) % 23 - 5.5);
            else
                string(50, r, mixed[r % 7]);
            number(51, r, r + 1);
        }
    }

    // The answer of each formula, evaluated as written.
    std::vector<std::string> values(const std::vector<std::string>& formulas)
    {
        std::vector<std::string> out;
        for (const std::string& f : formulas)
            out.push_back(eval(f).text);
        return out;
    }
};

std::vector<std::string> lookups()
{
    static const char* const keys[] = {"-6",      "0",       "0.5",     "1",      "4",       "6.5",    "12.25",
                                       "13",      "17",      "99",      "\"a\"",  "\"aA\"",  "\"ab\"", "\"Ab\"",
                                       "\"c\"",   "\"zzz\"", "\"\"",    "\"apple\"", "\"pear\"", "\"ETE\"",
                                       "\"\xE9t\xE9\"", "\"b\"", "TRUE"};
    std::vector<std::string> formulas;
    for (const char* column : {"A", "B", "C", "D", "E", "F"})
        for (const char* key : keys)
            for (const char* sorted : {"TRUE", "FALSE"})
                formulas.push_back(std::string("=VLOOKUP(") + key + "," + column + "1:$H$" + std::to_string(kRows) +
                                   ",COLUMNS(" + column + "1:$H1)," + sorted + ")");
    for (const char* key : keys)
        for (const char* sorted : {"TRUE", "FALSE"})
            formulas.push_back(std::string("=HLOOKUP(") + key + ",A51:AN52,2," + sorted + ")");
    return formulas;
}

} // namespace

TEST(LookupIndex, IndexedLookupsAnswerAsTheScanDoes)
{
    Tables t;
    const std::vector<std::string> formulas = lookups();
    const std::vector<std::string> scanned = t.values(formulas);
    // A sign that the cases reach positions past the first.
    EXPECT_NE(std::count(scanned.begin(), scanned.end(), "#N/A"), std::ptrdiff_t(scanned.size()));

    LookupIndexCache indexes;
    t.workbook.SetLookupIndexes(&indexes);
    const std::vector<std::string> first = t.values(formulas);
    const std::vector<std::string> indexed = t.values(formulas);
    t.workbook.SetLookupIndexes(nullptr);
    EXPECT_EQ(7u, indexes.Indexed());
    for (size_t i = 0; i < formulas.size(); ++i)
    {
        EXPECT_EQ(scanned[i], first[i]) << formulas[i];
        EXPECT_EQ(scanned[i], indexed[i]) << formulas[i];
    }
}

TEST(LookupIndex, AWrittenCellDropsTheIndexOfItsLine)
{
    Tables t;
    LookupIndexCache indexes;
    t.workbook.SetLookupIndexes(&indexes);
    const std::string exact = "=VLOOKUP(100,A1:H40,8,FALSE)", below = "=VLOOKUP(50,A1:H40,8)";
    EXPECT_EQ("#N/A", t.eval(exact).text);
    EXPECT_EQ("40", t.eval(below).text);
    ASSERT_EQ(1u, indexes.Indexed());

    // Outside the line: the index stays.
    t.number(5, 1, 100);
    indexes.CellChanged(&t.sheet(0), 5, 1);
    indexes.CellChanged(&t.sheet(0), 40, 0);
    EXPECT_EQ(1u, indexes.Indexed());

    // Inside it (at the binary search's first midpoint): the index goes,
    // and the lookups read the new key.
    t.number(19, 0, 100);
    indexes.CellChanged(&t.sheet(0), 19, 0);
    EXPECT_EQ(0u, indexes.Indexed());
    EXPECT_EQ("20", t.eval(exact).text);
    EXPECT_EQ("19", t.eval(below).text);
    t.workbook.SetLookupIndexes(nullptr);
}

// Aggregates over large blocks: a call made again during a recalculation
// takes the kept result, which equals the walk's; a written cell drops the
// results over the blocks that hold it, and nothing else.
TEST(BlockResults, KeptAggregatesAnswerAsTheWalkUntilACellOfTheBlockChanges)
{
    zvfunctions::Sheet t;
    for (int r = 0; r < kRows; ++r)
    {
        t.number(r * 50, 0, r * 1.25 - 7);
        if (r % 5 == 0)
            t.string(r * 50 + 1, 0, "text");
        t.boolean(r, 1, r % 2 == 0);
    }
    t.error(3000, 2, TCellData::EDivZero);
    t.number(10, 2, 4);
    const std::vector<std::string> formulas = {
        "=SUM(A:A)",     "=COUNT(A:A)",      "=AVERAGE(A:A)", "=MAX(A:A)", "=MIN(A1:A2000)", "=COUNTA(A:B)",
        "=SUM(C:C)",     "=STDEV(A:A)",      "=AND(B:B)",     "=SUM(Sheet1!A1:B3000)",
        "=SUM(A1:A50)", // too small to keep
    };
    std::vector<std::string> walked;
    for (const std::string& f : formulas)
        walked.push_back(t.eval(f).text);
    EXPECT_EQ("#DIV/0!", walked[6]);

    LookupIndexCache caches;
    BlockResultCache& results = caches.Results();
    t.workbook.SetLookupIndexes(&caches);
    for (int pass = 0; pass < 3; ++pass)
        for (size_t i = 0; i < formulas.size(); ++i)
            EXPECT_EQ(walked[i], t.eval(formulas[i]).text) << formulas[i] << " pass " << pass;
    EXPECT_EQ(formulas.size() - 1, results.Kept());

    // Outside every block: all stay.
    t.number(5, 3, 1);
    caches.CellChanged(&t.sheet(0), 5, 3);
    EXPECT_EQ(formulas.size() - 1, results.Kept());

    // Inside column A: every result over it goes, and the calls read the new
    // value (kept again on the second call).
    t.number(100, 0, 1000);
    caches.CellChanged(&t.sheet(0), 100, 0);
    EXPECT_EQ(2u, results.Kept()); // SUM(C:C), AND(B:B)
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < formulas.size(); ++i)
        {
            t.workbook.SetLookupIndexes(nullptr);
            const std::string fresh = t.eval(formulas[i]).text;
            t.workbook.SetLookupIndexes(&caches);
            EXPECT_EQ(fresh, t.eval(formulas[i]).text) << formulas[i] << " pass " << pass;
        }
    EXPECT_EQ("1000", t.eval("=MAX(A:A)").text);
    t.workbook.SetLookupIndexes(nullptr);
}

}  // namespace lookup_index_test

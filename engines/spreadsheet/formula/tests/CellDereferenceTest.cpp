// Reading cells for formulas: cell data as tokens, references through links,
// implicit intersection, checked against LibreOffice's values for the same
// cells and positions.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/CellDereference.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/formula/tests/TokenTestSupport.h"
#include "formats/excel/XlLinkTable.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlSupBook.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace cell_dereference_test {

using namespace ORX::TB_Engine;
using namespace ORX::TB_Engine::FormulaEvaluation;
using zvformula::textOf;

namespace {

// Corners come as top, left, bottom, right, rows before columns; each is narrowed to uint16_t, so
// callers must stay within 0 to 65535.
tArea area(int top, int left, int bottom, int right)
{
    return tArea(static_cast<uint16_t>(top), static_cast<uint16_t>(left), static_cast<uint16_t>(bottom),
                 static_cast<uint16_t>(right));
}

// Splits at every comma and knows no quoting. An empty line still gives a row, so row indices keep
// matching the sheet's rows. A file that cannot be opened gives no rows at all, which the caller
// has to check.
std::vector<std::vector<std::string>> readCsv(const std::string& path)
{
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
    {
        std::vector<std::string> cells;
        std::stringstream split(line);
        std::string cell;
        while (std::getline(split, cell, ','))
            cells.push_back(cell);
        // getline gives no cell after a final comma: "a,b," splits into two cells, and the third,
        // empty one is added here so that the row keeps its width.
        if (!line.empty() && line.back() == ',')
            cells.push_back("");
        rows.push_back(cells);
    }
    return rows;
}

// Records what a visitor is handed.
class Seen : public zvformula::TokenText
{
public:
    using zvformula::TokenText::visit;
    // Notes the mark, then passes the token on so that its text is still recorded as for the other
    // tokens.
    void visit(const tMissArg& t) override
    {
        fromCell = t.marks.fromCell;
        zvformula::TokenText::visit(t);
    }
    // Stays false until a tMissArg arrives, so a true value also proves that one was visited.
    bool fromCell = false;
};

} // namespace

TEST(CellDereference, CellDataBecomesTokens)
{
    zvformula::Book book({"S1"});
    ISpreadSheet& sheet = book.sheet(0);
    struct Case
    {
        // The cell data goes through both routes below: conversion to a token the caller owns, and
        // a direct visit.
        TCellData data;
        // The text expected of the token. "null" stands for no token at all: error number 8 lies
        // past the last one that converts.
        std::string text;
    } cases[] = {
        {TCellData(), "0"},
        {TCellData::Empty(TCellData::EEmptyAlt), "0"},
        {TCellData::Number(2.5), "2.5"},
        {TCellData::Boolean(true), "1"},
        {book.textValue("word"), "word"},
        {TCellData::Error(0), "#VALUE!"},
        {TCellData::Error(1), "#DIV/0!"},
        {TCellData::Error(2), "#NUM!"},
        {TCellData::Error(3), "#VALUE!"},
        {TCellData::Error(4), "#NAME?"},
        {TCellData::Error(5), "#REF!"},
        {TCellData::Error(6), "#N/A"},
        {TCellData::Error(7), "#NULL!"},
        {TCellData::Error(8), "null"},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<ConstantOperandToken> token(TB_CellUtil::convertTCellDataToToken(c.data, sheet, true));
        EXPECT_EQ(c.text, zvformula::TokenText::of(token.get())) << c.text;
        Seen seen;
        TB_CellUtil::visitTCellData(sheet, c.data, true, seen);
        // Where conversion gives null the visitor is handed nothing, so its text stays empty; in
        // the other cases both routes must agree.
        EXPECT_EQ(c.text == "null" ? "" : c.text, seen.text());
    }
    // A type that is no kind of cell data gives null too, not an exception.
    TCellData odd;
    odd.type = 9;
    EXPECT_EQ(nullptr, TB_CellUtil::convertTCellDataToToken(odd, sheet, true));

    // Marks: values read from cells carry the from-cell mark as asked.
    std::unique_ptr<ConstantOperandToken> marked(TB_CellUtil::convertTCellDataToToken(TCellData(), sheet, true));
    // The cast is unchecked: it relies on an empty cell becoming a tMissArg, whose text above is
    // "0".
    EXPECT_TRUE(static_cast<tMissArg&>(*marked).marks.fromCell);
    std::unique_ptr<ConstantOperandToken> plain(
        TB_CellUtil::convertTCellDataToToken(TCellData::Number(1), sheet, false));
    // The whole number 1 is expected as a tNum, not a tInt; the unchecked cast depends on it.
    EXPECT_FALSE(static_cast<tNum&>(*plain).marks.fromCell);
    Seen empty;
    TB_CellUtil::visitTCellData(sheet, TCellData(), true, empty);
    EXPECT_TRUE(empty.fromCell);

    // The arguments are sheet, row, column, value: the 7 lies in row 4 of column 0, the cell that
    // TCellRef(4, 0) names.
    book.set(0, 4, 0, TCellData::Number(7));
    EXPECT_EQ(7, TB_CellUtil::Dereference(TCellRef(4, 0), sheet).GetNumber());
    EXPECT_TRUE(TB_CellUtil::Dereference(TCellRef(5, 0), sheet).IsEmpty());
    // The offsets variant: inside the area, outside it, a one-cell area.
    EXPECT_EQ("7", textOf(TB_CellUtil::ResolveRangeToValue(area(2, 0, 6, 0), 2, 0, sheet)));
    // Offsets count from the area's top left corner. Row offset 2 in rows 2 to 6 is row 4, which
    // holds the 7; offset 5 would be row 7, past the bottom, hence #N/A.
    EXPECT_EQ("#N/A", textOf(TB_CellUtil::ResolveRangeToValue(area(2, 0, 6, 0), 5, 0, sheet)));
    // An area of one cell gives that cell's value whatever the offsets, even 3 and 3.
    EXPECT_EQ("7", textOf(TB_CellUtil::ResolveRangeToValue(area(4, 0, 4, 0), 3, 3, sheet)));
}

// A range one column wide gives its cell in the formula's row, one a single row high its cell in
// the formula's column. From row 4, column 2, rows 0 to 9 of column 0 give (4, 0). A formula cell
// lying inside the range itself, such as (4, 0) there, meets nothing.
TEST(CellDereference, ImplicitIntersection)
{
    struct Case
    {
        TCellRef cell;
        TCellRange range;
        bool meets;
        TCellRef result;
    } cases[] = {
        {TCellRef(4, 2), TCellRange(0, 0, 9, 0), true, TCellRef(4, 0)},
        {TCellRef(4, 2), TCellRange(0, 0, 0, 4), true, TCellRef(0, 2)},
        {TCellRef(4, 2), TCellRange(0, 1, 2, 3), false, TCellRef()},
        {TCellRef(4, 0), TCellRange(0, 0, 9, 0), false, TCellRef()},
        {TCellRef(4, 2), TCellRange(0, 5, 9, 5), true, TCellRef(4, 5)},
        {TCellRef(12, 8), TCellRange(0, 0, 9, 4), false, TCellRef()},
        // The row test comes first: in the rows of a block two columns wide.
        {TCellRef(0, 9), TCellRange(0, 0, 0, 1), false, TCellRef()},
    };
    for (const Case& c : cases)
    {
        // Compared only where a meeting is expected; what a miss leaves in the result is not laid
        // down by this test.
        TCellRef result(-1, -1);
        EXPECT_EQ(c.meets, TB_CellUtil::CellImplicitlyIntersects(c.cell, c.range, result));
        if (c.meets)
        {
            EXPECT_EQ(c.result.row, result.row);
            EXPECT_EQ(c.result.col, result.col);
        }
    }
}

TEST(CellDereference, LinksToSheets)
{
    zvformula::Book book({"S1", "S2", "S3"});
    book.set(1, 0, 0, TCellData::Number(21));
    book.set(2, 0, 0, TCellData::Number(31));
    // Entries: (S3, S1), deleted, past the workbook, another book.
    std::unique_ptr<XlLinkTable> table(new XlLinkTable());
    XlLink* self = new XlLink();
    self->kind = 2;
    table->appendLink(self);
    XlLink* external = new XlLink();
    external->kind = 1;
    external->appendTabName(new XlString());
    table->appendLink(external);
    // Links are named below by their position in this list, 0 to 3, so the order of the four
    // entries matters. This one is written last sheet first, to show that the indices come back
    // sorted.
    table->lookup.appendExternRef(new XlXti(0, 2, 0));
    table->lookup.appendExternRef(new XlXti(0, -1, -1));
    table->lookup.appendExternRef(new XlXti(0, 0, 9));
    table->lookup.appendExternRef(new XlXti(1, 0, 0));
    book.workbook.LinkTable().Populate(*table, book.workbook);
    const ISpreadSheet& s1 = book.sheet(0);

    // Starting from 5, which is neither expected index, shows that both values are really written.
    int first = 5, last = 5;
    TB_CellUtil::CalcSheetIndicesFromLink(s1, 0, first, last);
    EXPECT_EQ(0, first);
    EXPECT_EQ(2, last);
    // Walked sheet by sheet from the first.
    TCellRef origin(0, 0);
    const FormulaInfoProvider provider(origin, book.sheet(0));
    std::string walked;
    // The iterator gives one area per sheet, each with a link of its own. The entry reads S3 to
    // S1, yet the walk goes upwards and collects "012".
    const Iteratable_tArea3d span3(tArea3d(0, area(0, 0, 0, 0)), provider);
    for (auto it = span3.begin(); it != span3.end(); ++it)
    {
        int a = -1, b = -1;
        TB_CellUtil::CalcSheetIndicesFromLink(s1, it->getExternalLinkRef(), a, b);
        walked += std::to_string(a);
    }
    EXPECT_EQ("012", walked);
    // Both links resolve to -1 and -1. Link 2 starts at the valid sheet 0 but ends at 9 in a
    // workbook of three, and one bad end spoils the whole span. Reading through either gives a
    // #REF! token instead of throwing.
    for (int link : {1, 2})
    {
        TB_CellUtil::CalcSheetIndicesFromLink(s1, link, first, last);
        EXPECT_EQ(-1, first);
        EXPECT_EQ(-1, last);
        EXPECT_FALSE(TB_CellUtil::LinkReferencesValidSheets(link, s1));
        EXPECT_EQ("#REF!", textOf(TB_CellUtil::Dereference(tRef3d(static_cast<uint16_t>(link), 0, true, 0, true), s1,
                                                           TCellRef(0, 0))));
        EXPECT_EQ("#REF!", textOf(TB_CellUtil::ResolveRangeToValue(tArea3d(static_cast<uint16_t>(link), area(0, 0, 3, 0)),
                                                                   s1, TCellRef(2, 2))));
    }
    // A link into another workbook is the caller's to handle.
    EXPECT_EQ(22541, codeOf([&] { delete TB_CellUtil::Dereference(tRef3d(3, 0, true, 0, true), s1, TCellRef()); }));

    EXPECT_EQ(3, TB_CellUtil::HowManySheets(tRef3d(0, 0, true, 0, true), s1));
    // A single cell reference over three sheets has no one value to give, hence #VALUE!, although
    // each sheet exists.
    EXPECT_EQ("#VALUE!", textOf(TB_CellUtil::Dereference(tRef3d(0, 0, true, 0, true), s1, TCellRef(0, 0))));
    // A link to S2 alone, whose first cell holds 21. Used from S1 it still reads S2.
    const uint16_t own2 = book.link(1, 1);
    EXPECT_EQ("21", textOf(TB_CellUtil::Dereference(tRef3d(own2, 0, true, 0, true), s1, TCellRef(5, 5))));
    // The answer depends on the sheet asked about: the same link is true for S2 and false for S1.
    // A span that merely includes S1 is false for S1 as well.
    EXPECT_TRUE(TB_CellUtil::IsOnlyFromSameSheet(tRef3d(own2, 0, true, 0, true), book.sheet(1)));
    EXPECT_FALSE(TB_CellUtil::IsOnlyFromSameSheet(tRef3d(own2, 0, true, 0, true), s1));
    EXPECT_FALSE(TB_CellUtil::IsOnlyFromSameSheet(tArea3d(0, area(0, 0, 0, 0)), s1));
    EXPECT_EQ(1, TB_CellUtil::HowManySheets(tArea3d(own2, area(0, 0, 0, 0)), s1));

    // The sheets are given as S3 then S2; the indices come back in ascending order, 1 and 2.
    TCellRangeEx span(TCellRange(0, 0, 0, 0), book.workbook.Sheet(2), book.workbook.Sheet(1));
    TB_CellUtil::CalcSheetIndices(book.workbook, span, first, last);
    EXPECT_EQ(1, first);
    EXPECT_EQ(2, last);
}

// Check: for each formula of the LibreOffice file, the value our
// dereferencing gives for its reference at its position equals the value
// LibreOffice shows.
TEST(CellDereference, AgreesWithLibreOffice)
{
    const std::string dir = std::string(ZV_SOURCE_DIR) + "/engines/spreadsheet/formula/tests/data/";
    // The order fixes the sheet numbers used in the table below: 0 and 1 hold the formulas, 2 to 4
    // are the data sheets.
    const std::vector<std::string> names = {"F2d", "F3d", "Data1", "Data2", "Data3"};
    zvformula::Book book(names);
    std::vector<std::vector<std::vector<std::string>>> shown;
    for (const std::string& name : names)
    {
        shown.push_back(readCsv(dir + "dereference-" + name + ".csv"));
        // Stops the test when a file is missing or empty, before its rows are indexed.
        ASSERT_FALSE(shown.back().empty()) << name;
    }

    enum Kind
    {
        Area2d,
        Area3d,
        Ref3d
    };
    struct Formula
    {
        // Where the formula stands, counted from 0; the cell at this place in the file holds the
        // expected value.
        int sheet, row, col;
        Kind kind;
        // Read only for the 3-D kinds: {1, 1, 1, Area3d, 3, 4, 0, 0, 0, 0} is a formula in row 1,
        // column 1 of F3d over the first cell of Data2 and Data3.
        int first, last; // sheets of the link
        // Top, left, bottom, right. A Ref3d uses only r1 and c1.
        int r1, c1, r2, c2;
    } formulas[] = {
        {0, 4, 6, Area2d, 0, 0, 0, 0, 9, 0},   {0, 11, 2, Area2d, 0, 0, 0, 0, 0, 4},
        {0, 1, 6, Area2d, 0, 0, 0, 1, 2, 3},   {0, 12, 3, Area2d, 0, 0, 0, 1, 2, 3},
        {0, 14, 0, Area2d, 0, 0, 0, 0, 9, 0},  {0, 15, 7, Area2d, 0, 0, 1, 1, 1, 1},
        {0, 1, 7, Area2d, 0, 0, 1, 0, 9, 0},   {0, 2, 7, Area2d, 0, 0, 0, 2, 9, 2},
        {0, 6, 7, Area2d, 0, 0, 0, 0, 9, 0},   {0, 1, 8, Area2d, 0, 0, 0, 2, 9, 2},
        {1, 4, 2, Area3d, 2, 2, 0, 0, 9, 0},   {1, 4, 3, Area3d, 2, 2, 0, 0, 0, 4},
        {1, 4, 4, Area3d, 2, 2, 0, 1, 2, 3},   {1, 4, 0, Area3d, 2, 2, 0, 0, 9, 0},
        {1, 0, 4, Area3d, 2, 2, 0, 0, 0, 4},   {1, 1, 1, Area3d, 3, 4, 0, 0, 0, 0},
        {1, 6, 2, Ref3d, 3, 3, 6, 2, 6, 2},    {1, 7, 2, Ref3d, 2, 2, 1, 2, 1, 2},
        {1, 8, 2, Ref3d, 2, 2, 6, 0, 6, 0},    {1, 9, 2, Ref3d, 2, 2, 1, 3, 1, 3},
        {1, 10, 2, Ref3d, 2, 2, 1, 4, 1, 4},   {1, 11, 2, Ref3d, 2, 2, 6, 1, 6, 1},
        {1, 11, 1, Area3d, 4, 4, 1, 1, 1, 1},  {1, 12, 6, Area3d, 3, 3, 0, 0, 19, 0},
        {1, 13, 0, Ref3d, 3, 4, 2, 2, 2, 2},
    };
    auto isFormula = [&](int sheet, int row, int col) {
        for (const Formula& f : formulas)
            if (f.sheet == sheet && f.row == row && f.col == col)
                return true;
        return false;
    };
    // The values as shown: numbers, the text, the error cells.
    for (int s = 0; s < static_cast<int>(names.size()); ++s)
        for (int r = 0; r < static_cast<int>(shown[s].size()); ++r)
            for (int c = 0; c < static_cast<int>(shown[s][r].size()); ++c)
            {
                const std::string& v = shown[s][r][c];
                // A formula's shown value is the result to be checked, so it must not be loaded as
                // cell data.
                if (v.empty() || isFormula(s, r, c))
                    continue;
                // What matches no branch goes to std::stod, which throws on text that does not
                // begin with a number; another error value or word in the files needs its own
                // branch here.
                if (v == "#DIV/0!")
                    book.set(s, r, c, TCellData::Error(TCellData::EDivZero));
                else if (v == "#N/A")
                    book.set(s, r, c, TCellData::Error(TCellData::ENA));
                else if (v == "txt")
                    book.set(s, r, c, book.textValue(v));
                else
                    book.set(s, r, c, TCellData::Number(std::stod(v)));
            }

    // Runs after all sheets are filled, since the formulas of F3d read cells of later sheets.
    for (const Formula& f : formulas)
    {
        const ISpreadSheet& sheet = book.sheet(f.sheet);
        const TCellRef at(f.row, f.col);
        // An Area2d carries no link, so the 0 goes unused.
        const uint16_t link = f.kind == Area2d ? 0 : book.link(f.first, f.last);
        std::string ours;
        switch (f.kind)
        {
        // Takes the formula's position, not offsets, so the area is intersected: the first
        // formula, in row 4, gets the value at row 4 of column 0.
        case Area2d: ours = textOf(TB_CellUtil::ResolveRangeToValue(area(f.r1, f.c1, f.r2, f.c2), sheet, at)); break;
        case Area3d:
            ours = textOf(TB_CellUtil::ResolveRangeToValue(tArea3d(link, area(f.r1, f.c1, f.r2, f.c2)), sheet, at));
            break;
        case Ref3d:
            // The column is narrowed to uint8_t, so a Ref3d in the table must keep its column
            // below 256.
            ours = textOf(TB_CellUtil::Dereference(
                tRef3d(link, static_cast<uint16_t>(f.r1), true, static_cast<uint8_t>(f.c1), true), sheet, at));
            break;
        }
        ASSERT_LT(f.row, static_cast<int>(shown[f.sheet].size()));
        // Compared as text, so a number has to be written in the file just as textOf writes it.
        EXPECT_EQ(shown[f.sheet][f.row][f.col], ours) << names[f.sheet] << "!" << zvformula::cellName(f.row, f.col);
    }
}

}  // namespace cell_dereference_test

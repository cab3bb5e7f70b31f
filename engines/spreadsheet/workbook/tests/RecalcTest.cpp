// The dependency graph, calculation levels, circular groups and
// recalculation, driven as the application drives them: cells typed into a
// document whose events patch the graph and recalculate.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "engines/spreadsheet/testsupport/PythonCheck.h"
#include "engines/spreadsheet/workbook/CellRangeCollection.h"
#include "engines/spreadsheet/workbook/TB_Command_Utils.h"
#include "engines/spreadsheet/workbook/TB_DependencyTraversal.h"
#include "engines/spreadsheet/workbook/TB_Time.h"
#include "engines/spreadsheet/workbook/tests/RecalcTestSupport.h"
#include "formats/excel/XlLinkTable.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlSupBook.h"
#include "foundation/zip/ZipRewrite.h"
#include "foundation/base/tests/TestTools.h"

namespace recalc_test {

namespace {

using namespace zvrecalc;

std::string rebuilt(Calc& calc)
{
    TB_DependencyRecalcEngine fresh;
    fresh.Init(calc.book());
    return graphText(fresh);
}

// Defined names 1, 2 ... with these token bytes.
void setNames(CWorkbook& book, const std::vector<std::vector<unsigned char>>& definitions)
{
    XlNameTable names;
    for (const auto& d : definitions)
    {
        XlHeader header(0x18, 0, 0);
        XlName* n = new XlName(header);
        unsigned char* bytes = new unsigned char[d.size() + 1];
        std::copy(d.begin(), d.end(), bytes);
        n->setFormula(bytes, static_cast<short>(d.size()));
        n->cce = static_cast<int16_t>(d.size());
        names.append(n);
    }
    book.NameTable().populate(names);
}

const PerNodeInfo& node(Calc& calc, const At& at)
{
    return calc.engine.NodeInfo(calc.ref(at));
}

TEST(DependencyGraph, EdgesAndBlocks)
{
    Calc c;
    c.type("A1", "1");
    c.type("B2", "=A1*2");
    c.type("C1", "=SUM(A1:B2)");
    c.type("D1", "=A1+A1");
    EXPECT_EQ(3, c.num("C1"));
    EXPECT_EQ(2, c.num("D1"));
    // One edge from A1 to D1 although it is read twice; the block reaches C1
    // only through its entry and through B2, its one formula cell.
    EXPECT_EQ("A1:c ->D1,B2\nC1:1\nD1:0\nB2:0 ->C1\nA1:B2 ->C1\n", graphText(c.engine));
    EXPECT_EQ(graphText(c.engine), rebuilt(c));

    // A constant inside the block recalculates the sum through the block.
    c.type("A2", "10");
    EXPECT_EQ(13, c.num("C1"));
    c.type("A1", "2");
    EXPECT_EQ(4, c.num("B2"));
    EXPECT_EQ(16, c.num("C1"));
    EXPECT_EQ(4, c.num("D1"));
}

// Many formulas reading the same large blocks, with formula cells inside
// and on another sheet: a rebuild, which walks each block once for all its
// readers, gives the graph that typing the formulas one by one made.
TEST(DependencyGraph, RebuildSharesTheWalkOfALargeBlock)
{
    Calc c;
    c.type("A1", "1");
    c.type("A40", "=A1*2");
    c.type("B70", "=A1+1");
    c.type("Sheet2!B9", "=Sheet1!A1*3");
    c.type("D1", "=SUM(A1:B100)");
    c.type("D2", "=SUM(A1:B100)+COUNT(A1:B100)");
    c.type("D3", "=SUM(Sheet2!A1:B100)+SUM(A1:B100)");
    c.type("D4", "=SUM(A50:B100)");
    EXPECT_EQ(graphText(c.engine), rebuilt(c));
    c.type("A1", "5");
    EXPECT_EQ(21, c.num("D1"));
    EXPECT_EQ(24, c.num("D2"));
    EXPECT_EQ(36, c.num("D3"));
    EXPECT_EQ(6, c.num("D4"));
}

// A table with formulas inside read by a chain of lookups, and the table
// with one more row read by a formula in that row (a circular group through
// the block): the first build, which reads each block once for all its
// readers, gives the values, levels and groups that typing the formulas one
// by one gave; a change inside the table afterwards reaches every reader.
TEST(DependencyGraph, TableReadByManyFormulas)
{
    Calc c;
    const auto n = [](int i) { return std::to_string(i); };
    for (int r = 1; r <= 100; ++r)
    {
        c.type(At(0, r - 1, 0), n(r));
        c.type(At(0, r - 1, 1), "=A" + n(r) + "*2");
    }
    c.type("B100", "=COUNT(A1:B100)");
    c.type("D1", "=VLOOKUP(1,A1:B99,2,FALSE)");
    for (int r = 2; r <= 30; ++r)
        c.type(At(0, r - 1, 3), "=VLOOKUP(" + n(r * 3) + ",A1:B99,2,FALSE)+D" + n(r - 1));
    c.type("E1", "=SUM(D1:D30)");
    const std::string typed = c.values(), graph = graphText(c.engine);
    // D30 = 2 + 2 * (6 + 9 + ... + 90)
    EXPECT_EQ(2786, c.num("D30"));

    TB_DependencyRecalcEngine fresh;
    fresh.Init(c.book());
    fresh.GlobalRecalculate(c.book());
    EXPECT_EQ(typed, c.values());
    EXPECT_EQ(graph, graphText(fresh));
    EXPECT_EQ("", levelOffence(fresh));

    c.engine.Init(c.book());
    c.engine.GlobalRecalculate(c.book());
    EXPECT_EQ(typed, c.values());
    c.type("B6", "=A6*5");
    EXPECT_EQ(2786 + 18, c.num("D30"));
    c.type("B9", "=A9*5");
    EXPECT_EQ(2786 + 18 + 27, c.num("D30"));
    EXPECT_EQ(graphText(c.engine), rebuilt(c));
}

// A call of a function the engine does not calculate, directly or in a
// name's definition, leaves the cell the value it holds (#NAME? without
// one); the formulas around it are calculated.
TEST(Recalculation, RefusedCallsKeepTheCellsValue)
{
    Calc c;
    const std::vector<unsigned char> lookup = {0x1E, 1, 0, 0x1E, 1, 0, 0x42, 2, 0x0D, 0}; // DOLLAR(1,1)
    setNames(c.book(), {lookup});
    std::vector<unsigned char> plusTwo = lookup;
    plusTwo.insert(plusTwo.end(), {0x1E, 2, 0, 0x03});
    c.paste("A1", plusTwo);                                // DOLLAR(1,1)+2
    c.paste("A2", {0x23, 1, 0, 0, 0, 0x1E, 1, 0, 0x03}); // name 1 + 1
    c.paste("A3", {0x1E, 5, 0, 0x1E, 1, 0, 0x03});       // 5+1
    c.paste("A4", {0x24, 0, 0, 0, 0xC0, 0x1E, 1, 0, 0x03}); // A1+1
    for (const char* cell : {"A1", "A2"})
    {
        ASSERT_EQ(TCellData::EError, c.data(cell).type) << cell;
        EXPECT_EQ(TCellData::EName, c.data(cell).GetErrorKind()) << cell;
    }
    EXPECT_EQ(6, c.num("A3"));
    for (const char* cell : {"A1", "A2"})
    {
        TCell held(c.ref(cell).row, c.ref(cell).col);
        ASSERT_TRUE(c.sheet(0)->GetCellCopy(held));
        held.value = TCellData::Number(7);
        c.sheet(0)->SetCellL(held);
    }
    c.engine.Init(c.book());
    c.engine.GlobalRecalculate(c.book());
    EXPECT_EQ(7, c.num("A1"));
    EXPECT_EQ(7, c.num("A2"));
    EXPECT_EQ(6, c.num("A3"));
    EXPECT_EQ(8, c.num("A4"));
}

// Typed conditional sums and counts, products and lookups follow their
// inputs; a sum range or a result line smaller than the range it goes with
// reads, and so depends on, the cells past its end.
TEST(Recalculation, ConditionalCallsFollowTheirInputs)
{
    Calc c;
    for (int r = 1; r <= 4; ++r)
    {
        c.type(("A" + std::to_string(r)).c_str(), std::to_string(r));
        c.type(("B" + std::to_string(r)).c_str(), std::to_string(r * 10));
    }
    c.type("C1", ">2");
    c.type("D1", "=SUMIF(A1:A4,C1,B1:B4)");
    c.type("D2", "=SUMIF(A1:A4,\">1\",B1)");
    c.type("D3", "=COUNTIF(A1:A4,C1)");
    c.type("D4", "=SUMPRODUCT(A1:A4,B1:B4)");
    c.type("D5", "=LOOKUP(3.5,A1:A4,B1:B2)");
    c.type("D6", "=SUMIF(Sheet2!A1:A2,1,Sheet2!B1)");
    c.type("Sheet2!A1", "1");
    c.type("Sheet2!A2", "1");
    EXPECT_EQ("70 90 2 300 30 0", c.show("D1") + " " + c.show("D2") + " " + c.show("D3") + " " + c.show("D4") +
                                      " " + c.show("D5") + " " + c.show("D6"));
    c.type("C1", "<2");
    c.type("B3", "5");
    c.type("B4", "6");
    c.type("Sheet2!B2", "8");
    EXPECT_EQ("10 31 1 89 5 8", c.show("D1") + " " + c.show("D2") + " " + c.show("D3") + " " + c.show("D4") +
                                    " " + c.show("D5") + " " + c.show("D6"));
}

// OFFSET and INDIRECT read cells no argument names, so every recalculation
// runs them and what reads them: after an edit of any cell, a formula typed
// later included, and after a full recalculation with the cells typed while
// automatic recalculation was off; a cell one reads through a formula that
// reads another of them (B5 reads C6, which follows C5) is right too.
TEST(Recalculation, VolatileCallsFollowEveryEdit)
{
    Calc c;
    for (int r = 1; r <= 4; ++r)
        c.type(("A" + std::to_string(r)).c_str(), std::to_string(r));
    c.type("C1", "1");
    c.type("D1", "A1:A3");
    c.type("B1", "=OFFSET(A1,C1,0)");
    c.type("B2", "=SUM(INDIRECT(D1))");
    c.type("B3", "=INDIRECT(\"Sheet2!A1\")+1");
    c.type("B4", "=B1*10");
    c.type("C5", "=INDIRECT(\"A1\")*2");
    c.type("C6", "=C5+1");
    c.type("B5", "=OFFSET(C5,1,0)");
    auto shown = [&] {
        std::string all;
        for (const char* at : {"B1", "B2", "B3", "B4", "B5"})
            all += (all.empty() ? "" : " ") + c.show(at);
        return all;
    };
    EXPECT_EQ("2 6 1 20 3", shown());
    c.type("A2", "7");
    EXPECT_EQ("7 11 1 70 3", shown());
    c.type("C1", "3");
    c.type("D1", "A3:A4");
    c.type("Sheet2!A1", "5");
    EXPECT_EQ("4 7 6 40 3", shown());
    c.type("A1", "10");
    EXPECT_EQ("4 7 6 40 21", shown());
    c.type("D2", "=INDIRECT(\"A4\")");
    c.type("A4", "8");
    EXPECT_EQ("8", c.show("D2"));
    EXPECT_EQ("8 11 6 80 21", shown());

    c.book().SetAutomaticRecalculation(false);
    c.type("A1", "20");
    c.type("A4", "9");
    EXPECT_EQ("8 11 6 80 21", shown());
    c.dom.GlobalRecalculate();
    EXPECT_EQ("9 12 6 90 41", shown());
}

// A sheet's rename changes what a text given to INDIRECT names at once: the
// old name no longer resolves (the text is kept as typed), the new one does,
// and what reads either follows; without automatic recalculation nothing runs.
TEST(Recalculation, VolatileCallsFollowASheetsRename)
{
    Calc c;
    c.type("Sheet2!A1", "5");
    c.type("B1", "=INDIRECT(\"Sheet2!A1\")");
    c.type("B2", "=B1+1");
    c.type("B3", "=INDIRECT(\"'Two 2'!A1\")*2");
    c.type("B4", "=Sheet2!A1+1");
    const auto shown = [&] { return c.show("B1") + " " + c.show("B2") + " " + c.show("B3") + " " + c.show("B4"); };
    const std::string ref = c.show(TCellData::Error(TCellData::ERef));
    EXPECT_EQ("5 6 " + ref + " 6", shown());
    c.dom.RenameWorksheet(1, text("Two 2"));
    EXPECT_EQ(ref + " " + ref + " 10 6", shown());
    c.dom.RenameWorksheet(1, text("Sheet2"));
    EXPECT_EQ("5 6 " + ref + " 6", shown());

    c.book().SetAutomaticRecalculation(false);
    c.dom.RenameWorksheet(1, text("Two 2"));
    EXPECT_EQ("5 6 " + ref + " 6", shown());
}

// Typed unions read each of their parts: an edit of any part reaches the
// formula and what reads it. An array constant reads no cell.
TEST(Recalculation, TypedUnionsFollowEveryPart)
{
    Calc c;
    c.type("A1", "1");
    c.type("B1", "5");
    c.type("C1", "=SUM((A1,B1:B2,F2))");
    c.type("D1", "=C1*2+SUM({1,2;3,4})");
    c.type("E1", "=IF(A1>50,#N/A,A1)");
    EXPECT_EQ("6 22 1", c.show("C1") + " " + c.show("D1") + " " + c.show("E1"));
    c.type("B2", "10");
    c.type("A1", "100");
    c.type("F2", "1000");
    EXPECT_EQ("1115 2240 #" + std::to_string(TCellData::ENA), c.show("C1") + " " + c.show("D1") + " " + c.show("E1"));
}

// A union may join references on different sheets, the formula's own among
// them: every function that takes references reads each part on its sheet
// (LibreOffice gives the same values), and an edit of any part reaches it.
TEST(Recalculation, UnionsAcrossSheetsReadEachPartOnItsSheet)
{
    Calc c;
    c.type("Sheet2!A1", "1");
    c.type("Sheet3!A1", "1000");
    c.type("Sheet3!B1", "text");
    c.type("A2", "7");
    const struct
    {
        const char* cell;
        const char* formula;
        const char* before;
        const char* after; // Sheet3!A1 then 10
    } cases[] = {
        {"B1", "=SUM((Sheet2!A1,Sheet3!A1))", "1001", "11"},
        {"B2", "=SUM((Sheet2!A1,Sheet3!A1:B1,A2))", "1008", "18"},
        {"B3", "=COUNT((Sheet2!A1,Sheet3!A1:B1))", "2", "2"},
        {"B4", "=COUNTA((Sheet2!A1,Sheet3!A1:B1))", "3", "3"},
        {"B5", "=AVERAGE((Sheet2!A1,Sheet3!A1))", "500.5", "5.5"},
        {"B6", "=MIN((Sheet3!A1,Sheet2!A1))", "1", "1"},
        {"B7", "=MAX((A2,Sheet3!A1,Sheet2!A1))", "1000", "10"},
        {"B8", "=PRODUCT((Sheet2!A1,Sheet3!A1,A2))", "7000", "70"},
        {"B9", "=INDEX((Sheet2!A1,Sheet3!A1:B1),1,1,2)", "1000", "10"},
        {"B10", "=SUM((Sheet2!A1,Sheet3!A1),A2)", "1008", "18"},
    };
    for (const auto& t : cases)
        c.type(t.cell, t.formula);
    for (const auto& t : cases)
        EXPECT_EQ(t.before, c.show(t.cell)) << t.formula;
    c.type("Sheet3!A1", "10");
    for (const auto& t : cases)
        EXPECT_EQ(t.after, c.show(t.cell)) << t.formula;
}

// A graph past the node table's first megabyte (its later memory comes in
// large pieces, readers' lists included, made ahead of the build when the
// graph needs more than one; the sheets' references collected side by side):
// the first build of 24,000 formulas on two sheets (a formula read by every
// row after it in cell order, a cell read twice, a chain, a block of
// formulas, formulas on another sheet) equals the graph patched formula by
// formula; formulas taken out of both and a second build agree.
TEST(DependencyGraph, LargeFirstBuildAsPatched)
{
    Calc c;
    CWorkbook& book = c.book();
    const auto ref = [](int row, int col) -> std::vector<unsigned char> {
        return {0x44, static_cast<unsigned char>(row & 0xFF), static_cast<unsigned char>(row >> 8),
                static_cast<unsigned char>(col), 0xC0};
    };
    const uint16_t s1 = static_cast<uint16_t>(book.LinkTable().AddOrFindLink(book, c.sheet(0), c.sheet(0)));
    std::vector<TCellRefEx> formulas;
    const auto put = [&](int sheet, int row, int col, std::vector<unsigned char> tokens) {
        Formula* formula = new Formula();
        formula->Initialize(tokens.data(), static_cast<unsigned>(tokens.size()), static_cast<unsigned>(tokens.size()));
        TCell cell(row, col);
        cell.formulaIndex = book.FormulaTable().AddL(formula);
        c.sheet(sheet)->SetCellL(cell);
        formulas.push_back(TCellRefEx(row, col, c.sheet(sheet)));
    };
    for (int r = 0; r < 12000; ++r)
    {
        TCell number(r, 0);
        number.value = TCellData::Number(r);
        c.sheet(0)->SetCellL(number);
        // B = A + A + D1 (D1 read by every row, A twice).
        std::vector<unsigned char> b = ref(r, 0);
        for (const auto& more : {ref(r, 0), ref(0, 3)})
        {
            b.insert(b.end(), more.begin(), more.end());
            b.push_back(0x03);
        }
        put(0, r, 1, b);
        // Sheet2!A = Sheet1!B of the row, then the row above it (a chain).
        std::vector<unsigned char> a = {0x3A, static_cast<unsigned char>(s1), static_cast<unsigned char>(s1 >> 8),
                                        static_cast<unsigned char>(r & 0xFF), static_cast<unsigned char>(r >> 8), 0x01,
                                        0xC0};
        if (r > 0)
        {
            const std::vector<unsigned char> above = ref(r - 1, 0);
            a.insert(a.end(), above.begin(), above.end());
            a.push_back(0x03);
        }
        put(1, r, 0, a);
    }
    // D1 = E1 * 2; Sheet2!C1 = SUM(A1:A100) over formulas.
    put(0, 0, 3, {0x44, 0x00, 0x00, 0x04, 0xC0, 0x1E, 0x02, 0x00, 0x05});
    put(1, 0, 2, {0x25, 0x00, 0x00, 0x63, 0x00, 0x00, 0xC0, 0x00, 0xC0, 0x42, 0x01, 0x04, 0x00});
    std::sort(formulas.begin(), formulas.end(), CellOrder());

    TB_DependencyRecalcEngine built;
    built.Init(book);
    TB_DependencyRecalcEngine patched;
    for (const TCellRefEx& cell : formulas)
        patched.AttemptToAddNewFormula(cell);
    const std::string graph = graphText(built);
    EXPECT_EQ(graph, graphText(patched));
    EXPECT_EQ(36003u, built.Nodes().size());
    EXPECT_EQ("", levelOffence(built));
    EXPECT_EQ(12000u, built.NodeInfo(TCellRefEx(0, 3, c.sheet(0))).NumOutputs());
    // Formulas read through a single cell after them in cell order and on
    // another sheet, and through a block.
    for (const TCellRefEx& cell : {TCellRefEx(5, 1, c.sheet(0)), TCellRefEx(5, 0, c.sheet(1)), TCellRefEx(0, 2, c.sheet(1))})
        EXPECT_TRUE(built.NodeInfo(cell).readsFormula) << name(cell);
    EXPECT_FALSE(built.NodeInfo(TCellRefEx(0, 3, c.sheet(0))).readsFormula);
    EXPECT_FALSE(built.NodeInfo(TCellRefEx(5, 0, c.sheet(0))).isFormula);

    for (int r = 0; r < 12000; r += 500)
        for (TB_DependencyRecalcEngine* engine : {&built, &patched})
            engine->RemoveFormulaFromGraph(TCellRefEx(r, 1, c.sheet(0)));
    EXPECT_EQ(graphText(patched), graphText(built));
    built.Init(book);
    EXPECT_EQ(graph, graphText(built));
}

// Formula bytes of SUM over two cell references joined by the range
// operator: one block, as if typed A1:B2.
TEST(DependencyGraph, RangeOperatorMakesOneBlock)
{
    Calc c;
    c.type("A1", "1");
    c.type("B2", "5");
    c.paste("C3", {0x24, 0x00, 0x00, 0x00, 0xC0, 0x24, 0x01, 0x00, 0x01, 0xC0, 0x11, 0x42, 0x01, 0x04, 0x00});
    EXPECT_EQ(6, c.num("C3"));
    ASSERT_EQ(1u, c.engine.Ranges().size());
    const TCellRangeEx& block = c.engine.Ranges().begin()->first;
    EXPECT_EQ(TCellRange(0, 0, 1, 1), static_cast<const TCellRange&>(block));
    c.type("A2", "3");
    EXPECT_EQ(9, c.num("C3"));
}

TEST(DependencyGraph, ReferencesAcrossSheets)
{
    Calc c;
    c.type("Sheet2!A1", "2");
    c.type("Sheet3!A1", "3");
    c.type("A1", "=SUM(Sheet2:Sheet3!A1:A1)");
    c.type("B1", "=Sheet2!A1*10");
    EXPECT_EQ(5, c.num("A1"));
    EXPECT_EQ(20, c.num("B1"));
    c.type("Sheet3!A1", "30");
    EXPECT_EQ(32, c.num("A1"));
    c.type("Sheet2!A1", "1");
    EXPECT_EQ(31, c.num("A1"));
    EXPECT_EQ(10, c.num("B1"));
    EXPECT_EQ(graphText(c.engine), rebuilt(c));

    // Once the sheets are gone the references resolve to nothing and add no
    // dependency.
    c.dom.DeleteWorksheet(2);
    c.dom.DeleteWorksheet(1);
    EXPECT_EQ("A1:0\nB1:0\n", graphText(c.engine));
    EXPECT_EQ("#5", c.show("B1"));
}

// A sheet moved out of a block across sheets leaves it: the sum drops its
// value at once, and the graph follows the new order (the cells here are
// addressed by position, "Sheet2!B1" being the second sheet's B1).
TEST(DependencyGraph, ReferencesAcrossMovedSheets)
{
    Calc c;
    c.type("B1", "1");
    c.type("Sheet2!B1", "2");
    c.type("Sheet3!B1", "3");
    c.type("A1", "=SUM(Sheet1:Sheet3!B1)");
    c.type("A2", "=Sheet2!B1*10");
    EXPECT_EQ(6, c.num("A1"));
    // Sheet1, Sheet3, Sheet2.
    c.dom.ReorderWorksheet(1, 2);
    EXPECT_EQ(4, c.num("A1"));
    EXPECT_EQ(20, c.num("A2"));
    EXPECT_EQ(graphText(c.engine), rebuilt(c));
    // The sheet named Sheet3, now second, is still read; the one named
    // Sheet2, now last, only by A2.
    c.type("Sheet2!B1", "30");
    EXPECT_EQ(31, c.num("A1"));
    c.type("Sheet3!B1", "5");
    EXPECT_EQ(31, c.num("A1"));
    EXPECT_EQ(50, c.num("A2"));
    // Moved back in, it counts again.
    c.dom.ReorderWorksheet(2, 1);
    EXPECT_EQ(36, c.num("A1"));
}

TEST(DependencyGraph, ClearedFormulaStaysANode)
{
    Calc c;
    c.type("A1", "=1+1");
    c.type("B1", "=A1*2");
    EXPECT_EQ(4, c.num("B1"));
    c.type("A1", "");
    EXPECT_FALSE(node(c, "A1").isFormula);
    EXPECT_EQ(-1, node(c, "A1").score);
    EXPECT_EQ("B1", listText(node(c, "A1").outputs));
    EXPECT_EQ(0, c.num("B1"));
    c.type("A1", "5");
    EXPECT_EQ(10, c.num("B1"));
    EXPECT_EQ(0, node(c, "B1").score);
}

// A change over more positions than the graph has nodes rebuilds it: the
// node a removed formula left behind is gone afterwards.
TEST(DependencyGraph, LargeChangeRebuilds)
{
    Calc c;
    c.type("A1", "=1+1");
    c.type("B1", "=2+2");
    c.type("A1", "");
    EXPECT_EQ(1u, c.engine.Nodes().count(c.ref("A1")));
    CellRangeCollection small;
    small.push_back(TCellRangeEx(TCellRange(5, 5, 5, 5), c.sheet(0), c.sheet(0)));
    c.engine.HandleMassCellModification(small);
    EXPECT_EQ(1u, c.engine.Nodes().count(c.ref("A1")));
    CellRangeCollection large;
    large.push_back(TCellRangeEx(TCellRange(10, 0, 19, 9), c.sheet(0), c.sheet(0)));
    c.engine.HandleMassCellModification(large);
    EXPECT_EQ(0u, c.engine.Nodes().count(c.ref("A1")));
    EXPECT_EQ(1u, c.engine.Nodes().count(c.ref("B1")));

    // Pasting more cells than there are nodes recalculates everything and
    // says so.
    TCell direct(0, 1);
    c.sheet(0)->GetCellCopy(direct);
    direct.value = TCellData::Number(99);
    c.sheet(0)->SetCellL(direct);
    EXPECT_TRUE(c.engine.RecalculateOnMassCellChange(c.book(), large));
    EXPECT_EQ(4, c.num("B1"));

    // Counts of positions do not wrap at 32 bits.
    CellRangeCollection sheets;
    for (int i = 0; i < 256; ++i)
        sheets.push_back(TCellRangeEx(TCellRange(0, 0, kMaxRow, kMaxCol), c.sheet(0), c.sheet(0)));
    EXPECT_EQ(uint64_t(1) << 32, CountPositions(sheets));
}

// A first build leaves the plain cells that formulas read out until the
// graph is used for more than a full recalculation. The recalculation right
// after it orders chains and loops as the whole graph does; the first change
// afterwards, including one the workbook took before the engine heard of it,
// finds the graph that typing the formulas one by one made.
TEST(DependencyGraph, PlainInputsWaitForTheirFirstUse)
{
    Calc c;
    c.type("A1", "2");
    c.type("A2", "3");
    c.type("Sheet2!A1", "10");
    c.type("B1", "=A1+A2");
    c.type("B2", "=B1*2+A1");
    c.type("C1", "=B2+Sheet2!A1+SUM(A1:A2)");
    c.type("D1", "=D2+A1");
    c.type("D2", "=D1+1");
    c.type("Sheet2!B1", "=Sheet1!A2*Sheet1!B1");
    const std::string graph = graphText(c.engine);

    // Each step on an engine fresh from a first build and its full
    // recalculation.
    const auto fresh = [&](TB_DependencyRecalcEngine& engine) {
        engine.Init(c.book());
        engine.GlobalRecalculate(c.book());
    };
    {
        TB_DependencyRecalcEngine engine;
        fresh(engine);
        EXPECT_EQ(5, c.num("B1"));
        EXPECT_EQ(12, c.num("B2"));
        EXPECT_EQ(27, c.num("C1"));
        EXPECT_EQ(15, c.num("Sheet2!B1"));
        // One more pass of the loop, member by member in cell order.
        EXPECT_EQ(c.num("D1") + 1, c.num("D2"));
        EXPECT_EQ(graph, graphText(engine));
        EXPECT_EQ("", levelOffence(engine));
    }
    {
        // A plain input changed: its readers and theirs follow.
        TB_DependencyRecalcEngine engine;
        fresh(engine);
        TCell a1(0, 0);
        a1.value = TCellData::Number(5);
        c.sheet(0)->SetCellL(a1);
        EXPECT_TRUE(engine.RecalculateOnCellChange(c.book(), c.ref("A1")));
        EXPECT_EQ(8, c.num("B1"));
        EXPECT_EQ(21, c.num("B2"));
        EXPECT_EQ(39, c.num("C1"));
        EXPECT_EQ(24, c.num("Sheet2!B1"));
        EXPECT_EQ(graph, graphText(engine));
    }
    {
        // A formula cleared in the workbook before the engine is told: the
        // cells it read lose it as a reader.
        TB_DependencyRecalcEngine engine;
        fresh(engine);
        TCell b1(0, 1);
        b1.value = TCellData::Number(1);
        c.sheet(0)->SetCellL(b1);
        engine.HandleCellFormulaChange(c.ref("B1"));
        TB_DependencyRecalcEngine patched;
        for (const char* cell : {"B2", "C1", "D1", "D2", "Sheet2!B1"})
            patched.AttemptToAddNewFormula(c.ref(cell));
        EXPECT_EQ(graphText(patched), graphText(engine));
        EXPECT_EQ(graphText(engine), rebuilt(c));
        EXPECT_FALSE(engine.NodeInfo(c.ref("A2")).outputs->Contains(c.ref("B1")));
    }
}

// The first build keeps the reads of formula cells in the graph and hands
// the reads of plain cells to the deferred part, whichever are more: a
// chain with a few plain reads, and plain reads with a few of formulas.
// Either way the graph (completed) is the one the edits built, and a plain
// input's change reaches the end of the chain.
TEST(DependencyGraph, FirstBuildSplitsFormulaAndPlainReadsEitherWay)
{
    for (const bool mostlyFormulas : {true, false})
    {
        SCOPED_TRACE(mostlyFormulas ? "mostly formula reads" : "mostly plain reads");
        Calc c;
        c.type("X1", "1");
        for (int r = 0; r < 30; ++r)
            c.type(At(0, r, 0), std::to_string(r));
        c.type("B1", "=A1+X1");
        for (int r = 1; r < 30; ++r)
        {
            const std::string above = "B" + std::to_string(r);
            const std::string row = std::to_string(r + 1);
            // A formula reading formulas, or plain cells and the one above.
            c.type(At(0, r, 1), mostlyFormulas ? (r % 10 == 0 ? "=" + above + "+X1" : "=" + above + "+" + above + "*0")
                                               : "=A" + row + "+X1+C" + row + "+" + above);
        }
        EXPECT_EQ(graphText(c.engine), rebuilt(c));
        const double before = c.num("B30");
        TB_DependencyRecalcEngine engine;
        engine.Init(c.book());
        engine.GlobalRecalculate(c.book());
        EXPECT_EQ(before, c.num("B30"));
        TCell x1(0, 23);
        x1.value = TCellData::Number(11);
        c.sheet(0)->SetCellL(x1);
        EXPECT_TRUE(engine.RecalculateOnCellChange(c.book(), c.ref("X1")));
        EXPECT_EQ(before + (mostlyFormulas ? 30 : 300), c.num("B30"));
        EXPECT_EQ(graphText(c.engine), graphText(engine));
    }
}

TEST(CalculationOrder, ChainLevels)
{
    Calc c;
    c.type("A1", "=1");
    for (int r = 1; r < 1000; ++r)
        c.type(At(0, r, 0), "=A" + std::to_string(r) + "+1");
    EXPECT_EQ(1000, c.num("A1000"));
    for (int r = 0; r < 1000; r += 111)
        EXPECT_EQ(r, c.engine.NodeInfo(c.ref(At(0, r, 0))).score);
    EXPECT_EQ(999, node(c, "A1000").score);
    EXPECT_EQ(graphText(c.engine), rebuilt(c));
    c.type("A1", "=5");
    EXPECT_EQ(1004, c.num("A1000"));
}

// Typed A1:B2 becomes two cells and the range operator; the formulas between
// the corners still count for the reader's level.
TEST(CalculationOrder, BlockReadersSitAboveTheFormulasInside)
{
    Calc c;
    c.type("B4", "=SUM(B1:E1)*2");
    c.type("C1", "=3");
    c.type("B7", "=SUM(A2:E5)+1");
    EXPECT_EQ(1, node(c, "B4").score);
    EXPECT_EQ(2, node(c, "B7").score);
    c.type("C1", "=4");
    EXPECT_EQ(9, c.num("B7"));
    EXPECT_EQ(graphText(c.engine), rebuilt(c));
}

TEST(CalculationOrder, LoopIsFoldedIntoItsHead)
{
    Calc c;
    c.type("X1", "=1+1");
    c.type("A1", "=B1+1");
    c.type("B1", "=A1+X1");
    c.type("C1", "=B1");
    // One group {A1, B1}; A1, the head, carries the level and the output
    // leaving the group; B1 has neither.
    EXPECT_EQ("A1,B1", listText(node(c, "A1").loop));
    EXPECT_EQ(node(c, "A1").loop.get(), node(c, "B1").loop.get());
    EXPECT_EQ(-1, node(c, "B1").score);
    EXPECT_EQ(0u, node(c, "B1").NumOutputs());
    EXPECT_EQ("C1", listText(node(c, "A1").outputs));
    // The input from the group does not raise the group's level; X1 does.
    EXPECT_EQ(1, node(c, "A1").score);
    EXPECT_EQ(2, node(c, "C1").score);
    EXPECT_EQ(graphText(c.engine), rebuilt(c));

    // Taking out the formula that closes the cycle breaks the group; the
    // former members are scored from their inputs again.
    c.type("B1", "7");
    EXPECT_FALSE(node(c, "A1").loop);
    EXPECT_EQ(0, node(c, "A1").score);
    EXPECT_EQ("A1,C1", listText(node(c, "B1").outputs));
    EXPECT_EQ(8, c.num("A1"));
    EXPECT_EQ(7, c.num("C1"));
    EXPECT_EQ(graphText(c.engine), rebuilt(c));
}

TEST(CalculationOrder, CyclesSharingACellMerge)
{
    Calc c;
    c.type("A1", "=B1+C1");
    c.type("B1", "=A1");
    c.type("C1", "=A1");
    EXPECT_EQ("A1,B1,C1", listText(node(c, "A1").loop));
    EXPECT_EQ(node(c, "A1").loop.get(), node(c, "C1").loop.get());
    EXPECT_EQ(graphText(c.engine), rebuilt(c));

    // Two separate groups joined by a third formula become one.
    Calc d;
    d.type("A1", "=B1");
    d.type("B1", "=A1");
    d.type("D1", "=E1");
    d.type("E1", "=D1+C1");
    d.type("C1", "=B1+D1");
    d.type("B1", "=A1+E1");
    EXPECT_EQ("A1,B1,C1,D1,E1", listText(node(d, "E1").loop));
    EXPECT_EQ(graphText(d.engine), rebuilt(d));
}

// Adding a formula that reads a group member dissolves the group first and
// finds it again; one that closes a larger cycle joins it.
TEST(CalculationOrder, AddingAFormulaNextToALoop)
{
    Calc c;
    c.type("A1", "=B1+1");
    c.type("B1", "=A1+1");
    c.type("C1", "=B1");
    EXPECT_EQ("A1,B1", listText(node(c, "A1").loop));
    EXPECT_FALSE(node(c, "C1").loop);
    EXPECT_LT(node(c, "A1").score, node(c, "C1").score);
    EXPECT_EQ(graphText(c.engine), rebuilt(c));
    c.type("B1", "=A1+C1");
    EXPECT_EQ("A1,B1,C1", listText(node(c, "A1").loop));
    EXPECT_EQ(graphText(c.engine), rebuilt(c));

    // The same on another sheet: references without a sheet are looked up
    // on the formula's own.
    c.type("Sheet2!A1", "=B1+1");
    c.type("Sheet2!B1", "=A1+1");
    c.type("Sheet2!C1", "=SUM(A1:B1)");
    EXPECT_EQ("Sheet2!A1,Sheet2!B1", listText(node(c, "Sheet2!A1").loop));
    EXPECT_EQ(graphText(c.engine), rebuilt(c));
}

TEST(CalculationOrder, BlockWithoutFormulasBreaksNoLoop)
{
    Calc c;
    c.type("A1", "=B1+1");
    c.type("B1", "=A1+1");
    c.type("D1", "4");
    c.type("C1", "=SUM(D1:D5)");
    TB_DependencyRecalcEngine::CandidateMap candidates;
    ArgContextForInsertion context(candidates, c.engine, c.ref("C1"));
    context.CollectFrom(c.book());
    context.Commit();
    EXPECT_TRUE(candidates.empty());
    EXPECT_TRUE(node(c, "A1").loop);
}

TEST(Recalculation, LevelOrder)
{
    Calc c;
    c.type("C1", "=B1+1");
    c.type("B1", "=A1*2");
    c.type("A1", "3");
    EXPECT_EQ(6, c.num("B1"));
    EXPECT_EQ(7, c.num("C1"));
    EXPECT_EQ(0, node(c, "B1").score);
    EXPECT_EQ(1, node(c, "C1").score);
}

// A circular group is evaluated once per change, member by member in cell
// order; values do not settle by themselves and no error is produced.
TEST(Recalculation, LoopsRunOncePerPass)
{
    Calc c;
    c.type("A1", "=B1+1");
    EXPECT_EQ(1, c.num("A1"));
    c.type("B1", "=A1+1");
    // A1 (first in cell order) sees B1's old value (empty), B1 sees A1's
    // new one; each further pass moves both on by two.
    EXPECT_EQ(1, c.num("A1"));
    EXPECT_EQ(2, c.num("B1"));
    c.dom.GlobalRecalculate();
    EXPECT_EQ(3, c.num("A1"));
    EXPECT_EQ(4, c.num("B1"));
    c.type("C1", "=A1*10");
    EXPECT_EQ(30, c.num("C1"));
    c.dom.GlobalRecalculate();
    EXPECT_EQ(5, c.num("A1"));
    EXPECT_EQ(6, c.num("B1"));
    EXPECT_EQ(50, c.num("C1"));

    // A member whose new value is within 0.01 of the old keeps the old.
    Calc d;
    d.type("A1", "=B1/1000");
    d.type("B1", "=A1+1");
    EXPECT_EQ("0", d.show("A1"));
    EXPECT_EQ(1, d.num("B1"));
    d.dom.GlobalRecalculate();
    EXPECT_EQ("0", d.show("A1"));
    d.type("C1", "=B1*20");
    d.type("B1", "=A1+C1+1");
    EXPECT_EQ("A1,B1,C1", listText(node(d, "A1").loop));

    struct Case
    {
        TCellData a, b;
        bool match;
    } cases[] = {
        {TCellData::Number(1), TCellData::Number(1.0099), true},
        {TCellData::Number(1), TCellData::Number(1.01), false},
        {TCellData::Number(1e12), TCellData::Number(1e12 + 0.5), false},
        {TCellData::Empty(0), TCellData::Empty(0), true},
        {TCellData::Empty(0), TCellData::Empty(5), false},
        {TCellData::Boolean(true), TCellData::Boolean(true), true},
        {TCellData::Boolean(true), TCellData::Number(1), false},
        {TCellData::Error(3), TCellData::Error(3), true},
        {TCellData::Error(3), TCellData::Error(5), false},
        {TCellData::String(-7), TCellData::String(-7), false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.match, TB_DependencyRecalcEngine::CellValuesMatch(k.a, k.b, d.book()))
            << d.show(k.a) << " / " << d.show(k.b);
    const int low = d.book().StringTable().AddL(new CsString(text("abc")));
    const int high = d.book().StringTable().AddL(new CsString(text("ABC")));
    const int same = d.book().StringTable().addWithoutMerging(new CsString(text("abc")), nullptr);
    EXPECT_FALSE(TB_DependencyRecalcEngine::CellValuesMatch(TCellData::String(low), TCellData::String(high), d.book()));
    EXPECT_TRUE(TB_DependencyRecalcEngine::CellValuesMatch(TCellData::String(low), TCellData::String(same), d.book()));
}

// After a load a circular group keeps the values its formulas hold, where
// the engine's every other pass calculates it once more; what reads the
// group is calculated from them, and a group with a formula that holds no
// value (a file without values) is calculated once. Loading calculated the
// group again, so that its values grew at every open.
TEST(Recalculation, LoadedLoopsKeepTheirValues)
{
    Calc c;
    c.type("A1", "=B1+1");
    c.type("B1", "=A1");
    c.type("C1", "=A1*10");
    c.type("D1", "=2+3");
    c.dom.GlobalRecalculate();
    EXPECT_EQ(2, c.num("A1"));
    EXPECT_EQ(2, c.num("B1"));
    // As a file leaves them: C1 stale, D1's value lost.
    const auto store = [&c](const At& at, const TCellData& value) {
        TCell cell(at.row, at.col);
        c.sheet(at.sheet)->GetCellCopy(cell);
        cell.value = value;
        c.sheet(at.sheet)->SetCellL(cell);
    };
    store("C1", TCellData::Number(7));
    store("D1", TCellData());
    for (int open = 0; open < 3; ++open)
    {
        c.engine.Init(c.book());
        c.dom.RecalculateLoaded();
        EXPECT_EQ(2, c.num("A1")) << open;
        EXPECT_EQ(2, c.num("B1")) << open;
        EXPECT_EQ(20, c.num("C1")) << open;
        EXPECT_EQ(5, c.num("D1")) << open;
    }
    // A member without a value: the group is calculated once.
    store("B1", TCellData());
    c.engine.Init(c.book());
    c.dom.RecalculateLoaded();
    EXPECT_EQ(1, c.num("A1"));
    EXPECT_EQ(1, c.num("B1"));
    EXPECT_EQ(10, c.num("C1"));
    // Any other pass still calculates the group once.
    c.dom.GlobalRecalculate();
    EXPECT_EQ(2, c.num("A1"));
}

TEST(Recalculation, ClockFunctionsRefresh)
{
    Calc c;
    c.type("A1", "=TODAY()");
    c.type("B1", "=A1+1");
    c.type("C1", "=NOW()*0+B1");
    c.type("D1", "=5");
    const double today = c.num("A1");
    EXPECT_EQ(today + 1, c.num("C1"));
    TB_Time::SetClockForTesting(true, 1773576000 + 86400, 0);
    c.dom.UpdateCellsIfNecessary();
    TB_Time::SetClockForTesting(true, 1773576000, 0);
    EXPECT_EQ(today + 1, c.num("A1"));
    EXPECT_EQ(today + 2, c.num("B1"));
    EXPECT_EQ(today + 2, c.num("C1"));
}

// Automatic recalculation off: the graph is still patched, values wait for
// a full recalculation.
TEST(Recalculation, ManualMode)
{
    Calc c;
    c.book().SetAutomaticRecalculation(false);
    c.type("A1", "2");
    c.type("B1", "=A1*3");
    EXPECT_EQ("", c.show("B1"));
    c.dom.GlobalRecalculate();
    EXPECT_EQ(6, c.num("B1"));
}

// Names reach their cells; a name without definition, one defined through
// itself, a reference through an external link and bytes that do not decode
// add nothing and build and calculate without an exception.
TEST(DependencyGraph, MalformedInputStillBuilds)
{
    Calc c;
    CWorkbook& book = c.book();
    const uint16_t sheet1 = static_cast<uint16_t>(book.LinkTable().AddOrFindLink(book, c.sheet(0), c.sheet(0)));
    // An external book link and an entry naming it.
    uint16_t externalXti = 0;
    {
        std::unique_ptr<XlLinkTable> links(book.LinkTable().GenerateXlLinkTableCopy());
        XlLink* external = new XlLink();
        external->kind = 1;
        external->appendTabName(new XlString());
        links->appendLink(external);
        links->lookup.appendExternRef(new XlXti(static_cast<int16_t>(links->links.m_count - 1), 0, 0));
        externalXti = static_cast<uint16_t>(links->lookup.entries.m_count - 1);
        book.LinkTable().Populate(*links, book);
    }
    ASSERT_FALSE(book.LinkTable().IsInternalToBook(externalXti));
    const unsigned char lo = sheet1 & 0xFF, hi = sheet1 >> 8;
    setNames(book, {
                       {0x3B, lo, hi, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00}, // 1: Sheet1!$A$1:$A$3
                       {0x3A, lo, hi, 0x01, 0x00, 0x01, 0x00},                         // 2: Sheet1!$B$2
                       {0x23, 0x03, 0x00, 0x00, 0x00},                                 // 3: itself
                       {},                                                             // 4: empty
                   });

    c.type("A1", "1");
    c.type("A2", "2");
    c.type("A3", "3");
    c.type("B2", "10");
    c.paste("Sheet2!A1", {0x23, 0x01, 0x00, 0x00, 0x00, 0x42, 0x01, 0x04, 0x00}); // SUM(name 1)
    c.paste("Sheet2!A2", {0x23, 0x02, 0x00, 0x00, 0x00, 0x1E, 0x02, 0x00, 0x05}); // name 2 * 2
    c.paste("Sheet2!A3", {0x23, 0x03, 0x00, 0x00, 0x00});                         // name 3
    c.paste("Sheet2!A4", {0x23, 0x04, 0x00, 0x00, 0x00, 0x1E, 0x01, 0x00, 0x03}); // name 4 + 1
    c.paste("Sheet2!A5", {0x3A, static_cast<unsigned char>(externalXti), 0x00, 0x00, 0x00, 0x00, 0x00, 0x24, 0x00,
                          0x00, 0x00, 0xC0, 0x03});   // [external]A1 + A1
    c.paste("Sheet2!A6", {0x24, 0x00, 0x00, 0x00, 0xC0, 0xFE, 0x01}); // A1, then garbage
    c.paste("Sheet2!A7", {0x1E, 0x05, 0x00, 0x25, 0x00}); // 5, then a truncated area
    EXPECT_EQ(6, c.num("Sheet2!A1"));
    EXPECT_EQ(20, c.num("Sheet2!A2"));
    c.type("A2", "20");
    c.type("B2", "1");
    EXPECT_EQ(24, c.num("Sheet2!A1"));
    EXPECT_EQ(2, c.num("Sheet2!A2"));
    const std::string graph = graphText(c.engine);
    EXPECT_EQ(graph, rebuilt(c));
    EXPECT_NE(std::string::npos, graph.find("A1:A3 ->Sheet2!A1")) << graph;
    EXPECT_NE(std::string::npos, graph.find("B2:c ->Sheet2!A2")) << graph;
    // The garbage formula's readable reference still counts.
    EXPECT_NE(std::string::npos, graph.find("Sheet2!A1:0 ->Sheet2!A5,Sheet2!A6")) << graph;
    c.engine.Init(book);
    c.engine.GlobalRecalculate(book);
    EXPECT_EQ(24, c.num("Sheet2!A1"));
    for (const char* cell : {"Sheet2!A3", "Sheet2!A4", "Sheet2!A5", "Sheet2!A6", "Sheet2!A7"})
        EXPECT_EQ(TCellData::EError, c.data(cell).type) << cell;
}

// The circular groups, one line per grouped formula.
std::string groupsText(const TB_DependencyRecalcEngine& engine)
{
    std::string out;
    for (const auto& entry : engine.Nodes())
        if (entry.second.isFormula && entry.second.loop)
            out += name(entry.first) + " [" + listText(entry.second.loop) + "]\n";
    return out;
}

// 500 random edits (constants, formulas over cells, blocks, 3-D references
// and names, clears, pastes larger than the graph) on two documents: one
// kept current by patching and partial recalculation, one rebuilt and fully
// recalculated after each edit. Without cycles the values must agree; with
// them, the circular groups. Levels must always order every reader after
// what it reads.
void randomEdits(unsigned seed, bool cycles)
{
    Calc live;
    Calc full;
    full.book().SetAutomaticRecalculation(false);
    for (Calc* c : {&live, &full})
    {
        CWorkbook& book = c->book();
        const uint16_t s1 = static_cast<uint16_t>(book.LinkTable().AddOrFindLink(book, c->sheet(0), c->sheet(0)));
        // Sheet1!$A$1:$B$4 and Sheet1!$C$3.
        setNames(book, {{0x3B, static_cast<unsigned char>(s1), 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00},
                        {0x3A, static_cast<unsigned char>(s1), 0x00, 0x02, 0x00, 0x02, 0x00}});
    }
    std::mt19937 random(getenv("ZV_RECALC_SEED") ? atoi(getenv("ZV_RECALC_SEED")) : seed);
    const int rows = 8, cols = 5;
    auto pick = [&](int n) { return static_cast<int>(random() % n); };
    auto cellName = [](int r, int col) { return std::string(1, static_cast<char>('A' + col)) + std::to_string(r + 1); };
    auto sheetName = [](int s) { return "Sheet" + std::to_string(s + 1); };
    // A formula at (s, r) reads only earlier rows of its sheet and earlier
    // sheets, so the workbook stays acyclic.
    auto reference = [&](int s, int r) -> std::string {
        if (cycles)
        {
            s = 3;
            r = rows;
        }
        const int kind = pick(s > 0 ? 4 : 2);
        if (kind <= 1 && r == 0)
            return std::to_string(pick(9));
        if (kind == 0)
            return cellName(pick(r), pick(cols));
        if (kind == 1)
        {
            const int top = pick(r), bottom = top + pick(r - top);
            const int left = pick(cols), right = left + pick(cols - left);
            return "SUM(" + cellName(top, left) + ":" + cellName(bottom, right) + ")";
        }
        const int from = pick(s);
        if (kind == 2)
            return sheetName(from) + "!" + cellName(pick(rows), pick(cols));
        const int to = from + pick(s - from);
        return "SUM(" + sheetName(from) + ":" + sheetName(to) + "!" + cellName(pick(rows), pick(cols)) + ":" +
               cellName(rows - 1, pick(cols)) + ")";
    };
    int edits = 0;
    for (; edits < 500; ++edits)
    {
        const int s = pick(3), r = pick(rows), col = pick(cols);
        const At at(s, r, col);
        const int what = pick(20);
        if (what < 6)
        {
            const std::string value = std::to_string(pick(100));
            live.type(at, value);
            full.type(at, value);
        }
        else if (what < 14)
        {
            std::string formula = "=" + reference(s, r);
            for (int n = pick(3); n > 0; --n)
                formula += (pick(2) ? "+" : "*") + reference(s, r);
            if (pick(4) == 0)
                formula = "=IF(" + reference(s, r) + ">50," + reference(s, r) + ",DATE(2020,1," + reference(s, r) + "))";
            live.type(at, formula);
            full.type(at, formula);
        }
        else if (what < 16 && s > 0)
        {
            // SUM over name 1 or twice name 2.
            const std::vector<unsigned char> bytes =
                pick(2) ? std::vector<unsigned char>{0x23, 0x01, 0x00, 0x00, 0x00, 0x42, 0x01, 0x04, 0x00}
                        : std::vector<unsigned char>{0x23, 0x02, 0x00, 0x00, 0x00, 0x1E, 0x02, 0x00, 0x05};
            live.paste(at, bytes);
            full.paste(at, bytes);
        }
        else if (what < 18)
        {
            const CellRangeCollectionPtr ranges(new CellRangeCollection());
            ranges->push_back(TCellRangeEx(TCellRange(r, col, r + pick(3), col + pick(2)), nullptr, nullptr));
            for (Calc* c : {&live, &full})
            {
                TB_Operation_Clear clear(s, ranges, false, true);
                c->dom.Execute(clear, TB_EditContextPtr(new TB_EditContext_ModifyValues(c->sheet(s), ranges)));
            }
        }
        else
        {
            // A pasted block of constants, sometimes larger than the graph.
            const int height = pick(2) ? 1 + pick(3) : 40, width = pick(2) ? 1 + pick(2) : 20;
            const int base = pick(50);
            for (Calc* c : {&live, &full})
            {
                struct Paste : TB_Operation
                {
                    int sheet, top, left, height, width, base;
                    void Execute(CWorkbook& book, TB_CompoundCommand& commands) override
                    {
                        for (int y = 0; y < height; ++y)
                            for (int x = 0; x < width; ++x)
                            {
                                TCell cell(top + y, left + x);
                                book.Sheet(sheet)->GetCellCopy(cell);
                                cell.formulaIndex = -1;
                                cell.value = TCellData::Number(base + y + x);
                                TB_Command* command = new TB_Command_SetCell(sheet, cell);
                                if (command->Apply(book))
                                    commands.AddCommand(command);
                                else
                                    delete command;
                            }
                    }
                } paste;
                paste.sheet = s;
                paste.top = r;
                paste.left = col;
                paste.height = height;
                paste.width = width;
                paste.base = base;
                c->dom.Execute(paste, TB_EditContextPtr(new TB_EditContext_Paste(
                                          c->sheet(s), TCellRange(r, col, r + height - 1, col + width - 1))));
            }
        }
        ASSERT_EQ("", levelOffence(live.engine)) << "after edit " << edits;
        full.engine.Init(full.book());
        full.engine.GlobalRecalculate(full.book());
        ASSERT_EQ("", levelOffence(full.engine)) << "after edit " << edits;
        if (cycles)
        {
            ASSERT_EQ(groupsText(full.engine), groupsText(live.engine)) << "after edit " << edits;
            continue;
        }
        const std::string expected = full.values(), got = live.values();
        if (expected != got)
        {
            size_t i = 0;
            while (i < expected.size() && i < got.size() && expected[i] == got[i])
                ++i;
            const size_t from = expected.rfind(' ', i) == std::string::npos ? 0 : expected.rfind(' ', i);
            FAIL() << "after edit " << edits << ": " << expected.substr(from, 40) << " | " << got.substr(from, 40);
        }
    }
    EXPECT_EQ(500, edits);
}

TEST(Recalculation, IncrementalEqualsFull)
{
    randomEdits(100, false);
}

TEST(CalculationOrder, RandomCyclesGroupAsARebuildDoes)
{
    randomEdits(200, true);
}

// One sheet of an .xls as the extraction script lists it: constant cells,
// formula bytes with LibreOffice's values, links and names.
struct XlsSheet
{
    std::map<std::pair<int, int>, std::string> constants;
    std::map<std::pair<int, int>, std::string> cached;
    std::vector<std::pair<std::pair<int, int>, std::vector<unsigned char>>> formulas;
    std::vector<std::vector<std::string>> links;
    std::vector<std::pair<int, std::vector<unsigned char>>> names;
};

std::vector<unsigned char> fromHex(const std::string& text)
{
    std::vector<unsigned char> out;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return out;
}

XlsSheet readSheet(const std::string& file, int index)
{
    XlsSheet sheet;
    const std::string path = std::string(ZV_SOURCE_DIR) + "/engines/spreadsheet/workbook/tests/data/" + file;
    for (const std::string& line :
         zvsheet::runPythonOnLines("engines/spreadsheet/formula/tests/evaluation_cases.py", {path, std::to_string(index)}))
    {
        std::vector<std::string> f;
        std::stringstream split(line);
        std::string field;
        while (std::getline(split, field, '\t'))
            f.push_back(field);
        if (f[0] == "cell")
        {
            std::string value = f.size() > 4 ? f[4] : "";
            if (f[3] == "n")
            {
                char buffer[40];
                std::snprintf(buffer, sizeof buffer, "%.15g", std::stod(value));
                value = buffer;
            }
            sheet.cached[{std::stoi(f[1]), std::stoi(f[2])}] = f[3] + ":" + value;
        }
        else if (f[0] == "formula")
            sheet.formulas.push_back({{std::stoi(f[1]), std::stoi(f[2])}, fromHex(f[3])});
        else if (f[0] == "supbook" || f[0] == "xti")
            sheet.links.push_back(f);
        else if (f[0] == "name")
            sheet.names.push_back({std::stoi(f[2]), fromHex(f[3])});
    }
    for (const auto& c : sheet.cached)
        sheet.constants[c.first] = c.second;
    for (const auto& formula : sheet.formulas)
        sheet.constants.erase(formula.first);
    return sheet;
}

// The value as the extraction script writes it.
std::string cachedForm(Calc& c, const TCellData& d)
{
    char buffer[40];
    switch (d.type)
    {
    case TCellData::ENumber: std::snprintf(buffer, sizeof buffer, "n:%.15g", d.GetNumber()); return buffer;
    case TCellData::EBoolean: return d.GetBoolean() ? "b:1" : "b:0";
    case TCellData::EString: return "s:" + c.show(d);
    case TCellData::EError: return "e:" + std::to_string(d.GetErrorKind());
    default: return "empty";
    }
}

// Check: LibreOffice's values for a workbook of chains, blocks, 3-D
// references and names over SUM, IF and DATE are reached by a rebuilt graph
// and a full recalculation; typing the inputs that a second version of the
// workbook changed gives LibreOffice's values for that version.
TEST(Recalculation, AgreesWithLibreOffice)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("python3-xlrd");
    std::vector<XlsSheet> before, after;
    for (int s = 0; s < 3; ++s)
    {
        before.push_back(readSheet("recalc.xls", s));
        after.push_back(readSheet("recalc-changed.xls", s));
        ASSERT_FALSE(before.back().cached.empty());
    }
    Calc c;
    CWorkbook& book = c.book();
    c.dom.RemoveDocumentObserver(&c.wiring);
    std::unique_ptr<XlLinkTable> links(new XlLinkTable());
    for (const auto& f : before[0].links)
        if (f[0] == "supbook")
        {
            XlLink* link = new XlLink();
            link->kind = f[2] == "internal" ? 2 : 1;
            links->appendLink(link);
        }
        else
            links->lookup.appendExternRef(new XlXti(static_cast<int16_t>(std::stoi(f[1])),
                                                    static_cast<int16_t>(std::stoi(f[2])),
                                                    static_cast<int16_t>(std::stoi(f[3]))));
    book.LinkTable().Populate(*links, book);
    std::vector<std::vector<unsigned char>> definitions;
    for (const auto& n : before[0].names)
        definitions.push_back(n.second);
    setNames(book, definitions);
    int formulaCount = 0;
    for (int s = 0; s < 3; ++s)
    {
        for (const auto& constant : before[s].constants)
        {
            const std::string& v = constant.second;
            ASSERT_EQ("n:", v.substr(0, 2));
            TCell cell(constant.first.first, constant.first.second);
            cell.value = TCellData::Number(std::stod(v.substr(2)));
            c.sheet(s)->SetCellL(cell);
        }
        for (const auto& f : before[s].formulas)
        {
            const std::vector<unsigned char>& record = f.second;
            Formula* formula = new Formula();
            formula->Initialize(record.data() + 2, record[0] | (record[1] << 8),
                                static_cast<unsigned>(record.size() - 2));
            TCell cell(f.first.first, f.first.second);
            cell.formulaIndex = book.FormulaTable().AddL(formula);
            c.sheet(s)->SetCellL(cell);
            ++formulaCount;
        }
    }
    EXPECT_LE(40, formulaCount);
    c.engine.Init(book);
    c.engine.GlobalRecalculate(book);
    auto compare = [&](const std::vector<XlsSheet>& expected, const std::string& what) {
        for (int s = 0; s < 3; ++s)
            for (const auto& f : expected[s].formulas)
            {
                const At at(s, f.first.first, f.first.second);
                const auto cached = expected[s].cached.find(f.first);
                EXPECT_EQ(cached == expected[s].cached.end() ? "empty" : cached->second, cachedForm(c, c.data(at)))
                    << what << " " << name(c.ref(at));
            }
    };
    compare(before, "loaded");

    c.dom.AddDocumentObserver(&c.wiring);
    int typed = 0;
    for (int s = 0; s < 3; ++s)
        for (const auto& constant : after[s].constants)
            if (before[s].constants[constant.first] != constant.second)
            {
                c.type(At(s, constant.first.first, constant.first.second), constant.second.substr(2));
                ++typed;
            }
    EXPECT_EQ(4, typed);
    compare(after, "typed");
}

// Check: a reference into another workbook reads the values the file cached
// for it (an XCT and its CRN rows, as an .xls keeps them), as Excel and
// LibreOffice do until the link is updated; a formula mixing it with a cell
// of this workbook follows an edit of that cell. Cells the cache lacks read
// as empty cells; a block larger than a whole column is not evaluated.
TEST(Recalculation, ReferencesIntoOtherWorkbooksReadTheirCachedValues)
{
    Calc c;
    CWorkbook& book = c.book();
    std::unique_ptr<XlLinkTable> links(new XlLinkTable());
    XlLink* self = new XlLink();
    self->kind = 2;
    links->appendLink(self);
    XlLink* other = new XlLink();
    other->kind = 1;
    other->appendTabName(new XlString());
    other->appendTabName(new XlString());
    links->appendLink(other);
    auto oper = [](int32_t type, double number) {
        XlOper* v = new XlOper();
        v->type = type;
        v->number = number;
        v->boolean = static_cast<uint8_t>(number);
        v->error = static_cast<int16_t>(number);
        return v;
    };
    // Sheet 1 of the other book: A1 7, B1 "word", C1 #N/A; A2 2, B2 TRUE, C2 7.
    XlHeader xctHeader(0x0059, 4, 0);
    XlXct* xct = new XlXct(xctHeader);
    xct->crnCount = 2;
    xct->sheet = 1;
    other->takeOperandRecord(xct);
    XlHeader crnHeader(0x005A, 0, 0);
    XlCrn* first = new XlCrn(crnHeader);
    first->row = 0;
    first->firstColumn = 0;
    first->lastColumn = 2;
    first->appendOperand(oper(XlOper::kNumber, 7));
    XlOper* word = oper(XlOper::kString, 0);
    XlString* text = new XlString();
    text->setString("word");
    word->setString(text);
    first->appendOperand(word);
    first->appendOperand(oper(XlOper::kError, 0x2A));
    other->takeOperandRecord(first);
    XlCrn* second = new XlCrn(crnHeader);
    second->row = 1;
    second->firstColumn = 0;
    second->lastColumn = 2;
    second->appendOperand(oper(XlOper::kNumber, 2));
    second->appendOperand(oper(XlOper::kBoolean, 1));
    second->appendOperand(oper(XlOper::kNumber, 7));
    other->takeOperandRecord(second);
    links->lookup.appendExternRef(new XlXti(1, 1, 1)); // xti 0: [other]Sheet2
    book.LinkTable().Populate(*links, book);

    c.type("B1", "1");
    struct Case
    {
        const char* cell;
        std::vector<unsigned char> tokens;
        std::string loaded;
        std::string typed; // after B1 is typed 10
    } cases[] = {
        // =[other]Sheet2!$A$1+B1
        {"A1", {0x5A, 0, 0, 0, 0, 0, 0, 0x44, 0, 0, 1, 0xC0, 0x03}, "8", "17"},
        // =[other]Sheet2!$B$1 and its error $C$1
        {"A2", {0x5A, 0, 0, 0, 0, 1, 0}, "word", "word"},
        {"A3", {0x5A, 0, 0, 0, 0, 2, 0}, "#6", "#6"},
        // =SUM([other]Sheet2!$A$2:$C$2)*B1: the boolean is left out as in a range
        {"A4", {0x3B, 0, 0, 1, 0, 1, 0, 0, 0, 2, 0, 0x19, 0x10, 0, 0, 0x44, 0, 0, 1, 0xC0, 0x05}, "9", "90"},
        // =[other]Sheet2!$D$9+B1: not cached, an empty cell
        {"A5", {0x5A, 0, 0, 8, 0, 3, 0, 0x44, 0, 0, 1, 0xC0, 0x03}, "1", "10"},
        // =SUM([other]Sheet2!$A:$A): a whole column is read
        {"A6", {0x3B, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0x19, 0x10, 0, 0}, "9", "9"},
        // =SUM([other]Sheet2!$A:$B): a larger block is not evaluated (a
        // cell read from a file keeps its value; this one had none)
        {"A7", {0x3B, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 1, 0, 0x19, 0x10, 0, 0}, "#4", "#4"},
    };
    for (const Case& k : cases)
        c.paste(k.cell, k.tokens);
    c.engine.Init(book);
    c.engine.GlobalRecalculate(book);
    for (const Case& k : cases)
        EXPECT_EQ(k.loaded, c.show(k.cell)) << k.cell;
    c.type("B1", "10");
    for (const Case& k : cases)
        EXPECT_EQ(k.typed, c.show(k.cell)) << k.cell;
}

// Check: long chains and wide ladders build and recalculate without deep
// recursion (their speed is measured by tools/bench recalc; a hang is caught by
// the test's time limit).
TEST(Recalculation, Scale)
{
    Calc chain;
    CWorkbook& book = chain.book();
    ISpreadSheet& sheet = *chain.sheet(0);
    // Token bytes made here: parsing 75,000 texts would cost more than the
    // graph under the sanitizers.
    auto ref = [](int row, int col) {
        return std::vector<unsigned char>{0x44, static_cast<unsigned char>(row & 0xFF),
                                          static_cast<unsigned char>(row >> 8), static_cast<unsigned char>(col), 0xC0};
    };
    auto addFormula = [&](ISpreadSheet& on, int row, int col, std::vector<unsigned char> tokens) {
        Formula* formula = new Formula();
        formula->Initialize(tokens.data(), static_cast<unsigned>(tokens.size()), static_cast<unsigned>(tokens.size()));
        TCell cell(row, col);
        cell.formulaIndex = book.FormulaTable().AddL(formula);
        on.SetCellL(cell);
    };
    TCell first(0, 0);
    first.value = TCellData::Number(1);
    sheet.SetCellL(first);
    for (int r = 1; r <= kMaxRow; ++r)
    {
        std::vector<unsigned char> tokens = ref(r - 1, 0);
        tokens.insert(tokens.end(), {0x1E, 0x01, 0x00, 0x03}); // =A(r-1)+1
        addFormula(sheet, r, 0, tokens);
    }
    chain.engine.Init(book);
    chain.engine.GlobalRecalculate(book);
    EXPECT_EQ(65536, chain.num(At(0, kMaxRow, 0)));
    EXPECT_EQ(kMaxRow - 1, chain.engine.NodeInfo(chain.ref(At(0, kMaxRow, 0))).score);
    chain.type("A1", "2");
    EXPECT_EQ(65537, chain.num(At(0, kMaxRow, 0)));

    // Each row reads both cells of the row above.
    ISpreadSheet& ladder = *chain.sheet(1);
    for (int c = 0; c < 2; ++c)
    {
        TCell cell(0, c);
        cell.value = TCellData::Number(1);
        ladder.SetCellL(cell);
    }
    for (int r = 1; r < 5000; ++r)
        for (int c = 0; c < 2; ++c)
        {
            std::vector<unsigned char> tokens = ref(r - 1, 0);
            const std::vector<unsigned char> b = ref(r - 1, 1);
            tokens.insert(tokens.end(), b.begin(), b.end());
            tokens.insert(tokens.end(), {0x03, 0x1E, 0x02, 0x00, 0x06}); // =(A(r-1)+B(r-1))/2
            addFormula(ladder, r, c, tokens);
        }
    chain.engine.Init(book);
    chain.engine.GlobalRecalculate(book);
    chain.type("Sheet2!A1", "3");
    EXPECT_EQ(4998, chain.engine.NodeInfo(chain.ref(At(1, 4999, 1))).score);
    EXPECT_EQ(2, chain.num(At(1, 4999, 0)));
    chain.type("Sheet2!B1", "5");
    EXPECT_EQ(4, chain.num(At(1, 4999, 1)));
}

// A full recalculation shares a large level among threads: its formulas
// that only read numbers and cells are evaluated side by side, the others
// (texts, a volatile function, a name) on the calling thread in node order.
// A level with a circular group goes on one thread alone; both ways give the
// same values and the same string table.
TEST(Recalculation, LargeLevelSideBySideAsOnOneThread)
{
    const int rows = 6000;
    struct Outcome
    {
        std::string values;
        std::vector<std::string> strings;
        size_t sideBySide;
    };
    const auto run = [&](bool circle) {
        Calc c;
        CWorkbook& book = c.book();
        const auto ref = [](int row, int col) {
            return std::vector<unsigned char>{0x44, static_cast<unsigned char>(row & 0xFF),
                                              static_cast<unsigned char>(row >> 8), static_cast<unsigned char>(col),
                                              0xC0};
        };
        const uint16_t s1 = static_cast<uint16_t>(book.LinkTable().AddOrFindLink(book, c.sheet(0), c.sheet(0)));
        const auto ref3d = [&](int row, int col) {
            return std::vector<unsigned char>{0x3A,
                                              static_cast<unsigned char>(s1),
                                              static_cast<unsigned char>(s1 >> 8),
                                              static_cast<unsigned char>(row & 0xFF),
                                              static_cast<unsigned char>(row >> 8),
                                              static_cast<unsigned char>(col),
                                              0xC0};
        };
        const auto put = [&](int sheet, int row, int col, const std::vector<unsigned char>& tokens) {
            Formula* formula = new Formula();
            formula->Initialize(tokens.data(), static_cast<unsigned>(tokens.size()),
                                static_cast<unsigned>(tokens.size()));
            TCell cell(row, col);
            cell.formulaIndex = book.FormulaTable().AddL(formula);
            c.sheet(sheet)->SetCellL(cell);
        };
        const auto putText = [&](int sheet, int row, int col, const char* input) {
            Formula* formula = new Formula();
            formula->InitializeFromText(text(input), *c.sheet(sheet));
            TCell cell(row, col);
            cell.formulaIndex = book.FormulaTable().AddL(formula);
            c.sheet(sheet)->SetCellL(cell);
        };
        const auto cat = [](std::vector<std::vector<unsigned char>> parts) {
            std::vector<unsigned char> all;
            for (const auto& part : parts)
                all.insert(all.end(), part.begin(), part.end());
            return all;
        };
        setNames(book, {{0x1E, 0x05, 0x00}}); // name 1 = 5
        for (int r = 0; r < rows; ++r)
        {
            for (int col = 0; col < 3; ++col)
            {
                TCell plain(r, col);
                plain.value = TCellData::Number(col == 0 ? r : col == 1 ? r % 7 : 0.5);
                c.sheet(0)->SetCellL(plain);
            }
            // Sheet1!D = A+B*C; Sheet2!A = Sheet1!A*2-Sheet1!B.
            put(0, r, 3, cat({ref(r, 0), ref(r, 1), ref(r, 2), {0x05, 0x03}}));
            put(1, r, 0, cat({ref3d(r, 0), {0x1E, 0x02, 0x00, 0x05}, ref3d(r, 1), {0x04}}));
        }
        TCell textCell(30, 4);
        textCell.value = TCellData::String(book.StringTable().AddL(new CsString(text("t"))));
        c.sheet(0)->SetCellL(textCell);
        // Among them: texts made (two, far apart) or read, errors (one of
        // a text read as a number), a boolean, a volatile function and a
        // name.
        putText(0, 10, 3, "=A11&\"x\"");
        putText(0, 4500, 3, "=A4501&\"y\"");
        putText(0, 30, 3, "=E31");
        putText(0, 20, 3, "=A21/0");
        putText(0, 40, 3, "=A41>B41");
        putText(0, 70, 3, "=A71*E31");
        putText(0, 50, 3, "=RAND()*0+A51");
        put(0, 60, 3, cat({{0x23, 0x01, 0x00, 0x00, 0x00}, ref(60, 0), {0x03}}));
        if (circle)
        {
            putText(2, 0, 0, "=B1+1");
            putText(2, 0, 1, "=A1+1");
        }
        TB_DependencyRecalcEngine engine;
        engine.Init(book);
        engine.GlobalRecalculate(book);
        Outcome out;
        for (int s = 0; s < 2; ++s)
            for (const auto& entry : *static_cast<const ISpreadSheet*>(c.sheet(s)))
                out.values += name(TCellRefEx(entry.second.Row(), entry.second.Col(), c.sheet(s))) + "=" +
                              c.show(entry.second.value) + " ";
        for (unsigned i = 0; i < book.StringTable().Count(); ++i)
            out.strings.push_back(c.show(TCellData::String(static_cast<int>(i))));
        out.sideBySide = engine.FormulasEvaluatedSideBySide();
        // Spot checks of what the values must be.
        EXPECT_EQ(100 + 2 * 0.5, c.num("D101"));
        EXPECT_EQ(2 * 5999 - 5999 % 7, c.num("Sheet2!A6000"));
        EXPECT_EQ("10x", c.show("D11"));
        EXPECT_EQ("4500y", c.show("D4501"));
        EXPECT_EQ("t", c.show("D31"));
        EXPECT_EQ("#1", c.show("D21"));
        EXPECT_EQ("TRUE", c.show("D41"));
        EXPECT_EQ("#3", c.show("D71"));
        EXPECT_EQ(50, c.num("D51"));
        EXPECT_EQ(65, c.num("D61"));
        return out;
    };
    const Outcome shared = run(false);
    const Outcome alone = run(true);
    EXPECT_EQ(alone.values, shared.values);
    EXPECT_EQ(alone.strings, shared.strings);
    EXPECT_EQ(0u, alone.sideBySide);
    // All but the five formulas left to the calling thread (two joins, a
    // text read, RAND and the name), where there are cores to share.
    if (ORX::minizip::UsableCores() >= 2) {
        EXPECT_EQ(size_t(2 * rows - 5), shared.sideBySide);
    }
}

} // namespace

}  // namespace recalc_test

// Inserting and deleting rows and columns: references shifted in formulas of
// the sheet and of others, cells and row information moved, undo and redo,
// and the recalculation engine rebuilt.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>

#include "engines/spreadsheet/formula/ShiftReferences.h"
#include "engines/spreadsheet/workbook/SheetFeatures.h"
#include "engines/spreadsheet/workbook/TB_Operation_InsertDelete.h"
#include "engines/spreadsheet/workbook/tests/DocumentTestSupport.h"
#include "engines/spreadsheet/workbook/tests/RecalcTestSupport.h"
#include "formats/excel/XlLinkTable.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlSupBook.h"

namespace insert_delete_test {

namespace {

using namespace zvrecalc;
using namespace ORX::TB_Engine::FormulaEvaluation;

// Typed 3-D areas are written back with the sheet on both corners; the
// comparisons use the shorter spelling.
std::string shortSheets(std::string text)
{
    for (size_t at = text.find(':'); at != std::string::npos; at = text.find(':', at + 1))
    {
        const size_t bang = text.rfind('!', at);
        const size_t start = text.find_last_of("(=+-*/,:", bang == std::string::npos ? 0 : bang);
        if (bang == std::string::npos || start == std::string::npos || start >= bang)
            continue;
        const std::string sheet = text.substr(start + 1, bang - start);
        if (text.compare(at + 1, sheet.size(), sheet) == 0)
            text.erase(at + 1, sheet.size());
    }
    return text;
}

std::string formulaText(Calc& c, const At& at)
{
    TCell cell(at.row, at.col);
    if (!c.sheet(at.sheet)->GetCellCopy(cell) || cell.formulaIndex < 0)
        return "";
    const Formula* formula = c.book().FormulaTable().GetL(cell.formulaIndex);
    std::unique_ptr<CsString> shown(formula->BuildStringForDisplayPurposes(*c.sheet(at.sheet), TCellRef(at.row, at.col)));
    std::string out;
    for (uint32_t i = 0; shown && i < shown->m_ulCount; ++i)
        out += static_cast<char>(shown->m_pBuffer[i]);
    return shortSheets(out);
}

// The formula typed into Sheet1!Z100, rewritten by the visitor and shown.
std::string shifted(Calc& c, const std::string& text, ReferenceShifter&& visitor, const At& at = At(0, 99, 25))
{
    Formula formula;
    formula.InitializeFromText(zvrecalc::text(text), *c.sheet(at.sheet));
    const std::vector<unsigned char> source = formula.TokenBytes();
    visitor.setSource(&source);
    formula.Accept(visitor, c.book().Functions());
    std::unique_ptr<Formula> result(visitor.getResult());
    std::unique_ptr<CsString> shown(result->BuildStringForDisplayPurposes(*c.sheet(at.sheet), TCellRef(at.row, at.col)));
    std::string out;
    for (uint32_t i = 0; i < shown->m_ulCount; ++i)
        out += static_cast<char>(shown->m_pBuffer[i]);
    return (visitor.changed() ? "" : "same ") + shortSheets(out);
}

TEST(ShiftReferences, RowsAndColumns)
{
    Calc c;
    const ISpreadSheet& s1 = *c.sheet(0);
    const ISpreadSheet& s2 = *c.sheet(1);
    struct Case
    {
        const char* text;
        const char* inserted; // two rows at index 4
        const char* deleted;  // row index 4
        const char* deleted3; // rows index 4 to 6
    } cases[] = {
        {"=A4", "same =A4", "same =A4", "same =A4"},
        {"=A5", "=A7", "=#REF!", "=#REF!"},
        {"=A6", "=A8", "=A5", "=#REF!"},
        {"=A8", "=A10", "=A7", "=A5"},
        {"=$A$9", "=$A$11", "=$A$8", "=$A$6"},
        {"=SUM(A2:A10)", "=SUM(A2:A12)", "=SUM(A2:A9)", "=SUM(A2:A7)"},
        {"=SUM(A5:A10)", "=SUM(A7:A12)", "=SUM(A5:A9)", "=SUM(A5:A7)"},
        {"=SUM(A5:A5)", "=SUM(A7:A7)", "=SUM(#REF!)", "=SUM(#REF!)"},
        {"=SUM(A2:A5)", "=SUM(A2:A7)", "=SUM(A2:A4)", "=SUM(A2:A4)"},
        {"=SUM(A2:A6)", "=SUM(A2:A8)", "=SUM(A2:A5)", "=SUM(A2:A4)"},
        {"=SUM(A6:A9)", "=SUM(A8:A11)", "=SUM(A5:A8)", "=SUM(A5:A6)"},
        {"=SUM(A5:A7)", "=SUM(A7:A9)", "=SUM(A5:A6)", "=SUM(#REF!)"},
        {"=SUM(A1:A3)", "same =SUM(A1:A3)", "same =SUM(A1:A3)", "same =SUM(A1:A3)"},
        {"=SUM(A2:A65536)", "=SUM(#REF!)", "=SUM(A2:A65535)", "=SUM(A2:A65533)"},
        {"=SUM(A:A)", "same =SUM(A:A)", "same =SUM(A:A)", "same =SUM(A:A)"},
        {"=A65535+1", "=#REF!+1", "=A65534+1", "=A65532+1"},
        {"=Sheet2!A5", "same =Sheet2!A5", "same =Sheet2!A5", "same =Sheet2!A5"},
        {"=SUM(Sheet1:Sheet3!A5:A6)", "same =SUM(Sheet1:Sheet3!A5:A6)", "same =SUM(Sheet1:Sheet3!A5:A6)",
         "same =SUM(Sheet1:Sheet3!A5:A6)"},
        {"=1+2", "same =1+2", "same =1+2", "same =1+2"},
    };
    for (const Case& k : cases)
    {
        EXPECT_EQ(k.inserted, shifted(c, k.text, ShiftRowReferences(4, 2, s1))) << k.text;
        EXPECT_EQ(k.deleted, shifted(c, k.text, ShiftRowReferencesAfterDelete(4, 1, s1))) << k.text;
        EXPECT_EQ(k.deleted3, shifted(c, k.text, ShiftRowReferencesAfterDelete(4, 3, s1))) << k.text;
    }
    // 3-D references move when they name the edited sheet alone.
    EXPECT_EQ("=Sheet2!A7", shifted(c, "=Sheet2!A5", ShiftRowReferences(4, 2, s2)));
    EXPECT_EQ("=SUM(Sheet2!A2:A12)", shifted(c, "=SUM(Sheet2!A2:A10)", ShiftRowReferences(4, 2, s2)));
    EXPECT_EQ("same =SUM(Sheet1:Sheet3!A5:A6)", shifted(c, "=SUM(Sheet1:Sheet3!A5:A6)", ShiftRowReferences(4, 2, s2)));
    // In a formula of another sheet, 2-D references name that sheet.
    ShiftRowReferences elsewhere(4, 2, s2);
    elsewhere.setFormulaOnEditedSheet(false);
    EXPECT_EQ("=A5+Sheet2!A7", shifted(c, "=A5+Sheet2!A5", std::move(elsewhere)));
    // Columns: two inserted at index 1 (B), one and three deleted there.
    struct ColumnCase
    {
        const char* text;
        const char* inserted;
        const char* deleted;
        const char* deleted3;
    } columns[] = {
        {"=A1+B1+C1", "=A1+D1+E1", "=A1+#REF!+B1", "=A1+#REF!+#REF!"},
        {"=SUM(A1:E1)", "=SUM(A1:G1)", "=SUM(A1:D1)", "=SUM(A1:B1)"},
        {"=SUM(1:1)", "same =SUM(1:1)", "same =SUM(1:1)", "same =SUM(1:1)"},
        {"=$IV$1", "=#REF!", "=$IU$1", "=$IS$1"},
    };
    for (const ColumnCase& k : columns)
    {
        EXPECT_EQ(k.inserted, shifted(c, k.text, ShiftColumnReferences(1, 2, s1))) << k.text;
        EXPECT_EQ(k.deleted, shifted(c, k.text, ShiftColumnReferencesAfterDelete(1, 1, s1))) << k.text;
        EXPECT_EQ(k.deleted3, shifted(c, k.text, ShiftColumnReferencesAfterDelete(1, 3, s1))) << k.text;
    }
}

// A1:A10 = 1..10, B1 = SUM(A1:A10), Sheet2!A1 = Sheet1!A7.
struct Table : Calc
{
    Table()
    {
        for (int r = 0; r < 10; ++r)
            type(At(0, r, 0), std::to_string(r + 1));
        type("B1", "=SUM(A1:A10)");
        type("Sheet2!A1", "=Sheet1!A7");
        type("Sheet2!B1", "=Sheet2!A1*2");
    }
    void insertRows(int first, int count, int source)
    {
        TB_Operation_InsertRow op(first, count, source, *sheet(0), engine);
        dom.Execute(op, TB_EditContextPtr(new TB_EditContext_InsertRow(
                            sheet(0), first, count, CellRangeCollectionPtr(new CellRangeCollection()))));
    }
    void deleteRows(int first, int count)
    {
        TB_Operation_DeleteRow op(first, count, *sheet(0), engine);
        dom.Execute(op, TB_EditContextPtr(new TB_EditContext_DeleteRow(
                            sheet(0), first, count, CellRangeCollectionPtr(new CellRangeCollection()))));
    }
};

TEST(InsertDelete, RowsOfTheTable)
{
    Table t;
    const std::string before = zvdoc::sheetSnapshot(*t.sheet(0)) + zvdoc::sheetSnapshot(*t.sheet(1));
    t.insertRows(4, 2, 3);
    EXPECT_EQ("", t.show("A5"));
    EXPECT_EQ("", t.show("A6"));
    EXPECT_EQ(5, t.num("A7"));
    EXPECT_EQ(10, t.num("A12"));
    EXPECT_EQ("=SUM(A1:A12)", formulaText(t, "B1"));
    EXPECT_EQ(55, t.num("B1"));
    EXPECT_EQ("=Sheet1!A9", formulaText(t, "Sheet2!A1"));
    EXPECT_EQ(7, t.num("Sheet2!A1"));
    // The rebuilt graph follows the new positions.
    t.type("A12", "100");
    EXPECT_EQ(145, t.num("B1"));
    t.dom.Undo();
    t.dom.Undo();
    EXPECT_EQ(before, zvdoc::sheetSnapshot(*t.sheet(0)) + zvdoc::sheetSnapshot(*t.sheet(1)));
    EXPECT_EQ("=SUM(A1:A10)", formulaText(t, "B1"));
    t.type("A10", "20");
    EXPECT_EQ(65, t.num("B1"));
    t.dom.Undo();

    t.deleteRows(4, 1);
    EXPECT_EQ(6, t.num("A5"));
    EXPECT_EQ(10, t.num("A9"));
    EXPECT_EQ("", t.show("A10"));
    EXPECT_EQ("=SUM(A1:A9)", formulaText(t, "B1"));
    EXPECT_EQ(50, t.num("B1"));
    EXPECT_EQ("=Sheet1!A6", formulaText(t, "Sheet2!A1"));
    EXPECT_EQ(14, t.num("Sheet2!B1"));
    const std::string deleted = zvdoc::sheetSnapshot(*t.sheet(0)) + zvdoc::sheetSnapshot(*t.sheet(1));
    t.dom.Undo();
    EXPECT_EQ(before, zvdoc::sheetSnapshot(*t.sheet(0)) + zvdoc::sheetSnapshot(*t.sheet(1)));
    EXPECT_EQ(55, t.num("B1"));
    t.dom.Redo();
    EXPECT_EQ(deleted, zvdoc::sheetSnapshot(*t.sheet(0)) + zvdoc::sheetSnapshot(*t.sheet(1)));
    t.type("A5", "0");
    EXPECT_EQ(44, t.num("B1"));

    // Deleting three rows, one of them read from another sheet.
    Table u;
    u.deleteRows(5, 3);
    EXPECT_EQ("=Sheet1!#REF!", formulaText(u, "Sheet2!A1"));
    EXPECT_EQ("=SUM(A1:A7)", formulaText(u, "B1"));
    EXPECT_EQ(34, u.num("B1"));
}

// Formulas follow the cells they read wherever the edit lies: on a sheet whose
// cells all stand above (left of) the edit too, with or without a cell past
// it, in the edited sheet's formulas and in every other sheet's formulas that
// name it. Each edit is undone and the formulas are back as typed. The
// formulas after the edits are LibreOffice's for the same edits.
TEST(InsertDelete, FormulasFollowAnEditPastTheUsedCells)
{
    struct Case
    {
        bool rows, insert;
        int sheet, first, count;
        std::vector<std::pair<const char*, const char*>> after; // cell, formula
    } cases[] = {
        {true, true, 0, 4, 1,
         {{"C1", "=A8"}, {"D1", "=SUM(A6:A10)"}, {"E1", "=$A$8"}, {"F1", "=A6+A4"}, {"G1", "=SUM(A2:A4)"},
          {"Sheet2!A1", "=Sheet1!A8"}, {"Sheet2!B1", "=A7"}, {"Sheet3!A1", "=SUM(Sheet1!A6:A10)"}}},
        {true, true, 0, 4, 2,
         {{"C1", "=A9"}, {"D1", "=SUM(A7:A11)"}, {"E1", "=$A$9"}, {"F1", "=A7+A4"}, {"Sheet2!A1", "=Sheet1!A9"}}},
        {true, true, 0, 1, 1, {{"C1", "=A8"}, {"F1", "=A6+A5"}, {"G1", "=SUM(A3:A5)"}, {"Sheet3!A1", "=SUM(Sheet1!A6:A10)"}}},
        {true, false, 0, 4, 1,
         {{"C1", "=A6"}, {"D1", "=SUM(A5:A8)"}, {"E1", "=$A$6"}, {"F1", "=#REF!+A4"}, {"G1", "=SUM(A2:A4)"},
          {"Sheet2!A1", "=Sheet1!A6"}, {"Sheet2!B1", "=A7"}, {"Sheet3!A1", "=SUM(Sheet1!A5:A8)"}}},
        {true, false, 0, 4, 2,
         {{"C1", "=A5"}, {"D1", "=SUM(A5:A7)"}, {"E1", "=$A$5"}, {"F1", "=#REF!+A4"}, {"Sheet2!A1", "=Sheet1!A5"}}},
        {true, false, 0, 6, 1,
         {{"C1", "=#REF!"}, {"D1", "=SUM(A5:A8)"}, {"E1", "=#REF!"}, {"F1", "=A5+A4"}, {"Sheet2!A1", "=Sheet1!#REF!"}}},
        // Sheet2's own formula and Sheet1's reference to it follow an edit of
        // Sheet2; Sheet1's 2-D references stay.
        {true, true, 1, 4, 1, {{"Sheet2!B1", "=A8"}, {"H1", "=Sheet2!A8"}, {"C1", "=A7"}, {"Sheet2!A1", "=Sheet1!A7"}}},
        {true, false, 1, 4, 1, {{"Sheet2!B1", "=A6"}, {"H1", "=Sheet2!A6"}, {"C1", "=A7"}}},
        {false, true, 0, 4, 1,
         {{"A3", "=H1"}, {"A4", "=SUM(F1:J1)"}, {"A5", "=$H$1"}, {"A6", "=F1+D1"}, {"Sheet2!A2", "=Sheet1!H1"},
          {"Sheet2!A3", "=G1"}, {"Sheet3!A2", "=SUM(Sheet1!F1:J1)"}}},
        {false, false, 0, 4, 1,
         {{"A3", "=F1"}, {"A4", "=SUM(E1:H1)"}, {"A5", "=$F$1"}, {"A6", "=#REF!+D1"}, {"Sheet2!A2", "=Sheet1!F1"},
          {"Sheet2!A3", "=G1"}, {"Sheet3!A2", "=SUM(Sheet1!E1:H1)"}}},
        {false, true, 1, 4, 1, {{"Sheet2!A3", "=H1"}, {"A7", "=Sheet2!H1"}, {"A3", "=G1"}}},
    };
    for (const bool past : {false, true})
        for (size_t n = 0; n < sizeof cases / sizeof cases[0]; ++n)
        {
            const Case& k = cases[n];
            Calc c;
            // Every cell of the edited direction stands before the edit: row 1
            // for row edits, column A for column edits.
            c.type("A1", "1");
            const std::vector<std::pair<const char*, const char*>> typed =
                k.rows ? std::vector<std::pair<const char*, const char*>>{{"C1", "=A7"},
                                                                          {"D1", "=SUM(A5:A9)"},
                                                                          {"E1", "=$A$7"},
                                                                          {"F1", "=A5+A4"},
                                                                          {"G1", "=SUM(A2:A4)"},
                                                                          {"H1", "=Sheet2!A7"},
                                                                          {"Sheet2!A1", "=Sheet1!A7"},
                                                                          {"Sheet2!B1", "=A7"},
                                                                          {"Sheet3!A1", "=SUM(Sheet1!A5:A9)"}}
                       : std::vector<std::pair<const char*, const char*>>{{"A3", "=G1"},
                                                                          {"A4", "=SUM(E1:I1)"},
                                                                          {"A5", "=$G$1"},
                                                                          {"A6", "=E1+D1"},
                                                                          {"A7", "=Sheet2!G1"},
                                                                          {"Sheet2!A2", "=Sheet1!G1"},
                                                                          {"Sheet2!A3", "=G1"},
                                                                          {"Sheet3!A2", "=SUM(Sheet1!E1:I1)"}};
            for (const auto& t : typed)
                c.type(t.first, t.second);
            if (past)
                c.type(At(k.sheet, k.rows ? 39 : 0, k.rows ? 0 : 30), "2");
            std::map<std::string, std::string> before;
            for (const auto& t : typed)
                before[t.first] = formulaText(c, t.first);
            const std::string label = std::string(past ? "past " : "") + std::to_string(n);
            ISpreadSheet& sheet = *c.sheet(k.sheet);
            std::unique_ptr<TB_Operation> op;
            if (k.rows && k.insert)
                op.reset(new TB_Operation_InsertRow(k.first, k.count, k.first - 1, sheet, c.engine));
            else if (k.rows)
                op.reset(new TB_Operation_DeleteRow(k.first, k.count, sheet, c.engine));
            else if (k.insert)
                op.reset(new TB_Operation_InsertColumn(k.first, k.count, k.first - 1, sheet, c.engine));
            else
                op.reset(new TB_Operation_DeleteColumn(k.first, k.count, sheet, c.engine));
            c.dom.Execute(*op, TB_EditContextPtr());
            for (const auto& a : k.after)
                EXPECT_EQ(a.second, formulaText(c, a.first)) << label << " " << a.first;
            if (past)
            {
                const int moved = (k.rows ? 39 : 30) + (k.insert ? k.count : -k.count);
                EXPECT_EQ(2, c.num(At(k.sheet, k.rows ? moved : 0, k.rows ? 0 : moved))) << label;
            }
            // The rebuilt graph reads the moved references.
            if (k.rows && k.sheet == 0 && k.insert)
            {
                c.type(At(0, 6 + k.count, 0), "42");
                EXPECT_EQ(42, c.num("C1")) << label;
                EXPECT_EQ(42, c.num("Sheet2!A1")) << label;
                c.dom.Undo();
            }
            c.dom.Undo();
            for (const auto& t : typed)
                EXPECT_EQ(before[t.first], formulaText(c, t.first)) << label << " undone " << t.first;
        }
}

// The defined names of a workbook: the definitions typed on Sheet1, each
// a workbook name unless local to a 1-based sheet or built in.
struct Named
{
    const char* text;
    int sheet;
    int builtIn;
    const char* definition;
};

void defineNames(Calc& c, const std::vector<Named>& names)
{
    XlNameTable table;
    for (const Named& n : names)
    {
        Formula definition;
        definition.InitializeFromText(zvrecalc::text(n.definition), *c.sheet(0));
        const std::vector<unsigned char> tokens = definition.TokenBytes();
        XlHeader header(0x18, 0, 0);
        std::unique_ptr<XlName> name(new XlName(header));
        if (n.builtIn >= 0)
        {
            name->builtIn = 1;
            name->builtInIndex = n.builtIn;
        }
        else
        {
            std::unique_ptr<XlString> s(new XlString);
            s->setString(n.text);
            name->setName(s.release());
        }
        name->sheet = static_cast<int16_t>(n.sheet);
        unsigned char* bytes = new unsigned char[tokens.size()];
        std::copy(tokens.begin(), tokens.end(), bytes);
        name->setFormula(bytes, static_cast<short>(tokens.size()));
        name->cce = static_cast<int16_t>(tokens.size());
        table.append(name.release());
    }
    c.book().NameTable().populate(table);
}

// The names' definitions as shown, one a line.
std::string nameDefinitions(Calc& c)
{
    const XlNameTable& table = c.book().NameTable().Table();
    std::string out;
    for (uint32_t i = 0; i < table.records.count(); ++i)
    {
        const XlName* name = dynamic_cast<const XlName*>(table.records.at(i));
        const std::vector<unsigned char> tokens(name->formula, name->formula + name->cce);
        const std::vector<unsigned char> extra(name->formula + name->cce, name->formula + name->formulaLength);
        const Formula definition(tokens, extra);
        std::unique_ptr<CsString> shown(definition.BuildStringForDisplayPurposes(*c.sheet(0), TCellRef(0, 0)));
        std::string line;
        for (uint32_t k = 0; shown && k < shown->m_ulCount; ++k)
            line += static_cast<char>(shown->m_pBuffer[k]);
        out += shortSheets(line) + "\n";
    }
    return out;
}

// Rows and columns of Sheet1 inserted and deleted move the names' references
// to it as the cells' formulas move them, whatever the name's scope (a local
// name, a print area): a formula using a name reads the same cells, an area
// losing some lines shrinks, a name over deleted cells becomes #REF!. The
// autofilter's own name is left to the saves; undo and redo bring the
// definitions back.
TEST(InsertDelete, NamesFollowTheEdit)
{
    const std::vector<Named> names = {
        {"Total", 0, -1, "=Sheet1!$A$1:$A$10"}, {"Part", 0, -1, "=Sheet1!$A$5:$A$6"},
        {"One", 0, -1, "=Sheet1!$A$8"},         {"Away", 0, -1, "=Sheet2!$A$1:$A$3"},
        {"Loc", 3, -1, "=Sheet1!$A$3"},         {"", 1, 6, "=Sheet1!$A$1:$B$10"},
        {"Mix", 0, -1, "=Sheet1!$A$9*10+Sheet1!$A$2"}, {"", 1, 13, "=Sheet1!$A$1:$A$10"},
    };
    const char* const before = "=Sheet1!$A$1:$A$10\n=Sheet1!$A$5:$A$6\n=Sheet1!$A$8\n=Sheet2!$A$1:$A$3\n"
                               "=Sheet1!$A$3\n=Sheet1!$A$1:$B$10\n=Sheet1!$A$9*10+Sheet1!$A$2\n=Sheet1!$A$1:$A$10\n";
    struct Case
    {
        bool rows, deletion;
        int first, count;
        const char* definitions;
        const char* values; // Sheet3!A1:A5: SUM(Total), SUM(Part), One, Loc, Mix
    } cases[] = {
        {true, false, 4, 2,
         "=Sheet1!$A$1:$A$12\n=Sheet1!$A$7:$A$8\n=Sheet1!$A$10\n=Sheet2!$A$1:$A$3\n=Sheet1!$A$3\n"
         "=Sheet1!$A$1:$B$12\n=Sheet1!$A$11*10+Sheet1!$A$2\n=Sheet1!$A$1:$A$10\n",
         "55 11 8 3 92"},
        {true, true, 4, 2,
         "=Sheet1!$A$1:$A$8\n=Sheet1!#REF!\n=Sheet1!$A$6\n=Sheet2!$A$1:$A$3\n=Sheet1!$A$3\n"
         "=Sheet1!$A$1:$B$8\n=Sheet1!$A$7*10+Sheet1!$A$2\n=Sheet1!$A$1:$A$10\n",
         "44 #5 8 3 92"},
        {true, true, 5, 5,
         "=Sheet1!$A$1:$A$5\n=Sheet1!$A$5:$A$5\n=Sheet1!#REF!\n=Sheet2!$A$1:$A$3\n=Sheet1!$A$3\n"
         "=Sheet1!$A$1:$B$5\n=Sheet1!#REF!*10+Sheet1!$A$2\n=Sheet1!$A$1:$A$10\n",
         "15 5 #5 3 #5"},
        {false, false, 0, 1,
         "=Sheet1!$B$1:$B$10\n=Sheet1!$B$5:$B$6\n=Sheet1!$B$8\n=Sheet2!$A$1:$A$3\n=Sheet1!$B$3\n"
         "=Sheet1!$B$1:$C$10\n=Sheet1!$B$9*10+Sheet1!$B$2\n=Sheet1!$A$1:$A$10\n",
         "55 11 8 3 92"},
        {false, true, 0, 1,
         "=Sheet1!#REF!\n=Sheet1!#REF!\n=Sheet1!#REF!\n=Sheet2!$A$1:$A$3\n=Sheet1!#REF!\n"
         "=Sheet1!$A$1:$A$10\n=Sheet1!#REF!*10+Sheet1!#REF!\n=Sheet1!$A$1:$A$10\n",
         "#5 #5 #5 #5 #5"},
    };
    for (const Case& k : cases)
    {
        Table t;
        defineNames(t, names);
        for (const char* f : {"Sheet3!A1:=SUM(Total)", "Sheet3!A2:=SUM(Part)", "Sheet3!A3:=One",
                              "Sheet3!A4:=Loc", "Sheet3!A5:=Mix"})
        {
            const std::string typed(f);
            t.type(At(typed.substr(0, typed.find(':')).c_str()), typed.substr(typed.find(':') + 1));
        }
        const std::string label = std::string(k.rows ? "rows " : "columns ") + (k.deletion ? "deleted " : "inserted ") +
                                  std::to_string(k.first) + "+" + std::to_string(k.count);
        ASSERT_EQ(before, nameDefinitions(t)) << label;
        ASSERT_EQ("55 11 8 3 92", t.show("Sheet3!A1") + " " + t.show("Sheet3!A2") + " " + t.show("Sheet3!A3") +
                                      " " + t.show("Sheet3!A4") + " " + t.show("Sheet3!A5"));
        if (k.rows && !k.deletion)
            t.insertRows(k.first, k.count, k.first - 1);
        else if (k.rows)
            t.deleteRows(k.first, k.count);
        else if (!k.deletion)
        {
            TB_Operation_InsertColumn op(k.first, k.count, -1, *t.sheet(0), t.engine);
            t.dom.Execute(op, TB_EditContextPtr());
        }
        else
        {
            TB_Operation_DeleteColumn op(k.first, k.count, *t.sheet(0), t.engine);
            t.dom.Execute(op, TB_EditContextPtr());
        }
        const std::string values = t.show("Sheet3!A1") + " " + t.show("Sheet3!A2") + " " + t.show("Sheet3!A3") +
                                   " " + t.show("Sheet3!A4") + " " + t.show("Sheet3!A5");
        EXPECT_EQ(k.definitions, nameDefinitions(t)) << label;
        EXPECT_EQ(k.values, values) << label;
        t.dom.Undo();
        EXPECT_EQ(before, nameDefinitions(t)) << label;
        EXPECT_EQ("55 11 8 3 92", t.show("Sheet3!A1") + " " + t.show("Sheet3!A2") + " " + t.show("Sheet3!A3") +
                                      " " + t.show("Sheet3!A4") + " " + t.show("Sheet3!A5"))
            << label;
        t.dom.Redo();
        EXPECT_EQ(k.definitions, nameDefinitions(t)) << label;
    }
    // A name alone reaching past the sheet's cells makes the edit.
    Calc e;
    e.type("A1", "1");
    defineNames(e, {{"Far", 0, -1, "=Sheet1!$A$20:$A$30"}});
    {
        TB_Operation_InsertRow op(5, 2, 4, *e.sheet(0), e.engine);
        e.dom.Execute(op, TB_EditContextPtr());
    }
    EXPECT_EQ("=Sheet1!$A$22:$A$32\n", nameDefinitions(e));
}

// Links' places in the workbook move with the cells they name: one
// without a sheet on the edited sheet, one naming the sheet from another
// sheet; a place on another sheet, or a name, stays. Undo and redo.
TEST(InsertDelete, LinkPlacesFollowTheEdit)
{
    Table t;
    auto link = [](const char* place) {
        SheetFeatures::Hyperlink h;
        h.area = {0, 0, 3, 3};
        h.location = zvrecalc::text(place);
        return h;
    };
    t.sheet(0)->Features().hyperlinks = {link("A8"), link("Sheet2!A8")};
    t.sheet(1)->Features().hyperlinks = {link("Sheet1!A8:B9"), link("'Sheet1'!A5"), link("A8"), link("Total")};
    auto places = [&t]() {
        std::string out;
        for (int s = 0; s < 2; ++s)
            for (const SheetFeatures::Hyperlink& h : t.sheet(s)->Features().hyperlinks)
            {
                for (uint32_t i = 0; i < h.location.m_ulCount; ++i)
                    out += static_cast<char>(h.location.m_pBuffer[i]);
                out += " ";
            }
        return out;
    };
    const std::string before = places();
    t.deleteRows(4, 1);
    const std::string deleted = places();
    EXPECT_EQ("A7 Sheet2!A8 Sheet1!A7:B8 'Sheet1'!#REF! A8 Total ", deleted);
    t.dom.Undo();
    EXPECT_EQ(before, places());
    t.dom.Redo();
    EXPECT_EQ(deleted, places());
}

// A renamed sheet's links: every place on it names it anew (letter case
// aside, in quotes where the name needs them); names, other sheets, spans
// and other books stay. Renaming back names it as before.
TEST(InsertDelete, LinkPlacesFollowRenamedSheets)
{
    Table t;
    auto link = [](const char* place) {
        SheetFeatures::Hyperlink h;
        h.location = zvrecalc::text(place);
        return h;
    };
    t.sheet(0)->Features().hyperlinks = {link("A8"), link("Sheet2!A8")};
    t.sheet(1)->Features().hyperlinks = {link("sheet1!A8:B9"), link("'Sheet1'!A5"), link("Total"),
                                         link("Sheet1:Sheet2!A1"), link("[1]Sheet1!A1"), link("Sheet10!A1")};
    auto places = [&t]() {
        std::string out;
        for (int s = 0; s < 2; ++s)
            for (const SheetFeatures::Hyperlink& h : t.sheet(s)->Features().hyperlinks)
            {
                for (uint32_t i = 0; i < h.location.m_ulCount; ++i)
                    out += static_cast<char>(h.location.m_pBuffer[i]);
                out += " ";
            }
        return out;
    };
    t.dom.RenameWorksheet(0, zvrecalc::text("Bob's Data"));
    EXPECT_EQ("A8 Sheet2!A8 'Bob''s Data'!A8:B9 'Bob''s Data'!A5 Total Sheet1:Sheet2!A1 [1]Sheet1!A1 Sheet10!A1 ",
              places());
    t.dom.RenameWorksheet(0, zvrecalc::text("Sheet1"));
    EXPECT_EQ("A8 Sheet2!A8 Sheet1!A8:B9 Sheet1!A5 Total Sheet1:Sheet2!A1 [1]Sheet1!A1 Sheet10!A1 ", places());
}

TEST(InsertDelete, RowInformationAndRefusals)
{
    Calc c;
    c.type("A1", "1");
    c.sheet(0)->Rows().Set(8, 8, TRowColInfo(30, -1, 0, false));
    c.type("A20", "2");
    {
        TB_Operation_InsertRow op(9, 2, 8, *c.sheet(0), c.engine);
        c.dom.Execute(op, TB_EditContextPtr());
    }
    for (int row : {8, 9, 10})
    {
        const TRowColInfo* info = c.sheet(0)->Rows().Find(row);
        ASSERT_TRUE(info) << row;
        EXPECT_EQ(30, info->size) << row;
    }
    EXPECT_TRUE(!c.sheet(0)->Rows().Find(11) || c.sheet(0)->Rows().Find(11)->IsDefault());
    EXPECT_EQ(2, c.num("A22"));
    // A source row without information gives the default.
    {
        TB_Operation_InsertRow op(2, 1, 1, *c.sheet(0), c.engine);
        c.dom.Execute(op, TB_EditContextPtr());
    }
    EXPECT_TRUE(!c.sheet(0)->Rows().Find(2) || c.sheet(0)->Rows().Find(2)->IsDefault());
    EXPECT_EQ(30, c.sheet(0)->Rows().Find(9)->size);

    // Refused: the last row in use, cells that would leave the sheet, and
    // edits below all content and row information.
    c.type(At(0, kMaxRow - 1, 0), "9");
    const std::string before = zvdoc::sheetSnapshot(*c.sheet(0));
    {
        TB_Operation_InsertRow op(5, 2, 4, *c.sheet(0), c.engine);
        c.dom.Execute(op, TB_EditContextPtr());
    }
    EXPECT_EQ(before, zvdoc::sheetSnapshot(*c.sheet(0)));
    c.type(At(0, kMaxRow, 0), "9");
    {
        TB_Operation_InsertRow op(5, 1, 4, *c.sheet(0), c.engine);
        c.dom.Execute(op, TB_EditContextPtr());
    }
    EXPECT_EQ(9, c.num(At(0, kMaxRow, 0)));
    Calc d;
    d.type("A1", "1");
    const std::string small = zvdoc::sheetSnapshot(*d.sheet(0));
    {
        TB_Operation_DeleteRow op(30, 2, *d.sheet(0), d.engine);
        d.dom.Execute(op, TB_EditContextPtr());
        TB_Operation_InsertRow ins(30, 2, 40, *d.sheet(0), d.engine);
        d.dom.Execute(ins, TB_EditContextPtr());
    }
    EXPECT_EQ(small, zvdoc::sheetSnapshot(*d.sheet(0)));
}

// Inserted rows and columns take the size and format of their neighbour but
// are never hidden: a hidden neighbour (by its flag or by a size of 0) would
// make them appear nowhere on the grid. Undo gives the neighbour back as it was.
TEST(InsertDelete, InsertedLinesBesideHiddenOnesAreShown)
{
    struct Case
    {
        bool rows;
        TRowColInfo neighbour;
        int32_t size; // of the inserted lines
    };
    const Case cases[] = {
        {true, TRowColInfo(300, -1, 0, true), 300},
        {true, TRowColInfo(0, -1, 0, false), -1},
        {true, TRowColInfo(0, -1, 0, true), -1},
        {false, TRowColInfo(2000, -1, 0, true), 2000},
        {false, TRowColInfo(0, -1, 0, false), -1},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(std::string(k.rows ? "rows" : "columns") + " beside size " + std::to_string(k.neighbour.size) +
                     (k.neighbour.hidden ? " hidden" : ""));
        Calc c;
        c.type("E5", "1");
        TRowColRuns& lines = k.rows ? c.sheet(0)->Rows() : c.sheet(0)->Columns();
        TRowColInfo neighbour = k.neighbour;
        neighbour.collapsed = true;
        lines.Set(3, 3, neighbour);
        // Two lines before line 4, copying line 3 above (left of) them.
        if (k.rows)
        {
            TB_Operation_InsertRow op(4, 2, 3, *c.sheet(0), c.engine);
            c.dom.Execute(op, TB_EditContextPtr());
        }
        else
        {
            TB_Operation_InsertColumn op(4, 2, 3, *c.sheet(0), c.engine);
            c.dom.Execute(op, TB_EditContextPtr());
        }
        EXPECT_EQ(1, c.num(k.rows ? "E7" : "G5"));
        for (int line : {4, 5})
        {
            const TRowColInfo* info = lines.Find(line);
            const TRowColInfo shown = info ? *info : TRowColInfo();
            EXPECT_FALSE(shown.hidden) << line;
            EXPECT_FALSE(shown.collapsed) << line;
            EXPECT_EQ(k.size, shown.size) << line;
        }
        ASSERT_TRUE(lines.Find(3));
        EXPECT_EQ(neighbour, *lines.Find(3));
        c.dom.Undo();
        EXPECT_EQ(neighbour, *lines.Find(3));
        EXPECT_TRUE(!lines.Find(4) || lines.Find(4)->IsDefault());
        EXPECT_EQ(1, c.num("E5"));
    }
}

TEST(InsertDelete, Columns)
{
    Calc c;
    c.type("A1", "1");
    c.type("B1", "2");
    c.type("C1", "3");
    c.type("D2", "=SUM(A1:C1)*B1");
    c.type("Sheet2!A1", "=SUM(Sheet1!B1:C1)");
    {
        TB_Operation_InsertColumn op(1, 2, 0, *c.sheet(0), c.engine);
        c.dom.Execute(op, TB_EditContextPtr());
    }
    EXPECT_EQ("=SUM(A1:E1)*D1", formulaText(c, "F2"));
    EXPECT_EQ(12, c.num("F2"));
    EXPECT_EQ("=SUM(Sheet1!D1:E1)", formulaText(c, "Sheet2!A1"));
    c.type("E1", "13");
    EXPECT_EQ(15, c.num("Sheet2!A1"));
    {
        TB_Operation_DeleteColumn op(0, 4, *c.sheet(0), c.engine);
        c.dom.Execute(op, TB_EditContextPtr());
    }
    // A block whose first columns went keeps the one that remains.
    EXPECT_EQ("=SUM(A1:A1)*#REF!", formulaText(c, "B2"));
    EXPECT_EQ("=SUM(Sheet1!A1:A1)", formulaText(c, "Sheet2!A1"));
    EXPECT_EQ(13, c.num("Sheet2!A1"));
    c.dom.Undo();
    c.dom.Undo();
    c.dom.Undo();
    EXPECT_EQ("=SUM(A1:C1)*B1", formulaText(c, "D2"));
    EXPECT_EQ(12, c.num("D2"));
}

// A reference into a removed sheet is #REF! as a whole, as LibreOffice
// writes it, without its cells: "#REF!A1" (or "#REF!#REF!" for a reference
// whose row went before) names no sheet, and LibreOffice reads it as an
// unknown name (#NAME?). The text reads back as the error.
TEST(InsertDelete, ReferencesIntoARemovedSheetAreRefWhole)
{
    Calc c;
    c.type("Sheet3!A1", "4");
    c.type("A1", "=Sheet3!A1*2");
    c.type("A2", "=SUM(Sheet3!A1:B2)+1");
    c.type("A3", "=Sheet3!$B$5");
    c.type("A4", "=Sheet2!A1+Sheet3!A1");
    {
        TB_Operation_DeleteRow op(4, 1, *c.sheet(2), c.engine);
        c.dom.Execute(op, TB_EditContextPtr());
    }
    EXPECT_EQ("=Sheet3!#REF!", formulaText(c, "A3"));
    EXPECT_EQ(8, c.num("A1"));
    c.dom.DeleteWorksheet(2);
    const struct
    {
        const char* cell;
        const char* text;
    } cases[] = {{"A1", "=#REF!*2"}, {"A2", "=SUM(#REF!)+1"}, {"A3", "=#REF!"}, {"A4", "=Sheet2!A1+#REF!"}};
    for (const auto& t : cases)
    {
        EXPECT_EQ(t.text, formulaText(c, t.cell)) << t.cell;
        EXPECT_EQ("#5", c.show(t.cell)) << t.cell;
        c.type("B1", t.text);
        EXPECT_EQ(t.text, formulaText(c, "B1")) << t.cell;
        EXPECT_EQ("#5", c.show("B1")) << t.cell;
    }
}

// A circular group keeps its values over the edits that rebuild the graph
// (rows and sheets inserted, deleted or moved, undo and redo): the edit
// gives its formulas no new inputs. A group whose input formula takes
// another value in the rebuild (a ROW() that moved) is calculated once, as
// a change of that input calculates it. Each edit calculated every group
// once more: A1 =B1+1, B1 =A1 grew by one or two at every edit.
TEST(InsertDelete, CircularGroupsKeepTheirValuesOverStructuralEdits)
{
    Calc c;
    c.type("A1", "=B1+1");
    c.type("B1", "=A1");
    c.type("C1", "=A1*10");
    c.type("A4", "7");
    c.type("D1", "=SUM(A4:A5)");
    const double a = c.num("A1"), b = c.num("B1");
    const auto same = [&](const std::string& step) {
        EXPECT_EQ(a, c.num("A1")) << step;
        EXPECT_EQ(b, c.num("B1")) << step;
        EXPECT_EQ(a * 10, c.num("C1")) << step;
        EXPECT_EQ(7, c.num("D1")) << step;
    };
    const auto rows = [&](bool insert, int first, int count) {
        std::unique_ptr<TB_Operation> op;
        if (insert)
            op.reset(new TB_Operation_InsertRow(first, count, first - 1, *c.sheet(0), c.engine));
        else
            op.reset(new TB_Operation_DeleteRow(first, count, *c.sheet(0), c.engine));
        c.dom.Execute(*op, TB_EditContextPtr());
    };
    rows(true, 2, 2);
    same("inserted");
    c.dom.Undo();
    same("insertion undone");
    c.dom.Redo();
    same("insertion redone");
    rows(false, 2, 1);
    same("deleted");
    c.dom.Undo();
    same("deletion undone");
    c.dom.InsertWorksheet(text("Four"), 3);
    same("sheet inserted");
    c.dom.ReorderWorksheet(0, 1);
    c.dom.ReorderWorksheet(1, 0);
    same("sheets moved");
    c.dom.DeleteWorksheet(3);
    same("sheet deleted");
}

// A circular group whose input formula takes another value in the rebuild
// after an edit (a reference into deleted rows, now #REF!) is calculated
// once, as a change of that input calculates it; beside enough formulas of
// the input's level that the level is evaluated on several threads too.
TEST(InsertDelete, CircularGroupsWithAChangedInputAreCalculatedOnce)
{
    for (int beside : {0, 4200})
    {
        Calc c;
        c.type("A3", "5");
        c.type("A5", "1");
        for (int row = 1; row <= beside; ++row)
            c.type(At(0, row, 7), "=A5+1");
        c.type("H1", "=A3*2");
        c.type("I1", "=J1+H1");
        c.type("J1", "=I1");
        c.type("K1", "=A5+1");
        ASSERT_EQ(10, c.num("H1"));
        TB_Operation_DeleteRow op(2, 1, *c.sheet(0), c.engine);
        c.dom.Execute(op, TB_EditContextPtr());
        EXPECT_EQ("#5", c.show("H1")) << beside;
        EXPECT_EQ("#5", c.show("I1")) << beside;
        EXPECT_EQ("#5", c.show("J1")) << beside;
        EXPECT_EQ(2, c.num("K1")) << beside;
    }
}

// Formulas that cannot be rewritten (garbage bytes, an external link) stay as
// they are; cached areas and IF jumps in moved formulas are rewritten.
TEST(InsertDelete, MalformedFormulasStayOrMove)
{
    Calc c;
    c.type("A1", "1");
    c.type("A9", "5");
    c.paste("B9", {0x24, 0x08, 0x00, 0x00, 0xC0, 0xFE, 0x01});                               // A9, garbage
    // A cached area over SUM(A9:A10), its rectangle in the extra data.
    c.paste("B10", {0x26, 0, 0, 0, 0, 0x09, 0x00, 0x25, 0x08, 0x00, 0x09, 0x00, 0x00, 0xC0, 0x00, 0xC0, 0x42, 0x01, 0x04,
                    0x00},
            {0x01, 0x00, 0x08, 0x00, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00});
    c.type("B11", "=IF(A9>1,A9*2,A1)");
    c.type("B12", "=Sheet2!A9");
    // A reference through a link to another workbook.
    uint16_t externalXti = 0;
    {
        CWorkbook& book = c.book();
        std::unique_ptr<XlLinkTable> links(book.LinkTable().GenerateXlLinkTableCopy());
        XlLink* external = new XlLink();
        external->kind = 1;
        external->appendTabName(new XlString());
        links->appendLink(external);
        links->lookup.appendExternRef(new XlXti(static_cast<int16_t>(links->links.m_count - 1), 0, 0));
        externalXti = static_cast<uint16_t>(links->lookup.entries.m_count - 1);
        book.LinkTable().Populate(*links, book);
    }
    const std::vector<unsigned char> external = {
        0x3A, static_cast<unsigned char>(externalXti), 0x00, 0x08, 0x00, 0x00, 0xC0, 0x24, 0x08, 0x00, 0x00, 0xC0, 0x03};
    c.paste("B13", external); // [other book]A9 + A9
    const std::vector<unsigned char> garbage = {0x24, 0x08, 0x00, 0x00, 0xC0, 0xFE, 0x01};
    {
        TB_Operation_InsertRow op(3, 2, 2, *c.sheet(0), c.engine);
        c.dom.Execute(op, TB_EditContextPtr());
    }
    TCell moved(10, 1);
    ASSERT_TRUE(c.sheet(0)->GetCellCopy(moved));
    const Formula* kept = c.book().FormulaTable().GetL(moved.formulaIndex);
    EXPECT_EQ(garbage, kept->TokenBytes());
    EXPECT_EQ("=SUM(A11:A12)", formulaText(c, "B12"));
    EXPECT_EQ(5, c.num("B12"));
    EXPECT_EQ("=IF(A11>1,A11*2,A1)", formulaText(c, "B13"));
    EXPECT_EQ(10, c.num("B13"));
    EXPECT_EQ("=Sheet2!A9", formulaText(c, "B14"));
    TCell linked(14, 1);
    ASSERT_TRUE(c.sheet(0)->GetCellCopy(linked));
    const Formula* unchanged = c.book().FormulaTable().GetL(linked.formulaIndex);
    EXPECT_EQ(external, unchanged->TokenBytes());
}

// Check: random inserts and deletes of rows and columns on random workbooks,
// each undone and redone: every sheet is as before after undo and as after
// the edit after redo, and the values equal a rebuilt graph's full
// recalculation.
TEST(InsertDelete, RandomEditsUndoAndRedo)
{
    std::mt19937 random(49);
    auto pick = [&](int n) { return static_cast<int>(random() % n); };
    auto cellName = [](int r, int col) { return std::string(1, static_cast<char>('A' + col)) + std::to_string(r + 1); };
    for (int book = 0; book < 12; ++book)
    {
        Calc c;
        for (int n = 0; n < 40; ++n)
        {
            const int s = pick(2), r = pick(12), col = pick(6);
            // Formulas read rows above their own and Sheet2 reads Sheet1, so
            // the workbook has no circular group.
            std::string text = std::to_string(pick(50));
            const int kind = pick(5);
            if (kind == 0 && r > 0)
                text = "=" + cellName(pick(r), pick(6)) + "+1";
            else if (kind == 1 && r > 1)
            {
                const int top = pick(r - 1), bottom = top + pick(r - top);
                text = "=SUM(" + cellName(top, pick(3)) + ":" + cellName(bottom, 3 + pick(3)) + ")";
            }
            else if (kind == 2 && s == 1)
                text = "=Sheet1!" + cellName(pick(12), pick(6)) + "*2";
            c.type(At(s, r, col), text);
        }
        c.sheet(0)->Rows().Set(pick(12), pick(12) + 12, TRowColInfo(300 + pick(50), -1, 0, false));
        for (int edit = 0; edit < 6; ++edit)
        {
            auto snapshot = [&] {
                return zvdoc::sheetSnapshot(*c.sheet(0)) + "#" + zvdoc::sheetSnapshot(*c.sheet(1));
            };
            const std::string before = snapshot();
            const int first = pick(14), count = 1 + pick(3);
            const bool rows = pick(2) == 0, insert = pick(2) == 0;
            std::unique_ptr<TB_Operation> op;
            if (rows && insert)
                op.reset(new TB_Operation_InsertRow(first, count, first - 1, *c.sheet(0), c.engine));
            else if (rows)
                op.reset(new TB_Operation_DeleteRow(first, count, *c.sheet(0), c.engine));
            else if (insert)
                op.reset(new TB_Operation_InsertColumn(first % 8, count, first % 8 - 1, *c.sheet(0), c.engine));
            else
                op.reset(new TB_Operation_DeleteColumn(first % 8, count, *c.sheet(0), c.engine));
            c.dom.Execute(*op, TB_EditContextPtr());
            const std::string after = snapshot();
            const std::string values = c.values();
            TB_DependencyRecalcEngine fresh;
            fresh.Init(c.book());
            fresh.GlobalRecalculate(c.book());
            EXPECT_EQ(values, c.values()) << book << "/" << edit;
            // An edit that changed nothing may not have been recorded.
            if (after != before)
            {
                c.dom.Undo();
                EXPECT_EQ(before, snapshot()) << book << "/" << edit;
                c.dom.Redo();
                EXPECT_EQ(after, snapshot()) << book << "/" << edit;
                EXPECT_EQ(values, c.values()) << book << "/" << edit;
            }
        }
    }
}

// A sheet's merges, links, notes, checks and page breaks in one line:
// "merge B3:C5 | link D3:D4 | note C4 | valid A2:A6 E8 | rows 4 12 | cols 3"
// (areas by cell names, breaks as stored, the first line of a new page).
std::string featuresText(const SheetFeatures& f)
{
    auto name = [](int row, int col) {
        std::string letters;
        for (int c = col + 1; c > 0; c = (c - 1) / 26)
            letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
        return letters + std::to_string(row + 1);
    };
    auto area = [&](const TSheetArea& a) {
        const std::string first = name(a.firstRow, a.firstColumn);
        return a.firstRow == a.lastRow && a.firstColumn == a.lastColumn ? first
                                                                         : first + ":" + name(a.lastRow, a.lastColumn);
    };
    std::string out = "merge";
    for (const TSheetArea& a : f.merges)
        out += " " + area(a);
    out += " | link";
    for (const SheetFeatures::Hyperlink& h : f.hyperlinks)
        out += " " + area(h.area);
    out += " | note";
    for (const SheetFeatures::Note& n : f.notes)
        out += " " + name(n.row, n.column);
    out += " | valid";
    for (const SheetFeatures::Validation& v : f.validations)
    {
        out += " ";
        for (size_t i = 0; i < v.areas.size(); ++i)
            out += (i ? "," : "") + area(v.areas[i]);
    }
    out += " | rows";
    for (int b : f.rowBreaks)
        out += " " + std::to_string(b);
    out += " | cols";
    for (int b : f.columnBreaks)
        out += " " + std::to_string(b);
    return out;
}

// Merges B3:C5 and A10:B10, a link over D3:D4, a note on C4, a check over
// A2:A6 and E8 and one over C4, row breaks before rows 5 and 13 (indices 4
// and 12), a column break before D.
SheetFeatures sampleFeatures()
{
    SheetFeatures f;
    f.merges = {{2, 4, 1, 2}, {9, 9, 0, 1}};
    SheetFeatures::Hyperlink link;
    link.area = {2, 3, 3, 3};
    link.target = text("https://example.org/");
    f.hyperlinks.push_back(link);
    SheetFeatures::Note note;
    note.row = 3;
    note.column = 2;
    note.text = text("see");
    f.notes.push_back(note);
    SheetFeatures::Validation check;
    check.type = SheetFeatures::Validation::EList;
    check.areas = {{1, 5, 0, 0}, {7, 7, 4, 4}};
    f.validations.push_back(check);
    check.areas = {{3, 3, 2, 2}};
    f.validations.push_back(check);
    f.rowBreaks = {4, 12};
    f.columnBreaks = {3};
    return f;
}

TEST(ShiftSheetFeatures, MovesShrinksAndDropsAsTheCellsMove)
{
    const SheetFeatures base = sampleFeatures();
    EXPECT_EQ("merge B3:C5 A10:B10 | link D3:D4 | note C4 | valid A2:A6,E8 C4 | rows 4 12 | cols 3",
              featuresText(base));
    struct Case
    {
        bool rows, deletion;
        int first, count;
        const char* after;
    } cases[] = {
        // Rows inserted above everything, inside the merge, the link and the
        // check (each grows), at the merge's first row (it moves whole) and
        // below everything.
        {true, false, 0, 2, "merge B5:C7 A12:B12 | link D5:D6 | note C6 | valid A4:A8,E10 C6 | rows 6 14 | cols 3"},
        {true, false, 3, 2, "merge B3:C7 A12:B12 | link D3:D6 | note C6 | valid A2:A8,E10 C6 | rows 6 14 | cols 3"},
        {true, false, 2, 1, "merge B4:C6 A11:B11 | link D4:D5 | note C5 | valid A2:A7,E9 C5 | rows 5 13 | cols 3"},
        {true, false, 20, 3, "merge B3:C5 A10:B10 | link D3:D4 | note C4 | valid A2:A6,E8 C4 | rows 4 12 | cols 3"},
        // Rows deleted: covering the merge, the link, the note and a break
        // (all go; the check over them keeps what remains, the one over the
        // note goes), one row through them, the merge's last two rows, and
        // rows above them all.
        {true, true, 2, 3, "merge A7:B7 | link | note | valid A2:A3,E5 | rows 9 | cols 3"},
        {true, true, 3, 1, "merge B3:C4 A9:B9 | link D3 | note | valid A2:A5,E7 | rows 3 11 | cols 3"},
        {true, true, 3, 2, "merge B3:C3 A8:B8 | link D3 | note | valid A2:A4,E6 | rows 10 | cols 3"},
        {true, true, 0, 1, "merge B2:C4 A9:B9 | link D2:D3 | note C3 | valid A1:A5,E7 C3 | rows 3 11 | cols 3"},
        // A merge of one row left one cell goes; a break that would stand
        // on the first line goes.
        {true, true, 0, 4, "merge B1:C1 A6:B6 | link | note | valid A1:A2,E4 | rows 8 | cols 3"},
        // Columns: one inserted before B (the merge over A:B grows), A
        // deleted (that merge is left one cell, the check over A goes but
        // for its other area), B and C deleted.
        {false, false, 1, 1, "merge C3:D5 A10:C10 | link E3:E4 | note D4 | valid A2:A6,F8 D4 | rows 4 12 | cols 4"},
        {false, true, 0, 1, "merge A3:B5 | link C3:C4 | note B4 | valid D8 B4 | rows 4 12 | cols 2"},
        {false, true, 1, 2, "merge | link B3:B4 | note | valid A2:A6,C8 | rows 4 12 | cols 1"},
        {false, true, 3, 1, "merge B3:C5 A10:B10 | link | note C4 | valid A2:A6,D8 C4 | rows 4 12 | cols"},
    };
    for (const Case& k : cases)
    {
        SheetFeatures f = base;
        ShiftSheetFeatures(f, SheetLineEdit{k.rows, k.deletion, k.first, k.count});
        EXPECT_EQ(k.after, featuresText(f))
            << (k.rows ? "rows " : "columns ") << (k.deletion ? "deleted " : "inserted ") << k.first << "+" << k.count;
        ASSERT_EQ(1u, f.edits.size());
        EXPECT_EQ(k.first, f.edits[0].first);
    }
    // At the sheet's end: an area pushed partly past it is cut, one pushed
    // wholly past it goes, one over all rows stays.
    struct AreaCase
    {
        TSheetArea area;
        bool kept;
        int firstRow, lastRow;
    } ends[] = {
        {{65533, 65535, 0, 0}, true, 65535, 65535},
        {{65534, 65535, 0, 0}, false, 0, 0},
        {{0, 65535, 0, 0}, true, 0, 65535},
        {{65530, 65531, 0, 0}, true, 65532, 65533},
    };
    for (const AreaCase& k : ends)
    {
        TSheetArea a = k.area;
        EXPECT_EQ(k.kept, ShiftArea(a, SheetLineEdit{true, false, 0, 2}, kMaxRow, kMaxCol)) << k.area.firstRow;
        if (k.kept)
        {
            EXPECT_EQ(k.firstRow, a.firstRow);
            EXPECT_EQ(k.lastRow, a.lastRow);
        }
    }
    int line = 65534;
    EXPECT_FALSE(ShiftLine(line, SheetLineEdit{true, false, 100, 2}, kMaxRow));
    // What lies outside the sheet (a bad file's) stays as it is.
    line = 70000;
    EXPECT_TRUE(ShiftLine(line, SheetLineEdit{true, true, 100, 2}, kMaxRow));
    EXPECT_EQ(70000, line);
    TSheetArea outside{5, 70000, 0, 0};
    EXPECT_TRUE(ShiftArea(outside, SheetLineEdit{true, false, 0, 2}, kMaxRow, kMaxCol));
    EXPECT_EQ(5, outside.firstRow);
}

// A table read from an .xls keeps one column name for each column of its
// area: a column put in inside it gets the first "ColumnN" free (letter
// case aside), a deleted one takes its name; a deleted header or totals
// row leaves the table without one, and deleting it whole removes it. A
// filtered column moves with its column and goes with it.
TEST(ShiftSheetFeatures, TablesKeepAColumnNameForEachColumn)
{
    SheetFeatures base;
    SheetFeatures::Table t;
    t.area = {1, 7, 1, 3}; // B2:D8
    t.name = zvrecalc::text("Stock");
    t.totalsRow = true;
    for (const char* c : {"A", "column1", "C"})
        t.columns.push_back(zvrecalc::text(c));
    // Its filter's columns ("f1" for column1) go with theirs.
    for (const int c : {1, 2})
    {
        t.filterColumns.emplace_back();
        t.filterColumns.back().column = c;
    }
    base.tables.push_back(t);
    const auto describe = [](const SheetFeatures& f) {
        std::string out;
        for (const SheetFeatures::Table& k : f.tables)
        {
            out += std::to_string(k.area.firstRow) + " " + std::to_string(k.area.lastRow) + " " +
                   std::to_string(k.area.firstColumn) + " " + std::to_string(k.area.lastColumn) +
                   (k.headerRow ? " header" : "") + (k.totalsRow ? " totals" : "");
            for (const CsString& c : k.columns)
                out += " " + std::string(c.m_pBuffer, c.m_pBuffer + c.m_ulCount);
            for (const SheetFeatures::FilterColumn& c : k.filterColumns)
                out += " f" + std::to_string(c.column);
        }
        return out;
    };
    struct Case
    {
        SheetLineEdit edit;
        const char* after;
    } cases[] = {
        {{false, false, 2, 1}, "1 7 1 4 header totals A Column2 column1 C f2 f3"},
        {{false, false, 1, 2}, "1 7 3 5 header totals A column1 C f1 f2"},
        {{false, true, 2, 1}, "1 7 1 2 header totals A C f1"},
        {{true, true, 1, 1}, "1 6 1 3 totals A column1 C f1 f2"},
        {{true, true, 7, 3}, "1 6 1 3 header A column1 C f1 f2"},
        {{true, false, 4, 2}, "1 9 1 3 header totals A column1 C f1 f2"},
        {{true, true, 0, 9}, ""},
    };
    for (const Case& k : cases)
    {
        SheetFeatures f = base;
        ShiftSheetFeatures(f, k.edit);
        EXPECT_EQ(k.after, describe(f)) << (k.edit.rows ? "rows " : "columns ")
                                        << (k.edit.deletion ? "deleted " : "inserted ") << k.edit.first;
    }
}

std::string units8(const std::u16string& s)
{
    return std::string(s.begin(), s.end());
}

std::string text8(const CsString& s)
{
    return s.m_pBuffer ? std::string(s.m_pBuffer, s.m_pBuffer + s.m_ulCount) : std::string();
}

// The references of a formula's text move as the cells do, on the edited
// sheet only; everything else in the text stays.
TEST(ShiftSheetFeatures, FormulaTextMovesItsReferences)
{
    const SheetLineEdit rowsIn{true, false, 2, 2}, rowsOut{true, true, 2, 2}, columnIn{false, false, 1, 1},
        columnOut{false, true, 1, 1};
    struct Case
    {
        const char* text;
        const SheetLineEdit* edit;
        const char* after; // null: unchanged
    } cases[] = {
        {"A1", &rowsIn, nullptr},
        {"A3", &rowsIn, "A5"},
        {"$B$3:$B$10", &rowsIn, "$B$5:$B$12"},
        {"B2:B4", &rowsIn, "B2:B6"},
        {"=$A3>5", &rowsIn, "=$A5>5"},
        {"SUM(A1:A9)*LOG10(A4)", &rowsIn, "SUM(A1:A11)*LOG10(A6)"},
        {"COUNTIF($A$1:$A$20,A3)>1", &rowsOut, "COUNTIF($A$1:$A$18,#REF!)>1"},
        {"A3:A4+A5", &rowsOut, "#REF!+A3"},
        {"\"A3\"&A3&'Data'!A3&Data!A3&Edit!A3&'edit'!A3", &rowsIn, "\"A3\"&A5&'Data'!A3&Data!A3&Edit!A5&'edit'!A5"},
        {"[1]Edit!A3+Edit:Data!A3", &rowsIn, nullptr},
        {"A:A+3:3+B:C", &rowsIn, "A:A+5:5+B:C"},
        {"A:A+C:D+3:3", &columnIn, "A:A+D:E+3:3"},
        {"B1+$B$2:D2+A1", &columnOut, "#REF!+$B$2:C2+A1"},
        {"Name1+Z1Z+TRUE+1.5E3+#REF!+#N/A+R2C2", &rowsIn, nullptr},
        // Past the sheet's end, or no cell at all: as it is.
        {"A1048577+XFE3+ZZZZ3+A0", &rowsIn, nullptr},
        // Pushed past the end by the edit: deleted.
        {"A1048575+A2", &rowsIn, "#REF!+A2"},
    };
    for (const Case& k : cases)
    {
        std::u16string text(k.text, k.text + std::char_traits<char>::length(k.text));
        const bool changed = ShiftFormulaText(text, *k.edit, u"Edit", 1048575, 16383);
        EXPECT_EQ(k.after != nullptr, changed) << k.text;
        EXPECT_EQ(k.after ? k.after : k.text, units8(text)) << k.text;
    }
}

// The autofilter, its filtered columns and the conditional formats move,
// shrink and go with their cells; the checks' and rules' formulas move
// with the cells they name.
TEST(ShiftSheetFeatures, FiltersFormatsAndFormulasMove)
{
    SheetFeatures base;
    base.hasAutoFilter = true;
    base.autoFilter = {1, 8, 1, 3}; // B2:D9, filtered on C and D
    SheetFeatures::FilterColumn filtered;
    filtered.column = 1;
    filtered.conditions.resize(1);
    base.filterColumns.push_back(filtered);
    filtered.column = 2;
    base.filterColumns.push_back(filtered);
    SheetFeatures::ConditionalFormat format;
    format.areas = {{2, 8, 2, 2}, {20, 21, 0, 0}};
    SheetFeatures::ConditionalFormat::Rule rule;
    rule.formulaRule = true;
    rule.formula1 = text("C3>$F$1");
    format.rules.push_back(rule);
    base.conditionalFormats.push_back(format);
    SheetFeatures::Validation check;
    check.type = SheetFeatures::Validation::EList;
    check.areas = {{10, 10, 1, 1}};
    check.formula1 = text("$F$2:$F$9");
    base.validations.push_back(check);
    auto describe = [](const SheetFeatures& f) {
        std::string out = "filter";
        if (f.hasAutoFilter)
            out += " " + std::to_string(f.autoFilter.firstRow) + "," + std::to_string(f.autoFilter.firstColumn) + ":" +
                   std::to_string(f.autoFilter.lastRow) + "," + std::to_string(f.autoFilter.lastColumn);
        for (const SheetFeatures::FilterColumn& c : f.filterColumns)
            out += " #" + std::to_string(c.column);
        out += " | format";
        for (const SheetFeatures::ConditionalFormat& c : f.conditionalFormats)
        {
            for (const TSheetArea& a : c.areas)
                out += " " + std::to_string(a.firstRow) + ":" + std::to_string(a.lastRow) + "," +
                       std::to_string(a.firstColumn);
            out += " " + text8(c.rules[0].formula1);
        }
        out += " | check";
        for (const SheetFeatures::Validation& v : f.validations)
            out += " " + text8(v.formula1);
        return out;
    };
    EXPECT_EQ("filter 1,1:8,3 #1 #2 | format 2:8,2 20:21,0 C3>$F$1 | check $F$2:$F$9", describe(base));
    struct Case
    {
        SheetLineEdit edit;
        const char* after;
    } cases[] = {
        {{true, false, 0, 2}, "filter 3,1:10,3 #1 #2 | format 4:10,2 22:23,0 C5>$F$3 | check $F$4:$F$11"},
        {{true, false, 4, 1}, "filter 1,1:9,3 #1 #2 | format 2:9,2 21:22,0 C3>$F$1 | check $F$2:$F$10"},
        {{true, true, 1, 1}, "filter 1,1:7,3 #1 #2 | format 1:7,2 19:20,0 C2>$F$1 | check $F$2:$F$8"},
        {{true, true, 0, 10}, "filter | format 10:11,0 #REF!>#REF! | check #REF!"},
        // A column inserted inside the filter moves the columns after it;
        // one deleted takes its filtered column.
        {{false, false, 2, 1}, "filter 1,1:8,4 #2 #3 | format 2:8,3 20:21,0 D3>$G$1 | check $G$2:$G$9"},
        {{false, true, 2, 1}, "filter 1,1:8,2 #1 | format 20:21,0 #REF!>$E$1 | check $E$2:$E$9"},
        {{false, true, 0, 1}, "filter 1,0:8,2 #1 #2 | format 2:8,1 B3>$E$1 | check $E$2:$E$9"},
    };
    for (const Case& k : cases)
    {
        SheetFeatures f = base;
        ShiftSheetFeatures(f, k.edit, u"Edit");
        EXPECT_EQ(k.after, describe(f)) << (k.edit.rows ? "rows " : "columns ") << k.edit.deletion << " "
                                        << k.edit.first << "+" << k.edit.count;
    }
    // A table's filter over B2:D9 moves as the autofilter, but goes with
    // the table's header row: the table keeps its body without a header.
    const struct
    {
        SheetLineEdit edit;
        const char* after;
    } tables[] = {
        {{true, false, 0, 2}, "3,1:10,3"}, {{true, false, 4, 1}, "1,1:9,3"}, {{true, true, 2, 1}, "1,1:7,3"},
        {{true, true, 1, 1}, ""},          {{true, true, 0, 10}, ""},         {{false, true, 2, 1}, "1,1:8,2"},
    };
    for (const auto& k : tables)
    {
        SheetFeatures f;
        f.tableFilters.push_back({1, 8, 1, 3});
        ShiftSheetFeatures(f, k.edit, u"Edit");
        std::string after;
        for (const TSheetArea& a : f.tableFilters)
            after += std::to_string(a.firstRow) + "," + std::to_string(a.firstColumn) + ":" + std::to_string(a.lastRow) +
                     "," + std::to_string(a.lastColumn);
        EXPECT_EQ(k.after, after) << k.edit.rows << k.edit.deletion << " " << k.edit.first << "+" << k.edit.count;
    }
}

// Columns put in inside a table (its filter's first row its header, or the
// header row of one without a filter) get headers of their own, the first
// free names Column1, Column2, ... of the header row, as a table's columns
// need; columns put in before or after the table or beside a sheet's
// autofilter get none. Undo takes them away.
TEST(InsertDelete, ColumnsPutInInsideATableGetHeaders)
{
    const struct
    {
        int first, count;
        const char* headers; // of row 2, A to G, after the insert
    } cases[] = {
        {2, 2, "|kind|Column2|Column3|column1|more||"},
        {1, 1, "||kind|column1|more|||"},
        {4, 1, "|kind|column1|more||||"},
        {3, 1, "|kind|column1|Column2|more|||"},
    };
    for (const int kind : {0, 1, 2}) // a filter, a header without one, both (as an .xlsx's table with a filter)
    for (const auto& k : cases)
    {
        Calc c;
        c.type("B2", "kind");
        c.type("C2", "column1");
        c.type("D2", "more");
        c.type("H9", "1");
        if (kind != 1)
        {
            c.sheet(0)->Features().tableFilters.push_back({1, 5, 1, 3}); // B2:D6
            c.sheet(0)->Features().hasAutoFilter = true;
            c.sheet(0)->Features().autoFilter = {1, 5, 1, 3};
        }
        if (kind != 0)
            c.sheet(0)->Features().tableHeaders.push_back({1, 6, 1, 3}); // B2:D7, with a totals row
        const std::string before = c.values();
        {
            TB_Operation_InsertColumn op(k.first, k.count, k.first - 1, *c.sheet(0), c.engine);
            c.dom.Execute(op, TB_EditContextPtr());
        }
        std::string headers;
        for (const char* cell : {"A2", "B2", "C2", "D2", "E2", "F2", "G2"})
            headers += "|" + c.show(cell);
        EXPECT_EQ(std::string(k.headers), headers.substr(1) + "|") << kind << " " << k.first << "+" << k.count;
        c.dom.Undo();
        EXPECT_EQ(before, c.values()) << kind << " " << k.first << "+" << k.count;
    }
    // The sheet's autofilter alone names nothing.
    Calc d;
    d.type("B2", "kind");
    d.type("C2", "more");
    d.sheet(0)->Features().hasAutoFilter = true;
    d.sheet(0)->Features().autoFilter = {1, 5, 1, 2};
    {
        TB_Operation_InsertColumn op(2, 1, 1, *d.sheet(0), d.engine);
        d.dom.Execute(op, TB_EditContextPtr());
    }
    EXPECT_EQ("", d.show("C2"));
}

// The checks and rules of another sheet follow the sheet they read: its
// rows deleted (undo and redo too), its new name, its removal, after which
// they read #REF! as its cells' formulas do; references without a sheet
// stay. They kept the edited sheet's old rows and old name, and a save
// from them lost the checks or read cells that were not there.
TEST(InsertDelete, ChecksAndRulesFollowTheOtherSheetTheyRead)
{
    Table t;
    SheetFeatures& f = t.sheet(1)->Features();
    SheetFeatures::Validation check;
    check.type = SheetFeatures::Validation::EList;
    check.areas = {{0, 0, 2, 2}};
    check.formula1 = zvrecalc::text("Sheet1!$A$6:$A$9");
    f.validations.push_back(check);
    SheetFeatures::ConditionalFormat format;
    format.areas = {{0, 3, 3, 3}};
    SheetFeatures::ConditionalFormat::Rule rule;
    rule.formulaRule = true;
    rule.formula1 = zvrecalc::text("D1>Sheet1!B8+A8");
    format.rules.push_back(rule);
    f.conditionalFormats.push_back(format);
    auto formulas = [&f]() {
        return text8(f.validations[0].formula1) + " " + text8(f.conditionalFormats[0].rules[0].formula1);
    };
    t.deleteRows(4, 1);
    EXPECT_EQ("Sheet1!$A$5:$A$8 D1>Sheet1!B7+A8", formulas());
    t.dom.Undo();
    EXPECT_EQ("Sheet1!$A$6:$A$9 D1>Sheet1!B8+A8", formulas());
    t.dom.Redo();
    EXPECT_EQ("Sheet1!$A$5:$A$8 D1>Sheet1!B7+A8", formulas());
    t.dom.RenameWorksheet(0, zvrecalc::text("Bob's Data"));
    EXPECT_EQ("'Bob''s Data'!$A$5:$A$8 D1>'Bob''s Data'!B7+A8", formulas());
    t.dom.DeleteWorksheet(0);
    EXPECT_EQ("#REF! D1>#REF!+A8", formulas());
}

// The edit moves the sheet's features, undo brings them back, redo moves
// them again; an edit below every cell still moves the features there.
TEST(InsertDelete, FeaturesFollowTheEditUndoAndRedo)
{
    Calc c;
    c.type("A1", "1");
    c.sheet(0)->Features() = sampleFeatures();
    const std::string before = featuresText(c.sheet(0)->Features());
    {
        TB_Operation_InsertRow op(3, 2, 2, *c.sheet(0), c.engine);
        c.dom.Execute(op, TB_EditContextPtr());
    }
    const std::string inserted = featuresText(c.sheet(0)->Features());
    EXPECT_EQ("merge B3:C7 A12:B12 | link D3:D6 | note C6 | valid A2:A8,E10 C6 | rows 6 14 | cols 3", inserted);
    EXPECT_EQ(1u, c.sheet(0)->Features().edits.size());
    c.dom.Undo();
    EXPECT_EQ(before, featuresText(c.sheet(0)->Features()));
    EXPECT_TRUE(c.sheet(0)->Features().edits.empty());
    c.dom.Redo();
    EXPECT_EQ(inserted, featuresText(c.sheet(0)->Features()));
    c.dom.Undo();
    {
        TB_Operation_DeleteColumn op(1, 2, *c.sheet(0), c.engine);
        c.dom.Execute(op, TB_EditContextPtr());
    }
    EXPECT_EQ("merge | link B3:B4 | note | valid A2:A6,C8 | rows 4 12 | cols 1", featuresText(c.sheet(0)->Features()));
    c.dom.Undo();
    EXPECT_EQ(before, featuresText(c.sheet(0)->Features()));
    // Nothing but a merge below the cells.
    Calc d;
    d.type("A1", "1");
    d.sheet(0)->Features().merges = {{9, 10, 0, 1}};
    {
        TB_Operation_InsertRow op(5, 1, 4, *d.sheet(0), d.engine);
        d.dom.Execute(op, TB_EditContextPtr());
    }
    EXPECT_EQ("merge A11:B12 | link | note | valid | rows | cols", featuresText(d.sheet(0)->Features()));
    {
        TB_Operation_DeleteRow op(10, 1, *d.sheet(0), d.engine);
        d.dom.Execute(op, TB_EditContextPtr());
    }
    EXPECT_EQ("merge A11:B11 | link | note | valid | rows | cols", featuresText(d.sheet(0)->Features()));
    d.dom.Undo();
    d.dom.Undo();
    EXPECT_EQ("merge A10:B11 | link | note | valid | rows | cols", featuresText(d.sheet(0)->Features()));
    // An autofilter and a rule below the cells move, and come back on undo.
    Calc e;
    e.type("A1", "1");
    SheetFeatures& held = e.sheet(0)->Features();
    held.hasAutoFilter = true;
    held.autoFilter = {5, 9, 0, 1};
    SheetFeatures::ConditionalFormat format;
    format.areas = {{6, 9, 1, 1}};
    SheetFeatures::ConditionalFormat::Rule rule;
    rule.formulaRule = true;
    rule.formula1 = text("B7>$A$20");
    format.rules.push_back(rule);
    held.conditionalFormats.push_back(format);
    auto filterAndRule = [&e]() {
        const SheetFeatures& f = e.sheet(0)->Features();
        return std::to_string(f.autoFilter.firstRow) + ":" + std::to_string(f.autoFilter.lastRow) + " " +
               std::to_string(f.conditionalFormats[0].areas[0].firstRow) + " " +
               text8(f.conditionalFormats[0].rules[0].formula1);
    };
    {
        TB_Operation_InsertRow op(3, 2, 2, *e.sheet(0), e.engine);
        e.dom.Execute(op, TB_EditContextPtr());
    }
    EXPECT_EQ("7:11 8 B9>$A$22", filterAndRule());
    e.dom.Undo();
    EXPECT_EQ("5:9 6 B7>$A$20", filterAndRule());
    e.dom.Redo();
    EXPECT_EQ("7:11 8 B9>$A$22", filterAndRule());
}

// The frozen block grows with the lines put in above its split and shrinks
// with those taken out of it; the scrolled part's first line and the view's
// first line follow, and a block left empty freezes only the other way.
TEST(ShiftFreezePane, FollowsTheLinesOfTheBlock)
{
    struct Case
    {
        bool rows, deletion;
        int first, count;
        int view;                  // the view's first row (column)
        int split, scrolled;       // frozen lines, the scrolled part's first line
        int wantView, wantSplit, wantScrolled, wantSplitType;
        bool moved;
    };
    const Case cases[] = {
        {true, false, 1, 2, 0, 3, 3, 0, 5, 5, 3, true},      // inside the block
        {true, false, 0, 1, 0, 3, 3, 0, 4, 4, 3, true},      // at its first line
        {true, false, 3, 2, 0, 3, 3, 0, 3, 3, 3, false},     // at the split: below it
        {true, false, 1, 2, 0, 3, 10, 0, 5, 12, 3, true},    // scrolled down, the scroll follows
        {true, false, 2, 2, 5, 3, 8, 7, 3, 10, 3, true},     // above the view: the block moves down
        {true, false, 10, 5, 0, 3, 3, 0, 3, 3, 3, false},    // in the scrolled part
        {true, false, 1, 5, 0, 65534, 65534, 0, 65535, 65535, 3, true}, // the sheet's end
        {true, true, 0, 2, 0, 3, 3, 0, 1, 1, 3, true},       // two of three frozen rows
        {true, true, 1, 3, 0, 3, 3, 0, 1, 1, 3, true},       // the block's end and below
        {true, true, 0, 3, 0, 3, 6, 0, 0, 3, 1, true},       // the whole block: only columns stay
        {true, true, 0, 10, 0, 3, 3, 0, 0, 0, 1, true},      // more than the block
        {true, true, 5, 2, 0, 3, 10, 0, 3, 8, 3, true},      // above the scroll: it moves up
        {true, true, 20, 2, 0, 3, 10, 0, 3, 10, 3, false},   // below everything shown
        {true, true, 1, 1, 4, 3, 7, 3, 3, 6, 3, true},       // above the view
        {false, false, 0, 1, 0, 1, 1, 0, 2, 2, 3, true},     // a column before the frozen one
        {false, true, 0, 1, 0, 1, 1, 0, 0, 0, 2, true},      // the frozen column removed
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(std::to_string(k.rows) + " " + std::to_string(k.deletion) + " " + std::to_string(k.first) + "+" +
                     std::to_string(k.count) + " view " + std::to_string(k.view) + " split " + std::to_string(k.split));
        TPane pane;
        pane.paneType = TPane::EBottomRight;
        pane.splitType = 3;
        TCellRef topLeft(0, 0);
        // The other way holds one frozen line with the scroll right after it.
        (k.rows ? pane.ySplit : pane.xSplit) = k.split;
        (k.rows ? pane.xSplit : pane.ySplit) = 1;
        (k.rows ? pane.topRow : pane.leftCol) = k.scrolled;
        (k.rows ? pane.leftCol : pane.topRow) = 1;
        (k.rows ? topLeft.row : topLeft.col) = k.view;
        const SheetLineEdit edit{k.rows, k.deletion, k.first, k.count};
        EXPECT_EQ(k.moved, ShiftFreezePane(pane, topLeft, edit));
        EXPECT_EQ(k.wantView, k.rows ? topLeft.row : topLeft.col);
        EXPECT_EQ(k.wantSplit, k.rows ? pane.ySplit : pane.xSplit);
        EXPECT_EQ(k.wantScrolled, k.rows ? pane.topRow : pane.leftCol);
        EXPECT_EQ(1, k.rows ? pane.xSplit : pane.ySplit);
        EXPECT_EQ(k.wantSplitType, pane.splitType);
        EXPECT_EQ(k.wantSplitType == 3 ? TPane::EBottomRight
                                       : k.wantSplitType == 1 ? TPane::ETopRight : TPane::EBottomLeft,
                  pane.paneType);
    }
    // Nothing frozen that way: nothing moves.
    TPane none;
    TCellRef topLeft(4, 0);
    EXPECT_FALSE(ShiftFreezePane(none, topLeft, SheetLineEdit{true, false, 0, 2}));
    EXPECT_EQ(4, topLeft.row);
}

// The sheet's pane moves with the edit, on an empty sheet too, and undo and
// redo put back each state.
TEST(InsertDelete, FrozenPaneFollowsTheEditUndoAndRedo)
{
    for (const bool empty : {false, true})
    {
        SCOPED_TRACE(empty ? "empty sheet" : "cells below");
        Calc c;
        if (!empty)
            c.type("A20", "1");
        TPane pane;
        pane.paneType = TPane::EBottomLeft;
        pane.splitType = 2;
        pane.ySplit = 3;
        pane.topRow = 3;
        c.sheet(0)->SetFreezePane(pane);
        auto shown = [&c]() {
            const TPane p = c.sheet(0)->GetFreezePane();
            return std::to_string(p.ySplit) + " " + std::to_string(p.topRow) + " " + std::to_string(p.splitType);
        };
        {
            TB_Operation_InsertRow op(1, 2, 0, *c.sheet(0), c.engine);
            c.dom.Execute(op, TB_EditContextPtr());
        }
        EXPECT_EQ("5 5 2", shown());
        c.dom.Undo();
        EXPECT_EQ("3 3 2", shown());
        c.dom.Redo();
        EXPECT_EQ("5 5 2", shown());
        {
            TB_Operation_DeleteRow op(0, 5, *c.sheet(0), c.engine);
            c.dom.Execute(op, TB_EditContextPtr());
        }
        EXPECT_EQ("0 0 0", shown());
        c.dom.Undo();
        EXPECT_EQ("5 5 2", shown());
        c.dom.Undo();
        EXPECT_EQ("3 3 2", shown());
    }
}

} // namespace

namespace {

// Check: the formulas LibreOffice shows after each row and column edit of the
// committed cases (make_shift_cases.py) are the ones this engine shows, but
// for references over several sheets, which LibreOffice shifts and this
// engine leaves as they are.
TEST(InsertDelete, AgreesWithLibreOffice)
{
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/engines/spreadsheet/workbook/tests/data/shift_cases.txt");
    ASSERT_TRUE(in.good());
    std::vector<std::pair<std::string, std::string>> formulas;
    struct Case
    {
        int sheet;
        bool rows, insert;
        int first, count;
        std::vector<std::pair<std::string, std::string>> after;
    };
    std::vector<Case> cases;
    std::string line;
    while (std::getline(in, line))
    {
        std::vector<std::string> f;
        std::stringstream split(line);
        std::string field;
        while (std::getline(split, field, '\t'))
            f.push_back(field);
        if (f[0] == "formula")
            formulas.push_back({f[1], f[2]});
        else if (f[0] == "case")
            cases.push_back(Case{std::stoi(f[2]), f[3] == "rows", f[4] == "insert", std::stoi(f[5]), std::stoi(f[6]), {}});
        else if (f[0] == "after")
            cases.back().after.push_back({f[2], f[3]});
    }
    ASSERT_EQ(16u, cases.size());
    int compared = 0;
    for (size_t n = 0; n < cases.size(); ++n)
    {
        const Case& k = cases[n];
        Calc c;
        for (int r = 0; r < 30; ++r)
            for (int col = 0; col < 4; ++col)
                c.type(At(0, r, col), std::to_string(r * 4 + col + 1));
        for (const auto& f : formulas)
            c.type(At(f.first.c_str()), f.second);
        ISpreadSheet& sheet = *c.sheet(k.sheet);
        std::unique_ptr<TB_Operation> op;
        if (k.rows && k.insert)
            op.reset(new TB_Operation_InsertRow(k.first, k.count, k.first - 1, sheet, c.engine));
        else if (k.rows)
            op.reset(new TB_Operation_DeleteRow(k.first, k.count, sheet, c.engine));
        else if (k.insert)
            op.reset(new TB_Operation_InsertColumn(k.first, k.count, k.first - 1, sheet, c.engine));
        else
            op.reset(new TB_Operation_DeleteColumn(k.first, k.count, sheet, c.engine));
        c.dom.Execute(*op, TB_EditContextPtr());
        for (const auto& a : k.after)
        {
            std::string expected = a.second;
            // Where the formula was before the edit: the same text as typed.
            if (expected.find("Sheet1:Sheet3") != std::string::npos || expected == "=SUM(#REF!)")
            {
                const std::string shown = formulaText(c, a.first.c_str());
                if (shown.find("Sheet1:Sheet3") != std::string::npos)
                {
                    EXPECT_EQ("=SUM(Sheet1:Sheet3!A5:A6)", shown) << "case " << n << " " << a.first;
                    continue;
                }
            }
            EXPECT_EQ(expected, formulaText(c, a.first.c_str())) << "case " << n << " " << a.first;
            ++compared;
        }
    }
    EXPECT_LE(400, compared);
}

} // namespace

}  // namespace insert_delete_test

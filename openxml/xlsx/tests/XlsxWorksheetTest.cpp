// Worksheet and shared-strings parts read into the engine: cells by type,
// formulas (shared, array, kept as text), rows and columns at their limits,
// views, rich text, and what the sheet record keeps beside the engine.
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlPartReader.h"
#include "openxml/spreadsheetml/SmlStates.h"
#include "openxml/spreadsheetml/SmlWsStates.h"
#include "openxml/spreadsheetml/SmlWsWriters.h"
#include "foundation/xml/EchoSource.h"
#include "foundation/xml/ParallelRun.h"
#include "openxml/xlsx/XlsxRecords.h"
#include "openxml/xlsx/XlsxStyles.h"
#include "openxml/xlsx/XlsxWorksheet.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <cstdlib>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace xlsx_worksheet_test {

using namespace ORX::TB_Engine;
using namespace ORX::XlsXFilter;
using ORX::zvstring;

const std::string kHead = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
const std::string kTail = "</worksheet>";

zvstring Z(const char* ascii)
{
    zvstring s;
    for (; *ascii; ++ascii)
        s.push_back(static_cast<unsigned char>(*ascii));
    return s;
}

struct SheetBook
{
    SheetBook() : workbook(WorkbookFactory::CreateL(strings, functions))
    {
        workbook->SetOpaqueFilterData(new BookOpaqueFilterData);
        record = new SheetOpaqueFilterData;
        sheet().SetOpaqueFilterData(record);
    }
    ISpreadSheet& sheet() { return *workbook->Sheet(0); }
    CWorkbook& book() { return *workbook; }
    BookOpaqueFilterData* bookRecord() { return static_cast<BookOpaqueFilterData*>(workbook->GetOpaqueFilterData(0)); }

    void strings_(const std::string& xml)
    {
        std::unique_ptr<XlsX::SML::sst_State> state(new XlsX::SML::sst_State(nullptr, nullptr));
        state->SetBuilder(NewSharedStringsRootBuilder(*workbook, indices, bookRecord()));
        ORX::OfficeOpenXML::ReadXmlPart(new ORX::OfficeOpenXML::XmlMemorySource(xml.data(), xml.size()),
                                        state.release());
    }
    void read(const std::string& body)
    {
        text = kHead + body + kTail;
        FileFormulaSyntax syntax;
        std::unique_ptr<XlsX::SML::worksheet_State> state(new XlsX::SML::worksheet_State(nullptr, nullptr));
        state->SetBuilder(NewWorksheetRootBuilder(sheet(), *workbook, indices, *record, notes,
                                                  [this](double f) { progress.push_back(f); }));
        ORX::OfficeOpenXML::ReadXmlPart(new ORX::OfficeOpenXML::XmlMemorySource(text.data(), text.size()),
                                        state.release());
    }
    // The cell at a reference ("B3"); false when the sheet holds none.
    bool cell(const char* ref, TCell& out)
    {
        const TCellRef r = CellRefFromText(Z(ref));
        out = TCell(r.row, r.col);
        return sheet().GetCellCopy(out);
    }
    std::string formula(const char* ref)
    {
        TCell c(0, 0);
        if (!cell(ref, c) || c.formulaIndex < 0)
            return std::string();
        std::unique_ptr<CsString> t(
            workbook->FormulaTable().GetL(c.formulaIndex)->BuildStringForDisplayPurposes(sheet(), c.Ref()));
        return ORX::ToUtf8(t->m_pBuffer, t->m_ulCount);
    }
    std::string string(int index)
    {
        const CsString* s = workbook->StringTable().GetL(index);
        return ORX::ToUtf8(s->m_pBuffer, s->m_ulCount);
    }

    DefaultWorkbookStrings strings;
    FunctionRegistry functions;
    std::unique_ptr<CWorkbook> workbook;
    SheetOpaqueFilterData* record;
    FileIndices indices;
    SheetLoadNotes notes;
    std::vector<double> progress;
    std::string text;
};

TEST(XlsxCellRefs, TextBothWays)
{
    struct Case
    {
        const char* text;
        int row, col;
    };
    const Case cases[] = {{"C4", 3, 2},  {"AA10", 9, 26}, {"a1", 0, 0},     {"$C$4", -1, -1},
                          {"C$4", -1, 2}, {"ZZ", -1, 701}, {"12", 11, -1}, {"IV65536", 65535, 255}};
    for (const Case& c : cases)
    {
        const TCellRef r = CellRefFromText(Z(c.text));
        EXPECT_EQ(c.row, r.row) << c.text;
        EXPECT_EQ(c.col, r.col) << c.text;
    }
    EXPECT_EQ(Z("B3"), CellRefToString(TCellRef(2, 1)));
    EXPECT_EQ(Z("IV65536"), CellRefToString(TCellRef(65535, 255)));
}

TEST(XlsxWorksheetRead, CellsByType)
{
    SheetBook b;
    b.strings_("<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>zero</t></si>"
               "<si><t>one</t></si></sst>");
    b.read("<sheetData><row r=\"1\">"
           "<c r=\"A1\" t=\"b\"><v>1</v></c><c r=\"B1\" t=\"b\"><v>false</v></c>"
           "<c r=\"C1\"><v>2.5</v></c><c r=\"D1\" t=\"n\"><v>1e-7</v></c><c r=\"E1\" t=\"n\"><v>abc</v></c>"
           "<c r=\"F1\" t=\"s\"><v>1</v></c><c r=\"G1\" t=\"s\"><v>2147483648</v></c>"
           "<c r=\"H1\" t=\"str\"><v>text</v></c><c r=\"I1\" t=\"str\"><v></v></c>"
           "<c r=\"J1\" t=\"inlineStr\"><is><t>inline</t></is></c>"
           "</row><row r=\"2\">"
           "<c r=\"A2\" t=\"e\"><v>#DIV/0!</v></c><c r=\"B2\" t=\"e\"><v>#div/0!</v></c><c r=\"C2\" t=\"e\"><v>#N/A</v></c>"
           "<c><v>7</v></c><c r=\"$F$2\"><v>8</v></c>"
           "</row></sheetData>");
    TCell c(0, 0);
    ASSERT_TRUE(b.cell("A1", c));
    EXPECT_EQ(TCellData::EBoolean, c.value.type);
    EXPECT_TRUE(c.value.GetBoolean());
    ASSERT_TRUE(b.cell("B1", c));
    EXPECT_FALSE(c.value.GetBoolean());
    ASSERT_TRUE(b.cell("C1", c));
    EXPECT_EQ(2.5, c.value.GetNumber());
    ASSERT_TRUE(b.cell("D1", c));
    EXPECT_EQ(1e-7, c.value.GetNumber());
    // A number that is not one: no value, its text kept.
    EXPECT_FALSE(b.cell("E1", c));
    ASSERT_EQ(1u, b.record->cells.count(TCell::MakeKey(0, 4)));
    EXPECT_EQ(Z("abc"), b.record->cells[TCell::MakeKey(0, 4)].valueText);
    ASSERT_TRUE(b.cell("F1", c));
    EXPECT_EQ("one", b.string(c.value.GetStringIndex()));
    EXPECT_FALSE(b.cell("G1", c)); // past the table: no value, noted
    EXPECT_EQ(1u, b.notes.badStrings);
    ASSERT_TRUE(b.cell("H1", c));
    EXPECT_EQ("text", b.string(c.value.GetStringIndex()));
    EXPECT_FALSE(b.cell("I1", c));
    ASSERT_TRUE(b.cell("J1", c));
    EXPECT_EQ("inline", b.string(c.value.GetStringIndex()));
    ASSERT_TRUE(b.cell("A2", c));
    EXPECT_EQ(TCellData::EError, c.value.type);
    EXPECT_EQ(1, c.value.GetErrorKind());
    EXPECT_FALSE(b.cell("B2", c)); // error texts match exactly
    ASSERT_TRUE(b.cell("C2", c));
    EXPECT_EQ(6, c.value.GetErrorKind());
    // Without "r" the next column; a "$" reference does not parse (noted)
    // and takes the next column too.
    ASSERT_TRUE(b.cell("D2", c));
    EXPECT_EQ(7.0, c.value.GetNumber());
    ASSERT_TRUE(b.cell("E2", c));
    EXPECT_EQ(8.0, c.value.GetNumber());
    EXPECT_EQ(1u, b.notes.badReferences);

    SheetBook bad;
    EXPECT_THROW(bad.read("<sheetData><row><c t=\"b\"><v>yes</v></c></row></sheetData>"), CsException);
}

// Number texts read as the nearest double, the sign of zero kept; texts
// that are not numbers keep their text.
TEST(XlsxWorksheetRead, NumberTexts)
{
    const std::vector<std::string> numbers = {
        "0.1", "-0.0", "0.30000000000000004", "803134.47421", "-939274.3088999999", "123456789012345.6",
        "12345678901234.5", "99999999999999.9", "1.00000000000001", "-5.000", "000.5", "5.", ".5", "-.5",
        "1e-7", "+2.5", " 3.25", "123456789012345", "1234567890123456789", "9007199254740993.5"};
    std::string body = "<sheetData><row r=\"1\">";
    for (const std::string& text : numbers)
        body += "<c><v>" + text + "</v></c>";
    body += "<c><v>1.2.3</v></c><c><v>-</v></c><c><v>1.5x</v></c></row></sheetData>";
    SheetBook b;
    b.read(body);
    for (size_t i = 0; i < numbers.size(); ++i)
    {
        TCell c(0, static_cast<int>(i));
        ASSERT_TRUE(b.sheet().GetCellCopy(c)) << numbers[i];
        const double expected = std::strtod(numbers[i].c_str(), nullptr);
        EXPECT_EQ(expected, c.value.GetNumber()) << numbers[i];
        EXPECT_EQ(std::signbit(expected), std::signbit(c.value.GetNumber())) << numbers[i];
    }
    for (int column = static_cast<int>(numbers.size()); column < static_cast<int>(numbers.size()) + 3; ++column)
    {
        TCell c(0, column);
        EXPECT_FALSE(b.sheet().GetCellCopy(c)) << column;
    }
}

TEST(XlsxWorksheetRead, Formulas)
{
    SheetBook b;
    b.read("<sheetData>"
           "<row r=\"1\"><c r=\"A1\"><f t=\"shared\" ref=\"A1:A3\" si=\"0\">B1*2</f><v>2</v></c>"
           "<c r=\"C1\"><f t=\"array\" ref=\"C1:C2\">B1:B2</f><v>1</v></c>"
           "<c r=\"D1\"><f>_xlfn.NOSUCHFUNCTION(1)</f><v>4</v></c>"
           "<c r=\"E1\"><f t=\"shared\" ref=\"E1:E2\" si=\"1\">NOSUCH(</f><v>1</v></c>"
           "<c r=\"F1\"><f>SUM(1.5,2)</f><v>3.5</v></c></row>"
           "<row r=\"2\"><c r=\"A2\"><f t=\"shared\" si=\"0\"/><v>4</v></c><c r=\"C2\"><v>2</v></c>"
           "<c r=\"E2\"><f t=\"shared\" si=\"1\"/><v>1</v></c><c r=\"G2\"><f t=\"shared\" si=\"5\"/><v>9</v></c></row>"
           "<row r=\"3\"><c r=\"A3\"><f t=\"shared\" si=\"0\"/><v>6</v></c></row>"
           "</sheetData>");
    EXPECT_EQ("=B1*2", b.formula("A1"));
    EXPECT_EQ("=B2*2", b.formula("A2"));
    EXPECT_EQ("=B3*2", b.formula("A3"));
    EXPECT_EQ("=SUM(1.5,2)", b.formula("F1"));
    TCell c(0, 0);
    ASSERT_TRUE(b.cell("A3", c));
    EXPECT_EQ(6.0, c.value.GetNumber()); // each keeps its cached value
    // Array anchors, formulas that do not compile and followers of such a
    // master keep their "f"; the cells keep their values. Each cell of an
    // array formula the engine compiles names the anchor by a tExp, for the
    // engine to evaluate.
    const std::vector<unsigned char> exp = {0x01, 0, 0, 2, 0};
    for (const char* cell : {"C1", "C2"})
    {
        ASSERT_TRUE(b.cell(cell, c)) << cell;
        ASSERT_GE(c.formulaIndex, 0) << cell;
        EXPECT_EQ(exp, b.sheet().Workbook().FormulaTable().GetL(c.formulaIndex)->TokenBytes()) << cell;
    }
    EXPECT_EQ(2.0, c.value.GetNumber());
    zvstring text;
    EXPECT_TRUE(KeptFormulaText(b.sheet(), 0, 2, text));
    EXPECT_EQ(Z("{=B1:B2}"), text);
    EXPECT_TRUE(KeptFormulaText(b.sheet(), 0, 3, text));
    EXPECT_EQ(Z("=_xlfn.NOSUCHFUNCTION(1)"), text);
    ASSERT_TRUE(b.cell("D1", c));
    EXPECT_EQ(4.0, c.value.GetNumber());
    EXPECT_TRUE(KeptFormulaText(b.sheet(), 1, 4, text)); // E2 follows a kept master
    EXPECT_EQ(3u, b.notes.formulasKept);
    // A follower without a master in this sheet gets no formula.
    EXPECT_EQ("", b.formula("G2"));
    EXPECT_FALSE(KeptFormulaText(b.sheet(), 1, 6, text));

    // Every cell of an array block or data table shows its formula: a tall
    // block, blocks side by side, a block anchored on a row the file gives
    // after a later one; cells beside and below the blocks show none.
    SheetBook blocks;
    blocks.read("<sheetData><row r=\"5\"><c r=\"B5\"><f t=\"array\" ref=\"B5:C6\">A1:B2</f><v>1</v></c></row>"
                "<row r=\"1\"><c r=\"A1\"><f t=\"array\" ref=\"A1:A40\">X1:X40</f><v>1</v></c>"
                "<c r=\"B1\"><f t=\"dataTable\" ref=\"B1:B3\" dt2D=\"0\" dtr=\"0\" r1=\"Z1\"/><v>2</v></c>"
                "<c r=\"C1\"><f t=\"array\" ref=\"C1\">7</f><v>7</v></c></row></sheetData>");
    const struct
    {
        int row, column;
        const char* text; // null: none
    } shown[] = {{0, 0, "{=X1:X40}"},  {39, 0, "{=X1:X40}"}, {40, 0, nullptr},       {2, 1, "{=TABLE(,Z1)}"},
                 {3, 1, nullptr},      {4, 1, "{=A1:B2}"},   {5, 2, "{=A1:B2}"},      {6, 2, nullptr},
                 {0, 2, "{=7}"},       {1, 2, nullptr},      {4, 3, nullptr}};
    for (const auto& c : shown)
    {
        zvstring t;
        EXPECT_EQ(c.text != nullptr, KeptFormulaText(blocks.sheet(), c.row, c.column, t)) << c.row << "," << c.column;
        if (c.text)
        {
            EXPECT_EQ(Z(c.text), t) << c.row << "," << c.column;
        }
    }

    // "si" numbers are local to a worksheet.
    SheetBook other;
    other.read("<sheetData><row r=\"2\"><c r=\"A2\"><f t=\"shared\" si=\"0\"/><v>4</v></c></row></sheetData>");
    EXPECT_EQ("", other.formula("A2"));
}

TEST(XlsxWorksheetRead, RowsColumnsAndLimits)
{
    SheetBook b;
    b.read("<cols><col min=\"2\" max=\"16384\" width=\"8.43\" bestFit=\"1\"/><col min=\"300\" max=\"301\" width=\"9\"/>"
           "<col min=\"1\" max=\"1\" width=\"13\" hidden=\"1\"/></cols>"
           "<sheetData><row r=\"4\" ht=\"12.75\" customHeight=\"1\"/><row r=\"5\" spans=\"1:2\"/>"
           "<row r=\"6\" ht=\"20.25\"/><row r=\"7\" outlineLevel=\"2\" hidden=\"1\" collapsed=\"1\"/>"
           "<row r=\"8\"><c r=\"A8\"><v>1</v></c><c r=\"IW8\"><v>2</v></c></row>"
           "<row r=\"70000\" ht=\"30\"><c r=\"A70000\"><v>3</v></c></row></sheetData>");
    const TRowColRuns& rows = b.sheet().Rows();
    ASSERT_NE(nullptr, rows.Find(3));
    EXPECT_EQ(255, rows.Find(3)->size);
    EXPECT_EQ(nullptr, rows.Find(4)); // only "spans"
    EXPECT_EQ(405, rows.Find(5)->size);
    EXPECT_TRUE(rows.Find(6)->hidden);
    EXPECT_EQ(2, rows.Find(6)->outlineLevel);
    const TRowColRuns& cols = b.sheet().Columns();
    ASSERT_NE(nullptr, cols.Find(1));
    // Characters of the 111-twip digit of Arial 10, the book's font 0.
    EXPECT_EQ(936, cols.Find(1)->size);
    EXPECT_EQ(936, cols.Find(255)->size);
    EXPECT_EQ(1443, cols.Find(0)->size);
    EXPECT_TRUE(cols.Find(0)->hidden);
    // What the engine has no field for, and what lies past its limits,
    // stays in the record.
    EXPECT_TRUE(b.record->rows[3].flags & SheetOpaqueFilterData::kCustomHeight);
    EXPECT_TRUE(b.record->rows[6].flags & SheetOpaqueFilterData::kCollapsed);
    EXPECT_TRUE(b.record->columns[1].flags & SheetOpaqueFilterData::kBestFit);
    EXPECT_EQ(16383u, b.record->columns[1].last);
    EXPECT_EQ(1u, b.record->cellsBeyond.count(7));
    ASSERT_EQ(1u, b.record->rowsBeyond.size());
    EXPECT_EQ(2u, b.notes.cellsBeyond);
    TCell c(0, 0);
    EXPECT_TRUE(b.cell("A8", c));
    EXPECT_EQ(1, b.sheet().GetCellCount());
}

TEST(XlsxWorksheetRead, ViewsAndProgress)
{
    struct Case
    {
        const char* views;
        int paneType, ySplit, xSplit;
        const char* active;
        const char* topLeft;
    };
    const Case cases[] = {
        {"<sheetView tabSelected=\"1\" workbookViewId=\"0\"><pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" "
         "state=\"frozen\"/><selection pane=\"bottomLeft\" activeCell=\"C7\" sqref=\"A1:C7\"/></sheetView>",
         2, 1, 0, "C7", "A1"},
        {"<sheetView workbookViewId=\"0\"><pane ySplit=\"2.5\" xSplit=\"1\" activePane=\"bottomRight\" "
         "state=\"frozenSplit\"/></sheetView>",
         3, 2, 1, "A1", "A1"},
        {"<sheetView topLeftCell=\"D20\" workbookViewId=\"0\"><pane ySplit=\"1000\" state=\"split\"/></sheetView>", -1, -1,
         -1, "D20", "D20"},
        {"<sheetView topLeftCell=\"$D$20\" workbookViewId=\"0\"/><sheetView topLeftCell=\"B2\" workbookViewId=\"1\"/>", -1,
         -1, -1, "B2", "B2"},
    };
    for (const Case& c : cases)
    {
        SheetBook b;
        b.read(std::string("<sheetViews>") + c.views + "</sheetViews>");
        const TPane pane = b.sheet().GetFreezePane();
        EXPECT_EQ(c.paneType, pane.paneType) << c.views;
        EXPECT_EQ(c.ySplit, pane.ySplit) << c.views;
        EXPECT_EQ(c.xSplit, pane.xSplit) << c.views;
        EXPECT_EQ(CellRefFromText(Z(c.active)), b.sheet().GetActiveCell()) << c.views;
        EXPECT_EQ(CellRefFromText(Z(c.topLeft)), b.sheet().GetTopLeftCell()) << c.views;
        ASSERT_NE(nullptr, b.record->sheet[kSheetViews]); // kept whole as well
    }

    // One report per row inside the dimension; none for a one-cell one.
    SheetBook b;
    b.read("<dimension ref=\"A1:A4\"/><sheetData><row r=\"1\"/><row r=\"2\"/><row r=\"1\"/><row r=\"4\"/>"
           "<row r=\"9\"/></sheetData>");
    EXPECT_EQ((std::vector<double>{0.25, 0.5, 1.0}), b.progress);
    SheetBook one;
    one.read("<dimension ref=\"A1\"/><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>");
    EXPECT_TRUE(one.progress.empty());
}

TEST(XlsxSharedStrings, RichRunsAndPhonetic)
{
    SheetBook b;
    b.indices.fonts.push_back(0); // the styles part's first font
    const std::string main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    b.strings_("<sst " + main + " count=\"99\">"
               "<si><t>plain</t></si>"
               "<si><r><t>ab</t></r><r><rPr><b/><sz val=\"11\"/></rPr><t>cd</t></r></si>"
               "<si><r><rPr><b/><sz val=\"11\"/></rPr><t>x</t></r><r><rPr><b/><sz val=\"11\"/></rPr><t>y</t></r></si>"
               "<si><t>head</t><r><rPr><i/></rPr><t>tail</t></r></si>"
               "<si><t>plain</t><rPh sb=\"0\" eb=\"1\"><t>P</t></rPh><phoneticPr fontId=\"0\"/></si>"
               "<si><r><t>a</t></r><r><rPr><i/></rPr><t>it</t></r><r><t> back</t></r></si>"
               "</sst>");
    ASSERT_EQ(6u, b.indices.strings.size());
    const TB_StringTable& table = b.book().StringTable();
    EXPECT_EQ("plain", b.string(static_cast<int>(b.indices.strings[0])));
    EXPECT_FALSE(table.hasRichTextInfo(static_cast<int>(b.indices.strings[0])));
    const int rich = static_cast<int>(b.indices.strings[1]);
    EXPECT_EQ("abcd", b.string(rich));
    ASSERT_TRUE(table.hasRichTextInfo(rich));
    const RichTextRunList* runs = table.getRichTextInfo(rich);
    ASSERT_EQ(1u, runs->Count());
    EXPECT_EQ(2, runs->begin()->characterIndex);
    // Equal run properties share one engine font.
    const RichTextRunList* same = table.getRichTextInfo(static_cast<int>(b.indices.strings[2]));
    ASSERT_EQ(2u, same->Count());
    EXPECT_EQ(same->begin()[0].fontIndex, same->begin()[1].fontIndex);
    EXPECT_EQ(runs->begin()->fontIndex, same->begin()->fontIndex);
    const int headed = static_cast<int>(b.indices.strings[3]);
    EXPECT_EQ("headtail", b.string(headed));
    EXPECT_EQ(4, table.getRichTextInfo(headed)->begin()->characterIndex);
    // Run properties without rFont and sz: the face and size of the
    // workbook's default font, where they once got the first face of the
    // name table and no size (saved as that face).
    const TCellFont& normal = b.book().FontTable().GetLForOutput(static_cast<int>(b.indices.fonts[0]));
    const TCellFont& italic = b.book().FontTable().GetLForOutput(table.getRichTextInfo(headed)->begin()->fontIndex);
    EXPECT_EQ(normal.nameIndex, italic.nameIndex);
    EXPECT_EQ(normal.height, italic.height);
    EXPECT_NE(0, italic.height);
    EXPECT_NE(0u, italic.styleFlags & 8);
    // Each "si" its own entry; phonetic runs kept by engine index.
    EXPECT_NE(b.indices.strings[0], b.indices.strings[4]);
    ASSERT_EQ(1u, b.bookRecord()->phonetic.count(b.indices.strings[4]));
    EXPECT_EQ(2u, b.bookRecord()->phonetic[b.indices.strings[4]].size());
    // A run without properties after a formatted one goes back to the
    // default font; it once went on in the italic of the run before it.
    const RichTextRunList* back = table.getRichTextInfo(static_cast<int>(b.indices.strings[5]));
    ASSERT_EQ(2u, back->Count());
    EXPECT_EQ(1, back->begin()[0].characterIndex);
    EXPECT_EQ(table.getRichTextInfo(headed)->begin()->fontIndex, back->begin()[0].fontIndex);
    EXPECT_EQ(3, back->begin()[1].characterIndex);
    EXPECT_EQ(static_cast<int>(b.indices.fonts[0]), back->begin()[1].fontIndex);
}

} // namespace xlsx_worksheet_test

namespace xlsx_worksheet_test {

// The worksheet part the writer makes of the sheet.
std::string WrittenSheet(SheetBook& b)
{
    FileFormulaSyntax syntax;
    XlsX::SML::worksheet_Writer writer(NewWorksheetRootGenerator(b.sheet(), b.record, std::function<void()>()));
    return ORX::OfficeOpenXML::WriteEchoDocument(writer);
}

// The text with the line breaks between elements removed, empty elements
// as empty-element tags and quotes in text as they were read.
std::string Flat(std::string s)
{
    std::string out;
    for (char c : s)
        if (c != '\n')
            out += c;
    out = std::regex_replace(out, std::regex("<([A-Za-z:]+)([^<>]*)></\\1>"), "<$1$2/>");
    return std::regex_replace(out, std::regex("&quot;"), "\"");
}

TEST(XlsxSheetWrite, ElementsFromTheEngine)
{
    {
        SheetBook b;
        const std::string xml = Flat(WrittenSheet(b));
        EXPECT_NE(std::string::npos, xml.find("<sheetViews><sheetView tabSelected=\"0\" workbookViewId=\"0\"/></sheetViews>"))
            << xml;
        // The engine's default width of 720 twips in 111-twip characters,
        // its default height of 240 twips in points.
        EXPECT_NE(std::string::npos,
                  xml.find("<sheetFormatPr defaultColWidth=\"6.484375\" defaultRowHeight=\"12.000000\"/><sheetData/>"))
            << xml;
        EXPECT_EQ(std::string::npos, xml.find("<dimension")) << xml;
        EXPECT_EQ(std::string::npos, xml.find("<cols")) << xml;
        // The relationships prefix declared once, on the root.
        const std::string decl = "xmlns:r=";
        EXPECT_EQ(xml.find(decl), xml.rfind(decl));
    }
    SheetBook b;
    CWorkbook& wb = b.book();
    b.sheet().Rows().Set(4, TRowColInfo(300, -1, 0, false));
    TCell number(1, 1);
    number.formatIndex = 3;
    number.value = TCellData::Number(2.5);
    b.sheet().SetCellL(number);
    TCell tiny(1, 2);
    tiny.value = TCellData::Number(1e-7);
    b.sheet().SetCellL(tiny);
    TCell precise(1, 3);
    precise.value = TCellData::Number(1.2345678901);
    b.sheet().SetCellL(precise);
    TCell text(0, 0);
    {
        std::unique_ptr<Formula> f(new Formula);
        CsString t;
        t.append("=CONCATENATE(\"a\",\"bc\")");
        f->InitializeFromText(t, b.sheet());
        text.formulaIndex = wb.FormulaTable().AddL(f.release());
        std::unique_ptr<CsString> abc(new CsString);
        abc->append("abc");
        text.value = TCellData::String(wb.StringTable().AddL(abc.release()));
    }
    b.sheet().SetCellL(text);
    TCell formatOnly(2, 0);
    formatOnly.formatIndex = 5;
    b.sheet().SetCellL(formatOnly);
    TCell error(2, 1);
    error.value = TCellData::Error(0);
    b.sheet().SetCellL(error);
    b.sheet().Columns().Set(2, 5, TRowColInfo(1011, -1, 0, false));
    const std::string xml = Flat(WrittenSheet(b));
    const char* expected[] = {
        "<dimension ref=\"A1:D3\"/>",
        "<cols><col min=\"3\" max=\"6\" width=\"9.10546875\" customWidth=\"1\"/></cols>",
        "<row r=\"1\"><c r=\"A1\" s=\"0\" t=\"str\"><f>CONCATENATE(\"a\",\"bc\")</f><v>abc</v></c></row>",
        "<c r=\"B2\" s=\"3\" t=\"n\"><v>2.5</v></c><c r=\"C2\" s=\"0\" t=\"n\"><v>1e-07</v></c>",
        "<c r=\"D2\" s=\"0\" t=\"n\"><v>1.2345678901</v></c>",
        "<row r=\"3\"><c r=\"A3\" s=\"5\"/><c r=\"B3\" s=\"0\" t=\"e\"><v>#ERR</v></c></row>",
        "<row r=\"5\" ht=\"15.000000\" customHeight=\"1\"/>",
    };
    for (const char* e : expected)
        EXPECT_NE(std::string::npos, xml.find(e)) << e << "\n" << xml;
}

TEST(XlsxSheetWrite, NumbersAsTheShortestTextThatReadsBack)
{
    // Whole numbers on both sides of the point where the exponent form is
    // the shorter (a tie keeps the digits), signs, the ends of the exact
    // integer range, and fractions.
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1, "1"},
        {-1, "-1"},
        {10000, "10000"},
        {12340000, "12340000"},
        {100000, "1e+05"},
        {-100000, "-1e+05"},
        {120000, "120000"},
        {1200000, "1200000"},
        {12000000, "1.2e+07"},
        {1e14, "1e+14"},
        {1e14 + 1, "100000000000001"},
        {999999999999999, "999999999999999"},
        {-98765432109876, "-98765432109876"},
        {1e15, "1e+15"},
        {9007199254740993.0, "9007199254740992"},
        {1e21, "1e+21"},
        {0.5, "0.5"},
        {1e-7, "1e-07"},
        {-13484795466.28, "-13484795466.28"},
    };
    SheetBook b;
    int row = 0;
    for (const auto& c : cases)
    {
        TCell cell(row++, 0);
        cell.value = TCellData::Number(c.value);
        b.sheet().SetCellL(cell);
    }
    const std::string xml = Flat(WrittenSheet(b));
    row = 0;
    for (const auto& c : cases)
    {
        const std::string expected =
            "<c r=\"A" + std::to_string(++row) + "\" s=\"0\" t=\"n\"><v>" + c.text + "</v></c>";
        EXPECT_NE(std::string::npos, xml.find(expected)) << expected;
    }
}

// Fractions of every length, written as std::to_chars writes them: decimals
// of 1 to 15 digits over whole numbers of every size (where a few digits
// read back and where they stop doing so), the doubles on either side of
// them, arbitrary doubles from 1 to 2^53 and below 1, signs.
TEST(XlsxSheetWrite, FractionsAsTheLibraryWritesThem)
{
    std::vector<double> values = {1.5, -1.5, 1.0000000000000002, 2.675, 0.1, 0.3, 9.999999999999998,
                                  1125899906842623.5, 112589990684262.4, 803134.47421, -939274.3088999999};
    uint64_t x = 88172645463325252ull;
    const auto next = [&x] {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    };
    while (values.size() < 60000)
    {
        const double decimal = static_cast<double>(next() % (uint64_t(1) << (next() % 54))) / std::pow(10.0, next() % 16);
        const uint64_t bits = 0x3C00000000000000ull + next() % 0x0740000000000000ull; // about 1e-19 to 2^53
        double arbitrary;
        std::memcpy(&arbitrary, &bits, sizeof arbitrary);
        for (double v : {decimal, std::nextafter(decimal, 1e300), std::nextafter(decimal, -1e300), arbitrary})
            values.push_back(next() % 2 ? -v : v);
    }
    SheetBook b;
    for (size_t i = 0; i < values.size(); ++i)
    {
        TCell cell(static_cast<int>(i / 200), static_cast<int>(i % 200));
        cell.value = TCellData::Number(values[i]);
        b.sheet().SetCellL(cell);
    }
    const std::string xml = WrittenSheet(b);
    size_t at = 0, wrong = 0;
    for (size_t i = 0; i < values.size() && wrong < 10; ++i)
    {
        char text[64];
        *std::to_chars(text, text + sizeof text, values[i]).ptr = 0;
        const std::string expected = std::string("<v>") + text + "</v>";
        const size_t found = xml.find("<v>", at);
        ASSERT_NE(std::string::npos, found) << i;
        at = xml.find("</v>", found) + 4;
        if (xml.compare(found, at - found, expected) != 0)
        {
            ++wrong;
            ADD_FAILURE() << values[i] << ": " << xml.substr(found, at - found) << " for " << expected;
        }
    }
}

TEST(XlsxSheetWrite, CellReferencesAcrossRowsAndColumns)
{
    // Columns met again on later rows and rows of more digits: every
    // reference as its own.
    const struct
    {
        int row, column;
        const char* ref;
    } cases[] = {
        {0, 0, "A1"}, {0, 1, "B1"}, {1, 0, "A2"}, {1, 26, "AA2"}, {9, 25, "Z10"}, {9, 26, "AA10"},
        {99, 1, "B100"}, {65535, 255, "IV65536"},
    };
    SheetBook b;
    for (const auto& c : cases)
    {
        TCell cell(c.row, c.column);
        cell.value = TCellData::Number(1);
        b.sheet().SetCellL(cell);
    }
    const std::string xml = Flat(WrittenSheet(b));
    size_t at = 0;
    for (const auto& c : cases)
    {
        const std::string expected = std::string("<c r=\"") + c.ref + "\" s=\"0\" t=\"n\"><v>1</v></c>";
        const size_t found = xml.find(expected, at);
        EXPECT_NE(std::string::npos, found) << expected << "\n" << xml;
        if (found != std::string::npos)
            at = found;
    }
}

TEST(XlsxSheetWrite, FormulaTextsAsEscapedUtf8)
{
    // A formula of plain ASCII goes out as it is; one with markup
    // characters or text beyond ASCII escaped, in its UTF-8 form.
    const struct
    {
        const char16_t* formula;
        const char* written;
    } cases[] = {
        {u"=A1+B1*2.5", "<f>A1+B1*2.5</f>"},
        {u"=CONCATENATE(\"\u00E9<\",\"\u20AC&\")", "<f>CONCATENATE(\"\xC3\xA9&lt;\",\"\xE2\x82\xAC&amp;\")</f>"},
    };
    SheetBook b;
    CWorkbook& wb = b.book();
    int row = 0;
    for (const auto& c : cases)
    {
        TCell cell(row++, 1);
        std::unique_ptr<Formula> f(new Formula);
        CsString t;
        for (const char16_t* u = c.formula; *u; ++u)
            t.append(static_cast<unsigned short>(*u));
        f->InitializeFromText(t, b.sheet());
        cell.formulaIndex = wb.FormulaTable().AddL(f.release());
        cell.value = TCellData::Number(1);
        b.sheet().SetCellL(cell);
    }
    const std::string xml = Flat(WrittenSheet(b));
    for (const auto& c : cases)
        EXPECT_NE(std::string::npos, xml.find(c.written)) << c.written << "\n" << xml;
}

TEST(XlsxSheetWrite, KeptElementsComeBackInPlace)
{
    SheetBook b;
    b.strings_("<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>s</t></si></sst>");
    const std::string body =
        "<sheetPr><tabColor rgb=\"FFFF0000\"/></sheetPr><dimension ref=\"A1:B2\"/>"
        "<sheetViews><sheetView tabSelected=\"1\" zoomScale=\"90\" workbookViewId=\"0\"><pane ySplit=\"1\" "
        "topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/><selection pane=\"bottomLeft\" "
        "activeCell=\"B5\" sqref=\"A1:B5\"/></sheetView></sheetViews>"
        "<sheetFormatPr baseColWidth=\"10\" defaultRowHeight=\"12.8\"/>"
        "<cols><col min=\"2\" max=\"300\" width=\"8.43\" bestFit=\"1\" customWidth=\"1\"/></cols>"
        "<sheetData><row r=\"1\" ht=\"12.75\" customHeight=\"1\" thickBot=\"1\">"
        "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><f t=\"array\" ref=\"B1:B2\">A1:A2</f><v>1</v></c>"
        "<c r=\"C1\" cm=\"1\"><f>_xlfn.NOSUCHFUNCTION(1)</f><v>4</v></c><c r=\"IW1\"><v>5</v></c></row>"
        "<row r=\"70000\"><c r=\"A70000\"><v>3</v></c></row></sheetData>"
        "<mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"/></mergeCells>"
        "<conditionalFormatting sqref=\"A1\"><cfRule type=\"expression\" priority=\"1\"><formula>1</formula></cfRule>"
        "</conditionalFormatting><conditionalFormatting sqref=\"A2\"><cfRule type=\"expression\" priority=\"2\">"
        "<formula>0</formula></cfRule></conditionalFormatting>"
        "<dataValidations count=\"0\"/><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
        "header=\"0.3\" footer=\"0.3\"/>";
    b.read(body);
    const std::string xml = Flat(WrittenSheet(b));
    const char* expected[] = {
        "<sheetPr><tabColor rgb=\"FFFF0000\"/></sheetPr>",
        "<sheetView tabSelected=\"1\" zoomScale=\"90\" workbookViewId=\"0\">",
        "<sheetFormatPr baseColWidth=\"10\" defaultRowHeight=\"12.8\"/>",
        "<col min=\"2\" max=\"300\" width=\"8.430000\" bestFit=\"1\" customWidth=\"1\"/>",
        "<row r=\"1\" ht=\"12.750000\" customHeight=\"1\" thickBot=\"1\">",
        "<c r=\"A1\" s=\"0\" t=\"s\"><v>",
        "<c r=\"B1\" s=\"0\" t=\"n\"><f t=\"array\" ref=\"B1:B2\">A1:A2</f><v>1</v></c>",
        "<c r=\"C1\" s=\"0\" t=\"n\" cm=\"1\"><f>_xlfn.NOSUCHFUNCTION(1)</f><v>4</v></c><c r=\"IW1\"><v>5</v></c></row>",
        "<row r=\"70000\"><c r=\"A70000\"><v>3</v></c></row></sheetData>",
        "</mergeCells><conditionalFormatting sqref=\"A1\">",
        "</conditionalFormatting><conditionalFormatting sqref=\"A2\">",
        "</conditionalFormatting><dataValidations count=\"0\"/><pageMargins",
    };
    for (const char* e : expected)
        EXPECT_NE(std::string::npos, xml.find(e)) << e << "\n" << xml;

    // A moved cursor goes into its pane's selection; the zoom and the pane
    // stay as read.
    b.sheet().SetActiveCell(TCellRef(6, 2));
    const std::string changed = Flat(WrittenSheet(b));
    EXPECT_NE(std::string::npos,
              changed.find("<sheetView tabSelected=\"1\" zoomScale=\"90\" workbookViewId=\"0\"><pane ySplit=\"1\" "
                           "topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/><selection "
                           "pane=\"bottomLeft\" activeCell=\"C7\" sqref=\"C7\"/></sheetView>"))
        << changed;
    // An edited cell loses its kept formula; a second save of an unchanged
    // sheet is the same text.
    TCell edited(0, 1);
    edited.value = TCellData::Number(9);
    b.sheet().SetCellL(edited);
    const std::string after = Flat(WrittenSheet(b));
    EXPECT_EQ(std::string::npos, after.find("t=\"array\"")) << after;
}

// A run read with its width and flags keeps them in the parts a later width
// splits off it; the column given a width of its own is no longer fitted.
TEST(XlsxSheetWrite, SplitColumnRunsKeepWhatWasReadOfThem)
{
    SheetBook b;
    b.read("<cols><col min=\"2\" max=\"4\" width=\"8.43\" bestFit=\"1\" customWidth=\"1\"/></cols><sheetData/>");
    TRowColInfo info = *b.sheet().Columns().Find(2);
    info.size = 2000;
    b.sheet().Columns().Set(2, 2, info);
    const std::string xml = Flat(WrittenSheet(b));
    for (const char* e : {"<col min=\"2\" max=\"2\" width=\"8.430000\" bestFit=\"1\" customWidth=\"1\"/>",
                          "<col min=\"3\" max=\"3\" width=\"18.015625\" customWidth=\"1\"/>",
                          "<col min=\"4\" max=\"4\" width=\"8.430000\" bestFit=\"1\" customWidth=\"1\"/>"})
        EXPECT_NE(std::string::npos, xml.find(e)) << e << "\n" << xml;
}

// The kept sheetFormatPr comes back as read while the sheet's defaults are
// the ones read from it; a default changed since (the whole sheet resized)
// is written over it, the rest kept. A sheet read without one has the
// default width of 8 characters (as LibreOffice and Excel draw it) and is
// written without one while its defaults stand.
TEST(XlsxSheetWrite, KeptSheetFormatTakesChangedDefaults)
{
    const char* const format = "<sheetFormatPr baseColWidth=\"10\" defaultRowHeight=\"12.8\"/>";
    struct Case
    {
        bool read; // the sheet has the sheetFormatPr above
        int height, width; // -1: as read
        const char* written; // null: no sheetFormatPr
    };
    const Case cases[] = {
        {true, -1, -1, "<sheetFormatPr baseColWidth=\"10\" defaultRowHeight=\"12.8\"/>"},
        {true, -1, 256, "<sheetFormatPr baseColWidth=\"10\" defaultRowHeight=\"12.8\" defaultColWidth=\"2.3046875\"/>"},
        {true, 600, -1, "<sheetFormatPr baseColWidth=\"10\" defaultRowHeight=\"30.000000\" customHeight=\"1\"/>"},
        {false, -1, -1, nullptr},
        {false, -1, 256, "<sheetFormatPr defaultColWidth=\"2.3046875\" defaultRowHeight=\"12.000000\"/>"},
        {false, 600, -1, "<sheetFormatPr defaultColWidth=\"8.671875\" defaultRowHeight=\"30.000000\"/>"},
    };
    for (const Case& c : cases)
    {
        SheetBook b;
        b.read(std::string(c.read ? format : "") + "<sheetData/>");
        EXPECT_EQ(c.read ? 256 : 240, b.sheet().DefaultRowHeight());
        if (!c.read)
            EXPECT_EQ(b.indices.columnUnits.XlsxBaseWidthToTwips(8), b.sheet().DefaultColumnWidth());
        if (c.height >= 0)
            b.sheet().SetDefaultRowHeight(c.height);
        if (c.width >= 0)
            b.sheet().SetDefaultColumnWidth(c.width);
        const std::string xml = Flat(WrittenSheet(b));
        if (c.written)
            EXPECT_NE(std::string::npos, xml.find(c.written)) << c.written << "\n" << xml;
        else
            EXPECT_EQ(std::string::npos, xml.find("<sheetFormatPr")) << xml;
    }
}

// A view the editor changed (another sheet activated, a pane frozen, the
// cursor moved into the split pane's active part) keeps what the engine does
// not hold: grid lines, zooms, right to left, the view kind, a split pane, a
// selection's ranges, other panes' selections and a second view.
TEST(XlsxSheetWrite, ChangedViewsKeepWhatTheEngineDoesNotHold)
{
    const std::string views =
        "<sheetViews><sheetView workbookViewId=\"1\" zoomScale=\"75\"/>"
        "<sheetView showGridLines=\"0\" rightToLeft=\"1\" view=\"pageLayout\" zoomScale=\"150\" "
        "zoomScalePageLayoutView=\"80\" workbookViewId=\"0\"><pane xSplit=\"2400.5\" ySplit=\"1800\" "
        "topLeftCell=\"D8\" activePane=\"bottomRight\" state=\"split\"/><selection pane=\"topRight\" "
        "activeCell=\"D1\" sqref=\"D1\"/><selection pane=\"bottomRight\" activeCell=\"E10\" activeCellId=\"1\" "
        "sqref=\"B9:C10 E10 G12:H14\"/></sheetView></sheetViews>";
    const std::string kept = "showGridLines=\"0\" rightToLeft=\"1\" view=\"pageLayout\" zoomScale=\"150\" "
                             "zoomScalePageLayoutView=\"80\" workbookViewId=\"0\"";
    const std::string split = "<pane xSplit=\"2400.5\" ySplit=\"1800\" topLeftCell=\"D8\" activePane=\"bottomRight\" "
                              "state=\"split\"/>";
    const std::string topRight = "<selection pane=\"topRight\" activeCell=\"D1\" sqref=\"D1\"/>";
    const std::string ranges = "<selection pane=\"bottomRight\" activeCell=\"E10\" activeCellId=\"1\" "
                               "sqref=\"B9:C10 E10 G12:H14\"/>";
    const std::string other = "<sheetView workbookViewId=\"1\" zoomScale=\"75\"/>";
    TPane frozen;
    frozen.paneType = TPane::EBottomLeft;
    frozen.ySplit = 2;
    frozen.xSplit = 0;
    frozen.splitType = 2;
    frozen.topRow = 2;
    frozen.leftCol = 0;
    const struct
    {
        const char* name;
        std::function<void(ISpreadSheet&)> edit;
        std::vector<std::string> present;
    } cases[] = {
        {"activated", [](ISpreadSheet& s) { s.SetSheetSelected(true); },
         {"<sheetView " + kept + " tabSelected=\"1\">" + split + topRight + ranges + "</sheetView>", other}},
        {"frozen", [&](ISpreadSheet& s) { s.SetFreezePane(frozen); },
         {"<sheetView " + kept + "><pane ySplit=\"2\" topLeftCell=\"A3\" activePane=\"bottomLeft\" "
                                 "state=\"frozen\"/>" + topRight + ranges, other}},
        {"cursor moved", [](ISpreadSheet& s) { s.SetActiveCell(TCellRef(3, 1)); },
         {"<sheetView " + kept + ">" + split + topRight +
              "<selection pane=\"bottomRight\" activeCell=\"B4\" sqref=\"B4\"/></sheetView>",
          other}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SheetBook b;
        b.read(views + "<sheetData/>");
        c.edit(b.sheet());
        const std::string xml = Flat(WrittenSheet(b));
        for (const std::string& p : c.present)
            EXPECT_NE(std::string::npos, xml.find(p)) << p << "\n" << xml;
    }
}

TEST(XlsxSheetWrite, RowsAndCellsAsWrittenByTheWriter)
{
    // The exact text of rows and cells: line feeds, attribute order, escapes,
    // xml:space, formula flags; a row with a kept cell past column IV and a
    // cell with a kept formula element are written by the general writer,
    // the others from their own markup, in the same form.
    SheetBook b;
    b.read("<sheetData><row r=\"1\" ht=\"20\" customHeight=\"1\"><c r=\"A1\"><v>1.5</v></c><c r=\"B1\" t=\"b\"><v>1</v>"
           "</c><c r=\"C1\" t=\"e\"><v>#N/A</v></c><c r=\"D1\" t=\"str\"><f>\" x\"&amp;A1</f><v> x1.5</v></c></row>"
           "<row r=\"2\" hidden=\"1\" outlineLevel=\"2\"><c r=\"A2\"><f ca=\"1\">IF(A1&lt;2,1,0)</f><v>1</v></c>"
           "<c r=\"B2\" cm=\"1\"><v>2</v></c><c r=\"C2\"/></row><row r=\"3\"><c r=\"A3\"><v>7</v></c><c r=\"IW3\">"
           "<v>5</v></c></row><row r=\"4\"><c r=\"A4\"><f t=\"array\" ref=\"A4\">A1*2</f><v>3</v></c><c r=\"B4\">"
           "<v>-0.25</v></c></row><row r=\"6\" customFormat=\"1\" s=\"0\"/></sheetData>");
    const std::string xml = WrittenSheet(b);
    const size_t from = xml.find("<sheetData>");
    const size_t to = xml.find("</sheetData>");
    ASSERT_NE(std::string::npos, to) << xml;
    EXPECT_EQ("<sheetData>\n<row r=\"1\" ht=\"20.000000\" customHeight=\"1\">\n<c r=\"A1\" s=\"0\" t=\"n\">\n<v>1.5</v></c>"
              "\n<c r=\"B1\" s=\"0\" t=\"b\">\n<v>1</v></c>\n<c r=\"C1\" s=\"0\" t=\"e\">\n<v>#N/A</v></c>\n<c r=\"D1\" "
              "s=\"0\" t=\"str\">\n<f>&quot; x&quot;&amp;A1</f>\n<v xml:space=\"preserve\"> x1.5</v></c></row>\n<row "
              "r=\"2\" hidden=\"1\" outlineLevel=\"2\">\n<c r=\"A2\" s=\"0\" t=\"n\">\n<f ca=\"1\">IF(A1&lt;2,1,0)</f>\n"
              "<v>1</v></c>\n<c r=\"B2\" s=\"0\" t=\"n\" cm=\"1\">\n<v>2</v></c></row>\n<row r=\"3\">\n<c r=\"A3\" "
              "s=\"0\" t=\"n\">\n<v>7</v></c>\n<c r=\"IW3\">\n<v>5</v></c></row>\n<row r=\"4\">\n<c r=\"A4\" s=\"0\" "
              "t=\"n\">\n<f t=\"array\" ref=\"A4\">A1*2</f>\n<v>3</v></c>\n<c r=\"B4\" s=\"0\" t=\"n\">\n<v>-0.25</v></c>"
              "</row>\n<row r=\"6\"></row>",
              xml.substr(from, to - from));
}

// The rows of a sheet written in batches on several threads are the same
// text as written one by one: rows of every kind (plain markup, formulas of
// many lengths, rows the general writer writes for a kept cell past column
// IV or a kept formula element, attribute-only rows, gaps, a row past the
// grid), whatever the threads and batch sizes.
TEST(XlsxSheetWrite, RowsWrittenOnThreadsAsOneByOne)
{
    SheetBook b;
    b.strings_("<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>s</t></si></sst>");
    std::string body = "<sheetData>";
    for (int r = 1; r <= 600; r += r % 10 == 9 ? 3 : 1)
    {
        const std::string n = std::to_string(r);
        const std::string a = "A" + n, row = "<row r=\"" + n + "\"";
        switch (r % 6)
        {
        case 0:
            body += row + " ht=\"20\" customHeight=\"1\"><c r=\"" + a + "\"><v>" + n + ".5</v></c><c r=\"B" + n +
                    "\" t=\"b\"><v>1</v></c><c r=\"C" + n + "\" t=\"e\"><v>#N/A</v></c><c r=\"D" + n +
                    "\" t=\"str\"><f>\" x\"&amp;" + a + "</f><v> x</v></c></row>";
            break;
        case 1:
            body += row + " hidden=\"1\" outlineLevel=\"2\"><c r=\"" + a + "\"><f ca=\"1\">IF(A" + std::to_string(r + 7) +
                    "&lt;2,1,0)</f><v>1</v></c><c r=\"B" + n + "\" cm=\"1\"><v>2</v></c><c r=\"C" + n + "\"/></row>";
            break;
        case 2: body += row + "><c r=\"" + a + "\"><v>7</v></c><c r=\"IW" + n + "\"><v>5</v></c></row>"; break;
        case 3:
            body += row + "><c r=\"" + a + "\"><f t=\"array\" ref=\"" + a + "\">A1*2</f><v>3</v></c><c r=\"B" + n +
                    "\"><v>-0.25</v></c></row>";
            break;
        case 4: body += row + " customFormat=\"1\" s=\"0\"/>"; break;
        default:
            body += row + "><c r=\"" + a + "\" t=\"s\"><v>0</v></c><c r=\"B" + n + "\"><f>SUM(C" + n + ":H" + n +
                    std::string(static_cast<size_t>(r % 40), '+') + "1)</f><v>" + std::to_string(r % 40) +
                    "</v></c><c r=\"H" + n + "\"><v>1e-7</v></c></row>";
            break;
        }
    }
    body += "<row r=\"70000\"><c r=\"A70000\"><v>3</v></c></row></sheetData>"
            "<mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"/></mergeCells>";
    b.read(body);
    const std::string serial = WrittenSheet(b);
    ASSERT_NE(std::string::npos, serial.find("<c r=\"IW", serial.size() / 2)) << serial;
    ASSERT_NE(std::string::npos, serial.find("<row r=\"70000\">")) << serial;
    struct Case
    {
        unsigned threads;
        size_t serialChildren, batchBytes;
    };
    for (const Case& c : {Case{2, 0, 1}, Case{4, 3, 700}, Case{8, 64, 4096}})
    {
        ORX::OfficeOpenXML::ParallelRunSettings rows;
        rows.threads = c.threads;
        rows.serialChildren = c.serialChildren;
        rows.batchBytes = c.batchBytes;
        rows.prepare = false;
        rows.onlyChild = "row";
        FileFormulaSyntax syntax;
        XlsX::SML::worksheet_Writer writer(NewWorksheetRootGenerator(b.sheet(), b.record, std::function<void()>()));
        EXPECT_EQ(serial, ORX::OfficeOpenXML::WriteEchoDocument(writer, &rows)) << c.threads << " " << c.batchBytes;
    }
}

TEST(XlsxSheetWrite, FixedPoint)
{
    SheetBook first;
    first.read("<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>"
               "<cols><col min=\"1\" max=\"1\" width=\"13.5703125\" customWidth=\"1\"/></cols>"
               "<sheetData><row r=\"2\" ht=\"20.25\"><c r=\"A2\"><v>0.1</v></c><c r=\"B2\"><f>A2*3</f><v>0.3</v></c>"
               "</row></sheetData>");
    const std::string once = WrittenSheet(first);
    SheetBook second;
    const size_t body = once.find('>', once.find("<worksheet")) + 1;
    const size_t end = once.rfind("</worksheet>");
    second.read(once.substr(body, end - body));
    EXPECT_EQ(once, WrittenSheet(second));
}


// What one read of a worksheet gives: the failure code and line (none: 0
// and 0), the notes and progress, every cell with its value bits, format
// and formula text, and the part written back from the sheet.
std::string ReadOutcome(const std::string& body, bool direct)
{
    SetDirectSheetDataReading(direct);
    struct Restore
    {
        ~Restore() { SetDirectSheetDataReading(true); }
    } restore;
    SheetBook b;
    b.strings_("<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>a</t></si>"
               "<si><t>b</t></si></sst>");
    b.text = kHead + body + kTail;
    int code = 0;
    int32_t line = 0;
    {
        FileFormulaSyntax syntax;
        std::unique_ptr<XlsX::SML::worksheet_State> state(new XlsX::SML::worksheet_State(nullptr, nullptr));
        state->SetBuilder(NewWorksheetRootBuilder(b.sheet(), *b.workbook, b.indices, *b.record, b.notes,
                                                  [&b](double f) { b.progress.push_back(f); }));
        ORX::OfficeOpenXML::XmlBaseParser parser(state.release());
        parser.openSource(new ORX::OfficeOpenXML::XmlMemorySource(b.text.data(), b.text.size()));
        try
        {
            parser.Parse();
        }
        catch (const CsException& e)
        {
            code = e.m_code ? e.m_code : -1;
            line = parser.ErrorLine();
        }
    }
    std::string out = "code " + std::to_string(code) + " line " + std::to_string(line) + "\nnotes " +
                      std::to_string(b.notes.cellsBeyond) + " " + std::to_string(b.notes.formulasKept) + " " +
                      std::to_string(b.notes.badReferences) + " " + std::to_string(b.notes.badStyles) + " " +
                      std::to_string(b.notes.badStrings) + "\nprogress";
    for (double f : b.progress)
        out += " " + std::to_string(f);
    out += "\n";
    if (code != 0)
        return out;
    for (const auto& entry : b.sheet())
    {
        const TCell& c = entry.second;
        const std::string ref = ORX::ToUtf8(CellRefToString(c.Ref()));
        out += ref + " type " + std::to_string(static_cast<int>(c.value.type)) + " bits " +
               std::to_string(c.value.Bits()) + " format " + std::to_string(static_cast<int>(c.formatIndex)) + " " +
               b.formula(ref.c_str()) + "\n";
    }
    return out + WrittenSheet(b);
}

// The direct reading of rows, cells and values gives what the generated
// states give for every shape of sheetData: the usual cells, kept
// attributes and children, unknown ones, inline strings, formulas of every
// kind, rows and cells past the grid, bad values and broken markup (the same
// failure at the same line).
TEST(XlsxWorksheetRead, DirectRoadAsGeneratedStates)
{
    const std::string x = " xmlns:x=\"urn:zelvane:test\"";
    const std::vector<std::string> bodies = {
        // The usual cells, without "r" too, text around them.
        "<dimension ref=\"A1:F4\"/><sheetData>\n<row r=\"1\" spans=\"1:6\">\n  <c r=\"A1\" t=\"n\"><v>5978</v></c>"
        "<c r=\"B1\" s=\"1\"><v>-0.25</v></c><c r=\"C1\" t=\"s\"><v>1</v></c><c r=\"D1\" t=\"b\"><v>1</v></c>"
        "<c r=\"E1\" t=\"e\"><v>#DIV/0!</v></c><c r=\"F1\" t=\"str\"><v>text</v></c>\n</row>"
        "<row><c><v>1</v></c><c t=\"s\"><v>0</v></c><c/><c s=\"0\"/></row><row r=\"4\"><c r=\"C4\" t=\"n\"/></row>"
        "</sheetData>",
        // Kept attributes of rows and cells, other attributes, prefixed
        // ones and names given twice under two prefixes.
        "<sheetData" + x + "><row r=\"1\" customFormat=\"1\" s=\"1\" ht=\"20.25\" customHeight=\"1\" hidden=\"1\" "
        "outlineLevel=\"2\" collapsed=\"0\" thickTop=\"1\" thickBot=\"0\" ph=\"1\" x:other=\"1\">"
        "<c r=\"A1\" cm=\"1\" vm=\"2\" ph=\"1\"><v>1</v></c><c r=\"B1\" x:r=\"D1\"><v>2</v></c>"
        "<c x:s=\"1\" r=\"C1\" s=\"0\"><v>3</v></c><c r=\"E1\" other=\"1\"><v>4</v></c></row>"
        "<row x:r=\"5\" r=\"3\"><c r=\"A3\" t=\"n\" x:t=\"s\"><v>5</v></c></row></sheetData>",
        // Unknown children, an element inside a value, values and cells in
        // another namespace, extension lists, a compatibility block.
        "<sheetData" + x + " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
        "<row r=\"1\"><c r=\"A1\"><v>1<x:b>9</x:b>2</v><x:note a=\"1\">t</x:note></c>"
        "<x:c r=\"B1\"><x:v>7</x:v></x:c><c r=\"C1\"><extLst><ext uri=\"u\"><x:y/></ext></extLst><v>3</v></c>"
        "<x:other/></row><row r=\"2\"><extLst><ext uri=\"u\"/></extLst><c r=\"A2\"><v>8</v><v>9</v></c></row>"
        "<mc:AlternateContent><mc:Choice Requires=\"x\"><row r=\"3\"><c r=\"A3\"><v>1</v></c></row></mc:Choice>"
        "</mc:AlternateContent><x:row r=\"4\"><c r=\"A4\"><v>4</v></c></x:row></sheetData>",
        // Inline strings: plain, rich, beside a value.
        "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>plain</t></is></c>"
        "<c r=\"B1\" t=\"inlineStr\"><is><r><rPr><b/></rPr><t>bold</t></r><r><t> run</t></r></is></c>"
        "<c r=\"C1\" t=\"inlineStr\"><v>ignored</v><is><t>after</t></is></c></row></sheetData>",
        // Formulas: plain, shared master and followers, array, data table,
        // kept as text (and a follower of it), a follower without master,
        // attributes of the formula, a formula after its value, an element
        // inside a formula, two formulas in a cell.
        "<sheetData><row r=\"1\"><c r=\"A1\"><f t=\"shared\" ref=\"A1:A3\" si=\"0\">B1*2</f><v>2</v></c>"
        "<c r=\"C1\"><f t=\"array\" ref=\"C1:C2\" aca=\"1\">B1:B2</f><v>1</v></c>"
        "<c r=\"D1\"><f t=\"dataTable\" ref=\"D1:D2\" dt2D=\"0\" dtr=\"1\" r1=\"A1\" del1=\"0\"/><v>4</v></c>"
        "<c r=\"E1\"><f t=\"shared\" ref=\"E1:E2\" si=\"1\">NOSUCH(</f><v>1</v></c>"
        "<c r=\"F1\" t=\"str\"><f ca=\"1\">\"a\"&amp;B1</f><v>a</v></c></row>"
        "<row r=\"2\"><c r=\"A2\"><f t=\"shared\" si=\"0\"/><v>4</v></c><c r=\"E2\"><f t=\"shared\" si=\"1\"/></c>"
        "<c r=\"G2\"><f t=\"shared\" si=\"7\"/><v>9</v></c><c r=\"H2\"><v>3</v><f>1+2</f></c></row>"
        "<row r=\"3\"><c r=\"A3\"><f t=\"shared\" si=\"0\"></f><v>6</v></c><c r=\"B3\"><f t=\"array\" ref=\"B3\">1+<x:y" + x +
            " a=\"1\">z<x:w/></x:y>2</f><v>7</v></c><c r=\"D3\"><f>3+4</f><f>5</f></c><c r=\"C3\"><f t=\"array\" ref=\"C3\"/></c></row>"
        "</sheetData>",
        // Past the grid, bad references, bad indices.
        "<sheetData><row r=\"0\"><c r=\"$A$1\"><v>1</v></c><c r=\"IW1\" s=\"1\" t=\"s\" cm=\"3\"><v>0</v></c></row>"
        "<row r=\"70000\" ht=\"30\" customFormat=\"1\"><c r=\"A70000\" t=\"str\"><f>1&amp;2</f><v>12</v></c>"
        "<c><v>2</v></c></row><row r=\"70001\"/><row r=\"9\"><c r=\"A9\" s=\"99\" t=\"s\"><v>7</v></c>"
        "<c r=\"B9\" t=\"e\"><v>#NOPE</v></c><c r=\"C9\"><v>1e5x</v></c></row></sheetData>",
        // Values that do not convert and broken markup, each at a known line.
        "<sheetData>\n<row r=\"1\">\n<c r=\"A1\" s=\"x\"><v>1</v></c></row></sheetData>",
        "<sheetData>\n<row r=\"1\">\n<c r=\"A1\"><v>1</v></c>\n<c r=\"B1\" t=\"q\"><v>1</v></c></row></sheetData>",
        "<sheetData>\n<row r=\"1\" ht=\"tall\">\n<c r=\"A1\"><v>1</v></c></row></sheetData>",
        "<sheetData>\n<row r=\"-1\">\n<c r=\"A1\"><v>1</v></c></row></sheetData>",
        "<sheetData>\n<row r=\"1\">\n<c r=\"A1\" ph=\"maybe\"><v>1</v></c></row></sheetData>",
        "<dimension ref=\"A1:A3\"/><sheetData>\n<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>\n<row r=\"2\">"
        "<c r=\"A2\"><v>2</v></row>\n</sheetData>",
        "<dimension ref=\"A1:A3\"/><sheetData>\n<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>\n<row r=\"2\">"
        "<c r=\"A2\"><f t=\"shared\" si=\"x\">1</f></c></row></sheetData>",
    };
    for (const std::string& body : bodies)
    {
        const std::string generated = ReadOutcome(body, false);
        EXPECT_EQ(generated, ReadOutcome(body, true)) << body;
    }
    // The cases read what they are meant to read.
    EXPECT_NE(std::string::npos, ReadOutcome(bodies[0], true).find("code 0 line 0")) << ReadOutcome(bodies[0], true);
    EXPECT_NE(std::string::npos, ReadOutcome(bodies[2], true).find("A1 type 1 bits ")) << ReadOutcome(bodies[2], true);
    EXPECT_NE(std::string::npos, ReadOutcome(bodies[7], true).find("code 1 line 4")) << ReadOutcome(bodies[7], true);
    EXPECT_NE(std::string::npos, ReadOutcome(bodies[4], true).find("<x:w")) << ReadOutcome(bodies[4], true);
}

} // namespace xlsx_worksheet_test

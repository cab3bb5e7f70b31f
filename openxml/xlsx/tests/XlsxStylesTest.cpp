// The styles part read into the engine: the value mappings both ways, the
// colour conversions, and a styles part holding the reader's cases.
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TCellFormat.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/LibreOfficeBatch.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/Utf8.h"
#include "foundation/package/MsXmlArchive.h"
#include "foundation/zip/ZipReader.h"
#include "foundation/xml/EchoSource.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlPartReader.h"
#include "openxml/drawingml/DmlStates.h"
#include "openxml/spreadsheetml/SmlStates.h"
#include "openxml/spreadsheetml/SmlTypes.h"
#include "openxml/spreadsheetml/SmlWriters.h"
#include "openxml/xlsx/TblXFilter.h"
#include "openxml/xlsx/XlsxRecords.h"
#include "openxml/xlsx/XlsxStyles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace xlsx_styles_test {

using namespace ORX::TB_Engine;
using namespace ORX::XlsXFilter;
using ORX::zvstring;

// Most mappings are pinned at single values, while border styles are run through both directions.
// Codes that have no counterpart in the file format must throw CsException and not fall back
// quietly; the writer has its own fallback for those, which NewWorkbookAndEdgeCases covers.
TEST(XlsxStyleMappings, BothWaysAndMisses)
{
    using XlsX::SML::ST_BorderStyle;
    using XlsX::SML::ST_HorizontalAlignment;
    using XlsX::SML::ST_UnderlineValues;
    using XlsX::SML::ST_VerticalAlignment;
    EXPECT_EQ(TCellFormat::EHorJustify, HorizontalCode(ST_HorizontalAlignment::justify));
    EXPECT_EQ(TCellFormat::EHorFill, HorizontalCode(ST_HorizontalAlignment::fill));
    EXPECT_EQ(static_cast<uint32_t>(ST_HorizontalAlignment::fill), HorizontalValue(TCellFormat::EHorFill));
    EXPECT_EQ(TCellFormat::EVerTop, VerticalCode(ST_VerticalAlignment::top));
    EXPECT_EQ(static_cast<uint32_t>(ST_VerticalAlignment::bottom), VerticalValue(TCellFormat::EVerBottom));
    // Every schema value from 0 up to slantDashDot must survive the trip to the engine code and
    // back, so no two file styles may share an engine code.
    for (uint32_t v = 0; v <= ST_BorderStyle::slantDashDot; ++v)
        EXPECT_EQ(v, BorderStyleValue(BorderStyleCode(v)));
    // The loop above would also pass if both tables shuffled the codes in the same way, so one
    // engine code is fixed here by its number.
    EXPECT_EQ(11, BorderStyleCode(ST_BorderStyle::dashDotDot));
    EXPECT_THROW(BorderStyleValue(14), CsException);
    EXPECT_EQ(6u, UnderlineCode(ST_UnderlineValues::doubleAccounting));
    EXPECT_EQ(0u, UnderlineCode(ST_UnderlineValues::none));
    // Underline codes are not contiguous: 0 and 6 are valid above, while 3, 4 and 7 have no file
    // value. The write test uses 3 for its unwritable underline.
    for (uint32_t bad : {3u, 4u, 7u})
        EXPECT_THROW(UnderlineValue(bad), CsException);

    struct Error
    {
        const wchar_t* text;
        int code; // -1: no value
    };
    // The match is exact: lower case "#n/a", "#DIV/0" without its exclamation mark and the empty
    // text all give no value. "#ERR" has the code 0, so 0 is a real result and cannot serve as the
    // mark for a miss.
    const Error errors[] = {{L"#DIV/0!", 1}, {L"#ERR", 0},     {L"#N/A", 6},   {L"#NAME?", 4}, {L"#NULL!", 7},
                            {L"#NUM!", 2},   {L"#REF!", 5},    {L"#VALUE!", 3}, {L"#n/a", -1}, {L"#GETTING_DATA", -1},
                            {L"", -1},       {L"#DIV/0", -1}, {L"~", -1}};
    for (const Error& e : errors)
    {
        const zvstring text(e.text);
        // 99 is no code of the table, so a call that reports success without storing a code fails
        // the comparison below.
        uint32_t code = 99;
        // The expected result comes from the sign of the code, with 0 counted as found. The text
        // goes in as pointer and length, and is turned into UTF-8 only for the failure message.
        EXPECT_EQ(e.code >= 0, ErrorCode(text.data(), text.size(), code)) << ORX::ToUtf8(text.data(), text.size());
        if (e.code >= 0)
        {
            EXPECT_EQ(static_cast<uint32_t>(e.code), code);
        }
    }
}

TEST(XlsxStyleMappings, Colours)
{
    EXPECT_EQ(0x0000FFu, RgbFromFile(0xFFFF0000u)); // opaque red: red in the low byte
    EXPECT_EQ(0xFF0000u, RgbFromFile(0x800000FFu)); // alpha dropped
    // The engine value for red, 0x0000FF, becomes 0xFF0000 in file order. The result carries no
    // alpha byte, so a caller that needs one has to add it: fonts are written with FF in front and
    // palette entries with 00.
    EXPECT_EQ(0xFF0000u, RgbToFile(0x0000FFu));
    // Both directions swap the outer two bytes, so 0x123456 goes to 0x563412 and back.
    EXPECT_EQ(0x123456u, RgbToFile(RgbFromFile(0x00123456u)));
    // A tint of 0 leaves the colour alone, a positive one moves it towards white and a negative
    // one towards black, with 1.0 and -1.0 reaching the ends.
    EXPECT_EQ(0x808080u, TintedRgb(0x808080u, 0));
    EXPECT_EQ(0xFFFFFFu, TintedRgb(0x000000u, 1.0));
    EXPECT_EQ(0x000000u, TintedRgb(0xFFFFFFu, -1.0));
    // Half way from 0 to 255 is 127.5, and the expected 0x7F is 127: the fraction is cut off, not
    // rounded up to 0x80.
    EXPECT_EQ(0x7F7F7Fu, TintedRgb(0x000000u, 0.5));
}

// The member order matters. The constructor passes strings and functions to CreateL, and members
// are built in the order of declaration, so both must stand before workbook. They are destroyed in
// reverse, so the workbook goes while the two are still alive.
struct StyledBook
{
    StyledBook() : workbook(WorkbookFactory::CreateL(strings, functions)) {}
    DefaultWorkbookStrings strings;
    FunctionRegistry functions;
    std::unique_ptr<CWorkbook> workbook;
};

// Keeps the warnings of a load or save in the order they arrive, as UTF-8, so that a test can
// compare the whole list; progress updates are dropped.
class StyleWarnings : public iTblFilter::iTblFilterProgress
{
public:
    void Update(unsigned int) override {}
    void Warn(const zvstring& message) override { warnings.push_back(ORX::ToUtf8(message.data(), message.size())); }
    std::vector<std::string> warnings;
};

// Takes an index into the engine's format table, not a number format id. A code string without a
// buffer gives an empty result, so ToUtf8 is not handed a null pointer.
std::string FormatCode(const CWorkbook& workbook, int index)
{
    const CsString& code = workbook.FormatTable().GetL(index)->GetOriginalFormatCode();
    return code.m_pBuffer ? ORX::ToUtf8(code.m_pBuffer, code.m_ulCount) : std::string();
}

// Loads the fixture through the whole filter and then looks the results up in the engine's tables.
// Rows are found by their content, since the file's own indices do not hold in the engine.
TEST(XlsxStylesRead, TablesOfTheEngine)
{
    StyledBook book;
    CWorkbook& wb = *book.workbook;
    // A new workbook already has fonts of its own, so the check further down is on the growth of
    // the table and not on its total.
    const int fontsBefore = wb.FontTable().Count();
    FILE* f = std::fopen(ZV_SOURCE_DIR "/openxml/xlsx/tests/data/styles.xlsx", "rb");
    ASSERT_NE(nullptr, f);
    StyleWarnings progress;
    TblXFilter filter(false);
    ASSERT_NO_THROW(filter.LoadFile(f, wb, progress));
    std::fclose(f);
    // The whole list is compared, so any further warning fails the test as well. The number of bad
    // references is part of the single message.
    EXPECT_EQ((std::vector<std::string>{"1 style references out of range"}), progress.warnings);

    // Number formats: 164 added, 14 keeps the workbook's own code.
    int f164 = -1, f14 = -1;
    // Turns the ids 164 and 14 into table indices, because cell formats refer to number formats by
    // index. For 14 the first match counts, for 164 the last.
    for (int i = 0; i < wb.FormatTable().Count(); ++i)
    {
        if (wb.FormatTable().GetL(i)->GetId() == 164)
            f164 = i;
        if (wb.FormatTable().GetL(i)->GetId() == 14 && f14 < 0)
            f14 = i;
    }
    // These are assertions and not expectations because -1 would go on as an index into the format
    // table.
    ASSERT_GE(f164, 0);
    ASSERT_GE(f14, 0);
    EXPECT_EQ("0.000%", FormatCode(wb, f164));
    EXPECT_NE("yyyy", FormatCode(wb, f14));

    // The file's cell formats, each found in the engine's table by what
    // only it has.
    std::vector<TCellFormat> xf;
    const TCellFormat* percent = nullptr;
    const TCellFormat* styled = nullptr;
    const TCellFormat* gray = nullptr;
    for (int i = 0; i < wb.CellFormatTable().Count(); ++i)
    {
        // An empty format is appended first and then filled in place by GetL.
        xf.push_back(TCellFormat());
        wb.CellFormatTable().GetL(i, xf.back());
    }
    // The pointers are taken in a second loop, once xf has stopped growing. A push_back may move
    // the elements and would leave pointers taken earlier dangling.
    for (const TCellFormat& x : xf)
    {
        // f164 is the position in the engine's table, so this compares an index with an index; the
        // id 164 itself would not match.
        if (x.contentFormatIndex == f164)
            percent = &x;
        if (x.fillPattern == 1 && x.diagonalKind == 3)
            styled = &x;
        if (x.fillPattern == 17)
            gray = &x;
    }
    ASSERT_NE(nullptr, percent);
    ASSERT_NE(nullptr, styled);
    ASSERT_NE(nullptr, gray);

    // Five fonts, two of them equal: four engine fonts added.
    EXPECT_EQ(fontsBefore + 4, wb.FontTable().Count());
    TCellFont font;
    wb.FontTable().GetL(styled->fontIndex, font);
    // Heights are in twentieths of a point: 210 is 10.5 points, just as 220 is 11.
    EXPECT_EQ(210, font.height);
    EXPECT_EQ(400, font.weight);
    EXPECT_EQ(TB_Color::Rgb(0x0000FF), font.color);
    wb.FontTable().GetL(gray->fontIndex, font);
    EXPECT_EQ(221, font.height);
    EXPECT_EQ(700, font.weight);
    // The flags are compared as one whole mask, so a flag too many fails just as a missing one
    // does.
    EXPECT_EQ(2u | 8u | 16u | 64u | 128u | 256u, font.styleFlags);
    EXPECT_EQ(TB_Color(), font.color); // auto: the automatic colour
    EXPECT_EQ(161, font.charset);

    // A theme colour stays a slot with its tint and is not worked out to RGB on loading, which
    // lets it be written back as theme and tint.
    EXPECT_EQ(TB_Color::Themed(4, -0.25), styled->patternColor);
    EXPECT_EQ(TB_Color::Indexed(64), styled->patternBackColor);
    EXPECT_EQ(1, styled->leftBorderStyle);
    EXPECT_EQ(TB_Color::Rgb(0x00FF00), styled->leftBorderColor);
    EXPECT_EQ(12, styled->rightBorderStyle);
    EXPECT_EQ(6, styled->topBorderStyle);
    EXPECT_EQ(TB_Color::Themed(0, 0.5), styled->topBorderColor);
    EXPECT_EQ(7, styled->bottomBorderStyle);
    // Themed takes a tint beside the slot, while Indexed is built from an index alone. A palette
    // colour with a tint therefore becomes a plain RGB value, and only its kind is checked here.
    EXPECT_EQ(TB_Color::kRgb, styled->bottomBorderColor.kind); // a tinted palette colour
    EXPECT_EQ(13, styled->diagonalBorderStyle);
    EXPECT_EQ(TCellFormat::EHorJustify, styled->horAlign);
    EXPECT_EQ(TCellFormat::EVerTop, styled->verAlign);
    EXPECT_TRUE(styled->wrapText);
    EXPECT_EQ(2, styled->indent);
    EXPECT_EQ(90, styled->rotation);
    EXPECT_FALSE(styled->locked);
    EXPECT_TRUE(styled->formulaHidden);
    EXPECT_TRUE(styled->hasExtraSettings);
    // The style refers to built-in id 14 through the index found above, the same entry whose code
    // the file did not replace.
    EXPECT_EQ(f14, styled->contentFormatIndex);
    EXPECT_EQ(TCellFormat::EHorFill, gray->horAlign);
    EXPECT_EQ(TCellFormat::EVerBottom, gray->verAlign);
    // The counterpart to the styled format above: a format can come out of the load without extra
    // settings, so the flag is not simply set for every one.
    EXPECT_FALSE(percent->hasExtraSettings);

    // The palette's first two entries, and the kept dxfs.
    unsigned int rgb = 0;
    // The file's entry has the bytes 01 02 03, and the engine keeps red in the low byte, which
    // gives 0x030201.
    wb.ColorTable().GetL(0, rgb);
    EXPECT_EQ(0x030201u, rgb);
    wb.ColorTable().GetL(1, rgb);
    EXPECT_EQ(0x060504u, rgb);
    // Slot 0 holds the record in which the load keeps what the engine's tables do not. The filter
    // puts it there itself, whereas tests that call ReadStyles directly have to set it first. The
    // cast gives null if the slot holds another type, hence the assertion before it is used.
    const auto* record = dynamic_cast<const BookOpaqueFilterData*>(wb.GetOpaqueFilterData(0));
    ASSERT_NE(nullptr, record);
    ASSERT_TRUE(record->dxfs);
    EXPECT_EQ(1u, record->dxfs->Children().size());
}

} // namespace xlsx_styles_test

namespace xlsx_styles_write_test {

using namespace ORX::TB_Engine;
using namespace ORX::XlsXFilter;
using ORX::zvstring;

// As in StyledBook, workbook has to stay the last member, because its creation uses the two before
// it.
struct Book
{
    Book() : workbook(WorkbookFactory::CreateL(strings, functions)) {}
    DefaultWorkbookStrings strings;
    FunctionRegistry functions;
    std::unique_ptr<CWorkbook> workbook;
};

// kMaxReserveIndex is the highest index that can be used, so the number of entries is one more.
int ColorTableLimit()
{
    return TColorTable::kMaxReserveIndex + 1;
}

// Writes the styles part alone, without a package around it, and returns its XML text. Values the
// file cannot hold do not stop the writing but are counted in report.
std::string WriteStyles(const CWorkbook& workbook, StylesWriteReport& report)
{
    XlsX::SML::styleSheet_Writer writer(NewStylesRootGenerator(workbook, report));
    return ORX::OfficeOpenXML::WriteEchoDocument(writer);
}

// Reads a styles part from memory without the filter, so nothing here sets up the workbook's
// opaque record. The builder must be attached before parsing starts. The state and the source are
// handed over to ReadXmlPart and not deleted here, and the source gets a pointer into xml, which
// stays alive for the call. A parse error leaves as an exception. On return, indices maps the
// positions in the file to engine indices.
void ReadStyles(const std::string& xml, CWorkbook& workbook, FileIndices& indices)
{
    XlsX::SML::styleSheet_State* state = new XlsX::SML::styleSheet_State(nullptr, nullptr);
    state->SetBuilder(NewStylesRootBuilder(workbook, indices));
    ORX::OfficeOpenXML::ReadXmlPart(new ORX::OfficeOpenXML::XmlMemorySource(xml.data(), xml.size()), state);
}

// Works as ReadStyles does, with the theme's root state and builder. The colours go straight into
// the workbook, so there is no index map to return.
void ReadTheme(const std::string& xml, CWorkbook& workbook)
{
    DML::DrawMain::theme_State* state = new DML::DrawMain::theme_State(nullptr, nullptr);
    state->SetBuilder(NewThemeRootBuilder(workbook));
    ORX::OfficeOpenXML::ReadXmlPart(new ORX::OfficeOpenXML::XmlMemorySource(xml.data(), xml.size()), state);
}

// A plain substring search: the expected texts below depend on the writer's attribute order, line
// breaks and closing tags, and have to change with them.
bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Builds its formats by hand in a new workbook, without a file and without an opaque record, so
// what is written comes from the engine's tables and the writer's defaults alone.
TEST(XlsxStylesWrite, NewWorkbookAndEdgeCases)
{
    Book book;
    CWorkbook& wb = *book.workbook;
    // Fonts: height 0 has no size, 220 is 11 points; weight 600 is not bold,
    // 800 is; an underline code the file cannot hold is written single.
    TCellFont font;
    font.nameIndex = 0;
    font.height = 0;
    font.weight = 600;
    const int noSize = wb.FontTable().AppendL(font);
    // The same object is changed and appended a second time, so the second font keeps the name
    // index of the first.
    font.height = 220;
    font.weight = 800;
    // The low bits hold the underline code and 32 means subscript. Code 3 has no file value, so it
    // ends up as "single" in the output and as one entry in the report.
    font.styleFlags = 3 | 32;
    font.color = TB_Color::Rgb(0x0000FF);
    const int bold = wb.FontTable().AppendL(font);
    // Cell formats: a gray125 fill with automatic colours, a themed solid
    // fill, a border style past the file's table.
    TCellFormat gray;
    gray.fillPattern = 17;
    // Apart from the pattern, everything stays at its default, so this format must share the
    // gray125 fill that is written in any case and get no fill of its own.
    wb.CellFormatTable().AppendL(gray);
    TCellFormat solid;
    solid.fillPattern = 1;
    solid.patternColor = TB_Color::Themed(4, -0.25);
    solid.patternBackColor = TB_Color::Indexed(64);
    // The file's border styles end at 13. Style 20 is written as "thin" and counted once in the
    // report.
    solid.leftBorderStyle = 20;
    solid.diagonalKind = 2;
    solid.fontIndex = bold;
    wb.CellFormatTable().AppendL(solid);

    // Number formats: the built-in ones go by their ids alone, one of the
    // workbook's own and a built-in id given another code by their codes.
    CsString own, changed;
    own.append("0.000");
    changed.append("0.0%");
    wb.FormatTable().AddL(new ORX::TB_Engine::ExcelContentFormat(164, own));
    // Giving id 10 another code takes it out of the group that goes by id alone, so it needs an
    // entry in numFmts. The unchanged built-in formats must not show up there.
    for (int i = 0; i < wb.FormatTable().Count(); ++i)
        if (wb.FormatTable().GetL(i)->GetId() == 10)
            wb.FormatTable().GetL(i)->Init(10, changed);

    StylesWriteReport report;
    const std::string xml = WriteStyles(wb, report);
    // Exactly one of each: the underline code 3 of the bold font and the border style 20 of the
    // solid format.
    EXPECT_EQ(1u, report.underlines);
    EXPECT_EQ(1u, report.borderStyles);
    EXPECT_TRUE(Has(xml, "<numFmts count=\"2\">\n<numFmt numFmtId=\"10\" formatCode=\"0.0%\"></numFmt>\n"
                         "<numFmt numFmtId=\"164\" formatCode=\"0.000\"></numFmt></numFmts>"))
        << xml;
    // Fonts are written one for one with the engine's table, without merging equal ones. That is
    // why a fontId in the file equals the engine's index, and why the check further down can use
    // bold directly.
    EXPECT_TRUE(Has(xml, "<fonts count=\"" + std::to_string(wb.FontTable().Count()) + "\">"));
    EXPECT_TRUE(Has(xml, "<cellXfs count=\"" + std::to_string(wb.CellFormatTable().Count()) + "\">"));
    // none and gray125 first, then the themed fill; the empty border first.
    EXPECT_TRUE(Has(xml, "<fills count=\"3\">\n<fill>\n<patternFill patternType=\"none\"></patternFill></fill>\n"
                         "<fill>\n<patternFill patternType=\"gray125\"></patternFill></fill>\n<fill>\n"
                         "<patternFill patternType=\"solid\">\n<fgColor theme=\"4\" tint=\"-0.250000\"></fgColor>\n"
                         "<bgColor indexed=\"64\"></bgColor></patternFill></fill></fills>"))
        << xml;
    // Style 20 appears as "thin", the colour that was never set as palette entry 0, and
    // diagonalKind 2 as the upward diagonal alone.
    EXPECT_TRUE(Has(xml, "<border diagonalUp=\"1\" diagonalDown=\"0\">\n<left style=\"thin\">\n<color indexed=\"0\"></color></left>"));
    // Only the default font, the shared gray125 fill at position 1 and the empty border at
    // position 0 are used.
    EXPECT_TRUE(Has(xml, "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"1\" borderId=\"0\">"));
    // The themed fill comes after the two fixed ones and so gets 2, and the first real border
    // comes after the empty one and gets 1.
    EXPECT_TRUE(Has(xml, "<xf numFmtId=\"0\" fontId=\"" + std::to_string(bold) + "\" fillId=\"2\" borderId=\"1\">"));
    // Alignment and protection always, with the defaults of a new format.
    EXPECT_TRUE(Has(xml, "<alignment horizontal=\"general\" vertical=\"bottom\" textRotation=\"0\" wrapText=\"0\" "
                         "indent=\"0\" justifyLastLine=\"0\" shrinkToFit=\"0\" readingOrder=\"0\">"
                         "</alignment>\n<protection locked=\"1\" hidden=\"0\"></protection>"))
        << xml;
    // Without any kept cell styles the writer still supplies "Normal", which the file's formats
    // can refer to as xfId 0.
    EXPECT_TRUE(Has(xml, "<cellStyles count=\"1\">\n<cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\">"));
    EXPECT_FALSE(Has(xml, "<colors>")); // the palette every workbook has
    EXPECT_FALSE(Has(xml, "<dxfs"));
    // The two fonts: no size for height 0; bold, 11 points, red, subscript.
    const size_t at = xml.find("<font>", xml.find("<fonts"));
    std::string fonts = xml.substr(at, xml.find("</fonts>") - at);
    size_t k = 0;
    // Steps over the fonts before noSize, one end tag at a time; 7 is the length of "</font>".
    for (int i = 0; i < noSize; ++i)
        k = fonts.find("</font>", k) + 7;
    const std::string first = fonts.substr(k, fonts.find("</font>", k) - k);
    // This part has no end of its own and runs to the end of the slice, so it serves only for
    // checks that something is present. The absence of a size is checked on first, which is closed
    // at its end tag.
    const std::string second = fonts.substr(fonts.find("<font>", k + 1));
    EXPECT_FALSE(Has(first, "<sz")) << first;
    // Weight 600 is below the limit for bold, and the writer says so with an explicit 0 and does
    // not leave the element out.
    EXPECT_TRUE(Has(first, "<b val=\"0\">")) << first;
    EXPECT_TRUE(Has(second, "<b val=\"1\">")) << second;
    // 220 twentieths give 11 points. The expected text stays open after the 11, so decimals may
    // follow.
    EXPECT_TRUE(Has(second, "<color rgb=\"FFFF0000\"></color>\n<sz val=\"11")) << second;
    EXPECT_TRUE(Has(second, "<u val=\"single\"></u>\n<vertAlign val=\"subscript\">")) << second;

    // A custom palette is written as far as a file's 64 entries go (an
    // entry past them, an added colour, goes as its value where used), its
    // entries with the alpha byte 00 that Excel writes there (LibreOffice
    // takes FF for transparent).
    wb.ColorTable().SetL(63, 0x00FF00);
    // Index 70 lies past the file's 64 entries, which end at 63 with the green set above.
    wb.ColorTable().ReserveAndSetL(70, 0x123456);
    const std::string withPalette = WriteStyles(wb, report);
    EXPECT_TRUE(Has(withPalette, "<colors>\n<indexedColors>\n<rgbColor rgb=\"00000000\">")) << withPalette;
    // The green of entry 63 stands directly before the end tag, which proves that the list stops
    // there.
    EXPECT_TRUE(Has(withPalette, "<rgbColor rgb=\"0000FF00\"></rgbColor></indexedColors></colors>"));
    // 0x123456 in file order would read 563412, so this text would appear if entry 70 had been
    // written.
    EXPECT_FALSE(Has(withPalette, "00563412")) << withPalette;

    // An empty cell-format and font table write neither list.
    Book bare;
    bare.workbook->CellFormatTable().Reset();
    bare.workbook->FontTable().Reset();
    const std::string empty = WriteStyles(*bare.workbook, report);
    EXPECT_FALSE(Has(empty, "<cellXfs"));
    EXPECT_FALSE(Has(empty, "<fonts"));
    // The two fixed fills, none and gray125, are written even when no cell format uses them.
    EXPECT_TRUE(Has(empty, "<fills count=\"2\">"));
}

// Relies on cell formats being written in table order: position i in the XML is index i of the
// first workbook, and indices.cellFormats[i] says where the second one put it.
TEST(XlsxStylesWrite, ReadWrittenAndReadAgain)
{
    // The styles fixture through the filter, then written and read into a
    // second workbook: every cell format of the first comes back equal.
    Book first;
    CWorkbook& wb = *first.workbook;
    FILE* f = std::fopen(ZV_SOURCE_DIR "/openxml/xlsx/tests/data/styles.xlsx", "rb");
    ASSERT_NE(nullptr, f);
    xlsx_styles_test::StyleWarnings progress;
    TblXFilter filter(false);
    ASSERT_NO_THROW(filter.LoadFile(f, wb, progress));
    std::fclose(f);
    StylesWriteReport report;
    const std::string xml = WriteStyles(wb, report);

    Book second;
    CWorkbook& again = *second.workbook;
    // ReadStyles bypasses the filter, so the record has to be set before reading. The gradient and
    // the dxfs checked further down are kept in it.
    again.SetOpaqueFilterData(new BookOpaqueFilterData);
    FileIndices indices;
    ASSERT_NO_THROW(ReadStyles(xml, again, indices));
    ASSERT_EQ(static_cast<size_t>(wb.CellFormatTable().Count()), indices.cellFormats.size());
    for (int i = 0; i < wb.CellFormatTable().Count(); ++i)
    {
        TCellFormat a = wb.CellFormatTable().GetLForOutput(i);
        TCellFormat b = again.CellFormatTable().GetLForOutput(static_cast<int>(indices.cellFormats[i]));
        TCellFont fa, fb;
        wb.FontTable().GetL(a.fontIndex, fa);
        again.FontTable().GetL(b.fontIndex, fb);
        EXPECT_EQ(fa.height, fb.height) << i;
        // The file knows only bold or not bold, so the two weights need to fall on the same side
        // of 700 and need not be equal.
        EXPECT_EQ(fa.weight >= 700, fb.weight >= 700) << i;
        EXPECT_EQ(fa.styleFlags, fb.styleFlags) << i;
        EXPECT_EQ(fa.color, fb.color) << i;
        // Compared by id, because the same number format may stand at another index in the second
        // workbook.
        EXPECT_EQ(wb.FormatTable().GetL(a.contentFormatIndex)->GetId(),
                  again.FormatTable().GetL(b.contentFormatIndex)->GetId())
            << i;
        // Alignment and protection are written always, so the read format
        // has its extra settings; fonts and number formats live at other
        // indices.
        // The engine's own fields that no file holds are left out, and so
        // is the colour of an edge without a line.
        a.fontIndex = b.fontIndex;
        a.contentFormatIndex = b.contentFormatIndex;
        a.hasExtraSettings = b.hasExtraSettings;
        a.hasBorders = b.hasBorders;
        a.parentIndex = b.parentIndex;
        a.isStyle = b.isStyle;
        a.applyProtection = b.applyProtection;
        // Keys of kept extras are given afresh by every load.
        EXPECT_EQ(a.keptLook != 0, b.keptLook != 0) << i;
        a.keptLook = b.keptLook;
        for (TCellFormat* format : {&a, &b})
        {
            // This array and styles below must list the edges in the same order, since one index e
            // addresses both. An edge with style 0 has its colour reset in both formats, as the
            // colour of a line that is not drawn is not worth a difference.
            TB_Color* edges[] = {&format->leftBorderColor, &format->rightBorderColor, &format->bottomBorderColor,
                                 &format->topBorderColor, &format->diagonalBorderColor};
            const int32_t styles[] = {format->leftBorderStyle, format->rightBorderStyle, format->bottomBorderStyle,
                                      format->topBorderStyle, format->diagonalBorderStyle};
            for (int e = 0; e < 5; ++e)
                if (styles[e] == 0)
                    *edges[e] = TB_Color();
        }
        // After the fields above are made equal, this comparison covers the rest, so a field newly
        // added to TCellFormat's equality is tested here without further work.
        EXPECT_TRUE(a == b) << i;
        // The engine's built-in formats come back at their own places.
        if (i <= 20)
        {
            // These first 21 formats must not move: the file position and the engine index have to
            // be the same number.
            EXPECT_EQ(static_cast<uint32_t>(i), indices.cellFormats[i]);
        }
    }
    // Kept: the gradient, the dxfs, the font scheme, the xf flags.
    const auto* record = dynamic_cast<const BookOpaqueFilterData*>(again.GetOpaqueFilterData(0));
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(1u, record->gradients.size());
    ASSERT_TRUE(record->dxfs);
    EXPECT_TRUE(Has(xml, "<gradientFill degree=\"90\">")) << xml;
    EXPECT_TRUE(Has(xml, "<scheme val=\"minor\"></scheme>"));
    EXPECT_TRUE(Has(xml, "applyAlignment=\"1\""));
    EXPECT_TRUE(Has(xml, "<colors>\n<indexedColors>\n<rgbColor rgb=\"00010203\">"));
    // Read and written once more: the same part (a saved workbook read back
    // and saved again keeps every cell format at its index).
    const std::string rewritten = WriteStyles(again, report);
    // The whole text is compared, so even a change in the order of fonts, fills or borders between
    // the two writings would show.
    EXPECT_EQ(xml, rewritten);
    // A third workbook starts from the second writing, to show that the result stays stable over
    // further rounds.
    Book once;
    once.workbook->SetOpaqueFilterData(new BookOpaqueFilterData);
    FileIndices more;
    ASSERT_NO_THROW(ReadStyles(rewritten, *once.workbook, more));
    EXPECT_EQ(rewritten, WriteStyles(*once.workbook, report));
}

// The input holds entries that reach the output through the opaque record, such as table styles,
// recent colours, extensions and an unusual font element. Each is looked for in the text written
// from the same workbook.
TEST(XlsxStylesWrite, KeptListsComeBack)
{
    const std::string head = "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/"
                             "spreadsheetml/2006/main\">";
    const std::string xml =
        head +
        "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><condense val=\"0\"/></font></fonts>"
        "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
        "<borders count=\"1\"><border/></borders>"
        "<cellStyleXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
        "<xf numFmtId=\"9\" fontId=\"0\" fillId=\"0\" borderId=\"0\" applyNumberFormat=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
        "<xf numFmtId=\"9\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"1\" quotePrefix=\"1\"/></cellXfs>"
        "<cellStyles count=\"2\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
        "<cellStyle name=\"Mine\" xfId=\"1\"/></cellStyles>"
        "<tableStyles count=\"1\" defaultTableStyle=\"TableStyleMedium2\"><tableStyle name=\"T\" count=\"0\"/>"
        "</tableStyles>"
        "<colors><mruColors><color rgb=\"FF123456\"/></mruColors></colors>"
        "<extLst><ext uri=\"{X}\"/></extLst></styleSheet>";
    Book book;
    CWorkbook& wb = *book.workbook;
    // Has to come before ReadStyles, so that the reader has a place to keep the lists while it
    // parses.
    wb.SetOpaqueFilterData(new BookOpaqueFilterData);
    FileIndices indices;
    ASSERT_NO_THROW(ReadStyles(xml, wb, indices));
    StylesWriteReport report;
    const std::string out = WriteStyles(wb, report);
    EXPECT_TRUE(Has(out, "<cellStyleXfs count=\"2\">")) << out;
    // An explicit 0 must come back as such and must not be dropped as if it were a default.
    EXPECT_TRUE(Has(out, "applyNumberFormat=\"0\""));
    EXPECT_TRUE(Has(out, "<cellStyle name=\"Mine\" xfId=\"1\""));
    EXPECT_TRUE(Has(out, "<tableStyles count=\"1\" defaultTableStyle=\"TableStyleMedium2\">"));
    // Recent colours keep their alpha byte FF as read, unlike the indexed palette, whose entries
    // are written with 00.
    EXPECT_TRUE(Has(out, "<mruColors>\n<color rgb=\"FF123456\""));
    EXPECT_TRUE(Has(out, "<ext uri=\"{X}\""));
    EXPECT_TRUE(Has(out, "<condense val=\"0\">"));
    // The file's second cell format: its engine format writes its named
    // style and flag.
    EXPECT_TRUE(Has(out, "xfId=\"1\" quotePrefix=\"1\"")) << out;
}

// A quote prefix reaches the engine's cell format on reading (the editor
// shows the apostrophe), and one set in the session is written.
TEST(XlsxStylesWrite, QuotePrefixOfTheEngineFormat)
{
    const std::string xml =
        "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
        "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
        "<borders count=\"1\"><border/></borders>"
        "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
        "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" quotePrefix=\"1\"/></cellXfs></styleSheet>";
    Book read;
    read.workbook->SetOpaqueFilterData(new BookOpaqueFilterData);
    FileIndices indices;
    ASSERT_NO_THROW(ReadStyles(xml, *read.workbook, indices));
    ASSERT_EQ(2u, indices.cellFormats.size());
    TCellFormat format;
    // The position in the file is turned into the engine's index first, since a new workbook
    // already has cell formats of its own.
    read.workbook->CellFormatTable().GetL(static_cast<int>(indices.cellFormats[1]), format);
    EXPECT_TRUE(format.quotePrefix);
    // The same variable is filled again, so this also shows that a format without the attribute
    // clears the flag.
    read.workbook->CellFormatTable().GetL(static_cast<int>(indices.cellFormats[0]), format);
    EXPECT_FALSE(format.quotePrefix);

    Book made;
    // Starts from the workbook's first format and changes nothing but the flag. This workbook has
    // no opaque record, so the attribute can come only from the engine format itself.
    made.workbook->CellFormatTable().GetL(0, format);
    format.quotePrefix = true;
    made.workbook->CellFormatTable().AddL(format);
    StylesWriteReport report;
    const std::string out = WriteStyles(*made.workbook, report);
    EXPECT_TRUE(Has(out, "quotePrefix=\"1\"")) << out;
}

TEST(XlsxStylesRead, ManyFormatsFindTheirFirstEqual)
{
    // Thousands of distinct cell formats, then each of them again and a few
    // again with a quote prefix (an extra the engine format keeps apart):
    // a repeat takes the first equal format's index, the prefixed ones get
    // formats of their own.
    const char* const aligns[] = {"left", "right", "center"};
    std::vector<std::string> xfs;
    // Three alignments, 16 indents and 91 rotations (0 to 180 in steps of 2) give 4368 different
    // formats.
    for (int a = 0; a < 3; ++a)
        for (int indent = 0; indent < 16; ++indent)
            for (int rotation = 0; rotation <= 180; rotation += 2)
                xfs.push_back(std::string("<alignment horizontal=\"") + aligns[a] + "\" indent=\"" +
                              std::to_string(indent) + "\" textRotation=\"" + std::to_string(rotation) + "\"/>");
    const size_t n = xfs.size();
    std::string xml = "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/"
                      "spreadsheetml/2006/main\"><fonts count=\"1\"><font><sz val=\"11\"/></font></fonts>"
                      "<cellXfs>";
    // The second round repeats the first in the same order, so the format at position i has its
    // twin at n + i.
    for (int round = 0; round < 2; ++round)
        for (const std::string& x : xfs)
            xml += "<xf numFmtId=\"0\" fontId=\"0\" applyAlignment=\"1\">" + x + "</xf>";
    // Takes positions 0, 500 and so on up to 4000, which adds nine prefixed formats after the two
    // rounds.
    for (size_t i = 0; i < n; i += 500)
        xml += "<xf numFmtId=\"0\" fontId=\"0\" applyAlignment=\"1\" quotePrefix=\"1\">" + xfs[i] + "</xf>";
    xml += "</cellXfs></styleSheet>";
    Book book;
    CWorkbook& wb = *book.workbook;
    wb.SetOpaqueFilterData(new BookOpaqueFilterData);
    FileIndices indices;
    ASSERT_NO_THROW(ReadStyles(xml, wb, indices));
    // (n + 499) / 500 rounds up and counts the steps of the loop above: 4867 / 500 is 9, so 8745
    // entries are expected.
    ASSERT_EQ(2 * n + (n + 499) / 500, indices.cellFormats.size());
    std::set<uint32_t> distinct(indices.cellFormats.begin(), indices.cellFormats.begin() + static_cast<long>(n));
    // The set is as large as the first round only if no two different formats were merged into
    // one.
    EXPECT_EQ(n, distinct.size());
    // An assertion stops at the first mismatch and does not report thousands of them.
    for (size_t i = 0; i < n; ++i)
        ASSERT_EQ(indices.cellFormats[i], indices.cellFormats[n + i]) << i;
    // k runs over the prefixed formats, which start at 2 * n, while i names the plain format each
    // was made from.
    for (size_t i = 0, k = 2 * n; i < n; i += 500, ++k)
    {
        EXPECT_NE(indices.cellFormats[i], indices.cellFormats[k]) << i;
        // The prefixed format must differ from every format of the first round and not just from
        // its own twin.
        EXPECT_EQ(0u, distinct.count(indices.cellFormats[k])) << i;
    }
}

// Gives each slot another way of writing a colour. A system colour uses its lastClr if there is
// one, and window and windowText without it give white and black.
TEST(XlsxTheme, SchemeColours)
{
    const std::string theme =
        "<?xml version=\"1.0\"?><a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "name=\"T\"><a:themeElements><a:clrScheme name=\"S\">"
        "<a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>"
        "<a:lt1><a:sysClr val=\"window\"/></a:lt1>"
        "<a:dk2><a:sysClr val=\"windowText\"/></a:dk2>"
        "<a:lt2><a:srgbClr val=\"EEECE1\"><a:lumMod val=\"50000\"/></a:srgbClr></a:lt2>"
        "<a:accent1><a:scrgbClr r=\"100000\" g=\"50000\" b=\"0\"/></a:accent1>"
        "<a:accent2><a:hslClr hue=\"0\" sat=\"100000\" lum=\"50000\"/></a:accent2>"
        "<a:accent3><a:schemeClr val=\"accent1\"/></a:accent3>"
        "<a:accent4><a:prstClr val=\"red\"/></a:accent4>"
        "<a:accent5><a:sysClr val=\"btnFace\"/></a:accent5>"
        "<a:accent6><a:scrgbClr/></a:accent6>"
        "<a:hlink><a:srgbClr val=\"0000FF\"/></a:hlink>"
        "<a:folHlink><a:srgbClr val=\"800080\"/></a:folHlink>"
        "</a:clrScheme><a:fontScheme name=\"F\"/></a:themeElements></a:theme>";
    Book book;
    CWorkbook& wb = *book.workbook;
    ASSERT_NO_THROW(ReadTheme(theme, wb));
    // The slots hold each light colour before its dark one, although the XML has dk1 before lt1.
    // Values have red in the low byte: lt2 EEECE1 reads as 0xE1ECEE, with its lumMod not applied.
    // For accent1, 100 and 50 percent give FF and 7F, hence 0x007FFF. The scheme, preset, btnFace
    // and empty colours of accent3 to accent6 all come out white.
    const unsigned expected[12] = {0xFFFFFF, 0x000000, 0xE1ECEE, 0x000000, 0x007FFF, 0x0000FF,
                                   0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFF0000, 0x800080};
    ASSERT_GE(wb.Theme().Count(), 12);
    for (int i = 0; i < 12; ++i)
    {
        // 1 is none of the expected colours, so a slot that GetL did not fill would be noticed.
        unsigned rgb = 1;
        wb.Theme().GetL(i, rgb);
        EXPECT_EQ(expected[i], rgb) << "slot " << i;
    }
    // The hue is in 60000ths of a degree, the other two in thousandths of a percent: 120 degrees,
    // full saturation and half luminance give pure green.
    EXPECT_EQ(0x00FF00u, HslToRgb(120 * 60000, 100000, 50000));
    // Without saturation the result is a gray: 0.50196 * 255 is 127.9998, which must come out as
    // 128 (0x80) and not as 127.
    EXPECT_EQ(0x808080u, HslToRgb(0, 0, 50196));
}

// Each case has a workbook of its own, so nothing read by one can affect the next. Broken markup
// ends the reading, while numbers out of range are read through and counted.
TEST(XlsxStylesRead, MalformedInput)
{
    const std::string head = "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/"
                             "spreadsheetml/2006/main\">";
    {
        // A pattern the schema does not have ends the part with error 1.
        Book book;
        FileIndices indices;
        try
        {
            ReadStyles(head + "<fills count=\"1\"><fill><patternFill patternType=\"zigzag\"/></fill></fills>"
                              "</styleSheet>",
                       *book.workbook, indices);
            // Reached only if the reading did not throw; without it a reader that accepted the
            // pattern would pass.
            ADD_FAILURE() << "no error";
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(1, e.m_code);
        }
    }
    {
        // A theme slot far past the twelve is kept as read and written back;
        // a fontId past the fonts reads as the first font and is counted.
        Book book;
        book.workbook->SetOpaqueFilterData(new BookOpaqueFilterData);
        FileIndices indices;
        ASSERT_NO_THROW(ReadStyles(head + "<fonts count=\"1\"><font><sz val=\"9\"/><color theme=\"4294967295\"/>"
                                          "</font></fonts><cellXfs count=\"2\"><xf fontId=\"0\"/>"
                                          "<xf fontId=\"4000000000\"/></cellXfs></styleSheet>",
                                   *book.workbook, indices));
        // There is one font, so only 4000000000 is out of range; fontId 0 of the other format is
        // not counted.
        EXPECT_EQ(1u, indices.badReferences);
        TCellFont font;
        book.workbook->FontTable().GetL(static_cast<int>(indices.fonts[0]), font);
        // 4294967295 is the largest unsigned 32-bit value and becomes -1 in the signed slot.
        // Writing it as unsigned gives the same number again, which the next check relies on.
        EXPECT_EQ(TB_Color::Themed(-1, 0), font.color);
        StylesWriteReport report;
        EXPECT_TRUE(Has(WriteStyles(*book.workbook, report), "<color theme=\"4294967295\" tint=\"0.000000\">"));
    }
    {
        // A palette of 100,000 entries: those past what the engine holds are
        // counted, not stored.
        std::string xml = head + "<colors><indexedColors>";
        for (int i = 0; i < 100000; ++i)
            xml += "<rgbColor rgb=\"FF102030\"/>";
        xml += "</indexedColors></colors></styleSheet>";
        Book book;
        FileIndices indices;
        ASSERT_NO_THROW(ReadStyles(xml, *book.workbook, indices));
        // Entries are counted by position and not by colour: all of them are equal here, and still
        // each one past the limit counts as dropped.
        EXPECT_EQ(static_cast<uint32_t>(100000 - ColorTableLimit()), indices.droppedPalette);
        EXPECT_EQ(ColorTableLimit(), book.workbook->ColorTable().Count());
    }
}

// Fonts as openpyxl writes them for Font(bold=True) and the like: only the
// leaves a font changes. The missing name and size are those of the file's
// first font; a first font without them has the engine's default's (a size
// of 0 drew no text at all).
TEST(XlsxStylesRead, FontsWithoutNameOrSize)
{
    const std::string head = "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/"
                             "spreadsheetml/2006/main\">";
    // Describes one font list, the position in it to look at and what is expected there. A null
    // name or a height of 0 stands for the value of the engine's default font.
    struct Case
    {
        const char* fonts;
        int font;
        const char* name;
        int height;
        int weight;
    };
    // Sizes are given in points and expected in twentieths, so 11 becomes 220 and 20 becomes 400.
    // The weight is not inherited from the first font: without a bold element it is 400.
    const Case cases[] = {
        {"<font><name val=\"Calibri\"/><sz val=\"11\"/></font><font><b val=\"1\"/><color rgb=\"00FF0000\"/></font>",
         1, "Calibri", 220, 700},
        {"<font><name val=\"Calibri\"/><sz val=\"11\"/></font><font><i val=\"1\"/><u val=\"single\"/></font>", 1,
         "Calibri", 220, 400},
        {"<font><name val=\"Calibri\"/><sz val=\"11\"/></font><font><sz val=\"20\"/></font>", 1, "Calibri", 400, 400},
        {"<font><name val=\"Calibri\"/><sz val=\"11\"/></font><font><name val=\"Cambria\"/></font>", 1, "Cambria",
         220, 400},
        {"<font><name val=\"Calibri\"/><sz val=\"11\"/></font>", 0, "Calibri", 220, 400},
        {"<font><b val=\"1\"/></font>", 0, nullptr, 0, 700},
    };
    for (const Case& c : cases)
    {
        Book book;
        TCellFont engineDefault;
        // Copied before the reading, while the table still holds just what a new workbook has.
        book.workbook->FontTable().GetL(0, engineDefault);
        FileIndices indices;
        ASSERT_NO_THROW(ReadStyles(head + "<fonts>" + c.fonts + "</fonts></styleSheet>", *book.workbook, indices))
            << c.fonts;
        ASSERT_LT(static_cast<size_t>(c.font), indices.fonts.size()) << c.fonts;
        TCellFont font;
        book.workbook->FontTable().GetL(static_cast<int>(indices.fonts[static_cast<size_t>(c.font)]), font);
        // A font holds only an index into the table of names, so the name needs this second
        // lookup.
        const CsString* name = book.workbook->FontNameTable().GetL(font.nameIndex);
        ASSERT_NE(nullptr, name) << c.fonts;
        const CsString* defaultName = book.workbook->FontNameTable().GetL(engineDefault.nameIndex);
        EXPECT_EQ(c.name ? std::string(c.name) : ORX::ToUtf8(defaultName->m_pBuffer, defaultName->m_ulCount),
                  ORX::ToUtf8(name->m_pBuffer, name->m_ulCount))
            << c.fonts;
        EXPECT_EQ(c.height ? c.height : engineDefault.height, font.height) << c.fonts;
        // The comparison above takes its value from the engine's default in the last case, so a
        // default of 0 would pass there; this check rules that out.
        EXPECT_GT(font.height, 0) << c.fonts;
        EXPECT_EQ(c.weight, font.weight) << c.fonts;
    }
}

// The text of a package member.
std::string MemberText(const std::string& path, const char* name)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    // A package that cannot be opened gives an empty text, as does a member without a stream, so
    // the caller learns of the failure only when it parses the result.
    if (!file)
        return std::string();
    std::string out;
    {
        // The inner block ends the life of the stream and the archive before the file they read
        // from is closed.
        ORX::OfficeOpenXML::MsXmlArchive package;
        package.InitReading(file);
        zvstring part;
        // Widens the name one character at a time, which is enough for plain ASCII member names.
        // The cast to unsigned char avoids negative values where char is signed.
        for (; *name; ++name)
            part.push_back(static_cast<unsigned char>(*name));
        std::unique_ptr<ORX::minizip::ZipInputStream> s(package.getReaderStream(part, false));
        unsigned char buffer[4096];
        int32_t n = 0;
        // A null stream skips the loop, and a result of 0 or less ends it; what was read up to
        // then is kept.
        while (s && (n = s->ReadBytes(buffer, sizeof buffer)) > 0)
            out.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
    }
    std::fclose(file);
    return out;
}

// Runs in two halves: openpyxl compares the formats of the cells, then LibreOffice the named
// styles. The second half uses the pairs of source and saved file collected in both.
TEST(XlsxStylesWrite, OthersReadTheSameFormats)
{
    // Packages of LibreOffice and openpyxl loaded, saved over themselves, and
    // read by openpyxl: each cell format a cell uses is the same in the saved
    // package at the engine's index; LibreOffice shows the same named cell
    // styles in both.
    if (!zvtest::underCi() && !zvtest::haveTool("python3-openpyxl"))
        GTEST_SKIP() << zvtest::missingToolMessage("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-xlsxstyles");
    const std::string sources[] = {ZV_SOURCE_DIR "/openxml/xlsx/tests/data/styles-openpyxl.xlsx",
                                   ZV_SOURCE_DIR "/openxml/spreadsheetml/tests/data/styles-rich.xlsx"};
    int n = 0;
    std::vector<std::string> both;
    for (const std::string& source : sources)
    {
        SCOPED_TRACE(source);
        Book book;
        xlsx_styles_test::StyleWarnings progress;
        TblXFilter filter(false);
        FILE* in = std::fopen(source.c_str(), "rb");
        ASSERT_NE(nullptr, in);
        ASSERT_NO_THROW(filter.LoadFile(in, *book.workbook, progress));
        std::fclose(in);
        // The load's translation of cell formats, as a second reading of
        // the styles part into a new workbook makes it.
        Book mapped;
        mapped.workbook->SetOpaqueFilterData(new BookOpaqueFilterData);
        FileIndices indices;
        ASSERT_NO_THROW(ReadStyles(MemberText(source, "xl/styles.xml"), *mapped.workbook, indices));
        std::string map;
        // Builds pairs of file position and engine index, such as "0:0,1:21", which tell the
        // script where in the saved package to look for each format of the source.
        for (size_t i = 0; i < indices.cellFormats.size(); ++i)
            map += (i ? "," : "") + std::to_string(i) + ":" + std::to_string(indices.cellFormats[i]);

        const std::string out = dir + "/" + std::to_string(n++) + ".xlsx";
        // Opened for both reading and writing. The source is opened again for the save, because
        // WriteFile takes the original package beside the workbook.
        FILE* o = std::fopen(out.c_str(), "w+b");
        ASSERT_NE(nullptr, o);
        in = std::fopen(source.c_str(), "rb");
        ASSERT_NO_THROW(filter.WriteFile(o, in, *book.workbook, progress));
        std::fclose(in);
        // Buffered output may reach the disk only at this point, so a failed close means an
        // incomplete package and is checked, unlike that of the input.
        ASSERT_EQ(0, std::fclose(o));
        const std::string log = out + ".log";
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/openxml/xlsx/tests/compare_saved_styles.py",
                                         source, out, map},
                                        log))
            << zvtest::readFile(log);
        // Each source is followed by its saved file, so even positions are sources and odd ones
        // results; the last loop depends on that.
        both.push_back(source);
        both.push_back(out);
    }
    // By now the openpyxl half has run for both sources, and its failures stand even if the rest
    // is skipped.
    if (!zvtest::underCi() && !zvtest::haveTool("soffice"))
        GTEST_SKIP() << zvtest::missingToolMessage("soffice");
    // Copies with names apart, then one LibreOffice start for all.
    std::vector<std::string> inputs;
    for (size_t i = 0; i < both.size(); ++i)
    {
        inputs.push_back(dir + "/in" + std::to_string(i) + ".xlsx");
        ASSERT_EQ(0, zvtest::runCommand({"cp", both[i], inputs.back()}));
    }
    const std::vector<std::string> converted = zvtest::convertAllWithLibreOffice(inputs, "fods", dir + "/lo");
    // The results are matched to the inputs by position, so the two lists must have the same
    // length before any pair is compared.
    ASSERT_EQ(inputs.size(), converted.size());
    for (size_t i = 0; i + 1 < converted.size(); i += 2)
    {
        // An empty entry means there is no converted file to compare, so the test stops here and
        // does not pass an empty path to the script.
        ASSERT_FALSE(converted[i].empty() || converted[i + 1].empty()) << both[i];
        const std::string log = converted[i] + ".log";
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/openxml/xlsx/tests/compare_lo_styles.py",
                                         converted[i], converted[i + 1]},
                                        log))
            << both[i] << "\n" << zvtest::readFile(log);
    }
}

} // namespace xlsx_styles_write_test

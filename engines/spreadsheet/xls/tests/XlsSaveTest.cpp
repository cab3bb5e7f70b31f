// Saving engine workbooks as .xls: the table conversions one by one, and a
// workbook built in the engine, saved without a source, as xlrd and the
// records show it; the times a new workbook is dated with.
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ColumnWidthUnits.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "engines/spreadsheet/workbook/TCellFormat.h"
#include "engines/spreadsheet/workbook/TRowColInfo.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "engines/spreadsheet/xls/TblFilter.h"
#include "engines/spreadsheet/xls/XlsPhonetic.h"
#include "engines/spreadsheet/xls/XlsSave.h"
#include "formats/excel/XlFont.h"
#include "formats/excel/XlPalette.h"
#include "formats/excel/XlSst.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlXf.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace xls_save_test {

using namespace ORX::TB_Engine;
using namespace ORX::XlsFilter;

namespace {

struct Book
{
    Book() : workbook(WorkbookFactory::CreateL(strings, functions)) {}
    DefaultWorkbookStrings strings;
    FunctionRegistry functions;
    std::unique_ptr<CWorkbook> workbook;
};

CsString* text(const char* s)
{
    std::unique_ptr<CsString> out(new CsString);
    for (; *s; ++s)
        out->append(static_cast<unsigned short>(static_cast<unsigned char>(*s)));
    return out.release();
}

class Quiet : public iTblFilter::iTblFilterProgress
{
public:
    void Update(unsigned int percent) override { values.push_back(percent); }
    void Warn(const ORX::zvstring& message) override { warnings.push_back(message); }
    std::vector<unsigned> values;
    std::vector<ORX::zvstring> warnings;
};

std::vector<std::string> lines(const std::string& path)
{
    std::vector<std::string> out;
    std::ifstream f(path);
    for (std::string line; std::getline(f, line);)
        out.push_back(line);
    return out;
}

bool has(const std::vector<std::string>& all, const std::string& line)
{
    return std::find(all.begin(), all.end(), line) != all.end();
}

// Writes wb as NAME in the folder dir (new.xls without a source, else
// carrying from the open source), then lists what python's reader finds in
// the file (saved_facts.py). Empty when a step fails (and the test fails
// with it).
std::vector<std::string> savedFacts(CWorkbook& wb, Quiet& progress, const std::string& dir, FILE* source = nullptr,
                                    const std::string& name = "new.xls")
{
    const std::string path = dir + "/" + name;
    FILE* out = std::fopen(path.c_str(), "w+b");
    if (out == nullptr)
    {
        ADD_FAILURE() << "cannot create " << path;
        return {};
    }
    TblFilter filter;
    if (source)
        filter.WriteFile(out, source, wb, progress);
    else
        filter.WriteFile(out, wb, progress);
    std::fclose(out);
    const int status = zvtest::runCommand(
        {ZV_PYTHON, ZV_SOURCE_DIR "/engines/spreadsheet/xls/tests/saved_facts.py", path}, dir + "/facts.txt");
    EXPECT_EQ(0, status);
    return status == 0 ? lines(dir + "/facts.txt") : std::vector<std::string>();
}

} // namespace

TEST(XlsSave, ColumnWidthsAndErrorCodes)
{
    // Engine width (twips) -> the smallest file width (1/256 of the 111-twip
    // digit of Arial 10) that loads back to it; one character (256) loads to
    // 110, as 255 does.
    const ColumnWidthUnits units("Arial", 200);
    ASSERT_EQ(111, units.DigitWidth());
    const int widths[][2] = {{1200, 2769}, {0, 0}, {1, 4}, {2, 6}, {111, 258}, {110, 255}, {2959, 6826}, {32767, 65535}};
    for (const auto& w : widths)
    {
        const int file = ColumnWidthForFile(w[0], units);
        EXPECT_EQ(w[1], file) << w[0];
        if (w[0] < 32767)
        {
            EXPECT_GE(units.XlsWidthToTwips(file), w[0]);
            if (file > 0)
            {
                EXPECT_LT(units.XlsWidthToTwips(file - 1), w[0]);
            }
        }
    }
    const int errors[][2] = {{1, 7}, {2, 36}, {3, 15}, {4, 29}, {5, 23}, {6, 42}, {7, 0}, {0, 42}, {9, 42}};
    for (const auto& e : errors)
        EXPECT_EQ(e[1], MapTBError(e[0])) << e[0];
}

// One block per 32-row band that holds a stored cell or lies in a row run,
// against a count over every row.
TEST(XlsSave, RowBlocksNeeded)
{
    struct Case
    {
        std::vector<int> cellRows;
        std::vector<std::pair<int, int>> runs;
    };
    const Case cases[] = {
        {{}, {}},
        {{0, 31}, {}},
        {{31, 32}, {}},
        {{0, 65535}, {}},
        {{5}, {{40, 100}}},
        {{64}, {{70, 70}}},
        {{}, {{31, 32}, {200, 65535}}},
        {{1, 2, 3, 300, 301, 9000}, {{33, 33}, {290, 310}}},
    };
    for (const Case& c : cases)
    {
        Book b;
        ISpreadSheet& sheet = *b.workbook->Sheet(0);
        std::set<int> bands;
        for (int row : c.cellRows)
        {
            for (int col : {0, 7, 255})
            {
                TCell cell(row, col);
                cell.value = TCellData::Number(row);
                sheet.SetCellL(cell);
            }
            bands.insert(row / 32);
        }
        for (const auto& run : c.runs)
        {
            sheet.Rows().Set(run.first, run.second, TRowColInfo(500, -1, 0, false));
            for (int row = run.first; row <= run.second; ++row)
                bands.insert(row / 32);
        }
        EXPECT_EQ(static_cast<int>(bands.size()), CountRowBlocksNeeded(sheet))
            << c.cellRows.size() << " cell rows, " << c.runs.size() << " runs";
    }
}

TEST(XlsSave, FontConversion)
{
    Book b;
    XlObjectToTBObjectMap colors;
    for (int i = 0; i < 64; ++i)
        colors[i] = i;
    struct Case
    {
        uint16_t weight;
        uint32_t flags;
        int fileWeight, bold, escapement, underline, underlineStyle;
    };
    const Case cases[] = {
        {0, 0, 400, 0, 0, 0, 0},         {400, 0, 400, 0, 0, 0, 0},       {600, 0, 600, 0, 0, 0, 0},
        {700, 0, 700, 1, 0, 0, 0},       {1000, 0, 1000, 1, 0, 0, 0},     {50, 0, 400, 0, 0, 0, 0},
        {0, 1u << 6 | 1u << 5, 400, 0, 1, 0, 0}, {0, 1u << 5, 400, 0, 2, 0, 0}, {0, 1, 400, 0, 0, 1, 1},
        {0, 2, 400, 0, 0, 1, 2},         {0, 5, 400, 0, 0, 1, 0x21},      {0, 6, 400, 0, 0, 1, 0x22},
        {0, 3, 400, 0, 0, 1, 0},
    };
    for (const Case& c : cases)
    {
        TCellFont font = b.workbook->FontTable().GetLForOutput(0);
        font.weight = c.weight;
        font.styleFlags = c.flags;
        std::unique_ptr<XlFont> f(ConvertTCellFont(font, *b.workbook, colors));
        SCOPED_TRACE(std::to_string(c.weight) + "/" + std::to_string(c.flags));
        EXPECT_EQ(c.fileWeight, f->weight);
        EXPECT_EQ(c.bold, f->bold);
        EXPECT_EQ(c.escapement, f->escapement);
        EXPECT_EQ(c.underline, f->underline);
        EXPECT_EQ(c.underlineStyle, f->underlineStyle);
        EXPECT_EQ(0x7FFF, f->color) << "the default colour";
    }
    TCellFont red = b.workbook->FontTable().GetLForOutput(0);
    red.color = TB_Color::Indexed(10);
    std::unique_ptr<XlFont> f(ConvertTCellFont(red, *b.workbook, colors));
    EXPECT_EQ(10, f->color);

    // Two engine fonts: four records, the last repeating the second;
    // engine font 4 never goes out, so file indexes stay engine indexes.
    b.workbook->FontTable().Reset();
    TCellFont small;
    small.height = 160;
    b.workbook->FontTable().AppendL(TCellFont());
    b.workbook->FontTable().AppendL(small);
    XlFontTable table;
    XlObjectToTBObjectMap fonts;
    PopulateExcelFontTable(table, *b.workbook, fonts, colors);
    ASSERT_EQ(4u, table.size());
    EXPECT_EQ(160, table.at(3)->height);
    EXPECT_EQ(1, fonts.Retrieve(1));
}

TEST(XlsSave, CellFormatConversion)
{
    Book b;
    SaveMaps maps;
    for (int i = 0; i < 64; ++i)
        maps.colors[i] = i;
    maps.fonts[0] = 0;
    maps.fonts[5] = 5;
    maps.formats[0] = 0;
    maps.formats[3] = 164;
    struct Case
    {
        TCellFormat::THorAlign hor;
        TCellFormat::TVerAlign ver;
        int horizontal, vertical;
    };
    const Case aligns[] = {{TCellFormat::EHorGeneral, TCellFormat::EVerBottom, 0, 2},
                           {TCellFormat::EHorJustify, TCellFormat::EVerTop, 5, 0},
                           {TCellFormat::EHorFill, TCellFormat::EVerCentre, 4, 1},
                           {TCellFormat::EHorDistributed, TCellFormat::EVerDistributed, 7, 4}};
    for (const Case& c : aligns)
    {
        TCellFormat f;
        f.horAlign = c.hor;
        f.verAlign = c.ver;
        XlXf xf;
        ConvertTBCellFormatToExcelCellFormat(xf, f, *b.workbook, maps);
        EXPECT_EQ(c.horizontal, xf.horizontal);
        EXPECT_EQ(c.vertical, xf.vertical);
        EXPECT_EQ(1, xf.usesAlignment);
        EXPECT_EQ(0, xf.usesPattern) << "pattern 0";
        EXPECT_EQ(0, xf.usesBorders);
        EXPECT_EQ(0, xf.style);
        EXPECT_EQ(0, xf.parent);
    }

    TCellFormat f;
    f.fontIndex = 5;
    f.contentFormatIndex = 3;
    f.fillPattern = 1;
    f.patternColor = TB_Color::Indexed(12);
    f.patternBackColor = TB_Color::Indexed(13);
    f.hasBorders = true;
    f.leftBorderStyle = 2;
    f.leftBorderColor = TB_Color::Indexed(10);
    f.rightBorderColor = TB_Color();
    XlXf solid;
    ConvertTBCellFormatToExcelCellFormat(solid, f, *b.workbook, maps);
    EXPECT_EQ(5, solid.font);
    EXPECT_EQ(1, solid.usesFont);
    EXPECT_EQ(164, solid.format);
    EXPECT_EQ(1, solid.usesNumberFormat);
    EXPECT_EQ(12, solid.patternColor);
    EXPECT_EQ(65, solid.patternBackground) << "the solid pattern writes no background";
    EXPECT_EQ(1, solid.usesBorders);
    EXPECT_EQ(10, solid.leftColor);
    EXPECT_EQ(64, solid.rightColor) << "a default border colour is the default foreground";

    f.fillPattern = 2;
    f.fontIndex = 77;             // no such font
    f.contentFormatIndex = 99;    // no such number format
    XlXf pattern;
    ConvertTBCellFormatToExcelCellFormat(pattern, f, *b.workbook, maps);
    EXPECT_EQ(13, pattern.patternBackground);
    EXPECT_EQ(0, pattern.font);
    EXPECT_EQ(0, pattern.format);
}

TEST(XlsSave, PaletteAndStrings)
{
    Book b;
    // The factory's 64 colours: the identity map and 56 palette entries.
    {
        XlColorTable table;
        table.init();
        XlObjectToTBObjectMap colors;
        PopulateExcelColorTable(table, *b.workbook, colors);
        EXPECT_EQ(56, table.paletteCount);
        EXPECT_EQ(63, colors.Retrieve(63));
    }
    // A slot without a colour gets the default palette's colour there.
    {
        b.workbook->ColorTable().Reset();
        b.workbook->ColorTable().ReserveAndSetL(9, 0x123456);
        XlColorTable table;
        table.init();
        XlObjectToTBObjectMap colors;
        PopulateExcelColorTable(table, *b.workbook, colors);
        ASSERT_EQ(2, table.paletteCount);
        XlColorTable defaults;
        defaults.init();
        defaults.setDefault();
        EXPECT_EQ(defaults.palette[0], table.palette[0]);
        EXPECT_EQ(0x123456, table.palette[1]);
    }
    // No colours, or fewer than the eight fixed ones: no palette.
    for (int n : {0, 3})
    {
        b.workbook->ColorTable().Reset();
        for (int i = 0; i < n; ++i)
            b.workbook->ColorTable().ReserveAndSetL(i, 0);
        XlColorTable table;
        table.init();
        XlObjectToTBObjectMap colors;
        PopulateExcelColorTable(table, *b.workbook, colors);
        EXPECT_EQ(0, table.paletteCount) << n;
        EXPECT_EQ(n == 0 ? 255 : 2, getIndex(TB_Color::Indexed(2), *b.workbook, colors)) << n;
    }

    // A released string between two live ones: the rest close up.
    TB_StringTable& strings = b.workbook->StringTable();
    strings.Reset();
    strings.AddL(text("first"));
    strings.addWithoutMerging(nullptr, nullptr);
    std::unique_ptr<RichTextRunList> runs(new RichTextRunList);
    runs->addRun(1, 5);
    strings.addWithoutMerging(text("third"), runs.release());
    XlStringTable table;
    XlObjectToTBObjectMap map;
    PopulateExcelStringTable(table, *b.workbook, map);
    ASSERT_EQ(2u, table.size());
    EXPECT_EQ(1, map.Retrieve(2));
    EXPECT_FALSE(map.Contains(1));
    ASSERT_EQ(1u, table.getString(1)->getRunCount());
    EXPECT_EQ(1, table.getString(1)->runs[0][0]);
    EXPECT_EQ(5, table.getString(1)->runs[0][1]);
}

// A string's phonetic reading as the extended block of its SST entry: the
// block written reads back as it was, and a block cut short, with a wrong
// size or count, or with runs outside the string reads as none or without
// those runs, never past its bytes.
TEST(XlsSave, PhoneticBlockReadsBackAndBadBlocksAreRefused)
{
    CWorkbook::PhoneticReading reading;
    reading.text = ORX::zvstring(L"\x30AB\x30F3\x30B8");
    reading.runs = {{0, 0, 1}, {2, 1, 1}};
    reading.font = 7;
    reading.type = 2;
    reading.alignment = 3;
    const std::vector<unsigned char> block = WritePhoneticBlock(reading, 7);
    ASSERT_EQ(4u + 10u + 6u + 12u, block.size());
    CWorkbook::PhoneticReading back;
    ASSERT_TRUE(ReadPhoneticBlock(block.data(), static_cast<uint32_t>(block.size()), 2, back));
    EXPECT_TRUE(back.text == reading.text);
    ASSERT_EQ(2u, back.runs.size());
    EXPECT_EQ(2, back.runs[1].first);
    EXPECT_EQ(1, back.runs[1].baseFirst);
    EXPECT_EQ(1, back.runs[1].baseCount);
    EXPECT_EQ(7, back.font);
    EXPECT_EQ(2, back.type);
    EXPECT_EQ(3, back.alignment);
    // A string of one character keeps the run over it alone.
    ASSERT_TRUE(ReadPhoneticBlock(block.data(), static_cast<uint32_t>(block.size()), 1, back));
    EXPECT_EQ(1u, back.runs.size());
    const struct
    {
        const char* name;
        size_t at;        // the byte changed (or the length kept, for "cut")
        unsigned char to; // its new value
    } bad[] = {
        {"reserved word", 0, 2},
        {"size past the bytes", 2, 0x40},
        {"characters past the size", 12, 0x30},
        {"runs past the size", 8, 0x09},
        {"cut", 20, 0},
        {"cut to the header", 4, 0},
    };
    for (const auto& b : bad)
    {
        SCOPED_TRACE(b.name);
        std::vector<unsigned char> broken = block;
        if (std::string(b.name).compare(0, 3, "cut") == 0)
            broken.resize(b.at);
        else
            broken[b.at] = b.to;
        CWorkbook::PhoneticReading untouched;
        untouched.font = 99;
        EXPECT_FALSE(ReadPhoneticBlock(broken.data(), static_cast<uint32_t>(broken.size()), 2, untouched));
        EXPECT_EQ(99, untouched.font);
    }
}

// A workbook made in the engine and saved without a source, as xlrd and
// the records show it.
TEST(XlsSave, WorkbookWithoutSource)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-olefile");
    Book b;
    CWorkbook& wb = *b.workbook;
    ISpreadSheet& sheet = *wb.Sheet(0);
    auto put = [&](int row, int col, const TCellData& value, int format = 0) {
        TCell cell(row, col);
        cell.value = value;
        cell.formatIndex = format;
        sheet.SetCellL(cell);
    };
    put(0, 0, TCellData::Number(1.5));
    put(0, 1, TCellData::String(wb.StringTable().AddL(text("plain"))));
    put(0, 2, TCellData::String(wb.StringTable().AddL(text(""))));
    put(0, 3, TCellData::Boolean(true), 16);
    // A text index the string table does not hold goes out as a BLANK; a
    // format the table does not hold takes XF 15.
    put(0, 4, TCellData::String(9999));
    put(0, 5, TCellData::Number(2), 500);
    for (int kind = 1; kind <= 8; ++kind)
        put(1, kind - 1, TCellData::Error(kind));
    put(65535, 255, TCellData::Number(7));
    {
        // ="ab": a formula whose result is text.
        static const unsigned char tokens[] = {0x17, 2, 0, 'a', 'b'};
        std::unique_ptr<Formula> formula(new Formula);
        formula->Initialize(tokens, sizeof tokens, sizeof tokens);
        TCell cell(2, 0);
        cell.formulaIndex = wb.FormulaTable().AddL(formula.release());
        cell.value = TCellData::String(wb.StringTable().AddL(text("ab")));
        sheet.SetCellL(cell);
    }
    {
        // A tExp without its ARRAY record: the cached value alone goes out.
        static const unsigned char tokens[] = {0x01, 3, 0, 0, 0};
        std::unique_ptr<Formula> formula(new Formula);
        formula->Initialize(tokens, sizeof tokens, sizeof tokens);
        TCell cell(3, 0);
        cell.formulaIndex = wb.FormulaTable().AddL(formula.release());
        cell.value = TCellData::Number(4);
        sheet.SetCellL(cell);
    }
    sheet.Rows().Set(40, TRowColInfo(500, -1, 0, false));
    sheet.Columns().Set(2, 2, TRowColInfo(1200, -1, 0, false));
    sheet.Columns().Set(3, 3, TRowColInfo(1200, 0, 0, false));
    sheet.Columns().Set(4, 4, TRowColInfo(1200, 16, 0, false));
    // A new workbook's default width, which no whole number of characters
    // reads back to; the second sheet's is 8 characters exactly.
    sheet.SetDefaultColumnWidth(1000);
    wb.AddWorksheet(WorkbookFactory::CreateEmptyWorksheetL(wb, 2, ISpreadSheet::EWorksheet, 65536, 256));
    wb.Sheet(1)->SetDefaultColumnWidth(1005);

    const std::string dir = zvtest::makeTempDir("zv-xlssave");
    Quiet progress;
    const std::vector<std::string> facts = savedFacts(wb, progress, dir);
    ASSERT_FALSE(facts.empty());
    EXPECT_TRUE(progress.warnings.empty());
    ASSERT_FALSE(progress.values.empty());
    EXPECT_EQ(0u, progress.values.front());
    EXPECT_EQ(100u, progress.values.back());
    EXPECT_TRUE(std::is_sorted(progress.values.begin(), progress.values.end()));

    const std::string s = "cell " + ORX::ToUtf8(sheet.Name().m_pBuffer, sheet.Name().m_ulCount) + " ";
    const char* const expected[] = {
        // type 2 number, 1 text (the empty text stays text), 4 boolean, 5
        // error; unformatted cells take XF 15.
        "0 0 2 1.5 15", "0 1 1 plain 15", "0 2 1  15", "0 3 4 1 16", "0 4 6  15", "0 5 2 2 15",
        "1 0 5 7 15", "1 1 5 36 15", "1 2 5 15 15", "1 3 5 29 15", "1 4 5 23 15", "1 5 5 42 15", "1 6 5 0 15",
        "1 7 5 42 15", "65535 255 2 7 15", "2 0 1 ab 15", "3 0 2 4 15"};
    for (const char* cell : expected)
        EXPECT_TRUE(has(facts, s + cell)) << cell;
    const std::string name = ORX::ToUtf8(sheet.Name().m_pBuffer, sheet.Name().m_ulCount);
    EXPECT_TRUE(has(facts, "row " + name + " 40 500 0"));
    // 1200 twips of 111-twip digits; a column of no format takes the default
    // cell XF, never the Normal style's XF 0.
    // Engine format 0, the default, is that XF too; a format of its own is
    // its XF.
    EXPECT_TRUE(has(facts, "col " + name + " 2 2769 0 15"));
    EXPECT_TRUE(has(facts, "col " + name + " 3 2769 0 15"));
    EXPECT_TRUE(has(facts, "col " + name + " 4 2769 0 16"));
    EXPECT_TRUE(has(facts, "dims " + name + " 0 65536 0 256"));
    EXPECT_TRUE(has(facts, "formulas " + name + " 1")) << "only the text formula keeps its tokens";
    EXPECT_TRUE(has(facts, "globals FILEPASS 0"));
    // The second sheet is empty: the writer's default DIMENSIONS.
    EXPECT_TRUE(has(facts, "dims Sheet2 0 0 0 0"));
    // The default widths as DEFCOLWIDTH, with STANDARDWIDTH where the
    // characters alone would read back otherwise; both load as they were.
    EXPECT_TRUE(has(facts, "defwidth " + name + " 8 2308"));
    EXPECT_TRUE(has(facts, "defwidth Sheet2 8 None"));
    {
        Book back;
        FILE* in = std::fopen((dir + "/new.xls").c_str(), "rb");
        ASSERT_NE(in, nullptr);
        TblFilter().LoadFile(in, *back.workbook, progress);
        std::fclose(in);
        ASSERT_EQ(2, back.workbook->SheetCount());
        EXPECT_EQ(1000, back.workbook->Sheet(0)->DefaultColumnWidth());
        EXPECT_EQ(1005, back.workbook->Sheet(1)->DefaultColumnWidth());
    }

    // LibreOffice opens it and reads the same first row.
    ZV_REQUIRE_TOOL("soffice");
    const std::string csv = zvtest::convertWithLibreOffice(dir + "/new.xls", "csv", dir + "/lo");
    ASSERT_FALSE(csv.empty());
    const std::vector<std::string> rows = lines(csv);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(0u, rows[0].find("1.5,plain,,1,,2")) << rows[0];
    ASSERT_GT(rows.size(), 2u);
    EXPECT_EQ(0u, rows[1].find("#DIV/0!,#NUM!,#VALUE!,#NAME?,#REF!,#N/A,#NULL!,#N/A,")) << rows[1];
    EXPECT_EQ(0u, rows[2].find("ab,")) << rows[2];
}

// The workbook window names the active sheet as its one selected tab, and
// only that sheet's window is selected: written without a source, saved
// again over the loaded file as nobody changed sheets, and after a change
// of sheet.
// A workbook written without a source, and one saved over the file it was
// loaded from, as olefile dates them: the new one created and saved now,
// the other as its source (LibreOffice's, of zero times).
TEST(XlsSave, DatesANewWorkbook)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-xlsdated");
    const std::string source = ZV_SOURCE_DIR "/engines/spreadsheet/xls/tests/data/stored_values.xls";
    for (const bool fromSource : {false, true})
    {
        SCOPED_TRACE(fromSource ? "over its source" : "new workbook");
        Book b;
        Quiet progress;
        TblFilter filter;
        FILE* in = nullptr;
        if (fromSource)
        {
            in = std::fopen(source.c_str(), "rb");
            ASSERT_NE(in, nullptr);
            filter.LoadFile(in, *b.workbook, progress);
        }
        const std::string path = dir + (fromSource ? "/saved.xls" : "/new.xls");
        FILE* out = std::fopen(path.c_str(), "w+b");
        ASSERT_NE(out, nullptr);
        if (in)
            filter.WriteFile(out, in, *b.workbook, progress);
        else
            filter.WriteFile(out, *b.workbook, progress);
        std::fclose(out);
        if (in)
            std::fclose(in);
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                         "import calendar, sys, olefile\n"
                                         "m = olefile.OleFileIO(sys.argv[1]).get_metadata()\n"
                                         "t = lambda d: calendar.timegm(d.utctimetuple()) if d and d.year > 1601 else 0\n"
                                         "print(t(m.create_time), t(m.last_saved_time))\n",
                                         path},
                                        path + ".times"));
        const std::string times = zvtest::readFile(path + ".times");
        long long created = 0, last = 0;
        std::istringstream(times) >> created >> last;
        const long long now = static_cast<long long>(std::time(nullptr));
        EXPECT_NEAR(double(fromSource ? 0 : now), double(created), 60.0) << times;
        EXPECT_NEAR(double(fromSource ? 0 : now), double(last), 60.0) << times;
    }
}

TEST(XlsSave, WindowNamesTheActiveSheet)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-xlswindow");
    {
        Book b;
        for (int id = 2; id <= 3; ++id)
            b.workbook->AddWorksheet(
                WorkbookFactory::CreateEmptyWorksheetL(*b.workbook, id, ISpreadSheet::EWorksheet, 65536, 256));
        // As a reader sets the sheet a file opens on.
        b.workbook->SetActiveSheetIndex(1);
        Quiet progress;
        ASSERT_FALSE(savedFacts(*b.workbook, progress, dir).empty());
    }
    struct Case
    {
        const char* name;
        short changedTo; // -1: nobody changes sheets
        const char* window;
        int active;
    };
    const Case cases[] = {{"kept.xls", -1, "window 1 0 1", 1}, {"changed.xls", 2, "window 2 0 1", 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Book b;
        Quiet progress;
        TblFilter filter;
        FILE* in = std::fopen((dir + "/new.xls").c_str(), "rb");
        ASSERT_NE(in, nullptr);
        filter.LoadFile(in, *b.workbook, progress);
        EXPECT_EQ(1, b.workbook->GetActiveSheetIndex());
        if (c.changedTo >= 0)
            b.workbook->SetActSheetAndMarkWindowDirty(c.changedTo);
        const std::vector<std::string> facts = savedFacts(*b.workbook, progress, dir, in, c.name);
        std::fclose(in);
        EXPECT_TRUE(has(facts, c.window));
        for (int i = 0; i < 3; ++i)
        {
            const std::string flags = i == c.active ? " 1 1" : " 0 0";
            EXPECT_TRUE(has(facts, "tab Sheet" + std::to_string(i + 1) + flags)) << i;
        }
    }
}

// The first tab a window shows follows its sheet through removals and moves,
// and never rests past the sheets or on a hidden one.
TEST(XlsSave, FirstShownTabStaysOnAShownSheet)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-xlsfirsttab");
    {
        // Sheet1 to Sheet4, Sheet2 hidden.
        Book b;
        for (int id = 2; id <= 4; ++id)
            b.workbook->AddWorksheet(
                WorkbookFactory::CreateEmptyWorksheetL(*b.workbook, id, ISpreadSheet::EWorksheet, 65536, 256));
        b.workbook->Sheet(1)->SetVisibilityState(1);
        Quiet progress;
        ASSERT_FALSE(savedFacts(*b.workbook, progress, dir).empty());
    }
    // Excel's window shows the tabs from Sheet3 on.
    const std::string patch =
        "import olefile, struct, sys\n"
        "f = olefile.OleFileIO(sys.argv[1], write_mode=True)\n"
        "d = bytearray(f.openstream('Workbook').read())\n"
        "i = 0\n"
        "while i + 4 <= len(d):\n"
        "    t, n = struct.unpack_from('<HH', d, i)\n"
        "    if t == 0x3D:\n"
        "        struct.pack_into('<H', d, i + 4 + 12, int(sys.argv[2]))\n"
        "    i += 4 + n\n"
        "f.write_stream('Workbook', bytes(d))\n"
        "f.close()\n";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c", patch, dir + "/new.xls", "2"}));
    struct Case
    {
        const char* name;
        std::vector<int> removed; // sheet indexes, in order
        int moveFrom, moveTo;     // -1: no move
        int first;
    };
    const Case cases[] = {
        {"kept.xls", {}, -1, -1, 2},
        {"before.xls", {0}, -1, -1, 1},     // Sheet3 moved up one place
        {"itself.xls", {2}, -1, -1, 2},     // Sheet4 took its place
        {"afterall.xls", {3, 2}, -1, -1, 0}, // past the end, Sheet2 hidden: Sheet1
        {"moved.xls", {}, 2, 0, 0},         // Sheet3 moved to the front
        {"hiddenmoved.xls", {}, 1, 3, 1},   // Sheet2 moved last: Sheet3 second
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Book b;
        Quiet progress;
        TblFilter filter;
        FILE* in = std::fopen((dir + "/new.xls").c_str(), "rb");
        ASSERT_NE(in, nullptr);
        filter.LoadFile(in, *b.workbook, progress);
        for (int index : c.removed)
            b.workbook->DeleteWorksheet(index);
        if (c.moveFrom >= 0)
            b.workbook->ReorderWorksheet(c.moveFrom, c.moveTo);
        const std::vector<std::string> facts = savedFacts(*b.workbook, progress, dir, in, c.name);
        std::fclose(in);
        // The listing of this save is the last one in the facts file.
        std::string window;
        for (const std::string& line : facts)
            if (line.compare(0, 7, "window ") == 0)
                window = line;
        std::istringstream fields(window.size() > 7 ? window.substr(7) : std::string());
        int active = -1, first = -1;
        fields >> active >> first;
        EXPECT_EQ(c.first, first) << window;
    }
}

// A pane frozen while the sheet was scrolled keeps the scrolled part's first
// row and column through a save; one inside the block, or none, gives the
// cell after the block.
TEST(XlsSave, FrozenPanesKeepTheirScrolledPart)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-olefile");
    const struct
    {
        int topRow, leftCol;
        const char* expected;
    } cases[] = {
        {19, 5, "frozen Sheet1 2 1 from 9 2 scrolled 19 5"},
        {10, 2, "frozen Sheet1 2 1 from 9 2 scrolled 11 3"},
        {-1, -1, "frozen Sheet1 2 1 from 9 2 scrolled 11 3"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expected);
        const std::string dir = zvtest::makeTempDir("zv-xlspanes");
        Book b;
        ISpreadSheet& sheet = *b.workbook->Sheet(0);
        TPane pane;
        pane.paneType = TPane::EBottomRight;
        pane.splitType = 3;
        pane.ySplit = 2;
        pane.xSplit = 1;
        pane.topRow = c.topRow;
        pane.leftCol = c.leftCol;
        sheet.SetFreezePane(pane);
        sheet.SetTopLeftCell(TCellRef(9, 2));
        Quiet progress;
        const std::vector<std::string> facts = savedFacts(*b.workbook, progress, dir);
        EXPECT_TRUE(has(facts, c.expected));
        for (const std::string& f : facts)
            if (f.rfind("frozen", 0) == 0)
                EXPECT_EQ(c.expected, f);
    }
}

// A frozen pane read back from an .xls names the pane that scrolls both
// ways as the active one, as the .xlsx side and the editor set it (a pane
// without it was not written into an .xlsx), and each sheet keeps its tab
// selection.
TEST(XlsSave, FrozenPanesAndTabSelectionReadBack)
{
    const struct
    {
        int ySplit, xSplit, splitType;
        TPane::TPaneType active;
    } cases[] = {
        {0, 2, 1, TPane::ETopRight},
        {3, 0, 2, TPane::EBottomLeft},
        {3, 2, 3, TPane::EBottomRight},
    };
    const std::string dir = zvtest::makeTempDir("zv-xlspaneback");
    auto save = [&](CWorkbook& wb, const std::string& path) {
        FILE* out = std::fopen(path.c_str(), "w+b");
        ASSERT_NE(out, nullptr);
        Quiet progress;
        TblFilter filter;
        filter.WriteFile(out, wb, progress);
        std::fclose(out);
    };
    auto load = [&](CWorkbook& wb, const std::string& path) {
        FILE* in = std::fopen(path.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        Quiet progress;
        TblFilter filter;
        filter.LoadFile(in, wb, progress);
        std::fclose(in);
    };
    Book b;
    for (int i = 0; i < 3; ++i)
    {
        if (i > 0)
            b.workbook->AddWorksheet(
                WorkbookFactory::CreateEmptyWorksheetL(*b.workbook, i, ISpreadSheet::EWorksheet, 65536, 256));
        TPane pane;
        pane.paneType = cases[i].active;
        pane.splitType = cases[i].splitType;
        pane.ySplit = cases[i].ySplit;
        pane.xSplit = cases[i].xSplit;
        b.workbook->Sheet(i)->SetFreezePane(pane);
    }
    b.workbook->SetActSheetAndMarkWindowDirty(1);
    save(*b.workbook, dir + "/panes.xls");
    // Read, saved again from what was read (the active pane is written from
    // the engine's), and read once more.
    Book back, again;
    load(*back.workbook, dir + "/panes.xls");
    save(*back.workbook, dir + "/again.xls");
    load(*again.workbook, dir + "/again.xls");
    for (CWorkbook* wb : {back.workbook.get(), again.workbook.get()})
    {
        ASSERT_EQ(3, wb->SheetCount());
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(i);
            const TPane pane = wb->Sheet(i)->GetFreezePane();
            EXPECT_EQ(cases[i].active, pane.paneType);
            EXPECT_EQ(cases[i].splitType, pane.splitType);
            EXPECT_EQ(cases[i].ySplit, pane.ySplit);
            EXPECT_EQ(cases[i].xSplit, pane.xSplit);
            EXPECT_EQ(i == 1, wb->Sheet(i)->IsSheetSelected());
        }
    }
}

// DIMENSIONS runs from the first row and column holding a cell, as Excel and
// LibreOffice write it, to the last holding a cell or a size of its own, and
// follows cells cleared at its edges.
TEST(XlsSave, UsedRangeAfterClearing)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-olefile");
    Book b;
    CWorkbook& wb = *b.workbook;
    struct Case
    {
        std::vector<std::pair<int, int>> set, cleared;
        int rowRun;
        const char* dims;
    };
    const Case cases[] = {
        {{{3, 2}, {40, 7}, {100, 9}}, {{100, 9}}, -1, "3 41 2 8"},
        {{{3, 2}}, {{3, 2}}, -1, "0 0 0 0"},
        {{{10, 200}, {10, 4}}, {{10, 200}}, 50, "10 51 4 5"},
        // The first column is the least of any row's, not the first row's;
        // a row of a height alone is no used cell.
        {{{5, 6}, {9, 1}}, {}, 2, "5 10 1 7"},
    };
    std::vector<std::string> expected;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
    {
        if (static_cast<int>(i) >= wb.SheetCount())
            wb.AddWorksheet(WorkbookFactory::CreateEmptyWorksheetL(wb, static_cast<int>(i) + 1, ISpreadSheet::EWorksheet,
                                                                   65536, 256));
        ISpreadSheet& sheet = *wb.Sheet(static_cast<int>(i));
        for (const auto& p : cases[i].set)
        {
            TCell cell(p.first, p.second);
            cell.value = TCellData::Number(1);
            sheet.SetCellL(cell);
        }
        for (const auto& p : cases[i].cleared)
            sheet.ClearCellL(TCell(p.first, p.second));
        if (cases[i].rowRun >= 0)
            sheet.Rows().Set(cases[i].rowRun, TRowColInfo(500, -1, 0, false));
        expected.push_back("dims " + ORX::ToUtf8(sheet.Name().m_pBuffer, sheet.Name().m_ulCount) + " " +
                           cases[i].dims);
    }
    const std::string dir = zvtest::makeTempDir("zv-xlssave");
    Quiet progress;
    const std::vector<std::string> facts = savedFacts(wb, progress, dir);
    ASSERT_FALSE(facts.empty());
    for (const std::string& line : expected)
        EXPECT_TRUE(has(facts, line)) << line;
}

TEST(XlsSave, WriteErrorsThrow)
{
    Book b;
    FILE* full = std::fopen("/dev/full", "w+b");
    if (!full) {
        // Every Linux machine has it; only a developer's odd sandbox may not.
        ASSERT_FALSE(zvtest::underCi()) << "no /dev/full";
        GTEST_SKIP() << "no /dev/full";
    }
    TblFilter filter;
    Quiet progress;
    EXPECT_THROW(filter.WriteFile(full, *b.workbook, progress), CsException);
    std::fclose(full);

    // A source that does not open: nothing is written.
    const std::string dir = zvtest::makeTempDir("zv-xlssave");
    const std::string junk = dir + "/junk.xls";
    {
        std::ofstream f(junk, std::ios::binary);
        f << std::string(4096, 'x');
    }
    FILE* in = std::fopen(junk.c_str(), "rb");
    FILE* out = std::fopen((dir + "/out.xls").c_str(), "w+b");
    ASSERT_TRUE(in && out);
    EXPECT_THROW(filter.WriteFile(out, in, *b.workbook, progress), CsException);
    std::fseek(out, 0, SEEK_END);
    EXPECT_EQ(0, std::ftell(out));
    std::fclose(in);

    // An encrypted source without its password: -46, nothing written.
    in = std::fopen(ZV_SOURCE_DIR "/formats/storage/tests/data/office/rc4.xls", "rb");
    ASSERT_NE(in, nullptr);
    try
    {
        filter.WriteFile(out, in, *b.workbook, progress);
        ADD_FAILURE() << "no exception";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(-46, e.m_code);
    }
    std::fseek(out, 0, SEEK_END);
    EXPECT_EQ(0, std::ftell(out));
    std::fclose(in);
    std::fclose(out);
}

// A save after a load passes over the cell runs the load's scan found in
// the same file, and writes the bytes of a save that reads them again; once
// that file has changed, the save reads the new bytes in full.
TEST(XlsSave, SaveAfterLoadPassesOverTheLoadedCellRuns)
{
    const std::string dir = zvtest::makeTempDir("zv-xlsruns");
    auto bytesOf = [](const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    };
    // A sheet of rows x 4 numbers (one long run of cell records) and a
    // sheet of one text, written without a source.
    auto make = [&](const std::string& path, int rows) {
        Book b;
        Quiet progress;
        ISpreadSheet& sheet = *b.workbook->Sheet(0);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 4; ++c)
            {
                TCell cell(r, c);
                cell.value = TCellData::Number(r * 4 + c + 0.25);
                sheet.SetCellL(cell);
            }
        b.workbook->AddWorksheet(
            WorkbookFactory::CreateEmptyWorksheetL(*b.workbook, 1, ISpreadSheet::EWorksheet, 65536, 256));
        TCell cell(0, 0);
        cell.value = TCellData::String(b.workbook->StringTable().AddL(text("t")));
        b.workbook->Sheet(1)->SetCellL(cell);
        FILE* out = std::fopen(path.c_str(), "w+b");
        ASSERT_NE(out, nullptr);
        TblFilter filter;
        filter.WriteFile(out, *b.workbook, progress);
        std::fclose(out);
    };
    const std::string source = dir + "/source.xls";
    const std::string other = dir + "/other.xls";
    make(source, 2000);
    // Its cell table starts where the source's does and ends sooner.
    make(other, 1990);
    ASSERT_NE(bytesOf(source).size(), bytesOf(other).size());

    Book b;
    Quiet progress;
    TblFilter filter;
    FILE* in = std::fopen(source.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    filter.LoadFile(in, *b.workbook, progress);
    auto save = [&](const std::string& name, bool again) {
        const std::string path = dir + "/" + name;
        FILE* out = std::fopen(path.c_str(), "w+b");
        EXPECT_NE(out, nullptr);
        if (!out)
            return std::string();
        if (again)
            InternalWriteFile(out, in, nullptr, *b.workbook, progress);
        else
            filter.WriteFile(out, in, *b.workbook, progress);
        std::fclose(out);
        return bytesOf(path);
    };
    const std::string passed = save("passed.xls", false);
    EXPECT_GT(passed.size(), 2000u * 4 * 18);
    EXPECT_EQ(passed, save("read.xls", true));

    // The file loaded now holds another workbook (same inode, new size and
    // times): the load's runs no longer describe it.
    {
        std::ofstream f(source, std::ios::binary | std::ios::trunc);
        const std::string replaced = bytesOf(other);
        f.write(replaced.data(), static_cast<std::streamsize>(replaced.size()));
    }
    std::string changed;
    try
    {
        changed = save("changed.xls", false);
    }
    catch (const CsException& e)
    {
        ADD_FAILURE() << "the save of a changed source failed: " << e.m_code;
    }
    EXPECT_EQ(changed, save("changed-read.xls", true));
    std::fclose(in);
}

}  // namespace xls_save_test

// Loading .xls workbooks into the engine: the password byte form, the
// protection questions, the progress of a load, and the loaded workbooks of
// the Excel fixtures against xlrd's reading of them.
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/testsupport/PythonCheck.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "engines/spreadsheet/workbook/TCellFormat.h"
#include "engines/spreadsheet/workbook/TPane.h"
#include "engines/spreadsheet/workbook/TRowColInfo.h"
#include "engines/spreadsheet/workbook/TB_DependencyRecalcEngine.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "engines/spreadsheet/workbook/tests/DocumentTestSupport.h"
#include "engines/spreadsheet/xls/TblFilter.h"
#include "engines/spreadsheet/xls/XlsOpen.h"
#include "engines/spreadsheet/xls/XlsSheetData.h"
#include "formats/excel/XlColumnTable.h"
#include "formats/storage/SsrwOOStream.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "formats/excel/XlBinaryWriter.h"
#include "formats/excel/XlCalculationProperties.h"
#include "formats/excel/XlCell.h"
#include "formats/excel/XlDocumentProperties.h"
#include "formats/excel/XlFont.h"
#include "formats/excel/XlFormat.h"
#include "formats/excel/XlRow.h"
#include "formats/excel/XlSheetInfoTable.h"
#include "formats/excel/XlSst.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlXf.h"
#include "formats/excel/XlProtection.h"
#include "formats/storage/ProtectionUtil.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/Utf8.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace xls_load_test {

using namespace ORX::TB_Engine;
using ORX::XlsFilter::SheetProgressUpdateHelper;
using ORX::XlsFilter::TblFilter;
using ORX::XlsFilter::XlsOpenResult;

namespace {

const std::string kExcel = ZV_SOURCE_DIR "/formats/excel/tests/data/";
const std::string kOffice = ZV_SOURCE_DIR "/formats/storage/tests/data/office/";

ORX::zvstring units(const std::u16string& s)
{
    return ORX::zvstring(s.begin(), s.end());
}

std::string utf8(const CsString* s)
{
    return s && s->m_pBuffer ? ORX::ToUtf8(s->m_pBuffer, s->m_ulCount) : std::string();
}

std::string esc(const std::string& s)
{
    std::string out;
    for (char c : s)
    {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

struct Opened
{
    DefaultWorkbookStrings strings;
    FunctionRegistry functions;
    std::unique_ptr<CWorkbook> workbook;
    XlsOpenResult result;
};

// Opens path; the workbook stays for a look inside.
void open(Opened& o, const std::string& path, const std::u16string& password = u"")
{
    o.workbook.reset(WorkbookFactory::CreateL(o.strings, o.functions));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr) << path;
    try
    {
        ORX::XlsFilter::XlsOpenWorkbook(f, units(password), *o.workbook, o.result);
    }
    catch (...)
    {
        std::fclose(f);
        throw;
    }
    std::fclose(f);
}

int biffError(int kind)
{
    static const int codes[8] = {-1, 7, 36, 15, 29, 23, 42, 0};
    return kind >= 1 && kind <= 7 ? codes[kind] : -1;
}

// The loaded workbook in the listing form of xlrd_listing.py.
std::vector<std::string> listing(const std::string& path, const CWorkbook& workbook)
{
    std::vector<std::string> out = {"book " + path.substr(path.rfind('/') + 1)};
    char number[40];
    for (int s = 0; s < workbook.SheetCount(); ++s)
    {
        const ISpreadSheet& sheet = *workbook.Sheet(s);
        if (sheet.GetSheetType() == ISpreadSheet::EChartSheet)
            continue;
        out.push_back("sheet " + esc(utf8(&sheet.Name())));
        const TPane pane = sheet.GetFreezePane();
        if (pane.splitType > 0)
            out.push_back("frozen " + std::to_string(pane.ySplit) + " " + std::to_string(pane.xSplit));
        for (int c = 0; c < 256; ++c)
        {
            if (const TRowColInfo* info = sheet.Columns().Find(c))
                out.push_back("col " + std::to_string(c) + " " + std::to_string(info->size) + " " +
                              std::to_string(info->hidden ? 1 : 0));
        }
        for (const auto& entry : sheet)
        {
            const TCell& cell = entry.second;
            std::string kind, value;
            switch (cell.value.type)
            {
            case TCellData::ENumber:
                std::snprintf(number, sizeof number, "%.17g", cell.value.GetNumber());
                kind = "number";
                value = number;
                break;
            case TCellData::EString:
                kind = "text";
                value = esc(utf8(workbook.StringTable().GetL(cell.value.GetStringIndex())));
                break;
            case TCellData::EBoolean:
                kind = "boolean";
                value = cell.value.GetBoolean() ? "1" : "0";
                break;
            case TCellData::EError:
                kind = "error";
                value = std::to_string(biffError(cell.value.GetErrorKind()));
                break;
            default:
                continue;
            }
            const TCellFormat& format = workbook.CellFormatTable().GetLForOutput(cell.formatIndex);
            const TCellFont& font = workbook.FontTable().GetLForOutput(format.fontIndex);
            const std::string name = utf8(workbook.FontNameTable().GetL(font.nameIndex));
            out.push_back(std::to_string(cell.key >> 8) + " " + std::to_string(cell.key & 0xFF) + " " + kind + " " +
                          value + "|" + esc(name) + "," + std::to_string(font.height) + "," +
                          std::to_string(font.weight == 700 ? 700 : 400));
        }
    }
    return out;
}

class Recorder : public iTblFilter::iTblFilterProgress
{
public:
    void Update(unsigned int percent) override
    {
        if (values.empty() || values.back() != percent)
            values.push_back(percent);
    }
    void Warn(const ORX::zvstring&) override {}
    std::vector<unsigned> values;
};

// A new workbook with what it needs, filled from a file by the filter's
// reading (its exception passed on), the progress it reported recorded.
struct ReadWorkbook
{
    DefaultWorkbookStrings strings;
    FunctionRegistry functions;
    std::unique_ptr<CWorkbook> workbook{WorkbookFactory::CreateL(strings, functions)};
    Recorder progress;

    void read(const std::string& path)
    {
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        try
        {
            ORX::XlsFilter::ReadFileContents(f, nullptr, *workbook, progress);
        }
        catch (...)
        {
            std::fclose(f);
            throw;
        }
        std::fclose(f);
    }
};

} // namespace

TEST(XlsFilter, PasswordByteForm)
{
    const struct
    {
        std::u16string password;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {u"", {}},
        {u"abc", {'a', 'b', 'c'}},
        {u"abcdefghijklmnopqrst", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'}},
        {u"x\u0100y", {'x', 0x01, 'y'}},
        {u"\u00e4\u20ac", {0xE4, 0xAC}},
    };
    for (const auto& c : cases)
    {
        TblFilter filter;
        filter.SetOpenPassword(units(c.password));
        std::vector<unsigned char> got(filter.PasswordBytes(), filter.PasswordBytes() + 16);
        std::vector<unsigned char> want = c.bytes;
        want.resize(16, 0);
        EXPECT_EQ(got, want);
        EXPECT_EQ(filter.OpenPassword(), units(c.password));
    }
}

// Three sheets of 40 row blocks from 30: each sheet moves one point at its
// 5th, 15th, 25th and 35th block and ends at its own level; the last at 100.
TEST(XlsFilter, SheetProgress)
{
    Recorder r;
    SheetProgressUpdateHelper helper(r, 30, 3);
    for (int sheet = 0; sheet < 3; ++sheet)
    {
        for (int block = 0; block < 40; ++block)
            helper.FinishedRow();
        helper.FinishedSheet();
    }
    EXPECT_EQ(r.values, std::vector<unsigned>({31, 32, 33, 34, 35, 54, 55, 56, 57, 58, 77, 78, 79, 80, 81, 100}));
}

TEST(XlsFilter, ProtectionQuestions)
{
    const std::string rc4 = kOffice + "rc4.xls";
    struct
    {
        std::u16string password;
        int status;
    } cases[] = {{u"", -1}, {u"wrong", -2}, {u"Zelvane-RC4", 0}};
    for (const auto& c : cases)
    {
        TblFilter filter;
        if (!c.password.empty())
            filter.SetOpenPassword(units(c.password));
        FILE* f = std::fopen(rc4.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        bool reserved = true, readOnly = true;
        EXPECT_EQ(filter.CheckRestrictions(&f, reserved, readOnly), c.status);
        EXPECT_FALSE(reserved);
        EXPECT_FALSE(readOnly);
        // Without the open password the write reservation cannot be read.
        EXPECT_EQ(filter.ModifyAllowed(f, units(u"any")), c.status == 0);
        std::fclose(f);
    }
    // A plain workbook opens and may be saved over with any password.
    TblFilter filter;
    FILE* f = std::fopen((kExcel + "book97.xls").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    bool reserved = true, readOnly = true;
    EXPECT_EQ(filter.CheckRestrictions(&f, reserved, readOnly), 0);
    EXPECT_FALSE(reserved);
    EXPECT_TRUE(filter.ModifyAllowed(f, units(u"anything")));
    std::fclose(f);
}

// The committed listing is xlrd's reading of the fixtures (xlrd_listing.py
// --fixtures, which names them in this order).
TEST(XlsFilter, LoadedWorkbooksMatchXlrd)
{
    const char* const fixtures[] = {"book97",  "chartsheet", "drawing97", "external97", "filters", "formulas",
                                    "gnumeric", "hyperlinks", "links",     "names97",    "pivot",   "scenarios",
                                    "settings", "settings_xlwt", "styles97", "validation", "views", "xlwt"};
    std::vector<std::string> ours;
    for (const char* name : fixtures)
    {
        SCOPED_TRACE(name);
        const std::string path = kExcel + name + ".xls";
        Opened o;
        open(o, path);
        ASSERT_EQ(o.result.status, 0);
        EXPECT_EQ(o.result.progress.back(), 100u);
        for (const std::string& line : listing(path, *o.workbook))
            ours.push_back(line);
    }
    std::ifstream committed(ZV_SOURCE_DIR "/engines/spreadsheet/xls/tests/data/xlrd-listing.txt");
    ASSERT_TRUE(committed.good());
    std::vector<std::string> theirs;
    for (std::string line; std::getline(committed, line);)
        theirs.push_back(line);
    ASSERT_FALSE(theirs.empty());
    for (size_t i = 0; i < ours.size() || i < theirs.size(); ++i)
    {
        const std::string a = i < ours.size() ? ours[i] : "(end)";
        const std::string b = i < theirs.size() ? theirs[i] : "(end)";
        if (a != b)
        {
            ADD_FAILURE() << "line " << i << ": engine " << a << " / xlrd " << b;
            break;
        }
    }
}

TEST(XlsFilter, EncryptedWorkbookLoadsWithItsPassword)
{
    Opened plain;
    open(plain, kOffice + "rc4.xls", u"Zelvane-RC4");
    ASSERT_EQ(plain.result.status, 0);
    EXPECT_GT(plain.workbook->Sheet(0)->GetCellCount(), 0);
    Opened missing;
    open(missing, kOffice + "rc4.xls");
    EXPECT_EQ(missing.result.status, -1);
}

// A write-reserved workbook (WRITEPROT and FILESHARING written by the
// workbook writer): the modify password is checked against its hash.
TEST(XlsFilter, WriteReservedWorkbook)
{
    const std::string path = zvtest::makeTempDir("zv-xlsload") + "/reserved.xls";
    {
        FILE* f = std::fopen(path.c_str(), "w+b");
        ASSERT_NE(f, nullptr);
        XlBinaryWriter writer;
        writer.start(f);
        XlFileProtection protection;
        protection.writeReserved = 1;
        protection.readOnlyRecommended = 1;
        protection.reservationVerifier =
            static_cast<int16_t>(::BASE::ProtectionUtil::CalculateMsHash(units(u"modify")));
        writer.write(protection);
        writer.finish();
        std::fclose(f);
    }
    TblFilter filter;
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    bool reserved = false, readOnly = false;
    EXPECT_EQ(filter.CheckRestrictions(&f, reserved, readOnly), 0);
    EXPECT_TRUE(reserved);
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(filter.ModifyAllowed(f, units(u"modify")));
    EXPECT_FALSE(filter.ModifyAllowed(f, units(u"other")));
    std::fclose(f);
}

// Damaged loads: a LABELSST past the shared strings leaves that cell
// empty; a unique-string count above or below the strings the table holds
// gives every string (the cells as tiny.xls's); a cell past column 255 is
// skipped with one warning; shared strings without EXTSST, a formula with
// an unknown token and an array formula without its members load.
TEST(XlsFilter, DamagedLoads)
{
    ZV_REQUIRE_TOOL("gsf");
    const std::string dir = zvtest::makeTempDir("zv-xlsload");
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/engines/spreadsheet/xls/tests/make_damaged_loads.py",
                                     dir}));
    std::ifstream manifest(dir + "/manifest.txt");
    std::string name, expected;
    int count = 0;
    const std::string tiny = ZV_SOURCE_DIR "/formats/storage/tests/data/tiny.xls";
    Opened whole;
    open(whole, tiny);
    while (manifest >> name >> expected)
    {
        SCOPED_TRACE(name);
        ++count;
        Opened o;
        int code = 0;
        try
        {
            open(o, dir + "/" + name);
        }
        catch (const CsException& e)
        {
            code = e.m_code;
        }
        if (expected == "warn")
        {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(o.result.warnings.size(), 1u);
        }
        else
        {
            EXPECT_EQ(code, std::stoi(expected));
            if (code == 0)
            {
                EXPECT_TRUE(o.result.warnings.empty());
            }
        }
        if (code == 0 && name.compare(0, 4, "sst-") == 0)
        {
            std::vector<std::string> theirs = listing(tiny, *whole.workbook), ours = listing(name, *o.workbook);
            theirs.erase(theirs.begin());
            ours.erase(ours.begin());
            EXPECT_EQ(theirs, ours);
        }
        else if (code == 0 && name == "labelsst-past.xls")
        {
            EXPECT_EQ(listing(tiny, *whole.workbook).size(), listing(name, *o.workbook).size() + 1);
        }
    }
    EXPECT_EQ(count, 7);
}

// Encrypted workbooks (RC4 with a password beyond Latin-1, CryptoAPI with
// 40- and 128-bit keys) load as xlrd reads msoffcrypto-tool's decryption;
// without a password they ask for one, a wrong one is refused.
TEST(XlsFilter, EncryptedWorkbooksMatchTheirDecryption)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("msoffcrypto-tool");
    const struct
    {
        const char* file;
        std::u16string password;
    } cases[] = {{"rc4.xls", u"Zelvane-RC4"},
                 {"rc4-unicode.xls", u"Zelvane-\u00e4\u20ac"},
                 {"cryptoapi-40.xls", u"Zelvane-CryptoAPI"},
                 {"cryptoapi-128.xls", u"Zelvane-CryptoAPI"}};
    const std::string dir = zvtest::makeTempDir("zv-xlsload");
    std::vector<std::string> plain;
    std::vector<std::string> ours;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string path = kOffice + c.file;
        const std::string decrypted = dir + "/" + c.file;
        const std::string password = ORX::ToUtf8(reinterpret_cast<const unsigned short*>(c.password.data()),
                                                 c.password.size());
        ASSERT_EQ(0, zvtest::runCommand({"msoffcrypto-tool", "-p", password, path, decrypted}));
        plain.push_back(decrypted);
        Opened none;
        open(none, path);
        EXPECT_EQ(none.result.status, -1);
        Opened wrong;
        open(wrong, path, u"Zelvane-wrong");
        EXPECT_EQ(wrong.result.status, -2);
        Opened right;
        open(right, path, c.password);
        ASSERT_EQ(right.result.status, 0);
        for (const std::string& line : listing(decrypted, *right.workbook))
            ours.push_back(line);
    }
    const std::vector<std::string> theirs =
        zvsheet::runPythonOnLines("engines/spreadsheet/xls/tests/xlrd_listing.py", plain);
    EXPECT_EQ(ours, theirs);
}

// A workbook stored with the password the format fixes opens without one:
// the filter keeps that password for the load.
TEST(XlsFilter, FixedPasswordOpensWithoutAsking)
{
    const std::string path = kOffice + "velvet.xls";
    TblFilter filter;
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    bool reserved = true, readOnly = true;
    EXPECT_EQ(filter.CheckRestrictions(&f, reserved, readOnly), 0);
    EXPECT_EQ(filter.OpenPassword(), units(u"VelvetSweatshop"));
    std::fclose(f);
    Opened o;
    open(o, path);
    EXPECT_EQ(o.result.status, 0);
    EXPECT_GT(o.workbook->Sheet(0)->GetCellCount(), 0);
}

namespace {

XlCell* numberCell(uint16_t row, int16_t column, int16_t xf, double value)
{
    XlCell* c = new XlCell();
    c->row = row;
    c->column = column;
    c->xf = xf;
    c->setNumber(value);
    return c;
}

} // namespace

// The tables of a small workbook written here: four FONT records give five
// engine fonts (4 a placeholder); FORMAT 14 (built in) is ignored, 164
// added; an XF whose parent comes later takes its own font; fAtrPat with
// pattern 0 keeps the parent's fill; the 1904 system; a shared string's
// runs keep the file's font indices; a manual sheet leaves automatic
// recalculation off.
TEST(XlsFilter, TablesMapAsTheFileHasThem)
{
    const std::string path = zvtest::makeTempDir("zv-xlsload") + "/tables.xls";
    {
        FILE* f = std::fopen(path.c_str(), "w+b");
        ASSERT_NE(f, nullptr);
        XlBinaryWriter writer;
        writer.start(f);
        XlDocumentProperties properties;
        properties.setDefault();
        properties.setDateBase(1904);
        writer.write(properties);
        XlFontTable fonts;
        fonts.setDefault();
        fonts.at(1)->weight = 700;
        fonts.at(1)->height = 280;
        writer.write(fonts);
        XlContentFormatTable formats;
        for (const auto& entry : {std::make_pair(14, "xx"), std::make_pair(164, "0.000")})
        {
            XlFormat* format = new XlFormat();
            format->id = static_cast<int16_t>(entry.first);
            XlString* text = new XlString();
            text->setString(entry.second);
            format->setString(text);
            formats.append(format);
        }
        writer.write(formats);
        XlCellFormatTable xfs;
        xfs.setDefault();
        XlXf* own = new XlXf();
        own->format = 164;
        own->parent = 0;
        own->usesPattern = 1;
        own->fillPattern = 0;
        xfs.append(own); // 21
        XlXf* later = new XlXf();
        later->parent = 30;
        later->usesFont = 0;
        later->font = 1;
        xfs.append(later); // 22
        writer.write(xfs);
        XlStringTable strings;
        XlString* rich = new XlString();
        rich->setString("rich");
        rich->appendRun(1, 1);
        strings.append(rich);
        writer.write(strings);
        XlSheetInfo info;
        info.rowBlockCount = 1;
        writer.write(info);
        XlCalculationProperties calculation;
        calculation.calculationMode = 0;
        writer.write(calculation);
        XlColumnTable columns;
        XlColInfo* grouped = new XlColInfo();
        grouped->firstColumn = 2;
        grouped->lastColumn = 3;
        grouped->width = 2560;
        grouped->hidden = 1;
        grouped->outlineLevel = 1;
        grouped->collapsed = 1;
        columns.append(grouped);
        writer.write(columns);
        XlRowBlock block;
        XlCellRow* row = new XlCellRow();
        row->init();
        row->properties->row = 0;
        row->properties->initialised = 1;
        row->properties->outlineLevel = 1;
        row->properties->collapsed = 1;
        row->takeCell(numberCell(0, 0, 21, 1.5));
        row->takeCell(numberCell(0, 1, 22, 2.5));
        block.takeRow(row);
        writer.write(block);
        writer.finish();
        std::fclose(f);
    }
    ReadWorkbook read;
    read.read(path);
    const std::unique_ptr<CWorkbook>& workbook = read.workbook;
    const Recorder& progress = read.progress;

    EXPECT_EQ(workbook->GetDateSystem(), CWorkbook::E1904);
    EXPECT_FALSE(workbook->AutomaticRecalculation());
    EXPECT_EQ(workbook->FontTable().Count(), 5);
    EXPECT_TRUE(workbook->FontTable().GetLForOutput(4) == TCellFont());
    ASSERT_EQ(workbook->StringTable().Count(), 1u);
    ASSERT_TRUE(workbook->StringTable().hasRichTextInfo(0));
    const RichTextRunList& runs = *workbook->StringTable().getRichTextInfo(0);
    ASSERT_EQ(runs.Count(), 1u);
    EXPECT_EQ(runs.begin()->characterIndex, 1);
    EXPECT_EQ(runs.begin()->fontIndex, 1);
    const ISpreadSheet& sheet = *workbook->Sheet(0);
    TCell a1(0, 0), b1(0, 1);
    ASSERT_TRUE(sheet.GetCellCopy(a1));
    ASSERT_TRUE(sheet.GetCellCopy(b1));
    const TCellFormat& first = workbook->CellFormatTable().GetLForOutput(a1.formatIndex);
    const ExcelContentFormat& format = *workbook->FormatTable().GetL(first.contentFormatIndex);
    EXPECT_EQ(format.GetId(), 164);
    EXPECT_EQ(utf8(&format.GetOriginalFormatCode()), "0.000");
    EXPECT_EQ(first.fillPattern, workbook->CellFormatTable().GetLForOutput(0).fillPattern);
    for (int i = 0; i < workbook->FormatTable().Count(); ++i)
        EXPECT_NE(utf8(&workbook->FormatTable().GetL(i)->GetOriginalFormatCode()), "xx");
    const TCellFont& font =
        workbook->FontTable().GetLForOutput(workbook->CellFormatTable().GetLForOutput(b1.formatIndex).fontIndex);
    EXPECT_EQ(font.weight, 700);
    EXPECT_EQ(font.height, 280);
    EXPECT_EQ(progress.values.front(), 0u);
    EXPECT_EQ(progress.values.back(), 100u);

    // Outline levels and collapsed groups in the engine.
    const TRowColInfo* column = sheet.Columns().Find(3);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->size, 1109); // ten 111-twip characters, less half a twip
    EXPECT_TRUE(column->hidden);
    EXPECT_EQ(column->outlineLevel, 1);
    const TRowColInfo* topRow = sheet.Rows().Find(0);
    ASSERT_NE(topRow, nullptr);
    EXPECT_EQ(topRow->outlineLevel, 1);
    EXPECT_TRUE(topRow->collapsed);
    for (int c = 0; c < 6; ++c)
    {
        const TRowColInfo* info = sheet.Columns().Find(c);
        EXPECT_EQ(c == 2 || c == 3, info && info->collapsed) << c;
    }
}

// A font is underlined by its underline byte: writers that set the byte
// alone (Apache POI; LibreOffice's first font) leave the attribute word's
// underline bit clear, which BIFF8 readers ignore. LibreOffice and xlrd show
// such a font underlined; the engine took it as not underlined, and the
// save wrote it so. The bit with no underline byte underlines nothing.
TEST(XlsFilter, FontsAreUnderlinedByTheirUnderlineByte)
{
    const struct
    {
        bool bit;
        int32_t style;
        uint32_t kind;
    } cases[] = {{false, 1, 1}, {false, 2, 2}, {false, 0x21, 5}, {false, 0x22, 6},
                 {true, 1, 1},  {true, 0, 0},  {false, 0, 0}};
    const size_t count = sizeof cases / sizeof cases[0];
    const std::string path = zvtest::makeTempDir("zv-xlsload-underline") + "/underline.xls";
    {
        FILE* f = std::fopen(path.c_str(), "w+b");
        ASSERT_NE(f, nullptr);
        XlBinaryWriter writer;
        writer.start(f);
        XlFontTable fonts;
        fonts.setDefault();
        for (size_t i = 0; i < count; ++i)
        {
            XlFont* font = new XlFont();
            XlString* name = new XlString();
            name->setString(("Uline" + std::to_string(i)).c_str());
            font->setName(name);
            font->underlineStyle = cases[i].style;
            fonts.append(font);
        }
        writer.write(fonts);
        writer.finish();
        std::fclose(f);
    }
    // The writer sets the bit for every underline byte: clear it in the file
    // where the case has none (the name's count and option byte follow the
    // 14 bytes of the body before it; the attribute word is the second).
    std::string bytes = zvtest::readFile(path);
    for (size_t i = 0; i < count; ++i)
    {
        const std::string name = std::string("\x06\x00Uline", 7) + std::to_string(i);
        const size_t at = bytes.find(name);
        ASSERT_NE(std::string::npos, at) << i;
        ASSERT_GE(at, 12u);
        char& attributes = bytes[at - 12];
        EXPECT_EQ(cases[i].style != 0, (attributes & 4) != 0) << i;
        attributes = static_cast<char>(cases[i].bit ? (attributes | 4) : (attributes & ~4));
    }
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ReadWorkbook read;
    read.read(path);
    // Font indexes skip 4: the cases are fonts 5 on.
    const TFontTable& table = read.workbook->FontTable();
    ASSERT_EQ(static_cast<size_t>(table.Count()), 5 + count);
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(cases[i].kind, table.GetLForOutput(static_cast<int>(5 + i)).styleFlags & 7u) << i;
}

namespace {

// One row's cell of the workbook writeCellsWorkbook writes.
struct CellPlan
{
    enum Kind
    {
        kNumber,
        kShared, // a shared string's index (LABELSST)
        kInline, // a text of the cell's own (LABEL), read as a cell object
        kBoolean,
        kError
    };
    uint16_t row;
    int16_t column;
    int16_t xf;
    Kind kind;
    double value;
};

// A workbook of the default tables, one shared string "shared" and one row
// block holding cells, written by the record writer.
void writeCellsWorkbook(const std::string& path, const std::vector<CellPlan>& cells)
{
    FILE* f = std::fopen(path.c_str(), "w+b");
    ASSERT_NE(f, nullptr);
    XlBinaryWriter writer;
    writer.start(f);
    XlDocumentProperties properties;
    properties.setDefault();
    writer.write(properties);
    XlFontTable fonts;
    fonts.setDefault();
    writer.write(fonts);
    XlCellFormatTable xfs;
    xfs.setDefault();
    XlXf* own = new XlXf();
    own->parent = 0;
    own->format = 10;
    xfs.append(own); // 21
    writer.write(xfs);
    XlStringTable strings;
    XlString* shared = new XlString();
    shared->setString("shared");
    strings.append(shared);
    writer.write(strings);
    XlSheetInfo info;
    info.rowBlockCount = 1;
    writer.write(info);
    XlRowBlock block;
    std::map<uint16_t, XlCellRow*> rows;
    for (const CellPlan& plan : cells)
    {
        XlCellRow*& row = rows[plan.row];
        if (!row)
        {
            row = new XlCellRow();
            row->init();
            row->properties->row = plan.row;
            row->properties->initialised = 1;
        }
        XlCell* c = new XlCell();
        c->row = plan.row;
        c->column = plan.column;
        c->xf = plan.xf;
        switch (plan.kind)
        {
        case CellPlan::kNumber:
            c->setNumber(plan.value);
            break;
        case CellPlan::kShared:
            c->setStringIndex(static_cast<int32_t>(plan.value));
            break;
        case CellPlan::kInline:
        {
            XlString* text = new XlString();
            text->setString("inline");
            text->setIndex(-1);
            c->takeString(text);
            break;
        }
        case CellPlan::kBoolean:
            c->setBoolean(plan.value != 0);
            break;
        case CellPlan::kError:
            c->setError(static_cast<XlErrorEnum>(static_cast<int>(plan.value)));
            break;
        }
        row->takeCell(c);
    }
    for (auto& entry : rows)
        block.takeRow(entry.second);
    writer.write(block);
    writer.finish();
    std::fclose(f);
}

} // namespace

// The cells of a row block whose records the reader takes without a cell
// object, beside cells it reads into one (LABEL) in the same rows: each
// value, and the format of its XF, or the default one for an XF past the
// table or above 0x7FFF, as the slow path gives them; a cell past column
// 255 is skipped with a warning. A shared string past the table leaves
// that cell empty and the cells after it loaded.
TEST(XlsFilter, PlainCellsOfARowBlock)
{
    const std::string dir = zvtest::makeTempDir("zv-xlsload");
    const std::string good = dir + "/plain.xls";
    writeCellsWorkbook(good, {{0, 0, 21, CellPlan::kNumber, 1.5},
                              {0, 1, 21, CellPlan::kInline, 0},
                              {0, 2, 200, CellPlan::kNumber, -2.25},
                              {0, 3, -1, CellPlan::kBoolean, 1},
                              {0, 4, 15, CellPlan::kError, 7},
                              {1, 0, 15, CellPlan::kShared, 0},
                              {1, 1, 21, CellPlan::kInline, 0},
                              {1, 2, 21, CellPlan::kBoolean, 0},
                              {1, 300, 15, CellPlan::kNumber, 9}});
    Opened o;
    open(o, good);
    ASSERT_EQ(o.result.status, 0);
    EXPECT_EQ(o.result.warnings.size(), 1u);
    const ISpreadSheet& sheet = *o.workbook->Sheet(0);
    EXPECT_EQ(sheet.GetCellCount(), 8);
    auto cell = [&](int row, int column) {
        TCell c(row, column);
        EXPECT_TRUE(sheet.GetCellCopy(c)) << row << "," << column;
        return c;
    };
    const TCell a1 = cell(0, 0), b1 = cell(0, 1), c1 = cell(0, 2), d1 = cell(0, 3), e1 = cell(0, 4);
    const TCell a2 = cell(1, 0), b2 = cell(1, 1), c2 = cell(1, 2);
    EXPECT_EQ(a1.value.GetNumber(), 1.5);
    EXPECT_EQ(c1.value.GetNumber(), -2.25);
    EXPECT_EQ(d1.value.type, TCellData::EBoolean);
    EXPECT_TRUE(d1.value.GetBoolean());
    EXPECT_EQ(e1.value.type, TCellData::EError);
    EXPECT_EQ(e1.value.GetErrorKind(), int(TCellData::EDivZero));
    EXPECT_EQ(a2.value.type, TCellData::EString);
    EXPECT_EQ(utf8(o.workbook->StringTable().GetL(a2.value.GetStringIndex())), "shared");
    EXPECT_EQ(utf8(o.workbook->StringTable().GetL(b1.value.GetStringIndex())), "inline");
    EXPECT_EQ(c2.value.type, TCellData::EBoolean);
    EXPECT_FALSE(c2.value.GetBoolean());
    // XF 21 the same whichever way the cell was read; no format of its own
    // past the table or for a negative XF.
    EXPECT_NE(int(a1.formatIndex), 0);
    EXPECT_EQ(int(a1.formatIndex), int(b1.formatIndex));
    EXPECT_EQ(int(c2.formatIndex), int(b2.formatIndex));
    EXPECT_EQ(int(c1.formatIndex), 0);
    EXPECT_EQ(int(d1.formatIndex), 0);
    EXPECT_EQ(int(e1.formatIndex), int(a2.formatIndex));
    for (const TCell& c : {a1, b1, c1, d1, e1, a2, b2, c2})
        EXPECT_EQ(c.formulaIndex, -1);

    const std::string damaged = dir + "/damaged.xls";
    writeCellsWorkbook(damaged, {{0, 0, 15, CellPlan::kNumber, 1},
                                 {0, 1, 15, CellPlan::kShared, 0},
                                 {0, 2, 15, CellPlan::kShared, 5},
                                 {0, 3, 15, CellPlan::kNumber, 4}});
    ReadWorkbook read;
    const std::unique_ptr<CWorkbook>& workbook = read.workbook;
    int code = 0;
    try
    {
        read.read(damaged);
    }
    catch (const CsException& e)
    {
        code = e.m_code;
    }
    EXPECT_EQ(code, 0);
    TCell kept(0, 1), emptied(0, 2), after(0, 3);
    EXPECT_TRUE(workbook->Sheet(0)->GetCellCopy(kept));
    EXPECT_EQ(int(kept.value.type), int(TCellData::EString));
    if (workbook->Sheet(0)->GetCellCopy(emptied))
    {
        EXPECT_EQ(int(emptied.value.type), int(TCellData::EEmpty));
    }
    ASSERT_TRUE(workbook->Sheet(0)->GetCellCopy(after));
    EXPECT_EQ(after.value.GetNumber(), 4);
}

// A row block whose records are damaged fails the load with the reader's
// error after the blocks before it went into the sheet, whole, and none
// after it.
TEST(XlsFilter, DamagedRowBlockKeepsTheBlocksBefore)
{
    const std::string path = zvtest::makeTempDir("zv-xlsload") + "/blocks.xls";
    std::vector<CellPlan> cells;
    for (uint16_t row = 0; row < 320; ++row)
        cells.push_back({row, 0, 15, row == 200 ? CellPlan::kInline : CellPlan::kNumber, row + 0.5});
    writeCellsWorkbook(path, cells);
    // The LABEL of row 200 (block 6) gives its text more characters than
    // the record holds.
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string record("\x04\x02\x0f\x00\xc8\x00\x00\x00", 8);
    const size_t at = bytes.find(record);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes.find(record, at + 1), std::string::npos);
    bytes[at + 10] = '\x00';
    bytes[at + 11] = '\x7f';
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    Opened o;
    int code = 0;
    try
    {
        open(o, path);
    }
    catch (const CsException& e)
    {
        code = e.m_code;
    }
    EXPECT_EQ(code, 3002);
    const ISpreadSheet& sheet = *o.workbook->Sheet(0);
    EXPECT_EQ(sheet.GetCellCount(), 192);
    TCell last(191, 0), next(192, 0);
    ASSERT_TRUE(sheet.GetCellCopy(last));
    EXPECT_EQ(last.value.GetNumber(), 191.5);
    EXPECT_FALSE(sheet.GetCellCopy(next));
}

// A chart sheet first: the workbook's own sheet becomes the chart sheet's
// placeholder, nothing of it is read as cells; the worksheet after it loads.
TEST(XlsFilter, ChartSheetFirst)
{
    const std::string path = zvtest::makeTempDir("zv-xlsload") + "/chartfirst.xls";
    {
        FILE* f = std::fopen(path.c_str(), "w+b");
        ASSERT_NE(f, nullptr);
        XlBinaryWriter writer;
        writer.start(f);
        XlSheetInfoTable sheets;
        for (const auto& entry : {std::make_pair("Chart1", 2), std::make_pair("Numbers", 0)})
        {
            XlBoundSheet* sheet = new XlBoundSheet();
            XlString* name = new XlString();
            name->setString(entry.first);
            sheet->setName(name);
            sheet->sheetType = static_cast<uint32_t>(entry.second);
            sheets.append(sheet);
        }
        writer.write(sheets);
        XlSheetInfo chart;
        chart.substreamType = 0x0020;
        writer.write(chart);
        const std::vector<unsigned char> records = {0x02, 0x10, 0x10, 0x00, 0, 0, 0, 0, 0, 0, 0, 0,
                                                    0, 0, 0, 0, 0, 0, 0, 0}; // CHART
        uint32_t n = static_cast<uint32_t>(records.size());
        writer.getStream()->write(records.data(), &n);
        XlSheetInfo numbers;
        numbers.rowBlockCount = 1;
        writer.write(numbers);
        XlRowBlock block;
        XlCellRow* row = new XlCellRow();
        row->init();
        row->properties->row = 3;
        row->properties->initialised = 1;
        row->takeCell(numberCell(3, 2, 15, 42));
        block.takeRow(row);
        writer.write(block);
        writer.finish();
        std::fclose(f);
    }
    Opened o;
    open(o, path);
    ASSERT_EQ(o.result.status, 0);
    ASSERT_EQ(o.workbook->SheetCount(), 2);
    EXPECT_EQ(o.workbook->Sheet(0)->GetSheetType(), ISpreadSheet::EChartSheet);
    EXPECT_EQ(utf8(&o.workbook->Sheet(0)->Name()), "Chart1");
    EXPECT_EQ(o.workbook->Sheet(0)->GetCellCount(), 0);
    EXPECT_EQ(o.workbook->Sheet(1)->GetSheetType(), ISpreadSheet::EWorksheet);
    EXPECT_EQ(utf8(&o.workbook->Sheet(1)->Name()), "Numbers");
    TCell cell(3, 2);
    ASSERT_TRUE(o.workbook->Sheet(1)->GetCellCopy(cell));
    EXPECT_EQ(cell.value.GetNumber(), 42);
}

// After the load the application's recalculation engine builds its graph
// and recalculates everything, with automatic recalculation on whatever the
// file said.
TEST(XlsFilter, OpenRecalculatesAfterTheLoad)
{
    DefaultWorkbookStrings strings;
    FunctionRegistry functions;
    std::unique_ptr<CWorkbook> workbook(WorkbookFactory::CreateL(strings, functions));
    zvdoc::Log log;
    zvdoc::RecordingEngine engine(log);
    XlsOpenResult result;
    FILE* f = std::fopen((kExcel + "formulas.xls").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    ORX::XlsFilter::XlsOpenWorkbook(f, ORX::zvstring(), *workbook, result, &engine);
    std::fclose(f);
    EXPECT_EQ(log, zvdoc::Log({"engine Init", "engine GlobalRecalculate"}));
    EXPECT_TRUE(workbook->AutomaticRecalculation());
}

// LibreOffice's workbook of one call of each built-in function (the
// functions' own fixture), opened as the application opens it (with the
// full recalculation): every formula gives the value LibreOffice stored,
// but for the known differences below.
TEST(XlsFilter, RecalculatedFormulasGiveTheStoredValues)
{
    const std::map<std::string, std::string> differences = {
        {"=RAND()", "a new random number"},
        {"=NOW()", "the clock"},
        {"=TODAY()", "the clock"},
        {"=DAY(1)", "serial 1 is 31 December 1899 to LibreOffice, 1 January 1900 here"},
        {"=MONTH(1)", "as DAY(1)"},
        {"=YEAR(1)", "as DAY(1)"},
        {"=IRR(A1:A2)", "cash flows of one sign: #NUM! here, #N/A in LibreOffice"},
        {"=DATEVALUE(\"2000-01-01\")", "the engine reads this ISO date otherwise (noticed, not the filter's)"},
    };
    const std::string path = ZV_SOURCE_DIR "/engines/spreadsheet/functions/tests/data/calls.xls";
    Opened stored;
    open(stored, path);
    Opened recalculated;
    recalculated.workbook.reset(WorkbookFactory::CreateL(recalculated.strings, recalculated.functions));
    TB_DependencyRecalcEngine engine;
    {
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        ORX::XlsFilter::XlsOpenWorkbook(f, ORX::zvstring(), *recalculated.workbook, recalculated.result, &engine);
        std::fclose(f);
    }
    ASSERT_EQ(recalculated.result.status, 0);
    const ISpreadSheet& before = *stored.workbook->Sheet(0);
    const ISpreadSheet& after = *recalculated.workbook->Sheet(0);
    int formulas = 0;
    for (const auto& entry : before)
    {
        const TCell& cell = entry.second;
        if (cell.formulaIndex < 0)
            continue;
        ++formulas;
        const TCellRef at(cell.key >> 8, cell.key & 0xFF);
        std::unique_ptr<CsString> text(
            stored.workbook->FormulaTable().GetL(cell.formulaIndex)->BuildStringForDisplayPurposes(before, at));
        if (differences.count(utf8(text.get())))
            continue;
        SCOPED_TRACE(utf8(text.get()));
        TCell now(at);
        ASSERT_TRUE(after.GetCellCopy(now));
        ASSERT_EQ(now.value.type, cell.value.type);
        if (now.value.type == TCellData::ENumber)
            EXPECT_NEAR(now.value.GetNumber(), cell.value.GetNumber(), 1e-13 * (1 + std::fabs(cell.value.GetNumber())));
        else
            EXPECT_TRUE(now.value == cell.value);
    }
    EXPECT_EQ(formulas, 120);
}

}  // namespace xls_load_test

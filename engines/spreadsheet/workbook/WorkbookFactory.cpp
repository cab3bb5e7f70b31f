/*
 * Builds a ready workbook by filling its tables one after another and then adding one sheet, with
 * names and format codes fetched from the string provider. The tables refer to each other by
 * position: cell formats name fonts and number formats by index, and styles name an entry of the
 * style name table. The built-in format table serves twice, to create the formats and later to
 * recognise them.
 */
#include "engines/spreadsheet/workbook/WorkbookFactory.h"

#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/CSpreadSheet.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "foundation/base/CsException.h"

#include <memory>

namespace ORX {
namespace TB_Engine {

namespace {

const int kRows = 65536;
const int kColumns = 256;

// 0xRRGGBB as the palette stores it, 0x00BBGGRR.
constexpr unsigned bgr(unsigned rgb)
{
    // Swaps the outer bytes and leaves green in place: 0xFF9900 gives 0xFF | 0x9900 | 0, which is
    // 0x0099FF.
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// A null from the provider becomes an empty string, so callers can dereference the result without
// a test.
std::unique_ptr<CsString> text(const CWorkbook& workbook, int id)
{
    std::unique_ptr<CsString> s(workbook.StringProvider()->CreateWorkbookString(id));
    if (!s)
        s.reset(new CsString());
    return s;
}

} // namespace

// The first number asks the string provider for the code, the second is the id the format gets in
// the workbook. They agree up to 22; from 23 on the id is 14 higher, so 23 gives 37 and 35 gives
// 49. The loops stop at the first negative second number, so the closing pair must stay last.
const int WorkbookFactory::kBuiltInFormats[][2] = {
    {0, 0},   {1, 1},   {2, 2},   {3, 3},   {4, 4},   {5, 5},   {6, 6},   {7, 7},   {8, 8},   {9, 9},
    {10, 10}, {11, 11}, {12, 12}, {13, 13}, {14, 14}, {15, 15}, {16, 16}, {17, 17}, {18, 18}, {19, 19},
    {20, 20}, {21, 21}, {22, 22}, {23, 37}, {24, 38}, {25, 39}, {26, 40}, {27, 41}, {28, 42}, {29, 43},
    {30, 44}, {31, 45}, {32, 46}, {33, 47}, {34, 48}, {35, 49}, {-1, -1}};

// Entries 8 to 63 are the file format's default palette; 0 to 7 repeat 8 to 15.
const unsigned WorkbookFactory::kDefaultPalette[64] = {
    bgr(0x000000), bgr(0xFFFFFF), bgr(0xFF0000), bgr(0x00FF00), bgr(0x0000FF), bgr(0xFFFF00), bgr(0xFF00FF),
    bgr(0x00FFFF), bgr(0x000000), bgr(0xFFFFFF), bgr(0xFF0000), bgr(0x00FF00), bgr(0x0000FF), bgr(0xFFFF00),
    bgr(0xFF00FF), bgr(0x00FFFF), bgr(0x800000), bgr(0x008000), bgr(0x000080), bgr(0x808000), bgr(0x800080),
    bgr(0x008080), bgr(0xC0C0C0), bgr(0x808080), bgr(0x9999FF), bgr(0x993366), bgr(0xFFFFCC), bgr(0xCCFFFF),
    bgr(0x660066), bgr(0xFF8080), bgr(0x0066CC), bgr(0xCCCCFF), bgr(0x000080), bgr(0xFF00FF), bgr(0xFFFF00),
    bgr(0x00FFFF), bgr(0x800080), bgr(0x800000), bgr(0x008080), bgr(0x0000FF), bgr(0x00CCFF), bgr(0xCCFFFF),
    bgr(0xCCFFCC), bgr(0xFFFF99), bgr(0x99CCFF), bgr(0xFF99CC), bgr(0xCC99FF), bgr(0xFFCC99), bgr(0x3366FF),
    bgr(0x33CCCC), bgr(0x99CC00), bgr(0xFFCC00), bgr(0xFF9900), bgr(0xFF6600), bgr(0x666699), bgr(0x969696),
    bgr(0x003366), bgr(0x339966), bgr(0x003300), bgr(0x333300), bgr(0x993300), bgr(0x993366), bgr(0x333399),
    bgr(0x333333)};

CWorkbook* WorkbookFactory::CreateL(IWorkbookStrings& strings, FunctionRegistry& functions)
{
    // Held here until every table is filled, so a throw in any step deletes the workbook.
    std::unique_ptr<CWorkbook> workbook(CWorkbook::NewL(strings, functions));
    CreateDefaultColorTableL(*workbook);
    CreateDefaultFontTableL(*workbook);
    CreateDefaultContentFormatTableL(*workbook);
    CreateDefaultCellFormatTableL(*workbook);
    CreateDefaultStyleTableL(*workbook);
    CreateDefaultWorksheetsL(*workbook);
    return workbook.release();
}

ISpreadSheet* WorkbookFactory::CreateEmptyWorksheetL(CWorkbook& workbook, const CsString& name,
                                                     ISpreadSheet::SheetType type, int rows, int cols)
{
    // Owned here until it has its size and name; when either call throws, the sheet is deleted and
    // the caller gets nothing.
    std::unique_ptr<ISpreadSheet> sheet(CSpreadSheet::NewL(workbook, type));
    sheet->ResetL(rows, cols);
    sheet->SetNameL(name);
    return sheet.release();
}

ISpreadSheet* WorkbookFactory::CreateEmptyWorksheetL(CWorkbook& workbook, int number, ISpreadSheet::SheetType type,
                                                     int rows, int cols)
{
    std::unique_ptr<CsString> name = text(workbook, IWorkbookStrings::ESheet);
    AppendNum(*name, number);
    return CreateEmptyWorksheetL(workbook, *name, type, rows, cols);
}

void WorkbookFactory::CreateDefaultColorTableL(CWorkbook& workbook)
{
    TColorTable& colors = workbook.ColorTable();
    colors.Reset();
    for (int i = 0; i < 64; ++i)
        colors.ReserveAndSetL(i, kDefaultPalette[i]);
}

void WorkbookFactory::CreateDefaultFontTableL(CWorkbook& workbook)
{
    std::unique_ptr<CsString> name = text(workbook, IWorkbookStrings::EArial);
    // All five fonts share this one name entry, so fonts 0, 1 and 2, which the default cell
    // formats name, look alike.
    const int nameIndex = workbook.FontNameTable().AddL(name.release());
    TCellFont font;
    font.nameIndex = nameIndex;
    font.height = 200;
    font.weight = 400;
    // Five entries, so that index 4, which files never use, exists too.
    for (int i = 0; i < 5; ++i)
        workbook.FontTable().AppendL(font);
}

void WorkbookFactory::CreateDefaultContentFormatTableL(CWorkbook& workbook)
{
    // Steps through the table as a flat run of ints, two at a time, so pair[0] is the provider's
    // number and pair[1] the format id.
    for (const int* pair = kBuiltInFormats[0]; pair[1] >= 0; pair += 2)
    {
        std::unique_ptr<CsString> code(workbook.StringProvider()->CreateContentFormatString(pair[0]));
        if (!code)
            code.reset(new CsString());
        workbook.FormatTable().AddL(new ExcelContentFormat(pair[1], *code));
    }
}

bool WorkbookFactory::IsBuiltInFormat(const CWorkbook& workbook, const ExcelContentFormat& format)
{
    for (const int* pair = kBuiltInFormats[0]; pair[1] >= 0; pair += 2)
    {
        if (pair[1] != format.GetId())
            continue;
        std::unique_ptr<CsString> code(workbook.StringProvider()->CreateContentFormatString(pair[0]));
        // A missing code counts as empty here because the format table was filled the same way;
        // otherwise such a format would not be recognised as built in. For id 37 the pair is (23,
        // 37), so the code compared is the provider's number 23.
        return code ? *code == format.GetOriginalFormatCode() : format.GetOriginalFormatCode().m_ulCount == 0;
    }
    // Ids without a pair, such as 23 to 36, end here without the provider being asked.
    return false;
}

void WorkbookFactory::CreateDefaultCellFormatTableL(CWorkbook& workbook)
{
    // (font, number format, parent, style, protection) of the default XF
    // records of a BIFF8 workbook; positions matter, so equal entries stay.
    static const int kFormats[21][5] = {
        {0, 0, 0xFFF, 1, 0}, {1, 0, 0xFFF, 1, 1}, {1, 0, 0xFFF, 1, 1}, {2, 0, 0xFFF, 1, 1}, {2, 0, 0xFFF, 1, 1},
        {0, 0, 0xFFF, 1, 1}, {0, 0, 0xFFF, 1, 1}, {0, 0, 0xFFF, 1, 1}, {0, 0, 0xFFF, 1, 1}, {0, 0, 0xFFF, 1, 1},
        {0, 0, 0xFFF, 1, 1}, {0, 0, 0xFFF, 1, 1}, {0, 0, 0xFFF, 1, 1}, {0, 0, 0xFFF, 1, 1}, {0, 0, 0xFFF, 1, 1},
        {0, 0, 0, 0, 0},     {1, 29, 0xFFF, 1, 1}, {1, 27, 0xFFF, 1, 1}, {1, 30, 0xFFF, 1, 1}, {1, 28, 0xFFF, 1, 1},
        {1, 9, 0xFFF, 1, 1}};
    // The second column counts rows of kBuiltInFormats, not Excel ids: 29 is the row (29, 43), and
    // no pair has an id from 27 to 30. Entry 15 is the only one that is not a style, and its
    // parent is entry 0.
    for (const int* f : kFormats)
        workbook.CellFormatTable().AppendL(TCellFormat(f[0], f[1], f[2], f[3] != 0, f[4] != 0));
}

void WorkbookFactory::CreateDefaultStyleTableL(CWorkbook& workbook)
{
    for (int i = 0; i < 9; ++i)
    {
        // The provider's style names must have consecutive ids: i = 0 takes EFirstStyleName and
        // built-in number 1, i = 8 takes EFirstStyleName + 8 and number 9.
        std::unique_ptr<CsString> name = text(workbook, IWorkbookStrings::EFirstStyleName + i);
        TCellStyle style;
        style.styleNameIndex = workbook.StyleNameTable().AddL(name.release());
        style.builtInStyleNumber = i + 1;
        workbook.StyleTable().AddL(style);
    }
}

void WorkbookFactory::CreateDefaultWorksheetsL(CWorkbook& workbook)
{
    workbook.AddWorksheet(CreateEmptyWorksheetL(workbook, 1, ISpreadSheet::SheetType(0), kRows, kColumns));
}

} // namespace TB_Engine
} // namespace ORX

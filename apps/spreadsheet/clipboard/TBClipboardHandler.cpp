/*
 * Moves blocks of cells between the active sheet and the clipboard. Copying takes snapshots of the
 * selection, with formats reduced to values that mean the same in another workbook, then archives
 * and saves them; a cut also clears the cells and records the block. Pasting checks the block,
 * collects its changes as operations in one compound and runs that at the end. Two mutex-guarded
 * globals, g_looks and g_cut, hold what this process remembers of its last copy and cut; a paste
 * uses them when the clipboard's archive bytes match the remembered ones.
 */
#include "apps/spreadsheet/clipboard/TBClipboardHandler.h"

#include "apps/spreadsheet/clipboard/CellInfo.h"
#include "apps/spreadsheet/clipboard/TBClipboard.h"
#include "apps/spreadsheet/core/EngineProxy.h"
#include "apps/spreadsheet/core/TabulorContainer.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/ShiftReferences.h"
#include "engines/spreadsheet/formula/TokenVisitor.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/CellStyles.h"
#include "engines/spreadsheet/workbook/TB_Command_Utils.h"
#include "engines/spreadsheet/workbook/CellRangeCollection.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/NameLinkTable.h"
#include "engines/spreadsheet/workbook/TB_Color.h"
#include "engines/spreadsheet/workbook/TB_EditContext.h"
#include "engines/spreadsheet/workbook/TB_Operation.h"
#include "engines/spreadsheet/workbook/TB_Operation_InsertDelete.h"
#include "engines/spreadsheet/workbook/TB_Operation_MultiCellsBase.h"
#include "engines/spreadsheet/workbook/TB_Operation_ResizeRowsAndOrColumns.h"
#include "engines/spreadsheet/workbook/TB_Operation_SetCellValue.h"
#include "engines/spreadsheet/workbook/TCellFacade.h"
#include "engines/spreadsheet/workbook/TCellFormat.h"
#include "engines/spreadsheet/workbook/Tabulor_DOM.h"
#include "formats/excel/XlName.h"
#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <tuple>

namespace ORX {
namespace TB_App {

using namespace ORX::TB_Engine;

namespace {

// These are counts, while kMaxRow and kMaxCol in the paste code are last indexes. A block as tall
// as kSheetRows is treated as whole columns, one as wide as kSheetCols as whole rows.
const int kSheetRows = 65536;
const int kSheetCols = 256;

std::u16string unitsOf(const CsString* s)
{
    return s && s->m_pBuffer ? std::u16string(reinterpret_cast<const char16_t*>(s->m_pBuffer), s->m_ulCount)
                             : std::u16string();
}

// Takes an owned text the engine handed out.
std::u16string takeUnits(CsString* s)
{
    const std::u16string units = unitsOf(s);
    delete s;
    return units;
}

CsString csOf(const std::u16string& units)
{
    CsString s;
    if (!units.empty())
        s.append(reinterpret_cast<const unsigned short*>(units.data()), static_cast<uint32_t>(units.size()));
    return s;
}

CellRangeCollectionPtr rangeOn(ISpreadSheet* sheet, int top, int left, int bottom, int right)
{
    CellRangeCollectionPtr ranges(new CellRangeCollection());
    ranges->push_back(TCellRangeEx(TCellRange(top, left, bottom, right), sheet, sheet));
    return ranges;
}

// The most units a cell's text may have in either file format.
constexpr size_t kMaxCellText = 32767;

void showAlert(TabulorController& controller, const char16_t* messageKey, const char16_t* titleKey = u"Paste error")
{
    const std::u16string title = TabulorLocalizedString(titleKey);
    const std::u16string message = TabulorLocalizedString(messageKey);
    const std::u16string button = TabulorLocalizedString(u"OK");
    PerformOnContainer(
        controller.GetContainer(), [=](TabulorContainer& container) { container.showAlert(title, message, button); },
        true);
}

// Whether the engine's byte-code reader reads every token of the bytes.
bool readableFormula(const CWorkbook& workbook, const CellInfo& info)
{
    // A dry run: the visitor is there to make Accept walk the tokens, and nothing is read from it
    // afterwards. Paste calls this before it queues a formula, since the stored lengths can agree
    // with each other while the bytes still do not decode.
    try
    {
        Formula formula;
        formula.Initialize(info.formulaData.data(), info.tokenLength, info.totalStreamLength);
        FormulaEvaluation::IgnoringTokenVisitor visitor;
        formula.Accept(visitor, workbook.Functions());
        return true;
    }
    catch (const CsException&)
    {
        return false;
    }
}

// A snapshot of the own format of a row or column run, or null.
pf::Ref<CellInfo> runSnapshot(const ISpreadSheet& sheet, const TRowColInfo* run)
{
    // Index 0 is the format that the paste lays row and column snapshots over, so a run that uses
    // it needs no snapshot. Null makes the paste queue no format for that row or column.
    if (!run || run->cellFormatIndex < 1)
        return nullptr;
    TCellFormat format;
    try
    {
        sheet.Workbook().CellFormatTable().GetL(run->cellFormatIndex, format);
    }
    catch (const CsException&)
    {
        return nullptr;
    }
    pf::Ref<CellInfo> info = pf::make<CellInfo>();
    TBClipboardHandler::FillCellInfo(sheet, format, *info);
    return info;
}

} // namespace

namespace {

// A gradient as the clipboard stores it: kind (1 byte), angle, left, right,
// top and bottom (8-byte numbers), the stop count (2 bytes), then per stop
// its position, its colour's kind (1 byte), value (4 bytes) and tint; all
// little-endian.
void putBytes(std::vector<uint8_t>& out, uint64_t v, int n)
{
    // Lowest byte first, whatever the machine's own order: 0x0102 in two bytes gives 02, then 01.
    // PackedReader::take builds the value back the same way.
    for (int i = 0; i < n; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void putNumber(std::vector<uint8_t>& out, double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    putBytes(out, bits, 8);
}

// The fixed part takes 1 + 5 * 8 + 2 = 43 bytes and a stop 8 + 1 + 4 + 8 = 21, so a gradient with
// two stops takes 85. unpackedGradient reads in this same order, and a change here needs one
// there.
std::vector<uint8_t> packedGradient(const TCellGradient& g)
{
    std::vector<uint8_t> out;
    putBytes(out, g.kind == TCellGradient::EPath ? 1 : 0, 1);
    for (double v : {g.degree, g.left, g.right, g.top, g.bottom})
        putNumber(out, v);
    // The count has two bytes, so at most 65,535 stops are written. The loop uses the capped value
    // too, which keeps the count and the stops that follow in agreement.
    const size_t count = std::min<size_t>(g.stops.size(), 0xFFFF);
    putBytes(out, count, 2);
    for (size_t i = 0; i < count; ++i)
    {
        putNumber(out, g.stops[i].position);
        putBytes(out, static_cast<uint32_t>(g.stops[i].color.kind), 1);
        putBytes(out, g.stops[i].color.value, 4);
        putNumber(out, g.stops[i].color.tint);
    }
    return out;
}

// Reads packed bytes in order and remembers the first failure: once ok is false, take gives 0 and
// moves no further. unpackedGradient can therefore read a run of fields and test ok afterwards.
struct PackedReader
{
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
    bool ok = true;
    uint64_t take(size_t n)
    {
        if (!ok || bytes.size() - at < n)
        {
            ok = false;
            return 0;
        }
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i)
            v |= static_cast<uint64_t>(bytes[at + i]) << (8 * i);
        at += n;
        return v;
    }
    double number()
    {
        const uint64_t bits = take(8);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        // Infinity and NaN are possible bit patterns of a double, so they are caught here and fail
        // the whole gradient.
        if (!std::isfinite(v))
            ok = false;
        return v;
    }
};

// False for bytes that are no whole gradient with stops.
bool unpackedGradient(const std::vector<uint8_t>& bytes, TCellGradient& g)
{
    PackedReader r{bytes};
    g = TCellGradient();
    g.kind = r.take(1) == 1 ? TCellGradient::EPath : TCellGradient::ELinear;
    g.degree = r.number();
    g.left = r.number();
    g.right = r.number();
    g.top = r.number();
    g.bottom = r.number();
    const size_t count = static_cast<size_t>(r.take(2));
    // Testing r.ok ends the loop at the first short read, so a count of 65,535 in front of a few
    // bytes does not add that many empty stops.
    for (size_t i = 0; i < count && r.ok; ++i)
    {
        TCellGradient::Stop stop;
        stop.position = r.number();
        const uint64_t kind = r.take(1);
        const uint32_t value = static_cast<uint32_t>(r.take(4));
        const double tint = r.number();
        // A colour is rebuilt by its kind, with parts out of range cut back: an RGB value keeps
        // its low 24 bits, and a theme tint outside -1 to 1 becomes 0, as 1.5 would. A kind that
        // is neither of these two is taken as an index.
        if (kind == TB_Color::kRgb)
            stop.color = TB_Color::Rgb(value & 0xFFFFFFu);
        else if (kind == TB_Color::kThemed)
            stop.color = TB_Color::Themed(static_cast<int>(value & 0xFF), tint >= -1 && tint <= 1 ? tint : 0);
        else
            stop.color = TB_Color::Indexed(static_cast<int>(value));
        g.stops.push_back(stop);
    }
    // The position must equal the size, so bytes left over after the last stop also make the
    // gradient invalid.
    return r.ok && r.at == bytes.size() && !g.stops.empty();
}

} // namespace

// Copies a format into a snapshot in terms that do not depend on this workbook's tables: font and
// number format as texts, colours as resolved values. It serves cells, row and column runs and, by
// calling itself, the look of a style. A font or number format lookup that throws CsException
// leaves its fields at their defaults. The cell's text and formula fields are not touched here.
void TBClipboardHandler::FillCellInfo(const ISpreadSheet& sheet, const TCellFormat& format, CellInfo& info)
{
    const CWorkbook& workbook = sheet.Workbook();
    TCellFont font;
    bool hasFont = true;
    try
    {
        workbook.FontTable().GetL(format.fontIndex, font);
    }
    catch (const CsException&)
    {
        hasFont = false; // a damaged file's font index: the snapshot keeps no font
    }
    if (hasFont)
    {
        try
        {
            // Caught on its own so that a missing name still leaves size and style flags in the
            // snapshot. The name then stays empty, and Paste takes an empty name in a cell as no
            // format at all.
            info.fontName = unitsOf(workbook.FontNameTable().GetL(font.nameIndex));
        }
        catch (const CsException&)
        {
        }
        info.fontHeight = static_cast<uint32_t>(static_cast<int32_t>(font.height));
        info.bold = font.weight == 700;
        // Bits 0 to 2 hold the underline code, 3 italic, 4 strike-out, 5 subscript and 6
        // superscript: 0x0A is italic with underline code 2. FillCellFormat packs the same layout.
        info.italic = (font.styleFlags & 0x08) != 0;
        info.strikeOut = (font.styleFlags & 0x10) != 0;
        info.subScript = (font.styleFlags & 0x20) != 0;
        info.superScript = (font.styleFlags & 0x40) != 0;
        info.underline = font.styleFlags & 0x07;
        info.fontColor = resolve(font.color, workbook, 0);
    }
    info.horAlign = static_cast<uint32_t>(format.horAlign);
    info.verAlign = static_cast<uint32_t>(format.verAlign);
    info.wrapText = format.wrapText;
    // -1 marks the default cell colour, which FillCellFormat leaves unset. White, 0x00FFFFFF, is a
    // different number, so a cell filled with white is not mistaken for an unfilled one.
    info.cellColor = format.IsDefaultEffectiveCellColor()
                         ? -1
                         : static_cast<int32_t>(resolve(format.GetEffectiveCellColorID(), workbook, 0x00FFFFFF));
    info.altBorders = format.hasBorders;
    info.leftBorderStyle = static_cast<uint32_t>(format.leftBorderStyle);
    info.rightBorderStyle = static_cast<uint32_t>(format.rightBorderStyle);
    info.topBorderStyle = static_cast<uint32_t>(format.topBorderStyle);
    info.bottomBorderStyle = static_cast<uint32_t>(format.bottomBorderStyle);
    info.diagBorder = static_cast<uint32_t>(format.diagonalKind);
    info.diagBorderStyle = static_cast<uint32_t>(format.diagonalBorderStyle);
    info.leftBorderColor = resolve(format.leftBorderColor, workbook, 0);
    info.rightBorderColor = resolve(format.rightBorderColor, workbook, 0);
    info.topBorderColor = resolve(format.topBorderColor, workbook, 0);
    info.bottomBorderColor = resolve(format.bottomBorderColor, workbook, 0);
    info.diagColor = resolve(format.diagonalBorderColor, workbook, 0);
    if (format.hasExtraSettings)
    {
        info.hasExtraSettings = true;
        info.rot = format.rotation;
        info.xfPar = format.parentIndex;
        info.indent = format.indent;
        info.readOrder = format.readingOrder;
        info.locked = format.locked;
        info.hidden = format.formulaHidden;
        info.style = format.isStyle;
        info.prefix123 = format.quotePrefix;
        info.justLast = format.justifyLastLine;
        info.shrinkToFit = format.shrinkToFit;
        info.mergeCell = format.mergeCell;
        info.altProt = format.applyProtection;
        info.sxButton = format.pivotButton;
    }
    // The cell's named style, with its look for a workbook that lacks it.
    if (format.styleIndex >= 0 && IsFileCellStyle(workbook, format.styleIndex))
    {
        // The style goes along by name, as its index counts only in this workbook's table. The
        // look lets FillCellFormat add the style where no style of that name exists.
        TCellStyle style;
        workbook.StyleTable().GetL(format.styleIndex, style);
        const CsString name = CellStyleName(workbook, style);
        info.styleName = unitsOf(&name);
        info.styleBuiltInId = style.builtInId;
        info.styleLevel = static_cast<uint32_t>(style.outlineLevel);
        TCellFormat look = workbook.StyleFormatTable().GetLForOutput(style.formatIndex);
        // Clearing the index ends the recursion: the nested call finds no style, so a look is one
        // level deep.
        look.styleIndex = -1;
        info.styleLook = std::make_shared<CellInfo>();
        FillCellInfo(sheet, look, *info.styleLook);
    }
    info.keptLook = format.keptLook;
    info.keptFill = format.keptFill;
    if (const TCellGradient* gradient = workbook.GradientTable().Get(format.StandingGradient()))
        info.gradient = packedGradient(*gradient);
    try
    {
        // The code text is kept because the index belongs to this workbook's table. When the
        // lookup fails or gives null, numberFormat stays empty.
        if (const ExcelContentFormat* numberFormat = workbook.FormatTable().GetL(format.contentFormatIndex))
            info.numberFormat = unitsOf(&numberFormat->GetOriginalFormatCode());
    }
    catch (const CsException&)
    {
    }
}

// The counterpart of FillCellInfo. The number format is left at index 0, and the caller supplies
// its code separately. Font names, gradients and missing styles are added to the workbook's tables
// during this call, before the paste's compound runs. styles may be null; when given, it keeps the
// style indexes found for the next call, so it must be used with one workbook.
void TBClipboardHandler::FillCellFormat(ISpreadSheet& sheet, TCellFormat& format, TCellFont& font,
                                        const CellInfo& info, PasteStyles* styles)
{
    CWorkbook& workbook = sheet.Workbook();
    font.nameIndex = workbook.FontNameTable().AddL(new CsString(csOf(info.fontName)));
    font.weight = info.bold ? 700 : 400;
    uint32_t flags = font.styleFlags & ~0x7Fu;
    flags |= info.underline & 0x07;
    if (info.italic)
        flags |= 0x08;
    if (info.strikeOut)
        flags |= 0x10;
    if (info.subScript)
        flags |= 0x20;
    if (info.superScript)
        flags |= 0x40;
    font.styleFlags = flags;
    font.height = static_cast<int16_t>(info.fontHeight);
    font.color = TB_Color::Rgb(info.fontColor);
    if (info.cellColor != -1)
        format.SetEffectiveCellColorID(TB_Color::Rgb(static_cast<uint32_t>(info.cellColor)));
    format.contentFormatIndex = 0;
    // Codes outside what the formats hold (a damaged clipboard) give the
    // defaults: the file writers keep these in a few bits.
    format.horAlign = info.horAlign <= TCellFormat::EHorDistributed ? static_cast<TCellFormat::THorAlign>(info.horAlign)
                                                                    : TCellFormat::EHorGeneral;
    format.verAlign = info.verAlign <= TCellFormat::EVerDistributed ? static_cast<TCellFormat::TVerAlign>(info.verAlign)
                                                                    : TCellFormat::EVerBottom;
    format.wrapText = info.wrapText;
    format.hasBorders = info.altBorders;
    // Border codes run from 0 to 13; a larger one, such as 14, becomes 0.
    auto lineStyle = [](uint32_t s) { return s <= 13 ? static_cast<TCellFormat::TBorderStyles>(s) : 0; };
    format.leftBorderStyle = lineStyle(info.leftBorderStyle);
    format.rightBorderStyle = lineStyle(info.rightBorderStyle);
    format.topBorderStyle = lineStyle(info.topBorderStyle);
    format.bottomBorderStyle = lineStyle(info.bottomBorderStyle);
    format.diagonalKind = info.diagBorder <= 3 ? static_cast<int32_t>(info.diagBorder) : 0;
    format.diagonalBorderStyle = lineStyle(info.diagBorderStyle);
    // Bottom comes before top in this call, unlike the order of the style assignments above.
    format.SetBorderColors(TB_Color::Rgb(info.leftBorderColor), TB_Color::Rgb(info.rightBorderColor),
                           TB_Color::Rgb(info.bottomBorderColor), TB_Color::Rgb(info.topBorderColor),
                           TB_Color::Rgb(info.diagColor));
    // The snapshot keeps these as 32-bit numbers and the format takes narrower ones, so the masks
    // make the cut explicit: a rotation of 300 becomes 44, and a parent index of 0xFFFF is read
    // back as -1.
    if (info.hasExtraSettings)
        format.SetExtraRoundtrippingSettings(static_cast<uint8_t>(info.rot & 0xFF),
                                             static_cast<int16_t>(static_cast<uint16_t>(info.xfPar & 0xFFFF)),
                                             static_cast<uint8_t>(info.indent & 0xFF), info.readOrder, info.locked,
                                             info.hidden, info.style, info.prefix123, info.justLast, info.shrinkToFit,
                                             info.mergeCell, info.altProt, info.sxButton);
    // The copied gradient goes into this workbook's table: the stored form
    // travels between workbooks and launches.
    TCellGradient gradient;
    if (!info.gradient.empty() && unpackedGradient(info.gradient, gradient))
    {
        format.gradient = workbook.GradientTable().Add(gradient);
        format.keptFill = true;
    }
    // The cell's named style: this workbook's of the same name, else the
    // copied style, added here with its look.
    format.styleIndex = -1;
    if (info.styleName.empty())
        return;
    const CsString name = csOf(info.styleName);
    int style = -1;
    // The cache saves scanning the style table for each cell: with 400 styles and 1,000 pasted
    // cells, 400 names are read once instead of up to 400,000. It is filled at the first snapshot
    // that has a style name, so a paste without styles does not pay for it.
    if (styles)
    {
        if (!styles->filled)
        {
            const TStyleTable& table = workbook.StyleTable();
            for (int i = 0; i < table.Count(); ++i)
            {
                if (!IsFileCellStyle(workbook, i))
                    continue;
                TCellStyle s;
                table.GetL(i, s);
                const CsString own = CellStyleName(workbook, s);
                styles->byName.emplace(unitsOf(&own), i); // the first of a name
            }
            styles->filled = true;
        }
        const auto found = styles->byName.find(info.styleName);
        style = found != styles->byName.end() ? found->second : -1;
    }
    else
        style = FindCellStyle(workbook, name);
    // A workbook holds no more styles than a file may bring.
    if (style < 0 && info.styleLook && workbook.StyleTable().Count() < kMostFileCellStyles)
    {
        // Reached when no style has the name, the look came along and the table has room. With the
        // name missing and either of the other two failing, the format is left without a named
        // style.
        TCellFormat look;
        TCellFont lookFont;
        // No cache is passed: a look that FillCellInfo made has an empty style name, so the nested
        // call returns before the style search.
        FillCellFormat(sheet, look, lookFont, *info.styleLook);
        look.fontIndex = workbook.FontTable().AddL(lookFont);
        TB_Command_AddContentFormat code(csOf(info.styleLook->numberFormat));
        code.Apply(workbook);
        look.contentFormatIndex = code.ContentFormatID() >= 0 ? code.ContentFormatID() : 0;
        // Ids outside 0 to 53 become -1, a style of its own. The name is passed on only when the
        // built-in id does not already give it, and the outline level is cut to 0 to 7.
        const int builtInId = info.styleBuiltInId >= 0 && info.styleBuiltInId <= 53 ? info.styleBuiltInId : -1;
        style = AddCellStyleL(workbook, builtInId >= 0 && BuiltInCellStyleId(name) == builtInId ? CsString() : name,
                              builtInId, static_cast<int>(info.styleLevel & 7), look);
        // The table is scanned once, so a style added since must be entered here; otherwise the
        // next cell with this style would add it again.
        if (styles)
            styles->byName.emplace(info.styleName, style);
    }
    format.styleIndex = style;
}

// Takes the snapshot of the selection; null means an empty selection or more cells than a store
// may hold. The logical size is the full selection while the stored cells stop at the used area,
// and Paste relies on both: it clears the logical block but writes what was stored.
pf::Ref<TBClipboard> TBClipboardHandler::MakeClipboard(TabulorController& controller)
{
    TabulorModel& model = *controller.Model();
    const TCellRange selection = model.GetSelectedRange();
    if (selection.IsEmpty())
        return nullptr;
    const ISpreadSheet& sheet = *model.ActiveSheet();
    const CWorkbook& workbook = sheet.Workbook();
    const int top = selection.topLeft.row, left = selection.topLeft.col;
    const int bottom = selection.bottomRight.row, right = selection.bottomRight.col;

    pf::Ref<TBClipboard> clipboard = pf::make<TBClipboard>(TBClipboard::kSpreadsheetAppId);
    clipboard->logicalRowsCount = static_cast<uint32_t>(bottom - top + 1);
    clipboard->logicalColsCount = static_cast<uint32_t>(right - left + 1);
    clipboard->startRow = static_cast<uint32_t>(top);
    clipboard->startCol = static_cast<uint32_t>(left);
    // Whole rows means that the selection spans all 256 columns, whole columns that it spans all
    // 65,536 rows. Row heights are recorded in the first case and column widths in the second.
    const bool wholeRows = right - left + 1 == kSheetCols;
    const bool wholeCols = bottom - top + 1 == kSheetRows;

    // The stored block ends with the used area (one past its last row and
    // column when the selection reaches that far).
    int maxRow = sheet.GetNumNonEmptyRows();
    if (wholeRows)
        maxRow = std::max(maxRow, sheet.Rows().GetMaxPosition());
    int maxCol = sheet.GetNumNonEmptyCols();
    if (wholeCols)
        maxCol = std::max(maxCol, sheet.Columns().GetMaxPosition());
    // With rows 5 to 100 selected and 20 as maxRow, rows 5 to 20 are stored and the logical count
    // stays 96. With rows 50 to 60 selected the inner min gives 20 and the outer max lifts it to
    // 50, so at least one row is stored.
    const int lastRow = std::max(top, std::min(bottom, maxRow));
    const int lastCol = std::max(left, std::min(right, maxCol));
    // No store holds more cells than a paste reads.
    if (uint64_t(lastRow - top + 1) * uint64_t(lastCol - left + 1) > TBClipboard::kMaxStoredCells)
        return nullptr;

    for (int r = top; r <= lastRow; ++r)
    {
        const TRowColInfo* run = sheet.Rows().Find(r);
        // -1 stands for no size to apply: the row has no run of its own, or the selection does not
        // cover whole rows. The paste skips such an entry.
        clipboard->rowSizes.push_back(run && wholeRows ? run->size : -1);
        clipboard->rows.push_back(runSnapshot(sheet, run));
    }
    // Columns run to the selection's edge, not to lastCol, so formats of empty columns beyond the
    // used area are kept as well.
    for (int c = left; c <= right; ++c)
    {
        const TRowColInfo* run = sheet.Columns().Find(c);
        clipboard->colSizes.push_back(run && wholeCols ? run->size : -1);
        clipboard->cols.push_back(runSnapshot(sheet, run));
    }
    for (int r = top; r <= lastRow; ++r)
    {
        std::vector<pf::Ref<CellInfo>> row;
        row.reserve(static_cast<size_t>(lastCol - left + 1));
        for (int c = left; c <= lastCol; ++c)
        {
            TCell cell(r, c);
            if (!sheet.GetCellCopy(cell))
            {
                row.push_back(nullptr);
                continue;
            }
            pf::Ref<CellInfo> info = pf::make<CellInfo>();
            const TCellFacade facade(sheet, TCellRef(r, c));
            info->text = takeUnits(facade.GetCellTextForEditing());
            info->displayableText = takeUnits(facade.GetCellTextForDisplay(false));
            if (cell.HasFormula())
            {
                const Formula* formula = nullptr;
                try
                {
                    formula = workbook.FormulaTable().GetL(cell.formulaIndex);
                }
                catch (const CsException&)
                {
                }
                // A formula that cannot be fetched leaves formulaData empty, so the paste enters
                // the editing text instead. Otherwise the whole byte stream is copied, because the
                // formula itself stays in the workbook's table.
                if (formula)
                {
                    info->tokenLength = formula->TokenByteLen();
                    info->totalStreamLength = formula->TotalByteStreamLen();
                    if (info->totalStreamLength != 0)
                        info->formulaData.assign(formula->TokenData(),
                                                 formula->TokenData() + info->totalStreamLength);
                }
            }
            TCellFormat format;
            try
            {
                workbook.CellFormatTable().GetL(cell.formatIndex, format);
                FillCellInfo(sheet, format, *info);
            }
            catch (const CsException&)
            {
            }
            row.push_back(info);
        }
        clipboard->cells.push_back(std::move(row));
    }
    return clipboard;
}

namespace {

// What the cells of the last clipboard this process stored kept of their
// files (a gradient fill, a named style: TCellFormat::keptLook and
// keptFill), by row and column of the block, with the stored bytes: a paste
// of those same bytes gives the pasted formats the looks again. The keys
// name nothing in another workbook, whose save writes its formats as
// before.
struct CopiedLooks
{
    std::vector<uint8_t> archive;
    std::vector<std::vector<std::pair<uint32_t, bool>>> cells;
};

std::mutex g_looksMutex;
CopiedLooks g_looks;

void rememberLooks(const TBClipboard& clipboard, const std::vector<uint8_t>& archive)
{
    // Built before the lock is taken. The result replaces the earlier one even when no cell has a
    // look, so that a newer copy does not leave the looks of an older one behind.
    CopiedLooks looks;
    bool any = false;
    for (const std::vector<pf::Ref<CellInfo>>& row : clipboard.cells)
    {
        looks.cells.emplace_back();
        for (const pf::Ref<CellInfo>& info : row)
        {
            // Null cells get a pair too, which keeps these rows and columns aligned with
            // clipboard.cells for Paste's lookup by i and j.
            looks.cells.back().emplace_back(info ? info->keptLook : 0, info && info->keptFill);
            any = any || (info && info->keptLook);
        }
    }
    if (any)
        looks.archive = archive;
    else
        looks.cells.clear();
    const std::lock_guard<std::mutex> lock(g_looksMutex);
    g_looks = std::move(looks);
}

// The selection saved as the clipboard; false (with the alert for a block
// too large to store) when nothing was copied. saved, when given, receives
// the stored bytes.
bool copySelection(TabulorController& controller, std::vector<uint8_t>* saved = nullptr)
{
    // An empty selection returns without an alert. Testing it here also leaves size as the one
    // reason for a null clipboard below.
    if (controller.Model()->GetSelectedRange().IsEmpty())
        return false;
    const pf::Ref<TBClipboard> clipboard = TBClipboardHandler::MakeClipboard(controller);
    std::vector<uint8_t> archive;
    if (clipboard)
        archive = clipboard->Archive();
    if (!clipboard || archive.size() > TBClipboard::kMaxStoreBytes)
    {
        showAlert(controller, u"The information cannot be copied because the selection is too large",
                  u"Copy error");
        return false;
    }
    clipboard->Save(archive);
    rememberLooks(*clipboard, archive);
    if (saved)
        *saved = std::move(archive);
    return true;
}

// The block of the last cut, while its paste may still move it: a paste of
// that clipboard into the same sheet of the same workbook, with no edit of
// the workbook in between, moves the cells as every spreadsheet does (the
// formulas that read them follow). Any other paste copies.
struct CutBlock
{
    uint64_t serial = 0; // the document's edit serial after the cut's clearing
    int sheetIndex = -1;
    TCellRange block;
    std::vector<uint8_t> archive;
};

std::mutex g_cutMutex;
// A default value, with serial 0, means that there is no cut to move; Paste tests for that.
CutBlock g_cut;

// The moving paste rewrites formulas outside the pasted block, which the
// paste's event does not name: the recalculation graph is rebuilt after the
// edit and its redo (last) and after its undo (first, so undone last).
class RebuildRecalcGraph : public TB_Operation
{
public:
    // onUndo picks which half an instance does. A moving paste queues two of them, one at each end
    // of the compound.
    RebuildRecalcGraph(TB_RecalcEngine& engine, bool onUndo) : m_engine(engine), m_onUndo(onUndo) {}
    void Execute(CWorkbook& workbook, TB_CompoundCommand& commands) override
    {
        if (m_onUndo)
        {
            commands.AddCommand(new TB_Command_ResetRecalcEngineOnUndo(m_engine));
            return;
        }
        // The pointer owns the command until Apply succeeds and releaseValue hands it over. A
        // command whose Apply returns false is freed here and leaves no undo step.
        ChAutoPtr<TB_Command> rebuild(new TB_Command_ResetRecalcEngineOnApplyAndRedo(m_engine));
        if (rebuild->Apply(workbook))
            commands.AddCommand(rebuild.releaseValue());
    }

private:
    TB_RecalcEngine& m_engine;
    bool m_onUndo;
};

// The workbook's defined names that name cells of the moved block follow it,
// as the formulas do; undo puts the table back as it was.
class MoveBlockNames : public TB_Command
{
public:
    MoveBlockNames(int sheetIndex, const TCellRange& block, int rowOffset, int colOffset)
        : m_sheetIndex(sheetIndex), m_block(block), m_rowOffset(rowOffset), m_colOffset(colOffset)
    {
    }
    bool Apply(CWorkbook& workbook) override
    {
        const ISpreadSheet* sheet = workbook.Sheet(m_sheetIndex);
        if (!sheet)
            return false;
        // The copy is made before any definition is rewritten, and kept for Undo only when one
        // changed. Returning false otherwise makes the operation drop the command.
        std::unique_ptr<XlNameTable> before(workbook.NameTable().generateXlNameTableCopy());
        bool moved = false;
        workbook.NameTable().rewriteDefinitions(
            [&](const XlName& name, std::vector<unsigned char>& tokens, std::vector<unsigned char>& extra) {
                // An autofilter's _FilterDatabase moves with its filter on saving.
                if (name.builtIn && name.builtInIndex == 13)
                    return false;
                try
                {
                    // A name has no sheet of its own: only its 3-D references
                    // name one.
                    FormulaEvaluation::BlockMoveShifter visitor(m_block, m_rowOffset, m_colOffset, *sheet, false);
                    const Formula definition(tokens, extra);
                    // The visitor is given a pointer to tokens, so tokens may be overwritten only
                    // after getResult has built the new formula.
                    visitor.setSource(&tokens);
                    definition.Accept(visitor, workbook.Functions());
                    if (!visitor.changed())
                        return false;
                    const std::unique_ptr<Formula> result(visitor.getResult());
                    if (!result)
                        return false;
                    tokens = result->TokenBytes();
                    extra = result->ExtraBytes();
                    moved = true;
                    return true;
                }
                catch (...)
                {
                    // A definition that does not decode, or names another
                    // workbook, stays as it is.
                    return false;
                }
            });
        if (moved)
            m_before = std::move(before);
        return moved;
    }
    bool Undo(CWorkbook& workbook) override
    {
        if (m_before)
            workbook.NameTable().populate(*m_before);
        return true;
    }
    bool Redo(CWorkbook& workbook) override { return Apply(workbook); }

private:
    int m_sheetIndex;
    TCellRange m_block;
    int m_rowOffset, m_colOffset;
    std::unique_ptr<XlNameTable> m_before;
};

// Runs MoveBlockNames as a step of the paste.
class MoveBlockNamesOperation : public TB_Operation
{
public:
    MoveBlockNamesOperation(int sheetIndex, const TCellRange& block, int rowOffset, int colOffset)
        : m_sheetIndex(sheetIndex), m_block(block), m_rowOffset(rowOffset), m_colOffset(colOffset)
    {
    }
    void Execute(CWorkbook& workbook, TB_CompoundCommand& commands) override
    {
        ChAutoPtr<TB_Command> move(new MoveBlockNames(m_sheetIndex, m_block, m_rowOffset, m_colOffset));
        if (move->Apply(workbook))
            commands.AddCommand(move.releaseValue());
    }

private:
    int m_sheetIndex;
    TCellRange m_block;
    int m_rowOffset, m_colOffset;
};

// The formula's bytes with the references into the moved block moved with
// it; false when nothing changed (or the bytes cannot be read).
bool moveBlockReferences(const CWorkbook& workbook, const std::vector<unsigned char>& data, unsigned tokenLength,
                         unsigned totalLength, const FormulaEvaluation::BlockMoveShifter& prototype,
                         std::vector<unsigned char>& out, unsigned& outTokenLength, unsigned& outTotalLength)
{
    try
    {
        Formula formula;
        formula.Initialize(data.data(), tokenLength, totalLength);
        // Works on a copy of the prototype, because a visitor gathers the changes of one formula
        // and Paste uses the same prototype for the next.
        FormulaEvaluation::BlockMoveShifter visitor(prototype);
        const std::vector<unsigned char> source = formula.TokenBytes();
        visitor.setSource(&source);
        formula.Accept(visitor, workbook.Functions());
        // Unchanged counts as false, so a caller keeps the bytes it has: Paste writes the original
        // formula, and a reader elsewhere is not rewritten at all.
        if (!visitor.changed())
            return false;
        ChAutoPtr<Formula> moved(visitor.getResult());
        outTokenLength = moved->TokenByteLen();
        outTotalLength = moved->TotalByteStreamLen();
        out.assign(moved->TokenData(), moved->TokenData() + outTotalLength);
        return outTotalLength != 0;
    }
    catch (...)
    {
        return false;
    }
}

// Collects the cells whose formulas read the block.
struct ReaderCells : TB_RecalcEngine::CellFunctor
{
    void operator()(const TCellRefEx& cell) override { cells.push_back(cell); }
    std::vector<TCellRefEx> cells;
};

} // namespace

void TBClipboardHandler::CopyToClipboard(TabulorController& controller, TabulorSheetView*)
{
    copySelection(controller);
}

// Copies, clears, then records the block, in that order. The edit serial must be read after Clear,
// or the cut's own edit would count as a later one and Paste would not move the block.
void TBClipboardHandler::CutToClipboard(TabulorController& controller, TabulorSheetView*)
{
    // A selection that was not copied is not cleared either.
    std::vector<uint8_t> archive;
    if (!copySelection(controller, &archive))
        return;
    TabulorModel& model = *controller.Model();
    const TCellRange block = model.GetSelectedRange();
    model.ClearCopyRange();
    controller.Engine()->Clear(true, true);
    const Tabulor_DOM* dom = model.Document() ? model.Document()->GetDom() : nullptr;
    const std::lock_guard<std::mutex> lock(g_cutMutex);
    g_cut = CutBlock();
    if (dom)
        g_cut = CutBlock{dom->EditSerial(), model.ActiveIndex(), block, std::move(archive)};
}

void TBClipboardHandler::PasteFromClipboard(TabulorController& controller, TabulorSheetView*)
{
    const pf::Ref<TBClipboard> clipboard = TBClipboard::Load();
    if (clipboard)
        Paste(controller, *clipboard);
}

// Checks whether the block fits the selection and queues the clear, the sizes and the row and
// column formats; it runs none of them. The order matters: clear first, then columns, then rows,
// so a row's format is applied last where both cross, and Paste queues the cells' own formats
// after these. False means that the alert was shown and compound must be dropped.
bool TBClipboardHandler::CheckPasteAreaAndApplyFormatting(const TBClipboard& clipboard, TB_CompoundOperation& compound,
                                                          ISpreadSheet& sheet, TabulorController& controller,
                                                          const TCellRange& selection, Providers& providers)
{
    const int64_t R = clipboard.logicalRowsCount, C = clipboard.logicalColsCount;
    const bool wholeCols = R == kSheetRows, wholeRows = C == kSheetCols;
    const TCellRef active(controller.ActiveCell().row, controller.ActiveCell().col);
    const int r0 = active.row, c0 = active.col;
    // bottom and right are inclusive: from row 4 a block of 3 rows ends at 6. A block of whole
    // columns ends at the last row whatever the active cell is.
    const int bottom = wholeCols ? kMaxRow : static_cast<int>(r0 + R - 1);
    const int right = wholeRows ? kMaxCol : static_cast<int>(c0 + C - 1);

    const int sTop = selection.topLeft.row, sLeft = selection.topLeft.col;
    const int sBottom = selection.bottomRight.row, sRight = selection.bottomRight.col;
    const bool spansRows = sRight == sLeft + kMaxCol;
    const bool spansCols = sBottom - sTop + 1 == kSheetRows;
    // Whole rows can go where the selection spans all columns or starts at column 0, and whole
    // columns likewise by rows; a whole sheet needs both spans or a selection starting at the top
    // left cell. A smaller block is accepted here, as Paste has already checked that it stays on
    // the sheet.
    bool accepted = true;
    if (wholeRows && wholeCols)
        accepted = (spansRows && spansCols) || (sTop == 0 && sLeft == 0);
    else if (wholeRows)
        accepted = spansRows || sLeft == 0;
    else if (wholeCols)
        accepted = spansCols || sTop == 0;
    if (!accepted)
    {
        ShowPasteSizeError(controller);
        return false;
    }

    const int sheetIndex = controller.Model()->ActiveIndex();
    CWorkbook& workbook = sheet.Workbook();
    compound.AppendOperation(new TB_Operation_Clear(sheetIndex, rangeOn(&sheet, r0, c0, bottom, right), true, true));

    const CsString general = csOf(u"General");
    PasteStyles styles;
    auto lineFormat = [&](const pf::Ref<CellInfo>& info, const CellRangeCollectionPtr& ranges) {
        if (!info)
            return;
        TCellFormat format;
        workbook.CellFormatTable().GetL(0, format);
        TCellFont font;
        FillCellFormat(sheet, format, font, *info, &styles);
        providers.emplace_back(new TB_CellFormatProvider(font, general, format));
        compound.AppendOperation(new TB_Operation_ApplyCellFormat(sheetIndex, ranges, *providers.back()));
    };
    // Formats and sizes come as separate lists that a store may give different lengths, so the
    // loop runs to the longer one and each use checks its own index.
    const size_t columns = std::max(clipboard.cols.size(), clipboard.colSizes.size());
    for (size_t j = 0; j < columns && c0 + static_cast<int64_t>(j) <= right; ++j)
    {
        const int c = c0 + static_cast<int>(j);
        const CellRangeCollectionPtr ranges = rangeOn(&sheet, r0, c, bottom, c);
        if (wholeCols && j < clipboard.colSizes.size() && clipboard.colSizes[j] != -1)
            compound.AppendOperation(
                new TB_Operation_ResizeRowsAndOrColumns(sheetIndex, ranges, false, true, clipboard.colSizes[j]));
        if (j < clipboard.cols.size())
            lineFormat(clipboard.cols[j], ranges);
    }
    const size_t rows = std::max(clipboard.rows.size(), clipboard.rowSizes.size());
    for (size_t i = 0; i < rows && r0 + static_cast<int64_t>(i) <= bottom; ++i)
    {
        const int r = r0 + static_cast<int>(i);
        const CellRangeCollectionPtr ranges = rangeOn(&sheet, r, c0, r, right);
        if (wholeRows && i < clipboard.rowSizes.size() && clipboard.rowSizes[i] != -1)
            compound.AppendOperation(
                new TB_Operation_ResizeRowsAndOrColumns(sheetIndex, ranges, true, false, clipboard.rowSizes[i]));
        if (i < clipboard.rows.size())
            lineFormat(clipboard.rows[i], ranges);
    }
    return true;
}

// Queues the whole paste and runs it once. A clipboard of another kind or without a size returns
// silently; a block off the sheet, a text too long, a size mismatch or an unreadable formula
// returns with an alert, before the compound has run. What gets queued is, in order, the clear and
// line formats, the cells, and for a moving paste the formulas and names that refer to the block.
void TBClipboardHandler::Paste(TabulorController& controller, const TBClipboard& clipboard)
{
    if (clipboard.appId != TBClipboard::kSpreadsheetAppId || clipboard.logicalRowsCount == 0 ||
        clipboard.logicalColsCount == 0)
        return;
    TabulorModel& model = *controller.Model();
    ISpreadSheet& sheet = *model.ActiveSheet();
    const int sheetIndex = model.ActiveIndex();
    const TCellRefEx active = controller.ActiveCell();
    // 64 bits keep the sums from wrapping: a count of 4294967295 from row 10 ends at 4294967304
    // and is refused below, where unsigned 32-bit arithmetic would give 8.
    const int64_t r0 = active.row, c0 = active.col;
    const int64_t bottom = clipboard.logicalRowsCount == kSheetRows ? kMaxRow : r0 + clipboard.logicalRowsCount - 1;
    const int64_t right = clipboard.logicalColsCount == kSheetCols ? kMaxCol : c0 + clipboard.logicalColsCount - 1;
    // A block that would run past the last column or below the last row is
    // refused whole.
    if (right > kMaxCol || bottom > kMaxRow)
    {
        ShowPasteSizeError(controller);
        return;
    }
    const TCellRange target(static_cast<int>(r0), static_cast<int>(c0), static_cast<int>(bottom),
                            static_cast<int>(right));
    // A text longer than a cell of either file format holds (32,767 units)
    // is refused as typing refuses it, before anything changes.
    for (size_t i = 0; i < clipboard.cells.size() && r0 + static_cast<int64_t>(i) <= bottom; ++i)
        for (size_t j = 0; j < clipboard.cells[i].size() && c0 + static_cast<int64_t>(j) <= right; ++j)
        {
            const pf::Ref<CellInfo>& info = clipboard.cells[i][j];
            if (info && info->formulaData.empty() && info->text.size() > kMaxCellText)
            {
                showAlert(controller, u"CantSetCellContent");
                return;
            }
        }

    // The paste of the last cut into its own sheet, nothing edited since,
    // moves the block: references to it follow, from the moved formulas and
    // from every formula that reads it.
    Tabulor_DOM* dom = model.Document() ? model.Document()->GetDom() : nullptr;
    bool move = false;
    TCellRange block;
    {
        // The paste moves when a cut is on record, the edit serial has not changed, the sheet is
        // the same and the clipboard archives to the very bytes the cut stored. The byte
        // comparison stands last because it has to build an archive. The block is copied under the
        // same lock, so it belongs to the cut just tested.
        const std::lock_guard<std::mutex> lock(g_cutMutex);
        move = dom && g_cut.serial != 0 && g_cut.serial == dom->EditSerial() && g_cut.sheetIndex == sheetIndex &&
               g_cut.archive == clipboard.Archive();
        block = g_cut.block;
    }
    // How far the block moves: cut from row 2 and pasted at row 10 gives 8, pasted at row 0 gives
    // -2. The shifter's last argument tells whether the formula sits on the block's own sheet,
    // which is true for the pasted cells.
    const int rowOffset = static_cast<int>(r0 - clipboard.startRow), colOffset = static_cast<int>(c0 - clipboard.startCol);
    const FormulaEvaluation::BlockMoveShifter shifter(block, rowOffset, colOffset, sheet, true);

    // The looks the copied cells kept of their files, when this process
    // stored the clipboard.
    std::vector<std::vector<std::pair<uint32_t, bool>>> looks;
    {
        // Matched by the stored bytes, so the looks are used only for a clipboard of the same
        // content. They are copied out, and the lock is free again while the paste is built.
        const std::lock_guard<std::mutex> lock(g_looksMutex);
        if (!g_looks.cells.empty() && g_looks.archive == clipboard.Archive())
            looks = g_looks.cells;
    }

    // The providers outlive the operations that refer to them.
    Providers providers;
    TB_CompoundOperation compound;
    if (move)
        compound.AppendOperation(new RebuildRecalcGraph(dom->RecalcEngine(), true));
    if (!CheckPasteAreaAndApplyFormatting(clipboard, compound, sheet, controller, model.GetSelectedRange(), providers))
        return;
    CWorkbook& workbook = sheet.Workbook();
    PasteStyles styles;
    for (size_t i = 0; i < clipboard.cells.size() && r0 + static_cast<int64_t>(i) <= bottom; ++i)
    {
        const std::vector<pf::Ref<CellInfo>>& row = clipboard.cells[i];
        for (size_t j = 0; j < row.size() && c0 + static_cast<int64_t>(j) <= right; ++j)
        {
            const pf::Ref<CellInfo>& info = row[j];
            // An empty slot needs no operation, since the whole target is cleared at the start of
            // the compound.
            if (!info)
                continue;
            const TCellRef cell(static_cast<int>(r0 + i), static_cast<int>(c0 + j));
            if (!info->fontName.empty())
            {
                TCellFormat format;
                TCellFont font;
                FillCellFormat(sheet, format, font, *info, &styles);
                // Both indexes are tested because looks is empty when the bytes did not match. A
                // key of 0 means that the copied cell kept nothing; otherwise the remembered pair
                // replaces what FillCellFormat set.
                if (i < looks.size() && j < looks[i].size() && looks[i][j].first)
                {
                    format.keptLook = looks[i][j].first;
                    format.keptFill = looks[i][j].second;
                }
                providers.emplace_back(new TB_CellFormatProvider(font, csOf(info->numberFormat), format));
                compound.AppendOperation(new TB_Operation_ApplyCellFormat(
                    sheetIndex, rangeOn(&sheet, cell.row, cell.col, cell.row, cell.col), *providers.back()));
            }
            if (!info->formulaData.empty())
            {
                if (info->totalStreamLength == 0)
                    continue;
                // Bytes the engine cannot read would go into the cell as they
                // are: the paste is refused before anything changes.
                if (info->formulaData.size() != info->totalStreamLength ||
                    info->tokenLength > info->totalStreamLength || !readableFormula(workbook, *info))
                {
                    ShowPasteFormulaError(controller);
                    return;
                }
                // For a copy the source is the cell the formula came from: with startRow 2 and i 1
                // that is row 3, and a paste at row 10 puts it in row 11. The operation gets both
                // positions, and their distance of 8 rows is what relative references have to
                // shift by. A move sets both equal, so the distance is 0.
                TCellRef source(static_cast<int>(clipboard.startRow + i), static_cast<int>(clipboard.startCol + j));
                const std::vector<unsigned char>* data = &info->formulaData;
                unsigned tokenLength = info->tokenLength, totalLength = info->totalStreamLength;
                std::vector<unsigned char> moved;
                if (move)
                {
                    // A moved formula keeps naming the cells outside the
                    // block; those inside it moved with it.
                    source = cell;
                    if (moveBlockReferences(workbook, info->formulaData, info->tokenLength, info->totalStreamLength,
                                            shifter, moved, tokenLength, totalLength))
                        data = &moved;
                }
                // The operation runs after moved has gone out of scope, so it gets a buffer of its
                // own.
                unsigned char* bytes = new unsigned char[totalLength];
                std::memcpy(bytes, data->data(), totalLength);
                compound.AppendOperation(
                    new TB_Operation_SetCellFormula(sheetIndex, cell, source, tokenLength, totalLength, bytes));
            }
            else
                compound.AppendOperation(new TB_Operation_SetCellValue(sheetIndex, cell, csOf(info->text)));
        }
        controller.SetSelectedRange(target);
    }
    if (move)
    {
        // Every formula elsewhere that reads the block follows it.
        ReaderCells readers;
        // The dependents come from the recalculation graph as it stands before this paste, as
        // nothing in compound has run yet.
        CellRangeCollection area;
        area.push_back(TCellRangeEx(block, &sheet, &sheet));
        dom->RecalcEngine().VisitDirectlyDependentCells(area, readers);
        // std::unique removes neighbours only, so equal cells must first be brought together.
        // Without this a cell reported twice would be rewritten twice. The sheet pointers serve
        // just to group cells, and their order has no meaning.
        std::sort(readers.cells.begin(), readers.cells.end(), [](const TCellRefEx& a, const TCellRefEx& b) {
            return std::make_tuple(a.sheet, a.row, a.col) < std::make_tuple(b.sheet, b.row, b.col);
        });
        readers.cells.erase(std::unique(readers.cells.begin(), readers.cells.end(),
                                        [](const TCellRefEx& a, const TCellRefEx& b) {
                                            return a.sheet == b.sheet && a.row == b.row && a.col == b.col;
                                        }),
                            readers.cells.end());
        for (const TCellRefEx& reader : readers.cells)
        {
            const int readerSheet = reader.sheet ? workbook.SheetIndex(reader.sheet) : -1;
            const TCellRef at(reader.row, reader.col);
            // The pasted cells were written above; the block itself is empty.
            if (readerSheet < 0 || (reader.sheet == &sheet && (target.ContainsCell(at) || block.ContainsCell(at))))
                continue;
            TCell record(reader.row, reader.col);
            if (!reader.sheet->GetCellCopy(record) || record.formulaIndex < 0)
                continue;
            const Formula* formula = nullptr;
            try
            {
                formula = workbook.FormulaTable().GetL(record.formulaIndex);
            }
            catch (const CsException&)
            {
            }
            if (!formula)
                continue;
            const std::vector<unsigned char> data(formula->TokenData(),
                                                  formula->TokenData() + formula->TotalByteStreamLen());
            // A reference without a sheet name means the formula's own sheet, so it can name the
            // block just when the reader is on that sheet. The last argument tells the shifter
            // which case it has.
            const FormulaEvaluation::BlockMoveShifter readerShifter(block, rowOffset, colOffset, sheet,
                                                                   reader.sheet == &sheet);
            std::vector<unsigned char> moved;
            unsigned tokenLength = 0, totalLength = 0;
            if (!moveBlockReferences(workbook, data, formula->TokenByteLen(), formula->TotalByteStreamLen(),
                                     readerShifter, moved, tokenLength, totalLength))
                continue;
            unsigned char* bytes = new unsigned char[totalLength];
            std::memcpy(bytes, moved.data(), totalLength);
            // Source and target are the same cell, since the formula stays where it is and the
            // references were already rewritten in its bytes.
            compound.AppendOperation(new TB_Operation_SetCellFormula(readerSheet, at, at, tokenLength, totalLength, bytes));
        }
        compound.AppendOperation(new MoveBlockNamesOperation(sheetIndex, block, rowOffset, colOffset));
        compound.AppendOperation(new RebuildRecalcGraph(dom->RecalcEngine(), false));
    }
    try
    {
        // The point at which the queued operations run. The providers they refer to are still
        // alive here, and target is handed over as the pasted area.
        model.ExecuteDomOperation(compound, new TB_EditContext_Paste(&sheet, target));
        if (move)
        {
            // A cut moves once; pasting it again copies.
            const std::lock_guard<std::mutex> lock(g_cutMutex);
            g_cut = CutBlock();
        }
    }
    catch (const CsException&)
    {
        // A CsException from the operations ends here as the formula alert; the controller is not
        // marked dirty and the cut record is not reset.
        ShowPasteFormulaError(controller);
        return;
    }
    controller.SetDirty(true);
}

void TBClipboardHandler::ShowPasteSizeError(TabulorController& controller)
{
    showAlert(controller, u"The information cannot be pasted because copy and paste areas are not the same size");
}

void TBClipboardHandler::ShowPasteFormulaError(TabulorController& controller)
{
    showAlert(controller, u"Invalid formula");
}

} // namespace TB_App
} // namespace ORX

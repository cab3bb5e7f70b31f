// The formatting half of the engine proxy: questions about the active
// cell's format and the formatting commands on the selection.
#include "apps/spreadsheet/core/EngineProxy.h"

#include "apps/shell/helpers/ZVAssert.h"
#include "apps/spreadsheet/core/CellBorderState.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TB_Color.h"
#include "engines/spreadsheet/workbook/TB_EditContext.h"
#include "engines/spreadsheet/workbook/TB_Operation.h"
#include "engines/spreadsheet/workbook/TB_Operation_MultiCellsBase.h"
#include "engines/spreadsheet/workbook/TB_Operation_ResizeRowsAndOrColumns.h"
#include "engines/spreadsheet/workbook/TB_Operation_SetCellValue.h"
#include "engines/spreadsheet/workbook/Tabulor_DOM.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "platform/ui/PfColor.h"

namespace ORX {
namespace TB_App {

using namespace ORX::TB_Engine;

// Reads the table afresh on each call and hands back a copy, so the caller may keep the result
// across later edits. The font, colour, bold and italic queries all start from here.
TCellFormat EngineProxy::GetActiveCellFormat() const
{
    // m_document is null before SetDocument and after Reset, and the lines below dereference it,
    // so a document has to be bound by now.
    dom();
    TCellFormat format;
    m_document->GetWorkbook()->CellFormatTable().GetL(m_controller.Model()->GetActiveCellFormatId(), format);
    return format;
}

// A format holds only the index of its font, so this takes a second lookup in the font table. The
// font in turn holds only the index of its name, which GetFontName follows one step further.
TCellFont EngineProxy::GetActiveCellFont() const
{
    const TCellFormat format = GetActiveCellFormat();
    TCellFont font;
    m_document->GetWorkbook()->FontTable().GetL(format.fontIndex, font);
    return font;
}

// On false, rgb keeps whatever the caller had in it.
bool EngineProxy::GetActiveCellColor(uint32_t& rgb) const
{
    const TCellFormat format = GetActiveCellFormat();
    const CWorkbook& workbook = *m_document->GetWorkbook();
    const TB_Color color = format.GetEffectiveCellColorID();
    // Whether there is a fill is decided by the index, before any colour is worked out: every
    // value from black to white is a possible fill, so the resolved colour alone could not say
    // "none".
    if (getIndex(color, workbook, -1) == -1)
        return false;
    rgb = resolve(color, workbook, 0x00FFFFFF);
    return true;
}

// Works like GetActiveCellColor, with -1 standing for the automatic colour and black instead of
// white passed to resolve. rgb is left alone on false.
bool EngineProxy::GetActiveCellFontColor(uint32_t& rgb) const
{
    const TCellFont font = GetActiveCellFont();
    const CWorkbook& workbook = *m_document->GetWorkbook();
    if (getIndex(font.color, workbook, -1) == -1)
        return false;
    rgb = resolve(font.color, workbook, 0);
    return true;
}

uint32_t EngineProxy::RgbOfColor(const pf::Color& color)
{
    // The step through int64_t keeps a slightly negative component defined, which a direct cast
    // from double to unsigned would not. Values above 1.0 wrap instead of stopping at 255: 1.5
    // gives 382, whose low 8 bits are 126.
    auto component = [](double v) { return static_cast<uint32_t>(static_cast<int64_t>(v * 255.0)) & 0xFF; };
    // Red goes into the lowest byte: red 1.0, green 0.5 and blue 0.0 become 255, 127 and 0, which
    // is 0x00007FFF.
    return component(color.r) | (component(color.g) << 8) | (component(color.b) << 16);
}

// Table entries are compared after conversion to 8 bits per component, so two that differ only in
// the lost fraction count as equal, and the first match wins. A component of 0.5 becomes 127 and
// does not match a stored 128.
int EngineProxy::colorIndexInTable(bool fill, const std::vector<pf::Color>& colors) const
{
    uint32_t rgb = 0;
    if (!(fill ? GetActiveCellColor(rgb) : GetActiveCellFontColor(rgb)))
        return -1;
    for (size_t i = 0; i < colors.size(); ++i)
        if (RgbOfColor(colors[i]) == rgb)
            return static_cast<int>(i);
    return -2;
}

int EngineProxy::GetActiveCellColorIndexInTable(const std::vector<pf::Color>& colors) const
{
    return colorIndexInTable(true, colors);
}

int EngineProxy::GetActiveCellFontColorIndexInTable(const std::vector<pf::Color>& colors) const
{
    return colorIndexInTable(false, colors);
}

int EngineProxy::GetFontHeight() const
{
    // In the same unit that SetFont takes, since SetFont compares its height with this value.
    return GetActiveCellFont().height;
}

bool EngineProxy::IsBold() const
{
    // Only exactly 700 counts as bold. A font of weight 600 or 900 reads as not bold, and
    // ToggleBold, which uses the same test, would set it to 700.
    return GetActiveCellFont().weight == 700;
}

bool EngineProxy::IsItalic() const
{
    // Masks out a single bit, so other style flags set on the font do not change the answer.
    return (GetActiveCellFont().styleFlags & 8) != 0;
}

CsString EngineProxy::GetFontName() const
{
    const TCellFont font = GetActiveCellFont();
    const CsString* name = m_document->GetWorkbook()->FontNameTable().GetL(font.nameIndex);
    // The table's string is copied, so the caller holds nothing that belongs to the workbook. A
    // missing entry gives an empty name, which SetFont then sees as different from any name it is
    // asked to set.
    return name ? *name : CsString();
}

// The operation changes the cells while the context describes the change, so ranges should be the
// same ones the operation was built with. The sheet is the one active at the time of the call.
void EngineProxy::RunFormatCommand(TB_Operation& operation, const CellRangeCollectionPtr& ranges)
{
    run(operation, new TB_EditContext_ModifyFormat(m_controller.Model()->ActiveSheet(), ranges));
}

// Differs from RunFormatCommand only in the kind of context, which reports a size change instead
// of a format change.
void EngineProxy::RunRowColSizeCommand(TB_Operation& operation, const CellRangeCollectionPtr& ranges)
{
    run(operation, new TB_EditContext_ChangeRowOrColumnSize(m_controller.Model()->ActiveSheet(), ranges));
}

// Name and height are each compared with the active cell, and only what differs from it goes into
// the operation. With Arial 10 in the active cell, a request for Arial 12 appends the size alone,
// so cells of the selection in other fonts keep their names.
void EngineProxy::SetFont(const CsString* name, int height)
{
    dom();
    const CellRangeCollectionPtr selection = m_controller.CurrentSelection();
    const int sheetIndex = m_controller.Model()->ActiveIndex();
    // Collects up to two operations so that a change of both name and height is undone in one
    // step.
    TB_CompoundOperation operation;
    bool any = false;
    // Letter case counts: "arial" over "Arial" is a change.
    if (name && name->m_ulCount > 0 && !(*name == GetFontName()))
    {
        // Into the name table at once, outside the edit: an undo leaves the
        // name there, unused.
        const int index = m_document->GetWorkbook()->FontNameTable().AddL(new CsString(*name));
        operation.AppendOperation(new TB_Operation_FontName(sheetIndex, selection, index));
        any = true;
    }
    if (height > 0 && height != GetFontHeight())
    {
        operation.AppendOperation(new TB_Operation_FontSize(sheetIndex, selection, static_cast<unsigned>(height)));
        any = true;
    }
    // Nothing differs, so no transaction is started: there is no empty undo step and the document
    // is not marked dirty.
    if (!any)
        return;
    RunFormatCommand(operation, selection);
}

// Unlike SetFont, this compares nothing with the active cell: all three properties are written to
// the whole selection, so a mixed selection comes out uniform even when the active cell already
// matches.
void EngineProxy::SetAlignment(TCellFormat::THorAlign hor, TCellFormat::TVerAlign ver, bool wrap)
{
    dom();
    const CellRangeCollectionPtr selection = m_controller.CurrentSelection();
    const int sheetIndex = m_controller.Model()->ActiveIndex();
    TB_CompoundOperation operation;
    operation.AppendOperation(new TB_Operation_HorAlign(sheetIndex, selection, hor));
    operation.AppendOperation(new TB_Operation_VerAlign(sheetIndex, selection, ver));
    operation.AppendOperation(new TB_Operation_WrapText(sheetIndex, selection, wrap));
    RunFormatCommand(operation, selection);
}

void EngineProxy::SetNumberFormat(const CsString& code)
{
    dom();
    const CellRangeCollectionPtr selection = m_controller.CurrentSelection();
    // The operation refers to the code: a copy that outlives it.
    const CsString kept(code);
    // Has to stay below the declaration of kept: locals are destroyed in reverse order, so the
    // operation goes before the string it refers to.
    TB_Operation_NumberFormat operation(m_controller.Model()->ActiveIndex(), selection, kept);
    RunFormatCommand(operation, selection);
}

void EngineProxy::ToggleBold()
{
    dom();
    const CellRangeCollectionPtr selection = m_controller.CurrentSelection();
    // The active cell decides for the whole selection. If it is bold, every selected cell gets
    // 400, including those that were not bold; otherwise every one gets 700.
    const short weight = GetActiveCellFont().weight == 700 ? 400 : 700;
    TB_Operation_FontWeight operation(m_controller.Model()->ActiveIndex(), selection, weight);
    RunFormatCommand(operation, selection);
}

void EngineProxy::ToggleItalic()
{
    dom();
    const CellRangeCollectionPtr selection = m_controller.CurrentSelection();
    // The new state is read from the active cell before anything runs and applied to all selected
    // cells, so a mixed selection becomes uniform instead of each cell being flipped.
    TB_Operation_FontItalic operation(m_controller.Model()->ActiveIndex(), selection, !IsItalic());
    RunFormatCommand(operation, selection);
}

void EngineProxy::SetFontColor(uint32_t rgb)
{
    dom();
    const CellRangeCollectionPtr selection = m_controller.CurrentSelection();
    TB_Operation_AddAndApplyFontColor operation(m_controller.Model()->ActiveIndex(), selection, rgb);
    RunFormatCommand(operation, selection);
}

void EngineProxy::ClearFontColor()
{
    dom();
    const CellRangeCollectionPtr selection = m_controller.CurrentSelection();
    // Index -1 is what GetActiveCellFontColor tests for, so text cleared this way reads back as
    // automatic.
    TB_Operation_FontColor operation(m_controller.Model()->ActiveIndex(), selection, TB_Color::Indexed(-1));
    RunFormatCommand(operation, selection);
}

void EngineProxy::SetCellColor(uint32_t rgb)
{
    dom();
    const CellRangeCollectionPtr selection = m_controller.CurrentSelection();
    TB_Operation_AddAndApplyCellColor operation(m_controller.Model()->ActiveIndex(), selection, rgb);
    RunFormatCommand(operation, selection);
}

void EngineProxy::ClearCellColor()
{
    dom();
    const CellRangeCollectionPtr selection = m_controller.CurrentSelection();
    // Stores an index of -1 instead of a colour such as white, because GetActiveCellColor
    // recognises a missing fill by that index.
    TB_Operation_CellColor operation(m_controller.Model()->ActiveIndex(), selection, TB_Color::Indexed(-1));
    RunFormatCommand(operation, selection);
}

// Calls run directly because its context reports changed values, also when only the formats are
// cleared; RunFormatCommand would report a format change.
void EngineProxy::Clear(bool formats, bool contents)
{
    dom();
    const CellRangeCollectionPtr selection = m_controller.CurrentSelection();
    TB_Operation_Clear operation(m_controller.Model()->ActiveIndex(), selection, formats, contents);
    run(operation, new TB_EditContext_ModifyValues(m_controller.Model()->ActiveSheet(), selection));
}

void EngineProxy::SetSelectionColumnWidth(int width, const CellRangeCollectionPtr& ranges)
{
    dom();
    // The two flags stand for rows and columns in that order, so false, true resizes columns only.
    // The ranges come from the caller and need not be the current selection.
    TB_Operation_ResizeRowsAndOrColumns operation(m_controller.Model()->ActiveIndex(), ranges, false, true, width);
    RunRowColSizeCommand(operation, ranges);
}

void EngineProxy::SetSelectionRowHeight(int height, const CellRangeCollectionPtr& ranges)
{
    dom();
    // The flags are the reverse of those for the column width: rows only.
    TB_Operation_ResizeRowsAndOrColumns operation(m_controller.Model()->ActiveIndex(), ranges, true, false, height);
    RunRowColSizeCommand(operation, ranges);
}

namespace {

// The order is fixed: ownBorderSide uses these values as positions in its arrays of styles and
// colours.
enum BorderSide
{
    kSideTop = 0,
    kSideBottom,
    kSideLeft,
    kSideRight
};

// Zero-based limits of a sheet of 65,536 rows and 256 columns. They stop the border code from
// addressing a neighbour beyond the last row or column.
const int kBorderLastRow = 65535;
const int kBorderLastCol = 255;

// Makes a new collection holding one block, with the given sheet at both ends of the range.
CellRangeCollectionPtr borderRange(ISpreadSheet* sheet, int top, int left, int bottom, int right)
{
    CellRangeCollectionPtr ranges(new CellRangeCollection());
    ranges->push_back(TCellRangeEx(TCellRange(top, left, bottom, right), sheet, sheet));
    return ranges;
}

// Appends the operation that sets one side of every cell of the block.
struct BorderTarget
{
    // A reference to the caller's compound operation, which therefore has to outlive this struct.
    TB_CompoundOperation& compound;
    int sheetIndex;
    ISpreadSheet* sheet;
};

void appendSide(BorderTarget& target, int side, int top, int left, int bottom, int right,
                TCellFormat::TBorderStyles style)
{
    // Inverted bounds mean an empty block, for which no operation is appended.
    if (top > bottom || left > right)
        return;
    const CellRangeCollectionPtr ranges = borderRange(target.sheet, top, left, bottom, right);
    TB_CompoundOperation& compound = target.compound;
    const int sheetIndex = target.sheetIndex;
    switch (side)
    {
    case kSideTop:
        compound.AppendOperation(new TB_Operation_TopBorderStyle(sheetIndex, ranges, style));
        break;
    case kSideBottom:
        compound.AppendOperation(new TB_Operation_BottomBorderStyle(sheetIndex, ranges, style));
        break;
    case kSideLeft:
        compound.AppendOperation(new TB_Operation_LeftBorderStyle(sheetIndex, ranges, style));
        break;
    default:
        compound.AppendOperation(new TB_Operation_RightBorderStyle(sheetIndex, ranges, style));
        break;
    }
}

} // namespace

int EngineProxy::ownBorderSide(int row, int col, int side, uint32_t& rgb) const
{
    const int id = m_controller.Model()->GetCellFormatId(TCellRefEx(row, col, m_controller.Model()->ActiveSheet()));
    // Ids below 1 mean that the cell has no format of its own, so the table is not asked.
    if (id < 1)
        return 0;
    const CWorkbook& workbook = *m_document->GetWorkbook();
    TCellFormat format;
    try
    {
        workbook.CellFormatTable().GetL(id, format);
    }
    catch (const CsException&)
    {
        // A damaged file's format index: the cell shows no line.
        return 0;
    }
    // Both arrays must list the sides in the order of BorderSide. The value of side is not
    // checked, so it has to lie between 0 and 3.
    const TCellFormat::TBorderStyles styles[4] = {format.topBorderStyle, format.bottomBorderStyle,
                                                  format.leftBorderStyle, format.rightBorderStyle};
    const TB_Color* colors[4] = {&format.topBorderColor, &format.bottomBorderColor, &format.leftBorderColor,
                                 &format.rightBorderColor};
    rgb = resolve(*colors[side], workbook, 0);
    return styles[side];
}

// The line between two cells may be stored on either of them, so both are consulted. If row 4 has
// a bottom line and row 5 no top line, the top of row 5 reports the line of row 4.
int EngineProxy::borderSide(int row, int col, int side, uint32_t& rgb) const
{
    dom();
    // Needed because ownBorderSide leaves rgb untouched for a cell without a format.
    rgb = 0;
    const int style = ownBorderSide(row, col, side, rgb);
    // The cell's own line wins, even when the neighbour stores a different one on its facing side.
    if (style != 0)
        return style;
    // A side on the sheet's edge has no neighbour, so the answer there is 0 without a lookup at
    // row or column -1, or past the last one.
    switch (side)
    {
    case kSideTop:
        return row != 0 ? ownBorderSide(row - 1, col, kSideBottom, rgb) : 0;
    case kSideBottom:
        return row != kBorderLastRow ? ownBorderSide(row + 1, col, kSideTop, rgb) : 0;
    case kSideLeft:
        return col != 0 ? ownBorderSide(row, col - 1, kSideRight, rgb) : 0;
    default:
        return col != kBorderLastCol ? ownBorderSide(row, col + 1, kSideLeft, rgb) : 0;
    }
}

int EngineProxy::GetTopBorderStyle(int row, int col, uint32_t& rgb) const
{
    return borderSide(row, col, kSideTop, rgb);
}

int EngineProxy::GetBottomBorderStyle(int row, int col, uint32_t& rgb) const
{
    return borderSide(row, col, kSideBottom, rgb);
}

int EngineProxy::GetLeftBorderStyle(int row, int col, uint32_t& rgb) const
{
    return borderSide(row, col, kSideLeft, rgb);
}

int EngineProxy::GetRightBorderStyle(int row, int col, uint32_t& rgb) const
{
    return borderSide(row, col, kSideRight, rgb);
}

void EngineProxy::GetCellBorderStyle(CellBorderState& state) const
{
    dom();
    const TCellRange& range = m_controller.Model()->GetSelectedRange();
    const int top = range.topLeft.row, left = range.topLeft.col;
    const int bottom = range.bottomRight.row, right = range.bottomRight.col;

    // The outer sides: the first cell's style and colour, -1 as soon as a
    // cell along the side differs.
    struct Walk
    {
        int entry;
        int side;
        bool alongRow; // walks the columns of one row
        int fixed;
    };
    // Each outer side is a line of cells with one coordinate fixed: top and bottom keep the row
    // and walk the columns, left and right keep the column and walk the rows.
    const Walk walks[4] = {{CellBorderState::kTop, kSideTop, true, top},
                           {CellBorderState::kBottom, kSideBottom, true, bottom},
                           {CellBorderState::kLeft, kSideLeft, false, left},
                           {CellBorderState::kRight, kSideRight, false, right}};
    for (const Walk& walk : walks)
    {
        CellBorder& border = state.borders[walk.entry];
        border.SetStyle(0);
        const int first = walk.alongRow ? left : top;
        const int last = walk.alongRow ? right : bottom;
        for (int i = first; i <= last; ++i)
        {
            uint32_t rgb = 0;
            const int style = walk.alongRow ? borderSide(walk.fixed, i, walk.side, rgb)
                                            : borderSide(i, walk.fixed, walk.side, rgb);
            // The first cell sets the reference for the rest. Only styles are compared with it, so
            // a side whose cells differ just in colour still shows the first cell's style and
            // colour.
            if (i == first)
            {
                border.SetStyle(style);
                border.colour = rgb;
            }
            else if (style != border.style)
            {
                border.SetStyle(-1);
                break;
            }
        }
    }

    ZV_ASSERT(bottom >= top, "Right row index should be equal or greater then left");
    ZV_ASSERT(right >= left, "Right row index should be equal or greater then left");

    // The inner lines: the bottom sides of the rows above the last one (the
    // right sides for a single row), which must agree with the right sides
    // wherever both lie inside.
    CellBorder& inner = state.borders[CellBorderState::kInner];
    if (top == bottom && left == right)
    {
        inner.SetStyle(-1);
        return;
    }
    inner.SetStyle(0);
    const bool oneRow = top == bottom;
    // The walk begins at the top left cell, so inner.style holds that cell's line before any other
    // cell is compared with it. In a single row the right sides count, up to the last column but
    // one; otherwise the bottom sides count, up to the last row but one.
    for (int c = left; c <= right; ++c)
        for (int r = top; r <= bottom; ++r)
        {
            uint32_t cd = 0, ce = 0;
            const int d = borderSide(r, c, kSideRight, cd);
            const int e = borderSide(r, c, kSideBottom, ce);
            // Applies only to cells with a neighbour both to the right and below, so a single row
            // or column never gets here with a mismatch. One such cell with different right and
            // bottom lines makes the whole entry mixed.
            if (r < bottom && c < right && d != e)
            {
                inner.SetStyle(-1);
                return;
            }
            if (r == top && c == left)
            {
                inner.SetStyle(oneRow ? d : e);
                inner.colour = oneRow ? cd : ce;
            }
            else if (!oneRow ? (r < bottom && e != inner.style) : (c < right && d != inner.style))
            {
                inner.SetStyle(-1);
                return;
            }
        }
}

void EngineProxy::SetCellBorderStyle(const CellBorderState& state)
{
    dom();
    const CellRangeCollectionPtr selection = m_controller.CurrentSelection();
    const TCellRange& range = m_controller.Model()->GetSelectedRange();
    // The corners are copied into plain integers, and the whole compound is built from them before
    // anything runs.
    const int T = range.topLeft.row, L = range.topLeft.col;
    const int B = range.bottomRight.row, R = range.bottomRight.col;
    TB_CompoundOperation compound;
    BorderTarget target{compound, m_controller.Model()->ActiveIndex(), m_controller.Model()->ActiveSheet()};

    // Entries not marked as changed are skipped. Clearing the facing side beyond the selection
    // matters because borderSide falls back to it: without that, a top line set to 0 would still
    // show the bottom line of the row above. For rows 1 to 3, row 1 gets its top set and row 0 its
    // bottom cleared; at row 0 there is nothing beyond.
    if (state.changed[CellBorderState::kTop])
    {
        appendSide(target, kSideTop, T, L, T, R, state.borders[CellBorderState::kTop].style);
        if (T != 0)
            appendSide(target, kSideBottom, T - 1, L, T - 1, R, 0);
    }
    if (state.changed[CellBorderState::kBottom])
    {
        appendSide(target, kSideBottom, B, L, B, R, state.borders[CellBorderState::kBottom].style);
        if (B != kBorderLastRow)
            appendSide(target, kSideTop, B + 1, L, B + 1, R, 0);
    }
    if (state.changed[CellBorderState::kLeft])
    {
        appendSide(target, kSideLeft, T, L, B, L, state.borders[CellBorderState::kLeft].style);
        if (L != 0)
            appendSide(target, kSideRight, T, L - 1, B, L - 1, 0);
    }
    if (state.changed[CellBorderState::kRight])
    {
        appendSide(target, kSideRight, T, R, B, R, state.borders[CellBorderState::kRight].style);
        if (R != kBorderLastCol)
            appendSide(target, kSideLeft, T, R + 1, B, R + 1, 0);
    }
    if (state.changed[CellBorderState::kInner])
    {
        ZV_ASSERT(B >= T, "Right row index should be equal or greater then left");
        ZV_ASSERT(R >= L, "Right row index should be equal or greater then left");
        const TCellFormat::TBorderStyles s = state.borders[CellBorderState::kInner].style;
        const int rows = B - T + 1, cols = R - L + 1;
        // A larger selection is cut into a middle block, four edge strips without their ends, and
        // the corners, so that each piece can leave out its outer sides. Up to 2 by 2 the corners
        // alone cover it.
        if (rows > 2 || cols > 2)
        {
            // Whole rows (columns) keep no margin across: their pieces also
            // get the sides at the sheet's edge.
            const int colMargin = (L == 0 && R == kBorderLastCol) ? 0 : 1;
            const int rowMargin = (T == 0 && B == kBorderLastRow) ? 0 : 1;
            // For rows 2 to 5 and columns 1 to 3, the middle block is rows 3 to 4 of column 2. The
            // strips are then column 2 in rows 2 and 5, and rows 3 to 4 in columns 1 and 3.
            const int ic0 = L + colMargin, ic1 = R - colMargin;
            const int ir0 = T + rowMargin, ir1 = B - rowMargin;
            // With only two rows the bounds cross, for example 3 and 2 for rows 2 to 3, and there
            // is no middle block.
            if (ir0 <= ir1 && ic0 <= ic1)
                for (int side : {kSideLeft, kSideRight, kSideTop, kSideBottom})
                    appendSide(target, side, ir0, ic0, ir1, ic1, s);
            // The top strip leaves out its top side, which belongs to the outer border. A single
            // row is left to the bottom strip below, which would otherwise repeat it.
            if (T < B && cols > 2)
                for (int side : {kSideLeft, kSideRight, kSideBottom})
                    appendSide(target, side, T, ic0, T, ic1, s);
            if (cols > 2)
            {
                appendSide(target, kSideLeft, B, ic0, B, ic1, s);
                // In a single row the top side is an outer line too, so it is set only when there
                // is a row above within the selection.
                if (T != B)
                    appendSide(target, kSideTop, B, ic0, B, ic1, s);
                appendSide(target, kSideRight, B, ic0, B, ic1, s);
            }
            // The left strip leaves out its left side; a single column is handled by the right
            // strip instead.
            if (L < R && rows > 2)
                for (int side : {kSideTop, kSideRight, kSideBottom})
                    appendSide(target, side, ir0, L, ir1, L, s);
            if (rows > 2)
            {
                appendSide(target, kSideTop, ir0, R, ir1, R, s);
                // In a single column the left side is an outer line and stays as it is.
                if (L != R)
                    appendSide(target, kSideLeft, ir0, R, ir1, R, s);
                appendSide(target, kSideBottom, ir0, R, ir1, R, s);
            }
        }
        // The corners, each with its sides facing the rest of the selection.
        if (L < R)
            appendSide(target, kSideRight, T, L, T, L, s);
        // The T < B and L < R tests keep outer lines out: a single row gets only left and right
        // sides, a single column only top and bottom, and a single cell nothing. In a single row
        // or column two corners are the same cell, which just receives the same style twice.
        if (T < B)
            appendSide(target, kSideBottom, T, L, T, L, s);
        if (L < R)
            appendSide(target, kSideRight, B, L, B, L, s);
        if (T < B)
            appendSide(target, kSideTop, B, L, B, L, s);
        if (T < B)
            appendSide(target, kSideBottom, T, R, T, R, s);
        if (L < R)
            appendSide(target, kSideLeft, T, R, T, R, s);
        if (T < B)
            appendSide(target, kSideTop, B, R, B, R, s);
        if (L < R)
            appendSide(target, kSideLeft, B, R, B, R, s);
    }
    RunFormatCommand(compound, selection);
}

} // namespace TB_App
} // namespace ORX

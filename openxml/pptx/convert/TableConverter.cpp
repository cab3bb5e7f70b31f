/*
 * Turns a table model into a table provider with cell shapes, border lines, row heights and
 * dimensions. PptTableGrid first normalises the table, clamping spans, dropping impossible merge
 * marks and converting lengths, and the later steps read positions from it. Convert then walks the
 * grid by rows, asks the style retriever for the properties at a chosen position and lets
 * CreateCellShape combine them with the cell's own. Finally PptTableBorders adds the lines from
 * the same grid, style and bounds. The inGroup flag has to be the same for bounds and grid, since
 * it decides whether both are in master units or EMU.
 */
#include "openxml/pptx/convert/TableConverter.h"

#include <algorithm>

#include "openxml/pptx/convert/CharPropsConverter.h"
#include "openxml/pptx/convert/ColorConverterUtils.h"
#include "openxml/pptx/convert/GeneralConverter.h"
#include "openxml/pptx/convert/MasterTextStyles.h"
#include "openxml/pptx/convert/PptFontInfoProvider.h"
#include "openxml/pptx/convert/ShapePropsConverter.h"
#include "openxml/pptx/convert/TextConverter.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_LineProps.h"
#include "openxml/pptx/model/PZX_Shape.h"
#include "openxml/pptx/model/PZX_Slide.h"
#include "openxml/pptx/model/PZX_Table.h"
#include "openxml/pptx/model/PZX_TableCellPropsRetriever.h"
#include "openxml/pptx/model/PZX_Theme.h"

namespace ORX {
namespace PZX_Engine_Conv {

using namespace PZX_Engine;

namespace {

const int32_t CellRectangleType = 1;
// Insets of a cell with text whose properties leave them, in EMU.
const int32_t DefaultLeftRightInset = 91440;
const int32_t DefaultTopBottomInset = 45720;

int32_t TableClamp32(int64_t value)
{
    return static_cast<int32_t>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, value)));
}

int32_t TableLengthToMaster(int64_t emu)
{
    return TableClamp32(GeneralConverterUtils::EmuToMasterUnit(emu));
}

// Adds up the lengths a span covers, ending early at the end of the vector. Lengths 100, 200, 300
// with from = 1 and count = 2 give 500. Clamping happens once, on the 64-bit total.
int32_t SumOfLengths(const std::vector<int32_t>& values, uint32_t from, uint32_t count)
{
    int64_t sum = 0;
    for (uint32_t i = from; i < from + count && i < values.size(); ++i)
        sum += values[i];
    return TableClamp32(sum);
}

int32_t AddLengths(int32_t a, int32_t b)
{
    return TableClamp32(int64_t(a) + b);
}

// Looks at the first graphic object of a frame only. The pointer returned belongs to the shape.
// CanHandleShape and Convert both rely on this test, so they agree on what counts as a table.
const PZX_Table* TableOf(const PZX_ShapeBase& shape)
{
    const PZX_GraphicalObjectFrame* frame = dynamic_cast<const PZX_GraphicalObjectFrame*>(&shape);
    if (!frame || frame->graphicData.objects.GetCount() == 0)
        return nullptr;
    return dynamic_cast<const PZX_Table*>(&frame->graphicData.objects.Get(0));
}

// Null means either that there are no properties or that the member is not set, so callers need a
// single check before they use a default.
template <int N, class T>
const T* CellMember(const PZX_TableCellProps* props)
{
    return props ? props->members.PrvGet<N>() : nullptr;
}

// The cell may be null, for a position its row left out; the shape then has bounds, type and at
// most the style's fill. Insets, anchor and direction are set only for a cell with a text body.
boost::shared_ptr<PptShapeInfoProviderImpl> CreateCellShape(const PZX_TableCell* cell, const CsRect<int32_t>& rect,
                                                            const PZX_TableCellPropsRetriever::CellProp& style,
                                                            PptFontInfoProviderBuilder* fontBuilder)
{
    boost::shared_ptr<PptShapeInfoProviderImpl> shape(new PptShapeInfoProviderImpl);
    PptOrientedBounds bounds;
    bounds.m_rect = rect;
    shape->SetOrientedBounds(bounds);
    shape->SetShapeType(CellRectangleType);
    PptPhInfo info;
    info.textType = TextTypeIndex_other;
    shape->SetPhInfo(info);
    const PZX_TableCellProps* props = cell ? cell->tcPr.get() : nullptr;
    if (cell && cell->txBody)
    {
        // Margins are passed on without conversion, in the same unit as the defaults, even though
        // the rectangle may be in master units. Each side falls back to its default separately.
        const int* marT = CellMember<2, int>(props);
        const int* marB = CellMember<0, int>(props);
        const int* marL = CellMember<1, int>(props);
        const int* marR = CellMember<3, int>(props);
        shape->SetTopInset(marT ? *marT : DefaultTopBottomInset);
        shape->SetBottomInset(marB ? *marB : DefaultTopBottomInset);
        shape->SetLeftInset(marL ? *marL : DefaultLeftRightInset);
        shape->SetRightInset(marR ? *marR : DefaultLeftRightInset);
        const PZX_TextBodyProps::TextAnchoringType* anchor = CellMember<6, PZX_TextBodyProps::TextAnchoringType>(props);
        const bool* centred = CellMember<7, bool>(props);
        // A cell that names no anchor is anchored at the top, and it is centred only when the flag
        // is present and true.
        shape->SetAnchor(ShapePropsConverterUtils::ConvertAnchor(anchor ? *anchor : PZX_TextBodyProps::AnchorTop,
                                                                 centred && *centred));
        if (const PZX_TextBodyProps::TextVerticalType* vert = CellMember<4, PZX_TextBodyProps::TextVerticalType>(props))
            shape->SetTextDirection(ShapePropsConverterUtils::ConvertTextDirection(*vert));
        if (fontBuilder)
        {
            boost::shared_ptr<PptTextInfoProviderImpl> text = PptTextInfoConverter(*fontBuilder).Convert(*cell->txBody);
            // ApplyStyleText writes into a list style, so one is created when the text brought
            // none. It runs after the text's conversion because it fills only what is still unset.
            if (!text->listStyle)
                text->listStyle.reset(new PptMasterTextStyleInfoProviderImpl);
            PptTableConverter::ApplyStyleText(style.text, *text->listStyle, *fontBuilder);
            shape->SetText(text);
        }
    }
    // The cell's own fill wins over the table style's.
    const boost::shared_ptr<PZX_FillProperty>* own = CellMember<14, boost::shared_ptr<PZX_FillProperty>>(props);
    // An explicit no fill is a fill object too, so it also keeps the table style's fill out. The
    // shape receives a clone in either case.
    if (own && *own)
        shape->SetFill((*own)->CloneSp());
    else if (style.fill.fill)
        shape->SetFill(style.fill.fill->CloneSp());
    return shape;
}

} // namespace

// The column count comes from gridCol, not from the rows: extra cells in a row are ignored, and
// positions a short row does not reach keep their defaults, a null cell with spans of 1.
PptTableGrid::PptTableGrid(const PZX_Table& table, bool inGroup)
    : m_rows(table.tr.GetCount()), m_columns(table.gridCol.GetCount()), m_inGroup(inGroup)
{
    m_heights.reserve(m_rows);
    for (uint32_t r = 0; r < m_rows; ++r)
        m_heights.push_back(Length(table.tr.Get(r).h));
    m_widths.reserve(m_columns);
    for (uint32_t c = 0; c < m_columns; ++c)
        m_widths.push_back(Length(table.gridCol.Get(c).w));
    // Positions are stored row by row. The product is formed in size_t because two 32-bit counts
    // could overflow in their own type.
    m_positions.resize(size_t(m_rows) * m_columns);
    for (uint32_t r = 0; r < m_rows; ++r)
    {
        const PZX_TableRow& row = table.tr.Get(r);
        const uint32_t given = row.tc.GetCount();
        for (uint32_t c = 0; c < m_columns && c < given; ++c)
        {
            const PZX_TableCell& cell = row.tc.Get(c);
            Position& position = m_positions[size_t(r) * m_columns + c];
            // The grid keeps a plain pointer into the table, so the table must outlive the grid.
            position.cell = &cell;
            // A span below 1 counts as 1; one past the grid stops at its edge.
            if (cell.gridSpan.IsSet())
                position.gridSpan = int32_t(std::max<int64_t>(1, std::min<int64_t>(cell.gridSpan.Get(), m_columns - c)));
            // For example, a rowSpan of 5 in row 2 of a table with 4 rows becomes 2. Convert
            // relies on this when it computes the last row and column of a cell.
            if (cell.rowSpan.IsSet())
                position.rowSpan = int32_t(std::max<int64_t>(1, std::min<int64_t>(cell.rowSpan.Get(), m_rows - r)));
            // Merge marks: 2 is true; nothing to continue in the first
            // column or row.
            position.hMerge = cell.hMerge == 2 && c > 0;
            position.vMerge = cell.vMerge == 2 && r > 0;
        }
    }
}

// Rows and columns are converted one at a time, so an edge is the sum of converted lengths and not
// the conversion of a summed length. Cells and borders add up the same values and therefore meet.
int32_t PptTableGrid::Length(int64_t emu) const
{
    return m_inGroup ? TableClamp32(emu) : TableLengthToMaster(emu);
}

// Follows the hMerge marks, not gridSpan. With marks in columns 2 and 3, a start from 3 ends at 1;
// a position without a mark returns its own column.
uint32_t PptTableGrid::StartMergingCol(uint32_t row, uint32_t column) const
{
    while (column > 0 && At(row, column).hMerge)
        --column;
    return column;
}

uint32_t PptTableGrid::StartMergingRow(uint32_t row, uint32_t column) const
{
    while (row > 0 && At(row, column).vMerge)
        --row;
    return row;
}

bool PptTableGrid::SameMergedArea(uint32_t r1, uint32_t c1, uint32_t r2, uint32_t c2) const
{
    // Up over vertical continuations, then left over horizontal ones: a
    // position of a block merged both ways reaches the block's first cell
    // either way.
    const uint32_t row1 = StartMergingRow(r1, c1), row2 = StartMergingRow(r2, c2);
    // In a 2 x 2 block at (0, 0), position (1, 1) goes up to (0, 1) and then left to (0, 0), while
    // (1, 0) goes straight up to (0, 0); both end at the same cell.
    return row1 == row2 && StartMergingCol(row1, c1) == StartMergingCol(row2, c2);
}

bool PptTableGrid::IsMergedH(uint32_t c, uint32_t r) const
{
    // The outer column lines never lie inside a cell. The test also keeps both At calls below
    // within the row.
    if (c == 0 || c >= m_columns)
        return false;
    // A span on the left cell is enough, even if the position to its right carries no merge mark.
    const Position& left = At(r, c - 1);
    if (left.gridSpan > 1)
        return true;
    // Covers the later lines of a wider span: both neighbours are continuations. Where the right
    // one has no hMerge, a new cell starts and this test fails.
    if (left.hMerge && At(r, c).hMerge)
        return true;
    // Inside a block merged both ways, below its first row: the positions
    // on both sides continue the same cell.
    return (left.vMerge || left.hMerge) && (At(r, c).vMerge || At(r, c).hMerge) &&
           SameMergedArea(r, c - 1, r, c);
}

bool PptTableGrid::IsMergedV(uint32_t r, uint32_t c) const
{
    if (r == 0 || r >= m_rows)
        return false;
    const Position& above = At(r - 1, c);
    if (above.rowSpan > 1)
        return true;
    if (above.vMerge && At(r, c).vMerge)
        return true;
    // Inside a block merged both ways, right of its first column.
    return (above.vMerge || above.hMerge) && (At(r, c).vMerge || At(r, c).hMerge) &&
           SameMergedArea(r - 1, c, r, c);
}

void PptTableConverter::ApplyStyleText(const PZX_TableCellPropsRetriever::TextProp& style,
                                       PptMasterTextStyleInfoProviderImpl& levels,
                                       PptFontInfoProviderBuilder& fontBuilder)
{
    PZ_Utils::OptionalImpl<short> typeface;
    // The typeface is built once, before the loop, so the levels filled from it share one number.
    if (style.font)
        typeface.Set(static_cast<short>(fontBuilder.Build(style.font->latin)));
    for (unsigned level = 0; level < PptMasterTextStyleInfoProviderImpl::LevelCount; ++level)
    {
        PptCharPropsProviderImpl& chars = levels.GetLevelImpl(level).GetCharPropsImpl();
        // A style value other than on is still written, as false, so the level counts as set
        // afterwards.
        if (style.b.IsSet() && !chars.bold.IsSet())
            chars.bold.Set(style.b.Get() == PZX_TableStyleTextStyle::on);
        if (style.i.IsSet() && !chars.italic.IsSet())
            chars.italic.Set(style.i.Get() == PZX_TableStyleTextStyle::on);
        // Each level gets a colour object of its own, so a later change to one does not reach the
        // others.
        if (style.color && !chars.color)
            chars.color.reset(new PptColorWrapper(*style.color));
        // A level with its own typeface is left alone, including an unset ansiTypeface. One that
        // has only an ansiTypeface keeps that and takes just the general typeface.
        if (typeface.IsSet() && !chars.fonts.typeface.IsSet())
        {
            chars.fonts.typeface = typeface;
            if (!chars.fonts.ansiTypeface.IsSet())
                chars.fonts.ansiTypeface = typeface;
        }
    }
}

bool PptTableConverter::CanHandleShape(const PZX_ShapeBase& shape)
{
    return TableOf(shape) != nullptr;
}

boost::shared_ptr<PptTableInfoProviderImpl> PptTableConverter::Convert(const PZX_ShapeBase& shape,
                                                                       const PZX_CommonSlide& slide, bool inGroup,
                                                                       PptFontInfoProviderBuilder* fontBuilder)
{
    const PZX_Table* table = TableOf(shape);
    if (!table)
        return boost::shared_ptr<PptTableInfoProviderImpl>();
    CsRect<int32_t> bounds(0, 0, 0, 0);
    // The static cast is valid because TableOf returned a table, which it does only after a
    // dynamic cast to this type.
    const PZX_GraphicalObjectFrame& frame = static_cast<const PZX_GraphicalObjectFrame&>(shape);
    // Without a transform the bounds stay at zero: the table starts at the origin, and its cells
    // still get their size from the grid.
    if (frame.xfrm)
    {
        GeneralConverterUtils::SetBounds(*frame.xfrm, bounds);
        if (!inGroup)
            GeneralConverterUtils::ConvertBounds(bounds, bounds);
    }
    return Convert(*table, bounds, &slide, inGroup, fontBuilder);
}

boost::shared_ptr<PptTableInfoProviderImpl> PptTableConverter::Convert(const PZX_Table& table,
                                                                       const CsRect<int32_t>& bounds,
                                                                       const PZX_CommonSlide* slide, bool inGroup,
                                                                       PptFontInfoProviderBuilder* fontBuilder)
{
    boost::shared_ptr<PptTableInfoProviderImpl> provider(new PptTableInfoProviderImpl);
    PptOrientedBounds oriented;
    oriented.m_rect = bounds;
    provider->SetOrientedBounds(oriented);

    // Empty schemes stand in when there is no slide, theme or scheme. They are static, so the
    // references taken below stay valid for the retriever.
    static const PZX_FormatScheme noFormats;
    static const PZX_FontScheme noFonts;
    const PZX_Theme* theme = slide ? &slide->GetTheme() : nullptr;
    const PZX_FormatScheme& formats = theme && theme->fmtScheme ? *theme->fmtScheme : noFormats;
    const PZX_FontScheme& fonts = theme && theme->fontScheme ? *theme->fontScheme : noFonts;
    PZX_TableCellPropsRetriever style(formats, fonts, table);

    const PptTableGrid grid(table, inGroup);
    const uint32_t R = grid.Rows(), C = grid.Columns();
    provider->DefRowHeights() = grid.RowHeights();

    provider->Cells().reserve(size_t(R) * C);
    // Only the left and top of the bounds enter the layout. The extent comes from row heights and
    // column widths, so it can differ from the frame's size.
    int32_t y = bounds[1];
    for (uint32_t i = 0; i < R; ++i)
    {
        int32_t x = bounds[0];
        for (uint32_t j = 0; j < C; ++j)
        {
            const PptTableGrid::Position& at = grid.At(i, j);
            // A continuation still gets an entry, with a nil shape and its merge flags, so the
            // cell at (i, j) stays at index i * C + j.
            if (at.hMerge || at.vMerge)
            {
                provider->Cells().push_back(PptCellInfoProviderPtr(new PptCellInfoProviderImpl(
                    PptTableBorders::CreateNilShape(), at.gridSpan, at.rowSpan, at.hMerge, at.vMerge)));
            }
            else
            {
                // The spans are at least 1 and end within the grid, so neither index can pass the
                // last row or column.
                const uint32_t lastRow = i + at.rowSpan - 1, lastCol = j + at.gridSpan - 1;
                const int32_t width = SumOfLengths(grid.ColumnWidths(), j, at.gridSpan);
                const int32_t height = SumOfLengths(grid.RowHeights(), i, at.rowSpan);
                const CsRect<int32_t> rect(x, y, AddLengths(x, width), AddLengths(y, height));
                // A merged cell reaching the last row or column takes the
                // style of the edge it reaches.
                uint32_t styleRow = i, styleCol = j;
                // In a 4 x 4 table, a cell at (2, 0) spanning two rows ends in row 3 and takes its
                // style from (3, 0). A cell that starts in row 0 keeps that row even when it
                // reaches the last one. Without a span the last index equals the first and nothing
                // changes.
                if (i > 0 && lastRow == R - 1 && lastCol < C - 1)
                    styleRow = lastRow;
                else if (j > 0 && lastCol == C - 1 && lastRow < R - 1)
                    styleCol = lastCol;
                else if (i > 0 && j > 0 && lastRow == R - 1 && lastCol == C - 1)
                {
                    // Only a cell that starts past both the first row and the first column, and
                    // reaches the last of both, takes the corner's style.
                    styleRow = lastRow;
                    styleCol = lastCol;
                }
                PZX_TableCellPropsRetriever::CellProp props;
                style.GetCellProps(styleRow, styleCol, props);
                provider->Cells().push_back(PptCellInfoProviderPtr(new PptCellInfoProviderImpl(
                    CreateCellShape(at.cell, rect, props, fontBuilder), at.gridSpan, at.rowSpan, false, false)));
            }
            // Moves on by one column, not by the span, because the continuations that follow add
            // their own widths. With widths 100 and 200, a cell spanning both is 300 wide, yet x
            // advances by 100 and then by 200.
            x = AddLengths(x, grid.ColumnWidths()[j]);
        }
        y = AddLengths(y, grid.RowHeights()[i]);
    }

    // The lines use the same grid and starting corner as the cells, so without clamping they fall
    // on the cell edges.
    PptTableBorders::CreateRowLines(grid, style, bounds, *provider);
    PptTableBorders::CreateColLines(grid, style, bounds, *provider);
    provider->SetDimensions(R, C);
    return provider;
}

} // namespace PZX_Engine_Conv
} // namespace ORX

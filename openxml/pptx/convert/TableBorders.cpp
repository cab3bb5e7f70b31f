/*
 * Decides which line runs along the row and column lines of a table and appends the segments to
 * the table provider. CreateRowLines and CreateColLines walk the grid: a segment inside a merged
 * cell becomes a nil shape, any other takes its line from GetHBorder or GetVBorder. Those two step
 * back to the start of a merged area, prefer the borders that the adjoining cells give themselves
 * and ask the table style only when there are none. Positions are running sums of the grid's
 * converted widths and heights from the left top corner of the bounds.
 */
#include <algorithm>

#include "openxml/pptx/convert/TableConverter.h"
#include "openxml/pptx/model/PZX_LineProps.h"
#include "openxml/pptx/model/PZX_Table.h"
#include "openxml/pptx/model/PZX_TableCellPropsRetriever.h"

namespace ORX {
namespace PZX_Engine_Conv {

using namespace PZX_Engine;

namespace {

const int32_t TableLineType = 20;

typedef boost::shared_ptr<PZX_LineProps> LinePtr;

// The cell's own border of member N, null when it gives none.
template <int N>
LinePtr OwnBorder(const PptTableGrid::Position& position)
{
    // A position for which the row had no cell holds a null pointer, and a cell may lack
    // properties; both read as no own border.
    if (!position.cell || !position.cell->tcPr)
        return LinePtr();
    const LinePtr* line = position.cell->tcPr->members.PrvGet<N>();
    if (!line || !*line)
        return LinePtr();
    // The result is a new object, not the pointer held by the table model.
    return LinePtr(new PZX_LineProps(**line));
}

// How much a border shows: none given least, then a line without fill,
// then drawn lines by their width.
int64_t Showing(const LinePtr& line)
{
    if (!line)
        return -2;
    // Only an explicit no fill ranks at -1. A line that merely leaves its fill out goes on to be
    // ranked by width.
    const boost::shared_ptr<PZX_LineFillProperty>* fill = line->members.PrvGet<0>();
    if (fill && *fill && dynamic_cast<const PZX_NoFillProperty*>(fill->get()))
        return -1;
    const PZ_Utils::LineWidth* width = line->members.PrvGet<5>();
    // A line without a width ranks 0, and a negative width is raised to 0, so neither can drop to
    // the two special ranks below.
    return width ? std::max<int64_t>(0, width->Get()) : 0;
}

// Of two cells' borders along one edge, the one drawn: the one that shows
// more (a wider line), the first on a tie.
LinePtr Stronger(const LinePtr& first, const LinePtr& second)
{
    // The comparison is strict, so equal ranks keep the first. With both null the result is null
    // and the caller goes on to the table style.
    return Showing(second) > Showing(first) ? second : first;
}

uint16_t TableClamp16(uint32_t value)
{
    // Saturates instead of wrapping: 65536 becomes 65535, where a bare cast would give 0, the
    // index of the first row or column.
    return static_cast<uint16_t>(std::min<uint32_t>(value, 0xFFFF));
}

uint16_t CellMaskOf(const PptTableGrid& grid, const PZX_TableCellPropsRetriever& style, uint32_t row, uint32_t column)
{
    return style.GetCellMask(TableClamp16(row), TableClamp16(column), TableClamp16(grid.Rows()), TableClamp16(grid.Columns()));
}

int32_t AddOffset(int32_t a, int32_t b)
{
    // The sum is taken in 64 bits, so that an overflow stops at the int32_t limit and does not
    // wrap to the opposite sign.
    const int64_t sum = int64_t(a) + b;
    return static_cast<int32_t>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, sum)));
}

} // namespace

LinePtr PptTableBorders::GetHBorder(const PptTableGrid& grid, const PZX_TableCellPropsRetriever& style, uint32_t r,
                                    uint32_t c)
{
    const uint32_t R = grid.Rows();
    uint32_t topRow, topCol, bottomRow, bottomCol;
    if (r == 0)
    {
        // The grid keeps no vMerge in row 0, so a walk to the left is enough to find the merged
        // cell's start.
        topRow = bottomRow = 0;
        topCol = bottomCol = grid.StartMergingCol(0, c);
    }
    else if (r == R)
    {
        // Below the last row there is no cell. The bottom indices repeat the top ones only to keep
        // At within the grid; that side's border and mask are not read.
        topRow = grid.StartMergingRow(R - 1, c);
        topCol = grid.StartMergingCol(topRow, c);
        bottomRow = topRow;
        bottomCol = topCol;
    }
    else
    {
        bottomRow = r;
        bottomCol = grid.StartMergingCol(r, c);
        // The border is held by the cell that starts the merged area. With a cell covering rows 0
        // and 1, line r = 2 goes from row 1 up to row 0 and reads the bottom border there.
        topRow = grid.StartMergingRow(r - 1, c);
        topCol = grid.StartMergingCol(topRow, c);
    }
    const PptTableGrid::Position& top = grid.At(topRow, topCol);
    const PptTableGrid::Position& bottom = grid.At(bottomRow, bottomCol);
    // Between two rows the upper cell's bottom border and the lower cell's
    // top border meet: the one that shows more is drawn.
    LinePtr line = r == 0 ? OwnBorder<10>(top) : OwnBorder<8>(top);
    if (r != 0 && r != R)
        line = Stronger(line, OwnBorder<10>(bottom));
    // An own border with an explicit no fill is also returned here, so it keeps the style's border
    // from appearing.
    if (line)
        return line;
    // A mask of 0 stands for the side outside the table; the upper cell's mask goes first, the
    // lower one's second.
    const uint16_t a = r == 0 ? 0 : CellMaskOf(grid, style, topRow, topCol);
    const uint16_t b = r == R ? 0 : CellMaskOf(grid, style, bottomRow, bottomCol);
    return style.GetHBorder(a, b);
}

LinePtr PptTableBorders::GetVBorder(const PptTableGrid& grid, const PZX_TableCellPropsRetriever& style, uint32_t c,
                                    uint32_t r)
{
    const uint32_t C = grid.Columns();
    uint32_t leftRow, leftCol, rightRow, rightCol;
    if (c == 0)
    {
        // The grid keeps no hMerge in column 0, so only the walk upwards is needed.
        leftCol = rightCol = 0;
        leftRow = rightRow = grid.StartMergingRow(r, 0);
    }
    else if (c == C)
    {
        leftCol = grid.StartMergingCol(r, C - 1);
        leftRow = grid.StartMergingRow(r, leftCol);
        rightRow = leftRow;
        rightCol = leftCol;
    }
    else
    {
        rightCol = c;
        rightRow = grid.StartMergingRow(r, c);
        leftRow = grid.StartMergingRow(r, c - 1);
        leftCol = grid.StartMergingCol(leftRow, c - 1);
    }
    const PptTableGrid::Position& left = grid.At(leftRow, leftCol);
    const PptTableGrid::Position& right = grid.At(rightRow, rightCol);
    LinePtr line = c == 0 ? OwnBorder<9>(left) : OwnBorder<11>(left);
    // Inner lines only: at either outer edge a single cell adjoins the line, and its border has
    // been read above.
    if (c != 0 && c != C)
        line = Stronger(line, OwnBorder<9>(right));
    if (line)
        return line;
    const uint16_t a = c == 0 ? 0 : CellMaskOf(grid, style, leftRow, leftCol);
    const uint16_t b = c == C ? 0 : CellMaskOf(grid, style, rightRow, rightCol);
    return style.GetVBorder(a, b);
}

PptLineInfoProviderPtr PptTableBorders::CreateNilShape()
{
    return PptLineInfoProviderPtr(new PptShapeInfoProviderImpl);
}

PptLineInfoProviderPtr PptTableBorders::CreateLineShape(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    PptLineInfoProviderPtr shape(new PptShapeInfoProviderImpl);
    shape->SetShapeType(TableLineType);
    PptOrientedBounds bounds;
    // The rectangle is kept ordered and the direction goes into the flips: from x1 = 100 to x2 =
    // 40 gives left 40, right 100 and a horizontal flip.
    bounds.m_rect = CsRect<int32_t>(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    bounds.m_flipHorizontal = x2 < x1;
    bounds.m_flipVertical = y2 < y1;
    shape->SetOrientedBounds(bounds);
    return shape;
}

void PptTableBorders::CreateRowLines(const PptTableGrid& grid, const PZX_TableCellPropsRetriever& style,
                                     const CsRect<int32_t>& bounds, PptTableInfoProviderImpl& table)
{
    const uint32_t R = grid.Rows(), C = grid.Columns();
    int32_t y = bounds[1];
    // One entry is appended per column on each row line, nil shapes included, so the segment of
    // line r and column c sits at r * C + c from where this call began.
    for (uint32_t r = 0; r <= R; ++r)
    {
        int32_t x = bounds[0];
        for (uint32_t c = 0; c < C; ++c)
        {
            const int32_t w = grid.ColumnWidths()[c];
            if (grid.IsMergedV(r, c))
                table.RowLines().push_back(CreateNilShape());
            else
            {
                LinePtr line = GetHBorder(grid, style, r, c);
                // The line is centred on its row line, as LibreOffice draws it.
                PptLineInfoProviderPtr shape = CreateLineShape(x, y, AddOffset(x, w), y);
                shape->SetLine(line);
                table.RowLines().push_back(shape);
            }
            x = AddOffset(x, w);
        }
        // The last row line has no row below it; reading a height for it would run past the end of
        // the vector.
        if (r < R)
            y = AddOffset(y, grid.RowHeights()[r]);
    }
}

void PptTableBorders::CreateColLines(const PptTableGrid& grid, const PZX_TableCellPropsRetriever& style,
                                     const CsRect<int32_t>& bounds, PptTableInfoProviderImpl& table)
{
    const uint32_t R = grid.Rows(), C = grid.Columns();
    int32_t x = bounds[0];
    // Here the column line is the outer loop, so the order is c * R + r, unlike that of the row
    // lines.
    for (uint32_t c = 0; c <= C; ++c)
    {
        int32_t y = bounds[1];
        for (uint32_t r = 0; r < R; ++r)
        {
            const int32_t h = grid.RowHeights()[r];
            if (grid.IsMergedH(c, r))
                table.ColLines().push_back(CreateNilShape());
            else
            {
                LinePtr line = GetVBorder(grid, style, c, r);
                PptLineInfoProviderPtr shape = CreateLineShape(x, y, x, AddOffset(y, h));
                shape->SetLine(line);
                table.ColLines().push_back(shape);
            }
            // The position also moves on past a nil segment, otherwise later segments in this
            // column line would slide upwards.
            y = AddOffset(y, h);
        }
        if (c < C)
            x = AddOffset(x, grid.ColumnWidths()[c]);
    }
}

} // namespace PZX_Engine_Conv
} // namespace ORX

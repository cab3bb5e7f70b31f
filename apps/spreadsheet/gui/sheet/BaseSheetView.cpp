#include "apps/spreadsheet/gui/sheet/BaseSheetView.h"

#include "apps/shell/helpers/ZVAssert.h"
#include "apps/spreadsheet/gui/sheet/GridColors.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/SheetFeatures.h"
#include "engines/spreadsheet/workbook/TCellRange.h"

#include <algorithm>

using ORX::TB_Engine::TCellRange;
using ORX::TB_Engine::TCellRef;

namespace {

// Table entry, or the last entry plus (default - 1) per index past it. A
// default size of 0 pixels adds nothing, as a row of 0 pixels does.
uint32_t tablePosition(const std::vector<uint32_t>& table, uint16_t defaultSize, int index)
{
    if (index < 0)
        index = 0;
    const uint32_t step = defaultSize > 0 ? defaultSize - 1u : 0u;
    if (table.empty())
        return static_cast<uint32_t>(index) * step;
    const size_t last = table.size() - 1;
    if (static_cast<size_t>(index) <= last)
        return table[static_cast<size_t>(index)];
    return table[last] + static_cast<uint32_t>(static_cast<size_t>(index) - last) * step;
}

} // namespace

BaseSheetView::BaseSheetView() : colors(GridColors::kCount) {}

BaseSheetView::~BaseSheetView()
{
    ClearColors();
}

uint16_t BaseSheetView::TwipsToPixels(uint16_t twips) const
{
    return static_cast<uint16_t>(static_cast<uint32_t>(twips) * logPixelsY / 1440u);
}

uint32_t BaseSheetView::RowPos(int row) const
{
    return tablePosition(rowPosition, defaultRowSize, row);
}

uint32_t BaseSheetView::ColPos(int col) const
{
    return tablePosition(colPosition, defaultColSize, col);
}

float BaseSheetView::GetRowPosition(int row, const pg::Rect& r) const
{
    return static_cast<float>(static_cast<double>(RowPos(row)) - r.y);
}

float BaseSheetView::GetColPosition(int col, const pg::Rect& r) const
{
    return static_cast<float>(static_cast<double>(ColPos(col)) - r.x);
}

pg::Rect BaseSheetView::GetCellRect(const TCellRef& cell, const pg::Rect& r) const
{
    const uint32_t x = ColPos(cell.col), y = RowPos(cell.row);
    return pg::Rect{x - r.x, y - r.y, static_cast<double>(ColPos(cell.col + 1) - x),
                    static_cast<double>(RowPos(cell.row + 1) - y)};
}

pg::Rect BaseSheetView::GetCellsRect(const TCellRange& range, const pg::Rect& r) const
{
    const int top = range.topLeft.row, left = range.topLeft.col;
    const int bottom = range.bottomRight.row, right = range.bottomRight.col;
    // Through the far edge of the last row and column, whole rows and
    // columns too: a merge or a selection across the whole sheet covers
    // column IV and row 65,536 as well.
    const uint32_t x = ColPos(left), y = RowPos(top);
    const uint32_t x1 = ColPos(right + 1), y1 = RowPos(bottom + 1);
    return pg::Rect{x - r.x, y - r.y, static_cast<double>(x1) - x, static_cast<double>(y1) - y};
}

TCellRange BaseSheetView::CalcVisibleRange(const pg::Rect& r) const
{
    int left = 0;
    while (left < kMaxCol + 1 && ColPos(left + 1) - r.x < 0)
        ++left;
    int right = left;
    while (right < kMaxCol + 1 && ColPos(right + 1) - r.x < r.w)
        ++right;
    int top = 0;
    while (top < kMaxRow + 1 && RowPos(top + 1) - r.y < 0)
        ++top;
    int bottom = top;
    while (bottom < kMaxRow + 1 && RowPos(bottom + 1) - r.y < r.h)
        ++bottom;
    // An area wholly past the last column or row answers the last one.
    if (left > kMaxCol)
        left = kMaxCol;
    if (right > kMaxCol)
        right = kMaxCol;
    if (top > kMaxRow)
        top = kMaxRow;
    if (bottom > kMaxRow)
        bottom = kMaxRow;
    return TCellRange(top, left, bottom, right);
}

const pf::Color* BaseSheetView::GetColor(unsigned index) const
{
    return index < colors.size() ? colors[index].get() : nullptr;
}

void BaseSheetView::SetColor(unsigned index, const pf::Color& color)
{
    if (index < colors.size())
        colors[index].reset(new pf::Color(color));
}

void BaseSheetView::ClearColors()
{
    for (auto& c : colors)
        c.reset();
}

ORX::TB_App::TabulorModel* BaseSheetView::model() const
{
    ZVAssert(__func__, __FILE__, "Call unimplementedfunction");
}

std::vector<TCellRange> BaseSheetView::MergedAreas(const ORX::TB_Engine::ISpreadSheet* sheet, const TCellRange& range)
{
    std::vector<TCellRange> out;
    if (!sheet)
        return out;
    for (const ORX::TB_Engine::TSheetArea& m : sheet->Features().merges)
    {
        // A file's area is taken in order and within the sheet; one cell
        // is no merge.
        const int top = std::max(0, std::min(m.firstRow, m.lastRow));
        const int bottom = std::min(kMaxRow, std::max(m.firstRow, m.lastRow));
        const int left = std::max(0, std::min(m.firstColumn, m.lastColumn));
        const int right = std::min(kMaxCol, std::max(m.firstColumn, m.lastColumn));
        if (top > bottom || left > right || (top == bottom && left == right))
            continue;
        if (bottom < range.topLeft.row || top > range.bottomRight.row || right < range.topLeft.col ||
            left > range.bottomRight.col)
            continue;
        out.push_back(TCellRange(top, left, bottom, right));
    }
    return out;
}

TCellRange BaseSheetView::CoverMergedAreas(const ORX::TB_Engine::ISpreadSheet* sheet, const TCellRange& range)
{
    TCellRange out = range;
    // Each round either grows the range or ends: at most once per area.
    for (bool grown = true; grown;)
    {
        grown = false;
        for (const TCellRange& m : MergedAreas(sheet, out))
        {
            const TCellRange both(std::min(out.topLeft.row, m.topLeft.row), std::min(out.topLeft.col, m.topLeft.col),
                                  std::max(out.bottomRight.row, m.bottomRight.row),
                                  std::max(out.bottomRight.col, m.bottomRight.col));
            if (!(both == out))
            {
                out = both;
                grown = true;
            }
        }
    }
    return out;
}

TCellRange BaseSheetView::MergedAreaAt(const ORX::TB_Engine::ISpreadSheet* sheet, const TCellRef& cell)
{
    const std::vector<TCellRange> areas = MergedAreas(sheet, TCellRange(cell, cell));
    return areas.empty() ? TCellRange(cell, cell) : areas.front();
}

bool BaseSheetView::IsOneCell(const ORX::TB_Engine::ISpreadSheet* sheet, const TCellRange& range)
{
    return range.IsSingleCell() || (range.topLeft.row >= 0 && range == MergedAreaAt(sheet, range.topLeft));
}

pg::Rect BaseSheetView::GetShownCellsRect(const TCellRange& range, const pg::Rect& r, pg::Rect* clip) const
{
    const pg::Rect at = GetCellsRect(range, pg::Rect{});
    const pf::Size frozen = FrozenSize();
    const pg::Point start = FrozenOrigin();
    pg::Rect shown{at.x - r.x, at.y - r.y, at.w, at.h};
    // Anywhere: a bound well past any view that the drawing's fixed-point
    // coordinates still hold at the largest zoom.
    const pg::Rect allowed{-1e6, -1e6, 2e6, 2e6};
    // One axis: a stretch [a0, a1) of the sheet, the stretch [s0, s0 + f)
    // frozen at the view's start, scrolled by o; answers the shown stretch
    // and where drawing may start. Scrolled to the block's own start, the
    // sheet itself shows it in place.
    auto axis = [](double a0, double a1, double s0, double f, double o, double& v0, double& v1, double& from) {
        if (!(f > 0) || o == s0)
            return;
        const double s1 = s0 + f;
        if (a0 >= s0 && a1 <= s1)
        {
            v0 = a0 - s0;
            v1 = a1 - s0;
        }
        else if (a0 >= s0 && a0 < s1)
        {
            v0 = a0 - s0;
            v1 = std::max(f, a1 - o);
        }
        else
            from = f; // wholly scrolled, or from before the block: the scrolled sheet shows it
    };
    double x0 = shown.x, x1 = shown.x + shown.w, y0 = shown.y, y1 = shown.y + shown.h;
    double fromX = allowed.x, fromY = allowed.y;
    axis(at.x, at.x + at.w, start.x, frozen.w, r.x, x0, x1, fromX);
    axis(at.y, at.y + at.h, start.y, frozen.h, r.y, y0, y1, fromY);
    if (clip)
        *clip = pg::Rect{fromX, fromY, allowed.x + allowed.w - fromX, allowed.y + allowed.h - fromY};
    return pg::Rect{x0, y0, x1 - x0, y1 - y0};
}

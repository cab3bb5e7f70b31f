// The content view's halves of the insert and delete animations: the
// geometry of the layers from the selection before the change.
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/gui/sheet/BaseSheetView.h"
#include "apps/spreadsheet/gui/sheet/DataContent/ColumnsDeletingLayer.h"
#include "apps/spreadsheet/gui/sheet/DataContent/ColumnsInsertingLayer.h"
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentTile.h"
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentView.h"
#include "apps/spreadsheet/gui/sheet/DataContent/RowsDeletingLayer.h"
#include "apps/spreadsheet/gui/sheet/DataContent/RowsInsertingLayer.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TCellRange.h"

#include <algorithm>

namespace content_animations {

using ORX::TB_Engine::TCellRange;

// Copies the model's selection into out and tells whether it can be used: false without a view or
// model, for negative indexes, or when the bottom right lies before the top left. A true result
// also proves that v is not null, which the callers rely on when they use m_sheetView afterwards.
bool selectedRange(BaseSheetView* v, TCellRange& out)
{
    ORX::TB_App::TabulorModel* m = v ? v->model() : nullptr;
    if (!m)
        return false;
    out = m->GetSelectedRange();
    return out.topLeft.row >= 0 && out.topLeft.col >= 0 && out.bottomRight.row >= out.topLeft.row &&
           out.bottomRight.col >= out.topLeft.col;
}

// The layers go over the cell views and are painted now, from the sheet as
// it is before the engine changes it.
void place(DataContentView& view, ContentSlideAnimation& o)
{
    // The layers are given the view's position in the sheet, so that what they paint can be
    // matched to the cells under the container. This comes before displayNow, which paints at
    // once.
    o.setOffset(pg::Point{view.frame().x, view.frame().y});
    if (o.rootLayer())
        view.layer().addSublayer(o.rootLayer());
    o.displayNow();
}

} // namespace content_animations

using content_animations::place;
using content_animations::selectedRange;

void DataContentView::DrawColumnsDeletingStart()
{
    ZV_ASSERT(!m_colsDeletingLayer, "Previous deletion layer should be released");
    ORX::TB_Engine::TCellRange s;
    if (!selectedRange(m_sheetView, s) || !m_contentTile)
        return;
    const double z = m_sheetView->zoomRate();
    const pg::Rect f = frame(), visible = getVisibleFrame();
    const pg::Rect c = m_sheetView->GetCellsRect(s, pg::Rect{});
    // The visible frame is in scroll coordinates; taking off the view's own origin makes it
    // relative to this view. It starts at 0, 0 when the view sits exactly at the scroll offset.
    const pg::Rect container{visible.x - f.x, visible.y - f.y, visible.w, visible.h};
    // Cell rectangles are unzoomed, so they are scaled first and shifted by the frame's origin
    // afterwards. With c.x = 100, c.w = 64, z = 2 and f.x = 150, the deleted strip starts at 50
    // and is 128 wide, over the full visible height.
    const pg::Rect deleted{c.x * z - f.x, 0, c.w * z, visible.h};
    m_colsDeletingLayer = ColumnsDeletingLayer::create(container, deleted, m_contentTile);
    place(*this, *m_colsDeletingLayer);
}

// The row counterpart of DrawColumnsDeletingStart: the strip spans the visible width and takes its
// top and height from the selection. A layer still held from an earlier start makes this one do
// nothing, so the completion must run in between.
void DataContentView::DrawRowsDeletingStart()
{
    ORX::TB_Engine::TCellRange s;
    if (!selectedRange(m_sheetView, s) || !m_contentTile || m_rowsDeletingLayer)
        return;
    const double z = m_sheetView->zoomRate();
    const pg::Rect f = frame(), visible = getVisibleFrame();
    const pg::Rect c = m_sheetView->GetCellsRect(s, pg::Rect{});
    const pg::Rect container{visible.x - f.x, visible.y - f.y, visible.w, visible.h};
    const pg::Rect deleted{0, c.y * z - f.y, visible.w, c.h * z};
    m_rowsDeletingLayer = RowsDeletingLayer::create(container, deleted, m_contentTile);
    place(*this, *m_rowsDeletingLayer);
}

// Works out, in unzoomed sheet pixels, the edge x where the new columns open and their total width
// w, then converts both to view coordinates for the layer. As many columns are inserted as are
// selected, so w is built from column widths near the selection.
void DataContentView::DrawColumnsInsertingStart(int flag)
{
    ZV_ASSERT(!m_colsInsertingLayer, "Previous deletion layer should be released");
    ORX::TB_Engine::TCellRange s;
    if (!selectedRange(m_sheetView, s) || !m_contentTile)
        return;
    const pg::Rect none{};
    const int L = s.topLeft.col, R = s.bottomRight.col, n = R - L + 1;
    double x, w;
    if (flag == 1)
    {
        x = m_sheetView->GetColPosition(L, none);
        // The difference spans n columns, beginning one to the left of the selection. For L = 2
        // and R = 4 it is position 4 minus position 1, the widths of columns 1, 2 and 3.
        if (L > 0)
            w = m_sheetView->GetColPosition(R, none) - m_sheetView->GetColPosition(L - 1, none);
        else
        {
            ORX::TB_App::TabulorModel* m = m_sheetView->model();
            // Column 0 has no left neighbour, so the sheet's default width takes that place, or 0
            // without an active sheet. The clamp keeps the value from wrapping in the uint16_t
            // cast. The other n - 1 widths are those of columns L to R - 1.
            const int def = m && m->ActiveSheet() ? m->ActiveSheet()->DefaultColumnWidth() : 0;
            w = m_sheetView->TwipsToPixels(static_cast<uint16_t>(std::min(std::max(def, 0), 65535)));
            if (n > 1)
                w += m_sheetView->GetColPosition(R, none) - m_sheetView->GetColPosition(L, none);
        }
    }
    else
    {
        x = m_sheetView->GetColPosition(R + 1, none);
        w = m_sheetView->GetColPosition(R + 2, none) - m_sheetView->GetColPosition(R + 1, none);
        if (n > 1)
            w += m_sheetView->GetColPosition(R + n, none) - m_sheetView->GetColPosition(R + 1, none);
    }
    const double z = m_sheetView->zoomRate();
    const pg::Rect f = frame();
    const double left = x * z - f.x;
    // The layer reaches from the insertion edge to the view's right edge. An edge beyond it, such
    // as left = 900 in a view 800 wide, gives width 0 instead of a negative one.
    m_colsInsertingLayer =
        ColumnsInsertingLayer::create(pg::Rect{left, 0, std::max(0.0, f.w - left), f.h}, pf::Size{w * z, f.h}, m_contentTile);
    place(*this, *m_colsInsertingLayer);
}

// Finds the top edge y and total height h of the new rows as DrawColumnsInsertingStart does for
// columns, but returns early while a previous inserting layer is still held.
void DataContentView::DrawRowsInsertingStart(int flag)
{
    ORX::TB_Engine::TCellRange s;
    if (!selectedRange(m_sheetView, s) || !m_contentTile || m_rowsInsertingLayer)
        return;
    const pg::Rect none{};
    const int T = s.topLeft.row, B = s.bottomRight.row, n = B - T + 1;
    double y, h;
    if (flag == 1)
    {
        y = m_sheetView->GetRowPosition(T, none);
        if (T > 0)
            h = m_sheetView->GetRowPosition(B, none) - m_sheetView->GetRowPosition(T - 1, none);
        else
        {
            ORX::TB_App::TabulorModel* m = m_sheetView->model();
            const int def = m && m->ActiveSheet() ? m->ActiveSheet()->DefaultRowHeight() : 0;
            h = m_sheetView->TwipsToPixels(static_cast<uint16_t>(std::min(std::max(def, 0), 65535)));
            if (n > 1)
                h += m_sheetView->GetRowPosition(B, none) - m_sheetView->GetRowPosition(T, none);
        }
    }
    else
    {
        y = m_sheetView->GetRowPosition(B + 1, none);
        // Inserting after the selection takes the heights of the n rows that follow it: for T = 3
        // and B = 4, those of rows 5 and 6, as position 7 minus position 5.
        h = m_sheetView->GetRowPosition(B + 1 + n, none) - m_sheetView->GetRowPosition(B + 1, none);
    }
    const double z = m_sheetView->zoomRate();
    const pg::Rect f = frame();
    const double top = y * z - f.y;
    m_rowsInsertingLayer =
        RowsInsertingLayer::create(pg::Rect{0, top, f.w, std::max(0.0, f.h - top)}, pf::Size{f.w, h * z}, m_contentTile);
    place(*this, *m_rowsInsertingLayer);
}

void DataContentView::DrawColumnsInsertingComplete()
{
    ZV_ASSERT(m_colsInsertingLayer, "Layer should be previously created");
    // Moving the reference out empties the member before the animation starts, so the next start
    // finds no layer held. The local reference keeps the layer alive through the call.
    pf::Ref<ColumnsInsertingLayer> o = std::move(m_colsInsertingLayer);
    o->startAnimation();
}

void DataContentView::DrawColumnsDeletingComplete()
{
    // A start that found no usable selection or no tile leaves no layer, and then there is nothing
    // to animate here.
    if (pf::Ref<ColumnsDeletingLayer> o = std::move(m_colsDeletingLayer))
        o->startAnimation();
}

void DataContentView::DrawRowsInsertingComplete()
{
    ZV_ASSERT(m_rowsInsertingLayer, "Layer should be previously created");
    // Emptying the member matters for rows in particular, since DrawRowsInsertingStart returns
    // without building anything while it is set.
    pf::Ref<RowsInsertingLayer> o = std::move(m_rowsInsertingLayer);
    o->startAnimation();
}

// Must follow a DrawRowsDeletingStart that really made a layer; the reference is handed over as in
// the other completions, which lets the next row deletion build its own.
void DataContentView::DrawRowsDeletingComplete()
{
    ZV_ASSERT(m_rowsDeletingLayer, "Layer should be previously created");
    pf::Ref<RowsDeletingLayer> o = std::move(m_rowsDeletingLayer);
    o->startAnimation();
}

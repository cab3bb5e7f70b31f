/*
 * Ties the sheet's views to the active worksheet: it sets up the scrolled cell content, passes
 * redraw requests on to the content, headings and corner cell, and works out the geometry of
 * frozen panes. The redraw calls may come before those views exist and then skip them. The frozen
 * geometry builds up in steps: FrozenFrom gives the first cell, FrozenSize decides whether a block
 * is kept on each axis, and the origin and offsets rest on both. Sizes and origins are in unzoomed
 * sheet units, the content offsets in zoomed points.
 */
#include "apps/spreadsheet/gui/sheet/SheetView.h"

#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "apps/spreadsheet/gui/sheet/CellEditView.h"
#include "platform/runtime/PfTimer.h"
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentSel.h"
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentView.h"
#include "apps/spreadsheet/gui/sheet/ColsHeadingView.h"
#include "apps/spreadsheet/gui/sheet/GridColors.h"
#include "apps/spreadsheet/gui/sheet/RowsHeadingView.h"
#include "platform/controls/PfScrollView.h"

#include <algorithm>
#include <cmath>

SheetView::SheetView(ORX::TB_App::TabulorController* controller) : m_controller(controller)
{
    // The colours must be filled in before the background is looked up below; without an entry the
    // view's background is left as it was.
    GridColors::Fill(*this);
    CalcFixedRowSize();
    CalcFixedColSize();
    if (const pf::Color* c = GetColor(GridColors::kViewBackground))
        setBackgroundColor(*c);
}

SheetView::~SheetView()
{
    // The headings are made with a plain pointer to this view and may be held elsewhere, so they
    // are detached before it goes.
    if (ColsHeadingView* h = colsHeadingView())
        h->detach();
    if (RowsHeadingView* h = rowsHeadingView())
        h->detach();
    if (m_autoscrollTimer)
        m_autoscrollTimer->invalidate();
    if (m_cellEditView)
        m_cellEditView->removeEditor();
    if (m_dataContentView)
        m_dataContentView->removeFromSuperview();
}

void SheetView::setUpContent()
{
    const pg::Rect b = bounds();
    // The views are made on the first call only; a repeated call just refits the scroll view's
    // frame and content size.
    if (!m_contentScrollView)
    {
        m_contentScrollView = pf::make<pf::ScrollView>();
        addSubview(m_contentScrollView);
    }
    m_contentScrollView->setFrame(b);
    // The position one past the last column or row is that line's far edge, so the content covers
    // the whole sheet at the current zoom.
    m_contentScrollView->setContentSize(
        pf::Size{ColPos(kMaxCol + 1) * static_cast<double>(zoomRate()), RowPos(kMaxRow + 1) * static_cast<double>(zoomRate())});
    if (!m_dataContentView)
    {
        m_dataContentView = DataContentView::create(pg::Rect{0, 0, b.w, b.h}, this);
        m_contentScrollView->addSubview(m_dataContentView);
    }
}

void SheetView::relocateContent(bool all)
{
    if (!m_dataContentView || !m_contentScrollView)
        return;
    m_dataContentView->relocateInvalidateAll(m_contentScrollView->contentOffset(), all);
    // The handles follow the new place now, not at the overlay's next
    // drawing: an offset set at once (a restored or scripted one) would
    // otherwise leave them where they were until something draws.
    if (DataContentSel* overlay = m_dataContentView->selectionOverlay())
        overlay->positionMarkers();
}

void SheetView::LoadViewSettings()
{
    if (ORX::TB_App::TabulorContainer* screen = m_controller ? m_controller->GetContainer() : nullptr)
        screen->updateFormulaBar();
}

ORX::TB_App::TabulorModel* SheetView::model() const
{
    return m_controller ? m_controller->Model() : nullptr;
}

ColsHeadingView* SheetView::colsHeadingView() const
{
    return dynamic_cast<ColsHeadingView*>(m_colsHeading.get());
}

RowsHeadingView* SheetView::rowsHeadingView() const
{
    return dynamic_cast<RowsHeadingView*>(m_rowsHeading.get());
}

void SheetView::selectionInvalidate()
{
    if (m_dataContentView)
        m_dataContentView->selectionInvalidate();
    // The headings' shades and the corner follow the selection.
    if (ColsHeadingView* h = colsHeadingView())
        h->selectionInvalidate();
    if (RowsHeadingView* h = rowsHeadingView())
        h->selectionInvalidate();
    if (m_uselessCell)
        m_uselessCell->setNeedsDisplay();
}

void SheetView::invalidateCache()
{
    if (m_dataContentView)
        m_dataContentView->invalidateCache();
}

void SheetView::invalidate()
{
    if (m_dataContentView)
        m_dataContentView->invalidate();
    // On the screen the headings and the corner redraw too, and the used
    // area may have grown or shrunk.
    if (m_transparentScroll)
    {
        // The transparent scroll view stands for the whole tree built by doInit: the headings and
        // corner cell are used here without null tests, so they must exist whenever it does.
        m_colsHeading->setNeedsDisplay();
        m_rowsHeading->setNeedsDisplay();
        if (ColsHeadingView* h = colsHeadingView())
            h->invalidate();
        if (RowsHeadingView* h = rowsHeadingView())
            h->invalidate();
        m_uselessCell->setNeedsDisplay();
        calcNonemptyDataSize();
    }
}

ORX::TB_Engine::TCellRef SheetView::FrozenFrom() const
{
    const ORX::TB_App::TabulorModel* m = model();
    const ORX::TB_Engine::ISpreadSheet* sheet = m ? m->ActiveSheet() : nullptr;
    if (!sheet || sheet->GetFreezePane().splitType <= 0)
        return ORX::TB_Engine::TCellRef(0, 0);
    const ORX::TB_Engine::TCellRef t = sheet->GetTopLeftCell();
    // The cell comes from the workbook, so it is clamped before it serves as an index into the
    // position tables.
    return ORX::TB_Engine::TCellRef(std::clamp(t.row, 0, int(kMaxRow)), std::clamp(t.col, 0, int(kMaxCol)));
}

pf::Size SheetView::FrozenSize() const
{
    const ORX::TB_App::TabulorModel* m = model();
    const ORX::TB_Engine::ISpreadSheet* sheet = m ? m->ActiveSheet() : nullptr;
    if (!sheet)
        return pf::Size{};
    const ORX::TB_Engine::TPane pane = sheet->GetFreezePane();
    if (pane.splitType <= 0)
        return pf::Size{};
    const ORX::TB_Engine::TCellRef from = FrozenFrom();
    const double z = zoomRate() > 0 ? zoomRate() : 1;
    const pg::Rect f = m_dataContentView ? m_dataContentView->frame() : bounds();
    // A frozen block that would leave less than a quarter of the grid to
    // scroll in is not kept (the file came from a larger window).
    auto extent = [&](int first, int count, int limit, bool rows, double room) {
        // first + count is the first line after the block; it must still be on the sheet, or
        // nothing would be left to scroll.
        if (count <= 0 || first + count > limit)
            return 0.0;
        const double e = rows ? double(RowPos(first + count)) - RowPos(first) : double(ColPos(first + count)) - ColPos(first);
        // The limit is tested in zoomed points but the size returned is unzoomed, and each axis is
        // judged alone. Three columns of 64 make 192, or 288 at zoom 1.5: a 400 wide grid keeps
        // them (limit 300), a 380 wide one does not (limit 285) and gets 0.
        return e * z <= room * 0.75 ? e : 0.0;
    };
    return pf::Size{extent(from.col, pane.xSplit, kMaxCol, false, f.w), extent(from.row, pane.ySplit, kMaxRow, true, f.h)};
}

pg::Point SheetView::FrozenOrigin() const
{
    const pf::Size frozen = FrozenSize();
    const ORX::TB_Engine::TCellRef from = FrozenFrom();
    // An axis whose block was not kept starts at 0, even if the file's first cell lies further on.
    return pg::Point{frozen.w > 0 ? double(ColPos(from.col)) : 0.0, frozen.h > 0 ? double(RowPos(from.row)) : 0.0};
}

pg::Point SheetView::MinContentOffset() const
{
    const pg::Point o = FrozenOrigin();
    const double z = zoomRate() > 0 ? zoomRate() : 1;
    // Rounds up to whole points so that no sliver before the block shows: 70.4 becomes 71. The
    // small subtraction keeps rounding noise from adding a point, so 192.0000004 stays 192.
    return pg::Point{std::ceil(o.x * z - 1e-6), std::ceil(o.y * z - 1e-6)};
}

pg::Point SheetView::FrozenScrollStart() const
{
    const ORX::TB_App::TabulorModel* m = model();
    const ORX::TB_Engine::ISpreadSheet* sheet = m ? m->ActiveSheet() : nullptr;
    const pf::Size frozen = FrozenSize();
    if (!sheet || (!(frozen.w > 0) && !(frozen.h > 0)))
        return pg::Point{};
    const ORX::TB_Engine::TPane pane = sheet->GetFreezePane();
    const pg::Point start = FrozenOrigin();
    const double z = zoomRate() > 0 ? zoomRate() : 1;
    // Under the block the view shows the sheet from offset + block size:
    // the file's first scrolled line there, never before the line after
    // the block.
    auto axis = [&](double extent, double origin, int first, bool rows) {
        if (!(extent > 0))
            return 0.0;
        const int limit = rows ? kMaxRow : kMaxCol;
        const double at = first >= 0 && first <= limit ? double(rows ? RowPos(first) : ColPos(first)) : 0.0;
        // With a block of 192 from column A at zoom 1, a first scrolled column at 320 gives offset
        // 128, since 128 + 192 = 320. One at 64 lies inside the block, so 192 is taken and the
        // offset is 0. A line number off the sheet counts as position 0 and so also ends at the
        // block's origin, the same least offset as in MinContentOffset.
        return std::ceil(std::max(at, origin + extent) * z - extent * z - 1e-6);
    };
    return pg::Point{axis(frozen.w, start.x, pane.leftCol, false), axis(frozen.h, start.y, pane.topRow, true)};
}

// The sheet view's tree of scroll views, its layout, scrolling, zoom and
// scroll indicators. The user pans and pinches an invisible transparent
// scroll view on top; the content and heading scroll views follow its
// offset and zoom, and the content view (one screen of cells) is moved to
// the offset and redraws only what newly shows.
#include "apps/spreadsheet/gui/sheet/SheetView.h"

#include "apps/spreadsheet/gui/sheet/CellEditView.h"

#include "apps/kit/drawing/GuiUtilities.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentView.h"
#include "apps/spreadsheet/gui/sheet/ColsHeadingView.h"
#include "apps/spreadsheet/gui/sheet/GridColors.h"
#include "apps/spreadsheet/gui/sheet/RowsHeadingView.h"
#include "apps/spreadsheet/gui/sheet/UselessCellView.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfTimer.h"

#include <algorithm>
#include <cmath>

namespace sheet_scroll {

// The content scroll view: no scrolling of its own, touches to the sheet
// view, and the checkered pattern where no cells lie under it (while a
// pinch shrinks the content).
class CheckeredScrollView : public CustomScrollView
{
public:
    const char* className() const override { return "CustomScrollView"; }
    void drawRect(const pg::Rect& r) override
    {
        // There may be no current context, and then nothing is drawn.
        pg::Context* c = pg::currentContext();
        if (!c)
            return;
        c->setFillPattern(GuiUtilities::CreateCGCheckeredColor());
        c->fillRect(r);
    }
};

// Hands the transparent scroll view's touches to the content scroll view,
// which hands them to the sheet view.
class TouchForwarder : public CustomScrollViewDelegate
{
public:
    explicit TouchForwarder(pf::Weak<pf::ScrollView> target) : m_target(std::move(target)) {}
    void touchesBeganWithEvent(const pf::TouchSet& t, pf::Event* e) override
    {
        if (pf::Ref<pf::ScrollView> v = m_target.lock())
            v->touchesBegan(t, e);
    }
    void touchesMovedWithEvent(const pf::TouchSet& t, pf::Event* e) override
    {
        if (pf::Ref<pf::ScrollView> v = m_target.lock())
            v->touchesMoved(t, e);
    }
    void touchesEndedWithEvent(const pf::TouchSet& t, pf::Event* e) override
    {
        if (pf::Ref<pf::ScrollView> v = m_target.lock())
            v->touchesEnded(t, e);
    }
    void touchesCancelledWithEvent(const pf::TouchSet& t, pf::Event* e) override
    {
        if (pf::Ref<pf::ScrollView> v = m_target.lock())
            v->touchesCancelled(t, e);
    }

private:
    // Held weakly, so the forwarder does not keep the content scroll view alive; once that view is
    // gone, touches are dropped.
    pf::Weak<pf::ScrollView> m_target;
};

pf::Ref<CustomScrollView> makeScroll(const pg::Rect& frame, const pf::Weak<CustomScrollViewDelegate>& d)
{
    return CustomScrollView::create(frame, d);
}

// The scroll view hides the view's frame accessor.
pg::Rect frameOf(const pf::View* v)
{
    return v->frame();
}

// Cuts towards zero, so -3.7 becomes -3. NaN and infinities become 0, which keeps them out of the
// clamps and offsets computed from the result.
double truncated(double v)
{
    return std::isfinite(v) ? std::trunc(v) : 0;
}

} // namespace sheet_scroll

using namespace sheet_scroll;

// Lays the corner cell, the two headings and the cell area edge to edge. With bounds of 400 by
// 300, a row heading 40 wide and a column heading 20 high, the cell area starts at (40, 20) and
// measures 360 by 280.
void SheetView::setScrollFrames()
{
    const pg::Rect b = bounds();
    const double R = std::trunc(fixedRowSize()), C = std::trunc(fixedColSize());
    // Bounds smaller than the headings leave an empty cell area, not one of negative size.
    const double w = std::max(0.0, b.w - C), h = std::max(0.0, b.h - R);
    if (m_uselessCell)
        m_uselessCell->setFrame(pg::Rect{0, 0, C, R});
    if (m_transparentScroll)
        m_contentScrollView->setFrame(pg::Rect{C, R, w, h});
    if (m_colsHeadingScroll)
        m_colsHeadingScroll->setFrame(pg::Rect{C, 0, w, R});
    if (m_rowsHeadingScroll)
        m_rowsHeadingScroll->setFrame(pg::Rect{0, R, C, h});
    // Must match the content scroll view's frame, because offsets are copied between the two
    // unchanged.
    if (m_transparentScroll)
        m_transparentScroll->setFrame(pg::Rect{C, R, w, h});
}

void SheetView::doInit()
{
    // The transparent scroll view doubles as the mark that the tree is built: a second call does
    // nothing, and the layout and scroll methods return early while it is null.
    if (m_transparentScroll)
        return;
    m_didZoom = false;
    m_rotationDuration = 0;
    // 0.85 is the rate that corresponds to scale 1 of the transparent scroll view; the zoom
    // methods convert a pinch scale to a rate by multiplying by it.
    setZoomRate(0.85f);
    setZoomRateFloat(0.85f);
    CalcFixedColSize();
    CalcFixedRowSize();

    // The view must already be owned by a shared pointer here, so this cannot run from the
    // constructor.
    pf::Ref<SheetView> self = std::static_pointer_cast<SheetView>(shared_from_this());
    const pg::Rect b = bounds();
    const double R = std::trunc(fixedRowSize()), C = std::trunc(fixedColSize());
    const pg::Rect area{C, R, std::max(0.0, b.w - C), std::max(0.0, b.h - R)};

    // Views left in place from before are taken out first, so that the new ones do not lie over
    // them.
    if (m_dataContentView)
        m_dataContentView->removeFromSuperview();
    if (m_contentScrollView)
        m_contentScrollView->removeFromSuperview();
    pf::Ref<CheckeredScrollView> content = pf::make<CheckeredScrollView>();
    content->setFrame(area);
    content->setBounces(false);
    // With user scrolling off, this view moves only when code sets its offset, which keeps it in
    // step with the transparent one.
    content->setScrollEnabled(false);
    content->setTouchDelegate(pf::Weak<CustomScrollViewDelegate>(self));
    m_contentScrollView = content;
    m_colsHeadingScroll = makeScroll(pg::Rect{C, 0, area.w, R}, pf::Weak<CustomScrollViewDelegate>());
    m_rowsHeadingScroll = makeScroll(pg::Rect{0, R, C, area.h}, pf::Weak<CustomScrollViewDelegate>());
    // The scroll view receives its touch delegate as a weak reference, so this member is what
    // keeps the forwarder alive.
    m_transparentForwarder = pf::make<TouchForwarder>(pf::Weak<pf::ScrollView>(m_contentScrollView));
    m_transparentScroll = makeScroll(area, m_transparentForwarder);
    m_transparentScroll->setDelegate(pf::Weak<pf::ScrollViewDelegate>(self));
    m_transparentScroll->setBouncesZoom(false);
    m_transparentScroll->setScrollEnabled(true);
    m_transparentScroll->setMaximumZoomScale(2.0);
    m_transparentScroll->setMinimumZoomScale(0.5);
    m_transparentScroll->setScrollsToTop(false);
    m_transparentScroll->setDelaysContentTouches(false);
    m_transparentScroll->setShowsHorizontalScrollIndicator(false);
    m_transparentScroll->setShowsVerticalScrollIndicator(false);

    // Runs after the scroll views exist, because it sets their content sizes, and before the cell
    // and heading views are created on top of its results.
    ReloadDocument();
    // Measured again now that the document's font ratios and position tables are loaded.
    CalcFixedColSize();
    CalcFixedRowSize();

    m_tileSize = pf::Size{area.w, area.h};
    m_dataContentView = DataContentView::create(pg::Rect{0, 0, m_tileSize.w, m_tileSize.h}, this);
    // Each heading is twice the cell area's length and moves by halves.
    m_colsHeading = ColsHeadingView::create(pg::Rect{0, 0, 2 * m_tileSize.w, R}, this);
    m_rowsHeading = RowsHeadingView::create(pg::Rect{0, 0, C, 2 * m_tileSize.h}, this);
    m_uselessCell = UselessCellView::create(pg::Rect{0, 0, C, R}, this);
    // This 25-point square is what the platform really zooms. updateDuringZoom divides its width
    // by 25 to read the scale, so the two numbers must change together.
    m_zoomingView = pf::make<pf::View>();
    m_zoomingView->setFrame(pg::Rect{0, 0, 25, 25});
    m_zoomingView->setBackgroundColor(pf::Color{1, 0, 0, 0});

    m_contentScrollView->addSubview(m_dataContentView);
    m_transparentScroll->addSubview(m_zoomingView);
    m_colsHeadingScroll->addSubview(m_colsHeading);
    m_rowsHeadingScroll->addSubview(m_rowsHeading);
    addSubview(m_uselessCell);
    addSubview(m_contentScrollView);
    addSubview(m_colsHeadingScroll);
    addSubview(m_rowsHeadingScroll);
    // Added last so that it lies on top and receives the touches.
    addSubview(m_transparentScroll);

    // The indicators are built on the content view, so it has to exist by now.
    m_vertIndicator = pf::make<ZVVertScrollIndicator>(*m_dataContentView);
    m_vertIndicator->setDelegate(this);
    m_horsIndicator = pf::make<ZVHorsScrollIndicator>(*m_dataContentView);
    m_horsIndicator->setDelegate(this);
    m_vertIndicator->hide();
    m_horsIndicator->hide();
    if (const pf::Color* c = GetColor(GridColors::kViewBackground))
        setBackgroundColor(*c);
    setOpaque(true);
}

// Rebuilds everything derived from the active document. Without a controller or a model it leaves
// the previous state as it is.
void SheetView::ReloadDocument()
{
    if (!m_controller || !m_controller->Model())
        return;
    // The order matters: row and column sizes are converted with these ratios, and the data size
    // further down is read from the finished position tables.
    CalcPixelsRatios();
    CalcGrid();
    CalcDrawingsPositions();
    LoadViewSettings();
    calcNonemptyDataSize();
    m_currentDataContentSize = m_nonemptyDataSize;
    if (m_contentScrollView)
        m_contentScrollView->setContentSize(m_currentDataContentSize);
    if (m_transparentScroll)
        m_transparentScroll->setContentSize(m_currentDataContentSize);
    invalidateCache();
}

void SheetView::layoutSubviews()
{
    if (!m_transparentScroll)
        return;
    // Taken before the frames change, because the editor is told both the old and the new frame.
    const pg::Rect old = frameOf(m_transparentScroll.get());
    setScrollFrames();
    // An open editor follows the scroll view's new frame.
    if (m_cellEditView)
        m_cellEditView->parentViewFrameChanged(old, frameOf(m_transparentScroll.get()));
}

// First half of an animated layout: it sets only the outer frames. layoutSubviewsAnimFinished then
// resizes the views inside them and brings the clipboard controls back.
void SheetView::layoutSubviewsWithAnim()
{
    hideClipboardUI();
    // The platform's view animation has no effect on the layout's end state:
    // the frames are set at once.
    setScrollFrames();
    // Follows the new frames, because the smallest data size depends on the scroll view's frame.
    calcNonemptyDataSize();
}

// Changes sizes and leaves origins alone; callers relocate the content and headings afterwards.
// The headings stay twice as long as their scroll views, as relocating by halves requires.
void SheetView::resizeToScrollViews()
{
    if (!m_transparentScroll)
        return;
    const pg::Rect cf = frameOf(m_contentScrollView.get());
    const pg::Rect df = m_dataContentView->frame();
    m_dataContentView->setFrame(pg::Rect{df.x, df.y, cf.w, cf.h});
    const pg::Rect rf = frameOf(m_rowsHeadingScroll.get());
    const pg::Rect rh = m_rowsHeading->frame();
    m_rowsHeading->setFrame(pg::Rect{rh.x, rh.y, rf.w, 2 * rf.h});
    const pg::Rect colf = frameOf(m_colsHeadingScroll.get());
    const pg::Rect ch = m_colsHeading->frame();
    m_colsHeading->setFrame(pg::Rect{ch.x, ch.y, 2 * colf.w, colf.h});
}

void SheetView::layoutSubviewsAnimFinished()
{
    if (!m_transparentScroll)
        return;
    resizeToScrollViews();
    const pg::Rect df = m_dataContentView->frame();
    // The end of a pinch restores the content view to this size, so it must follow each change of
    // the view's frame.
    m_tileSize = pf::Size{df.w, df.h};
    relocateContent(true);
    relocateHeadings(true);
    updateScrollContentSize();
    showClipboardUI();
}

// Like layoutSubviewsAnimFinished, but it leaves the tile size, the scroll content size and the
// clipboard controls as they are.
void SheetView::refreshContent()
{
    if (!m_transparentScroll)
        return;
    resizeToScrollViews();
    relocateContent(true);
    relocateHeadings(true);
}

void SheetView::relocateHeadings(bool all)
{
    // The headings follow their scroll views' offsets by half lengths,
    // redrawing only the half that comes into view.
    if (m_colsHeadingScroll)
        if (ColsHeadingView* h = colsHeadingView())
            h->relocate(truncated(m_colsHeadingScroll->contentOffset().x), all);
    if (m_rowsHeadingScroll)
        if (RowsHeadingView* h = rowsHeadingView())
            h->relocate(truncated(m_rowsHeadingScroll->contentOffset().y), all);
}

void SheetView::setContentOffset(pg::Point p)
{
    if (!m_transparentScroll)
        return;
    const pg::Rect f = frameOf(m_transparentScroll.get());
    // The furthest offset puts the last column's right edge at the view's right edge: a sheet
    // 20000 wide at a zoom of 0.85 in a view 360 wide allows 17000 - 360 = 16640. A sheet narrower
    // than the view allows only 0.
    const double maxX = std::max(0.0, std::ceil(std::trunc(ColPos(kMaxCol + 1) * double(zoomRate())) - f.w));
    const double maxY = std::max(0.0, std::ceil(std::trunc(RowPos(kMaxRow + 1) * double(zoomRate())) - f.h));
    // A saved position from another zoom or a damaged archive stays on the
    // sheet, and past a frozen block's start.
    const pg::Point least = MinContentOffset();
    // std::clamp needs its lower bound not to exceed the upper one, so a frozen block's start
    // beyond the limit is first cut to the limit.
    p.x = std::clamp(truncated(p.x), std::min(least.x, maxX), maxX);
    p.y = std::clamp(truncated(p.y), std::min(least.y, maxY), maxY);
    // The content size comes first, so that the scroll view has room for the offset: for an x of
    // 500 and a width of 360 it becomes 861, one point past what is visible.
    m_transparentScroll->setContentSize(pf::Size{std::trunc(p.x + f.w + 1), std::trunc(p.y + f.h + 1)});
    m_transparentScroll->setContentOffset(p);
    relocateContent(true);
    relocateHeadings(true);
    // Setting the offset can cause a did-scroll that shows the indicators, and they are not wanted
    // for a move made by code.
    hideScrollIndicator();
}

pg::Point SheetView::contentOffset() const
{
    return m_transparentScroll ? m_transparentScroll->contentOffset() : pg::Point{};
}

// Measures the used part of the sheet in unzoomed units; users of the result multiply by the zoom
// rate.
void SheetView::calcNonemptyDataSize()
{
    ORX::TB_App::TabulorModel* m = model();
    ORX::TB_Engine::ISpreadSheet* sheet = m ? m->ActiveSheet() : nullptr;
    const int cols = sheet ? std::clamp(sheet->GetNumNonEmptyCols(), 0, kMaxCol + 1) : 0;
    const int rows = sheet ? std::clamp(sheet->GetNumNonEmptyRows(), 0, kMaxRow + 1) : 0;
    // One column more than the data: with 5 used columns, position 6 is the right edge of the
    // first empty one.
    double w = ColPos(cols + 1);
    double h = RowPos(rows + 1);
    const pg::Rect f = m_transparentScroll ? frameOf(m_transparentScroll.get()) : bounds();
    const double z = zoomRate() > 0 ? zoomRate() : 1;
    // Keeps the data at least one point larger than the view, so there is always something to
    // scroll. With a frame 360 wide at 0.85, anything up to 423.5 is raised to 361 / 0.85, about
    // 424.7.
    if (w <= f.w / z)
        w = (f.w + 1) / z;
    if (h <= f.h / z)
        h = (f.h + 1) / z;
    m_nonemptyDataSize = pf::Size{w, h};
}

// In zoomed points: the right edge of what is visible or of the data, whichever is further.
// Panning past the data therefore makes the extent grow.
float SheetView::getScrollContentWidth() const
{
    const double x = m_transparentScroll ? m_transparentScroll->contentOffset().x : 0;
    const double w = m_dataContentView ? m_dataContentView->frame().w : 0;
    return float(std::max(x + w, m_nonemptyDataSize.w * zoomRate()));
}

float SheetView::getScrollContentHeight() const
{
    const double y = m_transparentScroll ? m_transparentScroll->contentOffset().y : 0;
    const double h = m_dataContentView ? m_dataContentView->frame().h : 0;
    return float(std::max(y + h, m_nonemptyDataSize.h * zoomRate()));
}

// Gives the user room to keep panning and brings the other scroll views to the transparent one's
// offset. It runs on each ordinary did-scroll, so the scrollable area grows ahead of the user
// until the sheet's limits hold the offset.
void SheetView::updateScrollContentSize()
{
    if (!m_transparentScroll)
        return;
    // With an offset of 2000, a view 360 wide and data ending at 850, the extent is 2360 and the
    // content size 3360.
    const double w = double(getScrollContentWidth()) + 1000;
    const double h = double(getScrollContentHeight()) + 1000;
    const pg::Rect df = m_dataContentView->frame();
    // Never before the origin, even for a sheet narrower than the view.
    const double maxX = std::max(0.0, std::ceil(std::trunc(ColPos(kMaxCol + 1) * double(zoomRate())) - df.w));
    const double maxY = std::max(0.0, std::ceil(std::trunc(RowPos(kMaxRow + 1) * double(zoomRate())) - df.h));
    const pg::Point o = m_transparentScroll->contentOffset();
    double x = truncated(o.x), y = truncated(o.y);
    // Never before a frozen block's start either.
    const pg::Point least = MinContentOffset();
    // An axis without a frozen block has a least offset of 0 and never triggers this. Nor does one
    // whose frozen start is at or past the furthest offset, since there is nowhere to move it.
    if ((least.x > 0 && x < least.x && least.x < maxX) || (least.y > 0 && y < least.y && least.y < maxY))
    {
        x = std::max(x, std::min(least.x, maxX));
        y = std::max(y, std::min(least.y, maxY));
        m_transparentScroll->setContentOffset(pg::Point{x, y});
    }
    if (x >= maxX || y >= maxY)
    {
        if (x >= maxX)
            x = maxX;
        if (y >= maxY)
            y = maxY;
        // The offset is pulled back before the content size follows so
        // that the did-scroll this causes finds it within the limits.
        m_transparentScroll->setContentOffset(pg::Point{x >= maxX ? maxX : o.x, y >= maxY ? maxY : o.y});
    }
    const float z = zoomRate() > 0 ? zoomRate() : 1;
    // Stored without the zoom, so that the end of a pinch can multiply it by the new rate: 3360 at
    // 0.85 is kept as about 3953.
    m_currentDataContentSize = pf::Size{w / z, h / z};
    m_transparentScroll->setContentSize(pf::Size{w, h});
    m_contentScrollView->setContentSize(pf::Size{w, h});
    m_contentScrollView->setContentOffset(pg::Point{x, y});
    // Each heading follows along its own axis only; the other offset stays 0 and the other size
    // stays that of its frame.
    m_colsHeadingScroll->setContentSize(pf::Size{w, frameOf(m_colsHeadingScroll.get()).h});
    m_colsHeadingScroll->setContentOffset(pg::Point{x, 0});
    m_rowsHeadingScroll->setContentSize(pf::Size{frameOf(m_rowsHeadingScroll.get()).w, h});
    m_rowsHeadingScroll->setContentOffset(pg::Point{0, y});
    // Comes after the heading offsets are set, because relocateHeadings reads them back.
    relocateHeadings(false);
    m_vertIndicator->update();
    m_horsIndicator->update();
}

void SheetView::hideScrollIndicator()
{
    // Either indicator may still be null before doInit has created it.
    for (ZVScrollIndicator* i : {m_vertIndicator.get(), m_horsIndicator.get()})
        if (i && !i->isHidden())
            i->hide();
}

void SheetView::showScrollIndicator()
{
    for (ZVScrollIndicator* i : {m_vertIndicator.get(), m_horsIndicator.get()})
        if (i && i->isHidden())
            i->show();
}

void SheetView::scrollViewDidScroll(pf::ScrollView& v)
{
    // The content and heading views are moved by code; reacting to them as well would feed their
    // moves back into the layout.
    if (&v != m_transparentScroll.get())
        return;
    if (v.isZooming())
    {
        updateDuringZoom(v);
        return;
    }
    // A pinch has begun and has not been settled yet: the offset is put back to the content
    // view's, so that stray movement does not shift the sheet.
    if (m_didZoom)
    {
        v.setContentOffset(m_contentScrollView->contentOffset());
        return;
    }
    updateScrollContentSize();
    // Coasting after the finger lifts does not bring the indicators back, but a new drag that
    // catches the coasting does.
    if (!(v.isDecelerating() && !v.isDragging()))
        showScrollIndicator();
    // The content scroll view must have its new offset by now, which updateScrollContentSize has
    // given it.
    relocateContent(false);
    if (m_cellEditView)
        m_cellEditView->parentViewDidScroll();
}

bool SheetView::scrollWheel(double dxLines, double dyLines)
{
    return m_transparentScroll && m_transparentScroll->scrollWheel(dxLines, dyLines);
}

bool SheetView::scrollPage(int direction)
{
    return m_transparentScroll && m_transparentScroll->scrollPage(direction);
}

pf::View* SheetView::viewForZoomingInScrollView(pf::ScrollView&)
{
    return m_zoomingView.get();
}

// During a pinch the cells are only transformed, while the headings are laid out again at the live
// rate. zoomRate stays at the rate from before the pinch and zoomRateFloat follows the fingers.
void SheetView::updateDuringZoom(pf::ScrollView&)
{
    if (!m_transparentScroll)
        return;
    if (!m_didZoom)
        hideScrollIndicator();
    m_didZoom = true;
    const pg::Affine zt = m_zoomingView->transform();
    // The square's scale is relative to 0.85, but the cells are already drawn at the current rate.
    // Going from a rate of 1.7 back to scale 1 needs a factor of 0.85 / 1.7 = 0.5.
    const double r = 0.85 / double(zoomRate());
    m_dataContentView->setTransform(pg::Affine{zt.a * r, zt.b * r, zt.c * r, zt.d * r, zt.tx, zt.ty});
    // A square stretched to 50 points means scale 2 and a rate of 1.7.
    setZoomRateFloat(float(m_zoomingView->frame().w / 25 * 0.85));
    const double k = double(zoomRateFloat()) / double(zoomRate());
    const pg::Point co = m_contentScrollView->contentOffset();
    const pg::Rect cf = frameOf(m_contentScrollView.get());
    const pf::Size cs = m_contentScrollView->contentSize();
    // Room for the enlarged offset below: between the rates 0.425 and 1.7 the ratio k is at most
    // 4, well under the tenfold size.
    m_colsHeadingScroll->setContentSize(pf::Size{10 * cs.w, m_colsHeadingScroll->contentSize().h});
    // Keeps the heading centred on the same cells as the content: with an offset of 100, both
    // widths 360 and k = 2, it is (100 + 180) * 2 - 180 = 380.
    m_colsHeadingScroll->setContentOffset(
        pg::Point{(co.x + 0.5 * cf.w) * k - 0.5 * frameOf(m_colsHeadingScroll.get()).w, 0});
    m_rowsHeadingScroll->setContentSize(pf::Size{m_rowsHeadingScroll->contentSize().w, 10 * cs.h});
    m_rowsHeadingScroll->setContentOffset(
        pg::Point{0, (co.y + 0.5 * cf.h) * k - 0.5 * frameOf(m_rowsHeadingScroll.get()).h});
    // The scale of the whole heading has changed, so half of it is not enough.
    relocateHeadings(true);
}

// Settles a pinch: fixes the new rate, drops the temporary transform, and redraws the cells and
// headings at that rate around the same centre. Here the content view's offset is worked out first
// and the transparent view is set from it, the reverse of ordinary scrolling.
void SheetView::scrollViewDidEndZoomingWithViewAtScale(pf::ScrollView& v, pf::View*, double scale)
{
    if (&v != m_transparentScroll.get())
        return;
    // The scroll view keeps its scale within 0.5-2; a stray value is held
    // there too so that the zoom stays within 0.425-1.7.
    if (!std::isfinite(scale))
        scale = 1;
    scale = std::clamp(scale, 0.5, 2.0);
    const pg::Point co = m_contentScrollView->contentOffset();
    const pg::Rect cf = frameOf(m_contentScrollView.get());
    const pg::Point c{co.x + 0.5 * cf.w, co.y + 0.5 * cf.h};
    const double z = scale * 0.85;
    // Relative to the rate before the pinch, so it must be taken before setZoomRate replaces that
    // rate.
    const double k = z / double(zoomRate());
    m_colsHeadingScroll->setContentOffset(pg::Point{c.x * k - 0.5 * cf.w, 0});
    if (m_cellEditView)
        m_cellEditView->scale(k);
    setZoomRate(float(z));
    setZoomRateFloat(float(z));
    // The transform goes first, because a frame read under a transform is the scaled one and would
    // give the wrong origin below.
    m_dataContentView->setTransform(pg::Affine::scaling(1, 1));
    const pg::Rect df = m_dataContentView->frame();
    m_dataContentView->setFrame(pg::Rect{df.x, df.y, m_tileSize.w, m_tileSize.h});
    pf::Size size{m_currentDataContentSize.w * zoomRate(), m_currentDataContentSize.h * zoomRate()};
    const pg::Rect tf = frameOf(m_transparentScroll.get());
    // One point more than the view keeps it scrollable even when the shrunken sheet would fit.
    if (size.w <= tf.w)
        size.w = tf.w + 1;
    if (size.h <= tf.h)
        size.h = tf.h + 1;
    m_contentScrollView->setContentSize(size);
    // The point at the centre of the view stays there, within the whole
    // point that offsets are truncated to: the content view lies on whole
    // points, so a fractional offset would leave a strip of the scroll
    // view's background at the far edges. The offset never goes before the
    // sheet's origin.
    const pg::Point offset{std::max(0.0, truncated(c.x * k - 0.5 * cf.w)),
                           std::max(0.0, truncated(c.y * k - 0.5 * cf.h))};
    m_contentScrollView->setContentOffset(offset);
    relocateContent(true);
    // While m_didZoom is set, a did-scroll from these calls outside a running pinch just copies
    // the content view's offset again, so it cannot undo the result.
    m_transparentScroll->setContentSize(m_contentScrollView->contentSize());
    m_transparentScroll->setContentOffset(m_contentScrollView->contentOffset());
    const pg::Point o = m_contentScrollView->contentOffset();
    m_colsHeadingScroll->setContentSize(pf::Size{size.w, m_colsHeadingScroll->contentSize().h});
    m_colsHeadingScroll->setContentOffset(pg::Point{o.x, 0});
    m_rowsHeadingScroll->setContentSize(pf::Size{m_rowsHeadingScroll->contentSize().w, size.h});
    m_rowsHeadingScroll->setContentOffset(pg::Point{0, o.y});
    relocateHeadings(true);
    resizeCellEditView();
    // A pinch that ends before the earlier timer has fired replaces it, so only the latest one
    // runs.
    if (m_afterZoomTimer)
        m_afterZoomTimer->invalidate();
    // The timer holds the view weakly, so a pending one neither keeps a closed sheet alive nor
    // calls into it.
    pf::Weak<SheetView> weak = std::static_pointer_cast<SheetView>(shared_from_this());
    m_afterZoomTimer = pf::Timer::scheduled(0.05, false, [weak](pf::Timer&) {
        if (pf::Ref<SheetView> s = weak.lock())
            s->afterZoomTimerFired();
    });
    refreshContent();
    showClipboardUI();
}

void SheetView::scrollViewDidEndDraggingWillDecelerate(pf::ScrollView& v, bool decelerate)
{
    // If the view goes on coasting, scrollViewDidEndDecelerating does this work when it stops.
    if (&v != m_transparentScroll.get() || decelerate)
        return;
    relocateContent(false);
    hideScrollIndicator();
    showClipboardUI();
}

void SheetView::scrollViewDidEndDecelerating(pf::ScrollView& v)
{
    if (&v != m_transparentScroll.get())
        return;
    relocateContent(false);
    showClipboardUI();
    hideScrollIndicator();
}

// Ends a scroll that was animated by code, where no drag or coasting callback does the final
// update; the headings and the content size are therefore brought up to date here too.
void SheetView::scrollViewDidEndScrollingAnimation(pf::ScrollView& v)
{
    if (&v != m_transparentScroll.get())
        return;
    relocateContent(false);
    relocateHeadings(false);
    hideScrollIndicator();
    updateScrollContentSize();
}

// The share of the track that the indicator fills, from 0.1 to 1. A view 300 high over an extent
// of 6000 would give 0.05 and is raised to 0.1. An extent of 0 fills the track.
float SheetView::getScrollSize(ZVScrollIndicator& indicator)
{
    float s = 0.1f;
    if (&indicator == m_vertIndicator.get())
    {
        const float h = getScrollContentHeight();
        s = h > 0 ? float(bounds().h) / h : 1;
    }
    else if (&indicator == m_horsIndicator.get())
    {
        const float w = getScrollContentWidth();
        s = w > 0 ? float(bounds().w) / w : 1;
    }
    else
        return 0.1f;
    // Written as a negation so that NaN, which fails every comparison, also becomes 0.1.
    if (!(s >= 0.1f))
        s = 0.1f;
    return std::min(s, 1.0f);
}

// Where the indicator starts, as a fraction of the track; an indicator that is not one of the
// view's own gets 0.
float SheetView::getScrollOffset(ZVScrollIndicator& indicator)
{
    const bool vert = &indicator == m_vertIndicator.get();
    if (!vert && &indicator != m_horsIndicator.get())
        return 0;
    const float s = getScrollSize(indicator);
    const pg::Point p = contentOffset();
    const float extent = vert ? getScrollContentHeight() : getScrollContentWidth();
    float o = extent > 0 ? float(vert ? p.y : p.x) / extent : 0;
    if (!std::isfinite(o) || o < 0)
        o = 0;
    // The raised minimum size can push the end past the track: a size of 0.1 at 0.95 is moved back
    // to 0.9.
    return s + o > 1 ? 1 - s : o;
}

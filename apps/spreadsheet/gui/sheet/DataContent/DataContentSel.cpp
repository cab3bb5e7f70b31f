/*
 * Draws the outlines of the selected, copied and formula-insert ranges over the cells and keeps
 * the four drag handles on the selection's edges. drawRect works out which unzoomed stretch of the
 * sheet lies under the overlay and hands it to drawSelection, which strokes the ranges, calls
 * positionMarkers and starts or stops the copy timer. The timer draws nothing itself: it flips the
 * dash phase and asks for a redraw. A handle that must go is shrunk by suckMarker, and
 * SuckListener reports the end to animationDidStop, which hides it. The sheet view is a raw
 * pointer, so detach has to run before that view is destroyed.
 */
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentSel.h"
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentView.h"

#include "apps/kit/drawing/GuiUtilities.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/gui/sheet/DataContent/SelectionMarkerLayerDelegate.h"
#include "apps/spreadsheet/gui/sheet/GridColors.h"
#include "apps/spreadsheet/gui/sheet/SheetView.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfGeometry.h"

#include <algorithm>
#include <cmath>

using ORX::TB_Engine::TCellRange;

namespace selection_overlay {

const char kSuckKey[] = "suckAnimation";
// Handles stay this far inside the overlay's edges.
const double kInset = 6.75;
// A handle whose point is further out than this is off screen.
const double kOutset = 4.5;
// Less than this much of the selection's width (height) on screen puts the
// handles across it away.
const double kMinShown = 27;

// One negative corner coordinate is enough to make a range count as absent, so a half-filled range
// is neither drawn nor given handles.
bool noSelectedRange(const TCellRange& r)
{
    return r.topLeft.row < 0 || r.topLeft.col < 0 || r.bottomRight.row < 0 || r.bottomRight.col < 0;
}

// With valid indices the column difference equals kMaxCol only for a span from column 0 to the
// last one, which means whole rows; the row test finds whole columns the same way.
bool wholeLines(const TCellRange& r)
{
    return r.bottomRight.col - r.topLeft.col == BaseSheetView::kMaxCol ||
           r.bottomRight.row - r.topLeft.row == BaseSheetView::kMaxRow;
}

// Opaque black stands in when the view has no colour for the index, so the null pointer is not
// followed.
pg::Rgba colour(const BaseSheetView& v, unsigned i)
{
    const pf::Color* c = v.GetColor(i);
    return c ? c->rgba() : pg::Rgba{0, 0, 0, 1};
}

// Hears the end of a handle's shrink animation.
class SuckListener : public pf::AnimationDelegate
{
public:
    // The overlay is held weakly: an animation that ends after the overlay is gone finds nothing
    // to lock and does nothing.
    explicit SuckListener(pf::Weak<DataContentSel> overlay) : m_overlay(std::move(overlay)) {}
    void animationDidStopFinished(pf::Animation&, bool finished) override
    {
        if (pf::Ref<DataContentSel> o = m_overlay.lock())
            o->animationDidStop(finished);
    }

private:
    pf::Weak<DataContentSel> m_overlay;
};

} // namespace selection_overlay

using namespace selection_overlay;

pf::Ref<DataContentSel> DataContentSel::create(const pg::Rect& frame, BaseSheetView* sheetView)
{
    pf::Ref<DataContentSel> v = pf::make<DataContentSel>();
    v->setFrame(frame);
    v->m_sheetView = sheetView;
    // Stays null for any other kind of sheet view; drawSelection then has no insert range and
    // positionMarkers does not ask about editing.
    v->m_screenSheet = dynamic_cast<SheetView*>(sheetView);
    return v;
}

DataContentSel::DataContentSel() : m_markersDelegate(std::make_unique<SelectionMarkerLayerDelegate>())
{
    setBackgroundColor(pf::Color::white(0, 0));
    setOpaque(false);
    for (pf::Ref<pf::Layer>& marker : m_markerLayers)
    {
        marker = pf::Layer::create();
        // All four layers share one delegate by raw pointer. m_markersDelegate owns it, so the
        // pointer must be cleared before the overlay's members go.
        marker->setDelegate(m_markersDelegate.get());
        marker->setFrame(pg::Rect{0, 0, kMarkerSize, kMarkerSize});
        layer().addSublayer(marker);
        marker->setNeedsDisplay();
    }
}

DataContentSel::~DataContentSel()
{
    stopRedrawTimer();
    for (pf::Ref<pf::Layer>& marker : m_markerLayers)
    {
        marker->removeAllAnimations();
        // The layers are reference counted and can outlive the overlay, so each one drops its
        // delegate before the delegate is destroyed.
        marker->setDelegate(nullptr);
        marker->removeFromSuperlayer();
    }
}

void DataContentSel::detach()
{
    stopRedrawTimer();
    // With this pointer null, drawRect, drawSelection and positionMarkers all return early, so a
    // late redraw no longer reaches the sheet view.
    m_sheetView = nullptr;
    m_screenSheet = nullptr;
}

void DataContentSel::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c || !m_sheetView || !superview())
        return;
    const double z = m_sheetView->zoomRate() > 0 ? m_sheetView->zoomRate() : 1;
    const pg::Rect f = DataContentView::placeOf(superview());
    c->save();
    c->scaleCTM(z, z);
    // The context is scaled by z, so the area is given in unzoomed units: at z = 2 a place of
    // (100, 40, 640, 480) becomes (50, 20, 320, 240).
    drawSelection(*c, pg::Rect{f.x / z, f.y / z, f.w / z, f.h / z});
    c->restore();
}

void DataContentSel::drawSelection(pg::Context& c, const pg::Rect& a)
{
    ORX::TB_App::TabulorModel* model = m_sheetView ? m_sheetView->model() : nullptr;
    if (!model)
        return;
    const BaseSheetView& v = *m_sheetView;
    // Line widths are divided by this so that they keep their thickness on screen: at zoom 2 a
    // width of 3 / 2 = 1.5 units is scaled back up to 3.
    const double zf = v.zoomRateFloat() > 0 ? v.zoomRateFloat() : 1;
    const TCellRange s = model->GetSelectedRange();
    const TCellRange copy = model->GetCopyRange();
    const TCellRange insert = m_screenSheet ? m_screenSheet->rangeToInsert() : TCellRange();

    c.save();
    c.clipToRect(pg::Rect{0, 0, a.w, a.h});
    // Edges off screen are drawn just outside the clip.
    const pg::Rect bound{-4, -4, a.w + 8, a.h + 8};
    // Each range drawn where the grid shows it, frozen rows and columns
    // kept; one wholly in scrolled lines stays off the frozen ones.
    pg::Rect allowed;
    auto shown = [&](const TCellRange& r, pg::Rect& out) {
        if (noSelectedRange(r))
            return false;
        // This also fills the shared variable allowed, which the drawing that follows clips to.
        // Each call of shown must therefore be followed by its own drawing before the next range
        // is tested.
        out = pf::rectIntersection(v.GetShownCellsRect(r, a, &allowed), bound);
        return !pf::rectIsEmpty(out);
    };

    pg::Rect q;
    if (shown(s, q))
    {
        c.save();
        c.clipToRect(allowed);
        c.setFillColor(colour(v, GridColors::kSelectionFill));
        c.setStrokeColor(colour(v, GridColors::kSelectionOutline));
        c.setLineWidth(3 / zf);
        c.beginPath();
        GuiUtilities::CGContextDrawSmoothedRectPath(c, q, 3);
        // A single cell gets only the outline; the tint is added from two cells up.
        const bool single = s.topLeft == s.bottomRight;
        c.drawPath(single ? pg::DrawMode::Stroke : pg::DrawMode::FillStroke);
        c.restore();
    }
    // Runs even when the selection is out of view, because that is when the handles have to be put
    // away.
    positionMarkers();

    if (noSelectedRange(copy))
        stopRedrawTimer();
    else if (shown(copy, q))
    {
        startRedrawTimer();
        c.save();
        c.clipToRect(allowed);
        c.setFillColor(colour(v, GridColors::kCopyFill));
        c.setStrokeColor(colour(v, GridColors::kCopyOutline));
        // The pattern repeats every 10 units, so moving the phase between 0 and 5 swaps dashes and
        // gaps, and the outline seems to march. The restore below ends the dashing, which leaves
        // the insert outline solid.
        c.setLineDash(m_evenRedrawCycle ? 5 : 0, {5, 5});
        c.setLineWidth(2 / zf);
        c.beginPath();
        GuiUtilities::CGContextDrawSmoothedRectPath(c, q, 3);
        c.drawPath(pg::DrawMode::EoFillStroke);
        c.restore();
    }

    if (shown(insert, q))
    {
        c.save();
        c.clipToRect(allowed);
        c.setFillColor(colour(v, GridColors::kFormulaRangeFill));
        c.setStrokeColor(colour(v, GridColors::kFormulaRangeOutline));
        c.setLineWidth(2 / zf);
        c.beginPath();
        GuiUtilities::CGContextDrawSmoothedRectPath(c, q, 3);
        c.drawPath(pg::DrawMode::EoFillStroke);
        c.restore();
    }
    c.restore();
}

void DataContentSel::positionMarkers()
{
    ORX::TB_App::TabulorModel* model = m_sheetView ? m_sheetView->model() : nullptr;
    if (!model || !superview())
        return;
    const TCellRange s = model->GetSelectedRange();
    if (noSelectedRange(s))
        return;
    const double z = m_sheetView->zoomRate() > 0 ? m_sheetView->zoomRate() : 1;
    const pg::Rect f = DataContentView::placeOf(superview());
    const pg::Rect q = m_sheetView->GetShownCellsRect(s, pg::Rect{f.x / z, f.y / z, f.w / z, f.h / z}, nullptr);
    std::vector<pg::Point> p(4);
    GuiUtilities::CGRectGetMiddlePoints(q, p);
    // The layers live in the overlay's own unscaled coordinates, so the sheet points are
    // multiplied by the zoom.
    for (pg::Point& pt : p)
        pt = pg::Point{pt.x * z, pt.y * z};
    const pg::Rect o = bounds();
    // For bounds of 320 by 480, positions are kept within x 6.75 to 313.25, while an edge counts
    // as off screen only beyond x -4.5 or 324.5.
    const pg::Rect inner{o.x + kInset, o.y + kInset, o.w - 2 * kInset, o.h - 2 * kInset};
    const pg::Rect outer{o.x - kOutset, o.y - kOutset, o.w + 2 * kOutset, o.h + 2 * kOutset};
    const double left = outer.x, right = outer.x + outer.w, top = outer.y, bottom = outer.y + outer.h;
    const bool useless = wholeLines(s) || (m_screenSheet && m_screenSheet->isEditing());
    for (int i = 0; i < 4; ++i)
    {
        pf::Layer& marker = *m_markerLayers[i];
        bool away = useless;
        // p[2] and p[3] are the left and right edge points. In an overlay 320 wide, the top and
        // bottom handles go when the selection's right edge is left of 22.5 or its left edge is
        // right of 297.5.
        if (i < 2)
            away = away || p[3].x < left + kMinShown || p[2].x > right - kMinShown || p[i].y < top || p[i].y > bottom;
        else
            away = away || p[1].y < top + kMinShown || p[0].y > bottom - kMinShown || p[i].x < left || p[i].x > right;
        if (away)
        {
            // Both directions are 0 when the handle has no use but its point is still on screen;
            // it then shrinks on the spot.
            const int h = p[i].x < left ? -1 : p[i].x > right ? 1 : 0;
            const int v = p[i].y < top ? -1 : p[i].y > bottom ? 1 : 0;
            suckMarker(marker, h, v);
        }
        else
        {
            if (marker.isHidden())
                marker.setHidden(false);
            if (marker.animationForKey(kSuckKey))
                marker.removeAnimationForKey(kSuckKey);
        }
        // Within the inner rectangle, even while it shrinks away.
        const double x = inner.w >= 0 ? std::clamp(p[i].x, inner.x, inner.x + inner.w) : inner.x;
        // std::clamp must not be given a lower bound above the upper one, which would happen in an
        // overlay under 13.5 high, hence the test. A NaN passes through the clamp and is replaced
        // by 0 below.
        const double y = inner.h >= 0 ? std::clamp(p[i].y, inner.y, inner.y + inner.h) : inner.y;
        marker.setPosition(pg::Point{std::isfinite(x) ? x : 0, std::isfinite(y) ? y : 0});
    }
}

void DataContentSel::suckMarker(pf::Layer& marker, int h, int v)
{
    // A handle already shrinking, or already put away, stays so.
    if (marker.animationForKey(kSuckKey) || marker.isHidden())
        return;
    m_animatableMarkers.push_back(&marker);
    // Leaving by the top or bottom squashes the height to 0.01 and the width only to 0.31, and the
    // sides work the other way round. For h = 0, v = 1 a 26-unit handle ends 8.06 wide and 0.26
    // high, moved down by 6.75, which carries a handle held at the inset onto the edge itself.
    const double sx = v != 0 ? 0.31 : 0.01, sy = h != 0 ? 0.31 : 0.01;
    const pg::Affine t{sx, 0, 0, sy, kInset * h, kInset * v};
    pf::Ref<pf::BasicAnimation> a = pf::BasicAnimation::withKeyPath("transform");
    a->setFromValue(pf::AnimationValue::of(pg::Affine{}));
    a->setToValue(pf::AnimationValue::of(t));
    a->setDuration(kSuckDuration);
    a->setRepeatCount(1);
    a->setTimingFunction(pf::TimingFunction::named(pf::TimingFunction::Name::Linear));
    a->setDelegate(pf::make<SuckListener>(std::static_pointer_cast<DataContentSel>(shared_from_this())));
    marker.addAnimation(a, kSuckKey);
    // The layer's own transform takes the end value too, so the handle does not jump back to full
    // size between the end of the animation and animationDidStop.
    marker.setTransform(t);
}

// The callback does not say which handle stopped, so the front of the queue is taken. This relies
// on ends arriving in the order of starts, which the equal durations give for shrinks that run to
// their end.
void DataContentSel::animationDidStop(bool finished)
{
    if (m_animatableMarkers.empty())
        return;
    pf::Layer* marker = m_animatableMarkers.front();
    m_animatableMarkers.pop_front();
    // Back to full size before hiding, so that positionMarkers only has to unhide the handle to
    // show it again.
    marker->setTransform(pg::Affine{});
    if (finished)
        marker->setHidden(true);
}

// The caller sizes the vector beforehand: an empty one receives nothing, and entries past the
// fourth are left alone. The overlay keeps ownership of the layers.
void DataContentSel::getMarkerLayers(std::vector<pf::Layer*>& markers) const
{
    for (size_t i = 0; i < markers.size() && i < 4; ++i)
        markers[i] = m_markerLayers[i].get();
}

// Called on each drawing that shows the copy range; an existing timer is left running, since
// restarting it would reset the dash phase every time.
void DataContentSel::startRedrawTimer()
{
    if (m_redrawTimer)
        return;
    m_evenRedrawCycle = false;
    // The overlay holds the timer, so a strong reference in the timer's callback would keep both
    // alive.
    pf::Weak<DataContentSel> weak = std::static_pointer_cast<DataContentSel>(shared_from_this());
    m_redrawTimer = pf::Timer::scheduled(kRedrawInterval, true, [weak](pf::Timer&) {
        if (pf::Ref<DataContentSel> o = weak.lock())
            o->redrawTimerFired();
    });
}

void DataContentSel::stopRedrawTimer()
{
    if (m_redrawTimer && m_redrawTimer->isValid())
        m_redrawTimer->invalidate();
    m_redrawTimer.reset();
}

bool DataContentSel::redrawTimerRunning() const
{
    return m_redrawTimer && m_redrawTimer->isValid();
}

void DataContentSel::redrawTimerFired()
{
    m_evenRedrawCycle = !m_evenRedrawCycle;
    setNeedsDisplay();
}

void DataContentSel::setSelectionMarkersVisible(bool visible)
{
    m_markersHidden = !visible;
    positionMarkers();
}

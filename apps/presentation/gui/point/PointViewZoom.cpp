// The point view's zoom: the pinch with soft limits and a cool-down, the
// zoom bubble, zoom changes clamped to the limits and snapped to the fitted
// size, and zooming onto the selected shape. While a pinch or the closing
// animation lasts, the slide view's picture is only scaled by its transform;
// the slide is drawn anew at the new zoom once they are over.
#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/core/PrezmoShapeController.h"
#include "apps/presentation/core/PrezmoViewerRes.h"
#include "apps/presentation/gui/point/PointView.h"
#include "apps/presentation/gui/point/ZoomStatusBubble.h"
#include "apps/presentation/gui/screen/PrezmoViewController.h"
#include "apps/presentation/gui/slide/SlideView.h"
#include "platform/controls/PfScrollView.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfGestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using ORX::PZ_App::PrezmoDocumentController;
using ORX::PZ_App::PrezmoShapeController;
using ORX::PZ_App::PzPoint;
using ORX::PZ_App::PzRect;
using ORX::PZ_App::PzSize;

namespace {

bool isIdentityTransform(const pg::Affine& t)
{
    return t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1 && t.tx == 0 && t.ty == 0;
}

pg::Point middleOf(pf::Size s)
{
    return pg::Point{s.w / 2, s.h / 2};
}

// Where the slide view's centre goes in content of size content for a slide
// area of size area: the area centred on whole points, as the fitted
// layout places it.
pg::Point areaCentreIn(pf::Size content, const pg::Rect& area)
{
    return pg::Point{std::floor((content.w - area.w) / 2 + 1e-6) + area.w / 2,
                     std::floor((content.h - area.h) / 2 + 1e-6) + area.h / 2};
}

pg::Point clampOffset(pg::Point o, pf::Size content, const pg::Rect& frame)
{
    return pg::Point{std::min(std::max(o.x, 0.0), std::max(0.0, content.w - frame.w)),
                     std::min(std::max(o.y, 0.0), std::max(0.0, content.h - frame.h))};
}

void postNotification(const char* name)
{
    pf::NotificationCenter::defaultCenter().post(name, nullptr);
}

} // namespace

pg::Rect PointView::slideAreaInScrollView() const
{
    if (!m_slideView || !m_slideScrollView)
        return pg::Rect{};
    return m_slideView->convertRectToView(m_slideView->slideArea(), m_slideScrollView.get());
}

pf::Size PointView::slideContentSize(const pg::Rect& area) const
{
    const pg::Rect f = static_cast<const pf::View&>(*m_slideScrollView).frame();
    return pf::Size{std::max(f.w, area.w), std::max(f.h, area.h)};
}

bool PointView::isSlideViewTransforming() const
{
    return m_slideView && !isIdentityTransform(m_slideView->transform());
}

float PointView::getLimitedZoomMultiplier(float multiplier, bool fitToScreen) const
{
    if (!(m_zoomScale > 0) || !std::isfinite(multiplier))
        return 1.0f;
    float t = std::min(std::max(m_zoomScale * multiplier, float(kMinZoom)), m_realMaxZoomCoef);
    if (fitToScreen && t >= kFitBandLow && t <= kFitBandHigh)
        t = 1.0f;
    return t / m_zoomScale;
}

void PointView::setZoom(float zoom)
{
    if (!std::isfinite(zoom) || !(zoom > 0) || !(m_zoomScale > 0))
        return;
    multiplyZoom(zoom / m_zoomScale);
}

void PointView::multiplyZoom(float m)
{
    if (!std::isfinite(m) || !(m > 0))
        return;
    const pg::Rect a = slideAreaInScrollView();
    const float l = getLimitedZoomMultiplier(m, true);
    const bool changed = m * m_zoomScale != m_zoomScale;
    // The picture's scale now: the pinch's, or 1.
    const double shown = m_slideView ? std::fabs(m_slideView->transform().a) : 1.0;
    m_zoomScale = l * m_zoomScale;
    if (!m_controller || !m_slideScrollView || !m_slideView || a.w <= 0 || a.h <= 0)
        return;
    const pg::Rect f = static_cast<pf::View&>(*m_slideScrollView).frame();
    // The content is the slide area at the new zoom. (From a slide not
    // scaled by a pinch the area grows by l itself, not by l / m.)
    const double keyboard = m_viewControllerOutlet ? m_viewControllerOutlet->keyboardHeight() : 0;
    pg::Rect target = calcSlideAreaFrame(f, keyboard);
    if (target.w < 1 || target.h < 1)
        target = pg::Rect{0, 0, l * a.w / (shown > 0 ? shown : 1), l * a.h / (shown > 0 ? shown : 1)};
    const pf::Size content = slideContentSize(target);
    const pg::Point offset = m_slideScrollView->contentOffset();
    // The slide's centre stays where it is on the screen.
    const pg::Point o{offset.x + content.w / 2 - (a.x + a.w / 2), offset.y + content.h / 2 - (a.y + a.h / 2)};
    m_slideScrollView->setContentSize(content);
    const bool autoscroll = shouldAutoscrollSlideContent();
    if (autoscroll)
    {
        m_slideScrollView->setContentOffset(o);
        m_slideView->setCenter(areaCentreIn(content, target));
    }
    const pg::Point now = m_slideScrollView->contentOffset();
    const pg::Point c = clampOffset(o, content, f);
    pg::Point shift{0, 0};
    if (c.x != now.x || c.y != now.y)
    {
        shift = pg::Point{c.x - now.x, c.y - now.y};
        if (autoscroll)
        {
            m_slideScrollView->setContentOffset(c);
            const pg::Point centre = m_slideView->center();
            m_slideView->setCenter(pg::Point{centre.x + shift.x, centre.y + shift.y});
        }
    }
    if (!changed && shift.x == 0 && shift.y == 0)
    {
        zoomingDidBounce();
        return;
    }
    const bool animate = m_animationEnabled && !m_inRestoringState;
    if (animate)
    {
        pf::View::beginAnimations("zoom", nullptr);
        pf::View::setAnimationDelegate(shared_from_this());
        pf::View::setAnimationDidStopSelector([](pf::Object& delegate, const std::string&, bool, void*) {
            static_cast<PointView&>(delegate).zoomingDidBounce();
        });
    }
    if (changed)
        m_slideView->setTransform(pg::Affine::scaling(l, l));
    m_slideView->setCenter(areaCentreIn(content, target));
    if (animate)
        pf::View::commitAnimations();
    else
        zoomingDidBounce();
}

void PointView::zoomingDidBounce()
{
    if (!m_slideScrollView || !m_slideView || !isSlideViewTransforming())
        return;
    m_slideView->setTransform(pg::Affine{});
    m_slideView->setSlideShadowSize(pf::Size{m_zoomScale, 2.0 * m_zoomScale});
    // The slide area at the new zoom, in whole points as the fitted one is,
    // so that the slide's pixels fall on the screen's; a restore keeps the
    // first layout's area ratio.
    applySlideArea(!m_inRestoringState);
    m_slideView->redraw();
}

void PointView::zoomDelayTimerFired()
{
    m_zoomDelayTimer.reset();
}

std::u16string PointView::zoomBubbleText(float z) const
{
    if (z >= kFitBandLow && z <= kFitBandHigh)
        return PrezmoLocalizedString(u"Fit");
    const float shown = std::min(std::max(z, float(kMinZoom)), m_realMaxZoomCoef);
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", int(shown * 100));
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

void PointView::handlePinchGesture(pf::PinchGestureRecognizer& g)
{
    const float scale = float(g.scale());
    if (!m_controller || scale == 0 || !std::isfinite(scale) || m_controller->GetSlidesCount() <= 0 ||
        !m_slideScrollView || !m_slideView)
        return;
    // The magnifier of shape text comes with the text editing view.
    const pf::GestureRecognizer::State state = g.state();
    if (state == pf::GestureRecognizer::State::Began)
        m_recognizerPrevScale = 1.0f;

    // Soft limits: full speed up to a limit, ever slower over the next 0.25
    // of zoom beyond it, then no further.
    const float t = scale * m_zoomScale;
    float s = scale;
    if (t < float(kMinZoom) || t > m_realMaxZoomCoef)
    {
        const float limit = t < float(kMinZoom) ? float(kMinZoom) : m_realMaxZoomCoef;
        const float k = std::fabs(t - limit) <= kSoftBand ? 1 - std::fabs(limit - t) * kSoftSlope : 0;
        const float p = m_zoomScale * m_recognizerPrevScale;
        s = (p + (t - p) * k) / m_zoomScale;
    }

    if (state == pf::GestureRecognizer::State::Began)
    {
        // During the cool-down or another interaction the whole pinch is
        // ignored.
        if (m_zoomDelayTimer || (m_viewControllerOutlet && m_viewControllerOutlet->isUserInteractionInProgress()))
            return;
        m_zoomingStarted = true;
        postNotification(ChangeUserInteractionStateNotification);
        m_recognizerStartLocation = m_recognizerPrevLocation = g.locationInView(m_slideScrollView.get());
    }
    if (!m_zoomingStarted)
        return;
    if (state == pf::GestureRecognizer::State::Ended || state == pf::GestureRecognizer::State::Cancelled)
    {
        if (!m_slideView->textEditing())
            hideOrShowFilmstripIfNeeded(s);
        m_zoomingStarted = false;
        m_zoomingWasOccured = true;
        postNotification(ChangeUserInteractionStateNotification);
        postNotification(ChangeScaleFactorNotification);
        hideZoomStatusBubbleAnimated(true);
        if (m_zoomDelayTimer)
            m_zoomDelayTimer->invalidate();
        pf::Weak<PointView> weak = std::static_pointer_cast<PointView>(shared_from_this());
        m_zoomDelayTimer = pf::Timer::scheduled(kZoomDelay, false, [weak](pf::Timer&) {
            if (pf::Ref<PointView> self = weak.lock())
                self->zoomDelayTimerFired();
        });
        multiplyZoom(s);
        m_slideView->showClipboardUIIfNeeded();
        m_editModeZoomWasChanged = true;
        return;
    }
    // A step: only while two fingers are down.
    if (g.numberOfTouches() <= 1 || !(m_recognizerPrevScale > 0))
        return;
    const pg::Point at = g.locationInView(m_slideScrollView.get());
    const double f = double(s) / double(m_recognizerPrevScale);
    const pg::Point d{at.x - m_recognizerPrevLocation.x, at.y - m_recognizerPrevLocation.y};
    const pg::Rect a = slideAreaInScrollView();
    const pg::Point ca{a.x + a.w / 2, a.y + a.h / 2};
    const pg::Point centre = m_slideView->center();
    // The point under the fingers at the start stays under them.
    m_slideView->setCenter(pg::Point{centre.x + d.x + (1 - f) * (m_recognizerStartLocation.x - ca.x),
                                     centre.y + d.y + (1 - f) * (m_recognizerStartLocation.y - ca.y)});
    m_slideView->setTransform(m_slideView->transform().then(pg::Affine::scaling(f, f)));
    m_recognizerPrevScale = s;
    m_recognizerPrevLocation = at;
    showZoomStatusBubble(zoomBubbleText(s * m_zoomScale));
}

// -- The bubble -----------------------------------------------------------------------------

void PointView::showZoomStatusBubble(const std::u16string& text)
{
    if (!m_zoomBubble || !m_slideScrollView)
        return;
    m_zoomBubble->setMessageString(text);
    const pg::Rect b = m_slideScrollView->bounds();
    m_zoomBubble->setCenter(m_slideScrollView->convertPointToView(pg::Point{b.x + b.w / 2, b.y + b.h / 2}, this));
    m_zoomBubble->setAlpha(1.0);
    m_zoomBubble->setHidden(false);
    m_zoomBubble->setNeedsDisplay();
}

void PointView::hideZoomStatusBubbleAnimated(bool animated)
{
    if (!m_zoomBubble)
        return;
    if (!animated)
    {
        m_zoomBubble->setAlpha(0);
        m_zoomBubble->setHidden(true);
        return;
    }
    pf::Weak<PointView> weak = std::static_pointer_cast<PointView>(shared_from_this());
    pf::Ref<ZoomStatusBubble> bubble = m_zoomBubble;
    pf::View::animate(
        kBubbleFadeDuration, [bubble] { bubble->setAlpha(0); },
        [weak](bool finished) {
            if (pf::Ref<PointView> self = weak.lock())
                self->hideZoomStatusBubbleAnimationEnded(finished);
        });
}

void PointView::hideZoomStatusBubbleAnimationEnded(bool finished)
{
    (void)finished;
    // A pinch that showed the bubble again meanwhile keeps it.
    if (m_zoomBubble && m_zoomBubble->alpha() == 0)
        m_zoomBubble->setHidden(true);
}

// -- Edit-mode state ------------------------------------------------------------------------

void PointView::saveEditModeState()
{
    if (m_slideScrollView && m_slideView)
    {
        const pg::Rect f = static_cast<pf::View&>(*m_slideScrollView).frame();
        m_editModeState.scrollViewRect[0] = float(f.x);
        m_editModeState.scrollViewRect[1] = float(f.y);
        m_editModeState.scrollViewRect[2] = float(f.w);
        m_editModeState.scrollViewRect[3] = float(f.h);
        const pg::Point c = m_slideView->center();
        m_editModeState.slideCenter[0] = float(c.x);
        m_editModeState.slideCenter[1] = float(c.y);
        const pf::Size s = m_slideScrollView->contentSize();
        m_editModeState.contentSize[0] = float(s.w);
        m_editModeState.contentSize[1] = float(s.h);
        const pg::Point o = m_slideScrollView->contentOffset();
        m_editModeState.contentOffset[0] = float(o.x);
        m_editModeState.contentOffset[1] = float(o.y);
    }
    m_editModeState.zoomScale = m_zoomScale;
    m_zoomingWasOccured = false;
}

void PointView::restoreEditModeStateIfNeeded()
{
    if (!m_controller)
        return;
    const bool editing = m_slideView && m_slideView->textEditing();
    restoreEditModeState(!m_zoomingWasOccured && !editing ? m_editModeState.zoomScale : m_zoomScale);
}

void PointView::restoreEditModeState(float z)
{
    if (!m_slideScrollView || !m_slideView || !m_controller || !std::isfinite(z) || !(z > 0))
        return;
    const pg::Rect a0 = slideAreaInScrollView();
    m_zoomScale *= getLimitedZoomMultiplier(z / m_zoomScale, true);
    // The filmstrip comes back with its own view; its room is kept.
    m_slideScrollView->setFrame(calcScrollViewRect(frame(), canShowFilmstrip()));
    const pg::Rect f = static_cast<pf::View&>(*m_slideScrollView).frame();
    const pg::Rect a = calcSlideAreaFrame(f, 0);
    if (a.w < 1 || a.h < 1 || a0.w <= 0)
        return;
    const pf::Size content = slideContentSize(a);
    pg::Point focus{content.w / 2 - f.w / 2, content.h / 2 - f.h / 2};
    PrezmoShapeController* shape =
        m_controller->IsShapeSelected() ? m_controller->GetSelectedShapeController() : nullptr;
    if (shape)
    {
        // The text caret's rectangle comes with the text editing view; the
        // shape's centre is the focus until then.
        const PzPoint c = m_controller->MapSlideToScreen(shape->GetCenter());
        const pg::Point p = m_slideView->convertPointToView(pg::Point{c.x, c.y}, m_slideScrollView.get());
        focus = pg::Point{p.x - f.w / 2, p.y - f.h / 2};
    }
    m_slideScrollView->setContentSize(content);
    m_slideScrollView->setContentOffset(clampOffset(focus, content, f));
    const double q = a.w / a0.w;
    m_slideView->setTransform(pg::Affine::scaling(q, q));
    m_slideView->setCenter(areaCentreIn(content, a));
    // Drawn anew at the zoom it now shows.
    zoomingDidBounce();
}

void PointView::zoomToSelectedShape()
{
    if (!m_slideScrollView || !m_slideView || !m_controller)
        return;
    const pg::Rect f = static_cast<pf::View&>(*m_slideScrollView).frame();
    const pg::Rect a = calcSlideAreaFrame(f, std::trunc(layoutKeyboardHeight()));
    PrezmoShapeController* shape =
        m_controller->IsShapeSelected() ? m_controller->GetSelectedShapeController() : nullptr;
    if (!shape || a.w < 1 || a.h < 1)
        return;
    const PzRect area{float(a.x), float(a.y), float(a.w), float(a.h)};
    const PzPoint c = shape->GetCenter();
    const PzSize s = shape->GetSize();
    const PzPoint p0 = m_controller->MapSlideToScreen(area, c);
    const PzPoint corner{c.x - s.width / 2, c.y - s.height / 2};
    const PzPoint p1 = m_controller->MapSlideToScreen(area, corner);
    const PzPoint p2 = m_controller->MapSlideToScreen(area, PzPoint{corner.x + s.width, corner.y + s.height});
    const double rx = p2.x > p1.x ? f.w / double(p2.x - p1.x) : 0;
    const double ry = p2.y > p1.y ? f.h / double(p2.y - p1.y) : 0;
    double l = 1;
    bool changed = false;
    if (!m_zoomingWasOccured && rx > 1 && ry > 1)
    {
        const float m = float(std::min(rx, ry));
        l = getLimitedZoomMultiplier(m, false);
        changed = m * m_zoomScale != m_zoomScale;
        m_zoomScale = float(l) * m_zoomScale;
    }
    const pg::Rect current = slideAreaInScrollView();
    double q = current.w > 0 ? a.w / current.w : 1;
    if (changed)
        q *= l;
    const pf::Size content{std::max(f.w, a.w * l), std::max(f.h, a.h * l)};
    // The text caret's future place comes with the text editing view; the
    // shape's centre stands for it.
    const pg::Point focus{p0.x, p0.y};
    const pg::Point o{l * (focus.x - a.x) - f.w / 2, l * (focus.y - a.y) - f.h / 2};
    m_slideScrollView->setContentSize(content);
    m_slideScrollView->setContentOffset(clampOffset(o, content, f));
    m_slideView->setTransform(pg::Affine::scaling(q, q));
    m_slideView->setCenter(middleOf(content));
    zoomingDidBounce();
}

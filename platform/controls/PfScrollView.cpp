/*
 * Scrolls by moving the origin of the view's own bounds, so the content offset and the bounds
 * origin are one value. Drags, wheel steps, zooms and timed motions all end in moveTo, which sets
 * the bounds, asks for layout, places the indicators and tells the delegate. A delay, a pan and a
 * pinch recognizer, joined to the view by wire, feed panChanged and pinchChanged and ask the
 * Helper whether they may begin. Motion over time is one repeating timer whose frame call acts on
 * m_motion. stopMotion clears that state, so code that starts a motion calls it first and fills in
 * the new values afterwards.
 */
#include "platform/controls/PfScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/controls/PfControl.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfEvent.h"
#include "platform/ui/PfGestureRecognizer.h"

namespace pf {

namespace {

constexpr double kFrame = 1.0 / 60;
// A finger 100 points past an edge shows the content 55 points past it.
constexpr double kRubberBand = 0.55;
// Used twice: a fling slower than this ends, and a lift slower than this starts none.
constexpr double kStopSpeed = 10;      // points per second
constexpr double kLiftWindow = 0.1;    // seconds of moves the lift speed is taken over
constexpr double kIndicatorLinger = 0.5;
constexpr double kIndicatorWidth = 3;

double now()
{
    return Clock::current().now();
}

double easeOut(double t)
{
    static const TimingFunction f = TimingFunction::named(TimingFunction::Name::EaseOut);
    // The clamp lets a late frame pass a t above 1 and still get the curve's end value.
    return f.valueAt(std::min(1.0, std::max(0.0, t)));
}

double easeInOut(double t)
{
    static const TimingFunction f = TimingFunction::named(TimingFunction::Name::EaseInEaseOut);
    return f.valueAt(std::min(1.0, std::max(0.0, t)));
}

double clampTo(double v, double lo, double hi)
{
    // When hi is below lo the result is lo, because the lower bound is applied last.
    return std::max(lo, std::min(hi, v));
}

// Past an edge a drag moves the content by a share of the finger's travel.
double rubberBand(double v, double lo, double hi, bool bounces)
{
    if (v < lo)
        return bounces ? lo - (lo - v) * kRubberBand : lo;
    if (v > hi)
        return bounces ? hi + (v - hi) * kRubberBand : hi;
    return v;
}

std::string number(double v)
{
    // Four significant digits: 320.26 gives "320.3" and 123456 gives "1.235e+05". Values that are
    // nearly zero are written as 0, so a tiny negative one does not show up as "-0".
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", std::fabs(v) < 5e-5 ? 0.0 : v);
    return buf;
}

} // namespace

// Holds a new touch back from the content for a moment: it fails after
// 0.15 s (the content then gets the touch's begin), and takes the touch
// when the scroll view's touchesShouldBegin refuses it.
class ScrollViewContentDelay : public GestureRecognizer
{
public:
    Weak<ScrollView> scrollView;
    const char* kindName() const override { return "delay"; }
    void touchesBegan(const TouchSet& touches, Event* event) override
    {
        Ref<ScrollView> s = scrollView.lock();
        if (!s || touches.empty())
            return;
        s->m_tracking = true;
        // A touch on a moving content stops it and goes no further.
        if (s->m_motion != ScrollView::Motion::None)
        {
            // Ending the recognizer here claims the touch. The state change also runs the target
            // set in wire, which clears m_tracking again.
            s->stopMotion();
            setState(State::Ended);
            return;
        }
        View* v = touches.front()->view();
        // A touch on the scroll view itself is not put to touchesShouldBegin unless the view
        // counts its own touches as content.
        if ((v != s.get() || s->ownTouchesAreContent()) && !s->touchesShouldBegin(touches, event, v))
        {
            setState(State::Ended);
            return;
        }
        // From here the touch is held until the timer fires, the finger lifts or the touch is
        // cancelled; all three lead to release.
        startTimer(ScrollView::kContentTouchDelay);
    }
    void touchesEnded(const TouchSet&, Event*) override
    {
        if (Ref<ScrollView> s = scrollView.lock())
            s->m_tracking = false;
        // A tap shorter than the delay reaches the content whole.
        release();
    }
    void touchesCancelled(const TouchSet&, Event*) override { release(); }
    void timerFired() override { release(); }
    // Failing gives the held touch to the content.
    void release()
    {
        // A recognizer that already ended has taken the touch, so a later lift or timer must not
        // hand it to the content.
        if (state() != State::Possible)
            return;
        // Set before the state changes, so the flag is already true when failing delivers the held
        // touch. The Helper reads it to decide whether a pan may still take that touch back.
        if (Ref<ScrollView> s = scrollView.lock())
            s->m_contentHasTouch = true;
        setState(State::Failed);
    }
};

// The scroll view's side of its recognizers: their target and delegate.
class ScrollView::Helper : public Object, public GestureRecognizerDelegate
{
public:
    Weak<ScrollView> scrollView;
    bool gestureRecognizerShouldBegin(GestureRecognizer& r) override
    {
        Ref<ScrollView> s = scrollView.lock();
        if (!s)
            return false;
        // With equal limits, such as 1 and 1, there is nothing to zoom and the pinch is refused.
        if (&r == s->m_pinch.get())
            return s->zoomingView() != nullptr && s->m_maxZoom > s->m_minZoom;
        if (&r != s->m_pan.get())
            return true;
        if (!s->scrollsHorizontally() && !s->scrollsVertically())
            return false;
        // A move along an axis it cannot scroll is left to the content (a
        // table's rows take a sideways swipe).
        const pg::Point tr = s->m_pan->translationInView(s.get());
        // The larger part of the move picks the axis; a tie counts as vertical. In a view that
        // scrolls only vertically, a move of (30, 10) is sideways and the pan is refused.
        if (std::fabs(tr.x) > std::fabs(tr.y) ? !s->scrollsHorizontally() : !s->scrollsVertically())
            return false;
        // A touch the content already has is taken back only when allowed.
        for (const auto& t : r.touches())
        {
            View* v = t->view();
            if (!v || (v == s.get() && !s->ownTouchesAreContent()))
                continue;
            // By default touchesShouldCancelInContentView refuses for a Control, so once a control
            // has the touch, dragging from it does not scroll. Before the content has the touch,
            // this test lets the pan through.
            if (s->m_contentHasTouch && !(s->m_canCancelContentTouches && s->touchesShouldCancelInContentView(v)))
                return false;
        }
        return true;
    }
    bool gestureRecognizerShouldReceiveTouch(GestureRecognizer& r, Touch&) override
    {
        // A new touch: the content has it at once when nothing delays it.
        Ref<ScrollView> s = scrollView.lock();
        // Decided on the pan's first finger; further fingers leave the flag as it is. With the
        // delay enabled the flag starts false and release sets it later.
        if (s && &r == s->m_pan.get() && r.touches().empty())
            s->m_contentHasTouch = !s->m_delay->isEnabled();
        return true;
    }
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer& a,
                                                                            GestureRecognizer& b) override
    {
        Ref<ScrollView> s = scrollView.lock();
        if (!s)
            return false;
        // The delay runs beside the pan and the pinch.
        return &a == s->m_delay.get() || &b == s->m_delay.get();
    }
};

ScrollView::ScrollView()
{
    setClipsToBounds(true);
    // The recognizers are only created here. Attaching them needs shared_from_this, which cannot
    // work inside a constructor, so wire does it later.
    m_pan = make<PanGestureRecognizer>();
    m_pinch = make<PinchGestureRecognizer>();
    auto delay = make<ScrollViewContentDelay>();
    m_delay = delay;
    // This makes the delay work: the content's begin waits until this recognizer fails. The ends
    // are not held back by any of the three.
    m_delay->setDelaysTouchesBegan(true);
    m_delay->setDelaysTouchesEnded(false);
    m_pan->setDelaysTouchesEnded(false);
    m_pinch->setDelaysTouchesEnded(false);
    m_helper = make<Helper>();
}

ScrollView::~ScrollView()
{
    // The timer repeats until it is invalidated, and its callback holds the view weakly, so it
    // would go on ticking for a view that is gone.
    if (m_frames)
        m_frames->invalidate();
}

std::string ScrollView::describeState() const
{
    std::string s = " content " + number(m_contentSize.w) + " " + number(m_contentSize.h);
    if (m_zoom != 1)
        s += " zoom " + number(m_zoom);
    return s;
}

void ScrollView::setContentSize(Size s)
{
    // Negative sizes become 0. The offset is not pulled back here when the content shrinks.
    m_contentSize = Size{std::max(0.0, s.w), std::max(0.0, s.h)};
    setNeedsLayout();
}

pg::Point ScrollView::contentOffset() const
{
    const pg::Rect b = bounds();
    return pg::Point{b.x, b.y};
}

void ScrollView::setContentOffset(pg::Point offset, bool animated)
{
    // Needed for a plain jump too, or the next frame of a running motion would overwrite the new
    // offset. The delegate gets no end call for the motion cut short. The offset is used as given,
    // without clamping to offsetRange.
    stopMotion();
    if (!animated)
    {
        moveTo(offset);
        return;
    }
    m_motion = Motion::Animating;
    m_animationDuration = kSettleDuration;
    m_from = contentOffset();
    m_to = offset;
    startFrames();
}

void ScrollView::setContentOffsetOverSeconds(pg::Point offset, double seconds)
{
    setContentOffset(offset, seconds > 0);
    // Replaces the default duration that setContentOffset has just set, before the first timer
    // tick reads it. Zero or negative seconds jump at once and leave no motion to adjust; longer
    // times are cut to 60 seconds.
    if (m_motion == Motion::Animating)
        m_animationDuration = std::min(seconds, 60.0);
}

void ScrollView::setContentInset(const EdgeInsets& i)
{
    m_inset = i;
    setNeedsLayout();
}

void ScrollView::setScrollEnabled(bool e)
{
    m_scrollEnabled = e;
    m_pan->setEnabled(e);
    // The delay needs both settings. With scrolling off there is no pan to wait for, so touches go
    // straight to the content.
    m_delay->setEnabled(e && m_delaysContentTouches);
}

void ScrollView::setDelaysContentTouches(bool d)
{
    m_delaysContentTouches = d;
    m_delay->setEnabled(d && m_scrollEnabled);
}

void ScrollView::setDecelerationRate(double r)
{
    // Other values are ignored. frame divides by the logarithm of the rate, which is 0 at a rate
    // of 1, and a larger rate would speed the content up.
    if (r > 0 && r < 1)
        m_rate = r;
}

bool ScrollView::touchesShouldBegin(const TouchSet&, Event*, View*)
{
    return true;
}

bool ScrollView::touchesShouldCancelInContentView(View* view)
{
    // A null view also gives true, as the cast of null is null.
    return dynamic_cast<Control*>(view) == nullptr;
}

void ScrollView::setMinimumZoomScale(double s)
{
    // The two limits are not checked against each other, so code that clamps to them uses the
    // larger of the two as its upper end. The current zoom stays as it is.
    if (s > 0 && std::isfinite(s))
        m_minZoom = s;
}

void ScrollView::setMaximumZoomScale(double s)
{
    if (s > 0 && std::isfinite(s))
        m_maxZoom = s;
}

pg::Rect ScrollView::offsetRange() const
{
    // The result is a range, not an area: x and y are the lowest offsets, w and h the travel from
    // there. Content 1000 high in a view 400 high, with insets of 20 above and 30 below, gives y =
    // -20 and h = 650, so offsets run from -20 to 630. Content that fits gives a travel of 0.
    const pg::Rect b = bounds();
    const double minX = -m_inset.left, minY = -m_inset.top;
    const double maxX = std::max(minX, m_contentSize.w + m_inset.right - b.w);
    const double maxY = std::max(minY, m_contentSize.h + m_inset.bottom - b.h);
    return pg::Rect{minX, minY, maxX - minX, maxY - minY};
}

bool ScrollView::scrollsHorizontally() const
{
    // The second half lets content that fits be dragged and spring back.
    return offsetRange().w > 0 || (m_bounces && m_alwaysBounceH);
}

bool ScrollView::scrollsVertically() const
{
    return offsetRange().h > 0 || (m_bounces && m_alwaysBounceV);
}

void ScrollView::moveTo(pg::Point offset)
{
    const pg::Rect b = bounds();
    // An unchanged offset tells nobody, so a delegate that sets the same offset again from its
    // scroll callback does not start a loop.
    if (offset.x == b.x && offset.y == b.y)
        return;
    setBounds(pg::Rect{offset.x, offset.y, b.w, b.h});
    // Subclasses place what comes into view (a table's rows).
    setNeedsLayout();
    updateIndicators();
    if (Ref<ScrollViewDelegate> d = m_delegate.lock())
        d->scrollViewDidScroll(*this);
}

void ScrollView::stopMotion()
{
    // Leaves the content where it stands and tells the delegate nothing; finishMotion is the path
    // that reports an end. m_zooming and m_dragging are left to the callers.
    if (m_frames)
    {
        m_frames->invalidate();
        m_frames.reset();
    }
    m_motion = Motion::None;
    m_decelerating = false;
    m_zoomBouncing = false;
}

void ScrollView::startFrames()
{
    m_motionStart = now();
    if (m_frames)
        m_frames->invalidate();
    // Held weakly so the repeating timer does not keep the view alive. shared_from_this needs the
    // view to be owned by a shared pointer already.
    Weak<ScrollView> self = std::static_pointer_cast<ScrollView>(shared_from_this());
    m_frames = Timer::scheduled(kFrame, true, [self](Timer&) {
        if (Ref<ScrollView> s = self.lock())
            s->frame();
    });
}

void ScrollView::frame()
{
    // Positions come from the elapsed time, not from a count of ticks, so late or dropped ticks
    // change neither the path nor the end point.
    const double t = now() - m_motionStart;
    const Motion m = m_motion;
    switch (m)
    {
    case Motion::None: stopMotion(); return;
    case Motion::Decelerating:
    {
        // Speed v0 * rate^(ms); the distance is its integral.
        const double k = 1000 * std::log(m_rate);
        // With a rate of 0.998 and a start speed of 1000, k is about -2.002. After 1 s decay is
        // about 0.135 and the content has moved about 432 points; left alone it would approach
        // 499.5. The speed drops below kStopSpeed after about 2.3 s.
        const double decay = std::pow(m_rate, 1000 * t);
        const pg::Rect r = offsetRange();
        pg::Point p{m_from.x + m_velocity.x * (decay - 1) / k, m_from.y + m_velocity.y * (decay - 1) / k};
        // One speed for both axes together, so a diagonal fling ends on both at once. Reaching an
        // edge on one axis also ends both.
        const double speed = std::hypot(m_velocity.x, m_velocity.y) * decay;
        const pg::Point q{clampTo(p.x, r.x, r.x + r.w), clampTo(p.y, r.y, r.y + r.h)};
        // A fling stops at an edge.
        const bool edge = q.x != p.x || q.y != p.y;
        moveTo(q);
        if (speed < kStopSpeed || edge)
            finishMotion(m);
        return;
    }
    case Motion::Settling:
    case Motion::Animating:
    {
        // The two cases differ in duration and curve: a settle takes the fixed time and eases out,
        // while an animation may carry its own duration and eases at both ends.
        const double u = t / (m == Motion::Animating ? m_animationDuration : kSettleDuration);
        const double e = m == Motion::Settling ? easeOut(u) : easeInOut(u);
        moveTo(pg::Point{m_from.x + (m_to.x - m_from.x) * e, m_from.y + (m_to.y - m_from.y) * e});
        // The last frame falls on the end, give or take the clock's rounding.
        if (u >= 1 - 1e-9)
            finishMotion(m);
        return;
    }
    case Motion::Zooming:
    {
        const double u = t / kSettleDuration;
        const double e = easeOut(u);
        applyZoom(m_fromZoom + (m_toZoom - m_fromZoom) * e, m_zoomAnchor, m_zoomVisible);
        if (u >= 1 - 1e-9)
            finishMotion(m);
        return;
    }
    }
}

void ScrollView::finishMotion(Motion m)
{
    // All motion state is cleared before the delegate is called, so a callback can start a new
    // motion without having it wiped on return. The flag is copied first for the same reason.
    const bool toTop = m_scrollToTop;
    m_scrollToTop = false;
    stopMotion();
    m_zooming = false;
    Ref<ScrollViewDelegate> d = m_delegate.lock();
    if (!d)
        return;
    // Settling counts as deceleration, which pairs with the scrollViewWillBeginDecelerating that
    // panChanged sends for both.
    if (m == Motion::Decelerating || m == Motion::Settling)
        d->scrollViewDidEndDecelerating(*this);
    else if (m == Motion::Animating)
    {
        d->scrollViewDidEndScrollingAnimation(*this);
        if (toTop)
            d->scrollViewDidScrollToTop(*this);
    }
    else if (m == Motion::Zooming)
        d->scrollViewDidEndZoomingWithViewAtScale(*this, zoomingView(), m_zoom);
}

void ScrollView::flashScrollIndicators()
{
    // The timer only checks again; this time decides. After flashes at 0 s and 0.3 s, the first
    // timer at 0.5 s finds the limit at 0.8 s and keeps the bars, and the second one removes them.
    m_indicatorsUntil = now() + kIndicatorLinger;
    updateIndicators();
    Weak<ScrollView> self = std::static_pointer_cast<ScrollView>(shared_from_this());
    Timer::scheduled(kIndicatorLinger, false, [self](Timer&) {
        if (Ref<ScrollView> s = self.lock())
            s->updateIndicators();
    });
}

void ScrollView::scrollToTop()
{
    if (!m_scrollsToTop)
        return;
    if (Ref<ScrollViewDelegate> d = m_delegate.lock())
        if (!d->scrollViewShouldScrollToTop(*this))
            return;
    const pg::Point o = contentOffset();
    setContentOffset(pg::Point{o.x, -m_inset.top}, true);
    // Tells finishMotion to report the arrival at the top once this animation ends. That happens
    // even when the content was at the top already, since the animation runs all the same.
    m_scrollToTop = true;
}

void ScrollView::scrollRectToVisible(const pg::Rect& rect, bool animated)
{
    const pg::Rect b = bounds();
    const pg::Rect r = offsetRange();
    pg::Point o{b.x, b.y};
    // Moves by the least that shows the span. With 100 to 500 in view, a span of 50 starting at
    // 600 gives 250, which puts its end at the lower edge. A span of 500 starting at 600 is longer
    // than the view, so the smaller value, its start at 600, is taken.
    auto axis = [](double off, double size, double start, double len) {
        if (start < off)
            return start;
        if (start + len > off + size)
            return std::min(start, start + len - size);
        return off;
    };
    o.x = clampTo(axis(b.x, b.w, rect.x, rect.w), r.x, r.x + r.w);
    o.y = clampTo(axis(b.y, b.h, rect.y, rect.h), r.y, r.y + r.h);
    if (o.x != b.x || o.y != b.y)
        setContentOffset(o, animated);
}

bool ScrollView::scrollWheel(double dxLines, double dyLines)
{
    // A view that scrolls only sideways (a strip of slides) takes the plain
    // wheel sideways, down going right, as desktops do.
    if (dxLines == 0 && !scrollsVertically() && scrollsHorizontally())
        std::swap(dxLines, dyLines);
    return scrollByDesktopStep(pg::Point{dxLines * kWheelLine, dyLines * kWheelLine});
}

bool ScrollView::scrollPage(int direction)
{
    if (direction == 0)
        return false;
    const pg::Rect b = bounds();
    const double sign = direction > 0 ? 1 : -1;
    // A page is one wheel line less than the view, so a line of the old page stays in sight. The
    // step is at least one line, even in a very small view. Sideways paging is used when the view
    // does not scroll vertically.
    if (scrollsVertically())
        return scrollByDesktopStep(pg::Point{0, sign * std::max(kWheelLine, b.h - kWheelLine)});
    return scrollByDesktopStep(pg::Point{sign * std::max(kWheelLine, b.w - kWheelLine), 0});
}

bool ScrollView::scrollByDesktopStep(pg::Point delta)
{
    // A finger's drag or pinch has the content meanwhile.
    if (!m_scrollEnabled || m_dragging || m_zooming || !std::isfinite(delta.x) || !std::isfinite(delta.y))
        return false;
    const pg::Rect b = bounds();
    const pg::Rect r = offsetRange();
    const pg::Point o = contentOffset();
    auto axis = [&](double off, double step, double lo, double len, double page) {
        if (step == 0)
            return off;
        double to = off + step;
        // Paging moves to the next page's start in the step's direction.
        if (m_paging && page > 0)
        {
            // Only the sign of the step counts here. With pages of 320 and an offset of 400, at is
            // 1.25: forward goes to 640, back to 320. The small tolerance treats an offset a
            // rounding error short of a page as on it, so a forward step does not land on the page
            // already shown.
            const double at = (off - lo) / page;
            to = lo + page * (step > 0 ? std::floor(at + 1e-9) + 1 : std::ceil(at - 1e-9) - 1);
        }
        return clampTo(to, lo, lo + len);
    };
    pg::Point to = o;
    if (scrollsHorizontally())
        to.x = axis(o.x, delta.x, r.x, r.w, b.w);
    if (scrollsVertically())
        to.y = axis(o.y, delta.y, r.y, r.h, b.h);
    // Tested before stopMotion, so a step that changes nothing leaves a running motion alone.
    if (to.x == o.x && to.y == o.y)
        return false;
    stopMotion();
    Ref<ScrollViewDelegate> d = m_delegate.lock();
    // The step is played to the delegate as a very short drag: begin, scroll, end without
    // deceleration. While the flag is set, moveTo also shows the indicators.
    m_dragging = true;
    if (d)
        d->scrollViewWillBeginDragging(*this);
    moveTo(to);
    m_dragging = false;
    if (d)
        d->scrollViewDidEndDraggingWillDecelerate(*this, false);
    flashScrollIndicators();
    return true;
}

View* ScrollView::zoomingView()
{
    // Asked anew on each call and null without a delegate, so callers must test the result before
    // use.
    Ref<ScrollViewDelegate> d = m_delegate.lock();
    return d ? d->viewForZoomingInScrollView(*this) : nullptr;
}

void ScrollView::applyZoom(double scale, pg::Point anchor, pg::Point visible)
{
    View* v = zoomingView();
    if (!v || !(scale > 0))
        return;
    const bool changed = scale != m_zoom;
    m_zoom = scale;
    // The zooming view's bounds stay unscaled; the transform does the scaling. A 200 x 100 view at
    // scale 2 gets its centre at (200, 100), which puts its corner at the content's origin, and
    // the content size becomes 400 x 200, replacing any size set before.
    const pg::Rect vb = v->bounds();
    v->setTransform(pg::Affine::scaling(scale, scale));
    v->setCenter(pg::Point{vb.w * scale / 2, vb.h * scale / 2});
    m_contentSize = Size{vb.w * scale, vb.h * scale};
    // The anchor (in the zooming view) stays under the visible point.
    const pg::Rect r = offsetRange();
    // With vb.x at 0, an anchor at 150, scale 2 and visible point 100 give an offset of 200: the
    // anchor lies at 300 in the content and shows at 100. The range must come from the new content
    // size, and near an edge its clamp wins and the anchor shifts.
    const pg::Point o{(anchor.x - vb.x) * scale - visible.x, (anchor.y - vb.y) * scale - visible.y};
    moveTo(pg::Point{clampTo(o.x, r.x, r.x + r.w), clampTo(o.y, r.y, r.y + r.h)});
    if (changed)
        if (Ref<ScrollViewDelegate> d = m_delegate.lock())
            d->scrollViewDidZoom(*this);
}

void ScrollView::setZoomScale(double s, bool animated)
{
    View* v = zoomingView();
    if (!v || !(s > 0) || !std::isfinite(s))
        return;
    s = clampTo(s, m_minZoom, std::max(m_minZoom, m_maxZoom));
    // About the centre of what is shown.
    const pg::Rect b = bounds();
    const pg::Rect vb = v->bounds();
    const pg::Point visible{b.w / 2, b.h / 2};
    // Converts the visible centre to the zooming view's unscaled coordinates, so it must use the
    // old zoom. With b.x = 100, a width of 300, zoom 2 and vb.x = 0, it is (100 + 150) / 2 = 125.
    const pg::Point anchor{vb.x + (b.x + visible.x) / m_zoom, vb.y + (b.y + visible.y) / m_zoom};
    stopMotion();
    if (!animated)
    {
        applyZoom(s, anchor, visible);
        return;
    }
    m_motion = Motion::Zooming;
    m_zooming = true;
    m_fromZoom = m_zoom;
    m_toZoom = s;
    m_zoomAnchor = anchor;
    m_zoomVisible = visible;
    startFrames();
}

void ScrollView::zoomToRect(const pg::Rect& rect, bool animated)
{
    View* v = zoomingView();
    if (!v || !(rect.w > 0) || !(rect.h > 0))
        return;
    const pg::Rect b = bounds();
    // The smaller ratio shows the whole rectangle: a 100 x 200 rectangle in a 300 x 400 view gives
    // min(3, 2) = 2, before the limits apply. The rectangle is in the zooming view's coordinates.
    const double s = clampTo(std::min(b.w / rect.w, b.h / rect.h), m_minZoom, std::max(m_minZoom, m_maxZoom));
    const pg::Point anchor{rect.x + rect.w / 2, rect.y + rect.h / 2};
    const pg::Point visible{b.w / 2, b.h / 2};
    stopMotion();
    if (!animated)
    {
        applyZoom(s, anchor, visible);
        return;
    }
    m_motion = Motion::Zooming;
    m_zooming = true;
    m_fromZoom = m_zoom;
    m_toZoom = s;
    m_zoomAnchor = anchor;
    m_zoomVisible = visible;
    startFrames();
}

void ScrollView::panChanged()
{
    PanGestureRecognizer& pan = *m_pan;
    const GestureRecognizer::State st = pan.state();
    Ref<ScrollViewDelegate> d = m_delegate.lock();
    const pg::Point tr = pan.translationInView(this);
    if (st == GestureRecognizer::State::Began)
    {
        stopMotion();
        m_dragging = true;
        m_dragStart = contentOffset();
        m_samples.clear();
        // 0 means free, 1 locks to horizontal and 2 to vertical. The lock is chosen once from the
        // first move, with a tie going to horizontal, and holds for the whole drag.
        m_lockedAxis = 0;
        if (m_directionalLock)
            m_lockedAxis = std::fabs(tr.x) >= std::fabs(tr.y) ? 1 : 2;
        if (d)
            d->scrollViewWillBeginDragging(*this);
    }
    if (st == GestureRecognizer::State::Began || st == GestureRecognizer::State::Changed)
    {
        m_samples.push_back(Sample{now(), tr});
        const pg::Rect r = offsetRange();
        // Each move starts again from the offset at the drag's beginning and the total
        // translation. The rubber band thus applies to the whole overshoot and does not build up
        // from move to move.
        pg::Point o = m_dragStart;
        if (scrollsHorizontally() && m_lockedAxis != 2)
            o.x = rubberBand(m_dragStart.x - tr.x, r.x, r.x + r.w, m_bounces);
        if (scrollsVertically() && m_lockedAxis != 1)
            o.y = rubberBand(m_dragStart.y - tr.y, r.y, r.y + r.h, m_bounces);
        moveTo(o);
        return;
    }
    if (st != GestureRecognizer::State::Ended && st != GestureRecognizer::State::Cancelled)
        return;
    m_dragging = false;
    m_tracking = false;
    // The lift speed over the last 100 ms of moves.
    pg::Point v;
    if (st == GestureRecognizer::State::Ended && !m_samples.empty())
    {
        const double lift = now();
        size_t first = m_samples.size();
        // Walks back to the oldest sample inside the window. A finger that rested longer than that
        // before lifting leaves no sample, and the speed stays 0.
        while (first > 0 && m_samples[first - 1].time >= lift - kLiftWindow - 1e-9)
            --first;
        const Sample& last = m_samples.back();
        if (first < m_samples.size() && last.time - m_samples[first].time > 0)
        {
            // Negated because the offset runs against the finger: a translation going from -40 to
            // -60 in 0.05 s gives a speed of +400.
            const double dt = last.time - m_samples[first].time;
            v = pg::Point{-(last.translation.x - m_samples[first].translation.x) / dt,
                          -(last.translation.y - m_samples[first].translation.y) / dt};
        }
    }
    if (!scrollsHorizontally() || m_lockedAxis == 2)
        v.x = 0;
    if (!scrollsVertically() || m_lockedAxis == 1)
        v.y = 0;
    const pg::Rect r = offsetRange();
    const pg::Point o = contentOffset();
    const pg::Point inside{clampTo(o.x, r.x, r.x + r.w), clampTo(o.y, r.y, r.y + r.h)};
    Motion next = Motion::None;
    if (m_paging)
    {
        // The nearest page by position wins and the lift speed plays no part. With pages of 320
        // and a range starting at 0, an offset of 500 is 1.56 pages, rounds to 2 and settles at
        // 640. The clamp lets a last, partial page rest at the content's end.
        const pg::Rect b = bounds();
        pg::Point page = inside;
        if (b.w > 0)
            page.x = clampTo(std::round((inside.x - r.x) / b.w) * b.w + r.x, r.x, r.x + r.w);
        if (b.h > 0)
            page.y = clampTo(std::round((inside.y - r.y) / b.h) * b.h + r.y, r.y, r.y + r.h);
        if (page.x != o.x || page.y != o.y)
        {
            next = Motion::Settling;
            m_to = page;
        }
    }
    else if (inside.x != o.x || inside.y != o.y)
    {
        next = Motion::Settling;
        m_to = inside;
    }
    else if (std::hypot(v.x, v.y) >= kStopSpeed)
    {
        next = Motion::Decelerating;
        m_velocity = v;
    }
    if (d)
        d->scrollViewDidEndDraggingWillDecelerate(*this, next != Motion::None);
    if (next == Motion::None)
        return;
    // The delegate may have moved or stopped it.
    if (m_dragging || m_motion != Motion::None)
        return;
    m_decelerating = true;
    if (d)
        d->scrollViewWillBeginDecelerating(*this);
    m_motion = next;
    // Read after the delegate calls, since these may have moved the content.
    m_from = contentOffset();
    startFrames();
}

void ScrollView::pinchChanged()
{
    PinchGestureRecognizer& pinch = *m_pinch;
    View* v = zoomingView();
    if (!v)
        return;
    const GestureRecognizer::State st = pinch.state();
    const pg::Rect b = bounds();
    const pg::Point at = pinch.locationInView(this);
    // Locations in this view include the offset, as they are in bounds coordinates; taking the
    // origin off gives the place on screen relative to the view.
    const pg::Point visible{at.x - b.x, at.y - b.y};
    if (st == GestureRecognizer::State::Began)
    {
        stopMotion();
        m_zooming = true;
        m_pinchStartZoom = m_zoom;
        const pg::Rect vb = v->bounds();
        // Fixed once at the start, so the content point first under the fingers follows them as
        // they move and spread.
        m_zoomAnchor = pg::Point{vb.x + at.x / m_zoom, vb.y + at.y / m_zoom};
    }
    if (st == GestureRecognizer::State::Began || st == GestureRecognizer::State::Changed)
    {
        // pinch.scale() is applied to the zoom at the pinch's start. With zoom bouncing and a
        // maximum of 2, a raw scale of 8 becomes 2 * sqrt(4) = 4; with a minimum of 1, 0.25
        // becomes 0.5.
        double s = m_pinchStartZoom * pinch.scale();
        // Past a limit the scale resists (the square root of the excess),
        // or stops without zoom bouncing.
        if (s > m_maxZoom)
            s = m_bouncesZoom ? m_maxZoom * std::sqrt(s / m_maxZoom) : m_maxZoom;
        else if (s < m_minZoom)
            s = m_bouncesZoom ? m_minZoom * std::sqrt(s / m_minZoom) : m_minZoom;
        m_zoomVisible = visible;
        applyZoom(s, m_zoomAnchor, visible);
        return;
    }
    if (st != GestureRecognizer::State::Ended && st != GestureRecognizer::State::Cancelled)
        return;
    const double target = clampTo(m_zoom, m_minZoom, std::max(m_minZoom, m_maxZoom));
    if (target != m_zoom)
    {
        // m_zooming stays true while the zoom springs back to its limit, about the last anchor and
        // visible point. finishMotion clears it and reports the end, so this path returns before
        // the report below.
        m_zoomBouncing = true;
        m_motion = Motion::Zooming;
        m_fromZoom = m_zoom;
        m_toZoom = target;
        startFrames();
        return;
    }
    m_zooming = false;
    if (Ref<ScrollViewDelegate> d = m_delegate.lock())
        d->scrollViewDidEndZoomingWithViewAtScale(*this, v, m_zoom);
}

void ScrollView::updateIndicators()
{
    const bool shown = m_dragging || m_decelerating || m_motion != Motion::None || now() < m_indicatorsUntil;
    const pg::Rect b = bounds();
    auto place = [&](Ref<View>& bar, bool wanted, bool horizontal) {
        const double content = horizontal ? m_contentSize.w : m_contentSize.h;
        const double side = horizontal ? b.w : b.h;
        // Content that fits gets no bar. Dropping the reference as well means a later showing
        // creates a new one.
        if (!wanted || !shown || content <= side || side <= 0)
        {
            if (bar)
                bar->removeFromSuperview();
            bar.reset();
            return;
        }
        if (!bar)
        {
            bar = View::create(pg::Rect{});
            bar->setBackgroundColor(Color{0, 0, 0, 0.5});
            bar->setUserInteractionEnabled(false);
        }
        // The bar is to the view as the view is to the content: a side of 400 over content of 1600
        // gives 100. At offset 600 of 1200 it stands halfway along the remaining 300, at 150. The
        // clamp keeps it inside the view while the content is past an edge.
        const double length = std::max(2 * kIndicatorWidth, side * side / content);
        const double off = horizontal ? b.x : b.y;
        const double pos = clampTo(off / (content - side), 0, 1) * (side - length);
        if (horizontal)
            bar->setFrame(pg::Rect{b.x + pos, b.y + b.h - kIndicatorWidth - 1 - m_indicatorInset.bottom, length,
                                   kIndicatorWidth});
        else
            bar->setFrame(pg::Rect{b.x + b.w - kIndicatorWidth - 1 - m_indicatorInset.right, b.y + pos,
                                   kIndicatorWidth, length});
        // The bar is added again when something else has become the last subview, so that it stays
        // above content placed since. Being a subview it scrolls with the bounds, which is why its
        // frame includes the offset and is set again after each move.
        if (bar->superview() != this || subviews().back() != bar)
            addSubview(bar);
    };
    place(m_indicatorH, m_showsH, true);
    place(m_indicatorV, m_showsV, false);
}

void ScrollView::didMoveToSuperview()
{
    wire();
}

void ScrollView::layoutSubviews()
{
    wire();
    updateIndicators();
}

void ScrollView::wire()
{
    // The recognizers go on once the view is owned (they hold it weakly).
    if (!m_helper->scrollView.lock())
    {
        // The Helper's weak pointer doubles as the mark that wiring is done, so repeated calls
        // from layout add no second set of targets.
        Ref<ScrollView> self = std::static_pointer_cast<ScrollView>(shared_from_this());
        m_helper->scrollView = self;
        static_cast<ScrollViewContentDelay&>(*m_delay).scrollView = self;
        Ref<Helper> helper = m_helper;
        m_pan->setDelegate(helper);
        m_pinch->setDelegate(helper);
        m_delay->setDelegate(helper);
        // The actions capture the view weakly: it owns the recognizers, and a strong reference
        // would form a cycle that keeps both alive.
        Weak<ScrollView> weak = self;
        m_pan->addTarget(Action(helper, [weak](Object&, Object*) {
            if (Ref<ScrollView> s = weak.lock())
                s->panChanged();
        }));
        m_pinch->addTarget(Action(helper, [weak](Object&, Object*) {
            if (Ref<ScrollView> s = weak.lock())
                s->pinchChanged();
        }));
        m_delay->addTarget(Action(helper, [weak](Object&, Object* sender) {
            Ref<ScrollView> s = weak.lock();
            auto* r = static_cast<GestureRecognizer*>(sender);
            // Ended means the delay took the touch for itself, so no content is being tracked. A
            // failed delay leaves m_tracking to the code that failed it.
            if (s && r->state() == GestureRecognizer::State::Ended)
                s->m_tracking = false;
        }));
        addGestureRecognizer(m_delay);
        addGestureRecognizer(m_pan);
        addGestureRecognizer(m_pinch);
        // Applies the settings as they stand now, which covers defaults that no setter has passed
        // on to the recognizers.
        m_delay->setEnabled(m_scrollEnabled && m_delaysContentTouches);
        m_pan->setEnabled(m_scrollEnabled);
    }
}

} // namespace pf

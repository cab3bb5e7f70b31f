// Touches of the rich-text view: the tap-count timers (caret, word,
// paragraph), marker drags and double-tap drags with autoscroll near the
// edges, and the long press that magnifies the whole view. Every timer is
// held weakly and forgotten first thing in its handler, so a fired or
// invalidated timer is never used again.
#include "apps/wordprocessor/view/RichTextView.h"

#include "apps/wordprocessor/core/Controller/ScribentController.h"
#include "engines/richtext/ZV_RichTextViewSCAdapter.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfEvent.h"

#include <algorithm>

namespace ORX {
namespace SC_App {

namespace {

// Long enough for a second tap to arrive first and take the place of the caret move.
constexpr double kSingleTapWait = double(0.4f);
constexpr double kDoubleTapWait = double(0.2f);
// No count above three is handled, so there is nothing to wait for; the work still goes through a
// timer and so runs outside the touch handler.
constexpr double kTripleTapWait = 0;
constexpr double kLongPress = 0.5;
constexpr double kMagnification = 2.0;
constexpr double kMagnifyAnimation = double(0.3f);
constexpr double kMagnifiedShift = 35;
constexpr double kCaretAboveFinger = 17.5;
constexpr double kAutoscrollTick = 0.05;
constexpr double kBandInsetX = 20;
constexpr double kBandInsetY = 55;
constexpr double kRetry = 0.1;

// The reset matters even when the timer is gone or held elsewhere: expired() on these members is
// the test for "nothing pending".
void invalidate(pf::Weak<pf::Timer>& timer)
{
    if (const pf::Ref<pf::Timer> t = timer.lock())
        t->invalidate();
    timer.reset();
}

// Checks one axis only, both ends included, so a finger exactly on the edge of the band counts as
// inside.
bool contains(const pg::Rect& r, double v, bool horizontal)
{
    return horizontal ? v >= r.x && v <= r.x + r.w : v >= r.y && v <= r.y + r.h;
}

} // namespace

// Uses the first touch only. With no touch it returns the origin and leaves tapCount unwritten, so
// callers set their count to 1 beforehand.
pg::Point RichTextView::touchPoint(const pf::TouchSet& touches, const pf::View* in, int* tapCount) const
{
    if (touches.empty() || !touches.front())
        return pg::Point{};
    if (tapCount)
        *tapCount = touches.front()->tapCount();
    return touches.front()->locationInView(in);
}

// A plain flag, not a nesting lock: whoever gets true must clear m_tapCountTimerLock on the way
// out, and a second call before that returns false.
bool RichTextView::tryTapLock()
{
    if (m_tapCountTimerLock)
        return false;
    m_tapCountTimerLock = true;
    return true;
}

bool RichTextView::isInActiveState() const
{
    return m_magnificationIsOn || m_magnificationIsDelayed || m_doubleTapAndMove || !m_tapCountTimer.expired() ||
           !m_autoscrollTimer.expired() || (m_cursor && m_cursor->GetMarkerCaptured());
}

bool RichTextView::touchesShouldBeginWithEventInContentView(const pf::TouchSet& touches, pf::Event*, pf::View*)
{
    if (touches.empty())
        return false;
    const int taps = touches.front()->tapCount();
    const bool decelerating = m_transparentScroll && m_transparentScroll->isDecelerating();
    // A single touch during deceleration is refused, so it does not also place the caret; a double
    // one is accepted either way.
    return (taps == 1 && !decelerating) || taps == 2;
}

bool RichTextView::touchesShouldCancelInContentView(pf::View*)
{
    // While the view is magnified the scroll view may not take the touch over, as the drag then
    // moves the caret.
    return !m_magnificationIsOn;
}

void RichTextView::touchesBeganWithEvent(const pf::TouchSet& touches, pf::Event*)
{
    if (touches.empty() || !tryLock())
        return;
    int taps = 1;
    const pg::Point p = touchPoint(touches, this, &taps);
    if (taps == 1 && !m_magnificationIsDelayed && !m_magnificationIsOn)
    {
        const pg::Rect f = frame();
        m_magnificationPosition = p;
        // Distance of the finger from the middle of the view; magnificationTimerFired moves the
        // centre back by it to keep the touched text under the finger.
        m_magnificationOffset = pg::Point{p.x - f.w / 2, p.y - f.h / 2};
        // Kept in the superview's coordinates, because this view moves and scales under a resting
        // finger and the autoscroll band is in those coordinates too.
        m_touchOnTheScreen = touchPoint(touches, superview());
        startMagnificationTimer();
        // A touch on a marker starts a drag at once: scrolling is off so that the finger moves the
        // marker, and the frame is saved as the base of the autoscroll band. The long press
        // started above stays pending.
        if (m_cursor && m_cursor->PointIsOnMarkers(p))
        {
            m_rtvFrame = frame();
            m_transparentScroll->setScrollEnabled(false);
            m_cursor->SetMarkerCaptured(true);
            startAutoscrollTimer();
        }
    }
    else if (taps == 2)
        m_transparentScroll->setScrollEnabled(false);
    unlock();
}

void RichTextView::startMagnificationTimer()
{
    if (m_viewController && m_viewController->isKeyboardAppears())
        return;
    // Set only once the keyboard check has passed; it tells a pending long press from
    // m_magnificationIsOn, a magnification under way.
    m_magnificationIsDelayed = true;
    invalidate(m_magnificationTimer);
    const pf::Weak<RichTextView> weak = self();
    m_magnificationTimer = pf::Timer::scheduled(kLongPress, false, [weak](pf::Timer&) {
        if (const pf::Ref<RichTextView> view = weak.lock())
        {
            view->m_magnificationTimer.reset();
            view->magnificationTimerFired();
        }
    });
}

// Clears both flags but does not scale the view back. A caller that has to end a magnification
// must read m_magnificationIsOn before calling this.
void RichTextView::stopMagnificationTimer()
{
    if (m_magnificationIsDelayed)
        invalidate(m_magnificationTimer);
    m_magnificationIsOn = false;
    m_magnificationIsDelayed = false;
}

void RichTextView::touchesMovedWithEvent(const pf::TouchSet& touches, pf::Event*)
{
    if (m_ignoreTouchesMovedBeforeCancel || touches.empty() || !tryLock())
        return;
    // A pending long press only: a magnification under way goes on.
    if (m_magnificationIsDelayed)
        stopMagnificationTimer();
    int taps = 1;
    pg::Point p = touchPoint(touches, this, &taps);
    m_touchOnTheScreen = touchPoint(touches, superview());
    // Double-tap drag: the pending tap is dropped so that its handler does not select again in the
    // middle of the drag. The word under the finger becomes m_selectionLimitRange, and the zero
    // offset makes the captured marker follow the finger exactly.
    if (taps == 2 && m_cursor && !m_cursor->GetSelectionMode())
    {
        cancelPendingTap();
        m_doubleTapAndMove = true;
        applyAutocorrection();
        m_selectionLimitRange = selectWordForPosition(p, false);
        m_cursor->SetMarkerCapturedOffset(pg::Point{0, 0});
        m_cursor->SetMarkerCaptured(true);
        startAutoscrollTimer();
        m_rtvFrame = frame();
    }
    // In the view's own coordinates: at scale 2 these 17.5 units are 35 on the screen, the same
    // distance as kMagnifiedShift.
    if (m_magnificationIsOn)
        p.y -= kCaretAboveFinger;
    if (m_cursor && m_cursor->GetMarkerCaptured())
    {
        // The offset keeps the distance between finger and marker, so the marker does not jump to
        // the finger.
        const pg::Point o = m_cursor->GetMarkerCapturedOffset();
        setCursorPosition(pg::Point{p.x + o.x, p.y + o.y});
    }
    else if (m_magnificationIsOn)
        setCursorPosition(p);
    unlock();
}

void RichTextView::touchesEndedWithEvent(const pf::TouchSet& touches, pf::Event*)
{
    // Cleared before the lock is tried, so moves are not ignored in the next gesture even if this
    // call returns early.
    m_ignoreTouchesMovedBeforeCancel = false;
    if (touches.empty() || !tryLock())
        return;
    m_doubleTapAndMove = false;
    stopAutoscrollTimer();
    // Read first, since stopMagnificationTimer clears the flag.
    const bool magnified = m_magnificationIsOn;
    stopMagnificationTimer();
    if (magnified)
    {
        m_magnificationIsOn = true;
        endMagnification(true);
    }
    int taps = 1;
    const pg::Point p = touchPoint(touches, this, &taps);
    bool skip;
    // While zooming, a touch of several fingers or a single tap counts as part of the zoom and
    // starts no tap handling; a touch that ends during deceleration never does.
    if (m_zoomingState)
        skip = touches.size() > 1 || taps == 1 || m_transparentScroll->isDecelerating();
    else
        skip = m_transparentScroll->isDecelerating();
    if (!skip)
    {
        if (m_cursor && m_cursor->GetMarkerCaptured())
        {
            m_cursor->SetMarkerCaptured(false);
            if (m_scrollIndicator)
                m_scrollIndicator->hide();
            if (m_horisontalScrollIndicator)
                m_horisontalScrollIndicator->hide();
            showClipboardUIIfNeeded();
        }
        m_transparentScroll->setScrollEnabled(true);
        if (tryTapLock())
        {
            if (taps == 1)
            {
                // A tap on a marker schedules nothing, so the selection it belongs to is kept.
                if (!(m_cursor && m_cursor->PointIsOnMarkers(p)) && m_tapCountTimer.expired())
                    scheduleTap(kSingleTapWait, p, 1);
            }
            else if (taps == 2 || taps == 3)
            {
                // A further tap counts only while the previous one is still waiting, and replaces
                // it. With the second tap 0.25 s after the first, the 0.4 s caret timer is
                // cancelled and a 0.2 s word timer starts; a third tap within that time replaces
                // it with the paragraph timer.
                if (!m_tapCountTimer.expired())
                {
                    cancelPendingTap();
                    scheduleTap(taps == 2 ? kDoubleTapWait : kTripleTapWait, p, taps);
                }
            }
            // Must be free again before the timer fires, as each tap handler takes it for itself.
            m_tapCountTimerLock = false;
        }
        updateCursor();
        // A tap into the text asks for the keyboard whichever way the device
        // is held: after Done it is the only way back to typing.
        if (m_viewController && !m_viewController->isKeyboardShown())
        {
            if (taps == 1)
                activeKeyboardTimer();
            else if (taps == 2)
                invalidate(m_keyboardShownTimer);
        }
    }
    unlock();
}

// Point and count are kept in m_pendingTap rather than in the timer's closure, so that a retry
// finds them again and cancelPendingTap can drop them.
void RichTextView::scheduleTap(double wait, pg::Point p, int count)
{
    m_pendingTap = PendingTap{p, count};
    const pf::Weak<RichTextView> weak = self();
    m_tapCountTimer = pf::Timer::scheduled(wait, false, [weak](pf::Timer&) {
        if (const pf::Ref<RichTextView> view = weak.lock())
            view->tapTimerFired();
    });
}

void RichTextView::tapTimerFired()
{
    m_tapCountTimer.reset();
    // The handlers move the caret through the layout: under the work-thread
    // lock, tried again after 0.1 s while it is busy (the tap is kept).
    if (!tryLock())
    {
        const pf::Weak<RichTextView> weak = self();
        // Stored in the same member, so the tap still counts as pending and a second tap can
        // replace it during the retry.
        m_tapCountTimer = pf::Timer::scheduled(kRetry, false, [weak](pf::Timer&) {
            if (const pf::Ref<RichTextView> view = weak.lock())
                view->tapTimerFired();
        });
        return;
    }
    handlePendingTap();
    unlock();
}

void RichTextView::handlePendingTap()
{
    if (!m_pendingTap)
        return;
    // Copied, because cancelPendingTap empties m_pendingTap before the handler runs.
    const PendingTap tap = *m_pendingTap;
    cancelPendingTap();
    if (tap.count == 1)
        singleTapCountTimerFired(tap.point);
    else if (tap.count == 2)
        doubleTapCountTimerFired(tap.point);
    else
        tripleTapCountTimerFired(tap.point);
}

void RichTextView::cancelPendingTap()
{
    invalidate(m_tapCountTimer);
    m_pendingTap.reset();
}

// Called with the work-thread lock held by tapTimerFired; it takes only the tap lock itself.
// Without a document the tap is dropped.
void RichTextView::singleTapCountTimerFired(pg::Point p)
{
    if (!m_document || !tryTapLock())
        return;
    applyAutocorrection();
    showCursor(true);
    // With the finder shown, the controller is made first responder before the view takes over
    // from it.
    if (!isFirstResponder() && m_viewController && m_viewController->isFinderShown())
    {
        m_viewController->becomeFirstResponderForView();
        setFakeKeyboardFeatureEnabled(true);
        becomeFirstResponder();
    }
    // Also lets a later double-tap drag begin, since touchesMovedWithEvent starts one only outside
    // selection mode.
    if (m_cursor)
        m_cursor->SetSelectionMode(false);
    setCursorPosition(p);
    m_singleClipboardSelection = false;
    showClipboardUIIfNeeded();
    invalidate(m_tapCountTimer);
    m_tapCountTimerLock = false;
}

void RichTextView::doubleTapCountTimerFired(pg::Point p)
{
    if (!m_document || !tryTapLock())
        return;
    applyAutocorrection();
    // The input delegate is told before and after, so the selection may change only between these
    // two calls.
    if (m_inputDelegate)
        m_inputDelegate->selectionWillChange(this);
    selectWordForPosition(p, false);
    if (m_inputDelegate)
        m_inputDelegate->selectionDidChange(this);
    showCursor(true);
    if (!isFirstResponder() && m_viewController && m_viewController->isFinderShown())
    {
        m_viewController->becomeFirstResponderForView();
        setFakeKeyboardFeatureEnabled(true);
        becomeFirstResponder();
    }
    showClipboardUIIfNeeded();
    invalidate(m_tapCountTimer);
    m_tapCountTimerLock = false;
}

void RichTextView::tripleTapCountTimerFired(pg::Point p)
{
    if (!m_document || !tryTapLock())
        return;
    applyAutocorrection();
    if (m_inputDelegate)
        m_inputDelegate->selectionWillChange(this);
    // True widens the selection from the word to the paragraph.
    selectWordForPosition(p, true);
    if (m_inputDelegate)
        m_inputDelegate->selectionDidChange(this);
    showCursor(true);
    if (!isFirstResponder() && m_viewController && m_viewController->isFinderShown())
    {
        m_viewController->becomeFirstResponderForView();
        setFakeKeyboardFeatureEnabled(true);
        becomeFirstResponder();
    }
    showClipboardUIIfNeeded();
    invalidate(m_tapCountTimer);
    m_tapCountTimerLock = false;
}

// Takes no work-thread lock, so the state is reset even while it is busy, and no tap is scheduled.
void RichTextView::touchesCancelledWithEvent(const pf::TouchSet&, pf::Event*)
{
    m_ignoreTouchesMovedBeforeCancel = false;
    m_transparentScroll->setScrollEnabled(true);
    m_doubleTapAndMove = false;
    stopAutoscrollTimer();
    const bool magnified = m_magnificationIsOn;
    stopMagnificationTimer();
    if (magnified)
    {
        m_magnificationIsOn = true;
        endMagnification(true);
    }
}

void RichTextView::magnificationTimerFired()
{
    m_magnificationIsDelayed = false;
    // Asked again, since the keyboard may have begun to appear during the 0.5 s wait.
    if (m_viewController && m_viewController->isKeyboardAppears())
        return;
    // Must be saved before scaling: endMagnification restores this frame, and the autoscroll takes
    // its band and limits from it.
    m_rtvFrame = frame();
    if (!tryLock())
        return;
    applyAutocorrection();
    const SCEngine::SC_CursorRange s = SelectedRange();
    // Collapses a selection to its end, so 5 to 12 becomes 12 to 12; with a captured marker it is
    // kept, as the drag goes on changing it.
    if (m_cursor && !m_cursor->GetMarkerCaptured() && s.Length() != 0)
        setSelectedRange(SCEngine::SC_CursorRange(s.Second(), s.Second()));
    setCursorBlinkingMode(false);
    unlock();
    const pf::Weak<RichTextView> weak = self();
    const pg::Point c = center();
    const pg::Point o = m_magnificationOffset;
    pf::View::animate(
        kMagnifyAnimation, 0, pf::View::AnimationOptionCurveEaseInOut,
        [this, c, o] {
            // Scaling about the centre doubles the finger's distance from it, and the shift takes
            // that back. In a view 400 wide with the finger at 300, the offset is 100: the text
            // goes to 200 right of a centre now at 100, again 300.
            setCenter(pg::Point{c.x - o.x, c.y - o.y});
            setTransform(pg::Affine::scaling(kMagnification, kMagnification));
        },
        [weak](bool) {
            if (const pf::Ref<RichTextView> view = weak.lock())
                view->magnificationStartAnimationFinished();
        });
    // The completion checks this flag: if the finger is lifted during the animation, the flag is
    // off by then and the second step is left out.
    m_magnificationIsOn = true;
    m_transparentScroll->setScrollEnabled(false);
    startAutoscrollTimer();
}

void RichTextView::magnificationStartAnimationFinished()
{
    // Reached both from the animation and from the retry timer below, so a waiting retry is
    // dropped first.
    invalidate(m_magnificationStartAnimationTimer);
    if (!m_magnificationIsOn)
        return;
    if (tryLock())
    {
        const pg::Point o = m_cursor ? m_cursor->GetMarkerCapturedOffset() : pg::Point{};
        setCursorPosition(pg::Point{m_magnificationPosition.x + o.x, m_magnificationPosition.y + o.y});
        const pg::Point c = center();
        // Lifts the text by 35 on the screen, 17.5 in the view's units at scale 2, so the caret
        // just set stands above the finger where later moves will keep it.
        pf::View::animate(kMagnifyAnimation, 0, pf::View::AnimationOptionCurveEaseInOut,
                          [this, c] { setCenter(pg::Point{c.x, c.y - kMagnifiedShift}); });
        unlock();
        return;
    }
    const pf::Weak<RichTextView> weak = self();
    m_magnificationStartAnimationTimer = pf::Timer::scheduled(kRetry, false, [weak](pf::Timer&) {
        if (const pf::Ref<RichTextView> view = weak.lock())
        {
            view->m_magnificationStartAnimationTimer.reset();
            view->magnificationStartAnimationFinished();
        }
    });
}

void RichTextView::endMagnification(bool animated)
{
    setCursorBlinkingMode(true);
    stopAutoscrollTimer();
    const pg::Rect saved = m_rtvFrame;
    auto restore = [this, saved] {
        // The transform goes first, as the saved frame is that of the unscaled view.
        setTransform(pg::Affine());
        setFrame(saved);
    };
    m_magnificationIsOn = false;
    m_transparentScroll->setScrollEnabled(true);
    if (animated)
    {
        const pf::Weak<RichTextView> weak = self();
        pf::View::animate(kMagnifyAnimation, 0, pf::View::AnimationOptionCurveEaseInOut, restore, [weak](bool) {
            if (const pf::Ref<RichTextView> view = weak.lock())
                view->magnificationEndAnimationFinished();
        });
    }
    else
        restore();
}

void RichTextView::startAutoscrollTimer()
{
    // Marker capture and magnification can both ask for the timer in one gesture; the second
    // request changes nothing.
    if (!m_autoscrollTimer.expired())
        return;
    const pf::Weak<RichTextView> weak = self();
    m_autoscrollTimer = pf::Timer::scheduled(kAutoscrollTick, true, [weak](pf::Timer& t) {
        if (const pf::Ref<RichTextView> view = weak.lock())
            view->autoscrollTimerFired();
        else
            t.invalidate();
    });
}

void RichTextView::stopAutoscrollTimer()
{
    invalidate(m_autoscrollTimer);
}

void RichTextView::autoscrollTimerFired()
{
    // Works on every other tick, one step per 0.1 s. If the lock is busy the step is lost and not
    // made up for.
    m_evenAutoscrollTimer = !m_evenAutoscrollTimer;
    if (m_evenAutoscrollTimer || !tryLock())
        return;
    const pg::Rect current = frame();
    // For a saved frame of 320 by 480 at the origin the band is x 20 to 300 and y 55 to 425.
    pg::Rect band{m_rtvFrame.x + kBandInsetX, m_rtvFrame.y + kBandInsetY, m_rtvFrame.w - 2 * kBandInsetX,
                  m_rtvFrame.h - 2 * kBandInsetY};
    const pg::Point t = m_touchOnTheScreen;
    const bool inside = contains(band, t.x, true) && contains(band, t.y, false);
    const pg::Point offset = m_cursor && m_cursor->GetMarkerCaptured() ? m_cursor->GetMarkerCapturedOffset()
                                                                        : pg::Point{};
    if (!inside && m_magnificationIsOn)
    {
        // The bottom edge is lowered by the 35 the text was lifted. A finger between the old and
        // the new edge moves nothing, but the caret is still set.
        band.h += kMagnifiedShift;
        double dx = 0, dy = 0, s = 0;
        if (!contains(band, t.x, true))
        {
            // A fifth of the way to the band's middle, limited so that the scaled view's edge does
            // not come inside the saved frame. With the finger at 310 and the middle at 160, dx is
            // -30; if the view's right edge is at 340 and the frame's at 320, it becomes -20.
            dx = (band.x + band.w / 2 - t.x) / 5;
            if (dx > 0)
                dx = std::min(dx, m_rtvFrame.x - current.x);
            else if (dx < 0)
                dx = std::max(dx, (m_rtvFrame.x + m_rtvFrame.w) - (current.x + current.w));
        }
        if (!contains(band, t.y, false))
        {
            dy = (band.y + band.h / 2 - t.y) / 10;
            if (dy > 0 && dy > m_rtvFrame.y - current.y)
            {
                const double limit = m_rtvFrame.y - current.y;
                // What the view cannot move is scrolled in the document instead, halved because
                // one unit of text is two on the screen. With dy -21.25 and limit -5, the view
                // moves by -5 and s is 8.125.
                s = (limit - dy) / 2;
                dy = limit;
            }
            else if (dy < 0 && dy < (m_rtvFrame.y + m_rtvFrame.h) - (current.y + current.h))
            {
                const double limit = (m_rtvFrame.y + m_rtvFrame.h) - (current.y + current.h);
                s = (limit - dy) / 2;
                dy = limit;
            }
        }
        if (s != 0)
            scrollWithOffset(pg::Point{0, s});
        // The frame moved by (dx, dy): through the centre, as the view is
        // scaled (a frame set under a transform would resize its bounds).
        const pg::Point c = center();
        setCenter(pg::Point{c.x + dx, c.y + dy});
        // Converted only after the view has moved: the finger rests on the screen, but other text
        // now lies under it.
        pg::Point p = superview() ? convertPointFromView(t, superview()) : t;
        p.y -= kCaretAboveFinger;
        setCursorPosition(pg::Point{p.x + offset.x, p.y + offset.y});
    }
    else if (!inside && !contains(band, t.y, false))
    {
        // Unmagnified, the view stays and only the document scrolls, faster the further out the
        // finger is: at y 440 with the middle at 240, 20 per step. A finger outside only sideways
        // does nothing.
        scrollWithOffset(pg::Point{0, (t.y - (band.y + band.h / 2)) / 10});
        const pg::Point p = superview() ? convertPointFromView(t, superview()) : t;
        setCursorPosition(pg::Point{p.x + offset.x, p.y + offset.y});
    }
    unlock();
}

} // namespace SC_App
} // namespace ORX

// The shape edit view's touches while a shape's text is edited: tap counting
// with its timers (a single tap places the caret after 0.4 s, a double tap
// selects the word 0.2 s after the second tap, a triple tap the paragraph at
// once), a double tap held and dragged extending a word selection, marker
// drags, the long press handed to the loupe, and scrolling to the caret.
// Touches it does not consume go on to the slide view under it.
#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/core/PrezmoShapeController.h"
#include "apps/presentation/gui/screen/PrezmoViewController.h"
#include "apps/presentation/gui/textedit/PrezmoMagnifier.h"
#include "apps/presentation/gui/textedit/PrezmoTextCursor.h"
#include "apps/presentation/gui/textedit/ShapeEditView.h"
#include "apps/kit/text/Magnifier.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "platform/controls/PfScrollView.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfThread.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfEvent.h"
#include "platform/ui/PfGestureRecognizer.h"

#include <algorithm>

using ORX::PZ_App::PrezmoShapeController;
using ORX::PZ_App::PzPoint;
using ORX::PZ_App::PzSize;

namespace {

// An empty set gives the zero point, which is also a real place in the view, so callers test
// touches.empty() before they rely on the result.
pg::Point firstTouchPoint(const pf::TouchSet& touches, const pf::View* view)
{
    return touches.empty() ? pg::Point{} : touches.front()->locationInView(view);
}

void postUserInteractionState()
{
    pf::NotificationCenter::defaultCenter().post(ChangeUserInteractionStateNotification, nullptr);
}

// The tap-count lock, only ever tried.
class TapLock
{
public:
    // Tries once and never waits. When the lock is taken, m_held stays false and the caller skips
    // the guarded work; the destructor unlocks only what was really acquired. Test the object
    // before touching the tap timer.
    explicit TapLock(pf::Lock& lock) : m_lock(lock), m_held(lock.tryLock()) {}
    ~TapLock()
    {
        if (m_held)
            m_lock.unlock();
    }
    // A copy would unlock the same lock a second time.
    TapLock(const TapLock&) = delete;
    TapLock& operator=(const TapLock&) = delete;
    explicit operator bool() const { return m_held; }

private:
    pf::Lock& m_lock;
    bool m_held;
};

} // namespace

// -- Hit tests and markers -----------------------------------------------------------------

bool ShapeEditView::shapeContainsPoint(pg::Point p) const
{
    // Always false outside text editing. Three areas count as a hit, tried in turn: the shape's
    // box, the text itself, then a selection marker.
    PrezmoShapeController* shape = shapeController();
    iPhoneTextFlow* flow = textFlow();
    if (!shape || !m_textEditingMode || !flow)
        return false;
    const PzPoint c = shape->GetCenter();
    const PzSize s = shape->GetSize();
    const pg::Point q = convertFromTouchPoint(p);
    // The box is built from centre and size and widened by kHitMargin on each side. With centre x
    // 100 and width 40 it runs from 80 - kHitMargin to 120 + kHitMargin, both ends included.
    const double x0 = c.x - s.width / 2 - kHitMargin, y0 = c.y - s.height / 2 - kHitMargin;
    if (q.x >= x0 && q.x <= x0 + s.width + 2 * kHitMargin && q.y >= y0 && q.y <= y0 + s.height + 2 * kHitMargin)
        return true;
    if (flow->TextContainsPoint(q, int(kHitMargin)))
        return true;
    // Markers are tested with p as it came in, not with the converted q that the box and the text
    // use.
    return m_textCursor && m_textCursor->getMarkerForPoint(p) != PrezmoTextCursor::kNoMarker;
}

// Captures the marker under p, if there is one, for dragging. The result tells whether a marker
// was caught; on false nothing has changed.
bool ShapeEditView::enterIntoSelectionMode(pg::Point p)
{
    if (!shapeContainsPoint(p) || !m_textCursor)
        return false;
    const int marker = m_textCursor->getMarkerForPoint(p);
    if (marker == PrezmoTextCursor::kNoMarker)
        return false;
    m_textCursor->setMarkerCapturedAndMarkerForDragging(true, marker);
    // setCursorPosition moves only the active end, so grabbing the anchor marker swaps the ends
    // first. With anchor 3 and active 8, the range becomes anchor 8, active 3, and a drag to 5
    // then gives 8 to 5, with the far end fixed.
    if (marker == PrezmoTextCursor::kAnchorMarker)
        m_textSelection = iPhoneTextRange(m_textSelection.m_active, m_textSelection.m_anchor);
    redraw();
    return true;
}

// Moves the active end of the selection to the text position at q while the anchor stays, except
// when a word drag crosses its word. The old ends are copied first, because the setter below
// replaces m_textSelection and the crossing tests compare the new position with the old active
// end.
void ShapeEditView::setCursorPosition(pg::Point q)
{
    PrezmoShapeController* shape = shapeController();
    iPhoneTextFlow* flow = textFlow();
    if (!shape || !flow || !m_textCursor)
        return;
    const uint32_t a = m_textSelection.m_anchor, c = m_textSelection.m_active;
    const uint32_t oldLength = m_textSelection.Length();
    const int32_t found = posAtPoint(q);
    if (found < 0)
    {
        // No text position at q: the range that was there before is set again.
        setSelectedRangeIsInitialSelection(iPhoneTextRange(a, c), false);
        return;
    }
    uint32_t p = uint32_t(found);
    setSelectedRangeIsInitialSelection(iPhoneTextRange(a, p), false);
    if (p == c && m_textSelection.Length() == oldLength)
        return;
    bool animated = true;
    if (m_textCursor->selectionMode())
    {
        if (m_doubleTapAndMove)
        {
            animated = false;
            const uint32_t la = m_selectionLimitRange.m_anchor, lc = m_selectionLimitRange.m_active;
            // True when p falls inside the word first selected, whose ends are la and lc. The
            // active end then goes back to lc so the word stays whole. For the word 4 to 9, p = 6
            // is above 4 but not above 9, so the range ends at 9 again.
            if ((p > la) != (p > lc))
            {
                setSelectedRangeIsInitialSelection(iPhoneTextRange(a, lc), false);
                updateSelectionsRect();
                p = lc;
            }
            // The drag has crossed to the other side of the word's fixed end. Anchor and limits
            // are turned round so the word stays selected: with word 4 to 9, old active end 9 and
            // p = 2, the range becomes 9 to 2 and the limits 9 to 4. Dragging on to 12 turns them
            // back and gives 4 to 12.
            if ((la < p) != (la < c))
            {
                setSelectedRangeIsInitialSelection(iPhoneTextRange(lc, p), false);
                updateSelectionsRect();
                m_selectionLimitRange = iPhoneTextRange(lc, la);
            }
        }
        else if ((a < c) != (a < p))
        {
            // The dragged marker has passed the anchor, for example anchor 5 with the active end
            // going from 8 to 3. Both markers get their places for the shape's centre and rotation
            // here, before the flip below.
            updateSelectionsRect();
            const pg::Point s = shapeCenterOnScreen();
            const float theta = shapeRotation();
            m_textCursor->setSelectionCursorInRectNoRedraw(getRectForCursorWithShapeCenter(m_selectionCursorRect, s),
                                                           s, theta);
            m_textCursor->setSelectionAnchorInRectNoRedraw(getRectForCursorWithShapeCenter(m_selectionAnchorRect, s),
                                                           s, theta);
            m_displaySelectionOnDraw = false;
        }
        const iPhoneTextRange& now = m_textSelection;
        const bool forward = now.m_anchor < now.m_active, backward = now.m_active < now.m_anchor;
        // Flips only when the markers' order disagrees with the direction of the range. The range
        // is read afresh, since the word branch may have replaced it. An empty range is neither
        // forward nor backward and flips nothing.
        if ((m_textCursor->markersFlipped() && forward) || (!m_textCursor->markersFlipped() && backward))
            m_textCursor->flipSelectionMarkersAnimated(animated, a < p);
    }
    redraw();
}

void ShapeEditView::cancelSelection()
{
    // Ends the drag state and the autoscrolling; the selected range is not changed here. The flag
    // is lost at this point, so touchesEnded reads it before calling.
    m_doubleTapAndMove = false;
    stopAutoscrollTimer();
    postUserInteractionState();
}

// A non-null m_tapCountTimer also means that a tap is still waiting for its outcome, so it has to
// be both invalidated and dropped. The touch handlers call this while holding the tap lock.
void ShapeEditView::resetTapCountTimer()
{
    if (m_tapCountTimer)
        m_tapCountTimer->invalidate();
    m_tapCountTimer.reset();
}

// -- Touches -------------------------------------------------------------------------------

void ShapeEditView::touchesBegan(const pf::TouchSet& touches, pf::Event* event)
{
    m_markerMoved = false;
    // Hit tests read the text flow of the last drawing: brought up to date.
    if (m_textEditingMode)
        layer().displayIfNeeded();
    if (!touches.empty())
    {
        const pg::Point q = firstTouchPoint(touches, this);
        saveTouchPosition(q);
        saveMainScrollViewVisibleFrame();
    }
    // Taken before the base class runs, because editing may be on after that call. A touch during
    // which editing began keeps the long press disabled until it ends or is cancelled.
    const bool wasEditing = m_textEditingMode;
    if (!touches.empty() && shapeSelected() && m_textEditingMode)
    {
        hideClipboardUI();
        // Started for each touch on a selected shape in editing, whether or not a marker is
        // caught; cancelSelection stops it again.
        startAutoscrollTimer();
        enterIntoSelectionMode(firstTouchPoint(touches, this));
    }
    pf::View::touchesBegan(touches, event);
    if (!wasEditing && m_textEditingMode)
        m_disableLongPressGesture = true;
}

void ShapeEditView::touchesMoved(const pf::TouchSet& touches, pf::Event* event)
{
    if (m_ignoreTouchesMovedBeforeCancel || touches.empty())
        return;
    const pg::Point q = firstTouchPoint(touches, this);
    saveTouchPosition(q);
    saveMainScrollViewVisibleFrame();
    if (shapeSelected() && m_deviceDriver && m_textCursor)
    {
        if (touches.front()->tapCount() == 2)
        {
            {
                // The second tap has turned into a drag, so the first tap's pending timer must not
                // fire and collapse the selection to a caret. The inner block frees the lock
                // before the selection work.
                TapLock held(*m_tapCountTimerLock);
                if (held)
                    resetTapCountTimer();
            }
            // Skipped while selection mode is on, so from then on further moves extend the
            // selection instead of picking a new word.
            if (textFlow() && !m_textCursor->selectionMode() && m_textEditingMode)
            {
                m_doubleTapAndMove = true;
                const int32_t p = posAtPoint(q);
                // Where the finger is over no text, the word at the current active end is taken.
                selectWordByCursorPos(p >= 0 ? p : int(m_textSelection.m_active));
                // Remembers the whole word as the part that setCursorPosition must keep selected.
                // Capturing the cursor marker next lets the block below extend the selection
                // within this same event.
                m_selectionLimitRange = m_textSelection;
                m_textCursor->setMarkerCapturedAndMarkerForDragging(true, PrezmoTextCursor::kCursorMarker);
                startAutoscrollTimer();
                postUserInteractionState();
            }
        }
        // Serves both a caught marker and the word drag started above. m_markerMoved later tells
        // touchesEnded that this touch was no tap.
        if (m_textCursor->markerCaptured())
        {
            m_markerMoved = true;
            setCursorPosition(q);
            showMagnifierIfSelectionMode(q);
        }
    }
    // In editing the moves stay here, while began, ended and cancelled touches are passed on in
    // either mode.
    if (!m_textEditingMode)
        pf::View::touchesMoved(touches, event);
}

void ShapeEditView::touchesEnded(const pf::TouchSet& touches, pf::Event* event)
{
    m_ignoreTouchesMovedBeforeCancel = false;
    m_disableLongPressGesture = false;
    // A touch that dragged a marker or a word selection is no tap: lifting
    // it keeps the selection it made.
    const bool dragged = m_doubleTapAndMove || m_markerMoved;
    // Both drag flags are cleared from here on, so dragged has to be worked out above.
    m_markerMoved = false;
    cancelSelection();
    if (m_prezmoMagnifier && m_prezmoMagnifier->isMagnifierOn())
        hideAndRemoveMagnifier();
    if (m_textEditingMode)
        layer().displayIfNeeded();
    const pg::Point q = firstTouchPoint(touches, this);
    if (!touches.empty() && shapeSelected() && shapeContainsPoint(q))
    {
        if (m_textCursor)
            m_textCursor->setMarkerCapturedAndMarkerForDragging(false, PrezmoTextCursor::kNoMarker);
        iPhoneTextFlow* flow = textFlow();
        if (m_textEditingMode && flow && !dragged)
        {
            // The position is found now and copied into the timer callbacks, which therefore act
            // on the place of the tap, however the finger moves later.
            const int32_t p = posAtPoint(q);
            const int taps = touches.front()->tapCount();
            TapLock held(*m_tapCountTimerLock);
            if (held)
            {
                // The callbacks hold the view weakly, so a pending timer does not keep it alive,
                // and one that fires after the view is gone does nothing.
                pf::Weak<ShapeEditView> weak = std::static_pointer_cast<ShapeEditView>(shared_from_this());
                if (taps == 1)
                {
                    // A timer still pending from an earlier tap is left as it is, with its own
                    // position.
                    if (!m_tapCountTimer)
                        m_tapCountTimer = pf::Timer::scheduled(singleTapTimerInterval, false, [weak, p](pf::Timer&) {
                            if (pf::Ref<ShapeEditView> self = weak.lock())
                                self->tapCountTimerFired(p);
                        });
                }
                else if (taps == 2)
                {
                    // A second tap counts only while the first one's timer is pending. It replaces
                    // that timer, so the caret placement never runs and the word selection is
                    // scheduled instead.
                    if (m_tapCountTimer)
                    {
                        resetTapCountTimer();
                        m_tapCountTimer =
                            pf::Timer::scheduled(doubleTapTimerInterval, false, [weak, p](pf::Timer&) {
                                if (pf::Ref<ShapeEditView> self = weak.lock())
                                    self->doubleTapCountTimerFired(p);
                            });
                    }
                }
                else if (taps == 3)
                {
                    if (m_tapCountTimer)
                    {
                        resetTapCountTimer();
                        applyAutocorrection();
                        int first = -1, last = -1;
                        if (PrezmoShapeController* shape = shapeController())
                        {
                            try
                            {
                                // A throw is treated like a position without a paragraph: both
                                // ends return to -1, and the selection becomes a caret at p. A
                                // paragraph from 10 to 25 would be selected as 10 to 25.
                                shape->GetParaPosFromCharPos(p, first, last);
                            }
                            catch (...)
                            {
                                first = last = -1;
                            }
                        }
                        if (first == -1 || last == -1)
                            setSelectedRangeIsInitialSelection(iPhoneTextRange(uint32_t(p), uint32_t(p)), false);
                        else
                            setSelectedRangeIsInitialSelection(iPhoneTextRange(uint32_t(first), uint32_t(last)),
                                                               true);
                        redraw();
                    }
                }
            }
        }
        // Runs after drags as well as taps: a marker dropped exactly on the other end leaves an
        // empty range, for which selection mode is switched off.
        if (m_textEditingMode && m_textCursor && m_textCursor->selectionMode() && m_textSelection.Length() == 0)
        {
            m_textCursor->setSelectionModeIsInitialSelection(false, false);
            redraw();
        }
    }
    // With a timer pending, its callback settles the selection and the clipboard UI. Without one,
    // as after a drag or a triple tap, the selection is final and this is done now.
    if (!m_tapCountTimer)
    {
        updateSelectionsRect();
        showClipboardUIIfNeeded();
    }
    pf::View::touchesEnded(touches, event);
}

// Clears the same touch flags as touchesEnded but counts no tap and schedules no timer.
void ShapeEditView::touchesCancelled(const pf::TouchSet& touches, pf::Event* event)
{
    m_markerMoved = false;
    m_ignoreTouchesMovedBeforeCancel = false;
    m_disableLongPressGesture = false;
    cancelSelection();
    pf::View::touchesCancelled(touches, event);
}

// Runs when no second tap replaced the timer in time. The input delegate is told before and after
// the range changes; a negative position leaves the range alone, but the clipboard UI is still
// hidden.
void ShapeEditView::tapCountTimerFired(int position)
{
    TapLock held(*m_tapCountTimerLock);
    if (!held)
        return;
    m_singleClipboardSelection = false;
    if (shapeSelected() && m_textEditingMode && position >= 0)
    {
        applyAutocorrection();
        if (m_inputDelegate)
            m_inputDelegate->selectionWillChange(this);
        setSelectedRangeIsInitialSelection(iPhoneTextRange(uint32_t(position), uint32_t(position)), true);
        if (m_inputDelegate)
            m_inputDelegate->selectionDidChange(this);
    }
    hideClipboardUI();
    redraw();
    // The timer does not repeat and has already fired, so dropping it is enough. The empty pointer
    // lets the next single tap schedule a new one.
    m_tapCountTimer.reset();
}

void ShapeEditView::doubleTapCountTimerFired(int position)
{
    TapLock held(*m_tapCountTimerLock);
    if (!held)
        return;
    // With no text under the tap the selection stays, and the redraw and clipboard steps still
    // run.
    if (position >= 0)
        selectWordByCursorPos(position);
    // The word's boxes need its layout: drawn now.
    displayNow();
    updateSelectionsRect();
    m_tapCountTimer.reset();
    showClipboardUIIfNeeded();
    redraw();
}

// -- The loupe -----------------------------------------------------------------------------

void ShapeEditView::longPressGestureCaptured(pf::LongPressGestureRecognizer& recognizer)
{
    // One magnifier is created on demand and kept for the whole gesture, so its successive states
    // reach the same object; it is released on any of the three final states.
    if (!m_prezmoMagnifier)
        m_prezmoMagnifier = std::make_unique<PrezmoMagnifier>(this, m_viewController, m_controller);
    m_prezmoMagnifier->longPressGestureCaptured(recognizer);
    const pf::GestureRecognizer::State s = recognizer.state();
    if (s == pf::GestureRecognizer::State::Ended || s == pf::GestureRecognizer::State::Cancelled ||
        s == pf::GestureRecognizer::State::Failed)
        m_prezmoMagnifier.reset();
}

void ShapeEditView::showMagnifierIfSelectionMode(pg::Point p)
{
    // The loupe needs a captured marker as well as selection mode, so dragging without a selection
    // shows none.
    if (!m_textEditingMode || !m_textCursor || !m_textCursor->markerCaptured() || !m_textCursor->selectionMode())
        return;
    hideClipboardUI();
    if (!shapeController())
        return;
    if (!m_prezmoMagnifier)
        m_prezmoMagnifier = std::make_unique<PrezmoMagnifier>(this, m_viewController, m_controller);
    m_prezmoMagnifier->showMagnifierInPoint(p);
}

// Only moves a loupe that is already showing. The autoscroll callback set in
// createMagnifierForSelectionRotateAngle calls it.
void ShapeEditView::refreshMagnifier(pg::Point p)
{
    if (m_prezmoMagnifier && m_prezmoMagnifier->isMagnifierOn())
        m_prezmoMagnifier->showMagnifierInPoint(p);
}

pf::Ref<Magnifier> ShapeEditView::createMagnifierForSelectionRotateAngle(bool selection, float angle)
{
    // The angle is used only for a selection loupe.
    pf::Ref<Magnifier> m = selection ? Magnifier::createWithViewLayerForSelectionRotateAngle(layerRef(), true, angle)
                                     : Magnifier::createWithViewLayer(layerRef());
    pf::Weak<ShapeEditView> weak = std::static_pointer_cast<ShapeEditView>(shared_from_this());
    // The view owns this callback, so a strong reference in it would keep the view alive for good.
    // Each call replaces the callback set before.
    m_autoscrollPerformed = [weak](pg::Point p) {
        if (pf::Ref<ShapeEditView> self = weak.lock())
            self->refreshMagnifier(p);
    };
    return m;
}

void ShapeEditView::hideAndRemoveMagnifier()
{
    if (m_prezmoMagnifier)
        m_prezmoMagnifier->hideAndRemoveMagnifier();
    m_prezmoMagnifier.reset();
}

void ShapeEditView::cancelMagnifier()
{
    if (m_prezmoMagnifier)
        m_prezmoMagnifier->cancelMagnifier();
    m_prezmoMagnifier.reset();
}

bool ShapeEditView::isMagnifierOn() const
{
    return m_prezmoMagnifier && m_prezmoMagnifier->isMagnifierOn();
}

bool ShapeEditView::magnifierShowingIsStarting() const
{
    return m_prezmoMagnifier && m_prezmoMagnifier->magnifierShowingIsStarting();
}

// -- Scrolling -----------------------------------------------------------------------------

void ShapeEditView::startAutoscrollTimer()
{
    // Both touchesBegan and the word drag ask for the timer; a running one is kept, so they never
    // stack up.
    if (m_autoscrollTimer)
        return;
    pf::Weak<ShapeEditView> weak = std::static_pointer_cast<ShapeEditView>(shared_from_this());
    m_autoscrollTimer = pf::Timer::scheduled(kAutoscrollInterval, true, [weak](pf::Timer&) {
        if (pf::Ref<ShapeEditView> self = weak.lock())
            self->autoscrollTimerFired();
    });
}

void ShapeEditView::stopAutoscrollTimer()
{
    // The timer repeats, so it must be invalidated and not just dropped.
    if (m_autoscrollTimer)
        m_autoscrollTimer->invalidate();
    m_autoscrollTimer.reset();
}

void ShapeEditView::saveTouchPosition(pg::Point p)
{
    // Kept in the scroll view's coordinates when there is one, otherwise in this view's own.
    m_touchOnTheScreen = m_mainScrollView ? convertPointToView(p, m_mainScrollView) : p;
}

void ShapeEditView::saveMainScrollViewVisibleFrame()
{
    if (!m_mainScrollView)
        return;
    const pg::Point o = m_mainScrollView->contentOffset();
    const pg::Rect b = static_cast<pf::View*>(m_mainScrollView)->bounds();
    // The visible part of the content: the scroll offset gives the origin, the bounds only the
    // size. An offset of (0, 300) with bounds 320 by 480 gives the rect 0, 300, 320, 480.
    m_mainScrollViewVisibleFrameOnTouch = pg::Rect{o.x, o.y, b.w, b.h};
}

pg::Rect ShapeEditView::getTextCursorBound() const
{
    if (!m_textCursor)
        return pg::Rect{};
    const pg::Rect f = m_textCursor->cursorFrame();
    const pg::Rect g{f.x - kCursorBoundMargin, f.y - kCursorBoundMargin, f.w + 2 * kCursorBoundMargin,
                     f.h + 2 * kCursorBoundMargin};
    return m_mainScrollView ? convertRectToView(g, m_mainScrollView) : g;
}

void ShapeEditView::scrollToCursor()
{
    // Returning here leaves m_scrollCursorToViewCenter set, so a centring request survives until a
    // later call.
    if (!m_mainScrollView || (m_viewController && m_viewController->isEditModeAppearanceAnimationInProgress()))
        return;
    const pg::Rect b = getTextCursorBound();
    if (!m_scrollCursorToViewCenter)
    {
        m_mainScrollView->scrollRectToVisible(b, false);
        return;
    }
    const pg::Rect f = static_cast<pf::View*>(m_mainScrollView)->frame();
    const pf::Size content = m_mainScrollView->contentSize();
    // Offset that centres mid, held within the scrollable range. With mid 900, frame length 480
    // and content 1000, 900 - 240 = 660 is cut to 520. Content of 300 would give the limit -180,
    // which the inner max raises to 0.
    auto axis = [](double mid, double frameMid, double contentLen, double frameLen) {
        double v = mid - frameMid;
        v = std::max(0.0, v);
        return std::min(v, std::max(0.0, contentLen - frameLen));
    };
    const pg::Point o{axis(b.x + b.w / 2, f.w / 2, content.w, f.w), axis(b.y + b.h / 2, f.h / 2, content.h, f.h)};
    pf::ScrollView* sv = m_mainScrollView;
    pf::View::animate(kCentringDuration, 0, pf::View::AnimationOptionBeginFromCurrentState, [sv, o] { sv->setContentOffset(o); }, nullptr);
    // Centring is done once per request; later calls only scroll as far as needed to show the
    // caret.
    m_scrollCursorToViewCenter = false;
}

pg::Point ShapeEditView::getFutureCursorPoint() const
{
    if (!m_deviceDriver)
        return pg::Point{};
    iPhoneTextFlow* flow = textFlow();
    if (!flow)
    {
        const pg::Rect b = getTextCursorBound();
        return pg::Point{b.x, b.y + b.h};
    }
    uint32_t pos = m_textSelection.m_active;
    // A stored touch point takes precedence over the active end, unless there is no text under it.
    if (m_touchPointValue)
    {
        const int32_t p = posAtPoint(*m_touchPointValue);
        if (p >= 0)
            pos = uint32_t(p);
    }
    if (pos == kNone)
        return pg::Point{};
    const pg::Rect box = flow->GetRectAtPos(pos);
    // The lower left corner of the box at that position, converted from the text flow's
    // coordinates.
    return convertToPoint(pg::Point{box.x, box.y + box.h});
}

// Places a caret at position, or at the text under point when position is -1. The return value is
// the active end afterwards, which is the old one when nothing could be placed. With notify false
// the input delegate hears nothing of the change.
int ShapeEditView::scrollCursorToPosToPointShouldUpdateSystemSelection(int position, pg::Point point, bool notify)
{
    iPhoneTextFlow* flow = textFlow();
    if (shapeSelected() && m_textEditingMode && flow)
    {
        if (position == -1)
            position = posAtPoint(point);
        if (position >= 0)
        {
            if (notify && m_inputDelegate)
                m_inputDelegate->selectionWillChange(this);
            setSelectedRangeIsInitialSelection(iPhoneTextRange(uint32_t(position), uint32_t(position)), false);
            if (notify && m_inputDelegate)
                m_inputDelegate->selectionDidChange(this);
        }
        updateSelectionsRect();
        // The point is recorded as the current touch even when an explicit position was given or
        // none was found.
        saveTouchPosition(point);
        saveMainScrollViewVisibleFrame();
        redraw();
    }
    return int(m_textSelection.m_active);
}

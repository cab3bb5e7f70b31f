/*
 * Decides from the touches it is given whether a gesture has happened. The subclasses follow
 * touches and timers and ask for a new state through setState, which weighs the delegate,
 * competing recognizers and required failures. enterState then commits the state, runs the actions
 * and informs the application and the dependent recognizers. A recognition that must wait for
 * another recognizer stays in m_pending until otherChanged releases it or fails it.
 * resetAfterDelivery returns everything to the start for the next gesture.
 */
#include "platform/ui/PfGestureRecognizer.h"

#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfEvent.h"
#include "platform/ui/PfView.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {
// Times are in seconds, distances in points and the angle in degrees.
constexpr double kNextTapWithin = 0.35;
// Shared by tap and pan: a tap fails beyond this distance, while a pan may begin once it is
// reached.
constexpr double kSlop = 10;
constexpr double kSwipeDistance = 50;
constexpr double kSwipeTime = 0.5;
constexpr double kSwipeAngle = 30;

double pointDistance(pg::Point a, pg::Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Touches that are over can still be in m_touches while their end is being handled, so counts of
// fingers must leave them out.
bool over(const Touch& t)
{
    return t.phase() == Touch::Phase::Ended || t.phase() == Touch::Phase::Cancelled;
}
} // namespace

GestureRecognizer::GestureRecognizer() = default;

// Dependents are plain pointers, so this recognizer must take itself out of the lists of those it
// waited for, or they would later call a destroyed object.
GestureRecognizer::~GestureRecognizer()
{
    if (m_timer)
        m_timer->invalidate();
    for (const auto& w : m_requiredToFail)
        if (Ref<GestureRecognizer> o = w.lock())
        {
            auto& d = o->m_dependents;
            d.erase(std::remove(d.begin(), d.end(), this), d.end());
        }
}

// Disabling in the middle of a gesture cancels it if it was recognized and fails it if it was
// still undecided. A recognizer that has received no touch just stays Possible.
void GestureRecognizer::setEnabled(bool enabled)
{
    RunLoop::checkMainThread();
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    if (!enabled)
    {
        if (isRecognizing())
            setState(State::Cancelled);
        else if (m_state == State::Possible && m_active)
            setState(State::Failed);
    }
}

// Links both ways: this side looks at the other's state before recognizing, and the other calls
// back through m_dependents when it recognizes or fails. Requiring itself would leave a recognizer
// waiting forever, so that is refused.
void GestureRecognizer::requireGestureRecognizerToFail(const Ref<GestureRecognizer>& other)
{
    if (!other || other.get() == this)
        return;
    m_requiredToFail.push_back(other);
    other->m_dependents.push_back(this);
}

void GestureRecognizer::ignoreTouch(Touch& touch)
{
    if (!ignores(&touch))
        m_ignored.push_back(std::static_pointer_cast<Touch>(touch.shared_from_this())); // touches are always shared
    dropTouch(&touch);
}

// True for a recognizer that has taken part but has nothing left to wait for: no held recognition,
// no timer and no finger down, whether tracked or ignored. A double tap between its two taps is
// not idle, because its timer is running. One that received nothing is not idle either.
bool GestureRecognizer::isIdle() const
{
    if (m_state != State::Possible || m_pending != State::Possible || m_timer || numberOfTouches() != 0)
        return false;
    for (const auto& w : m_ignored)
        if (Ref<Touch> t = w.lock())
            if (!over(*t))
                return false;
    return m_active || !m_ignored.empty();
}

TouchSet GestureRecognizer::touches() const
{
    TouchSet set;
    for (const auto& w : m_touches)
        if (Ref<Touch> t = w.lock())
            set.push_back(t);
    return set;
}

bool GestureRecognizer::tracks(const Touch* touch) const
{
    for (const auto& w : m_touches)
        if (w.lock().get() == touch)
            return true;
    return false;
}

bool GestureRecognizer::ignores(const Touch* touch) const
{
    for (const auto& w : m_ignored)
        if (w.lock().get() == touch)
            return true;
    return false;
}

void GestureRecognizer::addTouch(const Ref<Touch>& touch)
{
    if (!tracks(touch.get()))
        m_touches.push_back(touch);
    // Stays set after the touch is dropped, until resetAfterDelivery; waitsFor and otherChanged
    // use it to tell a recognizer in play from one that saw no touch.
    m_active = true;
}

void GestureRecognizer::dropTouch(const Touch* touch)
{
    // Entries whose touch no longer exists are cleared out along the way.
    m_touches.erase(std::remove_if(m_touches.begin(), m_touches.end(),
                                   [touch](const Weak<Touch>& t) { return t.expired() || t.lock().get() == touch; }),
                    m_touches.end());
}

size_t GestureRecognizer::numberOfTouches() const
{
    size_t n = 0;
    for (const auto& t : touches())
        n += !over(*t);
    return n;
}

pg::Point GestureRecognizer::locationOfTouch(size_t index, const View* view) const
{
    size_t n = 0;
    // The index advances only for touches still down, so index 1 is the second finger down even if
    // an ended touch stands before it. An index past the last finger gives the zero point.
    for (const auto& t : touches())
        if (!over(*t) && n++ == index)
            return t->locationInView(view);
    return pg::Point{};
}

pg::Point GestureRecognizer::locationInView(const View* view) const
{
    // The centre of the touches down; of the last ones when all are up.
    double x = 0, y = 0;
    int n = 0;
    for (const auto& t : touches())
        if (!over(*t))
        {
            const pg::Point p = t->locationInView(view);
            x += p.x;
            y += p.y;
            ++n;
        }
    // While the last finger's end is handled no touch counts as down, yet actions may still ask
    // where the gesture was.
    if (n == 0)
        for (const auto& t : touches())
        {
            const pg::Point p = t->locationInView(view);
            x += p.x;
            y += p.y;
            ++n;
        }
    return n ? pg::Point{x / n, y / n} : pg::Point{};
}

void GestureRecognizer::touchesBegan(const TouchSet&, Event*) {}
void GestureRecognizer::touchesMoved(const TouchSet&, Event*) {}
void GestureRecognizer::touchesEnded(const TouchSet&, Event*) {}
void GestureRecognizer::touchesCancelled(const TouchSet&, Event*) {}

// The answer is the same whichever of the pair asks: either delegate can allow both to recognize
// together.
bool GestureRecognizer::canPreventOrBePrevented(GestureRecognizer& other)
{
    // A pair that requires one of its members to fail is settled by that.
    for (const auto& w : m_requiredToFail)
        if (w.lock().get() == &other)
            return false;
    for (const auto& w : other.m_requiredToFail)
        if (w.lock().get() == this)
            return false;
    if (Ref<GestureRecognizerDelegate> d = m_delegate.lock())
        if (d->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(*this, other))
            return false;
    if (Ref<GestureRecognizerDelegate> d = other.m_delegate.lock())
        if (d->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(other, *this))
            return false;
    return true;
}

bool GestureRecognizer::waitsFor() const
{
    // A required recognizer holds this one up only while it is undecided and has received a touch;
    // otherwise a gesture elsewhere that never starts would block this one for good.
    for (const auto& w : m_requiredToFail)
        if (Ref<GestureRecognizer> o = w.lock())
            if (o->m_state == State::Possible && o->m_active)
                return true;
    return false;
}

// The gate for the states that subclasses and setEnabled ask for. Requests that do not fit the
// current state are ignored, so a late Failed after Ended has no effect and callers need not check
// first.
void GestureRecognizer::setState(State state)
{
    RunLoop::checkMainThread();
    // Keeps the recognizer alive to the end of the call, since a delegate or an action may release
    // the last other reference.
    Ref<Object> keep = weak_from_this().lock();
    switch (state)
    {
    case State::Possible:
        return; // only a reset goes back
    case State::Began:
    case State::Ended:
        if (m_state == State::Possible)
        {
            // A recognition: asked of the delegate, prevented by a
            // recognizer of the same touches that already recognizes,
            // held while a recognizer it requires to fail may still succeed.
            if (Ref<GestureRecognizerDelegate> d = m_delegate.lock())
                if (!d->gestureRecognizerShouldBegin(*this))
                    return enterState(State::Failed);
            for (const auto& t : touches())
                for (GestureRecognizer* o : t->gestureRecognizers())
                    if (o != this && o->isRecognizing() && canPreventOrBePrevented(*o))
                        return enterState(State::Failed);
            // A required recognizer that has already succeeded settles the matter, so there is
            // nothing to wait for.
            for (const auto& w : m_requiredToFail)
                if (Ref<GestureRecognizer> o = w.lock())
                    if (o->isRecognizing() || o->m_state == State::Ended)
                        return enterState(State::Failed);
            if (waitsFor())
            {
                // The state stays Possible while held, and no action is sent yet. otherChanged
                // asks for the held state again later.
                m_pending = state;
                return;
            }
            return enterState(state);
        }
        // The end of a gesture that had begun needs no new permission. A repeated Began falls
        // through and is ignored.
        if (state == State::Ended && isRecognizing())
            return enterState(state);
        return;
    case State::Changed:
    case State::Cancelled:
        // Targets never heard of a gesture that had not begun, so cancelling one becomes a
        // failure, which sends no action.
        if (isRecognizing())
            enterState(state);
        else if (state == State::Cancelled && m_state == State::Possible)
            enterState(State::Failed);
        return;
    case State::Failed:
        if (m_state == State::Possible)
            enterState(State::Failed);
        return;
    }
}

void GestureRecognizer::enterState(State state)
{
    const State before = m_state;
    // Set before the actions run, so that targets reading the state see the new one.
    m_state = state;
    m_pending = State::Possible;
    // Only the step out of Possible counts as a recognition. A pan going from Changed to Ended is
    // not announced to the other recognizers a second time.
    const bool recognized = before == State::Possible && (state == State::Began || state == State::Ended);
    // The targets hear it first; then the recognizers it prevents fail and
    // its view loses the touches it took.
    if (state != State::Failed)
    {
        // A copy, so that an action that adds or removes targets does not disturb the loop.
        const std::vector<Action> actions = m_actions;
        for (const Action& a : actions)
            a.send(this);
    }
    if (recognized)
        Application::shared().recognizerRecognized(*this);
    if (state == State::Failed)
        Application::shared().recognizerFailed(*this);
    if (recognized || state == State::Failed)
    {
        const std::vector<GestureRecognizer*> dependents = m_dependents;
        for (GestureRecognizer* d : dependents)
            d->otherChanged(*this);
    }
    if (isFinished())
    {
        stopTimer();
        Application::shared().recognizerFinished(*this);
    }
}

// Called by a recognizer this one requires to fail. Its failure releases a held recognition once
// no other requirement is open; its success fails this one if it is held or has received touches.
void GestureRecognizer::otherChanged(GestureRecognizer& other)
{
    if (m_state != State::Possible)
        return;
    if (other.m_state == State::Failed)
    {
        if (m_pending != State::Possible && !waitsFor())
        {
            const State s = m_pending;
            // The held state goes through setState again, so the delegate and the competing
            // recognizers are asked afresh at the moment of release.
            m_pending = State::Possible;
            setState(s);
        }
    }
    else if (m_pending != State::Possible || m_active)
        enterState(State::Failed);
}

// Writes the state directly because setState refuses to go back to Possible, and sends no action.
// The subclass clears its own measurements last, in reset.
void GestureRecognizer::resetAfterDelivery()
{
    stopTimer();
    m_state = State::Possible;
    m_pending = State::Possible;
    m_touches.clear();
    m_ignored.clear();
    m_active = false;
    reset();
}

void GestureRecognizer::startTimer(double seconds)
{
    stopTimer();
    // A weak reference, so a running timer does not keep the recognizer alive.
    Weak<GestureRecognizer> self = std::dynamic_pointer_cast<GestureRecognizer>(weak_from_this().lock());
    m_timer = Timer::scheduled(seconds, false, [self](Timer&) {
        if (Ref<GestureRecognizer> r = self.lock())
        {
            // Forgotten before timerFired, so that a new timer started in there is not lost.
            r->m_timer.reset();
            r->timerFired();
        }
    });
}

void GestureRecognizer::stopTimer()
{
    if (m_timer)
    {
        m_timer->invalidate();
        m_timer.reset();
    }
}

// Tap.

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, Event*)
{
    // A finger came down in time, so the limit for the next tap no longer applies.
    stopTimer();
    // The place is set by the first touch of the first tap; later taps must fall within the slop
    // of it.
    if (m_taps == 0 && m_down == 0)
        m_start = locationInView(nullptr);
    m_down += int(touches.size());
    // The highest number of fingers down at once is what the lift compares, so fingers may land
    // and lift one after another.
    m_maxDown = std::max(m_maxDown, m_down);
    if (m_down > numberOfTouchesRequired || pointDistance(locationInView(nullptr), m_start) > kSlop)
        setState(State::Failed);
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, Event*)
{
    for (const auto& t : touches)
        if (pointDistance(t->locationInView(nullptr), m_start) > kSlop)
            return setState(State::Failed);
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches, Event*)
{
    m_down -= int(touches.size());
    // The tap is judged only when the last finger has lifted.
    if (m_down > 0)
        return;
    m_down = 0;
    // Catches too few fingers; too many already failed in touchesBegan.
    if (m_maxDown != numberOfTouchesRequired)
        return setState(State::Failed);
    m_maxDown = 0;
    // With two taps required, the first lift makes the count 1 and starts the timer, and the
    // second makes it 2 and recognizes.
    if (++m_taps >= numberOfTapsRequired)
        return setState(State::Ended);
    // The next tap must come down soon.
    startTimer(kNextTapWithin);
}

void TapGestureRecognizer::touchesCancelled(const TouchSet&, Event*)
{
    setState(State::Failed);
}

void TapGestureRecognizer::timerFired()
{
    // No further tap came down in time. The timer runs only between taps.
    setState(State::Failed);
}

void TapGestureRecognizer::reset()
{
    // The start point needs no clearing, since with both counts at 0 the next touch sets it.
    m_taps = m_down = m_maxDown = 0;
}

// Long press.

void LongPressGestureRecognizer::touchesBegan(const TouchSet&, Event*)
{
    // A second finger spoils the press: cancelled if targets already know of it, failed if not.
    if (numberOfTouches() != 1)
        return setState(isRecognizing() ? State::Cancelled : State::Failed);
    m_start = locationInView(nullptr);
    startTimer(minimumPressDuration);
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet&, Event*)
{
    // Movement is limited only before the recognition; afterwards the finger may go anywhere, and
    // each move is reported as a change.
    if (isRecognizing())
        setState(State::Changed);
    else if (pointDistance(locationInView(nullptr), m_start) > allowableMovement)
        setState(State::Failed);
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet&, Event*)
{
    // A finger lifted before the press was recognized was too short a press.
    setState(isRecognizing() ? State::Ended : State::Failed);
}

void LongPressGestureRecognizer::touchesCancelled(const TouchSet&, Event*)
{
    setState(isRecognizing() ? State::Cancelled : State::Failed);
}

void LongPressGestureRecognizer::timerFired()
{
    setState(State::Began);
}

void LongPressGestureRecognizer::reset()
{
    m_start = pg::Point{};
}

// Pan.

pg::Point PanGestureRecognizer::translationInView(const View* view) const
{
    const pg::Point c = locationInView(nullptr);
    if (!view)
        return pg::Point{c.x - m_start.x, c.y - m_start.y};
    // Both ends are converted before subtracting, so the view's position cancels out and only its
    // scale and rotation affect the result.
    const pg::Point a = view->convertPointFromView(m_start, nullptr), b = view->convertPointFromView(c, nullptr);
    return pg::Point{b.x - a.x, b.y - a.y};
}

void PanGestureRecognizer::setTranslation(pg::Point translation, const View* view)
{
    // Moves the start point so that translationInView gives the wanted value from here on. With
    // the fingers at x = 130 and a translation of 0, the start becomes 130, and a move to 145 then
    // reads 15.
    const pg::Point c = locationInView(nullptr);
    if (!view)
    {
        m_start = pg::Point{c.x - translation.x, c.y - translation.y};
        return;
    }
    const pg::Point b = view->convertPointFromView(c, nullptr);
    m_start = view->convertPointToView(pg::Point{b.x - translation.x, b.y - translation.y}, nullptr);
}

pg::Point PanGestureRecognizer::velocityInView(const View* view) const
{
    if (!view)
        return m_velocity;
    // A velocity is a direction and not a place, so the converted origin is subtracted to remove
    // the view's offset.
    const pg::Point a = view->convertPointFromView(pg::Point{0, 0}, nullptr),
                    b = view->convertPointFromView(m_velocity, nullptr);
    return pg::Point{b.x - a.x, b.y - a.y};
}

void PanGestureRecognizer::touchesBegan(const TouchSet&, Event* event)
{
    // A finger added during a pan leaves the start alone; before recognition the distance is
    // measured anew from the new centre.
    if (!isRecognizing())
        m_start = locationInView(nullptr);
    // Taken again for each new finger, so that the jump of the centre does not count as speed.
    m_last = locationInView(nullptr);
    m_lastTime = event ? event->timestamp() : Clock::current().now();
}

void PanGestureRecognizer::touchesMoved(const TouchSet&, Event* event)
{
    const pg::Point c = locationInView(nullptr);
    const double now = event ? event->timestamp() : Clock::current().now();
    // Two events with the same time would divide by zero; the former velocity stays. A move of 10
    // points in 0.02 seconds gives 500 points per second.
    if (now > m_lastTime)
        m_velocity = pg::Point{(c.x - m_last.x) / (now - m_lastTime), (c.y - m_last.y) / (now - m_lastTime)};
    m_last = c;
    m_lastTime = now;
    // The number of fingers matters only for beginning; a pan under way goes on with any number.
    const int n = int(numberOfTouches());
    if (isRecognizing())
        setState(State::Changed);
    else if (n >= minimumNumberOfTouches && n <= maximumNumberOfTouches && pointDistance(c, m_start) >= kSlop)
        setState(State::Began);
}

void PanGestureRecognizer::touchesEnded(const TouchSet&, Event*)
{
    // The pan lasts until the last finger lifts.
    if (numberOfTouches() > 0)
        return;
    setState(isRecognizing() ? State::Ended : State::Failed);
}

void PanGestureRecognizer::touchesCancelled(const TouchSet&, Event*)
{
    setState(isRecognizing() ? State::Cancelled : State::Failed);
}

void PanGestureRecognizer::reset()
{
    m_start = m_last = m_velocity = pg::Point{};
    m_lastTime = 0;
}

// Pinch.

double PinchGestureRecognizer::span() const
{
    if (numberOfTouches() < 2)
        return 0;
    return pointDistance(locationOfTouch(0, nullptr), locationOfTouch(1, nullptr));
}

void PinchGestureRecognizer::touchesBegan(const TouchSet&, Event* event)
{
    // A third finger leaves the base distance as it was; touchesMoved pauses until two are down
    // again.
    if (numberOfTouches() > 2)
        return;
    if (numberOfTouches() == 2 && !isRecognizing())
    {
        // The distance between the fingers now stands for scale 1.
        m_base = m_span = span();
        m_scale = 1;
        m_lastTime = event ? event->timestamp() : Clock::current().now();
    }
}

void PinchGestureRecognizer::touchesMoved(const TouchSet&, Event* event)
{
    // Two fingers that landed on the same point have a base of 0, which cannot be divided by.
    if (numberOfTouches() != 2 || !(m_base > 0))
        return;
    const double now = event ? event->timestamp() : Clock::current().now();
    m_span = span();
    // Fingers 100 points apart that spread to 150 give a scale of 1.5. If that took 0.1 seconds
    // from scale 1, the velocity is 5 per second.
    const double scale = m_span / m_base;
    if (now > m_lastTime)
        m_velocity = (scale - m_scale) / (now - m_lastTime);
    m_lastTime = now;
    m_scale = scale;
    if (isRecognizing())
        setState(State::Changed);
    else if (scale != 1)
        setState(State::Began);
}

void PinchGestureRecognizer::touchesEnded(const TouchSet&, Event*)
{
    // Going from three fingers to two keeps the pinch alive; with fewer than two there is no
    // distance to measure.
    if (numberOfTouches() >= 2)
        return;
    setState(isRecognizing() ? State::Ended : State::Failed);
}

void PinchGestureRecognizer::touchesCancelled(const TouchSet&, Event*)
{
    setState(isRecognizing() ? State::Cancelled : State::Failed);
}

void PinchGestureRecognizer::reset()
{
    m_base = m_span = 0;
    m_scale = 1;
    m_velocity = 0;
}

// Swipe.

void SwipeGestureRecognizer::touchesBegan(const TouchSet&, Event* event)
{
    if (int(numberOfTouches()) > numberOfTouchesRequired)
        return setState(State::Failed);
    // Set again as each finger lands, so time and distance count from the last one.
    m_start = locationInView(nullptr);
    m_startTime = event ? event->timestamp() : Clock::current().now();
}

void SwipeGestureRecognizer::touchesMoved(const TouchSet&, Event* event)
{
    const double now = event ? event->timestamp() : Clock::current().now();
    // Checked first, so a slow movement fails even if it has gone far enough.
    if (now - m_startTime > kSwipeTime)
        return setState(State::Failed);
    if (int(numberOfTouches()) != numberOfTouchesRequired)
        return;
    const pg::Point c = locationInView(nullptr);
    const double dx = c.x - m_start.x, dy = c.y - m_start.y, length = std::hypot(dx, dy);
    // Too short to judge the direction yet. This also keeps the length below from being 0.
    if (length < kSwipeDistance)
        return;
    // The y axis points down the screen, so Up is negative.
    static const struct
    {
        unsigned bit;
        double x, y;
    } directions[] = {{Right, 1, 0}, {Left, -1, 0}, {Up, 0, -1}, {Down, 0, 1}};
    // The dot product over the length is the cosine of the angle to that direction, which must be
    // at least cos 30, about 0.866. A move of (50, 20) has length 53.9 and gives 0.93 for Right,
    // so it passes; (50, 40) gives 0.78 and fails. The tiny allowance keeps rounding from refusing
    // exactly 30 degrees.
    for (const auto& d : directions)
        if ((direction & d.bit) && (dx * d.x + dy * d.y) / length >= std::cos(kSwipeAngle * M_PI / 180) - 1e-12)
            return setState(State::Ended);
    // Far enough but in no wanted direction, which is final: bending back later does not help.
    setState(State::Failed);
}

void SwipeGestureRecognizer::touchesEnded(const TouchSet&, Event*)
{
    // A swipe is recognized during a move, so a finger that lifts while it is still undecided
    // means failure.
    setState(State::Failed);
}

void SwipeGestureRecognizer::touchesCancelled(const TouchSet&, Event*)
{
    setState(State::Failed);
}

void SwipeGestureRecognizer::reset()
{
    m_start = pg::Point{};
    m_startTime = 0;
}

} // namespace pf

#pragma once
#include <vector>

#include "platform/graphics/PgTypes.h"
#include "platform/runtime/PfObject.h"
#include "platform/ui/PfResponder.h"

namespace pf {

class GestureRecognizer;
class Timer;
class View;

class GestureRecognizerDelegate
{
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer)
    {
        (void)recognizer;
        return true;
    }
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer& recognizer, Touch& touch)
    {
        (void)recognizer;
        (void)touch;
        return true;
    }
    virtual bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer& recognizer,
                                                                                     GestureRecognizer& other)
    {
        (void)recognizer;
        (void)other;
        return false;
    }
};

// Watches the touches of its view (and of the view's subviews) before the
// view gets them, and turns a pattern of them into a gesture. Discrete
// gestures go from possible to ended (recognized) at once; continuous ones
// begin, change and end or are cancelled. Targets hear every state but
// possible and failed. Subclasses see the touches through the four hooks and
// move the state with setState; reset runs once the event that ended,
// cancelled or failed the gesture has been delivered.
class GestureRecognizer : public Object
{
public:
    enum class State
    {
        Possible,
        Began,
        Changed,
        Ended,
        Cancelled,
        Failed,
    };
    GestureRecognizer();
    ~GestureRecognizer() override;
    // The kind's name for logs ("tap", "pan", ...).
    virtual const char* kindName() const { return "gesture"; }

    State state() const { return m_state; }
    void setState(State state);
    void addTarget(const Action& action) { m_actions.push_back(action); }
    void removeAllTargets() { m_actions.clear(); }
    View* view() const { return m_view; }
    bool isEnabled() const { return m_enabled; }
    // Turning it off cancels a gesture in progress.
    void setEnabled(bool enabled);
    void setDelegate(const Weak<GestureRecognizerDelegate>& d) { m_delegate = d; }
    Ref<GestureRecognizerDelegate> delegateRef() const { return m_delegate.lock(); }
    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool c) { m_cancelsTouchesInView = c; }
    bool delaysTouchesBegan() const { return m_delaysTouchesBegan; }
    void setDelaysTouchesBegan(bool d) { m_delaysTouchesBegan = d; }
    bool delaysTouchesEnded() const { return m_delaysTouchesEnded; }
    void setDelaysTouchesEnded(bool d) { m_delaysTouchesEnded = d; }
    // This recognizer waits until `other` fails, and fails when it
    // recognizes.
    void requireGestureRecognizerToFail(const Ref<GestureRecognizer>& other);
    // The touch is not reported to this recognizer again.
    void ignoreTouch(Touch& touch);
    // The centre of its touches in a view's coordinates (null: the window's).
    pg::Point locationInView(const View* view) const;
    size_t numberOfTouches() const;
    pg::Point locationOfTouch(size_t index, const View* view) const;

    // Hooks for subclasses.
    virtual void touchesBegan(const TouchSet& touches, Event* event);
    virtual void touchesMoved(const TouchSet& touches, Event* event);
    virtual void touchesEnded(const TouchSet& touches, Event* event);
    virtual void touchesCancelled(const TouchSet& touches, Event* event);
    virtual void reset() {}

    // Used by the view and the event delivery.
    void attach(View* view) { m_view = view; }
    bool tracks(const Touch* touch) const;
    bool ignores(const Touch* touch) const;
    void addTouch(const Ref<Touch>& touch);
    void dropTouch(const Touch* touch);
    // The touches it follows that still exist (a touch lives while it is
    // down and its event is delivered: recognizers do not keep it, or its
    // view, alive).
    TouchSet touches() const;
    bool isFinished() const
    {
        return m_state == State::Ended || m_state == State::Cancelled || m_state == State::Failed;
    }
    bool isRecognizing() const { return m_state == State::Began || m_state == State::Changed; }
    // Back to possible, forgetting its touches (after a finished gesture).
    void resetAfterDelivery();
    // Possible with all its touches up and nothing to wait for: done with
    // this sequence of touches without recognizing.
    bool isIdle() const;
    bool canPreventOrBePrevented(GestureRecognizer& other);

protected:
    // Starts (or restarts) the subclass's timer; a fire calls timerFired.
    void startTimer(double seconds);
    void stopTimer();
    virtual void timerFired() {}

private:
    void enterState(State state);
    void otherChanged(GestureRecognizer& other);
    bool waitsFor() const;

    State m_state = State::Possible;
    State m_pending = State::Possible; // a recognition waiting for failures
    std::vector<Action> m_actions;
    View* m_view = nullptr;
    bool m_enabled = true;
    Weak<GestureRecognizerDelegate> m_delegate;
    bool m_cancelsTouchesInView = true;
    bool m_delaysTouchesBegan = false;
    bool m_delaysTouchesEnded = true;
    std::vector<Weak<GestureRecognizer>> m_requiredToFail;
    std::vector<GestureRecognizer*> m_dependents;
    std::vector<Weak<Touch>> m_touches;
    bool m_active = false; // has seen touches since its last reset
    std::vector<Weak<Touch>> m_ignored;
    Ref<Timer> m_timer;
};

// Taps: numberOfTapsRequired downs and ups of numberOfTouchesRequired
// fingers, each down within 0.35 s and 10 points of the previous up.
class TapGestureRecognizer : public GestureRecognizer
{
public:
    const char* kindName() const override { return "tap"; }
    int numberOfTapsRequired = 1;
    int numberOfTouchesRequired = 1;
    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;
    void reset() override;

protected:
    void timerFired() override;

private:
    int m_taps = 0;
    int m_down = 0;
    int m_maxDown = 0;
    pg::Point m_start;
};

// A touch held 0.5 s within 10 points begins; moves change it; lifting
// ends it.
class LongPressGestureRecognizer : public GestureRecognizer
{
public:
    const char* kindName() const override { return "longpress"; }
    double minimumPressDuration = 0.5;
    double allowableMovement = 10;
    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;
    void reset() override;

protected:
    void timerFired() override;

private:
    pg::Point m_start;
};

// Begins once the touches' centre has moved 10 points; its translation and
// velocity are in the coordinates of a view.
class PanGestureRecognizer : public GestureRecognizer
{
public:
    const char* kindName() const override { return "pan"; }
    int minimumNumberOfTouches = 1;
    int maximumNumberOfTouches = 1000;
    pg::Point translationInView(const View* view) const;
    void setTranslation(pg::Point translation, const View* view);
    // Points per second, over the last move.
    pg::Point velocityInView(const View* view) const;
    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;
    void reset() override;

private:
    pg::Point m_start;   // in the window
    pg::Point m_last;    // the centre at the last move
    double m_lastTime = 0;
    pg::Point m_velocity; // window points per second
};

// Two touches: the scale is their distance over the distance when the
// second came down; velocity is scale per second.
class PinchGestureRecognizer : public GestureRecognizer
{
public:
    const char* kindName() const override { return "pinch"; }
    double scale() const { return m_scale; }
    void setScale(double s) { m_scale = s; m_base = m_span / (s > 0 ? s : 1); }
    double velocity() const { return m_velocity; }
    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;
    void reset() override;

private:
    double span() const;
    double m_base = 0;
    double m_span = 0;
    double m_scale = 1;
    double m_velocity = 0;
    double m_lastTime = 0;
};

// 50 points within 0.5 s and within 30 degrees of one of its directions.
class SwipeGestureRecognizer : public GestureRecognizer
{
public:
    enum Direction : unsigned
    {
        Right = 1,
        Left = 2,
        Up = 4,
        Down = 8,
    };
    const char* kindName() const override { return "swipe"; }
    unsigned direction = Right;
    int numberOfTouchesRequired = 1;
    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;
    void reset() override;

private:
    pg::Point m_start;
    double m_startTime = 0;
};

} // namespace pf

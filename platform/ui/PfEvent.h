#pragma once
#include <vector>

#include "platform/graphics/PgTypes.h"
#include "platform/runtime/PfObject.h"
#include "platform/ui/PfResponder.h"

namespace pf {

class GestureRecognizer;
class View;
class Window;

// One finger on the screen, from touching down to lifting or being
// cancelled. It belongs to the view it began in for its whole life.
class Touch : public Object
{
public:
    enum class Phase
    {
        Began,
        Moved,
        Stationary,
        Ended,
        Cancelled,
    };
    Phase phase() const { return m_phase; }
    // In a view's coordinates (null: its window's).
    pg::Point locationInView(const View* view) const;
    pg::Point previousLocationInView(const View* view) const;
    int tapCount() const { return m_tapCount; }
    double timestamp() const { return m_timestamp; }
    View* view() const { return m_view.get(); }
    Window* window() const { return m_window.get(); }
    // The recognizers that receive this touch (of its view and ancestors).
    std::vector<GestureRecognizer*> gestureRecognizers() const;
    int finger() const { return m_finger; }

private:
    friend class Application;
    friend class GestureRecognizer;
    Phase m_phase = Phase::Began;
    pg::Point m_location; // in the window
    pg::Point m_previous;
    int m_tapCount = 1;
    double m_timestamp = 0;
    int m_finger = 0;
    Ref<View> m_view;
    Ref<Window> m_window;
    std::vector<Weak<GestureRecognizer>> m_recognizers;
};

// What happened at one moment: the touches that changed, with the others
// still down, or a motion.
class Event : public Object
{
public:
    enum class Type
    {
        Touches,
        Motion,
    };
    Event(Type type, double timestamp) : m_type(type), m_timestamp(timestamp) {}
    Type type() const { return m_type; }
    double timestamp() const { return m_timestamp; }
    const TouchSet& allTouches() const { return m_touches; }
    TouchSet touchesForView(const View* view) const;
    TouchSet touchesForWindow(const Window* window) const;
    TouchSet touchesForGestureRecognizer(const GestureRecognizer* recognizer) const;

private:
    friend class Application;
    Type m_type;
    double m_timestamp;
    TouchSet m_touches;
};

} // namespace pf

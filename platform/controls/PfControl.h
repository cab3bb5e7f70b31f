#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/PfView.h"

namespace pf {

// The states a control's per-state properties are set for; a combination
// that has no value of its own uses the normal state's.
enum ControlState : unsigned
{
    ControlStateNormal = 0,
    ControlStateHighlighted = 1,
    ControlStateDisabled = 2,
    ControlStateSelected = 4,
};

enum ControlEvents : unsigned
{
    ControlEventTouchDown = 1u << 0,
    ControlEventTouchDownRepeat = 1u << 1,
    ControlEventTouchDragInside = 1u << 2,
    ControlEventTouchDragOutside = 1u << 3,
    ControlEventTouchDragEnter = 1u << 4,
    ControlEventTouchDragExit = 1u << 5,
    ControlEventTouchUpInside = 1u << 6,
    ControlEventTouchUpOutside = 1u << 7,
    ControlEventTouchCancel = 1u << 8,
    ControlEventValueChanged = 1u << 12,
    ControlEventEditingDidBegin = 1u << 16,
    ControlEventEditingChanged = 1u << 17,
    ControlEventEditingDidEnd = 1u << 18,
    ControlEventEditingDidEndOnExit = 1u << 19,
    ControlEventAllTouchEvents = 0x00000FFFu,
    ControlEventAllEditingEvents = 0x000F0000u,
    ControlEventAllEvents = 0xFFFFFFFFu,
};

// The event's name as logs show it ("touch up inside"); empty for a set of
// several events.
std::string controlEventName(unsigned event);

// A text as tree dumps show it: in double quotes, with \" \\ \n \t and
// \uXXXX escapes (ASCII only).
std::string quotedForDump(const std::u16string& text);

// A per-state value: the state's own, else the normal state's.
template <class T> class StateValues
{
public:
    void set(unsigned state, const T& v) { m_values[state] = v; }
    const T* find(unsigned state) const
    {
        auto it = m_values.find(state);
        if (it == m_values.end())
            it = m_values.find(ControlStateNormal);
        return it == m_values.end() ? nullptr : &it->second;
    }
    // The value set for exactly this state (no fallback).
    const T* own(unsigned state) const
    {
        auto it = m_values.find(state);
        return it == m_values.end() ? nullptr : &it->second;
    }

private:
    std::map<unsigned, T> m_values;
};

// A view that turns touches into control events and sends each to the
// targets registered for it. A touch counts as inside within 70 points of
// the bounds once it has begun; a disabled control takes no touches (they
// go to the view below it).
class Control : public View
{
public:
    const char* className() const override { return "Control"; }
    // What an action gets: the target, the control and the event that
    // caused it (null when sent by code).
    using ActionCall = std::function<void(Object& target, Control& sender, Event* event)>;

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool e);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool s);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool h);
    unsigned state() const;
    bool isTracking() const { return m_tracking; }
    bool isTouchInside() const { return m_touchInside; }

    // The action is named so it can be removed; adding the same target and
    // name again adds the events to the existing entry.
    void addTarget(const Ref<Object>& target, const std::string& action, ActionCall call, unsigned events);
    // A null target removes every target's, an empty name every action.
    void removeTarget(const Object* target, const std::string& action, unsigned events);
    unsigned allControlEvents() const;
    // The names registered by the target for the event.
    std::vector<std::string> actionsForTarget(const Object* target, unsigned event) const;
    void sendActionsForControlEvents(unsigned events) { sendEvents(events, nullptr); }

    // Tracking hooks: begin answers whether to keep tracking the touch,
    // continue whether to go on.
    virtual bool beginTrackingWithTouch(Touch& touch, Event* event);
    virtual bool continueTrackingWithTouch(Touch& touch, Event* event);
    virtual void endTrackingWithTouch(Touch* touch, Event* event);
    virtual void cancelTrackingWithEvent(Event* event);

    View* hitTest(pg::Point p) override;
    // " disabled", " selected", " highlighted" as they apply.
    std::string describeState() const override;
    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;

    // Hears every action sent by any control (the script's log).
    using ActionObserver = std::function<void(Control& sender, const std::string& action, unsigned event)>;
    static void setActionObserver(ActionObserver observer);

protected:
    void sendEvents(unsigned events, Event* event);
    // Within 70 points of the bounds.
    bool isNear(pg::Point p) const;

private:
    struct Target
    {
        Weak<Object> target;
        bool hadTarget = false;
        std::string action;
        ActionCall call;
        unsigned events = 0;
    };
    std::vector<Target> m_targets;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_tracking = false;
    bool m_touchInside = false;
};

} // namespace pf

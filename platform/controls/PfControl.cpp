#include "platform/controls/PfControl.h"

#include "platform/ui/PfEvent.h"

#include <cstdio>

namespace pf {

namespace {

Control::ActionObserver& actionObserver()
{
    static Control::ActionObserver observer;
    return observer;
}

const double kTouchSlop = 70;

} // namespace

std::string controlEventName(unsigned event)
{
    switch (event)
    {
    case ControlEventTouchDown: return "touch down";
    case ControlEventTouchDownRepeat: return "touch down repeat";
    case ControlEventTouchDragInside: return "touch drag inside";
    case ControlEventTouchDragOutside: return "touch drag outside";
    case ControlEventTouchDragEnter: return "touch drag enter";
    case ControlEventTouchDragExit: return "touch drag exit";
    case ControlEventTouchUpInside: return "touch up inside";
    case ControlEventTouchUpOutside: return "touch up outside";
    case ControlEventTouchCancel: return "touch cancel";
    case ControlEventValueChanged: return "value changed";
    case ControlEventEditingDidBegin: return "editing did begin";
    case ControlEventEditingChanged: return "editing changed";
    case ControlEventEditingDidEnd: return "editing did end";
    case ControlEventEditingDidEndOnExit: return "editing did end on exit";
    default: return std::string();
    }
}

std::string quotedForDump(const std::u16string& text)
{
    std::string out = "\"";
    for (char16_t c : text)
    {
        if (c == '"' || c == '\\')
            out += '\\', out += char(c);
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c >= 0x20 && c < 0x7F)
            out += char(c);
        else
        {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", unsigned(c));
            out += buf;
        }
    }
    return out + "\"";
}

std::string Control::describeState() const
{
    std::string s;
    if (!m_enabled)
        s += " disabled";
    if (m_selected)
        s += " selected";
    if (m_highlighted)
        s += " highlighted";
    return s;
}

void Control::setActionObserver(ActionObserver observer)
{
    actionObserver() = std::move(observer);
}

void Control::setEnabled(bool e)
{
    if (e == m_enabled)
        return;
    m_enabled = e;
    if (!e && m_highlighted)
        m_highlighted = false;
    setNeedsDisplay();
    setNeedsLayout();
}

void Control::setSelected(bool s)
{
    if (s == m_selected)
        return;
    m_selected = s;
    setNeedsDisplay();
    setNeedsLayout();
}

void Control::setHighlighted(bool h)
{
    if (h == m_highlighted)
        return;
    m_highlighted = h;
    setNeedsDisplay();
    setNeedsLayout();
}

unsigned Control::state() const
{
    unsigned s = ControlStateNormal;
    if (m_highlighted)
        s |= ControlStateHighlighted;
    if (!m_enabled)
        s |= ControlStateDisabled;
    if (m_selected)
        s |= ControlStateSelected;
    return s;
}

void Control::addTarget(const Ref<Object>& target, const std::string& action, ActionCall call, unsigned events)
{
    if (!call || events == 0)
        return;
    for (Target& t : m_targets)
        if (t.action == action && t.hadTarget == bool(target) && (!target || t.target.lock() == target))
        {
            t.events |= events;
            t.call = std::move(call);
            return;
        }
    Target t;
    t.target = target;
    t.hadTarget = bool(target);
    t.action = action;
    t.call = std::move(call);
    t.events = events;
    m_targets.push_back(std::move(t));
}

void Control::removeTarget(const Object* target, const std::string& action, unsigned events)
{
    for (auto it = m_targets.begin(); it != m_targets.end();)
    {
        const bool sameTarget = !target || it->target.lock().get() == target;
        const bool sameAction = action.empty() || it->action == action;
        if (sameTarget && sameAction)
            it->events &= ~events;
        if (it->events == 0)
            it = m_targets.erase(it);
        else
            ++it;
    }
}

unsigned Control::allControlEvents() const
{
    unsigned all = 0;
    for (const Target& t : m_targets)
        all |= t.events;
    return all;
}

std::vector<std::string> Control::actionsForTarget(const Object* target, unsigned event) const
{
    std::vector<std::string> names;
    for (const Target& t : m_targets)
        if ((t.events & event) && t.target.lock().get() == target)
            names.push_back(t.action);
    return names;
}

void Control::sendEvents(unsigned events, Event* event)
{
    // Keep this control alive while actions run: one may remove it.
    Ref<Object> self = weak_from_this().lock();
    for (unsigned bit = 1; bit != 0 && bit <= events; bit <<= 1)
    {
        if (!(events & bit))
            continue;
        const std::vector<Target> targets = m_targets;
        for (const Target& t : targets)
        {
            if (!(t.events & bit))
                continue;
            if (actionObserver())
                actionObserver()(*this, t.action, bit);
            if (!t.hadTarget)
            {
                // No target: the action goes to the first responder, else
                // to the control itself.
                Responder* r = Responder::firstResponder();
                t.call(r ? *static_cast<Object*>(r) : *static_cast<Object*>(this), *this, event);
                continue;
            }
            if (Ref<Object> target = t.target.lock())
                t.call(*target, *this, event);
        }
    }
}

bool Control::isNear(pg::Point p) const
{
    const pg::Rect b = bounds();
    return p.x >= b.x - kTouchSlop && p.x <= b.x + b.w + kTouchSlop && p.y >= b.y - kTouchSlop &&
           p.y <= b.y + b.h + kTouchSlop;
}

bool Control::beginTrackingWithTouch(Touch&, Event*)
{
    return true;
}

bool Control::continueTrackingWithTouch(Touch&, Event*)
{
    return true;
}

void Control::endTrackingWithTouch(Touch*, Event*) {}

void Control::cancelTrackingWithEvent(Event*) {}

View* Control::hitTest(pg::Point p)
{
    if (!m_enabled)
        return nullptr;
    return View::hitTest(p);
}

void Control::touchesBegan(const TouchSet& touches, Event* event)
{
    if (touches.empty() || !m_enabled)
        return;
    Touch& touch = *touches.front();
    m_touchInside = true;
    m_tracking = beginTrackingWithTouch(touch, event);
    setHighlighted(true);
    unsigned events = ControlEventTouchDown;
    if (touch.tapCount() > 1)
        events |= ControlEventTouchDownRepeat;
    sendEvents(events, event);
}

void Control::touchesMoved(const TouchSet& touches, Event* event)
{
    if (touches.empty())
        return;
    Touch& touch = *touches.front();
    const bool inside = isNear(touch.locationInView(this));
    const bool was = m_touchInside;
    m_touchInside = inside;
    setHighlighted(inside && m_enabled);
    if (m_tracking)
        m_tracking = continueTrackingWithTouch(touch, event);
    unsigned events;
    if (inside != was)
        events = inside ? ControlEventTouchDragEnter : ControlEventTouchDragExit;
    else
        events = inside ? ControlEventTouchDragInside : ControlEventTouchDragOutside;
    sendEvents(events, event);
}

void Control::touchesEnded(const TouchSet& touches, Event* event)
{
    Touch* touch = touches.empty() ? nullptr : touches.front().get();
    const bool inside = touch ? isNear(touch->locationInView(this)) : m_touchInside;
    m_touchInside = inside;
    if (m_tracking)
        endTrackingWithTouch(touch, event);
    m_tracking = false;
    setHighlighted(false);
    sendEvents(inside ? ControlEventTouchUpInside : ControlEventTouchUpOutside, event);
    m_touchInside = false;
}

void Control::touchesCancelled(const TouchSet&, Event* event)
{
    if (m_tracking)
        cancelTrackingWithEvent(event);
    m_tracking = false;
    m_touchInside = false;
    setHighlighted(false);
    sendEvents(ControlEventTouchCancel, event);
}

} // namespace pf

#include "platform/ui/PfResponder.h"

#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

namespace pf {

namespace {
// The first responder, weakly: a responder that goes away stops being it.
Weak<Object> g_first;
Responder* g_firstRaw = nullptr;
// Set while the first responder changes hands, so that the keyboard
// follows once, at the end.
bool g_switching = false;
} // namespace

Responder* Responder::firstResponder()
{
    return g_first.expired() ? nullptr : g_firstRaw;
}

bool Responder::isFirstResponder() const
{
    return firstResponder() == this;
}

bool Responder::becomeFirstResponder()
{
    RunLoop::checkMainThread();
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    // While a modal window (an alert) is shown, only what is inside it
    // becomes first: a screen behind that finishes loading does not take
    // the keys from the alert; it has them once the alert has gone.
    if (Window* modal = Window::modalWindow())
    {
        const View* view = dynamic_cast<const View*>(this);
        if ((!view || !view->isDescendantOfView(modal)) && modal->modalResponder() != this)
        {
            modal->setDeferredFirstResponder(weak_from_this());
            return false;
        }
    }
    Weak<Object> self = weak_from_this();
    if (self.expired())
        return false; // only shared objects can be first
    if (Responder* current = firstResponder())
    {
        if (!current->canResignFirstResponder())
            return false;
        Ref<Object> keep = current->weak_from_this().lock();
        g_switching = true;
        current->resignFirstResponder();
        g_switching = false;
        if (firstResponder())
            return false;
    }
    g_first = self;
    g_firstRaw = this;
    Keyboard::shared().update();
    return true;
}

bool Responder::resignFirstResponder()
{
    RunLoop::checkMainThread();
    if (!isFirstResponder())
        return true;
    if (!canResignFirstResponder())
        return false;
    g_first.reset();
    g_firstRaw = nullptr;
    if (!g_switching)
        Keyboard::shared().update();
    return true;
}

namespace {
template <class F> void passOn(const Responder* self, F&& call)
{
    if (Responder* next = self->nextResponder())
    {
        Weak<Object> alive = next->weak_from_this();
        Ref<Object> keep = alive.lock();
        call(*next);
    }
}
} // namespace

void Responder::touchesBegan(const TouchSet& touches, Event* event)
{
    passOn(this, [&](Responder& r) { r.touchesBegan(touches, event); });
}

void Responder::touchesMoved(const TouchSet& touches, Event* event)
{
    passOn(this, [&](Responder& r) { r.touchesMoved(touches, event); });
}

void Responder::touchesEnded(const TouchSet& touches, Event* event)
{
    passOn(this, [&](Responder& r) { r.touchesEnded(touches, event); });
}

void Responder::touchesCancelled(const TouchSet& touches, Event* event)
{
    passOn(this, [&](Responder& r) { r.touchesCancelled(touches, event); });
}

void Responder::motionBegan(MotionType motion, Event* event)
{
    passOn(this, [&](Responder& r) { r.motionBegan(motion, event); });
}

void Responder::motionEnded(MotionType motion, Event* event)
{
    passOn(this, [&](Responder& r) { r.motionEnded(motion, event); });
}

void Responder::motionCancelled(MotionType motion, Event* event)
{
    passOn(this, [&](Responder& r) { r.motionCancelled(motion, event); });
}

bool Responder::performKeyCommand(const std::string& key, unsigned modifiers)
{
    bool handled = false;
    passOn(this, [&](Responder& r) { handled = r.performKeyCommand(key, modifiers); });
    return handled;
}

bool Responder::insertTypedText(const std::u16string& text)
{
    bool handled = false;
    passOn(this, [&](Responder& r) { handled = r.insertTypedText(text); });
    return handled;
}

bool Responder::takesTypedText() const
{
    const Responder* next = nextResponder();
    return next && next->takesTypedText();
}

std::string editActionForShortcut(const std::string& key, unsigned modifiers)
{
    if (!(modifiers & KeyModifierControl) || key.size() != 1)
        return std::string();
    const bool shift = (modifiers & KeyModifierShift) != 0;
    switch (key[0])
    {
    case 'c': case 'C': return shift ? std::string() : "copy";
    case 'x': case 'X': return shift ? std::string() : "cut";
    case 'v': case 'V': return shift ? std::string() : "paste";
    case 'a': case 'A': return shift ? std::string() : "selectAll";
    case 'z': case 'Z': return shift ? "redo" : "undo";
    default: return std::string();
    }
}

bool performEditShortcut(Responder& from, const std::string& key, unsigned modifiers)
{
    const std::string action = editActionForShortcut(key, modifiers);
    if (action.empty())
        return false;
    for (Responder* r = &from; r; r = r->nextResponder())
    {
        if (auto* a = dynamic_cast<ActionResponder*>(r))
            if (a->canPerformAction(action, nullptr))
            {
                // The responder may go while it acts (a cut empties a view
                // that its owner then removes).
                Ref<Object> keep = r->weak_from_this().lock();
                return a->performAction(action, nullptr);
            }
        // A popover's shortcuts never reach the screen behind it.
        if (auto* v = dynamic_cast<View*>(r); v && v->holdsKeys())
            break;
    }
    return false;
}

} // namespace pf

#pragma once
#include <string>
#include <vector>

#include "platform/graphics/PgTypes.h"
#include "platform/runtime/PfObject.h"

namespace pf {

class Event;
class Touch;
class View;

using TouchSet = std::vector<Ref<Touch>>;

enum class MotionType
{
    Shake,
};

// Modifier bits of a key command.
enum KeyModifier : unsigned
{
    KeyModifierShift = 1,
    KeyModifierControl = 2,
    KeyModifierAlt = 4,
};

// An object of the responder chain: touches, motions and key commands it
// does not handle go on to its next responder (a view's superview, a
// window's application). One responder at a time is the first responder,
// the one that key input and motions go to first.
class Responder : public Object
{
public:
    virtual Responder* nextResponder() const { return nullptr; }

    virtual void touchesBegan(const TouchSet& touches, Event* event);
    virtual void touchesMoved(const TouchSet& touches, Event* event);
    virtual void touchesEnded(const TouchSet& touches, Event* event);
    virtual void touchesCancelled(const TouchSet& touches, Event* event);
    virtual void motionBegan(MotionType motion, Event* event);
    virtual void motionEnded(MotionType motion, Event* event);
    virtual void motionCancelled(MotionType motion, Event* event);
    // A key that is not text (arrows, Home, End, Escape, letters with
    // Control): true when this responder or one after it handled it.
    virtual bool performKeyCommand(const std::string& key, unsigned modifiers);
    // Typed text while no responder that takes key input is first (a
    // grid whose selected cell begins an edit with it): true when this
    // responder or one after it took the text.
    virtual bool insertTypedText(const std::u16string& text);
    // Whether typed text is wanted while this responder is first, so
    // that the desktop sends it; by default the next responder's answer.
    virtual bool takesTypedText() const;

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    // False when this responder cannot become first or the current first
    // responder refuses to resign.
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    // A view shown in place of the keyboard while this responder is first
    // (a 1 x 1 view makes a placeholder keyboard); null: the keyboard.
    virtual Ref<View> inputView() const { return nullptr; }

    static Responder* firstResponder();
};

// What a responder that takes typed text implements; the keyboard is shown
// while such a responder is first.
class KeyInput
{
public:
    virtual ~KeyInput() = default;
    virtual bool hasText() const = 0;
    virtual void insertText(const std::u16string& text) = 0;
    virtual void deleteBackward() = 0;
    // Text being composed by an input method, with its selection (in
    // UTF-16 units); unmarkText commits it. Ignored by default.
    virtual void setMarkedText(const std::u16string& text, size_t selectionStart, size_t selectionLength)
    {
        (void)text;
        (void)selectionStart;
        (void)selectionLength;
    }
    virtual void unmarkText() {}
    // Where the caret is, in the responder's own coordinates (a view's
    // bounds), for an input method to place its window near; false when
    // the responder shows none.
    virtual bool caretRect(pg::Rect& rect) const
    {
        (void)rect;
        return false;
    }
};

// A responder that takes edit actions by name ("cut", "copy", "paste",
// "select", "selectAll", "delete", "undo", "redo" or an item's own): the
// edit menu shows an action when a responder of the chain, from the first
// responder on, can perform it now, and sends it to that responder; the
// desktop's editing keys (Ctrl+C ...) go the same way.
class ActionResponder
{
public:
    virtual ~ActionResponder() = default;
    virtual bool canPerformAction(const std::string& action, Object* sender) const = 0;
    // True when it was done.
    virtual bool performAction(const std::string& action, Object* sender) = 0;
};

// The edit action a keyboard shortcut stands for: Ctrl+C "copy", Ctrl+X
// "cut", Ctrl+V "paste", Ctrl+A "selectAll", Ctrl+Z "undo" and
// Ctrl+Shift+Z "redo"; empty for any other key.
std::string editActionForShortcut(const std::string& key, unsigned modifiers);
// Sends the shortcut's action to the first action responder of the chain
// from `from` on that can perform it now; true when one did.
bool performEditShortcut(Responder& from, const std::string& key, unsigned modifiers);

} // namespace pf

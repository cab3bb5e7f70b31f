#pragma once
#include <string>

#include "platform/graphics/PgTypes.h"
#include "platform/runtime/PfObject.h"
#include "platform/runtime/PfValue.h"

namespace pf {

class View;
class Window;

extern const char* const KeyboardWillShowNotification;
extern const char* const KeyboardDidShowNotification;
extern const char* const KeyboardWillHideNotification;
extern const char* const KeyboardDidHideNotification;
// Keys of the notifications' user info: the keyboard's frames before and
// after the slide in screen coordinates, the slide's seconds and its curve
// (a view animation curve).
extern const char16_t* const KeyboardFrameBeginUserInfoKey;
extern const char16_t* const KeyboardFrameEndUserInfoKey;
extern const char16_t* const KeyboardAnimationDurationUserInfoKey;
extern const char16_t* const KeyboardAnimationCurveUserInfoKey;

// A rectangle in a value (an array of x, y, width and height) and back.
Value valueWithRect(const pg::Rect& r);
pg::Rect rectValue(const Value& v);

// The virtual keyboard: its own window at the bottom of the screen, shown
// while the first responder takes key input or has an input view (which
// replaces the keys), sliding in and out in 0.25 s (ease in and out) with
// the will and did show and hide notifications. Moving the first
// responder between two such responders keeps it up.
class Keyboard
{
public:
    static Keyboard& shared();
    bool isVisible() const { return m_visible; }
    // Where it is (or goes) on the screen when shown.
    pg::Rect frame() const { return m_frame; }
    Window* window() const;
    // The height of the keys for the screen as the interface is turned:
    // 216 (phone, portrait), 162 (phone, landscape), 264 (tablet,
    // portrait), 352 (tablet, landscape).
    static double standardHeight();
    // Follows the first responder, and the interface's orientation: the
    // keyboard lies along the turned interface's bottom edge (its frames,
    // in screen coordinates, a strip along a long side in landscape) and
    // its keys or input view are turned with the interface. Turning while
    // it is up slides it in again at its new place and height.
    void update();
    // Hidden at once, without notifications (between tests).
    void reset();

private:
    void slide(const pg::Rect& from, const pg::Rect& to, const char* will, const char* did, bool hideAtEnd);
    // Where a keyboard of a height is on the screen, shown or just off it.
    pg::Rect placed(double height, bool shown) const;
    // The keys or input view fill the keyboard, turned with the interface.
    void placeContent(View& content, double height, const pg::Rect& frame);
    bool m_visible = false;
    double m_height = 0;   // across the keyboard, as shown
    int m_orientation = 1; // the interface's when last placed
    pg::Rect m_frame;
    Ref<Window> m_window;
    Ref<View> m_input;
    Ref<View> m_keys;
    unsigned m_generation = 0; // a slide's end after a reset is not heard
    // The did-notification of the slide under way: posted at its end, or
    // before the next slide's will when that one cuts it short.
    std::string m_pendingDid;
    Value m_pendingInfo;
    unsigned m_slide = 0;
};

} // namespace pf

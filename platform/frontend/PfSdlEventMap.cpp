/*
 * Translates SDL events into touches, text, key commands, scrolling and application state changes.
 * SdlEventMap::handle converts positions to screen points with the geometry last given to
 * setGeometry and calls a sink; DriverSink is the sink that passes the calls on to Driver. Between
 * events the owner calls tick, at the latest by nextDeadline, so that a pinch made with the wheel
 * gets its end. Modifier flags, pressed fingers and the pointer's place are kept from one event to
 * the next. SdlWindowGeometry works out the window's size and where the picture lies in it.
 */
#include "platform/frontend/PfSdlEventMap.h"
#include "platform/ui/PfApplication.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "platform/ui/PfResponder.h"
#include "platform/ui/PfWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace pf {

namespace {
// The synthetic fingers of a wheel pinch and its span when it starts.
constexpr int kPinchFingerA = 900;
// The numbers 900 and 901 stay clear of the mouse, which is finger 0, and of screen fingers, which
// wrap at 899.
constexpr int kPinchFingerB = 901;
constexpr double kPinchSpan = 100;
constexpr double kPinchStep = 1.1;
// How long the wheel must rest before the fingers are lifted, in the unit of the now passed to
// handle and tick.
constexpr double kPinchEnd = 0.15;
// The lines a desktop scrolls for a notch of the wheel.
constexpr double kWheelLines = 3;

std::u16string fromUtf8(const char* text)
{
    // Malformed UTF-8 gives an empty string instead of an exception that would leave the event
    // handler.
    try
    {
        const ORX::zvstring s = ORX::FromUtf8(text);
        return std::u16string(s.begin(), s.end());
    }
    catch (const CsException&)
    {
        return std::u16string();
    }
}
} // namespace

void DriverSink::touchDown(int finger, pg::Point p)
{
    Driver::touchDown(finger, p);
}
void DriverSink::touchMove(int finger, pg::Point p)
{
    Driver::touchMove(finger, p);
}
void DriverSink::touchUp(int finger, pg::Point p)
{
    Driver::touchUp(finger, p);
}
void DriverSink::touchCancel(int finger, pg::Point p)
{
    Driver::touchCancel(finger, p);
}
void DriverSink::text(const std::u16string& text)
{
    Driver::text(text);
}
void DriverSink::markedText(const std::u16string& text, size_t start, size_t length)
{
    Driver::markedText(text, start, length);
}
void DriverSink::unmarkText()
{
    Driver::unmarkText();
}
void DriverSink::key(const std::string& name, unsigned modifiers)
{
    Driver::key(name, modifiers);
}
void DriverSink::scrollWheel(pg::Point p, double dxLines, double dyLines)
{
    Driver::scrollWheel(p, dxLines, dyLines);
}
void DriverSink::rotate(int quarterTurns)
{
    // The turn is relative to the present device orientation, so repeated calls add up.
    Driver::rotate(turnedDeviceOrientation(Application::shared().deviceOrientation(), quarterTurns));
}

void DriverSink::shake()
{
    Driver::shake();
}
void DriverSink::resignActive()
{
    Driver::resignActive();
}
void DriverSink::becomeActive()
{
    Driver::becomeActive();
}
void DriverSink::enterBackground()
{
    Driver::enterBackground();
}
void DriverSink::enterForeground()
{
    Driver::enterForeground();
}
void DriverSink::terminate()
{
    Driver::terminate();
}

double SdlWindowGeometry::scaleForDensity(double density)
{
    return density >= 1.5 ? 2 : 1;
}

void SdlWindowGeometry::windowPoints(Size screen, double scale, double zoom, double density, int& w, int& h)
{
    // Written as a negation so that NaN falls back to 1 as well as zero and negative values.
    if (!(density > 0))
        density = 1;
    // A screen 320 wide at scale 2 and zoom 1 needs 640 window points at density 1, but 320 at
    // density 2, where a point is already two pixels.
    const double f = std::max(scale, density) * zoom / density;
    // Taking off 1e-9 before rounding up keeps a product such as 640.0000000001 at 640 instead of
    // 641.
    w = std::max(1, int(std::ceil(screen.w * f - 1e-9)));
    h = std::max(1, int(std::ceil(screen.h * f - 1e-9)));
}

pg::Rect SdlWindowGeometry::placement(int pictureW, int pictureH, double scale, double zoom, double density,
                                      int drawableW, int drawableH)
{
    if (!(density > 0))
        density = 1;
    if (!(scale > 0))
        scale = 1;
    // Where the display is denser than the picture, the picture grows to match: 640 pixels at
    // scale 2 become 960 at density 3, just what the 320 points from windowPoints hold. A lower
    // density never shrinks it here.
    const double enlarge = zoom * std::max(1.0, density / scale);
    const double zw = std::max(1.0, pictureW * enlarge), zh = std::max(1.0, pictureH * enlarge);
    // One factor for both axes keeps the shape, and the cap at 1 means it only shrinks. A 640 by
    // 960 picture in a 640 by 480 drawable gets 0.5 and lands as 320 by 480 at x 160, y 0.
    const double fit = std::min(1.0, std::min(drawableW / zw, drawableH / zh));
    pg::Rect r;
    r.w = double(std::lround(zw * fit));
    r.h = double(std::lround(zh * fit));
    // Integer division keeps the origin on a whole pixel; an odd pixel left over goes to the right
    // or bottom.
    r.x = double((drawableW - int(r.w)) / 2);
    r.y = double((drawableH - int(r.h)) / 2);
    return r;
}

void SdlEventMap::setGeometry(Size window, const pg::Rect& picture, Size screen)
{
    // The picture rectangle has to be in the same coordinates as mouse events, because toPoints
    // subtracts its origin from them directly.
    m_window = window;
    m_picture = picture;
    m_screen = screen;
}

pg::Point SdlEventMap::toPoints(double x, double y) const
{
    // An empty picture would divide by zero, so its size counts as 1. With a picture 640 wide from
    // x 100 and a screen 320 wide, x 420 gives 160. Positions beside the picture are not clamped
    // and fall outside the screen.
    const double w = m_picture.w > 0 ? m_picture.w : 1, h = m_picture.h > 0 ? m_picture.h : 1;
    return pg::Point{(x - m_picture.x) * m_screen.w / w, (y - m_picture.y) * m_screen.h / h};
}

bool SdlEventMap::takeFullRedraw()
{
    // Reading clears the flag, so one request leads to one full redraw.
    const bool full = m_fullRedraw;
    m_fullRedraw = false;
    return full;
}

double SdlEventMap::nextDeadline() const
{
    // Infinity stands for no deadline, so a caller can take the minimum with its other timers
    // without a special case.
    return m_pinching ? m_lastWheel + kPinchEnd : std::numeric_limits<double>::infinity();
}

void SdlEventMap::tick(double now)
{
    // The wheel sends no event when it stops; a pause is the sign that the pinch is over.
    if (m_pinching && now - m_lastWheel >= kPinchEnd)
        endPinch();
}

void SdlEventMap::endPinch()
{
    m_pinching = false;
    m_sink.touchUp(kPinchFingerA, pg::Point{m_pointer.x - m_span / 2, m_pointer.y});
    m_sink.touchUp(kPinchFingerB, pg::Point{m_pointer.x + m_span / 2, m_pointer.y});
}

// Answers true when the window is closed or the program is to quit, false otherwise. The time now
// must come from the same clock as the one given to tick.
bool SdlEventMap::handle(const SDL_Event& e, double now)
{
    switch (e.type)
    {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // A touch screen's fingers also come as mouse events: they came
        // already, as finger events.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
            break;
        m_pointer = toPoints(e.button.x, e.button.y);
        // m_buttonDown keeps presses and releases paired: a second press, or a release without a
        // press, sends nothing.
        if (e.type == SDL_MOUSEBUTTONDOWN && !m_buttonDown)
        {
            m_buttonDown = true;
            m_sink.touchDown(0, m_pointer);
        }
        else if (e.type == SDL_MOUSEBUTTONUP && m_buttonDown)
        {
            m_buttonDown = false;
            m_sink.touchUp(0, m_pointer);
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID)
            break;
        // The place is kept with no button down too, because before SDL 2.26 a wheel event carries
        // no position and uses this one.
        m_pointer = toPoints(e.motion.x, e.motion.y);
        if (m_buttonDown)
            m_sink.touchMove(0, m_pointer);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    {
        // SDL gives finger positions as fractions of the window, so they are scaled to window size
        // before the common conversion.
        const pg::Point p = toPoints(e.tfinger.x * m_window.w, e.tfinger.y * m_window.h);
        auto it = m_fingers.find(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN)
        {
            // A finger already down keeps its number; a second touchDown for it would have no
            // matching touchUp.
            if (it != m_fingers.end())
                break;
            const int finger = m_nextFinger++;
            // After 899 the numbers go round to 10, away from the mouse and the pinch fingers.
            if (m_nextFinger > 899)
                m_nextFinger = 10;
            m_fingers[e.tfinger.fingerId] = finger;
            m_sink.touchDown(finger, p);
        }
        else if (it != m_fingers.end())
        {
            if (e.type == SDL_FINGERMOTION)
                m_sink.touchMove(it->second, p);
            else
            {
                m_sink.touchUp(it->second, p);
                // The entry goes only after touchUp has read its number; later events for this id
                // are ignored until a new press.
                m_fingers.erase(it);
            }
        }
        break;
    }
    case SDL_MOUSEWHEEL:
    {
#if SDL_VERSION_ATLEAST(2, 26, 0)
        m_pointer = toPoints(e.wheel.mouseX, e.wheel.mouseY);
#endif
        // SDL's y is up (away from the user) and its x to the right; a
        // flipped wheel (natural scrolling) reports both turned round.
        const double flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        if (!m_ctrl)
        {
            // A still axis is set to plain 0, since multiplying it by a negative factor would give
            // -0.
            double dx = e.wheel.x == 0 ? 0 : flip * e.wheel.x * kWheelLines;
            // The sign turns because lines count downwards: one notch up gives -3. A notch down
            // with Shift gives 3, which the swap makes 3 to the right.
            double dy = e.wheel.y == 0 ? 0 : -flip * e.wheel.y * kWheelLines;
            // Shift turns the wheel sideways, as desktops do (down: right).
            if (m_shift && dx == 0)
                std::swap(dx, dy);
            if (dx != 0 || dy != 0)
                m_sink.scrollWheel(m_pointer, dx, dy);
            break;
        }
        if (e.wheel.y == 0)
            break;
        if (!m_pinching)
        {
            // Both fingers must go down at the starting span before the first move, so that the
            // change of distance is seen as a pinch.
            m_pinching = true;
            m_span = kPinchSpan;
            m_sink.touchDown(kPinchFingerA, pg::Point{m_pointer.x - m_span / 2, m_pointer.y});
            m_sink.touchDown(kPinchFingerB, pg::Point{m_pointer.x + m_span / 2, m_pointer.y});
        }
        // Steps multiply, so opposite notches cancel out: 100 grows to 110 and comes back to 100,
        // and the span never reaches zero.
        m_span *= std::pow(kPinchStep, double(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
        // A further notch puts off the end of the pinch.
        m_lastWheel = now;
        m_sink.touchMove(kPinchFingerA, pg::Point{m_pointer.x - m_span / 2, m_pointer.y});
        m_sink.touchMove(kPinchFingerB, pg::Point{m_pointer.x + m_span / 2, m_pointer.y});
        break;
    }
    case SDL_TEXTINPUT:
    {
        const std::u16string t = fromUtf8(e.text.text);
        if (!t.empty())
            m_sink.text(t);
        break;
    }
    case SDL_TEXTEDITING:
    {
        const std::u16string t = fromUtf8(e.edit.text);
        // An empty composition means that the input method has ended or dropped it, so the marked
        // text is released.
        if (t.empty())
            m_sink.unmarkText();
        else
        {
            // Both values are cut to the text, negatives counting as 0. With three units, start 2
            // and length 5 mark one unit, and the subtraction cannot wrap because start is limited
            // first.
            const size_t start = std::min<size_t>(size_t(std::max(0, e.edit.start)), t.size());
            const size_t length = std::min<size_t>(size_t(std::max(0, e.edit.length)), t.size() - start);
            m_sink.markedText(t, start, length);
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        const SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_LCTRL || k == SDLK_RCTRL)
        {
            // Control is tracked for the wheel, which looks at m_ctrl to choose between scrolling
            // and pinching.
            m_ctrl = e.type == SDL_KEYDOWN;
            break;
        }
        if (k == SDLK_LSHIFT || k == SDLK_RSHIFT)
        {
            m_shift = e.type == SDL_KEYDOWN;
            break;
        }
        if (e.type == SDL_KEYUP)
            break;
        const bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0, shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        // Taken afresh from the event's own modifiers, so a release that went to another window is
        // forgotten at the next key press.
        m_ctrl = ctrl;
        m_shift = shift;
        const unsigned modifiers = (ctrl ? unsigned(KeyModifierControl) : 0u) |
                                   (shift ? unsigned(KeyModifierShift) : 0u) | (alt ? unsigned(KeyModifierAlt) : 0u);
        static const struct
        {
            SDL_Keycode code;
            const char* name;
        } named[] = {{SDLK_BACKSPACE, "Backspace"}, {SDLK_RETURN, "Return"}, {SDLK_KP_ENTER, "Return"},
                     {SDLK_TAB, "Tab"},             {SDLK_LEFT, "Left"},     {SDLK_RIGHT, "Right"},
                     {SDLK_UP, "Up"},               {SDLK_DOWN, "Down"},     {SDLK_HOME, "Home"},
                     {SDLK_END, "End"},             {SDLK_ESCAPE, "Escape"}, {SDLK_DELETE, "Delete"},
                     {SDLK_PAGEUP, "PageUp"},       {SDLK_PAGEDOWN, "PageDown"}};
        if (ctrl && shift && k == SDLK_s)
        {
            m_sink.shake();
            break;
        }
        // Shift must be up here; with Shift held, the combination goes on to the letters below as
        // a key command.
        if (ctrl && !shift && k == SDLK_e)
        {
            m_sink.toggleExternalScreen();
            break;
        }
        // This has to come before the table, which also holds Left and Right and would send them
        // as ordinary keys.
        if (ctrl && (k == SDLK_LEFT || k == SDLK_RIGHT))
        {
            m_sink.rotate(k == SDLK_RIGHT ? 1 : -1);
            break;
        }
        bool done = false;
        for (const auto& n : named)
            if (n.code == k)
            {
                m_sink.key(n.name, modifiers);
                done = true;
                break;
            }
        // Letters with Control (copy, cut, paste, select all, undo, redo)
        // are key commands; typed letters come as text input.
        if (!done && ctrl && k >= SDLK_a && k <= SDLK_z)
        {
            // A paste takes what another program copied since.
            if (k == SDLK_v)
                m_sink.clipboardChanged();
            // SDL's codes for letters are their lower-case ASCII values, so Control and C send
            // "c"; Shift shows in the modifiers and not in the name.
            m_sink.key(std::string(1, char(k)), modifiers);
        }
        break;
    }
    case SDL_CLIPBOARDUPDATE: m_sink.clipboardChanged(); break;
    case SDL_WINDOWEVENT:
        // A new window is shown, hidden and shown again before it is first
        // exposed: the application starts active, so nothing before that
        // changes its state.
        if (!m_shown)
        {
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
            {
                // The first exposure only opens the gate and asks for a redraw; the state changes
                // below start with the next window event.
                m_shown = true;
                m_fullRedraw = true;
            }
            // Closing is let through even before the first exposure, so such a window can still
            // end the program.
            if (e.window.event != SDL_WINDOWEVENT_CLOSE)
                break;
        }
        switch (e.window.event)
        {
        case SDL_WINDOWEVENT_FOCUS_LOST: m_sink.resignActive(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: m_sink.becomeActive(); break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: m_sink.enterBackground(); break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            // The application returns to the foreground before it becomes active, the reverse of
            // the way out.
            m_sink.enterForeground();
            m_sink.becomeActive();
            m_fullRedraw = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: m_fullRedraw = true; break;
        case SDL_WINDOWEVENT_CLOSE:
            // SDL normally follows the closing of the last window with SDL_QUIT; the flag shared
            // with that case keeps terminate from being sent twice.
            if (!m_terminated)
            {
                m_terminated = true;
                m_sink.terminate();
            }
            return true;
        default: break;
        }
        break;
    case SDL_QUIT:
        if (!m_terminated)
        {
            m_terminated = true;
            m_sink.terminate();
        }
        return true;
    default: break;
    }
    return false;
}

} // namespace pf

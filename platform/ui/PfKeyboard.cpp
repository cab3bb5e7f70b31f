/*
 * Keeps one keyboard window in step with the first responder. update() is the entry: it decides
 * whether a keyboard is wanted, places the window and its content for the interface's orientation,
 * and hands the movement to slide(). slide() posts the will notification, animates the frame and
 * leaves the matching did in m_pendingDid, to be posted by the animation's completion or by the
 * next slide. Two counters, m_slide and m_generation, let a late completion find out that a newer
 * slide or a reset() has overtaken it.
 */
#include "platform/ui/PfKeyboard.h"

#include "platform/runtime/PfNotificationCenter.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfResponder.h"
#include "platform/ui/PfView.h"
#include "platform/ui/PfWindow.h"

namespace pf {

const char* const KeyboardWillShowNotification = "KeyboardWillShowNotification";
const char* const KeyboardDidShowNotification = "KeyboardDidShowNotification";
const char* const KeyboardWillHideNotification = "KeyboardWillHideNotification";
const char* const KeyboardDidHideNotification = "KeyboardDidHideNotification";
const char16_t* const KeyboardFrameBeginUserInfoKey = u"KeyboardFrameBeginUserInfoKey";
const char16_t* const KeyboardFrameEndUserInfoKey = u"KeyboardFrameEndUserInfoKey";
const char16_t* const KeyboardAnimationDurationUserInfoKey = u"KeyboardAnimationDurationUserInfoKey";
const char16_t* const KeyboardAnimationCurveUserInfoKey = u"KeyboardAnimationCurveUserInfoKey";

namespace {
constexpr double kSlideSeconds = 0.25;
// Above every other window.
constexpr double kKeyboardLevel = 10000;
} // namespace

Value valueWithRect(const pg::Rect& r)
{
    return Value(Value::Array{Value(r.x), Value(r.y), Value(r.w), Value(r.h)});
}

// The element order must match valueWithRect(); an array of any other length gives an empty
// rectangle.
pg::Rect rectValue(const Value& v)
{
    const Value::Array& a = v.array();
    if (a.size() != 4)
        return pg::Rect{};
    return pg::Rect{a[0].toReal(), a[1].toReal(), a[2].toReal(), a[3].toReal()};
}

Keyboard& Keyboard::shared()
{
    static Keyboard* keyboard = new Keyboard(); // lives as long as the program
    return *keyboard;
}

Window* Keyboard::window() const
{
    return m_window.get();
}

double Keyboard::standardHeight()
{
    const Screen& s = Screen::main();
    // The interface is wide when exactly one of two things holds: the screen is wider than high,
    // or the interface is turned sideways on it. A 320 x 480 phone screen with a landscape
    // interface gives false != true, so 162; a 1024 x 768 tablet screen with a portrait interface
    // gives true != false, so 352.
    const bool landscape =
        (s.size().w > s.size().h) != isLandscape(Application::shared().statusBarOrientation());
    if (s.idiom() == Screen::Idiom::Tablet)
        return landscape ? 352 : 264;
    return landscape ? 162 : 216;
}

void Keyboard::slide(const pg::Rect& from, const pg::Rect& to, const char* will, const char* did, bool hideAtEnd)
{
    Value::Dictionary info;
    info[KeyboardFrameBeginUserInfoKey] = valueWithRect(from);
    info[KeyboardFrameEndUserInfoKey] = valueWithRect(to);
    info[KeyboardAnimationDurationUserInfoKey] = Value(kSlideSeconds);
    info[KeyboardAnimationCurveUserInfoKey] = Value(int(View::AnimationCurve::EaseInOut));
    const Value userInfo(info);
    // A slide cut short by this one has its did first, at the cut.
    if (!m_pendingDid.empty())
    {
        // Copied and cleared before posting, so an observer that starts another slide from here
        // does not post the same did again.
        const std::string cut = m_pendingDid;
        const Value cutInfo = m_pendingInfo;
        m_pendingDid.clear();
        NotificationCenter::defaultCenter().post(cut, nullptr, cutInfo);
    }
    NotificationCenter::defaultCenter().post(will, nullptr, userInfo);
    m_pendingDid = did;
    m_pendingInfo = userInfo;
    const unsigned slideId = ++m_slide;
    Ref<Window> window = m_window;
    window->setFrame(from);
    window->setHidden(false);
    const unsigned generation = m_generation;
    View::animate(kSlideSeconds, 0, View::AnimationOptionCurveEaseInOut, [&] { window->setFrame(to); },
                  [this, window, hideAtEnd, generation, slideId](bool) {
                      // The completion of a slide that was cut short or reset has nothing left to
                      // do: its did was posted at the cut, or dropped by the reset.
                      if (generation != m_generation || slideId != m_slide || m_pendingDid.empty())
                          return;
                      if (hideAtEnd && !m_visible)
                          window->setHidden(true);
                      const std::string name = m_pendingDid;
                      const Value info = m_pendingInfo;
                      m_pendingDid.clear();
                      NotificationCenter::defaultCenter().post(name, nullptr, info);
                  });
}

// In screen coordinates, which do not turn with the interface. On a 320 x 480 screen a portrait
// keyboard 216 high is at y = 264 when shown and y = 480 when hidden; one 162 high in
// LandscapeRight is at x = 158 and x = 320.
pg::Rect Keyboard::placed(double h, bool shown) const
{
    const Size screen = Screen::main().size();
    const double off = shown ? 0 : h; // how far past its edge
    switch (Application::shared().statusBarOrientation())
    {
    case InterfaceOrientation::Portrait: break;
    case InterfaceOrientation::PortraitUpsideDown: return pg::Rect{0, -off, screen.w, h};
    // The interface's bottom at the screen's right, then at its left.
    case InterfaceOrientation::LandscapeRight: return pg::Rect{screen.w - h + off, 0, h, screen.h};
    case InterfaceOrientation::LandscapeLeft: return pg::Rect{-off, 0, h, screen.h};
    }
    return pg::Rect{0, screen.h - h + off, screen.w, h};
}

// The content gets its size as seen in the interface and is then rotated about its centre: on a
// 320 x 480 screen in landscape with h = 162, bounds of 480 x 162 turn to cover the 162 x 480
// frame, centred at (81, 240).
void Keyboard::placeContent(View& content, double h, const pg::Rect& frame)
{
    const InterfaceOrientation o = Application::shared().statusBarOrientation();
    const Size screen = Screen::main().size();
    const pg::Rect b = content.bounds();
    content.setAutoresizingMask(0);
    content.setTransform(interfaceRotation(o));
    content.setBounds(pg::Rect{b.x, b.y, isLandscape(o) ? screen.h : screen.w, h});
    // Centred in the window as it is once shown (frame): the window may
    // still have the size of what it showed before (a placeholder of one
    // point high), and the content keeps its place while the window grows.
    const pg::Rect w = m_window->bounds();
    content.setCenter(pg::Point{w.x + frame.w / 2, w.y + frame.h / 2});
}

void Keyboard::update()
{
    Responder* r = Responder::firstResponder();
    Ref<View> input = r ? r->inputView() : nullptr;
    const bool wants = r && (dynamic_cast<KeyInput*>(r) || input);
    const Size screen = Screen::main().size();
    // Built on first use and again after reset(), just below the screen and hidden until a slide
    // shows it.
    if (!m_window)
    {
        m_window = Window::create(pg::Rect{0, screen.h, screen.w, standardHeight()});
        m_window->setIdentifier("keyboard");
        m_window->setWindowLevel(kKeyboardLevel);
        m_window->setBackgroundColor(Color{0.82, 0.84, 0.86, 1});
        m_keys = View::create(pg::Rect{0, 0, screen.w, standardHeight()});
        m_keys->setBackgroundColor(Color{0.82, 0.84, 0.86, 1});
        m_window->addSubview(m_keys);
        m_window->makeVisible();
        m_window->setHidden(true);
    }
    // The keys of a field inside an alert stand above the alert and its
    // dimmed backdrop; any other keyboard stays under the alerts.
    if (wants)
    {
        double level = kKeyboardLevel;
        if (const View* view = dynamic_cast<const View*>(r))
            if (const Window* window = view->window())
                if (window->modalResponder() && window->windowLevel() >= level)
                    level = window->windowLevel() + 1;
        m_window->setWindowLevel(level);
    }
    const int orientation = int(Application::shared().statusBarOrientation());
    const bool turned = orientation != m_orientation;
    // An input view keeps its own height (taken before it is turned).
    const double h = input ? input->bounds().h : standardHeight();
    const pg::Rect shown = placed(h, true), hidden = placed(h, false);
    // Nothing happens while a shown keyboard keeps its input view, orientation and size, so moving
    // between two text fields posts no notifications.
    if (wants && (!m_visible || input != m_input || turned || shown.w != m_frame.w || shown.h != m_frame.h))
    {
        // After a turn it comes in again from its new edge.
        const pg::Rect from = m_visible && !turned ? m_frame : hidden;
        // The input view, or the keys, fills the keyboard.
        if (input != m_input)
        {
            if (m_input)
                m_input->removeFromSuperview();
            m_keys->setHidden(bool(input));
            if (input)
                m_window->addSubview(input);
            m_input = input;
        }
        m_visible = true;
        m_frame = shown;
        m_height = h;
        m_orientation = orientation;
        m_window->setFrame(from);
        placeContent(*m_keys, input ? standardHeight() : h, shown);
        if (input)
            placeContent(*input, h, shown);
        slide(from, shown, KeyboardWillShowNotification, KeyboardDidShowNotification, false);
    }
    else if (!wants && m_visible)
    {
        // Cleared first, because the completion hides the window only while m_visible is false.
        // The input view stays in the window until a later show with another input, or reset().
        m_visible = false;
        slide(m_frame, placed(m_height, false), KeyboardWillHideNotification, KeyboardDidHideNotification, true);
    }
}

void Keyboard::reset()
{
    // Raised before the animations are removed: if that runs slide()'s completion, it must see the
    // new generation and post nothing.
    ++m_generation;
    m_pendingDid.clear();
    m_pendingInfo = Value();
    if (m_window)
        m_window->layer().removeAllAnimations();
    m_visible = false;
    m_frame = pg::Rect{};
    m_height = 0;
    m_orientation = 1;
    if (m_input)
        m_input->removeFromSuperview();
    m_input.reset();
    m_keys.reset();
    m_window.reset();
}

} // namespace pf

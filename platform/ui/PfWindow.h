#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/PfOrientation.h"
#include "platform/ui/PfView.h"

namespace ORX {
struct SaveFailure;
}

namespace pf {

// Posted with the screen as the object.
extern const char* const ScreenDidConnectNotification;
extern const char* const ScreenDidDisconnectNotification;
extern const char* const ScreenModeDidChangeNotification;

// A size a screen can show (pixels) and its pixels' shape.
struct ScreenMode
{
    Size size;
    double pixelAspectRatio = 1;
    bool operator==(const ScreenMode& o) const { return size.w == o.size.w && size.h == o.size.h; }
};

// A screen: its size in points, its scale (pixels per point) and whether
// it is a phone's (320 x 480) or a tablet's (768 x 1024). The device's own
// is the main screen; an external one (connected by the driver) has modes,
// one of them current, and windows placed on it are composited into its
// own picture.
class Screen
{
public:
    enum class Idiom
    {
        Phone,
        Tablet,
    };
    static Screen& main();
    // The main screen, then the external one when connected.
    static std::vector<Screen*> screens();
    bool isMain() const { return this == &main(); }
    const std::vector<ScreenMode>& availableModes() const { return m_modes; }
    const ScreenMode& currentMode() const { return m_mode; }
    // One of the available modes (else nothing changes); posts the mode
    // change notification.
    void setCurrentMode(const ScreenMode& mode);
    Size size() const { return m_size; }
    pg::Rect bounds() const { return pg::Rect{0, 0, m_size.w, m_size.h}; }
    double scale() const { return m_scale; }
    Idiom idiom() const { return m_idiom; }
    // The tablet idiom for a screen at least 768 points on its shorter side.
    void configure(Size size, double scale);

private:
    friend class Driver;
    Size m_size{320, 480};
    double m_scale = 1;
    Idiom m_idiom = Idiom::Phone;
    std::vector<ScreenMode> m_modes;
    ScreenMode m_mode;
};

// A root of the view tree, placed on the screen by its frame. Windows are
// hidden until shown; shown windows are drawn in order of level, then of
// showing. One of them is the key window.
class Window : public View
{
public:
    Window();
    ~Window() override;
    const char* className() const override { return "Window"; }
    static Ref<Window> create(const pg::Rect& frame) { return View::create<Window>(frame); }

    double windowLevel() const { return m_level; }
    void setWindowLevel(double level);
    void makeKeyAndVisible();
    // Shown without becoming the key window.
    void makeVisible();
    // The application.
    Responder* nextResponder() const override;
    void makeKeyWindow();
    bool isKeyWindow() const;
    // The screen it is shown on (the main one unless placed elsewhere);
    // a window whose screen goes returns to the main one.
    Screen& screen() const;
    void setScreen(Screen& screen);

    // A modal window (an alert's): while it is shown, no responder outside
    // it becomes first, and the keys and typed text go to `responder` (the
    // alert) when the first responder is not inside it.
    void setModalResponder(const Weak<Responder>& responder) { m_modalResponder = responder; }
    Responder* modalResponder() const;
    // The last responder outside that asked to become first while the
    // window was modal: it has the keys once the window goes (null: none).
    void setDeferredFirstResponder(const Weak<Object>& responder) { m_deferredFirst = responder; }
    Ref<Object> takeDeferredFirstResponder()
    {
        Ref<Object> r = m_deferredFirst.lock();
        m_deferredFirst.reset();
        return r;
    }
    // The highest shown modal window; null when none.
    static Window* modalWindow();

    // The shown windows, lowest level first.
    static std::vector<Window*> windows();
    static Window* keyWindow();
    // Lays out every shown window: what the end of each run-loop turn does
    // (content is drawn when the screen is composited).
    static void layoutAll();

private:
    friend class Driver;
    void show();
    double m_level = 0;
    uint64_t m_shownOrder = 0;
    Weak<Responder> m_modalResponder;
    Weak<Object> m_deferredFirst;
    Screen* m_screen = nullptr; // null: the main screen
};

// Composites the shown windows into a bitmap of the screen's pixels.
class Compositor
{
public:
    // Null when the screen at that scale is empty or too large; the main
    // screen unless another is named.
    static std::unique_ptr<pg::Context> compose(double scale, const Screen* screen = nullptr);
    // The same into `frame` when it is a bitmap of the screen's pixels at
    // that scale (a frame kept from picture to picture spares a new bitmap,
    // cleared and faulted in, each time); else into a new one, which
    // replaces it. False when the screen is empty or too large.
    static bool composeInto(std::unique_ptr<pg::Context>& frame, double scale, const Screen* screen = nullptr);
};

// The one entry for outside input and observation (tests, the script
// host): runs the main loop until idle, then observes.
class Driver
{
public:
    static void runUntilIdle();

    // Touches at screen points; each call delivers its event, then runs the
    // main loop until idle. False (nothing delivered) for a finger that is
    // not down (or, for touchDown, already is).
    static bool touchDown(int finger, pg::Point p);
    static bool touchMove(int finger, pg::Point p);
    static bool touchUp(int finger, pg::Point p);
    static bool touchCancel(int finger, pg::Point p);
    // Downs and ups of a finger of their own, at one time (tap counts grow).
    static void tap(pg::Point p, int count = 1);
    // Down at `from`, `steps` moves spread over `seconds` on the clock, up
    // at `to`.
    static void drag(pg::Point from, pg::Point to, int steps, double seconds);
    // Two fingers on a horizontal line through the centre, their distance
    // going from one span to the other.
    static void pinch(pg::Point centre, double fromSpan, double toSpan, int steps, double seconds);
    // Backspace deletes backward, Return and Tab type a line break and a
    // tab; other keys are key commands along the first responder's chain.
    // PageUp and PageDown that no responder takes scroll a page: the
    // scroll view of the first responder (itself, around it or inside
    // it) when it is on the screen, else the largest on the top window
    // that can move.
    static void key(const std::string& name, unsigned modifiers);
    // A desktop's wheel at a screen point: steps in lines (x to the right,
    // y down through the content) for the view under the point, or the
    // nearest of its superviews that can move that way.
    static void scrollWheel(pg::Point p, double dxLines, double dyLines);
    // Text typed into the first responder when it takes key input.
    static void text(const std::u16string& text);
    static void markedText(const std::u16string& text, size_t selectionStart, size_t selectionLength);
    static void unmarkText();
    // Motion began then ended, at once.
    static void shake();
    static void resignActive();
    static void enterBackground();
    static void enterForeground();
    static void becomeActive();
    static void terminate();
    static void memoryWarning();
    // The device turns: its notification, then the interface turns when
    // the topmost controller allows it.
    static void rotate(DeviceOrientation orientation);
    // Another program asks us to open a URL (with its name and an
    // annotation); false when the application takes none.
    static bool openURL(const std::u16string& url, const std::u16string& sourceApplication = std::u16string());
    // Moves the clock (a virtual one; the system's is waited for) and runs
    // what falls due, in order.
    static void advance(double seconds);

    // The screen's picture (0: the screen's scale).
    static pg::ImageRef snapshot(double scale = 0);
    // Another screen's picture at its own scale (null for none).
    static pg::ImageRef snapshot(const Screen& screen);
    // An external screen of that size in points and scale comes (with its
    // mode, the size in pixels, and a 640 x 480 mode beside it), or goes:
    // the connect and disconnect notifications; its windows return to the
    // main screen. Connecting while one is connected replaces it.
    static Screen& connectScreen(Size size, double scale);
    // The same with the modes it offers, in that order, in place of its own
    // pixels and 640 x 480: its mode is its own pixels when they are listed,
    // else the first, and its points follow that mode. An empty list is
    // the default one.
    static Screen& connectScreen(Size size, double scale, const std::vector<ScreenMode>& modes);
    static void disconnectScreen();
    // False when the picture cannot be made or written (with what failed in
    // `failure` when the file itself did).
    static bool savePng(const std::string& path, double scale, ORX::SaveFailure* failure = nullptr,
                        const Screen* screen = nullptr);
    // Windows and their views, one a line, indented by depth: class,
    // identifier, frame, and alpha, hidden and tag where not the default.
    static std::string dumpTree();
    static std::string describe(View& view);
};

} // namespace pf

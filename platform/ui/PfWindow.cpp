/*
 * Keeps the shown windows, the key window and the screens, draws the windows into bitmaps and
 * drives the whole interface from code. The Driver turns touches, keys, text and application
 * events into calls on the application or on the responder that currently takes the keys. After an
 * input it drains the main run loop and lays out the windows, so the next call or picture sees the
 * settled state. Windows enter a shared list when first shown, and sorted copies of that list
 * decide drawing order, hit testing and which modal window comes first.
 */
#include "platform/ui/PfWindow.h"

#include "foundation/engine/SaveBeside.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfClock.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfEvent.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <utility>
#include <vector>

namespace pf {

namespace {
// Plain pointers that own nothing, in the order of first showing. The window's destructor must
// take its entry out, or later walks would use a dead window.
std::vector<Window*>& shownWindows()
{
    static std::vector<Window*> list;
    return list;
}
Window* g_keyWindow = nullptr;
uint64_t g_showCount = 0;

// Hooks the layout of all windows into the main run loop's turns. The flag matters because show()
// comes here on every call and a second observer would repeat the layout.
void ensureTurnObserver()
{
    static bool added = false;
    if (!added)
    {
        added = true;
        RunLoop::main().addTurnObserver([] { Window::layoutAll(); });
    }
}

std::string number(double v)
{
    // Whole values print without decimals, so 44.0 gives "44". The bound keeps the cast within
    // long long and sends infinity to the formatted path; 20.5 becomes "20.500" there and is
    // trimmed to "20.5".
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return std::to_string(static_cast<long long>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    return s;
}
} // namespace

const char* const ScreenDidConnectNotification = "ScreenDidConnectNotification";
const char* const ScreenDidDisconnectNotification = "ScreenDidDisconnectNotification";
const char* const ScreenModeDidChangeNotification = "ScreenModeDidChangeNotification";

Screen& Screen::main()
{
    static Screen screen;
    return screen;
}

namespace {
std::unique_ptr<Screen>& externalScreen()
{
    // Null while no external display is connected; there is at most one at a time.
    static std::unique_ptr<Screen> s;
    return s;
}
} // namespace

std::vector<Screen*> Screen::screens()
{
    std::vector<Screen*> out{&main()};
    if (externalScreen())
        out.push_back(externalScreen().get());
    return out;
}

void Screen::setCurrentMode(const ScreenMode& mode)
{
    RunLoop::checkMainThread();
    // A mode the screen does not list, or the one already set, changes nothing and posts nothing.
    if (std::find(m_modes.begin(), m_modes.end(), mode) == m_modes.end() || mode == m_mode)
        return;
    m_mode = mode;
    // The points follow the pixels at the screen's scale.
    m_size = Size{mode.size.w / m_scale, mode.size.h / m_scale};
    NotificationCenter::defaultCenter().post(ScreenModeDidChangeNotification, this);
}

Screen& Window::screen() const
{
    // The stored pointer is only compared with the screens that exist now, not dereferenced, so a
    // null or outdated one falls back to the main screen.
    for (Screen* s : Screen::screens())
        if (s == m_screen)
            return *s;
    return Screen::main();
}

void Window::setScreen(Screen& screen)
{
    // The main screen is stored as null, which screen() resolves back to it.
    m_screen = screen.isMain() ? nullptr : &screen;
    layer().setContentsScale(screen.scale());
}

Screen& Driver::connectScreen(Size size, double scale)
{
    return connectScreen(size, scale, {});
}

// Replaces an external screen that is already there, going through the full disconnect first so
// that its windows and observers hear of it.
Screen& Driver::connectScreen(Size size, double scale, const std::vector<ScreenMode>& modes)
{
    RunLoop::checkMainThread();
    if (externalScreen())
        disconnectScreen();
    auto s = std::make_unique<Screen>();
    s->configure(size, scale);
    s->m_idiom = Screen::Idiom::Tablet; // an external display is no phone
    // The screen's own mode in whole pixels, rounded up: 1024 x 768 points at scale 2 give 2048 x
    // 1536.
    const ScreenMode own{Size{std::ceil(size.w * s->m_scale), std::ceil(size.h * s->m_scale)}, 1};
    if (modes.empty())
    {
        s->m_modes.push_back(own);
        if (!(own == ScreenMode{Size{640, 480}, 1}))
            s->m_modes.push_back(ScreenMode{Size{640, 480}, 1});
        s->m_mode = own;
    }
    else
    {
        // Modes smaller than one pixel on a side and repeated ones are dropped, which may leave
        // the list empty.
        for (const ScreenMode& m : modes)
            if (m.size.w >= 1 && m.size.h >= 1 && std::find(s->m_modes.begin(), s->m_modes.end(), m) == s->m_modes.end())
                s->m_modes.push_back(m);
        // The own mode wins if it is listed or nothing usable was given; otherwise the first
        // listed mode is taken. The size in points then follows: asked for 1024 x 768 at scale 2
        // but given only 1280 x 720, the screen ends up as 640 x 360 points.
        s->m_mode = std::find(s->m_modes.begin(), s->m_modes.end(), own) != s->m_modes.end() || s->m_modes.empty()
                        ? own
                        : s->m_modes.front();
        if (s->m_modes.empty())
            s->m_modes.push_back(own);
        s->m_size = Size{s->m_mode.size.w / s->m_scale, s->m_mode.size.h / s->m_scale};
    }
    // Stored before the notification goes out, so observers already find the screen in
    // Screen::screens().
    externalScreen() = std::move(s);
    NotificationCenter::defaultCenter().post(ScreenDidConnectNotification, externalScreen().get());
    runUntilIdle();
    return *externalScreen();
}

void Driver::disconnectScreen()
{
    RunLoop::checkMainThread();
    if (!externalScreen())
        return;
    // Its windows come back to the main screen before it goes.
    for (Window* w : shownWindows())
        if (w->m_screen == externalScreen().get())
            w->setScreen(Screen::main());
    // Moved out first, so observers no longer find the screen in the list, yet the object they are
    // handed lives until this function returns.
    std::unique_ptr<Screen> gone = std::move(externalScreen());
    NotificationCenter::defaultCenter().post(ScreenDidDisconnectNotification, gone.get());
    runUntilIdle();
}

void Screen::configure(Size size, double scale)
{
    m_size = size;
    m_scale = scale > 0 ? scale : 1;
    // The shorter side decides, so turning the screen does not change the idiom: 1024 x 768 is a
    // tablet, 1024 x 600 a phone.
    m_idiom = std::min(size.w, size.h) >= 768 ? Idiom::Tablet : Idiom::Phone;
}

Window::Window()
{
    RunLoop::checkMainThread();
    // A new window stays hidden and out of the list until show().
    layer().setHidden(true);
    layer().setContentsScale(Screen::main().scale());
}

Window::~Window()
{
    auto& list = shownWindows();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The key window is a plain pointer as well and must not outlive its window.
    if (g_keyWindow == this)
        g_keyWindow = nullptr;
}

void Window::setWindowLevel(double level)
{
    RunLoop::checkMainThread();
    m_level = level;
}

void Window::show()
{
    ensureTurnObserver();
    setHidden(false);
    auto& list = shownWindows();
    // A window shown again keeps its place in the list and its order number, so showing it a
    // second time does not raise it above others of its level.
    if (std::find(list.begin(), list.end(), this) == list.end())
    {
        m_shownOrder = ++g_showCount;
        list.push_back(this);
    }
}

void Window::makeKeyAndVisible()
{
    RunLoop::checkMainThread();
    show();
    g_keyWindow = this;
}

void Window::makeVisible()
{
    RunLoop::checkMainThread();
    show();
}

Responder* Window::nextResponder() const
{
    return &Application::shared();
}

void Window::makeKeyWindow()
{
    RunLoop::checkMainThread();
    g_keyWindow = this;
}

bool Window::isKeyWindow() const
{
    return g_keyWindow == this;
}

Window* Window::keyWindow()
{
    return g_keyWindow;
}

std::vector<Window*> Window::windows()
{
    RunLoop::checkMainThread();
    // A copy, so code run while walking the result may show further windows without upsetting the
    // loop.
    std::vector<Window*> list = shownWindows();
    std::stable_sort(list.begin(), list.end(), [](const Window* a, const Window* b) {
        // Back to front: by level, then by first showing. Windows shown as A at level 0, B at
        // level 1 and C at level 0 come out as A, C, B.
        return a->m_level < b->m_level || (a->m_level == b->m_level && a->m_shownOrder < b->m_shownOrder);
    });
    return list;
}

Responder* Window::modalResponder() const
{
    Ref<Responder> r = m_modalResponder.lock();
    // The strong reference ends here, so a caller that runs code on the responder has to hold its
    // own.
    return r.get();
}

Window* Window::modalWindow()
{
    // Walked from the front, so the topmost modal window wins. The list can hold hidden windows,
    // and those must not capture the keys.
    const std::vector<Window*> list = windows();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (!(*it)->isHidden() && (*it)->modalResponder())
            return *it;
    return nullptr;
}

void Window::layoutAll()
{
    for (Window* w : windows())
        w->layoutIfNeeded();
}

std::unique_ptr<pg::Context> Compositor::compose(double scale, const Screen* screen)
{
    std::unique_ptr<pg::Context> c;
    if (!composeInto(c, scale, screen))
        return nullptr;
    return c;
}

// Draws into the caller's frame and makes a new bitmap only if there is none or its size differs,
// so one frame can serve many pictures. Returns false for a size that is out of range or a bitmap
// that cannot be made.
bool Compositor::composeInto(std::unique_ptr<pg::Context>& frame, double scale, const Screen* screen)
{
    RunLoop::checkMainThread();
    if (!screen)
        screen = &Screen::main();
    const Size size = screen->size();
    // The small subtraction absorbs rounding noise: a product of 480.0000000001 stays 480 pixels
    // instead of becoming 481.
    const double pw = std::ceil(size.w * scale - 1e-9), ph = std::ceil(size.h * scale - 1e-9);
    // Written as a negated condition so that NaN fails too; it also guards the casts to int below.
    if (!(pw >= 1 && ph >= 1 && pw <= pg::kMaxImageSide && ph <= pg::kMaxImageSide))
        return false;
    if (!frame || frame->width() != int(pw) || frame->height() != int(ph))
    {
        frame = pg::Context::createBitmap(int(pw), int(ph));
        if (!frame)
            return false;
    }
    pg::Context& c = *frame;
    // Paired with the restore at the end; without it the flip and scale would pile up on a reused
    // frame.
    c.save();
    // Black where no window covers the screen.
    c.setFillColor(pg::Rgba{0, 0, 0, 1});
    c.fillRect(pg::Rect{0, 0, pw, ph});
    // Points, y down from the top-left.
    c.translateCTM(0, ph);
    // With the move above, this flips the bitmap's upward y: at scale 2 the point (10, 20) lands
    // at x 20 and 40 pixels below the top edge.
    c.scaleCTM(scale, -scale);
    for (Window* w : Window::windows())
        if (&w->screen() == screen)
            w->layer().render(c, scale);
    c.restore();
    return true;
}

void Driver::runUntilIdle()
{
    // The run loop goes first because its work may change views, which the layout then settles.
    RunLoop::main().runUntilIdle();
    Window::layoutAll();
}

namespace {
// Fingers of their own for taps, drags and pinches.
constexpr int kTapFinger = 1000;
constexpr int kPinchFinger = 1001;

bool sendOne(int finger, Touch::Phase phase, pg::Point p)
{
    // Sends one finger as an event of its own and settles before returning, but reports what the
    // application said about the touch itself.
    const bool ok = Application::shared().sendTouches({{finger, int(phase), p}});
    Driver::runUntilIdle();
    return ok;
}
} // namespace

bool Driver::touchDown(int finger, pg::Point p)
{
    return sendOne(finger, Touch::Phase::Began, p);
}

bool Driver::touchMove(int finger, pg::Point p)
{
    return sendOne(finger, Touch::Phase::Moved, p);
}

bool Driver::touchUp(int finger, pg::Point p)
{
    return sendOne(finger, Touch::Phase::Ended, p);
}

bool Driver::touchCancel(int finger, pg::Point p)
{
    return sendOne(finger, Touch::Phase::Cancelled, p);
}

void Driver::tap(pg::Point p, int count)
{
    for (int i = 0; i < count; ++i)
    {
        touchDown(kTapFinger, p);
        touchUp(kTapFinger, p);
    }
}

void Driver::drag(pg::Point from, pg::Point to, int steps, double seconds)
{
    // At least one step, which also keeps the divisions below from dividing by zero.
    steps = std::max(1, steps);
    touchDown(kTapFinger, from);
    for (int i = 1; i <= steps; ++i)
    {
        if (seconds > 0)
            advance(seconds / steps);
        // The last step gives exactly 1, so the finger reaches the target before it lifts. From x
        // 0 to 100 in 4 steps the moves go to 25, 50, 75 and 100, each after a quarter of the
        // time.
        const double f = double(i) / steps;
        touchMove(kTapFinger, pg::Point{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    touchUp(kTapFinger, to);
}

void Driver::pinch(pg::Point centre, double fromSpan, double toSpan, int steps, double seconds)
{
    steps = std::max(1, steps);
    auto send = [&](int phase, double span) {
        // Both fingers travel in one event, level with the centre: a span of 100 around x 160 puts
        // them at 110 and 210.
        Application::shared().sendTouches({{kTapFinger, phase, pg::Point{centre.x - span / 2, centre.y}},
                                           {kPinchFinger, phase, pg::Point{centre.x + span / 2, centre.y}}});
        runUntilIdle();
    };
    send(int(Touch::Phase::Began), fromSpan);
    for (int i = 1; i <= steps; ++i)
    {
        if (seconds > 0)
            advance(seconds / steps);
        send(int(Touch::Phase::Moved), fromSpan + (toSpan - fromSpan) * i / steps);
    }
    send(int(Touch::Phase::Ended), toSpan);
}

namespace {
// Who takes the keys: the first responder, unless a modal window (an
// alert) is shown and the first responder is outside it, then the alert;
// or a view that holds the keys (a popover, a menu) is shown and the first
// responder is outside it, then that view.
Responder* keyResponder()
{
    Responder* first = Responder::firstResponder();
    // Null if there is no first responder or it is not a view; both then count as outside the
    // modal window or the holder.
    const View* view = dynamic_cast<const View*>(first);
    // Checked before the key holder, so a modal window takes precedence over an open popover or
    // menu.
    if (Window* modal = Window::modalWindow())
        return view && view->isDescendantOfView(modal) ? first : modal->modalResponder();
    if (View* holder = View::keyHolder())
        if (!view || !view->isDescendantOfView(holder))
            return holder;
    return first;
}

KeyInput* keyInput()
{
    return dynamic_cast<KeyInput*>(keyResponder());
}

// How much of the view the screen shows, in its window's points (0 when
// it or a superview is hidden or transparent, or it lies outside).
double shownArea(const View& view)
{
    const Window* window = view.window();
    if (!window)
        return 0;
    // Walks up to the root, since one hidden or nearly transparent superview is enough to hide the
    // view.
    for (const View* v = &view; v; v = v->superview())
        if (v->isHidden() || v->alpha() < 0.01)
            return 0;
    const pg::Rect r = view.convertRectToView(view.bounds(), nullptr);
    const pg::Rect w = window->bounds();
    const double cw = std::min(r.x + r.w, w.x + w.w) - std::max(r.x, w.x);
    const double ch = std::min(r.y + r.h, w.y + w.h) - std::max(r.y, w.y);
    // Each side is tested by itself: a view apart in both directions could give -10 and -5, whose
    // product would pass for an area of 50. Clipping by superviews is not counted, just the
    // window's bounds.
    return cw > 0 && ch > 0 ? cw * ch : 0;
}

void collectShown(View& view, std::vector<std::pair<double, View*>>& out)
{
    if (view.isHidden() || view.alpha() < 0.01)
        return;
    const double area = shownArea(view);
    // A view outside the window is left out, but its subviews are still visited because they may
    // reach into it.
    if (area > 0)
        out.emplace_back(area, &view);
    for (const Ref<View>& sub : view.subviews())
        collectShown(*sub, out);
}

// The page keys: the first responder's view and its superviews, then the
// views inside it, then the top window's; the views inside a view are
// asked largest first.
bool scrollPageAround(Responder* first, int direction)
{
    auto inside = [direction](View& root) {
        std::vector<std::pair<double, View*>> shown;
        collectShown(root, shown);
        // The stable sort keeps a view ahead of its subviews when their areas are equal, as
        // collectShown adds the parent first.
        std::stable_sort(shown.begin(), shown.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& s : shown)
            if (s.second->scrollPage(direction))
                return true;
        return false;
    };
    View* view = dynamic_cast<View*>(first);
    if (view && shownArea(*view) > 0)
    {
        // The nearest view that can scroll takes the key, and the search ends with the first one
        // that accepts it.
        for (View* v = view; v; v = v->superview())
            if (v->scrollPage(direction))
                return true;
        if (inside(*view))
            return true;
    }
    Window* top = Window::modalWindow();
    if (!top)
        top = Window::keyWindow();
    return top && inside(*top);
}

int pageDirection(const std::string& name, unsigned modifiers)
{
    // 1 pages down, -1 pages up and 0 means not a page key, so callers can use the result as a
    // condition. A modifier turns the key back into an ordinary one.
    if (modifiers != 0)
        return 0;
    return name == "PageDown" ? 1 : name == "PageUp" ? -1 : 0;
}
} // namespace

void Driver::scrollWheel(pg::Point p, double dxLines, double dyLines)
{
    RunLoop::checkMainThread();
    const std::vector<Window*> list = Window::windows();
    // From the front, the first main-screen window with a view under the point gets the wheel.
    // Windows behind it are not asked, even if none of its views scrolls.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
    {
        if (!(*it)->screen().isMain())
            continue;
        View* hit = (*it)->hitTest((*it)->layer().convertPointFrom(p, nullptr));
        if (!hit)
            continue;
        // Holds the hit view while handlers run, since they may remove it from its window.
        Ref<Object> keep = hit->weak_from_this().lock();
        for (View* v = hit; v; v = v->superview())
            if (v->scrollWheel(dxLines, dyLines))
                break;
        break;
    }
    runUntilIdle();
}

void Driver::key(const std::string& name, unsigned modifiers)
{
    RunLoop::checkMainThread();
    // Both lookups give the same responder, the second seen as a text input. Plain Backspace,
    // Return and Tab edit text directly; other keys, or these with modifiers, are offered as key
    // commands. Without a responder only the page keys do something.
    Responder* first = keyResponder();
    KeyInput* input = keyInput();
    if (input && modifiers == 0 && (name == "Backspace" || name == "BackSpace"))
        input->deleteBackward();
    else if (input && modifiers == 0 && name == "Return")
        input->insertText(u"\n");
    else if (input && modifiers == 0 && name == "Tab")
        input->insertText(u"\t");
    else if (first)
    {
        Ref<Object> keep = first->weak_from_this().lock();
        // The desktop's editing keys (Ctrl+C, X, V, A, Z, Ctrl+Shift+Z) a
        // responder does not take itself go to the chain's edit actions:
        // the screens' copy, paste, select all, undo and redo.
        if (!first->performKeyCommand(name, modifiers))
        {
            // Reached only after the responder declined the key, so one with its own use for the
            // page keys keeps them.
            if (const int direction = pageDirection(name, modifiers))
                scrollPageAround(first, direction);
            else
                performEditShortcut(*first, name, modifiers);
        }
    }
    else if (const int direction = pageDirection(name, modifiers))
        scrollPageAround(nullptr, direction);
    runUntilIdle();
}

void Driver::rotate(DeviceOrientation orientation)
{
    RunLoop::checkMainThread();
    Application::shared().setDeviceOrientation(orientation);
    runUntilIdle();
}

bool Driver::openURL(const std::u16string& url, const std::u16string& sourceApplication)
{
    RunLoop::checkMainThread();
    const bool taken = Application::shared().handleOpenURL(url, sourceApplication, Value());
    runUntilIdle();
    return taken;
}

// A responder that is no text input gets the text through insertTypedText instead; with no
// responder at all it is dropped.
void Driver::text(const std::u16string& text)
{
    RunLoop::checkMainThread();
    // Text goes where the keys go: never to a screen behind an alert or a
    // popover.
    if (KeyInput* input = keyInput())
        input->insertText(text);
    else if (Responder* first = keyResponder())
    {
        Ref<Object> keep = first->weak_from_this().lock();
        first->insertTypedText(text);
    }
    runUntilIdle();
}

void Driver::markedText(const std::u16string& text, size_t selectionStart, size_t selectionLength)
{
    RunLoop::checkMainThread();
    // Marked text needs a text input; for any other responder the call only settles the loop.
    if (KeyInput* input = keyInput())
        input->setMarkedText(text, selectionStart, selectionLength);
    runUntilIdle();
}

void Driver::unmarkText()
{
    RunLoop::checkMainThread();
    if (KeyInput* input = keyInput())
        input->unmarkText();
    runUntilIdle();
}

void Driver::shake()
{
    Application::shared().sendMotion(MotionType::Shake);
    runUntilIdle();
}

void Driver::resignActive()
{
    Application::shared().resignActive();
    runUntilIdle();
}

void Driver::enterBackground()
{
    Application::shared().enterBackground();
    runUntilIdle();
}

void Driver::enterForeground()
{
    Application::shared().enterForeground();
    runUntilIdle();
}

void Driver::becomeActive()
{
    Application::shared().becomeActive();
    runUntilIdle();
}

void Driver::terminate()
{
    Application::shared().terminate();
    runUntilIdle();
}

void Driver::memoryWarning()
{
    Application::shared().memoryWarning();
    runUntilIdle();
}

void Driver::advance(double seconds)
{
    // Zero, negative, NaN or infinite times move no clock but still let pending work run.
    if (!(seconds > 0) || !std::isfinite(seconds))
    {
        runUntilIdle();
        return;
    }
    Clock& clock = Clock::current();
    // A virtual clock is simply moved forward; a real one has to be waited out, with the run loop
    // working until the deadline. The cast relies on isVirtual() being true only for a
    // VirtualClock.
    if (clock.isVirtual())
        static_cast<VirtualClock&>(clock).advance(seconds);
    else
        RunLoop::main().runUntil(clock.now() + seconds);
    runUntilIdle();
}

pg::ImageRef Driver::snapshot(const Screen& screen)
{
    runUntilIdle();
    std::unique_ptr<pg::Context> c = Compositor::compose(screen.scale(), &screen);
    return c ? c->snapshot() : nullptr;
}

pg::ImageRef Driver::snapshot(double scale)
{
    runUntilIdle();
    // Zero, a negative value or NaN stands for the screen's own scale.
    if (!(scale > 0))
        scale = Screen::main().scale();
    std::unique_ptr<pg::Context> c = Compositor::compose(scale);
    return c ? c->snapshot() : nullptr;
}

bool Driver::savePng(const std::string& path, double scale, ORX::SaveFailure* failure, const Screen* screen)
{
    runUntilIdle();
    if (!screen)
        screen = &Screen::main();
    if (!(scale > 0))
        scale = screen->scale();
    std::unique_ptr<pg::Context> c = Compositor::compose(scale, screen);
    // If the picture cannot be composed, this returns false without writing to failure, so callers
    // should check the result first.
    return c && c->savePng(path, failure);
}

// Builds one line per view and adds most properties only when they differ from the default, so a
// plain view gives little more than its class and "frame 0 20.5 100 44".
std::string Driver::describe(View& view)
{
    std::string line = view.className();
    if (!view.identifier().empty())
        line += " " + view.identifier();
    const pg::Rect f = view.frame();
    line += " frame " + number(f.x) + " " + number(f.y) + " " + number(f.w) + " " + number(f.h);
    const pg::Rect b = view.bounds();
    if (b.x != 0 || b.y != 0)
        line += " origin " + number(b.x) + " " + number(b.y);
    if (view.alpha() != 1)
        line += " alpha " + number(view.alpha());
    if (view.isHidden())
        line += " hidden";
    if (view.tag() != 0)
        line += " tag " + std::to_string(view.tag());
    if (Window* w = dynamic_cast<Window*>(&view))
        if (w->isKeyWindow())
            line += " key";
    return line + view.describeState();
}

namespace {
void dumpView(View& view, int depth, std::string& out)
{
    // Two spaces per level: a view three levels below its window is indented by six. Hidden views
    // are dumped as well, marked by describe().
    out.append(size_t(depth) * 2, ' ');
    out += Driver::describe(view);
    out += '\n';
    for (const auto& s : view.subviews())
        dumpView(*s, depth + 1, out);
}
} // namespace

std::string Driver::dumpTree()
{
    runUntilIdle();
    std::string out;
    // Windows appear from back to front, the same order in which they are drawn.
    for (Window* w : Window::windows())
        dumpView(*w, 0, out);
    return out;
}

} // namespace pf

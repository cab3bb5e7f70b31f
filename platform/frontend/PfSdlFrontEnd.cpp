#include "platform/frontend/PfSdlFrontEnd.h"

#include "platform/frontend/PfSdlEventMap.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfPasteboard.h"
#include "platform/ui/PfLayer.h"
#include "platform/ui/PfResponder.h"
#include "platform/ui/PfWindow.h"

#include <SDL.h>
#include <dlfcn.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace pf {

namespace {
constexpr double kFrameInterval = 1.0 / 60;
// An event of our own that wakes the event wait when a task is posted.
Uint32 g_wakeEvent = 0;
} // namespace

// Mirrors the general pasteboard's string with the desktop clipboard: each
// change of ours goes onto the clipboard; a clipboard text that differs
// from what we last put there (another program copied) becomes our one
// item.
class ClipboardBridge
{
public:
    void start() { m_seen = Pasteboard::general().changeCount(); }
    // After our changes (once a loop turn): a cheap check of the count.
    void putOurs()
    {
        Pasteboard& board = Pasteboard::general();
        const int64_t count = board.changeCount();
        if (count == m_seen)
            return;
        m_seen = count;
        const std::u16string text = board.string();
        if (m_put && text == m_last)
            return;
        std::string bytes;
        ORX::AppendUtf8(bytes, reinterpret_cast<const unsigned short*>(text.data()), text.size());
        if (SDL_SetClipboardText(bytes.c_str()) == 0)
        {
            m_last = text;
            m_put = true;
        }
    }
    void takeTheirs()
    {
        if (!SDL_HasClipboardText())
            return;
        char* raw = SDL_GetClipboardText();
        if (!raw)
            return;
        std::u16string text;
        try
        {
            const ORX::zvstring s = ORX::FromUtf8(raw);
            text.assign(s.begin(), s.end());
        }
        catch (const CsException&)
        {
            // Not UTF-8: not taken.
            SDL_free(raw);
            return;
        }
        SDL_free(raw);
        if (text.empty() || (m_put && text == m_last))
            return;
        Pasteboard& board = Pasteboard::general();
        if (board.string() != text)
            board.setString(text);
        m_last = text;
        m_put = true;
        m_seen = board.changeCount();
    }

private:
    std::u16string m_last; // what we last put there or took from there
    bool m_put = false;
    int64_t m_seen = 0;
};

class FrontEndSink : public DriverSink
{
public:
    explicit FrontEndSink(ClipboardBridge& clipboard) : m_clipboard(clipboard) {}
    void clipboardChanged() override { m_clipboard.takeTheirs(); }
    void toggleExternalScreen() override
    {
        if (toggle)
            toggle();
    }
    std::function<void()> toggle;

private:
    ClipboardBridge& m_clipboard;
};

struct SdlFrontEnd::Impl
{
    Options options;
    SDL_Window* window = nullptr;
    ClipboardBridge clipboard;
    FrontEndSink sink{clipboard};
    SdlEventMap map{sink};
    std::vector<uint32_t> previous; // the last picture shown
    std::unique_ptr<pg::Context> frame; // composed into again for each picture
    int pictureW = 0, pictureH = 0;
    bool textInput = false;
    double lastFrame = -1;
    bool sdlStarted = false;
    // The external screen's window (Ctrl+E), its picture's pixels as last
    // shown.
    SDL_Window* external = nullptr;
    std::vector<uint32_t> externalPrevious;

    static constexpr int kExternalW = 1024, kExternalH = 768;
    void toggleExternal()
    {
        if (external)
        {
            SDL_DestroyWindow(external);
            external = nullptr;
            externalPrevious.clear();
            Driver::disconnectScreen();
            return;
        }
        external = SDL_CreateWindow((options.title + " (external)").c_str(), SDL_WINDOWPOS_UNDEFINED,
                                    SDL_WINDOWPOS_UNDEFINED, kExternalW, kExternalH, 0);
        if (external)
            Driver::connectScreen(Size{double(kExternalW), double(kExternalH)}, 1);
    }
    // Events of the external window are not the device's input.
    bool isExternalEvent(const SDL_Event& e) const
    {
        if (!external)
            return false;
        const Uint32 id = SDL_GetWindowID(external);
        switch (e.type)
        {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return e.button.windowID == id;
        case SDL_MOUSEMOTION: return e.motion.windowID == id;
        case SDL_MOUSEWHEEL: return e.wheel.windowID == id;
        case SDL_WINDOWEVENT: return e.window.windowID == id;
        case SDL_KEYDOWN:
        case SDL_KEYUP: return false; // keys go to the device wherever typed
        default: return false;
        }
    }
    // The main window losing the focus to our own external window is no
    // change of the application's state.
    bool focusGoesToExternal(const SDL_Event& e)
    {
        if (!external || e.type != SDL_WINDOWEVENT || e.window.event != SDL_WINDOWEVENT_FOCUS_LOST)
            return false;
        SDL_PumpEvents();
        SDL_Event next[32];
        const int n = SDL_PeepEvents(next, 32, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
        const Uint32 id = SDL_GetWindowID(external);
        for (int i = 0; i < n; ++i)
            if (next[i].window.windowID == id && next[i].window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                return true;
        return false;
    }

    void presentExternal()
    {
        std::vector<Screen*> screens = Screen::screens();
        if (!external || screens.size() < 2)
            return;
        std::unique_ptr<pg::Context> c = Compositor::compose(screens[1]->scale(), screens[1]);
        if (!c)
            return;
        cairo_surface_t* surface = cairo_get_target(c->cairo());
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        if (!data)
            return;
        std::vector<uint32_t> now(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            std::memcpy(now.data() + size_t(y) * w, data + size_t(y) * stride, size_t(w) * 4);
        if (now == externalPrevious)
            return;
        externalPrevious.swap(now);
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(data, w, h, 32, stride, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* target = SDL_GetWindowSurface(external);
        if (source && target)
        {
            SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(source, nullptr, target, nullptr);
            SDL_UpdateWindowSurface(external);
        }
        SDL_FreeSurface(source);
    }

    // Drawable pixels per window point (1 on X11), as the window now has.
    double density() const
    {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetWindowSizeInPixels(window, &pw, &ph);
        return ww > 0 && pw > 0 ? double(pw) / ww : 1.0;
    }

    // The screen's picture in the drawable's pixels, letterboxed.
    SDL_Rect placement() const
    {
        int pw = 0, ph = 0;
        SDL_GetWindowSizeInPixels(window, &pw, &ph);
        const pg::Rect r = SdlWindowGeometry::placement(pictureW, pictureH, Screen::main().scale(), options.zoom,
                                                        density(), pw, ph);
        return SDL_Rect{int(r.x), int(r.y), int(r.w), int(r.h)};
    }

    // Pointer events come in window points: the picture's place in them.
    void updateGeometry()
    {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        const SDL_Rect r = placement();
        const double d = density();
        map.setGeometry(Size{double(ww), double(wh)}, pg::Rect{r.x / d, r.y / d, r.w / d, r.h / d},
                        Screen::main().size());
    }

    // Text input only while a responder that takes key input is first, so
    // that letters typed elsewhere make no text events.
    void followTextInput()
    {
        Responder* first = Responder::firstResponder();
        KeyInput* input = dynamic_cast<KeyInput*>(first);
        const bool wants = input != nullptr || (first && first->takesTypedText());
        if (wants && !textInput)
            SDL_StartTextInput();
        else if (!wants && textInput)
            SDL_StopTextInput();
        textInput = wants;
        // The caret, when the responder shows one, is where an input
        // method places its window: from the view's coordinates to the
        // screen's points, then to the window's.
        pg::Rect caret;
        View* view = dynamic_cast<View*>(first);
        if (!input || !view || !view->window() || !input->caretRect(caret))
            return;
        const pg::Rect inWindow = view->convertRectToView(caret, nullptr);
        const pg::Rect onScreen = view->window()->layer().convertRectTo(inWindow, nullptr);
        const SDL_Rect pixels = placement();
        const double d = density();
        const pg::Rect place{pixels.x / d, pixels.y / d, pixels.w / d, pixels.h / d};
        const Size screen = Screen::main().size();
        const double fx = place.w / std::max(1.0, screen.w), fy = place.h / std::max(1.0, screen.h);
        SDL_Rect r;
        r.x = int(std::floor(place.x + onScreen.x * fx));
        r.y = int(std::floor(place.y + onScreen.y * fy));
        r.w = std::max(1, int(std::ceil(onScreen.w * fx)));
        r.h = std::max(1, int(std::ceil(onScreen.h * fy)));
        SDL_SetTextInputRect(&r);
    }

    void present(bool full)
    {
        const double scale = Screen::main().scale();
        if (!Compositor::composeInto(frame, scale))
            return;
        pg::Context* c = frame.get();
        cairo_surface_t* surface = cairo_get_target(c->cairo());
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        if (!data)
            return;
        if (w != pictureW || h != pictureH)
        {
            pictureW = w;
            pictureH = h;
            previous.clear();
            full = true;
        }
        // A resize moves the picture in the window: pointers follow it.
        if (full)
            updateGeometry();
        // What changed since the last picture shown: a band of rows and
        // columns.
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        if (full || previous.size() != size_t(w) * h)
        {
            x0 = y0 = 0;
            x1 = w - 1;
            y1 = h - 1;
            previous.assign(size_t(w) * h, 0);
        }
        else
            for (int y = 0; y < h; ++y)
            {
                const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
                const uint32_t* old = previous.data() + size_t(y) * w;
                if (std::memcmp(row, old, size_t(w) * 4) == 0)
                    continue;
                int a = 0, b = w - 1;
                while (row[a] == old[a])
                    ++a;
                while (row[b] == old[b])
                    --b;
                x0 = std::min(x0, a);
                x1 = std::max(x1, b);
                y0 = std::min(y0, y);
                y1 = y;
            }
        if (x1 < 0)
            return;
        for (int y = 0; y < h; ++y)
            std::memcpy(previous.data() + size_t(y) * w, data + size_t(y) * stride, size_t(w) * 4);

        // The composited bitmap is opaque, so its premultiplied pixels are
        // ARGB8888 as they are: the window surface gets them by a blit over
        // the same memory.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(data, w, h, 32, stride, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* target = SDL_GetWindowSurface(window);
        if (!source || !target)
        {
            SDL_FreeSurface(source);
            return;
        }
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        const SDL_Rect place = placement();
        if (full)
            SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        const double fx = double(place.w) / w, fy = double(place.h) / h;
        SDL_Rect from{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
        SDL_Rect to;
        to.x = place.x + int(std::floor(from.x * fx));
        to.y = place.y + int(std::floor(from.y * fy));
        to.w = place.x + int(std::ceil((from.x + from.w) * fx)) - to.x;
        to.h = place.y + int(std::ceil((from.y + from.h) * fy)) - to.y;
        if (place.w == w && place.h == h)
            SDL_BlitSurface(source, &from, target, &to);
        else
            SDL_BlitScaled(source, &from, target, &to);
        SDL_FreeSurface(source);
        if (full)
            SDL_UpdateWindowSurface(window);
        else
            SDL_UpdateWindowSurfaceRects(window, &to, 1);
    }
};

SdlFrontEnd::SdlFrontEnd() : m_impl(new Impl)
{
    m_impl->sink.toggle = [d = m_impl.get()] { d->toggleExternal(); };
}

SdlFrontEnd::~SdlFrontEnd()
{
    RunLoop::main().setWakeHook(nullptr);
    if (m_impl->sdlStarted)
        Pasteboard::setDesktopSync(nullptr);
    if (m_impl->external)
        SDL_DestroyWindow(m_impl->external);
    if (m_impl->window)
        SDL_DestroyWindow(m_impl->window);
    if (m_impl->sdlStarted)
        SDL_Quit();
}

namespace {

// The head of Xlib's error event, as libX11 lays it out (Xlib.h itself is
// not included: its macros clash with ordinary names).
struct XErrorHead
{
    int type;
    void* display;
    unsigned long resourceid;
    unsigned long serial;
    unsigned char error_code;
    unsigned char request_code;
    unsigned char minor_code;
};
using XErrorHandlerFn = int (*)(void*, XErrorHead*);
XErrorHandlerFn g_xDefaultErrorHandler = nullptr;
constexpr unsigned char kBadWindow = 3;
constexpr unsigned char kXChangeProperty = 18;
constexpr unsigned char kXSendEvent = 25;

// SDL wakes its event wait with a message sent to our window over a second
// connection, and answers a clipboard request by writing a property of the
// asking window and sending it a message. The server takes the connections
// in its own order, so a wake sent just before our window is destroyed, or
// an answer to a program that has gone meanwhile, fails with BadWindow:
// harmless, but Xlib's default handler would end the program with status 1.
// Every other error goes to that handler.
int toleratingMessagesToGoneWindows(void* display, XErrorHead* event)
{
    if (event && event->error_code == kBadWindow &&
        (event->request_code == kXSendEvent || event->request_code == kXChangeProperty))
        return 0;
    return g_xDefaultErrorHandler ? g_xDefaultErrorHandler(display, event) : 0;
}

// Installed before SDL starts: SDL puts its own handler in front and gives
// this one back when it stops, and it closes its second connection (where a
// late error is read) after that.
void installXErrorHandler(void* x11)
{
    static bool installed = false;
    if (installed || !x11)
        return;
    using SetFn = XErrorHandlerFn (*)(XErrorHandlerFn);
    if (auto set = reinterpret_cast<SetFn>(dlsym(x11, "XSetErrorHandler")))
    {
        g_xDefaultErrorHandler = set(toleratingMessagesToGoneWindows);
        installed = true;
    }
}

// Starts SDL's video and events (no audio device is opened).
bool startSdl(std::string& error)
{
    // SDL loads the X client libraries itself and unloads them at SDL_Quit;
    // kept loaded, the leak check at exit can still name them for the
    // allocations they keep for the life of the process.
    for (const char* name : {"libX11.so.6", "libXext.so.6", "libXcursor.so.1", "libXi.so.6", "libXrandr.so.2",
                             "libXfixes.so.3", "libXss.so.1", "libXinerama.so.1", "libxkbcommon.so.0"})
    {
        void* library = dlopen(name, RTLD_LAZY | RTLD_NODELETE);
        if (library && std::strcmp(name, "libX11.so.6") == 0)
            installXErrorHandler(library);
    }
    // The window surface is a plain framebuffer: SDL would otherwise keep
    // it in a texture of an OpenGL renderer (software OpenGL under Xvfb).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A click on a window that has just gained the focus acts, as a touch
    // on the device always does. SDL's X11 driver otherwise drops a button
    // press it reads within 10 ms of a focus change, so a program that reads
    // both late, in one go, loses the click.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        error = SDL_GetError();
        return false;
    }
    return true;
}

constexpr Uint32 kWindowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;

} // namespace

double SdlFrontEnd::displayDensity()
{
    // A hidden window tells how many drawable pixels a window point has
    // where windows open; SDL is stopped again, so a program that fails
    // before its window opens leaves nothing started.
    // Without a display to ask (no X or Wayland display named and no
    // driver chosen) there is nothing to measure, and SDL would print its
    // complaints about each driver it tries.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        return 1;
    std::string error;
    if (!startSdl(error))
        return 1;
    double density = 1;
    if (SDL_Window* probe = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 100, 100,
                                             kWindowFlags | SDL_WINDOW_HIDDEN))
    {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(probe, &ww, &wh);
        SDL_GetWindowSizeInPixels(probe, &pw, &ph);
        if (ww > 0 && pw > 0)
            density = double(pw) / ww;
        SDL_DestroyWindow(probe);
    }
    SDL_Quit();
    return density;
}

bool SdlFrontEnd::open(const Options& options, std::string& error)
{
    Impl& d = *m_impl;
    d.options = options;
    if (!(d.options.zoom > 0))
        d.options.zoom = 1;
    if (!startSdl(error))
        return false;
    d.sdlStarted = true;
    g_wakeEvent = SDL_RegisterEvents(1);
    const double scale = Screen::main().scale();
    // The window is made for a density of 1 (X11 always has it); on a
    // denser display it is resized once its density is known.
    int w = 0, h = 0;
    SdlWindowGeometry::windowPoints(Screen::main().size(), scale, d.options.zoom, 1, w, h);
    d.window = SDL_CreateWindow(d.options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                kWindowFlags);
    if (!d.window)
    {
        error = SDL_GetError();
        return false;
    }
    const double density = d.density();
    if (density != 1)
    {
        SdlWindowGeometry::windowPoints(Screen::main().size(), scale, d.options.zoom, density, w, h);
        SDL_SetWindowSize(d.window, w, h);
    }
    SDL_StopTextInput();
    d.clipboard.start();
    // The edit menu reads the desktop's clipboard as Ctrl+V does.
    ClipboardBridge* bridge = &d.clipboard;
    Pasteboard::setDesktopSync([bridge] { bridge->takeTheirs(); });
    // A perform from any thread wakes the event wait (SDL_PushEvent may be
    // called from any thread).
    RunLoop::main().setWakeHook([] {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = g_wakeEvent;
        SDL_PushEvent(&e);
    });
    return true;
}

void SdlFrontEnd::run()
{
    Impl& d = *m_impl;
    RunLoop& loop = RunLoop::main();
    bool quit = false;
    d.present(true);
    if (d.options.firstFrame)
        d.options.firstFrame();
    while (!quit)
    {
        // Sleep until the next timer, animation frame, pinch end or posted
        // task, or an event.
        const double now = Clock::current().now();
        double next = std::min(loop.nextFireDate(), d.map.nextDeadline());
        if (Layer::runningAnimations() > 0)
            next = std::min(next, d.lastFrame + kFrameInterval);
        double wait = loop.hasPendingTasks() ? 0 : next - now;
        wait = std::max(0.0, std::min(wait, 1.0));
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, int(std::ceil(wait * 1000))))
        {
            do
            {
                if (d.isExternalEvent(e))
                {
                    // Closing the external window disconnects its screen.
                    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)
                        d.toggleExternal();
                    d.externalPrevious.clear();
                }
                else if (e.type != g_wakeEvent && !d.focusGoesToExternal(e))
                    quit = d.map.handle(e, Clock::current().now()) || quit;
            } while (!quit && SDL_PollEvent(&e));
        }
        d.map.tick(Clock::current().now());
        Driver::runUntilIdle();
        d.clipboard.putOurs();
        d.followTextInput();
        if (!quit)
        {
            d.present(d.map.takeFullRedraw());
            d.presentExternal();
            d.lastFrame = Clock::current().now();
        }
    }
}

} // namespace pf

// The event map without a display: synthetic SDL events against the calls a
// recording sink receives, in order; and the command-line host links no
// SDL2.
#include "foundation/base/tests/TestTools.h"
#include "platform/frontend/PfSdlEventMap.h"
#include "platform/ui/PfResponder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>
#include <cmath>
#include <cstring>
#include <sstream>

namespace sdl_event_map_test {

// A default stream prints six significant digits without trailing zeros, so 10.0 becomes "10"
// where std::to_string would give "10.000000". It also rounds away tiny floating-point noise, so
// computed positions such as a pinch's 45 and 155 can be compared as text.
std::string fmt(double v)
{
    std::ostringstream o;
    o << v;
    return o.str();
}

// Turns each call on the sink into one entry closed by ';' in a single string. Comparing that
// string checks the calls, their arguments and their order at once, and an unexpected extra call
// fails the test too.
class Recorder : public pf::InputSink
{
public:
    // Grows for the recorder's whole life and is not cleared, so each test makes its own recorder.
    std::string log;
    void add(const std::string& l) { log += l + ";"; }
    void touch(const char* what, int finger, pg::Point p)
    {
        add(std::string(what) + " " + std::to_string(finger) + " " + fmt(p.x) + "," + fmt(p.y));
    }
    void touchDown(int f, pg::Point p) override { touch("down", f, p); }
    void touchMove(int f, pg::Point p) override { touch("move", f, p); }
    void touchUp(int f, pg::Point p) override { touch("up", f, p); }
    void touchCancel(int f, pg::Point p) override { touch("cancel", f, p); }
    // Narrows each UTF-16 unit to one char, which is readable for ASCII only; the texts fed in
    // here, "ab" and "ka", stay within that.
    void text(const std::u16string& t) override { add("text " + std::string(t.begin(), t.end())); }
    void markedText(const std::u16string& t, size_t s, size_t l) override
    {
        add("mark " + std::string(t.begin(), t.end()) + " " + std::to_string(s) + " " + std::to_string(l));
    }
    void unmarkText() override { add("unmark"); }
    // The modifiers are logged as a number. The expected log shows Shift as 1, Ctrl as 2 and Alt
    // as 4, added together: Ctrl+Shift+Z gives "key z 3".
    void key(const std::string& name, unsigned m) override { add("key " + name + " " + std::to_string(m)); }
    void scrollWheel(pg::Point p, double dx, double dy) override
    {
        add("wheel " + fmt(p.x) + "," + fmt(p.y) + " " + fmt(dx) + " " + fmt(dy));
    }
    void shake() override { add("shake"); }
    void resignActive() override { add("resign"); }
    void becomeActive() override { add("active"); }
    void enterBackground() override { add("background"); }
    void enterForeground() override { add("foreground"); }
    void terminate() override { add("terminate"); }
    void rotate(int q) override { add("rotate " + std::to_string(q)); }
    void toggleExternalScreen() override { add("external"); }
    void clipboardChanged() override { add("clipboard"); }
};

// SDL_Event is a union, so the whole of it is zeroed before the type is set. Fields a test leaves
// alone then read as zero rather than as stack garbage; the builders below do the same.
SDL_Event plain(Uint32 type)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    return e;
}

// The default source, 0, stands for an ordinary mouse. SDL_TOUCH_MOUSEID marks the mouse event SDL
// makes out of a touch, which must log nothing, as the finger event already reports that touch.
SDL_Event button(Uint32 type, int x, int y, Uint32 which = 0)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Leaves the event's button state at zero even for a drag, so the map has to remember from the
// earlier button event that the button is down.
SDL_Event motion(int x, int y, Uint32 which = 0)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, not as points: (0.5, 0.25) in a 640 x 960
// window is (320, 240), which at zoom 2 is the screen point (160, 120).
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code, Uint16 mod = 0)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    return e;
}

// A wheel's notches (y up, x right) with the pointer at (px, py).
SDL_Event wheel(int y, int px, int py, int x = 0, bool flipped = false)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.x = x;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    // The pointer's position travels in the wheel event itself, so a test needs no motion event
    // before it.
    e.wheel.mouseX = px;
    e.wheel.mouseY = py;
    return e;
}

// Typed text and text being composed use different members of the union, so the type decides which
// one is filled. The start and length count for composed text only; snprintf cuts text that is too
// long and keeps it terminated.
SDL_Event text(Uint32 type, const char* t, int start = 0, int length = 0)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    if (type == SDL_TEXTINPUT)
        std::snprintf(e.text.text, sizeof e.text.text, "%s", t);
    else
    {
        std::snprintf(e.edit.text, sizeof e.edit.text, "%s", t);
        e.edit.start = start;
        e.edit.length = length;
    }
    return e;
}

SDL_Event window(Uint8 event)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

TEST(SdlEventMap, EventsBecomeDriverCallsInOrder)
{
    Recorder sink;
    pf::SdlEventMap map(sink);
    // A 320 x 480 screen at scale 1 shown at zoom 2 in a 640 x 960 window.
    map.setGeometry(pf::Size{640, 960}, pg::Rect{0, 0, 640, 960}, pf::Size{320, 480});
    // One row of the scenario. The rows share one map, so they build on each other: a held button,
    // a held Ctrl or an open pinch carries over to the next row, and moving a row can change what
    // later ones log.
    struct Step
    {
        SDL_Event event;
        // The clock value handed to both tick and handle; it never goes back from one row to the
        // next.
        double time;
        // The result expected from handle: true tells the caller to stop, which among these rows
        // only the window's close does.
        bool ends;
    } steps[] = {
        {motion(20, 20), 0, false},                                 // no button: nothing
        {button(SDL_MOUSEBUTTONDOWN, 20, 40), 0, false},            // finger 0 down at (10, 20)
        {motion(40, 40), 0, false},                                 // moves while down
        {button(SDL_MOUSEBUTTONUP, 40, 40), 0, false},              // up
        {button(SDL_MOUSEBUTTONDOWN, 2, 2, SDL_TOUCH_MOUSEID), 0, false}, // a touch's mouse copy
        {finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), 0, false},        // touch screen: finger 10
        {finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f), 0, false},
        {finger(SDL_FINGERUP, 77, 0.5f, 0.5f), 0, false},
        {wheel(1, 20, 20), 0, false},                               // no Ctrl: scrolling
        {key(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL), 0, false},
        {motion(200, 200), 1, false},
        {wheel(1, 200, 200), 1, false},                             // pinch about (100, 100)
        {wheel(-1, 200, 200), 1.1, false},
        {key(SDL_KEYUP, SDLK_LCTRL), 1.1, false},
        {text(SDL_TEXTINPUT, "ab"), 1.3, false},                    // pinch ended at 1.25 by tick
        {text(SDL_TEXTEDITING, "ka", 1, 1), 1.3, false},
        {text(SDL_TEXTEDITING, ""), 1.3, false},
        {key(SDL_KEYDOWN, SDLK_a), 1.3, false},                     // typed letters come as text
        {key(SDL_KEYDOWN, SDLK_BACKSPACE), 1.3, false},
        {key(SDL_KEYDOWN, SDLK_RETURN), 1.3, false},
        {key(SDL_KEYDOWN, SDLK_TAB), 1.3, false},
        {key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), 1.3, false}, // a line break in a cell
        {key(SDL_KEYDOWN, SDLK_LEFT, KMOD_SHIFT), 1.3, false},
        {key(SDL_KEYDOWN, SDLK_RIGHT), 1.3, false},
        {key(SDL_KEYDOWN, SDLK_UP), 1.3, false},
        {key(SDL_KEYDOWN, SDLK_DOWN), 1.3, false},
        {key(SDL_KEYDOWN, SDLK_HOME), 1.3, false},
        {key(SDL_KEYDOWN, SDLK_END), 1.3, false},
        {key(SDL_KEYDOWN, SDLK_ESCAPE), 1.3, false},
        {key(SDL_KEYDOWN, SDLK_PAGEDOWN), 1.3, false},
        {key(SDL_KEYDOWN, SDLK_PAGEUP), 1.3, false},
        {key(SDL_KEYDOWN, SDLK_c, KMOD_LCTRL), 1.3, false},
        {key(SDL_KEYDOWN, SDLK_z, KMOD_LCTRL | KMOD_LSHIFT), 1.3, false},
        {key(SDL_KEYDOWN, SDLK_v, KMOD_LCTRL), 1.3, false}, // the desktop's text first
        {plain(SDL_CLIPBOARDUPDATE), 1.3, false},
        {key(SDL_KEYDOWN, SDLK_s, KMOD_LCTRL | KMOD_LSHIFT), 1.3, false},
        {key(SDL_KEYDOWN, SDLK_RIGHT, KMOD_LCTRL), 1.3, false},
        {key(SDL_KEYDOWN, SDLK_e, KMOD_LCTRL), 1.3, false},
        {window(SDL_WINDOWEVENT_SHOWN), 1.3, false}, // before the first expose: nothing
        {window(SDL_WINDOWEVENT_HIDDEN), 1.3, false},
        {window(SDL_WINDOWEVENT_FOCUS_GAINED), 1.3, false},
        {window(SDL_WINDOWEVENT_SHOWN), 1.3, false},
        {window(SDL_WINDOWEVENT_EXPOSED), 1.3, false},
        {window(SDL_WINDOWEVENT_FOCUS_LOST), 1.3, false},
        {window(SDL_WINDOWEVENT_FOCUS_GAINED), 1.3, false},
        {window(SDL_WINDOWEVENT_HIDDEN), 1.3, false},
        {window(SDL_WINDOWEVENT_SHOWN), 1.3, false},
        {window(SDL_WINDOWEVENT_MINIMIZED), 1.3, false},
        {window(SDL_WINDOWEVENT_RESTORED), 1.3, false},
        {window(SDL_WINDOWEVENT_CLOSE), 1.3, true},
    };
    for (auto& s : steps)
    {
        // Ticking comes first, so that whatever falls due by this time is logged ahead of the
        // row's own event: at 1.3 the pinch's fingers 900 and 901 are lifted before "text ab".
        map.tick(s.time);
        EXPECT_EQ(map.handle(s.event, s.time), s.ends);
    }
    // The close row has already logged "terminate". A quit after it must still return true, yet
    // add no second entry to the log.
    SDL_Event quit;
    std::memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    EXPECT_TRUE(map.handle(quit, 2)) << "terminates once";
    // Positions are halved by the zoom. The pinch puts two fingers 50 points either side of (100,
    // 100); a notch up spreads them to 45 and 155, a tenth wider, and a notch down brings them
    // back. Rows that must do nothing, such as the Ctrl key alone or the window events before the
    // first expose, leave no entry. Once exposed, hiding or minimising logs "background", and
    // coming back logs "foreground" and then "active".
    EXPECT_EQ(sink.log, "down 0 10,20;move 0 20,20;up 0 20,20;"
                        "down 10 160,120;move 10 160,240;up 10 160,240;wheel 10,10 0 -3;"
                        "down 900 50,100;down 901 150,100;move 900 45,100;move 901 155,100;"
                        "move 900 50,100;move 901 150,100;up 900 50,100;up 901 150,100;"
                        "text ab;mark ka 1 1;unmark;"
                        "key Backspace 0;key Return 0;key Tab 0;key Return 4;key Left 1;key Right 0;key Up 0;key Down 0;"
                        "key Home 0;key End 0;key Escape 0;key PageDown 0;key PageUp 0;key c 2;key z 3;clipboard;key v 2;clipboard;shake;rotate 1;external;"
                        "resign;active;background;foreground;active;background;foreground;active;terminate;");
}

// The wheel alone scrolls where the pointer is, three lines a notch (SDL's
// y is up, ours down through the content); Shift turns it sideways, a
// flipped wheel reports both turned round.
TEST(SdlEventMap, TheWheelScrollsAtThePointer)
{
    Recorder sink;
    pf::SdlEventMap map(sink);
    map.setGeometry(pf::Size{640, 960}, pg::Rect{0, 0, 640, 960}, pf::Size{320, 480});
    // A wheel event carries no modifiers, so the map can learn of Shift only from the key rows.
    // The key-up row must therefore come before the flipped wheel, or that one would turn sideways
    // too.
    const SDL_Event events[] = {
        wheel(-1, 100, 200),                                  // a notch towards the user: down
        wheel(2, 100, 200),                                   // two away: up
        wheel(0, 60, 80, 1),                                  // a tilt to the right
        key(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT), wheel(-1, 60, 80), // Shift: sideways
        key(SDL_KEYUP, SDLK_LSHIFT), wheel(-1, 60, 80, 0, true),       // natural scrolling
        wheel(0, 60, 80),                                     // nothing
    };
    for (const SDL_Event& e : events)
        EXPECT_FALSE(map.handle(e, 0));
    // Eight events give five entries: the two Shift keys and the wheel without notches log
    // nothing. Nothing calls tick here, so scrolling is passed on at once.
    EXPECT_EQ(sink.log, "wheel 50,100 0 3;wheel 50,100 0 -6;wheel 30,40 3 0;wheel 30,40 3 0;wheel 30,40 0 -3;");
}

TEST(SdlEventMap, LetterboxedPointerPositions)
{
    Recorder sink;
    pf::SdlEventMap map(sink);
    // The window was widened: the 320 x 480 picture sits centred in 800 x 480.
    map.setGeometry(pf::Size{800, 480}, pg::Rect{240, 0, 320, 480}, pf::Size{320, 480});
    // The picture starts at x = 240 and is shown at one window point per screen point, so 250 -
    // 240 = 10 while y stays 30.
    map.handle(button(SDL_MOUSEBUTTONDOWN, 250, 30), 0);
    map.handle(button(SDL_MOUSEBUTTONUP, 250, 30), 0);
    EXPECT_EQ(sink.log, "down 0 10,30;up 0 10,30;");
}

std::string rectText(const pg::Rect& r)
{
    std::ostringstream o;
    o << r.x << "," << r.y << " " << r.w << "x" << r.h;
    return o.str();
}

TEST(SdlEventMap, HighDensityDisplays)
{
    // density: drawable pixels per window point; 0 scale = none asked for.
    EXPECT_EQ(pf::SdlWindowGeometry::scaleForDensity(1), 1);
    // Only 1 and 2 come out as scales: 1.25 still counts as plain, 1.5 already gives 2, and 3 is
    // held at 2.
    EXPECT_EQ(pf::SdlWindowGeometry::scaleForDensity(1.25), 1);
    EXPECT_EQ(pf::SdlWindowGeometry::scaleForDensity(1.5), 2);
    EXPECT_EQ(pf::SdlWindowGeometry::scaleForDensity(2), 2);
    EXPECT_EQ(pf::SdlWindowGeometry::scaleForDensity(3), 2);
    struct Case
    {
        // Scale is the screen's pixels per point, zoom the enlargement asked for, and density the
        // display's drawable pixels per window point.
        double scale, zoom, density;
        int windowW, windowH; // window points for a 320 x 480 screen
        std::string picture;  // in the drawable the window then has
    } cases[] = {
        {1, 1, 1, 320, 480, "0,0 320x480"},
        {2, 1, 1, 640, 960, "0,0 640x960"},      // X11 at scale 2: a pixel per pixel
        {2, 1, 2, 320, 480, "0,0 640x960"},      // dense display: same pixels, half the points
        {1, 1, 2, 320, 480, "0,0 640x960"},      // scale 1 there: enlarged, not postage-stamp small
        {2, 1.5, 2, 480, 720, "0,0 960x1440"},   // zoom on top
        {1, 1, 1.25, 320, 480, "0,0 400x600"},   // fractional desktop scaling
        {2, 0.5, 1, 320, 480, "0,0 320x480"},
    };
    for (const Case& c : cases)
    {
        int w = 0, h = 0;
        // The table's widths follow 320 x zoom x max(scale, density) / density. Scale 2, zoom 1.5
        // and density 2 give 480; scale 1 on density 2 gives 320 rather than 160.
        pf::SdlWindowGeometry::windowPoints(pf::Size{320, 480}, c.scale, c.zoom, c.density, w, h);
        EXPECT_EQ(w, c.windowW) << c.scale << " " << c.zoom << " " << c.density;
        EXPECT_EQ(h, c.windowH) << c.scale << " " << c.zoom << " " << c.density;
        // Rebuilds the drawable's size from the window's points. The rounding matters for
        // fractional densities: 320 x 480 points at 1.25 make 400 x 600 pixels.
        const int dw = int(std::lround(w * c.density)), dh = int(std::lround(h * c.density));
        const pg::Rect r =
            pf::SdlWindowGeometry::placement(int(320 * c.scale), int(480 * c.scale), c.scale, c.zoom, c.density, dw, dh);
        EXPECT_EQ(rectText(r), c.picture) << c.scale << " " << c.zoom << " " << c.density;
    }
    // A window widened on a dense display: the picture centred in the
    // drawable's pixels, and pointers, in window points, reach the same
    // screen point as on a plain display.
    const pg::Rect r = pf::SdlWindowGeometry::placement(640, 960, 2, 1, 2, 1600, 960);
    // The spare width is split evenly: (1600 - 640) / 2 = 480.
    EXPECT_EQ(rectText(r), "480,0 640x960");
    Recorder sink;
    pf::SdlEventMap map(sink);
    // The placement is in drawable pixels but pointers come in window points, so the rectangle is
    // divided by the density of 2, giving 240,0 320x480. With the undivided rectangle, a press at
    // x = 250 would fall left of the picture's edge at 480.
    map.setGeometry(pf::Size{800, 480}, pg::Rect{r.x / 2, r.y / 2, r.w / 2, r.h / 2}, pf::Size{320, 480});
    map.handle(button(SDL_MOUSEBUTTONDOWN, 250, 30), 0);
    map.handle(button(SDL_MOUSEBUTTONUP, 250, 30), 0);
    EXPECT_EQ(sink.log, "down 0 10,30;up 0 10,30;");
    // A picture shrunk into a small window keeps its proportions.
    EXPECT_EQ(rectText(pf::SdlWindowGeometry::placement(320, 480, 1, 1, 1, 160, 480)), "0,120 160x240");
}

// Returns what the program printed, standard error merged in, and sets status to its exit code, or
// to -1 if it did not exit normally. When the shell cannot be started, status is left untouched,
// so callers must set it beforehand. The shell splits args into words, so one string can hold
// several options.
std::string runApp(const std::string& args, int& status)
{
    // Each of these ends before a window is opened: no display is needed.
    FILE* p = popen(("'" ZV_ZELVANE_APP "' " + args + " 2>&1").c_str(), "r");
    std::string out;
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    // Reads to the end before pclose, so the program is not cut off while it still has output to
    // write.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    // pclose waits for the program and returns a wait status, which must be decoded before it can
    // be compared with an exit code.
    status = pclose(p);
    status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

TEST(SdlEventMap, TheWindowedHostRefusesBadArgumentsAndScripts)
{
    const std::string dir = zvtest::makeTempDir("zvtest-app");
    // Stops the test here, since an empty name would turn the path below into "/bad.ui" at the
    // root.
    ASSERT_FALSE(dir.empty());
    const std::string bad = dir + "/bad.ui";
    FILE* f = std::fopen(bad.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("view a frame 0 0 10 10\njump a\n", f);
    std::fclose(f);
    struct Case
    {
        // The complete expected output, final newline included. The rows that join a bad option
        // with the bad script expect only the option's message, so options must be refused before
        // the script's error is reported.
        std::string args, out;
    } cases[] = {
        // (Without --script the program runs the suite's application in a
        // window: xvfb_app_check.py checks it.)
        {"--log --script", "zelvane-app: usage: zelvane-app [--script FILE] [--url URL] [--mail FILE] "
                           "[--screen phone|tablet|WxH] [--scale 1|2] [--zoom Z] [--log] [--title T]\n"},
        {"--script " + bad, "zelvane-app: " + bad + ":2: unknown command 'jump'\n"},
        {"--script " + dir + "/none.ui", "zelvane-app: " + dir + "/none.ui: cannot read\n"},
        {"--scale 3 --script " + bad, "zelvane-app: --scale takes 1 or 2\n"},
        {"--zoom 9 --script " + bad, "zelvane-app: --zoom takes a number from 0.25 to 4\n"},
        {"--screen 10 --script " + bad, "zelvane-app: --screen takes phone, tablet or WxH (1 to 4096 points)\n"},
        {"--frobnicate", "zelvane-app: usage: zelvane-app [--script FILE] [--url URL] [--mail FILE] "
                         "[--screen phone|tablet|WxH] [--scale 1|2] [--zoom Z] [--log] [--title T]\n"},
    };
    for (const Case& c : cases)
    {
        // Starts at a value that differs from the expected 2, so a program that never ran cannot
        // pass.
        int status = 0;
        // This call fills in status, so it has to come before the check of the exit code.
        EXPECT_EQ(runApp(c.args, status), c.out) << c.args;
        EXPECT_EQ(status, 2) << c.args;
    }
}

// Reads the built program's dynamic section, which names the shared libraries it links directly,
// and looks for SDL2 among them.
TEST(SdlEventMap, TheCommandLineHostLinksNoSdl)
{
    ZV_REQUIRE_TOOL("readelf");
    FILE* p = popen("readelf -d '" ZV_ZELVANE "'", "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    // A readelf that failed would print no library names, and the search for SDL2 would then
    // succeed without having checked anything.
    ASSERT_EQ(pclose(p), 0);
    // Guards the next check in the same way: output without a single NEEDED entry would lack
    // "libSDL2" as well.
    EXPECT_NE(out.find("NEEDED"), std::string::npos) << "a dynamic section was read";
    EXPECT_EQ(out.find("libSDL2"), std::string::npos);
}

} // namespace sdl_event_map_test

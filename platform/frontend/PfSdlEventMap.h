#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/graphics/PgTypes.h"
#include "platform/ui/PfGeometry.h"

union SDL_Event;

namespace pf {

// The entries of pf::Driver that the front end feeds, behind an interface
// so that a recording one can stand in for it (tests without a display).
class InputSink
{
public:
    virtual ~InputSink() = default;
    virtual void touchDown(int finger, pg::Point p) = 0;
    virtual void touchMove(int finger, pg::Point p) = 0;
    virtual void touchUp(int finger, pg::Point p) = 0;
    virtual void touchCancel(int finger, pg::Point p) = 0;
    virtual void text(const std::u16string& text) = 0;
    virtual void markedText(const std::u16string& text, size_t start, size_t length) = 0;
    virtual void unmarkText() = 0;
    virtual void key(const std::string& name, unsigned modifiers) = 0;
    // The wheel's steps at a point, in lines (x to the right, y down
    // through the content).
    virtual void scrollWheel(pg::Point p, double dxLines, double dyLines) { (void)p, (void)dxLines, (void)dyLines; }
    virtual void shake() = 0;
    virtual void resignActive() = 0;
    virtual void becomeActive() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    virtual void terminate() = 0;
    // Turning the device a quarter turn (+1 clockwise, -1 counter-clockwise).
    virtual void rotate(int quarterTurns) { (void)quarterTurns; }
    // Ctrl+E: an external screen comes, or goes.
    virtual void toggleExternalScreen() {}
    // The desktop clipboard may hold another program's text: on SDL's
    // clipboard update and before Ctrl+V is delivered.
    virtual void clipboardChanged() {}
};

// The sink of the program: pf::Driver's calls.
class DriverSink : public InputSink
{
public:
    void touchDown(int finger, pg::Point p) override;
    void touchMove(int finger, pg::Point p) override;
    void touchUp(int finger, pg::Point p) override;
    void touchCancel(int finger, pg::Point p) override;
    void text(const std::u16string& text) override;
    void markedText(const std::u16string& text, size_t start, size_t length) override;
    void unmarkText() override;
    void key(const std::string& name, unsigned modifiers) override;
    void scrollWheel(pg::Point p, double dxLines, double dyLines) override;
    void shake() override;
    void resignActive() override;
    void becomeActive() override;
    void enterBackground() override;
    void enterForeground() override;
    void terminate() override;
    void rotate(int quarterTurns) override;
};

// How the screen's picture meets a window on a display of some density
// (drawable pixels per window point: 1 on X11, 2 on a high-density display
// of a desktop that scales its windows).
struct SdlWindowGeometry
{
    // The screen's scale when none is asked for: 2 from a density of 1.5
    // up, else 1.
    static double scaleForDensity(double density);
    // The window's size in its own points for a screen of `screen` points
    // at `scale`, shown at `zoom`: one drawable pixel per picture pixel
    // where the display is no denser than the picture, else the screen's
    // points x zoom, so the picture never shrinks below its size in points.
    static void windowPoints(Size screen, double scale, double zoom, double density, int& w, int& h);
    // Where the picture (pictureW x pictureH pixels at `scale`) lies in a
    // drawable of drawableW x drawableH pixels: its pixels x zoom, enlarged
    // by density / scale where the display is denser than the picture,
    // shrunk to fit, centred.
    static pg::Rect placement(int pictureW, int pictureH, double scale, double zoom, double density, int drawableW,
                              int drawableH);
};

// Turns SDL's events into the sink's calls: the left button (finger 0) and
// touch-screen fingers into touches in screen points, Ctrl + wheel into a
// pinch of two fingers about the pointer (ended 150 ms after the last wheel
// step), the wheel alone into scrolling at the pointer (three lines a
// notch; with Shift, sideways), text input and composition into text and
// marked text, editing keys into keys, Ctrl+Shift+S into a shake, focus and
// visibility into the application's states, the close button and SDL_QUIT
// into terminate.
class SdlEventMap
{
public:
    explicit SdlEventMap(InputSink& sink) : m_sink(sink) {}
    // Where the screen's picture lies in the window's coordinates (those
    // of pointer events), the window's size in them, and the screen's size
    // in points.
    void setGeometry(Size window, const pg::Rect& picture, Size screen);
    // True when the event ends the program.
    bool handle(const SDL_Event& event, double now);
    // Ends a wheel pinch once 150 ms have passed since its last step.
    void tick(double now);
    // When tick has something to do; +inf when nothing.
    double nextDeadline() const;
    // Whether an expose or a resize asks for the whole picture again
    // (cleared by the call).
    bool takeFullRedraw();

private:
    pg::Point toPoints(double windowX, double windowY) const;
    void endPinch();

    InputSink& m_sink;
    Size m_window{1, 1};
    pg::Rect m_picture{0, 0, 1, 1};
    Size m_screen{1, 1};
    bool m_buttonDown = false;
    bool m_ctrl = false;
    bool m_shift = false;
    pg::Point m_pointer;
    std::map<int64_t, int> m_fingers;
    int m_nextFinger = 10;
    bool m_pinching = false;
    double m_span = 0;
    double m_lastWheel = 0;
    bool m_fullRedraw = true;
    bool m_terminated = false;
    bool m_shown = false; // the window's first expose is the program's start
};

} // namespace pf

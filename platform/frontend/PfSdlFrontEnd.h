#pragma once
#include <functional>
#include <memory>
#include <string>

namespace pf {

// The real front end: one SDL2 window showing the composited screen (its
// pixels x zoom, letterboxed when the window is resized), fed by the
// window's input through SdlEventMap and pf::Driver, on the system's
// monotonic clock. Only SDL's video and event subsystems are started, and
// the window surface is blitted without OpenGL, so it runs under Xvfb.
class SdlFrontEnd
{
public:
    struct Options
    {
        double zoom = 1;
        std::string title = "Zelvane";
        // When set, called once the window shows its first drawn frame (the
        // window is mapped and the event loop runs: input sent from then on
        // reaches it).
        std::function<void()> firstFrame;
    };
    SdlFrontEnd();
    ~SdlFrontEnd();
    SdlFrontEnd(const SdlFrontEnd&) = delete;
    SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

    // Drawable pixels per window point where windows open (1 on X11, 2 on
    // a high-density display whose desktop scales windows); 1 when no
    // display can be reached.
    static double displayDensity();
    // False with SDL's reason when the window cannot be made.
    bool open(const Options& options, std::string& error);
    // Shows the screen and feeds events until the window is closed or the
    // program gets SIGINT or SIGTERM (terminate has been sent then).
    void run();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace pf

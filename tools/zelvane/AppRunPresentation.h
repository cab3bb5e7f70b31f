#pragma once
#include <functional>
#include <memory>
#include <string>

class PrezmoViewController;

namespace zelvane {

struct ScriptLine;

// The presentation screen's commands of app-run (the open viewer must be
// the presentation screen):
//   prez state            prints the selected slide and shape, the
//                         interaction state, the dirty flags, the undo
//                         manager's entries and the slide area
//   prez slide N          selects slide N (from 1)
//   prez shape N          selects shape N (from 0) of the selected slide
//   prez shape            the selected shape's centre, size (slide units)
//                         and rotation (degrees)
//   prez selection        the selection's frame, pin centres, rotation
//                         marker, captured marker and markers' visibility
//                         (window points)
//   prez zoom Z           sets the point view's zoom
//   prez bubble           the zoom bubble's text, size, centre (window
//                         points) and visibility, the zoom and the slide
//                         view's scale while a pinch shows it
//   prez icons N|move X Y|drop|cancel|count
//                         a filmstrip drag of N thumbnails from a stand-in
//                         strip along the point view's bottom: the icons'
//                         delays and stacking, the finger moved, the drag
//                         dropped (the slides then stand at the strip's
//                         end) or cancelled with where each icon flies, and
//                         the icons still on the screen
//   prez command ID       fires a command of the screen's list (1015, 1038,
//                         1050-1053, 1060, 1066, 1067, 1076, 1078)
//   prez undo|redo        the screen's undo manager's undo or redo (what the
//                         shake's alert offers)
//   prez slide-png NAME   the slide area cropped from the screen's picture
//                         at its pixel size, into --out DIR as NAME.png
//                         (turned upright when the interface is turned)
//   prez redraw           marks the slide view for drawing (and draws it)
//   prez hold|release     queued edits that start while the hold is on wait,
//                         holding the screen's work lock, and loads at their
//                         start, until the release
//   prez hold save        a save waits once its "Saving..." dialog shows,
//                         until the release (cancelled there when the
//                         dialog's cancel came meanwhile)
//   prez insert shape N [X Y]
//                         on the phone's screen: the insert screen opened as
//                         its command opens it, the Nth thumbnail (from 1)
//                         tapped, the shape centred at the window point (the
//                         middle of the visible slide without one)
//   prez insert image NAME [X Y]
//                         the same with the "Images" page and the photo
//                         library's picture of that file name
//   prez strip            the filmstrip: its direction, slide count,
//                         content size, offset and frame (window points),
//                         then one line per item on the strip: index, slide
//                         id, rectangle (window points), selected, has a
//                         thumbnail, shows its delete button
//   prez strip-png N NAME item N's thumbnail (N from 0, the item on the
//                         strip) at its pixel size into --out DIR as
//                         NAME.png
//   prez show [SCREEN]    the slide show: without SCREEN as the "Slide
//                         Show" command starts it (on the device unless an
//                         external screen is connected), else on screen
//                         SCREEN (0 the device); `tick 1` ends its opening
//   prez show-state       the show: its screen, phase, slide, the device
//                         view's and the external view's frames, the
//                         controls panel, the filmstrip, a notice, the laser
//                         pointers, the idle timer, autosave, full screen
//   prez show-stop        the show asked to stop (as its close button)
//   prez laser X Y        a held touch at the window point: down and held
//                         0.6 s (the long press begins) or moved there;
//                         prints the laser pointers' centres
//   prez laser-off        the held touch lifted
//   prez show-png SCREEN NAME
//                         the show's slide rectangle cropped from screen
//                         SCREEN's picture (0 the device, 1 the external
//                         screen) into --out DIR as NAME.png
//   prez sources          the phone's screen chooser ("Slide Show" with an
//                         external screen): its title and rows with their
//                         centres (window points), or that none is shown
// While it lives, the screen prints queued NAME, done NAME, overlay on|off,
// save PATH status=S and alert "TITLE" "MESSAGE". Loads, saves and queued
// edits end before the next line runs (settle); an edit at the hold counts
// as ended.
class AppRunPresentation
{
public:
    AppRunPresentation(std::string out, std::function<void(const std::string&)> say);
    ~AppRunPresentation();
    AppRunPresentation(const AppRunPresentation&) = delete;
    AppRunPresentation& operator=(const AppRunPresentation&) = delete;
    bool command(const std::string& cmd, ScriptLine& line, bool running);
    // Runs the main loop until the presentation screens' work has ended.
    static void settle();

private:
    struct IconDrag;
    void icons(ScriptLine& line, ::PrezmoViewController& screen);
    std::shared_ptr<IconDrag> m_icons;
    void insert(PrezmoViewController& screen, ScriptLine& line);
    // The filmstrip's commands.
    void strip(PrezmoViewController& screen);
    void stripPng(PrezmoViewController& screen, ScriptLine& line);
    // The slide show's commands (AppRunSlideShow.cpp).
    void show(PrezmoViewController& screen, ScriptLine& line, int what);
    void toolbox(PrezmoViewController& screen, ScriptLine& line);
    void showState(PrezmoViewController& screen);
    // The phone screen's layout: bars, slide area, toolbar, filmstrip,
    // keyboard and edit-mode state (AppRunPhoneLayout.cpp).
    void phoneLayout(PrezmoViewController& screen, ScriptLine& line);
    bool m_laserDown = false;
    double m_laserX = 0, m_laserY = 0;
    std::string m_out;
    std::function<void(const std::string&)> m_say;
};

} // namespace zelvane

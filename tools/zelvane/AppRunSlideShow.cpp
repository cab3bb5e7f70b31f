// The slide show's commands of app-run: starting and stopping it, its
// state, the laser pointer as a held touch, and pictures of the show's
// slide on the device or the external screen.
#include "tools/zelvane/AppRunPresentation.h"

#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/gui/filmstrip/FilmstripView.h"
#include "apps/presentation/gui/point/PointView.h"
#include "apps/presentation/gui/screen/PrezmoViewController.h"
#include "apps/presentation/gui/screen/rOza_PrezmoViewController.h"
#include "apps/presentation/gui/slideshow/SelectSourceController.h"
#include "platform/controllers/PfNavigationController.h"
#include "platform/controllers/PfTableViewController.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfTableView.h"
#include "apps/presentation/gui/slideshow/LaserPointer.h"
#include "apps/presentation/gui/slideshow/SlideShowBackgroundView.h"
#include "apps/presentation/gui/slideshow/SlideShowControlsView.h"
#include "apps/presentation/gui/slideshow/SlideShowText.h"
#include "apps/presentation/gui/slideshow/SlideShowView.h"
#include "apps/presentation/gui/slideshow/SlideShowViewController.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/controls/PfButton.h"
#include "platform/foundation/Utf.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfImagePng.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/UiScriptLine.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace zelvane {

namespace {

// Rounds to hundredths, then drops trailing zeros through %g: 0.125 gives "0.13" and 20.0 gives
// "20". %g keeps six significant digits, so 12345.67 comes out as "12345.7".
std::string showNumber(double v)
{
    const double r = std::round(v * 100) / 100;
    char text[32];
    // A small negative such as -0.001 rounds to negative zero, which %g would print as "-0". The
    // comparison holds for it too and puts plain 0 in its place.
    std::snprintf(text, sizeof text, "%g", r == 0 ? 0.0 : r);
    return text;
}

// The origin comes first, then the size: {0, 20, 320, 460} prints as "0,20 320x460".
std::string showRect(const pg::Rect& r)
{
    return showNumber(r.x) + "," + showNumber(r.y) + " " + showNumber(r.w) + "x" + showNumber(r.h);
}

// A view's rectangle on its screen, in points.
pg::Rect onItsScreen(const pf::View& view, const pg::Rect& r)
{
    // The null target converts to the window's coordinates, so the window's own origin still has
    // to be added to reach the screen's. A view without a window gets no such shift.
    pg::Rect w = view.convertRectToView(r, nullptr);
    if (pf::Window* window = view.window())
        w.x += window->frame().x, w.y += window->frame().y;
    return w;
}

// Sends the point through the rectangle conversion as an empty rectangle, so points and rectangles
// in the output share one coordinate system.
pg::Point pointOnItsScreen(const pf::View& view, pg::Point p)
{
    const pg::Rect r = onItsScreen(view, pg::Rect{p.x, p.y, 0, 0});
    return pg::Point{r.x, r.y};
}

// Takes null, so callers can pass a show's device or external view unchecked. A missing view and a
// view without a pointer both print "none".
std::string laserText(const SlideShowView* view)
{
    if (!view || !view->laserPointer())
        return "none";
    const pg::Point c = pointOnItsScreen(*view, view->laserPointer()->center());
    return showNumber(c.x) + "," + showNumber(c.y);
}

} // namespace

// Settles first, so that the values belong to a finished step, then prints one line without a show
// or several with one. The notice, laser and panel lines appear only when there is something to
// tell, so a script can't count on a fixed number of lines.
void AppRunPresentation::showState(PrezmoViewController& screen)
{
    settle();
    SlideShowViewController* show = screen.slideShowViewController();
    if (!show)
    {
        // A start can be pending while no show controller exists: a screen index of 0 or more
        // marks it. With index 1 the line begins "prez: no show, one waits for the keyboard
        // (screen 1)".
        m_say(std::string("prez: no show") +
              (screen.slideShowScreenIndex() >= 0
                   ? ", one waits for the keyboard (screen " + std::to_string(screen.slideShowScreenIndex()) + ")"
                   : std::string()) +
              ", autosave " + (screen.autoSaveTimer() ? "on" : "off") + ", full screen " +
              (screen.fullScreenMode() ? "yes" : "no") + ", keyboard " + showNumber(screen.keyboardHeight()) +
              ", slide room " + showRect(onItsScreen(*screen.pointViewOutlet(), screen.pointViewOutlet()->bounds())));
        return;
    }
    // Stopping is tested first because a show whose opening animation has finished would otherwise
    // still read as "running" while it closes.
    const char* phase = show->stopping() ? "closing" : show->showAnimationDidFinished() ? "running" : "opening";
    // The selected slide counts from 0 and is printed from 1: index 0 in a show of five gives
    // "slide 1 of 5".
    std::string text = "prez: show on screen " + std::to_string(show->screenIndex()) + ", " + phase + ", slide " +
                       std::to_string(show->selectedSlide() + 1) + " of " + std::to_string(show->slidesCount());
    if (SlideShowView* device = show->mainSlideShowView())
        text += ", device " + showRect(onItsScreen(*device, device->bounds()));
    if (SlideShowView* ext = show->extSlideShowView())
    {
        // A view not yet in a window has no screen to ask, so the main screen's mode is printed
        // then.
        const pf::Screen& s = ext->window() ? ext->window()->screen() : pf::Screen::main();
        text += ", external " + showRect(onItsScreen(*ext, ext->bounds())) + " mode " +
                showNumber(s.currentMode().size.w) + "x" + showNumber(s.currentMode().size.h);
    }
    text += std::string(", filmstrip ") + (show->filmstripVisible() ? "shown" : "hidden");
    pf::Application& app = pf::Application::shared();
    text += std::string(", idle timer ") + (app.isIdleTimerDisabled() ? "disabled" : "enabled") + ", autosave " +
            (screen.autoSaveTimer() ? "on" : "off") + ", full screen " + (screen.fullScreenMode() ? "yes" : "no");
    m_say(text);
    // The status bar and the rectangles the phone's show lays out by, on
    // the device's screen: the full rectangle leaves the bar's strip.
    std::string bar = std::string("prez: show status bar ") + (app.isStatusBarHidden() ? "hidden" : "shown") +
                      " style " + std::to_string(int(app.statusBarStyle())) + " frame " +
                      showRect(app.statusBarFrame());
    // The full rectangle is converted from the background's superview, not from the background
    // itself, so this part is left out while there is no superview.
    if (SlideShowBackgroundView* back = show->backgroundView(); back && back->superview())
        bar += ", full " + showRect(onItsScreen(*back->superview(), show->fullRect())) + ", background " +
               showRect(onItsScreen(*back, back->bounds()));
    m_say(bar);
    SlideShowView* device = show->mainSlideShowView();
    if (device && device->notificationShowing())
        m_say("prez: show notice " + device->notificationName());
    // One pointer is enough for the line, and the side without one prints "none". Without a device
    // view the line is skipped, whatever the external view shows.
    if (device && (device->laserPointer() || (show->extSlideShowView() && show->extSlideShowView()->laserPointer())))
        m_say("prez: show laser " + laserText(device) + " external " + laserText(show->extSlideShowView()));
    // The panel is reached through the device's slide view, so a show without that view ends its
    // report here.
    SlideShowControlsView* panel = device ? device->controlsView() : nullptr;
    if (!panel)
        return;
    std::string buttons;
    const std::pair<const char*, pf::Button*> named[] = {{"prev", panel->prevButton()},
                                                         {"next", panel->nextButton()},
                                                         {"film", panel->filmButton()},
                                                         {"close", panel->closeButton()}};
    for (const auto& [name, button] : named)
    {
        if (!button)
            continue;
        // The centre is read in the panel's coordinates and printed in the screen's. A disabled
        // button keeps its point but is marked, as in " prev(off) 40,300".
        const pg::Point c = pointOnItsScreen(*panel, button->center());
        buttons += std::string(" ") + name + (button->isEnabled() ? "" : "(off)") + " " + showNumber(c.x) + "," +
                   showNumber(c.y);
    }
    // The counter is built here from the show's values with the localized format, not read from
    // the panel.
    const std::u16string counter = slide_show_text::localized(u"%d of %d", {show->selectedSlide() + 1, show->slidesCount()});
    // The picture itself is dropped. The panel's rectangle, alpha and hint are read only after it
    // is taken, while the button points above were read before it.
    pf::Driver::snapshot(0);
    m_say("prez: show panel " + showRect(onItsScreen(*panel, panel->bounds())) + " alpha " + showNumber(panel->alpha()) +
          " \"" + zvplatform::utf::Utf16ToUtf8(counter) + "\" hint " + showRect(onItsScreen(*panel, panel->laserHintRect())) +
          buttons);
}

// Runs one command by its code. The held touch outlives the call in m_laserDown, m_laserX and
// m_laserY, which codes 33 and 34 share. The code relies on line.error not returning, since
// pointers it has just found null are used right after it.
void AppRunPresentation::show(PrezmoViewController& screen, ScriptLine& line, int what)
{
    switch (what)
    {
    case 30:
        // The index is optional: with one the show is started on that screen, without one the
        // choice of screen is left to the controller.
        if (line.more())
            screen.startSlideShowOnScreen(uint32_t(line.integer("screen index", 0, 8)));
        else
            screen.startSlideShow();
        settle();
        // A start that waits for the keyboard is not in slide show mode yet but has a screen
        // index, so it isn't reported as failed.
        if (!screen.slideShowMode() && screen.slideShowScreenIndex() < 0)
            m_say("prez: no show started");
        return;
    case 31:
        showState(screen);
        return;
    case 32:
        // This only adds a message; the stop is called in either case.
        if (!screen.slideShowMode())
            m_say("prez: no show to stop");
        screen.stopSlideShow();
        settle();
        return;
    case 33:
    {
        const pg::Point p = line.point();
        // The first call puts the finger down and lets 0.6 pass on the driver's clock, so the
        // touch counts as held. Later calls move the same touch 0 without waiting again.
        if (!m_laserDown)
        {
            pf::Driver::touchDown(0, p);
            pf::Driver::advance(0.6);
            m_laserDown = true;
        }
        else
            pf::Driver::touchMove(0, p);
        // The release command takes no point, so the last one is kept for it.
        m_laserX = p.x, m_laserY = p.y;
        settle();
        SlideShowViewController* show = screen.slideShowViewController();
        m_say("prez: laser " + laserText(show ? show->mainSlideShowView() : nullptr) + " external " +
              laserText(show ? show->extSlideShowView() : nullptr));
        return;
    }
    case 34:
        if (!m_laserDown)
            line.error("no laser touch is held (prez laser X Y)");
        // Lifts the finger where it was last put. Clearing the flag makes the next laser command
        // begin a new press with its wait.
        pf::Driver::touchUp(0, pg::Point{m_laserX, m_laserY});
        m_laserDown = false;
        settle();
        m_say("prez: laser off");
        return;
    case 35:
    {
        // 0 is the device's slide and 1 the external screen's. Both arguments are read before the
        // show is looked up, so a malformed line fails even when no show runs.
        const int index = line.integer("screen index", 0, 1);
        const std::string name = line.name("picture name");
        if (m_out.empty())
            line.error("prez show-png needs --out DIR");
        // The name becomes part of the output path, so separators and dots are refused. The cast
        // is needed because isalnum is undefined for negative char values.
        for (char ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_')
                line.error("picture names are letters, digits, '-' and '_'");
        settle();
        SlideShowViewController* show = screen.slideShowViewController();
        if (!show)
            line.error("no slide show runs");
        SlideShowView* view = index == 0 ? show->mainSlideShowView() : show->extSlideShowView();
        if (!view || !view->window())
            line.error(index == 0 ? "the show has no slide on the device" : "the show has no external screen");
        const pf::Screen& on = view->window()->screen();
        const double scale = on.scale();
        pg::ImageRef shot = on.isMain() ? pf::Driver::snapshot(scale) : pf::Driver::snapshot(on);
        const pg::Rect w = onItsScreen(*view, view->slideRectInBounds(view->bounds()));
        // The snapshot is cropped in pixels while the view is laid out in points. At scale 2 a
        // slide at 10,20.25 of 300x225 becomes 20,41 600x450, as 40.5 rounds up.
        const pg::Rect pixels{std::round(w.x * scale), std::round(w.y * scale), std::round(w.w * scale),
                              std::round(w.h * scale)};
        pg::ImageRef part = shot ? shot->subImage(pixels) : nullptr;
        if (!part)
            line.error("the show's slide is off the screen");
        // Only the main screen's picture is turned, by the interface orientation; one from an
        // external screen stays as taken.
        pf::Image::Orientation turn = pf::Image::Orientation::Up;
        if (on.isMain())
            switch (pf::Application::shared().statusBarOrientation())
            {
            case pf::InterfaceOrientation::LandscapeLeft: turn = pf::Image::Orientation::Left; break;
            case pf::InterfaceOrientation::LandscapeRight: turn = pf::Image::Orientation::Right; break;
            case pf::InterfaceOrientation::PortraitUpsideDown: turn = pf::Image::Orientation::Down; break;
            default: break;
            }
        // With scale 1 a point equals a pixel, so the size printed below counts pixels. The "at"
        // rectangle there still refers to the snapshot before turning.
        pf::ImageRef upright = pf::Image::withBitmap(part, 1, turn);
        const std::vector<uint8_t> png = pf::UIImagePNGRepresentation(upright);
        const std::string path = m_out + "/" + name + ".png";
        // An empty encoding fails before a file is begun. The element size of 1 makes fwrite
        // return a byte count, so a short write is reported as a failure as well.
        if (png.empty() || !ORX::saveBeside(path, [&](FILE* f) {
                return std::fwrite(png.data(), 1, png.size(), f) == png.size();
            }))
            line.error("cannot write " + path);
        const pf::Size s = upright->size();
        m_say("prez: show-png " + name + " " + showNumber(s.w) + "x" + showNumber(s.h) + " at " + showRect(pixels));
        return;
    }
    case 36:
    {
        settle();
        // Only this screen class has the source chooser. For another class the cast gives null,
        // which passes down the chain to "sources not shown".
        auto* phone = dynamic_cast<rOza_PrezmoViewController*>(&screen);
        SelectSourceController* chooser = phone ? phone->selectSourceController() : nullptr;
        pf::TableViewController* list = chooser ? chooser->tableViewController() : nullptr;
        // The list must be in a window and its navigation controller must be the screen's current
        // modal one, so a chooser that merely exists doesn't count. A non-null list implies a
        // non-null chooser, which the last test uses.
        if (!list || !list->view().window() || screen.modalViewController() != chooser->navigationController())
        {
            m_say("prez: sources not shown");
            return;
        }
        pf::TableView& table = list->tableView();
        std::string rows;
        const int n = chooser->tableViewNumberOfRowsInSection(table, 0);
        for (int r = 0; r < n; ++r)
        {
            const pf::IndexPath path = pf::IndexPath::indexPathForRowInSection(r, 0);
            // A row without a cell prints an empty title but keeps its place, since the rectangle
            // comes from the table's layout. The printed point is the row's middle: 0,100 320x44
            // gives 160,122.
            pf::TableViewCell* cell = table.cellForRowAtIndexPath(path);
            const pg::Rect f = onItsScreen(table, table.rectForRowAtIndexPath(path));
            rows += " " + std::to_string(r) + " \"" +
                    zvplatform::utf::Utf16ToUtf8(cell ? cell->textLabel().text() : std::u16string()) + "\" at " +
                    showNumber(f.x + f.w / 2) + "," + showNumber(f.y + f.h / 2);
        }
        m_say("prez: sources \"" + zvplatform::utf::Utf16ToUtf8(list->title()) + "\"" + rows);
        return;
    }
    default:
        return;
    }
}

} // namespace zelvane

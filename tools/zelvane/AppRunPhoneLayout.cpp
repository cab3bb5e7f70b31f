// app-run's phone-layout: where the phone screen's parts are, in window
// points, and the state of its keyboard and edit-mode appearance.
#include "tools/zelvane/AppRunPresentation.h"

#include "apps/kit/toolbar/Toolbar.h"
#include "apps/presentation/gui/filmstrip/FilmstripView.h"
#include "apps/presentation/gui/phone/rOza_PointView.h"
#include "apps/presentation/gui/screen/rOza_PrezmoViewController.h"
#include "apps/presentation/gui/slide/SlideView.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfScrollView.h"
#include "platform/ui/PfApplication.h"
#include "tools/zelvane/UiScriptLine.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace zelvane {

namespace {

// Two decimals at most, without trailing zeros: 12.346 becomes "12.35" and 44.0 becomes "44". %g
// keeps six significant digits, so 12345.67 comes out as "12345.7".
std::string layoutNumber(double v)
{
    char text[32];
    // Adding 0.0 turns a negative zero into a plain one: -0.001 rounds to -0 and would otherwise
    // print as "-0".
    std::snprintf(text, sizeof text, "%g", std::round(v * 100) / 100 + 0.0);
    return text;
}

// "hidden" or the view's frame in window points.
std::string placeOf(const pf::View* v)
{
    if (!v)
        return "none";
    // A view without a superview has no place in the window, so it counts as hidden too. The
    // view's own flag is tested, not its ancestors': a view inside a hidden parent still gets a
    // frame here.
    if (v->isHidden() || !v->superview())
        return "hidden";
    const pg::Rect r = v->convertRectToView(v->bounds(), nullptr);
    return layoutNumber(r.x) + "," + layoutNumber(r.y) + " " + layoutNumber(r.w) + "x" + layoutNumber(r.h);
}

const char* orientationName(pf::InterfaceOrientation o)
{
    switch (o)
    {
    case pf::InterfaceOrientation::Portrait: return "portrait";
    case pf::InterfaceOrientation::PortraitUpsideDown: return "upside down";
    case pf::InterfaceOrientation::LandscapeLeft: return "landscape left";
    case pf::InterfaceOrientation::LandscapeRight: return "landscape right";
    }
    // Reached for a value outside the four cases, so the line still prints.
    return "?";
}

} // namespace

// Prints two lines, the places of the parts and then the keyboard and edit-mode state. It runs no
// loop first, so a pending timer or a running animation is reported as such.
void AppRunPresentation::phoneLayout(PrezmoViewController& screen, ScriptLine& line)
{
    auto* phone = dynamic_cast<rOza_PrezmoViewController*>(&screen);
    // Both casts give null for another kind of screen. line.error must not return, since both
    // pointers are used right after it.
    auto* point = dynamic_cast<rOza_PointView*>(screen.pointViewOutlet());
    if (!phone || !point)
        line.error("phone-layout needs the phone's screen (--device phone)");
    const pf::Application& app = pf::Application::shared();
    const FilmstripView* strip = point->filmstripView();
    const bool stripShown = strip && !strip->isHidden() && !strip->filmstripHidden();
    // The toolbar's frame is printed beside its window place because it is in the superview's
    // coordinates and is still given when the place reads "hidden".
    m_say(std::string("phone: ") + orientationName(app.statusBarOrientation()) + ", status bar " +
          (app.isStatusBarHidden() ? "hidden" : "shown") + ", navigation bar " + placeOf(screen.navigationBarOutlet()) +
          ", slide room " + placeOf(point) + ", slide scroll " + placeOf(point->slideScrollView()) + ", toolbar " +
          placeOf(point->toolbar()) +
          (point->toolbar() ? " (frame " + layoutNumber(point->toolbar()->frame().y) + " " +
                                  layoutNumber(point->toolbar()->frame().w) + "x" +
                                  layoutNumber(point->toolbar()->frame().h) + ")"
                            : std::string()) +
          " counts " + layoutNumber(point->calcToolbarHeight()) + ", filmstrip " +
          (stripShown ? placeOf(strip) : std::string("hidden")) + (point->canShowFilmstrip() ? " (fits)" : " (no room)"));
    const SlideView* slide = point->slideView();
    m_say(std::string("phone: keyboard state ") + std::to_string(phone->keyboardState()) + " height " +
          layoutNumber(screen.keyboardHeight()) + " coming " + layoutNumber(phone->futureKeyboardHeight()) +
          ", edit-mode timer " + (phone->editModeVisualEffectTimer() ? "pending" : "none") + ", animation " +
          (phone->isEditModeAppearanceAnimationInProgress() ? "on" : "off") + ", restore after turn " +
          (phone->shouldRestoreEditStateOnRotation() ? "yes" : "no") + ", editing " +
          (slide && slide->textEditing() ? "on" : "off") + ", done " +
          (phone->keyboardDoneButton() ? "button " + placeOf(phone->keyboardDoneButton())
                                       : std::string(phone->doneButtonShown() ? "in the navigation bar" : "none")));
}

} // namespace zelvane

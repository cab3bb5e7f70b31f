#include "tools/zelvane/AppRunPresentation.h"

#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/core/PrezmoShapeController.h"
#include "apps/presentation/gui/point/PointView.h"
#include "apps/presentation/gui/point/ZoomStatusBubble.h"
#include "apps/presentation/gui/screen/PrezmoViewController.h"
#include "apps/presentation/gui/slide/ShapeSelection.h"
#include "apps/presentation/gui/slide/SlideView.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "foundation/base/CsMath.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/controls/PfUndoManager.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfThread.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfImagePng.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/UiScriptLine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zelvane {

namespace {

PrezmoViewController& prezScreen(ScriptLine& line, bool running)
{
    RootNavigationController* nav = running ? ZelvaneAppDelegate::rootNavController() : nullptr;
    if (!nav)
        line.error("prez needs a running application (launch first)");
    auto* screen = dynamic_cast<PrezmoViewController*>(nav->viewer());
    if (!screen || !screen->pointViewOutlet())
        line.error("no presentation is open");
    if (!screen->documentLoaded())
        line.error("the presentation has not loaded");
    return *screen;
}

bool isListCommand(int id)
{
    return id == 1015 || id == 1038 || (id >= 1050 && id <= 1053) || id == 1060 || id == 1066 || id == 1067 ||
           id == 1076 || id == 1078;
}

std::string number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

} // namespace

AppRunPresentation::AppRunPresentation(std::string out, std::function<void(const std::string&)> say)
    : m_out(std::move(out)), m_say(std::move(say))
{
    PrezmoViewController::setEditListener(m_say);
}

AppRunPresentation::~AppRunPresentation()
{
    PrezmoViewController::setEditListener(nullptr);
    PrezmoViewController::setOperationHold(false);
}

void AppRunPresentation::settle()
{
    PrezmoViewController::settle();
    pf::Driver::runUntilIdle();
}

bool AppRunPresentation::command(const std::string& cmd, ScriptLine& line, bool running)
{
    if (cmd != "prez")
        return false;
    const int what = line.choice("prez command", {"state", "slide", "shape", "zoom", "command", "undo", "redo",
                                                  "slide-png", "hold", "release", "redraw", "selection", "markers",
                                                  "save", "autosave-tick", "export", "alerts", "drag-begin",
                                                  "drag-end", "bubble"});
    if (what == 8 || what == 9)
    {
        PrezmoViewController::setOperationHold(what == 8);
        m_say(what == 8 ? "prez: hold" : "prez: released");
        if (what == 9)
        {
            // The held work leaves its hold before the loop settles.
            while (PrezmoViewController::heldOperations() > 0)
                pf::Thread::sleepFor(0.001);
            settle();
        }
        return true;
    }
    PrezmoViewController& screen = prezScreen(line, running);
    ORX::PZ_App::PrezmoDocumentController& c = *screen.controller();
    switch (what)
    {
    case 0:
    {
        const pg::Rect a = screen.pointViewOutlet()->slideArea();
        const pg::Rect w = screen.pointViewOutlet()->convertRectToView(a, nullptr);
        pf::UndoManager* undo = screen.screenUndoManager();
        m_say("prez: slide " + std::to_string(c.GetSelectedSlideIndex() + 1) + " of " +
              std::to_string(c.GetSlidesCount()) + ", shape " +
              (c.IsShapeSelected() ? std::to_string(c.GetSelectedShapeIndex()) : std::string("none")) + ", state " +
              std::to_string(int(c.GetState())) + ", dirty " + (c.IsDirty() ? "yes" : "no") + ", changed " +
              (screen.fileHasChanged() ? "yes" : "no") + ", undo " +
              std::to_string(undo ? undo->undoCount() : 0) + " redo " + std::to_string(undo ? undo->redoCount() : 0) +
              ", zoom " + number(screen.pointViewOutlet()->getZoom()) + ", area " + number(w.x) + "," + number(w.y) +
              " " + number(w.w) + "x" + number(w.h));
        return true;
    }
    case 1:
    {
        const int n = line.integer("slide number", 1, 100000);
        if (n > c.GetSlidesCount())
            line.error("the presentation has " + std::to_string(c.GetSlidesCount()) + " slides");
        screen.selectSlide(n - 1);
        settle();
        m_say("prez: slide " + std::to_string(c.GetSelectedSlideIndex() + 1));
        return true;
    }
    case 2:
    {
        if (!line.more())
        {
            // The selected shape's geometry in slide units, as the shape
            // controller answers it.
            ORX::PZ_App::PrezmoShapeController* sc = c.IsShapeSelected() ? c.GetSelectedShapeController() : nullptr;
            if (!sc)
            {
                m_say("prez: shape none");
                return true;
            }
            const ORX::PZ_App::PzPoint centre = sc->GetCenter();
            const ORX::PZ_App::PzSize size = sc->GetSize();
            m_say("prez: shape " + std::to_string(c.GetSelectedShapeIndex()) + " centre " + number(centre.x) + "," +
                  number(centre.y) + " size " + number(size.width) + "x" + number(size.height) + " rotation " +
                  number(CsMath::radToDeg(sc->GetRotation())));
            return true;
        }
        const int n = line.integer("shape index", 0, 100000);
        const bool hit = c.SelectObjectByShapeInd(n, true);
        settle();
        m_say(hit ? "prez: shape " + std::to_string(c.GetSelectedShapeIndex()) : std::string("prez: no shape"));
        return true;
    }
    case 3:
    {
        const double z = line.number("zoom");
        screen.pointViewOutlet()->setZoom(float(z));
        settle();
        m_say("prez: zoom " + number(screen.pointViewOutlet()->getZoom()));
        return true;
    }
    case 4:
    {
        const int id = line.integer("command id", 1000, 1100);
        if (!isListCommand(id))
            line.error("command " + std::to_string(id) + " is not a command of the presentation screen");
        pf::Ref<CommandList> list = CommandList::sharedCommandList();
        pf::Ref<CommandController> command = list ? list->getCommandByCommandId(uint32_t(id)) : nullptr;
        if (!command)
            line.error("command " + std::to_string(id) + " is not registered");
        m_say("command " + std::to_string(id) + " state=" + std::to_string(command->state()));
        command->fireWithSender(nullptr);
        settle();
        m_say("command: " + std::to_string(id));
        return true;
    }
    case 5:
    case 6:
    {
        pf::UndoManager* undo = screen.screenUndoManager();
        const bool can = undo && (what == 5 ? undo->canUndo() : undo->canRedo());
        if (can)
            what == 5 ? undo->undo() : undo->redo();
        settle();
        m_say(std::string("prez: ") + (what == 5 ? "undo" : "redo") + (can ? "" : " (nothing)"));
        return true;
    }
    case 12:
    {
        // Pictures of the slide's content alone: the selection's layers
        // hidden (off) or shown again (on).
        const bool on = line.choice("markers on|off", {"off", "on"}) == 1;
        ShapeSelection::setHiddenForPictures(!on);
        SlideView* shown = screen.pointViewOutlet()->slideView();
        if (shown && shown->topShapesView())
            shown->topShapesView()->invalidateSelection();
        settle();
        m_say(std::string("prez: markers ") + (on ? "on" : "off"));
        return true;
    }
    case 11:
    {
        // The selection's markers in window points: the frame, the pins'
        // centres, the rotation marker's head (or none) and the captured
        // marker.
        settle();
        SlideView* slideView = screen.pointViewOutlet()->slideView();
        ShapeSelection* sel = slideView && slideView->topShapesView() ? slideView->topShapesView()->selection()
                                                                       : nullptr;
        if (!sel)
        {
            m_say("prez: selection none");
            return true;
        }
        auto at = [&](pg::Point p) {
            const pg::Point w = slideView->convertPointToView(p, nullptr);
            return number(w.x) + "," + number(w.y);
        };
        const pg::Rect r = slideView->convertRectToView(sel->getSelectedShapeRectScrNormalized(), nullptr);
        std::string text = "prez: selection frame " + number(r.x) + "," + number(r.y) + " " + number(r.w) + "x" +
                           number(r.h) + " pins";
        for (int i = 0; i < 8; ++i)
            text += " " + at(sel->markerCentreInView(i)) + (sel->pinLayer(i)->isHidden() ? "(hidden)" : "");
        text += " marker " + (sel->rotationMarkerLayer()->isHidden()
                                  ? std::string("none")
                                  : at(sel->markerCentreInView(ShapeSelection::kRotationMarker)));
        text += " captured " + std::to_string(sel->capturedMarker()) + " visible " +
                (sel->markersVisible() ? "yes" : "no");
        m_say(text);
        return true;
    }
    case 7:
    {
        const std::string name = line.name("picture name");
        if (m_out.empty())
            line.error("prez slide-png needs --out DIR");
        for (char ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_')
                line.error("picture names are letters, digits, '-' and '_'");
        settle();
        const double scale = pf::Screen::main().scale();
        const pg::Rect a = screen.pointViewOutlet()->slideArea();
        const pg::Rect w = screen.pointViewOutlet()->convertRectToView(a, nullptr);
        pg::ImageRef shot = pf::Driver::snapshot(scale);
        const pg::Rect pixels{std::round(w.x * scale), std::round(w.y * scale), std::round(w.w * scale),
                              std::round(w.h * scale)};
        pg::ImageRef part = shot ? shot->subImage(pixels) : nullptr;
        if (!part)
            line.error("the slide area is off the screen");
        // The screen's picture keeps the device's portrait; a turned interface
        // shows the slide turned in it: the crop is turned back upright.
        pf::Image::Orientation turn = pf::Image::Orientation::Up;
        switch (pf::Application::shared().statusBarOrientation())
        {
        case pf::InterfaceOrientation::LandscapeLeft: turn = pf::Image::Orientation::Left; break;
        case pf::InterfaceOrientation::LandscapeRight: turn = pf::Image::Orientation::Right; break;
        case pf::InterfaceOrientation::PortraitUpsideDown: turn = pf::Image::Orientation::Down; break;
        default: break;
        }
        pf::ImageRef upright = pf::Image::withBitmap(part, 1, turn);
        const std::vector<uint8_t> png = pf::UIImagePNGRepresentation(upright);
        const std::string path = m_out + "/" + name + ".png";
        if (png.empty() || !ORX::saveBeside(path, [&](FILE* f) {
                return std::fwrite(png.data(), 1, png.size(), f) == png.size();
            }))
            line.error("cannot write " + path);
        const pf::Size shown = upright->size();
        m_say("prez: slide-png " + name + " " + number(shown.w) + "x" + number(shown.h));
        return true;
    }
    case 10:
        screen.pointViewOutlet()->redraw();
        settle();
        // The screen's picture is composed: the views draw.
        pf::Driver::snapshot(0);
        m_say(std::string("prez: redrawn") + (screen.pointViewOutlet()->slideView()->deferredDrawPending()
                                                   ? ", the work lock busy: a retry in 0.1 s"
                                                   : ""));
        return true;
    case 13:
        // The save the application's leaving makes: the save path in the type
        // of its extension.
        screen.safeSaveFile();
        settle();
        m_say("prez: saved");
        return true;
    case 14:
    {
        // The clock to the autosave timer's fire date.
        pf::Timer* timer = screen.autoSaveTimer();
        if (!timer || !timer->isValid())
        {
            m_say("prez: no autosave timer");
            return true;
        }
        const double wait = std::max(0.0, timer->fireDate() - pf::Clock::current().now());
        m_say("prez: autosave after " + number(std::round(wait * 1000) / 1000) + " s");
        pf::Driver::advance(wait);
        settle();
        return true;
    }
    case 15:
    {
        // What the shell's export asks: the document in the type at the path
        // (inside the application root), then the shell's end of the export.
        const std::string relative = line.next("export path");
        const std::string uti = line.next("type identifier");
        if (relative.empty() || relative[0] == '/' || relative.find("..") != std::string::npos)
            line.error("'" + relative + "': give a path inside the application root");
        const char* home = std::getenv("ZELVANE_HOME");
        screen.exportDocumentToPathWithUti(std::string(home ? home : ".") + "/" + relative, uti);
        settle();
        screen.exportDidFinish();
        settle();
        return true;
    }
    case 16:
    {
        pf::AlertView* alert = screen.saveFileAlertView();
        m_say(alert ? "prez: save alert shown" : "prez: no save alert");
        if (screen.shellSaveRequestPending())
            m_say("prez: the shell's save request is kept");
        return true;
    }
    case 17:
    case 18:
        // A drag of a shape starting or ending, as the drag system reports it.
        what == 17 ? screen.dragStarted() : screen.dragFinished();
        settle();
        m_say(what == 17 ? "prez: dragging" : "prez: drag ended");
        return true;
    case 19:
    {
        // The zoom bubble: its text, size and centre in window points, and
        // whether it shows; the slide view's scale while a pinch lasts.
        PointView& point = *screen.pointViewOutlet();
        ZoomStatusBubble* bubble = point.zoomBubble();
        if (!bubble)
        {
            m_say("prez: no bubble");
            return true;
        }
        const pg::Rect f = bubble->frame();
        const pg::Point c = point.convertPointToView(bubble->center(), nullptr);
        const std::u16string& text = bubble->messageString();
        const double scale = point.slideView() ? point.slideView()->transform().a : 1;
        m_say("prez: bubble \"" + std::string(text.begin(), text.end()) + "\" " + number(f.w) + "x" + number(f.h) +
              " at " + number(c.x) + "," + number(c.y) + " " +
              (bubble->isHidden() ? std::string("hidden") : "alpha " + number(bubble->alpha())) + ", zoom " +
              number(point.getZoom()) + " shown at " + number(scale) + (point.zoomingStarted() ? ", pinching" : "") +
              (point.zoomDelayRunning() ? ", cooling down" : ""));
        return true;
    }
    default:
        break;
    }
    return true;
}

} // namespace zelvane

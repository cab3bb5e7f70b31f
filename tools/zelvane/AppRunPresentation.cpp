#include "tools/zelvane/AppRunPresentation.h"

#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/kit/toolbar/Toolbar.h"
#include "apps/kit/toolbar/ToolbarItem.h"
#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/core/PrezmoShapeController.h"
#include "apps/kit/dragdrop/DragAndDropViewItem.h"
#include "apps/presentation/gui/filmstrip/DragAndDropView.h"
#include "apps/presentation/gui/filmstrip/FilmstripDragAndDropViewItem.h"
#include "apps/presentation/gui/filmstrip/FilmstripItemDataView.h"
#include "apps/presentation/gui/filmstrip/FilmstripItemView.h"
#include "apps/presentation/gui/filmstrip/FilmstripItemsSelection.h"
#include "apps/presentation/gui/filmstrip/FilmstripScrollView.h"
#include "apps/presentation/gui/filmstrip/FilmstripToolbar.h"
#include "apps/presentation/gui/filmstrip/FilmstripView.h"
#include "apps/presentation/gui/phone/PrezmoToolboxRequests.h"
#include "apps/presentation/gui/point/PointView.h"
#include "apps/presentation/gui/point/ZoomStatusBubble.h"
#include "apps/presentation/gui/insert/CommonShapeView.h"
#include "apps/presentation/gui/insert/CommonShapesController.h"
#include "apps/presentation/gui/insert/CommonShapesMainView.h"
#include "apps/presentation/gui/insert/InsertObjectController.h"
#include "apps/presentation/gui/screen/PrezmoViewController.h"
#include "apps/presentation/gui/screen/rOza_PrezmoViewController.h"
#include "apps/presentation/gui/slide/ShapeSelection.h"
#include "apps/presentation/gui/slide/SlideView.h"
#include "apps/presentation/gui/textedit/PrezmoMagnifier.h"
#include "apps/presentation/gui/textedit/PrezmoTextCursor.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "foundation/base/CsMath.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfMenuController.h"
#include "platform/controls/PfTableView.h"
#include "platform/controls/PfUndoManager.h"
#include "platform/foundation/Utf.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfThread.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfImagePng.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/AppRunPicker.h"
#include "tools/zelvane/UiScriptLine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace zelvane {

namespace {

// Checks from the outside in: a running application, a presentation as the viewer with its point
// view, then a loaded document. The order matters because each step dereferences what the one
// before it tested. Callers may therefore use pointViewOutlet() without a test of their own.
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

// The ids that "prez command" may fire. The script's range of 1000 to 1100 is wider than this set:
// 1053 passes, 1054 is refused. The table kIds of the toolbar command lists the same ids, so a
// change here belongs there too.
bool isListCommand(int id)
{
    return id == 1015 || id == 1038 || (id >= 1050 && id <= 1053) || id == 1060 || id == 1066 || id == 1067 ||
           id == 1076 || id == 1078;
}

// Six significant digits without trailing zeros: 0.50 prints as "0.5", 320.0 as "320" and 1234567
// as "1.23457e+06". Callers that want fewer decimals round before they call.
std::string number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

} // namespace

// Thumbnails of a stand-in strip along the bottom of a view: item k at
// (10 + 70 k, bottom - 55, 60, 45); a slide of id 100 + k stands, after a
// drop, at position count + k.
struct StandInStrip : pf::Object, DragAndDropViewDelegate, FilmstripDragAndDropViewItemObserver
{
    // Borrowed, not owned. Until it is set, slot() takes the height as 0 and answers places above
    // the top edge.
    pf::View* view = nullptr;
    // The number of icons in the drag. It also separates the places before the drop (0 to count -
    // 1) from those after it (count and up).
    int count = 0;
    std::function<void(const std::string&)> say;
    // The place of item k in the view's own points. In a view 480 high, slot(2) is (150, 425, 60,
    // 45).
    pg::Rect slot(int k) const
    {
        const double bottom = view ? view->bounds().h : 0;
        return pg::Rect{10.0 + 70 * k, bottom - 55, 60, 45};
    }
    // Answers where a dropped slide lands. With count 3, slide id 101 gives slot(4), whose left
    // edge is 290, so an icon's flight has a target different from the place it started at.
    pg::Rect getItemRectByID(int slideId) override { return slot(count + slideId - 100); }
    pg::Rect getItemRectByIndexOrByFirstIndex(int index) override { return slot(index); }
    pf::View* getParentViewOfItems() override { return view; }
    void incomingEnded() override { say("prez: icons: the first icon came in"); }
    void outgoingEnded() override { say("prez: icons: the first icon arrived"); }
};

// One dragged item without a real filmstrip behind it. Its id is 100 + index because
// getItemRectByID takes the 100 off again; the two have to change together.
struct StandInThumb : FilmstripSelectableItem
{
    int index;
    explicit StandInThumb(int k) : index(k) {}
    int itemIndex() const override { return index; }
    int getItemID() const override { return 100 + index; }
};

struct AppRunPresentation::IconDrag
{
    pf::Ref<StandInStrip> strip;
    pf::Ref<DragAndDropView> view;
    std::vector<std::unique_ptr<StandInThumb>> thumbs;
};

// A drag spread over several commands: "icons N" starts it, "move X Y" shifts it, "drop" or
// "cancel" ends it, and "count" may come at any time. The words are tried first, and what is left
// at -1 is read as the number N.
void AppRunPresentation::icons(ScriptLine& line, PrezmoViewController& screen)
{
    PointView& point = *screen.pointViewOutlet();
    int what = -1;
    if (line.accept("move"))
        what = 0;
    else if (line.accept("drop"))
        what = 1;
    else if (line.accept("cancel"))
        what = 2;
    else if (line.accept("count"))
        what = 3;
    // Answered before any look at m_icons, so it also works with no drag under way, for instance
    // to see how many icon views remain after a drop.
    if (what == 3)
    {
        m_say("prez: icons on the screen " + std::to_string(DragAndDropViewItem::instanceCount()));
        return;
    }
    if (what == -1)
    {
        const int n = line.integer("icons", 1, 50);
        // A finished drag leaves m_icons set but its view empty, so the test is on the view.
        // Starting again then replaces the old struct together with its strip.
        if (m_icons && m_icons->view)
            line.error("a drag of icons is under way");
        m_icons = std::make_shared<IconDrag>();
        m_icons->strip = pf::make<StandInStrip>();
        m_icons->strip->view = &point;
        m_icons->strip->count = n;
        m_icons->strip->say = m_say;
        // The strip is passed twice because it plays both parts: it tells where items lie and it
        // hears the first icon come in and arrive.
        m_icons->view = DragAndDropView::create(pf::make<FilmstripItemsSelection>(), m_icons->strip, m_icons->strip);
        // The kit puts the drag view at the finger, over the first item.
        m_icons->view->startDraggingOnView(point);
        // The middle of the first item, (40, bottom - 32.5) in the point view, turned into window
        // points, since a null target view stands for the window.
        const pg::Rect first = m_icons->strip->slot(0);
        m_icons->view->setPositionInWindow(
            point.convertPointToView(pg::Point{first.x + first.w / 2, first.y + first.h / 2}, nullptr));
        // One plain grey picture of a slot's size, 60 by 45, serves as the thumbnail of all the
        // icons.
        std::unique_ptr<pg::Context> c = pg::Context::createBitmap(60, 45);
        c->setFillColor(pg::Rgba{0.5, 0.5, 0.5, 1});
        c->fillRect(pg::Rect{0, 0, 60, 45});
        const pf::ImageRef picture = pf::Image::withBitmap(c->snapshot());
        for (int k = 0; k < n; ++k)
        {
            m_icons->thumbs.push_back(std::make_unique<StandInThumb>(k));
            // The item's rectangle is handed over in window points, like the drag position above,
            // so both are in the same space.
            m_icons->view->selectItem(*m_icons->thumbs.back(), picture,
                                      point.convertRectToView(m_icons->strip->slot(k), nullptr));
        }
        std::string delays, order = "yes";
        const auto& icons = m_icons->view->dragIcons();
        const auto& views = point.subviews();
        // The index of a view among the point view's subviews, or their number when it is not
        // there. A later subview is drawn over an earlier one, so a smaller index means further
        // below.
        auto at = [&](const pf::View* v) {
            return size_t(std::find_if(views.begin(), views.end(), [v](const pf::Ref<pf::View>& x) {
                              return x.get() == v;
                          }) - views.begin());
        };
        for (size_t i = 0; i < icons.size(); ++i)
        {
            // Four decimals are enough to tell the delays apart and keep the text steady: 0.033333
            // prints as 0.0333.
            delays += (i ? "," : "") + number(std::round(icons[i]->delay() * 10000) / 10000);
            // The stacking wanted is drag view, last icon, and so on up to the first icon on top.
            // With the drag view at index 4 and three icons, the first to the third must lie at 7,
            // 6 and 5; one icon out of place turns the answer to "no".
            if (i > 0 && !(at(icons[i].get()) < at(icons[i - 1].get()) && at(icons[i].get()) > at(m_icons->view.get())))
                order = "no";
        }
        m_say("prez: icons " + std::to_string(n) + " delays " + delays + ", each under the one before " + order +
              ", the first the master " + (icons[0]->masterView() ? "yes" : "no"));
        settle();
        return;
    }
    if (!m_icons || !m_icons->view)
        line.error("no drag of icons is under way (prez icons N)");
    if (what == 0)
    {
        // Window points, as for the start position; they go to the drag view without a conversion.
        const double x = line.number("x"), y = line.number("y");
        m_icons->view->setPositionInWindow(pg::Point{x, y});
        settle();
        m_say("prez: icons at " + number(x) + "," + number(y));
        return;
    }
    // A copy of the list, not a reference. Its references keep the icons alive, so they can still
    // be asked for their places after finishDragging has run.
    const std::vector<pf::Ref<DragAndDropViewItem>> icons = m_icons->view->dragIcons();
    m_icons->view->finishDragging(what == 1);
    std::string text;
    for (size_t i = 0; i < icons.size(); ++i)
    {
        text += " " + std::to_string(i) + ":";
        // An icon that finishDragging took out of the view tree has no place left to report. The
        // others are still in the tree and are described by where they are bound.
        if (!icons[i]->superview())
        {
            text += "removed";
            continue;
        }
        // The target is the centre plus the shift in the layer's transform: a centre of (40, 400)
        // with a shift of (70, 0) gives (110, 400) in the point view, which is then turned into
        // window points. It is read before settle(), while the flights may still be under way.
        const pg::Affine t = icons[i]->layer().transform();
        const pg::Point c = icons[i]->center();
        const pg::Point w = point.convertPointToView(pg::Point{c.x + t.tx, c.y + t.ty}, nullptr);
        text += "to " + number(std::round(w.x * 100) / 100) + "," + number(std::round(w.y * 100) / 100);
    }
    m_say(std::string("prez: icons ") + (what == 1 ? "dropped" : "cancelled") + text);
    // The strip stays to hear the flights end.
    m_icons->view.reset();
    // Runs the flights to their end. The summary is already printed, so what the strip says about
    // an arrival during this settle follows it.
    settle();
}

AppRunPresentation::AppRunPresentation(std::string out, std::function<void(const std::string&)> say)
    : m_out(std::move(out)), m_say(std::move(say))
{
    // The listener is a static of the screen class, not of one screen, so it is in place before a
    // presentation opens. It also means a second object of this class would take the first one's
    // listener away.
    PrezmoViewController::setEditListener(m_say);
}

// Undoes the static settings. The listener goes first, so lifting the holds can no longer reach
// m_say of an object that is being destroyed.
AppRunPresentation::~AppRunPresentation()
{
    PrezmoViewController::setEditListener(nullptr);
    PrezmoViewController::setOperationHold(false);
    PrezmoViewController::setSaveHold(false);
}

// Waits for the screen class's own work first and then runs the application's loop until nothing
// is left to do. Values read after it are those at rest; animations that need time to pass also
// need a Driver::advance.
void AppRunPresentation::settle()
{
    PrezmoViewController::settle();
    pf::Driver::runUntilIdle();
}

// False means the word belongs to someone else and nothing of the line was read. True means the
// command was taken; a failure on the way leaves through line.error.
bool AppRunPresentation::command(const std::string& cmd, ScriptLine& line, bool running)
{
    if (cmd == "phone-layout")
    {
        phoneLayout(prezScreen(line, running), line);
        return true;
    }
    if (cmd != "prez")
        return false;
    // choice answers the position of the word in this list, and the numbers tested below are those
    // positions: "state" is 0, "slide-png" 7, "text" 22, "delete-slide" 40. New words go at the
    // end, as one put in the middle would shift the cases after it.
    const int what = line.choice("prez command", {"state", "slide", "shape", "zoom", "command", "undo", "redo",
                                                  "slide-png", "hold", "release", "redraw", "selection", "markers",
                                                  "save", "autosave-tick", "export", "alerts", "drag-begin",
                                                  "drag-end", "bubble", "icons", "insert", "text", "menu", "bold",
                                                  "done", "cursor", "text-point", "strip", "strip-png", "show",
                                                  "show-state", "show-stop", "laser", "laser-off", "show-png", "sources",
                                                  "toolbar", "toolbox", "reorder", "delete-slide"});
    // Tested ahead of the plain hold, since both start with the same word. "hold save" stops the
    // saves and leaves the other operations running.
    if (what == 8 && line.accept("save"))
    {
        PrezmoViewController::setSaveHold(true);
        m_say("prez: hold saves");
        return true;
    }
    // Handled before prezScreen is asked, so that a hold can be set before a presentation is open
    // or loaded. "release" lifts both kinds of hold.
    if (what == 8 || what == 9)
    {
        PrezmoViewController::setOperationHold(what == 8);
        if (what == 9)
            PrezmoViewController::setSaveHold(false);
        // Said before the wait for the held work, so the lines that work prints come after
        // "released".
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
        // The slide's area is known in the point view's points and is printed in window points,
        // the space in which a script gives its taps.
        const pg::Rect a = screen.pointViewOutlet()->slideArea();
        const pg::Rect w = screen.pointViewOutlet()->convertRectToView(a, nullptr);
        pf::UndoManager* undo = screen.screenUndoManager();
        // Scripts count slides from 1 and the controller from 0, so index 0 prints as "slide 1".
        // Shape indexes are printed as the controller has them, from 0.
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
        // The 100000 above bounds only what the script may write; the real limit is the document's
        // number of slides, checked before the index is used.
        if (n > c.GetSlidesCount())
            line.error("the presentation has " + std::to_string(c.GetSlidesCount()) + " slides");
        screen.selectSlide(n - 1);
        settle();
        m_say("prez: slide " + std::to_string(c.GetSelectedSlideIndex() + 1));
        return true;
    }
    case 2:
    {
        // Without an argument the command reports and changes nothing; with an index it selects
        // that shape.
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
            // The controller holds the rotation in radians and the line shows degrees: a quarter
            // turn of 1.5708 prints as about 90.
            m_say("prez: shape " + std::to_string(c.GetSelectedShapeIndex()) + " centre " + number(centre.x) + "," +
                  number(centre.y) + " size " + number(size.width) + "x" + number(size.height) + " rotation " +
                  number(CsMath::radToDeg(sc->GetRotation())));
            return true;
        }
        const int n = line.integer("shape index", 0, 100000);
        // The index comes from the script unchecked against the slide, so the controller's answer
        // decides between the two messages. The printed index is the one selected after settling.
        const bool hit = c.SelectObjectByShapeInd(n, true);
        settle();
        m_say(hit ? "prez: shape " + std::to_string(c.GetSelectedShapeIndex()) : std::string("prez: no shape"));
        return true;
    }
    case 3:
    {
        const double z = line.number("zoom");
        // The line below prints the zoom the view reports once settled, which tells a script
        // whether the number it asked for was taken as it stands.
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
        // A missing list and an id the list does not know both end as null here and give the same
        // error.
        pf::Ref<CommandController> command = list ? list->getCommandByCommandId(uint32_t(id)) : nullptr;
        if (!command)
            line.error("command " + std::to_string(id) + " is not registered");
        // The state is printed before the command fires, because firing may change it. The second
        // line, after settling, marks that the command's work is done.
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
        // Noted before the step is taken, since an undo changes what can be undone. A screen
        // without an undo manager counts as having nothing to do, and that is reported, not raised
        // as an error.
        const bool can = undo && (what == 5 ? undo->canUndo() : undo->canRedo());
        if (can)
            what == 5 ? undo->undo() : undo->redo();
        settle();
        m_say(std::string("prez: ") + (what == 5 ? "undo" : "redo") + (can ? "" : " (nothing)"));
        return true;
    }
    case 22:
    {
        // The selected shape's text (paragraph breaks as \r, the editing's
        // end marker as \v) and the edit view's selection.
        settle();
        ORX::PZ_App::PrezmoShapeController* sc = c.IsShapeSelected() ? c.GetSelectedShapeController() : nullptr;
        SlideView* shown = screen.pointViewOutlet()->slideView();
        // The controller supplies the text and the slide view supplies the selection, so both are
        // needed. A selected shape that cannot hold text prints the same "none" as no shape at
        // all.
        if (!sc || !sc->IsStyledTextable() || !shown)
        {
            m_say("prez: text none");
            return true;
        }
        std::u16string t = sc->CopyText(0, sc->GetTextLength());
        std::string out;
        // Breaks are written out as two visible characters so the report stays on one line: "ab",
        // a paragraph break and "cd" print as ab\rcd.
        for (char16_t ch : t)
        {
            if (ch == u'\r')
                out += "\\r";
            else if (ch == 0x000B)
                out += "\\v";
            else
                out += zvplatform::utf::Utf16ToUtf8(std::u16string(1, ch));
        }
        const ShapeTextRange r = shown->editView()->currentTextSelection();
        // The selection is printed as location and length while editing lasts and as "none"
        // otherwise, so a range left over in the edit view is not taken for a live one.
        const bool editing = shown->textEditing();
        m_say("prez: text \"" + out + "\" " + (editing ? "editing" : "not editing") + " selection " +
              (editing ? std::to_string(r.location) + " " + std::to_string(r.length) : std::string("none")) +
              (shown->editView()->markedRange() ? " marked" : ""));
        return true;
    }
    case 23:
    {
        // The edit menu's items on the screen.
        settle();
        pf::MenuController& menu = pf::MenuController::shared();
        std::string items;
        // The titles are asked for only while the menu shows. A hidden menu prints "hidden", which
        // a script can tell from a visible menu without items, "[]".
        if (menu.isMenuVisible())
            for (const std::u16string& t : menu.visibleTitles())
                items += (items.empty() ? "" : ", ") + zvplatform::utf::Utf16ToUtf8(t);
        m_say("prez: menu " + (menu.isMenuVisible() ? "[" + items + "]" : std::string("hidden")));
        return true;
    }
    case 24:
    {
        // Bold over the selected text, as the format toolbox sets it.
        ORX::PZ_App::PrezmoShapeController* sc = c.IsShapeSelected() ? c.GetSelectedShapeController() : nullptr;
        if (!sc || !sc->IsStyledTextable())
            line.error("no shape with text is selected");
        const ORX::PZ_App::PzTextRange r = sc->GetSelectedTextRange();
        // IsBold answers a number, and 1 alone counts as bold already. With any other answer the
        // whole range is set bold, so a second "prez bold" on the same range turns it off again.
        const bool on = sc->IsBold(r.location, r.length) != 1;
        sc->SetBold(r.location, r.length, on);
        settle();
        m_say(std::string("prez: bold ") + (on ? "on" : "off") + " " + std::to_string(r.location) + " " +
              std::to_string(r.length));
        return true;
    }
    case 25:
    {
        // The end of text editing (Done): one undo step. The phone's "Done"
        // button, shown or not: the keyboard goes in portrait, the editing
        // ends in landscape.
        auto* phone = dynamic_cast<rOza_PrezmoViewController*>(&screen);
        // A screen that is not the phone's has no "Done" button here, so the point view is told
        // directly to finish the editing, and the report is shorter.
        if (!phone)
        {
            screen.pointViewOutlet()->finishTextEditing();
            settle();
            m_say("prez: done");
            return true;
        }
        // Read before the action, because the action may take the button away. The line shows
        // both: whether it was there when pressed and whether it is there now.
        const bool shown = phone->doneButtonShown();
        phone->onActionDone();
        settle();
        SlideView* shownSlide = screen.pointViewOutlet()->slideView();
        m_say(std::string("prez: done (button ") + (shown ? "shown" : "not shown") + "), editing " +
              (shownSlide && shownSlide->textEditing() ? "on" : "off") + ", keyboard " +
              (screen.textInputActive() ? "up" : "down") + ", button " + (phone->doneButtonShown() ? "shown" : "gone"));
        return true;
    }
    case 26:
    {
        // The caret or the markers, how the heads lie, the captured marker and
        // the loupe.
        settle();
        SlideView* shown = screen.pointViewOutlet()->slideView();
        PrezmoTextCursor* cursor = shown ? shown->textCursor() : nullptr;
        ShapeEditView* edit = shown ? shown->editView() : nullptr;
        // The cursor and the edit view can exist while no text is edited, so the editing mode is
        // asked as well.
        if (!cursor || !edit || !edit->textEditingMode())
        {
            m_say("prez: cursor none");
            return true;
        }
        // The magnifier is reached only after isMagnifierOn() has answered yes; with no loupe on,
        // prezmoMagnifier() is not called.
        const char* loupe = !edit->isMagnifierOn() ? "none"
                            : edit->prezmoMagnifier()->isSelectionLoupe() ? "selection"
                                                                          : "caret";
        // Draws what is pending at once, so the layer frames read below belong to the current text
        // and selection.
        edit->displayNow();
        // The markers' middles in window points.
        auto middle = [&](pf::Layer* l) {
            // The frame is taken in the edit view's points: (100, 50, 20, 20) has its middle at
            // (110, 60), which then goes to window points and is rounded to whole ones.
            const pg::Rect f = l->frame();
            const pg::Point w = edit->convertPointToView(pg::Point{f.x + f.w / 2, f.y + f.h / 2}, nullptr);
            return number(std::round(w.x)) + "," + number(std::round(w.y));
        };
        std::string markers;
        // A plain caret has no pair of markers, so their places are added in selection mode only.
        if (cursor->selectionMode())
            markers = " anchor " + middle(cursor->selectionAnchorLayer()) + " cursor " +
                      middle(cursor->selectionCursorLayer());
        m_say(std::string("prez: cursor ") + (cursor->selectionMode() ? "markers" : "caret") + " flipped " +
              (cursor->markersFlipped() ? "yes" : "no") + " captured " + std::to_string(cursor->capturedMarker()) +
              " loupe " + loupe + markers);
        return true;
    }
    case 27:
    {
        // Where a text position's caret box shows, in window points (its
        // left edge at mid-height).
        const int n = line.integer("text position", 0, 100000);
        settle();
        SlideView* shown = screen.pointViewOutlet()->slideView();
        ShapeEditView* edit = shown ? shown->editView() : nullptr;
        if (!edit || !edit->textEditingMode())
            line.error("no text is being edited");
        // The position is looked up after a forced draw, so it follows the latest edit and not the
        // layout before it.
        edit->displayNow();
        const pg::Point w = edit->convertPointToView(edit->getPointAtPos(n), nullptr);
        m_say("prez: text-point " + std::to_string(n) + " " + number(w.x) + "," + number(w.y));
        return true;
    }
    case 12:
    {
        // Pictures of the slide's content alone: the selection's layers
        // hidden (off) or shown again (on).
        const bool on = line.choice("markers on|off", {"off", "on"}) == 1;
        // Both switches are static and outlast this command: the markers stay hidden for later
        // pictures and other slides until "markers on".
        ShapeSelection::setHiddenForPictures(!on);
        PrezmoTextCursor::setHiddenForPictures(!on);
        SlideView* shown = screen.pointViewOutlet()->slideView();
        if (shown && shown->textCursor())
        {
            // Hidden at once; shown again at their next placement.
            shown->textCursor()->hideCursor();
            shown->textCursor()->setMarkersVisible(false);
            if (on && shown->editView())
                shown->editView()->redraw();
        }
        // The shape selection is marked for another pass, since setting the static switch does not
        // by itself touch layers already on the screen.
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
        // Each link of the chain may be missing: the slide view, its top shapes view or the
        // selection. All three cases print "selection none".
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
        // The selection's rectangle and the marker centres are in the slide view's points, so both
        // go through the same view to reach the window.
        const pg::Rect r = slideView->convertRectToView(sel->getSelectedShapeRectScrNormalized(), nullptr);
        std::string text = "prez: selection frame " + number(r.x) + "," + number(r.y) + " " + number(r.w) + "x" +
                           number(r.h) + " pins";
        // The eight pins are markers 0 to 7 and print in that order, a hidden one with its place
        // and "(hidden)". The rotation marker has an index of its own and prints "none" when
        // hidden.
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
        // With '/' and '.' both refused the name stays a single file name inside the --out
        // directory, and the extension is added further down.
        for (char ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_')
                line.error("picture names are letters, digits, '-' and '_'");
        settle();
        const double scale = pf::Screen::main().scale();
        const pg::Rect a = screen.pointViewOutlet()->slideArea();
        const pg::Rect w = screen.pointViewOutlet()->convertRectToView(a, nullptr);
        pg::ImageRef shot = pf::Driver::snapshot(scale);
        // The snapshot is in pixels and the area in points, so each value is scaled and rounded to
        // whole pixels. At scale 2 an area of (0, 64, 320, 240) crops (0, 128, 640, 480).
        const pg::Rect pixels{std::round(w.x * scale), std::round(w.y * scale), std::round(w.w * scale),
                              std::round(w.h * scale)};
        pg::ImageRef part = shot ? shot->subImage(pixels) : nullptr;
        // Covers a snapshot that failed as well as a crop that gave no picture.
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
        // Scale 1 makes one point of this picture one pixel, so the size printed below counts
        // pixels.
        pf::ImageRef upright = pf::Image::withBitmap(part, 1, turn);
        const std::vector<uint8_t> png = pf::UIImagePNGRepresentation(upright);
        const std::string path = m_out + "/" + name + ".png";
        // An empty encoding stops before a file is touched. The writer answers whether all the
        // bytes went out, so a short write is reported as an error and not as a saved picture.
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
        // A draw that could not be done now is reported as pending, so a script knows that the
        // picture on the screen may still be the earlier one.
        m_say(std::string("prez: redrawn") + (screen.pointViewOutlet()->slideView()->deferredDrawPending()
                                                   ? ", the work lock busy: a retry in 0.1 s"
                                                   : ""));
        return true;
    case 13:
        // The save the application's leaving makes: the save path in the type
        // of its extension.
        screen.safeSaveFile();
        // The save's work has to end before "saved" is printed, so a script may look at the file
        // right after that line.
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
        // The time left, never below zero: a fire date of 130 at clock 100.25 gives 29.75, and a
        // date already past gives 0, so the clock is not asked to go back.
        const double wait = std::max(0.0, timer->fireDate() - pf::Clock::current().now());
        m_say("prez: autosave after " + number(std::round(wait * 1000) / 1000) + " s");
        // Moves by the unrounded wait, so that the clock reaches the fire date; the printed figure
        // is rounded to a thousandth. What the timer sets off is then finished by settle().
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
        // Refuses an empty path, one that starts at the root and one with ".." anywhere in it,
        // even inside a name such as "a..b".
        if (relative.empty() || relative[0] == '/' || relative.find("..") != std::string::npos)
            line.error("'" + relative + "': give a path inside the application root");
        // Without the variable the current directory is the root: "decks/a.key" becomes
        // "./decks/a.key".
        const char* home = std::getenv("ZELVANE_HOME");
        screen.exportDocumentToPathWithUti(std::string(home ? home : ".") + "/" + relative, uti);
        // The export's own work has to end before the screen is told that the export is finished,
        // hence a settle on each side of that call.
        settle();
        screen.exportDidFinish();
        settle();
        return true;
    }
    case 16:
    {
        pf::AlertView* alert = screen.saveFileAlertView();
        m_say(alert ? "prez: save alert shown" : "prez: no save alert");
        // The kept request is separate from the alert and has its own line, printed only when
        // there is one.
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
    case 20:
        icons(line, screen);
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
        // The bubble's centre is in the points of the point view, which is why that view does the
        // conversion.
        const pg::Point c = point.convertPointToView(bubble->center(), nullptr);
        const std::u16string& text = bubble->messageString();
        // The horizontal factor of the slide view's transform, taken as 1 without a slide view.
        // Printed beside the zoom, it shows how far the drawn slide is stretched relative to the
        // zoom it was set to.
        const double scale = point.slideView() ? point.slideView()->transform().a : 1;
        m_say("prez: bubble \"" + std::string(text.begin(), text.end()) + "\" " + number(f.w) + "x" + number(f.h) +
              " at " + number(c.x) + "," + number(c.y) + " " +
              (bubble->isHidden() ? std::string("hidden") : "alpha " + number(bubble->alpha())) + ", zoom " +
              number(point.getZoom()) + " shown at " + number(scale) + (point.zoomingStarted() ? ", pinching" : "") +
              (point.zoomDelayRunning() ? ", cooling down" : ""));
        return true;
    }
    case 21:
        insert(screen, line);
        return true;
    case 28:
        strip(screen);
        return true;
    case 29:
        stripPng(screen, line);
        return true;
    // The seven words from "show" to "sources" share one method, which gets the position to tell
    // them apart.
    case 30:
    case 31:
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
        show(screen, line, what);
        return true;
    case 37:
    {
        // The command toolbar's items in their order, each with its
        // caption and whether it is enabled; then the states of the list's
        // commands the toolbar may not show.
        settle();
        pf::Ref<CommandList> list = CommandList::sharedCommandList();
        static const uint32_t kIds[] = {1015, 1038, 1050, 1051, 1052, 1053, 1060, 1066, 1067, 1076, 1078};
        // Looks a command's id up backwards by comparing pointers with the list's commands. A
        // toolbar command outside kIds gives 0 and is still printed.
        auto idOf = [&](const CommandController* command) {
            for (uint32_t id : kIds)
                if (list && list->getCommandByCommandId(id).get() == command)
                    return int(id);
            return 0;
        };
        // State 3 is the one taken as disabled; all other states print "on".
        auto enabled = [](const CommandController& command) { return command.state() == 3 ? "off" : "on"; };
        std::string items;
        Toolbar* bar = screen.toolbarOutlet();
        // A screen without a toolbar is treated as one without items and prints "empty".
        for (const pf::Ref<ToolbarItem>& item : bar ? bar->topItems() : std::vector<pf::Ref<ToolbarItem>>())
        {
            const CommandController* command = item ? item->controller().get() : nullptr;
            if (!command)
                continue;
            items += (items.empty() ? "" : ", ") + std::to_string(idOf(command)) + " \"" +
                     zvplatform::utf::Utf16ToUtf8(command->caption().value_or(u"")) + "\" " + enabled(*command);
        }
        m_say("prez: toolbar " + (items.empty() ? std::string("empty") : items));
        std::string states;
        // An id the list does not know is left out of the line, so a script can tell an
        // unregistered command from a disabled one.
        for (uint32_t id : {1015u, 1038u, 1060u, 1066u, 1067u, 1078u})
            if (pf::Ref<CommandController> command = list ? list->getCommandByCommandId(id) : nullptr)
                states += (states.empty() ? "" : " ") + std::to_string(id) + "=" + enabled(*command);
        m_say("prez: commands " + states);
        return true;
    }
    case 38:
        toolbox(screen, line);
        return true;
    case 39:
    {
        // The filmstrip's drop of one slide: slide N in front of slide
        // TARGET, or at the end, as the strip's reorder asks the screen.
        const int count = c.GetSlidesCount();
        const int n = line.integer("slide number", 1, 100000);
        // -1 stands for the end of the presentation. A real target is replaced by the id of the
        // slide now at that place.
        int target = -1;
        if (!line.accept("end"))
        {
            const int t = line.integer("target slide number", 1, 100000);
            if (t > count)
                line.error("the presentation has " + std::to_string(count) + " slides");
            // The screen is given slide ids, not positions. For "reorder 3 1" it gets the id at
            // index 2 to move and the id at index 0 as the slide to go in front of.
            target = c.GetSlideIdBySlideIndex(t - 1);
        }
        if (n > count)
            line.error("the presentation has " + std::to_string(count) + " slides");
        screen.reorderSlides({c.GetSlideIdBySlideIndex(n - 1)}, target);
        settle();
        return true;
    }
    case 40:
    {
        // The filmstrip's delete of slide N, confirmed.
        const int n = line.integer("slide number", 1, 100000);
        if (n > c.GetSlidesCount())
            line.error("the presentation has " + std::to_string(c.GetSlidesCount()) + " slides");
        // The script's number is a position from 1 and the screen wants an id, so slide 2 is
        // looked up at index 1. The lookup follows the range check.
        screen.deleteSlide(c.GetSlideIdBySlideIndex(n - 1));
        settle();
        return true;
    }
    default:
        break;
    }
    return true;
}

// Sends what the phone's toolbox pages would ask for straight to the request object, without taps.
// For the first four pages an item is applied, settled and followed by a report of that page; the
// item "state" applies nothing and gives the report alone. "open" and "close" work on the toolbox
// itself.
void AppRunPresentation::toolbox(PrezmoViewController& screen, ScriptLine& line)
{
    auto* phone = dynamic_cast<rOza_PrezmoViewController*>(&screen);
    PrezmoToolboxRequests* r = phone ? phone->toolboxRequests() : nullptr;
    if (!r)
        line.error("prez toolbox needs the phone's screen (--device phone)");
    const int page = line.choice("toolbox page", {"font", "paragraph", "shape", "arrangement", "open", "close"});
    // RRGGBB with each channel held within 0 to 1 first, so it fits two digits: 0.5 becomes 128,
    // printed as 80. No colour prints as "none".
    auto colourText = [](const std::optional<pf::Color>& c) {
        if (!c)
            return std::string("none");
        char text[8];
        auto channel = [](float v) { return unsigned(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255)); };
        std::snprintf(text, sizeof text, "%02X%02X%02X", channel(c->r), channel(c->g), channel(c->b));
        return std::string(text);
    };
    // The reverse of colourText, with full opacity: "FF8000" gives red 1, green 128 / 255, about
    // 0.502, and blue 0.
    auto colourOf = [&line](const std::string& hex) {
        unsigned v = 0;
        if (hex.size() != 6 || std::sscanf(hex.c_str(), "%6x", &v) != 1)
            line.error("a colour is RRGGBB");
        return pf::Color{float(((v >> 16) & 255) / 255.0), float(((v >> 8) & 255) / 255.0), float((v & 255) / 255.0), 1};
    };
    switch (page)
    {
    case 0:
    {
        const int item = line.choice("font item", {"bold", "italic", "underline", "font", "colour", "state"});
        if (item == 0)
            r->toggleBold();
        else if (item == 1)
            r->toggleItalic();
        else if (item == 2)
            r->toggleUnderline();
        else if (item == 3)
        {
            const std::string name = line.name("font name");
            const int size = line.integer("font size", 1, 400);
            std::u16string wide(name.begin(), name.end());
            r->setFontNameWithFontSize(wide, uint32_t(size));
        }
        else if (item == 4)
            r->setFontColor(colourOf(line.name("colour")));
        settle();
        // Both are filled in by currentTextSelection and end the line, so the report shows which
        // text the font values belong to.
        int at = 0, n = 0;
        r->currentTextSelection(false, at, n);
        m_say("prez: toolbox font bold " + std::to_string(r->isBold()) + " italic " + std::to_string(r->isItalic()) +
              " underline " + std::to_string(r->isUnderline()) + " \"" + zvplatform::utf::Utf16ToUtf8(r->fontName()) +
              "\" " + std::to_string(r->fontSize()) + " colour " + colourText(r->fontColor()) + " at " +
              std::to_string(at) + " " + std::to_string(n));
        return;
    }
    case 1:
    {
        const int item = line.choice("paragraph item", {"align", "indent", "bullets", "state"});
        if (item == 0)
        {
            // Both alignments travel in one dictionary, so the script has to give the horizontal
            // and the vertical value each time.
            pf::Value::Dictionary d;
            d[u"HorAlignment"] = pf::Value(int(line.integer("horizontal", -100, 100)));
            d[u"VertAlignment"] = pf::Value(int(line.integer("vertical", -100, 100)));
            r->setAlignments(pf::Value(d));
        }
        else if (item == 1)
        {
            const int how = line.choice("indent", {"more", "less", "first-more", "first-less"});
            if (how == 0)
                r->increaseParagraphIndent();
            else if (how == 1)
                r->decreaseParagraphIndent();
            else if (how == 2)
                r->increaseFirstLineIndent();
            else
                r->decreaseFirstLineIndent();
        }
        else if (item == 2)
            r->changeBulletType(2);
        settle();
        m_say("prez: toolbox paragraph horizontal " + std::to_string(r->horizontalAlignment()) + " vertical " +
              std::to_string(r->verticalAlignment()));
        return;
    }
    case 2:
    {
        const int item = line.choice("shape item", {"fill", "state"});
        if (item == 0)
            r->setShapeColor(colourOf(line.name("colour")));
        // Settled before reading, so the fill shown is the one the shape has after the change. A
        // selection that cannot be filled is marked as such and is no error.
        settle();
        m_say("prez: toolbox shape fill " + colourText(r->shapeColor()) + (r->fillableSelectionAvailable() ? "" : " (not fillable)"));
        return;
    }
    case 3:
    {
        const int item = line.choice("arrangement item", {"zorder", "state"});
        if (item == 0)
            r->setZOrder(line.integer("z-order", 0, 100000));
        settle();
        // The order read back is shown with the number of possible values, so a script can see
        // where in the stack the shape ended.
        m_say("prez: toolbox arrangement zorder " + std::to_string(r->zOrder()) + " of " +
              std::to_string(r->countZOrderValues()));
        return;
    }
    case 4:
    case 5:
    {
        // Opening goes through the phone's screen and closing through its toolbar; without a
        // toolbar "close" changes nothing and the report says "not shown" with state -1.
        if (page == 4)
            phone->showToolbox();
        else if (screen.toolbarOutlet())
            screen.toolbarOutlet()->hideToolbox(false);
        settle();
        // The first settle lets the change begin, a second of clock time lets a slide run its
        // course, and the next settle finishes what that set off.
        pf::Driver::advance(1.0);
        settle();
        Toolbar* bar = screen.toolbarOutlet();
        m_say(std::string("prez: toolbox ") + (bar && bar->isToolboxMode() ? "shown" : "not shown") + ", toolbar state " +
              std::to_string(bar ? bar->toolbarState() : -1));
        return;
    }
    default:
        return;
    }
}

// Puts a shape or a library photo on the slide the way a finger does: open the insert screen if
// needed, tap the thumbnail or go through the picker, then wait for the screen to leave. All
// arguments are read before anything is opened, so a badly written line changes nothing.
void AppRunPresentation::insert(PrezmoViewController& screen, ScriptLine& line)
{
    auto* phone = dynamic_cast<rOza_PrezmoViewController*>(&screen);
    if (!phone)
        line.error("prez insert needs the phone's screen (--device phone)");
    const bool shape = line.choice("insert shape|image", {"shape", "image"}) == 0;
    const int number = shape ? line.integer("thumbnail number", 1, 19) : 0;
    const std::string photo = shape ? std::string() : line.name("picture file name");
    std::optional<pg::Point> drop;
    if (line.more())
        drop = line.point();
    // The drop point in the slide view's points, taken while the slide is
    // on the screen (the insert screen covers it).
    std::optional<pg::Point> centre;
    SlideView* slideView = screen.pointViewOutlet()->slideView();
    // Being in a window is the test for the slide being on the screen. A view outside one cannot
    // turn a window point into its own points.
    if (drop && slideView && slideView->window())
        centre = slideView->convertPointFromView(*drop, nullptr);
    else if (drop)
        line.error("a drop point needs the slide on the screen (the insert screen closed)");
    else if (slideView && slideView->window())
    {
        // Without a drop point the screen centres the new object on the
        // middle of what is shown, which may lie half a point off the
        // slide's own middle: said in window points for the checks.
        const pg::Point middle = slideView->convertPointToView(slideView->getScreenCenter(), nullptr);
        // The local variable number hides the helper function of that name in this method, so the
        // text is formatted here with the same %g.
        char text[64];
        std::snprintf(text, sizeof text, "%g,%g", middle.x, middle.y);
        m_say(std::string("prez: insert at the visible middle ") + text);
    }
    // Opened as the "Common Shapes toolbox" command opens it, with its
    // slide-in ended.
    if (!phone->insertObjectController())
    {
        phone->showShapesToolbox();
        settle();
        pf::Driver::advance(pf::ViewController::kModalDuration);
        settle();
    }
    // Asked again after the opening, since the controller tested above did not exist then.
    InsertObjectController* insert = phone->insertObjectController();
    if (!insert)
        line.error("the insert screen does not open");
    // Set after the screen is open and before the tap that inserts. Without a drop point nothing
    // is set and the screen picks its own centre.
    if (centre)
        phone->setInsertionCentre(centre);
    // The middle of a view in window points, where Driver::tap expects its finger.
    auto centreOf = [](pf::View& v) {
        const pg::Rect r = v.convertRectToView(v.bounds(), nullptr);
        return pg::Point{r.x + r.w / 2, r.y + r.h / 2};
    };
    if (shape)
    {
        CommonShapesMainView* grid = insert->shapesController() ? insert->shapesController()->mainView() : nullptr;
        // Thumbnails are the grid's subviews in order and the script counts from 1, so number 1 is
        // subview 0. A page with fewer thumbnails than asked for is an error, not a tap elsewhere.
        if (!grid || size_t(number) > grid->subviews().size())
            line.error("the shapes page has no thumbnail " + std::to_string(number));
        pf::View& thumbnail = *grid->subviews()[size_t(number - 1)];
        m_say("prez: tap thumbnail " + std::to_string(number));
        pf::Driver::tap(centreOf(thumbnail));
    }
    else
    {
        pf::SegmentedControl& pages = insert->pageSelectControl();
        // Segment 1 is the images page. It is tested for being enabled first, because a tap on a
        // disabled segment would leave the shapes page showing.
        if (!pages.isEnabledForSegmentAtIndex(1))
            line.error("the insert screen has no images page");
        const std::vector<pg::Rect> segments = pages.segmentFrames();
        if (segments.size() < 2)
            line.error("the insert screen has no images page");
        // The segment frames are in the control's own points and are turned into window points
        // before the tap on their middle.
        const pg::Rect seg = pages.convertRectToView(segments[1], nullptr);
        pf::Driver::tap(pg::Point{seg.x + seg.w / 2, seg.y + seg.h / 2});
        settle();
        // Checks that the tap really led to the images page. The picker is driven through this
        // same navigation controller, so its taps would otherwise land on another page.
        if (!insert->imagesController() || insert->navController()->topViewController() != insert->imagesController())
            line.error("the images page is not shown");
        // Through the picker's levels to the library's own album, as a
        // finger goes.
        AppRunPicker::pickSavedPhoto(*insert->navController(), photo, line, m_say, "prez");
    }
    settle();
    // The queued insertion has run; the screen's slide-out ends.
    pf::Driver::advance(pf::ViewController::kModalDuration);
    settle();
    // The centre belongs to this one insertion; left set, it would still be there for the next
    // one.
    phone->setInsertionCentre(std::nullopt);
    ORX::PZ_App::PrezmoDocumentController& c = *screen.controller();
    // The insert screen's controller is gone once the screen has closed, so one that is still
    // there means the insertion did not run to its end. Otherwise the selected shape's index is
    // given.
    m_say(phone->insertObjectController() ? std::string("prez: the insert screen is still open")
                                          : "prez: inserted, shape " +
                                                (c.IsShapeSelected() ? std::to_string(c.GetSelectedShapeIndex())
                                                                     : std::string("none")));
}

// -- The filmstrip --------------------------------------------------------------------------

namespace {

// For commands that cannot go on without a filmstrip. strip() makes its own test instead, because
// there a missing strip is an answer and not an error.
FilmstripScrollView& stripOf(PrezmoViewController& screen, ScriptLine& line)
{
    FilmstripView* view = screen.pointViewOutlet()->filmstripView();
    if (!view || !view->filmstripScrollView())
        line.error("the screen has no filmstrip");
    return *view->filmstripScrollView();
}

// To a hundredth of a point: a strip that bounces or animates gives
// fractions only.
std::string stripNumber(double v)
{
    const double r = std::round(v * 100) / 100;
    // Comparing with 0 also turns a negative zero into a plain one: -0.001 rounds to -0, which %g
    // would print as "-0".
    return number(r == 0 ? 0 : r);
}

std::string stripRectText(const pg::Rect& r)
{
    return stripNumber(r.x) + "," + stripNumber(r.y) + " " + stripNumber(r.w) + "x" + stripNumber(r.h);
}

} // namespace

// Prints one line for the strip as a whole and then one for each item view it holds. The item
// lines follow the views, not the slides, so their number may differ from the slide count in the
// first line.
void AppRunPresentation::strip(PrezmoViewController& screen)
{
    settle();
    FilmstripView* view = screen.pointViewOutlet()->filmstripView();
    FilmstripScrollView* strip = view ? view->filmstripScrollView() : nullptr;
    if (!strip)
    {
        m_say("prez: strip none");
        return;
    }
    const pf::Size content = strip->contentSize();
    const pg::Point offset = strip->contentOffset();
    // The content size and offset are in the strip's own points, while the frame is in window
    // points.
    std::string head = std::string("prez: strip ") + (strip->isVerticalOrientation() ? "vertical" : "horizontal") +
                       ", " + std::to_string(screen.slidesCount()) + " slides, content " + stripNumber(content.w) + "x" +
                       stripNumber(content.h) + ", offset " + stripNumber(offset.x) + "," + stripNumber(offset.y) + ", frame " +
                       stripRectText(strip->convertRectToView(strip->bounds(), nullptr));
    if (strip->readOnlyMode())
        head += ", read-only";
    if (view->toolbar() && view->toolbar()->isHidden())
        head += ", no toolbar";
    if (strip->itemsBeingDragged())
        head += ", dragging " + std::to_string(strip->itemsBeingDragged()->itemCount());
    if (FilmstripItemView::isItemDeletingInProgress())
        head += ", confirming a delete";
    m_say(head);
    std::vector<FilmstripItemView*> items = strip->itemViews();
    // Sorts this method's own vector by item index, which gives the report a steady order whatever
    // order the views are kept in. Items with equal indexes keep the order they came in.
    std::stable_sort(items.begin(), items.end(),
                     [](const FilmstripItemView* a, const FilmstripItemView* b) { return a->itemIndex() < b->itemIndex(); });
    for (FilmstripItemView* item : items)
    {
        const bool thumbnail = item->itemDataView() && item->itemDataView()->image();
        // Where an item that glides is shown now, when that is not its place.
        std::string shown;
        // The model value is where the item will rest and the presentation value is where an
        // animation shows it at this moment. They differ only while it moves.
        const pf::AnimationValue model = item->layer().modelValue("position");
        const pf::AnimationValue now = item->layer().presentationValue("position");
        const pg::Rect w = item->convertRectToView(item->bounds(), nullptr);
        const double dx = now.v[0] - model.v[0], dy = now.v[1] - model.v[1];
        // Both values must hold two coordinates. Shifts under 0.005 are left out, as they would
        // vanish in the hundredths that are printed.
        if (model.count >= 2 && now.count >= 2 && (std::fabs(dx) >= 0.005 || std::fabs(dy) >= 0.005))
        {
            // The strip is turned with the interface: the shift in its own
            // axes, turned into the window's.
            const pg::Point o = item->convertPointToView(pg::Point{0, 0}, nullptr);
            // The images of the strip's two unit steps in the window. After a quarter turn, x may
            // map to (0, 1) and y to (-1, 0); a shift of (10, 0) in the strip then becomes (0, 10)
            // in the window. Taking differences from the origin leaves out the item's own place.
            const pg::Point ox = item->convertPointToView(pg::Point{1, 0}, nullptr);
            const pg::Point oy = item->convertPointToView(pg::Point{0, 1}, nullptr);
            const double wx = (ox.x - o.x) * dx + (oy.x - o.x) * dy, wy = (ox.y - o.y) * dx + (oy.y - o.y) * dy;
            shown = " shown at " + stripNumber(w.x + wx) + "," + stripNumber(w.y + wy);
        }
        m_say("prez: strip item " + std::to_string(item->itemIndex()) + " id " + std::to_string(item->getItemID()) +
              " at " + stripRectText(item->convertRectToView(item->bounds(), nullptr)) + " selected " +
              (item->itemHasSelected() ? "yes" : "no") + " thumbnail " + (thumbnail ? "yes" : "no") + " delete " +
              (item->canBeDeleted() ? "yes" : "no") + (item->itemIsHidden() ? " hidden" : "") +
              (item->alpha() < 1 ? " alpha " + number(item->alpha()) : "") +
              shown);
    }
}

// Writes the bitmap an item already holds, not a picture of the screen, so the turn of the
// interface and the item's place do not affect it. Items count from 0 here, unlike the slide
// numbers of the other commands.
void AppRunPresentation::stripPng(PrezmoViewController& screen, ScriptLine& line)
{
    const int index = line.integer("item index", 0, 100000);
    std::string name = line.name("picture name");
    // Accepts the name with or without its extension: "a.png" becomes "a". A bare ".png" is not
    // cut and is then refused for its dot.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
        name.resize(name.size() - 4);
    if (m_out.empty())
        line.error("prez strip-png needs --out DIR");
    for (char ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_')
            line.error("picture names are letters, digits, '-' and '_'");
    settle();
    FilmstripItemView* item = stripOf(screen, line).itemByIndex(index);
    // The strip may have no view for an index, even when the presentation has that slide, so this
    // is told apart from an item whose thumbnail is not there yet.
    if (!item)
        line.error("item " + std::to_string(index) + " is not on the strip");
    const pf::ImageRef image = item->itemDataView() ? item->itemDataView()->image() : nullptr;
    if (!image || !image->bitmap())
        line.error("item " + std::to_string(index) + " has no thumbnail");
    // Wrapped again at scale 1, so the file gets the bitmap pixel for pixel whatever scale the
    // thumbnail is shown at. The size printed below is the bitmap's own.
    pf::ImageRef pixels = pf::Image::withBitmap(image->bitmap(), 1);
    const std::vector<uint8_t> png = pf::UIImagePNGRepresentation(pixels);
    const std::string path = m_out + "/" + name + ".png";
    if (png.empty() || !ORX::saveBeside(path, [&](FILE* f) {
            return std::fwrite(png.data(), 1, png.size(), f) == png.size();
        }))
        line.error("cannot write " + path);
    m_say("prez: strip-png " + name + " " + std::to_string(image->bitmap()->width()) + "x" +
          std::to_string(image->bitmap()->height()) + " slide id " + std::to_string(item->getItemID()));
}

} // namespace zelvane

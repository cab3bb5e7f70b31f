/*
 * Makes the app kit's views for a UI script, applies their options and runs the kit commands, with
 * small recording classes that turn what the kit reports into log lines. A creation word goes
 * through make, which reads the rest of its arguments from the shared script line and wires the
 * view's actions or delegate to a logger. Later words for that view go through option, which picks
 * the handling by the view's type. Impl holds the state the commands share: open panels, the
 * overlay, hints, the drag and drop system and the loggers. Drag and drop has to be set up before
 * targets and draggable views are added.
 */
#include "tools/zelvane/UiScriptKit.h"
#include "tools/zelvane/UiScriptKitText.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/dialogs/AlignmentDragComponent.h"
#include "apps/kit/dialogs/ColorPicker.h"
#include "apps/kit/dialogs/FinderView.h"
#include "apps/kit/dialogs/FontPickerView.h"
#include "apps/kit/dialogs/ModalView.h"
#include "apps/kit/dialogs/PopupViewButton.h"
#include "apps/kit/dragdrop/DragAndDropSystem.h"
#include "apps/kit/dragdrop/DragAndDropViewItem.h"
#include "apps/kit/dragdrop/DragGestureRecognizer.h"
#include "apps/kit/drawing/GuiUtilities.h"
#include "apps/kit/feedback/HintBlobView.h"
#include "apps/kit/feedback/OverlayView.h"
#include "apps/kit/feedback/ZVFeedbackViews.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfEvent.h"
#include "platform/ui/PfGestureRecognizer.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/UiScriptLine.h"
#include "tools/zelvane/UiScriptToolbar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace zelvane {

namespace {

// Log lines name a view by its identifier, or by its class name while it has none. The name is
// looked up at each call, so an identifier given after creation shows in later lines.
std::string kitName(const pf::View& v)
{
    return v.identifier().empty() ? std::string(v.className()) : v.identifier();
}

// Writes what the dialogs report into the log, naming the view.
class KitDialogLog : public pf::Object
{
public:
    std::function<void(const std::string&)> log;
    // Not owned, and add uses it unchecked; dialogLog sets it before the logger is handed to a
    // view.
    pf::View* view = nullptr;
    void add(const std::string& what) { log(kitName(*view) + " " + what); }
};

// The find bar's delegate: answers every call and logs it; it lets the
// keyboard show and hide unless told to refuse.
class KitFinderLog : public pf::Object, public FinderViewDelegate
{
public:
    ScriptKit::Log log;
    // Must be set before the finder gets this delegate, because nearly every call builds its line
    // from the view's name.
    pf::View* view = nullptr;
    // The answers to the two keyboard questions; the finder's keyboard option changes them while
    // the bar is in use.
    bool canShow = true, canHide = true;
    std::string name() const { return kitName(*view); }
    bool responds(const char*) const override { return true; }
    void finderViewWillShown() override { log(name() + " will show"); }
    void finderViewWasShown() override { log(name() + " shown"); }
    void finderViewWillHidden() override { log(name() + " will hide"); }
    void finderViewWasHidden() override { log(name() + " hidden"); }
    bool finderViewCanShowKeyboard() override { return canShow; }
    bool finderViewCanHideKeyboard() override { return canHide; }
    void finderViewSearchButtonPressed(const std::u16string& text) override
    {
        log(name() + " search " + scriptQuoted(text));
    }
    void finderViewNextButtonPressed() override { log(name() + " next"); }
    void finderViewPreviousButtonPressed() override { log(name() + " previous"); }
};

// The sliding panel, telling the log when it has slid in and out.
class KitSlidingPanel : public BaseControlsComponent
{
public:
    ScriptKit::Log log;
    void setUp(const pg::Rect& frame) { setUpPanel(frame); }
    const char* className() const override { return "KitSlidingPanel"; }
    void componentWasShown() override { log(kitName(*this) + " shown"); }
    void componentWasHidden() override
    {
        // The line is written before the base class does its own work on hiding, so it comes ahead
        // of anything that work may log.
        log(kitName(*this) + " hidden");
        BaseControlsComponent::componentWasHidden();
    }
};

// Channels are clamped to 0 to 1 before scaling, so each one fits two hex digits. Red 0.2, green
// 0.4, blue 0.8, alpha 1 becomes 51, 102, 204, 255 and prints as #3366CCFF.
std::string hexColour(const pf::Color& c)
{
    auto byte = [](double v) { return int(std::lround(std::max(0.0, std::min(1.0, v)) * 255)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

// Works on UTF-16 units, not characters: each unit from 0x80 up becomes one question mark, so a
// character stored as a surrogate pair gives two. Plain ASCII passes unchanged.
std::string utf8Ascii(const std::u16string& s)
{
    std::string out;
    for (char16_t ch : s)
        out += ch < 0x80 ? char(ch) : '?';
    return out;
}

// A view that paints one of the drawing helpers over its bounds.
class KitDrawing : public pf::View
{
public:
    enum class Shape
    {
        RoundedRect,
        SmoothedRect,
        TriangleDown,
        TriangleRight,
        Gloss,
        Gradient,
        Marker,
        GreenMarker,
        Checkered,
        Text,
        Shadowed,
    };
    Shape shape = Shape::RoundedRect;
    // What these mean depends on the shape: oval width and height for the rounded rectangle, a
    // radius and two alphas for the gloss, a stem length for the marker. makeView fills those a
    // shape needs and leaves the others at 0.
    double a = 0, b = 0, c = 0;
    pf::Color fill{0.1, 0.3, 0.8, 1};
    pf::Color second{1, 1, 1, 1};
    pf::ImageRef picture;

    // Most helpers cover only part of the bounds, so the view must not claim to be opaque; what
    // lies behind shows around the shape.
    KitDrawing() { setOpaque(false); }
    const char* className() const override { return "KitDrawing"; }
    void drawRect(const pg::Rect&) override
    {
        pg::Context* cp = pg::currentContext();
        if (!cp)
            return;
        pg::Context& g = *cp;
        // Uses the full bounds and ignores the rectangle passed in, so the shape keeps its
        // geometry however small the area to repaint is.
        const pg::Rect r = bounds();
        // Set before the switch because the cases that fill a path or a rectangle depend on it.
        // The checkered case replaces it with a pattern, and the gradient passes its colours
        // itself.
        g.setFillColor(fill.rgba());
        switch (shape)
        {
        case Shape::RoundedRect:
            GuiUtilities::CGContextAddRoundedRect(g, r, float(a), float(b));
            g.fillPath();
            break;
        case Shape::SmoothedRect:
            // The radius was read as a whole number from 0 to 65535, so the cast to unsigned short
            // loses nothing.
            GuiUtilities::CGContextDrawSmoothedRectPath(g, r, (unsigned short)a);
            g.fillPath();
            break;
        case Shape::TriangleDown:
            GuiUtilities::CGContextDrawSmoothedEquilTriangleBottom(g, r, (unsigned short)a);
            g.fillPath();
            break;
        case Shape::TriangleRight:
            GuiUtilities::CGContextDrawSmoothedEquilTriangleRight(g, r, (unsigned short)a);
            g.fillPath();
            break;
        case Shape::Gloss:
            // The fill has to come first: the gloss is laid over it, and the other order would
            // cover the gloss.
            g.fillRect(r);
            GuiUtilities::CGContextDrawSystemGloss(g, r, int(a), float(b), float(c));
            break;
        case Shape::Gradient:
            GuiUtilities::CGContextDrawHorizontalGradient(g, r, fill.rgba(), second.rgba());
            break;
        case Shape::Marker:
            GuiUtilities::CGContextDrawSelectionMarkerHead(g, pf::Size{0, -1}, float(a));
            break;
        case Shape::GreenMarker:
            GuiUtilities::CGContextDrawGreenSelectionMarkerHead(g, pf::Size{0, -1});
            break;
        case Shape::Checkered:
            g.setFillPattern(GuiUtilities::CreateCGCheckeredColor());
            g.fillRect(r);
            break;
        case Shape::Text:
        case Shape::Shadowed:
            // The picture was made in makeView. It is drawn at its own size from the top left
            // corner, not stretched to the bounds, and a null picture paints nothing.
            if (picture)
                picture->drawInRect(g, pg::Rect{0, 0, picture->size().w, picture->size().h});
            break;
        }
    }
};

// Logs the kit's alerts' and sheets' delegate calls; it implements them all.
class KitPanelLog : public pf::Object, public pf::AlertViewDelegate, public pf::ActionSheetDelegate
{
public:
    ScriptKit::Log log;
    void line(const pf::View& v, const std::string& what, int index)
    {
        log(kitName(v) + " " + what + " " + std::to_string(index));
    }
    bool responds(const char*) const override { return true; }
    void alertViewClickedButtonAtIndex(pf::AlertView& a, int i) override { line(a, "clicked", i); }
    void alertViewWillDismissWithButtonIndex(pf::AlertView& a, int i) override { line(a, "will dismiss", i); }
    void alertViewDidDismissWithButtonIndex(pf::AlertView& a, int i) override { line(a, "did dismiss", i); }
    void actionSheetClickedButtonAtIndex(pf::ActionSheet& s, int i) override { line(s, "clicked", i); }
    void actionSheetWillDismissWithButtonIndex(pf::ActionSheet& s, int i) override { line(s, "will dismiss", i); }
    void actionSheetDidDismissWithButtonIndex(pf::ActionSheet& s, int i) override { line(s, "did dismiss", i); }
};

// The overlay's delegate: implements every call and allows dismissal.
class KitOverlayLog : public pf::Object, public OverlayViewDelegate
{
public:
    ScriptKit::Log log;
    bool responds(const char*) const override { return true; }
    bool overlayViewShouldDismiss(OverlayView&) override
    {
        log("overlay should dismiss yes");
        return true;
    }
    void overlayViewWillDismiss(OverlayView&) override { log("overlay will dismiss"); }
    void overlayViewDidDismissFinished(OverlayView&, bool finished) override
    {
        log(std::string("overlay did dismiss ") + (finished ? "finished" : "unfinished"));
    }
};

// A scroll-indicator source of fixed fractions.
class KitIndicatorSource : public ZVScrollIndicatorSource
{
public:
    // Plain stored values: changing them moves nothing until the indicators are updated, which the
    // view's option handling does after each change.
    float offset = 0, size = 1;
    float getScrollOffset(ZVScrollIndicator&) override { return offset; }
    float getScrollSize(ZVScrollIndicator&) override { return size; }
};

// A view carrying a horizontal and a vertical scroll indicator.
class KitIndicators : public pf::View
{
public:
    // Declared before the two indicators, which hold its address. Members are destroyed in reverse
    // order, so the source outlives both of them.
    KitIndicatorSource source;
    std::unique_ptr<ZVHorsScrollIndicator> across;
    std::unique_ptr<ZVVertScrollIndicator> down;
    const char* className() const override { return "KitIndicators"; }
    // Kept apart from construction so that the view can get its frame first. Both pointers are
    // used unchecked in update, so this has to run before the first layout pass.
    void build()
    {
        across = std::make_unique<ZVHorsScrollIndicator>(*this);
        down = std::make_unique<ZVVertScrollIndicator>(*this);
        across->setDelegate(&source);
        down->setDelegate(&source);
        update();
    }
    void update()
    {
        across->update();
        down->update();
    }
    // The indicators follow the view's size, so each layout pass places them again.
    void layoutSubviews() override { update(); }
};

// Records what the drag system tells a drop target, under the id of the view it is registered for.
// Whether it takes an object is fixed by the script's candrop word and does not depend on the
// object.
class KitTarget : public pf::Object, public DropTarget
{
public:
    ScriptKit::Log log;
    std::string name;
    bool accepts = true;
    bool canDropObject(DragObject&) override { return accepts; }
    void dragObjectEntered(DragObject&) override { log(name + " drag entered"); }
    void dragObjectLeaved(DragObject&) override { log(name + " drag left"); }
    void dragObjectHolded(DragObject&) override { log(name + " drag held"); }
    void dragObjectDropped(DragObject&) override { log(name + " drag dropped"); }
    void dragObjectCanceled(DragObject&) override { log(name + " drag canceled"); }
};

// The picture under the finger: the source's framed image as a master
// item of the system's view.
class KitDragPicture : public pf::Object, public DragView
{
public:
    ScriptKit::Log log;
    std::string name;
    // Weak because the picture belongs to a recognizer attached to this very view; a strong
    // reference would let the view keep itself alive.
    pf::Weak<pf::View> source;
    pf::Ref<DragAndDropViewItem> item;
    // -1 means nothing has been reported yet. It differs from both 0 and 1, so the first call is
    // logged whichever way it goes.
    int dropEnabled = -1;
    void startDraggingOnView(pf::View& view) override
    {
        pf::Ref<pf::View> s = source.lock();
        pf::ImageRef image = s ? DragAndDropViewItem::imageForDragAndDrop(*s) : nullptr;
        // When the view is gone or yields no image, the drag goes on without a picture. item stays
        // null, and the methods below check for that.
        if (!image)
            return;
        // The image starts exactly over its source: the bounds are converted to window
        // coordinates, for which null stands here as in setPositionInWindow.
        item = DragAndDropViewItem::create(image, s->convertRectToView(s->bounds(), nullptr), &view);
        item->setMasterView(true);
        view.addSubview(item);
        log(name + " drag view shown");
    }
    void setPositionInWindow(pg::Point p) override
    {
        // Moves may arrive when no picture was made or after it was taken off its parent; without
        // a parent there is nothing to convert the point into.
        if (item && item->superview())
            item->setViewPosition(item->superview()->convertPointFromView(p, nullptr), 0);
    }
    void setDropEnabled(bool e) override
    {
        // Logs only a change, so a run of true, true, false gives two lines, not three.
        if (int(e) != dropEnabled)
            log(name + " drop " + (e ? "enabled" : "disabled"));
        dropEnabled = int(e);
    }
    void finishDragging(bool dropped) override
    {
        log(name + (dropped ? " drag finished dropped" : " drag finished not dropped"));
        if (item)
            item->removeFromSuperview();
        // Drops the picture so that a late move finds none; the next drag makes a new one.
        item.reset();
    }
};

// Impl holds this by value and registers its address with the system, so it must be removed there
// before Impl goes.
class KitObserver : public DragAndDropManagerObserver
{
public:
    ScriptKit::Log log;
    void dragStarted() override { log("dragdrop started"); }
    void dragFinished() override { log("dragdrop finished"); }
};

// Starts dragging its view when a finger touches it: once the touch event
// has reached the drag recognizers (which take the finger), on the same
// turn of the run loop.
class KitDragStarter : public pf::GestureRecognizer
{
public:
    pf::Weak<DragAndDropSystem> system;
    pf::Ref<KitDragPicture> picture;
    const char* kindName() const override { return "dragstarter"; }
    void touchesBegan(const pf::TouchSet& touches, pf::Event*) override
    {
        for (const pf::Ref<pf::Touch>& t : touches)
        {
            // The block runs later, when the touch, the recognizer or the system may be gone. Weak
            // references neither prolong their lives nor leave a dangling pointer.
            pf::Weak<pf::Touch> touch = t;
            pf::Weak<KitDragStarter> self = std::static_pointer_cast<KitDragStarter>(shared_from_this());
            pf::RunLoop::main().perform([self, touch] {
                pf::Ref<KitDragStarter> me = self.lock();
                pf::Ref<pf::Touch> t2 = touch.lock();
                pf::Ref<DragAndDropSystem> s = me ? me->system.lock() : nullptr;
                // A finger lifted or cancelled before the block ran has nothing left to drag, and
                // a recognizer taken off its view has nothing to offer.
                if (!me || !t2 || !s || !me->view() || t2->phase() == pf::Touch::Phase::Ended ||
                    t2->phase() == pf::Touch::Phase::Cancelled)
                    return;
                // The system is asked first and may refuse the touch; only then does the drag
                // start, with the view itself as the dragged object.
                if (s->objectCanBeDraggedWithTouch(nullptr, *t2))
                    s->startDraggingObject(me->view()->shared_from_this(), *t2, me->picture);
            });
        }
        // Fails at once so that this recognizer does not claim the finger. The queued block looks
        // at the touch and not at this state, so the drag can still start.
        setState(State::Failed);
    }
};

} // namespace

// The state behind the kit commands. line and log are declared first because toolbars and text are
// initialised from them, and members are set up in order of declaration.
struct ScriptKit::Impl
{
    ScriptLine& line;
    Log log;
    ScriptToolbar toolbars{line, log};
    pf::Ref<KitPanelLog> panelLog = pf::make<KitPanelLog>();
    pf::Ref<KitOverlayLog> overlayLog = pf::make<KitOverlayLog>();
    // Panels stay here after they are dismissed, so an id cannot be used twice in one script and
    // closed panels still count toward the limit of 64.
    std::map<std::string, pf::Ref<pf::ModalPanel>> panels;
    pf::Ref<OverlayView> overlay;
    pf::Ref<DragGestureRecognizerPool> pool;
    pf::Ref<DragAndDropSystem> dnd;
    KitObserver observer;
    std::vector<pf::Ref<KitTarget>> targets;
    std::vector<pf::Ref<HintBlobView>> hints;
    // Addresses used only to notice a second draggable command for the same view; they are not
    // followed.
    std::vector<const pf::View*> draggables;
    // An action needs a target object. The hints share this empty one, and their callback ignores
    // it.
    pf::Ref<pf::Object> hintTarget = pf::make<pf::Object>();
    std::vector<pf::Ref<KitDialogLog>> dialogLogs;
    // Lets option find the delegate of a finder again from the address of its view.
    std::map<const pf::View*, pf::Ref<KitFinderLog>> finderLogs;
    // Used by the finder option below, which looks up another view; the commands get their own
    // lookup as an argument. setViewFinder has to supply it before that option is used.
    ViewOf viewOf;
    ScriptKitText text{line, log};

    // Makes a logger already tied to its view and keeps a reference to it for as long as this
    // object lives, so the actions that target it have something to call.
    pf::Ref<KitDialogLog> dialogLog(pf::View& v)
    {
        auto l = pf::make<KitDialogLog>();
        l->log = log;
        l->view = &v;
        dialogLogs.push_back(l);
        return l;
    }

    // A size in twentieths of a point with the several-sizes flag: 0 to
    // 2^32 - 1, written in decimal.
    uint32_t sizeValue()
    {
        const std::string w = line.next("size value");
        // Length and digits are tested before the conversion, so stoull cannot fail: ten digits
        // fit its range. 9999999999 gets through the first tests and is refused by the last.
        if (w.empty() || w.size() > 10 || w.find_first_not_of("0123456789") != std::string::npos ||
            std::stoull(w) > 0xFFFFFFFFull)
            line.error("size value out of range '" + w + "'");
        return uint32_t(std::stoull(w));
    }

    Impl(ScriptLine& l, Log lg) : line(l), log(std::move(lg))
    {
        panelLog->log = log;
        overlayLog->log = log;
        observer.log = log;
    }
    ~Impl()
    {
        // The system may be held elsewhere and live on, so it must forget the observer's address
        // now.
        if (dnd)
            dnd->removeObserver(&observer);
        // Closes what the script left open, without telling the delegate, so that ending a script
        // adds no dismissal lines to the log.
        for (auto& p : panels)
            p.second->dismissWithoutDelegateCall(false);
    }

    // Takes quoted words until the first unquoted one, which is left for the caller. After
    // buttons, the words "A" "B" cancel give two texts and leave cancel to be read as the next
    // option. No quoted word gives an empty list.
    std::vector<std::u16string> texts()
    {
        std::vector<std::u16string> out;
        while (line.more() && line.words[line.pos][0] == '"')
            out.push_back(line.text());
        return out;
    }

    void panel(const std::string& kind)
    {
        const std::string id = line.name("id");
        if (panels.count(id))
            line.error("duplicate id '" + id + "'");
        if (panels.size() >= 64)
            line.error("more than 64 kit alerts and sheets");
        std::u16string title, message, cancel, destructive;
        std::vector<std::u16string> others;
        // Options may come in any order. A repeated title, message or cancel replaces the earlier
        // one, while each buttons option adds to the list. A message belongs to alerts only, and
        // destructive to sheets only.
        while (line.more())
        {
            const std::string w = line.next("option");
            if (w == "title")
                title = line.text();
            else if (w == "message" && kind == "alert")
                message = line.text();
            else if (w == "cancel")
                cancel = line.text();
            else if (w == "destructive" && kind == "sheet")
                destructive = line.text();
            else if (w == "buttons")
            {
                const auto t = texts();
                others.insert(others.end(), t.begin(), t.end());
            }
            else
                line.error("unknown kit " + kind + " option '" + w + "'");
        }
        // Two places are set aside for the cancel and destructive buttons, used or not: 62 others
        // make 64 and pass, 63 make 65 and fail.
        if (others.size() + 2 > 64)
            line.error("more than 62 buttons");
        if (kind == "alert")
        {
            auto a = pf::make<ZVAlertView>(title, message, panelLog, cancel, others);
            a->setIdentifier(id);
            // Entered in the map before it is shown, so the panel is already held, and known to
            // the destructor, when its first delegate calls come.
            panels[id] = a;
            a->show();
        }
        else
        {
            auto s = pf::make<ZVActionSheet>(title, panelLog, cancel, destructive, others);
            s->setIdentifier(id);
            panels[id] = s;
            s->showInView(nullptr);
        }
    }

    void hint(const ViewOf& viewOf)
    {
        const std::u16string text = line.text();
        if (!line.accept("at"))
            line.error("'at X Y' expected");
        const pg::Point at = line.point();
        int pin = 1;
        bool dance = false;
        while (line.more())
        {
            const std::string w = line.next("option");
            if (w == "pin")
                pin = line.integer("pin type", 0, 2);
            else if (w == "dance")
                dance = true;
            else
                line.error("unknown hint option '" + w + "'");
        }
        if (hints.size() >= 64)
            line.error("more than 64 hints");
        pf::View& window = viewOf("window");
        pf::Ref<HintBlobView> h = HintBlobView::createWithOrigin(at, text, pin, &window);
        // Numbers start at 1 and hints are not removed from the list, so hint1, hint2 and so on
        // stay unique through the script.
        const size_t number = hints.size() + 1;
        h->setIdentifier("hint" + std::to_string(number));
        // The callback copies the log and the number, so it needs nothing of this object when the
        // hint is tapped.
        Log lg = log;
        h->setTouchTarget(pf::Action(hintTarget, [lg, number](pf::Object&, pf::Object*) {
            lg("hint" + std::to_string(number) + " tapped");
        }));
        hints.push_back(h);
        h->show();
        if (dance)
            h->dance();
    }

    // There is one overlay per script. It must be created with the word on before present or
    // dismiss can work, and a second creation is refused.
    void overlayCommand(const ViewOf& viewOf)
    {
        if (line.accept("present"))
        {
            if (!overlay)
                line.error("no overlay yet: 'kit overlay on VIEW' first");
            // Accepting the optional word also gives the flag: with animated present it is
            // consumed and true, otherwise nothing is read and it is false.
            overlay->present(line.accept("animated"));
            return;
        }
        if (line.accept("dismiss"))
        {
            if (!overlay)
                line.error("no overlay yet: 'kit overlay on VIEW' first");
            overlay->dismiss(line.accept("animated"));
            return;
        }
        if (!line.accept("on"))
            line.error("kit overlay on VIEW, present or dismiss");
        if (overlay)
            line.error("an overlay exists already");
        pf::View& parent = viewOf(line.name("view"));
        // Takes the parent's bounds as they are now, so the overlay covers the parent as it stands
        // when the command runs.
        overlay = OverlayView::create(parent.bounds(), pf::Color{0, 0, 0, 0.4}, &parent);
        overlay->setIdentifier("overlay");
        overlay->setActivityIndicator(
            pf::ActivityIndicatorView::createWithStyle(pf::ActivityIndicatorView::Style::WhiteLarge));
        overlay->setDelegate(overlayLog);
        while (line.more())
        {
            const std::string w = line.next("option");
            if (w == "delay")
                overlay->setPresentAnimationDelay(line.seconds("delay"));
            else if (w == "dismissontouch")
                overlay->setDismissOnTouch(true);
            else
                line.error("unknown overlay option '" + w + "'");
        }
    }

    void dragdrop(const ViewOf& viewOf)
    {
        if (!line.accept("on"))
            line.error("kit dragdrop on VIEW");
        if (dnd)
            line.error("drag and drop exists already");
        pf::View& view = viewOf(line.name("view"));
        unsigned reserved = 1;
        if (line.accept("reserved"))
            reserved = unsigned(line.integer("reserved count", 0, 8));
        // A view needs a parent here because the system is put into that parent in its place; the
        // window has none.
        pf::View* parent = view.superview();
        if (!parent)
            line.error("the window cannot take part in drag and drop");
        // The view goes inside the system, which takes its place.
        const pg::Rect frame = view.frame();
        // Between leaving its old parent and joining the inner view, the view may have no other
        // owner. This reference keeps it alive across that gap.
        pf::Ref<pf::View> keep = std::static_pointer_cast<pf::View>(view.shared_from_this());
        pool = DragGestureRecognizerPool::create(pg::Rect{0, 0, frame.w, frame.h}, reserved);
        dnd = DragAndDropSystem::create(frame, pool);
        dnd->outerView()->setIdentifier("dragdrop");
        // The system goes in next to the view while the view is still there to mark the position.
        // Removing the view first would lose its place among its siblings.
        parent->insertSubviewAbove(std::static_pointer_cast<pf::View>(dnd->outerView()->shared_from_this()), &view);
        view.removeFromSuperview();
        // The system has taken over the old frame, so the view starts at its origin: a view at 40,
        // 60 sized 200 by 100 becomes 0, 0, 200, 100 inside a system at 40, 60 and stays put on
        // the screen.
        view.setFrame(pg::Rect{0, 0, frame.w, frame.h});
        dnd->defaultInnerView()->addSubview(keep);
        dnd->addObserver(&observer);
    }

    // Fails the line when no system exists, so the commands that need one can use the result
    // without a check.
    DragAndDropSystem& system()
    {
        if (!dnd)
            line.error("no drag and drop yet: 'kit dragdrop on VIEW' first");
        return *dnd;
    }

    // Reads the word after kit and passes the rest of the line to its handler. Each handler
    // consumes only the words it knows, and what remains is reported at the end.
    void command(const ViewOf& viewOf)
    {
        const std::string sub = line.next("kit command");
        if (sub == "alert" || sub == "sheet")
            panel(sub);
        else if (sub == "hint")
            hint(viewOf);
        else if (sub == "clip")
            text.clip();
        else if (sub == "loupe")
            text.loupe(viewOf);
        else if (sub == "overlay")
            overlayCommand(viewOf);
        else if (sub == "dragdrop")
            dragdrop(viewOf);
        else if (ScriptToolbar::handles(sub))
            toolbars.command(sub, viewOf);
        else if (sub == "droptarget")
        {
            DragAndDropSystem& s = system();
            const std::string id = line.name("view");
            pf::View& v = viewOf(id);
            if (!line.accept("candrop"))
                line.error("'candrop yes|no' expected");
            auto t = pf::make<KitTarget>();
            t->log = log;
            t->name = id;
            // The list puts no first, so position 1 means yes.
            t->accepts = line.choice("yes or no", {"no", "yes"}) == 1;
            targets.push_back(t);
            s.registerDropTargetForView(t, &v);
        }
        else if (sub == "draggable")
        {
            // Called for its error when there is no drag and drop yet. The recognizer is given the
            // shared reference dnd, which it keeps weakly.
            DragAndDropSystem& s = system();
            const std::string id = line.name("view");
            pf::View& v = viewOf(id);
            // A second recognizer on the same view would try to start each drag twice.
            if (std::find(draggables.begin(), draggables.end(), &v) != draggables.end())
                line.error("'" + id + "' is draggable already");
            draggables.push_back(&v);
            auto starter = pf::make<KitDragStarter>();
            starter->system = dnd;
            starter->picture = pf::make<KitDragPicture>();
            starter->picture->log = log;
            starter->picture->name = id;
            starter->picture->source = std::static_pointer_cast<pf::View>(v.shared_from_this());
            // With this and the next setting the view's own handling of touches goes on as if the
            // recognizer were not there.
            starter->setCancelsTouchesInView(false);
            starter->setDelaysTouchesEnded(false);
            v.addGestureRecognizer(starter);
            (void)s;
        }
        else
            line.error("unknown kit command '" + sub + "'");
        // One check for all the commands: a word that no handler took, such as a misspelt option
        // at the end, fails the line instead of being dropped.
        if (line.more())
            line.error("unexpected '" + line.words[line.pos] + "'");
    }
};

ScriptKit::ScriptKit(ScriptLine& line, Log log) : m_impl(std::make_unique<Impl>(line, std::move(log))) {}

ScriptKit::~ScriptKit() = default;

// Tells whether a word is one that makeView can make. The two lists must be kept in step: a kind
// added there but not here is not recognised, and one added only here yields a null view.
bool ScriptKit::isMaking(const std::string& word)
{
    if (word == "clipview")
        return true;
    static const char* const kinds[] = {"draw",       "panel",       "spinnerview", "progresspanel", "progressbar",
                                        "indicators", "motionfield", "fontpicker",  "button",        "colorpicker",
                                        "aligndrag",  "finder",      "popupview",   "slidepanel",    "toolbar",
                                        "sticky",     "colorcontrol"};
    for (const char* k : kinds)
        if (word == k)
            return true;
    return false;
}

// Sets the frame on whatever was made, because some kinds, such as the alert panel and the
// progress bar, are built without one. Null passes through untouched.
pf::Ref<pf::View> ScriptKit::make(const std::string& kind, const pg::Rect& frame)
{
    pf::Ref<pf::View> v = makeView(kind, frame);
    if (v)
        v->setFrame(frame);
    return v;
}

// Reads the arguments of the kind from the script line while building, so the order of the reads
// is the order in which the script must write them.
pf::Ref<pf::View> ScriptKit::makeView(const std::string& kind, const pg::Rect& frame)
{
    Impl& d = *m_impl;
    ScriptLine& line = d.line;
    if (kind == "clipview")
        return d.text.makeClipView();
    if (kind == "toolbar")
        return d.toolbars.makeToolbar(frame);
    if (kind == "sticky")
        return d.toolbars.makeSticky();
    if (kind == "colorcontrol")
        return d.toolbars.makeColorControl();
    if (kind == "draw")
    {
        auto v = pf::make<KitDrawing>();
        using S = KitDrawing::Shape;
        // The position in this list is cast straight to the enum, so both must keep the same
        // order: gloss is at position 4, and so is Shape::Gloss.
        const int shape = line.choice("helper", {"roundedrect", "smoothedrect", "triangledown", "triangleright", "gloss",
                                                 "gradient", "marker", "greenmarker", "checkered", "text", "shadowed"});
        v->shape = S(shape);
        switch (v->shape)
        {
        case S::RoundedRect:
            v->a = line.number("oval width");
            v->b = line.number("oval height");
            break;
        case S::SmoothedRect:
        case S::TriangleDown:
        case S::TriangleRight: v->a = line.integer("radius", 0, 65535); break;
        case S::Gloss:
            v->a = line.integer("radius", -1000, 1000);
            v->b = line.number("top alpha");
            v->c = line.number("bottom alpha");
            break;
        case S::Gradient:
            v->fill = line.colour();
            v->second = line.colour();
            break;
        case S::Marker: v->a = line.number("stem length"); break;
        case S::GreenMarker:
        case S::Checkered: break;
        case S::Text:
        case S::Shadowed:
            // The text is rendered once here and not on each repaint; the shadowed kind then makes
            // a second image from the first.
            v->picture = GuiUtilities::GetImageForString(line.text());
            if (v->shape == S::Shadowed)
                v->picture = GuiUtilities::GetShadowedImage(v->picture);
            break;
        }
        v->setFrame(frame);
        return v;
    }
    if (kind == "panel")
    {
        auto p = pf::make<ZVModalAlertPanel>();
        p->setPanelColor(pf::Color{0.2, 0.2, 0.22, 1});
        return p;
    }
    if (kind == "spinnerview")
        return ZVSpinnerView::createWithFrame(frame);
    if (kind == "progresspanel")
    {
        pf::Ref<ProgressView> p = ProgressView::createWithFrame(frame);
        return p;
    }
    if (kind == "progressbar")
        return pf::make<ProgressBar>();
    if (kind == "indicators")
    {
        auto v = pf::make<KitIndicators>();
        // The frame is set before build so that the indicators are made and first updated on a
        // view that has its size.
        v->setFrame(frame);
        v->build();
        return v;
    }
    if (kind == "motionfield")
        return pf::make<ZVMotionDisabledTextView>();
    if (kind == "fontpicker")
    {
        const std::u16string name = line.text();
        const uint32_t size = d.sizeValue();
        pf::Ref<FontPickerView> f = FontPickerView::create(frame, name, size);
        pf::Ref<KitDialogLog> l = d.dialogLog(*f);
        // The callback belongs to the view, so it captures a bare pointer. A counted reference
        // would make the view hold itself and keep it from being freed.
        FontPickerView* raw = f.get();
        f->setSelectionAction(pf::Action(l, [raw](pf::Object& t, pf::Object*) {
            // The action's target is the logger passed along with the callback, which is why the
            // cast to it holds here and in the callbacks below.
            static_cast<KitDialogLog&>(t).add("picked \"" + utf8Ascii(raw->FontName()) + "\" " +
                                              std::to_string(raw->FontSize()));
        }));
        return f;
    }
    if (kind == "button")
    {
        const bool toggle = line.choice("button kind", {"push", "toggle"}) == 1;
        pf::Ref<PopupViewButton> b = PopupViewButton::create(frame);
        b->setIsToggle(toggle);
        b->setCaption(line.text());
        pf::Ref<KitDialogLog> l = d.dialogLog(*b);
        PopupViewButton* raw = b.get();
        b->setAction(pf::Action(l, [raw, toggle](pf::Object& t, pf::Object*) {
            // A toggle reports the state it is in when the action runs, a push button only that it
            // was pressed.
            static_cast<KitDialogLog&>(t).add(toggle ? (raw->isSelected() ? "on" : "off") : "pressed");
        }));
        return b;
    }
    if (kind == "colorpicker")
    {
        const int index = line.integer("colour index", -2, 1000);
        const std::u16string label = line.text();
        std::vector<pf::Color> colours;
        // Looks at the next word without taking it, so the list ends at the first word not
        // starting with a hash sign and may be empty. The hash counts in the length: 7 is a colour
        // without alpha, 9 one with it.
        while (line.more() && line.words[line.pos][0] == '#')
        {
            const std::string w = line.words[line.pos];
            if (w.size() != 7 && w.size() != 9)
                line.error("bad colour '" + w + "' (#RRGGBB or #RRGGBBAA)");
            colours.push_back(line.colour());
        }
        if (colours.size() > 64)
            line.error("more than 64 colours");
        pf::Ref<ColorPicker> p = ColorPicker::create(frame, pf::Size{310, 270}, colours, index, label);
        pf::Ref<KitDialogLog> l = d.dialogLog(*p);
        // Unlike the other callbacks this one is handed the picked colour, so it needs no pointer
        // to the picker.
        p->setPickAction(l, [](pf::Object& t, const pf::Color& c) {
            static_cast<KitDialogLog&>(t).add("picked " + hexColour(c));
        });
        p->setCancelAction(pf::Action(l, [](pf::Object& t, pf::Object*) { static_cast<KitDialogLog&>(t).add("cancelled"); }));
        return p;
    }
    if (kind == "aligndrag")
    {
        pf::Ref<AlignmentDragComponent> a = AlignmentDragComponent::create(frame, line.text());
        pf::Ref<KitDialogLog> l = d.dialogLog(*a);
        AlignmentDragComponent* raw = a.get();
        a->setChangeAlignmentAction(pf::Action(l, [raw](pf::Object& t, pf::Object*) {
            static_cast<KitDialogLog&>(t).add("alignment " + std::to_string(raw->horizontalAlignment()) + " " +
                                              std::to_string(raw->verticalAlignment()));
        }));
        return a;
    }
    if (kind == "finder")
    {
        // Made hidden; the options show it.
        pf::Ref<FinderView> f = FinderView::create(frame, GuiUtilities::GetImageForString(u"<"),
                                                   GuiUtilities::GetImageForString(u">"));
        auto l = pf::make<KitFinderLog>();
        l->log = d.log;
        // The view is filled in before the logger becomes the delegate, since a call would use it
        // at once for the name.
        l->view = f.get();
        d.finderLogs[f.get()] = l;
        f->setDelegate(l);
        return f;
    }
    if (kind == "popupview")
    {
        // Declared one after the other so that the width is read from the line before the height;
        // as arguments of a function call their order would not be fixed.
        const double w = line.side("dialog width"), h = line.side("dialog height");
        pf::Ref<PopupView> p = PopupView::create(frame, pf::Size{w, h});
        pf::Ref<KitDialogLog> l = d.dialogLog(*p);
        p->setDoneAction(pf::Action(l, [](pf::Object& t, pf::Object*) { static_cast<KitDialogLog&>(t).add("done"); }));
        p->setCancelAction(
            pf::Action(l, [](pf::Object& t, pf::Object*) { static_cast<KitDialogLog&>(t).add("cancelled"); }));
        return p;
    }
    if (kind == "slidepanel")
    {
        // Made hidden, below where it rests; the option show slides it in.
        auto p = pf::make<KitSlidingPanel>();
        p->setUp(frame);
        p->log = d.log;
        return p;
    }
    return nullptr;
}

namespace {

// Keeps a copy of the view's name from when logcancel was given; an identifier changed after that
// does not show in its line.
class ProgressCancelLog : public ProgressViewDelegate
{
public:
    ScriptKit::Log log;
    std::string name;
    void progressViewCancel() override { log(name + " cancel"); }
};

} // namespace

// Tries the view's type step by step, and the first match decides: a word that type does not know
// gives false without trying the rest. The word itself is already taken from the line, and a known
// one then reads its own arguments.
bool ScriptKit::option(const std::string& word, pf::View& view)
{
    ScriptLine& line = m_impl->line;
    if (auto* draw = dynamic_cast<KitDrawing*>(&view))
    {
        if (word != "fill")
            return false;
        draw->fill = line.colour();
        // The fill is a plain field of the view, so changing it shows only after a repaint is
        // asked for.
        draw->setNeedsDisplay();
        return true;
    }
    if (auto* panel = dynamic_cast<ZVModalAlertPanel*>(&view))
    {
        if (word != "color")
            return false;
        panel->setPanelColor(line.colour());
        return true;
    }
    if (auto* p = dynamic_cast<ProgressView*>(&view))
    {
        if (word == "title")
            p->SetTitle(line.text());
        else if (word == "value")
            p->SetProgess(line.number("progress"));
        else if (word == "info")
            p->SetInfo(line.text());
        else if (word == "logcancel")
        {
            auto d = pf::make<ProgressCancelLog>();
            d->log = m_impl->log;
            d->name = kitName(view);
            p->setDelegate(d);
        }
        else
            return false;
        return true;
    }
    if (auto* a = dynamic_cast<AlignmentDragComponent*>(&view))
    {
        if (word == "style")
        {
            const int style = line.choice("style", {"2", "4", "6"});
            // Turns the position in the list into the style number: 0, 1 and 2 give 2, 4 and 6.
            a->setStyle((unsigned short)(2 + 2 * style));
        }
        else if (word == "align")
        {
            // Read into variables first because C++ does not fix the order in which call arguments
            // are evaluated, and the script writes the horizontal value first.
            const int h = line.integer("horizontal alignment", 0, 3);
            const int v = line.integer("vertical alignment", 0, 2);
            a->setHorizontalAlignmentVerticalAlignment(h, v);
        }
        else if (word == "general")
        {
            a->setGeneralType(line.integer("general type", 0, 2));
            a->setStyle(a->style());
        }
        else if (word == "gridlines")
            a->setDrawGridlines(line.flag());
        else
            return false;
        return true;
    }
    if (auto* f = dynamic_cast<FinderView*>(&view))
    {
        auto found = m_impl->finderLogs.find(f);
        KitFinderLog* l = found == m_impl->finderLogs.end() ? nullptr : found->second.get();
        if (word == "below")
        {
            // Slides down from under the view, or from the top.
            const std::string id = line.name("view");
            // The word top is taken here and passed as null, so it cannot refer to a view with
            // that id.
            f->showBelowView(id == "top" ? nullptr : &m_impl->viewOf(id));
        }
        else if (word == "fade")
            f->showFromOpacity();
        else if (word == "hide")
        {
            const int how = line.choice("hiding", {"animated", "now", "fade"});
            // Fade is position 2 and has its own call. Of the other two, animated is 0 and passes
            // true, now is 1 and passes false.
            if (how == 2)
                f->hideToOpacity();
            else
                f->hideAnimated(how == 0);
        }
        else if (word == "keyboard")
        {
            // Whether the delegate lets the keyboard show and hide.
            const int which = line.choice("keyboard answer", {"yes", "noshow", "nohide", "no"});
            if (l)
            {
                // The positions are yes 0, noshow 1, nohide 2 and no 3. So noshow gives show false
                // and hide true, nohide the reverse, and no refuses both.
                l->canShow = which == 0 || which == 2;
                l->canHide = which == 0 || which == 1;
            }
        }
        else
            return false;
        return true;
    }
    if (auto* p = dynamic_cast<KitSlidingPanel*>(&view))
    {
        if (word == "show")
            p->show();
        else if (word == "hide")
            p->hide();
        else
            return false;
        return true;
    }
    if (auto* p = dynamic_cast<PopupView*>(&view))
    {
        // A popup view ends with done when its content says so.
        if (word != "done")
            return false;
        p->done();
        return true;
    }
    if (auto* b = dynamic_cast<PopupViewButton*>(&view))
    {
        if (word == "enabled")
            b->setEnabled(line.flag());
        else
            return false;
        return true;
    }
    if (auto* bar = dynamic_cast<ProgressBar*>(&view))
    {
        if (word != "value")
            return false;
        bar->SetProgess(line.number("progress"));
        return true;
    }
    if (auto* ind = dynamic_cast<KitIndicators*>(&view))
    {
        if (word == "offset")
            ind->source.offset = float(line.number("offset"));
        else if (word == "size")
            ind->source.size = float(line.number("size"));
        else if (word == "shown")
        {
            // Both indicators share one source and are switched together; a script cannot show
            // only one of them.
            ind->across->show();
            ind->down->show();
        }
        else if (word == "hide")
        {
            ind->across->hide();
            ind->down->hide();
        }
        else
            return false;
        // Reached after each word this view knows, so a new offset or size is taken up at once; an
        // unknown word has already returned.
        ind->update();
        return true;
    }
    return false;
}

void ScriptKit::setViewFinder(ViewOf viewOf)
{
    m_impl->viewOf = std::move(viewOf);
}

void ScriptKit::command(const ViewOf& viewOf)
{
    m_impl->command(viewOf);
}

} // namespace zelvane

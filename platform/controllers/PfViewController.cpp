/*
 * Runs the life of a screen: loading its view on first use, telling it when it appears and
 * disappears, turning it with the device, and presenting or dismissing other controllers over it.
 * Appearance goes in begin/end pairs around a change of views, and m_appearance drops repeated
 * calls. A presentation is a strong link down (m_presented) and a raw one back (m_presenter); both
 * are cut when a dismissal finishes. Shared static state holds the live controllers, the log sink
 * and the windows' root controllers. Controllers must be owned by shared pointers, since much here
 * calls shared_from_this.
 */
#include "platform/controllers/PfViewController.h"

#include "foundation/base/CsException.h"
#include "platform/controls/PfUndoManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/controllers/PfNavigationController.h"
#include "platform/controls/PfBars.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfView.h"
#include "platform/ui/PfWindow.h"

namespace pf {

namespace {

// Raw pointers, entered by the constructor and removed by the destructor, so an entry may belong
// to a controller still being built or already going.
std::vector<ViewController*>& everyController()
{
    static std::vector<ViewController*> all;
    return all;
}

std::function<void(const std::string&)>& logSink()
{
    static std::function<void(const std::string&)> sink;
    return sink;
}

struct WindowRoot
{
    Weak<Window> window;
    Ref<ViewController> controller;
};

std::map<const Window*, WindowRoot>& windowRoots()
{
    // Keyed by address but checked by the weak reference: a new window at a dead one's address
    // does not inherit its controller, because expired entries go before the map is handed out. A
    // call may therefore erase entries, so don't make one while iterating over the map.
    static std::map<const Window*, WindowRoot> roots;
    // Windows that went take their controllers with them.
    for (auto it = roots.begin(); it != roots.end();)
        it = it->second.window.expired() ? roots.erase(it) : std::next(it);
    return roots;
}

// Every controller hears a memory warning (the view stays loaded).
void watchMemoryWarnings()
{
    // Static, so the observer is added once, with the first controller.
    static NotificationCenter::TokenRef token = NotificationCenter::defaultCenter().addObserver(
        ApplicationDidReceiveMemoryWarningNotification, nullptr, [](const Notification&) {
            // Strong references are gathered first: a handler may create or destroy controllers,
            // which changes everyController() and would upset a loop over it. A controller under
            // construction or destruction gives no reference and is passed over.
            std::vector<Ref<Object>> keep;
            for (ViewController* c : everyController())
                if (Ref<Object> k = c->weak_from_this().lock())
                    keep.push_back(k);
            for (const Ref<Object>& k : keep)
                static_cast<ViewController&>(*k).didReceiveMemoryWarning();
        });
    (void)token;
}

std::string nameOf(const ViewController& c)
{
    return c.identifier().empty() ? std::string(c.className()) : c.identifier();
}

} // namespace

ViewController::ViewController(const std::string& nibName) : m_nibName(nibName)
{
    everyController().push_back(this);
    watchMemoryWarnings();
    // A static initialiser runs once, so the handler is installed by the first controller alone.
    static const bool turns = [] {
        Application::setRotationHandler([](DeviceOrientation d) { ViewController::rotateInterface(d); });
        return true;
    }();
    (void)turns;
    m_orientation = Application::shared().statusBarOrientation();
}

ViewController::~ViewController()
{
    auto& all = everyController();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // m_presenter is a raw pointer: it is cleared here, or a presented controller that outlives
    // this one would be left pointing at freed memory.
    if (m_presented && m_presented->m_presenter == this)
        m_presented->m_presenter = nullptr;
}

void ViewController::setLogSink(std::function<void(const std::string&)> sink)
{
    logSink() = std::move(sink);
}

void ViewController::log(const std::string& line)
{
    if (logSink())
        logSink()(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

std::vector<ViewController*> ViewController::allControllers()
{
    // A copy, so callers can loop over it while controllers come and go; the pointers themselves
    // keep nothing alive.
    return everyController();
}

pg::Rect ViewController::applicationFrame()
{
    // Portrait whichever way the interface is turned; placeTurned brings a view into the present
    // orientation afterwards.
    return interfaceArea(InterfaceOrientation::Portrait);
}

pg::Rect ViewController::interfaceArea(InterfaceOrientation o)
{
    // The result is in the screen's unturned coordinates, so the status bar's strip moves from
    // edge to edge. With a 320 by 480 screen and a bar of 20, portrait gives (0, 20, 320, 460),
    // upside down (0, 0, 320, 460), landscape right (20, 0, 300, 480) and landscape left (0, 0,
    // 300, 480).
    const pg::Rect screen = Screen::main().bounds();
    const double h = kStatusBarHeight;
    switch (o)
    {
    case InterfaceOrientation::Portrait: return pg::Rect{screen.x, screen.y + h, screen.w, screen.h - h};
    case InterfaceOrientation::PortraitUpsideDown: return pg::Rect{screen.x, screen.y, screen.w, screen.h - h};
    case InterfaceOrientation::LandscapeRight: return pg::Rect{screen.x + h, screen.y, screen.w - h, screen.h};
    case InterfaceOrientation::LandscapeLeft: return pg::Rect{screen.x, screen.y, screen.w - h, screen.h};
    }
    return screen;
}

namespace {

// The controller presented from a controller or from a child it shows;
// null when none presents.
ViewController* presentedFrom(ViewController* c)
{
    // Breadth first: children are appended to the list being walked, hence the index, as push_back
    // can invalidate iterators. A controller is asked before its children, and the first
    // presentation found wins.
    std::vector<ViewController*> level{c};
    for (size_t i = 0; i < level.size(); ++i)
    {
        if (ViewController* m = level[i]->modalViewController())
            return m;
        for (ViewController* child : level[i]->visibleChildren())
            level.push_back(child);
    }
    return nullptr;
}

// The controllers shown: the root, the children containers show, and the
// chain of presented ones, each with theirs.
void collectVisible(ViewController* c, std::vector<ViewController*>& out)
{
    // One round per layer: the controller and its shown descendants, parents first, then whatever
    // is presented from that layer. Callers thus reach presenters before the presented.
    for (; c; c = presentedFrom(c))
    {
        std::vector<ViewController*> level{c};
        for (size_t i = 0; i < level.size(); ++i)
        {
            out.push_back(level[i]);
            for (ViewController* child : level[i]->visibleChildren())
                level.push_back(child);
        }
    }
}

// Puts a view of the window where the orientation wants it: turned, its
// centre the area's; a full-screen one takes the area's size.
void placeTurned(View& v, bool fills, InterfaceOrientation o, const Window& window)
{
    const pg::Rect area = window.convertRectFromView(ViewController::interfaceArea(o), nullptr);
    v.setTransform(interfaceRotation(o));
    const pg::Rect b = v.bounds();
    // A quarter turn swaps the sides, so in landscape the bounds take the area's height as their
    // width: an area of 300 by 480 at (20, 0) gives bounds of 480 by 300, which once turned cover
    // it, centred on (170, 240).
    if (fills)
        v.setBounds(pg::Rect{b.x, b.y, isLandscape(o) ? area.h : area.w, isLandscape(o) ? area.w : area.h});
    v.setCenter(pg::Point{area.x + area.w / 2, area.y + area.h / 2});
}

} // namespace

void ViewController::rotateInterface(DeviceOrientation device)
{
    InterfaceOrientation o;
    // A device position may stand for no interface orientation; then, and when the interface
    // already has the one wanted, nothing turns.
    if (!interfaceOrientationFor(device, o))
        return;
    Application& app = Application::shared();
    const InterfaceOrientation old = app.statusBarOrientation();
    if (o == old)
        return;
    Window* window = Window::keyWindow();
    ViewController* root = window ? rootViewController(*window) : nullptr;
    // The key window may have no root controller; then the first recorded window still alive
    // stands in.
    if (!root)
        for (const auto& r : windowRoots())
            if (Ref<Window> w = r.second.window.lock())
            {
                window = w.get();
                root = r.second.controller.get();
                break;
            }
    if (!root || !window)
        return;
    // The topmost controller decides (a navigation stack asks its top).
    ViewController* topmost = root;
    while (ViewController* m = presentedFrom(topmost))
        topmost = m;
    // Nothing has changed up to here, so a refusal leaves the status bar, the views and the
    // controllers as they were.
    if (!topmost->shouldAutorotateToInterfaceOrientation(o))
        return;
    const double duration =
        Screen::main().idiom() == Screen::Idiom::Tablet ? kTabletRotationDuration : kPhoneRotationDuration;
    std::vector<ViewController*> shown;
    collectVisible(root, shown);
    // The callbacks below may dismiss or replace controllers; these references keep the collected
    // ones alive until the method ends.
    std::vector<Ref<ViewController>> keep;
    for (ViewController* c : shown)
        keep.push_back(std::static_pointer_cast<ViewController>(c->shared_from_this()));
    app.willChangeStatusBarOrientation(o);
    for (const Ref<ViewController>& c : keep)
        c->willRotateToInterfaceOrientationDuration(o, duration);
    // The views in the window: full-screen ones fill the area; sheets keep
    // their size about its centre.
    std::vector<Ref<View>> views;
    std::vector<bool> fills;
    // A view nested in a container turns along with it, so just those lying directly in the window
    // are placed.
    for (ViewController* c = root; c; c = presentedFrom(c))
        if (c->isViewLoaded() && c->view().superview() == window)
        {
            views.push_back(c->viewRef());
            // A tablet sheet keeps its size; the root fills the area whatever its own presentation
            // style says.
            fills.push_back(!(Screen::main().idiom() == Screen::Idiom::Tablet && c != root &&
                              c->modalPresentationStyle() != ModalPresentationStyle::FullScreen));
        }
    for (const auto& sub : window->subviews())
        if (sub->identifier() == "backdrop")
        {
            views.push_back(sub);
            fills.push_back(false);
        }
    // The first block captures locals by reference, so it has to run before animate returns; the
    // completion comes later and copies what it needs. Its references are weak, so a waiting
    // animation keeps no controller alive, and those gone by then are skipped.
    View::animate(
        duration, 0, View::AnimationOptionCurveEaseInOut,
        [&] {
            for (size_t i = 0; i < views.size(); ++i)
                placeTurned(*views[i], fills[i], o, *window);
            for (const Ref<ViewController>& c : keep)
            {
                c->setInterfaceOrientation(o);
                c->willAnimateRotationToInterfaceOrientationDuration(o, duration);
            }
        },
        [weak = std::vector<Weak<ViewController>>(keep.begin(), keep.end()), old](bool) {
            for (const Weak<ViewController>& w : weak)
                if (Ref<ViewController> c = w.lock())
                    c->didRotateFromInterfaceOrientation(old);
        });
    // Comes when the animation has been set up, not when it ends;
    // didRotateFromInterfaceOrientation marks the end.
    app.didChangeStatusBarOrientation(o);
}

void ViewController::followDeviceOrientation()
{
    // The device may have been turned while the topmost controller refused it. Called after the
    // topmost changes, this lets the new one take up that turn.
    rotateInterface(Application::shared().deviceOrientation());
}

void ViewController::followDeviceOrientationOrTurnUpright()
{
    followDeviceOrientation();
    // Covers the case where following the device is not enough: a landscape screen is dismissed
    // with the device still held sideways, uncovering one that takes portrait alone. The interface
    // already matches the device, so the call above changes nothing, and the interface is turned
    // upright instead.
    const InterfaceOrientation now = Application::shared().statusBarOrientation();
    if (now == InterfaceOrientation::Portrait)
        return;
    Window* window = Window::keyWindow();
    ViewController* topmost = window ? rootViewController(*window) : nullptr;
    if (!topmost)
        return;
    while (ViewController* m = presentedFrom(topmost))
        topmost = m;
    // Stays put if the topmost accepts the present orientation, or if it refuses portrait too,
    // when turning would gain nothing.
    if (topmost->shouldAutorotateToInterfaceOrientation(now) ||
        !topmost->shouldAutorotateToInterfaceOrientation(InterfaceOrientation::Portrait))
        return;
    rotateInterface(DeviceOrientation::Portrait);
}

// The view

View& ViewController::view()
{
    // During loadView, before setView is called, viewRef gives null, so an override must set its
    // view before it calls view().
    return *viewRef();
}

const Ref<View>& ViewController::viewRef()
{
    // m_loading stops a loadView that asks for the view from starting another load. A view given
    // through setView beforehand skips both loadView and viewDidLoad; clearing it makes the next
    // use load again.
    if (!m_view && !m_loading)
    {
        m_loading = true;
        loadView();
        m_loading = false;
        // The base version is named outright because the override left no view; viewDidLoad can
        // then count on one.
        if (!m_view)
            ViewController::loadView();
        viewDidLoad();
    }
    return m_view;
}

void ViewController::setView(const Ref<View>& view)
{
    // The old view is unlinked only if it still points here: it may have been given to another
    // controller since.
    if (m_view && m_view->viewController() == this)
        m_view->setViewController(Weak<Responder>());
    m_view = view;
    // shared_from_this needs a shared owner, so a view cannot be set from a constructor.
    if (m_view)
        m_view->setViewController(std::static_pointer_cast<Responder>(shared_from_this()));
}

void ViewController::loadView()
{
    Ref<View> v = View::create(applicationFrame());
    v->setBackgroundColor(Color{1, 1, 1, 1});
    v->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    setView(v);
}

bool ViewController::canPerformAction(const std::string& action, Object*) const
{
    const UndoManager* undo = undoManager();
    if (!undo)
        return false;
    return (action == "undo" && undo->canUndo()) || (action == "redo" && undo->canRedo());
}

bool ViewController::performAction(const std::string& action, Object* sender)
{
    if (!canPerformAction(action, sender))
        return false;
    // The manager belongs to the screen, which it may let go while undoing.
    Ref<Object> keep = weak_from_this().lock();
    try
    {
        if (action == "undo")
            undoManager()->undo();
        else
            undoManager()->redo();
    }
    catch (const CsException&)
    {
        return false; // a group still open: nothing to undo yet
    }
    return true;
}

Responder* ViewController::nextResponder() const
{
    // Goes past the view to its superview, and reads m_view directly so that walking the chain
    // loads nothing. Null when there is no view or it has no superview.
    return m_view ? m_view->superview() : nullptr;
}

// Titles and items

void ViewController::setTitle(const std::u16string& title)
{
    // Set first because navigationItem() may create the item from m_title; the call after it
    // covers an item that existed already.
    m_title = title;
    navigationItem().setTitle(title);
    if (NavigationController* n = navigationController())
        n->itemsChanged();
}

NavigationItem& ViewController::navigationItem()
{
    if (!m_navigationItem)
        m_navigationItem = make<NavigationItem>(m_title);
    return *m_navigationItem;
}

void ViewController::setToolbarItems(const std::vector<Ref<BarButtonItem>>& items, bool)
{
    m_toolbarItems = items;
    if (NavigationController* n = navigationController())
        n->itemsChanged();
}

NavigationController* ViewController::navigationController() const
{
    // Looks up through parents, not presenters, so a presented controller does not find its
    // presenter's stack. A navigation controller skips itself and finds one that encloses it.
    for (const ViewController* c = this; c; c = c->m_parent)
        if (auto* n = dynamic_cast<const NavigationController*>(c); n && n != this)
            return const_cast<NavigationController*>(n);
    return nullptr;
}

ViewController* ViewController::rootAncestor()
{
    ViewController* c = this;
    while (c->m_parent)
        c = c->m_parent;
    return c;
}

ViewController* ViewController::topPresented()
{
    // Follows this controller's own presentations alone; unlike presentedFrom, it does not look
    // into children.
    ViewController* c = this;
    while (c->m_presented)
        c = c->m_presented.get();
    return c;
}

// Appearance

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    // The same change may be announced more than once; the state lets the will-call through the
    // first time. A reversal is let through: from Appearing, a call with false moves on to
    // Disappearing with no did-appear between.
    if (appearing && (m_appearance == Appearance::Appeared || m_appearance == Appearance::Appearing))
        return; // already in the window
    if (!appearing && (m_appearance == Appearance::Disappeared || m_appearance == Appearance::Disappearing))
        return;
    Ref<Object> keep = weak_from_this().lock();
    if (appearing)
        viewRef(); // loaded before it is told it appears
    // Set before the hooks, so a hook that starts the same transition again returns at the checks
    // above.
    m_appearance = appearing ? Appearance::Appearing : Appearance::Disappearing;
    // Remembered for the matching end, which is given no flag.
    m_appearanceAnimated = animated;
    if (appearing)
        viewWillAppear(animated);
    else
        viewWillDisappear(animated);
    // Children are asked for after the container's own hook, which may have changed what it shows.
    for (ViewController* c : visibleChildren())
        c->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    // An end without a begin does nothing, so callers may end a transition that begin had skipped.
    if (m_appearance != Appearance::Appearing && m_appearance != Appearance::Disappearing)
        return;
    Ref<Object> keep = weak_from_this().lock();
    const bool appearing = m_appearance == Appearance::Appearing;
    m_appearance = appearing ? Appearance::Appeared : Appearance::Disappeared;
    if (appearing)
        viewDidAppear(m_appearanceAnimated);
    else
        viewDidDisappear(m_appearanceAnimated);
    for (ViewController* c : visibleChildren())
        c->endAppearanceTransition();
}

// The window's root

void ViewController::setRootViewController(Window& window, const Ref<ViewController>& controller)
{
    auto& roots = windowRoots();
    // Keeps the previous controller alive once its map entry is overwritten or erased, until its
    // disappearance has ended.
    Ref<ViewController> old;
    auto it = roots.find(&window);
    if (it != roots.end())
        old = it->second.controller;
    if (old == controller)
        return;
    // Both will-calls come before the views change places and both did-calls after. A new view is
    // placed and added before the old one goes, so a replacement leaves no moment without a root
    // view.
    if (old)
        old->beginAppearanceTransition(false, false);
    if (controller)
    {
        controller->beginAppearanceTransition(true, false);
        Ref<View> v = controller->viewRef();
        const InterfaceOrientation o = Application::shared().statusBarOrientation();
        if (o == InterfaceOrientation::Portrait)
            v->setFrame(window.convertRectFromView(applicationFrame(), nullptr));
        else
            placeTurned(*v, true, o, window);
        controller->setInterfaceOrientation(o);
        window.addSubview(v);
        roots[&window] = WindowRoot{std::static_pointer_cast<Window>(window.shared_from_this()), controller};
    }
    else
        roots.erase(&window);
    if (old)
    {
        // The old view may have moved elsewhere by now; then it is left where it is.
        if (old->m_view && old->m_view->superview() == &window)
            old->m_view->removeFromSuperview();
        old->endAppearanceTransition();
    }
    if (controller)
    {
        controller->endAppearanceTransition();
        followDeviceOrientation();
    }
}

void ViewController::releaseRootsOfClosedWindows()
{
    // Called for its side effect: entries of windows that are gone are erased, letting go of their
    // controllers.
    windowRoots();
}

bool ViewController::isWindowRoot(const ViewController& controller)
{
    for (const auto& r : windowRoots())
        if (r.second.controller.get() == &controller)
            return true;
    return false;
}

ViewController* ViewController::rootViewController(const Window& window)
{
    auto& roots = windowRoots();
    auto it = roots.find(&window);
    return it == roots.end() ? nullptr : it->second.controller.get();
}

// Presentation

pg::Rect ViewController::presentedFrame() const
{
    const pg::Rect app = applicationFrame();
    // Reads m_presented for the style, so presentModalViewController links the two before it asks
    // for the frame.
    if (Screen::main().idiom() != Screen::Idiom::Tablet || !m_presented)
        return app;
    const pg::Rect screen = Screen::main().bounds();
    switch (m_presented->m_presentationStyle)
    {
    case ModalPresentationStyle::FullScreen: return app;
    case ModalPresentationStyle::FormSheet:
        // On a 768 by 1024 screen with a 20-point status bar, the free area is 1004 high, which
        // puts the sheet at (114, 212).
        return pg::Rect{screen.x + (screen.w - 540) / 2, app.y + (app.h - 620) / 2, 540, 620};
    case ModalPresentationStyle::PageSheet:
    {
        // The portrait page: the whole width in portrait, centred in
        // landscape.
        const double w = std::min(screen.w, screen.h);
        return pg::Rect{screen.x + (screen.w - w) / 2, app.y, w, app.h};
    }
    }
    return app;
}

bool ViewController::presentModalViewController(const Ref<ViewController>& controller, bool animated)
{
    const std::string me = nameOf(*this);
    if (!controller)
        return false;
    if (m_presented)
    {
        log(me + " already presents " + nameOf(*m_presented) + ": " + nameOf(*controller) + " not presented");
        return false;
    }
    bool presentsThis = false; // presenting one of its own presenters would make a loop
    // The walk starts at this controller, so presenting itself is caught as well.
    for (const ViewController* p = this; p; p = p->m_presenter)
        presentsThis = presentsThis || p == controller.get();
    // A controller has one view and one m_presenter, so it can be in one place at a time: being
    // presented, inside a container, on show or a window's root rules it out.
    if (presentsThis || controller->m_presenter || controller->m_parent || controller->isAppeared() ||
        isWindowRoot(*controller))
    {
        log(nameOf(*controller) + " is shown already: not presented");
        return false;
    }
    // A full-screen presentation hides the whole container tree, not just the child that asked.
    ViewController* covered = rootAncestor();
    Window* window = m_view ? m_view->window() : nullptr;
    if (!window || !isAppeared())
    {
        log(me + " is not in a window: " + nameOf(*controller) + " not presented");
        return false;
    }
    if (covered->isInTransition() || isInTransition())
    {
        log(me + " is in a transition: " + nameOf(*controller) + " not presented");
        return false;
    }
    // Linked before the will-calls, so the hooks and presentedFrame see the new relation.
    m_presented = controller;
    controller->m_presenter = this;
    const bool sheet = Screen::main().idiom() == Screen::Idiom::Tablet &&
                       controller->m_presentationStyle != ModalPresentationStyle::FullScreen;
    if (sheet)
        covered = nullptr; // the presenter stays in view
    if (covered)
        covered->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    Ref<View> v = controller->viewRef();
    const InterfaceOrientation o = Application::shared().statusBarOrientation();
    controller->setInterfaceOrientation(o);
    const pg::Rect frame = window->convertRectFromView(presentedFrame(), nullptr);
    // Turned with the interface; the transitions below play upright.
    v->setTransform(pg::Affine{});
    v->setFrame(frame);
    if (sheet && controller->m_presentationStyle == ModalPresentationStyle::FormSheet)
    {
        // Added before the sheet's own view, so it lies under the sheet and over what is behind.
        m_backdrop = View::create(window->bounds());
        m_backdrop->setBackgroundColor(Color{0, 0, 0, 0.4});
        m_backdrop->setIdentifier("backdrop");
        window->addSubview(m_backdrop);
    }
    window->addSubview(v);
    // Turned with the interface; there every transition dissolves.
    const bool upright = o == InterfaceOrientation::Portrait;
    if (!upright)
        placeTurned(*v, !sheet, o, *window);
    if (!animated)
    {
        finishPresentation(controller, covered, false);
        return true;
    }
    // While set, presenting and dismissing through this controller are refused; the completion
    // clears it.
    setInTransition(true);
    // The start of the transition, then its end state in an animation.
    const double backdropAlpha = m_backdrop ? 1 : 0;
    if (m_backdrop)
        m_backdrop->setAlpha(0);
    // Taken after placeTurned, so in a turned interface the animation ends on that rotation rather
    // than upright.
    const pg::Affine endTransform = v->transform();
    switch (upright ? controller->m_transitionStyle : ModalTransitionStyle::CrossDissolve)
    {
    case ModalTransitionStyle::CoverVertical:
        // Starts just below the window: with a window height of 480 and a frame at y 20, the slide
        // runs from 480 to 20.
        v->setFrame(pg::Rect{frame.x, window->bounds().h, frame.w, frame.h});
        break;
    case ModalTransitionStyle::CrossDissolve: v->setAlpha(0); break;
    // A scale of 0.001 makes a 320-point page 0.32 wide, near enough edge-on, yet the transform
    // can still be inverted, as one with a scale of 0 cannot.
    case ModalTransitionStyle::FlipHorizontal:
        // Our flip turns the page about its vertical axis, seen flat.
        v->setTransform(pg::Affine{0.001, 0, 0, 1, 0, 0});
        break;
    }
    Weak<ViewController> self = std::static_pointer_cast<ViewController>(shared_from_this());
    Weak<ViewController> coveredWeak;
    if (covered)
        coveredWeak = std::static_pointer_cast<ViewController>(covered->shared_from_this());
    Ref<View> backdrop = m_backdrop;
    View::animate(
        kModalDuration, 0, View::AnimationOptionCurveEaseInOut,
        [&] {
            // The frame is the upright one; a turned view keeps the bounds and centre from
            // placeTurned.
            if (upright)
                v->setFrame(frame);
            v->setAlpha(1);
            v->setTransform(endTransform);
            if (backdrop)
                backdrop->setAlpha(backdropAlpha);
        },
        [self, coveredWeak, presentedWeak = Weak<ViewController>(controller)](bool) {
            Ref<ViewController> me = self.lock();
            Ref<ViewController> controller = presentedWeak.lock();
            if (!me || !controller)
                return;
            me->setInTransition(false);
            Ref<ViewController> c = coveredWeak.lock();
            // The presentation may have ended in the meantime; then there is nothing to finish.
            if (me->m_presented == controller)
                me->finishPresentation(controller, c.get(), true);
        });
    return true;
}

void ViewController::finishPresentation(const Ref<ViewController>& presented, ViewController* covered, bool)
{
    Ref<Object> keep = weak_from_this().lock();
    // A sheet covers nothing; what a full-screen view covers leaves the
    // window.
    if (covered && covered->m_view)
        covered->m_view->removeFromSuperview();
    // The covered one's did-disappear comes before the new one's did-appear, and both come once
    // the covered view is out of the window.
    if (covered)
        covered->endAppearanceTransition();
    presented->endAppearanceTransition();
    followDeviceOrientation();
}

bool ViewController::dismissModalViewController(bool animated)
{
    if (!m_presented)
    {
        // A presented controller can ask to go itself: its presenter does the work. One that also
        // presents takes down what it presents and stays.
        if (m_presenter)
            return m_presenter->dismissModalViewController(animated);
        log(nameOf(*this) + " presents nothing: nothing dismissed");
        return false;
    }
    Ref<Object> keep = weak_from_this().lock();
    if (isInTransition() || m_presented->isInTransition())
    {
        log(nameOf(*this) + " is in a transition: nothing dismissed");
        return false;
    }
    Ref<ViewController> presented = m_presented;
    // The chain this dismissal takes away, from the one this controller
    // presents to the topmost.
    std::vector<Ref<ViewController>> chain{presented};
    // If A presents B and B presents C, dismissing on A makes the chain B, C, and both go.
    while (chain.back()->m_presented)
        chain.push_back(chain.back()->m_presented);
    // Checked for the whole chain before anything is touched, so a refusal leaves it intact.
    for (const Ref<ViewController>& c : chain)
        if (c->isInTransition())
        {
            log(nameOf(*c) + " is in a transition: nothing dismissed");
            return false;
        }
    const Ref<ViewController> top = chain.back();
    Window* window = top->m_view ? top->m_view->window() : nullptr;
    // The lowest of the chain decides: if it is a sheet, the presenter stayed in view and was told
    // of no disappearance, so it gets no appearance calls now, whatever lies above the sheet.
    const bool sheet = Screen::main().idiom() == Screen::Idiom::Tablet &&
                       presented->m_presentationStyle != ModalPresentationStyle::FullScreen;
    ViewController* uncovered = sheet ? nullptr : rootAncestor();
    if (uncovered)
        uncovered->beginAppearanceTransition(true, animated);
    // Those already hidden by a full-screen controller above them are Disappeared, so the call
    // passes them by.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->beginAppearanceTransition(false, animated);
    // The backdrops of the sheets in the chain fade with the topmost.
    std::vector<Ref<View>> backdrops;
    // A backdrop is kept by the presenter of its sheet, so the first sheet's is here and the
    // others' are in the chain; the topmost presents nothing and is left out.
    if (m_backdrop)
        backdrops.push_back(m_backdrop);
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        if (chain[i]->m_backdrop)
            backdrops.push_back(chain[i]->m_backdrop);
    // The ones between leave the window at once: the topmost uncovers what
    // is under the whole chain.
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        if (chain[i]->m_view && chain[i]->m_view->superview())
            chain[i]->m_view->removeFromSuperview();
    if (uncovered && window && uncovered->m_view && uncovered->m_view->superview() != window)
    {
        // Back under the topmost view and the chain's backdrops.
        const std::vector<Ref<View>>& subs = window->subviews();
        // The lowest of the topmost view and the backdrops gives the place: with the subviews
        // backdrop, sheet the index is 0, so the uncovered view lies beneath both. If none of them
        // is found it goes on top.
        size_t index = subs.size();
        for (size_t i = 0; i < subs.size(); ++i)
            if (subs[i] == top->m_view || std::find(backdrops.begin(), backdrops.end(), subs[i]) != backdrops.end())
            {
                index = i;
                break;
            }
        window->insertSubviewAtIndex(uncovered->m_view, index);
        // The interface may have turned while it was covered.
        const InterfaceOrientation o = Application::shared().statusBarOrientation();
        // Its orientation follows the interface while covered, its view
        // (out of the window) does not: a turned interface places it anew.
        const pg::Affine turn = uncovered->m_view->transform(), want = interfaceRotation(o);
        const bool placed = turn.a == want.a && turn.b == want.b && turn.c == want.c && turn.d == want.d;
        if (uncovered->m_orientation != o || (o != InterfaceOrientation::Portrait && !placed))
        {
            if (o == InterfaceOrientation::Portrait)
            {
                uncovered->m_view->setTransform(pg::Affine{});
                uncovered->m_view->setFrame(window->convertRectFromView(applicationFrame(), nullptr));
            }
            else
                placeTurned(*uncovered->m_view, true, o, *window);
            std::vector<ViewController*> inside;
            collectVisible(uncovered, inside);
            for (ViewController* c : inside)
                c->setInterfaceOrientation(o);
        }
    }
    Weak<ViewController> self = std::static_pointer_cast<ViewController>(shared_from_this());
    Weak<ViewController> uncoveredWeak;
    if (uncovered)
        uncoveredWeak = std::static_pointer_cast<ViewController>(uncovered->shared_from_this());
    // Held weakly: the animation that runs this lives in the views' layers.
    auto finish = [self, uncoveredWeak, chainWeak = std::vector<Weak<ViewController>>(chain.begin(), chain.end()),
                   backdropsWeak = std::vector<Weak<View>>(backdrops.begin(), backdrops.end())] {
        // Locked into strong references because cutting m_presented below may drop the last owner
        // before the did-calls.
        std::vector<Ref<ViewController>> chain;
        for (const Weak<ViewController>& w : chainWeak)
            if (Ref<ViewController> c = w.lock())
                chain.push_back(c);
        Ref<ViewController> me = self.lock();
        if (me)
            me->setInTransition(false);
        for (const Weak<View>& w : backdropsWeak)
            if (Ref<View> b = w.lock())
            {
                b->removeFromSuperview();
                b->setAlpha(1);
            }
        for (const Ref<ViewController>& c : chain)
        {
            if (c->m_view)
            {
                // Undoes what the transition left behind, so a controller presented again does not
                // start faded, squeezed or turned. The frame needs no such care, since a
                // presentation sets it.
                c->m_view->removeFromSuperview();
                c->m_view->setAlpha(1);
                c->m_view->setTransform(pg::Affine{1, 0, 0, 1, 0, 0});
            }
            c->m_backdrop.reset();
        }
        if (me)
            me->m_backdrop.reset();
        // Each leaves its presenter, the topmost first.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        {
            // Read before the link is cut. The presenter lets go only if it still presents this
            // one.
            ViewController* presenter = (*it)->m_presenter;
            (*it)->m_presenter = nullptr;
            if (presenter && presenter->m_presented == *it)
                presenter->m_presented.reset();
        }
        // Told after the links are cut, so in its did-disappear hook a controller no longer has
        // the presenter it is leaving.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            (*it)->endAppearanceTransition();
        if (Ref<ViewController> u = uncoveredWeak.lock())
            u->endAppearanceTransition();
        // Comes last, when the chain is unlinked, so the search for the topmost controller no
        // longer finds a dismissed one.
        followDeviceOrientationOrTurnUpright();
    };
    // Without a window there is nothing to animate, and the same closing steps run at once.
    if (!animated || !window)
    {
        finish();
        return true;
    }
    setInTransition(true);
    Ref<View> v = top->m_view;
    const pg::Rect frame = v->frame();
    const double bottom = window->bounds().h;
    // The topmost leaves by its own transition; turned, every transition
    // dissolves.
    const ModalTransitionStyle style = Application::shared().statusBarOrientation() == InterfaceOrientation::Portrait
                                           ? top->m_transitionStyle
                                           : ModalTransitionStyle::CrossDissolve;
    // The first block captures by reference and must run within animate, while the completion
    // holds its own copy of finish and may outlive this method.
    View::animate(
        kModalDuration, 0, View::AnimationOptionCurveEaseInOut,
        [&] {
            switch (style)
            {
            case ModalTransitionStyle::CoverVertical: v->setFrame(pg::Rect{frame.x, bottom, frame.w, frame.h}); break;
            case ModalTransitionStyle::CrossDissolve: v->setAlpha(0); break;
            case ModalTransitionStyle::FlipHorizontal: v->setTransform(pg::Affine{0.001, 0, 0, 1, 0, 0}); break;
            }
            for (const Ref<View>& b : backdrops)
                b->setAlpha(0);
        },
        [finish](bool) { finish(); });
    return true;
}

} // namespace pf

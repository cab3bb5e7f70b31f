#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/PfOrientation.h"
#include "platform/graphics/PgTypes.h"
#include "platform/ui/PfResponder.h"

namespace pf {

class BarButtonItem;
class NavigationController;
class NavigationItem;
class UndoManager;
class View;
class Window;

enum class ModalPresentationStyle
{
    FullScreen,
    PageSheet,
    FormSheet,
};

enum class ModalTransitionStyle
{
    CoverVertical,
    FlipHorizontal,
    CrossDissolve,
};

// Manages one view: made on first access by loadView (in code; a nib name
// given to the constructor is kept and loads nothing), then viewDidLoad.
// The appearance hooks come in this order on every transition: the leaving
// controller's will-disappear, the arriving one's will-appear, and, when the
// transition ends on the clock, did-disappear and did-appear; a controller
// already in the window gets no second will-appear. A controller presents
// one modal controller at a time (0.4 s: cover from below, cross dissolve,
// or a flip); on the phone every presentation fills the screen, on the
// tablet page and form sheets (540 x 620, centred over a dimmed backdrop)
// leave the presenter in place. It is the next responder of its root view;
// its own next responder is that view's superview. A memory warning calls
// didReceiveMemoryWarning on every controller and unloads no view.
class ViewController : public Responder, public ActionResponder
{
public:
    static constexpr double kModalDuration = 0.4;
    static constexpr double kPhoneRotationDuration = 0.3;
    static constexpr double kTabletRotationDuration = 0.4;
    static constexpr double kStatusBarHeight = 20;

    explicit ViewController(const std::string& nibName = std::string());
    ~ViewController() override;
    // The name the tests and the script know it by.
    virtual const char* className() const { return "ViewController"; }
    // The undo manager that "undo" and "redo" (Ctrl+Z, Ctrl+Shift+Z) reach
    // through the responder chain: a screen's own; null by default.
    virtual UndoManager* undoManager() const { return nullptr; }
    // "undo" and "redo" while the undo manager can.
    bool canPerformAction(const std::string& action, Object* sender) const override;
    bool performAction(const std::string& action, Object* sender) override;
    const std::string& identifier() const { return m_identifier; }
    void setIdentifier(const std::string& id) { m_identifier = id; }
    const std::string& nibName() const { return m_nibName; }

    // The view, loaded on first access.
    View& view();
    const Ref<View>& viewRef();
    bool isViewLoaded() const { return m_view != nullptr; }
    void setView(const Ref<View>& view);
    // Makes the view: a plain white view the size of the application's
    // frame (the screen below the status bar), resizing with its superview.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    virtual void didReceiveMemoryWarning() {}

    const std::u16string& title() const { return m_title; }
    // Also the navigation item's title.
    void setTitle(const std::u16string& title);
    NavigationItem& navigationItem();
    const std::vector<Ref<BarButtonItem>>& toolbarItems() const { return m_toolbarItems; }
    void setToolbarItems(const std::vector<Ref<BarButtonItem>>& items, bool animated = false);
    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBar; }
    void setHidesBottomBarWhenPushed(bool h) { m_hidesBottomBar = h; }

    ViewController* parentViewController() const { return m_parent; }
    // The navigation controller of this one or of its nearest parent.
    NavigationController* navigationController() const;
    ViewController* modalViewController() const { return m_presented.get(); }
    ViewController* presentingViewController() const { return m_presenter; }

    ModalPresentationStyle modalPresentationStyle() const { return m_presentationStyle; }
    void setModalPresentationStyle(ModalPresentationStyle s) { m_presentationStyle = s; }
    ModalTransitionStyle modalTransitionStyle() const { return m_transitionStyle; }
    void setModalTransitionStyle(ModalTransitionStyle s) { m_transitionStyle = s; }
    // False (one log line, nothing changed) when this controller already
    // presents one, is not in a window, is in a transition, or the
    // controller already has a presenter or a parent.
    bool presentModalViewController(const Ref<ViewController>& controller, bool animated);
    // Dismisses the controller this one presents, or, when it presents none,
    // the one its presenter presents. When that one presents others in
    // turn, the topmost leaves by its own transition and the ones between
    // go at once. False (one log line) when there is none or a transition
    // runs.
    bool dismissModalViewController(bool animated);

    // Rotation: whether the interface may turn to an orientation (portrait
    // only, by default), the orientation now and the calls around a turn.
    virtual bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation o)
    {
        return o == InterfaceOrientation::Portrait;
    }
    InterfaceOrientation interfaceOrientation() const { return m_orientation; }
    virtual void willRotateToInterfaceOrientationDuration(InterfaceOrientation o, double seconds)
    {
        (void)o, (void)seconds;
    }
    virtual void willAnimateRotationToInterfaceOrientationDuration(InterfaceOrientation o, double seconds)
    {
        (void)o, (void)seconds;
    }
    virtual void didRotateFromInterfaceOrientation(InterfaceOrientation from) { (void)from; }

    Responder* nextResponder() const override;

    // Whether its view is in a window and has appeared (or is appearing).
    bool isAppeared() const { return m_appearance == Appearance::Appeared || m_appearance == Appearance::Appearing; }
    // Whether a transition of this controller (a push, pop, presentation or
    // dismissal) runs on the clock.
    virtual bool isInTransition() const { return m_transitioning; }

    // The window's root controller: its view fills the application's frame
    // and appears at once (a transition without animation); the one before
    // disappears.
    static void setRootViewController(Window& window, const Ref<ViewController>& controller);
    static ViewController* rootViewController(const Window& window);
    // Lets go the controllers of windows that have gone (done on every use
    // of the roots too): a program calls it at its end, so that they go
    // before its globals do.
    static void releaseRootsOfClosedWindows();
    // Whether the controller is some window's root.
    static bool isWindowRoot(const ViewController& controller);
    // The frame of the application's views: the screen below the status
    // bar when it is shown.
    static pg::Rect applicationFrame();
    // Turns the interface of the key window (else any window with a root
    // controller) to the device's orientation when its topmost controller
    // allows it: the status bar's will-change notifications, each visible
    // controller's will-rotate, then in one animation (0.3 s on the phone,
    // 0.4 s on the tablet) its will-animate and the root views turned, the
    // status bar's did-change notifications, and did-rotate at the end. A
    // refusal changes nothing.
    static void rotateInterface(DeviceOrientation device);
    // Turns the interface to the device's orientation now, when the topmost
    // controller allows it: what the end of every transition does, so that
    // a controller shown after the device turned (under one that refused
    // the turn) follows the device at once.
    static void followDeviceOrientation();
    // What the end of a dismissal does: follows the device, and when the
    // controller now on top takes neither the device's orientation nor the
    // interface's turn (a portrait screen uncovered by a turned one), turns
    // the interface upright.
    static void followDeviceOrientationOrTurnUpright();
    // The root view's place for an orientation: the screen outside the
    // status bar, in screen coordinates.
    static pg::Rect interfaceArea(InterfaceOrientation o);
    // Where refusals are told (one line each); stderr by default.
    static void setLogSink(std::function<void(const std::string&)> sink);
    static void log(const std::string& line);
    // The controllers alive, for a memory warning (oldest first).
    static std::vector<ViewController*> allControllers();

    // The appearance machinery, for containers: begin (will-) and end
    // (did-) of appearing or disappearing, forwarded to the children shown.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    // The children whose views a container shows now.
    virtual std::vector<ViewController*> visibleChildren() const { return {}; }
    // Makes a controller a child (or no one's).
    void setParent(ViewController* parent) { m_parent = parent; }
    // The controller shown on top: this one's presented chain's last one.
    ViewController* topPresented();

protected:
    void setInTransition(bool t) { m_transitioning = t; }
    void setInterfaceOrientation(InterfaceOrientation o) { m_orientation = o; }

private:
    enum class Appearance
    {
        Disappeared,
        Appearing,
        Appeared,
        Disappearing,
    };
    // The controller at the top of this one's parents.
    ViewController* rootAncestor();
    pg::Rect presentedFrame() const;
    void finishPresentation(const Ref<ViewController>& presented, ViewController* covered, bool animated);

    std::string m_identifier;
    std::string m_nibName;
    Ref<View> m_view;
    std::u16string m_title;
    Ref<NavigationItem> m_navigationItem;
    std::vector<Ref<BarButtonItem>> m_toolbarItems;
    bool m_hidesBottomBar = false;
    ViewController* m_parent = nullptr;
    ViewController* m_presenter = nullptr;
    Ref<ViewController> m_presented;
    Ref<View> m_backdrop; // the dimmed backdrop of a sheet this one presents
    ModalPresentationStyle m_presentationStyle = ModalPresentationStyle::FullScreen;
    ModalTransitionStyle m_transitionStyle = ModalTransitionStyle::CoverVertical;
    InterfaceOrientation m_orientation = InterfaceOrientation::Portrait;
    Appearance m_appearance = Appearance::Disappeared;
    bool m_appearanceAnimated = false;
    bool m_transitioning = false;
    bool m_loading = false;
};

} // namespace pf

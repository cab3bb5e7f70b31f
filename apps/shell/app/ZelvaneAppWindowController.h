#pragma once
#include "platform/controllers/PfViewController.h"
#include "platform/runtime/PfNotificationCenter.h"

namespace pf {
class Toolbar;
class Window;
} // namespace pf

class RootNavigationController;
class WelcomeScreenViewController;

// Screens of the navigation that want the shared toolbar say so.
class SharedToolbarUser
{
public:
    virtual ~SharedToolbarUser() = default;
    virtual bool wantsSharedToolbar() = 0;
    virtual void setSharedToolbar(pf::Toolbar& toolbar) = 0;
};

// The application window: the root navigation (the welcome screen at its
// root), one toolbar shared by the file screens at the bottom of the
// application frame (shown or hidden below it), and the full-screen
// viewers slid in from the right over both and out again (0.4 s).
class ZelvaneAppWindowController : public pf::ViewController
{
public:
    static constexpr double kSlideDuration = 0.4;
    static constexpr double kToolbarHeight = 44;

    ZelvaneAppWindowController();
    ~ZelvaneAppWindowController() override;
    const char* className() const override { return "ZelvaneAppWindowController"; }
    // Builds the window (kept apart from the constructor: the navigation
    // needs this controller alive in a Ref).
    void build();

    pf::Window& window() const { return *m_window; }
    pf::Toolbar& sharedToolbar() const { return *m_sharedToolbar; }
    RootNavigationController& rootNavController() const { return *m_rootNavController; }
    WelcomeScreenViewController& welcomeScreenViewController() const { return *m_welcome; }
    bool toolbarShowing() const { return m_toolbarShowing; }

    void presentWindow();
    void showToolbarAnimated(bool animated);
    void hideToolbarAnimated(bool animated);
    void refreshToolbarStatusForController(pf::ViewController* controller);
    void showSettingsDialog();
    void slideViewControllerIntoFrame(const pf::Ref<pf::ViewController>& viewer, const pg::Rect& frame);
    void slideOutViewController(const pf::Ref<pf::ViewController>& viewer);
    // A turn of the interface: the shown viewer's view (in the window, not
    // under the root navigation) takes the place the root view was just
    // given, so that it is laid out for the new orientation.
    void placeViewerAsRoot(pf::ViewController& viewer);
    // A viewer replaced by another: its view goes without a slide.
    void removeViewerAtOnce(pf::ViewController& viewer);
    // The application frame (the screen less the status bar), and the
    // whole screen, as the interface sees them: a tablet's home turns with
    // the device, so there they are turned with it.
    static pg::Rect applicationArea();
    static pg::Rect screenArea();
    // A turn of a tablet's interface with no viewer shown: the navigation
    // and the shared toolbar take their places in the interface of o.
    void layoutHomeForInterface(pf::InterfaceOrientation o);
    // The root navigation's view at r, a rectangle of the interface.
    void placeNavigationView(const pg::Rect& r);

private:
    pf::Ref<pf::Window> m_window;
    pf::Ref<pf::Toolbar> m_sharedToolbar;
    pf::Ref<RootNavigationController> m_rootNavController;
    pf::Ref<WelcomeScreenViewController> m_welcome;
    pf::NotificationCenter::TokenRef m_didShowToken;
    bool m_toolbarShowing = false;
};

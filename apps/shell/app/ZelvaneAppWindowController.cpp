#include "apps/shell/app/ZelvaneAppWindowController.h"

#include "apps/shell/browser/DocumentSourcesViewController.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/screens/SettingsDialogController.h"
#include "apps/shell/screens/WelcomeScreenViewController.h"
#include "apps/shell/neighbours/Placeholders.h"
#include "platform/controllers/PfNavigationController.h"
#include "platform/controls/PfBars.h"
#include "platform/ui/PfView.h"
#include "platform/ui/PfWindow.h"

namespace {

pg::Rect shown(const pg::Rect& a, double toolbarHeight)
{
    return pg::Rect{a.x, a.y, a.w, a.h - toolbarHeight};
}

} // namespace

ZelvaneAppWindowController::ZelvaneAppWindowController() : pf::ViewController("MainWindow") {}

ZelvaneAppWindowController::~ZelvaneAppWindowController()
{
    if (m_didShowToken)
        pf::NotificationCenter::defaultCenter().removeObserver(m_didShowToken);
    if (m_window)
        m_window->setHidden(true);
}

pg::Rect ZelvaneAppWindowController::applicationArea()
{
    pg::Rect a = pf::Screen::main().bounds();
    a.y += pf::Application::kStatusBarHeight;
    a.h -= pf::Application::kStatusBarHeight;
    return a;
}

void ZelvaneAppWindowController::build()
{
    m_toolbarShowing = false;
    // What the main window's nib holds: the window and the shared toolbar.
    m_window = pf::Window::create(pf::Screen::main().bounds());
    m_window->setBackgroundColor(pf::Color::white(0));
    m_sharedToolbar = pf::View::create<pf::Toolbar>(pg::Rect{0, 0, pf::Screen::main().bounds().w, kToolbarHeight});
    m_welcome = pf::make<WelcomeScreenViewController>();
    m_welcome->setWindowController(this);
    m_rootNavController = pf::make<RootNavigationController>(m_welcome, *this);
    pf::Weak<ZelvaneAppWindowController> weak =
        std::static_pointer_cast<ZelvaneAppWindowController>(shared_from_this());
    m_didShowToken = pf::NotificationCenter::defaultCenter().addObserver(
        RootNavigationController::kDidShowNotification, m_rootNavController.get(),
        [weak](const pf::Notification&) {
            if (auto self = weak.lock())
                self->refreshToolbarStatusForController(self->m_rootNavController->topViewController());
        });
    m_welcome->documentSources().setNavigationDelegate(m_rootNavController.get());
    const pg::Rect a = applicationArea();
    m_rootNavController->view().setFrame(a);
    m_sharedToolbar->setFrame(pg::Rect{a.x, a.y + a.h, a.w, kToolbarHeight});
    m_window->addSubview(m_rootNavController->viewRef());
    m_window->addSubview(m_sharedToolbar);
    pf::ViewController::setRootViewController(*m_window, m_rootNavController);
}

void ZelvaneAppWindowController::presentWindow()
{
    m_window->makeKeyAndVisible();
    ShellLog::line("window: shown");
}

void ZelvaneAppWindowController::showToolbarAnimated(bool animated)
{
    if (m_toolbarShowing)
        return;
    const pg::Rect a = applicationArea();
    if (animated)
        pf::View::beginAnimations("ShowSharedToolbar", nullptr);
    m_rootNavController->view().setFrame(shown(a, kToolbarHeight));
    m_sharedToolbar->setFrame(pg::Rect{a.x, a.y + a.h - kToolbarHeight, a.w, kToolbarHeight});
    if (animated)
        pf::View::commitAnimations();
    m_toolbarShowing = true;
    ShellLog::line("toolbar: shown");
}

void ZelvaneAppWindowController::hideToolbarAnimated(bool animated)
{
    if (!m_toolbarShowing)
        return;
    const pg::Rect a = applicationArea();
    if (animated)
        pf::View::beginAnimations("HideSharedToolbar", nullptr);
    m_rootNavController->view().setFrame(a);
    m_rootNavController->view().setNeedsLayout();
    m_sharedToolbar->setFrame(pg::Rect{a.x, a.y + a.h, a.w, kToolbarHeight});
    if (animated)
        pf::View::commitAnimations();
    m_toolbarShowing = false;
    ShellLog::line("toolbar: hidden");
}

void ZelvaneAppWindowController::refreshToolbarStatusForController(pf::ViewController* controller)
{
    if (!controller)
        return;
    auto* user = dynamic_cast<SharedToolbarUser*>(controller);
    if (!user)
    {
        hideToolbarAnimated(true);
        return;
    }
    if (user->wantsSharedToolbar())
        showToolbarAnimated(true);
    else
        hideToolbarAnimated(true);
    user->setSharedToolbar(*m_sharedToolbar);
}

void ZelvaneAppWindowController::showSettingsDialog()
{
    hideToolbarAnimated(false);
    auto settings = pf::make<SettingsDialogController>();
    auto nav = pf::make<pf::NavigationController>(settings);
    if (m_rootNavController->presentModalViewController(nav, true))
        ShellLog::line("settings: shown");
}

void ZelvaneAppWindowController::slideViewControllerIntoFrame(const pf::Ref<pf::ViewController>& viewer,
                                                              const pg::Rect& f)
{
    const pg::Rect a = applicationArea();
    pf::View& view = viewer->view();
    view.setHidden(true);
    m_window->addSubview(viewer->viewRef());
    view.setFrame(pg::Rect{a.x + a.w, f.y, f.w, f.h});
    view.setHidden(false);
    // The viewer appears as a shown controller does, so that it can
    // present screens of its own (Save As).
    viewer->beginAppearanceTransition(true, true);
    m_rootNavController->viewWillDisappear(true);
    pf::View& nav = m_rootNavController->view();
    pf::Weak<pf::ViewController> weakNav = m_rootNavController;
    pf::Weak<pf::ViewController> weakViewer = viewer;
    pf::View::animate(kSlideDuration, [&] {
        pg::Rect n = nav.frame();
        nav.setFrame(pg::Rect{a.x - n.w, n.y, n.w, n.h});
        pg::Rect t = m_sharedToolbar->frame();
        m_sharedToolbar->setFrame(pg::Rect{a.x - t.w, t.y, t.w, t.h});
        view.setFrame(f);
    },
                      [weakNav, weakViewer](bool) {
                          if (auto shown = weakViewer.lock())
                              shown->endAppearanceTransition();
                          if (auto nav = weakNav.lock())
                              nav->viewDidDisappear(true);
                          ShellLog::line("viewer: slid in");
                      });
}

void ZelvaneAppWindowController::slideOutViewController(const pf::Ref<pf::ViewController>& viewer)
{
    if (!viewer)
        return;
    const pg::Rect a = applicationArea();
    const pg::Rect navTarget = m_toolbarShowing ? shown(a, kToolbarHeight) : a;
    const pg::Rect barTarget = m_toolbarShowing ? pg::Rect{a.x, a.y + a.h - kToolbarHeight, a.w, kToolbarHeight}
                                                : pg::Rect{a.x, a.y + a.h, a.w, kToolbarHeight};
    viewer->beginAppearanceTransition(false, true);
    m_rootNavController->viewWillAppear(true);
    pf::View& view = viewer->view();
    pf::Weak<ZelvaneAppWindowController> weak =
        std::static_pointer_cast<ZelvaneAppWindowController>(shared_from_this());
    pf::View::animate(kSlideDuration, [&] {
        m_rootNavController->view().setFrame(navTarget);
        m_sharedToolbar->setFrame(barTarget);
        pg::Rect v = view.frame();
        view.setFrame(pg::Rect{v.x + v.w, v.y, v.w, v.h});
        pg::Rect bar = m_rootNavController->navigationBar().frame();
        m_rootNavController->navigationBar().setFrame(pg::Rect{bar.x, 0, bar.w, bar.h});
    },
                      [weak, viewer](bool) {
                          auto self = weak.lock();
                          viewer->endAppearanceTransition();
                          viewer->view().removeFromSuperview();
                          if (!self)
                              return;
                          self->m_rootNavController->viewDidAppear(true);
                          self->m_rootNavController->slideOutAnimationEnded();
                          ShellLog::line("viewer: slid out");
                      });
}

void ZelvaneAppWindowController::placeViewerAsRoot(pf::ViewController& viewer)
{
    if (!viewer.isViewLoaded() || !m_window || viewer.view().superview() != m_window.get())
        return;
    pf::View& root = m_rootNavController->view();
    pf::View& view = viewer.view();
    const pg::Rect b = view.bounds();
    const pg::Rect r = root.bounds();
    view.setTransform(root.transform());
    view.setBounds(pg::Rect{b.x, b.y, r.w, r.h});
    view.setCenter(root.center());
}

void ZelvaneAppWindowController::removeViewerAtOnce(pf::ViewController& viewer)
{
    if (viewer.isAppeared())
    {
        viewer.beginAppearanceTransition(false, false);
        viewer.endAppearanceTransition();
    }
    viewer.view().removeFromSuperview();
}

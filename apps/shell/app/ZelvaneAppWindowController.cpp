#include "apps/shell/app/ZelvaneAppWindowController.h"

#include "apps/shell/browser/DocumentSourcesViewController.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/screens/SettingsDialogController.h"
#include "apps/shell/screens/WelcomeScreenViewController.h"
#include "apps/shell/neighbours/Placeholders.h"
#include "platform/controllers/PfNavigationController.h"
#include "platform/controls/PfBars.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfOrientation.h"
#include "platform/ui/PfView.h"
#include "platform/ui/PfWindow.h"

namespace {

pg::Rect shown(const pg::Rect& a, double toolbarHeight)
{
    return pg::Rect{a.x, a.y, a.w, a.h - toolbarHeight};
}

// The phone's home and lists stay upright (only a viewer turns); a tablet's
// turn with the device.
bool homeTurns()
{
    return pf::Screen::main().idiom() == pf::Screen::Idiom::Tablet;
}

pf::InterfaceOrientation homeOrientation()
{
    return homeTurns() ? pf::Application::shared().statusBarOrientation() : pf::InterfaceOrientation::Portrait;
}

// The screen as the interface of that orientation sees it (its top left at
// 0,0; a turned one's width and height swapped).
pg::Rect interfaceScreen(pf::InterfaceOrientation o)
{
    const pg::Rect s = pf::Screen::main().bounds();
    return pf::isLandscape(o) ? pg::Rect{s.x, s.y, s.h, s.w} : s;
}

pg::Rect interfaceApplicationArea(pf::InterfaceOrientation o)
{
    pg::Rect a = interfaceScreen(o);
    a.y += pf::Application::kStatusBarHeight;
    a.h -= pf::Application::kStatusBarHeight;
    return a;
}

pg::Point middle(const pg::Rect& r)
{
    return pg::Point{r.x + r.w / 2, r.y + r.h / 2};
}

// Puts a view of the window at r, a rectangle of the interface of
// orientation o: turned with the interface, its centre where r's falls on
// the screen. Upright (the phone's home always) it is r itself.
void placeInInterface(pf::View& v, const pg::Rect& r, pf::InterfaceOrientation o)
{
    const pg::Affine turn = pf::interfaceRotation(o);
    const pg::Affine t = v.transform();
    const bool upright = t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1 && t.tx == 0 && t.ty == 0;
    if (!homeTurns() || (o == pf::InterfaceOrientation::Portrait && upright))
    {
        v.setFrame(r);
        return;
    }
    const pg::Rect area = pf::ViewController::interfaceArea(o);
    const pg::Rect ia = interfaceApplicationArea(o);
    const pg::Point from = middle(ia), to = middle(area), at = middle(r);
    const pg::Point d = turn.apply(pg::Point{at.x - from.x, at.y - from.y});
    v.setTransform(turn);
    const pg::Rect b = v.bounds();
    v.setBounds(pg::Rect{b.x, b.y, r.w, r.h});
    v.setCenter(pg::Point{to.x + d.x, to.y + d.y});
}

// Where a view of the window stands in the interface of orientation o.
pg::Rect interfaceRectOf(pf::View& v, pf::InterfaceOrientation o)
{
    if (!homeTurns())
        return v.frame();
    const pg::Affine turn = pf::interfaceRotation(o);
    // A quarter turn's inverse is its transpose.
    const pg::Affine back{turn.a, turn.c, turn.b, turn.d, 0, 0};
    const pg::Rect area = pf::ViewController::interfaceArea(o);
    const pg::Point from = middle(area), to = middle(interfaceApplicationArea(o)), c = v.center();
    const pg::Point d = back.apply(pg::Point{c.x - from.x, c.y - from.y});
    const pg::Rect b = v.bounds();
    return pg::Rect{to.x + d.x - b.w / 2, to.y + d.y - b.h / 2, b.w, b.h};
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
    return interfaceApplicationArea(homeOrientation());
}

pg::Rect ZelvaneAppWindowController::screenArea()
{
    return interfaceScreen(homeOrientation());
}

void ZelvaneAppWindowController::layoutHomeForInterface(pf::InterfaceOrientation o)
{
    if (!homeTurns())
        return;
    const pg::Rect a = interfaceApplicationArea(o);
    placeInInterface(m_rootNavController->view(), m_toolbarShowing ? shown(a, kToolbarHeight) : a, o);
    placeInInterface(*m_sharedToolbar,
                     m_toolbarShowing ? pg::Rect{a.x, a.y + a.h - kToolbarHeight, a.w, kToolbarHeight}
                                      : pg::Rect{a.x, a.y + a.h, a.w, kToolbarHeight},
                     o);
}

void ZelvaneAppWindowController::placeNavigationView(const pg::Rect& r)
{
    placeInInterface(m_rootNavController->view(), r, homeOrientation());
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
    const pf::InterfaceOrientation o = homeOrientation();
    placeInInterface(m_rootNavController->view(), shown(a, kToolbarHeight), o);
    placeInInterface(*m_sharedToolbar, pg::Rect{a.x, a.y + a.h - kToolbarHeight, a.w, kToolbarHeight}, o);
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
    const pf::InterfaceOrientation o = homeOrientation();
    placeInInterface(m_rootNavController->view(), a, o);
    m_rootNavController->view().setNeedsLayout();
    placeInInterface(*m_sharedToolbar, pg::Rect{a.x, a.y + a.h, a.w, kToolbarHeight}, o);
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
    const pf::InterfaceOrientation o = homeOrientation();
    pf::View& view = viewer->view();
    view.setHidden(true);
    m_window->addSubview(viewer->viewRef());
    placeInInterface(view, pg::Rect{a.x + a.w, f.y, f.w, f.h}, o);
    view.setHidden(false);
    // The viewer appears as a shown controller does, so that it can
    // present screens of its own (Save As).
    viewer->beginAppearanceTransition(true, true);
    m_rootNavController->viewWillDisappear(true);
    pf::View& nav = m_rootNavController->view();
    pf::Weak<pf::ViewController> weakNav = m_rootNavController;
    pf::Weak<pf::ViewController> weakViewer = viewer;
    pf::View::animate(kSlideDuration, [&] {
        pg::Rect n = interfaceRectOf(nav, o);
        placeInInterface(nav, pg::Rect{a.x - n.w, n.y, n.w, n.h}, o);
        pg::Rect t = interfaceRectOf(*m_sharedToolbar, o);
        placeInInterface(*m_sharedToolbar, pg::Rect{a.x - t.w, t.y, t.w, t.h}, o);
        placeInInterface(view, f, o);
    },
                      [weakNav, weakViewer](bool) {
                          if (auto shown = weakViewer.lock())
                              shown->endAppearanceTransition();
                          if (auto nav = weakNav.lock())
                              nav->viewDidDisappear(true);
                          ShellLog::line("viewer: slid in");
                          // On a tablet the viewer turns to the device's
                          // orientation now that it is in (it came in
                          // upright from a turned home).
                          if (homeTurns() && weakViewer.lock())
                              pf::ViewController::followDeviceOrientation();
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
    const pf::InterfaceOrientation o = homeOrientation();
    pf::View::animate(kSlideDuration, [&] {
        placeInInterface(m_rootNavController->view(), navTarget, o);
        placeInInterface(*m_sharedToolbar, barTarget, o);
        pg::Rect v = interfaceRectOf(view, o);
        placeInInterface(view, pg::Rect{v.x + v.w, v.y, v.w, v.h}, o);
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

/*
 * Runs the bars and the full-screen mode shared by the read-only viewers, and fits the view to a
 * status bar that changes its height. A subclass hands over its bars before viewDidLoad, which
 * fills and shows them; once the view appears, tap and move notifications drive the mode.
 * m_inFullScreenMode is set as soon as a switch begins, not when its animation ends. The status
 * bar handlers work as a pair around m_prevStatusBarRect, which changes only after both have
 * compared against it. Observers hold the viewer weakly, and the destructor removes them.
 */
#include "apps/shell/viewers/FullScreenDocumentViewer.h"

#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ZelvaneApplication.h"
#include "apps/shell/navigation/NavigationText.h"
#include "apps/shell/navigation/ProgressAlertController.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <algorithm>
#include <cmath>

// Keys into the viewer's parameter dictionary. The header's extern declarations give these
// constants external linkage; without them a const at namespace scope would be private to this
// source.
const char16_t* const kDocumentViewerLocalFilePathKey = u"DocumentViewerLocalFilePathKey";
const char16_t* const kDocumentViewerOriginalFilenameKey = u"DocumentViewerOriginalFilenameKey";
const char16_t* const kDocumentViewerOpenWebViewPathKey = u"DocumentViewerOpenWebViewPathKey";

namespace {

// Existence is asked first, so the shared controller is fetched only when there is one.
bool progressAlertShowing()
{
    return ProgressAlertController::hasSharedProgressController() &&
           ProgressAlertController::sharedProgressController().isShowing();
}

// The shorter side is the bar's height whether it lies along the top or along a side: 320x20 and
// 20x320 both give 20.
double thickness(const pg::Rect& r)
{
    return std::min(r.w, r.h);
}

} // namespace

FullScreenDocumentViewer::FullScreenDocumentViewer() = default;

// Cleanup here may not use shared_from_this(), since the last owner is already gone; the tokens
// and the owner address are enough.
FullScreenDocumentViewer::~FullScreenDocumentViewer()
{
    stopObservingEverything();
}

void FullScreenDocumentViewer::stopObservingEverything()
{
    pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();
    if (m_tapToken)
        center.removeObserver(m_tapToken);
    if (m_moveToken)
        center.removeObserver(m_moveToken);
    m_tapToken.reset();
    m_moveToken.reset();
    m_touchesToggle = false;
    // The status bar observations were added under this member's address, so one call removes them
    // together without tokens.
    center.removeObserver(&m_statusBarOwner);
}

// Gives an empty string when the parameters are no dictionary or the value is not a string, so
// callers need to test only for empty.
std::u16string FullScreenDocumentViewer::parameterString(const char16_t* key) const
{
    const pf::Value& p = viewerParametersDict();
    if (p.kind() != pf::Value::Kind::Dictionary)
        return std::u16string();
    const pf::Value& v = p[key];
    return v.kind() == pf::Value::Kind::String ? v.string() : std::u16string();
}

// Trailing slashes are dropped first: "/a/b/" gives "b", a name without a slash is returned whole,
// "/" stays "/" and an empty path stays empty.
std::u16string FullScreenDocumentViewer::lastPathComponent(const std::u16string& path)
{
    std::u16string p = path;
    while (p.size() > 1 && p.back() == u'/')
        p.pop_back();
    const size_t slash = p.rfind(u'/');
    return slash == std::u16string::npos || p.size() == 1 ? p : p.substr(slash + 1);
}

// Either bar may be null, and the methods here check for that. Call it while the view is being
// built, because viewDidLoad sets up only a bar it already has.
void FullScreenDocumentViewer::setBars(const pf::Ref<pf::NavigationBar>& bar, const pf::Ref<pf::Toolbar>& toolbar)
{
    m_navigationBar = bar;
    m_toolbar = toolbar;
}

void FullScreenDocumentViewer::viewDidLoad()
{
    ZVViewController::viewDidLoad();
    if (!m_navigationBar)
        return;
    const pg::Rect app = pf::ViewController::applicationFrame();
    // Moves the bar below the status bar and to the full width, keeping the height its layout gave
    // it.
    m_navigationBar->setFrame(pg::Rect{app.x, app.y, app.w, m_navigationBar->frame().h});
    // The delegate interface is a base of its own, apart from the object base, hence the dynamic
    // cast. shared_from_this() needs a viewer already owned by a shared pointer.
    m_navigationBar->setDelegate(
        pf::Weak<pf::NavigationBarDelegate>(std::dynamic_pointer_cast<pf::NavigationBarDelegate>(shared_from_this())));
    // The Back item must lie under the document's item, which prepareNavigationBar() pushes next;
    // a new bar thus ends with two items, "Back" and the file name on top.
    if (m_navigationBar->items().empty())
        m_navigationBar->pushNavigationItem(pf::make<pf::NavigationItem>(navText(u"Back")));
    else
        m_navigationBar->topItem()->setTitle(navText(u"Back"));
    prepareNavigationBar();
    showNavigationBar();
    showToolbar();
    m_inFullScreenMode = false;
}

void FullScreenDocumentViewer::viewDidAppear(bool animated)
{
    ZVViewController::viewDidAppear(animated);
    if (m_navigationBar && isViewLoaded())
        view().bringSubviewToFront(m_navigationBar.get());
    // A viewer that appears again does not register twice, since the setter ignores an unchanged
    // value.
    setTouchesToggleFullScreenMode(true);
}

// Every call pushes one more item, so it belongs once to the setup of a bar; a later document
// changes the top item's title instead.
void FullScreenDocumentViewer::prepareNavigationBar()
{
    if (m_navigationBar)
        m_navigationBar->pushNavigationItem(pf::make<pf::NavigationItem>(originalFilename()), false);
}

bool FullScreenDocumentViewer::navigationBarShouldPopItem(pf::NavigationBar&, pf::NavigationItem&)
{
    // The shell closes the viewer; the bar keeps the document's name.
    backPressed();
    return false;
}

void FullScreenDocumentViewer::backPressed()
{
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerWantsClose(*this);
}

void FullScreenDocumentViewer::setTouchesToggleFullScreenMode(bool toggle)
{
    if (toggle == m_touchesToggle)
        return;
    m_touchesToggle = toggle;
    pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();
    if (toggle)
    {
        // A weak pointer keeps the notification center from prolonging the viewer's life.
        pf::Weak<FullScreenDocumentViewer> weak =
            std::static_pointer_cast<FullScreenDocumentViewer>(shared_from_this());
        // No object is named, as the touched view differs from tap to tap; the handler looks at
        // the view itself.
        m_tapToken = center.addObserver(kSingleTapTouchNotification, nullptr, [weak](const pf::Notification& n) {
            if (auto self = weak.lock())
                self->singleTapTouchNotification(n);
        });
        m_moveToken = center.addObserver(kTouchesMovedNotification, nullptr, [weak](const pf::Notification&) {
            if (auto self = weak.lock())
                self->touchesMovedNotification();
        });
    }
    else
    {
        center.removeObserver(m_tapToken);
        center.removeObserver(m_moveToken);
        m_tapToken.reset();
        m_moveToken.reset();
    }
}

void FullScreenDocumentViewer::singleTapTouchNotification(const pf::Notification& n)
{
    if (!m_touchesToggle)
        return;
    // In full screen a tap anywhere leaves the mode. Only entering depends on which view was
    // touched.
    if (m_inFullScreenMode)
    {
        leaveFullScreenMode();
        return;
    }
    // The application posts the touched view as the object.
    auto* view = static_cast<pf::View*>(const_cast<void*>(n.object));
    if (view && touchInViewShouldToggleFullScreen(*view))
        enterFullScreenMode();
}

// A drag can enter the mode but never leave it, and the touched view does not matter.
void FullScreenDocumentViewer::touchesMovedNotification()
{
    if (m_touchesToggle && !m_inFullScreenMode)
        enterFullScreenMode();
}

bool FullScreenDocumentViewer::touchInViewShouldToggleFullScreen(pf::View& v)
{
    return isViewLoaded() && (&v == &view() || v.isDescendantOfView(&view()));
}

void FullScreenDocumentViewer::enterFullScreenMode()
{
    // Refuses with the flag untouched, so a later tap or move can try again once the alert is
    // gone.
    if (progressAlertShowing())
        return;
    // Set before the fade starts: further move notifications during the animation then find the
    // mode on and do nothing.
    m_inFullScreenMode = true;
    if (m_navigationBar && m_navigationBar->topItem())
        m_navigationBar->topItem()->setPrompt(std::u16string());
    ShellLog::line("viewer: full screen on");
    pf::View::beginAnimations("DismissNavBar", nullptr);
    pf::View::setAnimationDelegate(shared_from_this());
    // The cast relies on the delegate set just above being this viewer. The call is virtual, so a
    // subclass's own end step runs.
    pf::View::setAnimationDidStopSelector([](pf::Object& d, const std::string&, bool finished, void*) {
        static_cast<FullScreenDocumentViewer&>(d).enterFullScreenAnimationStopped(finished);
    });
    pf::Application::shared().setStatusBarHidden(true, true);
    // The bars only become transparent; they stay in the view with their frames, ready to fade
    // back.
    if (m_navigationBar)
        m_navigationBar->setAlpha(0);
    if (m_toolbar)
        m_toolbar->setAlpha(0);
    pf::View::commitAnimations();
}

void FullScreenDocumentViewer::leaveFullScreenMode()
{
    m_inFullScreenMode = false;
    if (m_navigationBar && m_navigationBar->topItem())
        m_navigationBar->topItem()->setPrompt(std::u16string());
    ShellLog::line("viewer: full screen off");
    // The status bar is called back before the application frame is read, and the navigation bar
    // is placed by that frame.
    pf::Application::shared().setStatusBarHidden(false, true);
    const pg::Rect app = pf::ViewController::applicationFrame();
    pf::View::beginAnimations("PresentNavBar", nullptr);
    if (m_navigationBar)
    {
        m_navigationBar->setAlpha(0);
        m_navigationBar->setFrame(pg::Rect{app.x, app.y, app.w, m_navigationBar->frame().h});
        m_navigationBar->setAlpha(1);
    }
    if (m_toolbar)
        m_toolbar->setAlpha(1);
    pf::View::commitAnimations();
}

void FullScreenDocumentViewer::enterFullScreenLayout()
{
    // Checked here as well as in the base method: otherwise the view would grow to the whole
    // screen while the mode itself was refused.
    if (progressAlertShowing())
        return;
    if (isViewLoaded())
    {
        const pg::Rect screen = pf::Screen::main().bounds();
        placeViewInWindowRect(pg::Rect{0, 0, screen.w, screen.h});
    }
    // Named with its class on purpose. A subclass may override enterFullScreenMode() to call this
    // method, and a virtual call would then recurse without end.
    FullScreenDocumentViewer::enterFullScreenMode();
}

void FullScreenDocumentViewer::leaveFullScreenLayout(bool frameInsideAnimation, const std::string& animationName)
{
    m_inFullScreenMode = false;
    pf::Application::shared().setStatusBarHidden(false, false);
    if (m_navigationBar && m_navigationBar->topItem())
        m_navigationBar->topItem()->setPrompt(std::u16string());
    ShellLog::line("viewer: full screen off");
    if (m_navigationBar)
    {
        // Made transparent and moved before the animation begins, so the bar fades in at its final
        // place instead of sliding there.
        m_navigationBar->setAlpha(0);
        m_navigationBar->setFrame(calcNavigationBarFrame());
    }
    // The area below the status bar where the interface now has it (at a
    // side of the window while turned).
    const pg::Rect app =
        pf::ViewController::interfaceArea(pf::Application::shared().statusBarOrientation());
    // Exactly one of the two placements runs: here the view jumps to its area at once, in the
    // block below it moves along with the fade.
    if (!frameInsideAnimation && isViewLoaded())
        placeViewInWindowRect(app);
    pf::View::beginAnimations(animationName, nullptr);
    if (frameInsideAnimation && isViewLoaded())
        placeViewInWindowRect(app);
    if (m_navigationBar)
        m_navigationBar->setAlpha(1);
    if (m_toolbar)
        m_toolbar->setAlpha(1);
    pf::View::commitAnimations();
}

void FullScreenDocumentViewer::placeViewInWindowRect(const pg::Rect& r)
{
    pf::View& v = view();
    const pg::Affine t = v.transform();
    // With no b or c part the view is unturned or upside down, and its frame and bounds have the
    // same sides, so the frame can be set directly.
    if (t.b == 0 && t.c == 0)
    {
        v.setFrame(r);
        return;
    }
    // Turned a quarter with the interface: a frame set on the turned view
    // would become its bounds unturned (the portrait size lying across the
    // landscape screen). Its bounds take the rectangle's size along its own
    // axes and its centre the rectangle's.
    const bool quarter = std::abs(t.b) > std::abs(t.a);
    // Example for a quarter turn: the area {20, 0, 300, 480} gives bounds of 480x300 and the
    // centre (170, 240). The bounds' origin is kept.
    const pg::Rect b = v.bounds();
    v.setBounds(pg::Rect{b.x, b.y, quarter ? r.h : r.w, quarter ? r.w : r.h});
    v.setCenter(pg::Point{r.x + r.w / 2, r.y + r.h / 2});
}

pg::Rect FullScreenDocumentViewer::calcNavigationBarFrame() const
{
    // As wide as the screen is across in the interface's orientation.
    const pg::Rect screen = pf::Screen::main().bounds();
    // The screen's bounds are taken as portrait in every orientation: a 320x480 screen turned to
    // landscape gives a bar 480 wide.
    const double w = pf::isLandscape(pf::Application::shared().statusBarOrientation()) ? screen.h : screen.w;
    return pg::Rect{0, 0, w, m_navigationBar ? m_navigationBar->frame().h : pf::NavigationBar::kHeight};
}

void FullScreenDocumentViewer::showNavigationBar()
{
    if (!m_navigationBar || !isViewLoaded())
        return;
    // Out of the view the bar did not follow its turns: it takes the width
    // the screen now has across.
    if (!m_navigationBar->superview())
    {
        const pg::Rect f = m_navigationBar->frame();
        m_navigationBar->setFrame(pg::Rect{f.x, f.y, calcNavigationBarFrame().w, f.h});
    }
    // Adding comes before raising, which needs the bar to be among the view's children.
    view().addSubview(m_navigationBar);
    view().bringSubviewToFront(m_navigationBar.get());
    m_navigationBar->setHidden(false);
}

// Takes the bar out of the view, while m_navigationBar still owns it, so showNavigationBar() can
// put it back at a fresh width.
void FullScreenDocumentViewer::hideNavigationBar()
{
    if (m_navigationBar)
        m_navigationBar->removeFromSuperview();
}

void FullScreenDocumentViewer::showToolbar()
{
    if (!m_toolbar || !isViewLoaded())
        return;
    view().addSubview(m_toolbar);
    view().bringSubviewToFront(m_toolbar.get());
    m_toolbar->setHidden(false);
}

void FullScreenDocumentViewer::hideToolbar()
{
    if (m_toolbar)
        m_toolbar->removeFromSuperview();
}

// -- The in-call status bar ------------------------------------------------------

void FullScreenDocumentViewer::observeStatusBar()
{
    pf::Application& app = pf::Application::shared();
    // Recorded before observing, so the first notification has a real bar to compare with.
    m_prevStatusBarRect = app.statusBarFrame();
    m_futureOrientation = int(app.statusBarOrientation());
    pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();
    // A view loaded a second time calls this again; removing the old set first keeps each change
    // from being handled twice.
    center.removeObserver(&m_statusBarOwner);
    pf::Weak<FullScreenDocumentViewer> weak = std::static_pointer_cast<FullScreenDocumentViewer>(shared_from_this());
    center.addObserver(
        pf::ApplicationWillChangeStatusBarFrameNotification, nullptr,
        [weak](const pf::Notification& n) {
            if (auto self = weak.lock())
                self->statusBarWillChangeFrame(n);
        },
        &m_statusBarOwner);
    center.addObserver(
        pf::ApplicationDidChangeStatusBarFrameNotification, nullptr,
        [weak](const pf::Notification&) {
            if (auto self = weak.lock())
                self->statusBarDidChangeFrame();
        },
        &m_statusBarOwner);
    center.addObserver(
        pf::ApplicationWillChangeStatusBarOrientationNotification, nullptr,
        [weak](const pf::Notification& n) {
            if (auto self = weak.lock())
                self->statusBarWillChangeOrientation(n);
        },
        &m_statusBarOwner);
}

// Both the present and the announced orientation must be portrait. During a turn they differ, and
// frame changes that belong to the turn are left to the rotation code.
bool FullScreenDocumentViewer::statusBarPortrait() const
{
    return pf::Application::shared().statusBarOrientation() == pf::InterfaceOrientation::Portrait &&
           m_futureOrientation == int(pf::InterfaceOrientation::Portrait);
}

void FullScreenDocumentViewer::layoutForStatusBar(const pg::Rect& frame)
{
    if (!isViewLoaded() || !view().window())
        return;
    const pg::Rect window = view().window()->bounds();
    // The view starts where the status bar ends and reaches the window's bottom: a bar 40 high in
    // a window of 480 leaves 440. The width stays.
    const double maxY = frame.y + frame.h;
    view().setFrame(pg::Rect{frame.x, maxY, view().frame().w, window.y + window.h - maxY});
    if (m_navigationBar)
        m_navigationBar->setFrame(calcNavigationBarFrame());
}

void FullScreenDocumentViewer::statusBarWillChangeFrame(const pf::Notification& n)
{
    if (!statusBarPortrait() || n.userInfo.kind() != pf::Value::Kind::Dictionary)
        return;
    const pg::Rect frame = pf::rectValue(n.userInfo[pf::ApplicationStatusBarFrameUserInfoKey]);
    const double t0 = thickness(m_prevStatusBarRect), t1 = thickness(frame);
    // A shrinking bar, or one coming from nothing, is handled before the change: 40 to 20
    // stretches the view early, so no gap opens under the bar.
    if (t0 > t1 || t0 == 0)
        layoutForStatusBar(frame);
}

void FullScreenDocumentViewer::statusBarDidChangeFrame()
{
    const pg::Rect frame = pf::Application::shared().statusBarFrame();
    if (statusBarPortrait())
    {
        const double t0 = thickness(m_prevStatusBarRect), t1 = thickness(frame);
        // The other half: a growing bar, say 20 to 40, is handled after the change. Excluding zero
        // keeps a bar that comes from nothing from being laid out twice.
        if (t0 < t1 && t0 != 0)
            layoutForStatusBar(frame);
    }
    // Updated in every orientation, so the next comparison starts from the bar as it last was.
    m_prevStatusBarRect = frame;
}

void FullScreenDocumentViewer::statusBarWillChangeOrientation(const pf::Notification& n)
{
    if (n.userInfo.kind() != pf::Value::Kind::Dictionary)
        return;
    const pf::Value& v = n.userInfo[pf::ApplicationStatusBarOrientationUserInfoKey];
    if (v.kind() != pf::Value::Kind::Integer)
        return;
    const int64_t o = v.toInt();
    // Only the four interface orientations, 1 to 4, are taken over, tested before narrowing to
    // int. Other values leave the last one standing.
    if (o >= 1 && o <= 4)
        m_futureOrientation = int(o);
}

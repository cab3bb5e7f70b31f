/*
 * Runs the home screen: a list of document sources, a file transfer status bar under it and
 * buttons in a toolbar shared with the window controller. Whether the bar shows is kept in
 * m_transferStatusVisible, worked out from the stored transfers setting and the list's editing
 * state, and rearrangeSubviewsAnimated turns it into frames, so the flag is set before each
 * layout. Changes to the list's editing value arrive through an observer made in viewDidLoad,
 * which moves the bar and refreshes the toolbar. The toolbar buttons pass their work on to the
 * root navigation controller, the window controller or the app delegate.
 */
#include "apps/shell/screens/WelcomeScreenViewController.h"

#include "apps/shell/browser/DocumentSourcesViewController.h"
#include "apps/kit/dialogs/AlignmentDragComponent.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "apps/shell/neighbours/Placeholders.h"
#include "apps/shell/neighbours/StorageServices.h"
#include "apps/shell/screens/FileTransferStatusBar.h"
#include "apps/shell/screens/FileTransferStatusBarController.h"
#include "apps/shell/screens/ScreensText.h"
#include "platform/controls/PfBars.h"
#include "platform/ui/PfView.h"

namespace {

struct ButtonSpec
{
    const char* image;
    void (WelcomeScreenViewController::*action)();
};

// barButtonWithID uses a button's id as the index into this table, so the order here must match
// the button ids, with the help button last. A new button needs both an id and a row.
const ButtonSpec kButtons[] = {
    {"NewDocument.png", &WelcomeScreenViewController::createNewDocument},
    {"FileTransfersNoShadows.png", &WelcomeScreenViewController::showFileTransferSettings},
    {"Settings.png", &WelcomeScreenViewController::showSettings},
    {"Help.png", &WelcomeScreenViewController::showHelp},
};

constexpr double kBannerHeight = 50;

} // namespace

WelcomeScreenViewController::WelcomeScreenViewController()
    : pf::ViewController("WelcomeScreen"), m_documentSources(pf::make<DocumentSourcesViewController>()),
      m_transferStatusBar(pf::make<FileTransferStatusBarController>())
{
    ZelvaneAppDelegate* app = ZelvaneAppDelegate::appDelegate();
    setTitle(app ? app->applicationFullName() : std::u16string(u"Zelvane"));
    navigationItem().setBackBarButtonItem(
        pf::make<pf::BarButtonItem>(screens::text(u"Back"), pf::BarButtonItem::Style::Plain, nullptr, nullptr));
}

WelcomeScreenViewController::~WelcomeScreenViewController()
{
    // The registrations are made in viewDidLoad, so a screen whose view never loaded has nothing
    // to undo. m_observingServer says only that joining was asked for; the server may not have
    // been made yet, hence the question to exists() first.
    if (m_editingObserver)
        m_documentSources->editing().removeObserver(m_editingObserver);
    if (m_rootNavToken)
        pf::NotificationCenter::defaultCenter().removeObserver(m_rootNavToken);
    if (m_observingServer && HTTPWebDavServerReceptionist::exists())
        HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist().removeObserver(this);
}

bool WelcomeScreenViewController::shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o)
{
    return ZelvaneAppDelegate::shouldAutorotateToOrientation(*this, int(o));
}

ZelvaneAppWindowController* WelcomeScreenViewController::windowController() const
{
    // A window controller set on this screen wins over the app delegate's. The result is null when
    // there is neither, so callers test it.
    if (m_windowController)
        return m_windowController;
    ZelvaneAppDelegate* app = ZelvaneAppDelegate::appDelegate();
    return app ? app->windowController() : nullptr;
}

void WelcomeScreenViewController::loadView()
{
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 320, 416});
    view->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    // A banner area kept hidden below the bottom edge.
    m_welcomeBanner = pf::View::create(pg::Rect{0, 416, 320, kBannerHeight});
    view->addSubview(m_welcomeBanner);
    setView(view);
}

void WelcomeScreenViewController::viewDidLoad()
{
    // shared_from_this works only once a shared pointer owns the screen, so this set-up cannot
    // move to the constructor.
    auto self = std::static_pointer_cast<WelcomeScreenViewController>(shared_from_this());
    // The server is made once the launch is complete (after the passcode):
    // this screen joins it then.
    if (!m_observingServer)
    {
        HTTPWebDavServerReceptionist::addObserverWhenShared(
            pf::Weak<WevDavServerObserver>(std::shared_ptr<WevDavServerObserver>(self)));
        m_observingServer = true;
    }
    m_transferStatusBar->doInit();
    view().setBackgroundColor(screens::groupedBackground());
    view().addSubview(m_documentSources->viewRef());
    view().addSubview(m_transferStatusBar->viewRef());
    m_welcomeBanner->setHidden(true);
    // The flag is read by rearrangeSubviewsAnimated below, so it must be set first. The first
    // layout is not animated, as nothing is on the screen yet to move.
    m_transferStatusVisible = HTTPWebDavServerReceptionist::storedTransfersEnabled();
    updateNavigationItem();
    rearrangeSubviewsAnimated(false);
    // The list belongs to this screen and holds the closure. A strong reference in it would form a
    // cycle and the screen would never be destroyed.
    pf::Weak<WelcomeScreenViewController> weak = self;
    m_rootNavToken = pf::NotificationCenter::defaultCenter().addObserver(RootNavigationController::kDidShowNotification,
                                                                         nullptr, [](const pf::Notification&) {});
    // Setting editing to the value it already has must not start the animations again.
    m_editingObserver = m_documentSources->editing().observe([weak](const bool& before, const bool& after) {
        if (before == after)
            return;
        if (auto me = weak.lock())
            me->editingChanged(after);
    });
    // The toolbar itself shows when this screen has appeared.
    if (!m_sharedToolbar)
        if (ZelvaneAppWindowController* wc = windowController())
            setSharedToolbar(wc->sharedToolbar());
}

void WelcomeScreenViewController::viewWillAppear(bool animated)
{
    pf::ViewController::viewWillAppear(animated);
    // The rows may have gone out of date while another screen was in front.
    m_documentSources->tableView().reloadData();
}

void WelcomeScreenViewController::viewDidAppear(bool animated)
{
    // While the list is being edited the toolbar stays as it is, in line with wantsSharedToolbar.
    if (!m_documentSources->isEditing())
        showToolbarAgain();
    // The transfers setting may have changed while this screen was covered, for example from the
    // file transfer settings, so the bar is checked on each return.
    updateTransferStatus();
    // The list's view is added as a plain subview, so this screen passes the call on to its
    // controller itself.
    m_documentSources->viewDidAppear(animated);
    pf::ViewController::viewDidAppear(animated);
}

bool WelcomeScreenViewController::wantsSharedToolbar()
{
    // A modal screen may be presented from this controller or from the navigation controller
    // around it, so both are asked. Without a navigation controller only the first test counts.
    if (m_documentSources->isEditing() || modalViewController())
        return false;
    pf::ViewController* nav = navigationController();
    return !(nav && nav->modalViewController());
}

void WelcomeScreenViewController::setSharedToolbar(pf::Toolbar& toolbar)
{
    // Only the toolbar's address is kept, so the toolbar must outlive its use by this screen.
    m_sharedToolbar = &toolbar;
    resetSharedToolbar();
}

// Gives a flexible space for kFlexibleSpace, and null for an id outside the table or an image that
// cannot be loaded. The space is tested first because its id is not an index into kButtons.
pf::Ref<pf::BarButtonItem> WelcomeScreenViewController::barButtonWithID(int id)
{
    if (id == kFlexibleSpace)
        return pf::make<pf::BarButtonItem>(pf::BarButtonItem::SystemItem::FlexibleSpace, nullptr, nullptr);
    if (id < 0 || id > kHelpButton)
        return nullptr;
    const pf::ImageRef image = UIImageExtensions::imageNamed(kButtons[id].image, gStowboxResBundle);
    if (!image)
        return nullptr;
    // The member function is copied into the closure, and the screen comes back as the target. The
    // cast down holds because the target passed here is this screen.
    const auto action = kButtons[id].action;
    auto item = pf::make<pf::BarButtonItem>(image, pf::BarButtonItem::Style::Plain, shared_from_this(),
                                            [action](pf::Object& target, pf::BarButtonItem&) {
                                                (static_cast<WelcomeScreenViewController&>(target).*action)();
                                            });
    item->setTag(id);
    return item;
}

std::vector<pf::Ref<pf::BarButtonItem>> WelcomeScreenViewController::sharedToolbarItems()
{
    // One space leads and one follows each button, so four buttons make 9 items and spread evenly
    // over any toolbar width.
    std::vector<pf::Ref<pf::BarButtonItem>> items{barButtonWithID(kFlexibleSpace)};
    for (int id = kNewDocumentButton; id <= kHelpButton; ++id)
    {
        pf::Ref<pf::BarButtonItem> button = barButtonWithID(id);
        ZV_ASSERT(button != nullptr, "-sharedToolbarItems  --  Error creating UIBarButtonItem.");
        items.push_back(button);
        items.push_back(barButtonWithID(kFlexibleSpace));
    }
    return items;
}

void WelcomeScreenViewController::resetSharedToolbar()
{
    // Nothing to do until setSharedToolbar has supplied a toolbar.
    if (!m_sharedToolbar)
        return;
    m_sharedToolbar->setItems(sharedToolbarItems(), true);
    // Exclusive touch keeps two buttons from being pressed at once. It is applied again after each
    // change of items, since it is set view by view.
    AlignmentDragComponent::setExclusiveTouchToViewAndAllSubviews(*m_sharedToolbar);
}

void WelcomeScreenViewController::showToolbarAgain()
{
    if (ZelvaneAppWindowController* wc = windowController())
        wc->showToolbarAnimated(true);
}

void WelcomeScreenViewController::createNewDocument()
{
    ShellLog::line("home: new document");
    // The new document goes into the root of the local repository, whichever source the list
    // shows.
    pf::Ref<RVRepositoryItem> root =
        RepositoriesManager::sharedRepositoriesManager().localRepository().requestRootItemSyncReturningError(nullptr);
    if (RootNavigationController* nav = ZelvaneAppDelegate::rootNavController())
        nav->createNewDocumentInDirectory(root);
}

void WelcomeScreenViewController::showFileTransferSettings()
{
    ShellLog::line("home: file transfers");
    if (RootNavigationController* nav = ZelvaneAppDelegate::rootNavController())
        nav->showFileTransferSettings();
}

void WelcomeScreenViewController::showSettings()
{
    ShellLog::line("home: settings");
    if (ZelvaneAppWindowController* wc = windowController())
        wc->showSettingsDialog();
}

void WelcomeScreenViewController::showHelp()
{
    ShellLog::line("home: help");
    ZelvaneAppWindowController* wc = windowController();
    // The toolbar goes at once, before help opens; viewDidAppear shows it again when this screen
    // returns.
    if (wc)
        wc->hideToolbarAnimated(false);
    // Help is opened from the navigation controller when there is one, else from this screen. Both
    // branches are cast to the common base because the conditional operator needs a single type.
    if (ZelvaneAppDelegate* app = ZelvaneAppDelegate::appDelegate())
        app->learnAboutZelvane(navigationController() ? static_cast<pf::ViewController&>(*navigationController())
                                                      : static_cast<pf::ViewController&>(*this));
}

void WelcomeScreenViewController::updateNavigationItem()
{
    // Puts the list's own edit button back, which also undoes the Done button of
    // startDocumentSourceEditing. The navigation controller is told afterwards so that its bar
    // picks up the change.
    navigationItem().setRightBarButtonItem(m_documentSources->editButtonItem(), false);
    if (pf::NavigationController* nav = navigationController())
        nav->itemsChanged();
}

void WelcomeScreenViewController::startDocumentSourceEditing()
{
    // Only the list and the navigation item are changed here. The status bar and toolbar follow
    // from the editing observer, so they also react when editing is switched by other means.
    m_documentSources->setEditing(true, true);
    auto done = pf::make<pf::BarButtonItem>(pf::BarButtonItem::SystemItem::Done, shared_from_this(),
                                            [](pf::Object& target, pf::BarButtonItem&) {
                                                static_cast<WelcomeScreenViewController&>(target)
                                                    .stopDocumentSourceEditing();
                                            });
    navigationItem().setRightBarButtonItem(done, true);
    if (pf::NavigationController* nav = navigationController())
        nav->itemsChanged();
}

void WelcomeScreenViewController::stopDocumentSourceEditing()
{
    m_documentSources->setEditing(false, true);
    updateNavigationItem();
}

// Hiding the bar gives its height to the list while it is edited. Leaving editing does not always
// bring it back, as showTransferStatusAnimated reads the stored setting again.
void WelcomeScreenViewController::editingChanged(bool editing)
{
    if (editing)
        hideTransferStatusAnimated(true);
    else
        showTransferStatusAnimated(true);
    // The toolbar is shared with other screens, so this one has it refreshed only while it is
    // itself showing.
    if (ZelvaneAppWindowController* wc = windowController())
        if (isAppeared())
            wc->refreshToolbarStatusForController(this);
}

void WelcomeScreenViewController::rearrangeSubviewsAnimated(bool animated)
{
    // With bounds of 320 x 416 and a bar 40 high, a visible bar sits at y 376 and the list gets
    // 376 points. A hidden bar waits at y 416, just below the edge, and the list gets all 416, so
    // an animated change slides the bar in or out. The banner's frame is worked out before the
    // list's share shrinks, which keeps it below the full bounds in both cases.
    pg::Rect rest = view().bounds();
    const pg::Rect banner = m_welcomeBanner->frame();
    const pg::Rect bannerFrame{rest.x, rest.y + rest.h, banner.w, banner.h};
    const double barHeight = m_transferStatusBar->view().frame().h;
    pg::Rect barFrame{rest.x, rest.y + rest.h, rest.w, barHeight};
    if (m_transferStatusVisible)
    {
        rest.h -= barHeight;
        barFrame.y = rest.y + rest.h;
    }
    // The frames are all computed by now, so the animation block holds nothing but the moves.
    if (animated)
        pf::View::beginAnimations("rearrangeSubviews", nullptr);
    m_welcomeBanner->setFrame(bannerFrame);
    m_transferStatusBar->view().setFrame(barFrame);
    m_documentSources->view().setFrame(rest);
    if (animated)
        pf::View::commitAnimations();
}

void WelcomeScreenViewController::showTransferStatusAnimated(bool animated)
{
    // The stored setting decides, not the call: with transfers turned off this hides the bar.
    m_transferStatusVisible = HTTPWebDavServerReceptionist::storedTransfersEnabled();
    ShellLog::line(std::string("home: status bar ") + (m_transferStatusVisible ? "shown" : "hidden"));
    // Before loadView there is no banner to place. The flag alone is kept then, and viewDidLoad
    // works it out afresh.
    if (isViewLoaded())
        rearrangeSubviewsAnimated(animated);
}

void WelcomeScreenViewController::hideTransferStatusAnimated(bool animated)
{
    // The stored setting is left alone, so a later show or update can bring the bar back.
    m_transferStatusVisible = false;
    ShellLog::line("home: status bar hidden");
    if (isViewLoaded())
        rearrangeSubviewsAnimated(animated);
}

void WelcomeScreenViewController::updateTransferStatus()
{
    // Unlike showTransferStatusAnimated, this also counts editing, so returning to the screen in
    // the middle of an edit does not bring the bar back.
    const bool wanted = HTTPWebDavServerReceptionist::storedTransfersEnabled() &&
                        !m_documentSources->isEditing();
    // With no change in visibility there is no refresh and no animation. Otherwise the bar's
    // status is brought up to date before it moves, so it does not slide in with old text.
    if (wanted == m_transferStatusVisible)
        return;
    m_transferStatusBar->updateStatus();
    m_transferStatusVisible = wanted;
    ShellLog::line(std::string("home: status bar ") + (wanted ? "shown" : "hidden"));
    // There is no test for a loaded view here, so this must be called only after the view has
    // loaded, as viewDidAppear does.
    rearrangeSubviewsAnimated(true);
}

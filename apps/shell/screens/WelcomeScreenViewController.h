#pragma once
#include "apps/shell/app/ZelvaneAppWindowController.h"
#include "apps/wifi-server/front/HTTPWebDavServerReceptionist.h"
#include "platform/controllers/PfViewController.h"
#include "platform/runtime/PfNotificationCenter.h"

namespace pf {
class BarButtonItem;
class Toolbar;
} // namespace pf
class DocumentSourcesViewController;
class FileTransferStatusBarController;

// The home screen at the root of the navigation: the list of document
// sources, the Wi-Fi transfer status bar at the bottom while transfers are
// on (and the list is not being edited), and the shared toolbar's four
// buttons: new document, Wi-Fi transfers, settings and help.
class WelcomeScreenViewController : public pf::ViewController, public SharedToolbarUser, public WevDavServerObserver
{
public:
    static constexpr const char* kHideTransferWhenEditingObserverContext = "HideTransferWhenEditingObserverContext";
    enum ButtonID
    {
        kNewDocumentButton = 0,
        kFileTransfersButton = 1,
        kSettingsButton = 2,
        kHelpButton = 3,
        kFlexibleSpace = 6,
    };

    WelcomeScreenViewController();
    ~WelcomeScreenViewController() override;
    const char* className() const override { return "WelcomeScreenViewController"; }
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o) override;

    // The window whose toolbar it fills (it outlives this screen).
    void setWindowController(ZelvaneAppWindowController* wc) { m_windowController = wc; }
    DocumentSourcesViewController& documentSources() { return *m_documentSources; }
    FileTransferStatusBarController& transferStatusBar() const { return *m_transferStatusBar; }
    pf::View& welcomeBanner() const { return *m_welcomeBanner; }
    bool transferStatusVisible() const { return m_transferStatusVisible; }

    // The window controller's toolbar protocol.
    bool wantsSharedToolbar() override;
    void setSharedToolbar(pf::Toolbar& toolbar) override;
    pf::Toolbar* sharedToolbar() const { return m_sharedToolbar; }
    // A flexible space, then each button followed by a flexible space.
    std::vector<pf::Ref<pf::BarButtonItem>> sharedToolbarItems();
    // The button of an identifier; null when its image is missing.
    pf::Ref<pf::BarButtonItem> barButtonWithID(int id);
    void resetSharedToolbar();
    void showToolbarAgain();

    void createNewDocument();
    void showFileTransferSettings();
    void showSettings();
    void showHelp();

    void startDocumentSourceEditing();
    void stopDocumentSourceEditing();
    void updateNavigationItem();

    void rearrangeSubviewsAnimated(bool animated);
    void showTransferStatusAnimated(bool animated);
    void hideTransferStatusAnimated(bool animated);
    void updateTransferStatus();

    void webDavServerStarted() override { showTransferStatusAnimated(false); }
    void webDavServerStopped() override { hideTransferStatusAnimated(false); }

private:
    ZelvaneAppWindowController* windowController() const;
    void editingChanged(bool editing);

    pf::Ref<DocumentSourcesViewController> m_documentSources;
    pf::Ref<FileTransferStatusBarController> m_transferStatusBar;
    pf::Ref<pf::View> m_welcomeBanner;
    ZelvaneAppWindowController* m_windowController = nullptr;
    pf::Toolbar* m_sharedToolbar = nullptr;
    bool m_transferStatusVisible = false;
    bool m_observingServer = false;
    int m_editingObserver = 0;
    pf::NotificationCenter::TokenRef m_rootNavToken;
};

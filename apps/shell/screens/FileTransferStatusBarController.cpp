#include "apps/shell/screens/FileTransferStatusBarController.h"

#include "apps/shell/app/ShellText.h"
#include "apps/shell/helpers/NetworkAvailability.h"
#include "apps/shell/screens/FileTransferStatusBar.h"
#include "apps/shell/screens/ScreensText.h"

FileTransferStatusBarController::FileTransferStatusBarController() : pf::ViewController("FileTransferStatusBar") {}

FileTransferStatusBarController::~FileTransferStatusBarController()
{
    if (m_networkToken)
        pf::NotificationCenter::defaultCenter().removeObserver(m_networkToken);
    if (m_observing && HTTPWebDavServerReceptionist::exists())
        HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist().removeObserver(this);
}

void FileTransferStatusBarController::doInit()
{
    if (m_observing)
        return;
    m_observing = true;
    auto self = std::static_pointer_cast<FileTransferStatusBarController>(shared_from_this());
    HTTPWebDavServerReceptionist::addObserverWhenShared(
        pf::Weak<WevDavServerObserver>(std::shared_ptr<WevDavServerObserver>(self)));
    pf::Weak<FileTransferStatusBarController> weak = self;
    m_networkToken = pf::NotificationCenter::defaultCenter().addObserver(
        kNetworkReachabilityChangedNotification, nullptr, [weak](const pf::Notification&) {
            if (auto me = weak.lock())
                me->networkReacheabilityChanged();
        });
}

void FileTransferStatusBarController::loadView()
{
    pf::Ref<FileTransferStatusBar> bar = pf::make<FileTransferStatusBar>();
    setView(bar);
    setStatusBar(bar);
}

void FileTransferStatusBarController::viewDidLoad()
{
    updateStatus();
}

void FileTransferStatusBarController::setStatusBar(const pf::Ref<FileTransferStatusBar>& bar)
{
    m_statusBar = bar;
    updateStatus();
}

std::u16string FileTransferStatusBarController::statusText()
{
    if (!HTTPWebDavServerReceptionist::storedTransfersEnabled())
        return screens::text(u"File Transfers are disabled");
    if (NetworkAvailability::status() != NetworkAvailability::ReachableViaWiFi)
        return screens::text(u"Wi-Fi Network Not Connected");
    // The port the server listens on, as the settings screen names it: a
    // server given another port than the usual one is reached there.
    const int port = HTTPWebDavServerReceptionist::exists()
                         ? HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist().serverPort()
                         : HTTPWebDavServerReceptionist::kServerPort;
    return shell_text::utf16("http://" + NetworkAvailability::localWifiAddress() + ":" + std::to_string(port));
}

void FileTransferStatusBarController::updateStatus()
{
    if (auto bar = m_statusBar.lock())
        bar->setStatusText(statusText());
}

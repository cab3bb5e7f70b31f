#pragma once
#include <string>

#include "apps/wifi-server/front/HTTPWebDavServerReceptionist.h"
#include "platform/controllers/PfViewController.h"
#include "platform/runtime/PfNotificationCenter.h"

class FileTransferStatusBar;

// Keeps the status bar's text in step with the Wi-Fi server and the
// network: the address while transfers are on over Wi-Fi, else why not.
class FileTransferStatusBarController : public pf::ViewController, public WevDavServerObserver
{
public:
    FileTransferStatusBarController();
    ~FileTransferStatusBarController() override;
    const char* className() const override { return "FileTransferStatusBarController"; }
    // Observes the server and the network (after construction: it needs
    // itself in a Ref).
    void doInit();
    void loadView() override;
    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation) override { return true; }

    void setStatusBar(const pf::Ref<FileTransferStatusBar>& bar);
    FileTransferStatusBar* statusBar() const { return m_statusBar.lock().get(); }
    // "http://ADDRESS:PORT", "Wi-Fi Network Not Connected" or "File
    // Transfers are disabled".
    static std::u16string statusText();
    void updateStatus();

    void webDavServerStarted() override { updateStatus(); }
    void webDavServerStopped() override { updateStatus(); }
    void networkReacheabilityChanged() { updateStatus(); }

private:
    pf::Weak<FileTransferStatusBar> m_statusBar;
    pf::NotificationCenter::TokenRef m_networkToken;
    bool m_observing = false;
};

#pragma once
#include <functional>
#include <memory>
#include <vector>
#include <string>

#include "apps/shell/app/PasscodeLockViewController.h"
#include "platform/controllers/PfApplicationDelegate.h"
#include "platform/controls/PfAlertView.h"
#include "platform/runtime/PfNotificationCenter.h"

namespace pf {
class Bundle;
}

class RootNavigationController;
class ZelvaneAppWindowController;
class ZelvaneApplication;
class ZVAlertView;

// The resource bundles of the launch (set while it runs, kept until the
// application ends).
extern std::shared_ptr<pf::Bundle> gStowboxResBundle;
extern std::shared_ptr<pf::Bundle> gRVServerConnectResBundle;
extern std::shared_ptr<pf::Bundle> gCurrentAppResBundle;

extern const char16_t* const kConflictOpenAlertContext; // "conflictOpenAlertContext"
extern const char16_t* const ZVDisableSleepPreferenceKey; // "DisableSleepPreferenceKey"

// The application delegate: the launch step by step (bundles, the storage
// service's client, the singletons, the settings' update, the window, the
// first run, the viewers, the version check and the passcode gate), the
// completion of the launch (a URL handed over, notifications, the idle
// timer, the Wi-Fi server), URLs from other programs, activation,
// background, termination and status-bar changes.
class ZelvaneAppDelegate : public pf::ApplicationDelegate, public pf::AlertViewDelegate, public PasscodeLockDelegate
{
public:
    ZelvaneAppDelegate();
    ~ZelvaneAppDelegate() override;

    // The delegate of the running application (none before a launch).
    static ZelvaneAppDelegate* appDelegate();
    static RootNavigationController* rootNavController();
    static bool shouldAutorotateToOrientation(pf::ViewController& controller, int orientation);
    // Where the process ends (status 0) when the version alert is answered
    // or the passcode screen cancelled; by default exit(0).
    static void setProcessEndHandler(std::function<void(int status)> handler);
    // Runs at launch right after the viewer classes are registered for their
    // types (a host may register other classes for some types); none by
    // default.
    static void setViewerRegistrationHook(std::function<void()> hook);
    // The status bar's height as the frame changes tell it (40 while a call
    // goes on); 20 by default.
    static void setStatusBarHeight(double height);
    static double statusBarHeight();
    // Where the Wi-Fi server listens: every IPv4 interface and port 4242
    // by default (a harness takes the loopback and port 0).
    static void setWifiServerAddress(const std::string& address, uint16_t port);
    // The device's name as the local documents' row shows it (empty: the
    // environment's ZELVANE_DEVICE_NAME, else the host's name; a harness
    // fixes it).
    static void setDeviceName(const std::u16string& name);

    bool applicationDidFinishLaunchingWithOptions(pf::Application& app, const pf::Value& options) override;
    bool applicationOpenURLSourceApplicationAnnotation(pf::Application& app, const std::u16string& url,
                                                       const std::u16string& sourceApplication,
                                                       const pf::Value& annotation) override;
    void applicationDidEnterBackground(pf::Application& app) override;
    void applicationWillEnterForeground(pf::Application& app) override;
    void applicationWillTerminate(pf::Application& app) override;
    void applicationDidReceiveMemoryWarning(pf::Application&) override {}

    bool initRVServerWithManualSettings();
    void initRVServer();
    void registerViewers();
    void checkSystemVersion();
    void acceptPasscodeIfNeeded();
    void completeAppDelegateInit();
    void openFileFromURL(const std::u16string& url);
    bool handleOpenURL(const std::u16string& url);
    void learnAboutZelvane(pf::ViewController& controller, const std::u16string& topic = std::u16string());

    void alertViewClickedButtonAtIndex(pf::AlertView& alert, int index) override;
    bool passcodeLockShouldClose(const std::u16string& text) override;
    bool passcodeIsCorrect(const std::u16string& text);
    void passcodeLockDidCancel() override;
    bool responds(const char* selector) const override
    {
        return std::string(selector) == "passcodeLockShouldClose:" || std::string(selector) == "passcodeLockDidCancel";
    }

    std::u16string applicationName() const;
    std::u16string applicationFullName() const;
    std::u16string versionString() const;
    std::u16string zelvaneWebRequestAppIdentifier() const;
    std::u16string zelvaneWebRequestAppIdentifierWithDeviceId() const;
    // The query of help addresses: the application, the device's salted
    // hash ("uid", and in place of the hardware address "mac"), the model,
    // the localization and the system version.
    std::u16string zelvaneWebRequestParametersString() const;
    std::u16string localization() const;
    bool networkActivityIndicatorVisible() const;
    void setNetworkActivityIndicatorVisible(bool visible);

    ZelvaneAppWindowController* windowController() const { return m_windowController.get(); }
    bool isActive() const { return m_isActive; }
    bool conflictOpenAlertIsShown() const { return m_conflictOpenAlertIsShown; }
    bool isPasscodeLockViewPresent() const { return m_isPasscodeLockViewPresent; }
    bool isServerSettingsManual() const { return m_isServerSettingsManual; }
    const std::u16string& startingURL() const { return m_startingURL; }

private:
    void appDidBecomeActive();
    void appWillResignActive();
    void statusBarFrameChanged(bool did);
    void showAlert(const pf::Ref<ZVAlertView>& alert);
    void endProcess(int status);

    bool m_isActive = false;
    bool m_isServerSettingsManual = false;
    bool m_conflictOpenAlertIsShown = false;
    bool m_isPasscodeLockViewPresent = false;
    std::u16string m_startingURL; // the one entry of the starting options
    pf::Ref<ZelvaneAppWindowController> m_windowController;
    pf::Ref<ZelvaneApplication> m_application;
    pf::Ref<ZVAlertView> m_versionAlert;
    pf::Ref<ZVAlertView> m_conflictAlert;
    std::vector<pf::NotificationCenter::TokenRef> m_observers;
};

/*
 * Carries the application from launch to exit and decides what a handed-over URL opens. The launch
 * method loads the bundles, connects the storage client, builds the window and registers the
 * viewers, then either finishes through completeAppDelegateInit() or leaves that to the passcode
 * screen's answer. A URL is kept in m_startingURL and goes through openFileFromURL(), which may
 * ask first; alertViewClickedButtonAtIndex() then carries out the answer. File-level globals hold
 * the resource bundles and the values a harness sets, and LaunchShellServices hands them to the
 * storage client.
 */
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/operations/OperationsStack.h"
#include "foundation/base/CsException.h"
#include "apps/shell/app/ApplicationPasscode.h"
#include "apps/shell/app/FirstRunSupervisor.h"
#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "apps/shell/app/ServerSettingsFile.h"
#include "apps/shell/app/SettingsManager.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellScope.h"
#include "apps/shell/custody/CacheManager.h"
#include "apps/shell/helpers/PartFiles.h"
#include "apps/shell/app/ViewerClassRegistry.h"
#include "apps/shell/app/ZelvaneAppWindowController.h"
#include "apps/shell/app/ZelvaneApplication.h"
#include "apps/shell/models/FileListItem.h"
#include "apps/shell/utils/FileSizeFormatters.h"
#include "apps/shell/utils/ISO8601DateFormatter.h"
#include "apps/shell/helpers/DeviceIdentity.h"
#include "apps/shell/helpers/ShellServices.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/helpers/ZVNetworkIndicator.h"
#include "apps/wifi-server/front/HTTPWebDavServerReceptionist.h"
#include "apps/shell/settings/FileTransferSettings.h"
#include "apps/shell/helpers/NetworkAvailability.h"
#include "apps/shell/browser/EmbeddedHelpController.h"
#include "apps/shell/neighbours/Placeholders.h"
#include "apps/shell/neighbours/RVServer.h"
#include "apps/shell/models/RegistrationManager.h"
#include "apps/mail/compose/SendMailDialog.h"
#include "apps/shell/neighbours/StorageServices.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "foundation/package/DocumentProperties.h"
#include "platform/foundation/Utf.h"
#include "platform/runtime/PfClock.h"
#include "platform/store/PfBundle.h"
#include "platform/store/PfPaths.h"
#include "platform/store/PfUserDefaults.h"
#include "platform/ui/PfWindow.h"

#include <optional>
#include <cstdlib>
#include <locale.h>

// Empty until the launch loads them, and still empty when a bundle cannot be loaded, so each use
// here tests the pointer first.
std::shared_ptr<pf::Bundle> gStowboxResBundle;
std::shared_ptr<pf::Bundle> gRVServerConnectResBundle;
std::shared_ptr<pf::Bundle> gCurrentAppResBundle;

// Marks a conflict alert that was raised while an operation was under way. The answer handler
// reads it back to know that the operation may have to be cancelled before the new document opens.
const char16_t* const kConflictOpenAlertContext = u"conflictOpenAlertContext";
const char16_t* const ZVDisableSleepPreferenceKey = u"DisableSleepPreferenceKey";

namespace {

// The most recently made delegate. The static accessors and the callbacks that may run late go
// through it instead of holding a pointer of their own.
ZelvaneAppDelegate* gDelegate = nullptr;
double gStatusBarHeight = pf::Application::kStatusBarHeight;
std::string gWifiAddress = "0.0.0.0";
uint16_t gWifiPort = HTTPWebDavServerReceptionist::kServerPort;
std::u16string gDeviceName;
std::function<void(int)> gProcessEnd;



std::u16string shellText(const std::u16string& key)
{
    // The key is the English text itself, so without the bundle the user still sees a readable
    // message.
    return gStowboxResBundle ? gStowboxResBundle->localizedString(key, u"") : key;
}

std::shared_ptr<pf::Bundle> loadBundle(const std::string& name)
{
    return pf::Bundle::bundleWithPath(pf::Bundle::main().bundlePath() + "/" + name + ".bundle");
}

// Percent escapes for UTF-8, ':' escaped as well.
std::u16string escaped(const std::string& text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a plain char above 127 could be negative and index before the
    // start of the hex digits. ':' is 0x3A, so its halves 3 and 10 give "%3A"; a two-byte letter
    // such as C3 A9 becomes "%C3%A9". The result is plain ASCII, whatever the input.
    for (unsigned char c : text)
    {
        if (isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
            out += char(c);
        else
            out += '%', out += hex[c >> 4], out += hex[c & 15];
    }
    return shell_text::utf16(out);
}

// What the storage client takes from the launch: its string table, the
// folders and the names.
class LaunchShellServices : public ShellServices
{
public:
    // The two names are fixed at construction. The address, port, device name and bundles are read
    // from the globals at each call, so a value set after the launch has installed this object
    // still takes effect.
    LaunchShellServices(std::u16string applicationName, std::u16string applicationFullName)
        : m_applicationName(std::move(applicationName)), m_applicationFullName(std::move(applicationFullName))
    {
    }
    std::unique_ptr<WifiTransferSettings> createTransferSettings() const override
    {
        return std::make_unique<FileTransferSettings>();
    }
    std::string wifiBindAddress() const override { return gWifiAddress; }
    // A harness's name, else ZELVANE_DEVICE_NAME, else none (the host's).
    std::u16string deviceName() const override
    {
        if (!gDeviceName.empty())
            return gDeviceName;
        const char* named = std::getenv("ZELVANE_DEVICE_NAME");
        return named ? shell_text::utf16(named) : std::u16string();
    }
    uint16_t wifiPort() const override { return gWifiPort; }
    void logLine(const std::string& line) const override { ShellLog::line(line); }
    std::u16string fileManagerString(const std::u16string& english) const override { return shellText(english); }
    std::u16string applicationFullName() const override { return m_applicationFullName; }
    pf::SecretStore& secretStore() const override { return ShellScope::secrets(); }
    pf::UserDefaults& userDefaults() const override { return ShellScope::defaults(); }
    std::string packDocumentBundle(const std::string& bundlePath) const override
    {
        std::optional<std::string> packed = CacheManager::makePreviewableDocumentForBundleAtPath(bundlePath, nullptr);
        // A failed packing is reported to the client as an empty path.
        return packed ? *packed : std::string();
    }
    std::u16string externalInfoWebsiteURL() const override
    {
        return ShellScope::infoValue(u"ZVAppExternalInfoWebsiteURL");
    }
    std::string fileManagerBundlePath() const override
    {
        return gStowboxResBundle ? gStowboxResBundle->bundlePath() : std::string();
    }
    std::string applicationBundlePath() const override
    {
        return gCurrentAppResBundle ? gCurrentAppResBundle->bundlePath() : std::string();
    }
    std::string iconFileNameForUTI(const std::string& uti) const override
    {
        return FileListItem::iconFileNameForUTI(uti);
    }
    std::u16string stringWithFileSize(uint64_t bytes) const override
    {
        return FileSizeFormatters::stringWithFileSize(bytes);
    }
    std::u16string stringFromDate(double secondsSince1970) const override
    {
        return ISO8601DateFormatter::stringFromDate(secondsSince1970, ISO8601DateFormatter::Style::Long,
                                                    ISO8601DateFormatter::Style::Medium);
    }
    std::u16string storageClientString(const std::u16string& english) const override
    {
        // Same fallback as shellText(), but with the storage client's own string table.
        return gRVServerConnectResBundle ? gRVServerConnectResBundle->localizedString(english) : english;
    }
    std::string documentsPath() const override { return InterestingDirectories::systemDocumentsPath(); }
    std::string attachmentsFolderPath() const override { return InterestingDirectories::attachmentsFolderPath(); }
    std::u16string applicationName() const override { return m_applicationName; }

private:
    std::u16string m_applicationName;
    std::u16string m_applicationFullName;
};

} // namespace

ZelvaneAppDelegate::ZelvaneAppDelegate()
{
    gDelegate = this;
}

ZelvaneAppDelegate::~ZelvaneAppDelegate()
{
    // A newer delegate may have taken the place already; clearing it unconditionally would leave
    // that one unreachable through appDelegate().
    if (gDelegate == this)
        gDelegate = nullptr;
    // The handlers do nothing once the delegate is gone, since their weak pointers no longer lock.
    // Removing them keeps the notification centre from gathering one dead set for each launch made
    // in the same process.
    for (const auto& t : m_observers)
        pf::NotificationCenter::defaultCenter().removeObserver(t);
    // Empty when the delegate goes before the launch got as far as making it.
    if (m_application)
        m_application->uninstall();
    gStowboxResBundle.reset();
    gCurrentAppResBundle.reset();
}

ZelvaneAppDelegate* ZelvaneAppDelegate::appDelegate()
{
    return gDelegate;
}

RootNavigationController* ZelvaneAppDelegate::rootNavController()
{
    // Null before the window controller is made and after the delegate has gone, so callers test
    // the result each time and do not keep it.
    return gDelegate && gDelegate->m_windowController ? &gDelegate->m_windowController->rootNavController() : nullptr;
}

void ZelvaneAppDelegate::setProcessEndHandler(std::function<void(int)> handler)
{
    gProcessEnd = std::move(handler);
}

namespace {
std::function<void()>& viewerRegistrationHook()
{
    // Made on first use, so the hook can be set at any time before the launch, even from a static
    // initialiser.
    static std::function<void()> hook;
    return hook;
}
} // namespace

void ZelvaneAppDelegate::setViewerRegistrationHook(std::function<void()> hook)
{
    viewerRegistrationHook() = std::move(hook);
}

void ZelvaneAppDelegate::setStatusBarHeight(double height)
{
    gStatusBarHeight = height;
}

void ZelvaneAppDelegate::setWifiServerAddress(const std::string& address, uint16_t port)
{
    gWifiAddress = address;
    gWifiPort = port;
}

void ZelvaneAppDelegate::setDeviceName(const std::u16string& name)
{
    gDeviceName = name;
}

double ZelvaneAppDelegate::statusBarHeight()
{
    return gStatusBarHeight;
}

void ZelvaneAppDelegate::endProcess(int status)
{
    // Logged first because std::exit does not return. With a handler installed the call may well
    // return, so code that follows a call to endProcess() has to be ready to go on or leave by
    // itself.
    ShellLog::line("process: end " + std::to_string(status));
    if (gProcessEnd)
        gProcessEnd(status);
    else
        std::exit(status);
}

std::u16string ZelvaneAppDelegate::applicationName() const
{
    return ShellScope::infoValue(u"ZVAppName");
}

std::u16string ZelvaneAppDelegate::applicationFullName() const
{
    return ShellScope::infoValue(u"ZVAppFullName");
}

std::u16string ZelvaneAppDelegate::versionString() const
{
    return ShellScope::versionString();
}

std::u16string ZelvaneAppDelegate::zelvaneWebRequestAppIdentifier() const
{
    // Each of the three request builders extends the one before. With identifier "abc", version
    // "1.2" and language "en" the whole reads
    // "?app=abc_1.2&uid=U&mac=U&model=Zelvane&locale=en&os=S", where U is the device UUID and S
    // the system version. The '?' stands at the front, so the text is meant to follow an address
    // that has no query yet.
    return u"?app=" + ShellScope::infoValue(u"ZVAppIdentifier") + u"_" + versionString();
}

std::u16string ZelvaneAppDelegate::zelvaneWebRequestAppIdentifierWithDeviceId() const
{
    return zelvaneWebRequestAppIdentifier() + u"&uid=" + shell_text::utf16(DeviceIdentity::deviceUUID());
}

std::u16string ZelvaneAppDelegate::zelvaneWebRequestParametersString() const
{
    // The hardware address stays on the device: "mac" carries its salted
    // hash, as "uid" does.
    return zelvaneWebRequestAppIdentifierWithDeviceId() + u"&mac=" + escaped(DeviceIdentity::deviceUUID()) +
           u"&model=" + escaped("Zelvane") + u"&locale=" + localization() + u"&os=" + ShellScope::systemVersion();
}

std::u16string ZelvaneAppDelegate::localization() const
{
    const std::vector<std::string> languages = pf::Bundle::preferredLanguages();
    // The first preferred language counts; an empty list falls back to "en".
    return shell_text::utf16(languages.empty() ? std::string("en") : languages.front());
}

bool ZelvaneAppDelegate::networkActivityIndicatorVisible() const
{
    return ZVNetworkIndicator::showingNetworkActivity();
}

void ZelvaneAppDelegate::setNetworkActivityIndicatorVisible(bool visible)
{
    // The flag is not stored here: true begins an activity and false ends one. The visibility
    // handler installed at launch passes the outcome on to the application's status bar.
    if (visible)
        ZVNetworkIndicator::beginNetworkActivity();
    else
        ZVNetworkIndicator::endNetworkActivity();
}

// The numbered steps build on each other: texts need the bundles, the passcode question needs the
// first run to be over, and opening a document needs both the window and the registered viewers.
// Moving a step means checking what the later ones read.
bool ZelvaneAppDelegate::applicationDidFinishLaunchingWithOptions(pf::Application& app, const pf::Value&)
{
    // The documents the application saves are dated by its clock.
    ORX::SetFileTimeNowSource([] { return pf::Clock::current().wallDate(); });
    // 1. A temporary folder of the previous run goes, and so do the part
    // files of downloads and copies a killed run left among the documents,
    // and the part folders of its Wi-Fi server's folder copies.
    InterestingDirectories::cleanTemporaryFolder();
    // Done before this run starts a transfer server or a download, so the part files found are
    // leftovers and not copies under way.
    part_files::removeStalePartsInTree(InterestingDirectories::systemDocumentsPath());
    ShellLog::line("launch: temporary folder cleaned");
    // 2. Black opaque status bar.
    app.setStatusBarStyle(pf::Application::StatusBarStyle::BlackOpaque);
    ShellLog::line("launch: status bar style 2");
    // 3. The four bundles.
    gStowboxResBundle = loadBundle("StowboxRes");
    ZVLoadSharedResBundle();
    gRVServerConnectResBundle = loadBundle("RVServerConnectRes");
    // Installed before the application's own resource bundle is loaded, which is no obstacle:
    // applicationBundlePath() looks at the global when it is called. The names, in contrast, are
    // read from Info.plist now.
    ShellServices::setCurrent(std::make_shared<LaunchShellServices>(applicationName(), applicationFullName()));
    // Mailings open the send-mail dialog (unless a test set its own).
    SendMailDialogFactory::installUnlessSet();
    // The bundle's name is derived from ZVAppName: a value of "Foo" loads "FooRes.bundle" from the
    // main bundle's folder.
    gCurrentAppResBundle = loadBundle(shell_text::utf8(applicationName()) + "Res");
    // A bundle that did not load is left out of the line and the launch goes on without it.
    ShellLog::line(std::string("launch: bundles") + (gStowboxResBundle ? " StowboxRes" : "") +
                   (gSharedResBundle ? " SharedRes" : "") + (gRVServerConnectResBundle ? " RVServerConnectRes" : "") +
                   (gCurrentAppResBundle ? " " + shell_text::utf8(applicationName()) + "Res" : ""));
    // The network indicator is drawn in our status bar.
    ZVNetworkIndicator::setVisibilityHandler(
        [](bool visible) { pf::Application::shared().setNetworkActivityIndicatorVisible(visible); });
    // 4. The storage service's client.
    m_isServerSettingsManual = initRVServerWithManualSettings();
    // Either branch leaves the default server with its credentials manager, which is in place
    // before the catalogue and the repositories are first asked for.
    if (!m_isServerSettingsManual)
        initRVServer();
    // 5. The catalogue and the repositories.
    RVStorageServicesCatalogue::sharedStorageServices();
    RepositoriesManager::sharedRepositoriesManager();
    // 6. The defaults brought up to date, the version recorded.
    SettingsManager::runUpdateTasks();
    // Called once and kept in a variable, because the call also records the running version and a
    // second one would give false. Here the answer feeds the log line alone.
    const bool newVersion = SettingsManager::isNewVersion();
    ShellLog::line("launch: settings version " + std::to_string(SettingsManager::lastSettingsVersion()) +
                   (newVersion ? ", new version " : ", same version ") + shell_text::utf8(versionString()));
    // 7. The window controller.
    m_windowController = pf::make<ZelvaneAppWindowController>();
    // From here on rootNavController() gives a controller instead of null, which the touch hook
    // and openFileFromURL() below rely on.
    m_windowController->build();
    // 8.
    m_isActive = true;
    // 9. The first run.
    FirstRunSupervisor& supervisor = FirstRunSupervisor::sharedSupervisor();
    if (supervisor.needToDoFirstRun())
    {
        // Removes a passcode kept from before, so that the question at step 13 finds none and a
        // first run goes straight to completion instead of asking for a code the user may not
        // know.
        ApplicationPasscode::deletePasscode();
        // The folder has to be set before the tasks run; it is empty when the resource bundle did
        // not load.
        supervisor.setSampleFolder(gCurrentAppResBundle ? gCurrentAppResBundle->bundlePath() + "/doc"
                                                        : std::string());
        supervisor.performFirstRunTasks();
        ShellLog::line("launch: first run");
    }
    // 10. The viewers.
    registerViewers();
    // 11.
    m_windowController->presentWindow();
    // The suite's touch hooks.
    m_application = pf::make<ZelvaneApplication>();
    // The callback captures nothing and looks the controller up when it is called, so it does no
    // harm after the delegate has gone.
    m_application->install([] {
        if (RootNavigationController* nav = rootNavController())
            nav->navigateToRoot();
    });
    // 12.
    checkSystemVersion();
    // 13.
    if (ApplicationPasscode::hasPasscode())
        acceptPasscodeIfNeeded();
    else
        completeAppDelegateInit();
    // The launch does not wait for the user: this point is reached as well while the version alert
    // or the passcode screen is still up. In the passcode case the remaining steps run later, from
    // passcodeLockShouldClose().
    return true;
}

bool ZelvaneAppDelegate::initRVServerWithManualSettings()
{
    std::string root;
    try
    {
        root = pf::Paths::root();
    }
    catch (const CsException&)
    {
        // Without a root folder there is no place for a settings file, so the default server is
        // used.
        return false;
    }
    const std::string path = root + "/Documents/Zelvane/Private/ServerSettings.txt";
    ServerSettingsFile::Result r = ServerSettingsFile::load(path, pf::Clock::current().wallDate());
    // A file that is refused gets a log line, while any other outcome short of Valid falls back to
    // the default server in silence. The logged path is relative: with root "/a", the path
    // "/a/Documents/x" is cut after three characters to "Documents/x".
    if (r.outcome == ServerSettingsFile::Outcome::Invalid)
        ShellLog::line("launch: server settings refused, " + ServerSettingsFile::errorFilePath(path).substr(root.size() + 1));
    if (r.outcome != ServerSettingsFile::Outcome::Valid)
        return false;
    // Called only once the outcome is Valid, which is taken to mean that server, scheme, login and
    // password are all present as strings.
    auto text = [&r](const char16_t* key) { return r.settings.at(key).string(); };
    // The order matters: the new server becomes the default first, then defaultRVServer() gives
    // that one to attach the manager to, and the sign-in comes last, when both are in place.
    RVServer::setDefaultRVServer(pf::make<RVServer>(text(u"server"), text(u"scheme")));
    RegistrationManager& manager = RegistrationManager::sharedRegistrationManager();
    RVServer::defaultRVServer().setCredentialsManager(&manager);
    manager.signInWithUserLogin(text(u"login"), text(u"password"), nullptr);
    // Names the scheme and the host but leaves out the login and the password, as the log must not
    // carry secrets.
    ShellLog::line("launch: server settings manual, " + shell_text::utf8(text(u"scheme")) + "://" + shell_text::utf8(text(u"server")));
    return true;
}

void ZelvaneAppDelegate::initRVServer()
{
    // No account is built into the program: the client gets its
    // credentials manager and nobody is signed in until the user does.
    RVServer::defaultRVServer().setCredentialsManager(&RegistrationManager::sharedRegistrationManager());
    ShellLog::line("launch: server settings default, https://" + std::string(RVServer::kDefaultHostname));
}

void ZelvaneAppDelegate::registerViewers()
{
    struct Registration
    {
        const char* className;
        std::vector<const char*> types;
    };
    // Classes are given by name, so this code does not depend on the viewers' headers. Types match
    // exactly, which is why each older and newer variant of a format has its own entry; a type
    // missing here has no viewer unless the hook adds one.
    const Registration registrations[] = {
        {"rOza_TabulorViewController", {kZVMSExcelSpreadsheetType, kZVMSExcel2007SpreadsheetType}},
        {"rOza_ScribentViewController", {kZVMSWordDocType, kZVMSWord2007DocType, kZVPlainTextType}},
        {"rOza_PrezmoViewController",
         {kZVMSPowerpointPresentationType, kZVMSPowerpointPresentationType1, kZVMSPowerpoint2007PresentationType,
          kZVMSPowerpoint2007SlideshowType}},
        {"ImageViewerController",
         {kUTTypeJPEG, "com.compuserve.gif", kUTTypePNG, "public.tiff", "com.microsoft.bmp", kUTTypeICO}},
    };
    ViewerClassRegistry& registry = ViewerClassRegistry::sharedRegistry();
    for (const Registration& r : registrations)
    {
        const ViewerClass* cls = ViewerClassRegistry::classNamed(r.className);
        // A viewer has to call defineClass() under this very name before the launch gets here.
        ZV_ASSERT(cls != nullptr, "every registered viewer class exists in the program");
        for (const char* type : r.types)
        {
            registry.registerViewerClass(cls, type);
            ShellLog::line(std::string("viewer: ") + r.className + " for " + type);
        }
    }
    // Comes after the table, so a registration made by the hook replaces the built-in one for the
    // same type.
    if (viewerRegistrationHook())
        viewerRegistrationHook()();
}

void ZelvaneAppDelegate::checkSystemVersion()
{
    // An integer, a run of '.', an integer.
    const std::string version = shell_text::utf8(ShellScope::systemVersion());
    size_t i = 0;
    while (i < version.size() && version[i] == ' ')
        ++i;
    // Only the leading integer decides. "6.8.0" gives 6 and passes, "2.2.1" gives 2 and leads to
    // the alert, and so does text without leading digits, including the empty text returned when
    // the system version cannot be read.
    long major = 0;
    bool digits = false;
    while (i < version.size() && isdigit(static_cast<unsigned char>(version[i])))
    {
        digits = true;
        // Stops the number from growing once it has reached 100000, so a long run of digits cannot
        // overflow; the largest value possible is 999999. The remaining digits are still stepped
        // over.
        if (major < 100000)
            major = major * 10 + (version[i] - '0');
        ++i;
    }
    if (digits && major >= 3)
    {
        ShellLog::line("launch: system version " + version);
        return;
    }
    std::u16string message = shellText(u"%@ requires iPhone OS version 3.0 or higher");
    const size_t at = message.find(u"%@");
    // The name is put in by hand. A translation that lacks the placeholder is shown as it stands.
    if (at != std::u16string::npos)
        message.replace(at, 2, applicationName());
    // Needs the delegate to be owned by a shared pointer already, so this cannot be called from
    // the constructor. The alert gets a weak reference, because the delegate itself holds the
    // alert and two strong ones would keep each other alive.
    auto self = std::static_pointer_cast<ZelvaneAppDelegate>(shared_from_this());
    // Kept in a member of its own so that the answer handler can recognise it by address. Quit is
    // its single button, which makes any answer end the process.
    m_versionAlert = pf::make<ZVAlertView>(shellText(u"Unsupported System Version"), message,
                                           pf::Weak<pf::AlertViewDelegate>(std::shared_ptr<pf::AlertViewDelegate>(self)),
                                           shellText(u"Quit"), std::vector<std::u16string>());
    showAlert(m_versionAlert);
}

void ZelvaneAppDelegate::showAlert(const pf::Ref<ZVAlertView>& alert)
{
    // Writes title, message, each button in index order and the context if there is one, so a
    // script can tell from the log which index to answer with.
    std::string line = "alert: \"" + shell_text::utf8(alert->title()) + "\" \"" + shell_text::utf8(alert->message()) + "\" buttons";
    for (int i = 0; i < alert->numberOfButtons(); ++i)
        line += " \"" + shell_text::utf8(alert->buttonTitleAtIndex(i)) + "\"";
    if (!alert->context().empty())
        line += " context " + shell_text::utf8(alert->context());
    ShellLog::line(line);
    alert->show();
}

void ZelvaneAppDelegate::acceptPasscodeIfNeeded()
{
    // Tested again although the launch has just done so: without a stored passcode no entry could
    // be accepted, and the user would be stuck behind the screen.
    if (!ApplicationPasscode::hasPasscode())
        return;
    pf::Ref<PasscodeLockViewController> lock = pf::make<PasscodeLockViewController>();
    auto self = std::static_pointer_cast<ZelvaneAppDelegate>(shared_from_this());
    lock->setDelegate(pf::Weak<PasscodeLockDelegate>(std::shared_ptr<PasscodeLockDelegate>(self)));
    lock->setVerifyPasscode(false);
    lock->setTitleText(shellText(u"Enter Passcode"));
    m_windowController->rootNavController().presentModalViewController(lock, false);
    // While this is set, handleOpenURL() stores a URL without opening it, so no document appears
    // behind the lock.
    m_isPasscodeLockViewPresent = true;
    ShellLog::line("passcode: screen shown");
}

bool ZelvaneAppDelegate::passcodeIsCorrect(const std::u16string& text)
{
    return ApplicationPasscode::passcodeIsCorrect(text);
}

bool ZelvaneAppDelegate::passcodeLockShouldClose(const std::u16string& text)
{
    // False tells the screen to stay, and the flag remains set, so the user can try again.
    if (!passcodeIsCorrect(text))
        return false;
    ShellLog::line("passcode: accepted");
    // Takes up the launch where it paused. This opens a URL that arrived during the wait, since
    // openFileFromURL() is called directly and does not look at the passcode flag.
    completeAppDelegateInit();
    m_isPasscodeLockViewPresent = false;
    return true;
}

void ZelvaneAppDelegate::passcodeLockDidCancel()
{
    // Declining the passcode leaves nothing to show, so the process ends with the status of a
    // normal exit.
    endProcess(0);
}

// Must run once per launch, either straight from the launch method or after the passcode is
// accepted: a second run would add each observer again and deliver every notification twice.
void ZelvaneAppDelegate::completeAppDelegateInit()
{
    ShellLog::line("launch: complete");
    // 1. The URL handed over, or the document of the last run.
    openFileFromURL(m_startingURL);
    // 2. Activation.
    pf::NotificationCenter& nc = pf::NotificationCenter::defaultCenter();
    // The notification centre keeps the handlers. A strong reference in them would hold the
    // delegate alive, and its destructor, which removes them, would not run.
    pf::Weak<ZelvaneAppDelegate> weak = std::static_pointer_cast<ZelvaneAppDelegate>(shared_from_this());
    m_observers.push_back(nc.addObserver(pf::ApplicationDidBecomeActiveNotification, nullptr,
                                         [weak](const pf::Notification&) {
                                             if (auto self = weak.lock())
                                                 self->appDidBecomeActive();
                                         }));
    m_observers.push_back(nc.addObserver(pf::ApplicationWillResignActiveNotification, nullptr,
                                         [weak](const pf::Notification&) {
                                             if (auto self = weak.lock())
                                                 self->appWillResignActive();
                                         }));
    // 3. The idle timer.
    const bool keepAwake = ShellScope::defaults().boolForKey(ZVDisableSleepPreferenceKey);
    pf::Application::shared().setIdleTimerDisabled(keepAwake);
    ShellLog::line(std::string("launch: idle timer ") + (keepAwake ? "disabled" : "enabled"));
    // 4. The status bar's frame.
    m_observers.push_back(nc.addObserver(pf::ApplicationDidChangeStatusBarFrameNotification, nullptr,
                                         [weak](const pf::Notification&) {
                                             // True means the bar has changed already, false that
                                             // it is about to; statusBarFrameChanged() resizes by
                                             // different rules for the two.
                                             if (auto self = weak.lock())
                                                 self->statusBarFrameChanged(true);
                                         }));
    m_observers.push_back(nc.addObserver(pf::ApplicationWillChangeStatusBarFrameNotification, nullptr,
                                         [weak](const pf::Notification&) {
                                             if (auto self = weak.lock())
                                                 self->statusBarFrameChanged(false);
                                         }));
    // 5. The Wi-Fi transfer server (its settings file says whether transfers
    // are on from the first launch on).
    FileTransferSettings::storeTransfersDefaultIfMissing();
    // The result is dropped; the call is there to have the shared receptionist in being. It comes
    // after the default is stored so that the settings hold a value by then.
    HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist();
}

bool ZelvaneAppDelegate::applicationOpenURLSourceApplicationAnnotation(pf::Application&, const std::u16string& url,
                                                                       const std::u16string&, const pf::Value&)
{
    return handleOpenURL(url);
}

bool ZelvaneAppDelegate::handleOpenURL(const std::u16string& url)
{
    ShellLog::line("url: " + shell_text::utf8(url));
    // Stored even when the document opens at once, because an alert raised on the way reads the
    // URL from here when it is answered. Behind the passcode screen the last URL handed over is
    // the one that counts.
    m_startingURL = url;
    if (!m_isPasscodeLockViewPresent)
        openFileFromURL(url);
    else
        ShellLog::line("url: waits behind the passcode screen");
    // The URL is reported as taken in every case, also when it waits or is dropped.
    return true;
}

void ZelvaneAppDelegate::openFileFromURL(const std::u16string& url)
{
    RootNavigationController* nav = rootNavController();
    // One conflict alert at a time: a second would replace m_conflictAlert and leave it unclear
    // which question an answer belongs to.
    if (m_conflictOpenAlertIsShown || !nav)
    {
        if (m_conflictOpenAlertIsShown)
            ShellLog::line("url: dropped, an alert is shown");
        return;
    }
    if (url.empty() || url.compare(0, 7, u"file://") != 0)
    {
        nav->restoreState();
        return;
    }
    OperationsStack& operations = OperationsStack::defaultStack();
    auto self = std::static_pointer_cast<ZelvaneAppDelegate>(shared_from_this());
    pf::Weak<pf::AlertViewDelegate> alertDelegate{std::shared_ptr<pf::AlertViewDelegate>(self)};
    // Captures by reference, which is fine since it is called within this method and not kept. The
    // texts are looked up only when the alert is needed.
    auto unsavedChangesAlert = [&] {
        return pf::make<ZVAlertView>(
            shellText(u"File not saved"),
            shellText(u"You have a previous file open.  Opening a new file will cause unsaved changes to be lost.  "
                      u"Would you like to Resume with the previous file or Open the new file?"),
            alertDelegate, shellText(u"Resume"), std::vector<std::u16string>{shellText(u"Open")});
    };
    // Edits that the new document would throw away are always asked about
    // with the prompt that says so, whatever operation is under way (a
    // load's own prompt speaks of the load only).
    const bool unsaved = nav->isDocumentNeedSaving();
    // An operation in progress has three ways out: unsaved edits ask with the alert above, an
    // operation that wants a prompt asks with its own texts, and any other is cancelled without a
    // question.
    if (operations.isOperationInProgress())
    {
        pf::Ref<CancelOperationData> last = operations.lastObject();
        if (unsaved || (last && last->needsUserPrompt))
        {
            // When there are no unsaved edits the condition above has already shown that last is
            // not null, so the second branch may read its texts.
            m_conflictAlert = unsaved ? unsavedChangesAlert()
                                      : pf::make<ZVAlertView>(last->userPromptTitle, last->userPromptText,
                                                              alertDelegate, shellText(u"Resume"),
                                                              std::vector<std::u16string>{shellText(u"Open")});
            m_conflictAlert->setContext(kConflictOpenAlertContext);
            // Set before the alert is shown, so a URL arriving while it stands is turned away by
            // the test at the top of the method.
            m_conflictOpenAlertIsShown = true;
            showAlert(m_conflictAlert);
        }
        else
            operations.cancelCurrentOperation([url] {
                // The cancellation may finish after this method has returned, so the URL is
                // captured by value and the controller looked up anew; if it has gone by then,
                // nothing opens.
                if (RootNavigationController* n = rootNavController())
                    n->openDocumentAtURL(url);
            });
        return;
    }
    // Nothing is in progress here, so the alert carries no context and its answer opens the
    // document directly. A state still waiting to be restored is asked about in the same way as
    // unsaved edits.
    if (unsaved || nav->needsStateRestored())
    {
        m_conflictAlert = unsavedChangesAlert();
        m_conflictOpenAlertIsShown = true;
        showAlert(m_conflictAlert);
        return;
    }
    nav->openDocumentAtURL(url);
}

void ZelvaneAppDelegate::alertViewClickedButtonAtIndex(pf::AlertView& alert, int index)
{
    ShellLog::line("alert answered: " + std::to_string(index));
    // Comes first because this alert shares the handler with the conflict alerts, and its answer
    // must not be taken for a choice between documents. The return is needed for the case where a
    // process end handler comes back.
    if (m_versionAlert && &alert == m_versionAlert.get())
    {
        endProcess(0);
        return;
    }
    // Cleared for either answer and before anything opens, so that the next URL is not turned
    // away.
    m_conflictOpenAlertIsShown = false;
    // The static cast is reached only after the dynamic one has succeeded, so an alert of another
    // class counts as having no context.
    const bool conflictContext = dynamic_cast<ZVAlertView*>(&alert) &&
                                 static_cast<ZVAlertView&>(alert).context() == kConflictOpenAlertContext;
    // Index 1 is Open, the one button besides Resume. Resume needs no action: the previous
    // document or the running operation simply goes on.
    if (index == 1)
    {
        const std::u16string url = m_startingURL;
        OperationsStack& operations = OperationsStack::defaultStack();
        // Asked again because the operation may have ended while the alert stood. In that case
        // there is nothing left to cancel and the document opens at once, as it does for an alert
        // without context.
        if (conflictContext && operations.isOperationInProgress())
            operations.cancelCurrentOperation([url] {
                if (RootNavigationController* n = rootNavController())
                    n->openDocumentAtURL(url);
            });
        else if (RootNavigationController* nav = rootNavController())
            nav->openDocumentAtURL(url);
    }
}

void ZelvaneAppDelegate::applicationDidEnterBackground(pf::Application&)
{
    // Asks whether the receptionist exists first, as fetching the shared one just to stop it could
    // create it.
    if (HTTPWebDavServerReceptionist::exists())
        HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist().stopServer();
    // The same call as at termination: a process in the background may be ended without further
    // notice, so this may be the last chance for the controller to act.
    if (RootNavigationController* nav = rootNavController())
        nav->applicationWillTerminate();
}

void ZelvaneAppDelegate::applicationWillEnterForeground(pf::Application&)
{
    HTTPWebDavServerReceptionist& receptionist = HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist();
    // The server was stopped on the way to the background. It comes back only if transfers are
    // still enabled, since the setting decides and not whether it ran before.
    if (receptionist.transfersEnabled())
        receptionist.startServer();
    if (m_windowController && !m_windowController->window().isKeyWindow())
        m_windowController->window().makeKeyWindow();
}

void ZelvaneAppDelegate::applicationWillTerminate(pf::Application&)
{
    if (RootNavigationController* nav = rootNavController())
        nav->applicationWillTerminate();
}

void ZelvaneAppDelegate::appDidBecomeActive()
{
    // Repeats what the launch has set already; the observers exist only after completion, so
    // behind the passcode screen the flag keeps the launch's value.
    m_isActive = true;
}

void ZelvaneAppDelegate::appWillResignActive()
{
    m_isActive = false;
}

void ZelvaneAppDelegate::statusBarFrameChanged(bool did)
{
    RootNavigationController* nav = rootNavController();
    // A viewer that fills the screen lays itself out without regard to the bar, so the view is
    // left alone while one is shown.
    if (!nav || nav->isFullscreenDocumentViewerVisible())
        return;
    if (pf::Screen::main().idiom() == pf::Screen::Idiom::Tablet && m_windowController)
    {
        // A tablet's home turns: the application frame of the interface as
        // it stands, below the status bar as high as it is now.
        pg::Rect app = ZelvaneAppWindowController::applicationArea();
        // What the bar has gained over its usual height, which the application area already allows
        // for. If the usual height were 20 and the bar now 40, the area would start 20 lower and
        // end up 20 shorter; at the usual height nothing changes.
        const double taller = gStatusBarHeight - pf::Application::kStatusBarHeight;
        app.y += taller;
        app.h -= taller;
        const double h = app.h - ZelvaneAppWindowController::kToolbarHeight;
        // Compares the view's own height, taken from its bounds, since the home may be turned on a
        // tablet. The rule for growing and shrinking is the same as for the phone below.
        const double now = nav->view().bounds().h;
        if ((did && now != h) || (!did && now < h))
        {
            m_windowController->placeNavigationView(pg::Rect{app.x, app.y, app.w, h});
            ShellLog::line("navigation: height " + std::to_string(int(h)));
        }
        return;
    }
    // The screen's application frame below the status bar as it is now.
    const pg::Rect screen = pf::Screen::main().bounds();
    const pg::Rect app{screen.x, screen.y + gStatusBarHeight, screen.w, screen.h - gStatusBarHeight};
    const double h = app.h - ZelvaneAppWindowController::kToolbarHeight;
    // Say the screen is 480 high and the toolbar 44. Under a bar of 40 the view gets 396; when the
    // bar returns to 20 the will-change still reads 40 and does nothing, then the did-change works
    // out 416 and the view grows.
    const pg::Rect f = nav->view().frame();
    // Before the bar changes the view only grows; once it has changed the
    // view takes the height left, whichever way (a view shrunk under an
    // in-call bar grows back when the bar goes, which a will-change, reading
    // the old bar, cannot see).
    if ((did && f.h != h) || (!did && f.h < h))
    {
        nav->view().setFrame(pg::Rect{app.x, app.y, app.w, h});
        ShellLog::line("navigation: height " + std::to_string(int(h)));
    }
}

bool ZelvaneAppDelegate::shouldAutorotateToOrientation(pf::ViewController& controller, int orientation)
{
    auto* nav = dynamic_cast<RootNavigationController*>(&controller);
    // Any controller other than the root navigation controller is refused here.
    if (!nav)
        return false;
    // The phone's home and lists stay upright and only a viewer turns; on a
    // tablet, used either way up, the home and the lists turn as well.
    if (!nav->isPreviewing() && pf::Screen::main().idiom() != pf::Screen::Idiom::Tablet)
        return false;
    // Value 2 is refused along with anything else outside these three, on a tablet too.
    return orientation == 1 || orientation == 3 || orientation == 4;
}

void ZelvaneAppDelegate::learnAboutZelvane(pf::ViewController& controller, const std::u16string& topic)
{
    std::u16string url = EmbeddedHelpController::getZelvaneHelpURL(topic, zelvaneWebRequestParametersString());
    // The online address is worked out first and stays in use unless the network is unreachable
    // and the bundle holds the page. So a missing local page leads to an attempt online and not to
    // an empty address.
    if (NetworkAvailability::status() == NetworkAvailability::NotReachable && gStowboxResBundle)
    {
        const std::string path = gStowboxResBundle->pathForResource("about", "html", "hlp");
        if (!path.empty())
            url = u"file://" + shell_text::utf16(path);
    }
    // Made afresh for each request, so a topic asked for later does not depend on what an earlier
    // help screen was showing.
    pf::Ref<EmbeddedHelpController> help = pf::make<EmbeddedHelpController>();
    controller.presentModalViewController(help, true);
    help->loadURL(url);
}

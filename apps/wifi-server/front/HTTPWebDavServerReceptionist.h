#pragma once
// The Wi-Fi transfer server's front end: the one object through which the
// application uses it.
#include <memory>
#include <string>
#include <vector>

#include "apps/shell/helpers/ZVErrors.h"
#include "platform/runtime/PfObject.h"

class HTTPRequestHandler;
class HTTPServer;
class HTTPWebDavItem;
struct HTTPUploadNotice;
class ResourcesLockManager;
class WifiTransferSettings;

// Hears the Wi-Fi server start and stop when the transfers are switched.
class WevDavServerObserver
{
public:
    virtual ~WevDavServerObserver() = default;
    virtual void webDavServerStarted() {}
    virtual void webDavServerStopped() {}
};

extern const char* const kWebResourcesBundlePath;  // "www"
extern const char* const kResourceFilePathPrefix;  // "/~/"
extern const char* const kResourceFaveIcon;        // "/favicon.ico"

// Owns the transfer settings (through ShellServices), the lock table the
// application shares with the network clients, and the server, which it
// starts and stops; tells observers when transfers are switched; builds the
// pages a browser sees (folder pages with breadcrumb, upload form and rows,
// the error page) and maps the page resources under "/~/" to files; drives
// the network-activity indicator. It answers the handler's and the
// server's delegate calls (through an adapter, so that this header stays
// light). One per application scope, main thread.
class HTTPWebDavServerReceptionist
{
public:
    static constexpr const char16_t* kTransfersEnabledKey = u"FileTransfers_Enabled";
    static constexpr int kServerPort = 4242;
    // The indicator's end comes this long after the traffic's.
    static constexpr double kNetworkActivityEndDelay = 0.5;

    // A front end over the folder (the shared one serves the documents
    // folder). It starts the server when transfers are enabled.
    explicit HTTPWebDavServerReceptionist(const std::string& rootFolder);
    ~HTTPWebDavServerReceptionist();
    HTTPWebDavServerReceptionist(const HTTPWebDavServerReceptionist&) = delete;
    HTTPWebDavServerReceptionist& operator=(const HTTPWebDavServerReceptionist&) = delete;

    // Its first creation starts the server when transfers are enabled.
    static HTTPWebDavServerReceptionist& sharedHTTPWebDavServerReceptionist();
    // Whether one exists in this scope (without making it).
    static bool exists();
    static void resetShared();

    bool transfersEnabled() const;
    // Stores the flag, starts or stops the server, then tells every
    // observer (which may leave during the call), even when starting failed.
    // A flag that cannot be stored changes nothing: false.
    bool setTransfersEnabled(bool enabled);
    bool authenticationEnabled() const;
    // False when the change cannot be stored (the setting keeps its value).
    bool setAuthenticationEnabled(bool enabled);
    std::u16string username() const;
    bool setUsername(const std::u16string& username);
    // The server's password (empty when none is stored or the store fails);
    // a failed store keeps the old one.
    std::u16string password() const;
    bool setPassword(const std::u16string& password);
    WifiTransferSettings& settings() const { return *m_settings; }
    // Observers are not retained.
    void addObserver(const pf::Weak<WevDavServerObserver>& observer);
    // Adds the observer now when the receptionist exists, else when it is
    // made (the launch makes it once the passcode is passed); an observer
    // added at the making hears webDavServerStarted when the server started.
    static void addObserverWhenShared(const pf::Weak<WevDavServerObserver>& observer);
    // The stored transfers flag, without making the receptionist.
    static bool storedTransfersEnabled();
    void removeObserver(const WevDavServerObserver* observer);
    // Starts the server when it is not running; false when it cannot start
    // (the port taken, or authentication on without a password: error
    // TCPServerErrorDomain 4).
    bool startServer(ZVError* error = nullptr);
    void stopServer();
    bool isRunning() const;
    // The port the server listens on, or the one it will ask for.
    int serverPort() const;
    HTTPServer& httpWebDavServer() const { return *m_httpWebDavServer; }

    // A lock held on the file (for a folder: on it or inside it) under
    // another token, or any lock for an empty token.
    bool isItemLockedAtAbsolutePath(const std::string& path, const std::string& token) const;
    // A lock owned by "DeviceReceptionist" without expiry; its token.
    std::string addResourceLockItemForAbsolutePath(const std::string& path);
    // YES when removed or when there is none; NO (kept) for another token.
    bool removeResourceLockItemForAbsolutePath(const std::string& path, const std::string& token);
    // The lock table the server's clients share with the application.
    ResourcesLockManager& resourcesLockManager() const { return *m_lockManager; }

    // The handler's delegate calls: the pages and resources, the credentials.
    std::string rootFolderAbsolutePath() { return m_rootFolder; }
    std::string htmlErrorPageContent();
    std::string htmlPageContentForHTTPWebDavItem(HTTPWebDavItem& folder);
    // The folder page with the upload's refused and renamed files above the list.
    std::string htmlUploadReportForHTTPWebDavItem(HTTPWebDavItem& folder, const std::vector<HTTPUploadNotice>& notices);
    // A page resource's path relative to its folder, and that folder; false
    // when there is none.
    bool generateResorceURLString(std::string& url, std::string& rootFolder, const std::string& path);
    bool isResourceLocalItemURLString(const std::string& path);
    std::string httpServerWantsPassword();
    std::string httpServerWantsUserName();
    bool needsAuthentification();

    // The server's delegate calls: the activity indicator.
    void httpServerDidEndSendData() { endNetworkActivity(); }
    void httpServerDidStartSendData() { startNetworkActivity(); }
    void httpServerDidEndReceiveData() { endNetworkActivity(); }
    void httpServerDidStartReceiveData() { startNetworkActivity(); }

    // The pieces of the pages.
    std::string dataHeaderForItemCount(unsigned count);
    std::string dataForBreadcrumbAndUploadSectionForPath(const std::string& urlPath);
    std::string dataForHttpWebDavItemContent(std::vector<std::unique_ptr<HTTPWebDavItem>>& items);
    std::string dataForFooterDiv();
    // A template's text; empty when it is missing.
    std::string resourceAsStringForPath(const std::string& path);
    // The file of a resource path inside the bundle's web folder, or empty.
    static std::string getLocalizedResourcesBundlePath(const std::string& path, const std::string& bundle);
    // The path when it stays inside the folder, else empty.
    static std::string resolveAbsolutePath(const std::string& path, const std::string& folder);
    std::string iconFileNameForAbsolutePath(const std::string& path);
    // & < > " ' as character references.
    static std::string escapeHtml(const std::string& text);

private:
    void startNetworkActivity();
    void endNetworkActivity();
    std::string webResourcesFolder() const;

    class Delegates;
    std::string m_rootFolder;
    std::unique_ptr<Delegates> m_delegates;
    std::unique_ptr<WifiTransferSettings> m_settings;
    std::shared_ptr<ResourcesLockManager> m_lockManager;
    std::unique_ptr<HTTPServer> m_httpWebDavServer;
    std::shared_ptr<HTTPRequestHandler> m_handler;
    std::vector<pf::Weak<WevDavServerObserver>> m_observers;
    std::shared_ptr<int> m_pendingEnds; // activities begun and not yet ended, shared with the timers of their ends
};

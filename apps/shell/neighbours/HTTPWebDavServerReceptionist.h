#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/PfObject.h"

class FileTransferSettings;
class ResourcesLockManager;

// Hears the Wi-Fi server start and stop when the transfers are switched.
class WevDavServerObserver
{
public:
    virtual ~WevDavServerObserver() = default;
    virtual void webDavServerStarted() {}
    virtual void webDavServerStopped() {}
};

// The Wi-Fi transfer server's owner as the launch and the custody use it:
// the transfer settings (FileTransferSettings: on or off, off by default,
// and the credentials), a server that starts and stops (here: no socket,
// the state and one log line), and the Wi-Fi server's table of WebDAV locks
// on files, which works whether or not the server runs. One per application
// scope.
class HTTPWebDavServerReceptionist
{
public:
    static constexpr const char16_t* kTransfersEnabledKey = u"FileTransfers_Enabled";
    ~HTTPWebDavServerReceptionist();
    static constexpr int kServerPort = 8080;

    // Its first creation starts the server when transfers are enabled.
    static HTTPWebDavServerReceptionist& sharedHTTPWebDavServerReceptionist();
    // Whether one exists in this scope (without making it).
    static bool exists();
    static void resetShared();

    bool transfersEnabled() const;
    // Stores the flag, starts or stops the server, then tells every
    // observer (which may leave during the call).
    void setTransfersEnabled(bool enabled);
    bool authenticationEnabled() const;
    void setAuthenticationEnabled(bool enabled);
    std::u16string username() const;
    void setUsername(const std::u16string& username);
    // The server's password (empty when none is stored or the store fails);
    // a failed store keeps the old one.
    std::u16string password() const;
    bool setPassword(const std::u16string& password);
    FileTransferSettings& settings() const { return *m_settings; }
    // Observers are not retained.
    void addObserver(const pf::Weak<WevDavServerObserver>& observer);
    // Adds the observer now when the receptionist exists, else when it is
    // made (the launch makes it once the passcode is passed); an observer
    // added at the making hears webDavServerStarted when the server started.
    static void addObserverWhenShared(const pf::Weak<WevDavServerObserver>& observer);
    // The stored transfers flag, without making the receptionist.
    static bool storedTransfersEnabled();
    void removeObserver(const WevDavServerObserver* observer);
    // Starts the server when it is not running; YES.
    bool startServer();
    void stopServer();
    bool isRunning() const { return m_running; }
    int serverPort() const { return kServerPort; }

    // A lock held on the file (for a folder: on it or inside it) under
    // another token, or any lock for an empty token.
    bool isItemLockedAtAbsolutePath(const std::string& path, const std::string& token) const;
    // A lock owned by "DeviceReceptionist" without expiry; its token.
    std::string addResourceLockItemForAbsolutePath(const std::string& path);
    // YES when removed or when there is none; NO (kept) for another token.
    bool removeResourceLockItemForAbsolutePath(const std::string& path, const std::string& token);
    // The lock table the server's clients share with the application.
    ResourcesLockManager& resourcesLockManager() const { return *m_lockManager; }

private:
    HTTPWebDavServerReceptionist();
    std::unique_ptr<FileTransferSettings> m_settings;
    bool m_running = false;
    std::unique_ptr<ResourcesLockManager> m_lockManager;
    std::vector<pf::Weak<WevDavServerObserver>> m_observers;
};

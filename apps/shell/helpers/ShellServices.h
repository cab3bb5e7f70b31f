#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace pf {
class SecretStore;
class UserDefaults;
}

// The Wi-Fi transfer settings as the Wi-Fi front end reads and changes them
// (the shell's FileTransferSettings in the application; a plain record in
// tests and zelvane wifi-serve).
class WifiTransferSettings
{
public:
    virtual ~WifiTransferSettings() = default;
    // Each change answers whether it was kept; when it was not, the setting
    // keeps its value.
    virtual bool transfersEnabled() const = 0;
    virtual bool setTransfersEnabled(bool enabled) = 0;
    virtual bool authenticationEnabled() const = 0;
    virtual bool setAuthenticationEnabled(bool enabled) = 0;
    virtual std::u16string username() const = 0;
    virtual bool setUsername(const std::u16string& username) = 0;
    // Empty when none is stored.
    virtual std::u16string password() = 0;
    virtual bool setPassword(const std::u16string& password) = 0;
};

// The settings held in memory only (off, no authentication, "Zelvane").
class MemoryTransferSettings : public WifiTransferSettings
{
public:
    bool transfersEnabled() const override { return m_transfers; }
    bool setTransfersEnabled(bool enabled) override { return m_transfers = enabled, true; }
    bool authenticationEnabled() const override { return m_authentication; }
    bool setAuthenticationEnabled(bool enabled) override { return m_authentication = enabled, true; }
    std::u16string username() const override { return m_username; }
    bool setUsername(const std::u16string& username) override { return m_username = username, true; }
    std::u16string password() override { return m_password; }
    bool setPassword(const std::u16string& password) override;
    ~MemoryTransferSettings() override;

private:
    bool m_transfers = false;
    bool m_authentication = false;
    std::u16string m_username = u"Zelvane";
    std::u16string m_password;
};

// What the libraries below the shell's launch (the storage client, the
// Wi-Fi server, mail) take from higher up in the shell: the launch sets the
// one instance, tests set a fake. Without one, texts are their English keys
// and the folders are unknown (empty).
class ShellServices
{
public:
    virtual ~ShellServices() = default;

    static ShellServices* current();
    static void setCurrent(std::shared_ptr<ShellServices> services);

    // A text of the storage client's string table ("RVServerConnectRes"),
    // the English text being the key; the key when the table lacks it.
    virtual std::u16string storageClientString(const std::u16string& english) const { return english; }
    // The documents folder and the mail attachments folder.
    virtual std::string documentsPath() const { return std::string(); }
    virtual std::string attachmentsFolderPath() const { return std::string(); }
    // The application's short name and the device's name.
    virtual std::u16string applicationName() const { return std::u16string(); }
    virtual std::u16string deviceName() const { return std::u16string(); }

    // The Wi-Fi front end's neighbours. Its settings (a new object per
    // call; in memory by default), the address and port it listens on
    // (every IPv4 interface, 4242), one line for the shell's log.
    virtual std::unique_ptr<WifiTransferSettings> createTransferSettings() const
    {
        return std::make_unique<MemoryTransferSettings>();
    }
    virtual std::string wifiBindAddress() const { return "0.0.0.0"; }
    virtual uint16_t wifiPort() const { return 4242; }
    virtual void logLine(const std::string& line) const { (void)line; }
    // A text of the file manager's string table, the English text being the key.
    virtual std::u16string fileManagerString(const std::u16string& english) const { return english; }
    // The application's full name and its information web site.
    virtual std::u16string applicationFullName() const { return applicationName(); }
    virtual std::u16string externalInfoWebsiteURL() const { return std::u16string(); }
    // The folders of the file manager's and the application's resources
    // (empty: none) and of the browser pages' templates (empty: "www" in
    // the program's resources).
    virtual std::string fileManagerBundlePath() const { return std::string(); }
    virtual std::string applicationBundlePath() const { return std::string(); }
    virtual std::string webResourcesPath() const { return std::string(); }
    // The file list's icon file name for a type identifier, a byte count as
    // text ("0 KB", "%d bytes", "%.1f KB", "%.1f MB") and a date (seconds
    // since 1970) in the long date and medium time styles.
    virtual std::string iconFileNameForUTI(const std::string& uti) const;
    virtual std::u16string stringWithFileSize(uint64_t bytes) const;
    virtual std::u16string stringFromDate(double secondsSince1970) const;

    // The scope's secret store and user defaults (the shared ones unless the
    // launch or a test gives others).
    virtual pf::SecretStore& secretStore() const;
    virtual pf::UserDefaults& userDefaults() const;
    // The cache manager's one packed file of a document bundle (a zip
    // beside the cached copies); empty when it cannot be packed.
    virtual std::string packDocumentBundle(const std::string& bundlePath) const
    {
        (void)bundlePath;
        return std::string();
    }

    // storageClientString through the current services, or the key.
    static std::u16string clientString(const std::u16string& english);
};

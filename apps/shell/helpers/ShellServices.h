#pragma once
#include <memory>
#include <string>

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

    // storageClientString through the current services, or the key.
    static std::u16string clientString(const std::u16string& english);
};

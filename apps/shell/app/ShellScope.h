#pragma once
#include <memory>
#include <string>

namespace pf {
class SecretStore;
class UserDefaults;
} // namespace pf

// What one run of the application works with: the user defaults, the secret
// store, and the values a test or a script may put in place of the
// program's own (the bundle version, the system version). The shell's class
// operations read the current scope; a run of the suite makes one and ends
// it (a process end), so that the next launch starts afresh over the same
// files. Without a scope the program's standard stores are used. Main thread.
class ShellScope
{
public:
    ShellScope(pf::UserDefaults& defaults, pf::SecretStore& secrets);
    ~ShellScope();
    ShellScope(const ShellScope&) = delete;
    ShellScope& operator=(const ShellScope&) = delete;

    static pf::UserDefaults& defaults();
    static pf::SecretStore& secrets();
    // The running bundle version: the override when set, else the
    // information dictionary's "CFBundleVersion".
    static std::u16string versionString();
    // The system version: the override when set, else the kernel release.
    static std::u16string systemVersion();
    static void setVersionOverride(const std::u16string& version);
    static void setSystemVersionOverride(const std::u16string& version);
    // A value of the application's information dictionary (Info.plist of
    // the main bundle); empty when absent.
    static std::u16string infoValue(const std::u16string& key);

private:
    pf::UserDefaults& m_defaults;
    pf::SecretStore& m_secrets;
    ShellScope* m_previous;
};

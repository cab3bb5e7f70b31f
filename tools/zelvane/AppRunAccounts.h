#pragma once
#include <functional>
#include <memory>
#include <string>

namespace zelvane {

struct ScriptLine;

// The secrets and storage-service commands of app-run. While a script
// runs, the storage service is played by scripted answers (no socket is
// opened): a list or sign-in request waits for the answer given for it.
//   keychain set SERVICE KEY PLIST   stores the property list file (inside
//                                    the application root) as the key's
//                                    record: "keychain set KEY ok|failed CODE"
//   keychain get SERVICE KEY         the record's kind and keys, never its
//                                    values
//   keychain del SERVICE KEY         "keychain del KEY ok|failed CODE"
//   keychain keys SERVICE            "keychain keys SERVICE: KEY..." or none
//   signin LOGIN PASSWORD            keeps both ("password set") and asks
//                                    for a sign-in ("signin started|not
//                                    started", later "signin ok" or "signin
//                                    failed DOMAIN CODE"; never the token)
//   signout | guest                  drop the password and the token
//   server answer services FILE.plist | signin TOKEN | fail DOMAIN CODE |
//          image PATH FILE.png       the stand-in's next answers
//   catalogue list|refresh|retain ID|release ID
//                                    "services ID..." and a line per service;
//                                    refresh starts one ("catalogue refresh
//                                    started|not started")
//   account add SERVICE "NAME" KEY=VALUE... | edit N KEY=VALUE... |
//           move I J | delete N | validate N
//                                    the storage accounts (indexes of the
//                                    repositories array; secrets shown as ***)
//   repos | repo-id ID               the repositories array, one repository
// The repositories array prints "repo added I ID", "repo moved I J" and
// "repo removed I ID". The catalogue's observers print "catalogue changed", "catalogue sharing
// changed" and "catalogue update started|succeeded|failed DOMAIN
// CODE|cancelled"; each icon written prints "icon ID FILE".
class AppRunAccounts
{
public:
    AppRunAccounts(std::string home, std::function<void(const std::string&)> say);
    ~AppRunAccounts();
    AppRunAccounts(const AppRunAccounts&) = delete;
    AppRunAccounts& operator=(const AppRunAccounts&) = delete;

    bool command(const std::string& cmd, ScriptLine& line, bool running);
    // The process ended: the catalogue's observers go.
    void processEnded();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace zelvane

#pragma once
#include <string>

namespace pf {

// The application's folders on this machine, in UTF-8. The root is
// $ZELVANE_HOME, else ${XDG_DATA_HOME:-~/.local/share}/zelvane; each folder
// is made with mode 0700 (whatever the umask) the first time it is asked
// for. Read again on every call, so a test may point ZELVANE_HOME elsewhere.
// Throws CsException 1 when a folder cannot be made.
class Paths
{
public:
    static std::string root();
    static std::string documents();          // Documents
    static std::string applicationSupport(); // Library/Application Support
    static std::string caches();             // Library/Caches
    static std::string preferences();        // Library/Preferences
    static std::string keychain();           // Library/Keychain
    static std::string pasteboard();         // Library/Pasteboard
    // The process's private temporary folder (made 0700 with mkdtemp,
    // removed at exit).
    static std::string temporary();

    // Makes the folder and its missing parents; the folders made are set to
    // 0700. An existing folder is accepted as it is. Throws CsException 1.
    static void makeFolder(const std::string& path);
};

} // namespace pf

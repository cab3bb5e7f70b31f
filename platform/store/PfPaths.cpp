/*
 * Works out the application's folders from the environment and makes each one on request. Most of
 * the named methods go through sub(), which joins a relative path to root() and hands it to
 * makeFolder(); temporary() gets its folder from ORX instead. Failures surface as CsException 1
 * from whichever step meets them.
 */
#include "platform/store/PfPaths.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/FileHelpers.h"

#include <cerrno>
#include <cstdlib>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf {

namespace {

std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    throw CsException(1);
}

std::string sub(const char* relative)
{
    std::string path = Paths::root() + "/" + relative;
    Paths::makeFolder(path);
    return path;
}

} // namespace

void Paths::makeFolder(const std::string& path)
{
    if (path.empty())
        throw CsException(1);
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
    {
        if (!S_ISDIR(st.st_mode))
            throw CsException(1);
        return;
    }
    // Parents come first, by recursion: /a/b/c makes /a, then /a/b, then itself. A slash at index
    // 0 ends it, since the file system's root is always there.
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
        makeFolder(path.substr(0, slash));
    if (::mkdir(path.c_str(), 0700) != 0)
    {
        // errno is tested first because stat() may overwrite it.
        if (errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return; // made meanwhile by another thread or process
        throw CsException(1);
    }
    // mkdir's mode goes through the umask; the folder is meant for this user alone.
    if (::chmod(path.c_str(), 0700) != 0)
        throw CsException(1);
}

std::string Paths::root()
{
    // A relative XDG_DATA_HOME is passed over, while ZELVANE_HOME is taken as it stands.
    std::string root;
    if (const char* home = std::getenv("ZELVANE_HOME"); home && *home)
        root = home;
    else if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        root = std::string(data) + "/zelvane";
    else
        root = homeFolder() + "/.local/share/zelvane";
    // /srv/z// becomes /srv/z, but a lone slash is kept.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    makeFolder(root);
    return root;
}

std::string Paths::documents() { return sub("Documents"); }
std::string Paths::applicationSupport() { return sub("Library/Application Support"); }
std::string Paths::caches() { return sub("Library/Caches"); }
std::string Paths::preferences() { return sub("Library/Preferences"); }
std::string Paths::keychain() { return sub("Library/Keychain"); }
std::string Paths::pasteboard() { return sub("Library/Pasteboard"); }
std::string Paths::temporary() { return ORX::TemporaryFolder(); }

} // namespace pf

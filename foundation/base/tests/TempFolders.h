#pragma once
// Private temporary folders of a test program (or a fuzz target replayed in
// one): each is made with mkdtemp (mode 0700) under $TMPDIR or /tmp and
// removed, with everything a test wrote into it, when the program that made
// it ends. A forked child that exits leaves its parent's folders alone. It
// needs nothing of the test framework.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace zvtest
{

// Removes a folder and everything below it; a folder already gone is fine.
inline void removeTempTree(const std::string& path)
{
    if (path.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

inline std::vector<std::string>& madeTempDirs()
{
    static const pid_t owner = ::getpid();
    static std::vector<std::string>* dirs = [] {
        auto* made = new std::vector<std::string>();
        std::atexit([] {
            if (::getpid() != owner)
                return;
            for (const std::string& d : madeTempDirs())
                removeTempTree(d);
        });
        return made;
    }();
    return *dirs;
}

// "$TMPDIR/<stem>XXXXXX" (under /tmp without TMPDIR): a name to make a
// temporary file or folder from with mkstemp or mkdtemp, in place.
inline std::string tempPattern(const std::string& stem)
{
    const char* env = std::getenv("TMPDIR");
    return std::string(env && env[0] == '/' ? env : "/tmp") + "/" + stem + "XXXXXX";
}

// A new private folder whose name starts with stem; "" when none could be
// made. It lasts until the program ends.
inline std::string makeTempDir(const std::string& stem = "zvtest")
{
    std::string pattern = tempPattern(stem + "-");
    if (::mkdtemp(&pattern[0]) == nullptr)
        return std::string();
    madeTempDirs().push_back(pattern);
    return pattern;
}

// A private folder made as the program's home of application folders
// (ZELVANE_HOME): the board file, the pasteboard, the stores. Set before
// anything asks for them; false when no folder could be made.
inline bool useTempHome(const std::string& stem)
{
    const std::string home = makeTempDir(stem);
    return !home.empty() && ::setenv("ZELVANE_HOME", home.c_str(), 1) == 0;
}

} // namespace zvtest

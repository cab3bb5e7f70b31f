/*
 * Finds names that nothing bears yet, either by counting up from a wanted path or by adding random
 * letters to a base. Both ways only look and create nothing, so another process can take a name
 * before the caller uses it; a caller that must own the file has to create it exclusively.
 */
#include "apps/shell/helpers/TempFileName.h"

#include <cerrno>

#include <sys/random.h>
#include <sys/stat.h>

namespace {

bool exists(const std::string& path)
{
    // lstat looks at a link itself, so a link whose target is missing still counts as taken.
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The name's base and extension (without its dot; empty when none).
void splitName(const std::string& name, std::string& base, std::string& extension)
{
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.find_last_of('.');
    // The dot must lie in the last component, not open it after a slash, and have text behind it.
    // "a/b.txt" splits into "a/b" and "txt", while "a.d/b", "a/.rc" and "b." stay whole.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1) && dot + 1 < name.size())
    {
        base = name.substr(0, dot);
        extension = name.substr(dot + 1);
    }
    else
    {
        base = name;
        extension.clear();
    }
}

} // namespace

std::string getUniquePath(const std::string& path)
{
    if (!exists(path))
        return path;
    std::string base, extension;
    splitName(path, base, extension);
    const std::string tail = extension.empty() ? std::string() : "." + extension;
    for (unsigned n = 1;; ++n)
    {
        // With "a/b.txt" and "a/b-1.txt" taken, the answer is "a/b-2.txt".
        const std::string candidate = base + "-" + std::to_string(n) + tail;
        if (!exists(candidate))
            return candidate;
    }
}

std::string createTempFilePathFromName(const std::string& name, const std::string& folder)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string base, extension;
    splitName(name, base, extension);
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (;;)
    {
        // Like mktemp: a name is free when nothing answers to it.
        bool tooLong = false;
        for (int attempt = 0; attempt < 100; ++attempt)
        {
            unsigned char random[6];
            if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random))
                return std::string();
            std::string candidate = prefix + base + ".";
            for (unsigned char r : random)
                candidate += letters[r % 62];
            // The whole name is tried, extension included: one that fits
            // only without it would fail when the file is made.
            if (!extension.empty())
                candidate += "." + extension;
            struct stat st;
            if (::lstat(candidate.c_str(), &st) == 0)
                continue;
            if (errno == ENAMETOOLONG)
            {
                tooLong = true;
                break;
            }
            // Only ENOENT means free; another error, such as a folder that may not be searched,
            // ends the search. A missing folder gives ENOENT too, so a returned path does not
            // prove that its folder exists.
            if (errno != ENOENT)
                return std::string();
            return candidate;
        }
        if (!tooLong || base.empty())
            return std::string();
        // A base of 20 characters shrinks to 12, 4 and then 0; the empty base gets one last round.
        base.resize(base.size() > 8 ? base.size() - 8 : 0);
    }
}

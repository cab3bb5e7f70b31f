#include "apps/shell/helpers/PartFiles.h"

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace part_files {

namespace {

bool startsWith(const std::string& name, const char* prefix)
{
    return name.compare(0, std::strlen(prefix), prefix) == 0;
}

// Every kind's writer holds the lock, so that an unheld file is a leftover.
bool isLockedKind(const std::string& name)
{
    return startsWith(name, kUploadPrefix) || startsWith(name, kDownloadPrefix) || startsWith(name, kCopyPrefix);
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes what the folder open as dirFd holds, never following a link (a
// link goes as itself) and leaving a part file a writer holds: whether the
// folder is empty now.
bool emptyFolder(int dirFd)
{
    const int listFd = ::dup(dirFd);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir)
    {
        if (listFd >= 0)
            ::close(listFd);
        return false;
    }
    bool empty = true;
    while (struct dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || isHeldPartFileAt(dirFd, name))
        {
            empty = false;
            continue;
        }
        if (S_ISDIR(st.st_mode))
        {
            const int sub = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            const bool gone = sub >= 0 && emptyFolder(sub) && ::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) == 0;
            if (sub >= 0)
                ::close(sub);
            empty = empty && gone;
        }
        else if (::unlinkat(dirFd, name.c_str(), 0) != 0)
            empty = false;
    }
    ::closedir(dir);
    return empty;
}

int removeStalePart(const char* path, const struct stat*, int type, struct FTW* at)
{
    if (type == FTW_F)
        removeStalePartFileAt(AT_FDCWD, path);
    // The folder walked itself stays, whatever its name.
    else if (type == FTW_DP && at->level > 0)
        removeStalePartFolderAt(AT_FDCWD, path);
    return 0;
}

} // namespace

bool isPartFileName(const std::string& name)
{
    return isLockedKind(name);
}

int createLockedPartFileAt(int folderFd, const std::string& name, int flags, mode_t mode)
{
    const int fd = ::openat(folderFd, name.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    // Made exclusively, so no other writer has it; a clean-up that opened it
    // between the open and the lock may have removed it, which the check
    // after the lock shows.
    struct stat mine, there;
    if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &mine) != 0 ||
        ::fstatat(folderFd, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(mine, there))
    {
        const int code = errno ? errno : EEXIST;
        ::close(fd);
        errno = code == ENOENT ? EEXIST : code;
        return -1;
    }
    return fd;
}

int createLockedPartFile(const std::string& path, int flags, mode_t mode)
{
    return createLockedPartFileAt(AT_FDCWD, path, flags, mode);
}

int createLockedPartFolderAt(int folderFd, const std::string& name, mode_t mode)
{
    // A clean-up takes a part folder only while nobody holds it, and the
    // lock of a folder cannot be taken as it is made: the folder is checked
    // to be still there under its name once held. A clean-up runs once, as
    // its server or application starts, so a few tries are plenty.
    for (int tries = 0; tries < 8; ++tries)
    {
        if (::mkdirat(folderFd, name.c_str(), mode) != 0)
            return -1;
        const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
        {
            if (errno == ENOENT)
                continue;
            return -1;
        }
        struct stat mine, there;
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &mine) != 0)
        {
            const int code = errno;
            ::close(fd);
            errno = code;
            return -1;
        }
        const bool named = ::fstatat(folderFd, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0;
        if (named && sameFile(mine, there))
            return fd;
        const int code = named ? EEXIST : errno;
        ::close(fd);
        // Another entry under the name is not ours to take.
        if (code != ENOENT)
        {
            errno = code;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

// Opens the file (a name, or a path below the folder open as folderFd) for
// its lock when its last component names a part file that writers lock:
// the descriptor, or -1.
static int openLockedKindAt(int folderFd, const std::string& name)
{
    const size_t slash = name.rfind('/');
    if (!isLockedKind(slash == std::string::npos ? name : name.substr(slash + 1)))
        return -1;
    return ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

bool removeStalePartFileAt(int folderFd, const std::string& name)
{
    const int fd = openLockedKindAt(folderFd, name);
    if (fd < 0)
        return false;
    struct stat held, there;
    // A writer holds its file: that one is in flight. A file taken here goes
    // only while its name still names it.
    const bool removed = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                         ::fstatat(folderFd, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
                         sameFile(held, there) && ::unlinkat(folderFd, name.c_str(), 0) == 0;
    ::close(fd);
    return removed;
}

bool removeStalePartFolderAt(int folderFd, const std::string& name)
{
    const int fd = openLockedKindAt(folderFd, name);
    if (fd < 0)
        return false;
    struct stat held, there;
    // The lock taken here stays until the folder is gone, so that no writer
    // takes it meanwhile; the folder goes only while its name still names it.
    const bool removed = ::fstat(fd, &held) == 0 && S_ISDIR(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                         ::fstatat(folderFd, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
                         sameFile(held, there) && emptyFolder(fd) &&
                         ::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR) == 0;
    ::close(fd);
    return removed;
}

bool isHeldPartFileAt(int folderFd, const std::string& name)
{
    const int fd = openLockedKindAt(folderFd, name);
    if (fd < 0)
        return false;
    struct stat st;
    // The lock taken here, when free, goes with the descriptor at once. A
    // folder bearing a part name is a folder copy being made.
    const bool held = ::fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) &&
                      ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

bool holdsHeldPartFileAt(int folderFd, const std::string& name)
{
    struct stat st;
    if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (S_ISREG(st.st_mode))
        return isHeldPartFileAt(folderFd, name);
    if (!S_ISDIR(st.st_mode))
        return false;
    if (isHeldPartFileAt(folderFd, name))
        return true;
    const int dirFd = ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0)
        return false;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir)
    {
        ::close(dirFd);
        return false;
    }
    bool held = false;
    while (!held)
    {
        struct dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        const std::string entryName = entry->d_name;
        if (entryName != "." && entryName != "..")
            held = holdsHeldPartFileAt(::dirfd(dir), entryName);
    }
    ::closedir(dir);
    return held;
}

unsigned removeStalePartFiles(const std::string& folder)
{
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    const int listFd = ::dup(dirFd);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir)
    {
        if (listFd >= 0)
            ::close(listFd);
        ::close(dirFd);
        return 0;
    }
    unsigned removed = 0;
    while (struct dirent* entry = ::readdir(dir))
        if (removeStalePartFileAt(dirFd, entry->d_name))
            ++removed;
    ::closedir(dir);
    ::close(dirFd);
    return removed;
}

void removeStalePartsInTree(const std::string& folder)
{
    // Depth first, so that a folder's own entries are seen before it goes.
    if (!folder.empty())
        ::nftw(folder.c_str(), removeStalePart, 16, FTW_PHYS | FTW_DEPTH);
}

} // namespace part_files

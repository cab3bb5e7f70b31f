#include "foundation/engine/FileHelpers.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ORX {

namespace {

std::string sysPath(const zvstring& path)
{
    return ToUtf8(path); // throws CsException 1 for an unpaired surrogate
}

bool statPath(const std::string& p, struct stat& st)
{
    return ::stat(p.c_str(), &st) == 0;
}

// Copies a regular file to a new file (never an existing one), checking every
// read and write. The destination is removed again on any failure.
void copyFileChecked(const std::string& from, const std::string& to)
{
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        throw CsException(1);
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(in);
        throw CsException(1);
    }
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 0777);
    if (out < 0)
    {
        ::close(in);
        throw CsException(1);
    }
    bool ok = true;
    char buf[65536];
    for (;;)
    {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        for (ssize_t done = 0; done < n;)
        {
            ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
            {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok)
            break;
    }
    ::close(in);
    if (::fsync(out) != 0)
        ok = false;
    if (::close(out) != 0)
        ok = false;
    if (!ok)
    {
        ::unlink(to.c_str());
        throw CsException(1);
    }
}

// The private folder, made once. Kept at namespace scope so that it outlives
// the exit handler that removes the folder.
std::string g_tempFolder;
pid_t g_tempOwner = 0;
int g_tempError = 0; // errno of the last failure to make the folder
std::mutex g_tempMutex;
std::atomic<unsigned long> g_uniqueCounter{0};

// The folder's path as plain bytes, for a removal from a signal handler
// (which may not touch the std::string), and who made it.
char g_tempFolderBytes[PATH_MAX];
volatile std::sig_atomic_t g_tempFolderReady = 0;
volatile pid_t g_tempFolderBytesOwner = 0;

// Removes NAME in the folder PARENT with what it holds, through system calls
// only (safe in a signal handler: no allocation, no lock). Depth-bounded; a
// link is removed itself, never followed.
void removeTreeAt(int parent, const char* name, int depth)
{
    if (::unlinkat(parent, name, 0) == 0 || (errno != EISDIR && errno != EPERM) || depth > 32)
        return;
    const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0)
    {
        struct Entry
        {
            uint64_t inode;
            int64_t next;
            unsigned short length;
            unsigned char type;
            char name[1];
        };
        alignas(8) char buffer[2048];
        // Entries removed while the folder is read may hide others: read it
        // again from its start until a pass removes nothing (bounded).
        for (int pass = 0; pass < 64; ++pass)
        {
            bool removed = false;
            ::lseek(folder, 0, SEEK_SET);
            for (;;)
            {
                const long got = ::syscall(SYS_getdents64, folder, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                for (long at = 0; at < got;)
                {
                    const Entry* e = reinterpret_cast<const Entry*>(buffer + at);
                    if (e->length == 0)
                        break;
                    at += e->length;
                    if (e->name[0] == '.' && (e->name[1] == 0 || (e->name[1] == '.' && e->name[2] == 0)))
                        continue;
                    removeTreeAt(folder, e->name, depth + 1);
                    removed = true;
                }
            }
            if (!removed)
                break;
        }
        ::close(folder);
    }
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

void removeTemporaryFolder()
{
    // A forked child that exits must not remove its parent's folder.
    if (g_tempFolder.empty() || ::getpid() != g_tempOwner)
        return;
    std::error_code ec;
    std::filesystem::remove_all(g_tempFolder, ec);
}

std::string temporaryBase()
{
    const char* env = std::getenv("TMPDIR");
    std::string base = (env && env[0] == '/') ? env : "/tmp";
    try
    {
        FromUtf8(base); // the folder must be expressible as a 16-bit path
    }
    catch (const CsException&)
    {
        base = "/tmp";
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    if (base == "/")
        base.clear();
    return base;
}

zvstring joinTemporary(const zvstring& name)
{
    zvstring result = FromUtf8(TemporaryFolder());
    size_t start = 0;
    while (start < name.size() && name[start] == '/')
        ++start;
    result.push_back('/');
    result.append(name, start, zvstring::npos);
    return result;
}

} // namespace

bool FolderExists(const zvstring& path)
{
    struct stat st;
    return statPath(sysPath(path), st) && S_ISDIR(st.st_mode);
}

bool FileExists(const zvstring& path)
{
    struct stat st;
    return statPath(sysPath(path), st) && !S_ISDIR(st.st_mode);
}

void CreateFolder(const zvstring& path, bool withIntermediates)
{
    std::string p = sysPath(path);
    if (p.empty())
        throw CsException(1);
    if (!withIntermediates)
    {
        if (::mkdir(p.c_str(), 0777) != 0)
            throw CsException(1);
        return;
    }
    // Each prefix that ends before a separator, then the whole path.
    for (size_t i = 1; i <= p.size(); ++i)
    {
        if (i < p.size() && p[i] != '/')
            continue;
        if (p[i - 1] == '/')
            continue;
        std::string prefix = p.substr(0, i);
        if (::mkdir(prefix.c_str(), 0777) != 0)
        {
            struct stat st;
            if (errno != EEXIST || !statPath(prefix, st) || !S_ISDIR(st.st_mode))
                throw CsException(1);
        }
    }
}

void MoveFile(const zvstring& from, const zvstring& to)
{
    std::string f = sysPath(from), t = sysPath(to);
    struct stat st;
    if (!statPath(f, st) || S_ISDIR(st.st_mode))
        throw CsException(1);
    if (::lstat(t.c_str(), &st) == 0)
        throw CsException(1); // a file, folder or link is already there
    // Refuse to replace what may appear at the destination meanwhile; fall
    // back to a plain rename where the file system lacks the flag.
    int r = ::renameat2(AT_FDCWD, f.c_str(), AT_FDCWD, t.c_str(), RENAME_NOREPLACE);
    if (r != 0 && (errno == EINVAL || errno == ENOSYS))
        r = ::rename(f.c_str(), t.c_str());
    if (r == 0)
        return;
    if (errno != EXDEV)
        throw CsException(1);
    copyFileChecked(f, t);
    if (::unlink(f.c_str()) != 0)
        throw CsException(1);
}

void DeleteFolder(const zvstring& path)
{
    std::string p = sysPath(path);
    struct stat st;
    if (!statPath(p, st) || !S_ISDIR(st.st_mode))
        throw CsException(1);
    // remove_all never follows links: a link to a folder is removed itself.
    std::error_code ec;
    std::filesystem::remove_all(p, ec);
    if (ec)
        throw CsException(1);
}

void DeleteFile(const zvstring& path)
{
    std::string p = sysPath(path);
    struct stat st;
    if (!statPath(p, st) || S_ISDIR(st.st_mode))
        throw CsException(1);
    if (::unlink(p.c_str()) != 0)
        throw CsException(1);
}

const std::string& TemporaryFolder()
{
    std::lock_guard<std::mutex> lock(g_tempMutex);
    if (g_tempFolder.empty() || g_tempOwner != ::getpid())
    {
        std::string pattern = temporaryBase() + "/zelvane-XXXXXX";
        if (!::mkdtemp(&pattern[0]))
        {
            g_tempError = errno != 0 ? errno : EIO;
            throw CsException(1);
        }
        bool first = g_tempOwner == 0;
        g_tempFolder = pattern;
        g_tempOwner = ::getpid();
        g_tempFolderReady = 0;
        if (pattern.size() < sizeof g_tempFolderBytes)
        {
            std::memcpy(g_tempFolderBytes, pattern.c_str(), pattern.size() + 1);
            g_tempFolderBytesOwner = g_tempOwner;
            g_tempFolderReady = 1;
        }
        if (first)
        {
            // A host that ends with quick_exit once its outputs are complete
            // removes the folder too.
            std::atexit(removeTemporaryFolder);
            std::at_quick_exit(removeTemporaryFolder);
        }
    }
    return g_tempFolder;
}

void RemoveTemporaryFolderNow() noexcept
{
    if (!g_tempFolderReady || ::getpid() != g_tempFolderBytesOwner)
        return;
    removeTreeAt(AT_FDCWD, g_tempFolderBytes, 0);
}

int TemporaryFolderFailure(std::string* base)
{
    try
    {
        TemporaryFolder();
        return 0;
    }
    catch (const CsException&)
    {
        if (base)
        {
            *base = temporaryBase();
            if (base->empty())
                *base = "/";
        }
        std::lock_guard<std::mutex> lock(g_tempMutex);
        return g_tempError;
    }
}

zvstring TemporaryFileNamed(const zvstring& name)
{
    if (name.empty())
        throw std::out_of_range("TemporaryFileNamed: empty name");
    return joinTemporary(name);
}

zvstring UniqueTemporaryName(const zvstring& name)
{
    if (name.empty())
        throw std::out_of_range("UniqueTemporaryName: empty name");
    size_t start = 0;
    while (start < name.size() && name[start] == '/')
        ++start;
    std::string prefix = std::to_string(++g_uniqueCounter) + "-";
    zvstring unique(prefix.begin(), prefix.end());
    unique.append(name, start, zvstring::npos);
    return joinTemporary(unique);
}

FILE* CreateNewFile(const std::string& utf8Path, unsigned mode)
{
    int fd = ::open(utf8Path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        throw CsException(1);
    FILE* f = ::fdopen(fd, "w+b");
    if (!f)
    {
        ::close(fd);
        ::unlink(utf8Path.c_str());
        throw CsException(1);
    }
    return f;
}

int CreateDescriptorBeside(const std::string& utf8Path, std::string& createdPath, unsigned mode)
{
    static const char hex[] = "0123456789abcdef";
    // "." + 16 hex digits + ".tmp" follow the destination's name. A name near
    // the file system's limit would leave no room for them, so its stem is
    // shortened to fit, at a character boundary so the name stays UTF-8.
    static const size_t kSuffixBytes = 1 + 16 + 4;
    const size_t slash = utf8Path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t keep = utf8Path.size() - nameStart;
    if (keep + kSuffixBytes > NAME_MAX)
    {
        keep = NAME_MAX - kSuffixBytes;
        while (keep > 0 && (static_cast<unsigned char>(utf8Path[nameStart + keep]) & 0xC0) == 0x80)
            --keep;
    }
    const std::string stem = utf8Path.substr(0, nameStart + keep);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        unsigned char random[8];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
            return -1;
        std::string name = stem + ".";
        for (unsigned char b : random)
        {
            name.push_back(hex[b >> 4]);
            name.push_back(hex[b & 15]);
        }
        name += ".tmp";
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0)
        {
            createdPath = name;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

bool SaveTarget::replaceable() const
{
    return type == 0 || type == S_IFREG;
}

SaveTarget ResolveSaveTarget(const std::string& path)
{
    // The number of links the system itself follows in one path.
    static const int kMaxLinks = 40;
    SaveTarget target;
    target.path = path;
    for (int step = 0;; ++step)
    {
        struct stat st;
        if (::lstat(target.path.c_str(), &st) != 0)
            return target;
        if (!S_ISLNK(st.st_mode))
        {
            target.type = st.st_mode & S_IFMT;
            return target;
        }
        if (step == kMaxLinks)
        {
            target.type = S_IFLNK;
            return target;
        }
        std::string text(st.st_size > 0 ? size_t(st.st_size) + 1 : size_t(PATH_MAX), '\0');
        const ssize_t n = ::readlink(target.path.c_str(), &text[0], text.size());
        if (n <= 0 || size_t(n) >= text.size())
        {
            // Changed while looked at, or unreadable: the save's own create
            // beside it says what is wrong.
            return target;
        }
        text.resize(size_t(n));
        if (text[0] != '/')
        {
            const size_t slash = target.path.rfind('/');
            if (slash != std::string::npos)
                text = target.path.substr(0, slash + 1) + text;
        }
        target.path = text;
    }
}

const char* SaveTargetKind(unsigned type)
{
    switch (type)
    {
    case S_IFDIR: return "a folder";
    case S_IFIFO: return "a FIFO";
    case S_IFCHR:
    case S_IFBLK: return "a device";
    case S_IFSOCK: return "a socket";
    case S_IFLNK: return "a loop of links";
    default: return "";
    }
}

FILE* CreateFileBeside(const std::string& utf8Path, std::string& createdPath)
{
    std::string name;
    const int fd = CreateDescriptorBeside(utf8Path, name);
    if (fd < 0)
        throw CsException(1);
    FILE* f = ::fdopen(fd, "w+b");
    if (!f)
    {
        ::close(fd);
        ::unlink(name.c_str());
        throw CsException(1);
    }
    createdPath = name;
    return f;
}

} // namespace ORX

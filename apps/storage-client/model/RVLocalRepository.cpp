/*
 * Serves a folder tree on disk as a repository of items addressed by URIs such as "/a/b.txt". Each
 * request method fills a record and hands it to scheduleRun(), whose step later calls runStep();
 * that does the work and tells the delegate how it ended. The work splits the URI, walks from the
 * root folder by folder through open descriptors, finds the stored spelling of the last name and
 * acts relative to its parent folder. Helpers pass failures up as errno codes, which the
 * repository turns into ZVError values. Links below the root count as missing, except when a file
 * is saved through one.
 */
#include "apps/storage-client/model/RVLocalRepository.h"
#include "apps/storage-client/model/RVLocalSearchRequest.h"
#include "apps/storage-client/previews/RVLocalPreviewGenerator.h"

#include "apps/shell/helpers/PartFiles.h"
#include "apps/shell/helpers/ZVFileAttributes.h"
#include "foundation/engine/FileHelpers.h"
#include "platform/foundation/PlatformString.h"
#include "platform/foundation/Utf.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// An open descriptor, closed when it goes.
class LocalFd
{
public:
    LocalFd() = default;
    explicit LocalFd(int fd) : m_fd(fd) {}
    // The source is set to -1 so that a single owner closes the descriptor.
    LocalFd(LocalFd&& o) noexcept : m_fd(o.m_fd) { o.m_fd = -1; }
    LocalFd& operator=(LocalFd&& o) noexcept
    {
        // Without this test a self-move would close the very descriptor it is meant to keep.
        if (this != &o)
        {
            reset();
            m_fd = o.m_fd;
            o.m_fd = -1;
        }
        return *this;
    }
    LocalFd(const LocalFd&) = delete;
    LocalFd& operator=(const LocalFd&) = delete;
    ~LocalFd() { reset(); }
    int get() const { return m_fd; }
    // Descriptor 0 is a valid one, so only negative numbers count as none.
    explicit operator bool() const { return m_fd >= 0; }
    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    // Gives the descriptor up without closing it; the caller must close it. copyFileInto() needs
    // this to see the result of close().
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd = -1;
};

// Takes the code as a value, so errno has to be read into the argument before any other call can
// change it.
ZVError posixError(int code)
{
    return ZVError::errorWithDomain("NSPOSIXErrorDomain", code, RVUtf16(std::strerror(code)), std::nullopt);
}

ZVError invalidNameError()
{
    return RVClientError(-1, u"Invalid File Name");
}

ZVError missingFileError()
{
    return RVClientError(-1, u"The specified file does not exist.");
}

// One plain component: not empty, "." or "..", no "/" and no NUL.
bool plainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// The components of a URI: "/" alone is none; otherwise "/" then plain
// components separated by single "/". False for anything else.
bool splitURI(const std::string& uri, std::vector<std::string>& parts)
{
    // A refused URI can leave the components read so far in parts, so callers use parts only after
    // true.
    parts.clear();
    if (uri.empty() || uri[0] != '/' || uri.find('\0') != std::string::npos)
        return false;
    if (uri == "/")
        return true;
    size_t start = 1;
    while (true)
    {
        const size_t slash = uri.find('/', start);
        // For "/a/b" the first round takes "a" and moves start to 3, and the second finds no slash
        // and takes "b" as the last part. "/a/" and "//a" both yield an empty part and are
        // refused, as is "..", so no URI climbs above the root.
        std::string part = uri.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!plainName(part))
            return false;
        parts.push_back(std::move(part));
        if (slash == std::string::npos)
            return true;
        start = slash + 1;
    }
}

// The root is a special case because "/" + "/" + "a" would give "//a", which splitURI() refuses.
// "/x" and "a" give "/x/a".
std::string joinURI(const std::string& folderURI, const std::string& name)
{
    return folderURI == "/" ? "/" + name : folderURI + "/" + name;
}

// The reverse of splitURI() for the first count parts: {"a", "b"} with count 1 gives "/a", and
// count 0 gives "/". After walkFolders() the parts hold the stored spellings, so the URI does too.
std::string uriOf(const std::vector<std::string>& parts, size_t count)
{
    std::string uri;
    for (size_t i = 0; i < count; ++i)
        uri += "/" + parts[i];
    return uri.empty() ? "/" : uri;
}

// Precomposed, and with lower_case also in lower case; malformed UTF-8
// gives nothing.
std::u16string composedForm(const std::u16string& text, bool lowerCase)
{
    // If ICU cannot supply the normalizer or fails to normalize, the text comes back as it was,
    // not even in lower case. Comparisons then still work for names that are equal to begin with.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || !nfc)
        return text;
    icu::UnicodeString composed = nfc->normalize(icu::UnicodeString(text.data(), int32_t(text.size())), status);
    if (U_FAILURE(status))
        return text;
    if (lowerCase)
        composed.toLower();
    return std::u16string(composed.getBuffer(), composed.getBuffer() + composed.length());
}

// The names in a folder, without those beginning with "." (hidden files,
// our own files in the making), sorted by their bytes so that listings come
// out alike on every file system.
bool listNames(int folderFd, std::vector<std::string>& names, int& err)
{
    // Opening "." anew gives a separate open file with its own read position. closedir() then
    // closes only that one, and the caller's folderFd stays open and can be listed again from the
    // start.
    const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
    {
        err = errno;
        return false;
    }
    DIR* dir = ::fdopendir(fd);
    if (!dir)
    {
        err = errno;
        ::close(fd);
        return false;
    }
    names.clear();
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return true;
}

// The name as the folder keeps it: itself when present (links included,
// for the caller to refuse), else the one name whose precomposed form is
// the same (a name kept decomposed, asked for precomposed). Empty when none.
std::string storedName(int folderFd, const std::string& name)
{
    struct stat st;
    if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return name;
    // Any other error, such as a folder that may not be searched, is answered like a missing name:
    // callers see just the empty string.
    if (errno != ENOENT)
        return std::string();
    const std::u16string wanted = composedForm(RVUtf16(name), false);
    // A name that converts to nothing must stop here, or it would equal every candidate that also
    // converts to nothing.
    if (wanted.empty())
        return std::string();
    std::vector<std::string> names;
    int err = 0;
    if (!listNames(folderFd, names, err))
        return std::string();
    // Example: asked for "é" as the single U+00E9, a folder that keeps "e" followed by U+0301
    // matches, since both compose to U+00E9. The list is sorted, so of several matches the first
    // by bytes is taken. listNames() skips names beginning with ".", so those are found by exact
    // bytes only.
    for (const std::string& candidate : names)
        if (composedForm(RVUtf16(candidate), false) == wanted)
            return candidate;
    return std::string();
}

// Opens a folder below an open folder, refusing links.
LocalFd openChildFolder(int folderFd, const std::string& name, int& err)
{
    const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
    {
        err = errno;
        // A link is a missing folder.
        struct stat st;
        // With both O_DIRECTORY and O_NOFOLLOW, opening a link can fail as ELOOP or as ENOTDIR. A
        // plain file also gives ENOTDIR, so the entry itself is examined: the link becomes ENOENT
        // and the plain file keeps its code.
        if ((err == ELOOP || err == ENOTDIR) && ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(st.st_mode))
            err = ENOENT;
    }
    return LocalFd(fd);
}

// Walks the first count components below the root (fixing each to the form
// the folder keeps), optionally making missing folders; the open folder.
LocalFd walkFolders(const std::string& root, std::vector<std::string>& parts, size_t count, bool create, int& err)
{
    // The root is opened without O_NOFOLLOW, so it may itself be a link to a folder; links are
    // refused only for the components below it.
    LocalFd fd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd)
    {
        err = errno;
        return LocalFd();
    }
    // With parts {"a", "b", "c"} and count 2 this opens "a", then "b" inside it, and leaves "c" as
    // the caller gave it. Each name is resolved relative to the folder already held open, never as
    // one long path. With count 0 the result is the root.
    for (size_t i = 0; i < count; ++i)
    {
        std::string name = storedName(fd.get(), parts[i]);
        if (name.empty() && create)
        {
            // EEXIST is accepted because another process may have made the folder since the
            // lookup. openChildFolder() below then decides whether what is there really is a
            // folder.
            if (::mkdirat(fd.get(), parts[i].c_str(), 0777) != 0 && errno != EEXIST)
            {
                err = errno;
                return LocalFd();
            }
            name = parts[i];
        }
        if (name.empty())
        {
            err = ENOENT;
            return LocalFd();
        }
        // Written back so that uriOf() later names the folders as the disk spells them. On a
        // failure further down, the parts before it have already been changed.
        parts[i] = name;
        LocalFd next = openChildFolder(fd.get(), name, err);
        if (!next)
            return LocalFd();
        // The move closes the parent, so one folder is held at a time. It has to come after the
        // child is open, because the child was opened relative to the parent.
        fd = std::move(next);
    }
    return fd;
}

// Removes a file, or a folder with all it holds; links are removed, never
// followed.
bool removeTree(int folderFd, const std::string& name, int& err)
{
    // Works depth first and stops at the first failure. What was deleted up to then stays deleted,
    // so a false result can leave a folder partly emptied.
    struct stat st;
    if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    {
        err = errno;
        return false;
    }
    if (S_ISDIR(st.st_mode))
    {
        LocalFd child = openChildFolder(folderFd, name, err);
        if (!child)
            return false;
        // closedir() closes the descriptor it was given, so it gets a duplicate. The child must
        // stay open, as the entries below are removed relative to it.
        DIR* dir = ::fdopendir(::dup(child.get()));
        if (!dir)
        {
            err = errno;
            return false;
        }
        // The names are collected before anything is removed, so the folder does not change while
        // it is being read. Unlike listNames(), this keeps hidden names, since a folder that still
        // holds one could not be removed.
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        ::closedir(dir);
        for (const std::string& n : names)
            if (!removeTree(child.get(), n, err))
                return false;
        // Removes the folder only if it is empty by now; an entry that appeared after the listing
        // makes this fail and the folder stays.
        if (::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR) != 0)
        {
            err = errno;
            return false;
        }
        return true;
    }
    if (::unlinkat(folderFd, name.c_str(), 0) != 0)
    {
        err = errno;
        return false;
    }
    return true;
}

// Renames within a folder, never over an item that has the new name (one
// that appeared after the caller's check too). A file system without
// RENAME_NOREPLACE gets a new link then the old name's removal for a file;
// a folder there is renamed only while the name is free.
bool renameNoReplace(int folderFd, const std::string& from, const std::string& to, bool isFolder)
{
    if (::renameat2(folderFd, from.c_str(), folderFd, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // These two codes can mean that the kernel or file system lacks the call or its flag, so the
    // other ways are tried. With other codes, such as EEXIST, errno is left for the caller to
    // read.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (!isFolder)
    {
        // linkat() fails with EEXIST if the new name is there, so the check and the taking of the
        // name are one step. For a moment the file has both names.
        if (::linkat(folderFd, from.c_str(), folderFd, to.c_str(), 0) != 0)
            return false;
        if (::unlinkat(folderFd, from.c_str(), 0) != 0)
        {
            // Taking back the new link may change errno, so the reason for the failure is kept
            // over that call. The file is then left under its old name alone.
            const int err = errno;
            ::unlinkat(folderFd, to.c_str(), 0);
            errno = err;
            return false;
        }
        return true;
    }
    struct stat st;
    if (::fstatat(folderFd, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
    {
        // Set by hand because fstatat() has just succeeded; the rename request tells a taken name
        // from other failures by this code.
        errno = EEXIST;
        return false;
    }
    return ::renameat(folderFd, from.c_str(), folderFd, to.c_str()) == 0;
}

// Repeats until everything is written, since write() may take just a part: of 65536 bytes it might
// accept 40000, and the next round offers the remaining 25536. A signal before any byte was
// written is no failure.
bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Copies a file into the folder under the name: a new part file beside it
// (".zv-copy-<uuid>", made exclusively and held), every write checked, synced, stamped
// with the type, then renamed over the name. The old file stays whole
// until that rename; on failure the new file goes. A link of that name is
// followed to the file it names, which is replaced, and stays a link; a
// pipe, device or socket there, or a link to anything but a file, is never
// replaced: `refused` gets its type (as ResolveSaveTarget gives it).
bool copyFileInto(int folderFd, const std::string& name, const std::string& source, const std::string& type, int& err,
                  unsigned& refused, bool followLink = true)
{
    struct stat there;
    if (::fstatat(folderFd, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0)
    {
        // followLink is false in the nested call below, so a link is followed once at most. If the
        // resolved name has become a link by then, it falls to the type test further down and is
        // refused.
        if (S_ISLNK(there.st_mode) && followLink)
        {
            // The folder is reached through its descriptor, as it was walked.
            const ORX::SaveTarget target =
                ORX::ResolveSaveTarget("/proc/self/fd/" + std::to_string(folderFd) + "/" + name);
            // Leaves err untouched: the caller tells a refusal from a system error by a nonzero
            // refused.
            if (!target.replaceable() || target.type == S_IFLNK)
            {
                refused = target.type;
                return false;
            }
            // Splits the resolved path into folder and name: "/data/docs/a.txt" gives "/data/docs"
            // and "a.txt". For "/a.txt" the slash is at 0 and the folder would come out empty,
            // hence the separate "/".
            const size_t slash = target.path.rfind('/');
            const std::string folder = slash == 0 ? std::string("/") : target.path.substr(0, slash);
            LocalFd linkedFolder(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (!linkedFolder)
            {
                err = errno;
                return false;
            }
            // Running again in the linked file's own folder puts the part file beside that file. A
            // rename cannot cross file systems, and the link may point to another one.
            return copyFileInto(linkedFolder.get(), target.path.substr(slash + 1), source, type, err, refused, false);
        }
        // A folder passes here because it is dealt with later, once the new file is complete.
        if (!S_ISREG(there.st_mode) && !S_ISDIR(there.st_mode))
        {
            refused = there.st_mode & S_IFMT;
            return false;
        }
    }
    // Links are followed for the source, and the type is read from the open descriptor, so it
    // belongs to the very file that gets copied.
    LocalFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st;
    if (!in || ::fstat(in.get(), &st) != 0)
    {
        err = errno;
        return false;
    }
    if (!S_ISREG(st.st_mode))
    {
        err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    // A fresh name for each copy keeps two copies to the same destination from sharing a part
    // file. It must begin with ".", or listNames() would show unfinished files.
    const std::string temp =
        part_files::kCopyPrefix + zvplatform::utf::Utf16ToUtf8(zvplatform::PlatformString::uuid().units());
    LocalFd out(part_files::createLockedPartFileAt(folderFd, temp, O_WRONLY, 0666));
    if (!out)
    {
        err = errno;
        return false;
    }
    // The writer's lock lasts until the file is renamed into place.
    LocalFd lock(::dup(out.get()));
    // The code is passed by value, so errno is read before reset() and unlinkat() can overwrite
    // it. Once the part file exists, each error has to leave through here, or the file would stay
    // behind.
    auto fail = [&](int code) {
        err = code;
        out.reset();
        ::unlinkat(folderFd, temp.c_str(), 0);
        return false;
    };
    // 1 << 16 is 65536 bytes per round, kept on the heap because a buffer of that size is a burden
    // on a thread's stack.
    std::vector<char> buffer(1 << 16);
    while (true)
    {
        const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(errno);
        if (n == 0)
            break;
        // A write that takes 0 bytes counts as a failure but sets no errno; EIO stands in when
        // errno is 0, so that the error never reads as success.
        if (!writeAll(out.get(), buffer.data(), size_t(n)))
            return fail(errno ? errno : EIO);
    }
    // The size is one more than the text so that the closing NUL is stored with it. The type is
    // put on the part file, so the file already carries it when it appears under its real name.
    if (!type.empty()) // a file system without user attributes keeps none
        ::fsetxattr(out.get(), ZVFileAttributes::kUTIAttribute, type.c_str(), type.size() + 1, 0);
    // Comes before the rename so that the name does not point to a file whose contents have yet to
    // reach the disk.
    if (::fsync(out.get()) != 0)
        return fail(errno);
    // Some file systems report a write error only at close, so the result is checked. release()
    // has emptied out by then, which keeps fail() from closing the same number twice.
    if (::close(out.release()) != 0)
        return fail(errno);
    // A folder of that name goes first (a file replaces a file or a link
    // whole in the rename).
    struct stat old;
    // A file cannot be renamed over a folder. The folder goes only now, when the new file is
    // written and closed, so an earlier failure costs nothing; a failure within the removal itself
    // may leave it partly emptied.
    if (::fstatat(folderFd, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(old.st_mode))
    {
        int removeErr = 0;
        if (!removeTree(folderFd, name, removeErr))
            return fail(removeErr);
    }
    if (::renameat(folderFd, temp.c_str(), folderFd, name.c_str()) != 0)
        return fail(errno);
    return true;
}

// Works on bytes, so a character of several UTF-8 bytes becomes several escapes: a space turns
// into "%20" and "é" into "%C3%A9". "/" is kept, as the text is a whole path, while "%" is escaped
// so that unescapeURL() gets the path back.
std::string escapeForURL(const std::string& path)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path)
    {
        if (std::isalnum(c) || std::strchr("/-._~!$&'()*+,;=:@", c))
            out += char(c);
        else
        {
            out += '%';
            // The high four bits come first: the space, 0x20, has 2 and then 0.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string unescapeURL(const std::string& text, bool& ok)
{
    ok = true;
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
        {
            out += text[i];
            continue;
        }
        // Two hex digits must follow. In "%4" the index i + 2 is 2 and equals the size, so it is
        // refused, while "%41" has size 3 and gives "A". The check also keeps std::stoi() from
        // throwing on text that is no number.
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
        {
            // An empty result alone could also come from empty input; ok is what tells the two
            // apart.
            ok = false;
            return std::string();
        }
        out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    return out;
}

// The text with its "%@" filled.
std::u16string fillPlaceholder(std::u16string text, const std::u16string& value)
{
    // Only the first "%@" is filled; a text without one, such as a translation that dropped it, is
    // returned as it is.
    const size_t at = text.find(u"%@");
    if (at != std::u16string::npos)
        text.replace(at, 2, value);
    return text;
}

// 5 s and 500000000 ns give 5.5. For present-day times a double is good to somewhat under a
// microsecond, so two very close stamps can come out equal.
double secondsOf(const struct timespec& t)
{
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

// Items.

std::string RVLocalRepositoryItem::parentItemURI() const
{
    const std::string& uri = itemURI();
    if (uri == "/" || uri.empty())
        return std::string();
    // "/a/b" gives "/a". For "/a" the slash is at 0, where cutting would leave nothing, so the
    // root is named instead; the root itself has no parent and gives the empty string above.
    const size_t slash = uri.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : uri.substr(0, slash);
}

std::u16string RVLocalRepositoryItem::searchFileName() const
{
    // Only the composition is evened out; letter case is kept.
    return composedForm(baseFilename(), false);
}

std::u16string RVPrecomposedForm(const std::u16string& text)
{
    return composedForm(text, false);
}

std::u16string RVDecomposedForm(const std::u16string& text)
{
    // The counterpart of RVPrecomposedForm(): "é" becomes "e" followed by U+0301. On an ICU
    // failure the text is returned unchanged.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status) || !nfd)
        return text;
    icu::UnicodeString decomposed = nfd->normalize(icu::UnicodeString(text.data(), int32_t(text.size())), status);
    if (U_FAILURE(status))
        return text;
    return std::u16string(decomposed.getBuffer(), decomposed.getBuffer() + decomposed.length());
}

std::u16string RVNameMatchKey(const std::u16string& text)
{
    // Names that differ only in letter case or in composition share a key, so "É" and "e" followed
    // by U+0301 match. requestItemNamed() compares by the same form; a change here alone would
    // make the two disagree.
    return composedForm(text, true);
}

bool RVLocalRepositoryItem::isInboxFolder() const
{
    const std::string& uri = itemURI();
    // The slash in the compared prefixes matters: "/Inbox/a" is inside, "/Inbox2" is not. Both
    // spellings, with and without the leading "/", are accepted, and letter case counts.
    return uri == "/Inbox" || uri.compare(0, 7, "/Inbox/") == 0 || uri == "Inbox" || uri.compare(0, 6, "Inbox/") == 0;
}

// The repository.

RVLocalRepository::RVLocalRepository(std::string repositoryID, const std::string& rootPath,
                                     pf::Ref<RVLocalPreviewGenerator> previewGenerator)
    : RVRepository(std::move(repositoryID)), m_previewGenerator(std::move(previewGenerator))
{
    // Standardized: no "." segments, no doubled or trailing "/".
    std::string root = rootPath.empty() ? std::string() : std::filesystem::path(rootPath).lexically_normal().string();
    // Normalizing turns "/data//docs/./" into "/data/docs/", and this drops the last "/". Paths
    // are formed as root plus URI, and a URI brings its own "/". A root of "/" alone is kept.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    m_root = root;
}

// Observers are called with true while the old name still stands and with false once the new one
// is set, so the assignment must stay between the two calls. Setting the same name again tells
// them nothing.
void RVLocalRepository::setDisplayName(const std::u16string& name)
{
    if (name == m_displayName)
        return;
    tellKeyPathObservers(RVRepositoryDisplayNameKeyPath, true);
    m_displayName = name;
    tellKeyPathObservers(RVRepositoryDisplayNameKeyPath, false);
}

void RVLocalRepository::setIcon(const std::shared_ptr<const pf::Image>& icon)
{
    // Compares pointers, not pictures: another image object with the same contents counts as a
    // change.
    if (icon == m_icon)
        return;
    tellKeyPathObservers(RVRepositoryIconKeyPath, true);
    m_icon = icon;
    tellKeyPathObservers(RVRepositoryIconKeyPath, false);
}

RVLocalRepository::~RVLocalRepository()
{
    // No search thread reads the tree of a repository that is gone.
    for (const auto& weak : m_searches)
        if (const pf::Ref<RVLocalSearchRequest> search = weak.lock())
        {
            // Asked to stop before being waited for. Both must happen here, since the searches
            // were given a bare pointer to this repository, which is about to go.
            search->cancel();
            search->join();
        }
}

pf::Ref<RVRequest> RVLocalRepository::requestSearchForKeywordsInName(const std::u16string& keywords,
                                                                     const Delegate& d, const Info& info)
{
    // The list holds weak references, which do not keep a search alive. Dropping the dead ones on
    // every new search keeps it from growing without end.
    m_searches.erase(std::remove_if(m_searches.begin(), m_searches.end(), [](const auto& w) { return w.expired(); }),
                     m_searches.end());
    auto search = pf::make<RVLocalSearchRequest>(this, d, info, keywords);
    // Entered before the start, so that no running search is unknown to the destructor.
    m_searches.push_back(search);
    search->start();
    return search;
}

std::string RVLocalRepository::fileURLOfPath(const std::string& path)
{
    return "file://" + escapeForURL(path);
}

std::string RVLocalRepository::absolutePathOfItem(const std::string& uri) const
{
    std::vector<std::string> parts;
    // Text work only: nothing is looked up on disk, so the path may name a missing file, and its
    // spelling is the caller's, not the stored one. Empty means no root or a malformed URI.
    if (m_root.empty() || !splitURI(uri, parts))
        return std::string();
    return uri == "/" ? m_root : m_root + uri;
}

namespace {

// Makes the item for the entry of an open folder (folderURI its URI).
pf::Ref<RVRepositoryItem> makeLocalItem(RVLocalRepository& repository, int folderFd, const std::string& folderURI,
                                        const std::string& name, ZVError* error)
{
    // An empty name stands for the open folder itself, which is how itemAtRelativePath() asks for
    // the root.
    const std::string uri = name.empty() ? "/" : joinURI(folderURI, name);
    struct stat st;
    const int rc = name.empty() ? ::fstat(folderFd, &st) : ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW);
    // The entry itself is examined, not what it points to, and a link is reported as ENOENT, in
    // keeping with openChildFolder().
    if (rc != 0 || S_ISLNK(st.st_mode))
    {
        if (error)
            *error = posixError(rc != 0 ? errno : ENOENT);
        return nullptr;
    }
    const std::string root = repository.rootDirectoryPath();
    // The root has no entry name to show, so the last component of its path is used: "/srv/docs"
    // shows as "docs".
    const std::string shown = name.empty() ? std::filesystem::path(root).filename().string() : name;
    const std::u16string displayName = RVUtf16(shown);
    // A name with bytes that turned into no text cannot be shown or asked for again, so there is
    // no item for it. The second test lets a root of "/" pass, whose shown name is empty to begin
    // with.
    if (displayName.empty() && !shown.empty())
    {
        if (error)
            *error = missingFileError();
        return nullptr;
    }
    const std::string path = uri == "/" ? root : root + uri;
    RVLocalRepositoryItem::FileAttributes attributes;
    // The size a file system gives for a folder says nothing about its contents, so folders report
    // 0.
    attributes.size = S_ISDIR(st.st_mode) ? 0 : uint64_t(st.st_size);
    attributes.creationDate = secondsOf(st.st_ctim);
    attributes.modificationDate = secondsOf(st.st_mtim);
    std::string uti = ZVFileAttributes(path).fileUTI();
    // Items of a repository that is not local get an empty path, and requestPreviewForItem()
    // leaves those to the base class.
    const bool local = repository.isLocal();
    return pf::make<RVLocalRepositoryItem>(&repository, uri, displayName, attributes, std::move(uti),
                                           local ? path : std::string(), local);
}

} // namespace

pf::Ref<RVRepositoryItem> RVLocalRepository::itemAtRelativePath(const std::string& uri, ZVError* error) const
{
    // An item keeps a non-const pointer to its repository; the cast serves only to hand that over,
    // and the lookup changes nothing here.
    auto& self = const_cast<RVLocalRepository&>(*this);
    std::vector<std::string> parts;
    if (!splitURI(uri, parts))
    {
        if (error)
            *error = invalidNameError();
        return nullptr;
    }
    int err = 0;
    // The root has no parent folder to look it up in, so it is opened and described through its
    // own descriptor.
    if (parts.empty())
    {
        LocalFd root = walkFolders(m_root, parts, 0, false, err);
        if (!root)
        {
            if (error)
                *error = posixError(err);
            return nullptr;
        }
        return makeLocalItem(self, root.get(), "/", std::string(), error);
    }
    // For "/a/b/c" this opens "a" and "b"; "c" is then looked up by name and need not be a folder.
    LocalFd folder = walkFolders(m_root, parts, parts.size() - 1, false, err);
    if (!folder)
    {
        if (error)
            *error = posixError(err);
        return nullptr;
    }
    const std::string name = storedName(folder.get(), parts.back());
    if (name.empty())
    {
        if (error)
            *error = posixError(ENOENT);
        return nullptr;
    }
    // Uses the stored spellings throughout, so the item's URI can differ in its bytes from the URI
    // that was asked for.
    return makeLocalItem(self, folder.get(), uriOf(parts, parts.size() - 1), name, error);
}

pf::Ref<RVRepositoryItem> RVLocalRepository::requestRootItemSyncReturningError(ZVError* error)
{
    return itemAtRelativePath("/", error);
}

pf::Ref<RVRepositoryItem> RVLocalRepository::itemAtURL(const std::string& url) const
{
    std::string rest;
    if (url.compare(0, 7, "file://") != 0)
        return nullptr;
    rest = url.substr(7);
    if (rest.compare(0, 9, "localhost") == 0)
        rest = rest.substr(9);
    bool ok = false;
    const std::string path = unescapeURL(rest, ok);
    if (!ok || m_root.empty())
        return nullptr;
    // The URL's path may carry a prefix before the root (a private-folder
    // prefix); the root must end at a component boundary.
    for (size_t at = path.find(m_root); at != std::string::npos; at = path.find(m_root, at + 1))
    {
        // With root "/data/docs" and path "/private/data/docs/a.txt" the root is found at 8 and
        // ends at 18, where a "/" follows, so the URI is "/a.txt". In "/data/docs2/x" a "2"
        // follows and the search goes on. The first place that fits decides, even if no item is
        // found there.
        const size_t end = at + m_root.size();
        if (end == path.size())
            return itemAtRelativePath("/", nullptr);
        if (path[end] == '/')
            return itemAtRelativePath(path.substr(end), nullptr);
    }
    return nullptr;
}

bool RVLocalRepository::moveRepositoryItem(const RVRepositoryItem& item, const std::string& folderURI, ZVError* error)
{
    std::vector<std::string> from, to;
    // The root cannot be moved: its URI has no components, so from comes out empty.
    if (!splitURI(item.itemURI(), from) || from.empty() || !splitURI(folderURI, to))
    {
        if (error)
            *error = invalidNameError();
        return false;
    }
    int err = 0;
    LocalFd source = walkFolders(m_root, from, from.size() - 1, false, err);
    // Walked only if the source was found, so err keeps the first failure. The target folder must
    // exist already, as nothing is created on the way.
    LocalFd target = source ? walkFolders(m_root, to, to.size(), false, err) : LocalFd();
    const std::string name = source ? storedName(source.get(), from.back()) : std::string();
    if (source && target && name.empty())
        err = ENOENT;
    // The item keeps its stored name. If the target folder already has that name, the rename fails
    // with EEXIST and both items stay as they are.
    if (!source || !target || name.empty() ||
        ::renameat2(source.get(), name.c_str(), target.get(), name.c_str(), RENAME_NOREPLACE) != 0)
    {
        // A nonzero err comes from the walk or the lookup. If it is 0, the rename itself failed
        // and errno holds the reason.
        if (error)
            *error = posixError(err ? err : errno);
        return false;
    }
    return true;
}

bool RVLocalRepository::validateReturningError(ZVError* error)
{
    struct stat st;
    // stat() follows links, so a root that is a link to a folder is valid here, just as
    // walkFolders() accepts it.
    if (!m_root.empty() && ::stat(m_root.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return true;
    if (error)
        *error = RVClientError(
            -1, u"Folder Could not be Found",
            RVLocalizedString(u"One of the folders the application is searching for could not be found, or is not a folder"));
    return false;
}

bool RVLocalRepository::canGeneratePreviewForItem(const RVRepositoryItem& item) const
{
    // The generator may be null, in which case no item has a preview.
    return m_previewGenerator && !item.isDirectory() && m_previewGenerator->canHandleFileType(item.fileUTI());
}

pf::Ref<RVRequest> RVLocalRepository::requestPreviewForItem(const pf::Ref<RVRepositoryItem>& item, float width,
                                                            float height, const Delegate& d, const Info& info)
{
    // The generator gets only items of this repository that have a type it handles and a path on
    // disk; the rest, a null item included, go to the base class.
    if (!item || item->repository() != this || !canGeneratePreviewForItem(*item) || item->absolutePath().empty())
        return RVRepository::requestPreviewForItem(item, width, height, d, info);
    return m_previewGenerator->requestPreviewForItem(item, width, height, d, info);
}

// Running the records.

void RVLocalRepository::runStep(RVLocalRepositoryRequest& record, const Work& work)
{
    // Abort is tested before cancel because it must end without a word, while a cancelled record
    // still tells its delegate. Both are looked at only here: once the work has begun, runStep()
    // sees it through and reports success or failure.
    if (record.isAborted())
    {
        record.endSilently();
        return;
    }
    if (record.isCanceled())
    {
        record.notifyDelegateThatRequestCancelled();
        return;
    }
    record.notifyDelegateThatRequestBegan();
    ZVError error;
    // The work must have set its response before returning true, and must have filled error before
    // returning false, because the delegate is told straight away.
    if (work(record, error))
        record.notifyDelegateThatRequestSucceeded();
    else
        record.notifyDelegateThatRequestFailedWithError(error);
}

void RVLocalRepository::scheduleRun(const pf::Ref<RVLocalRepositoryRequest>& record, Work work)
{
    // The closure shares ownership of the record, so the record lasts until the step has run even
    // if the caller lets go of it. The steps hold the repository as a bare pointer, so it must
    // still exist when they run.
    scheduleStep([record, work = std::move(work)]() { runStep(*record, work); });
}

pf::Ref<RVRequest> RVLocalRepository::requestRenameItem(const pf::Ref<RVRepositoryItem>& item,
                                                        const std::u16string& newName, const Delegate& d,
                                                        const Info& info)
{
    auto record = pf::make<RVRenamePathRequest>(this, d, info);
    record->repositoryItem = item;
    record->newItemName = newName;
    // The arguments are checked inside the step and not in the call, so bad input also reaches the
    // caller as a failed request through the delegate.
    scheduleRun(record, [this](RVLocalRepositoryRequest& r, ZVError& error) {
        auto& rename = static_cast<RVRenamePathRequest&>(r);
        const std::u16string shown = rename.repositoryItem ? rename.repositoryItem->displayName() : std::u16string();
        std::vector<std::string> parts;
        const std::string newName = zvplatform::utf::Utf16ToUtf8(rename.newItemName);
        // Converting the new name to UTF-8 and back must give the same text. A name the conversion
        // cannot carry would otherwise be stored as something else than was asked for.
        if (!rename.repositoryItem || !splitURI(rename.repositoryItem->itemURI(), parts) || parts.empty() ||
            !plainName(newName) || RVUtf16(newName) != rename.newItemName)
        {
            error = invalidNameError();
            return false;
        }
        int err = 0;
        LocalFd folder = walkFolders(m_root, parts, parts.size() - 1, false, err);
        const std::string oldName = folder ? storedName(folder.get(), parts.back()) : std::string();
        struct stat st;
        // An empty oldName also covers a parent folder that could not be opened, and the test
        // order keeps fstatat() from running then.
        if (oldName.empty() || ::fstatat(folder.get(), oldName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            S_ISLNK(st.st_mode))
        {
            error = RVClientError(-1, u"Rename Error",
                                  fillPlaceholder(RVLocalizedString(u"The item being renamed, \"%@\", is missing."), shown));
            return false;
        }
        const std::u16string taken =
            fillPlaceholder(RVLocalizedString(u"The name \"%@\" is already taken. Please choose a different name."),
                                     rename.newItemName);
        // The second test finds a name that is there in another Unicode form, which would look the
        // same to the user but differ in bytes.
        if (::fstatat(folder.get(), newName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || !storedName(folder.get(), newName).empty())
        {
            error = RVClientError(-1, u"Rename Error", taken);
            return false;
        }
        if (!renameNoReplace(folder.get(), oldName, newName, S_ISDIR(st.st_mode)))
        {
            // A name taken between the check above and the rename shows up as EEXIST and gets the
            // same message as one found by the check.
            error = errno == EEXIST ? RVClientError(-1, u"Rename Error", taken) : posixError(errno);
            return false;
        }
        pf::Ref<RVRepositoryItem> renamed =
            makeLocalItem(*this, folder.get(), uriOf(parts, parts.size() - 1), newName, &error);
        // Set even when null; makeLocalItem() has then filled error, and the request ends as
        // failed although the rename was done.
        r.setResponse(renamed);
        return renamed != nullptr;
    });
    return record;
}

pf::Ref<RVRequest> RVLocalRepository::requestDeleteItem(const pf::Ref<RVRepositoryItem>& item, const Delegate& d,
                                                        const Info& info)
{
    auto record = pf::make<RVRepositoryItemRequest>(this, d, info);
    record->repositoryItem = item;
    scheduleRun(record, [this](RVLocalRepositoryRequest& r, ZVError& error) {
        auto& del = static_cast<RVRepositoryItemRequest&>(r);
        std::vector<std::string> parts;
        // The root itself is never removed.
        if (!del.repositoryItem || !splitURI(del.repositoryItem->itemURI(), parts) || parts.empty())
        {
            error = invalidNameError();
            return false;
        }
        int err = 0;
        LocalFd folder = walkFolders(m_root, parts, parts.size() - 1, false, err);
        const std::string name = folder ? storedName(folder.get(), parts.back()) : std::string();
        // err is still 0 when the folder was opened but the name was not in it, hence the fallback
        // to ENOENT.
        if (name.empty())
        {
            error = posixError(err ? err : ENOENT);
            return false;
        }
        // A folder goes with all its contents, and a failure partway does not bring back what was
        // already removed.
        if (!removeTree(folder.get(), name, err))
        {
            error = posixError(err);
            return false;
        }
        return true;
    });
    return record;
}

pf::Ref<RVRequest> RVLocalRepository::requestCreateDirectoryNamed(const std::u16string& name,
                                                                  const pf::Ref<RVRepositoryItem>& parent,
                                                                  const Delegate& d, const Info& info)
{
    auto record = pf::make<RVRelativePathRequest>(this, d, info);
    const std::string folderName = zvplatform::utf::Utf16ToUtf8(name);
    // Checked before joining, because the joined path no longer shows the mistake: "a/b" would
    // pass as two good components and make two folders. The result travels to the step in the
    // closure, so the failure still comes through the delegate.
    const bool valid = parent && plainName(folderName) && RVUtf16(folderName) == name;
    if (valid)
        record->relativePath = joinURI(parent->itemURI(), folderName);
    scheduleRun(record, [this, valid](RVLocalRepositoryRequest& r, ZVError& error) {
        auto& create = static_cast<RVRelativePathRequest&>(r);
        std::vector<std::string> parts;
        if (!valid || !splitURI(create.relativePath, parts) || parts.empty())
        {
            error = invalidNameError();
            return false;
        }
        int err = 0;
        // Missing folders on the way are made too.
        LocalFd folder = walkFolders(m_root, parts, parts.size() - 1, true, err);
        if (!folder)
        {
            error = posixError(err);
            return false;
        }
        // A new folder only: a name already there (or one that appears
        // before the folder is made) is refused, nothing is taken over.
        const std::string name = parts.back();
        const std::u16string taken =
            fillPlaceholder(RVLocalizedString(u"The name \"%@\" is already taken. Please choose a different name."),
                            RVUtf16(name));
        // Catches a name kept in another Unicode form, which mkdirat() would not see as the same.
        if (!storedName(folder.get(), name).empty())
        {
            error = RVClientError(-1, u"Add Folder Error", taken);
            return false;
        }
        // The deciding step, since mkdirat() never takes over an existing entry. The mode 0777 is
        // narrowed by the process's umask.
        if (::mkdirat(folder.get(), name.c_str(), 0777) != 0)
        {
            error = errno == EEXIST ? RVClientError(-1, u"Add Folder Error", taken) : posixError(errno);
            return false;
        }
        pf::Ref<RVRepositoryItem> made = makeLocalItem(*this, folder.get(), uriOf(parts, parts.size() - 1), name, &error);
        r.setResponse(made);
        return made != nullptr;
    });
    return record;
}

pf::Ref<RVRequest> RVLocalRepository::requestContentsOfDirectory(const pf::Ref<RVRepositoryItem>& folder,
                                                                 const Delegate& d, const Info& info)
{
    auto record = pf::make<RVRelativePathRequest>(this, d, info);
    // Without a folder the path is empty, which splitURI() refuses, so the request fails with the
    // invalid name error and does not list the root.
    record->relativePath = folder ? folder->itemURI() : std::string();
    scheduleRun(record, [this](RVLocalRepositoryRequest& r, ZVError& error) {
        auto& list = static_cast<RVRelativePathRequest&>(r);
        std::vector<std::string> parts;
        if (!splitURI(list.relativePath, parts))
        {
            error = invalidNameError();
            return false;
        }
        int err = 0;
        LocalFd fd = walkFolders(m_root, parts, parts.size(), false, err);
        std::vector<std::string> names;
        // err comes from whichever of the two failed, since listNames() is not tried without an
        // open folder.
        if (!fd || !listNames(fd.get(), names, err))
        {
            error = posixError(err);
            return false;
        }
        // Built after the walk, so the items' URIs carry the folders' stored spellings.
        const std::string uri = uriOf(parts, parts.size());
        auto items = pf::make<RVRepositoryItemList>();
        // Entries that vanish meanwhile, links and names that are no text
        // are left out.
        for (const std::string& name : names)
            if (pf::Ref<RVRepositoryItem> item = makeLocalItem(*this, fd.get(), uri, name, nullptr))
                items->items.push_back(item);
        // Called before the list becomes the response, so whatever it does to the list is in place
        // when the delegate hears of success.
        addListedItems(uri, *items);
        r.setResponse(items);
        return true;
    });
    return record;
}

namespace {

// The copy step of add and replace.
bool runLocalCopy(RVLocalRepository& repository, RVCopyLocalItemRequest& copy, ZVError& error)
{
    std::vector<std::string> parts;
    // The root itself is never replaced.
    if (!splitURI(copy.destinationRelativePath, parts) || parts.empty())
    {
        error = invalidNameError();
        return false;
    }
    int err = 0;
    // Folders on the way are not created here, unlike for a new folder: the destination's parent
    // must exist.
    LocalFd folder = walkFolders(repository.rootDirectoryPath(), parts, parts.size() - 1, false, err);
    if (!folder)
    {
        error = posixError(err);
        return false;
    }
    // Taking the stored spelling makes the copy replace a file kept in another Unicode form, not
    // put a second one beside it. If there is none, the name is used as asked for.
    std::string name = storedName(folder.get(), parts.back());
    if (name.empty())
        name = parts.back();
    unsigned refused = 0;
    struct stat there;
    const bool throughLink =
        ::fstatat(folder.get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(there.st_mode);
    if (!copyFileInto(folder.get(), name, copy.sourcePath, copy.documentUTI, err, refused))
    {
        // The refused value is the file type of what stands in the way and is never 0 for a
        // refusal; err was not set in that case.
        if (refused != 0)
        {
            std::u16string reason = RVLocalizedString(u"\"%@\" is %@, not a regular file: nothing was saved over it.");
            // Each round fills the first "%@" still there, so the name goes in first and the kind
            // of entry second. A translation has to keep that order.
            for (const std::u16string& value : {RVUtf16(name), RVUtf16(ORX::SaveTargetKind(refused))})
            {
                const size_t at = reason.find(u"%@");
                if (at != std::u16string::npos)
                    reason.replace(at, 2, value);
            }
            error = RVClientError(-1, u"Save Error", reason);
        }
        else
            error = posixError(err);
        return false;
    }
    // Saved through a link, which stays: a link is no item of the
    // repository, so the answer names none.
    if (throughLink)
        return true;
    pf::Ref<RVRepositoryItem> item = makeLocalItem(repository, folder.get(), uriOf(parts, parts.size() - 1), name, &error);
    copy.setResponse(item);
    return item != nullptr;
}

} // namespace

bool RVLocalRepository::copyIn(RVCopyLocalItemRequest& record, ZVError& error)
{
    return runLocalCopy(*this, record, error);
}

pf::Ref<RVRequest> RVLocalRepository::requestAddFileAtPath(const std::string& path,
                                                           const pf::Ref<RVRepositoryItem>& folder,
                                                           const std::u16string& name, const std::string& type,
                                                           const Delegate& d, const Info& info)
{
    auto record = pf::make<RVCopyLocalItemRequest>(this, d, info);
    const std::string fileName = zvplatform::utf::Utf16ToUtf8(name);
    // The same test as for a rename: one plain component that survives the conversion both ways.
    const bool valid = plainName(fileName) && RVUtf16(fileName) == name;
    record->sourcePath = path.empty() ? path : std::filesystem::path(path).lexically_normal().string();
    // A bad name leaves the destination empty, and the step then fails with the invalid name
    // error.
    record->destinationRelativePath = valid ? joinURI(folder ? folder->itemURI() : std::string("/"), fileName) : "";
    // A missing folder, or one without a URI, also empties the destination, so the file does not
    // end up in the root by accident.
    if (valid && (!folder || folder->itemURI().empty()))
        record->destinationRelativePath = std::string();
    record->documentUTI = type;
    // Unlike a rename or a new folder, an add does not refuse a taken name: the copy replaces the
    // file, or even the folder, that has it.
    scheduleRun(record, [this](RVLocalRepositoryRequest& r, ZVError& error) {
        return copyIn(static_cast<RVCopyLocalItemRequest&>(r), error);
    });
    return record;
}

pf::Ref<RVRequest> RVLocalRepository::requestReplaceItem(const pf::Ref<RVRepositoryItem>& item,
                                                         const std::string& path, const std::string& type,
                                                         const Delegate& d, const Info& info)
{
    auto record = pf::make<RVCopyLocalItemRequest>(this, d, info);
    record->sourcePath = path.empty() ? path : std::filesystem::path(path).lexically_normal().string();
    // Only the URI is kept, so the item is looked up again when the step runs. If it has gone by
    // then, the copy creates it anew, provided its folder is still there.
    record->destinationRelativePath = item ? item->itemURI() : std::string();
    record->documentUTI = type;
    scheduleRun(record, [this](RVLocalRepositoryRequest& r, ZVError& error) {
        return copyIn(static_cast<RVCopyLocalItemRequest&>(r), error);
    });
    return record;
}

pf::Ref<RVRequest> RVLocalRepository::requestDownloadItem(const pf::Ref<RVRepositoryItem>& item, const std::string&,
                                                          const Delegate& d, const Info& info)
{
    auto record = pf::make<RVRelativePathRequest>(this, d, info);
    record->relativePath = item ? item->itemURI() : std::string();
    scheduleRun(record, [this](RVLocalRepositoryRequest& r, ZVError& error) {
        // The file stays where it is: the answer is its own URL.
        auto& download = static_cast<RVRelativePathRequest&>(r);
        // Looked up afresh, because the item in hand may describe a file that has since been
        // removed. The reason for a failed lookup is dropped in favour of one message.
        pf::Ref<RVRepositoryItem> now = itemAtRelativePath(download.relativePath, nullptr);
        if (!now)
        {
            error = missingFileError();
            return false;
        }
        // The root's URI is left out because adding it would end the path in "/". For other items
        // the fresh item's URI is used, so the URL has the spelling on disk.
        r.setResponse(pf::make<RVURLResponse>(fileURLOfPath(m_root + (now->itemURI() == "/" ? "" : now->itemURI()))));
        return true;
    });
    return record;
}

pf::Ref<RVRequest> RVLocalRepository::requestItemAtURI(const std::string& uri, const Delegate& d, const Info& info)
{
    auto record = pf::make<RVRelativePathRequest>(this, d, info);
    record->relativePath = uri;
    scheduleRun(record, [this](RVLocalRepositoryRequest& r, ZVError& error) {
        pf::Ref<RVRepositoryItem> item = itemAtRelativePath(static_cast<RVRelativePathRequest&>(r).relativePath, &error);
        // Set to null on failure too; error then already holds the reason given by the lookup.
        r.setResponse(item);
        return item != nullptr;
    });
    return record;
}

pf::Ref<RVRequest> RVLocalRepository::requestItemNamed(const std::u16string& name,
                                                       const pf::Ref<RVRepositoryItem>& folder, const Delegate& d,
                                                       const Info& info)
{
    auto record = pf::make<RVItemNamedRequest>(this, d, info);
    record->displayName = name;
    record->parentDirectory = folder;
    scheduleRun(record, [this](RVLocalRepositoryRequest& r, ZVError& error) {
        auto& named = static_cast<RVItemNamedRequest&>(r);
        const std::string wanted = zvplatform::utf::Utf16ToUtf8(named.displayName);
        std::vector<std::string> parts;
        if (!plainName(wanted) || RVUtf16(wanted) != named.displayName || !named.parentDirectory)
        {
            error = invalidNameError();
            return false;
        }
        int err = 0;
        // A bad folder URI gives an empty descriptor, so it ends, like a folder that cannot be
        // opened or listed, in the missing file error at the bottom.
        LocalFd fd = splitURI(named.parentDirectory->itemURI(), parts)
                         ? walkFolders(m_root, parts, parts.size(), false, err)
                         : LocalFd();
        std::vector<std::string> names;
        if (fd && listNames(fd.get(), names, err))
        {
            // Letter case and the Unicode form of the stored name aside.
            const std::u16string key = composedForm(named.displayName, true);
            // "readme.TXT" finds "README.txt". With both "A" and "a" in the folder, "A" is taken
            // whichever was asked for, because the names are sorted by bytes. Hidden names are not
            // in the list and are not found.
            for (const std::string& candidate : names)
                if (composedForm(RVUtf16(candidate), true) == key)
                {
                    pf::Ref<RVRepositoryItem> item =
                        makeLocalItem(*this, fd.get(), uriOf(parts, parts.size()), candidate, nullptr);
                    // The first match decides: if it is a link or has just vanished, the search
                    // ends without trying later names.
                    if (!item)
                        break;
                    r.setResponse(item);
                    return true;
                }
        }
        error = missingFileError();
        return false;
    });
    return record;
}

pf::Ref<RVRequest> RVLocalRepository::requestRootURI(const Delegate& d, const Info& info)
{
    auto record = pf::make<RVLocalRepositoryRequest>(this, d, info);
    scheduleRun(record, [this](RVLocalRepositoryRequest& r, ZVError& error) {
        // Tests only the form of the path; whether the folder exists is for
        // validateReturningError() to tell.
        if (m_root.empty() || m_root[0] != '/')
        {
            error = RVClientError(-1, u"The root directory of a local repository was invalid");
            return false;
        }
        r.setResponse(pf::make<RVURLResponse>(fileURLOfPath(m_root)));
        return true;
    });
    return record;
}

pf::Ref<RVRequest> RVLocalRepository::requestRootItem(const Delegate& d, const Info& info)
{
    auto record = pf::make<RVLocalRepositoryRequest>(this, d, info);
    scheduleRun(record, [this](RVLocalRepositoryRequest& r, ZVError& error) {
        // Opened anew for each request, so a root that has been removed makes this fail with the
        // system's reason.
        pf::Ref<RVRepositoryItem> root = itemAtRelativePath("/", &error);
        r.setResponse(root);
        return root != nullptr;
    });
    return record;
}

/*
 * Remembers which file a document was read from and tells later whether that file, or the path to
 * it, has changed. take() and takePath() hold a duplicate descriptor together with a stamp;
 * takeRecorded() does the same if the file still matches an earlier stamp, and otherwise keeps
 * only path and stamp. Questions about the content go through the descriptor, questions about the
 * path through stat(), and both are compared with the stamp. A stamp passes through pf::Value to
 * outlast the process.
 */
#include "apps/kit/document/ZVOpenedFile.h"

#include "platform/runtime/PfValue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {
// toValue() and fromValue() share these names; changing one makes stamps stored earlier
// unreadable, and fromValue() then gives none.
const char16_t* const kStampDevice = u"Device";
const char16_t* const kStampInode = u"Inode";
const char16_t* const kStampSize = u"Size";
const char16_t* const kStampSeconds = u"ModifiedSeconds";
const char16_t* const kStampNanoseconds = u"ModifiedNanoseconds";
} // namespace

ZVFileStamp ZVFileStamp::of(const struct stat& st)
{
    ZVFileStamp s;
    s.device = uint64_t(st.st_dev);
    s.inode = uint64_t(st.st_ino);
    s.size = int64_t(st.st_size);
    s.modifiedSeconds = int64_t(st.st_mtim.tv_sec);
    s.modifiedNanoseconds = int64_t(st.st_mtim.tv_nsec);
    return s;
}

pf::Value ZVFileStamp::toValue() const
{
    // The unsigned numbers go as their bits: the archive's integers are
    // signed.
    return pf::Value(pf::Value::Dictionary{{kStampDevice, pf::Value(int64_t(device))},
                                           {kStampInode, pf::Value(int64_t(inode))},
                                           {kStampSize, pf::Value(size)},
                                           {kStampSeconds, pf::Value(modifiedSeconds)},
                                           {kStampNanoseconds, pf::Value(modifiedNanoseconds)}});
}

// Every entry is checked before any is read, so a partial dictionary never gives a half-filled
// stamp. The unsigned fields come back from their bits: an inode of 2^64 - 1 is stored as -1 and
// cast back to the same number.
std::optional<ZVFileStamp> ZVFileStamp::fromValue(const pf::Value& value)
{
    if (value.kind() != pf::Value::Kind::Dictionary)
        return std::nullopt;
    for (const char16_t* key : {kStampDevice, kStampInode, kStampSize, kStampSeconds, kStampNanoseconds})
        if (value[key].kind() != pf::Value::Kind::Integer)
            return std::nullopt;
    ZVFileStamp s;
    s.device = uint64_t(value[kStampDevice].toInt());
    s.inode = uint64_t(value[kStampInode].toInt());
    s.size = value[kStampSize].toInt();
    s.modifiedSeconds = value[kStampSeconds].toInt();
    s.modifiedNanoseconds = value[kStampNanoseconds].toInt();
    if (s.size < 0)
        return std::nullopt;
    return s;
}

bool ZVFileStamp::operator==(const ZVFileStamp& o) const
{
    return device == o.device && inode == o.inode && size == o.size && modifiedSeconds == o.modifiedSeconds &&
           modifiedNanoseconds == o.modifiedNanoseconds;
}

ZVOpenedFile::~ZVOpenedFile()
{
    reset();
}

// The stamp keeps its old numbers; they count only while a descriptor is held or m_recordedOnly is
// set, which stamp() checks.
void ZVOpenedFile::reset()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_recordedOnly = false;
    m_path.clear();
}

bool ZVOpenedFile::take(FILE* opened, const std::string& path)
{
    reset();
    // A duplicate stays open after the caller closes its stream, but shares that stream's file
    // offset, which is why reopen() avoids reading through it where it can.
    const int fd = opened ? ::fcntl(fileno(opened), F_DUPFD_CLOEXEC, 0) : -1;
    struct stat st;
    if (fd < 0)
        return false;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = path;
    m_stamp = ZVFileStamp::of(st);
    return true;
}

// The stream is only needed to take the file and is closed here; the duplicate lives on. When
// fopen() fails, take() never runs, so the reset drops whatever was held before.
bool ZVOpenedFile::takePath(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rbe");
    const bool taken = f && take(f, path);
    if (f)
        std::fclose(f);
    if (!taken)
        reset();
    return taken;
}

void ZVOpenedFile::takeRecorded(const std::string& path, const ZVFileStamp& recorded)
{
    if (takePath(path) && m_stamp == recorded)
        return;
    // Reached when the file is gone, is not a regular one or differs. With a recorded size of 4096
    // and 4100 now, the newly taken descriptor is dropped again. The reset comes first because it
    // clears the path and the flag set below.
    reset();
    m_path = path;
    m_stamp = recorded;
    m_recordedOnly = true;
}

std::optional<ZVFileStamp> ZVOpenedFile::stamp() const
{
    if (m_fd < 0 && !m_recordedOnly)
        return std::nullopt;
    return m_stamp;
}

// sameInode is for a look at the path, where a replacement may have the same size and time; a look
// through the descriptor always reaches the same file and needs no such test.
bool ZVOpenedFile::sameAsOpened(const struct stat& st, bool sameInode) const
{
    const ZVFileStamp now = ZVFileStamp::of(st);
    return (!sameInode || (now.device == m_stamp.device && now.inode == m_stamp.inode)) &&
           now.size == m_stamp.size && now.modifiedSeconds == m_stamp.modifiedSeconds &&
           now.modifiedNanoseconds == m_stamp.modifiedNanoseconds;
}

// A file renamed over the path does not matter here, because fstat() asks the held file and not
// the path.
bool ZVOpenedFile::contentKept() const
{
    struct stat st;
    return m_fd >= 0 && ::fstat(m_fd, &st) == 0 && sameAsOpened(st, false);
}

// The caller owns the returned stream and closes it.
FILE* ZVOpenedFile::reopen() const
{
    if (!contentKept())
        return nullptr;
    // A description of its own (its own offset), so that two readers never
    // move each other; without /proc, a copy of the descriptor read from
    // the start.
    int fd = ::open(("/proc/self/fd/" + std::to_string(m_fd)).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        // This duplicate shares its offset with m_fd, so it has to be moved to the start; if that
        // fails, no stream is given.
        fd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
        if (fd >= 0 && ::lseek(fd, 0, SEEK_SET) != 0)
        {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0)
        return nullptr;
    FILE* f = ::fdopen(fd, "rb");
    if (!f)
        ::close(fd);
    return f;
}

// Compares identity only, so a file written to since the open is still the same file.
bool ZVOpenedFile::isFileOf(FILE* stream) const
{
    struct stat st;
    return m_fd >= 0 && stream && ::fstat(fileno(stream), &st) == 0 && uint64_t(st.st_dev) == m_stamp.device &&
           uint64_t(st.st_ino) == m_stamp.inode;
}

bool ZVOpenedFile::changedAtPath() const
{
    // Asked before the descriptor test: a recorded-only file has no descriptor either and would
    // otherwise count as unchanged.
    if (m_recordedOnly)
        return true;
    if (m_fd < 0)
        return false;
    struct stat st;
    // With no permission to look, a change cannot be told, so it is not reported as one.
    if (::stat(m_path.c_str(), &st) != 0)
        return errno != EACCES; // gone (moved away or deleted) counts as changed
    return !sameAsOpened(st, true);
}

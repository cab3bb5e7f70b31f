#include "apps/kit/document/ZVOpenedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

ZVOpenedFile::~ZVOpenedFile()
{
    reset();
}

void ZVOpenedFile::reset()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

bool ZVOpenedFile::take(FILE* opened, const std::string& path)
{
    reset();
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
    m_device = uint64_t(st.st_dev);
    m_inode = uint64_t(st.st_ino);
    m_size = int64_t(st.st_size);
    m_modifiedSeconds = int64_t(st.st_mtim.tv_sec);
    m_modifiedNanoseconds = int64_t(st.st_mtim.tv_nsec);
    return true;
}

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

bool ZVOpenedFile::sameAsOpened(const struct stat& st, bool sameInode) const
{
    return (!sameInode || (uint64_t(st.st_dev) == m_device && uint64_t(st.st_ino) == m_inode)) &&
           int64_t(st.st_size) == m_size && int64_t(st.st_mtim.tv_sec) == m_modifiedSeconds &&
           int64_t(st.st_mtim.tv_nsec) == m_modifiedNanoseconds;
}

bool ZVOpenedFile::contentKept() const
{
    struct stat st;
    return m_fd >= 0 && ::fstat(m_fd, &st) == 0 && sameAsOpened(st, false);
}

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

bool ZVOpenedFile::isFileOf(FILE* stream) const
{
    struct stat st;
    return m_fd >= 0 && stream && ::fstat(fileno(stream), &st) == 0 && uint64_t(st.st_dev) == m_device &&
           uint64_t(st.st_ino) == m_inode;
}

bool ZVOpenedFile::changedAtPath() const
{
    if (m_fd < 0)
        return false;
    struct stat st;
    if (::stat(m_path.c_str(), &st) != 0)
        return errno != EACCES; // gone (moved away or deleted) counts as changed
    return !sameAsOpened(st, true);
}

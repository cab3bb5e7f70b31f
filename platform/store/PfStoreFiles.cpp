/*
 * Loads a whole store file into memory under a size limit, moves a damaged one to a free name
 * beside it, and writes log lines to standard error. A caller reads first, judges the bytes
 * itself, and asks for the move when they make no sense; nothing here knows a store's format.
 */
#include "platform/store/PfStoreFiles.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf {

ReadResult readStoreFile(const std::string& path, std::vector<uint8_t>& out, size_t limit)
{
    out.clear();
    // O_NOFOLLOW makes a symbolic link at the path fail to open, and O_NONBLOCK keeps a FIFO there
    // from hanging the open until a writer comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > limit)
    {
        ::close(fd);
        return ReadResult::Failed;
    }
    out.resize(size_t(st.st_size));
    size_t done = 0;
    while (done < out.size())
    {
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    ::close(fd);
    out.resize(done);
    return ReadResult::Read;
}

void moveDamagedAside(const std::string& path, const std::string& why)
{
    std::string aside = path + ".damaged";
    struct stat st;
    // lstat counts even a dangling link as a taken name.
    for (int n = 1; ::lstat(aside.c_str(), &st) == 0 && n < 1000; ++n)
        aside = path + ".damaged." + std::to_string(n);
    // link() never replaces a file, unlike rename.
    if (::link(path.c_str(), aside.c_str()) == 0)
    {
        ::unlink(path.c_str());
        logStoreLine(path + ": " + why + "; moved aside to " + aside + ", starting empty");
    }
    else
        logStoreLine(path + ": " + why + "; could not move it aside, starting empty without writing it");
}

void logStoreLine(const std::string& message)
{
    std::fprintf(stderr, "zelvane: %s\n", message.c_str());
}

} // namespace pf

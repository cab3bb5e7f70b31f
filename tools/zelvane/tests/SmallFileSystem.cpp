/*
 * Mounts a tiny tmpfs in a private mount namespace and fills it until writes fail.
 */
#include "tools/zelvane/tests/SmallFileSystem.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>

namespace zvtest {

namespace {

// The program's own mount namespace, made once.
bool privateMounts()
{
    // Without the recursive MS_PRIVATE, later mounts could propagate to the parent namespace; a
    // failure is remembered too.
    static const bool ok =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return ok;
}

} // namespace

bool mountSmall(const std::string& folder)
{
    return privateMounts() && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k,mode=0755") == 0;
}

void fillUp(const std::string& folder)
{
    const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const std::string block(4096, 'x');
    // A short write keeps the loop going; the next one, which fails, ends it.
    while (::write(fd, block.data(), block.size()) > 0)
    {
    }
    ::close(fd);
}

} // namespace zvtest

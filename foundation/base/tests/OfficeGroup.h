// Whether a process group recorded for a shared LibreOffice still holds that
// office. The number in an office's pid file outlives the office: once the
// office has ended, the kernel may hand the number to another program's
// process group (pids wrap at 32768 on these machines, and a busy one wraps
// them in minutes), and a SIGKILL sent to it would end that program instead.
// So a group is only ended while one of its processes carries the office's
// profile argument (tools/testsupport/zvtools.py checks the same).
#pragma once

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace zvtest
{

// A file of /proc, whole; what was read when it cannot be read further. A
// process that ends while its files are read makes the read fail (ESRCH),
// which a stream's buffer would throw out of its iterator.
inline std::string readOpenProcFile(int fd)
{
    std::string bytes;
    char buffer[4096];
    for (;;)
    {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(buffer, size_t(n));
    }
    return bytes;
}

inline std::string readProcFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::string();
    std::string bytes = readOpenProcFile(fd);
    ::close(fd);
    return bytes;
}

inline bool officeGroupRuns(long group, const std::string& profile)
{
    if (group <= 1)
        return false;
    const std::string marker = std::string(1, '\0') + "-env:UserInstallation=file://" + profile + '\0';
    std::error_code ignored;
    for (std::filesystem::directory_iterator it("/proc", ignored), end; !ignored && it != end; it.increment(ignored))
    {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string line = readProcFile("/proc/" + name + "/stat");
        // The fields after the name in parentheses: state, parent, process group.
        const size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(line.substr(close + 1));
        std::string state;
        long parent = 0, processGroup = 0;
        if (!(fields >> state >> parent >> processGroup) || processGroup != group)
            continue;
        const std::string args = std::string(1, '\0') + readProcFile("/proc/" + name + "/cmdline");
        if (args.find(marker) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace zvtest

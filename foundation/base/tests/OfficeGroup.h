// Whether a process group recorded for a shared LibreOffice still holds that
// office. The number in an office's pid file outlives the office: once the
// office has ended, the kernel may hand the number to another program's
// process group (pids wrap at 32768 on these machines, and a busy one wraps
// them in minutes), and a SIGKILL sent to it would end that program instead.
// So a group is only ended while one of its processes carries the office's
// profile argument (tools/testsupport/zvtools.py checks the same).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>

namespace zvtest
{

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
        std::ifstream stat("/proc/" + name + "/stat");
        const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The fields after the name in parentheses: state, parent, process group.
        const size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(line.substr(close + 1));
        std::string state;
        long parent = 0, processGroup = 0;
        if (!(fields >> state >> parent >> processGroup) || processGroup != group)
            continue;
        std::ifstream cmdline("/proc/" + name + "/cmdline", std::ios::binary);
        const std::string args = std::string(1, '\0') + std::string((std::istreambuf_iterator<char>(cmdline)),
                                                                    std::istreambuf_iterator<char>());
        if (args.find(marker) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace zvtest

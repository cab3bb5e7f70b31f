#include "tools/zelvane/tests/RunHost.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string slurp(int fd)
{
    std::string s;
    lseek(fd, 0, SEEK_SET);
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        s.append(buf, static_cast<size_t>(n));
    return s;
}

int tempFd()
{
    char name[] = "/tmp/zvhostXXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0)
        unlink(name);
    return fd;
}

} // namespace

HostResult runProgram(const std::string& program, const std::vector<std::string>& args)
{
    HostResult r;
    int outFd = tempFd(), errFd = tempFd();
    if (outFd < 0 || errFd < 0)
        return r;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0)
    {
        int ws = 0;
        struct rusage usage = {};
        if (wait4(pid, &ws, 0, &usage) == pid)
        {
            if (WIFEXITED(ws))
                r.status = WEXITSTATUS(ws);
            r.peakKb = usage.ru_maxrss;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = slurp(outFd);
    r.err = slurp(errFd);
    close(outFd);
    close(errFd);
    return r;
}

HostResult runHost(const std::vector<std::string>& args)
{
    return runProgram(ZV_ZELVANE, args);
}

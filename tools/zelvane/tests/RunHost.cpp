#include "foundation/base/tests/ImageDiff.h"
#include "foundation/base/tests/TempFolders.h"
#include "tools/zelvane/tests/RunHost.h"

#include "platform/graphics/PgFont.h"
#include "tools/zelvane/Verb.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_HOST_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZV_HOST_LEAK_CHECK 1
#endif
#ifdef ZV_HOST_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

extern char** environ;

#ifdef ZV_HOST_LEAK_CHECK
// fontconfig's one-time set-up, made by the first verb that draws text in a
// forked child, is reported by that child's leak check although the library
// keeps it for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

// Without the table of suppressions used printed after the child's own
// lines on its standard error.
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
#endif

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
    std::string name = zvtest::tempPattern("zvhost");
    int fd = mkstemp(&name[0]);
    if (fd >= 0)
        unlink(name.c_str());
    return fd;
}

// The error text of a run that could not begin: what was missing, and why.
std::string notBegun(const std::string& what)
{
    return "(" + what + ": " + std::strerror(errno) + ")\n";
}

} // namespace

namespace {

// Waits for the child (through interrupted waits), giving its exit status
// and peak memory; a child ended by a signal keeps status -1 and says so in
// what it returns, for the failing test's message.
std::string waitFor(pid_t pid, HostResult& r)
{
    int ws = 0;
    struct rusage usage = {};
    pid_t got;
    do
        got = wait4(pid, &ws, 0, &usage);
    while (got < 0 && errno == EINTR);
    if (got != pid)
        return "(waiting for the child failed: " + std::string(std::strerror(errno)) + ")\n";
    r.peakKb = usage.ru_maxrss;
    if (WIFEXITED(ws))
    {
        r.status = WEXITSTATUS(ws);
        return std::string();
    }
    return WIFSIGNALED(ws) ? "(the child ended by signal " + std::to_string(WTERMSIG(ws)) + ")\n" : std::string();
}

// The program with arguments, its standard output into outputPath when
// given, else captured like its standard error.
HostResult spawnCaptured(const std::string& program, const std::vector<std::string>& args, const char* outputPath)
{
    HostResult r;
    int outFd = tempFd(), errFd = tempFd();
    const int given = outputPath ? ::open(outputPath, O_WRONLY | O_CLOEXEC) : -1;
    if (outFd < 0 || errFd < 0 || (outputPath && given < 0))
    {
        r.err = notBegun(outFd < 0 || errFd < 0 ? "no temporary file for the program's output"
                                                : "the output file " + std::string(outputPath) + " not opened");
        for (int fd : {outFd, errFd, given})
            if (fd >= 0)
                close(fd);
        return r;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outputPath ? given : outFd, 1);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    pid_t pid;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    std::string ending;
    if (spawned == 0)
        ending = waitFor(pid, r);
    else
        ending = "(" + program + " not started: " + std::strerror(spawned) + ")\n";
    posix_spawn_file_actions_destroy(&actions);
    r.out = slurp(outFd);
    r.err = slurp(errFd) + ending;
    close(outFd);
    close(errFd);
    if (given >= 0)
        close(given);
    return r;
}

} // namespace

HostResult runProgram(const std::string& program, const std::vector<std::string>& args)
{
    return spawnCaptured(program, args, nullptr);
}

HostResult runImageDiff(const std::vector<std::string> &args)
{
    const zvtest::ImageDiffResult d = zvtest::imageDiff(args);
    HostResult r;
    r.status = d.status;
    r.out = d.out;
    r.err = d.err;
    return r;
}

const char* hostProgram()
{
    const char* given = std::getenv("ZV_HOST_PROGRAM");
    return given && given[0] ? given : ZV_ZELVANE;
}

HostResult runHostProgram(const std::vector<std::string>& args)
{
    return runProgram(hostProgram(), args);
}

HostResult runHost(const std::vector<std::string>& args, const char* outputPath, const std::function<void()>& inChild)
{
    // The host's dispatch runs in a forked child of this test program, which
    // links every verb: the same code as the program, without the start-up of
    // a new instrumented process for each of the thousands of runs. The child
    // prints into the captured files and ends with _exit, after the leak
    // check that the program would make at its exit.
    if (!inChild && hostProgram() != std::string(ZV_ZELVANE))
        return spawnCaptured(hostProgram(), args, outputPath);
    HostResult r;
    int outFd = tempFd(), errFd = tempFd();
    if (outFd < 0 || errFd < 0)
    {
        r.err = notBegun("no temporary file for the host child's output");
        for (int fd : {outFd, errFd})
            if (fd >= 0)
                close(fd);
        return r;
    }
    // The child's temporary folder, which the program removes at its exit,
    // is made inside a folder of this run that is removed when it ends: the
    // child ends with _exit, past the program's exit handlers.
    const char* tmp = std::getenv("TMPDIR");
    std::string runTemp = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/zvhostrun-XXXXXX";
    if (!::mkdtemp(&runTemp[0]))
        runTemp.clear();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        const int given = outputPath ? ::open(outputPath, O_WRONLY | O_CLOEXEC) : -1;
        if (outputPath && given < 0)
            ::_exit(127);
        ::dup2(outputPath ? given : outFd, 1);
        ::dup2(errFd, 2);
        if (!runTemp.empty())
            ::setenv("TMPDIR", runTemp.c_str(), 1);
        if (inChild)
            inChild();
        std::vector<std::string> words;
        words.push_back(ZV_ZELVANE);
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(&w[0]);
        argv.push_back(nullptr);
        const int status = zelvane::hostMain(static_cast<int>(words.size()), argv.data());
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
#ifdef ZV_HOST_LEAK_CHECK
        // The program's exit releases the font configuration before its
        // leak check; without that, the blocks fontconfig refers to by
        // offsets are matched against the suppressions, which starts the
        // symbolizer on this whole program in every child.
        pg::releaseFontConfiguration();
        __lsan_do_leak_check();
#endif
        ::_exit(status);
    }
    std::string ending = pid > 0 ? waitFor(pid, r) : "(the host child not started: " + std::string(std::strerror(errno)) + ")\n";
    if (!runTemp.empty())
    {
        std::error_code ec;
        std::filesystem::remove_all(runTemp, ec);
    }
    r.out = slurp(outFd);
    r.err = slurp(errFd) + ending;
    close(outFd);
    close(errFd);
    return r;
}

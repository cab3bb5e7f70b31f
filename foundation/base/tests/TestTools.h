#pragma once
// Test support shared by every test executable: checking that an outside tool
// (LibreOffice, python3 modules, gsf, antiword ...) is there, a private
// temporary folder per test, and the one way tests run LibreOffice.
//
// A check that compares with an outside tool must never pass silently because
// the tool is missing: on a developer's machine the test skips with a message
// naming the tool; under continuous integration (CI=true) it fails instead.
// tools/setup installs every tool named here.
#include <gtest/gtest.h>

#include "foundation/base/tests/TempFolders.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <system_error>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zvtest
{

inline bool underCi()
{
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

// ZV_NO_LIBREOFFICE=1 leaves LibreOffice out of a run (tools/test --release:
// the sanitizer run has made those comparisons on the same sources). A test
// that requires LibreOffice then skips; one that runs it without requiring it
// first fails.
inline bool libreOfficeLeftOut()
{
    const char* off = std::getenv("ZV_NO_LIBREOFFICE");
    return off != nullptr && std::string(off) == "1";
}

inline bool isLibreOfficeTool(const std::string& tool)
{
    return tool == "soffice" || tool == "python3-uno";
}

// Sets the time a save stands for (SOURCE_DATE_EPOCH, seconds) while it
// lives: the members a package save writes carry the save's time (to two
// seconds), so that two saves give the same bytes only under one time.
struct FixedSaveTime
{
    explicit FixedSaveTime(const char* seconds = "1700000000") { ::setenv("SOURCE_DATE_EPOCH", seconds, 1); }
    ~FixedSaveTime() { ::unsetenv("SOURCE_DATE_EPOCH"); }
    FixedSaveTime(const FixedSaveTime&) = delete;
    FixedSaveTime& operator=(const FixedSaveTime&) = delete;
};

// The whole content of a file; empty when it cannot be read.
inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline bool isExecutable(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Runs argv (no shell) with stdout and stderr sent to logPath ("" discards
// them), killed after timeoutSeconds. Returns the exit status, 124 on time
// out, 127 when the program (or workDir) could not be used, -1 when it could
// not be started otherwise or did not exit normally. The child is started
// with posix_spawn, which shares this process's memory until the exec: a
// fork copies the page tables of the whole instrumented test program (its
// shadow memory too) for every command, and that copy made a large part of
// the processor time of the tests that run many commands.
inline int runCommand(const std::vector<std::string>& argv, const std::string& logPath = "",
                      int timeoutSeconds = 600, const std::string& workDir = "")
{
    if (argv.empty())
        return -1;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The output goes to the log, opened here (close-on-exec: the child gets
    // only its copies on 1 and 2); one that cannot be opened leaves the
    // child this program's own output, as before.
    const int logFd = ::open(logPath.empty() ? "/dev/null" : logPath.c_str(),
                             O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    if (logFd >= 0)
    {
        posix_spawn_file_actions_adddup2(&actions, logFd, 1);
        posix_spawn_file_actions_adddup2(&actions, logFd, 2);
    }
    if (!workDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    // A process group of its own, so that a time out ends everything it started.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (logFd >= 0)
        ::close(logFd);
    if (spawned != 0)
        return (spawned == ENOENT || spawned == EACCES || spawned == ENOEXEC || spawned == ENOTDIR) ? 127 : -1;
    ::setpgid(pid, pid);
    // The child's end is waited for on a process descriptor, so that a short
    // command is taken up as soon as it ends (a fixed polling step made every
    // one of the thousands of commands the tests run last at least that step);
    // where the kernel has none, by polling in short steps.
    const int pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    int result = -2;
    while (result == -2)
    {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        else if (r < 0 && errno != EINTR)
            result = -1;
        else
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0)
            {
                ::kill(-pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                result = 124;
            }
            else if (pidFd >= 0)
            {
                struct pollfd ready = {pidFd, POLLIN, 0};
                ::poll(&ready, 1, static_cast<int>(left < 1000 ? left : 1000));
            }
            else
                ::usleep(left < 5 ? static_cast<useconds_t>(left) * 1000 : 5000);
        }
    }
    if (pidFd >= 0)
        ::close(pidFd);
    return result;
}

// A tool is a program name looked up on PATH (or an absolute path), or
// "python3-<module>" for a module of Debian's /usr/bin/python3.
inline bool haveTool(const std::string& tool)
{
    if (tool.rfind("python3-", 0) == 0)
    {
        std::string module = tool.substr(8);
        if (module == "msoffcrypto-tool") // the one package whose module has another name
            module = "msoffcrypto";
        return runCommand({"/usr/bin/python3", "-c", "import " + module}) == 0;
    }
    if (tool.find('/') != std::string::npos)
        return isExecutable(tool);
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size())
    {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (isExecutable((dir.empty() ? "." : dir) + "/" + tool))
            return true;
        start = end + 1;
    }
    return false;
}

inline std::string missingToolMessage(const std::string& tool)
{
    return tool + " is not installed (tools/setup installs it)";
}

// The profile of the office this test program's checks share
// (SharedOffice.cpp), started here through tools/testsupport/zvtools.py when
// it does not run yet; "" when there is none to share (outside a test program,
// or it could not be started). A command given to soffice on this profile is
// carried out by the running office, without a start of its own. The office
// is the one for this process's environment (its fonts, locale and time zone:
// zvtools.py keeps one office per set of them), so what a check gets does not
// depend on which check started the office.
inline std::string sharedOfficeProfile()
{
    if (libreOfficeLeftOut())
        return std::string();
    const char* share = std::getenv("ZV_OFFICE_SHARE");
    if (share == nullptr || share[0] != '/')
        return std::string();
    const std::string script = std::string(ZV_SOURCE_DIR) + "/tools/testsupport/zvtools.py";
    // The script prints the profile's folder as its last line.
    const std::string answer = std::string(share) + ".answer-" + std::to_string(::getpid()) + "-" +
                               std::to_string(::gettid());
    ::unlink(answer.c_str());
    const int status = runCommand({ZV_PYTHON, script, "shared-office"}, answer, 300);
    std::string text = readFile(answer);
    ::unlink(answer.c_str());
    if (status != 0)
    {
        // The script's own words go to the test's log: a start that failed
        // says why.
        std::fprintf(stderr, "zvtools.py shared-office ended with %d:\n%s\n", status, text.c_str());
        return std::string();
    }
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    const std::string profile = text.substr(text.find_last_of('\n') + 1);
    if (profile.rfind(std::string(share) + "/", 0) != 0)
        return std::string();
    return profile;
}

// Runs LibreOffice headless, --norestore, with a time limit: on the office
// this test program's checks share when there is one, else on a private
// profile of its own (so tests that run in parallel never share one). The
// log goes to workDir/soffice.log. A run that fails (a start that did not
// come up on a busy machine) is tried once more on a new private profile.
// Returns the exit status (124: timed out).
inline int runLibreOffice(const std::vector<std::string>& args, const std::string& workDir,
                          int timeoutSeconds = 300)
{
    if (libreOfficeLeftOut())
    {
        std::fprintf(stderr, "LibreOffice is left out of this run (ZV_NO_LIBREOFFICE=1): the test must require "
                             "soffice before it runs it\n");
        return -1;
    }
    int status = -1;
    for (int attempt = 0; attempt < 2 && status != 0; ++attempt)
    {
        const std::string shared = attempt == 0 ? sharedOfficeProfile() : std::string();
        std::string profile = shared.empty() ? makeTempDir("zvtest-lo-profile") : shared;
        if (profile.empty())
            return -1;
        std::vector<std::string> argv = {"soffice", "-env:UserInstallation=file://" + profile, "--headless",
                                         "--norestore", "--nolockcheck"};
        argv.insert(argv.end(), args.begin(), args.end());
        // HOME too, so nothing is written to the user's own configuration.
        std::vector<std::string> envArgv = {"env", "HOME=" + profile};
        envArgv.insert(envArgv.end(), argv.begin(), argv.end());
        status = runCommand(envArgv, workDir + "/soffice.log", timeoutSeconds, workDir);
        if (shared.empty())
            runCommand({"rm", "-rf", profile});
    }
    return status;
}

// Converts a copy of input (so no lock file ever appears beside a committed
// fixture) with LibreOffice's --convert-to filter into outDir. Returns the
// path of the converted file, or "" on failure (outDir/soffice.log tells why).
inline std::string convertWithLibreOffice(const std::string& input, const std::string& filter,
                                          const std::string& outDir, int timeoutSeconds = 300)
{
    std::string work = makeTempDir("zvtest-lo-in");
    if (work.empty())
        return std::string();
    std::string name = input.substr(input.find_last_of('/') + 1);
    std::string copy = work + "/" + name;
    if (runCommand({"cp", input, copy}) != 0)
        return std::string();
    ::mkdir(outDir.c_str(), 0700);
    int status = runLibreOffice({"--convert-to", filter, "--outdir", outDir, copy}, outDir, timeoutSeconds);
    runCommand({"rm", "-rf", work});
    std::string extension = filter.substr(0, filter.find(':'));
    std::string stem = name.substr(0, name.find_last_of('.'));
    std::string out = outDir + "/" + stem + "." + extension;
    if (status != 0 || ::access(out.c_str(), R_OK) != 0)
        return std::string();
    return out;
}

} // namespace zvtest

// In a test body: stops the test when the tool is missing: a skip on a
// developer's machine, a failure naming the tool under CI=true. LibreOffice
// left out of the run (libreOfficeLeftOut) is a skip.
#define ZV_REQUIRE_TOOL(tool)                                                  \
    do                                                                         \
    {                                                                          \
        if (::zvtest::isLibreOfficeTool(tool) && ::zvtest::libreOfficeLeftOut()) \
            GTEST_SKIP() << "LibreOffice is left out of this run";            \
        if (!::zvtest::haveTool(tool))                                         \
        {                                                                      \
            if (::zvtest::underCi())                                           \
                FAIL() << ::zvtest::missingToolMessage(tool);                  \
            else                                                               \
                GTEST_SKIP() << ::zvtest::missingToolMessage(tool);            \
        }                                                                      \
    } while (0)

/*
 * Supplies the zip tests with fixture paths, scratch folders, files and child processes. Setup
 * failures show in results: a ScratchFolder that could not be made has an empty path, and run()
 * leaves the status at -1.
 */
#include "foundation/base/tests/TempFolders.h"
#include "foundation/zip/tests/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ziptest {

std::string dataPath(const std::string& name)
{
    return std::string(ZV_SOURCE_DIR) + "/foundation/zip/tests/data/" + name;
}

std::string scriptPath(const std::string& name)
{
    return std::string(ZV_SOURCE_DIR) + "/foundation/zip/tests/" + name;
}

ScratchFolder::ScratchFolder()
{
    // mkdtemp replaces the six X's in place, so the pattern must be a writable string.
    std::string pattern = ::testing::TempDir() + "zvzipXXXXXX";
    if (::mkdtemp(&pattern[0]))
        path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // With an error_code, remove_all reports a failed deletion there instead of throwing from the
    // destructor.
    std::error_code ec;
    if (!path.empty())
        std::filesystem::remove_all(path, ec);
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string run(const std::vector<std::string>& argv, int* status)
{
    *status = -1;
    // Output goes to a file, not a pipe: it is read only after waitpid, and a child that filled a
    // pipe would block forever.
    std::string name = zvtest::tempPattern("zvziprun");
    int fd = ::mkstemp(&name[0]);
    if (fd < 0)
        return "";
    ::unlink(name.c_str());
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both descriptors share one file offset, so stdout and stderr do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, fd, 1);
    posix_spawn_file_actions_adddup2(&actions, fd, 2);
    pid_t pid;
    // posix_spawn does not search PATH, so argv[0] must be a path.
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0)
    {
        int ws = 0;
        if (::waitpid(pid, &ws, 0) == pid && WIFEXITED(ws))
            *status = WEXITSTATUS(ws);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::string out;
    ::lseek(fd, 0, SEEK_SET);
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    ::close(fd);
    return out;
}

ORX::zvstring zv(const std::string& ascii)
{
    return ORX::zvstring(ascii.begin(), ascii.end());
}

} // namespace ziptest

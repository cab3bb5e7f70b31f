#pragma once
// What the store's tests share: a private ZELVANE_HOME per test, and
// running a program with its output captured.
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace storetest {

struct Run
{
    int status = -1;
    std::string out;
};

// Runs argv (no shell) and collects its standard output; standard error
// goes to the test's.
inline Run run(const std::vector<std::string>& argv)
{
    Run r;
    int pipes[2];
    if (::pipe(pipes) != 0)
        return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipes[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipes[0]);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipes[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipes[0], buffer, sizeof buffer)) > 0)
        r.out.append(buffer, size_t(n));
    ::close(pipes[0]);
    if (spawned != 0)
        return r;
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline const std::string& checkScript()
{
    static const std::string path = std::string(ZV_SOURCE_DIR) + "/platform/store/tests/store_check.py";
    return path;
}

// Each test gets a ZELVANE_HOME of its own.
class HomeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = zvtest::makeTempDir("zvstore");
        ASSERT_FALSE(home.empty());
        ::setenv("ZELVANE_HOME", home.c_str(), 1);
    }
    void TearDown() override { ::unsetenv("ZELVANE_HOME"); }
    std::string home;
};

} // namespace storetest

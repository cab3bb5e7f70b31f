/*
 * Gives the tests a temporary folder, a scripted stream in place of a socket, and helpers that
 * talk to a server living in the test's own process. Server and test share one thread, so the
 * helpers that wait for a child or for bytes keep turning the main run loop between non-blocking
 * checks; a plain blocking wait would stop the server it waits for. The connect helpers hand back
 * a descriptor the caller must close, or -1.
 */
#pragma once
// A private folder per test, and a stream that tests fill by hand.
#include "foundation/base/tests/TempFolders.h"
#include "platform/network/PfSocketStream.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <stdlib.h>

// Owns the folder from construction to destruction. Keep one object per folder: a copy would hold
// the same root, and the first of the two to die would remove it.
class WifiFolder
{
public:
    WifiFolder()
    {
        std::string pattern = zvtest::tempPattern("zv-wifi-");
        // mkdtemp writes the final name into the buffer it is given, so it needs the string's own
        // writable bytes.
        root = mkdtemp(&pattern[0]);
    }
    ~WifiFolder()
    {
        // The error_code overload reports a failure here instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    static void write(const std::string& path, const std::string& bytes)
    {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before a caller reads or truncates it. Existing content is replaced.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read(const std::string& path)
    {
        // A file that cannot be opened reads as an empty string, just like an empty file.
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The names in the folder.
    std::string listing() const
    {
        // Each name is followed by a space and the order is unspecified. An empty folder gives "",
        // which is what tests compare with to show that nothing was left behind.
        std::string names;
        for (const auto& e : std::filesystem::directory_iterator(root))
            names += e.path().filename().string() + " ";
        return names;
    }
    std::string root;
};

// A stream whose reads return what the test gave it and whose writes are kept.
class ScriptedStream : public pf::SocketStream
{
public:
    // The handler is dropped, so no event ever announces input: a test fills input and then calls
    // the connection's readRequest itself.
    void open(Handler) override {}
    ssize_t read(uint8_t* buffer, size_t length) override
    {
        // Takes from the front of input and removes what it took; with input empty it returns 0,
        // not -1.
        const size_t n = std::min(length, input.size());
        std::copy(input.begin(), input.begin() + n, buffer);
        input.erase(0, n);
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const uint8_t* bytes, size_t length) override
    {
        output.append(reinterpret_cast<const char*>(bytes), length);
        return static_cast<ssize_t>(length);
    }
    bool hasSpaceAvailable() const override { return true; }
    void pauseReading(bool) override {}
    // Only sets a flag; input and output stay readable after the close.
    void close() override { closed = true; }
    void closeAfterLingering(double, size_t) override { close(); }
    std::string input, output;
    bool closed = false;
};

extern char** environ;

// Runs a program to its end while the main loop serves; its exit status.
inline int runServing(const std::vector<std::string>& argv, const std::string& outPath = std::string())
{
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // The spawned program finds the end of its arguments by this null. The other entries point
    // into argv's strings, which outlive the call.
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outPath.empty())
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    // WNOHANG answers 0 while the child still runs, and each turn then serves the loop for up to
    // 10 ms, so a child that is a client of this process gets its answers.
    while (waitpid(pid, &status, WNOHANG) == 0)
        pf::RunLoop::main().runOnce(0.01);
    pf::RunLoop::main().runUntilIdle();
    // A child ended by a signal gives -1, the same as one that could not be started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool haveTool(const char* name)
{
    const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    if (system(command.c_str()) == 0)
        return true;
    return false;
}

// A macro because FAIL and GTEST_SKIP return from the function they stand in; use it directly in a
// test body. With CI set a missing tool fails the test, elsewhere it skips it.
#define NEED_TOOL(name)                                                                                                  \
    do                                                                                                                   \
    {                                                                                                                    \
        if (!haveTool(name))                                                                                             \
        {                                                                                                                \
            if (getenv("CI"))                                                                                            \
                FAIL() << name << " is missing (tools/setup installs it)";                                              \
            GTEST_SKIP() << name << " is missing";                                                                       \
        }                                                                                                                \
    } while (0)

inline int connectTo(uint16_t port)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_port = htons(port);
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&sin), sizeof sin) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}

// A socket connected to the port from one of the loopback's addresses.
inline int connectFrom(const std::string& source, uint16_t port)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Binding before connecting fixes the source address; the port left at zero lets the system
    // choose one.
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}

// Serves until the socket has sent everything it will (end of stream, the
// byte count or the text), then answers what it read.
inline std::string readServing(int fd, size_t atLeast = SIZE_MAX, const std::string& until = std::string())
{
    std::string got;
    // At most 3000 turns, so a server that never answers ends in a short result and not in a hang.
    // The size is checked before each read, so the result can be longer than atLeast.
    for (int turns = 0; turns < 3000 && got.size() < atLeast && (until.empty() || got.find(until) == std::string::npos);
         ++turns)
    {
        pf::RunLoop::main().runOnce(0.002);
        char buf[65536];
        ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n == 0)
            break;
        if (n > 0)
            got.append(buf, size_t(n));
        else if (pf::Clock::current().isVirtual())
            usleep(200); // the loop does not wait on a virtual clock: a loaded machine may be late
    }
    return got;
}


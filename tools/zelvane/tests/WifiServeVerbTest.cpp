// zelvane wifi-serve: a folder served until SIGTERM (curl with Digest
// credentials against it), and the refused settings.
#include "apps/shell/helpers/PartFiles.h"
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <spawn.h>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace wifi_serve_test {

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void spit(const std::string& path, const std::string& bytes, mode_t mode)
{
    std::ofstream(path, std::ios::binary) << bytes;
    chmod(path.c_str(), mode);
}

TEST(WifiServeVerb, RefusesWeakSettings)
{
    const std::string dir = zvtest::makeTempDir("wifiserve");
    mkdir((dir + "/root").c_str(), 0700);
    spit(dir + "/open", "secret\n", 0644);
    spit(dir + "/empty", "\n", 0600);
    const struct
    {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"wifi-serve", "--root", dir + "/root", "--user", "U"},
         "zelvane: wifi-serve: a password file is required (--password-file F, or --no-auth)\n"},
        {{"wifi-serve", "--root", dir + "/root", "--user", "U", "--password-file", dir + "/open"},
         "zelvane: wifi-serve: " + dir + "/open: readable by others (chmod 600 it)\n"},
        {{"wifi-serve", "--root", dir + "/root", "--user", "U", "--password-file", dir + "/empty"},
         "zelvane: wifi-serve: " + dir + "/empty: empty password\n"},
        {{"wifi-serve", "--root", dir + "/root", "--user", "U", "--password-file", dir + "/none"},
         "zelvane: wifi-serve: " + dir + "/none: cannot read\n"},
        {{"wifi-serve", "--root", dir + "/missing", "--no-auth"},
         "zelvane: wifi-serve: " + dir + "/missing: not a folder\n"},
        {{"wifi-serve", "--root", dir + "/root", "--no-auth", "--port", "70000"},
         "zelvane: wifi-serve: --port: not a number: 70000\n"},
        {{"wifi-serve", "--root", dir + "/root", "--no-auth", "--bind", "not-an-address"},
         "zelvane: wifi-serve: cannot listen on not-an-address:4242 (error 1)\n"},
        {{"wifi-serve", "--root", dir + "/root", "--no-auth", "--bind", "::1"},
         "zelvane: wifi-serve: --bind ::1: the server listens on IPv4 only (give an address such as 127.0.0.1)\n"},
    };
    for (const auto& c : cases) {
        const HostResult r = runHost(c.args);
        EXPECT_EQ(r.status, 2) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

TEST(WifiServeVerb, ServesUntilTerminated)
{
    const std::string dir = zvtest::makeTempDir("wifiserve");
    const std::string root = dir + "/root";
    mkdir(root.c_str(), 0700);
    spit(dir + "/pw", "p4ss\n", 0600);
    spit(dir + "/up.txt", "uploaded", 0600);
    spit(dir + "/big.txt", std::string(2000, 'b'), 0600);
    const std::string out = dir + "/out";
    const std::vector<std::string> argv = {hostProgram(), "wifi-serve", "--root", root, "--port", "0", "--port-file",
                                           dir + "/port", "--user", "Anna", "--password-file", dir + "/pw",
                                           "--max-upload", "1000"};
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    std::string port;
    for (int i = 0; i < 3000 && port.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        port = slurp(dir + "/port");
    }
    ASSERT_FALSE(port.empty());
    port.erase(port.find('\n'));
    const std::string url = "http://127.0.0.1:" + port + "/";
    HostResult put = runProgram("/usr/bin/curl", {"-s", "--digest", "-u", "Anna:p4ss", "-T", dir + "/up.txt", "-w",
                                         "%{http_code}", "-o", "/dev/null", url + "up.txt"});
    EXPECT_EQ(put.out, "201");
    HostResult big = runProgram("/usr/bin/curl", {"-s", "--digest", "-u", "Anna:p4ss", "-T", dir + "/big.txt", "-w",
                                                  "%{http_code}", "-o", "/dev/null", url + "big.txt"});
    EXPECT_EQ(big.out, "413");
    HostResult get = runProgram("/usr/bin/curl", {"-s", "--digest", "-u", "Anna:p4ss", url + "up.txt"});
    EXPECT_EQ(get.out, "uploaded");
    HostResult anonymous = runProgram("/usr/bin/curl", {"-s", "-w", "%{http_code}", "-o", "/dev/null", url + "up.txt"});
    EXPECT_EQ(anonymous.out, "401");
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(slurp(out), "listening on http://127.0.0.1:" + port + "/\nstopped\n");
    EXPECT_EQ(slurp(root + "/up.txt"), "uploaded");
    EXPECT_FALSE(std::ifstream(root + "/big.txt").good());
}

// A server started on the folder (no credentials, a free port): its process
// and its port, once it listens; the port is empty when it never does.
// A server started (through the programs of before, when given, as
// "strace ... --"): the first process, and its port once it listens.
pid_t startServer(const std::string& root, const std::string& portFile, std::string& port,
                  const std::vector<std::string>& before = {})
{
    unlink(portFile.c_str());
    std::vector<std::string> argv = before;
    for (const std::string& a : std::vector<std::string>{hostProgram(), "wifi-serve", "--root", root, "--port", "0",
                                                         "--port-file", portFile, "--no-auth"})
        argv.push_back(a);
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    port.clear();
    for (int i = 0; pid > 0 && i < 3000 && port.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        port = slurp(portFile);
    }
    if (!port.empty())
        port.erase(port.find('\n'));
    return pid;
}

// The upload files in the folder.
std::vector<std::string> uploadFiles(const std::string& folder)
{
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().rfind(part_files::kUploadPrefix, 0) == 0)
            found.push_back(e.path().string());
    return found;
}

// A server killed while curl still sends a PUT leaves the upload's part
// file; another server started on the folder meanwhile leaves it too,
// since its writer still holds it, and the next start after the kill
// removes it.
TEST(WifiServeVerb, AKilledServersUploadFileGoesAtTheNextStart)
{
    ZV_REQUIRE_TOOL("curl");
    const std::string dir = zvtest::makeTempDir("wifiserve");
    const std::string root = dir + "/root";
    mkdir(root.c_str(), 0700);
    mkdir((root + "/Sub").c_str(), 0700);
    spit(root + "/Sub/.zv-uploads.txt", "user's", 0600);
    std::string port;
    const pid_t server = startServer(root, dir + "/port", port);
    ASSERT_FALSE(port.empty());

    // curl sends the body from a pipe: the first half now, the rest never.
    int feed[2];
    ASSERT_EQ(0, pipe2(feed, O_CLOEXEC));
    const std::vector<std::string> argv = {"/usr/bin/curl", "-s", "-o", "/dev/null", "-T", "-",
                                           "http://127.0.0.1:" + port + "/Sub/up.bin"};
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, feed[0], 0);
    pid_t sender = -1;
    ASSERT_EQ(0, posix_spawn(&sender, args[0], &actions, nullptr, args.data(), environ));
    posix_spawn_file_actions_destroy(&actions);
    close(feed[0]);
    const std::string half(100000, 'h');
    ASSERT_EQ(ssize_t(half.size()), write(feed[1], half.data(), half.size()));
    std::vector<std::string> uploads;
    for (int i = 0; i < 3000; ++i) {
        uploads = uploadFiles(root + "/Sub");
        if (uploads.size() == 1 && std::filesystem::file_size(uploads[0]) == half.size())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(1u, uploads.size());
    ASSERT_EQ(half.size(), std::filesystem::file_size(uploads[0]));
    EXPECT_TRUE(part_files::isHeldPartFileAt(AT_FDCWD, uploads[0]));

    // A second server's start leaves the upload in flight alone.
    std::string otherPort;
    const pid_t other = startServer(root, dir + "/other-port", otherPort);
    EXPECT_FALSE(otherPort.empty());
    kill(other, SIGTERM);
    waitpid(other, nullptr, 0);
    EXPECT_EQ(uploads, uploadFiles(root + "/Sub"));

    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    close(feed[1]);
    kill(sender, SIGKILL);
    waitpid(sender, nullptr, 0);
    EXPECT_EQ(uploads, uploadFiles(root + "/Sub"));
    EXPECT_FALSE(part_files::isHeldPartFileAt(AT_FDCWD, uploads[0]));

    const pid_t next = startServer(root, dir + "/port", port);
    EXPECT_FALSE(port.empty());
    EXPECT_TRUE(uploadFiles(root + "/Sub").empty());
    EXPECT_EQ("user's", slurp(root + "/Sub/.zv-uploads.txt"));
    EXPECT_FALSE(std::filesystem::exists(root + "/Sub/up.bin"));
    kill(next, SIGTERM);
    int status = 0;
    waitpid(next, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A program started with its standard output into the file: its process.
pid_t spawnTo(const std::vector<std::string>& argv, const std::string& outPath)
{
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Ends the processes a test started when it leaves early (a failed
// assertion), a stopped one too.
struct Reaper
{
    std::vector<pid_t> pids;
    ~Reaper()
    {
        for (pid_t pid : pids)
            if (pid > 0 && kill(pid, SIGKILL) == 0)
                waitpid(pid, nullptr, 0);
    }
};

// The size of the file, or -1.
long long sizeOf(const std::string& path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : (long long)size;
}

// The upload-named entry directly in the folder, or "".
std::string uploadEntry(const std::string& folder)
{
    const std::vector<std::string> found = uploadFiles(folder);
    return found.size() == 1 ? found[0] : std::string();
}

// A server killed in the middle of a folder COPY leaves the copy's hidden
// part-named folder: the next start removes it with all it holds (a link in
// it goes as a link, its target stays), but not one another process holds,
// nor a user's folder of a like name; clients see neither part folder.
TEST(WifiServeVerb, AKilledServersFolderCopyGoesAtTheNextStart)
{
    ZV_REQUIRE_TOOL("curl");
    const std::string dir = zvtest::makeTempDir("wifiserve");
    const std::string root = dir + "/root", sub = root + "/Sub";
    const std::string left = sub + std::string("/") + part_files::kUploadPrefix + "left";
    const std::string held = sub + std::string("/") + part_files::kUploadPrefix + "held";
    std::filesystem::create_directories(left + "/Deep/Deeper");
    std::filesystem::create_directories(held + "/Deep");
    std::filesystem::create_directories(sub + "/.zv-uploads");
    spit(dir + "/outside.txt", "outside", 0600);
    spit(left + "/a.txt", "copied", 0600);
    spit(left + "/Deep/Deeper/b.txt", "copied", 0600);
    ASSERT_EQ(0, symlink((dir + "/outside.txt").c_str(), (left + "/Deep/out.txt").c_str()));
    ASSERT_EQ(0, symlink(dir.c_str(), (left + "/up").c_str()));
    spit(held + "/Deep/c.txt", "in flight", 0600);
    spit(sub + "/.zv-uploads/d.txt", "user's", 0600);
    const int holder = open(held.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(0, flock(holder, LOCK_EX));

    std::string port;
    Reaper reaper;
    const pid_t server = startServer(root, dir + "/port", port);
    reaper.pids.push_back(server);
    ASSERT_FALSE(port.empty());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(left))) << left;
    EXPECT_EQ("in flight", slurp(held + "/Deep/c.txt"));
    EXPECT_EQ("user's", slurp(sub + "/.zv-uploads/d.txt"));
    EXPECT_EQ("outside", slurp(dir + "/outside.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/port"));

    const std::string url = "http://127.0.0.1:" + port + "/Sub/";
    HostResult listing = runProgram("/usr/bin/curl", {"-s", "-X", "PROPFIND", "-H", "Depth: 1", url});
    EXPECT_NE(std::string::npos, listing.out.find(".zv-uploads")) << listing.out;
    EXPECT_EQ(std::string::npos, listing.out.find(part_files::kUploadPrefix)) << listing.out;
    const std::string heldUrl = url + part_files::kUploadPrefix + "held/";
    for (const std::vector<std::string>& ask :
         {std::vector<std::string>{"-X", "PROPFIND", "-H", "Depth: 1", heldUrl}, {heldUrl}, {heldUrl + "Deep/c.txt"}}) {
        std::vector<std::string> args = {"-s", "-o", "/dev/null", "-w", "%{http_code}"};
        args.insert(args.end(), ask.begin(), ask.end());
        EXPECT_EQ("404", runProgram("/usr/bin/curl", args).out) << ask.back();
    }
    kill(server, SIGTERM);
    int status = 0;
    waitpid(server, &status, 0);
    reaper.pids.clear();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(holder);
}

// A WebDAV COPY writes its copy beside the target under an upload's part
// name, and holds it as an upload is held. Stopped in the middle of a large
// copy (a file, and a folder holding one), its server leaves the copy to
// another server started on the same folder: that start's clean-up keeps
// it, and that server refuses a DELETE or MOVE of the folder holding it
// (curl, cadaver) with 423. Once resumed, the copy lands whole, the source
// and the folder's other files stay, and no part file is left.
TEST(WifiServeVerb, ACopyInFlightIsHeldAgainstAnotherServer)
{
    ZV_REQUIRE_TOOL("curl");
    ZV_REQUIRE_TOOL("cadaver");
    const std::string dir = zvtest::makeTempDir("wifiserve");
    const std::string root = dir + "/root", sub = root + "/Sub";
    std::filesystem::create_directories(sub);
    std::filesystem::create_directories(root + "/Tree");
    spit(sub + "/a.txt", "user's", 0600);
    // Large enough that the copy takes many writes: the test stops the
    // server at its first.
    {
        std::ofstream big(sub + "/big.bin", std::ios::binary);
        std::string block(1 << 20, '\0');
        for (int i = 0; i < 256; ++i) {
            for (size_t at = 0; at < block.size(); at += 4096)
                block[at] = char('a' + i % 26);
            big.write(block.data(), std::streamsize(block.size()));
        }
    }
    const long long bigSize = sizeOf(sub + "/big.bin");
    ASSERT_EQ(256ll << 20, bigSize);
    ASSERT_EQ(0, link((sub + "/big.bin").c_str(), (root + "/Tree/big.bin").c_str()));
    std::string port;
    Reaper reaper;
    const pid_t server = startServer(root, dir + "/port", port);
    reaper.pids.push_back(server);
    ASSERT_FALSE(port.empty());
    const std::string url = "http://127.0.0.1:" + port + "/";
    const struct
    {
        std::string source, target, made;
    } copies[] = {
        {"Sub/big.bin", "Sub/copy.bin", "Sub/copy.bin"},
        {"Tree/", "Sub/Tree/", "Sub/Tree/big.bin"},
    };
    for (const auto& copy : copies) {
        const int watch = inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, sub.c_str(), IN_CREATE | IN_MODIFY), 0);
        const pid_t client = spawnTo({"curl", "-s", "-o", "/dev/null", "-w", "%{http_code}", "-X", "COPY", "-H",
                                      "Destination: " + url + copy.target, url + copy.source},
                                     dir + "/copy-code");
        ASSERT_GT(client, 0);
        reaper.pids.push_back(client);
        // The first write into the copy (into a folder copy's file) stops
        // the server.
        bool written = false;
        while (!written) {
            struct pollfd p = {watch, POLLIN, 0};
            ASSERT_EQ(1, poll(&p, 1, 60000)) << "no copy of " << copy.source;
            alignas(struct inotify_event) char events[4096];
            const ssize_t n = read(watch, events, sizeof events);
            for (ssize_t at = 0; at < n && !written;) {
                const auto* e = reinterpret_cast<const struct inotify_event*>(events + at);
                if (e->mask & IN_MODIFY)
                    written = true;
                else if ((e->mask & IN_ISDIR) && e->len)
                    inotify_add_watch(watch, (sub + "/" + e->name).c_str(), IN_MODIFY);
                at += ssize_t(sizeof(struct inotify_event) + e->len);
            }
        }
        kill(server, SIGSTOP);
        close(watch);
        const std::string part = uploadEntry(sub);
        ASSERT_NE("", part) << copy.source;
        const std::string partFile = std::filesystem::is_directory(part) ? part + "/big.bin" : part;
        ASSERT_LT(sizeOf(partFile), bigSize) << "the copy ended before its server was stopped";
        EXPECT_TRUE(part_files::holdsHeldPartFileAt(AT_FDCWD, sub)) << copy.source;

        // Another server starts on the folder, and is asked to remove or
        // move the folder the copy is made in.
        std::string otherPort;
        const pid_t other = startServer(root, dir + "/other-port", otherPort);
        reaper.pids.push_back(other);
        EXPECT_FALSE(otherPort.empty());
        const std::string otherUrl = "http://127.0.0.1:" + otherPort + "/";
        EXPECT_EQ(part, uploadEntry(sub)) << copy.source;
        for (const std::vector<std::string>& request :
             {std::vector<std::string>{"-X", "DELETE", otherUrl + "Sub/"},
              std::vector<std::string>{"-X", "MOVE", "-H", "Destination: " + otherUrl + "Moved/", otherUrl + "Sub/"}}) {
            std::vector<std::string> args = {"-s", "-o", "/dev/null", "-w", "%{http_code}"};
            args.insert(args.end(), request.begin(), request.end());
            EXPECT_EQ("423", runProgram("/usr/bin/curl", args).out) << request[1] << " during a copy of " << copy.source;
        }
        const std::string home = dir + "/home";
        std::filesystem::create_directories(home);
        spit(home + "/script", "rmcol Sub\nquit\n", 0600);
        const std::string cadaver = runProgram("/bin/sh", {"-c", "HOME='" + home + "' exec cadaver " + otherUrl +
                                                                     " < '" + home + "/script' 2>&1"}).out;
        EXPECT_NE(std::string::npos, cadaver.find("Deleting collection `Sub': failed:\n423")) << cadaver;
        kill(other, SIGTERM);
        waitpid(other, nullptr, 0);
        reaper.pids.pop_back();

        kill(server, SIGCONT);
        int status = 0;
        ASSERT_EQ(client, waitpid(client, &status, 0));
        reaper.pids.pop_back();
        EXPECT_EQ("201", slurp(dir + "/copy-code")) << copy.source;
        EXPECT_EQ(bigSize, sizeOf(root + "/" + copy.made)) << copy.source;
        EXPECT_EQ(0, runProgram("/usr/bin/cmp", {"-s", sub + "/big.bin", root + "/" + copy.made}).status)
            << copy.source;
        EXPECT_EQ("user's", slurp(sub + "/a.txt"));
        EXPECT_EQ("", uploadEntry(sub)) << copy.source;
        EXPECT_FALSE(std::filesystem::exists(root + "/Moved"));
    }
    kill(server, SIGTERM);
    int status = 0;
    waitpid(server, &status, 0);
    reaper.pids.clear();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

// A folder COPY's hidden folder is held from the moment it bears its name
// on: another server starting while the copying server makes the folder
// (its locks slowed by strace, so that the start falls between the
// folder's making and its lock) never takes the copy, which lands whole.
TEST(WifiServeVerb, AFolderCopyBeingMadeOutlivesAnotherServersStart)
{
    ZV_REQUIRE_TOOL("curl");
    ZV_REQUIRE_TOOL("strace");
    const std::string dir = zvtest::makeTempDir("wifiserve");
    const std::string root = dir + "/root", sub = root + "/Sub";
    std::filesystem::create_directories(sub);
    std::filesystem::create_directories(root + "/Tree/Deep");
    spit(root + "/Tree/a.txt", "first", 0600);
    spit(root + "/Tree/Deep/b.txt", "second", 0600);
    // The traced server's leak check cannot stop its threads under strace.
    const char* asan = getenv("ASAN_OPTIONS");
    const std::string options = std::string(asan && *asan ? asan + std::string(":") : "") + "detect_leaks=0";
    std::string port;
    Reaper reaper;
    const pid_t tracer = startServer(root, dir + "/port", port,
                                     {"env", "ASAN_OPTIONS=" + options, "strace", "-f", "-qq", "-o", "/dev/null",
                                      "-e", "trace=flock", "-e", "inject=flock:delay_enter=5000000", "--"});
    reaper.pids.push_back(tracer);
    ASSERT_FALSE(port.empty());
    // The server itself: the child of strace (through env, which execs).
    pid_t server = -1;
    {
        std::ifstream children("/proc/" + std::to_string(tracer) + "/task/" + std::to_string(tracer) + "/children");
        children >> server;
    }
    ASSERT_GT(server, 0);
    const std::string url = "http://127.0.0.1:" + port + "/";
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, sub.c_str(), IN_CREATE), 0);
    const pid_t client = spawnTo({"curl", "-s", "-o", "/dev/null", "-w", "%{http_code}", "-X", "COPY", "-H",
                                  "Destination: " + url + "Sub/Tree/", url + "Tree/"},
                                 dir + "/copy-code");
    ASSERT_GT(client, 0);
    reaper.pids.push_back(client);
    // The copy's folder appears; its lock waits.
    bool made = false;
    while (!made) {
        struct pollfd p = {watch, POLLIN, 0};
        ASSERT_EQ(1, poll(&p, 1, 60000)) << "no copy made";
        alignas(struct inotify_event) char events[4096];
        const ssize_t n = read(watch, events, sizeof events);
        for (ssize_t at = 0; at < n; at += ssize_t(sizeof(struct inotify_event) + reinterpret_cast<const struct inotify_event*>(events + at)->len))
            made = made || (reinterpret_cast<const struct inotify_event*>(events + at)->mask & IN_ISDIR);
    }
    close(watch);
    std::string otherPort;
    const pid_t other = startServer(root, dir + "/other-port", otherPort);
    reaper.pids.push_back(other);
    EXPECT_FALSE(otherPort.empty());
    kill(other, SIGTERM);
    waitpid(other, nullptr, 0);
    reaper.pids.pop_back();

    int status = 0;
    ASSERT_EQ(client, waitpid(client, &status, 0));
    reaper.pids.pop_back();
    EXPECT_EQ("201", slurp(dir + "/copy-code"));
    EXPECT_EQ("first", slurp(sub + "/Tree/a.txt"));
    EXPECT_EQ("second", slurp(sub + "/Tree/Deep/b.txt"));
    EXPECT_EQ("", uploadEntry(sub));
    kill(server, SIGTERM);
    waitpid(tracer, &status, 0);
    reaper.pids.clear();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

// A SIGTERM sent the moment the port file appears (the sign callers wait
// for) ends the server in order: it stops and exits 0. Before, the handler
// was set only after the file was written, and a signal in between killed
// the server outright (once in a busy CI run). The file's arrival is watched
// with inotify, so the signal follows it within microseconds.
TEST(WifiServeVerb, ATermTheMomentThePortFileAppearsStopsTheServerInOrder)
{
    const std::string dir = zvtest::makeTempDir("wifiserve");
    const std::string root = dir + "/root";
    mkdir(root.c_str(), 0700);
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, dir.c_str(), IN_MOVED_TO), 0);
    const std::string out = dir + "/out";
    for (int round = 0; round < 40; ++round) {
        const std::vector<std::string> argv = {hostProgram(), "wifi-serve", "--root", root, "--port", "0",
                                               "--port-file", dir + "/port", "--no-auth"};
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        unlink((dir + "/port").c_str());
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = -1;
        ASSERT_EQ(0, posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ));
        posix_spawn_file_actions_destroy(&actions);
        bool arrived = false;
        while (!arrived) {
            struct pollfd p = {watch, POLLIN, 0};
            ASSERT_EQ(1, poll(&p, 1, 60000)) << "no port file in round " << round;
            alignas(struct inotify_event) char events[4096];
            const ssize_t n = read(watch, events, sizeof events);
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const struct inotify_event*>(events + at);
                if (e->len && std::string(e->name) == "port")
                    arrived = true;
                at += ssize_t(sizeof(struct inotify_event) + e->len);
            }
        }
        kill(pid, SIGTERM);
        int status = 0;
        ASSERT_EQ(pid, waitpid(pid, &status, 0));
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ", status " << status;
        EXPECT_NE(std::string::npos, slurp(out).find("stopped\n")) << "round " << round;
    }
    close(watch);
}

} // namespace wifi_serve_test

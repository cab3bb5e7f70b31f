#include "foundation/base/CsException.h"
#include "foundation/engine/FileHelpers.h"
#include "foundation/engine/SaveBeside.h"
#include "foundation/engine/Utf8.h"
#include "foundation/base/tests/ExceptionCode.h"

#include <gtest/gtest.h>

#include "foundation/base/tests/TestTools.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <stdexcept>
#include <thread>
#include <csignal>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace file_helpers_test {

namespace fs = std::filesystem;
using ORX::zvstring;


zvstring zv(const std::string& utf8)
{
    return ORX::FromUtf8(utf8);
}

struct Files : ::testing::Test
{
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "zvfilesXXXXXX";
        ASSERT_TRUE(::mkdtemp(&pattern[0]));
        dir = pattern;
        std::ofstream(dir + "/file.txt") << "file";
        fs::create_directory(dir + "/folder");
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string dir;
};

TEST_F(Files, ExistsTellFilesFromFolders)
{
    EXPECT_TRUE(ORX::FileExists(zv(dir + "/file.txt")));
    EXPECT_FALSE(ORX::FolderExists(zv(dir + "/file.txt")));
    EXPECT_TRUE(ORX::FolderExists(zv(dir + "/folder")));
    EXPECT_FALSE(ORX::FileExists(zv(dir + "/folder")));
    EXPECT_FALSE(ORX::FileExists(zv(dir + "/missing")));
    EXPECT_FALSE(ORX::FolderExists(zv(dir + "/missing")));
    // Paths reach the system as UTF-8; one with no UTF-8 form is an error.
    std::ofstream(dir + "/r\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC.txt") << "x";
    EXPECT_TRUE(ORX::FileExists(zv(dir + "/r\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC.txt")));
    zvstring bad = zv(dir + "/");
    bad.push_back(0xDC00);
    EXPECT_EQ(codeOf([&] { ORX::FileExists(bad); }), 1);
}

TEST_F(Files, CreateFolder)
{
    ORX::CreateFolder(zv(dir + "/new"), false);
    EXPECT_TRUE(fs::is_directory(dir + "/new"));
    ORX::CreateFolder(zv(dir + "/a/b/c/"), true);
    EXPECT_TRUE(fs::is_directory(dir + "/a/b/c"));
    ORX::CreateFolder(zv(dir + "/a/b"), true); // an existing folder is accepted with the flag

    struct Case { std::string path; bool intermediates; };
    const Case failures[] = {
        {dir + "/new", false},          // exists
        {dir + "/x/y", false},          // parent missing
        {dir + "/file.txt", true},      // a file is in the way
        {dir + "/file.txt/sub", true},
    };
    for (const Case& c : failures)
        EXPECT_EQ(codeOf([&] { ORX::CreateFolder(zv(c.path), c.intermediates); }), 1) << c.path;
}

TEST_F(Files, MoveFile)
{
    ORX::MoveFile(zv(dir + "/file.txt"), zv(dir + "/folder/moved.txt"));
    EXPECT_FALSE(fs::exists(dir + "/file.txt"));
    EXPECT_EQ(zvtest::readFile(dir + "/folder/moved.txt"), "file");

    std::ofstream(dir + "/other.txt") << "other";
    fs::create_symlink(dir + "/nowhere", dir + "/dangling");
    struct Case { std::string from, to; };
    const Case failures[] = {
        {dir + "/other.txt", dir + "/folder/moved.txt"}, // destination is a file
        {dir + "/other.txt", dir + "/folder"},           // destination is a folder
        {dir + "/other.txt", dir + "/dangling"},         // destination is a link
        {dir + "/missing.txt", dir + "/new.txt"},        // no source
        {dir + "/folder", dir + "/new"},                 // source is a folder
    };
    for (const Case& c : failures)
        EXPECT_EQ(codeOf([&] { ORX::MoveFile(zv(c.from), zv(c.to)); }), 1) << c.from << " -> " << c.to;
    EXPECT_EQ(zvtest::readFile(dir + "/other.txt"), "other");
    EXPECT_EQ(zvtest::readFile(dir + "/folder/moved.txt"), "file");
    EXPECT_FALSE(fs::exists(dir + "/nowhere"));
}

TEST_F(Files, MoveFileAcrossFileSystemsCopies)
{
    struct stat a, b;
    if (::stat(dir.c_str(), &a) != 0 || ::stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev ||
        ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second writable file system";
    std::string target = "/dev/shm/zvmove" + std::to_string(::getpid()) + ".txt";
    ::chmod((dir + "/file.txt").c_str(), 0640);
    ORX::MoveFile(zv(dir + "/file.txt"), zv(target));
    EXPECT_FALSE(fs::exists(dir + "/file.txt"));
    EXPECT_EQ(zvtest::readFile(target), "file");
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    ::unlink(target.c_str());
}

TEST_F(Files, DeleteFileAndFolder)
{
    EXPECT_EQ(codeOf([&] { ORX::DeleteFile(zv(dir + "/missing")); }), 1);
    EXPECT_EQ(codeOf([&] { ORX::DeleteFile(zv(dir + "/folder")); }), 1);
    EXPECT_EQ(codeOf([&] { ORX::DeleteFolder(zv(dir + "/file.txt")); }), 1);
    EXPECT_EQ(codeOf([&] { ORX::DeleteFolder(zv(dir + "/missing")); }), 1);
    ORX::DeleteFile(zv(dir + "/file.txt"));
    EXPECT_FALSE(fs::exists(dir + "/file.txt"));

    // Recursive, and a link inside is removed, not followed.
    fs::create_directories(dir + "/outside");
    std::ofstream(dir + "/outside/keep.txt") << "keep";
    fs::create_directories(dir + "/folder/sub/deeper");
    std::ofstream(dir + "/folder/sub/deeper/f") << "f";
    fs::create_directory_symlink(dir + "/outside", dir + "/folder/link");
    ORX::DeleteFolder(zv(dir + "/folder"));
    EXPECT_FALSE(fs::exists(dir + "/folder"));
    EXPECT_EQ(zvtest::readFile(dir + "/outside/keep.txt"), "keep");
}

TEST(TemporaryFiles, NamesInThePrivateFolder)
{
    const std::string& folder = ORX::TemporaryFolder();
    struct stat st;
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_NE(folder.back(), '/');

    EXPECT_EQ(ORX::ToUtf8(ORX::TemporaryFileNamed(zv("work/"))), folder + "/work/");
    EXPECT_EQ(ORX::ToUtf8(ORX::TemporaryFileNamed(zv("/BaseWriter.tmp"))), folder + "/BaseWriter.tmp");
    EXPECT_FALSE(fs::exists(folder + "/work"));
    EXPECT_THROW(ORX::TemporaryFileNamed(zvstring()), std::out_of_range);

    std::string a = ORX::ToUtf8(ORX::UniqueTemporaryName(zv("Base.Path/")));
    std::string b = ORX::ToUtf8(ORX::UniqueTemporaryName(zv("Base.Path/")));
    EXPECT_NE(a, b);
    EXPECT_EQ(a.rfind(folder + "/", 0), 0u);
    EXPECT_EQ(a.back(), '/');
    EXPECT_EQ(a.find("Base.Path/"), a.size() - 10);
}

TEST(TemporaryFiles, NewFilesNeverOpenWhatIsThere)
{
    std::string base = ORX::TemporaryFolder() + "/exclusive";
    FILE* f = ORX::CreateNewFile(base);
    ASSERT_TRUE(f);
    std::fclose(f);
    EXPECT_EQ(codeOf([&] { ORX::CreateNewFile(base); }), 1);
    fs::create_symlink(base + ".target", base + ".link");
    EXPECT_EQ(codeOf([&] { ORX::CreateNewFile(base + ".link"); }), 1);
    EXPECT_FALSE(fs::exists(base + ".target"));

    std::string p1, p2;
    FILE* g = ORX::CreateFileBeside(base, p1);
    FILE* h = ORX::CreateFileBeside(base, p2);
    std::fclose(g);
    std::fclose(h);
    EXPECT_NE(p1, p2);
    EXPECT_EQ(p1.rfind(base + ".", 0), 0u);
    struct stat st;
    ASSERT_EQ(::stat(p1.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The folder goes away when the process that made it exits; a child that
// exits removes only its own folder.
// The private folder goes with its content when the process ends through
// exit, and when it ends with _exit after the removal a signal handler may
// make (through system calls only); a link inside is removed, not followed.
TEST(TemporaryFiles, RemovedAtExit)
{
    const std::string parent = ORX::TemporaryFolder();
    const std::string outside = parent + "/outside.txt";
    std::ofstream(outside) << "kept";
    for (const bool fromSignalHandler : {false, true})
    {
        SCOPED_TRACE(fromSignalHandler ? "_exit after RemoveTemporaryFolderNow" : "exit");
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        if (pid == 0)
        {
            ::close(fds[0]);
            std::string mine = ORX::TemporaryFolder();
            std::ofstream(mine + "/inside.txt") << "x";
            fs::create_directories(mine + "/a/b");
            for (int i = 0; i < 300; ++i)
                std::ofstream(mine + "/a/b/file" + std::to_string(i) + ".txt") << i;
            fs::create_symlink(outside, mine + "/a/link");
            ssize_t ignored = ::write(fds[1], mine.c_str(), mine.size());
            (void)ignored;
            ::close(fds[1]);
            if (fromSignalHandler)
            {
                ORX::RemoveTemporaryFolderNow();
                ::_exit(0);
            }
            std::exit(0);
        }
        ::close(fds[1]);
        char buf[4096];
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        ::close(fds[0]);
        int ws = 0;
        ::waitpid(pid, &ws, 0);
        ASSERT_GT(n, 0);
        std::string child(buf, static_cast<size_t>(n));
        EXPECT_NE(child, parent);
        EXPECT_FALSE(fs::exists(child));
        EXPECT_TRUE(fs::is_directory(parent));
        EXPECT_TRUE(fs::exists(outside));
    }
    // In this process, whose folder is not the children's, the call leaves its own alone.
    EXPECT_TRUE(fs::is_directory(parent));
}


// A file written slowly in many pieces (the kernel is asked to start writing
// its pages, and to sync the file, meanwhile) arrives whole; a write that
// fails leaves the old file as it was and no file beside it.
TEST_F(Files, SaveBesideWritesWholeFilesOnly)
{
    const std::string dest = dir + "/out.bin";
    std::string expected;
    for (int i = 0; i < 10 << 20; ++i)
        expected.push_back(static_cast<char>((i * 7 + i / 4096) & 0xFF));
    ASSERT_TRUE(ORX::saveBeside(dest, [&](FILE* f) {
        for (size_t at = 0; at < expected.size(); at += 256 << 10)
        {
            if (std::fwrite(expected.data() + at, 1, 256 << 10, f) != 256 << 10)
                return false;
            std::fflush(f);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        return true;
    }));
    std::ifstream in(dest, std::ios::binary);
    const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(got == expected);
    EXPECT_FALSE(ORX::saveBeside(dest, [](FILE* f) {
        std::fputs("half", f);
        return false;
    }));
    std::ifstream again(dest, std::ios::binary);
    EXPECT_TRUE(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()) == expected);
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir))
        files += e.path().filename().string().rfind("out.bin", 0) == 0;
    EXPECT_EQ(1u, files);
}

// A new file gets 0666 less the process's mask (read without setting it, so
// other threads creating files meanwhile never see it cleared), and a file
// saved over keeps its own mode.
TEST_F(Files, NewSavedFileTakesTheUmask)
{
    const mode_t before = ::umask(027);
    const std::string dest = dir + "/new.bin";
    ASSERT_TRUE(ORX::saveBeside(dest, [](FILE* f) { return std::fputs("x", f) >= 0; }));
    struct stat st;
    ASSERT_EQ(::stat(dest.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    ::chmod(dest.c_str(), 0604);
    ASSERT_TRUE(ORX::saveBeside(dest, [](FILE* f) { return std::fputs("y", f) >= 0; }));
    ASSERT_EQ(::stat(dest.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0604u);
    EXPECT_EQ(::umask(before), 027u);
}

// Whether bytes are well-formed UTF-8 (no character cut short).
bool wholeUtf8(const std::string& s)
{
    for (size_t i = 0; i < s.size();)
    {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size())
            return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

// A destination whose name is near the file system's limit still gets its
// file beside it: the temporary name is shortened to fit, never inside a
// character, and stays unique; a save through it lands under the full name.
TEST_F(Files, LongNamesGetATemporaryFileBeside)
{
    // 250 bytes: three-byte characters over the place where a shortened name
    // ends, so a cut at a fixed byte count would split one.
    std::string name = "a";
    for (int i = 0; i < 80; ++i)
        name += "\xE6\x97\xA5";
    name += std::string(250 - name.size() - 4, 'b') + ".doc";
    ASSERT_EQ(name.size(), 250u);
    const std::string ascii(255, 'c');
    const std::string fits(255 - 21, 'd');   // the suffix just fits: kept whole
    for (const std::string& n : {name, ascii, fits})
    {
        const std::string dest = dir + "/" + n;
        std::string p1, p2;
        const int a = ORX::CreateDescriptorBeside(dest, p1);
        const int b = ORX::CreateDescriptorBeside(dest, p2);
        ASSERT_GE(a, 0) << n.size() << ": " << std::strerror(errno);
        ASSERT_GE(b, 0) << n.size();
        ::close(a);
        ::close(b);
        EXPECT_NE(p1, p2);
        const std::string made = fs::path(p1).filename().string();
        EXPECT_EQ(fs::path(p1).parent_path(), fs::path(dir));
        EXPECT_LE(made.size(), 255u);
        EXPECT_TRUE(wholeUtf8(made)) << made;
        const std::string stem = made.substr(0, made.size() - 21);
        EXPECT_EQ(n.rfind(stem, 0), 0u) << made;   // a prefix of the name
        EXPECT_GE(stem.size(), 232u) << made;      // shortened no more than a character needs
        if (n == fits) {
            EXPECT_EQ(stem, fits);
        }
        fs::remove(p1);
        fs::remove(p2);
    }

    const std::string dest = dir + "/" + name;
    ORX::SaveFailure failure;
    ASSERT_TRUE(ORX::saveBeside(dest, [](FILE* f) { return std::fputs("long", f) >= 0; }, &failure))
        << std::strerror(failure.error);
    std::ifstream in(dest, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "long");
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"file.txt", "folder", name}));
}

// A save over a file that was just written and read (its pages held in
// memory) replaces it whole, each time.
TEST_F(Files, SaveBesideReplacesFilesWhole)
{
    const auto slurp = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const auto save = [](const std::string& path, const std::string& text) {
        return ORX::saveBeside(path, [&](FILE* f) { return std::fwrite(text.data(), 1, text.size(), f) == text.size(); });
    };
    const std::string dest = dir + "/over.bin";
    for (const std::string& text : {std::string(1 << 20, 'a'), std::string("short"), std::string(300000, 'c')})
    {
        ASSERT_TRUE(save(dest, text));
        ASSERT_TRUE(slurp(dest) == text);
    }
}

// A save to a link follows it, link after link (a relative one from its
// own folder), and replaces the file at the end: the links stay, the new
// file is made beside that file (nothing is left in the links' folders),
// and it keeps that file's mode. A dangling link gets its file made. What
// is not a file at the end (a folder, a FIFO, a socket, a device, a loop
// of links) is refused before anything is written and stays as it was.
TEST_F(Files, SaveBesideFollowsLinksAndKeepsSpecialFiles)
{
    using Step = ORX::SaveFailure::Step;
    const auto slurp = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const auto save = [](const std::string& path, ORX::SaveFailure* failure = nullptr) {
        return ORX::saveBeside(path, [](FILE* f) { return std::fputs("new", f) >= 0; }, failure);
    };
    const auto names = [](const std::string& folder) {
        std::set<std::string> found;
        for (const auto& e : fs::directory_iterator(folder))
            found.insert(e.path().filename().string());
        return found;
    };
    fs::create_directories(dir + "/real/deep");
    fs::create_directory(dir + "/links");
    std::ofstream(dir + "/real/deep/target.bin") << "old";
    ::chmod((dir + "/real/deep/target.bin").c_str(), 0640);
    // links/first -> ../links/second -> /abs/real/deep/target.bin
    fs::create_symlink("../links/second", dir + "/links/first");
    fs::create_symlink(dir + "/real/deep/target.bin", dir + "/links/second");
    ASSERT_TRUE(save(dir + "/links/first"));
    EXPECT_EQ("new", slurp(dir + "/real/deep/target.bin"));
    EXPECT_TRUE(fs::is_symlink(dir + "/links/first"));
    EXPECT_TRUE(fs::is_symlink(dir + "/links/second"));
    EXPECT_EQ((std::set<std::string>{"first", "second"}), names(dir + "/links"));
    EXPECT_EQ(std::set<std::string>{"target.bin"}, names(dir + "/real/deep"));
    struct stat st;
    ASSERT_EQ(0, ::stat((dir + "/real/deep/target.bin").c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 0777);
    fs::create_symlink("real/deep/made.bin", dir + "/dangling");
    ASSERT_TRUE(save(dir + "/dangling"));
    EXPECT_EQ("new", slurp(dir + "/real/deep/made.bin"));
    EXPECT_TRUE(fs::is_symlink(dir + "/dangling"));

    fs::create_directory(dir + "/special");
    const std::string special = dir + "/special/";
    ASSERT_EQ(0, ::mkfifo((special + "fifo").c_str(), 0644));
    fs::create_symlink("fifo", special + "to-fifo");
    fs::create_symlink("loop-b", special + "loop-a");
    fs::create_symlink("loop-a", special + "loop-b");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const std::string socketPath = special + "socket";
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(0, ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address));
    // The null device's numbers, in this private folder (root can make it).
    const bool device = ::mknod((special + "device").c_str(), S_IFCHR | 0644, ::makedev(1, 3)) == 0;
    struct Case
    {
        const char* name;
        unsigned type; // what the name leads to
        int error;
        unsigned kept; // what the name itself stays
    };
    std::vector<Case> cases = {
        {"fifo", S_IFIFO, ENXIO, S_IFIFO},   {"to-fifo", S_IFIFO, ENXIO, S_IFLNK},
        {"socket", S_IFSOCK, ENXIO, S_IFSOCK}, {"loop-a", S_IFLNK, ELOOP, S_IFLNK},
        {"", S_IFDIR, EISDIR, S_IFDIR},
    };
    if (device)
        cases.push_back({"device", S_IFCHR, ENXIO, S_IFCHR});
    const std::set<std::string> before = names(dir + "/special");
    for (const Case& c : cases)
    {
        ORX::SaveFailure failure;
        const std::string path = special + c.name;
        EXPECT_FALSE(save(path, &failure)) << c.name;
        EXPECT_EQ(Step::Target, failure.step) << c.name;
        EXPECT_EQ(c.type, failure.targetType) << c.name;
        EXPECT_EQ(c.error, failure.error) << c.name;
        EXPECT_EQ(0, ::lstat(path.c_str(), &st));
        EXPECT_EQ(c.kept, st.st_mode & S_IFMT) << c.name;
        EXPECT_EQ(before, names(dir + "/special")) << c.name;
    }
    EXPECT_EQ("a FIFO, not a regular file", ORX::saveFailureReason(ORX::SaveFailure{Step::Target, ENXIO, S_IFIFO}));
    ::close(sock);
}

// A save that fails on its new file gives the step and the system's error;
// a writer that gives up for a reason of its own gives none. Either way the
// old file stays and nothing is left beside it.
TEST_F(Files, SaveBesideTellsWhatFailed)
{
    using Step = ORX::SaveFailure::Step;
    const std::string dest = dir + "/kept.bin";
    std::ofstream(dest) << "old";
    const std::string many(5000, 'x');
    const auto writeMany = [&](FILE* f) { return std::fwrite(many.data(), 1, many.size(), f) == many.size(); };
    // Files larger than 1,000 bytes refused while the case runs: a write the
    // writer never sees fail (stdio holds the bytes) fails the save too.
    struct rlimit before;
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &before));
    const auto limited = [&](const std::function<bool(FILE*)>& write, ORX::SaveFailure& failure) {
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = before;
        small.rlim_cur = 1000;
        ::setrlimit(RLIMIT_FSIZE, &small);
        const bool saved = ORX::saveBeside(dest, write, &failure);
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
        return saved;
    };
    struct Case
    {
        const char* what;
        std::function<bool(ORX::SaveFailure&)> save;
        Step step;
        int error;
    };
    const std::vector<Case> cases = {
        {"file too large", [&](ORX::SaveFailure& f) { return limited(writeMany, f); }, Step::Write, EFBIG},
        {"through the descriptor",
         [&](ORX::SaveFailure& f) {
             // What the descriptor refuses is tried again through the stream.
             const auto direct = [&](FILE* out) {
                 const ssize_t n = ::pwrite(ORX::streamDescriptor(out), many.data(), many.size(), 0);
                 return n == static_cast<ssize_t>(many.size()) || writeMany(out);
             };
             return limited(direct, f);
         },
         Step::Write, EFBIG},
        {"writer gave up", [&](ORX::SaveFailure& f) { return limited([&](FILE* out) { return !writeMany(out); }, f); },
         Step::None, 0},
        {"no folder", [&](ORX::SaveFailure& f) { return ORX::saveBeside(dir + "/missing/x.bin", writeMany, &f); },
         Step::Create, ENOENT},
        {"a folder there", [&](ORX::SaveFailure& f) { return ORX::saveBeside(dir + "/folder", writeMany, &f); },
         Step::Target, EISDIR},
    };
    std::ofstream(dir + "/folder/inside") << "in";
    for (const Case& c : cases)
    {
        ORX::SaveFailure failure;
        EXPECT_FALSE(c.save(failure)) << c.what;
        EXPECT_EQ(c.step, failure.step) << c.what;
        EXPECT_EQ(c.error, failure.error) << c.what;
        std::ifstream in(dest);
        EXPECT_EQ("old", std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())) << c.what;
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ((std::vector<std::string>{"file.txt", "folder", "kept.bin"}), names) << c.what;
    }
    // The descriptor reaches the file.
    ORX::SaveFailure failure;
    ASSERT_TRUE(ORX::saveBeside(
        dest, [](FILE* out) { return ::pwrite(ORX::streamDescriptor(out), "new", 3, 0) == 3; }, &failure));
    EXPECT_FALSE(failure);
    std::ifstream in(dest);
    EXPECT_EQ("new", std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

}  // namespace file_helpers_test

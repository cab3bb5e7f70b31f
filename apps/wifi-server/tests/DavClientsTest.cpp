// The Wi-Fi server checked by independent clients: litmus (the WebDAV test
// suite), cadaver, curl and Python's requests, urllib and html.parser.
#include "apps/shell/helpers/PartFiles.h"
#include "apps/wifi-server/dav/ResourcesLockManager.h"
#include "apps/wifi-server/tests/DavTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <regex>
#include <sstream>

namespace {

uint16_t portOf(DavFixture& f)
{
    return f.front->httpWebDavServer().port();
}

std::string baseUrl(DavFixture& f)
{
    return "http://127.0.0.1:" + std::to_string(portOf(f)) + "/";
}

// "SUITE NUMBER NAME RESULT" per test of a litmus run's output.
std::vector<std::string> litmusResults(const std::string& suite, const std::string& output)
{
    std::vector<std::string> results;
    const std::regex token("(\\d+)\\. ([A-Za-z0-9_]+)|\\b(pass|FAIL|SKIPPED)\\b");
    std::string number, name, recorded;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), token); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        if (m[1].matched) {
            number = m[1];
            name = m[2];
        } else if (!number.empty() && recorded != number) {
            results.push_back(suite + " " + number + " " + name + " " + m[3].str());
            recorded = number;
        }
    }
    return results;
}

std::vector<std::string> expectedLitmus()
{
    std::vector<std::string> lines;
    std::istringstream in(WifiFolder::read(ZV_SOURCE_DIR "/apps/wifi-server/tests/litmus-expected.txt"));
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find('#'));
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

// A program that reads what it sends from a pipe the test feeds, its
// standard output into a file; the main loop serves while it runs.
class FedProgram
{
public:
    FedProgram(const std::vector<std::string>& argv, const std::string& outPath)
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawnp(&m_pid, args[0], &actions, nullptr, args.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[0]);
        m_feed = fds[1];
        fcntl(m_feed, F_SETFL, O_NONBLOCK);
    }
    ~FedProgram()
    {
        if (m_feed >= 0)
            close(m_feed);
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool started() const { return m_pid > 0 && m_feed >= 0; }
    // Writes the bytes into the pipe, serving whenever it is full.
    bool feed(const std::string& bytes)
    {
        size_t done = 0;
        for (int turn = 0; done < bytes.size() && turn < 3000; ++turn) {
            const ssize_t n = write(m_feed, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno != EAGAIN)
                return false;
            if (n > 0)
                done += size_t(n);
            else
                pf::RunLoop::main().runOnce(0.01);
        }
        return done == bytes.size();
    }
    // Ends the input and serves until the program ends: its exit status.
    int finish()
    {
        close(m_feed);
        m_feed = -1;
        int status = 0;
        while (waitpid(m_pid, &status, WNOHANG) == 0)
            pf::RunLoop::main().runOnce(0.01);
        m_pid = -1;
        pf::RunLoop::main().runUntilIdle();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    int m_feed = -1;
};

// The size of the one upload file in the folder once it holds at least the
// bytes, serving meanwhile; -1 when none comes to that within 30 s.
long long servedUploadSize(const std::string& folder, size_t atLeast)
{
    for (int turn = 0; turn < 3000; ++turn) {
        pf::RunLoop::main().runOnce(0.01);
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(".zv-upload-", 0) == 0 && e.is_regular_file() && e.file_size() >= atLeast)
                return (long long)e.file_size();
        }
    }
    return -1;
}

} // namespace

TEST(DavClients, LitmusSuites)
{
    NEED_TOOL("litmus");
    std::vector<std::string> got;
    for (const char* suite : {"basic", "copymove", "props", "locks", "http"}) {
        DavFixture f;
        const std::string out = f.folder.root + "/litmus.out";
        // litmus writes its debug.log into the folder it runs in.
        const std::string command = "cd '" + f.folder.root + "' && TESTS=" + suite + " exec litmus " + baseUrl(f) +
                                    " Zelvane s3cret";
        runServing({"/bin/sh", "-c", command}, out);
        const auto results = litmusResults(suite, WifiFolder::read(out));
        EXPECT_FALSE(results.empty()) << WifiFolder::read(out);
        got.insert(got.end(), results.begin(), results.end());
    }
    EXPECT_EQ(joined(got), joined(expectedLitmus()));
}

TEST(DavClients, CadaverScriptedDigestLocksAndFolders)
{
    NEED_TOOL("cadaver");
    DavFixture f;
    const std::string home = f.folder.root + "/home";
    mkdir(home.c_str(), 0700);
    WifiFolder::write(home + "/.netrc", "machine 127.0.0.1 login Zelvane password s3cret\n");
    chmod((home + "/.netrc").c_str(), 0600);
    WifiFolder::write(home + "/local.txt", "from cadaver\n");
    WifiFolder::write(f.docs("/a.txt"), "old\n");
    WifiFolder::write(home + "/script", "lock a.txt\ndiscover a.txt\nput " + home + "/local.txt a.txt\nunlock a.txt\nmkcol Dir\n"
                                        "move a.txt Dir/b.txt\nls Dir\nquit\n");
    const std::string out = f.folder.root + "/cadaver.out";
    runServing({"/bin/sh", "-c", "HOME='" + home + "' exec cadaver " + baseUrl(f) + " < '" + home + "/script'"}, out);
    const std::string log = WifiFolder::read(out);
    EXPECT_EQ(WifiFolder::read(f.docs("/Dir/b.txt")), "from cadaver\n") << log;
    EXPECT_NE(log.find("Locking `a.txt': succeeded"), std::string::npos) << log;
    EXPECT_NE(log.find("Unlocking `a.txt': succeeded"), std::string::npos) << log;
    // The lock is found by discovery.
    EXPECT_NE(log.find("Scope: exclusive"), std::string::npos) << log;
    EXPECT_NE(log.find("b.txt"), std::string::npos) << log;
    EXPECT_EQ(f.front->resourcesLockManager().count(), 0u);
}

TEST(DavClients, CurlDigestRangesBasicLargePutAndCustodyLock)
{
    NEED_TOOL("curl");
    DavFixture f;
    std::string thousand;
    for (int i = 0; i < 1000; ++i)
        thousand += char('0' + i % 10);
    WifiFolder::write(f.docs("/t.bin"), thousand);
    const std::string url = baseUrl(f);
    const std::string dir = f.folder.root;
    const std::vector<std::string> curl = {"curl", "-s", "--http1.1", "--digest", "-u", "Zelvane:s3cret"};
    auto run = [&](std::vector<std::string> args, const std::string& out) {
        std::vector<std::string> all = curl;
        all.insert(all.end(), args.begin(), args.end());
        return runServing(all, out);
    };
    // PROPFIND of the root, one level deep.
    ASSERT_EQ(run({"-X", "PROPFIND", "-H", "Depth: 1", "-o", dir + "/pf.xml", "-w", "%{http_code}", url},
                  dir + "/code"),
              0);
    EXPECT_EQ(WifiFolder::read(dir + "/code"), "207");
    EXPECT_NE(WifiFolder::read(dir + "/pf.xml").find("<D:href>/t.bin</D:href>"), std::string::npos);
    // A range.
    ASSERT_EQ(run({"-r", "0-99", "-D", dir + "/h.txt", "-o", dir + "/r.bin", url + "t.bin"}, ""), 0);
    const std::string head = WifiFolder::read(dir + "/h.txt");
    EXPECT_NE(head.find("HTTP/1.1 206"), std::string::npos) << head;
    EXPECT_NE(head.find("Content-Range: bytes 0-99/1000"), std::string::npos) << head;
    EXPECT_EQ(WifiFolder::read(dir + "/r.bin"), thousand.substr(0, 100));
    // Basic credentials are answered with a Digest challenge.
    ASSERT_EQ(runServing({"curl", "-s", "--http1.1", "--basic", "-u", "Zelvane:s3cret", "-D", dir + "/b.txt", "-o",
                          "/dev/null", url + "t.bin"}),
              0);
    const std::string basic = WifiFolder::read(dir + "/b.txt");
    EXPECT_NE(basic.find("HTTP/1.1 401"), std::string::npos) << basic;
    EXPECT_NE(basic.find("WWW-Authenticate: Digest"), std::string::npos) << basic;
    // 10 MiB up and down again, compared with cmp.
    {
        std::string big(10 << 20, '\0');
        for (size_t i = 0; i < big.size(); ++i)
            big[i] = char((i * 2654435761u) >> 13);
        WifiFolder::write(dir + "/big.bin", big);
    }
    ASSERT_EQ(run({"-T", dir + "/big.bin", "-o", "/dev/null", "-w", "%{http_code}", url + "big.bin"}, dir + "/code"), 0);
    EXPECT_EQ(WifiFolder::read(dir + "/code"), "201");
    EXPECT_EQ(runServing({"cmp", dir + "/big.bin", f.docs("/big.bin")}), 0);
    ASSERT_EQ(run({"-o", dir + "/back.bin", url + "big.bin"}, ""), 0);
    EXPECT_EQ(runServing({"cmp", dir + "/big.bin", dir + "/back.bin"}), 0);
    // A resumed upload (Content-Range) is refused and the file stays whole.
    WifiFolder::write(dir + "/whole.bin", thousand);
    ASSERT_EQ(run({"-T", dir + "/whole.bin", "-o", "/dev/null", "-w", "%{http_code}", url + "up.bin"}, dir + "/code"), 0);
    EXPECT_EQ(WifiFolder::read(dir + "/code"), "201");
    ASSERT_EQ(run({"-C", "500", "-T", dir + "/whole.bin", "-o", "/dev/null", "-w", "%{http_code}", url + "up.bin"},
                  dir + "/code"),
              0);
    EXPECT_EQ(WifiFolder::read(dir + "/code"), "400");
    EXPECT_EQ(WifiFolder::read(f.docs("/up.bin")), thousand);
    // A document the custody holds is locked against curl's PUT.
    f.front->addResourceLockItemForAbsolutePath(f.docs("/t.bin"));
    ASSERT_EQ(run({"-T", dir + "/r.bin", "-o", "/dev/null", "-w", "%{http_code}", url + "t.bin"}, dir + "/code"), 0);
    EXPECT_EQ(WifiFolder::read(dir + "/code"), "423");
    EXPECT_EQ(WifiFolder::read(f.docs("/t.bin")), thousand);
}

// curl's time conditions (-z DATE sends If-Modified-Since, -z -DATE
// If-Unmodified-Since), its entity-tag check (--etag-compare sends
// If-None-Match) and a LOCK asking for a shorter time-out.
TEST(DavClients, CurlConditionalRequestsAndLockTimeout)
{
    NEED_TOOL("curl");
    DavFixture f;
    WifiFolder::write(f.docs("/c.txt"), "current");
    // Tue, 14 Nov 2023 22:13:20 GMT
    const timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, f.docs("/c.txt").c_str(), times, 0), 0);
    const std::string url = baseUrl(f) + "c.txt";
    const std::string dir = f.folder.root;
    const std::vector<std::string> curl = {"curl", "-s", "--http1.1", "--digest", "-u", "Zelvane:s3cret",
                                           "-w", "%{http_code}"};
    struct Case
    {
        std::vector<std::string> args;
        std::string code;
        std::string body;
    } cases[] = {
        {{"-z", "Wed, 15 Nov 2023 08:00:00 GMT"}, "304", ""},
        {{"-z", "Tue, 14 Nov 2023 22:13:20 GMT"}, "304", ""},
        {{"-z", "Mon, 13 Nov 2023 08:00:00 GMT"}, "200", "current"},
        {{"-z", "-Wed, 15 Nov 2023 08:00:00 GMT"}, "200", "current"},
        {{"-z", "-Mon, 13 Nov 2023 08:00:00 GMT"}, "412", ""},
        {{"--etag-save", dir + "/tag"}, "200", "current"},
        {{"--etag-compare", dir + "/tag"}, "304", ""},
        {{"-I", "-z", "Wed, 15 Nov 2023 08:00:00 GMT"}, "304", ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> all = curl;
        all.insert(all.end(), c.args.begin(), c.args.end());
        all.insert(all.end(), {"-o", dir + "/body", url});
        ::unlink((dir + "/body").c_str());
        ASSERT_EQ(runServing(all, dir + "/code"), 0) << c.args.back();
        EXPECT_EQ(WifiFolder::read(dir + "/code"), c.code) << c.args.back();
        if (c.args[0] != "-I")
        {
            EXPECT_EQ(WifiFolder::read(dir + "/body"), c.body) << c.args.back();
        }
    }
    ASSERT_EQ(runServing({"curl", "-s", "--http1.1", "--digest", "-u", "Zelvane:s3cret", "-X", "LOCK", "-H",
                          "Timeout: Second-60", "--data",
                          "<D:lockinfo xmlns:D=\"DAV:\"><D:lockscope><D:exclusive/></D:lockscope>"
                          "<D:locktype><D:write/></D:locktype></D:lockinfo>",
                          url},
                         dir + "/lock.xml"),
              0);
    const std::string lock = WifiFolder::read(dir + "/lock.xml");
    EXPECT_NE(lock.find("<D:timeout>Second-59</D:timeout>"), std::string::npos) << lock;
    EXPECT_EQ(f.front->resourcesLockManager().resourceLockItemForAbsolutePath(f.docs("/c.txt"))->timeOut(), 60);
}

// Downloads, copies and uploads in progress lie beside a user's own dot
// files: curl's PROPFIND and the folder's page list only the user's, and a
// part file is answered for as for nothing (a PUT of its name is refused,
// whether it is there or not), and a folder's copy leaves it behind.
TEST(DavClients, CurlSeesNoPartFilesButTheUsersDotFiles)
{
    NEED_TOOL("curl");
    DavFixture f;
    const std::string url = baseUrl(f);
    const std::string dir = f.folder.root;
    const std::vector<std::string> parts = {".zv-download-report.Ab12Cd.doc", ".zv-download-0123456789abcdef",
                                            ".zv-copy-6f1c2a", ".zv-upload-1"};
    const std::vector<std::string> users = {".notes.txt", ".report.Ab12Cd.doc", ".zv-downloads.txt", "report.doc"};
    mkdir(f.docs("/Sub").c_str(), 0700);
    for (const std::string& name : parts)
        WifiFolder::write(f.docs("/Sub/" + name), "partial");
    for (const std::string& name : users)
        WifiFolder::write(f.docs("/Sub/" + name), "user's");
    const std::vector<std::string> curl = {"curl", "-s", "--http1.1", "--digest", "-u", "Zelvane:s3cret"};
    // The status of a request, its body in dir/body.
    auto status = [&](std::vector<std::string> args) {
        std::vector<std::string> all = curl;
        all.insert(all.end(), {"-o", dir + "/body", "-w", "%{http_code}"});
        all.insert(all.end(), args.begin(), args.end());
        runServing(all, dir + "/code");
        return WifiFolder::read(dir + "/code");
    };
    // The answer's items, sorted.
    auto hrefs = [&]() {
        std::vector<std::string> found;
        const std::string xml = WifiFolder::read(dir + "/body");
        const std::regex href("<D:href>([^<]*)</D:href>");
        for (auto it = std::sregex_iterator(xml.begin(), xml.end(), href); it != std::sregex_iterator(); ++it)
            found.push_back((*it)[1].str());
        std::sort(found.begin(), found.end());
        std::string out;
        for (const std::string& h : found)
            out += h + " ";
        return out;
    };
    const std::string listed = "/Sub/ /Sub/.notes.txt /Sub/.report.Ab12Cd.doc /Sub/.zv-downloads.txt /Sub/report.doc ";
    ASSERT_EQ("207", status({"-X", "PROPFIND", "-H", "Depth: 1", url + "Sub/"}));
    EXPECT_EQ(listed, hrefs());
    ASSERT_EQ("200", status({url + "Sub/"}));
    const std::string page = WifiFolder::read(dir + "/body");
    EXPECT_NE(page.find("<ul id=\"filelist\">"), std::string::npos) << page;
    for (const std::string& name : users)
        EXPECT_NE(page.find(name), std::string::npos) << name;
    EXPECT_EQ(page.find(".zv-download-"), std::string::npos) << page;
    EXPECT_EQ(page.find(".zv-copy-"), std::string::npos) << page;
    EXPECT_EQ(page.find(".zv-upload-"), std::string::npos) << page;

    for (const std::string& name : parts) {
        const std::string at = url + "Sub/" + name;
        EXPECT_EQ("404", status({at})) << name;
        EXPECT_EQ("404", status({"-I", at})) << name;
        EXPECT_EQ("404", status({"-X", "PROPFIND", "-H", "Depth: 0", at})) << name;
        EXPECT_EQ("404", status({"-X", "DELETE", at})) << name;
        EXPECT_EQ("404", status({"-X", "MOVE", "-H", "Destination: " + url + "moved", at})) << name;
        EXPECT_EQ("404", status({"-X", "COPY", "-H", "Destination: " + url + "copied", at})) << name;
        EXPECT_EQ("403", status({"-T", dir + "/code", at})) << name;
        EXPECT_EQ("partial", WifiFolder::read(f.docs("/Sub/" + name))) << name;
    }
    // A user's dot file is an item like any other.
    EXPECT_EQ("200", status({url + "Sub/.report.Ab12Cd.doc"}));
    EXPECT_EQ("user's", WifiFolder::read(dir + "/body"));
    ASSERT_EQ("201", status({"-X", "COPY", "-H", "Destination: " + url + "Copy/", url + "Sub/"}));
    EXPECT_EQ(".notes.txt .report.Ab12Cd.doc .zv-downloads.txt report.doc ", davNames(f.docs("/Copy")));
    EXPECT_EQ("404", status({url + "moved"}));
    EXPECT_EQ("404", status({url + "copied"}));
}

// A download in flight holds its part file inside a folder: curl's DELETE
// or MOVE of that folder, or a MOVE or COPY that would replace it, is
// refused whole with 423 (curl --fail and cadaver report a failure; nothing
// of the folder goes), and the download ends as if nobody had asked. A
// folder's copy leaves the part file alone; a part file nobody holds goes
// with its folder.
TEST(DavClients, FolderRequestsLeaveADownloadInFlightWhole)
{
    NEED_TOOL("curl");
    NEED_TOOL("cadaver");
    DavFixture f;
    const std::string url = baseUrl(f);
    const std::string dir = f.folder.root;
    for (const char* folder : {"/Sub", "/Deep", "/Deep/Inner", "/Other"})
        mkdir(f.docs(folder).c_str(), 0700);
    WifiFolder::write(f.docs("/Sub/a.txt"), "user's");
    WifiFolder::write(f.docs("/Deep/b.txt"), "user's");
    WifiFolder::write(f.docs("/Other/c.txt"), "other");
    // Left by a download that died: nobody holds it.
    WifiFolder::write(f.docs("/Sub/.zv-copy-stale"), "stale");
    // Two downloads in flight, one two folders down.
    struct Writer
    {
        std::string part, done;
        int fd;
    };
    std::vector<Writer> writers;
    for (const auto& [part, done] : {std::pair<std::string, std::string>{"/Sub/.zv-download-report.doc", "/Sub/report.doc"},
                                     {"/Deep/Inner/.zv-download-0123abcd", "/Deep/Inner/d.bin"}}) {
        const int fd = part_files::createLockedPartFile(f.docs(part), O_WRONLY, 0600);
        ASSERT_GE(fd, 0) << part;
        ASSERT_EQ(write(fd, "first half,", 11), 11);
        writers.push_back({f.docs(part), f.docs(done), fd});
    }
    const std::vector<std::string> curl = {"curl", "-s", "--http1.1", "--digest", "-u", "Zelvane:s3cret"};
    auto status = [&](std::vector<std::string> args) {
        std::vector<std::string> all = curl;
        all.insert(all.end(), {"-o", dir + "/body", "-w", "%{http_code}"});
        all.insert(all.end(), args.begin(), args.end());
        runServing(all, dir + "/code");
        return WifiFolder::read(dir + "/code");
    };
    auto to = [&](const std::string& name) { return "Destination: " + url + name; };
    const struct
    {
        std::vector<std::string> args;
        const char* code;
    } refused[] = {
        {{"-X", "DELETE", url + "Sub/"}, "423"},
        {{"-X", "DELETE", url + "Deep/"}, "423"},
        {{"-X", "DELETE", url + "Deep/Inner/"}, "423"},
        {{"-X", "MOVE", "-H", to("Moved/"), url + "Sub/"}, "423"},
        {{"-X", "MOVE", "-H", to("Moved/"), url + "Deep/"}, "423"},
        {{"-X", "MOVE", "-H", to("Sub/"), url + "Other/"}, "423"},
        {{"-X", "COPY", "-H", to("Deep/"), url + "Other/"}, "423"},
        // A copy of the folder itself leaves the part file where it is.
        {{"-X", "COPY", "-H", to("Copy/"), url + "Sub/"}, "201"},
    };
    for (const auto& r : refused)
        EXPECT_EQ(r.code, status(r.args)) << r.args[1] << " " << r.args.back();
    // curl --fail sees the failure.
    std::vector<std::string> failing = curl;
    failing.insert(failing.end(), {"-f", "-o", "/dev/null", "-X", "DELETE", url + "Sub/"});
    EXPECT_EQ(22, runServing(failing));
    // So does cadaver.
    const std::string home = dir + "/home";
    mkdir(home.c_str(), 0700);
    WifiFolder::write(home + "/.netrc", "machine 127.0.0.1 login Zelvane password s3cret\n");
    chmod((home + "/.netrc").c_str(), 0600);
    WifiFolder::write(home + "/script", "rmcol Sub\nmove Deep Gone\nquit\n");
    runServing({"/bin/sh", "-c", "HOME='" + home + "' exec cadaver " + url + " < '" + home + "/script'"},
               dir + "/cadaver.out");
    const std::string log = WifiFolder::read(dir + "/cadaver.out");
    EXPECT_NE(log.find("Deleting collection `Sub': failed:\n423"), std::string::npos) << log;
    EXPECT_NE(log.find("Moving `/Deep' to `/Gone':  failed:\n423"), std::string::npos) << log;

    EXPECT_EQ(".zv-copy-stale .zv-download-report.doc a.txt ", davNames(f.docs("/Sub")));
    EXPECT_EQ("Inner b.txt ", davNames(f.docs("/Deep")));
    EXPECT_EQ("c.txt ", davNames(f.docs("/Other")));
    EXPECT_EQ("a.txt ", davNames(f.docs("/Copy")));
    EXPECT_FALSE(std::filesystem::exists(f.docs("/Moved")));
    EXPECT_FALSE(std::filesystem::exists(f.docs("/Gone")));
    // The downloads end: the rest written, renamed into place by path.
    for (const Writer& w : writers) {
        EXPECT_EQ(write(w.fd, "second half", 11), 11);
        EXPECT_EQ(0, rename(w.part.c_str(), w.done.c_str())) << w.part;
        close(w.fd);
        EXPECT_EQ("first half,second half", WifiFolder::read(w.done));
    }
    // With no download in flight the folders go, and the stale part file with them.
    EXPECT_EQ("200", status({"-X", "DELETE", url + "Sub/"}));
    EXPECT_EQ("201", status({"-X", "MOVE", "-H", to("Moved/"), url + "Deep/"}));
    EXPECT_FALSE(std::filesystem::exists(f.docs("/Sub")));
    EXPECT_EQ("first half,second half", WifiFolder::read(f.docs("/Moved/Inner/d.bin")));
}

// An upload in flight holds its part file inside its folder: while curl
// still sends a PUT's body (read from a pipe the test feeds), or a browser
// its form, a DELETE or MOVE of the folder or of a folder above it, and a
// MOVE or COPY that would replace it, are refused with 423 and nothing of
// the folder goes. The upload then lands whole where it was sent, and the
// folder goes once it has.
TEST(DavClients, FolderRequestsWaitForAnUploadInFlight)
{
    NEED_TOOL("curl");
    DavFixture f;
    const std::string url = baseUrl(f);
    const std::string dir = f.folder.root;
    for (const char* folder : {"/Top", "/Top/Sub", "/Other"})
        mkdir(f.docs(folder).c_str(), 0700);
    WifiFolder::write(f.docs("/Top/Sub/a.txt"), "user's");
    WifiFolder::write(f.docs("/Other/c.txt"), "other");
    const std::vector<std::string> curl = {"curl", "-s", "--http1.1", "--digest", "-u", "Zelvane:s3cret"};
    auto status = [&](std::vector<std::string> args) {
        std::vector<std::string> all = curl;
        all.insert(all.end(), {"-o", dir + "/body", "-w", "%{http_code}"});
        all.insert(all.end(), args.begin(), args.end());
        runServing(all, dir + "/code");
        return WifiFolder::read(dir + "/code");
    };
    auto to = [&](const std::string& name) { return "Destination: " + url + name; };
    // Halves large enough that the server writes each before the answer.
    std::string first, second;
    for (int i = 0; i < 200000; ++i) {
        first += char('a' + i % 23);
        second += char('A' + i % 19);
    }
    const std::vector<std::vector<std::string>> requests = {
        {"-X", "DELETE", url + "Top/Sub/"},
        {"-X", "DELETE", url + "Top/"},
        {"-X", "MOVE", "-H", to("Moved/"), url + "Top/Sub/"},
        {"-X", "MOVE", "-H", to("Moved/"), url + "Top/"},
        {"-X", "MOVE", "-H", to("Top/Sub/"), url + "Other/"},
        {"-X", "COPY", "-H", to("Top/Sub/"), url + "Other/"},
    };
    const std::string sub = f.docs("/Top/Sub");
    // The upload files anywhere below the documents.
    auto uploadsLeft = [&]() {
        std::string found;
        for (const auto& e : std::filesystem::recursive_directory_iterator(f.docs()))
            if (e.path().filename().string().rfind(".zv-upload-", 0) == 0)
                found += e.path().string().substr(f.docs().size()) + " ";
        return found;
    };
    int round = 0;
    for (const auto& request : requests) {
        const std::string name = "put-" + std::to_string(++round) + ".bin";
        const std::string what = request[1] + " " + request.back();
        // Each round begins with the same folders, whatever the last one did.
        std::filesystem::create_directories(sub);
        std::filesystem::create_directories(f.docs("/Other"));
        std::filesystem::remove_all(f.docs("/Moved"));
        WifiFolder::write(sub + "/a.txt", "user's");
        WifiFolder::write(f.docs("/Other/c.txt"), "other");
        std::vector<std::string> put = curl;
        put.insert(put.end(), {"-o", "/dev/null", "-w", "%{http_code}", "-T", "-", url + "Top/Sub/" + name});
        FedProgram sender(put, dir + "/put-code");
        ASSERT_TRUE(sender.started());
        ASSERT_TRUE(sender.feed(first));
        ASSERT_GE(servedUploadSize(sub, first.size()), (long long)first.size()) << what;
        EXPECT_EQ("423", status(request)) << what;
        ASSERT_TRUE(sender.feed(second));
        EXPECT_EQ(0, sender.finish()) << what;
        EXPECT_EQ("201", WifiFolder::read(dir + "/put-code")) << what;
        EXPECT_TRUE(WifiFolder::read(sub + "/" + name) == first + second) << what;
        EXPECT_EQ("user's", WifiFolder::read(sub + "/a.txt")) << what;
        EXPECT_EQ("other", WifiFolder::read(f.docs("/Other/c.txt"))) << what;
        EXPECT_FALSE(std::filesystem::exists(f.docs("/Moved"))) << what;
        EXPECT_EQ("", uploadsLeft()) << what;
    }
    EXPECT_EQ("a.txt put-1.bin put-2.bin put-3.bin put-4.bin put-5.bin put-6.bin ", davNames(sub));

    // The upload form: its body arrives in two pieces over a socket.
    // A first request signs the client in, so that the socket can send credentials.
    ASSERT_EQ(207, f.request("PROPFIND", "/Top/Sub/", {{"Depth", "0"}}).status);
    const std::string boundary = "zvFormBoundary";
    const std::string head = "--" + boundary +
                             "\r\nContent-Disposition: form-data; name=\"datafile[]\"; filename=\"form.bin\"\r\n"
                             "Content-Type: application/octet-stream\r\n\r\n";
    const std::string tail = "\r\n--" + boundary + "--\r\n";
    const std::string body = head + first + second + tail;
    const int fd = connectTo(portOf(f));
    ASSERT_GE(fd, 0);
    const std::string start = "POST /Top/Sub/ HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: " +
                              f.client->authorization("POST", "/Top/Sub/") +
                              "\r\nContent-Type: multipart/form-data; boundary=" + boundary +
                              "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + head + first;
    ASSERT_EQ(ssize_t(start.size()), send(fd, start.data(), start.size(), MSG_NOSIGNAL));
    ASSERT_GE(servedUploadSize(sub, first.size() - tail.size()), 0);
    EXPECT_EQ("423", status({"-X", "DELETE", url + "Top/"}));
    EXPECT_EQ("423", status({"-X", "MOVE", "-H", to("Moved/"), url + "Top/Sub/"}));
    const std::string rest = second + tail;
    ASSERT_EQ(ssize_t(rest.size()), send(fd, rest.data(), rest.size(), MSG_NOSIGNAL));
    const std::string answer = readServing(fd, SIZE_MAX, "</html>");
    close(fd);
    EXPECT_EQ(0u, answer.rfind("HTTP/1.1 200", 0)) << answer.substr(0, 200);
    EXPECT_TRUE(WifiFolder::read(sub + "/form.bin") == first + second);
    EXPECT_EQ("", uploadsLeft());

    // Nothing in flight: the folders go, and no upload file is left behind.
    EXPECT_EQ("a.txt form.bin put-1.bin put-2.bin put-3.bin put-4.bin put-5.bin put-6.bin ", davNames(sub));
    EXPECT_EQ("201", status({"-X", "MOVE", "-H", to("Moved/"), url + "Top/Sub/"}));
    EXPECT_TRUE(WifiFolder::read(f.docs("/Moved/put-1.bin")) == first + second);
    EXPECT_EQ("200", status({"-X", "DELETE", url + "Top/"}));
    EXPECT_FALSE(std::filesystem::exists(f.docs("/Top")));
}

TEST(DavClients, PythonFormUrllibAndHtmlParser)
{
    if (!haveTool("/usr/bin/python3") || system("/usr/bin/python3 -c 'import requests' 2>/dev/null") != 0) {
        if (getenv("CI"))
            FAIL() << "python3-requests is missing (tools/setup installs it)";
        GTEST_SKIP() << "python3-requests is missing";
    }
    DavFixture f;
    mkdir(f.docs("/Up").c_str(), 0700);
    std::string doc;
    for (int i = 0; i < 70000; ++i)
        doc += char(i * 7);
    WifiFolder::write(f.docs("/doc.bin"), doc);
    const std::string out = f.folder.root + "/py.out";
    const int status = runServing({"/usr/bin/python3", ZV_SOURCE_DIR "/apps/wifi-server/tests/dav_clients.py",
                                   baseUrl(f), "Zelvane", "s3cret", f.docs()},
                                  out);
    EXPECT_EQ(status, 0) << WifiFolder::read(out);
    EXPECT_EQ(WifiFolder::read(out), "requests: form posted\nhtml.parser: names found\nurllib: document read\n"
                                       "requests: 2 MB put and form after their challenge\n");
}

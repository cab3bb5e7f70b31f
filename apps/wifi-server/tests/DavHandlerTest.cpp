// The WebDAV handler over a real socket on the loopback, authentication on:
// each method's cases, the locks, the upload form and the bounds.
#include "apps/wifi-server/dav/IfHeader.h"
#include "apps/wifi-server/dav/ResourcesLockManager.h"
#include "apps/wifi-server/tests/DavTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <functional>
#include <regex>
#include <sys/stat.h>

namespace {

bool davExists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string davLockBody(const char* scope = "exclusive")
{
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><D:lockinfo xmlns:D=\"DAV:\"><D:lockscope><D:") +
           scope + "/></D:lockscope><D:locktype><D:write/></D:locktype><D:owner><D:href>mailto:a@example.org</D:href>"
                   "</D:owner></D:lockinfo>";
}

std::string davTokenOf(const DavAnswer& a)
{
    std::smatch m;
    std::regex_search(a.body, m, std::regex("<D:locktoken><D:href>opaquelocktoken:([^<]+)</D:href>"));
    return m.size() > 1 ? m[1].str() : std::string();
}

} // namespace

TEST(DavHandler, OptionsAuthenticationAndMethods)
{
    DavFixture f;
    WifiFolder::write(f.docs("/a.txt"), "hello");
    // OPTIONS needs no credentials.
    DavAnswer a = f.client->request("OPTIONS", "/", {}, "", false);
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.header("DAV"), "1, 2");
    EXPECT_EQ(a.header("Allow"), "OPTIONS, PROPFIND, PROPPATCH, GET, HEAD, PUT, DELETE, COPY, MOVE, MKCOL, LOCK, UNLOCK");
    EXPECT_EQ(a.header("MS-Author-Via"), "DAV");
    EXPECT_EQ(a.header("Content-Type"), "text/xml; charset=utf-8");
    EXPECT_FALSE(a.header("Accept-Ranges"));
    EXPECT_TRUE(std::regex_match(*a.header("Date"), std::regex("[A-Z][a-z]{2}, \\d\\d [A-Z][a-z]{2} \\d{4} \\d\\d:\\d\\d:\\d\\d GMT")));
    // Every other method asks for Digest credentials; Basic ones are refused.
    a = f.client->request("GET", "/a.txt", {}, "", false);
    EXPECT_EQ(a.status, 401);
    EXPECT_NE(a.header("WWW-Authenticate").value_or("").find("Digest realm=\"Zelvane\""), std::string::npos);
    a = f.client->request("GET", "/a.txt", {{"Authorization", "Basic WmVsdmFuZTpzM2NyZXQ="}}, "", false);
    EXPECT_EQ(a.status, 401);
    a = f.request("GET", "/a.txt");
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body, "hello");
    // A wrong password is refused.
    DavClient wrong(uint16_t(f.front->serverPort()), "Zelvane", "guess");
    EXPECT_EQ(wrong.request("GET", "/a.txt").status, 401);
    // Methods not implemented here: 501 without body; letter case of known
    // ones ignored.
    for (const char* method : {"FOO", "TRACE", "CONNECT"}) {
        a = f.request(method, "/");
        EXPECT_EQ(a.status, 501) << method;
        EXPECT_EQ(a.header("Content-Length"), "0") << method;
    }
    EXPECT_EQ(f.request("propfind", "/a.txt", {{"Depth", "0"}}).status, 207);
    // "Connection: close" closes after the answer.
    EXPECT_EQ(f.request("GET", "/a.txt", {{"Connection", "close"}}).status, 200);
    EXPECT_TRUE(f.client->closedByServer());
}

TEST(DavHandler, ChallengeFloodLocksNoClientOut)
{
    DavFixture f;
    WifiFolder::write(f.docs("/a.txt"), "hello");
    // The client signs in, then 400 requests without credentials draw their
    // challenges on another connection before its next request.
    ASSERT_EQ(f.request("GET", "/a.txt").status, 200);
    std::string flood;
    for (int i = 0; i < 400; ++i)
        flood += "GET /a.txt HTTP/1.1\r\nHost: h\r\n\r\n";
    DavClient other(uint16_t(f.front->serverPort()), "Zelvane", "s3cret");
    const DavAnswer last = other.raw(flood);
    EXPECT_EQ(last.status, 401);
    for (int i = 0; i < 200; ++i)
        pf::RunLoop::main().runOnce(0.002);
    // Its nonce still holds: answered without a new challenge.
    const std::string text = "GET /a.txt HTTP/1.1\r\nHost: h\r\nAuthorization: " + f.client->authorization("GET", "/a.txt") +
                             "\r\nContent-Length: 0\r\n\r\n";
    const DavAnswer a = f.client->raw(text);
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body, "hello");
}

// A bulk upload as curl makes it, one process and one connection per file,
// each asking first without credentials: every challenge is answered
// rightly, so the address is never blocked, and the user's browser beside
// it is served.
TEST(DavHandler, BulkUploadNeverLocksItsUserOut)
{
    DavFixture f;
    const size_t files = HTTPAuthentication::kMaxChallenges + 20;
    for (size_t i = 0; i < files; ++i) {
        DavClient curl(uint16_t(f.front->serverPort()), "Zelvane", "s3cret");
        ASSERT_EQ(curl.request("PUT", "/f" + std::to_string(i) + ".txt", {}, "x").status, 201) << i;
    }
    EXPECT_EQ(f.request("GET", "/f0.txt").body, "x");
}

namespace {

// Whether the server has closed the socket; what it sent is dropped.
bool endedByServer(int fd)
{
    char buf[65536];
    for (;;) {
        const ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0)
            continue;
        return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
}

// Connections from a few loopback addresses that never sign in, on the
// front end's server: each step waits, a bounded number of turns, until
// the server has taken what they did.
class Strangers
{
public:
    explicit Strangers(DavFixture& f) : m_f(f) {}
    ~Strangers() { leave(); }
    HTTPServer& server() { return m_f.front->httpWebDavServer(); }
    // Turns of the loop (a short sleep when one did nothing) until done.
    static bool serveUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 20000; ++i) {
            if (done())
                return true;
            if (!pf::RunLoop::main().runOnce(0))
                usleep(100);
        }
        return done();
    }
    // Whether the server holds the socket's connection.
    bool served(int fd)
    {
        sockaddr_in own{};
        socklen_t length = sizeof own;
        getsockname(fd, reinterpret_cast<sockaddr*>(&own), &length);
        for (const auto& c : server().connections())
            if (c->clientAddress().size() >= sizeof own && std::memcmp(c->clientAddress().data(), &own, sizeof own) == 0)
                return true;
        return false;
    }
    // A new connection from the address, once the server took it or closed it.
    int join(const std::string& address, const std::string& first = std::string())
    {
        const int fd = connectFrom(address, uint16_t(m_f.front->serverPort()));
        m_fds.push_back(fd);
        if (!first.empty())
            say(fd, first);
        else
            serveUntil([&] { return served(fd) || endedByServer(fd); });
        return fd;
    }
    // Sends the text and serves until its answer's header block is back.
    void say(int fd, const std::string& text)
    {
        ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        std::string got;
        serveUntil([&] {
            char buf[4096];
            const ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0)
                got.append(buf, size_t(n));
            return n == 0 || got.find("\r\n\r\n") != std::string::npos;
        });
    }
    // Every slot taken by newcomers from two addresses, 16 each (32 tries
    // at most: a server that closes them fills no slot).
    void fill(const std::string& first = std::string())
    {
        for (size_t tries = 0; tries < HTTPServer::kMaxConnections && server().connections().size() < HTTPServer::kMaxConnections;
             ++tries)
            join(tries % 2 ? "127.0.0.2" : "127.0.0.3", first);
    }
    // The connections the server still holds, the others closed here.
    std::vector<int> open()
    {
        std::vector<int> kept;
        for (int fd : m_fds)
            if (!endedByServer(fd))
                kept.push_back(fd);
            else
                close(fd);
        m_fds = kept;
        return kept;
    }
    void leave()
    {
        for (int fd : m_fds)
            close(fd);
        m_fds.clear();
        serveUntil([&] { return server().connections().size() <= 1; });
    }

private:
    DavFixture& m_f;
    std::vector<int> m_fds;
};

} // namespace

// Strangers never keep a client that signs in from a slot: 32 connections
// from two addresses that keep asking without credentials (every 1.5 s),
// that trickle a body the server answered 401 already, or that reconnect
// silent at once, fill every slot; a client from a third address signs in
// at once and keeps its slot while they go on and more strangers come.
TEST(DavHandler, StrangersNeverKeepASignedInClientOut)
{
    pf::VirtualClock clock(1.8e9);
    clock.install();
    {
        DavFixture f;
        WifiFolder::write(f.docs("/a.txt"), "hello");
        const std::string ask = "GET /a.txt HTTP/1.1\r\nHost: h\r\n\r\n";
        const std::string piece(1100, '<');
        const std::string trickled = "PROPFIND / HTTP/1.1\r\nHost: h\r\nContent-Length: 60000\r\n\r\n" + piece;
        enum Kind { Asking, Trickling, Reconnecting };
        for (Kind kind : {Asking, Trickling, Reconnecting}) {
            Strangers strangers(f);
            auto round = [&] {
                if (kind == Reconnecting)
                    strangers.leave();
                for (int fd : strangers.open())
                    if (kind == Asking)
                        strangers.say(fd, ask);
                    else if (kind == Trickling)
                        ::send(fd, piece.data(), piece.size(), MSG_NOSIGNAL);
                strangers.fill(kind == Asking ? ask : kind == Trickling ? trickled : std::string());
            };
            for (int i = 0; i < 4; ++i) {
                round();
                clock.advance(1.5);
            }
            round();
            // The trickling ones were answered and closed: they hold nothing.
            EXPECT_EQ(strangers.server().connections().size(), kind == Trickling ? 0u : HTTPServer::kMaxConnections)
                << kind;
            DavClient client(uint16_t(f.front->serverPort()), "Zelvane", "s3cret");
            EXPECT_EQ(client.request("GET", "/a.txt").status, 200) << kind;
            for (int i = 0; i < 4; ++i) {
                clock.advance(1.5);
                round();
                strangers.join("127.0.0.4", kind == Asking ? ask : std::string());
            }
            EXPECT_EQ(client.request("GET", "/a.txt").body, "hello") << kind;
        }
    }
    pf::Clock::install(nullptr);
}

TEST(DavHandler, AbsoluteFormTargets)
{
    DavFixture f;
    WifiFolder::write(f.docs("/a.txt"), "hello");
    ASSERT_EQ(f.request("GET", "/a.txt").status, 200);
    const std::string base = "http://127.0.0.1:" + std::to_string(f.front->serverPort());
    struct Case
    {
        std::string target;
        std::string uri; // the Digest uri the client gives
        int status;
    } cases[] = {
        {base + "/a.txt", base + "/a.txt", 200},
        {"HTTP://127.0.0.1/a.txt", "/a.txt", 200},
        {base + "/a.txt?x=1", base + "/a.txt?x=1", 200},
        {base + "/missing", base + "/missing", 404},
        {base + "/a.txt", "/other", 401},
    };
    for (const Case& c : cases) {
        const std::string text = "GET " + c.target + " HTTP/1.1\r\nHost: h\r\nAuthorization: " +
                                 f.client->authorization("GET", c.uri) + "\r\nContent-Length: 0\r\n\r\n";
        const DavAnswer a = f.client->raw(text);
        EXPECT_EQ(a.status, c.status) << c.target;
        if (c.status == 200)
        {
            EXPECT_EQ(a.body, "hello") << c.target;
        }
    }
}

TEST(DavHandler, WithoutAuthenticationNoChallenge)
{
    DavFixture f(false);
    WifiFolder::write(f.docs("/a.txt"), "x");
    EXPECT_EQ(f.client->request("GET", "/a.txt", {}, "", false).status, 200);
}

TEST(DavHandler, StartRefusedWithoutPassword)
{
    WifiFolder folder;
    auto services = std::make_shared<DavTestServices>();
    services->password.clear();
    services->documents = folder.root;
    ShellServices::setCurrent(services);
    {
        HTTPWebDavServerReceptionist front(folder.root);
        EXPECT_FALSE(front.isRunning());
        ZVError error;
        EXPECT_FALSE(front.startServer(&error));
        EXPECT_EQ(error.domain, "TCPServerErrorDomain");
        EXPECT_EQ(error.code, 4);
        front.setAuthenticationEnabled(false);
        EXPECT_TRUE(front.startServer(&error));
    }
    ShellServices::setCurrent(nullptr);
}

TEST(DavHandler, GetHeadRangesAndPages)
{
    DavFixture f;
    std::string thousand;
    for (int i = 0; i < 1000; ++i)
        thousand += char('a' + i % 26);
    WifiFolder::write(f.docs("/t.bin"), thousand);
    // A PNG file is served byte for byte (a broken one too).
    WifiFolder::write(f.docs("/p.png"), std::string("\x89PNG\r\n\x1a\nnot really", 18));
    mkdir(f.docs("/Sub").c_str(), 0700);

    DavAnswer a = f.request("GET", "/t.bin");
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body, thousand);
    EXPECT_EQ(a.header("Accept-Ranges"), "bytes");
    const std::string modified = a.header("Last-Modified").value_or("");
    EXPECT_FALSE(modified.empty());
    EXPECT_EQ(a.header("ETag").value_or("").front(), '"');
    EXPECT_EQ(f.request("GET", "/t.bin", {{"If-Modified-Since", modified}}).status, 304);
    EXPECT_EQ(f.request("GET", "/t.bin", {{"If-Modified-Since", "Fri, 01 Jan 2100 00:00:00 GMT"}}).status, 200);
    a = f.request("GET", "/t.bin", {{"Range", "bytes=0-99"}, {"Accept-Language", "de"}});
    EXPECT_EQ(a.status, 206);
    EXPECT_EQ(a.header("Content-Range"), "bytes 0-99/1000");
    EXPECT_EQ(a.header("Content-Length"), "100");
    EXPECT_EQ(a.header("Accept-Language"), "de");
    EXPECT_EQ(a.body, thousand.substr(0, 100));
    a = f.request("GET", "/t.bin", {{"Range", "bytes=2000-"}});
    EXPECT_EQ(a.status, 416);
    EXPECT_EQ(a.header("Content-Range"), "bytes */1000");
    // A list of ranges and a value that is no byte range get the whole
    // file, never a refusal of what could be served.
    for (const char* value : {"bytes=0-1,5-6", "items=0-5", "bytes=5-2"})
    {
        a = f.request("GET", "/t.bin", {{"Range", value}});
        EXPECT_EQ(a.status, 200) << value;
        EXPECT_EQ(a.body, thousand) << value;
        EXPECT_FALSE(a.header("Content-Range")) << value;
    }
    EXPECT_EQ(f.request("GET", "/p.png").body, std::string("\x89PNG\r\n\x1a\nnot really", 18));

    a = f.request("HEAD", "/t.bin");
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.header("Content-Length"), "1000");
    EXPECT_EQ(f.request("HEAD", "/none").status, 404);
    EXPECT_EQ(f.request("HEAD", "/Sub").header("Content-Type"), "httpd/unix-directory");

    // Folders answer their page, missing items the error page.
    a = f.request("GET", "/Sub/");
    EXPECT_EQ(a.status, 200);
    EXPECT_NE(a.body.find("<form id=\"upload\""), std::string::npos);
    a = f.request("GET", "/missing.doc");
    EXPECT_EQ(a.status, 404);
    EXPECT_EQ(a.header("Content-Type"), "text/html; charset=\"utf-8\"");
    EXPECT_NE(a.body.find("Not found"), std::string::npos);
    // Page resources under /~/ and the site icon in any letter case.
    a = f.request("GET", "/~/css/style.css");
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body, WifiFolder::read(f.services->www + "/css/style.css"));
    EXPECT_EQ(f.request("GET", "/FAVICON.ICO").body, WifiFolder::read(f.services->www + "/images/Zelvane_favicon.ico"));
    EXPECT_EQ(f.request("GET", "/~/FolderIcon.png").status, 200);
    EXPECT_EQ(f.request("GET", "/~/missing.png").status, 404);
    EXPECT_EQ(f.request("GET", "/~/../../../etc/passwd").status, 400);
    // The error page's template is answered as a missing file, with the
    // error page made from it.
    a = f.request("GET", "/~/404.html");
    EXPECT_EQ(a.status, 404);
    EXPECT_NE(a.body.find("Not found"), std::string::npos);
    EXPECT_EQ(a.body.find("@@"), std::string::npos);
}

TEST(DavHandler, StoredDocumentsCannotScriptTheServer)
{
    DavFixture f;
    const std::string script = "<script>fetch('/other.doc',{method:'DELETE'})</script>";
    WifiFolder::write(f.docs("/page.html"), script);
    WifiFolder::write(f.docs("/pic.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\">" + script + "</svg>");
    WifiFolder::write(f.docs("/README"), script);
    WifiFolder::write(f.docs("/x.zzqq"), script);
    struct Case
    {
        const char* method;
        const char* target;
        const char* type; // none: whatever the type table says, but never empty
    } cases[] = {
        {"GET", "/page.html", nullptr},
        {"GET", "/pic.svg", nullptr},
        {"GET", "/README", "application/octet-stream"},
        {"GET", "/x.zzqq", "application/octet-stream"},
        {"HEAD", "/README", "application/octet-stream"},
        {"HEAD", "/page.html", nullptr},
    };
    for (const Case& c : cases) {
        const DavAnswer a = f.request(c.method, c.target);
        EXPECT_EQ(a.status, 200) << c.method << " " << c.target;
        EXPECT_EQ(a.header("X-Content-Type-Options"), "nosniff") << c.method << " " << c.target;
        EXPECT_EQ(a.header("Content-Security-Policy"), "sandbox") << c.method << " " << c.target;
        EXPECT_FALSE(a.header("Content-Type").value_or("").empty()) << c.method << " " << c.target;
        if (c.type)
        {
            EXPECT_EQ(a.header("Content-Type"), c.type) << c.method << " " << c.target;
        }
    }
    // The pages' own resources and pages are not sandboxed.
    EXPECT_FALSE(f.request("GET", "/~/css/style.css").header("Content-Security-Policy"));
    EXPECT_FALSE(f.request("GET", "/").header("Content-Security-Policy"));
}

TEST(DavHandler, EntityTagPreconditions)
{
    DavFixture f;
    WifiFolder::write(f.docs("/a.txt"), "A");
    WifiFolder::write(f.docs("/b.txt"), "B");
    const std::string etag = f.request("GET", "/a.txt").header("ETag").value_or("");
    ASSERT_FALSE(etag.empty());
    struct Case
    {
        const char* method;
        const char* target;
        const char* field;
        std::string value;
        int status;
    } cases[] = {
        {"GET", "/a.txt", "If-None-Match", etag, 304},
        {"GET", "/a.txt", "If-None-Match", "W/" + etag, 304},
        {"GET", "/a.txt", "If-None-Match", "\"other\"", 200},
        {"HEAD", "/a.txt", "If-None-Match", "*", 304},
        {"GET", "/a.txt", "If-Match", "\"other\"", 412},
        {"GET", "/a.txt", "If-Match", "\"x\", " + etag, 200},
        {"PUT", "/a.txt", "If-Match", "\"other\"", 412},
        {"PUT", "/new.txt", "If-None-Match", "*", 201},
        {"PUT", "/new.txt", "If-None-Match", "*", 412},
        {"PUT", "/new.txt", "If-Match", "*", 204},
        {"PUT", "/none.txt", "If-Match", "*", 412},
        {"DELETE", "/a.txt", "If-Match", "W/" + etag, 412},
        {"DELETE", "/a.txt", "If-None-Match", etag, 412},
        {"MOVE", "/b.txt", "If-Match", "\"other\"", 412},
        {"DELETE", "/a.txt", "If-Match", etag, 200},
    };
    for (const Case& c : cases) {
        const std::string body = std::string(c.method) == "PUT" ? "put" : "";
        HTTPHeaders h = {{c.field, c.value}};
        if (std::string(c.method) == "MOVE")
            h.push_back({"Destination", f.url("/c.txt")});
        const DavAnswer a = f.request(c.method, c.target, h, body);
        EXPECT_EQ(a.status, c.status) << c.method << " " << c.target << " " << c.field << ": " << c.value;
        if (a.status == 304)
        {
            EXPECT_EQ(a.header("ETag"), etag);
        }
    }
    EXPECT_EQ(davNames(f.docs()), "b.txt new.txt ");
    EXPECT_EQ(WifiFolder::read(f.docs("/new.txt")), "put");
}

// A file changed in place (same inode) gets a new tag: by its size when a
// program appends, by its time to the nanosecond when it rewrites as many
// bytes; the old tag then neither gives 304 nor passes If-Match.
TEST(DavHandler, EntityTagChangesWithTheFileInPlace)
{
    DavFixture f;
    const std::string path = f.docs("/log.txt");
    WifiFolder::write(path, "AB");
    auto setTime = [&](long nanoseconds) {
        const timespec times[2] = {{1700000000, nanoseconds}, {1700000000, nanoseconds}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    auto rewrite = [&](const char* bytes, bool append) {
        const int fd = open(path.c_str(), O_WRONLY | (append ? O_APPEND : 0));
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, bytes, strlen(bytes)), ssize_t(strlen(bytes)));
        close(fd);
    };
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    struct Step
    {
        const char* bytes;
        bool append;
        long nanoseconds; // the time set afterwards
        const char* content;
    } steps[] = {{nullptr, false, 5, "AB"}, {"C", true, 5, "ABC"}, {"XYZ", false, 6, "XYZ"}};
    std::string tag;
    for (const Step& s : steps) {
        if (s.bytes)
            rewrite(s.bytes, s.append);
        setTime(s.nanoseconds);
        if (!tag.empty()) {
            const DavAnswer again = f.request("GET", "/log.txt", {{"If-None-Match", tag}});
            EXPECT_EQ(again.status, 200) << s.content;
            EXPECT_EQ(again.body, s.content);
            EXPECT_NE(again.header("ETag").value_or(tag), tag) << s.content;
            EXPECT_EQ(f.request("PUT", "/log.txt", {{"If-Match", tag}}, "no").status, 412) << s.content;
        }
        const DavAnswer a = f.request("GET", "/log.txt");
        ASSERT_EQ(a.body, s.content);
        tag = a.header("ETag").value_or("");
        // Unchanged, the tag holds.
        EXPECT_EQ(f.request("GET", "/log.txt", {{"If-None-Match", tag}}).status, 304) << s.content;
    }
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST(DavHandler, PutIsWholeOrNothing)
{
    DavFixture f;
    DavAnswer a = f.request("PUT", "/new.doc", {}, "first");
    EXPECT_EQ(a.status, 201);
    EXPECT_TRUE(a.header("ETag"));
    EXPECT_TRUE(a.header("Last-Modified"));
    EXPECT_EQ(WifiFolder::read(f.docs("/new.doc")), "first");
    EXPECT_EQ(f.request("PUT", "/new.doc", {}, "second").status, 204);
    EXPECT_EQ(WifiFolder::read(f.docs("/new.doc")), "second");
    EXPECT_EQ(davNames(f.docs()), "new.doc ");
    // The cases answered from the header block.
    mkdir(f.docs("/Folder").c_str(), 0700);
    struct Case
    {
        const char* target;
        int status;
    } cases[] = {
        {"/missing/x.doc", 409}, {"/Folder", 405},          {"/Zelvane/Private/x", 403},
        {"/a/../x", 400},        {"/%2e%2e/x", 400},        {"/.zv-upload-x", 403},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.request("PUT", c.target, {}, "body").status, c.status) << c.target;
    // A PUT from another site's page is refused.
    EXPECT_EQ(f.request("PUT", "/o.doc", {{"Origin", "http://evil.example"}}, "x").status, 403);
    EXPECT_EQ(f.request("PUT", "/o.doc", {{"Origin", f.url("")}}, "x").status, 201);
    EXPECT_EQ(davNames(f.docs()), "Folder new.doc o.doc ");
}

TEST(DavHandler, UploadsTakeTheUsualModeOrTheReplacedFilesMode)
{
    DavFixture f;
    const mode_t mask = umask(022);
    umask(mask);
    mkdir(f.docs("/Up").c_str(), 0700);
    WifiFolder::write(f.docs("/shared.doc"), "old");
    ASSERT_EQ(chmod(f.docs("/shared.doc").c_str(), 0664), 0);
    const std::string form = "--B\r\nContent-Disposition: form-data; name=\"datafile[]\"; filename=\"f.txt\"\r\n\r\n"
                             "form\r\n--B--\r\n";
    EXPECT_EQ(f.request("PUT", "/new.doc", {}, "new").status, 201);
    EXPECT_EQ(f.request("PUT", "/shared.doc", {}, "replaced").status, 204);
    EXPECT_EQ(f.request("POST", "/Up/", {{"Content-Type", "multipart/form-data; boundary=B"}}, form).status, 200);
    auto mode = [](const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    EXPECT_EQ(mode(f.docs("/new.doc")), int(0666 & ~mask));
    EXPECT_EQ(mode(f.docs("/shared.doc")), 0664);
    EXPECT_EQ(mode(f.docs("/Up/f.txt")), int(0666 & ~mask));
    EXPECT_EQ(WifiFolder::read(f.docs("/Up/f.txt")), "form");
}

TEST(DavHandler, DeleteAndMkcol)
{
    DavFixture f;
    mkdir(f.docs("/A").c_str(), 0700);
    mkdir(f.docs("/A/B").c_str(), 0700);
    WifiFolder::write(f.docs("/A/B/x.doc"), "x");
    WifiFolder::write(f.docs("/f.doc"), "f");
    struct Case
    {
        const char* method;
        const char* target;
        const char* body;
        int status;
        const char* depth = nullptr;
    } cases[] = {
        {"DELETE", "/none", "", 404},   {"DELETE", "/f.doc", "", 200, "0"}, {"DELETE", "/A", "", 400, "0"},
        {"DELETE", "/A", "", 400, "1"}, {"DELETE", "/A", "", 200, "Infinity"}, {"DELETE", "/", "", 403},
        {"MKCOL", "/New", "", 201},     {"MKCOL", "/New", "", 405},         {"MKCOL", "/x/y", "", 409},
        {"MKCOL", "/B", "<x/>", 415},   {"MKCOL", "/Zelvane/Private", "", 403},
    };
    for (const Case& c : cases)
    {
        HTTPHeaders h;
        if (c.depth)
            h.push_back({"Depth", c.depth});
        EXPECT_EQ(f.request(c.method, c.target, h, c.body).status, c.status) << c.method << " " << c.target;
    }
    EXPECT_EQ(davNames(f.docs()), "New ");
}

TEST(DavHandler, CopyAndMove)
{
    DavFixture f;
    WifiFolder::write(f.docs("/a.doc"), "A");
    WifiFolder::write(f.docs("/b.doc"), "B");
    mkdir(f.docs("/F").c_str(), 0700);
    WifiFolder::write(f.docs("/F/in.doc"), "in");
    const std::string base = f.url("");
    struct Case
    {
        const char* method;
        const char* source;
        std::string destination;
        const char* overwrite;
        int status;
    } cases[] = {
        {"COPY", "/a.doc", base + "/a.doc", nullptr, 403},
        {"COPY", "/a.doc", base + "/b.doc", nullptr, 204},
        {"COPY", "/a.doc", base + "/b.doc", "F", 412},
        {"COPY", "/a.doc", base + "/none/x.doc", nullptr, 409},
        {"COPY", "/a.doc", "http://other.example/c.doc", nullptr, 502},
        {"COPY", "/a.doc", "/c.doc", nullptr, 201},
        {"COPY", "/F", base + "/F/G", nullptr, 403},
        {"COPY", "/F", base + "/G", nullptr, 201},
        {"COPY", "/missing", base + "/m", nullptr, 404},
        {"COPY", "/a.doc", base + "/Zelvane/Private/x", nullptr, 403},
        {"MOVE", "/c.doc", base + "/d%20e.doc", nullptr, 201},
        {"MOVE", "/G", base + "/F", nullptr, 204},
        // Onto a folder that holds the source: replacing it would take the
        // source along.
        {"MOVE", "/F/in.doc", base + "/F", "T", 403},
        {"MOVE", "/F/in.doc", base + "/F/", nullptr, 403},
        {"COPY", "/F/in.doc", base + "/F", nullptr, 403},
        {"MOVE", "/F/in.doc", base + "/", nullptr, 403},
    };
    for (const Case& c : cases) {
        HTTPHeaders h = {{"Destination", c.destination}};
        if (c.overwrite)
            h.push_back({"Overwrite", c.overwrite});
        EXPECT_EQ(f.request(c.method, c.source, h).status, c.status) << c.method << " " << c.source << " " << c.destination;
    }
    EXPECT_EQ(WifiFolder::read(f.docs("/b.doc")), "A");
    EXPECT_EQ(WifiFolder::read(f.docs("/d e.doc")), "A");
    EXPECT_EQ(WifiFolder::read(f.docs("/F/in.doc")), "in");
    EXPECT_EQ(davNames(f.docs()), "F a.doc b.doc d e.doc ");
    // Depth 0 copies the folder without its content.
    EXPECT_EQ(f.request("COPY", "/F", {{"Destination", base + "/Empty"}, {"Depth", "0"}}).status, 201);
    EXPECT_EQ(davNames(f.docs("/Empty")), "");
}

TEST(DavHandler, PrivateFolderSafeThroughItsParents)
{
    DavFixture f;
    const std::string settings = f.docs("/Zelvane/Private/ServerSettings.txt");
    std::filesystem::create_directories(f.docs("/Zelvane/Private"));
    std::filesystem::create_directories(f.docs("/Evil/Private"));
    WifiFolder::write(settings, "login=owner password=hidden-9731");
    WifiFolder::write(f.docs("/Evil/Private/ServerSettings.txt"), "planted");
    const std::string base = f.url("");
    struct Case
    {
        const char* method;
        const char* source;
        const char* destination;
    } cases[] = {
        {"COPY", "/Zelvane/", "/CopyOfZelvane/"},
        {"COPY", "/zelvane", "/Lower"},
        {"MOVE", "/Zelvane/", "/Moved/"},
        {"MOVE", "/Evil/", "/Zelvane/"},
        {"COPY", "/Evil/", "/Zelvane/"},
        {"MOVE", "/Evil/Private/", "/Zelvane/Private/"},
        {"DELETE", "/Zelvane/", nullptr},
        {"DELETE", "/ZELVANE", nullptr},
    };
    for (const Case& c : cases) {
        HTTPHeaders h;
        if (c.destination)
            h = {{"Destination", base + c.destination}, {"Overwrite", "T"}};
        const int status = f.request(c.method, c.source, h).status;
        EXPECT_TRUE(status == 403 || status == 404) << c.method << " " << c.source << " answered " << status;
    }
    EXPECT_EQ(WifiFolder::read(settings), "login=owner password=hidden-9731");
    EXPECT_EQ(davNames(f.docs()), "Evil Zelvane ");
    for (const char* target : {"/CopyOfZelvane/Private/ServerSettings.txt", "/Moved/Private/ServerSettings.txt",
                               "/Zelvane/Private/ServerSettings.txt"})
        EXPECT_EQ(f.request("GET", target).body.find("hidden-9731"), std::string::npos) << target;
    // An ordinary folder beside it still copies and moves.
    EXPECT_EQ(f.request("COPY", "/Evil/", {{"Destination", base + "/Kept/"}}).status, 201);
    EXPECT_EQ(f.request("MOVE", "/Kept/", {{"Destination", base + "/Zelvane/Kept/"}}).status, 201);
}

// No request makes a file where the private folder or its parent belongs
// (the form's names go through the same rule as PUT), and a plain file
// that stands there anyway is an ordinary file the network may remove.
TEST(DavHandler, PrivatePlacesTakeNoFile)
{
    DavFixture f;
    mkdir(f.docs("/Zelvane").c_str(), 0700);
    WifiFolder::write(f.docs("/a.txt"), "a");
    const HTTPHeaders type = {{"Content-Type", "multipart/form-data; boundary=XyZ"}};
    auto form = [](const std::string& fileName, const char* names) {
        std::string b;
        if (names)
            b += "--XyZ\r\nContent-Disposition: form-data; name=\"encoded_file_names\"\r\n\r\n" + std::string(names) +
                 "\r\n";
        for (const char* content : {"one", "two"})
            b += "--XyZ\r\nContent-Disposition: form-data; name=\"datafile[]\"; filename=\"" + fileName +
                 "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + content + "\r\n";
        return b + "--XyZ--\r\n";
    };
    const std::string base = f.url("");
    struct Case
    {
        const char* method;
        const char* target;
        std::string body;
        HTTPHeaders headers;
        int status;
    } cases[] = {
        // The form, its names part or the parts' own names, whole or nothing.
        {"POST", "/Zelvane/", form("x", "Private\nok.doc"), type, 403},
        {"POST", "/Zelvane", form("x", "ok.doc\nprivate"), type, 403},
        {"POST", "/Zelvane/", form("PRIVATE", nullptr), type, 403},
        {"POST", "/", form("x", "zelvane\nok.doc"), type, 403},
        {"PUT", "/Zelvane/Private", "p", {}, 403},
        {"DELETE", "/Zelvane/", "", {}, 403},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.request(c.method, c.target, c.headers, c.body).status, c.status) << c.method << " " << c.target;
    EXPECT_EQ(davNames(f.docs("/Zelvane")), "");
    EXPECT_EQ(davNames(f.docs()), "Zelvane a.txt ");

    // Without the "Zelvane" folder, no file takes its name; the folder may come.
    rmdir(f.docs("/Zelvane").c_str());
    const Case noFolder[] = {
        {"PUT", "/Zelvane", "z", {}, 403},
        {"PUT", "/zelvane", "z", {}, 403},
        {"LOCK", "/ZELVANE", davLockBody(), {}, 403},
        {"COPY", "/a.txt", "", {{"Destination", base + "/Zelvane"}}, 403},
        {"MOVE", "/a.txt", "", {{"Destination", base + "/zelvane"}}, 403},
        {"POST", "/", form("Zelvane", nullptr), type, 403},
        {"MKCOL", "/Zelvane/", "", {}, 201},
        {"DELETE", "/Zelvane/", "", {}, 403},
    };
    for (const Case& c : noFolder)
        EXPECT_EQ(f.request(c.method, c.target, c.headers, c.body).status, c.status) << c.method << " " << c.target;
    EXPECT_EQ(davNames(f.docs()), "Zelvane a.txt ");

    // A plain file named so (put there by another program) is not locked in.
    rmdir(f.docs("/Zelvane").c_str());
    WifiFolder::write(f.docs("/Zelvane"), "stray");
    EXPECT_EQ(f.request("GET", "/Zelvane").body, "stray");
    EXPECT_EQ(f.request("MOVE", "/Zelvane", {{"Destination", base + "/stray.txt"}}).status, 201);
    EXPECT_EQ(WifiFolder::read(f.docs("/stray.txt")), "stray");
    WifiFolder::write(f.docs("/zelvane"), "again");
    EXPECT_EQ(f.request("DELETE", "/zelvane").status, 200);
    EXPECT_EQ(f.request("MKCOL", "/Zelvane").status, 201);
    EXPECT_EQ(davNames(f.docs()), "Zelvane a.txt stray.txt ");
}

TEST(DavHandler, FilePathWithTrailingSlashIsNoFile)
{
    DavFixture f;
    WifiFolder::write(f.docs("/a.txt"), "A");
    WifiFolder::write(f.docs("/b.txt"), "B");
    mkdir(f.docs("/Sub").c_str(), 0700);
    struct Case
    {
        const char* method;
        const char* target;
        const char* destination;
        int status;
    } cases[] = {
        {"GET", "/a.txt/", nullptr, 404},
        {"HEAD", "/a.txt/", nullptr, 404},
        {"PROPFIND", "/a.txt/", nullptr, 404},
        {"DELETE", "/a.txt/", nullptr, 404},
        {"PUT", "/a.txt/", nullptr, 405},
        {"MKCOL", "/a.txt/", nullptr, 405},
        {"COPY", "/b.txt", "/a.txt/", 409},
        {"MOVE", "/b.txt", "/a.txt/", 409},
        {"COPY", "/Sub/", "/a.txt/", 409},
        {"GET", "/Sub/", nullptr, 200},
        {"MKCOL", "/New/", nullptr, 201},
    };
    for (const Case& c : cases) {
        HTTPHeaders h;
        if (c.destination)
            h = {{"Destination", f.url(c.destination)}, {"Overwrite", "T"}};
        const std::string body = std::string(c.method) == "PUT" ? "x" : "";
        EXPECT_EQ(f.request(c.method, c.target, h, body).status, c.status) << c.method << " " << c.target;
    }
    EXPECT_EQ(WifiFolder::read(f.docs("/a.txt")), "A");
    EXPECT_EQ(WifiFolder::read(f.docs("/b.txt")), "B");
    EXPECT_EQ(davNames(f.docs()), "New Sub a.txt b.txt ");
}

TEST(DavHandler, LocksOverTheWire)
{
    DavFixture f;
    WifiFolder::write(f.docs("/l.doc"), "old");
    mkdir(f.docs("/Dir").c_str(), 0700);
    // A lock of an unmapped URL makes the empty file.
    DavAnswer a = f.request("LOCK", "/fresh.doc", {}, davLockBody());
    EXPECT_EQ(a.status, 201);
    EXPECT_TRUE(davExists(f.docs("/fresh.doc")));
    EXPECT_NE(a.body.find("<D:timeout>Second-499</D:timeout>"), std::string::npos);
    EXPECT_NE(a.body.find("<D:depth>0</D:depth>"), std::string::npos);
    EXPECT_NE(a.body.find("mailto:a@example.org"), std::string::npos);
    EXPECT_EQ(a.header("Lock-Token"), "<opaquelocktoken:" + davTokenOf(a) + ">");
    EXPECT_EQ(f.request("LOCK", "/Dir", {}, davLockBody()).status, 405);
    EXPECT_EQ(f.request("LOCK", "/x.doc", {}, "<not xml").status, 400);

    a = f.request("LOCK", "/l.doc", {}, davLockBody());
    ASSERT_EQ(a.status, 200);
    const std::string token = davTokenOf(a);
    ASSERT_FALSE(token.empty());
    // Without the token: the fixed 423 answer naming the file.
    a = f.request("PUT", "/l.doc", {}, "new");
    EXPECT_EQ(a.status, 423);
    EXPECT_EQ(a.header("Content-Type"), "text/xml; charset=\"utf-8\"");
    EXPECT_EQ(a.body, "<?xml version=\"1.0\" encoding=\"utf-8\" ?><D:multistatus xmlns:D=\"DAV:\"><D:response>"
                      "<D:href>/l.doc</D:href><D:status>HTTP/1.1 423 Locked</D:status><D:error>"
                      "<D:lock-token-submitted/></D:error></D:response></D:multistatus>");
    for (const char* m : {"DELETE", "PROPPATCH", "LOCK"})
        EXPECT_EQ(f.request(m, "/l.doc", {}, m == std::string("LOCK") ? davLockBody() : "").status, 423) << m;
    EXPECT_EQ(f.request("MOVE", "/l.doc", {{"Destination", "/m.doc"}}).status, 423);
    EXPECT_EQ(f.request("COPY", "/fresh.doc", {{"Destination", "/l.doc"}}).status, 423);
    // GET never looks at locks.
    EXPECT_EQ(f.request("GET", "/l.doc").body, "old");
    // The token in its forms: untagged, tagged with this resource, with or
    // without the scheme; a tag of another resource or a wrong token fails.
    struct Case
    {
        std::string ifField;
        int status;
    } cases[] = {
        {"(<opaquelocktoken:" + token + ">)", 204},
        {"(<" + token + ">)", 204},
        {"<" + f.url("/l.doc") + "> (<opaquelocktoken:" + token + ">)", 204},
        {"</l.doc> (<opaquelocktoken:" + token + ">)", 204},
        {"<" + f.url("/other.doc") + "> (<opaquelocktoken:" + token + ">)", 412},
        {"(<opaquelocktoken:00000000-0000-0000-0000-000000000000>)", 423},
        {"(<opaquelocktoken:" + token + "> [\"bogus\"])", 412},
        {"(<opaquelocktoken:" + token + ">) (Not <DAV:no-lock>)", 204},
        {"(<DAV:no-lock>)", 423},
        {"no list", 400},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.request("PUT", "/l.doc", {{"If", c.ifField}}, "new").status, c.status) << c.ifField;
    EXPECT_EQ(WifiFolder::read(f.docs("/l.doc")), "new");
    // A refresh keeps the token.
    a = f.request("LOCK", "/l.doc", {{"If", "(<opaquelocktoken:" + token + ">)"}});
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(davTokenOf(a), token);
    // UNLOCK: a wrong token is locked out, the right one frees the file.
    EXPECT_EQ(f.request("UNLOCK", "/l.doc", {{"Lock-Token", "<opaquelocktoken:wrong>"}}).status, 423);
    a = f.request("UNLOCK", "/l.doc", {{"Lock-Token", "<opaquelocktoken:" + token + ">"}});
    EXPECT_EQ(a.status, 204);
    EXPECT_EQ(a.header("Content-Type"), "text/xml; charset=utf-8");
    EXPECT_EQ(f.request("PUT", "/l.doc", {}, "free").status, 204);
    EXPECT_EQ(f.request("UNLOCK", "/l.doc", {{"Lock-Token", "<opaquelocktoken:any>"}}).status, 204);
    // MOVE takes the lock along.
    a = f.request("LOCK", "/l.doc", {}, davLockBody());
    const std::string second = davTokenOf(a);
    EXPECT_EQ(f.request("MOVE", "/l.doc", {{"Destination", "/moved.doc"}, {"If", "(<" + second + ">)"}}).status, 201);
    EXPECT_EQ(f.request("PUT", "/moved.doc", {}, "x").status, 423);
    EXPECT_EQ(f.request("PUT", "/l.doc", {}, "x").status, 201);
    // A folder holding a locked file cannot be deleted without its token.
    a = f.request("LOCK", "/Dir/in.doc", {}, davLockBody());
    const std::string inner = davTokenOf(a);
    EXPECT_EQ(f.request("DELETE", "/Dir").status, 423);
    EXPECT_EQ(f.request("DELETE", "/Dir", {{"If", "(<opaquelocktoken:" + token + ">)"}}).status, 423);
    // The token of what it holds, in a list tagged with that member, frees
    // it; untagged, the list speaks of the folder itself, which holds no
    // such lock.
    EXPECT_EQ(f.request("MOVE", "/Dir", {{"Destination", "/Dir2"}, {"If", "(<opaquelocktoken:" + inner + ">)"}}).status,
              412);
    EXPECT_EQ(f.request("MOVE", "/Dir", {{"Destination", "/Dir2"}, {"If", "</Dir/in.doc> (<opaquelocktoken:" + inner + ">)"}})
                  .status,
              201);
    EXPECT_EQ(f.request("PUT", "/Dir2/in.doc", {}, "z").status, 423);
    // The application's own locks (open documents) answer 423 as well.
    const std::string appToken = f.front->addResourceLockItemForAbsolutePath(f.docs("/moved.doc"));
    f.front->resourcesLockManager().removeResourceLockItemForAbsolutePath(f.docs("/moved.doc"), appToken);
    f.front->addResourceLockItemForAbsolutePath(f.docs("/l.doc"));
    EXPECT_EQ(f.request("PUT", "/l.doc", {}, "y").status, 423);
    EXPECT_EQ(f.request("DELETE", "/l.doc").status, 423);
    // Its token is the application's: a client that discovers the lock (as
    // cadaver's "discover" and "steal" do) learns no token to send, and
    // the token itself frees nothing over the network.
    const std::string openToken =
        f.front->resourcesLockManager().resourceLockItemForAbsolutePath(f.docs("/l.doc"))->token();
    a = f.request("PROPFIND", "/l.doc", {{"Depth", "0"}},
                  "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:lockdiscovery/></D:prop></D:propfind>");
    EXPECT_NE(a.body.find("<D:activelock>"), std::string::npos) << a.body;
    EXPECT_EQ(a.body.find(openToken), std::string::npos) << a.body;
    const std::string sent = "(<opaquelocktoken:" + openToken + ">)";
    EXPECT_EQ(f.request("PUT", "/l.doc", {{"If", sent}}, "y").status, 423);
    EXPECT_EQ(f.request("UNLOCK", "/l.doc", {{"Lock-Token", "<opaquelocktoken:" + openToken + ">"}}).status, 423);
    EXPECT_EQ(f.request("LOCK", "/l.doc", {{"If", sent}}, davLockBody()).status, 423);
    EXPECT_TRUE(f.front->isItemLockedAtAbsolutePath(f.docs("/l.doc"), ""));
    EXPECT_EQ(WifiFolder::read(f.docs("/l.doc")), "x");
    // Stopping the server lets the clients' locks go (fresh.doc,
    // Dir2/in.doc); the application keeps its own.
    EXPECT_EQ(f.front->resourcesLockManager().count(), 3u);
    f.front->stopServer();
    EXPECT_EQ(f.front->resourcesLockManager().count(), 1u);
    EXPECT_TRUE(f.front->isItemLockedAtAbsolutePath(f.docs("/l.doc"), ""));
}

// A LOCK's "Timeout" is granted between a second and the longest lock (the
// longest also for "Infinite" or none it reads), shown in the answer and
// kept: the lock goes when its own time has run out, and a refresh may
// ask for another time.
TEST(DavHandler, LockTimeoutIsGrantedWithinBounds)
{
    pf::VirtualClock clock(1.8e9);
    clock.install();
    {
        DavFixture f;
        struct Case
        {
            const char* timeout; // none: no field
            int granted;
        } cases[] = {
            {nullptr, 500},
            {"Second-60", 60},
            {"second-60", 60},
            {"Second-4100000000", 500},
            {"Second-99999999999999999999999", 500},
            {"Infinite, Second-60", 500},
            {"Second-0", 1},
            {"Extra-3, Second-120", 120},
            {"Second-, Second-x7, Second-30", 30},
            {"Second--5", 500},
            {"", 500},
        };
        int n = 0;
        for (const Case& c : cases) {
            const std::string name = "/t" + std::to_string(n++) + ".doc";
            HTTPHeaders h;
            if (c.timeout)
                h.push_back({"Timeout", c.timeout});
            DavAnswer a = f.request("LOCK", name, h, davLockBody());
            ASSERT_EQ(a.status, 201) << (c.timeout ? c.timeout : "none");
            EXPECT_NE(a.body.find("<D:timeout>Second-" + std::to_string(c.granted - 1) + "</D:timeout>"),
                      std::string::npos)
                << (c.timeout ? c.timeout : "none") << ": " << a.body;
            auto lock = f.front->resourcesLockManager().resourceLockItemForAbsolutePath(f.docs(name));
            ASSERT_TRUE(lock);
            EXPECT_EQ(lock->timeOut(), c.granted) << (c.timeout ? c.timeout : "none");
        }

        // The lock of 60 s holds its file for those 60 s, not for 500.
        const std::string token = davTokenOf(f.request("LOCK", "/short.doc", {{"Timeout", "Second-60"}}, davLockBody()));
        ASSERT_FALSE(token.empty());
        clock.advance(59);
        EXPECT_EQ(f.request("PUT", "/short.doc", {}, "x").status, 423);
        // A refresh asks for 120 s from now.
        DavAnswer a = f.request("LOCK", "/short.doc", {{"If", "(<opaquelocktoken:" + token + ">)"}, {"Timeout", "Second-120"}});
        EXPECT_EQ(a.status, 200);
        EXPECT_NE(a.body.find("<D:timeout>Second-119</D:timeout>"), std::string::npos) << a.body;
        clock.advance(119);
        EXPECT_EQ(f.request("PUT", "/short.doc", {}, "x").status, 423);
        clock.advance(2);
        EXPECT_FALSE(f.front->resourcesLockManager().resourceLockItemForAbsolutePath(f.docs("/short.doc")));
        EXPECT_EQ(f.request("PUT", "/short.doc", {}, "free").status, 204);
        EXPECT_EQ(WifiFolder::read(f.docs("/short.doc")), "free");
        // A refresh without the field keeps the time the lock was given.
        const std::string again = davTokenOf(f.request("LOCK", "/again.doc", {{"Timeout", "Second-30"}}, davLockBody()));
        clock.advance(20);
        // A discovery shows what is left of it.
        const std::string discover = "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:lockdiscovery/></D:prop></D:propfind>";
        a = f.request("PROPFIND", "/again.doc", {{"Depth", "0"}}, discover);
        EXPECT_NE(a.body.find("<D:timeout>Second-9</D:timeout>"), std::string::npos) << a.body;
        a = f.request("LOCK", "/again.doc", {{"If", "(<opaquelocktoken:" + again + ">)"}});
        EXPECT_EQ(a.status, 200);
        EXPECT_NE(a.body.find("<D:timeout>Second-29</D:timeout>"), std::string::npos) << a.body;
        clock.advance(29);
        EXPECT_TRUE(f.front->resourcesLockManager().resourceLockItemForAbsolutePath(f.docs("/again.doc")));
        clock.advance(2);
        EXPECT_FALSE(f.front->resourcesLockManager().resourceLockItemForAbsolutePath(f.docs("/again.doc")));
    }
    pf::Clock::install(nullptr);
}

TEST(DavHandler, PropfindAndProppatch)
{
    DavFixture f;
    WifiFolder::write(f.docs("/a?b.doc"), "q");
    mkdir(f.docs("/Sub").c_str(), 0700);
    DavAnswer a = f.request("PROPFIND", "/", {{"Depth", "1"}});
    EXPECT_EQ(a.status, 207);
    EXPECT_EQ(a.header("Content-Type"), "text/xml; charset=utf-8");
    EXPECT_EQ(a.header("Content-location"), "/");
    EXPECT_NE(a.body.find("<D:href>/a%3Fb.doc</D:href>"), std::string::npos);
    EXPECT_EQ(f.request("PROPFIND", "/none").status, 404);
    EXPECT_EQ(f.request("PROPFIND", "/", {}, "<D:propfind xmlns:D=\"DAV:\"><D:prop>").status, 400);
    // Windows' redirector sees "?" as "#!".
    a = f.request("PROPFIND", "/", {{"Depth", "1"}, {"User-Agent", "Microsoft-WebDAV-MiniRedir/10.0"}});
    EXPECT_NE(a.body.find("<D:href>/a%23!b.doc</D:href>"), std::string::npos);
    a = f.request("GET", "/a%23!b.doc", {{"User-Agent", "Microsoft-WebDAV-MiniRedir/10.0"}});
    EXPECT_EQ(a.body, "q");
    // PROPPATCH stores nothing: both properties answered 404.
    a = f.request("PROPPATCH", "/Sub",
                  {}, "<?xml version=\"1.0\"?><D:propertyupdate xmlns:D=\"DAV:\" xmlns:Z=\"urn:z\"><D:set><D:prop>"
                      "<Z:colour>red</Z:colour><Z:size>2</Z:size></D:prop></D:set></D:propertyupdate>");
    EXPECT_EQ(a.status, 207);
    EXPECT_EQ(a.body, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<D:multistatus xmlns:D=\"DAV:\" xmlns:Z=\"urn:z\">"
                      "<D:response><D:href>/Sub/</D:href><D:propstat><D:prop><Z:colour /><Z:size /></D:prop>"
                      "<D:status>HTTP/1.1 404 Not Found</D:status></D:propstat></D:response></D:multistatus>");
}

TEST(DavHandler, LockPropertiesAndOtherNamespaces)
{
    DavFixture f;
    WifiFolder::write(f.docs("/a.doc"), "locked");
    const DavAnswer locked = f.request("LOCK", "/a.doc", {}, davLockBody());
    ASSERT_EQ(locked.status, 200);
    const std::string token = davTokenOf(locked);
    ASSERT_FALSE(token.empty());
    const std::string body = "<?xml version=\"1.0\"?><propfind xmlns=\"DAV:\"><prop><lockdiscovery/><supportedlock/>"
                             "<getcontentlength xmlns=\"urn:other\"/><getcontentlength/></prop></propfind>";
    DavAnswer a = f.request("PROPFIND", "/a.doc", {{"Depth", "0"}}, body);
    ASSERT_EQ(a.status, 207);
    const size_t ok = a.body.find("HTTP/1.1 200 OK");
    const size_t missing = a.body.find("HTTP/1.1 404");
    ASSERT_NE(ok, std::string::npos) << a.body;
    ASSERT_NE(missing, std::string::npos) << a.body;
    const std::string found = a.body.substr(0, ok), absent = a.body.substr(ok, missing - ok);
    EXPECT_NE(found.find("<D:activelock>"), std::string::npos) << a.body;
    EXPECT_NE(found.find("opaquelocktoken:" + token), std::string::npos) << a.body;
    EXPECT_NE(found.find("<D:lockentry><D:lockscope><D:exclusive />"), std::string::npos) << a.body;
    EXPECT_NE(found.find("<D:getcontentlength>6</D:getcontentlength>"), std::string::npos) << a.body;
    // The other vocabulary's property is missing, in its own namespace.
    EXPECT_NE(absent.find("<getcontentlength xmlns=\"urn:other\""), std::string::npos) << a.body;
    EXPECT_EQ(absent.find("D:getcontentlength"), std::string::npos) << a.body;
    // Without a lock, an empty lock discovery.
    EXPECT_EQ(f.request("UNLOCK", "/a.doc", {{"Lock-Token", "<opaquelocktoken:" + token + ">"}}).status, 204);
    a = f.request("PROPFIND", "/a.doc", {{"Depth", "0"}}, body);
    EXPECT_NE(a.body.find("<D:lockdiscovery />"), std::string::npos) << a.body;
}

TEST(DavHandler, UploadFormNamesAndConfinement)
{
    DavFixture f;
    mkdir(f.docs("/In").c_str(), 0700);
    const std::string sentinel = f.folder.root + "/sentinel";
    mkdir(sentinel.c_str(), 0700);
    auto form = [](const std::vector<std::pair<std::string, std::string>>& files, const std::string* encoded) {
        std::string b;
        if (encoded)
            b += "--XyZ\r\nContent-Disposition: form-data; name=\"encoded_file_names\"\r\n\r\n" + *encoded + "\r\n";
        for (const auto& file : files)
            b += "--XyZ\r\nContent-Disposition: form-data; name=\"datafile[]\"; filename=\"" + file.first +
                 "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + file.second + "\r\n";
        return b + "--XyZ--\r\n";
    };
    const HTTPHeaders type = {{"Content-Type", "multipart/form-data; boundary=XyZ"}};
    const std::string two = "x.doc\nx.doc";
    DavAnswer a = f.request("POST", "/In", type, form({{"ignored1", "one"}, {"ignored2", "two"}}, &two));
    EXPECT_EQ(a.status, 200);
    EXPECT_NE(a.body.find("x-1.doc"), std::string::npos);
    EXPECT_EQ(WifiFolder::read(f.docs("/In/x.doc")), "one");
    EXPECT_EQ(WifiFolder::read(f.docs("/In/x-1.doc")), "two");
    // Names that are not one plain component are skipped; a Windows path
    // gives its last part.
    const std::string hostile = "..%2Fx\n%2Fetc%2Fy\na%5C..%5Cb\n.\n%00z";
    a = f.request("POST", "/In", type, form({{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}}, &hostile));
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(davNames(f.docs("/In")), "b x-1.doc x.doc ");
    EXPECT_EQ(davNames(f.docs()), "In ");
    EXPECT_EQ(davNames(sentinel), "");
    // Without the names part, the parts' own names.
    a = f.request("POST", "/In", type, form({{"C:\\Users\\me\\report.doc", "r"}}, nullptr));
    EXPECT_EQ(WifiFolder::read(f.docs("/In/report.doc")), "r");
    // Another site's page may not post; a missing folder gives the error page.
    EXPECT_EQ(f.request("POST", "/In", {type[0], {"Origin", "http://evil.example"}}, form({{"e", "e"}}, nullptr)).status,
              403);
    EXPECT_EQ(f.request("POST", "/Gone", type, form({{"g", "g"}}, nullptr)).status, 404);
    EXPECT_EQ(davNames(f.docs("/In")), "b report.doc x-1.doc x.doc ");
}

TEST(DavHandler, MalformedRequestsAnsweredAndNothingOutside)
{
    DavFixture f;
    const std::string sentinel = f.folder.root + "/sentinel";
    mkdir(sentinel.c_str(), 0700);
    symlink(sentinel.c_str(), f.docs("/link").c_str());
    struct Case
    {
        const char* method;
        const char* target;
        int status;
    } cases[] = {
        {"PUT", "/link/x", 409},       {"PUT", "/../sentinel/x", 400}, {"MKCOL", "/link/d", 409},
        {"PUT", "/a%00b", 400},        {"PUT", "/a%5Cb", 400},         {"GET", "/link", 404},
        {"DELETE", "/link", 404},      {"PROPFIND", "/%ff", 400},      {"LOCK", "/link/l", 404},
        {"PROPFIND", "/zelvane/PRIVATE", 404},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.request(c.method, c.target, {}, std::string(c.method) == "PUT" ? "x" : "").status, c.status)
            << c.method << " " << c.target;
    EXPECT_EQ(f.request("COPY", "/link", {{"Destination", "/copy"}}).status, 404);
    WifiFolder::write(f.docs("/s.doc"), "s");
    EXPECT_EQ(f.request("MOVE", "/s.doc", {{"Destination", "/link/s.doc"}}).status, 409);
    EXPECT_EQ(f.request("COPY", "/s.doc", {{"Destination", "/../sentinel/s.doc"}}).status, 400);
    // The wire layer's bounds through this handler.
    DavClient raw(uint16_t(f.front->serverPort()), "", "");
    EXPECT_EQ(raw.raw("GET /" + std::string(9000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n").status, 414);
    std::string fields;
    for (int i = 0; i < 101; ++i)
        fields += "X-" + std::to_string(i) + ": v\r\n";
    DavClient many(uint16_t(f.front->serverPort()), "", "");
    EXPECT_EQ(many.raw("GET / HTTP/1.1\r\nHost: x\r\n" + fields + "\r\n").status, 431);
    // Bodies: a bad chunk, and an upload above the limit (refused before
    // its body, credentials or not).
    f.front->httpWebDavServer().setMaxUploadBytes(1000);
    DavClient chunked(uint16_t(f.front->serverPort()), "", "");
    EXPECT_EQ(chunked.raw("PUT /c.doc HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n").status, 401);
    EXPECT_EQ(f.request("PUT", "/big.doc", {}, std::string(2000, 'b')).status, 413);
    EXPECT_EQ(f.request("PUT", "/ok.doc", {}, std::string(1000, 'b')).status, 201);
    DavClient bad(uint16_t(f.front->serverPort()), "", "");
    // A body too large to keep in memory: without credentials the 401 comes
    // first, with them the 413.
    EXPECT_EQ(bad.raw("PROPFIND / HTTP/1.1\r\nHost: x\r\nContent-Length: 70000\r\n\r\n").status, 401);
    EXPECT_EQ(f.request("PROPFIND", "/", {}, std::string(70000, 'p')).status, 413);
    EXPECT_EQ(f.request("DELETE", "/ok.doc").status, 200);
    EXPECT_EQ(davNames(sentinel), "");
    EXPECT_EQ(davNames(f.docs()), "link s.doc ");
}

TEST(IfHeader, Grammar)
{
    struct Case
    {
        const char* text;
        bool valid;
        size_t lists;
        size_t tokens;
    } cases[] = {
        {"(<opaquelocktoken:a>)", true, 1, 1},
        {"</r> (<a> [\"e\"]) (Not <DAV:no-lock>)", true, 2, 2},
        {"<http://h/r> (<a>) <http://h/s> ([\"x\"])", true, 2, 1},
        {"(<a>) <http://h/r> (<b>)", false, 0, 0},
        {"()", false, 0, 0},
        {"(<a>", false, 0, 0},
        {"<a>", false, 0, 0},
        {"(Not)", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto h = IfHeader::parse(c.text);
        EXPECT_EQ(bool(h), c.valid) << c.text;
        if (h) {
            EXPECT_EQ(h->lists().size(), c.lists) << c.text;
            EXPECT_EQ(h->stateTokens().size(), c.tokens) << c.text;
        }
    }
    EXPECT_TRUE(IfHeader::sameLockToken("<opaquelocktoken:ABC-1>", "abc-1"));
    EXPECT_FALSE(IfHeader::sameLockToken("opaquelocktoken:", ""));
}

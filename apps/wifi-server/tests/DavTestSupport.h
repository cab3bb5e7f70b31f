/*
 * Lets a test talk to the WebDAV front end as a network client would, with server and client in
 * the same process. DavFixture installs the services, starts the front end on a port the system
 * picks and gives that port to the client. The client writes a request and then turns the main run
 * loop itself until the whole answer has arrived, because the server gets its turns there. A
 * challenge from a 401 stays with the client, so with authentication on the first request normally
 * takes two round trips and later ones carry credentials at once.
 */
#pragma once
// The front end over a private folder on the loopback, with authentication
// on, and a client that speaks HTTP with Digest credentials over a real
// socket while the main loop serves.
#include "apps/shell/helpers/ShellServices.h"
#include "apps/wifi-server/dav/HTTPAuthentication.h"
#include "apps/wifi-server/front/HTTPWebDavServerReceptionist.h"
#include "apps/wifi-server/http/HTTPMessage.h"
#include "apps/wifi-server/http/HTTPServer.h"
#include "apps/wifi-server/tests/WifiTestSupport.h"
#include "platform/runtime/PfClock.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

class DavTestServices : public ShellServices
{
public:
    // Each call builds new settings from the fields as they are now. A test that changes a field
    // reaches only the settings created after the change.
    std::unique_ptr<WifiTransferSettings> createTransferSettings() const override
    {
        auto s = std::make_unique<MemoryTransferSettings>();
        s->setTransfersEnabled(transfers);
        s->setAuthenticationEnabled(authentication);
        s->setUsername(u"Zelvane");
        s->setPassword(password);
        return s;
    }
    std::string wifiBindAddress() const override { return "127.0.0.1"; }
    // Port 0 lets the system choose a free port, so the real number has to be asked from the front
    // end after it has started.
    uint16_t wifiPort() const override { return 0; }
    void logLine(const std::string& line) const override { log += line + "\n"; }
    std::u16string applicationName() const override { return u"Zelvane"; }
    std::u16string applicationFullName() const override { return u"Zelvane Office"; }
    // The one altered string contains angle brackets, which a page has to escape before writing it
    // as HTML.
    std::u16string fileManagerString(const std::u16string& english) const override
    {
        return english == u"Files on my device" ? u"Files on <my> device" : english;
    }
    std::u16string externalInfoWebsiteURL() const override { return u"https://example.org/zelvane"; }
    std::string webResourcesPath() const override { return www; }
    std::string fileManagerBundlePath() const override { return ZV_SOURCE_DIR "/apps/shell/resources/StowboxRes.bundle"; }
    std::string documentsPath() const override { return documents; }

    bool transfers = true;
    bool authentication = true;
    std::u16string password = u"s3cret";
    std::string www = ZV_SOURCE_DIR "/apps/wifi-server/resources/www";
    std::string documents;
    // Mutable because logLine is const and still has to append.
    mutable std::string log;
};

struct DavAnswer
{
    // Stays 0 when the connection ended or the turns ran out before a complete head arrived. With
    // a complete head but a short body, the status and headers are filled in and the body is
    // empty.
    int status = 0;
    HTTPMessage message; // headers of the answer
    std::string body;
    std::optional<std::string> header(const std::string& name) const { return message.headerValue(name); }
};

// One keep-alive connection to the server.
class DavClient
{
public:
    DavClient(uint16_t port, std::string user, std::string password)
        : m_port(port), m_user(std::move(user)), m_password(std::move(password))
    {
    }
    ~DavClient()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    // Sends the request (with Digest credentials once a challenge came,
    // unless credentials is false) and reads its answer; answers a 401 with
    // a fresh challenge by sending it again once.
    DavAnswer request(const std::string& method, const std::string& target, const HTTPHeaders& headers = {},
                      const std::string& body = std::string(), bool credentials = true)
    {
        DavAnswer a = send(method, target, headers, body, credentials);
        // Either no challenge was known yet or the credentials sent were refused. The second
        // answer is returned whatever it says, so a wrong password ends in a 401 and not in a
        // loop.
        if (a.status == 401 && credentials && a.header("WWW-Authenticate")) {
            m_challenge = *a.header("WWW-Authenticate");
            a = send(method, target, headers, body, credentials);
        }
        return a;
    }
    // The raw text of a request, answered.
    DavAnswer raw(const std::string& text, bool head = false)
    {
        // MSG_NOSIGNAL below keeps a write to a connection the server has closed from raising
        // SIGPIPE, which would end the whole test process.
        connect();
        ::send(m_fd, text.data(), text.size(), MSG_NOSIGNAL);
        return readAnswer(head);
    }
    std::string authorization(const std::string& method, const std::string& target)
    {
        const auto nonce = HTTPAuthenticationCredentials::quotedSubHeaderFieldValue("nonce", m_challenge);
        char nc[16];
        // The count goes up with each header built, as eight hex digits: "00000001", then
        // "00000002". Digest servers use it to tell a new request from a repeated one.
        std::snprintf(nc, sizeof nc, "%08x", ++m_count);
        const std::string head = "Digest username=\"" + m_user + "\", realm=\"Zelvane\", nonce=\"" +
                                 nonce.value_or("") + "\", uri=\"" + target + "\", qop=auth, nc=" + nc +
                                 ", cnonce=\"0a4f113b\"";
        // The fields are parsed back with an empty response, so the digest is computed from the
        // same nonce, uri, nc and cnonce that are then sent.
        const HTTPAuthenticationCredentials c(head + ", response=\"\"");
        return head + ", response=\"" + HTTPAuthentication::digestResponse(c, method, m_password) + "\"";
    }
    bool closedByServer()
    {
        // Without a socket the answer is false. That includes the time after an unanswered
        // request, because readAnswer has then dropped the socket itself.
        if (m_fd < 0)
            return false;
        for (int i = 0; i < 500; ++i) {
            pf::RunLoop::main().runOnce(0.002);
            char b;
            // A byte that does arrive is consumed, so call this only once the last answer has been
            // read.
            const ssize_t n = recv(m_fd, &b, 1, MSG_DONTWAIT);
            if (n == 0)
                return true;
            // EAGAIN only means that nothing has come yet; another error, such as a reset, counts
            // as closed.
            if (n < 0 && errno != EAGAIN)
                return true;
        }
        return false;
    }

private:
    void drop()
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
        // Bytes left from the old connection would otherwise be read as the start of the next
        // answer.
        m_buffer.clear();
    }
    void connect()
    {
        // The close is put off until the next request, so closedByServer() can still watch the old
        // socket after an answer that said "close".
        if (m_reconnect)
            drop();
        m_reconnect = false;
        if (m_fd < 0)
            m_fd = connectTo(m_port);
    }
    DavAnswer send(const std::string& method, const std::string& target, const HTTPHeaders& headers,
                   const std::string& body, bool credentials)
    {
        std::string text = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(m_port) + "\r\n";
        if (credentials && !m_challenge.empty())
            text += "Authorization: " + authorization(method, target) + "\r\n";
        for (const auto& h : headers)
            text += h.first + ": " + h.second + "\r\n";
        // The length goes out even for an empty body. A test that needs a missing or false length
        // writes its request through raw().
        text += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        return raw(text, method == "HEAD");
    }
    DavAnswer readAnswer(bool head)
    {
        DavAnswer a;
        for (int turns = 0; turns < 20000; ++turns) {
            pf::RunLoop::main().runOnce(0.001);
            char buf[65536];
            // The read must not block: a waiting recv would stop the run loop, and with it the
            // server that is to send the data.
            const ssize_t n = recv(m_fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n == 0)
                break;
            if (n > 0)
                m_buffer.append(buf, size_t(n));
            else if (pf::Clock::current().isVirtual())
                usleep(50); // the loop does not wait on a virtual clock: a loaded machine may be late
            const size_t end = m_buffer.find("\r\n\r\n");
            if (end == std::string::npos)
                continue;
            // The status line and fields, read as a request's would be.
            const std::string head_ = m_buffer.substr(0, end + 4);
            const size_t sp = head_.find(' ');
            // For "HTTP/1.1 207 Multi-Status" the first blank is at 8, and atoi reads 207 from 9
            // up to the next blank.
            a.status = std::atoi(head_.c_str() + sp + 1);
            // The status line is swapped for a made-up request line, since the parser takes only
            // request heads; the fields after the first line break stay as they came.
            const std::string asRequest = "X / HTTP/1.1" + head_.substr(head_.find("\r\n"));
            HTTPMessage::parseRequestHead(reinterpret_cast<const uint8_t*>(asRequest.data()), asRequest.size(),
                                          a.message);
            // An answer to HEAD may state the length of a body that is not sent, and waiting for
            // it would use up all the turns. A missing length counts as 0.
            const size_t length = head ? 0 : size_t(std::atoll(a.header("Content-Length").value_or("0").c_str()));
            if (m_buffer.size() < end + 4 + length)
                continue;
            a.body = m_buffer.substr(end + 4, length);
            // With end at 100 and a length of 20, the body starts at 104 and the answer takes 124
            // bytes. Anything after that stays in the buffer for the next read.
            m_buffer.erase(0, end + 4 + length);
            // The next request goes on a new connection after "close".
            if (a.header("Connection") == std::optional<std::string>("close"))
                m_reconnect = true;
            return a;
        }
        // An unfinished answer makes the connection useless, since its late bytes would be mixed
        // into the next one.
        drop();
        return a;
    }

    uint16_t m_port;
    std::string m_user, m_password;
    int m_fd = -1;
    bool m_reconnect = false;
    // The last challenge outlives the connection, so a new socket starts with credentials at once.
    std::string m_challenge;
    unsigned m_count = 0;
    std::string m_buffer;
};

// The front end serving a private folder; the client signs in with the
// configured credentials.
struct DavFixture
{
    explicit DavFixture(bool authentication = true)
    {
        services = std::make_shared<DavTestServices>();
        services->authentication = authentication;
        services->documents = folder.root + "/docs";
        mkdir(services->documents.c_str(), 0700);
        ShellServices::setCurrent(services);
        // The services are current and the folder exists before the front end is built, and the
        // client comes last because it needs the port.
        front = std::make_unique<HTTPWebDavServerReceptionist>(services->documents);
        client = std::make_unique<DavClient>(uint16_t(front->serverPort()), "Zelvane", "s3cret");
    }
    ~DavFixture()
    {
        // The members would be destroyed in this order anyway, but only after this body. The
        // explicit resets make sure the front end is gone before the current services are cleared.
        client.reset();
        front.reset();
        ShellServices::setCurrent(nullptr);
    }
    std::string docs(const std::string& path = std::string()) const { return services->documents + path; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(front->serverPort()) + path; }
    DavAnswer request(const std::string& method, const std::string& target, const HTTPHeaders& headers = {},
                      const std::string& body = std::string())
    {
        return client->request(method, target, headers, body);
    }

    // Declared first and so destroyed last, after everything that works inside the folder.
    WifiFolder folder;
    std::shared_ptr<DavTestServices> services;
    std::unique_ptr<HTTPWebDavServerReceptionist> front;
    std::unique_ptr<DavClient> client;
};

// The names of the folder, sorted, each followed by a blank; upload files
// included.
inline std::string davNames(const std::string& folder)
{
    std::vector<std::string> list;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        list.push_back(e.path().filename().string());
    // The directory iterator promises no order. Sorting goes by bytes, so "a.doc" and "B.doc" give
    // "B.doc a.doc "; an empty folder gives an empty string.
    std::sort(list.begin(), list.end());
    std::string out;
    for (const auto& n : list)
        out += n + " ";
    return out;
}

// The server on real sockets of the loopback, with an echo handler, and
// checked with curl and Python's http.client.
#include "apps/wifi-server/http/BytesRange.h"
#include "apps/wifi-server/http/HTTPDataRequest.h"
#include "apps/wifi-server/http/HTTPFileRequest.h"
#include "apps/wifi-server/http/HTTPFileResponse.h"
#include "apps/wifi-server/http/HTTPMultipartRequest.h"
#include "apps/wifi-server/http/HTTPServer.h"
#include "apps/wifi-server/tests/WifiTestSupport.h"
#include "platform/network/PfServicePublisher.h"
#include "platform/network/PfSocketStream.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

// Runs the HTTP server over loopback sockets and judges it by the bytes its clients get back. A
// fixture ties a folder, a server on a free port and an echo handler together; the handler's
// answers spell out what was received, so a reply shows how its request was read. The tests turn
// the main run loop while clients wait, as the server works from that loop. They cover starting
// and publishing, sharing out connection slots, leftover and half-sent uploads, ranges, and many
// requests on one connection.
extern char** environ;

namespace {

// Answers every request with what it received: an upload as its file, a
// form as its parts' contents one after the other, GET /files/NAME with the
// file (and its range), anything else with "METHOD TARGET LENGTH\n" and the
// body. /deny is refused from its header block.
class EchoHandler : public HTTPServerHandler
{
public:
    explicit EchoHandler(std::string folder) : m_folder(std::move(folder)) {}
    // Called with the header block, before a body is taken in. Null lets the request go on to
    // handleRequest; a response, as for /deny, answers it at once.
    pf::Ref<HTTPResponse> handleHeadersRequest(const pf::Ref<HTTPRequest>& request, HTTPConnection& connection,
                                               HTTPBodyContext& context) override
    {
        // Every request is let in, as without credentials to check.
        connection.setSignedIn();
        // Must be set at this stage, since an upload's body is written to this folder before
        // handleRequest sees the request. ServerFixture creates the folder.
        context.uploadFolder = m_folder + "/uploads";
        if (request->url() != "/deny")
            return nullptr;
        auto r = pf::make<HTTPDataResponse>(request, 403);
        r->setBodyData(std::nullopt);
        return r;
    }
    // The class of the request tells how its body was kept: in a file, as form parts or in memory.
    // The first branch that fits answers and returns; the last one takes whatever is left.
    void handleRequest(const pf::Ref<HTTPRequest>& request, HTTPConnection& connection) override
    {
        ++requests;
        if (auto* file = dynamic_cast<HTTPFileRequest*>(request.get()))
        {
            auto r = pf::make<HTTPFileResponse>(request, 200);
            // A range made from a size alone covers the whole file, so the upload comes back from
            // its first byte to its last.
            r->openFileStreamForPath(file->fileName(), BytesRange(int64_t(file->bytesWritten())));
            // Asked for only after the stream is opened with its range, as the number of bytes to
            // send follows from that range.
            r->addHeader("Content-Length", std::to_string(r->fileBytesToSend()));
            connection.handleResponse(r);
            return;
        }
        if (auto* form = dynamic_cast<HTTPMultipartRequest*>(request.get()))
        {
            std::string body;
            // A part with a file name has its contents on disk, others hold them in data. A field
            // "abc" followed by a file gives "abc" and then the file's bytes, with nothing between
            // them.
            for (const auto& part : form->contentParts())
                body += part.fileName ? WifiFolder::read(*part.fileName) : part.data;
            auto r = pf::make<HTTPDataResponse>(request, 200);
            r->setBodyData(body);
            connection.handleResponse(r);
            return;
        }
        const std::string prefix = "/files/";
        // A target containing ".." does not count as a file request and falls through to the plain
        // echo below.
        if (request->url().compare(0, prefix.size(), prefix) == 0 && request->url().find("..") == std::string::npos)
        {
            const std::string path = m_folder + "/" + request->url().substr(prefix.size());
            const int64_t size = int64_t(WifiFolder::read(path).size());
            const auto rangeText = request->valueOfHeader("Range");
            // The size is needed to resolve an open range: with 300000 bytes, a range from 299990
            // with no end covers the last 10.
            const BytesRange range = rangeText ? BytesRange(*rangeText, size) : BytesRange(size);
            // A range that starts beyond the end, such as 400000 in a file of 300000 bytes, gets
            // 416 and no file is opened.
            if (!range.isValid())
            {
                auto r = pf::make<HTTPDataResponse>(request, 416);
                r->setBodyData(std::nullopt);
                connection.handleResponse(r);
                return;
            }
            // 206 and Content-Range go together, and only when the client sent a Range header;
            // otherwise it is a plain 200 with the whole file.
            auto r = pf::make<HTTPFileResponse>(request, rangeText ? 206 : 200);
            r->openFileStreamForPath(path, range);
            r->addHeader("Content-Length", std::to_string(r->fileBytesToSend()));
            if (rangeText)
                r->addHeader("Content-Range", range.description());
            connection.handleResponse(r);
            return;
        }
        std::string body = request->method() + " " + request->url() + " ";
        // Null for a request without a body in memory, so a GET of /hello gives "GET /hello 0" and
        // a newline.
        const auto* data = dynamic_cast<HTTPDataRequest*>(request.get());
        body += std::to_string(data ? data->bodyData().size() : 0) + "\n";
        if (data)
            body += data->bodyData();
        auto r = pf::make<HTTPDataResponse>(request, 200);
        r->setBodyData(body);
        connection.handleResponse(r);
    }
    // Counts requests that reached handleRequest. One refused from its headers or cut off in its
    // body does not add to it.
    int requests = 0;

private:
    std::string m_folder;
};

struct ServerFixture
{
    // The server is built from folder.root, which works because folder is declared before it:
    // members are built in the order of their declaration. Port 0 lets the system pick a free
    // port, so test runs do not collide.
    ServerFixture() : server("127.0.0.1", 0, folder.root)
    {
        mkdir((folder.root + "/uploads").c_str(), 0700);
        handler = std::make_shared<EchoHandler>(folder.root);
        server.setHandler(handler);
    }
    // Reads the port on each call, so it is of use only after the server has started and has its
    // real port.
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(server.port()) + path; }
    WifiFolder folder;
    HTTPServer server;
    std::shared_ptr<EchoHandler> handler;
};

} // namespace

TEST(WifiServer, PortZeroRestartAndPublishing)
{
    // The record is kept in a folder of its own, apart from the one the server works in.
    WifiFolder records;
    const std::string record = records.root + "/dnssd";
    ServerFixture f;
    f.server.setServicePublisher(std::make_unique<pf::RecordingServicePublisher>(record));
    ZVError error;
    ASSERT_TRUE(f.server.start(&error));
    EXPECT_TRUE(f.server.isRunning());
    // Kept for later, as the next server must take this same port again.
    const uint16_t port = f.server.port();
    EXPECT_NE(port, 0);
    // A loopback server publishes nothing.
    EXPECT_FALSE(f.server.isPublished());
    int fd = connectTo(port);
    ASSERT_GE(fd, 0);
    // The server closes first: its side of the connection lingers (TIME_WAIT).
    const std::string request = "GET /x HTTP/1.1\r\nConnection: close\r\n\r\n";
    send(fd, request.data(), request.size(), 0);
    EXPECT_NE(readServing(fd).find("GET /x 0"), std::string::npos);
    close(fd);
    f.server.stop();
    EXPECT_FALSE(f.server.isRunning());
    EXPECT_TRUE(f.server.connections().empty());
    // Neither the start nor the stop of the loopback server may have written a line.
    EXPECT_EQ(WifiFolder::read(record), "");

    // Published while it runs, withdrawn on stop, a new one on the next start.
    HTTPServer again("127.0.0.1", port, f.folder.root);
    again.setServicePublisher(std::make_unique<pf::RecordingServicePublisher>(record));
    // Lifts the rule against publishing from loopback, so the record can be tested without
    // listening on an outside interface.
    again.setPublishesOnAnyAddress(true);
    ASSERT_TRUE(again.start(&error));
    EXPECT_EQ(again.port(), port);
    again.stop();
    ASSERT_TRUE(again.start(&error));
    again.stop();
    const std::string host = pf::ServicePublisher::hostName();
    const std::string line = host + " _http._tcp. local. " + std::to_string(port) + "\n";
    // Two starts and two stops give four lines in strict turn. A missing withdrawal, or a restart
    // that did not publish again, would break the sequence.
    EXPECT_EQ(WifiFolder::read(record), "publish " + line + "withdraw " + line + "publish " + line + "withdraw " + line);

    // The port taken by another listener: error 1 of the domain.
    HTTPServer first("127.0.0.1", 0, f.folder.root), second("127.0.0.1", 0, f.folder.root);
    ASSERT_TRUE(first.start(&error));
    // Uses the port that first is holding at this moment, so the start must fail and fill in the
    // error.
    HTTPServer clash("127.0.0.1", first.port(), f.folder.root);
    EXPECT_FALSE(clash.start(&error));
    EXPECT_EQ(error.domain, "TCPServerErrorDomain");
    EXPECT_EQ(error.code, 1);
    // An address that cannot be read must fail the start and leave the server not running.
    HTTPServer badAddress("not an address", 0, f.folder.root);
    EXPECT_FALSE(badAddress.start(&error));
    EXPECT_FALSE(badAddress.isRunning());
}

TEST(WifiServer, PublishingRuleByAddress)
{
    struct Case
    {
        const char* address;
        bool publishes;
    } cases[] = {{"0.0.0.0", true},        {"127.0.0.1", false}, {"127.1.2.3", false},
                 {"192.168.1.20", false}, {"", false},          {"localhost", false}};
    for (const Case& c : cases)
        EXPECT_EQ(HTTPServer::publishesServiceForAddress(c.address), c.publishes) << c.address;
}

TEST(WifiServer, SlotsGoToNewcomersBeforeIdleClientsAndStopClosesAll)
{
    // Idle times pass only when the test advances this clock, so waits of kMinIdleToReplace cost
    // no real time. It is declared before the fixture and so outlives the server that reads it.
    pf::VirtualClock clock;
    clock.install();
    ServerFixture f;
    ZVError error;
    ASSERT_TRUE(f.server.start(&error));
    // The loop does not wait on a virtual clock: a short sleep per turn
    // lets a loaded machine deliver the connections.
    auto serve = [] {
        // Up to 50 turns, sleeping only after a turn that reports nothing done: at most about 10
        // milliseconds of sleep in all.
        for (int i = 0; i < 50; ++i)
            if (!pf::RunLoop::main().runOnce(0.005))
                usleep(200);
    };
    const std::string get = "GET /hello HTTP/1.1\r\n\r\n";
    // Silent clients from four addresses fill every slot: strangers (none
    // of their requests let in), the one there longest makes room for a
    // newcomer at once.
    std::vector<int> silent;
    for (size_t i = 0; i < HTTPServer::kMaxConnections; ++i)
    {
        silent.push_back(connectFrom("127.0.0." + std::to_string(2 + i % 4), f.server.port()));
        ASSERT_GE(silent.back(), 0);
        serve();
        // Gives each connection an age of its own, so that it is clear which has been there
        // longest.
        clock.advance(0.01);
    }
    EXPECT_EQ(f.server.connections().size(), HTTPServer::kMaxConnections);
    // A reference of its own keeps the connection object alive after the server drops it, so that
    // isOpen() can still be asked.
    const auto oldest = f.server.connections().front();
    int fd = connectTo(f.server.port());
    send(fd, get.data(), get.size(), MSG_NOSIGNAL);
    // The connection stays open after the answer, so the read needs a text to stop at; waiting for
    // the end would not return the answer in time.
    EXPECT_NE(readServing(fd, SIZE_MAX, "GET /hello 0").find("GET /hello 0"), std::string::npos);
    EXPECT_FALSE(oldest->isOpen());
    // Still the maximum: one stranger went out and the newcomer took its place.
    EXPECT_EQ(f.server.connections().size(), HTTPServer::kMaxConnections);
    // Its slot is kept against the silent ones coming again.
    for (int i = 0; i < 40; ++i)
    {
        silent.push_back(connectFrom("127.0.0." + std::to_string(2 + i % 4), f.server.port()));
        serve();
    }
    // The same socket as before the 40 new silent clients. An answer here proves that they
    // displaced one another and not the client already let in.
    send(fd, get.data(), get.size(), MSG_NOSIGNAL);
    EXPECT_NE(readServing(fd, SIZE_MAX, "GET /hello 0").find("GET /hello 0"), std::string::npos);
    close(fd);
    f.server.stop();
    for (int s : silent)
        close(s);
    // Emptied for use again in the test of one address's share.
    silent.clear();

    // Signed-in keep-alive clients between two requests keep their slots
    // for kMinIdleToReplace; then the one idle longest makes room.
    ASSERT_TRUE(f.server.start(&error));
    std::vector<int> clients;
    for (size_t i = 0; i < HTTPServer::kMaxConnections; ++i)
    {
        clients.push_back(connectFrom("127.0.0." + std::to_string(2 + i % 4), f.server.port()));
        send(clients.back(), get.data(), get.size(), MSG_NOSIGNAL);
        // Waiting for each answer makes sure that the client is signed in and idle before the next
        // one connects.
        ASSERT_NE(readServing(clients.back(), SIZE_MAX, "GET /hello 0").find("GET /hello 0"), std::string::npos);
    }
    fd = connectTo(f.server.port());
    send(fd, get.data(), get.size(), MSG_NOSIGNAL);
    // No slot has been idle long enough yet, so the newcomer is closed without a byte in reply.
    EXPECT_EQ(readServing(fd), "");
    close(fd);
    // One second past the limit makes the idle clients replaceable, so the same attempt now
    // succeeds.
    clock.advance(HTTPServer::kMinIdleToReplace + 1);
    fd = connectTo(f.server.port());
    send(fd, get.data(), get.size(), MSG_NOSIGNAL);
    EXPECT_NE(readServing(fd, SIZE_MAX, "GET /hello 0").find("GET /hello 0"), std::string::npos);
    close(fd);
    // The first client to fall idle is the one that made room: it reads the end of its connection
    // and no data.
    EXPECT_EQ(readServing(clients[0]), "");
    f.server.stop();
    for (int c : clients)
        close(c);

    // One address holds at most its share; its own connections make room.
    ASSERT_TRUE(f.server.start(&error));
    // All 20 come from one address. Beyond its share, each new one takes the place of an earlier
    // one from that address, so the count ends at the share although other slots are free.
    for (int i = 0; i < 20; ++i)
    {
        silent.push_back(connectFrom("127.0.0.9", f.server.port()));
        serve();
        clock.advance(0.2);
    }
    size_t fromNine = 0;
    for (const auto& c : f.server.connections())
        fromNine += reinterpret_cast<const sockaddr_in*>(c->clientAddress().data())->sin_addr.s_addr ==
                            htonl(0x7f000009)
                        ? 1
                        : 0;
    EXPECT_EQ(fromNine, HTTPServer::kMaxConnectionsPerPeer);
    f.server.stop();
    EXPECT_TRUE(f.server.connections().empty());
    for (int s : silent)
        close(s);

    // Busy connections (bodies arriving) are not closed for a newcomer:
    // it is refused at once.
    ASSERT_TRUE(f.server.start(&error));
    std::vector<int> busy;
    // Announces 100 bytes and sends 5, so the connection remains in the middle of a body for the
    // rest of this part.
    const std::string put = "PUT /up HTTP/1.1\r\nContent-Length: 100\r\n\r\nfirst";
    for (size_t i = 0; i < HTTPServer::kMaxConnections; ++i)
    {
        busy.push_back(connectFrom("127.0.0." + std::to_string(2 + i % 2), f.server.port()));
        send(busy.back(), put.data(), put.size(), MSG_NOSIGNAL);
        serve();
    }
    EXPECT_EQ(f.server.connections().size(), HTTPServer::kMaxConnections);
    // Longer than the idle limit, yet it frees no slot: a connection waiting for the rest of a
    // body does not count as idle.
    clock.advance(HTTPServer::kMinIdleToReplace + 1);
    fd = connectTo(f.server.port());
    EXPECT_EQ(readServing(fd), "");
    close(fd);
    f.server.stop();
    EXPECT_TRUE(f.server.connections().empty());
    for (int b : busy)
    {
        // Stopping the server ends even unfinished uploads; the clients see the end of the
        // connection and no answer.
        EXPECT_EQ(readServing(b), "");
        close(b);
    }
    // The clock is a local of this test, so the installed pointer has to be taken back before it
    // goes.
    pf::Clock::install(nullptr);
}

TEST(WifiServer, ConnectionWithoutPeerAddressIsServedAndStaleUploadsGo)
{
    ServerFixture f;
    WifiFolder::write(f.folder.root + "/uploads/.zv-upload-stale", "old");
    WifiFolder::write(f.folder.root + "/uploads/keep.doc", "doc");
    // Download and copy part files go when no writer holds them; a held one
    // is in flight, and a user's dot file is not ours.
    WifiFolder::write(f.folder.root + "/uploads/.zv-download-stale.Ab12Cd.doc", "old");
    WifiFolder::write(f.folder.root + "/.zv-copy-stale", "old");
    WifiFolder::write(f.folder.root + "/uploads/.zv-downloads", "user's");
    const std::string held = f.folder.root + "/uploads/.zv-download-held";
    // The open descriptor is what marks the file as in use. It has to stay open across the start,
    // which is when leftovers are removed.
    const int holder = part_files::createLockedPartFile(held, O_WRONLY, 0600);
    ASSERT_GE(holder, 0);
    ZVError error;
    ASSERT_TRUE(f.server.start(&error));
    EXPECT_EQ(f.folder.listing().find(".zv-upload"), std::string::npos);
    EXPECT_EQ(f.folder.listing().find(".zv-copy"), std::string::npos);
    // A set, because a directory is listed in no fixed order.
    std::set<std::string> uploads;
    for (const auto& e : std::filesystem::directory_iterator(f.folder.root + "/uploads"))
        uploads.insert(e.path().filename().string());
    // ".zv-downloads" differs from a part file's name only in having an "s" where those have a
    // hyphen, so a match on the shorter beginning would delete a user's file.
    EXPECT_EQ(uploads, (std::set<std::string>{".zv-download-held", ".zv-downloads", "keep.doc"}));
    ::close(holder);

    int pair[2];
    // A pair of local sockets has no internet address at either end, which gives a connection
    // whose peer is unknown.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    TCPServer acceptor("127.0.0.1", 0, &f.server);
    // Hands the connection over directly, without a listening socket. The stream takes over
    // pair[0], so the test closes only pair[1].
    acceptor.handleNewConnectionFromAddress({}, pf::make<pf::SocketStream>(pair[0]));
    ASSERT_EQ(f.server.connections().size(), 1u);
    EXPECT_TRUE(f.server.connections()[0]->clientAddress().empty());
    // Both requests arrive together, but the first one asks for the connection to close, so the
    // second must get no answer.
    const std::string request = "GET /a HTTP/1.1\r\nConnection: close\r\n\r\nGET /b HTTP/1.1\r\n\r\n";
    send(pair[1], request.data(), request.size(), 0);
    const std::string got = readServing(pair[1]);
    EXPECT_NE(got.find("GET /a 0"), std::string::npos) << got;
    EXPECT_EQ(got.find("GET /b"), std::string::npos) << got; // closed after the first answer
    EXPECT_TRUE(f.server.connections().empty());
    close(pair[1]);
}

TEST(WifiServer, ClientThatShutsItsSendingSideGetsItsAnswersWhole)
{
    // As "printf REQUESTS | nc -N" asks: every request sent in full is
    // answered to its last byte (a file larger than the socket buffers
    // too), then the connection closes; a body cut by the end is dropped
    // with its upload file.
    ServerFixture f;
    // 12 << 20 is 12582912 bytes, 12 MiB.
    std::string content(12 << 20, '\0');
    // i * 7 alone repeats every 256 bytes; i / 4096 shifts the pattern by one for each block, so
    // byte 0 is 0 and byte 4096 is 1. A block lost, doubled or swapped with its neighbour
    // therefore shows in the comparison.
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = char(i * 7 + i / 4096);
    WifiFolder::write(f.folder.root + "/big.bin", content);
    ZVError error;
    ASSERT_TRUE(f.server.start(&error));
    // A small receive window: the answer cannot be written whole before
    // the end of the request stream is seen.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int window = 16384;
    // Set before connect, because the window a connection can offer is settled while it is being
    // set up.
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(f.server.port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    const std::string asked = "GET /files/big.bin HTTP/1.1\r\n\r\nGET /after HTTP/1.1\r\n\r\n";
    send(fd, asked.data(), asked.size(), MSG_NOSIGNAL);
    // Ends only the sending side; the socket can still read. The server sees the end of the
    // requests while most of the file is still to be sent.
    shutdown(fd, SHUT_WR);
    const std::string got = readServing(fd);
    close(fd);
    const size_t body = got.find("\r\n\r\n");
    ASSERT_NE(body, std::string::npos);
    // Compares exactly the file's length, starting after the 4 characters of the blank line that
    // ends the headers.
    EXPECT_EQ(got.compare(body + 4, content.size(), content), 0) << got.size();
    // Searches only past the file's bytes, so the second answer must come after the whole first
    // one.
    EXPECT_NE(got.find("GET /after 0", body + 4 + content.size()), std::string::npos);

    fd = connectTo(f.server.port());
    // 5 of 100 promised bytes, then the end of the stream: the request can never become complete.
    const std::string cut = "PUT /up HTTP/1.1\r\nContent-Length: 100\r\n\r\nfirst";
    send(fd, cut.data(), cut.size(), MSG_NOSIGNAL);
    shutdown(fd, SHUT_WR);
    EXPECT_EQ(readServing(fd), "");
    close(fd);
    EXPECT_TRUE(f.server.connections().empty());
    // The part of the body that had arrived must leave no file behind.
    EXPECT_TRUE(std::filesystem::is_empty(f.folder.root + "/uploads"));
    EXPECT_EQ(f.handler->requests, 2); // the two GETs, never the cut PUT
}

TEST(WifiServer, CurlUploadsRangesAndTwoUrlsOnOneConnection)
{
    NEED_TOOL("curl");
    ServerFixture f;
    ZVError error;
    ASSERT_TRUE(f.server.start(&error));
    // 300000 bytes, so bodies arrive in many pieces and the ranges below have round numbers to
    // count from.
    std::string content;
    for (int i = 0; i < 300000; ++i)
        content += char((i * 131) >> 3);
    const std::string src = f.folder.root + "/source.bin";
    WifiFolder::write(src, content);
    const std::string out = f.folder.root + "/out";
    // --fail turns an HTTP error status into a non-zero exit code, which the checks below rely on.
    // Each run writes its answer over the same file.
    const std::vector<std::string> curl = {"curl", "-s", "-S", "--fail", "--http1.1", "-o", out};
    // Adds arguments to a copy, so the common ones stay unchanged from one run to the next.
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> a = curl;
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };

    ASSERT_EQ(runServing(with({"--data-binary", "@" + src, f.url("/post")})), 0);
    EXPECT_EQ(runServing({"cmp", src, out}), 0);
    // Sent in chunks, so the server does not learn the length beforehand, and the file must still
    // come back without any chunk marks in it.
    ASSERT_EQ(runServing(with({"-T", src, "-H", "Transfer-Encoding: chunked", f.url("/put")})), 0);
    EXPECT_EQ(runServing({"cmp", src, out}), 0);
    ASSERT_EQ(runServing(with({"-F", "field=abc", "-F", "file=@" + src, f.url("/form")})), 0);
    // The handler joins the parts in the order they were sent: the field's "abc", then the file.
    WifiFolder::write(f.folder.root + "/expected", "abc" + content);
    EXPECT_EQ(runServing({"cmp", f.folder.root + "/expected", out}), 0);
    // Both ends of a range are included, so 0-99 is 100 bytes.
    ASSERT_EQ(runServing(with({"-r", "0-99", f.url("/files/source.bin")})), 0);
    EXPECT_EQ(WifiFolder::read(out), content.substr(0, 100));
    // From 299990 to the end of 300000 bytes: the last 10.
    ASSERT_EQ(runServing(with({"-r", "299990-", f.url("/files/source.bin")})), 0);
    EXPECT_EQ(WifiFolder::read(out), content.substr(299990));
    EXPECT_NE(runServing(with({"-r", "400000-", f.url("/files/source.bin")})), 0); // 416

    // An upload above the limit is answered 413 while curl is still sending.
    f.server.setMaxUploadBytes(1000);
    const std::string code = f.folder.root + "/code";
    // The exit code is left unchecked, since curl may also report that its sending was cut short.
    // What counts is the status it writes to the code file.
    runServing({"curl", "-s", "--http1.1", "-o", "/dev/null", "-w", "%{http_code}", "-T", src, f.url("/big")}, code);
    EXPECT_EQ(WifiFolder::read(code), "413");
    // Put back so that the requests after this one run under the usual limit.
    f.server.setMaxUploadBytes(HTTPBodyContext::kDefaultMaxUploadBytes);

    // Two URLs on one connection: curl reuses it (one accepted connection).
    const std::string out2 = f.folder.root + "/out2";
    // Each -o belongs to the URL next to it, so the two answers land in separate files and can be
    // checked one by one.
    ASSERT_EQ(runServing({"curl", "-s", "--http1.1", "-o", out, f.url("/files/source.bin"), "-o", out2, f.url("/second")}), 0);
    EXPECT_EQ(runServing({"cmp", src, out}), 0);
    EXPECT_EQ(WifiFolder::read(out2), "GET /second 0\n");
    EXPECT_EQ(f.folder.listing().find(".zv-upload"), std::string::npos);
    std::string uploads;
    for (const auto& e : std::filesystem::directory_iterator(f.folder.root + "/uploads"))
        uploads += e.path().filename().string();
    // The names are joined into one text, so it is empty only if no upload left a file, the
    // refused one included.
    EXPECT_EQ(uploads, "");
}

TEST(WifiServer, PythonPipelinedRequestsAnsweredInOrder)
{
    ServerFixture f;
    ZVError error;
    ASSERT_TRUE(f.server.start(&error));
    // All 42 requests (40 GETs, a PUT and a last GET) go out in one call. The PUT's body "abc"
    // runs straight into the next request line, so the server must stop at exactly 3 bytes. The
    // answers are read through one shared buffer, since a reader for each would swallow the start
    // of the next answer.
    const std::string script = R"PY(
import http.client, io, socket, sys
port = int(sys.argv[1])
s = socket.create_connection(("127.0.0.1", port))
reqs = b"".join(b"GET /r%d HTTP/1.1\r\nHost: x\r\n\r\n" % i for i in range(40))
reqs += b"PUT /p HTTP/1.1\r\nContent-Length: 3\r\n\r\nabcGET /last HTTP/1.1\r\n\r\n"
s.sendall(reqs)
# One buffered reader for all the answers; a response's close leaves it open.
class Keep(io.BufferedReader):
    def close(self): pass
f = Keep(socket.SocketIO(s, "rb"))
class One:
    def makefile(self, *a, **k): return f
for i in range(40):
    r = http.client.HTTPResponse(One()); r.begin()
    assert r.status == 200 and r.read() == b"GET /r%d 0\n" % i, i
r = http.client.HTTPResponse(One()); r.begin(); assert r.read() == b"abc"
r = http.client.HTTPResponse(One()); r.begin(); assert r.read() == b"GET /last 0\n"
print("ok")
)PY";
    // Receiving goes up and down, so it ends at 0 only if starts and ends match. Sends are counted
    // separately at both ends, because their total is checked too.
    struct Activity : HTTPServerDelegate
    {
        void httpServerDidStartReceiveData() override { ++receiving; }
        void httpServerDidEndReceiveData() override { --receiving; }
        void httpServerDidStartSendData() override { ++sends; }
        void httpServerDidEndSendData() override { ++sendsEnded; }
        int receiving = 0, sends = 0, sendsEnded = 0;
    } activity;
    f.server.setDelegate(&activity);
    const std::string out = f.folder.root + "/py.out";
    EXPECT_EQ(runServing({ZV_PYTHON, "-c", script, std::to_string(f.server.port())}, out), 0);
    EXPECT_EQ(WifiFolder::read(out), "ok\n");
    // Each request reached the handler exactly once: 40 + 1 + 1.
    EXPECT_EQ(f.handler->requests, 42);
    EXPECT_EQ(activity.receiving, 0); // every start of a read pass has its end
    // A lower limit, as an answer may take more than one pass to send.
    EXPECT_GE(activity.sends, 42);
    EXPECT_EQ(activity.sends, activity.sendsEnded);
    // The delegate is declared after the fixture and is therefore destroyed first, so the server
    // is stopped while the delegate still exists.
    f.server.stop();
}

TEST(WifiServer, LiveMdnsBrowseListsThePort)
{
    // Needs a running daemon and opens ports on every interface, so it runs only when asked for.
    if (!getenv("ZV_LIVE_MDNS"))
        GTEST_SKIP() << "set ZV_LIVE_MDNS=1 with avahi-daemon running";
    // The one check that listens on every interface: the daemon announces
    // only those.
    WifiFolder folder;
    HTTPServer server("0.0.0.0", 0, folder.root);
    server.setServicePublisher(std::make_unique<pf::AvahiServicePublisher>());
    ZVError error;
    ASSERT_TRUE(server.start(&error));
    // A second server under the same name gets Avahi's alternative name.
    HTTPServer twin("0.0.0.0", 0, folder.root);
    twin.setServicePublisher(std::make_unique<pf::AvahiServicePublisher>());
    ASSERT_TRUE(twin.start(&error));
    // About two seconds at most of turning the loop, in which the daemon can register both names.
    for (int i = 0; i < 200; ++i)
        pf::RunLoop::main().runOnce(0.01);
    const std::string out = folder.root + "/browse";
    runServing({"avahi-browse", "-rpt", "_http._tcp"}, out);
    // The parsable output separates its fields with semicolons. With one on each side, port 8080
    // does not match inside 18080.
    const std::string listed = ";" + std::to_string(server.port()) + ";";
    EXPECT_NE(WifiFolder::read(out).find(listed), std::string::npos) << WifiFolder::read(out);
    EXPECT_NE(WifiFolder::read(out).find(";" + std::to_string(twin.port()) + ";"), std::string::npos) << WifiFolder::read(out);
    twin.stop();
    // Withdrawn on stop.
    server.stop();
    // The withdrawal also needs time to pass through the daemon before the next listing.
    for (int i = 0; i < 100; ++i)
        pf::RunLoop::main().runOnce(0.01);
    runServing({"avahi-browse", "-rpt", "_http._tcp"}, out);
    EXPECT_EQ(WifiFolder::read(out).find(listed), std::string::npos) << WifiFolder::read(out);
}

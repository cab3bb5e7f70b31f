// Listening sockets, socket streams and the DNS-SD publishers, over the
// main run loop.
#include "foundation/base/tests/TempFolders.h"
#include "platform/network/PfListeningSocket.h"
#include "platform/network/PfServicePublisher.h"
#include "platform/network/PfSocketStream.h"
#include "platform/runtime/PfRunLoop.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Each turn is given 0.002 s, so serveFor(20) waits for about 40 ms at most when nothing happens.
void serveFor(int turns)
{
    for (int i = 0; i < turns; ++i)
        pf::RunLoop::main().runOnce(0.002);
}

} // namespace

// Port 0 leaves the choice of a free port to the kernel, so the test reads it back with port() and
// needs no fixed number.
TEST(NetworkListening, BindsAcceptsAndReadsBackThePort)
{
    auto socket = pf::make<pf::ListeningSocket>();
    std::vector<std::vector<uint8_t>> peers;
    // -1 is no value that TCP_NODELAY takes, so a handler that never ran cannot pass the check for
    // 1 below.
    int noDelay = -1;
    pf::ListeningSocket::Failure why;
    ASSERT_TRUE(socket->listen("127.0.0.1", 0, [&](int fd, const std::vector<uint8_t>& peer) {
        peers.push_back(peer);
        socklen_t len = sizeof noDelay;
        getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, &len);
        // The handler is handed the accepted descriptor and closes it itself; the option has to be
        // read before that.
        close(fd);
    }, &why));
    EXPECT_NE(socket->port(), 0);
    int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_port = htons(socket->port());
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The kernel completes the connection from the listen backlog, so this blocking call returns
    // although the loop on the same thread has not accepted yet.
    ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&sin), sizeof sin), 0);
    serveFor(20);
    ASSERT_EQ(peers.size(), 1u);
    // The peer's address arrives as raw bytes; the size is checked before they are read as a
    // sockaddr_in.
    ASSERT_EQ(peers[0].size(), sizeof(sockaddr_in));
    EXPECT_EQ(reinterpret_cast<const sockaddr_in*>(peers[0].data())->sin_family, AF_INET);
    // Small answers are not held back for the peer's delayed acknowledgement.
    EXPECT_EQ(noDelay, 1);
    close(client);

    // Taken port, bad address: cannot bind; nothing stays open.
    auto other = pf::make<pf::ListeningSocket>();
    // The first socket still holds its port here, which is what makes this bind fail.
    EXPECT_FALSE(other->listen("127.0.0.1", socket->port(), nullptr, &why));
    EXPECT_EQ(why, pf::ListeningSocket::Failure::CannotBind);
    EXPECT_FALSE(other->isListening());
    EXPECT_FALSE(other->listen("300.1.1.1", 0, nullptr, &why));
    EXPECT_EQ(why, pf::ListeningSocket::Failure::CannotBind);
    socket->close();
    EXPECT_FALSE(socket->isListening());
    for (const char* any : {"0.0.0.0"})
        EXPECT_TRUE(pf::ListeningSocket::isAnyAddress(any));
    for (const char* one : {"127.0.0.1", "10.0.0.1", "", "::"})
        EXPECT_FALSE(pf::ListeningSocket::isAnyAddress(one)) << one;
}

// The stream gets one end of a socket pair, and the test plays the peer by reading and writing the
// other end directly.
TEST(NetworkStreams, BytesSpaceAndEnd)
{
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    auto stream = pf::make<pf::SocketStream>(pair[0]);
    std::vector<pf::StreamEvent> events;
    std::string got;
    // One read of up to 100 bytes per report is enough here, since the peer sends just five.
    stream->open([&](pf::StreamEvent e) {
        events.push_back(e);
        if (e == pf::StreamEvent::HasBytesAvailable)
        {
            uint8_t buf[100];
            ssize_t n = stream->read(buf, sizeof buf);
            if (n > 0)
                got.append(reinterpret_cast<char*>(buf), size_t(n));
        }
    });
    serveFor(3);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], pf::StreamEvent::OpenCompleted);
    ASSERT_EQ(write(pair[1], "hello", 5), 5);
    serveFor(5);
    EXPECT_EQ(got, "hello");

    // Writes that the socket cannot take now: space is reported later.
    std::string big(1 << 20, 'x');
    size_t written = 0;
    // Each write offers a whole mebibyte and may take less, so the sum of the returned counts is
    // what the peer must drain.
    while (stream->hasSpaceAvailable())
    {
        ssize_t n = stream->write(reinterpret_cast<const uint8_t*>(big.data()), big.size());
        ASSERT_GE(n, 0);
        written += size_t(n);
    }
    EXPECT_GT(written, 0u);
    char sink[65536];
    size_t drained = 0;
    // The peer's end blocks, so the loop stops at the counted bytes; one read more would wait
    // forever.
    while (drained < written)
    {
        ssize_t n = read(pair[1], sink, sizeof sink);
        ASSERT_GT(n, 0);
        drained += size_t(n);
    }
    serveFor(5);
    EXPECT_TRUE(stream->hasSpaceAvailable());
    EXPECT_NE(std::find(events.begin(), events.end(), pf::StreamEvent::HasSpaceAvailable), events.end());

    // Everything sent has been drained, so what the stream meets next is the end of file.
    close(pair[1]);
    serveFor(5);
    EXPECT_TRUE(stream->atEnd());
    EXPECT_EQ(events.back(), pf::StreamEvent::EndEncountered);
    stream->close();
    EXPECT_FALSE(stream->isOpen());
    // After close() a read gives -1 and not the 0 of an ended stream.
    EXPECT_EQ(stream->read(reinterpret_cast<uint8_t*>(sink), 1), -1);
}

TEST(NetworkPublishing, RecordingAndAvahiWithoutDaemon)
{
    // mkdtemp writes the folder's final name into the pattern itself, so the string must be
    // writable.
    std::string pattern = zvtest::tempPattern("zv-dnssd-");
    const std::string dir = mkdtemp(&pattern[0]);
    const std::string file = dir + "/record";
    {
        pf::RecordingServicePublisher recorder(file);
        recorder.withdraw(); // nothing published: nothing recorded
        recorder.publish({"Desk", "_http._tcp.", "local.", 4242});
        // Publishing again withdraws the service before it, and the empty name is recorded as the
        // host's name; the expected lines below show both.
        recorder.publish({"", "_http._tcp.", "local.", 80});
    } // withdrawn when it goes
    std::ifstream in(file);
    const std::string lines((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string host = pf::ServicePublisher::hostName();
    EXPECT_EQ(lines, "publish Desk _http._tcp. local. 4242\nwithdraw Desk _http._tcp. local. 4242\n"
                     "publish " + host + " _http._tcp. local. 80\nwithdraw " + host + " _http._tcp. local. 80\n");

    // The environment chooses the recorder.
    setenv("ZELVANE_DNSSD", ("record:" + file).c_str(), 1);
    EXPECT_NE(dynamic_cast<pf::RecordingServicePublisher*>(pf::ServicePublisher::createDefault().get()), nullptr);
    unsetenv("ZELVANE_DNSSD");
    EXPECT_NE(dynamic_cast<pf::AvahiServicePublisher*>(pf::ServicePublisher::createDefault().get()), nullptr);

    // Without a daemon publishing changes nothing and fails quietly.
    if (access("/run/avahi-daemon/socket", F_OK) != 0)
    {
        pf::AvahiServicePublisher avahi;
        avahi.publish({"", "_http._tcp.", "local.", 4242});
        serveFor(5);
        avahi.withdraw();
        EXPECT_FALSE(avahi.isEstablished());
    }
    // rmdir removes empty folders only, so the record goes first.
    unlink(file.c_str());
    rmdir(dir.c_str());
}

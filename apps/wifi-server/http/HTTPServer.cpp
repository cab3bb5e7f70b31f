/*
 * Ties the listening socket, the open connections, the request handler and the service
 * announcement together. Accepted streams become HTTPConnection objects held in m_connections, and
 * their callbacks come back here to be passed to the request factory, the handler or the delegate.
 * A connection leaves the list through its close notification, so code that closes connections
 * must not be iterating over the member list at that moment. start() and stop() may be repeated,
 * with m_running and m_published recording what has to be undone.
 */
#include "apps/wifi-server/http/HTTPServer.h"

#include "apps/shell/helpers/PartFiles.h"

#include "apps/wifi-server/http/HTTPFileRequest.h"
#include "apps/wifi-server/http/HTTPResponse.h"
#include "platform/network/PfListeningSocket.h"
#include "platform/network/PfServicePublisher.h"
#include "platform/network/PfSocketStream.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"

#include <algorithm>
#include <cstring>

#include <fcntl.h>

#include <netinet/in.h>
#include <unistd.h>

HTTPServer::HTTPServer(std::string address, uint16_t port, std::string rootFolder)
    : m_tcpServer(std::move(address), port, this), m_rootFolder(std::move(rootFolder))
{
    // The callback captures this, so the token is kept and the observer removed in the destructor.
    m_closeObserver = pf::NotificationCenter::defaultCenter().addObserver(
        HTTPConnectionDidCloseNotification, nullptr, [this](const pf::Notification& n) { connectionDidClose(n); });
}

// The observer goes last because the connections closed by stop() still post their notifications
// to it.
HTTPServer::~HTTPServer()
{
    stop();
    m_delegate = nullptr;
    pf::NotificationCenter::defaultCenter().removeObserver(m_closeObserver);
}

std::string HTTPServer::bonjourProtocol()
{
    return "_http." + TCPServer::bonjourProtocol();
}

bool HTTPServer::publishesServiceForAddress(const std::string& address)
{
    return pf::ListeningSocket::isAnyAddress(address);
}

void HTTPServer::setServicePublisher(std::unique_ptr<pf::ServicePublisher> publisher)
{
    m_publisher = std::move(publisher);
}

namespace {

// The address part of a peer's socket address (its port left out).
std::string peerAddressKey(const std::vector<uint8_t>& address)
{
    // The size test comes before the copy so that a short address is not read past its end. The
    // copy into a local struct avoids relying on the alignment of the vector's bytes. Two
    // connections from one host with ports 50001 and 50002 get the same key.
    if (address.size() >= sizeof(sockaddr_in))
    {
        sockaddr_in sin;
        std::memcpy(&sin, address.data(), sizeof sin);
        if (sin.sin_family == AF_INET)
            return std::string(reinterpret_cast<const char*>(&sin.sin_addr), sizeof sin.sin_addr);
    }
    // An IPv6 address is long enough for the first test as well, but its family does not match
    // there, so it is handled here.
    if (address.size() >= sizeof(sockaddr_in6))
    {
        sockaddr_in6 sin6;
        std::memcpy(&sin6, address.data(), sizeof sin6);
        if (sin6.sin6_family == AF_INET6)
            return std::string(reinterpret_cast<const char*>(&sin6.sin6_addr), sizeof sin6.sin6_addr);
    }
    return std::string(address.begin(), address.end());
}

} // namespace

void HTTPServer::removeStaleUploads(const std::string& folder)
{
    part_files::removeStalePartsInTree(folder);
}

// Calling it while running changes nothing and returns true. When listening fails it returns
// before the folder is touched or anything is announced.
bool HTTPServer::start(ZVError* error)
{
    if (m_running)
        return true;
    if (!m_tcpServer.start(error))
        return false;
    m_running = true;
    removeStaleUploads(m_rootFolder);
    if (publishesServiceForAddress(m_tcpServer.address()) || m_publishesOnAnyAddress)
    {
        // A publisher set earlier, or created by an earlier start, is used again.
        if (!m_publisher)
            m_publisher = pf::ServicePublisher::createDefault();
        pf::ServiceDescription service;
        service.name = pf::ServicePublisher::hostName();
        service.type = bonjourProtocol();
        service.domain = "local.";
        // Read after the listener has started, so that the announced port is the bound one.
        service.port = m_tcpServer.port();
        m_publisher->publish(service); // its outcome is not awaited
        m_published = true;
    }
    if (m_httpRequestHandler)
        m_httpRequestHandler->start();
    return true;
}

void HTTPServer::stop()
{
    // Closing posts the notification that removes the connection: walk a copy.
    const std::vector<pf::Ref<HTTPConnection>> connections = m_connections;
    // The handler is stopped after this loop, so it is still running while the connections close.
    for (const auto& c : connections)
        c->close();
    m_connections.clear();
    // m_running limits this to one stop() for each successful start(), although the destructor
    // calls stop() again.
    if (m_running && m_httpRequestHandler)
        m_httpRequestHandler->stop();
    // m_published stays false when start() announced nothing, and then nothing is withdrawn.
    if (m_published && m_publisher)
        m_publisher->withdraw();
    m_published = false;
    m_tcpServer.stop();
    m_running = false;
}

void HTTPServer::didAcceptConnectionForServer(TCPServer&, const std::vector<uint8_t>& clientAddress,
                                              const pf::Ref<pf::SocketStream>& stream)
{
    // Silent or stalled clients may not lock others out: past a bound the
    // connection idle longest makes room.
    const std::string peer = peerAddressKey(clientAddress);
    size_t fromPeer = 0;
    for (const auto& c : m_connections)
        fromPeer += peerAddressKey(c->clientAddress()) == peer ? 1 : 0;
    // When the peer is at its own bound, only its own connections are candidates, so one address
    // cannot push out another by opening more. When only the total is reached, connections of
    // every address are considered.
    const bool peerFull = fromPeer >= kMaxConnectionsPerPeer;
    if (peerFull || m_connections.size() >= kMaxConnections)
    {
        // A stranger's connection (none of its requests let in yet) goes
        // first, whatever it is doing: silent, asking without credentials
        // or sending a body; then a signed-in one idle for a while. Among
        // them the one idle longest, so that a newcomer signing in has the
        // time of every other stranger's turn.
        pf::Ref<HTTPConnection> victim;
        bool victimStranger = false;
        const double now = pf::Clock::current().now();
        for (const auto& c : m_connections)
        {
            if (peerFull && peerAddressKey(c->clientAddress()) != peer)
                continue;
            const bool stranger = !c->isSignedIn();
            // A signed-in connection qualifies only when idle long enough: at time 100, one idle
            // since 97 does and one idle since 99 does not. Strangers skip this test.
            if (!stranger && !(c->isIdle() && now - c->idleSince() >= kMinIdleToReplace))
                continue;
            // A stranger replaces a signed-in candidate whatever their idle times; within the same
            // group the earlier idleSince() wins.
            if (!victim || (stranger && !victimStranger) ||
                (stranger == victimStranger && c->idleSince() < victim->idleSince()))
            {
                victim = c;
                victimStranger = stranger;
            }
        }
        if (!victim)
        {
            stream->close();
            return;
        }
        // Closed after the loop, since closing removes an entry from the list that the loop walks.
        victim->close();
    }
    auto connection = pf::make<HTTPConnection>(this, clientAddress, stream);
    // A connection that fails to open is never listed, and the local reference to it ends here.
    if (connection->open(nullptr))
        m_connections.push_back(connection);
}

void HTTPServer::connectionDidClose(const pf::Notification& notification)
{
    // The sender may be missing from the list, for example when it was already removed; then there
    // is nothing to do.
    auto it = std::find_if(m_connections.begin(), m_connections.end(),
                           [&](const pf::Ref<HTTPConnection>& c) { return c.get() == notification.object; });
    if (it == m_connections.end())
        return;
    // Dropped on a later turn: the connection may still be inside its call.
    pf::Ref<HTTPConnection> gone = *it;
    // The copy above keeps the connection alive when the list gives up its reference; the empty
    // callback then holds it until it has run.
    m_connections.erase(it);
    pf::RunLoop::main().performAfter(0, [gone] {});
}

void HTTPServer::httpConnectionDidEndSendData(HTTPConnection&)
{
    if (m_delegate)
        m_delegate->httpServerDidEndSendData();
}

void HTTPServer::httpConnectionDidStartSendData(HTTPConnection&)
{
    if (m_delegate)
        m_delegate->httpServerDidStartSendData();
}

void HTTPServer::httpConnectionDidEndReceiveData(HTTPConnection&)
{
    if (m_delegate)
        m_delegate->httpServerDidEndReceiveData();
}

void HTTPServer::httpConnectionDidStartReceiveData(HTTPConnection&)
{
    if (m_delegate)
        m_delegate->httpServerDidStartReceiveData();
}

void HTTPServer::httpConnectionDidRecieveHttpRequest(HTTPConnection& connection, const pf::Ref<HTTPRequest>& request)
{
    if (m_httpRequestHandler)
        m_httpRequestHandler->handleRequest(request, connection);
    else
    {
        // Without a handler the request still gets an answer, a 500 with an explicit empty body.
        auto response = pf::make<HTTPDataResponse>(request, 500);
        response->setBodyData(std::nullopt);
        connection.handleResponse(response);
    }
}

pf::Ref<HTTPRequest> HTTPServer::createNewHttpRequestFromInputBuffer(InputBuffer& buffer, ZVError* error)
{
    return m_httpRequestFactory.createNewHttpRequestFromInputBuffer(buffer, error);
}

pf::Ref<HTTPResponse> HTTPServer::httpConnectionDidReceiveHeaders(HTTPConnection& connection, const pf::Ref<HTTPRequest>& request,
                                                                HTTPBodyContext& context)
{
    // Set before the handler is called, so the handler sees the server's limit in the context.
    context.maxUploadBytes = m_maxUploadBytes;
    return m_httpRequestHandler ? m_httpRequestHandler->handleHeadersRequest(request, connection, context) : nullptr;
}

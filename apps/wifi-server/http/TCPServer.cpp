/*
 * Runs one listening socket: start() opens it with an accept callback that wraps each descriptor
 * in a stream for the delegate, and stop() closes it.
 */
#include "apps/wifi-server/http/TCPServer.h"

#include "platform/network/PfListeningSocket.h"
#include "platform/network/PfSocketStream.h"

const char* const TCPServerErrorDomain = "TCPServerErrorDomain";

TCPServer::TCPServer(std::string address, uint16_t port, TCPServerDelegate* delegate)
    : m_address(std::move(address)), m_port(port), m_delegate(delegate)
{
}

TCPServer::~TCPServer()
{
    // The accept callback holds a bare this, so the socket is closed before the object goes.
    stop();
    m_delegate = nullptr;
}

std::string TCPServer::bonjourProtocol()
{
    return "_tcp.";
}

bool TCPServer::isListening() const
{
    return m_ipv4Socket && m_ipv4Socket->isListening();
}

bool TCPServer::start(ZVError* error)
{
    // Any earlier listener is closed first, so a failed start leaves the server stopped.
    stop();
    auto socket = pf::make<pf::ListeningSocket>();
    pf::ListeningSocket::Failure why = pf::ListeningSocket::Failure::None;
    const bool ok = socket->listen(
        m_address, m_port,
        [this](int fd, const std::vector<uint8_t>& peer) {
            handleNewConnectionFromAddress(peer, pf::make<pf::SocketStream>(fd));
        },
        &why);
    if (!ok)
    {
        if (error)
        {
            *error = ZVError();
            error->domain = TCPServerErrorDomain;
            error->code = why == pf::ListeningSocket::Failure::CannotCreate ? 3 : 1;
        }
        return false;
    }
    m_ipv4Socket = socket;
    // Port 0 is overwritten by the system's choice, say 49152, so a later start asks for 49152
    // again.
    m_port = socket->port();
    return true;
}

void TCPServer::stop()
{
    if (m_ipv4Socket)
        m_ipv4Socket->close();
    m_ipv4Socket = nullptr;
}

void TCPServer::handleNewConnectionFromAddress(const std::vector<uint8_t>& address, const pf::Ref<pf::SocketStream>& stream)
{
    // With no delegate to take the stream, the connection is closed at once.
    if (m_delegate)
        m_delegate->didAcceptConnectionForServer(*this, address, stream);
    else
        stream->close();
}

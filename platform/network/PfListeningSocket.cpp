/*
 * Listens on an IPv4 TCP address and passes accepted connections to a handler from the main run
 * loop. A successful listen registers the descriptor as a loop source; when it turns readable, the
 * waiting connections are accepted and handed over one by one. Closing undoes both steps, and it
 * also runs at the start of listen and on destruction.
 */
#include "platform/network/PfListeningSocket.h"

#include "platform/runtime/PfRunLoop.h"

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pf {

ListeningSocket::~ListeningSocket()
{
    close();
}

// Compares the parsed address, not the text; text that is no dotted IPv4 address gives false.
bool ListeningSocket::isAnyAddress(const std::string& address)
{
    in_addr a{};
    return inet_pton(AF_INET, address.c_str(), &a) == 1 && a.s_addr == htonl(INADDR_ANY);
}

bool ListeningSocket::listen(const std::string& address, uint16_t port, AcceptHandler handler, Failure* why)
{
    RunLoop::checkMainThread();
    // A second listen replaces the first, and the old socket is gone even if the new one fails.
    close();
    if (why)
        *why = Failure::None;
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_port = htons(port);
    const bool addressOk = inet_pton(AF_INET, address.c_str(), &sin.sin_addr) == 1;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0)
    {
        if (why)
            *why = Failure::CannotCreate;
        return false;
    }
    int one = 1;
    // Lets a restarted server bind its port again while old connections linger in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (!addressOk || ::bind(fd, reinterpret_cast<sockaddr*>(&sin), sizeof sin) != 0 || ::listen(fd, SOMAXCONN) != 0)
    {
        ::close(fd);
        if (why)
            *why = Failure::CannotBind;
        return false;
    }
    // Port 0 lets the system choose, so the real port has to be asked for after the bind.
    sockaddr_in bound{};
    socklen_t len = sizeof bound;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len) == 0)
        m_port = ntohs(bound.sin_port);
    else
        m_port = port;
    m_fd = fd;
    m_address = address;
    m_handler = std::move(handler);
    // The callback holds a bare this, so the source must be removed before the object dies, which
    // the destructor does through close.
    m_source = RunLoop::main().addSource(m_fd, POLLIN, [this](short) { acceptPending(); });
    return true;
}

void ListeningSocket::close()
{
    // The source goes before the descriptor, so the loop does not poll a number that is closed or
    // already reused. Resetting both fields makes a repeated close harmless.
    if (m_source)
        RunLoop::main().removeSource(m_source);
    m_source = 0;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void ListeningSocket::acceptPending()
{
    // Every connection waiting in the queue, then back to the loop.
    while (m_fd >= 0)
    {
        int fd = accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
        {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // EAGAIN, or out of descriptors: the next readiness tries again
        }
        // Answers go out as they are written: a small last segment never
        // waits for the peer's delayed acknowledgement.
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // Holds the peer's raw socket address, cut to the length the system reports, or empty when
        // it cannot be had.
        std::vector<uint8_t> peer(255);
        socklen_t len = static_cast<socklen_t>(peer.size());
        if (getpeername(fd, reinterpret_cast<sockaddr*>(peer.data()), &len) == 0 && len <= peer.size())
            peer.resize(len);
        else
            peer.clear();
        // The handler may close this socket (a server that stops): keep it alive.
        Ref<Object> self = weak_from_this().lock();
        // A copy, so a handler that calls listen again does not replace the function object while
        // it runs. The handler takes over the descriptor; it is closed here only when there is no
        // handler.
        AcceptHandler handler = m_handler;
        if (handler)
            handler(fd, peer);
        else
            ::close(fd);
    }
}

} // namespace pf

#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/PfObject.h"

namespace pf {

// A listening IPv4 TCP socket on the main run loop. It binds the address it
// is given (dotted text: "127.0.0.1" for this machine only, "0.0.0.0" for
// every interface) with SO_REUSEADDR, so a restart binds again while closed
// connections of the port linger; port 0 lets the system choose, and port()
// then reads back the bound one. Every accepted socket is handed on,
// non-blocking, close-on-exec and with TCP_NODELAY, with the peer's address
// bytes (empty when they cannot be read).
class ListeningSocket : public Object
{
public:
    enum class Failure
    {
        None,
        CannotCreate, // no socket
        CannotBind,   // the address or port cannot be bound (also a bad address text)
    };
    using AcceptHandler = std::function<void(int fd, const std::vector<uint8_t>& peerAddress)>;

    ListeningSocket() = default;
    ~ListeningSocket() override;
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;

    // Binds, listens and adds the socket to the main run loop; on failure
    // nothing stays open and *why says what failed. Main thread only.
    bool listen(const std::string& address, uint16_t port, AcceptHandler handler, Failure* why = nullptr);
    // Closes the socket and leaves the run loop; nothing when not listening.
    void close();
    bool isListening() const { return m_fd >= 0; }
    uint16_t port() const { return m_port; }
    const std::string& address() const { return m_address; }

    // Whether the address text stands for every IPv4 interface (0.0.0.0).
    static bool isAnyAddress(const std::string& address);

private:
    void acceptPending();

    int m_fd = -1;
    int m_source = 0;
    uint16_t m_port = 0;
    std::string m_address;
    AcceptHandler m_handler;
};

} // namespace pf

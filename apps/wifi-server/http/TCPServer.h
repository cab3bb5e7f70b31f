#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "apps/shell/helpers/ZVErrors.h"
#include "platform/runtime/PfObject.h"

class TCPServer;

namespace pf {
class ListeningSocket;
class SocketStream;
}

// "TCPServerErrorDomain": 1 the address cannot be bound, 3 no socket.
extern const char* const TCPServerErrorDomain;

class TCPServerDelegate
{
public:
    virtual ~TCPServerDelegate() = default;
    // An accepted connection: the peer's socket address bytes (empty when
    // they cannot be read) and the stream pair over its socket.
    virtual void didAcceptConnectionForServer(TCPServer& server, const std::vector<uint8_t>& clientAddress,
                                              const pf::Ref<pf::SocketStream>& stream) = 0;
};

// The listening IPv4 socket of the Wi-Fi server: bound to the address it
// is given and the port (0: the system's choice, which port() then reads
// back), with address reuse on; every accepted socket becomes a stream
// handed to the delegate.
class TCPServer
{
public:
    TCPServer(std::string address, uint16_t port, TCPServerDelegate* delegate);
    ~TCPServer();
    TCPServer(const TCPServer&) = delete;
    TCPServer& operator=(const TCPServer&) = delete;

    bool start(ZVError* error);
    void stop();
    bool isListening() const;
    uint16_t port() const { return m_port; }
    const std::string& address() const { return m_address; }
    // "_tcp."
    static std::string bonjourProtocol();
    void handleNewConnectionFromAddress(const std::vector<uint8_t>& address, const pf::Ref<pf::SocketStream>& stream);

private:
    std::string m_address;
    uint16_t m_port;
    TCPServerDelegate* m_delegate;
    pf::Ref<pf::ListeningSocket> m_ipv4Socket;
};

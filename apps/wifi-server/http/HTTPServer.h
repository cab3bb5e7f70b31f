#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "apps/wifi-server/http/HTTPConnection.h"
#include "apps/wifi-server/http/HTTPRequestFactory.h"
#include "apps/wifi-server/http/TCPServer.h"
#include "platform/runtime/PfNotificationCenter.h"

class HTTPResponse;

namespace pf {
class ServicePublisher;
}

// What answers the requests of the server (the WebDAV handler; tests use
// an echo handler). Requests arrive in order per connection; the handler
// hands each response to the connection (handleResponse).
class HTTPServerHandler
{
public:
    virtual ~HTTPServerHandler() = default;
    // The server listens / is stopping (its connections are closed already).
    virtual void start() {}
    virtual void stop() {}
    // The header block, before the body: a response answers at once (401,
    // 403, 404, 409, 413, 423 ...; the body is not stored). For PUT and POST
    // the handler names in context.uploadFolder the folder the upload file
    // goes to, so that it can rename it over its target afterwards.
    virtual pf::Ref<HTTPResponse> handleHeadersRequest(const pf::Ref<HTTPRequest>& request, HTTPConnection& connection,
                                                       HTTPBodyContext& context)
    {
        (void)request, (void)connection, (void)context;
        return nullptr;
    }
    // A complete request. Upload files still in place when the request
    // goes are removed.
    virtual void handleRequest(const pf::Ref<HTTPRequest>& request, HTTPConnection& connection) = 0;
};

// What the server tells its owner (the Wi-Fi front end): traffic for the
// network-activity indicator.
class HTTPServerDelegate
{
public:
    virtual ~HTTPServerDelegate() = default;
    virtual void httpServerDidEndSendData() {}
    virtual void httpServerDidStartSendData() {}
    virtual void httpServerDidEndReceiveData() {}
    virtual void httpServerDidStartReceiveData() {}
};

// The Wi-Fi server: listens on the address and port it is given (it has no
// default address: who may listen on every interface is its owner's
// choice), serves every accepted connection through the handler, and
// publishes "_http._tcp." in "local." by DNS-SD with the bound port and the
// host's name while it runs, when it listens on every interface (a server
// on the loopback publishes nothing). At most kMaxConnections connections
// at a time, and kMaxConnectionsPerPeer from one address: a newcomer past
// either bound takes the place of a stranger's connection (one the handler
// has not signed in: HTTPConnection::setSignedIn), else of a signed-in one
// idle kMinIdleToReplace at least, the one idle longest (of its own
// address for the second bound); it is closed at once when there is none.
// Uploads above
// maxUploadBytes are refused with 413. At start it removes the part files
// no writer holds any more from the published folder: the upload files
// (".zv-upload-*") of a run that died, and downloads' and copies' leftovers;
// an upload another server still writes stays.
class HTTPServer : public TCPServerDelegate, public HTTPServerConnectionDelegate
{
public:
    static constexpr size_t kMaxConnections = 32;
    static constexpr size_t kMaxConnectionsPerPeer = 16;
    // A signed-in keep-alive connection between two requests of a busy
    // client is not taken for a newcomer.
    static constexpr double kMinIdleToReplace = 2;

    HTTPServer(std::string address, uint16_t port, std::string rootFolder);
    ~HTTPServer() override;
    HTTPServer(const HTTPServer&) = delete;
    HTTPServer& operator=(const HTTPServer&) = delete;

    void setHandler(std::shared_ptr<HTTPServerHandler> handler) { m_httpRequestHandler = std::move(handler); }
    void setDelegate(HTTPServerDelegate* delegate) { m_delegate = delegate; }
    // The publisher used from the next start (the environment's when none:
    // pf::ServicePublisher::createDefault).
    void setServicePublisher(std::unique_ptr<pf::ServicePublisher> publisher);
    // Publishes also when the server listens on one address only (tests on
    // the loopback).
    void setPublishesOnAnyAddress(bool on) { m_publishesOnAnyAddress = on; }
    void setMaxUploadBytes(uint64_t bytes) { m_maxUploadBytes = bytes; }
    uint64_t maxUploadBytes() const { return m_maxUploadBytes; }

    bool start(ZVError* error);
    void stop();
    bool isRunning() const { return m_running; }
    bool isPublished() const { return m_published; }
    uint16_t port() const { return m_tcpServer.port(); }
    // "_http._tcp."
    static std::string bonjourProtocol();
    const std::string& rootFolderAbsolutePath() const { return m_rootFolder; }
    const std::vector<pf::Ref<HTTPConnection>>& connections() const { return m_connections; }
    // Whether a server that listens on the address announces itself.
    static bool publishesServiceForAddress(const std::string& address);
    // Removes the upload files and folder copies left below the folder
    // (links not followed).
    static void removeStaleUploads(const std::string& folder);

    // TCPServerDelegate
    void didAcceptConnectionForServer(TCPServer& server, const std::vector<uint8_t>& clientAddress,
                                      const pf::Ref<pf::SocketStream>& stream) override;
    // HTTPServerConnectionDelegate
    void httpConnectionDidEndSendData(HTTPConnection& connection) override;
    void httpConnectionDidStartSendData(HTTPConnection& connection) override;
    void httpConnectionDidEndReceiveData(HTTPConnection& connection) override;
    void httpConnectionDidStartReceiveData(HTTPConnection& connection) override;
    void httpConnectionDidRecieveHttpRequest(HTTPConnection& connection, const pf::Ref<HTTPRequest>& request) override;
    pf::Ref<HTTPRequest> createNewHttpRequestFromInputBuffer(InputBuffer& buffer, ZVError* error) override;
    pf::Ref<HTTPResponse> httpConnectionDidReceiveHeaders(HTTPConnection& connection, const pf::Ref<HTTPRequest>& request,
                                                         HTTPBodyContext& context) override;

private:
    void connectionDidClose(const pf::Notification& notification);

    TCPServer m_tcpServer;
    std::vector<pf::Ref<HTTPConnection>> m_connections;
    HTTPServerDelegate* m_delegate = nullptr;
    std::shared_ptr<HTTPServerHandler> m_httpRequestHandler;
    HTTPRequestFactory m_httpRequestFactory;
    std::string m_rootFolder;
    std::unique_ptr<pf::ServicePublisher> m_publisher;
    pf::NotificationCenter::TokenRef m_closeObserver;
    uint64_t m_maxUploadBytes = HTTPBodyContext::kDefaultMaxUploadBytes;
    bool m_running = false;
    bool m_published = false;
    bool m_publishesOnAnyAddress = false;
};

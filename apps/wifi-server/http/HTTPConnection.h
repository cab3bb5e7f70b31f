#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "apps/shell/helpers/ZVErrors.h"
#include "apps/wifi-server/http/HTTPRequest.h"
#include "apps/wifi-server/http/InputBuffer.h"
#include "platform/network/PfSocketStream.h"
#include "platform/runtime/PfObject.h"

class HTTPConnection;
class HTTPResponse;

namespace pf {
class Timer;
}

// Posted by a connection when it closes, with the connection as object.
extern const char* const HTTPConnectionDidCloseNotification; // "HTTPConnectionDidClose"

// What a connection asks of its server.
class HTTPServerConnectionDelegate
{
public:
    virtual ~HTTPServerConnectionDelegate() = default;
    virtual void httpConnectionDidEndSendData(HTTPConnection& connection) { (void)connection; }
    virtual void httpConnectionDidStartSendData(HTTPConnection& connection) { (void)connection; }
    virtual void httpConnectionDidEndReceiveData(HTTPConnection& connection) { (void)connection; }
    virtual void httpConnectionDidStartReceiveData(HTTPConnection& connection) { (void)connection; }
    // A complete request, header block and body.
    virtual void httpConnectionDidRecieveHttpRequest(HTTPConnection& connection, const pf::Ref<HTTPRequest>& request) = 0;
    virtual pf::Ref<HTTPRequest> createNewHttpRequestFromInputBuffer(InputBuffer& buffer, ZVError* error) = 0;
    // A request's header block, before its body is read: a response answers
    // the request at once (its body is then skipped, up to 64 KiB, else the
    // connection closes after the answer, lingering; after a 401 or 429 only
    // a body already there is skipped); context says where its body may go
    // and how large it may be.
    virtual pf::Ref<HTTPResponse> httpConnectionDidReceiveHeaders(HTTPConnection& connection,
                                                                 const pf::Ref<HTTPRequest>& request,
                                                                 HTTPBodyContext& context)
    {
        (void)connection, (void)request, (void)context;
        return nullptr;
    }
};

// One accepted connection: reads pipelined requests through its 32768-byte
// input buffer and the request classes, hands each complete request to the
// server, and writes the responses it is given in the order given, in
// slices of at most 4096 bytes. Persistent until the client ends its side,
// an error, "Connection: close" (or an HTTP/1.0 request without
// keep-alive) after the last response, nothing sent within 10 s of the
// opening, a header block that is not complete within 30 s, a body slower
// than 1024 bytes in 10 s, or 120 s without traffic (the bytes of a body
// being skipped are no traffic). A request refused for its credentials
// (401, 429) from its header block closes the connection after the answer
// unless its whole body is there already: a stranger's body is not waited
// for. Errors of the wire (bad framing, bounds) are answered with their
// status before the connection closes; a header block that cannot be read
// closes it at once.
class HTTPConnection : public pf::Object
{
public:
    static constexpr uint32_t kInputBufferLength = 32768;
    static constexpr size_t kWriteSliceLength = 4096;
    static constexpr double kHeaderTimeout = 30;
    static constexpr double kIdleTimeout = 120;
    // A new connection that sends nothing within this time is closed.
    static constexpr double kFirstByteTimeout = 10;
    // A body must bring at least kMinBodyBytesPerWindow bytes in each window
    // of kBodyRateWindow seconds (while the connection reads), else the
    // connection closes: a trickled body holds no slot for long.
    static constexpr double kBodyRateWindow = 10;
    static constexpr uint64_t kMinBodyBytesPerWindow = 1024;
    // Responses waiting to be written before no further request is read.
    static constexpr size_t kMaxQueuedResponses = 16;
    // After an answer given before a body that is not read (an error, or a
    // 401/413 from the header block), the connection reads and drops what
    // still comes for at most this long and this many bytes, then closes.
    static constexpr double kLingerSeconds = 10;
    static constexpr size_t kLingerBytes = size_t(32) << 20;

    // The server is not owned: it closes its connections before it goes.
    HTTPConnection(HTTPServerConnectionDelegate* server, std::vector<uint8_t> clientAddress, pf::Ref<pf::SocketStream> stream);
    ~HTTPConnection() override;

    // Schedules the stream on the main run loop; true.
    bool open(ZVError* error);
    void streamHandleEvent(pf::StreamEvent event);
    // One pass: one read, then every request the buffered bytes complete.
    void readRequest();
    // The client sends nothing more (it may have shut only its sending
    // side and still be reading): what it asked for in full is answered to
    // the last byte, then the connection closes.
    void inputEnded();
    // One pass of writing, as far as the stream takes the bytes.
    void sendResponse();
    // Serializes the response, queues it and writes it on a later turn.
    void handleResponse(const pf::Ref<HTTPResponse>& response);
    void close();
    bool isOpen() const { return !m_closed; }
    // No request is being read (a header block may be arriving, a body
    // answered already may be being skipped) and no answer is waiting or
    // being written: the server may close it for a newcomer when it is full.
    bool isIdle() const
    {
        return !m_closed && (!m_currentHttpRequest || m_skippingBody) && queuedResponses() == 0;
    }
    // Since when the connection has been idle (its opening or its last answer).
    double idleSince() const { return m_idleSince; }
    // The handler let one of its requests in (its credentials passed, or
    // none are asked for): until then the connection is a stranger's, whose
    // slot goes first to a newcomer.
    bool isSignedIn() const { return m_signedIn; }
    void setSignedIn() { m_signedIn = true; }

    bool disconnectAfterWrite() const { return m_flags & 1; }
    // Only ever turns on.
    void setDisconnectAfterWrite(bool on);
    const std::vector<uint8_t>& clientAddress() const { return m_clientAddress; }
    const pf::Ref<HTTPRequest>& currentHttpRequest() const { return m_currentHttpRequest; }
    size_t queuedResponses() const { return m_httpResponsesQueue.size() + (m_currentHttpResponse ? 1 : 0); }
    // What ended the connection's reading, when an error did.
    const std::optional<ZVError>& failure() const { return m_failure; }

private:
    void processInput(ZVError& error);
    void startRequest(const pf::Ref<HTTPRequest>& request, ZVError& error);
    void finishCurrentRequest();
    void answerFailure(const ZVError& error);
    bool queueIsFull() const { return queuedResponses() >= kMaxQueuedResponses; }
    void touch();
    void armHeaderTimer();
    void armBodyTimer();
    void bodyWindowEnded();
    void stopTimer(pf::Ref<pf::Timer>& timer);

    HTTPServerConnectionDelegate* m_httpServer;
    std::vector<uint8_t> m_clientAddress;
    pf::Ref<pf::SocketStream> m_stream;
    InputBuffer m_inputBuffer;
    pf::Ref<HTTPRequest> m_currentHttpRequest;
    bool m_skippingBody = false; // the current request was answered from its header block
    bool m_signedIn = false;
    pf::Ref<HTTPResponse> m_currentHttpResponse;
    std::deque<pf::Ref<HTTPResponse>> m_httpResponsesQueue;
    uint8_t m_flags = 0;
    bool m_closed = false;
    bool m_readingPaused = false;
    bool m_lingerOnClose = false; // an early answer left a body unread
    std::optional<ZVError> m_failure;
    pf::Ref<pf::Timer> m_headerTimer;
    pf::Ref<pf::Timer> m_idleTimer;
    pf::Ref<pf::Timer> m_firstByteTimer;
    pf::Ref<pf::Timer> m_bodyTimer;
    uint64_t m_bytesRead = 0;
    uint64_t m_windowStartBytes = 0;
    double m_idleSince = 0;
    std::vector<uint8_t> m_writeSlice; // a header block and its first body slice
};

/*
 * Runs one client connection: bytes from the stream become requests for the delegate, and
 * responses go back in the order they were queued. Input passes from readRequest() through
 * processInput() to startRequest() and finishCurrentRequest(); output enters at handleResponse()
 * and is written by sendResponse() in a later turn of the main run loop. The two sides meet in
 * m_readingPaused and the disconnect flag, which stop input while answers wait or once no further
 * request is wanted. Timers limit the wait for the first byte, a header block, body data and any
 * activity. Every ending goes through close(), which may run inside a callback, so m_closed is
 * checked again after calls that leave this class.
 */
#include "apps/wifi-server/http/HTTPConnection.h"

#include "apps/wifi-server/http/HTTPMultipartRequest.h"
#include "apps/wifi-server/http/HTTPResponse.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfTimer.h"

#include <algorithm>

// Posted by close() with the connection as its object, once per connection.
const char* const HTTPConnectionDidCloseNotification = "HTTPConnectionDidClose";

namespace {

// Whether a "Connection" value lists the token.
bool connectionHas(const HTTPRequest& request, const std::string& token)
{
    // The value is lowercased and the token is not, so callers pass it in lower case. Whole list
    // elements are compared: "Keep-Alive, Close" has "close", "closed" does not.
    const std::string value = httpLowercase(request.valueOfHeader(HTTP_HEADER_CONNECTION).value_or(std::string()));
    size_t start = 0;
    while (start <= value.size())
    {
        size_t comma = value.find(',', start);
        if (comma == std::string::npos)
            comma = value.size();
        if (httpTrim(value.substr(start, comma - start)) == token)
            return true;
        start = comma + 1;
    }
    return false;
}

} // namespace

HTTPConnection::HTTPConnection(HTTPServerConnectionDelegate* server, std::vector<uint8_t> clientAddress,
                               pf::Ref<pf::SocketStream> stream)
    : m_httpServer(server), m_clientAddress(std::move(clientAddress)), m_stream(std::move(stream)),
      m_inputBuffer(kInputBufferLength)
{
}

HTTPConnection::~HTTPConnection()
{
    stopTimer(m_headerTimer);
    stopTimer(m_idleTimer);
    stopTimer(m_firstByteTimer);
    stopTimer(m_bodyTimer);
    if (m_stream)
        m_stream->close();
}

// Needs a connection already owned by a pf::Ref, since weak_from_this() has nothing to refer to in
// the constructor. The stream and the timers hold weak references only: the connection owns them,
// and a strong one would keep it alive through its own members.
bool HTTPConnection::open(ZVError*)
{
    pf::Weak<pf::Object> weak = weak_from_this();
    m_stream->open([weak](pf::StreamEvent event) {
        if (pf::Ref<pf::Object> self = weak.lock())
            static_cast<HTTPConnection*>(self.get())->streamHandleEvent(event);
    });
    touch();
    m_idleSince = pf::Clock::current().now();
    // Stopped by readRequest() when the first bytes arrive. A client that connects and stays
    // silent is closed here.
    m_firstByteTimer = pf::Timer::scheduled(kFirstByteTimeout, false, [weak](pf::Timer&) {
        if (pf::Ref<pf::Object> self = weak.lock())
            static_cast<HTTPConnection*>(self.get())->close();
    });
    return true;
}

void HTTPConnection::stopTimer(pf::Ref<pf::Timer>& timer)
{
    if (timer)
        timer->invalidate();
    timer = nullptr;
}

// Measures the body's rate in repeating windows. A timer already running is left alone, so its
// window is not restarted by a second call; finishCurrentRequest() stops it, which gives the next
// body a full first window.
void HTTPConnection::armBodyTimer()
{
    if (m_closed || (m_bodyTimer && m_bodyTimer->isValid()))
        return;
    m_windowStartBytes = m_bytesRead;
    pf::Weak<pf::Object> weak = weak_from_this();
    m_bodyTimer = pf::Timer::scheduled(kBodyRateWindow, true, [weak](pf::Timer&) {
        if (pf::Ref<pf::Object> self = weak.lock())
            static_cast<HTTPConnection*>(self.get())->bodyWindowEnded();
    });
}

// Compares the running byte count with its value at the start of the window: 5000 then and 5600
// now means 600 bytes arrived. Fewer than kMinBodyBytesPerWindow closes the connection without an
// answer.
void HTTPConnection::bodyWindowEnded()
{
    if (m_closed)
        return;
    if (!m_currentHttpRequest)
    {
        stopTimer(m_bodyTimer);
        return;
    }
    // While the connection does not read (its answers wait), the client is
    // not the slow one.
    if (!m_readingPaused && m_bytesRead - m_windowStartBytes < kMinBodyBytesPerWindow)
    {
        close();
        return;
    }
    // Also reached while reading is paused, so the time spent paused is not charged to the window
    // after it.
    m_windowStartBytes = m_bytesRead;
}

void HTTPConnection::streamHandleEvent(pf::StreamEvent event)
{
    switch (event)
    {
    case pf::StreamEvent::OpenCompleted:
        break;
    case pf::StreamEvent::HasBytesAvailable:
        readRequest();
        break;
    case pf::StreamEvent::HasSpaceAvailable:
        // Goes on with a response that an earlier call could write only in part.
        sendResponse();
        break;
    case pf::StreamEvent::ErrorOccurred:
        close();
        break;
    case pf::StreamEvent::EndEncountered:
        inputEnded();
        break;
    }
}

void HTTPConnection::inputEnded()
{
    if (m_closed)
        return;
    // A request still arriving never will: it is dropped with its upload
    // file, and nothing more is read.
    m_currentHttpRequest = nullptr;
    // The flag makes sendResponse() close after the last queued answer and also keeps it from
    // resuming the reading paused here. With no answer under way or queued there is nothing to
    // wait for, and the connection closes at once.
    setDisconnectAfterWrite(true);
    m_readingPaused = true;
    m_stream->pauseReading(true);
    if (!m_currentHttpResponse && m_httpResponsesQueue.empty())
        close();
}

void HTTPConnection::setDisconnectAfterWrite(bool on)
{
    if (on)
        m_flags |= 1;
}

// Puts the idle deadline off by kIdleTimeout from now. It runs for each read and each write, so a
// live timer is moved instead of being replaced.
void HTTPConnection::touch()
{
    if (m_closed)
        return;
    const double due = pf::Clock::current().now() + kIdleTimeout;
    if (m_idleTimer && m_idleTimer->isValid())
    {
        m_idleTimer->setFireDate(due);
        return;
    }
    pf::Weak<pf::Object> weak = weak_from_this();
    m_idleTimer = pf::Timer::scheduled(kIdleTimeout, false, [weak](pf::Timer&) {
        if (pf::Ref<pf::Object> self = weak.lock())
            static_cast<HTTPConnection*>(self.get())->close();
    });
}

void HTTPConnection::armHeaderTimer()
{
    // A header block has begun to arrive: it has kHeaderTimeout to complete.
    if (m_closed || m_currentHttpRequest || !m_inputBuffer.isDataAvalible() || disconnectAfterWrite() || m_readingPaused)
        return;
    // The running timer is not extended: a client sending its header block a few bytes at a time
    // still has one kHeaderTimeout for all of it. startRequest() stops the timer once the block is
    // complete.
    if (m_headerTimer && m_headerTimer->isValid())
        return;
    pf::Weak<pf::Object> weak = weak_from_this();
    m_headerTimer = pf::Timer::scheduled(kHeaderTimeout, false, [weak](pf::Timer&) {
        if (pf::Ref<pf::Object> self = weak.lock())
            static_cast<HTTPConnection*>(self.get())->close();
    });
}

void HTTPConnection::readRequest()
{
    if (m_closed)
        return;
    // Delegate calls and close() may release the last outside reference; this one keeps the object
    // alive until the method returns.
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    // The end is told to the server the start was told to, even when the
    // connection closed in between (the server outlives its connections).
    HTTPServerConnectionDelegate* const server = m_httpServer;
    if (server)
        server->httpConnectionDidStartReceiveData(*this);
    ZVError error;
    size_t count = 0;
    int readError = 0;
    // Paused reading counts as a successful read of 0 bytes, so that input already in the buffer
    // is still looked at.
    const bool readOk = m_readingPaused || m_inputBuffer.writeDataFromStream(*m_stream, &readError, &count);
    if (count)
    {
        // A body answered already and being dropped keeps nothing alive.
        if (!m_skippingBody)
            touch();
        m_bytesRead += count;
        stopTimer(m_firstByteTimer);
    }
    if (readOk)
        processInput(error);
    if (server)
        server->httpConnectionDidEndReceiveData(*this);
    if (m_closed)
        return;
    if (!readOk)
    {
        close();
        return;
    }
    if (error.code)
    {
        // Failures are answered only here, after the delegate has been told that receiving ended,
        // and not within processInput().
        answerFailure(error);
        return;
    }
    m_inputBuffer.prepareToReuse();
    if (m_inputBuffer.isFull() && !m_readingPaused)
    {
        // Nothing of the buffer can be consumed, and nothing more fits: a
        // header block or a line of the body larger than the buffer.
        answerFailure(httpRequestError(m_currentHttpRequest ? 400 : 431));
        return;
    }
    armHeaderTimer();
}

// Takes as many requests from the buffer as it holds. A pass that consumes nothing ends the loop:
// with 300 bytes unread and a first request of 120, the next pass sees 180; if it sees 180 again,
// the rest is an unfinished piece that needs more input.
void HTTPConnection::processInput(ZVError& error)
{
    uint32_t lastLength = 0;
    for (;;)
    {
        const uint32_t unread = m_inputBuffer.availableDataLength();
        // Checked before a new request is created, so requests sent behind one that ends the
        // connection are not taken up. A body still arriving is read on.
        if (!m_closed && disconnectAfterWrite() && !m_currentHttpRequest)
        {
            // No further request: what else comes is not read.
            m_readingPaused = true;
            m_stream->pauseReading(true);
            break;
        }
        if (m_closed || !unread || unread == lastLength || error.code)
            break;
        if (!m_currentHttpRequest && queueIsFull())
        {
            // Answers are not being read: take no further request for now.
            m_readingPaused = true;
            m_stream->pauseReading(true);
            break;
        }
        lastLength = unread;
        if (!m_currentHttpRequest)
        {
            pf::Ref<HTTPRequest> request =
                m_httpServer ? m_httpServer->createNewHttpRequestFromInputBuffer(m_inputBuffer, &error) : nullptr;
            if (error.code)
                break;
            if (request)
                startRequest(request, error);
        }
        // Runs in the same pass as startRequest(), so body bytes that came along with the header
        // block are used without waiting for another read.
        if (m_currentHttpRequest && !error.code)
        {
            m_currentHttpRequest->appendBytesWithInputBuffer(m_inputBuffer, &error);
            if (!error.code && m_currentHttpRequest && m_currentHttpRequest->isComplete())
                finishCurrentRequest();
        }
    }
}

// Decides from the headers alone what happens to the body. The delegate may fill in the context or
// return an early answer; that answer is followed either by reading over the body or by closing
// the connection. Without one the request becomes current and its body is received.
void HTTPConnection::startRequest(const pf::Ref<HTTPRequest>& request, ZVError& error)
{
    if (m_headerTimer)
        m_headerTimer->invalidate();
    m_headerTimer = nullptr;
    // HTTP/1.0 closes by default and has to ask for "keep-alive"; later versions stay open unless
    // "close" is listed.
    if (connectionHas(*request, "close") || (request->version() == "HTTP/1.0" && !connectionHas(*request, "keep-alive")))
        setDisconnectAfterWrite(true);
    HTTPBodyContext context;
    pf::Ref<HTTPResponse> early = m_httpServer ? m_httpServer->httpConnectionDidReceiveHeaders(*this, request, context) : nullptr;
    if (m_closed)
        return;
    // A form without "Content-Length" runs to its closing delimiter.
    const bool multipartToEnd = dynamic_cast<HTTPMultipartRequest*>(request.get()) && !request->hasContentLength();
    const bool hasBody = request->isChunked() || request->contentLength() > 0 || multipartToEnd;
    const bool expectsContinue =
        httpLowercase(httpTrim(request->valueOfHeader(HTTP_HEADER_EXPECT).value_or(std::string()))) == "100-continue";
    if (early)
    {
        // The body can be read over only if its end is known from its length and the client sends
        // it unasked. With "Expect: 100-continue" the client may hold it back, and the bytes that
        // follow could be another request.
        const bool sized = hasBody && !request->isChunked() && !multipartToEnd && !expectsContinue;
        // Refused for its credentials: the client asks again with them, on
        // this connection when its body came whole with the header block.
        const bool refused = early->statusCode() == 401 || early->statusCode() == 429;
        const uint64_t length = uint64_t(request->contentLength());
        // For a 500-byte body of which 100 bytes are buffered, a 401 closes the connection, while
        // a 404 reads the body over if 500 is within kMaxDataBodyBytes. With all 500 buffered both
        // keep it open. The cast of the length is harmless here, as sized implies a length above
        // 0.
        if (sized && (length <= m_inputBuffer.availableDataLength() ||
                      (!refused && length <= HTTPBodyContext::kMaxDataBodyBytes)))
        {
            // The body is read over and dropped.
            handleResponse(early);
            // Takes the place of the real request to use up its body bytes, which would otherwise
            // be parsed as the next request. m_skippingBody keeps finishCurrentRequest() from
            // reporting it.
            m_currentHttpRequest = pf::make<HTTPUnknownRequest>(request->message());
            m_skippingBody = true;
            armBodyTimer();
            return;
        }
        if (hasBody)
        {
            // A large body is not read: the connection closes after the
            // answer, lingering so that the client, still sending, reads the
            // answer instead of a reset.
            early->addHeader(HTTP_HEADER_CONNECTION, "close");
            // The header has to be added before handleResponse(), which serializes the response.
            setDisconnectAfterWrite(true);
            m_lingerOnClose = true;
        }
        handleResponse(early);
        return;
    }
    request->beginBody(context, &error);
    // The request has not become current yet, so it is dropped on return; the error travels
    // through processInput() to answerFailure().
    if (error.code)
        return;
    m_currentHttpRequest = request;
    m_skippingBody = false;
    // A request without a body is complete at once and needs neither the body timer nor an interim
    // answer.
    if (request->isComplete())
    {
        finishCurrentRequest();
        return;
    }
    armBodyTimer();
    // Sent only after beginBody() has accepted the body. It uses the same queue as other answers,
    // so it cannot overtake one queued for an earlier request.
    if (expectsContinue)
        handleResponse(pf::make<HTTPResponse>(nullptr, 100));
}

void HTTPConnection::finishCurrentRequest()
{
    // The members are reset before the delegate is called, so it finds the connection ready for
    // the next request. sendResponse() also closes only when no request is current.
    pf::Ref<HTTPRequest> request = std::move(m_currentHttpRequest);
    m_currentHttpRequest = nullptr;
    stopTimer(m_bodyTimer);
    const bool skipped = m_skippingBody;
    m_skippingBody = false;
    if (!skipped && m_httpServer)
        m_httpServer->httpConnectionDidRecieveHttpRequest(*this, request);
}

void HTTPConnection::answerFailure(const ZVError& error)
{
    m_failure = error;
    m_currentHttpRequest = nullptr; // its upload file goes with it
    m_skippingBody = false;
    // Codes below 400 are not HTTP error statuses and have no answer to send. The failure is
    // recorded in either case, for close() and for callers of failure().
    if (error.code < 400)
    {
        close();
        return;
    }
    // Answers queued earlier are still written before this one; the connection closes after the
    // last of them.
    setDisconnectAfterWrite(true);
    m_readingPaused = true;
    m_stream->pauseReading(true);
    auto response = pf::make<HTTPDataResponse>(nullptr, static_cast<int>(error.code));
    response->addHeader(HTTP_HEADER_CONNECTION, "close");
    response->setBodyData(std::nullopt);
    handleResponse(response);
}

// Queues the response and leaves the writing to the run loop. Callers are often inside
// readRequest(), and writing there could close the connection in the middle of processInput(). A
// null response or a closed connection is ignored.
void HTTPConnection::handleResponse(const pf::Ref<HTTPResponse>& response)
{
    if (m_closed || !response)
        return;
    response->serialize();
    m_httpResponsesQueue.push_back(response);
    pf::Weak<pf::Object> weak = weak_from_this();
    pf::RunLoop::main().performAfter(0, [weak] {
        if (pf::Ref<pf::Object> self = weak.lock())
            static_cast<HTTPConnection*>(self.get())->sendResponse();
    });
}

// Writes queued responses until the stream has no room, one is left unfinished or the queue is
// empty. A partly written one stays in m_currentHttpResponse, and the next HasSpaceAvailable event
// continues it. Calls with nothing to send are harmless, as several may be scheduled for one
// queue.
void HTTPConnection::sendResponse()
{
    if (m_closed)
        return;
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    bool failed = false;
    for (;;)
    {
        if (!m_currentHttpResponse && !m_httpResponsesQueue.empty())
        {
            m_currentHttpResponse = m_httpResponsesQueue.front();
            m_httpResponsesQueue.pop_front();
        }
        if (!m_currentHttpResponse)
            break;
        pf::Ref<HTTPResponse> response = m_currentHttpResponse;
        // Copied because close() clears the member, and the delegate must hear the end of a send
        // whose start it was told.
        HTTPServerConnectionDelegate* const server = m_httpServer;
        if (server)
            server->httpConnectionDidStartSendData(*this);
        while (!m_closed && m_stream->hasSpaceAvailable() && response->totalBytes() > response->bytesSent())
        {
            const uint64_t start = response->bytesSent();
            const uint8_t* bytes = response->bytes();
            uint64_t length = bytes ? response->bytesToSend() : 0;
            if (!length)
            {
                failed = true; // the file behind it ended early or cannot be read
                break;
            }
            length = std::min<uint64_t>(length, kWriteSliceLength);
            const uint64_t headerEnd = response->serializedData().size();
            if (start + length == headerEnd && response->totalBytes() > headerEnd)
            {
                // The header block ends here and a body follows from elsewhere
                // (a file): header and first body slice go in one write, so
                // that no segment waits for the peer's delayed ACK.
                m_writeSlice.assign(bytes, bytes + length);
                // bytes() and bytesToSend() follow the sent position, so it is moved past the
                // header to reach the body, then put back, as nothing has been written yet. If 250
                // bytes of a 300-byte header went out before, the slice starts at 250 and the
                // remaining 50 are joined with the body.
                response->setBytesSent(headerEnd);
                const uint8_t* body = response->bytes();
                const uint64_t bodyLength = body ? std::min<uint64_t>(response->bytesToSend(), kWriteSliceLength) : 0;
                response->setBytesSent(start);
                if (!bodyLength)
                {
                    failed = true;
                    break;
                }
                m_writeSlice.insert(m_writeSlice.end(), body, body + bodyLength);
                bytes = m_writeSlice.data();
                length = m_writeSlice.size();
            }
            const ssize_t n = m_stream->write(bytes, static_cast<size_t>(length));
            if (n < 0)
            {
                failed = true;
                response->debugRequestWithBody(true);
                response->debugResponseWithBody(true);
                break;
            }
            // No room after all: not a failure, the rest waits for the next space event.
            if (n == 0)
                break;
            response->setBytesSent(response->bytesSent() + uint64_t(n));
            // A client that reads a long answer slowly but steadily stays connected.
            touch();
        }
        const bool done = response->isCompleted();
        if (done)
        {
            m_currentHttpResponse = nullptr;
            if (m_httpResponsesQueue.empty())
                m_idleSince = pf::Clock::current().now();
        }
        if (server)
            server->httpConnectionDidEndSendData(*this);
        if (m_closed || !done || failed)
            break;
    }
    if (m_closed)
        return;
    // The announced length can no longer be met, so closing is the only way to tell the client
    // that the answer is incomplete.
    if (failed)
    {
        close();
        return;
    }
    // An unfinished request holds the closing back, for instance while the body of an early answer
    // is still being read over.
    if (!m_currentHttpRequest && !m_currentHttpResponse && m_httpResponsesQueue.empty() && disconnectAfterWrite())
    {
        close();
        return;
    }
    if (m_readingPaused && !queueIsFull() && !disconnectAfterWrite())
    {
        // The client reads its answers again: go on with what it sent.
        m_readingPaused = false;
        m_stream->pauseReading(false);
        pf::Weak<pf::Object> weak = weak_from_this();
        // Requests may already lie complete in the buffer, and the stream need not raise another
        // event for them, so they are processed without a new read. It is deferred so that the
        // delegate is not called from within a send.
        pf::RunLoop::main().performAfter(0, [weak] {
            if (pf::Ref<pf::Object> self = weak.lock())
            {
                auto* connection = static_cast<HTTPConnection*>(self.get());
                ZVError error;
                connection->processInput(error);
                if (error.code)
                    connection->answerFailure(error);
                else if (connection->isOpen())
                {
                    connection->m_inputBuffer.prepareToReuse();
                    connection->armHeaderTimer();
                }
            }
        });
    }
}

void HTTPConnection::close()
{
    if (m_closed)
        return;
    // Set first, so that calls coming back in through the stream, the delegate or the notification
    // return at once.
    m_closed = true;
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    stopTimer(m_headerTimer);
    stopTimer(m_idleTimer);
    stopTimer(m_firstByteTimer);
    stopTimer(m_bodyTimer);
    // After an error or early answer the client may still be sending its body.
    if (m_lingerOnClose || (m_failure && m_failure->code >= 400))
        m_stream->closeAfterLingering(kLingerSeconds, kLingerBytes);
    else
        m_stream->close();
    // Dropping the request and the responses releases what they hold before observers run.
    // m_httpServer is cleared last and is still set during the notification; m_failure stays for
    // later reading.
    m_currentHttpRequest = nullptr;
    m_currentHttpResponse = nullptr;
    m_httpResponsesQueue.clear();
    pf::NotificationCenter::defaultCenter().post(HTTPConnectionDidCloseNotification, this);
    m_httpServer = nullptr;
}

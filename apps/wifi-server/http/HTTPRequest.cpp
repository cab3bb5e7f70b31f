/*
 * Holds the names the server compares and looks up, the questions a request answers from its
 * header block, and two ways to take in a body of known length. The constructor reads
 * Content-Length once, and the body methods rely on that number. beginBody checks it against the
 * memory limit, then each append call asks the buffer for no more than the body still lacks.
 * HTTPUnknownRequest only counts the bytes it skips, while HTTPDataRequest keeps them.
 */
#include "apps/wifi-server/http/HTTPRequest.h"

#include "apps/wifi-server/http/HTTPDataRequest.h"
#include "apps/wifi-server/http/InputBuffer.h"

#include <algorithm>

const char* const HTTP_METHOD_OPTIONS = "OPTIONS";
const char* const HTTP_METHOD_PROPFIND = "PROPFIND";
const char* const HTTP_METHOD_GET = "GET";
const char* const HTTP_METHOD_PUT = "PUT";
const char* const HTTP_METHOD_POST = "POST";
const char* const HTTP_METHOD_LOCK = "LOCK";
const char* const HTTP_METHOD_UNLOCK = "UNLOCK";
const char* const HTTP_METHOD_DELETE = "DELETE";
const char* const HTTP_METHOD_MKCOL = "MKCOL";
const char* const HTTP_METHOD_MOVE = "MOVE";
const char* const HTTP_METHOD_COPY = "COPY";
const char* const HTTP_METHOD_HEAD = "HEAD";
const char* const HTTP_METHOD_PROPPATCH = "PROPPATCH";
const char* const HTTP_HEADER_CONNECTION = "Connection";
const char* const HTTP_HEADER_CONTENTLEHGTH = "Content-Length";
const char* const HTTP_HEADER_CONTENTTYPE = "Content-Type";
const char* const HTTP_HEADER_CONTENTDISPOSITION = "Content-Disposition";
const char* const HTTP_HEADER_ACCEPTLANGUAGE = "Accept-Language";
const char* const HTTP_HEADER_DEPTH = "Depth";
const char* const HTTP_HEADER_HOST = "Host";
const char* const HTTP_HEADER_IF = "If";
const char* const HTTP_HEADER_TRANSFERENCODING = "Transfer-Encoding";
const char* const HTTP_HEADER_DESTINATION = "Destination";
const char* const HTTP_HEADER_RANGE = "Range";
const char* const HTTP_HEADER_IFMODIFIEDSINCE = "If-Modified-Since";
const char* const HTTP_HEADER_LOCKTOKEN = "Lock-Token";
const char* const HTTP_HEADER_EXPECT = "Expect";
// isChunked compares this with lowercased text, so it has to stay in lower case.
const char* const HTTP_HEADER_TRANSFERENCODING_CHUNKED = "chunked";
const char* const HTTP_DAV_HEADER_DEPTH_INFINITYVALUE = "infinity";
const char* const HTTPRequestErrorDomain = "HTTPRequestErrorDomain";

namespace {
const char* const kHeaderUserAgent = "User-Agent";
}

ZVError httpRequestError(int code)
{
    ZVError e;
    e.domain = HTTPRequestErrorDomain;
    e.code = code;
    return e;
}

HTTPRequest::HTTPRequest(HTTPMessage message) : m_message(std::move(message))
{
    // The factory has checked the values: digits only, all the same.
    const auto values = m_message.headerValues(HTTP_HEADER_CONTENTLEHGTH);
    if (!values.empty())
    {
        // A list such as "42, 42" is cut at its first comma and gives 42. If the text does not
        // parse, the request counts as having no length, and m_contentLength is 0.
        const std::string v = httpTrim(values.front().substr(0, values.front().find(',')));
        int64_t n = 0;
        m_hasContentLength = httpParseLength(v, n);
        m_contentLength = m_hasContentLength ? n : 0;
    }
}

HTTPRequest::~HTTPRequest() = default;

bool HTTPRequest::isChunked() const
{
    const auto te = valueOfHeader(HTTP_HEADER_TRANSFERENCODING);
    // The whole value has to be this one coding: " Chunked " matches, "gzip, chunked" does not.
    return te && httpLowercase(httpTrim(*te)) == HTTP_HEADER_TRANSFERENCODING_CHUNKED;
}

std::optional<std::string> HTTPRequest::valueOfHeader(const std::string& name) const
{
    return m_message.headerValue(name);
}

std::string HTTPRequest::userAgent() const
{
    return valueOfHeader(kHeaderUserAgent).value_or(std::string());
}

std::string HTTPRequest::host() const
{
    const std::string h = valueOfHeader(HTTP_HEADER_HOST).value_or(std::string());
    return "http://" + h.substr(0, h.find(':'));
}

// The base class takes no bytes and its isComplete stays false, so a request that is to finish
// needs a subclass that overrides these.
void HTTPRequest::beginBody(const HTTPBodyContext&, ZVError*) {}

void HTTPRequest::appendBytesWithInputBuffer(InputBuffer&, ZVError*) {}

void HTTPUnknownRequest::beginBody(const HTTPBodyContext&, ZVError* error)
{
    // A length of 65536 passes, 65537 gives 413. Without a Content-Length the value is 0, and
    // isComplete is true before any byte is read.
    if (uint64_t(m_contentLength) > HTTPBodyContext::kMaxDataBodyBytes && error)
        *error = httpRequestError(413);
}

void HTTPUnknownRequest::appendBytesWithInputBuffer(InputBuffer& buffer, ZVError*)
{
    const int64_t left = m_contentLength - m_bodyDataRead;
    // The minimum is taken in 64 bits before narrowing; a remainder of 2^32 would otherwise turn
    // into a request for 0 bytes.
    m_bodyDataRead += buffer.skipData(static_cast<uint32_t>(std::min<int64_t>(left, 0x7FFFFFFF)));
}

void HTTPDataRequest::beginBody(const HTTPBodyContext&, ZVError* error)
{
    // The limit comes before the reserve below, so a declared length can make this allocate 64 KiB
    // at most.
    if (uint64_t(m_contentLength) > HTTPBodyContext::kMaxDataBodyBytes)
    {
        if (error)
            *error = httpRequestError(413);
        return;
    }
    m_bodyData.reserve(static_cast<size_t>(m_contentLength));
}

void HTTPDataRequest::appendBytesWithInputBuffer(InputBuffer& buffer, ZVError*)
{
    // The stored size doubles as the read position, so a body arriving in several pieces continues
    // where the last call stopped.
    const int64_t left = m_contentLength - int64_t(m_bodyData.size());
    auto piece = buffer.readData(static_cast<uint32_t>(std::min<int64_t>(left, 0x7FFFFFFF)));
    m_bodyData.append(reinterpret_cast<const char*>(piece.first), piece.second);
}

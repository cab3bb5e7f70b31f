/*
 * Builds the status line and header fields in a message, flattens them into one string, and lets
 * the caller walk that string by a count of bytes sent. Fields and body belong before serialize(),
 * since later changes do not reach the flattened copy until it runs again. The count is moved only
 * from outside, through setBytesSent().
 */
#include "apps/wifi-server/http/HTTPResponse.h"

#include "apps/wifi-server/http/HTTPRequest.h"

namespace {

struct StatusPhrase
{
    // The search stops at a null phrase and not at a code, so an entry needs a phrase or it would
    // hide those after it.
    int32_t code;
    const char* phrase;
};

// The server's own table, searched from the start up to the entry without
// a phrase.
const StatusPhrase kStatusPhrases[] = {
    {100, "Continue"},
    {101, "Switching Protocols"},
    {102, "Processing"},
    {200, "OK"},
    {201, "Created"},
    {202, "Accepted"},
    {203, "Non-Authoritative Information"},
    {204, "No Content"},
    {205, "Reset Content"},
    {206, "Partial Content"},
    {207, "Multi-Status"},
    {210, "Content Different"},
    {300, "Multiple Choices"},
    {301, "Moved Permanently"},
    {302, "Found"},
    {303, "See Other"},
    {304, "Not Modified"},
    {305, "Use Proxy"},
    {307, "Temporary Redirect"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {402, "Payment Required"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {406, "Not Acceptable"},
    {407, "Proxy Authentication Required"},
    {408, "Request Timeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {411, "Length Required"},
    {412, "Precondition Failed"},
    {413, "Request Entity Too Large"},
    {414, "Request-URI Too Long"},
    {415, "Unsupported Media Type"},
    {416, "Requested Range Not Satisfiable"},
    {417, "Expectation Failed"},
    {422, "Unprocessable Entity"},
    {423, "Locked"},
    {424, "Method Failure"},
    {425, "Insufficient Space on Resource"},
    {475, "Invalid collblob"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
    {505, "HTTP Version Not Supported"},
    {507, "Insufficient Storage"},
    {0, nullptr},
};

} // namespace

std::optional<std::string> HTTPResponse::statusDescriptionForCode(int32_t code)
{
    for (const StatusPhrase* p = kStatusPhrases; p->phrase; ++p)
        if (p->code == code)
            return std::string(p->phrase);
    return std::nullopt;
}

// Looks the phrase up and delegates; a code without an entry arrives at the other constructor as
// no description and is passed on as an empty string.
HTTPResponse::HTTPResponse(pf::Ref<HTTPRequest> request, int statusCode)
    : HTTPResponse(std::move(request), statusCode, statusDescriptionForCode(statusCode))
{
}

HTTPResponse::HTTPResponse(pf::Ref<HTTPRequest> request, int statusCode, const std::optional<std::string>& statusDescription)
    : m_httpRequest(std::move(request)), m_message(HTTPMessage::response(statusCode, statusDescription.value_or(std::string())))
{
}

HTTPResponse::~HTTPResponse() = default;

void HTTPResponse::addHeader(const std::string& name, const std::string& value)
{
    m_message.setHeader(name, value);
}

void HTTPResponse::serialize()
{
    m_dataRef = m_message.serialize();
}

// Zero until serialize() has run, so isCompleted() is already true before then.
uint64_t HTTPResponse::totalBytes() const
{
    return m_dataRef.size();
}

// Points into m_dataRef without copying, so the pointer holds only while that string is unchanged.
// With 300 bytes serialized and 120 sent, it points at offset 120 and bytesToSend() gives 180.
const uint8_t* HTTPResponse::bytes()
{
    if (m_bytesSent >= m_dataRef.size())
        return nullptr;
    return reinterpret_cast<const uint8_t*>(m_dataRef.data()) + m_bytesSent;
}

// Goes through the virtual totalBytes(), so a subclass that overrides the total changes this
// result too. The comparison keeps the unsigned subtraction from wrapping when the count is past
// the total.
uint64_t HTTPResponse::bytesToSend()
{
    return totalBytes() > m_bytesSent ? totalBytes() - m_bytesSent : 0;
}

void HTTPResponse::debugRequestWithBody(bool withBody)
{
    if (m_httpRequest)
        m_httpRequest->debugRequestWithBody(withBody);
}

// The length is taken from the stored body, so a 5-byte body gives "5". A second call replaces the
// field and does not add another.
void HTTPDataResponse::setBodyData(const std::optional<std::string>& body)
{
    m_message.body = body.value_or(std::string());
    addHeader(HTTP_HEADER_CONTENTLEHGTH, std::to_string(m_message.body.size()));
}

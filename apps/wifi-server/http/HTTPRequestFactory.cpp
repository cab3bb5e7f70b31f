/*
 * Works in stages on one buffer: it passes over empty lines, looks for the separator, parses the
 * head, picks a Kind, and checks the body framing for that Kind. The header block is consumed only
 * after the last check, so a null result leaves it in the buffer. Null with a clear error means
 * that more input is needed; null with an error set means that the block was refused. The method
 * map is filled in the constructor and only read afterwards.
 */
#include "apps/wifi-server/http/HTTPRequestFactory.h"

#include "apps/wifi-server/http/HTTPDataRequest.h"
#include "apps/wifi-server/http/HTTPFileRequest.h"
#include "apps/wifi-server/http/HTTPMultipartRequest.h"
#include "apps/wifi-server/http/InputBuffer.h"

HTTPRequestFactory::HTTPRequestFactory()
{
    // The lookup upper-cases the method it is given, so a key has to be upper case to be found.
    for (const char* m : {HTTP_METHOD_OPTIONS, HTTP_METHOD_PROPFIND, HTTP_METHOD_GET, HTTP_METHOD_LOCK, HTTP_METHOD_UNLOCK,
                          HTTP_METHOD_DELETE, HTTP_METHOD_MKCOL, HTTP_METHOD_MOVE, HTTP_METHOD_COPY, HTTP_METHOD_HEAD,
                          HTTP_METHOD_PROPPATCH})
        m_httpRequestMethodClassDictionary[m] = Kind::Data;
    m_httpRequestMethodClassDictionary[HTTP_METHOD_PUT] = Kind::File;
    m_httpRequestMethodClassDictionary[HTTP_METHOD_POST] = Kind::Multipart;
}

// The string is built once, on first use, and the reference stays valid for later calls.
const std::string& HTTPRequestFactory::httpHeadersSeparatorData()
{
    static const std::string separator("\r\n\r\n");
    return separator;
}

namespace {

// Changes ASCII letters only, whatever the locale: 'g' is 103 and becomes 71, 'G'. Other bytes
// pass through unchanged.
std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
    return s;
}

// 0 when the framing fields are sound, else the status to answer.
int framingStatus(const HTTPMessage& m, bool bodyToFile)
{
    const auto lengths = m.headerValues(HTTP_HEADER_CONTENTLEHGTH);
    std::string first;
    for (const std::string& value : lengths)
    {
        // "5, 5" is one length sent twice.
        size_t start = 0;
        // The bound is inclusive so that an empty value or an empty last piece is still parsed:
        // "5," gives "5" at 0 and then "" at 2.
        while (start <= value.size())
        {
            size_t comma = value.find(',', start);
            if (comma == std::string::npos)
                comma = value.size();
            const std::string one = httpTrim(value.substr(start, comma - start));
            int64_t n;
            if (!httpParseLength(one, n))
                return 400;
            // An empty first marks that no length has been seen yet, which works because to_string
            // never returns an empty string.
            const std::string canonical = std::to_string(n);
            if (first.empty())
                first = canonical;
            else if (canonical != first)
                return 400;
            start = comma + 1;
        }
    }
    const auto codings = m.headerValue(HTTP_HEADER_TRANSFERENCODING);
    if (codings)
    {
        // A length and a transfer coding together would give two answers to where the body ends.
        if (!lengths.empty())
            return 400;
        if (httpLowercase(httpTrim(*codings)) != HTTP_HEADER_TRANSFERENCODING_CHUNKED)
            return 501;
        if (!bodyToFile)
            return 411;
    }
    return 0;
}

} // namespace

pf::Ref<HTTPRequest> HTTPRequestFactory::createNewHttpRequestFromInputBuffer(InputBuffer& buffer, ZVError* error)
{
    if (error)
        *error = ZVError();
    // Empty lines before a request line (after a chunked body's trailer).
    for (;;)
    {
        // A lone '\r' at the end of the input is left in place, since its '\n' may still arrive.
        auto two = buffer.peekData(2);
        if (two.second >= 1 && two.first[0] == '\n')
            buffer.skipData(1);
        else if (two.second == 2 && two.first[0] == '\r' && two.first[1] == '\n')
            buffer.skipData(2);
        else
            break;
    }
    const auto end = buffer.searchData(httpHeadersSeparatorData());
    if (end.first == InputBuffer::kNotFound)
    {
        // Room left in the buffer means the block may still grow, so null is returned with the
        // error clear.
        if (buffer.availableDataLength() >= buffer.length())
        {
            // The block does not end within the buffer.
            const uint32_t line = httpSearch(buffer.bytes(), buffer.availableDataLength(), "\r\n");
            // A request line that has no end, or ends beyond the target limit, gets 414. If it
            // ends in time, the header fields filled the buffer, which gets 431.
            if (error)
                *error = httpRequestError(line == InputBuffer::kNotFound || line > HTTPMessage::kMaxTargetLength ? 414 : 431);
        }
        return nullptr;
    }
    // The 4 is the separator's length: found at 120, it makes a head of 124 bytes.
    const uint32_t n = end.first + 4;
    HTTPMessage message;
    const auto result = HTTPMessage::parseRequestHead(buffer.bytes(), n, message);
    if (result != HTTPMessage::ParseResult::Complete)
    {
        if (error)
            *error = httpRequestError(result == HTTPMessage::ParseResult::TargetTooLong         ? 414
                                      : result == HTTPMessage::ParseResult::TooManyFields       ? 431
                                      : result == HTTPMessage::ParseResult::VersionNotSupported ? 505
                                                                                                : HTTPRequestParseError);
        return nullptr;
    }
    auto found = m_httpRequestMethodClassDictionary.find(upper(message.method));
    Kind kind = found == m_httpRequestMethodClassDictionary.end() ? Kind::Unknown : found->second;
    if (kind == Kind::Multipart)
    {
        // A missing content type becomes an empty string, fails the prefix test and so makes the
        // POST a File request.
        const std::string type = httpLowercase(httpTrim(message.headerValue(HTTP_HEADER_CONTENTTYPE).value_or(std::string())));
        if (type.compare(0, 10, "multipart/") != 0)
            kind = Kind::File;
    }
    // Runs once kind is final, because a chunked body passes only for File.
    if (const int status = framingStatus(message, kind == Kind::File))
    {
        if (error)
            *error = httpRequestError(status);
        return nullptr;
    }
    buffer.skipData(n);
    switch (kind)
    {
    case Kind::Data:
        return pf::make<HTTPDataRequest>(std::move(message));
    case Kind::File:
        return pf::make<HTTPFileRequest>(std::move(message));
    case Kind::Multipart:
        return pf::make<HTTPMultipartRequest>(std::move(message));
    case Kind::Unknown:
        break;
    }
    return pf::make<HTTPUnknownRequest>(std::move(message));
}

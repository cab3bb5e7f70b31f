/*
 * Turns the header block of a request into an HTTPMessage and a response message back into wire
 * text. Parsing first cuts the block into lines, then takes the request line apart, then the
 * fields, and stops at the first thing it does not accept. Fields are kept in a list in the order
 * they came, repeated ones included, and are looked up without regard to ASCII case. The small
 * character tests at the top decide what a name, a value and a target may contain.
 */
#include "apps/wifi-server/http/HTTPMessage.h"

#include <cstring>

namespace {

bool isTokenChar(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return true;
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')
        return true;
    // strchr also finds the terminating zero of its string, so a zero byte has to be ruled out
    // first.
    return c && strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

// Field values: visible characters, blanks and bytes above 127.
bool isValueChar(uint8_t c)
{
    return c == '\t' || (c >= 0x20 && c != 0x7F);
}

bool isTargetChar(uint8_t c)
{
    return c > 0x20 && c != 0x7F;
}

// Exactly eight characters, in capitals, with one digit on each side of the dot: "HTTP/1.10" and
// "http/1.1" fail. parseRequestHead relies on this when it reads version[5].
bool isVersion(const std::string& v)
{
    return v.size() == 8 && v.compare(0, 5, "HTTP/") == 0 && v[5] >= '0' && v[5] <= '9' && v[6] == '.' && v[7] >= '0' &&
           v[7] <= '9';
}

} // namespace

bool httpNameEquals(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = char(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

std::string httpLowercase(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return s;
}

std::string httpTrim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

// The block must be whole, up to and including its empty line. out is reset first and may be half
// filled when the result is not Complete. The first failing test decides the result, and the major
// version comes last, so a broken "HTTP/2.0" block is Malformed, not VersionNotSupported.
HTTPMessage::ParseResult HTTPMessage::parseRequestHead(const uint8_t* data, size_t size, HTTPMessage& out)
{
    out = HTTPMessage();
    if (size < 4 || memcmp(data + size - 4, "\r\n\r\n", 4) != 0)
        return ParseResult::Malformed;
    // Lines without the final empty one.
    std::vector<std::pair<size_t, size_t>> lines;
    size_t start = 0;
    // Stops before the last CR LF, which also keeps data[i + 1] within the block. For "GET /
    // HTTP/1.1", "A: b" and the empty line, 24 bytes, end is 22 and the lines are 0 to 14 and 16
    // to 20.
    const size_t end = size - 2;
    for (size_t i = 0; i < end; ++i)
    {
        // Only CR LF ends a line; a lone CR, a lone LF or a zero byte makes the block malformed.
        if (data[i] == '\r')
        {
            if (data[i + 1] != '\n')
                return ParseResult::Malformed;
            lines.emplace_back(start, i);
            start = i + 2;
            ++i;
        }
        else if (data[i] == '\n' || data[i] == 0)
            return ParseResult::Malformed;
    }
    if (lines.empty())
        return ParseResult::Malformed;

    // METHOD SP target SP HTTP/x.y
    const std::string line(reinterpret_cast<const char*>(data) + lines[0].first, lines[0].second - lines[0].first);
    const size_t sp1 = line.find(' ');
    const size_t sp2 = sp1 == std::string::npos ? sp1 : line.find(' ', sp1 + 1);
    // Refuses an empty method and an empty target, thus also two blanks after the method. Any
    // further blank ends up in the version and fails isVersion.
    if (sp1 == std::string::npos || sp2 == std::string::npos || sp1 == 0 || sp2 == sp1 + 1)
        return ParseResult::Malformed;
    out.method = line.substr(0, sp1);
    out.target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    out.version = line.substr(sp2 + 1);
    for (char c : out.method)
        if (!isTokenChar(uint8_t(c)))
            return ParseResult::Malformed;
    if (!isVersion(out.version))
        return ParseResult::Malformed;
    // Tested before the characters, so that an overlong target is reported as such whatever it
    // contains.
    if (out.target.size() > kMaxTargetLength)
        return ParseResult::TargetTooLong;
    for (char c : out.target)
        if (!isTargetChar(uint8_t(c)))
            return ParseResult::Malformed;

    for (size_t n = 1; n < lines.size(); ++n)
    {
        const char* p = reinterpret_cast<const char*>(data) + lines[n].first;
        const size_t len = lines[n].second - lines[n].first;
        for (size_t i = 0; i < len; ++i)
            if (!isValueChar(uint8_t(p[i])))
                return ParseResult::Malformed;
        // An empty line in mid-block has p[0] on its CR, still within the data, and fails below
        // for want of a name.
        if (p[0] == ' ' || p[0] == '\t')
        {
            // A folded line continues the field before it.
            if (out.headers.empty())
                return ParseResult::Malformed;
            std::string more = httpTrim(std::string(p, len));
            std::string& value = out.headers.back().second;
            // "A: b" followed by a line "  c" becomes "b c"; a folded line does not count as a
            // field.
            if (!more.empty())
                value += value.empty() ? more : " " + more;
            continue;
        }
        size_t colon = 0;
        while (colon < len && isTokenChar(uint8_t(p[colon])))
            ++colon;
        if (colon == 0 || colon == len || p[colon] != ':')
            return ParseResult::Malformed; // no name, or a blank before the colon
        // Tested before adding, so exactly kMaxHeaderFields fields still pass.
        if (out.headers.size() == kMaxHeaderFields)
            return ParseResult::TooManyFields;
        out.headers.emplace_back(std::string(p, colon), httpTrim(std::string(p + colon + 1, len - colon - 1)));
    }
    // HTTP/1.0 and 1.1 (and a later 1.x, answered as 1.1) are spoken here;
    // "HTTP/2.0" on this wire is no request of ours.
    if (out.version[5] != '1')
        return ParseResult::VersionNotSupported;
    return ParseResult::Complete;
}

HTTPMessage HTTPMessage::response(int statusCode, const std::string& phrase)
{
    HTTPMessage m;
    m.isRequest = false;
    m.version = "HTTP/1.1";
    m.statusCode = statusCode;
    m.phrase = phrase;
    // A code without a standard phrase leaves the phrase empty.
    if (m.phrase.empty())
        if (const char* standard = standardPhrase(statusCode))
            m.phrase = standard;
    return m;
}

// Fields of the same name are joined in order: "a" and "b" give "a, b". No such field gives
// nullopt, one with an empty value gives an empty string.
std::optional<std::string> HTTPMessage::headerValue(const std::string& name) const
{
    std::optional<std::string> value;
    for (const auto& h : headers)
        if (httpNameEquals(h.first, name))
            value = value ? *value + ", " + h.second : h.second;
    return value;
}

std::vector<std::string> HTTPMessage::headerValues(const std::string& name) const
{
    std::vector<std::string> values;
    for (const auto& h : headers)
        if (httpNameEquals(h.first, name))
            values.push_back(h.second);
    return values;
}

// The first match keeps its place and takes the new spelling and value; later ones are erased, so
// exactly one field of the name remains.
void HTTPMessage::setHeader(const std::string& name, const std::string& value)
{
    bool placed = false;
    for (auto it = headers.begin(); it != headers.end();)
    {
        if (httpNameEquals(it->first, name))
        {
            if (!placed)
            {
                it->first = name;
                it->second = value;
                placed = true;
                ++it;
            }
            else
                it = headers.erase(it);
        }
        else
            ++it;
    }
    if (!placed)
        headers.emplace_back(name, value);
}

std::string HTTPMessage::statusLine() const
{
    // The version member plays no part: the line says HTTP/1.1 whatever it holds.
    std::string s = "HTTP/1.1 " + std::to_string(statusCode);
    s += ' ';
    s += phrase;
    return s;
}

// Writes the headers as they stand and adds none, so a Content-Length for the body has to be set
// beforehand.
std::string HTTPMessage::serialize() const
{
    std::string s = statusLine() + "\r\n";
    for (const auto& h : headers)
        s += h.first + ": " + h.second + "\r\n";
    s += "\r\n";
    s += body;
    return s;
}

// The phrases are literals, so the pointer stays valid and is not to be freed; nullptr stands for
// a code not listed.
const char* HTTPMessage::standardPhrase(int code)
{
    switch (code)
    {
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 102: return "Processing";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "Non-Authoritative Information";
    case 204: return "No Content";
    case 205: return "Reset Content";
    case 206: return "Partial Content";
    case 207: return "Multi-Status";
    case 208: return "Already Reported";
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 305: return "Use Proxy";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 407: return "Proxy Authentication Required";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 421: return "Misdirected Request";
    case 422: return "Unprocessable Content";
    case 423: return "Locked";
    case 424: return "Failed Dependency";
    case 426: return "Upgrade Required";
    case 428: return "Precondition Required";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 451: return "Unavailable For Legal Reasons";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    case 506: return "Variant Also Negotiates";
    case 507: return "Insufficient Storage";
    case 508: return "Loop Detected";
    case 511: return "Network Authentication Required";
    default: return nullptr;
    }
}

// Takes digits only: a sign, a blank or the comma of two joined header values fails, as does an
// empty text. "120" goes through 1, 12 and 120, and leading zeros are accepted. value is left
// alone unless the result is true.
bool httpParseLength(const std::string& text, int64_t& value)
{
    if (text.empty())
        return false;
    uint64_t n = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + uint64_t(c - '0');
        if (n > uint64_t(INT64_MAX))
            return false;
    }
    value = int64_t(n);
    return true;
}

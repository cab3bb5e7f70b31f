#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Header fields in the order they came or were set: name as written -> value.
using HTTPHeaders = std::vector<std::pair<std::string, std::string>>;

// One HTTP/1.1 message: a request as the parser reads it from a header
// block, or a response as the serializer writes it. Header names are
// matched without regard to letter case; a repeated request field keeps
// every occurrence (headerValues), headerValue joins them with ", ".
class HTTPMessage
{
public:
    // What a header block may hold at most.
    static constexpr size_t kMaxHeaderFields = 100;
    static constexpr size_t kMaxTargetLength = 8192;

    enum class ParseResult
    {
        Complete,
        Malformed,     // not a request line and header fields
        TargetTooLong, // a request target above kMaxTargetLength
        TooManyFields, // more than kMaxHeaderFields fields
        VersionNotSupported, // a well-formed block of an HTTP other than 1.x
    };

    // Reads a request's header block: size bytes ending with the empty
    // line (CR LF CR LF). Lines end with CR LF; a line folded onto the next
    // (leading blank) continues the previous field's value.
    static ParseResult parseRequestHead(const uint8_t* data, size_t size, HTTPMessage& out);
    // A response with the code and phrase (empty: the standard phrase of
    // the code where there is one).
    static HTTPMessage response(int statusCode, const std::string& phrase);

    bool isRequest = true;
    std::string method;
    std::string target;
    std::string version; // "HTTP/1.1"
    int statusCode = 0;
    std::string phrase;
    HTTPHeaders headers;
    std::string body;

    std::optional<std::string> headerValue(const std::string& name) const;
    std::vector<std::string> headerValues(const std::string& name) const;
    // Replaces every field of that name (the first keeps its place).
    void setHeader(const std::string& name, const std::string& value);

    // "HTTP/1.1 CODE PHRASE"
    std::string statusLine() const;
    // Status line, fields, empty line and body.
    std::string serialize() const;

    // The phrase RFC 9110 and the WebDAV RFCs give a code, or null.
    static const char* standardPhrase(int statusCode);
};

// Letter-case-blind comparison of ASCII names.
bool httpNameEquals(const std::string& a, const std::string& b);
std::string httpLowercase(std::string s);
// The value without blanks (SP, HT) at either end.
std::string httpTrim(const std::string& s);
// A "Content-Length" value: one or more digits, at most 2^63 - 1.
bool httpParseLength(const std::string& text, int64_t& value);

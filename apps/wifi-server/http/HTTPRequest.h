#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "apps/shell/helpers/ZVErrors.h"
#include "apps/wifi-server/http/HTTPMessage.h"
#include "platform/runtime/PfObject.h"

class InputBuffer;

// Method and header names of the server.
extern const char* const HTTP_METHOD_OPTIONS;
extern const char* const HTTP_METHOD_PROPFIND;
extern const char* const HTTP_METHOD_GET;
extern const char* const HTTP_METHOD_PUT;
extern const char* const HTTP_METHOD_POST;
extern const char* const HTTP_METHOD_LOCK;
extern const char* const HTTP_METHOD_UNLOCK;
extern const char* const HTTP_METHOD_DELETE;
extern const char* const HTTP_METHOD_MKCOL;
extern const char* const HTTP_METHOD_MOVE;
extern const char* const HTTP_METHOD_COPY;
extern const char* const HTTP_METHOD_HEAD;
extern const char* const HTTP_METHOD_PROPPATCH;
extern const char* const HTTP_HEADER_CONNECTION;
extern const char* const HTTP_HEADER_CONTENTLEHGTH;
extern const char* const HTTP_HEADER_CONTENTTYPE;
extern const char* const HTTP_HEADER_CONTENTDISPOSITION;
extern const char* const HTTP_HEADER_ACCEPTLANGUAGE;
extern const char* const HTTP_HEADER_DEPTH;
extern const char* const HTTP_HEADER_HOST;
extern const char* const HTTP_HEADER_IF;
extern const char* const HTTP_HEADER_TRANSFERENCODING;
extern const char* const HTTP_HEADER_DESTINATION;
extern const char* const HTTP_HEADER_RANGE;
extern const char* const HTTP_HEADER_IFMODIFIEDSINCE;
extern const char* const HTTP_HEADER_LOCKTOKEN;
extern const char* const HTTP_HEADER_EXPECT;
extern const char* const HTTP_HEADER_TRANSFERENCODING_CHUNKED;
extern const char* const HTTP_DAV_HEADER_DEPTH_INFINITYVALUE;

// Errors of requests: domain "HTTPRequestErrorDomain". Code 1
// (HTTPRequestParseError) is a header block that cannot be read: the
// connection closes without an answer. Any other code is the HTTP status
// the server answers before it closes (400 bad framing, 411, 413 too large,
// 414, 431, 500, 501, 507 a failed write).
extern const char* const HTTPRequestErrorDomain;
constexpr int HTTPRequestParseError = 1;
ZVError httpRequestError(int code);

// Where and how much a request's body may store, set before its body is
// read (the handler names the upload folder).
struct HTTPBodyContext
{
    static constexpr uint64_t kDefaultMaxUploadBytes = 4ull << 30;
    // Bodies kept in memory (every method but PUT and POST, a form's data
    // parts) and bodies skipped after an early answer.
    static constexpr uint64_t kMaxDataBodyBytes = 64 * 1024;
    static constexpr size_t kMaxParts = 1000;

    // The folder that receives upload files (.zv-upload-UUID); the
    // process's temporary folder when empty.
    std::string uploadFolder;
    uint64_t maxUploadBytes = kDefaultMaxUploadBytes;
};

// One request: what its header block said, and (in the subclasses) its
// body, which the connection feeds in as it arrives.
class HTTPRequest : public pf::Object
{
public:
    explicit HTTPRequest(HTTPMessage message);
    ~HTTPRequest() override;

    // The request target as sent ("/path?query").
    const std::string& url() const { return m_message.target; }
    // The method exactly as sent.
    const std::string& method() const { return m_message.method; }
    const std::string& version() const { return m_message.version; }
    const HTTPMessage& message() const { return m_message; }
    const HTTPHeaders& headersDictionary() const { return m_message.headers; }
    // "Content-Length" (checked by the factory: digits only, one value);
    // 0 when absent.
    int64_t contentLength() const { return m_contentLength; }
    bool hasContentLength() const { return m_hasContentLength; }
    bool isChunked() const;

    // The field's value (fields of one name joined with ", "), or none.
    std::optional<std::string> valueOfHeader(const std::string& name) const;
    std::string userAgent() const;
    // "http://" and the Host value up to its first ":".
    std::string host() const;

    // Readies the body (an upload file is made here); errors as above.
    virtual void beginBody(const HTTPBodyContext& context, ZVError* error);
    virtual bool isComplete() const { return false; }
    // Consumes from the buffer what belongs to the body, any amount.
    virtual void appendBytesWithInputBuffer(InputBuffer& buffer, ZVError* error);
    virtual void debugRequestWithBody(bool withBody) { (void)withBody; }

protected:
    HTTPMessage m_message;
    int64_t m_contentLength = 0;
    bool m_hasContentLength = false;
};

// A request of a method the server does not know: its body is skipped by
// length.
class HTTPUnknownRequest : public HTTPRequest
{
public:
    using HTTPRequest::HTTPRequest;
    void beginBody(const HTTPBodyContext& context, ZVError* error) override;
    bool isComplete() const override { return m_bodyDataRead == m_contentLength; }
    void appendBytesWithInputBuffer(InputBuffer& buffer, ZVError* error) override;
    int64_t bodyDataRead() const { return m_bodyDataRead; }

private:
    int64_t m_bodyDataRead = 0;
};

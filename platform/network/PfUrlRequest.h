#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pf {

// What one HTTP(S) exchange sends: the URL, the method, the header fields
// in order, and a body from memory or from a file. Nothing is cached in this
// layer, so every request reaches the server; the cache policy is kept for
// the callers that name it.
class UrlRequest
{
public:
    enum class CachePolicy
    {
        UseProtocolCachePolicy,
        ReloadIgnoringLocalAndRemoteCacheData,
    };
    using Header = std::pair<std::string, std::string>;

    UrlRequest() = default;
    explicit UrlRequest(std::string url) : m_url(std::move(url)) {}

    const std::string& url() const { return m_url; }
    void setUrl(std::string url) { m_url = std::move(url); }
    // "GET" unless set.
    const std::string& httpMethod() const { return m_method; }
    void setHttpMethod(std::string method) { m_method = std::move(method); }
    const std::vector<Header>& allHttpHeaderFields() const { return m_headers; }
    // Replaces a field of the same name (compared without case); an empty
    // value removes it.
    void setValueForHttpHeaderField(const std::string& value, const std::string& field);
    std::string valueForHttpHeaderField(const std::string& field) const;

    const std::vector<uint8_t>& httpBody() const { return m_body; }
    void setHttpBody(std::vector<uint8_t> body);
    // The body streamed from a file of that many bytes (a file that ends
    // sooner fails the exchange). The file is the one at the path when this
    // is called: when another file stands there by the time the exchange
    // opens it, or the file changes while it is sent, the exchange fails
    // as for a file that ended too soon, never sending a mix of versions.
    const std::string& httpBodyFilePath() const { return m_bodyFile; }
    int64_t httpBodyFileLength() const { return m_bodyFileLength; }
    void setHttpBodyFile(std::string path, int64_t length);
    struct FileIdentity
    {
        bool known = false;
        uint64_t device = 0, inode = 0;
        int64_t size = 0, modifiedSeconds = 0, modifiedNanoseconds = 0;
        bool operator==(const FileIdentity& o) const
        {
            return known == o.known && device == o.device && inode == o.inode && size == o.size &&
                   modifiedSeconds == o.modifiedSeconds && modifiedNanoseconds == o.modifiedNanoseconds;
        }
        bool operator!=(const FileIdentity& o) const { return !(*this == o); }
        // The identity of an open file; not known when it cannot be read.
        static FileIdentity ofDescriptor(int fd);
    };
    const FileIdentity& httpBodyFileIdentity() const { return m_bodyFileIdentity; }
    bool hasBody() const { return m_hasBody; }

    CachePolicy cachePolicy() const { return m_cachePolicy; }
    void setCachePolicy(CachePolicy policy) { m_cachePolicy = policy; }
    // Seconds without progress before the exchange fails as timed out.
    double timeoutInterval() const { return m_timeout; }
    void setTimeoutInterval(double seconds) { m_timeout = seconds; }

    // What logs and errors may show of the request: the method, the host
    // and the path, never the query (it may carry credentials).
    std::string description() const;

private:
    std::string m_url;
    std::string m_method = "GET";
    std::vector<Header> m_headers;
    std::vector<uint8_t> m_body;
    std::string m_bodyFile;
    int64_t m_bodyFileLength = 0;
    FileIdentity m_bodyFileIdentity;
    bool m_hasBody = false;
    CachePolicy m_cachePolicy = CachePolicy::UseProtocolCachePolicy;
    double m_timeout = 60;
};

// The URL without its query and fragment (and without user information).
std::string urlWithoutQuery(const std::string& url);

} // namespace pf

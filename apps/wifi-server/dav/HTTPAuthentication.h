#pragma once
// HTTP Digest authentication (MD5, qop "auth") of the Wi-Fi server: the
// parsed "Authorization" field, and the handler's book of nonces with the
// checks against replay, staleness and guessing.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

class HTTPMessage;

class HTTPAuthenticationCredentials
{
public:
    // The "Authorization" value, or none. Basic credentials are recognised
    // but not kept.
    explicit HTTPAuthenticationCredentials(const std::optional<std::string>& authorization);

    // The text between name="..." quotes, or none.
    static std::optional<std::string> quotedSubHeaderFieldValue(const std::string& name, const std::string& value);
    // The text after name= up to the next ",", or none.
    static std::optional<std::string> nonquotedSubHeaderFieldValue(const std::string& name, const std::string& value);

    bool isBasic() const { return m_isBasic; }
    bool isDigest() const { return m_isDigest; }
    const std::optional<std::string>& username() const { return m_username; }
    const std::optional<std::string>& realm() const { return m_realm; }
    const std::optional<std::string>& nonce() const { return m_nonce; }
    const std::optional<std::string>& uri() const { return m_uri; }
    const std::optional<std::string>& qop() const { return m_qop; }
    const std::optional<std::string>& nc() const { return m_nc; }
    const std::optional<std::string>& cnonce() const { return m_cnonce; }
    const std::optional<std::string>& response() const { return m_response; }

private:
    bool m_isBasic = false;
    bool m_isDigest = false;
    std::optional<std::string> m_username, m_realm, m_nonce, m_uri, m_qop, m_nc, m_cnonce, m_response;
};

// The nonces handed out, their use counts and the addresses that guessed
// wrong too often. Times come from the platform clock.
class HTTPAuthentication
{
public:
    static constexpr double kNonceLifetime = 300;
    static constexpr size_t kMaxNonces = 256;
    static constexpr size_t kMaxCountsPerNonce = 1024;
    static constexpr int kMaxFailures = 10;
    static constexpr double kFailureWindow = 60;
    static constexpr double kBlockTime = 60;

    enum class Verdict
    {
        Passed,
        Failed,  // 401 with a fresh challenge
        Stale,   // 401 with a fresh challenge saying stale="true"
        Blocked, // 429 with Retry-After: 60
    };

    static const char* realm() { return "Zelvane"; }
    static bool useDigestAccessAuthentication() { return true; }

    // 128 random bits in hexadecimal, valid for kNonceLifetime from now.
    std::string generateNonce();
    std::string challenge(bool stale);
    void addDigestAuthChallenge(HTTPMessage& response, bool stale);
    // The 401 (or 429) answer for the verdict.
    HTTPMessage responseForAuthenticationFailed(Verdict verdict);

    // Checks one request's credentials. The password is the configured one,
    // read by the caller for this request; it is not kept.
    Verdict isAuthenticated(const std::string& method, const std::string& target,
                            const std::optional<std::string>& authorization, const std::string& peerAddress,
                            const std::string& username, const std::string& password);

    // The answer RFC 2617 expects for qop "auth" (32 lower-case hex digits).
    static std::string digestResponse(const HTTPAuthenticationCredentials& credentials, const std::string& method,
                                      const std::string& password);

    size_t nonceCount() const { return m_nonces.size(); }

private:
    struct NonceEntry
    {
        std::string nonce;
        double issued = 0;
        std::vector<std::string> counts; // nc values accepted
    };
    struct FailureEntry
    {
        std::deque<double> times;
        double blockedUntil = -1;
    };
    NonceEntry* findNonce(const std::string& nonce);
    void recordFailure(const std::string& peer, double now);

    std::deque<NonceEntry> m_nonces;
    std::map<std::string, FailureEntry> m_failures;
};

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

    // The text between name="..." quotes, or none. The name is looked for
    // only where a parameter begins, never inside another's name or value.
    static std::optional<std::string> quotedSubHeaderFieldValue(const std::string& name, const std::string& value);
    // The text after name= up to the next ",", or none; found as above.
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
// wrong or asked for challenges too often. A nonce carries its time of
// issue and an HMAC of that time and the peer's address under a key made
// when the book is made: nothing is stored for a challenge, so no flood of
// challenges can push out the one a real client is answering. Only nonces
// answered rightly are kept, with their counts, and live on while they are
// used. Times come from the platform clock.
class HTTPAuthentication
{
public:
    // A nonce not yet answered lives this long from its issue; one in use
    // this long from its last right answer.
    static constexpr double kNonceLifetime = 300;
    // Nonces in use kept with their counts; beyond it the one used longest
    // ago goes (its client is asked again, stale).
    static constexpr size_t kMaxNonces = 256;
    static constexpr size_t kMaxCountsPerNonce = 1024;
    static constexpr int kMaxFailures = 10;
    static constexpr double kFailureWindow = 60;
    static constexpr double kBlockTime = 60;
    // Challenges (requests without credentials) one address may draw within
    // kFailureWindow and never answer rightly before its requests without
    // credentials are refused for kBlockTime. A right answer with a nonce
    // not used before settles one challenge, so a client that asks first
    // and then signs in (as every WebDAV client does per connection) never
    // reaches the bound, and right credentials pass while it holds.
    static constexpr size_t kMaxChallenges = 1000;

    enum class Verdict
    {
        Passed,
        Failed,  // 401 with a fresh challenge
        Stale,   // 401 with a fresh challenge saying stale="true"
        Blocked, // 429 with Retry-After: 60
    };

    HTTPAuthentication();
    ~HTTPAuthentication();
    HTTPAuthentication(const HTTPAuthentication&) = delete;
    HTTPAuthentication& operator=(const HTTPAuthentication&) = delete;

    static const char* realm() { return "Zelvane"; }
    static bool useDigestAccessAuthentication() { return true; }

    // A nonce for the peer's address, valid from now: its issue time and
    // its HMAC, in lower-case hexadecimal.
    std::string generateNonce(const std::string& peerAddress = std::string());
    std::string challenge(bool stale, const std::string& peerAddress = std::string());
    void addDigestAuthChallenge(HTTPMessage& response, bool stale, const std::string& peerAddress = std::string());
    // The 401 (or 429) answer for the verdict, its challenge for the peer.
    HTTPMessage responseForAuthenticationFailed(Verdict verdict, const std::string& peerAddress = std::string());

    // Checks one request's credentials. The password is the configured one,
    // read by the caller for this request; it is not kept.
    Verdict isAuthenticated(const std::string& method, const std::string& target,
                            const std::optional<std::string>& authorization, const std::string& peerAddress,
                            const std::string& username, const std::string& password);

    // The answer RFC 2617 expects for qop "auth" (32 lower-case hex digits).
    static std::string digestResponse(const HTTPAuthenticationCredentials& credentials, const std::string& method,
                                      const std::string& password);

    // The nonces in use.
    size_t nonceCount() const { return m_nonces.size(); }

private:
    struct NonceEntry
    {
        double lastUsed = 0;
        std::vector<std::string> counts; // nc values accepted
    };
    struct PeerEntry
    {
        std::deque<double> failures;
        double challengeWindow = -1; // start of the current window of challenges
        size_t challenges = 0;       // drawn in the window and not answered rightly
        double challengesBlockedUntil = -1;
        double blockedUntil = -1; // for guessing: every request is refused
    };
    std::string nonceMac(uint64_t issued, const std::string& peer) const;
    // The issue time (microseconds) of a nonce made here for the peer.
    bool nonceIssued(const std::string& nonce, const std::string& peer, uint64_t& issued) const;
    void recordFailure(const std::string& peer, double now);
    bool recordChallenge(const std::string& peer, double now);
    void settleChallenge(const std::string& peer);
    void sweepPeers(double now);

    std::map<std::string, NonceEntry> m_nonces;
    // Nonces issued at or before this time and not in use are stale: a
    // dropped nonce's counts are gone, so it may not start again.
    int64_t m_floor = -1;
    std::map<std::string, PeerEntry> m_peers;
    double m_lastSweep = -1;
    uint8_t m_key[32];
    bool m_keyMade = false;
};

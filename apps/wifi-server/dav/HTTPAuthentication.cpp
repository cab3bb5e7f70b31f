#include "apps/wifi-server/dav/HTTPAuthentication.h"

#include "apps/shell/helpers/DeviceIdentity.h"
#include "apps/wifi-server/dav/HTTPDate.h"
#include "apps/wifi-server/http/HTTPMessage.h"
#include "platform/runtime/PfClock.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cctype>
#include <sys/random.h>

namespace {

bool startsWithNoCase(const std::string& text, const char* prefix)
{
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                    std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

std::string lowerAscii(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A digest text held only as long as needed.
struct WipedText
{
    std::string text;
    ~WipedText()
    {
        if (!text.empty())
            OPENSSL_cleanse(&text[0], text.size());
    }
};

} // namespace

HTTPAuthenticationCredentials::HTTPAuthenticationCredentials(const std::optional<std::string>& authorization)
{
    if (!authorization)
        return;
    const std::string& value = *authorization;
    m_isBasic = value.size() >= 6 && startsWithNoCase(value, "Basic ");
    m_isDigest = value.size() >= 7 && startsWithNoCase(value, "Digest ");
    if (!m_isDigest)
        return;
    m_username = quotedSubHeaderFieldValue("username", value);
    m_realm = quotedSubHeaderFieldValue("realm", value);
    m_nonce = quotedSubHeaderFieldValue("nonce", value);
    m_uri = quotedSubHeaderFieldValue("uri", value);
    m_cnonce = quotedSubHeaderFieldValue("cnonce", value);
    m_response = quotedSubHeaderFieldValue("response", value);
    m_qop = nonquotedSubHeaderFieldValue("qop", value);
    if (m_qop && !m_qop->empty() && (*m_qop)[0] == '"')
        m_qop = quotedSubHeaderFieldValue("qop", value);
    m_nc = nonquotedSubHeaderFieldValue("nc", value);
    if (m_nc && !m_nc->empty() && (*m_nc)[0] == '"')
        m_nc = quotedSubHeaderFieldValue("nc", value);
}

namespace {

// Where the value of the first parameter called name begins (just past its
// "="). A name counts only where a parameter begins (after the scheme, a
// blank or a comma) and outside quoted text: clients send values such as a
// Base64 cnonce ending in "nc=", and "nonce" ends "cnonce".
size_t parameterValueStart(const std::string& name, const std::string& field)
{
    bool quoted = false;
    bool atStart = true;
    for (size_t i = 0; i < field.size(); ++i) {
        const char ch = field[i];
        if (quoted) {
            quoted = ch != '"';
            continue;
        }
        if (ch == '"') {
            quoted = true;
            atStart = false;
        } else if (ch == ',' || ch == ' ' || ch == '\t') {
            atStart = true;
        } else if (atStart) {
            atStart = false;
            if (field.compare(i, name.size(), name) == 0 && i + name.size() < field.size() &&
                field[i + name.size()] == '=')
                return i + name.size() + 1;
        }
    }
    return std::string::npos;
}

} // namespace

std::optional<std::string> HTTPAuthenticationCredentials::quotedSubHeaderFieldValue(const std::string& name,
                                                                                  const std::string& value)
{
    const size_t start = parameterValueStart(name, value);
    if (start == std::string::npos || start >= value.size() || value[start] != '"')
        return std::nullopt;
    const size_t begin = start + 1;
    const size_t end = value.find('"', begin);
    if (end == std::string::npos)
        return std::nullopt;
    return value.substr(begin, end - begin);
}

std::optional<std::string> HTTPAuthenticationCredentials::nonquotedSubHeaderFieldValue(const std::string& name,
                                                                                     const std::string& value)
{
    const size_t begin = parameterValueStart(name, value);
    if (begin == std::string::npos)
        return std::nullopt;
    const size_t end = value.find(',', begin);
    if (end != std::string::npos)
        return value.substr(begin, end - begin);
    const std::string rest = value.substr(begin);
    if (rest.find(' ') != std::string::npos)
        return std::nullopt;
    return rest;
}

namespace {

const char kHex[] = "0123456789abcdef";

std::string hexOf(const uint8_t* bytes, size_t n)
{
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
    }
    return out;
}

constexpr size_t kTimeDigits = 16; // the issue time, microseconds, 64 bits
constexpr size_t kMacBytes = 16;   // the HMAC-SHA256, cut to 128 bits

} // namespace

HTTPAuthentication::HTTPAuthentication()
{
    size_t filled = 0;
    while (filled < sizeof m_key) {
        const ssize_t n = getrandom(m_key + filled, sizeof m_key - filled, 0);
        if (n <= 0)
            break;
        filled += static_cast<size_t>(n);
    }
    // Without the system's randomness no nonce is ever accepted.
    if (filled < sizeof m_key)
        std::fill(m_key, m_key + sizeof m_key, 0);
    m_keyMade = filled == sizeof m_key;
}

HTTPAuthentication::~HTTPAuthentication()
{
    OPENSSL_cleanse(m_key, sizeof m_key);
}

std::string HTTPAuthentication::nonceMac(uint64_t issued, const std::string& peer) const
{
    std::string message;
    for (int shift = 56; shift >= 0; shift -= 8)
        message += static_cast<char>((issued >> shift) & 0xff);
    message += peer;
    uint8_t mac[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (!HMAC(EVP_sha256(), m_key, sizeof m_key, reinterpret_cast<const uint8_t*>(message.data()), message.size(), mac,
              &length) ||
        length < kMacBytes)
        return std::string();
    return hexOf(mac, kMacBytes);
}

bool HTTPAuthentication::nonceIssued(const std::string& nonce, const std::string& peer, uint64_t& issued) const
{
    if (!m_keyMade || nonce.size() != kTimeDigits + 2 * kMacBytes ||
        nonce.find_first_not_of(kHex) != std::string::npos)
        return false;
    issued = 0;
    for (size_t i = 0; i < kTimeDigits; ++i)
        issued = (issued << 4) | uint64_t(nonce[i] <= '9' ? nonce[i] - '0' : nonce[i] - 'a' + 10);
    const std::string expected = nonceMac(issued, peer);
    return expected.size() == 2 * kMacBytes &&
           CRYPTO_memcmp(expected.data(), nonce.data() + kTimeDigits, expected.size()) == 0;
}

std::string HTTPAuthentication::generateNonce(const std::string& peerAddress)
{
    const double now = pf::Clock::current().now();
    const uint64_t issued = now > 0 ? static_cast<uint64_t>(now * 1e6) : 0;
    uint8_t time[8];
    for (int i = 0; i < 8; ++i)
        time[i] = static_cast<uint8_t>(issued >> (56 - 8 * i));
    return hexOf(time, sizeof time) + nonceMac(issued, peerAddress);
}

std::string HTTPAuthentication::challenge(bool stale, const std::string& peerAddress)
{
    return std::string("Digest realm=\"") + realm() + "\", qop=\"auth\", nonce=\"" + generateNonce(peerAddress) +
           "\", stale=\"" + (stale ? "true" : "false") + "\", algorithm=\"MD5\"";
}

void HTTPAuthentication::addDigestAuthChallenge(HTTPMessage& response, bool stale, const std::string& peerAddress)
{
    response.setHeader("WWW-Authenticate", challenge(stale, peerAddress));
}

HTTPMessage HTTPAuthentication::responseForAuthenticationFailed(Verdict verdict, const std::string& peerAddress)
{
    const bool blocked = verdict == Verdict::Blocked;
    HTTPMessage response = HTTPMessage::response(blocked ? 429 : 401, "");
    response.setHeader("Content-Length", "0");
    response.setHeader("Date", httpDateString(pf::Clock::current().wallDate()));
    if (blocked)
        response.setHeader("Retry-After", "60");
    else
        addDigestAuthChallenge(response, verdict == Verdict::Stale, peerAddress);
    return response;
}

void HTTPAuthentication::sweepPeers(double now)
{
    // The book of addresses stays small: entries with nothing recent go,
    // looked over at most once a second.
    if (m_lastSweep >= 0 && now - m_lastSweep < 1)
        return;
    m_lastSweep = now;
    for (auto it = m_peers.begin(); it != m_peers.end();) {
        const PeerEntry& e = it->second;
        if (e.blockedUntil <= now && e.challengesBlockedUntil <= now &&
            (e.failures.empty() || e.failures.back() <= now - kFailureWindow) &&
            e.challengeWindow <= now - kFailureWindow)
            it = m_peers.erase(it);
        else
            ++it;
    }
}

void HTTPAuthentication::recordFailure(const std::string& peer, double now)
{
    PeerEntry& entry = m_peers[peer];
    while (!entry.failures.empty() && entry.failures.front() <= now - kFailureWindow)
        entry.failures.pop_front();
    entry.failures.push_back(now);
    if (entry.failures.size() >= static_cast<size_t>(kMaxFailures)) {
        entry.blockedUntil = now + kBlockTime;
        entry.failures.clear();
    }
    sweepPeers(now);
}

bool HTTPAuthentication::recordChallenge(const std::string& peer, double now)
{
    PeerEntry& entry = m_peers[peer];
    if (entry.challengesBlockedUntil > now)
        return false;
    if (entry.challengeWindow < 0 || now - entry.challengeWindow > kFailureWindow) {
        entry.challengeWindow = now;
        entry.challenges = 0;
    }
    const bool tooMany = ++entry.challenges > kMaxChallenges;
    if (tooMany) {
        entry.challengesBlockedUntil = now + kBlockTime;
        entry.challengeWindow = -1;
        entry.challenges = 0;
    }
    sweepPeers(now);
    return !tooMany;
}

void HTTPAuthentication::settleChallenge(const std::string& peer)
{
    const auto it = m_peers.find(peer);
    if (it != m_peers.end() && it->second.challenges > 0)
        --it->second.challenges;
}

std::string HTTPAuthentication::digestResponse(const HTTPAuthenticationCredentials& c, const std::string& method,
                                              const std::string& password)
{
    // The digest inputs hold the password or its hash: wiped after use.
    WipedText a1, ha1, all;
    a1.text = c.username().value_or("") + ":" + c.realm().value_or("") + ":" + password;
    ha1.text = DeviceIdentity::encryptStringToMD5(a1.text);
    const std::string ha2 = DeviceIdentity::encryptStringToMD5(method + ":" + c.uri().value_or(""));
    all.text = ha1.text + ":" + c.nonce().value_or("") + ":" + c.nc().value_or("") + ":" + c.cnonce().value_or("") +
               ":" + c.qop().value_or("") + ":" + ha2;
    return DeviceIdentity::encryptStringToMD5(all.text);
}

HTTPAuthentication::Verdict HTTPAuthentication::isAuthenticated(const std::string& method, const std::string& target,
                                                                const std::optional<std::string>& authorization,
                                                                const std::string& peerAddress,
                                                                const std::string& username,
                                                                const std::string& password)
{
    const double now = pf::Clock::current().now();
    {
        const auto blocked = m_peers.find(peerAddress);
        if (blocked != m_peers.end() && blocked->second.blockedUntil > now)
            return Verdict::Blocked;
    }
    const HTTPAuthenticationCredentials credentials(authorization);
    // No credentials (or Basic ones): a challenge, not a guess; an address
    // that draws too many is blocked for a while.
    if (!credentials.isDigest())
        return recordChallenge(peerAddress, now) ? Verdict::Failed : Verdict::Blocked;
    const auto& c = credentials;
    if (!c.username() || !c.realm() || !c.nonce() || !c.uri() || !c.qop() || !c.nc() || !c.cnonce() || !c.response() ||
        c.nc()->empty() || c.cnonce()->empty()) {
        recordFailure(peerAddress, now);
        return Verdict::Failed;
    }
    const std::string expected = digestResponse(c, method, password);
    const bool answerRight = expected.size() == c.response()->size() &&
                             CRYPTO_memcmp(expected.data(), c.response()->data(), expected.size()) == 0;
    const bool userRight = lowerAscii(*c.username()) == lowerAscii(username);
    if (!answerRight || !userRight || *c.uri() != target || *c.qop() != "auth" || *c.realm() != realm()) {
        recordFailure(peerAddress, now);
        return Verdict::Failed;
    }
    // A right answer: the nonce decides. One not made here for this
    // address, or past its time, is stale; a count seen before is a replay.
    uint64_t issued = 0;
    if (!nonceIssued(*c.nonce(), peerAddress, issued))
        return Verdict::Stale;
    auto entry = m_nonces.find(*c.nonce());
    if (entry == m_nonces.end()) {
        const double issuedAt = double(issued) / 1e6;
        if (int64_t(issued) <= m_floor || now - issuedAt > kNonceLifetime || issuedAt > now + 1)
            return Verdict::Stale;
        if (m_nonces.size() >= kMaxNonces) {
            auto oldest = m_nonces.begin();
            for (auto it = m_nonces.begin(); it != m_nonces.end(); ++it)
                if (it->second.lastUsed < oldest->second.lastUsed)
                    oldest = it;
            uint64_t oldestIssued = 0;
            for (size_t i = 0; i < kTimeDigits && i < oldest->first.size(); ++i) {
                const char d = oldest->first[i];
                oldestIssued = (oldestIssued << 4) | uint64_t(d <= '9' ? d - '0' : d - 'a' + 10);
            }
            m_floor = std::max(m_floor, int64_t(oldestIssued));
            m_nonces.erase(oldest);
        }
        entry = m_nonces.emplace(*c.nonce(), NonceEntry()).first;
        entry->second.lastUsed = now;
        // The challenge that handed out this nonce was answered.
        settleChallenge(peerAddress);
    } else if (now - entry->second.lastUsed > kNonceLifetime) {
        m_nonces.erase(entry);
        return Verdict::Stale;
    }
    std::vector<std::string>& counts = entry->second.counts;
    if (std::find(counts.begin(), counts.end(), *c.nc()) != counts.end()) {
        recordFailure(peerAddress, now);
        return Verdict::Failed;
    }
    if (counts.size() >= kMaxCountsPerNonce)
        return Verdict::Stale;
    counts.push_back(*c.nc());
    entry->second.lastUsed = now;
    return Verdict::Passed;
}

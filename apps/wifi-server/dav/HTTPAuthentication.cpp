#include "apps/wifi-server/dav/HTTPAuthentication.h"

#include "apps/shell/helpers/DeviceIdentity.h"
#include "apps/wifi-server/dav/HTTPDate.h"
#include "apps/wifi-server/http/HTTPMessage.h"
#include "platform/runtime/PfClock.h"

#include <openssl/crypto.h>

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

std::optional<std::string> HTTPAuthenticationCredentials::quotedSubHeaderFieldValue(const std::string& name,
                                                                                  const std::string& value)
{
    const std::string key = name + "=\"";
    const size_t start = value.find(key);
    if (start == std::string::npos)
        return std::nullopt;
    const size_t begin = start + key.size();
    const size_t end = value.find('"', begin);
    if (end == std::string::npos)
        return std::nullopt;
    return value.substr(begin, end - begin);
}

std::optional<std::string> HTTPAuthenticationCredentials::nonquotedSubHeaderFieldValue(const std::string& name,
                                                                                     const std::string& value)
{
    const std::string key = name + "=";
    const size_t start = value.find(key);
    if (start == std::string::npos)
        return std::nullopt;
    const size_t begin = start + key.size();
    const size_t end = value.find(',', begin);
    if (end != std::string::npos)
        return value.substr(begin, end - begin);
    const std::string rest = value.substr(begin);
    if (rest.find(' ') != std::string::npos)
        return std::nullopt;
    return rest;
}

std::string HTTPAuthentication::generateNonce()
{
    uint8_t bytes[16];
    size_t filled = 0;
    while (filled < sizeof bytes) {
        const ssize_t n = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (n <= 0)
            return std::string();
        filled += static_cast<size_t>(n);
    }
    static const char kHex[] = "0123456789abcdef";
    std::string nonce;
    for (uint8_t b : bytes) {
        nonce += kHex[b >> 4];
        nonce += kHex[b & 15];
    }
    if (m_nonces.size() >= kMaxNonces)
        m_nonces.pop_front();
    NonceEntry entry;
    entry.nonce = nonce;
    entry.issued = pf::Clock::current().now();
    m_nonces.push_back(std::move(entry));
    return nonce;
}

std::string HTTPAuthentication::challenge(bool stale)
{
    return std::string("Digest realm=\"") + realm() + "\", qop=\"auth\", nonce=\"" + generateNonce() +
           "\", stale=\"" + (stale ? "true" : "false") + "\", algorithm=\"MD5\"";
}

void HTTPAuthentication::addDigestAuthChallenge(HTTPMessage& response, bool stale)
{
    response.setHeader("WWW-Authenticate", challenge(stale));
}

HTTPMessage HTTPAuthentication::responseForAuthenticationFailed(Verdict verdict)
{
    const bool blocked = verdict == Verdict::Blocked;
    HTTPMessage response = HTTPMessage::response(blocked ? 429 : 401, "");
    response.setHeader("Content-Length", "0");
    response.setHeader("Date", httpDateString(pf::Clock::current().wallDate()));
    if (blocked)
        response.setHeader("Retry-After", "60");
    else
        addDigestAuthChallenge(response, verdict == Verdict::Stale);
    return response;
}

HTTPAuthentication::NonceEntry* HTTPAuthentication::findNonce(const std::string& nonce)
{
    for (NonceEntry& entry : m_nonces)
        if (entry.nonce == nonce)
            return &entry;
    return nullptr;
}

void HTTPAuthentication::recordFailure(const std::string& peer, double now)
{
    FailureEntry& entry = m_failures[peer];
    while (!entry.times.empty() && entry.times.front() <= now - kFailureWindow)
        entry.times.pop_front();
    entry.times.push_back(now);
    if (entry.times.size() >= static_cast<size_t>(kMaxFailures)) {
        entry.blockedUntil = now + kBlockTime;
        entry.times.clear();
    }
    // The book of addresses stays small: entries with nothing recent go.
    for (auto it = m_failures.begin(); it != m_failures.end();) {
        if (it->second.blockedUntil <= now && (it->second.times.empty() || it->second.times.back() <= now - kFailureWindow))
            it = m_failures.erase(it);
        else
            ++it;
    }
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
        const auto blocked = m_failures.find(peerAddress);
        if (blocked != m_failures.end() && blocked->second.blockedUntil > now)
            return Verdict::Blocked;
    }
    const HTTPAuthenticationCredentials credentials(authorization);
    // No credentials (or Basic ones): a challenge, not a guess.
    if (!credentials.isDigest())
        return Verdict::Failed;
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
    // A right answer: the nonce decides. Unknown (or dropped) and expired
    // nonces are stale; a count seen before is a replay.
    NonceEntry* entry = findNonce(*c.nonce());
    if (!entry)
        return Verdict::Stale;
    if (now - entry->issued > kNonceLifetime) {
        m_nonces.erase(std::find_if(m_nonces.begin(), m_nonces.end(),
                                    [&](const NonceEntry& e) { return &e == entry; }));
        return Verdict::Stale;
    }
    if (std::find(entry->counts.begin(), entry->counts.end(), *c.nc()) != entry->counts.end()) {
        recordFailure(peerAddress, now);
        return Verdict::Failed;
    }
    if (entry->counts.size() >= kMaxCountsPerNonce)
        return Verdict::Stale;
    entry->counts.push_back(*c.nc());
    return Verdict::Passed;
}

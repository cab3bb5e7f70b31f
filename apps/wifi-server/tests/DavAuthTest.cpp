// Digest authentication: answers computed by Python's hashlib from the
// challenge as RFC 2617's client does, the RFC's worked example, and the
// refusals (other uri, expired nonce, replayed count, Basic, missing qop,
// too many wrong answers).
#include "apps/wifi-server/dav/HTTPAuthentication.h"
#include "apps/wifi-server/http/HTTPMessage.h"
#include "platform/runtime/PfClock.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using Verdict = HTTPAuthentication::Verdict;

std::string pythonOutput(const std::string& script)
{
    const std::string command = "/usr/bin/python3 -c '" + script + "'";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

// The client's "Authorization" value, its response computed by hashlib.
std::string clientAuthorization(const std::string& user, const std::string& password, const std::string& nonce,
                                const std::string& method, const std::string& uri, const std::string& nc,
                                const std::string& cnonce = "0a4f113b")
{
    const std::string response = pythonOutput(
        "import hashlib\n"
        "h = lambda s: hashlib.md5(s.encode()).hexdigest()\n"
        "print(h(h(\"" + user + ":Zelvane:" + password + "\") + \":" + nonce + ":" + nc + ":" + cnonce +
        ":auth:\" + h(\"" + method + ":" + uri + "\")))\n");
    return "Digest username=\"" + user + "\", realm=\"Zelvane\", nonce=\"" + nonce + "\", uri=\"" + uri +
           "\", qop=auth, nc=" + nc + ", cnonce=\"" + cnonce + "\", response=\"" + response + "\"";
}

// The same value with the response computed here, for long loops.
std::string quickAuthorization(const std::string& user, const std::string& password, const std::string& nonce,
                               const std::string& method, const std::string& uri, const std::string& nc)
{
    const std::string head = "Digest username=\"" + user + "\", realm=\"Zelvane\", nonce=\"" + nonce + "\", uri=\"" +
                             uri + "\", qop=auth, nc=" + nc + ", cnonce=\"0a4f113b\"";
    const HTTPAuthenticationCredentials c(head + ", response=\"\"");
    return head + ", response=\"" + HTTPAuthentication::digestResponse(c, method, password) + "\"";
}

std::string nonceOf(const std::string& challenge)
{
    return HTTPAuthenticationCredentials::quotedSubHeaderFieldValue("nonce", challenge).value_or("");
}

TEST(DavAuth, ParsesTheRfcExampleAndComputesItsAnswer)
{
    // RFC 2617, section 3.5.
    const std::string value =
        "Digest username=\"Mufasa\", realm=\"testrealm@host.com\", nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", "
        "uri=\"/dir/index.html\", qop=auth, nc=00000001, cnonce=\"0a4f113b\", "
        "response=\"6629fae49393a05397450978507c4ef1\", opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"";
    HTTPAuthenticationCredentials c(value);
    EXPECT_TRUE(c.isDigest());
    EXPECT_FALSE(c.isBasic());
    EXPECT_EQ(c.username().value_or("-"), "Mufasa");
    EXPECT_EQ(c.nonce().value_or("-"), "dcd98b7102dd2f0e8b11d0f600bfb0c093");
    EXPECT_EQ(c.cnonce().value_or("-"), "0a4f113b");
    EXPECT_EQ(c.qop().value_or("-"), "auth");
    EXPECT_EQ(c.nc().value_or("-"), "00000001");
    EXPECT_EQ(c.uri().value_or("-"), "/dir/index.html");
    EXPECT_EQ(HTTPAuthentication::digestResponse(c, "GET", "Circle Of Life"), *c.response());
    // A quoted qop is read again as quoted; an absent value gives nothing.
    EXPECT_EQ(HTTPAuthenticationCredentials("Digest qop=\"auth\", nc=\"1\"").qop().value_or("-"), "auth");
    EXPECT_FALSE(HTTPAuthenticationCredentials(std::nullopt).isDigest());
    EXPECT_TRUE(HTTPAuthenticationCredentials(std::string("basic dXNlcjpwdw==")).isBasic());
    EXPECT_FALSE(HTTPAuthenticationCredentials::nonquotedSubHeaderFieldValue("nc", "Digest nc=1 2").has_value());
    EXPECT_FALSE(HTTPAuthenticationCredentials::quotedSubHeaderFieldValue("uri", "Digest uri=\"/a").has_value());
}

// Parameters are found where they begin: neon (cadaver) sends its Base64
// cnonce before nc, and one in about a thousand ends in "nc="; a cnonce
// sent before the nonce, and names inside quoted values, are no parameter.
TEST(DavAuth, ParametersAreFoundWhereTheyBegin)
{
    const struct
    {
        const char* value;
        const char* nonce;
        const char* nc;
        const char* qop;
        const char* cnonce;
    } cases[] = {
        {"Digest realm=\"Zelvane\", nonce=\"n1\", uri=\"/\", response=\"r\", algorithm=\"MD5\", username=\"u\", "
         "cnonce=\"IFLvXSTyMNFpbCGq/SOiTfoRAnMKQb8wZHgk7ECxnc=\", nc=00000001, qop=\"auth\"",
         "n1", "00000001", "auth", "IFLvXSTyMNFpbCGq/SOiTfoRAnMKQb8wZHgk7ECxnc="},
        {"Digest username=\"u\", cnonce=\"c1\", nonce=\"n2\", qop=auth, nc=00000002", "n2", "00000002", "auth", "c1"},
        {"Digest username=\"x, qop=bad, nc=1\", nonce=\"n3\",qop=auth,nc=00000003,cnonce=\"c3\"", "n3", "00000003",
         "auth", "c3"},
        {"Digest username=\"nonce=\\\"n0\\\"\", cnonce=\"c4\"", "-", "-", "-", "c4"},
    };
    for (const auto& c : cases) {
        const HTTPAuthenticationCredentials parsed{std::string(c.value)};
        EXPECT_EQ(parsed.nonce().value_or("-"), c.nonce) << c.value;
        EXPECT_EQ(parsed.nc().value_or("-"), c.nc) << c.value;
        EXPECT_EQ(parsed.qop().value_or("-"), c.qop) << c.value;
        EXPECT_EQ(parsed.cnonce().value_or("-"), c.cnonce) << c.value;
    }

    // neon's order with such a cnonce signs in.
    pf::VirtualClock clock(1.8e9);
    clock.install();
    HTTPAuthentication auth;
    const std::string nonce = auth.generateNonce("127.0.0.1");
    const std::string cnonce = "IFLvXSTyMNFpbCGq/SOiTfoRAnMKQb8wZHgk7ECxnc=";
    const std::string ours = clientAuthorization("Zelvane", "s3cret", nonce, "PROPFIND", "/", "00000001", cnonce);
    const std::string response = *HTTPAuthenticationCredentials::quotedSubHeaderFieldValue("response", ours);
    const std::string neon = "Digest realm=\"Zelvane\", nonce=\"" + nonce + "\", uri=\"/\", response=\"" + response +
                             "\", algorithm=\"MD5\", username=\"Zelvane\", cnonce=\"" + cnonce +
                             "\", nc=00000001, qop=\"auth\"";
    EXPECT_EQ(auth.isAuthenticated("PROPFIND", "/", neon, "127.0.0.1", "Zelvane", "s3cret"), Verdict::Passed);
    pf::Clock::install(nullptr);
}

TEST(DavAuth, ChallengeAndAnswers)
{
    pf::VirtualClock clock(1.8e9);
    clock.install();
    HTTPAuthentication auth;
    const std::string peer = "192.0.2.7";
    HTTPMessage failed = auth.responseForAuthenticationFailed(Verdict::Failed, peer);
    EXPECT_EQ(failed.statusCode, 401);
    EXPECT_EQ(failed.headerValue("Content-Length").value_or(""), "0");
    EXPECT_FALSE(failed.headerValue("Content-Type"));
    const std::string challenge = failed.headerValue("WWW-Authenticate").value_or("");
    const std::string nonce = nonceOf(challenge);
    ASSERT_EQ(nonce.size(), 48u);
    EXPECT_EQ(nonce.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(challenge, "Digest realm=\"Zelvane\", qop=\"auth\", nonce=\"" + nonce +
                             "\", stale=\"false\", algorithm=\"MD5\"");

    auto check = [&](const std::string& method, const std::string& target, const std::optional<std::string>& value) {
        return auth.isAuthenticated(method, target, value, peer, "anna", "s3cret");
    };
    // A good answer; the user name in other letter case with its own HA1.
    EXPECT_EQ(check("PROPFIND", "/Docs/", clientAuthorization("anna", "s3cret", nonce, "PROPFIND", "/Docs/",
                                                                "00000001")),
              Verdict::Passed);
    EXPECT_EQ(check("GET", "/a%20b.doc", clientAuthorization("ANNA", "s3cret", nonce, "GET", "/a%20b.doc",
                                                               "00000002")),
              Verdict::Passed);
    // The same count again is a replay.
    EXPECT_EQ(check("GET", "/a%20b.doc", clientAuthorization("ANNA", "s3cret", nonce, "GET", "/a%20b.doc",
                                                               "00000002")),
              Verdict::Failed);
    // A uri other than the target as sent; a wrong password; Basic; no
    // credentials; no qop.
    EXPECT_EQ(check("GET", "/a%20b.doc", clientAuthorization("anna", "s3cret", nonce, "GET",
                                                               "http://host/a%20b.doc", "00000003")),
              Verdict::Failed);
    EXPECT_EQ(check("GET", "/x", clientAuthorization("anna", "wrong", nonce, "GET", "/x", "00000004")),
              Verdict::Failed);
    EXPECT_EQ(check("GET", "/x", std::string("Basic YW5uYTpzM2NyZXQ=")), Verdict::Failed);
    EXPECT_EQ(check("GET", "/x", std::nullopt), Verdict::Failed);
    std::string noQop = clientAuthorization("anna", "s3cret", nonce, "GET", "/x", "00000005");
    noQop.replace(noQop.find("qop=auth, "), 10, "");
    EXPECT_EQ(check("GET", "/x", noQop), Verdict::Failed);

    // An unknown nonce, and one past its 300 s, are stale; the answer then
    // carries stale="true".
    EXPECT_EQ(check("GET", "/x", clientAuthorization("anna", "s3cret", "feedface", "GET", "/x", "00000001")),
              Verdict::Stale);
    clock.advance(301);
    EXPECT_EQ(check("GET", "/x", clientAuthorization("anna", "s3cret", nonce, "GET", "/x", "00000009")),
              Verdict::Stale);
    const std::string staleChallenge =
        auth.responseForAuthenticationFailed(Verdict::Stale).headerValue("WWW-Authenticate").value_or("");
    EXPECT_NE(staleChallenge.find("stale=\"true\""), std::string::npos);
    pf::Clock::install(nullptr);
}

TEST(DavAuth, StatelessNoncesFloodsAndGuessingBlock)
{
    pf::VirtualClock clock(1.8e9);
    clock.install();
    HTTPAuthentication auth;
    // A flood of challenges stores nothing: a nonce handed out before it is
    // still good, and the flooding address is blocked at its limit.
    const std::string first = auth.generateNonce("a");
    for (size_t i = 0; i < HTTPAuthentication::kMaxChallenges; ++i)
        ASSERT_EQ(auth.isAuthenticated("GET", "/", std::nullopt, "b", "u", "p"), Verdict::Failed);
    EXPECT_EQ(auth.isAuthenticated("GET", "/", std::nullopt, "b", "u", "p"), Verdict::Blocked);
    EXPECT_EQ(auth.nonceCount(), 0u);
    // Only its challenges are refused: right credentials from it pass.
    EXPECT_EQ(auth.isAuthenticated("GET", "/", clientAuthorization("u", "p", auth.generateNonce("b"), "GET", "/", "00000001"),
                                   "b", "u", "p"),
              Verdict::Passed);
    EXPECT_EQ(auth.isAuthenticated("GET", "/", std::nullopt, "b", "u", "p"), Verdict::Blocked);

    EXPECT_EQ(auth.isAuthenticated("GET", "/", clientAuthorization("u", "p", first, "GET", "/", "00000001"), "a",
                                   "u", "p"),
              Verdict::Passed);
    // Made for another address, or altered: stale.
    EXPECT_EQ(auth.isAuthenticated("GET", "/", clientAuthorization("u", "p", first, "GET", "/", "00000002"), "c",
                                   "u", "p"),
              Verdict::Stale);
    std::string altered = first;
    altered[20] = altered[20] == '0' ? '1' : '0';
    EXPECT_EQ(auth.isAuthenticated("GET", "/", clientAuthorization("u", "p", altered, "GET", "/", "00000002"), "a",
                                   "u", "p"),
              Verdict::Stale);
    // A nonce in use lives on past 300 s from its issue, until it rests 300 s.
    unsigned count = 2;
    for (int i = 0; i < 4; ++i) {
        clock.advance(250);
        char nc[16];
        std::snprintf(nc, sizeof nc, "%08x", count++);
        EXPECT_EQ(auth.isAuthenticated("GET", "/", clientAuthorization("u", "p", first, "GET", "/", nc), "a", "u", "p"),
                  Verdict::Passed)
            << i;
    }
    clock.advance(301);
    EXPECT_EQ(auth.isAuthenticated("GET", "/", clientAuthorization("u", "p", first, "GET", "/", "00000010"), "a",
                                   "u", "p"),
              Verdict::Stale);

    const std::string nonce = auth.generateNonce("10.0.0.1");
    const std::string wrong = clientAuthorization("u", "bad", nonce, "GET", "/", "00000001");
    for (int i = 0; i < HTTPAuthentication::kMaxFailures - 1; ++i)
        EXPECT_EQ(auth.isAuthenticated("GET", "/", wrong, "10.0.0.1", "u", "p"), Verdict::Failed);
    // Requests without credentials do not count.
    EXPECT_EQ(auth.isAuthenticated("GET", "/", std::nullopt, "10.0.0.1", "u", "p"), Verdict::Failed);
    const std::string right = clientAuthorization("u", "p", nonce, "GET", "/", "00000002");
    EXPECT_EQ(auth.isAuthenticated("GET", "/", right, "10.0.0.1", "u", "p"), Verdict::Passed);
    EXPECT_EQ(auth.isAuthenticated("GET", "/", wrong, "10.0.0.1", "u", "p"), Verdict::Failed);
    // The tenth wrong answer within 60 s blocks the address, even for a right one.
    const std::string later = clientAuthorization("u", "p", nonce, "GET", "/", "00000003");
    EXPECT_EQ(auth.isAuthenticated("GET", "/", later, "10.0.0.1", "u", "p"), Verdict::Blocked);
    HTTPMessage blocked = auth.responseForAuthenticationFailed(Verdict::Blocked);
    EXPECT_EQ(blocked.statusCode, 429);
    EXPECT_EQ(blocked.headerValue("Retry-After").value_or(""), "60");
    // Another address is not blocked; after 60 s the first is free again.
    EXPECT_EQ(auth.isAuthenticated("GET", "/",
                                   clientAuthorization("u", "p", auth.generateNonce("10.0.0.2"), "GET", "/", "00000001"),
                                   "10.0.0.2", "u", "p"),
              Verdict::Passed);
    clock.advance(61);
    EXPECT_EQ(auth.isAuthenticated("GET", "/", clientAuthorization("u", "p", nonce, "GET", "/", "00000004"),
                                   "10.0.0.1", "u", "p"),
              Verdict::Passed);

    // Challenges answered rightly do not count: an address that asks and
    // signs in each time is never blocked.
    HTTPAuthentication bulk;
    for (size_t i = 0; i < HTTPAuthentication::kMaxChallenges + 10; ++i) {
        ASSERT_EQ(bulk.isAuthenticated("PUT", "/f", std::nullopt, "d", "u", "p"), Verdict::Failed) << i;
        ASSERT_EQ(bulk.isAuthenticated("PUT", "/f",
                                       quickAuthorization("u", "p", bulk.generateNonce("d"), "PUT", "/f", "00000001"),
                                       "d", "u", "p"),
                  Verdict::Passed)
            << i;
        clock.setNow(clock.now() + 0.001); // a new nonce each time
    }
    pf::Clock::install(nullptr);
}

} // namespace

#include "apps/shell/helpers/NetworkAvailability.h"
#include "apps/shell/helpers/ZVNetworkIndicator.h"
#include "apps/storage-client/server/RVServerJSONResponse.h"
#include "apps/storage-client/server/RVSignInRequest.h"
#include "apps/storage-client/server/StrongURLEncoding.h"
#include "apps/storage-client/tests/ServerSupport.h"

namespace server_request_test {

std::vector<uint8_t> bytesOf(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Makes a JSON text fit to be one query value: its quotes, braces and ampersands would otherwise
// be read as part of the URL.
std::string escaped(const std::string& s)
{
    return StrongURLEncoding::escape(s, StrongURLEncoding::EscapeSet::Strong);
}

// The password digest the client sends for "secret".
const char16_t* const kDigest = u"5EBE2294ECD0E0F08EAB7690D2A6EE69";

// Holds pointers between its own members, so it must stay where it was built and not be copied or
// moved.
struct ServerFixture
{
    explicit ServerFixture(std::vector<std::string> options = {})
        : standIn([&] {
              options.insert(options.end(), {"--account", "user@example.org", u8of(kDigest)});
              return options;
          }())
    {
        useTestServiceConfiguration();
        const std::string port = std::to_string(standIn.port());
        server = pf::make<RVServer>(u"127.0.0.1:" + std::u16string(port.begin(), port.end()), u"http");
        credentials.login = u"user@example.org";
        credentials.password = kDigest;
        server->setCredentialsManager(&credentials);
        service.serviceScheme = "https";
        service.serviceHostName = "files.example";
        service.requiredCredentials = {"email"};
        // Plain pointers to two neighbouring members, which therefore have to live as long as any
        // request that uses this address.
        repo.storageService = &service;
        repo.credentials = &creds;
    }
    // A plain server request of a test path.
    pf::Ref<RVServerRequest> reply(const std::string& query, const pf::Ref<ServerLog>& log)
    {
        // The query is appended as it is, so the caller has to escape the body beforehand.
        auto r = pf::make<RVServerRequest>(server, standIn.base() + "/test/reply?" + query, log, nullptr);
        return server->send(r, false);
    }
    RvStandIn standIn;
    MemoryCredentials credentials;
    pf::Ref<RVServer> server;
    RVStorageServiceAddress service;
    RVCredentials creds{{"email", u"me@files.example"}};
    RVRepositoryAddress repo;
};

TEST(RVServerJSONResponse, ReadsReplyLines)
{
    const struct
    {
        std::string body;
        // The number of parsed lines kept. Reading stops at the first line that isn't JSON, so the
        // "err" after "not json" in the first case is never seen; blank lines are skipped. When
        // the very first line is unreadable, one value is still present.
        size_t values;
        // -100 stands for a status that is missing or unknown or a body that isn't valid UTF-8,
        // and -4343 for a reply without readable JSON at its start. A service code may be a number
        // or a string: "19" is read as 19.
        int64_t code; // 0: no error
    } cases[] = {
        {"{\"status\":\"info\"}\nnot json\n{\"status\":\"err\"}\n", 1, 0},
        {"\n  \t\n{\"status\":\"info\"}\n\n\t \n[1]\n", 2, 0},
        {"{\"status\":\"warn\",\"ccode\":7}\n", 1, 7},
        {"{\"status\":\"err\",\"ccode\":\"19\",\"ctext\":null}\n", 1, 19},
        {"{\"status\":\"other\"}\n", 1, -100},
        {"{}\n", 1, -100},
        {"", 1, -4343},
        {"not json\n{\"status\":\"info\"}", 1, -4343},
        {std::string("{\"status\":\"info\",\"x\":\"\xff\"}\n"), 0, -100},
        {std::string(100000, '[') + "\n", 1, -4343},
    };
    for (const auto& c : cases)
    {
        // New for each case, so a code left by one body can't be taken for the result of the next.
        ZVError error;
        RVServerJSONResponse r(RVServerJSONResponse::parsedJSONArrayFromNetworkData(bytesOf(c.body), "utf-8"), &error);
        // Prints at most 40 characters, since the last body alone is 100000 brackets. That one
        // also checks that very deep nesting ends in an error and not in an exhausted stack.
        EXPECT_EQ(c.values, r.parsedJSON().size()) << c.body.substr(0, 40);
        EXPECT_EQ(c.code, error.code) << c.body.substr(0, 40);
        // Neither body has a usable "ctext", one lacking it and the other holding null, so the
        // general sentence takes its place.
        if (c.code == 19 || c.code == 7)
        {
            EXPECT_EQ("Server Error", rvDescriptionOf(error));
            EXPECT_EQ("This operation failed because the RV server reported an unidentified error.", rvReasonOf(error));
        }
        if (c.code == -100 || c.code == -4343)
        {
            EXPECT_EQ("Could not understand the server's response", rvDescriptionOf(error));
            EXPECT_EQ("The response from the server is missing some required fields", rvReasonOf(error));
        }
    }
    // ISO-8859-1 replies are decoded as such.
    ZVError error;
    // The single byte 0xE9 is é in ISO-8859-1 but isn't valid UTF-8 by itself, so the check fails
    // if the given encoding is ignored.
    RVServerJSONResponse latin(
        RVServerJSONResponse::parsedJSONArrayFromNetworkData(bytesOf("{\"status\":\"info\",\"t\":\"\xe9\"}"), "ISO-8859-1"),
        &error);
    EXPECT_EQ(u"\u00e9", latin.valueForKey(u"t").string());
    EXPECT_EQ(u"Unknown RVServerConnectError", RVSCLocalizedDescriptionForError(5));
}

TEST(RVServerRequest, RepliesAgainstTheStandIn)
{
    ServerFixture f;
    const struct
    {
        // The status line and the body both count. An empty 200 completes a plain request, and an
        // empty 500 fails for want of a readable reply.
        std::string query, log;
    } cases[] = {
        {"status=206&body=x", "began;completed;"},
        {"status=200&body=", "began;completed;"},
        {"status=500&body=" + escaped("{\"status\":\"err\",\"ccode\":19,\"ctext\":\"No such document\"}"),
         "began;failed 19 \"Server Error\" \"No such document\";"},
        {"status=500&body=",
         "began;failed -4343 \"Could not understand the server's response\" \"The response from the server is missing "
         "some required fields\";"},
        // An error status whose reply says "info" still fails.
        {"status=500&body=" + escaped("{\"status\":\"info\"}"), "began;failed -1 \"Server Error\" \"-\";"},
        {"status=404&body=" + escaped("{\"status\":\"warn\",\"ccode\":2}"),
         "began;failed 2 \"Server Error\" \"This operation failed because the RV server reported an unidentified "
         "error.\";"},
    };
    for (const auto& c : cases)
    {
        auto log = pf::make<ServerLog>();
        // The returned reference is dropped, so the request has to be kept alive by the sending
        // side until it has reported.
        f.reply(c.query, log);
        ASSERT_TRUE(waitForEnds(log)) << c.query;
        EXPECT_EQ(c.log, log->log) << c.query;
    }
    // A reply above 16 MiB is not read to its end.
    auto log = pf::make<ServerLog>();
    f.server->send(pf::make<RVServerRequest>(f.server, f.standIn.base() + "/test/big?mib=20", log, nullptr), false);
    ASSERT_TRUE(waitForEnds(log));
    // Only the start is compared: the transfer did begin, and then failed with the code used for
    // unreadable replies.
    EXPECT_EQ(0u, log->log.find("began;failed -4343 ")) << log->log;
    // Each request that switched the indicator on has to switch it off again, whichever way it
    // ended.
    EXPECT_FALSE(ZVNetworkIndicator::showingNetworkActivity());

    // Transport failures in the user's words.
    int port;
    {
        // Started and stopped at once to obtain a port on which nothing listens any more, so the
        // connection is refused.
        RvStandIn gone;
        port = gone.port();
    }
    log = pf::make<ServerLog>();
    // With this check answering false, the refused connection is reported as a missing network,
    // code -1009.
    pf::UrlConnection::setReachabilityCheck([] { return false; });
    f.server->send(pf::make<RVServerRequest>(f.server, "http://127.0.0.1:" + std::to_string(port) + "/", log, nullptr),
                   false);
    ASSERT_TRUE(waitForEnds(log));
    // Put back only after the wait, since the failure arrives while the loop runs. Left in place,
    // it would affect the transport errors of later tests.
    pf::UrlConnection::setReachabilityCheck(nullptr);
    EXPECT_EQ("failed -1009 \"Internet connection is unavailable. Please connect your device to Wi-Fi or carrier data "
              "network.\" \"\";",
              log->log);
    EXPECT_FALSE(ZVNetworkIndicator::showingNetworkActivity());
}

TEST(RVServerRequest, Images)
{
    ServerFixture f;
    // With a token already held, the image requests go out at once and no sign-in takes part.
    f.credentials.token = u"T";
    auto log = pf::make<ServerLog>();
    auto relative = f.server->requestImageAtPath("test/reply?body=not%20a%20picture", log, nullptr);
    // Has a log of its own, so that aborting it below leaves nothing in the log under test.
    auto rooted = f.server->requestImageAtPath("/test/reply?body=not%20a%20picture", pf::make<ServerLog>(), nullptr);
    // A leading slash makes no difference: both forms resolve to the same URL under the server's
    // base.
    EXPECT_EQ(relative->urlString(), rooted->urlString());
    EXPECT_EQ(f.standIn.base() + "/test/reply?body=not%20a%20picture", relative->urlString());
    rooted->abort();
    ASSERT_TRUE(waitForEnds(log));
    // The download itself works, hence "began"; the failure comes only when the bytes can't be
    // turned into an image.
    EXPECT_EQ("began;failed -1 \"The system could not create an image from data returned by the server\" \"-\";",
              log->log);
    EXPECT_FALSE(relative->response());
}

TEST(RVServerRequest, CancelReportsOnTheNextTurnAbortAtOnce)
{
    ServerFixture f;
    auto log = pf::make<ServerLog>();
    // The reply takes two seconds, so the request is certainly still open when it is cancelled.
    auto request = pf::make<RVServerRequest>(f.server, f.standIn.base() + "/test/slow?seconds=2", log, nullptr);
    f.server->send(request, false);
    EXPECT_TRUE(ZVNetworkIndicator::showingNetworkActivity());
    request->cancel();
    // cancel() returns before the delegate hears of it, while the network indicator goes off
    // immediately. The report needs a turn of the run loop.
    EXPECT_EQ("", log->log);
    EXPECT_FALSE(ZVNetworkIndicator::showingNetworkActivity());
    ASSERT_TRUE(waitForEnds(log));
    EXPECT_EQ("cancelled;", log->log);

    auto aborted = pf::make<ServerLog>();
    auto second = pf::make<RVServerRequest>(f.server, f.standIn.base() + "/test/slow?seconds=2", aborted, nullptr);
    f.server->send(second, false);
    second->abort();
    // abort() calls the delegate before it returns, so no turn of the loop lies between the two
    // lines.
    EXPECT_EQ("cancelled;", aborted->log);
    // Thirty turns of up to 10 ms each give a second report, if one had been queued, the chance to
    // arrive.
    for (int i = 0; i < 30; ++i)
        pf::RunLoop::main().runOnce(0.01);
    EXPECT_EQ("cancelled;", aborted->log);
}

TEST(RVServerSignIn, QueueOfWaitingRequests)
{
    ServerFixture f({"--expire-once"});
    // Two requests without a token: one sign-in, then both in order; the
    // first is answered "expired" once, signs in again and runs again.
    auto first = pf::make<ServerLog>(), second = pf::make<ServerLog>();
    std::string order;
    auto a = f.server->requestRootURI(f.repo, first, nullptr);
    auto b = f.server->requestRootURI(f.repo, second, nullptr);
    // Without a token the request is parked and not sent, so it has no connection yet.
    EXPECT_FALSE(a->connection());
    EXPECT_EQ(2u, f.server->countOfRequestsAwaitingSignIn());
    // Kept in a local reference because the server drops its own once the sign-in is over.
    const pf::Ref<RVServerRequest> signIn = f.server->signInRequest();
    ASSERT_TRUE(signIn);
    ASSERT_TRUE(RvStandIn::runUntil([&] { return first->ends + second->ends == 2; }));
    // The expired answer and the second run leave no trace: the delegate hears one "began" and one
    // end.
    EXPECT_EQ("began;completed;", first->log);
    EXPECT_EQ("began;completed;", second->log);
    EXPECT_EQ("/", std::dynamic_pointer_cast<RVTextResponse>(a->response())->text);
    EXPECT_FALSE(f.credentials.token.empty());
    EXPECT_FALSE(f.server->signInRequest());

    // Sign-in and account creation carry no token, even while one is held;
    // the version comes first on every URL.
    auto quiet = pf::make<ServerLog>();
    // Both requests are created before the body runs, and the run loop isn't turned in between, so
    // each is aborted before an answer can be handled. Their URLs can then be read from the
    // connections.
    for (const pf::Ref<RVServerRequest>& r :
         {f.server->requestSignInWithEmail(u"user@example.org", kDigest, quiet, nullptr),
          f.server->requestCreateAccountForEmail(u"x@example.org", kDigest, quiet, nullptr)})
    {
        ASSERT_TRUE(r->connection());
        const std::string sent = r->connection()->originalRequest().url();
        EXPECT_EQ(std::string::npos, sent.find("token=")) << sent;
        EXPECT_NE(std::string::npos, sent.find("&version=1.5.0")) << sent;
        EXPECT_EQ(RVServerConnectUserAgentString(), r->connection()->originalRequest().valueForHttpHeaderField("User-Agent"));
        r->abort();
    }
    auto withToken = f.server->requestRootURI(f.repo, quiet, nullptr);
    // A token is held from the sign-in above, so this request gets its connection at once and
    // isn't parked.
    ASSERT_TRUE(withToken->connection());
    EXPECT_NE(std::string::npos, withToken->connection()->originalRequest().url().find("&version=1.5.0&token="));
    withToken->abort();
    // A wrong password: every waiting request fails with "Validation Failed"
    // and the token is cleared; a cancelled one is told it was cancelled
    // and never sent.
    f.credentials.token.clear();
    f.credentials.password = u"00000000000000000000000000000000";
    auto third = pf::make<ServerLog>(), fourth = pf::make<ServerLog>();
    f.server->requestRootURI(f.repo, third, nullptr);
    // Parked behind the same sign-in as the one before, which lets one failure and one
    // cancellation be told apart in the same queue.
    auto cancelled = f.server->requestRootURI(f.repo, fourth, nullptr);
    cancelled->cancel();
    // The cancellation is reported on a later turn here too, not from within cancel().
    EXPECT_EQ("", fourth->log);
    ASSERT_TRUE(RvStandIn::runUntil([&] { return third->ends + fourth->ends == 2; }));
    // No "began", because the request itself was never sent. The sign-in's own error is replaced
    // by this general one for those who waited.
    EXPECT_EQ("failed -1 \"Validation Failed\" \"-\";", third->log);
    EXPECT_EQ("cancelled;", fourth->log);
    EXPECT_TRUE(f.credentials.token.empty());
    EXPECT_EQ(0u, f.server->countOfRequestsAwaitingSignIn());
    // A later request starts a new sign-in.
    f.credentials.password = kDigest;
    auto fifth = pf::make<ServerLog>();
    f.server->requestRootURI(f.repo, fifth, nullptr);
    // The failed sign-in was released and does not block the queue, so a new one starts at once.
    EXPECT_TRUE(f.server->signInRequest());
    ASSERT_TRUE(waitForEnds(fifth));
    EXPECT_EQ("began;completed;", fifth->log);
}

TEST(RVServerSignIn, ASignInWithoutATokenFails)
{
    ServerFixture f({"--tokenless"});
    auto log = pf::make<ServerLog>();
    f.server->requestRootURI(f.repo, log, nullptr);
    ASSERT_TRUE(waitForEnds(log));
    // The service accepts the sign-in but sends no token. That counts as a failure, since the
    // waiting request would have nothing to go out with.
    EXPECT_EQ("failed -1 \"Validation Failed\" \"-\";", log->log);
    EXPECT_EQ(0u, f.server->countOfRequestsAwaitingSignIn());
    ZVError error;
    // The blocking call treats the missing token the same way and reports -1 through the error
    // argument.
    EXPECT_FALSE(f.server->requestSignInSync(&error));
    EXPECT_EQ(-1, error.code);
}

TEST(RVServerSignIn, BlockingCallsSignInThreeTimesAtMost)
{
    ServerFixture f({"--expire-always"});
    ZVError error;
    EXPECT_FALSE(f.server->requestRootURISync(f.repo, &error));
    EXPECT_EQ(43, error.code);
    // Each sign-in stores a token; each expired answer clears none here
    // (the blocking call does not park).
    EXPECT_EQ(RVServer::kMaxSyncSignIns, f.credentials.tokenChanges);
    // Sets the status by hand, so the answer of isReachable() doesn't depend on the machine the
    // test runs on.
    NetworkAvailability::setStatus(NetworkAvailability::NotReachable);
    EXPECT_FALSE(f.server->isReachable());
    NetworkAvailability::setStatus(NetworkAvailability::ReachableViaNetwork);
    EXPECT_TRUE(f.server->isReachable());
    // The override applies to the whole process and would otherwise decide reachability in the
    // tests that follow.
    NetworkAvailability::clearOverride();
}

TEST(RVServerSignIn, ARequestStillExpiredAfterFreshSignInsFails)
{
    // A service that answers every request "expired" right after each
    // successful sign-in: the parked request runs again after at most
    // three new sign-ins, then its delegate hears the service's error
    // (it used to be sent again without end).
    ServerFixture f({"--expire-always"});
    auto log = pf::make<ServerLog>();
    f.server->requestRootURI(f.repo, log, nullptr);
    ASSERT_TRUE(waitForEnds(log)) << log->log;
    // Only code and kind are compared, not the message. The code is the same 43 that the blocking
    // call reports.
    EXPECT_NE(std::string::npos, log->log.find("failed 43 ")) << log->log;
    EXPECT_EQ(1, log->ends);
    EXPECT_EQ(0u, f.server->countOfRequestsAwaitingSignIn());
    // After giving up, the server keeps neither a parked request nor a sign-in, so later requests
    // start from a clean state.
    EXPECT_FALSE(f.server->signInRequest());
}

TEST(RVServerSignIn, AccountRequests)
{
    ServerFixture f({"--empty", "/user/register"});
    auto log = pf::make<ServerLog>();
    // The request is kept because its typed response, with token and message, is read from it
    // after the end.
    auto signIn = f.server->requestSignInWithEmail(u"user@example.org", kDigest, log, nullptr);
    ASSERT_TRUE(waitForEnds(log));
    EXPECT_EQ("began;completed;", log->log);
    auto reply = std::dynamic_pointer_cast<RVServerSignInAccountResponse>(signIn->response());
    ASSERT_TRUE(reply);
    EXPECT_EQ(32u, reply->token().size());
    EXPECT_EQ(u"Welcome", reply->message());

    log = pf::make<ServerLog>();
    f.server->requestSignInWithEmail(u"user@example.org", u"WRONG", log, nullptr);
    ASSERT_TRUE(waitForEnds(log));
    // A sign-in sent directly reports the service's own code and words. "Validation Failed" is
    // only what requests waiting for a sign-in get to hear.
    EXPECT_EQ("began;failed 41 \"Server Error\" \"Wrong e-mail address or password\";", log->log);

    // 200 with an empty body: code 0, no reason.
    log = pf::make<ServerLog>();
    f.server->requestCreateAccountForEmail(u"new@example.org", kDigest, log, nullptr);
    ASSERT_TRUE(waitForEnds(log));
    EXPECT_EQ("began;failed 0 \"Server Error\" \"-\";", log->log);

    // "desc" stands in for a missing "ctext"; "info" with a token succeeds.
    const struct
    {
        std::string body, log;
    } replies[] = {
        {"{\"status\":\"err\",\"ccode\":41,\"desc\":\"no such user\"}", "began;failed 41 \"Server Error\" \"no such user\";"},
        {"{\"status\":\"err\",\"ccode\":41}", "began;failed 41 \"Server Error\" \"-\";"},
        {"{\"token\":\"T\"}", "began;completed;"},
    };
    // Without "ctext" and "desc" there is no reason at all, where a plain request would give the
    // general sentence. The last reply has no status and still completes, because it carries a
    // token.
    for (const auto& c : replies)
    {
        log = pf::make<ServerLog>();
        // Built by hand and pointed at the test path, so the account request's own reading of
        // replies is applied to any body the test chooses.
        f.server->send(pf::make<RVServerSignInAccountRequest>(
                           f.server, f.standIn.base() + "/test/reply?body=" + escaped(c.body), log, nullptr),
                       false);
        ASSERT_TRUE(waitForEnds(log));
        EXPECT_EQ(c.log, log->log) << c.body;
    }
    ZVError error;
    // Empty data gives no token and leaves the error without a domain, so a caller has to look at
    // the result and not at the error alone.
    EXPECT_FALSE(RVServerSignInAccountRequest::tokenFromRVServerSignInRequestNetyworkData({}, "utf-8", &error));
    EXPECT_TRUE(error.domain.empty());
}

TEST(RVServerSignIn, SignaturesCheckedByTheService)
{
    ServerFixture f;
    auto log = pf::make<ServerLog>();
    // The plus sign is there on purpose: unescaped in a query it is commonly read as a space, and
    // the service would then check the signature against another address.
    auto created = f.server->requestCreateAccountForEmail(u"new+one@example.org", kDigest, log, nullptr);
    ASSERT_TRUE(waitForEnds(log));
    EXPECT_EQ("began;completed;", log->log);
    EXPECT_EQ(32u, std::dynamic_pointer_cast<RVServerCreateAccountResponse>(created->response())->token().size());
    // The share's key signs the session token.
    f.credentials.token = std::dynamic_pointer_cast<RVServerCreateAccountResponse>(created->response())->token();
    log = pf::make<ServerLog>();
    // The URL is made after the new token has been stored in the credentials, because the
    // signature covers that token.
    f.server->send(pf::make<RVServerRequest>(f.server, RequestGenerationHelper::URLStringToShareItems(*f.server), log,
                                             nullptr),
                   true);
    ASSERT_TRUE(waitForEnds(log));
    EXPECT_EQ("began;completed;", log->log);

    // Other constants: the service refuses the signature.
    RVServiceConfiguration::reload("/nonexistent/service.plist");
    log = pf::make<ServerLog>();
    f.server->requestCreateAccountForEmail(u"other@example.org", kDigest, log, nullptr);
    ASSERT_TRUE(waitForEnds(log));
    EXPECT_EQ("began;failed 44 \"Server Error\" \"Wrong signature\";", log->log);
    // Brings the test's constants back for the whole process; with the others still loaded, later
    // signed requests would be refused.
    useTestServiceConfiguration();
}

TEST(RVServerSignIn, BlockingCalls)
{
    ServerFixture f({"--expire-once"});
    ZVError error;
    // The root after one expired session: a blocking sign-in, then again.
    std::optional<std::string> root = f.server->requestRootURISync(f.repo, &error);
    // ASSERT, because the next line reads the optional and must not run when it is empty.
    ASSERT_TRUE(root) << error.code;
    EXPECT_EQ("/", *root);
    EXPECT_FALSE(f.credentials.token.empty());
    f.credentials.password = u"00000000000000000000000000000000";
    // The blocking sign-in hands on the service's code 41, unlike the queue, which reports -1.
    EXPECT_FALSE(f.server->requestSignInSync(&error));
    EXPECT_EQ(41, error.code);
    // Without a token the service answers "expired" and the sign-in fails.
    f.credentials.token.clear();
    // The stored password is still the wrong one. The error that comes back is therefore the
    // sign-in's 41, not the 43 of the expired session that led to it.
    EXPECT_FALSE(f.server->requestRootURISync(f.repo, &error));
    EXPECT_EQ(41, error.code);
}

} // namespace server_request_test

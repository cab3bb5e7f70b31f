#include "foundation/base/tests/TempFolders.h"
#include "platform/network/PfUrlConnection.h"
#include "platform/network/tests/RvStandIn.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <fstream>
#include <gtest/gtest.h>
#include <stdlib.h>

namespace url_connection_test {

using namespace pf;

// Writes every report into one line and keeps the body.
class Recorder : public UrlConnectionDelegate
{
public:
    void connectionDidReceiveResponse(UrlConnection&, const UrlResponse& r) override
    {
        log += "response " + std::to_string(r.statusCode) + " " + r.textEncodingName + ";";
        response = r;
    }
    void connectionDidReceiveData(UrlConnection&, const uint8_t* data, size_t size) override
    {
        body.append(reinterpret_cast<const char*>(data), size);
    }
    void connectionDidSendBodyData(UrlConnection&, int64_t, int64_t total, int64_t expected) override
    {
        sent = total, expectedSend = expected;
    }
    void connectionDidFinishLoading(UrlConnection&) override
    {
        log += "finished;";
        ended = true;
    }
    void connectionDidFailWithError(UrlConnection&, const UrlError& e) override
    {
        log += "failed " + std::to_string(e.code) + ";";
        error = e;
        ended = true;
    }
    std::string log, body;
    UrlResponse response;
    UrlError error;
    int64_t sent = 0, expectedSend = 0;
    bool ended = false;
};

std::string run(const UrlRequest& request, Ref<Recorder>& recorder)
{
    recorder = make<Recorder>();
    Ref<UrlConnection> c = UrlConnection::start(request, recorder);
    // Nothing is reported from within start.
    EXPECT_EQ("", recorder->log);
    Ref<Recorder> r = recorder;
    EXPECT_TRUE(RvStandIn::runUntil([r] { return r->ended; }));
    EXPECT_FALSE(c->isRunning());
    return recorder->log;
}

class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = zvtest::tempPattern("zv-net-");
        path = mkdtemp(&pattern[0]);
    }
    ~TempFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string path;
};

TEST(PfUrlConnection, ExchangesWithTheStandIn)
{
    RvStandIn standIn;
    ASSERT_GT(standIn.port(), 0);
    Ref<Recorder> r;
    EXPECT_EQ("response 206 utf-8;finished;", run(UrlRequest(standIn.base() + "/test/reply?status=206&body=abc"), r));
    EXPECT_EQ("abc", r->body);
    EXPECT_EQ("3", r->response.valueForHeaderField("content-length"));
    // An error status is a response like any other; no charset, none named.
    EXPECT_EQ("response 500 ;finished;",
              run(UrlRequest(standIn.base() + "/test/reply?status=500&body=x&type=text/plain"), r));

    // Bodies from memory and from a file, with their byte counts.
    UrlRequest post(standIn.base() + "/test/upload");
    post.setHttpMethod("POST");
    post.setHttpBody(std::vector<uint8_t>(100000, 'a'));
    EXPECT_EQ("response 200 utf-8;finished;", run(post, r));
    EXPECT_NE(std::string::npos, r->body.find("\"bytes\": 100000")) << r->body;
    EXPECT_EQ(100000, r->sent);
    TempFolder folder;
    const std::string file = folder.path + "/body";
    std::ofstream(file) << std::string(300000, 'b');
    post.setHttpBodyFile(file, 300000);
    EXPECT_EQ("response 200 utf-8;finished;", run(post, r));
    EXPECT_NE(std::string::npos, r->body.find("\"bytes\": 300000")) << r->body;
    EXPECT_EQ(300000, r->sent);
    EXPECT_EQ(300000, r->expectedSend);
    // A file shorter than its declared length: the body stream is used up.
    post.setHttpBodyFile(file, 400000);
    EXPECT_EQ("failed -1021;", run(post, r));
    // The body is the file the request was given: another version put at
    // its path before the exchange (a save renamed over it, a writer into
    // it) is never sent cut to the first version's length, nor spliced.
    const std::string later = folder.path + "/later";
    for (bool renamed : {true, false})
    {
        std::ofstream(file, std::ios::trunc) << std::string(300000, 'b');
        post.setHttpBodyFile(file, 300000);
        if (renamed)
        {
            std::ofstream(later) << std::string(500000, 'c');
            ASSERT_EQ(0, std::rename(later.c_str(), file.c_str()));
        }
        else
            std::ofstream(file, std::ios::app) << std::string(200000, 'c');
        EXPECT_EQ("failed -1021;", run(post, r)) << renamed;
    }
    // Written into, the same length, once the exchange has opened it.
    std::ofstream(file, std::ios::trunc) << std::string(300000, 'b');
    post.setHttpBodyFile(file, 300000);
    r = make<Recorder>();
    Ref<UrlConnection> sending = UrlConnection::start(post, r);
    {
        std::fstream into(file, std::ios::in | std::ios::out | std::ios::binary);
        into.seekp(150000);
        into << std::string(1000, 'c');
    }
    struct timespec later2[2] = {{0, UTIME_OMIT}, {12345, 0}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, file.c_str(), later2, 0)); // a second's write may keep the time
    Ref<Recorder> rr = r;
    EXPECT_TRUE(RvStandIn::runUntil([rr] { return rr->ended; }));
    EXPECT_EQ("failed -1021;", r->log);

    // The blocking exchange.
    UrlResponse response;
    std::vector<uint8_t> data;
    UrlError error;
    ASSERT_TRUE(UrlConnection::sendSynchronousRequest(UrlRequest(standIn.base() + "/test/reply?body=sync"), response,
                                                      data, error));
    EXPECT_EQ(200, response.statusCode);
    EXPECT_EQ("sync", std::string(data.begin(), data.end()));
}

TEST(PfUrlConnection, RefusesAndMapsFailures)
{
    RvStandIn standIn;
    Ref<Recorder> r;
    const struct
    {
        std::string url;
        int64_t code;
    } cases[] = {
        // Plain http only to this machine's loopback address.
        {"http://example.com/user/login?email=a&password=b", kUrlErrorServerCertificateUntrusted},
        {"http://localhost:" + std::to_string(standIn.port()) + "/", kUrlErrorServerCertificateUntrusted},
        {"ftp://127.0.0.1/file", kUrlErrorUnsupportedURL},
        {"file:///etc/passwd", kUrlErrorUnsupportedURL},
        {"not a url", kUrlErrorBadURL},
        {"https://storage.zelvane.invalid/user/login", kUrlErrorCannotFindHost},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ("failed " + std::to_string(c.code) + ";", run(UrlRequest(c.url), r)) << c.url;
        // No error text holds the query.
        EXPECT_EQ(std::string::npos, r->error.description.find("password")) << r->error.description;
    }
    // Nothing listens on the port of a stand-in that has ended.
    int port = 0;
    {
        RvStandIn gone;
        port = gone.port();
    }
    EXPECT_EQ("failed -1004;", run(UrlRequest("http://127.0.0.1:" + std::to_string(port) + "/"), r));
    // No byte for a second: timed out.
    UrlRequest slow(standIn.base() + "/test/slow?seconds=4");
    slow.setTimeoutInterval(1);
    EXPECT_EQ("failed -1001;", run(slow, r));
    // Without a network the failure says so.
    UrlConnection::setReachabilityCheck([] { return false; });
    EXPECT_EQ("failed -1009;", run(UrlRequest("http://127.0.0.1:" + std::to_string(port) + "/"), r));
    UrlConnection::setReachabilityCheck(nullptr);
}

TEST(PfUrlConnection, CancelEndsWithoutAReport)
{
    RvStandIn standIn;
    auto recorder = make<Recorder>();
    Weak<Recorder> weak = recorder;
    Ref<UrlConnection> c = UrlConnection::start(UrlRequest(standIn.base() + "/test/slow?seconds=1"), recorder);
    recorder.reset();
    ASSERT_FALSE(weak.expired()); // the connection keeps its delegate
    for (int i = 0; i < 20; ++i)
        RunLoop::main().runOnce(0.01);
    c->cancel();
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(c->isRunning());
    for (int i = 0; i < 150; ++i)
        RunLoop::main().runOnce(0.01);
}

// Cancels its connection from within its first report.
class CancelsOnResponse : public Recorder
{
public:
    void connectionDidReceiveResponse(UrlConnection& c, const UrlResponse& r) override
    {
        Recorder::connectionDidReceiveResponse(c, r);
        c.cancel();
        ended = true;
    }
};

TEST(PfUrlConnection, CancelFromWithinAReport)
{
    RvStandIn standIn;
    auto recorder = make<CancelsOnResponse>();
    Ref<UrlConnection> c = UrlConnection::start(UrlRequest(standIn.base() + "/test/big?mib=2"), recorder);
    ASSERT_TRUE(RvStandIn::runUntil([&] { return recorder->ended; }));
    for (int i = 0; i < 50; ++i)
        RunLoop::main().runOnce(0.01);
    EXPECT_EQ("response 200 utf-8;", recorder->log);
    EXPECT_FALSE(c->isRunning());
}

std::string shell(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r"))
    {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

TEST(PfUrlConnection, SendsWhatCurlSends)
{
    RvStandIn standIn;
    Ref<Recorder> r;
    UrlRequest request(standIn.base() + "/test/echo?a=1");
    request.setValueForHttpHeaderField("com.zv.rv.ua {\"agent\":\"rvlib/2.0.0\"}", "User-Agent");
    request.setValueForHttpHeaderField("en,fr", "Accept-Language");
    ASSERT_EQ("response 200 utf-8;finished;", run(request, r));
    const std::string curl =
        shell("curl -s -v -H 'User-Agent: com.zv.rv.ua {\"agent\":\"rvlib/2.0.0\"}' -H 'Accept-Language: en,fr' '" +
              standIn.base() + "/test/echo?a=1' 2>&1");
    // curl -v shows what it sent ("> " lines); the stand-in echoes what
    // arrived from each of us.
    EXPECT_NE(std::string::npos, curl.find("> GET /test/echo?a=1 HTTP/1.1")) << curl;
    EXPECT_NE(std::string::npos, curl.find("> Accept-Language: en,fr")) << curl;
    const size_t echo = curl.find("{\"status\"");
    ASSERT_NE(std::string::npos, echo) << curl;
    EXPECT_EQ(curl.substr(echo, curl.find('\n', echo) + 1 - echo), r->body);
}

TEST(PfUrlConnection, VerifiesTls)
{
    TempFolder folder;
    const std::string d = folder.path;
    // A CA of our own and a server certificate it signs for 127.0.0.1 only.
    const std::string make =
        "cd '" + d + "' && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=ZvTestCA -keyout ca.key "
                     "-out ca.pem 2>/dev/null && openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout "
                     "server.key -out server.csr 2>/dev/null && printf 'subjectAltName=IP:127.0.0.1\\n' > ext && "
                     "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile ext "
                     "-out server.pem 2>/dev/null && echo ok";
    ASSERT_EQ("ok\n", shell(make));
    RvStandIn standIn({"--tls", d + "/server.pem", d + "/server.key"});
    ASSERT_GT(standIn.port(), 0);
    Ref<Recorder> r;
    const std::string url = standIn.base("https") + "/test/echo";
    EXPECT_EQ("failed -1202;", run(UrlRequest(url), r));
    UrlConnection::setAdditionalTrustedCAFile(d + "/ca.pem");
    EXPECT_EQ("response 200 utf-8;finished;", run(UrlRequest(url), r));
    // The certificate does not name "localhost".
    EXPECT_EQ("failed -1202;", run(UrlRequest(standIn.base("https", "localhost") + "/test/echo"), r));
    UrlConnection::setAdditionalTrustedCAFile("");
    EXPECT_EQ("failed -1202;", run(UrlRequest(url), r));
}

} // namespace url_connection_test

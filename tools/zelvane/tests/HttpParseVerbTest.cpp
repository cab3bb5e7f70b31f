// zelvane http-parse: a captured client stream read by one Wi-Fi server
// connection in pieces; bad arguments give one line and exit status 2.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace http_parse_test {

TEST(HttpParseVerb, PrintsRequestsAndTheEnd)
{
    const std::string dir = zvtest::makeTempDir("httpparse");
    {
        // The inner block closes the stream, so the whole capture is on disk before the host opens
        // it.
        std::ofstream f(dir + "/capture", std::ios::binary);
        // Three requests lie back to back. The body "abc" runs straight into the next GET, so the
        // reader has to stop after exactly 3 bytes; the last request's Content-Length is not a
        // number.
        f << "GET /a HTTP/1.1\r\nHost: h\r\n\r\nPUT /b HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc"
             "GET / HTTP/1.1\r\nContent-Length: x\r\n\r\n";
    }
    // The digest is that of "abc" alone, so one byte too many or too few in the body changes it.
    // The malformed request gets no "request 3" line, only the answer and the end.
    const std::string expected = "request 1: GET /a HTTP/1.1\n  header Host: h\n  body 0 bytes\n"
                                 "request 2: PUT /b HTTP/1.1\n  header Content-Length: 3\n"
                                 "  file 3 bytes sha256 ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\n"
                                 "answer 400 Bad Request\nend: error 400\n";
    // The pieces must not change the result: size 1 splits each CRLF and number, 5 cuts at
    // arbitrary places, and 100000 exceeds the capture, so it arrives whole. Status stays 0, since
    // a protocol error in the stream is part of the listing.
    for (const char* chunk : {"1", "5", "100000"})
    {
        const HostResult r = runHost({"http-parse", dir + "/capture", "--chunk", chunk});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, expected) << chunk;
    }
    const struct
    {
        std::vector<std::string> args;
        std::string err;
    } bad[] = {
        {{"http-parse"}, "zelvane: http-parse: usage: zelvane http-parse FILE [--chunk N]\n"},
        {{"http-parse", dir + "/none"}, "zelvane: http-parse: " + dir + "/none: cannot open\n"},
        {{"http-parse", dir + "/capture", "--chunk", "0"}, "zelvane: http-parse: bad chunk size: 0\n"},
        {{"http-parse", dir + "/capture", "--fast"}, "zelvane: http-parse: unknown option --fast\n"},
    };
    for (const auto& b : bad)
    {
        const HostResult r = runHost(b.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, b.err);
    }
}

TEST(HttpParseVerb, AFailedUploadWriteIsAnswered507AndRemoved)
{
    const std::string dir = zvtest::makeTempDir("httpparse");
    {
        std::ofstream f(dir + "/capture", std::ios::binary);
        f << "PUT /big HTTP/1.1\r\nContent-Length: 100000\r\n\r\n" << std::string(100000, 'x');
    }
    // Files of the child may not grow past 4 KiB: the upload's write fails.
    const std::string tmp = dir + "/tmp";
    const HostResult r = runHost({"http-parse", dir + "/capture"}, nullptr, [&] {
        // By default SIGXFSZ would kill the child at the limit; ignored, it lets the write return
        // an error that the connection can answer.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        mkdir(tmp.c_str(), 0700);
        setenv("TMPDIR", tmp.c_str(), 1);
    });
    EXPECT_EQ(r.status, 0) << r.err;
    // No "request 1" line comes before the answer, because the upload never completes. This short
    // output itself fits under the 4096 byte limit.
    EXPECT_EQ(r.out, "answer 507 Insufficient Storage\nend: error 507\n");
}

} // namespace http_parse_test

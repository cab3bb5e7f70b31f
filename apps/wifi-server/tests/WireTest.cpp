// The wire layer without sockets: byte ranges, phrases, responses, and one
// connection's reading side over captured client streams.
#include "apps/wifi-server/http/BytesRange.h"
#include "apps/wifi-server/http/HTTPCaptureParse.h"
#include "apps/wifi-server/http/HTTPConnection.h"
#include "apps/wifi-server/http/HTTPFileResponse.h"
#include "apps/wifi-server/http/HTTPMessage.h"
#include "apps/wifi-server/http/HTTPRequestFactory.h"
#include "apps/wifi-server/http/HTTPResponse.h"
#include "apps/wifi-server/tests/WifiTestSupport.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>

namespace {

// Feeds the bytes to the parser in pieces of the given size and returns its text listing. Tests
// compare listings made with different pieces to show that the place where a read ends does not
// change the outcome.
std::string capture(const std::string& bytes, size_t chunk, const std::string& folder = std::string())
{
    return httpParseCapture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), chunk, folder);
}

// The lines of a capture listing that hold the text.
std::string linesWith(const std::string& listing, const std::string& what)
{
    std::string out;
    size_t at = 0;
    while (at < listing.size())
    {
        size_t end = listing.find('\n', at);
        // A last line without a newline still counts, and it gets one in the result.
        if (end == std::string::npos)
            end = listing.size();
        const std::string line = listing.substr(at, end - at);
        if (line.find(what) != std::string::npos)
            out += line + "\n";
        at = end + 1;
    }
    return out;
}

} // namespace

// Some rows differ by little. Of 1000 bytes, the last 100 start at 1000 - 100 = 900, and an end
// past the file, even one too large for 64 bits, is cut to 999. A list whose ranges all lie past
// the end is U, but one with a range inside the file is W. The unit's case does not matter, and
// blanks after the "=" and a trailing comma are accepted.
TEST(WifiRanges, TableOfRangeValues)
{
    // R: the range is served (206); U: it cannot be (416); W: the value is
    // no range this server serves, the whole file is the answer (200).
    struct Case
    {
        const char* value;
        int64_t size;
        char answer;
        // Both offsets are inclusive, and they are compared only for R rows; the zeros in the
        // others are fillers.
        int64_t start, end;
    } cases[] = {
        {"bytes=0-99", 1000, 'R', 0, 99},       {"bytes=500-", 1000, 'R', 500, 999},
        {"bytes=-100", 1000, 'R', 900, 999},    {"bytes=-5000", 1000, 'R', 0, 999},
        {"bytes=900-5000", 1000, 'R', 900, 999}, {"bytes=1000-", 1000, 'U', 0, 0},
        {"bytes=0-0", 0, 'U', 0, 0},            {"bytes=-0", 1000, 'U', 0, 0},
        {"bytes=-10", 0, 'U', 0, 0},            {"bytes=1000-1100,2000-", 1000, 'U', 0, 0},
        {"bytes=0-1,5-6", 1000, 'W', 0, 0},     {"bytes=0-0,-1", 1000, 'W', 0, 0},
        {"bytes=2000-,5-6", 1000, 'W', 0, 0},   {"items=0-5", 1000, 'W', 0, 0},
        {"xbytes=0-5", 1000, 'W', 0, 0},        {"bytes=-", 1000, 'W', 0, 0},
        {"bytes=x-y", 1000, 'W', 0, 0},         {"bytes=5-2", 1000, 'W', 0, 0},
        {"bytes=--5", 1000, 'W', 0, 0},         {"bytes=", 1000, 'W', 0, 0},
        {"bytes=0-99999999999999999999999", 1000, 'R', 0, 999},
        {" Bytes = 0-9 ", 1000, 'W', 0, 0},     {"BYTES= 10 - 19 ,", 1000, 'R', 10, 19},
    };
    for (const Case& c : cases)
    {
        BytesRange r(c.value, c.size);
        // isIgnored is asked first, so U stands for a range that is neither ignored nor valid.
        const char answer = r.isIgnored() ? 'W' : r.isValid() ? 'R' : 'U';
        EXPECT_EQ(answer, c.answer) << c.value;
        if (c.answer == 'R')
        {
            EXPECT_EQ(r.startOffset(), c.start) << c.value;
            EXPECT_EQ(r.endOffset(), c.end) << c.value;
        }
    }
    // The two descriptions have the form of a Content-Range value: the unsatisfied one names just
    // the size, the other the inclusive offsets and the size.
    EXPECT_EQ(BytesRange("bytes=2000-", 1000).unsatisfiedDescription(), "bytes */1000");
    EXPECT_EQ(BytesRange("bytes=0-99", 1000).description(), "bytes 0-99/1000");
    EXPECT_FALSE(BytesRange::invalid().isValid());
    // Leading blanks are skipped and reading stops at the first character that is no digit.
    // Without a digit the result is -1, which keeps it apart from a real 0.
    EXPECT_EQ(BytesRange::longLongValueFromString("  42x"), 42);
    EXPECT_EQ(BytesRange::longLongValueFromString(""), -1);
}

TEST(WifiResponses, PhrasesAndSerializedMessages)
{
    EXPECT_EQ(HTTPResponse::statusDescriptionForCode(207).value_or(""), "Multi-Status");
    EXPECT_EQ(HTTPResponse::statusDescriptionForCode(423).value_or(""), "Locked");
    EXPECT_EQ(HTTPResponse::statusDescriptionForCode(413).value_or(""), "Request Entity Too Large");
    // The lookup has no entry for 431, yet the status line below still carries a phrase for it, so
    // an empty lookup does not mean an empty phrase.
    EXPECT_FALSE(HTTPResponse::statusDescriptionForCode(431));
    // Outside the table: the standard phrase.
    EXPECT_EQ(HTTPResponse(nullptr, 431).statusLine(), "HTTP/1.1 431 Request Header Fields Too Large");
    EXPECT_EQ(HTTPResponse(nullptr, 429).statusLine(), "HTTP/1.1 429 Too Many Requests");
    // For a code without a known phrase the blank after the number stays, since the status line's
    // grammar asks for it.
    EXPECT_EQ(HTTPResponse(nullptr, 599).statusLine(), "HTTP/1.1 599 ");

    HTTPDataResponse data(nullptr, 200);
    data.addHeader("Content-Type", "text/plain");
    // Header names match without regard to case: the second call replaces the first value, and the
    // later spelling is the one sent.
    data.addHeader("content-type", "text/html");
    data.setBodyData(std::string("abc"));
    // serialize builds the message and adds the Content-Length from the body, here 3 for "abc". It
    // runs after the headers and the body are set and before serializedData is read.
    data.serialize();
    EXPECT_EQ(data.serializedData(), "HTTP/1.1 200 OK\r\ncontent-type: text/html\r\nContent-Length: 3\r\n\r\nabc");
    HTTPDataResponse empty(nullptr, 204);
    // No body at all still yields an explicit Content-Length of 0.
    empty.setBodyData(std::nullopt);
    empty.serialize();
    EXPECT_EQ(empty.serializedData(), "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n");
}

// Follows file responses through sending: the pieces they read, then files that change under them,
// then opening by folder descriptor.
TEST(WifiResponses, FileResponsesReadPiecesNoLargerThanTheRange)
{
    WifiFolder folder;
    std::string content;
    // The letters repeat every 26 bytes, so a piece read from a wrong offset shows up unless it is
    // off by a multiple of 26.
    for (int i = 0; i < 100000; ++i)
        content += char('a' + i % 26);
    const std::string path = folder.root + "/f.bin";
    WifiFolder::write(path, content);
    struct Case
    {
        BytesRange range;
        size_t buffer;
        // The number of file reads for the range: 100000 bytes in pieces of 32768 take 4, bytes 10
        // to 40009 are 40000 bytes and take 2, and a range of 100 bytes gets a buffer of just 100
        // and one read.
        unsigned reads;
    } cases[] = {
        {BytesRange(100000), 32768, 4},
        {BytesRange("bytes=0-99", 100000), 100, 1},
        {BytesRange("bytes=10-40009", 100000), 32768, 2},
    };
    for (const Case& c : cases)
    {
        HTTPFileResponse r(nullptr, 206);
        ASSERT_TRUE(r.openFileStreamForPath(path, c.range));
        r.serialize();
        EXPECT_EQ(r.fileDataLength(), c.buffer);
        std::string sent;
        while (!r.isCompleted())
        {
            // bytes() is asked before bytesToSend() on each turn, and setBytesSent moves the
            // position on. Sending at most 4096 bytes a turn makes many turns share one piece, so
            // the read count checked below shows that a piece is not read again for each send.
            const uint8_t* p = r.bytes();
            ASSERT_NE(p, nullptr);
            const uint64_t n = std::min<uint64_t>(r.bytesToSend(), 4096);
            ASSERT_GT(n, 0u);
            sent.append(reinterpret_cast<const char*>(p), n);
            r.setBytesSent(r.bytesSent() + n);
        }
        EXPECT_EQ(r.fileReads(), c.reads);
        // The position counts the serialized header too, so what was sent starts with it and the
        // body begins after that length.
        const size_t header = r.serializedData().size();
        // endOffset is inclusive, hence the + 1: bytes 10 to 40009 are 40009 - 10 + 1 = 40000.
        EXPECT_EQ(sent.substr(header), content.substr(c.range.startOffset(), c.range.endOffset() - c.range.startOffset() + 1));
    }
    // A file that shrinks while it is sent fails the response.
    HTTPFileResponse r(nullptr, 200);
    ASSERT_TRUE(r.openFileStreamForPath(path, BytesRange(100000)));
    r.serialize();
    ASSERT_EQ(truncate(path.c_str(), 10), 0);
    // Marks the header as sent, so the next bytes() has to turn to the file, which now holds 10 of
    // the 100000 bytes.
    r.setBytesSent(r.serializedData().size());
    EXPECT_EQ(r.bytes(), nullptr);
    EXPECT_TRUE(r.hasFailed());
    // One written into while it is sent: the rest is not sent.
    WifiFolder::write(path, content);
    HTTPFileResponse w(nullptr, 200);
    ASSERT_TRUE(w.openFileStreamForPath(path, BytesRange(100000)));
    w.serialize();
    w.setBytesSent(w.serializedData().size());
    ASSERT_NE(w.bytes(), nullptr);
    // Takes the first piece as sent, so the next bytes() needs a further read, and that read comes
    // after the change made below.
    w.setBytesSent(w.bytesSent() + w.bytesToSend());
    {
        // Opening for both reading and writing keeps the old content. 100 bytes in the middle are
        // overwritten, so the file keeps its length and its size cannot give the change away.
        std::fstream into(path, std::ios::in | std::ios::out | std::ios::binary);
        into.seekp(50000);
        into << std::string(100, '!');
    }
    // The first entry is the access time, left alone by UTIME_OMIT; the second sets the
    // modification time to a value that surely differs from the one at opening.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}}; // a write within the same tick keeps the time
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_EQ(w.bytes(), nullptr);
    EXPECT_TRUE(w.hasFailed());
    EXPECT_FALSE(HTTPFileResponse(nullptr, 200).openFileStreamForPath(folder.root + "/missing", BytesRange(1)));
    // From an open folder a link is never followed, wherever it points.
    ASSERT_EQ(symlink("f.bin", (folder.root + "/link").c_str()), 0);
    // The responses are given this descriptor to open names in, and the test itself closes it at
    // the end.
    const int dir = open(folder.root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_TRUE(HTTPFileResponse(nullptr, 200).openFileStreamAt(dir, "f.bin", folder.root + "/f.bin", BytesRange(10)));
    EXPECT_FALSE(HTTPFileResponse(nullptr, 200).openFileStreamAt(dir, "link", folder.root + "/link", BytesRange(10)));
    close(dir);
}

TEST(WifiConnection, FileHeaderAndFirstBodySliceInOneWrite)
{
    // A stream that keeps each write apart.
    class Writes : public ScriptedStream
    {
    public:
        ssize_t write(const uint8_t* bytes, size_t length) override
        {
            // Records the boundaries between writes, which the joined output of the base class
            // loses.
            writes.emplace_back(reinterpret_cast<const char*>(bytes), length);
            return ScriptedStream::write(bytes, length);
        }
        std::vector<std::string> writes;
    };
    // The response is handed to the connection directly, so no request arrives and both methods
    // can stay empty.
    class NoServer : public HTTPServerConnectionDelegate
    {
    public:
        void httpConnectionDidRecieveHttpRequest(HTTPConnection&, const pf::Ref<HTTPRequest>&) override {}
        pf::Ref<HTTPRequest> createNewHttpRequestFromInputBuffer(InputBuffer&, ZVError*) override { return nullptr; }
    } server;
    WifiFolder folder;
    const std::string content(10240, 'z');
    WifiFolder::write(folder.root + "/f.bin", content);
    auto stream = pf::make<Writes>();
    auto connection = pf::make<HTTPConnection>(&server, std::vector<uint8_t>(), stream);
    connection->open(nullptr);
    auto r = pf::make<HTTPFileResponse>(nullptr, 200);
    ASSERT_TRUE(r->openFileStreamForPath(folder.root + "/f.bin", BytesRange(int64_t(content.size()))));
    r->addHeader("Content-Length", std::to_string(content.size()));
    connection->handleResponse(r);
    // The response goes out through work on the main loop; running it until idle lets the
    // remaining slices follow before anything is checked.
    pf::RunLoop::main().runUntilIdle();
    ASSERT_FALSE(stream->writes.empty());
    const std::string& first = stream->writes[0];
    const size_t end = first.find("\r\n\r\n");
    ASSERT_NE(end, std::string::npos);
    // What follows the header's closing 4 bytes in the first write must be exactly one slice. The
    // content must not be shorter than a slice, or this could not hold.
    EXPECT_EQ(first.size() - end - 4, HTTPConnection::kWriteSliceLength);
    // The joined writes must give the whole file, so the slice sent with the header is neither
    // repeated nor lost.
    EXPECT_EQ(stream->output.substr(stream->output.find("\r\n\r\n") + 4), content);
    connection->close();
}

// A blank before the colon, a second blank in the request line, a bare line feed or a field
// without a colon makes a block malformed. Any minor version of HTTP/1 shown here is accepted,
// other major versions are not supported. A block that is wrong in both ways counts as malformed,
// as the last row shows.
TEST(WifiParsing, HeaderBlocksTable)
{
    struct Case
    {
        const char* block;
        HTTPMessage::ParseResult result;
    } cases[] = {
        {"GET / HTTP/1.1\r\nHost: a\r\n\r\n", HTTPMessage::ParseResult::Complete},
        {"GET / HTTP/1.1\r\nX: a\r\n  b\r\n\r\n", HTTPMessage::ParseResult::Complete},
        {"GET /  HTTP/1.1\r\n\r\n", HTTPMessage::ParseResult::Malformed},
        {"GET / HTTP/1.1\r\nHost : a\r\n\r\n", HTTPMessage::ParseResult::Malformed},
        {"GET / HTTP/1.1\r\nHost\r\n\r\n", HTTPMessage::ParseResult::Malformed},
        {"GET / HTTP/1.1\nHost: a\r\n\r\n", HTTPMessage::ParseResult::Malformed},
        {"G(T / HTTP/1.1\r\n\r\n", HTTPMessage::ParseResult::Malformed},
        {"GET / FTP/1.1\r\n\r\n", HTTPMessage::ParseResult::Malformed},
        {"GET / HTTP/1.0\r\n\r\n", HTTPMessage::ParseResult::Complete},
        {"GET / HTTP/1.9\r\n\r\n", HTTPMessage::ParseResult::Complete},
        {"GET / HTTP/2.0\r\nHost: a\r\n\r\n", HTTPMessage::ParseResult::VersionNotSupported},
        {"GET / HTTP/9.9\r\n\r\n", HTTPMessage::ParseResult::VersionNotSupported},
        {"GET / HTTP/0.9\r\n\r\n", HTTPMessage::ParseResult::VersionNotSupported},
        {"GET / HTTP/2.0\r\nHost : a\r\n\r\n", HTTPMessage::ParseResult::Malformed},
    };
    for (const Case& c : cases)
    {
        HTTPMessage m;
        const std::string s = c.block;
        EXPECT_EQ(HTTPMessage::parseRequestHead(reinterpret_cast<const uint8_t*>(s.data()), s.size(), m), c.result) << s;
    }
    HTTPMessage m;
    const std::string folded = "PUT /a%20b HTTP/1.1\r\nX: a\r\n  b\r\ncontent-length: 5\r\n\r\n";
    ASSERT_EQ(HTTPMessage::parseRequestHead(reinterpret_cast<const uint8_t*>(folded.data()), folded.size(), m),
              HTTPMessage::ParseResult::Complete);
    // The line break and the two blanks of the continuation line become one blank, giving "a b".
    EXPECT_EQ(m.headerValue("x").value_or(""), "a b");
    EXPECT_EQ(m.headerValue("Content-Length").value_or(""), "5");
    // The target is kept as received: %20 is not decoded at this stage.
    EXPECT_EQ(m.target, "/a%20b");
}

TEST(WifiConnection, PipelinedRequestsAndBodiesInOneRead)
{
    // Two GETs, a GET with a 5-byte body, a POST with a form and a request
    // right behind it; all in one read, then the same a byte per read.
    const std::string form = "--XyZ\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nhello\r\n--XyZ--\r\n";
    // The lower-case "get" is accepted and listed as sent. The form's charset value contains an
    // equals sign itself, so the boundary has to be found behind it. No separator stands between a
    // body and the next request, so an error of one byte in a length would spoil the request after
    // it.
    const std::string stream = "GET /one HTTP/1.1\r\nHost: h\r\n\r\nget /two HTTP/1.1\r\n\r\n"
                               "GET /body HTTP/1.1\r\nContent-Length: 5\r\n\r\n12345"
                               "POST /form HTTP/1.1\r\nContent-Type: multipart/form-data; charset=x=y; boundary=XyZ\r\n"
                               "Content-Length: " +
                               std::to_string(form.size()) + "\r\n\r\n" + form + "OPTIONS * HTTP/1.1\r\n\r\n";
    // The piece size is larger than the stream, so one read holds it all; this listing is the
    // reference for the smaller pieces.
    const std::string whole = capture(stream, 1 << 20);
    EXPECT_EQ(linesWith(whole, "request "), "request 1: GET /one HTTP/1.1\nrequest 2: get /two HTTP/1.1\n"
                                             "request 3: GET /body HTTP/1.1\nrequest 4: POST /form HTTP/1.1\n"
                                             "request 5: OPTIONS * HTTP/1.1\n");
    EXPECT_NE(whole.find("request 3: GET /body HTTP/1.1\n  header Content-Length: 5\n  body 5 bytes\n"), std::string::npos);
    EXPECT_NE(whole.find("  part 1\n    header Content-Disposition: form-data; name=\"a\"\n    data 5 bytes\n"),
              std::string::npos);
    // The input stops between two requests, which is an ordinary end and not one inside a request.
    EXPECT_NE(whole.find("end: input ended\n"), std::string::npos) << whole;
    EXPECT_EQ(capture(stream, 1), whole);
    // Pieces of 7 bytes cut through request lines, fields and boundaries at shifting places, and
    // several still hold the end of one element and the start of the next.
    EXPECT_EQ(capture(stream, 7), whole);
}

// Chunk sizes are hexadecimal in either case: 5 + A (10) + 1a (26) = 41 bytes. Whatever follows a
// ";" on a size line is ignored, and the trailer field after the last chunk is taken up before the
// next request.
TEST(WifiConnection, ChunkedUploadSplitAtEveryBytePosition)
{
    WifiFolder folder;
    const std::string body =
        "5\r\nhello\r\nA;ext=1\r\n0123456789\r\n1a ;e\r\nabcdefghijklmnopqrstuvwxyz\r\n0\r\nX-T: 1\r\n\r\n";
    // The extra line break after the body puts an empty line before the next request line, and the
    // parser must skip it.
    const std::string stream =
        "PUT /f HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" + body + "\r\nGET /after HTTP/1.1\r\n\r\n";
    const std::string expected = capture(stream, 1 << 20, folder.root);
    // sha256 of "hello0123456789abcdefghijklmnopqrstuvwxyz"
    EXPECT_NE(expected.find("file 41 bytes sha256 "), std::string::npos) << expected;
    EXPECT_NE(expected.find("request 2: GET /after"), std::string::npos) << expected;
    // Pieces of every length: every byte position is the end of a first read.
    for (size_t split = 1; split < stream.size(); ++split)
        EXPECT_EQ(capture(stream, split, folder.root), expected) << "split " << split;
    EXPECT_EQ(capture(stream, 1, folder.root), expected);
    // A PUT of length 0 is complete at once, with an empty file.
    EXPECT_NE(capture("PUT /e HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 100, folder.root)
                  .find("file 0 bytes sha256 e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"),
              std::string::npos);
    // The listings above reported received files, yet the folder is empty: none of them outlives
    // its capture.
    EXPECT_EQ(folder.listing(), "");
}

TEST(WifiConnection, MultipartFilePartOneBytePerRead)
{
    WifiFolder folder;
    std::string file;
    for (int i = 0; i < 3000; ++i)
        file += char(i * 7);
    // The first part has no filename and is listed as data; the second has one and is listed as a
    // file. The line break before a boundary belongs to the boundary, so "x.doc" counts 5 bytes
    // and the file exactly 3000.
    const std::string body = "--b0undary\r\nContent-Disposition: form-data; name=\"encoded_file_names\"\r\n\r\nx.doc\r\n"
                             "--b0undary\r\nContent-Disposition: form-data; name=\"datafile[]\"; filename=\"x.doc\"\r\n"
                             "Content-Type: application/octet-stream\r\n\r\n" +
                             file + "\r\n--b0undary--\r\n";
    const std::string stream = "POST / HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=b0undary\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\n\r\n" + body;
    const std::string whole = capture(stream, 1 << 20, folder.root);
    EXPECT_NE(whole.find("  part 1\n    header Content-Disposition: form-data; name=\"encoded_file_names\"\n    data 5 bytes\n"),
              std::string::npos)
        << whole;
    EXPECT_NE(whole.find("    file 3000 bytes sha256 "), std::string::npos) << whole;
    EXPECT_EQ(capture(stream, 1, folder.root), whole);
    // Without Content-Length the form ends at its closing delimiter.
    const std::string open = "POST / HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=b0undary\r\n\r\n" + body;
    const std::string openOut = capture(open, 1, folder.root);
    EXPECT_NE(openOut.find("    file 3000 bytes sha256 "), std::string::npos) << openOut;
    EXPECT_EQ(folder.listing(), "");
}

// Each row must be refused while it is read, before a request is handed on. A row exceeds a limit
// or breaks the framing, and the code tells which: 431 for header fields, 414 for the target, 413
// for bodies, 400 for framing that cannot be read.
TEST(WifiConnection, BoundsAndFramingAreAnsweredThenClosed)
{
    WifiFolder folder;
    // 71680 bytes, used both as a request body and as a form part without a filename; each is
    // refused with 413.
    const std::string big(70 * 1024, 'x');
    std::string manyFields = "GET / HTTP/1.1\r\n";
    for (int i = 0; i < 101; ++i)
        manyFields += "X-" + std::to_string(i) + ": 1\r\n";
    manyFields += "\r\n";
    std::string tenThousandFields = "GET / HTTP/1.1\r\n";
    // Each field is 6 bytes, so 10000 of them make about 60000 bytes: many small fields, where the
    // first row of the table has a single huge one.
    for (int i = 0; i < 10000; ++i)
        tenThousandFields += "X: 1\r\n";
    tenThousandFields += "\r\n";
    std::string manyParts;
    for (int i = 0; i < 1001; ++i)
        manyParts += "--B\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nv\r\n";
    manyParts += "--B--\r\n";
    const std::string bigPart = "--B\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n" + big + "\r\n--B--\r\n";
    struct Case
    {
        // Some rows are settled by a number alone. The chunk size 100000000 is hexadecimal for 4
        // GiB, and 5000000000 is a declared length; both get 413 though hardly any data follows.
        // Eighteen f digits need 72 bits, more than a 64-bit number holds, and count as a bad size
        // (400), not as a large one. Giving both a length and a transfer coding is refused, since
        // the two could disagree about where the body ends.
        std::string stream;
        const char* answer;
    } cases[] = {
        {"GET / HTTP/1.1\r\nX: " + std::string(1 << 20, 'a') + "\r\n\r\n", "answer 431"},
        {manyFields, "answer 431"},
        {tenThousandFields, "answer 431"},
        {"PUT /f HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n100000000\r\n", "answer 413"},
        {"GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n", "answer 414"},
        {"GET /" + std::string(40000, 'a') + " HTTP/1.1\r\n\r\n", "answer 414"},
        {"PROPFIND / HTTP/1.1\r\nContent-Length: " + std::to_string(big.size()) + "\r\n\r\n" + big, "answer 413"},
        {"BREW / HTTP/1.1\r\nContent-Length: 70000\r\n\r\n", "answer 413"},
        {"PUT /f HTTP/1.1\r\nContent-Length: 5000000000\r\n\r\nabc", "answer 413"},
        {"POST / HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=B\r\n\r\n" + manyParts, "answer 413"},
        {"POST / HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=B\r\n\r\n" + bigPart, "answer 413"},
        {"PUT /f HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffffff\r\n", "answer 400"},
        {"PUT /f HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhelloXX0\r\n\r\n", "answer 400"},
        {"PUT /f HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", "answer 400"},
        // chunk-size is hexadecimal digits alone: no "0x", no blank before
        // them, none after them but before a ";".
        {"PUT /f HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0x5\r\nhello\r\n0\r\n\r\n", "answer 400"},
        {"PUT /f HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n 5 \r\nhello\r\n0\r\n\r\n", "answer 400"},
        {"PUT /f HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n 5\r\nhello\r\n0\r\n\r\n", "answer 400"},
        {"PUT /f HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5 \r\nhello\r\n0\r\n\r\n", "answer 400"},
        {"PUT /f HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n+5\r\nhello\r\n0\r\n\r\n", "answer 400"},
        {"GET / HTTP/2.0\r\nHost: a\r\n\r\n", "answer 505"},
        {"GET / HTTP/9.9\r\n\r\n", "answer 505"},
        {"PUT /f HTTP/1.1\r\nContent-Length: 5x\r\n\r\n", "answer 400"},
        {"PUT /f HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\nhello", "answer 400"},
        {"PUT /f HTTP/1.1\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n", "answer 400"},
        {"PUT /f HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", "answer 501"},
        {"GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", "answer 411"},
        {"POST / HTTP/1.1\r\nContent-Type: multipart/form-data\r\nContent-Length: 3\r\n\r\nabc", "answer 400"},
        {"POST / HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=B\r\nContent-Length: 3\r\n\r\nabc", "answer 400"},
    };
    for (const Case& c : cases)
    {
        const std::string out = capture(c.stream, 4096, folder.root);
        // The blank after the code makes sure that the number is complete and that a phrase
        // follows it.
        EXPECT_NE(out.find(std::string(c.answer) + " "), std::string::npos) << c.answer << "\n" << out.substr(0, 400);
        EXPECT_NE(out.find("end: error "), std::string::npos) << out.substr(0, 400);
        // The request must not appear in the listing, so a refused one is not also delivered.
        EXPECT_EQ(out.find("request 1:"), std::string::npos) << out.substr(0, 400);
        // Several rows break off inside a PUT body; whatever had been received must be gone.
        EXPECT_EQ(folder.listing(), "") << c.answer;
    }
    // Same length twice is one length; an unreadable block closes without answer.
    EXPECT_NE(capture("PUT /f HTTP/1.1\r\nContent-Length: 2, 2\r\n\r\nab", 100, folder.root).find("file 2 bytes"),
              std::string::npos);
    const std::string bad = capture("GET / HTTP/1.1\r\nBad Header\r\n\r\n", 100);
    // The whole listing is compared, so an answer line before the end would fail the test.
    EXPECT_EQ(bad, "end: error 1\n");
}

TEST(WifiConnection, ShortBodiesLeaveNoFileAndContinueIsAnswered)
{
    WifiFolder folder;
    // 9 of the 100 announced bytes arrive. The listing holds nothing but the end line, so a
    // partial body is not passed on as a request.
    const std::string shortBody = capture("PUT /f HTTP/1.1\r\nContent-Length: 100\r\n\r\nonly this", 3, folder.root);
    EXPECT_EQ(shortBody, "end: input ended inside a request\n");
    const std::string shortForm =
        capture("POST / HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=B\r\n\r\n--B\r\n"
                "Content-Disposition: form-data; name=\"f\"; filename=\"a\"\r\n\r\npartial",
                5, folder.root);
    EXPECT_EQ(shortForm, "end: input ended inside a request\n");
    EXPECT_EQ(folder.listing(), "");

    // The interim answer belongs to the first request and does not replace it: the 3 bytes are
    // still taken as its body. The two empty lines after them are skipped, and the GET is counted
    // as request 2.
    const std::string expect =
        capture("PUT /f HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 3\r\n\r\nabc\r\n\r\nGET / HTTP/1.1\r\n\r\n", 1,
                folder.root);
    EXPECT_NE(expect.find("answer 100 Continue\n"), std::string::npos) << expect;
    EXPECT_NE(expect.find("request 2: GET / HTTP/1.1"), std::string::npos) << expect;
    // Connection: close stops the reading of requests already buffered.
    const std::string close = capture("GET /a HTTP/1.1\r\nConnection: close\r\n\r\nGET /b HTTP/1.1\r\n\r\n", 1 << 16);
    EXPECT_EQ(linesWith(close, "request "), "request 1: GET /a HTTP/1.1\n");
    EXPECT_NE(close.find("end: closed by the server"), std::string::npos) << close;
    // HTTP/1.0 closes after each answer unless it asks to keep the connection.
    EXPECT_EQ(linesWith(capture("GET /a HTTP/1.0\r\n\r\nGET /b HTTP/1.0\r\n\r\n", 1 << 16), "request "),
              "request 1: GET /a HTTP/1.0\n");
    // The second request is HTTP/1.1 and is served although it came on a connection opened with
    // 1.0: each request is judged by its own version and its Connection field.
    EXPECT_EQ(linesWith(capture("GET /a HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\nGET /b HTTP/1.1\r\n\r\n", 1 << 16),
                        "request "),
              "request 1: GET /a HTTP/1.0\nrequest 2: GET /b HTTP/1.1\n");
    // Also when more than the buffer holds follows it.
    const std::string flood = capture("GET /a HTTP/1.1\r\nConnection: close\r\n\r\n" + std::string(100000, 'x'), 1 << 20);
    EXPECT_EQ(flood, "request 1: GET /a HTTP/1.1\n  header Connection: close\n  body 0 bytes\nend: closed by the server\n");
}

namespace {

// Answers complete requests with 200 and refuses /deny from its headers alone. The count covers
// complete requests, so one refused early does not add to it.
class CountingServer : public HTTPServerConnectionDelegate
{
public:
    void httpConnectionDidRecieveHttpRequest(HTTPConnection& c, const pf::Ref<HTTPRequest>& r) override
    {
        ++requests;
        auto response = pf::make<HTTPDataResponse>(r, 200);
        response->setBodyData(std::string("ok"));
        c.handleResponse(response);
    }
    // Leaves the building of requests to the real factory, so the tests below run the real parsing
    // of heads and bodies.
    pf::Ref<HTTPRequest> createNewHttpRequestFromInputBuffer(InputBuffer& b, ZVError* e) override
    {
        return factory.createNewHttpRequestFromInputBuffer(b, e);
    }
    pf::Ref<HTTPResponse> httpConnectionDidReceiveHeaders(HTTPConnection&, const pf::Ref<HTTPRequest>& r,
                                                         HTTPBodyContext&) override
    {
        // Null lets the connection go on and read the body. A response is sent at once, with the
        // body still to come, and that is how the tests below reach the skipping of a body.
        if (r->url() != "/deny")
            return nullptr;
        auto response = pf::make<HTTPDataResponse>(r, 403);
        response->setBodyData(std::nullopt);
        return response;
    }
    HTTPRequestFactory factory;
    int requests = 0;
};

} // namespace

TEST(WifiConnection, TimeoutsOnTheVirtualClock)
{
    pf::VirtualClock clock;
    // Installed before the first connection is made, so that its timers run on this clock and the
    // test passes through minutes without waiting.
    clock.install();
    CountingServer server;
    {
        // A header block that does not complete within 30 s.
        auto stream = pf::make<ScriptedStream>();
        auto c = pf::make<HTTPConnection>(&server, std::vector<uint8_t>(), stream);
        c->open(nullptr);
        stream->input = "GET / HTTP/1.1\r\nHo";
        c->readRequest();
        clock.advance(29);
        // More of the header arrives at 29 s, but the block is still without its closing empty
        // line. At 31 s the connection is closed, so new bytes do not restart the 30 s.
        stream->input = "st: a\r\n";
        c->readRequest();
        EXPECT_TRUE(c->isOpen());
        clock.advance(2);
        EXPECT_FALSE(c->isOpen());
        EXPECT_EQ(server.requests, 0);
    }
    {
        // A connection that sends nothing within 10 s, and a body slower
        // than 1024 bytes in 10 s (an answered one being skipped too).
        struct Case
        {
            const char* head;
            // Null marks the connection that stays silent; otherwise this is what arrives once a
            // second.
            const char* trickle;
        } cases[] = {
            {"", nullptr},
            {"PROPFIND / HTTP/1.1\r\nContent-Length: 5000\r\n\r\n", "x"},
            {"PUT /deny HTTP/1.1\r\nContent-Length: 5000\r\n\r\n", "x"},
        };
        for (const Case& k : cases)
        {
            auto stream = pf::make<ScriptedStream>();
            auto c = pf::make<HTTPConnection>(&server, std::vector<uint8_t>(), stream);
            c->open(nullptr);
            stream->input = k.head;
            c->readRequest();
            // Nine seconds with one byte each: 9 bytes, far below the 1024 that 10 s must bring.
            for (int i = 0; i < 9 && k.trickle; ++i)
            {
                clock.advance(1);
                stream->input = k.trickle;
                c->readRequest();
            }
            // A silent connection stands at 9.5 s here and must still be open; one more second
            // takes it past 10. A trickling one is at 10.5 s, is not checked yet, and must be
            // closed by 19.5 s.
            clock.advance(k.trickle ? 1.5 : 9.5);
            EXPECT_TRUE(k.trickle || c->isOpen()) << k.head;
            clock.advance(k.trickle ? 9 : 1);
            EXPECT_FALSE(c->isOpen()) << k.head;
        }
        // The PROPFIND never got its full body, and the PUT was refused from its headers, so
        // neither was counted.
        EXPECT_EQ(server.requests, 0);
        // A body at 200 bytes a second goes through.
        auto stream = pf::make<ScriptedStream>();
        auto c = pf::make<HTTPConnection>(&server, std::vector<uint8_t>(), stream);
        c->open(nullptr);
        stream->input = "PROPFIND / HTTP/1.1\r\nContent-Length: 6000\r\n\r\n";
        c->readRequest();
        // 30 turns of 200 bytes make exactly the 6000 announced. Any 10 s bring about 2000 bytes,
        // above the 1024 needed, so a body may take 30 s as long as it keeps moving.
        for (int i = 0; i < 30; ++i)
        {
            clock.advance(1);
            stream->input = std::string(200, 'x');
            c->readRequest();
        }
        EXPECT_EQ(server.requests, 1);
        EXPECT_TRUE(c->isOpen());
        c->close();
        // Back to zero, because the next block expects exactly one request. The connection was
        // still open and is closed first.
        server.requests = 0;
    }
    {
        // Idle for 120 s after a request.
        auto stream = pf::make<ScriptedStream>();
        auto c = pf::make<HTTPConnection>(&server, std::vector<uint8_t>(), stream);
        c->open(nullptr);
        stream->input = "GET / HTTP/1.1\r\n\r\n";
        c->readRequest();
        clock.advance(60);
        EXPECT_EQ(server.requests, 1);
        EXPECT_NE(stream->output.find("HTTP/1.1 200 OK"), std::string::npos);
        EXPECT_TRUE(c->isOpen());
        // 60 + 59 = 119 s after the request the connection must still be open; 2 s more make 121,
        // past the limit of 120.
        clock.advance(59);
        EXPECT_TRUE(c->isOpen());
        clock.advance(2);
        EXPECT_FALSE(c->isOpen());
    }
    {
        // An early answer skips a small body and serves the next request;
        // a large one is answered and the connection closes.
        auto stream = pf::make<ScriptedStream>();
        auto c = pf::make<HTTPConnection>(&server, std::vector<uint8_t>(), stream);
        c->open(nullptr);
        // The next request follows the 4 body bytes without a gap. Skipping one byte too many or
        // too few would garble it, and the 200 below would be missing.
        stream->input = "PUT /deny HTTP/1.1\r\nContent-Length: 4\r\n\r\nbodyGET / HTTP/1.1\r\n\r\n";
        c->readRequest();
        clock.advance(0.1);
        // Position 0 means that the 403 is the very first thing written; the 200 can only come
        // after it.
        EXPECT_EQ(stream->output.find("HTTP/1.1 403 Forbidden"), 0u) << stream->output;
        EXPECT_NE(stream->output.find("HTTP/1.1 200 OK"), std::string::npos) << stream->output;
        EXPECT_TRUE(c->isOpen());
        // None of the 100000 bytes is sent. The connection must close right after its answer
        // instead of waiting for them.
        stream->input = "PUT /deny HTTP/1.1\r\nContent-Length: 100000\r\n\r\n";
        c->readRequest();
        clock.advance(0.1);
        EXPECT_FALSE(c->isOpen());
    }
    {
        // A body skipped after an early answer is no activity: the
        // connection counts as idle, and 120 s after the answer it closes,
        // however steadily the body trickles (1,100 bytes every 9 s).
        auto stream = pf::make<ScriptedStream>();
        auto c = pf::make<HTTPConnection>(&server, std::vector<uint8_t>(), stream);
        c->open(nullptr);
        stream->input = "PUT /deny HTTP/1.1\r\nContent-Length: 60000\r\n\r\n";
        c->readRequest();
        clock.advance(0.1);
        EXPECT_EQ(stream->output.find("HTTP/1.1 403 Forbidden"), 0u) << stream->output;
        const double answered = pf::Clock::current().now();
        // The bound of 200 s ends the loop if the connection never closes, so a failure shows up
        // in the checks below and not as a hang.
        while (c->isOpen() && pf::Clock::current().now() - answered < 200)
        {
            EXPECT_TRUE(c->isIdle());
            // 1100 bytes in 9 s are more than the 1024 asked for in 10 s, so the limit on slow
            // bodies is not what closes this connection. Fourteen turns bring 15400 of the 60000
            // bytes, so the body does not end first either.
            stream->input = std::string(1100, 'x');
            c->readRequest();
            clock.advance(9);
        }
        EXPECT_FALSE(c->isOpen());
        // The loop looks at the connection in steps of 9 s, so a close at the idle limit may be
        // noticed up to one step later.
        EXPECT_LE(pf::Clock::current().now() - answered, HTTPConnection::kIdleTimeout + 9);
    }
    // The clock is a local object and has to be uninstalled before it is destroyed. The test uses
    // EXPECT and no ASSERT, so a failed check does not return early past this line; keep it so.
    pf::Clock::install(nullptr);
}

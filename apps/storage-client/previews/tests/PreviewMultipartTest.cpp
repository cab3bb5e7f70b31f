// The streamed reader of preview batches, fed whole, byte by byte and split
// at every position; its bounds against endless and oversized input.
#include "apps/storage-client/previews/RVPreviewFilesRequest.h"
#include "platform/graphics/PgImage.h"
#include "platform/ui/PfImage.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace preview_multipart_test {

// Builds multipart preview responses by hand, with real PNG pictures and a JSON list of pages, and
// checks what the reader makes of them. The JSON part comes first because later picture parts are
// matched by name to the records it lists. A matched and decoded picture is handed to the callback
// and its record removed; records still unanswered at the end stay in the reader. The helpers
// flatten both into strings, so that a body fed whole can be compared with the same body cut
// anywhere. The remaining tests cover malformed parts, early ends and size limits.
void pngChunk(std::string& out, const char* kind, const std::string& data)
{
    auto be32 = [&out](uint32_t v) {
        for (int s = 24; s >= 0; s -= 8)
            out += char((v >> s) & 0xFF);
    };
    be32(uint32_t(data.size()));
    const std::string body = std::string(kind, 4) + data;
    out += body;
    be32(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// An RGB PNG of w x h; declared bigger than it is when declared is given.
std::string testPng(uint32_t w, uint32_t h, uint32_t declaredW = 0, uint32_t declaredH = 0)
{
    std::string raw;
    // A PNG row starts with a filter byte, 0 for none, followed by three bytes per pixel. For 8 x
    // 6 that is 25 bytes a row and 150 in all.
    for (uint32_t y = 0; y < h; ++y)
        raw += '\0' + std::string(size_t(w) * 3, '\x40');
    std::vector<Bytef> packed(compressBound(uLong(raw.size())));
    // This goes in as the buffer's capacity and comes out as the compressed length, so only that
    // many bytes may be written to the IDAT chunk.
    uLongf packedSize = uLongf(packed.size());
    compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()));
    std::string ihdr;
    // Only the header takes the declared size; the pixel data stays w x h. A 0 means the true
    // size.
    for (uint32_t v : {declaredW ? declaredW : w, declaredH ? declaredH : h})
        for (int s = 24; s >= 0; s -= 8)
            ihdr += char((v >> s) & 0xFF);
    // Eight bits a channel, colour type 2 (RGB), and default compression, filter and interlace.
    // The explicit length is needed because the string would otherwise end at its first zero byte.
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);
    std::string out("\x89PNG\r\n\x1a\n", 8);
    pngChunk(out, "IHDR", ihdr);
    pngChunk(out, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize));
    pngChunk(out, "IEND", "");
    return out;
}

// The result ends with the line break that must precede the next boundary, but not with a boundary
// itself. A body is thus made by joining parts, and whoever joins them adds "--abc--" if the
// response is to be closed.
std::string part(const std::string& header, const std::string& body)
{
    return "--abc\r\n" + header + "\r\n\r\n" + body + "\r\n";
}

// The boundary must stay the one that part() and the hand-written bodies spell out as "--abc".
const char* const kType = "multipart/mixed; boundary=abc";

// Three pages but two pictures: p2 is pending and has none. The headers of p3's picture vary the
// spacing around the colon, and one has colons in its value, so only the first colon may separate
// name from value. The text before the first boundary and after the last must be ignored.
std::string threePages()
{
    return "preamble to skip\r\n" +
           part("Content-Type: application/json",
                "{\"pages\": [{\"name\": \"p1\", \"status\": \"done\", \"uri\": \"/a.doc\"}, "
                "{\"name\": \"p2\", \"status\": \"pending\", \"uri\": \"/b.doc\"}, "
                "{\"name\": \"p3\", \"status\": \"done\", \"uri\": \"/c.doc\"}]}") +
           part("Content-Type: image/png\r\nContent-Description: p1", testPng(8, 6)) +
           part("Content-Type:image/png\r\nContent-Description : p3\r\nX-Note: a:b:c", testPng(3, 9)) +
           "--abc--\r\n" + "epilogue bytes that are ignored";
}

// When reading fails, ok stays false, why holds the reason and leftover stays empty, though
// previews handed out before the failure are kept.
struct ReadResult
{
    bool ok = false;
    std::string why;
    std::string previews; // "uri WxH;" in order
    std::string leftover; // "key=uri/status;" in key order
};

// The cuts must rise and stay within the body, because the piece lengths are unsigned differences.
// For 12 bytes and cuts {3, 10} the reader gets pieces of 3, 7 and 2 bytes; with no cuts it gets
// the whole body at once.
ReadResult readWithSplits(const std::string& body, const std::vector<size_t>& cuts, const char* type = kType)
{
    ReadResult r;
    const std::string boundary = RVPreviewMultipartReader::boundaryFromContentType(type);
    if (boundary.empty())
    {
        r.why = "Incorrect response header";
        return r;
    }
    RVPreviewMultipartReader reader(boundary);
    reader.onPreview = [&r](const RVPreviewPage& p) {
        r.previews += p.uri() + " " + std::to_string(p.image->bitmap()->width()) + "x" +
                      std::to_string(p.image->bitmap()->height()) + ";";
    };
    try
    {
        size_t at = 0;
        for (size_t cut : cuts)
        {
            reader.append(reinterpret_cast<const uint8_t*>(body.data()) + at, cut - at);
            at = cut;
        }
        reader.append(reinterpret_cast<const uint8_t*>(body.data()) + at, body.size() - at);
    }
    catch (const RVPreviewFormatError& e)
    {
        r.why = e.name + ": " + e.reason;
        return r;
    }
    r.ok = true;
    // Records with status "done" are keyed by page name and the others by URI, which is why the
    // expected strings mix the two.
    for (const auto& entry : reader.uploadedFiles())
        r.leftover += entry.first + "=" + entry.second.uri() + "/" + entry.second.status() + ";";
    return r;
}

ReadResult readWhole(const std::string& body, const char* type = kType)
{
    return readWithSplits(body, {}, type);
}

TEST(PreviewMultipart, BoundaryFromContentType)
{
    // Quotes are taken off and a second "=" ends the value, so "a=b" gives "a". A missing or empty
    // boundary gives an empty string, which callers treat as a bad response header.
    const struct
    {
        const char* type;
        const char* value;
    } cases[] = {
        {"multipart/mixed; boundary=abc", "abc"},
        {"multipart/mixed;boundary=\"quoted\"; charset=x", "quoted"},
        {"multipart/mixed; boundary=a=b", "a"},
        {"multipart/mixed", ""},
        {"multipart/mixed; boundary=", ""},
        {"text/plain; boundary", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, RVPreviewMultipartReader::boundaryFromContentType(c.type)) << c.type;
    RVPreviewMultipartReader reader("abc");
    EXPECT_EQ("--abc\r\n", reader.boundaryLine());
    EXPECT_EQ("--abc--\r\n", reader.finalBoundaryLine());
    const std::string longest(200, 'b');
    EXPECT_EQ(longest, RVPreviewMultipartReader::boundaryFromContentType("multipart/mixed; boundary=" + longest));
    // 200 characters is the longest boundary accepted; at 201 the answer is empty, not a shortened
    // value.
    EXPECT_EQ("", RVPreviewMultipartReader::boundaryFromContentType("multipart/mixed; boundary=" + longest + "b"));
    EXPECT_EQ("Incorrect response header", readWhole(threePages(), "multipart/mixed").why);
}

TEST(PreviewMultipart, TwoPreviewsAndThePendingRecordLeftOverAtEverySplit)
{
    const std::string body = threePages();
    const ReadResult whole = readWhole(body);
    ASSERT_TRUE(whole.ok) << whole.why;
    EXPECT_EQ("/a.doc 8x6;/c.doc 3x9;", whole.previews);
    EXPECT_EQ("/b.doc=/b.doc/pending;", whole.leftover);
    // Two arrivals cut anywhere, and one byte at a time.
    for (size_t cut = 1; cut < body.size(); ++cut)
    {
        // The cut falls in turn inside boundary lines, headers, JSON and picture data, so the
        // reader must keep an unfinished piece of any of them until the next arrival.
        const ReadResult r = readWithSplits(body, {cut});
        ASSERT_TRUE(r.ok) << cut << ": " << r.why;
        ASSERT_EQ(whole.previews, r.previews) << cut;
        ASSERT_EQ(whole.leftover, r.leftover) << cut;
    }
    // Cutting at 1, 2, 3 and so on up to the last position feeds the body one byte per append.
    std::vector<size_t> bytes;
    for (size_t i = 1; i < body.size(); ++i)
        bytes.push_back(i);
    const ReadResult single = readWithSplits(body, bytes);
    EXPECT_EQ(whole.previews, single.previews);
    EXPECT_EQ(whole.leftover, single.leftover);
}

TEST(PreviewMultipart, NothingConsumedUntilTheWholeBoundaryLineIsThere)
{
    const std::string json = part("Content-Type: application/json",
                                  "{\"pages\": [{\"name\": \"p1\", \"status\": \"done\", \"uri\": \"/a\"}]}");
    RVPreviewMultipartReader reader("abc");
    int previews = 0;
    reader.onPreview = [&previews](const RVPreviewPage&) { ++previews; };
    // The picture is complete here, but the boundary after it stops at "--ab", which could still
    // turn out to be picture data.
    const std::string start = json + "--abc\r\nContent-Type: image/png\r\nContent-Description: p1\r\n\r\n" +
                              testPng(2, 2) + "\r\n--ab";
    reader.append(reinterpret_cast<const uint8_t*>(start.data()), start.size());
    EXPECT_EQ(1, reader.state()) << "inside the picture's part";
    EXPECT_EQ(0, previews);
    // The record of p1 stays until its picture has been handed on.
    EXPECT_EQ(1u, reader.uploadedFiles().size());
    // These three bytes complete the line "--abc" with its line break, and only then are the
    // preview handed on and the record removed.
    const std::string rest = "c\r\n";
    reader.append(reinterpret_cast<const uint8_t*>(rest.data()), rest.size());
    EXPECT_EQ(1, previews);
    EXPECT_EQ(2, reader.state());
    EXPECT_TRUE(reader.uploadedFiles().empty());
}

TEST(PreviewMultipart, BadPartsAndEarlyEnds)
{
    // The third page has no name and the status "err", so it can only be kept under its URI.
    const std::string json = part("Content-Type: application/json",
                                  "{\"pages\": [{\"name\": \"p1\", \"status\": \"done\", \"uri\": \"/a\"}, "
                                  "{\"name\": \"p2\", \"status\": \"done\", \"uri\": \"/b\"}, "
                                  "{\"status\": \"err\", \"uri\": \"/c\"}]}");
    // A picture that does not decode drops its record; the rest goes on.
    ReadResult r = readWhole(json + part("Content-Type: image/png\r\nContent-Description: p1", "not a png") +
                             part("Content-Type: image/png\r\nContent-Description: p2", testPng(4, 4)) + "--abc--\r\n");
    ASSERT_TRUE(r.ok) << r.why;
    EXPECT_EQ("/b 4x4;", r.previews);
    // p1 appears neither as a preview nor as a leftover, because its undecodable picture used up
    // the record.
    EXPECT_EQ("/c=/c/err;", r.leftover);
    // One declaring 100,000 x 100,000 pixels is refused before decoding.
    r = readWhole(json + part("Content-Type: image/png\r\nContent-Description: p1", testPng(2, 2, 100000, 100000)) +
                  "--abc--\r\n");
    ASSERT_TRUE(r.ok) << r.why;
    EXPECT_EQ("", r.previews);
    // p1's record is used up by the refused picture, while p2, whose picture was not sent, is
    // still waiting.
    EXPECT_EQ("/c=/c/err;p2=/b/done;", r.leftover);
    // Ending before the final boundary still succeeds: the records whose
    // pictures did not come stay, "done" ones under their names.
    r = readWhole(json + part("Content-Type: image/png\r\nContent-Description: p2", testPng(4, 4)) + "--abc\r\nContent-Ty");
    ASSERT_TRUE(r.ok) << r.why;
    EXPECT_EQ("/b 4x4;", r.previews);
    // The half-written header after the last boundary is dropped without an error. p1 never got
    // its picture and stays under its name.
    EXPECT_EQ("/c=/c/err;p1=/a/done;", r.leftover);

    // These fail the whole response, unlike a bad picture: a part that is neither JSON nor an
    // image, unreadable JSON, an empty header, and a header whose bytes are not valid UTF-8.
    const struct
    {
        std::string body;
        const char* why;
    } failures[] = {
        {json + part("Content-Type: text/plain", "words") + "--abc--\r\n",
         "Incorrect response from server: Incorrect content type: text/plain"},
        {part("Content-Type: application/json", "this is not JSON") + "--abc--\r\n",
         "Incorrect response from server: Failed to parse JSON data"},
        {"--abc\r\n\r\n\r\nbody\r\n--abc--\r\n", "Incorrect response from server: Failed to parse message header"},
        {"--abc\r\nContent-Type: \xff\xfe\r\n\r\nbody\r\n--abc--\r\n",
         "Incorrect response from server: Failed to parse message header"},
    };
    for (const auto& f : failures)
        EXPECT_EQ(f.why, readWhole(f.body).why) << f.body;
}

TEST(PreviewMultipart, EndlessAndOversizedInputFailsWithBoundedMemory)
{
    // Parts without end: the 1,001st fails the response.
    {
        RVPreviewMultipartReader reader("abc");
        const std::string json = part("Content-Type: application/json", "{\"pages\": []}");
        reader.append(reinterpret_cast<const uint8_t*>(json.data()), json.size());
        // The page list is empty, so this picture matches no record, yet the part still counts
        // towards the limit.
        const std::string png = part("Content-Type: image/png\r\nContent-Description: none", testPng(1, 1));
        std::string why;
        size_t most = 0;
        try
        {
            // The bound of 5,000 only ends the loop should the limit not act; why would then stay
            // empty and fail the check below.
            for (int i = 0; i < 5000; ++i)
            {
                reader.append(reinterpret_cast<const uint8_t*>(png.data()), png.size());
                most = std::max(most, reader.bufferedBytes());
            }
        }
        catch (const RVPreviewFormatError& e)
        {
            why = e.reason;
        }
        EXPECT_EQ("Too many parts", why);
        // The buffer must not grow with the number of parts: it may pass the truncation threshold
        // by no more than two parts.
        EXPECT_LE(most, RVPreviewMultipartReader::kTruncateAfter + 2 * png.size());
    }
    // One part that never ends: refused past 16 MiB, read 64 KiB at a time.
    {
        RVPreviewMultipartReader reader("abc");
        const std::string head = "--abc\r\nContent-Type: image/png\r\nContent-Description: x\r\n\r\n";
        reader.append(reinterpret_cast<const uint8_t*>(head.data()), head.size());
        // Made of dashes, the filler resembles the start of a boundary everywhere without ever
        // completing one.
        const std::string chunk(64 * 1024, '-');
        std::string why;
        size_t fed = 0;
        try
        {
            while (fed < 64u * 1024 * 1024)
            {
                reader.append(reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size());
                // Reached only when the append did not throw, so fed leaves out the refused chunk.
                // 16 MiB is 256 chunks, and the check below allows one more.
                fed += chunk.size();
            }
        }
        catch (const RVPreviewFormatError& e)
        {
            why = e.reason;
        }
        EXPECT_EQ("Part too large", why);
        EXPECT_LE(fed, RVPreviewMultipartReader::kMaxPartBytes + chunk.size());
    }
    // A JSON part above 1 MiB, and a header that never ends.
    const std::string bigJson = part("Content-Type: application/json", "[" + std::string(1100 * 1024, ' ') + "]");
    // Blanks between brackets are valid JSON, so size is the only ground for refusal: 1,100 KiB
    // against a limit of 1,024.
    EXPECT_EQ("Incorrect response from server: JSON part too large", readWhole(bigJson + "--abc--\r\n").why);
    // No blank line ever ends this header, so the reader has to give up on its length instead of
    // buffering on.
    EXPECT_EQ("Incorrect response from server: Part header too large",
              readWhole("--abc\r\nX: " + std::string(70 * 1024, 'h')).why);
}

TEST(PreviewMultipart, EntryFunctionReadsInChunks)
{
    const std::string body = threePages();
    std::vector<RVPreviewPage> previews;
    std::map<std::string, RVPreviewPage> leftover;
    std::string why;
    // The 7 is the chunk size, so the body arrives in pieces of seven bytes that cut across lines
    // and picture data alike.
    ASSERT_TRUE(RVReadPreviewMultipart(kType, reinterpret_cast<const uint8_t*>(body.data()), body.size(), 7,
                                       &previews, &leftover, &why))
        << why;
    ASSERT_EQ(2u, previews.size());
    EXPECT_EQ("/a.doc", previews[0].uri());
    EXPECT_EQ(1u, leftover.count("/b.doc"));
    // The content type is refused before the body matters, so the reason is still given although
    // both result pointers are null.
    EXPECT_FALSE(RVReadPreviewMultipart("text/html", reinterpret_cast<const uint8_t*>(body.data()), body.size(), 0,
                                        nullptr, nullptr, &why));
    EXPECT_EQ("Incorrect response header", why);
}

} // namespace preview_multipart_test

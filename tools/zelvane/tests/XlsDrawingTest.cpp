// zelvane xls-drawing over the LibreOffice drawing fixture, checked against
// the committed Python dump, and over damaged drawings.
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace xls_drawing_test {

namespace {

const std::string kData = ZV_SOURCE_DIR "/formats/excel/tests/data/";
const std::string kTests = ZV_SOURCE_DIR "/formats/excel/tests/";

// Wraps the bytes as the "Workbook" stream of a new compound file, the container an .xls is read
// from, and returns its path. The tag becomes the file name, so two cases in one dir need
// different tags.
std::string workbookFile(const std::string& dir, const std::string& tag, const std::string& bytes)
{
    const std::string path = dir + "/" + tag + ".xls";
    FILE* f = std::fopen(path.c_str(), "w+b");
    SsrwOORootStorage root;
    // The storage works on the FILE opened here, which stays ours to close.
    root.createInStream(f);
    std::unique_ptr<SsrwOOStgStream> s(root.createStream("Workbook"));
    uint32_t n = static_cast<uint32_t>(bytes.size());
    s->write(bytes.data(), &n);
    // The order matters: the stream is closed and freed while the root that created it still
    // exists, then the root is closed, and the FILE goes last because the storage still uses it
    // until then.
    s->close(false);
    s.reset();
    root.close(false);
    std::fclose(f);
    return path;
}

// Builds one BIFF record: a two-byte id and a two-byte body length, both low byte first, then the
// body. rec(0x000A, "") gives 0A 00 00 00. The length has 16 bits, so a body over 65535 bytes
// would get a wrong one.
std::string rec(unsigned id, const std::string& body)
{
    std::string b;
    b += static_cast<char>(id & 0xFF);
    b += static_cast<char>(id >> 8);
    b += static_cast<char>(body.size() & 0xFF);
    b += static_cast<char>(body.size() >> 8);
    return b + body;
}

// Builds one Office drawing record: an eight-byte header, low bytes first, then the body. verInst
// holds the version in its low four bits and the instance above them, and version 0xF marks a
// container, whose body is further records; hence the nested calls below. esh(0x12, 0xF00A, eight
// bytes) starts 12 00 0A F0 08 00 00 00 and is 16 bytes long.
std::string esh(unsigned verInst, unsigned type, const std::string& body)
{
    std::string b;
    for (unsigned v : {verInst & 0xFF, verInst >> 8, type & 0xFF, type >> 8})
        b += static_cast<char>(v);
    const size_t n = body.size();
    for (int i = 0; i < 4; ++i)
        b += static_cast<char>((n >> (8 * i)) & 0xFF);
    return b + body;
}

TEST(XlsDrawingVerb, ListsAsThePythonDump)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const HostResult r = runHost({"xls-drawing", kData + "drawing97.xls"});
    ASSERT_EQ(0, r.status) << r.err;
    const HostResult dump = runProgram("/usr/bin/python3", {kTests + "drawing_check.py", "dump", kData + "drawing97.xls"});
    ASSERT_EQ(0, dump.status) << dump.err;
    EXPECT_EQ(dump.out, r.out);
    // Position 0, not merely found: the drawing group's line must open the listing.
    EXPECT_EQ(0u, r.out.find("group\t0\t0xF000\t0\t15\t"));
    // A client anchor with its flags, cells and offsets.
    EXPECT_NE(std::string::npos, r.out.find("0\t3\t0xF010\t0\t0\t18\t0x0002\t1 0 2 1\t272 0 563 82\n"));
}

// A BOUNDSHEET body: the sheet's BOF position, a visible worksheet named "S".
std::string sheetEntry(size_t position)
{
    std::string b;
    for (int i = 0; i < 4; ++i)
        b += static_cast<char>((position >> (8 * i)) & 0xFF);
    // The length is given because the text holds zero bytes, at which a plain literal would end. A
    // name starting with a hex digit could not follow \x00 directly, as the escape would swallow
    // it.
    return b + std::string("\x00\x00\x01\x00S", 5);
}

TEST(XlsDrawingVerb, DamagedDrawingsEndWithOneLine)
{
    const std::string dir = zvtest::makeTempDir("zv-xlsdrawing");
    // The third and fourth body bytes tell the substreams apart: 0x0005 for the workbook globals,
    // 0x0010 for a worksheet.
    const std::string bof = rec(0x0809, std::string("\x00\x06\x05\x00", 4) + std::string(12, '\0'));
    const std::string sheetBof = rec(0x0809, std::string("\x00\x06\x10\x00", 4) + std::string(12, '\0'));
    const std::string eof = rec(0x000A, "");
    // The patriarch, then a shape whose client anchor has 12 bytes.
    const std::string patriarch =
        esh(0x0F, 0xF004, esh(0x01, 0xF009, std::string(16, '\0')) + esh(0x02, 0xF00A, std::string(8, '\0')));
    // A sheet's client anchor takes 18 bytes, as the listing line in the test above shows, so 12
    // are too few to hold its flags, cells and offsets.
    const std::string shape =
        esh(0x0F, 0xF004, esh(0x12, 0xF00A, std::string(8, '\0')) + esh(0, 0xF010, std::string(12, '\0')));
    const std::string badAnchor = esh(0x0F, 0xF002, esh(0x0F, 0xF003, patriarch + shape));
    // In the overrun case the drawing record is 12 bytes, an eight-byte header announcing four
    // bytes of body, and is cut to 10, leaving two. The cut comes before rec measures the body, so
    // the enclosing workbook record stays consistent and only the drawing inside it is damaged.
    struct Case
    {
        const char* tag;
        std::string stream;
        int code;
    } cases[] = {
        // A drawing group whose top-level record overruns its data.
        {"overrun", bof + rec(0x00EB, esh(0x0F, 0xF000, std::string(4, '\0')).substr(0, 10)) + eof, 7000},
        {"anchor", bof + rec(0x0085, sheetEntry(bof.size() + 15 + eof.size())) + eof + sheetBof + rec(0x00EC, badAnchor) + eof,
         3002},
    };
    for (const Case& c : cases)
    {
        const HostResult r = runHost({"xls-drawing", workbookFile(dir, c.tag, c.stream)});
        EXPECT_EQ(2, r.status) << c.tag;
        // A listing begun before the damage was met would fail here: a damaged drawing prints
        // nothing but its error line.
        EXPECT_EQ("", r.out) << c.tag;
        EXPECT_NE(std::string::npos, r.err.find("damaged drawing (code " + std::to_string(c.code) + ")")) << c.tag << " " << r.err;
        EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << c.tag;
    }
    const HostResult usage = runHost({"xls-drawing"});
    EXPECT_EQ(2, usage.status);
}

} // namespace

}  // namespace xls_drawing_test

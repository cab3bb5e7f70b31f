// The PICT reader on the recording driver: header forms, versions, passes,
// skipping, clips, comments, PackBits rows and rasters.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/pict/PictReader.h"
#include "formats/metafile/tests/RecordingDriver.h"
#include "foundation/base/ChIStrStream.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace pict_reader_test {

namespace {

// Big-endian picture bytes.
struct Pict
{
    std::vector<unsigned char> b;
    Pict& u8(uint32_t v)
    {
        b.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    Pict& u16(uint32_t v) { return u8(v >> 8).u8(v); }
    Pict& u32(uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
    Pict& bytes(std::initializer_list<uint32_t> v)
    {
        for (uint32_t x : v)
            u8(x);
        return *this;
    }
    // top, left, bottom, right
    Pict& rect(int16_t l, int16_t t, int16_t r, int16_t bo) { return u16(uint16_t(t)).u16(uint16_t(l)).u16(uint16_t(bo)).u16(uint16_t(r)); }
    // Size word and frame, then the version 1 opcode.
    Pict& v1(int16_t l = 0, int16_t t = 0, int16_t r = 100, int16_t bo = 50)
    {
        u16(0).rect(l, t, r, bo);
        return bytes({0x11, 0x01});
    }
    // Size word and frame, the version 2 opcode and the 24-byte header opcode.
    Pict& v2(int16_t l = 0, int16_t t = 0, int16_t r = 100, int16_t bo = 50)
    {
        u16(0).rect(l, t, r, bo);
        bytes({0x00, 0x11, 0x02, 0xFF});
        u16(0x0C00);
        for (int i = 0; i < 24; ++i)
            u8(0);
        return *this;
    }
    // v2 opcodes sit at even offsets from the size word.
    Pict& op2(uint32_t op)
    {
        if (b.size() & 1)
            u8(0);
        return u16(op);
    }
    // A clip region of its bounding rectangle only.
    Pict& clip(int16_t l, int16_t t, int16_t r, int16_t bo) { return u16(10).rect(l, t, r, bo); }
    // A 1-bit bitmap (opcode 0x90 without the pixel-map flag), rows of 2 bytes.
    Pict& bitmap(int16_t w, int16_t h, uint32_t mode, const std::vector<unsigned char>& rows)
    {
        u16(2).rect(0, 0, w, h).rect(0, 0, w, h).rect(10, 20, 10 + w, 20 + h).u16(mode);
        b.insert(b.end(), rows.begin(), rows.end());
        return *this;
    }
};

struct DdbDriver : public RecordingDriver
{
    std::vector<unsigned char> bits;
    std::string palette; // the palette's colours
    MfGdiRasterBitmap* CreateDDBitmap(int32_t w, int32_t h, int32_t planes, int32_t bpp, const unsigned char* data,
                                      uint32_t len, const MfGdiPalette& p, MfGdiRasterBitmap::Orientation o) override
    {
        bits.assign(data, data + len);
        palette = rec::list(p.m_entries, [](const CsColour& c) { return rec::col(c); });
        return RecordingDriver::CreateDDBitmap(w, h, planes, bpp, data, len, p, o);
    }
};

struct Play
{
    DdbDriver driver;
    MfGdiDeviceContext dc;
    std::unique_ptr<ChIStrStream> stream;
    std::unique_ptr<PictReader> reader;
    explicit Play(const std::vector<unsigned char>& bytes)
    {
        dc.Init(driver);
        driver.log.clear();
        stream.reset(new ChIStrStream(bytes.data(), uint32_t(bytes.size())));
        reader.reset(new PictReader(*stream, driver, dc, uint32_t(bytes.size())));
    }
    int32_t run(bool (*callback)(long) = nullptr)
    {
        return codeOf([&] { reader->Process(callback); });
    }
    // The log lines that start with the name.
    std::string lines(const char* name) const
    {
        std::string r;
        for (const std::string& l : driver.log)
            if (l.compare(0, std::strlen(name), name) == 0)
                r += l + "\n";
        return r;
    }
};

const char* const kBitmapLines = "CreateDDBitmap 16 2 1 1 bits 4 0\n";

} // namespace

TEST(PictReader, HeaderForms)
{
    Pict body;
    body.v1(1, 2, 30, 40).u8(0x90).bitmap(16, 2, 8, {0xFF, 0x00, 0x0F, 0xF0}).u8(0xFF);
    struct Case
    {
        const char* name;
        std::vector<unsigned char> prefix;
        const char* viewBox;
    } cases[] = {
        // Found by the version opcode behind the frame, with or without a
        // file header, whatever that header holds.
        {"no file header", {}, "SetViewBox 1 2 30 40\n"},
        {"512 bytes of another header", std::vector<unsigned char>(512, 0xA5), "SetViewBox 1 2 30 40\n"},
        {"PICT and 508 bytes", [] {
             std::vector<unsigned char> p(512, 7);
             std::memcpy(p.data(), "PICT", 4);
             return p;
         }(), "SetViewBox 1 2 30 40\n"},
        {"512 zero bytes", std::vector<unsigned char>(512, 0), "SetViewBox 1 2 30 40\n"},
    };
    for (const Case& c : cases)
    {
        std::vector<unsigned char> bytes = c.prefix;
        bytes.insert(bytes.end(), body.b.begin(), body.b.end());
        Play p(bytes);
        ASSERT_EQ(p.run(), 0) << c.name;
        EXPECT_EQ(p.lines("SetViewBox"), c.viewBox) << c.name;
        EXPECT_EQ(p.lines("CreateDDBitmap"), kBitmapLines) << c.name;
        EXPECT_EQ(p.driver.bits, std::vector<unsigned char>({0xFF, 0x00, 0x0F, 0xF0})) << c.name;
        EXPECT_EQ(p.lines("StretchBlt"), "StretchBlt 10 20 16 2 bitmap(16x2) 0 0 16 2 13369376 [1 0 0 1 0 0] 16777215\n")
            << c.name;
    }
    // The first four bytes zero but not the rest: the picture starts at 0.
    Pict zeroSize;
    zeroSize.u16(0).u16(0).u16(0).u16(5).u16(6).bytes({0x11, 0x01, 0xFF});
    Play p(zeroSize.b);
    EXPECT_EQ(p.run(), 0);
    EXPECT_EQ(p.lines("SetViewBox"), "SetViewBox 0 0 6 5\n");
}

TEST(PictReader, VersionsAndSkipping)
{
    // Version 2: a pad byte before an opcode at an odd position, a reserved
    // opcode without data and one with a 32-bit length of 70,000.
    Pict v;
    v.v2().op2(0x04).u8(1).op2(0x8000).op2(0x8201).u32(70000);
    v.b.resize(v.b.size() + 70000, 0xAB);
    v.op2(0x90).bitmap(16, 2, 8, {1, 2, 3, 4}).op2(0xFF);
    {
        Play p(v.b);
        ASSERT_EQ(p.run(), 0);
        EXPECT_EQ(p.reader->OpcodeWidth(), 2);
        EXPECT_EQ(p.lines("CreateDDBitmap"), kBitmapLines);
        EXPECT_EQ(p.driver.bits, std::vector<unsigned char>({1, 2, 3, 4}));
    }
    struct Case
    {
        const char* name;
        Pict pict;
        int32_t code;
    } cases[] = {
        {"opcode width 3", Pict().v1().bytes({0x11, 0x03, 0x00, 0xFF}), 6003},
        {"reserved 0x17", Pict().v1().bytes({0x17, 0xFF}), 6003},
        {"comment length above 0x7FFF", Pict().v1().bytes({0xA1, 0, 100, 0x80, 0, 0xFF}), 6002},
        {"region size 1", Pict().v1().bytes({0x80, 0, 1, 0xFF}), 6002},
        {"skip past the end", Pict().v1().bytes({0xD0, 0, 0, 0x10, 0, 0xFF}), 6002},
        {"no end opcode", Pict().v1().bytes({0x00}), 6005},
    };
    for (const Case& c : cases)
    {
        Play p(c.pict.b);
        EXPECT_EQ(p.run(), c.code) << c.name;
    }
}

TEST(PictReader, BoundingPassClipsAndComments)
{
    // No frame: the first clip gives the view box and ends the bounding pass.
    Pict b;
    b.v1(0, 0, 0, 0).u8(0x01).clip(5, 6, 50, 60).u8(0x01).clip(0, 0, 200, 200).u8(0xFF);
    {
        Play p(b.b);
        ASSERT_EQ(p.run(), 0);
        EXPECT_EQ(p.lines("SetViewBox"), "SetViewBox 0 0 0 0\nSetViewBox 5 6 50 60\n");
        EXPECT_EQ(rec::rect(p.reader->ClipRect()), "(0,0,200,200)");
    }
    // A raster grows the box before any clip; one of zero bytes ends that
    // pass (1000) and draws nothing.
    Pict r;
    r.v1(0, 0, 0, 0).u8(0x90).bitmap(16, 2, 8, {0, 0, 0, 0}).u8(0xFF);
    {
        Play p(r.b);
        ASSERT_EQ(p.run(), 0);
        EXPECT_EQ(p.lines("SetViewBox"), "SetViewBox 0 0 0 0\nSetViewBox 10 20 26 22\n");
    }
    Pict z;
    z.v1(0, 0, 0, 0).u8(0x90).u16(0).rect(0, 0, 16, 2).rect(0, 0, 16, 2).rect(10, 20, 26, 22).u16(8).u8(0xFF);
    {
        Play p(z.b);
        ASSERT_EQ(p.run(), 0);
        EXPECT_EQ(p.lines("SetViewBox"), "SetViewBox 0 0 0 0\n");
        EXPECT_EQ(p.lines("CreateDDBitmap"), "");
    }
    struct Case
    {
        const char* name;
        Pict pict;
        std::string clip;
        bool empty;
    } clips[] = {
        {"wide open", Pict().v1().u8(0x01).clip(10, 10, 20, 20).u8(0x01).clip(-32767, -32767, 32767, 32767).u8(0xFF),
         "(0,0,0,0)", false},
        {"zero", Pict().v1().u8(0x01).clip(0, 0, 0, 0).u8(0xFF), "(0,0,0,0)", true},
        {"rectangle", Pict().v1().u8(0x01).clip(1, 2, 3, 4).u8(0xFF), "(1,2,3,4)", false},
    };
    for (const Case& c : clips)
    {
        Play p(c.pict.b);
        ASSERT_EQ(p.run(), 0) << c.name;
        EXPECT_EQ(rec::rect(p.reader->ClipRect()), c.clip) << c.name;
        EXPECT_EQ(p.reader->EmptyClip(), c.empty) << c.name;
    }
    for (int16_t angle : {90, -90, 450})
    {
        Pict c;
        c.v1().u8(0xA1).u16(150).u16(6).u16(0).u16(uint16_t(angle)).u16(0).u8(0xFF);
        Play p(c.b);
        ASSERT_EQ(p.run(), 0);
        EXPECT_EQ(p.reader->Rotation(), angle == 90 ? 2700 : angle == -90 ? 900 : 2700) << angle;
    }
}

TEST(PictReader, ProgressCallbackStopsBeforeDrawing)
{
    Pict v;
    v.v1().u8(0x90).bitmap(16, 2, 8, {1, 2, 3, 4}).u8(0xFF);
    Play p(v.b);
    EXPECT_EQ(p.run([](long) { return true; }), 6004);
    EXPECT_EQ(p.lines("CreateDDBitmap"), "");
    Play q(v.b);
    static long last = -1;
    EXPECT_EQ(q.run([](long percent) {
                  last = percent;
                  return false;
              }),
              0);
    EXPECT_GE(last, 0);
}

TEST(PictReader, PackBitsRows)
{
    struct Case
    {
        std::vector<unsigned char> data;
        int64_t units;
        bool word;
        int32_t rowBytes;
        std::vector<unsigned char> expected;
    } cases[] = {
        {{2, 0xFE, 0xAA}, 3, false, 8, {0xAA, 0xAA, 0xAA}},
        {{4, 0x02, 0x01, 0x02, 0x03}, 3, false, 8, {0x01, 0x02, 0x03}},
        {{3, 0xFF, 0x12, 0x34}, 2, true, 8, {0x34, 0x12, 0x34, 0x12}},
        {{0, 2, 0xFE, 0xAA}, 3, false, 251, {0xAA, 0xAA, 0xAA}},
        // A row that ends early keeps the rest; a run longer than the row is cut.
        {{2, 0xFE, 0xAA}, 5, false, 8, {0xAA, 0xAA, 0xAA, 0, 0}},
        {{2, 0x81, 0x55}, 4, false, 8, {0x55, 0x55, 0x55, 0x55}},
    };
    for (const Case& c : cases)
    {
        std::vector<unsigned char> bytes = c.data;
        bytes.push_back(0x77); // the next row's first byte
        DdbDriver driver;
        MfGdiDeviceContext dc;
        ChIStrStream s(bytes.data(), uint32_t(bytes.size()));
        PictReader reader(s, driver, dc, uint32_t(bytes.size()));
        std::vector<unsigned char> out(c.expected.size(), 0);
        reader.ReadPackBits(c.units, c.word, c.rowBytes, out.data(), int64_t(out.size()));
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(reader.GetByte(), 0x77); // in step with the packed length
    }
}

TEST(PictReader, RastersReachTheDeviceInTheirLayout)
{
    // An 8-bit pixel map (pixel-map flag, pack type 0: PackBits rows of 8
    // bytes) with a colour table of two entries, mode 0.
    auto pixmap = [](uint32_t op, int16_t w, int16_t h, uint16_t pixelSize, uint16_t count, uint16_t componentSize,
                     uint16_t rowBytes, uint16_t packType) {
        Pict p;
        p.v1().u8(op);
        if (op == 0x9A)
            p.u32(0xFF);
        p.u16(0x8000 | rowBytes).rect(0, 0, w, h);
        p.u16(0).u16(packType).u32(0).u32(72 << 16).u32(72 << 16).u16(op == 0x9A ? 16 : 0).u16(pixelSize);
        p.u16(count).u16(componentSize).u32(0).u32(0).u32(0);
        if (op != 0x9A)
            p.u32(0).u16(0).u16(1).u16(0).u16(0xFFFF).u16(0).u16(0).u16(1).u16(0).u16(0).u16(0xFFFF);
        p.rect(0, 0, w, h).rect(5, 5, 5 + w, 5 + h).u16(0);
        return p;
    };
    {
        Pict p = pixmap(0x98, 8, 2, 8, 1, 8, 8, 0);
        p.bytes({9, 7, 0, 1, 0, 1, 0, 1, 0, 1, 2, 0xF9, 1}).u8(0xFF);
        Play play(p.b);
        ASSERT_EQ(play.run(), 0);
        EXPECT_EQ(play.lines("CreateDDBitmap"), "CreateDDBitmap 8 2 1 8 bits 16 0\n");
        EXPECT_EQ(play.driver.bits,
                  std::vector<unsigned char>({0, 1, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
        EXPECT_NE(play.lines("StretchBlt").find(" 13369376 "), std::string::npos);
    }
    {
        // 2 bits, width 5, rows of 2 bytes read as they stand: 1B C0 becomes 01 23 30 00.
        Pict p = pixmap(0x98, 5, 1, 2, 1, 2, 2, 0);
        p.bytes({0x1B, 0xC0}).u8(0xFF);
        Play play(p.b);
        ASSERT_EQ(play.run(), 0);
        EXPECT_EQ(play.lines("CreateDDBitmap"), "CreateDDBitmap 8 1 1 4 bits 4 0\n");
        EXPECT_EQ(play.driver.bits, std::vector<unsigned char>({0x01, 0x23, 0x30, 0x00}));
    }
    {
        // 32 bits, 3 components of 8: planes R G B per packed row become B G R 0.
        Pict p = pixmap(0x9A, 2, 1, 32, 3, 8, 8, 4);
        p.bytes({7, 5, 0x10, 0x11, 0x20, 0x21, 0x30, 0x31}).u8(0xFF);
        Play play(p.b);
        ASSERT_EQ(play.run(), 0);
        EXPECT_EQ(play.lines("CreateDDBitmap"), "CreateDDBitmap 2 1 1 32 bits 8 0\n");
        EXPECT_EQ(play.driver.bits, std::vector<unsigned char>({0x30, 0x20, 0x10, 0, 0x31, 0x21, 0x11, 0}));
    }
    {
        // A 1-bit bitmap takes the fore colour for its set bits: copied
        // (mode 0) with the back colour for the rest, ANDed onto the page in
        // srcOr (mode 1); srcXor (mode 2) inverts where bits are set.
        struct Mode
        {
            int16_t mode;
            const char* palette;
            uint32_t rop;
        } modes[] = {{0, "{#FF00FF00 #FFFF0000}", 0xCC0020}, {1, "{#FFFFFFFF #FFFF0000}", 0x8800C6}, {2, "{}", 0x660046}};
        for (const Mode& m : modes)
        {
            Pict p;
            p.v1().u8(0x0E).u32(205).u8(0x0F).u32(341).u8(0x90).bitmap(16, 2, m.mode, {1, 2, 3, 4}).u8(0xFF);
            Play play(p.b);
            ASSERT_EQ(play.run(), 0);
            EXPECT_EQ(play.driver.palette, m.palette) << m.mode;
            EXPECT_NE(play.lines("StretchBlt").find(" " + std::to_string(m.rop) + " "), std::string::npos) << m.mode;
        }
    }
    // Sizes checked before anything is allocated.
    struct Case
    {
        const char* name;
        Pict pict;
        int32_t code;
    } cases[] = {
        {"row bytes 0x7FFF, height 0x7FFF", [&] {
             Pict p = pixmap(0x98, 0x7FFF, 0x7FFF, 8, 1, 8, 0x7FFF, 0);
             p.bytes({1, 0, 0xFF});
             return p;
         }(),
         6002},
        {"colour table count 0xFFFF", [] {
             Pict p;
             p.v1().u8(0x98).u16(0x8008).rect(0, 0, 8, 1).u16(0).u16(0).u32(0).u32(0).u32(0).u16(0).u16(8).u16(1);
             p.u16(8).u32(0).u32(0).u32(0).u32(0).u16(0).u16(0xFFFF).u8(0xFF);
             return p;
         }(),
         6005},
        {"packed length past the end", [&] {
             Pict p = pixmap(0x98, 8, 1, 8, 1, 8, 8, 0);
             p.bytes({200, 0, 1, 0xFF});
             return p;
         }(),
         6002},
    };
    for (const Case& c : cases)
    {
        Play play(c.pict.b);
        EXPECT_EQ(play.run(), c.code) << c.name;
        EXPECT_EQ(play.lines("CreateDDBitmap"), "") << c.name;
    }
}

TEST(PictReader, PixelPatterns)
{
    // Type 2 sets the colour only; the plain pattern clears it again.
    Pict p;
    p.v1().u8(0x14).u16(2).bytes({1, 2, 3, 4, 5, 6, 7, 8}).u16(0xFF00).u16(0x8000).u16(0x1000).u8(0xFF);
    Play play(p.b);
    ASSERT_EQ(play.run(), 0);
    EXPECT_TRUE(play.reader->PatternHasColour(2));
    EXPECT_EQ(rec::col(play.reader->PatternColour(2)), "#FFFF8010");
    EXPECT_TRUE(play.reader->PatternPixels().empty());
}

// The generated pictures (make_pict_files.py): the rows that reach
// CreateDDBitmap equal the generator's expected rows byte for byte.
TEST(PictReader, GeneratedPicturesGiveTheirRows)
{
    const std::string data = std::string(ZV_SOURCE_DIR) + "/formats/metafile/pict/tests/data/";
    auto read = [](const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    };
    struct Case
    {
        const char* name;
        const char* bitmap; // the CreateDDBitmap line
        const char* palette; // null: the device context's own (direct pixel maps)
        uint32_t rop;
    } cases[] = {
        {"bitmap_v1", "CreateDDBitmap 16 8 1 1 bits 16 0\n", "{#FFFFFFFF #FF000000}", 0xCC0020},
        {"indexed_v2", "CreateDDBitmap 20 10 1 8 bits 200 0\n", "{#FFFFFFFF #FFFF0000 #FF008000 #FF0000FF}", 0xCC0020},
        {"direct_v2", "CreateDDBitmap 12 6 1 32 bits 288 0\n", nullptr, 0xCC0020},
        {"indexed2_v1", "CreateDDBitmap 16 3 1 4 bits 24 0\n", "{#FF000000 #FFFF0000 #FF00FF00 #FF0000FF}", 0xCC0020},
        {"indexed4_v2", "CreateDDBitmap 24 4 1 4 bits 48 0\n", nullptr, 0xCC0020},
        {"direct16_v2", "CreateDDBitmap 9 3 1 16 bits 54 0\n", nullptr, 0xCC0020},
    };
    for (const Case& c : cases)
    {
        const std::vector<unsigned char> bytes = read(data + c.name + ".pict");
        ASSERT_FALSE(bytes.empty()) << c.name;
        Play p(bytes);
        ASSERT_EQ(p.run(), 0) << c.name;
        EXPECT_EQ(p.lines("CreateDDBitmap"), c.bitmap) << c.name;
        EXPECT_EQ(p.driver.bits, read(data + c.name + ".rows")) << c.name;
        if (c.palette)
        {
            EXPECT_EQ(p.driver.palette, c.palette) << c.name;
        }
        EXPECT_NE(p.lines("StretchBlt").find(" " + std::to_string(c.rop) + " "), std::string::npos) << c.name;
    }
}

}  // namespace pict_reader_test

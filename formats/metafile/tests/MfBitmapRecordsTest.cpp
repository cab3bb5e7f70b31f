// Bitmap transfer and bitmap brush records of both players on the recording
// driver.
#include <gtest/gtest.h>

#include <cstring>

#include "formats/metafile/MfEmfPlayer.h"
#include "formats/metafile/MfGdiGraphicsDevice.h"
#include "formats/metafile/MfWmfPlayer.h"
#include "formats/metafile/tests/RecordingDriver.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace mf_bitmap_records_test {

namespace {

// Counts the bitmaps alive, to see that every handler deletes its bitmaps.
int g_liveBitmaps = 0;

// Constructor and destructor keep the count in balance, so zero at the end of a test means that
// what the drivers handed out was destroyed again. The counter is shared by the whole process: a
// bitmap leaked in one test also fails the later tests that compare it with zero.
class CountedBitmap : public rec::RecBitmap
{
public:
    CountedBitmap(int32_t w, int32_t h) : rec::RecBitmap(w, h) { ++g_liveBitmaps; }
    ~CountedBitmap() override { --g_liveBitmaps; }
};

// Lets the recording base write its log line and then swaps the bitmap it made for a counted one,
// so one play can be checked for both its calls and its ownership.
class CountingDriver : public RecordingDriver
{
public:
    bool throwOnTransfer = false;
    MfGdiRasterBitmap* CreateDIBitmap(const unsigned char* h, uint32_t hl, const unsigned char* b, uint32_t bl,
                                      MfGdiRasterBitmap::DIBColourUsage u, const MfGdiPalette& p, bool f1,
                                      MfGdiRasterBitmap::Orientation o, bool f2) override
    {
        // The base is called for its log line; its own bitmap is deleted at once because it would
        // not be counted. The replacement has no size, which is why DIBs appear as bitmap(0x0) in
        // the expected logs.
        delete RecordingDriver::CreateDIBitmap(h, hl, b, bl, u, p, f1, o, f2);
        return new CountedBitmap(0, 0);
    }
    MfGdiRasterBitmap* CreateDDBitmap(int32_t w, int32_t h, int32_t planes, int32_t bpp, const unsigned char* bits,
                                      uint32_t len, const MfGdiPalette& p, MfGdiRasterBitmap::Orientation o) override
    {
        delete RecordingDriver::CreateDDBitmap(w, h, planes, bpp, bits, len, p, o);
        // Unlike the DIB case the size is kept, so the logs can tell this bitmap as bitmap(16x3).
        return new CountedBitmap(w, h);
    }
    void BitBlt(MfGdiDeviceContext& dc, int32_t x, int32_t y, int32_t w, int32_t h, const MfGdiRasterBitmap& b,
                int32_t sx, int32_t sy, uint32_t rop, const CsMatrix2D<double>& m, uint32_t bk) override
    {
        // Logging comes before the throw, so the exception starts while the calling handler still
        // holds its bitmap. The handler then has to release it during unwinding.
        RecordingDriver::BitBlt(dc, x, y, w, h, b, sx, sy, rop, m, bk);
        if (throwOnTransfer)
            throw CsException(9001);
    }
};

struct Devices
{
    // The driver must be declared before the device: members are built in declaration order and
    // destroyed in reverse, and the device is constructed from the driver.
    CountingDriver driver;
    MfGdiGraphicsDevice device{driver};
    Devices()
    {
        device.Init();
        driver.log.clear(); // the stock objects
    }
    std::string calls() const { return driver.joined(); }
};

// A record of n bytes, fields written at offsets.
struct Bytes
{
    std::vector<unsigned char> b;
    explicit Bytes(size_t n) : b(n, 0) {}
    // Low byte first, bits above 16 dropped. There is no bounds check, so o + 1 must lie inside
    // the size given to the constructor. Returning the object lets a record be written as one
    // chain.
    Bytes& at16(size_t o, uint32_t v)
    {
        b[o] = static_cast<unsigned char>(v);
        b[o + 1] = static_cast<unsigned char>(v >> 8);
        return *this;
    }
    // Built from two 16-bit halves, low half first: 0xCC0020 at offset 40 becomes the bytes 20 00
    // CC 00.
    Bytes& at32(size_t o, uint32_t v) { return at16(o, v & 0xFFFF).at16(o + 2, v >> 16); }
    Bytes& atFloat(size_t o, float f)
    {
        uint32_t v;
        // Copies the bit pattern of the float; a cast to uint32_t would store the rounded value
        // instead.
        std::memcpy(&v, &f, 4);
        return at32(o, v);
    }
};

// The size field counts bytes and includes the eight bytes of type and size. Fields a test does
// not write stay zero, which several tests use to mean an absent bitmap.
Bytes emf(uint32_t type, size_t size)
{
    Bytes r(size);
    return r.at32(0, type).at32(4, uint32_t(size));
}

// WMF sizes count 16-bit words including the size and function fields, so a record of 36 bytes
// states 18. Parameters begin at offset 6.
Bytes wmf(uint32_t function, size_t size)
{
    Bytes r(size);
    return r.at32(0, uint32_t(size / 2)).at16(4, function);
}

// A 40-byte DIB header (no colour table above 8 bits per pixel).
void dibHeader(Bytes& r, size_t at, int32_t width, int32_t height, uint32_t bpp, uint32_t compression = 0)
{
    // A negative height is stored in two's complement, so -2 gives a top-down DIB. The colour
    // count at offset 32 of the header stays zero unless a test sets it.
    r.at32(at, 40).at32(at + 4, uint32_t(width)).at32(at + 8, uint32_t(height)).at16(at + 12, 1);
    r.at16(at + 14, bpp).at32(at + 16, compression);
}

// Plays a single record on a fresh player with no header record before it. The result is 0 or the
// code of the exception thrown. The device outlives the player, so objects and log lines stay for
// the checks and for a further play on the same Devices.
int32_t playEmf(Devices& d, const Bytes& r)
{
    MfEmfPlayer player(d.device);
    bool end = false;
    return codeOf([&] { player.Play(r.b.size(), r.b.data(), end); });
}

int32_t playWmf(Devices& d, const Bytes& r)
{
    MfWmfPlayer player(d.device);
    std::vector<unsigned char> header(18, 0);
    // Offset 10 of the standard 18-byte header is the object count, here 8.
    header[10] = 8;
    bool end = false;
    // The header is played outside codeOf, so a failure here would not pass for the record's own
    // result.
    player.Play(18, header.data(), end);
    // Drops what the header logged, and also the lines of an earlier play on the same Devices.
    // After this call the log holds the last record alone.
    d.driver.log.clear();
    return codeOf([&] { player.Play(r.b.size(), r.b.data(), end); });
}

const char* const kIdentity = "[1 0 0 1 0 0]";

// An EMR_BITBLT / EMR_STRETCHBLT with distinct values in every field and a
// 2 x 2 DIB of 24 bits (rows of 8 bytes) behind the fixed part.
Bytes emfBlt(uint32_t type, size_t fixed, uint32_t bitsBytes = 16)
{
    // The DIB header starts right at the end of the fixed part and the pixels 40 bytes later. A
    // row of 2 pixels at 24 bits is 6 bytes, padded to 8, so the default of 16 bytes is an exact
    // fit for two rows.
    Bytes r = emf(type, fixed + 40 + bitsBytes);
    r.at32(24, 1).at32(28, 2).at32(32, 3).at32(36, 4).at32(40, 0xCC0020).at32(44, 5).at32(48, 6);
    // The transform takes six floats from offset 52. Those at 56 and 60 are left zero, which gives
    // [2 0 0 1 10 20] in the log.
    r.atFloat(52, 2).atFloat(64, 1).atFloat(68, 10).atFloat(72, 20).at32(76, 0x00FF00).at32(80, 1);
    r.at32(84, uint32_t(fixed)).at32(88, 40).at32(92, uint32_t(fixed + 40)).at32(96, bitsBytes);
    dibHeader(r, fixed, 2, 2, 24);
    return r;
}

} // namespace

// The log prints numbers in decimal: 0xCC0020 is 13369376, 0xF00021 is 15728673 and the background
// colour 0x00FF00 is 65280.
TEST(MfBitmapRecords, EmfTransfersPassTheirFields)
{
    {
        Devices d;
        ASSERT_EQ(playEmf(d, emfBlt(76, 100)), 0);
        EXPECT_EQ(d.calls(), "CreateDIBitmap 40 16 1 0 0 0\n"
                             "BitBlt 1 2 3 4 bitmap(0x0) 5 6 13369376 [2 0 0 1 10 20] 65280\n");
    }
    {
        Devices d;
        Bytes r = emfBlt(77, 108);
        // The stretch record has two fields more than the plain one, the source width and height,
        // hence its fixed part of 108 bytes instead of 100.
        r.at32(100, 7).at32(104, 8);
        ASSERT_EQ(playEmf(d, r), 0);
        EXPECT_EQ(d.calls(), "CreateDIBitmap 40 16 1 0 0 0\n"
                             "StretchBlt 1 2 3 4 bitmap(0x0) 5 6 7 8 13369376 [2 0 0 1 10 20] 65280\n");
    }
    for (uint32_t type : {76u, 77u})
    {
        // A pattern fill: no header and no bits, as PatBlt is recorded.
        Devices d;
        Bytes r = emf(type, type == 76 ? 100 : 108);
        r.at32(24, 1).at32(28, 2).at32(32, 3).at32(36, 4).at32(40, 0xF00021);
        ASSERT_EQ(playEmf(d, r), 0);
        EXPECT_EQ(d.calls(), "PatBlt 1 2 3 4 15728673\n") << type;
    }
    {
        Devices d;
        Bytes r = emf(81, 80 + 40 + 16);
        // In this record the source rectangle at 32 to 44 comes before the destination size at 72
        // and 76. The log has them the other way round: 1 2 7 8 first, then 3 4 5 6.
        r.at32(24, 1).at32(28, 2).at32(32, 3).at32(36, 4).at32(40, 5).at32(44, 6).at32(48, 80).at32(52, 40);
        r.at32(56, 120).at32(60, 16).at32(64, 0).at32(68, 0xCC0020).at32(72, 7).at32(76, 8);
        dibHeader(r, 80, 2, -2, 24);
        ASSERT_EQ(playEmf(d, r), 0);
        EXPECT_EQ(d.calls(), std::string("CreateDIBitmap 40 16 0 0 0 1\n"
                                         "StretchBlt 1 2 7 8 bitmap(0x0) 3 4 5 6 13369376 ") +
                                 kIdentity + " 0\n");
        // Bits that end one byte past the record.
        r.at32(60, 17);
        Devices e;
        // The pixels start at 120 and the record is 136 bytes long, so 17 bytes would end at 137.
        // The check comes before any driver call, as the empty log shows.
        EXPECT_EQ(playEmf(e, r), 9007);
        EXPECT_EQ(e.calls(), "");
    }
    EXPECT_EQ(g_liveBitmaps, 0);
}

TEST(MfBitmapRecords, EmfMaskAndParallelogramTransfers)
{
    // Source DIB at 128, mask DIB (1 bit, 2 x 2: rows of 4 bytes) after it.
    Bytes m = emf(78, 128 + 56 + 48);
    // Layout of the 232 bytes: source header 128 to 167, its pixels 168 to 183, mask header 184 to
    // 223, its pixels 224 to 231. The mask's usage field at 108 is set to 1 to show that it is not
    // passed on.
    m.at32(24, 1).at32(28, 2).at32(32, 3).at32(36, 4).at32(40, 0xCC0020).at32(44, 5).at32(48, 6).atFloat(52, 1);
    m.atFloat(64, 1).at32(80, 0).at32(84, 128).at32(88, 40).at32(92, 168).at32(96, 16).at32(100, 7).at32(104, 8);
    m.at32(108, 1).at32(112, 184).at32(116, 40).at32(120, 224).at32(124, 8);
    dibHeader(m, 128, 2, 2, 24);
    dibHeader(m, 184, 2, 2, 1);
    {
        Devices d;
        ASSERT_EQ(playEmf(d, m), 0);
        // The mask first, with colour usage 0 whatever the record says.
        EXPECT_EQ(d.calls(), "CreateDIBitmap 40 8 0 0 0 0\nCreateDIBitmap 40 16 0 0 0 0\n"
                             "MaskBlt 1 2 3 4 bitmap(0x0) 5 6 bitmap(0x0) 7 8 13369376 [1 0 0 1 0 0] 0\n");
    }
    // Clearing any one of the source's header offset, header size, pixel offset or pixel size
    // makes the source absent. The record is then ignored without an error, and even its valid
    // mask is not created.
    for (size_t field : {84, 88, 92, 96})
    {
        Bytes noSource = m;
        noSource.at32(field, 0);
        Devices d;
        EXPECT_EQ(playEmf(d, noSource), 0) << field;
        EXPECT_EQ(d.calls(), "") << field;
    }
    {
        Devices d;
        EXPECT_EQ(playEmf(d, emf(78, 128)), 0);
        EXPECT_EQ(d.calls(), "");
        // The fixed part is 128 bytes: a record of just that size is a valid one without a source,
        // one byte less is malformed.
        EXPECT_EQ(playEmf(d, emf(78, 127)), 9007);
    }

    Bytes p = emf(79, 140 + 56);
    // Fills the three corner points with 10 to 60, so a swapped coordinate would show in the log.
    for (uint32_t i = 0; i < 6; ++i)
        p.at32(24 + 4 * i, 10 * (i + 1));
    p.at32(48, 1).at32(52, 2).at32(56, 3).at32(60, 4).atFloat(64, 1).atFloat(76, 1).at32(88, 0xFF);
    p.at32(92, 1).at32(96, 140).at32(100, 40).at32(104, 180).at32(108, 16).at32(112, 5).at32(116, 6);
    dibHeader(p, 140, 2, 2, 24);
    Devices d;
    ASSERT_EQ(playEmf(d, p), 0);
    // The mask offsets and sizes were left zero, yet a mask bitmap is made from 0 header and 0
    // pixel bytes, and the transfer receives two bitmaps. Both have to be deleted.
    EXPECT_EQ(d.calls(), "CreateDIBitmap 0 0 0 0 0 0\nCreateDIBitmap 40 16 1 0 0 0\n"
                         "PlgBlt (10,20) (30,40) (50,60) bitmap(0x0) 1 2 3 4 bitmap(0x0) 5 6 [1 0 0 1 0 0] 255\n");
    EXPECT_EQ(g_liveBitmaps, 0);
}

TEST(MfBitmapRecords, EmfSetDIBitsToDeviceClampsItsScans)
{
    // A 2 x 40 DIB of 24 bits whose record holds 20 rows (start 10, count 20).
    auto record = [](int32_t ySrc, int32_t cySrc, uint32_t start, uint32_t count, uint32_t bits) {
        Bytes r = emf(80, 76 + 40 + bits);
        r.at32(24, 100).at32(28, 200).at32(32, 1).at32(36, uint32_t(ySrc)).at32(40, 2).at32(44, uint32_t(cySrc));
        r.at32(48, 76).at32(52, 40).at32(56, 116).at32(60, bits).at32(68, start).at32(72, count);
        dibHeader(r, 76, 2, 40, 24);
        return r;
    };
    // What is drawn is the overlap of the requested rows ySrc to ySrc + cySrc with the stored rows
    // start to start + count. For {0, 40, 10, 20} that is 10 to 30: 20 rows, moved down by 10 - 0
    // to y 210. For {15, 40, 10, 20} it is 15 to 30: 15 rows at y 200.
    struct Case
    {
        int32_t ySrc, cySrc;
        uint32_t start, count;
        const char* expected; // BitBlt line, or "" for nothing drawn
    } cases[] = {
        {0, 40, 10, 20, "BitBlt 100 210 2 20 bitmap(0x0) 1 10 13369344 [1 0 0 1 0 0] 0\n"},
        {15, 10, 10, 20, "BitBlt 100 200 2 10 bitmap(0x0) 1 15 13369344 [1 0 0 1 0 0] 0\n"},
        {15, 40, 10, 20, "BitBlt 100 200 2 15 bitmap(0x0) 1 15 13369344 [1 0 0 1 0 0] 0\n"},
        {0, 10, 10, 20, ""},
        {30, 5, 10, 20, ""},
    };
    for (const Case& c : cases)
    {
        Devices d;
        EXPECT_EQ(playEmf(d, record(c.ySrc, c.cySrc, c.start, c.count, 20 * 8)), 0);
        const std::string calls = d.calls();
        // With no overlap not even the bitmap is created, so the whole log has to be empty.
        EXPECT_EQ(calls, *c.expected ? "CreateDIBitmap 40 160 0 0 0 0\n" + std::string(c.expected) : "")
            << c.ySrc << " " << c.cySrc;
    }
    // Parts outside the record end the play; too few rows for the scans is malformed.
    Bytes outside = record(0, 40, 10, 20, 160);
    // The pixels start at 116 in a record of 276 bytes; 161 bytes would end at 277.
    outside.at32(60, 161);
    Devices d;
    EXPECT_EQ(playEmf(d, outside), 9001);
    // Twenty rows of 8 bytes need 160.
    EXPECT_EQ(playEmf(d, record(0, 40, 10, 20, 159)), 9007);
    // 0x7FFFFFFF rows of 8 bytes do not fit into 32 bits, so the size needed must be compared in a
    // wider type.
    EXPECT_EQ(playEmf(d, record(0, 40, 0, 0x7FFFFFFF, 160)), 9007);
    EXPECT_EQ(d.calls(), "");
    EXPECT_EQ(playEmf(d, emf(80, 75)), 9007);
}

TEST(MfBitmapRecords, UncompressedRowsMustFitTheBits)
{
    // Rows are padded to 4 bytes: 33 pixels of 1 bit take 8 bytes, more than the 4 given.
    // INT32_MIN has no positive counterpart in 32 bits, and 0x7FFFFFFF pixels times 32 bits
    // overflow there too. Compression 3 is still checked by rows, while run-length data (1) has no
    // fixed row size and passes with a single byte.
    struct Case
    {
        int32_t width, height;
        uint32_t bpp, compression, bits;
        int32_t code;
    } cases[] = {
        {2, 2, 24, 0, 16, 0},          {2, 2, 24, 0, 15, 9007},       {2, -2, 24, 0, 15, 9007},
        {3, 1, 1, 0, 4, 0},            {33, 1, 1, 0, 4, 9007},        {1, INT32_MIN, 32, 0, 64, 9007},
        {0x7FFFFFFF, 1, 32, 3, 64, 9007}, {-1, 1, 8, 0, 64, 9007},    {2, 2, 8, 1, 1, 0}, // RLE: the decoder's
    };
    for (const Case& c : cases)
    {
        Bytes r = emfBlt(76, 100, c.bits);
        dibHeader(r, 100, c.width, c.height, c.bpp, c.compression);
        if (c.bpp <= 8)
            r.at32(100 + 32, 0); // colour table not part of this check
        Devices d;
        EXPECT_EQ(playEmf(d, r), c.code) << c.width << "x" << c.height << " bits " << c.bits;
        // A refused DIB must not have reached the driver; an accepted one must have.
        EXPECT_EQ(d.calls().empty(), c.code != 0) << c.width;
    }
    // A header part that is no DIB header.
    Bytes r = emfBlt(76, 100);
    // The first field of a DIB header is its own size; 20 is none of the known header sizes.
    r.at32(100, 20);
    Devices d;
    EXPECT_EQ(playEmf(d, r), 9007);
}

TEST(MfBitmapRecords, EmfBitmapBrushes)
{
    for (uint32_t type : {93u, 94u})
    {
        Bytes r = emf(type, 32 + 40 + 8);
        // Object index 3, colour usage 1, then header at 32 and pixels at 72. Two rows of 1-bit
        // pixels take 4 bytes each, so the pixels end exactly at the record's 80 bytes.
        r.at32(8, 3).at32(12, 1).at32(16, 32).at32(20, 40).at32(24, 72).at32(28, 8);
        dibHeader(r, 32, 2, 2, 1);
        Devices d;
        ASSERT_EQ(playEmf(d, r), 0) << type;
        // Just the first line is compared, as making the brush may log more. The fourth number is
        // 1 for the brush records and 0 in the transfers' log lines.
        EXPECT_EQ(d.driver.log.front(), "CreateDIBitmap 40 8 1 1 0 0") << type;
        EXPECT_NE(d.device.Objects().GetObject(3), nullptr) << type;
        r.at32(28, 9);
        EXPECT_EQ(playEmf(d, r), 9007) << type;
        EXPECT_EQ(playEmf(d, emf(type, 31)), 9007) << type;
    }
    EXPECT_EQ(g_liveBitmaps, 0);
}

TEST(MfBitmapRecords, BitmapsAreDeletedWhenTheDeviceThrows)
{
    Devices d;
    d.driver.throwOnTransfer = true;
    EXPECT_EQ(playEmf(d, emfBlt(76, 100)), 9001);
    Bytes w = wmf(2338, 32 + 4);
    // A 2 x 2 bitmap with 2 bytes per row needs 4 bytes, which is what follows the 32 bytes of
    // fields. It must be valid, or the play would fail before the transfer that throws.
    w.at16(24, 2).at16(26, 2).at16(28, 2).b[30] = 1;
    w.b[31] = 1;
    EXPECT_EQ(playWmf(d, w), 9001);
    EXPECT_EQ(g_liveBitmaps, 0);
}

TEST(MfBitmapRecords, WmfDeviceDependentBitmaps)
{
    // META_BITBLT: a 16 x 3 bitmap of 1 bit, 2 bytes per row, bits from 32.
    Bytes r = wmf(2338, 32 + 6);
    // WMF stores its parameters last to first: source y and x, height, width, destination y and x.
    // The values 1 to 6 therefore come out as 6 5 4 3 and 2 1.
    r.at32(6, 0xCC0020).at16(10, 1).at16(12, 2).at16(14, 3).at16(16, 4).at16(18, 5).at16(20, 6);
    r.at16(24, 16).at16(26, 3).at16(28, 2).b[30] = 1;
    r.b[31] = 1;
    {
        Devices d;
        ASSERT_EQ(playWmf(d, r), 0);
        EXPECT_EQ(d.calls(), "CreateDDBitmap 16 3 1 1 bits 6 0\n"
                             "BitBlt 6 5 4 3 bitmap(16x3) 2 1 13369376 [1 0 0 1 0 0] 0\n");
    }
    // META_STRETCHBLT: the same bitmap after source size, source point and
    // destination rectangle; without a bitmap (14 words), a pattern blit.
    Bytes st = wmf(2851, 36 + 6);
    st.at32(6, 0xCC0020).at16(10, 3).at16(12, 16).at16(14, 0).at16(16, 0).at16(18, 30).at16(20, 40);
    st.at16(22, 7).at16(24, 8).at16(28, 16).at16(30, 3).at16(32, 2).b[34] = 1;
    st.b[35] = 1;
    {
        Devices d;
        ASSERT_EQ(playWmf(d, st), 0);
        EXPECT_EQ(d.calls(), "CreateDDBitmap 16 3 1 1 bits 6 0\n"
                             "StretchBlt 8 7 40 30 bitmap(16x3) 0 0 16 3 13369376 [1 0 0 1 0 0] 0\n");
        Bytes pattern = wmf(2851, 28);
        // Without a bitmap there is an unused word at 18, so the destination fields start at 20,
        // two bytes later than in the record above.
        pattern.at32(6, 0xF00021).at16(20, 5).at16(22, 6).at16(24, 7).at16(26, 8);
        ASSERT_EQ(playWmf(d, pattern), 0);
        EXPECT_NE(d.calls().find("PatBlt 8 7 6 5 15728673"), std::string::npos) << d.calls();
    }
    Bytes shortRow = r;
    shortRow.b.resize(36);
    // Four of the six pixel bytes are left. The size field is set to 18 words to match, so that
    // the missing pixels are the one thing wrong.
    shortRow.at32(0, 18);
    Devices d;
    EXPECT_EQ(playWmf(d, shortRow), 9007);
    // Ends before the plane and depth bytes at 30 and 31.
    Bytes tiny = wmf(2338, 30);
    EXPECT_EQ(playWmf(d, tiny), 9007);

    // META_CREATEPATTERNBRUSH: an 8 x 8 bitmap of 1 bit, 2 bytes per row, bits from 38.
    Bytes p = wmf(505, 38 + 16);
    p.at16(8, 8).at16(10, 8).at16(12, 2).b[14] = 1;
    p.b[15] = 1;
    Devices e;
    ASSERT_EQ(playWmf(e, p), 0);
    EXPECT_EQ(e.driver.log.front(), "CreateDDBitmap 8 8 1 1 bits 16 0");
    // Leaves 14 of the 16 bytes that eight rows of 2 bytes need.
    p.b.resize(52);
    EXPECT_EQ(playWmf(e, p), 9007);
    EXPECT_EQ(g_liveBitmaps, 0);
}

TEST(MfBitmapRecords, WmfIndependentBitmaps)
{
    // A DIB of 2 x 2 at 8 bits (rows of 4 bytes) with two colours in its
    // table: 8 bytes of RGB entries, or 4 of palette indices (usage 1).
    auto withDib = [](uint32_t function, size_t at) {
        // 56 bytes are 40 of header plus 16 shared by colour table and pixels. The usage decides
        // the split: two entries of 4 bytes log as 48 and 8, two indices of 2 bytes as 44 and 12.
        Bytes r = wmf(function, at + 56);
        dibHeader(r, at, 2, 2, 8);
        r.at32(at + 32, 2);
        return r;
    };
    {
        Bytes r = withDib(2368, 22);
        r.at32(6, 0xCC0020).at16(10, 1).at16(12, 2).at16(14, 3).at16(16, 4).at16(18, 5).at16(20, 6);
        Devices d;
        // Colour usage 0: the table takes 4 bytes an entry.
        ASSERT_EQ(playWmf(d, r), 0);
        EXPECT_EQ(d.calls(), "CreateDIBitmap 48 8 0 0 0 0\n"
                             "BitBlt 6 5 4 3 bitmap(0x0) 2 1 13369376 [1 0 0 1 0 0] 0\n");
        // Without a bitmap: the brush fills by the raster operation.
        Bytes patch = wmf(2368, 24);
        patch.at32(6, 0xF00021).at16(16, 7).at16(18, 8).at16(20, 9).at16(22, 10);
        Devices e;
        EXPECT_EQ(playWmf(e, patch), 0);
        EXPECT_NE(e.calls().find("10 9 8 7"), std::string::npos) << e.calls();
    }
    {
        Bytes r = withDib(2881, 26);
        r.at32(6, 0xCC0020);
        for (uint32_t i = 0; i < 8; ++i)
            r.at16(10 + 2 * i, i + 1);
        // One colour of 4 bytes ends the header part at 44 and leaves 12 bytes, although the
        // pixels need 8; the surplus is passed on.
        r.at32(26 + 32, 1);
        Devices d;
        ASSERT_EQ(playWmf(d, r), 0);
        EXPECT_EQ(d.calls(), "CreateDIBitmap 44 12 0 0 0 0\n"
                             "StretchBlt 8 7 6 5 bitmap(0x0) 4 3 2 1 13369376 [1 0 0 1 0 0] 0\n");
        Devices e;
        EXPECT_EQ(playWmf(e, wmf(2881, 32)), 0);
        EXPECT_EQ(e.calls(), "");
    }
    {
        Bytes r = withDib(3907, 28);
        // The colour usage at 10 pushes the eight rectangle fields to 12 and the DIB to 28.
        r.at32(6, 0xCC0020).at16(10, 1);
        for (uint32_t i = 0; i < 8; ++i)
            r.at16(12 + 2 * i, i + 1);
        Devices d;
        ASSERT_EQ(playWmf(d, r), 0);
        EXPECT_EQ(d.calls(), "CreateDIBitmap 44 12 1 0 0 0\n"
                             "StretchBlt 8 7 6 5 bitmap(0x0) 4 3 2 1 13369376 [1 0 0 1 0 0] 0\n");
        EXPECT_EQ(playWmf(d, wmf(3907, 38)), 9007);
        // Seven pixel bytes remain where two rows of 4 need eight.
        r.b.resize(28 + 44 + 7);
        EXPECT_EQ(playWmf(d, r), 9007);
    }
    {
        Bytes r = withDib(322, 10);
        // Brush style 5 at offset 6, colour usage 1 at 8, and the DIB right after them at 10.
        r.at16(6, 5).at16(8, 1);
        Devices d;
        ASSERT_EQ(playWmf(d, r), 0);
        EXPECT_EQ(d.driver.log.front(), "CreateDIBitmap 44 12 1 1 0 0");
        EXPECT_EQ(playWmf(d, wmf(322, 20)), 9007);
    }
    EXPECT_EQ(g_liveBitmaps, 0);
}

}  // namespace mf_bitmap_records_test

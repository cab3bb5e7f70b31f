// Bitmaps of the platform driver: size normalizing, picture kinds, DIB and
// DDB decoding against python3-pil, and malformed pictures.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "formats/metafile/MfGdiPalette.h"
#include "formats/metafile/driver/DibDecode.h"
#include "formats/metafile/driver/iPhoneBitmap.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "formats/metafile/tests/EmfBuilder.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/ImageDiff.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"

namespace i_phone_bitmap_test {

namespace {

using Bytes = std::vector<unsigned char>;

Bytes readFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

Bytes deflate(const Bytes& in)
{
    uLongf n = compressBound(in.size());
    Bytes out(n);
    compress(out.data(), &n, in.data(), in.size());
    out.resize(n);
    return out;
}

// A PNG of w x h pixels of one colour, written by the platform layer.
Bytes pngOf(int w, int h, const std::string& dir)
{
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(w, h);
    c->setFillColor({0.2, 0.4, 0.6, 1});
    c->fillRect({0, 0, double(w), double(h)});
    const std::string path = dir + "/plain.png";
    pg::savePng(*c, path);
    return readFile(path);
}

Bytes redSquareEmf()
{
    emftest::Emf emf;
    emf.header().rec(39, {1, 0, 0x0000FF, 0}).rec(37, {1}).rec(43, {0, 0, 96, 96}).eof();
    return emf.finish();
}

using Bitmap = std::unique_ptr<iPhoneBitmap>;

Bitmap make(const Bytes& data, MfGdiRasterBitmap::BitmapCompression kind, uint32_t uncompressed = 0,
            uint32_t w = 0, uint32_t h = 0)
{
    return Bitmap(new iPhoneBitmap(data.data(), uint32_t(data.size()), kind, MfGdiRasterBitmap::Orientation(),
                                   uncompressed, w, h));
}

// A packed DIB from a BMP file: header with colour table, and bits.
Bitmap dibOf(const Bytes& bmp, const MfGdiPalette& palette)
{
    MfiPhoneGdiDeviceDriver* d = MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(1, 1));
    std::unique_ptr<MfiPhoneGdiDeviceDriver> driver(d);
    const unsigned char* dib = bmp.data() + 14;
    const uint32_t length = uint32_t(bmp.size() - 14);
    uint32_t offset = 0;
    MfGdiRasterBitmap::GetDIBitmapOffset(dib, length, MfGdiRasterBitmap::DIB_RGB_COLORS, offset);
    return Bitmap(static_cast<iPhoneBitmap*>(driver->CreateDIBitmap(
        dib, offset, dib + offset, length - offset, MfGdiRasterBitmap::DIB_RGB_COLORS, palette, false,
        MfGdiRasterBitmap::Orientation(), false)));
}

} // namespace

TEST(iPhoneBitmap, NormalizeSize)
{
    struct Case
    {
        float w, h;
        int32_t ew, eh;
    } cases[] = {{2000, 1000, 1448, 724}, {1024, 1024, 1024, 1024}, {4000, 3000, 1182, 887},
                 {300, 200, 300, 200},    {16384, 16384, 1024, 1024}, {100000, 1, 100000, 1},
                 {0, 0, 0, 0}};
    for (const Case& c : cases)
    {
        int32_t w = -1, h = -1;
        DibDecode::NormalizeSize(c.w, c.h, w, h);
        EXPECT_EQ(w, c.ew) << c.w << " x " << c.h;
        EXPECT_EQ(h, c.eh) << c.w << " x " << c.h;
    }
}

TEST(iPhoneBitmap, KindsAndFailures)
{
    const std::string dir = zvtest::makeTempDir();
    const Bytes png = pngOf(2000, 1000, dir);
    const Bytes emf = redSquareEmf();
    Bytes zeroFirst = png;
    zeroFirst[0] = 0;
    // The header claims 100,000 x 100,000 pixels (its checksum no longer fits).
    Bytes huge = png;
    for (int at : {16, 20})
    {
        huge[at] = 0;
        huge[at + 1] = 0x01;
        huge[at + 2] = 0x86;
        huge[at + 3] = 0xA0;
    }

    struct Case
    {
        const char* name;
        Bytes data;
        MfGdiRasterBitmap::BitmapCompression kind;
        uint32_t uncompressed, w, h;
        int32_t ew, eh;
    } cases[] = {
        {"png, scaled down", png, MfGdiRasterBitmap::BI_PNG, 0, 0, 0, 1448, 724},
        {"png declaring 100000 x 100000", huge, MfGdiRasterBitmap::BI_PNG, 0, 0, 0, 0, 0},
        {"png as jpeg", png, MfGdiRasterBitmap::BI_JPEG, 0, 0, 0, 0, 0},
        {"zero first byte to the png decoder", zeroFirst, MfGdiRasterBitmap::BI_PNG, 0, 0, 0, 0, 0},
        {"truncated png", Bytes(png.begin(), png.begin() + png.size() / 2), MfGdiRasterBitmap::BI_PNG, 0, 0, 0, 0, 0},
        {"compressed emf", deflate(emf), MfGdiRasterBitmap::BI_METAFILE, uint32_t(emf.size()), 40, 20, 40, 20},
        {"emf at its own size", emf, MfGdiRasterBitmap::BI_METAFILE, 0, 0, 0, 96, 96},
        {"2 GiB claimed", deflate(emf), MfGdiRasterBitmap::BI_METAFILE, 0x80000000u, 40, 20, 0, 0},
        {"not zlib", emf, MfGdiRasterBitmap::BI_METAFILE, 4096, 40, 20, 0, 0},
        {"uncompressed size too small", deflate(emf), MfGdiRasterBitmap::BI_METAFILE, 10, 40, 20, 0, 0},
        {"emf through the metafile kind only", emf, MfGdiRasterBitmap::BI_RLE8, 0, 40, 20, 0, 0},
    };
    for (const Case& c : cases)
    {
        Bitmap b = make(c.data, c.kind, c.uncompressed, c.w, c.h);
        EXPECT_EQ(b->GetWidth(), c.ew) << c.name;
        EXPECT_EQ(b->GetHeight(), c.eh) << c.name;
        EXPECT_EQ(bool(b->GetImage()), c.ew != 0) << c.name;
        EXPECT_EQ(b->m_compression, c.kind) << c.name;
    }

    // The replayed picture is drawn y-down; the PNG keeps its colour.
    Bitmap m = make(deflate(emf), MfGdiRasterBitmap::BI_METAFILE, uint32_t(emf.size()), 40, 20);
    // The square picture keeps its aspect, at the left of the 40 x 20 bitmap.
    EXPECT_EQ(m->GetImage()->pixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(m->GetImage()->pixel(30, 10), 0u);
    Bitmap p = make(png, MfGdiRasterBitmap::BI_PNG);
    EXPECT_EQ(p->GetImage()->pixel(700, 300), 0xFF336699u);

    // Data that is no metafile leaves the constructor as 9005.
    const Bytes junk(300, 'x');
    try
    {
        make(junk, MfGdiRasterBitmap::BI_METAFILE, 0, 40, 20);
        ADD_FAILURE() << "no exception";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(e.m_code, 9005);
    }
}

// BMP files (PIL's own and packed by the script) decode from their DIB to
// exactly the pixels PIL reads from them.
TEST(iPhoneBitmap, DibsMatchPil)
{
    ZV_REQUIRE_TOOL("python3-PIL");
    const std::string dir = zvtest::makeTempDir();
    ASSERT_EQ(runPythonScript("formats/metafile/driver/tests/make_bmp_cases.py", dir).status, 0);
    MfGdiPalette palette;
    for (const char* name : {"bits1", "bits4", "bits4_topdown", "bits8", "grey8", "bits16", "bits16_565", "bits24",
                             "bits24_topdown", "bits32", "rle8", "rle4"})
    {
        Bitmap b = dibOf(readFile(dir + "/" + name + ".bmp"), palette);
        const Bytes expectedPng = readFile(dir + "/" + name + ".png");
        pg::ImageRef expected = pg::Image::fromPng(expectedPng.data(), expectedPng.size());
        ASSERT_TRUE(expected) << name;
        ASSERT_TRUE(b->GetImage()) << name;
        ASSERT_EQ(b->GetWidth(), expected->width()) << name;
        ASSERT_EQ(b->GetHeight(), expected->height()) << name;
        int wrong = 0;
        for (int y = 0; y < expected->height(); ++y)
            for (int x = 0; x < expected->width(); ++x)
                if (b->GetImage()->pixel(x, y) != expected->pixel(x, y) && wrong++ < 3)
                    ADD_FAILURE() << name << " at " << x << "," << y << ": " << std::hex
                                  << b->GetImage()->pixel(x, y) << " != " << expected->pixel(x, y);
    }
}

// Short bits keep the rows present; RLE runs past a row end are cut there; a
// two-colour bitmap takes the colours the device sets.
TEST(iPhoneBitmap, MalformedAndMonochromeDibs)
{
    MfGdiPalette palette;
    // 4 x 3, 24 bits, bottom-up: rows of 12 bytes; only the bottom row given.
    unsigned char header[40] = {40, 0, 0, 0, 4, 0, 0, 0, 3, 0, 0, 0, 1, 0, 24, 0};
    const Bytes bits(12, 0x80);
    pg::ImageRef img = DibDecode::Decode(header, 40, bits.data(), uint32_t(bits.size()),
                                         MfGdiRasterBitmap::DIB_RGB_COLORS, palette);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixel(0, 2), 0xFF808080u);
    EXPECT_EQ(img->pixel(0, 0), 0u);

    // RLE8, 4 pixels wide: a run of 200 and an absolute run of 6 both cut.
    unsigned char rle[40 + 8] = {40, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 1, 0, 8, 0, 1};
    rle[32] = 2;
    rle[40] = 0; rle[41] = 0; rle[42] = 255; rle[43] = 0; // entry 0 red
    rle[44] = 0; rle[45] = 255; rle[46] = 0; rle[47] = 0; // entry 1 green
    const unsigned char runs[] = {200, 0, 0, 0, 0, 6, 1, 1, 1, 1, 1, 1, 0, 1};
    img = DibDecode::Decode(rle, sizeof rle, runs, sizeof runs, MfGdiRasterBitmap::DIB_RGB_COLORS, palette);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixel(3, 1), 0xFFFF0000u);
    EXPECT_EQ(img->pixel(3, 0), 0xFF00FF00u);

    // A header declaring 100,000 x 100,000 gives no image, at once.
    unsigned char huge[40] = {40, 0, 0, 0, 0xA0, 0x86, 0x01, 0, 0xA0, 0x86, 0x01, 0, 1, 0, 24, 0};
    EXPECT_FALSE(DibDecode::Decode(huge, 40, bits.data(), uint32_t(bits.size()), MfGdiRasterBitmap::DIB_RGB_COLORS,
                                   palette));

    // 8 x 1 monochrome, pixels alternating; colours black and white.
    unsigned char mono[48] = {40, 0, 0, 0, 8, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0};
    std::memset(mono + 44, 0xFF, 3);
    const unsigned char monoBits[4] = {0x55, 0, 0, 0};
    MfiPhoneGdiDeviceDriver* d = MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(1, 1));
    std::unique_ptr<MfiPhoneGdiDeviceDriver> driver(d);
    Bitmap b(static_cast<iPhoneBitmap*>(driver->CreateDIBitmap(mono, 48, monoBits, 4,
                                                               MfGdiRasterBitmap::DIB_RGB_COLORS, palette, false,
                                                               MfGdiRasterBitmap::Orientation(), false)));
    ASSERT_TRUE(b->GetImage());
    EXPECT_EQ(b->GetImage()->pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(b->GetImage()->pixel(1, 0), 0xFFFFFFFFu);
    b->SetMonoColours(CsColour(0xFF0000u), CsColour(0x0000FFu));
    EXPECT_EQ(b->GetImage()->pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(b->GetImage()->pixel(1, 0), 0xFF0000FFu);
}

// A duotone draws each pixel between its two colours by the pixel's
// brightness, keeping its alpha, and an opacity fades it, while they are
// set; cleared, the picture is its own again.
TEST(iPhoneBitmap, DuotoneAndOpacityRecolourThePicture)
{
    // Black, white, red, white at half alpha (premultiplied), transparent.
    const uint32_t pixels[5] = {0xFF000000u, 0xFFFFFFFFu, 0xFFFF0000u, 0x80808080u, 0u};
    pg::ImageRef image = pg::Image::fromArgb32(reinterpret_cast<const unsigned char*>(pixels), 5, 1, 20);
    ASSERT_TRUE(image);
    iPhoneBitmap b(MfGdiRasterBitmap::BI_PNG, MfGdiRasterBitmap::Orientation(), image);
    b.SetDuotone(CsColour(0x204060u), CsColour(0xE0C0A0u));
    const pg::ImageRef toned = b.GetImage();
    ASSERT_TRUE(toned);
    // Red's brightness is 75 of 255.
    const uint32_t expected[5] = {0xFF204060u, 0xFFE0C0A0u, 0xFF586673u, 0x80706050u, 0u};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(expected[x], toned->pixel(x, 0)) << x;
    EXPECT_EQ(toned.get(), b.GetImage().get());
    b.ClearDuotone();
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(pixels[x], b.GetImage()->pixel(x, 0)) << x;
    {
        const MfGdiBitmapDuotoneScope scope(b, true, CsColour(0x000000u), CsColour(0x00FF00u));
        EXPECT_EQ(0xFF00FF00u, b.GetImage()->pixel(1, 0));
    }
    EXPECT_EQ(0xFFFFFFFFu, b.GetImage()->pixel(1, 0));
    // An opacity fades every pixel, with or without a duotone; the scope
    // clears it.
    {
        const MfGdiBitmapDuotoneScope scope(b, false, CsColour(), CsColour(), 0.5);
        EXPECT_EQ(0x80808080u, b.GetImage()->pixel(1, 0));
        EXPECT_EQ(0x80800000u, b.GetImage()->pixel(2, 0));
        EXPECT_EQ(0u, b.GetImage()->pixel(4, 0));
    }
    {
        const MfGdiBitmapDuotoneScope scope(b, true, CsColour(0x000000u), CsColour(0x00FF00u), 0.5);
        EXPECT_EQ(0x80008000u, b.GetImage()->pixel(1, 0));
    }
    EXPECT_EQ(0xFFFF0000u, b.GetImage()->pixel(2, 0));
}

// Colour adjustments: greys or black and white first, then the contrast
// about mid-grey with half the brightness added before it and half after
// (LibreOffice's reading of a Word picture's); alpha stays, and the scope
// clears them.
TEST(iPhoneBitmap, AdjustmentsRecolourThePicture)
{
    // Red, green, white at half alpha (premultiplied), transparent.
    const uint32_t pixels[4] = {0xFFDC2828u, 0xFF28A03Cu, 0x80808080u, 0u};
    pg::ImageRef image = pg::Image::fromArgb32(reinterpret_cast<const unsigned char*>(pixels), 4, 1, 16);
    ASSERT_TRUE(image);
    iPhoneBitmap b(MfGdiRasterBitmap::BI_PNG, MfGdiRasterBitmap::Orientation(), image);
    struct Case
    {
        double contrast, brightness;
        bool grey, biLevel;
        uint32_t expected[4];
    };
    const Case cases[] = {
        // 0.7 and +30 %: 40 -> 0.7 * (40 + 38.25 - 128) + 166.25 = 131.
        {0.7, 0.3, false, false, {0xFFFF8383u, 0xFF83D791u, 0x80808080u, 0u}},
        // 1.667 and -20 %: 220 -> 213, 160 -> 113; white stays white.
        {100.0 / 60.0, -0.2, false, false, {0xFFD50000u, 0xFF007100u, 0x80808080u, 0u}},
        // Greys by the eye's weights: red 93, green 113.
        {1.0, 0.0, true, false, {0xFF5D5D5Du, 0xFF717171u, 0x80808080u, 0u}},
        {1.0, 0.0, false, true, {0xFF000000u, 0xFF000000u, 0x80808080u, 0u}},
        // Infinite contrast of the file format: every channel black or white.
        {32768.0, 0.0, false, false, {0xFFFF0000u, 0xFF00FF00u, 0x80808080u, 0u}},
    };
    for (const Case& c : cases)
    {
        MfGdiPictureAdjust adjust;
        adjust.contrast = c.contrast;
        adjust.brightness = c.brightness;
        adjust.grey = c.grey;
        adjust.biLevel = c.biLevel;
        const MfGdiBitmapDuotoneScope scope(b, false, CsColour(), CsColour(), 1.0, adjust);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(c.expected[x], b.GetImage()->pixel(x, 0)) << c.contrast << " " << c.brightness << " " << x;
    }
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(pixels[x], b.GetImage()->pixel(x, 0)) << x;
}

// Device-dependent bitmaps: rows through the palette, 5-5-5 and 32-bit
// pixels with alpha 0 read as opaque; short bits keep the rows present.
TEST(iPhoneBitmap, DeviceDependentBitmaps)
{
    MfGdiPalette palette;
    const CsColour colours[4] = {CsColour(0x000000u), CsColour(0xFF0000u), CsColour(0x00FF00u), CsColour(0x0000FFu)};
    palette.SetPaletteEntries(0, 4, colours);
    const unsigned char two[] = {0x1B, 0x00, 0xE4, 0x00}; // 2 bits: 0 1 2 3 / 3 2 1 0, word rows
    pg::ImageRef img = DibDecode::DecodeDdb(4, 2, 2, two, sizeof two, palette);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixel(1, 0), 0xFFFF0000u);
    EXPECT_EQ(img->pixel(0, 1), 0xFF0000FFu);
    const unsigned char px16[] = {0x00, 0x7C, 0xE0, 0x03}; // red, green
    img = DibDecode::DecodeDdb(2, 1, 16, px16, sizeof px16, palette);
    EXPECT_EQ(img->pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(img->pixel(1, 0), 0xFF00FF00u);
    const unsigned char px32[] = {0x10, 0x20, 0x30, 0x00, 0x10, 0x20, 0x30, 0xFF, 0, 0, 0, 0};
    img = DibDecode::DecodeDdb(2, 2, 32, px32, 8, palette, 8);
    EXPECT_EQ(img->pixel(0, 0), 0xFF302010u);
    EXPECT_EQ(img->pixel(1, 0), 0xFF302010u);
    EXPECT_EQ(img->pixel(0, 1), 0u); // the second row is not there
    EXPECT_FALSE(DibDecode::DecodeDdb(100000, 100000, 32, px32, sizeof px32, palette));
}

// PNG and JPEG pictures decode to PIL's pixels: PNG exactly, JPEG within a
// mean difference of 2 per channel.
TEST(iPhoneBitmap, PicturesMatchPil)
{
    ZV_REQUIRE_TOOL("python3-PIL");
    const std::string dir = zvtest::makeTempDir();
    ASSERT_EQ(runPythonScript("formats/metafile/driver/tests/make_picture_cases.py", dir).status, 0);
    struct Case
    {
        const char* file;
        MfGdiRasterBitmap::BitmapCompression kind;
    } cases[] = {{"grey.png", MfGdiRasterBitmap::BI_PNG},       {"palette.png", MfGdiRasterBitmap::BI_PNG},
                 {"rgba.png", MfGdiRasterBitmap::BI_PNG},       {"deep.png", MfGdiRasterBitmap::BI_PNG},
                 {"interlaced.png", MfGdiRasterBitmap::BI_PNG}, {"grey.jpg", MfGdiRasterBitmap::BI_JPEG},
                 {"ycbcr.jpg", MfGdiRasterBitmap::BI_JPEG},     {"progressive.jpg", MfGdiRasterBitmap::BI_JPEG}};
    for (const Case& c : cases)
    {
        std::string stem = c.file;
        stem[stem.find('.')] = '_';
        const Bytes want = readFile(dir + "/" + stem + ".rgba");
        int w = 0, h = 0, n = 0;
        ASSERT_EQ(std::sscanf(reinterpret_cast<const char*>(want.data()), "%d %d\n%n", &w, &h, &n), 2) << c.file;
        ASSERT_EQ(want.size(), size_t(n) + size_t(w) * h * 4) << c.file;
        const Bytes bytes = readFile(dir + "/" + c.file);
        // A truncated file ends, drawn as far as it goes or not at all.
        make(Bytes(bytes.begin(), bytes.begin() + bytes.size() / 2), c.kind);
        Bitmap b = make(bytes, c.kind);
        ASSERT_TRUE(b->GetImage()) << c.file;
        ASSERT_EQ(b->GetWidth(), w) << c.file;
        ASSERT_EQ(b->GetHeight(), h) << c.file;
        double total = 0;
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const unsigned char* e = want.data() + n + (size_t(y) * w + x) * 4;
                const uint32_t p = b->GetImage()->pixel(x, y);
                const uint32_t a = p >> 24;
                // Back from premultiplied, as the image keeps its pixels.
                uint32_t got[4] = {(p >> 16) & 255u, (p >> 8) & 255u, p & 255u, a};
                for (int i = 0; i < 3; ++i)
                    got[i] = a ? (got[i] * 255u + a / 2) / a : 0;
                for (int i = 0; i < 4; ++i)
                {
                    // Premultiplying loses colour under low alpha: compare
                    // what is seen, the colour weighted by its alpha.
                    const int d = i < 3 ? std::abs(int(got[i] * a) - int(e[i]) * e[3]) / 255 : std::abs(int(a) - e[3]);
                    total += d;
                    // PIL keeps the high byte of 16-bit samples; the
                    // decoder rounds them (65280 gives 254, not 255).
                    const int exact = std::strcmp(c.file, "deep.png") == 0 ? 1 : 0;
                    if (c.kind == MfGdiRasterBitmap::BI_PNG && d > exact && wrong++ < 3)
                        ADD_FAILURE() << c.file << " at " << x << "," << y << " channel " << i;
                }
            }
        if (c.kind == MfGdiRasterBitmap::BI_JPEG)
        {
            EXPECT_LE(total / (double(w) * h * 4), 2.0) << c.file;
        }
    }
}

// The PICT generator's bitmap and pixel maps draw exactly the pixels it
// expects, through a PICT blip and its compressed form, and as ImageMagick
// reads them (which draws the version 1 bitmap all black).
TEST(iPhoneBitmap, PictPicturesDrawTheirPixels)
{
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("convert-im6.q16");
    const std::string data = std::string(ZV_SOURCE_DIR) + "/formats/metafile/pict/tests/data/";
    const std::string dir = zvtest::makeTempDir();
    // Debian's ImageMagick, whose PICT coder reads pictures behind the
    // 512-byte file header.
    const std::string formats = dir + "/formats.txt";
    ASSERT_EQ(zvtest::runCommand({"convert-im6.q16", "-list", "format"}, formats), 0);
    std::ifstream listed(formats);
    const std::string list((std::istreambuf_iterator<char>(listed)), std::istreambuf_iterator<char>());
    if (list.find("PICT") == std::string::npos)
    {
        if (zvtest::underCi())
            FAIL() << "convert-im6.q16 does not read PICT";
        GTEST_SKIP() << "convert-im6.q16 does not read PICT";
    }
    for (const char* name : {"bitmap_v1", "indexed_v2", "direct_v2", "indexed2_v1", "indexed4_v2", "direct16_v2"})
    {
        const Bytes pict = readFile(data + name + ".pict");
        const Bytes png = readFile(data + name + ".png");
        pg::ImageRef want = pg::Image::fromPng(png.data(), png.size());
        ASSERT_TRUE(want) << name;
        const uint32_t w = uint32_t(want->width()), h = uint32_t(want->height());
        for (bool compressed : {false, true})
        {
            Bitmap b = compressed ? make(deflate(pict), MfGdiRasterBitmap::BI_PICT, uint32_t(pict.size()), w, h)
                                  : make(pict, MfGdiRasterBitmap::BI_PICT, 0, w, h);
            ASSERT_TRUE(b->GetImage()) << name;
            ASSERT_EQ(b->GetWidth(), int32_t(w)) << name;
            ASSERT_EQ(b->GetHeight(), int32_t(h)) << name;
            std::unique_ptr<pg::Context> c = pg::Context::createBitmap(int(w), int(h));
            c->drawImage({0, 0, double(w), double(h)}, b->GetImage().get());
            const std::string mine = dir + "/" + name + ".png";
            ASSERT_TRUE(pg::savePng(*c, mine));
            const PythonOutput diff = zvtest::imageDiffOutput(data + name + ".png " + mine + " --exact");
            EXPECT_EQ(diff.status, 0) << name << (compressed ? " compressed: " : ": ") << diff.out;
            if (compressed || std::strcmp(name, "bitmap_v1") == 0)
                continue;
            Bytes headed(512, 0);
            headed.insert(headed.end(), pict.begin() + (std::memcmp(pict.data(), "PICT", 4) == 0 ? 512 : 0),
                          pict.end());
            const std::string in = dir + "/" + name + ".pict", theirs = dir + "/" + name + "-im.png";
            std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(headed.data()), headed.size());
            ASSERT_EQ(zvtest::runCommand({"convert-im6.q16", in, theirs}), 0) << name;
            const PythonOutput im = zvtest::imageDiffOutput(theirs + " " + mine);
            EXPECT_EQ(im.status, 0) << name << " against ImageMagick: " << im.out;
        }
    }
}

}  // namespace i_phone_bitmap_test

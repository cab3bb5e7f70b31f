// The GIF, TIFF, BMP and ICO decoders: pixels against python3-pil's decoding
// of the same files, and damaged or oversized headers refused.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/base/tests/PythonOutput.h"
#include "platform/graphics/PgImage.h"
#include "platform/graphics/tests/PgTestSupport.h"

namespace pg_image_decoders_test {

using namespace pg;

// A file that cannot be opened gives an empty vector rather than an error, so callers check the
// size before they index into the result.
std::vector<unsigned char> readBytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Builds the value by shifts, so the host's byte order does not matter. Each byte is widened
// first, since shifting a promoted int by 24 could reach its sign bit. A0 86 01 00 gives 100000.
uint32_t le32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Turns four straight RGBA bytes into the premultiplied word, alpha in the top byte, that
// Image::pixel is compared with. The comparison is exact, so the rounding here has to agree with
// the decoder's: colour 200 at alpha 128 gives (25600 + 127) / 255 = 100.
uint32_t premultiplied(const unsigned char* rgba)
{
    const uint32_t a = rgba[3];
    if (a == 0)
        return 0;
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | mul(rgba[0]) << 16 | mul(rgba[1]) << 8 | mul(rgba[2]);
}

// Each test builds its own set, and the folder goes when the object does, so files must be read
// while it lives. The script runs in the constructor's body, after dir has been made. The check
// there is an EXPECT because gtest's fatal assertions return from the function, which a
// constructor does not allow.
struct Fixtures
{
    pgtest::TempDir dir;
    std::vector<std::string> names;
    Fixtures()
    {
        const PythonOutput r = runPythonScript("platform/graphics/tests/make_decoder_fixtures.py", dir.path);
        EXPECT_EQ(r.status, 0) << r.out;
        std::istringstream in(r.out);
        std::string name;
        int w, h;
        // The script prints a name, a width and a height for each file. The sizes are read only to
        // step over them; the tests take the size from the .rgba file.
        while (in >> name >> w >> h)
            names.push_back(name);
    }
};

TEST(PgImageDecoders, PixelsEqualPilDecoding)
{
    Fixtures f;
    // Without this count a script that printed nothing would let the loop below pass with no file
    // tested.
    ASSERT_EQ(f.names.size(), 16u);
    for (const std::string& name : f.names)
    {
        SCOPED_TRACE(name);
        const std::vector<unsigned char> bytes = readBytes(f.dir.path + "/" + name);
        // The expected file holds width and height as 32-bit little-endian numbers, then four
        // bytes a pixel by rows. Both size checks come before any pixel is read from it, so a
        // missing file fails here instead of being indexed.
        const std::vector<unsigned char> want = readBytes(f.dir.path + "/" + name + ".rgba");
        ASSERT_GE(want.size(), 8u);
        const int w = int(le32(want.data())), h = int(le32(want.data() + 4));
        ASSERT_EQ(want.size(), 8 + size_t(w) * h * 4);
        int pw = 0, ph = 0;
        ASSERT_TRUE(Image::peekSize(bytes.data(), bytes.size(), pw, ph));
        EXPECT_EQ(pw, w);
        EXPECT_EQ(ph, h);
        ImageRef img = Image::fromData(bytes.data(), bytes.size());
        ASSERT_TRUE(img);
        ASSERT_EQ(img->width(), w);
        ASSERT_EQ(img->height(), h);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const uint32_t expected = premultiplied(want.data() + 8 + (size_t(y) * w + x) * 4);
                // The right side of && runs only for a differing pixel, so wrong counts all of
                // them while only the first three are printed. The check after the loops fails
                // with the total.
                if (img->pixel(x, y) != expected && wrong++ < 3)
                    ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << img->pixel(x, y) << " != " << expected;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PgImageDecoders, TruncatedAndDamagedFilesFailCleanly)
{
    Fixtures f;
    for (const std::string& name : f.names)
    {
        SCOPED_TRACE(name);
        const std::vector<unsigned char> bytes = readBytes(f.dir.path + "/" + name);
        // Every cut decodes or fails, never reads past the bytes given (the
        // sanitizers watch); a cut inside the header always fails.
        for (size_t cut = 0; cut < bytes.size(); cut += 1 + cut / 8)
        {
            // The cut is copied into a vector of its own, so a read past it leaves the allocation
            // instead of landing in the rest of the file. Steps grow with the cut, one byte below
            // 8 and 11 bytes at 80, which keeps long files quick.
            std::vector<unsigned char> part(bytes.begin(), bytes.begin() + cut);
            ImageRef img = Image::fromData(part.data(), part.size());
            if (cut < 20) {
                EXPECT_FALSE(img) << cut;
            }
        }
        // Uncompressed pixels cut short are refused.
        if (name == "rgb.bmp" || name == "palette.bmp")
        {
            std::vector<unsigned char> part(bytes.begin(), bytes.end() - 5);
            EXPECT_FALSE(Image::fromData(part.data(), part.size()));
        }
    }
}

// 100,000 x 100,000 (or the format's largest) in the header of a small file:
// refused from the header, before pixel memory is taken.
TEST(PgImageDecoders, HugeHeadersAreRefused)
{
    Fixtures f;
    // Reads the file afresh on each call, so patches do not add up. The bytes are overwritten in
    // place and the vector does not grow: at + with.size() must lie within the file.
    auto patched = [&](const char* name, size_t at, const std::vector<unsigned char>& with) {
        std::vector<unsigned char> b = readBytes(f.dir.path + "/" + name);
        std::memcpy(b.data() + at, with.data(), with.size());
        return b;
    };
    const std::vector<unsigned char> le100k = {0xA0, 0x86, 0x01, 0x00};
    // A BMP keeps width and height as 32-bit numbers from byte 18, a GIF its screen size as two
    // 16-bit numbers from byte 6. So FF FF is 65535, the most a GIF can state, and 00 40 is 16384.
    std::vector<std::vector<unsigned char>> files = {
        patched("rgb.bmp", 18, {0xA0, 0x86, 0x01, 0x00, 0xA0, 0x86, 0x01, 0x00}),
        patched("rle8.bmp", 18, {0x00, 0x40, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00}), // 16384 x 16384 run-length
        patched("palette.gif", 6, {0xFF, 0xFF, 0xFF, 0xFF}),
        patched("palette.gif", 6, {0x00, 0x40, 0x00, 0x40}),
    };
    for (const auto& b : files)
    {
        EXPECT_FALSE(Image::fromData(b.data(), b.size()));
    }
    // Peeking still reports the size of a file that decoding refuses, as it needs no pixel memory.
    int w = 0, h = 0;
    ASSERT_TRUE(Image::peekSize(files[0].data(), files[0].size(), w, h));
    EXPECT_EQ(w, 100000);

    // A TIFF whose width and length tags say 100,000 (a hand-made header).
    std::vector<unsigned char> tiff = {'I', 'I', 42, 0, 8, 0, 0, 0, 4, 0};
    // Appends one 12-byte directory entry: id, type, a count of 1 and the value, all
    // little-endian. Type 4 is a 32-bit number.
    auto tag = [&](uint16_t id, uint16_t type, uint32_t value) {
        const unsigned char e[12] = {uint8_t(id), uint8_t(id >> 8), uint8_t(type), 0, 1, 0, 0, 0,
                                     uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
        tiff.insert(tiff.end(), e, e + 12);
    };
    // Width, length, strip offset and strip byte count. The directory's count, the 4 in the header
    // above, must match the number of entries added, and TIFF wants them in ascending order of id.
    tag(256, 4, 100000);
    tag(257, 4, 100000);
    tag(273, 4, 70);
    tag(279, 4, 16);
    tiff.insert(tiff.end(), 4 + 16, 0);
    EXPECT_FALSE(Image::fromData(tiff.data(), tiff.size()));
    // The ICO entry of the largest size points past the file's end.
    std::vector<unsigned char> ico = readBytes(f.dir.path + "/png_entries.ico");
    // Entries of 16 bytes follow a 6-byte header, and each keeps its image's offset in bytes 12 to
    // 15. Setting the lowest and highest byte makes the offset at least 0x7F0000FF, far beyond the
    // file yet still positive as a signed number.
    for (int i = 0; i < 3; ++i)
        ico[6 + 16 * i + 12] = 0xFF, ico[6 + 16 * i + 15] = 0x7F;
    EXPECT_FALSE(Image::fromData(ico.data(), ico.size()));
}

} // namespace pg_image_decoders_test

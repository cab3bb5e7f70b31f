/*
 * Checks the sample list against the shape library's adjust values and cuts a LibreOffice
 * rendering of the sample slide into one picture per cell. Both tests are driven by readLayout,
 * which parses the text file that describes the grid. The rendered slide passes through readFile
 * and readPng into an Image, its cells are copied out and go through writePng and writeFile, and
 * each file is then read back with readPng as a check. The small PNG codec handles just the kinds
 * of image this round trip needs and leaves compression and checksums to zlib.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "formats/officeart/EshGeometryProperties.h"
#include "formats/officeart/EshShapeLib.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/FileHelpers.h"

namespace esh_shape_samples_test {

// LibreOffice draws the preset shape samples of data/shape_samples.ppt (made
// by make_shape_samples.py: one slide, a grid of the outline test's sample
// types at their default and changed adjust values). The slide goes to one
// PNG, which is cut into one PNG per cell beside the outline plots of the
// shape library test, for review by eye.

namespace
{
const std::string kData = std::string(ZV_SOURCE_DIR) + "/formats/officeart/tests/data/";
const uint32_t kCellPixels = 400; // the size of the outline plots
const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// A decoded picture. The pixels are stored row by row from the top, without padding or filter
// bytes, so their size is width * height * channels; writePng and the cell copy index them on that
// basis.
struct Image
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t channels = 0; // 3 RGB, 4 RGBA, 8 bits each
    std::vector<uint8_t> pixels;
};

uint32_t be32(const uint8_t* p)
{
    // The casts come before the shifts because a byte of 0x80 or more, promoted to int and shifted
    // by 24, would not fit into a signed 32-bit value. The caller must make sure that four bytes
    // can be read.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void putBe32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// Picks whichever of left (a), above (b) and upper left (c) lies nearest to a + b - c. Ties go to
// a, then b, and the order matters because the encoder predicted with the same rule. For a = 10, b
// = 25, c = 20 the estimate is 15, at distances 5, 10 and 5, so a wins and 10 is returned.
uint8_t paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Reads a PNG of 8-bit RGB or RGBA without interlace (what LibreOffice
// exports and what writePng writes): signature, chunk lengths and CRCs, IHDR
// first, IEND last, image data inflating to exactly its rows. Anything else
// is an error, described in `error`.
bool readPng(const std::vector<uint8_t>& file, Image& image, std::string& error)
{
    // The size is tested first so that the comparison cannot read past a short file. The comma in
    // the return statements stores the message and then yields false.
    if (file.size() < 8 || !std::equal(kSignature, kSignature + 8, file.begin()))
        return error = "no PNG signature", false;
    std::vector<uint8_t> compressed;
    bool header = false, end = false;
    for (size_t pos = 8; pos < file.size() && !end;)
    {
        // A chunk needs 12 bytes besides its data: length, type and CRC, four each. Checking for
        // those first keeps the subtraction from wrapping, and comparing the length with the bytes
        // left avoids adding to an untrusted number. With exactly 12 bytes left, only a chunk of
        // length 0 fits.
        if (file.size() - pos < 12 || be32(&file[pos]) > file.size() - pos - 12)
            return error = "chunk runs past the end", false;
        const uint32_t length = be32(&file[pos]);
        const uint8_t* type = &file[pos + 4];
        const uint8_t* data = type + 4;
        // The CRC covers the type and the data but not the length field, hence length + 4 bytes
        // starting at the type.
        const uLong crc = crc32(crc32(0, nullptr, 0), type, length + 4);
        if (crc != be32(data + length))
            return error = "bad chunk CRC", false;
        const std::string name(reinterpret_cast<const char*>(type), 4);
        if (!header && name != "IHDR")
            return error = "IHDR is not first", false;
        if (name == "IHDR")
        {
            if (header || length != 13)
                return error = "bad IHDR", false;
            header = true;
            image.width = be32(data);
            image.height = be32(data + 4);
            // Colour type 2 is RGB and 6 is RGBA. Any other becomes 0 channels, which the next
            // check refuses.
            image.channels = data[9] == 2 ? 3 : data[9] == 6 ? 4 : 0;
            // The limit of 8192 keeps the buffers allocated later to about 268 MB at most,
            // whatever sizes the header claims.
            if (image.width == 0 || image.height == 0 || image.width > 8192 || image.height > 8192 ||
                data[8] != 8 || image.channels == 0 || data[10] != 0 || data[11] != 0 || data[12] != 0)
                return error = "unexpected image kind", false;
        }
        else if (name == "IDAT")
        {
            // The IDAT chunks together hold one zlib stream that may be split at any byte, so they
            // are joined first and inflated once.
            compressed.insert(compressed.end(), data, data + length);
        }
        else if (name == "IEND")
        {
            end = true;
        }
        // Chunks with other names get here after the CRC check and are skipped. The length was
        // checked above, so pos cannot pass the end of the file.
        pos += 12 + size_t(length);
    }
    if (!end)
        return error = "no IEND", false;

    // The width and height are set by now: reaching IEND requires that a valid IHDR came first.
    const size_t stride = size_t(image.width) * image.channels;
    std::vector<uint8_t> raw((stride + 1) * image.height);
    // Goes in as the room available and comes back as the bytes produced. Too much data makes
    // uncompress fail, and too little is caught by comparing the sizes.
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawSize, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK ||
        rawSize != raw.size())
        return error = "image data does not inflate to its rows", false;

    image.pixels.assign(stride * image.height, 0);
    const size_t bpp = image.channels;
    for (uint32_t y = 0; y < image.height; ++y)
    {
        const uint8_t filter = raw[y * (stride + 1)];
        const uint8_t* in = &raw[y * (stride + 1) + 1];
        uint8_t* out = &image.pixels[y * stride];
        // Prediction uses rows and bytes that are already restored, so the loops must run from top
        // to bottom and left to right. The first row has no row above it.
        const uint8_t* up = y ? out - stride : nullptr;
        for (size_t i = 0; i < stride; ++i)
        {
            // The left neighbour is the same channel of the previous pixel, bpp bytes back.
            // Neighbours outside the picture count as 0.
            const int a = i >= bpp ? out[i - bpp] : 0;
            const int b = up ? up[i] : 0;
            const int c = up && i >= bpp ? up[i - bpp] : 0;
            int predicted = 0;
            switch (filter)
            {
            case 0: break;
            case 1: predicted = a; break;
            case 2: predicted = b; break;
            case 3: predicted = (a + b) / 2; break;
            case 4: predicted = paeth(a, b, c); break;
            default: return error = "unknown row filter", false;
            }
            // The sum is meant to wrap modulo 256: a stored 250 with a prediction of 10 gives 260,
            // which becomes 4.
            out[i] = static_cast<uint8_t>(in[i] + predicted);
        }
    }
    return true;
}

// Writes every row with filter 0, so no prediction is needed. If compression fails the result is
// empty, which the test notices when it reads the file back and finds no signature.
std::vector<uint8_t> writePng(const Image& image)
{
    const size_t stride = size_t(image.width) * image.channels;
    std::vector<uint8_t> raw;
    for (uint32_t y = 0; y < image.height; ++y)
    {
        raw.push_back(0);
        raw.insert(raw.end(), image.pixels.begin() + y * stride, image.pixels.begin() + (y + 1) * stride);
    }
    std::vector<uint8_t> packed(compressBound(static_cast<uLong>(raw.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
        return {};
    // compressBound gives only an upper limit, so the unused tail must be cut off before the chunk
    // length is taken from the vector.
    packed.resize(packedSize);

    std::vector<uint8_t> out(kSignature, kSignature + 8);
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        putBe32(out, static_cast<uint32_t>(data.size()));
        // Taken after the length has been written, so that the CRC starts at the type, as readPng
        // expects.
        const size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        putBe32(out, static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), &out[start], static_cast<uInt>(out.size() - start))));
    };
    std::vector<uint8_t> header;
    putBe32(header, image.width);
    putBe32(header, image.height);
    // Bit depth, colour type, then compression, filter and interlace methods, all 0. These are the
    // values readPng insists on.
    header.insert(header.end(), {8, static_cast<uint8_t>(image.channels == 4 ? 6 : 2), 0, 0, 0});
    chunk("IHDR", header);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return out;
}

// A file that cannot be opened gives an empty vector, which readPng then reports as having no
// signature.
std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the state is tested makes errors from the buffered part of the write count
    // too.
    return static_cast<bool>(out.flush());
}

struct Cell
{
    std::string name;
    uint32_t column = 0;
    uint32_t row = 0;
    int type = 0;
    std::vector<int32_t> adjust; // as written into the .ppt
};

struct Layout
{
    uint32_t columns = 0;
    uint32_t rows = 0;
    std::vector<Cell> cells;
};

// The first line reads "grid <columns> <rows>", and each later one a name, column, row, type and
// any number of adjust values. A line "x 2 1 10 6326" would give column 2, row 1, type 10 and one
// adjust value. Lines that lack the first four fields are skipped, and a missing file gives an
// empty layout, so callers check for cells and a non-zero grid.
Layout readLayout()
{
    Layout layout;
    std::ifstream in(kData + "shape_samples.txt");
    std::string line, word;
    if (std::getline(in, line))
    {
        std::istringstream first(line);
        if (!(first >> word >> layout.columns >> layout.rows) || word != "grid")
            layout.columns = layout.rows = 0;
    }
    while (std::getline(in, line))
    {
        std::istringstream fields(line);
        Cell c;
        if (!(fields >> c.name >> c.column >> c.row >> c.type))
            continue;
        for (int32_t v; fields >> v;)
            c.adjust.push_back(v);
        layout.cells.push_back(c);
    }
    return layout;
}

// The .ppt holds the adjust values of the outline plots: the library's
// defaults, the first one at 4/5 in the changed cells. A change of the
// defaults calls for make_shape_samples.py to be run again.
TEST(EshShapeLib, TheDrawnSamplesHoldTheLibraryAdjustValues)
{
    const Layout layout = readLayout();
    ASSERT_FALSE(layout.cells.empty());
    for (const Cell& c : layout.cells)
    {
        EshGeometryProperties g;
        ASSERT_TRUE(EshShapeLib::cloneShapeProperties(static_cast<uint16_t>(c.type), g)) << c.name;
        std::vector<int32_t> expected;
        for (unsigned i = 0; i < 10; ++i)
            expected.push_back(g.getAdjustValue(i));
        const std::string suffix = "-changed";
        // The size test keeps the start position from wrapping below zero for names shorter than
        // the suffix. The multiplication comes before the integer division: 10800 becomes 8640,
        // and 6326 becomes 5060.
        if (c.name.size() > suffix.size() && c.name.compare(c.name.size() - suffix.size(), suffix.size(), suffix) == 0)
            expected[0] = expected[0] * 4 / 5;
        std::vector<int32_t> written = c.adjust;
        // Adjust values left off the end of a line count as 0, so a line may list fewer than ten.
        written.resize(10, 0);
        EXPECT_EQ(expected, written) << c.name;
    }
}

TEST(EshShapeLib, LibreOfficeDrawingsOfTheSamplesAreKeptForReview)
{
    ZV_REQUIRE_TOOL("soffice");

    const Layout layout = readLayout();
    const uint32_t columns = layout.columns, rows = layout.rows;
    const std::vector<Cell>& cells = layout.cells;
    ASSERT_TRUE(columns && rows && !cells.empty());

    // One run for the whole slide.
    const std::string work = zvtest::makeTempDir("shape-samples");
    ASSERT_FALSE(work.empty());
    // The slide is exported at exactly 400 pixels per cell in both directions, so the cell borders
    // fall on multiples of kCellPixels and the cutting below needs no scaling.
    const std::string size = "{\"PixelWidth\":{\"type\":\"long\",\"value\":\"" +
                             std::to_string(columns * kCellPixels) +
                             "\"},\"PixelHeight\":{\"type\":\"long\",\"value\":\"" +
                             std::to_string(rows * kCellPixels) + "\"}}";
    ASSERT_FALSE(zvtest::convertWithLibreOffice(kData + "shape_samples.ppt", "png:impress_png_Export:" + size, work)
                     .empty())
        << "see " << work << "/soffice.log";

    const std::vector<uint8_t> slideFile = readFile(work + "/shape_samples.png");
    Image slide;
    std::string error;
    ASSERT_TRUE(readPng(slideFile, slide, error)) << error;
    // A slide of any other size would shift every cut, so the test stops here rather than produce
    // misaligned cells.
    ASSERT_EQ(columns * kCellPixels, slide.width);
    ASSERT_EQ(rows * kCellPixels, slide.height);

    const std::string dir = std::string(ZV_BINARY_DIR) + "/shape-outlines/";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(writeFile(dir + "shape-samples-libreoffice.png", slideFile));
    for (const Cell& c : cells)
    {
        // Must hold before the copy: together with the size checks above it keeps the source range
        // inside slide.pixels.
        ASSERT_TRUE(c.column < columns && c.row < rows) << c.name;
        Image cell;
        cell.width = cell.height = kCellPixels;
        cell.channels = slide.channels;
        const size_t stride = size_t(kCellPixels) * slide.channels;
        for (uint32_t y = 0; y < kCellPixels; ++y)
        {
            // Byte offset of the cell's row y in the slide: whole slide rows first, then the
            // columns to the left. On an RGB slide 2000 pixels wide, the cell at column 2, row 1
            // starts at (400 * 2000 + 800) * 3 = 2402400.
            const size_t from = (size_t(c.row * kCellPixels + y) * slide.width + size_t(c.column) * kCellPixels) *
                                slide.channels;
            cell.pixels.insert(cell.pixels.end(), slide.pixels.begin() + from, slide.pixels.begin() + from + stride);
        }
        const std::string path = dir + c.name + "-libreoffice.png";
        ASSERT_TRUE(writeFile(path, writePng(cell))) << path;

        // What is on disk is a whole PNG of the cell with something drawn in it.
        Image back;
        EXPECT_TRUE(readPng(readFile(path), back, error)) << path << ": " << error;
        EXPECT_EQ(kCellPixels, back.width) << path;
        EXPECT_EQ(kCellPixels, back.height) << path;
        bool drawn = false;
        // Compares each byte with the same channel of the first pixel, so one differing pixel is
        // enough to count as drawn. The loop starts at the second pixel, and an empty image leaves
        // drawn false.
        for (size_t i = slide.channels; i < back.pixels.size() && !drawn; ++i)
            drawn = back.pixels[i] != back.pixels[i % slide.channels];
        EXPECT_TRUE(drawn) << path << " is blank";
    }
}

} // namespace

}  // namespace esh_shape_samples_test

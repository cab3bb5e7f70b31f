/*
 * Turns the bytes of device-independent and device-dependent bitmaps into images, and answers null
 * for sizes, depths or layouts it cannot use. Both decoders build a table of opaque colours for
 * low depths, then fill one source row at a time in a shared buffer and hand it to a sink, which
 * keeps just the rows and columns the final image needs. The sink clears the buffer after each
 * row, so pixels and rows that are never written stay transparent. JPEG and PNG data bypass all
 * this and go straight to the image loader.
 */
#include "formats/metafile/driver/DibDecode.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "formats/metafile/MfGdiPalette.h"
#include "foundation/base/ByteOrder.h"
#include "platform/graphics/PgImage.h"

namespace DibDecode {

namespace {

uint32_t opaque(uint32_t r, uint32_t g, uint32_t b)
{
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// An n-bit channel scaled to 0..255 (truncated, as PIL reads them).
uint32_t widen(uint32_t v, int n)
{
    // No bits means no channel. It gives 0 and avoids a division by a maximum of zero.
    if (n <= 0)
        return 0;
    const uint64_t max = (uint64_t(1) << n) - 1;
    // The maximum maps to 255 exactly and the rest is rounded down: in five bits 31 gives 255 and
    // 16 gives 131. The 64-bit arithmetic keeps wide channels from overflowing.
    return uint32_t(uint64_t(v) * 255u / max) & 0xFFu;
}

uint32_t argbOf(const CsColour& c)
{
    return opaque(c.red & 0xFFu, c.green & 0xFFu, c.blue & 0xFFu);
}

// Collects source rows (top-down index) into an image of at most
// kMaxNormalPixels pixels, sampling the nearest source pixel when smaller.
class Sink
{
public:
    // Width and height must be at least 1, which sizeUsable establishes before a sink is made. The
    // row buffer keeps its size from here on, so the pointer from row() can be fetched once and
    // used for the whole picture.
    Sink(int32_t width, int32_t height) : m_sw(width), m_sh(height), m_row(size_t(width), 0u)
    {
        NormalizeSize(float(width), float(height), m_dw, m_dh);
        // A very long, thin picture can have its short side rounded to 0 when it is reduced; one
        // pixel is kept.
        m_dw = std::max(1, m_dw);
        m_dh = std::max(1, m_dh);
        m_pixels.assign(size_t(m_dw) * size_t(m_dh), 0u);
        m_col.resize(size_t(m_dw));
        // Each output pixel takes the source pixel under its centre: 10 columns reduced to 5 use
        // columns 1, 3, 5, 7 and 9. Without reduction every column maps to itself.
        for (int32_t x = 0; x < m_dw; ++x)
            m_col[size_t(x)] = std::min<int32_t>(m_sw - 1, int32_t((int64_t(2 * x + 1) * m_sw) / (2 * int64_t(m_dw))));
        m_srcRow.resize(size_t(m_dh));
        for (int32_t y = 0; y < m_dh; ++y)
            m_srcRow[size_t(y)] = std::min<int32_t>(m_sh - 1, int32_t((int64_t(2 * y + 1) * m_sh) / (2 * int64_t(m_dh))));
    }
    uint32_t* row() { return m_row.data(); }
    int32_t width() const { return m_sw; }
    // Stores the row buffer as source row s (from the top) and clears it.
    void put(int32_t s)
    {
        if (s >= 0 && s < m_sh)
        {
            // The source rows were computed in ascending order, so a binary search finds the
            // output rows that want row s. When the picture is reduced there may be none, and the
            // row is simply dropped.
            auto range = std::equal_range(m_srcRow.begin(), m_srcRow.end(), s);
            for (auto it = range.first; it != range.second; ++it)
            {
                uint32_t* out = m_pixels.data() + size_t(it - m_srcRow.begin()) * size_t(m_dw);
                for (int32_t x = 0; x < m_dw; ++x)
                    out[x] = m_row[size_t(m_col[size_t(x)])];
            }
        }
        // The cleared buffer matters for run-length data, which may skip pixels: without it they
        // would show the row before.
        std::fill(m_row.begin(), m_row.end(), 0u);
    }
    pg::ImageRef image() const
    {
        return pg::Image::fromArgb32(reinterpret_cast<const unsigned char*>(m_pixels.data()), m_dw, m_dh,
                                     m_dw * 4);
    }

private:
    int32_t m_sw, m_sh, m_dw = 0, m_dh = 0;
    std::vector<uint32_t> m_row;
    std::vector<uint32_t> m_pixels;
    std::vector<int32_t> m_col;
    std::vector<int32_t> m_srcRow;
};

bool sizeUsable(int32_t width, int64_t rows)
{
    // The row count is 64-bit because callers negate a negative height, and the lowest 32-bit
    // value has no positive counterpart in 32 bits.
    return width >= 1 && width <= pg::kMaxImageSide && rows >= 1 && rows <= pg::kMaxImageSide;
}

// A channel from a bit-field mask, scaled to 0..255.
struct Field
{
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;
    explicit Field(uint32_t m) : mask(m)
    {
        // An empty mask leaves the bit count at 0, so the channel reads as 0. It also has no
        // lowest set bit for the loop below to find.
        if (!m)
            return;
        while (!((m >> shift) & 1u))
            ++shift;
        // The mask 0x7E0 has its lowest bit at 5, which leaves 63 here and makes the channel 6
        // bits wide.
        max = m >> shift;
        while ((max >> bits) != 0 && bits < 32)
            ++bits;
    }
    uint32_t of(uint32_t v) const { return widen((v & mask) >> shift, bits); }
    int bits = 0;
};

// Absolute and encoded runs of an RLE4 or RLE8 DIB; y counts file rows
// (bottom-up unless topDown). Runs past the row end are cut there.
void decodeRle(Sink& sink, const unsigned char* bits, uint32_t length, int32_t rows, bool topDown, bool four,
               const std::vector<uint32_t>& table)
{
    const int32_t w = sink.width();
    auto colour = [&](uint32_t index) { return index < table.size() ? table[index] : 0xFF000000u; };
    // Turns a file row into a row from the top: of 10 rows stored bottom-up, file row 0 is row 9
    // of the picture.
    auto rowIndex = [&](int64_t y) { return int32_t(topDown ? y : rows - 1 - y); };
    int64_t x = 0, y = 0;
    uint32_t p = 0;
    uint32_t* row = sink.row();
    while (p + 1 < length && y < rows)
    {
        const uint32_t count = bits[p], value = bits[p + 1];
        p += 2;
        if (count)
        {
            // In four-bit data the two halves of the value alternate, high half first: a count of
            // 5 with 0x3A gives 3, A, 3, A, 3.
            for (uint32_t i = 0; i < count && x < w; ++i, ++x)
                row[x] = colour(four ? ((i & 1u) ? (value & 15u) : (value >> 4)) : value);
            continue;
        }
        if (value == 0 || value == 1)
        {
            // 0 ends the row and 1 ends the picture. Both store the row built so far; after a 1
            // the rows not reached stay transparent.
            sink.put(rowIndex(y));
            ++y;
            x = 0;
            if (value == 1)
                return;
            continue;
        }
        if (value == 2)
        {
            if (p + 1 >= length)
                break;
            const uint32_t dx = bits[p], dy = bits[p + 1];
            p += 2;
            // A jump down stores the current row and then empty ones, but x is kept, since the
            // move is relative in both directions. With dy at 0 the same row goes on. An x beyond
            // the width writes nothing until a row end resets it.
            for (uint32_t i = 0; i < dy && y < rows; ++i)
            {
                sink.put(rowIndex(y));
                ++y;
            }
            x += dx;
            continue;
        }
        // An absolute run of value pixels, padded to a 16-bit boundary.
        const uint32_t bytes = four ? (value + 1) / 2 : value;
        // A run of 3 eight-bit pixels takes 3 bytes and a fourth as padding; 5 four-bit pixels
        // also take 3 and one. Only the pixel bytes must be present, so the last run may lack its
        // padding.
        const uint32_t padded = (bytes + 1) & ~1u;
        if (uint64_t(p) + bytes > length)
            break;
        for (uint32_t i = 0; i < value && x < w; ++i, ++x)
            row[x] = colour(four ? ((i & 1u) ? (bits[p + i / 2] & 15u) : (bits[p + i / 2] >> 4)) : bits[p + i]);
        p = uint32_t(std::min<uint64_t>(length, uint64_t(p) + padded));
    }
    // Data that stops without an end mark still shows the row it was building.
    if (y < rows)
        sink.put(rowIndex(y));
}

} // namespace

void NormalizeSize(float width, float height, int32_t& outWidth, int32_t& outHeight)
{
    const float pixels = width * height;
    // Written as a negated comparison so that a NaN area also takes the unscaled path.
    if (!(pixels > float(kMaxNormalPixels)))
    {
        outWidth = int32_t(width);
        outHeight = int32_t(height);
        return;
    }
    const float q = float(kMaxNormalPixels) / pixels;
    // The limit is on the area, so each side shrinks by the square root: a picture of four times
    // the limit gives q = 0.25 and halves both sides, which keeps its proportions.
    const double c = std::sqrt(double(q));
    outWidth = int32_t(std::round(c * width));
    outHeight = int32_t(std::round(c * height));
}

pg::ImageRef Decode(const unsigned char* header, uint32_t headerLength, const unsigned char* bits,
                    uint32_t bitsLength, MfGdiRasterBitmap::DIBColourUsage usage, const MfGdiPalette& palette,
                    ChVector<CsColour>* colourTable, bool alpha)
{
    uint32_t headerSize = 0;
    bool isCore = false;
    int32_t width = 0, height = 0, bpp = 0;
    MfGdiRasterBitmap::BitmapCompression compression = MfGdiRasterBitmap::BI_RGB;
    if (!bits || !MfGdiRasterBitmap::parseHeader(header, headerLength, headerSize, isCore, width, height, bpp,
                                                 compression))
        return nullptr;
    if (compression == MfGdiRasterBitmap::BI_JPEG)
        return pg::Image::fromJpeg(bits, bitsLength);
    if (compression == MfGdiRasterBitmap::BI_PNG)
        return pg::Image::fromPng(bits, bitsLength);
    const bool topDown = height < 0;
    // A negative height marks rows stored from the top down. The sign is removed in 64 bits before
    // the size is checked.
    const int64_t rows = topDown ? -int64_t(height) : int64_t(height);
    if (!sizeUsable(width, rows))
        return nullptr;

    // The colour table: RGB entries, or indices into the palette.
    std::vector<uint32_t> table;
    if (bpp <= 8)
    {
        uint64_t n = 1ull << std::max(0, bpp);
        // The header may state how many colours it carries, and zero means the full number for the
        // depth. The value is capped at 256, and then at the entries that fit after the header.
        if (!isCore && headerSize >= 36 && CsLeReadUnsignedLong(header + 32) != 0)
            n = std::min<uint64_t>(256, CsLeReadUnsignedLong(header + 32));
        const uint32_t entry = usage == MfGdiRasterBitmap::DIB_PAL_COLORS ? 2 : (isCore ? 3 : 4);
        n = std::min<uint64_t>(n, (headerLength - headerSize) / entry);
        for (uint64_t i = 0; i < n; ++i)
        {
            const unsigned char* e = header + headerSize + i * entry;
            if (entry == 2)
            {
                CsColour c;
                palette.GetColour(CsLeReadUnsignedShort(e), c);
                table.push_back(argbOf(c));
            }
            else
                table.push_back(opaque(e[2], e[1], e[0]));
        }
        // A two-colour bitmap also reports its colours to a caller that asks for them, replacing
        // what the list held.
        if (colourTable && bpp == 1)
        {
            colourTable->resize(0);
            for (uint32_t c : table)
                colourTable->push_back(CsColour(c & 0xFFFFFFu));
        }
    }

    Sink sink(width, int32_t(rows));
    uint32_t* row = sink.row();
    if (compression == MfGdiRasterBitmap::BI_RLE8 || compression == MfGdiRasterBitmap::BI_RLE4)
    {
        // Each run-length form belongs to one depth, because the runs are unpacked as whole bytes
        // or halves of bytes.
        if (bpp != (compression == MfGdiRasterBitmap::BI_RLE8 ? 8 : 4))
            return nullptr;
        decodeRle(sink, bits, bitsLength, int32_t(rows), topDown, compression == MfGdiRasterBitmap::BI_RLE4,
                  table);
        return sink.image();
    }

    Field red(0), green(0), blue(0);
    if (bpp == 16 || bpp == 32)
    {
        // Without masks in the header, 16-bit pixels have five bits for each channel and 32-bit
        // pixels eight.
        uint32_t masks[3] = {bpp == 16 ? 0x7C00u : 0xFF0000u, bpp == 16 ? 0x3E0u : 0xFF00u,
                             bpp == 16 ? 0x1Fu : 0xFFu};
        if (compression == MfGdiRasterBitmap::BI_BITFIELDS)
        {
            // A header of 52 bytes or more contains the masks at offset 40; a shorter one has them
            // right after it. Twelve bytes must be present from there.
            const uint32_t at = headerSize >= 52 ? 40 : headerSize;
            if (uint64_t(at) + 12 > headerLength)
                return nullptr;
            for (int i = 0; i < 3; ++i)
                masks[i] = CsLeReadUnsignedLong(header + at + 4 * i);
        }
        red = Field(masks[0]);
        green = Field(masks[1]);
        blue = Field(masks[2]);
    }
    else if (compression != MfGdiRasterBitmap::BI_RGB)
        return nullptr;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return nullptr;

    // Rows are padded to 32 bits: 5 pixels of 24 bits are 15 bytes and take 16.
    const uint64_t rowBytes = (uint64_t(width) * uint64_t(bpp) + 31) / 32 * 4;
    // Only rows that are wholly present are read. In a bottom-up bitmap cut short, the missing
    // ones are at the top of the picture and stay transparent.
    const uint64_t present = std::min<uint64_t>(uint64_t(rows), bitsLength / rowBytes);
    auto colour = [&](uint32_t index) { return index < table.size() ? table[index] : 0xFF000000u; };
    for (uint64_t i = 0; i < present; ++i)
    {
        const unsigned char* in = bits + i * rowBytes;
        for (int32_t x = 0; x < width; ++x)
        {
            switch (bpp)
            {
            // The leftmost pixel is in the highest bit, and with four bits per pixel in the high
            // half of the byte.
            case 1: row[x] = colour((in[x >> 3] >> (7 - (x & 7))) & 1u); break;
            case 4: row[x] = colour((x & 1) ? (in[x >> 1] & 15u) : (in[x >> 1] >> 4)); break;
            case 8: row[x] = colour(in[x]); break;
            case 16:
            case 32:
            {
                const uint32_t v = bpp == 16 ? CsLeReadUnsignedShort(in + 2 * x) : CsLeReadUnsignedLong(in + 4 * x);
                if (alpha && bpp == 32 && compression == MfGdiRasterBitmap::BI_RGB)
                {
                    const uint32_t a = v >> 24;
                    // Colours are held to at most the alpha value, as premultiplied pixels
                    // require: 0x80FF4020 becomes 0x80804020.
                    row[x] = (a << 24) | (std::min(a, (v >> 16) & 0xFFu) << 16) |
                             (std::min(a, (v >> 8) & 0xFFu) << 8) | std::min(a, v & 0xFFu);
                }
                else
                    row[x] = opaque(red.of(v), green.of(v), blue.of(v));
                break;
            }
            default: row[x] = opaque(in[3 * x + 2], in[3 * x + 1], in[3 * x]); break;
            }
        }
        sink.put(int32_t(topDown ? int64_t(i) : rows - 1 - int64_t(i)));
    }
    return sink.image();
}

pg::ImageRef DecodeDdb(int32_t width, int32_t height, int32_t bitsPerPixel, const unsigned char* bits,
                       uint32_t length, const MfGdiPalette& palette, uint32_t rowBytes)
{
    // The sign of the height is dropped and has no other effect: rows here are always stored from
    // the top down.
    const int64_t rows = height < 0 ? -int64_t(height) : int64_t(height);
    const int32_t bpp = bitsPerPixel;
    if (!bits || !sizeUsable(width, rows) ||
        (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32))
        return nullptr;
    const uint64_t tight = (uint64_t(width) * uint64_t(bpp) + 7) / 8;
    uint64_t stride = rowBytes;
    if (stride == 0)
    {
        // Without a stated row length it is worked out from the data: 40 bytes for 10 rows give 4.
        // If that is too short for a row, the data is taken as incomplete and rows as padded to 16
        // bits, so 17 one-bit pixels take 4 bytes.
        stride = length / uint64_t(rows);
        if (stride < tight)
            stride = (uint64_t(width) * uint64_t(bpp) + 15) / 16 * 2;
    }
    if (stride < tight)
        return nullptr;
    std::vector<uint32_t> table;
    if (bpp <= 8)
    {
        // The table has an entry for every value the depth can hold, which is why the pixel loop
        // can index it without a range check.
        const uint32_t n = 1u << bpp;
        for (uint32_t i = 0; i < n; ++i)
        {
            CsColour c;
            // A two-colour bitmap takes a palette of its own two colours,
            // else black for 0 and white for 1 (the default text and
            // background colours).
            if (bpp == 1 && palette.Size() != 2)
                c = CsColour(i ? 0xFFFFFFu : 0u);
            else if (i < palette.Size())
                palette.GetColour(int32_t(i), c);
            table.push_back(argbOf(c));
        }
    }
    Sink sink(width, int32_t(rows));
    uint32_t* row = sink.row();
    const uint64_t present = std::min<uint64_t>(uint64_t(rows), length / stride);
    // A last row that is only partly there is still drawn where it is whole.
    for (uint64_t y = 0; y < present; ++y)
    {
        const unsigned char* in = bits + y * stride;
        for (int32_t x = 0; x < width; ++x)
        {
            switch (bpp)
            {
            case 16:
            {
                const uint32_t v = CsLeReadUnsignedShort(in + 2 * x);
                // The top bit of a 16-bit pixel is ignored; below it come red, green and blue with
                // five bits each.
                row[x] = opaque(widen((v >> 10) & 31u, 5), widen((v >> 5) & 31u, 5), widen(v & 31u, 5));
                break;
            }
            case 24: row[x] = opaque(in[3 * x + 2], in[3 * x + 1], in[3 * x]); break;
            case 32:
            {
                const uint32_t a = in[4 * x + 3];
                // An alpha of 0 is treated as a byte that was never filled in, so the pixel is
                // opaque. Values between are multiplied into the colours: 200 at alpha 128 becomes
                // 100.
                if (a == 0 || a == 255)
                    row[x] = opaque(in[4 * x + 2], in[4 * x + 1], in[4 * x]);
                else
                    row[x] = (a << 24) | ((in[4 * x + 2] * a / 255u) << 16) | ((in[4 * x + 1] * a / 255u) << 8) |
                             (in[4 * x] * a / 255u);
                break;
            }
            default:
            {
                const uint32_t perByte = 8u / uint32_t(bpp);
                // Pixels fill a byte from its high end: with two bits each, pixel 5 is the second
                // in its byte and is shifted down by 4.
                const uint32_t shift = 8u - uint32_t(bpp) * (1u + uint32_t(x) % perByte);
                row[x] = table[(in[uint32_t(x) / perByte] >> shift) & ((1u << bpp) - 1u)];
                break;
            }
            }
        }
        sink.put(int32_t(y));
    }
    return sink.image();
}

} // namespace DibDecode

// Bitmaps, pixel maps, PackBits rows, colour tables and pixel patterns of
// the PICT reader.
#include "formats/metafile/pict/PictReader.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "formats/metafile/MfGdiPalette.h"
#include "foundation/base/CsException.h"
#include "foundation/geometry/CsMatrix2D.h"

namespace {

// The largest raster a picture may ask for.
constexpr uint64_t kMaxRasterBytes = uint64_t(256) << 20;
// The most that PackBits data can expand: 2 bytes become 128.
constexpr uint64_t kMaxExpansion = 130;

uint32_t ropOfMode(int32_t mode)
{
    switch (mode)
    {
    case 1: return 0xEE0086;
    case 2: return 0x660046;
    case 3: return 0xC000CA;
    case 4: return 0x330008;
    case 5: return 0xBB0226;
    case 6: return 0x660046;
    default: return 0xCC0020;
    }
}

int64_t widthOf(const CsRect<int16_t>& r)
{
    return int64_t(r[2]) - r[0];
}

int64_t heightOf(const CsRect<int16_t>& r)
{
    return int64_t(r[3]) - r[1];
}

} // namespace

void PictReader::checkRasterSize(uint64_t bytes) const
{
    const uint64_t left = m_size - m_offset;
    if (bytes > kMaxRasterBytes || bytes > kMaxExpansion * left)
        throw CsException(6002);
}

void PictReader::GetPixMap(PictRasterStruct& r)
{
    r.m_version = GetShort();
    r.m_packType = GetShort();
    r.m_packSize = GetLong();
    r.m_hRes = static_cast<int16_t>(GetLong() >> 16);
    r.m_vRes = static_cast<int16_t>(GetLong() >> 16);
    r.m_pixelType = GetShort();
    r.m_pixelSize = GetShort();
    r.m_componentCount = GetShort();
    r.m_componentSize = GetShort();
    SeekCur(12);
    int64_t bits = r.m_componentCount == 1 ? r.m_pixelSize : int64_t(r.m_componentSize) * r.m_componentCount;
    // No QuickDraw pixel has more than 32 bits.
    if (bits < 0 || bits > 32)
        throw CsException(6002);
    int64_t p = 1;
    while (p < bits)
        p <<= 1;
    r.m_bitsPerPixel = bits == 0 ? 0 : static_cast<int32_t>(p);
    const int64_t width = widthOf(r.m_bounds);
    const int64_t minimum = (width * r.m_componentSize * r.m_componentCount + 7) / 8;
    if (r.m_rowBytes < minimum)
        r.m_rowBytes = static_cast<int32_t>(r.m_componentCount == 3 ? width * 4 : minimum);
    r.m_rowBytes += r.m_rowBytes & 1;
}

void PictReader::GetColorTable(PictRasterStruct& r)
{
    SeekCur(6);
    const uint32_t count = uint32_t(uint16_t(GetShort())) + 1;
    // Entry by entry against the data: a count is no promise of entries.
    r.m_colourTable.clear();
    r.m_colourTable.reserve(std::min<uint32_t>(count, 256));
    for (uint32_t i = 0; i < count; ++i)
    {
        GetShort();
        const uint32_t red = uint16_t(GetShort()) >> 8, green = uint16_t(GetShort()) >> 8,
                       blue = uint16_t(GetShort()) >> 8;
        r.m_colourTable.push_back((red << 16) | (green << 8) | blue);
    }
}

void PictReader::GetPackBitsRectHeader(PictRasterStruct& r)
{
    const uint16_t rowBytes = static_cast<uint16_t>(GetShort());
    auto rect = [&] {
        const int16_t top = GetShort(), left = GetShort(), bottom = GetShort(), right = GetShort();
        return CsRect<int16_t>(left, top, right, bottom);
    };
    if (rowBytes & 0x8000)
    {
        r.m_rowBytes = rowBytes & 0x7FFF;
        r.m_bounds = rect();
        GetPixMap(r);
        GetColorTable(r);
    }
    else
    {
        r.m_rowBytes = rowBytes + (rowBytes & 1);
        r.m_bounds = rect();
        r.m_bitsPerPixel = 1;
        r.m_componentCount = 1;
        r.m_componentSize = 1;
    }
    r.m_source = rect();
    r.m_destination = rect();
    r.m_mode = GetShort();
}

void PictReader::readRasterHeader(int16_t op, PictRasterStruct& r)
{
    const uint16_t u = static_cast<uint16_t>(op);
    if (u == 0x9A || u == 0x9B)
    {
        SeekCur(4); // base address
        r.m_rowBytes = static_cast<uint16_t>(GetShort()) & 0x7FFF;
        const int16_t top = GetShort(), left = GetShort(), bottom = GetShort(), right = GetShort();
        r.m_bounds = CsRect<int16_t>(left, top, right, bottom);
        GetPixMap(r);
        for (CsRect<int16_t>* rect : {&r.m_source, &r.m_destination})
        {
            const int16_t t = GetShort(), l = GetShort(), b = GetShort(), rt = GetShort();
            *rect = CsRect<int16_t>(l, t, rt, b);
        }
        r.m_mode = GetShort();
        if (u == 0x9B)
            skipRegion();
        // Whole pixels per row, rounded to even; at least what the width needs.
        const int64_t width = std::max<int64_t>(widthOf(r.m_bounds), 0);
        const int64_t rowBytes = (width * r.m_bitsPerPixel / 8 + 1) & ~int64_t(1);
        if (rowBytes < (width * r.m_bitsPerPixel + 7) / 8 || rowBytes > 0x7FFFFFFF)
            throw CsException(6002);
        r.m_rowBytes = static_cast<int32_t>(rowBytes);
        return;
    }
    GetPackBitsRectHeader(r);
    if (u == 0x91 || u == 0x99)
        skipRegion();
}

void PictReader::ReadPackBits(int64_t n, bool wordMode, int32_t rowBytes, unsigned char* out, int64_t capacity)
{
    const uint32_t length = rowBytes > 250 ? static_cast<uint16_t>(GetShort()) : GetByte();
    const uint64_t end = uint64_t(m_offset) + length;
    if (end > m_size)
        throw CsException(6002);
    const int64_t unit = wordMode ? 2 : 1;
    n = std::min<int64_t>(n, capacity / unit);
    int64_t produced = 0;
    auto left = [&] { return int64_t(end - m_offset); };
    auto put = [&](uint32_t value) {
        if (wordMode)
        {
            out[2 * produced] = static_cast<unsigned char>(value);
            out[2 * produced + 1] = static_cast<unsigned char>(value >> 8);
        }
        else
            out[produced] = static_cast<unsigned char>(value);
        ++produced;
    };
    auto take = [&] {
        const uint32_t high = GetByte();
        return wordMode ? (high << 8) | GetByte() : high;
    };
    // A row ends with its packed length, whatever its runs claim.
    while (produced < n && left() > 0)
    {
        const uint32_t f = GetByte();
        if (f == 128)
            break;
        if (f > 128)
        {
            if (left() < unit)
                break;
            const uint32_t value = take();
            for (int64_t k = 257 - int64_t(f); k > 0 && produced < n; --k)
                put(value);
        }
        else
            for (int64_t k = int64_t(f) + 1; k > 0 && produced < n && left() >= unit; --k)
                put(take());
    }
    SeekCur(int64_t(end - m_offset));
}

void PictReader::readPixelData(PictRasterStruct& r, std::vector<unsigned char>& buf, bool planes)
{
    buf.clear();
    const int64_t width = std::max<int64_t>(widthOf(r.m_bounds), 0);
    const int64_t height = heightOf(r.m_bounds);
    const int64_t rowBytes = r.m_rowBytes;
    if (height <= 0 || rowBytes <= 0)
        return;
    const uint64_t total = uint64_t(rowBytes) * uint64_t(height);
    checkRasterSize(total);
    buf.assign(total, 0);
    const int16_t packType = rowBytes < 8 ? 1 : r.m_packType;
    const int64_t cc = r.m_componentCount, cs = r.m_componentSize;
    if (packType == 1)
    {
        ReadFile(buf.data(), int64_t(total));
        if (r.m_bitsPerPixel == 16)
            for (uint64_t i = 0; i + 1 < total; i += 2)
                std::swap(buf[i], buf[i + 1]);
        else if (r.m_bitsPerPixel == 32)
            for (uint64_t i = 0; i + 3 < total; i += 4)
            {
                // x R G B becomes B G R x.
                std::swap(buf[i], buf[i + 3]);
                std::swap(buf[i + 1], buf[i + 2]);
            }
        return;
    }
    if (packType == 2)
    {
        // Rows of R G B triples become B G R 0 pixels.
        const int64_t stored = rowBytes * 3 / 4;
        std::vector<unsigned char> row(static_cast<size_t>(stored));
        for (int64_t y = 0; y < height; ++y)
        {
            ReadFile(row.data(), stored);
            unsigned char* o = &buf[size_t(y * rowBytes)];
            for (int64_t x = 0; x < stored / 3 && 4 * x + 3 < rowBytes; ++x)
            {
                o[4 * x] = row[3 * x + 2];
                o[4 * x + 1] = row[3 * x + 1];
                o[4 * x + 2] = row[3 * x];
                o[4 * x + 3] = 0;
            }
        }
        return;
    }
    const bool wordMode = r.m_bitsPerPixel == 16;
    const int64_t count = wordMode ? width : (width * cs * cc + 7) / 8;
    const bool rearrange = planes && cc != 1 && rowBytes >= 4 * width && width > 0 && (cc == 3 || cc == 4);
    std::vector<unsigned char> scratch;
    if (rearrange)
        scratch.resize(size_t(width * cc));
    for (int64_t y = 0; y < height; ++y)
    {
        unsigned char* row = &buf[size_t(y * rowBytes)];
        ReadPackBits(count, wordMode, static_cast<int32_t>(rowBytes), row, rowBytes);
        if (!rearrange)
            continue;
        std::memcpy(scratch.data(), row, scratch.size());
        for (int64_t x = 0; x < width; ++x)
        {
            // Planes A R G B (or R G B) become pixels B G R A (or B G R 0).
            const unsigned char* p = scratch.data() + x;
            const unsigned char a = cc == 4 ? p[0] : 0;
            const int64_t red = cc == 4 ? width : 0;
            row[4 * x] = p[red + 2 * width];
            row[4 * x + 1] = p[red + width];
            row[4 * x + 2] = p[red];
            row[4 * x + 3] = a;
        }
    }
}

void PictReader::draw(PictRasterStruct& r, std::vector<unsigned char>& buf, bool indexed)
{
    int64_t width = widthOf(r.m_bounds);
    const int64_t height = heightOf(r.m_bounds);
    MfGdiPalette palette;
    if (indexed)
    {
        ChVector<CsColour> colours;
        colours.reserve(static_cast<uint32_t>(r.m_colourTable.size()));
        for (uint32_t c : r.m_colourTable)
            colours.push_back(CsColour(c));
        palette.SetPaletteEntries(0, colours);
        if (!r.m_colourTable.empty() && r.m_bitsPerPixel == 2 && height > 0)
        {
            // Two bits become four: each byte p0 p1 p2 p3 gives p0p1 and p2p3.
            const int64_t rowBytes = r.m_rowBytes;
            checkRasterSize(uint64_t(rowBytes) * 2 * uint64_t(height));
            std::vector<unsigned char> wide(size_t(rowBytes * 2 * height), 0);
            const int64_t used = (std::max<int64_t>(width, 0) + 3) / 4;
            for (int64_t y = 0; y < height; ++y)
                for (int64_t j = 0; j < rowBytes && j < used; ++j)
                {
                    const unsigned char b = buf[size_t(y * rowBytes + j)];
                    wide[size_t(y * rowBytes * 2 + 2 * j)] = static_cast<unsigned char>(((b >> 6) << 4) | ((b >> 4) & 3));
                    wide[size_t(y * rowBytes * 2 + 2 * j + 1)] =
                        static_cast<unsigned char>((((b >> 2) & 3) << 4) | (b & 3));
                }
            buf.swap(wide);
            r.m_rowBytes = static_cast<int32_t>(rowBytes * 2);
            r.m_bitsPerPixel = 4;
            width = 4 * rowBytes;
        }
    }
    if (width <= 0 || height <= 0 || buf.empty())
        return;
    // The transfer modes are those of QuickDraw's bitmaps, one bit a pixel
    // without a colour table. Pixel maps and bitmaps with colour tables are
    // copied whatever their mode, as LibreOffice draws them: the arithmetic
    // and inverting modes of colour pixels depend on the screen's colour
    // table, which a picture does not carry.
    uint32_t rop = indexed && r.m_bitsPerPixel == 1 && r.m_colourTable.empty() ? ropOfMode(r.m_mode) : 0xCC0020u;
    if (indexed && r.m_bitsPerPixel == 1 && r.m_colourTable.empty() && (r.m_mode == 0 || r.m_mode == 1))
    {
        // A bitmap's set bits are the fore colour. Copied, its clear bits
        // are the back colour; in srcOr they leave what is below (white
        // ANDed in). Inverting the page instead would only look right on
        // white and turns the bitmap over on a transparent one.
        ChVector<CsColour> two;
        two.push_back(r.m_mode == 0 ? m_backColour : CsColour(0xFFFFFFu));
        two.push_back(m_foreColour);
        palette.SetPaletteEntries(0, two);
        rop = r.m_mode == 0 ? 0xCC0020u : 0x8800C6u;
    }
    std::unique_ptr<MfGdiRasterBitmap> bitmap(m_driver.CreateDDBitmap(
        static_cast<int32_t>(width), static_cast<int32_t>(height), 1, r.m_bitsPerPixel, buf.data(),
        static_cast<uint32_t>(buf.size()), indexed ? palette : m_dc.m_palette, MfGdiRasterBitmap::Orientation()));
    std::vector<unsigned char>().swap(buf);
    if (!bitmap || r.m_mode == 36 || m_textBlock)
        return;
    // Widened 2-bit rows are wider than the picture: only its own pixels
    // are drawn, not the rows' padding.
    const int64_t shown = std::min(width, std::max<int64_t>(widthOf(r.m_bounds), 1));
    const CsRect<int16_t>& d = r.m_destination;
    m_driver.StretchBlt(m_dc, d[0], d[1], int32_t(widthOf(d)), int32_t(heightOf(d)), *bitmap, 0, 0,
                        static_cast<int32_t>(shown), static_cast<int32_t>(height), rop, CsMatrix2D<double>(),
                        0xFFFFFF);
}

void PictReader::HandlePctPackBitsRect(int16_t op)
{
    PictRasterStruct r;
    readRasterHeader(op, r);
    std::vector<unsigned char> buf;
    readPixelData(r, buf, true);
    draw(r, buf, true);
}

void PictReader::HandlePctDirectBitsRect(int16_t op)
{
    PictRasterStruct r;
    readRasterHeader(op, r);
    std::vector<unsigned char> buf;
    readPixelData(r, buf, true);
    draw(r, buf, false);
}

void PictReader::HandlePctBits(int16_t op)
{
    PictRasterStruct r;
    readRasterHeader(op, r);
    if (int64_t(r.m_rowBytes) * heightOf(r.m_bounds) < 1)
        throw CsException(1000);
    std::vector<unsigned char> buf;
    readPixelData(r, buf, false);
    CheckViewBox(r.m_destination);
}

void PictReader::ReadPnPixPat()
{
    PictRasterStruct r;
    r.m_rowBytes = static_cast<uint16_t>(GetShort()) & 0x7FFF;
    const int16_t top = GetShort(), left = GetShort(), bottom = GetShort(), right = GetShort();
    r.m_bounds = CsRect<int16_t>(left, top, right, bottom);
    GetPixMap(r);
    GetColorTable(r);
    m_patternPixelSize = r.m_bitsPerPixel;
    m_patternTable = r.m_colourTable;
    readPixelData(r, m_patternPixels, false);
}

void PictReader::HandlePctPattern(int16_t op, bool drawing)
{
    const uint16_t u = static_cast<uint16_t>(op);
    const int i = (u == 0x02 || u == 0x12) ? 0 : (u == 0x09 || u == 0x13) ? 1 : 2;
    unsigned char bytes[8];
    if (u < 0x12)
    {
        ReadFile(bytes, 8);
        if (drawing)
        {
            std::memcpy(m_patterns[i], bytes, 8);
            m_patternColourSet[i] = false;
            m_pixelPattern[i] = false;
        }
        return;
    }
    const int16_t type = GetShort();
    ReadFile(bytes, 8);
    if (drawing)
    {
        std::memcpy(m_patterns[i], bytes, 8);
        m_pixelPattern[i] = true;
    }
    if (type == 2)
    {
        const uint32_t red = uint16_t(GetShort()) >> 8, green = uint16_t(GetShort()) >> 8,
                       blue = uint16_t(GetShort()) >> 8;
        if (drawing)
        {
            m_patternColourSet[i] = true;
            m_patternColour[i] = CsColour((red << 16) | (green << 8) | blue);
        }
        return;
    }
    ReadPnPixPat();
}

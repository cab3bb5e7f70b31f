/*
 * Holds the state shared by bitmaps and works out where the pixels of a packed DIB begin.
 * GetDIBitmapOffset relies on parseHeader to prove that the header lies inside the data before it
 * reads further fields, then adds the size of the colour table. The drawing adjustments are only
 * stored here, apart from channelMap, which turns contrast and brightness into a lookup table.
 */
#include "formats/metafile/MfGdiRasterBitmap.h"

#include <cmath>

#include "foundation/base/ByteOrder.h"

MfGdiRasterBitmap::MfGdiRasterBitmap() : m_compression(BI_RGB), m_colourTable(10), m_pixels(nullptr)
{
    initNull();
}

MfGdiRasterBitmap::~MfGdiRasterBitmap()
{
    delete[] m_pixels;
}

bool MfGdiRasterBitmap::initWithDIBShouldCopy(bool copy, const void*)
{
    return copy;
}

void MfGdiRasterBitmap::initNull()
{
    // The pixel pointer is dropped, not deleted, so a caller that still owns a buffer must release
    // it or keep its address first. Compression, orientation and the drawing adjustments stay as
    // they are.
    m_width = 0;
    m_height = 0;
    m_monochrome = false;
    m_colourTable.resize(0);
    m_pixels = nullptr;
}

void MfGdiRasterBitmap::SetMonoColours(const CsColour& foreground, const CsColour& background)
{
    if (!m_monochrome)
        return;
    m_colourTable.resize(0);
    m_colourTable.push_back(foreground);
    m_colourTable.push_back(background);
}

void MfGdiPictureAdjust::channelMap(unsigned char map[256]) const
{
    const double half = brightness * 255.0 / 2.0;
    for (int v = 0; v < 256; ++v)
    {
        // With contrast 1 and brightness 0.5, half is 63.75: value 0 maps to 127.5, rounded to
        // 128, and value 128 reaches 256. The clamp has to come before the cast, because
        // converting an out-of-range double to unsigned char is undefined.
        const double mapped = std::round(contrast * (v + half - 128.0) + 128.0 + half);
        map[v] = static_cast<unsigned char>(mapped < 0.0 ? 0.0 : (mapped > 255.0 ? 255.0 : mapped));
    }
}

void MfGdiRasterBitmap::SetDuotone(const CsColour& dark, const CsColour& light)
{
    m_duotone.resize(0);
    m_duotone.push_back(dark);
    m_duotone.push_back(light);
}

void MfGdiRasterBitmap::SetMonoBlackAndWhite()
{
    SetMonoColours(CsColour(0x000000u), CsColour(0xFFFFFFu));
}

bool MfGdiRasterBitmap::parseHeader(const unsigned char* data, uint32_t length, uint32_t& headerSize, bool& isCore,
                                    int32_t& width, int32_t& height, int32_t& bitsPerPixel,
                                    BitmapCompression& compression)
{
    if (!data || length < 4)
        return false;
    headerSize = CsLeReadUnsignedLong(data);
    isCore = headerSize == 12;
    // Once this passes, all the fixed offsets read below lie inside the data. On false the outputs
    // may be partly written and mean nothing.
    if ((headerSize != 12 && headerSize < 40) || headerSize > length)
        return false;
    if (isCore)
    {
        width = CsLeReadShort(data + 4);
        height = CsLeReadShort(data + 6);
        bitsPerPixel = CsLeReadUnsignedShort(data + 10);
        compression = BI_RGB;
        return true;
    }
    width = static_cast<int32_t>(CsLeReadUnsignedLong(data + 4));
    height = static_cast<int32_t>(CsLeReadUnsignedLong(data + 8));
    bitsPerPixel = CsLeReadUnsignedShort(data + 14);
    const uint32_t c = CsLeReadUnsignedLong(data + 16);
    // Values 6 and 7 of the enum are internal kinds, so they are not accepted from a header.
    if (c > 5)
        return false;
    compression = static_cast<BitmapCompression>(c);
    return true;
}

void MfGdiRasterBitmap::GetDIBitmapOffset(const unsigned char* data, uint32_t length, DIBColourUsage usage,
                                          uint32_t& offset)
{
    if (length == 0)
    {
        offset = 0;
        return;
    }
    if (!data || length <= 11)
        throw CsException(9007);
    uint32_t headerSize = 0;
    bool isCore = false;
    int32_t width = 0, height = 0, bpp = 0;
    BitmapCompression compression = BI_RGB;
    if (!parseHeader(data, length, headerSize, isCore, width, height, bpp, compression))
        throw CsException(9007);

    uint64_t end = headerSize;
    if (bpp <= 8)
    {
        uint64_t n = 1ull << (bpp < 0 ? 0 : bpp);
        if (!isCore)
        {
            const uint32_t used = CsLeReadUnsignedLong(data + 32);
            if (used != 0)
                n = used;
        }
        const uint64_t entry = usage != DIB_RGB_COLORS ? 2 : (isCore ? 3 : 4);
        // An 8-bit core header gives 12 + 256 * 3 = 780; a 40-byte header with 4 bits and no count
        // gives 40 + 16 * 4 = 104. The sum is 64-bit because a count of 0x40000000 times 4 would
        // wrap to 0 in 32 bits and pass the length test.
        end += n * entry;
    }
    else if (compression == BI_BITFIELDS)
    {
        end += 12;
    }
    if (end > length)
        throw CsException(9007);
    offset = static_cast<uint32_t>(end);
}

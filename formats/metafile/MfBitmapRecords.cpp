// Bitmap transfer and bitmap brush records of both players.
#include "formats/metafile/MfEmfPlayer.h"
#include "formats/metafile/MfRecordBytes.h"
#include "formats/metafile/MfWmfPlayer.h"

#include <algorithm>
#include <limits>
#include <vector>
#include <memory>

#include "formats/metafile/MfGdiGraphicsDevice.h"
#include "foundation/base/CsException.h"

using namespace mfbytes;

namespace {

using Bitmap = std::unique_ptr<MfGdiRasterBitmap>;

// Uncompressed rows must all be there: (padded row) x |height| at most the
// bytes of bits, else 9007. maxRows, when given, caps the rows the bits must
// hold (a transfer of some scan lines only). A header that is not a DIB
// header is 9007 too; an empty one (a pattern fill) passes.
void checkDib(const unsigned char* header, uint32_t headerLength, uint64_t bitsLength,
              uint64_t maxRows = std::numeric_limits<uint64_t>::max())
{
    if (headerLength == 0)
        return;
    uint32_t headerSize = 0;
    bool isCore = false;
    int32_t width = 0, height = 0, bpp = 0;
    MfGdiRasterBitmap::BitmapCompression compression = MfGdiRasterBitmap::BI_RGB;
    if (!MfGdiRasterBitmap::parseHeader(header, headerLength, headerSize, isCore, width, height, bpp, compression))
        throw CsException(9007);
    if (compression != MfGdiRasterBitmap::BI_RGB && compression != MfGdiRasterBitmap::BI_BITFIELDS)
        return; // compressed bits are bounded by their decoder
    if (width < 0 || bpp < 0)
        throw CsException(9007);
    const uint64_t row = (uint64_t(width) * uint64_t(bpp) + 31) / 32 * 4;
    uint64_t rows = height < 0 ? uint64_t(-int64_t(height)) : uint64_t(height);
    if (rows > maxRows)
        rows = maxRows;
    if (row != 0 && rows > bitsLength / row)
        throw MfShortRecord();
}

// A bitmap from header and bits that lie inside the record (each offset plus
// its size at most the record size: else the record is too short, or code
// when one is given), checked and built through the device.
Bitmap emfDib(MfGdiGraphicsDevice& device, unsigned long size, const unsigned char* r, uint32_t offHeader,
              uint32_t cbHeader, uint32_t offBits, uint32_t cbBits, uint32_t usage, bool flag1, bool flag2,
              int32_t code = 9007, uint64_t maxRows = std::numeric_limits<uint64_t>::max())
{
    if (uint64_t(offHeader) + cbHeader > size || uint64_t(offBits) + cbBits > size)
    {
        if (code == 9007)
            throw MfShortRecord();
        throw CsException(code);
    }
    checkDib(r + offHeader, cbHeader, cbBits, maxRows);
    return Bitmap(device.CreateDIBitmap(r + offHeader, cbHeader, r + offBits, cbBits,
                                        static_cast<MfGdiRasterBitmap::DIBColourUsage>(usage),
                                        MfGdiRasterBitmap::Orientation(), flag1, flag2));
}

// A packed DIB (header, colour table, bits) from offset p to the record's end.
Bitmap wmfDib(MfGdiGraphicsDevice& device, unsigned long size, const unsigned char* r, uint32_t p, uint32_t usage,
              bool flag1 = false, bool flag2 = false)
{
    // A record without DIB bytes has no bitmap to draw.
    if (uint64_t(size) <= p)
        throw MfShortRecord();
    const uint32_t length = static_cast<uint32_t>(size - p);
    const auto u = static_cast<MfGdiRasterBitmap::DIBColourUsage>(usage);
    uint32_t o = 0;
    MfGdiRasterBitmap::GetDIBitmapOffset(r + p, length, u, o);
    checkDib(r + p, o, length - o);
    return Bitmap(device.CreateDIBitmap(r + p, o, r + p + o, length - o, u, MfGdiRasterBitmap::Orientation(), flag1,
                                        flag2));
}

// An old device-dependent bitmap whose fields start at p (type, width,
// height, bytes per row, planes, bits per pixel) and whose bits start at
// bitsAt; the record must hold every row.
Bitmap wmfDdb(MfGdiGraphicsDevice& device, unsigned long size, const unsigned char* r, uint32_t p, uint32_t bitsAt)
{
    need(size, p + 10);
    const int32_t width = s16(r + p + 2), height = s16(r + p + 4);
    const uint64_t rowBytes = u16(r + p + 6);
    const uint64_t rows = height < 0 ? uint64_t(-int64_t(height)) : uint64_t(height);
    need(size, bitsAt + rowBytes * rows);
    return Bitmap(device.CreateDDBitmap(width, height, r[p + 8], r[p + 9], r + bitsAt, uint32_t(size - bitsAt),
                                        MfGdiRasterBitmap::Orientation()));
}

} // namespace

void MfEmfPlayer::playBitBlt(unsigned long size, const unsigned char* r, bool stretch)
{
    need(size, stretch ? 108 : 100);
    // Without a source bitmap the record is a pattern fill (how PatBlt is
    // recorded): the raster operation fills the destination with the brush,
    // black or white.
    if (u32(r + 88) == 0 && u32(r + 96) == 0)
    {
        m_device.PatBlt(s32(r + 24), s32(r + 28), s32(r + 32), s32(r + 36), u32(r + 40));
        return;
    }
    Bitmap b = emfDib(m_device, size, r, u32(r + 84), u32(r + 88), u32(r + 92), u32(r + 96), u32(r + 80), false,
                      false);
    if (!b)
        return;
    if (stretch)
        m_device.StretchBlt(s32(r + 24), s32(r + 28), s32(r + 32), s32(r + 36), *b, s32(r + 44), s32(r + 48),
                            s32(r + 100), s32(r + 104), u32(r + 40), matrixAt(r + 52), u32(r + 76));
    else
        m_device.BitBlt(s32(r + 24), s32(r + 28), s32(r + 32), s32(r + 36), *b, s32(r + 44), s32(r + 48),
                        u32(r + 40), matrixAt(r + 52), u32(r + 76));
}

void MfEmfPlayer::playAlphaBlend(unsigned long size, const unsigned char* r)
{
    // The fields of EMR_STRETCHBLT with the blend function in place of the
    // raster operation: operation, flags, constant alpha, alpha format.
    need(size, 108);
    const uint32_t offBmi = u32(r + 84), cbBmi = u32(r + 88), offBits = u32(r + 92), cbBits = u32(r + 96);
    if (cbBmi == 0 || cbBits == 0)
        return;
    if (uint64_t(offBmi) + cbBmi > size || uint64_t(offBits) + cbBits > size || cbBmi < 16)
        throw MfShortRecord();
    const unsigned constant = r[42];
    const bool perPixel = (r[43] & 1) != 0;
    const bool wide = s16(r + offBmi + 14) == 32 && u32(r + offBmi) >= 40 && u32(r + offBmi + 16) == 0;
    Bitmap b;
    if (wide && (perPixel || constant != 255))
    {
        // 32-bit pixels become premultiplied blue, green, red, alpha with the
        // constant alpha applied.
        std::vector<unsigned char> bits(r + offBits, r + offBits + cbBits);
        for (size_t i = 0; i + 3 < bits.size(); i += 4)
        {
            const unsigned a = perPixel ? bits[i + 3] : 255;
            for (int k = 0; k < 3; ++k)
            {
                unsigned v = perPixel ? std::min<unsigned>(bits[i + k], a) : bits[i + k];
                bits[i + k] = static_cast<unsigned char>((v * constant + 127) / 255);
            }
            bits[i + 3] = static_cast<unsigned char>((a * constant + 127) / 255);
        }
        checkDib(r + offBmi, cbBmi, cbBits);
        b = Bitmap(m_device.CreateAlphaDIBitmap(r + offBmi, cbBmi, bits.data(), cbBits));
    }
    else
        b = emfDib(m_device, size, r, offBmi, cbBmi, offBits, cbBits, u32(r + 80), false, false);
    if (!b)
        return;
    m_device.StretchBlt(s32(r + 24), s32(r + 28), s32(r + 32), s32(r + 36), *b, s32(r + 44), s32(r + 48),
                        s32(r + 100), s32(r + 104), 0xCC0020u, matrixAt(r + 52), u32(r + 76));
}

void MfEmfPlayer::playMaskBlt(unsigned long size, const unsigned char* r)
{
    need(size, 128);
    // Without a source there is nothing to draw.
    if (size == 128 || u32(r + 84) == 0 || u32(r + 88) == 0 || u32(r + 92) == 0 || u32(r + 96) == 0)
        return;
    Bitmap mask = emfDib(m_device, size, r, u32(r + 112), u32(r + 116), u32(r + 120), u32(r + 124), 0, false, false);
    Bitmap source =
        emfDib(m_device, size, r, u32(r + 84), u32(r + 88), u32(r + 92), u32(r + 96), u32(r + 80), false, false);
    if (!mask || !source)
        return;
    m_device.MaskBlt(s32(r + 24), s32(r + 28), s32(r + 32), s32(r + 36), *source, s32(r + 44), s32(r + 48), *mask,
                     s32(r + 100), s32(r + 104), u32(r + 40), matrixAt(r + 52), u32(r + 76));
}

void MfEmfPlayer::playPlgBlt(unsigned long size, const unsigned char* r)
{
    need(size, 140);
    Bitmap mask =
        emfDib(m_device, size, r, u32(r + 124), u32(r + 128), u32(r + 132), u32(r + 136), 0, false, false);
    Bitmap source =
        emfDib(m_device, size, r, u32(r + 96), u32(r + 100), u32(r + 104), u32(r + 108), u32(r + 92), false, false);
    if (!mask || !source)
        return;
    CsPoint<double> points[3];
    for (int i = 0; i < 3; ++i)
        ParsePoint(r + 24, i, points[i], false);
    m_device.PlgBlt(points, *source, s32(r + 48), s32(r + 52), s32(r + 56), s32(r + 60), *mask, s32(r + 112),
                    s32(r + 116), matrixAt(r + 64), u32(r + 88));
}

void MfEmfPlayer::playSetDIBitsToDevice(unsigned long size, const unsigned char* r)
{
    need(size, 76);
    // Only the scan lines the record carries are drawn.
    const int64_t start = u32(r + 68), count = u32(r + 72);
    int64_t ySrc = s32(r + 36), cySrc = s32(r + 44), yDest = s32(r + 28);
    if (ySrc < start)
    {
        const int64_t d = start - ySrc;
        ySrc = start;
        cySrc -= d;
        yDest += d;
    }
    if (ySrc + cySrc > start + count)
        cySrc = start + count - ySrc;
    if (cySrc <= 0)
        return;
    Bitmap b = emfDib(m_device, size, r, u32(r + 48), u32(r + 52), u32(r + 56), u32(r + 60), u32(r + 64), false,
                      false, 9001, uint64_t(count));
    if (!b)
        return;
    m_device.BitBlt(s32(r + 24), clamp32(yDest), s32(r + 40), clamp32(cySrc), *b, s32(r + 32), clamp32(ySrc),
                    0xCC0000u, CsMatrix2D<double>(), 0);
}

void MfEmfPlayer::playStretchDIBits(unsigned long size, const unsigned char* r)
{
    need(size, 80);
    Bitmap b =
        emfDib(m_device, size, r, u32(r + 48), u32(r + 52), u32(r + 56), u32(r + 60), u32(r + 64), false, true);
    if (!b)
        return;
    m_device.StretchBlt(s32(r + 24), s32(r + 28), s32(r + 72), s32(r + 76), *b, s32(r + 32), s32(r + 36),
                        s32(r + 40), s32(r + 44), u32(r + 68), CsMatrix2D<double>(), 0);
}

void MfEmfPlayer::playBitmapBrush(unsigned long size, const unsigned char* r, bool mono)
{
    need(size, 32);
    Bitmap b = emfDib(m_device, size, r, u32(r + 16), u32(r + 20), u32(r + 24), u32(r + 28), u32(r + 12), true,
                      false);
    if (!b)
        return;
    if (mono)
        m_device.CreateMonoBrush(u32(r + 8), *b);
    else
        m_device.CreateDIBPatternBrushPT(u32(r + 8), *b);
}

void MfWmfPlayer::playBitBlt(unsigned long size, const unsigned char* r)
{
    need(size, 30);
    Bitmap b = wmfDdb(m_device, size, r, 22, 32);
    if (!b)
        return;
    m_device.BitBlt(s16(r + 20), s16(r + 18), s16(r + 16), s16(r + 14), *b, s16(r + 12), s16(r + 10), u32(r + 6),
                    CsMatrix2D<double>(), 0);
}

void MfWmfPlayer::playStretchBlt(unsigned long size, const unsigned char* r)
{
    // The form without a bitmap (14 words, a reserved word after the source
    // point) fills the destination with the brush by its raster operation.
    if (size == 28)
    {
        m_device.PatBlt(s16(r + 26), s16(r + 24), s16(r + 22), s16(r + 20), u32(r + 6));
        return;
    }
    need(size, 36);
    Bitmap b = wmfDdb(m_device, size, r, 26, 36);
    if (!b)
        return;
    m_device.StretchBlt(s16(r + 24), s16(r + 22), s16(r + 20), s16(r + 18), *b, s16(r + 16), s16(r + 14),
                        s16(r + 12), s16(r + 10), u32(r + 6), CsMatrix2D<double>(), 0);
}

void MfWmfPlayer::playDibBitBlt(unsigned long size, const unsigned char* r)
{
    need(size, 24);
    // The form without a bitmap (12 words, a reserved word after the source
    // point) fills the destination with the brush by its raster operation.
    if (size == 24)
    {
        m_device.PatBlt(s16(r + 22), s16(r + 20), s16(r + 18), s16(r + 16), u32(r + 6));
        return;
    }
    Bitmap b = wmfDib(m_device, size, r, 22, 0);
    if (!b)
        return;
    m_device.BitBlt(s16(r + 20), s16(r + 18), s16(r + 16), s16(r + 14), *b, s16(r + 12), s16(r + 10), u32(r + 6),
                    CsMatrix2D<double>(), 0);
}

void MfWmfPlayer::playDibStretchBlt(unsigned long size, const unsigned char* r)
{
    // The form without a bitmap (14 words) fills the destination with the
    // brush by its raster operation; other short forms are not drawn.
    if (size == 28)
    {
        m_device.PatBlt(s16(r + 26), s16(r + 24), s16(r + 22), s16(r + 20), u32(r + 6));
        return;
    }
    if (size < 38)
        return;
    Bitmap b = wmfDib(m_device, size, r, 26, 0);
    if (!b)
        return;
    m_device.StretchBlt(s16(r + 24), s16(r + 22), s16(r + 20), s16(r + 18), *b, s16(r + 16), s16(r + 14),
                        s16(r + 12), s16(r + 10), u32(r + 6), CsMatrix2D<double>(), 0);
}

void MfWmfPlayer::playStretchDib(unsigned long size, const unsigned char* r)
{
    need(size, 40);
    Bitmap b = wmfDib(m_device, size, r, 28, u16(r + 10));
    if (!b)
        return;
    m_device.StretchBlt(s16(r + 26), s16(r + 24), s16(r + 22), s16(r + 20), *b, s16(r + 18), s16(r + 16),
                        s16(r + 14), s16(r + 12), u32(r + 6), CsMatrix2D<double>(), 0);
}

void MfWmfPlayer::playCreatePatternBrush(unsigned long size, const unsigned char* r)
{
    need(size, 18);
    Bitmap b = wmfDdb(m_device, size, r, 6, 38);
    if (b)
        m_device.CreatePatternBrush(*b);
}

void MfWmfPlayer::playCreateDIBPatternBrush(unsigned long size, const unsigned char* r)
{
    need(size, 22);
    Bitmap b = wmfDib(m_device, size, r, 10, u16(r + 8), true, false);
    if (b)
        m_device.CreateDIBPatternBrush(*b);
}

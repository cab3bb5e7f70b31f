// GIF (first frame, over giflib), TIFF (first directory, over libtiff), BMP
// and ICO (by hand) decoding. Every decoder reads the picture's size from its
// header, refuses sides above kMaxImageSide and sizes its bytes could not
// carry, and only then takes the pixel memory.
#include "platform/graphics/PgImage.h"

#include <cairo.h>
#include <gif_lib.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <vector>

namespace pg {

namespace {

// The surface comes back zeroed, so pixels a decoder never writes stay transparent; run-length
// bitmaps and GIF frames smaller than their screen count on this. Null covers bad sides and a
// failed allocation alike.
cairo_surface_t* decodeSurface(int w, int h)
{
    if (w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide)
        return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

// Row y counts from the top. The offset is computed in size_t, so a large surface does not
// overflow int.
uint32_t* surfaceRow(cairo_surface_t* s, int y)
{
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + size_t(y) * cairo_image_surface_get_stride(s));
}

// Rounds to nearest, so alpha 255 leaves a channel as it is and alpha 0 turns it into 0.
uint32_t premultipliedArgb(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | mul(r) << 16 | mul(g) << 8 | mul(b);
}

// Does no bounds check: the caller must know that two bytes are there, and four for le32at.
uint32_t le16at(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

uint32_t le32at(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Takes 64-bit sides so that full 32-bit header values are compared before they are narrowed to
// int.
bool sideFits(int64_t w, int64_t h)
{
    return w >= 1 && h >= 1 && w <= kMaxImageSide && h <= kMaxImageSide;
}

// Whether `n` compressed bytes could carry w x h pixels at `perByte` pixels a
// byte at best.
bool carries(size_t n, int64_t w, int64_t h, uint64_t perByte)
{
    return uint64_t(n) * perByte >= uint64_t(w) * uint64_t(h);
}

// 13 bytes cover the signature and the logical screen descriptor, so the screen size at offsets 6
// and 8 can be read.
bool isGifData(const unsigned char* d, size_t n)
{
    return n >= 13 && (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0);
}

// The two marks are for little-endian and big-endian files; 8 bytes also hold the offset of the
// first directory.
bool isTiffData(const unsigned char* d, size_t n)
{
    return n >= 8 && (std::memcmp(d, "II*\0", 4) == 0 || std::memcmp(d, "MM\0*", 4) == 0);
}

// 26 is the 14-byte file header plus the smallest bitmap header of 12, so callers can pass length
// - 14 to readDibHeader without wrapping.
bool isBmpData(const unsigned char* d, size_t n)
{
    return n >= 26 && d[0] == 'B' && d[1] == 'M';
}

// 22 is the 6-byte directory header plus one 16-byte entry, which keeps n - 6 in largestIcoEntry
// from wrapping. Bytes 2 and 3 hold the type, 1 for icons.
bool isIcoData(const unsigned char* d, size_t n)
{
    return n >= 22 && d[0] == 0 && d[1] == 0 && d[2] == 1 && d[3] == 0 && le16at(d + 4) > 0;
}

// ---- BMP ----------------------------------------------------------------

// The header of a device-independent bitmap (after the file header in a
// .bmp, at its entry's offset in an .ico).
struct DibHeader
{
    // The sides are held in 64 bits because readDibHeader negates the height, and -2147483648 has
    // no positive counterpart in 32.
    int64_t width = 0;
    int64_t height = 0; // positive: rows bottom-up
    bool topDown = false;
    int bits = 0;
    uint32_t compression = 0;
    uint32_t colours = 0;
    size_t headerSize = 0;
    uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    // Marks the 12-byte header, whose palette entries take 3 bytes instead of 4.
    bool core = false;
};

// n counts from the start of the header. On success both sides are positive and topDown keeps the
// sign that the height had; the upper limit on the sides is left to the callers.
bool readDibHeader(const unsigned char* d, size_t n, DibHeader& h)
{
    if (n < 12)
        return false;
    h.headerSize = le32at(d);
    if (h.headerSize == 12)
    {
        // This short form has unsigned 16-bit sides and no compression or colour count, so those
        // fields keep their zero defaults.
        h.core = true;
        h.width = le16at(d + 4);
        h.height = le16at(d + 6);
        h.bits = int(le16at(d + 10));
    }
    else if (h.headerSize >= 40 && h.headerSize <= 124 && n >= h.headerSize)
    {
        h.width = int32_t(le32at(d + 4));
        h.height = int32_t(le32at(d + 8));
        h.bits = int(le16at(d + 14));
        h.compression = le32at(d + 16);
        h.colours = le32at(d + 32);
        // Longer headers contain the masks: red, green and blue end at byte 52 and alpha at 56.
        // With a 40-byte header they come after it, and decodeDib reads them there.
        if (h.headerSize >= 52)
            for (int i = 0; i < 3; ++i)
                h.masks[i] = le32at(d + 40 + 4 * i);
        if (h.headerSize >= 56)
            h.masks[3] = le32at(d + 52);
    }
    else
        return false;
    if (h.height < 0)
    {
        h.topDown = true;
        h.height = -h.height;
    }
    return h.width > 0 && h.height > 0;
}

// The position of the lowest set bit, 10 for 0x7C00. An empty mask gives 32, too far to shift a
// 32-bit value, so maskedChannel returns before calling this with zero.
int maskShift(uint32_t mask)
{
    int s = 0;
    while (s < 32 && !(mask >> s & 1))
        ++s;
    return s;
}

// A channel under a bit-field mask, scaled to 0..255.
uint32_t maskedChannel(uint32_t v, uint32_t mask)
{
    if (!mask)
        return 0;
    // For mask 0x7C00 the shift is 10 and max is 31, so a field of 16 gives 16 * 255 / 31 = 131
    // and a full one 255. The product is taken in 64 bits because a wide mask would overflow 32.
    const int shift = maskShift(mask);
    const uint32_t max = mask >> shift;
    return uint32_t((uint64_t(v & mask) >> shift) * 255 / max);
}

// Decodes a bitmap of `h.width` x `rows` rows from `d` (its header first),
// `bits` from `fileOffset` when the pixels do not follow the palette;
// `andMask` reads the 1-bit transparency mask after the pixels (icons).
// The caller checked the sides.
cairo_surface_t* decodeDib(const unsigned char* d, size_t n, const DibHeader& h, int64_t rows, size_t pixelOffset,
                           bool andMask)
{
    // The height comes from rows and not from h.height, because an icon's header counts its mask
    // rows as well.
    const int w = int(h.width), hh = int(rows);
    const int bits = h.bits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return nullptr;
    // Compression 1 is run-length at 8 bits and 2 the same at 4 bits; 3 and 6 are bit fields, 6
    // with an alpha mask; 0 is plain. Other values are refused.
    const bool rle = h.compression == 1 || h.compression == 2;
    if (rle && !((h.compression == 1 && bits == 8) || (h.compression == 2 && bits == 4)))
        return nullptr;
    const bool fields = h.compression == 3 || h.compression == 6;
    if (!rle && !fields && h.compression != 0)
        return nullptr;
    if (fields && bits != 16 && bits != 32)
        return nullptr;

    // The palette, after the header (and after the three masks of a 40-byte
    // header with bit fields).
    size_t paletteAt = h.headerSize;
    uint32_t masks[4] = {h.masks[0], h.masks[1], h.masks[2], h.masks[3]};
    if (fields && h.headerSize == 40)
    {
        // The three colour masks end at byte 52; the alpha mask needs four bytes more.
        if (n < 52 + (h.compression == 6 ? 4 : 0))
            return nullptr;
        for (int i = 0; i < 3; ++i)
            masks[i] = le32at(d + 40 + 4 * i);
        masks[3] = h.compression == 6 ? le32at(d + 52) : 0;
        paletteAt += h.compression == 6 ? 16 : 12;
    }
    else if (!fields && bits == 16)
    {
        // Plain 16-bit pixels have five bits a channel, with the top bit unused.
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
        masks[3] = 0;
    }
    std::vector<uint32_t> palette;
    if (bits <= 8)
    {
        const size_t entry = h.core ? 3 : 4;
        // A count of 0 means the full table, and a larger one is cut to what the bits can index:
        // 16 entries at 4 bits.
        size_t count = h.colours ? h.colours : (size_t(1) << bits);
        count = std::min(count, size_t(1) << bits);
        // paletteAt is compared first, since n - paletteAt would wrap if it lay past the end.
        if (paletteAt > n || (n - paletteAt) / entry < count)
            return nullptr;
        for (size_t i = 0; i < count; ++i)
        {
            const unsigned char* p = d + paletteAt + i * entry;
            palette.push_back(0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
        }
        // Filled up with opaque black, so that an index beyond the stored colours still finds an
        // entry.
        palette.resize(size_t(1) << bits, 0xFF000000u);
        // Zero asks for the pixels right behind the palette, as fromIco does.
        if (pixelOffset == 0)
            pixelOffset = paletteAt + count * entry;
    }
    else if (pixelOffset == 0)
        pixelOffset = paletteAt;
    if (pixelOffset > n)
        return nullptr;
    const unsigned char* px = d + pixelOffset;
    const size_t avail = n - pixelOffset;
    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, and (120 + 31) / 32 * 4 = 16
    // bytes. The icon mask is padded the same way at 1 bit a pixel.
    const size_t rowBytes = (size_t(w) * bits + 31) / 32 * 4;
    const size_t maskRowBytes = (size_t(w) + 31) / 32 * 4;
    if (!rle)
    {
        // Once this holds, the loops over plain rows need no bounds checks. Run-length data has no
        // fixed size, so it gets a rough bound instead.
        if (avail / rowBytes < size_t(hh))
            return nullptr;
    }
    else if (!carries(avail, w, hh, 8192))
        return nullptr;

    cairo_surface_t* s = decodeSurface(w, hh);
    if (!s)
        return nullptr;
    // Maps a row's place in the file to its place on the surface: of 10 bottom-up rows, file row 0
    // lands on 9.
    auto rowOf = [&](int64_t fileRow) { return h.topDown ? int(fileRow) : hh - 1 - int(fileRow); };
    if (!rle)
    {
        // Without an alpha mask the pixels are taken as opaque; maskedChannel would answer 0 and
        // make them vanish.
        const bool alphaFromMask = fields && masks[3] != 0;
        for (int r = 0; r < hh; ++r)
        {
            const unsigned char* in = px + size_t(r) * rowBytes;
            uint32_t* out = surfaceRow(s, rowOf(r));
            for (int x = 0; x < w; ++x)
            {
                switch (bits)
                {
                // The leftmost pixel sits in the highest bit: x = 10 is in byte 1 after a shift by
                // 5. At 4 bits, likewise, even pixels are in the upper half.
                case 1: out[x] = palette[in[x >> 3] >> (7 - (x & 7)) & 1]; break;
                case 4: out[x] = palette[in[x >> 1] >> (x & 1 ? 0 : 4) & 15]; break;
                case 8: out[x] = palette[in[x]]; break;
                case 24: out[x] = 0xFF000000u | uint32_t(in[3 * x + 2]) << 16 | uint32_t(in[3 * x + 1]) << 8 | in[3 * x]; break;
                default:
                {
                    const uint32_t v = bits == 16 ? le16at(in + 2 * x) : le32at(in + 4 * x);
                    // The fourth byte is ignored here; for icons the last pass below reads it as
                    // alpha.
                    if (bits == 32 && !fields)
                        out[x] = 0xFF000000u | (v & 0xFFFFFF);
                    else
                        out[x] = premultipliedArgb(maskedChannel(v, masks[0]), maskedChannel(v, masks[1]),
                                                   maskedChannel(v, masks[2]),
                                                   alphaFromMask ? maskedChannel(v, masks[3]) : 255);
                }
                }
            }
        }
    }
    else
    {
        // Run-length: pixels not written stay transparent.
        int64_t x = 0, r = 0;
        size_t i = 0;
        const bool four = bits == 4;
        // Pixels outside the picture are dropped while x still moves on. Jumps and literal
        // stretches can lead there.
        auto put = [&](uint32_t index) {
            if (x < w && r < hh)
                surfaceRow(s, rowOf(r))[x] = palette[index];
            ++x;
        };
        // The data comes in byte pairs. A non-zero first byte repeats the second, at 4 bits
        // alternating its halves: 5 and 0x12 give 1, 2, 1, 2, 1. After a zero, the second byte is
        // a command, or a count of literal pixels from 3 up. Data that stops without an end mark
        // is accepted.
        while (i + 1 < avail && r < hh)
        {
            const unsigned count = px[i], value = px[i + 1];
            i += 2;
            if (count)
            {
                for (unsigned k = 0; k < count && x < w; ++k)
                    put(four ? (k & 1 ? value & 15 : value >> 4) : value);
                continue;
            }
            // Command 0 ends the row, 1 ends the picture, and 2 jumps right and ahead by the next
            // two bytes without drawing.
            if (value == 0)
            {
                x = 0;
                ++r;
            }
            else if (value == 1)
                break;
            else if (value == 2)
            {
                if (i + 1 >= avail)
                    break;
                x += px[i];
                r += px[i + 1];
                i += 2;
            }
            else
            {
                // Literal pixels are padded to an even number of bytes: 5 pixels at 4 bits take 3
                // bytes and i moves by 4. The check leaves the padding out, so a last pad byte may
                // be absent.
                const size_t bytes = four ? (value + 1) / 2 : value;
                if (avail - i < bytes)
                    break;
                for (unsigned k = 0; k < value; ++k)
                    put(four ? (k & 1 ? px[i + k / 2] & 15 : px[i + k / 2] >> 4) : px[i + k]);
                i += (bytes + 1) & ~size_t(1);
            }
        }
    }
    if (andMask && bits != 32)
    {
        const size_t maskAt = rowBytes * size_t(hh);
        // The mask starts right after the colour rows. If it is absent or cut short, the pixels
        // stay as decoded.
        if (avail >= maskAt && (avail - maskAt) / maskRowBytes >= size_t(hh))
            for (int r = 0; r < hh; ++r)
            {
                const unsigned char* m = px + maskAt + size_t(r) * maskRowBytes;
                uint32_t* out = surfaceRow(s, rowOf(r));
                for (int x = 0; x < w; ++x)
                    if (m[x >> 3] >> (7 - (x & 7)) & 1)
                        out[x] = 0;
            }
    }
    else if (andMask && bits == 32)
    {
        // 32-bit icon entries carry their alpha in the fourth byte.
        for (int r = 0; r < hh; ++r)
        {
            // Replaces what the first pass wrote, and leaves the 1-bit mask unread. The row size
            // check covered these bytes, as run-length is refused at 32 bits.
            const unsigned char* in = px + size_t(r) * rowBytes;
            uint32_t* out = surfaceRow(s, rowOf(r));
            for (int x = 0; x < w; ++x)
                out[x] = premultipliedArgb(in[4 * x + 2], in[4 * x + 1], in[4 * x], in[4 * x + 3]);
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

// ---- ICO ----------------------------------------------------------------

struct IcoEntry
{
    int width = 0;
    int height = 0;
    int bits = 0;
    size_t offset = 0;
    size_t size = 0;
};

// The largest entry (then the deepest) whose bytes lie inside the file.
bool largestIcoEntry(const unsigned char* d, size_t n, IcoEntry& best)
{
    const size_t count = le16at(d + 4);
    // The whole directory has to be present before its entries are read.
    if ((n - 6) / 16 < count)
        return false;
    bool found = false;
    for (size_t i = 0; i < count; ++i)
    {
        const unsigned char* e = d + 6 + 16 * i;
        IcoEntry c;
        // A side is stored in one byte, where 0 stands for 256.
        c.width = e[0] ? e[0] : 256;
        c.height = e[1] ? e[1] : 256;
        c.bits = int(le16at(e + 6));
        c.size = le32at(e + 8);
        c.offset = le32at(e + 12);
        // Subtracting avoids an overflow in offset + size; 12 bytes is the smallest bitmap header.
        // A bad entry is passed over, so that another one can still be chosen.
        if (c.offset > n || n - c.offset < c.size || c.size < 12)
            continue;
        const int64_t area = int64_t(c.width) * c.height, bestArea = int64_t(best.width) * best.height;
        if (!found || area > bestArea || (area == bestArea && c.bits > best.bits))
        {
            best = c;
            found = true;
        }
    }
    return found;
}

// Looks at the signature alone; fromPng then makes the stricter header check.
bool isPngSignature(const unsigned char* d, size_t n)
{
    return n >= 8 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0;
}

// ---- GIF ----------------------------------------------------------------

struct GifSource
{
    const unsigned char* data;
    size_t length;
    // Never passes length, so the subtraction in gifRead cannot wrap.
    size_t at;
};

// A short count is how giflib learns that the data has run out.
int gifRead(GifFileType* f, GifByteType* buf, int want)
{
    auto* src = static_cast<GifSource*>(f->UserData);
    const size_t n = std::min(size_t(want < 0 ? 0 : want), src->length - src->at);
    std::memcpy(buf, src->data + src->at, n);
    src->at += n;
    return int(n);
}

// Closes the decoder on each way out of fromGif, early returns included.
struct GifCloser
{
    GifFileType* f;
    ~GifCloser()
    {
        if (f)
            DGifCloseFile(f, nullptr);
    }
};

// ---- TIFF ---------------------------------------------------------------

struct TiffSource
{
    const unsigned char* data;
    size_t length;
    // May lie past length, since tiffSeek sets no such limit; tiffRead then answers 0 bytes.
    uint64_t at;
};

tmsize_t tiffRead(thandle_t h, void* buf, tmsize_t want)
{
    auto* src = static_cast<TiffSource*>(h);
    if (want <= 0 || src->at >= src->length)
        return 0;
    const size_t n = std::min(size_t(want), size_t(src->length - src->at));
    std::memcpy(buf, src->data + src->at, n);
    src->at += n;
    return tmsize_t(n);
}

tmsize_t tiffWrite(thandle_t, void*, tmsize_t)
{
    return 0;
}

toff_t tiffSeek(thandle_t h, toff_t off, int whence)
{
    auto* src = static_cast<TiffSource*>(h);
    uint64_t base = whence == SEEK_CUR ? src->at : whence == SEEK_END ? src->length : 0;
    // An offset whose sum would wrap is refused with -1, and the position stays where it was.
    if (off > UINT64_MAX - base)
        return toff_t(-1);
    src->at = base + off;
    return src->at;
}

// The bytes belong to the caller, so closing has nothing to release.
int tiffClose(thandle_t)
{
    return 0;
}

toff_t tiffSize(thandle_t h)
{
    return static_cast<TiffSource*>(h)->length;
}

// Answering 0 says that no mapping is available, so libtiff goes through tiffRead.
int tiffMap(thandle_t, void**, toff_t*)
{
    return 0;
}

void tiffUnmap(thandle_t, void*, toff_t) {}

// Returning 1 tells libtiff that the message was handled, so it is not passed on to the global
// handlers.
int tiffQuiet(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

// Opens the bytes as a TIFF whose own allocations stay bounded; null when
// libtiff refuses them.
TIFF* openTiff(TiffSource& src)
{
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    if (!opts)
        return nullptr;
    // 256 << 20 is 268,435,456 bytes; the limit is for a single allocation, not for their sum.
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, tmsize_t(256) << 20);
    TIFFOpenOptionsSetErrorHandlerExtR(opts, tiffQuiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, tiffQuiet, nullptr);
    // Mode "rm" reads without memory mapping. The handle keeps the address of src, so src has to
    // outlive it.
    TIFF* t = TIFFClientOpenExt("memory", "rm", &src, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize, tiffMap,
                                tiffUnmap, opts);
    TIFFOpenOptionsFree(opts);
    return t;
}

// Declare it after its TiffSource: it is then destroyed first, while the callbacks can still reach
// the source.
struct TiffCloser
{
    TIFF* t;
    ~TiffCloser()
    {
        if (t)
            TIFFClose(t);
    }
};

} // namespace

// The first matching signature decides, even if its header then proves bad. On false, width and
// height are left as they were.
bool Image::peekOtherSize(const unsigned char* d, size_t n, int& width, int& height)
{
    if (!d)
        return false;
    if (isGifData(d, n))
    {
        width = int(le16at(d + 6));
        height = int(le16at(d + 8));
        return true;
    }
    if (isBmpData(d, n))
    {
        DibHeader h;
        // A stored height of -2147483648 arrives here as 2147483648, one more than int can hold.
        if (!readDibHeader(d + 14, n - 14, h) || h.width > 0x7FFFFFFF || h.height > 0x7FFFFFFF)
            return false;
        width = int(h.width);
        height = int(h.height);
        return true;
    }
    if (isIcoData(d, n))
    {
        IcoEntry e;
        if (!largestIcoEntry(d, n, e))
            return false;
        width = e.width;
        height = e.height;
        return true;
    }
    if (isTiffData(d, n))
    {
        TiffSource src{d, n, 0};
        TiffCloser t{openTiff(src)};
        uint32_t w = 0, h = 0;
        if (!t.t || !TIFFGetField(t.t, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(t.t, TIFFTAG_IMAGELENGTH, &h) ||
            w > 0x7FFFFFFF || h > 0x7FFFFFFF)
            return false;
        width = int(w);
        height = int(h);
        return true;
    }
    return false;
}

ImageRef Image::fromBmp(const unsigned char* data, size_t length)
{
    if (!data || !isBmpData(data, length))
        return nullptr;
    DibHeader h;
    if (!readDibHeader(data + 14, length - 14, h) || !sideFits(h.width, h.height))
        return nullptr;
    // Counted from the start of the file, while decodeDib counts from the bitmap header, hence
    // offset - 14 below. As pixels may not begin inside the header, the value passed is never 0.
    const size_t offset = le32at(data + 10);
    if (offset < 14 + h.headerSize || offset > length)
        return nullptr;
    cairo_surface_t* s = decodeDib(data + 14, length - 14, h, h.height, offset - 14, false);
    return s ? ImageRef(new Image(s)) : nullptr;
}

ImageRef Image::fromIco(const unsigned char* data, size_t length)
{
    if (!data || !isIcoData(data, length))
        return nullptr;
    IcoEntry e;
    if (!largestIcoEntry(data, length, e))
        return nullptr;
    const unsigned char* d = data + e.offset;
    if (isPngSignature(d, e.size))
        return fromPng(d, e.size);
    DibHeader h;
    // The stated height covers the colour rows and the mask rows together: a 32 x 32 icon says 64.
    // So it must be even, and half of it is the picture.
    if (!readDibHeader(d, e.size, h) || h.topDown || h.height % 2 != 0 || !sideFits(h.width, h.height / 2))
        return nullptr;
    cairo_surface_t* s = decodeDib(d, e.size, h, h.height / 2, 0, true);
    return s ? ImageRef(new Image(s)) : nullptr;
}

ImageRef Image::fromGif(const unsigned char* data, size_t length)
{
    if (!data || !isGifData(data, length))
        return nullptr;
    // The screen size sets the result's size. For the limit below, a byte holds at most 8 / 3
    // codes of 3 bits, and 4096 * 8 / 3 is about 10,923 pixels, rounded up to 11000.
    const int sw = int(le16at(data + 6)), sh = int(le16at(data + 8));
    // LZW codes are at least 3 bits and stand for at most 4,096 pixels.
    if (!sideFits(sw, sh) || !carries(length, sw, sh, 11000))
        return nullptr;
    GifSource src{data, length, 0};
    int err = 0;
    GifCloser f{DGifOpen(&src, gifRead, &err)};
    if (!f.f)
        return nullptr;
    // -1 means no transparent colour. The last graphics control block before the image decides.
    int transparent = -1;
    // Passes over extensions until the first image; the limit bounds the work on a file with a
    // very long row of them.
    for (int records = 0; records < 100000; ++records)
    {
        GifRecordType type;
        if (DGifGetRecordType(f.f, &type) == GIF_ERROR || type == TERMINATE_RECORD_TYPE)
            return nullptr;
        if (type == EXTENSION_RECORD_TYPE)
        {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(f.f, &code, &ext) == GIF_ERROR)
                return nullptr;
            // ext[0] is the block's length, and bit 0 of ext[1] tells whether ext[4] names a
            // transparent index.
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4)
                transparent = (ext[1] & 1) ? ext[4] : -1;
            // The extension's remaining blocks have to be read before the next record can be
            // reached.
            while (ext)
                if (DGifGetExtensionNext(f.f, &ext) == GIF_ERROR)
                    return nullptr;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(f.f) == GIF_ERROR)
            return nullptr;
        const GifImageDesc& desc = f.f->Image;
        // The frame's own colour table goes before the global one.
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : f.f->SColorMap;
        if (!map || desc.Width < 1 || desc.Height < 1 || desc.Width > kMaxImageSide || desc.Height > kMaxImageSide)
            return nullptr;
        uint32_t colours[256];
        // All 256 slots are filled, because a pixel's byte may exceed the table's count.
        for (int i = 0; i < 256; ++i)
        {
            if (i < map->ColorCount)
            {
                const GifColorType& c = map->Colors[i];
                colours[i] = 0xFF000000u | uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
            }
            else
                colours[i] = 0xFF000000u;
        }
        if (transparent >= 0)
            colours[transparent] = 0;
        cairo_surface_t* s = decodeSurface(sw, sh);
        if (!s)
            return nullptr;
        // Rows in the order the file stores them (interlaced: four passes).
        std::vector<int> order;
        order.reserve(size_t(desc.Height));
        if (desc.Interlace)
        {
            // For 10 rows the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
            static const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
            for (int p = 0; p < 4; ++p)
                for (int y = start[p]; y < desc.Height; y += step[p])
                    order.push_back(y);
        }
        else
            for (int y = 0; y < desc.Height; ++y)
                order.push_back(y);
        std::vector<GifPixelType> line(size_t(desc.Width));
        for (int y : order)
        {
            // Lines are decoded even when they fall off the screen, since the compressed stream
            // has to be read in order.
            if (DGifGetLine(f.f, line.data(), desc.Width) == GIF_ERROR)
            {
                cairo_surface_destroy(s);
                return nullptr;
            }
            const int oy = desc.Top + y;
            if (oy < 0 || oy >= sh)
                continue;
            uint32_t* out = surfaceRow(s, oy);
            for (int x = 0; x < desc.Width; ++x)
            {
                const int ox = desc.Left + x;
                // A frame may overhang the screen; the part outside is dropped.
                if (ox >= 0 && ox < sw)
                    out[ox] = colours[line[size_t(x)]];
            }
        }
        cairo_surface_mark_dirty(s);
        return ImageRef(new Image(s));
    }
    return nullptr;
}

ImageRef Image::fromTiff(const unsigned char* data, size_t length)
{
    if (!data || !isTiffData(data, length))
        return nullptr;
    TiffSource src{data, length, 0};
    TiffCloser t{openTiff(src)};
    if (!t.t)
        return nullptr;
    uint32_t w = 0, h = 0;
    uint16_t bits = 8, compression = COMPRESSION_NONE;
    if (!TIFFGetField(t.t, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(t.t, TIFFTAG_IMAGELENGTH, &h))
        return nullptr;
    TIFFGetFieldDefaulted(t.t, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(t.t, TIFFTAG_COMPRESSION, &compression);
    // Fax coding packs a blank line into a few bits; the others pack at best
    // a few thousand samples into a byte.
    const bool fax = compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTFAX3 ||
                     compression == COMPRESSION_CCITTFAX4 || compression == COMPRESSION_CCITTRLEW;
    if (!sideFits(w, h) || !carries(length, w, h, fax ? 65536 : compression == COMPRESSION_NONE ? 8 * 8 : 4096))
        return nullptr;
    // libtiff writes its reason for a refusal here and expects room for 1024 bytes; the text is
    // not used.
    char why[1024];
    if (!TIFFRGBAImageOK(t.t, why))
        return nullptr;
    std::vector<uint32_t> raster;
    try
    {
        raster.resize(size_t(w) * h);
    }
    catch (...)
    {
        return nullptr;
    }
    // The top-left orientation puts the top row first, so rows are copied below without flipping.
    if (!TIFFReadRGBAImageOriented(t.t, w, h, raster.data(), ORIENTATION_TOPLEFT, 0))
        return nullptr;
    cairo_surface_t* s = decodeSurface(int(w), int(h));
    if (!s)
        return nullptr;
    // libtiff answers associated (premultiplied) RGBA, red in the low byte.
    for (uint32_t y = 0; y < h; ++y)
    {
        uint32_t* out = surfaceRow(s, int(y));
        const uint32_t* in = raster.data() + size_t(y) * w;
        for (uint32_t x = 0; x < w; ++x)
        {
            const uint32_t p = in[x];
            // Swaps red and blue and keeps alpha and green: 0x80402010 becomes 0x80102040.
            out[x] = (p & 0xFF000000u) | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
        }
    }
    cairo_surface_mark_dirty(s);
    return ImageRef(new Image(s));
}

ImageRef Image::fromOther(const unsigned char* data, size_t length)
{
    if (!data)
        return nullptr;
    // The four kinds start with different bytes, so the order of these tests does not change the
    // result.
    if (isGifData(data, length))
        return fromGif(data, length);
    if (isTiffData(data, length))
        return fromTiff(data, length);
    if (isBmpData(data, length))
        return fromBmp(data, length);
    if (isIcoData(data, length))
        return fromIco(data, length);
    return nullptr;
}

} // namespace pg

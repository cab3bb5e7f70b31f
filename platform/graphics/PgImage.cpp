/*
 * Turns PNG and JPEG bytes into premultiplied cairo surfaces, reads size and density straight from
 * their headers, and cuts, copies or re-encodes finished pictures. Decoding checks the signature,
 * the header's size and whether the byte count could carry it, and only then takes pixel memory.
 * Data that is neither PNG nor JPEG goes on to fromOther and peekOtherSize. A surface belongs to
 * the function that made it until an Image is built around it; from then on that Image's
 * destructor releases it.
 */
#include "platform/graphics/PgImage.h"

#include <cairo.h>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace pg {

namespace {

// Null stands for both a side outside 1..kMaxImageSide and a failed allocation, so callers need
// one check. Cairo hands image surfaces out zeroed, which is fully transparent; blank depends on
// that.
cairo_surface_t* newSurface(int w, int h)
{
    if (w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide)
        return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Cairo reports failure through an error surface instead of a null pointer, so the status is
    // asked before the pixels are touched.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

// Adding 127 before the division rounds to nearest: a channel of 101 at alpha 128 gives (12928 +
// 127) / 255 = 51, where plain division would give 50. For inputs of 0..255 the result never
// exceeds the alpha, as cairo's ARGB32 requires.
uint32_t premultiply(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | mul(r) << 16 | mul(g) << 8 | mul(b);
}

// The 33 bytes include the chunk's 4-byte checksum, and they let callers read the header fields at
// offsets 16 to 25 without a check of their own.
bool isPng(const unsigned char* d, size_t n)
{
    // The signature and the whole header chunk (length, type, 13 bytes).
    return n >= 33 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0 && std::memcmp(d + 12, "IHDR", 4) == 0;
}

uint32_t be32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The size from a JPEG's first start-of-frame marker.
bool jpegSize(const unsigned char* d, size_t n, int& w, int& h)
{
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8)
        return false;
    size_t i = 2;
    while (i + 4 <= n)
    {
        if (d[i] != 0xFF)
            return false;
        const unsigned char m = d[i + 1];
        if (m == 0xFF)
        {
            ++i;
            continue;
        }
        // These markers stand alone; reading a length here would take bytes of the next marker for
        // it.
        if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7))
        {
            i += 2;
            continue;
        }
        const size_t len = size_t(d[i + 2]) << 8 | d[i + 3];
        // The length counts its own two bytes, so less than 2 is malformed.
        if (len < 2)
            return false;
        // 0xC4, 0xC8 and 0xCC lie in the range of the frame markers but are not frame headers, so
        // they are stepped over like other segments.
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC)
        {
            if (i + 9 > n)
                return false;
            // One precision byte follows the length, then height before width: FF C0 00 11 08 04
            // 38 07 80 gives h = 0x0438 = 1080 and w = 0x0780 = 1920.
            h = d[i + 5] << 8 | d[i + 6];
            w = d[i + 7] << 8 | d[i + 8];
            return true;
        }
        // The 2 is for the marker, which len does not count: a length of 16 moves i by 18. A
        // length that points past the end ends the loop.
        i += 2 + len;
    }
    return false;
}

// The density of a JPEG's JFIF header (APP0 "JFIF\0": version, units,
// horizontal and vertical density), before its first frame.
bool jpegResolution(const unsigned char* d, size_t n, double& x, double& y)
{
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8)
        return false;
    size_t i = 2;
    while (i + 4 <= n && d[i] == 0xFF)
    {
        const unsigned char m = d[i + 1];
        if (m == 0xFF)
        {
            ++i;
            continue;
        }
        if (m == 0xDA || (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC))
            return false;
        const size_t len = size_t(d[i + 2]) << 8 | d[i + 3];
        if (len < 2)
            return false;
        // A length of 14 reaches through the last density byte at i + 15. An APP0 segment of
        // another kind falls through and is skipped.
        if (m == 0xE0 && len >= 14 && i + 2 + len <= n && std::memcmp(d + i + 4, "JFIF\0", 5) == 0)
        {
            const unsigned char units = d[i + 11];
            const unsigned dx = unsigned(d[i + 12]) << 8 | d[i + 13], dy = unsigned(d[i + 14]) << 8 | d[i + 15];
            // Units 1 is dots per inch and 2 dots per centimetre; other values give no absolute
            // density.
            if ((units != 1 && units != 2) || dx == 0 || dy == 0)
                return false;
            // 118 dots per centimetre become 118 * 2.54 = 299.72 per inch.
            const double k = units == 2 ? 2.54 : 1.0;
            x = dx * k;
            y = dy * k;
            return true;
        }
        i += 2 + len;
    }
    return false;
}

// The pHYs chunk of a PNG (pixels per metre), before its image data.
bool pngResolution(const unsigned char* d, size_t n, double& x, double& y)
{
    // Starts after the 8-byte signature, which peekResolution has checked through isPng.
    size_t i = 8;
    while (i + 12 <= n)
    {
        const uint32_t len = be32(d + i);
        const unsigned char* type = d + i + 4;
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
            return false;
        if (std::memcmp(type, "pHYs", 4) == 0)
        {
            if (len < 9 || i + 8 + 9 > n)
                return false;
            const uint32_t px = be32(d + i + 8), py = be32(d + i + 12);
            if (d[i + 16] != 1 || px == 0 || py == 0)
                return false;
            // An inch is 0.0254 m, so 2835 pixels per metre come out as about 72 per inch.
            x = px * 0.0254;
            y = py * 0.0254;
            return true;
        }
        // The loop condition keeps this subtraction from going below zero, and comparing this way
        // keeps a huge length from wrapping a sum. The 12 is a chunk's length, type and checksum.
        if (len > n - i - 12)
            return false;
        i += 12 + size_t(len);
    }
    return false;
}

// libjpeg is given a pointer to mgr alone. It must stay the first member, because jpegFail casts
// that pointer back to the whole struct.
struct JpegError
{
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// An error_exit handler must not return, and libjpeg's default one ends the process. This one
// jumps to the setjmp in decodeJpeg, so it works only while that call is still running.
void jpegFail(j_common_ptr c)
{
    longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1);
}

// Drops warnings and trace messages; the decode carries on after a warning.
void jpegQuiet(j_common_ptr, int) {}

// Decodes into the surface's rows (row holds four samples a pixel); false on
// a libjpeg error. Kept free of objects with destructors, since an error
// leaves through longjmp. CMYK samples (and YCCK ones, which libjpeg turns
// into CMYK) become RGB as each ink's white times the black's: files with
// Adobe's marker store every sample inverted (255 for no ink).
bool decodeJpeg(const unsigned char* data, size_t length, cairo_surface_t* s, unsigned char* row, int reduction = 1)
{
    jpeg_decompress_struct info;
    JpegError err;
    // The error manager has to be in place before jpeg_create_decompress, which can already report
    // through it.
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegQuiet;
    // Errors from the libjpeg calls below land here. The surface and the row belong to the caller,
    // so just the decoder is released.
    if (setjmp(err.jump))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    const bool inverted = info.saw_Adobe_marker != 0;
    // Must follow jpeg_read_header, which sets a default, and precede jpeg_start_decompress, which
    // fixes the output. Greyscale files come out as RGB too.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    // The decoder's own reduction: each side divided (rounding up) as it
    // decodes, which costs a fraction of a whole decode.
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned int>(reduction);
    jpeg_start_decompress(&info);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // The surface was sized from jpegSize's own reading of the header. If libjpeg arrived at other
    // sides or another sample count, the loops below would leave the surface or misread the row.
    if (int(info.output_width) != w || int(info.output_height) != h || info.output_components != (cmyk ? 4 : 3))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    unsigned char* base = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    while (info.output_scanline < info.output_height)
    {
        // Taken before the read, since jpeg_read_scanlines advances output_scanline.
        const int y = int(info.output_scanline);
        JSAMPROW rows[1] = {row};
        if (jpeg_read_scanlines(&info, rows, 1) != 1)
            break;
        uint32_t* out = reinterpret_cast<uint32_t*>(base + size_t(y) * stride);
        if (cmyk)
            for (int x = 0; x < w; ++x)
            {
                const unsigned char* p = row + 4 * x;
                // What each sample leaves of white.
                const auto white = [inverted](unsigned char v) { return uint32_t(inverted ? v : 255u - v); };
                const uint32_t k = white(p[3]);
                // In an inverted file, a sample of 128 with a black of 128 gives (128 * 128 + 127)
                // / 255 = 64.
                out[x] = 0xFF000000u | (white(p[0]) * k + 127u) / 255u << 16 | (white(p[1]) * k + 127u) / 255u << 8 |
                         (white(p[2]) * k + 127u) / 255u;
            }
        else
            for (int x = 0; x < w; ++x)
                out[x] = 0xFF000000u | uint32_t(row[3 * x]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x + 2];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Whether the data can hold an image of this size at all: deflate packs at
// most 1,032 bytes into one, and a JPEG scan spends at least a bit on every
// 8 x 8 block. A file whose header claims more pixels than its bytes can
// carry is refused before the pixel memory is taken.
bool plausiblePng(const unsigned char* d, size_t n, int w, int h)
{
    static const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    // Bytes 24 and 25 are the header's bit depth and colour type. The table gives the samples per
    // pixel for each type, with 0 for undefined ones.
    const int depth = d[24], type = d[25];
    const int ch = type <= 6 ? channels[type] : 0;
    if (ch == 0 || depth == 0)
        return false;
    // The leading 1 is each row's filter byte. A 1000 x 1000 picture in 8-bit RGBA unpacks to 4001
    // * 1000 bytes, so a file below 3,877 bytes is refused.
    const uint64_t rowBytes = 1 + (uint64_t(w) * ch * depth + 7) / 8;
    return uint64_t(n) * 1032 >= rowBytes * uint64_t(h);
}

// Partial blocks at the edges count as whole ones: 1920 x 1080 has 240 * 135 = 32,400 blocks and
// needs at least 4,050 bytes.
bool plausibleJpeg(size_t n, int w, int h)
{
    const uint64_t blocks = uint64_t((w + 7) / 8) * uint64_t((h + 7) / 8);
    return uint64_t(n) * 8 >= blocks;
}

} // namespace

// Takes over the caller's reference without adding one, so the caller must not destroy the surface
// afterwards.
Image::Image(cairo_surface_t* surface)
    : m_surface(surface), m_width(cairo_image_surface_get_width(surface)),
      m_height(cairo_image_surface_get_height(surface))
{
}

Image::~Image()
{
    cairo_surface_destroy(m_surface);
}

uint32_t Image::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    // Cairo may hold pending drawing, so it is flushed before the pixel memory is read directly.
    cairo_surface_flush(m_surface);
    const unsigned char* row = cairo_image_surface_get_data(m_surface) + size_t(y) * cairo_image_surface_get_stride(m_surface);
    return reinterpret_cast<const uint32_t*>(row)[x];
}

// Sides are reported as the header states them, without the kMaxImageSide limit, so a size can
// come back for a picture that the decoders refuse.
bool Image::peekSize(const unsigned char* data, size_t length, int& width, int& height)
{
    if (!data)
        return false;
    if (isPng(data, length))
    {
        const uint32_t w = be32(data + 16), h = be32(data + 20);
        if (w > 0x7FFFFFFF || h > 0x7FFFFFFF)
            return false;
        width = int(w);
        height = int(h);
        return true;
    }
    if (peekOtherSize(data, length, width, height))
        return true;
    return jpegSize(data, length, width, height);
}

bool Image::peekResolution(const unsigned char* data, size_t length, double& perInchX, double& perInchY)
{
    if (!data)
        return false;
    return isPng(data, length) ? pngResolution(data, length, perInchX, perInchY)
                               : jpegResolution(data, length, perInchX, perInchY);
}

ImageRef Image::fromPng(const unsigned char* data, size_t length)
{
    int w = 0, h = 0;
    // The order matters: plausiblePng reads header bytes that isPng has shown to exist.
    if (!data || !isPng(data, length) || !peekSize(data, length, w, h) || w < 1 || h < 1 || w > kMaxImageSide ||
        h > kMaxImageSide || !plausiblePng(data, length, w, h))
        return nullptr;
    png_image img;
    // libpng's simplified interface requires a zeroed struct with the version set.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, length))
        return nullptr;
    // The surface and the copy loop use w and h, so libpng has to agree with them.
    if (int(img.width) != w || int(img.height) != h)
    {
        png_image_free(&img);
        return nullptr;
    }
    img.format = PNG_FORMAT_RGBA;
    // 16-bit samples without gamma information are encoded as 8-bit ones
    // are: scale them down, do not treat them as linear light.
    img.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    std::vector<unsigned char> rgba;
    try
    {
        rgba.resize(PNG_IMAGE_SIZE(img));
    }
    catch (...)
    {
        png_image_free(&img);
        return nullptr;
    }
    // The stride of 0 asks for tightly packed rows, which the w * 4 offset below counts on. A
    // successful finish also releases img, so the exits after it do not.
    if (!png_image_finish_read(&img, nullptr, rgba.data(), 0, nullptr))
    {
        png_image_free(&img);
        return nullptr;
    }
    cairo_surface_t* s = newSurface(w, h);
    if (!s)
        return nullptr;
    unsigned char* base = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
    {
        uint32_t* out = reinterpret_cast<uint32_t*>(base + size_t(y) * stride);
        const unsigned char* in = rgba.data() + size_t(y) * w * 4;
        for (int x = 0; x < w; ++x)
            out[x] = premultiply(in[4 * x], in[4 * x + 1], in[4 * x + 2], in[4 * x + 3]);
    }
    // Tells cairo that the pixels were changed without its drawing calls, so it does not rely on
    // anything it kept about them.
    cairo_surface_mark_dirty(s);
    return ImageRef(new Image(s));
}

ImageRef Image::fromJpeg(const unsigned char* data, size_t length)
{
    return fromJpegReduced(data, length, 1);
}

ImageRef Image::fromJpegReduced(const unsigned char* data, size_t length, int reduction)
{
    int w = 0, h = 0;
    if (!data || !jpegSize(data, length, w, h) || w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide ||
        !plausibleJpeg(length, w, h) || (reduction != 1 && reduction != 2 && reduction != 4 && reduction != 8))
        return nullptr;
    // The plausibility test above uses the full sides, since the file carries the whole picture
    // whatever the reduction. Rounding up matches libjpeg's output size, which decodeJpeg
    // compares: 1001 at reduction 4 gives (1001 + 3) / 4 = 251.
    w = (w + reduction - 1) / reduction;
    h = (h + reduction - 1) / reduction;
    cairo_surface_t* s = newSurface(w, h);
    if (!s)
        return nullptr;
    std::vector<unsigned char> row(size_t(w) * 4);
    if (!decodeJpeg(data, length, s, row.data(), reduction))
    {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_mark_dirty(s);
    return ImageRef(new Image(s));
}

ImageRef Image::fromDataAtLeast(const unsigned char* data, size_t length, int minSide)
{
    int w = 0, h = 0;
    if (!data || length < 2 || data[0] != 0xFF || data[1] != 0xD8 || !jpegSize(data, length, w, h))
        return fromData(data, length);
    int reduction = 1;
    // Doubles while the next step still leaves enough: a shorter side of 1000 with minSide 200
    // would become 500, 250, then 125, so it stops at 4.
    while (reduction < 8 && (std::min(w, h) + reduction * 2 - 1) / (reduction * 2) >= minSide)
        reduction *= 2;
    return fromJpegReduced(data, length, reduction);
}

ImageRef Image::fromData(const unsigned char* data, size_t length)
{
    if (data && isPng(data, length))
        return fromPng(data, length);
    if (data && length >= 2 && data[0] == 0xFF && data[1] == 0xD8)
        return fromJpeg(data, length);
    return fromOther(data, length);
}

ImageRef Image::subImage(const Rect& r) const
{
    // Both edges are rounded down and clipped to the image: x = 1.6 with a width of 2 covers
    // columns 1 and 2, as floor(3.6) = 3 is the exclusive end.
    double x0 = std::max(0.0, std::floor(r.x)), y0 = std::max(0.0, std::floor(r.y));
    double x1 = std::min(double(m_width), std::floor(r.x + r.w)), y1 = std::min(double(m_height), std::floor(r.y + r.h));
    if (!(x1 > x0 && y1 > y0))
        return nullptr;
    const int w = int(x1 - x0), h = int(y1 - y0);
    cairo_surface_t* s = newSurface(w, h);
    if (!s)
        return nullptr;
    cairo_surface_flush(m_surface);
    const unsigned char* src = cairo_image_surface_get_data(m_surface);
    const int sstride = cairo_image_surface_get_stride(m_surface);
    unsigned char* dst = cairo_image_surface_get_data(s);
    const int dstride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
        std::memcpy(dst + size_t(y) * dstride, src + size_t(y + int(y0)) * sstride + size_t(x0) * 4, size_t(w) * 4);
    cairo_surface_mark_dirty(s);
    return ImageRef(new Image(s));
}

ImageRef Image::blank(int width, int height)
{
    cairo_surface_t* s = newSurface(width, height);
    return s ? ImageRef(new Image(s)) : nullptr;
}

ImageRef Image::fromArgb32(const unsigned char* pixels, int width, int height, int stride)
{
    // The stride is in bytes and may be larger than a row or differ from cairo's, which is why
    // rows are copied one by one.
    if (!pixels || stride < width * 4)
        return nullptr;
    cairo_surface_t* s = newSurface(width, height);
    if (!s)
        return nullptr;
    unsigned char* dst = cairo_image_surface_get_data(s);
    const int dstride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height; ++y)
        std::memcpy(dst + size_t(y) * dstride, pixels + size_t(y) * stride, size_t(width) * 4);
    cairo_surface_mark_dirty(s);
    return ImageRef(new Image(s));
}

namespace {
// Cairo may deliver the file in several pieces; closure is the vector in toPng, and each piece
// goes on its end.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
} // namespace

std::vector<uint8_t> Image::toPng() const
{
    std::vector<uint8_t> out;
    cairo_surface_flush(m_surface);
    // A failure can leave part of a file in out, so that is dropped.
    if (cairo_surface_write_to_png_stream(m_surface, appendBytes, &out) != CAIRO_STATUS_SUCCESS)
        out.clear();
    return out;
}

} // namespace pg

#pragma once
#include <cstdint>
#include <vector>

#include "platform/graphics/PgTypes.h"

typedef struct _cairo_surface cairo_surface_t;

namespace pg {

// An immutable picture: premultiplied ARGB32 pixels, rows top to bottom.
class Image
{
public:
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    // The pixel at (x, y) counted from the top-left, as 0xAARRGGBB
    // (premultiplied); 0 outside.
    uint32_t pixel(int x, int y) const;

    // Decoders: null for data that is not a whole image of their kind or an
    // image above kMaxImageSide on a side (refused from the header, before
    // any pixel memory is taken).
    static ImageRef fromPng(const unsigned char* data, size_t length);
    static ImageRef fromJpeg(const unsigned char* data, size_t length);
    // GIF: the first frame on the logical screen; TIFF: the first directory;
    // BMP: 1 to 32 bits, run-length and bit fields; ICO: the largest entry,
    // PNG entries included.
    static ImageRef fromGif(const unsigned char* data, size_t length);
    static ImageRef fromTiff(const unsigned char* data, size_t length);
    static ImageRef fromBmp(const unsigned char* data, size_t length);
    static ImageRef fromIco(const unsigned char* data, size_t length);
    // The one entry for picture bytes of any of these kinds, told by
    // signature.
    static ImageRef fromData(const unsigned char* data, size_t length);
    // A JPEG at 1/2, 1/4 or 1/8 of each side (rounded up), as its decoder
    // reduces it while decoding; null for another reduction.
    static ImageRef fromJpegReduced(const unsigned char* data, size_t length, int reduction);
    // For a picture wanted at most minSide pixels on its shorter side (a
    // thumbnail): fromData, but a JPEG comes at the largest reduction that
    // keeps its shorter side at least minSide pixels.
    static ImageRef fromDataAtLeast(const unsigned char* data, size_t length, int minSide);
    // Reads width and height from the header of any kind above; false
    // otherwise.
    static bool peekSize(const unsigned char* data, size_t length, int& width, int& height);
    // The pixels per inch a JPEG (its JFIF header) or PNG (its pHYs chunk)
    // states; false when it states none or only an aspect ratio.
    static bool peekResolution(const unsigned char* data, size_t length, double& perInchX, double& perInchY);
    // The part of the image inside r (pixels, from the top-left); null when
    // they do not overlap.
    ImageRef subImage(const Rect& r) const;
    // A blank (transparent) image; null for a side outside 1..kMaxImageSide.
    static ImageRef blank(int width, int height);
    // Copies of w x h premultiplied ARGB32 pixels with the given stride.
    static ImageRef fromArgb32(const unsigned char* pixels, int width, int height, int stride);
    // The picture as PNG bytes (with its alpha); empty when encoding fails.
    std::vector<uint8_t> toPng() const;

    cairo_surface_t* surface() const { return m_surface; }

private:
    friend class Context;
    static bool peekOtherSize(const unsigned char* data, size_t length, int& width, int& height);
    static ImageRef fromOther(const unsigned char* data, size_t length);
    explicit Image(cairo_surface_t* surface);
    cairo_surface_t* m_surface;
    int m_width;
    int m_height;
};

} // namespace pg

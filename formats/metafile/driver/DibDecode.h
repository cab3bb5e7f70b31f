#pragma once
#include <cstdint>

#include "formats/metafile/MfGdiRasterBitmap.h"
#include "platform/graphics/PgTypes.h"

class MfGdiPalette;

// Pixels of device-independent and device-dependent bitmaps as platform
// images, upright (first row at the top). Images above kMaxNormalPixels are
// sampled down while they are decoded, so memory never follows a size that a
// file declares. Missing rows stay transparent; anything that cannot be read
// gives no image.
namespace DibDecode {

// The largest image a bitmap keeps, in pixels.
const uint64_t kMaxNormalPixels = 1048576;

// Scales a size to at most kMaxNormalPixels pixels, keeping its aspect:
// c = sqrt(1048576 / (w h)), both sides rounded half away from zero.
void NormalizeSize(float width, float height, int32_t& outWidth, int32_t& outHeight);

// A DIB: header (with its colour table or masks) and bits. Colour usage 1
// reads the table as 16-bit indices into the palette. JPEG and PNG bits go to
// those decoders. With alpha, uncompressed 32-bit pixels are premultiplied
// blue, green, red and alpha; otherwise they are opaque.
pg::ImageRef Decode(const unsigned char* header, uint32_t headerLength, const unsigned char* bits,
                    uint32_t bitsLength, MfGdiRasterBitmap::DIBColourUsage usage, const MfGdiPalette& palette,
                    ChVector<CsColour>* colourTable = nullptr, bool alpha = false);

// A device-dependent bitmap: rows of rowBytes (0: the bytes given divided by
// the rows, at least the word-aligned row), 1, 2, 4 or 8 bits per pixel
// through the palette, 16-bit little-endian 5-5-5 or 32-bit blue, green, red,
// alpha (0 read as opaque).
pg::ImageRef DecodeDdb(int32_t width, int32_t height, int32_t bitsPerPixel, const unsigned char* bits,
                       uint32_t length, const MfGdiPalette& palette, uint32_t rowBytes = 0);

} // namespace DibDecode

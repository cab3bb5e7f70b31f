/*
 * Supplies the default bodies of the device interface. The curve and bitmap defaults forward to
 * pure virtual operations of the same object, so a back end gets them by implementing those; the
 * font defaults hold no state.
 */
#include "formats/metafile/MfGdiIDeviceDriver.h"

#include <cmath>

namespace {

// Toward zero; values from a file beyond the 32-bit range are held at its
// ends and NaN becomes 0, where a plain conversion would be undefined.
int32_t truncateToLong(float v)
{
    // NaN compares false with both limits below, so without this test it would reach the cast.
    if (std::isnan(v))
        return 0;
    // As a float this limit rounds up to 2147483648; the next float below it, 2147483520, still
    // fits and is cast.
    if (v >= 2147483647.0f)
        return INT32_MAX;
    if (v <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

} // namespace

void MfGdiIDeviceDriver::BezierToFLT4(MfGdiDeviceContext& dc, float x1, float y1, float x2, float y2, float x3,
                                     float y3)
{
    BezierTo(dc, truncateToLong(x1), truncateToLong(y1), truncateToLong(x2),
             truncateToLong(y2), truncateToLong(x3), truncateToLong(y3));
}

MfGdiRasterBitmap* MfGdiIDeviceDriver::CreateAlphaDIBitmap(const unsigned char* header, uint32_t headerLength,
                                                           const unsigned char* bits, uint32_t bitsLength,
                                                           const MfGdiPalette& palette)
{
    return CreateDIBitmap(header, headerLength, bits, bitsLength, MfGdiRasterBitmap::DIB_RGB_COLORS, palette, false,
                          MfGdiRasterBitmap::Orientation(), false);
}

MfGdiRasterBitmap* MfGdiIDeviceDriver::TakeDDBitmap(int32_t width, int32_t height, int32_t planes,
                                                    int32_t bitsPerPixel, unsigned char* bits, uint32_t length,
                                                    const MfGdiPalette& palette,
                                                    MfGdiRasterBitmap::Orientation orientation)
{
    MfGdiRasterBitmap* bitmap = nullptr;
    try
    {
        bitmap = CreateDDBitmap(width, height, planes, bitsPerPixel, bits, length, palette, orientation);
    }
    catch (...)
    {
        // The bits are owned here from the call on, so a failed creation must free them too; the
        // caller must not delete them after an exception.
        delete[] bits;
        throw;
    }
    // The bitmap must not still point into the bits once CreateDDBitmap returns.
    delete[] bits;
    return bitmap;
}

bool MfGdiIDeviceDriver::RegisterFont(const CsString&, const unsigned char*, uint32_t)
{
    return false;
}

void MfGdiIDeviceDriver::UnregisterFont(const CsString&) {}

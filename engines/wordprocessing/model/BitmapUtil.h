#pragma once
#include <cstdint>

#include "formats/metafile/MfGdiRasterBitmap.h"
#include "formats/officeart/EshBlip.h"

class MfGdiIDeviceDriver;

namespace ORX {
namespace SCEngine {

class SC_PictureData;

// Turns picture bytes into a raster bitmap of a drawing driver.
class BitmapUtil
{
public:
    // A new bitmap of JPEG (5), PNG (6) or DIB (7) bytes, or null: for other
    // kinds, and for bytes the driver cannot decode. A DIB may start with its
    // 14-byte file header.
    static MfGdiRasterBitmap* createBitmap(MfGdiIDeviceDriver& driver, const unsigned char* bytes, uint32_t n,
                                           int32_t kind, MfGdiRasterBitmap::Orientation orientation);
};

// A new bitmap of the picture data: metafiles drawn at the data's size,
// bitmaps decoded; null for other kinds and for any failure. kind receives
// the data's kind.
MfGdiRasterBitmap* createBitmapFromBlip(MfGdiIDeviceDriver& driver, SC_PictureData& data,
                                        MfGdiRasterBitmap::Orientation orientation, EshBlipTypeEnums& kind);

} // namespace SCEngine
} // namespace ORX

#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "formats/metafile/MfGdiRasterBitmap.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/render/CachingEshObjectProvider.h"
#include "foundation/engine/Smart_ptr.h"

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

// The OfficeArt renderer's pictures by blip index (entry index − 1; a null
// entry draws nothing), made from picture data.
class PictureDataBlips : public CachingEshObjectProvider
{
public:
    explicit PictureDataBlips(std::vector<ORX::Smart_ptr<SC_PictureData>> entries);
    ~PictureDataBlips() override;
    MfGdiRasterBitmap* createBitmapFromBlip(MfGdiIDeviceDriver& driver, uint32_t index,
                                            MfGdiRasterBitmap::Orientation orientation,
                                            EshBlipTypeEnums& type) override;

private:
    std::vector<ORX::Smart_ptr<SC_PictureData>> m_entries;
};

} // namespace SCEngine
} // namespace ORX

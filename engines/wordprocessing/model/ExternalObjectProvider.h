#pragma once
#include <cstdint>

#include "engines/wordprocessing/model/SC_PictureData.h"
#include "formats/officeart/render/CachingEshObjectProvider.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {

// The OfficeArt renderer's provider for one picture: whatever blip is asked
// for, the bitmap of the picture data.
class ExternalObjectProvider : public CachingEshObjectProvider
{
public:
    explicit ExternalObjectProvider(const ORX::Smart_ptr<SC_PictureData>& data) : m_data(data) {}

    MfGdiRasterBitmap* createBitmapFromBlip(MfGdiIDeviceDriver& driver, uint32_t index,
                                            MfGdiRasterBitmap::Orientation orientation,
                                            EshBlipTypeEnums& type) override;

private:
    ORX::Smart_ptr<SC_PictureData> m_data;
};

} // namespace SCEngine
} // namespace ORX

/*
 * Serves the one picture it holds for any blip index, leaving the decoding and the catching of
 * exceptions to the free createBitmapFromBlip.
 */
#include "engines/wordprocessing/model/ExternalObjectProvider.h"

#include "engines/wordprocessing/model/BitmapUtil.h"

namespace ORX {
namespace SCEngine {

MfGdiRasterBitmap* ExternalObjectProvider::createBitmapFromBlip(MfGdiIDeviceDriver& driver, uint32_t,
                                                                MfGdiRasterBitmap::Orientation orientation,
                                                                EshBlipTypeEnums& type)
{
    // On this path type keeps the value the caller passed in.
    if (!m_data)
        return nullptr;
    return ORX::SCEngine::createBitmapFromBlip(driver, *m_data, orientation, type);
}

} // namespace SCEngine
} // namespace ORX

#pragma once
#include <cstdint>

#include "formats/officeart/render/CachingEshObjectProvider.h"
#include "foundation/base/ChAutoPointable.h"

namespace ORX {
namespace PZEngine {

class PZ_Presentation;

// The bitmaps of a presentation's pictures for the OfficeArt renderer: the
// picture of the store under the id, decoded by the drawing driver, kept by
// the caching provider.
class PZ_PptObjectProvider : public ChAutoPointable, public CachingEshObjectProvider
{
public:
    explicit PZ_PptObjectProvider(PZ_Presentation& presentation) : m_presentation(presentation) {}

    // Null, without throwing, for a picture that is not in the store, whose
    // bytes cannot be fetched or decoded, or of a type the driver cannot
    // draw; type is written only when the picture is there.
    MfGdiRasterBitmap* createBitmapFromBlip(MfGdiIDeviceDriver& driver, uint32_t id,
                                            MfGdiRasterBitmap::Orientation orientation,
                                            EshBlipTypeEnums& type) override;

private:
    PZ_Presentation& m_presentation;
};

} // namespace PZEngine
} // namespace ORX

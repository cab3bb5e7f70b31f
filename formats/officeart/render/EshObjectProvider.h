#pragma once
#include <cstdint>

#include "formats/metafile/MfGdiRasterBitmap.h"
#include "formats/officeart/EshBlip.h"

class MfGdiIDeviceDriver;

// Turns the picture a shape refers to (a blip index) into a device bitmap for
// one orientation. The provider keeps every bitmap it hands out.
class EshObjectProvider
{
public:
    virtual ~EshObjectProvider() {}

    // The bitmap, or null; type receives the blip's picture type.
    virtual MfGdiRasterBitmap* retrieveBitmapFromBlip(MfGdiIDeviceDriver& driver, uint32_t index,
                                                      MfGdiRasterBitmap::Orientation orientation,
                                                      EshBlipTypeEnums& type) = 0;
    // The cache operations of a drawing pass; nothing here.
    virtual void resetUsedBlips() {}
    virtual void removeUnusedBlips() {}
    virtual void removeExtraBlips() {}
    virtual void setCacheSize(int32_t) {}
};

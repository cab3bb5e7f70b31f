#pragma once
#include <cstdint>

#include "formats/officeart/EshPropertyGroup.h"

// The picture of a shape or of the shape defaults: the blip, its name and
// how it is cropped (16.16 fractions of each side).
class EshShapeDefaultsImageData : public EshPropertyGroup
{
public:
    enum : uint16_t { Kind = 19 };
    enum : PID
    {
        CropTopId = 0x100,    // cropFromTop
        CropBottomId = 0x101, // cropFromBottom
        CropLeftId = 0x102,   // cropFromLeft
        CropRightId = 0x103,  // cropFromRight
        BlipId = 0x104,       // pib
        BlipNameId = 0x105,   // pibName
    };

    EshShapeDefaultsImageData(uint16_t kind, EshContentData* owner) : EshPropertyGroup(kind, owner) {}
    ~EshShapeDefaultsImageData() override;

    ESH_IS(CropTop) ESH_GET_LONG(CropTop) ESH_SET_FIXED(CropTop)
    ESH_IS(CropBottom) ESH_GET_LONG(CropBottom) ESH_SET_FIXED(CropBottom)
    ESH_IS(CropLeft) ESH_GET_LONG(CropLeft) ESH_SET_FIXED(CropLeft)
    ESH_IS(CropRight) ESH_GET_LONG(CropRight) ESH_SET_FIXED(CropRight)
    // The full 32-bit blip index.
    ESH_IS(Blip) uint32_t getBlip() const { return getBlipIndex(BlipId); }
    ESH_SET_BLIP(Blip)
    // The table owns the name and frees what was stored before.
    void takeBlipName(CsString* name) { takeString(BlipNameId, name); }
};

class EshShapeImageData : public EshShapeDefaultsImageData
{
public:
    EshShapeImageData(uint16_t kind, EshContentData* owner) : EshShapeDefaultsImageData(kind, owner) {}
    ~EshShapeImageData() override;
};

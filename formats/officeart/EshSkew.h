/*
 * Reads a shape's perspective properties from a property table, reached directly or through its
 * owner. Each value comes with a test for whether it is set and a static default that can be asked
 * without an object.
 */
#pragma once
#include <cstdint>

#include "formats/officeart/EshPropertyGroup.h"

// A shape's perspective transform; read only.
class EshSkew : public EshPropertyGroup
{
public:
    enum : uint16_t { Kind = 17 };
    enum : PID
    {
        OffsetXId = 0x241, // perspectiveOffsetX
        OffsetYId = 0x242, // perspectiveOffsetY
        ScaleXXId = 0x243, // perspectiveScaleXToX
        // The first letter after Scale is the resulting axis and the second the source: XY carries
        // y into x.
        ScaleXYId = 0x244, // perspectiveScaleYToX
        ScaleYXId = 0x245, // perspectiveScaleXToY
        ScaleYYId = 0x246, // perspectiveScaleYToY
        OriginXId = 0x24A, // perspectiveOriginX
        OriginYId = 0x24B, // perspectiveOriginY
        OnId = 0x27F - 0,  // fPerspective
    };

    EshSkew(uint16_t kind, EshOpt* table) : EshPropertyGroup(kind, table) {}
    EshSkew(uint16_t kind, EshContentData* owner) : EshPropertyGroup(kind, owner) {}
    ~EshSkew() override;

    ESH_IS(OffsetX) ESH_GET_LONG(OffsetX)
    static int32_t getDefaultOffsetX() { return 0; }
    ESH_IS(OffsetY) ESH_GET_LONG(OffsetY)
    static int32_t getDefaultOffsetY() { return 0; }
    // 0x10000 is 1 in 16.16, so the default scales, with zero cross terms and offsets, form the
    // identity.
    ESH_IS(ScaleXX) ESH_GET_LONG(ScaleXX)
    static int32_t getDefaultScaleXX() { return 0x10000; }
    ESH_IS(ScaleXY) ESH_GET_LONG(ScaleXY)
    static int32_t getDefaultScaleXY() { return 0; }
    ESH_IS(ScaleYX) ESH_GET_LONG(ScaleYX)
    static int32_t getDefaultScaleYX() { return 0; }
    ESH_IS(ScaleYY) ESH_GET_LONG(ScaleYY)
    static int32_t getDefaultScaleYY() { return 0x10000; }
    // 0x8000 is one half in 16.16.
    ESH_IS(OriginX) ESH_GET_LONG(OriginX)
    static int32_t getDefaultOriginX() { return 0x8000; }
    ESH_IS(OriginY) ESH_GET_LONG(OriginY)
    static int32_t getDefaultOriginY() { return 0x8000; }
    ESH_IS(On) ESH_GET_BOOL(On)
    static bool getDefaultOn() { return false; }
};

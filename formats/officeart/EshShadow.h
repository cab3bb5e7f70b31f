/*
 * Gives typed access to the shadow entries of a shape's property tables. Each property pairs an
 * is-set test and a getter, made by macros, with a static default; a caller tests first and takes
 * the default when the entry is absent, as EshShape::hasShadowOn does. Only some properties also
 * have a setter.
 */
#pragma once
#include <cstdint>

#include "formats/officeart/EshPropertyGroup.h"

// A shape's shadow: read from a file's tables, or set by a converter (type,
// colour, opacity, offsets and the switch).
class EshShadow : public EshPropertyGroup
{
public:
    // EshShapeBase passes this value to the constructor when it builds its shadow group.
    enum : uint16_t { Kind = 21 };
    enum : PID
    {
        ShadowTypeId = 0x200,   // shadowType
        ColorId = 0x201,        // shadowColor
        Color2Id = 0x202,       // shadowHighlight
        OpacityId = 0x204,      // shadowOpacity
        OffsetXId = 0x205,      // shadowOffsetX
        OffsetYId = 0x206,      // shadowOffsetY
        Offset2XId = 0x207,     // shadowSecondOffsetX
        Offset2YId = 0x208,     // shadowSecondOffsetY
        ScaleXXId = 0x209,      // shadowScaleXToX
        // The target axis comes first in these names: ScaleXY is the share of y that goes into x,
        // and ScaleYX the share of x that goes into y.
        ScaleXYId = 0x20A,      // shadowScaleYToX
        ScaleYXId = 0x20B,      // shadowScaleXToY
        ScaleYYId = 0x20C,      // shadowScaleYToY
        PerspectiveXId = 0x20D, // shadowPerspectiveX
        PerspectiveYId = 0x20E, // shadowPerspectiveY
        WeightId = 0x20F,       // shadowWeight
        OriginXId = 0x210,      // shadowOriginX
        OriginYId = 0x211,      // shadowOriginY
        // The value is 0x23E, apart from the run 0x200 to 0x211 of the other entries.
        OnId = 0x23F - 1,       // fShadow
    };

    // The group works either over one property table or over a shape's content data; EshShapeBase
    // uses the second form with its own m_data.
    EshShadow(uint16_t kind, EshOpt* table) : EshPropertyGroup(kind, table) {}
    EshShadow(uint16_t kind, EshContentData* owner) : EshPropertyGroup(kind, owner) {}

    ESH_IS(ShadowType) ESH_GET_LONG(ShadowType) ESH_SET_LONG(ShadowType)
    static int32_t getDefaultType() { return 0; }
    ESH_IS(Color) ESH_GET_COLOR(Color) ESH_SET_COLOR(Color)
    static void getDefaultColor(EshColor& out); // RGB 128, 128, 128
    ESH_IS(Color2) ESH_GET_COLOR(Color2)
    static void getDefaultColor2(EshColor& out); // RGB 203, 203, 203
    // The default 0x10000 is 1.0 in 16.16 fixed point, a fully opaque shadow.
    ESH_IS(Opacity) ESH_GET_LONG(Opacity) ESH_SET_FIXED(Opacity)
    static int32_t getDefaultOpacity() { return 0x10000; }
    // Offsets in EMU.
    ESH_IS(OffsetX) ESH_GET_LONG(OffsetX) ESH_SET_LONG(OffsetX)
    static int32_t getDefaultOffsetX() { return 25400; }
    // 25400 EMU are 2 points, at 12700 EMU to the point, so the default shadow falls 2 points
    // right and down.
    ESH_IS(OffsetY) ESH_GET_LONG(OffsetY) ESH_SET_LONG(OffsetY)
    static int32_t getDefaultOffsetY() { return 25400; }
    ESH_IS(Offset2X) ESH_GET_LONG(Offset2X)
    static int32_t getDefaultOffset2X() { return 0; }
    ESH_IS(Offset2Y) ESH_GET_LONG(Offset2Y)
    static int32_t getDefaultOffset2Y() { return 0; }
    // The four scale defaults form the identity matrix: 1.0 for x to x and y to y, 0 for the cross
    // terms, so the shadow keeps the shape's size and is not slanted.
    ESH_IS(ScaleXX) ESH_GET_LONG(ScaleXX)
    static int32_t getDefaultScaleXX() { return 0x10000; }
    ESH_IS(ScaleXY) ESH_GET_LONG(ScaleXY)
    static int32_t getDefaultScaleXY() { return 0; }
    ESH_IS(ScaleYX) ESH_GET_LONG(ScaleYX)
    static int32_t getDefaultScaleYX() { return 0; }
    ESH_IS(ScaleYY) ESH_GET_LONG(ScaleYY)
    static int32_t getDefaultScaleYY() { return 0x10000; }
    ESH_IS(PerspectiveX) ESH_GET_LONG(PerspectiveX)
    static int32_t getDefaultPerspectiveX() { return 0; }
    ESH_IS(PerspectiveY) ESH_GET_LONG(PerspectiveY)
    static int32_t getDefaultPerspectiveY() { return 0; }
    ESH_IS(Weight) ESH_GET_LONG(Weight)
    static int32_t getDefaultWeight() { return 0x100; }
    ESH_IS(OriginX) ESH_GET_LONG(OriginX)
    static int32_t getDefaultOriginX() { return 0; }
    ESH_IS(OriginY) ESH_GET_LONG(OriginY)
    static int32_t getDefaultOriginY() { return 0; }
    // Without an entry the shadow is off, whatever the other shadow properties hold.
    ESH_IS(On) ESH_GET_BOOL(On) ESH_SET_BOOL(On)
    static bool getDefaultOn() { return false; }
};

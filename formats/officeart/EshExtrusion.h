/*
 * Gives typed read access to the 3-D properties of a shape through the ESH_ macros, which build a
 * presence test and a getter from a property name. Defaults are separate static functions that
 * look at no stored data, so a caller tests for presence and picks the default itself. There are
 * no setters.
 */
#pragma once
#include <cstdint>

#include "formats/officeart/EshPropertyGroup.h"

// A shape's 3-D extrusion; read only.
class EshExtrusion : public EshPropertyGroup
{
public:
    enum : uint16_t { Kind = 24 };
    // Each name without its Id suffix is the argument of the ESH_ macros below.
    enum : PID
    {
        DiffusityId = 0x281,         // c3DDiffuseAmt
        ForeDepthId = 0x284,         // c3DExtrudeForward
        BackDepthId = 0x285,         // c3DExtrudeBackward
        ColorId = 0x287,             // c3DExtrusionColor
        // 0x2BF is the last id of the block of 64 that starts at 0x280. Flags are counted back
        // from it, so this one is 0x2BC and the next 0x2BE.
        OnId = 0x2BF - 3,            // f3D
        UseExtrusionColorId = 0x2BF - 1, // fc3DExtrusionColor
        RotationAngleYId = 0x2C0,    // c3DYRotationAngle
        RotationAngleXId = 0x2C1,    // c3DXRotationAngle
        FacetId = 0x2CA,             // c3DTolerance
        ViewpointXId = 0x2CB,        // c3DXViewpoint
        ViewpointYId = 0x2CC,        // c3DYViewpoint
        ViewpointZId = 0x2CD,        // c3DZViewpoint
        ViewpointOriginXId = 0x2CE,  // c3DOriginX
        ViewpointOriginYId = 0x2CF,  // c3DOriginY
        SkewAngleId = 0x2D0,         // c3DSkewAngle
        SkewAmtId = 0x2D1,           // c3DSkewAmount
        BrightnessId = 0x2D2,        // c3DAmbientIntensity
        // The names with Light alone belong to the key light, those with Light2 or LightLevel2 to
        // the fill light.
        LightPositionXId = 0x2D3,    // c3DKeyX
        LightPositionYId = 0x2D4,    // c3DKeyY
        LightPositionZId = 0x2D5,    // c3DKeyZ
        LightLevelId = 0x2D6,        // c3DKeyIntensity
        Light2PositionXId = 0x2D7,   // c3DFillX
        Light2PositionYId = 0x2D8,   // c3DFillY
        Light2PositionZId = 0x2D9,   // c3DFillZ
        LightLevel2Id = 0x2DA,       // c3DFillIntensity
    };

    EshExtrusion(uint16_t kind, EshOpt* table) : EshPropertyGroup(kind, table) {}
    EshExtrusion(uint16_t kind, EshContentData* owner) : EshPropertyGroup(kind, owner) {}

    // A 16.16 fraction; the default 0x10000 is 1.0.
    ESH_IS(Diffusity) ESH_GET_LONG(Diffusity)
    static int32_t getDefaultDiffusity() { return 0x10000; }
    // Depths in EMU.
    ESH_IS(ForeDepth) ESH_GET_LONG(ForeDepth)
    static int32_t getDefaultForeDepth() { return 0; }
    // The default of 457200 EMU is half an inch, at 914400 EMU to the inch.
    ESH_IS(BackDepth) ESH_GET_LONG(BackDepth)
    static int32_t getDefaultBackDepth() { return 457200; }
    ESH_IS(Color) ESH_GET_COLOR(Color)
    // The fill colour when the fill is on, else the line colour, unadjusted.
    static void getDefaultColor(EshColor& out);
    ESH_IS(On) ESH_GET_BOOL(On)
    static bool getDefaultOn() { return false; }
    // Tells whether the extrusion has a colour of its own; off by default.
    ESH_IS(UseExtrusionColor) ESH_GET_BOOL(UseExtrusionColor)
    static bool getDefaultUseExtrusionColor() { return false; }
    // Angles in 16.16 degrees.
    ESH_IS(RotationAngleY) ESH_GET_LONG(RotationAngleY)
    static int32_t getDefaultRotationAngleY() { return 0; }
    ESH_IS(RotationAngleX) ESH_GET_LONG(RotationAngleX)
    static int32_t getDefaultRotationAngleX() { return 0; }
    ESH_IS(Facet) ESH_GET_LONG(Facet)
    static int32_t getDefaultFacet() { return 30000; }
    ESH_IS(ViewpointX) ESH_GET_LONG(ViewpointX)
    static int32_t getDefaultViewpointX() { return 1250000; }
    ESH_IS(ViewpointY) ESH_GET_LONG(ViewpointY)
    static int32_t getDefaultViewpointY() { return -1250000; }
    ESH_IS(ViewpointZ) ESH_GET_LONG(ViewpointZ)
    static int32_t getDefaultViewpointZ() { return 9000000; }
    // The origin is a 16.16 fraction of the shape, so the defaults 0x8000 and -0x8000 are 0.5 and
    // -0.5.
    ESH_IS(ViewpointOriginX) ESH_GET_LONG(ViewpointOriginX)
    static int32_t getDefaultViewpointOriginX() { return 0x8000; }
    ESH_IS(ViewpointOriginY) ESH_GET_LONG(ViewpointOriginY)
    static int32_t getDefaultViewpointOriginY() { return -0x8000; }
    // Also in 16.16 degrees: -135 * 65536 is -8847360. Multiplying keeps the sign right, where
    // shifting a negative number might not.
    ESH_IS(SkewAngle) ESH_GET_LONG(SkewAngle)
    static int32_t getDefaultSkewAngle() { return -135 * 65536; }
    // Percent.
    ESH_IS(SkewAmt) ESH_GET_LONG(SkewAmt)
    static int32_t getDefaultSkewAmt() { return 50; }
    // Light intensities are 16.16 fractions: 20000 / 65536 is about 0.31, and the 38000 of the two
    // lights about 0.58.
    ESH_IS(Brightness) ESH_GET_LONG(Brightness)
    static int32_t getDefaultBrightness() { return 20000; }
    // The three values form one vector, so a caller that finds only some of them stored needs the
    // defaults for the rest.
    ESH_IS(LightPositionX) ESH_GET_LONG(LightPositionX)
    static int32_t getDefaultLightPositionX() { return 50000; }
    ESH_IS(LightPositionY) ESH_GET_LONG(LightPositionY)
    static int32_t getDefaultLightPositionY() { return 0; }
    ESH_IS(LightPositionZ) ESH_GET_LONG(LightPositionZ)
    static int32_t getDefaultLightPositionZ() { return 10000; }
    ESH_IS(LightLevel) ESH_GET_LONG(LightLevel)
    static int32_t getDefaultLightLevel() { return 38000; }
    // By default the fill light mirrors the key light in x, at -50000 against 50000, with the same
    // y, z and intensity.
    ESH_IS(Light2PositionX) ESH_GET_LONG(Light2PositionX)
    static int32_t getDefaultLight2PositionX() { return -50000; }
    ESH_IS(Light2PositionY) ESH_GET_LONG(Light2PositionY)
    static int32_t getDefaultLight2PositionY() { return 0; }
    ESH_IS(Light2PositionZ) ESH_GET_LONG(Light2PositionZ)
    static int32_t getDefaultLight2PositionZ() { return 10000; }
    ESH_IS(LightLevel2) ESH_GET_LONG(LightLevel2)
    static int32_t getDefaultLightLevel2() { return 38000; }
};

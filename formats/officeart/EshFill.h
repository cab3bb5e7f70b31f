#pragma once
#include <cstdint>

#include "formats/officeart/EshPropertyGroup.h"

struct EshGradientStop;
template <class T>
class EshTablePropVal;

// How a shape's interior is painted.
class EshFill : public EshPropertyGroup
{
public:
    enum : uint16_t { Kind = 20 };
    enum : PID
    {
        FillTypeId = 0x180,         // fillType
        ColorId = 0x181,            // fillColor
        OpacityId = 0x182,          // fillOpacity
        Color2Id = 0x183,           // fillBackColor
        Opacity2Id = 0x184,         // fillBackOpacity
        BlipId = 0x186,             // fillBlip
        WidthId = 0x189,            // fillWidth
        HeightId = 0x18A,           // fillHeight
        AngleId = 0x18B,            // fillAngle
        FocusId = 0x18C,            // fillFocus
        FocusLeftId = 0x18D,        // fillToLeft
        FocusTopId = 0x18E,         // fillToTop
        FocusRightId = 0x18F,       // fillToRight
        FocusBottomId = 0x190,      // fillToBottom
        UnitId = 0x195,             // fillDztype
        ColorsId = 0x197,           // fillShadeColors
        OriginXId = 0x198,          // fillOriginX
        OriginYId = 0x199,          // fillOriginY
        ShapeOriginXId = 0x19A,     // fillShapeOriginX
        ShapeOriginYId = 0x19B,     // fillShapeOriginY
        OnId = 0x1BF - 4,           // fFilled
        DetectMouseClickId = 0x1BF - 0, // fNoFillHitTest
    };

    EshFill(uint16_t kind, EshOpt* table) : EshPropertyGroup(kind, table) {}
    EshFill(uint16_t kind, EshContentData* owner) : EshPropertyGroup(kind, owner) {}

    ESH_IS(FillType) ESH_GET_LONG(FillType) ESH_SET_LONG(FillType) ESH_UNSET(FillType)
    static int32_t getDefaultType() { return 0; }
    // The fill type when present, else 0.
    int32_t getTheFillType() const { return isFillTypeSet() ? getFillType() : 0; }

    ESH_IS(Color) ESH_GET_COLOR(Color) ESH_SET_COLOR(Color) ESH_UNSET(Color)
    static void getDefaultColor(EshColor& out); // white

    // Opacities are limited to at most 0xFFFF (1.0).
    ESH_IS(Opacity) int32_t getOpacity() const;
    ESH_SET_FIXED(Opacity) ESH_UNSET(Opacity)
    ESH_IS(Color2) ESH_GET_COLOR(Color2) ESH_SET_COLOR(Color2) ESH_UNSET(Color2)
    ESH_IS(Opacity2) int32_t getOpacity2() const;
    ESH_SET_FIXED(Opacity2) ESH_UNSET(Opacity2)

    // The low 16 bits of the blip index.
    ESH_IS(Blip) uint16_t getBlip() const;
    ESH_SET_BLIP(Blip)

    // The size of one tile of a texture, in the unit fillDztype names (1:
    // EMU; any other leaves the tile at the picture's own size).
    ESH_IS(Width) ESH_GET_LONG(Width) ESH_SET_LONG(Width)
    ESH_IS(Height) ESH_GET_LONG(Height) ESH_SET_LONG(Height)
    ESH_IS(Unit) ESH_GET_LONG(Unit) ESH_SET_LONG(Unit)
    // The point of a tile (16.16 fractions of the tile) laid on the point of
    // the filled box (16.16 fractions of the box); both 0, the corners, by
    // default.
    ESH_IS(OriginX) ESH_GET_LONG(OriginX) ESH_SET_FIXED(OriginX)
    ESH_IS(OriginY) ESH_GET_LONG(OriginY) ESH_SET_FIXED(OriginY)
    ESH_IS(ShapeOriginX) ESH_GET_LONG(ShapeOriginX) ESH_SET_FIXED(ShapeOriginX)
    ESH_IS(ShapeOriginY) ESH_GET_LONG(ShapeOriginY) ESH_SET_FIXED(ShapeOriginY)

    ESH_IS(Angle) ESH_GET_LONG(Angle) ESH_SET_FIXED(Angle)
    static int32_t getDefaultAngle() { return 0; }
    ESH_IS(Focus) ESH_GET_LONG(Focus) ESH_SET_LONG(Focus)
    static int32_t getDefaultFocus() { return 0; }
    // The focus rectangle of a shade toward a point, 16.16 fractions of the
    // box.
    ESH_IS(FocusLeft) ESH_GET_LONG(FocusLeft) ESH_SET_FIXED(FocusLeft)
    ESH_IS(FocusTop) ESH_GET_LONG(FocusTop) ESH_SET_FIXED(FocusTop)
    ESH_IS(FocusRight) ESH_GET_LONG(FocusRight) ESH_SET_FIXED(FocusRight)
    static int32_t getDefaultFocusRight() { return 0; }
    ESH_IS(FocusBottom) ESH_GET_LONG(FocusBottom) ESH_SET_FIXED(FocusBottom)
    static int32_t getDefaultFocusBottom() { return 0; }

    // The gradient colours; null when absent. takeColors owns the value and
    // frees what was stored before.
    ESH_IS(Colors) EshTablePropVal<EshGradientStop>* getColors() const;
    void takeColors(EshTablePropVal<EshGradientStop>* colors);

    ESH_IS(On) ESH_GET_BOOL(On) ESH_SET_BOOL(On) ESH_UNSET(On)
    static bool getDefaultOn() { return true; }

    ESH_SET_BOOL(DetectMouseClick)

    // A shade toward a focus (types 5 and 6) drawn round, as a .pptx circle
    // path is, rather than following the box: kept in memory only, since the
    // binary format has no round shade (a fill read from a file has none).
    void setRoundShade(bool round) { m_roundShade = round; }
    bool isRoundShade() const { return m_roundShade; }
    // A picture fill drawn in two colours by the picture's brightness (a
    // .pptx duotone), 0xRRGGBB, the first for black and the second for
    // white: in memory only, like the round shade.
    void setDuotone(uint32_t dark, uint32_t light)
    {
        m_duotone = true;
        m_duotoneDark = dark;
        m_duotoneLight = light;
    }
    bool hasDuotone() const { return m_duotone; }
    uint32_t getDuotoneDark() const { return m_duotoneDark; }
    uint32_t getDuotoneLight() const { return m_duotoneLight; }
    // The other group's properties, and a fill's round shade and duotone.
    void copy(const EshPropertyGroup& other) override
    {
        EshPropertyGroup::copy(other);
        if (const EshFill* fill = dynamic_cast<const EshFill*>(&other))
        {
            m_roundShade = fill->m_roundShade;
            m_duotone = fill->m_duotone;
            m_duotoneDark = fill->m_duotoneDark;
            m_duotoneLight = fill->m_duotoneLight;
        }
    }

private:
    bool m_roundShade = false;
    bool m_duotone = false;
    uint32_t m_duotoneDark = 0, m_duotoneLight = 0;
};

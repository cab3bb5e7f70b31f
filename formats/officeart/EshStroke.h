/*
 * Gives typed access to the properties that describe a shape's outline. Each property has an id in
 * the enum, and the accessors below are built around those ids. The values live in the property
 * table that the base class works on, so an object of this class holds no outline data of its own.
 * The defaults are static functions that read no table: a caller asks whether a property is set
 * and takes the default when it is not.
 */
#pragma once
#include <cstdint>

#include "formats/officeart/EshPropertyGroup.h"

// A declaration is enough for the pointers below; the source file includes the full type, which
// its dynamic_cast needs.
template <class T>
class EshTablePropVal;

// How a shape's outline is drawn.
class EshStroke : public EshPropertyGroup
{
public:
    // The constructors do not apply this value; whoever creates the group passes the kind in.
    enum : uint16_t { Kind = 16 };
    enum : PID
    {
        ColorId = 0x1C0,            // lineColor
        OpacityId = 0x1C1,          // lineOpacity
        Color2Id = 0x1C2,           // lineBackColor
        FillTypeId = 0x1C4,         // lineType
        BlipId = 0x1C5,             // lineFillBlip
        UnitId = 0x1CA,             // lineFillDztype
        WeightId = 0x1CB,           // lineWidth
        MiterLimitId = 0x1CC,       // lineMiterLimit
        LineStyleId = 0x1CD,        // lineStyle
        PredefDashStyleId = 0x1CE,  // lineDashing
        DashStyleId = 0x1CF,        // lineDashStyle
        StartArrowId = 0x1D0,       // lineStartArrowhead
        EndArrowId = 0x1D1,         // lineEndArrowhead
        StartArrowWidthId = 0x1D2,  // lineStartArrowWidth
        StartArrowLengthId = 0x1D3, // lineStartArrowLength
        EndArrowWidthId = 0x1D4,    // lineEndArrowWidth
        EndArrowLengthId = 0x1D5,   // lineEndArrowLength
        JoinStyleId = 0x1D6,        // lineJoinStyle
        CapStyleId = 0x1D7,         // lineEndCapStyle
        // Works out to 0x1FC, counted back from 0x1FF, the id of the group's word of booleans.
        OnId = 0x1FF - 3,           // fLine
    };

    EshStroke(uint16_t kind, EshOpt* table) : EshPropertyGroup(kind, table) {}
    EshStroke(uint16_t kind, EshContentData* owner) : EshPropertyGroup(kind, owner) {}

    ESH_IS(Color) ESH_GET_COLOR(Color) ESH_SET_COLOR(Color) ESH_UNSET(Color)
    static void getDefaultColor(EshColor& out); // black
    ESH_IS(Opacity) ESH_GET_LONG(Opacity) ESH_SET_FIXED(Opacity) ESH_UNSET(Opacity)
    ESH_IS(Color2) ESH_GET_COLOR(Color2) ESH_SET_COLOR(Color2) ESH_UNSET(Color2)
    static void getDefaultColor2(EshColor& out); // white
    ESH_IS(FillType) ESH_GET_LONG(FillType) ESH_SET_LONG(FillType)
    static int32_t getDefaultFillType() { return 0; }
    ESH_SET_BLIP(Blip)
    ESH_IS(Unit) ESH_GET_LONG(Unit)
    static int32_t getDefaultUnit() { return 0; }
    // In EMU.
    ESH_IS(Weight) ESH_GET_LONG(Weight) ESH_SET_LONG(Weight) ESH_UNSET(Weight)
    static int32_t getDefaultWeight() { return 9525; }
    // The default 0x80000 is 8 in 16.16 fixed point (8 x 65536 = 524288).
    ESH_IS(MiterLimit) ESH_GET_LONG(MiterLimit) ESH_SET_FIXED(MiterLimit)
    static int32_t getDefaultMiterLimit() { return 0x80000; }
    ESH_IS(LineStyle) ESH_GET_LONG(LineStyle) ESH_SET_LONG(LineStyle) ESH_UNSET(LineStyle)
    static int32_t getDefaultLineStyle() { return 0; }
    // Stored under 0x1CE, apart from the dash table at 0x1CF, so reading one says nothing about
    // the other.
    ESH_IS(PredefDashStyle) ESH_GET_LONG(PredefDashStyle) ESH_SET_LONG(PredefDashStyle) ESH_UNSET(PredefDashStyle)
    static int32_t getDefaultPredefDashStyle() { return 0; }

    // The dash pattern; null when absent. takeDashStyle owns the value and
    // frees what was stored before.
    ESH_IS(DashStyle) EshTablePropVal<int32_t>* getDashStyle() const;
    // A pointer got earlier from getDashStyle must not be used after this call.
    void takeDashStyle(EshTablePropVal<int32_t>* dashes);

    // Kind, width and length of an arrowhead are separate properties. An absent width or length
    // means 1, not 0.
    ESH_IS(StartArrow) ESH_GET_LONG(StartArrow) ESH_SET_LONG(StartArrow) ESH_UNSET(StartArrow)
    static int32_t getDefaultStartArrow() { return 0; }
    ESH_IS(EndArrow) ESH_GET_LONG(EndArrow) ESH_SET_LONG(EndArrow) ESH_UNSET(EndArrow)
    static int32_t getDefaultEndArrow() { return 0; }
    ESH_IS(StartArrowWidth) ESH_GET_LONG(StartArrowWidth) ESH_SET_LONG(StartArrowWidth) ESH_UNSET(StartArrowWidth)
    static int32_t getDefaultStartArrowWidth() { return 1; }
    ESH_IS(StartArrowLength) ESH_GET_LONG(StartArrowLength) ESH_SET_LONG(StartArrowLength)
    ESH_UNSET(StartArrowLength)
    static int32_t getDefaultStartArrowLength() { return 1; }
    ESH_IS(EndArrowWidth) ESH_GET_LONG(EndArrowWidth) ESH_SET_LONG(EndArrowWidth) ESH_UNSET(EndArrowWidth)
    static int32_t getDefaultEndArrowWidth() { return 1; }
    ESH_IS(EndArrowLength) ESH_GET_LONG(EndArrowLength) ESH_SET_LONG(EndArrowLength) ESH_UNSET(EndArrowLength)
    static int32_t getDefaultEndArrowLength() { return 1; }
    ESH_IS(JoinStyle) ESH_GET_LONG(JoinStyle) ESH_SET_LONG(JoinStyle)
    static int32_t getDefaultJoinStyle() { return 2; }
    ESH_IS(CapStyle) ESH_GET_LONG(CapStyle) ESH_SET_LONG(CapStyle) ESH_UNSET(CapStyle)
    static int32_t getDefaultCapStyle() { return 2; }

    // An absent value counts as on, so a shape without outline properties still has a line; hiding
    // it takes a stored false.
    ESH_IS(On) ESH_GET_BOOL(On) ESH_SET_BOOL(On) ESH_UNSET(On)
    static bool getDefaultOn() { return true; }
};

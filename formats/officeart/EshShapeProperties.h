#pragma once
#include <cstdint>

#include "formats/officeart/EshBackgroundProperties.h"
#include "formats/officeart/EshContentProperties.h"
#include "formats/officeart/EshShapeType.h"

// A shape's own properties: its type (the shape record's instance), the
// adjust values and geometry rectangle, its master, the black-and-white
// modes, table-cell border colours and the bullet and hidden flags.
class EshShapeProperties : public EshContentProperties, public EshShapeDefaultsProperties
{
public:
    enum : uint16_t { Kind = 18 };
    enum : PID
    {
        CoordLeftId = 0x140,   // geoLeft
        CoordTopId = 0x141,    // geoTop
        CoordRightId = 0x142,  // geoRight
        CoordBottomId = 0x143, // geoBottom
        AdjId = 0x147,         // adjustValue
        ForceDashId = 0x1FF - 0, // fNoLineDrawDash
        MasterIdId = 0x301,    // hspMaster
        BulletId = 0x3BF - 14, // fIsBullet
        HiddenId = 0x3BF - 1,  // fHidden
        NameId = 0x380,        // wzName
        DescriptionId = 0x381, // wzDescription
    };

    EshShapeProperties(uint16_t kind, EshContentData* owner) : EshContentProperties(kind, owner) {}
    ~EshShapeProperties() override;

    void reset() override;
    bool isBWModeSet() const override;
    EshBWModeEnums getBWMode() const override;
    void setBWMode(EshBWModeEnums mode) override;
    bool isBWPureSet() const override;
    EshBWModeEnums getBWPure() const override;
    void setBWPure(EshBWModeEnums mode) override;
    bool isBWNormalSet() const override;
    EshBWModeEnums getBWNormal() const override;
    void setBWNormal(EshBWModeEnums mode) override;
    bool isBorderTopColorSet() const override;
    const EshColor& getBorderTopColor() const override;
    void setBorderTopColor(const EshColor& color) override;
    bool isBorderLeftColorSet() const override;
    const EshColor& getBorderLeftColor() const override;
    void setBorderLeftColor(const EshColor& color) override;
    bool isBorderBottomColorSet() const override;
    const EshColor& getBorderBottomColor() const override;
    void setBorderBottomColor(const EshColor& color) override;
    bool isBorderRightColorSet() const override;
    const EshColor& getBorderRightColor() const override;
    void setBorderRightColor(const EshColor& color) override;

    ESH_IS(CoordLeft) ESH_GET_LONG(CoordLeft)
    ESH_IS(CoordTop) ESH_GET_LONG(CoordTop)
    ESH_IS(CoordRight) ESH_GET_LONG(CoordRight)
    ESH_IS(CoordBottom) ESH_GET_LONG(CoordBottom)

    // Adjust value i is property 327 + i; indices 0 to 9 name the ten adjust
    // values, and no bound is applied.
    bool isAdjSet(uint16_t index) const { return isSet(AdjId + index); }
    int32_t getAdj(uint16_t index) const { return getLong(AdjId + index); }
    void setAdj(uint16_t index, int32_t value) { putLong(AdjId + index, value); }

    ESH_SET_BOOL(ForceDash)
    ESH_IS(MasterId) ESH_GET_LONG(MasterId) ESH_SET_LONG(MasterId)
    ESH_IS(Bullet) ESH_GET_BOOL(Bullet) ESH_SET_BOOL(Bullet) ESH_UNSET(Bullet)
    ESH_IS(Hidden) ESH_GET_BOOL(Hidden) ESH_SET_BOOL(Hidden)

    // A text of the shape (NameId: its name, DescriptionId: its alternative
    // text) from the primary table, else from the tertiary one where later
    // Word versions keep it; null when neither holds one.
    const CsString* getText(PID id) const;
    // Stores the n units as the text in the primary table (and drops the
    // tertiary's); none when n is 0.
    void setText(PID id, const unsigned short* units, uint32_t n);

    // The shape record's instance as a signed 16-bit shape type.
    int16_t getShapeType() const;
    // Stores the low 16 bits of the type as the shape record's instance.
    void setShapeType(EshShapeTypeEnums type);
};

#pragma once
#include <cstdint>

#include "formats/officeart/EshPropertyGroup.h"

class EshColor;

// How a shape is shown in black-and-white modes; the renderer and the
// presentation engine give the values their meaning.
enum EshBWModeEnums : int32_t
{
    EshBWMode_color = 0,
    EshBWMode_automatic = 1,
    EshBWMode_grayScale = 2,
    EshBWMode_lightGrayScale = 3,
    EshBWMode_inverseGray = 4,
    EshBWMode_grayOutline = 5,
    EshBWMode_blackTextLine = 6,
    EshBWMode_highContrast = 7,
    EshBWMode_black = 8,
    EshBWMode_white = 9,
    EshBWMode_dontShow = 10,
};

// The properties that backgrounds, shape defaults and shapes share.
class EshBackgroundProperties
{
public:
    enum : uint32_t
    {
        BWModeId = 0x304,   // bWMode
        BWPureId = 0x305,   // bWModePureBW
        BWNormalId = 0x306, // bWModeBW
    };

    virtual ~EshBackgroundProperties() {}

    virtual bool isBWModeSet() const = 0;
    virtual EshBWModeEnums getBWMode() const = 0;
    virtual void setBWMode(EshBWModeEnums mode) = 0;
    virtual bool isBWPureSet() const = 0;
    virtual EshBWModeEnums getBWPure() const = 0;
    virtual void setBWPure(EshBWModeEnums mode) = 0;
    virtual bool isBWNormalSet() const = 0;
    virtual EshBWModeEnums getBWNormal() const = 0;
    virtual void setBWNormal(EshBWModeEnums mode) = 0;
};

// The properties that shape defaults and shapes share: the black-and-white
// modes and the border colours of table cells.
class EshShapeDefaultsProperties : public EshBackgroundProperties
{
public:
    enum : uint32_t
    {
        BorderTopColorId = 0x39B,    // borderTopColor
        BorderLeftColorId = 0x39C,   // borderLeftColor
        BorderBottomColorId = 0x39D, // borderBottomColor
        BorderRightColorId = 0x39E,  // borderRightColor
    };

    // Removes the black-and-white modes and the border colours.
    virtual void reset() = 0;
    virtual bool isBorderTopColorSet() const = 0;
    virtual const EshColor& getBorderTopColor() const = 0;
    virtual void setBorderTopColor(const EshColor& color) = 0;
    virtual bool isBorderLeftColorSet() const = 0;
    virtual const EshColor& getBorderLeftColor() const = 0;
    virtual void setBorderLeftColor(const EshColor& color) = 0;
    virtual bool isBorderBottomColorSet() const = 0;
    virtual const EshColor& getBorderBottomColor() const = 0;
    virtual void setBorderBottomColor(const EshColor& color) = 0;
    virtual bool isBorderRightColorSet() const = 0;
    virtual const EshColor& getBorderRightColor() const = 0;
    virtual void setBorderRightColor(const EshColor& color) = 0;
};

// The background properties over an object's primary table.
class EshBackgroundPropertiesImpl : public EshPropertyGroup, public EshBackgroundProperties
{
public:
    enum : uint16_t { Kind = 13 };

    EshBackgroundPropertiesImpl(uint16_t kind, EshContentData* owner) : EshPropertyGroup(kind, owner) {}

    bool isBWModeSet() const override;
    EshBWModeEnums getBWMode() const override;
    void setBWMode(EshBWModeEnums mode) override;
    bool isBWPureSet() const override;
    EshBWModeEnums getBWPure() const override;
    void setBWPure(EshBWModeEnums mode) override;
    bool isBWNormalSet() const override;
    EshBWModeEnums getBWNormal() const override;
    void setBWNormal(EshBWModeEnums mode) override;
};

// The shape-defaults properties over an object's primary table. Calls
// through either base reach the same implementation.
class EshShapeDefaultsPropertiesImpl : public EshBackgroundPropertiesImpl, public EshShapeDefaultsProperties
{
public:
    EshShapeDefaultsPropertiesImpl(uint16_t kind, EshContentData* owner) : EshBackgroundPropertiesImpl(kind, owner) {}

    bool isBWModeSet() const override { return EshBackgroundPropertiesImpl::isBWModeSet(); }
    EshBWModeEnums getBWMode() const override { return EshBackgroundPropertiesImpl::getBWMode(); }
    void setBWMode(EshBWModeEnums mode) override { EshBackgroundPropertiesImpl::setBWMode(mode); }
    bool isBWPureSet() const override { return EshBackgroundPropertiesImpl::isBWPureSet(); }
    EshBWModeEnums getBWPure() const override { return EshBackgroundPropertiesImpl::getBWPure(); }
    void setBWPure(EshBWModeEnums mode) override { EshBackgroundPropertiesImpl::setBWPure(mode); }
    bool isBWNormalSet() const override { return EshBackgroundPropertiesImpl::isBWNormalSet(); }
    EshBWModeEnums getBWNormal() const override { return EshBackgroundPropertiesImpl::getBWNormal(); }
    void setBWNormal(EshBWModeEnums mode) override { EshBackgroundPropertiesImpl::setBWNormal(mode); }

    void reset() override;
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
};

// Removes the black-and-white modes and the border colours, in id order.
void EshResetShapeDefaults(EshOpt& table);

/*
 * Gives typed access to the black-and-white modes and border colours in an object's property
 * table. Each accessor passes a fixed property id to the untyped calls of EshPropertyGroup, and
 * the classes add no fields of their own. Modes travel as longs and are cast to the enum, while
 * colours go through getColour and putColour. EshResetShapeDefaults removes the whole set from a
 * table.
 */
#include "formats/officeart/EshBackgroundProperties.h"

#include "formats/officeart/EshOpt.h"

bool EshBackgroundPropertiesImpl::isBWModeSet() const
{
    return isSet(BWModeId);
}

EshBWModeEnums EshBackgroundPropertiesImpl::getBWMode() const
{
    // The cast does not check the range: a stored 11 comes back as 11, which has no enumerator, so
    // a switch on the result needs a default.
    return static_cast<EshBWModeEnums>(getLong(BWModeId));
}

void EshBackgroundPropertiesImpl::setBWMode(EshBWModeEnums mode)
{
    putLong(BWModeId, mode);
}

bool EshBackgroundPropertiesImpl::isBWPureSet() const
{
    return isSet(BWPureId);
}

EshBWModeEnums EshBackgroundPropertiesImpl::getBWPure() const
{
    return static_cast<EshBWModeEnums>(getLong(BWPureId));
}

void EshBackgroundPropertiesImpl::setBWPure(EshBWModeEnums mode)
{
    putLong(BWPureId, mode);
}

bool EshBackgroundPropertiesImpl::isBWNormalSet() const
{
    return isSet(BWNormalId);
}

EshBWModeEnums EshBackgroundPropertiesImpl::getBWNormal() const
{
    return static_cast<EshBWModeEnums>(getLong(BWNormalId));
}

void EshBackgroundPropertiesImpl::setBWNormal(EshBWModeEnums mode)
{
    putLong(BWNormalId, mode);
}

void EshResetShapeDefaults(EshOpt& table)
{
    // A property added to the shape defaults needs its id here as well, or reset leaves it in the
    // table. The ids run upwards, 0x304 to 0x306 and then 0x39B to 0x39E.
    static const uint32_t ids[] = {
        EshBackgroundProperties::BWModeId,
        EshBackgroundProperties::BWPureId,
        EshBackgroundProperties::BWNormalId,
        EshShapeDefaultsProperties::BorderTopColorId,
        EshShapeDefaultsProperties::BorderLeftColorId,
        EshShapeDefaultsProperties::BorderBottomColorId,
        EshShapeDefaultsProperties::BorderRightColorId,
    };
    // Deleting, unlike storing a default value, leaves the properties unset for the isSet tests.
    for (uint32_t id : ids)
        table.deleteProperty(id);
}

void EshShapeDefaultsPropertiesImpl::reset()
{
    EshResetShapeDefaults(*getTable());
}

bool EshShapeDefaultsPropertiesImpl::isBorderTopColorSet() const
{
    return isSet(BorderTopColorId);
}

const EshColor& EshShapeDefaultsPropertiesImpl::getBorderTopColor() const
{
    return getColour(BorderTopColorId);
}

void EshShapeDefaultsPropertiesImpl::setBorderTopColor(const EshColor& color)
{
    putColour(BorderTopColorId, color);
}

bool EshShapeDefaultsPropertiesImpl::isBorderLeftColorSet() const
{
    return isSet(BorderLeftColorId);
}

const EshColor& EshShapeDefaultsPropertiesImpl::getBorderLeftColor() const
{
    return getColour(BorderLeftColorId);
}

void EshShapeDefaultsPropertiesImpl::setBorderLeftColor(const EshColor& color)
{
    putColour(BorderLeftColorId, color);
}

bool EshShapeDefaultsPropertiesImpl::isBorderBottomColorSet() const
{
    return isSet(BorderBottomColorId);
}

const EshColor& EshShapeDefaultsPropertiesImpl::getBorderBottomColor() const
{
    return getColour(BorderBottomColorId);
}

void EshShapeDefaultsPropertiesImpl::setBorderBottomColor(const EshColor& color)
{
    putColour(BorderBottomColorId, color);
}

bool EshShapeDefaultsPropertiesImpl::isBorderRightColorSet() const
{
    return isSet(BorderRightColorId);
}

const EshColor& EshShapeDefaultsPropertiesImpl::getBorderRightColor() const
{
    return getColour(BorderRightColorId);
}

void EshShapeDefaultsPropertiesImpl::setBorderRightColor(const EshColor& color)
{
    putColour(BorderRightColorId, color);
}

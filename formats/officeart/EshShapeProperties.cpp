/*
 * Backs the typed accessors of a shape with its property table, its shape record and its tertiary
 * table. The modes and border colours pass straight to the group's get and put helpers under their
 * property ids. The shape type bypasses the table and lives in the record's instance, and the
 * texts can come from either of two tables, so getText and setText must agree on which one wins.
 */
#include "formats/officeart/EshShapeProperties.h"

#include "formats/officeart/EshContentData.h"
#include "formats/officeart/EshOpt.h"
#include "foundation/base/CsString.h"

// The table belongs to the group's owner.
EshShapeProperties::~EshShapeProperties() {}

void EshShapeProperties::reset()
{
    EshResetShapeDefaults(*getTable());
}

bool EshShapeProperties::isBWModeSet() const
{
    return isSet(BWModeId);
}

EshBWModeEnums EshShapeProperties::getBWMode() const
{
    return static_cast<EshBWModeEnums>(getLong(BWModeId));
}

void EshShapeProperties::setBWMode(EshBWModeEnums mode)
{
    putLong(BWModeId, mode);
}

bool EshShapeProperties::isBWPureSet() const
{
    return isSet(BWPureId);
}

EshBWModeEnums EshShapeProperties::getBWPure() const
{
    return static_cast<EshBWModeEnums>(getLong(BWPureId));
}

void EshShapeProperties::setBWPure(EshBWModeEnums mode)
{
    putLong(BWPureId, mode);
}

bool EshShapeProperties::isBWNormalSet() const
{
    return isSet(BWNormalId);
}

EshBWModeEnums EshShapeProperties::getBWNormal() const
{
    return static_cast<EshBWModeEnums>(getLong(BWNormalId));
}

void EshShapeProperties::setBWNormal(EshBWModeEnums mode)
{
    putLong(BWNormalId, mode);
}

bool EshShapeProperties::isBorderTopColorSet() const
{
    return isSet(BorderTopColorId);
}

const EshColor& EshShapeProperties::getBorderTopColor() const
{
    return getColour(BorderTopColorId);
}

void EshShapeProperties::setBorderTopColor(const EshColor& color)
{
    putColour(BorderTopColorId, color);
}

bool EshShapeProperties::isBorderLeftColorSet() const
{
    return isSet(BorderLeftColorId);
}

const EshColor& EshShapeProperties::getBorderLeftColor() const
{
    return getColour(BorderLeftColorId);
}

void EshShapeProperties::setBorderLeftColor(const EshColor& color)
{
    putColour(BorderLeftColorId, color);
}

bool EshShapeProperties::isBorderBottomColorSet() const
{
    return isSet(BorderBottomColorId);
}

const EshColor& EshShapeProperties::getBorderBottomColor() const
{
    return getColour(BorderBottomColorId);
}

void EshShapeProperties::setBorderBottomColor(const EshColor& color)
{
    putColour(BorderBottomColorId, color);
}

bool EshShapeProperties::isBorderRightColorSet() const
{
    return isSet(BorderRightColorId);
}

const EshColor& EshShapeProperties::getBorderRightColor() const
{
    return getColour(BorderRightColorId);
}

void EshShapeProperties::setBorderRightColor(const EshColor& color)
{
    putColour(BorderRightColorId, color);
}

// Reaches the record through the owner without testing it, so the group must have one, as must
// setShapeType.
int16_t EshShapeProperties::getShapeType() const
{
    return getOwner()->getSp().getInstance();
}

void EshShapeProperties::setShapeType(EshShapeTypeEnums type)
{
    getOwner()->getSp().setInstance(static_cast<int16_t>(static_cast<uint32_t>(type) & 0xFFFFu));
}

const CsString* EshShapeProperties::getText(PID id) const
{
    // The primary table wins, so a text stored by setText is the one found here.
    if (isSet(id))
        return getString(id);
    const EshContentData* owner = getOwner();
    // Presence is checked first because the property fetched below is dereferenced at once.
    if (!owner || !owner->getTertiary().isPropertySet(id))
        return nullptr;
    return owner->getTertiary().getProperty(id, EshOpt::String)->getString();
}

void EshShapeProperties::setText(PID id, const unsigned short* units, uint32_t n)
{
    // The tertiary copy goes even when the text is being cleared; otherwise getText would fall
    // back to it and the old text would reappear.
    if (EshContentData* owner = getOwner())
        owner->getTertiary().deleteProperty(id);
    // The units are not read in this case.
    if (!n)
    {
        remove(id);
        return;
    }
    CsString* text = new CsString();
    text->append(units, n);
    // The table takes ownership of the string, so it is not deleted here.
    takeString(id, text);
}

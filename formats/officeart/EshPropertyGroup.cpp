#include "formats/officeart/EshPropertyGroup.h"

#include "formats/officeart/EshColor.h"
#include "formats/officeart/EshContentData.h"
#include "formats/officeart/EshOpt.h"

EshPropertyGroup::EshPropertyGroup(uint16_t kind, EshOpt* table) : EshObject(kind), m_table(table), m_owner(nullptr)
{
}

EshPropertyGroup::EshPropertyGroup(uint16_t kind, EshContentData* owner)
    : EshObject(kind), m_table(&owner->getPrimary()), m_owner(owner)
{
}

// The table belongs to the group's owner.
EshPropertyGroup::~EshPropertyGroup() {}

void EshPropertyGroup::copy(const EshPropertyGroup& other)
{
    if (m_owner && other.m_owner)
    {
        if (m_owner != other.m_owner)
            *m_owner = *other.m_owner;
    }
    else if (m_table != other.m_table)
        *m_table = *other.m_table;
}

bool EshPropertyGroup::isSet(PID id) const
{
    return m_table->isPropertySet(id);
}

bool EshPropertyGroup::getBool(PID id) const
{
    return m_table->getProperty(id, EshOpt::Bool)->getBool();
}

int32_t EshPropertyGroup::getLong(PID id) const
{
    return m_table->getProperty(id, EshOpt::Long)->getLong();
}

uint32_t EshPropertyGroup::getBlipIndex(PID id) const
{
    return m_table->getProperty(id, EshOpt::Blip)->getBlip();
}

const EshColor& EshPropertyGroup::getColour(PID id) const
{
    return m_table->getColorProperty(id);
}

EshPropVal* EshPropertyGroup::getComplex(PID id) const
{
    return m_table->getProperty(id, EshOpt::Complex)->getComplex();
}

CsString* EshPropertyGroup::getString(PID id) const
{
    return m_table->getProperty(id, EshOpt::String)->getString();
}

void EshPropertyGroup::putBool(PID id, bool value)
{
    m_table->setBoolProperty(id, value);
}

void EshPropertyGroup::putLong(PID id, int32_t value)
{
    m_table->setLongProperty(id, value);
}

void EshPropertyGroup::putFixed(PID id, int32_t value)
{
    m_table->setFixedPointProperty(id, value);
}

void EshPropertyGroup::putColour(PID id, const EshColor& value)
{
    m_table->setColorProperty(id, value);
}

void EshPropertyGroup::putBlip(PID id, uint32_t index)
{
    m_table->setBlipProperty(id, index);
}

void EshPropertyGroup::takeComplex(PID id, EshPropVal* value)
{
    m_table->takeComplexProperty(id, value);
}

void EshPropertyGroup::takeString(PID id, CsString* value)
{
    m_table->takeStringProperty(id, value);
}

void EshPropertyGroup::remove(PID id)
{
    m_table->deleteProperty(id);
}

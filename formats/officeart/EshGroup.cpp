/*
 * Gives a group its coordinate rectangle and table flags. The group owns one record and lends the
 * same pointer to its properties object, which reads and writes the rectangle through it. Table
 * flags live in the owner's tertiary property table instead, so they work before init() too.
 */
#include "formats/officeart/EshGroup.h"

#include "formats/officeart/EshRectAtom.h"
#include "formats/officeart/EshVisitObject.h"

CsRect<int32_t> EshGroupProperties::getCoordBounds() const
{
    return m_record ? m_record->getBounds() : CsRect<int32_t>();
}

void EshGroupProperties::setCoordBounds(const CsRect<int32_t>& bounds)
{
    if (m_record)
        m_record->setBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
}

bool EshGroupProperties::isTablePropertiesSet() const
{
    return getOwner()->getTertiary().isPropertySet(TablePropertiesId);
}

EshTableProperties EshGroupProperties::getTableProperties() const
{
    // An absent property comes back as a shared zero value, not null.
    return getOwner()->getTertiary().getProperty(TablePropertiesId, EshOpt::TableProperties)->getTableProperties();
}

void EshGroupProperties::setTableProperties(const EshTableProperties& properties)
{
    getOwner()->getTertiary().setTablePropertiesProperty(TablePropertiesId, properties);
}

EshGroup::EshGroup()
    : EshContentBase(Type), m_record(nullptr), m_properties(EshGroupProperties::Kind, &m_data),
      m_locks(EshGroupLocks::Kind, &m_data), m_diagram(EshDiagram::Kind, &m_data)
{
}

EshGroup::~EshGroup()
{
    // The properties member outlives this body, so it must let go of the record before the delete.
    m_properties.setGroupRecord(nullptr);
    delete m_record;
}

bool EshGroup::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}

void EshGroup::init()
{
    if (!m_record)
        m_record = new EshSpgr;
    m_properties.setGroupRecord(m_record);
}

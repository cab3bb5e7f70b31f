/*
 * Keeps a container's child list as heap copies of headers that the container owns: adding
 * allocates one, removing deletes it, and the destructor deletes the rest. Header pointers handed
 * out point into that list, so a change made through one changes the list, and the pointer is dead
 * once its child is removed.
 */
#include "formats/officeart/EshContainer.h"

#include "formats/officeart/EshVisitObject.h"
#include "foundation/base/CsException.h"

EshHeader EshChildHeaderOf(const EshObject& object)
{
    // Checked cast: an object may carry a record type id without being a record.
    if (object.isEscher())
        if (const EshRecord* record = dynamic_cast<const EshRecord*>(&object))
            return record->getHeader();
    return EshHeader(0, 0, object.getType(), 0, 0);
}

EshContainer::EshContainer(uint16_t type) : EshRecord(type, EshHeader::ContainerVersion), m_children(10)
{
}

EshContainer::EshContainer(const EshHeader& header) : EshRecord(header), m_children(10)
{
}

EshContainer::~EshContainer()
{
    removeChildren();
}

uint16_t EshContainer::getChildType(uint32_t index) const
{
    return m_children.at(index)->m_recordType;
}

uint8_t EshContainer::getChildVersion(uint32_t index) const
{
    return m_children.at(index)->m_version;
}

int16_t EshContainer::getChildInstance(uint32_t index) const
{
    return m_children.at(index)->m_instance;
}

bool EshContainer::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}

EshHeader* EshContainer::getChildHeader(int32_t index)
{
    // Refused before the cast, which would turn -1 into 4294967295.
    if (index < 0)
        throw CsException(1005);
    return m_children.at(static_cast<uint32_t>(index));
}

EshContainer& EshContainer::operator=(const EshContainer& other)
{
    // Without this test, self-assignment would empty the very list it is about to copy.
    if (this == &other)
        return *this;
    removeChildren();
    EshRecord::operator=(other);
    for (uint32_t i = 0; i < other.m_children.m_count; ++i)
        addChild(*other.m_children.at(i));
    return *this;
}

void EshContainer::setChildType(uint32_t index, uint32_t recordType)
{
    // Only the low 16 bits are kept, so 0x1F004 is stored as 0xF004.
    m_children.at(index)->m_recordType = static_cast<uint16_t>(recordType);
}

void EshContainer::addChild(const EshHeader& header)
{
    EshHeader* copy = new EshHeader(header);
    // The vector holds raw pointers, so until push_back succeeds nothing else owns the copy and a
    // throw would leak it.
    try
    {
        m_children.push_back(copy);
    }
    catch (...)
    {
        delete copy;
        throw;
    }
}

void EshContainer::addChild(const EshObject& object)
{
    addChild(EshChildHeaderOf(object));
}

void EshContainer::removeChild(uint32_t index)
{
    // The pointer is fetched first because erase drops the slot that holds it; an index past the
    // end throws here, before the list changes.
    EshHeader* header = m_children.at(index);
    m_children.erase(index);
    delete header;
}

void EshContainer::removeChildren()
{
    for (uint32_t i = 0; i < m_children.m_count; ++i)
        delete m_children.at(i);
    // Resetting the count puts the deleted pointers out of reach, so a later call cannot delete
    // them twice.
    m_children.m_count = 0;
}

EshHeader* EshContainer::getHeaderOfType(uint16_t recordType, int16_t instance) const
{
    for (uint32_t i = 0; i < m_children.m_count; ++i)
    {
        EshHeader* header = m_children.at(i);
        // Since -1 matches every instance, a header whose own instance is -1 cannot be asked for
        // specifically.
        if (header->m_recordType == recordType && (instance == -1 || header->m_instance == instance))
            return header;
    }
    return nullptr;
}

/*
 * Keeps the client headers of a shape, group or background as heap copies owned by this list
 * alone, so an entry is deleted when it is dropped. Assignment and destruction both empty the list
 * through removeChildren. The holder check works on type numbers and is separate from the list:
 * addChild does not call it.
 */
#include "formats/powerpoint/PptEshClientContainer.h"

#include "formats/officeart/EshHeader.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "foundation/base/CsException.h"

PptEshClientContainer::PptEshClientContainer() : m_children(10)
{
}

PptEshClientContainer::~PptEshClientContainer()
{
    removeChildren();
}

PptEshClientContainer& PptEshClientContainer::operator=(const PptEshClientContainer& other)
{
    // Without this test, assigning a list to itself would delete the headers it is about to copy.
    if (this == &other)
        return *this;
    removeChildren();
    for (uint32_t i = 0; i < other.m_children.m_count; ++i)
        addChild(*other.m_children.at(i));
    return *this;
}

void PptEshClientContainer::addChild(const EshHeader& header)
{
    EshHeader* copy = new EshHeader(header);
    // Until push_back succeeds nothing else owns the copy, so a throw has to delete it before
    // going on.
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

void PptEshClientContainer::removeChildren()
{
    for (uint32_t i = 0; i < m_children.m_count; ++i)
        delete m_children.at(i);
    // The vector holds plain pointers; the count is reset so that the next call or the destructor
    // does not delete them again.
    m_children.m_count = 0;
}

uint16_t PptEshClientContainer::getClientType(uint32_t index) const
{
    return m_children.at(index)->m_recordType;
}

uint8_t PptEshClientContainer::getClientVersion(uint32_t index) const
{
    return m_children.at(index)->m_version;
}

void PptCheckClientHolder(uint16_t holderKind, uint16_t recordType)
{
    enum : uint16_t { Shape = 7, Group = 6, Background = 12 };
    bool allowed = true;
    switch (recordType)
    {
    case PptEshClientData::RecordType:
        allowed = holderKind == Shape || holderKind == Group || holderKind == Background;
        break;
    case PptEshClientAnchor::RecordType:
        allowed = holderKind == Shape || holderKind == Group;
        break;
    case PptEshClientTextBox::RecordType:
        allowed = holderKind == Shape;
        break;
    default:
        break;
    }
    if (!allowed)
        throw CsException(7005);
}

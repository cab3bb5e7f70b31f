/*
 * Manages the root's list of child headers, each a heap copy that the root deletes itself. The
 * setters for type and version grow the list on demand with default headers, and every append ends
 * in the one overload that makes the copy.
 */
#include "formats/officeart/EshRoot.h"

#include "formats/officeart/EshContainer.h"
#include "foundation/base/CsException.h"

EshRoot::EshRoot() : EshObject(Type), m_children(10)
{
}

EshRoot::~EshRoot()
{
    removeChildren();
}

uint16_t EshRoot::getChildType(uint32_t index) const
{
    return m_children.at(index)->m_recordType;
}

uint8_t EshRoot::getChildVersion(uint32_t index) const
{
    return m_children.at(index)->m_version;
}

void EshRoot::setNumChildren(uint32_t n)
{
    // The header is deleted before its pointer is dropped, since the list holds plain pointers.
    while (m_children.m_count > n)
    {
        delete m_children.back();
        m_children.pop_back();
    }
    while (m_children.m_count < n)
        appendChild(EshHeader());
}

EshHeader* EshRoot::getChildHeader(int32_t index)
{
    // Checked before the cast, which would turn -1 into 4294967295.
    if (index < 0)
        throw CsException(1005);
    return m_children.at(static_cast<uint32_t>(index));
}

void EshRoot::reserveChildren(uint32_t n)
{
    if (m_children.m_count < n)
        setNumChildren(n);
}

void EshRoot::setChildType(uint32_t index, uint16_t recordType)
{
    // For this index, index + 1 would wrap to 0 and nothing would be grown.
    if (index == 0xFFFFFFFFu)
        throw CsException(1005);
    reserveChildren(index + 1u);
    m_children.at(index)->m_recordType = recordType;
}

void EshRoot::setChildVersion(uint32_t index, uint16_t version)
{
    if (index == 0xFFFFFFFFu)
        throw CsException(1005);
    reserveChildren(index + 1u);
    m_children.at(index)->m_version = static_cast<uint8_t>(version);
}

void EshRoot::appendChild(const EshObject& object)
{
    appendChild(EshChildHeaderOf(object));
}

void EshRoot::appendChild(const EshHeader& header)
{
    EshHeader* copy = new EshHeader(header);
    // Until push_back succeeds nothing else owns the copy, so a failed growth must delete it here.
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

uint32_t EshRoot::appendChild(uint16_t type, uint16_t version)
{
    appendChild(EshHeader(static_cast<uint8_t>(version), 0, type, 0, 0));
    return m_children.m_count;
}

void EshRoot::removeChildren()
{
    for (uint32_t i = 0; i < m_children.m_count; ++i)
        delete m_children.at(i);
    // Zeroing the count keeps a later call, or the destructor, from deleting the same headers
    // again.
    m_children.m_count = 0;
}

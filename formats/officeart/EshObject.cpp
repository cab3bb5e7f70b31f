/*
 * Supplies the behaviour of an object without children: the child accessors throw, while the index
 * search returns NoIndex because a zero count keeps its loop from calling them.
 */
#include "formats/officeart/EshObject.h"

#include "formats/officeart/EshHeader.h"
#include "formats/officeart/EshVisitor.h"
#include "foundation/base/CsException.h"

uint16_t EshObject::getChildType(uint32_t) const
{
    throw CsException(1005);
}

uint8_t EshObject::getChildVersion(uint32_t) const
{
    throw CsException(1005);
}

int16_t EshObject::getChildInstance(uint32_t) const
{
    throw CsException(1005);
}

uint32_t EshObject::getChildIndex(uint32_t start, uint16_t recordType, int16_t instance) const
{
    const uint32_t n = getNumChildren();
    // A start at or past the count also ends in NoIndex.
    for (uint32_t i = start; i < n; ++i)
        if (getChildType(i) == recordType && (instance == -1 || getChildInstance(i) == instance))
            return i;
    return NoIndex;
}

bool EshObject::accept(EshVisitor& visitor)
{
    return visitor.visit(*this);
}

bool EshObject::isEscher() const
{
    return EshIsRecordType(m_type);
}

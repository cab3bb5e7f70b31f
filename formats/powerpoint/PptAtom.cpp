/*
 * Starts childless records without a persist id, and copies the id together with its flag when one
 * record is assigned to another.
 */
#include "formats/powerpoint/PptAtom.h"

PptAtom::PptAtom(uint16_t type, uint8_t version) : EshAtom(type, version), m_id(-1), m_hasId(false)
{
}

PptAtom::PptAtom(const EshHeader& header) : EshAtom(header), m_id(-1), m_hasId(false)
{
}

PptAtom& PptAtom::operator=(const PptAtom& other)
{
    if (this == &other)
        return *this;
    m_hasId = other.m_hasId;
    m_id = other.m_id;
    EshAtom::operator=(other);
    return *this;
}

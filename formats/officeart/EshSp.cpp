/*
 * Copies the shape record, switches single flags and passes the record to a visitor under its own
 * type.
 */
#include "formats/officeart/EshSp.h"

#include "formats/officeart/EshVisitObject.h"

bool EshSp::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}

EshSp& EshSp::operator=(const EshSp& other)
{
    if (this != &other)
    {
        EshAtom::operator=(other);
        m_shapeId = other.m_shapeId;
        m_flags = other.m_flags;
    }
    return *this;
}

void EshSp::setFlag(Flag flag, bool on)
{
    // A number of 12 or more is ignored, so bits 12 to 31 stay 0.
    if (flag >= FlagCount)
        return;
    if (on)
        m_flags |= 1u << flag;
    else
        m_flags &= ~(1u << flag);
}

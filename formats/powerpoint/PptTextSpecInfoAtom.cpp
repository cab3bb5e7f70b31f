/*
 * Assigns the header and then the list of runs, leaving an atom assigned to itself untouched.
 */
#include "formats/powerpoint/PptTextSpecInfoAtom.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

PPT_RECORD_ACCEPT(PptTextSpecInfoAtom)

PptTextSpecInfoAtom& PptTextSpecInfoAtom::operator=(const PptTextSpecInfoAtom& other)
{
    if (this == &other)
        return *this;
    PptAtom::operator=(other);
    m_runs = other.m_runs;
    return *this;
}

/*
 * Holds eight colours and hands them out by index or as a cloned scheme.
 */
#include "formats/powerpoint/PptColorSchemeAtom.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

PptColorSchemeAtom::PptColorSchemeAtom() : PptAtom(RecordType, 0)
{
    for (CsColour& c : m_colours)
        c = 0u;
}

PptColorSchemeAtom::PptColorSchemeAtom(const EshHeader& header) : PptAtom(header)
{
    for (CsColour& c : m_colours)
        c = 0u;
}

PPT_RECORD_ACCEPT(PptColorSchemeAtom)

const CsColour* PptColorSchemeAtom::getSchemeColor(uint16_t index) const
{
    // The pointer leads into this record's own array, so it must not outlive the record.
    return index < ColourCount ? &m_colours[index] : nullptr;
}

EshHostColorScheme* PptColorSchemeAtom::clone() const
{
    // The copy constructor is deleted, so the clone starts with a default header and takes the
    // colours by assignment.
    PptColorSchemeAtom* copy = new PptColorSchemeAtom();
    *copy = *this;
    return copy;
}

PptColorSchemeAtom& PptColorSchemeAtom::operator=(const PptColorSchemeAtom& other)
{
    for (uint32_t i = 0; i < ColourCount; ++i)
        m_colours[i] = other.m_colours[i];
    return *this;
}

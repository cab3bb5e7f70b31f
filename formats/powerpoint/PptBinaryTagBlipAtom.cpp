/*
 * Manages the one blip record this atom holds by raw pointer: both constructors start with none,
 * takeBlip replaces it and the destructor deletes it, so it must come from new.
 */
#include "formats/powerpoint/PptBinaryTagBlipAtom.h"

#include "formats/officeart/EshRecord.h"
#include "formats/powerpoint/MaybeClientSpecificVisitor.h"
#include "foundation/base/CsException.h"

PptBinaryTagBlipAtom::PptBinaryTagBlipAtom()
    : PptAtom(RecordType, 0), m_blipType(0), m_secondByte(0), m_blip(nullptr)
{
}

PptBinaryTagBlipAtom::PptBinaryTagBlipAtom(const EshHeader& header)
    : PptAtom(header), m_blipType(0), m_secondByte(0), m_blip(nullptr)
{
}

PptBinaryTagBlipAtom::~PptBinaryTagBlipAtom()
{
    delete m_blip;
}

PPT_RECORD_ACCEPT(PptBinaryTagBlipAtom)

PptBinaryTagBlipAtom& PptBinaryTagBlipAtom::operator=(const PptBinaryTagBlipAtom&)
{
    throw CsException(1009);
}

void PptBinaryTagBlipAtom::takeBlip(EshRecord* blip)
{
    // Handing in the record already held must not delete it.
    if (blip == m_blip)
        return;
    delete m_blip;
    m_blip = blip;
}

/*
 * Builds the character-format record with its numeric values at zero, leaving the colour to its
 * own default constructor, and defines its accept.
 */
#include "formats/powerpoint/PptCharFormatAtom.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

PptCharFormatAtom::PptCharFormatAtom()
    : PptAtom(RecordType, 0), m_value1(0), m_value2(0), m_value3(0), m_value4(0), m_value5(0), m_value6(0)
{
}

PptCharFormatAtom::PptCharFormatAtom(const EshHeader& header)
    : PptAtom(header), m_value1(0), m_value2(0), m_value3(0), m_value4(0), m_value5(0), m_value6(0)
{
}

PPT_RECORD_ACCEPT(PptCharFormatAtom)

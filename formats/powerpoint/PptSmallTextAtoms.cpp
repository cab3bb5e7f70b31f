/*
 * Connects three small records to their visitors and zeroes the paragraph-format atom during
 * construction, as its plain arrays would otherwise start with indeterminate values.
 */
#include "formats/powerpoint/PptSmallTextAtoms.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

PPT_RECORD_ACCEPT(PptOutlineBulletAtom)
PPT_RECORD_ACCEPT(PptRulerIndentAtom)
PPT_RECORD_ACCEPT(PptParaFormatAtom)

void PptParaFormatAtom::clearFields()
{
    for (bool& f : m_flags)
        f = false;
    m_colour = PptColor();
    for (int16_t& v : m_shorts)
        v = 0;
    for (int32_t& v : m_longs)
        v = 0;
    m_byteValue = 0;
    for (uint8_t& v : m_bytes)
        v = 0;
}

/*
 * Sets the starting values of the timing atoms and converts the body of the 4017 atom to words and
 * back. The constructors generated in the header call clearFields in place of member initialisers,
 * so a new plain field must be set there too. For the 4017 atom, setBody replaces what an earlier
 * call stored, and getBodyLength then gives the size of the buffer getBody fills.
 */
#include "formats/powerpoint/PptTimingAtoms.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"
#include "foundation/base/ByteOrder.h"

void PptBPTAnimHeaderAtom::clearFields()
{
    m_duration = 0;
    m_reserved1 = m_restartMode = m_nodeType = m_fillMode = m_reserved2 = m_reserved3 = m_propertyFlags = 0;
}

void PptBPTAnim61737Atom::clearFields()
{
    m_modifierType = 0;
    m_value = 0.0f;
}

void PptBPTAnimTargetAtom::clearFields()
{
    m_propertyFlags = m_additiveMode = m_accumulateMode = m_transformType = 0;
}

void PptBPTAnimAttributeAnimationAtom::clearFields()
{
    // These two start at -1, so that a 0 taken from the file stays distinct from a value never
    // set.
    m_calcMode = PptBPTAnimCalculationMode_notSet;
    m_valueType = PptBPTAnimValueType_notSet;
    m_propertyFlags = 0;
}

void PptBPTAnimColorAtom::clearFields()
{
    for (uint32_t& v : m_values)
        v = 0;
}

void PptBPTAnimFilterAtom::clearFields()
{
    m_propertyFlags = m_transition = 0;
}

void PptBPTAnimPathAtom::clearFields()
{
    m_propertyFlags = 0;
    m_byX = m_byY = m_fromX = m_fromY = m_toX = m_toY = 0.0f;
    m_origin = 0;
}

void PptBPTAnimRotationAtom::clearFields()
{
    m_propertyFlags = 0;
    m_by = 0.0f;
    // All bits clear is also the pattern of 0.0f, so this start agrees with the other angles.
    m_fromBits = 0;
    m_to = 0.0f;
    m_direction = 0;
}

void PptBPTAnimScaleAtom::clearFields()
{
    m_propertyFlags = 0;
    m_byX = m_byY = m_fromX = m_fromY = m_toX = m_toY = 0.0f;
    m_zoomContents = 0;
}

void PptBPTAnimSetAttributeAtom::clearFields()
{
    m_propertyFlags = m_valueType = 0;
}

void PptBPTAnimVariantAtom::clearFields()
{
    // m_string is left out because its own constructor has already run by the time this is called.
    m_type = NoValue;
    m_boolean = false;
    m_integer = 0;
    m_real = 0.0f;
}

void PptBPTAnimKeyframeAtom::clearFields()
{
    m_time = 0;
}

void PptBPTAnimTargetElementAtom::clearFields()
{
    m_elementType = m_referenceType = m_shapeId = m_data1 = m_data2 = 0;
}

void PptBPTAnimAtom::clearFields()
{
    m_hash = 0;
}

void PptBPTAnimDeliveryDescriptorAtom::clearFields()
{
    m_buildType = m_buildId = m_shapeRef = m_flags = 0;
}

void PptBPTAnimChartOptionsAtom::clearFields()
{
    m_chartBuildType = m_flags = 0;
}

void PptBPTAnimTextOptionsAtom::clearFields()
{
    m_paragraphBuildType = m_buildLevel = m_flags = m_delayTime = 0;
}

void PptBPT4017Atom::clearFields()
{
    m_tail[0] = m_tail[1] = m_tail[2] = 0;
    m_tailLength = 0;
}

void PptBPT4017Atom::setBody(const unsigned char* body, uint32_t length)
{
    // A body of 10 bytes gives 2 words and a tail of 2 bytes, taken from offsets 8 and 9.
    const uint32_t words = length / 4;
    // Words of an earlier body have to go, since push_back appends.
    m_words.resize(0);
    m_words.reserve(words);
    for (uint32_t i = 0; i < words; ++i)
        m_words.push_back(CsLeReadUnsignedLong(body + 4 * i));
    m_tailLength = length % 4;
    // Unused tail bytes become 0, and the test on m_tailLength keeps the read inside the body.
    for (uint32_t i = 0; i < 3; ++i)
        m_tail[i] = i < m_tailLength ? body[4 * words + i] : 0;
}

// Writes getBodyLength() bytes, so out must have room for that many. The words go out in the
// little-endian order setBody read them in, which gives back the same bytes.
void PptBPT4017Atom::getBody(unsigned char* out) const
{
    for (uint32_t i = 0; i < m_words.m_count; ++i)
        CsLeWriteUnsignedLong(m_words.at(i), out + 4 * i);
    for (uint32_t i = 0; i < m_tailLength; ++i)
        out[4 * m_words.m_count + i] = m_tail[i];
}

PPT_RECORD_ACCEPT(PptBPTAnimHeaderAtom)
PPT_RECORD_ACCEPT(PptBPTAnim61737Atom)
PPT_RECORD_ACCEPT(PptBPTAnimTargetAtom)
PPT_RECORD_ACCEPT(PptBPTAnimAttributeAnimationAtom)
PPT_RECORD_ACCEPT(PptBPTAnimColorAtom)
PPT_RECORD_ACCEPT(PptBPTAnimFilterAtom)
PPT_RECORD_ACCEPT(PptBPTAnimPathAtom)
PPT_RECORD_ACCEPT(PptBPTAnimRotationAtom)
PPT_RECORD_ACCEPT(PptBPTAnimScaleAtom)
PPT_RECORD_ACCEPT(PptBPTAnimSetAttributeAtom)
PPT_RECORD_ACCEPT(PptBPTAnimVariantAtom)
PPT_RECORD_ACCEPT(PptBPTAnimKeyframeAtom)
PPT_RECORD_ACCEPT(PptBPTAnimTargetElementAtom)
PPT_RECORD_ACCEPT(PptBPTAnimAtom)
PPT_RECORD_ACCEPT(PptBPTAnimDeliveryDescriptorAtom)
PPT_RECORD_ACCEPT(PptBPTAnimChartOptionsAtom)
PPT_RECORD_ACCEPT(PptBPTAnimTextOptionsAtom)
PPT_RECORD_ACCEPT(PptBPT4017Atom)

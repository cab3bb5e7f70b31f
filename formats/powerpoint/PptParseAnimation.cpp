// The record bodies of the animation records: the per-shape build and the
// time-node atoms.
#include "formats/powerpoint/PptParserVisitor.h"

#include "formats/powerpoint/PptAnimationInfoAtom.h"
#include "formats/powerpoint/PptBPTUnknownAtom.h"
#include "formats/powerpoint/PptRecordBounds.h"
#include "formats/powerpoint/PptTimingAtoms.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsString.h"

// Reads the fields in file order; once a read in the nested part fails, the members after it keep
// what they held. Locals take the numbers that need converting, so a member changes only after its
// bytes were read.
bool PptParserVisitor::visit(PptAnimationInfoAtom& r)
{
    beginRead(r);
    uint32_t colour, flags;
    uint8_t buildType, effect, direction, afterEffect, subEffect;
    if (get(colour))
        r.m_dimColor.setColor(colour);
    if (get(flags))
    {
        // Flags of 0x0404 set m_automatic (bit 2) and m_synchronous (bit 10). Bits that are not
        // tested here are not kept.
        r.m_reverse = bit(flags, 0);
        r.m_automatic = bit(flags, 2);
        r.m_play = bit(flags, 8);
        r.m_synchronous = bit(flags, 10);
        r.m_hide = bit(flags, 12);
        r.m_animateBackground = bit(flags, 14);
    }
    if (get(r.m_soundRef) && get(r.m_delayTime) && get(r.m_order) && get(r.m_slideCount) && get(buildType))
    {
        r.m_buildType = buildType;
        if (get(effect) && get(direction))
        {
            // Effect and direction go in together, so nothing is passed on when only the first of
            // the two bytes is there.
            r.setEffectFromFile(effect, direction);
            if (get(afterEffect) && get(subEffect))
            {
                r.m_afterEffect = afterEffect;
                r.m_subEffect = subEffect;
                get(r.m_oleVerb);
            }
        }
    }
    skipKnown(r, 2);
    endRead(r);
    return true;
}

// The && chain is the byte order of the record: it runs left to right and ends at the first failed
// get(), so moving a member or changing its width shifts the fields after it. The cast to void
// drops the result, and the method returns true for a short body as well.
bool PptParserVisitor::visit(PptBPTAnimHeaderAtom& r)
{
    beginRead(r);
    (void)(get(r.m_reserved1) && get(r.m_restartMode) && get(r.m_nodeType) && get(r.m_fillMode) &&
           get(r.m_reserved2) && get(r.m_reserved3) && get(r.m_duration) && get(r.m_propertyFlags));
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptBPTAnimTextOptionsAtom& r)
{
    beginRead(r);
    (void)(get(r.m_paragraphBuildType) && get(r.m_buildLevel) && get(r.m_flags) && get(r.m_delayTime));
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptBPTAnimTargetAtom& r)
{
    beginRead(r);
    (void)(get(r.m_propertyFlags) && get(r.m_additiveMode) && get(r.m_accumulateMode) && get(r.m_transformType));
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptBPTAnimDeliveryDescriptorAtom& r)
{
    beginRead(r);
    (void)(get(r.m_buildType) && get(r.m_buildId) && get(r.m_shapeRef) && get(r.m_flags));
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptBPTAnimChartOptionsAtom& r)
{
    beginRead(r);
    (void)(get(r.m_chartBuildType) && get(r.m_flags));
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptBPTAnimFilterAtom& r)
{
    beginRead(r);
    (void)(get(r.m_propertyFlags) && get(r.m_transition));
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptBPTAnimSetAttributeAtom& r)
{
    beginRead(r);
    (void)(get(r.m_propertyFlags) && get(r.m_valueType));
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptBPTAnimTargetElementAtom& r)
{
    beginRead(r);
    (void)(get(r.m_elementType) && get(r.m_referenceType) && get(r.m_shapeId) && get(r.m_data1) && get(r.m_data2));
    endRead(r);
    return true;
}

// Coordinates come as x and y pairs in the order by, from, to. The property flags ahead of them
// are stored as read and do not decide which pairs are read.
bool PptParserVisitor::visit(PptBPTAnimPathAtom& r)
{
    beginRead(r);
    (void)(get(r.m_propertyFlags) && get(r.m_byX) && get(r.m_byY) && get(r.m_fromX) && get(r.m_fromY) &&
           get(r.m_toX) && get(r.m_toY) && get(r.m_origin));
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptBPTAnimScaleAtom& r)
{
    beginRead(r);
    (void)(get(r.m_propertyFlags) && get(r.m_byX) && get(r.m_byY) && get(r.m_fromX) && get(r.m_fromY) &&
           get(r.m_toX) && get(r.m_toY) && get(r.m_zoomContents));
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptBPTAnimRotationAtom& r)
{
    beginRead(r);
    (void)(get(r.m_propertyFlags) && get(r.m_by) && get(r.m_fromBits) && get(r.m_to) && get(r.m_direction));
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptBPTAnimColorAtom& r)
{
    beginRead(r);
    for (uint32_t& v : r.m_values)
        get(v);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptBPTAnimAttributeAnimationAtom& r)
{
    beginRead(r);
    uint32_t mode, valueType;
    if (get(mode))
    {
        // The calculation mode is kept even when the rest of the body is missing; the value type
        // goes in only once the property flags before it were read.
        r.setCalcMode(static_cast<PptBPTAnimCalculationModeType>(mode));
        if (get(r.m_propertyFlags) && get(valueType))
            r.setValueType(static_cast<PptBPTAnimValueType>(valueType));
    }
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptBPTAnimKeyframeAtom& r)
{
    beginRead(r);
    int32_t time;
    if (get(time))
        r.setKeyframe(time);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptBPTAnimAtom& r)
{
    beginRead(r);
    get(r.m_hash);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptBPTAnim61737Atom& r)
{
    beginRead(r);
    (void)(get(r.m_modifierType) && get(r.m_value));
    endRead(r);
    return true;
}

// A type byte picks how the rest is read. For a Boolean, Integer or Real whose value is cut short
// no setter runs, so the object keeps the type and value it had.
bool PptParserVisitor::visit(PptBPTAnimVariantAtom& r)
{
    beginRead(r);
    uint8_t type;
    if (get(type))
    {
        switch (type)
        {
        case PptBPTAnimVariantAtom::Boolean:
        {
            uint8_t v;
            // Any byte other than 0 counts as true, so 1 and 2 read alike.
            if (get(v))
                r.setBoolean(v != 0);
            break;
        }
        case PptBPTAnimVariantAtom::Integer:
        {
            int32_t v;
            if (get(v))
                r.setInteger(v);
            break;
        }
        case PptBPTAnimVariantAtom::Real:
        {
            float v;
            if (get(v))
                r.setReal(v);
            break;
        }
        case PptBPTAnimVariantAtom::String:
        {
            const int32_t length = r.getDataLength();
            CsString text;
            // The type byte comes off before halving: a data length of 11 gives (11 - 1) / 2 = 5
            // units, and 12 also gives 5 with one byte over. A length of 1 or less gives 0, which
            // keeps the unsigned conversion from wrapping.
            readUnits(text, length > 1 ? static_cast<uint32_t>(length - 1) / 2 : 0u, false);
            r.setWString(text);
            break;
        }
        default:
            // Another type reads nothing more; the type is kept so that the
            // record is written back as it came.
            r.m_type = type;
            break;
        }
    }
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptBPTUnknownAnimAtom& r)
{
    beginRead(r);
    // The object supplies the number of fields, not the body length; a shorter body leaves the
    // remaining fields as they were.
    for (uint32_t i = 0; i < r.getFieldCount(); ++i)
    {
        uint32_t v;
        if (!get(v))
            break;
        r.setField(i, v);
    }
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptBPTUnknownAtom& r)
{
    beginRead(r);
    // The same scheme as for the unknown animation atom, but each field is a single byte.
    for (uint32_t i = 0; i < r.getFieldCount(); ++i)
    {
        uint8_t v;
        if (!get(v))
            break;
        r.setField(i, v);
    }
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptBPT4017Atom& r)
{
    beginRead(r);
    // Body length / 4 words, every one inside the body; the bytes after the
    // last whole word are kept too, so the record goes back as it came.
    const uint32_t words = bytesLeft() / 4;
    // Emptied first, so a second read replaces the words. A body of 10 bytes gives 10 / 4 = 2
    // words and leaves 2 bytes for the tail.
    r.m_words.resize(0);
    r.m_words.reserve(words);
    for (uint32_t i = 0; i < words; ++i)
    {
        uint32_t v = 0;
        get(v);
        r.m_words.push_back(v);
    }
    r.m_tailLength = 0;
    for (unsigned char& b : r.m_tail)
    {
        uint8_t v;
        // Asking bytesLeft() first lets an exhausted body end the loop without a failed read.
        // m_tailLength then tells how many bytes of m_tail hold data.
        if (bytesLeft() == 0 || !get(v))
            break;
        b = v;
        ++r.m_tailLength;
    }
    endRead(r);
    return true;
}

/*
 * Turns the paragraph modifiers of a document into calls on a property set. applyGrpprl() walks a
 * group, and a visitor hands its paragraph modifiers to applySprm(), which checks the operand's
 * length and then picks a setter or a record parser by opcode. The tab modifiers branch off to
 * applyTabSPRM(), since their length comes from counts inside the operand. Some modifiers adjust
 * what earlier ones left in the set, so the order within a group matters. For a style, the same
 * path runs on the style's own set or on new sets for its table parts.
 */
#include "formats/word/WrdPapParser.h"

#include "formats/word/WrdAutoNumberLevelDescriptor.h"
#include "formats/word/WrdAutoNumberListDescriptor.h"
#include "formats/word/WrdFileSupport.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdStyle.h"
#include "formats/word/WrdTabDescriptor.h"
#include "foundation/base/ByteOrder.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsException.h"

#include <cstdint>
#include <memory>

namespace {

// Passes each paragraph modifier of a group to the parser.
class PapVisitor : public WrdSprmVisitor
{
public:
    // Only references are kept, so the parser and the target must outlive the visitor.
    PapVisitor(const WrdPapParser& parser, WrdParagraphProperties& target) : m_parser(parser), m_target(target) {}
    void visitSprm(const WrdProperty::SPRM& sprm, const unsigned char* operand, uint32_t size) override
    {
        // A group may mix modifiers of several sets; the others are dropped here because
        // applySprm() throws 2002 on them.
        if (sprm.sgc != WrdProperty::eParagraphSPRM)
            return;
        // applySprm() takes a 16-bit size. Without the clamp, 0x10000 available bytes would turn
        // into 0 and the modifier would be ignored.
        unsigned short available = static_cast<unsigned short>(size > 0xFFFFu ? 0xFFFFu : size);
        int32_t offset = -1;
        m_parser.applySprm(m_target, sprm, operand, available, offset);
        // applySprm() sets -1 for ordinary modifiers; skipping that value keeps a huge-list offset
        // found earlier in the group.
        if (offset != -1)
            hugeOffset = offset;
    }
    int32_t hugeOffset = -1;

private:
    const WrdPapParser& m_parser;
    WrdParagraphProperties& m_target;
};

// A sum kept inside the signed 32-bit range, then at least 0.
int32_t addNotBelowZero(int32_t value, int32_t delta)
{
    // The 64-bit sum cannot overflow: 360 with a delta of -720 gives -360, which is returned as 0.
    const int64_t sum = int64_t(value) + delta;
    return sum < 0 ? 0 : sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
}

} // namespace

bool WrdPapParser::applyGrpprl(WrdParagraphProperties& target, const unsigned char* group, uint32_t length,
                               int32_t* hugeOffset) const
{
    PapVisitor visitor(*this, target);
    // Modifiers applied before a damaged spot stay in the target; nothing is rolled back when this
    // is false.
    const bool whole = walkGrpprl(group, length, visitor);
    if (hugeOffset)
        *hugeOffset = visitor.hugeOffset;
    return whole;
}

bool WrdPapParser::parseANLD80(WrdAutoNumberListDescriptor& list, const unsigned char* operand, uint32_t size) const
{
    if (!operand)
        throw CsException(1004);
    // The 84 bytes are 16 for the level, three single-byte values, one byte passed over, and 64
    // for the text from byte 20 on.
    if (size < 84)
        return false;
    parseANLV80(list.getLevelDescriptorReference(), operand, 16);
    list.number1 = operand[16];
    list.numberAcross = operand[17];
    list.restartHeading = operand[18] != 0;
    parseText32(list.text, operand + 20);
    return true;
}

// The operand is a count with that many deleted positions, then as many tolerances for 0xC615
// only, then a second count with the added positions and one kind byte for each. On return size is
// what the operand needs as far as the counts could be read; when that is more than was available,
// the target is unchanged.
void WrdPapParser::applyTabSPRM(WrdParagraphProperties& target, const WrdProperty::SPRM& sprm,
                                const unsigned char* operand, unsigned short& size) const
{
    if (!operand)
        throw CsException(1004);
    const uint32_t available = size;
    const bool tolerances = sprm.opcode == 0xC615;
    const uint32_t perDeleted = tolerances ? 4u : 2u;
    if (available < 1) {
        // Two zero counts make the shortest possible operand, so 2 is the least to ask for.
        size = 2;
        return;
    }
    const uint32_t deleted = operand[0];
    const uint32_t addedAt = 1 + perDeleted * deleted;
    if (available <= addedAt) {
        // The second count lies past the available bytes, so size asks for just enough to reach
        // it.
        size = static_cast<unsigned short>(addedAt + 1);
        return;
    }
    const uint32_t added = operand[addedAt];
    // One deletion and two additions take 2 + 2 + 6 = 10 bytes as 0xC60D and 12 as 0xC615. The
    // largest result, 2 + 4 * 255 + 3 * 255 = 1787, fits the 16-bit size.
    const uint32_t need = 2 + perDeleted * deleted + 3 * added;
    size = static_cast<unsigned short>(need);
    if (need > available)
        return;
    const unsigned char* positions = operand + 1;
    const unsigned char* tolerance = positions + 2 * deleted;
    // next stays -1 until a position has been placed. The ones after it go directly behind without
    // a new search, which relies on the operand listing positions in increasing order.
    int16_t next = -1;
    for (uint32_t i = 0; i < deleted; ++i) {
        const int16_t p = CsLeReadShort(positions + 2 * i);
        const int16_t t = tolerances ? CsLeReadShort(tolerance + 2 * i) : int16_t(0);
        // Deletions are handled before additions, so a modifier cannot remove a stop that it adds
        // itself. For 0xC60D the tolerance is 0.
        if (target.deleteTabStopFromTabsToBeAdded(p, t))
            continue;
        // Positions that matched no added stop stay in the deleted list.
        const int16_t at = next == -1 ? target.findInsertionIndexForTabsToBeDeleted(p) : next;
        // No index was found for this position. next is still -1, so the following position is
        // searched for afresh.
        if (at == -1)
            continue;
        target.insertTabStopInTabsToBeDeleted(at, p, t);
        next = static_cast<int16_t>(at + 1);
    }
    const unsigned char* addedPositions = operand + addedAt + 1;
    const unsigned char* kinds = addedPositions + 2 * added;
    // The added stops are a separate list with its own indexes, so the search starts over.
    next = -1;
    for (uint32_t i = 0; i < added; ++i) {
        const int16_t p = CsLeReadShort(addedPositions + 2 * i);
        WrdTabDescriptor descriptor;
        // The low three bits are the alignment and the next three the leader: 0x0A gives alignment
        // 2 and leader 1.
        descriptor.alignment = kinds[i] & 7;
        descriptor.leader = (kinds[i] >> 3) & 7;
        // The further stops of one modifier follow the first one directly.
        const int16_t at = next == -1 ? target.findInsertionIndexForTabsToBeAdded(p) : next;
        if (at == -1)
            continue;
        target.insertTabStopInTabsToBeAdded(at, p, descriptor);
        next = static_cast<int16_t>(at + 1);
    }
}

// size is overwritten with the operand's length even when nothing is applied. A result larger than
// the value passed in therefore means that the operand was cut short.
void WrdPapParser::applySprm(WrdParagraphProperties& target, const WrdProperty::SPRM& sprm,
                             const unsigned char* operand, unsigned short& size, int32_t& hugeOffset) const
{
    hugeOffset = -1;
    if (sprm.sgc != WrdProperty::eParagraphSPRM)
        throw CsException(2002);
    if (!operand)
        throw CsException(1004);
    if (sprm.opcode == 0xC615 || sprm.opcode == 0xC60D) {
        applyTabSPRM(target, sprm, operand, size);
        return;
    }
    const uint32_t available = size;
    const uint32_t need = WrdProperty::getSizeOfSPRMParameter(sprm);
    size = static_cast<unsigned short>(need);
    // This comes before the check against the available bytes, so a shading of the wrong length
    // throws even when its operand is also cut short.
    if (sprm.opcode == 0xC64D && need != 10)
        throw CsException(2001);
    if (need > available)
        return;
    // A variable operand may be empty: nothing is read then.
    const unsigned char b = need != 0 ? operand[0] : 0;
    const unsigned short flag = b == 1 ? 1 : 0;
    // Both readers run only when a case calls them; reading two bytes up front would overrun a
    // one-byte or empty operand.
    auto u16 = [operand] { return CsLeReadUnsignedShort(operand); };
    auto s16 = [operand] { return CsLeReadShort(operand); };
    switch (sprm.opcode) {
    // One-byte flags: set only by the value 1.
    case 0x2404: target.setSideBySide(flag); return;
    case 0x2405: target.setKeepOnOnePage(flag); return;
    // Any nonzero byte sets this property, while its neighbours need exactly 1: a 2 sets it but
    // would clear 0x2405.
    case 0x2406: target.setKeepFollowingParagraph(b != 0); return;
    case 0x2407: target.setPageBreakBefore(flag); return;
    case 0x240C: target.setNoLineNumbering(flag); return;
    case 0x2416: target.setParagraphInTable(flag); return;
    case 0x2417: target.setTableTrailerParagraph(flag); return;
    case 0x242A: target.setNoAutoHyphenate(flag); return;
    case 0x2430: target.setLocked(flag); return;
    case 0x2431: target.setWidowed(flag); return;
    case 0x2433: target.setKinsoku(flag); return;
    case 0x2434: target.setWordWrap(flag); return;
    case 0x2435: target.setOverflowPunctuation(flag); return;
    case 0x2436: target.setTopLinePunctuationProcessing(flag); return;
    case 0x2437: target.setAutoSpaceEastAsianAndAlphabeticCharacters(flag); return;
    case 0x2438: target.setAutoSpaceEastAsianAndNumericCharacters(flag); return;
    case 0x2441: target.setBiDi(flag); return;
    case 0x2443: target.setParagraphNumberInserted(flag); return;
    case 0x2447: target.setPageSetupLinePitch(flag); return;
    case 0x2448: target.setAdjustRightMargin(flag); return;
    case 0x244B: target.setInnerTableCell(flag); return;
    case 0x244C: target.setInnerTableTrailerParagraph(flag); return;
    case 0x245B: target.setVerticalSpacingBeforeAutomatic(flag); return;
    case 0x245C: target.setVerticalSpacingAfterAutomatic(flag); return;
    case 0x2462: target.setNoOverlapAllowed(flag); return;
    // No space between paragraphs of the same style.
    case 0x246D: target.setContextualSpacing(flag); return;
    case 0x2664: target.setRevisionMark(flag); return;
    // Values taken whole.
    case 0x2403: target.setJustificationV8(static_cast<JustificationEnums>(b)); return;
    case 0x2461: target.setJustification(static_cast<JustificationEnums>(b)); return;
    case 0x2408: target.setBorderLineStyle(static_cast<BorderLineStyleEnums>(b)); return;
    case 0x2409: target.setBorderCode(static_cast<BorderCodeEnums>(b)); return;
    case 0x260A: target.setListLevel(b); return;
    case 0x2423: target.setWrapCode(b); return;
    case 0x2640: target.setOutlineLevel(b); return;
    case 0x4600: target.setParagraphStyleIndex(u16()); return;
    case 0x460B: target.setIndexToList(u16()); return;
    case 0x4439: target.setFontAlignment(static_cast<FontAlignmentEnums>(u16())); return;
    case 0x442B: target.setAbsoluteHeight(u16()); return;
    case 0xA413: target.setSpaceBefore(u16()); return;
    case 0xA414: target.setSpaceAfter(u16()); return;
    case 0x841A: target.setWidth(u16()); return;
    case 0x842E: target.setVerticalDistanceFromText(u16()); return;
    // Two opcodes set the same distance; writeSPRMs() emits 0x842F.
    case 0x842F:
    case 0x4622: target.setHorizontalDistanceFromText(u16()); return;
    // Placements and indents can be negative, so they are read as signed: 0xFFFF is -1 here, not
    // 65535.
    case 0x8418: target.setHorizontalPlacement(s16()); return;
    case 0x8419: target.setVerticalPlacement(s16()); return;
    case 0x840E: target.setRightIndent(s16()); return;
    case 0x840F: target.setLeftIndent(s16()); return;
    case 0x8411: target.setFirstLineLeftIndent(s16()); return;
    case 0x845D: target.setTrailingIndent(s16()); return;
    case 0x845E: target.setLeadingIndent(s16()); return;
    case 0x8460: target.setFirstLineLeadingIndent(s16()); return;
    case 0x4455: target.setRightIndentCharacterUnits(s16()); return;
    case 0x4456: target.setLeftIndentCharacterUnits(s16()); return;
    case 0x4457: target.setFirstLineIndentCharacterUnits(s16()); return;
    case 0x4458: target.setLineSpaceBefore(s16()); return;
    case 0x4459: target.setLineSpaceAfter(s16()); return;
    // Records, read through the reference accessors.
    case 0x6412: parseBuffer(target.getLineSpaceReference(), operand, need); return;
    case 0x442C: parseBuffer(target.getDropCapReference(), operand, need); return;
    case 0x442D: parseSHD80(target.getShadingReference(), operand, need); return;
    // This fills the same record as 0x442D. writeSPRMs() puts the 10-byte form second, so it is
    // applied last.
    case 0xC64D: parseBuffer(target.getShadingReference(), operand, need); return;
    case 0x461C: parseBRC10(target.getBorderTopReference(), operand, need); return;
    case 0x461D: parseBRC10(target.getBorderLeftReference(), operand, need); return;
    case 0x461E: parseBRC10(target.getBorderBottomReference(), operand, need); return;
    case 0x461F: parseBRC10(target.getBorderRightReference(), operand, need); return;
    case 0x4620: parseBRC10(target.getBorderBetweenReference(), operand, need); return;
    case 0x4621: parseBRC10(target.getBorderBarReference(), operand, need); return;
    // The older border form is 4 bytes where these opcodes give 2.
    case 0x4424: warn("Unimplemented sprm code 0x4424\n"); return;
    case 0x4425: warn("Unimplemented sprm code 0x4425\n"); return;
    case 0x4426: warn("Unimplemented sprm code 0x4426\n"); return;
    case 0x4427: warn("Unimplemented sprm code 0x4427\n"); return;
    case 0x4428: warn("Unimplemented sprm code 0x4428\n"); return;
    case 0x4629: warn("Unimplemented sprm code 0x4629\n"); return;
    // These 4-byte borders and the 8-byte ones below go to the same six records, so in a group
    // holding both forms the later one is applied on top.
    case 0x6424: parseBRC80(target.getBorderTopReference(), operand, need); return;
    case 0x6425: parseBRC80(target.getBorderLeftReference(), operand, need); return;
    case 0x6426: parseBRC80(target.getBorderBottomReference(), operand, need); return;
    case 0x6427: parseBRC80(target.getBorderRightReference(), operand, need); return;
    case 0x6428: parseBRC80(target.getBorderBetweenReference(), operand, need); return;
    case 0x6629: parseBRC80(target.getBorderBarReference(), operand, need); return;
    // An operand shorter than the 8-byte record is passed over without touching the border.
    case 0xC64E: if (need >= 8) parseBRMayBeNill(target.getBorderTopReference(), operand, need); return;
    case 0xC64F: if (need >= 8) parseBRMayBeNill(target.getBorderLeftReference(), operand, need); return;
    case 0xC650: if (need >= 8) parseBRMayBeNill(target.getBorderBottomReference(), operand, need); return;
    case 0xC651: if (need >= 8) parseBRMayBeNill(target.getBorderRightReference(), operand, need); return;
    case 0xC652: if (need >= 8) parseBRMayBeNill(target.getBorderBetweenReference(), operand, need); return;
    case 0xC653: if (need >= 8) parseBRMayBeNill(target.getBorderBarReference(), operand, need); return;
    case 0xC63E:
        // 84 is the length parseANLD80() needs. Any other length only warns, and size has already
        // been set, so the caller can still step over the operand.
        if (need == 84)
            parseANLD80(target.getAutoNumberListDescriptorReference(), operand, need);
        else
            warn("Unimplemented length for sprm code 0xC63E\n");
        return;
    case 0x6654:
        // Only the colour inside the numbering record's level is parsed here, not the rest of the
        // record.
        parseBuffer(target.getAutoNumberListDescriptorReference().getLevelDescriptorReference().colour, operand,
                    need);
        return;
    case 0xC645:
        if (need >= 128)
            parseBuffer(target.getNumberRevisionMarkDataReference(), operand, need);
        return;
    case 0xC63F:
    case 0xC66F:
        // One flag byte, a 2-byte author at 1 and a 4-byte date at 3 make up the 7 bytes.
        if (need >= 7) {
            target.setRevisionMark(flag);
            target.setAuthorIDForRevision(CsLeReadUnsignedShort(operand + 1));
            parseBuffer(target.getDttmRevisionMarkReference(), operand + 3, 4);
        }
        return;
    case 0xC66C:
        // operand[8] is the last byte read, so 9 bytes are enough, although writeSPRMs() emits 16.
        if (need >= 9) {
            target.setTableStyleIndex(u16());
            target.setColumnIndex(operand[4]);
            target.setTablePart(operand[8]);
        }
        return;
    // Adjusting modifiers.
    case 0x2602: {
        // Only on the heading styles; bits 4 or 6 make the step negative.
        const uint16_t style = target.getParagraphStyleIndex();
        if (style < 1 || style > 9)
            return;
        // A byte of 0xFF becomes 0xFFFF, and style 3 plus that wraps in 16 bits to style 2. A byte
        // of 0x01 gives style 4. The outline level moves by the same step, cut to 8 bits.
        const uint16_t step = (b & 0x50) ? static_cast<uint16_t>(0xFF00u | b) : b;
        target.setParagraphStyleIndex(static_cast<uint16_t>(style + step));
        target.setOutlineLevel(static_cast<uint8_t>(target.getOutlineLevel() + step));
        return;
    }
    case 0x4610:
        // Without this test a step of 0 would raise a negative left indent to 0.
        if (s16() != 0)
            target.setLeftIndent(addNotBelowZero(target.getLeftIndent(), s16()));
        return;
    case 0x465F:
        target.setLeadingIndent(addNotBelowZero(target.getLeadingIndent(), s16()));
        return;
    case 0x6649: {
        const int32_t level = CsLeReadLong(operand);
        target.setTableNestingLevel(level);
        // The table flag is derived from the level, so it replaces whatever an earlier 0x2416 in
        // the group had set.
        target.setParagraphInTable(level > 0);
        return;
    }
    case 0x664A: {
        // The sum is made unsigned because signed overflow is undefined. Level 1 with a step of -1
        // gives 0, which also takes the paragraph out of the table.
        const int32_t level = static_cast<int32_t>(static_cast<uint32_t>(target.getTableNestingLevel()) +
                                                   static_cast<uint32_t>(CsLeReadLong(operand)));
        target.setTableNestingLevel(level);
        target.setParagraphInTable(level > 0);
        return;
    }
    case 0x261B: {
        // The value 3 leaves an anchor as it is.
        const unsigned vertical = (b >> 4) & 3, horizontal = (b >> 6) & 3;
        // A byte of 0xB0 holds vertical 3 and horizontal 2, so only the horizontal anchor changes.
        if (vertical != 3)
            target.setVerticalPosition(static_cast<VerticalPositionEnums>(vertical));
        if (horizontal != 3)
            target.setHorizontalPosition(static_cast<HorizontalPositionEnums>(horizontal));
        return;
    }
    case 0x443A: {
        const uint16_t v = u16();
        // The three properties change together: a value of 5 sets the vertical and font rotation
        // ones and clears the backward one.
        target.setVertical(v & 1);
        target.setBackward((v >> 1) & 1);
        target.setRotateFont((v >> 2) & 1);
        return;
    }
    case 0x6645:
    case 0x6646:
    case 0x646B:
        // The target is left alone; the caller has to fetch the list at this offset and apply it.
        hugeOffset = CsLeReadLong(operand);
        return;
    case 0xC632:
        warn("Unimplemented sprm code 0xC632\n");
        return;
    case 0xC601:
        // A style permutation: consumed, the style index stays.
        return;
    default:
        // An opcode without a case changes nothing, but size holds its length, so a walk can
        // continue past it.
        return;
    }
}

void WrdPapParser::applySprm(WrdStyle& style, const WrdProperty::SPRM& sprm, const unsigned char* operand,
                             unsigned short& size, int32_t& hugeOffset, const WrdObjectFactory* factory) const
{
    if (sprm.sgc != WrdProperty::eParagraphSPRM)
        throw CsException(2002);
    if (!operand)
        throw CsException(1004);
    // The 0xC666 path reports no offset, so the value is cleared here and not left to the other
    // overload.
    hugeOffset = -1;
    if (sprm.opcode != 0xC666) {
        WrdParagraphProperties& target = style.getResolvedParaPropsReference();
        applySprm(target, sprm, operand, size, hugeOffset);
        // Cleared after each modifier, so a revision modifier in a style's group leaves no
        // revision attributes behind.
        target.clearAllRevisionAttributes();
        return;
    }
    const uint32_t available = size;
    const uint32_t need = WrdProperty::getSizeOfSPRMParameter(sprm);
    size = static_cast<unsigned short>(need);
    // The mask takes the first two bytes; with a shorter operand need - 2 would wrap to a huge
    // length.
    if (need > available || need < 2)
        return;
    const uint16_t mask = static_cast<uint16_t>(operand[0] | operand[1] << 8);
    for (int32_t part = 0; part < WrdStyle::kTableParts; ++part) {
        // Bit i stands for part i: a mask of 0x0005 builds sets for parts 0 and 2 and skips the
        // others.
        if (!(mask & (1u << part)))
            continue;
        std::unique_ptr<WrdParagraphProperties> set(
            makeWrdObject<WrdParagraphProperties>(factory, eWrdParagraphProperties));
        // The nested group is parsed again for each part because each hands the style a set of its
        // own. A damaged group still yields a set with the modifiers before the damage.
        applyGrpprl(*set, operand + 2, need - 2);
        set->clearAllRevisionAttributes();
        style.takeParaProps(static_cast<WrdStyle::TablePartEnums>(part), set.get());
        // Given up only once takeParaProps() has returned; until then the unique_ptr frees the set
        // on an exception.
        set.release();
    }
}

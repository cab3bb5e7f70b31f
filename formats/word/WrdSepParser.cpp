/*
 * Turns section modifiers into calls on a section property set. applyGrpprl() hands a group to
 * walkGrpprl(), whose visitor drops modifiers of other sets and passes the rest to applySprm(),
 * one at a time. There a switch on the opcode reads the little-endian operand and calls the
 * matching setter, which also raises the property's flag. Modifiers take effect in group order, so
 * a later one replaces an earlier value of the same property, and column widths depend on a column
 * count set before them.
 */
#include "formats/word/WrdSepParser.h"

#include "formats/word/WrdAutoNumberLevelDescriptor.h"
#include "formats/word/WrdOutlineListData.h"
#include "formats/word/WrdSectionProperties.h"
#include "foundation/base/ByteOrder.h"
#include "foundation/base/CsException.h"

namespace {

// Passes each section modifier of a group to the parser.
class SepVisitor : public WrdSprmVisitor
{
public:
    SepVisitor(const WrdSepParser& parser, WrdSectionProperties& target) : m_parser(parser), m_target(target) {}
    void visitSprm(const WrdProperty::SPRM& sprm, const unsigned char* operand, uint32_t size) override
    {
        if (sprm.sgc != WrdProperty::eSectionSPRM)
            return;
        // applySprm() takes its size as an unsigned short; a plain cast would turn 65536 into 0
        // and make the operand look empty, so larger sizes are held at 65535.
        unsigned short available = static_cast<unsigned short>(size > 0xFFFFu ? 0xFFFFu : size);
        m_parser.applySprm(m_target, sprm, operand, available);
    }

private:
    const WrdSepParser& m_parser;
    WrdSectionProperties& m_target;
};

} // namespace

bool WrdSepParser::applyGrpprl(WrdSectionProperties& target, const unsigned char* group, uint32_t length) const
{
    SepVisitor visitor(*this, target);
    return walkGrpprl(group, length, visitor);
}

void WrdSepParser::applySprm(WrdSectionProperties& t, const WrdProperty::SPRM& sprm, const unsigned char* operand,
                             unsigned short& size) const
{
    if (!operand)
        throw CsException(1004);
    if (sprm.sgc != WrdProperty::eSectionSPRM)
        throw CsException(2002);
    // Saved first, as size is overwritten below with the operand's own length; the caller gets
    // that length even when nothing is applied.
    const uint32_t available = size;
    const uint32_t need = WrdProperty::getSizeOfSPRMParameter(sprm);
    size = static_cast<unsigned short>(need);
    if (need > available)
        return;
    // An operand of length 0 is not read at all; b is then 0.
    const unsigned char b = need != 0 ? operand[0] : 0;
    // Both readers take two bytes from the operand's start, and the choice between them decides
    // the sign: bytes 60 FA give 64096 through u16 and -1440 through s16.
    auto u16 = [operand] { return CsLeReadUnsignedShort(operand); };
    auto s16 = [operand] { return CsLeReadShort(operand); };
    switch (sprm.opcode) {
    case 0x3000: t.setChapterNumberSeparator(b); return;
    case 0x3001: t.setHeadingLevelForPageNumbers(b); return;
    case 0x3005: t.setEvenlySpaced(b); return;
    case 0x3006: t.setProtected(b); return;
    case 0x3009: t.setBreak(static_cast<SectionBreakEnums>(b)); return;
    case 0x300A: t.setTitlePage(b); return;
    case 0x300D: t.setAutoPageNumber(b); return;
    case 0x300E: t.setNumberFormat(b); return;
    case 0x3011: t.setPageNumberRestart(b); return;
    case 0x3012: t.setEndnote(b); return;
    case 0x3013: t.setLineNumberingRestart(b); return;
    case 0x3019: t.setLineBetweenColumns(b); return;
    case 0x301A: t.setVerticalJustification(b); return;
    case 0x301D: t.setPageOrientation(b); return;
    case 0x3228: t.setBiDi(b); return;
    case 0x3229: t.setFacingColumns(b); return;
    case 0x322A: t.setRightToLeftGutter(b); return;
    case 0x3239: t.setRevisionMark(b); return;
    case 0x303B: t.setFootnotePosition(b); return;
    case 0x303C: t.setFootnoteNumberingRestart(b); return;
    case 0x303E: t.setEndnoteNumberingRestart(b); return;
    case 0x5007: t.setFirstPagePaperTray(u16()); return;
    case 0x5008: t.setOtherPagesPaperTray(u16()); return;
    case 0x500B: t.setNumberOfColumnsMinusOne(s16()); return;
    case 0x5015: t.setLineNumberingCountBy(u16()); return;
    case 0x501B: t.setLineNumberStart(u16()); return;
    case 0x501C: t.setPageNumberStart(u16()); return;
    case 0x5026: t.setPaperSizeCode(u16()); return;
    case 0x5032: t.setGridDescriptor(static_cast<GridDescriptorEnums>(u16())); return;
    case 0x5033: t.setTextFlow(u16()); return;
    case 0x503F: t.setFootnoteStartNumber(u16()); return;
    case 0x5040: t.setFootnoteNumberFormat(u16()); return;
    case 0x5041: t.setEndnoteStartNumber(u16()); return;
    case 0x5042: t.setEndnoteNumberFormat(u16()); return;
    case 0x522F: {
        // Three values share this word: bits 0 to 2, 3 to 4 and 5 to 7. For v = 0x2A they come out
        // as 2, 1 and 1, and all three flags go up.
        const uint16_t v = u16();
        t.setPageBorderApplyTo(v & 7);
        t.setPageBorderDepth((v >> 3) & 3);
        t.setPageBorderOffsetFrom((v >> 5) & 7);
        return;
    }
    case 0x702B: parseBRC80(t.getTopBorderReference(), operand, need); return;
    case 0x702C: parseBRC80(t.getLeftBorderReference(), operand, need); return;
    case 0x702D: parseBRC80(t.getBottomBorderReference(), operand, need); return;
    case 0x702E: parseBRC80(t.getRightBorderReference(), operand, need); return;
    case 0x7030: t.setCharacterGridUnit(CsLeReadLong(operand)); return;
    // The four-byte counterpart of 0x501C; both store PageNumberStart, so the later one in a group
    // stands.
    case 0x7044: t.setPageNumberStart(static_cast<int32_t>(CsLeReadUnsignedLong(operand))); return;
    case 0x900C: t.setDistanceBetweenColumns(u16()); return;
    case 0x9016: t.setLineNumberDistance(u16()); return;
    // The top and bottom margins are signed: a negative margin is that
    // margin exactly, which headers and footers do not push.
    case 0x9023: t.setTopMargin(s16()); return;
    case 0x9024: t.setBottomMargin(s16()); return;
    // The line pitch is signed: a negative pitch is kept as read.
    case 0x9031: t.setLinePitch(s16()); return;
    case 0xB00F: t.setPageNumberHorizontalPosition(s16()); return;
    case 0xB010: t.setPageNumberVerticalPosition(s16()); return;
    case 0xB017: t.setTopPositionOfHeader(u16()); return;
    case 0xB018: t.setBottomPositionOfFooter(u16()); return;
    case 0xB01F: t.setPageWidth(u16()); return;
    case 0xB020: t.setPageHeight(u16()); return;
    case 0xB021: t.setLeftMargin(u16()); return;
    case 0xB022: t.setRightMargin(u16()); return;
    case 0xB025: t.setGutterWidth(u16()); return;
    case 0xD202:
        // The length is tested before the Reference getter is called, since that call alone marks
        // the record as overridden and a short operand must change nothing.
        if (need >= 212)
            parseOLST80(t.getOutlineListDataReference(), operand, need);
        return;
    case 0xD227:
    case 0xD243:
        // Seven bytes: the mark at 0, the author index at 1 and 2, the date-time at 3 to 6.
        if (need >= 7) {
            t.setRevisionMark(b);
            t.setIndexToAuthorIDOfRevision(CsLeReadShort(operand + 1));
            parseBuffer(t.getRevisionDateTimeReference(), operand + 3, 4);
        }
        return;
    case 0xD234: if (need >= 8) parseBuffer(t.getTopBorderReference(), operand, need); return;
    case 0xD235: if (need >= 8) parseBuffer(t.getLeftBorderReference(), operand, need); return;
    case 0xD236: if (need >= 8) parseBuffer(t.getBottomBorderReference(), operand, need); return;
    case 0xD237: if (need >= 8) parseBuffer(t.getRightBorderReference(), operand, need); return;
    case 0xD238:
        // Four bytes for each level, level 2 at offset 8; 36 bytes serve nine levels, so kLevels
        // must not exceed 9 unless this limit grows with it.
        if (need >= 36) {
            WrdOutlineListData& outline = t.getOutlineListDataReference();
            outline.init();
            for (uint8_t level = 0; level < WrdOutlineListData::kLevels; ++level)
                parseBuffer(outline.getAutoNumberLevelDescriptorReference(level).colour, operand + 4 * level, 4);
        }
        return;
    // The operand is a column byte, then a 16-bit width. With a stored count minus one of 2,
    // columns 0 to 2 are taken and column 3 is dropped, so the count modifier 0x500B has to come
    // earlier in the group.
    case 0xF203:
        // A column past the count is ignored.
        if (t.getNumberOfColumnsMinusOne() >= b)
            t.setColumnWidthSpacing(b, CsLeReadUnsignedShort(operand + 1));
        return;
    case 0xF204:
        t.setColumnGap(b, CsLeReadUnsignedShort(operand + 1));
        return;
    default:
        // An unknown opcode changes no property, yet size already holds its operand length.
        return;
    }
}

/*
 * Turns the raised flags of a section property set into a run of modifiers, each an opcode
 * followed by its operand. One path through WrdGrpprlOut serves both measuring and writing, so the
 * two calls agree on the size as long as the set does not change between them. Record helpers
 * return the bytes they take, which out.add() receives. The column count goes out ahead of the
 * widths because WrdSepParser checks each width against it.
 */
#include "formats/word/WrdSepSprmWriter.h"

#include "formats/word/WrdAutoNumberLevelDescriptor.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdOutlineListData.h"
#include "formats/word/WrdRecordWriter.h"
#include "formats/word/WrdSectionProperties.h"
#include "formats/word/WrdSprmWriter.h"

uint16_t WrdSepSprmWriter::writeSPRMs(const WrdSectionProperties& s, char* at, bool write)
{
    const WrdSectionProperties::WrdSectionPropertiesOverridden& f = s.getOverridden();
    WrdGrpprlOut out(at, write);
    if (f.RevisionMark)
        out.byte(0x3239, s.getRevisionMark());
    // One operand carries mark, author index and date-time, so any of the three flags writes all
    // of them, those not given at their current values. The length 7 is 1 + 2 + 4, which requires
    // the date-time to take exactly four bytes.
    if (f.RevisionMark || f.IndexToAuthorIDOfRevision || f.RevisionDateTime) {
        out.var(0xD227, 7);
        out.rawByte(s.getRevisionMark());
        out.rawWord(static_cast<uint16_t>(s.getIndexToAuthorIDOfRevision()));
        out.add(WrdRecordWriter::writeBuffer(s.getRevisionDateTime(), out.here(), write));
    }
#define ZV_BYTE(name, opcode)                                                                                          \
    if (f.name)                                                                                                        \
        out.byte(opcode, static_cast<unsigned>(s.get##name()));
// A negative value survives in its low 16 bits: a TopMargin of -1440 goes out as 0xFA60, which the
// parser's signed read turns back into -1440.
#define ZV_WORD(name, opcode)                                                                                          \
    if (f.name)                                                                                                        \
        out.word(opcode, static_cast<unsigned>(s.get##name()));
    ZV_BYTE(ChapterNumberSeparator, 0x3000)
    ZV_BYTE(HeadingLevelForPageNumbers, 0x3001)
    ZV_BYTE(EvenlySpaced, 0x3005)
    ZV_BYTE(Protected, 0x3006)
    ZV_BYTE(Break, 0x3009)
    ZV_BYTE(TitlePage, 0x300A)
    ZV_BYTE(AutoPageNumber, 0x300D)
    ZV_BYTE(NumberFormat, 0x300E)
    ZV_BYTE(PageNumberRestart, 0x3011)
    ZV_BYTE(Endnote, 0x3012)
    ZV_BYTE(LineNumberingRestart, 0x3013)
    ZV_BYTE(LineBetweenColumns, 0x3019)
    ZV_BYTE(VerticalJustification, 0x301A)
    ZV_BYTE(PageOrientation, 0x301D)
    ZV_BYTE(BiDi, 0x3228)
    ZV_BYTE(FacingColumns, 0x3229)
    ZV_BYTE(RightToLeftGutter, 0x322A)
    ZV_WORD(FirstPagePaperTray, 0x5007)
    ZV_WORD(OtherPagesPaperTray, 0x5008)
    ZV_WORD(NumberOfColumnsMinusOne, 0x500B)
    ZV_WORD(LineNumberingCountBy, 0x5015)
    ZV_WORD(LineNumberStart, 0x501B)
    ZV_WORD(PageNumberStart, 0x501C)
    ZV_WORD(PaperSizeCode, 0x5026)
    ZV_WORD(GridDescriptor, 0x5032)
    ZV_WORD(TextFlow, 0x5033)
    if (f.PageBorderApplyTo || f.PageBorderDepth || f.PageBorderOffsetFrom)
        out.word(0x522F, (s.getPageBorderApplyTo() & 7u) | (s.getPageBorderDepth() & 3u) << 3 |
                             (s.getPageBorderOffsetFrom() & 7u) << 5);
    if (f.CharacterGridUnit)
        out.dword(0x7030, s.getCharacterGridUnit());
    ZV_WORD(DistanceBetweenColumns, 0x900C)
    ZV_WORD(LineNumberDistance, 0x9016)
    ZV_WORD(TopMargin, 0x9023)
    ZV_WORD(BottomMargin, 0x9024)
    ZV_WORD(LinePitch, 0x9031)
    ZV_WORD(PageNumberHorizontalPosition, 0xB00F)
    ZV_WORD(PageNumberVerticalPosition, 0xB010)
    ZV_WORD(TopPositionOfHeader, 0xB017)
    ZV_WORD(BottomPositionOfFooter, 0xB018)
    ZV_WORD(PageWidth, 0xB01F)
    ZV_WORD(PageHeight, 0xB020)
    ZV_WORD(LeftMargin, 0xB021)
    ZV_WORD(RightMargin, 0xB022)
    ZV_WORD(GutterWidth, 0xB025)
    if (f.OutlineListData) {
        out.var(0xD202, 212);
        out.add(WrdRecordWriter::writeOLST80(s.getOutlineListData(), out.here(), write));
    }
    // Writes a border twice, first in the short form and then in the eight-byte form, so a reader
    // applying modifiers in order meets the eight-byte one last. The short opcodes go out as a
    // bare word, while var() is also given the operand's length.
    auto border = [&](uint16_t opcode80, uint16_t opcode, const WrdBorder& b) {
        out.rawWord(opcode80);
        out.add(WrdRecordWriter::writeBRC80(b, out.here(), write));
        out.var(opcode, 8);
        out.add(WrdRecordWriter::writeBuffer(b, out.here(), write));
    };
    if (f.TopBorder)
        border(0x702B, 0xD234, s.getTopBorder());
    if (f.LeftBorder)
        border(0x702C, 0xD235, s.getLeftBorder());
    if (f.BottomBorder)
        border(0x702D, 0xD236, s.getBottomBorder());
    if (f.RightBorder)
        border(0x702E, 0xD237, s.getRightBorder());
    ZV_BYTE(FootnotePosition, 0x303B)
    ZV_BYTE(FootnoteNumberingRestart, 0x303C)
    ZV_BYTE(EndnoteNumberingRestart, 0x303E)
    ZV_WORD(FootnoteStartNumber, 0x503F)
    ZV_WORD(FootnoteNumberFormat, 0x5040)
    ZV_WORD(EndnoteStartNumber, 0x5041)
    ZV_WORD(EndnoteNumberFormat, 0x5042)
#undef ZV_WORD
#undef ZV_BYTE
    if (f.OutlineListData) {
        // The announced 36 bytes must match what the loop adds, four bytes for each of kLevels
        // levels; the parser passes over a shorter operand.
        out.var(0xD238, 36);
        for (uint8_t level = 0; level < WrdOutlineListData::kLevels; ++level)
            out.add(WrdRecordWriter::writeBuffer(s.getOutlineListData().getAutoNumberLevelDescriptor(level).colour,
                                                 out.here(), write));
    }
    if (f.NumberOfColumnsMinusOne) {
        // A column number goes out as one byte, so the loops stop at 255; with a count of 300,
        // column 256 would otherwise wrap to 0 and repeat entries. A negative count makes both
        // loops empty.
        const int32_t last = s.getNumberOfColumnsMinusOne() > 255 ? 255 : s.getNumberOfColumnsMinusOne();
        for (int32_t c = 0; c <= last; ++c)
            if (s.isColumnWidthSpacingOverridden(static_cast<unsigned char>(c))) {
                // The column byte and the 16-bit width make up the three-byte operand that the
                // parser reads at offsets 0 and 1.
                out.rawWord(0xF203);
                out.rawByte(static_cast<unsigned>(c));
                out.rawWord(s.getColumnWidthSpacing(static_cast<unsigned char>(c)));
            }
        for (int32_t c = 0; c <= last; ++c)
            if (s.isColumnGapOverridden(static_cast<unsigned char>(c))) {
                out.rawWord(0xF204);
                out.rawByte(static_cast<unsigned>(c));
                out.rawWord(s.getColumnGap(static_cast<unsigned char>(c)));
            }
    } else if (s.isColumnWidthSpacingOverridden(0)) {
        // Without a count only column 0 is written; a map lacking it gives nothing.
        out.rawWord(0xF203);
        // Column 0 passes the parser's check while the count is still at its reset value 0.
        out.rawByte(0);
        out.rawWord(s.getColumnWidthSpacing(0));
    }
    return static_cast<uint16_t>(out.size());
}

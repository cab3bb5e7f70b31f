/*
 * Serialises the overridden properties of a paragraph as a run of modifiers, the counterpart of
 * what WrdPapParser reads. writeSPRMs() tests one override flag after another and emits the opcode
 * with its operand, leaving tab changes to writeTabSprm(). Both work in two modes: with write
 * false they only measure, with write true they fill the buffer. Where a property has an older and
 * a newer form, the older goes first, so a reader that knows both ends up with the newer.
 */
#include "formats/word/WrdPapSprmWriter.h"

#include <algorithm>
#include <vector>

#include "formats/word/WrdAutoNumberListDescriptor.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdDropCap.h"
#include "formats/word/WrdFileSupport.h"
#include "formats/word/WrdLineSpaceDescriptor.h"
#include "formats/word/WrdNumberRevisionMarkData.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdRecordWriter.h"
#include "formats/word/WrdShading.h"
#include "formats/word/WrdSprmWriter.h"
#include "formats/word/WrdTabDescriptor.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsException.h"

namespace {

// Keeps a tab count between 0 and the maximum. A negative count would otherwise become a huge
// number in the unsigned length and in the size of the sort vector.
int16_t limited(int16_t count)
{
    const int16_t most = WrdParagraphProperties::s_bMaximumNumberOfTabStops;
    return count < 0 ? 0 : count > most ? most : count;
}

} // namespace

// Call it with write false for the length, then with a buffer of at least that many bytes. A null
// buffer is accepted only when measuring.
uint16_t WrdPapSprmWriter::writeTabSprm(const WrdParagraphProperties& p, char* at, bool write, TabForm form)
{
    const int16_t added = limited(p.getNumberOfTabStopsAdded());
    const int16_t deleted = limited(p.getNumberOfTabStopsDeleted());
    // The tab changes of a paragraph's or a style's own properties are
    // 0xC60D, the form both other suites read there (they pass 0xC615 over,
    // and every tab stop of a saved document was lost); 0xC615, which adds a
    // tolerance to each deleted position, only where a tolerance is set (as
    // read from a 0xC615 of the source). A list level's are always 0xC615.
    bool tolerances = form == eListLevelTabs;
    // One nonzero tolerance switches the whole modifier, because the format carries either a
    // tolerance for each deletion or none.
    for (int16_t i = 0; i < deleted && !tolerances; ++i)
        tolerances = p.getTabDeletionTolerance(i) != 0;
    // The 5 is two bytes of opcode, the length byte and the two counts. One deletion without
    // tolerance and two additions make 5 + 2 + 6 = 13.
    const uint32_t length = 5u + deleted * (tolerances ? 4u : 2u) + added * 3u;
    if (!write)
        return static_cast<uint16_t>(length);
    if (!at)
        throw CsException(1004);
    // The measuring call has already returned, so this output can write unconditionally.
    WrdGrpprlOut out(at, true);
    out.rawWord(tolerances ? 0xC615 : 0xC60D);
    // An operand too long for its length byte says 255: readers compute it
    // from the counts.
    const uint32_t operand = length - 3;
    // The length byte leaves out itself and the opcode: for a modifier of 13 bytes it says 10, the
    // same size applyTabSPRM() works out from the counts.
    out.rawByte(operand > 254 ? 255 : operand);
    // The format keeps both lists in increasing order of position; a set
    // filled in document order (a .docx's tab stops) is written sorted.
    const auto sorted = [](int16_t count, int16_t (WrdParagraphProperties::*position)(int16_t) const,
                           const WrdParagraphProperties& set) {
        std::vector<int16_t> order(static_cast<size_t>(count));
        for (int16_t i = 0; i < count; ++i)
            order[static_cast<size_t>(i)] = i;
        // Indexes are sorted, not the stops, so p stays unchanged and equal positions keep their
        // order.
        std::stable_sort(order.begin(), order.end(),
                         [&](int16_t a, int16_t b) { return (set.*position)(a) < (set.*position)(b); });
        return order;
    };
    const std::vector<int16_t> deletedOrder = sorted(deleted, &WrdParagraphProperties::getTabPositionDeleted, p);
    const std::vector<int16_t> addedOrder = sorted(added, &WrdParagraphProperties::getTabPositionAdded, p);
    out.rawByte(static_cast<unsigned>(deleted));
    for (int16_t i : deletedOrder)
        out.rawWord(static_cast<uint16_t>(p.getTabPositionDeleted(i)));
    // The tolerances follow the sorted order of the deletions, since a reader pairs the two lists
    // by index.
    for (size_t k = 0; tolerances && k < deletedOrder.size(); ++k)
        out.rawWord(static_cast<uint16_t>(p.getTabDeletionTolerance(deletedOrder[k])));
    out.rawByte(static_cast<unsigned>(added));
    for (int16_t i : addedOrder)
        out.rawWord(static_cast<uint16_t>(p.getTabPositionAdded(i)));
    // The kinds come after all the positions and in the same order. The length above allows one
    // byte for each.
    for (int16_t i : addedOrder)
        out.add(WrdRecordWriter::writeBuffer(p.getTabDescriptorAdded(i), out.here(), true));
    return static_cast<uint16_t>(out.size());
}

// Run it once to measure and once to fill. Both passes take the same branches, so their sizes
// agree as long as p does not change in between.
uint16_t WrdPapSprmWriter::writeSPRMs(const WrdParagraphProperties& p, char* at, bool write, TabForm tabs)
{
    const WrdParagraphProperties::WrdParagraphPropertiesOverridden& f = p.getOverridden();
    WrdGrpprlOut out(at, write);
    // Emits a border twice, first as the 4-byte form and then as the 8-byte one. WrdPapParser
    // fills the same record from both, so the second has to stay second.
    auto border = [&](uint16_t opcode80, uint16_t opcode, const WrdBorder& value) {
        out.rawWord(opcode80);
        out.add(WrdRecordWriter::writeBRC80(value, out.here(), write));
        out.var(opcode, 8);
        out.add(WrdRecordWriter::writeBuffer(value, out.here(), write));
    };
    if (f.RevisionMark)
        out.byte(0x2664, p.getRevisionMark());
    // The record holds mark, author and date together, so overriding any one of them writes the
    // current values of all three: 1 + 2 + 4 = 7 bytes.
    if (f.RevisionMark || f.AuthorIDForRevision || f.DttmRevisionMark) {
        out.var(0xC63F, 7);
        out.rawByte(p.getRevisionMark());
        out.rawWord(p.getAuthorIDForRevision());
        out.add(WrdRecordWriter::writeBuffer(p.getDttmRevisionMark(), out.here(), write));
    }
    // The style index travels in the paragraph's own record but with a revision.
    if (f.ParagraphStyleIndex && f.RevisionMark)
        out.word(0x4600, p.getParagraphStyleIndex());
    if (f.SideBySide)
        out.byte(0x2404, p.getSideBySide());
    if (f.KeepOnOnePage)
        out.byte(0x2405, p.getKeepOnOnePage());
    if (f.KeepFollowingParagraph)
        out.byte(0x2406, p.getKeepFollowingParagraph());
    if (f.PageBreakBefore)
        out.byte(0x2407, p.getPageBreakBefore());
    if (f.BorderLineStyle)
        out.byte(0x2408, static_cast<unsigned>(p.getBorderLineStyle()));
    if (f.BorderCode)
        out.byte(0x2409, static_cast<unsigned>(p.getBorderCode()));
    if (f.ListLevel)
        out.byte(0x260A, p.getListLevel());
    if (f.IndexToList)
        out.word(0x460B, p.getIndexToList());
    if (f.NoLineNumbering)
        out.byte(0x240C, p.getNoLineNumbering());
    if (f.SpaceBefore)
        out.word(0xA413, p.getSpaceBefore());
    if (f.SpaceAfter)
        out.word(0xA414, p.getSpaceAfter());
    if (f.ContextualSpacing)
        out.byte(0x246D, p.getContextualSpacing());
    if (f.LineSpace) {
        // This opcode has a fixed operand length, so the record follows it directly; the modifiers
        // begun with var() state their length first.
        out.rawWord(0x6412);
        out.add(WrdRecordWriter::writeBuffer(p.getLineSpace(), out.here(), write));
    }
    if (f.ParagraphInTable)
        out.byte(0x2416, p.getParagraphInTable());
    if (f.TableTrailerParagraph)
        out.byte(0x2417, p.getTableTrailerParagraph());
    // A negative placement keeps its bit pattern in the low 16 bits, and WrdPapParser reads it
    // back as signed.
    if (f.HorizontalPlacement)
        out.word(0x8418, static_cast<unsigned>(p.getHorizontalPlacement()));
    if (f.VerticalPlacement)
        out.word(0x8419, static_cast<unsigned>(p.getVerticalPlacement()));
    if (f.Width)
        out.word(0x841A, static_cast<unsigned>(p.getWidth()));
    // Both anchors share one byte, so overriding either writes both. Vertical 1 and horizontal 2
    // give 0x10 | 0x80 = 0x90.
    if (f.VerticalPosition || f.HorizontalPosition)
        out.byte(0x261B, (p.getVerticalPosition() & 3u) << 4 | (p.getHorizontalPosition() & 3u) << 6);
    if (f.WrapCode)
        out.byte(0x2423, p.getWrapCode());
    if (f.NoAutoHyphenate)
        out.byte(0x242A, p.getNoAutoHyphenate());
    if (f.AbsoluteHeight)
        out.word(0x442B, p.getAbsoluteHeight());
    // This only logs: no bytes are added, so the measured size is unaffected.
    if (f.MinimumHeightCode)
        warn("Unimplemented writing of minimum height code property\n");
    if (f.VerticalDistanceFromText)
        out.word(0x842E, static_cast<unsigned>(p.getVerticalDistanceFromText()));
    if (f.HorizontalDistanceFromText)
        out.word(0x842F, static_cast<unsigned>(p.getHorizontalDistanceFromText()));
    if (f.Locked)
        out.byte(0x2430, p.getLocked());
    if (f.Widowed)
        out.byte(0x2431, p.getWidowed());
    if (f.Kinsoku)
        out.byte(0x2433, p.getKinsoku());
    if (f.WordWrap)
        out.byte(0x2434, p.getWordWrap());
    if (f.OverflowPunctuation)
        out.byte(0x2435, p.getOverflowPunctuation());
    if (f.TopLinePunctuationProcessing)
        out.byte(0x2436, p.getTopLinePunctuationProcessing());
    if (f.AutoSpaceEastAsianAndAlphabeticCharacters)
        out.byte(0x2437, p.getAutoSpaceEastAsianAndAlphabeticCharacters());
    if (f.AutoSpaceEastAsianAndNumericCharacters)
        out.byte(0x2438, p.getAutoSpaceEastAsianAndNumericCharacters());
    if (f.FontAlignment)
        out.word(0x4439, static_cast<unsigned>(p.getFontAlignment()));
    // Bits 0, 1 and 2 share one word, so overriding any of the three writes them all; vertical
    // with font rotation gives 5.
    if (f.Vertical || f.Backward || f.RotateFont)
        out.word(0x443A, p.getVertical() | p.getBackward() << 1 | p.getRotateFont() << 2);
    if (f.OutlineLevel)
        out.byte(0x2640, p.getOutlineLevel());
    if (f.BiDi)
        out.byte(0x2441, p.getBiDi());
    if (f.ParagraphNumberInserted)
        out.byte(0x2443, p.getParagraphNumberInserted());
    if (f.PageSetupLinePitch)
        out.byte(0x2447, p.getPageSetupLinePitch());
    if (f.AdjustRightMargin)
        out.byte(0x2448, p.getAdjustRightMargin());
    // On reading, this modifier also sets the table flag from the level, so it has the last word
    // over the 0x2416 written above.
    if (f.TableNestingLevel)
        out.dword(0x6649, p.getTableNestingLevel());
    if (f.InnerTableCell)
        out.byte(0x244B, p.getInnerTableCell());
    if (f.InnerTableTrailerParagraph)
        out.byte(0x244C, p.getInnerTableTrailerParagraph());
    if (f.TableCellCharacterNotZeroHeight)
        warn("Unimplemented writing of table cell character not zero height property\n");
    if (f.RightIndentCharacterUnits)
        out.word(0x4455, static_cast<uint16_t>(p.getRightIndentCharacterUnits()));
    if (f.LeftIndentCharacterUnits)
        out.word(0x4456, static_cast<uint16_t>(p.getLeftIndentCharacterUnits()));
    if (f.FirstLineIndentCharacterUnits)
        out.word(0x4457, static_cast<uint16_t>(p.getFirstLineIndentCharacterUnits()));
    if (f.LineSpaceBefore)
        out.word(0x4458, static_cast<uint16_t>(p.getLineSpaceBefore()));
    if (f.LineSpaceAfter)
        out.word(0x4459, static_cast<uint16_t>(p.getLineSpaceAfter()));
    if (f.VerticalSpacingBeforeAutomatic)
        out.byte(0x245B, p.getVerticalSpacingBeforeAutomatic());
    if (f.VerticalSpacingAfterAutomatic)
        out.byte(0x245C, p.getVerticalSpacingAfterAutomatic());
    if (f.RightIndent)
        out.word(0x840E, static_cast<unsigned>(p.getRightIndent()));
    if (f.LeftIndent)
        out.word(0x840F, static_cast<unsigned>(p.getLeftIndent()));
    if (f.FirstLineLeftIndent)
        out.word(0x8411, static_cast<unsigned>(p.getFirstLineLeftIndent()));
    if (f.TrailingIndent)
        out.word(0x845D, static_cast<unsigned>(p.getTrailingIndent()));
    if (f.LeadingIndent)
        out.word(0x845E, static_cast<unsigned>(p.getLeadingIndent()));
    if (f.FirstLineLeadingIndent)
        out.word(0x8460, static_cast<unsigned>(p.getFirstLineLeadingIndent()));
    if (f.JustificationV8)
        out.byte(0x2403, static_cast<unsigned>(p.getJustificationV8()));
    if (f.Justification)
        out.byte(0x2461, static_cast<unsigned>(p.getJustification()));
    if (f.NoOverlapAllowed)
        out.byte(0x2462, p.getNoOverlapAllowed());
    if (f.DropCap) {
        out.rawWord(0x442C);
        out.add(WrdRecordWriter::writeBuffer(p.getDropCap(), out.here(), write));
    }
    if (f.BorderTop)
        border(0x6424, 0xC64E, p.getBorderTop());
    if (f.BorderLeft)
        border(0x6425, 0xC64F, p.getBorderLeft());
    if (f.BorderBottom)
        border(0x6426, 0xC650, p.getBorderBottom());
    if (f.BorderRight)
        border(0x6427, 0xC651, p.getBorderRight());
    if (f.BorderBetween)
        border(0x6428, 0xC652, p.getBorderBetween());
    // Unlike the other borders, this one is written in the 8-byte form alone.
    if (f.BorderBar) {
        out.var(0xC653, 8);
        out.add(WrdRecordWriter::writeBuffer(p.getBorderBar(), out.here(), write));
    }
    if (f.Shading) {
        out.rawWord(0x442D);
        out.add(WrdRecordWriter::writeSHD80(p.getShading(), out.here(), write));
        // The length must be exactly 10, as WrdPapParser throws 2001 on any other.
        out.var(0xC64D, 10);
        out.add(WrdRecordWriter::writeBuffer(p.getShading(), out.here(), write));
    }
    if (f.AutoNumberListDescriptor) {
        // WrdPapParser accepts this record at exactly 84 bytes and only warns otherwise, so the
        // stated length and what writeANLD80() produces must stay equal.
        out.var(0xC63E, 84);
        out.add(WrdRecordWriter::writeANLD80(p.getAutoNumberListDescriptor(), out.here(), write));
    }
    // The tab modifier brings its own opcode and length, so only its size is added here. In the
    // measuring pass the buffer is not touched.
    if (f.Tabs)
        out.add(writeTabSprm(p, out.here(), write, tabs));
    if (f.NumberRevisionMarkData) {
        // WrdPapParser ignores this record when it is shorter than 128 bytes.
        out.var(0xC645, 128);
        out.add(WrdRecordWriter::write(p.getNumberRevisionMarkData(), out.here(), write));
    }
    if (f.TableStyleIndex) {
        // The fields below must add up to these 16 bytes. WrdPapParser picks three of them by
        // position: the style at 0, the column index at 4 and the table part at 8, so anything
        // inserted before them would shift what it reads.
        out.var(0xC66C, 16);
        out.rawWord(p.getTableStyleIndex());
        out.rawWord(0);
        out.rawByte(p.getColumnIndex());
        out.rawByte(0);
        out.rawWord(0);
        out.rawByte(p.getTablePart());
        out.rawByte(0x10);
        out.rawWord(0);
        out.rawByte(1);
        out.rawByte(0);
        out.rawWord(0);
    }
    // The result is 16 bits wide, so the whole group has to stay below 65536 bytes.
    return static_cast<uint16_t>(out.size());
}

/*
 * Turns a table property set into a run of binary modifiers, each an opcode followed by its
 * operand. writeSPRMs drives the work: it walks the override flags, writes the row-wide values and
 * then hands the per-cell ones to writeTableCellDescriptor. Each writer takes a position and a
 * write flag and returns a byte count, so the same path serves for measuring and for writing, and
 * the two must agree. Nested writers start at out.here(), and their returned size moves the
 * caller's cursor through out.add. Later modifiers refine earlier ones, so the order of the steps
 * matters.
 */
#include "formats/word/WrdTapSprmWriter.h"

#include "formats/word/WrdBorder.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdFileSupport.h"
#include "formats/word/WrdRecordWriter.h"
#include "formats/word/WrdShading.h"
#include "formats/word/WrdSprmWriter.h"
#include "formats/word/WrdTableAutoformatLookSpecifier.h"
#include "formats/word/WrdTableProperties.h"
#include "foundation/base/ChLog.h"

namespace {

typedef WrdTableCellDescriptor Cell;

// The cells a row can address: those that exist and that a byte can index.
uint32_t addressable(const WrdTableProperties& t)
{
    // A negative count becomes zero, and the stored count is cut to the descriptors that really
    // exist, since the two can differ.
    const int32_t n = t.getNumberOfCells();
    uint32_t c = n < 0 ? 0 : static_cast<uint32_t>(n);
    if (c > t.getTableCellDescriptors().m_count)
        c = t.getTableCellDescriptors().m_count;
    // Cell ranges are written as a first and a limit byte. With 255 cells the last limit is 255; a
    // 256th cell would need a limit of 256, which does not fit in the byte.
    return c > 255 ? 255 : c;
}

// Callers pass indices already bounded by the descriptor count and by 255, so the narrowing to 16
// bits loses nothing.
const Cell& cellAt(const WrdTableProperties& t, uint32_t i)
{
    return t.getTableCellDescriptor(static_cast<uint16_t>(i));
}

// The last shaded cell of [from, to] in last; false when none is.
bool lastShaded(const WrdTableProperties& t, uint32_t from, uint32_t to, uint32_t& last)
{
    // The test comes before the decrement takes effect in the body, so the unsigned index can
    // reach a from of 0 and still stop. With from 0 and to 2 it visits 2, 1, 0. When nothing is
    // found, last keeps its old value, so it may be read only after a true result.
    for (uint32_t i = to + 1; i-- > from;)
        if (cellAt(t, i).isShadingOverridden()) {
            last = i;
            return true;
        }
    return false;
}

// The shading written for a cell without one of its own among shaded ones:
// automatic colours, clear (no shading).
const WrdShading& noShading()
{
    // Built once, on first use, and kept for the life of the program, so the returned reference
    // stays valid.
    static const WrdShading none = [] {
        WrdShading s;
        s.foregroundColour = CsColour();
        s.backgroundColour = CsColour();
        return s;
    }();
    return none;
}

} // namespace

// The record has a fixed size: a flag word, a width word and four 4-byte borders make 2 + 2 + 16 =
// 20. The size is therefore returned without touching at when write is false.
uint16_t WrdTapSprmWriter::writeBasicTableCellDescriptor(const Cell& c, char* at, bool write)
{
    if (write) {
        WrdGrpprlOut out(at, true);
        // One bit per flag, with two bits for the alignment (7 and 8) and three for the width unit
        // (9 to 11). The masks keep an out-of-range value from spilling into its neighbours. A
        // first merged cell with alignment 1 and width unit 3 gives 1 + 128 + 1536 = 0x0681.
        out.rawWord(c.getIsFirstInRangeOfMergedCells() | c.getIsMergedWithPrecedingCell() << 1 |
                    c.getVerticalTextFlow() << 2 | c.getBottomToTopTextFlow() << 3 | c.getRotateFont() << 4 |
                    c.getIsVerticallyMergedCell() << 5 | c.getIsFirstInSetOfVerticallyMergedCells() << 6 |
                    (c.getVerticalCellAlignment() & 3u) << 7 | (c.getWidthUnit() & 7u) << 9 | c.getFitText() << 12 |
                    c.getNoWrap() << 13);
        out.rawWord(static_cast<uint16_t>(c.getWidth()));
        // The order top, left, bottom, right is part of the record; nothing in the bytes tells the
        // sides apart.
        out.add(WrdRecordWriter::writeBRC80(c.getTopBorder(), out.here(), true));
        out.add(WrdRecordWriter::writeBRC80(c.getLeftBorder(), out.here(), true));
        out.add(WrdRecordWriter::writeBRC80(c.getBottomBorder(), out.here(), true));
        out.add(WrdRecordWriter::writeBRC80(c.getRightBorder(), out.here(), true));
    }
    return 20;
}

uint16_t WrdTapSprmWriter::writeTableAutoformatLookSpecifier(const WrdTableAutoformatLookSpecifier& l, char* at,
                                                             bool write)
{
    if (write) {
        WrdGrpprlOut out(at, true);
        // The opcode goes out as a plain word because its operand always has 4 bytes and carries
        // no length byte: 2 + 2 + 2 gives the 6 returned below.
        out.rawWord(0x740A);
        out.rawWord(static_cast<uint16_t>(l.formatIndex & 0xFFFF));
        // Bits 0 to 10 hold one option each and the unused field follows from bit 11. Borders,
        // shading and header rows together give 1 + 2 + 32 = 0x23.
        out.rawWord(l.borders | l.shading << 1 | l.font << 2 | l.colour << 3 | l.bestFit << 4 | l.headerRows << 5 |
                    l.lastRow << 6 | l.headerColumns << 7 | l.lastColumn << 8 | l.noRowBands << 9 |
                    l.noColumnBands << 10 | l.unused << 11);
    }
    return 6;
}

uint16_t WrdTapSprmWriter::writePaddingOrSpacing(uint16_t opcode, unsigned char sides, UnitEnums unit, int16_t value,
                                                 char* at, bool write)
{
    if (write) {
        WrdGrpprlOut out(at, true);
        // The six operand bytes are the range [0, 1), the side mask, the unit and a 16-bit value.
        // With two opcode bytes and one length byte that makes the 9 returned. The sides argument
        // is a mask: 1 top, 2 left, 4 bottom, 8 right.
        out.var(opcode, 6);
        out.rawByte(0);
        out.rawByte(1);
        out.rawByte(sides);
        out.rawByte(static_cast<unsigned>(unit));
        out.rawWord(static_cast<uint16_t>(value));
    }
    return 9;
}

// Writes one colour per cell, starting at cell 0. The list is positional, so a cell without a
// colour override still takes its place; leaving it out would shift the colours of the cells after
// it.
uint16_t WrdTapSprmWriter::writeBorderColorSPRM(uint16_t opcode, const WrdTableProperties& t, char* at, bool write)
{
    // The length byte holds 63 cells.
    uint32_t n = addressable(t);
    if (n > 63)
        n = 63;
    // The cursor gets the caller's write flag, so the loop below also runs when only the size is
    // wanted.
    WrdGrpprlOut out(at, write);
    out.var(opcode, static_cast<unsigned char>(4 * n));
    for (uint32_t i = 0; i < n; ++i) {
        const Cell& c = cellAt(t, i);
        // Any opcode other than the three tested selects the right border, so callers must pass
        // one of the four colour opcodes.
        const WrdBorder& b = opcode == 0xD61A   ? c.getTopBorder()
                             : opcode == 0xD61B ? c.getLeftBorder()
                             : opcode == 0xD61C ? c.getBottomBorder()
                                                : c.getRightBorder();
        out.add(WrdRecordWriter::writeBuffer(b.colour, out.here(), write));
    }
    return static_cast<uint16_t>(out.size());
}

uint16_t WrdTapSprmWriter::writeTableCellDescriptor(const WrdTableProperties& t, char* at, bool write)
{
    // The steps below run from shading through merges, borders and alignment to paddings and
    // spacings. All of them use the same n, so every range they write stays within the addressable
    // cells.
    WrdGrpprlOut out(at, write);
    const uint32_t n = addressable(t);
    // An empty row must leave here: n - 1 below is unsigned and would wrap to a huge index, and
    // the first cell is read without a further check.
    if (n == 0)
        return 0;
    // The shadings of three ranges of cells (0-21, 22-43, 44 on), each up to
    // its last shaded cell, one without a shading of its own as none.
    auto shadings = [&](uint16_t opcode, uint32_t from, uint32_t to) {
        // Both ends are included and each shading takes 10 bytes, so cells 0 to 3 give a length of
        // 40. The length is a single byte, so a call may cover at most 25 cells.
        out.var(opcode, static_cast<unsigned char>(10 * (to + 1 - from)));
        for (uint32_t i = from; i <= to; ++i) {
            const Cell& c = cellAt(t, i);
            // Entries are matched to cells by position, so an unshaded cell before the last shaded
            // one needs a filler entry.
            out.add(WrdRecordWriter::writeBuffer(c.isShadingOverridden() ? c.getShading() : noShading(), out.here(),
                                                 write));
        }
    };
    uint32_t last = 0;
    // The search ends at the row's last cell or at cell 21, whichever comes first. In a row of 5
    // with cells 1 and 3 shaded, last becomes 3 and four entries are written.
    if (lastShaded(t, 0, n - 1 < 21 ? n - 1 : 21, last)) {
        shadings(0xD612, 0, last);
        shadings(0xD670, 0, last);
    }
    // The later ranges go in both forms, as the first: readers that know only
    // the plain one (LibreOffice) otherwise fall back on the 16-colour shading.
    if (n > 22 && lastShaded(t, 22, n - 1 < 43 ? n - 1 : 43, last)) {
        shadings(0xD616, 22, last);
        shadings(0xD671, 22, last);
    }
    // Stopping at cell 68 limits this range to 25 cells, or 250 bytes; a 26th would make 260 and
    // overflow the length byte.
    if (n > 44 && lastShaded(t, 44, n - 1 < 68 ? n - 1 : 68, last)) {
        shadings(0xD60C, 44, last);
        shadings(0xD672, 44, last);
    }
    // Horizontal merges.
    for (uint32_t i = 0; i < n;) {
        // Only a cell marked as first opens a range. A merged cell with no such cell before its
        // run is passed over here.
        if (!cellAt(t, i).getIsFirstInRangeOfMergedCells()) {
            ++i;
            continue;
        }
        uint32_t j = i + 1;
        while (j < n && cellAt(t, j).getIsMergedWithPrecedingCell())
            ++j;
        // The operand is the range [i, j), two bytes without a length byte. If cell 2 is first and
        // cells 3 and 4 are merged with it, the bytes are 2 and 5. A first cell with no followers
        // gives a range of one.
        out.rawWord(0x5624);
        out.rawByte(i);
        out.rawByte(j);
        i = j;
    }
    // Diagonal borders, over runs of equal ones.
    auto diagonals = [&](bool down) {
        // These two helpers pick the direction, so that the run search below is written once for
        // both diagonals.
        auto given = [&](uint32_t i) {
            return down ? cellAt(t, i).isDiagonalDownBorderOverridden() : cellAt(t, i).isDiagonalUpBorderOverridden();
        };
        auto border = [&](uint32_t i) -> const WrdBorder& {
            return down ? cellAt(t, i).getDiagonalDownBorder() : cellAt(t, i).getDiagonalUpBorder();
        };
        for (uint32_t i = 0; i < n;) {
            if (!given(i)) {
                ++i;
                continue;
            }
            uint32_t j = i + 1;
            // Each cell is compared with the first of the run and must have the border set itself;
            // a cell that merely holds an equal default ends the run.
            while (j < n && given(j) && border(j) == border(i))
                ++j;
            // These are the bits 4 and 5 that WrdTapParser::setBorderBasedOnFlags reads for
            // diagonal down and diagonal up.
            const unsigned flag = down ? 0x10 : 0x20;
            // The short form carries 3 bytes of range and flag plus a 4-byte border, the full form
            // 3 plus 8. The full one comes second so that a reader applying modifiers in order
            // ends with the complete border.
            out.var(0xD620, 7);
            out.rawByte(i);
            out.rawByte(j);
            out.rawByte(flag);
            out.add(WrdRecordWriter::writeBRC80(border(i), out.here(), write));
            out.var(0xD62F, 11);
            out.rawByte(i);
            out.rawByte(j);
            out.rawByte(flag);
            out.add(WrdRecordWriter::writeBuffer(border(i), out.here(), write));
            i = j;
        }
    };
    diagonals(true);
    diagonals(false);
    // Side borders that the 20-byte cell record cannot carry (a colour that is
    // not the one of its colour index, or a line type it maps to another)
    // follow in full, over runs of equal ones, so that they are not lost.
    struct SideOf
    {
        // Matches the parser's border flags: bit 0 top, 1 left, 2 bottom, 3 right. The member
        // pointers let one loop handle all four sides.
        unsigned flag;
        bool (Cell::*given)() const;
        const WrdBorder& (Cell::*border)() const;
    } cellSides[] = {{1, &Cell::isTopBorderOverridden, &Cell::getTopBorder},
                     {2, &Cell::isLeftBorderOverridden, &Cell::getLeftBorder},
                     {4, &Cell::isBottomBorderOverridden, &Cell::getBottomBorder},
                     {8, &Cell::isRightBorderOverridden, &Cell::getRightBorder}};
    for (const SideOf& side : cellSides) {
        // Decides whether a side needs the full form. A side that is not set, or whose line type
        // is nil or 255, has nothing more to tell and is left to the cell record.
        auto lossy = [&](uint32_t i) {
            const Cell& c = cellAt(t, i);
            if (!(c.*side.given)())
                return false;
            const WrdBorder& b = (c.*side.border)();
            if (b.borderType == WrdBorder::kNilBorder || b.borderType == 255)
                return false;
            // The colour index is turned back into a colour to see what a reader of the short form
            // would get; a difference means the index alone is not enough. Line types 26 and 27
            // count as lossy whatever their colour.
            CsColour indexed;
            WrdProperty::convertWord97ColorEnumToColor(b.colourIndex, indexed);
            return b.colour != indexed || b.borderType == 26 || b.borderType == 27;
        };
        for (uint32_t i = 0; i < n;) {
            if (!lossy(i)) {
                ++i;
                continue;
            }
            const WrdBorder& b = (cellAt(t, i).*side.border)();
            uint32_t j = i + 1;
            // The run grows only while the next cell is lossy too and its border equals the first
            // one, since one modifier carries a single border for the whole range.
            while (j < n && lossy(j) && (cellAt(t, j).*side.border)() == b)
                ++j;
            // The length 11 covers first, limit, flag and an 8-byte border. writeSPRMs writes the
            // cell definition earlier, so these borders replace the reduced ones from it.
            out.var(0xD62F, 11);
            out.rawByte(i);
            out.rawByte(j);
            out.rawByte(side.flag);
            out.add(WrdRecordWriter::writeBuffer(b, out.here(), write));
            i = j;
        }
    }
    // Vertical alignments cover every cell.
    for (uint32_t i = 0; i < n;) {
        // Equal neighbours share one modifier: alignments 0, 0, 1 become [0, 2) with 0 and [2, 3)
        // with 1.
        const int32_t value = cellAt(t, i).getVerticalCellAlignment();
        uint32_t j = i + 1;
        while (j < n && cellAt(t, j).getVerticalCellAlignment() == value)
            ++j;
        out.var(0xD62C, 3);
        out.rawByte(i);
        out.rawByte(j);
        out.rawByte(static_cast<unsigned>(value));
        i = j;
    }
    for (uint32_t i = 0; i < n; ++i) {
        const Cell& c = cellAt(t, i);
        // A vertical merge is written cell by cell: 3 starts a set and 1 continues it. A cell with
        // both flags counts as a start, and a cell with neither gets no modifier.
        if (c.getIsVerticallyMergedCell() || c.getIsFirstInSetOfVerticallyMergedCells()) {
            out.var(0xD62B, 2);
            out.rawByte(i);
            out.rawByte(c.getIsFirstInSetOfVerticallyMergedCells() ? 3 : 1);
        }
    }
    // The flags of the first cell decide for the whole row, because each list below is positional
    // and starts at cell 0. Code that sets these colours or line types must therefore mark them on
    // cell 0.
    const Cell::WrdTableCellDescriptorOverridden& first = cellAt(t, 0).getOverridden();
    if (first.BottomBorderColour)
        out.add(writeBorderColorSPRM(0xD61C, t, out.here(), write));
    if (first.LeftBorderColour)
        out.add(writeBorderColorSPRM(0xD61B, t, out.here(), write));
    if (first.RightBorderColour)
        out.add(writeBorderColorSPRM(0xD61D, t, out.here(), write));
    if (first.TopBorderColour)
        out.add(writeBorderColorSPRM(0xD61A, t, out.here(), write));
    if (first.BorderLineTypes) {
        // Four bytes per cell: 63 cells give 252, while 64 would give 256, which is 0 in the
        // length byte.
        const uint32_t m = n > 63 ? 63 : n;
        out.var(0xD662, static_cast<unsigned char>(4 * m));
        for (uint32_t i = 0; i < m; ++i) {
            const Cell& c = cellAt(t, i);
            // One byte per side, in the same top, left, bottom, right order as the cell record.
            out.rawByte(static_cast<unsigned>(c.getTopBorder().borderType));
            out.rawByte(static_cast<unsigned>(c.getLeftBorder().borderType));
            out.rawByte(static_cast<unsigned>(c.getBottomBorder().borderType));
            out.rawByte(static_cast<unsigned>(c.getRightBorder().borderType));
        }
    }
    // Paddings, then spacings, per cell and side.
    auto sides = [&](uint16_t opcode, bool padding) {
        for (uint32_t i = 0; i < n; ++i) {
            const Cell& c = cellAt(t, i);
            // Gathers the values of the four sides for this cell, from the padding or the spacing
            // getters, so that one loop can write them.
            struct Side
            {
                bool given;
                unsigned bit;
                UnitEnums unit;
                int16_t value;
            } list[] = {
                {padding ? c.isTopPaddingOverridden() : c.isTopSpacingOverridden(), 1,
                 padding ? c.getTopPaddingUnit() : c.getTopSpacingUnit(), padding ? c.getTopPadding() : c.getTopSpacing()},
                {padding ? c.isLeftPaddingOverridden() : c.isLeftSpacingOverridden(), 2,
                 padding ? c.getLeftPaddingUnit() : c.getLeftSpacingUnit(),
                 padding ? c.getLeftPadding() : c.getLeftSpacing()},
                {padding ? c.isBottomPaddingOverridden() : c.isBottomSpacingOverridden(), 4,
                 padding ? c.getBottomPaddingUnit() : c.getBottomSpacingUnit(),
                 padding ? c.getBottomPadding() : c.getBottomSpacing()},
                {padding ? c.isRightPaddingOverridden() : c.isRightSpacingOverridden(), 8,
                 padding ? c.getRightPaddingUnit() : c.getRightSpacingUnit(),
                 padding ? c.getRightPadding() : c.getRightSpacing()},
            };
            for (const Side& s : list) {
                if (!s.given)
                    continue;
                // Each side gets its own modifier with the one-cell range [i, i + 1), even when
                // several sides share a value. i is at most 254, so the limit still fits in its
                // byte.
                out.var(opcode, 6);
                out.rawByte(i);
                out.rawByte(i + 1);
                out.rawByte(s.bit);
                out.rawByte(static_cast<unsigned>(s.unit));
                out.rawWord(static_cast<uint16_t>(s.value));
            }
        }
    };
    // The opcode and the flag must be changed together: the flag chooses which values are read,
    // the opcode how a reader takes them.
    sides(0xD632, true);
    sides(0xD631, false);
    return static_cast<uint16_t>(out.size());
}

uint16_t WrdTapSprmWriter::writeSPRMs(const WrdTableProperties& t, char* at, bool write)
{
    // A value is written only when its override flag is set, so properties left to the style or
    // the defaults stay out of the stream.
    const WrdTableProperties::WrdTablePropertiesOverridden& f = t.getOverridden();
    WrdGrpprlOut out(at, write);
    if (t.doRevisionsExist()) {
        // Seven bytes: one for the mark, two for the author and four for the date.
        out.var(0xD667, 7);
        out.rawByte(t.getRevisionMark() ? 1 : 0);
        out.rawWord(t.getAuthorIDForRevision());
        out.add(WrdRecordWriter::writeBuffer(t.getDttmRevisionMark(), out.here(), write));
        out.byte(0x3668, 1);
    }
    // The top three bits of an opcode fix its operand size: 0x3 opcodes take one byte, 0x5 and 0x9
    // two, 0xF three, and 0xD opcodes start with a length. The byte, word or var call has to
    // match, or a reader loses its place in everything that follows.
    if (f.TableStyleIndex)
        out.word(0x563A, t.getTableStyleIndex());
    if (f.HalfOfGapBetweenTextInAdjColOfTableRow)
        out.word(0x9602, static_cast<unsigned>(t.getHalfOfGapBetweenTextInAdjColOfTableRow()));
    if (f.RowHeight)
        out.word(0x9407, static_cast<unsigned>(t.getRowHeight()));
    if (f.NumberOfCells) {
        int32_t n = t.getNumberOfCells();
        // The cell count is stored in one byte, so it is held to 0 to 255.
        n = n < 0 ? 0 : n > 255 ? 255 : n;
        const uint32_t cells = t.getTableCellDescriptors().m_count;
        int32_t k = -1;
        // Finds the last cell with basic values of its own, among those both counted and present.
        // Cells after it need no record and are left out; k stays -1 when no cell has any, and
        // then only the positions are written.
        for (int32_t i = (n < static_cast<int32_t>(cells) ? n : static_cast<int32_t>(cells)) - 1; i >= 0; --i)
            if (cellAt(t, static_cast<uint32_t>(i)).isBasicOverridden()) {
                k = i;
                break;
            }
        // The count is one more than the bytes that follow it. With n = 3 and k = 1 it is 2 + 8 +
        // 40 = 50, followed by 1 + 8 + 40 = 49 bytes.
        const uint32_t cb = 2 + 2 * (n + 1) + 20 * (k + 1);
        // This opcode has a 16-bit count instead of a length byte, so var cannot be used: 255 full
        // cells need 5634.
        out.rawWord(0xD608);
        out.rawWord(cb);
        out.rawByte(static_cast<unsigned>(n));
        // n cells have n + 1 edges, so the loop includes n. All edges are written, even where the
        // cell records stop earlier.
        for (int32_t i = 0; i <= n; ++i)
            out.rawWord(static_cast<uint16_t>(t.getPositionOfCell(static_cast<uint16_t>(i))));
        for (int32_t i = 0; i <= k; ++i)
            out.add(writeBasicTableCellDescriptor(cellAt(t, static_cast<uint32_t>(i)), out.here(), write));
    }
    if (f.Justification)
        out.word(0x5400, static_cast<unsigned>(t.getJustification()));
    // A three-byte operand, one for the unit and two for the width, with no length byte.
    auto unitAndWidth = [&](uint16_t opcode, UnitEnums unit, int16_t width) {
        out.rawWord(opcode);
        out.rawByte(static_cast<unsigned>(unit));
        out.rawWord(static_cast<uint16_t>(width));
    };
    if (f.PreferredTableWidth)
        unitAndWidth(0xF614, t.getPreferredTableWidthUnit(), t.getPreferredTableWidth());
    // Unit and width travel in one operand, so an override of either sends both, the other with
    // its current value.
    if (f.WidthIndentUnit || f.WidthIndent)
        unitAndWidth(0xF661, t.getWidthIndentUnit(), t.getWidthIndent());
    if (f.WidthOfInvisibleCellBeforeUnit || f.WidthOfInvisibleCellBefore)
        unitAndWidth(0xF617, t.getWidthOfInvisibleCellBeforeUnit(), t.getWidthOfInvisibleCellBefore());
    if (f.WidthOfInvisibleCellAfterUnit || f.WidthOfInvisibleCellAfter)
        unitAndWidth(0xF618, t.getWidthOfInvisibleCellAfterUnit(), t.getWidthOfInvisibleCellAfter());
    // One spacing or padding modifier per side given, top, left, bottom, right.
#define ZV_FOUR(opcode, stem, suffix)                                                                                  \
    if (f.stem##Top##suffix##Unit || f.stem##Top##suffix)                                                              \
        out.add(writePaddingOrSpacing(opcode, 1, t.get##stem##Top##suffix##Unit(), t.get##stem##Top##suffix(),       \
                                      out.here(), write));                                                             \
    if (f.stem##Left##suffix##Unit || f.stem##Left##suffix)                                                            \
        out.add(writePaddingOrSpacing(opcode, 2, t.get##stem##Left##suffix##Unit(), t.get##stem##Left##suffix(),     \
                                      out.here(), write));                                                             \
    if (f.stem##Bottom##suffix##Unit || f.stem##Bottom##suffix)                                                        \
        out.add(writePaddingOrSpacing(opcode, 4, t.get##stem##Bottom##suffix##Unit(), t.get##stem##Bottom##suffix(), \
                                      out.here(), write));                                                             \
    if (f.stem##Right##suffix##Unit || f.stem##Right##suffix)                                                          \
        out.add(writePaddingOrSpacing(opcode, 8, t.get##stem##Right##suffix##Unit(), t.get##stem##Right##suffix(),   \
                                      out.here(), write));
    // Each use pastes the side between stem and suffix, as in DefaultTableTopCellPadding, and
    // looks for the flag of the value or of its unit. Up to four separate 9-byte modifiers result,
    // one for each side that is set.
    ZV_FOUR(0xD634, DefaultTable, CellPadding)
    ZV_FOUR(0xD63E, DefaultCell, CellPadding)
    ZV_FOUR(0xD633, DefaultTable, CellSpacing)
    ZV_FOUR(0xD638, DefaultTableOuter, CellPadding)
    ZV_FOUR(0xD637, DefaultTableOuter, CellSpacing)
#undef ZV_FOUR
    if (f.VerticalPosition || f.HorizontalPosition)
        out.byte(0x360D, static_cast<unsigned>(t.getVerticalPosition() * 16 + t.getHorizontalPosition() * 64));
    if (f.VerticalCellAlignment)
        out.byte(0x347C, static_cast<unsigned>(t.getVerticalCellAlignment()));
    if (f.TableAlignment)
        out.word(0x548A, static_cast<unsigned>(t.getTableAlignment()));
    if (f.AbsoluteHorizontalPosition)
        out.word(0x940E, static_cast<unsigned>(t.getAbsoluteHorizontalPosition()));
    if (f.AbsoluteVerticalPosition)
        out.word(0x940F, static_cast<unsigned>(t.getAbsoluteVerticalPosition()));
    if (f.LeftDistanceFromText)
        out.word(0x9410, static_cast<unsigned>(t.getLeftDistanceFromText()));
    if (f.TopDistanceFromText)
        out.word(0x9411, static_cast<unsigned>(t.getTopDistanceFromText()));
    if (f.RightDistanceFromText)
        out.word(0x941E, static_cast<unsigned>(t.getRightDistanceFromText()));
    if (f.BottomDistanceFromText)
        out.word(0x941F, static_cast<unsigned>(t.getBottomDistanceFromText()));
    if (f.AutoFit)
        out.byte(0x3615, t.getAutoFit());
    if (f.KeepWithFollowing)
        out.byte(0x3619, t.getKeepWithFollowing());
    if (f.NeverBeenAutoFit)
        out.byte(0x3663, t.getNeverBeenAutoFit());
    if (f.InvalidAutoFit)
        warn("Unimplemented writing of invalid auto fit property\n");
    if (f.TableVerticalTextFlow)
        warn("Unimplemented writing of vertical text flow property\n");
    if (f.CantSplit)
        out.byte(0x3403, t.getCantSplit());
    if (f.CantSplit90)
        out.byte(0x3466, t.getCantSplit90());
    if (f.TableHeader)
        out.byte(0x3404, t.getTableHeader());
    // These two flags belong to 0x5 opcodes and so take a full word, unlike the one-byte flags
    // around them.
    if (f.BiDirectional)
        out.word(0x560B, t.getBiDirectional());
    if (f.RightToLeft)
        out.word(0x5664, t.getRightToLeft());
    if (f.DoNotAllowOverlap)
        out.byte(0x3465, t.getDoNotAllowOverlap());
    if (f.DoNotWrapText)
        out.byte(0x347D, t.getDoNotWrapText());
    if (f.NumberOfRowsInRowBand)
        out.byte(0x3488, t.getNumberOfRowsInRowBand());
    if (f.NumberOfColumnsInColumnBand)
        out.byte(0x3489, t.getNumberOfColumnsInColumnBand());
    if (f.TableAutoformatLookSpecifier)
        out.add(writeTableAutoformatLookSpecifier(t.getTableAutoformatLookSpecifier(), out.here(), write));
    // From here the count is limited to cells that exist, whereas n in the cell definition may
    // exceed the descriptors.
    const uint32_t cells = addressable(t);
    // Only the yes or no of the search matters here: unlike the 10-byte lists, this one does not
    // stop at the last shaded cell. The test for at least one cell must come first, as the
    // subtraction would wrap at zero.
    uint32_t shaded = 0;
    // The length byte holds 127 cells.
    if (cells >= 1 && lastShaded(t, 0, (cells > 127 ? 127 : cells) - 1, shaded)) {
        const uint32_t m = cells > 127 ? 127 : cells;
        // The two-byte shadings go out before the full ones of writeTableCellDescriptor, so a
        // reader that knows both ends with the full colours.
        out.var(0xD609, static_cast<unsigned char>(2 * m));
        for (uint32_t i = 0; i < m; ++i)
            out.add(WrdRecordWriter::writeSHD80(cellAt(t, i).getShading(), out.here(), write));
    }
    // The table's own shading is given under two opcodes with the same 10-byte operand.
    if (f.Shading) {
        out.var(0xD687, 10);
        out.add(WrdRecordWriter::writeBuffer(t.getShading(), out.here(), write));
        out.var(0xD660, 10);
        out.add(WrdRecordWriter::writeBuffer(t.getShading(), out.here(), write));
    }
    auto brc = [&](uint16_t opcode, const WrdBorder& b) {
        out.var(opcode, 8);
        out.add(WrdRecordWriter::writeBuffer(b, out.here(), write));
    };
    // When the borders are given as a set, all six are written whatever their single flags say,
    // because both lists are positional.
    if (t.isTableBordersGiven()) {
        const WrdBorder* six[] = {&t.getTopBorder(),   &t.getLeftBorder(),           &t.getBottomBorder(),
                                  &t.getRightBorder(), &t.getInnerHorizontalBorder(), &t.getInnerVerticalBorder()};
        // Six borders of 4 bytes, then the same six in full at 8 bytes, the fuller form last so
        // that it prevails.
        out.var(0xD605, 24);
        for (const WrdBorder* b : six)
            out.add(WrdRecordWriter::writeBRC80(*b, out.here(), write));
        out.var(0xD613, 48);
        for (const WrdBorder* b : six)
            out.add(WrdRecordWriter::writeBuffer(*b, out.here(), write));
    } else {
        // Without a full set, each overridden border has its own opcode and the others are not
        // mentioned.
        if (f.TopBorder)
            brc(0xD47F, t.getTopBorder());
        if (f.BottomBorder)
            brc(0xD680, t.getBottomBorder());
        if (f.LeftBorder)
            brc(0xD681, t.getLeftBorder());
        if (f.RightBorder)
            brc(0xD682, t.getRightBorder());
        if (f.InnerHorizontalBorder)
            brc(0xD683, t.getInnerHorizontalBorder());
        if (f.InnerVerticalBorder)
            brc(0xD684, t.getInnerVerticalBorder());
    }
    // Opcode 0xD630 always carries both diagonals, 8 bytes each and down first, so it is used only
    // when both are set. A single one has its own opcode, which leaves the other untouched.
    if (f.DiagonalDownBorder && f.DiagonalUpBorder) {
        out.var(0xD630, 16);
        out.add(WrdRecordWriter::writeBuffer(t.getDiagonalDownBorder(), out.here(), write));
        out.add(WrdRecordWriter::writeBuffer(t.getDiagonalUpBorder(), out.here(), write));
    } else if (f.DiagonalDownBorder) {
        brc(0xD685, t.getDiagonalDownBorder());
    } else if (f.DiagonalUpBorder) {
        brc(0xD686, t.getDiagonalUpBorder());
    }
    // Cell modifiers come last because their ranges refer to the cells laid down by 0xD608 above,
    // and they must override what that record and the 16-colour shading said.
    if (f.Cells)
        out.add(writeTableCellDescriptor(t, out.here(), write));
    return static_cast<uint16_t>(out.size());
}

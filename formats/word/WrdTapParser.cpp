/*
 * Turns Word table modifiers (SPRMs) into settings on a WrdTableProperties or a WrdStyle.
 * applyGrpprl walks a byte group and a small visitor hands its table modifiers to applySprm, which
 * works out the operand's size, checks that enough bytes are there, and then switches on the
 * opcode. Helpers decode the records that several opcodes share: cell ranges, cell descriptors,
 * spacing and borders. The modifiers change the target in place and some build on values already
 * there, such as cell edges and the half gap, so they must be applied in the order of the group.
 * The WrdStyle overload adds one opcode that carries a nested group for chosen parts of a table.
 */
#include "formats/word/WrdTapParser.h"

#include "formats/word/WrdBorder.h"
#include "formats/word/WrdFileSupport.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdShading.h"
#include "formats/word/WrdStyle.h"
#include "formats/word/WrdTableAutoformatLookSpecifier.h"
#include "formats/word/WrdTableProperties.h"
#include "foundation/base/ByteOrder.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsException.h"

#include <memory>

namespace {

// Passes each table modifier of a group to the parser.
class TapVisitor : public WrdSprmVisitor
{
public:
    TapVisitor(const WrdTapParser& parser, WrdTableProperties& target) : m_parser(parser), m_target(target) {}
    // Other kinds of modifier must be dropped here, because applySprm throws on anything that is
    // not a table modifier.
    void visitSprm(const WrdProperty::SPRM& sprm, const unsigned char* operand, uint32_t size) override
    {
        if (sprm.sgc != WrdProperty::eTableSPRM)
            return;
        // applySprm takes a 16-bit size, so larger ones are capped: 70000 becomes 65535, where a
        // bare cast would leave 4464. The variable is also a local copy, because applySprm
        // overwrites it with the size the operand needs, and that result is not passed back to the
        // walker.
        unsigned short available = static_cast<unsigned short>(size > 0xFFFFu ? 0xFFFFu : size);
        m_parser.applySprm(m_target, sprm, operand, available);
    }

private:
    // Both are references, so a visitor must not outlive the parser and target it was built with;
    // applyGrpprl keeps it on the stack for a single walk.
    const WrdTapParser& m_parser;
    WrdTableProperties& m_target;
};

// The cells a range names that lie in the row: [first, min(lim, n)).
uint32_t rowEnd(const WrdTableProperties& target, uint32_t lim)
{
    const int32_t n = target.getNumberOfCells();
    // The negative count is tested before the cast, since -1 as unsigned would be a huge limit.
    // With 5 cells, a lim of 8 gives 5 and a lim of 3 gives 3.
    return n < 0 ? 0 : lim < static_cast<uint32_t>(n) ? lim : static_cast<uint32_t>(n);
}

} // namespace

// The method is const because all changes go to the target. The result is that of walkGrpprl;
// modifiers applied before a walk ends stay applied, as nothing here undoes them.
bool WrdTapParser::applyGrpprl(WrdTableProperties& target, const unsigned char* group, uint32_t length) const
{
    TapVisitor visitor(*this, target);
    return walkGrpprl(group, length, visitor);
}

// Reads a half-open cell range and moves the offset past its two bytes. Bytes 02 05 name cells 2,
// 3 and 4. The caller must make sure that two bytes are there. A range with first at or above lim
// is not rejected here; the callers' loops simply do not run for it.
void WrdTapParser::parseFirstAndLimitIndices(unsigned char& first, unsigned char& lim, const unsigned char* operand,
                                             unsigned short& offset)
{
    first = operand[offset];
    lim = operand[offset + 1];
    offset = static_cast<unsigned short>(offset + 2);
}

// Needs four bytes: a signed 16-bit format index, then a 16-bit flag word that is taken apart from
// the low bit up. Flags of 0x00A3 have bits 0, 1, 5 and 7 set, which turns on borders, shading,
// headerRows and headerColumns and clears the other fields.
void WrdTapParser::parseTableAutoformatLookSpecifier(WrdTableAutoformatLookSpecifier& look,
                                                     const unsigned char* operand) const
{
    look.formatIndex = CsLeReadShort(operand);
    const uint16_t flags = CsLeReadUnsignedShort(operand + 2);
    look.borders = flags & 1;
    look.shading = (flags >> 1) & 1;
    look.font = (flags >> 2) & 1;
    look.colour = (flags >> 3) & 1;
    look.bestFit = (flags >> 4) & 1;
    look.headerRows = (flags >> 5) & 1;
    look.lastRow = (flags >> 6) & 1;
    look.headerColumns = (flags >> 7) & 1;
    look.lastColumn = (flags >> 8) & 1;
    look.noRowBands = (flags >> 9) & 1;
    look.noColumnBands = (flags >> 10) & 1;
    look.unused = (flags >> 11) & 0x1F;
}

// Reads the fixed 20 bytes of one cell: a flag word, a width and four 4-byte borders in the order
// top, left, bottom, right. Shading, spacing, padding and the diagonal borders are not in this
// record and keep their values. Flags of 0x00A0 mean a vertically merged cell (bit 5) with
// vertical alignment 1 (bits 7 and 8).
void WrdTapParser::parsePartOfTableCellDescriptor(WrdTableCellDescriptor& cell, const unsigned char* operand) const
{
    const uint16_t flags = CsLeReadUnsignedShort(operand);
    cell.setIsFirstInRangeOfMergedCells(flags & 1);
    cell.setIsMergedWithPrecedingCell((flags >> 1) & 1);
    cell.setVerticalTextFlow((flags >> 2) & 1);
    cell.setBottomToTopTextFlow((flags >> 3) & 1);
    cell.setRotateFont((flags >> 4) & 1);
    cell.setIsVerticallyMergedCell((flags >> 5) & 1);
    cell.setIsFirstInSetOfVerticallyMergedCells((flags >> 6) & 1);
    cell.setVerticalCellAlignment(static_cast<VerticalCellAlignmentEnums>((flags >> 7) & 3));
    // For eWord97 and below, bits 9 to 13 are not interpreted, so the width unit, fit-text and
    // no-wrap settings stay as the cell had them. For later versions, flags of 0x0600 give width
    // unit 3.
    if (wordVersion > eWord97) {
        cell.setWidthUnit(static_cast<UnitEnums>((flags >> 9) & 7));
        cell.setFitText((flags >> 12) & 1);
        cell.setNoWrap((flags >> 13) & 1);
    }
    cell.setWidth(CsLeReadShort(operand + 2));
    parseBRC80(cell.getTopBorderReference(), operand + 4, 4);
    parseBRC80(cell.getLeftBorderReference(), operand + 8, 4);
    parseBRC80(cell.getBottomBorderReference(), operand + 12, 4);
    parseBRC80(cell.getRightBorderReference(), operand + 16, 4);
}

// Decodes six bytes: first, lim, a mask of sides, a unit and a signed 16-bit value. Bytes 00 03 05
// 03 64 00 mean cells 0 to 2, top and bottom (1 + 4), unit 3, value 100. Sides whose bit is clear
// keep both value and unit. The range matters only to 0xD631 and 0xD632; the other opcodes set
// table-wide defaults and ignore it. The caller checks the length.
void WrdTapParser::parseSpacingAndPadding(uint16_t opcode, WrdTableProperties& t, const unsigned char* operand,
                                          unsigned short& offset) const
{
    unsigned char first = 0, lim = 0;
    parseFirstAndLimitIndices(first, lim, operand, offset);
    const unsigned char sides = operand[offset];
    const UnitEnums unit = static_cast<UnitEnums>(operand[offset + 1]);
    const int16_t value = CsLeReadShort(operand + offset + 2);
    offset = static_cast<unsigned short>(offset + 4);
    // Per side, in the order top, left, bottom, right: the value, then its unit.
#define ZV_SIDES(setTop, setLeft, setBottom, setRight)                                                                 \
    if (sides & 1) {                                                                                                   \
        setTop;                                                                                                        \
    }                                                                                                                  \
    if (sides & 2) {                                                                                                   \
        setLeft;                                                                                                       \
    }                                                                                                                  \
    if (sides & 4) {                                                                                                   \
        setBottom;                                                                                                     \
    }                                                                                                                  \
    if (sides & 8) {                                                                                                   \
        setRight;                                                                                                      \
    }
// The outer parentheses join the two setter calls into one expression, so that a pair can stand as
// a single statement inside ZV_SIDES. Both macros use the local names sides, value and unit, and
// are undefined at the end of the method.
#define ZV_PAIR(object, name) (object.set##name(value), object.set##name##Unit(unit))
    switch (opcode) {
    case 0xD633:
        ZV_SIDES(ZV_PAIR(t, DefaultTableTopCellSpacing), ZV_PAIR(t, DefaultTableLeftCellSpacing),
                 ZV_PAIR(t, DefaultTableBottomCellSpacing), ZV_PAIR(t, DefaultTableRightCellSpacing))
        return;
    case 0xD634:
        ZV_SIDES(ZV_PAIR(t, DefaultTableTopCellPadding), ZV_PAIR(t, DefaultTableLeftCellPadding),
                 ZV_PAIR(t, DefaultTableBottomCellPadding), ZV_PAIR(t, DefaultTableRightCellPadding))
        return;
    case 0xD637:
        ZV_SIDES(ZV_PAIR(t, DefaultTableOuterTopCellSpacing), ZV_PAIR(t, DefaultTableOuterLeftCellSpacing),
                 ZV_PAIR(t, DefaultTableOuterBottomCellSpacing), ZV_PAIR(t, DefaultTableOuterRightCellSpacing))
        return;
    case 0xD638:
        ZV_SIDES(ZV_PAIR(t, DefaultTableOuterTopCellPadding), ZV_PAIR(t, DefaultTableOuterLeftCellPadding),
                 ZV_PAIR(t, DefaultTableOuterBottomCellPadding), ZV_PAIR(t, DefaultTableOuterRightCellPadding))
        return;
    case 0xD63E:
        // This one sets the unit first.
#define ZV_UNIT_FIRST(name) (t.set##name##Unit(unit), t.set##name(value))
        ZV_SIDES(ZV_UNIT_FIRST(DefaultCellTopCellPadding), ZV_UNIT_FIRST(DefaultCellLeftCellPadding),
                 ZV_UNIT_FIRST(DefaultCellBottomCellPadding), ZV_UNIT_FIRST(DefaultCellRightCellPadding))
#undef ZV_UNIT_FIRST
        return;
    case 0xD631:
    case 0xD632:
        // The side mask is tested again for each cell, and an empty range changes nothing.
        for (uint32_t i = first; i < lim; ++i) {
            WrdTableCellDescriptor& c = t.getTableCellDescriptorReference(static_cast<uint16_t>(i));
            if (opcode == 0xD631) {
                ZV_SIDES(ZV_PAIR(c, TopSpacing), ZV_PAIR(c, LeftSpacing), ZV_PAIR(c, BottomSpacing),
                         ZV_PAIR(c, RightSpacing))
            } else {
                ZV_SIDES(ZV_PAIR(c, TopPadding), ZV_PAIR(c, LeftPadding), ZV_PAIR(c, BottomPadding),
                         ZV_PAIR(c, RightPadding))
            }
        }
        return;
    default:
        return;
    }
#undef ZV_PAIR
#undef ZV_SIDES
}

// Copies one border to each place whose bit is set. The low four bits have the same meaning as the
// side mask in parseSpacingAndPadding, and 0x10 and 0x20 add the two diagonals. So 0x0F frames the
// cell, 0x30 sets only the diagonals, and 0 leaves the cell as it was.
void WrdTapParser::setBorderBasedOnFlags(unsigned char flags, const WrdBorder& border, WrdTableCellDescriptor& cell)
{
    if (flags & 8)
        cell.getRightBorderReference() = border;
    if (flags & 4)
        cell.getBottomBorderReference() = border;
    if (flags & 2)
        cell.getLeftBorderReference() = border;
    if (flags & 1)
        cell.getTopBorderReference() = border;
    if (flags & 0x10)
        cell.getDiagonalDownBorderReference() = border;
    if (flags & 0x20)
        cell.getDiagonalUpBorderReference() = border;
}

// On entry size is the number of bytes available; on return it is the number the operand needs,
// even if the opcode is unknown or the operand was too short to apply. A caller can compare the
// two to learn whether the operand was complete. The exceptions are thrown before size or the
// target is touched.
void WrdTapParser::applySprm(WrdTableProperties& t, const WrdProperty::SPRM& sprm, const unsigned char* operand,
                             unsigned short& size) const
{
    if (sprm.sgc != WrdProperty::eTableSPRM)
        throw CsException(2002);
    if (!operand)
        throw CsException(1004);
    const uint32_t available = size;
    uint32_t need = WrdProperty::getSizeOfSPRMParameter(sprm);
    if (sprm.opcode == 0xD608 || sprm.opcode == 0xD606) {
        // The length byte is the low byte of a 16-bit count whose high byte
        // opens the operand.
        if (available < 1) {
            // Without the high byte the full count cannot be known, so the method asks for the one
            // byte it needs to go on.
            size = 1;
            return;
        }
        // For example, a length byte of 0x2C with a first operand byte of 0x01 makes 0x012C, or
        // 300 bytes.
        need = static_cast<uint32_t>(sprm.operandLength) | static_cast<uint32_t>(operand[0]) << 8;
    }
    size = static_cast<unsigned short>(need);
    // A cut-off operand is dropped whole, so the target never gets half a modifier. From here on
    // need is the bound for all reads, as that many bytes are known to be present.
    if (need > available)
        return;
    // An operand of size zero has no first byte to read, so the one-byte settings then get 0.
    const unsigned char b = need != 0 ? operand[0] : 0;
    auto u16 = [operand](uint32_t at) { return CsLeReadUnsignedShort(operand + at); };
    auto s16 = [operand](uint32_t at) { return CsLeReadShort(operand + at); };
    unsigned char first = 0, lim = 0;
    unsigned short offset = 0;
    // A variable operand must hold its record.
    auto holds = [need](uint32_t bytes) { return need >= bytes; };
    switch (sprm.opcode) {
    // Table-wide values.
    case 0x3403: t.setCantSplit(b); return;
    case 0x3466: t.setCantSplit90(b); return;
    case 0x3404: t.setTableHeader(b); return;
    case 0x3465: t.setDoNotAllowOverlap(b); return;
    case 0x347C: t.setVerticalCellAlignment(static_cast<VerticalCellAlignmentEnums>(b)); return;
    case 0x347D: t.setDoNotWrapText(b); return;
    case 0x3488: t.setNumberOfRowsInRowBand(b); return;
    case 0x3489: t.setNumberOfColumnsInColumnBand(b); return;
    // Two 2-bit fields share the byte, and the value 3 in either means leave that setting alone.
    // With 0x70 the vertical field is 3 and is skipped, while the horizontal field is 1 and is
    // set.
    case 0x360D: {
        const unsigned vertical = (b >> 4) & 3, horizontal = (b >> 6) & 3;
        if (vertical != 3)
            t.setVerticalPosition(static_cast<VerticalPositionEnums>(vertical));
        if (horizontal != 3)
            t.setHorizontalPosition(static_cast<HorizontalPositionEnums>(horizontal));
        return;
    }
    case 0x3615: t.setAutoFit(b); return;
    case 0x3619: t.setKeepWithFollowing(b); return;
    case 0x3663: t.setNeverBeenAutoFit(b); return;
    case 0x5400: t.setJustification(static_cast<JustificationEnums>(b)); return;
    case 0x548A: t.setTableAlignment(static_cast<TableAlignmentEnums>(u16(0))); return;
    case 0x560B: t.setBiDirectional(u16(0) != 0); return;
    case 0x5664: t.setRightToLeft(u16(0) != 0); return;
    case 0x563A: t.setTableStyleIndex(u16(0)); return;
    case 0x740A: parseTableAutoformatLookSpecifier(t.getTableAutoformatLookSpecifierReference(), operand); return;
    case 0x9407: t.setRowHeight(s16(0)); return;
    // Positions are read as signed, so bytes FF FF give -1; the distances from text below are read
    // as unsigned, where the same bytes give 65535.
    case 0x940E: t.setAbsoluteHorizontalPosition(s16(0)); return;
    case 0x940F: t.setAbsoluteVerticalPosition(s16(0)); return;
    case 0x9410: t.setLeftDistanceFromText(u16(0)); return;
    case 0x9411: t.setTopDistanceFromText(u16(0)); return;
    case 0x941E: t.setRightDistanceFromText(u16(0)); return;
    case 0x941F: t.setBottomDistanceFromText(u16(0)); return;
    case 0x9601: {
        // Moves the row so that its left edge is at x less the half gap.
        const int32_t x = u16(0);
        const int32_t gap = narrow(t.getHalfOfGapBetweenTextInAdjColOfTableRow());
        // Edge 0 is saved first because the first pass of the loop overwrites it. With edges 50
        // and 1050, x 500 and a half gap of 100, each edge moves by 350, to 400 and 1400.
        const int32_t b0 = t.getPositionOfCell(0);
        // A row of n cells has n + 1 edges, hence the <= test; the second test stops at the edges
        // that are actually stored.
        for (int32_t i = 0; i <= t.getNumberOfCells() && static_cast<uint32_t>(i) < t.getNumberOfBoundaries(); ++i)
            t.setPositionOfCell(static_cast<uint16_t>(i), narrow(t.getPositionOfCell(static_cast<uint16_t>(i)) + x -
                                                                  gap - b0));
        return;
    }
    case 0x9602: {
        const int32_t x = u16(0);
        // This must run before the new half gap is stored, as it needs the old one. Edge 0 plus
        // the half gap stays the same: with edge 0 at -100 and an old half gap of 100, a new one
        // of 150 moves the edge to -150. The other edges do not move.
        if (t.getNumberOfBoundaries() != 0)
            t.setPositionOfCell(0, narrow(t.getPositionOfCell(0) + t.getHalfOfGapBetweenTextInAdjColOfTableRow() - x));
        t.setHalfOfGapBetweenTextInAdjColOfTableRow(x);
        return;
    }
    case 0xF614:
        t.setPreferredTableWidthUnit(static_cast<UnitEnums>(b));
        t.setPreferredTableWidth(s16(1));
        return;
    case 0xF617:
        t.setWidthOfInvisibleCellBeforeUnit(static_cast<UnitEnums>(b));
        t.setWidthOfInvisibleCellBefore(s16(1));
        return;
    case 0xF618:
        t.setWidthOfInvisibleCellAfterUnit(static_cast<UnitEnums>(b));
        t.setWidthOfInvisibleCellAfter(s16(1));
        return;
    case 0xF661:
        t.setWidthIndentUnit(static_cast<UnitEnums>(b));
        t.setWidthIndent(s16(1));
        return;
    // Table borders and shading.
    case 0xD605:
        if (!holds(24))
            return;
        // The mark is set only once the length has been checked, so a short operand does not claim
        // that borders were given. The six 4-byte records run top, left, bottom, right, inner
        // horizontal, inner vertical; 0xD613 has the same order with 8 bytes each.
        t.setTableBordersGiven();
        parseBRC80(t.getTopBorderReference(), operand, 4);
        parseBRC80(t.getLeftBorderReference(), operand + 4, 4);
        parseBRC80(t.getBottomBorderReference(), operand + 8, 4);
        parseBRC80(t.getRightBorderReference(), operand + 12, 4);
        parseBRC80(t.getInnerHorizontalBorderReference(), operand + 16, 4);
        parseBRC80(t.getInnerVerticalBorderReference(), operand + 20, 4);
        return;
    case 0xD613:
        if (!holds(48))
            return;
        t.setTableBordersGiven();
        parseBuffer(t.getTopBorderReference(), operand, 8);
        parseBuffer(t.getLeftBorderReference(), operand + 8, 8);
        parseBuffer(t.getBottomBorderReference(), operand + 16, 8);
        parseBuffer(t.getRightBorderReference(), operand + 24, 8);
        parseBuffer(t.getInnerHorizontalBorderReference(), operand + 32, 8);
        parseBuffer(t.getInnerVerticalBorderReference(), operand + 40, 8);
        return;
    // These opcodes go top, bottom, left, right, which is not the order of the records inside
    // 0xD605 and 0xD613. Each replaces one border and does not call setTableBordersGiven.
    case 0xD47F: if (holds(8)) parseBRMayBeNill(t.getTopBorderReference(), operand, 8); return;
    case 0xD680: if (holds(8)) parseBRMayBeNill(t.getBottomBorderReference(), operand, 8); return;
    case 0xD681: if (holds(8)) parseBRMayBeNill(t.getLeftBorderReference(), operand, 8); return;
    case 0xD682: if (holds(8)) parseBRMayBeNill(t.getRightBorderReference(), operand, 8); return;
    case 0xD683: if (holds(8)) parseBRMayBeNill(t.getInnerHorizontalBorderReference(), operand, 8); return;
    case 0xD684: if (holds(8)) parseBRMayBeNill(t.getInnerVerticalBorderReference(), operand, 8); return;
    case 0xD685: if (holds(8)) parseBRMayBeNill(t.getDiagonalDownBorderReference(), operand, 8); return;
    case 0xD686: if (holds(8)) parseBRMayBeNill(t.getDiagonalUpBorderReference(), operand, 8); return;
    case 0xD62A:
        if (!holds(8))
            return;
        parseBRC80(t.getDiagonalDownBorderReference(), operand, 4);
        parseBRC80(t.getDiagonalUpBorderReference(), operand + 4, 4);
        return;
    case 0xD630:
        if (!holds(16))
            return;
        parseBRMayBeNill(t.getDiagonalDownBorderReference(), operand, 8);
        parseBRMayBeNill(t.getDiagonalUpBorderReference(), operand + 8, 8);
        return;
    case 0xD660:
    case 0xD687:
        if (holds(10))
            parseBuffer(t.getShadingReference(), operand, 10);
        return;
    case 0xD667:
        if (!holds(7))
            return;
        // The seven bytes are a mark, a 16-bit author index and a 4-byte date. Only a mark of
        // exactly 1 turns the revision on.
        t.setRevisionMark(b == 1);
        t.setAuthorIDForRevision(u16(1));
        parseBuffer(t.getDttmRevisionMarkReference(), operand + 3, 4);
        return;
    case 0xD633:
    case 0xD634:
    case 0xD637:
    case 0xD638:
    case 0xD63E:
    case 0xD631:
    case 0xD632:
        if (holds(6))
            parseSpacingAndPadding(sprm.opcode, t, operand, offset);
        return;
    // The cell structure.
    case 0xD608: {
        // The index is chosen so that a one-byte operand is not read past its end; the test below
        // then rejects it.
        const uint32_t n = operand[1 < need ? 1 : 0];
        // The count byte must be followed by n + 1 edges of two bytes. For n = 3 that makes at
        // least 2 + 8 = 10 bytes, or nothing is changed.
        if (need < 2 || 2 + 2 * (n + 1) > need)
            return;
        t.setNumberOfCellsForRow(static_cast<int16_t>(n));
        for (uint32_t i = 0; i <= n; ++i)
            t.setPositionOfCell(static_cast<uint16_t>(i), s16(2 + 2 * i));
        uint32_t at = 2 + 2 * (n + 1);
        uint16_t remaining = static_cast<uint16_t>(need - at);
        // Descriptors may be fewer than cells. With n = 3 and 50 bytes, 40 remain after the edges,
        // so cells 0 and 1 are read and cell 2 is not touched by this loop. A tail shorter than 20
        // bytes is ignored.
        for (uint32_t i = 0; remaining >= 20 && i < n; ++i, at += 20, remaining = static_cast<uint16_t>(remaining - 20))
            parsePartOfTableCellDescriptor(t.getTableCellDescriptorReference(static_cast<uint16_t>(i)), operand + at);
        return;
    }
    case 0x7621:
        t.insertCells(operand[0], operand[1], s16(2));
        return;
    case 0x5622:
        parseFirstAndLimitIndices(first, lim, operand, offset);
        // The range becomes a start and a count, so 2 and 5 delete three cells from cell 2. The
        // test keeps a zero or negative count from reaching deleteCells.
        if (first < lim)
            t.deleteCells(first, static_cast<int16_t>(lim - first));
        return;
    case 0x7623: {
        parseFirstAndLimitIndices(first, lim, operand, offset);
        if (first >= lim)
            return;
        const int32_t width = s16(2);
        // A range that runs past the end of the row first makes the row longer, so that edge lim
        // belongs to it before the spans are measured.
        if (t.getNumberOfCells() < lim)
            t.setNumberOfCellsForRow(lim);
        // The old span must be taken before the loop moves edge lim. With edges 0, 100, 200, 300,
        // a range of 1 to 2 and a width of 150, the spans are 100 and 150: edge 2 becomes 250 and
        // edge 3 moves by 50 to 350.
        const int32_t oldSpan = narrow(t.getPositionOfCell(lim) - t.getPositionOfCell(first));
        const int32_t newSpan = narrow(width * (lim - first));
        for (uint32_t i = first; i < lim; ++i) {
            // Each edge is built on the one before it, which this loop may just have moved, so the
            // cells must be taken from left to right.
            t.setPositionOfCell(static_cast<uint16_t>(i + 1),
                                narrow(t.getPositionOfCell(static_cast<uint16_t>(i)) + width));
            WrdTableCellDescriptor& cell = t.getTableCellDescriptorReference(static_cast<uint16_t>(i));
            cell.setWidth(static_cast<int16_t>(width));
            cell.setWidthUnit(eUnitTwips);
        }
        // Starts after lim because the loop above has already placed that edge. Cells to the right
        // keep their widths and only shift.
        for (int32_t i = lim + 1; i <= t.getNumberOfCells(); ++i)
            t.setPositionOfCell(static_cast<uint16_t>(i),
                                narrow(t.getPositionOfCell(static_cast<uint16_t>(i)) + newSpan - oldSpan));
        return;
    }
    case 0x5624:
        parseFirstAndLimitIndices(first, lim, operand, offset);
        // The first cell is made even when the range is empty.
        t.getTableCellDescriptorReference(first).setIsFirstInRangeOfMergedCells(1);
        // For a range of 1 to 4, cell 1 starts the merge and cells 2 and 3 join it.
        for (uint32_t i = first + 1u; i < lim; ++i)
            t.getTableCellDescriptorReference(static_cast<uint16_t>(i)).setIsMergedWithPrecedingCell(1);
        return;
    case 0x5625:
        parseFirstAndLimitIndices(first, lim, operand, offset);
        for (uint32_t i = first; i < lim; ++i) {
            WrdTableCellDescriptor& cell = t.getTableCellDescriptorReference(static_cast<uint16_t>(i));
            cell.setIsFirstInRangeOfMergedCells(0);
            cell.setIsMergedWithPrecedingCell(0);
        }
        return;
    default:
        // The cases above all return, so only opcodes they do not name go on to the second switch.
        break;
    }
    // Per-cell modifiers.
    switch (sprm.opcode) {
    case 0xD635:
        if (!holds(5))
            return;
        parseFirstAndLimitIndices(first, lim, operand, offset);
        for (uint32_t i = first; i < lim; ++i) {
            WrdTableCellDescriptor& cell = t.getTableCellDescriptorReference(static_cast<uint16_t>(i));
            cell.setWidthUnit(static_cast<UnitEnums>(operand[2]));
            cell.setWidth(s16(3));
        }
        return;
    case 0xD62C:
    case 0xD639:
    case 0xF636:
        if (!holds(3))
            return;
        // The three opcodes share one layout, a range and then a value byte, and differ only in
        // the setting that receives it.
        parseFirstAndLimitIndices(first, lim, operand, offset);
        for (uint32_t i = first; i < lim; ++i) {
            WrdTableCellDescriptor& cell = t.getTableCellDescriptorReference(static_cast<uint16_t>(i));
            if (sprm.opcode == 0xD62C)
                cell.setVerticalCellAlignment(static_cast<VerticalCellAlignmentEnums>(operand[2]));
            else if (sprm.opcode == 0xD639)
                cell.setNoWrap(operand[2]);
            else
                cell.setFitText(operand[2]);
        }
        return;
    case 0x7629: {
        parseFirstAndLimitIndices(first, lim, operand, offset);
        // The text flow packs the three bits of a TC80's flow in its low
        // bits: 1 vertical, 3 bottom to top, 4 and 5 with the font rotated.
        const uint16_t flags = u16(2);
        for (uint32_t i = first; i < lim; ++i) {
            WrdTableCellDescriptor& cell = t.getTableCellDescriptorReference(static_cast<uint16_t>(i));
            cell.setVerticalTextFlow(flags & 1);
            cell.setBottomToTopTextFlow((flags >> 1) & 1);
            cell.setRotateFont((flags >> 2) & 1);
        }
        return;
    }
    case 0xD62B: {
        if (!holds(2))
            return;
        const unsigned flag = operand[1];
        // Of the values let through, 0 clears both merge flags, 1 marks a cell that continues a
        // vertical merge, and 3 marks its first cell, which counts as merged too. Other values
        // leave the cell as it is.
        if (flag != 0 && flag != 1 && flag != 3)
            return;
        WrdTableCellDescriptor& cell = t.getTableCellDescriptorReference(operand[0]);
        cell.setIsVerticallyMergedCell(flag != 0);
        cell.setIsFirstInSetOfVerticallyMergedCells(flag == 3);
        return;
    }
    case 0xD620:
    case 0xD62F:
    case 0xD626: {
        // The size of the border record depends on the opcode. It follows three bytes, the range
        // and the side mask, so 0xD62F needs 11 bytes in all.
        const uint32_t record = sprm.opcode == 0xD620 ? 4 : sprm.opcode == 0xD62F ? 8 : 2;
        if (!holds(3 + record))
            return;
        parseFirstAndLimitIndices(first, lim, operand, offset);
        // The border is decoded once and then copied to the chosen sides of each cell in the
        // range.
        WrdBorder border;
        if (sprm.opcode == 0xD620)
            parseBRC80(border, operand + 3, 4);
        else if (sprm.opcode == 0xD62F)
            parseBRMayBeNill(border, operand + 3, 8);
        else
            parseBRC10(border, operand + 3, 2);
        for (uint32_t i = first; i < lim; ++i)
            setBorderBasedOnFlags(operand[2], border, t.getTableCellDescriptorReference(static_cast<uint16_t>(i)));
        return;
    }
    case 0xD62D:
        if (!holds(12))
            return;
        parseFirstAndLimitIndices(first, lim, operand, offset);
        for (uint32_t i = first; i < lim; ++i)
            parseBuffer(t.getTableCellDescriptorReference(static_cast<uint16_t>(i)).getShadingReference(), operand + 2,
                        10);
        return;
    case 0x7627:
        parseFirstAndLimitIndices(first, lim, operand, offset);
        for (uint32_t i = first; i < lim; ++i)
            parseSHD80(t.getTableCellDescriptorReference(static_cast<uint16_t>(i)).getShadingReference(), operand + 2,
                       2);
        return;
    case 0xD62E:
    case 0x7628: {
        if (!holds(4))
            return;
        parseFirstAndLimitIndices(first, lim, operand, offset);
        // The cells of odd index in the range.
        for (uint32_t i = first | 1u; i < lim; i += 2) {
            // 0x7628 gives way to shading that is marked as overridden, while 0xD62E writes over
            // it.
            if (sprm.opcode == 0x7628 && t.getTableCellDescriptor(static_cast<uint16_t>(i)).isShadingOverridden())
                continue;
            parseSHD80(t.getTableCellDescriptorReference(static_cast<uint16_t>(i)).getShadingReference(), operand + 2,
                       2);
        }
        return;
    }
    case 0xD612:
    case 0xD670:
    case 0xD616:
    case 0xD671:
    case 0xD60C:
    case 0xD672: {
        // Each pair of opcodes covers its own stretch of the row: cells 0 to 21, 22 to 43, and 44
        // onwards. Entry k of the operand belongs to cell start + k.
        const uint32_t start = sprm.opcode == 0xD612 || sprm.opcode == 0xD670   ? 0
                               : sprm.opcode == 0xD616 || sprm.opcode == 0xD671 ? 22
                                                                                : 44;
        const uint32_t most = start < 44 ? 22 : 0xFFFFFFFFu;
        // Stops at whichever ends first: the stretch, the whole 10-byte entries or the row. For
        // 0xD616 in a row of 30 cells, an operand of 50 bytes shades cells 22 to 26, and one of
        // 100 bytes stops at cell 29.
        for (uint32_t k = 0; k < most && 10 * k + 10 <= need && start + k < rowEnd(t, start + k + 1); ++k)
            parseBuffer(t.getTableCellDescriptorReference(static_cast<uint16_t>(start + k)).getShadingReference(),
                        operand + 10 * k, 10);
        return;
    }
    case 0xD609:
        for (uint32_t k = 0; 2 * k + 2 <= need && k < rowEnd(t, k + 1); ++k) {
            // A skipped cell still uses up its two bytes, because k indexes both the cell and its
            // entry; the later cells keep their own colours.
            if (t.getTableCellDescriptor(static_cast<uint16_t>(k)).isShadingOverridden())
                continue;
            parseSHD80(t.getTableCellDescriptorReference(static_cast<uint16_t>(k)).getShadingReference(),
                       operand + 2 * k, 2);
        }
        return;
    case 0xD61A:
    case 0xD61B:
    case 0xD61C:
    case 0xD61D:
        for (uint32_t k = 0; 4 * k + 4 <= need && k < rowEnd(t, k + 1); ++k) {
            WrdTableCellDescriptor& cell = t.getTableCellDescriptorReference(static_cast<uint16_t>(k));
            // Each of these opcodes sets one side's colour, with four bytes per cell from cell 0.
            // The matching overridden flag is set along with it, and the border's other fields are
            // left alone.
            WrdTableCellDescriptor::WrdTableCellDescriptorOverridden& f = cell.getOverriddenReference();
            WrdBorder* border = nullptr;
            switch (sprm.opcode) {
            case 0xD61A:
                f.TopBorderColour = 1;
                border = &cell.getTopBorderReference();
                break;
            case 0xD61B:
                f.LeftBorderColour = 1;
                border = &cell.getLeftBorderReference();
                break;
            case 0xD61C:
                f.BottomBorderColour = 1;
                border = &cell.getBottomBorderReference();
                break;
            default:
                f.RightBorderColour = 1;
                border = &cell.getRightBorderReference();
                break;
            }
            parseBuffer(border->colour, operand + 4 * k, 4);
        }
        return;
    case 0xD662:
        for (uint32_t k = 0; 4 * k + 4 <= need && k < rowEnd(t, k + 1); ++k) {
            WrdTableCellDescriptor& cell = t.getTableCellDescriptorReference(static_cast<uint16_t>(k));
            cell.getOverriddenReference().BorderLineTypes = 1;
            // Each cell has four bytes, one border type per side in the order top, left, bottom,
            // right. Only the type changes; colour and the rest of each border stay.
            cell.getTopBorderReference().borderType = operand[4 * k];
            cell.getLeftBorderReference().borderType = operand[4 * k + 1];
            cell.getBottomBorderReference().borderType = operand[4 * k + 2];
            cell.getRightBorderReference().borderType = operand[4 * k + 3];
        }
        return;
    case 0xD606:
        // Only the warning is given and the target is unchanged; size has already been set, so the
        // caller still learns the operand's length.
        warn("Unimplemented sprm code 0xD606\n");
        return;
    case 0x740C:
        warn("Unimplemented sprm code 0x740C\n");
        return;
    default:
        return;
    }
}

// Modifiers other than 0xD66A act on the style's own table properties through the overload above.
// 0xD66A holds a 16-bit mask of table parts followed by a nested group, which is applied to a new
// property set for each part named. As in the other overload, size returns the bytes needed and a
// short operand changes nothing.
void WrdTapParser::applySprm(WrdStyle& style, const WrdProperty::SPRM& sprm, const unsigned char* operand,
                             unsigned short& size, const WrdObjectFactory* factory) const
{
    if (sprm.sgc != WrdProperty::eTableSPRM)
        throw CsException(2002);
    if (!operand)
        throw CsException(1004);
    if (sprm.opcode != 0xD66A) {
        applySprm(style.getTablePropsReference(), sprm, operand, size);
        return;
    }
    const uint32_t available = size;
    const uint32_t need = WrdProperty::getSizeOfSPRMParameter(sprm);
    size = static_cast<unsigned short>(need);
    // At least the two mask bytes must be there, which also keeps need - 2 below from wrapping
    // around. With exactly two bytes the group is empty, but the named parts still get a new set.
    if (need > available || need < 2)
        return;
    // The low byte comes first, so bytes 05 00 select parts 0 and 2. Bits at or above kTableParts
    // are never looked at.
    const uint16_t mask = static_cast<uint16_t>(operand[0] | operand[1] << 8);
    for (int32_t part = 0; part < WrdStyle::kTableParts; ++part) {
        if (!(mask & (1u << part)))
            continue;
        std::unique_ptr<WrdTableProperties> set(makeWrdObject<WrdTableProperties>(factory, eWrdTableProperties));
        // The same bytes are parsed again for each part, so no two parts share a property set. The
        // nested group goes through the overload for table properties, which ignores 0xD66A, so
        // groups cannot nest any deeper.
        applyGrpprl(*set, operand + 2, need - 2);
        style.takeTableProps(static_cast<WrdStyle::TablePartEnums>(part), set.get());
        // The pointer is let go only after the style has taken the set, so an exception while the
        // set is being filled still frees it.
        set.release();
    }
}

// Table formatting: the table property set with its cells and cell
// structure operations, merging, the table modifier parser and writer, and
// their round trip.
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdShading.h"
#include "formats/word/WrdTableAutoformatLookSpecifier.h"
#include "formats/word/WrdTableCellDescriptor.h"
#include "formats/word/WrdTableProperties.h"
#include "formats/word/WrdTapParser.h"
#include "formats/word/WrdTapSprmWriter.h"
#include "formats/word/WrdTextRun.h"
#include "formats/word/tests/WordTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace word_table_test {

namespace {

typedef WrdTableProperties Tap;
typedef WrdTableCellDescriptor Tc;
typedef std::vector<unsigned char> Bytes;
using wordtest::LogCapture;
using wordtest::occurrences;
using wordtest::thrown;

std::string hex(const Bytes& b)
{
    std::string s;
    char t[4];
    for (unsigned char c : b) {
        std::snprintf(t, sizeof t, "%02X ", c);
        s += t;
    }
    if (!s.empty())
        s.pop_back();
    return s;
}

Bytes written(const Tap& t)
{
    const uint16_t size = WrdTapSprmWriter::writeSPRMs(t, nullptr, false);
    Bytes out(size + 1u, 0xEE);
    EXPECT_EQ(WrdTapSprmWriter::writeSPRMs(t, reinterpret_cast<char*>(out.data()), true), size);
    EXPECT_EQ(out[size], 0xEE) << "wrote past the measured size";
    out.resize(size);
    return out;
}

void applyGroup(Tap& t, const Bytes& group, VersionEnums version = eWord2003)
{
    WrdTapParser parser;
    parser.wordVersion = version;
    EXPECT_TRUE(parser.applyGrpprl(t, group.data(), static_cast<uint32_t>(group.size())));
}

// One modifier: opcode and operand bytes (a variable one with its length
// byte first); returns the operand size the parser reports.
unsigned short apply(Tap& t, uint16_t opcode, const Bytes& operand, VersionEnums version = eWord2003)
{
    WrdProperty::SPRM sprm;
    WrdPropertyParser::parseSPRM(opcode, sprm);
    const unsigned char* at = operand.data();
    unsigned short size = static_cast<unsigned short>(operand.size());
    if (sprm.spra == 6) {
        sprm.operandLength = operand.at(0);
        ++at;
        --size;
    }
    WrdTapParser parser;
    parser.wordVersion = version;
    parser.applySprm(t, sprm, at, size);
    return size;
}

std::vector<int16_t> bounds(const Tap& t)
{
    std::vector<int16_t> v;
    for (uint32_t i = 0; i < t.getNumberOfBoundaries(); ++i)
        v.push_back(t.getPositionOfCell(static_cast<uint16_t>(i)));
    return v;
}

void row(Tap& t, const std::vector<int16_t>& positions)
{
    t.setNumberOfCellsForRow(static_cast<int16_t>(positions.size() - 1));
    for (size_t i = 0; i < positions.size(); ++i)
        t.setPositionOfCell(static_cast<uint16_t>(i), positions[i]);
}

} // namespace

TEST(WordTableProperties, FreshSetAndCellStructure)
{
    Tap t;
    EXPECT_EQ(t.getNumberOfCells(), 0);
    EXPECT_EQ(t.getNumberOfBoundaries(), 0u);
    EXPECT_EQ(t.getDefaultTableTopCellPaddingUnit(), 3);
    EXPECT_EQ(t.getDefaultTableRightCellPaddingUnit(), 3);
    EXPECT_EQ(t.getDefaultTableLeftCellPaddingUnit(), 0);
    EXPECT_EQ(t.getDefaultTableLeftCellPadding(), 108);
    EXPECT_EQ(t.getDefaultTableRightCellPadding(), 108);
    EXPECT_EQ(t.getDefaultTableTopCellPadding(), 0);
    EXPECT_FALSE(t.isAnythingOverridden());

    // Boundaries are not set on an empty list, nor past it.
    t.setPositionOfCell(0, 10);
    EXPECT_FALSE(t.isPositionOfCellsOverridden());
    EXPECT_EQ(t.getPositionOfCell(7), 0);

    // The cell reference makes the cells up to the index.
    Tc& third = t.getTableCellDescriptorReference(2);
    EXPECT_EQ(t.getNumberOfCells(), 3);
    EXPECT_EQ(bounds(t), (std::vector<int16_t>{0, 0, 0, 0}));
    EXPECT_EQ(third.getWidth(), 0);
    EXPECT_EQ(third.getWidthUnit(), eUnitTwips);
    EXPECT_TRUE(t.isCellsOverridden());
    EXPECT_TRUE(t.isNumberOfCellsOverridden());
    EXPECT_EQ(thrown([&] { t.setPositionOfCell(4, 1); }), 1005);
    t.setPositionOfCell(3, 4000);
    EXPECT_EQ(t.getPositionOfCell(3), 4000);

    // Insert: copies of the cell before, following boundaries pushed right.
    Tap ins;
    row(ins, {0, 1000, 2000});
    ins.getTableCellDescriptorReference(0).getShadingReference().pattern = 5;
    ins.insertCells(1, 2, 500);
    EXPECT_EQ(bounds(ins), (std::vector<int16_t>{0, 1000, 1500, 2000, 3000}));
    EXPECT_EQ(ins.getTableCellDescriptor(1).getShading().pattern, 5);
    EXPECT_EQ(ins.getTableCellDescriptor(2).getWidth(), 500);
    EXPECT_EQ(ins.getTableCellDescriptor(2).getWidthUnit(), eUnitTwips);
    EXPECT_FALSE(ins.getTableCellDescriptor(3).isShadingOverridden());
    EXPECT_EQ(thrown([&] { ins.insertCells(9, 1, 10); }), 1005);
    ins.insertCells(0, 1, 300);
    EXPECT_EQ(bounds(ins), (std::vector<int16_t>{0, 300, 1300, 1800, 2300, 3300}));

    // Delete: the count limited to the cells there are.
    Tap del;
    row(del, {0, 100, 300, 600});
    del.deleteCells(1, 5);
    EXPECT_EQ(del.getNumberOfCells(), 1);
    EXPECT_EQ(bounds(del), (std::vector<int16_t>{0, 100}));
    Tap mid;
    row(mid, {0, 100, 300, 600});
    mid.deleteCells(1, 1);
    EXPECT_EQ(bounds(mid), (std::vector<int16_t>{0, 100, 400}));
    mid.setNumberOfCellsForRow(0);
    EXPECT_EQ(mid.getNumberOfBoundaries(), 0u);
}

TEST(WordTableProperties, CellPaddingsCopiesMergingAndUpgrade)
{
    // The paddings of 0xD63E neither count as overridden nor compare.
    Tap a, b;
    a.setDefaultCellLeftCellPadding(50);
    a.setDefaultCellLeftCellPaddingUnit(eUnitTwips);
    EXPECT_FALSE(a.isAnythingOverridden());
    EXPECT_TRUE(a == b);
    // ... but copies carry them (values and flags).
    b = a;
    EXPECT_EQ(b.getDefaultCellLeftCellPadding(), 50);
    std::unique_ptr<Tap> copy(a.clone());
    EXPECT_EQ(copy->getDefaultCellLeftCellPadding(), 50);
    EXPECT_TRUE(copy->isDefaultCellLeftCellPaddingOverridden());

    // Copies are deep: cells, boundaries, borders.
    Tap r;
    row(r, {0, 720, 1440});
    r.getTableCellDescriptorReference(1).getTopBorderReference().borderType = 3;
    r.getTopBorderReference().lineWidth = 8;
    std::unique_ptr<Tap> c(r.clone());
    EXPECT_TRUE(*c == r);
    c->getTableCellDescriptorReference(1).getTopBorderReference().borderType = 4;
    EXPECT_EQ(r.getTableCellDescriptor(1).getTopBorder().borderType, 3);
    EXPECT_FALSE(*c == r);

    // Apply fills only what is open; accumulate lets the base win.
    Tap base;
    base.setDefaultTableOuterBottomCellSpacingUnit(eUnitTwips);
    base.setRowHeight(400);
    base.setTableBordersGiven();
    Tap open, own;
    own.setDefaultTableOuterBottomCellSpacingUnit(eUnitPercent);
    open.applyBaseProperties(base);
    own.applyBaseProperties(base);
    EXPECT_EQ(open.getDefaultTableOuterBottomCellSpacingUnit(), eUnitTwips);
    EXPECT_EQ(own.getDefaultTableOuterBottomCellSpacingUnit(), eUnitPercent);
    EXPECT_TRUE(open.isTableBordersGiven());
    own.accumulateBaseProperties(base);
    EXPECT_EQ(own.getDefaultTableOuterBottomCellSpacingUnit(), eUnitTwips);
    Tap withCells;
    withCells.applyBaseProperties(r);
    EXPECT_EQ(withCells.getNumberOfCells(), 2);
    EXPECT_EQ(withCells.getTableCellDescriptor(1).getTopBorder().borderType, 3);
    EXPECT_EQ(bounds(withCells), (std::vector<int16_t>{0, 720, 1440}));

    // Older documents: paddings from the half gap, alignment from the justification.
    struct Case
    {
        int32_t justification;
        bool biDi;
        int32_t alignment;
    } cases[] = {{2, true, 0}, {0, true, 2}, {2, false, 2}, {1, true, 1}, {0, false, 0}};
    for (const Case& k : cases) {
        Tap u;
        u.setJustification(static_cast<JustificationEnums>(k.justification));
        u.setHalfOfGapBetweenTextInAdjColOfTableRow(0x10000 + 115);
        u.upgradeToVersion10(k.biDi);
        EXPECT_EQ(u.getTableAlignment(), k.alignment) << k.justification << k.biDi;
        EXPECT_EQ(u.getDefaultTableLeftCellPadding(), 115);
        EXPECT_EQ(u.getDefaultTableRightCellPaddingUnit(), eUnitTwips);
        EXPECT_TRUE(u.isDefaultTableLeftCellPaddingUnitOverridden());
    }
    Tap rev;
    rev.setRevisionMark(0);
    EXPECT_TRUE(rev.doRevisionsExist());

    // The factory's paragraph run carries two table sets.
    WrdObjectFactory factory;
    std::unique_ptr<WrdObject> made(factory.createObject(eWrdParagraphTextRun));
    WrdParagraphTextRun* run = static_cast<WrdParagraphTextRun*>(made.get());
    ASSERT_NE(run->tableProperties, nullptr);
    ASSERT_NE(run->tableRevisionProperties, nullptr);
    run->tableProperties->setRowHeight(300);
    std::unique_ptr<WrdParagraphTextRun> runCopy(run->clone());
    EXPECT_EQ(runCopy->tableProperties->getRowHeight(), 300);
    for (WordObjectEnum kind : {eWrdTableAutoformatLookSpecifier, eWrdTableCellDescriptor, eWrdTableProperties}) {
        std::unique_ptr<WrdObject> object(factory.createObject(kind));
        EXPECT_NE(object, nullptr) << kind;
    }
}

TEST(WordTableModifiers, TableDefinitionAndStructure)
{
    // Two cells, three boundaries and one TC80 (first merged, vertical
    // alignment 1, width unit 3, width 1440, a top border).
    const Bytes tdef = {0x1C, 0x00, 0x02, 0x00, 0x00, 0xA0, 0x05, 0x40, 0x0B, 0x81, 0x06, 0xA0,
                        0x05, 0x08, 0x01, 0x06, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Tap t;
    EXPECT_EQ(apply(t, 0xD608, tdef), 0x1C);
    EXPECT_EQ(bounds(t), (std::vector<int16_t>{0, 1440, 2880}));
    const Tc& c0 = t.getTableCellDescriptor(0);
    EXPECT_EQ(c0.getIsFirstInRangeOfMergedCells(), 1);
    EXPECT_EQ(c0.getVerticalCellAlignment(), 1);
    EXPECT_EQ(c0.getWidthUnit(), eUnitTwips);
    EXPECT_EQ(c0.getWidth(), 1440);
    EXPECT_EQ(c0.getTopBorder().borderType, 1);
    EXPECT_EQ(c0.getTopBorder().colourIndex, eWord97Red);
    EXPECT_FALSE(t.getTableCellDescriptor(1).getOverridden().isAnythingOverridden());
    // Word 97: the width unit is not read.
    Tap old;
    apply(old, 0xD608, tdef, eWord97);
    EXPECT_FALSE(old.getTableCellDescriptor(0).isWidthUnitOverridden());
    EXPECT_EQ(old.getTableCellDescriptor(0).getWidthUnit(), 0);
    // Boundaries that do not fit the count: nothing.
    Tap cut;
    apply(cut, 0xD608, {0x05, 0x00, 0x02, 0x00, 0x00, 0xA0});
    EXPECT_FALSE(cut.isAnythingOverridden());

    // 0x7623: widths of a range.
    Tap w;
    row(w, {0, 500, 1000, 1500, 2000});
    apply(w, 0x7623, {1, 3, 0xE8, 0x03});
    EXPECT_EQ(bounds(w), (std::vector<int16_t>{0, 500, 1500, 2500, 3000}));
    EXPECT_EQ(w.getTableCellDescriptor(2).getWidth(), 1000);
    Tap one;
    row(one, {0, 500});
    apply(one, 0x7623, {1, 3, 0xE8, 0x03});
    EXPECT_EQ(one.getNumberOfCells(), 3);
    EXPECT_EQ(bounds(one), (std::vector<int16_t>{0, 0, 1000, 2000}));

    // 0x9601 moves the row, 0x9602 the half gap.
    Tap left;
    row(left, {100, 1100, 2100});
    left.setHalfOfGapBetweenTextInAdjColOfTableRow(108);
    apply(left, 0x9601, {200, 0});
    EXPECT_EQ(bounds(left), (std::vector<int16_t>{92, 1092, 2092}));
    Tap gap;
    row(gap, {0, 1000});
    gap.setHalfOfGapBetweenTextInAdjColOfTableRow(108);
    apply(gap, 0x9602, {150, 0});
    EXPECT_EQ(gap.getPositionOfCell(0), -42);
    EXPECT_EQ(gap.getHalfOfGapBetweenTextInAdjColOfTableRow(), 150);

    // Insert, delete and merge modifiers.
    Tap s;
    row(s, {0, 1000, 2000});
    EXPECT_EQ(thrown([&] { apply(s, 0x7621, {200, 1, 0x10, 0x00}); }), 1005);
    apply(s, 0x7621, {2, 1, 0xF4, 0x01});
    EXPECT_EQ(bounds(s), (std::vector<int16_t>{0, 1000, 2000, 2500}));
    apply(s, 0x5622, {0, 1});
    EXPECT_EQ(bounds(s), (std::vector<int16_t>{0, 1000, 1500}));
    apply(s, 0x5624, {0, 2});
    EXPECT_EQ(s.getTableCellDescriptor(0).getIsFirstInRangeOfMergedCells(), 1);
    EXPECT_EQ(s.getTableCellDescriptor(1).getIsMergedWithPrecedingCell(), 1);
    apply(s, 0x5625, {0, 2});
    EXPECT_EQ(s.getTableCellDescriptor(1).getIsMergedWithPrecedingCell(), 0);
    // Vertical merges: flag 2 does nothing, not even make the cell.
    Tap v;
    apply(v, 0xD62B, {2, 5, 2});
    EXPECT_EQ(v.getNumberOfCells(), 0);
    apply(v, 0xD62B, {2, 1, 3});
    EXPECT_EQ(v.getTableCellDescriptor(1).getIsFirstInSetOfVerticallyMergedCells(), 1);
    apply(v, 0xD62B, {2, 1, 1});
    EXPECT_EQ(v.getTableCellDescriptor(1).getIsFirstInSetOfVerticallyMergedCells(), 0);
    EXPECT_EQ(v.getTableCellDescriptor(1).getIsVerticallyMergedCell(), 1);

    // 0x7629: the text flow of a range of cells, as Word and LibreOffice
    // write it (0 across, 1 top to bottom, 3 bottom to top, 4 and 5 the
    // first two with the font rotated).
    const struct
    {
        uint8_t flow, vertical, backward, rotated;
    } flows[] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {3, 1, 1, 0}, {4, 0, 0, 1}, {5, 1, 0, 1}};
    for (const auto& f : flows) {
        Tap tf;
        row(tf, {0, 1000, 2000, 3000});
        apply(tf, 0x7629, {1, 3, f.flow, 0});
        for (uint16_t i = 1; i < 3; ++i) {
            const Tc& c = tf.getTableCellDescriptor(i);
            EXPECT_EQ(c.getVerticalTextFlow(), f.vertical) << int(f.flow);
            EXPECT_EQ(c.getBottomToTopTextFlow(), f.backward) << int(f.flow);
            EXPECT_EQ(c.getRotateFont(), f.rotated) << int(f.flow);
        }
        EXPECT_FALSE(tf.getTableCellDescriptor(0).getOverridden().isAnythingOverridden()) << int(f.flow);
    }
}

TEST(WordTableModifiers, ShadingsColoursAndBorders)
{
    // 0xD612 with 25 entries applies 22; 0xD616 on 25 cells covers 22-24.
    Bytes entries(1, 250);
    for (int k = 0; k < 25; ++k) {
        const Bytes shd = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, static_cast<unsigned char>(k), 0};
        entries.insert(entries.end(), shd.begin(), shd.end());
    }
    Tap t;
    row(t, std::vector<int16_t>(26, 0));
    apply(t, 0xD612, entries);
    EXPECT_EQ(t.getTableCellDescriptor(21).getShading().pattern, 21);
    EXPECT_FALSE(t.getTableCellDescriptor(22).isShadingOverridden());
    apply(t, 0xD616, entries);
    EXPECT_EQ(t.getTableCellDescriptor(24).getShading().pattern, 2);
    EXPECT_EQ(t.getNumberOfCells(), 25);

    // 0xD609 after 0xD612 leaves the cells shaded already.
    Tap d;
    row(d, {0, 1, 2, 3});
    apply(d, 0xD612, {10, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0});
    apply(d, 0xD609, {6, 0xE0, 0x04, 0xE0, 0x04, 0xE0, 0x04});
    EXPECT_EQ(d.getTableCellDescriptor(0).getShading().pattern, 7);
    EXPECT_EQ(d.getTableCellDescriptor(1).getShading().pattern, 1);
    EXPECT_EQ(d.getTableCellDescriptor(2).getShading().backgroundColourIndex, eWord97Yellow);

    // 0xD62E shades the odd cells of the range; 0x7628 past the row fails.
    Tap odd;
    row(odd, std::vector<int16_t>(8, 0));
    apply(odd, 0xD62E, {4, 2, 7, 0x00, 0x04});
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(odd.getTableCellDescriptor(static_cast<uint16_t>(i)).isShadingOverridden(), i == 3 || i == 5) << i;
    EXPECT_EQ(thrown([&] { apply(odd, 0x7628, {0, 9, 0x00, 0x04}); }), 1005);

    // Colours: the colour bit and only the border's colour; line types.
    Tap col;
    row(col, {0, 1, 2});
    col.getTableCellDescriptorReference(0).getTopBorderReference().lineWidth = 6;
    apply(col, 0xD61A, {7, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0});
    EXPECT_EQ(col.getTableCellDescriptor(0).getTopBorder().colour, CsColour(0xFF0000u));
    EXPECT_EQ(col.getTableCellDescriptor(0).getTopBorder().lineWidth, 6);
    EXPECT_TRUE(col.getTableCellDescriptor(0).getOverridden().TopBorderColour);
    EXPECT_FALSE(col.getTableCellDescriptor(1).getOverridden().TopBorderColour);
    apply(col, 0xD662, {4, 1, 2, 3, 4});
    EXPECT_EQ(col.getTableCellDescriptor(0).getBottomBorder().borderType, 3);
    EXPECT_TRUE(col.getTableCellDescriptor(0).getOverridden().BorderLineTypes);

    // Borders by flags: right, bottom, left, top, diagonals.
    Tap fl;
    apply(fl, 0xD620, {7, 0, 2, 0x19, 0x08, 0x03, 0x06, 0x00});
    EXPECT_EQ(fl.getNumberOfCells(), 2);
    const Tc& f1 = fl.getTableCellDescriptor(1);
    EXPECT_TRUE(f1.isRightBorderOverridden());
    EXPECT_TRUE(f1.isTopBorderOverridden());
    EXPECT_TRUE(f1.isDiagonalDownBorderOverridden());
    EXPECT_FALSE(f1.isLeftBorderOverridden());
    EXPECT_EQ(f1.getRightBorder().borderType, 3);
    apply(fl, 0xD62F, {11, 0, 1, 0x02, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(fl.getTableCellDescriptor(0).getLeftBorder().borderType, int32_t(WrdBorder::kNilBorder));

    // Table-wide spacings and paddings by sides, value and unit.
    Tap pad;
    apply(pad, 0xD634, {6, 0, 1, 0x0A, 3, 0x64, 0});
    EXPECT_EQ(pad.getDefaultTableLeftCellPadding(), 100);
    EXPECT_EQ(pad.getDefaultTableRightCellPadding(), 100);
    EXPECT_TRUE(pad.isDefaultTableRightCellPaddingUnitOverridden());
    EXPECT_FALSE(pad.isDefaultTableTopCellPaddingOverridden());
    apply(pad, 0xD632, {6, 1, 3, 0x01, 3, 0x32, 0});
    EXPECT_EQ(pad.getTableCellDescriptor(2).getTopPadding(), 50);
    // A short spacing operand is skipped.
    Tap shortPad;
    apply(shortPad, 0xD633, {5, 0, 1, 1, 3, 0});
    EXPECT_FALSE(shortPad.isAnythingOverridden());
}

// Shaded cells among cells without a shading of their own: each range's
// modifiers run to its last shaded cell, the others written as none, and
// every shaded cell reads back with its colour (a shaded cell after an
// unshaded first one was lost).
TEST(WordTableModifiers, ShadedCellsAmongUnshadedOnes)
{
    const struct
    {
        uint16_t cells;
        std::vector<uint16_t> shaded;
    } cases[] = {
        {3, {1}}, {4, {0, 2}}, {5, {4}}, {30, {3, 25}}, {50, {47}}, {30, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        Tap t;
        row(t, std::vector<int16_t>(c.cells + 1u, 0));
        for (uint16_t i : c.shaded) {
            WrdShading& s = t.getTableCellDescriptorReference(i).getShadingReference();
            s.foregroundColour = CsColour();
            s.backgroundColour = CsColour(0xFFFF00u + i);
            s.pattern = 0;
        }
        Tap back;
        applyGroup(back, written(t));
        for (uint16_t i = 0; i < c.cells; ++i) {
            const bool shaded = std::find(c.shaded.begin(), c.shaded.end(), i) != c.shaded.end();
            const Tc& cell = back.getTableCellDescriptor(i);
            if (shaded) {
                EXPECT_TRUE(cell.isShadingOverridden()) << c.cells << " " << i;
                EXPECT_EQ(cell.getShading().backgroundColour, CsColour(0xFFFF00u + i)) << c.cells << " " << i;
            } else if (cell.isShadingOverridden()) {
                // None: clear over the automatic colour (none given, or the
                // automatic index of the Word 97 form).
                const WrdShading& none = cell.getShading();
                EXPECT_TRUE(none.backgroundColour.alpha == 0 || none.backgroundColourIndex == eWord97Auto)
                    << c.cells << " " << i;
                EXPECT_EQ(none.pattern, 0) << c.cells << " " << i;
            }
        }
    }
}

// A row whose borders are its table's gives each cell side without a border
// of its own the outer border on the table's edge and the inner one inside
// it, by the row's place in its table; colours get their nearest index, and
// the row is written with the table's six borders and each cell's.
TEST(WordTableProperties, CellsTakeTheTableBordersOfTheirPlace)
{
    // Widths stand for the borders: top 1, left 2, bottom 3, right 4, inner
    // horizontal 5, inner vertical 6; cell 1's own top border 7.
    const auto make = [] {
        Tap t;
        row(t, {0, 100, 200, 300});
        WrdBorder* six[] = {&t.getTopBorderReference(),    &t.getLeftBorderReference(),
                            &t.getBottomBorderReference(), &t.getRightBorderReference(),
                            &t.getInnerHorizontalBorderReference(), &t.getInnerVerticalBorderReference()};
        for (int i = 0; i < 6; ++i) {
            six[i]->borderType = 1;
            six[i]->lineWidth = static_cast<uint8_t>(i + 1);
            six[i]->colour = CsColour(0xC00000u);
        }
        WrdBorder& own = t.getTableCellDescriptorReference(1).getTopBorderReference();
        own.borderType = 1;
        own.lineWidth = 7;
        own.colour = CsColour(0x00B050u);
        return std::unique_ptr<Tap>(t.clone());
    };
    const struct
    {
        bool first, last;
        // Each cell's top, left, bottom and right widths.
        std::string widths;
    } cases[] = {
        {true, true, "1 2 3 6|7 6 3 6|1 6 3 4"},
        {true, false, "1 2 5 6|7 6 5 6|1 6 5 4"},
        {false, false, "5 2 5 6|7 6 5 6|5 6 5 4"},
        {false, true, "5 2 3 6|7 6 3 6|5 6 3 4"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Tap> t = make();
        t->giveCellsTheTableBordersAndShading(c.first, c.last);
        EXPECT_TRUE(t->isTableBordersGiven());
        // Read back from what is written, as a reader of the .doc sees it.
        Tap back;
        applyGroup(back, written(*t));
        std::string widths;
        for (uint16_t i = 0; i < 3; ++i) {
            const Tc& cell = back.getTableCellDescriptor(i);
            for (const WrdBorder* b : {&cell.getTopBorder(), &cell.getLeftBorder(), &cell.getBottomBorder(),
                                       &cell.getRightBorder()})
                widths += std::to_string(b->lineWidth) + " ";
            widths.back() = '|';
        }
        widths.pop_back();
        EXPECT_EQ(widths, c.widths) << c.first << c.last;
        EXPECT_TRUE(back.isTableBordersGiven());
        EXPECT_EQ(back.getInnerVerticalBorder().lineWidth, 6);
        // The nearest index (red for C00000, dark cyan for 00B050) and the
        // whole colour.
        EXPECT_EQ(t->getTableCellDescriptor(0).getLeftBorder().colourIndex, eWord97Red);
        EXPECT_EQ(t->getTableCellDescriptor(1).getTopBorder().colourIndex, eWord97DarkCyan);
        EXPECT_EQ(back.getTableCellDescriptor(1).getTopBorder().colour, CsColour(0x00B050u));
        EXPECT_EQ(back.getTableCellDescriptor(2).getRightBorder().colour, CsColour(0xC00000u));
    }
    // Without table borders a cell keeps what it has.
    Tap none;
    row(none, {0, 100});
    none.giveCellsTheTableBordersAndShading(true, true);
    EXPECT_FALSE(none.getTableCellDescriptor(0).isTopBorderOverridden());
}

TEST(WordTableModifiers, ErrorsWarningsAndUnknowns)
{
    Tap t;
    WrdProperty::SPRM pap;
    WrdPropertyParser::parseSPRM(0x2405, pap);
    unsigned short size = 1;
    const unsigned char one = 1;
    EXPECT_EQ(thrown([&] { WrdTapParser().applySprm(t, pap, &one, size); }), 2002);
    WrdProperty::SPRM header;
    WrdPropertyParser::parseSPRM(0x3404, header);
    EXPECT_EQ(thrown([&] { WrdTapParser().applySprm(t, header, nullptr, size); }), 1004);
    LogCapture log;
    // 0xD606 is sized like the table definition.
    EXPECT_EQ(apply(t, 0xD606, {0x04, 0x00, 0, 0, 0}), 4);
    apply(t, 0x740C, {0, 0, 0, 0});
    apply(t, 0xD66A, {2, 0, 0});
    apply(t, 0x5499, {1, 1});
    const std::string text = log.text();
    EXPECT_EQ(occurrences(text, "Unimplemented sprm code 0xD606\n"), 1);
    EXPECT_EQ(occurrences(text, "Unimplemented sprm code 0x740C\n"), 1);
    EXPECT_EQ(occurrences(text, "WARNING"), 2);
    EXPECT_FALSE(t.isAnythingOverridden());
}

TEST(WordTableModifiers, WrittenInOrder)
{
    struct Case
    {
        std::function<void(Tap&)> set;
        std::string bytes;
    } cases[] = {
        {[](Tap&) {}, ""},
        {[](Tap& t) { t.setRowHeight(500); }, "07 94 F4 01"},
        {[](Tap& t) { row(t, {0, 100, 200, 300}); }, "08 D6 0A 00 03 00 00 64 00 C8 00 2C 01"},
        {[](Tap& t) {
             t.setTableStyleIndex(2);
             t.setCantSplit(1);
             t.setCantSplit90(1);
             t.setRevisionMark(1);
         },
         "67 D6 07 01 00 00 00 00 00 00 68 36 01 3A 56 02 00 03 34 01 66 34 01"},
        // Each form of "cannot split" alone, as it was read.
        {[](Tap& t) { t.setCantSplit(1); }, "03 34 01"},
        {[](Tap& t) { t.setCantSplit90(0); }, "66 34 00"},
        {[](Tap& t) {
             t.setDefaultTableLeftCellPadding(100);
             t.setDefaultTableLeftCellPaddingUnit(eUnitTwips);
             t.setPreferredTableWidthUnit(eUnitPercent);
         },
         "34 D6 06 00 01 02 03 64 00"},
        {[](Tap& t) { t.setVerticalPosition(eVerticalPositionText); }, "0D 36 20"},
    };
    for (const Case& c : cases) {
        Tap t;
        c.set(t);
        EXPECT_EQ(hex(written(t)), c.bytes);
    }

    // cb 50 with two TC80 when only cell 1's width is given.
    Tap w;
    row(w, {0, 100, 200, 300});
    w.getTableCellDescriptorReference(1).setWidth(100);
    const Bytes tdef = written(w);
    EXPECT_EQ(tdef[2], 50);
    EXPECT_EQ(tdef[3], 0);

    // Vertical alignments 0 0 1 1 0 give three runs; two merge ranges.
    Tap va;
    row(va, {0, 1, 2, 3, 4, 5});
    const int alignments[] = {0, 0, 1, 1, 0};
    for (uint16_t i = 0; i < 5; ++i)
        va.getTableCellDescriptorReference(i).setVerticalCellAlignment(
            static_cast<VerticalCellAlignmentEnums>(alignments[i]));
    va.getTableCellDescriptorReference(0).setIsFirstInRangeOfMergedCells(1);
    va.getTableCellDescriptorReference(1).setIsMergedWithPrecedingCell(1);
    va.getTableCellDescriptorReference(2).setIsFirstInRangeOfMergedCells(1);
    va.getTableCellDescriptorReference(3).setIsMergedWithPrecedingCell(1);
    va.getTableCellDescriptorReference(4).setIsVerticallyMergedCell(1);
    Bytes cells(WrdTapSprmWriter::writeTableCellDescriptor(va, nullptr, false));
    WrdTapSprmWriter::writeTableCellDescriptor(va, reinterpret_cast<char*>(cells.data()), true);
    EXPECT_EQ(hex(cells), "24 56 00 02 24 56 02 04 2C D6 03 00 02 00 2C D6 03 02 04 01 2C D6 03 04 05 00 "
                          "2B D6 02 04 01");

    // 23 cells, only cell 0 shaded: 0xD612 and 0xD670 for it, no 0xD671
    // (no cell from 22 on is shaded): the vertical alignments follow.
    Tap many;
    row(many, std::vector<int16_t>(24, 0));
    many.getTableCellDescriptorReference(0).getShadingReference().pattern = 1;
    Bytes g(WrdTapSprmWriter::writeTableCellDescriptor(many, nullptr, false));
    WrdTapSprmWriter::writeTableCellDescriptor(many, reinterpret_cast<char*>(g.data()), true);
    ASSERT_GE(g.size(), 29u);
    EXPECT_EQ(hex(Bytes(g.begin(), g.begin() + 3)), "12 D6 0A");
    EXPECT_EQ(hex(Bytes(g.begin() + 13, g.begin() + 16)), "70 D6 0A");
    EXPECT_EQ(hex(Bytes(g.begin() + 26, g.begin() + 29)), "2C D6 03");

    // Shaded cells from 22 on go in both forms, the plain one first, as for
    // the first range: LibreOffice reads only the plain one.
    Tap wide;
    row(wide, std::vector<int16_t>(25, 0));
    wide.getTableCellDescriptorReference(23).getShadingReference().pattern = 1;
    Bytes wg(WrdTapSprmWriter::writeTableCellDescriptor(wide, nullptr, false));
    WrdTapSprmWriter::writeTableCellDescriptor(wide, reinterpret_cast<char*>(wg.data()), true);
    ASSERT_GE(wg.size(), 46u);
    EXPECT_EQ(hex(Bytes(wg.begin(), wg.begin() + 3)), "16 D6 14");
    EXPECT_EQ(hex(Bytes(wg.begin() + 23, wg.begin() + 26)), "71 D6 14");
    EXPECT_EQ(hex(Bytes(wg.begin() + 3, wg.begin() + 23)), hex(Bytes(wg.begin() + 26, wg.begin() + 46)));
    Tap wideBack;
    row(wideBack, std::vector<int16_t>(25, 0));
    applyGroup(wideBack, wg);
    EXPECT_EQ(wideBack.getTableCellDescriptor(23).getShading().pattern, 1);

    // A cell border the 20-byte record cannot carry (its own colour) follows
    // in full, and reads back the same.
    Tap own;
    row(own, {0, 100, 200});
    for (uint16_t i = 0; i < 2; ++i) {
        WrdBorder& b = own.getTableCellDescriptorReference(i).getTopBorderReference();
        b.borderType = 1;
        b.lineWidth = 4;
        b.colour = CsColour(0x123456u);
    }
    const Bytes ownGroup = written(own);
    EXPECT_NE(hex(ownGroup).find("2F D6 0B 00 02 01 12 34 56 00 04 01 00 00"), std::string::npos) << hex(ownGroup);
    Tap ownBack;
    applyGroup(ownBack, ownGroup);
    EXPECT_EQ(ownBack.getTableCellDescriptor(1).getTopBorder().colour, CsColour(0x123456u));

    // A row without cells but with the cell flag writes no cell modifier.
    Tap empty;
    empty.getTableCellDescriptorReference(0);
    empty.setNumberOfCellsForRow(0);
    EXPECT_EQ(WrdTapSprmWriter::writeTableCellDescriptor(empty, nullptr, false), 0);
}

// Random rows written and read back come back equal. Left out, as they do
// not survive by design: InvalidAutoFit and TableVerticalTextFlow (never
// written), the half gap and cell positions beyond 16 bits, a revision
// flag, author or date alone, a unit without its value where the writer
// needs the value, cells whose basic properties are given but not those of
// the cells before them (the table definition carries every cell up to the
// last one given), a shading, colour or line type given to some cells only
// (their modifiers cover whole rows), nil borders in the six-border form, and
// a cell border whose own colour disagrees with a colour index other than
// automatic (the full border record read last carries no index).
TEST(WordTableModifiers, RandomRowsRoundTrip)
{
    std::mt19937 r(65);
    auto u16 = [&r] { return static_cast<uint16_t>(r()); };
    auto s16 = [&r] { return static_cast<int16_t>(r()); };
    auto u8 = [&r] { return static_cast<uint8_t>(r()); };
    auto bit = [&r] { return static_cast<unsigned short>(r() % 2); };
    auto border80 = [&](WrdBorder& b) {
        b.borderType = static_cast<int32_t>(1 + r() % 25);
        b.lineWidth = u8();
        b.space = static_cast<uint8_t>(r() % 32);
        b.colourIndex = static_cast<Word97ColorEnums>(r() % 17);
        WrdProperty::convertWord97ColorEnumToColor(b.colourIndex, b.colour);
        b.shadow = bit();
        b.frame = bit();
    };
    auto border = [&](WrdBorder& b) {
        border80(b);
        b.colour = CsColour(static_cast<uint32_t>(r()));
        b.colour.alpha = r() % 2 ? 255 : 0;
    };
    auto shading = [&](WrdShading& s) {
        s.pattern = static_cast<int32_t>(r() % 63);
        s.foregroundColour = CsColour(static_cast<uint32_t>(r()));
        s.backgroundColour = CsColour(static_cast<uint32_t>(r()));
    };
    auto date = [&r](WrdDateTime& d) {
        d.minutes = static_cast<uint16_t>(r() % 60);
        d.hours = static_cast<uint16_t>(r() % 24);
        d.dayOfMonth = static_cast<uint16_t>(1 + r() % 28);
        d.month = static_cast<uint16_t>(1 + r() % 12);
        d.year = static_cast<uint16_t>(r() % 200);
        d.weekday = static_cast<int32_t>(r() % 7);
    };
    std::vector<std::function<void(Tap&)>> setters = {
        [&](Tap& t) {
            t.setRevisionMark(bit());
            t.setAuthorIDForRevision(u16());
            date(t.getDttmRevisionMarkReference());
        },
        [&](Tap& t) { t.setTableStyleIndex(u16()); },
        [&](Tap& t) { t.setHalfOfGapBetweenTextInAdjColOfTableRow(u16()); },
        [&](Tap& t) { t.setRowHeight(s16()); },
        [&](Tap& t) { t.setJustification(static_cast<JustificationEnums>(u8())); },
        [&](Tap& t) {
            t.setPreferredTableWidthUnit(static_cast<UnitEnums>(u8()));
            t.setPreferredTableWidth(s16());
        },
        [&](Tap& t) {
            t.setWidthIndentUnit(static_cast<UnitEnums>(u8()));
            t.setWidthIndent(s16());
        },
        [&](Tap& t) {
            t.setWidthOfInvisibleCellBeforeUnit(static_cast<UnitEnums>(u8()));
            t.setWidthOfInvisibleCellBefore(s16());
            t.setWidthOfInvisibleCellAfterUnit(static_cast<UnitEnums>(u8()));
            t.setWidthOfInvisibleCellAfter(s16());
        },
        [&](Tap& t) {
            t.setDefaultTableTopCellPadding(s16());
            t.setDefaultTableTopCellPaddingUnit(static_cast<UnitEnums>(u8()));
            t.setDefaultTableRightCellPadding(s16());
            t.setDefaultTableRightCellPaddingUnit(static_cast<UnitEnums>(u8()));
        },
        [&](Tap& t) {
            t.setDefaultTableLeftCellSpacing(s16());
            t.setDefaultTableLeftCellSpacingUnit(static_cast<UnitEnums>(u8()));
            t.setDefaultTableOuterBottomCellPadding(s16());
            t.setDefaultTableOuterBottomCellPaddingUnit(static_cast<UnitEnums>(u8()));
            t.setDefaultTableOuterTopCellSpacing(s16());
            t.setDefaultTableOuterTopCellSpacingUnit(static_cast<UnitEnums>(u8()));
        },
        [&](Tap& t) {
            t.setVerticalPosition(static_cast<VerticalPositionEnums>(r() % 3));
            t.setHorizontalPosition(static_cast<HorizontalPositionEnums>(r() % 3));
        },
        [&](Tap& t) { t.setVerticalCellAlignment(static_cast<VerticalCellAlignmentEnums>(u8())); },
        [&](Tap& t) { t.setTableAlignment(static_cast<TableAlignmentEnums>(u16())); },
        [&](Tap& t) {
            t.setAbsoluteHorizontalPosition(s16());
            t.setAbsoluteVerticalPosition(s16());
        },
        [&](Tap& t) {
            t.setLeftDistanceFromText(u16());
            t.setTopDistanceFromText(u16());
            t.setRightDistanceFromText(u16());
            t.setBottomDistanceFromText(u16());
        },
        [&](Tap& t) {
            t.setAutoFit(bit());
            t.setKeepWithFollowing(bit());
            t.setNeverBeenAutoFit(bit());
        },
        [&](Tap& t) { t.setCantSplit(u8()); },
        [&](Tap& t) { t.setCantSplit90(u8()); },
        [&](Tap& t) { t.setTableHeader(u8()); },
        [&](Tap& t) {
            t.setBiDirectional(bit());
            t.setRightToLeft(bit());
        },
        [&](Tap& t) {
            t.setDoNotAllowOverlap(u8());
            t.setDoNotWrapText(u8());
            t.setNumberOfRowsInRowBand(u8());
            t.setNumberOfColumnsInColumnBand(u8());
        },
        [&](Tap& t) {
            WrdTableAutoformatLookSpecifier& l = t.getTableAutoformatLookSpecifierReference();
            l.formatIndex = s16();
            l.borders = bit();
            l.headerRows = bit();
            l.lastColumn = bit();
            l.noRowBands = bit();
            l.noColumnBands = bit();
            l.unused = u8() & 0x1F;
        },
        [&](Tap& t) { shading(t.getShadingReference()); },
        [&](Tap& t) {
            t.setTableBordersGiven();
            for (WrdBorder* b : {&t.getTopBorderReference(), &t.getLeftBorderReference(), &t.getBottomBorderReference(),
                                 &t.getRightBorderReference(), &t.getInnerHorizontalBorderReference(),
                                 &t.getInnerVerticalBorderReference()})
                border(*b);
            // The six-border form carries the colour index of the 80 form.
        },
        [&](Tap& t) {
            border(t.getLeftBorderReference());
            border(t.getInnerVerticalBorderReference());
            t.getLeftBorderReference().colourIndex = eWord97Auto;
            t.getInnerVerticalBorderReference().colourIndex = eWord97Auto;
        },
        [&](Tap& t) {
            border(t.getDiagonalDownBorderReference());
            t.getDiagonalDownBorderReference().colourIndex = eWord97Auto;
            if (r() % 2) {
                border(t.getDiagonalUpBorderReference());
                t.getDiagonalUpBorderReference().colourIndex = eWord97Auto;
            }
        },
        [&](Tap& t) {
            // A row: boundaries, cells up to k with their whole TC80, then
            // modifiers that cover every cell.
            const int16_t n = static_cast<int16_t>(1 + r() % 30);
            t.setNumberOfCellsForRow(n);
            for (int16_t i = 0; i <= n; ++i)
                t.setPositionOfCell(static_cast<uint16_t>(i), s16());
            const int k = static_cast<int>(r() % (n + 1)) - 1;
            const bool colours = k == n - 1 && r() % 2, lineTypes = k == n - 1 && r() % 2, shade = r() % 2;
            for (int16_t i = 0; i < n; ++i) {
                Tc& c = t.getTableCellDescriptorReference(static_cast<uint16_t>(i));
                c.setVerticalCellAlignment(static_cast<VerticalCellAlignmentEnums>(r() % 4));
                if (i <= k) {
                    c.setIsFirstInRangeOfMergedCells(bit());
                    c.setIsMergedWithPrecedingCell(bit());
                    c.setVerticalTextFlow(bit());
                    c.setBottomToTopTextFlow(bit());
                    c.setRotateFont(bit());
                    const unsigned vm = static_cast<unsigned>(r() % 3);
                    c.setIsVerticallyMergedCell(vm != 0);
                    c.setIsFirstInSetOfVerticallyMergedCells(vm == 2);
                    c.setWidthUnit(static_cast<UnitEnums>(r() % 8));
                    c.setFitText(bit());
                    c.setNoWrap(bit());
                    c.setWidth(s16());
                    border80(c.getTopBorderReference());
                    border80(c.getLeftBorderReference());
                    border80(c.getBottomBorderReference());
                    border80(c.getRightBorderReference());
                    if (colours) {
                        c.getOverriddenReference().TopBorderColour = 1;
                        c.getOverriddenReference().RightBorderColour = 1;
                        // A colour of its own goes with the automatic colour index.
                        c.getTopBorderReference().colour = CsColour(static_cast<uint32_t>(r()));
                        c.getTopBorderReference().colourIndex = eWord97Auto;
                        c.getRightBorderReference().colour = CsColour(static_cast<uint32_t>(r()));
                        c.getRightBorderReference().colourIndex = eWord97Auto;
                    }
                    if (lineTypes)
                        c.getOverriddenReference().BorderLineTypes = 1;
                }
                if (shade) {
                    shading(c.getShadingReference());
                    c.getShadingReference().foregroundColourIndex = eWord97Auto;
                    c.getShadingReference().backgroundColourIndex = eWord97Auto;
                }
                if (r() % 3 == 0) {
                    c.setLeftPadding(s16());
                    c.setLeftPaddingUnit(static_cast<UnitEnums>(u8()));
                    c.setBottomSpacing(s16());
                    c.setBottomSpacingUnit(static_cast<UnitEnums>(u8()));
                }
                if (r() % 4 == 0) {
                    border(c.getDiagonalUpBorderReference());
                    c.getDiagonalUpBorderReference().colourIndex = eWord97Auto;
                }
            }
        },
    };
    int failures = 0;
    for (int i = 0; i < 3000 && failures < 5; ++i) {
        Tap original;
        for (const auto& set : setters)
            if (r() % 4 == 0)
                set(original);
        Tap back;
        applyGroup(back, written(original));
        if (!(back == original)) {
            ++failures;
            ADD_FAILURE() << "row " << i << " group " << hex(written(original));
        }
    }
}

}  // namespace word_table_test

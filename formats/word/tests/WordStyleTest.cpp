// Styles and the style sheet: slots and the default style, the built-in
// styles of a new document, table parts, copies, and the resolution of
// runs, paragraphs and tables along the based-on chains.
#include "formats/storage/SsrwOOVectorStream.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdParser.h"
#include "formats/word/WrdRecordWriter.h"
#include "formats/word/WrdStyle.h"
#include "formats/word/WrdStyleSheet.h"
#include "formats/word/WrdTableProperties.h"
#include "formats/word/tests/WordTestSupport.h"
#include "foundation/base/CsString.h"

#include <gtest/gtest.h>

#include <memory>

namespace word_style_test {

namespace {

using wordtest::thrown;
typedef WrdCharacterProperties Chp;
typedef WrdParagraphProperties Pap;

CsString text(const char* s)
{
    CsString t;
    t.append(s);
    return t;
}

std::unique_ptr<WrdStyleSheet> newSheet()
{
    WrdObjectFactory factory;
    std::unique_ptr<WrdStyleSheet> sheet(static_cast<WrdStyleSheet*>(factory.createObject(eWrdStyleSheet)));
    sheet->xpDefaults(text("Normal"), text("Default Paragraph Font"), text("Table Normal"), text("No List"));
    return sheet;
}

} // namespace

TEST(WordStyleSheet, SlotsDefaultsAndCopies)
{
    std::unique_ptr<WrdStyleSheet> sheet = newSheet();
    ASSERT_EQ(sheet->getNumberOfStyles(), 15u);
    EXPECT_EQ(&sheet->getStyle(4095), &sheet->getDefaultStyle());
    EXPECT_NE(&sheet->getStyle(3), &sheet->getDefaultStyle());
    EXPECT_FALSE(sheet->getStyle(3).defined);
    const WrdStyle& normal = sheet->getStyle(0);
    EXPECT_TRUE(normal.defined);
    EXPECT_TRUE(normal.name == "Normal");
    EXPECT_EQ(normal.getPrimaryCharProps().getFontSize(), 24);
    EXPECT_TRUE(normal.getPrimaryCharProps().getOverridden().LanguageIDForBiText);
    EXPECT_EQ(sheet->getStyle(10).styleType, WrdStyle::eCharacterStyle);
    EXPECT_TRUE(sheet->getStyle(10).hidden);
    const WrdStyle& table = sheet->getStyle(11);
    EXPECT_EQ(table.builtInIdentifier, 105);
    EXPECT_EQ(table.getTableProps().getDefaultTableLeftCellPadding(), 108);
    EXPECT_TRUE(table.getTableProps().isWidthIndentUnitOverridden());
    EXPECT_EQ(sheet->getStyle(12).styleType, WrdStyle::eNumberingStyle);
    EXPECT_EQ(sheet->getPredefinedStyleInfo(ePredefinedHeading1), 1);
    EXPECT_EQ(thrown([&] { sheet->getPredefinedStyleInfo(eNumberOfPredefinedStyles); }), 1005);

    // Table parts belong to table styles only.
    WrdStyle& tableStyle = sheet->getStyleReference(11);
    WrdStyle& paragraphStyle = sheet->getStyleReference(0);
    EXPECT_EQ(thrown([&] { paragraphStyle.isTablePartDefinedForTableProperties(WrdStyle::eFirstRow); }), 1004);
    EXPECT_EQ(thrown([&] { tableStyle.getParaProps(WrdStyle::eFirstRow); }), 1004);
    Pap* part = new Pap();
    part->setJustification(eJustifyCenter);
    tableStyle.takeParaProps(WrdStyle::eFirstRow, part);
    tableStyle.takeTableProps(WrdStyle::eLastColumn, new WrdTableProperties());
    tableStyle.autoRedefine = 1;
    std::unique_ptr<WrdStyle> copy(tableStyle.clone());
    EXPECT_TRUE(copy->isTablePartDefinedForParagraphProperties(WrdStyle::eFirstRow));
    EXPECT_TRUE(copy->isTablePartDefinedForTableProperties(WrdStyle::eLastColumn));
    EXPECT_FALSE(copy->isTablePartDefinedForCharacterProperties(WrdStyle::eFirstRow));
    EXPECT_EQ(copy->getParaProps(WrdStyle::eFirstRow).getJustification(), eJustifyCenter);
    EXPECT_NE(&copy->getParaProps(WrdStyle::eFirstRow), part);
    EXPECT_TRUE(copy->autoRedefine);

    // A sheet assigned from another keeps its default style and takes the
    // other's styles, fonts and predefined style information.
    WrdStyleSheet other(nullptr);
    other.getDefaultStyleReference().name = text("mine");
    sheet->getPredefinedStyleInfoReference(ePredefinedHeading1) = 0;
    sheet->defaultAsciiFont = 3;
    other = *sheet;
    EXPECT_TRUE(other.getDefaultStyle().name == "mine");
    EXPECT_EQ(other.getPredefinedStyleInfo(ePredefinedHeading1), 0);
    EXPECT_EQ(other.defaultAsciiFont, 3);
    EXPECT_TRUE(other.getStyle(11).isTablePartDefinedForTableProperties(WrdStyle::eLastColumn));
    std::unique_ptr<WrdStyleSheet> cloned(other.clone());
    EXPECT_TRUE(cloned->getDefaultStyle().name == "mine");
    EXPECT_EQ(cloned->getNumberOfStyles(), 15u);
    WrdStyle& added = cloned->addStyle();
    EXPECT_EQ(cloned->getNumberOfStyles(), 16u);
    EXPECT_FALSE(added.defined);
    EXPECT_EQ(added.basedOn, WrdStyle::kNoStyle);
}

TEST(WordStyleSheet, ResolvingRunsParagraphsAndTables)
{
    std::unique_ptr<WrdStyleSheet> sheet = newSheet();
    // A run of style-0 paragraph without a character style: Normal's values
    // unless the run sets them.
    Chp run;
    run.setLanguageIDForBiText(static_cast<LanguageIDEnums>(1037));
    sheet->resolve(run, 0);
    EXPECT_EQ(run.getFontSize(), 24);
    EXPECT_EQ(run.getLanguageIDForDefaultText(), 1033);
    EXPECT_EQ(run.getLanguageIDForFarEastAsianText(), 1033);
    EXPECT_EQ(run.getLanguageIDForBiText(), 1037);

    // A character style (slot 1, based on slot 10) defining bold: a run that
    // follows its paragraph style's properties takes the style's set, but
    // keeps its special character.
    WrdStyle& strong = sheet->getStyleReference(1);
    strong.styleType = WrdStyle::eCharacterStyle;
    strong.basedOn = 10;
    strong.defined = 1;
    strong.getPrimaryCharPropsReference().setBold(Chp::eOn);
    Chp linked;
    linked.setStyleIndex(1);
    linked.setBold(Chp::eOff);
    linked.setUseParagraphStylesProperties(1);
    linked.setSpecialCharacter(1);
    sheet->resolve(linked, 0);
    EXPECT_EQ(linked.getBold(), Chp::eOn);
    EXPECT_EQ(linked.getSpecialCharacter(), 1);
    EXPECT_EQ(linked.getFontSize(), 24);
    // Without that flag the run's own setting wins.
    Chp own;
    own.setStyleIndex(1);
    own.setBold(Chp::eOff);
    sheet->resolve(own, 0);
    EXPECT_EQ(own.getBold(), Chp::eOff);

    // Paragraphs: the table style's chain when the paragraph names one.
    WrdStyle& heading = sheet->getStyleReference(2);
    heading.basedOn = 0;
    heading.defined = 1;
    heading.getPrimaryParaPropsReference().setSpaceBefore(240);
    heading.getPrimaryParaPropsReference().setJustification(eJustifyCenter);
    sheet->getStyleReference(0).getPrimaryParaPropsReference().setLeftIndent(100);
    Pap p;
    p.setParagraphStyleIndex(2);
    p.setJustification(eJustifyRight);
    sheet->resolve(p);
    EXPECT_EQ(p.getSpaceBefore(), 240u);
    EXPECT_EQ(p.getLeftIndent(), 100);
    EXPECT_EQ(p.getJustification(), eJustifyRight);
    Pap inTable;
    inTable.setParagraphStyleIndex(2);
    inTable.setTableStyleIndex(11);
    sheet->resolve(inTable);
    EXPECT_FALSE(inTable.isSpaceBeforeOverridden());

    // Tables keep what they set.
    WrdTableProperties t;
    t.setTableStyleIndex(11);
    t.setDefaultTableLeftCellPadding(50);
    sheet->resolve(t);
    EXPECT_EQ(t.getDefaultTableLeftCellPadding(), 50);
    EXPECT_EQ(t.getDefaultTableRightCellPadding(), 108);
    EXPECT_TRUE(t.isWidthIndentUnitOverridden());

    // How far up the chain a property is set.
    Pap level;
    level.setParagraphStyleIndex(2);
    EXPECT_EQ(sheet->resolutionLevel(level, &Pap::isSpaceBeforeOverridden), 1);
    EXPECT_EQ(sheet->resolutionLevel(level, &Pap::isLeftIndentOverridden), 2);
    EXPECT_EQ(sheet->resolutionLevel(level, &Pap::isIndexToListOverridden), 0xFFFF);
    level.setIndexToList(1);
    EXPECT_EQ(sheet->resolutionLevel(level, &Pap::isIndexToListOverridden), 0);

    // A cycle of based-on links ends the walk.
    for (uint16_t i = 4; i < 7; ++i)
        sheet->getStyleReference(i).basedOn = static_cast<uint16_t>(i == 6 ? 4 : i + 1);
    sheet->getStyleReference(5).getPrimaryParaPropsReference().setRightIndent(70);
    Pap cycle;
    cycle.setParagraphStyleIndex(4);
    sheet->resolve(cycle);
    EXPECT_EQ(cycle.getRightIndent(), 70);
    EXPECT_EQ(sheet->resolutionLevel(cycle, &Pap::isKeepOnOnePageOverridden), 0xFFFF);
    Chp cycleRun;
    cycleRun.setStyleIndex(4);
    sheet->resolve(cycleRun, 4);
    EXPECT_EQ(cycleRun.getFontSize(), 20);
}

// A run in a table: the table style's chain (its own character sets only)
// lies over the defaults and under the paragraph style's; an index naming a
// style of another kind adds nothing.
TEST(WordStyleSheet, RunsInATableTakeItsStyleUnderTheParagraphStyle)
{
    std::unique_ptr<WrdStyleSheet> sheet = newSheet();
    sheet->getStyleReference(11).getPrimaryCharPropsReference().setItalic(Chp::eOn);
    WrdStyle& table = sheet->getStyleReference(13);
    table.defined = 1;
    table.styleType = WrdStyle::eTableStyle;
    table.basedOn = 11;
    table.getPrimaryCharPropsReference().setBold(Chp::eOn);
    table.getPrimaryCharPropsReference().setFontSize(32);
    table.getPrimaryCharPropsReference().setFontIndexForASCIIText(2);
    Chp run;
    run.setFontIndexForASCIIText(5);
    sheet->resolve(run, 0, 13);
    EXPECT_EQ(run.getBold(), Chp::eOn);
    EXPECT_EQ(run.getItalic(), Chp::eOn);
    EXPECT_EQ(run.getFontSize(), 24); // Normal's own
    EXPECT_EQ(run.getFontIndexForASCIIText(), 5);
    for (uint16_t other : {uint16_t(0), uint16_t(10), WrdStyle::kNoStyle, uint16_t(300)})
    {
        Chp plain;
        sheet->resolve(plain, 0, other);
        EXPECT_EQ(plain.getBold(), Chp::eOff) << other;
        EXPECT_EQ(plain.getFontSize(), 24) << other;
    }
}

// A cell's conditional parts lie over the table style's own sets, the first
// row over the first column, along the chain part by part; a part's set
// where the cell is not in that part adds nothing.
TEST(WordStyleSheet, TableStylePartsInWordsOrder)
{
    std::unique_ptr<WrdStyleSheet> sheet = newSheet();
    WrdStyle& base = sheet->getStyleReference(13);
    base.defined = 1;
    base.styleType = WrdStyle::eTableStyle;
    base.basedOn = 11;
    Chp* baseFirstRow = new Chp();
    baseFirstRow->setItalic(Chp::eOn);
    base.takeCharProps(WrdStyle::eFirstRow, baseFirstRow);
    WrdStyle& table = sheet->getStyleReference(14);
    table.defined = 1;
    table.styleType = WrdStyle::eTableStyle;
    table.basedOn = 13;
    table.getPrimaryCharPropsReference().setColor97(eWord97Blue);
    Chp* firstColumn = new Chp();
    firstColumn->setColor97(eWord97Red);
    firstColumn->setBold(Chp::eOn);
    table.takeCharProps(WrdStyle::eFirstColumn, firstColumn);
    Chp* firstRow = new Chp();
    firstRow->setColor97(eWord97Green);
    table.takeCharProps(WrdStyle::eFirstRow, firstRow);
    Pap* lastRow = new Pap();
    lastRow->setSpaceBefore(120);
    table.takeParaProps(WrdStyle::eLastRow, lastRow);
    const uint16_t row = 1u << WrdStyle::eFirstRow, column = 1u << WrdStyle::eFirstColumn;
    const struct
    {
        uint16_t parts;
        Word97ColorEnums colour;
        bool bold, italic;
    } cases[] = {{0, eWord97Blue, false, false},
                 {column, eWord97Red, true, false},
                 {row, eWord97Green, false, true},
                 {static_cast<uint16_t>(row | column), eWord97Green, true, true}};
    for (const auto& c : cases)
    {
        Chp run;
        sheet->resolve(run, 0, 14, c.parts);
        EXPECT_EQ(run.getColor97(), c.colour) << c.parts;
        EXPECT_EQ(run.getBold() == Chp::eOn, c.bold) << c.parts;
        EXPECT_EQ(run.getItalic() == Chp::eOn, c.italic) << c.parts;
    }
    Pap in, last;
    last.setParagraphStyleIndex(0);
    sheet->resolve(in, 14, row);
    sheet->resolve(last, 14, 1u << WrdStyle::eLastRow);
    EXPECT_FALSE(in.isSpaceBeforeOverridden());
    EXPECT_EQ(last.getSpaceBefore(), 120u);
}

// A .doc has no document defaults: the fold lays what they state beyond a
// fresh set's values into the paragraph styles based on none, under what
// each sets itself; styles based on others, character, table and list
// styles and empty slots keep their sets, and defaults of a .doc's own
// values change nothing. A cell paragraph gets the table style's settings
// that the fold would hide under its chain's root.
TEST(WordStyleSheet, DefaultsFoldedIntoStylesBasedOnNone)
{
    const auto withDefaults = [](bool beyondFresh) {
        std::unique_ptr<WrdStyleSheet> sheet = newSheet();
        const auto define = [&](uint16_t i, uint32_t type, uint16_t basedOn) -> WrdStyle& {
            WrdStyle& s = sheet->getStyleReference(i);
            s.defined = 1;
            s.styleType = type;
            s.basedOn = basedOn;
            return s;
        };
        define(1, WrdStyle::eParagraphStyle, 0).getPrimaryParaPropsReference().setSpaceAfter(0);
        WrdStyle& plain = define(2, WrdStyle::eParagraphStyle, WrdStyle::kNoStyle);
        plain.getPrimaryParaPropsReference().setSpaceAfter(60);
        plain.getPrimaryCharPropsReference().setFontSize(28);
        define(3, WrdStyle::eCharacterStyle, 10).getPrimaryCharPropsReference().setItalic(Chp::eOn);
        Pap& grid = define(13, WrdStyle::eTableStyle, 11).getPrimaryParaPropsReference();
        grid.setSpaceAfter(0);
        grid.getLineSpaceReference().spacing = 240;
        grid.setJustification(eJustifyCenter);
        // A .doc's own values (left, widow control, single lines, no bold)
        // and, beyond them, 10 points after, 1.15 lines, 11 points, font 3.
        Pap& paragraph = sheet->getDefaultStyleReference().getPrimaryParaPropsReference();
        Chp& run = sheet->getDefaultStyleReference().getPrimaryCharPropsReference();
        paragraph.setJustification(eJustifyLeft);
        paragraph.setWidowed(1);
        paragraph.getLineSpaceReference().spacing = 240;
        run.setBold(Chp::eOff);
        run.setFontSize(20);
        if (beyondFresh)
        {
            paragraph.setSpaceAfter(200);
            paragraph.getLineSpaceReference().spacing = 276;
            run.setFontSize(22);
            run.setFontIndexForASCIIText(3);
        }
        return sheet;
    };

    const std::unique_ptr<WrdStyleSheet> sheet = withDefaults(true);
    std::unique_ptr<WrdStyleSheet> folded(sheet->clone());
    folded->foldDefaultsIntoRootStyles();
    const Pap& normal = folded->getStyle(0).getResolvedParaProps();
    const Chp& normalRun = folded->getStyle(0).getResolvedCharProps();
    EXPECT_EQ(normal.getSpaceAfter(), 200u);
    EXPECT_EQ(normal.getLineSpace().spacing, 276);
    EXPECT_FALSE(normal.isJustificationOverridden());
    EXPECT_FALSE(normal.isWidowedOverridden());
    EXPECT_EQ(normalRun.getFontSize(), 24); // its own
    EXPECT_EQ(normalRun.getFontIndexForASCIIText(), 3);
    EXPECT_FALSE(normalRun.getOverridden().Bold);
    const Pap& plain = folded->getStyle(2).getResolvedParaProps();
    EXPECT_EQ(plain.getSpaceAfter(), 60u);
    EXPECT_EQ(plain.getLineSpace().spacing, 276);
    EXPECT_EQ(folded->getStyle(2).getResolvedCharProps().getFontSize(), 28);
    EXPECT_EQ(folded->getStyle(2).getResolvedCharProps().getFontIndexForASCIIText(), 3);
    for (uint16_t i : {1, 3, 4, 10, 11, 12, 13})
    {
        EXPECT_TRUE(folded->getStyle(i).getResolvedParaProps() == sheet->getStyle(i).getResolvedParaProps()) << i;
        EXPECT_TRUE(folded->getStyle(i).getResolvedCharProps() == sheet->getStyle(i).getResolvedCharProps()) << i;
    }
    const std::unique_ptr<WrdStyleSheet> own = withDefaults(false);
    std::unique_ptr<WrdStyleSheet> ownFolded(own->clone());
    ownFolded->foldDefaultsIntoRootStyles();
    for (uint16_t i = 0; i < 15; ++i)
    {
        EXPECT_TRUE(ownFolded->getStyle(i).getResolvedParaProps() == own->getStyle(i).getResolvedParaProps()) << i;
        EXPECT_TRUE(ownFolded->getStyle(i).getResolvedCharProps() == own->getStyle(i).getResolvedCharProps()) << i;
    }

    // Cell paragraphs: the paragraph style, the table style; what comes
    // back (the table style's justification is never hidden: the
    // defaults leave it at a .doc's own).
    struct Case
    {
        uint16_t paragraphStyle, tableStyle;
        bool found, spaceAfter, lineSpace;
    };
    const Case cases[] = {
        {0, 13, true, true, true},
        {1, 13, true, false, true},  // its style sets the space after
        {2, 13, true, false, true},  // based on none, sets it itself
        {0, 11, false, false, false}, // the table style sets no spacing
        {0, WrdStyle::kNoStyle, false, false, false},
        {0, 2, false, false, false}, // not a table style
        {0, 200, false, false, false},
    };
    for (const Case& c : cases)
    {
        Pap cell;
        cell.setParagraphStyleIndex(c.paragraphStyle);
        cell.setParagraphInTable(1);
        Pap out;
        EXPECT_EQ(sheet->tableSettingsUnderFold(cell, c.tableStyle, out), c.found) << c.paragraphStyle;
        EXPECT_EQ(out.isSpaceAfterOverridden(), c.spaceAfter) << c.paragraphStyle;
        EXPECT_EQ(out.isLineSpaceOverridden(), c.lineSpace) << c.paragraphStyle;
        EXPECT_FALSE(out.isJustificationOverridden());
        if (c.spaceAfter)
            EXPECT_EQ(out.getSpaceAfter(), 0u);
        if (c.lineSpace)
            EXPECT_EQ(out.getLineSpace().spacing, 240);
    }
    Pap cell;
    Pap out;
    EXPECT_FALSE(own->tableSettingsUnderFold(cell, 13, out));
}

// Reading stored style sheets.
namespace {

using wordtest::Bytes;

void put16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<unsigned char>(v & 0xFF));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

Bytes group(const Bytes& content)
{
    Bytes b;
    put16(b, static_cast<uint32_t>(content.size()));
    b.insert(b.end(), content.begin(), content.end());
    if (content.size() & 1)
        b.push_back(0);
    return b;
}

// A paragraph group: the style index, then the modifiers.
Bytes paraGroup(uint16_t istd, const Bytes& sprms)
{
    Bytes c;
    put16(c, istd);
    c.insert(c.end(), sprms.begin(), sprms.end());
    return group(c);
}

struct StdFields
{
    uint16_t sti = 0;
    uint16_t type = 1;
    uint16_t basedOn = 4095;
    uint16_t next = 0;
    uint16_t cupx = 0;
    uint16_t flags = 0;
    uint16_t word10 = 0;
    const char* name = "";
    std::vector<Bytes> tail; // groups and revision blocks, in order
};

// One description (its size word first) with the given base size.
Bytes description(const StdFields& s, uint16_t baseSize)
{
    Bytes d;
    put16(d, s.sti);
    put16(d, s.type | s.basedOn << 4);
    put16(d, s.cupx | s.next << 4);
    put16(d, 0);
    put16(d, s.flags);
    if (baseSize > 10) {
        put16(d, s.word10);
        d.resize(baseSize, 0);
    }
    const std::string name = s.name;
    put16(d, static_cast<uint32_t>(name.size()));
    for (char c : name)
        put16(d, static_cast<unsigned char>(c));
    put16(d, 0);
    for (const Bytes& t : s.tail)
        d.insert(d.end(), t.begin(), t.end());
    Bytes out;
    put16(out, static_cast<uint32_t>(d.size()));
    out.insert(out.end(), d.begin(), d.end());
    return out;
}

// A sheet: a header of cbStshi bytes (the fonts 11, 12, 13, 14 and, when it
// holds them, latent-style entries whose bit 0 is set for odd identifiers).
Bytes sheetBytes(uint16_t cbStshi, uint16_t baseSize, const std::vector<Bytes>& descriptions)
{
    Bytes h(cbStshi, 0);
    auto at = [&](uint32_t offset, uint32_t v) {
        if (offset + 2 <= h.size()) {
            h[offset] = static_cast<unsigned char>(v);
            h[offset + 1] = static_cast<unsigned char>(v >> 8);
        }
    };
    at(0, static_cast<uint32_t>(descriptions.size()));
    at(2, baseSize);
    for (uint32_t i = 0; i < 4; ++i)
        at(12 + 2 * i, 11 + i);
    if (cbStshi >= 646)
        for (uint32_t i = 0; i < 156; ++i)
            h[22 + 4 * i] = static_cast<unsigned char>(i & 1 ? 0xFF : 0xFE);
    Bytes out;
    put16(out, cbStshi);
    out.insert(out.end(), h.begin(), h.end());
    for (const Bytes& d : descriptions)
        out.insert(out.end(), d.begin(), d.end());
    return out;
}

std::unique_ptr<WrdStyleSheet> readSheet(const Bytes& bytes, VersionEnums version)
{
    WrdObjectFactory factory;
    std::unique_ptr<WrdStyleSheet> sheet(static_cast<WrdStyleSheet*>(factory.createObject(eWrdStyleSheet)));
    WrdParser parser;
    parser.setVersion(version);
    parser.parseStyleSheet(*sheet, bytes.data(), static_cast<uint32_t>(bytes.size()));
    return sheet;
}

const Bytes kSize24 = {0x43, 0x4A, 24, 0};        // character: FontSize 24
const Bytes kSize30 = {0x43, 0x4A, 30, 0};        // character: FontSize 30
const Bytes kCentred = {0x61, 0x24, 1};           // paragraph: Justification 1
const Bytes kRight = {0x61, 0x24, 2};             // paragraph: Justification 2
const Bytes kHeaderRow = {0x04, 0x34, 1};         // table: TableHeader 1
const Bytes kJapanese = {0x6E, 0x48, 0x11, 0x04}; // character: East Asian language 1041

Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

TEST(WordStyleSheetReading, Word97SheetWithEmptySlotAndCharacterStyle)
{
    StdFields normal;
    normal.cupx = 2;
    normal.name = "Normal";
    normal.flags = 0x0101; // auto-redefine, hidden
    normal.word10 = 0x1000; // a revised bit a Word 97 document does not have
    normal.tail = {paraGroup(0, kCentred), group(kSize24)};
    StdFields emphasis;
    emphasis.sti = 0x0FFE | 0x1000;
    emphasis.type = 2;
    emphasis.basedOn = 0;
    emphasis.next = 2;
    emphasis.cupx = 1;
    emphasis.flags = 0x0200;
    emphasis.name = "Emphasis";
    emphasis.tail = {group(kSize30)};
    const Bytes bytes = sheetBytes(18, 18, {description(normal, 18), Bytes{0, 0}, description(emphasis, 18)});
    auto sheet = readSheet(bytes, eWord97);

    ASSERT_EQ(3u, sheet->getNumberOfStyles());
    EXPECT_EQ(18, sheet->baseSize);
    EXPECT_EQ(11, sheet->defaultAsciiFont);
    EXPECT_EQ(12, sheet->defaultEastAsianFont);
    EXPECT_EQ(13, sheet->defaultOtherFont);
    EXPECT_EQ(0, sheet->defaultComplexScriptFont); // an 18-byte header has no ftcBi
    EXPECT_EQ(1, sheet->getPredefinedStyleInfo(ePredefinedHeading1) & 1); // the initial value stays

    const WrdStyle& s0 = sheet->getStyle(0);
    EXPECT_TRUE(s0.defined);
    EXPECT_TRUE(s0.name == "Normal");
    EXPECT_EQ(4095, s0.basedOn);
    EXPECT_TRUE(s0.autoRedefine);
    EXPECT_TRUE(s0.hidden);
    EXPECT_FALSE(s0.locked);
    EXPECT_FALSE(s0.revised);
    EXPECT_EQ(eJustifyCenter, s0.getResolvedParaProps().getJustification());
    EXPECT_EQ(24, s0.getResolvedCharProps().getFontSize());
    EXPECT_EQ(0x0411, s0.getPrimaryCharProps().getLanguageIDForFarEastAsianText());

    const WrdStyle& s1 = sheet->getStyle(1);
    EXPECT_FALSE(s1.defined);
    EXPECT_NE(&s1, &sheet->getDefaultStyle()); // the slot keeps its clone

    const WrdStyle& s2 = sheet->getStyle(2);
    EXPECT_TRUE(s2.defined);
    EXPECT_EQ(0x0FFE, s2.builtInIdentifier);
    EXPECT_EQ(WrdStyle::eCharacterStyle, s2.styleType);
    EXPECT_EQ(0, s2.basedOn);
    EXPECT_EQ(2, s2.nextStyle);
    EXPECT_TRUE(s2.locked);
    EXPECT_TRUE(s2.name == "Emphasis");
    EXPECT_EQ(30, s2.getResolvedCharProps().getFontSize());
}

TEST(WordStyleSheetReading, HeaderWithLatentStylesAndStyleZeroLanguage)
{
    StdFields normal;
    normal.cupx = 2;
    normal.name = "Normal";
    normal.tail = {paraGroup(0, {}), group(kJapanese)};
    auto sheet = readSheet(sheetBytes(646, 18, {description(normal, 18)}), eWord2003);
    EXPECT_EQ(14, sheet->defaultComplexScriptFont);
    for (int32_t i : {0, 1, 64, 65, 155})
        EXPECT_EQ(i & 1, sheet->getPredefinedStyleInfo(static_cast<PredefinedStylesEnums>(i)) & 1) << i;
    EXPECT_EQ(0x0411, sheet->getStyle(0).getPrimaryCharProps().getLanguageIDForFarEastAsianText());

    normal.tail = {paraGroup(0, {}), group({0x6E, 0x48, 0x04, 0x08})};
    sheet = readSheet(sheetBytes(646, 18, {description(normal, 18)}), eWord2003);
    EXPECT_EQ(0x0804, sheet->getStyle(0).getPrimaryCharProps().getLanguageIDForFarEastAsianText());

    // No stored sheet: no slots, the default style takes the language.
    sheet = readSheet(Bytes(), eWord2003);
    EXPECT_EQ(0u, sheet->getNumberOfStyles());
    EXPECT_EQ(0x0411, sheet->getDefaultStyle().getPrimaryCharProps().getLanguageIDForFarEastAsianText());
}

TEST(WordStyleSheetReading, RevisedParagraphStyleOfWord2002)
{
    StdFields heading;
    heading.cupx = 3;
    heading.name = "Heading";
    heading.word10 = 0x1000;
    Bytes revision(10, 0);
    revision[4] = 0x1E; // DTTM 0x0000001E minutes 30
    revision[8] = 5;
    heading.tail = {paraGroup(0, kCentred), group(kSize24), revision, paraGroup(0, kRight), group(kSize30)};
    for (uint16_t base : {18, 24}) {
        auto sheet = readSheet(sheetBytes(18, base, {description(heading, base)}), eWord2002);
        const WrdStyle& s = sheet->getStyle(0);
        ASSERT_TRUE(s.revised) << base;
        EXPECT_TRUE(s.name == "Heading") << base;
        EXPECT_EQ(eJustifyCenter, s.getResolvedParaProps().getJustification());
        EXPECT_EQ(eJustifyRight, s.getPrimaryParaProps().getJustification());
        EXPECT_EQ(24, s.getResolvedCharProps().getFontSize());
        EXPECT_EQ(30, s.getPrimaryCharProps().getFontSize());
        EXPECT_EQ(5, s.revisionAuthor);
        EXPECT_EQ(30, s.getRevisionDate().minutes);
    }
    // The same description in a Word 2000 document: the bit is not read, the
    // three groups do not correspond to a paragraph style.
    wordtest::LogCapture log;
    auto sheet = readSheet(sheetBytes(18, 18, {description(heading, 18)}), eWord2000);
    EXPECT_FALSE(sheet->getStyle(0).revised);
    EXPECT_FALSE(sheet->getStyle(0).getPrimaryParaProps().getOverridden().Justification);
    EXPECT_EQ(1, wordtest::occurrences(log.text(), "Number of UPXs is 3, but style type does NOT correspond"));
}

TEST(WordStyleSheetReading, TableStyleGroupsAndPartModifiers)
{
    StdFields grid;
    grid.type = 3;
    grid.cupx = 3;
    grid.name = "Grid";
    const Bytes tableCnf = cat({{0x6A, 0xD6, 5, 0x05, 0x00}, kHeaderRow});  // parts 0 and 2
    const Bytes paraCnf = cat({{0x66, 0xC6, 5, 0x08, 0x00}, kRight});       // part 3
    const Bytes charCnf = cat({{0x85, 0xCA, 6, 0x05, 0x00}, kSize30});      // parts 0 and 2
    // The paragraph group also carries a table modifier and a character one.
    grid.tail = {group(tableCnf), paraGroup(7, cat({kCentred, kHeaderRow, paraCnf, kSize24})), group(charCnf)};
    auto sheet = readSheet(sheetBytes(18, 18, {description(grid, 18)}), eWord2003);
    const WrdStyle& s = sheet->getStyle(0);
    EXPECT_EQ(7, s.getPrimaryParaProps().getParagraphStyleIndex());
    EXPECT_EQ(eJustifyCenter, s.getPrimaryParaProps().getJustification());
    EXPECT_EQ(1, s.getTableProps().getTableHeader());
    EXPECT_EQ(24, s.getPrimaryCharProps().getFontSize());
    for (int32_t part = 0; part < WrdStyle::kTableParts; ++part) {
        const auto p = static_cast<WrdStyle::TablePartEnums>(part);
        const bool evenPart = part == 0 || part == 2;
        EXPECT_EQ(evenPart, s.isTablePartDefinedForTableProperties(p)) << part;
        EXPECT_EQ(evenPart, s.isTablePartDefinedForCharacterProperties(p)) << part;
        EXPECT_EQ(part == 3, s.isTablePartDefinedForParagraphProperties(p)) << part;
        if (evenPart) {
            EXPECT_EQ(1, s.getTableProps(p).getTableHeader());
            EXPECT_EQ(30, s.getCharProps(p).getFontSize());
        }
    }
    EXPECT_EQ(eJustifyRight, s.getParaProps(WrdStyle::eFirstColumn).getJustification());

    // A part modifier in a paragraph style is not a table part: it is skipped.
    StdFields body;
    body.cupx = 2;
    body.tail = {paraGroup(0, cat({paraCnf, kCentred})), group(charCnf)};
    sheet = readSheet(sheetBytes(18, 18, {description(body, 18)}), eWord2003);
    EXPECT_EQ(eJustifyCenter, sheet->getStyle(0).getPrimaryParaProps().getJustification());
    EXPECT_EQ(20, sheet->getStyle(0).getPrimaryCharProps().getFontSize());
}

TEST(WordStyleSheetReading, DamagedSheets)
{
    StdFields normal;
    normal.cupx = 2;
    normal.name = "Normal";
    normal.tail = {paraGroup(0, kCentred), group(kSize24)};
    const Bytes good = description(normal, 18);

    // Sizes of the header that do not fit the entry: 2001.
    Bytes manySlots = sheetBytes(18, 18, {});
    manySlots[2] = manySlots[3] = 0xFF; // cstd 65535
    manySlots.resize(100, 0);
    Bytes longStd = sheetBytes(18, 18, {good});
    longStd.resize(longStd.size() - 1);
    Bytes longHeader = sheetBytes(18, 18, {good});
    longHeader[0] = 0xF0;
    const struct
    {
        const char* what;
        Bytes bytes;
    } errors[] = {
        {"cstd 65535 in 100 bytes", manySlots},
        {"cbStd past the entry", longStd},
        {"cbStshi past the entry", longHeader},
        {"base size 9", sheetBytes(18, 9, {good})},
        {"five bytes", Bytes{2, 0, 1, 0, 18}},
    };
    for (const auto& e : errors) {
        WrdObjectFactory factory;
        std::unique_ptr<WrdStyleSheet> sheet(static_cast<WrdStyleSheet*>(factory.createObject(eWrdStyleSheet)));
        WrdParser parser;
        parser.setVersion(eWord97);
        EXPECT_EQ(2001, thrown([&] {
                      parser.parseStyleSheet(*sheet, e.bytes.data(), static_cast<uint32_t>(e.bytes.size()));
                  })) << e.what;
    }

    // Parts of a description that run past it: a warning, what was read
    // stays, and the next description is read.
    auto cut = [&](StdFields fields, uint32_t keep) {
        Bytes d = description(fields, 18);
        const uint32_t cb = static_cast<uint32_t>(d.size()) - 2 - keep;
        d[0] = static_cast<unsigned char>(cb);
        d[1] = static_cast<unsigned char>(cb >> 8);
        d.resize(d.size() - keep);
        return d;
    };
    StdFields revised = normal;
    revised.cupx = 3;
    revised.word10 = 0x1000;
    revised.tail = {paraGroup(0, kCentred), group(kSize24), Bytes(10, 0), paraGroup(0, kRight), group(kSize30)};
    const struct
    {
        const char* what;
        Bytes first;
        const char* warning;
        bool centred;
        bool named;
    } cuts[] = {
        {"name", cut(normal, 18), "Style name runs past its description", false, false},
        {"second group", cut(normal, 2), "Style property group runs past its description", true, true},
        {"revision block", cut(revised, 18), "Style revision block runs past its description", true, true},
        {"fixed part", cut(normal, 38), "Style description shorter than its fixed part", false, false},
    };
    for (const auto& c : cuts) {
        wordtest::LogCapture log;
        auto sheet = readSheet(sheetBytes(18, 18, {c.first, good}), eWord2002);
        EXPECT_EQ(1, wordtest::occurrences(log.text(), c.warning)) << c.what;
        EXPECT_EQ(c.centred, sheet->getStyle(0).getResolvedParaProps().getOverridden().Justification) << c.what;
        EXPECT_EQ(c.named, sheet->getStyle(0).name == "Normal") << c.what;
        EXPECT_EQ(20, sheet->getStyle(0).getPrimaryCharProps().getFontSize()) << c.what;
        EXPECT_TRUE(sheet->getStyle(1).name == "Normal") << c.what;
        EXPECT_EQ(24, sheet->getStyle(1).getPrimaryCharProps().getFontSize()) << c.what;
    }
}

TEST(WordStyleSheetReading, KeepsWhatTheModelDoesNotInterpret)
{
    StdFields normal;
    normal.sti = 0xA000;    // fHasUpe, fMassCopy
    normal.cupx = 2;
    normal.flags = 0x5C01;  // auto-redefine and bits the model does not know
    normal.word10 = 0x1003; // istdLink 3, fHasOriginalStyle
    normal.name = "Normal";
    normal.tail = {paraGroup(0, kCentred), group(kSize24)};
    for (uint16_t base : {18, 24}) {
        Bytes first = description(normal, base);
        for (uint32_t i = 12; i < base; ++i)
            first[2 + i] = static_cast<unsigned char>(0x40 + i); // rsid, priority and beyond
        // A header with something past the latent styles.
        Bytes bytes = sheetBytes(650, base, {first, Bytes{0, 0}});
        bytes[2 + 4] = 1;    // fStdStylenamesWritten
        bytes[2 + 6] = 0x9B; // stiMaxWhenSaved
        bytes[2 + 20] = 4;   // cbLSD
        bytes[2 + 22 + 4 * 7 + 1] = 0x52; // a latent-style entry's upper bits
        bytes[2 + 648] = 0x77;
        auto sheet = readSheet(bytes, eWord2003);
        const Bytes header(bytes.begin() + 2, bytes.begin() + 652);
        EXPECT_EQ(header, sheet->headerAsRead) << base;
        const WrdStyle& s = sheet->getStyle(0);
        EXPECT_EQ(0, s.builtInIdentifier);
        EXPECT_TRUE(s.autoRedefine && s.revised && !s.hidden);
        EXPECT_EQ(Bytes(first.begin() + 2, first.begin() + 2 + base), s.fixedPartAsRead) << base;
        EXPECT_TRUE(sheet->getStyle(1).fixedPartAsRead.empty()) << base; // an empty slot has none

        // Copies carry them: a clone of the sheet, and a style assigned.
        std::unique_ptr<WrdStyleSheet> copy(sheet->clone());
        EXPECT_EQ(header, copy->headerAsRead);
        EXPECT_EQ(s.fixedPartAsRead, copy->getStyle(0).fixedPartAsRead);
        std::unique_ptr<WrdStyle> style(s.clone());
        EXPECT_EQ(s.fixedPartAsRead, style->fixedPartAsRead);
    }
    // A description shorter than its fixed part keeps what it holds; a sheet
    // made here has nothing kept.
    Bytes cut = description(normal, 18);
    cut.resize(10);
    cut[0] = 8;
    cut[1] = 0;
    wordtest::LogCapture log;
    auto sheet = readSheet(sheetBytes(18, 18, {cut}), eWord2003);
    EXPECT_EQ(Bytes(cut.begin() + 2, cut.end()), sheet->getStyle(0).fixedPartAsRead);
    EXPECT_TRUE(newSheet()->headerAsRead.empty());
    EXPECT_TRUE(newSheet()->getStyle(0).fixedPartAsRead.empty());
}

// The header and each description are read by their own sizes: bytes a later
// writer put after the known fields are kept and written back, fields a short
// description leaves out keep their defaults.
TEST(WordStyleSheetReading, DeclaredSizesReadAndWrittenBack)
{
    const Bytes extra = {0xDE, 0xAD, 0xBE, 0xEF};
    StdFields normal;
    normal.cupx = 2;
    normal.name = "Normal";
    normal.tail = {paraGroup(0, kCentred), group(kSize24), extra};
    StdFields heading = normal; // its character group left out
    heading.name = "Heading";
    heading.basedOn = 0;
    heading.tail = {paraGroup(1, kRight)};
    for (uint16_t base : {18, 24}) {
        Bytes first = description(normal, base);
        for (uint32_t i = 12; i < base; ++i)
            first[2 + i] = static_cast<unsigned char>(0x40 + i);
        const Bytes bytes = sheetBytes(22, base, {first, description(heading, base)});
        wordtest::LogCapture log;
        auto sheet = readSheet(bytes, eWord2003);
        EXPECT_EQ(14, sheet->defaultComplexScriptFont) << base;
        const WrdStyle& s0 = sheet->getStyle(0);
        EXPECT_EQ(extra, s0.tailAsRead) << base;
        EXPECT_EQ(24, s0.getResolvedCharProps().getFontSize()) << base;
        const WrdStyle& s1 = sheet->getStyle(1);
        EXPECT_TRUE(s1.name == "Heading") << base;
        EXPECT_EQ(eJustifyRight, s1.getResolvedParaProps().getJustification()) << base;
        EXPECT_FALSE(s1.getResolvedCharProps().isAnythingOverridden()) << base;
        EXPECT_TRUE(s1.tailAsRead.empty()) << base;

        // Written again: the header as it was (the base size too), the first
        // description with its whole fixed part and the bytes after its
        // groups, the short one with its character group.
        SsrwOOVectorStream out;
        WrdFileInformationBlock::FCLCB entry{};
        WrdRecordWriter().write(*sheet, entry, out, -1);
        Bytes written(out.getPos());
        out.seek(0, STG_START);
        uint32_t n = static_cast<uint32_t>(written.size());
        out.read(written.data(), &n);
        const size_t header = 2 + 22;
        ASSERT_GE(written.size(), header + 2 + base) << base;
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + header), Bytes(written.begin(), written.begin() + header));
        const size_t cbStd = written[header] | written[header + 1] << 8;
        ASSERT_GE(written.size(), header + 2 + cbStd) << base;
        const Bytes writtenFirst(written.begin() + header, written.begin() + header + 2 + cbStd);
        EXPECT_EQ(Bytes(first.begin() + 2, first.begin() + 2 + 6), Bytes(writtenFirst.begin() + 2, writtenFirst.begin() + 8));
        EXPECT_EQ(Bytes(first.begin() + 10, first.begin() + 2 + base), Bytes(writtenFirst.begin() + 10, writtenFirst.begin() + 2 + base));
        EXPECT_EQ(extra, Bytes(writtenFirst.end() - 4, writtenFirst.end())) << base;
        auto again = readSheet(written, eWord2003);
        EXPECT_EQ(extra, again->getStyle(0).tailAsRead) << base;
        EXPECT_TRUE(again->getStyle(1).name == "Heading") << base;
        EXPECT_EQ(eJustifyRight, again->getStyle(1).getResolvedParaProps().getJustification()) << base;
    }
}

// Some writers declare the sheet's entry shorter than its descriptions (here
// the last one's character group lies past it, as Word for Macintosh has
// it): the descriptions are read by their own sizes from the table stream.
// Sizes that run past the stream itself are damage.
TEST(WordStyleSheetReading, EntryShorterThanItsDescriptions)
{
    StdFields normal;
    normal.cupx = 2;
    normal.name = "Normal";
    normal.tail = {paraGroup(0, kCentred), group(kSize24)};
    StdFields map = normal;
    map.name = "Document Map";
    map.tail = {paraGroup(0, kRight), group(kSize30)};
    const Bytes sheet = sheetBytes(18, 18, {description(normal, 18), description(map, 18)});
    const size_t past = group(kSize30).size();
    const Bytes entry(sheet.begin(), sheet.end() - past);
    const Bytes rest(sheet.end() - past, sheet.end());
    for (bool whole : {true, false}) {
        wordtest::FastSaved doc;
        doc.nProduct = 0x6000;
        doc.tables = {{1, entry}};
        if (whole)
            doc.tables.push_back({0, rest}); // right after it in the table stream
        const Bytes file = doc.build();
        WrdBinaryReader reader;
        WrdObjectFactory factory;
        std::unique_ptr<WrdStyleSheet> read(static_cast<WrdStyleSheet*>(factory.createObject(eWrdStyleSheet)));
        EXPECT_EQ(whole ? 0 : 2001, thrown([&] {
                      reader.start(file.data(), static_cast<uint32_t>(file.size()));
                      reader.read(*read);
                  })) << whole;
        if (!whole)
            continue;
        ASSERT_EQ(2u, read->getNumberOfStyles());
        const WrdStyle& last = read->getStyle(1);
        EXPECT_TRUE(last.name == "Document Map");
        EXPECT_EQ(eJustifyRight, last.getResolvedParaProps().getJustification());
        EXPECT_EQ(30, last.getResolvedCharProps().getFontSize());
    }
}

}  // namespace word_style_test

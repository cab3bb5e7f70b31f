// Styles and the style sheet: slots and the default style, the built-in
// styles of a new document, table parts, copies, and the resolution of
// runs, paragraphs and tables along the based-on chains.
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdStyle.h"
#include "formats/word/WrdStyleSheet.h"
#include "formats/word/WrdTableProperties.h"
#include "formats/word/tests/WordTestSupport.h"
#include "foundation/base/CsString.h"

#include <gtest/gtest.h>

#include <memory>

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

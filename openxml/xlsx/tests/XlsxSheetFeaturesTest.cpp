// The engine's form of a sheet's merged cells, page layout and hyperlinks
// through both kinds' translators: what the .xls tables and the worksheet
// elements made from it read back as the same form, and values that are out
// of range or malformed are left out rather than carried.
#include "engines/spreadsheet/formula/ShiftReferences.h"
#include "engines/spreadsheet/workbook/SheetFeatures.h"
#include "engines/spreadsheet/xls/XlsSheetFeatures.h"
#include "formats/excel/XlDataValidityTable.h"
#include "formats/excel/XlHyperlinkTable.h"
#include "formats/excel/XlMergeTable.h"
#include "formats/excel/XlPageProperties.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlScenarioTable.h"
#include "formats/excel/XlWorksheetProperties.h"
#include "foundation/engine/Utf8.h"
#include "foundation/package/MsoxRelationshipList.h"
#include "openxml/xlsx/XlsxNotes.h"
#include "openxml/xlsx/XlsxRecords.h"
#include "openxml/xlsx/XlsxSheetFeatures.h"
#include "openxml/xlsx/XlsxWorkbookPart.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace xlsx_sheet_features_test {

using namespace ORX::TB_Engine;
using namespace ORX::XlsXFilter;
using ORX::OfficeOpenXML::XmlNode;

CsString text(const char* utf8)
{
    const ORX::zvstring units = ORX::FromUtf8(utf8);
    CsString s;
    s.append(units.data(), static_cast<uint32_t>(units.size()));
    return s;
}

std::string utf8(const CsString& s)
{
    return s.m_pBuffer ? ORX::ToUtf8(s.m_pBuffer, s.m_ulCount) : std::string();
}

// One line per field, for comparing and for showing a difference.
std::string describe(const SheetFeatures& f)
{
    std::ostringstream out;
    for (const TSheetArea& a : f.merges)
        out << "merge " << a.firstRow << "," << a.firstColumn << ":" << a.lastRow << "," << a.lastColumn << "\n";
    out << "page " << f.hasPage << " margins " << f.leftMargin << " " << f.rightMargin << " " << f.topMargin << " "
        << f.bottomMargin << " " << f.headerMargin << " " << f.footerMargin << "\n"
        << "orientation " << static_cast<int>(f.orientation) << " paper " << f.paperSize << " scale " << f.scale
        << " fit " << f.fitToPage << " " << f.fitWidth << "x" << f.fitHeight << " first " << f.useFirstPageNumber
        << " " << f.firstPageNumber << "\n"
        << "centre " << f.centreHorizontally << f.centreVertically << " grid " << f.printGridlines << " headings "
        << f.printHeadings << " notes " << f.printNotes << " over then down " << f.overThenDown << " black and white "
        << f.blackAndWhite << " draft " << f.draft << "\n"
        << "header " << f.hasHeader << " " << utf8(f.header) << "\nfooter " << f.hasFooter << " " << utf8(f.footer)
        << "\n";
    for (int r : f.rowBreaks)
        out << "row break " << r << "\n";
    for (int c : f.columnBreaks)
        out << "column break " << c << "\n";
    for (const SheetFeatures::Hyperlink& h : f.hyperlinks)
        out << "link " << h.area.firstRow << "," << h.area.firstColumn << ":" << h.area.lastRow << ","
            << h.area.lastColumn << " [" << utf8(h.target) << "] [" << utf8(h.location) << "] [" << utf8(h.display)
            << "] [" << utf8(h.tooltip) << "]\n";
    for (const SheetFeatures::Scenario& sc : f.scenarios)
    {
        out << "scenario [" << utf8(sc.name) << "] [" << utf8(sc.comment) << "] [" << utf8(sc.user) << "] "
            << sc.locked << sc.hidden;
        for (const SheetFeatures::Scenario::Cell& c : sc.cells)
            out << " " << c.row << "," << c.column << "=[" << utf8(c.value) << "]/" << c.numberFormat;
        out << "\n";
    }
    if (!f.scenarios.empty())
        out << "scenarios current " << f.currentScenario << " shown " << f.shownScenario << "\n";
    for (const TSheetArea& a : f.scenarioResults)
        out << "scenario result " << a.firstRow << "," << a.firstColumn << ":" << a.lastRow << "," << a.lastColumn
            << "\n";
    return out.str();
}

SheetFeatures sample()
{
    SheetFeatures f;
    f.merges = {{1, 2, 1, 2}, {8, 8, 0, 2}, {65535, 65535, 254, 255}};
    f.hasPage = true;
    f.leftMargin = 0.5;
    f.rightMargin = 0.25;
    f.topMargin = 1.125;
    f.bottomMargin = 0.6;
    f.headerMargin = 0.2;
    f.footerMargin = 0.3;
    f.orientation = SheetFeatures::ELandscape;
    f.paperSize = 9;
    f.scale = 85;
    f.fitToPage = true;
    f.fitWidth = 2;
    f.fitHeight = 0;
    f.useFirstPageNumber = true;
    f.firstPageNumber = 7;
    f.centreHorizontally = true;
    f.printGridlines = true;
    f.printHeadings = true;
    f.printNotes = true;
    f.overThenDown = true;
    f.blackAndWhite = true;
    f.draft = true;
    f.hasHeader = true;
    f.header = text("&L\xC3\x9C" "ber & unter&C&P of &N");
    f.hasFooter = true;
    f.footer = text("&RDraft");
    f.rowBreaks = {5, 40};
    f.columnBreaks = {3};
    f.hyperlinks.push_back({{0, 0, 0, 0}, text("https://example.org/?a=1&b=2"), CsString(), text("Site"),
                            text("Open the site")});
    f.hyperlinks.push_back({{2, 2, 1, 1}, CsString(), text("'Other sheet'!B3"), text("Jump"), CsString()});
    f.hyperlinks.push_back({{3, 3, 0, 0}, text("..\\report.xls"), text("Sheet1!A1"), CsString(), CsString()});
    f.hyperlinks.push_back({{4, 4, 0, 0}, text("file:///tmp/r\xC3\xA9sum\xC3\xA9.txt"), CsString(), CsString(),
                            CsString()});
    // Scenarios with markup and a character past the basic plane in their
    // texts, one without a user, an empty value and a built-in format.
    SheetFeatures::Scenario best;
    best.name = text("Best & <worst>");
    best.comment = text("made \"by\" hand \xF0\x9F\x98\x80");
    best.user = text("Ana");
    best.locked = true;
    best.cells = {{1, 0, text("10"), 0}, {2, 1, text("x&y"), 10}, {65535, 255, CsString(), 0}};
    SheetFeatures::Scenario plain;
    plain.name = text("Plain");
    plain.user = text("Bo");
    plain.hidden = true;
    plain.cells = {{1, 0, text("0"), 0}};
    f.scenarios = {best, plain};
    f.currentScenario = 1;
    f.shownScenario = 0;
    f.scenarioResults = {{4, 4, 1, 1}, {6, 9, 2, 3}};
    return f;
}

// The form written into the BIFF8 tables, the tables moved by the edits
// (none: as written), and the form read back from them.
SheetFeatures throughXls(const SheetFeatures& features, const std::vector<SheetLineEdit>& edits = {})
{
    using ORX::XlsFilter::XlsSheetFeatures;
    XlMergeTable merges;
    XlPageProperties page;
    XlWorksheetProperties properties;
    XlHyperlinkTable links;
    XlDataValidityTable checks;
    XlScenarioTable scenarios;
    XlsSheetFeatures::Write(features, merges, page, properties);
    XlsSheetFeatures::WriteLinks(features, links);
    XlsSheetFeatures::WriteValidations(features, checks);
    XlsSheetFeatures::WriteScenarios(features, scenarios);
    if (!edits.empty())
    {
        XlsSheetFeatures::MoveMerges(merges, edits);
        XlsSheetFeatures::MoveBreaks(properties, edits);
        XlsSheetFeatures::MoveLinks(links, edits);
        XlsSheetFeatures::MoveValidations(checks, edits, [](uint16_t) { return false; });
        XlsSheetFeatures::MoveScenarios(scenarios, edits);
    }
    SheetFeatures back;
    XlsSheetFeatures::Read(merges, page, properties, back);
    XlsSheetFeatures::ReadLinks(links, back);
    XlsSheetFeatures::ReadValidations(checks, back);
    XlsSheetFeatures::ReadScenarios(scenarios, back);
    return back;
}

TEST(SheetFeaturesTranslators, BothKindsReadBackWhatTheyWriteFromTheEngineForm)
{
    const SheetFeatures start = sample();

    EXPECT_EQ(describe(throughXls(start)), describe(start));

    SheetOpaqueFilterData record;
    XlsxSheetFeatures::Write(start, record);
    record.relationships.reset(new ORX::OfficeOpenXML::MsoxRelationshipList);
    XlsxSheetFeatures::WriteRelationships(start, *record.relationships);
    EXPECT_EQ(record.relationships->size(), 3u);
    SheetFeatures fromXlsx;
    XlsxSheetFeatures::Read(record, nullptr, fromXlsx);
    EXPECT_EQ(describe(fromXlsx), describe(start));

    // Nothing at all gives no element and no page.
    SheetOpaqueFilterData none;
    XlsxSheetFeatures::Write(SheetFeatures(), none);
    for (const auto& slot : none.sheet)
        EXPECT_FALSE(slot);
}

// A tooltip is stored null-terminated: written with its terminator, read
// without it (nor with what a writer left after it).
TEST(SheetFeaturesTranslators, TooltipsAreNullTerminatedInTheBinaryForm)
{
    using ORX::XlsFilter::XlsSheetFeatures;
    SheetFeatures features;
    features.hyperlinks.push_back({{0, 0, 0, 0}, text("https://example.org/"), CsString(), CsString(), text("tip")});
    XlHyperlinkTable links;
    XlsSheetFeatures::WriteLinks(features, links);
    ASSERT_EQ(links.records.count(), 2u);
    XlHLinkToolTip* tip = dynamic_cast<XlHLinkToolTip*>(links.records[1]);
    ASSERT_TRUE(tip && tip->text);
    ASSERT_EQ(tip->text->getCharCount(), 4u);
    EXPECT_EQ(tip->text->text.getCharacter(3), 0);
    SheetFeatures back;
    XlsSheetFeatures::ReadLinks(links, back);
    ASSERT_EQ(back.hyperlinks.size(), 1u);
    EXPECT_EQ(utf8(back.hyperlinks[0].tooltip), "tip");
}

// Header and footer texts are escaped strings: a control character is
// stored as its escape, a text that looks like one keeps its underscore
// escaped, and both read back as they were.
TEST(SheetFeaturesTranslators, HeaderAndFooterControlCharactersAsEscapes)
{
    SheetFeatures start;
    start.hasPage = true;
    start.hasHeader = start.hasFooter = true;
    start.header = text("&Ca\x01" "b\x1F");
    start.footer = text("p_x005F_q");
    SheetOpaqueFilterData record;
    XlsxSheetFeatures::Write(start, record);
    const XmlNode* stored = record.sheet[kSheetHeaderFooter].get();
    ASSERT_NE(nullptr, stored);
    ASSERT_EQ(2u, stored->Children().size());
    EXPECT_EQ(ORX::FromUtf8("&Ca_x0001_b_x001F_"), stored->Children()[0].second.Text());
    EXPECT_EQ(ORX::FromUtf8("p_x005F_x005F_q"), stored->Children()[1].second.Text());
    SheetFeatures back;
    XlsxSheetFeatures::Read(record, nullptr, back);
    EXPECT_EQ(utf8(start.header), utf8(back.header));
    EXPECT_EQ(utf8(start.footer), utf8(back.footer));
}

XmlNode withAttributes(std::initializer_list<std::pair<const char16_t*, const char*>> attributes)
{
    XmlNode node;
    for (const auto& a : attributes)
        SetAttribute(node, a.first, ORX::FromUtf8(a.second));
    return node;
}

TEST(SheetFeaturesTranslators, MalformedOrOutOfRangeValuesAreLeftOut)
{
    // Worksheet elements: each bad merge and break is dropped, each bad
    // page value keeps its default.
    SheetOpaqueFilterData record;
    XmlNode* merges = (record.sheet[kSheetMergeCells].reset(new XmlNode), record.sheet[kSheetMergeCells].get());
    const auto mergeCell = PlainName(u"http://schemas.openxmlformats.org/spreadsheetml/2006/main\nmergeCell");
    for (const char* ref : {"B2:C3", "C3:B2", "A1", "", ":", "A0:B1", "3:4", "B2:"})
        merges->Children().emplace_back(mergeCell, withAttributes({{u"ref", ref}}));
    merges->Children().emplace_back(mergeCell, XmlNode());
    record.sheet[kSheetPageSetup].reset(new XmlNode(withAttributes(
        {{u"scale", "abc"}, {u"paperSize", "-3"}, {u"orientation", "sideways"}, {u"fitToWidth", "1.5"},
         {u"fitToHeight", "-2"}, {u"firstPageNumber", "99999999999"}})));
    record.sheet[kSheetPageMargins].reset(
        new XmlNode(withAttributes({{u"left", "1e400"}, {u"right", "0.4in"}, {u"top", "0.9"}})));
    const auto brk = PlainName(u"http://schemas.openxmlformats.org/spreadsheetml/2006/main\nbrk");
    record.sheet[kSheetRowBreaks].reset(new XmlNode);
    for (const char* id : {"0", "-1", "65536", "x", "12"})
        record.sheet[kSheetRowBreaks]->Children().emplace_back(brk, withAttributes({{u"id", id}}));
    record.sheet[kSheetRowBreaks]->Children().emplace_back(brk, withAttributes({{u"id", "20"}, {u"man", "0"}}));
    // A link whose relationship is missing and that names no place is none.
    const auto hyperlink = PlainName(u"http://schemas.openxmlformats.org/spreadsheetml/2006/main\nhyperlink");
    record.sheet[kSheetHyperlinks].reset(new XmlNode);
    XmlNode dangling = withAttributes({{u"ref", "A1"}});
    dangling.Attributes().emplace_back(
        PlainName(u"http://schemas.openxmlformats.org/officeDocument/2006/relationships\nid\nr"), ORX::FromUtf8("rId9"));
    record.sheet[kSheetHyperlinks]->Children().emplace_back(hyperlink, dangling);
    record.sheet[kSheetHyperlinks]->Children().emplace_back(hyperlink,
                                                            withAttributes({{u"ref", "Q"}, {u"location", "A1"}}));
    SheetFeatures read;
    XlsxSheetFeatures::Read(record, nullptr, read);
    SheetFeatures expected;
    expected.merges = {{1, 2, 1, 2}};
    expected.hasPage = true;
    expected.topMargin = 0.9;
    expected.rowBreaks = {12};
    EXPECT_EQ(describe(read), describe(expected));

    // BIFF8 tables: areas and breaks outside its sheet are left out, texts
    // longer than a record holds are cut, and a link with neither target
    // nor place is none.
    SheetFeatures big;
    big.merges = {{70000, 70001, 0, 1}, {0, 1, 250, 300}, {-1, 0, 0, 0}, {2, 3, 4, 5}};
    big.rowBreaks = {70000, 0, 9};
    big.columnBreaks = {256, 4};
    big.hasPage = true;
    big.hasHeader = true;
    big.header = text(std::string(300, 'h').c_str());
    big.scale = 1000;
    big.hyperlinks.push_back({{80000, 0, 80000, 0}, text("https://example.org/"), CsString(), CsString(), CsString()});
    big.hyperlinks.push_back({{0, 0, 0, 0}, CsString(), CsString(), text("Nothing"), CsString()});
    const SheetFeatures back = throughXls(big);
    ASSERT_EQ(back.merges.size(), 1u);
    EXPECT_EQ(back.merges[0].firstRow, 2);
    EXPECT_EQ(back.rowBreaks, std::vector<int>{9});
    EXPECT_EQ(back.columnBreaks, std::vector<int>{4});
    EXPECT_EQ(back.header.m_ulCount, 255u);
    EXPECT_EQ(back.scale, 400);
    EXPECT_TRUE(back.hyperlinks.empty());
}

XmlNode element(std::initializer_list<std::pair<const char16_t*, const char*>> attributes,
               std::initializer_list<std::pair<const char16_t*, XmlNode>> children = {}, const char* text = nullptr)
{
    XmlNode node = withAttributes(attributes);
    for (const auto& c : children)
    {
        std::u16string name(u"http://schemas.openxmlformats.org/spreadsheetml/2006/main\n");
        name += c.first;
        node.Children().emplace_back(PlainName(name.c_str()), c.second);
    }
    if (text)
        node.Text() = ORX::FromUtf8(text);
    return node;
}

// Rules and filtered columns the other kind cannot hold, or that are
// malformed, are left out of the form and counted; what is left keeps its
// order of priority and what its dxf sets.
TEST(SheetFeaturesTranslators, FormatsAndFiltersTheFormCannotHoldAreCounted)
{
    const XmlNode formula = element({}, {}, "5");
    SheetOpaqueFilterData record;
    record.conditionalFormatting.push_back(element(
        {{u"sqref", "B2:B9 D1"}},
        {{u"cfRule", element({{u"type", "colorScale"}, {u"priority", "1"}})},
         {u"cfRule", element({{u"type", "containsText"}, {u"priority", "2"}, {u"text", "a"}}, {{u"formula", formula}})},
         {u"cfRule", element({{u"type", "cellIs"}, {u"operator", "beside"}, {u"priority", "3"}}, {{u"formula", formula}})},
         {u"cfRule", element({{u"type", "cellIs"}, {u"operator", "between"}, {u"priority", "4"}}, {{u"formula", formula}})},
         {u"cfRule", element({{u"type", "cellIs"}, {u"operator", "equal"}, {u"priority", "5"}, {u"dxfId", "7"}},
                             {{u"formula", formula}})},
         {u"cfRule", element({{u"type", "expression"}, {u"priority", "9"}, {u"dxfId", "0"}},
                             {{u"formula", element({}, {}, "$A2>1")}})},
         {u"cfRule", element({{u"type", "cellIs"}, {u"operator", "lessThan"}, {u"priority", "6"}},
                             {{u"formula", formula}})}}));
    // A format without areas leaves its one rule out.
    record.conditionalFormatting.push_back(element(
        {{u"sqref", "?"}},
        {{u"cfRule", element({{u"type", "cellIs"}, {u"operator", "equal"}}, {{u"formula", formula}})}}));
    const XmlNode dxfs = element(
        {}, {{u"dxf", element({}, {{u"font", element({}, {{u"b", element({{u"val", "0"}})},
                                                           {u"color", element({{u"rgb", "FF00FF00"}})}})},
                                   {u"fill", element({}, {{u"patternFill",
                                                           element({}, {{u"bgColor", element({{u"theme", "4"}})}})}})}})}});
    record.sheet[kSheetAutoFilter].reset(new XmlNode(element(
        {{u"ref", "A1:C9"}},
        {{u"filterColumn",
          element({{u"colId", "0"}}, {{u"filters", element({}, {{u"filter", element({{u"val", "a"}})},
                                                                {u"filter", element({{u"val", "b"}})},
                                                                {u"filter", element({{u"val", "c"}})}})}})},
         {u"filterColumn", element({{u"colId", "1"}}, {{u"top10", element({{u"val", "3"}})}})},
         {u"filterColumn", element({{u"colId", "7"}}, {{u"filters", element({}, {{u"filter", element({{u"val", "a"}})}})}})},
         {u"filterColumn", element({{u"colId", "2"}}, {{u"filters", element({{u"blank", "1"}})}})},
         {u"filterColumn",
          element({{u"colId", "1"}},
                  {{u"customFilters", element({{u"and", "1"}}, {{u"customFilter", element({{u"operator", "greaterThan"}, {u"val", "4"}})},
                                                               {u"customFilter", element({{u"val", "x?"}})}})}})}})));
    SheetFeatures read;
    XlsxSheetFeatures::Read(record, &dxfs, read);
    EXPECT_EQ(read.formatRulesLeftOut, 6);
    ASSERT_EQ(read.conditionalFormats.size(), 1u);
    const SheetFeatures::ConditionalFormat& kept = read.conditionalFormats[0];
    ASSERT_EQ(kept.areas.size(), 2u);
    EXPECT_EQ(kept.areas[1].firstColumn, 3);
    ASSERT_EQ(kept.rules.size(), 2u);
    EXPECT_EQ(kept.rules[0].comparison, 5); // less than, of priority 6
    EXPECT_FALSE(kept.rules[0].hasBold || kept.rules[0].hasFontColour || kept.rules[0].hasFill);
    EXPECT_TRUE(kept.rules[1].formulaRule);
    EXPECT_EQ(utf8(kept.rules[1].formula1), "$A2>1");
    EXPECT_TRUE(kept.rules[1].hasBold);
    EXPECT_FALSE(kept.rules[1].bold);
    EXPECT_TRUE(kept.rules[1].hasFontColour);
    EXPECT_EQ(kept.rules[1].fontColour, 0x00FF00u);
    EXPECT_FALSE(kept.rules[1].hasFill); // a theme colour
    EXPECT_TRUE(read.hasAutoFilter);
    EXPECT_EQ(read.filterColumnsLeftOut, 4);
    ASSERT_EQ(read.filterColumns.size(), 1u);
    const SheetFeatures::FilterColumn& column = read.filterColumns[0];
    EXPECT_EQ(column.column, 1);
    EXPECT_TRUE(column.joinAnd);
    ASSERT_EQ(column.conditions.size(), 2u);
    EXPECT_EQ(column.conditions[0].comparison, SheetFeatures::FilterCondition::EGreater);
    EXPECT_EQ(column.conditions[1].comparison, SheetFeatures::FilterCondition::EEqual);
    EXPECT_EQ(utf8(column.conditions[1].value), "x?");
}

// The checks' areas, one line each.
std::string checkAreas(const SheetFeatures& f)
{
    std::ostringstream out;
    for (const SheetFeatures::Validation& v : f.validations)
    {
        out << "check";
        for (const TSheetArea& a : v.areas)
            out << " " << a.firstRow << "," << a.firstColumn << ":" << a.lastRow << "," << a.lastColumn;
        out << "\n";
    }
    return out.str();
}

// The records each kind keeps of a sheet, moved by edits, read back as the
// engine's form moved by the same edits.
TEST(SheetFeaturesTranslators, KeptRecordsMoveAsTheEngineFormMoves)
{
    SheetFeatures start = sample();
    start.merges.pop_back(); // the one at the sheet's end: each kind's grid ends elsewhere
    SheetFeatures::Validation check;
    check.type = SheetFeatures::Validation::EList;
    check.formula1 = text("\"a,b\"");
    check.areas = {{1, 5, 0, 0}, {7, 7, 4, 4}};
    start.validations.push_back(check);
    check.areas = {{3, 3, 1, 1}};
    start.validations.push_back(check);
    typedef std::vector<SheetLineEdit> Edits;
    const Edits cases[] = {
        {{true, false, 2, 3}},
        {{true, true, 1, 2}},
        {{true, true, 0, 4}},
        {{false, false, 0, 1}},
        {{false, true, 1, 1}, {true, false, 0, 1}},
        {{true, false, 100, 2}},
    };
    for (const Edits& edits : cases)
    {
        SheetFeatures expected = start;
        for (const SheetLineEdit& e : edits)
            ShiftSheetFeatures(expected, e);
        const std::string want = describe(expected) + checkAreas(expected);
        const std::string name = std::to_string(edits[0].rows) + std::to_string(edits[0].deletion) + " " +
                                 std::to_string(edits[0].first) + "+" + std::to_string(edits[0].count);

        const SheetFeatures fromXls = throughXls(start, edits);
        EXPECT_EQ(describe(fromXls) + checkAreas(fromXls), want) << name;

        SheetOpaqueFilterData record;
        XlsxSheetFeatures::Write(start, record);
        record.relationships.reset(new ORX::OfficeOpenXML::MsoxRelationshipList);
        XlsxSheetFeatures::WriteRelationships(start, *record.relationships);
        SheetOpaqueFilterData moved;
        XlsxSheetFeatures::Move(record, edits, ORX::zvstring(L"Sheet1"), moved);
        for (uint32_t slot = 0; slot < kSheetSlotCount; ++slot)
            if (XlsxSheetFeatures::MovesSlot(static_cast<int>(slot)))
                record.sheet[slot] = std::move(moved.sheet[slot]);
        SheetFeatures fromXlsx;
        XlsxSheetFeatures::Read(record, nullptr, fromXlsx);
        EXPECT_EQ(describe(fromXlsx) + checkAreas(fromXlsx), want) << name;
    }
}

// A check's input method and the list's prompt settings cross the kinds:
// each kind holds them (the same input-method numbers, the .xlsx by name).
TEST(SheetFeaturesTranslators, ChecksKeepTheirInputMethodAndPromptWindow)
{
    struct Case
    {
        uint8_t imeMode;
        bool promptsOff;
        uint32_t x, y;
        const char* name; // the attribute an .xlsx holds, or none
    };
    const Case cases[] = {
        {0, false, 0, 0, nullptr},
        {4, true, 10, 20, "hiragana"},
        {5, false, 300, 0, "fullKatakana"},
        {10, true, 0, 7, "halfHangul"},
    };
    const auto describeChecks = [](const SheetFeatures& f) {
        std::ostringstream out;
        out << "prompts off " << f.validationPromptsOff << " window " << f.validationWindowX << ","
            << f.validationWindowY << "\n";
        for (const SheetFeatures::Validation& v : f.validations)
            out << "check type " << int(v.type) << " ime " << int(v.imeMode) << "\n";
        return out.str();
    };
    for (const Case& k : cases)
    {
        SheetFeatures start;
        SheetFeatures::Validation check;
        check.type = SheetFeatures::Validation::EList;
        check.formula1 = text("\"a,b\"");
        check.areas = {{1, 5, 0, 0}};
        check.imeMode = k.imeMode;
        start.validations.push_back(check);
        start.validationPromptsOff = k.promptsOff;
        start.validationWindowX = k.x;
        start.validationWindowY = k.y;
        const std::string want = describeChecks(start);

        EXPECT_EQ(describeChecks(throughXls(start)), want) << int(k.imeMode);

        SheetOpaqueFilterData record;
        XlsxSheetFeatures::Write(start, record);
        const XmlNode* checks = record.sheet[kSheetDataValidations].get();
        ASSERT_TRUE(checks);
        ASSERT_EQ(checks->Children().size(), 1u);
        const ORX::zvstring* ime = FindAttribute(checks->Children()[0].second, u"imeMode");
        EXPECT_EQ(ime ? ORX::ToUtf8(*ime) : std::string("none"), k.name ? k.name : "none");
        SheetFeatures fromXlsx;
        XlsxSheetFeatures::Read(record, nullptr, fromXlsx);
        EXPECT_EQ(describeChecks(fromXlsx), want) << int(k.imeMode);
    }
}

// The notes' parts of an .xlsx moved as text: refs and shapes of notes move
// or go, everything else stays byte for byte.
TEST(SheetFeaturesTranslators, NotesPartsMoveAsText)
{
    const std::vector<SheetLineEdit> rowsIn = {{true, false, 1, 2}};
    const std::vector<SheetLineEdit> rowGone = {{true, true, 1, 1}};
    const std::vector<SheetLineEdit> columnIn = {{false, false, 0, 1}};
    struct Case
    {
        const char* part;
        const std::vector<SheetLineEdit>* edits;
        const char* moved;
    } comments[] = {
        {"<comments><commentList><comment ref=\"A1\" authorId=\"0\"><text><t>a</t></text></comment>"
         "<comment ref=\"B2\" authorId=\"0\"><text><t>b</t></text></comment></commentList></comments>",
         &rowsIn,
         "<comments><commentList><comment ref=\"A1\" authorId=\"0\"><text><t>a</t></text></comment>"
         "<comment ref=\"B4\" authorId=\"0\"><text><t>b</t></text></comment></commentList></comments>"},
        {"<commentList><comment authorId=\"0\" ref='C2'><text/></comment><comment ref=\"C3\"/></commentList>", &rowGone,
         "<commentList><comment ref=\"C2\"/></commentList>"},
        {"<commentList><comment ref=\"$A$1\"><t>kept</t></comment><comment xref=\"A1\" ref=\"Z9\"></comment></commentList>",
         &columnIn, "<commentList><comment ref=\"$A$1\"><t>kept</t></comment><comment xref=\"A1\" ref=\"AA9\"></comment></commentList>"},
        {"<comment ref=\"A2\"><t>unclosed", &rowGone, "<comment ref=\"A2\"><t>unclosed"},
    };
    for (const Case& k : comments)
        EXPECT_EQ(k.moved, XlsxNotes::MoveComments(k.part, *k.edits)) << k.part;
    // Threaded comments (a reply shares its comment's cell) the same way.
    EXPECT_EQ("<ThreadedComments><threadedComment ref=\"B4\" id=\"{1}\"><text>a</text></threadedComment>"
              "<threadedComment ref=\"B4\" parentId=\"{1}\"><text>b</text></threadedComment></ThreadedComments>",
              XlsxNotes::MoveComments(
                  "<ThreadedComments><threadedComment ref=\"B2\" id=\"{1}\"><text>a</text></threadedComment>"
                  "<threadedComment ref=\"B2\" parentId=\"{1}\"><text>b</text></threadedComment></ThreadedComments>",
                  rowsIn, "threadedComment"));
    EXPECT_EQ("<ThreadedComments></ThreadedComments>",
              XlsxNotes::MoveComments("<ThreadedComments><threadedComment ref=\"A2\"/></ThreadedComments>", rowGone,
                                      "threadedComment"));
    const std::string note = "<v:shape id=\"_x0000_s1025\" type=\"#_x0000_t202\"><x:ClientData ObjectType=\"Note\">"
                             "<x:Anchor>1, 15, 0, 2, 3, 15, 3, 16</x:Anchor><x:Row>1</x:Row><x:Column>0</x:Column>"
                             "</x:ClientData></v:shape>";
    const std::string button = "<v:shape id=\"b\"><x:ClientData ObjectType=\"Button\"><x:Row>1</x:Row>"
                               "</x:ClientData></v:shape>";
    const std::string drawing = "<xml><v:shapetype id=\"_x0000_t202\"/>" + note + button + "</xml>";
    EXPECT_EQ("<xml><v:shapetype id=\"_x0000_t202\"/>" + button + "</xml>",
              XlsxNotes::MoveNotesDrawing(drawing, rowGone));
    std::string down = note;
    down.replace(down.find("1, 15, 0, 2, 3, 15, 3, 16"), 25, "1, 15, 2, 2, 3, 15, 5, 16");
    down.replace(down.find("<x:Row>1<"), 9, "<x:Row>3<");
    EXPECT_EQ("<xml><v:shapetype id=\"_x0000_t202\"/>" + down + button + "</xml>",
              XlsxNotes::MoveNotesDrawing(drawing, rowsIn));
    EXPECT_EQ(drawing, XlsxNotes::MoveNotesDrawing(drawing, {{true, false, 5, 1}}));
}

// A form control's VML shape moves its anchor as its client data says
// (x:MoveWithCells present: it stays; x:SizeWithCells present: it keeps its
// size), a corner in deleted lines beginning after them at offset 0; its
// formulas and its properties part's go through the mover given, escaped
// again where written back.
TEST(SheetFeaturesTranslators, ControlPartsMoveAsText)
{
    const auto shape = [](const char* flags, const char* anchor) {
        return std::string("<xml><v:shape id=\"c\"><x:ClientData ObjectType=\"Checkbox\">") + flags + "<x:Anchor>" +
               anchor + "</x:Anchor></x:ClientData></v:shape></xml>";
    };
    const std::vector<SheetLineEdit> rowsIn = {{true, false, 3, 2}};  // 2 rows before row 4
    const std::vector<SheetLineEdit> rowsOut = {{true, true, 1, 3}};  // rows 2 to 4 deleted
    struct Case
    {
        const char* flags;
        const std::vector<SheetLineEdit>* edits;
        const char* anchor;
        const char* moved;
    } cases[] = {
        {"", &rowsIn, "1, 15, 2, 4, 3, 15, 6, 8", "1, 15, 2, 4, 3, 15, 8, 8"},
        {"<x:SizeWithCells/>", &rowsIn, "1, 15, 2, 4, 3, 15, 6, 8", "1, 15, 2, 4, 3, 15, 6, 8"},
        {"<x:SizeWithCells/>", &rowsIn, "1, 15, 4, 4, 3, 15, 6, 8", "1, 15, 6, 4, 3, 15, 8, 8"},
        {"<x:MoveWithCells/><x:SizeWithCells/>", &rowsIn, "1, 15, 4, 4, 3, 15, 6, 8", "1, 15, 4, 4, 3, 15, 6, 8"},
        {"", &rowsOut, "1, 15, 2, 4, 3, 15, 6, 8", "1, 15, 1, 0, 3, 15, 3, 8"},
        {"", &rowsIn, "1, 15, x, 4, 3, 15, 6, 8", "1, 15, x, 4, 3, 15, 6, 8"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(shape(k.flags, k.moved), XlsxNotes::MoveNotesDrawing(shape(k.flags, k.anchor), *k.edits))
            << k.flags << k.anchor;

    const auto rename = [](ORX::zvstring& formula) {
        const size_t at = formula.find(ORX::zvstring(L"A&B"));
        if (at == ORX::zvstring::npos)
            return false;
        formula.replace(at, 3, ORX::zvstring(L"'C\"D'"));
        return true;
    };
    std::string vml = "<x:ClientData><x:FmlaLink>$E$3</x:FmlaLink><x:FmlaRange>'A&amp;B'!$A$1:$A$4</x:FmlaRange>"
                      "<x:FmlaMacro>'A&amp;B'!m</x:FmlaMacro></x:ClientData>";
    EXPECT_TRUE(XlsxNotes::MoveControlFormulas(vml, rename));
    EXPECT_EQ("<x:ClientData><x:FmlaLink>$E$3</x:FmlaLink><x:FmlaRange>''C\"D''!$A$1:$A$4</x:FmlaRange>"
              "<x:FmlaMacro>'A&amp;B'!m</x:FmlaMacro></x:ClientData>",
              vml);
    std::string props = "<formControlPr xmlns=\"x\" objectType=\"List\" fmlaLink=\"'A&amp;B'!$E$6\" "
                        "fmlaRange='A&amp;B!$A$1'/>";
    EXPECT_TRUE(XlsxNotes::MoveControlFormulas(props, rename));
    EXPECT_EQ("<formControlPr xmlns=\"x\" objectType=\"List\" fmlaLink=\"''C&quot;D''!$E$6\" "
              "fmlaRange='&apos;C\"D&apos;!$A$1'/>",
              props);
    std::string other = "<formControlPr objectType=\"Button\"/>";
    EXPECT_FALSE(XlsxNotes::MoveControlFormulas(other, rename));
}

// A drawing part's anchors move as text, as each says: with its cells and
// size (twoCell), keeping its size (oneCell, and a one-cell anchor), or
// not at all (absolute); a corner in deleted lines begins after them.
TEST(SheetFeaturesTranslators, DrawingAnchorsMoveAsText)
{
    const auto corner = [](const char* name, int col, int colOff, int row, int rowOff) {
        return std::string("<xdr:") + name + "><xdr:col>" + std::to_string(col) + "</xdr:col><xdr:colOff>" +
               std::to_string(colOff) + "</xdr:colOff><xdr:row>" + std::to_string(row) + "</xdr:row><xdr:rowOff>" +
               std::to_string(rowOff) + "</xdr:rowOff></xdr:" + name + ">";
    };
    const auto two = [&](const char* editAs, int c0, int r0, int c1, int r1, int off = 9) {
        return std::string("<xdr:twoCellAnchor") + (editAs ? std::string(" editAs=\"") + editAs + "\"" : "") + ">" +
               corner("from", c0, off, r0, off) + corner("to", c1, off, r1, off) +
               "<xdr:pic/><xdr:clientData/></xdr:twoCellAnchor>";
    };
    const std::vector<SheetLineEdit> rowsIn = {{true, false, 2, 3}};   // 3 rows before row 3
    const std::vector<SheetLineEdit> rowsOut = {{true, true, 1, 4}};   // rows 2 to 5 deleted
    const std::vector<SheetLineEdit> columnIn = {{false, false, 0, 1}}; // a column before A
    struct Case
    {
        std::string part;
        const std::vector<SheetLineEdit>* edits;
        std::string moved;
    } cases[] = {
        // Moves and grows: its top before the rows put in stays, its bottom moves.
        {two(nullptr, 1, 1, 4, 8), &rowsIn, two(nullptr, 1, 1, 4, 11)},
        {two("twoCell", 1, 5, 4, 8), &rowsIn, two("twoCell", 1, 8, 4, 11)},
        // Keeps its size: the bottom only follows the top.
        {two("oneCell", 1, 1, 4, 8), &rowsIn, two("oneCell", 1, 1, 4, 8)},
        {two("oneCell", 1, 5, 4, 8), &rowsIn, two("oneCell", 1, 8, 4, 11)},
        {two("absolute", 1, 5, 4, 8), &rowsIn, two("absolute", 1, 5, 4, 8)},
        {two(nullptr, 1, 5, 4, 8), &columnIn, two(nullptr, 2, 5, 5, 8)},
        // Rows 2 to 5 go: a top inside them begins at row 2, offset 0; the
        // bottom moves up by four.
        {two(nullptr, 1, 3, 4, 8), &rowsOut,
         "<xdr:twoCellAnchor>" + corner("from", 1, 9, 1, 0) + corner("to", 1 + 3, 9, 4, 9) +
             "<xdr:pic/><xdr:clientData/></xdr:twoCellAnchor>"},
        // Gone whole: down to nothing at row 2.
        {two(nullptr, 1, 2, 4, 3), &rowsOut,
         "<xdr:twoCellAnchor>" + corner("from", 1, 9, 1, 0) + corner("to", 4, 9, 1, 0) +
             "<xdr:pic/><xdr:clientData/></xdr:twoCellAnchor>"},
        // A one-cell anchor (default namespace, as openpyxl writes) moves.
        {"<oneCellAnchor><from><col>3</col><colOff>0</colOff><row>1</row><rowOff>0</rowOff></from>"
         "<ext cx=\"1\" cy=\"1\"/></oneCellAnchor>",
         &columnIn,
         "<oneCellAnchor><from><col>4</col><colOff>0</colOff><row>1</row><rowOff>0</rowOff></from>"
         "<ext cx=\"1\" cy=\"1\"/></oneCellAnchor>"},
    };
    for (const Case& k : cases)
    {
        const std::string head = "<xdr:wsDr xmlns:xdr=\"x\">", tail = "</xdr:wsDr>";
        EXPECT_EQ(head + k.moved + tail, XlsxNotes::MoveDrawing(head + k.part + tail, *k.edits)) << k.part;
    }
    // Not a drawing, or an anchor without its numbers: as it was.
    for (const std::string& bad : {std::string("<wsDr><twoCellAnchor><from><col>x</col></from></twoCellAnchor>"),
                                   std::string("<other/>"), std::string("<xdr:wsDr>") + two(nullptr, 1, 5, 4, 8)})
        EXPECT_EQ(bad, XlsxNotes::MoveDrawing(bad, rowsIn)) << bad;
}

// A table part moves as its cells: its area grows with rows and columns put
// in inside it and moves with those before it; its filter, filtered
// columns, sort state and column list go along (rows put in at its totals
// row join its body); a table left without its header keeps its body, one
// left without a body row or column goes. B2:D10 holds a header, a body
// of rows 3 to 9 and a totals row.
TEST(SheetFeaturesTranslators, TablePartsMoveAsText)
{
    const std::string head = "<table xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" id=\"1\" "
                             "name=\"T\" displayName=\"T\" ref=\"";
    const auto part = [&head](const std::string& ref, const std::string& attributes, const std::string& filter,
                              const std::string& sort, const std::string& columns) {
        return head + ref + "\"" + attributes + ">" + filter + sort + columns +
               "<tableStyleInfo name=\"TableStyleMedium2\"/></table>";
    };
    const auto filter = [](const std::string& ref, const std::string& inside) {
        return "<autoFilter ref=\"" + ref + "\">" + inside + "</autoFilter>";
    };
    const auto kept = [](int column) {
        return "<filterColumn colId=\"" + std::to_string(column) + "\"><filters><filter val=\"x\"/></filters>"
               "</filterColumn>";
    };
    const auto sort = [](const std::string& ref, const std::string& condition) {
        return "<sortState ref=\"" + ref + "\"><sortCondition ref=\"" + condition + "\"/></sortState>";
    };
    const std::string a = "<tableColumn id=\"1\" name=\"a\"/>", b = "<tableColumn id=\"2\" name=\"Column1\"/>",
                      c = "<tableColumn id=\"3\" name=\"c\" totalsRowFunction=\"sum\"/>";
    const auto columns = [](const std::string& count, const std::string& list) {
        return "<tableColumns count=\"" + count + "\">" + list + "</tableColumns>";
    };
    const std::string totals = " totalsRowCount=\"1\"";
    const std::string read = part("B2:D10", totals, filter("B2:D9", kept(2)), sort("B3:D9", "C3:C9"), columns("3", a + b + c));
    struct Case
    {
        SheetLineEdit edit;
        std::string moved; // empty: the table goes
    } cases[] = {
        {{true, false, 0, 2}, part("B4:D12", totals, filter("B4:D11", kept(2)), sort("B5:D11", "C5:C11"), columns("3", a + b + c))},
        {{true, false, 4, 1}, part("B2:D11", totals, filter("B2:D10", kept(2)), sort("B3:D10", "C3:C10"), columns("3", a + b + c))},
        {{true, false, 9, 1}, part("B2:D11", totals, filter("B2:D10", kept(2)), sort("B3:D10", "C3:C10"), columns("3", a + b + c))},
        {{true, false, 10, 3}, read},
        {{true, true, 1, 1}, part("B2:D9", totals + " headerRowCount=\"0\"", "", sort("B2:D8", "C2:C8"), columns("3", a + b + c))},
        {{true, true, 9, 1}, part("B2:D9", totals.substr(0, totals.size() - 2) + "0\"", filter("B2:D9", kept(2)), sort("B3:D9", "C3:C9"), columns("3", a + b + c))},
        {{true, true, 3, 2}, part("B2:D8", totals, filter("B2:D7", kept(2)), sort("B3:D7", "C3:C7"), columns("3", a + b + c))},
        {{true, true, 2, 7}, ""},
        {{true, true, 0, 20}, ""},
        {{false, false, 2, 1},
         part("B2:E10", totals, filter("B2:E9", kept(3)), sort("B3:E9", "D3:D9"),
              columns("4", a + "<tableColumn id=\"4\" name=\"Column2\"/>" + b + c))},
        {{false, false, 0, 1}, part("C2:E10", totals, filter("C2:E9", kept(2)), sort("C3:E9", "D3:D9"), columns("3", a + b + c))},
        {{false, false, 4, 1}, read},
        {{false, true, 2, 1}, part("B2:C10", totals, filter("B2:C9", kept(1)), "", columns("2", a + c))},
        {{false, true, 3, 1}, part("B2:C10", totals, filter("B2:C9", ""), sort("B3:C9", "C3:C9"), columns("2", a + b))},
        {{false, true, 1, 3}, ""},
    };
    for (const Case& k : cases)
    {
        std::string text = read;
        const bool kept = XlsxNotes::MoveTable(text, {k.edit});
        EXPECT_EQ(!k.moved.empty(), kept) << k.edit.rows << k.edit.deletion << k.edit.first << " " << k.edit.count;
        if (kept)
            EXPECT_EQ(k.moved, text) << k.edit.rows << k.edit.deletion << k.edit.first << " " << k.edit.count;
    }

    // A filtered column's number out of the area's range stays.
    std::string odd = part("B2:C4", "", filter("B2:C4", kept(7)), "", columns("2", a + b));
    EXPECT_TRUE(XlsxNotes::MoveTable(odd, {{false, true, 2, 1}}));
    EXPECT_EQ(part("B2:B4", "", filter("B2:B4", kept(7)), "", columns("1", a)), odd);

    // Any prefix; edits in order; a part that names no area stays.
    std::string prefixed = "<x:table xmlns:x=\"m\" ref=\"A1:B3\"><x:autoFilter ref=\"A1:B3\"/><x:tableColumns count=\"2\">"
                           "<x:tableColumn id=\"1\" name=\"p\"/><x:tableColumn id=\"7\" name=\"q\"/></x:tableColumns></x:table>";
    EXPECT_TRUE(XlsxNotes::MoveTable(prefixed, {{false, false, 1, 1}, {true, false, 0, 1}}));
    EXPECT_EQ("<x:table xmlns:x=\"m\" ref=\"A2:C4\"><x:autoFilter ref=\"A2:C4\"/><x:tableColumns count=\"3\">"
              "<x:tableColumn id=\"1\" name=\"p\"/><x:tableColumn id=\"8\" name=\"Column1\"/>"
              "<x:tableColumn id=\"7\" name=\"q\"/></x:tableColumns></x:table>",
              prefixed);
    for (std::string odd : {std::string("<table ref=\"none\"><tableColumns/></table>"), std::string("<table ref=\"A1:B2\">"),
                            std::string("<worksheet/>")})
    {
        const std::string before = odd;
        EXPECT_TRUE(XlsxNotes::MoveTable(odd, {{true, true, 0, 1}}));
        EXPECT_EQ(before, odd);
    }
}

// The sheet's own sort state, and the one its autofilter holds, move as the
// autofilter moves: its area and each condition's; a condition whose area
// went goes, the sort state with its area or its last condition.
TEST(SheetFeaturesTranslators, SortStatesMoveWithTheAutoFilter)
{
    const auto sortState = [](const char* ref) {
        return element({{u"ref", ref}}, {{u"sortCondition", element({{u"ref", "B2:B9"}})},
                                         {u"sortCondition", element({{u"descending", "1"}, {u"ref", "D2:D9"}})}});
    };
    // "ref: condition condition", "-" when there is none.
    const auto describeSort = [](const XmlNode* sort) {
        if (!sort)
            return std::string("-");
        std::string out = ORX::ToUtf8(*FindAttribute(*sort, u"ref")) + ":";
        for (const XmlNode::Child& c : sort->Children())
            out += " " + ORX::ToUtf8(*FindAttribute(c.second, u"ref")) + (FindAttribute(c.second, u"descending") ? "d" : "");
        return out;
    };
    const struct
    {
        std::vector<SheetLineEdit> edits;
        const char* moved;
    } cases[] = {
        {{{true, false, 0, 2}}, "A4:D11: B4:B11 D4:D11d"},
        {{{true, false, 4, 1}}, "A2:D10: B2:B10 D2:D10d"},
        {{{true, false, 9, 3}}, "A2:D9: B2:B9 D2:D9d"},
        {{{true, true, 2, 3}}, "A2:D6: B2:B6 D2:D6d"},
        {{{true, true, 0, 1}}, "A1:D8: B1:B8 D1:D8d"},
        {{{false, false, 0, 1}}, "B2:E9: C2:C9 E2:E9d"},
        {{{false, false, 2, 2}}, "A2:F9: B2:B9 F2:F9d"},
        {{{false, true, 1, 1}}, "A2:C9: C2:C9d"},
        {{{false, true, 3, 1}}, "A2:C9: B2:B9"},
        {{{false, true, 1, 1}, {false, true, 2, 1}}, "-"},
        {{{true, true, 1, 8}}, "-"},
        {{{false, true, 0, 4}}, "-"},
        {{{false, false, 5, 1}, {true, false, 20, 1}}, "A2:D9: B2:B9 D2:D9d"},
    };
    for (const auto& k : cases)
    {
        SheetOpaqueFilterData record;
        record.sheet[kSheetSortState].reset(new XmlNode(sortState("A2:D9")));
        record.sheet[kSheetAutoFilter].reset(new XmlNode(element({{u"ref", "A1:D9"}}, {{u"sortState", sortState("A2:D9")}})));
        SheetOpaqueFilterData moved;
        XlsxSheetFeatures::Move(record, k.edits, ORX::zvstring(L"Sheet1"), moved);
        ASSERT_TRUE(XlsxSheetFeatures::MovesSlot(kSheetSortState));
        const std::string name = std::to_string(k.edits[0].rows) + std::to_string(k.edits[0].deletion) + " " +
                                 std::to_string(k.edits[0].first) + "+" + std::to_string(k.edits[0].count);
        EXPECT_EQ(k.moved, describeSort(moved.sheet[kSheetSortState].get())) << name;
        const XmlNode* filter = moved.sheet[kSheetAutoFilter].get();
        if (!filter)
        {
            EXPECT_STREQ("-", k.moved) << name;
            continue;
        }
        const XmlNode* inner = nullptr;
        for (const XmlNode::Child& c : filter->Children())
            inner = &c.second;
        EXPECT_EQ(k.moved, describeSort(inner)) << name;
    }

    // A sort state that names no area, and one without conditions, stay.
    SheetOpaqueFilterData odd;
    odd.sheet[kSheetSortState].reset(new XmlNode(element({{u"ref", "?"}}, {{u"sortCondition", element({{u"ref", "B2:B9"}})}})));
    SheetOpaqueFilterData moved;
    XlsxSheetFeatures::Move(odd, {{true, false, 0, 1}}, ORX::zvstring(L"Sheet1"), moved);
    EXPECT_EQ("?: B3:B10", describeSort(moved.sheet[kSheetSortState].get()));
    odd.sheet[kSheetSortState].reset(new XmlNode(element({{u"ref", "B2:B9"}})));
    XlsxSheetFeatures::Move(odd, {{true, false, 0, 1}}, ORX::zvstring(L"Sheet1"), moved);
    EXPECT_EQ("B3:B10:", describeSort(moved.sheet[kSheetSortState].get()));
}

// A custom view's page breaks and autofilter move as the sheet's own do
// (a break in deleted rows goes, a list left without one goes); where the
// view stood and what it selected stay, as the sheet's own view does.
TEST(SheetFeaturesTranslators, CustomViewsMoveTheirBreaksAndFilter)
{
    const auto breaks = [](std::vector<const char*> ids) {
        XmlNode list = element({{u"count", "0"}});
        for (const char* id : ids)
            list.Children().emplace_back(
                PlainName(u"http://schemas.openxmlformats.org/spreadsheetml/2006/main\nbrk"), element({{u"id", id}}));
        return list;
    };
    // "topLeftCell selection | breaks (count) | filter" of the one view.
    const auto describeView = [](const XmlNode* views) {
        std::string out;
        for (const XmlNode::Child& view : views->Children())
        {
            out += ORX::ToUtf8(*FindAttribute(view.second, u"topLeftCell"));
            for (const XmlNode::Child& c : view.second.Children())
            {
                if (const ORX::zvstring* active = FindAttribute(c.second, u"activeCell"))
                    out += " " + ORX::ToUtf8(*active);
                if (const ORX::zvstring* ref = FindAttribute(c.second, u"ref"))
                    out += " | " + ORX::ToUtf8(*ref);
                if (const ORX::zvstring* count = FindAttribute(c.second, u"count"))
                {
                    out += " | (" + ORX::ToUtf8(*count) + ")";
                    for (const XmlNode::Child& b : c.second.Children())
                        out += " " + ORX::ToUtf8(*FindAttribute(b.second, u"id"));
                }
            }
        }
        return out;
    };
    const struct
    {
        std::vector<SheetLineEdit> edits;
        const char* moved;
    } cases[] = {
        {{{true, false, 0, 2}}, "B4 B6 | (2) 6 11 | A3:C11"},
        {{{true, true, 2, 3}}, "B4 B6 | (1) 6 | A1:C6"},
        {{{true, true, 3, 7}}, "B4 B6 | A1:C3"},
        {{{false, false, 0, 1}}, "B4 B6 | (2) 4 9 | B1:D9"},
    };
    for (const auto& k : cases)
    {
        SheetOpaqueFilterData record;
        record.sheet[kSheetCustomSheetViews].reset(new XmlNode(element(
            {}, {{u"customSheetView",
                  element({{u"guid", "{1}"}, {u"topLeftCell", "B4"}},
                          {{u"selection", element({{u"activeCell", "B6"}})},
                           {u"rowBreaks", breaks({"4", "9"})},
                           {u"autoFilter", element({{u"ref", "A1:C9"}})}})}})));
        SheetOpaqueFilterData moved;
        XlsxSheetFeatures::Move(record, k.edits, ORX::zvstring(L"Sheet1"), moved);
        ASSERT_TRUE(XlsxSheetFeatures::MovesSlot(kSheetCustomSheetViews));
        ASSERT_TRUE(moved.sheet[kSheetCustomSheetViews]);
        EXPECT_EQ(k.moved, describeView(moved.sheet[kSheetCustomSheetViews].get()))
            << k.edits[0].rows << k.edits[0].deletion << " " << k.edits[0].first << "+" << k.edits[0].count;
    }
}

// The lists that name cells by their place move with the edits: a smart
// tag or a watch whose cell went goes with it, a protected range or a list
// of ignored errors keeps the areas left and goes without one.
TEST(SheetFeaturesTranslators, SmartTagsWatchesAndRangesMoveWithTheirCells)
{
    const auto listed = [](const char16_t* child, const char16_t* attribute, std::vector<const char*> refs) {
        XmlNode list = element({});
        for (const char* ref : refs)
            list.Children().emplace_back(
                PlainName((std::u16string(u"http://schemas.openxmlformats.org/spreadsheetml/2006/main\n") + child).c_str()),
                element({{attribute, ref}}, {}));
        return list;
    };
    // The attribute of each child, " " between them; "-" when none is left.
    const auto refsOf = [](const XmlNode* list, const char16_t* attribute) {
        if (!list)
            return std::string("-");
        std::string out;
        for (const XmlNode::Child& c : list->Children())
            out += (out.empty() ? "" : ",") + ORX::ToUtf8(*FindAttribute(c.second, attribute));
        return out;
    };
    const struct
    {
        std::vector<SheetLineEdit> edits;
        const char* tags;    // smart tags and watches, of C3 and E7
        const char* ranges;  // protected ranges and ignored errors, of "B2:C4 E7" and "A1"
    } cases[] = {
        {{{true, false, 1, 1}}, "C4,E8", "B3:C5 E8,A1"},
        {{{true, false, 7, 2}}, "C3,E7", "B2:C4 E7,A1"},
        {{{false, false, 0, 1}}, "D3,F7", "C2:D4 F7,B1"},
        {{{true, true, 2, 1}}, "E6", "B2:C3 E6,A1"},
        {{{false, true, 4, 1}}, "C3", "B2:C4,A1"},
        {{{true, true, 0, 7}}, "-", "-"},
        {{{false, false, 3, 1}, {true, true, 0, 1}}, "C2,F6", "B1:C3 F6"},
    };
    for (const auto& k : cases)
    {
        SheetOpaqueFilterData record;
        record.sheet[kSheetSmartTags].reset(new XmlNode(listed(u"cellSmartTags", u"r", {"C3", "E7"})));
        record.sheet[kSheetCellWatches].reset(new XmlNode(listed(u"cellWatch", u"r", {"C3", "E7"})));
        record.sheet[kSheetProtectedRanges].reset(new XmlNode(listed(u"protectedRange", u"sqref", {"B2:C4 E7", "A1"})));
        record.sheet[kSheetIgnoredErrors].reset(new XmlNode(listed(u"ignoredError", u"sqref", {"B2:C4 E7", "A1"})));
        SheetOpaqueFilterData moved;
        XlsxSheetFeatures::Move(record, k.edits, ORX::zvstring(L"Sheet1"), moved);
        const std::string name = std::to_string(k.edits[0].rows) + std::to_string(k.edits[0].deletion) + " " +
                                 std::to_string(k.edits[0].first) + "+" + std::to_string(k.edits[0].count);
        for (int slot : {kSheetSmartTags, kSheetCellWatches, kSheetProtectedRanges, kSheetIgnoredErrors})
            EXPECT_TRUE(XlsxSheetFeatures::MovesSlot(slot)) << slot;
        EXPECT_EQ(k.tags, refsOf(moved.sheet[kSheetSmartTags].get(), u"r")) << name;
        EXPECT_EQ(k.tags, refsOf(moved.sheet[kSheetCellWatches].get(), u"r")) << name;
        EXPECT_EQ(k.ranges, refsOf(moved.sheet[kSheetProtectedRanges].get(), u"sqref")) << name;
        EXPECT_EQ(k.ranges, refsOf(moved.sheet[kSheetIgnoredErrors].get(), u"sqref")) << name;
    }
}

// What edits take of a table, and the formulas' references to it that
// break: a reference to a table gone, or naming a deleted column, becomes
// #REF! whatever its form; the others, texts and quoted names stay.
TEST(SheetFeaturesTranslators, LostTablesBreakTheirReferences)
{
    const std::string table = "<table ref=\"B1:D4\" name=\"t\" displayName=\"Sales&amp;Co\"><tableColumns count=\"3\">"
                              "<tableColumn id=\"1\" name=\"a\"/><tableColumn id=\"2\" name=\"b&lt;[\"/>"
                              "<tableColumn id=\"3\" name=\"c\"/></tableColumns></table>";
    const struct
    {
        std::vector<SheetLineEdit> edits;
        const char* lost; // "" nothing, "*" the table, else the columns
    } losses[] = {
        {{{true, true, 1, 2}}, ""},
        {{{false, false, 2, 1}, {false, true, 2, 1}}, ""},
        {{{false, true, 2, 1}}, "b<["},
        {{{false, false, 0, 1}, {false, true, 2, 2}}, "a b<["},
        {{{true, true, 1, 3}}, "*"},
        {{{false, true, 0, 9}}, "*"},
    };
    for (const auto& k : losses)
    {
        XlsxNotes::TableLoss loss;
        std::string lost;
        if (XlsxNotes::LossOfTable(table, k.edits, loss))
        {
            EXPECT_EQ(ORX::zvstring(L"Sales&Co"), loss.name);
            lost = loss.whole ? "*" : "";
            for (const ORX::zvstring& c : loss.columns)
                lost += (lost.empty() ? "" : " ") + ORX::ToUtf8(c);
        }
        EXPECT_EQ(k.lost, lost) << k.edits.size() << " " << k.edits[0].first;
    }

    XlsxNotes::TableLoss column;
    column.name = ORX::zvstring(L"Sales");
    column.columns = {ORX::zvstring(L"b[1]"), ORX::zvstring(L"Old")};
    XlsxNotes::TableLoss whole;
    whole.name = ORX::zvstring(L"Gone");
    whole.whole = true;
    const struct
    {
        const char* formula;
        const char* broken;
    } formulas[] = {
        {"SUM(Sales[old])+Sales[a]", "SUM(#REF!)+Sales[a]"},
        {"SUM(sales[[#This Row],[b'[1']]],Sales[[#All],[a]])", "SUM(#REF!,Sales[[#All],[a]])"},
        {"SUM(Sales[[a]:[Old]])*GONE[#All]+Gone[]", "SUM(#REF!)*#REF!+#REF!"},
        {"\"Sales[Old]\"&'Sales[Old]'!A1&Other[Old]&Sales[#Headers]", "\"Sales[Old]\"&'Sales[Old]'!A1&Other[Old]&Sales[#Headers]"},
        {"Other[x'[Sales[Old]]&XSales[Old]&Sales", "Other[x'[Sales[Old]]&XSales[Old]&Sales"},
        {"Sales[Old", "Sales[Old"},
    };
    for (const auto& k : formulas)
    {
        ORX::zvstring text = ORX::FromUtf8(k.formula);
        EXPECT_EQ(std::string(k.broken) != k.formula, XlsxNotes::BreakTableReferences(text, {column, whole})) << k.formula;
        EXPECT_EQ(k.broken, ORX::ToUtf8(text)) << k.formula;
    }

    // The formulas of a table's columns break as the cells' do, their
    // escapes read and written again; the rest of the part stays byte for
    // byte, and so does a part without such formulas.
    const auto part = [](const std::string& calculated, const std::string& totals) {
        return "<x:table xmlns:x=\"m\" ref=\"A1:C5\" displayName=\"Kept\" totalsRowCount=\"1\"><x:tableColumns count=\"3\">"
               "<x:tableColumn id=\"1\" name=\"a\"><x:calculatedColumnFormula>" + calculated +
               "</x:calculatedColumnFormula></x:tableColumn><x:tableColumn id=\"2\" name=\"b\" totalsRowFunction=\"custom\">"
               "<x:totalsRowFormula array=\"1\">" + totals + "</x:totalsRowFormula></x:tableColumn>"
               "<x:tableColumn id=\"3\" name=\"c\"><x:calculatedColumnFormula/></x:tableColumn></x:tableColumns></x:table>";
    };
    const struct
    {
        std::string read, broken;
    } tables[] = {
        {part("Sales[[#This Row],[Old]]*2&amp;\"&lt;\"", "SUBTOTAL(109,Gone[a])+Sales[a]"),
         part("#REF!*2&amp;\"&lt;\"", "SUBTOTAL(109,#REF!)+Sales[a]")},
        {part("Kept[[#This Row],[b]]", "SUM(Sales[b'[1']])&amp;Sales[x]"), part("Kept[[#This Row],[b]]", "SUM(#REF!)&amp;Sales[x]")},
        {part("Kept[a]", "1"), part("Kept[a]", "1")},
    };
    for (const auto& k : tables)
    {
        std::string text = k.read;
        EXPECT_EQ(k.read != k.broken, XlsxNotes::BreakTableFormulas(text, {column, whole})) << k.read;
        EXPECT_EQ(k.broken, text);
    }
    std::string none = "<table ref=\"A1:B2\"><tableColumns><tableColumn name=\"a\"/></tableColumns></table>";
    EXPECT_FALSE(XlsxNotes::BreakTableFormulas(none, {column, whole}));
}

// The A1 references of a table's column formulas move with the rows and
// columns inserted and deleted, as the sheet's other kept formulas move
// (ShiftLinkPlace: the sheet's own edits, then those of the other sheets
// named), escapes read and written again; a structured reference's column
// whose name reads as a cell stays, as do texts and other sheets' cells.
TEST(SheetFeaturesTranslators, TableFormulasMoveTheirCells)
{
    const auto part = [](const std::string& calculated, const std::string& totals) {
        return "<table xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" ref=\"B1:C9\" "
               "displayName=\"Values\" totalsRowCount=\"1\"><tableColumns count=\"2\">"
               "<tableColumn id=\"1\" name=\"B2\"/><tableColumn id=\"2\" name=\"b\" totalsRowFunction=\"custom\">"
               "<calculatedColumnFormula>" + calculated + "</calculatedColumnFormula>"
               "<totalsRowFormula>" + totals + "</totalsRowFormula></tableColumn></tableColumns></table>";
    };
    struct Case
    {
        SheetLineEdit edit;
        std::string read, moved;
    } cases[] = {
        // Rows put in above the table: its cells and an absolute one move on.
        {{true, false, 0, 2}, part("Sheet1!$F$1*2&amp;\"&lt;F1&gt;\"", "SUM(F2:F9)"),
         part("Sheet1!$F$3*2&amp;\"&lt;F1&gt;\"", "SUM(F4:F11)")},
        // A column put in before F; the structured reference named B2 stays.
        {{false, false, 3, 1}, part("Values[[#This Row],[B2]]+$F$1", "SUBTOTAL(109,Values[B2])+G1"),
         part("Values[[#This Row],[B2]]+$G$1", "SUBTOTAL(109,Values[B2])+H1")},
        // Rows deleted through an area shrink it; a deleted cell is #REF!.
        {{true, true, 0, 1}, part("F1*2", "SUM(F2:F9)"), part("#REF!*2", "SUM(F1:F8)")},
        // Another sheet's cells do not move with this sheet's edits.
        {{true, false, 0, 2}, part("Other!F1", "SUM(Other!F2:F9)"), part("Other!F1", "SUM(Other!F2:F9)")},
    };
    for (const Case& k : cases)
    {
        std::string text = k.read;
        const auto move = [&k](ORX::zvstring& formula) {
            std::u16string moved(formula.begin(), formula.end());
            if (!ORX::TB_Engine::ShiftFormulaText(moved, k.edit, u"Sheet1", 1048575, 16383))
                return false;
            formula.assign(moved.begin(), moved.end());
            return true;
        };
        EXPECT_EQ(k.read != k.moved, XlsxNotes::MoveTableFormulas(text, move)) << k.read;
        EXPECT_EQ(k.moved, text) << k.read;
    }
}

// A kept formula's references to a removed sheet become #REF! whole, the
// cells, area or name after its "!" with them; a renamed sheet is named as
// it is now; texts and other sheets stay. A removed sheet once stayed named.
TEST(SheetFeaturesTranslators, RemovedSheetsBreakKeptFormulas)
{
    const XlsxSheetFeatures::Renames renames = {{u"Gone", u""}, {u"Old one", u""}, {u"Was", u"Now here"}};
    const struct
    {
        const char* read;
        const char* written;
    } cases[] = {
        {"Gone!A1*2", "#REF!*2"},
        {"SUM(Gone!$A$1:$B$9)+Kept!A1", "SUM(#REF!)+Kept!A1"},
        {"SUM(gone!A:A,'Old one'!3:4)", "SUM(#REF!,#REF!)"},
        {"Gone!Rate+Gone!#REF!", "#REF!+#REF!"},
        {"SUM(Gone:Kept!A1)+SUM('Kept:Old one'!B2)", "SUM(#REF!)+SUM(#REF!)"},
        {"Was!A1&\"Gone!A1\"", "'Now here'!A1&\"Gone!A1\""},
        {"[1]Gone!A1+Gone", "[1]Gone!A1+Gone"},
    };
    for (const auto& c : cases)
    {
        ORX::zvstring formula = ORX::FromUtf8(c.read);
        EXPECT_EQ(std::string(c.read) != c.written, XlsxSheetFeatures::RenameSheets(formula, renames)) << c.read;
        EXPECT_EQ(c.written, ORX::ToUtf8(formula)) << c.read;
    }
}

} // namespace xlsx_sheet_features_test

namespace xlsx_sheet_features_test {

// The formulas of kept .xls checks move by their tokens: references of the
// sheet (absolute, relative to the check's first cell, 3-D ones naming it)
// move with their cells or become their #REF! form of the same size; a
// 3-D reference to another sheet keeps its cells (a relative one its
// offset grown as the check moved); texts, functions and a formula of a
// token not known stay as read.
TEST(SheetFeaturesTranslators, KeptXlsFormulasMoveByTheirTokens)
{
    using ORX::XlsFilter::XlsSheetFeatures;
    typedef std::vector<unsigned char> Bytes;
    const SheetLineEdit rowsIn{true, false, 2, 2}, rowsOut{true, true, 2, 2}, columnIn{false, false, 1, 1};
    struct Case
    {
        const char* name;
        SheetLineEdit edit;
        Bytes tokens, moved;
        // The same formula on another sheet, the edit of the sheet entry 0
        // names: its 3-D references alone move, the check stays on F6.
        Bytes fromElsewhere;
    } cases[] = {
        // tArea $G$3:$G$8 (rows 2..7, column 6): grows, shrinks.
        {"area in", rowsIn, {0x25, 2, 0, 7, 0, 6, 0, 6, 0}, {0x25, 4, 0, 9, 0, 6, 0, 6, 0}, {0x25, 2, 0, 7, 0, 6, 0, 6, 0}},
        {"area out", rowsOut, {0x25, 2, 0, 7, 0, 6, 0, 6, 0}, {0x25, 2, 0, 5, 0, 6, 0, 6, 0}, {0x25, 2, 0, 7, 0, 6, 0, 6, 0}},
        // tRef $H$3 deleted: tRefErr; tRef $H$2 above the edit stays.
        {"cell out", rowsOut, {0x44, 2, 0, 7, 0, 0x44, 1, 0, 7, 0, 0x0C},
         {0x4A, 2, 0, 7, 0, 0x44, 1, 0, 7, 0, 0x0C}, {0x44, 2, 0, 7, 0, 0x44, 1, 0, 7, 0, 0x0C}},
        // tRef3d of the sheet (entry 0) moves, of another sheet (entry 1)
        // stays.
        {"3-D", columnIn, {0x3B, 0, 0, 0, 0, 2, 0, 1, 0, 1, 0, 0x3B, 1, 0, 0, 0, 2, 0, 1, 0, 1, 0},
         {0x3B, 0, 0, 0, 0, 2, 0, 2, 0, 2, 0, 0x3B, 1, 0, 0, 0, 2, 0, 1, 0, 1, 0},
         {0x3B, 0, 0, 0, 0, 2, 0, 2, 0, 2, 0, 0x3B, 1, 0, 0, 0, 2, 0, 1, 0, 1, 0}},
        // tRefN H5 seen from the check's first cell F6 (offsets -1, +2,
        // both relative): the check moves to F8, H5 to H7, the offsets stay;
        // tStr and tFuncVar are passed over.
        {"relative", rowsIn, {0x4C, 0xFF, 0xFF, 2, 0xC0, 0x17, 1, 0, 'x', 0x42, 1, 0x18, 0},
         {0x4C, 0xFF, 0xFF, 2, 0xC0, 0x17, 1, 0, 'x', 0x42, 1, 0x18, 0},
         {0x4C, 0xFF, 0xFF, 2, 0xC0, 0x17, 1, 0, 'x', 0x42, 1, 0x18, 0}},
        // Rows inserted between the cell (H2, offset -4) and the check (F6):
        // the check moves, the cell does not, the offset grows to -6.
        {"relative across", rowsIn, {0x4C, 0xFC, 0xFF, 2, 0xC0}, {0x4C, 0xFA, 0xFF, 2, 0xC0}, {0x4C, 0xFC, 0xFF, 2, 0xC0}},
        // A relative tRef3d is an offset from the check's first cell too:
        // B2 of another sheet (entry 1, offsets -4, -4) stays as the check
        // moves to F8, its offset growing to -6; one of the edited sheet
        // elsewhere moves as the check stays.
        {"3-D relative", rowsIn, {0x3A, 1, 0, 0xFC, 0xFF, 0xFC, 0xC0}, {0x3A, 1, 0, 0xFA, 0xFF, 0xFC, 0xC0},
         {0x3A, 1, 0, 0xFC, 0xFF, 0xFC, 0xC0}},
        {"3-D relative of the sheet", rowsIn, {0x3A, 0, 0, 0, 0, 0, 0xC0}, {0x3A, 0, 0, 0, 0, 0, 0xC0},
         {0x3A, 0, 0, 2, 0, 0, 0xC0}},
        // A deleted 3-D area of the sheet, in the reference class.
        {"3-D out", rowsOut, {0x3B, 0, 0, 2, 0, 3, 0, 0, 0, 0, 0}, {0x3D, 0, 0, 2, 0, 3, 0, 0, 0, 0, 0},
         {0x3D, 0, 0, 2, 0, 3, 0, 0, 0, 0, 0}},
        // An unknown token: the formula stays as read.
        {"unknown", rowsIn, {0x25, 2, 0, 7, 0, 6, 0, 6, 0, 0x1A}, {0x25, 2, 0, 7, 0, 6, 0, 6, 0, 0x1A},
         {0x25, 2, 0, 7, 0, 6, 0, 6, 0, 0x1A}},
    };
    for (const Case& k : cases)
        for (const bool elsewhere : {false, true})
    {
        XlDataValidityTable checks;
        XlHeader header(0x01BE, 0, 0);
        std::unique_ptr<XlDV> dv(new XlDV(header));
        XlRef* area = new XlRef;
        area->firstRow = area->lastRow = 5; // F6
        area->firstColumn = area->lastColumn = 5;
        dv->appendRef(area);
        std::unique_ptr<XlSxFmla> formula(XlSxFmla::make(static_cast<uint16_t>(k.tokens.size())));
        unsigned char* bytes = new unsigned char[k.tokens.size()];
        std::copy(k.tokens.begin(), k.tokens.end(), bytes);
        formula->setFmla(bytes, static_cast<uint16_t>(k.tokens.size()));
        dv->setMinFmla(formula.release());
        checks.append(dv.release());
        if (elsewhere)
            XlsSheetFeatures::MoveValidationsToSheet(checks, {k.edit}, [](uint16_t xti) { return xti == 0; });
        else
            XlsSheetFeatures::MoveValidations(checks, {k.edit}, [](uint16_t xti) { return xti == 0; });
        ASSERT_EQ(1u, checks.records.count()) << k.name;
        const XlDV* moved = dynamic_cast<const XlDV*>(checks.records.at(0));
        ASSERT_TRUE(moved && moved->minFormula) << k.name;
        EXPECT_EQ(elsewhere ? k.fromElsewhere : k.moved,
                  Bytes(moved->minFormula->tokens, moved->minFormula->tokens + moved->minFormula->size))
            << k.name << (elsewhere ? " elsewhere" : "");
        if (elsewhere)
        {
            EXPECT_EQ(5, moved->ranges[0]->firstRow) << k.name;
        }
    }
}

} // namespace xlsx_sheet_features_test

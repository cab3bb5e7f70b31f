/*
 * Builds style, font, list and section objects in memory and checks the values they return for
 * normal, missing and out-of-range input. The helpers create style names, paragraph styles and
 * nine-level lists, and each test constructs its own tables, so no state passes between tests.
 * Objects refer to each other by number: paragraph properties name a style and a list instance,
 * the instance names a list by id, and the list's levels supply indents. Resolving walks these
 * links, with values set on the paragraph or run itself taking precedence.
 */
#include <gtest/gtest.h>

#include "engines/wordprocessing/model/PropertyTable.h"
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_CharacterPropertiesTable.h"
#include "engines/wordprocessing/model/SC_Font.h"
#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_ListData.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_SectionProperties.h"
#include "engines/wordprocessing/model/SC_Style.h"
#include "engines/wordprocessing/model/SC_StyleNames.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdSectionProperties.h"
#include "formats/word/WrdStyle.h"
#include "formats/word/WrdStyleSheet.h"
#include "foundation/base/CsException.h"

namespace styles_lists_sections_test {

using namespace ORX::SCEngine;
using ORX::Smart_ptr;

namespace {

CsString text(const char* s)
{
    CsString out;
    out.append(s);
    return out;
}

SC_StyleNames names()
{
    SC_StyleNames n;
    n.normalStyleName().append("Normal");
    n.defaultParagraphFontStyleName().append("Default Paragraph Font");
    n.tableNormalStyleName().append("Normal Table");
    n.noListStyleName().append("No List");
    return n;
}

// A paragraph style based on another (or on nothing), appended to the sheet.
uint16_t addParagraphStyle(SC_StyleTable& styles, uint16_t basedOn)
{
    Smart_ptr<SC_Style> style = styles.AddStyle();
    style->SetStyleType(1);
    style->SetBaseStyleIndex(basedOn);
    style->setDefined();
    // The new style is the last in the table, so its index is the count minus one. A new table
    // holds 15 styles, so the first style added here gets index 15. Read the index before adding
    // another style.
    return static_cast<uint16_t>(styles.GetStyleCount() - 1);
}

// The first-line indent is minus half the leading indent, so a test can tell the two apart: 2160
// gives -1080.
WrdListLevelFormat* level(NumberFormatEnums format, int32_t leadingIndent)
{
    WrdListLevelFormat* l = new WrdListLevelFormat(nullptr, nullptr);
    l->numberFormat = format;
    l->getParagraphPropertiesReference().setLeadingIndent(leadingIndent);
    l->getParagraphPropertiesReference().setFirstLineLeadingIndent(-leadingIndent / 2);
    return l;
}

// One definition with id 100, nine levels: level 0 bulleted, the others
// decimal, level n indented 720 × (n + 1); one instance naming it.
void addList(SC_ListData& lists, int32_t id = 100)
{
    WrdListFormat* format = new WrdListFormat();
    format->listID = id;
    format->levelCount = 9;
    for (int n = 0; n < 9; ++n)
        format->append(level(n == 0 ? static_cast<NumberFormatEnums>(23) : static_cast<NumberFormatEnums>(0),
                             720 * (n + 1)));
    lists.FormatTable().Append(new SC_ListFormat(format));
    WrdListFormatOverride* instance = new WrdListFormatOverride(nullptr);
    // The instance finds its list by id, not by position, so this must equal the definition's
    // listID.
    instance->listID = id;
    lists.Overrides().Append(new SC_ListFormatOverride(instance));
}

} // namespace

TEST(SC_StyleTable, NewDocumentStylesResolveAndStyleIds)
{
    // The table is given the address of n, so n is a named local declared first and outlives it.
    const SC_StyleNames n = names();
    SC_StyleTable styles(&n);
    EXPECT_EQ(15, styles.GetStyleCount());
    EXPECT_TRUE(styles.getVeltrixObject()->getStyle(0).name == "Normal");
    EXPECT_EQ(11u, styles.GetStyleFromIndex(11)->GetNextStyleIndex());
    // Style 0 gives 12-point text; the run's own values stay on top.
    SC_CharacterProperties run;
    run.SetBold(kPropsOn);
    Smart_ptr<SC_CharacterProperties> resolved = styles.Resolve(run, 0);
    EXPECT_EQ(240u, resolved->GetFontHeight());
    EXPECT_EQ(1u, resolved->GetBold());
    EXPECT_EQ(200u, run.GetFontHeight()); // the argument is not changed
    // Style ids.
    EXPECT_TRUE(styles.GetStyleId(3).empty());
    EXPECT_EQ(-1, styles.GetStyleIdIndex(ORX::zvstring(L"Heading1")));
    styles.SetStyleIdIndex(ORX::zvstring(L"Heading1"), 3);
    // A second id for style 3 does not replace the first: "Heading1" still finds 3. The reverse
    // lookup then has two candidates and returns "Another", which sorts first although it was
    // added later.
    styles.SetStyleIdIndex(ORX::zvstring(L"Another"), 3);
    EXPECT_EQ(3, styles.GetStyleIdIndex(ORX::zvstring(L"Heading1")));
    EXPECT_TRUE(styles.GetStyleId(3) == ORX::zvstring(L"Another")); // first in key order
}

TEST(SC_StyleTable, ParagraphChainsCyclesAndListIndents)
{
    const SC_StyleNames n = names();
    SC_StyleTable styles(&n);
    const uint16_t base = addParagraphStyle(styles, 0);
    const uint16_t child = addParagraphStyle(styles, base);
    styles.GetStyleFromIndex(base)->GetParagraphProperties()->SetLeadingIndent(720);
    styles.GetStyleFromIndex(base)->GetParagraphProperties()->SetSpaceAfter(120);
    styles.GetStyleFromIndex(child)->GetParagraphProperties()->SetSpaceBefore(60);

    // The chain is p, child, base, style 0. The indent and space after come from base and the
    // space before from child, so the result shows that values from several steps are combined.
    SC_ParagraphProperties p;
    p.SetBaseStyleIndex(child);
    Smart_ptr<SC_ParagraphProperties> r = styles.Resolve(p);
    EXPECT_EQ(720, r->GetLeadingIndent());
    EXPECT_EQ(120u, r->GetSpaceAfter());
    EXPECT_EQ(60u, r->GetSpaceBefore());
    // Levels count outward from the paragraph: p is 0, child is 1, and base, which sets the
    // indent, is 2. 0xFFFF means that nothing on the chain sets the property.
    EXPECT_EQ(2, styles.LeadingIndentResolutionLevel(p));
    EXPECT_EQ(0xFFFF, styles.ListFormatResolutionLevel(p));

    // The list is set on the paragraph (level 0), the indent on its style's
    // base (level 2): the list level's indent wins; the paragraph's own wins.
    SC_ListData lists;
    addList(lists);
    // Instance indexes count from 1, while list levels count from 0. Level 2 of the first instance
    // is therefore indented 720 × 3 = 2160, which replaces the 720 from base.
    p.SetListFormatOverrideIndex(1);
    p.SetListLevel(2);
    r = styles.Resolve2(p, lists);
    EXPECT_EQ(2160, r->GetLeadingIndent());
    EXPECT_EQ(-1080, r->GetFirstLineLeadingIndent());
    p.SetLeadingIndent(100);
    r = styles.Resolve2(p, lists);
    EXPECT_EQ(100, r->GetLeadingIndent());
    // A damaged level (9 or more) is not in a list: no level is looked up.
    p.SetListLevel(12);
    EXPECT_NO_THROW(styles.Resolve2(p, lists));
    // A list index naming no instance leaves the indents alone.
    p.SetListLevel(1);
    // Only instance 1 exists. Direct SC_ListData queries throw for an index without an instance,
    // so Resolve2 has to pass over it. The 100 expected below is the paragraph's own indent, set
    // earlier.
    p.SetListFormatOverrideIndex(7);
    EXPECT_EQ(100, styles.Resolve2(p, lists)->GetLeadingIndent());

    // A cycle of base styles ends the walk at the repeat.
    styles.GetStyleFromIndex(base)->SetBaseStyleIndex(child);
    // A fresh object without its own indent or list, so the values below can come only from the
    // two styles in the cycle. Both are still read once before the walk stops.
    SC_ParagraphProperties q;
    q.SetBaseStyleIndex(child);
    r = styles.Resolve(q);
    EXPECT_EQ(720, r->GetLeadingIndent());
    EXPECT_EQ(60u, r->GetSpaceBefore());
    EXPECT_EQ(0xFFFF, styles.ListFormatResolutionLevel(q));
}

// The character table resolves through the style table, once per style.
TEST(SC_StyleTable, ResolvesForTheCharacterTable)
{
    // Connects the character table to the style table by forwarding each request to Resolve. It
    // holds a reference, so the style table must outlive it.
    struct Resolver : SC_CharacterResolver
    {
        explicit Resolver(const SC_StyleTable& s) : styles(s) {}
        Smart_ptr<SC_CharacterProperties> ResolveCharacterProperties(const SC_CharacterProperties& p,
                                                                     uint32_t style) const override
        {
            return styles.Resolve(p, style);
        }
        const SC_StyleTable& styles;
    };
    const SC_StyleNames n = names();
    SC_StyleTable styles(&n);
    Resolver resolver(styles);
    SC_CharacterPropertiesTable table(resolver);
    const uint16_t heading = addParagraphStyle(styles, 0);
    // Set before this style is first resolved, because the character table keeps resolved results.
    // Changing a style already resolved would call for ClearResolvedCache first.
    styles.GetStyleFromIndex(heading)->GetCharacterProperties()->SetFontHeight(320);
    // Both calls use property index 0 and differ only in style. A cache keyed by property index
    // alone would return 240 twice.
    EXPECT_EQ(240u, table.RetrieveResolved(0, 0)->GetFontHeight());
    EXPECT_EQ(320u, table.RetrieveResolved(0, heading)->GetFontHeight());
}

TEST(SC_FontTable, DefaultsLookupsAndAdding)
{
    SC_FontTable fonts;
    ASSERT_EQ(3u, fonts.Count());
    EXPECT_TRUE(fonts.GetFontAt(0)->GetFontFamilyName() == "Times New Roman");
    EXPECT_TRUE(fonts.GetFontAt(1)->GetFontFamilyName() == "Symbol");
    EXPECT_TRUE(fonts.GetFontAt(2)->GetFontFamilyName() == "Arial");
    // An index past the end falls back to the first font, and to the same object rather than a
    // copy.
    EXPECT_EQ(fonts.GetFontAt(0).get(), fonts.GetFontAt(99).get());
    EXPECT_EQ(1, fonts.FontIndex(text("Symbol")));
    EXPECT_EQ(-1, fonts.FontIndex(text("Courier New")));
    // Adding a name already present returns its existing index and leaves the count at 3. A new
    // name is appended, so its index is the old count.
    EXPECT_EQ(2u, fonts.AddFont(text("Arial")));
    EXPECT_EQ(3u, fonts.Count());
    EXPECT_EQ(3u, fonts.AddFont(text("Courier New")));
    EXPECT_TRUE(fonts.GetFontAt(3)->GetFontFamilyName() == "Courier New");
}

TEST(SC_ListData, QueriesOverridesAndIds)
{
    SC_ListData lists;
    EXPECT_TRUE(lists.FormatTable().IsEmpty());
    EXPECT_TRUE(lists.Overrides().IsEmpty());
    // With no instances, both 0 and 1 are invalid. The try block is used instead of EXPECT_THROW
    // because the error code is checked as well as the type.
    for (uint32_t index : {0u, 1u})
    {
        try
        {
            lists.HasLevel(index, 0);
            ADD_FAILURE() << index;
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(21504, e.m_code);
        }
    }
    addList(lists, 100);
    EXPECT_TRUE(lists.HasLevel(1, 0));
    EXPECT_FALSE(lists.IsNumbered(1, 0)); // bullet
    EXPECT_TRUE(lists.IsNumbered(1, 1));
    EXPECT_EQ(1440, lists.GetLeadingIndent(1, 1));
    EXPECT_EQ(-720, lists.GetFirstLineLeadingIndent(1, 1));
    EXPECT_THROW(lists.GetLeadingIndent(2, 0), CsException);

    // A second instance of the same list whose level 2 carries its own formatting.
    WrdListFormatOverride* instance = new WrdListFormatOverride(nullptr);
    instance->listID = 100;
    instance->setNumberOfLevelsOverridden(1);
    // Slot 0 is a position among this instance's overrides, not a list level. The level it
    // replaces is given by its own level field.
    WrdListLevelFormatOverride& levelOverride = instance->getListLevelFormatOverrideReference(0);
    levelOverride.level = 2;
    levelOverride.setFormatting(1);
    levelOverride.getListLevelFormatReference()->numberFormat = static_cast<NumberFormatEnums>(23);
    levelOverride.getListLevelFormatReference()->getParagraphPropertiesReference().setLeadingIndent(5000);
    lists.Overrides().Append(new SC_ListFormatOverride(instance));
    // Level 2 now reads from the override, 5000 instead of the definition's 2160. Level 1 has no
    // override and still comes from the shared definition, 720 × 2 = 1440.
    EXPECT_FALSE(lists.IsNumbered(2, 2));
    EXPECT_EQ(5000, lists.GetLeadingIndent(2, 2));
    EXPECT_EQ(1440, lists.GetLeadingIndent(2, 1));
    EXPECT_TRUE(lists.IsNumbered(2, 1));

    // IndexFromID returns a position counted from 0, unlike the instance indexes used in the
    // queries above. Two instances carry id 100 and the first is returned; 0xFFFF means no match.
    EXPECT_EQ(0, lists.Overrides().IndexFromID(100));
    EXPECT_EQ(0xFFFF, lists.Overrides().IndexFromID(7));
    EXPECT_FALSE(lists.FormatTable().isUnique(100));
    // Each generated id is appended before the next is requested, so every round must avoid one
    // more id.
    for (int i = 0; i < 5; ++i)
    {
        const int32_t id = lists.FormatTable().GenerateUniqueID();
        EXPECT_TRUE(lists.FormatTable().isUnique(id));
        WrdListFormat* more = new WrdListFormat();
        more->listID = id;
        lists.FormatTable().Append(new SC_ListFormat(more));
    }
    WrdListFormat* top = new WrdListFormat();
    // The largest signed 32-bit value: one more would overflow, so the next id must wrap to an
    // unused positive number.
    top->listID = 0x7FFFFFFF;
    lists.FormatTable().Insert(0, new SC_ListFormat(top));
    const int32_t wrapped = lists.FormatTable().GenerateUniqueID();
    EXPECT_TRUE(lists.FormatTable().isUnique(wrapped));
    EXPECT_GT(wrapped, 0);
    // validateIndex counts from 1, so with two instances 2 is the last valid index and 3 throws.
    EXPECT_NO_THROW(lists.Overrides().validateIndex(2));
    EXPECT_THROW(lists.Overrides().validateIndex(3), CsException);
}

TEST(SC_SectionProperties, NewSectionValuesAndIdentityEquality)
{
    SC_SectionProperties s;
    EXPECT_EQ(12240, s.getPageWidth());
    EXPECT_EQ(15840, s.getPageHeight());
    EXPECT_EQ(1800, s.getLeftMargin());
    EXPECT_EQ(1800, s.getRightMargin());
    EXPECT_EQ(1440, s.getTopMargin());
    EXPECT_EQ(1440, s.getBottomMargin());
    EXPECT_EQ(720, s.getTopPositionOfHeader());
    EXPECT_EQ(720, s.getBottomPositionOfFooter());
    // The count is stored minus one, so 0 means a single column.
    EXPECT_EQ(0, s.getNumberOfColumnsMinusOne());
    EXPECT_EQ(2, s.getBreak());
    EXPECT_EQ(0, s.getNumberFormat());
    EXPECT_EQ(1, s.getPageOrientation());
    EXPECT_TRUE(s.getEvenlySpaced());
    EXPECT_EQ(720, s.getDistanceBetweenColumns());
    EXPECT_FALSE(s.getPageNumberRestart());
    struct Case
    {
        // Each raw value is paired with what the getter returns. Out-of-range values stay in the
        // underlying object but read as a fallback: formats 23 and -1 as 100, break 7 as 0,
        // orientations 0 and 3 as 1. Values such as 4, 4 and 2 pass through unchanged.
        int32_t format, formatReads, breakKind, breakReads, orientation, orientationReads;
    } cases[] = {{23, 100, 0, 0, 0, 1}, {4, 4, 4, 4, 2, 2}, {-1, 100, 7, 0, 3, 1}};
    for (const Case& c : cases)
    {
        s.getVeltrixObject()->setNumberFormat(c.format);
        s.getVeltrixObject()->setBreak(static_cast<SectionBreakEnums>(c.breakKind));
        s.getVeltrixObject()->setPageOrientation(c.orientation);
        EXPECT_EQ(c.formatReads, s.getNumberFormat());
        EXPECT_EQ(c.breakReads, s.getBreak());
        EXPECT_EQ(c.orientationReads, s.getPageOrientation());
    }

    // Identity: the same object twice gives two entries; a retrieved one its own.
    ORX::PropertyTable<SC_SectionProperties> table;
    SC_SectionProperties fresh;
    EXPECT_EQ(1u, table.Attach(fresh));
    EXPECT_EQ(2u, table.Attach(fresh));
    // Attaching the object already stored at 2 returns 2 and adds no entry, whereas attaching
    // fresh again made a new one.
    EXPECT_EQ(2u, table.Attach(*table.Retrieve(2)));
    // A clone has the same page width but is a different object, so it compares unequal. Equality
    // here says nothing about matching values.
    Smart_ptr<SC_SectionProperties> copy(table.Retrieve(1)->Clone());
    EXPECT_EQ(table.Retrieve(1)->getPageWidth(), copy->getPageWidth());
    EXPECT_FALSE(*copy == *table.Retrieve(1));
}

}  // namespace styles_lists_sections_test

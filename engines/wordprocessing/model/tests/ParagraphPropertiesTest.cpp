/*
 * Pins down how paragraph and table property sets store values and how a PropertyTable shares
 * equal sets. The first tests drive a property set through its setters, then compare what the
 * getters, the override queries and the underlying object report. The table tests attach sets and
 * check the returned index, the entry count and the use counts, relying on entry 0 being present
 * from the start. The last test fills an update record, applies it to a paragraph's properties,
 * and checks how a policy trims such a record for an empty paragraph inside a larger range.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engines/wordprocessing/model/PropertyTable.h"
#include "engines/wordprocessing/model/SC_ParaUpdateProps.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdLineSpaceDescriptor.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdTableProperties.h"
#include "foundation/base/CsException.h"

namespace paragraph_properties_test {

using namespace ORX::SCEngine;
using ORX::Smart_ptr;

namespace {

typedef SC_ParagraphProperties Props;

// One row of the table-driven test. The functions run in the order set, readsBack, overridden,
// clear, afterClear on a single property set, so each sees what the earlier ones left.
struct Attribute
{
    const char* name;
    std::function<void(Props&)> set;
    std::function<bool(const Props&)> readsBack;
    std::function<bool(const Props&)> overridden;
    // May be null, and then the loop skips afterClear as well. A row that gives clear must also
    // give afterClear, since calling an empty std::function throws.
    std::function<void(Props&)> clear;
    std::function<bool(const Props&)> afterClear;
};

} // namespace

TEST(SC_ParagraphProperties, EachAttributeSetsReadsBackAndClears)
{
    // Clearing does not mean the same thing for each attribute. Style and justification go back to
    // not overridden, while space before and after read 0 but stay overridden. ClearLineSpacing
    // resets method and amount, ClearLineSpacingAmount keeps method 3, and ClearListLevel gives 0
    // rather than the 9 an unset level reads. Two rows hold values that are stored but read
    // specially: justification 9 reads 0 yet counts as overridden, and list index 2047 reads back
    // without putting the paragraph in a list.
    const std::vector<Attribute> table = {
        {"style", [](Props& p) { p.SetBaseStyleIndex(3); }, [](const Props& p) { return p.GetBaseStyleIndex() == 3; },
         [](const Props& p) { return p.BaseStyleIndexOverridden(); }, [](Props& p) { p.ClearBaseStyleIndex(); },
         [](const Props& p) { return p.GetBaseStyleIndex() == 0 && !p.BaseStyleIndexOverridden(); }},
        {"justification 8", [](Props& p) { p.SetJustification(8); },
         [](const Props& p) { return p.GetJustification() == 8; },
         [](const Props& p) { return p.JustificationOverridden(); }, [](Props& p) { p.ClearJustification(); },
         [](const Props& p) { return p.GetJustification() == 0 && !p.JustificationOverridden(); }},
        {"justification 9", [](Props& p) { p.SetJustification(9); },
         [](const Props& p) { return p.GetJustification() == 0; },
         [](const Props& p) { return p.JustificationOverridden(); }, nullptr, nullptr},
        {"leading indent", [](Props& p) { p.SetLeadingIndent(-360); },
         [](const Props& p) { return p.GetLeadingIndent() == -360; },
         [](const Props& p) { return p.IsLeadingIndentOverridden(); }, nullptr, nullptr},
        {"first-line indent", [](Props& p) { p.SetFirstLineLeadingIndent(720); },
         [](const Props& p) { return p.GetFirstLineLeadingIndent() == 720; },
         [](const Props& p) { return p.IsFirstLineLeadingIndentOverridden(); }, nullptr, nullptr},
        {"space before", [](Props& p) { p.SetSpaceBefore(120); },
         [](const Props& p) { return p.GetSpaceBefore() == 120; },
         [](const Props& p) { return p.IsSpaceBeforeOverridden(); }, [](Props& p) { p.ClearSpaceBefore(); },
         [](const Props& p) { return p.GetSpaceBefore() == 0 && p.IsSpaceBeforeOverridden(); }},
        {"space after", [](Props& p) { p.SetSpaceAfter(240); },
         [](const Props& p) { return p.GetSpaceAfter() == 240; },
         [](const Props& p) { return p.IsSpaceAfterOverridden(); }, [](Props& p) { p.ClearSpaceAfter(); },
         [](const Props& p) { return p.GetSpaceAfter() == 0 && p.IsSpaceAfterOverridden(); }},
        {"line spacing exactly", [](Props& p) { p.SetLineSpacing(1, 300); },
         [](const Props& p) {
             // Method 1 is stored as a negative spacing: 300 goes in, -300 is held, and the getter
             // returns 300 again. Code that reads the underlying object directly has to allow for
             // the sign.
             return p.LineSpacingMethod() == 1 && p.GetLineSpacing() == 300 &&
                    p.getVeltrixObject()->getLineSpace().spacing == -300;
         },
         [](const Props& p) { return p.IsLineSpacingOverridden(); }, [](Props& p) { p.ClearLineSpacing(); },
         [](const Props& p) { return p.LineSpacingMethod() == 0 && p.GetLineSpacing() == 0; }},
        {"line spacing multiple", [](Props& p) { p.SetLineSpacing(3, 360); },
         [](const Props& p) { return p.LineSpacingMethod() == 3 && p.GetLineSpacing() == 360; },
         [](const Props& p) { return p.IsLineSpacingOverridden(); }, [](Props& p) { p.ClearLineSpacingAmount(); },
         [](const Props& p) { return p.LineSpacingMethod() == 3 && p.GetLineSpacing() == 0; }},
        {"amount only", [](Props& p) { p.SetLineSpacing(int16_t(240)); },
         [](const Props& p) { return p.LineSpacingMethod() == 2 && p.GetLineSpacing() == 240; },
         [](const Props& p) { return p.IsLineSpacingOverridden(); }, nullptr, nullptr},
        {"list", [](Props& p) { p.SetListFormatOverrideIndex(2); },
         [](const Props& p) { return p.IsInList() && p.GetListFormatOverrideIndex() == 2 && p.GetListLevel() == 0; },
         [](const Props& p) { return p.IsInList(); }, [](Props& p) { p.ClearListFormatOverrideIndex(); },
         [](const Props& p) { return !p.IsInList() && p.GetListFormatOverrideIndex() == 0; }},
        {"list 2047", [](Props& p) { p.SetListFormatOverrideIndex(2047); },
         [](const Props& p) { return p.GetListFormatOverrideIndex() == 2047 && !p.IsInList(); },
         [](const Props& p) { return p.getVeltrixObject()->isIndexToListOverridden(); }, nullptr, nullptr},
        {"list level", [](Props& p) { p.SetListLevel(4); }, [](const Props& p) { return p.GetListLevel() == 4; },
         [](const Props& p) { return p.GetListLevel() != 9; }, [](Props& p) { p.ClearListLevel(); },
         [](const Props& p) { return p.GetListLevel() == 0; }},
        {"in table", [](Props& p) { p.SetParagraphInTable(true); }, [](const Props& p) { return p.IsInTable(); },
         [](const Props& p) { return p.IsInTable(); }, nullptr, nullptr},
        {"nesting", [](Props& p) { p.SetNestingLevel(2); },
         [](const Props& p) { return p.GetTableNestingLevel() == 2; },
         [](const Props& p) { return p.GetTableNestingLevel() != 0; }, nullptr, nullptr},
        {"row end", [](Props& p) { p.SetTableTrailerParagraph(true); },
         [](const Props& p) { return p.GetTableTrailerParagraph(); },
         [](const Props& p) { return p.GetTableTrailerParagraph(); }, nullptr, nullptr},
        {"nested cell end", [](Props& p) { p.SetInnerTableCell(true); },
         [](const Props& p) { return p.GetInnerTableCell(); }, [](const Props& p) { return p.GetInnerTableCell(); },
         nullptr, nullptr},
        {"right to left", [](Props& p) { p.SetBiDi(1); }, [](const Props& p) { return p.GetBiDi(); },
         [](const Props& p) { return p.IsBiDiOverridden(); }, nullptr, nullptr},
    };
    for (const Attribute& a : table)
    {
        SCOPED_TRACE(a.name);
        Props p;
        // Checked before set, so that the true result below can only come from the setter. Rows
        // without an override query compare the value with its unset reading instead, such as 9
        // for the list level or false for a table flag.
        EXPECT_FALSE(a.overridden(p));
        a.set(p);
        EXPECT_TRUE(a.readsBack(p));
        EXPECT_TRUE(a.overridden(p));
        Smart_ptr<Props> copy(p.Clone());
        EXPECT_TRUE(*copy == p);
        // Equality has to notice the attribute even where the getter shows the default, as with
        // justification 9, which reads 0. Otherwise a table of shared sets would merge the two.
        EXPECT_FALSE(p == Props());
        if (a.clear)
        {
            a.clear(p);
            EXPECT_TRUE(a.afterClear(p));
        }
    }
}

TEST(SC_ParagraphProperties, ReadRulesOfLevelsJustificationAndIndents)
{
    Props p;
    // 9 is the reading for no level, one past the highest valid level, 8.
    EXPECT_EQ(9u, p.GetListLevel());
    EXPECT_FALSE(p.CanIncrementListLevel()); // not in a list
    // Setting an index on a paragraph without a level also gives it level 0, so the level queries
    // below have a list to work on.
    p.SetListFormatOverrideIndex(1);
    // The ends of the range are what matter: level 0 cannot go down and level 8 cannot go up,
    // while 1 and 7 can do both.
    struct Case
    {
        uint32_t level;
        bool canIncrement, canDecrement;
    } cases[] = {{0, true, false}, {1, true, true}, {7, true, true}, {8, false, true}};
    for (const Case& c : cases)
    {
        p.SetListLevel(c.level);
        EXPECT_EQ(c.canIncrement, p.CanIncrementListLevel()) << c.level;
        EXPECT_EQ(c.canDecrement, p.CanDecrementListLevel()) << c.level;
    }
    // The static helpers work on a plain number and stop at the top: 8 stays 8, where 2 becomes 3.
    EXPECT_EQ(8, Props::IncrementListLevel(8));
    EXPECT_EQ(3, Props::IncrementListLevel(2));
    EXPECT_EQ(1, Props::DecrementListLevel(2));
    EXPECT_TRUE(Props::IsValidListLevel(8));
    EXPECT_FALSE(Props::IsValidListLevel(9));
    // A level stays when a list index is set on a paragraph that has one.
    p.SetListLevel(5);
    // Level 5 survives the change of index from 1 to 3. Only a paragraph with no level is put at
    // 0.
    p.SetListFormatOverrideIndex(3);
    EXPECT_EQ(5u, p.GetListLevel());

    // The older .doc justification shows only when nothing newer is set.
    Props old;
    old.getVeltrixObject()->setJustificationV8(eJustifyRight);
    EXPECT_EQ(2u, old.GetJustification());
    // The value set is 0, yet it still hides the older justification: what counts is that the
    // newer property is set, not what it holds. The reading drops from 2 to 0.
    old.SetBiDi(0);
    EXPECT_EQ(0u, old.GetJustification());

    // Indents that are not overridden read 0; left and right read as stored.
    Props stored;
    EXPECT_EQ(0, stored.GetTrailingIndent());
    // Written through the underlying object, so the getter and the override query have to take
    // their answers from that object and not from a copy kept in the wrapper.
    stored.getVeltrixObject()->setLeftIndent(100);
    EXPECT_EQ(100, stored.GetLeftIndent());
    EXPECT_TRUE(stored.IsLeftIndentOverridden());

    // The amount alone on unset spacing clears it; the method alone keeps the amount.
    Props spacing;
    // An amount of 0 leaves unset spacing unset, whereas 240 in the table above gives method 2
    // with that amount.
    spacing.SetLineSpacing(int16_t(0));
    EXPECT_FALSE(spacing.IsLineSpacingOverridden());
    spacing.SetLineSpacing(2, 400);
    // Changing to method 1 must carry the amount over: 400 given under method 2 still reads 400.
    spacing.SetLineSpacingMethod(1);
    EXPECT_EQ(1u, spacing.LineSpacingMethod());
    EXPECT_EQ(400u, spacing.GetLineSpacing());
}

TEST(SC_ParagraphProperties, CnfStyleTakesPartInEqualityAndInterning)
{
    Props a, b;
    b.SetCnfStyle(ORX::zvstring(L"010000000000"));
    EXPECT_FALSE(a == b);
    ORX::PropertyTable<Props> table;
    EXPECT_EQ(0u, table.Attach(a));
    // The default entry starts with a count of one, and attaching an equal set adds the second.
    EXPECT_EQ(2u, table.UseCount(0));
    EXPECT_EQ(1u, table.Attach(b));
    EXPECT_TRUE(table.Retrieve(1)->GetCnfStyle() == ORX::zvstring(L"010000000000"));
    Props copy(b);
    EXPECT_TRUE(copy == b);
    // A copy owns a separate underlying object with equal contents. Sharing it would let a change
    // to one set show up in the other.
    EXPECT_NE(copy.getVeltrixObject(), b.getVeltrixObject());
}

// Sets the table finds by a hash of some of their values: sets equal in all
// values share one entry wherever they come from, and sets that differ only
// in what the hash leaves out (a conditional-formatting string of the same
// length, a border) get entries of their own. The default entry, the one
// changed in place, is still found by what it holds now.
TEST(PropertyTable, EqualSetsShareAnEntryAndOthersDoNot)
{
    {
        ORX::PropertyTable<Props> table;
        // Each pair is a string and the index Attach must return. Space before is 120 throughout,
        // so only the string separates the sets; the third and fifth pairs repeat earlier strings
        // and get the earlier indexes, 1 and 2.
        const std::vector<std::pair<const wchar_t*, uint32_t>> cases = {
            {L"010000000000", 1}, {L"001000000000", 2}, {L"010000000000", 1}, {L"000100000000", 3}, {L"001000000000", 2}};
        for (const auto& c : cases)
        {
            Props p;
            p.SetSpaceBefore(120);
            p.SetCnfStyle(ORX::zvstring(c.first));
            EXPECT_EQ(c.second, table.Attach(p)) << table.Count();
        }
        // Three distinct strings plus the default entry. Repeats raise a use count instead of
        // adding an entry.
        EXPECT_EQ(4u, table.Count());
        EXPECT_EQ(2u, table.UseCount(1));
        EXPECT_EQ(2u, table.UseCount(2));
        Props differentValue;
        differentValue.SetSpaceBefore(121);
        differentValue.SetCnfStyle(ORX::zvstring(L"010000000000"));
        EXPECT_EQ(4u, table.Attach(differentValue));
        // A copy taken from a stored entry must find that same entry, so copying may not lose
        // anything that the hash or the comparison looks at.
        const Props copy(*table.Retrieve(1));
        EXPECT_EQ(1u, table.Attach(copy));
    }
    {
        ORX::PropertyTable<SC_TableProperties> rows;
        SC_TableProperties plain, thick, thickAgain;
        thick.getVeltrixObject()->getTopBorderReference().lineWidth = 12;
        thickAgain.getVeltrixObject()->getTopBorderReference().lineWidth = 12;
        EXPECT_EQ(plain.KeyHash(), thick.KeyHash());   // told apart by the comparison alone
        EXPECT_EQ(0u, rows.Attach(plain));
        EXPECT_EQ(1u, rows.Attach(thick));
        EXPECT_EQ(1u, rows.Attach(thickAgain));
        EXPECT_EQ(0u, rows.Attach(SC_TableProperties()));
        EXPECT_EQ(2u, rows.Count());
    }
    {
        ORX::PropertyTable<Props> story;
        // Retrieve gives access to the entry itself, so this alters entry 0 in place. A lookup
        // using a hash remembered from before the change would miss it: the right-to-left set must
        // now match 0, and an untouched default set must get a new entry, 1.
        story.Retrieve(0)->SetBiDi(1);
        Props rightToLeft, leftToRight;
        rightToLeft.SetBiDi(1);
        EXPECT_EQ(0u, story.Attach(rightToLeft));
        EXPECT_EQ(1u, story.Attach(leftToRight));
        EXPECT_EQ(1u, story.Attach(leftToRight));
        EXPECT_EQ(2u, story.Count());
    }
}

// Many distinct and repeated properties: the table holds one entry per
// distinct value, and indexes do not move.
TEST(PropertyTable, AttachDistinctAndRepeatedProperties)
{
    ORX::PropertyTable<Props> table;
    EXPECT_EQ(1u, table.Count());
    std::vector<uint32_t> indexes;
    for (uint32_t i = 0; i < 1000; ++i)
    {
        Props p;
        p.SetSpaceBefore(i);
        indexes.push_back(table.Attach(p));
        // Even i = 0 gets index 1 and not 0: space before explicitly set to 0 is overridden, so it
        // differs from the default entry.
        EXPECT_EQ(i + 1, indexes.back());
    }
    EXPECT_EQ(1001u, table.Count());
    for (uint32_t i = 0; i < 1000; ++i)
    {
        Props p;
        p.SetSpaceBefore(i % 10);
        EXPECT_EQ(indexes[i % 10], table.Attach(p));
    }
    EXPECT_EQ(1001u, table.Count());
    // One use from the first loop plus 100 from the second, where i % 10 is 3 for 100 of the 1,000
    // values.
    EXPECT_EQ(101u, table.UseCount(indexes[3]));
    // On a table of its own, 1,000 repeats of ten values give 1 + 10 entries.
    ORX::PropertyTable<Props> repeated;
    for (uint32_t i = 0; i < 1000; ++i)
    {
        Props p;
        // Values run from 1 to 10, so here the index equals the value: i = 13 sets 4 and gets
        // entry 4.
        p.SetSpaceBefore(1 + i % 10);
        EXPECT_EQ(1 + i % 10, repeated.Attach(p));
    }
    EXPECT_EQ(11u, repeated.Count());
    // Samples entries across the table, from 0 to 970, to show that the repeated attaches neither
    // moved nor altered them.
    for (uint32_t i = 0; i < 1000; i += 97)
        EXPECT_EQ(i, table.Retrieve(indexes[i])->GetSpaceBefore());

    // Changing the caller's object after Attach leaves the entry alone.
    Props mine;
    mine.SetSpaceAfter(5);
    const uint32_t at = table.Attach(mine);
    mine.SetSpaceAfter(6);
    EXPECT_EQ(5u, table.Retrieve(at)->GetSpaceAfter());
    EXPECT_NO_THROW(table.Retrieve(table.Count() - 1));
    // Count is the first index out of range. The exception is caught by hand because its code is
    // checked too, and ADD_FAILURE keeps the test from passing when nothing is thrown.
    try
    {
        table.Retrieve(table.Count());
        ADD_FAILURE() << "no exception";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(1005, e.m_code);
    }
}

TEST(SC_ParaUpdateProps, AppliedInBitOrderAndTheSmartListPolicy)
{
    // A record with index and level sets exactly that level; index alone
    // puts a paragraph without a level at level 0.
    SC_ParaUpdateProps both;
    both.SetListLevel(3);
    both.SetListFormatOverrideIndex(2);
    both.SetLineSpacing(1, 280);
    both.SetJustification(3);
    both.SetStyleIndex(4);
    both.SetSpaceBefore(10);
    both.SetSpaceAfter(20);
    both.SetInnerTableCell(true);
    both.SetLeadingIndent(360);
    both.SetFirstLineLeadingIndent(-180);
    // Starts out empty, so each value read below must have come from the record.
    Props p;
    both.ApplyTo(p);
    EXPECT_EQ(3u, p.GetListLevel());
    EXPECT_EQ(2u, p.GetListFormatOverrideIndex());
    EXPECT_EQ(1u, p.LineSpacingMethod());
    EXPECT_EQ(280u, p.GetLineSpacing());
    EXPECT_EQ(3u, p.GetJustification());
    EXPECT_EQ(4u, p.GetBaseStyleIndex());
    EXPECT_EQ(10u, p.GetSpaceBefore());
    EXPECT_EQ(20u, p.GetSpaceAfter());
    EXPECT_TRUE(p.GetInnerTableCell());
    EXPECT_EQ(360, p.GetLeadingIndent());
    // The first-line indent is carried over as its own value, not added to the leading indent: 360
    // and -180 read back separately.
    EXPECT_EQ(-180, p.GetFirstLineLeadingIndent());
    SC_ParaUpdateProps indexOnly;
    indexOnly.SetListFormatOverrideIndex(1);
    Props q;
    indexOnly.ApplyTo(q);
    EXPECT_EQ(0u, q.GetListLevel());

    // Three paragraphs, the middle one empty (its mark only).
    SC_ParagraphList paragraphs;
    paragraphs.AddParagraph(Smart_ptr<SC_Paragraph>(new SC_Paragraph(0, 4)));
    // Kept in a variable because the policy is asked about this very paragraph below. The
    // paragraphs are given as start and length, and cover offsets 0 to 3, 4, and 5 to 7.
    Smart_ptr<SC_Paragraph> empty(new SC_Paragraph(4, 1));
    paragraphs.AddParagraph(empty);
    paragraphs.AddParagraph(Smart_ptr<SC_Paragraph>(new SC_Paragraph(5, 3)));
    SC_ParagraphRange three;
    paragraphs.GetParagraphsFromTextOffset(0, 7, three);
    SC_ParagraphRange alone;
    // The arguments are the first and last offset, so 4, 4 picks the middle paragraph by itself.
    paragraphs.GetParagraphsFromTextOffset(4, 4, alone);
    SC_ParaUpdateProps list;
    list.SetListFormatOverrideIndex(1);
    list.SetListLevel(0);
    list.SetJustification(1);
    // For an empty paragraph among others the policy removes the list index and level but keeps
    // justification, so selecting across a blank line does not number it. The result is a new
    // record; the one passed in is still compared against below.
    const SC_ParaUpdateProps inRange = SC_ParaUpdatePolicy_SmartListUpdate(three).ModifyUpdateProps(*empty, list);
    EXPECT_EQ(uint32_t(SC_ParaUpdateProps::kJustification), inRange.GetFlags());
    EXPECT_EQ(0u, inRange.ListFormatOverrideIndex());
    // The same empty paragraph keeps the whole record when it is the entire range, so a list can
    // still be started on a blank line.
    EXPECT_EQ(list.GetFlags(), SC_ParaUpdatePolicy_SmartListUpdate(alone).ModifyUpdateProps(*empty, list).GetFlags());
    // The first paragraph has text, so its record passes unchanged even in the wider range. The
    // double dereference goes from the range position to the smart pointer and then to the
    // paragraph.
    EXPECT_EQ(list.GetFlags(),
              SC_ParaUpdatePolicy_SmartListUpdate(three).ModifyUpdateProps(static_cast<const SC_Paragraph&>(**three.first), list).GetFlags());
    // The update-all policy makes no exception for the empty paragraph.
    EXPECT_EQ(list.GetFlags(), SC_ParaUpdatePolicy_UpdateAll(three).ModifyUpdateProps(*empty, list).GetFlags());
}

}  // namespace paragraph_properties_test

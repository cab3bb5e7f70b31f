/*
 * Checks character property sets, the flag-based update record made from them and the table that
 * interns them. The tests set attributes through the wrapper and then compare whole sets, so
 * equality has to notice which attributes were set as well as the values they read back. A list of
 * attribute rows drives the generic set, clone and clear test, while a resolver that counts its
 * calls separates cached answers from computed ones. The Word writer and parser are run back to
 * back to show that nothing is lost in between. No state is shared between tests; each builds its
 * own sets, tables and resolver.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engines/wordprocessing/model/SC_CharUpdateProps.h"
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_CharacterPropertiesTable.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdChpParser.h"
#include "formats/word/WrdChpSprmWriter.h"
#include "foundation/base/CsException.h"

namespace character_properties_test {

using namespace ORX::SCEngine;
using ORX::Smart_ptr;

namespace {

typedef SC_CharacterProperties Props;

// One attribute: set on fresh properties, then read back, tested for
// overridden, and cleared where the wrapper offers a clear.
struct Attribute
{
    const char* name;
    std::function<void(Props&)> set;
    std::function<bool(const Props&)> readsBack;
    // The inserted and deleted rows both use doRevisionsExist, which answers for either mark, so
    // in those rows only readsBack shows which mark was set.
    std::function<bool(const Props&)> overridden;
    // Empty in rows without a clear. readsDefault is empty in the same rows, so the test guards
    // both calls by checking this member alone; calling an empty std::function would throw.
    std::function<void(Props&)> clear;
    std::function<bool(const Props&)> readsDefault;
};

// Some rows expect a value other than the one they set, because the wrapper normalises it. Font
// heights drop to a multiple of 10, so 205 reads back as 200 and 9 as 0, and special character 3
// reads back as 1. Underline set to the opposite of base reads as not underlined, yet still counts
// as overridden.
std::vector<Attribute> attributes()
{
    // The lambdas capture this by value because they run after the function has returned and its
    // locals are gone.
    const SC_Color teal(0, 139, 139, 255);
    return {
        {"bold", [](Props& p) { p.SetBold(kPropsOn); }, [](const Props& p) { return p.GetBold() == 1; },
         [](const Props& p) { return p.BoldOverridden(); }, nullptr, nullptr},
        {"italic", [](Props& p) { p.SetItalic(kPropsOppositeOfBase); },
         [](const Props& p) { return p.GetItalic() == 129; }, [](const Props& p) { return p.ItalicOverridden(); },
         nullptr, nullptr},
        {"strikethrough", [](Props& p) { p.SetStrikethrough(kPropsSameAsBase); },
         [](const Props& p) { return p.GetStrikethrough() == 128; },
         [](const Props& p) { return p.StrikethroughOverridden(); }, nullptr, nullptr},
        {"double strikethrough", [](Props& p) { p.SetDoubleStrikethrough(kPropsOn); },
         [](const Props& p) { return p.GetDoubleStrikethrough() == 1; },
         [](const Props& p) { return p.DoubleStrikethroughOverridden(); }, nullptr, nullptr},
        {"underline", [](Props& p) { p.SetUnderlined(kPropsOn); }, [](const Props& p) { return p.GetUnderlined(); },
         [](const Props& p) { return p.UnderlinedOverridden(); }, nullptr, nullptr},
        {"underline off by 129", [](Props& p) { p.SetUnderlined(kPropsOppositeOfBase); },
         [](const Props& p) { return !p.GetUnderlined(); }, [](const Props& p) { return p.UnderlinedOverridden(); },
         nullptr, nullptr},
        {"hidden", [](Props& p) { p.SetHidden(kPropsOn); }, [](const Props& p) { return p.GetHidden() == 1; },
         [](const Props& p) { return p.HiddenOverridden(); }, nullptr, nullptr},
        {"subscript", [](Props& p) { p.SetSuperSubscript(2); },
         [](const Props& p) { return p.GetSuperSubscript() == 2; },
         [](const Props& p) { return p.SuperSubscriptOverridden(); }, nullptr, nullptr},
        {"font height 205", [](Props& p) { p.SetFontHeight(205); },
         [](const Props& p) { return p.GetFontHeight() == 200; },
         [](const Props& p) { return p.FontHeightOverridden(); }, nullptr, nullptr},
        {"font height 9", [](Props& p) { p.SetFontHeight(9); }, [](const Props& p) { return p.GetFontHeight() == 0; },
         [](const Props& p) { return p.FontHeightOverridden(); }, nullptr, nullptr},
        {"font", [](Props& p) { p.SetFontTableIndex(2); }, [](const Props& p) { return p.GetFontTableIndex() == 2; },
         [](const Props& p) { return p.FontTableIndexOverridden(); }, [](Props& p) { p.ClearFontTableIndex(); },
         [](const Props& p) { return p.GetFontTableIndex() == 0; }},
        {"style", [](Props& p) { p.SetStyleIndex(17); }, [](const Props& p) { return p.GetStyleIndex() == 17; },
         [](const Props& p) { return p.StyleIndexOverridden(); }, [](Props& p) { p.ClearStyleIndex(); },
         [](const Props& p) { return p.GetStyleIndex() == 10; }},
        {"colour", [teal](Props& p) { p.SetFontColor(teal); },
         [teal](const Props& p) { return p.GetFontColor() == teal; },
         [](const Props& p) { return p.FontColorOverridden(); }, [](Props& p) { p.ClearFontColor(); },
         [](const Props& p) { return p.GetFontColor() == SC_Color(0, 0, 0, 255); }},
        {"highlighted", [](Props& p) { p.SetHighlighted(true); }, [](const Props& p) { return p.GetHighlighted(); },
         [](const Props& p) { return p.HighlightedOverridden(); }, [](Props& p) { p.ClearHighlighted(); },
         [](const Props& p) { return !p.GetHighlighted(); }},
        {"highlight", [](Props& p) { p.SetHighlight(7); }, [](const Props& p) { return p.GetHighlight() == 7; },
         [](const Props& p) { return p.HighlightOverridden(); }, [](Props& p) { p.ClearHighlight(); },
         [](const Props& p) { return p.GetHighlight() == 0; }},
        {"special character", [](Props& p) { p.SetSpecialChar(3); },
         [](const Props& p) { return p.GetSpecialChar() == 1; },
         [](const Props& p) { return p.SpecialCharOverridden(); }, nullptr, nullptr},
        {"picture offset", [](Props& p) { p.SetOffsetToPictureData(4096); },
         [](const Props& p) { return p.GetOffsetToPictureData() == 4096; },
         [](const Props& p) { return p.OffsetToPictureDataOverridden(); }, nullptr, nullptr},
        {"right to left", [](Props& p) { p.SetRightToLeft(kPropsOn); },
         [](const Props& p) { return p.GetRightToLeft() == 1; },
         [](const Props& p) { return p.RightToLeftOverridden(); }, nullptr, nullptr},
        {"inserted", [](Props& p) { p.setRevisionMark(kPropsOn); },
         [](const Props& p) { return p.getRevisionMark() == 1; }, [](const Props& p) { return p.doRevisionsExist(); },
         nullptr, nullptr},
        {"deleted", [](Props& p) { p.setRevisionMarkDelete(kPropsOn); },
         [](const Props& p) { return p.getRevisionMarkDelete() == 1; },
         [](const Props& p) { return p.doRevisionsExist(); }, nullptr, nullptr},
    };
}

// Counts how often it is asked to resolve; the result carries the style
// index as its font so that tests can tell results apart.
class CountingResolver : public SC_CharacterResolver
{
public:
    // Works on a clone, so the entry handed in by the table stays as it was. Resolving with style
    // 3 gives a copy whose font index reads 3.
    Smart_ptr<SC_CharacterProperties> ResolveCharacterProperties(const SC_CharacterProperties& properties,
                                                                 uint32_t styleIndex) const override
    {
        ++calls;
        Smart_ptr<SC_CharacterProperties> resolved(properties.Clone());
        resolved->SetFontTableIndex(styleIndex);
        return resolved;
    }
    // Mutable because the resolving method is const in the interface and still has to count.
    mutable int calls = 0;
};

} // namespace

// Later tests lean on these values: clearing the style must bring back 10, and setting style 10
// explicitly must still differ from leaving it alone.
TEST(SC_CharacterProperties, NewPropertiesHoldTheDefaults)
{
    Props p;
    EXPECT_FALSE(p.isAnythingOverridden());
    EXPECT_EQ(10u, p.GetStyleIndex());
    EXPECT_EQ(200u, p.GetFontHeight());
    // The default has all bits set, so a picture offset of 0 can be told from no offset being
    // given.
    EXPECT_EQ(0xFFFFFFFFu, p.GetOffsetToPictureData());
    EXPECT_EQ(SC_Color(0, 0, 0, 255), p.GetFontColor());
    EXPECT_FALSE(p.GetUnderlined());
    EXPECT_FALSE(p.doRevisionsExist());
}

TEST(SC_CharacterProperties, EachAttributeSetsReadsBackAndClears)
{
    for (const Attribute& a : attributes())
    {
        SCOPED_TRACE(a.name);
        // Fresh for each row, so that isAnythingOverridden below can only be answering for this
        // row's attribute.
        Props p;
        a.set(p);
        EXPECT_TRUE(a.readsBack(p));
        EXPECT_TRUE(a.overridden(p));
        EXPECT_TRUE(p.isAnythingOverridden());
        // Must hold even where the getter returns the default, as in the row that turns underline
        // off by 129: GetUnderlined is false both there and in a new set.
        EXPECT_FALSE(p == Props());
        // The clone is equal and independent.
        Smart_ptr<Props> copy(p.Clone());
        EXPECT_TRUE(*copy == p);
        // Equal contents but a different Word set underneath; if the clone shared it, a change to
        // one would show in the other.
        EXPECT_NE(copy->getVeltrixObject(), p.getVeltrixObject());
        if (a.clear)
        {
            a.clear(p);
            EXPECT_FALSE(a.overridden(p));
            EXPECT_TRUE(a.readsDefault(p));
            // Clearing has to undo both the value and the mark that it was set. If either stayed
            // behind, the set would not equal a new one.
            EXPECT_TRUE(p == Props());
        }
    }
}

// The second constructor argument decides whether the wrapper deletes the Word set it is given.
TEST(SC_CharacterProperties, NonOwningWrapperLeavesTheWordSet)
{
    WrdCharacterProperties word;
    {
        // The Word set is a local variable here, so a wrapper that deleted it at the end of this
        // block would free stack memory. Bold is read from the set afterwards to show that the
        // setter wrote straight through.
        Props view(&word, false);
        view.SetBold(kPropsOn);
    }
    EXPECT_EQ(WrdCharacterProperties::eOn, word.getBold());
    Props owner(new WrdCharacterProperties(), true);
    owner.clearSchemaPointer(); // deletes the set; the destructor must not again
}

// Properties written as character modifiers and parsed back are equal.
TEST(SC_CharacterProperties, SprmRoundTripThroughTheWordWriterAndParser)
{
    // Each entry sets several attributes at once, since writing one modifier could disturb how the
    // next is parsed. Heights are multiples of 10, so rounding plays no part in the comparison.
    std::vector<std::function<void(Props&)>> combinations = {
        [](Props& p) { p.SetBold(kPropsOn); },
        [](Props& p) {
            p.SetItalic(kPropsOn);
            p.SetUnderlined(kPropsOn);
            p.SetFontHeight(280);
        },
        [](Props& p) {
            p.SetFontColor(SC_Color(255, 0, 0, 255));
            p.SetFontTableIndex(2);
            p.SetStyleIndex(15);
        },
        [](Props& p) {
            p.SetSuperSubscript(1);
            p.SetStrikethrough(kPropsOn);
            p.SetHidden(kPropsOn);
            // A highlight in a file always comes with the highlighted flag.
            p.SetHighlighted(true);
            p.SetHighlight(7);
        },
        [](Props& p) {
            // Opposite of base (129) and same as base (128) are relative to a style. They must
            // come through as these values and not be turned into plain on or off.
            p.SetBold(kPropsOppositeOfBase);
            p.SetItalic(kPropsSameAsBase);
            p.SetRightToLeft(kPropsOn);
        },
    };
    for (size_t i = 0; i < combinations.size(); ++i)
    {
        SCOPED_TRACE(i);
        Props p;
        combinations[i](p);
        // With no buffer and a false last argument the writer only reports the size; the second
        // call, given a buffer of that size, writes the bytes.
        const uint32_t size = WrdChpSprmWriter::writeSPRMs(*p.getVeltrixObject(), nullptr, false);
        std::vector<char> bytes(size);
        // An assertion and not an expectation, because parsing bytes whose count differs from the
        // measured size would tell nothing. It ends the whole test, including the combinations
        // still to come.
        ASSERT_EQ(size, WrdChpSprmWriter::writeSPRMs(*p.getVeltrixObject(), bytes.data(), true));
        // Starts from defaults, so a modifier that the writer dropped or the parser ignored leaves
        // its attribute unset and the comparison fails.
        Props back;
        WrdChpParser parser;
        ASSERT_TRUE(parser.applyGrpprl(*back.getVeltrixObject(), nullptr,
                                       reinterpret_cast<const unsigned char*>(bytes.data()), size));
        EXPECT_TRUE(back == p);
    }
}

// The record made from properties turns back into equal properties, for
// every subset of one and two attributes and for all of them.
TEST(SC_CharUpdateProps, RoundTripForSubsetsOfFlags)
{
    // Each setter touches one attribute, and the flag count below depends on that. Italic is set
    // to off, the value it already reads as by default, so the record must carry a flag even for a
    // value that looks unchanged.
    const std::vector<std::function<void(Props&)>> setters = {
        [](Props& p) { p.SetBold(kPropsOn); },
        [](Props& p) { p.SetItalic(kPropsOff); },
        [](Props& p) { p.SetStrikethrough(kPropsOn); },
        [](Props& p) { p.SetUnderlined(kPropsOn); },
        [](Props& p) { p.SetSuperSubscript(1); },
        [](Props& p) { p.SetFontHeight(360); },
        [](Props& p) { p.SetFontTableIndex(2); },
        [](Props& p) { p.SetStyleIndex(12); },
        [](Props& p) { p.SetFontColor(SC_Color(1, 2, 3, 255)); },
        [](Props& p) { p.SetHighlighted(true); },
        [](Props& p) { p.SetHighlight(4); },
        [](Props& p) { p.SetHidden(kPropsOn); },
        [](Props& p) { p.SetSpecialChar(1); },
        [](Props& p) { p.SetOffsetToPictureData(77); },
    };
    const size_t n = setters.size();
    std::vector<std::vector<size_t>> subsets;
    for (size_t i = 0; i < n; ++i)
    {
        subsets.push_back({i});
        // Starting at i + 1 gives each pair once and never pairs an attribute with itself, which
        // would set one flag for a subset of size two. The 14 setters make 14 single subsets and
        // 91 pairs, and the full set brings the total to 106.
        for (size_t j = i + 1; j < n; ++j)
            subsets.push_back({i, j});
    }
    std::vector<size_t> all;
    for (size_t i = 0; i < n; ++i)
        all.push_back(i);
    subsets.push_back(all);
    for (const auto& subset : subsets)
    {
        Props original;
        for (size_t i : subset)
            setters[i](original);
        const SC_CharUpdateProps record(original);
        // One bit per attribute set: a flag too many or too few shows here even if the conversion
        // back happens to hide it.
        EXPECT_EQ(subset.size(), static_cast<size_t>(__builtin_popcount(record.GetFlags())));
        // Uses the record's implicit conversion to a property pointer.
        Smart_ptr<Props> back = record;
        EXPECT_TRUE(*back == original) << "subset starting " << subset[0] << " of " << subset.size();
        // Converting back once more must give the same record, so repeated conversion neither adds
        // nor loses flags.
        EXPECT_TRUE(SC_CharUpdateProps(*back) == record);
    }
    // Only bold overridden gives flags 0x1.
    Props bold;
    bold.SetBold(kPropsOn);
    // Pins the actual bit. The round trips above would still pass if two attributes had swapped
    // flags in both directions.
    EXPECT_EQ(0x1u, SC_CharUpdateProps(bold).GetFlags());
}

// Covers how flags govern values: in a new record, in a merge and in a comparison.
TEST(SC_CharUpdateProps, EmptyRecordMergeAndEquality)
{
    SC_CharUpdateProps empty;
    EXPECT_EQ(0u, empty.GetFlags());
    EXPECT_EQ(255u, empty.GetHighlight());
    EXPECT_EQ(0xFFFFFFFFu, empty.GetDataOffset());
    // The record holds 255 and 0xFFFFFFFF as initial values, but with no flags set none of them
    // may reach the properties.
    EXPECT_FALSE(empty.ToCharacterProperties()->isAnythingOverridden());

    SC_CharUpdateProps base, other;
    base.SetBold(1);
    base.SetItalic(1);
    other.SetBold(0);
    // Merging joins the flags and lets the argument win where both are set. Bold is 1 in the base
    // and an explicit 0 in the other, so it becomes 0; italic is set only in the base and stays 1,
    // giving flags 0x3.
    base.Merge(other);
    EXPECT_EQ(0x3u, base.GetFlags());
    EXPECT_EQ(0u, base.GetBold());
    EXPECT_EQ(1u, base.GetItalic());

    // Values under unset flags do not count.
    SC_CharUpdateProps a, b;
    a.SetSpecialChar(1);
    b.SetSpecialChar(1);
    a.SetDataOffset(5);
    b.SetDataOffset(6);
    EXPECT_FALSE(a == b);
    // Once the offset flag is gone from both, the earlier 5 and 6 no longer matter, and the
    // special character that both still hold makes them equal.
    a.ResetDataOffset();
    b.ResetDataOffset();
    EXPECT_TRUE(a == b);
    a.ResetSpecialChar();
    EXPECT_EQ(0u, a.GetFlags());
    SC_CharUpdateProps c, d;
    c.SetFontColor(SC_Color(1, 1, 1, 255));
    d.SetFontColor(SC_Color(1, 1, 1, 0)); // alpha differs: unequal
    EXPECT_FALSE(c == d);
}

// Follows one table through attaching, an index past the end and the cache of resolved entries;
// the expected indexes depend on the order of the calls.
TEST(SC_CharacterPropertiesTable, InterningRangeAndResolvedCache)
{
    CountingResolver resolver;
    SC_CharacterPropertiesTable table(resolver);
    // A new table already holds the default set at index 0, which is why attaching untouched
    // properties returns 0 and adds nothing.
    EXPECT_EQ(1u, table.TotalAllocated());
    EXPECT_EQ(0u, table.Attach(Props()));
    Props bold;
    bold.SetBold(kPropsOn);
    EXPECT_EQ(1u, table.Attach(bold));
    bold.SetItalic(kPropsOn); // the table keeps its own copy
    EXPECT_EQ(kPropsOff, table.Retrieve(1)->GetItalic());
    EXPECT_EQ(2u, table.Attach(bold));
    Props explicitDefault;
    explicitDefault.SetStyleIndex(10); // the default value, but set here
    EXPECT_EQ(3u, table.Attach(explicitDefault));
    EXPECT_EQ(4u, table.TotalAllocated());
    // Caught by hand and not with EXPECT_THROW so that the code can be checked. Four entries
    // occupy indexes 0 to 3, making 4 the first invalid index.
    try
    {
        table.Retrieve(4);
        ADD_FAILURE() << "no exception";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(1005, e.m_code);
    }

    // Kept as a reference into the cache, not a copy, because the checks below ask whether it
    // survives later additions.
    const Smart_ptr<Props>& first = table.RetrieveResolved(1, 3);
    EXPECT_EQ(3u, first->GetFontTableIndex());
    EXPECT_EQ(first.get(), table.RetrieveResolved(1, 3).get());
    EXPECT_EQ(1, resolver.calls);
    // The cache is keyed by entry and style together: the same entry under style 5 has to be
    // resolved anew, raising the count to 2.
    EXPECT_EQ(5u, table.RetrieveResolved(1, 5)->GetFontTableIndex());
    EXPECT_EQ(2, resolver.calls);
    // Entries added later leave earlier cache references valid.
    for (int i = 0; i < 50; ++i)
    {
        Props p;
        // Heights run from 210 to 700 in steps of 10. None is the default 200 and none repeats, so
        // each pass adds an entry and makes the table grow.
        p.SetFontHeight(200 + 10 * i + 10);
        table.Attach(p);
    }
    EXPECT_EQ(3u, first->GetFontTableIndex());
    // Asking again for a pair answered before now costs a third call. The earlier reference is not
    // read after this point.
    table.ClearResolvedCache();
    table.RetrieveResolved(1, 3);
    EXPECT_EQ(3, resolver.calls);
}

// Sets the table finds by a hash of their values: sets equal in everything
// share one entry however they were made (a copy, a wrapper over another
// Word set), sets that differ only in what the hash leaves out (a border,
// kept XML) or only in a flag get entries of their own, the first equal
// entry is the one found, and the default entry, changed in place for a
// right-to-left story, is found by what it holds now.
TEST(SC_CharacterPropertiesTable, EqualSetsShareAnEntryAndOthersDoNot)
{
    CountingResolver resolver;
    SC_CharacterPropertiesTable table(resolver);
    std::vector<uint32_t> indexes;
    // 100 heights times 10 reds give 1000 different sets. The first has height 200 and opaque
    // black, both default values but explicitly set, so it must get entry 1 and not share entry 0.
    for (uint32_t i = 0; i < 1000; ++i)
    {
        Props p;
        p.SetFontHeight(200 + 10 * (i % 100));
        p.SetFontColor(SC_Color(uint8_t(i / 100), 0, 0, 255));
        indexes.push_back(table.Attach(p));
        EXPECT_EQ(i + 1, indexes.back());
    }
    // Rebuilds every seventh set from scratch. For i = 707 that is height 270 with red 7, which
    // must be found at index 708.
    for (uint32_t i = 0; i < 1000; i += 7)
    {
        Props p;
        p.SetFontHeight(200 + 10 * (i % 100));
        p.SetFontColor(SC_Color(uint8_t(i / 100), 0, 0, 255));
        EXPECT_EQ(indexes[i], table.Attach(p)) << i;
    }
    // The 1000 sets and the default entry; the repeated lookups have added nothing.
    EXPECT_EQ(1001u, table.TotalAllocated());
    {
        Smart_ptr<Props> copy(table.Retrieve(500)->Clone());
        EXPECT_EQ(500u, table.Attach(*copy));
        // A wrapper that does not own its Word set finds the same entry.
        EXPECT_EQ(500u, table.Attach(Props(copy->getVeltrixObject(), false)));
    }

    Props plain, bordered, borderedAgain, kept, explicitDefault;
    plain.SetItalic(kPropsOn);
    bordered.SetItalic(kPropsOn);
    // Written directly into the Word set beneath the wrapper, so the table has to compare what
    // that set holds.
    bordered.getVeltrixObject()->getBorderReference().lineWidth = 12;
    borderedAgain.SetItalic(kPropsOn);
    borderedAgain.getVeltrixObject()->getBorderReference().lineWidth = 12;
    kept.SetItalic(kPropsOn);
    SC_KeptXml present;
    present.SetPresent();
    kept.SetKeptXml(present);
    explicitDefault.SetItalic(kPropsOn);
    explicitDefault.SetStyleIndex(10); // the default value, but set here
    EXPECT_EQ(plain.KeyHash(), kept.KeyHash()); // told apart by the comparison alone
    // Both read style 10, so the hash must take in which attributes are set and not just their
    // values.
    EXPECT_NE(plain.KeyHash(), explicitDefault.KeyHash());
    // The order matters: four new sets take 1001 to 1004, and the repeats come after entries with
    // the same hash exist, so the lookup has to choose among them by full comparison.
    const std::vector<std::pair<const Props*, uint32_t>> cases = {
        {&plain, 1001}, {&bordered, 1002}, {&kept, 1003}, {&borderedAgain, 1002},
        {&explicitDefault, 1004}, {&plain, 1001}, {&kept, 1003}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, table.Attach(*c.first)) << table.TotalAllocated();
    EXPECT_EQ(1005u, table.TotalAllocated());

    SC_CharacterPropertiesTable story(resolver);
    // Changes the stored default entry itself. An untouched set then no longer matches entry 0 and
    // gets entry 1, while a right-to-left set finds entry 0; a hash remembered from construction
    // would get both wrong.
    story.Retrieve(0)->SetRightToLeft(kPropsOn);
    Props rightToLeft, leftToRight;
    rightToLeft.SetRightToLeft(kPropsOn);
    EXPECT_EQ(0u, story.Attach(rightToLeft));
    EXPECT_EQ(1u, story.Attach(leftToRight));
    EXPECT_EQ(1u, story.Attach(leftToRight));
    EXPECT_EQ(2u, story.TotalAllocated());
}

}  // namespace character_properties_test

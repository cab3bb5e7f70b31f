/*
 * Exercises the workbook's string table through its adding, lookup, rich text and reset calls.
 * Small helpers build heap strings and run lists that the table or an element takes over, and
 * codeOf turns a thrown exception into its number so refusals can be compared. Fixed scenarios pin
 * down indices, ownership and error numbers; a seeded random run then compares the table with a
 * vector of texts and a map.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace string_table_test {

using namespace ORX::TB_Engine;

namespace {

// The result is a raw heap object with no owner yet; each caller here hands it straight to a table
// or an element and never deletes it.
CsString* text(const std::string& s)
{
    CsString* t = new CsString();
    t->append(s.c_str());
    return t;
}

// The counter is held by reference, so it must be declared before, and outlive, whatever table may
// still own such a string.
struct CountedString : CsString
{
    CountedString(const char* s, int& deaths) : deaths(deaths) { append(s); }
    ~CountedString() override { ++deaths; }
    int& deaths;
};

// Two runs: font 0 from character 0, then the given font from the given character on. runs(2, 5)
// on "rich" starts font 5 at "ch".
RichTextRunList* runs(short at, short font)
{
    RichTextRunList* r = new RichTextRunList();
    r->addRun(0, 0);
    r->addRun(at, font);
    return r;
}

} // namespace

TEST(StringTable, PlainStringsAreKeptOnce)
{
    int deaths = 0;
    TB_StringTable table;
    int index = -1;
    EXPECT_TRUE(table.AddL(new CountedString("abc", deaths), index));
    EXPECT_EQ(0, index);
    EXPECT_FALSE(table.AddL(new CountedString("abc", deaths), index));
    EXPECT_EQ(0, index);
    // The duplicate handed over was deleted by the table, so callers must not touch a string after
    // AddL, even when it returns false.
    EXPECT_EQ(1, deaths);
    // Comparison respects case, so "ABC" is a new entry at 1.
    EXPECT_EQ(1, table.AddL(text("ABC")));
    EXPECT_EQ(2u, table.Count());
    EXPECT_TRUE(*table.GetL(1) == "ABC");
    EXPECT_EQ(22541, codeOf([&] { table.AddL(nullptr); }));
    EXPECT_EQ(2u, table.Count());
    table.Reset();
    // One rejected duplicate plus the one stored counted string; "ABC" does not count.
    EXPECT_EQ(2, deaths);
    EXPECT_EQ(0u, table.Count());
    EXPECT_EQ(22541, codeOf([&] { table.GetL(0); }));
    EXPECT_FALSE(table.IsValid(0));
}

TEST(StringTable, FileStringsKeepTheirIndicesAndRuns)
{
    TB_StringTable table;
    // Each unmerged add takes the next index, even for a repeated or missing text, so references
    // by position stay right.
    EXPECT_EQ(0, table.addWithoutMerging(text("rich"), runs(2, 5)));
    EXPECT_EQ(1, table.addWithoutMerging(text("dup"), nullptr));
    EXPECT_EQ(2, table.addWithoutMerging(text("dup"), nullptr));
    EXPECT_EQ(3, table.addWithoutMerging(nullptr, nullptr));

    CsString rich;
    rich.append("rich");
    EXPECT_EQ(-1, table.FindByValue(rich)); // an element with runs is never equal
    EXPECT_EQ(4, table.AddL(text("rich")));
    // The argument is the text at 2, but the search answers with the first plain match, 1, and
    // AddL below merges into the same one.
    EXPECT_EQ(1, table.FindByValue(*table.GetL(2)));
    EXPECT_EQ(1, table.AddL(text("dup")));

    EXPECT_TRUE(table.hasRichTextInfo(0));
    EXPECT_FALSE(table.hasRichTextInfo(1));
    const RichTextRunList* r = table.getRichTextInfo(0);
    ASSERT_EQ(2u, r->Count());
    EXPECT_EQ(2, (r->begin() + 1)->characterIndex);
    EXPECT_EQ(5, (r->begin() + 1)->fontIndex);
    // Asking for absent runs fails like a bad index, so hasRichTextInfo must be asked first.
    EXPECT_EQ(22541, codeOf([&] { table.getRichTextInfo(1); }));
    EXPECT_EQ(22541, codeOf([&] { table.getRichTextInfo(9); }));
    EXPECT_EQ(22541, codeOf([&] { table.hasRichTextInfo(-1); }));

    // The element without text still occupies index 3: it is not valid, yet GetL answers null
    // instead of throwing.
    EXPECT_FALSE(table.IsValid(3));
    EXPECT_EQ(nullptr, table.GetL(3));
    EXPECT_TRUE(table.IsValid(2));

    CsString empty;
    EXPECT_EQ(-1, table.FindByValue(empty)); // the text-less element is not the empty string
    table.reserve(0xFFFFFFFFu);              // a declared count is only a hint
    EXPECT_EQ(5u, table.Count());
}

TEST(StringTable, ElementsCopyWhatTheyOwn)
{
    TB_StringTable::StringTableElement a;
    a.setString(text("x"));
    a.setRichTextRuns(runs(1, 2));
    TB_StringTable::StringTableElement b(a);
    // Different pointers with equal contents: the copy has its own text and runs.
    ASSERT_NE(a.text(), b.text());
    ASSERT_NE(a.runs(), b.runs());
    EXPECT_TRUE(*b.text() == "x");
    EXPECT_EQ(2u, b.runs()->Count());
    a = b;
    EXPECT_TRUE(*a.text() == "x");
    a.clear();
    EXPECT_EQ(nullptr, a.text());
    EXPECT_EQ(nullptr, a.runs());
}

// Random AddL and addWithoutMerging calls against a vector of texts with a
// map from text to the first plain index.
TEST(StringTable, AgreesWithAVectorAndAFirstIndexMap)
{
    TB_StringTable table;
    std::vector<std::string> texts;
    std::vector<bool> plain;
    std::map<std::string, int> firstPlain;
    std::mt19937 rng(111);
    for (int step = 0; step < 10000; ++step)
    {
        const std::string s = "s" + std::to_string(rng() % 300);
        // Kinds 0 and 1 merge, 2 adds a plain element unmerged, 3 adds one with runs.
        const int kind = static_cast<int>(rng() % 4);
        if (kind < 2)
        {
            int index = -1;
            const bool added = table.AddL(text(s), index);
            auto it = firstPlain.find(s);
            if (it == firstPlain.end())
            {
                ASSERT_TRUE(added);
                ASSERT_EQ(static_cast<int>(texts.size()), index);
                texts.push_back(s);
                plain.push_back(true);
                firstPlain[s] = index;
            }
            else
            {
                ASSERT_FALSE(added);
                ASSERT_EQ(it->second, index);
            }
        }
        else
        {
            const bool withRuns = kind == 3;
            const int index = table.addWithoutMerging(text(s), withRuns ? runs(1, 1) : nullptr);
            ASSERT_EQ(static_cast<int>(texts.size()), index);
            texts.push_back(s);
            plain.push_back(!withRuns);
            // An unmerged plain element becomes the target of later merges if its text had none;
            // one with runs never does.
            if (!withRuns && !firstPlain.count(s))
                firstPlain[s] = index;
        }
        ASSERT_EQ(texts.size(), table.Count());
    }
    for (size_t i = 0; i < texts.size(); ++i)
    {
        CsString expected;
        expected.append(texts[i].c_str());
        ASSERT_TRUE(*table.GetL(static_cast<int>(i)) == expected);
        ASSERT_EQ(!plain[i], table.hasRichTextInfo(static_cast<int>(i)));
    }
    for (const auto& entry : firstPlain)
    {
        CsString s;
        s.append(entry.first.c_str());
        ASSERT_EQ(entry.second, table.FindByValue(s));
    }
}

}  // namespace string_table_test

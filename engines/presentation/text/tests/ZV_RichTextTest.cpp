/*
 * Drives the editing operations of ZV_RichText, first through tables of small cases and then
 * through long random sequences. The Text subclass builds a container from short strings, prints
 * it back in the same notation, and checks in broken() the rules that tie the runs to the text.
 * Model is a second, simpler implementation that keeps one tag per code unit instead of runs. The
 * random test applies each step to both, checks the rules, then expands the runs and compares the
 * two. Since the table rows and the model state the same behaviour separately, a change to one
 * usually needs the other changed too.
 */
#include "engines/presentation/text/ZV_RichText.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptParaProperty.h"

namespace zv_rich_text_test {

using namespace ORX::PZEngine;

namespace {

const uint16_t CR = 13;

// Runs are told apart by a tag: a paragraph run's alignment, a character
// run's size, each marked present; '-' is a run with nothing present.
// Texts are written with '^' for CR.
int paraTag(const PptParaRun& r)
{
    // Gives 0 when no alignment is marked present, so the tests use tags from 1 up and keep 0 for
    // a run with nothing set.
    return (r.m_properties.m_mask & PptParaProperty::AlignmentDefined) ? r.m_properties.m_alignment : 0;
}

int charTag(const PptCharRun& r)
{
    return (r.m_properties.m_attributeMask & PptCharProperty::SizeDefined) ? r.m_properties.m_size : 0;
}

ZV_RichText::ParaRunPtr paraRun(uint32_t length, int tag)
{
    ZV_RichText::ParaRunPtr r(new PptParaRun);
    r->m_length = length;
    if (tag)
    {
        // Value and mask bit go together: without the bit, paraTag would read the run as untagged.
        r->m_properties.m_alignment = tag;
        r->m_properties.m_mask |= PptParaProperty::AlignmentDefined;
    }
    return r;
}

ZV_RichText::CharRunPtr charRun(uint32_t length, int tag)
{
    ZV_RichText::CharRunPtr r(new PptCharRun);
    r->m_length = length;
    if (tag)
    {
        r->m_properties.m_size = static_cast<uint16_t>(tag);
        r->m_properties.m_attributeMask |= PptCharProperty::SizeDefined;
    }
    return r;
}

// Turns '^' into CR, so strings handed to the container use the same notation as the expected
// results.
CsString units(const std::string& s)
{
    CsString out;
    for (char c : s)
        out.append(static_cast<unsigned short>(c == '^' ? CR : c));
    return out;
}

// "3a 2b": lengths with tag letters (a = 1).
template <class Make>
void addRuns(const std::string& lengths, Make make)
{
    // Splits at blanks. For each word stoul reads the digits and stops at the letter: "3a" gives
    // length 3 and tag 1, "1x" gives 1 and 24, "2-" gives 2 and 0.
    std::istringstream in(lengths);
    std::string w;
    while (in >> w)
        make(static_cast<uint32_t>(std::stoul(w)), w.back() == '-' ? 0 : w.back() - 'a' + 1);
}

class Text : public ZV_RichText
{
public:
    // No text and no runs at all. This differs from Text("", "1a", "1x"), an empty text with
    // placeholder runs, and pasting treats the two differently.
    Text() {}
    Text(const std::string& text, const std::string& paras, const std::string& chars)
    {
        // Writes the units straight into the container without touching runs, and nothing here
        // checks that the runs given fit. Some tests use this to build a text whose runs fall
        // short.
        for (char c : text)
            m_text.push_back(static_cast<uint16_t>(c == '^' ? CR : c));
        // The current count as index appends the run. Adding runs this way does not mark the text
        // as modified, which the rows that expect an unmodified text depend on.
        addRuns(paras, [this](uint32_t n, int tag) { AddParaRun(GetParaRunCount(), paraRun(n, tag)); });
        addRuns(chars, [this](uint32_t n, int tag) { AddCharRun(GetCharRunCount(), charRun(n, tag)); });
    }

    std::string text() const
    {
        std::string s;
        for (uint16_t u : m_text)
            s += u == CR ? '^' : static_cast<char>(u);
        return s;
    }
    std::string paras() const
    {
        std::string s;
        for (const ParaRunPtr& r : m_paraRuns)
            s += (s.empty() ? "" : " ") + std::to_string(r->m_length) + tagLetter(paraTag(*r));
        return s;
    }
    std::string chars() const
    {
        std::string s;
        for (const CharRunPtr& r : m_charRuns)
            s += (s.empty() ? "" : " ") + std::to_string(r->m_length) + tagLetter(charTag(*r));
        return s;
    }
    // The form used in the tables, for instance "ab^ | 3a 0a | 3x": text, paragraph runs,
    // character runs.
    std::string all() const { return text() + " | " + paras() + " | " + chars(); }

    // What must hold after every operation; empty when all does.
    std::string broken() const
    {
        const size_t length = m_text.size();
        // Either both lists have runs or neither has. A text without runs is allowed and passes at
        // the next check.
        if (m_paraRuns.empty() != m_charRuns.empty())
            return "one run list empty";
        if (m_paraRuns.empty())
            return "";
        // An empty text keeps its formatting in one run of length 1 per list. These runs are
        // longer than the text, so the coverage checks below must not see them.
        if (length == 0)
        {
            if (m_paraRuns.size() != 1 || m_charRuns.size() != 1 || m_paraRuns[0]->m_length != 1 ||
                m_charRuns[0]->m_length != 1)
                return "empty text without placeholder runs";
            return "";
        }
        size_t s = 0;
        for (size_t i = 0; i < m_paraRuns.size(); ++i)
        {
            const uint32_t n = m_paraRuns[i]->m_length;
            // A paragraph run of length 0 stands for the empty paragraph behind a final break, as
            // in "ab^" with runs 3 and 0. Anywhere else it is an error.
            if (n == 0 && (i + 1 != m_paraRuns.size() || m_text.back() != CR))
                return "empty paragraph run not last after a break";
            // Stops at the end of the text as well, so runs that are too long are not read past
            // it. The sum check further down reports them.
            for (size_t k = s; k < s + n && k < length; ++k)
            {
                // A break must be the last unit of its run.
                if (m_text[k] == CR && k + 1 != s + n)
                    return "break inside a paragraph";
            }
            // The reverse rule: a run with another behind it must end in a break. The bound s + n
            // <= length guards the index.
            if (n > 0 && i + 1 < m_paraRuns.size() && s + n <= length && m_text[s + n - 1] != CR)
                return "paragraph without its break";
            s += n;
        }
        if (s != length)
            return "paragraph runs do not cover the text";
        s = 0;
        for (const CharRunPtr& r : m_charRuns)
        {
            // Character runs have no counterpart to the empty last paragraph, so a length of 0 is
            // an error at any place.
            if (r->m_length == 0)
                return "empty character run";
            s += r->m_length;
        }
        if (s != length)
            return "character runs do not cover the text";
        return "";
    }

private:
    // The inverse of addRuns: 1 gives "a", 24 gives "x" and 0 gives "-".
    static std::string tagLetter(int tag) { return tag ? std::string(1, static_cast<char>('a' + tag - 1)) : "-"; }
};

PptCharRun pending(int tag)
{
    // Length 0, since the operations under test take the properties from it and set the length
    // themselves. The run is returned by value.
    return *charRun(0, tag);
}

} // namespace

TEST(ZV_RichTextTest, EditingKeepsRunsOverTheText)
{
    struct Row
    {
        const char* name;
        // Edited in place, which is why the table and the loop variable are not const.
        Text start;
        std::function<void(Text&)> edit;
        const char* expected; // text | paragraph runs | character runs
        bool modified;
    };
    // Tag 26 prints as "z". Some edits capture it by reference, so it is declared before the table
    // and outlives it.
    const PptCharRun z = pending(26);
    // Two traces. Inserting "kl" with a pending format at 2 of "abcd" cuts the run of 4 into 2 and
    // 2 with the new run between, "2x 2z 2x". Removing 1 to 4 of "ab^cd" takes out "b^c", and
    // since the break is gone the d joins the first paragraph, giving "2a".
    Row rows[] = {
        {"typing into placeholder runs", Text("", "1a", "1x"), [](Text& t) { t.InsertChar(0, 'k', nullptr); },
         "k | 1a | 1x", true},
        {"typing into placeholder runs with a pending format", Text("", "1a", "1x"),
         [&](Text& t) { t.InsertChar(0, 'k', &z); }, "k | 1a | 1z", true},
        {"a break typed at the end leaves an empty last paragraph", Text("ab", "2a", "2x"),
         [](Text& t) { t.InsertChar(2, CR, nullptr); }, "ab^ | 3a 0a | 3x", true},
        {"the next character fills it", Text("ab", "2a", "2x"),
         [](Text& t) {
             // After the break the runs are "3a 0a". The c at position 3 goes into the empty run,
             // making "3a 1a", and the character run grows from 3 to 4.
             t.InsertChar(2, CR, nullptr);
             t.InsertChar(3, 'c', nullptr);
         },
         "ab^c | 3a 1a | 4x", true},
        {"a break typed inside splits paragraph and character run", Text("ab", "2a", "2x"),
         [](Text& t) { t.InsertChar(1, CR, nullptr); }, "a^b | 2a 1a | 2x 1x", true},
        {"a break typed at the start", Text("^ab", "1a 2b", "1x 2y"), [](Text& t) { t.InsertChar(0, CR, nullptr); },
         "^^ab | 1a 1a 2b | 2x 2y", true},
        {"a character behind a break joins the next paragraph", Text("ab^cd", "3a 2b", "3x 2y"),
         [](Text& t) { t.InsertChar(3, 'k', nullptr); }, "ab^kcd | 3a 3b | 3x 3y", true},
        {"a pending format inside a run splits it", Text("abcd", "4a", "4x"),
         [&](Text& t) { t.InsertString(2, units("kl"), &z); }, "abklcd | 6a | 2x 2z 2x", true},
        {"a pending format at the end", Text("ab", "2a", "2x"), [&](Text& t) { t.InsertChar(2, 'k', &z); },
         "abk | 3a | 2x 1z", true},
        {"removing the whole text", Text("ab^cd", "3a 2b", "3x 2y"), [](Text& t) { t.Remove(0, 5); },
         " | 1a | 1x", true},
        {"removing a break merges into the first paragraph", Text("ab^cd", "3a 2b", "2x 1y 2z"),
         [](Text& t) { t.Remove(1, 4); }, "ad | 2a | 1x 1z", true},
        {"removing a paragraph's break alone", Text("ab^cd", "3a 2b", "3x 2y"), [](Text& t) { t.Remove(2, 3); },
         "abcd | 4a | 2x 2y", true},
        {"removing exactly one paragraph merges nothing", Text("ab^cd^ef", "3a 3b 2c", "8x"),
         [](Text& t) { t.Remove(3, 6); }, "ab^ef | 3a 2c | 5x", true},
        {"empty and out-of-range removals", Text("abcde", "5a", "5x"),
         [](Text& t) {
             // The second argument is an end position, not a count. An empty range, an end or
             // start past the text and a reversed range are each ignored as a whole, with no
             // clipping: 1 to 9 on five units removes nothing.
             t.Remove(2, 2);
             t.Remove(0, 0);
             t.Remove(1, 9);
             t.Remove(5, 6);
             t.Remove(3, 1);
         },
         "abcde | 5a | 5x", false},
        {"character formatting splits a run in three", Text("abcd", "4a", "4x"),
         [&](Text& t) { t.MergeCharProps(1, 3, z); }, "abcd | 4a | 1x 2z 1x", true},
        {"paragraph formatting takes whole paragraphs", Text("ab^cd", "3a 2b", "5x"),
         [](Text& t) { t.MergeParaProps(1, 2, *paraRun(0, 3)); }, "ab^cd | 3c 2b | 5x", true},
        {"formatting an empty text reaches its placeholders", Text("", "1a", "1x"),
         [&](Text& t) {
             // With no text the range is not looked at. Even 4 to 9 formats the placeholder runs,
             // which pass the format on to the first character typed.
             t.MergeParaProps(4, 9, *paraRun(0, 3));
             t.MergeCharProps(4, 9, z);
         },
         " | 1c | 1z", true},
        {"out-of-range edits", Text("abc", "3a", "3x"),
         [&](Text& t) {
             // Position 3, the length, would append; 4 is one too far and is ignored.
             t.InsertChar(4, 'k', nullptr);
             t.InsertString(4, units("kl"), nullptr);
             t.InsertString(0, CsString(), nullptr);
             t.ReplaceSymbol(3, 'k');
             // The range ends one past the text and is dropped, not cut to fit.
             t.MergeCharProps(2, 4, z);
             t.MergeCharProps(2, 2, z);
             t.MergeParaProps(3, 4, *paraRun(0, 3));
             // There is no paragraph run 1, and 4 is more than the character run's length of 3.
             // The two calls after these name run indexes that do not exist either.
             t.SplitParaRun(1, 1);
             t.SplitCharRun(0, 4);
             t.AddParaRun(2, paraRun(1, 2));
             t.RemoveParaRun(1);
         },
         "abc | 3a | 3x", false},
        {"a symbol replaced in place", Text("abc", "3a", "3x"), [](Text& t) { t.ReplaceSymbol(1, 'k'); },
         "akc | 3a | 3x", false},
    };
    for (Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        row.edit(row.start);
        EXPECT_EQ(row.expected, row.start.all());
        EXPECT_EQ("", row.start.broken());
        // Ignored edits leave the flag down. So does ReplaceSymbol, although the row for it
        // changes a unit.
        EXPECT_EQ(row.modified, row.start.IsModified());
    }
}

TEST(ZV_RichTextTest, BoldAndItalicSwitchedOffFallBackToTheInheritedStyle)
{
    Text t("abcd", "4a", "4x");
    PptCharRun plainUnderlined;
    // Sets bold and italic to off explicitly, which is not the same as leaving them unset.
    plainUnderlined.m_properties.setBold(false);
    plainUnderlined.m_properties.setItalic(false);
    plainUnderlined.m_properties.setUnderline(true);
    t.MergeCharProps(1, 3, plainUnderlined);
    // No size is marked in the new properties, so the middle piece keeps tag x and differs in its
    // style alone.
    ASSERT_EQ("1x 2x 1x", t.chars());
    const PptCharProperty& middle = t.GetCharRunByInd(1)->m_properties;
    // Underline is the one style bit left: bold and italic switched off are taken out of the mask,
    // so the inherited style decides them again.
    EXPECT_EQ(PptCharProperty::Underline, middle.m_styleMask);
    EXPECT_EQ(PptCharProperty::Underline, middle.m_style);
    EXPECT_EQ(0, t.GetCharRunByInd(0)->m_properties.m_styleMask);
}

TEST(ZV_RichTextTest, PastingAnotherText)
{
    struct Row
    {
        const char* name;
        // Text, paragraph runs and character runs, in the order of the Text constructor.
        const char* target[3];
        const char* source[3];
        // A position past the end pastes at the end, as in the row that gives 9 for five units.
        uint32_t pos;
        const char* expected;
    };
    // Trace of two paragraphs inside: "xy^uv" at 1 of "ab^cd" gives "axy^uvb^cd". The a in front
    // joins the source's first paragraph and takes its tag, "4d"; the source's tail "uv" joins the
    // rest "b^" and takes the target's tag, "4a". Character runs keep their own tags throughout.
    const Row rows[] = {
        {"one paragraph inside", {"ab^cd", "3a 2b", "5x"}, {"xy", "2d", "2z"}, 1, "axyb^cd | 5a 2b | 1x 2z 4x"},
        {"one paragraph at a start", {"ab^cd", "3a 2b", "5x"}, {"xy", "2d", "2z"}, 3, "ab^xycd | 3a 4b | 3x 2z 2x"},
        {"one broken paragraph at a start", {"ab^cd", "3a 2b", "5x"}, {"xy^", "3d", "3z"}, 3,
         "ab^xy^cd | 3a 3d 2b | 3x 3z 2x"},
        {"one broken paragraph inside", {"ab^cd", "3a 2b", "5x"}, {"xy^", "3d", "3z"}, 1,
         "axy^b^cd | 4d 2a 2b | 1x 3z 4x"},
        {"two paragraphs ending in a break at a start", {"ab^cd", "3a 2b", "5x"}, {"xy^uv^", "3d 3e", "6z"}, 3,
         "ab^xy^uv^cd | 3a 3d 3e 2b | 3x 6z 2x"},
        {"two paragraphs at a start", {"ab^cd", "3a 2b", "5x"}, {"xy^uv", "3d 2e", "5z"}, 3,
         "ab^xy^uvcd | 3a 3d 4b | 3x 5z 2x"},
        {"two paragraphs inside", {"ab^cd", "3a 2b", "5x"}, {"xy^uv", "3d 2e", "5z"}, 1,
         "axy^uvb^cd | 4d 4a 2b | 1x 5z 4x"},
        {"two paragraphs ending in a break inside", {"ab^cd", "3a 2b", "5x"}, {"xy^uv^", "3d 3e", "6z"}, 1,
         "axy^uv^b^cd | 4d 3e 2a 2b | 1x 6z 4x"},
        {"the source's empty last paragraph is not copied", {"ab^cd", "3a 2b", "5x"}, {"xy^", "3d 0d", "3z"}, 3,
         "ab^xy^cd | 3a 3d 2b | 3x 3z 2x"},
        {"one paragraph at the end", {"ab^cd", "3a 2b", "5x"}, {"xy", "2d", "2z"}, 5, "ab^cdxy | 3a 4b | 5x 2z"},
        {"a broken paragraph at the end", {"ab^cd", "3a 2b", "5x"}, {"xy^", "3d", "3z"}, 9,
         "ab^cdxy^ | 3a 5d 0b | 5x 3z"},
        {"two paragraphs at the end", {"ab^cd", "3a 2b", "5x"}, {"xy^uv", "3d 2e", "5z"}, 5,
         "ab^cdxy^uv | 3a 5d 2b | 5x 5z"},
        {"into the empty last paragraph", {"ab^", "3a 0c", "3x"}, {"xy", "2d", "2z"}, 3, "ab^xy | 3a 2c | 3x 2z"},
        {"into placeholder runs nothing", {"", "1a", "1x"}, {"xy", "2d", "2z"}, 0, " | 1a | 1x"},
        {"a source without runs nothing", {"ab", "2a", "2x"}, {"xy", "", ""}, 0, "ab | 2a | 2x"},
        {"an empty source nothing", {"ab", "2a", "2x"}, {"", "1d", "1z"}, 0, "ab | 2a | 2x"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Text target(row.target[0], row.target[1], row.target[2]);
        const Text source(row.source[0], row.source[1], row.source[2]);
        const std::string before = source.all();
        target.InsertString(row.pos, source);
        EXPECT_EQ(row.expected, target.all());
        EXPECT_EQ("", target.broken());
        // Pasting may retag paragraphs in the target, but must not reach back into the source's
        // runs.
        EXPECT_EQ(before, source.all());
    }

    // Into an entirely empty text: the runs are copies, so editing one text
    // leaves the other's runs alone.
    Text empty;
    Text source("xy^uv", "3d 2e", "5z");
    // A target without runs takes over the source's text and runs entire, and the position, 7
    // here, does not matter.
    empty.InsertString(7, source);
    EXPECT_EQ("xy^uv | 3d 2e | 5z", empty.all());
    EXPECT_TRUE(empty.IsModified());
    empty.InsertChar(0, 'k', nullptr);
    EXPECT_EQ("xy^uv | 3d 2e | 5z", source.all());
    // The target is "kxy^uv" with runs "4d 2e" by now. The pasted "xy^" stands alone with 3, and
    // its tail "uv" joins "kxy^" to make 6.
    empty.InsertString(0, source);
    EXPECT_EQ("xy^uvkxy^uv | 3d 6d 2e | 5z 6z", empty.all());
    EXPECT_NE(source.GetParaRunByInd(0), empty.GetParaRunByInd(0));
}

TEST(ZV_RichTextTest, LookupsAndRunSizes)
{
    Text t("ab^cd", "3a 2b", "2x 3y");
    struct Row
    {
        // The lookups are evaluated while the table is built, so the size changes further down do
        // not affect them.
        uint32_t got, expected;
    };
    // Paragraph runs cover 0-2 and 3-4, character runs 0-1 and 2-4. A position past the end finds
    // the last run, while GetStartCharRunPos gives such a position back as it is.
    // FindPosForInsertChar names the unit whose format a typed character takes: the one before, 2
    // giving 1, except behind a break, where 3 stays 3.
    const Row rows[] = {
        {t.GetParaRunInd(4), 1},        {t.GetParaRunInd(9), 1},         {t.GetCharRunInd(1), 0},
        {t.GetCharRunInd(2), 1},        {t.GetStartParaRunPos(4), 3},    {t.GetStartCharRunPos(0), 0},
        {t.GetStartCharRunPos(5), 5},   {t.GetStartCharRunPos(9), 9},    {t.GetStartCharRunPos(4), 2},
        {t.GetStartCharRunPosByInd(1), 2}, {t.GetStartCharRunPosByInd(2), ZV_RichText::None},
        {t.GetParaRunLen(0), 3},        {t.GetCharRunLen(9), 3},         {t.GetSymbol(2), CR},
        {t.GetSymbol(5), 0},            {t.FindPosForInsertChar(0), 0},  {t.FindPosForInsertChar(2), 1},
        {t.FindPosForInsertChar(3), 3}, {t.FindPosForInsertChar(5), 4},
    };
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i)
        EXPECT_EQ(rows[i].expected, rows[i].got) << "row " << i;

    CsString s;
    // A range reaching past the end is cut here, unlike in the edits: the result is "b^cd".
    t.GetString(1, 99, s);
    EXPECT_EQ(4u, s.m_ulCount);
    EXPECT_EQ('b', s.m_pBuffer[0]);

    // Runs that fall short of the text: no run covers the rest.
    Text shortRuns("abcd", "4a", "2x");
    // Position 3 lies inside the text but behind the single run of 2, so the answer is None and
    // not the last run.
    EXPECT_EQ(ZV_RichText::None, shortRuns.GetStartCharRunPos(3));
    Text bare("ab", "", "");
    EXPECT_EQ(ZV_RichText::None, bare.GetParaRunInd(0));
    EXPECT_EQ(nullptr, bare.GetParaRun(0));
    EXPECT_EQ(0u, bare.GetCharRunLen(0));
    EXPECT_EQ(0u, bare.FindPosForInsertChar(2));

    // Size changes wrap in 32 bits and never leave a run empty or longer
    // than the text.
    EXPECT_FALSE(t.ChangeCharRunSize(0, static_cast<uint32_t>(-2)));
    // The second argument is a change, not a new length: 2 + 4 = 6 is more than the five units.
    // The call before it would leave 0, and run 2 in the next one does not exist.
    EXPECT_FALSE(t.ChangeCharRunSize(0, 4));
    EXPECT_FALSE(t.ChangeCharRunSize(2, 1));
    EXPECT_EQ("2x 3y", t.chars());
    EXPECT_TRUE(t.ChangeCharRunSize(*t.GetCharRunByInd(1), static_cast<uint32_t>(-1)));
    // 3 + 2 = 5 is allowed because it equals the text length. Each run is checked by itself, so
    // afterwards "5a 2b" adds up to 7 and the caller has to restore the balance.
    EXPECT_TRUE(t.ChangeParaRunSize(0, 2));
    EXPECT_EQ("5a 2b | 2x 2y", t.paras() + " | " + t.chars());
    EXPECT_FALSE(t.IsModified());

    // Splitting at a run's length gives an empty second run.
    Text split("ab", "2a", "2x");
    // The second run keeps the tag, which is how an empty last paragraph gets its formatting.
    split.SplitParaRun(0, 2);
    EXPECT_EQ("2a 0a", split.paras());
}

TEST(ZV_RichTextTest, EffectiveFormattingAndHooks)
{
    Text t("abcd", "4a", "1x 3y");
    // Length 7 fits nothing in the text, so it can be recognised in the result. Tag 0 leaves the
    // size unset, so a size can come from the text's run alone.
    PptCharRun def = *charRun(7, 0);
    def.m_properties.m_font = 2;
    def.m_properties.m_attributeMask |= PptCharProperty::FontDefined;
    t.SetDefCharProps(def);
    PptCharRun out;
    // Starts from the default run and lays the run at position 2 over it: the font 2 is the
    // default's, the size 25 is that of "3y".
    t.MergeCharProperty(out, 2);
    EXPECT_EQ(7u, out.m_length); // the default run's length comes along
    EXPECT_EQ(2, out.m_properties.m_font);
    EXPECT_EQ(25, charTag(out));
    out.m_length = 99;
    t.MergeCharProperty(out, 5); // past the end: untouched
    EXPECT_EQ(99u, out.m_length);
    t.MergeCharPropertyByInd(out, 0);
    EXPECT_EQ(24, charTag(out));

    PptParaRun defPara;
    defPara.m_properties.m_indent = 5;
    defPara.m_properties.m_mask = PptParaProperty::IndentDefined;
    t.SetDefParaProps(defPara);
    PptParaProperty para;
    // The same layering for a paragraph: indent 5 from the default, alignment 1 from the run, and
    // a mask holding both bits.
    t.MergeParaProperty(para, 1);
    EXPECT_EQ(5, para.m_indent);
    EXPECT_EQ(1, para.m_alignment);
    EXPECT_EQ(PptParaProperty::IndentDefined | PptParaProperty::AlignmentDefined, para.m_mask);

    // A text without runs gets one as long as the text on first asking.
    Text bare("ab", "", "");
    bare.MergeCharProperty(out, 0);
    // Just the character run is made, untagged and two long. The paragraph list stays empty.
    EXPECT_EQ(" | 2-", bare.paras() + " | " + bare.chars());

    // The base container has no colour scheme or font table to ask, so it answers with opaque
    // black and an empty name.
    const CsColour black = t.GetSchemableColor(3);
    EXPECT_EQ(CsColour(0u), black);
    EXPECT_EQ(255, black.alpha);
    EXPECT_EQ(0u, t.GetFontName(0).m_ulCount);
}

namespace {

// The reference: one paragraph tag and one character tag per code unit,
// paragraphs cut at CR, the tag of an empty last paragraph behind a final
// break, and the placeholder tags of an empty text.
struct Model
{
    std::string u;
    // Both are kept as long as the text, so every edit of one needs the same edit of the other
    // two.
    std::vector<int> P, C;
    // 0 means there is no empty last paragraph. Otherwise it holds the tag of the run of length 0
    // that the container keeps there.
    int trail = 0;
    // These two count only while the text is empty. Their values are stale after the first insert.
    int pTag = 1, cTag = 1;

    // Start and end (past its break) of the paragraph holding pos.
    std::pair<size_t, size_t> paragraph(size_t pos) const
    {
        size_t s = pos;
        while (s > 0 && u[s - 1] != '^')
            --s;
        size_t e = pos;
        while (e < u.size() && u[e] != '^')
            ++e;
        // The min is for a last paragraph without a break: in "ab^cd" position 4 gives 3 and 5,
        // not 6.
        return {s, std::min(e + 1, u.size())};
    }

    void insertChar(size_t pos, char ch, int pending)
    {
        if (u.empty())
        {
            u = std::string(1, ch);
            P = {pTag};
            C = {pending ? pending : cTag};
            // A break typed into an empty text at once leaves an empty paragraph behind it.
            if (ch == '^')
                trail = pTag;
            return;
        }
        const size_t old = u.size();
        // The format comes from the unit before, but a unit behind a break belongs to the next
        // paragraph, so there it comes from the unit at pos.
        size_t q = pos == 0 ? 0 : pos - 1;
        if (pos > 0 && u[q] == '^')
            q = pos;
        int pt, ct;
        if (q < old)
        {
            pt = P[q];
            ct = C[q];
        }
        else
        {
            // Reached when typing at the end behind a final break. The character fills the empty
            // last paragraph, so it takes that paragraph's tag and trail is used up.
            pt = trail ? trail : P[old - 1];
            ct = C[old - 1];
            trail = 0;
        }
        if (pending)
            ct = pending;
        u.insert(u.begin() + pos, ch);
        P.insert(P.begin() + pos, pt);
        C.insert(C.begin() + pos, ct);
        // A break typed at the end opens a new empty paragraph with the same tag.
        if (ch == '^' && pos == old)
            trail = pt;
    }

    void remove(size_t start, size_t end)
    {
        if (start >= u.size() || end > u.size() || end <= start)
            return;
        // Nothing is left to carry the formatting, so the first unit's tags become the placeholder
        // tags.
        if (end - start >= u.size())
        {
            pTag = P[0];
            cTag = C[0];
            u.clear();
            P.clear();
            C.clear();
            trail = 0;
            return;
        }
        // Taken before the erase, since the paragraph's bounds and the tag are wanted as they were
        // in the old text.
        const std::pair<size_t, size_t> d = paragraph(start);
        const bool headKept = start > d.first;
        const bool breakGone = end >= d.second && u[d.second - 1] == '^';
        const int tag = P[start];
        const bool toEnd = end == u.size();
        u.erase(start, end - start);
        // In "ab^cd", removing 3 to 5 leaves "ab^". The second paragraph loses its units but
        // remains as the empty last one with its own tag.
        if (!headKept && toEnd && start > 0 && u[start - 1] == '^' && !trail)
            trail = tag; // the last paragraph stays, empty
        P.erase(P.begin() + start, P.begin() + end);
        C.erase(C.begin() + start, C.begin() + end);
        // Paragraphs merge when part of the first stays and its break goes. If the range starts at
        // the paragraph's first unit, that paragraph disappears whole and the next keeps its tag.
        if (headKept && breakGone)
        {
            // The paragraph behind the range joins the one the range began in.
            if (start == u.size())
                trail = 0;
            // Retags up to and including the next break; later paragraphs are not touched.
            for (size_t k = start; k < u.size(); ++k)
            {
                P[k] = tag;
                if (u[k] == '^')
                    break;
            }
        }
    }

    void formatParagraphs(size_t start, size_t end, int tag)
    {
        if (u.empty())
        {
            pTag = tag;
            return;
        }
        // The end is exclusive, so end - 1 is the last unit formatted. With end itself, a range
        // finishing at a break would take in the next paragraph too.
        const size_t s = paragraph(start).first, e = paragraph(end - 1).second;
        for (size_t k = s; k < e; ++k)
            P[k] = tag;
    }

    void formatCharacters(size_t start, size_t end, int tag)
    {
        if (u.empty())
        {
            cTag = tag;
            return;
        }
        for (size_t k = start; k < end; ++k)
            C[k] = tag;
    }

    void paste(size_t pos, const Model& src)
    {
        if (u.empty() || src.u.empty())
            return;
        pos = std::min(pos, u.size());
        const size_t length = u.size();
        const bool fb = src.u.back() == '^';
        size_t n = 0;
        // Counts the breaks plus a tail without one: "xy^uv" has 2 paragraphs and "xy^" has 1. An
        // empty last paragraph in the source is not counted, nor is its tag pasted.
        for (size_t k = 0; k < src.u.size(); ++k)
            n += src.u[k] == '^' || k + 1 == src.u.size();
        std::vector<int> srcP = src.P;
        // Where the source's last paragraph starts.
        size_t lastStart = src.u.size();
        // For "xy^uv" this ends at 3. If the source ends in a break it stays at the end, so there
        // is no tail to retag.
        while (lastStart > 0 && src.u[lastStart - 1] != '^')
            --lastStart;
        bool atStart;
        int joinTag = 0; // the tag of the target paragraph at pos, 0 for none
        size_t ps = pos;
        if (pos < length)
        {
            ps = paragraph(pos).first;
            atStart = ps == pos;
            joinTag = P[pos];
        }
        else if (u.back() == '^')
        {
            atStart = true;
            // Behind a final break the paragraph at pos is the empty last one, whose tag is in
            // trail.
            joinTag = trail;
        }
        else
        {
            atStart = false;
            ps = paragraph(length - 1).first;
            joinTag = P[length - 1];
        }
        if (atStart)
        {
            // The source's tail runs on into the target's paragraph and takes its tag. At the end
            // of the text it fills the empty last paragraph, so trail is cleared.
            if (!fb && joinTag)
            {
                for (size_t k = lastStart; k < src.u.size(); ++k)
                    srcP[k] = joinTag;
                if (pos == length)
                    trail = 0;
            }
        }
        else if (n == 1 && !fb)
        {
            // A single paragraph without a break is absorbed by the one around it and loses its
            // own tag.
            std::fill(srcP.begin(), srcP.end(), joinTag);
        }
        else
        {
            // The units in front of pos now end at the source's first break, so they take that
            // paragraph's tag: "xy^" at 1 of "ab^cd" gives "4d 2a 2b".
            for (size_t k = ps; k < pos; ++k)
                P[k] = src.P[0];
            if (!fb)
            {
                for (size_t k = lastStart; k < src.u.size(); ++k)
                    srcP[k] = joinTag;
            }
            else if (pos == length)
            {
                // A source ending in a break leaves an empty paragraph at the end, which keeps the
                // tag of the target paragraph that was split: "3a 5d 0b".
                trail = joinTag;
            }
        }
        // The insert comes last because the steps above look up positions and tags in the
        // unchanged text.
        u.insert(pos, src.u);
        P.insert(P.begin() + pos, srcP.begin(), srcP.end());
        C.insert(C.begin() + pos, src.C.begin(), src.C.end());
    }
};

// The container expanded to the model's form.
Model expand(const Text& t)
{
    Model m;
    m.u = t.text();
    for (uint32_t i = 0; i < t.GetParaRunCount(); ++i)
    {
        const PptParaRun& r = *t.GetParaRunByInd(i);
        m.P.insert(m.P.end(), r.m_length, paraTag(r));
        // A run of length 0 adds no entries to P, so its tag would be lost if it were not kept in
        // trail.
        if (r.m_length == 0)
            m.trail = paraTag(r);
    }
    for (uint32_t i = 0; i < t.GetCharRunCount(); ++i)
        m.C.insert(m.C.end(), t.GetCharRunByInd(i)->m_length, charTag(*t.GetCharRunByInd(i)));
    if (m.u.empty())
    {
        // The placeholder run of length 1 has just put one entry in each list. It moves to the
        // placeholder tags, and the lists are cleared to match a text of no units.
        m.pTag = m.P.empty() ? 0 : m.P[0];
        m.cTag = m.C.empty() ? 0 : m.C[0];
        m.P.clear();
        m.C.clear();
    }
    return m;
}

std::string show(const Model& m)
{
    std::string s = m.u + " P";
    for (int p : m.P)
        s += std::to_string(p) + ",";
    s += " C";
    for (int c : m.C)
        s += std::to_string(c) + ",";
    s += " trail " + std::to_string(m.trail);
    // Shown for an empty text alone. With text present the model still holds old placeholder tags,
    // and comparing them would give false differences.
    if (m.u.empty())
        s += " placeholders " + std::to_string(m.pTag) + "/" + std::to_string(m.cTag);
    return s;
}

} // namespace

// Random inserts, removals, pastes and formatting on the container and on the
// reference model: after every step the runs expanded to code units equal
// the model and the runs keep covering the text.
TEST(ZV_RichTextTest, RandomEditsAgreeWithAReferenceModel)
{
    // The generator's sequence is fixed by the standard for each seed, so the seed and step in a
    // failure message are enough to repeat it.
    for (uint32_t seed : {1u, 2u, 3u, 4u})
    {
        std::mt19937 rng(seed);
        auto pick = [&rng](size_t n) { return static_cast<size_t>(rng() % n); };
        // Placeholder runs tagged 1, the same state that a new Model starts in.
        Text text("", "1a", "1a");
        Model model;
        std::vector<std::pair<std::unique_ptr<Text>, Model>> clips;
        for (int step = 0; step < 1500; ++step)
        {
            const size_t length = model.u.size();
            const char chars[] = {'a', 'b', '^'};
            std::string what;
            switch (pick(7))
            {
            case 0:
            case 1:
            {
                // One more than the length, so that the end of the text is drawn too.
                const size_t pos = pick(length + 1);
                const char ch = chars[pick(3)];
                // One time in three a pending tag from 2 to 6; otherwise 0, which is passed on as
                // a null format.
                const int tag = pick(3) == 0 ? static_cast<int>(2 + pick(5)) : 0;
                PptCharRun run = pending(tag);
                text.InsertChar(static_cast<uint32_t>(pos), ch == '^' ? CR : ch, tag ? &run : nullptr);
                model.insertChar(pos, ch, tag);
                what = "insert " + std::string(1, ch) + " at " + std::to_string(pos) + " tag " + std::to_string(tag);
                break;
            }
            case 2:
            {
                const size_t pos = pick(length + 1);
                std::string s;
                for (size_t k = 1 + pick(4); k > 0; --k)
                    s += chars[pick(3)];
                const int tag = pick(2) ? static_cast<int>(2 + pick(5)) : 0;
                PptCharRun run = pending(tag);
                text.InsertString(static_cast<uint32_t>(pos), units(s), tag ? &run : nullptr);
                // The tag goes with the first unit alone. The later ones pick theirs up from their
                // neighbours, as typed characters do.
                for (size_t k = 0; k < s.size(); ++k)
                    model.insertChar(pos + k, s[k], k == 0 ? tag : 0);
                what = "insert string " + s + " at " + std::to_string(pos);
                break;
            }
            case 3:
            {
                // This continue belongs to the step loop, so the checks after the switch are
                // skipped as well; nothing has changed.
                if (length == 0 || pick(4) == 0)
                    continue;
                const size_t start = pick(length);
                // Removes 1 to 6 units and never past the end, so valid ranges are tested here and
                // the ignored ones in the table above.
                const size_t end = start + 1 + pick(std::min<size_t>(length - start, 6));
                text.Remove(static_cast<uint32_t>(start), static_cast<uint32_t>(end));
                model.remove(start, end);
                what = "remove " + std::to_string(start) + "-" + std::to_string(end);
                break;
            }
            case 4:
            case 5:
            {
                // An empty text gives the range 0 to 0, which must still reach the placeholder
                // runs.
                const size_t start = length ? pick(length) : 0;
                const size_t end = length ? start + 1 + pick(length - start) : 0;
                const int tag = static_cast<int>(2 + pick(20));
                if (pick(2))
                {
                    text.MergeCharProps(static_cast<uint32_t>(start), static_cast<uint32_t>(end), pending(tag));
                    model.formatCharacters(start, end, tag);
                    what = "characters ";
                }
                else
                {
                    text.MergeParaProps(static_cast<uint32_t>(start), static_cast<uint32_t>(end), *paraRun(0, tag));
                    model.formatParagraphs(start, end, tag);
                    what = "paragraphs ";
                }
                what += std::to_string(start) + "-" + std::to_string(end) + " tag " + std::to_string(tag);
                break;
            }
            default:
            {
                // Keep the current text as a clipboard, or paste one.
                // Texts stay short: a paste into a long text removes instead.
                if (length > 120)
                {
                    // The start is at most length - 61, so the 60 units always fit.
                    const size_t start = pick(length - 60);
                    text.Remove(static_cast<uint32_t>(start), static_cast<uint32_t>(start + 60));
                    model.remove(start, start + 60);
                    what = "remove " + std::to_string(start) + "+60";
                }
                else if (clips.size() < 4 || pick(2))
                {
                    // Long texts are not kept as clipboards, which limits how much one paste can
                    // add.
                    if (length == 0 || length > 30)
                        continue;
                    std::unique_ptr<Text> clip(new Text);
                    // The new clip has no runs, so it takes over the text whole, an empty last
                    // paragraph included. That is why the model can be stored as a plain copy.
                    clip->InsertString(0, text);
                    clips.emplace_back(std::move(clip), model);
                    what = "copy";
                }
                else
                {
                    const auto& clip = clips[pick(clips.size())];
                    // May be one past the end, where both sides are expected to paste at the end.
                    const size_t pos = pick(length + 2);
                    text.InsertString(static_cast<uint32_t>(pos), *clip.first);
                    model.paste(pos, clip.second);
                    // Catches a paste that shares runs with its source: a later edit of the text
                    // would then show up in the clipboard.
                    EXPECT_EQ(show(clip.second), show(expand(*clip.first))) << "the clipboard changed";
                    what = "paste " + clip.second.u + " at " + std::to_string(pos);
                }
                break;
            }
            }
            // The structure is checked first, since the expansion below would report a broken run
            // list merely as differing tags. A failure ends the test, as later steps would build
            // on the damaged text.
            ASSERT_EQ("", text.broken()) << "seed " << seed << " step " << step << ": " << what << " -> "
                                         << text.all();
            ASSERT_EQ(show(model), show(expand(text)))
                << "seed " << seed << " step " << step << ": " << what << " -> " << text.all();
        }
    }
}

}  // namespace zv_rich_text_test

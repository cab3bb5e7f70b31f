// List editing and numbering: the number writers, the numbering of a
// story's list paragraphs and their number texts, toggling bullets and
// changing levels, each edit undone and redone with its numbers recomputed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_ListData.h"
#include "engines/wordprocessing/model/SC_ListItemData.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/SC_RunResolver.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_ListOperations.h"
#include "engines/wordprocessing/operations/SC_ListUtils.h"
#include "engines/wordprocessing/operations/SC_NumberWriters.h"
#include "engines/wordprocessing/operations/SC_Numbering.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "engines/wordprocessing/undo/SC_ListCommands.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdParagraphProperties.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace lists_test {

using namespace ORX::SCEngine;
using namespace ORX::SC_Operations;

namespace {

std::string ascii(const CsString& s)
{
    std::string out;
    for (uint32_t i = 0; i < s.m_ulCount; ++i)
        out += s.m_pBuffer[i] < 0x80 ? static_cast<char>(s.m_pBuffer[i]) : '?';
    return out;
}

CsString listUnits(const char* text)
{
    CsString s;
    s.append(text);
    return s;
}

// Paragraphs "p0", "p1", ... (an empty text gives an empty paragraph).
std::unique_ptr<Scribent_DOM> paragraphs(const std::vector<std::string>& texts)
{
    zvwp::DocumentBuilder builder;
    for (const std::string& t : texts)
        if (t.empty())
            builder.Paragraph(std::vector<zvwp::Run>());
        else
            builder.Paragraph(t);
    return builder.Build();
}

ORX::Smart_ptr<SC_Paragraph> paragraphAt(Scribent_DOM& doc, size_t n)
{
    SC_ParagraphList& list = doc.MainTextStory().ParagraphList();
    SC_BaseRunList::iterator it = list.begin();
    for (size_t i = 0; i < n; ++i)
        ++it;
    return list.RunAt(it);
}

// Puts paragraph n in the list at the level (index 0: outside lists).
void setList(Scribent_DOM& doc, size_t n, uint32_t index, uint32_t level, int32_t indent = -1)
{
    SC_Story& story = doc.MainTextStory();
    SC_ParagraphProperties props;
    props.SetListFormatOverrideIndex(index);
    props.SetListLevel(level);
    if (indent >= 0)
        props.SetLeadingIndent(indent);
    paragraphAt(doc, n)->SetOrigPropertiesIndex(story.ParagraphPropertyTable().Attach(props));
}

// A numbered default list (decimal "N." at every level); its list index.
uint32_t addNumberedList(Scribent_DOM& doc)
{
    SC_CreateDefaultListStyleCommand(true).Apply(doc);
    return doc.ListData().Overrides().Count();
}

WrdListLevelFormat& levelOf(Scribent_DOM& doc, uint32_t index, uint8_t level)
{
    SC_ListData& lists = doc.ListData();
    const int32_t id = lists.Overrides().getVeltrixObject()->getListID(index - 1);
    bool simple = false;
    WrdListFormatTable& formats = *lists.FormatTable().getVeltrixObject();
    return *formats.getList(formats.getListIndex(id, simple))->getListLevel(level);
}

void setNumberText(WrdListLevelFormat& level, const std::vector<unsigned short>& text)
{
    level.setNumberTextLength(static_cast<uint16_t>(text.size()));
    for (size_t i = 0; i < text.size(); ++i)
        level.getNumberText()[i] = text[i];
}

// Each paragraph's number text, "-" for none, joined by "|".
std::string numbers(Scribent_DOM& doc)
{
    std::string out;
    SC_ParagraphList& list = doc.MainTextStory().ParagraphList();
    for (SC_BaseRunList::iterator it = list.begin(); it != list.end(); ++it)
    {
        CsString text;
        SC_Numbering::GetNumbering(doc, 0, (*it)->Anchor(), text);
        out += (out.empty() ? "" : "|") + (text.m_ulCount ? ascii(text) : std::string("-"));
    }
    return out;
}

// Each paragraph's own list index and level ("-" outside lists) and its
// leading indent when it has one of its own, joined by " ".
std::string membership(Scribent_DOM& doc)
{
    std::string out;
    SC_ParagraphList& list = doc.MainTextStory().ParagraphList();
    for (SC_BaseRunList::iterator it = list.begin(); it != list.end(); ++it)
    {
        const SC_ParagraphProperties* p =
            SC_ParaPropsRetriever::GetProperties(doc, 0, static_cast<const SC_Paragraph&>(**it));
        std::string one = p && p->IsInList()
                              ? std::to_string(p->GetListFormatOverrideIndex()) + ":" + std::to_string(p->GetListLevel())
                              : std::string("-");
        if (p && p->IsLeadingIndentOverridden())
            one += "@" + std::to_string(p->GetLeadingIndent());
        out += (out.empty() ? "" : " ") + one;
    }
    return out;
}

} // namespace

TEST(SC_NumberWriters, Cases)
{
    struct Case
    {
        char kind; // a arabic, R/r Roman, L/l letters
        uint16_t n;
        const char* text;
    } cases[] = {
        {'a', 0, ""},         {'a', 7, "7"},       {'a', 65535, "65535"},     {'R', 0, ""},
        {'R', 1, "I"},        {'R', 4, "IV"},      {'R', 9, "IX"},            {'R', 10, "X"},
        {'R', 40, "XL"},      {'R', 100, "C"},     {'R', 1000, "M"},          {'R', 1100, "MC"},
        {'R', 1994, "MCMXCIV"}, {'R', 3999, "MMMCMXCIX"}, {'R', 4000, "4000"}, {'R', 65535, "65535"},
        {'r', 14, "xiv"},     {'L', 0, ""},        {'L', 1, "A"},             {'L', 26, "Z"},
        {'L', 27, "AA"},      {'L', 28, "BB"},     {'L', 52, "ZZ"},           {'L', 53, "AAA"},
        {'l', 3, "c"},
    };
    for (const Case& c : cases)
    {
        CsString text;
        text.append("<");
        if (c.kind == 'a')
            append_arabic_number(text, c.n);
        else if (c.kind == 'R' || c.kind == 'r')
            append_roman_number(text, c.n, c.kind == 'r');
        else
            append_letter_number(text, c.n, c.kind == 'l');
        EXPECT_EQ(std::string("<") + c.text, ascii(text)) << c.kind << " " << c.n;
    }
    CsString tens;
    for (uint16_t d = 0; d <= 11; ++d)
    {
        append_roman_number_tens(tens, d, 'i', 'v', 'x');
        tens.append(',');
    }
    EXPECT_EQ(",i,ii,iii,iv,v,vi,vii,viii,ix,x,x,", ascii(tens));
}

// Unnumbered paragraphs (outside lists, bulleted, another list) do not
// interrupt a list's count; a deeper item starts at 1, a shallower one goes
// on from its level's last number.
TEST(SC_Numbering, SequencesAndAncestors)
{
    std::unique_ptr<Scribent_DOM> doc =
        paragraphs({"a", "b", "c", "d", "e", "f", "g", "h", "i"});
    const uint32_t list = addNumberedList(*doc);
    const uint32_t other = addNumberedList(*doc);
    SC_CreateDefaultListStyleCommand(false).Apply(*doc);
    const uint32_t bullets = doc->ListData().Overrides().Count();
    const uint32_t levels[] = {0, 1, 1, 0, 1};
    const size_t at[] = {0, 1, 3, 5, 8};
    for (size_t k = 0; k < 5; ++k)
        setList(*doc, at[k], list, levels[k]);
    setList(*doc, 2, bullets, 0);
    setList(*doc, 4, other, 0);
    setList(*doc, 6, other, 0);
    SC_Numbering::CreateListItemData(*doc, 0);
    EXPECT_EQ("1.|1.|-|2.|1.|2.|2.|-|1.", numbers(*doc));

    const SC_ListItemData* last = paragraphAt(*doc, 8)->GetListItemData();
    ASSERT_TRUE(last);
    EXPECT_EQ(SC_ListItemData(list, 1, 1, {2}), SC_ListItemData(last->listFormatOverrideIndex, last->level,
                                                                 last->number, last->ancestorNumbers));
    EXPECT_FALSE(paragraphAt(*doc, 2)->GetListItemData()); // a bullet has none
    EXPECT_FALSE(paragraphAt(*doc, 7)->GetListItemData());

    // Levels 0, 1, 2, 1, 2: the shallower item continues its level.
    doc = paragraphs({"a", "b", "c", "d", "e"});
    const uint32_t l = addNumberedList(*doc);
    const uint32_t deep[] = {0, 1, 2, 1, 2};
    for (size_t k = 0; k < 5; ++k)
        setList(*doc, k, l, deep[k]);
    SC_Numbering::CreateListItemData(*doc, 0);
    EXPECT_EQ("1.|1.|1.|2.|1.", numbers(*doc));
    EXPECT_EQ(std::vector<uint32_t>({2, 1}), paragraphAt(*doc, 4)->GetListItemData()->ancestorNumbers);
}

// Number texts: placeholders of shallower levels, formats and start values,
// the first-placeholder rule for 0, literals, skipped levels; paragraphs
// whose level or list is out of bounds get nothing.
TEST(SC_Numbering, NumberTexts)
{
    std::unique_ptr<Scribent_DOM> doc = paragraphs({"a", "b", "c", "d", "e", "f", "g"});
    const uint32_t list = addNumberedList(*doc);
    // Level 1: "%1.%2." as "2.2."; level 2: lower Roman with a bracket;
    // level 3: a lower letter after the level-0 number.
    setNumberText(levelOf(*doc, list, 1), {0, '.', 1, '.'});
    levelOf(*doc, list, 1).levelNumberPositions[0] = 1;
    setNumberText(levelOf(*doc, list, 2), {2, ')'});
    levelOf(*doc, list, 2).numberFormat = eNumberFormatLowerRoman;
    levelOf(*doc, list, 2).startAt = 4;
    setNumberText(levelOf(*doc, list, 3), {'(', 0, '-', 3, ')'});
    levelOf(*doc, list, 3).levelNumberPositions[0] = 2;
    levelOf(*doc, list, 3).numberFormat = eNumberFormatLowerLetter;
    levelOf(*doc, list, 0).startAt = 5;
    const uint32_t levels[] = {0, 1, 0, 1, 1, 2, 3};
    for (size_t k = 0; k < 7; ++k)
        setList(*doc, k, list, levels[k]);
    SC_Numbering::CreateListItemData(*doc, 0);
    EXPECT_EQ("5.|5.1.|6.|6.1.|6.2.|iv)|(6-a)", numbers(*doc));

    // The format of the last number and the text in digits.
    CsString text, arabic;
    NumberFormatEnums format = eNumberFormatOrdinal;
    SC_Numbering::CalculateNumbering(*doc, 0, paragraphAt(*doc, 6)->Anchor(), text, format, arabic);
    EXPECT_EQ("(6-1)", ascii(arabic));
    EXPECT_EQ(eNumberFormatLowerLetter, format);

    // A 0 not at the level's first placeholder position ends the text.
    levelOf(*doc, list, 3).levelNumberPositions[0] = 5;
    EXPECT_EQ("(", [&] {
        CsString t;
        SC_Numbering::GetNumbering(*doc, 0, paragraphAt(*doc, 6)->Anchor(), t);
        return ascii(t);
    }());
    // A placeholder deeper than the item's level ends it too.
    setNumberText(levelOf(*doc, list, 0), {'<', 1, '>'});
    CsString t0;
    SC_Numbering::GetNumbering(*doc, 0, 0, t0);
    EXPECT_EQ("<", ascii(t0));

    // A skipped level shows its start value: level 2 straight after level 0
    // of a list whose level 1 starts at 3.
    doc = paragraphs({"a", "b"});
    const uint32_t skip = addNumberedList(*doc);
    setNumberText(levelOf(*doc, skip, 2), {0, '.', 1, '.', 2});
    levelOf(*doc, skip, 2).levelNumberPositions[0] = 1;
    levelOf(*doc, skip, 1).startAt = 3;
    setList(*doc, 0, skip, 0);
    setList(*doc, 1, skip, 2);
    SC_Numbering::CreateListItemData(*doc, 0);
    EXPECT_EQ("1.|1.3.1", numbers(*doc));

    // A level without a number (format 255) keeps only the text around its
    // place; its own number still counts for the level below.
    doc = paragraphs({"a", "b"});
    const uint32_t none = addNumberedList(*doc);
    setNumberText(levelOf(*doc, none, 0), {'[', 0, ']'});
    levelOf(*doc, none, 0).levelNumberPositions[0] = 2;
    levelOf(*doc, none, 0).numberFormat = static_cast<NumberFormatEnums>(255);
    setNumberText(levelOf(*doc, none, 1), {1, '.'});
    levelOf(*doc, none, 1).levelNumberPositions[0] = 1;
    setList(*doc, 0, none, 0);
    setList(*doc, 1, none, 1);
    SC_Numbering::CreateListItemData(*doc, 0);
    EXPECT_EQ("[]|1.", numbers(*doc));

    // Level 9 and an index naming no list: no list item data, no number.
    doc = paragraphs({"a", "b", "c"});
    const uint32_t one = addNumberedList(*doc);
    setList(*doc, 0, one, 9);
    setList(*doc, 1, one + 5, 0);
    setList(*doc, 2, one, 0);
    SC_Numbering::CreateListItemData(*doc, 0);
    EXPECT_FALSE(paragraphAt(*doc, 0)->GetListItemData());
    EXPECT_FALSE(paragraphAt(*doc, 1)->GetListItemData());
    EXPECT_EQ("-|-|1.", numbers(*doc));
}

// A second instance of a list whose level overrides restart it: a restart
// alone begins the level at its value (the definition's format kept); one
// with a whole level of its own takes that level's format, from the
// restart's value when there is one, else from the level's start.
TEST(SC_Numbering, LevelOverridesRestartAndReformat)
{
    struct Case
    {
        bool restart;
        bool formatted;
        const char* numbers;
    } const cases[] = {
        {true, false, "1.|2.|5.|6."},
        {false, true, "1.|2.|iii)|iv)"},
        {true, true, "1.|2.|v)|vi)"},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<Scribent_DOM> doc = paragraphs({"a", "b", "c", "d"});
        const uint32_t list = addNumberedList(*doc);
        SC_ListData& lists = doc->ListData();
        WrdListFormatOverride* again = new WrdListFormatOverride(nullptr);
        again->listID = lists.Overrides().getVeltrixObject()->getListID(list - 1);
        again->setNumberOfLevelsOverridden(1);
        WrdListLevelFormatOverride& level = again->getListLevelFormatOverrideReference(0);
        level.startAtFlag = c.restart;
        level.startAt = 5;
        if (c.formatted)
        {
            level.setFormatting(1);
            WrdListLevelFormat& own = *level.getListLevelFormatReference();
            own.startAt = 3;
            own.numberFormat = eNumberFormatLowerRoman;
            setNumberText(own, {0, ')'});
            own.levelNumberPositions[0] = 1;
        }
        lists.Overrides().Append(new SC_ListFormatOverride(again));
        setList(*doc, 0, list, 0);
        setList(*doc, 1, list, 0);
        setList(*doc, 2, list + 1, 0);
        setList(*doc, 3, list + 1, 0);
        SC_Numbering::CreateListItemData(*doc, 0);
        EXPECT_EQ(c.numbers, numbers(*doc)) << c.restart << c.formatted;
    }
}

// The bulleted list is found by its signature only; the first toggle makes
// it (with the Symbol font), and undoing the toggle keeps both.
TEST(SC_ToggleList, FirstToggleMakesTheBulletedList)
{
    std::unique_ptr<Scribent_DOM> doc = paragraphs({"a", "b"});
    addNumberedList(*doc);
    EXPECT_EQ(0xFFFF, SC_ListUtils::GetBulletedListIndex(*doc));
    const uint32_t fonts = doc->GetFontTable()->Count();
    const bool hadSymbol = doc->GetFontTable()->FontIndex(listUnits("Symbol")) >= 0;

    SC_ToggleList()(*doc, 0, SC_CursorRange(0, 0));
    const uint16_t bullets = SC_ListUtils::GetBulletedListIndex(*doc);
    EXPECT_EQ(2u, bullets);
    EXPECT_EQ(std::to_string(bullets) + ":0 -", membership(*doc));
    EXPECT_LE(0, doc->GetFontTable()->FontIndex(listUnits("Symbol")));
    EXPECT_EQ(fonts + (hadSymbol ? 0 : 1), doc->GetFontTable()->Count());
    EXPECT_EQ("-|-", numbers(*doc)); // bullets have no number

    doc->Undo();
    EXPECT_EQ("- -", membership(*doc));
    EXPECT_EQ(bullets, SC_ListUtils::GetBulletedListIndex(*doc));
    EXPECT_FALSE(doc->CanUndo());
    doc->Redo();
    // A second toggle over both: one outside, so both join at level 0,
    // using the list already there.
    SC_ToggleList()(*doc, 0, SC_CursorRange(0, 3));
    EXPECT_EQ("2:0 2:0", membership(*doc));
    EXPECT_EQ(2u, doc->ListData().Overrides().Count());

    // Signature checks: a level text of another bullet, a picture bullet.
    WrdListLevelFormat& level = levelOf(*doc, bullets, 0);
    level.getNumberText()[0] = 0xF0B7;
    EXPECT_EQ(bullets, SC_ListUtils::GetBulletedListIndex(*doc));
    level.getNumberText()[0] = '*';
    EXPECT_EQ(0xFFFF, SC_ListUtils::GetBulletedListIndex(*doc));
    level.getNumberText()[0] = 0xB7;
    level.getCharacterPropertiesReference().setListCharacterPictureBullet(1);
    EXPECT_EQ(0xFFFF, SC_ListUtils::GetBulletedListIndex(*doc));
}

// Toggling: all in a list -> all out; one outside -> all in the bulleted
// list (an empty middle paragraph stays out, and does not keep the same
// range from being toggled off again); a first paragraph at level 0
// of a list keeps every level, else all go to level 0; the numbers of a
// numbered list follow on undo and redo.
TEST(SC_ToggleList, OnAndOff)
{
    std::unique_ptr<Scribent_DOM> doc = paragraphs({"a", "", "c", "d"});
    SC_ListUtils::CreateBulletedList(*doc);
    SC_ToggleList()(*doc, 0, SC_CursorRange(0, 5));
    EXPECT_EQ("1:0 - 1:0 -", membership(*doc));
    SC_ToggleList()(*doc, 0, SC_CursorRange(0, 5));
    EXPECT_EQ("- - - -", membership(*doc));
    doc->Undo();
    EXPECT_EQ("1:0 - 1:0 -", membership(*doc));
    SC_ToggleList()(*doc, 0, SC_CursorRange(5, 5));
    EXPECT_EQ("1:0 - 1:0 1:0", membership(*doc));
    SC_ToggleList()(*doc, 0, SC_CursorRange(6, 3));
    EXPECT_EQ("1:0 - - -", membership(*doc));
    doc->Undo();
    EXPECT_EQ("1:0 - 1:0 1:0", membership(*doc));
    doc->Redo();
    EXPECT_EQ("1:0 - - -", membership(*doc));
    EXPECT_EQ("", zvwp::CheckInvariants(*doc));

    for (uint32_t firstLevel : {0u, 1u})
    {
        doc = paragraphs({"a", "b", "c"});
        const uint32_t numbered = addNumberedList(*doc);
        SC_ListUtils::CreateBulletedList(*doc);
        const uint32_t bullets = SC_ListUtils::GetBulletedListIndex(*doc);
        setList(*doc, 0, numbered, firstLevel);
        setList(*doc, 1, numbered, 2);
        SC_ToggleList()(*doc, 0, SC_CursorRange(0, 5));
        const std::string b = std::to_string(bullets);
        EXPECT_EQ(firstLevel == 0 ? b + ":0 " + b + ":2 " + b + ":0" : b + ":0 " + b + ":0 " + b + ":0",
                  membership(*doc))
            << firstLevel;
    }

    doc = paragraphs({"a", "b", "c"});
    const uint32_t numbered = addNumberedList(*doc);
    for (size_t k = 0; k < 3; ++k)
        setList(*doc, k, numbered, 0);
    SC_Numbering::CreateListItemData(*doc, 0);
    EXPECT_EQ("1.|2.|3.", numbers(*doc));
    SC_ToggleList()(*doc, 0, SC_CursorRange(2, 2));
    EXPECT_EQ("1.|-|2.", numbers(*doc));
    doc->Undo();
    EXPECT_EQ("1.|2.|3.", numbers(*doc));
    doc->Redo();
    EXPECT_EQ("1.|-|2.", numbers(*doc));
}

// Level changes: one deeper for each list paragraph of the range, numbers
// recomputed on apply, undo and redo; level 8 and paragraphs outside lists
// stay; a list without the deeper level indents by 720 twips instead, and
// decreasing takes that back (to 0 from 720 or less); level 0 of a list
// that has deeper levels stays.
TEST(SC_ListLevels, IncreaseAndDecrease)
{
    std::unique_ptr<Scribent_DOM> doc = paragraphs({"a", "b", "c", "d"});
    const uint32_t list = addNumberedList(*doc);
    setNumberText(levelOf(*doc, list, 0), {0});
    setNumberText(levelOf(*doc, list, 1), {0, '.', 1});
    setNumberText(levelOf(*doc, list, 2), {0, '.', 1, '.', 2});
    const uint32_t levels[] = {0, 0, 1};
    for (size_t k = 0; k < 3; ++k)
        setList(*doc, k, list, levels[k]);
    SC_Numbering::CreateListItemData(*doc, 0);
    EXPECT_EQ("1|2|2.1|-", numbers(*doc));
    SC_IncrementListLevel()(*doc, 0, SC_CursorRange(0, 7));
    EXPECT_EQ("1:1 1:1 1:2 -", membership(*doc));
    EXPECT_EQ("1.1|1.2|1.2.1|-", numbers(*doc));
    doc->Undo();
    EXPECT_EQ("1:0 1:0 1:1 -", membership(*doc));
    EXPECT_EQ("1|2|2.1|-", numbers(*doc));
    doc->Redo();
    EXPECT_EQ("1.1|1.2|1.2.1|-", numbers(*doc));
    SC_DecrementListLevel()(*doc, 0, SC_CursorRange(2, 4));
    EXPECT_EQ("1:1 1:0 1:2 -", membership(*doc));
    EXPECT_EQ("1.1|1|1.1.1|-", numbers(*doc));

    // Bounds: level 8 cannot go deeper, level 0 cannot go up, a paragraph
    // outside lists is left alone: no step.
    doc = paragraphs({"a", "b", "c"});
    const uint32_t nine = addNumberedList(*doc);
    setList(*doc, 0, nine, 8);
    setList(*doc, 1, nine, 0);
    SC_IncrementListLevel()(*doc, 0, SC_CursorRange(0, 0));
    SC_DecrementListLevel()(*doc, 0, SC_CursorRange(2, 2));
    SC_IncrementListLevel()(*doc, 0, SC_CursorRange(4, 4));
    SC_DecrementListLevel()(*doc, 0, SC_CursorRange(4, 4));
    EXPECT_EQ("1:8 1:0 -", membership(*doc));
    EXPECT_FALSE(doc->CanUndo());

    // A one-level list: indents of 720 twips instead of levels.
    doc = paragraphs({"a"});
    const uint32_t single = addNumberedList(*doc);
    SC_ListData& lists = doc->ListData();
    bool simple = false;
    WrdListFormatTable& formats = *lists.FormatTable().getVeltrixObject();
    formats.getList(formats.getListIndex(lists.Overrides().getVeltrixObject()->getListID(single - 1), simple))
        ->levelCount = 1;
    const int32_t listIndent = levelOf(*doc, single, 0).getParagraphProperties().getLeadingIndent();
    ASSERT_EQ(720, listIndent);
    setList(*doc, 0, single, 0);
    const char* expected[] = {"1:0@1440", "1:0@2160"};
    for (const char* e : expected)
    {
        SC_IncrementListLevel()(*doc, 0, SC_CursorRange(0, 0));
        EXPECT_EQ(e, membership(*doc));
    }
    const char* back[] = {"1:0@1440", "1:0@720", "1:0@0", "1:0@0"};
    for (const char* e : back)
    {
        SC_DecrementListLevel()(*doc, 0, SC_CursorRange(0, 0));
        EXPECT_EQ(e, membership(*doc));
    }
    int steps = 0;
    for (; doc->CanUndo(); ++steps)
        doc->Undo();
    EXPECT_EQ(5, steps);
    EXPECT_EQ("1:0", membership(*doc));
    EXPECT_EQ("", zvwp::CheckInvariants(*doc));
}

// Ranges past the story change nothing.
TEST(SC_ListLevels, RangePastTheStory)
{
    std::unique_ptr<Scribent_DOM> doc = paragraphs({"a"});
    for (int op = 0; op < 3; ++op)
    {
        try
        {
            if (op == 0)
                SC_ToggleList()(*doc, 0, SC_CursorRange(0, 3));
            else if (op == 1)
                SC_IncrementListLevel()(*doc, 0, SC_CursorRange(0, 3));
            else
                SC_DecrementListLevel()(*doc, 0, SC_CursorRange(3, 3));
            ADD_FAILURE() << op;
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(1005, e.m_code);
        }
    }
    EXPECT_EQ(0u, doc->ListData().Overrides().Count());
    EXPECT_FALSE(doc->CanUndo());
}

} // namespace lists_test

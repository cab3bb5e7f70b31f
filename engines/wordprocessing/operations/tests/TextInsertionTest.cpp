/*
 * Exercises text insertion, run splitting, paragraph splitting, picture deletion and typing over
 * ranges on small in-memory documents. An edit runs inside a transaction of the document's
 * transaction manager, so the result can be compared and then undone, redone or rolled back. Small
 * tables of cases pin down the exact run layout, while two long random tests keep a plain
 * reference next to the document and compare both at intervals. The helpers type, removeRange and
 * typeOver make an edit one undo step, which the history checks depend on. Offsets count units of
 * the main text story, with a paragraph mark taking one unit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_PictureAccessorKeyExternal.h"
#include "engines/wordprocessing/model/SC_PictureData.h"
#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/SC_RunResolver.h"
#include "engines/wordprocessing/model/SC_Style.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_AttrRunInserter.h"
#include "engines/wordprocessing/operations/SC_BaseRunInserter.h"
#include "engines/wordprocessing/operations/SC_CharInsertHelper.h"
#include "engines/wordprocessing/operations/SC_ParagraphRunInserter.h"
#include "engines/wordprocessing/operations/SC_PictureRunInserter.h"
#include "engines/wordprocessing/operations/SC_RangeDeleter.h"
#include "engines/wordprocessing/operations/SC_RunOffsetFunctions.h"
#include "engines/wordprocessing/operations/SC_TextInserter.h"
#include "engines/wordprocessing/operations/SC_UpdateRunsPolicies.h"
#include "engines/wordprocessing/testsupport/TestPicture.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "engines/wordprocessing/undo/SC_CommandPackage.h"
#include "engines/wordprocessing/undo/SC_CommandStackMonitor.h"
#include "engines/wordprocessing/undo/SC_CompoundCommand.h"
#include "engines/wordprocessing/undo/SC_EditContexts.h"
#include "engines/wordprocessing/undo/SC_TransactionManager.h"
#include "formats/word/WrdBookmarkTable.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace text_insertion_test {

using namespace ORX::SCEngine;
using ORX::SC_Operations::SC_CharInsertHelper;
using ORX::Smart_ptr;
using zvwp::kBold;
using zvwp::kItalic;
using zvwp::kPlain;

namespace {

// Going through c_str ends the text at an embedded null character, while type and typeOver report
// text.size() to the edit context. Test text must therefore hold no nulls, or the two lengths
// would differ.
CsString units(const std::string& ascii)
{
    CsString s;
    s.append(ascii.c_str());
    return s;
}

// Only kPropsOn counts as on; kPropsOff and any other value give false.
bool isOn(uint32_t value)
{
    return value == kPropsOn;
}

// Typing props: the formatting of the character at offset with bold and
// italic as given (set only where they differ from it, unless always).
SC_CharUpdateProps propsAt(Scribent_DOM& doc, uint32_t offset, uint32_t flags, bool always = false)
{
    // The range is a bare caret (offset to offset), and the resolved properties seed the typing
    // props, so whatever is not overridden below stays as resolved.
    Smart_ptr<SC_CharacterProperties> resolved;
    SC_RunResolver::ResolveChars(doc, 0, SC_CursorRange(offset, offset), resolved);
    SC_CharUpdateProps props(*resolved);
    // In the sample, offset 2 is bold: flags of kItalic there differ in both, so bold is set off
    // and italic on. Flags of kBold there differ in neither, so nothing is set unless always is
    // true.
    if (always || isOn(resolved->GetBold()) != ((flags & kBold) != 0))
        props.SetBold(flags & kBold ? kPropsOn : kPropsOff);
    if (always || isOn(resolved->GetItalic()) != ((flags & kItalic) != 0))
        props.SetItalic(flags & kItalic ? kPropsOn : kPropsOff);
    return props;
}

// Twelve units: "ab" at 0, "cd" at 2, "ef" at 4 with its mark at 6, "gh" at 7, "ij" at 9 with its
// mark at 11. A mark belongs to the last run of its paragraph, so the five runs read
// "ab|cd:B|ef\n:I|gh:I|ij\n". The offsets in the case tables below depend on this layout.
std::unique_ptr<Scribent_DOM> sample()
{
    return zvwp::DocumentBuilder()
        .Paragraph({{"ab", kPlain}, {"cd", kBold}, {"ef", kItalic}})
        .Paragraph({{"gh", kItalic}, {"ij", kPlain}})
        .Build();
}

// Callers pass propsAt(...) as an argument, so the formatting is read before the transaction opens
// and the text changes. The middle argument of the context is the length replaced, 0 for plain
// typing.
void type(Scribent_DOM& doc, uint32_t offset, const std::string& text, const SC_CharUpdateProps& props)
{
    SC_TransactionManager& tm = doc.GetTransactionManager();
    tm.OpenTransaction(Smart_ptr<SC_EditContext>(new SC_AddCharContext(offset, 0, static_cast<uint32_t>(text.size()))));
    SC_CharInsertHelper::insertTextNormal(doc, 0, offset, props, units(text));
    tm.CloseTransaction(true);
}

} // namespace

// Typing at a caret: which run takes the text and when the typed text gets
// runs of its own; each row is undone and redone against snapshots.
TEST(SC_CharInsertHelper, TypingAtACaret)
{
    struct Case
    {
        const char* name;
        uint32_t offset;
        const char* text;
        uint32_t propsFrom; // offset whose formatting the props copy
        uint32_t flags;
        int fixedRun;       // the index of the run that is not expandable, or -1
        const char* runs;
    } cases[] = {
        {"inside a bold word, same formatting", 3, "X", 2, kBold, -1, "ab|cXd:B|ef\n:I|gh:I|ij\n"},
        {"after a bold word, bold: back wins", 4, "XY", 3, kBold, -1, "ab|cdXY:B|ef\n:I|gh:I|ij\n"},
        {"paragraph start, italic: front wins", 7, "X", 7, kItalic, -1, "ab|cd:B|ef\n:I|Xgh:I|ij\n"},
        {"after a bold word, plain: split off", 4, "X", 3, kPlain, -1, "ab|cd:B|X|ef\n:I|gh:I|ij\n"},
        {"inside a bold word, italic: split twice", 3, "XY", 2, kItalic, -1, "ab|c:B|XY:I|d:B|ef\n:I|gh:I|ij\n"},
        // The formatting checked is the character's before the caret, so the
        // text keeps what the next run gives it.
        {"after a fixed run the next one grows", 4, "X", 3, kBold, 1, "ab|cd:B|Xef\n:I|gh:I|ij\n"},
        {"end of the first run, plain", 2, "X", 1, kPlain, -1, "abX|cd:B|ef\n:I|gh:I|ij\n"},
        {"document start", 0, "X", 0, kPlain, -1, "Xab|cd:B|ef\n:I|gh:I|ij\n"},
        // Text that no run can take gets one of its own, which covers it.
        {"document start, the first run fixed", 0, "X", 0, kPlain, 0, "X|ab|cd:B|ef\n:I|gh:I|ij\n"},
        {"before the last mark", 11, "XY", 10, kPlain, -1, "ab|cd:B|ef\n:I|gh:I|ijXY\n"},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<Scribent_DOM> doc = sample();
        if (c.fixedRun >= 0)
        {
            // The run is fixed before the snapshot is taken, so the undo below is compared with a
            // document that already has this setting.
            const uint32_t fixed = static_cast<uint32_t>(c.fixedRun);
            static_cast<SC_AttributeRun&>(**doc->MainTextStory().RunList().GetRunIterForIndex(fixed))
                .SetExpandable(false);
        }
        const std::string before = zvwp::Snapshot(*doc);
        // In the row "after a bold word, plain", the props come from offset 3, which is bold, and
        // kPlain switches bold off. They then match neither "cd" before the caret nor the italic
        // run after it, so X needs its own run.
        type(*doc, c.offset, c.text, propsAt(*doc, c.propsFrom, c.flags));
        EXPECT_EQ(c.runs, zvwp::DescribeRuns(*doc)) << c.name;
        EXPECT_EQ("", zvwp::CheckInvariants(*doc)) << c.name;
        const std::string after = zvwp::Snapshot(*doc);
        // One Undo must take back the text and any splits together. In the "split twice" row that
        // means joining "c" and "d" into one run again.
        doc->Undo();
        EXPECT_EQ(before, zvwp::Snapshot(*doc)) << c.name;
        doc->Redo();
        EXPECT_EQ(after, zvwp::Snapshot(*doc)) << c.name;
        EXPECT_EQ("", zvwp::CheckInvariants(*doc)) << c.name;
    }

    // Two fixed runs around the caret: neither grows, the text gets a run of
    // its own with the typed formatting.
    std::unique_ptr<Scribent_DOM> doc = sample();
    // Indexes 1 and 2 are "cd" and "ef\n", which meet at offset 4, the caret used below.
    SC_RunList& runs = doc->MainTextStory().RunList();
    static_cast<SC_AttributeRun&>(**runs.GetRunIterForIndex(1)).SetExpandable(false);
    static_cast<SC_AttributeRun&>(**runs.GetRunIterForIndex(2)).SetExpandable(false);
    type(*doc, 4, "X", propsAt(*doc, 3, kBold));
    // X stands apart from "cd" although both are bold: neighbouring runs with equal formatting are
    // not joined here.
    EXPECT_EQ("ab|cd:B|X:B|ef\n:I|gh:I|ij\n", zvwp::DescribeRuns(*doc));
    EXPECT_EQ("", zvwp::CheckInvariants(*doc));

    // No paragraph holds an offset past the text: nothing is added.
    const std::string before = zvwp::Snapshot(*doc);
    doc->GetTransactionManager().OpenTransaction(Smart_ptr<SC_EditContext>());
    // A try block is used instead of EXPECT_THROW because the error code is checked too, not just
    // the exception type.
    try
    {
        SC_CharInsertHelper::insertCharNormal(*doc, 0, 40, propsAt(*doc, 0, kPlain), 'x');
        ADD_FAILURE() << "no exception";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(21504, e.m_code);
    }
    doc->GetTransactionManager().RollbackTransaction();
    EXPECT_EQ(before, zvwp::Snapshot(*doc));
    EXPECT_THROW(SC_TextInserterInParagraph()(*doc, 0, units("x"), 40), CsException);
}

// The five policies on one list at a boundary: which run grows, which move,
// and what each answers.
TEST(UpdateRunsPolicies, AtABoundary)
{
    struct Case
    {
        const char* name;
        int policy; // 0 none, 1 front, 2 back, 3 back or front, 4 inside
        // The list under test is 0+2, 2+2, 4+3 (anchor+length) and 3 units arrive. Offset 2 is
        // where the first two runs meet, 3 lies inside the second, 4 is the second's end, and 7 is
        // the end of the list.
        uint32_t offset;
        bool firstExpandable, secondExpandable;
        const char* runs;
        // The policy's answer, true where front or back-or-front found no run to take the text.
        // False does not prove that a run grew: with policy 0 at offset 2 the result "0+2 5+2 7+3"
        // has a gap from 2 to 5, yet the answer is false.
        bool untaken;
    } cases[] = {
        {"none at the boundary", 0, 2, true, true, "0+2 5+2 7+3", false},
        {"front at the boundary", 1, 2, true, true, "0+2 2+5 7+3", false},
        {"back at the boundary", 2, 2, true, true, "0+5 5+2 7+3", false},
        {"inside at the boundary", 4, 2, true, true, "0+2 5+2 7+3", false},
        {"inside: a run across the offset grows", 4, 3, true, true, "0+2 2+5 7+3", false},
        {"back or front: the back", 3, 2, true, true, "0+5 5+2 7+3", false},
        {"back or front: the front", 3, 2, false, true, "0+2 2+5 7+3", false},
        {"back or front: neither", 3, 2, false, false, "0+2 5+2 7+3", true},
        {"back or front: a fixed run holding the offset grows", 3, 3, true, false, "0+2 2+5 7+3", false},
        {"front: a fixed run moves", 1, 2, true, false, "0+2 5+2 7+3", true},
        {"inside a run every policy grows it", 0, 3, true, true, "0+2 2+5 7+3", false},
        {"front at the end of the list", 1, 7, true, true, "0+2 2+2 4+3", true},
        {"back at the end of the list", 2, 7, true, true, "0+2 2+2 4+6", false},
        {"back: a fixed run holding the offset grows", 2, 3, true, false, "0+2 2+5 7+3", false},
        {"inside: a fixed run holding the offset grows", 4, 3, true, false, "0+2 2+5 7+3", false},
        {"back: a fixed run ending at the offset stays", 2, 4, true, false, "0+2 2+2 7+3", false},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<Scribent_DOM> doc = sample();
        // A list apart from the document's own; the document only supplies the transaction in
        // which the changes are made.
        SC_BaseRunList list;
        // The raw pointers serve to set up the runs and to look at b after the rollback. The smart
        // pointers in the list own the runs, so a and b are valid only while the list holds them.
        SC_AttributeRun* a = new SC_AttributeRun(0, 2);
        SC_AttributeRun* b = new SC_AttributeRun(2, 2);
        a->SetExpandable(c.firstExpandable);
        b->SetExpandable(c.secondExpandable);
        list.push_back(Smart_ptr<SC_BaseRun>(a));
        list.push_back(Smart_ptr<SC_BaseRun>(b));
        list.push_back(Smart_ptr<SC_BaseRun>(new SC_AttributeRun(4, 3)));
        // The policies change anchors and lengths in place, and this open transaction is what lets
        // the rollback below restore them.
        doc->GetTransactionManager().OpenTransaction(Smart_ptr<SC_EditContext>());
        bool untaken = false;
        switch (c.policy)
        {
        case 0: untaken = UpdateRuns_ExpandNone()(*doc, list, c.offset, 3); break;
        case 1: untaken = UpdateRuns_ExpandFront()(*doc, list, c.offset, 3); break;
        case 2: untaken = UpdateRuns_ExpandBack()(*doc, list, c.offset, 3); break;
        case 3: untaken = UpdateRuns_ExpandBackOrFront()(*doc, list, c.offset, 3); break;
        case 4: untaken = UpdateRuns_ExpandInside()(*doc, list, c.offset, 3); break;
        }
        // DescribeRuns works on a document, so this list is written out by hand as anchor+length.
        // For "back at the boundary" the first run grows to 0+5 and the other two move by 3,
        // giving "0+5 5+2 7+3".
        std::string runs;
        for (SC_BaseRunList::iterator it = list.begin(); it != list.end(); ++it)
            runs += (runs.empty() ? "" : " ") + std::to_string((*it)->Anchor()) + "+" + std::to_string((*it)->NumChars());
        EXPECT_EQ(c.runs, runs) << c.name;
        EXPECT_EQ(c.untaken, untaken) << c.name;
        doc->GetTransactionManager().RollbackTransaction();
        EXPECT_EQ(2u, b->Anchor()) << c.name;
        EXPECT_EQ(2u, b->NumChars()) << c.name;
    }
}

// Formatting a range splits runs at its ends only where they fall inside a
// run; a base run replaces what it covers.
TEST(RunInserters, SplitsAndCuts)
{
    struct Case
    {
        uint32_t lower, upper;
        const char* runs;
        // The sample has 5 runs, and each end of the range that falls inside a run adds one. Range
        // 2-4 lies on boundaries and keeps 5, 3-4 cuts "cd" for 6, and 1-3 cuts both "ab" and "cd"
        // for 7.
        uint32_t count;
    } cases[] = {
        {3, 4, "ab|c:B|d:BI|ef\n:I|gh:I|ij\n", 6},
        {2, 4, "ab|cd:BI|ef\n:I|gh:I|ij\n", 5},
        {1, 4, "a|b:I|cd:BI|ef\n:I|gh:I|ij\n", 6},
        {1, 3, "a|b:I|c:BI|d:B|ef\n:I|gh:I|ij\n", 7},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<Scribent_DOM> doc = sample();
        // Only italic is set, so bold must survive where it was: "cd" turns into :BI, while "b"
        // turns into :I.
        SC_CharUpdateProps italic;
        italic.SetItalic(kPropsOn);
        doc->GetTransactionManager().OpenTransaction(Smart_ptr<SC_EditContext>());
        SC_AttrRunInserter()(*doc, 0, SC_CursorRange(c.lower, c.upper), italic);
        EXPECT_EQ(c.runs, zvwp::DescribeRuns(*doc)) << c.lower << "-" << c.upper;
        EXPECT_EQ(c.count, doc->MainTextStory().RunList().size());
        EXPECT_EQ("", zvwp::CheckInvariants(*doc));
        doc->GetTransactionManager().RollbackTransaction();
        EXPECT_EQ("ab|cd:B|ef\n:I|gh:I|ij\n", zvwp::DescribeRuns(*doc));
    }

    std::unique_ptr<Scribent_DOM> doc = sample();
    SC_RunList& runs = doc->MainTextStory().RunList();
    doc->GetTransactionManager().OpenTransaction(Smart_ptr<SC_EditContext>());
    // Holding the smart pointer keeps the old run alive after it leaves the list, so it can still
    // be looked up by address below.
    Smart_ptr<SC_BaseRun> cd = *runs.GetRunIterForIndex(1);
    // The new run covers exactly 2-4, so it takes the place of "cd" without any split, and with
    // its default properties it reads as plain.
    SC_BaseRunInserter()(*doc, runs, Smart_ptr<SC_BaseRun>(new SC_AttributeRun(2, 2)));
    // The lookup is by object, which shows that the old run was really replaced and not just given
    // new formatting.
    EXPECT_EQ(runs.end(), runs.GetRunIterForRun(cd.get()));
    EXPECT_EQ("ab|cd|ef\n:I|gh:I|ij\n", zvwp::DescribeRuns(*doc));
    // This run falls in the middle of "ij\n" (9+3), so the old run must be cut on both sides,
    // leaving "i" at 9 and the mark at 11 around the new "j".
    SC_BaseRunInserter()(*doc, runs, Smart_ptr<SC_BaseRun>(new SC_AttributeRun(10, 1)));
    EXPECT_EQ("ab|cd|ef\n:I|gh:I|i|j|\n", zvwp::DescribeRuns(*doc));
    EXPECT_EQ("", zvwp::CheckInvariants(*doc));
    // Both insertions were made in this one transaction, so the rollback has to undo the cut first
    // made and the replacement alike.
    doc->GetTransactionManager().RollbackTransaction();
    EXPECT_EQ("ab|cd:B|ef\n:I|gh:I|ij\n", zvwp::DescribeRuns(*doc));
}

// Enter at the end of a paragraph whose style names another next style: the
// new empty paragraph takes it; elsewhere both halves keep the properties.
TEST(SC_ParagraphRunInserter, SplitAfterANewMark)
{
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("abcd").Paragraph("ef").Build();
    SC_Story& story = doc->MainTextStory();
    SC_StyleTable& styles = *doc->GetStyleTable();
    // 0 stands for "not found", which is why the search starts at index 1 and the assertion after
    // the loop stops the test if no style under 20 names a different next style.
    uint32_t heading = 0;
    for (uint32_t i = 1; i < 20 && heading == 0; ++i)
    {
        Smart_ptr<SC_Style> style = styles.GetStyleFromIndex(i);
        if (style && style->GetNextStyleIndex() != i)
            heading = i;
    }
    ASSERT_NE(0u, heading);
    const uint32_t next = styles.GetStyleFromIndex(heading)->GetNextStyleIndex();
    SC_ParagraphProperties headed;
    headed.SetBaseStyleIndex(heading);
    Smart_ptr<SC_Paragraph> first = story.ParagraphList().GetParagraphFromTextOffset(0);
    // Set before the loop takes its snapshots, so undoing a split returns to a first paragraph
    // that still has the heading style.
    first->SetPropertiesIndex(story.ParagraphPropertyTable().Attach(headed));

    struct Case
    {
        // "abcd" has its mark at 4. A caret at 4 leaves an empty new paragraph, whereas a caret at
        // 2 gives "ab" and "cd", where the second half has text and keeps the heading style.
        uint32_t caret;
        bool nextStyle;
    } cases[] = {{4, true}, {2, false}};
    for (const Case& c : cases)
    {
        const std::string before = zvwp::Snapshot(*doc);
        SC_TransactionManager& tm = doc->GetTransactionManager();
        tm.OpenTransaction(Smart_ptr<SC_EditContext>(new SC_AddParagraphContext(c.caret, 0)));
        CsString mark;
        // U+2029 is the Unicode paragraph separator, the character inserted as the paragraph mark.
        mark.append(static_cast<unsigned short>(0x2029));
        // The mark goes into the text first, and the paragraph run is then split at caret + 1, the
        // offset just after that mark. Both steps share one transaction, so a single Undo removes
        // both.
        SC_TextInserterInParagraph()(*doc, 0, mark, c.caret);
        SC_ParagraphRunInserter()(*doc, 0, c.caret + 1);
        tm.CloseTransaction(true);
        EXPECT_EQ("", zvwp::CheckInvariants(*doc)) << c.caret;
        ASSERT_EQ(3u, story.ParagraphList().size());
        // The new paragraph is looked up afresh for each case, whereas first is kept from before
        // the loop: the split must leave that object as the upper half, and undo must leave it in
        // use for the next case.
        Smart_ptr<SC_Paragraph> second = story.ParagraphList().GetParagraphFromTextOffset(c.caret + 1);
        EXPECT_EQ(c.caret + 1, second->Anchor());
        const SC_ParagraphProperties* p = SC_ParaPropsRetriever::GetProperties(*doc, 0, *second);
        EXPECT_EQ(c.nextStyle ? next : heading, p->GetBaseStyleIndex()) << c.caret;
        EXPECT_EQ(heading, SC_ParaPropsRetriever::GetProperties(*doc, 0, *first)->GetBaseStyleIndex());
        doc->Undo();
        EXPECT_EQ(before, zvwp::Snapshot(*doc)) << c.caret;
    }
    doc->GetTransactionManager().OpenTransaction(Smart_ptr<SC_EditContext>());
    // The story holds 8 units here, so 99 lies far past its end.
    EXPECT_THROW(SC_ParagraphRunInserter()(*doc, 0, 99), CsException);
    doc->GetTransactionManager().RollbackTransaction();
}

// Random typing with random bold and italic, each insertion its own step:
// the text, the tiling and each character's bold and italic follow a plain
// reference; every 100 steps the whole history (its last 15 steps) is
// undone and redone.
TEST(SC_CharInsertHelper, RandomTypingAgreesWithReference)
{
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("start").Paragraph("end").Build();
    std::string text = "start\nend\n";
    std::vector<uint32_t> flags(text.size(), kPlain);
    std::vector<std::string> history;
    // The seed is fixed and the numbers are drawn straight from mt19937, whose sequence the C++
    // standard defines, so a failing step comes back on the next run.
    std::mt19937 random(147);
    // Without expectedFlags only the text and the invariants are compared; history stores texts
    // alone, so older states have no flags to compare. The ASSERT macros need a function returning
    // void, and a failure leaves just this lambda.
    auto check = [&](const std::string& expected, const std::vector<uint32_t>* expectedFlags) {
        ASSERT_EQ(expected, zvwp::StoryText(doc->MainTextStory()));
        ASSERT_EQ("", zvwp::CheckInvariants(*doc));
        if (!expectedFlags)
            return;
        SC_RunList& runs = doc->MainTextStory().RunList();
        for (SC_RunList::iterator it = runs.begin(); it != runs.end(); ++it)
        {
            SC_AttributeRun& run = static_cast<SC_AttributeRun&>(**it);
            const SC_CharacterProperties* p = SC_CharPropsRetriever::GetProperties(*doc, 0, run);
            // Bold becomes 1 and italic 2, and this is compared directly with the flags handed to
            // propsAt, so it holds only while kBold is 1 and kItalic is 2.
            const uint32_t got = (isOn(p->GetBold()) ? 1u : 0u) | (isOn(p->GetItalic()) ? 2u : 0u);
            for (uint32_t i = run.Anchor(); i < run.EndPos(); ++i)
            {
                // Marks are left out of the formatting comparison; their entries in flags only
                // keep the indexes in line with the text.
                if (expected[i] != '\n')
                {
                    ASSERT_EQ((*expectedFlags)[i], got) << i;
                }
            }
        }
    };
    for (int step = 1; step <= 2000; ++step)
    {
        // The remainder keeps the offset at or before the last mark, so nothing is typed after the
        // end of the last paragraph.
        const uint32_t offset = random() % static_cast<uint32_t>(text.size());
        const uint32_t n = 1 + random() % 40;
        std::string typed;
        for (uint32_t i = 0; i < n; ++i)
            typed += static_cast<char>('a' + random() % 26);
        const uint32_t f = random() % 4;
        // Stored before the edit, so the entry k places from the end is the text as it was k undos
        // ago.
        history.push_back(text);
        // Props copy the formatting at the offset with the chosen bold and
        // italic, both set.
        type(*doc, offset, typed, propsAt(*doc, offset, f, true));
        // The reference changes only after the document does, since the document's formatting is
        // read at the old offset. Text and flags must grow by the same n at the same place.
        text.insert(offset, typed);
        flags.insert(flags.begin() + offset, n, f);
        if (step % 100 == 0)
        {
            check(text, &flags);
            int undone = 0;
            while (doc->CanUndo())
            {
                doc->Undo();
                ++undone;
            }
            // The history keeps only its last 15 steps. After step 100 the undos take back steps
            // 86 to 100, leaving history[85], the text stored just before step 86.
            ASSERT_EQ(15, undone);
            check(history[history.size() - 15], nullptr);
            while (doc->CanRedo())
                doc->Redo();
            check(text, &flags);
        }
    }
}

// One key in a story of 1,000,000 units and 20,000 runs: the runs after it
// move by one command per list, so the step holds the same few commands
// wherever the key lands.
TEST(SC_CharInsertHelper, LargeStoryConstantCommands)
{
    std::vector<zvwp::Run> runs;
    // 19,999 runs of 50 units, one of 49 and the paragraph mark make exactly 1,000,000. Bold and
    // plain alternate, so neighbouring runs differ in formatting.
    for (int i = 0; i < 20000; ++i)
        runs.push_back(zvwp::Run{std::string(i == 19999 ? 49 : 50, 'a' + i % 26), i % 2 ? kBold : kPlain});
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph(runs).Build();
    ASSERT_EQ(1000000u, doc->MainTextStory().GetDocText().GetNumChars());
    std::vector<size_t> counts;
    // These offsets lie in the first run, in run 10000 and in the last run, 19999. The keys typed
    // earlier shift the runs by at most 2 units, which does not move an offset into another run.
    for (uint32_t offset : {25u, 500010u, 999990u})
    {
        // offset / 50 is the index of the run, and odd runs are bold: 999990 / 50 is 19999, so
        // bold. The typed key thus has its run's own formatting and causes no split, which is why
        // 20,000 runs remain at the end.
        type(*doc, offset, "x", propsAt(*doc, offset - 1, (offset / 50) % 2 ? kBold : kPlain));
        counts.push_back(doc->CommandStackMonitor().Top()->GetCommand()->Count());
    }
    // The last key lands in the last run: no later run moves.
    EXPECT_EQ(counts[0], counts[1]);
    EXPECT_EQ(counts[0] - 1, counts[2]);
    // A small bound that would fail if later runs were moved by a command apiece, as the first key
    // has 19,999 runs after it.
    EXPECT_LE(counts[0], 5u);
    EXPECT_EQ(20000u, doc->MainTextStory().RunList().size());
}

// Typing right after a bookmarked word extends the bookmark; typing right
// before it moves it; the Word bookmark follows.
TEST(SC_CharInsertHelper, BookmarksAroundTheCaret)
{
    struct Case
    {
        // The bookmark covers 2-4, the word "cd". A caret at 4 or 3 makes it 2+3, one at 2 or 1
        // moves it to 3+2, and one at 5 leaves it at 2+2.
        uint32_t caret;
        uint32_t anchor, length;
    } cases[] = {{4, 2, 3}, {2, 3, 2}, {3, 2, 3}, {1, 3, 2}, {5, 2, 2}};
    for (const Case& c : cases)
    {
        std::unique_ptr<Scribent_DOM> doc = sample();
        WrdBookmark* word = new WrdBookmark();
        Smart_ptr<SC_BookmarkRun> bookmark(new SC_BookmarkRun(word));
        bookmark->SetTextOffsets2(2, 2);
        doc->MainTextStory().BookmarkList().AddBookmark(bookmark);
        // The smallest caret in the table is 1, so caret - 1 cannot wrap round below zero.
        type(*doc, c.caret, "X", propsAt(*doc, c.caret - 1, kPlain));
        EXPECT_EQ(c.anchor, bookmark->Anchor()) << c.caret;
        EXPECT_EQ(c.length, bookmark->NumChars()) << c.caret;
        EXPECT_EQ(static_cast<int32_t>(c.anchor), word->cpFirst) << c.caret;
        doc->Undo();
        EXPECT_EQ(2u, bookmark->Anchor()) << c.caret;
        EXPECT_EQ(2u, bookmark->NumChars()) << c.caret;
    }
}

// Enter inside the last paragraph of an inner table cell: the first part
// stops being the cell's end, the second keeps it; undo restores both.
TEST(SC_ParagraphRunInserter, InnerTableCellEnd)
{
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("abcd").Paragraph("ef").Build();
    SC_Story& story = doc->MainTextStory();
    Smart_ptr<SC_Paragraph> first = story.ParagraphList().GetParagraphFromTextOffset(0);
    // The flag is set on the whole first paragraph before the split. Copying its properties to
    // both halves would leave the flag on both, which the checks after the split rule out.
    SC_ParagraphProperties cellEnd;
    cellEnd.SetInnerTableCell(true);
    first->SetPropertiesIndex(story.ParagraphPropertyTable().Attach(cellEnd));
    const std::string before = zvwp::Snapshot(*doc);

    SC_TransactionManager& tm = doc->GetTransactionManager();
    tm.OpenTransaction(Smart_ptr<SC_EditContext>(new SC_AddParagraphContext(2, 0)));
    CsString mark;
    mark.append(static_cast<unsigned short>(0x2029));
    // The mark lands at 2, so the second half starts at 3, the offset passed to the paragraph
    // inserter. As before, the text must come first.
    SC_TextInserterInParagraph()(*doc, 0, mark, 2);
    SC_ParagraphRunInserter()(*doc, 0, 3);
    tm.CloseTransaction(true);
    EXPECT_EQ("", zvwp::CheckInvariants(*doc));
    Smart_ptr<SC_Paragraph> second = story.ParagraphList().GetParagraphFromTextOffset(3);
    EXPECT_EQ(3u, second->Anchor());
    EXPECT_FALSE(SC_ParaPropsRetriever::GetProperties(*doc, 0, *first)->GetInnerTableCell());
    EXPECT_TRUE(SC_ParaPropsRetriever::GetProperties(*doc, 0, *second)->GetInnerTableCell());
    doc->Undo();
    EXPECT_EQ(before, zvwp::Snapshot(*doc));
    EXPECT_TRUE(SC_ParaPropsRetriever::GetProperties(*doc, 0, *first)->GetInnerTableCell());
}

namespace {

} // namespace

// Deleting a picture run reads its data through the document's picture
// access first, so undo brings back a picture over the same data.
TEST(RunOffsetFunctions, DeleteRunKeepsThePictureData)
{
    // The literal is written in two pieces because a hex escape takes in every hex digit that
    // follows: "\x01b" would be one character, not 0x01 and then 'b'. The picture run goes on
    // offset 1.
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("a\x01" "b").Build();
    SC_PictureList& pictures = doc->MainTextStory().PictureList();
    Smart_ptr<SC_PictureData> data(new zvwp::TestPicture());
    SC_TransactionManager& tm = doc->GetTransactionManager();
    tm.OpenTransaction(Smart_ptr<SC_EditContext>());
    SC_PictureRunInserter()(*doc, 0, 1, data);
    tm.CloseTransaction(false);
    ASSERT_EQ(1u, pictures.size());
    // This keeps the run itself alive through its deletion, so deleteRun gets a valid object.
    Smart_ptr<SC_BaseRun> picture = *pictures.begin();

    // The deletion has its own transaction, so the one Undo below brings the picture back and does
    // not reach the insertion.
    tm.OpenTransaction(Smart_ptr<SC_EditContext>(new SC_RemoveCharRangeContext(SC_CursorRange(1, 2))));
    deleteRun(*doc, pictures, picture, true);
    tm.CloseTransaction(true);
    EXPECT_EQ(0u, pictures.size());
    doc->Undo();
    ASSERT_EQ(1u, pictures.size());
    Smart_ptr<SC_PictureProperties> back = pictures.GetPictureFromTextOffset(1);
    ASSERT_TRUE(back);
    // The key is seen through a base type; the cast gives null for any other kind of key, and the
    // assertion then stops before it is used.
    const SC_PictureAccessorKeyExternal* key = dynamic_cast<const SC_PictureAccessorKeyExternal*>(back->getKey());
    ASSERT_NE(nullptr, key);
    // The addresses are compared, so the restored picture must refer to the very same data object,
    // not to an equal copy.
    EXPECT_EQ(data.get(), key->getData().get());
    doc->Redo();
    EXPECT_EQ(0u, pictures.size());
}

namespace {

void removeRange(Scribent_DOM& doc, const SC_CursorRange& range)
{
    SC_TransactionManager& tm = doc.GetTransactionManager();
    tm.OpenTransaction(Smart_ptr<SC_EditContext>(new SC_RemoveCharRangeContext(range)));
    ORX::SC_Operations::SC_RangeDeleter()(doc, 0, range);
    tm.CloseTransaction(true);
}

// The context receives the length being replaced as well as the length typed, so the removal and
// the insertion form one undo step.
void typeOver(Scribent_DOM& doc, const SC_CursorRange& range, const std::string& text)
{
    SC_TransactionManager& tm = doc.GetTransactionManager();
    tm.OpenTransaction(Smart_ptr<SC_EditContext>(
        new SC_AddCharContext(range.Lower(), range.Length(), static_cast<uint32_t>(text.size()))));
    SC_CharInsertHelper::insertTextOverRange(doc, 0, range, units(text));
    tm.CloseTransaction(true);
}

} // namespace

// Typing over a selection: the text takes the formatting of the range's
// first character and the old content goes; a first run that cannot grow
// leaves the text a run of its own with that formatting.
TEST(SC_CharInsertHelper, TypingOverARange)
{
    // abcdef\n 0-6 (ab, cd bold, ef italic), ghij\n 7-11.
    struct Case
    {
        const char* name;
        uint32_t lower, upper;
        const char* text;
        bool fixedFirstRun; // "cd" not expandable
        // For "across a paragraph mark", the range 5-9 holds "f", the mark, "g" and "h". Z takes
        // the italic of "f", and what remains is "eZ" followed by "ij\n" in one paragraph.
        const char* runs;
    } cases[] = {
        {"first character bold", 2, 5, "XY", false, "ab|XY:B|f\n:I|gh:I|ij\n"},
        {"across a paragraph mark", 5, 9, "Z", false, "ab|cd:B|eZ:I|ij\n"},
        {"first run not expandable", 3, 5, "XY", true, "ab|c:B|XY:B|f\n:I|gh:I|ij\n"},
        {"at a run's start, not expandable", 2, 3, "X", true, "ab|X:B|d:B|ef\n:I|gh:I|ij\n"},
        {"no text", 1, 3, "", false, "a|d:B|ef\n:I|gh:I|ij\n"},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<Scribent_DOM> doc = sample();
        if (c.fixedFirstRun)
            doc->MainTextStory().RunList().GetAttributeRunFromTextOffset(2)->SetExpandable(false);
        const std::string before = zvwp::Snapshot(*doc);
        // The ends are passed upper first, as in a selection made backwards; the code must go by
        // Lower() and not by the order of the arguments.
        typeOver(*doc, SC_CursorRange(c.upper, c.lower), c.text);
        ASSERT_EQ("", zvwp::CheckInvariants(*doc)) << c.name;
        EXPECT_EQ(c.runs, zvwp::DescribeRuns(*doc)) << c.name;
        // The first mark is at 6, so a range that starts before it and ends after it joins the two
        // paragraphs.
        EXPECT_EQ(c.lower < 6 && c.upper > 6 ? 1u : 2u, doc->MainTextStory().ParagraphList().size()) << c.name;
        const std::string after = zvwp::Snapshot(*doc);
        doc->Undo();
        EXPECT_EQ(before, zvwp::Snapshot(*doc)) << c.name;
        doc->Redo();
        EXPECT_EQ(after, zvwp::Snapshot(*doc)) << c.name;
        EXPECT_EQ("", zvwp::CheckInvariants(*doc)) << c.name;
    }
    // A range past the text changes nothing.
    std::unique_ptr<Scribent_DOM> doc = sample();
    const std::string before = zvwp::Snapshot(*doc);
    doc->GetTransactionManager().OpenTransaction(Smart_ptr<SC_EditContext>());
    // The range starts inside the text at 10 but ends at 13, past the 12 units of the sample, so a
    // check of its start alone would not catch it.
    EXPECT_THROW(SC_CharInsertHelper::insertCharOverRange(*doc, 0, SC_CursorRange(10, 13), 'x'), CsException);
    doc->GetTransactionManager().RollbackTransaction();
    EXPECT_EQ(before, zvwp::Snapshot(*doc));
}

// Random typing, typing over ranges and removals (many across paragraph
// marks), each its own step, against a reference holding each character's
// bold/italic and paragraph properties entry: a removal that takes marks
// leaves one paragraph with the upper one's properties when it ends at the
// lower one's start and began after the upper one's start, else the lower
// one's. Every 100 steps the history (its last 15 steps) is undone and
// redone.
TEST(SC_CharInsertHelper, RandomEditsAgreeWithReference)
{
    // Three sequences indexed by the same offset: the character, its bold and italic flags, and
    // the properties entry of its paragraph. They must stay equally long, and the text must end in
    // a mark, since remove searches for one.
    struct Reference
    {
        std::string text;
        std::vector<uint32_t> flags, para;

        void insert(uint32_t o, const std::string& s, uint32_t f, uint32_t p)
        {
            text.insert(o, s);
            flags.insert(flags.begin() + o, s.size(), f);
            para.insert(para.begin() + o, s.size(), p);
        }
        void remove(uint32_t o, uint32_t u)
        {
            // The last mark is never removed. With 12 units, a removal of 11-12 becomes 11-11 and
            // does nothing.
            u = std::min<uint32_t>(u, static_cast<uint32_t>(text.size()) - 1);
            if (o >= u)
                return;
            // Start of the paragraph holding o. Offset 0 is handled apart because o - 1 would
            // wrap; if no mark is found, npos + 1 wraps to 0, the start of the text.
            const size_t pStart = o == 0 ? 0 : text.rfind('\n', o - 1) + 1;
            // Start of the paragraph holding u. Searching from u - 1 counts a mark just before u
            // as the end of the paragraph above; u is greater than o here, so u - 1 is valid.
            const size_t lStart = text.rfind('\n', u - 1) == std::string::npos ? 0 : text.rfind('\n', u - 1) + 1;
            const bool marks = text.find('\n', o) < u;
            // Take "ab\ncd\n". Removing 1-3 starts inside the upper paragraph and ends at the
            // lower one's start, so the upper entry is kept. Removing 0-3 or 1-4 keeps the lower
            // one. The value must be read before the erasures shift the indexes.
            const uint32_t kept = (o > pStart && u == lStart) ? para[o] : para[u];
            text.erase(o, u - o);
            flags.erase(flags.begin() + o, flags.begin() + u);
            para.erase(para.begin() + o, para.begin() + u);
            // A merge gives the whole paragraph, its mark included, the kept entry. The start is
            // still pStart, since nothing before o was erased. Without a removed mark the entries
            // are right already.
            if (marks)
                for (size_t i = pStart; i <= text.find('\n', pStart); ++i)
                    para[i] = kept;
        }
    };

    zvwp::DocumentBuilder builder;
    // The 400 paragraphs take 3 units apiece, so removals of up to 30 units often cross marks. No
    // edit below adds a mark, so a lower paragraph count at the end proves that merges took place.
    for (int i = 0; i < 400; ++i)
        builder.Paragraph({zvwp::Run{"p" + std::to_string(i % 10), i % 3 == 0 ? kBold : kPlain}});
    std::unique_ptr<Scribent_DOM> doc = builder.Build();
    Reference ref;
    {
        SC_Story& story = doc->MainTextStory();
        ref.text = zvwp::StoryText(story);
        uint32_t i = 0;
        for (SC_ParagraphList::iterator it = story.ParagraphList().begin(); it != story.ParagraphList().end();
             ++it, ++i)
        {
            SC_ParagraphProperties properties;
            // The space before differs from paragraph to paragraph, so the entry's index shows
            // whose properties survive a merge.
            properties.SetSpaceBefore(i);
            const uint32_t index = story.ParagraphPropertyTable().Attach(properties);
            static_cast<SC_Paragraph&>(**it).SetOrigPropertiesIndex(index);
            ref.flags.insert(ref.flags.end(), (*it)->NumChars(), i % 3 == 0 ? kBold : kPlain);
            ref.para.insert(ref.para.end(), (*it)->NumChars(), index);
        }
    }
    // Unlike the check in the typing test, this one compares the flags of paragraph marks too,
    // along with the properties entry at every offset of a paragraph.
    auto check = [&](const Reference& r) {
        SC_Story& story = doc->MainTextStory();
        ASSERT_EQ(r.text, zvwp::StoryText(story));
        ASSERT_EQ("", zvwp::CheckInvariants(*doc));
        for (SC_RunList::iterator it = story.RunList().begin(); it != story.RunList().end(); ++it)
        {
            SC_AttributeRun& run = static_cast<SC_AttributeRun&>(**it);
            const SC_CharacterProperties* p = SC_CharPropsRetriever::GetProperties(*doc, 0, run);
            const uint32_t got = (isOn(p->GetBold()) ? 1u : 0u) | (isOn(p->GetItalic()) ? 2u : 0u);
            for (uint32_t i = run.Anchor(); i < run.EndPos(); ++i)
                ASSERT_EQ(r.flags[i], got) << i;
        }
        for (SC_ParagraphList::iterator it = story.ParagraphList().begin(); it != story.ParagraphList().end(); ++it)
            for (uint32_t i = (*it)->Anchor(); i < (*it)->EndPos(); ++i)
                ASSERT_EQ(r.para[i], static_cast<SC_Paragraph&>(**it).PropertiesIndex()) << i;
    };
    std::vector<Reference> history;
    std::mt19937 random(148);
    for (int step = 1; step <= 2000; ++step)
    {
        history.push_back(ref);
        const uint32_t size = static_cast<uint32_t>(ref.text.size());
        const uint32_t o = random() % size;
        // Out of 20 values, 0-8 type at a caret, 9-15 remove a range and 16-19 type over one.
        const uint32_t kind = random() % 20;
        if (kind < 9)
        {
            std::string typed(1 + random() % 40, 'a' + random() % 26);
            const uint32_t f = random() % 4;
            type(*doc, o, typed, propsAt(*doc, o, f, true));
            // The entry is passed by value, so the new characters take the one of the paragraph
            // they land in, as it was before the insertion.
            ref.insert(o, typed, f, ref.para[o]);
        }
        else if (kind < 16)
        {
            // The upper end may equal the text size and so take in the last mark, which the
            // document has to keep just as the reference does.
            const uint32_t u = std::min(size, o + 1 + static_cast<uint32_t>(random() % 30));
            removeRange(*doc, SC_CursorRange(o, u));
            ref.remove(o, u);
        }
        else
        {
            const uint32_t u = std::min(size, o + 1 + static_cast<uint32_t>(random() % 30));
            const std::string typed(1 + random() % 10, 'A' + random() % 26);
            typeOver(*doc, SC_CursorRange(o, u), typed);
            // The typed text goes in before the old content is removed, as flags[o] and para[o]
            // describe the range's first character and would be lost the other way round.
            ref.insert(o, typed, ref.flags[o], ref.para[o]);
            // The old range has moved by the typed length: for 5-9 with one letter typed, 6-10 is
            // removed. Because the typed text now precedes the cut, the removal never begins at
            // its paragraph's start, so a range ending at a lower paragraph's start keeps the
            // upper entry.
            ref.remove(o + static_cast<uint32_t>(typed.size()), u + static_cast<uint32_t>(typed.size()));
        }
        if (step % 100 == 0)
        {
            check(ref);
            int undone = 0;
            while (doc->CanUndo())
            {
                doc->Undo();
                ++undone;
            }
            // history holds the reference as it was before each step, so counting back by the
            // undos done finds the matching state, here with flags and paragraph entries as well
            // as text.
            check(history[history.size() - undone]);
            while (doc->CanRedo())
                doc->Redo();
            check(ref);
        }
        else
            ASSERT_EQ("", zvwp::CheckInvariants(*doc)) << step;
    }
    // Removals took paragraphs away along the way.
    EXPECT_LT(doc->MainTextStory().ParagraphList().size(), 400u);
}

}  // namespace text_insertion_test

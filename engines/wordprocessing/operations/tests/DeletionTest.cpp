/*
 * Deletes and overwrites text in small documents built in memory, then compares runs, paragraphs,
 * bookmarks and sections as short strings. Set-up writes straight into the model, with no
 * transaction open, so the step on top of the undo stack is the one the tested operation left.
 * removeRange makes that step, and commandsOf reads it, which has to happen before the test calls
 * Undo. Whole-document snapshots taken before and after an edit are the yardstick for undo, redo,
 * rollback and rejected input. Tests that expect an exception open and roll back their own
 * transaction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engines/wordprocessing/model/SC_ListItemData.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_PictureAccessorKeyExternal.h"
#include "engines/wordprocessing/model/SC_PictureData.h"
#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_PictureRunInserter.h"
#include "engines/wordprocessing/operations/SC_RangeDeleter.h"
#include "engines/wordprocessing/operations/SC_RangeDeleterCore.h"
#include "engines/wordprocessing/operations/SC_SingleCharReplacer.h"
#include "engines/wordprocessing/testsupport/TestPicture.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "engines/wordprocessing/undo/SC_CommandPackage.h"
#include "engines/wordprocessing/undo/SC_CommandStackMonitor.h"
#include "engines/wordprocessing/undo/SC_CompoundCommand.h"
#include "engines/wordprocessing/undo/SC_EditContexts.h"
#include "engines/wordprocessing/undo/SC_ListCommands.h"
#include "engines/wordprocessing/undo/SC_RunCommands.h"
#include "engines/wordprocessing/undo/SC_TextCommands.h"
#include "engines/wordprocessing/undo/SC_TransactionManager.h"
#include "formats/word/WrdBookmarkTable.h"
#include "foundation/base/CsException.h"

namespace deletion_test {

using namespace ORX::SCEngine;
using ORX::SC_Operations::SC_RangeDeleter;
using ORX::Smart_ptr;
using zvwp::kBold;
using zvwp::kItalic;
using zvwp::kPlain;

namespace {

// Gives paragraph i the space before 10 i, so that each has its own
// properties entry and a description can name it.
void numberParagraphs(Scribent_DOM& doc)
{
    SC_Story& story = doc.MainTextStory();
    uint32_t i = 0;
    for (SC_ParagraphList::iterator it = story.ParagraphList().begin(); it != story.ParagraphList().end(); ++it, ++i)
    {
        SC_ParagraphProperties properties;
        properties.SetSpaceBefore(10 * i);
        // Attach returns the index of the table entry, and the paragraph stores that index rather
        // than the properties themselves. Numbers follow document order from 0, so a merged
        // paragraph later shows by its number which of the two it took its properties from.
        static_cast<SC_Paragraph&>(**it).SetOrigPropertiesIndex(story.ParagraphPropertyTable().Attach(properties));
    }
}

// The paragraphs as "text=n" with n the number numberParagraphs gave them.
std::string describeParagraphs(Scribent_DOM& doc)
{
    SC_Story& story = doc.MainTextStory();
    const std::string text = zvwp::StoryText(story);
    std::string out;
    for (SC_ParagraphList::iterator it = story.ParagraphList().begin(); it != story.ParagraphList().end(); ++it)
    {
        const SC_Paragraph& p = static_cast<const SC_Paragraph&>(**it);
        // A paragraph's length includes its mark, hence the minus 1: the empty paragraph at offset
        // 7 has length 1, gives substr(7, 0) and prints as "=1". The division by 10 undoes
        // numberParagraphs, so a space before of 30 prints as 3.
        out += (out.empty() ? "" : "|") + text.substr(p.Anchor(), p.NumChars() - 1) + "=" +
               std::to_string(SC_ParaPropsRetriever::GetProperties(doc, 0, p)->GetSpaceBefore() / 10);
    }
    return out;
}

// Each run prints as anchor+length in list order, so "0+12 12+6" is a run over 0 to 11 followed by
// one over 12 to 17. An empty list gives an empty string.
std::string describeList(SC_BaseRunList& list)
{
    std::string out;
    for (SC_BaseRunList::iterator it = list.begin(); it != list.end(); ++it)
        out += (out.empty() ? "" : " ") + std::to_string((*it)->Anchor()) + "+" + std::to_string((*it)->NumChars());
    return out;
}

// The range needs to be one the deleter accepts: an exception would pass CloseTransaction by and
// leave the transaction open. The past-the-text test therefore calls the deleter itself and rolls
// back.
void removeRange(Scribent_DOM& doc, const SC_CursorRange& range)
{
    SC_TransactionManager& tm = doc.GetTransactionManager();
    tm.OpenTransaction(Smart_ptr<SC_EditContext>(new SC_RemoveCharRangeContext(range)));
    SC_RangeDeleter()(doc, 0, range);
    tm.CloseTransaction(true);
}

// The positions of commands of type T in the last undo step.
template <class T>
std::vector<size_t> commandsOf(Scribent_DOM& doc)
{
    std::vector<size_t> at;
    // Needs an undo step to exist, so call it after an edit that changed something. The loop looks
    // at the step's direct commands alone, and the cast also accepts types derived from T.
    // Positions come out ascending.
    const Smart_ptr<SC_CompoundCommand>& step = doc.CommandStackMonitor().Top()->GetCommand();
    for (size_t i = 0; i < step->Count(); ++i)
        if (dynamic_cast<T*>(step->At(i).get()))
            at.push_back(i);
    return at;
}

// "abcdef" (ab plain, cd bold, ef italic), an empty paragraph, "ghij"
// (numbered) ending the first section, "kl", "mn"; a bookmark over "cd".
std::unique_ptr<Scribent_DOM> paragraphs()
{
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder()
                                            .Paragraph({{"ab", kPlain}, {"cd", kBold}, {"ef", kItalic}})
                                            .Paragraph(std::vector<zvwp::Run>())
                                            .Paragraph({{"gh", kItalic}, {"ij", kPlain}})
                                            .Section()
                                            .Paragraph("kl")
                                            .Paragraph("mn")
                                            .Build();
    numberParagraphs(*doc);
    SC_Story& story = doc->MainTextStory();
    // Offset 8 is the "g" of "ghij": seven characters for "abcdef" with its mark, one for the
    // empty paragraph.
    story.ParagraphList().GetParagraphFromTextOffset(8)->SetListItemData(new SC_ListItemData(1, 0, 1));
    Smart_ptr<SC_BookmarkRun> bookmark(new SC_BookmarkRun(new WrdBookmark()));
    // The second argument is a length, not an end: anchor 2 and length 2 cover "c" and "d" and
    // print as "2+2".
    bookmark->SetTextOffsets2(2, 2);
    story.BookmarkList().AddBookmark(bookmark);
    return doc;
}

} // namespace

// Removing one range: runs inside vanish, cut runs shrink, paragraphs merge
// by which mark goes; a section whose break goes joins the next one, which
// keeps its properties; numbered paragraphs bring the list commands. Each
// row is undone and redone against snapshots.
TEST(SC_RangeDeleter, RemovesARange)
{
    // Offsets: abcdef\n 0-6, \n 7, ghij\n 8-12, kl\n 13-15, mn\n 16-18;
    // sections 0-12 and 13-18.
    struct Case
    {
        const char* name;
        // Offsets before the removal, upper exclusive. 10 to 14 takes "ij", the mark at 12 and
        // "k", leaving 19 - 4 = 15 characters and the merged paragraph "ghl".
        uint32_t lower, upper;
        // Runs are split by "|", with ":B" for bold, ":I" for italic and nothing for plain; a
        // paragraph mark belongs to the run before it. An empty string marks a row that must leave
        // no undo step, and its other expectations are then not looked at.
        const char* runs;
        const char* paragraphs;
        const char* bookmarks;
        // True where the removal takes the mark of the numbered "ghij" or the one right before it.
        // 7 to 8 takes the mark before it and sets this, while 13 to 16 removes "kl" behind it and
        // does not.
        bool listCommands;
        // Before the removal this would read "0+13 13+6". Removing 12 to 13 takes the section's
        // last mark and leaves one section, "0+18".
        const char* sections;
    } cases[] = {
        {"inside one run", 2, 3, "ab|d:B|ef\n:I|\n|gh:I|ij\n|kl\n|mn\n", "abdef=0|=1|ghij=2|kl=3|mn=4", "2+1", false,
         "0+12 12+6"},
        {"two runs and a cut", 0, 5, "f\n:I|\n|gh:I|ij\n|kl\n|mn\n", "f=0|=1|ghij=2|kl=3|mn=4", "", false, "0+8 8+6"},
        {"backspace at a start keeps the upper", 12, 13, "ab|cd:B|ef\n:I|\n|gh:I|ij|kl\n|mn\n",
         "abcdef=0|=1|ghijkl=2|mn=4", "2+2", true, "0+18"},
        {"empty upper paragraph vanishes", 7, 8, "ab|cd:B|ef\n:I|gh:I|ij\n|kl\n|mn\n", "abcdef=0|ghij=2|kl=3|mn=4",
         "2+2", true, "0+12 12+6"},
        {"middle to middle keeps the lower", 10, 14, "ab|cd:B|ef\n:I|\n|gh:I|l\n|mn\n", "abcdef=0|=1|ghl=3|mn=4",
         "2+2", true, "0+15"},
        {"a whole paragraph", 13, 16, "ab|cd:B|ef\n:I|\n|gh:I|ij\n|mn\n", "abcdef=0|=1|ghij=2|mn=4", "2+2", false,
         "0+13 13+3"},
        {"across several paragraphs", 5, 14, "ab|cd:B|e:I|l\n|mn\n", "abcdel=3|mn=4", "2+2", true, "0+10"},
        {"the last mark stays", 17, 19, "ab|cd:B|ef\n:I|\n|gh:I|ij\n|kl\n|m\n", "abcdef=0|=1|ghij=2|kl=3|m=4", "2+2",
         false, "0+13 13+5"},
        {"only the last mark", 18, 19, "", "", "", false, ""},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<Scribent_DOM> doc = paragraphs();
        const std::string before = zvwp::Snapshot(*doc);
        const bool expectStep = std::string(c.runs) != "";
        // Holds the second section's run object itself, so that after a join the test can tell
        // which of the two survived.
        const Smart_ptr<SC_BaseRun> lastSection = *doc->SectionList().GetRunIterForIndex(1);
        // The ends are passed upper first, so the rows also cover a selection made backwards.
        removeRange(*doc, SC_CursorRange(c.upper, c.lower));
        ASSERT_EQ("", zvwp::CheckInvariants(*doc)) << c.name;
        if (!expectStep)
        {
            // 18 to 19 holds nothing but the document's final mark, which has to stay, so no step
            // may appear. This also relies on the set-up having left nothing to undo.
            EXPECT_FALSE(doc->CanUndo()) << c.name;
            EXPECT_EQ(before, zvwp::Snapshot(*doc)) << c.name;
            continue;
        }
        EXPECT_EQ(c.runs, zvwp::DescribeRuns(*doc)) << c.name;
        EXPECT_EQ(c.paragraphs, describeParagraphs(*doc)) << c.name;
        EXPECT_EQ(c.bookmarks, describeList(doc->MainTextStory().BookmarkList())) << c.name;
        EXPECT_EQ(c.sections, describeList(doc->SectionList())) << c.name;
        // Compares run objects, not offsets. When the sections join, the one left at index 0 must
        // be the run that was at index 1.
        EXPECT_TRUE(*doc->SectionList().GetRunIterForIndex(doc->SectionList().size() - 1) == lastSection) << c.name;
        const std::vector<size_t> onUndo = commandsOf<SC_UpdateListItemDataOnUndo>(*doc);
        const std::vector<size_t> onRedo = commandsOf<SC_UpdateListItemDataOnApplyRedo>(*doc);
        EXPECT_EQ(c.listCommands ? 1u : 0u, onUndo.size()) << c.name;
        EXPECT_EQ(c.listCommands ? 1u : 0u, onRedo.size()) << c.name;
        // The size checks above do not stop the test when they fail, so this guards the indexing
        // below.
        if (c.listCommands && onUndo.size() == 1 && onRedo.size() == 1)
        {
            EXPECT_LT(onUndo[0], onRedo[0]) << c.name;
        }
        const std::string after = zvwp::Snapshot(*doc);
        doc->Undo();
        EXPECT_EQ(before, zvwp::Snapshot(*doc)) << c.name;
        EXPECT_EQ("", zvwp::CheckInvariants(*doc)) << c.name;
        doc->Redo();
        EXPECT_EQ(after, zvwp::Snapshot(*doc)) << c.name;
    }
}

// A range past the text changes nothing; removing a picture's placeholder
// keeps the picture's data in the step, so undo brings the picture back.
TEST(SC_RangeDeleter, PastTheTextAndPictures)
{
    // The literal is split because "\x01b" would be read as a single hex escape. The text is four
    // characters: "a", the placeholder at offset 1, "b" and the mark.
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("a\x01" "b").Build();
    SC_TransactionManager& tm = doc->GetTransactionManager();
    const std::string before = zvwp::Snapshot(*doc);
    tm.OpenTransaction(Smart_ptr<SC_EditContext>());
    // The end, 5, lies past the four characters. That is an error, unlike a range that merely
    // reaches the final mark.
    EXPECT_THROW(SC_RangeDeleter()(*doc, 0, SC_CursorRange(2, 5)), CsException);
    tm.RollbackTransaction();
    EXPECT_EQ(before, zvwp::Snapshot(*doc));

    Smart_ptr<SC_PictureData> data(new zvwp::TestPicture());
    tm.OpenTransaction(Smart_ptr<SC_EditContext>());
    // The picture run goes over the placeholder already in the text and adds no character:
    // removing one character below leaves "ab".
    SC_PictureRunInserter()(*doc, 0, 1, data);
    tm.CloseTransaction(false);
    SC_PictureList& pictures = doc->MainTextStory().PictureList();
    ASSERT_EQ(1u, pictures.size());
    removeRange(*doc, SC_CursorRange(1, 2));
    EXPECT_EQ("ab\n", zvwp::StoryText(doc->MainTextStory()));
    EXPECT_EQ(0u, pictures.size());
    doc->Undo();
    Smart_ptr<SC_PictureProperties> back = pictures.GetPictureFromTextOffset(1);
    ASSERT_TRUE(back);
    const SC_PictureAccessorKeyExternal* key = dynamic_cast<const SC_PictureAccessorKeyExternal*>(back->getKey());
    ASSERT_NE(nullptr, key);
    // Undo must bring back the very same data object, not an equal copy.
    EXPECT_EQ(data.get(), key->getData().get());
    EXPECT_EQ("", zvwp::CheckInvariants(*doc));
}

// Many ranges in one pass: runs change directly (no command but the text
// removals), a run covered whole is erased, a cut run shrinks even when it
// is not expandable; bad batches change nothing.
TEST(SC_TextBatchDeleter, RemovesSortedRanges)
{
    auto build = [](std::vector<Smart_ptr<SC_BaseRun>>& runs) {
        std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("abcdefghijklmnopqrst").Build();
        SC_Story& story = doc->MainTextStory();
        // Anchor and length pairs: one bookmark over all twenty letters, one over "fgh" and one
        // over "kl".
        for (std::pair<uint32_t, uint32_t> r : {std::make_pair(0u, 20u), {5u, 3u}, {10u, 2u}})
        {
            Smart_ptr<SC_BookmarkRun> b(new SC_BookmarkRun(new WrdBookmark()));
            b->SetTextOffsets2(r.first, r.second);
            story.BookmarkList().AddBookmark(b);
            runs.push_back(b);
        }
        Smart_ptr<SC_OpaqueRun> fixed(new SC_OpaqueRun(eOpaqueDocField));
        fixed->SetTextOffsets2(1, 5);
        fixed->SetExpandable(false);
        story.OpaqueList().AppendRun(fixed);
        return doc;
    };
    std::vector<Smart_ptr<SC_BaseRun>> runs;
    std::unique_ptr<Scribent_DOM> doc = build(runs);
    SC_TransactionManager& tm = doc->GetTransactionManager();
    tm.OpenTransaction(Smart_ptr<SC_EditContext>(new SC_RemoveCharRangeContext(SC_CursorRange(2, 4))));
    // Both ranges use offsets from before the batch, so 10 to 12 means "kl" even though "cd" goes
    // too. The bookmark 5+3 moves to 3+3, 10+2 is covered whole and vanishes, and the opaque run
    // 1+5 loses two characters to become 1+3.
    SC_TextBatchDeleter()(*doc, 0, {SC_CursorRange(2, 4), SC_CursorRange(10, 12)});
    tm.CloseTransaction(true);
    SC_Story& story = doc->MainTextStory();
    EXPECT_EQ("abefghijmnopqrst\n", zvwp::StoryText(story));
    EXPECT_EQ("0+16 3+3", describeList(story.BookmarkList()));
    EXPECT_EQ("1+3", describeList(story.OpaqueList()));
    EXPECT_EQ("0+17", describeList(story.ParagraphList()));
    EXPECT_EQ("0+17", describeList(story.RunList()));
    EXPECT_EQ("", zvwp::CheckInvariants(*doc));
    EXPECT_EQ(2u, commandsOf<SC_RemoveCharactersCommand>(*doc).size());
    // The same count as the text removals alone, which shows that no run change was recorded as a
    // command.
    EXPECT_EQ(2u, doc->CommandStackMonitor().Top()->GetCommand()->Count());

    const std::vector<std::vector<SC_CursorRange>> bad = {
        {SC_CursorRange(10, 12), SC_CursorRange(2, 4)}, // not sorted
        {SC_CursorRange(2, 6), SC_CursorRange(5, 8)},   // overlapping
        {SC_CursorRange(2, 4), SC_CursorRange(20, 22)}, // past the text
    };
    for (const std::vector<SC_CursorRange>& ranges : bad)
    {
        std::vector<Smart_ptr<SC_BaseRun>> kept;
        std::unique_ptr<Scribent_DOM> fresh = build(kept);
        const std::string before = zvwp::Snapshot(*fresh);
        fresh->GetTransactionManager().OpenTransaction(Smart_ptr<SC_EditContext>());
        // A try block instead of EXPECT_THROW, because the error code is checked too. ADD_FAILURE
        // does not leave the test, so the rollback below still runs.
        try
        {
            SC_TextBatchDeleter()(*fresh, 0, ranges);
            ADD_FAILURE() << "no exception";
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(21508, e.m_code);
        }
        fresh->GetTransactionManager().RollbackTransaction();
        // Run changes in a batch leave no command for a rollback to reverse, so an unchanged
        // snapshot means the batch was refused before any run was touched. In the last batch the
        // first range is valid by itself and still must not be applied.
        EXPECT_EQ(before, zvwp::Snapshot(*fresh));
    }

    Smart_ptr<SC_OpaqueRun> r(new SC_OpaqueRun(eOpaqueDocField));
    r->SetTextOffsets2(5, 2);
    EXPECT_FALSE(isInRanges2delete(r, {}));
    EXPECT_TRUE(isInRanges2delete(r, {SC_CursorRange(5, 7)}));
    EXPECT_TRUE(isInRanges2delete(r, {SC_CursorRange(4, 8), SC_CursorRange(9, 10)}));
    EXPECT_FALSE(isInRanges2delete(r, {SC_CursorRange(4, 8), SC_CursorRange(9, 10), SC_CursorRange(11, 12)}));
    // The run covers offsets 5 and 6; this range takes 6 but leaves 5, and a partly covered run
    // does not count.
    EXPECT_FALSE(isInRanges2delete(r, {SC_CursorRange(6, 9)}));
    EXPECT_TRUE(cmp(SC_CursorRange(2, 4), SC_CursorRange(2, 5)));
    // The lower ends decide, 3 against 2, although the upper end 4 is below 9.
    EXPECT_FALSE(cmp(SC_CursorRange(3, 4), SC_CursorRange(2, 9)));
}

// One character written over another: the runs stay; undo restores it.
TEST(SC_SingleCharReplacer, ReplacesInPlace)
{
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph({{"ab", kPlain}, {"cd", kBold}}).Build();
    SC_TransactionManager& tm = doc->GetTransactionManager();
    tm.OpenTransaction(Smart_ptr<SC_EditContext>(new SC_RemoveCharRangeContext(SC_CursorRange(2, 3))));
    // Offset 2 is the first character of the bold run, right at the boundary with "ab". Text
    // inserted there by SC_TextInserterInParagraph would go to an expandable "ab", so the expected
    // "Xd" in bold shows that the character is replaced within its own run.
    SC_SingleCharReplacer()(*doc, 0, 2, 'X');
    tm.CloseTransaction(true);
    EXPECT_EQ("ab|Xd\n:B", zvwp::DescribeRuns(*doc));
    doc->Undo();
    EXPECT_EQ("ab|cd\n:B", zvwp::DescribeRuns(*doc));
}

}  // namespace deletion_test

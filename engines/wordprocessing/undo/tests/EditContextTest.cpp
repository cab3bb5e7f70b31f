/*
 * Exercises undo steps at two levels: edit contexts on their own, and whole edits run through a
 * document's transactions. The first tests build contexts directly, merge one into another through
 * the visitor, and compare the events they produce as strings. The later tests use a small editor
 * fixture that opens a transaction with a context, adds text commands and closes it, then replays
 * with Undo and Redo. Its observer and snapshot factory write into one shared log, so a single
 * joined string shows the order of snapshots and events. Expected values are therefore exact
 * strings, and they depend on the number and order of edits made earlier in the same test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engines/wordprocessing/model/SC_DocumentText.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "engines/wordprocessing/undo/SC_Command.h"
#include "engines/wordprocessing/undo/SC_CommandPackage.h"
#include "engines/wordprocessing/undo/SC_CommandStack.h"
#include "engines/wordprocessing/undo/SC_CommandStackMonitor.h"
#include "engines/wordprocessing/undo/SC_DocEvents.h"
#include "engines/wordprocessing/undo/SC_EditContextMergeVisitor.h"
#include "engines/wordprocessing/undo/SC_EditContexts.h"
#include "engines/wordprocessing/undo/SC_TransactionManager.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace edit_context_test {

using namespace ORX::SCEngine;
using ORX::Smart_ptr;

namespace {

typedef Smart_ptr<SC_EditContext> Context;
typedef std::vector<std::string> Log;

// The separator goes in only once s holds something, so an empty log gives an empty string and the
// result has no leading or trailing space for ordinary entries.
std::string join(const Log& log)
{
    std::string s;
    for (const std::string& e : log)
        s += (s.empty() ? "" : " ") + e;
    return s;
}

// p is the position, r the number of characters replaced and n the number inserted; fields()
// prints them back in this same order.
Context addChar(uint32_t p, uint32_t r, uint32_t n, bool broken = false)
{
    SC_AddCharContext* c = new SC_AddCharContext(p, r, n);
    c->BreakMergeChain(broken);
    return Context(c);
}

Context removeChar(uint32_t p, dir_t d = eDirBackward)
{
    return Context(new SC_RemoveCharContext(p, d));
}

// The second range is given end first on purpose: the expected events show it as [12,15), so these
// samples also check that a reversed range is put in order. The gap between the two ranges is 12 -
// 8 = 4 characters.
std::vector<SC_CursorRange> twoRanges()
{
    return {SC_CursorRange(5, 8), SC_CursorRange(15, 12)};
}

// One of every kind that exists.
std::vector<Context> oneOfEachKind()
{
    // The first two positions matter: MergeRules names typing as index 0 and backspace as index 1.
    // Add new kinds after them, or change the indexes there too.
    return {addChar(1, 0, 1),
            removeChar(5),
            Context(new SC_RemoveCharRangeContext(SC_CursorRange(4, 2))),
            Context(new SC_RemoveCharRangeContext_MultiRange(twoRanges())),
            Context(new SC_RangeReplacedContext(3, 2, 5)),
            Context(new SC_ReplaceAllContext()),
            Context(new SC_AddParagraphContext(7, 0)),
            Context(new SC_AddPictureContext(7, 0)),
            Context(new SC_UpdateCharPropsContext(SC_CursorRange(9, 3))),
            Context(new SC_UpdateParaPropsContext(SC_CursorRange(3, 9))),
            Context(new SC_AddCharContext_MultiRange()),
            Context(new SC_AddParagraphContext_MultiRange()),
            Context(new SC_ReplaceCharContext()),
            Context(new SC_UpdateAdvancedPropsContext())};
}

// Dispatches on the kind of top, while the visitor carries the added context. A true result means
// top itself has been changed to cover both edits, so a context that has been merged into can't be
// reused as a fresh sample.
bool merge(const Context& top, const Context& added)
{
    SC_EditContextMergeVisitor visitor(*added);
    return top->Accept(visitor);
}

// Prints the state that merging can change. Kinds other than single-range typing and character
// removal give an empty string, so this can't show whether one of those was altered.
std::string fields(const Context& c)
{
    if (SC_AddCharContext* a = dynamic_cast<SC_AddCharContext*>(c.get()))
        return "add " + std::to_string(a->Position()) + " " + std::to_string(a->ReplacedLength()) + " " +
               std::to_string(a->InsertedLength()) + (a->IsMergeChainBroken() ? " broken" : "");
    if (SC_RemoveCharContext* r = dynamic_cast<SC_RemoveCharContext*>(c.get()))
        return "remove " + std::to_string(r->Position()) + (r->Direction() == eDirBackward ? " back " : " fwd ") +
               std::to_string(r->Count());
    return "";
}

} // namespace

// The three mergeable pairs and their rules; every other pair of kinds
// starts a new step, and a refused merge leaves the top unchanged.
TEST(SC_EditContextMergeVisitor, MergeRules)
{
    struct Case
    {
        const char* name;
        Context top;
        Context added;
        bool merged;
        // The state of top after the attempt, in the format of fields(). For a refused merge it
        // equals the starting state: typing 3 characters at 10 and then 1 at 20 leaves "add 10 0
        // 3", since only position 10 + 3 = 13 would continue it.
        const char* topAfter;
    } cases[] = {
        {"typing right after typing", addChar(10, 0, 1), addChar(11, 0, 1), true, "add 10 0 2"},
        {"a space joins and breaks the chain", addChar(10, 0, 2), addChar(12, 0, 1, true), true, "add 10 0 3 broken"},
        {"after a broken chain", addChar(10, 0, 3, true), addChar(13, 0, 1), false, "add 10 0 3 broken"},
        {"typing with a gap", addChar(10, 0, 3), addChar(20, 0, 1), false, "add 10 0 3"},
        {"typing before the text", addChar(10, 0, 3), addChar(10, 0, 1), false, "add 10 0 3"},
        {"typing over a selection", addChar(10, 0, 1), addChar(11, 2, 1), false, "add 10 0 1"},
        {"the top replaced a selection", addChar(10, 2, 1), addChar(11, 0, 1), true, "add 10 2 2"},
        {"backspace at the caret left", removeChar(30), removeChar(29), true, "remove 30 back 2"},
        {"backspace elsewhere", removeChar(30), removeChar(25), false, "remove 30 back 1"},
        {"delete at the same caret", removeChar(30, eDirForward), removeChar(30, eDirForward), true,
         "remove 30 fwd 2"},
        {"delete after moving", removeChar(30, eDirForward), removeChar(29, eDirForward), false, "remove 30 fwd 1"},
        {"directions differ", removeChar(30), removeChar(30, eDirForward), false, "remove 30 back 1"},
        {"replace-char never reaches typing", addChar(10, 0, 1), Context(new SC_ReplaceCharContext()), false,
         "add 10 0 1"},
    };
    for (const Case& c : cases)
    {
        // The merge has to run before fields() reads top on the next line, because it changes top
        // in place.
        EXPECT_EQ(c.merged, merge(c.top, c.added)) << c.name;
        EXPECT_EQ(c.topAfter, fields(c.top)) << c.name;
    }

    // Every other pair of the fourteen kinds refuses, formatting on the same
    // range included.
    const std::vector<Context> tops = oneOfEachKind(), added = oneOfEachKind();
    int merged = 0;
    // Tries 14 x 14 = 196 ordered pairs. Two separate lists are used so that a context is never
    // merged with itself, and the samples can be shared between pairs because a refused merge
    // leaves the top as it was.
    for (size_t i = 0; i < tops.size(); ++i)
        for (size_t j = 0; j < added.size(); ++j)
            if (merge(tops[i], added[j]))
            {
                ++merged;
                // Names the pairs that could legitimately join if the sample positions were
                // changed. As placed, typing at 1 ends at 2 but the added typing starts at 1, and
                // a backspace at 5 would need the next one at 4.
                EXPECT_TRUE((i == 0 && j == 0) || (i == 1 && j == 1)) << i << " " << j;
            }
    EXPECT_EQ(0, merged); // the samples are placed so that even those two do not continue each other
    EXPECT_FALSE(merge(Context(new SC_UpdateCharPropsContext(SC_CursorRange(2, 6))),
                       Context(new SC_UpdateCharPropsContext(SC_CursorRange(2, 6)))));
}

// Each kind's apply, undo and redo events with all their fields; every call
// makes a new event object.
TEST(SC_EditContext, EventsOfEveryKind)
{
    struct Case
    {
        Context context;
        // Also the expected redo event. In AddCharRange the numbers are position, characters
        // replaced and characters inserted, so undo swaps the last two: AddCharRange(7,2,4) is
        // undone by AddCharRange(7,4,2). Edits of one character use the shorter AddChar and
        // RemoveChar forms where one fits.
        const char* apply;
        const char* undo;
    } cases[] = {
        {addChar(7, 3, 1), "AddChar(7,3)", "AddCharRange(7,1,3)"},
        {addChar(7, 0, 1), "AddChar(7,0)", "RemoveChar(7,backward)"},
        {addChar(7, 0, 4), "AddCharRange(7,0,4)", "RemoveCharRange(7,4)"},
        {addChar(7, 2, 4), "AddCharRange(7,2,4)", "AddCharRange(7,4,2)"},
        {removeChar(9), "RemoveChar(9,backward)", "AddChar(8,0)"},
        {removeChar(9, eDirForward), "RemoveChar(9,forward)", "AddChar(9,0)"},
        {Context(new SC_RemoveCharRangeContext(SC_CursorRange(9, 4))), "RemoveCharRange(4,5)", "AddCharRange(4,0,5)"},
        {Context(new SC_RemoveCharRangeContext_MultiRange(twoRanges())), "RemoveCharRange_MultiRange([5,8)[12,15))",
         "AddCharRange_MultiRange([5,8)[12,15),)"},
        {Context(new SC_RangeReplacedContext(3, 2, 5)), "AddCharRange(3,2,5)", "AddCharRange(3,5,2)"},
        {Context(new SC_ReplaceAllContext()), "ReformatDoc(2)", "ReformatDoc(2)"},
        {Context(new SC_AddParagraphContext(7, 0)), "AddParagraph(7,0)", "RemoveChar(7,backward)"},
        {Context(new SC_AddParagraphContext(7, 3)), "AddParagraph(7,3)", "AddCharRange(7,1,3)"},
        {Context(new SC_AddPictureContext(7, 0)), "AddCharRange(7,0,1)", "RemoveChar(7,backward)"},
        {Context(new SC_AddPictureContext(7, 2)), "AddCharRange(7,2,1)", "AddCharRange(7,1,2)"},
        {Context(new SC_UpdateCharPropsContext(SC_CursorRange(9, 3))), "ParagraphPropsChanged(3,9)",
         "ParagraphPropsChanged(3,9)"},
        {Context(new SC_UpdateParaPropsContext(SC_CursorRange(3, 9))), "ParagraphPropsChanged(3,9)",
         "ParagraphPropsChanged(3,9)"},
    };
    for (const Case& c : cases)
    {
        // Both events are held at the same time, which the pointer comparison below needs: if the
        // first were released early, the second could be given the same address.
        Smart_ptr<SC_DocEvent> apply = c.context->ApplyContext(), redo = c.context->RedoContext();
        EXPECT_EQ(c.apply, zvwp::DescribeEvent(*apply));
        EXPECT_EQ(c.apply, zvwp::DescribeEvent(*redo));
        EXPECT_NE(apply.get(), redo.get());
        EXPECT_EQ(c.undo, zvwp::DescribeEvent(*c.context->UndoContext())) << c.apply;
    }

    // Merged removals report the whole run of characters.
    Context backward = removeChar(30);
    // The merges run left to right, each continuing the one before: 30, then 29, then 28. ASSERT
    // ends the test if one is refused, as the range checks below would then mean nothing.
    ASSERT_TRUE(merge(backward, removeChar(29)) && merge(backward, removeChar(28)));
    // Backspaces at 30, 29 and 28 removed characters 29, 28 and 27, so the run starts at 30 - 3 =
    // 27 and is 3 long.
    EXPECT_EQ("RemoveCharRange(27,3)", zvwp::DescribeEvent(*backward->ApplyContext()));
    EXPECT_EQ("AddCharRange(27,0,3)", zvwp::DescribeEvent(*backward->UndoContext()));
    // Forward deletion leaves the caret in place while the following text closes up, so the merged
    // run still starts at 30 and only its length grows.
    Context forward = removeChar(30, eDirForward);
    ASSERT_TRUE(merge(forward, removeChar(30, eDirForward)));
    EXPECT_EQ("RemoveCharRange(30,2)", zvwp::DescribeEvent(*forward->ApplyContext()));
    EXPECT_EQ("AddCharRange(30,0,2)", zvwp::DescribeEvent(*forward->UndoContext()));
}

// The characters left between removed ranges.
TEST(SC_DocEvent, CharactersBetweenRanges)
{
    EXPECT_EQ(4u, SC_DocEventRemoveCharRange_MultiRange(twoRanges()).GetNumCharsExcluded());
    // A gap needs two ranges, so one range or none gives 0.
    EXPECT_EQ(0u, SC_DocEventRemoveCharRange_MultiRange({SC_CursorRange(5, 8)}).GetNumCharsExcluded());
    EXPECT_EQ(0u, SC_DocEventRemoveCharRange_MultiRange({}).GetNumCharsExcluded());
    EXPECT_EQ(4u, SC_DocEventAddCharRange_MultiRange(twoRanges(), {}).GetNumCharsExcludedInAddRangeColln());
    // Only the first list counts here: the second holds two ranges with a gap of 4, and the result
    // is still 0.
    EXPECT_EQ(0u, SC_DocEventAddCharRange_MultiRange({}, twoRanges()).GetNumCharsExcludedInAddRangeColln());
    // The gaps are 3 - 1 = 2, 6 - 4 = 2 and 13 - 9 = 4, together 8. The last range is empty but
    // still ends a gap.
    EXPECT_EQ(8u, SC_DocEventAddChar_MultiRange({SC_CursorRange(0, 1), SC_CursorRange(3, 4), SC_CursorRange(6, 9),
                                                 SC_CursorRange(13, 13)})
                      .GetNumCharsExcluded());
}

namespace {

// Inserts text into the main story (text only: these tests look at text,
// steps and events).
class InsertText : public SC_Command
{
public:
    InsertText(uint32_t offset, const std::string& ascii) : m_offset(offset) { m_text.append(ascii.c_str()); }
    void Apply(Scribent_DOM& doc) override { doc.MainTextStory().GetDocText().InsertText(m_text, m_offset); }
    // Takes out as many units as were inserted, at the same offset, so it is right only while the
    // text is as Apply left it. Undoing commands out of order would remove other characters.
    void Undo(Scribent_DOM& doc) override { doc.MainTextStory().GetDocText().RemoveText(m_offset, m_text.m_ulCount); }
    void Redo(Scribent_DOM& doc) override { Apply(doc); }

private:
    uint32_t m_offset;
    CsString m_text;
};

// Removes [offset, offset + n) of the main story and puts it back on undo.
class RemoveText : public SC_Command
{
public:
    // The buffer gets its full size here, and that size is the only record of how many characters
    // to remove; Apply and Undo both read the length from it.
    RemoveText(uint32_t offset, uint32_t n) : m_offset(offset), m_saved(n, 0) {}
    void Apply(Scribent_DOM& doc) override
    {
        SC_DocumentText& text = doc.MainTextStory().GetDocText();
        // The copy must come before the removal, or Undo would have nothing to put back. Redo
        // comes through here too and saves the same characters again.
        text.CopyText(m_offset, m_saved.data(), static_cast<uint32_t>(m_saved.size()));
        text.RemoveText(m_offset, static_cast<uint32_t>(m_saved.size()));
    }
    void Undo(Scribent_DOM& doc) override
    {
        doc.MainTextStory().GetDocText().InsertText(m_saved.data(), static_cast<uint32_t>(m_saved.size()), m_offset);
    }
    void Redo(Scribent_DOM& doc) override { Apply(doc); }

private:
    uint32_t m_offset;
    std::vector<unsigned short> m_saved;
};

// A document whose main text is "0123456789" repeated four times; edits go
// through transactions with real contexts.
struct Editor
{
    // Builds a paragraph of 40 placeholder spaces, then swaps them for 40 digits, so the paragraph
    // keeps its length and its final mark. The character at offset p is then p % 10, which makes
    // expected texts easy to work out.
    Editor() : doc(zvwp::DocumentBuilder().Paragraph(std::string(40, ' ')).Build()), observer(log), factory(log)
    {
        std::string digits;
        for (int i = 0; i < 40; ++i)
            digits += static_cast<char>('0' + i % 10);
        // These edits go straight to the text, outside any transaction and before the observer and
        // factory are attached. The history and the log therefore start empty, and the first
        // snapshot a test takes has number 1.
        doc->MainTextStory().GetDocText().RemoveText(0, 40);
        CsString units;
        units.append(digits.c_str());
        doc->MainTextStory().GetDocText().InsertText(units, 0);
        doc->AddDocumentObserver(&observer);
        doc->SetMomentoFactory(&factory);
        // The Smart_ptr given to the document holds the counter; pushes is a plain pointer kept to
        // read the count and must not be deleted here.
        doc->SetCommandStackObserver(Smart_ptr<SC_CommandMonitorStackObserver>(pushes = new PushCounter()));
    }
    // Runs before the members are destroyed, so the observer is unregistered while both it and the
    // document still exist.
    ~Editor() { doc->RemoveDocumentObserver(&observer); }

    // Types text at p over r selected characters, as the typing operation
    // builds its context.
    void type(uint32_t p, const std::string& text, uint32_t r = 0)
    {
        SC_AddCharContext* c = new SC_AddCharContext(p, r, static_cast<uint32_t>(text.size()));
        // A space, comma or period anywhere in the text marks this context as broken. It can still
        // join the step before it, but nothing typed afterwards joins it.
        c->BreakMergeChain(text.find_first_of(" ,.") != std::string::npos);
        SC_TransactionManager& tm = doc->GetTransactionManager();
        tm.OpenTransaction(Context(c));
        // The selected text goes first because both commands work at offset p: inserting first
        // would make the removal take characters of the new text.
        if (r)
            tm.AddCommand(Smart_ptr<SC_Command>(new RemoveText(p, r)));
        tm.AddCommand(Smart_ptr<SC_Command>(new InsertText(p, text)));
        tm.CloseTransaction(true);
    }
    // The context takes the caret while the command takes the character before it, so a backspace
    // at 30 removes offset 29. The caret must be at least 1, since caret - 1 is unsigned.
    void backspace(uint32_t caret)
    {
        SC_TransactionManager& tm = doc->GetTransactionManager();
        tm.OpenTransaction(Context(new SC_RemoveCharContext(caret, eDirBackward)));
        tm.AddCommand(Smart_ptr<SC_Command>(new RemoveText(caret - 1, 1)));
        tm.CloseTransaction(true);
    }
    // The main text without its final paragraph mark.
    std::string text() const
    {
        const std::string all = zvwp::StoryText(doc->MainTextStory());
        return all.substr(0, all.size() - 1);
    }
    uint32_t steps() const { return doc->CommandStackMonitor().Size(); }
    // Needs at least one step in the history, and gives an empty string when the top step is
    // neither typing nor character removal.
    std::string top() { return fields(doc->CommandStackMonitor().Top()->GetEditContext()); }

    struct PushCounter : SC_CommandMonitorStackObserver
    {
        void Push(Smart_ptr<SC_CommandPackage>) override { ++count; }
        // Leaves count alone, so the count covers every push since the editor was built.
        void Reset() override {}
        int count = 0;
    };

    std::unique_ptr<Scribent_DOM> doc;
    // Must stay declared before observer and factory: members are constructed in declaration
    // order, and both are given this log. Sharing it is what lets tests check snapshots against
    // events.
    Log log;
    zvwp::RecordingObserver observer;
    zvwp::RecordingMomentoFactory factory;
    PushCounter* pushes;
};

// The editor's starting text without the paragraph mark, in the form that text() returns.
const char* const kDigits = "0123456789012345678901234567890123456789";

} // namespace

// Typing scenarios through real transactions: which keys join one step,
// what one undo takes back, and that the observer hears Push only for new
// steps.
TEST(Scribent_DOM, TypingMergesIntoSteps)
{
    {
        Editor e;
        e.type(10, "a");
        e.type(11, "b");
        e.type(12, "c");
        EXPECT_EQ(1u, e.steps());
        EXPECT_EQ(1, e.pushes->count);
        EXPECT_EQ("add 10 0 3", e.top());
        // One undo takes back all three letters, since they form one step.
        e.doc->Undo();
        EXPECT_EQ(kDigits, e.text());
        e.doc->Redo();
        EXPECT_EQ("0123456789abc012345678901234567890123456789", e.text());
    }
    {
        // Two letters, a space (still the same step, now broken), a letter.
        Editor e;
        e.type(10, "a");
        e.type(11, "b");
        e.type(12, " ");
        EXPECT_EQ("add 10 0 3 broken", e.top());
        // Position 13 directly follows the three typed characters, so only the broken chain makes
        // this a second step.
        e.type(13, "c");
        EXPECT_EQ(2u, e.steps());
        EXPECT_EQ(2, e.pushes->count);
        e.doc->Undo();
        EXPECT_EQ("0123456789ab 012345678901234567890123456789", e.text());
        e.doc->Undo();
        EXPECT_EQ(kDigits, e.text());
    }
    struct Case
    {
        const char* name;
        uint32_t secondAt;
        uint32_t secondReplaces;
        const char* first;
        // Types a second letter and undoes the joined step before the edit under test, so "x" goes
        // in at 10 on the original text. The expected count of 1 shows that the undone step was
        // dropped and not kept beside the new one.
        bool undoBetween;
        uint32_t steps;
    } cases[] = {
        {"a comma first starts a broken step", 11, 0, ",", false, 2},
        {"a gap starts a new step", 20, 0, "a", false, 2},
        {"typing over a selection starts a new step", 11, 2, "a", false, 2},
        {"after an undo nothing merges", 10, 0, "a", true, 1},
    };
    for (const Case& c : cases)
    {
        Editor e;
        e.type(10, c.first);
        if (c.undoBetween)
        {
            e.type(11, "b");
            e.doc->Undo();
        }
        e.type(c.secondAt, "x", c.secondReplaces);
        EXPECT_EQ(c.steps, e.steps()) << c.name;
        EXPECT_EQ(c.steps, e.doc->CommandStackMonitor().command_stack()->Position()) << c.name;
        e.doc->Undo();
        // Without the undo in between, the first character is still there at offset 10 after the
        // second step is taken back, so cutting out that one character must give the original
        // digits. This also checks that a replaced selection was restored.
        if (!c.undoBetween)
            EXPECT_EQ(kDigits, e.text().substr(0, 10) + e.text().substr(11)) << c.name;
        else
            EXPECT_EQ(kDigits, e.text()) << c.name;
    }
}

// Three backspaces at 30, 29, 28 are one step announced as a range; one at
// 30 then one at 25 are two.
TEST(Scribent_DOM, BackspacesMergeIntoSteps)
{
    Editor e;
    e.backspace(30);
    e.backspace(29);
    e.backspace(28);
    EXPECT_EQ(1u, e.steps());
    EXPECT_EQ("remove 30 back 3", e.top());
    EXPECT_EQ("0123456789012345678901234560123456789", e.text());
    e.log.clear();
    e.doc->Undo();
    EXPECT_EQ(kDigits, e.text());
    // Each of the three backspaces took a snapshot before and after, numbered 1 to 6. The merged
    // step keeps the first and the last: undo restores 6, announces the change, then restores 1,
    // and redo goes the other way round.
    EXPECT_EQ("restore 6 AddCharRange(27,0,3) restore 1", join(e.log));
    e.log.clear();
    e.doc->Redo();
    EXPECT_EQ("restore 1 RemoveCharRange(27,3) restore 6", join(e.log));

    Editor f;
    f.backspace(30);
    f.backspace(25);
    EXPECT_EQ(2u, f.steps());
}

// The commit's event follows the model change and precedes the after-edit
// snapshot; a merged step keeps its first before-edit snapshot, takes the
// newest after-edit one, and the event is the new edit's own.
TEST(Scribent_DOM, AddCommandEventAndSnapshotOrder)
{
    Editor e;
    struct TextAtEvent : SC_iDocumentObserver
    {
        explicit TextAtEvent(Scribent_DOM& doc) : doc(doc) {}
        // Reads the story while the event is being delivered, so the recorded text proves the
        // model had already changed. Six characters from offset 8 cover the edits at 10 and 11:
        // "89a012", then "89ab01".
        void EventReceived(SC_DocEvent&) override { seen.push_back(zvwp::StoryText(doc.MainTextStory()).substr(8, 6)); }
        Scribent_DOM& doc;
        Log seen;
    } textAtEvent(*e.doc);
    e.doc->AddDocumentObserver(&textAtEvent);
    e.type(10, "a");
    e.type(11, "b");
    // The second letter joins the first step, yet it takes its own two snapshots and announces
    // just its own character. The step then keeps 1 and 4.
    EXPECT_EQ("take 1 AddChar(10,0) take 2 take 3 AddChar(11,0) take 4", join(e.log));
    EXPECT_EQ("89a012 89ab01", join(textAtEvent.seen));
    Smart_ptr<SC_CommandPackage> top = e.doc->CommandStackMonitor().Top();
    EXPECT_EQ(1, zvwp::SnapshotId(top->GetBeforeEditSnapshot()));
    EXPECT_EQ(4, zvwp::SnapshotId(top->GetAfterEditSnapshot()));
    e.log.clear();
    e.doc->Undo();
    EXPECT_EQ("restore 4 RemoveCharRange(10,2) restore 1", join(e.log));
    EXPECT_EQ("89012345", zvwp::StoryText(e.doc->MainTextStory()).substr(8, 8));
    // This observer is declared after the editor and so is destroyed before it; it must be
    // unregistered while it still exists.
    e.doc->RemoveDocumentObserver(&textAtEvent);

    // Observers are told in registration order, one added twice twice.
    Log order;
    // Writes to its own log, so the order check below isn't mixed with the entries of the editor's
    // observer.
    zvwp::RecordingObserver second(order);
    struct Tag : SC_iDocumentObserver
    {
        explicit Tag(Log& log) : log(log) {}
        void EventReceived(SC_DocEvent&) override { log.push_back("tag"); }
        Log& log;
    } tag(order);
    e.doc->AddDocumentObserver(&tag);
    e.doc->AddDocumentObserver(&second);
    e.doc->AddDocumentObserver(&tag);
    e.doc->Redo();
    EXPECT_EQ("tag AddCharRange(10,0,2) tag", join(order));
    // Called twice because tag was registered twice.
    e.doc->RemoveDocumentObserver(&tag);
    e.doc->RemoveDocumentObserver(&tag);
    e.doc->RemoveDocumentObserver(&second);
}

namespace {

// Applies without error so that its step can be committed; the failure comes only when the step is
// undone.
class FailingUndo : public SC_Command
{
public:
    void Apply(Scribent_DOM&) override {}
    void Undo(Scribent_DOM&) override { throw CsException(21508); }
    void Redo(Scribent_DOM&) override {}
};

} // namespace

// A failing replay empties the history and asks for a full re-layout before
// the failure goes on.
TEST(Scribent_DOM, ReplayFailureAnnouncesReformat)
{
    Editor e;
    // Puts a sound step under the failing one, so the final checks show that the whole history is
    // emptied and not just the step that failed.
    e.type(10, "a");
    SC_TransactionManager& tm = e.doc->GetTransactionManager();
    tm.OpenTransaction(Context(new SC_ReplaceAllContext()));
    tm.AddCommand(Smart_ptr<SC_Command>(new FailingUndo()));
    tm.CloseTransaction(true);
    e.log.clear();
    EXPECT_THROW(e.doc->Undo(), CsException);
    // Typing took snapshots 1 and 2, the failing step 3 and 4. A replace-all step announces
    // ReformatDoc(2) on a normal undo as well, so it is the absence of "restore 3" that shows the
    // replay stopped early.
    EXPECT_EQ("restore 4 ReformatDoc(2)", join(e.log));
    EXPECT_FALSE(e.doc->CanUndo());
    EXPECT_EQ(0u, e.steps());
}

}  // namespace edit_context_test

/*
 * Tests the undoable editing commands by applying, undoing and redoing them on small documents and
 * comparing the model at each step. One table-driven test sends groups of commands through the
 * transaction manager and compares text snapshots that include object addresses, so undo has to
 * bring back the same objects and not just equal values. The other tests mostly drive single
 * commands directly and check what a snapshot leaves out: resulting text, rebuilt pictures, merged
 * attributes, cell flags and list definitions. The last test writes a generated list to a Word
 * file and compares what is read back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_ListData.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_PictureAccessor.h"
#include "engines/wordprocessing/model/SC_PictureAccessorKeyExternal.h"
#include "engines/wordprocessing/model/SC_PictureData.h"
#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "engines/wordprocessing/undo/SC_EditContexts.h"
#include "engines/wordprocessing/undo/SC_ListCommands.h"
#include "engines/wordprocessing/undo/SC_PropertyCommands.h"
#include "engines/wordprocessing/undo/SC_RunCommands.h"
#include "engines/wordprocessing/undo/SC_TextCommands.h"
#include "engines/wordprocessing/undo/SC_TransactionManager.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdTabDescriptor.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace commands_test {

using namespace ORX::SCEngine;
using ORX::Smart_ptr;
using zvwp::kBold;
using zvwp::kItalic;
using zvwp::kPlain;

namespace {

typedef Smart_ptr<SC_Command> Cmd;
typedef std::vector<Cmd> Cmds;

CsString units(const char* ascii)
{
    CsString s;
    s.append(ascii);
    return s;
}

// Writes one line per list with the address, anchor and length of each run. The address makes a
// snapshot sensitive to identity: a run replaced by an equal copy gives a different line, so undo
// and redo must put the same object back to pass.
template <class List>
void snapList(std::ostringstream& out, const char* name, List& list)
{
    out << name << ":";
    for (typename List::iterator it = list.begin(); it != list.end(); ++it)
        out << " " << static_cast<const void*>(it->get()) << "[" << (*it)->Anchor() << "+" << (*it)->NumChars() << "]";
    out << "\n";
}

// The text, every run list of the main story and the sections (identity,
// anchor, length), and the properties each run points at.
std::string snapshot(Scribent_DOM& doc)
{
    // Only the main story is captured, plus the sections, which belong to the document. The text
    // comes first, so a change of characters shows even when no run moves.
    SC_Story& story = doc.MainTextStory();
    std::ostringstream out;
    out << zvwp::StoryText(story) << "\n";
    snapList(out, "runs", story.RunList());
    snapList(out, "paragraphs", story.ParagraphList());
    snapList(out, "rows", story.TableRowList());
    snapList(out, "cells", story.TableCellList());
    snapList(out, "pictures", story.PictureList());
    snapList(out, "sections", doc.SectionList());
    // An "e" after the index marks a run that may grow. Properties appear only as table indexes,
    // so undo must return a run to the very index it had, and a set with equal values at another
    // index counts as a difference.
    for (SC_RunList::iterator it = story.RunList().begin(); it != story.RunList().end(); ++it)
        out << static_cast<SC_AttributeRun*>(it->get())->PropertiesIndex()
            << (static_cast<SC_AttributeRun*>(it->get())->IsExpandable() ? "e " : " ");
    for (SC_ParagraphList::iterator it = story.ParagraphList().begin(); it != story.ParagraphList().end(); ++it)
        out << static_cast<SC_Paragraph*>(it->get())->PropertiesIndex() << "/"
            << static_cast<SC_Paragraph*>(it->get())->TablePropertiesIndex() << " ";
    for (SC_TableRowList::iterator it = story.TableRowList().begin(); it != story.TableRowList().end(); ++it)
        out << static_cast<SC_TableRow*>(it->get())->TablePropertiesIndex() << " ";
    // Cell descriptors are printed by address because a cell holds its descriptor directly and not
    // through a table index.
    for (SC_TableCellList::iterator it = story.TableCellList().begin(); it != story.TableCellList().end(); ++it)
        out << static_cast<const void*>(static_cast<SC_TableCell*>(it->get())->GetTableCellDesc().get()) << " ";
    return out.str();
}

// Fetches a run by its zero-based position in the list, typed as T. The cast is unchecked, so T
// must match what the list holds, and the iterator is dereferenced at once, so the index must
// exist. The new Smart_ptr is made from a raw pointer the list already owns, which relies on the
// reference count living in the object.
template <class T>
Smart_ptr<T> nth(SC_BaseRunList& list, uint32_t index)
{
    return Smart_ptr<T>(static_cast<T*>(list.GetRunIterForIndex(index)->get()));
}

// Three paragraphs: "abcdef" (runs "ab" plain, "cd" bold, "ef" italic),
// "ghij", and a one-row table of two cells.
std::unique_ptr<Scribent_DOM> sample()
{
    // With its paragraph mark the first paragraph takes positions 0 to 6, so "ghij" starts at 7
    // and the table at 12. The commands in the test table use these positions.
    return zvwp::DocumentBuilder()
        .Paragraph({{"ab", kPlain}, {"cd", kBold}, {"ef", kItalic}})
        .Paragraph("ghij")
        .Table({{"x", "y"}})
        .Build();
}

// One case of the command table: a label for failure messages, a function that builds the
// commands, and what to expect of the run layout afterwards.
struct Row
{
    const char* name;
    // Builds the commands against the sample document.
    std::function<Cmds(Scribent_DOM&)> make;
    // Whether runs still tile the text after the commands.
    bool tiles;
};

} // namespace

// Every command, inside a transaction: apply, undo, redo, undo; after each
// step the model equals the snapshot from before or after the first apply.
TEST(SC_Commands, ApplyUndoRedoUndoRestoreTheModel)
{
    const Row rows[] = {
        {"add characters, runs grown and moved",
         [](Scribent_DOM& d) {
             SC_Story& s = d.MainTextStory();
             // Inserts at position 3, inside the bold run [2, 4), which therefore grows to [2, 6).
             // The text command changes characters only, so each list needs its own commands: the
             // run, paragraph and section holding the position grow by 2, and everything behind
             // them moves by 2. SC_MoveOffsetsAfterCommand moves the named run too, which is why
             // it is given the first run after the grown one.
             return Cmds{Cmd(new SC_AddCharactersCommand(0, units("XY"), 3)),
                         Cmd(new SC_ExpandRunOffsetsCommand(nth<SC_BaseRun>(s.RunList(), 1), s.RunList(), 2)),
                         Cmd(new SC_MoveOffsetsAfterCommand(s.RunList(), nth<SC_BaseRun>(s.RunList(), 2), 2)),
                         Cmd(new SC_ExpandRunOffsetsCommand(nth<SC_BaseRun>(s.ParagraphList(), 0), s.ParagraphList(), 2)),
                         Cmd(new SC_MoveOffsetsAfterCommand(s.ParagraphList(), nth<SC_BaseRun>(s.ParagraphList(), 1), 2)),
                         Cmd(new SC_MoveOffsetsAfterCommand(s.TableRowList(), nth<SC_BaseRun>(s.TableRowList(), 0), 2)),
                         Cmd(new SC_MoveOffsetsAfterCommand(s.TableCellList(), nth<SC_BaseRun>(s.TableCellList(), 0), 2)),
                         Cmd(new SC_ExpandRunOffsetsCommand(nth<SC_BaseRun>(d.SectionList(), 0), d.SectionList(), 2))};
         },
         true},
        {"remove the characters of a whole run",
         [](Scribent_DOM& d) {
             SC_Story& s = d.MainTextStory();
             // "cd" and its run go; the later runs move back.
             return Cmds{Cmd(new SC_RemoveCharactersCommand(0, SC_CursorRange(4, 2))),
                         Cmd(new SC_RemoveRunCommand(s.RunList(), nth<SC_BaseRun>(s.RunList(), 1), Smart_ptr<SC_PictureData>())),
                         Cmd(new SC_MoveOffsetsAfterCommand(s.RunList(), nth<SC_BaseRun>(s.RunList(), 2), -2)),
                         Cmd(new SC_ExpandRunOffsetsCommand(nth<SC_BaseRun>(s.ParagraphList(), 0), s.ParagraphList(), -2)),
                         Cmd(new SC_MoveOffsetsAfterCommand(s.ParagraphList(), nth<SC_BaseRun>(s.ParagraphList(), 1), -2)),
                         Cmd(new SC_MoveOffsetsAfterCommand(s.TableRowList(), nth<SC_BaseRun>(s.TableRowList(), 0), -2)),
                         Cmd(new SC_MoveOffsetsAfterCommand(s.TableCellList(), nth<SC_BaseRun>(s.TableCellList(), 0), -2)),
                         Cmd(new SC_ExpandRunOffsetsCommand(nth<SC_BaseRun>(d.SectionList(), 0), d.SectionList(), -2))};
         },
         true},
        {"replace one character",
         [](Scribent_DOM&) { return Cmds{Cmd(new SC_ReplaceSingleCharCommand(0, 2, 'X'))}; }, true},
        {"split a run",
         [](Scribent_DOM& d) {
             SC_RunList& runs = d.MainTextStory().RunList();
             // Run 3 starts at 7, so a split at 9 leaves "gh" in it and gives the rest to a new
             // run. The two parts still cover the same characters, so the layout stays gapless.
             return Cmds{Cmd(new SC_SplitRunCommand(runs, nth<SC_BaseRun>(runs, 3), 9))};
         },
         true},
        {"split then change, expand and move",
         [](Scribent_DOM& d) {
             SC_RunList& runs = d.MainTextStory().RunList();
             Smart_ptr<SC_BaseRun> ghij = nth<SC_BaseRun>(runs, 3);
             // The same run passes through four commands. The split leaves it [7, 8), the change
             // sets anchor 7 and length 3 for [7, 10), the expansion by -2 gives [7, 8) again, and
             // the move by 1 ends at [8, 9). That uncovers position 7 and overlaps the split-off
             // run, hence no tiling.
             return Cmds{Cmd(new SC_SplitRunCommand(runs, ghij, 8)),
                         Cmd(new SC_ChangeRunOffsetsCommand(ghij, runs, 7, 3)),
                         Cmd(new SC_ExpandRunOffsetsCommand(ghij, runs, -2)),
                         Cmd(new SC_MoveRunOffsetsCommand(ghij, runs, 1))};
         },
         false},
        {"insert a run after every other",
         [](Scribent_DOM& d) {
             return Cmds{Cmd(new SC_InsertRunCommand(d.MainTextStory().RunList(),
                                                     Smart_ptr<SC_BaseRun>(new SC_AttributeRun(30, 3))))};
         },
         false},
        {"insert a run among the others",
         [](Scribent_DOM& d) {
             // The new run [3, 4) lies within the bold run [2, 4). Insertion does not trim its
             // neighbours, so the two overlap until undo.
             return Cmds{Cmd(new SC_InsertRunCommand(d.MainTextStory().RunList(),
                                                     Smart_ptr<SC_BaseRun>(new SC_AttributeRun(3, 1))))};
         },
         false},
        {"remove the third run",
         [](Scribent_DOM& d) {
             SC_RunList& runs = d.MainTextStory().RunList();
             // Only the run goes and its characters stay, so the text from position 4 up to the
             // next run is left uncovered.
             return Cmds{Cmd(new SC_RemoveRunCommand(runs, nth<SC_BaseRun>(runs, 2), Smart_ptr<SC_PictureData>()))};
         },
         false},
        {"move the second run and all after it",
         [](Scribent_DOM& d) {
             SC_RunList& runs = d.MainTextStory().RunList();
             // The text does not grow with the runs: the second run goes from 2 to 5 and leaves
             // positions 2 to 4 without a run.
             return Cmds{Cmd(new SC_MoveOffsetsAfterCommand(runs, nth<SC_BaseRun>(runs, 1), 3))};
         },
         false},
        {"bold on a run",
         [](Scribent_DOM& d) {
             SC_CharUpdateProps bold;
             bold.SetBold(1);
             // The snapshot can show this change only through the run's property index, since
             // text, anchors and lengths stay as they were.
             return Cmds{Cmd(new SC_MergeCharPropsCommand(0, bold, nth<SC_AttributeRun>(d.MainTextStory().RunList(), 2)))};
         },
         true},
        {"a special character on a run",
         [](Scribent_DOM& d) {
             SC_CharUpdateProps special;
             special.SetSpecialChar(1);
             // The snapshot can reflect this in the property index and in the "e" mark, which is
             // dropped when a run may no longer grow.
             return Cmds{Cmd(new SC_MergeCharPropsCommand(0, special, nth<SC_AttributeRun>(d.MainTextStory().RunList(), 0)))};
         },
         true},
        {"paragraph spacing",
         [](Scribent_DOM& d) {
             SC_ParaUpdateProps after;
             after.SetSpaceAfter(240);
             return Cmds{Cmd(new SC_UpdateParagraphPropsCommand(0, after, nth<SC_Paragraph>(d.MainTextStory().ParagraphList(), 1)))};
         },
         true},
        {"a new cell descriptor",
         [](Scribent_DOM& d) {
             Smart_ptr<SC_TableCell> cell = nth<SC_TableCell>(d.MainTextStory().TableCellList(), 0);
             // The clone equals the descriptor it replaces, so nothing but the printed address
             // tells them apart. Undo must therefore reinstate the original descriptor object.
             return Cmds{Cmd(new SC_UpdateTableCellPropsCommand(0, Smart_ptr<SC_TableCellDescriptor>(cell->GetTableCellDesc()->Clone()), cell))};
         },
         true},
        {"list numbering around a paragraph change",
         [](Scribent_DOM& d) {
             SC_ParaUpdateProps level;
             level.SetListLevel(2);
             // The two list commands stand on either side of the paragraph change within one
             // transaction, so all three are undone and redone as a unit.
             return Cmds{Cmd(new SC_UpdateListItemDataOnUndo(0)),
                         Cmd(new SC_UpdateParagraphPropsCommand(0, level, nth<SC_Paragraph>(d.MainTextStory().ParagraphList(), 0))),
                         Cmd(new SC_UpdateListItemDataOnApplyRedo(0))};
         },
         true},
    };
    for (const Row& row : rows)
    {
        // Each case gets a fresh document, so no case sees the runs, property tables or undo
        // history of another.
        std::unique_ptr<Scribent_DOM> doc = sample();
        SC_TransactionManager& tm = doc->GetTransactionManager();
        const std::string before = snapshot(*doc);
        tm.OpenTransaction(Smart_ptr<SC_EditContext>(new SC_ReplaceAllContext()));
        // make runs once, against the unchanged document, and returns the whole group. Only then
        // does AddCommand apply the commands one by one, in order.
        for (const Cmd& c : row.make(*doc))
            tm.AddCommand(c);
        tm.CloseTransaction(true);
        const std::string after = snapshot(*doc);
        // Guards against a case that does nothing, for which the undo and redo comparisons below
        // would pass without testing anything.
        EXPECT_NE(before, after) << row.name;
        if (row.tiles)
        {
            EXPECT_EQ("", zvwp::CheckInvariants(*doc)) << row.name;
        }
        // The second undo shows that a redo leaves the commands able to be undone again.
        const char* steps[] = {"undo", "redo", "undo"};
        for (const char* step : steps)
        {
            if (step[0] == 'u')
                doc->Undo();
            else
                doc->Redo();
            EXPECT_EQ(step[0] == 'u' ? before : after, snapshot(*doc)) << row.name << " after " << step;
            // After an undo the layout must be valid for every case, since the sample document is
            // back. After a redo it is checked only where the commands keep the runs tiling.
            if (row.tiles || step[0] == 'u')
            {
                EXPECT_EQ("", zvwp::CheckInvariants(*doc)) << row.name << " after " << step;
            }
        }
    }
}

// Effects the snapshots do not name: which text and runs result.
TEST(SC_Commands, Effects)
{
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("abcdefghi").Build();
    SC_TransactionManager& tm = doc->GetTransactionManager();
    SC_Story& story = doc->MainTextStory();

    tm.OpenTransaction(Smart_ptr<SC_EditContext>());
    // AddCommand applies the command at once, so the result can be read while the transaction is
    // still open. The range [4, 7) covers "efg".
    tm.AddCommand(Cmd(new SC_RemoveCharactersCommand(0, SC_CursorRange(4, 7))));
    EXPECT_EQ("abcdhi\n", zvwp::StoryText(story));
    tm.AddCommand(Cmd(new SC_ReplaceSingleCharCommand(0, 2, 'X')));
    EXPECT_EQ("abXdhi\n", zvwp::StoryText(story));
    // A range past the text throws from the store and removes nothing.
    try
    {
        // The text is now "abXdhi" and its mark, 7 characters, so an end of 9 lies beyond it. The
        // start at 5 is valid, so the unchanged text below shows that not even the part inside the
        // text is removed.
        tm.AddCommand(Cmd(new SC_RemoveCharactersCommand(0, SC_CursorRange(5, 9))));
        ADD_FAILURE() << "no exception";
    }
    catch (const CsException& e)
    {
        // The code is compared as well as the type, so another CsException thrown on the way would
        // not pass for the range error.
        EXPECT_EQ(1005, e.m_code);
    }
    EXPECT_EQ("abXdhi\n", zvwp::StoryText(story));
    // The exception leaves the transaction open. Rollback then undoes the two commands that
    // succeeded, the replaced character and the removed "efg".
    tm.RollbackTransaction();
    EXPECT_EQ("abcdefghi\n", zvwp::StoryText(story));

    // Split [0, 10) at 4: the clone takes [4, 10) and comes back on redo.
    Smart_ptr<SC_BaseRun> run = nth<SC_BaseRun>(story.RunList(), 0);
    SC_SplitRunCommand* split = new SC_SplitRunCommand(story.RunList(), run, 4);
    // The Smart_ptr owns the command, while the raw pointer gives access to NewRun, which the base
    // class pointer would not offer here.
    Cmd hold(split);
    split->Apply(*doc);
    ASSERT_EQ(2u, story.RunList().size());
    Smart_ptr<SC_BaseRun> second = nth<SC_BaseRun>(story.RunList(), 1);
    EXPECT_EQ(split->NewRun().get(), second.get());
    EXPECT_EQ(4u, second->Anchor());
    EXPECT_EQ(6u, second->NumChars());
    EXPECT_EQ(4u, run->NumChars());
    // Undo takes the clone out of the list and gives the original run its full length back, 4 + 6
    // = 10.
    split->Undo(*doc);
    EXPECT_EQ(1u, story.RunList().size());
    EXPECT_EQ(10u, run->NumChars());
    split->Redo(*doc);
    // Redo must insert the clone made by the first Apply and not a new one, or a later command
    // holding a pointer to that clone would refer to a run outside the list.
    EXPECT_EQ(second.get(), nth<SC_BaseRun>(story.RunList(), 1).get());

    // Commands over a run that is not in its list change nothing.
    Smart_ptr<SC_BaseRun> stranger(new SC_AttributeRun(2, 2));
    // The casts give both elements one type, which the braced list needs for its element type to
    // be deduced.
    for (SC_Command* c : {static_cast<SC_Command*>(new SC_RemoveRunCommand(story.RunList(), stranger, Smart_ptr<SC_PictureData>())),
                          static_cast<SC_Command*>(new SC_SplitRunCommand(story.RunList(), stranger, 3))})
    {
        Cmd owner(c);
        const std::string before = snapshot(*doc);
        c->Apply(*doc);
        c->Undo(*doc);
        c->Redo(*doc);
        EXPECT_EQ(before, snapshot(*doc));
    }
}

namespace {

// Picture data with fixed contents. Separate instances hold equal bytes at different addresses,
// which lets a test tell "the same object" from "the same bytes". The array is open to change, and
// its length must agree with getNumBytes.
struct Bytes : SC_PictureData
{
    void reset() override {}
    int32_t getBlipType() const override { return 5; }
    uint32_t getNumBytes() override { return 3; }
    uint32_t getWidth() override { return 1; }
    uint32_t getHeight() override { return 1; }
    const unsigned char* getData() override { return data; }
    unsigned char data[3] = {1, 2, 3};
};

} // namespace

// A removed picture comes back as a new one-character picture run at the
// same place, reaching the captured data through an external key.
TEST(SC_RemoveRunCommand, PictureComesBackOverItsData)
{
    // The literal is split because a hex escape takes in all hex digits that follow it: "\x01cd"
    // would be read as one escape. The character 0x01 stands at position 2, where the first
    // picture run is placed.
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("ab\x01" "cd").Build();
    SC_PictureList& pictures = doc->MainTextStory().PictureList();
    pictures.AddPicture(Smart_ptr<SC_PictureProperties>(new SC_PictureProperties(2, 1)));
    // The second picture run shows that the right one is removed and that the rebuilt run returns
    // in front of it, at index 0.
    pictures.AddPicture(Smart_ptr<SC_PictureProperties>(new SC_PictureProperties(4, 1)));
    Smart_ptr<SC_BaseRun> old = nth<SC_BaseRun>(pictures, 0);
    Smart_ptr<SC_PictureData> data(new Bytes());
    // The picture data is handed to the command when it is built, so undo does not depend on the
    // removed run for the bytes.
    SC_RemoveRunCommand remove(pictures, old, data);
    remove.Apply(*doc);
    EXPECT_EQ(1u, pictures.size());
    remove.Undo(*doc);
    ASSERT_EQ(2u, pictures.size());
    Smart_ptr<SC_PictureProperties> back = nth<SC_PictureProperties>(pictures, 0);
    // Unlike a text run, which returns as the same object, this picture run was made without a key
    // and is rebuilt as a new run.
    EXPECT_NE(old.get(), back.get());
    EXPECT_EQ(2u, back->Anchor());
    EXPECT_EQ(1u, back->NumChars());
    const SC_PictureAccessorKeyExternal* key = dynamic_cast<const SC_PictureAccessorKeyExternal*>(back->getKey());
    ASSERT_NE(nullptr, key);
    EXPECT_EQ(data.get(), key->getData().get());
    // The list now holds the rebuilt run and not the old one, so redo has to remove that one. The
    // remaining anchor of 4 proves that the other picture was left alone.
    remove.Redo(*doc);
    EXPECT_EQ(1u, pictures.size());
    EXPECT_EQ(4u, nth<SC_BaseRun>(pictures, 0)->Anchor());
}

// A key of a file the document's accessor does not read (as a .doc's key
// once its file is gone).
struct ForeignKey : SC_PictureAccessorKey
{
    bool isValid() const override { return true; }
    bool visit(const SC_PictureAccessorKeyVisitor&) const override { return false; }
};

// A floating picture comes back floating where it floated, behind the text
// as before: whole (its own key and its kept element) while the document's
// accessor reads the captured bytes by its key (the same data, or a copy of
// the bytes), else over the captured data (a key the accessor does not read,
// or one that now reads another picture).
TEST(SC_RemoveRunCommand, FloatingPictureComesBackFloating)
{
    Smart_ptr<SC_PictureData> data(new Bytes());
    Smart_ptr<SC_PictureData> copy(new Bytes());
    Bytes* other = new Bytes();
    // Changes only the last byte. Type, size and dimensions still match the captured data, so only
    // a comparison of the bytes themselves can tell the pictures apart.
    other->data[2] = 9;
    Smart_ptr<SC_PictureData> another(other);
    // read is what the picture's own key leads to, empty for a key that cannot be read. served
    // says whether undo is expected to put the original run back.
    const struct
    {
        const char* name;
        Smart_ptr<SC_PictureData> read;
        bool served;
    } cases[] = {{"same data", data, true}, {"same bytes", copy, true}, {"other bytes", another, false},
                 {"key not read", Smart_ptr<SC_PictureData>(), false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const bool served = c.served;
        std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("ab\x01" "cd").Build();
        SC_PictureList& pictures = doc->MainTextStory().PictureList();
        // The cast gives both branches of the conditional a common pointer type, as the two key
        // classes are otherwise unrelated to each other.
        SC_PictureAccessorKey* key =
            c.read ? static_cast<SC_PictureAccessorKey*>(new SC_PictureAccessorKeyExternal(c.read, 500, 700))
                   : new ForeignKey;
        Smart_ptr<SC_PictureProperties> old(new SC_PictureProperties(2, 1, key));
        std::unique_ptr<SC_FloatingPicture> floating(new SC_FloatingPicture);
        // The edges and the two position values all differ, so a field lost or swapped on the way
        // back makes a check fail. The crop of 0.25 is exact in binary, which allows plain
        // equality below.
        floating->left = 7200;
        floating->top = 500;
        floating->right = 9360;
        floating->bottom = 1220;
        floating->horizontal = 1;
        floating->vertical = 2;
        floating->behindText = true;
        floating->crop[1] = 0.25;
        // The floating element carries a key of its own, an unreadable one. When the picture is
        // rebuilt, this key has to be replaced as well as the run's.
        floating->key = std::make_shared<ForeignKey>();
        old->setFloating(std::move(floating));
        pictures.AddPicture(old);
        SC_RemoveRunCommand remove(pictures, old, data);
        remove.Apply(*doc);
        remove.Undo(*doc);
        ASSERT_EQ(1u, pictures.size());
        Smart_ptr<SC_PictureProperties> back = nth<SC_PictureProperties>(pictures, 0);
        // The original object returns exactly when its key still yields the captured bytes. For
        // "other bytes" the key reads 1, 2, 9 against the captured 1, 2, 3, so a new run is
        // expected.
        EXPECT_EQ(served, old.get() == back.get());
        EXPECT_EQ(2u, back->Anchor());
        EXPECT_EQ(1u, back->NumChars());
        const SC_FloatingPicture* place = back->getFloating();
        ASSERT_NE(nullptr, place);
        EXPECT_EQ(7200, place->left);
        EXPECT_EQ(500, place->top);
        EXPECT_EQ(9360, place->right);
        EXPECT_EQ(1220, place->bottom);
        EXPECT_EQ(1, place->horizontal);
        EXPECT_EQ(2, place->vertical);
        EXPECT_TRUE(place->behindText);
        EXPECT_EQ(0.25, place->crop[1]);
        // Whichever run came back, the document draws the removed picture.
        ASSERT_TRUE(place->key);
        // In the "same bytes" case the original run keeps its key, so the accessor returns the
        // copy and not the captured object. In the rebuilt cases it must return the captured
        // object itself.
        EXPECT_EQ((served ? c.read : data).get(), doc->pictureAccessor()->readPictureData(*back->getKey()).get());
        if (!served)
            EXPECT_EQ(data.get(), doc->pictureAccessor()->readPictureData(*place->key).get());
        // Redo must remove whichever run undo put back, the original or the rebuilt one.
        remove.Redo(*doc);
        EXPECT_EQ(0u, pictures.size());
    }
}

// Undoing bold gives the run back its whole set of attributes, those no
// update record carries included; a special character stops the run from
// growing until undone.
TEST(SC_MergeCharPropsCommand, UndoKeepsEveryAttribute)
{
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("abcdef").Build();
    SC_Story& story = doc->MainTextStory();
    Smart_ptr<SC_AttributeRun> run = nth<SC_AttributeRun>(story.RunList(), 0);
    SC_CharacterProperties rich;
    // Language and character spacing are set on the underlying properties object. Undo must
    // restore them although the update record has no say over them.
    rich.getVeltrixObject()->setLanguageIDForDefaultText(eLanguageGerman);
    rich.getVeltrixObject()->setSpaceAfterEachChar(40);
    rich.SetItalic(kPropsOn);
    // Attach stores the set in the story's table and returns its index, which the run then refers
    // to. The index is kept to check that undo leads back to this same entry.
    run->SetPropertiesIndex(story.CharacterPropertiesTable().Attach(rich));
    const uint32_t richIndex = run->PropertiesIndex();

    SC_CharUpdateProps update;
    update.SetBold(kPropsOn);
    update.SetSpecialChar(2);
    SC_MergeCharPropsCommand command(0, update, run);
    command.Apply(*doc);
    EXPECT_FALSE(run->IsExpandable());
    const SC_CharacterProperties* bold = SC_CharPropsRetriever::GetProperties(*doc, 0, *run);
    EXPECT_EQ(kPropsOn, bold->GetBold());
    // The merge starts from the run's current set: bold is added and the language stays.
    EXPECT_EQ(eLanguageGerman, bold->getVeltrixObject()->getLanguageIDForDefaultText());
    // The saved record describes the state before the update: italic was set on the run, bold was
    // not. It cannot express the language, so the full restoration below needs more than this
    // record.
    EXPECT_TRUE(command.SavedRecord().Has(SC_CharUpdateProps::kItalic));
    EXPECT_FALSE(command.SavedRecord().Has(SC_CharUpdateProps::kBold));

    command.Undo(*doc);
    EXPECT_EQ(richIndex, run->PropertiesIndex());
    EXPECT_TRUE(run->IsExpandable());
    const SC_CharacterProperties* restored = SC_CharPropsRetriever::GetProperties(*doc, 0, *run);
    EXPECT_EQ(eLanguageGerman, restored->getVeltrixObject()->getLanguageIDForDefaultText());
    EXPECT_EQ(40, restored->getVeltrixObject()->getSpaceAfterEachChar());
    command.Redo(*doc);
    EXPECT_FALSE(run->IsExpandable());
    EXPECT_EQ(kPropsOn, SC_CharPropsRetriever::GetProperties(*doc, 0, *run)->GetBold());
}

// Two default lists: new ids, the newer first, an override each; the levels
// of the bulleted and the numbered kind.
TEST(SC_CreateDefaultListStyleCommand, DefinitionsAndLevels)
{
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("a").Build();
    // The bullet level refers to its font by index, so the font is put into the table first and
    // its index looked up for comparison.
    doc->GetFontTable()->AddFont(units("Symbol"));
    const int32_t symbol = doc->GetFontTable()->FontIndex(units("Symbol"));
    SC_ListData& lists = doc->ListData();
    // Counts are taken beforehand so that the checks hold whatever lists a new document already
    // has.
    const uint32_t formats = lists.FormatTable().Count(), overrides = lists.Overrides().Count();

    // The flag selects the kind: false gives the bulleted list, true the numbered one.
    SC_CreateDefaultListStyleCommand bulleted(false), numbered(true);
    bulleted.Apply(*doc);
    const int32_t firstId = lists.FormatTable().getVeltrixObject()->getList(0)->listID;
    numbered.Apply(*doc);
    // Undo leaves the definition in place: the counts below are still two higher, so the numbered
    // list survives its own undo.
    numbered.Undo(*doc);
    ASSERT_EQ(formats + 2, lists.FormatTable().Count());
    EXPECT_EQ(overrides + 2, lists.Overrides().Count());
    const WrdListFormat* newer = lists.FormatTable().getVeltrixObject()->getList(0);
    const WrdListFormat* older = lists.FormatTable().getVeltrixObject()->getList(1);
    EXPECT_EQ(firstId, older->listID);
    EXPECT_NE(older->listID, newer->listID);
    // Definitions go in at the front and overrides at the end. With n overrides before, the
    // bulleted list has override n and definition 1, the numbered list override n + 1 and
    // definition 0. The two are matched by list id and not by position.
    EXPECT_EQ(newer->listID, lists.Overrides().getVeltrixObject()->getListID(overrides + 1));
    EXPECT_EQ(older->listID, lists.Overrides().getVeltrixObject()->getListID(overrides));
    for (const WrdListFormat* list : {newer, older})
    {
        EXPECT_EQ(9u, list->getNumberOfLevelsHeld());
        EXPECT_EQ(9, list->levelCount);
        EXPECT_EQ(0x08, list->listFlags & 0x08);
    }

    const WrdListLevelFormat& bullet = *older->getListLevel(0);
    EXPECT_EQ(1, bullet.startAt);
    EXPECT_EQ(23, static_cast<int32_t>(bullet.numberFormat));
    // The bullet is a single character whose look depends on the font, so the level's character
    // properties must point at the Symbol entry looked up above.
    ASSERT_EQ(1, bullet.getNumberTextLength());
    EXPECT_EQ(0x00B7, bullet.getNumberText()[0]);
    EXPECT_EQ(symbol, bullet.getCharacterProperties().getFontIndexForASCIIText());
    EXPECT_EQ(symbol, bullet.getCharacterProperties().getFontIndexForOtherText());

    const WrdListLevelFormat& three = *newer->getListLevel(3);
    EXPECT_EQ(0, static_cast<int32_t>(three.numberFormat));
    // Number text mixes placeholders with literal characters: the unit with value 3 stands for the
    // number of level 3, counted from zero, and the period follows it as it is.
    ASSERT_EQ(2, three.getNumberTextLength());
    EXPECT_EQ(3, three.getNumberText()[0]);
    EXPECT_EQ('.', three.getNumberText()[1]);
    EXPECT_EQ(360, three.indentSaved);
    EXPECT_TRUE(three.indentSav);
    // The positions count from 1, so 1 points at the first unit of the number text, the
    // placeholder. The 0 after it ends the list of positions.
    EXPECT_EQ(1, three.levelNumberPositions[0]);
    EXPECT_EQ(0, three.levelNumberPositions[1]);
    const WrdParagraphProperties& paragraph = three.getParagraphProperties();
    // The negative first-line indent makes a hanging number: it starts at 2880 - 360 = 2520, and
    // the tab stop at 2880 lines the text after it up with the following lines.
    EXPECT_EQ(2880, paragraph.getLeftIndent());
    EXPECT_EQ(2880, paragraph.getLeadingIndent());
    EXPECT_EQ(-360, paragraph.getFirstLineLeftIndent());
    EXPECT_EQ(-360, paragraph.getFirstLineLeadingIndent());
    ASSERT_EQ(1, paragraph.getNumberOfTabStopsAdded());
    EXPECT_EQ(2880, paragraph.getTabPositionAdded(0));
    EXPECT_EQ(6, paragraph.getTabDescriptorAdded(0).alignment);
}

// A row update sets both flags of the named cell; undo gives the cell the
// flags it had (through properties equal in value, attached again) and redo
// sets them once more.
TEST(SC_UpdateTableRowPropsCommand, CellFlagsComeBack)
{
    std::unique_ptr<Scribent_DOM> doc = sample();
    Smart_ptr<SC_TableRow> row = nth<SC_TableRow>(doc->MainTextStory().TableRowList(), 0);
    // Returns the merged flag followed by the first-in-set flag as two digits, so "01" is a cell
    // that starts a set without being merged itself. The properties are looked up through the row
    // on each call, so the result follows the row when a command points it at another set.
    auto flags = [&](uint8_t cell) {
        std::unique_ptr<SC_TableProperties> p(SC_TablePropsRetriever::GetProperties(*doc, 0, *row)->Clone());
        Smart_ptr<SC_TableCellDescriptor> d = p->getTableCellDescriptorPtr(cell);
        return std::to_string(d->GetIsVerticallyMergedCell()) + std::to_string(d->GetIsFirstInSetOfVerticallyMergedCells());
    };
    // Only the merged flag is marked in the update: both are written.
    SC_TableCellUpdateProps merged;
    merged.SetIsVerticallyMergedCell(true);
    ChVector<SC_TableRowUpdateProps::CellChange> cells;
    // Names cell 1, the "y" cell. Cell 0 is left out of the update and serves as the control.
    cells.push_back(SC_TableRowUpdateProps::CellChange(1, merged));
    SC_TableRowUpdateProps update;
    update.SetCellProps(cells);

    // Changes the stored set the row already points at, so that the cell has a flag to lose. This
    // must happen before Apply, which is when the earlier state still has to be readable.
    SC_TableProperties* shared = doc->MainTextStory().TablePropertiesTable().Retrieve(row->TablePropertiesIndex());
    shared->getTableCellDescriptorPtr(1)->SetIsFirstInSetOfVerticallyMergedCells(true);
    EXPECT_EQ("01", flags(1));
    EXPECT_EQ("00", flags(0));
    SC_UpdateTableRowPropsCommand command(0, update, row);
    command.Apply(*doc);
    // The merged flag goes from 0 to 1. The first-in-set flag, left at its default in the update,
    // still overwrites the 1 set above, which turns "01" into "10".
    EXPECT_EQ("10", flags(1));
    EXPECT_EQ("00", flags(0));
    command.Undo(*doc);
    EXPECT_EQ("01", flags(1));
    command.Redo(*doc);
    EXPECT_EQ("10", flags(1));
    EXPECT_EQ("", zvwp::CheckInvariants(*doc));
}

// The numbered default list written by the Word writer into a new file and
// read back by the reader keeps its level fields.
TEST(SC_CreateDefaultListStyleCommand, WordWriterRoundTrip)
{
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("a").Build();
    // The command can be a temporary because the definition it creates belongs to the document's
    // tables.
    SC_CreateDefaultListStyleCommand(true).Apply(*doc);
    WrdListFormatTable& written = *doc->ListData().FormatTable().getVeltrixObject();
    // The newest definition stands first, so index 0 is the list just created.
    const WrdListFormat& list = *written.getList(0);

    // A temporary file has no name to clean up and is deleted when closed.
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        // The inner block ends the life of the writer before the reader opens the same stream.
        WrdBinaryWriter writer;
        writer.start(file);
        // One letter and the carriage return that ends a paragraph in Word text. The length of 2
        // passed to the buffer and set in m_length has to agree with this.
        std::vector<unsigned short> text = {'a', '\r'};
        WrdText main(eMainText, 0, 0);
        main.text.setBuffer(text.data(), 2, CharacterEncoding_utf16);
        main.text.m_length = 2;
        writer.write(main);
        writer.write(written);
        writer.write(*doc->ListData().Overrides().getVeltrixObject());
        writer.finish();
    }
    // Writing has moved the stream position, so it is set back to the start before reading.
    std::rewind(file);
    WrdBinaryReader reader;
    // The reader reports success as 0. The cast states which pointer type the null argument has.
    ASSERT_EQ(0, reader.start(file, static_cast<const unsigned char*>(nullptr)));
    WrdListFormatTable read;
    reader.read(read);
    reader.finish();
    std::fclose(file);

    ASSERT_EQ(written.count(), read.count());
    const WrdListFormat& back = *read.getList(0);
    EXPECT_EQ(list.listID, back.listID);
    EXPECT_EQ(list.listFlags & 0x08, back.listFlags & 0x08);
    // Checked with ASSERT because the loop below fetches levels 0 to 8 and must not run on a
    // shorter list.
    ASSERT_EQ(9u, back.getNumberOfLevelsHeld());
    // The level is printed as int(l) because a uint8_t would be streamed as a character.
    for (uint8_t l = 0; l < 9; ++l)
    {
        const WrdListLevelFormat& a = *list.getListLevel(l);
        const WrdListLevelFormat& b = *back.getListLevel(l);
        EXPECT_EQ(a.startAt, b.startAt) << int(l);
        EXPECT_EQ(a.numberFormat, b.numberFormat) << int(l);
        EXPECT_EQ(a.indentSaved, b.indentSaved) << int(l);
        EXPECT_EQ(a.indentSav, b.indentSav) << int(l);
        EXPECT_EQ(a.levelNumberPositions[0], b.levelNumberPositions[0]) << int(l);
        // A differing length stops the test here, before the loop indexes both texts by the length
        // of the first.
        ASSERT_EQ(a.getNumberTextLength(), b.getNumberTextLength()) << int(l);
        for (uint16_t i = 0; i < a.getNumberTextLength(); ++i)
            EXPECT_EQ(a.getNumberText()[i], b.getNumberText()[i]) << int(l);
        const WrdParagraphProperties& pa = a.getParagraphProperties();
        const WrdParagraphProperties& pb = b.getParagraphProperties();
        EXPECT_EQ(pa.getLeadingIndent(), pb.getLeadingIndent()) << int(l);
        EXPECT_EQ(pa.getFirstLineLeadingIndent(), pb.getFirstLineLeadingIndent()) << int(l);
        // The tab count is asserted before entry 0 is read from the list that came back.
        ASSERT_EQ(1, pb.getNumberOfTabStopsAdded()) << int(l);
        EXPECT_EQ(pa.getTabPositionAdded(0), pb.getTabPositionAdded(0)) << int(l);
        EXPECT_EQ(6, pb.getTabDescriptorAdded(0).alignment) << int(l);
    }
}

}  // namespace commands_test

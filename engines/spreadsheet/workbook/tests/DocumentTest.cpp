// The document object: edits run as transactions with undo and redo, the
// events its observers hear for edits and sheet changes, the undo stacks and
// the edit contexts; checked against a model of the two stacks over random
// walks of edits, undos and redos.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <random>

#include "engines/spreadsheet/workbook/tests/DocumentTestSupport.h"
#include "engines/spreadsheet/workbook/UndoManager.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace document_test {

using namespace ORX::TB_Engine;
using namespace zvdoc;

namespace {

// Restoring only writes a line, so the log shows which snapshot the document went back to and
// when. The log is held by reference and must outlive every memento the document still keeps.
class RecordingMemento : public TB_UiMemento
{
public:
    RecordingMemento(Log& log, const std::string& name) : m_log(log), m_name(name) {}
    void Restore() override { m_log.push_back("restore " + m_name); }

private:
    Log& m_log;
    std::string m_name;
};

// Names its snapshots "s1", "s2", ...
class RecordingMementoFactory : public TB_UiMementoFactory
{
public:
    explicit RecordingMementoFactory(Log& log) : m_log(log) {}
    TB_UiMementoPtr TakeSnapshot() override
    {
        return TB_UiMementoPtr(new RecordingMemento(m_log, "s" + std::to_string(++m_count)));
    }

private:
    Log& m_log;
    int m_count = 0;
};

// Writes into the same log as the document observer, under its own prefix, so one comparison pins
// the order of both kinds of calls. The arguments are ignored.
class RecordingUndoObserver : public UndoStackObserver
{
public:
    explicit RecordingUndoObserver(Log& log) : m_log(log) {}
    void Reset() override { m_log.push_back("undo-observer Reset"); }
    void Store(TB_Transaction*) override { m_log.push_back("undo-observer Store"); }
    void Undo(CWorkbook&) override { m_log.push_back("undo-observer Undo"); }
    void Redo(CWorkbook&) override { m_log.push_back("undo-observer Redo"); }

private:
    Log& m_log;
};

// Sets one number cell of the first sheet.
void setNumber(Tabulor_DOM& dom, int row, int col, double value, bool withContext = true)
{
    // Capturing the parameters by reference is fine because the operation runs inside Execute,
    // before this function returns.
    LambdaOperation op([&](CWorkbook& wb, TB_CompoundCommand& commands) {
        setCell(wb, commands, 0, numberCell(row, col, value));
    });
    // An empty pointer makes the edit silent: it is stored and can be undone, but observers hear
    // nothing of it. The counting context announces a cell value change and lets tests count how
    // many contexts are alive.
    TB_EditContextPtr context;
    if (withContext)
        context = new CountingContext(dom.Workbook()->Sheet(0), TCellRef(row, col));
    dom.Execute(op, context);
}

// The cell goes in with its position and is filled when the sheet has it. The caller's value stays
// untouched when the cell is absent.
bool hasCell(const ISpreadSheet& sheet, int row, int col, double* value = nullptr)
{
    TCell cell(row, col);
    if (!sheet.GetCellCopy(cell))
        return false;
    if (value)
        *value = cell.value.GetNumber();
    return true;
}

} // namespace

TEST(Document, AnEditIsStoredAndItsEventsFollowApplyUndoAndRedo)
{
    DocFixture f;
    LogObserver observer(f.log);
    f.dom.AddDocumentObserver(&observer);
    f.dom.SetUndoObserver(new RecordingUndoObserver(f.log));
    f.dom.SetMementoFactory(TB_UiMementoFactoryPtr(new RecordingMementoFactory(f.log)));
    // Drops the lines of the setup, so the comparison at the end starts with the edit itself.
    f.log.clear();

    setNumber(f.dom, 2, 3, 7.5);
    double value = 0;
    EXPECT_TRUE(hasCell(f.sheet(), 2, 3, &value));
    EXPECT_EQ(7.5, value);
    EXPECT_TRUE(f.dom.CanUndo());
    EXPECT_FALSE(f.dom.CanRedo());
    EXPECT_EQ(&f.sheet(), observer.lastSheet);

    f.dom.Undo();
    EXPECT_FALSE(hasCell(f.sheet(), 2, 3));
    EXPECT_FALSE(f.dom.CanUndo());
    EXPECT_TRUE(f.dom.CanRedo());

    // The expected log fixes an order that differs by direction. An edit is stored first and then
    // announced; undo and redo restore the snapshot, then announce the change, and tell the undo
    // observer last.
    f.dom.Redo();
    EXPECT_TRUE(hasCell(f.sheet(), 2, 3));
    // Execute never recalculates; undo restores the snapshot taken before,
    // redo the one taken after.
    EXPECT_EQ((Log{"undo-observer Store", "CellValueChanged 2,3", "restore s1", "CellValueChanged 2,3",
                   "undo-observer Undo", "restore s2", "CellValueChanged 2,3", "undo-observer Redo"}),
              f.log);
    // The observer is declared after the fixture and so destroyed before it; without this the
    // document would keep a pointer to a dead object.
    f.dom.RemoveDocumentObserver(&observer);
}

TEST(Document, AnEditThatChangesNothingOrFailsLeavesNoTrace)
{
    DocFixture f;
    LogObserver observer(f.log);
    f.dom.AddDocumentObserver(&observer);
    f.dom.SetUndoObserver(new RecordingUndoObserver(f.log));
    setNumber(f.dom, 0, 0, 1);
    f.dom.Undo();
    f.log.clear();

    // The same cell written again changes nothing: no entry, no event, and
    // the redo side stays.
    setNumber(f.dom, 4, 4, 0);
    setNumber(f.dom, 4, 4, 0);
    // One undo is enough to remove the cell, which shows that the second write of the same value
    // stored no entry of its own.
    f.dom.Undo();
    ASSERT_FALSE(hasCell(f.sheet(), 4, 4));
    f.dom.Redo();
    f.log.clear();
    // The count of living contexts is compared after each refused edit. The context is created in
    // the call itself, so an unchanged count means the document let go of it.
    const int before = CountingContext::live();
    LambdaOperation same([](CWorkbook& wb, TB_CompoundCommand& commands) {
        setCell(wb, commands, 0, numberCell(4, 4, 0));
    });
    f.dom.Execute(same, new CountingContext(&f.sheet(), TCellRef(4, 4)));
    EXPECT_TRUE(f.log.empty());
    EXPECT_EQ(before, CountingContext::live());

    // Applies one cell, then fails: the cell is taken back, nothing stored,
    // the code reaches the caller.
    const std::string snapshot = sheetSnapshot(f.sheet());
    // The failure comes after two changes, a new cell at 9,9 and an overwritten one at 4,4, so
    // taking it back has to remove one and put the old 0 back in the other.
    LambdaOperation failing([](CWorkbook& wb, TB_CompoundCommand& commands) {
        setCell(wb, commands, 0, numberCell(9, 9, 3));
        setCell(wb, commands, 0, numberCell(4, 4, 8));
        throw CsException(1234);
    });
    EXPECT_EQ(1234, codeOf([&] { f.dom.Execute(failing, new CountingContext(&f.sheet(), TCellRef())); }));
    EXPECT_EQ(snapshot, sheetSnapshot(f.sheet()));
    EXPECT_TRUE(f.log.empty());
    EXPECT_EQ(before, CountingContext::live());
    f.dom.Undo();
    // The first undo takes back the edit of 4,4, the one entry stored at this point; this one
    // meets an empty stack and must do nothing.
    f.dom.Undo();
    EXPECT_FALSE(f.dom.CanUndo());

    // A failure while taking the edit back is swallowed; the operation's own
    // code still arrives.
    class UndoFails : public TB_Command
    {
    public:
        bool Apply(CWorkbook&) override { return true; }
        bool Undo(CWorkbook&) override { throw CsException(5); }
        bool Redo(CWorkbook&) override { return true; }
    };
    // The command is added and then 77 is thrown, so taking the edit back calls an Undo that
    // throws 5. The caller must see 77, the cause, and not 5.
    LambdaOperation doubleFault([](CWorkbook&, TB_CompoundCommand& commands) {
        commands.AddCommand(new UndoFails());
        throw CsException(77);
    });
    EXPECT_EQ(77, codeOf([&] { f.dom.Execute(doubleFault, TB_EditContextPtr()); }));
    EXPECT_FALSE(f.dom.CanUndo());
    f.dom.RemoveDocumentObserver(&observer);
}

TEST(Document, AnEditWithoutContextIsUndoableAndSilent)
{
    DocFixture f;
    LogObserver observer(f.log);
    f.dom.AddDocumentObserver(&observer);
    f.log.clear();
    // The last argument leaves out the context. No undo observer is set here either, so the log
    // stays empty through edit, undo and redo.
    setNumber(f.dom, 1, 1, 5, false);
    ASSERT_TRUE(f.dom.CanUndo());
    f.dom.Undo();
    EXPECT_FALSE(hasCell(f.sheet(), 1, 1));
    f.dom.Redo();
    EXPECT_TRUE(hasCell(f.sheet(), 1, 1));
    EXPECT_TRUE(f.log.empty());
    f.dom.RemoveDocumentObserver(&observer);
}

// A document whose workbook was not created must accept every call quietly. The engine writes into
// the same log as the observer, so the empty log at the end also shows that no call was passed on
// to it.
TEST(Document, WithoutWorkbookNothingHappens)
{
    Log log;
    DefaultWorkbookStrings strings;
    RecordingEngine engine(log);
    Tabulor_DOM dom(strings, engine);
    LogObserver observer(log);
    dom.AddDocumentObserver(&observer);
    // Stays false if the operation is not even started, which the log alone could not show.
    bool ran = false;
    LambdaOperation op([&](CWorkbook&, TB_CompoundCommand&) { ran = true; });
    dom.Execute(op, TB_EditContextPtr());
    dom.Undo();
    dom.Redo();
    dom.GlobalRecalculate();
    dom.UpdateCellsIfNecessary();
    // With no workbook, recalculation reports that nothing changed.
    EXPECT_FALSE(dom.RecalculateOnCellChange(TCellRefEx()));
    EXPECT_FALSE(dom.RecalculateOnMassCellChange(CellRangeCollection()));
    dom.InsertWorksheet(text("S"), 0);
    dom.DeleteWorksheet(0);
    dom.RenameWorksheet(0, text("S"));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(nullptr, dom.Workbook());
    dom.RemoveDocumentObserver(&observer);
}

TEST(Document, SheetChangesSendTheirEventsAndDropTheUndoHistory)
{
    DocFixture f;
    LogObserver observer(f.log);
    f.dom.AddDocumentObserver(&observer);
    f.dom.SetUndoObserver(new RecordingUndoObserver(f.log));
    f.dom.InsertWorksheet(text("Two"), 1);
    // Gives the insertion below a history to drop; without an edit the check of CanUndo would
    // prove nothing.
    setNumber(f.dom, 0, 0, 1);
    f.log.clear();

    // Index 99 on a two-sheet book: the sheet lands at 2, the event says 99.
    f.dom.InsertWorksheet(text("Three"), 99);
    EXPECT_EQ(3, f.workbook().SheetCount());
    EXPECT_EQ(2, f.workbook().SheetIndex(f.workbook().Sheet(2)));
    EXPECT_TRUE(f.workbook().Sheet(2)->Name() == text("Three"));
    EXPECT_FALSE(f.dom.CanUndo());
    // The engine is set up again and the history dropped before observers hear of the new sheet,
    // and the recalculation follows, with its own event last.
    EXPECT_EQ((Log{"engine Init", "undo-observer Reset", "WorksheetInserted 99", "engine GlobalRecalculate",
                   "Recalc"}),
              f.log);

    setNumber(f.dom, 0, 0, 2);
    setNumber(f.dom, 0, 1, 2);
    // One undo after two edits leaves one entry on each side, so the deletion has to empty both
    // stacks.
    f.dom.Undo();
    ASSERT_TRUE(f.dom.CanUndo() && f.dom.CanRedo());
    f.log.clear();
    f.dom.DeleteWorksheet(1);
    EXPECT_EQ(2, f.workbook().SheetCount());
    EXPECT_FALSE(f.dom.CanUndo());
    EXPECT_FALSE(f.dom.CanRedo());
    // Deletion has two events: the first goes out before anything else happens, the second after
    // the engine and the history have been reset.
    EXPECT_EQ((Log{"WorksheetAboutToBeDeleted 1", "engine Init", "undo-observer Reset", "WorksheetDeletionComplete",
                   "engine GlobalRecalculate", "Recalc"}),
              f.log);

    f.log.clear();
    f.dom.RenameWorksheet(1, text("Renamed"));
    EXPECT_TRUE(f.workbook().Sheet(1)->Name() == text("Renamed"));
    // A rename is only announced: unlike insertion and deletion it sets up no engine, drops no
    // history and recalculates nothing.
    EXPECT_EQ(Log{"WorksheetRenamed 1"}, f.log);

    // Refused names and indices: the code, no event, nothing changed.
    f.log.clear();
    EXPECT_EQ(22544, codeOf([&] { f.dom.RenameWorksheet(0, text("Renamed")); }));
    // A colon is not allowed in a sheet name.
    EXPECT_EQ(22544, codeOf([&] { f.dom.InsertWorksheet(text("a:b"), 0); }));
    // Another sheet's name in another case (accents count); a sheet's own
    // name in another case is its new name.
    EXPECT_EQ(22544, codeOf([&] { f.dom.InsertWorksheet(text("RENAMED"), 0); }));
    EXPECT_EQ(22544, codeOf([&] { f.dom.RenameWorksheet(0, text("renamed")); }));
    // Two sheets are left, so index 2 is the first one past the end.
    EXPECT_EQ(22541, codeOf([&] { f.dom.DeleteWorksheet(2); }));
    EXPECT_EQ(22541, codeOf([&] { f.dom.DeleteWorksheet(-1); }));
    EXPECT_EQ(2, f.workbook().SheetCount());
    EXPECT_TRUE(f.log.empty());
    f.dom.RenameWorksheet(1, text("\xc9t\xe9")); // Latin-1 units
    // The same letters with upper and lower case swapped, accented ones included, so this counts
    // as the name already taken by sheet 1. "Ete" below has no accents, is a different name and
    // goes in.
    EXPECT_EQ(22544, codeOf([&] { f.dom.InsertWorksheet(text("\xe9T\xc9"), 2); }));
    f.dom.InsertWorksheet(text("Ete"), 2);
    f.dom.RenameWorksheet(1, text("\xe9T\xc9"));
    EXPECT_EQ(3, f.workbook().SheetCount());
    f.dom.RemoveDocumentObserver(&observer);
}

TEST(Document, ANewWorkbookReplacesTheOldOneAndItsHistory)
{
    DocFixture f;
    f.dom.SetUndoObserver(new RecordingUndoObserver(f.log));
    setNumber(f.dom, 0, 0, 1);
    f.log.clear();
    // Called while a workbook exists. The old one goes along with its cells and entries, and the
    // log shows the history dropped before the engine is set up for the new one.
    f.dom.CreateWorkbook();
    EXPECT_FALSE(f.dom.CanUndo());
    EXPECT_FALSE(hasCell(f.sheet(), 0, 0));
    EXPECT_EQ((Log{"undo-observer Reset", "engine Init"}), f.log);
    f.dom.DestroyWorkbook();
    EXPECT_EQ(nullptr, f.dom.Workbook());
}

TEST(Document, RecalculationIsForwardedAndAnnouncedWhenValuesChanged)
{
    DocFixture f;
    LogObserver observer(f.log);
    f.dom.AddDocumentObserver(&observer);
    f.log.clear();
    CellRangeCollection ranges(TCellRefEx(1, 1, &f.sheet()));
    // The engine's result is still false here: the call reaches the engine, but no Recalc event
    // follows.
    EXPECT_FALSE(f.dom.RecalculateOnCellChange(TCellRefEx(1, 2, &f.sheet())));
    EXPECT_FALSE(f.dom.RecalculateOnMassCellChange(ranges));
    f.engine.recalcResult = true;
    EXPECT_TRUE(f.dom.RecalculateOnCellChange(TCellRefEx(1, 2, &f.sheet())));
    EXPECT_TRUE(f.dom.RecalculateOnMassCellChange(ranges));
    // Passed on without an event even though the engine would now report changes, while
    // GlobalRecalculate announces itself without asking for a result.
    f.dom.UpdateCellsIfNecessary();
    f.dom.GlobalRecalculate();
    EXPECT_EQ((Log{"engine RecalculateOnCellChange 1,2", "engine RecalculateOnMassCellChange 1",
                   "engine RecalculateOnCellChange 1,2", "Recalc", "engine RecalculateOnMassCellChange 1", "Recalc",
                   "engine RecalculateIfNecessary", "engine GlobalRecalculate", "Recalc"}),
              f.log);
    f.dom.RemoveDocumentObserver(&observer);
}

TEST(Document, ObserversHearEventsInOrderAndMayLeaveWhileHearing)
{
    DocFixture f;
    LogObserver a(f.log, "a");
    LogObserver b(f.log, "b");
    LogObserver c(f.log, "c");
    // Removing an observer that was not added, or a null one, returns false and changes nothing.
    EXPECT_FALSE(f.dom.RemoveDocumentObserver(&a));
    EXPECT_FALSE(f.dom.RemoveDocumentObserver(nullptr));
    f.dom.AddDocumentObserver(nullptr);
    f.dom.AddDocumentObserver(&a);
    f.dom.AddDocumentObserver(&b);
    // An observer added twice is kept twice and hears each event twice, at both of its places: a,
    // b, a.
    f.dom.AddDocumentObserver(&a);
    f.log.clear();
    f.dom.GlobalRecalculate();
    EXPECT_EQ((Log{"engine GlobalRecalculate", "a Recalc", "b Recalc", "a Recalc"}), f.log);

    // The first occurrence goes: b, then a.
    EXPECT_TRUE(f.dom.RemoveDocumentObserver(&a));
    f.log.clear();
    f.dom.GlobalRecalculate();
    EXPECT_EQ((Log{"engine GlobalRecalculate", "b Recalc", "a Recalc"}), f.log);

    // b removes itself and a while hearing; c, added meanwhile, hears the
    // next event only.
    b.onEvent = [&] {
        f.dom.RemoveDocumentObserver(&b);
        f.dom.RemoveDocumentObserver(&a);
        f.dom.AddDocumentObserver(&c);
    };
    f.log.clear();
    f.dom.GlobalRecalculate();
    f.dom.GlobalRecalculate();
    EXPECT_EQ((Log{"engine GlobalRecalculate", "b Recalc", "engine GlobalRecalculate", "c Recalc"}), f.log);
    f.dom.RemoveDocumentObserver(&c);
}

TEST(UndoStacks, AFullStackDropsItsOldestAndEmptyOnesRefuse)
{
    // Declared outside the block below, because the items still held by the stack write into it
    // when the stack is destroyed.
    Log log;
    struct Item
    {
        Item(Log& l, int n) : log(l), number(n) {}
        ~Item() { log.push_back("deleted " + std::to_string(number)); }
        Log& log;
        int number;
    };
    {
        SizeLimitedPointerStack<Item, 15, DefaultOwnershipPolicy> stack;
        EXPECT_EQ(22543, codeOf([&] { stack.top(); }));
        EXPECT_EQ(22543, codeOf([&] { stack.pop(); }));
        // The sixteenth push goes over the limit of 15: item 1 at the bottom is deleted, and items
        // 2 to 16 remain.
        for (int i = 1; i <= 16; ++i)
            stack.push(new Item(log, i));
        EXPECT_EQ(15u, stack.size());
        EXPECT_EQ(Log{"deleted 1"}, log);
        EXPECT_EQ(16, stack.top()->number);
        Item* top = stack.top();
        // Popping takes the item off without deleting it: the log still has its single line, and
        // the item now belongs to the caller, who deletes it.
        stack.pop();
        EXPECT_TRUE(log.size() == 1u);
        delete top;
        log.clear();
        stack.push(new Item(log, 17));
        Item* second = stack.top();
        stack.pop();
        delete second;
        // Items 16 and 17 are gone by now, so the lines that follow come from the destructor
        // alone: 2 to 15, fourteen in all.
        log.clear();
    }
    // The destructor deletes bottom first.
    ASSERT_EQ(14u, log.size());
    EXPECT_EQ("deleted 2", log.front());
    EXPECT_EQ("deleted 15", log.back());
}

TEST(UndoStacks, TheSixteenthEditDropsTheFirstAndANewEditEmptiesRedo)
{
    DocFixture f;
    const int before = CountingContext::live();
    for (int i = 0; i < 16; ++i)
        setNumber(f.dom, i, 0, i + 1);
    // Each stored edit holds one context, so the sixteenth edit must have released the context of
    // the first.
    EXPECT_EQ(before + 15, CountingContext::live());
    int undone = 0;
    while (f.dom.CanUndo())
    {
        f.dom.Undo();
        ++undone;
    }
    // The bound counts entries, so the edit of row 0 has fallen out and its cell outlasts every
    // undo.
    EXPECT_EQ(15, undone);
    // The first edit can no longer be taken back.
    EXPECT_TRUE(hasCell(f.sheet(), 0, 0));
    EXPECT_FALSE(hasCell(f.sheet(), 1, 0));
    // Of 15 undone edits, 12 are redone and 3 undone again, which leaves 9 to undo and 6 to redo.
    // The new edit empties the redo side and makes it 10 entries, so 10 living contexts.
    for (int i = 0; i < 12; ++i)
        f.dom.Redo();
    for (int i = 0; i < 3; ++i)
        f.dom.Undo();
    setNumber(f.dom, 40, 0, 1);
    EXPECT_FALSE(f.dom.CanRedo());
    EXPECT_EQ(before + 10, CountingContext::live());
}

TEST(UndoStacks, AFailingUndoLeavesTheEditOnTheUndoSide)
{
    DocFixture f;
    LogObserver observer(f.log);
    f.dom.AddDocumentObserver(&observer);
    // Its Undo throws for as long as the flag is set. The flag is a reference to a local of the
    // test, so the same stored command can be made to work later.
    struct Flaky : TB_Command
    {
        explicit Flaky(bool& f) : fail(f) {}
        bool Apply(CWorkbook&) override { return true; }
        bool Undo(CWorkbook&) override
        {
            if (fail)
                throw CsException(31);
            return true;
        }
        bool Redo(CWorkbook&) override { return true; }
        bool& fail;
    };
    bool fail = true;
    LambdaOperation op([&](CWorkbook& wb, TB_CompoundCommand& commands) {
        setCell(wb, commands, 0, numberCell(3, 3, 1));
        commands.AddCommand(new Flaky(fail));
    });
    f.dom.Execute(op, new CountingContext(&f.sheet(), TCellRef(3, 3)));
    f.log.clear();
    // Unlike a failure while a failed edit is taken back inside Execute, this one reaches the
    // caller. The entry must not move to the redo side and no event may go out, so the undo can be
    // tried again.
    EXPECT_EQ(31, codeOf([&] { f.dom.Undo(); }));
    EXPECT_TRUE(f.dom.CanUndo());
    EXPECT_FALSE(f.dom.CanRedo());
    EXPECT_TRUE(f.log.empty());
    fail = false;
    // The second attempt runs the same entry, now with the flag cleared, and has to remove the
    // cell and move the entry over.
    f.dom.Undo();
    EXPECT_FALSE(hasCell(f.sheet(), 3, 3));
    EXPECT_TRUE(f.dom.CanRedo());
    f.dom.RemoveDocumentObserver(&observer);
}

TEST(EditContexts, EachGivesItsEventsForApplyUndoAndRedo)
{
    DocFixture f;
    ISpreadSheet* sheet = &f.sheet();
    CellRangeCollectionPtr ranges(new CellRangeCollection());
    // Rows 10 to 12 across columns 0 to 255, three whole rows, in line with the "10+3" of the row
    // contexts below.
    ranges->push_back(TCellRangeEx(TCellRange(10, 0, 12, 255), sheet, sheet));
    const std::string r = "[10,0:12,255]";
    struct Case
    {
        // A bare pointer, handed over to the document by Execute, so each case can be run only
        // once.
        TB_EditContext* context;
        std::string apply, undo, redo;
    };
    const std::vector<Case> cases = {
        {new TB_EditContext_EditCellValue(sheet, TCellRef(1, 2)), "CellValueChanged 1,2", "CellValueChanged 1,2",
         "CellValueChanged 1,2"},
        {new TB_EditContext_Paste(sheet, TCellRange(1, 2, 3, 4)), "RangeValuesChanged 1,2:3,4",
         "RangeValuesChanged 1,2:3,4", "RangeValuesChanged 1,2:3,4"},
        {new TB_EditContext_ModifyValues(sheet, ranges), "ValuesChanged " + r, "ValuesChanged " + r,
         "ValuesChanged " + r},
        {new TB_EditContext_ModifyFormat(sheet, ranges), "FormatChanged " + r, "FormatChanged " + r,
         "FormatChanged " + r},
        {new TB_EditContext_ChangeRowOrColumnSize(sheet, ranges), "RowOrColumnSizeChanged " + r,
         "RowOrColumnSizeChanged " + r, "RowOrColumnSizeChanged " + r},
        {new TB_EditContext_InsertRow(sheet, 10, 3, ranges), "RowInserted 10+3 " + r, "RowDeleted 10+3 " + r,
         "RowInserted 10+3 " + r},
        {new TB_EditContext_DeleteRow(sheet, 10, 3, ranges), "RowDeleted 10+3 " + r, "RowInserted 10+3 " + r,
         "RowDeleted 10+3 " + r},
        {new TB_EditContext_InsertColumn(sheet, 2, 1, ranges), "ColumnInserted 2+1 " + r,
         "ColumnDeleted 2+1 " + r, "ColumnInserted 2+1 " + r},
        {new TB_EditContext_DeleteColumn(sheet, 2, 1, ranges), "ColumnDeleted 2+1 " + r,
         "ColumnInserted 2+1 " + r, "ColumnDeleted 2+1 " + r},
    };
    LogObserver observer(f.log);
    f.dom.AddDocumentObserver(&observer);
    for (const Case& c : cases)
    {
        // Through the document: the same context serves all three.
        LambdaOperation op([](CWorkbook& wb, TB_CompoundCommand& commands) {
            // The operation sets just one cell whatever the context says, as the events come from
            // the context and not from the commands. Inserting contexts announce a deletion on
            // undo, and deleting ones an insertion.
            setCell(wb, commands, 0, numberCell(0, 0, 1));
        });
        f.log.clear();
        f.dom.Execute(op, c.context);
        f.dom.Undo();
        f.dom.Redo();
        // Leaves the cell absent for the next case. If it stayed, writing the same value again
        // would change nothing, and that case would store no edit and send no event.
        f.dom.Undo();
        EXPECT_EQ((Log{c.apply, c.undo, c.redo, c.undo}), f.log) << c.apply;
        EXPECT_EQ(sheet, observer.lastSheet) << c.apply;
        // Only contexts that carry a range collection print brackets. For those, observers must
        // get the very collection passed in, which is compared by address.
        if (c.apply.find('[') != std::string::npos)
        {
            EXPECT_EQ(ranges.get(), observer.lastRanges) << c.apply;
        }
    }
    f.dom.RemoveDocumentObserver(&observer);
}

TEST(UndoModelCheck, RandomWalksMatchAModelOfTwoBoundedStacks)
{
    // A fixed seed, so a failing walk can be repeated from the walk and step numbers in the
    // message.
    std::mt19937 random(46);
    for (int walk = 0; walk < 1000; ++walk)
    {
        DocFixture f;
        const int base = CountingContext::live();
        // The model: the snapshot before each stored edit and after it.
        struct Entry
        {
            std::string before, after;
        };
        std::deque<Entry> undo, redo;
        for (int step = 0; step < 40; ++step)
        {
            // Half of the steps are edits, three in ten are undos and two in ten redos, so entries
            // pile up on the undo side over a walk.
            const int choice = static_cast<int>(random() % 10);
            if (choice < 5)
            {
                const std::string before = sheetSnapshot(f.sheet());
                // Few cells, values and formats, so that many edits write what is already there
                // and the case of an edit without effect comes up often.
                const int row = static_cast<int>(random() % 4);
                const int col = static_cast<int>(random() % 3);
                const double value = static_cast<double>(random() % 3);
                const int format = static_cast<int>(random() % 3);
                LambdaOperation op([&](CWorkbook& wb, TB_CompoundCommand& commands) {
                    setCell(wb, commands, 0, numberCell(row, col, value));
                    TB_Command* command = new TB_Command_SetCellFormat(0, TCellRef((row + 1) % 4, col), format);
                    // Only a command that changed something is added, and the compound command
                    // then takes it over; one without effect stays with this code and is deleted
                    // here.
                    if (command->Apply(wb))
                        commands.AddCommand(command);
                    else
                        delete command;
                });
                f.dom.Execute(op, new CountingContext(&f.sheet(), TCellRef(row, col)));
                const std::string after = sheetSnapshot(f.sheet());
                // An edit that leaves the sheet as it was stores nothing and keeps the redo side,
                // so the model changes only when the snapshots differ.
                if (after != before)
                {
                    redo.clear();
                    undo.push_back(Entry{before, after});
                    if (undo.size() > 15)
                        undo.pop_front();
                }
            }
            else if (choice < 8)
            {
                // Called even when the model is empty, to check that the call does nothing then.
                f.dom.Undo();
                if (!undo.empty())
                {
                    EXPECT_EQ(undo.back().before, sheetSnapshot(f.sheet()));
                    redo.push_back(undo.back());
                    undo.pop_back();
                }
            }
            else
            {
                f.dom.Redo();
                if (!redo.empty())
                {
                    // Redo must bring back the state after the edit, undo the one before it, hence
                    // the two snapshots in each entry.
                    EXPECT_EQ(redo.back().after, sheetSnapshot(f.sheet()));
                    undo.push_back(redo.back());
                    redo.pop_back();
                }
            }
            ASSERT_EQ(!undo.empty(), f.dom.CanUndo()) << walk << " " << step;
            ASSERT_EQ(!redo.empty(), f.dom.CanRedo()) << walk << " " << step;
            // One context for each entry on either side. A higher count means a dropped edit was
            // kept alive, a lower one that a stored edit lost its context.
            ASSERT_EQ(base + static_cast<int>(undo.size() + redo.size()), CountingContext::live())
                << walk << " " << step;
        }
    }
}

TEST(Document, ACompoundOperationRunsItsPartsAsOneEdit)
{
    DocFixture f;
    Log order;
    TB_CompoundOperation both;
    both.AppendOperation(new LambdaOperation([&](CWorkbook& wb, TB_CompoundCommand& commands) {
        order.push_back("first");
        setCell(wb, commands, 0, numberCell(0, 0, 1));
    }));
    // A null part must be skipped: the parts before and after it still run, in the order they were
    // added.
    both.AppendOperation(nullptr);
    both.AppendOperation(new LambdaOperation([&](CWorkbook& wb, TB_CompoundCommand& commands) {
        order.push_back("second");
        setCell(wb, commands, 0, numberCell(0, 0, 2));
        setCell(wb, commands, 0, numberCell(1, 0, 3));
    }));
    f.dom.Execute(both, TB_EditContextPtr());
    EXPECT_EQ((Log{"first", "second"}), order);
    double value = 0;
    EXPECT_TRUE(hasCell(f.sheet(), 0, 0, &value));
    // The second part works on what the first one left, so its value for the shared cell wins.
    EXPECT_EQ(2, value);
    // One undo takes back all three writes of both parts, including the cell written twice, and
    // leaves the sheet empty with nothing more to undo.
    f.dom.Undo();
    EXPECT_EQ(0, f.sheet().GetCellCount());
    EXPECT_FALSE(f.dom.CanUndo());
}

}  // namespace document_test

// The spreadsheet editor's controller, engine proxy, change and undo
// observers and mementos over a blank workbook: command states, the calls
// the screen and sheet view receive (in order, from the main thread and
// from a serial queue), edits, formats, undo and redo.
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/spreadsheet/core/CellData.h"
#include "apps/spreadsheet/core/ChangesObserver.h"
#include "apps/spreadsheet/core/EngineProxy.h"
#include "apps/spreadsheet/core/TabulorContainer.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TB_DocEvent.h"
#include "engines/spreadsheet/workbook/TB_Operation_MultiCellsBase.h"
#include "engines/spreadsheet/workbook/Tabulor_DOM.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/ui/PfColor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace controller_test {

using namespace ORX::TB_Engine;
using namespace ORX::TB_App;

CsString cs(const char* text)
{
    CsString s;
    s.append(text);
    return s;
}

std::string narrow(const CsString* s)
{
    std::string out;
    if (s)
        for (uint32_t i = 0; i < s->m_ulCount; ++i)
            out += s->m_pBuffer[i] < 128 ? static_cast<char>(s->m_pBuffer[i]) : '?';
    return out;
}

std::string join(const std::vector<std::string>& calls)
{
    std::string out;
    for (const std::string& c : calls)
        out += (out.empty() ? "" : " ") + c;
    return out;
}

// A blank workbook attached to a controller with a recording container, and
// the commands the screen registers.
class Editor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetDefaultLocale("en_US");
        SetDefaultTimeZone("Etc/UTC");
        ASSERT_TRUE(
            ZVLoadTabulorViewerBundle(std::string(ZV_SOURCE_DIR) + "/apps/spreadsheet/resources/TabulorViewerRes"));
        m_list = CommandList::create();
        for (uint32_t id : {51u, 52u, 53u, 54u, 61u, 62u, 81u, 82u})
            m_list->addCommandWithCommandId(pf::make<CommandController>(CommandController::kTypePlain), id);
        m_document.CreateEmptyDOM();
        m_controller.SetContainer(&m_container);
        m_controller.SetDocument(&m_document);
        settle();
    }
    void TearDown() override
    {
        m_controller.Reset();
        settle();
    }

    // Runs what was posted to the main thread, then hands the calls over.
    std::string calls()
    {
        settle();
        return join(m_container.takeCalls());
    }
    void settle() { pf::RunLoop::main().runUntilIdle(); }

    std::string states()
    {
        std::string out;
        for (uint32_t id : {51u, 52u, 53u, 54u, 61u, 62u, 81u, 82u})
            out += std::string(out.empty() ? "" : " ") +
                   (m_list->getCommandByCommandId(id)->state() == CommandController::kStateNormal ? "on" : "off");
        return out;
    }

    EngineProxy& engine() { return *m_controller.Engine(); }
    TabulorModel& model() { return *m_controller.Model(); }
    ISpreadSheet& sheet() { return *model().ActiveSheet(); }

    void at(int row, int col)
    {
        m_controller.SetActiveCell(TCellRef(row, col), false);
        m_controller.SetSelectedRange(TCellRange(row, col, row, col));
    }
    bool type(int row, int col, const char* text)
    {
        at(row, col);
        CsString error;
        return engine().ChangeCellValue(cs(text), error);
    }
    std::string shown(int row, int col)
    {
        CellData data;
        if (!model().RequestCellData(TCellRefEx(row, col, model().ActiveSheet()), data))
            return "-";
        return narrow(data.text) + (data.wrapText ? " wrap" : "");
    }
    int columnWidth(int col)
    {
        const TRowColInfo* info = sheet().Columns().Find(col);
        return info ? info->size : -1;
    }
    int rowHeight(int row)
    {
        const TRowColInfo* info = sheet().Rows().Find(row);
        return info ? info->size : -1;
    }

    pf::Ref<CommandList> m_list;
    TabulorDocument m_document;
    RecordingContainer m_container;
    TabulorController m_controller;
};

TEST_F(Editor, CommandStatesFollowTheSelection)
{
    // Columns 51 52 53 54 61 62 (insert rows above, below, columns left,
    // right, delete rows, columns), then undo and redo.
    const struct
    {
        TCellRange range;
        const char* states;
    } cases[] = {
        {TCellRange(0, 2, 65535, 2), "off off on on off on"},   // all of column C
        {TCellRange(4, 0, 4, 255), "on on off off on off"},     // all of row 5
        {TCellRange(0, 0, 65535, 255), "off off off off off off"}, // the whole sheet
        {TCellRange(1, 1, 2, 2), "on on on on off off"},        // B2:C3
        {TCellRange(0, 2, 65534, 2), "on on on on off off"},    // one row short of whole
    };
    for (const auto& c : cases)
    {
        m_controller.SetSelectedRange(c.range);
        EXPECT_EQ(states().substr(0, std::string(c.states).size()), c.states)
            << c.range.topLeft.row << "," << c.range.topLeft.col;
    }
    // A sheet that cannot take another row (the last row used) keeps the row
    // insertions off whatever is selected.
    ASSERT_TRUE(type(65535, 0, "last"));
    for (const auto& c : {TCellRange(1, 1, 2, 2), TCellRange(4, 0, 4, 255)})
    {
        m_controller.SetSelectedRange(c);
        EXPECT_EQ(states().substr(0, 7), "off off");
    }
    // The edit refreshed undo and redo.
    EXPECT_EQ(states().substr(states().size() - 6), "on off");
}

TEST_F(Editor, AttachingAndMovingAnnounceInOrder)
{
    EXPECT_FALSE(m_controller.IsDirty());
    const TCellRange selected = model().GetSelectedRange();
    const TCellRefEx active = m_controller.ActiveCell();
    EXPECT_EQ(selected, TCellRange(active.row, active.col, active.row, active.col));
    EXPECT_EQ(calls(), "");

    m_controller.SetActiveCell(TCellRef(3, 4), false);
    EXPECT_EQ(calls(), "updateFormulaBar updateFontPicker updateAlignmentComponent");
    m_controller.SetActiveCell(TCellRef(3, 4), true);
    EXPECT_EQ(calls(), "updateFormulaBar updateFontPicker applyAlignment updateAlignmentComponent");
    EXPECT_EQ(model().GetSelectedRange(), selected); // the selection did not follow

    // On the main thread the selection's redraw comes on a later turn.
    m_controller.SetSelectedRange(TCellRange(1, 1, 2, 2));
    EXPECT_EQ(join(m_container.takeCalls()),
              "updateFormulaBar updateFontPicker sheetView.selectionDidChanged");
    EXPECT_EQ(calls(), "sheetView.selectionInvalidate");

    // A second document without a reset is refused.
    EXPECT_THROW(engine().SetDocument(&m_document), CsException);
}

TEST_F(Editor, ColumnWidthsAndRowHeights)
{
    m_controller.SetSelectedRange(TCellRange(0, 2, 65535, 4)); // C:E whole
    m_controller.ChangeColumnWidth(2000, 3);
    EXPECT_EQ(columnWidth(2), 2000);
    EXPECT_EQ(columnWidth(3), 2000);
    EXPECT_EQ(columnWidth(4), 2000);
    EXPECT_EQ(columnWidth(1), -1);
    m_controller.SetSelectedRange(TCellRange(1, 1, 8, 4)); // B2:E9
    m_controller.ChangeColumnWidth(3000, 3);
    EXPECT_EQ(columnWidth(2), 2000);
    EXPECT_EQ(columnWidth(3), 3000);
    m_controller.SetSelectedRange(TCellRange(2, 0, 3, 255)); // rows 3-4 whole
    m_controller.ChangeRowHeight(500, 3);
    EXPECT_EQ(rowHeight(2), 500);
    EXPECT_EQ(rowHeight(3), 500);
    m_controller.ChangeRowHeight(700, 9); // outside the selection: row 10 alone
    EXPECT_EQ(rowHeight(9), 700);
    EXPECT_EQ(rowHeight(4), -1);

    // A width given to single cells changes nothing and is still an edit.
    m_controller.SetDirty(false);
    CellRangeCollectionPtr cells = m_controller.CurrentSelection();
    m_controller.SetSelectedRange(TCellRange(1, 1, 1, 1));
    engine().SetSelectionColumnWidth(900, m_controller.CurrentSelection());
    EXPECT_EQ(columnWidth(1), -1);
    EXPECT_TRUE(m_controller.IsDirty());
}

TEST_F(Editor, InsertionsCopyTheRightNeighbour)
{
    // Rows 5 and 6 (indexes 4, 5) of their own heights; rows 3-5 selected.
    m_controller.SetSelectedRange(TCellRange(4, 0, 4, 255));
    m_controller.ChangeRowHeight(500, 4);
    m_controller.SetSelectedRange(TCellRange(5, 0, 5, 255));
    m_controller.ChangeRowHeight(700, 5);
    ASSERT_TRUE(type(5, 0, "below"));
    m_controller.SetSelectedRange(TCellRange(2, 0, 4, 0));
    engine().InsertRowsAfter();
    // Three rows at 6: they take the height of the row that was below.
    EXPECT_EQ(rowHeight(5), 700);
    EXPECT_EQ(rowHeight(7), 700);
    EXPECT_EQ(rowHeight(4), 500);
    EXPECT_EQ(shown(8, 0), "below");
    engine().Undo();
    EXPECT_EQ(shown(5, 0), "below");

    // Before a selection at row 1: nothing above to copy.
    m_controller.SetSelectedRange(TCellRange(0, 0, 0, 255));
    m_controller.ChangeRowHeight(900, 0);
    m_controller.SetSelectedRange(TCellRange(0, 0, 1, 0));
    engine().InsertRowsBefore();
    EXPECT_EQ(rowHeight(0), -1);
    EXPECT_EQ(rowHeight(1), -1);
    EXPECT_EQ(rowHeight(2), 900);

    // Columns: after B:C the new ones copy D; deleting all 256 columns of
    // a whole-row selection is taken.
    m_controller.SetSelectedRange(TCellRange(0, 3, 65535, 3));
    m_controller.ChangeColumnWidth(1800, 3);
    m_controller.SetSelectedRange(TCellRange(0, 1, 0, 2));
    engine().InsertColumnsAfter();
    EXPECT_EQ(columnWidth(3), 1800);
    EXPECT_EQ(columnWidth(4), 1800);
    EXPECT_EQ(columnWidth(5), 1800);
    ASSERT_TRUE(type(3, 3, "x"));
    m_controller.SetSelectedRange(TCellRange(3, 0, 3, 255));
    EXPECT_NO_THROW(engine().DeleteColumns());
    EXPECT_EQ(shown(3, 3), "-");
}

TEST_F(Editor, TypedValuesAndRefusals)
{
    ASSERT_TRUE(type(0, 0, "21"));
    ASSERT_TRUE(type(0, 1, "=A1*2"));
    EXPECT_EQ(shown(0, 1), "42");
    ASSERT_TRUE(type(0, 0, "5"));
    EXPECT_EQ(shown(0, 1), "10");

    // A formula that does not parse: refused, cell, undo stack and dirty
    // flag as they were.
    m_controller.SetDirty(false);
    at(0, 1);
    CsString error;
    EXPECT_FALSE(engine().ChangeCellValue(cs("=SUM(A1"), error));
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(error.m_pBuffer), error.m_ulCount),
              TabulorLocalizedString(u"CantSetCellContent"));
    EXPECT_NE(narrow(&error), "CantSetCellContent");
    EXPECT_FALSE(m_controller.IsDirty());
    EXPECT_EQ(shown(0, 1), "10");
    engine().Undo(); // the 5 goes, not a refused edit
    EXPECT_EQ(shown(0, 0), "21");
    EXPECT_EQ(shown(0, 1), "42");
    engine().Redo();

    // Past what a cell holds in either file format: refused before the engine.
    const std::string longest(32767, 'x');
    EXPECT_TRUE(type(4, 0, longest.c_str()));
    EXPECT_FALSE(type(4, 1, (longest + "x").c_str()));
    EXPECT_EQ(shown(4, 1), "-");

    // A line feed wraps the cell in the same step.
    ASSERT_TRUE(type(2, 2, "two\nlines"));
    EXPECT_EQ(shown(2, 2), "two\nlines wrap");
    engine().Undo();
    EXPECT_EQ(shown(2, 2), "-");
    engine().Redo();
    EXPECT_EQ(shown(2, 2), "two\nlines wrap");
}

TEST_F(Editor, UndoPutsTheSelectionBack)
{
    m_controller.SetActiveCell(TCellRef(1, 1), false);
    m_controller.SetSelectedRange(TCellRange(1, 1, 2, 2));
    engine().SetCellColor(0x0000FF);
    calls();
    m_controller.SetActiveCell(TCellRef(8, 5), false);
    m_controller.SetSelectedRange(TCellRange(8, 5, 8, 5));
    calls();
    engine().Undo();
    EXPECT_EQ(m_controller.ActiveCell().row, 1);
    EXPECT_EQ(m_controller.ActiveCell().col, 1);
    EXPECT_EQ(model().GetSelectedRange(), TCellRange(1, 1, 2, 2));
    const std::string undone = calls();
    EXPECT_EQ(undone.substr(0, undone.find(" sheetView.invalidateCache")),
              "updateFormulaBar updateFontPicker updateAlignmentComponent updateFormulaBar updateFontPicker "
              "sheetView.selectionDidChanged");
    EXPECT_NE(undone.find("sheetView.scrollToActiveCellIfNeeded"), std::string::npos);
    EXPECT_EQ(undone.find("registerUndoOperation"), std::string::npos);

    // An edit that changes nothing keeps no step and tells nobody.
    engine().Redo();
    calls();
    engine().SetSelectionColumnWidth(900, m_controller.CurrentSelection()); // single cells: no change
    EXPECT_EQ(calls().find("registerUndoOperation"), std::string::npos);
    engine().ClearCellColor();
    EXPECT_NE(calls().find("registerUndoOperation"), std::string::npos);
}

TEST_F(Editor, FormatQueriesAndCommands)
{
    at(1, 1);
    uint32_t rgb = 7;
    EXPECT_FALSE(engine().GetActiveCellColor(rgb));
    EXPECT_EQ(rgb, 7u);
    const std::vector<pf::Color> palette = {pf::Color{1, 1, 1, 1}, pf::Color{254.9 / 255, 0, 0, 1},
                                            pf::Color{0, 0, 1, 1}};
    EXPECT_EQ(engine().GetActiveCellColorIndexInTable(palette), -1); // no fill, white listed
    engine().SetCellColor(0x0000FE);                                 // red 254
    EXPECT_TRUE(engine().GetActiveCellColor(rgb));
    EXPECT_EQ(rgb, 0x0000FEu);
    EXPECT_EQ(engine().GetActiveCellColorIndexInTable(palette), 1); // 254.9 truncates to 254
    engine().SetCellColor(0x123456);
    EXPECT_EQ(engine().GetActiveCellColorIndexInTable(palette), -2);
    engine().ClearCellColor();
    EXPECT_FALSE(engine().GetActiveCellColor(rgb));
    EXPECT_FALSE(engine().GetActiveCellFontColor(rgb));
    engine().SetFontColor(0xFF0000);
    EXPECT_EQ(engine().GetActiveCellFontColorIndexInTable(palette), 2);
    engine().ClearFontColor();
    EXPECT_EQ(engine().GetActiveCellFontColorIndexInTable(palette), -1);

    // Bold from exactly 700 only.
    Tabulor_DOM& dom = *m_document.GetDom();
    TB_Operation_FontWeight semi(model().ActiveIndex(), m_controller.CurrentSelection(), 600);
    dom.Execute(semi, TB_EditContextPtr());
    EXPECT_FALSE(engine().IsBold());
    engine().ToggleBold();
    EXPECT_EQ(engine().GetActiveCellFont().weight, 700);
    engine().ToggleBold();
    EXPECT_EQ(engine().GetActiveCellFont().weight, 400);
    engine().ToggleItalic();
    EXPECT_TRUE(engine().IsItalic());

    // Names compare with letter case; no change runs nothing.
    const std::string name = narrow(&static_cast<const CsString&>(engine().GetFontName()));
    EXPECT_EQ(name, "Arial");
    m_controller.SetDirty(false);
    const CsString same = cs("Arial");
    engine().SetFont(&same, engine().GetFontHeight());
    engine().SetFont(nullptr, 0);
    EXPECT_FALSE(m_controller.IsDirty());
    const CsString lower = cs("arial");
    engine().SetFont(&lower, 0);
    EXPECT_EQ(narrow(&static_cast<const CsString&>(engine().GetFontName())), "arial");
    EXPECT_TRUE(m_controller.IsDirty());
    const CsString times = cs("Times New Roman");
    engine().SetFont(&times, 280);
    EXPECT_EQ(engine().GetFontHeight(), 280);
    engine().Undo();
    EXPECT_EQ(engine().GetFontHeight(), 200);
    EXPECT_EQ(narrow(&static_cast<const CsString&>(engine().GetFontName())), "arial");
    // The name stays in the table after the undo.
    EXPECT_GE(m_document.GetWorkbook()->FontNameTable().FindByValue(times), 0);

    engine().SetAlignment(TCellFormat::EHorCentre, TCellFormat::EVerTop, true);
    const TCellFormat format = engine().GetActiveCellFormat();
    EXPECT_EQ(format.horAlign, TCellFormat::EHorCentre);
    EXPECT_EQ(format.verAlign, TCellFormat::EVerTop);
    engine().SetNumberFormat(cs("0.00%"));
    CsString code;
    model().GetActiveCellNumberFormatString(code);
    EXPECT_EQ(narrow(&code), "0.00%");
    ASSERT_TRUE(type(1, 1, "0.5"));
    EXPECT_EQ(shown(1, 1), "50.00% wrap");
    engine().Clear(true, false);
    EXPECT_EQ(shown(1, 1), "0.5");
    engine().Clear(false, true);
    EXPECT_EQ(shown(1, 1), "-");
}

// The calls of one edit in order, run on a serial queue as the screen runs
// it: the work lock is held on the queue and let go while it waits.
TEST_F(Editor, ChangeEventsFromTheQueueAndTheMainThread)
{
    pf::OperationQueue queue(1);
    pf::RecursiveLock& lock = m_document.WorkLock();
    // Whether the edit waited for the main thread, and every call it waited
    // for found the lock free there (looked at inside the call, while the
    // queue waits: a look between turns of the loop raced the queue).
    auto onQueue = [&](const std::function<void()>& fn) {
        int waited = 0, free = 0;
        m_container.setSink([&](const std::string& line) {
            if (line.find("<- queue waited") == std::string::npos)
                return;
            ++waited;
            if (lock.tryLock())
            {
                ++free;
                lock.unlock();
            }
        });
        pf::Ref<pf::Operation> op = queue.addOperation([&](pf::Operation&) {
            TabulorWorkLock held(lock);
            fn();
        });
        while (!op->isFinished())
            pf::RunLoop::main().runOnce(0.01);
        m_container.setSink(nullptr);
        return waited > 0 && free == waited;
    };
    ASSERT_TRUE(type(4, 0, "moves"));
    m_controller.SetSelectedRange(TCellRange(2, 0, 2, 0));
    calls();
    EXPECT_TRUE(onQueue([&] { engine().InsertRowsBefore(); }));
    // The undo controls' refresh, posted first, runs first.
    EXPECT_EQ(calls(), "registerUndoOperation sheetView.CalcRowsPositions updateFormulaBar stopOperation "
                       "sheetView.invalidateCache sheetView.invalidate");
    // On the main thread the waits off-main become later turns.
    engine().DeleteRows();
    EXPECT_EQ(calls(), "updateFormulaBar stopOperation sheetView.invalidateCache sheetView.invalidate "
                       "registerUndoOperation sheetView.CalcRowsPositions");
    EXPECT_TRUE(onQueue([&] { ASSERT_TRUE(type(0, 0, "1")); }));
    const std::string typed = calls();
    EXPECT_NE(typed.find("registerUndoOperation updateFormulaBar sheetView.invalidateCache sheetView.invalidate"),
              std::string::npos)
        << typed;

    // Events handed over directly: the positions each rebuilds.
    ChangesObserver observer(&m_controller, m_document.GetDom());
    const struct
    {
        TCellRange range;
        const char* sized;  // size changed
        const char* values; // a block's values changed
    } cases[] = {
        {TCellRange(0, 2, 65535, 4), "sheetView.CalcColsPositions:2",
         "sheetView.CalcColsPositions:2"},
        {TCellRange(1, 1, 3, 3), "sheetView.CalcColsPositions:1 sheetView.CalcRowsPositions:1:3", ""},
        {TCellRange(4, 0, 6, 255), "sheetView.CalcRowsPositions:4:6", "sheetView.CalcRowsPositions:4:6"},
        {TCellRange(0, 0, 65535, 255), "sheetView.CalcColsPositions:0 sheetView.CalcRowsPositions:0:65535",
         "sheetView.CalcColsPositions:0 sheetView.CalcRowsPositions:0:65535"},
    };
    for (const auto& c : cases)
    {
        CellRangeCollectionPtr ranges(new CellRangeCollection());
        ranges->push_back(TCellRangeEx(c.range, model().ActiveSheet(), model().ActiveSheet()));
        observer.ReceiveAndKeep(TB_DocEvent_RowOrColumnSizeChanged(model().ActiveSheet(), ranges));
        EXPECT_EQ(calls(), std::string(c.sized) +
                               " sheetView.invalidateCache sheetView.resizeCellEditView sheetView.invalidate");
        observer.ReceiveAndKeep(TB_DocEvent_RangeValuesChanged(model().ActiveSheet(), c.range));
        std::string positions = c.values;
        EXPECT_EQ(calls(), "updateFormulaBar stopOperation " + positions + (positions.empty() ? "" : " ") +
                               "sheetView.resizeCellEditView sheetView.invalidateCache sheetView.invalidate");
    }
    m_controller.SetDirty(false);
    observer.ReceiveAndKeep(TB_DocEvent_WorksheetRenamed(0));
    EXPECT_EQ(calls(), "");
    EXPECT_TRUE(m_controller.IsDirty());
}

TEST_F(Editor, ManualRecalculationRegistersButWaits)
{
    ASSERT_TRUE(type(0, 0, "2"));
    ASSERT_TRUE(type(0, 1, "=A1*10"));
    EXPECT_EQ(shown(0, 1), "20");
    m_document.GetWorkbook()->SetAutomaticRecalculation(false);
    ASSERT_TRUE(type(0, 0, "3"));
    EXPECT_EQ(shown(0, 1), "20");
    m_document.GetDom()->GlobalRecalculate();
    EXPECT_EQ(shown(0, 1), "30");
}

} // namespace controller_test

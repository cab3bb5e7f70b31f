#include "apps/spreadsheet/core/TabulorController.h"

#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/spreadsheet/core/ChangesObserver.h"
#include "apps/spreadsheet/core/EngineProxy.h"
#include "apps/spreadsheet/core/Memento.h"
#include "apps/spreadsheet/core/TabulorContainer.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/core/UndoObserver.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TB_FindUtil.h"
#include "engines/spreadsheet/workbook/Tabulor_DOM.h"
#include "platform/runtime/PfRunLoop.h"

#include <utility>
#include <vector>

namespace ORX {
namespace TB_App {

using namespace ORX::TB_Engine;

namespace {

const int kRowsOfSheet = 65536;
const int kColumnSpanOfRow = 255;

bool wholeColumns(const TCellRange& r)
{
    return r.bottomRight.row + 1 - r.topLeft.row == kRowsOfSheet;
}

bool wholeRows(const TCellRange& r)
{
    return r.bottomRight.col - r.topLeft.col == kColumnSpanOfRow;
}

// The shared command list belongs to the main thread (its commands tell
// their toolbar items of a change at once), so states are set there.
void applyStates(const std::vector<std::pair<uint32_t, int>>& states)
{
    PerformOnMainThread(
        [&states] {
            pf::Ref<CommandList> list = CommandList::sharedCommandList();
            for (const auto& s : states)
                if (pf::Ref<CommandController> command = list->getCommandByCommandId(s.first))
                    command->setState(s.second);
        },
        true);
}

} // namespace

TabulorController::TabulorController()
    : m_model(nullptr), m_engine(nullptr), m_changesObserver(nullptr)
{
    m_engine = new EngineProxy(*this);
    m_model = new TabulorModel();
    m_changesObserver = new ChangesObserver(this, nullptr);
    m_model->AddModelObserver(m_changesObserver);
}

TabulorController::~TabulorController()
{
    if (TabulorDocument* document = m_model->Document())
        if (Tabulor_DOM* dom = document->GetDom())
            dom->SetMementoFactory(TB_UiMementoFactoryPtr());
    m_model->Reset();
    m_model->RemoveModelObserver(m_changesObserver);
    delete m_changesObserver;
    delete m_engine;
    delete m_model;
}

void TabulorController::SetDirty(bool dirty)
{
    m_dirty = dirty;
    const bool canUndo = m_engine->CanUndo();
    const bool canRedo = m_engine->CanRedo();
    bool haveUndo = false, haveRedo = false;
    PerformOnMainThread(
        [&] {
            pf::Ref<CommandList> list = CommandList::sharedCommandList();
            pf::Ref<CommandController> undo = list->getCommandByCommandId(kUndo);
            pf::Ref<CommandController> redo = list->getCommandByCommandId(kRedo);
            haveUndo = bool(undo);
            haveRedo = bool(redo);
            if (undo)
                undo->setState(canUndo ? CommandController::kStateNormal : CommandController::kStateDisabled);
            if (redo)
                redo->setState(canRedo ? CommandController::kStateNormal : CommandController::kStateDisabled);
        },
        true);
    ZV_ASSERT(haveUndo, "Undo controller should be initialized");
    ZV_ASSERT(haveRedo, "Redo controller should be initialized");
}

void TabulorController::Reset()
{
    if (TabulorDocument* document = m_model->Document())
        if (Tabulor_DOM* dom = document->GetDom())
            dom->SetMementoFactory(TB_UiMementoFactoryPtr());
    m_model->Reset();
    m_engine->Reset();
}

void TabulorController::SetDocument(TabulorDocument* document)
{
    m_engine->SetDocument(document);
    m_model->SetDocument(document);
    Tabulor_DOM* dom = document->GetDom();
    dom->SetMementoFactory(TB_UiMementoFactoryPtr(new MementoFactory(*this)));
    m_changesObserver->SetDom(dom);
    dom->SetUndoObserver(new UndoObserver(m_container));
    m_dirty = false;
    const TCellRefEx active = ActiveCell();
    const TCellRef cell(active.row, active.col);
    m_model->SetSelectedRange(TCellRange(cell, cell));
    SetCommandsStates();
    m_engine->UpdateCellsIfNecessary();
}

TCellRefEx TabulorController::ActiveCell() const
{
    return m_model->ActiveCell();
}

void TabulorController::SetSelectedRange(const TCellRange& range)
{
    m_model->SetSelectedRange(range);
    PerformOnContainer(m_container, [](TabulorContainer& c) { c.updateFormulaBar(); }, true);
    PerformOnContainer(m_container, [](TabulorContainer& c) { c.updateFontPicker(); }, true);
    PerformOnSheetView(m_container, [](TabulorSheetView& v) { v.selectionDidChanged(); }, true);
    PerformOnSheetView(m_container, [](TabulorSheetView& v) { v.selectionInvalidate(); },
                       !pf::RunLoop::isMainThread());
    SetCommandsStates();
}

bool TabulorController::SetActiveCell(const TCellRef& cell, bool applyAlignment)
{
    m_model->ActiveSheet()->SetActiveCell(cell);
    PerformOnContainer(m_container, [](TabulorContainer& c) { c.updateFormulaBar(); }, true);
    PerformOnContainer(m_container, [](TabulorContainer& c) { c.updateFontPicker(); }, true);
    if (applyAlignment)
        PerformOnContainer(m_container, [](TabulorContainer& c) { c.applyAlignment(); }, true);
    PerformOnContainer(m_container, [](TabulorContainer& c) { c.updateAlignmentComponent(); }, true);
    return true;
}

void TabulorController::SetCommandsStates()
{
    const int on = CommandController::kStateNormal;
    const int off = CommandController::kStateDisabled;
    int rowsAbove = on, rowsBelow = on, colsLeft = on, colsRight = on, deleteRows = off, deleteCols = off;
    const TCellRange& range = m_model->GetSelectedRange();
    const bool columns = wholeColumns(range);
    const bool rows = wholeRows(range);
    if (columns)
    {
        rowsAbove = rowsBelow = deleteRows = off;
        if (!rows)
            deleteCols = on;
    }
    if (rows)
    {
        colsLeft = colsRight = deleteCols = off;
        if (!columns)
            deleteRows = on;
    }
    const ISpreadSheet* sheet = m_model->ActiveSheet();
    if (!sheet->CanInsertColumn())
        colsLeft = colsRight = off;
    if (!sheet->CanInsertRow())
        rowsAbove = rowsBelow = off;
    applyStates({{kInsertColumnsLeft, colsLeft},
                 {kInsertColumnsRight, colsRight},
                 {kInsertRowsAbove, rowsAbove},
                 {kInsertRowsBelow, rowsBelow},
                 {kDeleteColumns, deleteCols},
                 {kDeleteRows, deleteRows}});
}

TCellRefEx TabulorController::Find(const CsString& text)
{
    m_findText = text;
    return find(true);
}

TCellRefEx TabulorController::FindNext()
{
    return find(true);
}

TCellRefEx TabulorController::FindPrevious()
{
    return find(false);
}

TCellRefEx TabulorController::find(bool forward)
{
    TB_FindReplaceInfo info;
    info.findText = m_findText;
    TB_FindUtil util(info, *m_model->Document()->GetWorkbook(), ActiveCell());
    return forward ? util.FindNextInWorksheet() : util.FindPreviousInWorksheet();
}

void TabulorController::ChangeColumnWidth(int width, int column)
{
    const TCellRange& selected = m_model->GetSelectedRange();
    TCellRange range(0, column, kRowsOfSheet - 1, column);
    if (wholeColumns(selected) && selected.topLeft.col <= column && column <= selected.bottomRight.col)
        range = selected;
    CellRangeCollectionPtr ranges(new CellRangeCollection());
    ranges->push_back(TCellRangeEx(range, m_model->ActiveSheet(), m_model->ActiveSheet()));
    m_engine->SetSelectionColumnWidth(width, ranges);
}

void TabulorController::ChangeRowHeight(int height, int row)
{
    const TCellRange& selected = m_model->GetSelectedRange();
    TCellRange range(row, 0, row, kColumnSpanOfRow);
    if (wholeRows(selected) && selected.topLeft.row <= row && row <= selected.bottomRight.row)
        range = selected;
    CellRangeCollectionPtr ranges(new CellRangeCollection());
    ranges->push_back(TCellRangeEx(range, m_model->ActiveSheet(), m_model->ActiveSheet()));
    m_engine->SetSelectionRowHeight(height, ranges);
}

CellRangeCollectionPtr TabulorController::CurrentSelection() const
{
    CellRangeCollectionPtr ranges(new CellRangeCollection());
    ranges->push_back(TCellRangeEx(m_model->GetSelectedRange(), m_model->ActiveSheet(), m_model->ActiveSheet()));
    return ranges;
}

} // namespace TB_App
} // namespace ORX

#include "engines/spreadsheet/workbook/Tabulor_DOM.h"

#include <algorithm>

#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ScopeGuard.h"
#include "engines/spreadsheet/workbook/TB_Operation.h"
#include "engines/spreadsheet/workbook/TB_RecalcEngine.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "foundation/base/ChAutoPtr.h"

namespace ORX {
namespace TB_Engine {

namespace {

// One count for every document, so that a serial names one state of one
// document.
std::atomic<uint64_t> g_editCount{0};

uint64_t NextEditSerial()
{
    return ++g_editCount;
}

} // namespace

Tabulor_DOM::Tabulor_DOM(IWorkbookStrings& strings, TB_RecalcEngine& recalcEngine)
    : m_strings(strings), m_recalcEngine(recalcEngine), m_workbook(nullptr), m_functions(new FunctionRegistry())
{
    try
    {
        m_undoManager.connect(this, &Tabulor_DOM::notifyObservers);
    }
    catch (...)
    {
        delete m_functions;
        throw;
    }
}

Tabulor_DOM::~Tabulor_DOM()
{
    m_undoManager.disconnect(this);
    try
    {
        m_undoManager.Reset();
    }
    catch (...)
    {
        // The application's observer failing must not keep the document alive.
    }
    delete m_workbook;
    delete m_functions;
}

void Tabulor_DOM::CreateWorkbook()
{
    m_editSerial = NextEditSerial();
    if (m_workbook)
        DestroyWorkbook();
    m_workbook = WorkbookFactory::CreateL(m_strings, *m_functions);
    m_recalcEngine.Init(*m_workbook);
}

void Tabulor_DOM::DestroyWorkbook()
{
    m_editSerial = NextEditSerial();
    m_undoManager.Reset();
    delete m_workbook;
    m_workbook = nullptr;
}

void Tabulor_DOM::Execute(TB_Operation& operation, TB_EditContextPtr context)
{
    m_editSerial = NextEditSerial();
    if (!m_workbook)
        return;
    CWorkbook& workbook = *m_workbook;
    ChAutoPtr<TB_Transaction> transaction(new TB_Transaction());
    // Undoes what the operation applied when anything below throws.
    ObjScopeGuardImpl1<TB_Transaction, TB_DocEventPtr (TB_Transaction::*)(CWorkbook&), RefHolder<CWorkbook>> guard(
        *transaction, &TB_Transaction::Undo, RefHolder<CWorkbook>(workbook));

    transaction->SetContext(context);
    if (m_mementoFactory)
        transaction->SetBefore(m_mementoFactory->TakeSnapshot());
    operation.Execute(workbook, transaction->CommandList());
    if (transaction->IsNoOp())
    {
        guard.Dismiss();
        return;
    }
    if (m_mementoFactory)
        transaction->SetAfter(m_mementoFactory->TakeSnapshot());

    // Once on the undo stack the edit is the manager's and stays applied,
    // whatever the observers do with the news.
    TB_Transaction* stored = transaction.getValue();
    m_undoManager.Push(stored);
    transaction.releaseValue();
    guard.Dismiss();
    m_undoManager.NotifyStored(stored);
    if (context)
        notifyObservers(context->ApplyContext());
}

void Tabulor_DOM::Undo()
{
    m_editSerial = NextEditSerial();
    if (m_workbook)
        m_undoManager.Undo(*m_workbook);
}

void Tabulor_DOM::Redo()
{
    m_editSerial = NextEditSerial();
    if (m_workbook)
        m_undoManager.Redo(*m_workbook);
}

void Tabulor_DOM::AddDocumentObserver(TB_IDocumentObserver* observer)
{
    if (observer)
        m_observers.push_back(observer);
}

bool Tabulor_DOM::RemoveDocumentObserver(TB_IDocumentObserver* observer)
{
    if (!observer)
        return false;
    const auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it == m_observers.end())
        return false;
    m_observers.erase(it);
    return true;
}

void Tabulor_DOM::notifyObservers(TB_DocEventPtr event)
{
    if (!event)
        return;
    const std::vector<TB_IDocumentObserver*> observers(m_observers);
    for (TB_IDocumentObserver* observer : observers)
    {
        // One removed by an earlier observer may already be gone.
        if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
            continue;
        observer->ReceiveDocEvent(*event);
    }
}

void Tabulor_DOM::InsertWorksheet(const CsString& name, int index)
{
    m_editSerial = NextEditSerial();
    if (!m_workbook)
        return;
    // A sheet added or renamed here takes no other sheet's name in another
    // case: formulas find sheets without regard to case, and the other
    // readers rename one of two such sheets. (A file read keeps its names.)
    if (!m_workbook->IsUniqueWorksheetNameIgnoringCase(name, -1))
        throw CsException(22544);
    m_workbook->InsertWorksheet(name, index);
    try
    {
        m_recalcEngine.Init(*m_workbook);
    }
    catch (...)
    {
        m_undoManager.Reset();
        throw;
    }
    m_undoManager.Reset();
    notifyObservers(TB_DocEventPtr(new TB_DocEvent_WorksheetInserted(index)));
    RecalculateRebuilt();
}

void Tabulor_DOM::DeleteWorksheet(int index)
{
    m_editSerial = NextEditSerial();
    if (!m_workbook)
        return;
    // An index the workbook would refuse is refused before anyone is told
    // the sheet is about to go.
    if (index < 0 || index >= m_workbook->SheetCount())
        throw CsException(22541);
    notifyObservers(TB_DocEventPtr(new TB_DocEvent_WorksheetAboutToBeDeleted(index)));
    m_workbook->DeleteWorksheet(index);
    try
    {
        m_recalcEngine.Init(*m_workbook);
    }
    catch (...)
    {
        m_undoManager.Reset();
        throw;
    }
    m_undoManager.Reset();
    notifyObservers(TB_DocEventPtr(new TB_DocEvent_WorksheetDeletionComplete()));
    RecalculateRebuilt();
}

void Tabulor_DOM::ReorderWorksheet(int from, int to)
{
    m_editSerial = NextEditSerial();
    if (!m_workbook)
        return;
    m_workbook->ReorderWorksheet(from, to);
    // The graph orders its cells and blocks by sheet position, and a block
    // across sheets now spans other sheets: it is built again and every
    // formula recalculated, as after an insertion or a deletion.
    try
    {
        m_recalcEngine.Init(*m_workbook);
    }
    catch (...)
    {
        m_undoManager.Reset();
        throw;
    }
    m_undoManager.Reset();
    RecalculateRebuilt();
}

void Tabulor_DOM::RenameWorksheet(int index, const CsString& name)
{
    m_editSerial = NextEditSerial();
    if (!m_workbook)
        return;
    if (!m_workbook->IsUniqueWorksheetNameIgnoringCase(name, index))
        throw CsException(22544);
    m_workbook->RenameWorksheet(index, name);
    notifyObservers(TB_DocEventPtr(new TB_DocEvent_WorksheetRenamed(index)));
}

void Tabulor_DOM::GlobalRecalculate()
{
    if (!m_workbook)
        return;
    m_recalcEngine.GlobalRecalculate(*m_workbook);
    notifyObservers(TB_DocEventPtr(new TB_DocEvent_Recalc()));
}

void Tabulor_DOM::RecalculateRebuilt()
{
    if (!m_workbook)
        return;
    m_recalcEngine.RecalculateRebuilt(*m_workbook);
    notifyObservers(TB_DocEventPtr(new TB_DocEvent_Recalc()));
}

void Tabulor_DOM::RecalculateLoaded()
{
    if (!m_workbook)
        return;
    m_recalcEngine.RecalculateLoaded(*m_workbook);
    notifyObservers(TB_DocEventPtr(new TB_DocEvent_Recalc()));
}

void Tabulor_DOM::UpdateCellsIfNecessary()
{
    if (m_workbook)
        m_recalcEngine.RecalculateIfNecessary();
}

bool Tabulor_DOM::RecalculateOnCellChange(const TCellRefEx& cell)
{
    if (!m_workbook)
        return false;
    const bool changed = m_recalcEngine.RecalculateOnCellChange(*m_workbook, cell);
    if (changed)
        notifyObservers(TB_DocEventPtr(new TB_DocEvent_Recalc()));
    return changed;
}

bool Tabulor_DOM::RecalculateOnMassCellChange(const CellRangeCollection& ranges)
{
    if (!m_workbook)
        return false;
    const bool changed = m_recalcEngine.RecalculateOnMassCellChange(*m_workbook, ranges);
    if (changed)
        notifyObservers(TB_DocEventPtr(new TB_DocEvent_Recalc()));
    return changed;
}

bool Tabulor_DOM::RecalculateVolatile()
{
    if (!m_workbook)
        return false;
    const bool changed = m_recalcEngine.RecalculateVolatile(*m_workbook);
    if (changed)
        notifyObservers(TB_DocEventPtr(new TB_DocEvent_Recalc()));
    return changed;
}

} // namespace TB_Engine
} // namespace ORX

/*
 * Keeps edits on an undo and a redo stack, each edit being owned by one of them between calls.
 * Push adds to the undo side and empties the redo side, while Undo and Redo pass the top edit
 * across through SwapOperationStacks, with the manager itself as the signal that carries the
 * event. The observer is told last, after the stacks have settled.
 */
#include "engines/spreadsheet/workbook/UndoManager.h"

#include "engines/spreadsheet/workbook/ScopeGuard.h"

namespace ORX {
namespace TB_Engine {

void SwapOperationStacks(CWorkbook& workbook, TB_TransactionStack& from, TB_TransactionStack& to,
                         TB_DocEventSignal& signal, bool isUndo)
{
    TB_Transaction* transaction = from.top();
    // Pushed before the play, so a push that throws leaves the workbook untouched. It evicts
    // nothing: Push empties the redo side, so both stacks together hold at most 15 edits.
    to.push(transaction);
    // Until the play succeeds the edit belongs to from again.
    ObjScopeGuardImpl0<TB_TransactionStack, void (TB_TransactionStack::*)()> guard(to, &TB_TransactionStack::pop);
    TB_DocEventPtr event = isUndo ? transaction->Undo(workbook) : transaction->Redo(workbook);
    const TB_UiMementoPtr& memento = isUndo ? transaction->Before() : transaction->After();
    if (memento)
        memento->Restore();
    from.pop();
    guard.Dismiss();
    // Sent after the move is final, so a throwing slot does not put the edit back.
    if (event)
        signal.emit(event);
}

UndoManager::~UndoManager()
{
    delete m_observer;
}

void UndoManager::Store(TB_Transaction* transaction)
{
    Push(transaction);
    NotifyStored(transaction);
}

void UndoManager::Push(TB_Transaction* transaction)
{
    ClearStack(m_redoStack);
    m_undoStack.push(transaction);
}

void UndoManager::NotifyStored(TB_Transaction* transaction)
{
    if (m_observer)
        m_observer->Store(transaction);
}

void UndoManager::Undo(CWorkbook& workbook)
{
    if (!CanUndo())
        return;
    SwapOperationStacks(workbook, m_undoStack, m_redoStack, *this, true);
    if (m_observer)
        m_observer->Undo(workbook);
}

void UndoManager::Redo(CWorkbook& workbook)
{
    if (!CanRedo())
        return;
    SwapOperationStacks(workbook, m_redoStack, m_undoStack, *this, false);
    if (m_observer)
        m_observer->Redo(workbook);
}

void UndoManager::Reset()
{
    ClearStack(m_undoStack);
    ClearStack(m_redoStack);
    if (m_observer)
        m_observer->Reset();
}

void UndoManager::SetObserver(UndoStackObserver* observer)
{
    if (observer == m_observer)
        return;
    delete m_observer;
    m_observer = observer;
}

} // namespace TB_Engine
} // namespace ORX

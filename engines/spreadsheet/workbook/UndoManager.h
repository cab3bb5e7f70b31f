#pragma once
// The undo and redo stacks of a document, at most fifteen edits each, and
// the moving of an edit from one to the other.
#include <cstddef>
#include <deque>

#include "engines/spreadsheet/workbook/TB_Transaction.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/sigslot.h"

namespace ORX {
namespace TB_Engine {

// Told when edits are stored, undone, redone or dropped; implemented by the
// application to update its undo and redo buttons.
class UndoStackObserver
{
public:
    virtual ~UndoStackObserver() {}
    virtual void Reset() = 0;
    virtual void Store(TB_Transaction* transaction) = 0;
    virtual void Undo(CWorkbook& workbook) = 0;
    virtual void Redo(CWorkbook& workbook) = 0;
};

struct DefaultOwnershipPolicy
{
    template <class T>
    static void Destroy(T* p)
    {
        delete p;
    }
};

// A stack of owned pointers (top at the back) that keeps at most Limit: a
// push on a full stack deletes the oldest. Pop hands the top back without
// deleting it.
template <class T, size_t Limit, class Ownership>
class SizeLimitedPointerStack
{
public:
    SizeLimitedPointerStack() {}
    SizeLimitedPointerStack(const SizeLimitedPointerStack&) = delete;
    SizeLimitedPointerStack& operator=(const SizeLimitedPointerStack&) = delete;
    ~SizeLimitedPointerStack()
    {
        for (T* p : m_items)
            Ownership::Destroy(p);
    }

    // The stack owns p once it is on; when the push itself fails the caller
    // still owns it and the stack is unchanged.
    void push(T* p)
    {
        m_items.push_back(p);
        if (m_items.size() > Limit)
        {
            T* oldest = m_items.front();
            m_items.pop_front();
            Ownership::Destroy(oldest);
        }
    }

    // 22543 when empty.
    T*& top()
    {
        if (m_items.empty())
            throw CsException(22543);
        return m_items.back();
    }
    void pop()
    {
        if (m_items.empty())
            throw CsException(22543);
        m_items.pop_back();
    }

    bool empty() const { return m_items.empty(); }
    size_t size() const { return m_items.size(); }
    // From the bottom (0) to the top.
    T* at(size_t i) const { return m_items.at(i); }

private:
    std::deque<T*> m_items;
};

// Deletes every pointer of the stack, top first.
template <class Stack>
void ClearStack(Stack& stack)
{
    while (!stack.empty())
    {
        auto* p = stack.top();
        stack.pop();
        delete p;
    }
}

typedef SizeLimitedPointerStack<TB_Transaction, 15, DefaultOwnershipPolicy> TB_TransactionStack;
typedef sigslot::SingleSignal1<TB_DocEventPtr, sigslot::multi_threaded_local> TB_DocEventSignal;

// Moves the top edit of one stack to the other and plays it (undo or redo),
// restoring the memento of that direction, then emits the edit's event (a
// null event, from an edit without context, is not emitted). When playing or
// restoring throws, the edit stays on top of from; what the commands changed
// before the failure stays changed.
void SwapOperationStacks(CWorkbook& workbook, TB_TransactionStack& from, TB_TransactionStack& to,
                         TB_DocEventSignal& signal, bool isUndo);

// The signal carries the event of each undo and redo to the one slot
// connected (the document object).
class UndoManager : public TB_DocEventSignal
{
public:
    UndoManager() : m_observer(nullptr) {}
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;
    ~UndoManager() override;

    bool CanUndo() const { return !m_undoStack.empty(); }
    bool CanRedo() const { return !m_redoStack.empty(); }

    // Push, then tell the observer.
    void Store(TB_Transaction* transaction);
    // Drops the redo side and puts the edit on the undo stack, which owns it
    // from then on; when this throws the caller still owns it.
    void Push(TB_Transaction* transaction);
    // Tells the observer an edit was stored.
    void NotifyStored(TB_Transaction* transaction);

    void Undo(CWorkbook& workbook);
    void Redo(CWorkbook& workbook);
    // Deletes both stacks' edits and tells the observer.
    void Reset();
    // Owns the observer; the previous one is deleted (null removes it).
    void SetObserver(UndoStackObserver* observer);

    const TB_TransactionStack& UndoStack() const { return m_undoStack; }
    const TB_TransactionStack& RedoStack() const { return m_redoStack; }

private:
    TB_TransactionStack m_undoStack;
    TB_TransactionStack m_redoStack;
    UndoStackObserver* m_observer;
};

} // namespace TB_Engine
} // namespace ORX

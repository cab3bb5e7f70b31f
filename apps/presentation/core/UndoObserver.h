#pragma once
// Tells the presentation screen when the model's undo steps change: each
// recorded step, so that the screen's own undo manager mirrors it, and the
// end of the list when the model goes away.
#include "engines/presentation/model/UndoManager.h"

namespace ORX {
namespace PZ_App {

// What the screen answers to the undo observer; called on the main thread.
class PrezmoUndoReceiver
{
public:
    virtual ~PrezmoUndoReceiver() {}
    // One more step can be undone.
    virtual void registerUndoOperation() = 0;
    // No step can be undone or redone any more.
    virtual void resetUndoOperationStack() = 0;
};

class UndoObserver : public UndoManagerStackObserver
{
public:
    // The receiver is not owned; null tells nobody.
    explicit UndoObserver(PrezmoUndoReceiver* receiver) : m_receiver(receiver) {}

    // Both run the receiver's message on the main thread and return when it
    // has run: at once on the main thread, else the caller waits for it.
    void Reset() override;
    void Store() override;
    void Undo() override {}
    void Redo() override {}

    PrezmoUndoReceiver* receiver() const { return m_receiver; }

private:
    PrezmoUndoReceiver* m_receiver;
};

} // namespace PZ_App
} // namespace ORX

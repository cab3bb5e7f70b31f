/*
 * Passes the undo manager's Reset and Store on to the receiver; each lambda captures a local copy
 * of the pointer, so it never touches the observer itself.
 */
#include "apps/presentation/core/UndoObserver.h"

#include "platform/runtime/PfRunLoop.h"

namespace ORX {
namespace PZ_App {

void UndoObserver::Reset()
{
    if (PrezmoUndoReceiver* receiver = m_receiver)
        pf::RunLoop::main().performAndWait([receiver] { receiver->resetUndoOperationStack(); });
}

void UndoObserver::Store()
{
    if (PrezmoUndoReceiver* receiver = m_receiver)
        pf::RunLoop::main().performAndWait([receiver] { receiver->registerUndoOperation(); });
}

} // namespace PZ_App
} // namespace ORX

/*
 * Turns the two undo-history callbacks into main-thread calls on the container, and does nothing
 * when it is null.
 */
#include "apps/wordprocessor/core/Model/CommandStackObserver.h"

#include "apps/wordprocessor/core/Controller/ScribentController.h"
#include "apps/wordprocessor/core/Controller/ScribentWordView.h"

namespace ORX {
namespace SC_App {

void CommandStackObserver::Push(ORX::Smart_ptr<SCEngine::SC_CommandPackage>)
{
    // The lambda captures the container pointer itself, not this observer; the pushed package is
    // not used.
    if (ScribentControllerContainer* container = m_container)
        ScribentPerformOnMainThread([container] { container->registerUndoOperation(); });
}

void CommandStackObserver::Reset()
{
    if (ScribentControllerContainer* container = m_container)
        ScribentPerformOnMainThread([container] { container->resetUndoOperationStack(); });
}

} // namespace SC_App
} // namespace ORX

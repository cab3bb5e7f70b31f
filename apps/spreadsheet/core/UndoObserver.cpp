/*
 * Turns undo stack events into container calls, passing false so that the engine does not wait.
 */
#include "apps/spreadsheet/core/UndoObserver.h"

#include "apps/spreadsheet/core/TabulorContainer.h"

namespace ORX {
namespace TB_App {

void UndoObserver::Reset()
{
    PerformOnContainer(m_container, [](TabulorContainer& c) { c.resetUndoOperationStack(); }, false);
}

void UndoObserver::Store(TB_Engine::TB_Transaction*)
{
    // The container hears only that a step was stored, not which.
    PerformOnContainer(m_container, [](TabulorContainer& c) { c.registerUndoOperation(); }, false);
}

} // namespace TB_App
} // namespace ORX

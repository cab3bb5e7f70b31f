/*
 * Copies the active cell and selected range out of the live controller and later pushes them back
 * into it.
 */
#include "apps/spreadsheet/core/Memento.h"

#include "apps/spreadsheet/core/TabulorContainer.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorModel.h"

namespace ORX {
namespace TB_App {

using namespace ORX::TB_Engine;

Memento::Memento(TabulorController& controller) : m_controller(controller)
{
    const TCellRefEx active = controller.ActiveCell();
    // Only row and column are kept, so Restore names no sheet.
    m_activeCell = TCellRef(active.row, active.col);
    m_selection = controller.Model()->GetSelectedRange();
}

void Memento::Restore()
{
    // The scroll comes last because it goes by the active cell set here.
    m_controller.SetActiveCell(m_activeCell, false);
    m_controller.SetSelectedRange(m_selection);
    PerformOnSheetView(m_controller.GetContainer(), [](TabulorSheetView& v) { v.scrollToActiveCellIfNeeded(); },
                       false);
}

TB_UiMementoPtr MementoFactory::TakeSnapshot()
{
    return TB_UiMementoPtr(new Memento(m_controller));
}

} // namespace TB_App
} // namespace ORX

/*
 * Reads the controller's selection once at construction and writes that same value back on
 * Restore; the factory builds one such object per snapshot for its controller.
 */
#include "apps/wordprocessor/core/Model/Memento.h"

#include "apps/wordprocessor/core/Controller/ScribentController.h"

namespace ORX {
namespace SC_App {

Memento::Memento(ScribentController& controller) : m_controller(controller), m_selection(controller.GetSelectedRange())
{
}

void Memento::Restore()
{
    m_controller.SetSelectedRange(m_selection);
}

ORX::Smart_ptr<SCEngine::SC_iUiMomento> MementoFactory::TakeSnapshot()
{
    return ORX::Smart_ptr<SCEngine::SC_iUiMomento>(new Memento(m_controller));
}

} // namespace SC_App
} // namespace ORX

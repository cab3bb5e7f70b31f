/*
 * Forwards history calls to a command stack created on demand, and repeats pushes and resets to
 * the optional observer once the stack has changed. Undo and Redo move the stack's position
 * without telling the observer.
 */
#include "engines/wordprocessing/undo/SC_CommandStackMonitor.h"

#include "engines/wordprocessing/undo/SC_CommandPackage.h"
#include "engines/wordprocessing/undo/SC_CommandStack.h"

namespace ORX {
namespace SCEngine {

SC_CommandStackMonitor::SC_CommandStackMonitor(Scribent_DOM& document, uint32_t depth)
    : m_depth(depth), m_document(document)
{
}

// Defined here, where SC_CommandStack is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
SC_CommandStackMonitor::~SC_CommandStackMonitor() {}

SC_CommandStack* SC_CommandStackMonitor::command_stack()
{
    if (!m_stack)
        start();
    return m_stack.get();
}

void SC_CommandStackMonitor::start()
{
    // A second call swaps the existing stack, with its history, for an empty one, so pointers
    // obtained earlier from command_stack() dangle.
    m_stack.reset(new SC_CommandStack(m_depth));
}

void SC_CommandStackMonitor::Push(const ORX::Smart_ptr<SC_CommandPackage>& package)
{
    command_stack()->Push(package);
    if (m_observer)
        m_observer->Push(package);
}

ORX::Smart_ptr<SC_CommandPackage> SC_CommandStackMonitor::Undo()
{
    return command_stack()->Undo();
}

ORX::Smart_ptr<SC_CommandPackage> SC_CommandStackMonitor::Redo()
{
    return command_stack()->Redo();
}

ORX::Smart_ptr<SC_CommandPackage> SC_CommandStackMonitor::Top()
{
    return command_stack()->Top();
}

// The const queries answer for an empty history without making the stack.
bool SC_CommandStackMonitor::CanUndo() const
{
    return m_stack && m_stack->Position() != 0;
}

bool SC_CommandStackMonitor::CanRedo() const
{
    return m_stack && m_stack->CanRedo();
}

uint32_t SC_CommandStackMonitor::Size() const
{
    return m_stack ? m_stack->Size() : 0;
}

void SC_CommandStackMonitor::Reset()
{
    // Makes the stack if there was none, so the observer is told in that case too.
    command_stack()->Reset();
    if (m_observer)
        m_observer->Reset();
}

void SC_CommandStackMonitor::SetObserver(const ORX::Smart_ptr<SC_CommandMonitorStackObserver>& observer)
{
    m_observer = observer;
}

} // namespace SCEngine
} // namespace ORX

/*
 * Runs an edit and shows the matching screen state, flipping itself into its own inverse each
 * time. Merging asks the wrapped commands first and then joins the state pairs, so a merged undo
 * step still spans the whole series.
 */
#include "engines/presentation/model/UiCommandDecorator.h"

#include "engines/presentation/commands/CommandOfKind.h"

#include <utility>

namespace ORX {
namespace PZEngine {

UiCommandDecorator::UiCommandDecorator(const CommandPtr& command, const Smart_ptr<UiState>& before,
                                       const Smart_ptr<UiState>& after)
    : m_command(command), m_stateBefore(before), m_stateAfter(after)
{
}

UiCommandDecorator::CommandPtr UiCommandDecorator::execute()
{
    // Runs before any state changes hands, so an edit that throws leaves both states unswapped.
    m_command = m_command->execute();
    if (m_stateAfter)
        m_stateAfter->setAsCurrent();
    std::swap(m_stateBefore, m_stateAfter);
    return CommandPtr(this);
}

const UiCommandDecorator* UiCommandDecorator::getCompatibleCommand(const Command<CommandVisitor>& other,
                                                                   bool otherFirst) const
{
    const UiCommandDecorator* decorator = commandOfKind<UiCommandDecorator, CommandVisitor>(other);
    // A wrapped command that returned no inverse leaves m_command null, and such a decorator
    // merges with nothing.
    if (!decorator || !m_command || !decorator->m_command)
        return nullptr;
    if (m_command->canMerge(*decorator->m_command, otherFirst) && otherFirst)
        return decorator;
    return nullptr;
}

bool UiCommandDecorator::canMerge(const Command<CommandVisitor>& other, bool otherFirst) const
{
    return getCompatibleCommand(other, otherFirst) != nullptr;
}

bool UiCommandDecorator::tryMerge(const Command<CommandVisitor>& other, bool otherFirst)
{
    const UiCommandDecorator* decorator = getCompatibleCommand(other, otherFirst);
    if (!decorator)
        return false;
    m_command->tryMerge(*decorator->m_command, otherFirst);
    // With edits A to B and B to C, the executed inverses hold (B, A) and (C, B); merging gives
    // (C, A), so undo shows A and redo C.
    if (otherFirst)
        m_stateBefore = decorator->m_stateBefore;
    else
        m_stateAfter = decorator->m_stateAfter;
    return true;
}

void UiCommandDecorator::accept(CommandVisitor& visitor) const
{
    visitor.visit(*this);
}

} // namespace PZEngine
} // namespace ORX

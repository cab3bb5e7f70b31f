#pragma once
#include "engines/presentation/model/CommandVisitor.h"
#include "engines/presentation/model/UiState.h"
#include "engines/presentation/model/UndoManager.h"

namespace ORX {
namespace PZEngine {

// An edit together with the screen state before and after it, so that undo
// and redo also bring back what the screen showed.
class UiCommandDecorator : public Command<CommandVisitor>
{
public:
    typedef Smart_ptr<Command<CommandVisitor>> CommandPtr;

    UiCommandDecorator(const CommandPtr& command, const Smart_ptr<UiState>& before, const Smart_ptr<UiState>& after);

    // Runs the wrapped command and keeps its inverse in its place, shows the
    // state after, swaps the two states and returns itself: executing it
    // again reverses the edit and shows the former state before.
    CommandPtr execute() override;
    bool tryMerge(const Command<CommandVisitor>& other, bool otherFirst) override;
    bool canMerge(const Command<CommandVisitor>& other, bool otherFirst) const override;
    void accept(CommandVisitor& visitor) const override;

    // The other command as a decorator when its wrapped command can merge
    // into this one's and the other took effect first; else null.
    const UiCommandDecorator* getCompatibleCommand(const Command<CommandVisitor>& other, bool otherFirst) const;

    const CommandPtr& command() const { return m_command; }
    const Smart_ptr<UiState>& stateBefore() const { return m_stateBefore; }
    const Smart_ptr<UiState>& stateAfter() const { return m_stateAfter; }

private:
    CommandPtr m_command;
    Smart_ptr<UiState> m_stateBefore;
    Smart_ptr<UiState> m_stateAfter;
};

} // namespace PZEngine
} // namespace ORX

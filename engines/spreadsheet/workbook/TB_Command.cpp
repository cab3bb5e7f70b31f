/*
 * Lets one edit's workbook changes be applied, undone and redone as a single command, by walking
 * one ordered list of owned pointers forward or backward.
 */
#include "engines/spreadsheet/workbook/TB_Command.h"

#include "foundation/base/ChAutoPtr.h"

namespace ORX {
namespace TB_Engine {

void TB_CompoundCommand::AddCommand(TB_Command* command)
{
    ChAutoPtr<TB_Command> holder(command);
    // The list doubles its room when full, so appending rarely allocates.
    if (m_commands.size() == m_commands.capacity())
        m_commands.reserve(m_commands.empty() ? 1 : 2 * m_commands.capacity());
    // The room is already there, so only the reserve above can throw, and the holder still owns
    // the command at that point.
    m_commands.push_back(command);
    holder.releaseValue();
}

bool TB_CompoundCommand::Apply(CWorkbook& workbook)
{
    for (TB_Command* command : m_commands)
        command->Apply(workbook);
    return !m_commands.empty();
}

bool TB_CompoundCommand::Undo(CWorkbook& workbook)
{
    // If two commands wrote one cell, A to B to C, undoing in forward order would leave B instead
    // of A.
    for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it)
        (*it)->Undo(workbook);
    return !m_commands.empty();
}

bool TB_CompoundCommand::Redo(CWorkbook& workbook)
{
    for (TB_Command* command : m_commands)
        command->Redo(workbook);
    return !m_commands.empty();
}

void TB_CompoundCommand::Reset()
{
    // Latest first, as an undo would go.
    while (!m_commands.empty())
    {
        TB_Command* command = m_commands.back();
        m_commands.pop_back();
        delete command;
    }
}

} // namespace TB_Engine
} // namespace ORX

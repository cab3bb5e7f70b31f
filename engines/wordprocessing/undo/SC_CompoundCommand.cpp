#include "engines/wordprocessing/undo/SC_CompoundCommand.h"

namespace ORX {
namespace SCEngine {

// Most transactions hold one or a few commands: room for one, doubled
// whenever an append fills the array.
SC_CompoundCommand::SC_CompoundCommand()
{
    m_commands.reserve(1);
}

SC_CompoundCommand::~SC_CompoundCommand() {}

void SC_CompoundCommand::AddCommand(const ORX::Smart_ptr<SC_Command>& command)
{
    m_commands.push_back(command);
    if (m_commands.size() == m_commands.capacity())
        m_commands.reserve(2 * m_commands.size());
}

void SC_CompoundCommand::Apply(Scribent_DOM& document)
{
    for (size_t i = 0; i < m_commands.size(); ++i)
        m_commands[i]->Apply(document);
}

void SC_CompoundCommand::Undo(Scribent_DOM& document)
{
    for (size_t i = m_commands.size(); i > 0; --i)
        m_commands[i - 1]->Undo(document);
}

void SC_CompoundCommand::Redo(Scribent_DOM& document)
{
    for (size_t i = 0; i < m_commands.size(); ++i)
        m_commands[i]->Redo(document);
}

} // namespace SCEngine
} // namespace ORX

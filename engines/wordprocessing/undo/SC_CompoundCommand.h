#pragma once
#include <cstddef>
#include <vector>

#include "engines/wordprocessing/undo/SC_Command.h"

namespace ORX {
namespace SCEngine {

// The commands of one transaction, replayed as one: apply and redo run them
// in the order they were added, undo in reverse, because each later command
// was built against the model the earlier ones left. A compound command may
// hold another one (a merged undo step does).
class SC_CompoundCommand : public SC_Command
{
public:
    SC_CompoundCommand();
    ~SC_CompoundCommand() override;

    // Appends the command without applying it.
    void AddCommand(const ORX::Smart_ptr<SC_Command>& command);
    size_t Count() const { return m_commands.size(); }
    const ORX::Smart_ptr<SC_Command>& At(size_t i) const { return m_commands[i]; }

    void Apply(Scribent_DOM& document) override;
    void Undo(Scribent_DOM& document) override;
    void Redo(Scribent_DOM& document) override;

private:
    std::vector<ORX::Smart_ptr<SC_Command>> m_commands;
};

} // namespace SCEngine
} // namespace ORX

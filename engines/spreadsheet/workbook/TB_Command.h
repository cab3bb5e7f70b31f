#pragma once
// An elementary undoable change of a workbook, and the ordered list of them
// that one edit made.
#include <cstddef>
#include <vector>

namespace ORX {
namespace TB_Engine {

class CWorkbook;

class TB_Command
{
public:
    virtual ~TB_Command() {}
    // Makes the change; false when nothing changed (the caller then drops
    // the command instead of keeping it for undo).
    virtual bool Apply(CWorkbook& workbook) = 0;
    virtual bool Undo(CWorkbook& workbook) = 0;
    virtual bool Redo(CWorkbook& workbook) = 0;
};

// Owns its commands; undoes them from last to first and redoes them from
// first to last.
class TB_CompoundCommand : public TB_Command
{
public:
    TB_CompoundCommand() { m_commands.reserve(1); }
    TB_CompoundCommand(const TB_CompoundCommand&) = delete;
    TB_CompoundCommand& operator=(const TB_CompoundCommand&) = delete;
    ~TB_CompoundCommand() override { Reset(); }

    // Takes ownership from the call on; a command that cannot be appended is
    // deleted and the list stays as it was.
    void AddCommand(TB_Command* command);
    // Applies every command (their results are ignored); true when the list
    // is not empty.
    bool Apply(CWorkbook& workbook) override;
    bool Undo(CWorkbook& workbook) override;
    bool Redo(CWorkbook& workbook) override;
    // Deletes every command.
    void Reset();

    bool IsEmpty() const { return m_commands.empty(); }
    int Count() const { return static_cast<int>(m_commands.size()); }
    TB_Command* At(int index) const { return m_commands.at(static_cast<size_t>(index)); }

private:
    std::vector<TB_Command*> m_commands;
};

} // namespace TB_Engine
} // namespace ORX

#pragma once
#include <cstdint>

#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {

class SC_Command;
class SC_CompoundCommand;
class SC_EditContext;
class SC_iUiMomento;
class Scribent_DOM;

// One open edit: every command added is applied at once and kept, so that
// the whole edit can be committed as one undo step or rolled back.
class SC_Transaction
{
public:
    // Takes the before-edit snapshot (empty when the document has no factory).
    SC_Transaction(Scribent_DOM& document, const ORX::Smart_ptr<SC_EditContext>& context);
    // Neither undoes nor stacks anything.
    ~SC_Transaction();
    SC_Transaction(const SC_Transaction&) = delete;
    SC_Transaction& operator=(const SC_Transaction&) = delete;

    // Applies the command, then keeps it; a command whose Apply throws is not
    // kept, and those added before it stay applied.
    void AddCommand(const ORX::Smart_ptr<SC_Command>& command);
    // Undoes every command added, last first.
    void Rollback();
    // Hands the commands, the snapshot and the edit context to the document
    // as one undo step; nothing when no command was added.
    void CommitAndStack();

    uint32_t CommandCount() const { return m_count; }
    const ORX::Smart_ptr<SC_EditContext>& GetEditContext() const { return m_context; }

private:
    Scribent_DOM& m_document;
    ORX::Smart_ptr<SC_CompoundCommand> m_command;
    ORX::Smart_ptr<SC_EditContext> m_context;
    ORX::Smart_ptr<SC_iUiMomento> m_beforeEdit;
    uint32_t m_count;
};

} // namespace SCEngine
} // namespace ORX

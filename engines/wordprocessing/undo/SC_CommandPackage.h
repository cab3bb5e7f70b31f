#pragma once
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {

class SC_CompoundCommand;
class SC_EditContext;
class SC_iUiMomento;

// One undo step: the commands of a committed transaction, the user-interface
// snapshots from before and after the edit, and the edit context that made it.
class SC_CommandPackage : public ORX::RefCount
{
public:
    SC_CommandPackage(const ORX::Smart_ptr<SC_CompoundCommand>& command,
                      const ORX::Smart_ptr<SC_iUiMomento>& beforeEdit,
                      const ORX::Smart_ptr<SC_EditContext>& context);
    ~SC_CommandPackage();
    SC_CommandPackage(const SC_CommandPackage&) = delete;
    SC_CommandPackage& operator=(const SC_CommandPackage&) = delete;

    const ORX::Smart_ptr<SC_CompoundCommand>& GetCommand() const { return m_command; }
    const ORX::Smart_ptr<SC_iUiMomento>& GetBeforeEditSnapshot() const { return m_beforeEdit; }
    // Empty until the document stores it after telling the observers.
    const ORX::Smart_ptr<SC_iUiMomento>& GetAfterEditSnapshot() const { return m_afterEdit; }
    void SetAfterEditSnapshot(const ORX::Smart_ptr<SC_iUiMomento>& snapshot);
    const ORX::Smart_ptr<SC_EditContext>& GetEditContext() const { return m_context; }

private:
    ORX::Smart_ptr<SC_CompoundCommand> m_command;
    ORX::Smart_ptr<SC_iUiMomento> m_beforeEdit;
    ORX::Smart_ptr<SC_iUiMomento> m_afterEdit;
    ORX::Smart_ptr<SC_EditContext> m_context;
};

} // namespace SCEngine
} // namespace ORX

/*
 * Holds one undo step through smart pointers; all but the after-edit snapshot is set at
 * construction.
 */
#include "engines/wordprocessing/undo/SC_CommandPackage.h"

#include "engines/wordprocessing/undo/SC_CompoundCommand.h"
#include "engines/wordprocessing/undo/SC_EditContext.h"
#include "engines/wordprocessing/undo/SC_Momento.h"

namespace ORX {
namespace SCEngine {

SC_CommandPackage::SC_CommandPackage(const ORX::Smart_ptr<SC_CompoundCommand>& command,
                                     const ORX::Smart_ptr<SC_iUiMomento>& beforeEdit,
                                     const ORX::Smart_ptr<SC_EditContext>& context)
    : m_command(command), m_beforeEdit(beforeEdit), m_context(context)
{
}

// Stands where the three classes that the header only forward-declares are complete.
SC_CommandPackage::~SC_CommandPackage() {}

void SC_CommandPackage::SetAfterEditSnapshot(const ORX::Smart_ptr<SC_iUiMomento>& snapshot)
{
    // A later call replaces the snapshot stored before.
    m_afterEdit = snapshot;
}

} // namespace SCEngine
} // namespace ORX

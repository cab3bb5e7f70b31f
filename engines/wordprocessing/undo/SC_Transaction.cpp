#include "engines/wordprocessing/undo/SC_Transaction.h"

#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/undo/SC_CommandPackage.h"
#include "engines/wordprocessing/undo/SC_CompoundCommand.h"
#include "engines/wordprocessing/undo/SC_EditContext.h"
#include "engines/wordprocessing/undo/SC_Momento.h"
#include "foundation/base/ChLog.h"

namespace ORX {
namespace SCEngine {

SC_Transaction::SC_Transaction(Scribent_DOM& document, const ORX::Smart_ptr<SC_EditContext>& context)
    : m_document(document), m_command(new SC_CompoundCommand()), m_context(context),
      m_beforeEdit(document.getSnapshot()), m_count(0)
{
}

SC_Transaction::~SC_Transaction() {}

void SC_Transaction::AddCommand(const ORX::Smart_ptr<SC_Command>& command)
{
    command->Apply(m_document);
    m_command->AddCommand(command);
    ++m_count;
}

void SC_Transaction::Rollback()
{
    m_command->Undo(m_document);
}

void SC_Transaction::CommitAndStack()
{
    if (m_count == 0)
        return;
    // The step's events and its merging come from the edit context: without
    // one the edit cannot be recorded, so it stays in the model unrecorded,
    // as a close without commit would leave it.
    if (!m_context)
    {
        ChLog("committed a transaction without an edit context; its changes stay without an undo step",
              ChLogAreaWord, ChLogLevelWarning);
        return;
    }
    m_document.addCommand(ORX::Smart_ptr<SC_CommandPackage>(new SC_CommandPackage(m_command, m_beforeEdit, m_context)));
}

} // namespace SCEngine
} // namespace ORX

#include "engines/wordprocessing/undo/SC_TransactionManager.h"

#include <utility>

#include "engines/wordprocessing/undo/SC_Command.h"
#include "engines/wordprocessing/undo/SC_EditContext.h"
#include "engines/wordprocessing/undo/SC_Transaction.h"

namespace ORX {
namespace SCEngine {

SC_TransactionManager::SC_TransactionManager(Scribent_DOM& document) : m_document(document) {}

SC_TransactionManager::~SC_TransactionManager() {}

void SC_TransactionManager::OpenTransaction(const ORX::Smart_ptr<SC_EditContext>& context)
{
    if (m_open)
        RollbackTransaction();
    m_open.reset(new SC_Transaction(m_document, context));
}

void SC_TransactionManager::AddCommand(const ORX::Smart_ptr<SC_Command>& command)
{
    if (m_open)
        m_open->AddCommand(command);
}

// The transaction leaves the manager before it commits or rolls back, so a
// failure inside either still leaves no transaction open.
void SC_TransactionManager::CloseTransaction(bool commit)
{
    std::unique_ptr<SC_Transaction> transaction(std::move(m_open));
    if (transaction && commit)
        transaction->CommitAndStack();
}

void SC_TransactionManager::RollbackTransaction()
{
    std::unique_ptr<SC_Transaction> transaction(std::move(m_open));
    if (transaction)
        transaction->Rollback();
}

} // namespace SCEngine
} // namespace ORX

#pragma once
#include <memory>

#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {

class SC_Command;
class SC_EditContext;
class SC_Transaction;
class Scribent_DOM;

// Holds the document's one open transaction. Opening a transaction while one
// is open rolls the old one back; commands added while none is open are
// dropped without being applied.
class SC_TransactionManager
{
public:
    explicit SC_TransactionManager(Scribent_DOM& document);
    // Deletes an open transaction without rolling it back.
    ~SC_TransactionManager();
    SC_TransactionManager(const SC_TransactionManager&) = delete;
    SC_TransactionManager& operator=(const SC_TransactionManager&) = delete;

    // context may be empty (loading and saving).
    void OpenTransaction(const ORX::Smart_ptr<SC_EditContext>& context);
    void AddCommand(const ORX::Smart_ptr<SC_Command>& command);
    // With commit, the edit becomes an undo step; without, its changes stay
    // unrecorded and no event is sent.
    void CloseTransaction(bool commit);
    // Undoes the open transaction's commands, last first, and closes it.
    void RollbackTransaction();
    bool HasOpenTransaction() const { return m_open != nullptr; }

    Scribent_DOM& Document() const { return m_document; }

private:
    Scribent_DOM& m_document;
    std::unique_ptr<SC_Transaction> m_open;
};

} // namespace SCEngine
} // namespace ORX

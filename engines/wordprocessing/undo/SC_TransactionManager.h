#pragma once

namespace ORX {
namespace SCEngine {

class Scribent_DOM;

// Opens and closes the transactions of one document; the transactions
// themselves arrive with the command package.
class SC_TransactionManager
{
public:
    explicit SC_TransactionManager(Scribent_DOM& document) : m_document(document) {}
    SC_TransactionManager(const SC_TransactionManager&) = delete;
    SC_TransactionManager& operator=(const SC_TransactionManager&) = delete;

    Scribent_DOM& Document() const { return m_document; }

private:
    Scribent_DOM& m_document;
};

} // namespace SCEngine
} // namespace ORX

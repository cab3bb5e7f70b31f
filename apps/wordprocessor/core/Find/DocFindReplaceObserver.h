#pragma once
// Between the find engine and the user-facing observer: passes the results
// on, and makes each replacement one undoable step of the document.
#include "apps/wordprocessor/core/Find/FindReplaceObserverInterface.h"

namespace ORX {
namespace SCEngine {
class Scribent_DOM;
}
namespace SC_App {

class FindObserverInterface;

class DocFindReplaceObserver : public FindReplaceObserverInterface
{
public:
    // observer is not owned.
    DocFindReplaceObserver(SCEngine::Scribent_DOM& document, FindObserverInterface* observer)
        : m_document(document), m_observer(observer)
    {
    }

    void OccurenceFound(uint32_t position, uint32_t length) override;
    void OccurencesFound(const std::vector<uint32_t>& positions, uint32_t length) override;
    // Wrap down, wrap up or not found; any other value is ignored.
    void OccurenceNotFound(Search_t why) override;
    // In the main text, the range is removed and the text put in its place,
    // inside the transaction PrepareReplace or PrepareReplaceAll opened.
    void DoReplace(const CsString& text, uint32_t position, uint32_t length) override;
    void PrepareReplace(const CsString& text, uint32_t position, uint32_t length) override;
    void PrepareReplaceAll() override;
    // Commits the replacement to the undo history.
    void Finish() override;
    void OperationFailed() override;

private:
    SCEngine::Scribent_DOM& m_document;
    FindObserverInterface* m_observer;
};

} // namespace SC_App
} // namespace ORX

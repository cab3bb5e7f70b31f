#pragma once
// The screen-side holder of the bound document: a document observer of its
// engine model that hands every event on to its own observers, and the
// small colour palette of the text and highlight colour pickers.
#include <list>
#include <vector>

#include "engines/wordprocessing/undo/SC_DocEvent.h"
#include "platform/ui/PfColor.h"

namespace ORX {
namespace SC_App {

class ScribentDocument;

// An observer of the model: answers false to leave (it is then deleted).
class SC_ModelObserver
{
public:
    virtual bool ReceiveAndKeep(SCEngine::SC_DocEvent& event) = 0;
    virtual ~SC_ModelObserver() {}
};

class ScribentModel : public SCEngine::SC_iDocumentObserver, public SCEngine::SC_DocEventVisitor
{
public:
    ScribentModel() {}
    // Deletes the observers still listed; does not unregister from the
    // engine model (the screen deletes the controller, then the document).
    ~ScribentModel() override;
    ScribentModel(const ScribentModel&) = delete;
    ScribentModel& operator=(const ScribentModel&) = delete;

    // Asserts a document and no document bound yet.
    void SetDocument(ScribentDocument* document);
    void Reset();
    ScribentDocument* GetDocument() const { return m_document; }

    // Owned from here on; the same observer may be added twice.
    void AddModelObserver(SC_ModelObserver* observer);
    // Every entry of it; not deleted.
    void RemoveModelObserver(SC_ModelObserver* observer);

    void EventReceived(SCEngine::SC_DocEvent& event) override;

    // Appends the sixteen palette colours (asserts a bound document).
    void BuildSmallColorArray(std::vector<pf::Color>& colors) const;

    void Visit(SCEngine::SC_DocEventAddChar&) override {}
    void Visit(SCEngine::SC_DocEventAddChar_MultiRange&) override {}
    void Visit(SCEngine::SC_DocEventAddCharRange&) override {}
    void Visit(SCEngine::SC_DocEventAddCharRange_MultiRange&) override {}
    void Visit(SCEngine::SC_DocEventAddParagraph&) override {}
    void Visit(SCEngine::SC_DocEventRemoveChar&) override {}
    void Visit(SCEngine::SC_DocEventRemoveCharRange&) override {}
    void Visit(SCEngine::SC_DocEventRemoveCharRange_MultiRange&) override {}
    void Visit(SCEngine::SC_DocEventParagraphPropsChanged&) override {}
    void Visit(SCEngine::SC_DocEventReformatDoc&) override {}
    void Visit(SCEngine::SC_DocEventReplaceChar&) override {}
    void Visit(SCEngine::SC_DocEventAdvancedPropsChanged&) override {}

private:
    ScribentDocument* m_document = nullptr;
    std::list<SC_ModelObserver*> m_observers;
};

} // namespace SC_App
} // namespace ORX

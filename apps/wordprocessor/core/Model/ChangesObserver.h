#pragma once
// The controller's observer of the model: for each document event it brings
// the layout up to date on the event's thread, asks the word view on the
// main thread to refresh, and marks the document dirty.
#include "apps/wordprocessor/core/Model/ScribentModel.h"

namespace ORX {
namespace SCEngine {
class Scribent_DOM;
}
namespace SC_App {

class ScribentController;
class ScribentWordView;

class ChangesObserver : public SC_ModelObserver, public SCEngine::SC_DocEventVisitor
{
public:
    // Neither is owned; dom may be null.
    ChangesObserver(ScribentController* controller, SCEngine::Scribent_DOM* dom)
        : m_dom(dom), m_controller(controller)
    {
    }
    void SetDom(SCEngine::Scribent_DOM* dom) { m_dom = dom; }
    // Visits the event; always stays registered.
    bool ReceiveAndKeep(SCEngine::SC_DocEvent& event) override;

    void Visit(SCEngine::SC_DocEventAddChar& event) override;
    void Visit(SCEngine::SC_DocEventAddChar_MultiRange& event) override;
    void Visit(SCEngine::SC_DocEventAddCharRange& event) override;
    void Visit(SCEngine::SC_DocEventAddCharRange_MultiRange& event) override;
    void Visit(SCEngine::SC_DocEventAddParagraph& event) override;
    void Visit(SCEngine::SC_DocEventRemoveChar& event) override;
    void Visit(SCEngine::SC_DocEventRemoveCharRange& event) override;
    void Visit(SCEngine::SC_DocEventRemoveCharRange_MultiRange& event) override;
    void Visit(SCEngine::SC_DocEventParagraphPropsChanged& event) override;
    void Visit(SCEngine::SC_DocEventReformatDoc& event) override;
    void Visit(SCEngine::SC_DocEventReplaceChar& event) override;
    void Visit(SCEngine::SC_DocEventAdvancedPropsChanged& event) override;

private:
    enum Before
    {
        kNothingBefore,
        kResetBefore,
        kResetDirectlyBefore
    };
    enum After
    {
        kResetAndRefreshCursor,
        kRefreshCursor,
        kRefreshAll,
        kDirtyThenDrawState
    };
    ScribentWordView* wordView() const;
    // The layout update of the event between the view messages.
    template <class Event> void update(Event& event, Before before, After after);

    SCEngine::Scribent_DOM* m_dom;
    ScribentController* m_controller;
};

} // namespace SC_App
} // namespace ORX

#pragma once
#include "engines/wordprocessing/undo/SC_DocEvent.h"

namespace ORX {
namespace RTEngine {

class ZV_RichTextViewSCAdapter;

// Turns each document event into the one update of the layout facade that
// lays the main text out again and places the cursor. Made on the stack for
// each event; the facade is not owned.
class SC_RichTextDocumentObserver : public ORX::SCEngine::SC_DocEventVisitor
{
public:
    explicit SC_RichTextDocumentObserver(ZV_RichTextViewSCAdapter& facade) : m_facade(facade) {}

    void Visit(ORX::SCEngine::SC_DocEventAddChar& event) override;
    void Visit(ORX::SCEngine::SC_DocEventAddChar_MultiRange& event) override;
    void Visit(ORX::SCEngine::SC_DocEventAddCharRange& event) override;
    void Visit(ORX::SCEngine::SC_DocEventAddCharRange_MultiRange& event) override;
    void Visit(ORX::SCEngine::SC_DocEventAddParagraph& event) override;
    void Visit(ORX::SCEngine::SC_DocEventRemoveChar& event) override;
    void Visit(ORX::SCEngine::SC_DocEventRemoveCharRange& event) override;
    void Visit(ORX::SCEngine::SC_DocEventRemoveCharRange_MultiRange& event) override;
    void Visit(ORX::SCEngine::SC_DocEventParagraphPropsChanged& event) override;
    void Visit(ORX::SCEngine::SC_DocEventReformatDoc& event) override;
    void Visit(ORX::SCEngine::SC_DocEventReplaceChar& event) override;
    void Visit(ORX::SCEngine::SC_DocEventAdvancedPropsChanged& event) override;

private:
    ZV_RichTextViewSCAdapter& m_facade;
};

// A document observer that hands every event to a facade through the
// observer above (what an application's view registers).
class SC_RichTextFacadeObserver : public ORX::SCEngine::SC_iDocumentObserver
{
public:
    explicit SC_RichTextFacadeObserver(ZV_RichTextViewSCAdapter& facade) : m_facade(facade) {}
    void EventReceived(ORX::SCEngine::SC_DocEvent& event) override
    {
        SC_RichTextDocumentObserver observer(m_facade);
        event.Accept(observer);
    }

private:
    ZV_RichTextViewSCAdapter& m_facade;
};

} // namespace RTEngine
} // namespace ORX

/*
 * Answers each document event with the same stages: an optional selection reset, a layout update,
 * then redraw requests and the dirty mark. ReceiveAndKeep has the event call back the Visit
 * overload of its own type, and that overload only chooses the before and after stages for the
 * shared update template. The layout runs directly on the calling thread, while the view calls go
 * through the main thread, except for the direct reset. Without a word view the layout and the
 * redraw are left out, yet the controller still marks the document dirty.
 */
#include "apps/wordprocessor/core/Model/ChangesObserver.h"

#include "apps/wordprocessor/core/Controller/ScribentController.h"
#include "apps/wordprocessor/core/Controller/ScribentWordView.h"
#include "engines/richtext/SC_RichTextDocumentObserver.h"
#include "engines/wordprocessing/undo/SC_DocEvents.h"

namespace ORX {
namespace SC_App {

bool ChangesObserver::ReceiveAndKeep(SCEngine::SC_DocEvent& event)
{
    event.Accept(*this);
    // ScribentModel deletes an observer that answers false, so the constant true keeps this one
    // listed.
    return true;
}

// Looked up anew for each event, since the controller, its container or the container's view may
// be null; null from here skips the layout and the view calls.
ScribentWordView* ChangesObserver::wordView() const
{
    ScribentControllerContainer* container = m_controller ? m_controller->GetContainer() : nullptr;
    return container ? container->wordView() : nullptr;
}

template <class Event> void ChangesObserver::update(Event& event, Before before, After after)
{
    ScribentWordView* view = wordView();
    if (view && before == kResetBefore)
        ScribentPerformOnMainThread([view] { view->resetSelectionState(); });
    else if (view && before == kResetDirectlyBefore)
        view->resetSelectionState();
    // The adapter comes from the view, so a null view and a view without an adapter both skip the
    // layout.
    if (RTEngine::ZV_RichTextViewSCAdapter* facade = view ? view->ViewAdapter() : nullptr)
    {
        RTEngine::SC_RichTextDocumentObserver layout(*facade);
        layout.Visit(event);
    }
    if (after == kDirtyThenDrawState)
    {
        // This branch marks dirty before the draw state is updated and then returns, so it
        // requests no redisplay; the other path marks dirty last.
        if (m_controller)
            m_controller->SetDirty(true);
        if (view)
            ScribentPerformOnMainThread([view] { view->UpdateDrawState(); });
        return;
    }
    if (view)
    {
        if (after == kResetAndRefreshCursor)
            ScribentPerformOnMainThread([view] { view->resetSelectionState(); });
        ScribentPerformOnMainThread([view] { view->UpdateDrawState(); });
        if (after == kRefreshAll)
            ScribentPerformOnMainThread([view] { view->setNeedsDisplay(); });
        else
            ScribentPerformOnMainThread([view] { view->setNeedsDisplayToCursor(); });
    }
    if (m_controller)
        m_controller->SetDirty(true);
}

void ChangesObserver::Visit(SCEngine::SC_DocEventAddChar& event)
{
    update(event, kNothingBefore, kResetAndRefreshCursor);
}

void ChangesObserver::Visit(SCEngine::SC_DocEventAddChar_MultiRange& event)
{
    update(event, kNothingBefore, kResetAndRefreshCursor);
}

void ChangesObserver::Visit(SCEngine::SC_DocEventAddCharRange& event)
{
    update(event, kNothingBefore, kResetAndRefreshCursor);
}

void ChangesObserver::Visit(SCEngine::SC_DocEventAddCharRange_MultiRange& event)
{
    update(event, kNothingBefore, kResetAndRefreshCursor);
}

void ChangesObserver::Visit(SCEngine::SC_DocEventAddParagraph& event)
{
    update(event, kNothingBefore, kResetAndRefreshCursor);
}

void ChangesObserver::Visit(SCEngine::SC_DocEventRemoveChar& event)
{
    update(event, kResetBefore, kRefreshCursor);
}

void ChangesObserver::Visit(SCEngine::SC_DocEventRemoveCharRange& event)
{
    update(event, kResetBefore, kRefreshCursor);
}

void ChangesObserver::Visit(SCEngine::SC_DocEventRemoveCharRange_MultiRange& event)
{
    update(event, kNothingBefore, kResetAndRefreshCursor);
}

void ChangesObserver::Visit(SCEngine::SC_DocEventParagraphPropsChanged& event)
{
    update(event, kNothingBefore, kRefreshCursor);
}

void ChangesObserver::Visit(SCEngine::SC_DocEventReformatDoc& event)
{
    update(event, kNothingBefore, kRefreshAll);
}

void ChangesObserver::Visit(SCEngine::SC_DocEventReplaceChar& event)
{
    // The reset runs on the event's own thread here, unlike the one for removals.
    update(event, kResetDirectlyBefore, kRefreshCursor);
}

void ChangesObserver::Visit(SCEngine::SC_DocEventAdvancedPropsChanged& event)
{
    update(event, kNothingBefore, kDirtyThenDrawState);
}

} // namespace SC_App
} // namespace ORX

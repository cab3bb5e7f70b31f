#pragma once
// The word view of the tests and of zelvane wp-edit: the document laid out
// in the continuous view through the layout facade, as doc-edit lays out
// its view, with no drawing. It holds the selection and the draw state as
// the screen's rich-text view does, stands in for the screen as the
// controller's container, and records the messages it receives
// ("resetSelectionState", "UpdateDrawState", "setNeedsDisplayToCursor",
// "setNeedsDisplay", "registerUndoOperation", "resetUndoOperationStack",
// "showSearchWrapDownMessage" ...). The layout follows the document through
// the controller's change observer.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/wordprocessor/core/Controller/ScribentWordView.h"
#include "engines/wordprocessing/model/SC_CharUpdateProps.h"

namespace ORX {
namespace SCEngine {
class Scribent_DOM;
}
namespace RTEngine {
class DocRenderer;
}
namespace SC_App {

class ScribentController;

class LayoutWordView : public ScribentWordView, public ScribentSearchMessages, public ScribentControllerContainer
{
public:
    // Lays the document out (the font configuration must be loadable).
    LayoutWordView(ScribentController& controller, SCEngine::Scribent_DOM& document);
    ~LayoutWordView() override;
    LayoutWordView(const LayoutWordView&) = delete;
    LayoutWordView& operator=(const LayoutWordView&) = delete;

    // Selects the range now (ends held to the story's last character); a
    // non-empty one enters selection mode.
    void setSelectedRange(const SCEngine::SC_CursorRange& range);
    // Applies a stored selection, then the draw state, as the screen does
    // after each piece of work.
    void updateUIState();
    bool inSelectionMode() const { return m_selectionMode; }
    // The messages received since the last call.
    std::vector<std::string> takeMessages();

    SCEngine::SC_CursorRange SelectedRange() override;
    void setCurrentSelectionRange(const SCEngine::SC_CursorRange& range) override;
    RTEngine::ZV_CursorSelection MainTextCursorSelection() override;
    SCEngine::SC_CharUpdateProps* DrawState() override { return &m_drawState; }
    void MergeDrawState(const SCEngine::SC_CharUpdateProps& props) override;
    void UpdateDrawState() override;
    bool IsRangeReplacementAllowed() override;
    SCEngine::SC_CursorRange GetSelectionForReplacement() override;
    void GetSelectionForRemoval(std::vector<SCEngine::SC_CursorRange>& ranges) override;
    RTEngine::ZV_RichTextViewSCAdapter* ViewAdapter() override;
    void resetSelectionState() override;
    void setNeedsDisplayToCursor() override { m_messages.push_back("setNeedsDisplayToCursor"); }
    void setNeedsDisplay() override { m_messages.push_back("setNeedsDisplay"); }
    ScribentSearchMessages* viewController() override { return this; }

    void showSearchWrapDownMessage() override { m_messages.push_back("showSearchWrapDownMessage"); }
    void showSearchWrapUpMessage() override { m_messages.push_back("showSearchWrapUpMessage"); }
    void showSearchNotFoundMessage() override { m_messages.push_back("showSearchNotFoundMessage"); }

    ScribentWordView* wordView() override { return this; }
    void registerUndoOperation() override { m_messages.push_back("registerUndoOperation"); }
    void resetUndoOperationStack() override { m_messages.push_back("resetUndoOperationStack"); }

private:
    // The layout made to hold pos when it does not yet.
    void layOutAt(uint32_t pos);
    void layOutAtSelection();

    ScribentController& m_controller;
    SCEngine::Scribent_DOM& m_document;
    std::unique_ptr<RTEngine::DocRenderer> m_renderer;
    SCEngine::SC_CharUpdateProps m_drawState;
    std::optional<SCEngine::SC_CursorRange> m_pending;
    bool m_selectionMode = false;
    std::vector<std::string> m_messages;
};

} // namespace SC_App
} // namespace ORX

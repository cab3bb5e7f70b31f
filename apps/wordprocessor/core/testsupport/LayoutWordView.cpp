/*
 * Runs a word view without a screen: selections and edit ranges are answered by a real layout, and
 * notifications become strings in one message list. Calls that depend on the layout first have the
 * wanted position laid out, then go to the renderer's facade, which holds the actual selection.
 * The view itself keeps the draw state, the selection-mode flag and one pending range. A range
 * stored by setCurrentSelectionRange() takes effect at the next updateUIState(). UpdateDrawState()
 * asks the controller for its formatting range, so the controller must be ready to answer by then.
 */
#include "apps/wordprocessor/core/testsupport/LayoutWordView.h"

#include "apps/wordprocessor/core/Controller/ScribentController.h"
#include "engines/richtext/DocRender.h"
#include "engines/richtext/DocumentView.h"
#include "engines/richtext/MainTextView.h"
#include "engines/richtext/ZV_RichTextDocWorkingSet.h"
#include "engines/richtext/ZV_RichTextLayout.h"
#include "engines/richtext/ZV_RichTextViewSCAdapter.h"
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_ResolveDocDrawState.h"

#include <algorithm>

namespace ORX {
namespace SC_App {

LayoutWordView::LayoutWordView(ScribentController& controller, SCEngine::Scribent_DOM& document)
    : m_controller(controller), m_document(document)
{
    RTEngine::DocRenderOptions options;
    options.continuous = true;
    m_renderer.reset(new RTEngine::DocRenderer(document, options));
}

LayoutWordView::~LayoutWordView() = default;

// Swapping with an empty list hands the messages over and clears the record in one step, so each
// message is returned once.
std::vector<std::string> LayoutWordView::takeMessages()
{
    std::vector<std::string> out;
    out.swap(m_messages);
    return out;
}

// Lays out anew only when the working set does not hold pos, which leaves the present layout in
// place for nearby positions.
void LayoutWordView::layOutAt(uint32_t pos)
{
    RTEngine::MainTextView& view = m_renderer->facade().documentView().mainText();
    if (!view.layout().workingSet().contains_pos(static_cast<int>(pos)))
        view.layoutScreenAt(pos);
}

void LayoutWordView::layOutAtSelection()
{
    layOutAt(MainTextCursorSelection().Lower());
}

void LayoutWordView::setSelectedRange(const SCEngine::SC_CursorRange& range)
{
    // Both ends are held to the last character: with 10 characters, (4, 50) becomes (4, 9). An
    // empty story gives 0 for both, since length - 1 would wrap around in unsigned arithmetic.
    const uint32_t length = m_document.MainTextStory().GetDocText().GetNumChars();
    const uint32_t last = length ? length - 1 : 0;
    const uint32_t anchor = std::min(range.First(), last), cursor = std::min(range.Second(), last);
    layOutAt(std::min(anchor, cursor));
    RTEngine::ZV_RichTextViewSCAdapter& facade = m_renderer->facade();
    if (anchor != cursor)
    {
        m_selectionMode = true;
        // The anchor is placed first and the cursor then extends from it, so a backward range such
        // as (9, 4) keeps its direction. Only this branch refreshes the draw state; a caret leaves
        // it as it was until updateUIState() or another caller refreshes it.
        facade.SetCursorDocPos(anchor, false, false);
        facade.SetCursorDocPos(cursor, true, false);
        UpdateDrawState();
    }
    else
    {
        m_selectionMode = false;
        facade.SetCursorDocPos(cursor, false, false);
    }
    m_messages.push_back("setNeedsDisplay");
}

void LayoutWordView::updateUIState()
{
    if (m_pending)
    {
        // The pending range is copied and cleared before it is applied, so it is used once. A
        // non-empty one records "UpdateDrawState" twice: from setSelectedRange() and from the call
        // below.
        const SCEngine::SC_CursorRange range = *m_pending;
        m_pending.reset();
        setSelectedRange(range);
    }
    UpdateDrawState();
}

SCEngine::SC_CursorRange LayoutWordView::SelectedRange()
{
    const RTEngine::ZV_CursorSelection s = MainTextCursorSelection();
    return SCEngine::SC_CursorRange(s.anchor, s.cursor);
}

void LayoutWordView::setCurrentSelectionRange(const SCEngine::SC_CursorRange& range)
{
    // Until updateUIState() runs, SelectedRange() still reports the old selection; a second call
    // before then replaces the first range.
    m_pending = range;
}

RTEngine::ZV_CursorSelection LayoutWordView::MainTextCursorSelection()
{
    return m_renderer->facade().MainTextCursorSelection();
}

void LayoutWordView::MergeDrawState(const SCEngine::SC_CharUpdateProps& props)
{
    // The data offset and special character are reset after merging, as in UpdateDrawState(), so
    // the draw state does not carry them over from props.
    m_drawState.Merge(props);
    m_drawState.ResetDataOffset();
    m_drawState.ResetSpecialChar();
}

void LayoutWordView::UpdateDrawState()
{
    m_messages.push_back("UpdateDrawState");
    ORX::Smart_ptr<SCEngine::SC_CharacterProperties> props =
        SC_Operations::SC_ResolveDocDrawState()(m_document, 0, m_controller.GetRangeForFormatting(false));
    // When no properties are resolved, the state falls back to empty update properties instead of
    // keeping those of the previous selection.
    m_drawState = props ? SCEngine::SC_CharUpdateProps(*props) : SCEngine::SC_CharUpdateProps();
    m_drawState.ResetDataOffset();
    m_drawState.ResetSpecialChar();
}

bool LayoutWordView::IsRangeReplacementAllowed()
{
    layOutAtSelection();
    return m_renderer->facade().IsRangeReplacementAllowed();
}

SCEngine::SC_CursorRange LayoutWordView::GetSelectionForReplacement()
{
    // The result keeps anchor and cursor as the layout gives them, whereas
    // GetSelectionForRemoval() orders the ends of the ranges it finds.
    layOutAtSelection();
    const RTEngine::ZV_CursorSelection s = m_renderer->facade().GetCharRangeForReplacement();
    return SCEngine::SC_CursorRange(s.anchor, s.cursor);
}

void LayoutWordView::GetSelectionForRemoval(std::vector<SCEngine::SC_CursorRange>& ranges)
{
    layOutAtSelection();
    // The layout gives nothing for a caret: the caret itself is what
    // Backspace takes (the character before it).
    const RTEngine::ZV_CursorSelection caret = MainTextCursorSelection();
    if (caret.IsCollapsed())
    {
        // Ranges are appended and the caller's list is not cleared. A caret at 5 adds (5, 5); a
        // found range with anchor 8 and cursor 3 is added as (3, 8).
        ranges.push_back(SCEngine::SC_CursorRange(caret.anchor, caret.anchor));
        return;
    }
    std::vector<RTEngine::ZV_CursorSelection> found;
    m_renderer->facade().GetCharRangeCollnForRemoval(found);
    for (const RTEngine::ZV_CursorSelection& s : found)
        ranges.push_back(SCEngine::SC_CursorRange(s.Lower(), s.Upper()));
}

RTEngine::ZV_RichTextViewSCAdapter* LayoutWordView::ViewAdapter()
{
    return &m_renderer->facade();
}

void LayoutWordView::resetSelectionState()
{
    // Leaves selection mode without touching the facade, so the selected range itself stays.
    m_selectionMode = false;
    m_messages.push_back("resetSelectionState");
}

} // namespace SC_App
} // namespace ORX

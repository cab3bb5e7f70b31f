// The rich-text view's binding to a document, its selection and caret, and
// the word view the controller reaches it through.
#include "apps/wordprocessor/view/RichTextView.h"

#include "apps/wordprocessor/core/Controller/ScribentController.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "engines/richtext/SC_DomAdapter.h"
#include "engines/richtext/ZV_RichTextLeafRectangle.h"
#include "engines/richtext/ZV_RichTextViewSCAdapter.h"
#include "engines/richtext/ZV_iPhoneDevice.h"
#include "engines/richtext/ZV_iPhoneFontFactory.h"
#include "engines/richtext/ZV_iPhoneTwipsPixelsMapper.h"
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_ResolveDocDrawState.h"
#include "foundation/engine/Utf8.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfThread.h"
#include "platform/runtime/PfTimer.h"

#include <algorithm>

namespace ORX {
namespace SC_App {

namespace {

// The view's device, telling the view's text sink of each piece of text.
class RichTextViewDevice : public RTEngine::ZV_iPhoneDevice
{
public:
    RichTextViewDevice(pg::Context* context, RTEngine::iPhoneCursor* cursor,
                       const ORX::Smart_ptr<RTEngine::ZV_iPhoneFontFactory>& fonts, const RichTextView& view)
        : ZV_iPhoneDevice(context, cursor, fonts), m_view(view)
    {
    }
    int DrawText(const unsigned short* text, unsigned length, bool rightToLeft, const RTEngine::ZV_CharFormat& format,
                 int left, int right, int baseline, int bottom, int height, bool lastPiece, bool selected,
                 bool highlighted) override
    {
        if (m_view.textSink())
            m_view.textSink()(RTEngine::ZV_RichTextLeafRectangle::drawnText(text, length, format), left, baseline,
                              bottom, format.raise != 0);
        return ZV_iPhoneDevice::DrawText(text, length, rightToLeft, format, left, right, baseline, bottom, height,
                                         lastPiece, selected, highlighted);
    }

private:
    const RichTextView& m_view;
};

} // namespace

RichTextView::RichTextView() = default;

RichTextView::~RichTextView()
{
    if (m_drawingTimer)
        m_drawingTimer->invalidate();
    if (m_setNeedsDisplayToCursorTimer)
        m_setNeedsDisplayToCursorTimer->invalidate();
    if (m_setNewFrameTimer)
        m_setNewFrameTimer->invalidate();
    if (m_zoomingTimer)
        m_zoomingTimer->invalidate();
    if (m_afterZoomTimer)
        m_afterZoomTimer->invalidate();
    for (pf::Weak<pf::Timer>* t : {&m_editRetryTimer, &m_keyboardShownTimer, &m_superBecomeTimer, &m_tapCountTimer,
                                   &m_magnificationTimer, &m_magnificationStartAnimationTimer, &m_autoscrollTimer,
                                   &m_showClipboardUITimer})
        if (const pf::Ref<pf::Timer> timer = t->lock())
            timer->invalidate();
    m_scrollIndicator.reset();
    m_horisontalScrollIndicator.reset();
    reset();
}

void RichTextView::doInit()
{
    const pg::Rect f = frame();
    const pf::Ref<RichTextView> self = std::static_pointer_cast<RichTextView>(shared_from_this());
    m_transparentScrollContentSize = pf::Size{f.w, 200000};
    m_transparentScroll =
        CustomScrollView::create(pg::Rect{0, 0, f.w, f.h}, pf::Weak<CustomScrollViewDelegate>(self));
    // It covers the view whatever its frame becomes (the keyboard, the
    // bars, a turn, a screen larger than the one it was made on): a touch
    // outside it would reach the view alone and no pinch could start.
    m_transparentScroll->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    m_transparentScroll->setBounces(false);
    m_transparentScroll->setMaximumZoomScale(2.0);
    m_transparentScroll->setMinimumZoomScale(0.5);
    m_transparentScroll->setContentSize(m_transparentScrollContentSize);
    m_transparentScroll->setBouncesZoom(true);
    m_transparentScroll->setDirectionalLockEnabled(true);
    m_prevTransparentOffset = pg::Point{0, m_transparentScrollContentSize.h * 0.5};
    m_transparentScroll->setContentOffset(m_prevTransparentOffset);
    m_transparentScroll->setScrollEnabled(true);
    m_transparentScroll->setShowsHorizontalScrollIndicator(false);
    m_transparentScroll->setShowsVerticalScrollIndicator(false);
    m_transparentScroll->setDelaysContentTouches(false);
    m_transparentScroll->setDelegate(pf::Weak<pf::ScrollViewDelegate>(self));
    // The pinch zooms this invisible view; its growth becomes the zoom.
    m_zoomingView = pf::View::create(pg::Rect{0, m_transparentScrollContentSize.h * 0.5, 25, 25});
    m_zoomingView->setBackgroundColor(pf::Color{1, 0, 0, 0});
    m_transparentScroll->addSubview(m_zoomingView);
    m_transparentScroll->bringSubviewToFront(m_zoomingView.get());
    addSubview(m_transparentScroll);
    m_scrollIndicator.reset(new ScrollIndicator(*this, *this));
    m_horisontalScrollIndicator.reset(new HorisontalScrollIndicator(*this, *this));
}

bool RichTextView::tryLock() const
{
    return m_viewController && ScribentWorkLock::TryHold(m_viewController->workThreadLock());
}

void RichTextView::unlock() const
{
    ScribentWorkLock::Release(m_viewController->workThreadLock());
}

void RichTextView::computeViewRectangle()
{
    // The view's own size, whatever a pinch's transform shows meanwhile.
    const pg::Rect f = bounds();
    // The rectangle orders its corners itself.
    m_viewRectangle = RTEngine::Rectangle<RTEngine::kViewSpace>(2, 0, static_cast<int>(f.w - 2), static_cast<int>(f.h));
}

void RichTextView::reloadDocument(ScribentDocument* document)
{
    reset();
    if (!document || !document->GetDom())
        return;
    m_document = document;
    computeViewRectangle();
    m_domAdapter.reset(new RTEngine::SC_DomAdapter(*document->GetDom()));
    ORX::Smart_ptr<RTEngine::ZV_iTwipsPixelsMapper> mapper(new RTEngine::ZV_iPhoneTwipsPixelsMapper(1.0f));
    m_fontFactory.reset(new ORX::Smart_ptr<RTEngine::ZV_iPhoneFontFactory>(new RTEngine::ZV_iPhoneFontFactory(mapper)));
    m_facade.reset(new RTEngine::ZV_RichTextViewSCAdapter(*m_domAdapter, mapper, *m_fontFactory, m_viewRectangle));
    m_cursor.reset(new CursorProxy(this, layer()));
    m_device.reset(new RichTextViewDevice(pg::currentContext(), m_cursor.get(), *m_fontFactory, *this));
    m_facade->SetDrawingArea(m_viewRectangle);
    m_facade->SetScaleFactor(m_zoomRate * m_initialZoomLevel);
    m_facade->Update_ReformatAll();
    m_facade->SetCursorDocPos(0, false, false);
    m_facade->SetCursorVisibility(*m_device, false);
    m_facade->UpdateOnScreenCursorPosition(*m_device);
    if (m_scrollIndicator)
        m_scrollIndicator->update();
    if (m_horisontalScrollIndicator)
        m_horisontalScrollIndicator->update();
    setNeedsDisplay();
}

void RichTextView::reset()
{
    if (m_document)
    {
        m_facade.reset();
        m_fontFactory.reset();
        m_cursor.reset();
        m_device.reset();
        m_domAdapter.reset();
        m_document = nullptr;
    }
    // A drag's autoscroll ends with the document it scrolled: left running
    // it would go on scrolling, and moving the caret of, the next one bound.
    stopAutoscrollTimer();
}

SCEngine::SC_CursorRange RichTextView::SelectedRange()
{
    const RTEngine::ZV_CursorSelection s = MainTextCursorSelection();
    return SCEngine::SC_CursorRange(s.anchor, s.cursor);
}

RTEngine::ZV_CursorSelection RichTextView::MainTextCursorSelection()
{
    return m_facade ? m_facade->MainTextCursorSelection() : RTEngine::ZV_CursorSelection();
}

void RichTextView::cursorChanged()
{
    if (m_cursorChanged)
        m_cursorChanged();
}

void RichTextView::setSelectedRange(const SCEngine::SC_CursorRange& range)
{
    if (!m_facade || !m_cursor)
        return;
    if (range.Length() != 0)
    {
        m_cursor->SetSelectionMode(true);
        m_cursor->SetMarkerCaptured(true);
        m_facade->SetCursorDocPos(range.First(), false, false);
        m_cursor->SwapSelectionMarkers(false);
        m_facade->SetCursorDocPos(range.Second(), true, false);
        m_cursor->SetMarkerCaptured(false);
        // The end's marker at the selection's end also when the cursor is
        // its start (Shift+Home, Shift+Left), as a drag across the anchor
        // turns them.
        m_cursor->OrientSelectionMarkers(range.Second() > range.First());
        UpdateDrawState();
    }
    else
    {
        m_cursor->SetSelectionMode(false);
        m_facade->SetCursorDocPos(range.Second(), false, false);
    }
    setNeedsDisplay();
    cursorChanged();
}

void RichTextView::setCurrentSelectionRange(const SCEngine::SC_CursorRange& range)
{
    m_pendingSelectionRange = range;
}

void RichTextView::updateSelectedRange()
{
    // A stored selection is the one a command chose (a found word, an
    // undo's, select all); an edit that stored none (a paste, a cut, a
    // picture) moved the caret itself, after what it put in. Applying an
    // older stored one again would put the caret back where it once was.
    std::optional<SCEngine::SC_CursorRange> pending;
    pending.swap(m_pendingSelectionRange);
    setSelectedRange(pending ? *pending : SelectedRange());
}

void RichTextView::updateUIState()
{
    updateSelectedRange();
    UpdateDrawState();
    updateCursor();
}

void RichTextView::swapSelectedRange()
{
    if (!m_facade)
        return;
    const RTEngine::ZV_CursorSelection s = m_facade->MainTextCursorSelection();
    m_facade->SetMainTextSelection(s.cursor, s.anchor);
}

SCEngine::SC_CursorRange RichTextView::selectWordForPosition(pg::Point point, bool paragraph)
{
    SCEngine::SC_CursorRange result;
    if (!m_facade || !m_document)
        return result;
    const int pos = m_facade->XyPosToDocPos_MainTextL(
        RTEngine::Point<RTEngine::kViewSpace>(static_cast<int>(point.x), static_cast<int>(point.y)));
    SCEngine::SC_Story& story = m_document->GetDom()->MainTextStory();
    const uint32_t at = static_cast<uint32_t>(std::max(0, pos));
    if (paragraph)
    {
        ORX::Smart_ptr<SCEngine::SC_Paragraph> p = story.ParagraphList().GetParagraphFromTextOffset(at);
        if (p && p->NumChars() > 0)
            result = SCEngine::SC_CursorRange(p->Anchor(), p->Anchor() + p->NumChars() - 1);
    }
    else
        result = story.GetDocText().WordFromCharPosForFormatting(at);
    setSelectedRange(result);
    return result;
}

void RichTextView::setCursorPosition(pg::Point point)
{
    if (!m_facade || !m_cursor)
        return;
    const SCEngine::SC_CursorRange old = SelectedRange();
    const int pos = m_facade->XyPosToDocPos_MainTextL(
        RTEngine::Point<RTEngine::kViewSpace>(static_cast<int>(point.x), static_cast<int>(point.y)));
    m_facade->SetCursorDocPos(static_cast<unsigned>(std::max(0, pos)), m_cursor->GetSelectionMode(), false);
    const SCEngine::SC_CursorRange now = SelectedRange();
    if (now.Second() == old.Second() && now.Length() == old.Length())
        return;
    if (m_cursor->GetSelectionMode() && m_doubleTapAndMove)
        keepDoubleTappedWord(old, static_cast<uint32_t>(std::max(0, pos)));
    else if (m_cursor->GetSelectionMode())
    {
        const bool before = old.Second() > old.First();
        const bool after = now.Second() > old.First();
        if (before != after)
            m_cursor->FlipSelectionMarkers(after);
    }
    UpdateDrawState();
    if (m_viewController)
    {
        m_viewController->updateHiddenView();
        m_viewController->updateAlignmentComponent();
    }
    setNeedsDisplay();
    if (m_device)
        m_facade->UpdateOnScreenCursorPosition(*m_device);
    cursorChanged();
}

void RichTextView::keepDoubleTappedWord(const SCEngine::SC_CursorRange& old, uint32_t pos)
{
    // The word the double tap selected stays selected whichever way the
    // finger goes: its near end is the selection's anchor, its far end the
    // least the moving end reaches.
    const uint32_t a = m_selectionLimitRange.First(), c = m_selectionLimitRange.Second();
    if ((a < pos) != (c < pos))
    {
        // Inside the word: the moving end stays at the word's far end.
        pos = c;
        if (SelectedRange().Second() != c)
            m_facade->SetCursorDocPos(c, true, false);
    }
    if ((pos > a) != (old.Second() > a))
    {
        // Across the word's near end: the word is selected from its other
        // end, which becomes the anchor for the rest of the drag.
        m_facade->SetCursorDocPos(c, true, false);
        m_cursor->SwapSelectionMarkers(true);
        m_selectionLimitRange = SCEngine::SC_CursorRange(c, a);
    }
}

void RichTextView::updateCursor()
{
    if (!m_facade || !m_cursor || !m_device)
        return;
    if (m_cursor->GetSelectionMode())
    {
        for (int pass = 0; pass < 2; ++pass)
        {
            if (m_facade->IsCursorInCurrentLayout())
                m_facade->UpdateOnScreenCursorPosition(*m_device);
            m_cursor->SetSelectionMarkerVisible(m_facade->IsCursorInView());
            m_cursor->SwapSelectionMarkers(true);
        }
    }
    else if (m_facade->IsCursorInView())
        m_facade->UpdateOnScreenCursorPosition(*m_device);
    else
        m_cursor->SetCursorVisible(false);
}

void RichTextView::showCursor(bool show)
{
    if (m_cursor)
        m_cursor->OverrideCursorVisibility(show);
}

void RichTextView::setCursorBlinkingMode(bool blink)
{
    if (!m_cursor)
        return;
    if (blink)
        m_cursor->EnableCursorBlinking();
    else
        m_cursor->DisableCursorBlinking();
}

void RichTextView::MergeDrawState(const SCEngine::SC_CharUpdateProps& props)
{
    m_drawState.Merge(props);
    m_drawState.ResetDataOffset();
    m_drawState.ResetSpecialChar();
}

void RichTextView::UpdateDrawState()
{
    ScribentController* controller = m_viewController ? m_viewController->controller() : nullptr;
    if (!m_document || !m_document->GetDom() || !controller)
        return;
    ORX::Smart_ptr<SCEngine::SC_CharacterProperties> props =
        SC_Operations::SC_ResolveDocDrawState()(*m_document->GetDom(), 0, controller->GetRangeForFormatting(false));
    m_drawState = props ? SCEngine::SC_CharUpdateProps(*props) : SCEngine::SC_CharUpdateProps();
    m_drawState.ResetDataOffset();
    m_drawState.ResetSpecialChar();
}

bool RichTextView::IsRangeReplacementAllowed()
{
    return m_facade && m_facade->IsRangeReplacementAllowed();
}

SCEngine::SC_CursorRange RichTextView::GetSelectionForReplacement()
{
    if (!m_facade)
        return SCEngine::SC_CursorRange();
    const RTEngine::ZV_CursorSelection s = m_facade->GetCharRangeForReplacement();
    return SCEngine::SC_CursorRange(s.anchor, s.cursor);
}

void RichTextView::GetSelectionForRemoval(std::vector<SCEngine::SC_CursorRange>& ranges)
{
    if (!m_facade)
        return;
    // The layout gives nothing for a caret: the caret itself is what
    // Backspace takes (the character before it).
    const RTEngine::ZV_CursorSelection caret = m_facade->MainTextCursorSelection();
    if (caret.IsCollapsed())
    {
        ranges.push_back(SCEngine::SC_CursorRange(caret.anchor, caret.anchor));
        return;
    }
    std::vector<RTEngine::ZV_CursorSelection> found;
    m_facade->GetCharRangeCollnForRemoval(found);
    for (const RTEngine::ZV_CursorSelection& s : found)
        ranges.push_back(SCEngine::SC_CursorRange(s.Lower(), s.Upper()));
}

void RichTextView::resetSelectionState()
{
    if (m_cursor)
        m_cursor->SetSelectionMode(false);
}

} // namespace SC_App
} // namespace ORX

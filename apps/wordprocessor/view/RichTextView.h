#pragma once
// The view that shows and edits a word-processor document: all layout and
// drawing goes to the layout engine through one facade; the view holds the
// selection (the layout's) and the draw state, owns the caret and markers
// and the scroll indicators, and is the controller's word view. It never
// changes the document: edits go through its view controller.
//
// Everything that touches the layout or the document first tries the
// screen's work-thread lock and never waits: busy, the work is dropped or
// retried by a 0.1 s timer (drawing, bringing the caret into view).
#include "apps/kit/dialogs/CustomScrollView.h"
#include "apps/wordprocessor/core/Controller/ScribentWordView.h"
#include "apps/wordprocessor/view/CursorLayers.h"
#include "apps/wordprocessor/view/ScrollIndicator.h"
#include "engines/richtext/ZV_Geometry.h"
#include "engines/wordprocessing/model/SC_CharUpdateProps.h"
#include "foundation/engine/Smart_ptr.h"
#include "platform/ui/PfView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace pf {
class RecursiveLock;
class Timer;
} // namespace pf

namespace ORX {
namespace RTEngine {
class SC_DomAdapter;
class ZV_iPhoneDevice;
class ZV_iPhoneFontFactory;
class ZV_RichTextViewSCAdapter;
} // namespace RTEngine
namespace SC_App {

class ScribentController;
class ScribentDocument;

// One request to give the view a new frame: lay the document out again for
// the new drawing area, or re-apply the scroll position.
class SetNewFrameRequest
{
public:
    SetNewFrameRequest(const pg::Rect& frame, bool reformated)
        : m_frame(frame), m_updateDrawArea(reformated), m_scroll(!reformated)
    {
    }
    const pg::Rect& newFrame() const { return m_frame; }
    bool shouldUpdateDrawArea() const { return m_updateDrawArea; }
    bool shouldScroll() const { return m_scroll; }
    // Takes every flag the earlier request set; the frame stays its own.
    void mergeWithPreviousRequest(const SetNewFrameRequest& earlier)
    {
        m_updateDrawArea = m_updateDrawArea || earlier.m_updateDrawArea;
        m_scroll = m_scroll || earlier.m_scroll;
    }

private:
    pg::Rect m_frame;
    bool m_updateDrawArea;
    bool m_scroll;
};

// What the view asks of the screen that owns it.
class RichTextViewController
{
public:
    virtual ~RichTextViewController() {}
    // The document's work-thread lock: the view only ever tries it.
    virtual pf::RecursiveLock& workThreadLock() = 0;
    virtual ScribentController* controller() = 0;
    virtual void updateHiddenView() {}
    virtual void updateAlignmentComponent() {}
    // The screen's search messages (its find bar), or null.
    virtual ScribentSearchMessages* searchMessages() { return nullptr; }
};

class RichTextView : public pf::View,
                     public ScribentWordView,
                     public CursorProxyView,
                     public ScrollIndicatorSource,
                     public pf::ScrollViewDelegate,
                     public CustomScrollViewDelegate
{
public:
    RichTextView();
    ~RichTextView() override;
    const char* className() const override { return "RichTextView"; }

    // The transparent scroll view and the indicators over this view; after
    // the view lives in a Ref.
    void doInit();
    void setViewController(RichTextViewController* controller) { m_viewController = controller; }
    RichTextViewController* viewController() const { return m_viewController; }

    // Binds a loaded document: a new document adapter, mapper, font factory,
    // facade, caret proxy and device; the previous document's go first.
    void reloadDocument(ScribentDocument* document);
    // Deletes the layout objects and unbinds the document.
    void reset();
    ScribentDocument* document() const { return m_document; }
    bool isBound() const { return m_facade != nullptr; }

    // Selection and caret.
    void setSelectedRange(const SCEngine::SC_CursorRange& range);
    const SCEngine::SC_CursorRange& currentSelectionRange() const { return m_currentSelectionRange; }
    void updateSelectedRange();
    // The stored selection applied, the draw state, then the caret.
    void updateUIState();
    void swapSelectedRange() override;
    // The word (or paragraph, without its mark) under the point selected.
    SCEngine::SC_CursorRange selectWordForPosition(pg::Point point, bool paragraph);
    // The caret, or in selection mode the moving end, to the point.
    void setCursorPosition(pg::Point point);
    // Places the caret or both markers.
    void updateCursor();
    void showCursor(bool show);
    void setCursorBlinkingMode(bool blink);
    void setCursorChanged(std::function<void()> callback) { m_cursorChanged = std::move(callback); }
    void SetDrawState(const SCEngine::SC_CharUpdateProps& props) { m_drawState = props; }
    CursorProxy* cursor() const { return m_cursor.get(); }
    double borderWidth() override { return 2.0; }
    RTEngine::Rectangle<RTEngine::kViewSpace> viewRectangle() const { return m_viewRectangle; }

    // The word view of the controller.
    SCEngine::SC_CursorRange SelectedRange() override;
    void setCurrentSelectionRange(const SCEngine::SC_CursorRange& range) override;
    RTEngine::ZV_CursorSelection MainTextCursorSelection() override;
    SCEngine::SC_CharUpdateProps* DrawState() override { return &m_drawState; }
    void MergeDrawState(const SCEngine::SC_CharUpdateProps& props) override;
    void UpdateDrawState() override;
    bool IsRangeReplacementAllowed() override;
    SCEngine::SC_CursorRange GetSelectionForReplacement() override;
    void GetSelectionForRemoval(std::vector<SCEngine::SC_CursorRange>& ranges) override;
    RTEngine::ZV_RichTextViewSCAdapter* ViewAdapter() override { return m_facade.get(); }
    void resetSelectionState() override;
    void setNeedsDisplayToCursor() override;
    void setNeedsDisplay() override { pf::View::setNeedsDisplay(); }
    ScribentSearchMessages* viewController() override
    {
        return m_viewController ? m_viewController->searchMessages() : nullptr;
    }

    // Drawing: the visible part of the document through the facade, or the
    // layer's last picture and a retry while the lock is busy.
    void drawRect(const pg::Rect& r) override;
    // The visible text laid out again.
    void invalidateCache();
    // How many times the document was drawn (for the bounded-work checks).
    int drawCount() const { return m_drawCount; }
    // Told of every piece of text drawn: its UTF-8 text, left edge and
    // baseline in view points (none: nothing told).
    using TextSink = std::function<void(const std::string& text, int left, int baseline)>;
    void setTextSink(TextSink sink) { m_textSink = std::move(sink); }
    const TextSink& textSink() const { return m_textSink; }

    // The scroll indicators' fractions.
    void updateScrollIndicator(float& position, float& length) override;
    void updateHorisontalScrollIndicator(float& position, float& length) override;
    ScrollIndicator* scrollIndicator() const { return m_scrollIndicator.get(); }

    // Frame requests: the newest wins, merged with a pending one's flags; a
    // busy lock retries after 0.1 s.
    void setNewFrame(const pg::Rect& frame, bool reformated);
    void doSetNewFrame(const SetNewFrameRequest& request);
    // Laid out again for the rectangle (not scrolled unless a pending
    // request asked for it), then redrawn.
    void rotateToRect(const pg::Rect& rect);
    bool frameRequestPending() const { return m_pendingFrame != nullptr; }

    // Scrolling: the transparent scroll view's offset changes, while a
    // finger drags (never with momentum), become document scroll steps; a
    // horizontal component scrolls only horizontally.
    void scrollViewDidScroll(pf::ScrollView& v) override;
    void scrollViewDidEndDraggingWillDecelerate(pf::ScrollView& v, bool decelerate) override;
    void scrollViewDidEndDecelerating(pf::ScrollView& v) override;
    void scrollViewDidZoom(pf::ScrollView& v) override { scrollViewDidScroll(v); }
    void scrollViewDidEndZoomingWithViewAtScale(pf::ScrollView& v, pf::View* view, double scale) override;
    pf::View* viewForZoomingInScrollView(pf::ScrollView&) override { return m_zoomingView.get(); }
    void resetTransparentScroll();
    void scrollWithOffset(pg::Point offset);
    const pf::Ref<CustomScrollView>& transparentScroll() const { return m_transparentScroll; }
    // Touches reach the view through the transparent scroll view; the
    // touch handling of the caret and selection is not built yet.
    void touchesBeganWithEvent(const pf::TouchSet&, pf::Event*) override {}
    void touchesMovedWithEvent(const pf::TouchSet&, pf::Event*) override {}
    void touchesEndedWithEvent(const pf::TouchSet&, pf::Event*) override {}
    void touchesCancelledWithEvent(const pf::TouchSet&, pf::Event*) override {}

    // The zoom: the layout's scale factor. setZoom sets it and the pinch's
    // limits (layout scales 0.65 to 2.6 at 1.3); a pinch shows as a layer
    // transform and lays out once, at its end (zoomAtScale).
    float zoom() const;
    void setZoom(float zoom);
    void zoomAtScale(float scale);
    bool isZooming() const { return m_zoomingState; }

    const std::unique_ptr<RTEngine::SC_DomAdapter>& domAdapter() const { return m_domAdapter; }
    const std::unique_ptr<ORX::Smart_ptr<RTEngine::ZV_iPhoneFontFactory>>& fontFactory() const { return m_fontFactory; }

private:
    // The lock tried; false when busy (or no screen).
    bool tryLock();
    void unlock();
    void computeViewRectangle();
    void cursorChanged();

    std::unique_ptr<RTEngine::SC_DomAdapter> m_domAdapter;
    std::unique_ptr<ORX::Smart_ptr<RTEngine::ZV_iPhoneFontFactory>> m_fontFactory;
    std::unique_ptr<RTEngine::ZV_RichTextViewSCAdapter> m_facade;
    std::unique_ptr<RTEngine::ZV_iPhoneDevice> m_device;
    RTEngine::Rectangle<RTEngine::kViewSpace> m_viewRectangle;
    ScribentDocument* m_document = nullptr;
    RichTextViewController* m_viewController = nullptr;
    SCEngine::SC_CharUpdateProps m_drawState;
    std::unique_ptr<CursorProxy> m_cursor;
    std::function<void()> m_cursorChanged;
    SCEngine::SC_CursorRange m_currentSelectionRange;
    pf::Ref<CustomScrollView> m_transparentScroll;
    pf::Size m_transparentScrollContentSize;
    pg::Point m_prevTransparentOffset;
    bool m_zoomingState = false;
    pf::Ref<pf::View> m_zoomingView;
    pf::Ref<pf::Timer> m_zoomingTimer;
    pf::Ref<pf::Timer> m_afterZoomTimer;
    float m_zoomRateFloat = 1.0f;
    std::unique_ptr<ScrollIndicator> m_scrollIndicator;
    std::unique_ptr<HorisontalScrollIndicator> m_horisontalScrollIndicator;
    pf::Ref<pf::Timer> m_drawingTimer;
    pf::Ref<pf::Timer> m_setNeedsDisplayToCursorTimer;
    pf::Ref<pf::Timer> m_setNewFrameTimer;
    std::unique_ptr<SetNewFrameRequest> m_pendingFrame;
    float m_zoomRate = 1.0f;
    float m_initialZoomLevel = 1.3f;
    int m_drawCount = 0;
    TextSink m_textSink;
};

} // namespace SC_App
} // namespace ORX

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
#include "apps/kit/text/ZVTextPosition.h"
#include "apps/wordprocessor/view/EditQueue.h"
#include "platform/controls/PfMenuController.h"
#include "platform/controls/PfTextInput.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfFont.h"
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
    // One edit of the main text, performed as one document edit: location
    // EditRequest::kNotFound stands for the selection, which a non-empty
    // text replaces and an empty text deletes backwards from.
    virtual void changeTextInRangeWithText(uint32_t location, uint32_t length, const std::u16string& text)
    {
        (void)location;
        (void)length;
        (void)text;
    }
    // The keyboard as the screen sees it.
    virtual void setShouldIgnoreKeyboardEvents(bool ignore) { (void)ignore; }
    virtual void showKeyboard() {}
    virtual bool isKeyboardShown() { return false; }
    virtual bool isKeyboardAppears() { return false; }
    // Whether the find bar is shown; the screen becoming first responder
    // (before the view does, when a tap comes while the find bar is up).
    virtual bool isFinderShown() { return false; }
    virtual void becomeFirstResponderForView() {}
    // The bottom toolbar's height (0 when hidden), and the rotation state
    // the edit menu waits out.
    virtual double bottomToolbarHeight() { return 0; }
    virtual bool isRotation() { return false; }
    virtual bool rotateWithKeyboard() { return false; }
};

class RichTextView : public pf::View,
                     public pf::TextInput,
                     public pf::ActionResponder,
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
    // Applies the selection stored by the controller, once: with none
    // stored since, the view keeps (and redraws) the one it has, where an
    // edit of the document left it.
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
    // Back from the background: the caret blinks again.
    void restoreAfterBackground() { setCursorBlinkingMode(true); }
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
    // Told of every piece of text drawn: its UTF-8 text, left edge,
    // baseline and its line's bottom in view points, and whether it is
    // raised or lowered from its line's baseline (a note's mark, a
    // superscript); none: nothing told.
    using TextSink =
        std::function<void(const std::string& text, int left, int baseline, int lineBottom, bool raised)>;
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
    // The transparent scroll view's sideways offset set where the document
    // view stands in its span (focus), without moving the document.
    void followHorizontalFocus(int focus);
    const pf::Ref<CustomScrollView>& transparentScroll() const { return m_transparentScroll; }
    // Touches reach the view through the transparent scroll view: taps
    // (the caret after 0.4 s, a word, a paragraph), marker drags and
    // double-tap drags with autoscroll, and the long press that magnifies
    // the view.
    void touchesBeganWithEvent(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesMovedWithEvent(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesEndedWithEvent(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesCancelledWithEvent(const pf::TouchSet& touches, pf::Event* event) override;
    // The transparent scroll view's questions: the view takes a single
    // tap while the page is not moving, and a double tap; scrolling may
    // take a touch back except while the view is magnified.
    bool answersTouchQuestions() const override { return true; }
    bool touchesShouldBeginWithEventInContentView(const pf::TouchSet& touches, pf::Event* event,
                                                  pf::View* view) override;
    bool touchesShouldCancelInContentView(pf::View* view) override;
    void singleTapCountTimerFired(pg::Point p);
    void doubleTapCountTimerFired(pg::Point p);
    void tripleTapCountTimerFired(pg::Point p);
    void startMagnificationTimer();
    void stopMagnificationTimer();
    void magnificationTimerFired();
    void magnificationStartAnimationFinished();
    void endMagnification(bool animated);
    void magnificationEndAnimationFinished();
    void startAutoscrollTimer();
    void stopAutoscrollTimer();
    void autoscrollTimerFired();
    void ignoreTouchesMoved() { m_ignoreTouchesMovedBeforeCancel = true; }
    void handleSingleTap() {}
    bool magnificationIsOn() const { return m_magnificationIsOn; }
    bool magnificationIsDelayed() const { return m_magnificationIsDelayed; }
    bool tapTimerPending() const { return !m_tapCountTimer.expired(); }
    // Input that comes while a tap waits for its count (a key, an editing
    // shortcut, the hidden text view's keystroke) acts where the tap puts the
    // caret: the tap is taken first, when the work-thread lock is free.
    void takePendingTap();
    bool autoscrollRunning() const { return !m_autoscrollTimer.expired(); }
    bool doubleTapAndMove() const { return m_doubleTapAndMove; }
    // 1: portrait (a tap then asks for no keyboard).
    int currentOrientation() const { return m_currentOrientation; }
    void setCurrentOrientation(int o) { m_currentOrientation = o; }
    // Whether a gesture is under way (the autosave waits for its end).
    virtual bool isInActiveState() const;

    // Text input over the main text: positions are ZVTextPosition document
    // offsets. Every edit is one request to the view controller; while the
    // work-thread lock is busy the requests wait, in order, in the edit
    // queue (retried every 0.1 s).
    bool hasText() const override;
    void insertText(const std::u16string& text) override;
    void deleteBackward() override;
    // The desktop's caret keys: arrows, Home and End, with Shift extending
    // the selection; in the order of the typed text around them.
    bool performKeyCommand(const std::string& key, unsigned modifiers) override;
    void setMarkedText(const std::u16string& text, size_t selectionStart, size_t selectionLength) override;
    void unmarkText() override;
    bool caretRect(pg::Rect& rect) const override;
    int autocapitalizationType() const { return 2; }
    std::u16string textInRange(const pf::TextRange& range) const override;
    void replaceRange(const pf::TextRange& range, const std::u16string& text) override;
    pf::Ref<pf::TextRange> selectedTextRange() const override;
    void setSelectedTextRange(const pf::Ref<pf::TextRange>& range) override;
    pf::Ref<pf::TextRange> markedTextRange() const override { return m_markedRange; }
    const pf::Value& markedTextStyle() const override { return m_noStyle; }
    void setMarkedTextStyle(const pf::Value&) override {}
    pf::Ref<pf::TextPosition> beginningOfDocument() const override;
    pf::Ref<pf::TextPosition> endOfDocument() const override;
    pf::Ref<pf::TextRange> textRangeFromPosition(const pf::TextPosition& from,
                                                 const pf::TextPosition& to) const override;
    pf::Ref<pf::TextPosition> positionFromPosition(const pf::TextPosition& position, long offset) const override;
    pf::Ref<pf::TextPosition> positionFromPositionInDirection(const pf::TextPosition& position,
                                                              pf::TextLayoutDirection direction,
                                                              long offset) const override;
    pf::TextComparison comparePosition(const pf::TextPosition& a, const pf::TextPosition& b) const override;
    long offsetFromPosition(const pf::TextPosition& from, const pf::TextPosition& to) const override;
    pf::Ref<pf::TextPosition> positionWithinRangeFarthestInDirection(const pf::TextRange&,
                                                                     pf::TextLayoutDirection) const override
    {
        return nullptr;
    }
    pf::Ref<pf::TextRange> characterRangeByExtendingPosition(const pf::TextPosition&,
                                                             pf::TextLayoutDirection) const override
    {
        return nullptr;
    }
    pg::Rect firstRectForRange(const pf::TextRange& range) const override;
    pg::Rect caretRectForPosition(const pf::TextPosition& position) const override;
    pf::Ref<pf::TextPosition> closestPositionToPoint(pg::Point) const override { return nullptr; }
    pf::Ref<pf::TextPosition> closestPositionToPointWithinRange(pg::Point, const pf::TextRange&) const override
    {
        return nullptr;
    }
    pf::Ref<pf::TextRange> characterRangeAtPoint(pg::Point) const override { return nullptr; }
    // The styling the keyboard shows for text typed at a position: black,
    // in the controller's current font at its whole-point size times the
    // zoom (a null font without a controller or document).
    struct TextStyling
    {
        pf::Color color;
        pf::Font font;
    };
    TextStyling textStylingAtPosition(const pf::TextPosition& position) const;
    // Natural (-1); setting it is ignored.
    int baseWritingDirectionForPosition(const pf::TextPosition&) const { return -1; }
    pf::TextInputDelegate* inputDelegate() const override { return m_inputDelegate; }
    void setInputDelegate(pf::TextInputDelegate* delegate) override { m_inputDelegate = delegate; }
    pf::TextInputTokenizer& tokenizer() override { return m_tokenizer; }
    const EditQueue& editQueue() const { return m_editQueue; }

    // Autocorrection kept in step with caret moves.
    void applyAutocorrection();
    void cancelAutocorrection();

    // First responder and the placeholder keyboard.
    bool canBecomeFirstResponder() const override { return m_canBeFirstResponder; }
    void setCanBeFirstResponder(bool can) { m_canBeFirstResponder = can; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void superBecomeFirstResponder(bool showMenu);
    pf::Ref<pf::View> inputView() const override;
    bool shouldShowFakeKeyboard() const;
    void setShouldShowFakeKeyboard(bool show) { m_shouldShowFakeKeyboard = show; }
    bool fakeKeyboardFeatureEnabled() const { return m_fakeKeyboardFeatureEnabled; }
    void setFakeKeyboardFeatureEnabled(bool on) { m_fakeKeyboardFeatureEnabled = on; }
    bool properTextInput() const { return m_properTextInput; }
    // Without the text-input protocol the platform's correction prompt is
    // handed over by the hidden text view; the placeholder feature follows.
    void setProperTextInput(bool proper)
    {
        m_properTextInput = proper;
        m_fakeKeyboardFeatureEnabled = proper;
    }
    void activeKeyboardTimer();
    bool keyboardTimerPending() const { return !m_keyboardShownTimer.expired(); }

    // The correction prompt: placed by its centre at the start of the word
    // being corrected.
    void setCorrectView(const pf::Ref<pf::View>& view) { m_correctView = view; }
    pf::View* correctView() const { return m_correctView.lock().get(); }
    int correctViewDocPos() const { return m_correctViewDocPos; }
    void setCorrectViewDocPos(int pos) { m_correctViewDocPos = pos; }
    void didCompleteAddingSubview(pf::View* subview) override;
    void willRemoveSubview(pf::View* subview) override;
    void updateCorrectView();
    // The frame filter of a prompt that left the view: any frame names its
    // centre by its origin.
    static void setEveryFrame(pf::View& view, const pg::Rect& frame);

    // The edit menu over the selection or the caret; its items fire the
    // shared command list's clipboard and select commands.
    void showClipboardUI();
    void showClipboardUIIfNeeded();
    void hideClipboardUI();
    bool canPerformAction(const std::string& action, pf::Object* sender) const override;
    bool performAction(const std::string& action, pf::Object* sender) override;
    bool disableClipboardUI() const { return m_disableClipboardUI; }
    void setDisableClipboardUI(bool disable) { m_disableClipboardUI = disable; }
    bool singleClipboardSelection() const { return m_singleClipboardSelection; }
    bool clipboardRetryPending() const { return !m_showClipboardUITimer.expired(); }
    // Where the menu was last asked to point (view coordinates).
    const pg::Rect& clipboardTarget() const { return m_clipboardTarget; }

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
    bool tryLock() const;
    void unlock() const;
    // An edit request: applied now when nothing waits and the lock is
    // free, else queued behind the others.
    void submitEdit(EditRequest request);
    void applyEdit(const EditRequest& request);
    void scheduleEditRetry();
    void editRetryFired();
    pf::Ref<RichTextView> self();
    bool tryTapLock();
    // During a double tap's drag: the moving end after the finger went from
    // old's cursor to pos, keeping the word the double tap selected.
    void keepDoubleTappedWord(const SCEngine::SC_CursorRange& old, uint32_t pos);
    // A tap waits for its count to be known before it moves the caret: the
    // wait's timer, then the handler of the count (caret, word, paragraph).
    void scheduleTap(double wait, pg::Point p, int count);
    void tapTimerFired();
    // The waiting tap's handler run now, its timer dropped: input that comes
    // during the wait acts where the tap put the caret, never before it.
    // Under the work-thread lock.
    void handlePendingTap();
    // The waiting tap forgotten: a further tap waits in its place, or a
    // double-tap drag takes it over.
    void cancelPendingTap();
    pg::Point touchPoint(const pf::TouchSet& touches, const pf::View* in, int* tapCount = nullptr) const;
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
    // The selection the controller stored for the next updateUIState.
    std::optional<SCEngine::SC_CursorRange> m_pendingSelectionRange;
    pf::Ref<CustomScrollView> m_transparentScroll;
    pf::Size m_transparentScrollContentSize;
    pg::Point m_prevTransparentOffset;
    bool m_zoomingState = false;
    pf::Ref<pf::View> m_zoomingView;
    pf::Ref<pf::Timer> m_zoomingTimer;
    pf::Ref<pf::Timer> m_afterZoomTimer;
    float m_zoomRateFloat = 1.0f;
    std::optional<pg::Rect> m_frameBeforeZoom;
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

    // Text input.
    pf::TextInputDelegate* m_inputDelegate = nullptr;
    pf::TextInputStringTokenizer m_tokenizer{*this};
    pf::Ref<ZVTextRange> m_markedRange;
    pf::Value m_noStyle;
    EditQueue m_editQueue;
    pf::Weak<pf::Timer> m_editRetryTimer;
    bool m_properTextInput = true;
    bool m_canBeFirstResponder = true;
    bool m_fakeKeyboardFeatureEnabled = true;
    bool m_shouldShowFakeKeyboard = false;
    pf::Ref<pf::View> m_fakeTransparentKeyboard;
    pf::Weak<pf::Timer> m_keyboardShownTimer;
    pf::Weak<pf::Timer> m_superBecomeTimer;
    pf::Weak<pf::View> m_correctView;
    int m_correctViewDocPos = 0;

    // Touches.
    pf::Weak<pf::Timer> m_tapCountTimer;
    // The tap the timer waits on: its point and count.
    struct PendingTap
    {
        pg::Point point;
        int count;
    };
    std::optional<PendingTap> m_pendingTap;
    bool m_tapCountTimerLock = false;
    pf::Weak<pf::Timer> m_magnificationTimer;
    bool m_magnificationIsDelayed = false;
    bool m_magnificationIsOn = false;
    pg::Point m_magnificationOffset;
    pg::Point m_magnificationPosition;
    pf::Weak<pf::Timer> m_magnificationStartAnimationTimer;
    pf::Weak<pf::Timer> m_autoscrollTimer;
    bool m_evenAutoscrollTimer = false;
    pg::Point m_touchOnTheScreen;
    pg::Rect m_rtvFrame;
    bool m_doubleTapAndMove = false;
    SCEngine::SC_CursorRange m_selectionLimitRange;
    bool m_ignoreTouchesMovedBeforeCancel = false;
    int m_currentOrientation = 1;

    // The edit menu.
    pf::Weak<pf::Timer> m_showClipboardUITimer;
    bool m_singleClipboardSelection = false;
    bool m_disableClipboardUI = false;
    pg::Rect m_clipboardTarget;
};

} // namespace SC_App
} // namespace ORX

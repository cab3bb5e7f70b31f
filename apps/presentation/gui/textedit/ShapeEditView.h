#pragma once
// The transparent view over the slide view's slide area that draws the
// selected shape and edits its text in place. It is the platform's text
// input client: typed text, deletions and marked text become edits of the
// shape's text through the shape controller, applied without undo steps of
// their own; finishing records the editing period as one undo step. It
// places the caret and the selection markers of its text cursor, answers
// the geometry questions of the text input, runs the edit menu (Cut, Copy,
// Paste, Select, Select All) and turns touches into caret placement and
// selection (ShapeEditViewTouches.cpp).
//
// The model is read for drawing and changed by typing only while the
// screen's work lock can be taken without waiting: typing that meets a busy
// lock is kept, in order, and applied as soon as the lock is free again, so
// no keystroke is lost and none races a save or a queued edit.
#include "apps/kit/text/ZVTextPosition.h"
#include "formats/metafile/driver/iPhoneTextFlow.h"
#include "platform/controls/PfMenuController.h"
#include "platform/controls/PfTextInput.h"
#include "platform/runtime/PfObject.h"
#include "platform/runtime/PfValue.h"
#include "platform/ui/PfView.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace pf {
class Layer;
class Lock;
class LongPressGestureRecognizer;
class ScrollView;
class Timer;
} // namespace pf

namespace ORX {
namespace PZ_App {
class PrezmoDocumentController;
class PrezmoShapeController;
} // namespace PZ_App
} // namespace ORX

class Magnifier;
class MfiPhoneGdiDeviceDriver;
class PrezmoMagnifier;
class PrezmoTextCursor;
class PrezmoViewController;

extern const char* const TextSelectionChangedNotification; // its name

// A range of shape text as (location, length).
struct ShapeTextRange
{
    int32_t location = 0;
    int32_t length = 0;
};

class ShapeEditView : public pf::View, public pf::TextInput, public pf::ActionResponder
{
public:
    static constexpr float singleTapTimerInterval = 0.4f;
    static constexpr float doubleTapTimerInterval = 0.2f;
    static constexpr double kAutoscrollInterval = 0.02;
    static constexpr double kShowClipboardUIRetry = 0.3;
    static constexpr double kPendingEditRetry = 0.05;
    static constexpr float kHitMargin = 100;
    static constexpr double kCursorBoundMargin = 40;
    static constexpr double kCentringDuration = 0.3;
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    // More edits kept than this while the lock is busy means it is stuck:
    // the oldest are still applied first, later ones are refused.
    static constexpr size_t kPendingLimit = 4096;

    ShapeEditView();
    ~ShapeEditView() override;
    const char* className() const override { return "ShapeEditView"; }
    // What initWithFrame: does once the object lives in a Ref: the
    // tokenizer, the observations and the long-press recognizer.
    void doInit();

    void setViewController(PrezmoViewController* s) { m_viewController = s; }
    PrezmoViewController* viewController() const { return m_viewController; }
    void setController(ORX::PZ_App::PrezmoDocumentController* c) { m_controller = c; }
    ORX::PZ_App::PrezmoDocumentController* controller() const { return m_controller; }
    void setTextCursor(PrezmoTextCursor* cursor) { m_textCursor = cursor; }
    PrezmoTextCursor* textCursor() const { return m_textCursor; }
    void setMainScrollView(pf::ScrollView* v) { m_mainScrollView = v; }
    pf::ScrollView* mainScrollView() const { return m_mainScrollView; }
    void setSlideDrawArea(const pg::Rect& r) { m_slideDrawArea = r; }
    pg::Rect slideDrawArea() const { return m_slideDrawArea; }
    bool textEditingMode() const { return m_textEditingMode; }
    void setTextEditingMode(bool on) { m_textEditingMode = on; }
    bool disableClipboardUI() const { return m_disableClipboardUI; }
    void setDisableClipboardUI(bool d) { m_disableClipboardUI = d; }
    bool singleClipboardSelection() const { return m_singleClipboardSelection; }
    void setSingleClipboardSelection(bool s) { m_singleClipboardSelection = s; }
    bool disableLongPressGesture() const { return m_disableLongPressGesture; }
    bool doubleTapAndMove() const { return m_doubleTapAndMove; }
    bool markedRange() const { return m_markedRange; }
    bool displaySelectionOnDraw() const { return m_displaySelectionOnDraw; }
    MfiPhoneGdiDeviceDriver* deviceDriver() const { return m_deviceDriver.get(); }
    // Called back with the new point after autoscrolling.
    void setDelegateForAutoscroll(std::function<void(pg::Point)> f) { m_autoscrollPerformed = std::move(f); }
    bool hasDelegateForAutoscroll() const { return bool(m_autoscrollPerformed); }

    // -- Editing ------------------------------------------------------------------------
    void startTextEditingInPos(int position);
    void startTextEditingInPosWithoutKeyboard(int position, bool withoutKeyboard);
    void startTextEditingInRange(ShapeTextRange range);
    void startTextEditingInPoint(pg::Point point);
    virtual void switchTextEditingToPoint(pg::Point point);
    void finishTextEditing() { finishTextEditing(true); }
    void finishTextEditing(bool notify);

    // -- Selection ----------------------------------------------------------------------
    // (lower end, length) when not empty, else (cursor, 0).
    ShapeTextRange currentTextSelection() const;
    void setCurrentTextSelection(ShapeTextRange range);
    uint32_t currentTextSelectionCursorPos() const { return m_textSelection.m_active; }
    const iPhoneTextRange& textSelection() const { return m_textSelection; }
    void setTextSelection(const iPhoneTextRange& range);
    void setSelectedRangeIsInitialSelection(const iPhoneTextRange& range, bool initial);
    void selectWordByCursorPos(int position);
    void updateSelectionsRect();
    const pg::Rect& selectionAnchorRect() const { return m_selectionAnchorRect; }
    const pg::Rect& selectionCursorRect() const { return m_selectionCursorRect; }
    void setCursorVisible(bool visible);

    // -- Clipboard and the edit menu ----------------------------------------------------
    void clipboardCopy();
    void clipboardCut();
    void clipboardPaste();
    bool shouldShowClipboardUI() const;
    void showClipboardUI();
    void showClipboardUIIfNeeded();
    void hideClipboardUI();
    void hideClipboardUIIfNeeded();
    bool showClipboardUIRetryPending() const { return m_showClipboardUITimer != nullptr; }
    void cancelAutocorrection();
    void applyAutocorrection();
    bool canPerformAction(const std::string& action, pf::Object* sender) const override;
    bool performAction(const std::string& action, pf::Object* sender) override;

    // -- Coordinates --------------------------------------------------------------------
    // A slide point of the unrotated text layout to the screen.
    pg::Point convertToPoint(pg::Point p) const;
    // A screen point into the unrotated text layout (slide units).
    pg::Point convertFromTouchPoint(pg::Point p) const;
    pg::Rect getRectForCursorWithShapeCenter(const pg::Rect& r, pg::Point s) const;
    pg::Point getPointAtPos(int position) const;
    // The shape's centre on screen and its rotation (radians).
    pg::Point shapeCenterOnScreen() const;
    float shapeRotation() const;

    // -- Drawing ------------------------------------------------------------------------
    void drawRect(const pg::Rect& r) override;
    void drawSelectedObjectOnContext(pg::Context& c);
    void drawSelectionOnContext(pg::Context& c);
    void redraw() { setNeedsDisplay(); }
    // Typing shows at once: the layer is drawn now.
    void displayNow();

    // -- The text input -----------------------------------------------------------------
    bool hasText() const override;
    void insertText(const std::u16string& text) override;
    void deleteBackward() override;
    void deleteBackwardWithoutDisplay();
    // Delete: the selection, or the character after the caret.
    void deleteForward();
    void setMarkedText(const std::u16string& text, size_t selectionStart, size_t selectionLength) override;
    void unmarkText() override;
    bool caretRect(pg::Rect& rect) const override;
    std::u16string textInRange(const pf::TextRange& range) const override;
    void replaceRange(const pf::TextRange& range, const std::u16string& text) override;
    void replaceRangeWithoutDisplay(const ZVTextRange& range, const std::u16string& text);
    pf::Ref<pf::TextRange> selectedTextRange() const override;
    void setSelectedTextRange(const pf::Ref<pf::TextRange>& range) override;
    pf::Ref<pf::TextRange> markedTextRange() const override;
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
    // A storage direction (forward, backward) in place of a layout one.
    pf::Ref<pf::TextPosition> positionFromPositionInStorageDirection(const pf::TextPosition& position,
                                                                     pf::TextStorageDirection direction,
                                                                     long offset) const;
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
    // "UITextInputTextColorKey" (red, green, blue, alpha from 0 to 1) and
    // "UITextInputTextFontKey" (the font's name and size); null without.
    pf::Value textStylingAtPosition(const pf::TextPosition& position) const;
    int baseWritingDirectionForPosition() const { return -1; }
    pf::TextInputDelegate* inputDelegate() const override { return m_inputDelegate; }
    void setInputDelegate(pf::TextInputDelegate* delegate) override { m_inputDelegate = delegate; }
    pf::TextInputTokenizer& tokenizer() override { return *m_tokenizer; }
    bool canBecomeFirstResponder() const override { return true; }
    bool resignFirstResponder() override;
    // A desktop keyboard's Left and Right (the caret a unit on, a selection
    // collapsed to that side), Up and Down (the caret to the line above or
    // below, at the x where a run of them began), Home and End (the text's
    // start and end); Shift moves the selection's active end from its
    // anchor. Other keys go on along the responder chain.
    bool performKeyCommand(const std::string& key, unsigned modifiers) override;
    // Sentences.
    int autocapitalizationType() const { return 2; }

    // Edits kept while the work lock was busy, and their application.
    size_t pendingEdits() const { return m_pending.size(); }
    bool applyPendingEdits();

    // -- Touches (ShapeEditViewTouches.cpp) ---------------------------------------------
    void touchesBegan(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesMoved(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesEnded(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesCancelled(const pf::TouchSet& touches, pf::Event* event) override;
    bool shapeContainsPoint(pg::Point p) const;
    bool enterIntoSelectionMode(pg::Point p);
    void setCursorPosition(pg::Point q);
    void cancelSelection();
    void setIgnoreTouchesMoved(bool ignore) { m_ignoreTouchesMovedBeforeCancel = ignore; }
    bool ignoreTouchesMoved() const { return m_ignoreTouchesMovedBeforeCancel; }
    void resetTapCountTimer();
    bool tapActionPending() const { return m_tapCountTimer != nullptr; }
    void tapCountTimerFired(int position);
    void doubleTapCountTimerFired(int position);
    // The tap-count lock, for the tests: held, every tap action is skipped.
    pf::Lock& tapCountTimerLock() const { return *m_tapCountTimerLock; }
    void longPressGestureCaptured(pf::LongPressGestureRecognizer& recognizer);
    void showMagnifierIfSelectionMode(pg::Point p);
    void refreshMagnifier(pg::Point p);
    pf::Ref<Magnifier> createMagnifierForSelectionRotateAngle(bool selection, float angle);
    void hideAndRemoveMagnifier();
    void cancelMagnifier();
    bool isMagnifierOn() const;
    bool magnifierShowingIsStarting() const;
    PrezmoMagnifier* prezmoMagnifier() const { return m_prezmoMagnifier.get(); }
    void startAutoscrollTimer();
    void stopAutoscrollTimer();
    virtual void autoscrollTimerFired() {}
    bool autoscrollTimerRunning() const { return m_autoscrollTimer != nullptr; }
    void saveTouchPosition(pg::Point p);
    void saveMainScrollViewVisibleFrame();
    void scrollToCursor();
    void setScrollCursorToViewCenter(bool c) { m_scrollCursorToViewCenter = c; }
    int scrollCursorToPosToPointShouldUpdateSystemSelection(int position, pg::Point point, bool notify);
    virtual pg::Rect getTextCursorBound() const;
    // What the autoscroll step reads and moves: the touch in the main
    // scroll view's coordinates and the scroll view's visible frame when
    // the touch came.
    pg::Point touchOnTheScreen() const { return m_touchOnTheScreen; }
    void setTouchOnTheScreen(pg::Point p) { m_touchOnTheScreen = p; }
    pg::Rect mainScrollViewVisibleFrameOnTouch() const { return m_mainScrollViewVisibleFrameOnTouch; }
    void setMainScrollViewVisibleFrameOnTouch(const pg::Rect& r) { m_mainScrollViewVisibleFrameOnTouch = r; }
    bool scrollCursorToViewCenter() const { return m_scrollCursorToViewCenter; }
    // Tells the autoscroll delegate the touch's new place (edit view points).
    void autoscrollPerformed(pg::Point p) const
    {
        if (m_autoscrollPerformed)
            m_autoscrollPerformed(p);
    }
    pg::Point getFutureCursorPoint() const;

private:
    struct PendingEdit
    {
        enum Kind
        {
            kInsert,  // text over (location, length)
            kRemove,  // (location, length); length 0: the unit before it
            kReplace, // text at end of (start, end), then start .. end removed
        } kind = kInsert;
        int32_t location = 0;
        int32_t length = 0;
        std::u16string text;
    };
    ORX::PZ_App::PrezmoShapeController* shapeController() const;
    bool shapeSelected() const;
    bool hasStyledText() const;
    int textLength() const;
    iPhoneTextFlow* textFlow() const;
    // The text position under a screen point, within the caret's places
    // (0 to length - 1); -1 where the flow finds none.
    int32_t posAtPoint(pg::Point p) const;
    // Up and Down: the place on the line above or below the position,
    // nearest the remembered x (the caret's when a run of Up and Down
    // began); from the first line up the text's start, from the last line
    // down its end, before the closing mark.
    uint32_t positionOnNextLine(uint32_t from, bool down);
    // Runs the edit on the model now when the lock is free and nothing
    // waits before it, else keeps it for later.
    void edit(PendingEdit e);
    void applyEdit(ORX::PZ_App::PrezmoShapeController& shape, const PendingEdit& e);
    // The edit alone (also on the queue's thread, for a queued finish).
    static void applyEditTo(ORX::PZ_App::PrezmoShapeController& shape, const PendingEdit& e);
    void schedulePendingRetry();
    void postSelectionChanged();
    void observe();

    PrezmoViewController* m_viewController = nullptr;
    ORX::PZ_App::PrezmoDocumentController* m_controller = nullptr;
    std::unique_ptr<MfiPhoneGdiDeviceDriver> m_deviceDriver;
    bool m_textEditingMode = false;
    bool m_disableLongPressGesture = false;
    pg::Rect m_selectionAnchorRect;
    pg::Rect m_selectionCursorRect;
    iPhoneTextRange m_textSelection;
    // The x (the flow's units) Up and Down keep to; any other change of
    // the selection forgets it.
    bool m_hasLineMoveX = false;
    double m_lineMoveX = 0;
    bool m_keepLineMoveX = false;
    bool m_displaySelectionOnDraw = true;
    bool m_singleClipboardSelection = false;
    bool m_doubleTapAndMove = false;
    bool m_ignoreTouchesMovedBeforeCancel = false;
    // The current touch moved a captured marker.
    bool m_markerMoved = false;
    iPhoneTextRange m_selectionLimitRange;
    std::optional<pg::Point> m_touchPointValue;
    PrezmoTextCursor* m_textCursor = nullptr;
    pf::ScrollView* m_mainScrollView = nullptr;
    pf::Ref<pf::Timer> m_autoscrollTimer;
    pg::Point m_touchOnTheScreen;
    pg::Rect m_mainScrollViewVisibleFrameOnTouch;
    pg::Rect m_slideDrawArea;
    std::unique_ptr<pf::Lock> m_tapCountTimerLock;
    pf::Ref<pf::Timer> m_tapCountTimer;
    bool m_disableClipboardUI = false;
    pf::Ref<pf::Timer> m_showClipboardUITimer;
    pf::TextInputDelegate* m_inputDelegate = nullptr;
    std::unique_ptr<pf::TextInputTokenizer> m_tokenizer;
    bool m_markedRange = false;
    bool m_doNotApplyAutocorrection = false;
    std::function<void(pg::Point)> m_autoscrollPerformed;
    std::unique_ptr<PrezmoMagnifier> m_prezmoMagnifier;
    bool m_scrollCursorToViewCenter = false;
    pf::Ref<pf::LongPressGestureRecognizer> m_longPress;
    std::deque<PendingEdit> m_pending;
    // The shape controller the kept edits belong to: they are dropped, never
    // applied to another shape.
    ORX::PZ_App::PrezmoShapeController* m_pendingShape = nullptr;
    // The text length the kept edits give (they change it by this much).
    int m_pendingLengthDelta = 0;
    pf::Ref<pf::Timer> m_pendingTimer;
    pf::Value m_noStyle;
    const int m_observer = 0;
};

/*
 * Lets the text of the selected shape be edited on the slide: it keeps the selection, turns
 * touches, keys and text-input calls into edits of the shape, and draws the shape with caret or
 * markers. Each draw builds a new device driver, and its text flow then answers where positions
 * and points lie, so the start methods draw at once before touches are served. Edits need the
 * screen's work lock, which is only ever tried; those that find it busy wait in a queue that a
 * timer, the next draw, a clipboard action or the end of editing empties in order.
 */
#include "apps/presentation/gui/textedit/ShapeEditView.h"

#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/kit/text/Clipboard.h"
#include "apps/presentation/clipboard/ClipboardHandler.h"
#include "apps/presentation/core/PrezmoDocument.h"
#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/core/PrezmoShapeController.h"
#include "apps/presentation/gui/point/PointView.h"
#include "apps/presentation/gui/screen/PrezmoOperation.h"
#include "apps/presentation/gui/screen/PrezmoViewController.h"
#include "apps/presentation/gui/textedit/PrezmoMagnifier.h"
#include "apps/presentation/gui/textedit/PrezmoTextCursor.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "formats/metafile/driver/iPhoneFont.h"
#include "foundation/geometry/CsMatrix2D.h"
#include "platform/controls/PfScrollView.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfGeometry.h"
#include "platform/ui/PfGestureRecognizer.h"

#include <algorithm>
#include <cmath>

const char* const TextSelectionChangedNotification = "TextSelectionChangedNotification";

using ORX::PZ_App::PrezmoDocumentController;
using ORX::PZ_App::PrezmoShapeController;
using ORX::PZ_App::PzPoint;
using ORX::PZ_App::PzRect;
using ORX::PZ_App::PzSize;
using ORX::PZ_App::PzTextRange;

namespace {

// The screen's work lock taken without waiting and given back on every way
// out; without a screen there is nothing to take.
class EditTryLock
{
public:
    // The lock may already be held by this thread, as when clipboardCopy holds it and
    // applyPendingEdits takes it again; the lock is recursive, so each holder gives back just its
    // own hold. A failed try leaves the object false and the destructor then unlocks nothing.
    explicit EditTryLock(PrezmoViewController* screen)
        : m_lock(screen ? &screen->workThreadLock() : nullptr), m_held(!m_lock || m_lock->tryLock())
    {
    }
    ~EditTryLock()
    {
        if (m_lock && m_held)
            m_lock->unlock();
    }
    // A copy would unlock a second time for one successful try.
    EditTryLock(const EditTryLock&) = delete;
    EditTryLock& operator=(const EditTryLock&) = delete;
    explicit operator bool() const { return m_held; }

private:
    // Declared before m_held because members are initialized in this order and m_held is worked
    // out from m_lock.
    pf::RecursiveLock* m_lock;
    bool m_held;
};

// Pairs save with restore on each way out of a scope, so the translation made while drawing the
// shape doesn't reach what is drawn afterwards.
class EditSavedState
{
public:
    explicit EditSavedState(pg::Context& c) : m_c(c) { m_c.save(); }
    ~EditSavedState() { m_c.restore(); }
    EditSavedState(const EditSavedState&) = delete;
    EditSavedState& operator=(const EditSavedState&) = delete;

private:
    pg::Context& m_c;
};

// Null for a position of another class; the text-input methods test for that and answer with null,
// an empty rectangle or Same.
const ZVTextPosition* asPosition(const pf::TextPosition& p)
{
    return dynamic_cast<const ZVTextPosition*>(&p);
}

const ZVTextRange* asRange(const pf::TextRange& r)
{
    return dynamic_cast<const ZVTextRange*>(&r);
}

// Turns p about c by theta radians. For example (1, 0) about (0, 0) by a quarter turn gives (0,
// 1), which is clockwise where y grows downwards.
pg::Point rotateAbout(pg::Point p, pg::Point c, double theta)
{
    const double s = std::sin(theta), k = std::cos(theta);
    const double x = p.x - c.x, y = p.y - c.y;
    return pg::Point{c.x + x * k - y * s, c.y + x * s + y * k};
}

// The upright box with a and b as opposite corners, whichever comes first: a turned shape can map
// the top left corner below or to the right of the other one, and width and height still come out
// positive.
pg::Rect rectBetween(pg::Point a, pg::Point b)
{
    return pg::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

} // namespace

ShapeEditView::ShapeEditView() : m_textSelection(0, 0), m_selectionLimitRange(0, 0) {}

ShapeEditView::~ShapeEditView()
{
    // m_observer's address is the token that observe() registered under, so one call removes all
    // its observers.
    pf::NotificationCenter::defaultCenter().removeObserver(&m_observer);
    m_autoscrollPerformed = nullptr;
    // A timer still running would fire later for a view that is gone, so those that exist are
    // stopped here.
    for (pf::Ref<pf::Timer>* t : {&m_autoscrollTimer, &m_tapCountTimer, &m_showClipboardUITimer, &m_pendingTimer})
        if (*t)
            (*t)->invalidate();
    m_prezmoMagnifier.reset();
}

// Kept out of the constructor because shared_from_this works only once a shared pointer owns the
// view. It must run before the view is used, as it makes the tokenizer, the timer lock, the
// observers and the long press.
void ShapeEditView::doInit()
{
    m_displaySelectionOnDraw = true;
    m_tokenizer = std::make_unique<pf::TextInputStringTokenizer>(*this);
    setBackgroundColor(pf::Color::clear());
    m_tapCountTimerLock = std::make_unique<pf::Lock>();
    observe();
    // The callbacks hold the view weakly and lock it for the time of one call, so they neither
    // keep it alive nor run on it after it is gone.
    pf::Weak<ShapeEditView> weak = std::static_pointer_cast<ShapeEditView>(shared_from_this());
    m_longPress = pf::make<pf::LongPressGestureRecognizer>();
    m_longPress->addTarget(pf::Action(shared_from_this(), [weak](pf::Object&, pf::Object* sender) {
        pf::Ref<ShapeEditView> self = weak.lock();
        auto* r = dynamic_cast<pf::LongPressGestureRecognizer*>(sender);
        if (self && r)
            self->longPressGestureCaptured(*r);
    }));
    // A variant that answers the recognizer's questions is its delegate.
    if (auto delegate = std::dynamic_pointer_cast<pf::GestureRecognizerDelegate>(shared_from_this()))
        m_longPress->setDelegate(delegate);
    // Recognized while text is edited, the press takes the touch: the view
    // hears it cancelled (no tap when it lifts).
    addGestureRecognizer(m_longPress);
    m_textSelection = iPhoneTextRange(0, 0);
    m_selectionLimitRange = iPhoneTextRange(0, 0);
}

void ShapeEditView::observe()
{
    pf::Weak<ShapeEditView> weak = std::static_pointer_cast<ShapeEditView>(shared_from_this());
    pf::NotificationCenter& nc = pf::NotificationCenter::defaultCenter();
    // Registers a member function to be called on the main thread. On that thread it runs within
    // the post itself; from another it is queued, and the view is looked up again when its turn
    // comes.
    auto on = [&](const char* name, void (ShapeEditView::*member)()) {
        nc.addObserver(
            name, nullptr,
            [weak, member](const pf::Notification&) {
                // Model changes made by the queue's thread reach the view on
                // the main thread.
                if (!pf::Thread::isMainThread())
                {
                    pf::RunLoop::main().perform([weak, member] {
                        if (pf::Ref<ShapeEditView> self = weak.lock())
                            ((*self).*member)();
                    });
                    return;
                }
                if (pf::Ref<ShapeEditView> self = weak.lock())
                    ((*self).*member)();
            },
            &m_observer);
    };
    on(ChangeSelectedShapeNotification, &ShapeEditView::redraw);
    on(ChangeSelectedSlideNotification, &ShapeEditView::redraw);
    nc.addObserver(
        ChangeShapeContentNotification, nullptr,
        [weak](const pf::Notification&) {
            // The flags are read when this runs, not when the notification was posted. applyEdit
            // and the clipboard methods raise m_doNotApplyAutocorrection around their own changes,
            // so that a change made here doesn't make the keyboard commit in the middle of it.
            auto run = [weak] {
                pf::Ref<ShapeEditView> self = weak.lock();
                if (!self)
                    return;
                if (self->m_textEditingMode && !self->m_doNotApplyAutocorrection)
                    self->applyAutocorrection();
                self->redraw();
            };
            if (pf::Thread::isMainThread())
                run();
            else
                pf::RunLoop::main().perform(run);
        },
        &m_observer);
    // Zooming and scrolling leave the text as it is, so the input side is only told to start
    // afresh.
    on(ChangeScaleFactorNotification, &ShapeEditView::cancelAutocorrection);
    on(BeginScrollDragingNotification, &ShapeEditView::cancelAutocorrection);
}

// -- What the view reads -------------------------------------------------------------------

PrezmoShapeController* ShapeEditView::shapeController() const
{
    // Null without a controller or a selected shape. A result that isn't null therefore also
    // proves m_controller is set, which callers rely on when they use it without a test of its
    // own.
    return m_controller && m_controller->IsShapeSelected() ? m_controller->GetSelectedShapeController() : nullptr;
}

bool ShapeEditView::shapeSelected() const
{
    return m_controller && m_controller->IsShapeSelected();
}

bool ShapeEditView::hasStyledText() const
{
    PrezmoShapeController* s = shapeController();
    return s && s->IsStyledTextable();
}

int ShapeEditView::textLength() const
{
    // The count includes the text's closing mark, so "abc" gives 4 and the last caret position is
    // 3. Callers subtract one for that, and guard against 0, which stands for no shape, no styled
    // text or a failed read.
    PrezmoShapeController* s = shapeController();
    if (!s || !s->IsStyledTextable())
        return 0;
    int n = 0;
    try
    {
        n = s->GetTextLength();
    }
    catch (...)
    {
        n = 0;
    }
    // Edits still queued are counted as if already made, so that caret limits follow what was
    // typed. With 4 in the shape and two typed characters waiting the answer is 6.
    return std::max(0, n + m_pendingLengthDelta);
}

iPhoneTextFlow* ShapeEditView::textFlow() const
{
    // Null until the first draw has made a driver. Each draw replaces the driver, so fetch the
    // flow again after drawing instead of keeping the pointer.
    return m_deviceDriver ? m_deviceDriver->GetTextFlow() : nullptr;
}

int32_t ShapeEditView::posAtPoint(pg::Point p) const
{
    iPhoneTextFlow* flow = textFlow();
    if (!flow)
        return -1;
    // The flow knows the unturned text in slide coordinates, so the touch is first mapped to the
    // slide and turned back about the shape's centre.
    const int32_t found = flow->GetPosAtPoint(convertFromTouchPoint(p));
    if (found < 0)
        return -1;
    const int n = textLength();
    // A hit past the end is held to the position before the closing mark; with a length of 4 the
    // highest result is 3.
    return std::min(found, int32_t(n > 0 ? n - 1 : 0));
}

// -- Editing -------------------------------------------------------------------------------

void ShapeEditView::startTextEditingInPos(int position)
{
    const int o = m_viewController ? int(m_viewController->currentOrientation()) : 1;
    startTextEditingInPosWithoutKeyboard(position, o == 1 || o == 2);
}

void ShapeEditView::startTextEditingInPosWithoutKeyboard(int position, bool)
{
    // Does nothing while text is already being edited, so a second start can't reset the selection
    // of a running one.
    PrezmoShapeController* shape = shapeController();
    if (!shape || !shape->IsStyledTextable() || m_textEditingMode)
        return;
    if (m_viewController)
        m_viewController->textEditingWillStart();
    m_controller->SetState(PrezmoDocumentController::TextEditing);
    // A touch point left over would win over the given position, because the next draw turns it
    // into a selection.
    m_touchPointValue.reset();
    m_selectionAnchorRect = m_selectionCursorRect = pg::Rect{};
    shape->StartTextEditing();
    // m_textEditingMode is still false here, so setTextSelection posts nothing; the change is
    // posted by hand below once the mode is on.
    setSelectedRangeIsInitialSelection(iPhoneTextRange(uint32_t(position), uint32_t(position)), false);
    resetTapCountTimer();
    // Editing that starts brings the keyboard, so that typing reaches the
    // text at once (a window's keys as the screen's keyboard).
    if (m_viewController)
        m_viewController->startTextInput();
    m_textEditingMode = true;
    postSelectionChanged();
    if (m_viewController)
        m_viewController->disableUndoManager();
    // Laid out now: touches and the text input need the text flow.
    displayNow();
}

void ShapeEditView::startTextEditingInRange(ShapeTextRange range)
{
    PrezmoShapeController* shape = shapeController();
    if (!shape || !shape->IsStyledTextable() || m_textEditingMode)
        return;
    if (m_viewController)
        m_viewController->textEditingWillStart();
    m_controller->SetState(PrezmoDocumentController::TextEditing);
    m_touchPointValue.reset();
    // The range runs from anchor to active end, so location 2 with length 3 gives anchor 2 and
    // active end 5. It is set before the mode goes on, hence the separate post further down.
    setSelectedRangeIsInitialSelection(
        iPhoneTextRange(uint32_t(range.location), uint32_t(range.location + range.length)), true);
    m_textEditingMode = true;
    shape->StartTextEditing();
    resetTapCountTimer();
    if (m_viewController)
        m_viewController->startTextInput();
    postSelectionChanged();
    if (m_viewController)
        m_viewController->disableUndoManager();
    // Laid out now: touches and the text input need the text flow.
    displayNow();
}

void ShapeEditView::startTextEditingInPoint(pg::Point point)
{
    PrezmoShapeController* shape = shapeController();
    if (!shape || !shape->IsStyledTextable() || m_textEditingMode)
        return;
    if (m_viewController)
        m_viewController->textEditingWillStart();
    m_controller->SetState(PrezmoDocumentController::TextEditing);
    // The position under the touch can't be known before the text is laid out. The point is kept,
    // the selection stands at 0 for now, and the draw at the end of this method replaces it with
    // the position hit.
    m_touchPointValue = point;
    m_selectionAnchorRect = m_selectionCursorRect = pg::Rect{};
    shape->StartTextEditing();
    if (m_viewController && m_viewController->pointViewOutlet())
        m_viewController->pointViewOutlet()->setEditModeZoomWasChanged(false);
    setSelectedRangeIsInitialSelection(iPhoneTextRange(0, 0), false);
    resetTapCountTimer();
    if (m_viewController)
        m_viewController->startTextInput();
    m_textEditingMode = true;
    postSelectionChanged();
    if (m_viewController)
        m_viewController->disableUndoManager();
    // Laid out now: touches and the text input need the text flow.
    displayNow();
}

// Begins editing at a touch without announcing a start to the screen or asking for text input,
// unlike the other start methods. It expects both to be in place already and does nothing if this
// view is still in editing mode.
void ShapeEditView::switchTextEditingToPoint(pg::Point point)
{
    if (m_textEditingMode || !m_controller)
        return;
    m_controller->SetState(PrezmoDocumentController::TextEditing);
    m_touchPointValue = point;
    m_scrollCursorToViewCenter = true;
    PrezmoShapeController* shape = shapeController();
    if (shape)
        shape->StartTextEditing();
    // Switched on before the selection is set, so here setTextSelection itself posts the change if
    // there is one.
    m_textEditingMode = true;
    setSelectedRangeIsInitialSelection(iPhoneTextRange(0, 0), false);
    if (m_viewController && m_viewController->pointViewOutlet())
        m_viewController->pointViewOutlet()->setEditModeZoomWasChanged(false);
    m_selectionAnchorRect = m_selectionCursorRect = pg::Rect{};
    resetTapCountTimer();
    if (m_viewController)
        m_viewController->disableUndoManager();
    // Laid out now: touches and the text input need the text flow.
    displayNow();
}

// Ends editing in a fixed order: the keyboard commits, the mode goes off, queued typing and the
// undo step are carried out or queued, and then the selection and its marks are cleared. Calling
// it when nothing is edited does nothing. With notify false the screen is neither told of the end
// nor asked to close text input.
void ShapeEditView::finishTextEditing(bool notify)
{
    if (!m_textEditingMode)
        return;
    if (notify && m_viewController)
        m_viewController->textEditingWillFinish();
    // Must come while the mode is still on: text the keyboard commits arrives through insertText,
    // which ignores it once editing is over.
    applyAutocorrection();
    m_textEditingMode = false;
    m_singleClipboardSelection = false;
    m_markedRange = false;
    if (m_viewController)
        m_viewController->enableUndoManager();
    m_touchPointValue.reset();
    if (PrezmoShapeController* shape = shapeController())
    {
        // Copied so that the closure below doesn't need the view; it may run later, from the
        // screen's operation queue.
        PrezmoDocumentController* controller = m_controller;
        // The kept typing, then the one undo step of the editing period:
        // now when the lock is free, else queued behind what holds it.
        std::deque<PendingEdit> pending;
        // Only edits kept for this very shape are taken along; the ones for another shape are
        // dropped by the clear that follows.
        if (m_pendingShape == shape)
            pending.swap(m_pending);
        m_pending.clear();
        m_pendingLengthDelta = 0;
        if (m_pendingTimer)
        {
            m_pendingTimer->invalidate();
            m_pendingTimer.reset();
        }
        auto finish = [controller, shape, pending] {
            // The selection may have moved on meanwhile: the step is
            // recorded only for the shape still being edited.
            if (controller->GetSelectedShapeController() != shape || !shape->IsTextEditing())
                return;
            for (const PendingEdit& e : pending)
                applyEditTo(*shape, e);
            if (shape->IsStyledTextable())
                shape->FinishTextEditing();
        };
        EditTryLock held(m_viewController);
        if (held)
            finish();
        else if (m_viewController)
        {
            m_viewController->startOperation(PrezmoOperation::createWithName("finishTextEditing", finish));
        }
        controller->SetState(PrezmoDocumentController::ShapeSelectionChanged);
    }
    // Let go before the selection is cleared, since a captured marker keeps selection mode on even
    // for an empty range.
    if (m_textCursor)
        m_textCursor->setMarkerCapturedAndMarkerForDragging(false, PrezmoTextCursor::kNoMarker);
    // kNone at both ends means no selection. The ends are equal, so the length is 0 and selection
    // mode goes off.
    setSelectedRangeIsInitialSelection(iPhoneTextRange(kNone, kNone), false);
    if (m_deviceDriver)
        m_deviceDriver->setSelectionRange(m_textSelection);
    if (m_textCursor)
    {
        m_textCursor->hideCursor();
        m_textCursor->setMarkersVisible(false);
    }
    hideClipboardUI();
    if (notify && m_viewController)
        m_viewController->finishTextInput();
    redraw();
}

// -- Selection -----------------------------------------------------------------------------

ShapeTextRange ShapeEditView::currentTextSelection() const
{
    // The selection in text order, without its direction: anchor 5 and active end 2 give location
    // 2, length 3. An empty one gives the caret's position with length 0.
    const iPhoneTextRange& s = m_textSelection;
    if (s.m_anchor != s.m_active)
        return ShapeTextRange{int32_t(s.Lower()), int32_t(s.Length())};
    return ShapeTextRange{int32_t(s.m_active), 0};
}

void ShapeEditView::setCurrentTextSelection(ShapeTextRange range)
{
    // An empty range is ignored, so this can't be used to place the caret.
    if (range.length == 0)
        return;
    setSelectedRangeIsInitialSelection(
        iPhoneTextRange(uint32_t(range.location), uint32_t(range.location + range.length)), true);
}

void ShapeEditView::postSelectionChanged()
{
    pf::NotificationCenter::defaultCenter().post(TextSelectionChangedNotification, nullptr);
}

void ShapeEditView::setTextSelection(const iPhoneTextRange& range)
{
    // Direction counts as a change too: going from 2..5 to 5..2 covers the same text but posts,
    // because the active end has moved.
    const bool changed = range.m_anchor != m_textSelection.m_anchor || range.m_active != m_textSelection.m_active;
    m_textSelection = range;
    // The column remembered for Up and Down is valid only while those keys follow one another.
    // Another selection change forgets it, and performKeyCommand sets the flag to spare it.
    if (!m_keepLineMoveX)
        m_hasLineMoveX = false;
    if (changed && m_textEditingMode)
        postSelectionChanged();
}

// The common way to change the selection. The caret and markers come first, then the shape, then
// the view's own copy, so that whoever hears the notification sent by the last step finds the
// other two up to date. Initial is passed on to the caret object only.
void ShapeEditView::setSelectedRangeIsInitialSelection(const iPhoneTextRange& range, bool initial)
{
    if (m_textCursor)
    {
        // A marker being dragged keeps selection mode even when both ends meet, so it doesn't
        // vanish under the finger. Marked text is held as a selection as well but is shown with
        // the caret, not with markers.
        const bool mode = (m_textCursor->markerCaptured() || range.m_anchor != range.m_active) && !m_markedRange;
        m_textCursor->setSelectionModeIsInitialSelection(mode, initial);
    }
    if (PrezmoShapeController* shape = shapeController())
        shape->SetSelectedTextRange(PzTextRange{int32_t(range.Lower()), int32_t(range.Length())});
    setTextSelection(range);
}

// Takes the boxes of both ends from the current layout, unturned and in slide coordinates. They
// are out of date after a selection change until this runs, which each draw in editing mode does.
// An end that is kNone keeps its former box.
void ShapeEditView::updateSelectionsRect()
{
    iPhoneTextFlow* flow = textFlow();
    if (!m_textEditingMode || !flow)
        return;
    if (m_textSelection.m_anchor != kNone)
        m_selectionAnchorRect = flow->GetRectAtPos(m_textSelection.m_anchor);
    if (m_textSelection.m_active != kNone)
        m_selectionCursorRect = flow->GetRectAtPos(m_textSelection.m_active);
}

// Selects the word around a position, or puts an empty selection there if no word is found or the
// lookup throws.
void ShapeEditView::selectWordByCursorPos(int position)
{
    applyAutocorrection();
    int first = -1, last = -1;
    if (PrezmoShapeController* shape = shapeController())
    {
        try
        {
            shape->GetWordPosFromCharPos(position, first, last);
        }
        catch (...)
        {
            first = last = -1;
        }
    }
    if (first == -1 || last == -1)
        setSelectedRangeIsInitialSelection(iPhoneTextRange(uint32_t(position), uint32_t(position)), true);
    else
        setSelectedRangeIsInitialSelection(iPhoneTextRange(uint32_t(first), uint32_t(last + 1)), true);
}

void ShapeEditView::setCursorVisible(bool visible)
{
    if (!m_textCursor)
        return;
    if (m_textCursor->selectionMode() && !m_markedRange)
        m_textCursor->setMarkersVisible(visible);
    else
        m_textCursor->setCursorVisible(visible);
}

// -- Typing, kept while the lock is busy ---------------------------------------------------

void ShapeEditView::applyEdit(PrezmoShapeController& shape, const PendingEdit& e)
{
    // Making the edit changes the shape's content, and the handler of that notification would
    // otherwise make the keyboard commit during the edit.
    m_doNotApplyAutocorrection = true;
    applyEditTo(shape, e);
    m_doNotApplyAutocorrection = false;
}

// Works on the shape alone and touches nothing of the view, which lets finishTextEditing run it
// from a queued operation.
void ShapeEditView::applyEditTo(PrezmoShapeController& shape, const PendingEdit& e)
{
    try
    {
        switch (e.kind)
        {
        case PendingEdit::kInsert:
            shape.InsertText(PzTextRange{e.location, e.length}, e.text);
            break;
        case PendingEdit::kRemove:
            shape.RemoveChars(PzTextRange{e.location, e.length});
            break;
        case PendingEdit::kReplace:
        {
            // The new characters go in behind the old ones, which are removed afterwards. To
            // replace 2..4 with "ab", b goes in at 4, then a at 4, giving the old two followed by
            // "ab"; removing 2..4 leaves "ab" at 2. Inserting from the last character back keeps
            // the order with a fixed position.
            const int32_t start = e.location, end = e.location + e.length;
            for (size_t i = e.text.size(); i > 0; --i)
                shape.InsertChar(uint32_t(end), uint16_t(e.text[i - 1]), nullptr);
            if (start < end)
                shape.RemoveChars(PzTextRange{start, end - start});
            break;
        }
        }
    }
    catch (...)
    {
        // A position the text no longer has: the edit is dropped, the text
        // stays whole.
    }
}

// Makes an edit at once if the lock is free, else queues it. Callers move the selection on either
// way, so edits must reach the shape in the order they were given.
void ShapeEditView::edit(PendingEdit e)
{
    PrezmoShapeController* shape = shapeController();
    if (!shape)
        return;
    if (!m_pending.empty() && m_pendingShape != shape)
    {
        // Kept for a shape no longer edited: dropped.
        m_pending.clear();
        m_pendingLengthDelta = 0;
    }
    // With older edits waiting the lock isn't even tried, as this one would overtake them and its
    // position assumes they have been made.
    if (m_pending.empty())
    {
        EditTryLock held(m_viewController);
        if (held)
        {
            applyEdit(*shape, e);
            return;
        }
    }
    // Beyond kPendingLimit a new edit is discarded, and the length delta stays as it is.
    if (m_pending.size() >= kPendingLimit)
        return;
    if (m_pending.empty())
        m_pendingShape = shape;
    // The delta is the sum of what the queued edits will add. Inserting "ab" over 5 characters
    // adds 2 - 5 = -3. A removal of length 0 stands for the one character before the caret, as
    // deleteBackwardWithoutDisplay sends it, and so counts as 1.
    const int before = m_pendingLengthDelta;
    if (e.kind == PendingEdit::kInsert)
        m_pendingLengthDelta = before + int(e.text.size()) - e.length;
    else if (e.kind == PendingEdit::kRemove)
        m_pendingLengthDelta = before - (e.length == 0 ? 1 : e.length);
    else
        m_pendingLengthDelta = before + int(e.text.size()) - e.length;
    // Comes after the delta, since moving the edit may leave its text empty.
    m_pending.push_back(std::move(e));
    schedulePendingRetry();
}

void ShapeEditView::schedulePendingRetry()
{
    // One timer serves the whole queue, however many edits join it.
    if (m_pendingTimer)
        return;
    pf::Weak<ShapeEditView> weak = std::static_pointer_cast<ShapeEditView>(shared_from_this());
    m_pendingTimer = pf::Timer::scheduled(kPendingEditRetry, false, [weak](pf::Timer&) {
        if (pf::Ref<ShapeEditView> self = weak.lock())
        {
            // Cleared before the retry, or schedulePendingRetry would take the fired timer for a
            // waiting one and not start another.
            self->m_pendingTimer.reset();
            if (!self->applyPendingEdits())
                self->schedulePendingRetry();
        }
    });
}

// Makes the queued edits in order. False means only that the lock was busy and the queue is
// untouched; true means that nothing is left waiting, which includes edits dropped because their
// shape is no longer the one selected and edited.
bool ShapeEditView::applyPendingEdits()
{
    if (m_pending.empty())
        return true;
    PrezmoShapeController* shape = shapeController();
    if (!shape || shape != m_pendingShape || !shape->IsTextEditing())
    {
        m_pending.clear();
        m_pendingLengthDelta = 0;
        return true;
    }
    EditTryLock held(m_viewController);
    if (!held)
        return false;
    while (!m_pending.empty())
    {
        // Taken off the queue before it is made, so a nested call started by the change finds only
        // the edits that remain.
        const PendingEdit e = std::move(m_pending.front());
        m_pending.pop_front();
        applyEdit(*shape, e);
    }
    m_pendingLengthDelta = 0;
    // Reached only when edits were waiting. drawRect calls this method too, and with an empty
    // queue it has returned further up, so drawing doesn't keep asking for another draw.
    redraw();
    return true;
}

// Draws within the call, so that the text flow fits the text when it returns. If the lock is busy
// drawRect gives up and the former layout stays in use.
void ShapeEditView::displayNow()
{
    setNeedsDisplay();
    layer().displayIfNeeded();
}

bool ShapeEditView::hasText() const
{
    // A length of 1 is the closing mark alone, which counts as empty.
    return hasStyledText() && textLength() > 1;
}

// Replaces the selection, or inserts at the caret if it is empty. It needs a device driver, so
// nothing is accepted before the first draw.
void ShapeEditView::insertText(const std::u16string& text)
{
    if (!shapeSelected() || !m_textEditingMode || !m_deviceDriver)
        return;
    if (m_textSelection.m_active != kNone)
    {
        const uint32_t lower = m_textSelection.Lower();
        if (shapeController())
            edit(PendingEdit{PendingEdit::kInsert, int32_t(lower), int32_t(m_textSelection.Length()), text});
        // The caret goes behind the new text: "ab" over 2..5 leaves it at 4. This holds for a
        // queued edit too, so the next one typed gets the right position.
        const uint32_t at = lower + uint32_t(text.size());
        setSelectedRangeIsInitialSelection(iPhoneTextRange(at, at), false);
    }
    displayNow();
    m_singleClipboardSelection = false;
    hideClipboardUIIfNeeded();
}

// Removes the selection, or the character before the caret if it is empty. It doesn't draw, so the
// caller has to.
void ShapeEditView::deleteBackwardWithoutDisplay()
{
    if (!shapeSelected() || !m_textEditingMode || !textFlow())
        return;
    const ShapeTextRange s = currentTextSelection();
    // At the start of the text there is nothing before the caret, and location - 1 would fall
    // below zero.
    if (s.length == 0 && s.location == 0)
        return;
    if (shapeController())
        edit(PendingEdit{PendingEdit::kRemove, s.location, s.length, std::u16string()});
    const uint32_t at = s.length > 0 ? uint32_t(s.location) : uint32_t(s.location - 1);
    setSelectedRangeIsInitialSelection(iPhoneTextRange(at, at), false);
}

void ShapeEditView::deleteBackward()
{
    deleteBackwardWithoutDisplay();
    displayNow();
    m_singleClipboardSelection = false;
    hideClipboardUIIfNeeded();
}

void ShapeEditView::deleteForward()
{
    if (!textFlow())
        return;
    const iPhoneTextRange s = m_textSelection;
    if (s.m_active == kNone)
        return;
    if (s.Length() > 0)
    {
        // With a selection both delete keys do the same, and this call also redraws and sees to
        // the menu.
        deleteBackward();
        return;
    }
    // The text's closing mark is never taken: at the end nothing goes.
    const int n = textLength();
    if (n <= 0 || int(s.m_active) >= n - 1)
        return;
    if (shapeController())
        edit(PendingEdit{PendingEdit::kRemove, int32_t(s.m_active), 1, std::u16string()});
    // The caret stays where it was, as the following text moves up to it. Setting it again hands
    // the position to the shape after the edit.
    setSelectedRangeIsInitialSelection(iPhoneTextRange(s.m_active, s.m_active), false);
    displayNow();
    m_singleClipboardSelection = false;
    hideClipboardUIIfNeeded();
}

// Replaces a range whose ends may come in either order and leaves the selection empty at its
// start. The selection is written directly, without telling the shape, the markers or observers,
// because the callers set the final one right afterwards.
void ShapeEditView::replaceRangeWithoutDisplay(const ZVTextRange& range, const std::u16string& text)
{
    if (!shapeController())
        return;
    const int32_t a = range.zvStart().value(), b = range.zvEnd().value();
    const int32_t start = std::min(a, b), end = std::max(a, b);
    if (start < 0)
        return;
    edit(PendingEdit{PendingEdit::kReplace, start, end - start, text});
    m_textSelection = iPhoneTextRange(uint32_t(start), uint32_t(start));
}

void ShapeEditView::replaceRange(const pf::TextRange& range, const std::u16string& text)
{
    const ZVTextRange* r = asRange(range);
    if (!r)
        return;
    replaceRangeWithoutDisplay(*r, text);
    // m_active is now the start of the replaced range, so adding the text's length puts the caret
    // behind it.
    const uint32_t at = m_textSelection.m_active + uint32_t(text.size());
    setSelectedRangeIsInitialSelection(iPhoneTextRange(at, at), true);
    displayNow();
}

// Shows text still being composed. The marked text is always the current selection, so each call
// replaces what the last one put in: with the caret at 4, two characters select 4..6, and a
// following single one replaces them and selects 4..5. Empty text ends the marking.
void ShapeEditView::setMarkedText(const std::u16string& text, size_t, size_t)
{
    if (!m_textEditingMode)
        return;
    const uint32_t lower = m_textSelection.Lower(), upper = m_textSelection.Upper();
    if (!m_markedRange)
        hideClipboardUI();
    replaceRangeWithoutDisplay(ZVTextRange(int32_t(lower), int32_t(upper)), text);
    // Set before the selection, which reads it to choose between caret and markers.
    m_markedRange = !text.empty();
    setSelectedRangeIsInitialSelection(iPhoneTextRange(lower, lower + uint32_t(text.size())), true);
    scrollToCursor();
    displayNow();
}

// Keeps the composed text and puts the caret at the selection's active end, which is the end of
// the marked text. The flag goes off first, so that the new selection is no longer treated as
// marked.
void ShapeEditView::unmarkText()
{
    if (!m_markedRange)
        return;
    const uint32_t c = m_textSelection.m_active;
    m_markedRange = false;
    setSelectedRangeIsInitialSelection(iPhoneTextRange(c, c), true);
    redraw();
}

bool ShapeEditView::caretRect(pg::Rect& rect) const
{
    if (!m_textEditingMode || !textFlow() || m_textSelection.m_active == kNone)
        return false;
    rect = caretRectForPosition(ZVTextPosition(int32_t(m_textSelection.m_active)));
    return true;
}

// -- Text-input answers --------------------------------------------------------------------

std::u16string ShapeEditView::textInRange(const pf::TextRange& range) const
{
    const ZVTextRange* r = asRange(range);
    PrezmoShapeController* shape = shapeController();
    // An empty string answers a foreign range, a shape without styled text, an empty range and a
    // failed read alike.
    if (!r || !shape || !shape->IsStyledTextable() || r->length() == 0)
        return std::u16string();
    const int32_t start = std::min(r->zvStart().value(), r->zvEnd().value());
    std::u16string text;
    try
    {
        text = shape->CopyText(std::max(0, start), int(r->length()));
    }
    catch (...)
    {
        return std::u16string();
    }
    // The shape parts paragraphs with a carriage return, the text input expects a line feed. One
    // character stands for one, so positions in the copy still fit the shape.
    std::replace(text.begin(), text.end(), u'\r', u'\n');
    return text;
}

pf::Ref<pf::TextRange> ShapeEditView::selectedTextRange() const
{
    return pf::make<ZVTextRange>(int32_t(m_textSelection.Lower()), int32_t(m_textSelection.Upper()));
}

void ShapeEditView::setSelectedTextRange(const pf::Ref<pf::TextRange>& range)
{
    const ZVTextRange* r = range ? asRange(*range) : nullptr;
    if (!r)
        return;
    setSelectedRangeIsInitialSelection(
        iPhoneTextRange(uint32_t(r->zvStart().value()), uint32_t(r->zvEnd().value())), true);
    redraw();
}

pf::Ref<pf::TextRange> ShapeEditView::markedTextRange() const
{
    if (!m_markedRange)
        return nullptr;
    return pf::make<ZVTextRange>(int32_t(m_textSelection.Lower()), int32_t(m_textSelection.Upper()));
}

pf::Ref<pf::TextPosition> ShapeEditView::beginningOfDocument() const
{
    return pf::make<ZVTextPosition>(0);
}

pf::Ref<pf::TextPosition> ShapeEditView::endOfDocument() const
{
    if (!shapeSelected())
        return nullptr;
    const int n = textLength();
    // The position before the closing mark, the last one the caret can take; 0 for empty text.
    return pf::make<ZVTextPosition>(n > 0 ? n - 1 : 0);
}

pf::Ref<pf::TextRange> ShapeEditView::textRangeFromPosition(const pf::TextPosition& from,
                                                            const pf::TextPosition& to) const
{
    const ZVTextPosition* a = asPosition(from);
    const ZVTextPosition* b = asPosition(to);
    if (!a || !b)
        return nullptr;
    return pf::make<ZVTextRange>(a->value(), b->value());
}

// Null when the result would leave the text, which tells the text input that it has reached an
// end. With a length of 4 the last position is 3, so 2 moved by 1 gives 3 and 2 moved by 2 gives
// null.
pf::Ref<pf::TextPosition> ShapeEditView::positionFromPosition(const pf::TextPosition& position, long offset) const
{
    const ZVTextPosition* p = asPosition(position);
    if (!p)
        return nullptr;
    const int n = shapeSelected() ? textLength() : 0;
    const long last = n > 0 ? n - 1 : 0;
    const long v = long(p->value()) + offset;
    if (v < 0 || v > last)
        return nullptr;
    return pf::make<ZVTextPosition>(int32_t(v));
}

pf::Ref<pf::TextPosition> ShapeEditView::positionFromPositionInDirection(const pf::TextPosition& position,
                                                                         pf::TextLayoutDirection direction,
                                                                         long offset) const
{
    const ZVTextPosition* p = asPosition(position);
    if (!p)
        return nullptr;
    // Up and Down count characters here, like Left and Right. Movement by lines is left to
    // performKeyCommand.
    const bool back = direction == pf::TextLayoutDirection::Left || direction == pf::TextLayoutDirection::Up;
    return positionFromPosition(position, back ? -offset : offset);
}

pf::Ref<pf::TextPosition> ShapeEditView::positionFromPositionInStorageDirection(const pf::TextPosition& position,
                                                                                pf::TextStorageDirection,
                                                                                long) const
{
    // Not a layout direction: position 0, within the same bounds.
    if (!asPosition(position))
        return nullptr;
    return positionFromPosition(ZVTextPosition(0), 0);
}

pf::TextComparison ShapeEditView::comparePosition(const pf::TextPosition& a, const pf::TextPosition& b) const
{
    const ZVTextPosition* x = asPosition(a);
    const ZVTextPosition* y = asPosition(b);
    if (!x || !y)
        return pf::TextComparison::Same;
    return pf::TextComparison(x->compareWith(*y));
}

long ShapeEditView::offsetFromPosition(const pf::TextPosition& from, const pf::TextPosition& to) const
{
    const ZVTextPosition* a = asPosition(from);
    const ZVTextPosition* b = asPosition(to);
    if (!a || !b)
        return 0;
    return std::labs(long(b->value()) - long(a->value()));
}

pg::Rect ShapeEditView::caretRectForPosition(const pf::TextPosition& position) const
{
    const ZVTextPosition* p = asPosition(position);
    iPhoneTextFlow* flow = textFlow();
    if (!p || !flow || p->value() < 0)
        return pg::Rect{};
    const pg::Rect box = flow->GetRectAtPos(uint32_t(p->value()));
    // Two opposite corners are turned with the shape and mapped to the screen, then boxed upright.
    // For a turned shape this is the box around the caret's diagonal, not the turned caret itself.
    return rectBetween(convertToPoint(pg::Point{box.x, box.y}), convertToPoint(pg::Point{box.x + box.w, box.y + box.h}));
}

pg::Rect ShapeEditView::firstRectForRange(const pf::TextRange& range) const
{
    const ZVTextRange* r = asRange(range);
    iPhoneTextFlow* flow = textFlow();
    if (!r || !flow)
        return pg::Rect{};
    const int32_t lo = std::min(r->zvStart().value(), r->zvEnd().value());
    const int32_t hi = std::max(r->zvStart().value(), r->zvEnd().value());
    if (lo < 0 || hi < 0)
        return pg::Rect{};
    const_cast<ShapeEditView*>(this)->scrollToCursor();
    const pg::Rect a = flow->GetRectAtPos(uint32_t(lo));
    // The range's end lies behind its last character, so the box ends at hi - 1: for 2..5 it
    // reaches from the top left of 2 to the bottom right of 4. At hi = 0 there is no character
    // before it, and position 0 is used.
    const pg::Rect b = flow->GetRectAtPos(uint32_t(hi > 0 ? hi - 1 : 0));
    return rectBetween(convertToPoint(pg::Point{a.x, a.y}), convertToPoint(pg::Point{b.x + b.w, b.y + b.h}));
}

pf::Value ShapeEditView::textStylingAtPosition(const pf::TextPosition& position) const
{
    const ZVTextPosition* p = asPosition(position);
    iPhoneTextFlow* flow = textFlow();
    if (!p || !flow || !m_controller || p->value() < 0)
        return pf::Value();
    // The caller owns the format the flow returns, as it does the font made below; the smart
    // pointers free both on each return.
    std::unique_ptr<MfGdiCharacterRun::CHARACTER_FORMAT> format(
        flow->GetCharacterFormatAtPos(flow->IncludeBulletsPos(uint32_t(p->value()))));
    if (!format)
        return pf::Value();
    const pg::Rect box = flow->GetRectAtPos(uint32_t(p->value()));
    // The size reported is the height of the character's box on screen, so it follows the zoom and
    // isn't the size stored in the format.
    const PzSize size = m_controller->MapSlideSizeToScreen(PzSize{float(box.w), float(box.h)});
    int32_t shift = 0;
    std::unique_ptr<iPhoneFont> font(iPhoneTextFlow::CreateFont(*format, shift));
    if (!font)
        return pf::Value();
    pf::Value::Dictionary fontInfo;
    fontInfo[u"name"] = pf::Value(std::u16string(font->PlatformFaceName().begin(), font->PlatformFaceName().end()));
    fontInfo[u"size"] = pf::Value(double(size.height));
    pf::Value::Dictionary colour;
    const CsColour& k = format->m_textColour;
    // Channels go from 0..255 to 0..1, so 51 becomes 0.2.
    colour[u"red"] = pf::Value(double(k.red) / 255.0);
    colour[u"green"] = pf::Value(double(k.green) / 255.0);
    colour[u"blue"] = pf::Value(double(k.blue) / 255.0);
    colour[u"alpha"] = pf::Value(double(k.alpha) / 255.0);
    pf::Value::Dictionary out;
    out[u"UITextInputTextColorKey"] = pf::Value(std::move(colour));
    out[u"UITextInputTextFontKey"] = pf::Value(std::move(fontInfo));
    return pf::Value(std::move(out));
}

bool ShapeEditView::resignFirstResponder()
{
    const bool resigned = pf::View::resignFirstResponder();
    if (resigned)
        redraw();
    return resigned;
}

bool ShapeEditView::performKeyCommand(const std::string& key, unsigned modifiers)
{
    if (key == "Delete" && modifiers == 0 && m_textEditingMode && shapeSelected() && !m_markedRange)
    {
        deleteForward();
        return true;
    }
    const bool lineKey = key == "Up" || key == "Down";
    const bool caretKey = lineKey || key == "Left" || key == "Right" || key == "Home" || key == "End";
    // Shift moves the selection's active end; the anchor stays.
    const bool extend = modifiers == pf::KeyModifierShift;
    // Other keys, other modifiers and the time while text is marked are left to the base view.
    // During composition a moved selection would no longer cover the marked text.
    if (!caretKey || (modifiers != 0 && !extend) || !m_textEditingMode || !shapeSelected() || m_markedRange)
        return pf::View::performKeyCommand(key, modifiers);
    const int n = textLength();
    const int last = n > 0 ? n - 1 : 0;
    const iPhoneTextRange s = m_textSelection;
    int to = int(s.m_active);
    if (key == "Home")
        to = 0;
    else if (key == "End")
        to = last;
    else if (lineKey)
        // From the active end, a selection collapsing there, as the word
        // processor moves its caret up and down.
        to = int(positionOnNextLine(s.m_active, key == "Down"));
    else if (s.Length() > 0 && !extend)
        to = int(key == "Left" ? s.Lower() : s.Upper());
    else
        to = std::max(0, std::min(last, to + (key == "Left" ? -1 : 1)));
    // Typing still held by the keyboard is committed before the caret leaves its place. The two
    // delegate calls then frame the change, so the text input knows that the selection moved
    // without it.
    applyAutocorrection();
    if (m_inputDelegate)
        m_inputDelegate->selectionWillChange(this);
    // Raised only around this one change: without it setTextSelection would forget the column and
    // a run of Up or Down would start from a new one at each line.
    m_keepLineMoveX = lineKey;
    setSelectedRangeIsInitialSelection(iPhoneTextRange(extend ? s.m_anchor : uint32_t(to), uint32_t(to)), true);
    m_keepLineMoveX = false;
    if (m_inputDelegate)
        m_inputDelegate->selectionDidChange(this);
    hideClipboardUI();
    displayNow();
    return true;
}

// The position one line up or down at the remembered column. Up on the first line gives 0 and Down
// on the last gives the end of the text, as do a missing layout and a hit test that finds nothing.
uint32_t ShapeEditView::positionOnNextLine(uint32_t from, bool down)
{
    const int n = textLength();
    const uint32_t last = n > 0 ? uint32_t(n - 1) : 0;
    const uint32_t edge = down ? last : 0;
    iPhoneTextFlow* flow = textFlow();
    if (!flow || flow->Lines().empty())
        return edge;
    // The line holding the position (the flow's lines follow each other
    // without gaps); past the last one, the last.
    const auto& lines = flow->Lines();
    // The lines' last positions are in the numbering IncludeBulletsPos yields, so the position is
    // converted before it is compared. GetRectAtPos below takes it unconverted.
    const uint32_t q = flow->IncludeBulletsPos(from);
    size_t at = lines.size() - 1;
    for (size_t i = 0; i < lines.size(); ++i)
        if (q <= lines[i]->last)
        {
            at = i;
            break;
        }
    if (!m_hasLineMoveX)
    {
        // Taken at the first of a run of line moves only, so the caret gets back to its column
        // after passing through a shorter line.
        m_lineMoveX = flow->GetRectAtPos(from).x;
        m_hasLineMoveX = true;
    }
    if (down ? at + 1 >= lines.size() : at == 0)
        return edge;
    // The hit test a tap uses, at the middle of the next line.
    const iPhoneTextFlow::Line& next = *lines[down ? at + 1 : at - 1];
    // Line offsets count from the frame's top: a frame at 100, a line at 40 and a height of 20
    // give 150, well inside the line and away from its neighbours.
    const double y = flow->Frame().y + next.y + next.height / 2.0;
    const int32_t found = flow->GetPosAtPoint(pg::Point{m_lineMoveX, y});
    if (found < 0)
        return edge;
    return std::min(uint32_t(found), last);
}

// -- Clipboard and menu --------------------------------------------------------------------

void ShapeEditView::clipboardCopy()
{
    PrezmoShapeController* shape = shapeController();
    if (!shape || !shape->IsStyledTextable() || !m_controller->GetDocument())
        return;
    EditTryLock held(m_viewController);
    // Queued typing goes in first, so that the copy has the text as the user sees it. If the lock
    // is busy nothing is copied.
    if (!held || !applyPendingEdits())
        return;
    if (ORX::PZEngine::Prezmo_DOM* dom = m_controller->GetDocument()->GetDom())
        ORX::PZ_App::ClipboardHandler::CopyToClipboard(*dom, shape);
}

void ShapeEditView::clipboardCut()
{
    PrezmoShapeController* shape = shapeController();
    if (!shape || !shape->IsStyledTextable() || !m_controller->GetDocument())
        return;
    EditTryLock held(m_viewController);
    if (!held || !applyPendingEdits())
        return;
    // Read before the deletion, as the caret belongs where the removed text began.
    const uint32_t lower = m_textSelection.Lower();
    if (ORX::PZEngine::Prezmo_DOM* dom = m_controller->GetDocument()->GetDom())
    {
        ORX::PZ_App::ClipboardHandler::CopyToClipboard(*dom, shape);
        m_doNotApplyAutocorrection = true;
        ORX::PZ_App::ClipboardHandler::DeleteSelected(shape);
        m_doNotApplyAutocorrection = false;
    }
    setSelectedRangeIsInitialSelection(iPhoneTextRange(lower, lower), false);
    redraw();
}

void ShapeEditView::clipboardPaste()
{
    PrezmoShapeController* shape = shapeController();
    if (!shape || !shape->IsStyledTextable() || !m_controller->GetDocument())
        return;
    EditTryLock held(m_viewController);
    if (!held || !applyPendingEdits())
        return;
    ORX::PZEngine::Prezmo_DOM* dom = m_controller->GetDocument()->GetDom();
    if (!dom)
        return;
    const uint32_t lower = m_textSelection.Lower();
    m_doNotApplyAutocorrection = true;
    ORX::PZ_App::ClipboardHandler::PasteFromClipboard(*dom, shape);
    m_doNotApplyAutocorrection = false;
    unsigned n = ORX::PZ_App::ClipboardHandler::GetClipboardTextLength();
    // A closing paragraph separator (U+2029) isn't counted for the caret. Two characters and a
    // separator pasted at 5 give 3, reduced to 2, and the caret goes to 7. The test for n > 0
    // comes first so that an empty clipboard isn't asked for index -1.
    if (n > 0 && ORX::PZ_App::ClipboardHandler::GetClipboardSymbolByIndex(int(n - 1)) == 0x2029)
        --n;
    setSelectedRangeIsInitialSelection(iPhoneTextRange(lower + n, lower + n), false);
    dom->ResetRenderer();
    redraw();
}

bool ShapeEditView::shouldShowClipboardUI() const
{
    // An empty selection gets the menu only if m_singleClipboardSelection asks for it; typing and
    // deleting clear that flag.
    return m_textEditingMode && (m_textSelection.Length() > 0 || m_singleClipboardSelection) && m_textCursor &&
           !m_disableClipboardUI;
}

void ShapeEditView::showClipboardUIIfNeeded()
{
    if (!shapeSelected())
        return;
    pf::Weak<ShapeEditView> weak = std::static_pointer_cast<ShapeEditView>(shared_from_this());
    // From the save thread too: performed on the main thread, the caller
    // waiting (the main thread never waits for the lock).
    pf::RunLoop::main().performAndWait([weak] {
        if (pf::Ref<ShapeEditView> self = weak.lock())
            self->showClipboardUI();
    });
}

void ShapeEditView::hideClipboardUI()
{
    pf::MenuController::shared().setMenuVisible(false, false);
}

void ShapeEditView::hideClipboardUIIfNeeded()
{
    // With a selection the menu stays, since cut and copy still apply to it.
    if (m_textSelection.Length() == 0)
        hideClipboardUI();
}

// Places the menu at the selection, within the part of the view that can be seen. If the lock is
// busy it tries again by timer, and the conditions are checked anew at that time, so a retry after
// editing has ended shows nothing.
void ShapeEditView::showClipboardUI()
{
    // A timer already set means that a retry is on its way and will do the work.
    if (m_showClipboardUITimer || m_disableClipboardUI || m_markedRange)
        return;
    EditTryLock held(m_viewController);
    if (!held)
    {
        pf::Weak<ShapeEditView> weak = std::static_pointer_cast<ShapeEditView>(shared_from_this());
        m_showClipboardUITimer = pf::Timer::scheduled(kShowClipboardUIRetry, false, [weak](pf::Timer&) {
            if (pf::Ref<ShapeEditView> self = weak.lock())
            {
                self->m_showClipboardUITimer.reset();
                self->showClipboardUI();
            }
        });
        return;
    }
    if (!shapeSelected() || !shouldShowClipboardUI())
        return;
    pg::Rect visible = bounds();
    if (m_mainScrollView)
    {
        const pg::Rect f = static_cast<pf::View*>(m_mainScrollView)->frame();
        const pg::Point o = m_mainScrollView->contentOffset();
        // The scroll view's visible part, from its content offset and frame size, brought into
        // this view's coordinates.
        visible = convertRectFromView(pg::Rect{o.x, o.y, f.w, f.h}, m_mainScrollView);
    }
    // With a centre of zero getRectForCursorWithShapeCenter gives plain screen positions instead
    // of ones relative to the shape.
    const pg::Point zero{0, 0};
    pg::Rect target;
    if (m_textSelection.Length() > 0)
    {
        const pg::Rect a = getRectForCursorWithShapeCenter(m_selectionAnchorRect, zero);
        const pg::Rect c = getRectForCursorWithShapeCenter(m_selectionCursorRect, zero);
        target = pf::rectUnion(a, c);
    }
    else
        target = getRectForCursorWithShapeCenter(m_selectionCursorRect, zero);
    if (target.y + target.h < visible.y || target.y > visible.y + visible.h)
    {
        if (m_textSelection.Length() == 0)
            hideClipboardUI();
        return;
    }
    if (shapeController())
    {
        const pg::Point s = shapeCenterOnScreen();
        const double theta = shapeRotation();
        // The box so far is that of the unturned text. Its four corners are turned about the
        // shape's centre and boxed again: 100 by 20 under a quarter turn becomes 20 by 100.
        pg::Point corners[4] = {{target.x, target.y},
                                {target.x + target.w, target.y},
                                {target.x, target.y + target.h},
                                {target.x + target.w, target.y + target.h}};
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (pg::Point& p : corners)
        {
            p = rotateAbout(p, s, theta);
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        target = pg::Rect{x0, y0, x1 - x0, y1 - y0};
    }
    const double ix0 = std::max(target.x, visible.x), iy0 = std::max(target.y, visible.y);
    const double ix1 = std::min(target.x + target.w, visible.x + visible.w);
    const double iy1 = std::min(target.y + target.h, visible.y + visible.h);
    // Nothing is left to point at when the two areas are apart or touch in a single point. A box
    // without width but with height passes, which is how a caret may look, and it is widened to 1
    // below.
    if (ix1 < ix0 || iy1 < iy0 || (ix1 == ix0 && iy1 == iy0))
    {
        hideClipboardUI();
        return;
    }
    pg::Rect r{ix0, iy0, ix1 - ix0, iy1 - iy0};
    if (r.w == 0)
        r.w = 1;
    becomeFirstResponder();
    pf::MenuController& menu = pf::MenuController::shared();
    menu.setMenuItems({});
    menu.setTargetRectInView(r, std::static_pointer_cast<pf::View>(shared_from_this()));
    menu.setMenuVisible(true, true);
}

void ShapeEditView::cancelAutocorrection()
{
    if (m_inputDelegate)
    {
        // Reports a change of text although none took place, so that the text input reads the text
        // again.
        m_inputDelegate->textWillChange(this);
        m_inputDelegate->textDidChange(this);
    }
}

void ShapeEditView::applyAutocorrection()
{
    if (!m_viewController)
        return;
    // Resigning and becoming first again makes the keyboard commit what it
    // holds; the screen ignores the keyboard's comings and goings meanwhile.
    const bool ignore = m_viewController->shouldIgnoreKeyboardEvents();
    // The former value is put back at the end instead of false, so a caller that already ignores
    // the keyboard goes on doing so.
    m_viewController->setShouldIgnoreKeyboardEvents(true);
    if (isFirstResponder())
    {
        // The base class is called directly, which avoids the redraw in this class's own
        // resignFirstResponder.
        pf::View::resignFirstResponder();
        pf::View::becomeFirstResponder();
    }
    m_viewController->setShouldIgnoreKeyboardEvents(ignore);
}

bool ShapeEditView::canPerformAction(const std::string& action, pf::Object*) const
{
    if (!m_textEditingMode)
        return false;
    if (action == "paste")
        return Clipboard::isPasteAvailable();
    // Offered only without a selection and when there is more than the closing mark; cut and copy
    // are offered only with one, so the two pairs never show together.
    if (action == "select" || action == "selectAll")
        return m_textSelection.Length() == 0 && hasText();
    if (action == "cut" || action == "copy")
        return m_textSelection.Length() > 0;
    return false;
}

bool ShapeEditView::performAction(const std::string& action, pf::Object* sender)
{
    if (!canPerformAction(action, sender))
        return false;
    // Cut, copy and paste go through the registered command with this id, and run directly if none
    // is registered. An id of 0 marks select and selectAll, which are handled further down.
    const uint32_t id = action == "cut" ? 1051 : action == "copy" ? 1052 : action == "paste" ? 1053 : 0;
    if (id)
    {
        pf::Ref<CommandController> command = CommandList::sharedCommandList()->getCommandByCommandId(id);
        if (command)
            command->fireWithSender(this);
        else if (id == 1051)
            clipboardCut();
        else if (id == 1052)
            clipboardCopy();
        else
            clipboardPaste();
        return true;
    }
    hideClipboardUI();
    if (!shapeSelected() || !m_textEditingMode || m_textSelection.Length() != 0)
        return true;
    if (action == "select")
        selectWordByCursorPos(int(m_textSelection.m_active));
    else
    {
        const int n = textLength();
        if (n > 0)
        {
            applyAutocorrection();
            // The closing mark stays out of the selection: "abc" with its mark has length 4 and
            // 0..3 is selected.
            setSelectedRangeIsInitialSelection(iPhoneTextRange(0, uint32_t(n - 1)), true);
        }
    }
    // The menu is placed from these boxes, and the draw that would renew them comes only
    // afterwards.
    updateSelectionsRect();
    showClipboardUIIfNeeded();
    redraw();
    return true;
}

// -- Coordinates ---------------------------------------------------------------------------

pg::Point ShapeEditView::convertToPoint(pg::Point p) const
{
    PrezmoShapeController* shape = shapeController();
    if (!shape)
        return pg::Point{};
    const PzPoint c = shape->GetCenter();
    // Turned first and mapped second, because the shape's centre is given in slide coordinates.
    const pg::Point r = rotateAbout(p, pg::Point{c.x, c.y}, shape->GetRotation());
    const PzPoint s = m_controller->MapSlideToScreen(PzPoint{float(r.x), float(r.y)});
    return pg::Point{s.x, s.y};
}

pg::Point ShapeEditView::convertFromTouchPoint(pg::Point p) const
{
    PrezmoShapeController* shape = shapeController();
    if (!shape)
        return pg::Point{};
    const PzPoint q = m_controller->MapScreenToSlide(PzPoint{float(p.x), float(p.y)});
    const PzPoint c = shape->GetCenter();
    // Undoes convertToPoint in reverse order: to the slide first, then turned back by the negative
    // angle.
    return rotateAbout(pg::Point{q.x, q.y}, pg::Point{c.x, c.y}, -shape->GetRotation());
}

// Maps a box from slide to screen without turning it and gives it relative to s. A left edge at
// 300 on screen with the centre at 250 gives 50. The text cursor gets the rotation separately and
// turns its layers itself.
pg::Rect ShapeEditView::getRectForCursorWithShapeCenter(const pg::Rect& r, pg::Point s) const
{
    if (!m_controller)
        return pg::Rect{};
    const PzPoint a = m_controller->MapSlideToScreen(PzPoint{float(r.x), float(r.y)});
    const PzPoint b = m_controller->MapSlideToScreen(PzPoint{float(r.x + r.w), float(r.y + r.h)});
    return pg::Rect{a.x - s.x, a.y - s.y, double(b.x) - a.x, double(b.y) - a.y};
}

pg::Point ShapeEditView::getPointAtPos(int position) const
{
    iPhoneTextFlow* flow = textFlow();
    const pg::Rect box = (m_textEditingMode && flow && position >= 0) ? flow->GetRectAtPos(uint32_t(position))
                                                                      : pg::Rect{};
    // The middle of the position's left edge. A position that is negative or can't be looked up
    // uses an empty box at the slide's origin, so the result is still a point and no sign of
    // failure.
    return convertToPoint(pg::Point{box.x, box.y + box.h * 0.5});
}

pg::Point ShapeEditView::shapeCenterOnScreen() const
{
    PrezmoShapeController* shape = shapeController();
    if (!shape)
        return pg::Point{};
    const PzPoint s = m_controller->MapSlideToScreen(shape->GetCenter());
    return pg::Point{s.x, s.y};
}

float ShapeEditView::shapeRotation() const
{
    PrezmoShapeController* shape = shapeController();
    return shape ? shape->GetRotation() : 0.0f;
}

// -- Drawing -------------------------------------------------------------------------------

void ShapeEditView::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!m_controller || !c)
        return;
    // If another thread holds the lock this pass draws nothing, and the driver and its text flow
    // stay as they were.
    EditTryLock held(m_viewController);
    if (!held)
        return;
    // Typing kept while the lock was busy goes in before the text is laid
    // out again.
    applyPendingEdits();
    {
        EditSavedState state(*c);
        drawSelectedObjectOnContext(*c);
    }
    PrezmoShapeController* shape = shapeController();
    if (m_textEditingMode && shape && textFlow())
    {
        if (m_touchPointValue)
        {
            // Possible only now, as the shape has just been laid out. Until a draw has a text flow
            // the touch point is kept.
            const int32_t p = posAtPoint(*m_touchPointValue);
            if (p >= 0)
            {
                // Written directly and without the notification of setTextSelection, as drawing is
                // under way. The column and the shape's selection are therefore brought up to date
                // by hand here.
                m_textSelection = iPhoneTextRange(uint32_t(p), uint32_t(p));
                m_hasLineMoveX = false;
                shape->SetSelectedTextRange(PzTextRange{p, 0});
            }
            // Cleared even if the touch hit nothing, so that it is tried once and can't move the
            // caret in a later draw.
            m_touchPointValue.reset();
            if (m_inputDelegate)
            {
                m_inputDelegate->selectionWillChange(this);
                m_inputDelegate->selectionDidChange(this);
            }
        }
        // Follows the touch, since the boxes belong to the selection just set, and comes before
        // the caret and markers are placed from them.
        updateSelectionsRect();
    }
    // Setting the flag to false leaves out the caret and markers for one draw only, as it is
    // turned on again here.
    if (m_displaySelectionOnDraw)
        drawSelectionOnContext(*c);
    else
        m_displaySelectionOnDraw = true;
}

void ShapeEditView::drawSelectedObjectOnContext(pg::Context& c)
{
    ORX::PZEngine::PZ_Object* object = m_controller ? m_controller->GetSelectedShape() : nullptr;
    const int slide = m_controller ? m_controller->GetSelectedSlideIndex() : -1;
    if (!object || !shapeSelected() || slide == -1 || m_controller->GetSlidesCount() == 0 || !shapeController())
        return;
    const pg::Rect a = m_slideDrawArea;
    // Written as a negated comparison so that a width or height that isn't a number is turned away
    // as well.
    if (!(a.w >= 1) || !(a.h >= 1))
        return;
    ORX::PZ_App::PrezmoDocument* document = m_controller->GetDocument();
    ORX::PZEngine::Prezmo_DOM* dom = document ? document->GetDom() : nullptr;
    if (!dom)
        return;
    c.translateCTM(a.x, a.y);
    // Mapped as the slide view maps the slide (as ppt-render does).
    m_deviceDriver.reset(MfiPhoneGdiDeviceDriver::CreateDependentDriver(CsSize<double>(a.w - 1, a.h - 1), c));
    if (!m_deviceDriver)
        return;
    m_deviceDriver->m_drawingOrigin = pg::Point{a.x, a.y};
    // The driver is one unit smaller than the area each way, and this scale makes up for it: a
    // width of 101 gives a driver of 100 and a factor of 1.01. At a width of 1 the division would
    // be by zero, so the factor stays 1.
    dom->SetViewTransform(
        CsMatrix2D<double>(a.w > 1 ? a.w / (a.w - 1) : 1.0, 0, 0, a.h > 1 ? a.h / (a.h - 1) : 1.0, 0, 0));
    // Each draw has a new driver that knows no selection yet, so it is given before the shape is
    // drawn.
    m_deviceDriver->setSelectionRange(m_textSelection);
    m_controller->GetObjectOnSlide(*m_deviceDriver, slide, *object, false);
}

// Places the layers of the text cursor from the boxes updateSelectionsRect has stored: two markers
// in selection mode, else the caret. The rotation goes along so that they turn with the shape.
void ShapeEditView::drawSelectionOnContext(pg::Context&)
{
    if (!shapeSelected() || !shapeController() || !m_textEditingMode || !m_textCursor)
        return;
    const pg::Point s = shapeCenterOnScreen();
    const float theta = shapeRotation();
    if (m_textCursor->selectionMode())
    {
        m_textCursor->drawSelectionAnchorInRect(getRectForCursorWithShapeCenter(m_selectionAnchorRect, s), s, theta);
        m_textCursor->drawSelectionCursorInRect(getRectForCursorWithShapeCenter(m_selectionCursorRect, s), s, theta);
    }
    else
        m_textCursor->drawCursorInRect(getRectForCursorWithShapeCenter(m_selectionCursorRect, s), s, theta);
    // While the autoscroll timer runs it moves the view itself, and following the caret would work
    // against it.
    if (!m_autoscrollTimer)
        scrollToCursor();
}

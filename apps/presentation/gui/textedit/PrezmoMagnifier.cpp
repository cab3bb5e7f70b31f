/*
 * Steers the loupe through a text-editing touch. The long-press handler filters gesture states,
 * the show method moves the caret or the captured selection end and creates the loupe on first
 * use, and the hide method takes it down, stops autoscroll and refreshes the clipboard UI. Whether
 * a loupe exists doubles as the state of the interaction: later gesture steps are dropped without
 * one. Its kind, caret or selection, is chosen at creation, so changing kind means removing it
 * first. The edit view and both controllers are plain pointers that are not owned here.
 */
#include "apps/presentation/gui/textedit/PrezmoMagnifier.h"

#include "apps/kit/text/Magnifier.h"
#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/core/PrezmoShapeController.h"
#include "apps/presentation/gui/point/PointView.h"
#include "apps/presentation/gui/screen/PrezmoViewController.h"
#include "apps/presentation/gui/textedit/PrezmoTextCursor.h"
#include "apps/presentation/gui/textedit/ShapeEditView.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/ui/PfGestureRecognizer.h"

using ORX::PZ_App::PrezmoDocumentController;
using State = pf::GestureRecognizer::State;

namespace {

void postLoupeInteractionState()
{
    pf::NotificationCenter::defaultCenter().post(ChangeUserInteractionStateNotification, nullptr);
}

} // namespace

PrezmoMagnifier::PrezmoMagnifier(ShapeEditView* editView, PrezmoViewController* viewController,
                                 PrezmoDocumentController* controller)
    : m_viewController(viewController), m_controller(controller), m_editView(editView)
{
}

PrezmoMagnifier::~PrezmoMagnifier()
{
    if (m_magnifier)
    {
        m_magnifier->hideAndRemove();
        // Cleared before the post, so an observer that asks isMagnifierOn() already gets false.
        m_magnifier.reset();
        postLoupeInteractionState();
    }
}

bool PrezmoMagnifier::isSelectionLoupe() const
{
    return m_magnifier && m_magnifier->isMagnifierForSelection();
}

void PrezmoMagnifier::removeLoupe()
{
    // With no loupe nothing is posted, so repeated calls cause no extra notifications.
    if (!m_magnifier)
        return;
    m_magnifier->hideAndRemove();
    m_magnifier.reset();
    postLoupeInteractionState();
}

void PrezmoMagnifier::turnOffSelectionMode()
{
    if (!m_editView || !m_editView->textCursor())
        return;
    // Switching the mode off hides both markers and shows the caret again; the second argument
    // matters only when switching on.
    m_editView->textCursor()->setSelectionModeIsInitialSelection(false, true);
    if (m_editView->textSelection().Length() == 0)
        m_editView->setSingleClipboardSelection(true);
}

void PrezmoMagnifier::longPressGestureCaptured(pf::LongPressGestureRecognizer& r)
{
    if (!m_editView)
        return;
    if (!m_editView->textEditingMode())
    {
        // Outside text editing the press is not ours: touches keep flowing to the view, and a
        // loupe left from earlier is taken down.
        r.setCancelsTouchesInView(false);
        hideAndRemoveMagnifier();
        return;
    }
    PrezmoTextCursor* cursor = m_editView->textCursor();
    // A press that holds no marker ends an existing selection mode. This may remove the loupe, in
    // which case a Changed step stops at the check for a missing loupe below.
    if (cursor && cursor->selectionMode() && !cursor->markerCaptured())
    {
        turnOffSelectionMode();
        hideAndRemoveMagnifier();
    }
    const pg::Point q = r.locationInView(m_editView);
    const State s = r.state();
    if (s == State::Ended || s == State::Cancelled || s == State::Failed)
    {
        // The marker is released for all three final states, even when no loupe was shown.
        if (cursor)
            cursor->setMarkerCapturedAndMarkerForDragging(false, PrezmoTextCursor::kNoMarker);
        if (m_magnifier)
        {
            // Must be asked before the loupe is removed. Ending a caret loupe leaves selection
            // mode, while ending a selection loupe keeps the selection the user has just dragged
            // out.
            if (!m_magnifier->isMagnifierForSelection())
                turnOffSelectionMode();
            hideAndRemoveMagnifier();
        }
        m_editView->showClipboardUIIfNeeded();
        return;
    }
    if (!m_controller || !m_controller->GetSelectedShapeController() || !m_editView->textEditingMode())
        return;
    // Only Began may open a loupe. If Began fell outside the shape, the Changed steps after it end
    // here.
    if (!m_magnifier && s != State::Began)
        return;
    // The shape is tested at Began alone, so a finger that later slides off it keeps moving the
    // loupe.
    if (s == State::Changed || (s == State::Began && m_editView->shapeContainsPoint(q)))
    {
        if (s == State::Began)
        {
            // Pending autocorrection goes in before the press position is used, since it can
            // change the text under the finger.
            m_editView->applyAutocorrection();
            m_editView->enterIntoSelectionMode(q);
        }
        m_editView->hideClipboardUI();
        showMagnifierInPoint(q);
        m_editView->saveTouchPosition(q);
        m_editView->saveMainScrollViewVisibleFrame();
        m_editView->startAutoscrollTimer();
    }
    else if (s == State::Began)
        m_editView->finishTextEditing();
}

void PrezmoMagnifier::showMagnifierInPoint(pg::Point q)
{
    if (!m_editView || !m_editView->textEditingMode())
        return;
    PrezmoTextCursor* cursor = m_editView->textCursor();
    pg::Point m = q;
    bool selection = false;
    float angle = 0;
    // With a captured marker or selection mode the loupe follows the selection's moving end;
    // otherwise the caret is scrolled to the finger. That scroll call gets true as its last
    // argument only while no loupe exists yet, that is, on the first step.
    if (cursor && (cursor->markerCaptured() || cursor->selectionMode()))
    {
        // A caret loupe cannot become a selection loupe, so it goes and the creation step below
        // makes the right kind.
        if (m_magnifier && !m_magnifier->isMagnifierForSelection())
            removeLoupe();
        // Selection mode without a dragged marker opens no loupe. A caret loupe removed just above
        // also ends up here, and selection mode is dropped instead.
        if (!m_magnifier && !cursor->markerCaptured())
        {
            turnOffSelectionMode();
            removeLoupe();
            return;
        }
        // The end has to move first: the next line reads its new position, so the lens sits on the
        // text position rather than on the raw finger point.
        if (cursor->markerCaptured())
            m_editView->setCursorPosition(q);
        m = m_editView->getPointAtPos(int(m_editView->currentTextSelectionCursorPos()));
        selection = true;
        angle = m_editView->shapeRotation();
    }
    else
        m_editView->scrollCursorToPosToPointShouldUpdateSystemSelection(-1, q, m_magnifier == nullptr);
    if (!m_magnifier)
    {
        // Raised just for the creation call, so code reached from inside it can tell through
        // magnifierShowingIsStarting() that the loupe is on its way though isMagnifierOn() is
        // still false.
        m_magnifierShowingIsStarting = true;
        m_magnifier = m_editView->createMagnifierForSelectionRotateAngle(selection, angle);
        // The cast is unchecked: the outlet must really be a PointView, and must be held by a
        // shared pointer for shared_from_this() to work.
        if (m_magnifier && m_viewController && m_viewController->pointViewOutlet())
            m_magnifier->setMagnifierBackgroundRenderer(std::static_pointer_cast<PointView>(
                m_viewController->pointViewOutlet()->shared_from_this()));
        m_magnifierShowingIsStarting = false;
        postLoupeInteractionState();
    }
    if (!m_magnifier)
        return;
    // The loupe gets two points: its shifted place converted out of the edit view, and the
    // magnified point still in edit view coordinates.
    const pg::Point w = m_editView->convertPointToView(m_magnifier->applyDelta(m), nullptr);
    m_magnifier->setNewPosViewPoint(w, m);
}

void PrezmoMagnifier::hideAndRemoveMagnifier()
{
    if (!m_editView)
        return;
    // Read once, so the will-change and did-change calls go to the same delegate and stay paired
    // around the removal.
    pf::TextInputDelegate* d = m_editView->inputDelegate();
    if (d)
        d->selectionWillChange(m_editView);
    removeLoupe();
    if (d)
        d->selectionDidChange(m_editView);
    // An open shape menu keeps the clipboard UI here, but in text editing it is hidden below
    // regardless, then shown anew if needed.
    if (!m_controller || m_controller->GetState() != PrezmoDocumentController::ShapeMenuShown)
        m_editView->hideClipboardUI();
    if (m_editView->textEditingMode())
    {
        m_editView->hideClipboardUI();
        m_editView->showClipboardUIIfNeeded();
    }
    m_editView->stopAutoscrollTimer();
    m_editView->setDelegateForAutoscroll(nullptr);
}

void PrezmoMagnifier::cancelMagnifier()
{
    if (!m_editView)
        return;
    // The selection is cancelled even when no loupe is up.
    m_editView->cancelSelection();
    if (m_magnifier)
        hideAndRemoveMagnifier();
}

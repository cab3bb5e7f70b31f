// The slide view's touches: selecting a shape, the way to the shape menu,
// dragging, resizing by a pin and turning by the rotation marker. Live
// steps that write the model run only when the screen's work lock can be
// taken without waiting (skipped otherwise); the one undoable step at the
// end of a gesture is queued on the screen's operation queue when the lock
// is busy, never dropped.
#include "apps/presentation/core/PrezmoDocument.h"
#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/core/PrezmoShapeController.h"
#include "apps/presentation/gui/screen/PrezmoOperation.h"
#include "apps/presentation/gui/screen/PrezmoViewController.h"
#include "apps/presentation/gui/slide/ShapeSelection.h"
#include "apps/presentation/gui/slide/SlideView.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "foundation/base/CsMath.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfThread.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfEvent.h"

#include <cmath>
#include <functional>

using ORX::PZ_App::PrezmoDocumentController;
using ORX::PZ_App::PrezmoShapeController;
using ORX::PZ_App::PzPoint;
using ORX::PZ_App::PzSize;

namespace {

// Runs a live model step only when the work lock is free now.
bool withLiveLock(PrezmoViewController* screen, const std::function<void()>& step)
{
    if (!screen)
    {
        step();
        return true;
    }
    pf::RecursiveLock& lock = screen->workThreadLock();
    if (!lock.tryLock())
        return false;
    step();
    lock.unlock();
    return true;
}

// Runs the undoable end of a gesture now when the lock is free, else on the
// screen's queue (which runs under the lock). The step never takes in the
// next gesture: each gesture stays one undo step of its own.
void recordStep(PrezmoViewController* screen, PrezmoDocumentController* controller, const char* name,
                const std::function<void()>& gesture)
{
    const std::function<void()> step = [controller, gesture] {
        gesture();
        controller->setMergeAllowed(false);
    };
    if (!screen)
    {
        step();
        return;
    }
    pf::RecursiveLock& lock = screen->workThreadLock();
    if (lock.tryLock())
    {
        step();
        lock.unlock();
        return;
    }
    screen->startOperation(PrezmoOperation::createWithName(name, step));
}

// Runs the recorded end of a gesture on its own shape: through the selected
// shape's controller when that is still the shape, else through a
// temporary one (an edit queued before the step changed the selection);
// nothing when the shape is gone. The selected controller answers whether
// it was used.
void withShapeOfSlide(PrezmoDocumentController& controller, int slideId, const ORX::PZEngine::PZ_Object* object,
                      const std::function<void(PrezmoShapeController& shape, bool selected)>& step)
{
    PrezmoShapeController* selected = controller.IsShapeSelected() ? controller.GetSelectedShapeController() : nullptr;
    if (selected && &selected->GetShape() == object)
    {
        step(*selected, true);
        return;
    }
    ORX::PZ_App::PrezmoDocument* document = controller.GetDocument();
    ORX::PZEngine::Prezmo_DOM* dom = document ? document->GetDom() : nullptr;
    if (!dom)
        return;
    for (int i = 0; i < dom->GetDocSlideCount(); ++i)
    {
        if (controller.GetSlideIdBySlideIndex(i) != slideId)
            continue;
        ORX::Smart_ptr<ORX::PZEngine::PZ_Slide> slide = dom->GetPresentation().Slide(uint32_t(i));
        if (!slide)
            return;
        for (uint32_t k = 0; k < slide->NumChildren(); ++k)
            if (ORX::PZEngine::PZ_Object* child = slide->GetChild(k); child && child == object)
            {
                PrezmoShapeController temporary(controller, *slide, *child);
                step(temporary, false);
                return;
            }
        return;
    }
}

pg::Point touchPoint(const pf::TouchSet& touches, const pf::View* view)
{
    return touches.empty() ? pg::Point{} : touches.front()->locationInView(view);
}

} // namespace

void SlideView::resetTimer(pf::Ref<pf::Timer>& timer)
{
    if (timer)
        timer->invalidate();
    timer.reset();
}

void SlideView::postInteractionState()
{
    pf::NotificationCenter::defaultCenter().post(ChangeUserInteractionStateNotification, nullptr);
}

float SlideView::rotationAngleForTouch(pg::Point t, pg::Point c, float current)
{
    const float dx = float(t.x - c.x);
    const float dy = float(t.y - c.y);
    if (dx == 0 && dy == 0)
        return current;
    float a;
    if (dx == 0)
        a = dy < 0 ? 90.0f : -90.0f;
    else
        a = float(double(std::atan(-dy / dx)) * (180.0 / M_PI));
    if (dx < 0)
        a += 180;
    float angle = (360 - a) + 90;
    const float k = rintf(angle / 45);
    if (std::fabs(angle - 45 * k) < 3)
        angle = 45 * k;
    while (angle >= 360)
        angle -= 360;
    while (angle < 0)
        angle += 360;
    return angle;
}

// -- Touch began ----------------------------------------------------------------------------

void SlideView::touchesBegan(const pf::TouchSet& touches, pf::Event* event)
{
    if (!m_controller || touches.empty() || (m_viewController && m_viewController->isUserInteractionInProgress()))
    {
        pf::View::touchesBegan(touches, event);
        return;
    }
    const pg::Point p = touchPoint(touches, this);
    const int taps = touches.front()->tapCount();
    if (textEditing())
    {
        // Touches on the edited text are the edit view's.
        if (m_editView->shapeContainsPoint(convertPointToView(p, m_editView.get())))
        {
            pf::View::touchesBegan(touches, event);
            return;
        }
        const bool editable = m_viewController ? m_viewController->canSelectAndEditShapeInPoint(p)
                                               : m_controller->CanSelectAndEditShapeInPoint(PzPoint{float(p.x), float(p.y)});
        if (editable && taps == 1)
        {
            // Another shape with text: selected after 0.5 s (ending the
            // editing), unless a second tap switches the editing to it.
            resetTimer(m_editModeShapeSelectionTimer);
            pf::Weak<SlideView> weak = std::static_pointer_cast<SlideView>(shared_from_this());
            m_editModeShapeSelectionTimer =
                pf::Timer::scheduled(kEditModeShapeSelectionInterval, false, [weak, p](pf::Timer&) {
                    if (pf::Ref<SlideView> self = weak.lock())
                        self->editModeShapeSelectionTimerFired(p);
                });
            return;
        }
        // Elsewhere: the editing ends (one undo step) before the selection
        // changes.
        resetTimer(m_editModeShapeSelectionTimer);
        m_editView->finishTextEditing(!(editable && taps == 2));
        if (editable && taps == 2)
        {
            resetTimer(m_shortTouchTimer);
            resetTimer(m_shapeSelectionTouchTimer);
            const bool hit = m_viewController ? m_viewController->selectShapeInPoint(p)
                                              : m_controller->SelectShapeInPoint(PzPoint{float(p.x), float(p.y)});
            PrezmoShapeController* next = hit && m_controller->IsShapeSelected()
                                              ? m_controller->GetSelectedShapeController()
                                              : nullptr;
            if (next && next->IsStyledTextable())
            {
                if (m_topShapesView)
                {
                    m_topShapesView->invalidateSelection();
                    m_topShapesView->showSelection(false, false);
                }
                m_editView->switchTextEditingToPoint(convertPointToView(p, m_editView.get()));
            }
            return;
        }
    }
    if (taps == 1)
    {
        resetTimer(m_shortTouchTimer);
        pf::Weak<SlideView> weak = std::static_pointer_cast<SlideView>(shared_from_this());
        m_shortTouchTimer = pf::Timer::scheduled(kShortTouchInterval, false, [weak](pf::Timer&) {
            if (pf::Ref<SlideView> self = weak.lock())
                self->shortTouchTimerFired();
        });
        if (m_controller->IsShapeSelected() && m_controller->GetSelectedShapeController())
        {
            m_touchedMarker = m_topShapesView ? m_topShapesView->markerAtPoint(p) : -1;
            if (m_touchedMarker != -1)
            {
                // A finger on a pin or the rotation marker is not a second
                // tap on the shape: resting there opens no shape menu (which
                // would cover the markers).
                resetTimer(m_shortTouchTimer);
                resetTimer(m_shapeSelectionTouchTimer);
                m_shapeSelectionTouchTimer =
                    pf::Timer::scheduled(kSelectionTouchInterval, false, [weak](pf::Timer&) {
                        if (pf::Ref<SlideView> self = weak.lock())
                            self->shapeSelectionTouchTimerFired();
                    });
                pf::View::touchesBegan(touches, event);
                return;
            }
        }
        if (m_viewController)
            m_viewController->selectShapeInPoint(p);
        else
            m_controller->SelectShapeInPoint(PzPoint{float(p.x), float(p.y)});
        if (m_topShapesView)
            m_topShapesView->showSelection(true, false);
    }
    else if (taps == 2)
    {
        resetTimer(m_shortTouchTimer);
        resetTimer(m_shapeSelectionTouchTimer);
        // A double tap on a shape with text starts editing it, the caret
        // under the finger.
        PrezmoShapeController* shape =
            m_controller->IsShapeSelected() ? m_controller->GetSelectedShapeController() : nullptr;
        bool onShape = false;
        if (shape)
        {
            // The point turned back by the shape's rotation, in its box.
            const PzPoint q = m_controller->MapScreenToSlide(PzPoint{float(p.x), float(p.y)});
            const PzPoint c = shape->GetCenter();
            const PzSize size = shape->GetSize();
            const double a = -double(shape->GetRotation());
            const double dx = q.x - c.x, dy = q.y - c.y;
            const double tx = dx * std::cos(a) - dy * std::sin(a), ty = dx * std::sin(a) + dy * std::cos(a);
            onShape = std::fabs(tx) <= size.width / 2 && std::fabs(ty) <= size.height / 2;
        }
        if (shape && shape->IsStyledTextable() && onShape && m_editView &&
            (!m_viewController || m_viewController->isCurrentSlideCanBeEdited()))
        {
            if (m_topShapesView)
                m_topShapesView->showSelection(false, false);
            m_editView->startTextEditingInPoint(convertPointToView(p, m_editView.get()));
        }
    }
    if (m_topShapesView)
        m_topShapesView->invalidateSelection();
    pf::View::touchesBegan(touches, event);
}

void SlideView::editModeShapeSelectionTimerFired(pg::Point p)
{
    resetTimer(m_editModeShapeSelectionTimer);
    if (!m_controller)
        return;
    if (textEditing())
        m_editView->finishTextEditing();
    if (m_viewController)
        m_viewController->selectShapeInPoint(p);
    else
        m_controller->SelectShapeInPoint(PzPoint{float(p.x), float(p.y)});
    if (m_topShapesView)
    {
        m_topShapesView->invalidateSelection();
        m_topShapesView->showSelection(true, false);
    }
}

void SlideView::shortTouchTimerFired()
{
    m_shortTouchTimer.reset();
    if (m_controller && m_controller->GetState() == PrezmoDocumentController::ShapeTouchEnded)
    {
        m_controller->SetState(PrezmoDocumentController::ShapeMenuShown);
        showClipboardUIIfNeeded();
    }
}

void SlideView::shapeSelectionTouchTimerFired()
{
    resetTimer(m_shapeSelectionTouchTimer);
    PrezmoShapeController* shape =
        m_controller && m_controller->IsShapeSelected() ? m_controller->GetSelectedShapeController() : nullptr;
    if (!shape || m_touchedMarker == -1)
        return;
    // The selection learns a pin only at the first movement
    // (touchToMoveMarker); a rotation gives it none, so its frame and
    // markers stay shown and turn with the shape.
    if (m_touchedMarker == ShapeSelection::kRotationMarker)
    {
        m_shapeRotateMode = true;
        shape->StartRotation();
    }
    else
    {
        m_shapeResizeMode = true;
        shape->StartResizing();
    }
    if (m_topShapesView)
        m_topShapesView->invalidateSelection();
    postInteractionState();
}

// -- Touch moved ----------------------------------------------------------------------------

void SlideView::touchesMoved(const pf::TouchSet& touches, pf::Event* event)
{
    if (m_ignoreTouchesMovedBeforeCancel || textEditing())
        return;
    if (!m_controller || touches.empty())
    {
        pf::View::touchesMoved(touches, event);
        return;
    }
    const pg::Point p = touchPoint(touches, this);
    // A moving finger never opens the shape menu.
    resetTimer(m_shortTouchTimer);
    const bool busy = m_viewController && m_viewController->isUserInteractionInProgress();

    if (!m_controller->IsShapeSelected() && !busy)
    {
        // A finger slid onto a shape drags it from the next movement on.
        if (m_viewController)
            m_viewController->selectShapeInPoint(p);
        else
            m_controller->SelectShapeInPoint(PzPoint{float(p.x), float(p.y)});
        if (m_controller->IsShapeSelected())
        {
            m_shapeMoveMode = true;
            m_shapeMoveStartPoint = p;
            m_shapeMovedLive = false;
            if (m_topShapesView)
            {
                m_topShapesView->invalidateSelection();
                m_topShapesView->showSelection(true, false);
            }
            postInteractionState();
            return;
        }
    }
    if (m_controller->IsShapeSelected())
    {
        // Moving starts the resize or the rotation without waiting.
        if (m_shapeSelectionTouchTimer)
            shapeSelectionTouchTimerFired();
        if (m_shapeResizeMode)
        {
            touchToMoveMarker(p);
            return;
        }
        if (m_shapeRotateMode)
        {
            touchToRotateObject(p, false);
            if (m_editView)
                m_editView->setNeedsDisplay();
            return;
        }
        if (!m_shapeMoveMode && !busy)
        {
            // The first movement arms the drag; the markers fade out.
            m_shapeMoveMode = true;
            m_shapeMoveStartPoint = p;
            m_shapeMovedLive = false;
            if (m_topShapesView)
                m_topShapesView->showSelection(false, true);
            postInteractionState();
            return;
        }
    }
    if (!m_shapeMoveMode)
    {
        pf::View::touchesMoved(touches, event);
        return;
    }
    ShapeSelection* selection = m_topShapesView ? m_topShapesView->selection() : nullptr;
    if (!selection)
        return;
    const double dx = p.x - m_shapeMoveStartPoint.x, dy = p.y - m_shapeMoveStartPoint.y;
    if (!selection->isMoveAllowed(dx, dy))
        return;
    const pg::Affine t = pg::Affine::translation(dx, dy);
    m_topShapesView->applySelectionTransform(t);
    if (selection->isSelectedShapeFullyVisible())
    {
        if (m_editView)
            m_editView->setTransform(t);
        return;
    }
    // Hanging over the edge: the step goes into the model at once, without
    // an undo record (skipped while the work lock is busy).
    PrezmoShapeController* shape = m_controller->GetSelectedShapeController();
    if (!shape)
        return;
    const bool written = withLiveLock(m_viewController, [&] {
        const PzPoint c = shape->GetCenter();
        if (!m_shapeMovedLive)
        {
            m_shapeMoveStartCentre = pg::Point{c.x, c.y};
            m_shapeMovedLive = true;
        }
        const PzSize d = m_controller->MapScreenSizeToSlide(PzSize{float(dx), float(dy)});
        shape->SetCenter(PzPoint{c.x + d.width, c.y + d.height}, false);
    });
    if (!written)
        return;
    m_shapeMoveStartPoint = p;
    m_topShapesView->applySelectionTransform(pg::Affine{});
    if (m_editView)
        m_editView->setTransform(pg::Affine{});
    redraw();
}

// -- Touch ended or cancelled ---------------------------------------------------------------

void SlideView::touchesEnded(const pf::TouchSet& touches, pf::Event* event)
{
    m_ignoreTouchesMovedBeforeCancel = false;
    // The end of the touch disarms a marker the finger rested on.
    resetTimer(m_shapeSelectionTouchTimer);
    finishShapeEditingAndShowSelection(true);
    if (m_controller && m_controller->GetState() == PrezmoDocumentController::ShapeTouchedAgain)
        m_controller->SetState(PrezmoDocumentController::ShapeTouchEnded);
    pf::View::touchesEnded(touches, event);
}

void SlideView::finishShapeEditingAndShowSelection(bool show)
{
    auto ended = [&] {
        if (show && m_topShapesView)
        {
            m_topShapesView->showSelection(true, true);
            m_topShapesView->invalidateSelection();
        }
        postInteractionState();
    };
    PrezmoShapeController* shape =
        m_controller && m_controller->IsShapeSelected() ? m_controller->GetSelectedShapeController() : nullptr;
    if (m_shapeMoveMode)
    {
        // The drag's rest since it was last written into the model.
        const pg::Affine t = m_topShapesView && m_topShapesView->selection()
                                 ? m_topShapesView->selection()->transform()
                                 : (m_editView ? m_editView->transform() : pg::Affine{});
        const double tx = t.tx, ty = t.ty;
        // The steps written into the model are part of the move too: it is
        // recorded from the centre before the first of them, so that undo
        // takes the shape back to where the drag started.
        const bool live = m_shapeMovedLive;
        const PzPoint start{float(m_shapeMoveStartCentre.x), float(m_shapeMoveStartCentre.y)};
        if (shape && (tx != 0 || ty != 0 || live))
        {
            PrezmoDocumentController* controller = m_controller;
            const PzSize d = controller->MapScreenSizeToSlide(PzSize{float(tx), float(ty)});
            const PzPoint c = shape->GetCenter();
            const PzPoint to{c.x + d.width, c.y + d.height};
            const ORX::PZEngine::PZ_Object* object = &shape->GetShape();
            const int slideId = controller->GetSlideIdBySlideIndex(controller->GetSelectedSlideIndex());
            recordStep(m_viewController, controller, "applyMoveShape", [controller, to, object, slideId, live, start] {
                withShapeOfSlide(*controller, slideId, object, [&](PrezmoShapeController& sc, bool) {
                    if (live)
                        sc.SetCenter(start, false);
                    sc.SetCenter(to, true);
                });
            });
        }
        m_shapeMoveMode = false;
        m_shapeMovedLive = false;
        if (m_editView)
            m_editView->setTransform(pg::Affine{});
        if (m_topShapesView)
            m_topShapesView->applySelectionTransform(pg::Affine{});
        redraw();
        ended();
    }
    if (m_shapeResizeMode)
    {
        if (m_topShapesView)
            m_topShapesView->resetMarkers();
        m_shapeResizeMode = false;
        if (shape)
        {
            // The shape, its start and its end are taken now: an edit queued
            // before the step may change the selection.
            PrezmoDocumentController* controller = m_controller;
            const ORX::PZEngine::PZ_Object* object = &shape->GetShape();
            const int slideId = controller->GetSlideIdBySlideIndex(controller->GetSelectedSlideIndex());
            const PzPoint startCentre = shape->GetStartCenter(), endCentre = shape->GetCenter();
            const PzSize startSize = shape->GetStartSize(), endSize = shape->GetSize();
            recordStep(m_viewController, controller, "applyResizing",
                       [controller, object, slideId, startCentre, startSize, endCentre, endSize] {
                           withShapeOfSlide(*controller, slideId, object, [&](PrezmoShapeController& sc, bool) {
                               // From the start, so that undo goes back there.
                               sc.SetCenter(startCentre, false);
                               sc.SetSize(startSize);
                               if (!sc.SetCenterAndSize(endCentre, endSize))
                                   sc.RuntimeResize(endCentre, endSize);
                           });
                       });
        }
        redraw();
        ended();
    }
    if (m_shapeRotateMode)
    {
        if (m_topShapesView)
            m_topShapesView->resetMarkers();
        m_shapeRotateMode = false;
        if (shape)
        {
            PrezmoDocumentController* controller = m_controller;
            const ORX::PZEngine::PZ_Object* object = &shape->GetShape();
            const int slideId = controller->GetSlideIdBySlideIndex(controller->GetSelectedSlideIndex());
            const float start = shape->GetStartRotation();
            const float degrees = float(CsMath::radToDeg(shape->GetRotation()));
            recordStep(m_viewController, controller, "applyRotation", [controller, object, slideId, start, degrees] {
                withShapeOfSlide(*controller, slideId, object, [&](PrezmoShapeController& sc, bool selected) {
                    if (!selected)
                    {
                        // A controller of its own knows no start: it is
                        // given the gesture's.
                        sc.SetRotation(start, false);
                        sc.StartRotation();
                    }
                    sc.SetRotation(degrees, true);
                });
            });
        }
        redraw();
        ended();
    }
}

void SlideView::touchesCancelled(const pf::TouchSet& touches, pf::Event* event)
{
    m_ignoreTouchesMovedBeforeCancel = false;
    resetTimer(m_shortTouchTimer);
    resetTimer(m_shapeSelectionTouchTimer);
    PrezmoShapeController* shape =
        m_controller && m_controller->IsShapeSelected() ? m_controller->GetSelectedShapeController() : nullptr;
    auto dropped = [&] {
        if (m_topShapesView)
        {
            m_topShapesView->showSelection(true, true);
            m_topShapesView->invalidateSelection();
        }
        postInteractionState();
    };
    if (m_shapeMoveMode)
    {
        m_shapeMoveMode = false;
        // Steps already written into the model go too: the shape is back
        // where the drag started, as a cancelled resize or turn leaves it.
        if (shape && m_shapeMovedLive)
        {
            const PzPoint start{float(m_shapeMoveStartCentre.x), float(m_shapeMoveStartCentre.y)};
            withLiveLock(m_viewController, [shape, start] { shape->SetCenter(start, false); });
            redraw();
        }
        m_shapeMovedLive = false;
        if (m_editView)
            m_editView->setTransform(pg::Affine{});
        if (m_topShapesView)
            m_topShapesView->applySelectionTransform(pg::Affine{});
        dropped();
    }
    if (m_shapeResizeMode)
    {
        m_shapeResizeMode = false;
        if (m_topShapesView)
            m_topShapesView->resetMarkers();
        if (shape)
            withLiveLock(m_viewController, [shape] { shape->CancelResizing(); });
        redraw();
        dropped();
    }
    if (m_shapeRotateMode)
    {
        m_shapeRotateMode = false;
        if (m_topShapesView)
            m_topShapesView->resetMarkers();
        if (shape)
            withLiveLock(m_viewController, [shape] { shape->CancelRotation(); });
        redraw();
        dropped();
    }
    pf::View::touchesCancelled(touches, event);
}

// -- Resizing and rotating ------------------------------------------------------------------

void SlideView::touchToMoveMarker(pg::Point p)
{
    ShapeSelection* selection = m_topShapesView ? m_topShapesView->selection() : nullptr;
    if (!m_controller || !m_controller->GetSelectedShapeController() || !selection)
        return;
    if (m_shapeSelectionTouchTimer)
        resetTimer(m_shapeSelectionTouchTimer);
    selection->setCapturedMarker(m_touchedMarker);
    withLiveLock(m_viewController, [&] { selection->moveMarker(p); });
    // The selection may have handed the drag to the opposite pin.
    m_touchedMarker = selection->capturedMarker();
    if (m_editView)
        m_editView->setNeedsDisplay();
    redraw();
    m_topShapesView->invalidateSelection();
}

void SlideView::touchToRotateObject(pg::Point t, bool rotationFinished)
{
    PrezmoShapeController* shape = m_controller ? m_controller->GetSelectedShapeController() : nullptr;
    if (!shape || !m_topShapesView || !m_topShapesView->selection())
        return;
    const PzPoint c = m_controller->MapSlideToScreen(shape->GetCenter());
    const float current = float(CsMath::radToDeg(shape->GetRotation()));
    const float angle = rotationAngleForTouch(t, pg::Point{c.x, c.y}, current);
    withLiveLock(m_viewController, [&] { shape->SetRotation(angle, rotationFinished); });
    redraw();
    m_topShapesView->invalidateSelection();
}

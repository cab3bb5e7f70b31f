/*
 * Carries a drag from the touch that starts it to the drop or cancel that ends it. The system
 * makes one drag object per touch, files it under that touch and gives it to the hooking system as
 * the touch's delegate. The drag object then follows the finger through touch moves and its update
 * timer, asks the system for the target below, and tells targets of each change. When the touch
 * ends, it informs the target, the drag view and the delegate, and last the system, which removes
 * it and tells observers once no drag is left.
 */
#include "apps/kit/dragdrop/DragAndDropSystem.h"

#include "apps/kit/base/ZVTimer.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfEvent.h"
#include "platform/ui/PfView.h"

#include <cmath>

// The drag object.

pf::Ref<DragObject> DragObject::create(DragObjectParent* parent, const pf::Ref<pf::Object>& object, pf::Touch& touch,
                                       const pf::Ref<DragView>& dragView,
                                       const pf::Weak<DragObjectDelegate>& delegate)
{
    // The timer needs a Ref to the drag object, which does not exist inside the constructor, so it
    // is made here afterwards.
    pf::Ref<DragObject> d = pf::make<DragObject>(parent, object, touch, dragView, delegate);
    d->m_updateTimer = ZVTimer::create(
        kUpdateInterval, d, [](pf::Object& o, ZVTimer&) { static_cast<DragObject&>(o).updateCurrentTarget(); },
        pf::Value(), true);
    return d;
}

// The touch must already be owned by a Ref, or shared_from_this() fails. Only a weak link is kept,
// so later code locks it and copes with a touch that is gone.
DragObject::DragObject(DragObjectParent* parent, const pf::Ref<pf::Object>& object, pf::Touch& touch,
                       const pf::Ref<DragView>& dragView, const pf::Weak<DragObjectDelegate>& delegate)
    : m_parent(parent), m_object(object), m_touch(std::static_pointer_cast<pf::Touch>(touch.shared_from_this())),
      m_delegate(delegate), m_dragView(dragView)
{
}

DragObject::~DragObject()
{
    // Neither timer may call a drag object that is gone.
    if (m_updateTimer)
        m_updateTimer->invalidate();
    if (m_holdTimer)
        m_holdTimer->invalidate();
}

std::string DragObject::description(const std::string& objectDescription) const
{
    return "<DragObject: object=" + objectDescription + ">";
}

void DragObject::cancelDragging()
{
    // Nothing is finished here: the parent unhooks the touch, and targets hear of the cancel when
    // touchCancelled() runs.
    if (pf::Ref<pf::Touch> t = m_touch.lock())
        if (m_parent)
            m_parent->cancelDraggingWithTouch(*this, *t);
}

void DragObject::touchHooked(pf::Touch& touch)
{
    if (m_dragView && m_parent && m_parent->parentView())
    {
        m_dragView->startDraggingOnView(*m_parent->parentView());
        m_dragView->setPositionInWindow(touch.locationInView(nullptr));
    }
    // The first target is entered here, so the next update finds it unchanged and sends a move,
    // not a second enter.
    m_currentTarget = m_parent ? m_parent->dropTargetForTouch(touch) : nullptr;
    if (m_currentTarget)
        m_currentTarget->dragObjectEntered(*this);
    updateDropStatus();
}

// Runs from the timer as well as from touch moves, so a target that comes or goes under a resting
// finger is noticed too.
void DragObject::updateCurrentTarget()
{
    pf::Ref<pf::Touch> t = m_touch.lock();
    if (!t || !m_parent)
        return;
    // The callbacks below may release the last outside reference to this drag.
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    const pg::Point p = t->locationInView(nullptr);
    // Slop is measured per axis: from (100, 100), a finger at (114, 114) is still holding, while
    // (116, 100) restarts the wait.
    if (std::fabs(p.x - m_holdLocation.x) > kHoldSlop || std::fabs(p.y - m_holdLocation.y) > kHoldSlop)
        checkHoldTimer();
    if (m_dragView)
        m_dragView->setPositionInWindow(p);
    pf::Ref<DropTarget> target = m_parent->dropTargetForTouch(*t);
    if (target != m_currentTarget)
    {
        // The old target hears the leave while it is still the current one; the new one is current
        // before it hears the enter. The local Refs keep both alive through their calls.
        if (pf::Ref<DropTarget> old = m_currentTarget)
            old->dragObjectLeaved(*this);
        m_currentTarget = target;
        if (target)
            target->dragObjectEntered(*this);
    }
    else if (target)
        target->dragObjectMoved(*this);
    // Asked at every update, since a target's answer may change while the finger stays on it.
    updateDropStatus();
}

void DragObject::updateDropStatus()
{
    if (m_dragView)
        m_dragView->setDropEnabled(m_currentTarget ? m_currentTarget->canDropObject(*this) : false);
}

// Restarts the hold wait from the finger's present place: the first call makes the timer, later
// calls push its fire date 1.69 seconds ahead.
void DragObject::checkHoldTimer()
{
    if (pf::Ref<pf::Touch> t = m_touch.lock())
        m_holdLocation = t->locationInView(nullptr);
    if (!m_holdTimer)
    {
        // A weak link, so that a waiting timer does not keep the drag alive.
        pf::Weak<DragObject> weak = std::static_pointer_cast<DragObject>(shared_from_this());
        m_holdTimer = pf::Timer::scheduled(kHoldTime, false, [weak](pf::Timer&) {
            if (pf::Ref<DragObject> d = weak.lock())
                d->holdTimerFired();
        });
    }
    else
        m_holdTimer->setFireDate(pf::Clock::current().now() + kHoldTime);
}

void DragObject::holdTimerFired()
{
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    if (pf::Ref<DropTarget> target = m_currentTarget)
        target->dragObjectHolded(*this);
    // With the timer gone and the location back at (0, 0), an update at, say, (200, 300) starts a
    // new wait. A finger that stays put is thus reported as holding again and again.
    stopHoldTimer();
}

void DragObject::stopHoldTimer()
{
    if (m_holdTimer)
        m_holdTimer->invalidate();
    m_holdTimer.reset();
    m_holdLocation = pg::Point{0, 0};
}

void DragObject::touchMoved(pf::Touch&)
{
    updateCurrentTarget();
}

// Common end of a drop and a cancel. The order matters: the target is settled first and the parent
// is told last, because it gives up its reference to this drag.
void DragObject::finish(pf::Touch& touch, bool ended)
{
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    // One last look, so the drop goes to what is under the finger now and not at the previous
    // update.
    updateCurrentTarget();
    // Taken out of the member first, so callbacks that ask for currentTarget() already see none.
    pf::Ref<DropTarget> target = std::move(m_currentTarget);
    m_currentTarget.reset();
    // A lifted finger is not enough: a target that refuses the object is told of a cancel, just as
    // for a cancelled touch.
    const bool dropped = ended && target && target->canDropObject(*this);
    if (target)
    {
        if (dropped)
            target->dragObjectDropped(*this);
        else
            target->dragObjectCanceled(*this);
    }
    // Must follow the update above, which may itself have started the hold timer.
    stopHoldTimer();
    // A finished drag no longer looks for targets, also while a client
    // still holds it.
    if (m_updateTimer)
        m_updateTimer->invalidate();
    if (m_dragView)
        m_dragView->finishDragging(dropped);
    if (pf::Ref<DragObjectDelegate> d = m_delegate.lock())
        if (d->responds("dragObjectFinished:objectDidDrop:"))
            d->dragObjectFinishedObjectDidDrop(*this, dropped);
    if (m_parent)
        m_parent->draggingFinishedWithTouch(*this, touch);
}

void DragObject::touchEnded(pf::Touch& touch)
{
    finish(touch, true);
}

void DragObject::touchCancelled(pf::Touch& touch)
{
    finish(touch, false);
}

// The system.

pf::Ref<DragAndDropSystem> DragAndDropSystem::create(const pg::Rect& frame,
                                                     const pf::Ref<TouchHookingSystem>& hookSystem)
{
    pf::Ref<DragAndDropSystem> s = pf::make<DragAndDropSystem>();
    s->m_view = pf::View::create(frame);
    s->m_hook = hookSystem;
    // A null hook system is accepted here and leaves the view empty; capturing, hooking and target
    // searches need one.
    if (pf::View* outer = hookSystem ? hookSystem->defaultOuterView() : nullptr)
    {
        outer->setFrame(s->m_view->bounds());
        outer->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
        s->m_view->addSubview(std::static_pointer_cast<pf::View>(outer->shared_from_this()));
    }
    s->m_view->setAutoresizesSubviews(true);
    return s;
}

DragAndDropSystem::~DragAndDropSystem()
{
    // Gives up the drags without ending them: no target, delegate or observer is told.
    m_dragObjects.clear();
}

void DragAndDropSystem::addViewToDragAndDrop(const pf::Ref<pf::View>& view)
{
    m_hook->captureTouchesInView(view);
}

void DragAndDropSystem::removeViewFromDragAndDrop(pf::View* view)
{
    m_hook->stopCaptureTouchesInView(view);
}

void DragAndDropSystem::registerDropTargetForView(const pf::Ref<DropTarget>& target, const pf::View* view)
{
    // The entry outlives its target until it is replaced or unregistered; searches pass over an
    // expired one.
    m_dropTargets[ZVObjectRef(view)] = target;
}

void DragAndDropSystem::unregisterDropTargetForView(const DropTarget*, const pf::View* view)
{
    m_dropTargets.erase(ZVObjectRef(view));
}

bool DragAndDropSystem::objectCanBeDraggedWithTouch(const pf::Object*, const pf::Touch& touch) const
{
    return m_hook->touchCanBeHooked(touch);
}

pf::Ref<DragObject> DragAndDropSystem::startDraggingObject(const pf::Ref<pf::Object>& object, pf::Touch& touch,
                                                           const pf::Ref<DragView>& dragView,
                                                           const pf::Weak<DragObjectDelegate>& delegate)
{
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    // One touch drags one thing: a second start keeps the drag under way.
    auto under = m_dragObjects.find(ZVObjectRef(&touch));
    // The object, view and delegate of the second call are ignored.
    if (under != m_dragObjects.end())
        return under->second;
    pf::Ref<DragObject> d = DragObject::create(this, object, touch, dragView, delegate);
    // Filed before hooking, so that a touch ending inside hookTouch() finds its entry to remove.
    m_dragObjects[ZVObjectRef(&touch)] = d;
    m_hook->hookTouch(touch, d);
    // Only the first drag is announced: a second finger makes the size 2 and observers hear
    // nothing.
    if (m_dragObjects.size() == 1 && m_dragObjects.count(ZVObjectRef(&touch)))
    {
        for (DragAndDropManagerObserver* o : m_observers.beginEnumeration())
            o->dragStarted();
        m_observers.endEnumeration();
    }
    return d;
}

void DragAndDropSystem::cancelAllDrags()
{
    // Works on a copy, because a cancelled drag may erase its map entry during the loop and would
    // invalidate the iterator.
    std::vector<pf::Ref<DragObject>> drags;
    for (const auto& entry : m_dragObjects)
        drags.push_back(entry.second);
    for (const pf::Ref<DragObject>& d : drags)
        d->cancelDragging();
}

pf::Ref<DropTarget> DragAndDropSystem::dropTargetForTouch(const pf::Touch& touch)
{
    return dropTargetForPoint(touch.locationInView(m_view.get()));
}

pf::Ref<DropTarget> DragAndDropSystem::dropTargetForPoint(pg::Point point)
{
    // From the view hit, the search climbs through its superviews to the nearest one with a living
    // target, so a label inside a registered table finds the table's target. An inner view that is
    // not hit passes the search to the next.
    for (pf::View* inner : m_hook->innerViews())
    {
        // The point as it is, in each inner view.
        for (pf::View* v = inner->hitTest(point); v; v = v->superview())
        {
            auto it = m_dropTargets.find(ZVObjectRef(v));
            if (it != m_dropTargets.end())
                if (pf::Ref<DropTarget> t = it->second.lock())
                    return t;
            // Tested after the lookup, so the system's own view can have a target as well.
            if (v == m_view.get())
                return nullptr; // the system's own view ends the whole search
        }
    }
    return nullptr;
}

void DragAndDropSystem::draggingFinishedWithTouch(DragObject&, pf::Touch& touch)
{
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    // With two fingers dragging, the first to end leaves one entry and stays silent; the second
    // empties the map and is announced. An unknown touch announces nothing.
    if (m_dragObjects.erase(ZVObjectRef(&touch)) == 0 || !m_dragObjects.empty())
        return;
    for (DragAndDropManagerObserver* o : m_observers.beginEnumeration())
        o->dragFinished();
    m_observers.endEnumeration();
}

void DragAndDropSystem::cancelDraggingWithTouch(DragObject&, pf::Touch& touch)
{
    // The map entry stays until draggingFinishedWithTouch() comes for this touch.
    m_hook->unhookTouch(touch);
}

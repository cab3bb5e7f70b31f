#pragma once
#include <vector>

#include "platform/graphics/PgTypes.h"
#include "platform/runtime/PfObject.h"

namespace pf {
class Touch;
class View;
}

class DragObject;

// Told what happens to a touch hooked to it.
class TouchHookingDelegate
{
public:
    virtual ~TouchHookingDelegate() = default;
    virtual void touchHooked(pf::Touch& touch) = 0;
    virtual void touchMoved(pf::Touch& touch) = 0;
    virtual void touchEnded(pf::Touch& touch) = 0;
    virtual void touchCancelled(pf::Touch& touch) = 0;
};

// Captures the touches of views and hooks a touch to a delegate.
class TouchHookingSystem
{
public:
    virtual ~TouchHookingSystem() = default;
    virtual pf::View* defaultOuterView() const = 0;
    virtual pf::View* defaultInnerView() const = 0;
    virtual std::vector<pf::View*> outerViews() const = 0;
    virtual std::vector<pf::View*> innerViews() const = 0;
    virtual void captureTouchesInView(const pf::Ref<pf::View>& view) = 0;
    virtual void stopCaptureTouchesInView(pf::View* view) = 0;
    virtual void hookTouch(pf::Touch& touch, const pf::Ref<TouchHookingDelegate>& delegate) = 0;
    virtual void unhookTouch(pf::Touch& touch) = 0;
    virtual bool touchCanBeHooked(const pf::Touch& touch) const = 0;
};

// A view that may receive dragged objects.
class DropTarget
{
public:
    virtual ~DropTarget() = default;
    virtual bool canDropObject(DragObject& object) = 0;
    virtual void dragObjectEntered(DragObject& object) { (void)object; }
    virtual void dragObjectMoved(DragObject& object) { (void)object; }
    virtual void dragObjectLeaved(DragObject& object) { (void)object; }
    virtual void dragObjectHolded(DragObject& object) { (void)object; }
    virtual void dragObjectDropped(DragObject& object) { (void)object; }
    virtual void dragObjectCanceled(DragObject& object) { (void)object; }
};

// The picture of a dragged object under the finger.
class DragView
{
public:
    virtual ~DragView() = default;
    virtual void startDraggingOnView(pf::View& view) = 0;
    virtual void setPositionInWindow(pg::Point point) = 0;
    virtual void setDropEnabled(bool enabled) = 0;
    virtual void finishDragging(bool dropped) = 0;
};

// Hears when the first drag starts and the last ends.
class DragAndDropManagerObserver
{
public:
    virtual ~DragAndDropManagerObserver() = default;
    virtual void dragStarted() = 0;
    virtual void dragFinished() = 0;
};

// What a drag object asks of the system that made it.
class DragObjectParent
{
public:
    virtual ~DragObjectParent() = default;
    virtual pf::View* parentView() const = 0;
    virtual pf::Ref<DropTarget> dropTargetForTouch(const pf::Touch& touch) = 0;
    virtual void draggingFinishedWithTouch(DragObject& object, pf::Touch& touch) = 0;
    virtual void cancelDraggingWithTouch(DragObject& object, pf::Touch& touch) = 0;
};

// Told how a drag it started ended (only where responds() names
// "dragObjectFinished:objectDidDrop:").
class DragObjectDelegate
{
public:
    virtual ~DragObjectDelegate() = default;
    virtual bool responds(const char* selector) const
    {
        (void)selector;
        return false;
    }
    virtual void dragObjectFinishedObjectDidDrop(DragObject& object, bool dropped)
    {
        (void)object;
        (void)dropped;
    }
};

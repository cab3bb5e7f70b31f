#pragma once
#include <string>
#include <unordered_map>

#include "apps/kit/base/ZVObjectRef.h"
#include "apps/kit/base/ZVObserverSet.h"
#include "apps/kit/dragdrop/DragAndDropProtocols.h"

namespace pf {
class Timer;
}
class ZVTimer;

// One drag: the dragged object, the finger (a hooked touch) and the drag
// view that follows it; it finds the drop target under the finger, tells
// targets of enter, move, leave, hold, drop and cancel, and its parent when
// it ends.
class DragObject : public pf::Object, public TouchHookingDelegate
{
public:
    static constexpr double kUpdateInterval = 0.1;
    static constexpr double kHoldTime = 1.69;
    static constexpr double kHoldSlop = 15;

    static pf::Ref<DragObject> create(DragObjectParent* parent, const pf::Ref<pf::Object>& object, pf::Touch& touch,
                                      const pf::Ref<DragView>& dragView, const pf::Weak<DragObjectDelegate>& delegate);
    DragObject(DragObjectParent* parent, const pf::Ref<pf::Object>& object, pf::Touch& touch,
               const pf::Ref<DragView>& dragView, const pf::Weak<DragObjectDelegate>& delegate);
    ~DragObject() override;

    const pf::Ref<pf::Object>& object() const { return m_object; }
    pf::Touch* touch() const { return m_touch.lock().get(); }
    const pf::Ref<DropTarget>& currentTarget() const { return m_currentTarget; }
    pg::Point holdLocation() const { return m_holdLocation; }
    void cancelDragging();
    // "<DragObject: object=DESCRIPTION>".
    std::string description(const std::string& objectDescription) const;

    void touchHooked(pf::Touch& touch) override;
    void touchMoved(pf::Touch& touch) override;
    void touchEnded(pf::Touch& touch) override;
    void touchCancelled(pf::Touch& touch) override;

    void updateCurrentTarget();
    void updateDropStatus();
    void checkHoldTimer();
    void holdTimerFired();
    void stopHoldTimer();

private:
    void finish(pf::Touch& touch, bool ended);

    DragObjectParent* m_parent;
    pf::Ref<pf::Object> m_object;
    pf::Weak<pf::Touch> m_touch;
    pf::Weak<DragObjectDelegate> m_delegate;
    pf::Ref<DropTarget> m_currentTarget;
    pf::Ref<pf::Timer> m_holdTimer;
    pf::Ref<DragView> m_dragView;
    pf::Ref<ZVTimer> m_updateTimer;
    pg::Point m_holdLocation{0, 0};
};

// The drag-and-drop system of a screen: views whose touches it captures,
// drop targets per view, the drags under way (one per finger) and the
// observers told when the first starts and the last ends.
class DragAndDropSystem : public pf::Object, public DragObjectParent
{
public:
    static pf::Ref<DragAndDropSystem> create(const pg::Rect& frame, const pf::Ref<TouchHookingSystem>& hookSystem);
    ~DragAndDropSystem() override;

    pf::View* outerView() const { return m_view.get(); }
    pf::View* parentView() const override { return m_view.get(); }
    pf::View* innerView() const { return m_hook->defaultInnerView(); }
    pf::View* defaultInnerView() const { return m_hook->defaultInnerView(); }

    void addViewToDragAndDrop(const pf::Ref<pf::View>& view);
    void removeViewFromDragAndDrop(pf::View* view);
    // One target per view, not retained: a second replaces the first.
    void registerDropTargetForView(const pf::Ref<DropTarget>& target, const pf::View* view);
    // Removes the view's entry whatever target is named.
    void unregisterDropTargetForView(const DropTarget* target, const pf::View* view);
    void addObserver(DragAndDropManagerObserver* observer) { m_observers.addObject(observer); }
    void removeObserver(DragAndDropManagerObserver* observer) { m_observers.removeObject(observer); }
    bool objectCanBeDraggedWithTouch(const pf::Object* object, const pf::Touch& touch) const;
    pf::Ref<DragObject> startDraggingObject(const pf::Ref<pf::Object>& object, pf::Touch& touch,
                                            const pf::Ref<DragView>& dragView,
                                            const pf::Weak<DragObjectDelegate>& delegate = {});
    void cancelAllDrags();
    size_t dragCount() const { return m_dragObjects.size(); }

    pf::Ref<DropTarget> dropTargetForTouch(const pf::Touch& touch) override;
    // In the system's view's coordinates.
    pf::Ref<DropTarget> dropTargetForPoint(pg::Point point);
    void draggingFinishedWithTouch(DragObject& object, pf::Touch& touch) override;
    void cancelDraggingWithTouch(DragObject& object, pf::Touch& touch) override;

private:
    pf::Ref<pf::View> m_view;
    pf::Ref<TouchHookingSystem> m_hook;
    std::unordered_map<ZVObjectRef, pf::Ref<DragObject>> m_dragObjects;
    ZVObserverSet<DragAndDropManagerObserver> m_observers;
    std::unordered_map<ZVObjectRef, pf::Weak<DropTarget>> m_dropTargets;
};

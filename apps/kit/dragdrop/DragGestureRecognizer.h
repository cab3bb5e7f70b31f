/*
 * Splits drag and drop into single fingers, so that several can drag at once. The pool owns the
 * recognizers, spreads them over the captured views and maps a touch to the recognizer holding it;
 * callers hook and unhook touches through the pool. A recognizer calls back into the pool when it
 * captures or releases its touch, which keeps the map current.
 */
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "apps/kit/base/ZVObjectRef.h"
#include "apps/kit/dragdrop/DragAndDropProtocols.h"
#include "platform/ui/PfGestureRecognizer.h"

class DragGestureRecognizerPool;

// One finger of drag and drop: holds at most one touch, and once the touch
// is hooked reports its moves, end or cancel to the hook's delegate.
class DragGestureRecognizer : public pf::GestureRecognizer, public pf::GestureRecognizerDelegate
{
public:
    static pf::Ref<DragGestureRecognizer> createWithPool(DragGestureRecognizerPool* pool);
    explicit DragGestureRecognizer(DragGestureRecognizerPool* pool) : m_pool(pool) {}
    const char* kindName() const override { return "drag"; }

    pf::Touch* heldTouch() const { return m_touch.lock().get(); }
    // Turns false by itself when the delegate is destroyed, without unhookTouch being called.
    bool isHooked() const { return !m_hookDelegate.expired(); }
    bool isDoingBeganActions() const { return m_doingBeganActions; }
    void captureTouch(pf::Touch& touch);
    void releaseTouch();
    void hookTouch(const pf::Ref<TouchHookingDelegate>& delegate);
    void unhookTouch();
    void handleGestureRecognizer();

    void touchesBegan(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesMoved(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesEnded(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesCancelled(const pf::TouchSet& touches, pf::Event* event) override;
    void reset() override;

    bool gestureRecognizerShouldBegin(pf::GestureRecognizer&) override { return true; }
    bool gestureRecognizerShouldReceiveTouch(pf::GestureRecognizer&, pf::Touch&) override { return true; }
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(pf::GestureRecognizer& recognizer,
                                                                             pf::GestureRecognizer& other) override;
    // "{ (X, Y) -> ADDRESS:CLASS, ... }" of touches in their views.
    static std::string touchesDescription(const pf::TouchSet& touches);

private:
    bool holds(const pf::TouchSet& touches) const;
    // Shared end of touchesEnded and touchesCancelled; the flag picks just which message the
    // delegate gets, as the state becomes Cancelled either way.
    void endHeld(bool cancelled);

    // Not owned. May be null, in which case touches are captured without being recorded anywhere.
    DragGestureRecognizerPool* m_pool;
    pf::Weak<pf::Touch> m_touch;
    pf::Weak<TouchHookingDelegate> m_hookDelegate;
    // True from hookTouch until the action for Began has run; reset clears it as well.
    bool m_doingBeganActions = false;
};

// The recognizers of drag and drop, one per finger: every captured view
// keeps reservedCount free recognizers beyond those holding fingers.
class DragGestureRecognizerPool : public pf::Object, public TouchHookingSystem
{
public:
    static pf::Ref<DragGestureRecognizerPool> create(const pg::Rect& frame, unsigned reservedCount);
    ~DragGestureRecognizerPool() override;

    // create puts the pool's own view first in m_views, and the default views rely on finding it
    // there.
    pf::View* defaultOuterView() const override { return m_views.front().get(); }
    pf::View* defaultInnerView() const override { return m_views.front().get(); }
    std::vector<pf::View*> outerViews() const override { return innerViews(); }
    std::vector<pf::View*> innerViews() const override;
    void captureTouchesInView(const pf::Ref<pf::View>& view) override;
    void stopCaptureTouchesInView(pf::View* view) override;
    void hookTouch(pf::Touch& touch, const pf::Ref<TouchHookingDelegate>& delegate) override;
    void unhookTouch(pf::Touch& touch) override;
    // Capture is the one condition: hookTouch needs the map entry to find the recognizer.
    bool touchCanBeHooked(const pf::Touch& touch) const override { return touchIsCaptured(touch); }

    bool isViewAlreadyCaptured(const pf::View* view) const;
    void reserveRecognizersForView(pf::View* view);
    // Counts held fingers whose view lies in the given view, hooked or not.
    unsigned neededCountForView(const pf::View* view) const;
    bool touchIsCaptured(const pf::Touch& touch) const;
    void touchCapturedByRecognizer(pf::Touch& touch, DragGestureRecognizer& recognizer);
    void touchReleasedByRecognizer(pf::Touch& touch, DragGestureRecognizer& recognizer);
    const std::vector<pf::Ref<DragGestureRecognizer>>& allRecognizers() const { return m_recognizers; }

private:
    std::vector<pf::Ref<pf::View>> m_views;
    // Free recognizers wanted per view, not a total.
    unsigned m_reserved = 0;
    std::vector<pf::Ref<DragGestureRecognizer>> m_recognizers;
    // Plain pointers, kept valid by the references in m_recognizers.
    std::unordered_map<ZVObjectRef, DragGestureRecognizer*> m_recognizerForTouch;
};

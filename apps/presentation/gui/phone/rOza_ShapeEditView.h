#pragma once
// The phone's text edit view: while a finger holds near the edge of the
// slide during text selection the slide scrolls towards it, the caret
// keeps a tighter margin, and a shake ends the editing first.
#include "apps/presentation/gui/textedit/ShapeEditView.h"
#include "platform/ui/PfGestureRecognizer.h"

class rOza_ShapeEditView : public ShapeEditView, public pf::GestureRecognizerDelegate
{
public:
    // The inner active area: the visible frame inset by this on every side,
    // then narrower by kActiveAreaNarrowing.
    static constexpr double kActiveAreaInset = 20;
    static constexpr double kActiveAreaNarrowing = 10;
    static constexpr double kCursorMargin = 10;

    const char* className() const override { return "rOza_ShapeEditView"; }
    void motionEnded(pf::MotionType motion, pf::Event* event) override;
    // The long press does not begin under the touch that started editing.
    bool gestureRecognizerShouldBegin(pf::GestureRecognizer& recognizer) override;
    pg::Rect getTextCursorBound() const override;
    void switchTextEditingToPoint(pg::Point point) override;
    // One autoscroll step: outside the active area the slide moves by a
    // tenth of the touch's distance from the area's middle vertically, a
    // twentieth horizontally.
    void autoscrollTimerFired() override;
    // The step's movement for a touch and an active area (0, 0 inside it or
    // for a null area).
    static pg::Point autoscrollStep(pg::Point touch, const pg::Rect& area);
    static pg::Rect autoscrollActiveArea(const pg::Rect& visible);
};

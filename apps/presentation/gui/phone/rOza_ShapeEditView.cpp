/*
 * Adapts text editing to the phone: motion events, the start of gestures, the caret's margin and
 * edge autoscroll. Each autoscroll tick takes the screen's work lock, shrinks the visible frame to
 * an active area and turns the touch's place relative to it into a step. It then scrolls, moves
 * the stored touch along and reports it through autoscrollPerformed. The two geometry helpers are
 * static and keep no state, so they can be checked without a view.
 */
#include "apps/presentation/gui/phone/rOza_ShapeEditView.h"

#include "apps/kit/toolbar/Toolbar.h"
#include "apps/presentation/gui/screen/PrezmoViewController.h"
#include "apps/presentation/gui/textedit/PrezmoTextCursor.h"
#include "platform/controls/PfScrollView.h"
#include "platform/runtime/PfThread.h"

#include <algorithm>

void rOza_ShapeEditView::motionEnded(pf::MotionType motion, pf::Event* event)
{
    if (motion == pf::MotionType::Shake)
    {
        if (PrezmoViewController* screen = viewController())
            if (Toolbar* toolbar = screen->toolbarOutlet())
            {
                if (toolbar->isToolboxMode())
                    toolbar->hideToolbox(false);
                toolbar->closeMenus();
            }
        finishTextEditing();
    }
    // The base class gets every motion, a shake included, after the menus are closed and the
    // editing is finished.
    ShapeEditView::motionEnded(motion, event);
}

bool rOza_ShapeEditView::gestureRecognizerShouldBegin(pf::GestureRecognizer&)
{
    return !disableLongPressGesture();
}

pg::Rect rOza_ShapeEditView::getTextCursorBound() const
{
    if (!textCursor())
        return pg::Rect{};
    const pg::Rect f = textCursor()->cursorFrame();
    // An all-zero frame is returned as it is; with the margin added it would become a 20 x 20 box
    // at -10, -10 and no longer read as empty.
    if (f.x == 0 && f.y == 0 && f.w == 0 && f.h == 0)
        return f;
    const pg::Rect g{f.x - kCursorMargin, f.y - kCursorMargin, f.w + 2 * kCursorMargin, f.h + 2 * kCursorMargin};
    pf::ScrollView* scroll = mainScrollView();
    return scroll ? convertRectToView(g, scroll) : g;
}

void rOza_ShapeEditView::switchTextEditingToPoint(pg::Point point)
{
    if (textEditingMode())
        return;
    ShapeEditView::switchTextEditingToPoint(point);
    // The phone keeps the caret where it is rather than centring it.
    setScrollCursorToViewCenter(false);
}

pg::Rect rOza_ShapeEditView::autoscrollActiveArea(const pg::Rect& v)
{
    pg::Rect a{v.x + kActiveAreaInset, v.y + kActiveAreaInset, v.w - 2 * kActiveAreaInset, v.h - 2 * kActiveAreaInset};
    a.x += kActiveAreaNarrowing / 2;
    a.w -= kActiveAreaNarrowing;
    // The width must exceed 50 and the height 40; written as a negated test, this also turns away
    // NaN.
    if (!(a.w > 0) || !(a.h > 0))
        return pg::Rect{};
    return a;
}

pg::Point rOza_ShapeEditView::autoscrollStep(pg::Point t, const pg::Rect& a)
{
    if (!(a.w > 0) || !(a.h > 0))
        return pg::Point{0, 0};
    const bool insideX = t.x >= a.x && t.x <= a.x + a.w;
    const bool insideY = t.y >= a.y && t.y <= a.y + a.h;
    if (insideX && insideY)
        return pg::Point{0, 0};
    // The distance counts from the middle, not from the edge, so the step starts large: one point
    // below an area 360 high gives 181 / 10 = 18.1.
    const double dy = insideY ? 0 : (t.y - (a.y + a.h / 2)) / 10;
    const double dx = insideX ? 0 : (t.x - (a.x + a.w / 2)) / 20;
    return pg::Point{dx, dy};
}

void rOza_ShapeEditView::autoscrollTimerFired()
{
    PrezmoViewController* screen = viewController();
    pf::ScrollView* scroll = mainScrollView();
    if (!screen || !scroll)
        return;
    pf::RecursiveLock& lock = screen->workThreadLock();
    // A tick that can't get the lock is dropped rather than waited for. From here on each path has
    // to reach the unlock at the end.
    if (!lock.tryLock())
        return;
    const pg::Rect area = autoscrollActiveArea(mainScrollViewVisibleFrameOnTouch());
    pg::Point touch = touchOnTheScreen();
    const pg::Point d = autoscrollStep(touch, area);
    if (d.x != 0 || d.y != 0)
    {
        const pg::Point before = scroll->contentOffset();
        const pg::Rect f = static_cast<pf::View*>(scroll)->frame();
        scroll->scrollRectToVisible(pg::Rect{before.x + d.x, before.y + d.y, f.w, f.h}, false);
        const pg::Point after = scroll->contentOffset();
        // At the end of the content the offset stays put on that axis, and the touch must then
        // stay too.
        if (after.x != before.x)
            touch.x += d.x;
        if (after.y != before.y)
            touch.y += d.y;
        setTouchOnTheScreen(touch);
        autoscrollPerformed(convertPointFromView(touch, scroll));
    }
    lock.unlock();
}

#pragma once
#include "platform/ui/PfView.h"

namespace pg {
class Context;
}

// What a popup frame asks of its owner: the content drawing, the touches
// and the end of the pop.
class PopupDialogDelegate
{
public:
    virtual ~PopupDialogDelegate() = default;
    virtual void dialogDidAppear() = 0;
    virtual void dialogDrawRectWithContext(const pg::Rect& rect, pg::Context& context) = 0;
    virtual void dialogTouchesBeganWithEvent(const pf::TouchSet& touches, pf::Event* event) = 0;
    virtual void dialogTouchesMovedWithEvent(const pf::TouchSet& touches, pf::Event* event) = 0;
    virtual void dialogTouchesEndedWithEvent(const pf::TouchSet& touches, pf::Event* event) = 0;
    virtual void dialogTouchesCancelledWithEvent(const pf::TouchSet& touches, pf::Event* event) = 0;
};

// The rounded, glossy, semi-transparent frame behind popup views. It pops
// (a short scale animation) the first time it is drawn.
class PopupDialog : public pf::View
{
public:
    static pf::Ref<PopupDialog> create(const pg::Rect& frame);
    const char* className() const override { return "PopupDialog"; }

    const pg::Rect& finalFrame() const { return m_finalFrame; }
    // The frame's bounds inset by 10 on every side: where content goes.
    pg::Rect usefulFrame() const;
    void setDelegate(const pf::Weak<PopupDialogDelegate>& d) { m_delegate = d; }
    bool shouldStartAnimation() const { return m_shouldStartAnimation; }

    // From 0.65 of the transform to 1.07 in 0.15 s, then back to it in
    // 0.35 s; the delegate hears dialogDidAppear at the end.
    void startAnimation();
    void drawRect(const pg::Rect& r) override;
    // Draws the frame itself (background, shadowed fill, gloss) into r's
    // bounds; the content is the delegate's.
    static void drawFrame(pg::Context& c, const pg::Rect& bounds);

    void touchesBegan(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesMoved(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesEnded(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesCancelled(const pf::TouchSet& touches, pf::Event* event) override;
    // Removed during its pop, it has appeared: the delegate hears it then.
    void willMoveToWindow(pf::Window* newWindow) override;

private:
    void appeared();

    pg::Rect m_finalFrame;
    pf::Weak<PopupDialogDelegate> m_delegate;
    pg::Affine m_ourTransform;
    bool m_shouldStartAnimation = true;
    bool m_popping = false; // dialogDidAppear still to come
};

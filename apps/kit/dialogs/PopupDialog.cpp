/*
 * Draws a glossy rounded panel, lets its delegate paint over it, and passes the touches on to that
 * delegate. The first drawing queues a two-stage scale animation on the main run loop; its end, or
 * leaving the window earlier, is reported to the delegate once. The delegate is held weakly and
 * looked up at each call, so a panel without one still draws and pops.
 */
#include "apps/kit/dialogs/PopupDialog.h"

#include "apps/kit/drawing/GuiUtilities.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfRunLoop.h"

namespace {
const double kInset = 10;
const unsigned short kCorner = 15;

pg::Affine scaled(const pg::Affine& t, double s)
{
    // The scaling applies before t, so a transform the dialog already has is kept and multiplied
    // rather than replaced.
    return pg::Affine::scaling(s, s).then(t);
}
} // namespace

pf::Ref<PopupDialog> PopupDialog::create(const pg::Rect& frame)
{
    pf::Ref<PopupDialog> d = pf::make<PopupDialog>();
    d->setFrame(frame);
    d->m_finalFrame = frame;
    d->setBackgroundColor(pf::Color{0, 0, 0, 0});
    d->setOpaque(false);
    return d;
}

pg::Rect PopupDialog::usefulFrame() const
{
    const pg::Rect b = bounds();
    return pg::Rect{kInset, kInset, b.w - 2 * kInset, b.h - 2 * kInset};
}

void PopupDialog::startAnimation()
{
    // The blocks hold the dialog until the pop has ended.
    pf::Ref<PopupDialog> self = std::static_pointer_cast<PopupDialog>(weak_from_this().lock());
    if (!self)
        return;
    // Both stages are measured from this saved transform, and the second returns to it exactly;
    // scaling the current one would add the steps up.
    m_ourTransform = transform();
    m_popping = true;
    setTransform(scaled(m_ourTransform, 0.65));
    pf::View::animate(
        double(0.15f), [self] { self->setTransform(scaled(self->m_ourTransform, 1.07)); },
        [self](bool) {
            pf::View::animate(
                double(0.35f), [self] { self->setTransform(self->m_ourTransform); },
                [self](bool) { self->appeared(); });
        });
}

void PopupDialog::appeared()
{
    // The end of the second stage and a removal from the window both lead here. Whichever comes
    // first clears the flag, and the later one finds nothing to report.
    if (!m_popping)
        return;
    m_popping = false;
    if (pf::Ref<PopupDialogDelegate> d = m_delegate.lock())
        d->dialogDidAppear();
}

void PopupDialog::willMoveToWindow(pf::Window* newWindow)
{
    pf::View::willMoveToWindow(newWindow);
    if (!newWindow)
        appeared();
}

void PopupDialog::drawFrame(pg::Context& c, const pg::Rect& b)
{
    c.clearRect(b);
    const pg::Rect u{b.x + kInset, b.y + kInset, b.w - 2 * kInset, b.h - 2 * kInset};
    c.save();
    // The offset of -6 puts the shadow below the body. The restore() after the fill ends it, so
    // the gloss casts none.
    c.setShadow(pg::Point{-1, -6}, 3.5, pg::Rgba{0, 0, 0, 1.0 / 3});
    c.beginPath();
    GuiUtilities::CGContextDrawSmoothedRectPath(c, u, kCorner);
    c.setFillColor(pg::Rgba{0.28, 0.35, 0.48, 0.75});
    c.fillPath();
    c.restore();
    c.save();
    // The gloss is drawn in a rectangle starting at (0, 0), so the origin moves to the body's
    // corner first.
    c.translateCTM(u.x, u.y);
    GuiUtilities::CGContextDrawSystemGloss(c, pg::Rect{0, 0, u.w, u.h}, kCorner, 0.4f, 0);
    c.restore();
}

void PopupDialog::drawRect(const pg::Rect& r)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    if (m_shouldStartAnimation)
    {
        // Cleared before the pop is queued: a second drawing ahead of the run loop's turn must not
        // queue another.
        m_shouldStartAnimation = false;
        // Started after the drawing, outside the compositor's pass.
        pf::Weak<PopupDialog> weak = std::static_pointer_cast<PopupDialog>(weak_from_this().lock());
        pf::RunLoop::main().perform([weak] {
            if (pf::Ref<PopupDialog> d = weak.lock())
                d->startAnimation();
        });
    }
    drawFrame(*c, bounds());
    if (pf::Ref<PopupDialogDelegate> d = m_delegate.lock())
        d->dialogDrawRectWithContext(r, *c);
}

void PopupDialog::touchesBegan(const pf::TouchSet& touches, pf::Event* event)
{
    if (pf::Ref<PopupDialogDelegate> d = m_delegate.lock())
        d->dialogTouchesBeganWithEvent(touches, event);
}

void PopupDialog::touchesMoved(const pf::TouchSet& touches, pf::Event* event)
{
    if (pf::Ref<PopupDialogDelegate> d = m_delegate.lock())
        d->dialogTouchesMovedWithEvent(touches, event);
}

void PopupDialog::touchesEnded(const pf::TouchSet& touches, pf::Event* event)
{
    if (pf::Ref<PopupDialogDelegate> d = m_delegate.lock())
        d->dialogTouchesEndedWithEvent(touches, event);
}

void PopupDialog::touchesCancelled(const pf::TouchSet& touches, pf::Event* event)
{
    if (pf::Ref<PopupDialogDelegate> d = m_delegate.lock())
        d->dialogTouchesCancelledWithEvent(touches, event);
}

/*
 * Fades a tinted view with an activity indicator in and out above its parent. present and dismiss
 * each put their end state in a small lambda, run either directly or inside an animation block.
 * m_shouldBeShown ties them together: present sets it, dismiss clears it, and
 * dismissAnimationStopped detaches the view only if it is still clear when the fade-out ends.
 */
#include "apps/kit/feedback/OverlayView.h"

namespace {
// The fades' length: the single-precision 0.3 widened.
const double kFadeDuration = double(0.3f);
} // namespace

pf::Ref<OverlayView> OverlayView::create(const pg::Rect& frame, const pf::Color& shadowColor, pf::View* parentView)
{
    pf::Ref<OverlayView> o = pf::make<OverlayView>();
    o->setFrame(frame);
    o->m_shadowColor = shadowColor;
    o->m_parentView = parentView;
    o->setBackgroundColor(pf::Color::clear());
    o->setOpaque(false);
    o->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    return o;
}

void OverlayView::setActivityIndicator(const pf::Ref<pf::ActivityIndicatorView>& indicator)
{
    // Setting the same indicator again must not reset its alpha, or a visible one would vanish.
    if (indicator == m_indicator)
        return;
    m_indicator = indicator;
    if (m_indicator)
        m_indicator->setAlpha(0);
}

void OverlayView::present(bool animated)
{
    pf::Ref<pf::View> self = std::static_pointer_cast<pf::View>(weak_from_this().lock());
    // An overlay still attached, for instance during a fade-out, is not added twice.
    if (!superview() && m_parentView && self)
    {
        if (m_indicator)
            addSubview(m_indicator);
        m_parentView->addSubview(self);
    }
    if (m_indicator)
        m_indicator->startAnimating();
    m_shouldBeShown = true;
    auto change = [this] {
        if (m_indicator)
            m_indicator->setAlpha(1.0);
        setBackgroundColor(m_shadowColor);
    };
    if (!animated)
    {
        change();
        return;
    }
    pf::View::beginAnimations(std::string(), nullptr);
    pf::View::setAnimationDelay(m_presentDelay);
    pf::View::setAnimationDuration(kFadeDuration);
    pf::View::setAnimationCurve(pf::View::AnimationCurve::Linear);
    // A present that interrupts a fade-out carries on from the colours on screen instead of
    // jumping.
    pf::View::setAnimationBeginsFromCurrentState(true);
    change();
    pf::View::commitAnimations();
}

void OverlayView::dismiss(bool animated)
{
    // Holds the view through the whole call, since a delegate or the removal from the superview
    // may drop the last other reference.
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    pf::Ref<OverlayViewDelegate> d = m_delegate.lock();
    // The veto comes before any state changes, so a refused dismissal leaves the overlay as it
    // was.
    if (d && d->responds("overlayViewShouldDismiss:") && !d->overlayViewShouldDismiss(*this))
        return;
    if (d && d->responds("overlayViewWillDismiss:"))
        d->overlayViewWillDismiss(*this);
    if (m_indicator)
        m_indicator->stopAnimating();
    m_shouldBeShown = false;
    auto change = [this] {
        if (m_indicator)
            m_indicator->setAlpha(0);
        setBackgroundColor(pf::Color::clear());
    };
    // Without an owning Ref there is no animation delegate to pass, so the dismissal then
    // completes at once even when animation was asked for.
    if (!animated || !keep)
    {
        change();
        dismissAnimationStopped(true);
        return;
    }
    pf::View::beginAnimations(std::string(), nullptr);
    pf::View::setAnimationDelay(m_dismissDelay);
    pf::View::setAnimationDuration(kFadeDuration);
    pf::View::setAnimationCurve(pf::View::AnimationCurve::Linear);
    pf::View::setAnimationBeginsFromCurrentState(true);
    pf::View::setAnimationDelegate(keep);
    // The callback captures nothing and gets the overlay back as its object argument, which is the
    // delegate set just above.
    pf::View::setAnimationDidStopSelector([](pf::Object& o, const std::string&, bool finished, void*) {
        static_cast<OverlayView&>(o).dismissAnimationStopped(finished);
    });
    change();
    pf::View::commitAnimations();
}

void OverlayView::dismissAnimationStopped(bool finished)
{
    // After an animated dismissal this runs later, when the reference held by dismiss is gone.
    // Removal from the superview could otherwise destroy the view before the delegate call below
    // uses it.
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    // Presented again during the fade-out: it stays.
    if (!m_shouldBeShown)
    {
        if (m_indicator)
            m_indicator->removeFromSuperview();
        removeFromSuperview();
    }
    pf::Ref<OverlayViewDelegate> d = m_delegate.lock();
    if (d && d->responds("overlayViewDidDismiss:finished:"))
        d->overlayViewDidDismissFinished(*this, finished);
}

void OverlayView::touchesEnded(const pf::TouchSet& touches, pf::Event* event)
{
    // The end goes along the responder chain as the begin did.
    pf::View::touchesEnded(touches, event);
    if (m_dismissOnTouch)
        dismiss(true);
}

void OverlayView::layoutSubviews()
{
    pf::View::layoutSubviews();
    if (!m_indicator)
        return;
    // Only the position changes; an indicator 37 wide in bounds 320 wide lands at x = 141.5.
    const pg::Rect own = bounds(), f = m_indicator->frame();
    m_indicator->setFrame(pg::Rect{(own.w - f.w) * 0.5, (own.h - f.h) * 0.5, f.w, f.h});
}

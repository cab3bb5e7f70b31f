/*
 * Hands the touches of a scroll view, with its scrolling and bouncing switched off, to a weakly
 * held delegate after the base class has had its turn. The delegate may also take over the base
 * class's questions about who gets a touch; once it is gone, the platform's behaviour is all that
 * remains. Apart from that, ScrollArrow owns a layer, fades it in on construction and acts as its
 * delegate.
 */
#include "apps/kit/dialogs/CustomScrollView.h"

#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfEvent.h"

pf::Ref<CustomScrollView> CustomScrollView::create(const pg::Rect& frame, const pf::Weak<CustomScrollViewDelegate>& d)
{
    pf::Ref<CustomScrollView> v = pf::make<CustomScrollView>();
    v->setFrame(frame);
    v->setBounces(false);
    v->setScrollEnabled(false);
    v->m_touchDelegate = d;
    return v;
}

void CustomScrollView::touchesBegan(const pf::TouchSet& touches, pf::Event* event)
{
    pf::ScrollView::touchesBegan(touches, event);
    // The local reference keeps the delegate alive for the whole call, even if the call drops its
    // other owners.
    if (pf::Ref<CustomScrollViewDelegate> d = m_touchDelegate.lock())
        d->touchesBeganWithEvent(touches, event);
}

void CustomScrollView::touchesMoved(const pf::TouchSet& touches, pf::Event* event)
{
    // Just a tap count of exactly 2 is held back; counts of 1 or 3 and an empty set still reach
    // the base class.
    if (touches.empty() || touches.front()->tapCount() != 2)
        pf::ScrollView::touchesMoved(touches, event);
    if (pf::Ref<CustomScrollViewDelegate> d = m_touchDelegate.lock())
        d->touchesMovedWithEvent(touches, event);
}

void CustomScrollView::touchesEnded(const pf::TouchSet& touches, pf::Event* event)
{
    pf::ScrollView::touchesEnded(touches, event);
    if (pf::Ref<CustomScrollViewDelegate> d = m_touchDelegate.lock())
        d->touchesEndedWithEvent(touches, event);
}

void CustomScrollView::touchesCancelled(const pf::TouchSet& touches, pf::Event* event)
{
    pf::ScrollView::touchesCancelled(touches, event);
    if (pf::Ref<CustomScrollViewDelegate> d = m_touchDelegate.lock())
        d->touchesCancelledWithEvent(touches, event);
}

bool CustomScrollView::touchesShouldBegin(const pf::TouchSet& touches, pf::Event* event, pf::View* view)
{
    pf::Ref<CustomScrollViewDelegate> d = m_touchDelegate.lock();
    // The delegate's default answers are a plain true, so it is asked only if it says it answers;
    // otherwise those defaults would displace the platform's own decision.
    if (d && d->answersTouchQuestions())
        return d->touchesShouldBeginWithEventInContentView(touches, event, view);
    return pf::ScrollView::touchesShouldBegin(touches, event, view);
}

bool CustomScrollView::touchesShouldCancelInContentView(pf::View* view)
{
    pf::Ref<CustomScrollViewDelegate> d = m_touchDelegate.lock();
    if (d && d->answersTouchQuestions())
        return d->touchesShouldCancelInContentView(view);
    return pf::ScrollView::touchesShouldCancelInContentView(view);
}

bool CustomScrollView::ownTouchesAreContent() const
{
    pf::Ref<CustomScrollViewDelegate> d = m_touchDelegate.lock();
    // This is the same condition that the two questions above use, and the three must change
    // together.
    return d && d->answersTouchQuestions();
}

ScrollArrow::ScrollArrow(pf::View& superview, int arrowStyle) : m_arrowStyle(arrowStyle)
{
    m_arrowLayer = pf::Layer::create();
    m_arrowLayer->setBounds(pg::Rect{0, 0, 23, 23});
    m_arrowLayer->setDelegate(this);
    m_arrowLayer->setOpacity(0);
    superview.layer().addSublayer(m_arrowLayer);
    pf::Ref<pf::BasicAnimation> a = pf::BasicAnimation::withKeyPath("opacity");
    a->setFromValue(pf::AnimationValue::of(0.0));
    a->setToValue(pf::AnimationValue::of(1.0));
    a->setDuration(double(0.35f));
    a->setTimingFunction(pf::TimingFunction::named(pf::TimingFunction::Name::Linear));
    a->setRepeatCount(1);
    m_arrowLayer->addAnimation(a, "appearAnimation");
    // The animation only runs from 0 to 1; this sets the opacity that stays once it is over, in
    // place of the 0 set above.
    m_arrowLayer->setOpacity(1);
}

ScrollArrow::~ScrollArrow()
{
    // The layer is reference counted and may outlive this object, so its pointer back here is
    // cleared first.
    m_arrowLayer->setDelegate(nullptr);
    m_arrowLayer->removeFromSuperlayer();
}

bool ScrollArrow::actionForLayer(pf::Layer&, const std::string&, pf::Ref<pf::Animation>& action)
{
    // Each key is reported as answered but gets no animation, so the constructor's fade is the
    // only one this class supplies.
    action = nullptr;
    return true;
}

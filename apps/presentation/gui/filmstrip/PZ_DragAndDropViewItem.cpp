/*
 * Gives a dragged icon an endless pulse from its creation and, on request, a flight to a point
 * that ends at a stored size. Pulse and flight both animate the layer's transform, each under its
 * own key. The start and stop callbacks run the base class first, then hand the key to a weakly
 * held observer, so an observer that has gone away is simply skipped.
 */
#include "apps/presentation/gui/filmstrip/PZ_DragAndDropViewItem.h"

#include "apps/presentation/gui/filmstrip/FilmstripDragAndDropViewItem.h"

#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfLayer.h"

#include <limits>

pf::Ref<PZ_DragAndDropViewItem> PZ_DragAndDropViewItem::create(const pf::ImageRef& image, const pg::Rect& sourceFrame,
                                                                const pg::Rect& originalFrame, pf::View* parentView)
{
    pf::Ref<PZ_DragAndDropViewItem> item = pf::make<PZ_DragAndDropViewItem>();
    item->initWithSourceImage(image, sourceFrame, parentView);
    item->m_originalFrame = originalFrame;
    item->startBreathingAnimation();
    return item;
}

void PZ_DragAndDropViewItem::startBreathingAnimation()
{
    // The scale between 0.95 and 1.05 and back, for ever. (The layer's
    // transform is the animated property: the icon carries no other.)
    pf::Ref<pf::BasicAnimation> a = pf::BasicAnimation::withKeyPath("transform");
    a->setFromValue(pf::AnimationValue::of(pg::Affine::scaling(0.95, 0.95)));
    a->setToValue(pf::AnimationValue::of(pg::Affine::scaling(1.05, 1.05)));
    a->setDuration(kBreathingDuration);
    a->setAutoreverses(true);
    a->setRepeatCount(std::numeric_limits<double>::infinity());
    a->setTimingFunction(pf::TimingFunction::named(pf::TimingFunction::Name::EaseInEaseOut));
    launchAnimation(a, kBreathingKey);
}

void PZ_DragAndDropViewItem::startOutgoingAnimationFromPointToPoint(pg::Point from, pg::Point to)
{
    const pg::Rect b = bounds();
    // Bounds of 50 x 40 with a stored 100 x 60 give 2 and 1.5; an empty side keeps scale 1 instead
    // of dividing by zero.
    const double sx = b.w > 0 ? m_originalFrame.w / b.w : 1;
    const double sy = b.h > 0 ? m_originalFrame.h / b.h : 1;
    // Scaled to the stored size about its centre, then moved.
    const pg::Affine target = pg::Affine::scaling(sx, sy).then(pg::Affine::translation(to.x - from.x, to.y - from.y));
    // Read before the layer changes, so the flight starts from the size the pulse has on screen at
    // this moment and does not jump.
    const pg::Affine before = layer().presentationValue("transform").affine();
    pf::Transaction::begin();
    // Without this the new transform could start an implicit animation of its own beside the
    // flight. The layer holds the target already, so it stays there once the finished animation is
    // removed.
    pf::Transaction::setDisableActions(true);
    layer().setTransform(target);
    pf::Transaction::commit();
    pf::Ref<pf::BasicAnimation> a = pf::BasicAnimation::withKeyPath("transform");
    a->setFromValue(pf::AnimationValue::of(before));
    a->setToValue(pf::AnimationValue::of(target));
    a->setDuration(kOutgoingDuration);
    a->setRemovedOnCompletion(true);
    a->setFillMode(pf::Animation::FillMode::Both);
    a->setRepeatCount(0);
    a->setTimingFunction(pf::TimingFunction::named(pf::TimingFunction::Name::EaseOut));
    launchAnimation(a, kOutgoingKey);
}

void PZ_DragAndDropViewItem::animationStarted(const std::string& key)
{
    DragAndDropViewItem::animationStarted(key);
    pf::Ref<DragAndDropViewItemAnimationObserver> o = m_animationObserver.lock();
    if (o)
        reportItemFlight(*o, key, true);
}

void PZ_DragAndDropViewItem::animationStopped(const std::string& key, bool finished)
{
    // Holds the item until the return: the base's handling may drop the last other reference, and
    // m_animationObserver is read after it.
    pf::Ref<PZ_DragAndDropViewItem> keep = std::static_pointer_cast<PZ_DragAndDropViewItem>(shared_from_this());
    DragAndDropViewItem::animationStopped(key, finished);
    pf::Ref<DragAndDropViewItemAnimationObserver> o = m_animationObserver.lock();
    if (o)
        reportItemFlight(*o, key, false);
}

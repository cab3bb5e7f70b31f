/*
 * Paints layers from the cell view and slides one of them. paintedLayer registers each layer,
 * drawLayer fills it with the sheet area it covers, and displayNow forces this while the sheet is
 * still unchanged. startAnimation then makes the object own itself until the stop callback tears
 * it down.
 */
#include "apps/spreadsheet/gui/sheet/DataContent/ContentSlideAnimation.h"

#include "apps/spreadsheet/gui/sheet/DataContent/DataContentTile.h"
#include "platform/graphics/PgContext.h"

ContentSlideAnimation::~ContentSlideAnimation()
{
    tearDown();
}

void ContentSlideAnimation::tearDown()
{
    // A layer held elsewhere could outlive this object, so it must not keep it as its delegate.
    for (const pf::Ref<pf::Layer>& l : m_painted)
        l->setDelegate(nullptr);
    if (m_root)
        m_root->removeFromSuperlayer();
    if (m_moving)
        m_moving->removeFromSuperlayer();
    m_painted.clear();
}

pf::Ref<pf::Layer> ContentSlideAnimation::paintedLayer(const pg::Rect& frame)
{
    pf::Ref<pf::Layer> l = pf::Layer::create();
    l->setDelegate(this);
    l->setAnchorPoint(pg::Point{0, 0});
    l->setBounds(pg::Rect{0, 0, frame.w, frame.h});
    l->setPosition(pg::Point{frame.x, frame.y});
    l->setNeedsDisplay();
    m_painted.push_back(l);
    return l;
}

void ContentSlideAnimation::displayNow()
{
    for (const pf::Ref<pf::Layer>& l : m_painted)
        l->displayIfNeeded();
}

bool ContentSlideAnimation::drawLayer(pf::Layer& layer, pg::Context& context)
{
    bool painted = false;
    for (const pf::Ref<pf::Layer>& l : m_painted)
        painted = painted || l.get() == &layer;
    // Refuses layers that paintedLayer did not register, and those already torn down.
    if (!m_basicLayer || !painted)
        return false;
    const double z = m_basicLayer->zoomScale();
    if (!(z > 0))
        return false;
    const pg::Rect f = layer.frame();
    const pg::Point o = containerOrigin();
    // Converts the layer's place to unzoomed sheet units: at zoom 2, a frame at 100 with an offset
    // of 20 reads from 60.
    const pg::Rect r{(f.x + m_offset.x + o.x) / z, (f.y + m_offset.y + o.y) / z, f.w / z, f.h / z};
    context.save();
    context.scaleCTM(z, z);
    const bool drawn = m_basicLayer->drawSheetArea(context, r);
    context.restore();
    return drawn;
}

void ContentSlideAnimation::startAnimation()
{
    if (!m_moving)
        return;
    const pg::Point p = m_moving->position();
    std::vector<pf::AnimationValue> values{pf::AnimationValue::of(p)};
    for (pg::Point k : keyframes(p))
        values.push_back(pf::AnimationValue::of(k));
    pf::Ref<pf::KeyframeAnimation> a = pf::KeyframeAnimation::withKeyPath("position");
    a->setDuration(kDuration);
    const pf::TimingFunction ease = pf::TimingFunction::named(pf::TimingFunction::Name::EaseInEaseOut);
    // One easing per segment: the start and three keyframes make three segments, so keyframes must
    // return three positions.
    a->setTimingFunctions({ease, ease, ease});
    a->setValues(values);
    a->setRemovedOnCompletion(true);
    m_self = shared_from_this();
    a->setDelegate(std::static_pointer_cast<ContentSlideAnimation>(m_self));
    m_moving->addAnimation(a, "MoveAnimation");
    // The animation is removed when done, so without this the layer would jump back to its start.
    m_moving->setPosition(values.back().point());
}

void ContentSlideAnimation::animationDidStopFinished(pf::Animation&, bool)
{
    // Taking the self-reference into a local ends the ownership, yet keeps the object alive until
    // tearDown has returned.
    pf::Ref<pf::Object> keep = std::move(m_self);
    tearDown();
}

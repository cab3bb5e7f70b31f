/*
 * Draws a black capsule in a layer of its own over the parent view and places it from the
 * fractions the source reports. Construction makes the layer invisible but already placed; later
 * calls of update() move it, while show() and hide() change only the opacity and the flag. The
 * layer calls back through its delegate for its drawing and its animations. The horizontal kind
 * differs only in placing and drawing.
 */
#include "apps/wordprocessor/view/ScrollIndicator.h"

#include "platform/graphics/PgContext.h"
#include "platform/ui/PfView.h"

namespace ORX {
namespace SC_App {

namespace {
const double kIndicatorPi = 3.14159265358979323846;
}

ScrollIndicator::ScrollIndicator(pf::View& parent, ScrollIndicatorSource& source)
    : ScrollIndicator(parent, source, false)
{
    // In a constructor this runs the base version, so the subclass uses the other constructor and
    // calls its own update().
    update();
}

ScrollIndicator::ScrollIndicator(pf::View& parent, ScrollIndicatorSource& source, bool)
    : m_parent(parent), m_source(source), m_layer(pf::Layer::create())
{
    m_layer->setDelegate(this);
    m_layer->setNeedsDisplayOnBoundsChange(true);
    m_layer->setOpacity(0);
    m_parent.layer().addSublayer(m_layer);
}

ScrollIndicator::~ScrollIndicator()
{
    // The layer is reference-counted and may outlive this object, so it must not keep it as
    // delegate.
    m_layer->removeFromSuperlayer();
    m_layer->setDelegate(nullptr);
}

void ScrollIndicator::update()
{
    float position = 0, length = 0;
    m_source.updateScrollIndicator(position, length);
    const pg::Rect parent = m_parent.bounds();
    // In a parent 320 wide the capsule covers x 313 to 318, leaving 2 at the edge.
    m_layer->setFrame(pg::Rect{parent.w - 7, parent.h * position, 5, parent.h * length});
}

void ScrollIndicator::show()
{
    m_layer->setOpacity(0.5);
    m_hidden = false;
}

void ScrollIndicator::hide()
{
    m_layer->setOpacity(0);
    m_hidden = true;
}

bool ScrollIndicator::actionForLayer(pf::Layer&, const std::string&, pf::Ref<pf::Animation>& action)
{
    action = nullptr;
    return true;
}

bool ScrollIndicator::drawLayer(pf::Layer& layer, pg::Context& context)
{
    const pg::Rect frame = layer.frame();
    const double r = frame.w * 0.5;
    context.setFillColor(pg::Rgba{0, 0, 0, 1});
    context.beginPath();
    // The two arcs are the round ends; the path joins them with the straight sides. At width 5, r
    // is 2.5.
    context.addArc(r, frame.h - r, r, 0, kIndicatorPi, false);
    context.addArc(r, r + 1, r, kIndicatorPi, 0, false);
    context.closePath();
    context.fillPath();
    return true;
}

HorisontalScrollIndicator::HorisontalScrollIndicator(pf::View& parent, ScrollIndicatorSource& source)
    : ScrollIndicator(parent, source, true)
{
    update();
}

void HorisontalScrollIndicator::update()
{
    float position = 0, length = 0;
    m_source.updateHorisontalScrollIndicator(position, length);
    const pg::Rect parent = m_parent.bounds();
    // The fractions now apply to the width, and the gap of 2 is at the bottom.
    m_layer->setFrame(pg::Rect{parent.w * position, parent.h - 7, parent.w * length, 5});
}

bool HorisontalScrollIndicator::drawLayer(pf::Layer& layer, pg::Context& context)
{
    const pg::Rect frame = layer.frame();
    const double r = frame.h * 0.5;
    context.setFillColor(pg::Rgba{0, 0, 0, 1});
    context.beginPath();
    context.addArc(frame.w - r, r, r, -kIndicatorPi / 2, kIndicatorPi / 2, false);
    context.addArc(r + 1, r, r, kIndicatorPi / 2, -kIndicatorPi / 2, false);
    context.closePath();
    context.fillPath();
    return true;
}

} // namespace SC_App
} // namespace ORX

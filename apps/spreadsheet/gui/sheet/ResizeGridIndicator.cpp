/*
 * Shows a dashed line over a view, with two arrows flying out from it, by means of three layers
 * that this object paints as their delegate. create builds the layers, starts the flights and
 * hangs the strip in the owner's layer; the arrows are sublayers of the strip, so moving the strip
 * carries them along. Painting comes back through drawLayer and stays empty until setColor has
 * been called. position, setPosition and setColor use the strip without a null test, so the object
 * must come from create.
 */
#include "apps/spreadsheet/gui/sheet/ResizeGridIndicator.h"

#include "apps/kit/drawing/GuiUtilities.h"
#include "platform/graphics/PgContext.h"
#include "platform/ui/PfAnimation.h"

#include <cmath>

namespace resize_indicator {

// Moves a layer's position along a cubic curve: at the key times 0, 0.3
// and 1 of its run the layer is at the curve's start, its middle and its
// end, linearly in between.
class ArrowFlight : public pf::Animation
{
public:
    pg::Point p0, c1, c2, p3;

    pf::Ref<pf::Animation> copy() const override
    {
        pf::Ref<ArrowFlight> a = pf::make<ArrowFlight>();
        copyInto(*a);
        // The four points belong to this class, so they are copied here; without them a copied
        // flight would run between default points.
        a->p0 = p0;
        a->c1 = c1;
        a->c2 = c2;
        a->p3 = p3;
        return a;
    }
    bool animates(const std::string& key) const override { return key == "position"; }
    void apply(const std::string& key, double local, pf::AnimationValue& value, const pf::AnimationValue&) const override
    {
        double share = 0;
        if (key != "position" || !progressAt(local, share))
            return;
        // The first half of the curve takes 0.3 of the run and the second half the rest: share 0.3
        // gives t 0.5, share 0.65 gives t 0.75.
        const double t = share <= 0.3 ? share / 0.3 * 0.5 : 0.5 + (share - 0.3) / 0.7 * 0.5;
        value = pf::AnimationValue::of(at(std::min(1.0, std::max(0.0, t))));
    }
    pg::Point at(double t) const
    {
        const double u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        return pg::Point{a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y};
    }
};

// The arrow overshoots and comes back. With the curve's points at distances 0, 0, 75 and 45 it is
// 33.75 away at t 0.5, peaks near 52 and settles at 45.
void flyOut(pf::Layer& arrow, bool vertical, double sign)
{
    const pg::Point p = arrow.position();
    auto along = [&](double d) {
        return vertical ? pg::Point{p.x + sign * d, p.y} : pg::Point{p.x, p.y + sign * d};
    };
    pf::Ref<ArrowFlight> flight = pf::make<ArrowFlight>();
    flight->p0 = p;
    flight->c1 = p;
    flight->c2 = along(75);
    flight->p3 = along(45);
    flight->setDuration(1);
    arrow.addAnimation(flight, "arrowAppearance");
    // The layer's own position must become the end point too, or the arrow would jump back once
    // the one-second flight is over.
    arrow.setPosition(flight->p3);
}

} // namespace resize_indicator

const pg::Rgba ResizeGridIndicator::kArrowFill{0.31, 0.48, 0.72, 1};
const pg::Rgba ResizeGridIndicator::kArrowStroke{0.11, 0.18, 0.38, 1};
const pg::Rgba ResizeGridIndicator::kGloss{1, 1, 1, 0.4};

pf::Ref<ResizeGridIndicator> ResizeGridIndicator::create(pf::View& owner, int style, pg::Point position)
{
    pf::Ref<ResizeGridIndicator> r = pf::make<ResizeGridIndicator>();
    r->m_style = style;
    r->m_owner = std::static_pointer_cast<pf::View>(owner.shared_from_this());
    r->m_dashedLineLayer = pf::Layer::create();
    r->m_forwardArrowLayer = pf::Layer::create();
    r->m_reverseArrowLayer = pf::Layer::create();
    for (pf::Layer* l : {r->m_dashedLineLayer.get(), r->m_forwardArrowLayer.get(), r->m_reverseArrowLayer.get()})
        l->setDelegate(r.get());
    // A style other than the two known ones is laid out as vertical, though drawLayer then paints
    // nothing for it.
    const bool vertical = style != kHorizontal;
    const pg::Point anchor = vertical ? pg::Point{0, 0.5} : pg::Point{0.5, 0};
    for (pf::Layer* a : {r->m_forwardArrowLayer.get(), r->m_reverseArrowLayer.get()})
    {
        a->setAnchorPoint(anchor);
        a->setFrame(pg::Rect{0, 0, 30, 30});
    }
    // Mirroring works about the anchor, the middle of the arrow's edge at the line, so both arrows
    // can be drawn alike and still point away from it. Once flown out, a vertical line's arrows
    // span 45 to 75 and -45 to -75.
    r->m_reverseArrowLayer->setTransform(vertical ? pg::Affine::scaling(-1, 1) : pg::Affine::scaling(1, -1));
    resize_indicator::flyOut(*r->m_forwardArrowLayer, vertical, 1);
    resize_indicator::flyOut(*r->m_reverseArrowLayer, vertical, -1);
    const pg::Rect ob = owner.bounds();
    // The strip is 3 thick and begins 1 before the given point: x 100 gives a left edge of 99,
    // which position() then reports, while setPosition places that edge directly.
    r->m_dashedLineLayer->setFrame(vertical ? pg::Rect{position.x - 1, position.y, 3, ob.h}
                                            : pg::Rect{position.x, position.y - 1, ob.w, 3});
    for (pf::Layer* l : {r->m_dashedLineLayer.get(), r->m_forwardArrowLayer.get(), r->m_reverseArrowLayer.get()})
        l->setNeedsDisplay();
    r->m_dashedLineLayer->addSublayer(r->m_forwardArrowLayer);
    r->m_dashedLineLayer->addSublayer(r->m_reverseArrowLayer);
    owner.layer().addSublayer(r->m_dashedLineLayer);
    return r;
}

ResizeGridIndicator::~ResizeGridIndicator()
{
    // The layers can outlive this object, so their delegate pointer to it is cleared. The null
    // test covers an object made without create.
    for (pf::Layer* l : {m_forwardArrowLayer.get(), m_reverseArrowLayer.get(), m_dashedLineLayer.get()})
        if (l)
        {
            l->setDelegate(nullptr);
            l->removeFromSuperlayer();
        }
}

float ResizeGridIndicator::position() const
{
    const pg::Rect f = m_dashedLineLayer->frame();
    return float(m_style == kHorizontal ? f.y : f.x);
}

void ResizeGridIndicator::setPosition(float p)
{
    // A NaN or infinite coordinate would spoil the frame, so the strip keeps its last place.
    if (!std::isfinite(p))
        return;
    pg::Rect f = m_dashedLineLayer->frame();
    if (m_style == kHorizontal)
        f.y = p;
    else
        f.x = p;
    m_dashedLineLayer->setFrame(f);
}

void ResizeGridIndicator::setColor(const pf::Color& c)
{
    m_color = c;
    m_dashedLineLayer->setNeedsDisplay();
}

bool ResizeGridIndicator::actionForLayer(pf::Layer&, const std::string&, pf::Ref<pf::Animation>& action)
{
    action.reset();
    return true;
}

bool ResizeGridIndicator::drawLayer(pf::Layer& layer, pg::Context& context)
{
    // Nothing is drawn without a known style and a colour (the layers keep
    // their backing store for when the colour comes).
    if ((m_style != kVertical && m_style != kHorizontal) || !m_color)
        return true;
    context.save();
    if (&layer == m_dashedLineLayer.get())
        drawStrip(context);
    else
        drawArrow(layer, context);
    context.restore();
    return true;
}

void ResizeGridIndicator::drawStrip(pg::Context& c)
{
    // Dashes 10 long with gaps of 5: each a small glossy capsule.
    const bool vertical = m_style == kVertical;
    const pg::Rect cell = vertical ? pg::Rect{0, 0, 3, 15} : pg::Rect{0, 0, 15, 3};
    pg::PatternRef pattern = pg::Pattern::create(cell, [vertical](pg::Context& pc) {
        const pg::Rect dash = vertical ? pg::Rect{0, 0, 3, 10} : pg::Rect{0, 0, 10, 3};
        pc.beginPath();
        pc.addEllipseInRect(dash);
        pc.setFillColor(kArrowFill);
        pc.setStrokeColor(kArrowStroke);
        pc.setLineWidth(1);
        pc.drawPath(pg::DrawMode::FillStroke);
        pc.setFillColor(kGloss);
        pc.fillRect(vertical ? pg::Rect{0, 1, 2, 3} : pg::Rect{2, 0, 4, 2});
    });
    const pg::Rect b = m_dashedLineLayer->bounds();
    c.setFillPattern(pattern);
    c.fillRect(b);
}

void ResizeGridIndicator::drawArrow(pf::Layer& layer, pg::Context& c)
{
    const pg::Rect b = layer.bounds();
    const double w = b.w, h = b.h;
    const bool vertical = m_style == kVertical;
    auto triangle = [&] {
        if (vertical)
            GuiUtilities::CGContextDrawSmoothedEquilTriangleRight(c, b, 3);
        else
            GuiUtilities::CGContextDrawSmoothedEquilTriangleBottom(c, b, 3);
    };
    c.beginPath();
    triangle();
    c.setFillColor(kArrowFill);
    c.setStrokeColor(kArrowStroke);
    c.setLineWidth(1);
    c.drawPath(pg::DrawMode::FillStroke);
    // The gloss over the arrow's upper part.
    c.beginPath();
    if (vertical)
        c.addEllipseInRect(pg::Rect{0, -h / 2, 2 * w, h});
    else if (&layer == m_forwardArrowLayer.get())
        c.addEllipseInRect(pg::Rect{0, -0.2 * h, w, 0.4 * h});
    else
    {
        // A horizontal line's reverse arrow is flipped upside down, so its upper part on screen is
        // the bottom of its layer. The even-odd clip keeps the rectangle without the ellipse: in a
        // 30 high layer the ellipse reaches down to 18 at the middle, whereas the forward arrow's
        // gloss ends at 6 there.
        c.addRect(b);
        c.addEllipseInRect(pg::Rect{0, -0.6 * h, w, 1.2 * h});
    }
    c.eoClip();
    c.beginPath();
    // This second clip narrows the first, so the gloss stays inside the arrow; the restore in
    // drawLayer lifts both.
    triangle();
    c.clip();
    c.setFillColor(kGloss);
    c.fillRect(b);
}

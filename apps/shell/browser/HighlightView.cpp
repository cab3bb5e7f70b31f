#include "apps/shell/browser/HighlightView.h"

#include "platform/graphics/PgContext.h"

#include <algorithm>
#include <cmath>
#include <memory>

HighlightView::HighlightView()
{
    setUserInteractionEnabled(false);
    setOpaque(false);
    setClipsToBounds(true);
    pf::View::setHidden(true);
    setAlpha(0);
}

pf::Ref<HighlightView> HighlightView::create(const pg::Rect& frame)
{
    return pf::View::create<HighlightView>(frame);
}

void HighlightView::setHidden(bool hide)
{
    if (!hide && (hidden() || m_hideAnimationIsRunning))
    {
        ++m_shows;
        pf::View::setHidden(false);
        setNeedsDisplay();
        pf::View::beginAnimations(kShowAnimation, nullptr);
        pf::View::setAnimationDuration(0.2);
        setAlpha(1.0);
        pf::View::commitAnimations();
    }
    else if (hide && !hidden() && !m_hideAnimationIsRunning)
    {
        const unsigned showsAtStart = m_shows;
        pf::View::beginAnimations(kHideAnimation, nullptr);
        pf::View::setAnimationDuration(0.2);
        pf::View::setAnimationDelegate(shared_from_this());
        pf::View::setAnimationDidStopSelector(
            [showsAtStart](pf::Object& delegate, const std::string& animationId, bool, void*) {
                auto& me = static_cast<HighlightView&>(delegate);
                if (animationId == kHideAnimation && me.m_shows == showsAtStart)
                    me.pf::View::setHidden(true);
                me.m_hideAnimationIsRunning = false;
            });
        setAlpha(0);
        m_hideAnimationIsRunning = true;
        pf::View::commitAnimations();
    }
}

void HighlightView::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c || hidden())
        return;
    const pg::Rect b = bounds();
    c->clearRect(b);
    if (b.w <= 0 || b.h <= 0)
        return;
    // The ring's shadow is made on a bitmap with a margin around the view:
    // the ring lies outside the view, beyond the pixels of its own layer.
    const pg::Affine ctm = c->getCTM();
    const double scale = std::max(1.0, std::hypot(ctm.a, ctm.b));
    const double margin = std::ceil(1.5 * std::max(0.0f, m_shadowBlur)) + 2;
    const double w = b.w + 2 * margin, h = b.h + 2 * margin;
    const int pw = int(std::ceil(w * scale)), ph = int(std::ceil(h * scale));
    std::unique_ptr<pg::Context> glow = pg::Context::createBitmap(pw, ph);
    if (!glow)
        return;
    // Points with y down, the view's origin at the margin.
    glow->translateCTM(0, ph);
    glow->scaleCTM(scale, -scale);
    glow->translateCTM(margin, margin);
    drawGlow(*glow, pg::Rect{0, 0, b.w, b.h});
    const pg::ImageRef picture = glow->snapshot();
    if (!picture)
        return;
    c->save();
    c->translateCTM(b.x - margin, b.y - margin + h);
    c->scaleCTM(1, -1);
    c->drawImage(pg::Rect{0, 0, w, h}, picture.get());
    c->restore();
}

void HighlightView::drawGlow(pg::Context& c, const pg::Rect& b) const
{
    const double x = b.x, y = b.y, w = b.w, h = b.h;
    const double pi = M_PI;
    // Four arcs, top left first, clockwise on the screen.
    auto outline = [&] {
        double r = realCornerRadius(kTopLeft);
        c.moveTo(x, y + r);
        c.addArc(x + r, y + r, r, pi, 3 * pi / 2, false);
        r = realCornerRadius(kTopRight);
        c.addArc(x + w - r, y + r, r, 3 * pi / 2, 2 * pi, false);
        r = realCornerRadius(kBottomRight);
        c.addArc(x + w - r, y + h - r, r, 0, pi / 2, false);
        r = realCornerRadius(kBottomLeft);
        c.addArc(x + r, y + h - r, r, pi / 2, pi, false);
        c.closePath();
    };
    c.save();
    c.beginPath();
    outline();
    c.clip();
    c.setFillColor(m_shadowColor.rgba());
    c.setShadow(pg::Point{0, 0}, m_shadowBlur, m_shadowColor.rgba());
    // The ring between a rectangle 60 points larger on every side and the
    // outline lies outside the clip: only its shadow falls inside, a glow
    // fading inwards from the outline.
    c.beginPath();
    c.addRect(pg::Rect{x - 60, y - 60, w + 120, h + 120});
    outline();
    c.drawPath(pg::DrawMode::EoFill);
    c.restore();
}

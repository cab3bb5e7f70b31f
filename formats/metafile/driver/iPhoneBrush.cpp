/*
 * Carries a brush into a device context and paints its gradient. SelectInto hands the whole brush
 * to the context; fillGradient later draws over the clip already set there, taking the first form
 * that applies: turned rectangular, upright rectangular, radial, then linear. The first three are
 * laid out from the shape's box, the linear one from the brush's own rectangle and transform.
 */
#include "formats/metafile/driver/iPhoneBrush.h"

#include "formats/metafile/MfGdiDeviceContext.h"
#include "platform/graphics/PgContext.h"

#include <algorithm>
#include <cmath>

iPhoneBrush::iPhoneBrush() : m_style(BS_NULL), m_gradientRect(0, 0, 0, 0) {}

iPhoneBrush::iPhoneBrush(const std::shared_ptr<TextureData>& texture)
    : m_style(BS_PATTERN), m_texture(texture), m_gradientRect(0, 0, 0, 0)
{
}

void iPhoneBrush::SelectInto(MfGdiDeviceContext& dc) const
{
    dc.SetBrush(*this);
}

void iPhoneBrush::fillGradient(pg::Context& c, const pg::Rect& box) const
{
    if (!m_gradient)
        return;
    if (m_rectangular && m_turn != 0)
    {
        // The box's bounds in the turned frame, about its centre.
        const double co = std::fabs(std::cos(m_turn)), si = std::fabs(std::sin(m_turn));
        // A 100 by 50 box at a quarter turn gives an outer rectangle of 50 by 100.
        const double w = box.w * co + box.h * si, h = box.w * si + box.h * co;
        const double mx = box.x + 0.5 * box.w, my = box.y + 0.5 * box.h;
        const pg::Rect outer{mx - 0.5 * w, my - 0.5 * h, w, h};
        const double cx = outer.x + w * m_focus[0], cy = outer.y + h * m_focus[1];
        const pg::Rect inner{cx - m_scales[0] * (cx - outer.x), cy - m_scales[1] * (cy - outer.y), w * m_scales[0],
                             h * m_scales[1]};
        c.save();
        // Turns about the box's centre: the point (mx, my) stays where it is.
        c.translateCTM(mx, my);
        c.concatCTM(pg::Affine{std::cos(m_turn), std::sin(m_turn), -std::sin(m_turn), std::cos(m_turn), 0, 0});
        c.translateCTM(-mx, -my);
        c.drawRectangularGradient(*m_gradient, inner, outer);
        c.restore();
        return;
    }
    // Must come before the radial test, since setRectangularFocus sets m_radial too.
    if (m_rectangular)
    {
        const double cx = box.x + box.w * m_focus[0], cy = box.y + box.h * m_focus[1];
        // Scaling about the focus keeps its relative place: width 100, focus 0.25 and scale 0.5
        // give an inner rectangle from 12.5 to 62.5.
        const pg::Rect inner{cx - m_scales[0] * (cx - box.x), cy - m_scales[1] * (cy - box.y), box.w * m_scales[0],
                             box.h * m_scales[1]};
        c.drawRectangularGradient(*m_gradient, inner, box);
        return;
    }
    if (m_radial)
    {
        // Out to the box's farthest corner, so the last colour reaches the
        // corners as it does in the shape's own box.
        const pg::Point centre{box.x + box.w * m_focus[0], box.y + box.h * m_focus[1]};
        const double dx = std::max(std::fabs(centre.x - box.x), std::fabs(box.x + box.w - centre.x));
        const double dy = std::max(std::fabs(centre.y - box.y), std::fabs(box.y + box.h - centre.y));
        c.drawRadialGradient(*m_gradient, centre, std::hypot(dx, dy));
        return;
    }
    // Linear: from the left edge of the gradient rectangle to its right
    // edge, in the space the gradient's transform makes of it.
    const CsMatrix2D<double>& m = m_gradientTransform;
    const pg::Affine t{m.m00, m.m10, m.m01, m.m11, m.m02, m.m12};
    const double det = t.a * t.d - t.b * t.c;
    // One NaN or infinite entry makes the sum non-finite; a zero determinant would flatten the
    // plane. Either way nothing is drawn.
    if (!std::isfinite(t.a + t.b + t.c + t.d + t.tx + t.ty) || !std::isfinite(det) || det == 0)
        return;
    const CsRect<double>& g = m_gradientRect;
    // The rectangle holds edges, not sizes: top 10 and bottom 30 give 20.
    const double cy = g[1] + (g[3] - g[1]) * 0.5;
    c.save();
    c.concatCTM(t);
    c.drawLinearGradient(*m_gradient, {g[0], cy}, {g[2], cy}, true, true);
    c.restore();
}

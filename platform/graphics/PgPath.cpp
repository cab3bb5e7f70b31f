/*
 * Builds a path as a flat list of move, line, curve and close elements, with points already
 * transformed when they are stored. Rectangles, arcs and ellipses are composed from the basic
 * segment calls, which share the current point, the figure's start and a flag saying whether the
 * current point is valid. That flag decides whether a segment continues a figure or begins one.
 */
#include "platform/graphics/PgPath.h"

#include <algorithm>
#include <cmath>

namespace pg {

namespace {

Point map(const Affine* m, double x, double y)
{
    return m ? m->apply({x, y}) : Point{x, y};
}

const double kTwoPi = 6.283185307179586;

} // namespace

Rect Path::bounds() const
{
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const Element& e : m_elements)
    {
        // Only the slots an operation uses are read; the unused ones hold (0, 0) and would stretch
        // the box to the origin.
        const int n = e.op == Op::Curve ? 3 : e.op == Op::Close ? 0 : 1;
        for (int i = 0; i < n; ++i)
        {
            const Point& q = e.p[i];
            if (!any)
            {
                x0 = x1 = q.x;
                y0 = y1 = q.y;
                any = true;
                continue;
            }
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Path::currentPoint(Point& p) const
{
    if (!m_hasCurrent)
        return false;
    p = m_current;
    return true;
}

void Path::moveTo(double x, double y, const Affine* m)
{
    const Point p = map(m, x, y);
    m_elements.push_back({Op::Move, {p, {}, {}}});
    m_current = m_start = p;
    m_hasCurrent = true;
}

void Path::lineTo(double x, double y, const Affine* m)
{
    const Point p = map(m, x, y);
    if (!m_hasCurrent)
    {
        // A segment needs a start: the point begins a figure instead.
        m_elements.push_back({Op::Move, {p, {}, {}}});
        m_start = p;
    }
    else
        m_elements.push_back({Op::Line, {p, {}, {}}});
    m_current = p;
    m_hasCurrent = true;
}

void Path::curveTo(double x1, double y1, double x2, double y2, double x3, double y3, const Affine* m)
{
    const Point a = map(m, x1, y1), b = map(m, x2, y2), c = map(m, x3, y3);
    if (!m_hasCurrent)
    {
        // The first control point doubles as the figure's start, so a later close returns there.
        m_elements.push_back({Op::Move, {a, {}, {}}});
        m_start = a;
    }
    m_elements.push_back({Op::Curve, {a, b, c}});
    m_current = c;
    m_hasCurrent = true;
}

void Path::addArc(double cx, double cy, double r, double start, double end, bool clockwise, const Affine* m)
{
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r) || !std::isfinite(start) ||
        !std::isfinite(end))
        return;
    // Whole turns are added until the sign matches the direction: clockwise from 0 to pi/2 gives a
    // sweep of -3pi/2, drawn as three curves.
    double sweep = end - start;
    if (clockwise)
    {
        while (sweep > 0)
            sweep -= kTwoPi;
        if (sweep < -kTwoPi)
            sweep = std::fmod(sweep, kTwoPi);
    }
    else
    {
        while (sweep < 0)
            sweep += kTwoPi;
        if (sweep > kTwoPi)
            sweep = std::fmod(sweep, kTwoPi);
    }
    const double x0 = cx + r * std::cos(start), y0 = cy + r * std::sin(start);
    if (m_hasCurrent)
        lineTo(x0, y0, m);
    else
        moveTo(x0, y0, m);
    // At most a quarter turn per curve keeps the cubic close to the circle. The small subtraction
    // stops rounding noise from adding a piece, and a zero sweep still gets one.
    const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kTwoPi / 4) - 1e-9)));
    const double step = sweep / n;
    // Control distance along the tangent, as a fraction of the radius: about 0.5523 for a quarter
    // turn, negative when clockwise.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double a = start;
    for (int i = 0; i < n; ++i)
    {
        const double b = a + step;
        const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        curveTo(cx + r * (ca - k * sa), cy + r * (sa + k * ca), cx + r * (cb + k * sb), cy + r * (sb - k * cb),
                cx + r * cb, cy + r * sb, m);
        a = b;
    }
}

void Path::addRect(const Rect& r, const Affine* m)
{
    moveTo(r.x, r.y, m);
    lineTo(r.x + r.w, r.y, m);
    lineTo(r.x + r.w, r.y + r.h, m);
    lineTo(r.x, r.y + r.h, m);
    closeSubpath();
}

void Path::addEllipseInRect(const Rect& r, const Affine* m)
{
    const double rx = r.w / 2, ry = r.h / 2;
    // A zero width would divide by zero in the scale below.
    if (rx == 0)
    {
        addRect(r, m);
        return;
    }
    // A circle of radius rx is squashed vertically, then centred: {8, 8, 48, 24} gives radius 24,
    // scale 0.5 and centre (32, 20). The caller's transform comes last.
    Affine t = Affine::scaling(1, ry / rx).then(Affine::translation(r.x + rx, r.y + ry));
    if (m)
        t = t.then(*m);
    // A new figure, not joined to the current point.
    m_hasCurrent = false;
    addArc(0, 0, rx, 0, kTwoPi, false, &t);
    closeSubpath();
}

void Path::closeSubpath()
{
    if (!m_hasCurrent)
        return;
    m_elements.push_back({Op::Close, {}});
    // The current point stays valid, so a following lineTo continues from the figure's start
    // without a new Move.
    m_current = m_start;
}

void Path::clear()
{
    m_elements.clear();
    m_hasCurrent = false;
}

} // namespace pg

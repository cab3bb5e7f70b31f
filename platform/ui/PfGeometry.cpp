/*
 * Rectangle and affine transform arithmetic in plain functions that keep no state.
 */
#include "platform/ui/PfGeometry.h"

#include <algorithm>
#include <cmath>

namespace pf {

bool rectsEqual(const pg::Rect& a, const pg::Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool rectIsEmpty(const pg::Rect& r)
{
    // Written as a negation so that a NaN size counts as empty, as zero and negative sizes do.
    return !(r.w > 0 && r.h > 0);
}

pg::Rect rectIntersection(const pg::Rect& a, const pg::Rect& b)
{
    const double x1 = std::max(a.x, b.x), y1 = std::max(a.y, b.y);
    const double x2 = std::min(a.x + a.w, b.x + b.w), y2 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that only share an edge do not overlap.
    if (!(x2 > x1 && y2 > y1))
        return pg::Rect{};
    return pg::Rect{x1, y1, x2 - x1, y2 - y1};
}

pg::Rect rectUnion(const pg::Rect& a, const pg::Rect& b)
{
    if (rectIsEmpty(a))
        return b;
    if (rectIsEmpty(b))
        return a;
    const double x1 = std::min(a.x, b.x), y1 = std::min(a.y, b.y);
    const double x2 = std::max(a.x + a.w, b.x + b.w), y2 = std::max(a.y + a.h, b.y + b.h);
    return pg::Rect{x1, y1, x2 - x1, y2 - y1};
}

bool rectContains(const pg::Rect& r, pg::Point p)
{
    // The right and bottom edges are outside: x from 0 with width 10 contains 0 but not 10, so
    // neighbours never both claim a point.
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.w && p.y < r.y + r.h;
}

pg::Rect applyToRect(const pg::Affine& m, const pg::Rect& r)
{
    // All four corners are needed, since a rotation can make any of them the outermost.
    const pg::Point c[4] = {m.apply({r.x, r.y}), m.apply({r.x + r.w, r.y}), m.apply({r.x, r.y + r.h}),
                            m.apply({r.x + r.w, r.y + r.h})};
    double x1 = c[0].x, x2 = c[0].x, y1 = c[0].y, y2 = c[0].y;
    for (const pg::Point& p : c)
    {
        x1 = std::min(x1, p.x);
        x2 = std::max(x2, p.x);
        y1 = std::min(y1, p.y);
        y2 = std::max(y2, p.y);
    }
    return pg::Rect{x1, y1, x2 - x1, y2 - y1};
}

bool invert(const pg::Affine& m, pg::Affine& out)
{
    const double det = m.a * m.d - m.b * m.c;
    // Division by a determinant this small would give huge or infinite entries.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12)
    {
        out = pg::Affine{};
        return false;
    }
    out.a = m.d / det;
    out.b = -m.b / det;
    out.c = -m.c / det;
    out.d = m.a / det;
    // The offset is undone through the inverted matrix, so a to d must be set first. Scale 2 with
    // tx 10 gives a = 0.5 and tx = -(0.5 * 10) = -5.
    out.tx = -(out.a * m.tx + out.c * m.ty);
    out.ty = -(out.b * m.tx + out.d * m.ty);
    return true;
}

bool isIdentity(const pg::Affine& m)
{
    return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == 0 && m.ty == 0;
}

pg::Affine rotation(double radians)
{
    const double c = std::cos(radians), s = std::sin(radians);
    return pg::Affine{c, s, -s, c, 0, 0};
}

} // namespace pf

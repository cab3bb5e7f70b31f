/*
 * Holds a clip region as a list of rectangles and performs the set operations of GDI regions on
 * it. The rectangle list does the geometry; the device region wraps it, casts other regions to its
 * own kind and sets m_modified so that a change can be noticed. A path becomes a region by being
 * cut into horizontal bands whose filled spans are added as rectangles. A list that grows past
 * kMaxRects collapses to its bounding box, which gives up the exact shape for a bounded length.
 */
#include "formats/metafile/driver/iPhoneRegion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "formats/metafile/driver/iPhoneBrush.h"
#include "formats/metafile/driver/iPhonePath.h"
#include "formats/metafile/driver/iPhonePen.h"
#include "foundation/base/ChLog.h"
#include "platform/graphics/PgContext.h"

// 2^50 on each side of the origin: far beyond any coordinate of a picture,
// yet small enough that a piece cut from it keeps its edges exactly (whole
// numbers are exact in a double up to 2^53). Half the largest double lost
// them: the band above a rectangle excluded from the whole plane ended at 0.
const pg::Rect iPhoneRectRegion::kInfinite = {-1125899906842624.0, -1125899906842624.0, 2251799813685248.0,
                                              2251799813685248.0};

// Spans 0 to 10 and 5 to 20 share 5 to 10, while 0 to 5 and 5 to 10 share nothing. When the result
// is false, out is left untouched.
bool iPhoneRectRegion::Intersection(const pg::Rect& a, const pg::Rect& b, pg::Rect& out)
{
    const double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const double x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // No shared area (touching edges included) counts as no intersection.
    if (!(x1 > x0) || !(y1 > y0))
        return false;
    // Keep the infinite rectangle exact when both are infinite.
    if (a.x == kInfinite.x && a.w == kInfinite.w && b.x == kInfinite.x && b.w == kInfinite.w && a.y == b.y &&
        a.h == b.h)
    {
        out = a;
        return true;
    }
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Must follow each operation that can lengthen the list. The box also covers the gaps: rectangles
// spanning 0 to 10 and 90 to 100 end as one spanning 0 to 100.
void iPhoneRectRegion::capped()
{
    if (m_rects.size() <= kMaxRects)
        return;
    double x0 = m_rects[0].x, y0 = m_rects[0].y, x1 = x0 + m_rects[0].w, y1 = y0 + m_rects[0].h;
    for (const pg::Rect& r : m_rects)
    {
        x0 = std::min(x0, r.x);
        y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.x + r.w);
        y1 = std::max(y1, r.y + r.h);
    }
    m_rects.assign(1, pg::Rect{x0, y0, x1 - x0, y1 - y0});
    ChLogFunction("clip region simplified to its bounding box", ChLogAreaDrawing, ChLogLevelWarning, __FILE__,
                  __LINE__);
}

void iPhoneRectRegion::AddRect(const pg::Rect& r)
{
    m_rects.push_back(r);
    capped();
}

// Appends without removing overlaps, so the same area may be held twice. Subtraction still works
// on such a list, because SubRect cuts every rectangle it meets.
void iPhoneRectRegion::Union(const iPhoneRectRegion& o)
{
    if (IsEmpty())
    {
        Copy(o);
        return;
    }
    // A vector may not insert a range of its own elements, and a union with itself adds no area
    // anyway.
    if (&o == this)
        return;
    m_rects.insert(m_rects.end(), o.m_rects.begin(), o.m_rects.end());
    capped();
}

void iPhoneRectRegion::Intersect(const pg::Rect& r)
{
    // Each rectangle yields at most one piece, so the list cannot grow and needs no cap.
    std::vector<pg::Rect> out;
    // Each surviving piece goes to the front, so they end in reverse order.
    for (const pg::Rect& a : m_rects)
    {
        pg::Rect i;
        if (Intersection(a, r, i))
            out.insert(out.begin(), i);
    }
    m_rects.swap(out);
}

// Tries each pair, so 100 by 100 rectangles may give 10000 pieces; the cap is therefore applied
// while collecting, not afterwards. Both lists are only read until the final swap, so o may be
// this region.
void iPhoneRectRegion::Intersect(const iPhoneRectRegion& o)
{
    std::vector<pg::Rect> out;
    // Past the cap only the bounding box of the pieces is kept.
    bool overflow = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const pg::Rect& a : m_rects)
        for (const pg::Rect& b : o.m_rects)
        {
            pg::Rect i;
            if (!Intersection(a, b, i))
                continue;
            if (!overflow && out.size() < kMaxRects)
            {
                out.push_back(i);
                continue;
            }
            if (!overflow)
            {
                // The first piece past the cap seeds the box and the pieces collected so far are
                // folded in; later ones only widen it.
                overflow = true;
                x0 = i.x, y0 = i.y, x1 = i.x + i.w, y1 = i.y + i.h;
                for (const pg::Rect& r : out)
                {
                    x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
                    x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
                }
                out.clear();
            }
            x0 = std::min(x0, i.x), y0 = std::min(y0, i.y);
            x1 = std::max(x1, i.x + i.w), y1 = std::max(y1, i.y + i.h);
        }
    if (overflow)
    {
        out.assign(1, pg::Rect{x0, y0, x1 - x0, y1 - y0});
        ChLogFunction("clip region simplified to its bounding box", ChLogAreaDrawing, ChLogLevelWarning, __FILE__,
                      __LINE__);
    }
    m_rects.swap(out);
}

// Replaces each rectangle that s hits by up to four pieces that do not overlap: two of full width
// beyond the hit's top and bottom, and two at its sides, only as tall as the hit. {0, 0, 10, 10}
// less {2, 3, 4, 5} leaves {0, 8, 10, 2}, {0, 0, 10, 3}, {6, 3, 4, 5} and {0, 3, 2, 5}, together
// 80 of the 100 units.
void iPhoneRectRegion::SubRect(const pg::Rect& s)
{
    std::vector<pg::Rect> front;
    std::vector<pg::Rect> kept;
    for (const pg::Rect& R : m_rects)
    {
        pg::Rect I;
        if (!Intersection(R, s, I))
        {
            kept.push_back(R);
            continue;
        }
        // Each piece is inserted at the front: below, above, right, left.
        std::vector<pg::Rect> pieces;
        // A side where the hit reaches the rectangle's edge leaves no piece, so a rectangle
        // covered completely just disappears.
        if (I.y + I.h != R.y + R.h)
            pieces.push_back({R.x, I.y + I.h, R.w, (R.y + R.h) - (I.y + I.h)});
        if (I.y != R.y)
            pieces.push_back({R.x, R.y, R.w, I.y - R.y});
        if (I.x + I.w != R.x + R.w)
            pieces.push_back({I.x + I.w, I.y, (R.x + R.w) - (I.x + I.w), I.h});
        if (I.x != R.x)
            pieces.push_back({R.x, I.y, I.x - R.x, I.h});
        for (const pg::Rect& p : pieces)
            front.insert(front.begin(), p);
    }
    front.insert(front.end(), kept.begin(), kept.end());
    m_rects.swap(front);
    capped();
}

void iPhoneRectRegion::SubRegion(const iPhoneRectRegion& o)
{
    const std::vector<pg::Rect> others = o.m_rects; // o may be this region
    for (const pg::Rect& r : others)
        SubRect(r);
}

// Compares the areas, not the lists: one rectangle equals the same area held as two halves, since
// neither leaves anything when the other is subtracted. The work is done on copies.
bool iPhoneRectRegion::AreEqualRegions(const iPhoneRectRegion& a, const iPhoneRectRegion& b)
{
    iPhoneRectRegion ab, ba;
    ab.Copy(a);
    ab.SubRegion(b);
    ba.Copy(b);
    ba.SubRegion(a);
    return ab.IsEmpty() && ba.IsEmpty();
}

// Only adds to the context's path; filling or clipping with it is left to the caller.
void iPhoneRectRegion::FillPath(pg::Context& c) const
{
    for (const pg::Rect& r : m_rects)
        c.addRect(r);
    c.closePath();
}

void iPhoneRegion::SelectInto(MfGdiDeviceContext& dc) const
{
    dc.SetClipRegion(*this);
}

const iPhoneRectRegion& iPhoneRegion::of(const MfGdiRegion& r)
{
    // The cast is unchecked, so a region passed to these operations must be an iPhoneRegion.
    return static_cast<const iPhoneRegion&>(r).m_region;
}

void iPhoneRegion::Init(MfGdiDeviceContext&, const ChVector<CsRect<double> >& rects)
{
    m_region.Reset();
    for (uint32_t i = 0; i < rects.m_count; ++i)
    {
        // The values are left, top, right and bottom: (10, 20, 30, 50) becomes origin (10, 20),
        // width 20, height 30.
        const CsRect<double>& r = rects.m_vector[i];
        m_region.AddRect({r[0], r[1], r[2] - r[0], r[3] - r[1]});
    }
    m_modified = true;
}

// Flattens the figures into polygons, chooses band edges, finds where the polygons' edges cross
// the middle of each band, and turns the filled stretches into rectangles. A path of another kind,
// one without a platform path or extent, or one with a point that is not finite leaves the region
// empty, yet marked as modified.
void iPhoneRegion::Init(MfGdiDeviceContext& dc, const MfGdiPath& path)
{
    m_region.Reset();
    m_modified = true;
    const iPhonePath* source = dynamic_cast<const iPhonePath*>(&path);
    if (!source || !source->getCGPath())
        return;
    // The path's figures as closed polygons, curves cut into short lines.
    std::vector<std::vector<pg::Point> > polygons;
    // The current point, from which the next curve starts, as does a figure that begins without a
    // move.
    pg::Point last{0, 0};
    for (const pg::Path::Element& e : source->getCGPath()->elements())
    {
        switch (e.op)
        {
        case pg::Path::Op::Move:
            polygons.emplace_back(1, e.p[0]);
            last = e.p[0];
            break;
        case pg::Path::Op::Line:
            if (polygons.empty())
                polygons.emplace_back(1, last);
            polygons.back().push_back(e.p[0]);
            last = e.p[0];
            break;
        case pg::Path::Op::Curve:
            if (polygons.empty())
                polygons.emplace_back(1, last);
            // The start point is already in the polygon, so t begins at 1/16; at k = 16 the sum is
            // the curve's end point.
            for (int k = 1; k <= 16; ++k)
            {
                const double t = k / 16.0, u = 1 - t;
                polygons.back().push_back({u * u * u * last.x + 3 * u * u * t * e.p[0].x + 3 * u * t * t * e.p[1].x +
                                               t * t * t * e.p[2].x,
                                           u * u * u * last.y + 3 * u * u * t * e.p[0].y + 3 * u * t * t * e.p[1].y +
                                               t * t * t * e.p[2].y});
            }
            last = e.p[2];
            break;
        case pg::Path::Op::Close:
            // Drawing after a close goes on from the figure's start, so a new polygon begins
            // there. If nothing follows, its single point makes no crossing.
            if (!polygons.empty())
                last = polygons.back().front();
            polygons.emplace_back(1, last);
            break;
        }
    }
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const std::vector<pg::Point>& poly : polygons)
        for (const pg::Point& q : poly)
        {
            if (!std::isfinite(q.x) || !std::isfinite(q.y))
                return;
            x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
        }
    if (!(y1 > y0) || !(x1 > x0))
        return;
    // One band of the region per device pixel row (at most 2048 bands), its
    // edges on the rows' edges when the context neither turns nor skews, so
    // that neighbouring bands leave no seam where they meet.
    const CsMatrix2D<double>& m = dc.m_transform.GetTransformMatrix();
    // The cross terms change places: Affine takes m10 before m01. Adding the context's own
    // transform then leads to device pixels.
    pg::Affine device{m.m00, m.m10, m.m01, m.m11, m.m02, m.m12};
    if (pg::Context* c = m_driver ? m_driver->GetContext() : nullptr)
        device = device.then(c->getCTM());
    // The work grows with bands x polygon edges: a path of very many edges
    // gets fewer, taller bands.
    size_t edgeCount = 0;
    for (const std::vector<pg::Point>& poly : polygons)
        edgeCount += poly.size();
    // 10000 edges allow 400 bands; the full 2048 are reached at 1953 edges or fewer.
    const double maxBands = std::max(1.0, std::min(2048.0, 4.0e6 / double(std::max<size_t>(edgeCount, 1))));
    std::vector<double> edges;
    const double ya = device.d * y0 + device.ty, yb = device.d * y1 + device.ty;
    if (device.b == 0 && device.c == 0 && std::fabs(device.d) > 0 && std::isfinite(ya) && std::isfinite(yb))
    {
        const double first = std::floor(std::min(ya, yb)), last = std::ceil(std::max(ya, yb));
        // A whole number of rows per band keeps the edges on pixel rows: 5000 rows with 2048 bands
        // allowed give a step of 3 and 1667 bands, the last one cut off at the bottom row.
        const double step = std::max(1.0, std::ceil((last - first) / maxBands));
        const int count = static_cast<int>(std::min(maxBands, std::max(1.0, std::ceil((last - first) / step))));
        for (int i = 0; i <= count; ++i)
            edges.push_back((std::min(first + i * step, last) - device.ty) / device.d);
        // A flipped axis yields descending edges, and the scan below skips each band whose bottom
        // is not greater than its top.
        if (device.d < 0)
            std::reverse(edges.begin(), edges.end());
    }
    else
    {
        // Under a turn or skew a band cannot follow a pixel row, so the height is divided evenly,
        // with the mean scale giving the number of rows.
        const double scale = std::sqrt(std::fabs(device.a * device.d - device.b * device.c));
        const double rows = std::ceil((y1 - y0) * (std::isfinite(scale) && scale > 0 ? scale : 1.0));
        const int bands = static_cast<int>(std::min(maxBands, std::max(1.0, rows)));
        for (int i = 0; i <= bands; ++i)
            edges.push_back(y0 + (y1 - y0) * i / bands);
    }
    const bool winding = dc.m_polyFillMode == MfGdiDeviceContext::WINDING;
    std::vector<std::pair<double, int> > crossings;
    // The spans of the band above, grown downward while the next band has
    // the same ones.
    std::vector<pg::Rect> open;
    const auto flush = [&] {
        for (const pg::Rect& r : open)
            m_region.AddRect(r);
        open.clear();
    };
    for (size_t i = 0; i + 1 < edges.size(); ++i)
    {
        // The middle line stands for the whole band, so a slanted edge becomes a flight of steps.
        const double top = edges[i], bottom = edges[i + 1], y = (top + bottom) / 2;
        if (!(bottom > top))
            continue;
        crossings.clear();
        for (const std::vector<pg::Point>& poly : polygons)
            for (size_t k = 0; k < poly.size(); ++k)
            {
                const pg::Point& a = poly[k];
                const pg::Point& b = poly[(k + 1) % poly.size()];
                // A vertex exactly on y counts with the points on the lesser side, so an outline
                // passing through it crosses once. Horizontal edges have both ends on one side and
                // are skipped, which also keeps the divisor below from being zero.
                if ((a.y <= y) == (b.y <= y))
                    continue;
                // From (0, 0) to (10, 20) with y = 5 the crossing is at x = 2.5, with direction 1.
                crossings.emplace_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y), b.y > a.y ? 1 : -1);
            }
        std::sort(crossings.begin(), crossings.end());
        std::vector<pg::Rect> spans;
        int inside = 0;
        for (size_t k = 0; k + 1 < crossings.size(); ++k)
        {
            // For two nested squares drawn in the same direction, winding counts 1, 2, 1 and fills
            // it all, while the alternate rule counts 1, 2, 3 and leaves the inner square open.
            inside += winding ? crossings[k].second : 1;
            const bool filled = winding ? inside != 0 : (inside % 2) != 0;
            if (!filled || !(crossings[k + 1].first > crossings[k].first))
                continue;
            // Spans that touch make one.
            if (!spans.empty() && spans.back().x + spans.back().w >= crossings[k].first)
                spans.back().w = crossings[k + 1].first - spans.back().x;
            else
                spans.push_back({crossings[k].first, top, crossings[k + 1].first - crossings[k].first, bottom - top});
        }
        bool same = spans.size() == open.size();
        for (size_t k = 0; same && k < spans.size(); ++k)
            same = spans[k].x == open[k].x && spans[k].w == open[k].w;
        // An upright rectangle thus ends as one rectangle however many bands it crosses. A band
        // without spans differs from open ones and flushes them, so shapes with a gap between them
        // are not joined.
        if (same)
            for (pg::Rect& r : open)
                r.h = bottom - r.y;
        else
        {
            flush();
            open = spans;
        }
    }
    // The last spans have no further band to push them out.
    flush();
}

bool iPhoneRegion::IsInfinite() const
{
    const std::vector<pg::Rect>& r = m_region.Rects();
    // Exact comparison suffices, because SetInfinite stores this very constant; once a piece has
    // been cut away the region no longer counts as infinite.
    return r.size() == 1 && r[0].x == iPhoneRectRegion::kInfinite.x && r[0].y == iPhoneRectRegion::kInfinite.y &&
           r[0].w == iPhoneRectRegion::kInfinite.w && r[0].h == iPhoneRectRegion::kInfinite.h;
}

void iPhoneRegion::SetInfinite()
{
    m_region.Reset();
    m_region.AddRect(iPhoneRectRegion::kInfinite);
    m_modified = true;
}

bool iPhoneRegion::operator==(const MfGdiRegion& other) const
{
    return iPhoneRectRegion::AreEqualRegions(m_region, of(other));
}

void iPhoneRegion::Or(MfGdiDeviceContext&, const MfGdiRegion& other)
{
    m_region.Union(of(other));
    m_modified = true;
}

void iPhoneRegion::And(MfGdiDeviceContext&, const MfGdiRegion& other)
{
    m_region.Intersect(of(other));
    m_modified = true;
}

void iPhoneRegion::Xor(MfGdiDeviceContext&, const MfGdiRegion& other)
{
    // The common part must be taken before the union changes m_region. Spans 0 to 10 and 5 to 15
    // share 5 to 10; cutting that from both leaves 0 to 5 and 10 to 15.
    iPhoneRectRegion common;
    common.Copy(m_region);
    common.Intersect(of(other));
    m_region.Union(of(other));
    m_region.SubRegion(common);
    m_modified = true;
}

void iPhoneRegion::Diff(MfGdiDeviceContext&, const MfGdiRegion& other)
{
    m_region.SubRegion(of(other));
    m_modified = true;
}

void iPhoneRegion::Copy(MfGdiDeviceContext&, const MfGdiRegion& other)
{
    m_region.Copy(of(other));
    m_modified = true;
}

void iPhoneRegion::Combine(MfGdiDeviceContext& dc, const MfGdiRegion& other, CombineMode mode)
{
    CombineByMode(dc, other, mode);
}

void iPhoneRegion::Exclude(MfGdiDeviceContext&, const CsRect<double>& r)
{
    m_region.SubRect({r[0], r[1], r[2] - r[0], r[3] - r[1]});
    m_modified = true;
}

void iPhoneRegion::Exclude(MfGdiDeviceContext&, const ChVector<CsRect<double> >& rects)
{
    iPhoneRectRegion list;
    for (uint32_t i = 0; i < rects.m_count; ++i)
    {
        const CsRect<double>& r = rects.m_vector[i];
        list.AddRect({r[0], r[1], r[2] - r[0], r[3] - r[1]});
    }
    m_region.SubRegion(list);
    m_modified = true;
}

void iPhoneRegion::Intersect(MfGdiDeviceContext&, const CsRect<double>& r)
{
    m_region.Intersect(pg::Rect{r[0], r[1], r[2] - r[0], r[3] - r[1]});
    m_modified = true;
}

// Maps both edges and sorts them again, since a negative scale swaps them: with sx -1 and tx 0, a
// span from 2 to 5 becomes x -5, width 3.
void iPhoneRectRegion::Map(double sx, double tx, double sy, double ty)
{
    for (pg::Rect& r : m_rects)
    {
        const double x0 = sx * r.x + tx, x1 = sx * (r.x + r.w) + tx;
        const double y0 = sy * r.y + ty, y1 = sy * (r.y + r.h) + ty;
        r = {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
    }
}

// Rewrites the rectangles so that the region covers the same device area after the mapping
// changes. An infinite or empty region is left as it is, and so is any region when either mapping
// turns or skews or the new scale is nearly zero, which would spoil the division.
void iPhoneRegion::KeepInPlace(const CsMatrix2D<double>& before, const CsMatrix2D<double>& after)
{
    auto axisAligned = [](const CsMatrix2D<double>& m) { return m.m01 == 0 && m.m10 == 0; };
    if (IsInfinite() || m_region.IsEmpty() || !axisAligned(before) || !axisAligned(after) ||
        std::fabs(after.m00) < 1e-12 || std::fabs(after.m11) < 1e-12)
        return;
    // Leaving early for an equal mapping also keeps m_modified from being set without a change.
    if (before.m00 == after.m00 && before.m11 == after.m11 && before.m02 == after.m02 && before.m12 == after.m12)
        return;
    // Device point of the old mapping, back through the new one.
    const double sx = before.m00 / after.m00, tx = (before.m02 - after.m02) / after.m00;
    const double sy = before.m11 / after.m11, ty = (before.m12 - after.m12) / after.m11;
    // With scale 2 before, 4 after and no offsets, x = 10 lay at device 20 and so becomes 5.
    m_region.Map(sx, tx, sy, ty);
    m_modified = true;
}

void iPhoneRegion::Paint(MfGdiDeviceContext& dc) const
{
    // The driver holds the context to paint on, so a region without a driver paints nothing.
    if (m_driver)
        m_driver->PaintRegion(dc, m_region);
}

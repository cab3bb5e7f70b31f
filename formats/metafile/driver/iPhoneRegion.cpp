#include "formats/metafile/driver/iPhoneRegion.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "formats/metafile/driver/iPhoneBrush.h"
#include "formats/metafile/driver/iPhonePen.h"
#include "foundation/base/ChLog.h"
#include "platform/graphics/PgContext.h"

// 2^50 on each side of the origin: far beyond any coordinate of a picture,
// yet small enough that a piece cut from it keeps its edges exactly (whole
// numbers are exact in a double up to 2^53). Half the largest double lost
// them: the band above a rectangle excluded from the whole plane ended at 0.
const pg::Rect iPhoneRectRegion::kInfinite = {-1125899906842624.0, -1125899906842624.0, 2251799813685248.0,
                                              2251799813685248.0};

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

void iPhoneRectRegion::Union(const iPhoneRectRegion& o)
{
    if (IsEmpty())
    {
        Copy(o);
        return;
    }
    if (&o == this)
        return;
    m_rects.insert(m_rects.end(), o.m_rects.begin(), o.m_rects.end());
    capped();
}

void iPhoneRectRegion::Intersect(const pg::Rect& r)
{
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

bool iPhoneRectRegion::AreEqualRegions(const iPhoneRectRegion& a, const iPhoneRectRegion& b)
{
    iPhoneRectRegion ab, ba;
    ab.Copy(a);
    ab.SubRegion(b);
    ba.Copy(b);
    ba.SubRegion(a);
    return ab.IsEmpty() && ba.IsEmpty();
}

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
    return static_cast<const iPhoneRegion&>(r).m_region;
}

void iPhoneRegion::Init(MfGdiDeviceContext&, const ChVector<CsRect<double> >& rects)
{
    m_region.Reset();
    for (uint32_t i = 0; i < rects.m_count; ++i)
    {
        const CsRect<double>& r = rects.m_vector[i];
        m_region.AddRect({r[0], r[1], r[2] - r[0], r[3] - r[1]});
    }
    m_modified = true;
}

void iPhoneRegion::Init(MfGdiDeviceContext&, const MfGdiPath&) {}

bool iPhoneRegion::IsInfinite() const
{
    const std::vector<pg::Rect>& r = m_region.Rects();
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

void iPhoneRectRegion::Map(double sx, double tx, double sy, double ty)
{
    for (pg::Rect& r : m_rects)
    {
        const double x0 = sx * r.x + tx, x1 = sx * (r.x + r.w) + tx;
        const double y0 = sy * r.y + ty, y1 = sy * (r.y + r.h) + ty;
        r = {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
    }
}

void iPhoneRegion::KeepInPlace(const CsMatrix2D<double>& before, const CsMatrix2D<double>& after)
{
    auto axisAligned = [](const CsMatrix2D<double>& m) { return m.m01 == 0 && m.m10 == 0; };
    if (IsInfinite() || m_region.IsEmpty() || !axisAligned(before) || !axisAligned(after) ||
        std::fabs(after.m00) < 1e-12 || std::fabs(after.m11) < 1e-12)
        return;
    if (before.m00 == after.m00 && before.m11 == after.m11 && before.m02 == after.m02 && before.m12 == after.m12)
        return;
    // Device point of the old mapping, back through the new one.
    const double sx = before.m00 / after.m00, tx = (before.m02 - after.m02) / after.m00;
    const double sy = before.m11 / after.m11, ty = (before.m12 - after.m12) / after.m11;
    m_region.Map(sx, tx, sy, ty);
    m_modified = true;
}

void iPhoneRegion::Paint(MfGdiDeviceContext& dc) const
{
    if (m_driver)
        m_driver->PaintRegion(dc, m_region);
}

#pragma once
#include <vector>

#include "formats/metafile/MfGdiObject.h"
#include "platform/graphics/PgTypes.h"

class MfiPhoneGdiDeviceDriver;
namespace pg {
class Context;
}

// A region as an ordered list of rectangles (x, y, width, height) whose union
// it is. Rectangles may overlap and are never merged; the infinite region is
// the list holding only the infinite rectangle.
class iPhoneRectRegion
{
public:
    // At most this many rectangles: an operation that would exceed it keeps
    // the bounding box instead.
    static constexpr size_t kMaxRects = 10000;
    static const pg::Rect kInfinite;

    void AddRect(const pg::Rect& r);
    void Reset() { m_rects.clear(); }
    bool IsEmpty() const { return m_rects.empty(); }
    void Copy(const iPhoneRectRegion& o) { m_rects = o.m_rects; }
    void Union(const iPhoneRectRegion& o);
    void Intersect(const pg::Rect& r);
    void Intersect(const iPhoneRectRegion& o);
    void SubRect(const pg::Rect& s);
    void SubRegion(const iPhoneRectRegion& o);
    static bool AreEqualRegions(const iPhoneRectRegion& a, const iPhoneRectRegion& b);
    // One closed rectangle figure per rectangle.
    void FillPath(pg::Context& c) const;

    const std::vector<pg::Rect>& Rects() const { return m_rects; }
    // Every rectangle through x' = sx * x + tx, y' = sy * y + ty (kept with
    // a positive width and height).
    void Map(double sx, double tx, double sy, double ty);
    // The intersection, or false when the two share no area.
    static bool Intersection(const pg::Rect& a, const pg::Rect& b, pg::Rect& out);

private:
    void capped();
    std::vector<pg::Rect> m_rects;
};

class iPhoneRegion : public MfGdiRegion
{
public:
    explicit iPhoneRegion(MfiPhoneGdiDeviceDriver* driver) : m_driver(driver), m_modified(true) {}
    iPhoneRegion(const iPhoneRegion&) = default;
    iPhoneRegion& operator=(const iPhoneRegion&) = delete;

    void SelectInto(MfGdiDeviceContext& dc) const override;
    void Init(MfGdiDeviceContext& dc, const ChVector<CsRect<double> >& rects) override;
    // Regions from paths are not made: the region stays empty.
    void Init(MfGdiDeviceContext& dc, const MfGdiPath& path) override;
    bool IsInfinite() const override;
    void SetInfinite() override;
    bool operator==(const MfGdiRegion& other) const override;
    void Or(MfGdiDeviceContext& dc, const MfGdiRegion& other) override;
    void And(MfGdiDeviceContext& dc, const MfGdiRegion& other) override;
    void Xor(MfGdiDeviceContext& dc, const MfGdiRegion& other) override;
    void Diff(MfGdiDeviceContext& dc, const MfGdiRegion& other) override;
    void Copy(MfGdiDeviceContext& dc, const MfGdiRegion& other) override;
    void Combine(MfGdiDeviceContext& dc, const MfGdiRegion& other, CombineMode mode) override;
    void Exclude(MfGdiDeviceContext& dc, const CsRect<double>& rect) override;
    void Exclude(MfGdiDeviceContext& dc, const ChVector<CsRect<double> >& rects) override;
    void Intersect(MfGdiDeviceContext& dc, const CsRect<double>& rect) override;
    // Followed where both transforms only scale and move (no turn or shear).
    void KeepInPlace(const CsMatrix2D<double>& before, const CsMatrix2D<double>& after) override;
    // Fills with the brush and outlines with the pen of the context, in the
    // platform context's current transform and colours.
    void Paint(MfGdiDeviceContext& dc) const override;
    void Invert(MfGdiDeviceContext&) const override {}
    MfGdiRegion* clone() const override { return new iPhoneRegion(*this); }

    void SetModified(bool m) { m_modified = m; }
    bool WasModified() const { return m_modified; }
    const iPhoneRectRegion& Rects() const { return m_region; }
    iPhoneRectRegion& Rects() { return m_region; }

private:
    static const iPhoneRectRegion& of(const MfGdiRegion& r);

    MfiPhoneGdiDeviceDriver* m_driver;
    iPhoneRectRegion m_region;
    bool m_modified;
};

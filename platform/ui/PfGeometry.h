#pragma once
#include "platform/graphics/PgTypes.h"

// Geometry of the view layer: points and rectangles of pg, sizes, and the
// rectangle and transform arithmetic views and layers share.
namespace pf {

struct Size
{
    double w = 0, h = 0;
    bool operator==(const Size& o) const { return w == o.w && h == o.h; }
    bool operator!=(const Size& o) const { return !(*this == o); }
};

bool rectsEqual(const pg::Rect& a, const pg::Rect& b);
bool rectIsEmpty(const pg::Rect& r);
// Both empty when they do not overlap.
pg::Rect rectIntersection(const pg::Rect& a, const pg::Rect& b);
// An empty rectangle does not count.
pg::Rect rectUnion(const pg::Rect& a, const pg::Rect& b);
bool rectContains(const pg::Rect& r, pg::Point p);
// The bounding box of the rectangle's four corners through m.
pg::Rect applyToRect(const pg::Affine& m, const pg::Rect& r);
// False (and identity) for a singular matrix.
bool invert(const pg::Affine& m, pg::Affine& out);
bool isIdentity(const pg::Affine& m);
pg::Affine rotation(double radians);

} // namespace pf

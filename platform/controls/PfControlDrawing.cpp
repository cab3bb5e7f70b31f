/*
 * Traces a closed rectangle with round corners into the caller's current path and leaves filling
 * to the caller.
 */
#include "platform/controls/PfControlDrawing.h"

#include <algorithm>

#include "platform/graphics/PgContext.h"

namespace pf {
namespace controldrawing {

void addRoundedRect(pg::Context& c, const pg::Rect& r, double radius)
{
    // Capped at half the shorter side: a 40 by 10 rectangle asked for 8 gets 5.
    radius = std::max(0.0, std::min(radius, std::min(r.w, r.h) / 2));
    c.moveTo(r.x + radius, r.y);
    c.addArcToPoint(r.x + r.w, r.y, r.x + r.w, r.y + r.h, radius);
    c.addArcToPoint(r.x + r.w, r.y + r.h, r.x, r.y + r.h, radius);
    c.addArcToPoint(r.x, r.y + r.h, r.x, r.y, radius);
    c.addArcToPoint(r.x, r.y, r.x + r.w, r.y, radius);
    c.closePath();
}

} // namespace controldrawing
} // namespace pf

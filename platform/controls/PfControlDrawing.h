#pragma once
#include "platform/graphics/PgTypes.h"

namespace pg {
class Context;
}

namespace pf {
namespace controldrawing {

// Adds a rectangle with round corners of the radius to the current path.
void addRoundedRect(pg::Context& c, const pg::Rect& r, double radius);

} // namespace controldrawing
} // namespace pf

#pragma once
#include <vector>

#include "platform/graphics/PgTypes.h"
#include "platform/ui/PfGeometry.h"
#include "platform/ui/PfImage.h"

namespace pg {
class Context;
}

// The kit's drawing helpers on a 2-D context, in its current user space.
// Path builders only add to the current path; painters paint. Angles are
// degrees as the arc call measures them (in a view's flipped space 90 points
// down); arcs run with rising angles unless stated. Radii given as unsigned
// short are whole numbers.
namespace GuiUtilities {

// Path builders.
// Corner radii half the oval sizes; a zero oval size adds the plain
// rectangle. The context's state is left as it was, the path added.
void CGContextAddRoundedRect(pg::Context& c, const pg::Rect& rect, float ovalWidth, float ovalHeight);
void CGContextDrawSmoothedRectPath(pg::Context& c, const pg::Rect& rect, unsigned short r);
void CGContextDrawSmoothedEquilTriangleBottom(pg::Context& c, const pg::Rect& rect, unsigned short r);
void CGContextDrawSmoothedEquilTriangleRight(pg::Context& c, const pg::Rect& rect, unsigned short r);

// Painters.
// The glossy finish in (0, 0, rect width, rect height), whatever the
// rectangle's origin; the fill colour is opaque white afterwards.
void CGContextDrawSystemGloss(pg::Context& c, const pg::Rect& rect, int r, float topAlpha, float bottomAlpha);
// A gradient from top colour at min y to bottom colour at max y, not
// extended and not clipped.
void CGContextDrawHorizontalGradient(pg::Context& c, const pg::Rect& rect, const pg::Rgba& top,
                                     const pg::Rgba& bottom);
// The blue round selection handle in a 26 x 26 box, with a stem of the
// length when it is above 0. Its clip stays in force.
void CGContextDrawSelectionMarkerHead(pg::Context& c, pf::Size shadowOffset, float length);
void CGContextDrawGreenSelectionMarkerHead(pg::Context& c, pf::Size shadowOffset);
// A 12 x 12 two-grey checkered pattern.
pg::PatternRef CreateCGCheckeredColor();
void checkeredPatternCallback(pg::Context& c);

// Images.
// The string in the 18-point system font, in black on clear, at the
// screen's scale, exactly the string's size.
pf::ImageRef GetImageForString(const std::u16string& text);
// The image one point below the top of a canvas one point taller, with a
// slate shadow one point above it.
pf::ImageRef GetShadowedImage(const pf::ImageRef& image);

// Geometry.
pg::Rect CGRectScale(const pg::Rect& r, float f);
pg::Rect CGRectUnscale(const pg::Rect& r, float f);
// Into the first four elements (the vector must hold four): top, bottom,
// left and right edge midpoints.
void CGRectGetMiddlePoints(const pg::Rect& r, std::vector<pg::Point>& points);
// Into the first four elements: top-left, top-right, bottom-left,
// bottom-right.
void CGRectGetCornerPoints(const pg::Rect& r, std::vector<pg::Point>& points);

} // namespace GuiUtilities

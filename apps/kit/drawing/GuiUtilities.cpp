/*
 * Extends the caller's current path with rounded shapes, paints ready-made finishes, renders small
 * images and works out points of rectangles. The path builders share one arc helper in degrees and
 * leave filling or clipping to the caller; the gloss painter reuses the smoothed rectangle both
 * for its ring and as a clip. The blue and green handles meet in one head painter. The two image
 * makers open an image context, draw, take the image and close the context, in that order.
 */
#include "apps/kit/drawing/GuiUtilities.h"

#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfTextDrawing.h"
#include "platform/ui/PfWindow.h"

#include <cmath>

namespace GuiUtilities {

namespace {

constexpr double kPi = 3.14159265358979323846;

double radians(double degrees)
{
    return degrees * kPi / 180;
}

// With the last argument false the angles rise, so 180 to -90 sweeps a quarter turn, on to 270. A
// path that has a current point is joined to the arc's start by a straight line, which is how the
// shapes below get their sides.
void arc(pg::Context& c, double cx, double cy, double r, double fromDegrees, double toDegrees)
{
    c.addArc(cx, cy, r, radians(fromDegrees), radians(toDegrees), false);
}

const pg::Rgba kWhite{1, 1, 1, 1};

} // namespace

void CGContextAddRoundedRect(pg::Context& c, const pg::Rect& rect, float ovalWidth, float ovalHeight)
{
    // The oval sizes are divisors below, so a zero must leave here.
    if (ovalWidth == 0 || ovalHeight == 0)
    {
        c.addRect(rect);
        return;
    }
    const double minX = std::min(rect.x, rect.x + rect.w), minY = std::min(rect.y, rect.y + rect.h);
    c.save();
    c.translateCTM(minX, minY);
    // In units of the oval every corner is a circle of radius 0.5. A 30 x 40 rectangle with 8 x 8
    // ovals becomes 3.75 x 5, and the path starts at (3.75, 2.5), the middle of the right side.
    c.scaleCTM(ovalWidth, ovalHeight);
    const double fw = std::fabs(rect.w) / ovalWidth, fh = std::fabs(rect.h) / ovalHeight;
    c.moveTo(fw, fh / 2);
    c.addArcToPoint(fw, fh, fw / 2, fh, 0.5);
    c.addArcToPoint(0, fh, 0, fh / 2, 0.5);
    c.addArcToPoint(0, 0, fw / 2, 0, 0.5);
    c.addArcToPoint(fw, 0, fw, fh / 2, 0.5);
    c.closePath();
    // The points were transformed as they were added, so dropping the scale does not move them.
    c.restore();
}

void CGContextDrawSmoothedRectPath(pg::Context& c, const pg::Rect& rect, unsigned short r)
{
    const double x = rect.x, y = rect.y, w = rect.w, h = rect.h;
    // Starts past the corner so that the joining lines lie along the sides: for {10, 20, 30, 40}
    // and r 5, from (15, 20) to the first arc at (35, 20). At r 0 each arc shrinks to its corner.
    c.moveTo(x + r, y);
    arc(c, x + w - r, y + r, r, -90, 0);
    arc(c, x + w - r, y + h - r, r, 0, 90);
    arc(c, x + r, y + h - r, r, 90, 180);
    arc(c, x + r, y + r, r, 180, -90);
    c.closePath();
}

// There is no moveTo: the first arc opens the shape, so a current point left in the path would be
// joined to it by a line.
void CGContextDrawSmoothedEquilTriangleBottom(pg::Context& c, const pg::Rect& rect, unsigned short r)
{
    const double x = rect.x, y = rect.y, w = rect.w, h = rect.h;
    arc(c, x + r, y + r, r, -180, -120);
    arc(c, x + w - r, y + r, r, -60, 0);
    // The tip ends 2 short of the far edge: with h 30 and r 4 its centre is at y 24 and its lowest
    // point at 28.
    arc(c, x + w / 2, y + h - r - 2, r, 60, 120);
    c.closePath();
}

void CGContextDrawSmoothedEquilTriangleRight(pg::Context& c, const pg::Rect& rect, unsigned short r)
{
    const double x = rect.x, y = rect.y, w = rect.w, h = rect.h;
    arc(c, x + r, y + r, r, -150, -90);
    arc(c, x + w - r - 2, y + h / 2, r, -30, 30);
    arc(c, x + r, y + h - r, r, 90, 150);
    c.closePath();
}

void CGContextDrawSystemGloss(pg::Context& c, const pg::Rect& rect, int r, float topAlpha, float bottomAlpha)
{
    const double w = rect.w, h = rect.h;
    // A radius below 2 would make the inner one negative: it is 0 then
    // (an unsigned wrap would draw arcs thousands of points wide).
    const unsigned short outer = (unsigned short)std::max(0, std::min(r, 65535));
    const unsigned short inner = (unsigned short)std::max(0, std::min(r - 2, 65535));
    const pg::Rect innerRect{2, 2, w - 4, h - 4};
    // Drops any path the caller left, which the even-odd fill would otherwise count. Of the two
    // nested rectangles that fill keeps the band between them, a frame 2 wide.
    c.beginPath();
    CGContextDrawSmoothedRectPath(c, pg::Rect{0, 0, w, h}, outer);
    CGContextDrawSmoothedRectPath(c, innerRect, inner);
    c.setFillColor(kWhite);
    c.drawPath(pg::DrawMode::EoFill);

    c.save();
    // The ellipse reaches from -0.2 h to 0.23 h, so its curved lower edge bounds the gloss. The
    // gradient runs on to 0.3 h and is cut off before it gets to bottomAlpha.
    c.addEllipseInRect(pg::Rect{-0.2 * w, -0.2 * h, 1.4 * w, 0.43 * h});
    c.clip();
    CGContextDrawSmoothedRectPath(c, innerRect, inner);
    c.clip();
    c.drawLinearGradient(pg::Gradient(pg::Rgba{1, 1, 1, topAlpha}, pg::Rgba{1, 1, 1, bottomAlpha}),
                         pg::Point{0, 0}, pg::Point{0, 0.3 * h}, false, false);
    c.restore();
    c.setFillColor(kWhite);
}

// Only the rectangle's y range counts; its x and width are not used, so a caller that wants just
// the rectangle painted clips first.
void CGContextDrawHorizontalGradient(pg::Context& c, const pg::Rect& rect, const pg::Rgba& top,
                                     const pg::Rgba& bottom)
{
    const double minY = std::min(rect.y, rect.y + rect.h), maxY = std::max(rect.y, rect.y + rect.h);
    c.drawLinearGradient(pg::Gradient(top, bottom), pg::Point{0, minY}, pg::Point{0, maxY}, false, false);
}

namespace {

void markerHead(pg::Context& c, pf::Size shadowOffset, const pg::Rgba& top, const pg::Rgba& bottom)
{
    const pg::Rect d{6.25, 6.25, 13.5, 13.5};
    c.save();
    c.setShadow(pg::Point{shadowOffset.w, shadowOffset.h}, 2.5, pg::Rgba{0, 0, 0, 1});
    c.setFillColor(kWhite);
    c.fillEllipseInRect(d);
    c.restore();
    c.beginPath();
    c.addEllipseInRect(pg::Rect{7.5, 7.5, 11, 11});
    c.clip();
    // The first stop at 0.25 keeps the top colour plain down to y 10.25, that is 7.5 + 0.25 * 11.
    c.drawLinearGradient(pg::Gradient({{0.25, top}, {1, bottom}}), pg::Point{0, 7.5}, pg::Point{0, 18.5}, true,
                         true);
}

} // namespace

void CGContextDrawSelectionMarkerHead(pg::Context& c, pf::Size shadowOffset, float length)
{
    // The stem goes first: the head must cover its upper part, and the head's clip would cut it
    // off afterwards. It starts at the disc's top, so only what exceeds 13.5 of the length shows
    // below the head.
    if (length > 0)
    {
        c.setFillColor(pg::Rgba{0.26, 0.42, 0.95, 1});
        c.fillRect(pg::Rect{12, 6.25, 2, length});
    }
    markerHead(c, shadowOffset, pg::Rgba{0.11, 0.43, 0.95, 1}, pg::Rgba{0, 0.18, 0.5, 1});
}

void CGContextDrawGreenSelectionMarkerHead(pg::Context& c, pf::Size shadowOffset)
{
    markerHead(c, shadowOffset, pg::Rgba{0.11, 0.95, 0.43, 1}, pg::Rgba{0, 0.5, 0.18, 1});
}

void checkeredPatternCallback(pg::Context& c)
{
    const pg::Rgba light{0.94, 0.94, 0.937254, 1}, dark{0.65, 0.69, 0.75, 1};
    c.setFillColor(light);
    c.fillRect(pg::Rect{0, 0, 6, 6});
    c.fillRect(pg::Rect{6, 6, 6, 6});
    c.setFillColor(dark);
    c.fillRect(pg::Rect{6, 0, 6, 6});
    c.fillRect(pg::Rect{0, 6, 6, 6});
}

pg::PatternRef CreateCGCheckeredColor()
{
    // The cell is as large as the four squares the callback fills, so repeated cells meet without
    // gaps.
    return pg::Pattern::create(pg::Rect{0, 0, 12, 12}, checkeredPatternCallback);
}

pf::ImageRef GetImageForString(const std::u16string& text)
{
    const pf::Font font = pf::Font::systemFontOfSize(18);
    // Without a width limit, word wrapping has no edge to break a line at.
    const pf::Size size = pf::TextDrawing::measure(text, font, INFINITY, pf::LineBreakMode::WordWrap);
    if (!pf::ImageContext::begin(size, false, pf::Screen::main().scale()))
        return nullptr;
    pg::Context* c = pg::currentContext();
    if (c)
        pf::TextDrawing::draw(*c, text, pg::Rect{0, 0, size.w, size.h}, font, pf::Color{0, 0, 0, 1},
                              pf::LineBreakMode::WordWrap, pf::TextAlignment::Left);
    // The image has to be taken before end closes the context it comes from.
    pf::ImageRef image = pf::ImageContext::imageFromCurrentContext();
    pf::ImageContext::end();
    return image;
}

pf::ImageRef GetShadowedImage(const pf::ImageRef& image)
{
    if (!image)
        return nullptr;
    const pf::Size s = image->size();
    if (!pf::ImageContext::begin(pf::Size{s.w, s.h + 1}, false, image->scale()))
        return nullptr;
    if (pg::Context* c = pg::currentContext())
    {
        c->setShadow(pg::Point{0, 1}, 0.1, pg::Rgba{0.24, 0.29, 0.35, 1});
        // Flipped: y up from the canvas's bottom, so the picture's rect
        // (0, 0, w, h) leaves the top point free, and the bitmap draws
        // upright where y points up.
        c->translateCTM(0, s.h + 1);
        c->scaleCTM(1, -1);
        c->drawImage(pg::Rect{0, 0, s.w, s.h}, image->bitmap().get());
    }
    pf::ImageRef out = pf::ImageContext::imageFromCurrentContext();
    pf::ImageContext::end();
    return out;
}

pg::Rect CGRectScale(const pg::Rect& r, float f)
{
    return pg::Rect{r.x * f, r.y * f, r.w * f, r.h * f};
}

// Undoes CGRectScale for the same factor, which must not be 0.
pg::Rect CGRectUnscale(const pg::Rect& r, float f)
{
    return pg::Rect{r.x / f, r.y / f, r.w / f, r.h / f};
}

void CGRectGetMiddlePoints(const pg::Rect& r, std::vector<pg::Point>& p)
{
    // A longer vector keeps its size and its elements after the fourth.
    if (p.size() < 4)
        p.resize(4);
    const double minX = std::min(r.x, r.x + r.w), maxX = std::max(r.x, r.x + r.w);
    const double minY = std::min(r.y, r.y + r.h), maxY = std::max(r.y, r.y + r.h);
    const double midX = (minX + maxX) / 2, midY = (minY + maxY) / 2;
    p[0] = pg::Point{midX, minY};
    p[1] = pg::Point{midX, maxY};
    p[2] = pg::Point{minX, midY};
    p[3] = pg::Point{maxX, midY};
}

// The corners come row by row, not around the outline: p[1] to p[2] is a diagonal, so joining them
// in order does not trace the rectangle.
void CGRectGetCornerPoints(const pg::Rect& r, std::vector<pg::Point>& p)
{
    if (p.size() < 4)
        p.resize(4);
    const double minX = std::min(r.x, r.x + r.w), maxX = std::max(r.x, r.x + r.w);
    const double minY = std::min(r.y, r.y + r.h), maxY = std::max(r.y, r.y + r.h);
    p[0] = pg::Point{minX, minY};
    p[1] = pg::Point{maxX, minY};
    p[2] = pg::Point{minX, maxY};
    p[3] = pg::Point{maxX, maxY};
}

} // namespace GuiUtilities

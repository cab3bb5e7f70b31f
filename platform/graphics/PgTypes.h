#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

// Value types of the platform 2-D graphics layer.
namespace pg {

struct Point
{
    double x = 0, y = 0;
};

struct Rect
{
    double x = 0, y = 0, w = 0, h = 0;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine
{
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this then o: o applied after this.
    Affine then(const Affine& o) const
    {
        return {a * o.a + b * o.c,  a * o.b + b * o.d,  c * o.a + d * o.c,
                c * o.b + d * o.d,  tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
    }
    static Affine translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
};

// Components 0 to 1, not premultiplied.
struct Rgba
{
    double r = 0, g = 0, b = 0, a = 0;
};

enum class LineJoin
{
    Miter,
    Round,
    Bevel,
};

enum class LineCap
{
    Butt,
    Round,
    Square,
};

enum class DrawMode
{
    Fill,
    EoFill,
    Stroke,
    FillStroke,
    EoFillStroke,
};

// The largest side of a decoded image.
const int kMaxImageSide = 16384;

class Image;
class Path;
class Gradient;
class Pattern;
class Font;
class Context;

using ImageRef = std::shared_ptr<const Image>;
using GradientRef = std::shared_ptr<const Gradient>;
using PatternRef = std::shared_ptr<const Pattern>;
using FontRef = std::shared_ptr<const Font>;

} // namespace pg

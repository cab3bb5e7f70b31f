#pragma once
#include <vector>

#include "platform/graphics/PgTypes.h"

namespace pg {

// A mutable path of straight and cubic segments in user coordinates. Arcs are
// stored as cubic curves.
class Path
{
public:
    enum class Op : uint8_t
    {
        Move,
        Line,
        Curve,
        Close,
    };
    struct Element
    {
        Op op;
        Point p[3];
    };

    bool isEmpty() const { return m_elements.empty(); }
    // False when there is no current point.
    bool currentPoint(Point& p) const;

    void moveTo(double x, double y, const Affine* m = nullptr);
    void lineTo(double x, double y, const Affine* m = nullptr);
    void curveTo(double x1, double y1, double x2, double y2, double x3, double y3, const Affine* m = nullptr);
    // A circular arc about (cx, cy) from angle start to end (radians),
    // decreasing angles when clockwise; joined by a line to the current point
    // when there is one. m maps the arc's space into the path's.
    void addArc(double cx, double cy, double r, double start, double end, bool clockwise,
                const Affine* m = nullptr);
    void addRect(const Rect& r, const Affine* m = nullptr);
    void addEllipseInRect(const Rect& r, const Affine* m = nullptr);
    void closeSubpath();
    void clear();

    const std::vector<Element>& elements() const { return m_elements; }
    // The box of every point and control point; empty at (0, 0) for an
    // empty path.
    Rect bounds() const;

private:
    std::vector<Element> m_elements;
    Point m_current;
    Point m_start;
    bool m_hasCurrent = false;
};

} // namespace pg

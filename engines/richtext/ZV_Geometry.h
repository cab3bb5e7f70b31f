#pragma once
#include <algorithm>
#include <cstdint>

namespace ORX {
namespace RTEngine {

// The coordinate spaces of the layout: 0 page twips, 1 layout twips of a
// story, 2 paginated twips, 3 view pixels. Carried as a template argument so
// that values of two spaces never mix.
enum ZV_SpaceID
{
    kPageSpace = 0,
    kLayoutSpace = 1,
    kPaginatedSpace = 2,
    kViewSpace = 3
};

template <ZV_SpaceID S, class T = int>
class Rectangle;

template <ZV_SpaceID S, class T = int>
class Point
{
public:
    Point() : x(0), y(0) {}
    Point(T px, T py) : x(px), y(py) {}

    // All four edges inclusive.
    bool isInside(const Rectangle<S, T>& r) const
    {
        return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
    }
    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Point& other) const { return !(*this == other); }

    T x;
    T y;
};

// Always normalised: left <= right, top <= bottom.
template <ZV_SpaceID S, class T>
class Rectangle
{
public:
    Rectangle() : left(0), top(0), right(0), bottom(0) {}
    Rectangle(T l, T t, T r, T b) : left(l), top(t), right(r), bottom(b) { normalise(); }
    Rectangle(const Point<S, T>& a, const Point<S, T>& b) : left(a.x), top(a.y), right(b.x), bottom(b.y)
    {
        normalise();
    }
    Rectangle(const Point<S, T>& p, T width, T height) : left(p.x), top(p.y), right(p.x + width), bottom(p.y + height)
    {
        normalise();
    }
    // The same four numbers in another space that shares the unit.
    template <ZV_SpaceID O>
    explicit Rectangle(const Rectangle<O, T>& other)
        : left(other.left), top(other.top), right(other.right), bottom(other.bottom)
    {
        normalise();
    }

    T Width() const { return right - left; }
    T Height() const { return bottom - top; }
    Point<S, T> TopLeft() const { return Point<S, T>(left, top); }
    Point<S, T> BottomRight() const { return Point<S, T>(right, bottom); }

    Rectangle shift(const Point<S, T>& by) const { return shift(by.x, by.y); }
    Rectangle shift(T dx, T dy) const { return Rectangle(left + dx, top + dy, right + dx, bottom + dy); }
    // The intersection; (0, 0, 0, 0) when the two do not meet. Rectangles
    // that only touch give a zero-width or zero-height one on the edge.
    Rectangle commonRectangle(const Rectangle& o) const
    {
        if (o.bottom < top || bottom < o.top || o.right < left || right < o.left)
            return Rectangle();
        return Rectangle(std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                         std::min(bottom, o.bottom));
    }
    bool operator==(const Rectangle& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const Rectangle& o) const { return !(*this == o); }

    T left;
    T top;
    T right;
    T bottom;

private:
    void normalise()
    {
        if (right < left)
            std::swap(left, right);
        if (bottom < top)
            std::swap(top, bottom);
    }
};

} // namespace RTEngine
} // namespace ORX

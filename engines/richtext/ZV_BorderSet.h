#pragma once
#include <cstdint>

#include "engines/richtext/ZV_Color.h"

namespace ORX {
namespace RTEngine {

// One border line: width in twips, style (0 no line, otherwise the Word line
// style: 1 single, 3 double, 6 dotted, ...; 253 draws no line either) and
// colour.
struct ZV_Border
{
    ZV_Border() : width(0), style(0), space(0) {}
    ZV_Border(int32_t w, int32_t s, const ZV_Color& c) : width(w), style(s), color(c), space(0) {}
    bool operator==(const ZV_Border& other) const
    {
        return width == other.width && style == other.style && color == other.color && space == other.space;
    }
    bool operator!=(const ZV_Border& other) const { return !(*this == other); }
    // Whether a line is drawn.
    bool drawn() const { return style != 0 && style != 253; }
    // The parallel lines drawn: two of a double border, three of a triple,
    // a line's width apart; one of every other style.
    int lines() const { return style == 3 ? 2 : style == 10 ? 3 : 1; }
    // The room the lines and the gaps between them take across the edge.
    int32_t thickness() const { return width * (2 * lines() - 1); }

    int32_t width;
    int32_t style;
    ZV_Color color;
    // Paragraph borders: the distance from the text, in twips.
    int32_t space;
};

class ZV_iBorderSet
{
public:
    virtual ZV_Border GetBorder_Top() const = 0;
    virtual ZV_Border GetBorder_Right() const = 0;
    virtual ZV_Border GetBorder_Bottom() const = 0;
    virtual ZV_Border GetBorder_Left() const = 0;

protected:
    ~ZV_iBorderSet() {}
};

// The four borders of a paragraph, cell, row or picture.
class ZV_BorderSet : public ZV_iBorderSet
{
public:
    ZV_Border GetBorder_Top() const override { return top; }
    ZV_Border GetBorder_Right() const override { return right; }
    ZV_Border GetBorder_Bottom() const override { return bottom; }
    ZV_Border GetBorder_Left() const override { return left; }

    ZV_Border top;
    ZV_Border right;
    ZV_Border bottom;
    ZV_Border left;

    bool operator==(const ZV_BorderSet& other) const
    {
        return top == other.top && right == other.right && bottom == other.bottom && left == other.left;
    }
    bool any() const { return top.drawn() || right.drawn() || bottom.drawn() || left.drawn(); }
};

} // namespace RTEngine
} // namespace ORX

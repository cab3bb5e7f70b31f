#pragma once
#include <cstdint>

#include "engines/richtext/ZV_Color.h"

namespace ORX {
namespace RTEngine {

// One border line: width in twips, style (0 no line, 1 a line; cells carry
// the model's code, where 253 draws no line either) and colour.
struct ZV_Border
{
    ZV_Border() : width(0), style(0) {}
    ZV_Border(int32_t w, int32_t s, const ZV_Color& c) : width(w), style(s), color(c) {}
    bool operator==(const ZV_Border& other) const
    {
        return width == other.width && style == other.style && color == other.color;
    }

    int32_t width;
    int32_t style;
    ZV_Color color;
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
};

} // namespace RTEngine
} // namespace ORX

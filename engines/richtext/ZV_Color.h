#pragma once
#include <cstdint>

namespace ORX {
namespace RTEngine {

// A colour of the layout: red, green, blue and alpha bytes; opaque black by
// default.
struct ZV_Color
{
    ZV_Color() : red(0), green(0), blue(0), alpha(255) {}
    ZV_Color(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : red(r), green(g), blue(b), alpha(a) {}
    bool operator==(const ZV_Color& other) const
    {
        return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
    }
    bool operator!=(const ZV_Color& other) const { return !(*this == other); }

    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t alpha;
};

} // namespace RTEngine
} // namespace ORX

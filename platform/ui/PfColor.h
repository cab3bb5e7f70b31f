#pragma once
#include <string>

#include "platform/graphics/PgTypes.h"

namespace pf {

// A colour with components 0 to 1, not premultiplied.
struct Color
{
    double r = 0, g = 0, b = 0, a = 1;
    static Color white(double w, double alpha = 1) { return Color{w, w, w, alpha}; }
    static Color clear() { return Color{0, 0, 0, 0}; }
    Color withAlpha(double alpha) const { return Color{r, g, b, alpha}; }
    pg::Rgba rgba() const { return pg::Rgba{r, g, b, a}; }
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    // "#RRGGBB", "#RRGGBBAA" or a name (black, white, red, green, blue,
    // yellow, gray, lightgray, darkgray, orange, purple, brown, cyan,
    // magenta, clear); false for anything else.
    static bool parse(const std::string& text, Color& out);
};

} // namespace pf

/*
 * Rounds each side to whole pixels: 33.3 points at scale 2 give 66.6, then 67.1, then 67.
 */
#include "apps/kit/base/ZVSizeValue.h"

#include <cmath>

namespace {

uint32_t wholePixels(double side, double scale)
{
    const float product = float(side) * float(scale);
    // A product that is not a number fails the test v > 0 and gives 0.
    const double v = double(product) + 0.5;
    // Negative, not finite or beyond 32 bits: clamped, never undefined.
    if (!(v > 0))
        return 0;
    if (v >= 4294967295.0)
        return 0xFFFFFFFFu;
    return uint32_t(std::floor(v));
}

} // namespace

ZVSize ZVSizeFromCGSize(pf::Size size, double scale)
{
    return ZVSize{wholePixels(size.w, scale), wholePixels(size.h, scale)};
}

/*
 * Converts between twips and pixels in double precision, then rounds or truncates and clamps the
 * result into int range. Both directions use the current scale, so a change through SetScaleFactor
 * affects the next conversion.
 */
#include "engines/richtext/ZV_iPhoneTwipsPixelsMapper.h"

#include <cmath>
#include <limits>

namespace ORX {
namespace RTEngine {

namespace {

// Into int range; NaN to 0.
int clampToInt(double v)
{
    // Only NaN differs from itself; it must go first, since it would fail both range tests and
    // reach the cast.
    if (!(v == v))
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

} // namespace

void ZV_iPhoneTwipsPixelsMapper::SetScaleFactor(float scale)
{
    if (std::isfinite(scale) && scale > 0.0f)
        m_scale = scale;
}

int ZV_iPhoneTwipsPixelsMapper::twipsToPixels(int twips, bool flag) const
{
    // 30 twips at scale 1 give 1.5: 1 with the flag, 2 without.
    const double v = static_cast<double>(twips) / 20.0 * static_cast<double>(m_scale);
    return clampToInt(flag ? std::trunc(v) : std::round(v));
}

int ZV_iPhoneTwipsPixelsMapper::pixelsToTwips(int pixels, bool flag) const
{
    const double v = static_cast<double>(pixels) * 20.0 / static_cast<double>(m_scale);
    return clampToInt(flag ? std::trunc(v) : std::round(v));
}

} // namespace RTEngine
} // namespace ORX

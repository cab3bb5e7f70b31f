#pragma once
#include <cstdint>

namespace ORX {
namespace PZX_Engine {

// DrawingML value types as the model keeps them: a point (coordinates in
// EMU, each within +-27273042316900), a positive size (0..27273042316900
// EMU each), a ratio kept as written (numerator and denominator, not
// reduced) and a scale of two ratios.
struct ST_Point2D
{
    static const int64_t kLimit = 27273042316900LL;
    int64_t x = 0;
    int64_t y = 0;
};

struct ST_PositiveSize2D
{
    static const uint64_t kLimit = 27273042316900ULL;
    uint64_t cx = 0;
    uint64_t cy = 0;
};

struct ST_Ratio
{
    int64_t n = 0;
    int64_t d = 0;
};

struct ST_Scale2D
{
    ST_Ratio sx;
    ST_Ratio sy;
};

} // namespace PZX_Engine
} // namespace ORX

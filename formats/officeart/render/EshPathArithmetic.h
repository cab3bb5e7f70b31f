#pragma once
// 32-bit results of the path arithmetic, as the shape engine computes them.
#include <cmath>
#include <cstdint>

// The low 32 bits of a 64-bit result.
inline int32_t wrap(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// A double truncated toward zero into 32 bits; NaN gives 0 and values beyond
// the range the nearest limit, so no conversion is ever undefined.
inline int32_t truncate32(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

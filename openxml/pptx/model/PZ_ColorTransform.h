#pragma once
#include <cstdint>

#include "foundation/base/CsException.h"

namespace ORX {
namespace PZ_Utils {

// The engine form of one DrawingML colour transform: its type code (0 alpha
// to 27 invGamma) and value.
struct PZ_ColorTransform
{
    enum Type {
        AlphaCode, AlphaModCode, AlphaOffCode, RedCode, RedModCode, RedOffCode, GreenCode, GreenModCode, GreenOffCode, BlueCode,
        BlueModCode, BlueOffCode, HueCode, HueModCode, HueOffCode, SatCode, SatModCode, SatOffCode, LumCode, LumModCode,
        LumOffCode, ShadeCode, TintCode, GrayCode, ComplementCode, GammaCode, InverseCode, InverseGammaCode
    };

    int32_t type;
    int32_t value;

    int32_t GetHue() const
    {
        if (value < 0 || value > 21600000)
            throw CsException(1004);
        return value;
    }
    // The value as the ranged type R; 1004 when outside its range.
    template <class R>
    R GetVal() const
    {
        typedef typename R::ValueType V;
        long long v = value;
        if (v < (long long)R::MinValue || (v >= 0 && (unsigned long long)v > (unsigned long long)R::MaxValue))
            throw CsException(1004);
        return R(V(v));
    }
};

} // namespace PZ_Utils
} // namespace ORX

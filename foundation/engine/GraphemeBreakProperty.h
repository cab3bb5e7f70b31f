#pragma once
#include <cstdint>

namespace ORX {
namespace TextUtils {

// Grapheme_Cluster_Break values (Unicode 4.1.0) of one UTF-16 code unit, for
// the character-boundary iterators. Only the Basic Multilingual Plane is
// known: surrogate units have no value.
class GraphemeBreakProperty
{
public:
    static bool IsCR(uint16_t unit);
    static bool IsLF(uint16_t unit);
    static bool IsControl(uint16_t unit);
    static bool IsExtend(uint16_t unit);
    static bool IsL(uint16_t unit);
    static bool IsV(uint16_t unit);
    static bool IsT(uint16_t unit);
    static bool IsLV(uint16_t unit);
    static bool IsLVT(uint16_t unit);
};

} // namespace TextUtils
} // namespace ORX

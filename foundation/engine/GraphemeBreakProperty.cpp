/*
 * Classifies one UTF-16 code unit for text segmentation: CR and LF by direct comparison, the other
 * classes by binary search in constant tables.
 */
#include "foundation/engine/GraphemeBreakProperty.h"

#include <algorithm>

namespace ORX {
namespace TextUtils {
namespace {

// kControl, kExtend, kL, kV, kT, kLV, kLVT: sorted code points, one entry each.
#include "foundation/engine/GraphemeBreakTables.inc"

template <size_t N>
bool InTable(const uint16_t (&table)[N], uint16_t unit)
{
    // The search relies on ascending order: an entry out of place could make units that are in the
    // table test as absent. N comes from the array type, so tables may differ in length.
    return std::binary_search(table, table + N, unit);
}

} // namespace

bool GraphemeBreakProperty::IsCR(uint16_t unit) { return unit == 0x000D; }
bool GraphemeBreakProperty::IsLF(uint16_t unit) { return unit == 0x000A; }
bool GraphemeBreakProperty::IsControl(uint16_t unit) { return InTable(kControl, unit); }
bool GraphemeBreakProperty::IsExtend(uint16_t unit) { return InTable(kExtend, unit); }
bool GraphemeBreakProperty::IsL(uint16_t unit) { return InTable(kL, unit); }
bool GraphemeBreakProperty::IsV(uint16_t unit) { return InTable(kV, unit); }
bool GraphemeBreakProperty::IsT(uint16_t unit) { return InTable(kT, unit); }
bool GraphemeBreakProperty::IsLV(uint16_t unit) { return InTable(kLV, unit); }
bool GraphemeBreakProperty::IsLVT(uint16_t unit) { return InTable(kLVT, unit); }

} // namespace TextUtils
} // namespace ORX

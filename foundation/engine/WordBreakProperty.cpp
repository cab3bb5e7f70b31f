#include "foundation/engine/WordBreakProperty.h"

#include <algorithm>

namespace ORX {
namespace TextUtils {
namespace {

// kALetter, kKatakana, kMidLetter, kMidNum, kNumeric, kExtendNumLet, kFormat,
// kWhitespace: sorted code points, one entry each.
#include "foundation/engine/WordBreakTables.inc"

template <size_t N>
bool InTable(const uint16_t (&table)[N], uint16_t unit)
{
    return std::binary_search(table, table + N, unit);
}

} // namespace

bool WordBreakProperty::IsALetter(uint16_t unit) { return InTable(kALetter, unit); }
bool WordBreakProperty::IsKatakana(uint16_t unit) { return InTable(kKatakana, unit); }
bool WordBreakProperty::IsMidLetter(uint16_t unit) { return InTable(kMidLetter, unit); }
bool WordBreakProperty::IsMidNum(uint16_t unit) { return InTable(kMidNum, unit); }
bool WordBreakProperty::IsNumeric(uint16_t unit) { return InTable(kNumeric, unit); }
bool WordBreakProperty::IsExtendNumLet(uint16_t unit) { return InTable(kExtendNumLet, unit); }
bool WordBreakProperty::IsFormat(uint16_t unit) { return InTable(kFormat, unit); }
bool WordBreakProperty::IsWhitespace(uint16_t unit) { return InTable(kWhitespace, unit); }

} // namespace TextUtils
} // namespace ORX

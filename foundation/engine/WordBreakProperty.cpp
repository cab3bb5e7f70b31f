#include "foundation/engine/WordBreakProperty.h"

#include <algorithm>

namespace ORX {
namespace TextUtils {
namespace {

// kALetter, kKatakana, kMidLetter, kMidNum, kNumeric, kExtendNumLet, kFormat,
// kWhitespace: sorted code points, one entry each.
#include "foundation/engine/WordBreakTables.inc"

template <size_t N>
bool InWordTable(const uint16_t (&table)[N], uint16_t unit)
{
    return std::binary_search(table, table + N, unit);
}

} // namespace

bool WordBreakProperty::IsALetter(uint16_t unit) { return InWordTable(kALetter, unit); }
bool WordBreakProperty::IsKatakana(uint16_t unit) { return InWordTable(kKatakana, unit); }
bool WordBreakProperty::IsMidLetter(uint16_t unit) { return InWordTable(kMidLetter, unit); }
bool WordBreakProperty::IsMidNum(uint16_t unit) { return InWordTable(kMidNum, unit); }
bool WordBreakProperty::IsNumeric(uint16_t unit) { return InWordTable(kNumeric, unit); }
bool WordBreakProperty::IsExtendNumLet(uint16_t unit) { return InWordTable(kExtendNumLet, unit); }
bool WordBreakProperty::IsFormat(uint16_t unit) { return InWordTable(kFormat, unit); }
bool WordBreakProperty::IsWhitespace(uint16_t unit) { return InWordTable(kWhitespace, unit); }

} // namespace TextUtils
} // namespace ORX

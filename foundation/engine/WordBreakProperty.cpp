/*
 * Classifies single UTF-16 units without keeping any state. Every property but one is a binary
 * search in its own sorted table; IsEastAsian compares against fixed ranges instead. The tests are
 * independent of each other, so the caller decides which answer takes precedence.
 */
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
    // The search relies on ascending order: an entry out of place can make units that are in the
    // table go unfound.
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

bool WordBreakProperty::IsEastAsian(uint16_t c)
{
    // Both ends of each range belong to it. Surrogates, D800 to DFFF, fall between the third and
    // fourth ranges and give false.
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF);
}

} // namespace TextUtils
} // namespace ORX

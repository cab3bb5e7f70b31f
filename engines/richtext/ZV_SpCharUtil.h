#pragma once
#include <cstdint>

namespace ORX {
namespace RTEngine {

// The characters that force a line or page break, or that need a layout leaf
// of their own (tab, page break, line and paragraph separators).
class ZV_SpCharUtil
{
public:
    // U+000C page break, U+000E column break, U+2028 line separator, U+2029
    // paragraph separator.
    static bool IsHardLineBreak(unsigned short ch);
    static bool IsPageBreak(unsigned short ch);
    // Finds the first hard line break of text[0, count); on success position
    // is the index just after it. Position is left alone when there is none.
    static bool IsHardLineBreakerPresent(const unsigned short* text, uint32_t count, uint32_t& position);
    // Finds the first tab, page or column break, U+2028 or U+2029 of
    // text[0, count).
    static bool GetFirstSpecialCharPresent(const unsigned short* text, uint32_t count, uint32_t& index);
    // The number of leading units of text[0, count) below U+0100.
    static uint32_t CountBelow0100(const unsigned short* text, uint32_t count);
    // The index of the first unit of text[0, count) from low to high
    // (inclusive); count when there is none.
    static uint32_t FindInRange(const unsigned short* text, uint32_t count, unsigned short low, unsigned short high);
    // The index of the first unit of text[0, count) below U+0020 or equal to
    // a or b; count when there is none.
    static uint32_t FindControlOr(const unsigned short* text, uint32_t count, unsigned short a, unsigned short b);
};

} // namespace RTEngine
} // namespace ORX

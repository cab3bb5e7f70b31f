#pragma once
#include <cstdint>

namespace ORX {
namespace RTEngine {

// Line-break classes of the Unicode line-breaking property. Only 0..25 have
// rows and columns in the pair table; 33 is "no class" (XX, surrogates and
// every code point outside the range table).
enum LineBreakClassEnum : uint32_t
{
    kLbOP = 0, kLbCL, kLbQU, kLbGL, kLbNS, kLbEX, kLbSY, kLbIS, kLbPR, kLbPO, kLbNU, kLbAL, kLbID, kLbIN, kLbHY,
    kLbBA, kLbBB, kLbB2, kLbZW, kLbCM, kLbWJ, kLbH2, kLbH3, kLbJL, kLbJV, kLbJT,
    kLbBK, kLbCR, kLbLF, kLbNL, kLbSP, kLbCB, kLbSA, kLbNone
};

// One record of the class table: a range of code points of one class.
struct LineBreakRange
{
    uint16_t first;
    uint16_t last;
    uint8_t lineBreakClass;
};

uint32_t LineBreakClass(unsigned short ch);
// Whether a line may end between a character of class before and one of
// class after; afterIsSpace opens the indirect breaks of the pair table.
bool LineBreakPossible(uint32_t before, uint32_t after, bool afterIsSpace);
inline uint32_t SpLineBreakClass()
{
    return kLbSP;
}
// The class table, for checks.
const LineBreakRange* LineBreakRanges(uint32_t& count);

} // namespace RTEngine
} // namespace ORX

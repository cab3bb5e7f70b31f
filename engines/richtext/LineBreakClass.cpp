#include "engines/richtext/LineBreakClass.h"

#include <algorithm>

namespace ORX {
namespace RTEngine {

namespace {

#include "engines/richtext/LineBreakTable.inc"

// Break opportunities between two classes of 0..25: row the class before,
// column the class after. 0 prohibited, 1 direct, 2 indirect, 3 combining
// indirect, 4 combining prohibited.
const uint8_t kLineBreakPairs[26][26] = {
    // OP CL QU GL NS EX SY IS PR PO NU AL ID IN HY BA BB B2 ZW CM WJ H2 H3 JL JV JT
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0}, // OP
    {1, 0, 2, 2, 0, 0, 0, 0, 2, 2, 1, 1, 1, 1, 2, 2, 1, 1, 0, 3, 0, 1, 1, 1, 1, 1}, // CL
    {0, 0, 2, 2, 2, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 3, 0, 2, 2, 2, 2, 2}, // QU
    {2, 0, 2, 2, 2, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 3, 0, 2, 2, 2, 2, 2}, // GL
    {1, 0, 2, 2, 2, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 1, 1, 0, 3, 0, 1, 1, 1, 1, 1}, // NS
    {1, 0, 2, 2, 2, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 1, 1, 0, 3, 0, 1, 1, 1, 1, 1}, // EX
    {1, 0, 2, 2, 2, 0, 0, 0, 1, 1, 2, 1, 1, 1, 2, 2, 1, 1, 0, 3, 0, 1, 1, 1, 1, 1}, // SY
    {1, 0, 2, 2, 2, 0, 0, 0, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 0, 3, 0, 1, 1, 1, 1, 1}, // IS
    {2, 0, 2, 2, 2, 0, 0, 0, 1, 1, 2, 2, 2, 1, 2, 2, 1, 1, 0, 3, 0, 2, 2, 2, 2, 2}, // PR
    {2, 0, 2, 2, 2, 0, 0, 0, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 0, 3, 0, 1, 1, 1, 1, 1}, // PO
    {1, 0, 2, 2, 2, 0, 0, 0, 2, 2, 2, 2, 1, 2, 2, 2, 1, 1, 0, 3, 0, 1, 1, 1, 1, 1}, // NU
    {1, 0, 2, 2, 2, 0, 0, 0, 1, 1, 2, 2, 1, 2, 2, 2, 1, 1, 0, 3, 0, 1, 1, 1, 1, 1}, // AL
    {1, 0, 2, 2, 2, 0, 0, 0, 1, 2, 1, 1, 1, 2, 2, 2, 1, 1, 0, 3, 0, 1, 1, 1, 1, 1}, // ID
    {1, 0, 2, 2, 2, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 1, 1, 0, 3, 0, 1, 1, 1, 1, 1}, // IN
    {1, 0, 2, 1, 2, 0, 0, 0, 1, 1, 2, 1, 1, 1, 2, 2, 1, 1, 0, 3, 0, 1, 1, 1, 1, 1}, // HY
    {1, 0, 2, 1, 2, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 1, 1, 0, 3, 0, 1, 1, 1, 1, 1}, // BA
    {2, 0, 2, 2, 2, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 3, 0, 2, 2, 2, 2, 2}, // BB
    {1, 0, 2, 2, 2, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 1, 0, 0, 3, 0, 1, 1, 1, 1, 1}, // B2
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1}, // ZW
    {1, 0, 2, 2, 2, 0, 0, 0, 1, 1, 2, 2, 1, 2, 2, 2, 1, 1, 0, 3, 0, 1, 1, 1, 1, 1}, // CM
    {2, 0, 2, 2, 2, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 3, 0, 2, 2, 2, 2, 2}, // WJ
    {1, 0, 2, 2, 2, 0, 0, 0, 1, 2, 1, 1, 1, 2, 2, 2, 1, 1, 0, 3, 0, 1, 1, 1, 2, 2}, // H2
    {1, 0, 2, 2, 2, 0, 0, 0, 1, 2, 1, 1, 1, 2, 2, 2, 1, 1, 0, 3, 0, 1, 1, 1, 1, 2}, // H3
    {1, 0, 2, 2, 2, 0, 0, 0, 1, 2, 1, 1, 1, 2, 2, 2, 1, 1, 0, 3, 0, 2, 2, 2, 2, 1}, // JL
    {1, 0, 2, 2, 2, 0, 0, 0, 1, 2, 1, 1, 1, 2, 2, 2, 1, 1, 0, 3, 0, 1, 1, 1, 2, 2}, // JV
    {1, 0, 2, 2, 2, 0, 0, 0, 1, 2, 1, 1, 1, 2, 2, 2, 1, 1, 0, 3, 0, 1, 1, 1, 1, 2}, // JT
};

} // namespace

namespace {

uint32_t searchedClass(unsigned short ch)
{
    const LineBreakRange* end = kLineBreakRanges + sizeof(kLineBreakRanges) / sizeof(kLineBreakRanges[0]);
    const LineBreakRange* found = std::lower_bound(
        kLineBreakRanges, end, ch, [](const LineBreakRange& r, unsigned short c) { return r.last < c; });
    if (found == end || found->first > ch)
        return kLbNone;
    return found->lineBreakClass;
}

} // namespace

uint32_t LineBreakClass(unsigned short ch)
{
    // Below U+0080, the most of every text, from a table made once by the
    // search through the ranges.
    static const struct Ascii
    {
        uint8_t classes[0x80];
        Ascii()
        {
            for (unsigned c = 0; c < 0x80; ++c)
                classes[c] = static_cast<uint8_t>(searchedClass(static_cast<unsigned short>(c)));
        }
    } ascii;
    return ch < 0x80 ? ascii.classes[ch] : searchedClass(ch);
}

bool LineBreakPossible(uint32_t before, uint32_t after, bool afterIsSpace)
{
    if (before > kLbJT || after > kLbJT)
        return after < kLbBK || after > kLbSP;
    switch (kLineBreakPairs[before][after])
    {
    case 1:
        return !afterIsSpace;
    case 2:
    case 3:
        return afterIsSpace;
    default:
        return false;
    }
}

const LineBreakRange* LineBreakRanges(uint32_t& count)
{
    count = sizeof(kLineBreakRanges) / sizeof(kLineBreakRanges[0]);
    return kLineBreakRanges;
}

} // namespace RTEngine
} // namespace ORX

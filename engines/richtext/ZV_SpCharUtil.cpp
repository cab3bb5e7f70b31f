#include "engines/richtext/ZV_SpCharUtil.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ORX {
namespace RTEngine {

namespace {

#if defined(__SSE2__)
// Eight units at a time: a mask of two bits per unit, set where the unit is
// a hard line break (and, when tabs is set, a tab).
inline unsigned breaksIn(__m128i x, bool tabs)
{
    __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(x, _mm_set1_epi16(0x000C)),
                                            _mm_cmpeq_epi16(x, _mm_set1_epi16(0x000E))),
                               _mm_cmpeq_epi16(_mm_and_si128(x, _mm_set1_epi16(static_cast<short>(0xFFFE))),
                                               _mm_set1_epi16(0x2028)));
    if (tabs)
        hit = _mm_or_si128(hit, _mm_cmpeq_epi16(x, _mm_set1_epi16(0x0009)));
    return static_cast<unsigned>(_mm_movemask_epi8(hit));
}
#endif

// The index of the first hard line break (or tab, when tabs is set) of
// text[0, count); count when there is none.
uint32_t firstBreak(const unsigned short* text, uint32_t count, bool tabs)
{
    uint32_t i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= count; i += 8)
        if (const unsigned mask = breaksIn(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i)), tabs))
            return i + static_cast<uint32_t>(__builtin_ctz(mask)) / 2;
#endif
    for (; i < count; ++i)
        if ((tabs && text[i] == 0x0009) || ZV_SpCharUtil::IsHardLineBreak(text[i]))
            return i;
    return count;
}

} // namespace

bool ZV_SpCharUtil::IsHardLineBreak(unsigned short ch)
{
    return ch == 0x000C || ch == 0x000E || ch == 0x2028 || ch == 0x2029;
}

bool ZV_SpCharUtil::IsPageBreak(unsigned short ch)
{
    return ch == 0x000C;
}

bool ZV_SpCharUtil::IsHardLineBreakerPresent(const unsigned short* text, uint32_t count, uint32_t& position)
{
    if (text == nullptr)
        return false;
    const uint32_t at = firstBreak(text, count, false);
    if (at == count)
        return false;
    position = at + 1;
    return true;
}

bool ZV_SpCharUtil::GetFirstSpecialCharPresent(const unsigned short* text, uint32_t count, uint32_t& index)
{
    if (text == nullptr)
        return false;
    const uint32_t at = firstBreak(text, count, true);
    if (at == count)
        return false;
    index = at;
    return true;
}

uint32_t ZV_SpCharUtil::CountBelow0100(const unsigned short* text, uint32_t count)
{
    uint32_t i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= count; i += 8)
    {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const unsigned below = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(x, _mm_set1_epi16(static_cast<short>(0xFF00))),
                                              _mm_setzero_si128())));
        if (below != 0xFFFF)
            return i + static_cast<uint32_t>(__builtin_ctz(~below)) / 2;
    }
#endif
    while (i < count && text[i] < 0x100)
        ++i;
    return i;
}

uint32_t ZV_SpCharUtil::FindInRange(const unsigned short* text, uint32_t count, unsigned short low,
                                    unsigned short high)
{
    uint32_t i = 0;
#if defined(__SSE2__)
    // Units are compared unsigned, as signed after moving low to the bottom
    // of the signed range.
    const __m128i bottom = _mm_set1_epi16(static_cast<short>(low));
    const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i above = _mm_set1_epi16(static_cast<short>((high - low) ^ 0x8000));
    for (; i + 8 <= count; i += 8)
    {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const __m128i shifted = _mm_xor_si128(_mm_sub_epi16(x, bottom), flip);
        // Outside the range: above high - low once moved.
        const unsigned outside = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi16(shifted, above)));
        if (outside != 0xFFFF)
            return i + static_cast<uint32_t>(__builtin_ctz(~outside)) / 2;
    }
#endif
    for (; i < count; ++i)
        if (text[i] >= low && text[i] <= high)
            return i;
    return count;
}

uint32_t ZV_SpCharUtil::FindControlOr(const unsigned short* text, uint32_t count, unsigned short a, unsigned short b)
{
    uint32_t i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= count; i += 8)
    {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        // Below U+0020: the same as U+0000 once the low five bits are cleared.
        const __m128i hit = _mm_or_si128(
            _mm_cmpeq_epi16(_mm_and_si128(x, _mm_set1_epi16(static_cast<short>(0xFFE0))), _mm_setzero_si128()),
            _mm_or_si128(_mm_cmpeq_epi16(x, _mm_set1_epi16(static_cast<short>(a))),
                         _mm_cmpeq_epi16(x, _mm_set1_epi16(static_cast<short>(b)))));
        if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit)))
            return i + static_cast<uint32_t>(__builtin_ctz(mask)) / 2;
    }
#endif
    for (; i < count; ++i)
        if (text[i] < 0x20 || text[i] == a || text[i] == b)
            return i;
    return count;
}

} // namespace RTEngine
} // namespace ORX

/*
 * Classifies single UTF-16 units by scanning short zero-terminated lists, and measures the gaps
 * between ranges. The undo check combines the white space and punctuation tests over a whole
 * string.
 */
#include "engines/wordprocessing/model/SC_TextUtils.h"

namespace ORX {
namespace SCEngine {

namespace {
const unsigned short kWhitespace[] = {0x0020, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x2028, 0x2029, 0};
// Units not listed, such as the underscore U+005F, don't count as punctuation.
const unsigned short kPunctuation[] = {0x002E, 0x002C, 0x003A, 0x003B, 0x0027, 0x0022, 0x0021, 0x003F,
                                       0x0040, 0x0023, 0x0024, 0x0025, 0x0028, 0x0029, 0x005B, 0x005D,
                                       0x007B, 0x007D, 0x003C, 0x003E, 0x005E, 0x0026, 0x007C, 0x0060,
                                       0x007E, 0x005C, 0x002B, 0x002D, 0x002A, 0x002F, 0x003D, 0};
const unsigned short kObject[] = {0x0001, 0};

bool contains(const unsigned short* set, unsigned short c)
{
    // Zero ends the scan, so U+0000 belongs to no set.
    for (; *set; ++set)
        if (*set == c)
            return true;
    return false;
}
} // namespace

const unsigned short* SC_TextUtils::Whitespace()
{
    return kWhitespace;
}

const unsigned short* SC_TextUtils::Punctuation()
{
    return kPunctuation;
}

const unsigned short* SC_TextUtils::Object()
{
    return kObject;
}

bool SC_TextUtils::IsWhitespace(unsigned short c)
{
    return contains(kWhitespace, c);
}

bool SC_TextUtils::IsPunctuation(unsigned short c)
{
    return contains(kPunctuation, c);
}

bool SC_TextUtils::IsUndoChainBreak(const CsString& text)
{
    for (uint32_t i = 0; i < text.m_ulCount; ++i)
        if (IsWhitespace(text.m_pBuffer[i]) || IsPunctuation(text.m_pBuffer[i]))
            return true;
    // Empty text ends up here too and breaks no chain.
    return false;
}

uint32_t SC_RangeUtils::GetNumCharsExcludedInColln(const std::vector<SC_CursorRange>& ranges)
{
    uint32_t total = 0;
    // Starting at 1 gives 0 for an empty or single-range list. Ranges 0-5, 8-10 and 15-20 give 3 +
    // 5 = 8. Out-of-order ranges would wrap the unsigned subtraction.
    for (size_t i = 1; i < ranges.size(); ++i)
        total += ranges[i].Lower() - ranges[i - 1].Upper();
    return total;
}

} // namespace SCEngine
} // namespace ORX

#include "engines/richtext/ZV_SoftLineBreaker.h"

#include "engines/richtext/LineBreakClass.h"

namespace ORX {
namespace RTEngine {

uint32_t ZV_EnglishLineBreakerImpl::BreakLine(const unsigned short* text, uint32_t count) const
{
    if (!text)
        return 0;
    // The space ends the scan at once: it stays on the line. The character
    // before the text is never looked at.
    for (uint32_t i = count; i-- > 1;)
    {
        if (text[i] == 0x20)
            return i + 1;
        const uint32_t after = LineBreakClass(text[i]);
        const uint32_t before = LineBreakClass(text[i - 1]);
        // A slash before a letter keeps the words on either side together
        // ("and/or"), as the other suites break lines.
        if (before == kLbSY && after == kLbAL)
            continue;
        if (LineBreakPossible(before, after, after == SpLineBreakClass()))
            return i;
    }
    return 0;
}

ZV_EnglishLineBreaker::ZV_EnglishLineBreaker() : m_impl(new ZV_EnglishLineBreakerImpl()) {}

ZV_EnglishLineBreaker::~ZV_EnglishLineBreaker() {}

uint32_t ZV_EnglishLineBreaker::BreakLine(const unsigned short* text, uint32_t count) const
{
    return m_impl->BreakLine(text, count);
}

} // namespace RTEngine
} // namespace ORX

#include "engines/richtext/ZV_SpCharUtil.h"

namespace ORX {
namespace RTEngine {

bool ZV_SpCharUtil::IsHardLineBreak(unsigned short ch)
{
    return ch == 0x000C || ch == 0x2028 || ch == 0x2029;
}

bool ZV_SpCharUtil::IsPageBreak(unsigned short ch)
{
    return ch == 0x000C;
}

bool ZV_SpCharUtil::IsHardLineBreakerPresent(const unsigned short* text, uint32_t count, uint32_t& position)
{
    if (text == nullptr)
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (IsHardLineBreak(text[i]))
        {
            position = i + 1;
            return true;
        }
    }
    return false;
}

bool ZV_SpCharUtil::GetFirstSpecialCharPresent(const unsigned short* text, uint32_t count, uint32_t& index)
{
    if (text == nullptr)
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (text[i] == 0x0009 || IsHardLineBreak(text[i]))
        {
            index = i;
            return true;
        }
    }
    return false;
}

} // namespace RTEngine
} // namespace ORX

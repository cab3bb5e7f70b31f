#pragma once

namespace ORX {
namespace RTEngine {

// Character classes of the layout's word utilities. Narrower than the
// document model's sets: white space is the space alone, and punctuation is
// 31 ASCII marks (not the underscore, nothing outside ASCII).
class ZV_TextUtils
{
public:
    static bool IsWhiteSpace(unsigned short ch);
    static bool IsPunctuation(unsigned short ch);
};

} // namespace RTEngine
} // namespace ORX

/*
 * Classifies one UTF-16 unit at a time by plain comparison, with no state.
 */
#include "engines/richtext/ZV_TextUtils.h"

#include <cstring>

namespace ORX {
namespace RTEngine {

bool ZV_TextUtils::IsWhiteSpace(unsigned short ch)
{
    return ch == 0x0020;
}

bool ZV_TextUtils::IsPunctuation(unsigned short ch)
{
    static const char kMarks[] = ".,:;'\"!?@#$%()[]{}<>^&|`~\\+-*/=";
    // Zero is excluded first because strchr would match the list's terminator.
    return ch != 0 && ch < 0x80 && std::strchr(kMarks, static_cast<char>(ch)) != nullptr;
}

} // namespace RTEngine
} // namespace ORX

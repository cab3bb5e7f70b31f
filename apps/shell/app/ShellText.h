#pragma once
// Small text helpers of the shell: UTF-8 and UTF-16 conversions and the
// zeroing of texts that held a secret.
#include <string>

#include "platform/foundation/Utf.h"

namespace shell_text {

inline std::string utf8(const std::u16string& s)
{
    return zvplatform::utf::Utf16ToUtf8(s);
}

// Malformed UTF-8 gives what was read before the fault.
inline std::u16string utf16(const std::string& s)
{
    std::u16string out;
    if (!zvplatform::utf::Utf8ToUtf16(s.data(), s.size(), out))
        out.clear();
    return out;
}

// Overwrites the text's units with zeros, then empties it.
inline void wipe(std::u16string& s)
{
    volatile char16_t* p = s.empty() ? nullptr : &s[0];
    for (size_t i = 0; i < s.size(); ++i)
        p[i] = 0;
    s.clear();
}

} // namespace shell_text

#pragma once
#include <string>

#include "platform/foundation/PlatformString.h"

namespace zvplatform {

// Bridges between PlatformString and the standard strings: the 8-bit string
// holds UTF-8, the wide string UTF-32 (one code point an element).

// Characters that cannot be converted (unpaired surrogates) become '?'; none
// gives an empty string.
std::string CFStringGetSTLstring(const PlatformString& string);
std::wstring CFStringGetSTLwstring(const PlatformString& string);

// The UTF-8 bytes up to the first zero byte; none when they are not UTF-8.
PlatformString CFStringCreateWithSTLstring(const std::string& text);
// The code points; an empty text gives an empty string; none for a surrogate
// or a value above U+10FFFF.
PlatformString CFStringCreateWithSTLwstring(const std::wstring& text);

} // namespace zvplatform

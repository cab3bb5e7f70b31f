#pragma once
#include <cstddef>
#include <string>

namespace zvplatform {
namespace utf {

// Conversions between the Unicode encoding forms used by the string bridges.
// The UTF-16 side is what PlatformString keeps.

// UTF-8 of the units; an unpaired surrogate becomes '?'.
std::string Utf16ToUtf8(const std::u16string& units);

// One code point per element; an unpaired surrogate becomes '?'.
std::wstring Utf16ToUtf32(const std::u16string& units);

// Appends the units of well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF) and answers true; answers false, with out
// unspecified, for anything else.
bool Utf8ToUtf16(const char* bytes, size_t count, std::u16string& out);

// Appends the units of the code points and answers true; false when one of
// them is a surrogate or above U+10FFFF.
bool Utf32ToUtf16(const wchar_t* points, size_t count, std::u16string& out);

// Appends one code point (at most U+10FFFF, not a surrogate) as UTF-16.
void AppendUtf16(std::u16string& out, char32_t point);

} // namespace utf
} // namespace zvplatform

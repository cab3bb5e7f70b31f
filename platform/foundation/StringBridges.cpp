/*
 * Converts between PlatformString and the standard strings by way of the utf helpers; a conversion
 * from a standard string that the helper refuses ends as PlatformString::none().
 */
#include "platform/foundation/StringBridges.h"

#include <cstring>

#include "platform/foundation/Utf.h"

namespace zvplatform {

std::string CFStringGetSTLstring(const PlatformString& string)
{
    return utf::Utf16ToUtf8(string.units());
}

std::wstring CFStringGetSTLwstring(const PlatformString& string)
{
    return utf::Utf16ToUtf32(string.units());
}

PlatformString CFStringCreateWithSTLstring(const std::string& text)
{
    // strlen, not text.size(), sets the length, so "ab", a zero byte and "cd" give "ab".
    std::u16string units;
    if (!utf::Utf8ToUtf16(text.c_str(), std::strlen(text.c_str()), units))
        return PlatformString::none();
    return PlatformString(std::move(units));
}

PlatformString CFStringCreateWithSTLwstring(const std::wstring& text)
{
    std::u16string units;
    if (!utf::Utf32ToUtf16(text.data(), text.size(), units))
        return PlatformString::none();
    return PlatformString(std::move(units));
}

} // namespace zvplatform

#pragma once
// Text conversions and the file manager's texts, shared by the mail code.
#include <string>

#include "apps/shell/helpers/ShellServices.h"
#include "platform/foundation/Utf.h"

namespace mail_text {

inline std::string utf8(const std::u16string& s)
{
    return zvplatform::utf::Utf16ToUtf8(s);
}

// Ill-formed bytes give "".
inline std::u16string utf16(const std::string& s)
{
    std::u16string out;
    if (!zvplatform::utf::Utf8ToUtf16(s.data(), s.size(), out))
        return std::u16string();
    return out;
}

// A text of the file manager's table, the English text being the key.
inline std::u16string localized(const std::u16string& english)
{
    ShellServices* services = ShellServices::current();
    return services ? services->fileManagerString(english) : english;
}

} // namespace mail_text

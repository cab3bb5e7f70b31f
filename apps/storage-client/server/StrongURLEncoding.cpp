#include "apps/storage-client/server/StrongURLEncoding.h"

#include "platform/foundation/Utf.h"

#include <cstring>

namespace StrongURLEncoding {

namespace {

bool keptInUrls(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != 0 && std::strchr("-_.!~*'();/?:@&=+$,", c) != nullptr);
}

const char* extraOf(EscapeSet set)
{
    switch (set)
    {
    case EscapeSet::Standard:
        return "";
    case EscapeSet::QueryValue:
        return "&+;=";
    case EscapeSet::Strong:
        return ";/?:@&=+$,";
    case EscapeSet::Credential:
        return " \\~!@#$%^&*()_+-=}{][;':?><,./|\"";
    case EscapeSet::SignInEmail:
        return "!#$%&'*+/?^_`{|}~-@. =";
    case EscapeSet::RegistrationEmail:
        return "!#$%&'*+/=?^_`{|}~-@. ";
    }
    return "";
}

} // namespace

std::string escape(const std::string& utf8, EscapeSet set)
{
    static const char* const kHex = "0123456789ABCDEF";
    const char* extra = extraOf(set);
    std::string out;
    out.reserve(utf8.size());
    for (unsigned char c : utf8)
    {
        if (keptInUrls(c) && std::strchr(extra, c) == nullptr)
            out += char(c);
        else
        {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string escape(const std::u16string& text, EscapeSet set)
{
    return escape(zvplatform::utf::Utf16ToUtf8(text), set);
}

std::string stringByAddingCommonRVPercentEscapes(const std::u16string& text)
{
    return escape(text, EscapeSet::Strong);
}

} // namespace StrongURLEncoding

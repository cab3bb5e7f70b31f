/*
 * Builds a JSON string in one pass over the UTF-16 units, escaping what JSON forbids raw and
 * appending the rest as UTF-8.
 */
#include "tools/zelvane/JsonText.h"
#include "tools/zelvane/PropertyText.h"

#include <cstdint>
#include <cstdio>

namespace zelvane {

std::string jsonQuoted(const std::u16string& text)
{
    std::string out = "\"";
    char escape[8];
    for (size_t i = 0; i < text.size(); ++i)
    {
        const uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        {
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the extra step of i
            // skips its second half.
            appendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u));
            ++i;
        }
        else if (c == '"' || c == '\\')
        {
            out += '\\';
            out += static_cast<char>(c);
        }
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF))
        {
            // Six characters and the terminator fit, since c is one 16-bit unit here.
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        }
        else
            appendUtf8(out, c);
    }
    return out + "\"";
}

} // namespace zelvane

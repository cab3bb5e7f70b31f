#include "tools/zelvane/CfbPath.h"
#include "tools/zelvane/PropertyText.h"

#include <cstdint>
#include <cstdio>

namespace zelvane {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reads n hex digits at text[i]; -1 when they are not all there.
long readHex(const std::string& text, size_t i, int n)
{
    if (i + n > text.size())
        return -1;
    long v = 0;
    for (int k = 0; k < n; ++k)
    {
        int d = hexValue(text[i + k]);
        if (d < 0)
            return -1;
        v = v * 16 + d;
    }
    return v;
}

// Decodes one UTF-8 sequence at text[i]; returns its length, 0 when invalid.
size_t decodeUtf8(const std::string& text, size_t i, uint32_t& cp)
{
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t len;
    uint32_t min;
    if (c < 0x80) { cp = c; return 1; }
    if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
    else return 0;
    if (i + len > text.size())
        return 0;
    for (size_t k = 1; k < len; ++k)
    {
        const unsigned char t = static_cast<unsigned char>(text[i + k]);
        if ((t & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (t & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

} // namespace

std::string cfbNameToText(const wchar_t* name)
{
    std::string out;
    char esc[8];
    for (size_t i = 0; name[i]; ++i)
    {
        const uint32_t u = static_cast<uint32_t>(name[i]) & 0xFFFF;
        if (u < 0x20 || u == '\\' || u == '/')
        {
            std::snprintf(esc, sizeof esc, "\\x%02X", unsigned(u));
            out += esc;
        }
        else if (u >= 0xD800 && u <= 0xDBFF && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF)
        {
            const uint32_t lo = static_cast<uint32_t>(name[++i]);
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
        }
        else if (u >= 0xD800 && u <= 0xDFFF)
        {
            std::snprintf(esc, sizeof esc, "\\u%04X", unsigned(u));
            out += esc;
        }
        else
            appendUtf8(out, u);
    }
    return out;
}

bool cfbPathFromText(const std::string& text, std::vector<std::wstring>& names)
{
    names.clear();
    std::wstring cur;
    size_t i = 0;
    while (i <= text.size())
    {
        if (i == text.size() || text[i] == '/')
        {
            if (cur.empty())
                return false;
            names.push_back(cur);
            cur.clear();
            ++i;
            continue;
        }
        if (text[i] == '\\')
        {
            long v = -1;
            if (i + 1 < text.size() && text[i + 1] == 'x')
            {
                v = readHex(text, i + 2, 2);
                i += 4;
            }
            else if (i + 1 < text.size() && text[i + 1] == 'u')
            {
                v = readHex(text, i + 2, 4);
                i += 6;
            }
            if (v <= 0)
                return false;
            cur += static_cast<wchar_t>(v);
            continue;
        }
        uint32_t cp = 0;
        size_t len = decodeUtf8(text, i, cp);
        if (len == 0)
            return false;
        i += len;
        if (cp >= 0x10000)
        {
            cur += static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
            cur += static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
        else
            cur += static_cast<wchar_t>(cp);
    }
    return true;
}

} // namespace zelvane

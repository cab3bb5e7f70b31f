/*
 * Converts text between UTF-16 units, UTF-8 bytes and UTF-32 code points. Reading UTF-16 cannot
 * fail, because ForEachPoint puts '?' for an unpaired surrogate before the encoders see it. The
 * conversions into UTF-16 are strict instead: they append to the caller's string and answer false
 * on input that is not valid.
 */
#include "platform/foundation/Utf.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"

namespace zvplatform {
namespace utf {
namespace {

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Walks the units as code points; unpaired surrogates come out as '?'.
template <typename Sink>
void ForEachPoint(const std::u16string& units, Sink sink)
{
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t u = units[i];
        if (IsHighSurrogate(u) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            sink(0x10000 + ((u - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
            sink(U'?');
        } else {
            sink(u);
        }
    }
}

} // namespace

std::string Utf16ToUtf8(const std::u16string& units)
{
    std::string out;
    out.reserve(units.size());
    ForEachPoint(units, [&out](char32_t c) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    });
    return out;
}

std::wstring Utf16ToUtf32(const std::u16string& units)
{
    std::wstring out;
    out.reserve(units.size());
    ForEachPoint(units, [&out](char32_t c) { out += wchar_t(c); });
    return out;
}

void AppendUtf16(std::u16string& out, char32_t point)
{
    if (point < 0x10000) {
        out += char16_t(point);
    } else {
        // The reverse of the pairing in ForEachPoint: U+1F600 less 0x10000 is 0xF600, which splits
        // into 0x3D and 0x200, hence D83D DE00.
        point -= 0x10000;
        out += char16_t(0xD800 + (point >> 10));
        out += char16_t(0xDC00 + (point & 0x3FF));
    }
}

bool Utf8ToUtf16(const char* bytes, size_t count, std::u16string& out)
{
    try {
        // The decoder reports malformed bytes by throwing; the append comes after it, so in that
        // case out has gained nothing.
        const ORX::zvstring units = ORX::FromUtf8(bytes, count);
        out.append(units.begin(), units.end());
        return true;
    } catch (const CsException&) {
        return false;   // not well-formed UTF-8
    }
}

bool Utf32ToUtf16(const wchar_t* points, size_t count, std::u16string& out)
{
    for (size_t i = 0; i < count; ++i) {
        // The cast makes a negative wchar_t a huge value, which the range check then refuses.
        // Points before a refused one have already been appended to out.
        const char32_t c = static_cast<char32_t>(points[i]);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        AppendUtf16(out, c);
    }
    return true;
}

} // namespace utf
} // namespace zvplatform

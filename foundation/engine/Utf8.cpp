/*
 * Converts between UTF-16 and UTF-8, each way in one forward pass. AppendUtf8 holds the encoder:
 * ToUtf8 gives it an empty string, and ToUtf8Shown passes it only stretches it has already found
 * well formed, so its throw is not reached from there. The FromUtf8 overloads share one decoder.
 * Lengths are explicit, so a zero unit or byte is converted like any other ASCII value.
 */
#include "foundation/engine/Utf8.h"

#include "foundation/base/CsException.h"

namespace ORX {

void AppendUtf8(std::string& out, const unsigned short* units, size_t count)
{
    // Written in place; an error cuts `out` back to what it had.
    const size_t had = out.size();
    // One byte per unit is the least the result can take; other text makes the string grow
    // further.
    out.reserve(had + count);
    size_t i = 0;
    while (i < count)
    {
        uint32_t c = units[i];
        if (c < 0x80)
        {
            // A run of ASCII goes in at once.
            size_t end = i + 1;
            while (end < count && units[end] < 0x80)
                ++end;
            const size_t at = out.size();
            out.resize(at + (end - i));
            char* to = &out[at];
            while (i < end)
                *to++ = static_cast<char>(units[i++]);
            continue;
        }
        ++i;
        if (c >= 0xD800 && c <= 0xDFFF)
        {
            // Only a high surrogate followed by a low one forms a character.
            if (c > 0xDBFF || i >= count || units[i] < 0xDC00 || units[i] > 0xDFFF)
            {
                out.resize(had);
                throw CsException(1);
            }
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i] - 0xDC00u);
            ++i;
        }
        if (c < 0x800)
        {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else if (c < 0x10000)
        {
            // U+20AC, for example, becomes E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else
        {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
}

std::string ToUtf8(const unsigned short* units, size_t count)
{
    std::string out;
    AppendUtf8(out, units, count);
    return out;
}

// Copies well-formed stretches whole and puts one replacement in place of each unpaired surrogate:
// 0041 D800 0042 becomes 41 EF BF BD 42.
std::string ToUtf8Shown(const unsigned short* units, size_t count)
{
    std::string out;
    size_t from = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const unsigned short c = units[i];
        if (c < 0xD800 || c > 0xDFFF)
            continue;
        if (c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
        {
            // Steps over the low half so that it is not taken for an unpaired one; the pair stays
            // in the current stretch.
            ++i;
            continue;
        }
        // The well-formed stretch before it, then the replacement.
        AppendUtf8(out, units + from, i - from);
        out += "\xEF\xBF\xBD";
        from = i + 1;
    }
    AppendUtf8(out, units + from, count - from);
    return out;
}

std::string ToUtf8(const zvstring& text)
{
    return ToUtf8(text.data(), text.size());
}

zvstring FromUtf8(const char* bytes, size_t count)
{
    const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes);
    zvstring out;
    // Enough for any input: one to three bytes give one unit, and four give two.
    out.reserve(count);
    size_t i = 0;
    while (i < count)
    {
        uint32_t lead = b[i];
        if (lead < 0x80)
        {
            out.push_back(static_cast<unsigned short>(lead));
            ++i;
            continue;
        }
        size_t extra;
        uint32_t c, min;
        // C0 and C1 could only start over-long forms, F5 and above only values past U+10FFFF, and
        // 80 to BF cannot lead.
        if (lead >= 0xC2 && lead <= 0xDF) { extra = 1; c = lead & 0x1F; min = 0x80; }
        else if (lead >= 0xE0 && lead <= 0xEF) { extra = 2; c = lead & 0x0F; min = 0x800; }
        else if (lead >= 0xF0 && lead <= 0xF4) { extra = 3; c = lead & 0x07; min = 0x10000; }
        else throw CsException(1);
        // The lead byte counts among those left, so two bytes left with extra 2 is truncated.
        if (count - i <= extra)
            throw CsException(1);
        for (size_t k = 1; k <= extra; ++k)
        {
            if ((b[i + k] & 0xC0) != 0x80)
                throw CsException(1);
            c = (c << 6) | (b[i + k] & 0x3Fu);
        }
        // The lead byte alone does not rule these out: E0 80 AF decodes to 0x2F, below min 0x800,
        // and F4 90 80 80 to 0x110000.
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            throw CsException(1);
        if (c >= 0x10000)
        {
            c -= 0x10000;
            out.push_back(static_cast<unsigned short>(0xD800 + (c >> 10)));
            out.push_back(static_cast<unsigned short>(0xDC00 + (c & 0x3FF)));
        }
        else
            out.push_back(static_cast<unsigned short>(c));
        i += extra + 1;
    }
    return out;
}

zvstring FromUtf8(const std::string& bytes)
{
    return FromUtf8(bytes.data(), bytes.size());
}

} // namespace ORX

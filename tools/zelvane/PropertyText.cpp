/*
 * Turns stored property values into single-line UTF-8 for listings. 8-bit text goes through
 * decodeText and UTF-16 through utf16Text; both build their output with appendUtf8 and write what
 * they cannot show as a hex escape. Backslash is escaped too, so an escape in the output cannot be
 * confused with the same characters in the input. isoTime works by integer arithmetic alone and
 * uses no time zone or locale.
 */
#include "tools/zelvane/PropertyText.h"

#include "foundation/base/CsString.h"

#include <cinttypes>
#include <cstdio>

namespace {

// What Windows-1252 puts at 0x80-0x9F (0 where it assigns nothing).
const uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void appendEscaped(std::string& out, unsigned char b)
{
    // Exactly the four characters of the escape, such as \x81, and the terminator.
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02X", b);
    out += hex;
}

// Length of the UTF-8 sequence starting at p (at most n bytes), 0 if invalid.
size_t utf8Sequence(const unsigned char* p, size_t n)
{
    // The caller must pass at least one byte, as p[0] is read before n is looked at.
    if (p[0] < 0x80)
        return 1;
    size_t len;
    uint32_t cp;
    if (p[0] >= 0xC2 && p[0] <= 0xDF)
        len = 2, cp = p[0] & 0x1F;
    else if (p[0] >= 0xE0 && p[0] <= 0xEF)
        len = 3, cp = p[0] & 0x0F;
    else if (p[0] >= 0xF0 && p[0] <= 0xF4)
        len = 4, cp = p[0] & 0x07;
    else
        return 0;
    if (len > n)
        return 0;
    for (size_t i = 1; i < len; ++i)
    {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Rejects values written longer than needed, and surrogates: E0 80 80 yields 0 and ED A0 80
    // yields 0xD800, and both return 0. Two-byte forms need no such test because lead bytes C0 and
    // C1 are refused above.
    if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    return len;
}


} // namespace

namespace zelvane {

void appendUtf8(std::string& out, uint32_t cp)
{
    // Each branch puts the high bits in the lead byte and six bits in each following byte. 0x20AC
    // takes the third branch and becomes E2 82 AC. The caller keeps cp at or below 0x10FFFF.
    if (cp < 0x80)
        out += static_cast<char>(cp);
    else if (cp < 0x800)
    {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}


std::string decodeText(const std::string& bytes, int codePage)
{
    std::string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;)
    {
        const unsigned char b = p[i];
        // Tested before the code page, so these bytes are escaped in every code page.
        if (b < 0x20 || b == 0x7F || b == '\\')
        {
            appendEscaped(out, b);
            ++i;
        }
        else if (b < 0x80)
        {
            out += static_cast<char>(b);
            ++i;
        }
        else if (codePage == 65001 || codePage == 1200)
        {
            // The storage hands the UTF-16 strings of a set of code page
            // 1200 out as UTF-8.
            const size_t len = utf8Sequence(p + i, n - i);
            // Only one byte is escaped after a bad sequence, so decoding picks up again at the
            // very next byte and a valid character there is not lost.
            if (len == 0)
                appendEscaped(out, b), ++i;
            else
                out.append(bytes, i, len), i += len;
        }
        else if (codePage == 1252 && (b >= 0xA0 || kCp1252High[b - 0x80] != 0))
        {
            appendUtf8(out, b >= 0xA0 ? b : kCp1252High[b - 0x80]);
            ++i;
        }
        else
        {
            appendEscaped(out, b);
            ++i;
        }
    }
    return out;
}

std::string isoTime(uint64_t fileTime)
{
    // Fractions of a second are dropped. The count is unsigned, so the earliest result is
    // 1601-01-01T00:00:00Z, for 0.
    const uint64_t seconds = fileTime / 10000000u;
    int64_t days = static_cast<int64_t>(seconds / 86400) - 134774; // 1601-01-01 to 1970-01-01
    const uint64_t rest = seconds % 86400;
    // Civil date from days since 1970-01-01.
    days += 719468;
    // The calculation counts years from 1 March, which puts the leap day last. For 1970-01-01 days
    // is 719468, so era is 4, doe 135080, yoe 369, doy 306 and mp 10, giving day 1, month 1 and
    // year 1969.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t year = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the following calendar year: the 1969 of the example becomes
    // 1970.
    if (month <= 2)
        ++year;
    char text[40];
    std::snprintf(text, sizeof text, "%04" PRId64 "-%02" PRId64 "-%02" PRId64 "T%02u:%02u:%02uZ", year, month, day,
                  static_cast<unsigned>(rest / 3600), static_cast<unsigned>(rest / 60 % 60),
                  static_cast<unsigned>(rest % 60));
    return text;
}


std::string utf16Text(const unsigned short* units, uint32_t count)
{
    std::string out;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t c = units[i];
        // The next unit is read only if it lies inside count. D83D DE00 joins to 0x1F600, and the
        // extra ++i steps over the second half.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
        {
            appendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        }
        else if (c < 0x20 || c == 0x7F || c == '\\' || (c >= 0xD800 && c <= 0xDFFF))
        {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(c));
            out += hex;
        }
        else
            appendUtf8(out, c);
    }
    return out;
}

std::string quotedText(const CsString& text)
{
    return "\"" + utf16Text(text.m_pBuffer, text.m_ulCount) + "\"";
}

} // namespace zelvane

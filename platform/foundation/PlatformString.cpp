/*
 * Converts strings of UTF-16 units to and from numbers, percent escapes and encoded bytes, and
 * makes random identifiers. A string can be none, which is distinct from empty and serves as the
 * failure result; number conversions answer false instead. Work is done in local buffers and
 * handed over only on success, so a caller does not see half-decoded text or a changed output
 * value. Both integer conversions share one exact decimal parser and differ only in the limit they
 * pass.
 */
#include "platform/foundation/PlatformString.h"

#include <cerrno>
#include <sys/random.h>

#include "platform/foundation/StringBridges.h"
#include "platform/foundation/Utf.h"

namespace zvplatform {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The units without blanks and tabs at either end.
std::u16string TrimBlanks(const std::u16string& s)
{
    // The second loop stops at begin, so text of blanks alone gives an empty string.
    size_t begin = 0, end = s.size();
    while (begin < end && IsBlank(s[begin]))
        ++begin;
    while (end > begin && IsBlank(s[end - 1]))
        --end;
    return s.substr(begin, end - begin);
}

// Reads a decimal number exactly (no floating point) and cuts off its
// fraction. Answers false when the text is not a number or the number lies
// below -limit-1 or above limit (fraction included).
bool ParseDecimalInteger(const std::u16string& text, uint64_t limit, bool& negative, uint64_t& magnitude)
{
    const std::u16string s = TrimBlanks(text);
    size_t i = 0;
    negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';

    // Significant digits (leading zeros dropped) and where the decimal point
    // falls among them.
    std::string digits;
    // The number equals 0.digits times ten to the power pointAt. "12.5e1" has digits 125 and
    // pointAt 2, then 3 after the exponent, which makes 125; "0.05" has digits 5 and pointAt -1.
    long long pointAt = 0;
    // Zeros may leave digits empty, so this flag is what tells "0" from "." or a lone sign.
    bool anyDigit = false;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
        anyDigit = true;
        if (!digits.empty() || s[i] != u'0')
            digits += char(s[i]);
    }
    pointAt = static_cast<long long>(digits.size());
    if (i < s.size() && s[i] == u'.') {
        for (++i; i < s.size() && IsDigit(s[i]); ++i) {
            anyDigit = true;
            if (!digits.empty() || s[i] != u'0')
                digits += char(s[i]);
            else
                --pointAt;
        }
    }
    if (!anyDigit)
        return false;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
            expNegative = s[i++] == u'-';
        // An exponent mark needs at least one digit: "1e" and "1e+" are refused.
        if (i >= s.size() || !IsDigit(s[i]))
            return false;
        long long exponent = 0;
        // Digits past the cap are still consumed, so a very long exponent reaches the end-of-text
        // test without overflowing.
        for (; i < s.size() && IsDigit(s[i]); ++i)
            if (exponent < 1000000)   // far past any integer result
                exponent = exponent * 10 + (s[i] - u'0');
        pointAt += expNegative ? -exponent : exponent;
    }
    // Anything left over, as in "12abc" or "1 2", makes the text no number.
    if (i != s.size())
        return false;

    magnitude = 0;
    if (digits.empty() || pointAt <= 0) {
        // |number| < 1: the integer part is 0, always in range.
        return true;
    }
    // The first digit is not zero, so more than 20 integer digits means at least 10^20, beyond any
    // 64-bit limit. This also keeps the loop below short and its result within 128 bits, whatever
    // the exponent.
    if (pointAt > 20)
        return false;
    bool fraction = false;
    unsigned __int128 whole = 0;
    // Places past the last digit count as zero: "1e3" has digits 1 and pointAt 4, giving 1000.
    for (long long k = 0; k < pointAt; ++k)
        whole = whole * 10 + (k < static_cast<long long>(digits.size()) ? digits[k] - '0' : 0);
    for (size_t k = static_cast<size_t>(pointAt); k < digits.size(); ++k)
        fraction = fraction || digits[k] != '0';
    // The negative side reaches one further, as in two's complement: with the 32-bit limit,
    // -2147483648 passes and 2147483648 does not.
    const unsigned __int128 bound = static_cast<unsigned __int128>(limit) + (negative ? 1 : 0);
    // A fraction matters only at the bound itself: 2147483647.5 is refused, while 2147483646.5 is
    // cut to 2147483646.
    if (whole > bound || (whole == bound && fraction))
        return false;
    magnitude = static_cast<uint64_t>(whole);
    return true;
}

// The percent sign is not kept, so text that is already escaped is escaped again: "%20" becomes
// "%2520". Separators such as '/' and ':' stay, while '?', '&', '=' and '#' are escaped.
bool IsKeptInEscape(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '-': case '.': case '_': case '~':
    case '/': case ':': case '@': case '!': case '$': case '\'':
    case '(': case ')': case '*': case ',':
        return true;
    default:
        return false;
    }
}

// Answers -1 for anything but a hex digit; the caller tests for that before combining two values.
int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// Windows-1252 for 0x80..0x9F; 0 where the code page defines nothing.
const char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Expects out to be empty, since the surrogate check runs over all of it. On failure out may hold
// units already, and the callers drop it.
bool DecodeUtf16(const uint8_t* p, size_t n, bool bigEndian, std::u16string& out)
{
    if (n % 2 != 0)
        return false;
    for (size_t i = 0; i < n; i += 2)
        out += bigEndian ? char16_t((p[i] << 8) | p[i + 1]) : char16_t(p[i] | (p[i + 1] << 8));
    // Only well-formed UTF-16 decodes: every surrogate in a pair.
    for (size_t i = 0; i < out.size(); ++i) {
        const char16_t u = out[i];
        // Steps over the low half of a pair, so a surrogate met by the next test is a lone one.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < out.size() && out[i + 1] >= 0xDC00 && out[i + 1] <= 0xDFFF)
            ++i;
        else if (u >= 0xD800 && u <= 0xDFFF)
            return false;
    }
    return true;
}

} // namespace

PlatformString PlatformString::none()
{
    PlatformString s;
    s.m_none = true;
    return s;
}

std::string PlatformString::STLString() const { return CFStringGetSTLstring(*this); }
std::wstring PlatformString::STLwstring() const { return CFStringGetSTLwstring(*this); }

PlatformString PlatformString::stringWithSTLString(const std::string& text)
{
    return CFStringCreateWithSTLstring(text);
}

PlatformString PlatformString::stringWithSTLwstring(const std::wstring& text)
{
    return CFStringCreateWithSTLwstring(text);
}

bool PlatformString::tryConvertToLongLong(int64_t* value) const
{
    bool negative;
    uint64_t magnitude;
    if (m_none || !ParseDecimalInteger(m_units, INT64_MAX, negative, magnitude))
        return false;
    // Subtracting while unsigned keeps the minimum valid: magnitude 2^63 wraps to the same bits,
    // whereas negating it as a signed value would overflow. A null value pointer just tests
    // whether the text converts.
    if (value)
        *value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

bool PlatformString::tryConvertToInteger(int32_t* value) const
{
    bool negative;
    uint64_t magnitude;
    if (m_none || !ParseDecimalInteger(m_units, INT32_MAX, negative, magnitude))
        return false;
    if (value)
        *value = static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
    return true;
}

// Stricter in form than the conversions but without a range: "-5" and "1.0" answer false though
// they convert, and a run of 30 nines answers true though it does not.
bool PlatformString::isInteger() const
{
    const std::u16string s = TrimBlanks(m_units);
    if (m_none || s.empty())
        return false;
    for (char16_t c : s)
        if (!IsDigit(c))
            return false;
    return true;
}

PlatformString PlatformString::stringByAddingAllPercentEscapesUsingUTF8Encoding() const
{
    if (m_none)
        return none();
    static const char kHex[] = "0123456789ABCDEF";
    std::u16string out;
    // The bytes must be unsigned: a negative char would shift to a negative index into kHex.
    // U+00E9 is C3 A9 in UTF-8 and comes out as "%C3%A9".
    for (unsigned char c : utf::Utf16ToUtf8(m_units)) {
        if (IsKeptInEscape(c)) {
            out += char16_t(c);
        } else {
            out += u'%';
            out += char16_t(kHex[c >> 4]);
            out += char16_t(kHex[c & 0xF]);
        }
    }
    return PlatformString(std::move(out));
}

PlatformString PlatformString::stringByReplacingPercentEscapesUsingUTF8Encoding() const
{
    if (m_none)
        return none();
    std::u16string out;
    size_t i = 0;
    while (i < m_units.size()) {
        if (m_units[i] != u'%') {
            out += m_units[i++];
            continue;
        }
        // A run of escapes is one byte sequence: a character may span several.
        std::string bytes;
        // Decoding waits for the end of the run, since C3 from "%C3%A9" is not valid UTF-8 by
        // itself.
        while (i < m_units.size() && m_units[i] == u'%') {
            // Both digits must exist, so "%4" at the end makes the whole result none.
            if (i + 2 >= m_units.size())
                return none();
            const int high = HexValue(m_units[i + 1]);
            const int low = HexValue(m_units[i + 2]);
            if (high < 0 || low < 0)
                return none();
            bytes += char((high << 4) | low);
            i += 3;
        }
        if (!utf::Utf8ToUtf16(bytes.data(), bytes.size(), out))
            return none();
    }
    return PlatformString(std::move(out));
}

PlatformString PlatformString::uuid()
{
    uint8_t bytes[16];
    size_t filled = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes
    // on until all 16 are filled. Any other failure gives none, not an identifier with unfilled
    // bytes.
    while (filled < sizeof bytes) {
        const ssize_t n = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return none();
        filled += static_cast<size_t>(n);
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);   // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);   // variant 10
    static const char kHex[] = "0123456789ABCDEF";
    std::u16string out;
    for (size_t i = 0; i < sizeof bytes; ++i) {
        // Dashes before these bytes give the usual 8-4-4-4-12 grouping, 36 units in all.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += u'-';
        out += char16_t(kHex[bytes[i] >> 4]);
        out += char16_t(kHex[bytes[i] & 0xF]);
    }
    return PlatformString(std::move(out));
}

PlatformString PlatformString::stringWithData(const std::vector<uint8_t>& data, StringEncoding encoding)
{
    // An empty vector may have a null data pointer, which is accepted together with length 0.
    return stringWithBytes(data.data(), data.size(), encoding);
}

PlatformString PlatformString::stringWithBytes(const void* bytes, size_t length, StringEncoding encoding)
{
    if (!bytes && length > 0)
        return none();
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    std::u16string out;
    switch (encoding) {
    case StringEncoding::UTF8:
        if (!utf::Utf8ToUtf16(reinterpret_cast<const char*>(p), length, out))
            return none();
        break;
    case StringEncoding::ASCII:
        for (size_t i = 0; i < length; ++i) {
            if (p[i] >= 0x80)
                return none();
            out += char16_t(p[i]);
        }
        break;
    // Each byte is its own code point, so this decoding cannot fail.
    case StringEncoding::ISOLatin1:
        for (size_t i = 0; i < length; ++i)
            out += char16_t(p[i]);
        break;
    case StringEncoding::WindowsCP1252:
        for (size_t i = 0; i < length; ++i) {
            char16_t c = p[i];
            if (c >= 0x80 && c <= 0x9F) {
                // Only this range differs from Latin-1: byte 0x80 becomes 0x20AC, while 0x81 has
                // no entry and fails the whole text.
                c = kCp1252High[c - 0x80];
                if (c == 0)
                    return none();
            }
            out += c;
        }
        break;
    case StringEncoding::UTF16:
        // A byte order mark picks the order and is left out of the text; without one the bytes are
        // read as big-endian.
        if (length >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
            if (!DecodeUtf16(p + 2, length - 2, false, out))
                return none();
        } else if (length >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
            if (!DecodeUtf16(p + 2, length - 2, true, out))
                return none();
        } else if (!DecodeUtf16(p, length, true, out)) {
            return none();
        }
        break;
    // With the order named, a leading mark is not removed: FF FE read as little-endian stays in
    // the text as the unit 0xFEFF.
    case StringEncoding::UTF16LE:
    case StringEncoding::UTF16BE:
        if (!DecodeUtf16(p, length, encoding == StringEncoding::UTF16BE, out))
            return none();
        break;
    default:
        return none();
    }
    return PlatformString(std::move(out));
}

} // namespace zvplatform

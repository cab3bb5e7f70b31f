#include "foundation/engine/NumberText.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace ORX {

namespace {

// The "C" locale, so that "." is the decimal point whatever the process's
// locale is. Null only if the C library cannot make one, and then the
// process's own locale (which the system never changes) is used.
locale_t cLocale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

bool isDigit(unsigned short c)
{
    return c >= '0' && c <= '9';
}

int hexValue(unsigned short c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads digits of the given radix from index i. Sets end to the index after
// the last digit; the result is false when there is no digit. overflow
// reports a value that does not fit 64 bits.
bool readDigits(const zvstring& s, size_t i, unsigned radix, uint64_t& value, bool& overflow, size_t& end)
{
    value = 0;
    overflow = false;
    size_t j = i;
    for (; j < s.size(); ++j)
    {
        int d = radix == 16 ? hexValue(s[j]) : (isDigit(s[j]) ? s[j] - '0' : -1);
        if (d < 0)
            break;
        if (value > (UINT64_MAX - static_cast<unsigned>(d)) / radix)
            overflow = true;
        else
            value = value * radix + static_cast<unsigned>(d);
    }
    end = j;
    return j > i;
}

// A decimal integer with an optional sign: the magnitude, whether it was
// negative, and whether it fits a signed 64-bit value.
bool readDecimal(const zvstring& s, uint64_t& magnitude, bool& negative, bool& fits64, size_t& end)
{
    size_t i = 0;
    negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-'))
    {
        negative = s[0] == '-';
        i = 1;
    }
    bool overflow = false;
    if (!readDigits(s, i, 10, magnitude, overflow, end))
        return false;
    fits64 = !overflow && magnitude <= (negative ? uint64_t(1) << 63 : uint64_t(INT64_MAX));
    return true;
}

void appendAscii(zvstring& s, const char* text, size_t n)
{
    s.reserve(s.size() + n);
    for (size_t i = 0; i < n; ++i)
        s.push_back(static_cast<unsigned char>(text[i]));
}

// Formats one value with a printf format in the "C" locale and appends it.
template <typename T>
void appendFormatted(zvstring& s, const char* format, T v)
{
    locale_t loc = cLocale();
    locale_t previous = loc ? uselocale(loc) : static_cast<locale_t>(nullptr);
    char small[64];
    int n = std::snprintf(small, sizeof small, format, v);
    std::string big;
    if (n >= static_cast<int>(sizeof small))
    {
        big.resize(static_cast<size_t>(n) + 1);
        std::snprintf(&big[0], big.size(), format, v);
    }
    if (loc)
        uselocale(previous);
    if (n > 0)
        appendAscii(s, big.empty() ? small : big.data(), static_cast<size_t>(n));
}

// The digits of a value in base 10 or 16 (upper-case), zero-padded on the
// left to at least `width`, appended without going through printf: integers
// are written the same in every locale, and a writer formats many of them.
void appendDigits(zvstring& s, uint32_t v, unsigned base, uint32_t width)
{
    unsigned short digits[32];
    std::size_t n = 0;
    do
    {
        const unsigned d = v % base;
        digits[n++] = static_cast<unsigned short>(d < 10 ? '0' + d : 'A' + d - 10);
        v /= base;
    } while (v != 0);
    if (width > n)
        s.append(width - n, static_cast<unsigned short>('0'));
    while (n)
        s.push_back(digits[--n]);
}

} // namespace

bool ParseNumber(const zvstring& s, int32_t& v, uint32_t& pos)
{
    pos = 0;
    uint64_t magnitude = 0;
    bool negative = false, fits64 = false;
    size_t end = 0;
    if (s.empty() || !readDecimal(s, magnitude, negative, fits64, end) || !fits64)
        return false;
    if (magnitude > (negative ? uint64_t(1) << 31 : uint64_t(INT32_MAX)))
        return false;
    v = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
    pos = static_cast<uint32_t>(end);
    return true;
}

bool ParseNumber(const zvstring& s, uint32_t& v, uint32_t& pos, NumberBase base)
{
    pos = 0;
    if (s.empty() || s[0] == '+')
        return false;
    uint64_t value = 0;
    size_t end = 0;
    if (base == Base16)
    {
        // "0x" counts as a prefix only when a digit follows; else the "0" is the number.
        size_t i = 0;
        if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && hexValue(s[2]) >= 0)
            i = 2;
        bool overflow = false;
        if (!readDigits(s, i, 16, value, overflow, end) || overflow)
            return false;
    }
    else
    {
        bool negative = false, fits64 = false;
        if (!readDecimal(s, value, negative, fits64, end) || !fits64)
            return false;
        if (negative && value != 0)
            return false;
    }
    if (value > UINT32_MAX)
        return false;
    v = static_cast<uint32_t>(value);
    pos = static_cast<uint32_t>(end);
    return true;
}

bool ParseNumber(const zvstring& s, double& v, uint32_t& pos)
{
    pos = 0;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t digits = 0;
    for (; i < s.size() && isDigit(s[i]); ++i)
        ++digits;
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && isDigit(s[i]); ++i)
            ++digits;
    if (digits == 0)
        return false;
    // An exponent counts only when at least one digit follows "e" and its sign.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E'))
    {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (j < s.size() && isDigit(s[j]))
        {
            while (j < s.size() && isDigit(s[j]))
                ++j;
            i = j;
        }
    }
    std::string text(i, '\0');
    for (size_t k = 0; k < i; ++k)
        text[k] = static_cast<char>(s[k]);
    // The text is plain ASCII of our own grammar, so the scanner reads all of
    // it; out of range it gives +-HUGE_VAL (infinity) or 0.
    locale_t loc = cLocale();
    v = loc ? strtod_l(text.c_str(), nullptr, loc) : std::strtod(text.c_str(), nullptr);
    pos = static_cast<uint32_t>(i);
    return true;
}

void AppendNumber(zvstring& s, int32_t v)
{
    if (v < 0)
        s.push_back(static_cast<unsigned short>('-'));
    appendDigits(s, v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v), 10, 0);
}

void AppendNumber(zvstring& s, double v)
{
    appendFormatted(s, "%f", v);
}

void AppendNumber(zvstring& s, uint32_t v, NumberBase base)
{
    if (base == Base16)
        appendDigits(s, v, 16, v < 0x10000u ? 4 : 8);
    else
        appendDigits(s, v, 10, 0);
}

void AppendNumber(zvstring& s, uint32_t v, uint32_t width, NumberBase base)
{
    if (base != Base16)
        appendDigits(s, v, 10, 0);
    else
        appendDigits(s, v, 16, width);
}

} // namespace ORX

/*
 * Spells a page number as repeated letters or as a Roman numeral, one 16-bit character at a time,
 * with a shared decimal writer for numbers too large to spell.
 */
#include "engines/richtext/ZV_NumberConverter.h"

#include "foundation/base/CsString.h"

namespace ORX {
namespace RTUtils {
namespace {

void appendDecimal(uint32_t n, CsString& out)
{
    char digits[12];
    int count = 0;
    do
    {
        // Remainders come out lowest digit first, so they are buffered and read backwards below; a
        // 32-bit value needs at most 10 of the 12 places.
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (count > 0)
        out.append(static_cast<unsigned short>(digits[--count]));
}

} // namespace

void ZV_NumberConverter::ToLetter(uint32_t n, CsString& out, bool upper)
{
    out.clear();
    if (n == 0)
        return;
    if (n > kMaxSpelledNumber)
    {
        appendDecimal(n, out);
        return;
    }
    // For 28 the letter is 27 mod 26 = 1, a B, and times is 27 / 26 + 1 = 2, giving BB.
    const unsigned short letter = static_cast<unsigned short>((upper ? 'A' : 'a') + (n - 1) % 26);
    const uint32_t times = (n - 1) / 26 + 1;
    out.reserve(times);
    for (uint32_t i = 0; i < times; ++i)
        out.append(letter);
}

void ZV_NumberConverter::ToRoman(uint32_t n, CsString& out, bool upper)
{
    struct Pair
    {
        uint32_t value;
        const char* symbol;
    };
    static const Pair kPairs[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"},
                                  {90, "XC"},  {50, "L"},   {40, "XL"}, {10, "X"},   {9, "IX"},
                                  {5, "V"},    {4, "IV"},   {1, "I"}};
    out.clear();
    if (n > kMaxSpelledNumber)
    {
        appendDecimal(n, out);
        return;
    }
    for (const Pair& pair : kPairs)
    {
        // The table must stay in descending order: 1994 takes M, CM, XC and IV in one pass.
        while (n >= pair.value)
        {
            for (const char* s = pair.symbol; *s != '\0'; ++s)
                out.append(static_cast<unsigned short>(upper ? *s : *s - 'A' + 'a'));
            n -= pair.value;
        }
    }
}

} // namespace RTUtils
} // namespace ORX

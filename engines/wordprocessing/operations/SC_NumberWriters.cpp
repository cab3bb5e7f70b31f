/*
 * Turns list numbers into decimal, Roman or letter text appended to the caller's string. The Roman
 * writer splits its number into decimal digits and leaves each to a shared helper, and it falls
 * back on the decimal writer for numbers too large for its letters.
 */
#include "engines/wordprocessing/operations/SC_NumberWriters.h"

#include "foundation/base/CsString.h"

namespace ORX {
namespace SCEngine {

void append_arabic_number(CsString& text, uint16_t n)
{
    // Filled from the back, since the last digit comes out first. Five places hold 65535, the
    // largest input, and for 0 the appended length is 0.
    unsigned short digits[5];
    int first = 5;
    while (n != 0 && first > 0)
    {
        digits[--first] = static_cast<unsigned short>('0' + n % 10);
        n = static_cast<uint16_t>(n / 10);
    }
    text.append(digits + first, static_cast<uint32_t>(5 - first));
}

void append_roman_number_tens(CsString& text, uint16_t digit, unsigned short one, unsigned short five,
                              unsigned short ten)
{
    if (digit >= 10)
        text.append(ten);
    else if (digit == 9)
    {
        text.append(one);
        text.append(ten);
    }
    else if (digit >= 5)
    {
        // A digit of 7 gives the five letter and then two ones, as in VII.
        text.append(five);
        for (uint16_t i = 5; i < digit; ++i)
            text.append(one);
    }
    else if (digit == 4)
    {
        text.append(one);
        text.append(five);
    }
    else
        for (uint16_t i = 0; i < digit; ++i)
            text.append(one);
}

void append_roman_number(CsString& text, uint16_t n, bool lower)
{
    if (n >= 4000)
    {
        append_arabic_number(text, n);
        return;
    }
    const unsigned short shift = lower ? 'a' - 'A' : 0;
    const unsigned short M = 'M' + shift, D = 'D' + shift, C = 'C' + shift, L = 'L' + shift, X = 'X' + shift,
                         V = 'V' + shift, I = 'I' + shift;
    // Strict comparisons: exactly 1000, 100 or 10 reach the next step as the
    // digit 10, written as its ten letter.
    if (n > 1000)
    {
        // Here n is 1001 to 3999, so the digit is 1 to 3 and the question marks are not reached.
        // 1994 is written M, CM, XC and IV.
        append_roman_number_tens(text, static_cast<uint16_t>(n / 1000), M, '?', '?');
        n = static_cast<uint16_t>(n % 1000);
    }
    if (n > 100)
    {
        append_roman_number_tens(text, static_cast<uint16_t>(n / 100), C, D, M);
        n = static_cast<uint16_t>(n % 100);
    }
    if (n > 10)
    {
        append_roman_number_tens(text, static_cast<uint16_t>(n / 10), X, L, C);
        n = static_cast<uint16_t>(n % 10);
    }
    if (n != 0)
        append_roman_number_tens(text, n, I, V, X);
}

void append_letter_number(CsString& text, uint16_t n, bool lower)
{
    // Without this return, n - 1u would wrap for 0 and the loop would append millions of letters.
    if (n == 0)
        return;
    // For 28, k is 27: the remainder 1 picks B and the quotient 1 writes it twice, giving BB. The
    // text grows with n, up to 2521 letters for 65535.
    const uint32_t k = n - 1u;
    const unsigned short letter = static_cast<unsigned short>((lower ? 'a' : 'A') + k % 26);
    for (uint32_t i = 0; i <= k / 26; ++i)
        text.append(letter);
}

} // namespace SCEngine
} // namespace ORX

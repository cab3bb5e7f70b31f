#pragma once
#include <cstdint>

class CsString;

namespace ORX {
namespace RTUtils {

// Page numbers written as letters or Roman numerals. Both clear the string
// first. Numbers above kMaxSpelledNumber are written in decimal digits: a
// start value read from a damaged file must not build a string of thousands
// of letters.
class ZV_NumberConverter
{
public:
    static const uint32_t kMaxSpelledNumber = 100000;

    // A..Z, then AA..ZZ, AAA..: the letter (n - 1) mod 26 written
    // (n - 1) div 26 + 1 times. 0 gives the empty string.
    static void ToLetter(uint32_t n, CsString& out, bool upper);
    // Greedy Roman numerals with subtractive pairs and no upper bound
    // (4000 is MMMM). 0 gives the empty string.
    static void ToRoman(uint32_t n, CsString& out, bool upper);
};

} // namespace RTUtils
} // namespace ORX

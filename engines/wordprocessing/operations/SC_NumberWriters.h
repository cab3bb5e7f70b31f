#pragma once
#include <cstdint>

class CsString;

namespace ORX {
namespace SCEngine {

// The writers of list numbers. Each appends to text; 0 writes nothing.

// The decimal digits of n (at most five).
void append_arabic_number(CsString& text, uint16_t n);
// Roman numerals, upper case unless lower; 4000 and above as decimal digits
// (list numbers are not page numbers: those have a writer without a bound).
void append_roman_number(CsString& text, uint16_t n, bool lower);
// One decimal digit in Roman form from its one, five and ten letters; 10 or
// more writes the ten letter.
void append_roman_number_tens(CsString& text, uint16_t digit, unsigned short one, unsigned short five,
                              unsigned short ten);
// Letters, upper case unless lower: 1 to 26 are A to Z, 27 to 52 AA to ZZ,
// 53 to 78 AAA to ZZZ, and so on.
void append_letter_number(CsString& text, uint16_t n, bool lower);

} // namespace SCEngine
} // namespace ORX

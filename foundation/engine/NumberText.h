#pragma once
#include "foundation/engine/zvstring.h"

#include <cstdint>

namespace ORX {

// The radix of a number text; every operation treats 16 as hexadecimal and
// any other value as decimal.
enum NumberBase : int32_t
{
    Base10 = 10,
    Base16 = 16,
};

// Each reads a number at the very start of s (no blanks skipped) and sets pos
// to the number of units it occupies. pos is set to 0 first; on failure the
// result is false, pos stays 0 and the int/unsigned output is not written.
// Text after the number is not examined.

// Optional "+" or "-", then decimal digits; -2147483648 to 2147483647.
bool ParseNumber(const zvstring& s, int32_t& v, uint32_t& pos);
// Optional sign, digits with an optional "." and fraction, optional exponent.
// The decimal point is "." in every locale. Too large gives an infinity of the
// right sign, too small gives 0.
bool ParseNumber(const zvstring& s, double& v, uint32_t& pos);
// Base 16: hexadecimal digits in either case, optionally after 0x/0X, no
// sign. Otherwise a decimal integer; "-0" is 0, a leading "+" is refused.
// 0 to 4294967295.
bool ParseNumber(const zvstring& s, uint32_t& v, uint32_t& pos, NumberBase base);

// Each appends the number's text to s; nothing is removed.
void AppendNumber(zvstring& s, int32_t v);                  // "%d"
void AppendNumber(zvstring& s, double v);                   // "%f"
void AppendNumber(zvstring& s, uint32_t v, NumberBase base); // "%04X" below 0x10000, else "%08X"; "%u"
// Base 16: upper-case hexadecimal zero-padded to at least width digits; "%u"
// otherwise (width unused).
void AppendNumber(zvstring& s, uint32_t v, uint32_t width, NumberBase base);

} // namespace ORX

#pragma once
#include <cstdint>

namespace ORX {
namespace TextUtils {

// Word_Break values (Unicode 4.1.0) of one UTF-16 code unit, and White_Space,
// for the word-boundary iterators and the word count. Only the Basic
// Multilingual Plane is known: surrogate units have no value.
class WordBreakProperty
{
public:
    static bool IsALetter(uint16_t unit);
    static bool IsKatakana(uint16_t unit);
    static bool IsMidLetter(uint16_t unit);
    static bool IsMidNum(uint16_t unit);
    static bool IsNumeric(uint16_t unit);
    static bool IsExtendNumLet(uint16_t unit);
    static bool IsFormat(uint16_t unit);
    static bool IsWhitespace(uint16_t unit);
    // A unit of the East Asian scripts (Han, kana, Hangul, Bopomofo, Yi, with
    // their symbols, punctuation and full-width forms), which the word count
    // takes as a word each and the text layout sets in the East Asian font.
    static bool IsEastAsian(uint16_t unit);
};

} // namespace TextUtils
} // namespace ORX

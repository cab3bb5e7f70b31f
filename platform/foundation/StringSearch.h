#pragma once
// Finding one text in another, as the platform's string search does.
#include <cstddef>
#include <cstdint>

namespace zvplatform {

enum StringCompareOptions : unsigned
{
    kCompareCaseInsensitive = 1, // Unicode full case folding ("STRASSE" finds "straße")
    kCompareBackwards = 4,       // the last occurrence instead of the first
};

// The offset in text of the first (or with kCompareBackwards the last)
// occurrence of pattern, comparing UTF-16 units literally or, with
// kCompareCaseInsensitive, their case-folded forms (a match then covers
// whole characters of text). -1 when there is none, and for an empty pattern.
// With matchLength, a match also gives the number of units of text it covers:
// the pattern's length when units are compared literally, and under case
// folding the length of the text's own characters, which may differ ("ß"
// matched by "SS" covers one unit).
int32_t CFStringFind(const char16_t* text, size_t textLength, const char16_t* pattern, size_t patternLength,
                     unsigned options, size_t* matchLength = nullptr);

} // namespace zvplatform

/*
 * Finds a pattern in a text, forwards or backwards, through one unit-by-unit scan that serves both
 * kinds of comparison. A literal search scans the given units directly. A case-insensitive search
 * first folds pattern and text into FoldedText, scans the folded units, and then maps the hit back
 * to offsets in the text through the recorded origins.
 */
#include "platform/foundation/StringSearch.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <vector>

namespace zvplatform {

namespace {

// A text folded character by character: each folded unit knows the offset of
// the character of the text it came from, and whether it begins that
// character's folding (only there may a match begin or end).
struct FoldedText
{
    // The three arrays run in parallel: "aß" folds to units a, s, s with origin 0, 1, 1 and starts
    // true, true, false.
    std::vector<char16_t> units;
    std::vector<uint32_t> origin;
    std::vector<bool> starts;
};

void foldText(const char16_t* text, size_t length, FoldedText& out)
{
    out.units.reserve(length + 8);
    out.origin.reserve(length + 8);
    out.starts.reserve(length + 8);
    size_t i = 0;
    while (i < length)
    {
        const size_t begin = i;
        size_t n = 1;
        // A surrogate pair is folded as one character; an unpaired surrogate goes through alone.
        if (U16_IS_LEAD(text[i]) && i + 1 < length && U16_IS_TRAIL(text[i + 1]))
            n = 2;
        i += n;
        // A full folding is at most three characters.
        UChar folded[8];
        UErrorCode status = U_ZERO_ERROR;
        const int32_t m = u_strFoldCase(folded, 8, reinterpret_cast<const UChar*>(text + begin), int32_t(n),
                                        U_FOLD_CASE_DEFAULT, &status);
        const UChar* units = folded;
        int32_t count = m;
        // Without a usable folding the character's own units stand in, so it still takes part in
        // the comparison.
        if (U_FAILURE(status) || m <= 0 || m > 8)
        {
            units = reinterpret_cast<const UChar*>(text + begin);
            count = int32_t(n);
        }
        for (int32_t k = 0; k < count; ++k)
        {
            out.units.push_back(units[k]);
            out.origin.push_back(uint32_t(begin));
            out.starts.push_back(k == 0);
        }
    }
}

int32_t findUnits(const char16_t* text, size_t textLength, const char16_t* pattern, size_t patternLength,
                  bool backwards, const std::vector<bool>* starts)
{
    // This also keeps the unsigned subtraction below from wrapping.
    if (patternLength == 0 || patternLength > textLength)
        return -1;
    const size_t last = textLength - patternLength;
    auto fits = [&](size_t k) {
        // Both edges must lie between characters: "s" is not found in "ß", whose folding s, s
        // would otherwise match at its first or second half.
        if (starts && (!(*starts)[k] || (k + patternLength < textLength && !(*starts)[k + patternLength])))
            return false;
        return std::equal(pattern, pattern + patternLength, text + k);
    };
    if (backwards)
    {
        // The test comes before the decrement, so k visits last down to 0 and the unsigned counter
        // never wraps inside the loop.
        for (size_t k = last + 1; k-- > 0;)
            if (fits(k))
                return int32_t(k);
        return -1;
    }
    for (size_t k = 0; k <= last; ++k)
        if (fits(k))
            return int32_t(k);
    return -1;
}

} // namespace

int32_t CFStringFind(const char16_t* text, size_t textLength, const char16_t* pattern, size_t patternLength,
                     unsigned options, size_t* matchLength)
{
    const bool backwards = (options & kCompareBackwards) != 0;
    if (!(options & kCompareCaseInsensitive))
    {
        const int32_t k = findUnits(text, textLength, pattern, patternLength, backwards, nullptr);
        if (k >= 0 && matchLength)
            *matchLength = patternLength;
        return k;
    }
    FoldedText foldedPattern, foldedText;
    foldText(pattern, patternLength, foldedPattern);
    foldText(text, textLength, foldedText);
    const int32_t k = findUnits(foldedText.units.data(), foldedText.units.size(), foldedPattern.units.data(),
                                foldedPattern.units.size(), backwards, &foldedText.starts);
    if (k < 0)
        return -1;
    // For "STRASSE" in "straße", k is 0 and after is 7, the folded size, so the match covers 6
    // units, not 7.
    const size_t begin = foldedText.origin[size_t(k)];
    if (matchLength)
    {
        // The match ends where the character after its last folded unit
        // begins, or at the end of the text.
        const size_t after = size_t(k) + foldedPattern.units.size();
        *matchLength = (after < foldedText.origin.size() ? foldedText.origin[after] : textLength) - begin;
    }
    return int32_t(begin);
}

} // namespace zvplatform

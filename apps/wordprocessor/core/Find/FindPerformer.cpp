/*
 * Turns the direction and the case choice into option bits for one shared call of the platform's
 * string search. Both public methods go through findIn, so they report matches and their lengths
 * in the same way.
 */
#include "apps/wordprocessor/core/Find/FindPerformer.h"

#include "platform/foundation/StringSearch.h"

namespace ORX {
namespace SC_App {

namespace {

int32_t findIn(const unsigned short* text, uint32_t textLength, const unsigned short* search, uint32_t searchLength,
               unsigned options, uint32_t* matchLength)
{
    // Starts at the search length and is copied out only on a match, so after a miss the caller's
    // *matchLength keeps the value it had.
    size_t covered = searchLength;
    // The casts rely on unsigned short and char16_t having the same 16-bit size.
    const int32_t found = zvplatform::CFStringFind(reinterpret_cast<const char16_t*>(text), textLength,
                                                   reinterpret_cast<const char16_t*>(search), searchLength, options,
                                                   &covered);
    if (found >= 0 && matchLength)
        *matchLength = uint32_t(covered);
    return found;
}

} // namespace

int32_t FindPerformer::Find(const unsigned short* text, uint32_t textLength, const unsigned short* search,
                            uint32_t searchLength, bool matchCase, uint32_t* matchLength)
{
    return findIn(text, textLength, search, searchLength, matchCase ? 0u : zvplatform::kCompareCaseInsensitive,
                  matchLength);
}

int32_t FindPerformer::FindReverse(const unsigned short* text, uint32_t textLength, const unsigned short* search,
                                   uint32_t searchLength, bool matchCase, uint32_t* matchLength)
{
    return findIn(text, textLength, search, searchLength,
                  zvplatform::kCompareBackwards | (matchCase ? 0u : zvplatform::kCompareCaseInsensitive),
                  matchLength);
}

} // namespace SC_App
} // namespace ORX

#pragma once
#include <cstdint>

namespace ORX {
namespace SC_App {

// Compares one chunk of text with the search string.
class FindPerformerInterface
{
public:
    // The offset in text of the first occurrence of search, or -1. With
    // matchLength, a match also gives how many units of text it covers, which
    // under case folding may differ from searchLength ("SS" matches "ß").
    virtual int32_t Find(const unsigned short* text, uint32_t textLength, const unsigned short* search,
                         uint32_t searchLength, bool matchCase, uint32_t* matchLength = nullptr) = 0;
    // The offset in text of the last occurrence of search, or -1; matchLength
    // as for Find.
    virtual int32_t FindReverse(const unsigned short* text, uint32_t textLength, const unsigned short* search,
                                uint32_t searchLength, bool matchCase, uint32_t* matchLength = nullptr) = 0;
    virtual ~FindPerformerInterface() {}
};

} // namespace SC_App
} // namespace ORX

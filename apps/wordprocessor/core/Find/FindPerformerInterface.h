#pragma once
#include <cstdint>

namespace ORX {
namespace SC_App {

// Compares one chunk of text with the search string.
class FindPerformerInterface
{
public:
    // The offset in text of the first occurrence of search, or -1.
    virtual int32_t Find(const unsigned short* text, uint32_t textLength, const unsigned short* search,
                         uint32_t searchLength, bool matchCase) = 0;
    // The offset in text of the last occurrence of search, or -1.
    virtual int32_t FindReverse(const unsigned short* text, uint32_t textLength, const unsigned short* search,
                                uint32_t searchLength, bool matchCase) = 0;
    virtual ~FindPerformerInterface() {}
};

} // namespace SC_App
} // namespace ORX

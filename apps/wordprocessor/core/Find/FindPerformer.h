#pragma once
// Compares a chunk with the search string through the platform's string
// search: ignoring case, it folds case fully (as Unicode defines it); a
// match may begin or end inside a word.
#include "apps/wordprocessor/core/Find/FindPerformerInterface.h"

namespace ORX {
namespace SC_App {

class FindPerformer : public FindPerformerInterface
{
public:
    int32_t Find(const unsigned short* text, uint32_t textLength, const unsigned short* search,
                 uint32_t searchLength, bool matchCase, uint32_t* matchLength = nullptr) override;
    int32_t FindReverse(const unsigned short* text, uint32_t textLength, const unsigned short* search,
                        uint32_t searchLength, bool matchCase, uint32_t* matchLength = nullptr) override;
};

} // namespace SC_App
} // namespace ORX

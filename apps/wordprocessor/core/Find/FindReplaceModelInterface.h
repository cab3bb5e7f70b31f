#pragma once
#include <cstdint>

namespace ORX {
namespace SC_App {

// The text the find engine searches.
class FindReplaceModelInterface
{
public:
    // The number of UTF-16 units of the text.
    virtual uint32_t GetNumChars() const = 0;
    // Copies up to count units from position into buffer; returns how many it
    // copied (fewer at the end of the text).
    virtual uint32_t GetText(uint32_t position, unsigned short* buffer, uint32_t count) = 0;
    virtual ~FindReplaceModelInterface() {}
};

} // namespace SC_App
} // namespace ORX

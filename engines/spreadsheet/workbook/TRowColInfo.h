#pragma once
#include <cstdint>

namespace ORX {
namespace TB_Engine {

// What every position of a row or column run shares.
struct TRowColInfo
{
    TRowColInfo() : size(-1), cellFormatIndex(-1), outlineLevel(0), hidden(false) {}
    TRowColInfo(int32_t s, int32_t format, int32_t outline, bool h)
        : size(s), cellFormatIndex(format), outlineLevel(outline), hidden(h)
    {
    }

    // Negative size, no format (exactly -1), no outline, shown.
    bool IsDefault() const { return size < 0 && cellFormatIndex == -1 && outlineLevel == 0 && !hidden; }

    bool operator==(const TRowColInfo& o) const
    {
        return size == o.size && cellFormatIndex == o.cellFormatIndex && outlineLevel == o.outlineLevel &&
               hidden == o.hidden;
    }
    bool operator!=(const TRowColInfo& o) const { return !(*this == o); }

    int32_t size;            // row height or column width; negative: the sheet's default
    int32_t cellFormatIndex; // cell format of the whole row or column; -1: none
    int32_t outlineLevel;    // 0: not grouped
    bool hidden;
};

} // namespace TB_Engine
} // namespace ORX

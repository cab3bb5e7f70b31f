#pragma once
#include <cstdint>

namespace ORX {
namespace TB_Engine {

// What every position of a row or column run shares.
struct TRowColInfo
{
    TRowColInfo() : size(-1), cellFormatIndex(-1), outlineLevel(0), fittedSize(-1), hidden(false), collapsed(false)
    {
    }
    TRowColInfo(int32_t s, int32_t format, int32_t outline, bool h)
        : size(s), cellFormatIndex(format), outlineLevel(outline), fittedSize(-1), hidden(h), collapsed(false)
    {
    }

    // Negative size, no format (exactly -1), no outline, shown, not collapsed.
    bool IsDefault() const
    {
        return size < 0 && cellFormatIndex == -1 && outlineLevel == 0 && !hidden && !collapsed;
    }
    // A size read as fitted to the contents that the row still has.
    bool IsFitted() const { return fittedSize >= 0 && fittedSize == size; }

    bool operator==(const TRowColInfo& o) const
    {
        return size == o.size && cellFormatIndex == o.cellFormatIndex && outlineLevel == o.outlineLevel &&
               fittedSize == o.fittedSize && hidden == o.hidden && collapsed == o.collapsed;
    }
    bool operator!=(const TRowColInfo& o) const { return !(*this == o); }

    int32_t size;            // row height or column width; negative: the sheet's default
    int32_t cellFormatIndex; // cell format of the whole row or column; -1: none
    int32_t outlineLevel;    // 0: not grouped
    // The size a file stored as fitted to the contents rather than set by the
    // user (-1: none); kept with the row so that inserting or deleting rows
    // above moves it along.
    int32_t fittedSize;
    bool hidden;
    bool collapsed; // the outline group this row or column closes is collapsed
};

} // namespace TB_Engine
} // namespace ORX

/*
 * Does the arithmetic of inclusive cell blocks and compares byte sequences. Union and Intersect
 * change the range in place, while Count and element together number its cells row by row, which
 * is what the range's iterators step through.
 */
#include "engines/spreadsheet/workbook/TCellRange.h"

#include <algorithm>
#include <cstring>

namespace ORX {
namespace TB_Engine {

void TCellRange::SetTopLeftAndBottomRight(const TCellRef& a, const TCellRef& b)
{
    topLeft = a;
    bottomRight = b;
    // Corners may come in any diagonal order: (5,1) and (2,3) become (2,1) to (5,3).
    if (topLeft.row > bottomRight.row)
        std::swap(topLeft.row, bottomRight.row);
    if (topLeft.col > bottomRight.col)
        std::swap(topLeft.col, bottomRight.col);
}

// One negative coordinate is enough, not just the all -1 form.
bool TCellRange::IsEmpty() const
{
    return topLeft.row < 0 || topLeft.col < 0 || bottomRight.row < 0 || bottomRight.col < 0;
}

bool TCellRange::IsSingleCell() const
{
    return !IsEmpty() && topLeft == bottomRight;
}

bool TCellRange::ContainsCell(const TCellRef& ref) const
{
    return topLeft.row <= ref.row && ref.row <= bottomRight.row && topLeft.col <= ref.col &&
           ref.col <= bottomRight.col;
}

// The result is the bounding block, so it can cover cells that neither range had. Empty ranges are
// handled first, as their -1 would otherwise win each minimum.
void TCellRange::Union(const TCellRange& other)
{
    if (other.IsEmpty())
        return;
    if (IsEmpty())
    {
        *this = other;
        return;
    }
    topLeft.row = std::min(topLeft.row, other.topLeft.row);
    topLeft.col = std::min(topLeft.col, other.topLeft.col);
    bottomRight.row = std::max(bottomRight.row, other.bottomRight.row);
    bottomRight.col = std::max(bottomRight.col, other.bottomRight.col);
}

void TCellRange::Intersect(const TCellRange& other)
{
    // Both ends are inclusive, so blocks sharing one row or column still overlap there.
    if (other.topLeft.row > bottomRight.row || topLeft.row > other.bottomRight.row ||
        other.topLeft.col > bottomRight.col || topLeft.col > other.bottomRight.col)
    {
        *this = TCellRange();
        return;
    }
    topLeft.row = std::max(topLeft.row, other.topLeft.row);
    topLeft.col = std::max(topLeft.col, other.topLeft.col);
    bottomRight.row = std::min(bottomRight.row, other.bottomRight.row);
    bottomRight.col = std::min(bottomRight.col, other.bottomRight.col);
}

int TCellRange::Count() const
{
    if (IsEmpty())
        return 0;
    // 64-bit so that ranges beyond the sheet's limits cannot overflow.
    const int64_t width = int64_t(bottomRight.col) - topLeft.col + 1;
    const int64_t height = int64_t(bottomRight.row) - topLeft.row + 1;
    const int64_t n = width * height;
    // Larger counts are capped at INT32_MAX rather than wrapped.
    return n > INT32_MAX ? INT32_MAX : static_cast<int>(n);
}

TCellRef TCellRange::element(int i) const
{
    // This also rejects empty ranges, whose Count is 0, before the division by width.
    if (i < 0 || i >= Count())
        throw CsException(22545);
    const int width = bottomRight.col - topLeft.col + 1;
    // In a block from (2,1) to (5,3) the width is 3, so i = 4 gives row 2 + 1 and column 1 + 1.
    return TCellRef(topLeft.row + i / width, topLeft.col + i % width);
}

int MemCompare(const void* a, uint32_t lengthA, const void* b, uint32_t lengthB)
{
    const uint32_t n = std::min(lengthA, lengthB);
    // With an empty sequence memcmp is not called, so its pointer may be null.
    if (n > 0)
    {
        const int r = std::memcmp(a, b, n);
        if (r != 0)
            return r;
    }
    if (lengthA == lengthB)
        return 0;
    return lengthA < lengthB ? -1 : 1;
}

} // namespace TB_Engine
} // namespace ORX

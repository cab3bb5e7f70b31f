#include "engines/richtext/ZV_WrapArea.h"

#include <algorithm>
#include <climits>

#include "engines/richtext/ZV_ShapeAnchor.h"

namespace ORX {
namespace RTEngine {

namespace {

int clamped(int64_t v)
{
    return static_cast<int>(std::max<int64_t>(-0x3FFFFFFF, std::min<int64_t>(v, 0x3FFFFFFF)));
}

// spans less the part from a to b.
void cut(std::vector<std::pair<int, int>>& spans, int a, int b)
{
    if (b <= a)
        return;
    std::vector<std::pair<int, int>> out;
    for (const std::pair<int, int>& s : spans)
    {
        if (s.second <= a || s.first >= b)
        {
            out.push_back(s);
            continue;
        }
        if (s.first < a)
            out.emplace_back(s.first, a);
        if (s.second > b)
            out.emplace_back(b, s.second);
    }
    spans.swap(out);
}

} // namespace

bool ZV_WrapArea::Of(const ZV_ShapeAnchor& anchor, int64_t left, int64_t top, int64_t right, int64_t bottom,
                     ZV_WrapArea& area)
{
    // A shape drawn under the text that the text flows round (as
    // LibreOffice saves its frames) is flowed round all the same.
    if (anchor.wrap == ZV_ShapeAnchor::kWrapNone || right <= left || bottom <= top)
        return false;
    area.position = anchor.position;
    area.left = clamped(left - std::max(0, anchor.wrapDistances[0]));
    area.top = clamped(top - std::max(0, anchor.wrapDistances[1]));
    area.right = clamped(right + std::max(0, anchor.wrapDistances[2]));
    area.bottom = clamped(bottom + std::max(0, anchor.wrapDistances[3]));
    area.topAndBottom = anchor.wrap == ZV_ShapeAnchor::kWrapTopAndBottom;
    area.side = anchor.wrapSide;
    area.fixed = anchor.vertical == ZV_ShapeAnchor::kPage || anchor.vertical == ZV_ShapeAnchor::kMargin;
    return true;
}

int ZV_WrapArea::Place(const std::vector<ZV_WrapArea>& areas, int upTo, int top, int bottom, int left, int right,
                       std::vector<std::pair<int, int>>& spans, int* below, int cell)
{
    spans.assign(1, std::make_pair(left, right));
    int down = top;
    // Where the first area beside the line ends, to go below when no room
    // is left beside them.
    int firstEnd = INT_MAX;
    for (const ZV_WrapArea& a : areas)
    {
        if (a.cell != cell || (a.position >= upTo && !a.fixed) || a.top >= bottom || a.bottom <= top || a.left >= right || a.right <= left)
            continue;
        if (a.topAndBottom)
        {
            down = std::max(down, a.bottom);
            continue;
        }
        firstEnd = std::min(firstEnd, a.bottom);
        // The text goes on the sides the shape allows.
        const int64_t leftRoom = int64_t(a.left) - left;
        const int64_t rightRoom = int64_t(right) - a.right;
        bool keepLeft = a.side != ZV_ShapeAnchor::kRightSide;
        bool keepRight = a.side != ZV_ShapeAnchor::kLeftSide;
        if (a.side == ZV_ShapeAnchor::kLargestSide)
        {
            keepLeft = leftRoom > rightRoom;
            keepRight = !keepLeft;
        }
        cut(spans, keepLeft ? a.left : left, keepRight ? a.right : right);
    }
    if (below)
        *below = firstEnd == INT_MAX ? top : std::max(top + 1, firstEnd);
    if (down > top)
    {
        spans.clear();
        return down;
    }
    if (spans.empty())
        return std::max(top + 1, firstEnd);
    return top;
}

} // namespace RTEngine
} // namespace ORX

/*
 * Places sibling segments under one another and finds the line or leaf nearest to a point in
 * layout coordinates. The leaf search first finds the line through the line search, then picks
 * among that line's children. A point outside the boxes still gets the closest match; null comes
 * back only when the walk reaches no line, or the line has no leaves.
 */
#include "engines/richtext/ZV_LayoutUtilsTree.h"

#include <cstdint>
#include <cstdlib>

namespace ORX {
namespace RTEngine {

// Stacks the segments from y downwards and returns the y below the last: heights 300 and 240 from
// 100 give tops 100 and 400 and the result 640. An empty list returns y unchanged.
int ZV_LayoutUtils::ajustHeight(const std::vector<ZV_RichTextLayoutSegment::Ptr>& segments, int y)
{
    for (const ZV_RichTextLayoutSegment::Ptr& segment : segments)
    {
        setOnScreenRelativeY(*segment, y);
        y += static_cast<int>(segment->height());
    }
    return y;
}

namespace {

// How far a is from the nearer of b and c, even when it lies between them. The 64-bit differences
// keep far-apart values from overflowing int.
unsigned distance(int a, int b, int c)
{
    const int64_t d1 = std::llabs(int64_t(a) - b);
    const int64_t d2 = std::llabs(int64_t(c) - a);
    const int64_t d = d1 < d2 ? d1 : d2;
    return d > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<unsigned>(d);
}

} // namespace

ZV_RichTextLayoutSegment* ZV_LayoutUtils::findLineByAbsPoint(
    const std::vector<ZV_RichTextLayoutSegment::Ptr>& segments, int x, int y)
{
    const std::vector<ZV_RichTextLayoutSegment::Ptr>* list = &segments;
    // Each step goes one level down the tree, so the walk ends.
    while (!list->empty())
    {
        ZV_RichTextLayoutSegment* chosen = nullptr;
        unsigned bestV = 0;
        unsigned bestH = 0;
        for (const ZV_RichTextLayoutSegment::Ptr& segment : *list)
        {
            const Rectangle<kLayoutSpace> box = segment->AbsBoundingBox();
            // Bottom and right edges are exclusive, so a point on an edge shared by two boxes
            // belongs to the later one.
            const bool insideY = box.top <= y && y < box.bottom;
            if (insideY && box.left <= x && x < box.right)
            {
                chosen = segment.get();
                break;
            }
            const unsigned v = insideY ? 0 : distance(y, box.top, box.bottom);
            const unsigned h = distance(x, box.left, box.right);
            // Vertical distance decides first, horizontal only on a tie.
            if (!chosen || v < bestV || (v == bestV && h < bestH))
            {
                chosen = segment.get();
                bestV = v;
                bestH = h;
            }
        }
        if (ZV_RichTextLayoutSegmentTypeCast(chosen).line || chosen->children().empty())
            return ZV_RichTextLayoutSegmentTypeCast(chosen).line ? chosen : nullptr;
        list = &chosen->children();
    }
    return nullptr;
}

ZV_RichTextLayoutSegment* ZV_LayoutUtils::findLeafByAbsPoint(
    const std::vector<ZV_RichTextLayoutSegment::Ptr>& segments, int x, int y)
{
    ZV_RichTextLayoutSegment* line = findLineByAbsPoint(segments, x, y);
    if (!line || line->children().empty())
        return nullptr;
    const std::vector<ZV_RichTextLayoutSegment::Ptr>& leaves = line->children();
    if (x >= line->BottomRightAbsX())
        return leaves.back().get();
    const int64_t d = int64_t(x) - line->TopLeftAbsX();
    bool someLeft = false;
    for (const ZV_RichTextLayoutSegment::Ptr& leaf : leaves)
    {
        const int64_t inside = d - leaf->x();
        if (inside >= 0 && inside < int64_t(leaf->width()))
            return leaf.get();
        if (int64_t(leaf->x()) + leaf->width() <= d)
            someLeft = true;
    }
    // Reached when no leaf covers the point. With leaves at 0 to 100 and 150 to 250, d of 120
    // falls in the gap and gives the last leaf.
    return d < 1 || !someLeft ? leaves.front().get() : leaves.back().get();
}

} // namespace RTEngine
} // namespace ORX

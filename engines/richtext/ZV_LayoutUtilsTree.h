#pragma once
#include <vector>

#include "engines/richtext/ZV_RichTextLayoutSegment.h"
#include "engines/richtext/ZV_SegmentCast.h"

namespace ORX {
namespace RTEngine {

// The functions of the layout utilities that work on segments alone.
class ZV_LayoutUtils
{
public:
    // The nearest ancestor of kind T, starting at the parent (never the
    // segment itself); null when none.
    template <class T>
    static T* findFirstUpTree(const ZV_RichTextLayoutSegment& segment)
    {
        for (ZV_RichTextLayoutSegment* s = segment.parent(); s; s = s->parent())
            if (T* found = ZV_RichTextLayoutSegmentTypeCast(s).get<T>())
                return found;
        return nullptr;
    }
    // Stacks the segments from y down, in order; returns the y below the last.
    static int ajustHeight(const std::vector<ZV_RichTextLayoutSegment::Ptr>& segments, int y);
    static void setOnScreenRelativeY(ZV_RichTextLayoutSegment& segment, int y) { segment.setY(y); }
    // The line under (x, y) in layout space, or the nearest one (vertical
    // distance first, then horizontal); null for no lines.
    static ZV_RichTextLayoutSegment* findLineByAbsPoint(const std::vector<ZV_RichTextLayoutSegment::Ptr>& segments,
                                                        int x, int y);
    // The leaf of that line under x: its last leaf right of the line, its
    // first left of every leaf.
    static ZV_RichTextLayoutSegment* findLeafByAbsPoint(const std::vector<ZV_RichTextLayoutSegment::Ptr>& segments,
                                                        int x, int y);
};

} // namespace RTEngine
} // namespace ORX

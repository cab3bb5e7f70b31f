#include "engines/richtext/ZV_LayoutUtilsTree.h"

namespace ORX {
namespace RTEngine {

int ZV_LayoutUtils::ajustHeight(const std::vector<ZV_RichTextLayoutSegment::Ptr>& segments, int y)
{
    for (const ZV_RichTextLayoutSegment::Ptr& segment : segments)
    {
        setOnScreenRelativeY(*segment, y);
        y += static_cast<int>(segment->height());
    }
    return y;
}

} // namespace RTEngine
} // namespace ORX

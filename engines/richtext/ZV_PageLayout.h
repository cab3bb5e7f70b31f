#pragma once
#include <cstdint>

namespace ORX {
namespace RTEngine {

// Where the header and footer of a page go; twips.
class ZV_PageLayout
{
public:
    // 0 top.
    enum PageVerticalAlignmentEnum : int32_t
    {
        kAlignTop = 0
    };

    ZV_PageLayout() : headerDistance(0), footerDistance(0), headerHeight(0), footerHeight(0), alignment(kAlignTop) {}
    ZV_PageLayout(uint32_t header, uint32_t footer, PageVerticalAlignmentEnum align)
        : headerDistance(header), footerDistance(footer), headerHeight(0), footerHeight(0), alignment(align)
    {
    }

    // From the page's top to the header, and from its bottom to the footer.
    uint32_t headerDistance;
    uint32_t footerDistance;
    uint32_t headerHeight;
    uint32_t footerHeight;
    PageVerticalAlignmentEnum alignment;
};

} // namespace RTEngine
} // namespace ORX

#pragma once
#include <cstdint>

#include "engines/richtext/ZV_PageProperties.h"

namespace ORX {
namespace RTEngine {

// What the section interface fills for one section.
class ZV_SectionProperties
{
public:
    virtual ~ZV_SectionProperties() {}

    // How the section begins: 0 on the same page (continuous), 1 in a new
    // column, 2 on a new page, 3 on an even page, 4 on an odd page.
    enum : int32_t
    {
        kContinuous = 0,
        kNewPage = 2
    };

    ZV_PageProperties pageProperties;
    int32_t sectionBreak = kNewPage;
};

} // namespace RTEngine
} // namespace ORX

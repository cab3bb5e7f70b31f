#pragma once
#include "engines/richtext/ZV_PageProperties.h"

namespace ORX {
namespace RTEngine {

// What the section interface fills for one section.
class ZV_SectionProperties
{
public:
    virtual ~ZV_SectionProperties() {}

    ZV_PageProperties pageProperties;
};

} // namespace RTEngine
} // namespace ORX

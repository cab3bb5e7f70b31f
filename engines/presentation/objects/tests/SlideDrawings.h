#pragma once
// The shapes of the slides of a .ppt, read with the OfficeArt reader and the
// PowerPoint OfficeArt factory, each with the client anchor its record holds.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/officeart/EshShape.h"
#include "foundation/geometry/CsRect.h"

namespace ObjectTestSupport {

struct ReadShape
{
    std::unique_ptr<EshShape> shape;
    bool hasAnchor = false;
    CsRect<int32_t> anchor; // left, top, right, bottom
};

// Every shape of every slide drawing, in stream order.
std::vector<ReadShape> readSlideShapes(const std::string& path);

} // namespace ObjectTestSupport

#pragma once
// The PNG encoding of a picture, in memory.
#include <cstdint>
#include <vector>

#include "platform/ui/PfImage.h"

namespace pf {

// The picture drawn upright at its pixel size (its size in points times its
// scale), encoded as PNG; empty when it has no bitmap or cannot be drawn
// (a side of no pixels or above the largest image side).
std::vector<uint8_t> UIImagePNGRepresentation(const ImageRef& image);

} // namespace pf

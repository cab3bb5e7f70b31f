#pragma once
#include <cstdint>

#include "foundation/geometry/CsRect.h"

namespace MfUtil {

// Applies the four crops of a picture (16.16 fractions; positive cut into
// the picture, negative leave empty margins) to the bitmap's source
// rectangle and the target rectangle. Crops are limited to -16 .. 1 of the
// picture. When no part of the picture remains visible, or either rectangle
// ends up empty, the answer is false and nothing is to be drawn; the source
// is kept within the bitmap's own rectangle.
bool ApplyCrop(CsRect<int32_t>& src, CsRect<int32_t>& dst, int32_t left, int32_t top, int32_t right, int32_t bottom);

} // namespace MfUtil

#pragma once

#include "foundation/geometry/CsRect.h"

// A rectangle with a rotation (the drawing model keeps degrees here) and two
// flip flags. Plain fields, read and written directly.
// Instance: CsOrientedBounds<int32_t, double>.
template <class R, class A>
class CsOrientedBounds
{
public:
    CsOrientedBounds() : m_rotation(0), m_flipHorizontal(false), m_flipVertical(false) {}

    CsRect<R> m_rect;
    A m_rotation;
    bool m_flipHorizontal;
    bool m_flipVertical;
};

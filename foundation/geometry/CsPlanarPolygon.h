#pragma once
#include <cstdint>

#include "foundation/containers/ChVector.h"
#include "foundation/geometry/CsPlane.h"
#include "foundation/geometry/CsPoint3D.h"

// The ordered vertices of a polygon lying in one plane. It is exactly its
// vertex vector: constructed, copied, assigned and destroyed as that vector.
// Instance: double.
template <class T>
class CsPlanarPolygon : public ChVector<CsPoint3D<T>>
{
public:
    explicit CsPlanarPolygon(uint32_t blockSize = 10) : ChVector<CsPoint3D<T>>(blockSize) {}

    // The plane through v[0], the first vertex v[i] that differs from it, and
    // a third vertex chosen as below (see the .cpp file). A polygon without
    // two distinct leading vertices throws CsException 1005 from the vertex
    // access.
    CsPlane getPlane() const;
};

extern template class CsPlanarPolygon<double>;

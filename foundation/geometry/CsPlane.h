#pragma once

#include "foundation/containers/FixedSizeArray.h"
#include "foundation/geometry/CsPoint3D.h"

// The plane a*x + b*y + c*z = d, elements a, b, c, d. (a, b, c) is the
// normal, of unit length when the plane is made from three points.
class CsPlane : public FixedSizeArray<double, 4>
{
public:
    CsPlane() {}
    CsPlane(double a, double b, double c, double d);
    // The plane through p1, p2, p3 with normal unit((p2 - p1) x (p3 - p2)).
    // Three points on one line give (0, 0, 0, 0).
    CsPlane(CsPoint3D<double> p1, CsPoint3D<double> p2, CsPoint3D<double> p3);

    CsPoint3D<double> getNormal() const;

    // Equal normals and distances, or opposite normals and distances: a plane
    // equals itself with the other orientation.
    bool operator==(const CsPlane& other) const;
    bool operator!=(const CsPlane& other) const { return !(*this == other); }
};

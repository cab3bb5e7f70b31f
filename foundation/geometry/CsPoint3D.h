#pragma once

#include "foundation/containers/FixedSizeArray.h"
#include "foundation/geometry/CsPoint.h"
#include "foundation/geometry/CsTolerance.h"

// A point or vector of space: elements x, y, z. The arithmetic is defined in
// the .cpp file (built without fused multiply-add). Instance: double.
template <class T>
class CsPoint3D : public FixedSizeArray<T, 3>
{
public:
    CsPoint3D() {}
    CsPoint3D(T x, T y, T z)
    {
        (*this)[0] = x;
        (*this)[1] = y;
        (*this)[2] = z;
    }
    CsPoint3D(const CsPoint<T>& p, T z) : CsPoint3D(p[0], p[1], z) {}

    CsPoint3D operator+(const CsPoint3D& other) const;
    CsPoint3D operator-(const CsPoint3D& other) const;
    CsPoint3D operator-() const;
    CsPoint3D operator*(T k) const;
    CsPoint3D operator/(T k) const;

    // (y*b.z - z*b.y, z*b.x - x*b.z, x*b.y - y*b.x).
    CsPoint3D cross(CsPoint3D b) const;
    // sqrt((y*y + x*x) + z*z).
    T length() const;
    // This vector divided by its length; a vector shorter than 1e-9 is
    // returned unchanged, so the zero vector stays zero.
    CsPoint3D getUnit() const;

    // Every difference lies strictly inside (-1e-9, 1e-9).
    bool operator==(const CsPoint3D& other) const
    {
        return CsNearZero(double((*this)[0]) - double(other[0])) &&
               CsNearZero(double((*this)[1]) - double(other[1])) &&
               CsNearZero(double((*this)[2]) - double(other[2]));
    }
    bool operator!=(const CsPoint3D& other) const { return !(*this == other); }
};

template <class T>
CsPoint3D<T> operator*(T k, const CsPoint3D<T>& p)
{
    return p * k;
}

extern template class CsPoint3D<double>;

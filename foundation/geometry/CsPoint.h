#pragma once
#include <cstdint>

#include "foundation/containers/FixedSizeArray.h"
#include "foundation/geometry/CsTolerance.h"

// A point or vector of the plane: element 0 is x, element 1 is y.
// Instances: double, int32_t, short, uint32_t (the unsigned one also serves
// as a pair of sizes).
template <class T>
class CsPoint : public FixedSizeArray<T, 2>
{
public:
    CsPoint() {}
    CsPoint(T x, T y)
    {
        (*this)[0] = x;
        (*this)[1] = y;
    }

    CsPoint operator-(const CsPoint& other) const
    {
        return CsPoint(T((*this)[0] - other[0]), T((*this)[1] - other[1]));
    }
    CsPoint operator+(const CsPoint& other) const
    {
        return CsPoint(T((*this)[0] + other[0]), T((*this)[1] + other[1]));
    }

    // (x / l, y / l) with l = sqrt(y*y + x*x). The zero vector has no
    // direction and gives NaN in both coordinates. Defined for double.
    CsPoint getUnit() const;

    // Whether this point lies on the line through a and b: exact tests on the
    // x differences, then the two slopes compared within 1e-9. Defined for
    // double.
    bool isColinear(const CsPoint& a, const CsPoint& b) const;

    // Every difference, taken in double, lies strictly inside (-1e-9, 1e-9);
    // for integer coordinates this is exact equality.
    bool operator==(const CsPoint& other) const
    {
        return CsNearZero(double((*this)[0]) - double(other[0])) &&
               CsNearZero(double((*this)[1]) - double(other[1]));
    }
    bool operator!=(const CsPoint& other) const { return !(*this == other); }
};

template <class T>
CsPoint<T> operator*(T k, const CsPoint<T>& p)
{
    return CsPoint<T>(T(k * p[0]), T(k * p[1]));
}

extern template class CsPoint<double>;

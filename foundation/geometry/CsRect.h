#pragma once

#include "foundation/containers/FixedSizeArray.h"
#include "foundation/geometry/CsPoint.h"
#include "foundation/geometry/CsTolerance.h"

// The lower (left or top) and upper (right or bottom) bound of an axis.
enum CsBound : int
{
    CsLowerBound = 0,
    CsUpperBound = 1,
};

// Bit 0 picks the horizontal bound, bit 1 the vertical bound. The fixed
// underlying type makes any int a valid value, so a stray one read from
// elsewhere is defined and corner() uses only its two low bits.
enum CsRectCorner : int
{
    CsLeftTop = 0,
    CsRightTop = 1,
    CsLeftBottom = 2,
    CsRightBottom = 3,
};

// A rectangle of the plane, elements left, top, right, bottom. Top is the
// smaller y in a normalised rectangle; the rectangle is normalised only when
// correct() is called. Instances: double, int32_t, short.
template <class T>
class CsRect : public FixedSizeArray<T, 4>
{
public:
    CsRect() {}
    CsRect(T left, T top, T right, T bottom)
    {
        (*this)[0] = left;
        (*this)[1] = top;
        (*this)[2] = right;
        (*this)[3] = bottom;
    }
    CsRect(const CsPoint<T>& p1, const CsPoint<T>& p2) : CsRect(p1[0], p1[1], p2[0], p2[1]) {}

    // The point (element 2h, element 2v + 1). Only bit 0 of each bound is
    // used, so a stray value never reads outside the four elements.
    CsPoint<T> corner(CsBound h, CsBound v) const
    {
        const unsigned hi = static_cast<unsigned>(h) & 1u;
        const unsigned vi = static_cast<unsigned>(v) & 1u;
        return CsPoint<T>((*this)[2 * hi], (*this)[2 * vi + 1]);
    }
    CsPoint<T> corner(CsRectCorner c) const
    {
        const unsigned bits = static_cast<unsigned>(c);
        return corner(static_cast<CsBound>(bits & 1u), static_cast<CsBound>((bits >> 1) & 1u));
    }

    // Edges included: left <= x <= right and top <= y <= bottom.
    bool contains(const CsPoint<T>& p) const
    {
        return (*this)[1] <= p[1] && p[1] <= (*this)[3] && (*this)[0] <= p[0] && p[0] <= (*this)[2];
    }

    // Becomes the intersection with the other rectangle. Disjoint rectangles
    // give an empty one (zero width or height) at the larger left and top,
    // never an inverted one.
    void intersect(const CsRect& other)
    {
        if (other[0] > (*this)[0])
            (*this)[0] = other[0];
        if (other[1] > (*this)[1])
            (*this)[1] = other[1];
        if (other[2] < (*this)[2])
            (*this)[2] = other[2];
        if (other[3] < (*this)[3])
            (*this)[3] = other[3];
        // Compared rather than subtracted, so integer bounds cannot overflow.
        if ((*this)[3] < (*this)[1])
            (*this)[3] = (*this)[1];
        if ((*this)[2] < (*this)[0])
            (*this)[2] = (*this)[0];
    }

    // Orders left <= right and top <= bottom.
    void correct()
    {
        if ((*this)[2] < (*this)[0])
            swapElements(0, 2);
        if ((*this)[3] < (*this)[1])
            swapElements(1, 3);
    }

    bool operator==(const CsRect& other) const
    {
        for (unsigned i = 0; i < 4; ++i)
            if (!CsNearZero(double((*this)[i]) - double(other[i])))
                return false;
        return true;
    }
    bool operator!=(const CsRect& other) const { return !(*this == other); }

private:
    void swapElements(unsigned a, unsigned b)
    {
        const T t = (*this)[a];
        (*this)[a] = (*this)[b];
        (*this)[b] = t;
    }
};

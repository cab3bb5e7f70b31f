#pragma once

#include "foundation/geometry/CsPoint.h"

// An affine transform of the plane: a 2 x 3 matrix stored row by row as
// m00 m01 m02 m10 m11 m12, mapping (x, y) to
// (m00*x + m01*y + m02, m10*x + m11*y + m12).
//
// The constructors take the coefficients in the order of a GDI transform
// record, (m00, m10, m01, m11, m02, m12), which is not the storage order.
// The arithmetic lives in the .cpp file, built without fused multiply-add so
// that every result is the same to the last bit on every machine.
// Instance: double.
template <class T>
class CsMatrix2D
{
public:
    // The identity.
    CsMatrix2D() : m00(1), m01(0), m02(0), m10(0), m11(1), m12(0) {}
    CsMatrix2D(T gm00, T gm10, T gm01, T gm11, T gm02, T gm12)
        : m00(gm00), m01(gm01), m02(gm02), m10(gm10), m11(gm11), m12(gm12)
    {
    }
    // Six values in the constructor order above.
    explicit CsMatrix2D(const T* v) : CsMatrix2D(v[0], v[1], v[2], v[3], v[4], v[5]) {}

    // this x b: the result applies b first, then this matrix.
    CsMatrix2D operator*(const CsMatrix2D& b) const;
    // x' = (m01*y + m00*x) + m02, y' = (m11*y + m10*x) + m12.
    CsPoint<T> operator*(const CsPoint<T>& p) const;

    // The determinant m00*m11 - m01*m10 lies strictly inside (-1e-9, 1e-9).
    bool isSingular() const;

    static CsMatrix2D translationMatrix(T dx, T dy);
    // Rotation by angle radians about the centre. A cosine or sine within
    // 1e-9 of zero is taken as exactly zero, so quarter turns are exact.
    static CsMatrix2D rotationMatrix(const CsPoint<T>& centre, T angle);
    // Mirror across the vertical line through the centre: x' = 2cx - x.
    static CsMatrix2D horizontalFlipMatrix(const CsPoint<T>& centre);
    // Mirror across the horizontal line through the centre: y' = 2cy - y.
    static CsMatrix2D verticalFlipMatrix(const CsPoint<T>& centre);

    T m00, m01, m02, m10, m11, m12;
};

extern template class CsMatrix2D<double>;

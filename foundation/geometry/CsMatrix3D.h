#pragma once

#include "foundation/geometry/CsMatrix.h"
#include "foundation/geometry/CsMatrix2D.h"
#include "foundation/geometry/CsPoint3D.h"

// A 4 x 4 affine transform of space: columns 0 to 2 of rows 0 to 2 are the
// linear part, column 3 of rows 0 to 2 the translation, and row 3 is
// (0, 0, 0, 1) in every matrix the constructors make. Instance: double.
template <class T>
class CsMatrix3D : public CsMatrix<T, 4, 4>
{
public:
    // The identity.
    CsMatrix3D();
    // Filled column by column: (m00, m10, m20), (m01, m11, m21),
    // (m02, m12, m22), then the translation (m03, m13, m23).
    CsMatrix3D(T m00, T m10, T m20, T m01, T m11, T m21, T m02, T m12, T m22, T m03, T m13, T m23);
    // The plane transform acting on x and y; z passes through unchanged.
    explicit CsMatrix3D(const CsMatrix2D<T>& t);

    // this x b: the result applies b first, then this matrix.
    CsMatrix3D operator*(const CsMatrix3D& b) const;
    // The affine image of p: x' = ((m00*x + m01*y) + m02*z) + m03 and so on.
    // Row 3 is not used.
    CsPoint3D<T> operator*(const CsPoint3D<T>& p) const;

private:
    explicit CsMatrix3D(const CsMatrix<T, 4, 4>& m) : CsMatrix<T, 4, 4>(m) {}
};

extern template class CsMatrix3D<double>;

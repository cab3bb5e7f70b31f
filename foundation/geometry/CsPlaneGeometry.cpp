// Arithmetic of the plane types. This file is built with fused multiply-add
// off (see component.cmake): results must match, bit for bit, the same
// operations done one rounding at a time.
#include <cmath>

#include "foundation/geometry/CsMatrix2D.h"
#include "foundation/geometry/CsPoint.h"

template <class T>
CsPoint<T> CsPoint<T>::getUnit() const
{
    const T x = (*this)[0];
    const T y = (*this)[1];
    const T l = std::sqrt(y * y + x * x);
    return CsPoint<T>(x / l, y / l);
}

template <class T>
bool CsPoint<T>::isColinear(const CsPoint& a, const CsPoint& b) const
{
    const T dx1 = b[0] - a[0];
    const T dx2 = (*this)[0] - b[0];
    // Vertical lines are decided by exact tests, never by a slope.
    if (dx1 == 0)
        return dx2 == 0;
    // The line is not vertical here, and the exit keeps dx2 nonzero for the division below.
    if (dx2 == 0)
        return false;
    // With a (0, 0), b (2, 1) and this point (6, 3), both slopes are 0.5 and the answer is true.
    const T s1 = (b[1] - a[1]) / dx1;
    const T s2 = ((*this)[1] - b[1]) / dx2;
    return std::fabs(s1 - s2) <= 1e-9;
}

// Emits only the members defined above this line, so new ones must go before it.
template class CsPoint<double>;

template <class T>
CsMatrix2D<T> CsMatrix2D<T>::operator*(const CsMatrix2D& b) const
{
    CsMatrix2D r;
    // The unstored third row counts as 0 0 1, which is why only m02 and m12 gain a bare
    // translation term.
    r.m00 = m00 * b.m00 + m01 * b.m10;
    r.m01 = m00 * b.m01 + m01 * b.m11;
    r.m02 = m00 * b.m02 + m01 * b.m12 + m02;
    r.m10 = m10 * b.m00 + m11 * b.m10;
    r.m11 = m10 * b.m01 + m11 * b.m11;
    r.m12 = m10 * b.m02 + m11 * b.m12 + m12;
    return r;
}

template <class T>
CsPoint<T> CsMatrix2D<T>::operator*(const CsPoint<T>& p) const
{
    const T x = p[0];
    const T y = p[1];
    return CsPoint<T>((m01 * y + m00 * x) + m02, (m11 * y + m10 * x) + m12);
}

template <class T>
bool CsMatrix2D<T>::isSingular() const
{
    // The limit is absolute: scaling both axes by 1e-5 gives 1e-10 and already counts as singular.
    return CsNearZero(m00 * m11 - m01 * m10);
}

template <class T>
CsMatrix2D<T> CsMatrix2D<T>::translationMatrix(T dx, T dy)
{
    return CsMatrix2D(1, 0, 0, 1, dx, dy);
}

template <class T>
CsMatrix2D<T> CsMatrix2D<T>::rotationMatrix(const CsPoint<T>& centre, T angle)
{
    T c = std::cos(angle);
    T s = std::sin(angle);
    // The cosine of a double quarter turn comes out near 6e-17, which would leave a trace of x in
    // x'.
    if (CsNearZero(c))
        c = 0;
    if (CsNearZero(s))
        s = 0;
    const CsMatrix2D r(c, s, -s, c, 0, 0);
    // Read from the right: centre to origin, turn, move back. A quarter turn about (1, 0) takes
    // (2, 0) to (1, 0), (0, 1), then (1, 1).
    return translationMatrix(centre[0], centre[1]) * r * translationMatrix(-centre[0], -centre[1]);
}

template <class T>
CsMatrix2D<T> CsMatrix2D<T>::horizontalFlipMatrix(const CsPoint<T>& centre)
{
    const CsMatrix2D f(-1, 0, 0, 1, 0, 0);
    // With centre x 5, x = 2 goes to -3, 3, then 8.
    return translationMatrix(centre[0], 0) * f * translationMatrix(-centre[0], 0);
}

template <class T>
CsMatrix2D<T> CsMatrix2D<T>::verticalFlipMatrix(const CsPoint<T>& centre)
{
    const CsMatrix2D f(1, 0, 0, -1, 0, 0);
    return translationMatrix(0, centre[1]) * f * translationMatrix(0, -centre[1]);
}

template class CsMatrix2D<double>;

// Arithmetic of the space types. This file is built with fused multiply-add
// off (see component.cmake): results must match, bit for bit, the same
// operations done one rounding at a time.
#include <cmath>

#include "foundation/geometry/CsMatrix.h"
#include "foundation/geometry/CsMatrix3D.h"
#include "foundation/geometry/CsPlanarPolygon.h"
#include "foundation/geometry/CsPlane.h"
#include "foundation/geometry/CsPoint3D.h"

// ---- CsPoint3D

template <class T>
CsPoint3D<T> CsPoint3D<T>::operator+(const CsPoint3D& o) const
{
    return CsPoint3D((*this)[0] + o[0], (*this)[1] + o[1], (*this)[2] + o[2]);
}

template <class T>
CsPoint3D<T> CsPoint3D<T>::operator-(const CsPoint3D& o) const
{
    return CsPoint3D((*this)[0] - o[0], (*this)[1] - o[1], (*this)[2] - o[2]);
}

template <class T>
CsPoint3D<T> CsPoint3D<T>::operator-() const
{
    return CsPoint3D(-(*this)[0], -(*this)[1], -(*this)[2]);
}

template <class T>
CsPoint3D<T> CsPoint3D<T>::operator*(T k) const
{
    return CsPoint3D(k * (*this)[0], k * (*this)[1], k * (*this)[2]);
}

template <class T>
CsPoint3D<T> CsPoint3D<T>::operator/(T k) const
{
    return CsPoint3D((*this)[0] / k, (*this)[1] / k, (*this)[2] / k);
}

template <class T>
CsPoint3D<T> CsPoint3D<T>::cross(CsPoint3D b) const
{
    const T x = (*this)[0];
    const T y = (*this)[1];
    const T z = (*this)[2];
    return CsPoint3D(y * b[2] - z * b[1], z * b[0] - x * b[2], x * b[1] - y * b[0]);
}

template <class T>
T CsPoint3D<T>::length() const
{
    const T x = (*this)[0];
    const T y = (*this)[1];
    const T z = (*this)[2];
    return std::sqrt((y * y + x * x) + z * z);
}

template <class T>
CsPoint3D<T> CsPoint3D<T>::getUnit() const
{
    const T l = length();
    if (CsNearZero(l))
        return *this;
    return CsPoint3D((*this)[0] / l, (*this)[1] / l, (*this)[2] / l);
}

template class CsPoint3D<double>;

// ---- CsPlane

CsPlane::CsPlane(double a, double b, double c, double d)
{
    (*this)[0] = a;
    (*this)[1] = b;
    (*this)[2] = c;
    (*this)[3] = d;
}

CsPlane::CsPlane(CsPoint3D<double> p1, CsPoint3D<double> p2, CsPoint3D<double> p3)
{
    const CsPoint3D<double> u = p2 - p1;
    const CsPoint3D<double> w = p3 - p2;
    const CsPoint3D<double> n = u.cross(w).getUnit();
    (*this)[0] = n[0];
    (*this)[1] = n[1];
    (*this)[2] = n[2];
    (*this)[3] = (p1[1] * n[1] + p1[0] * n[0]) + p1[2] * n[2];
}

CsPoint3D<double> CsPlane::getNormal() const
{
    return CsPoint3D<double>((*this)[0], (*this)[1], (*this)[2]);
}

bool CsPlane::operator==(const CsPlane& other) const
{
    const CsPoint3D<double> n = getNormal();
    const CsPoint3D<double> o = other.getNormal();
    if (n == o && CsNearZero((*this)[3] - other[3]))
        return true;
    return n == -o && CsNearZero((*this)[3] + other[3]);
}

// ---- CsMatrix

template <class T, uint32_t R, uint32_t C>
template <uint32_t K>
CsMatrix<T, R, K> CsMatrix<T, R, C>::operator*(const CsMatrix<T, C, K>& b) const
{
    CsMatrix<T, R, K> r;
    for (uint32_t i = 0; i < R; ++i)
        for (uint32_t j = 0; j < K; ++j)
        {
            T sum = 0;
            for (uint32_t k = 0; k < C; ++k)
                sum = sum + m_values[i * C + k] * b.m_values[k * K + j];
            r.m_values[i * K + j] = sum;
        }
    return r;
}

template CsMatrix<double, 4, 4> CsMatrix<double, 4, 4>::operator*(const CsMatrix<double, 4, 4>&) const;

// ---- CsMatrix3D

template <class T>
CsMatrix3D<T>::CsMatrix3D()
{
    for (uint32_t i = 0; i < 4; ++i)
        this->m_values[i * 4 + i] = 1;
}

template <class T>
CsMatrix3D<T>::CsMatrix3D(T m00, T m10, T m20, T m01, T m11, T m21, T m02, T m12, T m22, T m03, T m13,
                          T m23)
{
    T* m = this->m_values;
    m[0] = m00, m[1] = m01, m[2] = m02, m[3] = m03;
    m[4] = m10, m[5] = m11, m[6] = m12, m[7] = m13;
    m[8] = m20, m[9] = m21, m[10] = m22, m[11] = m23;
    m[15] = 1;
}

template <class T>
CsMatrix3D<T>::CsMatrix3D(const CsMatrix2D<T>& t)
{
    T* m = this->m_values;
    m[0] = t.m00, m[1] = t.m01, m[3] = t.m02;
    m[4] = t.m10, m[5] = t.m11, m[7] = t.m12;
    m[10] = 1;
    m[15] = 1;
}

template <class T>
CsMatrix3D<T> CsMatrix3D<T>::operator*(const CsMatrix3D& b) const
{
    const CsMatrix<T, 4, 4>& a = *this;
    return CsMatrix3D(a * static_cast<const CsMatrix<T, 4, 4>&>(b));
}

template <class T>
CsPoint3D<T> CsMatrix3D<T>::operator*(const CsPoint3D<T>& p) const
{
    const T* m = this->m_values;
    const T x = p[0];
    const T y = p[1];
    const T z = p[2];
    return CsPoint3D<T>(((m[0] * x + m[1] * y) + m[2] * z) + m[3],
                        ((m[4] * x + m[5] * y) + m[6] * z) + m[7],
                        ((m[8] * x + m[9] * y) + m[10] * z) + m[11]);
}

template class CsMatrix3D<double>;

// ---- CsPlanarPolygon

// The third vertex is found by crossing each later vertex, taken as a vector
// from the origin, with the first edge e = v[i] - v[0]; the scan stops one
// past the first vertex whose cross product is not near zero, and that next
// vertex (or the last one) is used.
template <class T>
CsPlane CsPlanarPolygon<T>::getPlane() const
{
    const ChVector<CsPoint3D<T>>& v = *this;
    const uint32_t count = this->m_count;

    uint32_t i = 1;
    while (v.at(i) == v.at(0))
        ++i; // at() throws 1005 once every vertex has been compared

    const CsPoint3D<T> e = v.at(i) - v.at(0);
    uint32_t k = i + 1;
    while (k < count)
    {
        const CsPoint3D<T> n = v.at(k).cross(e);
        ++k;
        if (!CsNearZero(n.length()))
            break;
    }
    uint32_t j = k;
    if (j == count)
        j = count - 1;
    const CsPlane plane(v.at(0), v.at(i), v.at(j));
    if (!CsNearZero(plane.getNormal().length()))
        return plane;
    // That vertex lies on the line through the first two (an outline that
    // starts on an edge): the first vertex off that line gives the plane, so
    // that the face still has its normal. A polygon on one line has none.
    for (uint32_t m = i + 1; m < count; ++m)
    {
        const CsPlane other(v.at(0), v.at(i), v.at(m));
        if (!CsNearZero(other.getNormal().length()))
            return other;
    }
    return plane;
}

template class CsPlanarPolygon<double>;

#pragma once
#include <cstdint>

#include "foundation/base/CsException.h"

// R x C values stored row by row: row r, column c is at index r*C + c.
// The product is defined in the .cpp file (built without fused
// multiply-add) for the instance in use, double 4 x 4.
template <class T, uint32_t R, uint32_t C>
class CsMatrix
{
public:
    // All elements zero.
    CsMatrix() : m_values() {}

    // Throws CsException 1005 outside the matrix.
    T& at(uint32_t r, uint32_t c)
    {
        if (r >= R || c >= C)
            throw CsException(1005);
        return m_values[r * C + c];
    }
    const T& at(uint32_t r, uint32_t c) const
    {
        if (r >= R || c >= C)
            throw CsException(1005);
        return m_values[r * C + c];
    }

    // this x b. Each element starts at 0 and adds this(i, k) * b(k, j) for
    // k = 0 ... C - 1 in that order.
    template <uint32_t K>
    CsMatrix<T, R, K> operator*(const CsMatrix<T, C, K>& b) const;

    T m_values[R * C];
};

extern template CsMatrix<double, 4, 4> CsMatrix<double, 4, 4>::operator*(const CsMatrix<double, 4, 4>&) const;

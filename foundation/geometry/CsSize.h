#pragma once

#include "foundation/containers/FixedSizeArray.h"

// A width (element 0) and a height (element 1).
// Instances: double, float, unsigned short, short.
template <class T>
class CsSize : public FixedSizeArray<T, 2>
{
public:
    CsSize() {}
    CsSize(T width, T height)
    {
        (*this)[0] = width;
        (*this)[1] = height;
    }
};

#pragma once
#include <cstddef>

#include "foundation/base/ChAutoPointable.h"

// Exactly N values kept inside the object; the base of the geometry value
// types. Indexing is unchecked: callers use constant indexes below N.
// Elements are destroyed from the last to the first.
template <class T, size_t N>
class FixedSizeArray : public ChAutoPointable
{
public:
    // Elements are value-initialised, so numbers start at zero.
    FixedSizeArray() : m_elements() {}

    T& operator[](size_t i) { return m_elements[i]; }
    const T& operator[](size_t i) const { return m_elements[i]; }

    T m_elements[N];
};

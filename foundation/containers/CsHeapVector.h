#pragma once
#include <cstdint>

#include "foundation/base/ChAutoPtr.h"
#include "foundation/containers/CsComparableHeapVector.h"

// Heap vector with deep copies: T has a virtual clone() that returns a new heap
// object of its own class.
template <class T>
class CsHeapVector : public CsComparableHeapVector<T>
{
public:
    explicit CsHeapVector(uint32_t step = 10) : CsComparableHeapVector<T>(step) {}
    // A copy holds clones of the other's objects, with the other's step.
    CsHeapVector(const CsHeapVector& other) : CsComparableHeapVector<T>(other.m_vector.m_blockSize)
    {
        copyElements(other);
    }
    ~CsHeapVector() override {}

    // Appends a clone of each of the other's objects, in order. Each clone is
    // guarded from its creation, so a failure loses nothing and leaks nothing.
    void copyElements(const CsHeapVector& other)
    {
        const uint32_t n = other.m_vector.m_count;
        this->m_vector.reserve(n);
        for (uint32_t i = 0; i < n; ++i)
        {
            ChAutoPtr<T> clone(other.m_vector[i]->clone());
            this->pushBack(clone);
        }
    }

    CsHeapVector& operator=(const CsHeapVector& other)
    {
        if (this != &other)
        {
            this->clear();
            copyElements(other);
        }
        return *this;
    }
};

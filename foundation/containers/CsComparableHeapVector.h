#pragma once
#include <cstdint>

#include "foundation/containers/CsSimpleHeapVector.h"

// The middle level of the heap vectors; it adds nothing of its own.
template <class T>
class CsComparableHeapVector : public CsSimpleHeapVector<T>
{
public:
    explicit CsComparableHeapVector(uint32_t step = 10) : CsSimpleHeapVector<T>(step) {}
    ~CsComparableHeapVector() override {}
};

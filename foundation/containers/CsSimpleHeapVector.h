#pragma once
#include <cstdint>

#include "foundation/base/ChAutoPointable.h"
#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsException.h"
#include "foundation/containers/ChVector.h"

// A vector of pointers to heap objects that it owns: it deletes them (through
// T's virtual destructor) when they are popped, cleared or when it dies.
// Objects come in only from an owning holder and leave only by deletion.
template <class T>
class CsSimpleHeapVector : public ChAutoPointable
{
public:
    explicit CsSimpleHeapVector(uint32_t step = 10) : m_vector(step) {}
    // Copying the pointers would delete every object twice.
    CsSimpleHeapVector(const CsSimpleHeapVector&) = delete;
    CsSimpleHeapVector& operator=(const CsSimpleHeapVector&) = delete;
    ~CsSimpleHeapVector() override { clear(); }

    // Takes over the held object. An empty holder throws 1004. If appending
    // fails, the holder still owns the object and deletes it.
    void pushBack(ChAutoPtr<T> holder)
    {
        if (!holder.getValue())
            throw CsException(1004);
        m_vector.push_back(holder.getValue());
        holder.releaseValue();
    }

    // As pushBack, at index i; an index past the count throws 1005 and the
    // holder deletes the object.
    void insert(uint32_t i, ChAutoPtr<T> holder)
    {
        if (!holder.getValue())
            throw CsException(1004);
        m_vector.insert(i, holder.getValue());
        holder.releaseValue();
    }

    // Deletes the last object; an empty heap vector throws 1005.
    void popBack()
    {
        T*& last = m_vector.back();
        delete last;
        last = nullptr;
        m_vector.pop_back();
    }

    // Deletes every object, the last one first; the storage stays.
    void clear()
    {
        const uint32_t n = m_vector.m_count;
        for (uint32_t k = 0; k < n; ++k)
            popBack();
    }

    // Borrowed access with the vector's bounds check (1005 past the end).
    T* at(uint32_t i) const { return m_vector.at(i); }
    T* operator[](uint32_t i) const { return m_vector.at(i); }
    uint32_t count() const { return m_vector.m_count; }

    ChVector<T*> m_vector;
};

#pragma once
#include <cstdint>
#include <cstdlib>
#include <new>

#include "foundation/base/ChAutoPointable.h"
#include "foundation/base/CsException.h"

// Exchanges two elements through a temporary: the temporary is made from the
// first, the first is assigned from the second, the second from the temporary.
// All sources are modifiable, so owning holders are transferred, not shared.
template <class T>
struct CsSwap
{
    void operator()(T& a, T& b) const
    {
        T tmp(a);
        a = b;
        b = tmp;
    }
};

namespace ChVectorDetail {

template <class T, class Less, class Swap>
void quickSort(T* first, T* last, Less& less, Swap& swap)
{
    if (!(first < last))
        return;

    // Random pivot, parked in the first slot during the partition.
    const uint32_t n = static_cast<uint32_t>(last - first) + 1u;
    const uint32_t k = static_cast<uint32_t>(std::rand()) % n;
    swap(*first, first[k]);

    T* i = first;
    T* j = last + 1;
    for (;;)
    {
        ++i;
        while (i <= last && less(*i, *first))
            ++i;
        // The pivot itself stops this scan (less(x, x) is false).
        --j;
        while (less(*first, *j))
            --j;
        if (i > j)
            break;
        swap(*i, *j);
    }
    swap(*first, *j);

    // Empty sub-ranges are skipped here rather than formed, so no pointer
    // ever goes before the start of the storage.
    if (j > first)
        quickSort(first, j - 1, less, swap);
    if (j < last)
        quickSort(j + 1, last, less, swap);
}

} // namespace ChVectorDetail

// In-place quicksort of the inclusive range [first, last] with a pivot chosen
// by rand(). `less` must be a strict weak order. Not stable.
template <class T, class Less, class Swap>
void ChVectorQuickSort(T* first, T* last, Less less, Swap swap)
{
    ChVectorDetail::quickSort(first, last, less, swap);
}

// Growable array of the engine layer: a counted array with checked access
// that grows by a fixed step and never shrinks.
//
// Every slot of the storage holds a T, those past m_count included: removed
// elements stay in their slots until overwritten or the storage is released,
// and releasing the storage destroys all m_size slots. Elements are moved only
// by assignment from modifiable slots, so owning holders move with them.
template <class T>
class ChVector : public ChAutoPointable
{
public:
    explicit ChVector(uint32_t blockSize = 10)
        : m_vector(nullptr), m_tmpVector(nullptr), m_count(0), m_size(0),
          m_blockSize(blockSize ? blockSize : 1)
    {
    }

    // A copy is an empty vector with the source's step, then assignment.
    ChVector(const ChVector& other)
        : m_vector(nullptr), m_tmpVector(nullptr), m_count(0), m_size(0),
          m_blockSize(other.m_blockSize)
    {
        *this = other;
    }

    ~ChVector() override
    {
        if (m_vector)
            delete[] m_vector;
        m_vector = nullptr;
        if (m_tmpVector)
            delete[] m_tmpVector;
        m_tmpVector = nullptr;
        m_count = 0;
        m_size = 0;
        m_blockSize = 0;
    }

    T& at(uint32_t i)
    {
        if (i >= m_count)
            throw CsException(1005);
        return m_vector[i];
    }
    const T& at(uint32_t i) const
    {
        if (i >= m_count)
            throw CsException(1005);
        return m_vector[i];
    }
    T& operator[](uint32_t i) { return at(i); }
    const T& operator[](uint32_t i) const { return at(i); }

    // On an empty vector the index wraps to 0xFFFFFFFF and at() throws 1005.
    T& back() { return at(m_count - 1u); }
    const T& back() const { return at(m_count - 1u); }

    void push_back(const T& value)
    {
        growForOneMore();
        m_vector[m_count] = value;
        ++m_count;
    }
    // For holders that can only be given away (a temporary ChAutoPtr).
    void push_back(T&& value)
    {
        growForOneMore();
        m_vector[m_count] = static_cast<T&&>(value);
        ++m_count;
    }

    void insert(uint32_t p, const T& value)
    {
        openSlot(p);
        m_vector[p] = value;
    }
    void insert(uint32_t p, T&& value)
    {
        openSlot(p);
        m_vector[p] = static_cast<T&&>(value);
    }

    // Shifts the tail down; the old last slot keeps a copy of the new last
    // element.
    void erase(uint32_t p)
    {
        if (p >= m_count)
            throw CsException(1005);
        for (uint32_t i = p; i + 1u < m_count; ++i)
            m_vector[i] = m_vector[i + 1u];
        --m_count;
    }

    // An empty vector throws 1005 and stays as it is; the removed element is
    // not destroyed.
    void pop_back()
    {
        if (m_count == 0)
            throw CsException(1005);
        resize(m_count - 1u);
    }

    void resize(uint32_t n)
    {
        if (n > m_size)
            reallocate(n);
        m_count = n;
    }

    void reserve(uint32_t n)
    {
        if (n > m_size)
            reallocate(n);
    }

    // Empties the target, then appends each source element. The target keeps
    // its own step and storage. Assigning a vector to itself keeps it as is.
    ChVector& operator=(const ChVector& other)
    {
        if (this == &other)
            return *this;
        m_count = 0;
        for (uint32_t i = 0; i < other.m_count; ++i)
            push_back(other[i]);
        return *this;
    }

    // Equal counts and equal elements; capacity and step do not matter.
    bool operator==(const ChVector& other) const
    {
        if (m_count != other.m_count)
            return false;
        for (uint32_t i = 0; i < m_count; ++i)
            if (!(m_vector[i] == other.m_vector[i]))
                return false;
        return true;
    }
    bool operator!=(const ChVector& other) const { return !(*this == other); }

    template <class Less, class Swap>
    void sort(Less less, Swap swap)
    {
        if (m_count == 0)
            return;
        ChVectorQuickSort(m_vector, m_vector + (m_count - 1u), less, swap);
    }
    template <class Less>
    void sort(Less less)
    {
        sort(less, CsSwap<T>());
    }

    T* m_vector;
    T* m_tmpVector;
    uint32_t m_count;
    uint32_t m_size;
    uint32_t m_blockSize;

private:
    // push_back growth: one step when full.
    void growForOneMore()
    {
        if (m_count + 1u > m_size)
        {
            const uint32_t c = m_size + m_blockSize;
            if (c < m_size)
                throw std::bad_alloc();
            reallocate(c);
        }
    }

    // Makes room at p (p == m_count appends) and raises the count; the caller
    // assigns the new element into slot p.
    void openSlot(uint32_t p)
    {
        if (p > m_count)
            throw CsException(1005);
        if (m_count == UINT32_MAX)
            throw std::bad_alloc();
        reserve(m_count + 1u);
        for (uint32_t i = m_count; i > p; --i)
            m_vector[i] = m_vector[i - 1u];
        ++m_count;
    }

    // Replaces the storage by exactly c value-initialised slots, moving the
    // elements in use by assignment from the old, modifiable slots. On any
    // failure the old storage, elements, count and capacity stay.
    void reallocate(uint32_t c)
    {
        m_tmpVector = new T[c]();
        try
        {
            for (uint32_t i = 0; i < m_count; ++i)
                m_tmpVector[i] = m_vector[i];
        }
        catch (...)
        {
            delete[] m_tmpVector;
            m_tmpVector = nullptr;
            throw;
        }
        if (m_vector)
            delete[] m_vector;
        m_vector = m_tmpVector;
        m_tmpVector = nullptr;
        m_size = c;
    }
};

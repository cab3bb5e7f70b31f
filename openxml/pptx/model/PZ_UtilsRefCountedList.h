/*
 * Implements a list whose copies cost one counter increment until one of them is changed. Each
 * list object holds a pointer to a counted block, or null while it has none. Every insertion first
 * goes through PrepareForModification, which leaves the list with a block of its own and enough
 * room, and only then shifts elements in that block.
 */
#pragma once
#include <cstdint>
#include <new>

#include "foundation/base/CsException.h"

namespace ORX {
namespace PZ_Utils {

// The shared storage of a RefCountedList: a heap array, its count and
// capacity (at most 65535 entries; a further insert throws -4 as a failed
// allocation does) and a reference count.
template <class T>
struct RefCountedListData
{
    // The largest value that the 16-bit count and capacity can hold.
    static const uint32_t MaxItems = 65535;

    explicit RefCountedListData(uint32_t capacity) : items(nullptr), count(0), capacity(0), refs(1)
    {
        items = AllocateList(capacity);
        this->capacity = uint16_t(capacity);
    }
    // Takes at most capacity elements from other. The new block starts with one reference, and
    // other's count of references is left alone.
    RefCountedListData(const RefCountedListData& other, uint32_t capacity) : items(nullptr), count(0), capacity(0), refs(1)
    {
        items = AllocateList(capacity);
        uint32_t n = other.count < capacity ? other.count : capacity;
        Copy(items, other.items, n);
        count = uint16_t(n);
        this->capacity = uint16_t(capacity);
    }
    ~RefCountedListData() { DestroyList(); }
    RefCountedListData(const RefCountedListData&) = delete;
    RefCountedListData& operator=(const RefCountedListData&) = delete;

    static T* AllocateList(uint32_t n)
    {
        if (n > MaxItems)
            throw CsException(-4);
        if (n == 0)
            return nullptr;
        // Constructs all n elements at once, so T needs a default constructor, and later writes to
        // a slot are assignments.
        T* array = new (std::nothrow) T[n];
        if (!array)
            throw CsException(-4);
        return array;
    }
    void ReallocateList(uint32_t n)
    {
        // Allocated before the old array is touched, so a failed allocation leaves the block as it
        // was.
        T* array = AllocateList(n);
        uint32_t keep = count < n ? count : n;
        Copy(array, items, keep);
        delete[] items;
        items = array;
        count = uint16_t(keep);
        capacity = uint16_t(n);
    }
    static void Copy(T* dst, const T* src, uint32_t n)
    {
        for (uint32_t i = 0; i < n; ++i)
            dst[i] = src[i];
    }
    void DestroyList()
    {
        delete[] items;
        items = nullptr;
        count = 0;
        capacity = 0;
    }
    // The caller has made room (count < capacity).
    void Insert(uint32_t position, const T& item)
    {
        if (position > count)
            throw CsException(1005);
        // Runs from the end so that no element is overwritten before it has moved. With 3 elements
        // and position 1, slot 2 goes to 3, then 1 to 2, which frees slot 1.
        for (uint32_t i = count; i > position; --i)
            items[i] = items[i - 1];
        items[position] = item;
        ++count;
    }

    T* items;
    uint16_t count;
    uint16_t capacity;
    // Number of lists that hold this block; the one whose Release brings it to 0 deletes it.
    uint32_t refs;
};

// A copy-on-write list: copies share the data through its reference count;
// the first change to shared data copies it. Capacity grows in steps of N.
template <class T, unsigned N>
class RefCountedList
{
public:
    typedef RefCountedListData<T> Data;

    RefCountedList() : m_data(nullptr) {}
    // m_data must be null first, because the assignment releases whatever it points to.
    RefCountedList(const RefCountedList& other) : m_data(nullptr) { Assign(other); }
    RefCountedList& operator=(const RefCountedList& other)
    {
        if (this != &other) {
            // The new block is counted before the old one is released, so it survives even if that
            // release destroys other.
            Data* keep = other.m_data;
            if (keep)
                ++keep->refs;
            Release();
            m_data = keep;
        }
        return *this;
    }
    ~RefCountedList() { Release(); }

    void Assign(const RefCountedList& other) { *this = other; }

    void Release()
    {
        if (m_data && --m_data->refs == 0)
            delete m_data;
        m_data = nullptr;
    }

    // Rounds up to a multiple of N. With N = 8, 0 stays 0, 8 stays 8 and 9 becomes 9 + 8 - 1 = 16.
    static uint32_t RoundSize(uint32_t n) { return n % N == 0 ? n : n + N - n % N; }

    void PrepareForModification(uint32_t added)
    {
        if (!m_data) {
            m_data = new Data(RoundSize(added));
        } else if (m_data->refs < 2) {
            // Only a full block is replaced: with N = 8, count 8 and capacity 8, adding 1
            // reallocates to 16.
            if (uint32_t(m_data->count) + added > m_data->capacity)
                m_data->ReallocateList(RoundSize(m_data->count + added));
        } else {
            // Built before the shared count drops, so if this throws the list still holds the old
            // block. That count was at least 2, so it cannot reach 0 here.
            Data* copy = new Data(*m_data, RoundSize(m_data->count + added));
            --m_data->refs;
            m_data = copy;
        }
    }

    void Insert(uint32_t position, const T& item)
    {
        // Checked first, so a bad position neither allocates nor separates shared data.
        if (position > GetCount())
            throw CsException(1005);
        PrepareForModification(1);
        m_data->Insert(position, item);
    }
    void Append(const T& item) { Insert(GetCount(), item); }

    uint32_t GetCount() const { return m_data ? m_data->count : 0; }
    uint32_t GetCapacity() const { return m_data ? m_data->capacity : 0; }
    // Needs i < GetCount(), which also rules out a null block. It is const because a write through
    // it would show in every list sharing the block.
    const T& operator[](uint32_t i) const { return m_data->items[i]; }
    const Data* GetData() const { return m_data; }

private:
    Data* m_data;
};

} // namespace PZ_Utils
} // namespace ORX

#pragma once
#include <cstdint>
#include <new>

#include "foundation/base/CsException.h"

// Last-in, first-out stack of values in a growable array. The bottom element
// is in slot 0. Popping only lowers the count; the slot keeps its value until
// it is overwritten or the stack dies. Pointer elements are never deleted.
template <class T>
class ChStack
{
public:
    explicit ChStack(uint32_t step = 10)
        : items(nullptr), spare(nullptr), count(0), capacity(0), growBy(step ? step : 1)
    {
    }

    // A copy is an empty stack with the source's step, then assignment.
    ChStack(const ChStack& other) : items(nullptr), spare(nullptr), count(0), capacity(0), growBy(other.growBy)
    {
        *this = other;
    }

    ~ChStack()
    {
        delete[] items;
        delete[] spare;
        items = nullptr;
        spare = nullptr;
        count = 0;
        capacity = 0;
        growBy = 0;
    }

    void push(const T& value)
    {
        if (count + 1u > capacity)
        {
            const uint32_t c = capacity + growBy;
            if (c < capacity)
                throw std::bad_alloc();
            replaceStorage(c, *this);
        }
        items[count] = value;
        ++count;
    }

    // Throws 1000 on an empty stack.
    T& top()
    {
        if (items == nullptr || count == 0)
            throw CsException(1000);
        return items[count - 1u];
    }
    const T& top() const
    {
        if (items == nullptr || count == 0)
            throw CsException(1000);
        return items[count - 1u];
    }

    // Throws 1000 on an empty stack and changes nothing; otherwise the top
    // slot stays as it is and only the count drops.
    void pop()
    {
        if (count == 0)
            throw CsException(1000);
        --count;
    }

    // Copies the other's elements and step. The capacity becomes the larger
    // of the two; when it must grow, the old elements are dropped, not copied.
    ChStack& operator=(const ChStack& other)
    {
        if (this == &other)
            return *this;
        if (other.capacity > capacity)
        {
            replaceStorage(other.capacity, other);
        }
        else
        {
            for (uint32_t i = 0; i < other.count; ++i)
                items[i] = other.items[i];
        }
        count = other.count;
        growBy = other.growBy;
        return *this;
    }

    T* items;
    T* spare;
    uint32_t count;
    uint32_t capacity;
    uint32_t growBy;

private:
    // New storage of c value-initialised slots, filled from source's elements;
    // on failure the stack keeps its storage, elements and counts.
    void replaceStorage(uint32_t c, const ChStack& source)
    {
        spare = new T[c]();
        try
        {
            if (&source == this)
            {
                for (uint32_t i = 0; i < count; ++i)
                    spare[i] = items[i];
            }
            else
            {
                for (uint32_t i = 0; i < source.count; ++i)
                    spare[i] = source.items[i];
            }
        }
        catch (...)
        {
            delete[] spare;
            spare = nullptr;
            throw;
        }
        delete[] items;
        items = spare;
        spare = nullptr;
        capacity = c;
    }
};

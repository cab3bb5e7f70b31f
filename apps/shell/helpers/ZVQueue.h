#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "apps/shell/helpers/ZVAssert.h"

// A first-in first-out queue over a ring buffer of slots. Free slots are
// empty; there is always one free slot, the one at afterLastIndex, and the
// queue is empty when firstIndex equals afterLastIndex. The elements run
// from firstIndex to the end of the slots and on from 0 when the queue is
// wrapped (afterLastIndex < firstIndex). Indices are queue positions, 0
// being the first element. Copies share nothing but the elements' values.
template <class T> class ZVQueue
{
public:
    static constexpr size_t npos = size_t(-1);

    explicit ZVQueue(size_t capacity = 0)
    {
        m_slots.reserve(capacity + 1);
        m_slots.emplace_back();
    }

    void enqueObject(T object)
    {
        m_slots[m_afterLast] = std::move(object);
        ++m_afterLast;
        const size_t n = m_slots.size();
        if (m_afterLast == n)
        {
            if (m_first == 0)
                m_slots.emplace_back(); // grows; afterLastIndex names the new free slot
            else
                m_afterLast = 0;
        }
        else if (m_afterLast == m_first)
        {
            // Full after wrapping: a free slot goes in, the older elements move up.
            m_slots.insert(m_slots.begin() + long(m_afterLast), std::optional<T>());
            ++m_first;
        }
    }

    // Drops the first element; the caller reads firstObject before.
    void dequeObject()
    {
        ZV_ASSERT(!isEmpty(), "dequeObject on an empty queue");
        m_slots[m_first].reset();
        if (++m_first == m_slots.size())
            m_first = 0;
    }

    const T& firstObject() const
    {
        ZV_ASSERT(!isEmpty(), "firstObject of an empty queue");
        return *m_slots[m_first];
    }
    std::optional<T> firstObjectOrNil() const { return isEmpty() ? std::nullopt : m_slots[m_first]; }
    const T& lastObject() const
    {
        ZV_ASSERT(!isEmpty(), "lastObject of an empty queue");
        return *m_slots[m_afterLast == 0 ? m_slots.size() - 1 : m_afterLast - 1];
    }
    std::optional<T> lastObjectOrNil() const
    {
        return isEmpty() ? std::nullopt : std::optional<T>(lastObject());
    }

    const T& objectAtIndex(size_t i) const
    {
        ZV_ASSERT(i < count(), "objectAtIndex past the end");
        return *m_slots[slot(i)];
    }

    void insertObjectAtIndex(T object, size_t i)
    {
        ZV_ASSERT(i <= count(), "insertObject:atIndex: past the end");
        const size_t n = m_slots.size();
        if (m_afterLast >= m_first)
        {
            m_slots.insert(m_slots.begin() + long(m_first + i), std::optional<T>(std::move(object)));
            ++m_afterLast;
            return;
        }
        const size_t j = m_first + i;
        if (j < n)
            m_slots.insert(m_slots.begin() + long(j), std::optional<T>(std::move(object)));
        else
        {
            m_slots.insert(m_slots.begin() + long(j - n), std::optional<T>(std::move(object)));
            ++m_first;
            ++m_afterLast;
        }
    }

    void removeObjectAtIndex(size_t i)
    {
        ZV_ASSERT(i < count(), "removeObjectAtIndex past the end");
        const size_t n = m_slots.size();
        if (m_afterLast >= m_first)
        {
            m_slots.erase(m_slots.begin() + long(m_first + i));
            --m_afterLast;
            return;
        }
        const size_t j = m_first + i;
        if (j < n)
        {
            m_slots.erase(m_slots.begin() + long(j));
            if (m_first == n - 1)
                m_first = 0;
        }
        else
        {
            m_slots.erase(m_slots.begin() + long(j - n));
            --m_first;
            --m_afterLast;
        }
    }

    // npos when absent.
    size_t indexOfObject(const T& object) const
    {
        const size_t n = m_slots.size();
        if (m_afterLast >= m_first)
        {
            for (size_t s = m_first; s < m_afterLast; ++s)
                if (*m_slots[s] == object)
                    return s - m_first;
            return npos;
        }
        for (size_t s = m_first; s < n; ++s)
            if (*m_slots[s] == object)
                return s - m_first;
        for (size_t s = 0; s < m_afterLast; ++s)
            if (*m_slots[s] == object)
                return n - m_first + s;
        return npos;
    }
    bool containsObject(const T& object) const { return indexOfObject(object) != npos; }

    size_t count() const
    {
        return m_afterLast >= m_first ? m_afterLast - m_first : m_afterLast + m_slots.size() - m_first;
    }
    bool isEmpty() const { return m_first == m_afterLast; }
    void removeAllObjects()
    {
        m_slots.clear();
        m_slots.emplace_back();
        m_first = m_afterLast = 0;
    }

    // The ring's inside, for the tests.
    size_t slotCount() const { return m_slots.size(); }
    size_t firstIndex() const { return m_first; }
    size_t afterLastIndex() const { return m_afterLast; }

private:
    size_t slot(size_t i) const
    {
        const size_t s = m_first + i;
        return s >= m_slots.size() ? s - m_slots.size() : s;
    }

    std::vector<std::optional<T>> m_slots;
    size_t m_first = 0;
    size_t m_afterLast = 0;
};

#pragma once
#include <cstdint>
#include <set>

#include "foundation/base/ChAutoPointable.h"
#include "foundation/containers/CsLess.h"

// An ordered set: at most one of each group of equal elements (the first one
// inserted), iterated in ascending order.
template <class T, class Less = CsLess<T>>
class ChSet : public ChAutoPointable
{
public:
    typedef typename std::set<T, Less>::const_iterator const_iterator;

    // Adds value unless an equal element is there; true when it was added.
    bool insert(const T& value) { return m_set.insert(value).second; }
    uint32_t size() const { return static_cast<uint32_t>(m_set.size()); }
    bool empty() const { return m_set.empty(); }
    void clear() { m_set.clear(); }
    const_iterator begin() const { return m_set.begin(); }
    const_iterator end() const { return m_set.end(); }
    const_iterator find(const T& value) const { return m_set.find(value); }

    // The same size and equal elements in the same order.
    bool operator==(const ChSet& other) const
    {
        if (m_set.size() != other.m_set.size())
            return false;
        for (const_iterator a = begin(), b = other.begin(); a != end(); ++a, ++b)
            if (!(*a == *b))
                return false;
        return true;
    }
    bool operator!=(const ChSet& other) const { return !(*this == other); }

private:
    std::set<T, Less> m_set;
};

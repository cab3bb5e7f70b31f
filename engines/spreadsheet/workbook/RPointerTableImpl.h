#pragma once
#include <cstddef>
#include <deque>

#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace TB_Engine {

// A table of owned objects held by pointer. With dedupe, AddL returns the
// first entry equal to the new object (and deletes the new one).
template <class T, class Key, bool dedupe>
class RPointerTableImpl
{
public:
    RPointerTableImpl() {}
    RPointerTableImpl(const RPointerTableImpl&) = delete;
    RPointerTableImpl& operator=(const RPointerTableImpl&) = delete;
    ~RPointerTableImpl() { Reset(); }

    // Owns item from the call on: it is deleted when an equal entry is
    // reused and when appending fails. A null item throws 22541.
    int AddL(T* item)
    {
        ChAutoPtr<T> holder(item);
        if (!item)
            throw CsException(22541);
        if constexpr (dedupe)
        {
            const int found = FindByValue(*item);
            if (found >= 0)
                return found;
        }
        m_items.push_back(item);
        holder.releaseValue();
        return static_cast<int>(m_items.size() - 1);
    }

    // The stored pointer (the table keeps it); 22541 outside the table.
    T* GetL(int index) const
    {
        if (index < 0 || static_cast<size_t>(index) >= m_items.size())
            throw CsException(22541);
        return m_items[static_cast<size_t>(index)];
    }

    // The first entry equal to key, else -1.
    int FindByValue(const Key& key) const
    {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i] && *m_items[i] == key)
                return static_cast<int>(i);
        return -1;
    }

    int Count() const { return static_cast<int>(m_items.size()); }

    void Reset()
    {
        for (T* p : m_items)
            delete p;
        m_items.clear();
    }

private:
    std::deque<T*> m_items;
};

} // namespace TB_Engine
} // namespace ORX

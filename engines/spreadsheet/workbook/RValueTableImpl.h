#pragma once
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/base/CsException.h"

namespace ORX {
namespace TB_Engine {

// A table of objects kept by value in blocks that never move, so that a
// pointer to an entry stays valid while the table lives and an entry costs
// its own size, not a pointer and an allocation of its own. Its calls are
// those of RPointerTableImpl. T may be incomplete where the table is
// declared; it must have a default constructor and a move assignment.
template <class T>
class RValueTableImpl
{
public:
    RValueTableImpl() {}
    RValueTableImpl(const RValueTableImpl&) = delete;
    RValueTableImpl& operator=(const RValueTableImpl&) = delete;

    // Owns item from the call on: its value moves into the table and the
    // object itself is deleted. A null item throws 22541.
    int AddL(T* item)
    {
        std::unique_ptr<T> holder(item);
        if (!item)
            throw CsException(22541);
        return AddL(std::move(*item));
    }
    int AddL(T&& value)
    {
        if (m_count == m_blocks.size() * kBlockEntries)
            m_blocks.emplace_back(new T[kBlockEntries]);
        Entry(m_count) = std::move(value);
        return static_cast<int>(m_count++);
    }

    // The stored entry; 22541 outside the table.
    T* GetL(int index) const
    {
        if (index < 0 || static_cast<size_t>(index) >= m_count)
            throw CsException(22541);
        return &Entry(static_cast<size_t>(index));
    }

    // The first entry equal to key, else -1.
    int FindByValue(const T& key) const
    {
        for (size_t i = 0; i < m_count; ++i)
            if (Entry(i) == key)
                return static_cast<int>(i);
        return -1;
    }

    int Count() const { return static_cast<int>(m_count); }

    void Reset()
    {
        std::vector<std::unique_ptr<T[]>>().swap(m_blocks);
        m_count = 0;
    }

private:
    static constexpr size_t kBlockEntries = 512;
    // GetL hands out modifiable entries, as the pointer table does.
    T& Entry(size_t i) const { return m_blocks[i / kBlockEntries][i % kBlockEntries]; }

    std::vector<std::unique_ptr<T[]>> m_blocks;
    size_t m_count = 0;
};

} // namespace TB_Engine
} // namespace ORX

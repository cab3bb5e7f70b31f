#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "foundation/base/CsException.h"
#include "foundation/containers/ChVector.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {

// Interning table of shared property objects: runs hold indexes into it, and
// equal properties share one entry. Entry 0 is a default T. Entries are never
// removed and never changed in place (but for the right-to-left defaults of a
// new story), so an index stays valid as long as the table lives.
// T needs a default constructor, Clone() returning a new T the caller owns,
// operator== and an ORX::RefCount base. A T with KeyHash() (equal properties
// give equal hashes) is found through an index of those hashes, so that a
// document of thousands of distinct sets loads in linear time; without it
// every entry is compared in turn.
template <class T>
class PropertyTable
{
    template <class U, class = void>
    struct Hashed : std::false_type
    {
    };
    template <class U>
    struct Hashed<U, std::void_t<decltype(std::declval<const U&>().KeyHash())>> : std::true_type
    {
    };

public:
    struct tableEntry_t
    {
        tableEntry_t() : useCount(0) {}
        uint32_t useCount;
        ORX::Smart_ptr<T> properties;
    };

    PropertyTable() : m_entries(10) { initDefault(); }
    PropertyTable(const PropertyTable&) = delete;
    PropertyTable& operator=(const PropertyTable&) = delete;

    // The index of the first entry equal to properties, adding a copy when
    // none is; the argument is not kept.
    uint32_t Attach(const T& properties)
    {
        if constexpr (Hashed<T>::value)
        {
            // Entry 0 is not indexed: it is the one entry changed in place
            // (before any run refers to it), which would leave its hash stale.
            if (*m_entries[0].properties == properties)
            {
                ++m_entries[0].useCount;
                return 0;
            }
            const size_t key = properties.KeyHash();
            const auto range = m_index.equal_range(key);
            uint32_t found = m_entries.m_count;
            for (auto it = range.first; it != range.second; ++it)
                if (it->second < found && *m_entries[it->second].properties == properties)
                    found = it->second;
            if (found < m_entries.m_count)
            {
                ++m_entries[found].useCount;
                return found;
            }
            // Indexed by the copy's hash: for a set equal by identity it is
            // the copy that later arguments are compared with.
            const uint32_t added = append(properties);
            m_index.emplace(m_entries[added].properties->KeyHash(), added);
            return added;
        }
        else
        {
            for (uint32_t i = 0; i < m_entries.m_count; ++i)
            {
                tableEntry_t& entry = m_entries[i];
                if (*entry.properties == properties)
                {
                    ++entry.useCount;
                    return i;
                }
            }
            return append(properties);
        }
    }

    // The shared object of an entry; CsException(1005) past the end.
    T* Retrieve(uint32_t index) { return m_entries.at(index).properties.get(); }
    const T* Retrieve(uint32_t index) const { return m_entries.at(index).properties.get(); }

    uint32_t Count() const { return m_entries.m_count; }
    uint32_t UseCount(uint32_t index) const { return m_entries.at(index).useCount; }

private:
    uint32_t append(const T& properties)
    {
        tableEntry_t entry;
        entry.useCount = 1;
        entry.properties = ORX::Smart_ptr<T>(properties.Clone());
        m_entries.push_back(entry);
        return m_entries.m_count - 1;
    }

    void initDefault()
    {
        tableEntry_t entry;
        entry.useCount = 1;
        entry.properties = ORX::Smart_ptr<T>(new T());
        m_entries.push_back(entry);
    }

    ChVector<tableEntry_t> m_entries;
    // KeyHash() of each entry but the first -> its index.
    std::unordered_multimap<size_t, uint32_t> m_index;
};

} // namespace ORX

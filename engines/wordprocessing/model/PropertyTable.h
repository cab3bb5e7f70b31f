#pragma once
#include <cstdint>

#include "foundation/base/CsException.h"
#include "foundation/containers/ChVector.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {

// Interning table of shared property objects: runs hold indexes into it, and
// equal properties share one entry. Entry 0 is a default T. Entries are never
// removed and never changed in place (but for the right-to-left defaults of a
// new story), so an index stays valid as long as the table lives.
// T needs a default constructor, Clone() returning a new T the caller owns,
// operator== and an ORX::RefCount base.
template <class T>
class PropertyTable
{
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
        for (uint32_t i = 0; i < m_entries.m_count; ++i)
        {
            tableEntry_t& entry = m_entries[i];
            if (*entry.properties == properties)
            {
                ++entry.useCount;
                return i;
            }
        }
        tableEntry_t entry;
        entry.useCount = 1;
        entry.properties = ORX::Smart_ptr<T>(properties.Clone());
        m_entries.push_back(entry);
        return m_entries.m_count - 1;
    }

    // The shared object of an entry; CsException(1005) past the end.
    T* Retrieve(uint32_t index) { return m_entries.at(index).properties.get(); }
    const T* Retrieve(uint32_t index) const { return m_entries.at(index).properties.get(); }

    uint32_t Count() const { return m_entries.m_count; }
    uint32_t UseCount(uint32_t index) const { return m_entries.at(index).useCount; }

private:
    void initDefault()
    {
        tableEntry_t entry;
        entry.useCount = 1;
        entry.properties = ORX::Smart_ptr<T>(new T());
        m_entries.push_back(entry);
    }

    ChVector<tableEntry_t> m_entries;
};

} // namespace ORX

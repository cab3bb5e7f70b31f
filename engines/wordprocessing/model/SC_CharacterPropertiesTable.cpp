/*
 * Stores each distinct property set once and hands out its index, with entry 0 always the
 * defaults. Attach looks for an equal entry by hash, then by comparison, and appends a clone when
 * there is none. Resolved forms are cached for each entry and style.
 */
#include "engines/wordprocessing/model/SC_CharacterPropertiesTable.h"

#include "foundation/base/CsException.h"

namespace ORX {
namespace SCEngine {

SC_CharacterPropertiesTable::SC_CharacterPropertiesTable(const SC_CharacterResolver& resolver) : m_resolver(resolver)
{
    SC_CharacterProperties defaults;
    Attach(defaults);
}

uint32_t SC_CharacterPropertiesTable::Attach(const SC_CharacterProperties& properties)
{
    // Entry 0 is not in m_index, so it has to be compared here first.
    if (!m_entries.empty() && *m_entries[0].properties == properties)
        return 0;
    // The lowest equal index, as a search from the front would find.
    const auto range = m_index.equal_range(properties.KeyHash());
    // Starts one past the last index, which stands for not found.
    uint32_t found = static_cast<uint32_t>(m_entries.size());
    for (auto it = range.first; it != range.second; ++it)
        if (it->second < found && *m_entries[it->second].properties == properties)
            found = it->second;
    if (found < m_entries.size())
        return found;
    Entry added;
    // A clone, so later changes to the caller's object do not reach the table.
    added.properties = ORX::Smart_ptr<SC_CharacterProperties>(properties.Clone());
    m_entries.push_back(std::move(added));
    const uint32_t index = static_cast<uint32_t>(m_entries.size() - 1);
    if (index > 0)
        m_index.emplace(m_entries[index].properties->KeyHash(), index);
    return index;
}

const SC_CharacterPropertiesTable::Entry& SC_CharacterPropertiesTable::entry(uint32_t index) const
{
    if (index >= m_entries.size())
        throw CsException(1005);
    return m_entries[index];
}

SC_CharacterProperties* SC_CharacterPropertiesTable::Retrieve(uint32_t index)
{
    return entry(index).properties.get();
}

const SC_CharacterProperties* SC_CharacterPropertiesTable::Retrieve(uint32_t index) const
{
    return entry(index).properties.get();
}

const ORX::Smart_ptr<SC_CharacterProperties>& SC_CharacterPropertiesTable::RetrieveResolved(uint32_t index,
                                                                                           uint32_t styleIndex) const
{
    // The cache is filled on demand even through a const table.
    Entry& e = const_cast<Entry&>(entry(index));
    ORX::Smart_ptr<SC_CharacterProperties>& cached = e.resolved[styleIndex];
    if (!cached)
        cached = m_resolver.ResolveCharacterProperties(*e.properties, styleIndex);
    return cached;
}

// Needed after a change to whatever the resolver reads, since cached results are reused unchecked.
// References from RetrieveResolved end here.
void SC_CharacterPropertiesTable::ClearResolvedCache()
{
    for (Entry& e : m_entries)
        e.resolved.clear();
}

} // namespace SCEngine
} // namespace ORX

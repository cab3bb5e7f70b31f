#pragma once
#include <cstdint>
#include <cstddef>
#include <deque>
#include <unordered_map>

#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {

// What resolves character properties against a paragraph style of the
// document's style table (the document, through its style table).
class SC_CharacterResolver
{
public:
    // New properties with the style's values filled in under the run's own.
    virtual ORX::Smart_ptr<SC_CharacterProperties> ResolveCharacterProperties(
        const SC_CharacterProperties& properties, uint32_t paragraphStyleIndex) const = 0;

protected:
    ~SC_CharacterResolver() {}
};

// The interning table of a story's character properties. Entry 0 holds
// default properties. Entries are found through an index of their
// KeyHash(), so that a document of thousands of distinct formats loads in
// linear time; the comparison still decides. Each entry caches its properties resolved per
// paragraph style, so that each combination is resolved against the styles
// once; the cache is cleared whenever the document installs a new style table.
class SC_CharacterPropertiesTable
{
public:
    explicit SC_CharacterPropertiesTable(const SC_CharacterResolver& resolver);
    SC_CharacterPropertiesTable(const SC_CharacterPropertiesTable&) = delete;
    SC_CharacterPropertiesTable& operator=(const SC_CharacterPropertiesTable&) = delete;

    // The index of the first equal entry, else of a new entry holding a clone.
    uint32_t Attach(const SC_CharacterProperties& properties);
    // The shared object of an entry; CsException(1005) past the end.
    SC_CharacterProperties* Retrieve(uint32_t index);
    const SC_CharacterProperties* Retrieve(uint32_t index) const;
    uint32_t TotalAllocated() const { return static_cast<uint32_t>(m_entries.size()); }
    // The entry resolved against a paragraph style, computed on first use.
    // The reference stays valid while the table lives (or until the cache
    // is cleared).
    const ORX::Smart_ptr<SC_CharacterProperties>& RetrieveResolved(uint32_t index, uint32_t styleIndex) const;
    // Forgets every resolved entry (the style table changed).
    void ClearResolvedCache();

private:
    struct Entry
    {
        ORX::Smart_ptr<SC_CharacterProperties> properties;
        std::unordered_map<uint32_t, ORX::Smart_ptr<SC_CharacterProperties>> resolved;
    };
    const Entry& entry(uint32_t index) const;

    const SC_CharacterResolver& m_resolver;
    // A deque: entries never move, so references into their caches stay valid.
    mutable std::deque<Entry> m_entries;
    // KeyHash() of each entry but the first -> its index. Entry 0 is left out
    // because a new story changes it in place (right-to-left defaults).
    std::unordered_multimap<size_t, uint32_t> m_index;
};

} // namespace SCEngine
} // namespace ORX

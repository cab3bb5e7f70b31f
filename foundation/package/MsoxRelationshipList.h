#pragma once
#include "foundation/package/MsoxRelationship.h"

#include <cstdint>
#include <list>
#include <vector>

namespace ORX { namespace OfficeOpenXML {

// The relationships of one source (the package or one part), in the order
// they were added, with the numbering of new ids: numbers of removed
// relationships are reused first in, first out, then a counter runs on.
// No id is handed out that a relationship of the list already has.
class MsoxRelationshipList
{
public:
    typedef std::list<MsoxRelationshipPtr> Relationships;
    typedef Relationships::iterator iterator;
    typedef Relationships::const_iterator const_iterator;

    MsoxRelationshipList();
    ~MsoxRelationshipList();
    // Copies share the relationship objects.
    MsoxRelationshipList(const MsoxRelationshipList&) = default;
    MsoxRelationshipList& operator=(const MsoxRelationshipList&) = default;

    bool empty() const { return m_relationships.empty(); }
    uint32_t size() const { return static_cast<uint32_t>(m_relationships.size()); }
    iterator begin() { return m_relationships.begin(); }
    iterator end() { return m_relationships.end(); }
    const_iterator begin() const { return m_relationships.begin(); }
    const_iterator end() const { return m_relationships.end(); }

    // The number the next getNextID() gives; nothing changes.
    int32_t previewNextID() const;
    // Hands out a number: the oldest freed one, else the counter's.
    int32_t getNextID();

    // Appends a relationship (as read from a part). A canonical id whose
    // number is not below the counter raises the counter past it.
    void AddRelationship(MsoxRelationshipPtr relationship);
    // Appends a new internal relationship with a fresh id; returns its id
    // text, owned by the relationship.
    ORX::zvstring* AddRelationship(const ORX::zvstring& type, const ORX::zvstring& target);

    // First match in list order, or null. Texts compare unit by unit.
    ORX::zvstring* getRelIdFromType(const ORX::zvstring& type) const;
    ORX::zvstring* getTargetFromType(const ORX::zvstring& type) const;
    ORX::zvstring* getTargetFromId(const ORX::zvstring& id) const;

    // Keeps a canonical id ("rId<n>") that no relationship of the list has
    // from being handed out, as a part may name such an id (a relationship
    // missing from its source) and a new relationship must not take it.
    // Other ids are ignored.
    void reserveId(const ORX::zvstring& id);

    // Remove the first match, queueing its number; false when none matched.
    bool deleteByType(const ORX::zvstring& type);
    bool deleteById(const ORX::zvstring& id);
    // Removes every relationship of the type; returns how many.
    int32_t deleteAllByType(const ORX::zvstring& type);

    // Empty list, no freed numbers, counter 0.
    void clear();

private:
    void remove(iterator pos);
    bool numberInUse(int32_t number) const;
    int32_t smallestUnusedNumber() const;

    Relationships m_relationships;
    std::list<int32_t> m_freedNumbers;  // oldest removal first
    std::vector<int32_t> m_reservedNumbers;
    int32_t m_nextNumber;
};

} } // namespace ORX::OfficeOpenXML

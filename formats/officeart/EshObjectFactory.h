#pragma once
#include <cstdint>

#include "foundation/base/ChAutoPointable.h"

class EshObject;
class EshRecord;
class EshAtom;

// Makes the empty object of the right class for an object type id and record
// version: a container for every record of version 15, the class of each
// OfficeArt atom type the tables list, and the semantic objects for the
// semantic type ids (2 to 28). The caller owns what is returned; null means
// that no object is made for the type.
class EshObjectFactory : public ChAutoPointable
{
public:
    // keepUnlistedAtoms makes unlisted atom types come back as raw atoms that
    // write back byte for byte; every factory of the system leaves it false.
    explicit EshObjectFactory(bool keepUnlistedAtoms = false) : m_keepUnlistedAtoms(keepUnlistedAtoms) {}

    virtual EshObject* createObject(uint16_t type, uint8_t version) const;

    EshRecord* createRecord(uint16_t type, uint8_t version) const;
    // CsException 7000 for version 15 (a container version for an atom).
    EshAtom* createAtom(uint16_t type, uint8_t version) const;
    EshObject* createSemanticObject(uint16_t type) const;

    // Record types whose bodies belong to the host format (client text box,
    // client anchor, client data, 0xF015).
    static bool isClientObject(uint16_t type);

    bool keepsUnlistedAtoms() const { return m_keepUnlistedAtoms; }

private:
    bool m_keepUnlistedAtoms;
};

#pragma once
#include <cstdint>

class EshAtom;
class EshObject;

// The tables behind EshObjectFactory. A row names a record type and how its
// object is made; a row without a maker gives no object (null), as does a type
// without a row. Rows are sorted by type.
//
// A maker is added to its row by the code that builds the record class; rows
// without one are listed here with the class they are for, so the mapping is
// complete from the start.
struct EshAtomMaker
{
    uint16_t type;
    EshAtom* (*make)(uint16_t type, uint8_t version);
};

struct EshSemanticMaker
{
    uint16_t type;
    EshObject* (*make)();
};

struct EshFactoryTables
{
    // Always used.
    static const EshAtomMaker s_listedAtoms[];
    static const uint32_t s_listedAtomCount;
    // Used only with the keep-unlisted-atoms flag.
    static const EshAtomMaker s_unlistedAtoms[];
    static const uint32_t s_unlistedAtomCount;
    // What the keep-unlisted-atoms flag makes of a type that neither table
    // lists (a raw atom of that type and version).
    static EshAtom* (*const s_rawAtomMaker)(uint16_t type, uint8_t version);
    static const EshSemanticMaker s_semanticObjects[];
    static const uint32_t s_semanticObjectCount;
};

// The row for type, or null.
const EshAtomMaker* EshFindAtomMaker(const EshAtomMaker* rows, uint32_t count, uint16_t type);

#include "formats/officeart/EshObjectFactory.h"

#include "formats/officeart/EshAtom.h"
#include "formats/officeart/EshAtomMakers.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshHeader.h"
#include "formats/officeart/EshObjectFactoryTables.h"
#include "formats/officeart/EshOpt.h"
#include "formats/officeart/EshSemanticMakers.h"
#include "foundation/base/CsException.h"

// Rows with a null maker and a class named in the comment are made by that
// class once it is built; rows marked "no object" stay null on purpose.
const EshAtomMaker EshFactoryTables::s_listedAtoms[] = {
    {0xF006, makeDgg}, // EshDgg
    {0xF007, makeBSE}, // EshBSE
    {0xF008, makeDg}, // EshDg
    {0xF00B, &EshOpt::make}, // EshOpt of type 0xF00B
    {0xF00E, nullptr}, // no object
    {0xF012, makeConnectorRule}, // EshConnectorRule
    {0xF013, makeAlignRule}, // EshAlignRule
    {0xF014, makeArcRule}, // EshArcRule
    {0xF017, makeCalloutRule}, // EshCalloutRule
    {0xF01A, makeMetafileBlip}, // EshMetafileBlip of type 0xF01A
    {0xF01B, makeMetafileBlip}, // EshMetafileBlip of type 0xF01B
    {0xF01C, makeMetafileBlip}, // EshMetafileBlip of type 0xF01C
    {0xF01D, makeBitmapBlip}, // EshBitmapBlip of type 0xF01D
    {0xF01E, makeBitmapBlip}, // EshBitmapBlip of type 0xF01E
    {0xF01F, makeDibBlip}, // EshDibBlip of type 0xF01F
    {0xF02A, makeBitmapBlip}, // EshBitmapBlip of type 0xF02A (CMYK JPEG)
    {0xF119, makeSelection}, // EshSelection
    {0xF11A, makeColorMRU}, // EshColorMRU
    {0xF11D, makeDeletedPspl}, // EshDeletedPspl
    {0xF11E, makeSplitMenuColors}, // EshSplitMenuColors
    {0xF120, nullptr}, // no object
    {0xF121, makeQuickTimeData}, // EshQuickTimeData
    {0xF122, &EshOpt::make}, // EshOpt of type 0xF122
};
const uint32_t EshFactoryTables::s_listedAtomCount = sizeof(s_listedAtoms) / sizeof(s_listedAtoms[0]);

const EshAtomMaker EshFactoryTables::s_unlistedAtoms[] = {
    {0xF009, makeSpgr}, // EshSpgr
    {0xF00A, makeSp}, // EshSp
    {0xF00C, nullptr}, // no object
    {0xF00F, makeChildAnchor}, // EshChildAnchor
    {0xF016, nullptr}, // no object
    {0xF118, makeRegroupItems}, // EshRegroupItems
    {0xF11F, nullptr}, // no object
};
const uint32_t EshFactoryTables::s_unlistedAtomCount = sizeof(s_unlistedAtoms) / sizeof(s_unlistedAtoms[0]);

EshAtom* (*const EshFactoryTables::s_rawAtomMaker)(uint16_t, uint8_t) = makeRawAtom; // EshRawAtom

// Semantic type ids the factory makes; every other id of 2 to 28 gives null.
const EshSemanticMaker EshFactoryTables::s_semanticObjects[] = {
    {4, EshMakeShapeDefaults}, // EshShapeDefaults
    {5, EshMakePatriarch},     // EshPatriarch
    {6, EshMakeGroup},         // EshGroup, initialised after construction
    {7, EshMakeShape},         // EshShape
    {12, EshMakeBackground},   // EshBackground
};
const uint32_t EshFactoryTables::s_semanticObjectCount =
    sizeof(s_semanticObjects) / sizeof(s_semanticObjects[0]);

const EshAtomMaker* EshFindAtomMaker(const EshAtomMaker* rows, uint32_t count, uint16_t type)
{
    uint32_t low = 0;
    uint32_t high = count;
    while (low < high)
    {
        const uint32_t mid = low + (high - low) / 2;
        if (rows[mid].type < type)
            low = mid + 1;
        else
            high = mid;
    }
    return low < count && rows[low].type == type ? &rows[low] : nullptr;
}

EshObject* EshObjectFactory::createObject(uint16_t type, uint8_t version) const
{
    if (static_cast<uint16_t>(type - 2u) <= 26u)
        return createSemanticObject(type);
    return createRecord(type, version);
}

EshRecord* EshObjectFactory::createRecord(uint16_t type, uint8_t version) const
{
    if (version == EshHeader::ContainerVersion)
        return new EshContainer(type);
    return createAtom(type, version);
}

EshAtom* EshObjectFactory::createAtom(uint16_t type, uint8_t version) const
{
    if (version == EshHeader::ContainerVersion)
        throw CsException(7000);
    if (const EshAtomMaker* row =
            EshFindAtomMaker(EshFactoryTables::s_listedAtoms, EshFactoryTables::s_listedAtomCount, type))
        return row->make ? row->make(type, version) : nullptr;
    if (!m_keepUnlistedAtoms)
        return nullptr;
    if (const EshAtomMaker* row =
            EshFindAtomMaker(EshFactoryTables::s_unlistedAtoms, EshFactoryTables::s_unlistedAtomCount, type))
        return row->make ? row->make(type, version) : nullptr;
    return EshFactoryTables::s_rawAtomMaker(type, version);
}

EshObject* EshObjectFactory::createSemanticObject(uint16_t type) const
{
    for (uint32_t i = 0; i < EshFactoryTables::s_semanticObjectCount; ++i)
        if (EshFactoryTables::s_semanticObjects[i].type == type)
            return EshFactoryTables::s_semanticObjects[i].make ? EshFactoryTables::s_semanticObjects[i].make()
                                                               : nullptr;
    return nullptr;
}

bool EshObjectFactory::isClientObject(uint16_t type)
{
    return type == 0xF00D || type == 0xF010 || type == 0xF011 || type == 0xF015;
}

/*
 * Checks what the factory returns for a record type and version, namely a container, a drawing
 * object or null, and which types its lookup tables list. Some tests go through createObject and
 * createAtom while others read the tables directly, so a wrong row and a wrong branch show up in
 * different tests. The caller owns what createObject returns, hence the unique_ptr around each
 * result. Factories are local to a test, so no state passes between tests.
 */
#include "formats/officeart/EshObjectFactory.h"

#include "formats/officeart/EshBackground.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshGroup.h"
#include "formats/officeart/EshObjectFactoryTables.h"
#include "formats/officeart/EshPatriarch.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshShapeDefaults.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "foundation/base/CsException.h"

namespace esh_object_factory_test {

namespace {

// Gathers the types into a set for comparison and checks the row order on the way. The comparison
// is strict, so a type listed twice fails here, although the set alone would hide it.
std::set<uint16_t> typesOf(const EshAtomMaker* rows, uint32_t count)
{
    std::set<uint16_t> types;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (i > 0)
        {
            EXPECT_LT(rows[i - 1].type, rows[i].type) << "rows must be sorted for the search";
        }
        types.insert(rows[i].type);
    }
    return types;
}

} // namespace

// Version 15 makes a container of a type no table knows, such as 0x1234, but not of 2 or 28, the
// ends of the semantic range; 29 is the first type past it. With other versions the rows expect
// null, even with keepUnlisted set, as 0xF00C has a row without a maker.
TEST(EshObjectFactory, ContainersForVersion15AndNothingForUnlistedTypes)
{
    const struct
    {
        uint16_t type;
        uint8_t version;
        bool keepUnlisted;
        bool container; // else null
    } cases[] = {
        {0xF004, 15, false, true}, {0x1234, 15, false, true}, {29, 15, false, true}, {0xFFFF, 15, true, true},
        {0xF00A, 2, false, false}, {0xF005, 0, false, false}, {0xF00E, 0, true, false}, {0xF120, 0, true, false},
        {1, 0, false, false},      {3, 0, false, false},      {28, 0, false, false},   {29, 0, false, false},
        {2, 15, false, false},     {28, 15, false, false},    {0xF00C, 0, true, false},
    };
    for (const auto& c : cases)
    {
        EshObjectFactory factory(c.keepUnlisted);
        std::unique_ptr<EshObject> object(factory.createObject(c.type, c.version));
        if (!c.container)
        {
            EXPECT_EQ(object, nullptr) << std::hex << c.type;
            continue;
        }
        ASSERT_NE(object, nullptr) << std::hex << c.type;
        EXPECT_TRUE(object->isContainer());
        EXPECT_EQ(object->getType(), c.type);
        EshContainer* container = dynamic_cast<EshContainer*>(object.get());
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->getRecordType(), c.type);
        EXPECT_EQ(container->getVersion(), 15);
    }
}

TEST(EshObjectFactory, AnAtomWithTheContainerVersionThrows7000)
{
    EshObjectFactory factory;
    // 0xF00B has a row in the atom tables while 0xF005 and 0x0FBA have none, so the version has to
    // be refused whether or not the type is known.
    for (uint16_t type : {uint16_t(0xF00B), uint16_t(0xF005), uint16_t(0x0FBA)})
    {
        try
        {
            factory.createAtom(type, 15);
            ADD_FAILURE() << std::hex << type;
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(e.m_code, 7000);
        }
    }
    EXPECT_FALSE(factory.keepsUnlistedAtoms());
}

TEST(EshObjectFactory, SemanticTypesNeverBecomeRecords)
{
    EshObjectFactory factory;
    // Even with the container version: the drawing objects for 4, 5, 6, 7
    // and 12 (a group initialised), nothing for the other semantic ids.
    for (uint16_t type = 2; type <= 28; ++type)
        for (uint8_t version : {uint8_t(0), uint8_t(15)})
        {
            std::unique_ptr<EshObject> object(factory.createObject(type, version));
            switch (type)
            {
            case 4:
                EXPECT_NE(dynamic_cast<EshShapeDefaults*>(object.get()), nullptr);
                break;
            case 5:
                EXPECT_NE(dynamic_cast<EshPatriarch*>(object.get()), nullptr);
                break;
            case 6:
                // ASSERT rather than EXPECT, because the next line dereferences the cast pointer.
                ASSERT_NE(dynamic_cast<EshGroup*>(object.get()), nullptr);
                EXPECT_NE(static_cast<EshGroup*>(object.get())->getGroupRecord(), nullptr);
                break;
            case 7:
                EXPECT_NE(dynamic_cast<EshShape*>(object.get()), nullptr);
                break;
            case 12:
                EXPECT_NE(dynamic_cast<EshBackground*>(object.get()), nullptr);
                break;
            default:
                EXPECT_EQ(object, nullptr) << type;
                // Goes on with the next version of the inner loop, past the checks below that need
                // an object.
                continue;
            }
            ASSERT_NE(object, nullptr) << type;
            EXPECT_EQ(object->getType(), type);
            EXPECT_FALSE(object->isEscher());
        }
    // The table must list exactly the ids that have a case of their own in the switch above.
    std::set<uint16_t> semantic;
    for (uint32_t i = 0; i < EshFactoryTables::s_semanticObjectCount; ++i)
        semantic.insert(EshFactoryTables::s_semanticObjects[i].type);
    EXPECT_EQ(semantic, (std::set<uint16_t>{4, 5, 6, 7, 12}));
}

TEST(EshObjectFactory, TablesListTheAtomTypes)
{
    EXPECT_EQ(typesOf(EshFactoryTables::s_listedAtoms, EshFactoryTables::s_listedAtomCount),
              (std::set<uint16_t>{0xF006, 0xF007, 0xF008, 0xF00B, 0xF00E, 0xF012, 0xF013, 0xF014, 0xF017,
                                  0xF01A, 0xF01B, 0xF01C, 0xF01D, 0xF01E, 0xF01F, 0xF02A, 0xF119, 0xF11A, 0xF11D,
                                  0xF11E, 0xF120, 0xF121, 0xF122}));
    EXPECT_EQ(typesOf(EshFactoryTables::s_unlistedAtoms, EshFactoryTables::s_unlistedAtomCount),
              (std::set<uint16_t>{0xF009, 0xF00A, 0xF00C, 0xF00F, 0xF016, 0xF118, 0xF11F}));

    // Types that give no object on purpose.
    for (uint16_t type : {uint16_t(0xF00E), uint16_t(0xF120)})
        EXPECT_EQ(EshFindAtomMaker(EshFactoryTables::s_listedAtoms, EshFactoryTables::s_listedAtomCount, type)->make,
                  nullptr);
    for (uint16_t type : {uint16_t(0xF00C), uint16_t(0xF016), uint16_t(0xF11F)})
        EXPECT_EQ(
            EshFindAtomMaker(EshFactoryTables::s_unlistedAtoms, EshFactoryTables::s_unlistedAtomCount, type)->make,
            nullptr);
    // A type without a row gives a null row, unlike the types above, whose row exists but holds a
    // null maker. Callers have to tell the two apart before they read make.
    EXPECT_EQ(EshFindAtomMaker(EshFactoryTables::s_listedAtoms, EshFactoryTables::s_listedAtomCount, 0xF005), nullptr);
    // 0xF006 is in the table, but a count of zero must find nothing.
    EXPECT_EQ(EshFindAtomMaker(EshFactoryTables::s_listedAtoms, 0, 0xF006), nullptr);
}

TEST(EshObjectFactory, ClientObjects)
{
    // The counter is wider than the type under test: a uint16_t would wrap from 0xFFFF to 0 and
    // the loop would not end.
    for (uint32_t type = 0; type <= 0xFFFF; ++type)
    {
        const bool client = type == 0xF00D || type == 0xF010 || type == 0xF011 || type == 0xF015;
        ASSERT_EQ(EshObjectFactory::isClientObject(static_cast<uint16_t>(type)), client) << std::hex << type;
    }
}

}  // namespace esh_object_factory_test

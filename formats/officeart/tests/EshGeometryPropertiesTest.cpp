/*
 * Checks that a geometry property set starts with known defaults, files values under numeric ids,
 * owns the tables it accepts, and derives path commands from its vertices when none are stored.
 * The tests share no state: each builds its own objects, hands them tables from vertexTable or
 * from new, and compares command tables through the short text that describe makes of them. The
 * last test writes its results to a text file and leaves the verdict to the exit status of a
 * Python script.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/base/tests/ExceptionCode.h"
#include "formats/officeart/EshGeometryProperties.h"
#include "formats/officeart/EshPropVal.h"

namespace esh_geometry_properties_test {

namespace
{
// n counts single coordinates, not points, so vertexTable(8) describes four points. The values run
// 0, 100, 200 and so on. The table is allocated with new, and the geometry that accepts it becomes
// its owner.
EshPathParamTable* vertexTable(uint32_t n)
{
    EshPathParamTable* t = new EshPathParamTable;
    t->m_table.resize(n);
    for (uint32_t i = 0; i < n; ++i)
        t->m_table[i] = EshComputedValue(false, static_cast<int32_t>(i * 100));
    return t;
}

// Prints each command as a space, its type, a star and its count. One moveTo gives " 2*1". A null
// table and an empty one both give "", so a test that must tell them apart checks the pointer as
// well.
std::string describe(const EshTablePropVal<EshPathCommand>* table)
{
    std::string out;
    for (uint32_t i = 0; table && i < table->size(); ++i)
        out += " " + std::to_string((*table)[i].m_type) + "*" + std::to_string((*table)[i].m_count);
    return out;
}
} // namespace

TEST(EshGeometryProperties, StartsWithTheDefaultGeometry)
{
    EshGeometryProperties g;
    EXPECT_EQ(5, g.getBlock());
    EXPECT_EQ(CsRect<int32_t>(0, 0, 21600, 21600), g.getGeometryRect());
    EXPECT_EQ(1, g.getShapePath());
    for (unsigned i = 0; i < 10; ++i)
        EXPECT_EQ(0, g.getAdjustValue(i));
    EXPECT_EQ(CsPoint<int32_t>(INT32_MIN, INT32_MIN), g.getLimo());
    // Entry i is the default of flag id 378 + i, so the ids 381 and 382 are the two that start as
    // false.
    const bool flags[6] = {true, true, true, false, false, true};
    for (uint16_t i = 0; i < 6; ++i)
        EXPECT_EQ(flags[i], g.getFlag(static_cast<uint16_t>(378 + i))) << i;
    EXPECT_FALSE(g.getSeventhFlag());
    EXPECT_EQ(nullptr, g.getVertices());
    EXPECT_EQ(nullptr, g.getSegments());
    EXPECT_EQ(nullptr, g.getConnectionSites());
    EXPECT_EQ(nullptr, g.getConnectionSiteDirections());
    EXPECT_EQ(nullptr, g.getHandles());
    EXPECT_EQ(nullptr, g.getFormulas());
    EXPECT_EQ(nullptr, g.getInscribe());
}

TEST(EshGeometryProperties, StoresPropertiesByIdOnly)
{
    EshGeometryProperties g;
    // The four ids fill the rectangle in the order of its constructor arguments: 320 stores 1320
    // as the first, 323 stores 1323 as the last.
    for (uint16_t id = 320; id <= 323; ++id)
        EXPECT_TRUE(g.setSimpleProperty(id, 1000u + id));
    EXPECT_EQ(CsRect<int32_t>(1320, 1321, 1322, 1323), g.getGeometryRect());
    EXPECT_TRUE(g.setSimpleProperty(324, 3));
    EXPECT_EQ(3, g.getShapePath());
    // The ids 327 to 336 are the ten adjust values, with the id less 327 as index. The value goes
    // in unsigned and is read back as signed, so 0xFFFFFFFF becomes -1.
    EXPECT_TRUE(g.setSimpleProperty(327, 0xFFFFFFFFu));
    EXPECT_TRUE(g.setSimpleProperty(336, 99));
    EXPECT_EQ(-1, g.getAdjustValue(0));
    EXPECT_EQ(99, g.getAdjustValue(9));
    EXPECT_TRUE(g.setSimpleProperty(339, 10800));
    EXPECT_TRUE(g.setSimpleProperty(340, 5400));
    EXPECT_EQ(CsPoint<int32_t>(10800, 5400), g.getLimo());
    // Complex and flag ids, and ids outside the block, store nothing.
    for (uint16_t id : {319, 325, 326, 337, 338, 341, 342, 343, 344, 378})
        EXPECT_FALSE(g.setSimpleProperty(id, 7)) << id;

    EXPECT_TRUE(g.setFlag(378, false));
    EXPECT_TRUE(g.setFlag(381, true));
    EXPECT_TRUE(g.setFlag(383, false));
    EXPECT_FALSE(g.getFlag(378));
    EXPECT_TRUE(g.getFlag(381));
    EXPECT_FALSE(g.getFlag(383));
    for (uint16_t id : {377, 384, 320})
        EXPECT_FALSE(g.setFlag(id, true)) << id;

    EshPropVal* raw = new EshRawPropVal;
    // 324 is a simple id, so a complex value is refused there whatever its class. The delete below
    // is correct only because neither call took the pointer.
    EXPECT_FALSE(g.setComplexProperty(324, raw));
    EXPECT_FALSE(g.setComplexProperty(325, raw)); // not a vertex table: refused, still the caller's
    delete raw;
}

// Complex values are owned from the moment they are taken: a replaced table
// is deleted, null clears, cleanup deletes all seven (the sanitizer reports
// any leak or double delete).
TEST(EshGeometryProperties, OwnsItsTables)
{
    EshGeometryProperties g;
    EXPECT_TRUE(g.setComplexProperty(325, vertexTable(4)));
    EXPECT_TRUE(g.setComplexProperty(325, vertexTable(6)));
    EXPECT_EQ(6u, g.getVertices()->size());
    EXPECT_TRUE(g.setComplexProperty(326, new EshTablePropVal<EshPathCommand>));
    EXPECT_TRUE(g.setComplexProperty(337, new EshTablePropVal<EshComputedPoint>));
    EXPECT_TRUE(g.setComplexProperty(338, new EshTablePropVal<float>));
    EXPECT_TRUE(g.setComplexProperty(341, new EshTablePropVal<EshHandle>));
    EXPECT_TRUE(g.setComplexProperty(342, new EshTablePropVal<EshFormula>));
    EXPECT_TRUE(g.setComplexProperty(343, new EshTablePropVal<EshComputedRect>));
    EXPECT_TRUE(g.setComplexProperty(343, nullptr));
    EXPECT_EQ(nullptr, g.getInscribe());
    // Cleanup empties the object but leaves it usable, as the table stored after it shows.
    g.cleanup();
    EXPECT_EQ(nullptr, g.getVertices());
    EXPECT_EQ(nullptr, g.getSegments());
    EXPECT_EQ(nullptr, g.getFormulas());
    EXPECT_TRUE(g.setComplexProperty(342, new EshTablePropVal<EshFormula>)); // freed by the destructor
}

TEST(EshGeometryProperties, ImpliedSegments)
{
    struct Case
    {
        // The number of coordinates passed to vertexTable, twice the number of points.
        uint32_t values;
        int32_t path;
        const char* commands;
    };
    // Eight values are four points: the move uses one and the line command the other three, then
    // come close and end. Fourteen values are seven points: after the move, six are left, which
    // make two curves of three points each.
    const Case cases[] = {
        {8, 1, " 2*1 0*3 3*1 4*1"},   // the default path: closed lines
        {10, 1, " 2*1 0*4 3*1 4*1"},  // a closed polygon of five points
        {14, 2, " 2*1 1*2 4*1"},      // an open Bezier of two segments
        {14, 3, " 2*1 1*2 3*1 4*1"},
        {6, 0, " 2*1 0*2 4*1"},
        {5, 5, ""},                   // any other path: an empty table
        {8, -1, ""},
        {1, 1, ""},                   // no whole point: nothing to draw
    };
    for (const Case& c : cases)
    {
        EshGeometryProperties g;
        // The cast carries -1 through the unsigned parameter, and the setter's signed storage
        // turns it back into -1.
        g.setSimpleProperty(324, static_cast<uint32_t>(c.path));
        g.setComplexProperty(325, vertexTable(c.values));
        const EshTablePropVal<EshPathCommand>* s = g.getSegmentsReference();
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(c.commands, describe(s)) << c.values << " " << c.path;
        EXPECT_EQ(s, g.getSegmentsReference()); // made once
    }

    // Complex path: 7007, nothing stored.
    EshGeometryProperties complex;
    complex.setSimpleProperty(324, 4);
    complex.setComplexProperty(325, vertexTable(8));
    // codeOf turns the thrown exception into its number, so the test can go on and check that no
    // half-built table was left behind.
    EXPECT_EQ(7007, codeOf([&] { complex.addImpliedSegments(); }));
    EXPECT_EQ(nullptr, complex.getSegments());

    // No vertices: nothing, not even for a complex path.
    EshGeometryProperties none;
    none.setSimpleProperty(324, 4);
    EXPECT_EQ(nullptr, none.getSegmentsReference());

    // Stored segments come back unchanged, even on a complex path.
    EshGeometryProperties stored;
    stored.setSimpleProperty(324, 4);
    stored.setComplexProperty(325, vertexTable(8));
    // The raw pointer is kept for the comparison after ownership has passed on. It stays valid
    // because stored lives until the end of the test.
    EshTablePropVal<EshPathCommand>* own = new EshTablePropVal<EshPathCommand>;
    own->m_table.push_back(EshPathCommand(EshPathCommand_moveTo, 1));
    stored.setComplexProperty(326, own);
    EXPECT_EQ(own, stored.getSegmentsReference());
    EXPECT_EQ(" 2*1", describe(own));
}

// The implied commands for 0 to 16 vertex values and shape paths 0 to 5,
// against an independent Python model of the rules.
TEST(EshGeometryProperties, ImpliedSegmentsMatchTheModel)
{
    const std::string results = std::string(ZV_BINARY_DIR) + "/implied-paths.txt";
    FILE* out = std::fopen(results.c_str(), "w");
    ASSERT_NE(nullptr, out);
    // 17 counts times 6 paths give 102 lines. Each holds the count, the path and then the commands
    // or the word error, for example "8 1 2*1 0*3 3*1 4*1". The model script reads this format, so
    // both have to change together.
    for (uint32_t n = 0; n <= 16; ++n)
        for (int32_t path = 0; path <= 5; ++path)
        {
            EshGeometryProperties g;
            g.setSimpleProperty(324, static_cast<uint32_t>(path));
            g.setComplexProperty(325, vertexTable(n));
            std::string line = std::to_string(n) + " " + std::to_string(path);
            if (codeOf([&] { g.addImpliedSegments(); }) == 7007)
                line += " error";
            else
                line += describe(g.getSegments());
            std::fprintf(out, "%s\n", line.c_str());
        }
    // Closing flushes the buffered lines, so a failed write can show up here. It must also come
    // before the script opens the file.
    ASSERT_EQ(0, std::fclose(out));
    const std::string command = std::string(ZV_PYTHON) + " '" + ZV_SOURCE_DIR +
                                "/formats/officeart/tests/implied_path_model.py' '" + results + "'";
    EXPECT_EQ(0, std::system(command.c_str()));
}

}  // namespace esh_geometry_properties_test

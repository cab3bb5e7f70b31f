/*
 * Tests the preset shape tables of EshShapeLib from three sides: exact expectations for chosen
 * rows, consistency checks over the whole set of types, and an outline comparison done by an
 * external Python script. The usual path is a type number into cloneShapeProperties, which fills
 * an EshGeometryProperties, whose tables commandsOf, valuesOf and rectOf flatten into plain
 * vectors for comparing. The decoder tests bypass the rows and feed single bytes or numbers to the
 * static decoders. presentTypes drives the loops over all types, so a change in which types have a
 * row starts there. The tests share no mutable state, but the last one writes files under the
 * build folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "formats/officeart/EshGeometryProperties.h"
#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshShapeLib.h"

namespace esh_shape_lib_test {

namespace
{
// Types with a row, as the drawing format defines its preset shapes.
std::set<int> presentTypes()
{
    std::set<int> types;
    // Both ends are included, so range(1, 13) adds 13 types. The gaps left between the ranges (14,
    // 18, 24 to 31, 100, 129, 136 to 175, 201) are types for which getShapeById must return null.
    auto range = [&](int a, int b) {
        for (int t = a; t <= b; ++t)
            types.insert(t);
    };
    range(1, 13);
    range(15, 17);
    range(19, 23);
    range(32, 99);
    range(101, 128);
    range(130, 135);
    range(176, 200);
    types.insert(202);
    types.insert(203);
    return types;
}

// A path command reduced to two plain numbers, so that whole command lists can be compared with
// one EXPECT_EQ; the vector comparison needs the operator==.
struct Cmd
{
    uint32_t type;
    uint16_t count;
    bool operator==(const Cmd& o) const { return type == o.type && count == o.count; }
};

std::vector<Cmd> commandsOf(const EshTablePropVal<EshPathCommand>* table)
{
    std::vector<Cmd> out;
    // A null table gives an empty list, the same result as a table of size 0. Tests that must tell
    // the two apart check the pointer itself.
    for (uint32_t i = 0; table && i < table->size(); ++i)
        out.push_back({(*table)[i].m_type, (*table)[i].m_count});
    return out;
}

// Vertex values as numbers, guide references as -(index + 1).
std::vector<int32_t> valuesOf(const EshPathParamTable* table)
{
    std::vector<int32_t> out;
    for (uint32_t i = 0; table && i < table->size(); ++i)
    {
        const EshComputedValue& v = (*table)[i];
        // The + 1 keeps guide 0 apart from the plain value 0: guide 0 becomes -1, guide 2 becomes
        // -3. A negative number in an expected list therefore always means a guide, and -v - 1
        // gives its index back.
        out.push_back(v.m_isGuide ? -(v.m_value + 1) : v.m_value);
    }
    return out;
}

// Flattens the text rectangle to four numbers, coded as in valuesOf. The result is empty when
// there is no table or when it does not hold exactly one rectangle, so an expected {} stands for a
// shape without a text box.
std::vector<int32_t> rectOf(const EshTablePropVal<EshComputedRect>* table)
{
    std::vector<int32_t> out;
    if (!table || table->size() != 1)
        return out;
    for (int i = 0; i < 4; ++i)
    {
        const EshComputedValue& v = (*table)[0][i];
        out.push_back(v.m_isGuide ? -(v.m_value + 1) : v.m_value);
    }
    return out;
}

// Held as uint32_t to match Cmd::type, so the brace lists below need no casts.
const uint32_t kMove = EshPathCommand_moveTo, kLine = EshPathCommand_lineTo, kClose = EshPathCommand_close,
               kEnd = EshPathCommand_end, kQuadX = EshPathCommand_ellipticalQuadrantX;
} // namespace

TEST(EshShapeLib, MapHoldsExactlyThePresentTypes)
{
    const std::set<int> present = presentTypes();
    EXPECT_EQ(150u, present.size());
    std::set<const EshShapeLib::Shape*> rows;
    // The loop runs past 203, the highest present type, so that a stray entry just behind the end
    // of the map would be noticed too.
    for (int t = 0; t <= 210; ++t)
    {
        const EshShapeLib::Shape* shape = EshShapeLib::getShapeById(static_cast<uint16_t>(t));
        EXPECT_EQ(present.count(t) == 1, shape != nullptr) << "type " << t;
        if (shape)
        {
            // A set of pointers counts distinct rows: 150 types lead to 149 rows, because 203
            // shares the row of type 1. That is also why the row found for 203 carries type 1.
            rows.insert(shape);
            EXPECT_EQ(t == 203 ? 1 : t, shape->type) << "type " << t;
            EXPECT_EQ(0, shape->reserved);
            // hasGeometry answers for the presence of a row, not of outline data: type 75 must
            // give true here although cloning it yields only null tables.
            EXPECT_TRUE(EshShapeLib::hasGeometry(static_cast<uint16_t>(t))) << "type " << t;
        }
    }
    EXPECT_EQ(149u, rows.size());
    EXPECT_EQ(149u, EshShapeLib::sm_nShapes);
    EXPECT_EQ(EshShapeLib::getShapeById(1), EshShapeLib::getShapeById(203));
    EXPECT_EQ(nullptr, EshShapeLib::getShapeById(0xFFFF));
}

TEST(EshShapeLib, DefaultsFollowTheFlagStatistics)
{
    // Present types that have a stroke but no fill. Type 75 is left out because it has neither,
    // and is handled separately below.
    const std::set<int> strokedOnly = {19, 20, 32, 33, 34, 35, 36, 37, 38, 39, 40, 202};
    // Rows whose flags have bit 0 set. CloneShapeProperties shows the effect on type 10, which
    // gets a limo point of (10800, 10800).
    const std::set<int> limo = {2,   10,  11,  16,  21,  84,  97,  98,  176, 185, 186, 189,
                                190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 200};
    for (int t : presentTypes())
    {
        const uint16_t type = static_cast<uint16_t>(t);
        const bool fill = t != 75 && !strokedOnly.count(t);
        // Asking with both defaults proves that a present type answers from its row: if the
        // default leaked through, one of the two passes would fail.
        for (bool d : {false, true})
        {
            EXPECT_EQ(fill, EshShapeLib::isFillOn(type, d)) << "type " << t;
            EXPECT_EQ(t != 75, EshShapeLib::isStrokeOn(type, d)) << "type " << t;
        }
        // The default passed in is round, so getting miter back shows that the row overrides it.
        // The absent types below pass bevel and must get bevel back.
        EXPECT_EQ(EshJoinStyle_miter, EshShapeLib::joinStyle(type, EshJoinStyle_round)) << "type " << t;
        const int row = t == 203 ? 1 : t;
        EXPECT_EQ(limo.count(row) == 1, (EshShapeLib::getShapeById(type)->flags & 1) != 0) << "type " << t;
    }
    // Absent types answer the default.
    for (uint16_t t : {0, 14, 18, 100, 150, 201, 204, 4095})
    {
        EXPECT_TRUE(EshShapeLib::isFillOn(t, true));
        EXPECT_FALSE(EshShapeLib::isFillOn(t, false));
        EXPECT_TRUE(EshShapeLib::isStrokeOn(t, true));
        EXPECT_EQ(EshJoinStyle_bevel, EshShapeLib::joinStyle(t, EshJoinStyle_bevel));
    }
}

TEST(EshShapeLib, TellingRowsDecodeExactly)
{
    // One expected row in the coding of valuesOf and rectOf. The adjust list holds only the values
    // the row itself supplies, and its length is checked against the row's count.
    struct Row
    {
        uint16_t type;
        std::vector<int32_t> vertices;
        std::vector<Cmd> commands;
        std::vector<int32_t> textBox;
        std::vector<int32_t> adjust;
    };
    // In type 5 the entries -1, -2 and -3 are guides 0, 1 and 2. With the adjust value 10800 they
    // come to 10800, 10800 * 1 / 2 = 5400 and 5400 + 10800 = 16200, so the apex lies at (10800, 0)
    // and the text box spans 5400 to 16200 across and 10800 to 18000 down.
    const Row rows[] = {
        {1,
         {0, 0, 21600, 0, 21600, 21600, 0, 21600},
         {{kMove, 1}, {kLine, 3}, {kClose, 1}, {kEnd, 1}},
         {0, 0, 21600, 21600},
         {}},
        {3,
         {10800, 0, 0, 10800, 10800, 21600, 21600, 10800, 10800, 0},
         {{kMove, 1}, {kQuadX, 4}, {kClose, 1}, {kEnd, 1}},
         {3163, 3163, 18437, 18437},
         {}},
        {5,
         {-1, 0, 0, 21600, 21600, 21600},
         {{kMove, 1}, {kLine, 2}, {kClose, 1}, {kEnd, 1}},
         {-2, 10800, -3, 18000},
         {10800}},
        {20, {0, 0, 21600, 21600}, {{kMove, 1}, {kLine, 1}}, {}, {}},
    };
    for (const Row& r : rows)
    {
        EshGeometryProperties g;
        ASSERT_TRUE(EshShapeLib::cloneShapeProperties(r.type, g)) << r.type;
        EXPECT_EQ(r.vertices, valuesOf(g.getVertices())) << r.type;
        EXPECT_EQ(r.commands, commandsOf(g.getSegments())) << r.type;
        EXPECT_EQ(r.textBox, rectOf(g.getInscribe())) << r.type;
        // Only the low four bits of adjustCount are the number of adjust values, so the field must
        // be masked wherever it is used as a count.
        EXPECT_EQ(r.adjust.size(), EshShapeLib::getShapeById(r.type)->adjustCount & 0x0Fu);
        for (size_t i = 0; i < r.adjust.size(); ++i)
            EXPECT_EQ(r.adjust[i], g.getAdjustValue(static_cast<unsigned>(i)));
        // A row without formulas leaves getFormulas null rather than giving an empty table, so
        // callers have to test the pointer before reading. Of the four rows here only type 5 has
        // formulas.
        EXPECT_EQ(r.type == 5, g.getFormulas() != nullptr) << r.type;
    }

    // The isosceles triangle's guides: A0 + 0 - 0; A0 * 1 / 2; G1 + 10800 - 0.
    EshGeometryProperties g;
    ASSERT_TRUE(EshShapeLib::cloneShapeProperties(5, g));
    const EshTablePropVal<EshFormula>& f = *g.getFormulas();
    ASSERT_EQ(3u, f.size());
    const EshFormulaArgument a0(EshFormulaArgument_adjust, 0), g1(EshFormulaArgument_guide, 1);
    auto k = [](int16_t v) { return EshFormulaArgument(EshFormulaArgument_constant, v); };
    const EshFormulaArgument expected[3][3] = {{a0, k(0), k(0)}, {a0, k(1), k(2)}, {g1, k(10800), k(0)}};
    // Operation 0 adds the first two arguments and subtracts the third; operation 1 multiplies the
    // first two and divides by the third.
    const int ops[3] = {0, 1, 0};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(ops[i], f[i].m_operation);
        for (int j = 0; j < 3; ++j)
            EXPECT_TRUE(f[i].m_args[j] == expected[i][j]) << i << " " << j;
    }
}

TEST(EshShapeLib, CloneShapeProperties)
{
    // The picture frame has no geometry: true, every table null, old ones gone.
    EshGeometryProperties frame;
    // Tables are put in beforehand so that the null results below show that cloning removed them.
    // On a fresh object they would prove nothing.
    frame.setComplexProperty(EshGeometryProperties::Vertices, new EshPathParamTable);
    frame.setComplexProperty(EshGeometryProperties::Guides, new EshTablePropVal<EshFormula>);
    EXPECT_TRUE(EshShapeLib::cloneShapeProperties(75, frame));
    EXPECT_EQ(nullptr, frame.getVertices());
    EXPECT_EQ(nullptr, frame.getSegments());
    EXPECT_EQ(nullptr, frame.getFormulas());
    EXPECT_EQ(nullptr, frame.getInscribe());

    // An absent type leaves the geometry as it was.
    EshGeometryProperties absent;
    // 77 is a marker in the first adjust slot: it must survive the refused calls, which shows that
    // false is returned before anything is written.
    absent.setSimpleProperty(EshGeometryProperties::AdjustValue, 77);
    for (uint16_t t : {0, 14, 204})
        EXPECT_FALSE(EshShapeLib::cloneShapeProperties(t, absent));
    EXPECT_EQ(77, absent.getAdjustValue(0));
    EXPECT_EQ(nullptr, absent.getVertices());

    // Type 203 gives the rectangle.
    EshGeometryProperties rect, alias;
    EshShapeLib::cloneShapeProperties(1, rect);
    ASSERT_TRUE(EshShapeLib::cloneShapeProperties(203, alias));
    EXPECT_EQ(valuesOf(rect.getVertices()), valuesOf(alias.getVertices()));
    EXPECT_EQ(commandsOf(rect.getSegments()), commandsOf(alias.getSegments()));

    // Only the row's adjust values are written; a limo shape gets its limo
    // point at the centre, others keep theirs.
    EshGeometryProperties octagon;
    // The ten adjust values sit under consecutive property ids starting at AdjustValue, which
    // getAdjustValue reads by index. Giving each slot its own number, 1000 to 1009, shows exactly
    // which ones the clone overwrites.
    for (unsigned i = 0; i < 10; ++i)
        octagon.setSimpleProperty(static_cast<uint16_t>(EshGeometryProperties::AdjustValue + i), 1000 + i);
    ASSERT_TRUE(EshShapeLib::cloneShapeProperties(10, octagon));
    const unsigned n = EshShapeLib::getShapeById(10)->adjustCount & 0x0F;
    ASSERT_EQ(1u, n);
    // 29289 * 21600 / 100000 is 6326.4, stored as 6326.
    EXPECT_EQ(6326, octagon.getAdjustValue(0)); // the 29289/100000 of the definition, in 21600ths
    for (unsigned i = n; i < 10; ++i)
        EXPECT_EQ(int32_t(1000 + i), octagon.getAdjustValue(i));
    EXPECT_EQ(CsPoint<int32_t>(10800, 10800), octagon.getLimo());
    // The rectangle's row has no limo flag, so its point still holds the INT32_MIN pair of an
    // object whose limo was not set.
    EXPECT_EQ(CsPoint<int32_t>(INT32_MIN, INT32_MIN), rect.getLimo());
}

TEST(EshShapeLib, DecodesCommandBytes)
{
    struct Case
    {
        uint8_t byte;
        uint32_t type;
        uint16_t count;
    };
    // Three layouts share the byte. With both top bits set, the low six bits are the count of a
    // type 0 command: 0xC3 gives 3, 0xFF gives 63, and 0 is allowed. With a high nibble from 1 to
    // 0xB, that nibble selects the type and the low nibble is the count: 0x34 gives type 13, count
    // 4. With a high nibble of 0, the low nibble selects the type and the count is 1: 0x03 gives
    // type 4.
    const Case cases[] = {
        {0xC3, 0, 3},  {0xC0, 0, 0},  {0xFF, 0, 63}, {0x21, 12, 1}, {0x1F, 1, 15}, {0x34, 13, 4},
        {0x41, 7, 1},  {0x52, 9, 2},  {0x61, 8, 1},  {0x71, 10, 1}, {0x81, 11, 1}, {0x91, 2, 1},
        {0xA1, 15, 1}, {0xB2, 16, 2}, {0x00, 2, 1},  {0x01, 15, 1}, {0x02, 16, 1}, {0x03, 4, 1},
        {0x04, 3, 1},  {0x05, 29, 1}, {0x06, 30, 1}, {0x09, 33, 1},
    };
    for (const Case& c : cases)
    {
        EshPathCommand command;
        ASSERT_TRUE(EshShapeLib::decodePathCommand(c.byte, command)) << int(c.byte);
        EXPECT_EQ(c.type, uint32_t(command.m_type)) << int(c.byte);
        EXPECT_EQ(c.count, command.m_count) << int(c.byte);
    }
    // Codes past the map are refused and leave the command as it was.
    for (uint8_t b : {0x0A, 0x0F})
    {
        // The command starts with a type and a count of its own, so that a decoder which wrote
        // either field before refusing the byte would be caught.
        EshPathCommand command(EshPathCommand_end, 7);
        EXPECT_FALSE(EshShapeLib::decodePathCommand(b, command));
        EXPECT_EQ(EshPathCommand_end, command.m_type);
        EXPECT_EQ(7, command.m_count);
    }
}

TEST(EshShapeLib, DecodesValuesAndFormulaArguments)
{
    // The two results do not fit into 16 bits, so the codes 30000 and 30001 are set aside for
    // them. Every other value listed, including the neighbours 29999 and 30002, passes through
    // unchanged, which means that a row cannot hold a literal 30000 or 30001.
    EXPECT_EQ(-11796480, EshShapeLib::decodeAdjustValue(30000));
    EXPECT_EQ(11796480, EshShapeLib::decodeAdjustValue(30001));
    for (int16_t v : {0, -1, 29999, 30002, 32767, -32768})
        EXPECT_EQ(v, EshShapeLib::decodeAdjustValue(v));

    // A negative parameter v names guide -v - 1: -1 is guide 0, and -32768 is guide 32767.
    // Non-negative parameters are plain coordinates.
    EXPECT_TRUE(EshComputedValue(true, 0) == EshShapeLib::decodePathParam(-1));
    EXPECT_TRUE(EshComputedValue(true, 1) == EshShapeLib::decodePathParam(-2));
    EXPECT_TRUE(EshComputedValue(true, 32767) == EshShapeLib::decodePathParam(-32768));
    EXPECT_TRUE(EshComputedValue(false, 21600) == EshShapeLib::decodePathParam(21600));

    struct Case
    {
        uint8_t byte;
        EshFormulaArgument arg;
    };
    // Bytes from 100 are adjust values (byte - 100) and bytes from 110 are guides (byte - 110),
    // with 200 and 201 taken out for two properties. So 199 is guide 89 and 202 is guide 92, and
    // no argument byte can name guides 90 and 91. Bytes 0 and 96 index the constant table, while
    // 97, 99 and 255 give the constant 0.
    const Case cases[] = {
        {255, {EshFormulaArgument_constant, 0}},
        {201, {EshFormulaArgument_property, 323}},
        {200, {EshFormulaArgument_property, 322}},
        {110, {EshFormulaArgument_guide, 0}},
        {199, {EshFormulaArgument_guide, 89}},
        {202, {EshFormulaArgument_guide, 92}},
        {254, {EshFormulaArgument_guide, 144}},
        {100, {EshFormulaArgument_adjust, 0}},
        {109, {EshFormulaArgument_adjust, 9}},
        {0, {EshFormulaArgument_constant, int16_t(EshShapeLib::sm_aunFormulaArgVals[0])}},
        {96, {EshFormulaArgument_constant, int16_t(EshShapeLib::sm_aunFormulaArgVals[96])}},
        {97, {EshFormulaArgument_constant, 0}},
        {99, {EshFormulaArgument_constant, 0}},
    };
    for (const Case& c : cases)
    {
        // The first byte is the operation and the other three are its arguments. The same code
        // goes into all three places, so each position has to decode it alike.
        const uint8_t bytes[4] = {14, c.byte, c.byte, c.byte};
        EshFormula f;
        EshShapeLib::decodeFormula(bytes, f);
        EXPECT_EQ(14, f.m_operation);
        for (int j = 0; j < 3; ++j)
            EXPECT_TRUE(f.m_args[j] == c.arg) << int(c.byte);
    }
}

// Line callouts give their leader lines (and accent bar) first and the box
// last, one sub-path each, so that leaving out the first one (two with an
// accent bar, more than 11 commands) leaves the box.
TEST(EshShapeLib, CalloutsDrawTheirLeadersFirst)
{
    const std::set<int> accent = {44, 45, 46, 50, 51, 52, 179, 181};
    for (int t : {41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 178, 179, 180, 181})
    {
        EshGeometryProperties g;
        ASSERT_TRUE(EshShapeLib::cloneShapeProperties(static_cast<uint16_t>(t), g));
        const std::vector<Cmd> commands = commandsOf(g.getSegments());
        // Starts with one open sub-path, and each end command opens the next. After the last end
        // an empty one is left over, which pop_back removes. If a command list did not finish with
        // an end, its last sub-path would be dropped there instead and the size check below would
        // fail.
        std::vector<std::vector<Cmd>> subPaths(1);
        for (const Cmd& c : commands)
        {
            subPaths.back().push_back(c);
            if (c.type == kEnd)
                subPaths.emplace_back();
        }
        subPaths.pop_back();
        const size_t leaders = accent.count(t) ? 2 : 1;
        // The number 11 must separate the two groups exactly: code that sees only the length of
        // the command list can then tell whether to leave out one sub-path or two.
        EXPECT_EQ(accent.count(t) == 1, commands.size() > 11) << "type " << t;
        ASSERT_EQ(leaders + 1, subPaths.size()) << "type " << t;
        // Leader and accent sub-paths begin with noFill and the box does not. Reading element 0 is
        // valid because every sub-path kept here holds at least its end command.
        for (size_t i = 0; i < subPaths.size(); ++i)
            EXPECT_EQ(i < leaders, subPaths[i][0].type == EshPathCommand_noFill) << "type " << t << " " << i;
    }
}

// Every row lies inside the tables, its commands read exactly its vertex
// values, and every guide it names exists (formulas only name earlier ones).
TEST(EshShapeLib, EveryRowIsConsistent)
{
    for (int t : presentTypes())
    {
        // Dereferenced without a check, which relies on each present type having a row;
        // MapHoldsExactlyThePresentTypes covers that.
        const EshShapeLib::Shape& s = *EshShapeLib::getShapeById(static_cast<uint16_t>(t));
        // These limits are asserted before cloning, since cloning reads the ranges they describe.
        // Start plus count may equal the table size, which is a range that ends with the last
        // entry.
        ASSERT_LE(s.adjustStart + (s.adjustCount & 0x0F), EshShapeLib::sm_nAdjustValues);
        ASSERT_LE(s.formulaStart + s.formulaCount, EshShapeLib::sm_nFormulas);
        ASSERT_LE(s.paramStart + s.paramCount, EshShapeLib::sm_nPathParams);
        ASSERT_LE(s.commandStart + s.commandCount, EshShapeLib::sm_nPathCommands);
        // 255 marks a row without a text box, so the table can have at most 255 usable indices, 0
        // to 254.
        ASSERT_TRUE(s.textBox == 255 || s.textBox < EshShapeLib::sm_nTextBoxes);
        // The four-bit count could go up to 15, but there are only ten adjust slots.
        EXPECT_LE(s.adjustCount & 0x0F, 10);

        EshGeometryProperties g;
        ASSERT_TRUE(EshShapeLib::cloneShapeProperties(static_cast<uint16_t>(t), g));
        const std::vector<Cmd> commands = commandsOf(g.getSegments());
        EXPECT_EQ(s.commandCount, commands.size()) << "type " << t;
        uint32_t values = 0;
        for (const Cmd& c : commands)
        {
            // Adds up the vertex values that the commands consume: one point (2 values), three
            // points (6) or four points (8) per count. For type 5 a moveTo of 1 and a lineTo of 2
            // take 2 + 4 = 6 values, the length of its vertex list. Too few values would make a
            // reader run past the list, and too many would show a wrong command.
            switch (c.type)
            {
            case 0: case 2: case 12: case 13:
                values += 2u * c.count;
                break;
            case 1:
                values += 6u * c.count;
                break;
            case 8: case 10:
                values += 8u * c.count;
                break;
            // These commands take no vertex values. They are listed by number so that an
            // unexpected type reaches the default branch and fails instead of counting as 0.
            case 3: case 4: case 15: case 16: case 29: case 30: case 31: case 32: case 33:
                break;
            default:
                ADD_FAILURE() << "type " << t << " uses command " << c.type;
            }
        }
        EXPECT_EQ(s.paramCount, values) << "type " << t;

        const int32_t formulas = s.formulaCount;
        // Turns the coding of valuesOf back into a guide index: -3 becomes 2, which needs at least
        // three formulas. Plain values from 0 up become negative and pass, even in a row with no
        // formulas.
        for (int32_t v : valuesOf(g.getVertices()))
            EXPECT_LT(-v - 1, formulas) << "type " << t;
        for (int32_t v : rectOf(g.getInscribe()))
            EXPECT_LT(-v - 1, formulas) << "type " << t;
        for (int32_t i = 0; i < formulas; ++i)
        {
            const EshFormula& f = (*g.getFormulas())[static_cast<uint32_t>(i)];
            EXPECT_TRUE(f.m_operation <= 16 && f.m_operation != 14) << "type " << t;
            for (const EshFormulaArgument& a : f.m_args)
            {
                if (a.m_kind == EshFormulaArgument_guide)
                {
                    // A guide may refer only to formulas before it, so one pass from first to last
                    // can evaluate them all. Formula 0 therefore cannot use a guide.
                    EXPECT_LT(a.m_value, i) << "type " << t << " formula " << i;
                }
                if (a.m_kind == EshFormulaArgument_adjust)
                {
                    EXPECT_LT(a.m_value, 10);
                }
            }
        }
    }
}

// The library's outlines against the published definitions, evaluated by an
// independent Python model (vertex count and bounding box at the default
// adjust values); outline plots of both go to the build folder for review.
TEST(EshShapeLib, OutlinesMatchThePublishedDefinitions)
{
    const std::string dir = std::string(ZV_BINARY_DIR) + "/shape-outlines";
    const std::string dump = dir + ".txt";
    FILE* out = std::fopen(dump.c_str(), "w");
    ASSERT_NE(nullptr, out);
    for (int t : presentTypes())
    {
        // Type 75 has no outline to compare, and 203 would repeat type 1.
        if (t == 75 || t == 203)
            continue;
        EshGeometryProperties g;
        ASSERT_TRUE(EshShapeLib::cloneShapeProperties(static_cast<uint16_t>(t), g));
        // The dump is plain text with one record per line: the type, its ten adjust values, then
        // formulas, vertices and commands in table order. Each formula argument is written as kind
        // and value, each vertex as a guide flag and value. The Python script reads this file, so
        // the two have to change together.
        std::fprintf(out, "type %d\nadjust", t);
        for (int i = 0; i < 10; ++i)
            std::fprintf(out, " %d", g.getAdjustValue(static_cast<unsigned>(i)));
        std::fprintf(out, "\n");
        for (uint32_t i = 0; g.getFormulas() && i < g.getFormulas()->size(); ++i)
        {
            const EshFormula& f = (*g.getFormulas())[i];
            std::fprintf(out, "formula %d", f.m_operation);
            for (const EshFormulaArgument& a : f.m_args)
                std::fprintf(out, " %u %d", a.m_kind, a.m_value);
            std::fprintf(out, "\n");
        }
        for (uint32_t i = 0; g.getVertices() && i < g.getVertices()->size(); ++i)
            std::fprintf(out, "vertex %d %d\n", (*g.getVertices())[i].m_isGuide ? 1 : 0,
                         (*g.getVertices())[i].m_value);
        for (const Cmd& c : commandsOf(g.getSegments()))
            std::fprintf(out, "command %u %u\n", c.type, c.count);
    }
    // The file must be closed before the script starts, or the end of the dump could still be in
    // the stdio buffer. A failed write of that rest shows up here as well.
    ASSERT_EQ(0, std::fclose(out));

    // Twenty types of every kind: lines, curves, quadrants, box arcs, guides
    // following the adjust values, paths with their own size, limo shapes.
    // Those marked + are compared again with their first adjust value changed.
    const char* samples = "2+ 4 7+ 9+ 10+ 13 16+ 22+ 23+ 55 58 61 65 74 96 97+ 114 132 184+ 188";
    const std::string src = std::string(ZV_SOURCE_DIR) + "/formats/officeart/";
    // The paths are quoted, but the samples are not, so that the shell passes each type as an
    // argument of its own. Output and errors both go to the log, and the script's exit status
    // decides the test.
    const std::string command = std::string(ZV_PYTHON) + " '" + src + "tests/check_shape_outlines.py' '" +
                                dump + "' '" + src + "shapegen/presetShapeDefinitions.xml' '" + src +
                                "shapegen/legacy_shapes.txt' '" + dir + "' " + samples + " > '" + dir +
                                ".log' 2>&1";
    EXPECT_EQ(0, std::system(command.c_str())) << "see " << dir << ".log";
}

}  // namespace esh_shape_lib_test

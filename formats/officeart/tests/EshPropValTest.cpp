/*
 * Exercises the property-value classes with hand-worked examples: building a value from a property
 * id, packing path command counts, converting 16.16 fixed point, reading tables by index, cloning,
 * and rescaling a table header. Most tests loop over a local array of cases and compare the result
 * with a literal, so a new case is one more row. Values from the factory and from clone() arrive
 * as owning raw pointers, which the tests put straight into unique_ptr.
 */
#include "formats/officeart/EshPropVal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <typeinfo>

#include "foundation/base/tests/ExceptionCode.h"

namespace esh_prop_val_test {

namespace {

// Several ids share one class: 337 and 899 both give a table of EshComputedPoint, 463 and 928 both
// a table of int32_t. The ids 880, 0 and 0xFFFF check the fallback to EshRawPropVal.
TEST(EshPropValFactory, MakesTheClassEachIdCallsFor)
{
    struct Case
    {
        uint16_t id;
        const std::type_info& type;
    } cases[] = {
        {193, typeid(EshAsciiPropVal)},
        {325, typeid(EshPathParamTable)},
        {326, typeid(EshTablePropVal<EshPathCommand>)},
        {337, typeid(EshTablePropVal<EshComputedPoint>)},
        {899, typeid(EshTablePropVal<EshComputedPoint>)},
        {338, typeid(EshTablePropVal<float>)},
        {341, typeid(EshTablePropVal<EshHandle>)},
        {342, typeid(EshTablePropVal<EshFormula>)},
        {343, typeid(EshTablePropVal<EshComputedRect>)},
        {407, typeid(EshTablePropVal<EshGradientStop>)},
        {463, typeid(EshTablePropVal<int32_t>)},
        {928, typeid(EshTablePropVal<int32_t>)},
        {880, typeid(EshRawPropVal)},
        {0, typeid(EshRawPropVal)},
        {0xFFFF, typeid(EshRawPropVal)},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<EshPropVal> value(EshPropValFactory::createPropVal(c.id));
        ASSERT_NE(value, nullptr);
        // typeid reports the dynamic type only for an lvalue of a polymorphic class, so it is
        // given the object, not the pointer. On the pointer it would give the same static type for
        // any id.
        const auto& held = *value;
        EXPECT_EQ(typeid(held), c.type) << c.id;
    }
    std::unique_ptr<EshPropVal> raw(EshPropValFactory::createPropVal(880));
    EXPECT_EQ(static_cast<EshRawPropVal&>(*raw).m_count, 0u);
    EXPECT_EQ(static_cast<EshRawPropVal&>(*raw).m_data, nullptr);
}

// The stored number and the count differ by a rule per kind. An arcTo stores 8 for a count of 2
// (divided by 4), an angleEllipseTo stores 6 for 2 (divided by 3), and a freeform stores 2 for 3
// (one added).
TEST(EshPathCommand, CountsFollowTheKindsDivisorAndAddend)
{
    struct Case
    {
        uint32_t type;
        uint16_t raw;
        uint16_t count;
    } cases[] = {
        {EshPathCommand_moveTo, 0, 1},          {EshPathCommand_lineTo, 3, 3},
        {EshPathCommand_arcTo, 8, 2},           {EshPathCommand_angleEllipseTo, 6, 2},
        {EshPathCommand_end, 0, 1},             {EshPathCommand_noFill, 0, 1},
        {EshPathCommand_quadraticBezier, 4, 4}, {EshPathCommand_freeform, 2, 3},
        // Kinds without a rule and kinds past the table keep what is stored.
        {EshPathCommand_escapeExtension, 7, 7}, {EshPathCommand_escape21, 9, 9},
        {EshPathCommand_library4, 5, 5},        {40, 0x1234, 0x1234},
    };
    for (const Case& c : cases)
    {
        const EshPathCommandTypeEnums type = static_cast<EshPathCommandTypeEnums>(c.type);
        EXPECT_EQ(EshPathCommand::decodeCount(type, c.raw), c.count) << c.type;
        // Encoding must undo decoding exactly, so the same row serves both ways: an arcTo count of
        // 2 goes back to 8.
        EXPECT_EQ(EshPathCommand::encodeCount(type, c.count), c.raw) << c.type;
    }
}

// The fixed value is the float times 65536 with the fraction dropped: -1.5 gives -98304, and
// 0.99999 gives about 65535.3, hence 65535. NaN has no nearest limit and becomes 0.
TEST(EshFixedPointUtil, ConvertsSixteenDotSixteen)
{
    struct Case
    {
        float value;
        int32_t fixed;
    } cases[] = {
        {-1.5f, -98304},
        {0.99999f, 65535},
        {-0.99999f, -65535}, // toward zero
        {0.5f, 32768},
        {0.0f, 0},
        {32767.0f, 32767 * 65536},
        // Outside the 32-bit range: the nearest limit.
        {40000.0f, INT32_MAX},
        {-40000.0f, INT32_MIN},
        {std::numeric_limits<float>::infinity(), INT32_MAX},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EshFixedPointUtil::fromFloat(c.value), c.fixed) << c.value;
    EXPECT_EQ(EshFixedPointUtil::toFloat(32768), 0.5f);
    EXPECT_EQ(EshFixedPointUtil::toFloat(-98304), -1.5f);
}

// With three elements, 2 is the last valid index and 3 the first bad one. 0xFFFFFFFF would be -1
// if the check were signed, and must still be refused.
TEST(EshPropVal, TableIndexPastTheCountThrows1005)
{
    EshTablePropVal<int32_t> table;
    table.m_table.push_back(1);
    table.m_table.push_back(2);
    table.m_table.push_back(3);
    EXPECT_EQ(table[2], 3);
    EXPECT_EQ(codeOf([&] { table[3]; }), 1005);
    EXPECT_EQ(codeOf([&] { table[0xFFFFFFFFu]; }), 1005);
}

TEST(EshPropVal, ClonesAreIndependentCopies)
{
    EshTablePropVal<EshFormula> guides;
    EshFormula f;
    f.m_operation = 4;
    f.m_args[1] = EshFormulaArgument(EshFormulaArgument_guide, 7);
    guides.m_table.push_back(f);
    std::unique_ptr<EshPropVal> copy(guides.clone());
    auto& copied = dynamic_cast<EshTablePropVal<EshFormula>&>(*copy);
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0].m_operation, 4);
    EXPECT_TRUE(copied[0].m_args[1] == EshFormulaArgument(EshFormulaArgument_guide, 7));
    // A write through the clone must not reach the source, which a shared element store would let
    // happen.
    copied[0].m_operation = 9;
    EXPECT_EQ(guides[0].m_operation, 4);

    EshPathParamTable vertices;
    vertices.m_table.push_back(EshComputedValue(true, 3));
    std::unique_ptr<EshPropVal> vcopy(vertices.clone());
    const EshPropVal& vheld = *vcopy;
    // The comparison is for the exact class, because a dynamic_cast would also accept a class
    // derived from the one asked for.
    EXPECT_EQ(typeid(vheld), typeid(EshPathParamTable));
    EXPECT_EQ(static_cast<EshPathParamTable&>(*vcopy)[0], EshComputedValue(true, 3));

    EshAsciiPropVal text;
    text.init(3, "abc");
    std::unique_ptr<EshPropVal> tcopy(text.clone());
    auto& tc = dynamic_cast<EshAsciiPropVal&>(*tcopy);
    ASSERT_EQ(tc.m_count, 3u);
    // Equal bytes at a different address show that the text buffer was duplicated. The count of 3
    // leaves out the literal's closing zero.
    EXPECT_NE(tc.m_data, text.m_data);
    EXPECT_EQ(std::memcmp(tc.m_data, "abc", 3), 0);

    EshRawPropVal empty;
    std::unique_ptr<EshPropVal> ecopy(empty.clone());
    const EshPropVal& eheld = *ecopy;
    EXPECT_EQ(typeid(eheld), typeid(EshRawPropVal));
    EXPECT_EQ(static_cast<EshRawPropVal&>(*ecopy).m_count, 0u);
    EXPECT_EQ(static_cast<EshRawPropVal&>(*ecopy).m_data, nullptr);
}

// The element size is scaled by m/d and both counts by d/m. With m = 1 and d = 2, 3 elements of
// size 4 become 6 of size 2. Division drops the remainder, so 5 elements with m = 2 and d = 1
// become 2.
TEST(EshTablePropValHeader, MulDivTruncatesEachProductTo16Bits)
{
    struct Case
    {
        uint16_t count, allocated, size, m, d;
        uint16_t outCount, outAllocated, outSize;
    } cases[] = {
        {3, 3, 4, 1, 2, 6, 6, 2},
        {6, 6, 4, 2, 1, 3, 3, 8},
        {3, 5, 8, 1, 2, 6, 10, 4},
        {40000, 40000, 4, 1, 2, 14464, 14464, 2}, // 80000 cut to 16 bits
        {5, 5, 0x9000, 2, 1, 2, 2, 0x2000},       // 0x12000 cut to 16 bits
    };
    for (const Case& c : cases)
    {
        EshTablePropValHeader h;
        h.m_count = c.count;
        h.m_allocated = c.allocated;
        h.m_elementSize = c.size;
        h.mulDivElementSizeInStream(c.m, c.d);
        EXPECT_EQ(h.m_count, c.outCount);
        EXPECT_EQ(h.m_allocated, c.outAllocated);
        EXPECT_EQ(h.m_elementSize, c.outSize);
    }
}

} // namespace

}  // namespace esh_prop_val_test

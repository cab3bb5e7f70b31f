#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshPropValParserVisitor.h"
#include "formats/officeart/EshPropValWriterVisitor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "formats/officeart/tests/GrowingStream.h"
#include "formats/storage/SsrwOOMemStream.h"

namespace esh_prop_val_format_test {

namespace {

typedef std::vector<unsigned char> Bytes;

struct Builder
{
    Bytes b;
    Builder& u8(uint8_t v)
    {
        b.push_back(v);
        return *this;
    }
    Builder& u16(uint16_t v)
    {
        b.push_back(static_cast<unsigned char>(v));
        b.push_back(static_cast<unsigned char>(v >> 8));
        return *this;
    }
    Builder& u32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<unsigned char>(v >> (8 * i)));
        return *this;
    }
    Builder& header(uint16_t count, uint16_t allocated, uint16_t size) { return u16(count).u16(allocated).u16(size); }
};

// Parses block (followed by trailer bytes that must stay unread) into value;
// returns the bytes read.
uint32_t parse(EshPropVal& value, const Bytes& block, const Bytes& trailer = Bytes())
{
    Bytes all = block;
    all.insert(all.end(), trailer.begin(), trailer.end());
    GrowingStream in(all);
    EshPropValParserVisitor parser(&in);
    parser.setRemainingLength(static_cast<uint32_t>(block.size()));
    EXPECT_TRUE(value.accept(&parser));
    EXPECT_LE(in.getPos(), block.size());
    EXPECT_EQ(parser.getRemainingLength(), block.size() - in.getPos());
    return in.getPos();
}

Bytes write(EshPropVal& value)
{
    GrowingStream out;
    EshPropValWriterVisitor writer(&out);
    EXPECT_TRUE(value.accept(&writer));
    EXPECT_EQ(out.getPos(), out.m_bytes.size());
    return out.m_bytes;
}

TEST(EshPropValFormat, VerticesOfSixteenBitPointsAreWrittenBackAsThirtyTwoBit)
{
    const Bytes block = Builder().header(3, 3, 0xFFF0).u16(1).u16(2).u16(0xFFFF).u16(4).u16(5).u16(6).b;
    EshPathParamTable table;
    EXPECT_EQ(parse(table, block), block.size());
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(table[2], EshComputedValue(false, 0xFFFF)); // 16-bit values are unsigned and never guides
    EXPECT_EQ(table[5], EshComputedValue(false, 6));
    EXPECT_EQ(write(table), Builder().header(3, 3, 8).u32(1).u32(2).u32(0xFFFF).u32(4).u32(5).u32(6).b);

    // 32-bit points: guide references and plain values.
    const Bytes wide = Builder().header(2, 2, 8).u32(0x80000005).u32(0x8000007F).u32(0x80000080).u32(0xFFFFFFFF).b;
    EshPathParamTable guides;
    parse(guides, wide);
    ASSERT_EQ(guides.size(), 4u);
    EXPECT_EQ(guides[0], EshComputedValue(true, 5));
    EXPECT_EQ(guides[1], EshComputedValue(true, 127));
    EXPECT_EQ(guides[2], EshComputedValue(false, INT32_MIN + 0x80));
    EXPECT_EQ(guides[3], EshComputedValue(false, -1));
    EXPECT_EQ(write(guides), wide);
}

// A drawn word of Word's may hold more than 32767 points: their values
// pass 16 bits but each point is kept, read and written back.
TEST(EshPropValFormat, PathsOfMoreThan32767PointsKeepEveryPoint)
{
    const uint32_t points = 39476;
    Builder in;
    in.header(points, points, 0xFFF0);
    Builder back;
    back.header(points, points, 8);
    for (uint32_t i = 0; i < points; ++i)
    {
        in.u16(i & 0xFFFF).u16(7);
        back.u32(i & 0xFFFF).u32(7);
    }
    EshPathParamTable table;
    EXPECT_EQ(parse(table, in.b), in.b.size());
    ASSERT_EQ(table.size(), 2 * points);
    EXPECT_EQ(table[2 * points - 2], EshComputedValue(false, points - 1));
    EXPECT_EQ(write(table), back.b);
}

TEST(EshPropValFormat, SegmentWordsReadAndWriteBack)
{
    struct Case
    {
        uint16_t word;
        uint32_t type;
        uint16_t count;
    } cases[] = {
        {0x4000, EshPathCommand_moveTo, 1},   {0x2001, EshPathCommand_curveTo, 1},
        {0x6001, EshPathCommand_close, 1},    {0x8000, EshPathCommand_end, 1},
        {0xAA00, EshPathCommand_noFill, 1},   {0x0003, EshPathCommand_lineTo, 3},
        {0xA308, EshPathCommand_arcTo, 2},    {0xA106, EshPathCommand_angleEllipseTo, 2},
        {0xA005, EshPathCommand_escapeExtension, 5}, {0xBC07, EshPathCommand_library4, 7},
    };
    Builder block;
    block.header(sizeof(cases) / sizeof(cases[0]), 0, 2);
    for (const Case& c : cases)
        block.u16(c.word);
    EshTablePropVal<EshPathCommand> table;
    parse(table, block.b);
    ASSERT_EQ(table.size(), sizeof(cases) / sizeof(cases[0]));
    for (uint32_t i = 0; i < table.size(); ++i)
    {
        EXPECT_EQ(table[i].m_type, cases[i].type) << i;
        EXPECT_EQ(table[i].m_count, cases[i].count) << i;
    }
    // The allocated count is not kept: it is written as the element count.
    Bytes expected = block.b;
    expected[2] = expected[0];
    EXPECT_EQ(write(table), expected);

    // A count too large for its bits does not change the segment kind.
    EshTablePropVal<EshPathCommand> big;
    big.m_table.push_back(EshPathCommand(EshPathCommand_arcTo, 0x100));
    big.m_table.push_back(EshPathCommand(EshPathCommand_lineTo, 0x2001));
    EXPECT_EQ(write(big), Builder().header(2, 2, 2).u16(0xA300).u16(0x0001).b);
}

TEST(EshPropValFormat, GuideArgumentsByKind)
{
    const Bytes block = Builder()
                            .header(3, 3, 8)
                            .u8(0x01).u8(0x20).u16(0x405).u16(7).u16(0xFFFF)        // guide 5, constants
                            .u8(0x02).u8(0xE0).u16(330).u16(322).u16(0x47F)         // adjust 3, geometry right, guide 127
                            .u8(0x0A).u8(0x40).u16(1).u16(0x480).u16(2)             // property 0x480
                            .b;
    EshTablePropVal<EshFormula> table;
    parse(table, block);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].m_operation, 1);
    EXPECT_TRUE(table[0].m_args[0] == EshFormulaArgument(EshFormulaArgument_guide, 5));
    EXPECT_TRUE(table[0].m_args[1] == EshFormulaArgument(EshFormulaArgument_constant, 7));
    EXPECT_TRUE(table[0].m_args[2] == EshFormulaArgument(EshFormulaArgument_constant, -1));
    EXPECT_TRUE(table[1].m_args[0] == EshFormulaArgument(EshFormulaArgument_adjust, 3));
    EXPECT_TRUE(table[1].m_args[1] == EshFormulaArgument(EshFormulaArgument_property, 322));
    EXPECT_TRUE(table[1].m_args[2] == EshFormulaArgument(EshFormulaArgument_guide, 127));
    EXPECT_TRUE(table[2].m_args[1] == EshFormulaArgument(EshFormulaArgument_property, 0x480));
    EXPECT_EQ(write(table), block);
}

TEST(EshPropValFormat, GradientStopsPointsRectanglesAndNumbers)
{
    const Bytes stops = Builder().header(2, 2, 8).u32(0xAABBCCDD).u32(0x8000).u32(0x00000102).u32(0x10000).b;
    EshTablePropVal<EshGradientStop> gradient;
    parse(gradient, stops);
    ASSERT_EQ(gradient.size(), 2u);
    EXPECT_EQ(gradient[0].m_colour.alpha, 255);
    EXPECT_EQ(gradient[0].m_colour.red, 0xDD);
    EXPECT_EQ(gradient[0].m_colour.green, 0xCC);
    EXPECT_EQ(gradient[0].m_colour.blue, 0xBB);
    EXPECT_EQ(gradient[0].m_position, 0.5f);
    EXPECT_EQ(gradient[1].m_position, 1.0f);
    Bytes expected = stops;
    expected[9] = 0; // the top byte of a colour is written as 0
    EXPECT_EQ(write(gradient), expected);

    EshTablePropVal<EshGradientStop> empty;
    EXPECT_EQ(write(empty), Builder().header(0, 0, 0).b);

    // Points and rectangles of 16-bit values become 32-bit values.
    EshTablePropVal<EshComputedPoint> points;
    parse(points, Builder().header(1, 1, 4).u16(7).u16(0x8001).b);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0][1], EshComputedValue(false, 0x8001));
    EXPECT_EQ(write(points), Builder().header(1, 1, 8).u32(7).u32(0x8001).b);
    EshTablePropVal<EshComputedRect> rects;
    const Bytes rectBlock = Builder().header(1, 1, 16).u32(1).u32(0x80000002).u32(3).u32(4).b;
    parse(rects, rectBlock);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0][1], EshComputedValue(true, 2));
    EXPECT_EQ(write(rects), rectBlock);

    const Bytes numbers = Builder().header(2, 2, 4).u32(0xFFFF8000).u32(0x00018000).b;
    EshTablePropVal<float> floats;
    parse(floats, numbers);
    ASSERT_EQ(floats.size(), 2u);
    EXPECT_EQ(floats[0], -0.5f);
    EXPECT_EQ(floats[1], 1.5f);
    EXPECT_EQ(write(floats), numbers);
    EshTablePropVal<int32_t> longs;
    parse(longs, numbers);
    EXPECT_EQ(longs[0], -32768);
    EXPECT_EQ(write(longs), numbers);
}

TEST(EshPropValFormat, TextAndRawBytes)
{
    struct Case
    {
        Bytes in;
        Bytes out;
    } cases[] = {
        {{'a', 'b', 0}, {'a', 'b', 0}},
        {{'a', 'b'}, {'a', 'b', 0}},
        {{}, {}},
    };
    for (const Case& c : cases)
    {
        EshAsciiPropVal text;
        parse(text, c.in, {'x', 'y'});
        EXPECT_EQ(text.m_count, c.in.size());
        EXPECT_EQ(write(text), c.out);
    }
    EshRawPropVal raw;
    parse(raw, {1, 2, 3}, {4});
    EXPECT_EQ(write(raw), (Bytes{1, 2, 3}));

    EshRawTable table;
    const Bytes tableBlock = Builder().header(2, 5, 3).u8(1).u8(2).u8(3).u8(4).u8(5).u8(6).b;
    parse(table, tableBlock, {7, 8});
    EXPECT_EQ(table.m_header.m_allocated, 5);
    EXPECT_EQ(table.m_data.m_count, 6u);
    EXPECT_EQ(write(table), tableBlock);
}

// Adjust handles: which pairs are present and which values are parameters
// is told by the flags, differently for polar handles.
TEST(EshPropValFormat, AdjustHandles)
{
    const uint32_t noMin = 0x80000000u, noMax = 0x7FFFFFFFu;
    // Not polar: invert x, pin present, x range present (so y range too),
    // first pin value and x minimum are parameters. The y range sets no
    // limit and reads as undefined.
    const Bytes plain = Builder()
                            .header(1, 1, 36)
                            .u32(0x1 | 0x10 | 0x20 | 0x80 | 0x800)
                            .u32(0x100).u32(2)          // position: adjust 0, special 2
                            .u32(0x105).u32(7)          // pin: adjust 5, constant 7
                            .u32(3).u32(100)            // x range: guide 0, constant 100
                            .u32(noMin).u32(noMax)      // y range: open
                            .b;
    EshTablePropVal<EshHandle> handles;
    parse(handles, plain);
    ASSERT_EQ(handles.size(), 1u);
    const EshHandle& h = handles[0];
    EXPECT_TRUE(h.m_invertX);
    EXPECT_FALSE(h.m_polar);
    EXPECT_TRUE(h.m_pairs[0][0] == EshHandleValue(EshHandleValue_adjust, 0));
    EXPECT_TRUE(h.m_pairs[0][1] == EshHandleValue(EshHandleValue_special, 2));
    EXPECT_TRUE(h.m_pairs[1][0] == EshHandleValue(EshHandleValue_adjust, 5));
    EXPECT_TRUE(h.m_pairs[1][1] == EshHandleValue(EshHandleValue_constant, 7));
    EXPECT_TRUE(h.m_pairs[2][0] == EshHandleValue(EshHandleValue_guide, 0));
    EXPECT_TRUE(h.m_pairs[2][1] == EshHandleValue(EshHandleValue_constant, 100));
    EXPECT_FALSE(h.m_pairs[3].isDefined());
    EXPECT_EQ(write(handles), plain);

    // Polar: the pin is always there, the radius range when bit 13 is set,
    // and the y range is never read; written back it gets -180 and 180.
    Builder polar;
    polar.header(1, 1, 36).u32(0x8 | 0x1000 | 0x2000).u32(1).u32(0x200).u32(5).u32(6).u32(0).u32(5000);
    EshTablePropVal<EshHandle> polarHandles;
    parse(polarHandles, Builder(polar).u32(9).u32(9).b);
    ASSERT_EQ(polarHandles.size(), 1u);
    const EshHandle& p = polarHandles[0];
    EXPECT_TRUE(p.m_polar);
    EXPECT_TRUE(p.m_pairs[1][1] == EshHandleValue(EshHandleValue_guide, 3));
    EXPECT_TRUE(p.m_pairs[2][1] == EshHandleValue(EshHandleValue_constant, 5000));
    EXPECT_FALSE(p.m_pairs[3].isDefined());
    EXPECT_EQ(write(polarHandles), Builder(polar).u32(static_cast<uint32_t>(-180)).u32(180).b);

    // Pairs that are not there are written as their defaults; a polar
    // handle is polar only through its pin.
    EshTablePropVal<EshHandle> bare;
    bare.m_table.push_back(EshHandle());
    EshHandle polarNoPin;
    polarNoPin.m_polar = true;
    polarNoPin.m_switchPosition = true;
    bare.m_table.push_back(polarNoPin);
    const Builder defaults = Builder().u32(0).u32(0).u32(0).u32(0).u32(noMin).u32(noMax).u32(noMin).u32(noMax);
    Builder expected;
    expected.header(2, 2, 36).u32(0);
    expected.b.insert(expected.b.end(), defaults.b.begin(), defaults.b.end());
    expected.u32(0x4);
    expected.b.insert(expected.b.end(), defaults.b.begin(), defaults.b.end());
    EXPECT_EQ(write(bare), expected.b);
}

// Headers that claim more than the block holds are read bounded: the
// table gets the whole elements that are there and nothing after the
// block is touched.
TEST(EshPropValFormat, ReadsStopAtTheEndOfTheBlock)
{
    const Bytes trailer = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EshTablePropVal<int32_t> longs;
    EXPECT_EQ(parse(longs, Builder().header(5, 5, 4).u32(1).u32(2).u32(3).u16(4).b, trailer), 18u);
    EXPECT_EQ(longs.size(), 3u);

    EshPathParamTable vertices;
    // Whole points only: the third value has no partner.
    EXPECT_EQ(parse(vertices, Builder().header(0xFFFF, 0xFFFF, 0xFFF0).u16(1).u16(2).u16(3).b, trailer), 10u);
    EXPECT_EQ(vertices.size(), 2u);

    // Values of a size that reads nothing are still bounded by that size.
    EshTablePropVal<EshComputedPoint> odd;
    EXPECT_EQ(parse(odd, Builder().header(0xFFFF, 0, 6).u32(0).u32(0).u32(0).b, trailer), 6u);
    EXPECT_EQ(odd.size(), 2u);
    EshTablePropVal<EshComputedPoint> zero;
    parse(zero, Builder().header(0xFFFF, 0, 0).u32(0).b, trailer);
    EXPECT_EQ(zero.size(), 0u);

    EshTablePropVal<EshHandle> handles;
    parse(handles, Builder().header(2, 2, 36).u32(0).b, trailer);
    EXPECT_EQ(handles.size(), 0u);

    EshTablePropVal<EshFormula> shortBlock;
    shortBlock.m_table.push_back(EshFormula());
    EXPECT_EQ(parse(shortBlock, {3, 0, 3, 0}, trailer), 0u); // no room for a header
    EXPECT_EQ(shortBlock.size(), 0u);

    EshRawTable rawTable;
    parse(rawTable, Builder().header(100, 100, 100).u8(1).b, trailer);
    EXPECT_EQ(rawTable.m_data.m_count, 1u);

    // A block length beyond the end of the stream stops at the stream's end.
    unsigned char bytes[4] = {1, 2, 3, 4};
    void* buffer = bytes;
    SsrwOOMemStream in(&buffer, sizeof bytes);
    EshPropValParserVisitor parser(&in);
    parser.setRemainingLength(0xFFFFFFFFu);
    EshRawPropVal raw;
    raw.accept(&parser);
    EXPECT_EQ(raw.m_count, 4u);
    EXPECT_EQ(parser.getRemainingLength(), 0u);
}

// Random blocks of every value class, some with headers that claim more
// than the block holds: parse -> write -> parse -> write gives the same
// bytes after the first pass, and no read leaves the block.
TEST(EshPropValFormat, RandomBlocksAreStableAfterOnePass)
{
    const uint16_t ids[] = {193, 325, 326, 337, 338, 341, 342, 343, 407, 463, 880};
    std::mt19937 rng(20240521);
    for (int round = 0; round < 400; ++round)
    {
        const uint16_t id = ids[rng() % (sizeof(ids) / sizeof(ids[0]))];
        const uint32_t bodyLength = rng() % 80;
        Builder block;
        if (rng() % 4 != 0 && id != 193 && id != 880)
        {
            const uint16_t sizes[] = {2, 4, 8, 16, 36, 0xFFF0, 6, 0};
            block.header(static_cast<uint16_t>(rng() % 24), static_cast<uint16_t>(rng()),
                         sizes[rng() % (sizeof(sizes) / sizeof(sizes[0]))]);
        }
        for (uint32_t i = 0; i < bodyLength; ++i)
        {
            const uint32_t r = rng();
            // Plenty of guide references and open ranges among the noise.
            block.u8(static_cast<uint8_t>(r % 5 == 0 ? 0x80 : r % 7 == 0 ? 0x7F : r >> 8));
        }
        std::unique_ptr<EshPropVal> first(EshPropValFactory::createPropVal(id));
        parse(*first, block.b, {0xEE, 0xEE});
        const Bytes once = write(*first);
        std::unique_ptr<EshPropVal> second(EshPropValFactory::createPropVal(id));
        EXPECT_EQ(parse(*second, once), once.size()) << id << " round " << round;
        const Bytes twice = write(*second);
        EXPECT_EQ(twice, once) << id << " round " << round;
        std::unique_ptr<EshPropVal> copy(second->clone());
        EXPECT_EQ(write(*copy), once);
    }
}

} // namespace

}  // namespace esh_prop_val_format_test

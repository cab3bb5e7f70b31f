/*
 * Checks the 32-bit word form of EshColor in both directions, and how colours compare and copy.
 * The top byte of a word selects the kind, and the lower bytes hold what that kind needs: RGB
 * bytes, a 16-bit index, or an index with flags and an adjustment parameter. Fixed words pin down
 * the layout first, and a table of words then runs through decode and encode together.
 */
#include "formats/officeart/EshColor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace esh_color_test {

namespace {

// b0 becomes the lowest byte. The casts come before the shifts because an unsigned char would be
// promoted to a signed int, where 0x80 or more shifted by 24 reaches the sign bit.
uint32_t bytesToWord(unsigned char b0, unsigned char b1, unsigned char b2, unsigned char b3)
{
    return b0 | (uint32_t(b1) << 8) | (uint32_t(b2) << 16) | (uint32_t(b3) << 24);
}

} // namespace

TEST(EshColor, EncodesTheKnownWords)
{
    EshColor c;
    EshColor::rgb(255, 128, 0, c);
    EXPECT_EQ(EshColor::encodeColor(c), bytesToWord(0xFF, 0x80, 0x00, 0x00));
    EshColor::schemeIndex(6, c);
    EXPECT_EQ(EshColor::encodeColor(c), bytesToWord(0x06, 0x00, 0x00, 0x08));
    // 300 is 0x012C, so the low byte 0x2C comes first, then 0x01.
    EshColor::paletteIndex(300, c);
    EXPECT_EQ(EshColor::encodeColor(c), bytesToWord(0x2C, 0x01, 0x00, 0x01));
    EshColor::none(c);
    EXPECT_EQ(EshColor::encodeColor(c), 0xFFFFFFFFu);
    EshColor::noModification(c);
    EXPECT_EQ(EshColor::encodeColor(c), 0x20000000u);
    EshColor::systemIndex(EshSystemColor_windowText, c, EshColorAdjust_lighten, 0x40, true, false, true);
    // From the top: 0x10 marks an adjusted colour, 0x40 is the parameter, 0xA2 is grey (0x80),
    // invert (0x20) and type 2, and 0x08 is the index. Invert-by-128 is 0x40 in that flag byte, as
    // the next word shows.
    EXPECT_EQ(EshColor::encodeColor(c), 0x1040A208u);
    EshColor::property(EshColorProperty_lineColor, c, EshColorAdjust_blackWhiteThreshold, 0x7F, false, true, false);
    EXPECT_EQ(EshColor::encodeColor(c), 0x107F46F2u);
    EshColor::Data other = {0x42, {}};
    // A kind that the encoder does not know gives the same word as none.
    EXPECT_EQ(EshColor::encodeColor(EshColor(other)), 0xFFFFFFFFu);
    EshColor::white(c);
    EXPECT_EQ(EshColor::encodeColor(c), 0x00FFFFFFu);
}

TEST(EshColor, DecodesByTheTopByte)
{
    EshColor c = EshColor::decodeColor(bytesToWord(0xFF, 0x80, 0x00, 0x00));
    EXPECT_EQ(c.getKind(), EshColorType_rgb);
    EXPECT_EQ(c.getRed(), 0xFF);
    EXPECT_EQ(c.getGreen(), 0x80);
    EXPECT_EQ(c.getBlue(), 0x00);

    c = EshColor::decodeColor(0x10A5C2F3);
    EXPECT_EQ(c.getKind(), EshColorType_property);
    EXPECT_EQ(c.getProperty(), EshColorProperty_shadowColor);
    EXPECT_EQ(c.getAdjustmentType(), EshColorAdjust_lighten);
    EXPECT_EQ(c.getAdjustmentParam(), 0xA5);
    EXPECT_FALSE(c.isInvert());
    EXPECT_TRUE(c.isInvert128());
    EXPECT_TRUE(c.isGray());

    c = EshColor::decodeColor(0x10002018);
    EXPECT_EQ(c.getKind(), EshColorType_system);
    EXPECT_EQ(c.getSystemIndex(), 24);
    EXPECT_TRUE(c.isInvert());

    // The top byte has to match as a whole: 0x18 contains the bits of both 0x10 and 0x08 but is
    // neither. For 0x20 the lower bytes are ignored.
    const struct
    {
        uint32_t word;
        uint32_t kind;
    } kinds[] = {
        {0x1000001E, EshColorType_none}, // low byte 30: neither a system nor a property colour
        {0x100000F8, EshColorType_none}, {0x30000000, EshColorType_none}, {0x21000000, EshColorType_none},
        {0xFF000000, EshColorType_none}, {0x03000000, EshColorType_none}, {0x18000001, EshColorType_none},
        {0x20123456, EshColorType_noModification}, {0x02010203, EshColorType_rgb}, {0x04010203, EshColorType_rgb},
        {0x0100FFFF, EshColorType_paletteIndex}, {0x08001234, EshColorType_schemeIndex},
    };
    for (const auto& k : kinds)
        EXPECT_EQ(EshColor::decodeColor(k.word).getKind(), k.kind) << std::hex << k.word;
    EXPECT_EQ(EshColor::decodeColor(0x0100FFFF).getPaletteIndex(), 0xFFFF);
    EXPECT_EQ(EshColor::decodeColor(0x08001234).getSchemeIndex(), 0x1234);
}

TEST(EshColor, EqualityAndCopyFollowTheKind)
{
    EshColor a, b;
    EshColor::rgb(1, 2, 3, a);
    EshColor::noModification(b);
    b = a; // copies the RGB bytes with the kind
    EXPECT_EQ(a, b);

    EshColor::Data d1 = {EshColorType_noModification, {}};
    EshColor::Data d2 = {EshColorType_noModification, {}};
    d1.rgb = {1, 2, 3};
    d2.rgb = {9, 9, 9};
    // The RGB bytes differ, but this kind does not use them, so the kind alone decides.
    EXPECT_EQ(EshColor(d1), EshColor(d2)); // no data to compare

    EshColor palette, scheme;
    EshColor::paletteIndex(7, palette);
    EshColor::schemeIndex(7, scheme);
    // An equal number under a different kind is a different colour.
    EXPECT_NE(palette, scheme);

    EshColor::Data unknown = {0x42, {}};
    // An unknown kind compares unequal even to the same data, since nothing tells which bytes
    // count.
    EXPECT_NE(EshColor(unknown), EshColor(unknown));

    EshColor p1, p2;
    EshColor::property(EshColorProperty_fillColor, p1, EshColorAdjust_darken, 10, true, false, false);
    EshColor::property(EshColorProperty_fillColor, p2, EshColorAdjust_darken, 10, true, false, false);
    EXPECT_EQ(p1, p2);
    EshColor::property(EshColorProperty_fillColor, p2, EshColorAdjust_darken, 10, false, false, false);
    EXPECT_NE(p1, p2);
    EshColor copy(p1);
    EXPECT_EQ(copy, p1);
    EXPECT_EQ(EshColor::encodeColor(copy), EshColor::encodeColor(p1));

    // The type is kept to 4 bits and bit 7 of the flags is left as it was.
    EshColor::AdjustedColor adjusted = {0, 0, 0x80};
    EshColor::AdjustedColor::create(0xF0, static_cast<EshColorAdjustTypeEnums>(0x1F), 5, false, false, true, adjusted);
    // 0x1F is cut to 0x0F so that it cannot spill into the flags. Grey is bit 6 here but 0x80 in
    // the encoded word, so the two flag bytes are not interchangeable.
    EXPECT_EQ(adjusted.flags, 0x80 | 0x0F | 0x40);
}

// Words drawn by the Python model of the OfficeArt COLORREF layout: for the
// forms both define, a decode and re-encode keeps every bit the layout gives
// a meaning to; for every word, re-encoding is stable.
TEST(EshColor, RoundTripAgreesWithThePythonModel)
{
    std::ifstream in(ZV_SOURCE_DIR "/formats/officeart/tests/data/colorref_table.txt");
    std::string line;
    int rows = 0, shared = 0;
    while (std::getline(in, line))
    {
        unsigned word, mask;
        if (line.empty() || line[0] == '#' || std::sscanf(line.c_str(), "%x %x", &word, &mask) != 2)
            continue;
        ++rows;
        // The first pass may change a word: 0x02010203 decodes as RGB and is written back as
        // 0x00010203. From then on it must stay the same.
        const uint32_t again = EshColor::encodeColor(EshColor::decodeColor(word));
        EXPECT_EQ(EshColor::encodeColor(EshColor::decodeColor(again)), again) << std::hex << word;
        // A zero mask leaves no bits to compare, so such a row tests stability only.
        if (mask == 0)
            continue;
        ++shared;
        EXPECT_EQ(again & mask, word & mask) << std::hex << word;
    }
    // Lines that do not parse are skipped silently, so the exact count is what reveals a damaged
    // table.
    EXPECT_EQ(rows, 1000);
    EXPECT_GT(shared, 300);
}

}  // namespace esh_color_test

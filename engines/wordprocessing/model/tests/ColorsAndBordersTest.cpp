#include <gtest/gtest.h>

#include "engines/wordprocessing/model/SC_Border.h"
#include "engines/wordprocessing/model/SC_ColorMap.h"
#include "formats/word/WrdBorder.h"

namespace colors_and_borders_test {

using namespace ORX::SCEngine;

// The sixteen colours of the Word 97 colour index (Ico) as [MS-DOC] lists
// them (section 2.9.119, Ico), index 1 to 16, red, green, blue.
static const uint8_t kIcoTable[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0x00, 0xFF, 0x00}, {0xFF, 0x00, 0xFF},
    {0xFF, 0x00, 0x00}, {0xFF, 0xFF, 0x00}, {0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x80}, {0x00, 0x80, 0x80},
    {0x00, 0x80, 0x00}, {0x80, 0x00, 0x80}, {0x80, 0x00, 0x00}, {0x80, 0x80, 0x00}, {0x80, 0x80, 0x80},
    {0xC0, 0xC0, 0xC0},
};

TEST(SC_ColorMap, MatchesTheWord97ColourTable)
{
    for (uint32_t i = 1; i <= 16; ++i)
    {
        const uint8_t* c = kIcoTable[i - 1];
        for (uint8_t alpha : {uint8_t(255), uint8_t(0)})
            EXPECT_EQ(i, SC_ColorMap::ConvertColorToWord97(SC_Color(c[0], c[1], c[2], alpha))) << i;
        // The dark cyan, magenta and yellow come back as the 128s.
        const SC_Color back = SC_ColorMap::ConvertWord97ToColor(i);
        EXPECT_EQ(SC_Color(c[0], c[1], c[2], 255), back) << i;
        EXPECT_EQ(i, SC_ColorMap::ConvertColorToWord97(back)) << i;
    }
    EXPECT_EQ(10u, SC_ColorMap::ConvertColorToWord97(SC_Color(0, 139, 139, 255)));
    EXPECT_EQ(255u, SC_ColorMap::ConvertColorToWord97(SC_Color(1, 2, 3, 255)));
    EXPECT_EQ(SC_Color(0, 0, 0, 255), SC_ColorMap::ConvertWord97ToColor(0));
    EXPECT_EQ(SC_Color(0, 0, 0, 255), SC_ColorMap::ConvertWord97ToColor(1));
    EXPECT_EQ(SC_Color(255, 255, 255, 0), SC_ColorMap::ConvertWord97ToColor(20));
    EXPECT_EQ(SC_Color(255, 255, 255, 0), SC_ColorMap::ConvertWord97ToColor(255));
    const SC_Color opaque(9, 8, 7, 255), clear(9, 8, 7, 0);
    EXPECT_NE(opaque, clear);
    EXPECT_EQ(opaque.HexValue(), clear.HexValue());
    EXPECT_EQ(0x090807u, opaque.HexValue());
}

TEST(SC_Border, WidthStyleAndColour)
{
    WrdBorder word;
    word.lineWidth = 4;
    word.borderType = 3;
    SC_Border border(word);
    EXPECT_EQ(10u, border.GetWidth());
    EXPECT_EQ(1u, border.GetStyle());
    // Twips to the nearest eighth of a point, and back in whole twips (the
    // remainders were dropped both ways: 27 twips were 10 eighths).
    const struct
    {
        uint32_t twips;
        int eighths;
        uint32_t drawn;
    } widths[] = {{12, 5, 12}, {10, 4, 10}, {27, 11, 27}, {28, 11, 27}, {3, 1, 2}, {1, 0, 0}, {637, 255, 637},
                  {5000, 255, 637}};
    for (const auto& w : widths)
    {
        border.SetWidth(w.twips);
        EXPECT_EQ(w.eighths, border.getVeltrixObject().lineWidth) << w.twips;
        EXPECT_EQ(static_cast<uint32_t>(w.eighths), border.GetWidthInEighths()) << w.twips;
        EXPECT_EQ(w.drawn, border.GetWidth()) << w.twips;
    }
    border.SetWidthInEighths(300);
    EXPECT_EQ(255u, border.GetWidthInEighths());
    word.borderType = WrdBorder::kNilBorder;
    EXPECT_EQ(253u, SC_Border(word).GetStyle());
    // The line style code kept (a dashed line was stored single), one past
    // the record's codes single.
    border.SetStyle(7);
    EXPECT_EQ(7, border.getVeltrixObject().borderType);
    EXPECT_EQ(1u, border.GetStyle());
    border.SetStyle(300);
    EXPECT_EQ(1, border.getVeltrixObject().borderType);
    border.SetStyle(0);
    EXPECT_EQ(0u, border.GetStyle());
    border.SetColor(SC_Color(10, 20, 30, 255));
    EXPECT_EQ(SC_Color(10, 20, 30, 255), *border.GetColor());
    EXPECT_EQ(0, word.colour.red); // the wrapper holds its own copy
}

}  // namespace colors_and_borders_test

// The 8 x 8 pictures a .ppt pattern fill draws: a preset's rows, the
// device-independent bitmap they are kept in (fore colour's pixels at
// palette entry 0, white; the bottom row first) and one picture per preset
// in the picture list.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engines/presentation/model/PZ_ImageList.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "openxml/pptx/convert/PatternPicture.h"
#include "openxml/pptx/model/PZX_FillProperty.h"

namespace pattern_picture_test {

using namespace ORX;
using ORX::PZX_Engine::PZX_PatternFillProperty;

uint32_t at(const std::vector<uint8_t>& b, size_t i)
{
    return uint32_t(b[i]) | uint32_t(b[i + 1]) << 8 | uint32_t(b[i + 2]) << 16 | uint32_t(b[i + 3]) << 24;
}

TEST(PatternPicture, PresetRowsAsABitmap)
{
    uint8_t rows[8];
    ASSERT_TRUE(PZX_Engine_Conv::PatternRows(PZX_PatternFillProperty::dkDnDiag, rows));
    const uint8_t diagonal[8] = {0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33, 0x99};
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(diagonal[y], rows[y]) << y;
    ASSERT_TRUE(PZX_Engine_Conv::PatternRows(PZX_PatternFillProperty::pct50, rows));
    EXPECT_EQ(0xAA, rows[0]);
    EXPECT_EQ(0x55, rows[1]);
    EXPECT_FALSE(PZX_Engine_Conv::PatternRows(PZX_PatternFillProperty::zigZag + 1, rows));
    EXPECT_FALSE(PZX_Engine_Conv::PatternRows(-1, rows));

    ASSERT_TRUE(PZX_Engine_Conv::PatternRows(PZX_PatternFillProperty::dkDnDiag, rows));
    const std::vector<uint8_t> dib = PZX_Engine_Conv::PatternBitmap(rows);
    ASSERT_EQ(40u + 8u + 32u, dib.size());
    EXPECT_EQ(40u, at(dib, 0));
    EXPECT_EQ(8u, at(dib, 4));
    EXPECT_EQ(8u, at(dib, 8));
    EXPECT_EQ(0x00010001u, at(dib, 12)); // one plane, one bit a pixel
    EXPECT_EQ(2u, at(dib, 32));          // two colours
    EXPECT_EQ(0x00FFFFFFu, at(dib, 40)); // entry 0: white, the fore colour's
    EXPECT_EQ(0u, at(dib, 44));          // entry 1: black
    // Bottom row first, its set bits (fore colour) cleared to entry 0.
    EXPECT_EQ(uint8_t(~diagonal[7]), dib[48]);
    EXPECT_EQ(uint8_t(~diagonal[0]), dib[48 + 7 * 4]);
}

TEST(PatternPicture, OnePicturePerPreset)
{
    PZEngine::PZ_Presentation presentation;
    PZEngine::PZ_ImageList& list = presentation.GetImageList();
    const uint32_t a = PZX_Engine_Conv::AddPatternPicture(list, PZX_PatternFillProperty::smCheck);
    const uint32_t b = PZX_Engine_Conv::AddPatternPicture(list, PZX_PatternFillProperty::lgCheck);
    EXPECT_NE(0u, a);
    EXPECT_NE(0u, b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, PZX_Engine_Conv::AddPatternPicture(list, PZX_PatternFillProperty::smCheck));
    EXPECT_EQ(0u, PZX_Engine_Conv::AddPatternPicture(list, 99));
}

} // namespace pattern_picture_test

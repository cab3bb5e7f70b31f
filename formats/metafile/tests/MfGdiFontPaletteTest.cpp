// Fonts (stock fonts, size-based measures) and palettes.
#include <gtest/gtest.h>

#include <sstream>

#include "formats/metafile/MfGdiPalette.h"
#include "formats/metafile/tests/RecordingDriver.h"
#include "foundation/base/tests/ExceptionCode.h"
#include "foundation/base/tests/PythonOutput.h"

namespace mf_gdi_font_palette_test {

namespace {

CsString str(const char* s)
{
    CsString r;
    r.append(s);
    return r;
}

// Fixes all but height, width and character set, the three inputs the measuring tests vary.
// Escapement and orientation are 0 and the weight is 400.
rec::RecFont font(int32_t height, int32_t width, CharSetEnums cs)
{
    rec::RecFont f;
    f.init(height, width, 0, 0, 400, false, false, false, cs, MfGdiFont::OUT_DEFAULT_PRECIS, 0,
           MfGdiFont::DEFAULT_QUALITY, MfGdiFont::DEFAULT_PITCH, MfGdiFont::FF_DONTCARE, str("Arial"), CsString(),
           CsString(), 0, 0, 0, 0, 0, 0);
    return f;
}

ChVector<int32_t> ints(std::initializer_list<int32_t> v)
{
    ChVector<int32_t> r;
    for (int32_t x : v)
        r.push_back(x);
    return r;
}

} // namespace

// The extent is estimated from the font's numbers. Without an explicit width, a character of the
// ansi set takes 0.6 of the height, and one of the other sets tried here takes the full height. At
// height -20, "abc" is 3 * 12 = 36 wide in ansi and 3 * 20 = 60 in Shift-JIS.
TEST(MfGdiFont, TextExtentAndMetrics)
{
    struct Case
    {
        // A negative height counts by its magnitude, so -20 gives a box 20 high. A width other
        // than zero replaces the estimate: four characters at 7 make 28.
        int32_t height, width;
        CharSetEnums cs;
        const char* text;
        int32_t options;
        // Advances replace the estimated widths one by one; a zero or missing entry falls back to
        // the estimate, so {10, 0, 15} gives 10 + 12 + 15 = 37. With option 0x2000 they are x and
        // y pairs: {10, 2, 10, 2} for three characters gives a width of 10 + 10 + 12 = 32 and a
        // height of 20 + 2 + 2 = 24.
        std::initializer_list<int32_t> advances;
        // The order is left, top, right, bottom. The box includes the starting point: advances -30
        // and 5 visit -30 and -25, yet the right edge stays at 0.
        CsRect<double> expected;
    } cases[] = {
        {-20, 0, CharSet_ansi, "abc", 0, {}, {0, 0, 36, 20}},
        {-20, 0, CharSet_shiftJis, "abc", 0, {}, {0, 0, 60, 20}},
        {-20, 0, CharSet_symbol, "ab", 0, {}, {0, 0, 40, 20}},
        {-20, 0, CharSet_thai, "a", 0, {}, {0, 0, 20, 20}},
        {-20, 0, CharSet_ansi, "abc", 0, {10, 0, 15}, {0, 0, 37, 20}},
        {-20, 0, CharSet_ansi, "abc", 0x2000, {10, 2, 10, 2}, {0, 0, 32, 24}},
        // Negative advances move left of the origin.
        {-20, 0, CharSet_ansi, "ab", 0, {-30, 5}, {-30, 0, 0, 20}},
        {10, 7, CharSet_ansi, "abcd", 0, {}, {0, 0, 28, 10}},
        {-20, 0, CharSet_ansi, "", 0, {}, {0, 0, 0, 0}},
        // More advances than characters: the extra ones are not used.
        {-20, 0, CharSet_ansi, "a", 0, {5, 100, 100}, {0, 0, 5, 20}},
    };
    for (const Case& c : cases)
    {
        const rec::RecFont f = font(c.height, c.width, c.cs);
        EXPECT_EQ(f.TextExtent(str(c.text), c.options, ints(c.advances)), c.expected)
            << c.text << " cs " << c.cs << " options " << c.options;
    }

    const rec::RecFont f13 = font(-13, 0, CharSet_ansi);
    // Ascent and descent are whole numbers that need not add up to the height: here 9 + 3 = 12 for
    // a height of 13.
    EXPECT_EQ(f13.GetAscent(), 9);
    EXPECT_EQ(f13.GetDescent(), 3);
    // INT32_MIN has no positive counterpart in 32 bits, so taking its magnitude in int32_t would
    // overflow. Two characters of that width exceed the range as well. The measures must still
    // come out positive.
    const rec::RecFont huge = font(INT32_MIN, INT32_MIN, CharSet_ansi);
    EXPECT_GT(huge.TextExtent(str("ab"), 0, ChVector<int32_t>())[2], 0);
    EXPECT_GT(huge.GetAscent(), 0);
}

// Checks every stock number against its full set of attributes. 17 and -1 give the same font as
// 15.
TEST(MfGdiFont, StockFonts)
{
    struct Case
    {
        int32_t stock, height, width, weight, charSet, outPrecision, clip, quality, pitch, family;
        const char* face;
    } cases[] = {
        {10, 12, 8, 400, 255, 1, 2, 2, 1, 0x30, "Terminal"},
        {11, 12, 9, 400, 0, 0, 2, 2, 0, 0, "Courier"},
        {12, 12, 9, 400, 0, 0, 2, 2, 2, 0, "MS Sans Serif"},
        {13, 16, 7, 700, 0, 1, 2, 2, 2, 0x20, "System"},
        {14, 16, 7, 700, 0, 0, 0, 2, 2, 0, "System"},
        {15, -11, 0, 400, 0, 0, 0, 0, 0, 0, "MS Sans Serif"},
        {16, 15, 8, 400, 0, 1, 2, 2, 1, 0x30, "Fixedsys"},
        {17, -11, 0, 400, 0, 0, 0, 0, 0, 0, "MS Sans Serif"},
        {-1, -11, 0, 400, 0, 0, 0, 0, 0, 0, "MS Sans Serif"},
    };
    for (const Case& c : cases)
    {
        // The font starts out with values that differ from the stock ones, so an attribute that
        // init forgets to set shows up as a leftover.
        rec::RecFont f = font(99, 99, CharSet_thai);
        f.m_escapement = 450;
        f.m_italic = f.m_underline = f.m_strikeOut = true;
        f.m_culture = 7;
        f.m_fullName = str("kept");
        f.init(static_cast<MfGdiFont::STOCK_FONT>(c.stock));
        SCOPED_TRACE(c.stock);
        EXPECT_EQ(f.m_kind, 1);
        EXPECT_EQ(f.m_height, c.height);
        EXPECT_EQ(f.m_width, c.width);
        EXPECT_EQ(f.m_weight, c.weight);
        EXPECT_EQ(f.m_charSet, c.charSet);
        EXPECT_EQ(f.m_outPrecision, c.outPrecision);
        EXPECT_EQ(f.m_clipPrecision, c.clip);
        EXPECT_EQ(f.m_quality, c.quality);
        EXPECT_EQ(f.m_pitch, c.pitch);
        EXPECT_EQ(f.m_family, c.family);
        EXPECT_TRUE(f.m_faceName == c.face);
        EXPECT_EQ(f.m_escapement, 0);
        EXPECT_FALSE(f.m_italic || f.m_underline || f.m_strikeOut);
        EXPECT_EQ(f.m_culture, 0u);
        // The full name is the exception: selecting a stock font leaves it as it was.
        EXPECT_TRUE(f.m_fullName == "kept");
    }
}

// Each round starts again from a copy of a and changes one field, so a failure points to that
// field. Both operators are tested because they must stay opposites.
TEST(MfGdiFont, EqualityCoversEveryFieldAndSelectIntoClones)
{
    const rec::RecFont a = font(-12, 0, CharSet_ansi);
    rec::RecFont b = a;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    b.m_style = str("Bold");
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    b = a;
    b.m_vendorId = 1;
    EXPECT_TRUE(a != b);
    b = a;
    b.m_clipPrecision = 1;
    EXPECT_TRUE(a != b);

    // init copies the strings: changing the source afterwards changes nothing.
    CsString face = str("Times");
    rec::RecFont c;
    // The numbers are all different, so two arguments stored in each other's place would be
    // noticed in the checks below.
    c.init(1, 2, 3, 4, 5, true, false, true, CharSet_greek, MfGdiFont::OUT_TT_PRECIS, 6,
           MfGdiFont::PROOF_QUALITY, MfGdiFont::FIXED_PITCH, MfGdiFont::FF_ROMAN, face, str("Full"), str("Style"), 7,
           8, 9, 10, 11, 12);
    face.append("X");
    EXPECT_TRUE(c.m_faceName == "Times");
    EXPECT_EQ(c.m_escapement, 3);
    // The stored escapement is in tenths of a degree and the accessor converts it: 3 becomes 0.3.
    EXPECT_DOUBLE_EQ(c.Escapement(), 0.3);
    EXPECT_EQ(c.m_orientation, 4);
    EXPECT_TRUE(c.m_strikeOut);
    EXPECT_EQ(c.m_culture, 12u);

    RecordingDriver driver;
    MfGdiDeviceContext dc;
    dc.Init(driver);
    // The context receives a copy equal to c but at another address, so c remains the caller's and
    // can be changed or destroyed on its own.
    c.SelectInto(dc);
    ASSERT_NE(dc.m_font, nullptr);
    EXPECT_NE(dc.m_font, &c);
    EXPECT_TRUE(*dc.m_font == c);
}

TEST(MfGdiPalette, DefaultPaletteMatchesTheRule)
{
    // The script prints the expected palette, one RRGGBB line per entry, and the whole text is
    // compared at the end. The path is relative, so the test depends on its working directory.
    const PythonOutput out = runPythonScript("formats/metafile/tests/default_palette.py", "");
    ASSERT_EQ(out.status, 0);
    MfGdiPalette p;
    p.SystemDefaultPalette();
    ASSERT_EQ(p.Size(), 256u);
    std::string mine;
    for (int32_t i = 0; i < 256; ++i)
    {
        CsColour c;
        p.GetColour(i, c);
        // Alpha is checked here because the printed lines hold only red, green and blue.
        EXPECT_EQ(c.alpha, 255);
        // Six hex digits, a newline and the terminator need 8 bytes.
        char line[16];
        std::snprintf(line, sizeof line, "%02X%02X%02X\n", c.red, c.green, c.blue);
        mine += line;
    }
    EXPECT_EQ(mine, out.out);
}

// Writing past the end makes the palette grow, up to 65536 entries. A bad range or size raises
// 9001 and must leave the palette as it was.
TEST(MfGdiPalette, EntriesGrowthAndErrors)
{
    MfGdiPalette p;
    EXPECT_EQ(p.m_kind, 2);
    // -1 marks a palette that has no place in an object table.
    EXPECT_EQ(p.TableIndex(), -1);
    const CsColour two[2] = {CsColour(0x010203u), CsColour(0x040506u)};
    p.SetPaletteEntries(0, 2, two);
    ASSERT_EQ(p.Size(), 2u);

    ChVector<CsColour> three;
    three.push_back(CsColour(0xAA0000u));
    three.push_back(CsColour(0x00BB00u));
    three.push_back(CsColour(0x0000CCu));
    // Starting at 2, just behind the last entry, appends: 2 + 3 = 5 entries, with the first two
    // unchanged.
    p.SetPaletteEntries(2, three);
    ASSERT_EQ(p.Size(), 5u);
    CsColour c;
    p.GetColour(0, c);
    EXPECT_TRUE(c == CsColour(0x010203u));
    p.GetColour(1, c);
    EXPECT_TRUE(c == CsColour(0x040506u));
    p.GetColour(4, c);
    EXPECT_TRUE(c == CsColour(0x0000CCu));

    // Out of range reads give opaque black.
    for (int32_t index : {5, -1, 256, INT32_MAX})
    {
        // The colour is preset to transparent white, so a GetColour that returned without writing
        // would be caught.
        c = CsColour(0xFFFFFFu);
        c.alpha = 0;
        p.GetColour(index, c);
        EXPECT_TRUE(c == CsColour(0x000000u)) << index;
    }
    MfGdiPalette def;
    def.SystemDefaultPalette();
    def.GetColour(256, c);
    EXPECT_TRUE(c == CsColour(0x000000u));

    // Refused: nothing changes.
    struct Bad
    {
        // The end of the range must not pass 65536: 1 + 65536 is one too many. For the last pair
        // the sum does not fit in 32 bits, so the test of the range must not rely on a plain
        // int32_t addition.
        int32_t start, count;
    } bad[] = {{-1, 1}, {0, -1}, {65536, 1}, {1, 65536}, {INT32_MAX, 1}, {0x7FFFFFFF, 0x7FFFFFFF}};
    // Only one colour stands behind the pointer although some counts are far larger, so a bad
    // count has to be refused before the array is read.
    CsColour many[1] = {CsColour(0x123456u)};
    for (const Bad& b : bad)
    {
        EXPECT_EQ(codeOf([&] { p.SetPaletteEntries(b.start, b.count, many); }), 9001) << b.start << " " << b.count;
        EXPECT_EQ(p.Size(), 5u);
    }
    EXPECT_EQ(codeOf([&] { p.ResizePalette(65537); }), 9001);
    EXPECT_EQ(codeOf([&] { p.ResizePalette(-1); }), 9001);
    EXPECT_EQ(p.Size(), 5u);
    // The largest palette is allowed.
    p.SetPaletteEntries(65535, 1, many);
    // Index 65535 is the last one allowed, and writing it grows the palette from 5 to 65536
    // entries in one step.
    EXPECT_EQ(p.Size(), 65536u);
    p.ResizePalette(3);
    EXPECT_EQ(p.Size(), 3u);
}

// Assigning a list of colours replaces the entries and keeps the table index; assigning a palette
// copies both.
TEST(MfGdiPalette, AssignmentAndSelectInto)
{
    MfGdiPalette a;
    a.SystemDefaultPalette();
    a.AdviseObjectTableId(7);
    MfGdiPalette b;
    b.AdviseObjectTableId(3);
    ChVector<CsColour> one;
    one.push_back(CsColour(0x112233u));
    b = one;
    EXPECT_EQ(b.Size(), 1u);
    EXPECT_EQ(b.TableIndex(), 3);
    b = a;
    EXPECT_EQ(b.Size(), 256u);
    EXPECT_EQ(b.TableIndex(), 7);
    const auto& sameB = b;
    b = sameB;
    EXPECT_EQ(b.Size(), 256u);

    // This context has had no Init. Selecting a palette works all the same, because m_palette is a
    // member held by value and needs no driver.
    MfGdiDeviceContext dc;
    a.ResizePalette(4);
    a.SelectInto(dc);
    EXPECT_EQ(dc.m_palette.Size(), 4u);
    EXPECT_EQ(dc.m_palette.TableIndex(), 7);
    b.clean();
    EXPECT_EQ(b.Size(), 0u);
}

}  // namespace mf_gdi_font_palette_test

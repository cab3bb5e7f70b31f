// Text-run formats, raster bitmaps and DIB headers, and the interface's
// default operations.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "formats/metafile/tests/RecordingDriver.h"
#include "foundation/base/tests/ExceptionCode.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TempFolders.h"

namespace mf_gdi_runs_and_bitmaps_test {

namespace {

// A DIB header of the given size with the fields the reader uses.
// cut: when not 0, the data ends after that many bytes.
std::vector<unsigned char> header(uint32_t size, int32_t bpp, uint32_t compression = 0, uint32_t used = 0,
                                  uint32_t length = 0, uint32_t cut = 0)
{
    // The buffer is zero-filled, so a field not written below reads as 0. It is never shorter than
    // the header: header(40, 24, 6) passes length 0 and still gets 40 bytes.
    std::vector<unsigned char> d(std::max(length, size), 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            d[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    put32(0, size);
    // The 12-byte header has 16-bit width and height at bytes 4 and 6 and the depth at byte 10;
    // the longer headers have 32-bit sizes at 4 and 8 and the depth at 14.
    if (size == 12)
    {
        d[4] = 2;
        d[6] = 0xFE, d[7] = 0xFF; // height -2
        d[10] = static_cast<unsigned char>(bpp);
    }
    else if (d.size() >= 36)
    {
        put32(4, 3);
        put32(8, static_cast<uint32_t>(-5));
        d[14] = static_cast<unsigned char>(bpp);
        put32(16, compression);
        put32(32, used);
    }
    // Cutting comes last, so the size declared at byte 0 stays as it was: header(40, 24, 0, 0, 0,
    // 39) says 40 but holds 39 bytes.
    if (cut)
        d.resize(cut);
    return d;
}

} // namespace

TEST(MfGdiTextRun, FormatDefaultsAndAssignment)
{
    const MfGdiCharacterRun::CHARACTER_FORMAT cf;
    EXPECT_EQ(cf.m_weight, 400);
    EXPECT_EQ(cf.m_charSet, 1);
    EXPECT_EQ(cf.m_styleFlags, 0);
    EXPECT_TRUE(cf.m_textColour == CsColour(0x000000u));
    EXPECT_TRUE(cf.m_backgroundColour == CsColour(0xFFFFFFu));
    EXPECT_TRUE(cf.m_secondColour == CsColour(0x0000FFu));

    const MfGdiParagraphRun::PARAGRAPH_FORMAT pf;
    EXPECT_EQ(pf.m_firstLineOffset, 200);
    EXPECT_EQ(pf.m_defaultTabWidth, 720);
    EXPECT_EQ(pf.m_flags, 16);
    EXPECT_EQ(pf.m_alignment, 0);
    EXPECT_EQ(pf.m_tabStops.m_count, 0u);
    EXPECT_EQ(pf.m_colour.alpha, 255);

    MfGdiParagraphRun::PARAGRAPH_FORMAT three, five;
    for (int16_t i = 0; i < 3; ++i)
        three.m_tabStops.push_back(MfGdiTabStop(MfGdiTabStop::TAB_RIGHT, int16_t(100 * i)));
    for (int16_t i = 0; i < 5; ++i)
        five.m_tabStops.push_back(MfGdiTabStop(MfGdiTabStop::TAB_CENTRE, int16_t(7 * i)));
    // The target starts with more stops than the source, so assignment has to shrink the list as
    // well as overwrite it. Stop 2 must become right-aligned at 100 * 2 = 200, not stay centred at
    // 7 * 2 = 14.
    five = three;
    ASSERT_EQ(five.m_tabStops.m_count, 3u);
    EXPECT_EQ(five.m_tabStops[2].m_position, 200);
    EXPECT_EQ(five.m_tabStops[2].m_kind, MfGdiTabStop::TAB_RIGHT);

    MfGdiCharacterRun::CHARACTER_FORMAT named;
    named.m_faceName.append("Arial");
    MfGdiCharacterRun::CHARACTER_FORMAT copy;
    copy = named;
    // Changing the source after the copy shows that the copy has characters of its own; the longer
    // name is used again below for the character run.
    named.m_faceName.append("X");
    EXPECT_TRUE(copy.m_faceName == "Arial");

    RecordingDriver driver;
    MfGdiParagraphRun* run = driver.CreateParagraphRun(4, pf);
    // The reference is taken before the format is set, so the later check on it holds only if the
    // run changes its format in place. It must not be used after the run is deleted.
    const MfGdiParagraphRun::PARAGRAPH_FORMAT& held = run->GetParagraphFormat();
    MfGdiParagraphRun::PARAGRAPH_FORMAT right;
    right.m_alignment = MfGdiParagraphRun::ALIGN_RIGHT;
    run->SetParagraphFormat(right);
    EXPECT_EQ(held.m_alignment, 1);
    EXPECT_EQ(run->GetCharacterCount(), 4u);
    // The clone is a separate object that the caller deletes, as it does the runs created by the
    // driver.
    MfGdiParagraphRun* twin = run->clone();
    EXPECT_EQ(twin->GetParagraphFormat().m_alignment, 1);
    delete twin;
    delete run;

    MfGdiCharacterRun* crun = driver.CreateCharacterRun(2, cf);
    crun->SetCharacterFormat(named);
    EXPECT_TRUE(crun->m_format.m_faceName == "ArialX");
    delete crun;
}

TEST(MfGdiRasterBitmap, DibOffsets)
{
    struct Case
    {
        const char* name;
        // The expected offset is the header plus any bit masks plus the colour table. Core headers
        // use 3 bytes a colour, or 2 for palette indices: 12 + 16 * 3 = 60 and 12 + 16 * 2 = 44.
        // Info headers use 4: 40 + 256 * 4 = 1064, or 40 + 20 * 4 = 120 when the colours used are
        // given. Bit fields add 12 bytes: 52 and 136.
        std::vector<unsigned char> data;
        MfGdiRasterBitmap::DIBColourUsage usage;
        // Rows with 9007 hold data that must be rejected. 1063 bytes is one short of the full
        // table, and 0x40000001 colours of 4 bytes wrap to 4 in 32 bits, which would seem to fit
        // in the 100 bytes if the product were not checked.
        int32_t code;
        uint32_t offset;
    } cases[] = {
        {"core 4 bpp rgb", header(12, 4, 0, 0, 60), MfGdiRasterBitmap::DIB_RGB_COLORS, 0, 60},
        {"core 4 bpp palette indices", header(12, 4, 0, 0, 44), MfGdiRasterBitmap::DIB_PAL_COLORS, 0, 44},
        {"info 8 bpp all colours", header(40, 8, 0, 0, 1064), MfGdiRasterBitmap::DIB_RGB_COLORS, 0, 1064},
        {"info 8 bpp 20 colours", header(40, 8, 0, 20, 120), MfGdiRasterBitmap::DIB_RGB_COLORS, 0, 120},
        {"info 32 bpp bit fields", header(40, 32, 3, 0, 52), MfGdiRasterBitmap::DIB_RGB_COLORS, 0, 52},
        {"info 32 bpp rgb", header(40, 32, 0), MfGdiRasterBitmap::DIB_RGB_COLORS, 0, 40},
        {"v5 header 24 bpp", header(124, 24), MfGdiRasterBitmap::DIB_RGB_COLORS, 0, 124},
        {"v5 header bit fields", header(124, 16, 3, 0, 136), MfGdiRasterBitmap::DIB_RGB_COLORS, 0, 136},
        {"empty", {}, MfGdiRasterBitmap::DIB_RGB_COLORS, 0, 0},
        {"too short", std::vector<unsigned char>(11, 40), MfGdiRasterBitmap::DIB_RGB_COLORS, 9007, 0},
        {"header size 30", header(30, 24, 0, 0, 40), MfGdiRasterBitmap::DIB_RGB_COLORS, 9007, 0},
        {"header longer than data", header(40, 24, 0, 0, 0, 39),
         MfGdiRasterBitmap::DIB_RGB_COLORS, 9007, 0},
        {"compression 6", header(40, 24, 6), MfGdiRasterBitmap::DIB_RGB_COLORS, 9007, 0},
        {"colour table past the data", header(40, 8, 0, 0, 1063), MfGdiRasterBitmap::DIB_RGB_COLORS, 9007, 0},
        {"colours used overflowing 32 bits", header(40, 8, 0, 0x40000001, 100), MfGdiRasterBitmap::DIB_RGB_COLORS,
         9007, 0},
    };
    for (const Case& c : cases)
    {
        // No row expects 12345, so a call that succeeds without setting the offset fails the
        // check. This matters for the empty row, whose result 0 has to be written too.
        uint32_t offset = 12345;
        const int32_t code = codeOf([&] {
            // An empty vector may return a non-null data pointer, so null is passed explicitly.
            MfGdiRasterBitmap::GetDIBitmapOffset(c.data.empty() ? nullptr : c.data.data(),
                                                 static_cast<uint32_t>(c.data.size()), c.usage, offset);
        });
        EXPECT_EQ(code, c.code) << c.name;
        if (!c.code)
        {
            EXPECT_EQ(offset, c.offset) << c.name;
        }
    }
    // Null is accepted with length 0, as in the empty row, but not with a length that promises 40
    // bytes.
    EXPECT_EQ(codeOf([] {
                  uint32_t o;
                  MfGdiRasterBitmap::GetDIBitmapOffset(nullptr, 40, MfGdiRasterBitmap::DIB_RGB_COLORS, o);
              }),
              9007);

    // One bit per pixel means two colours of 3 bytes: 12 + 2 * 3 = 18 bytes in all.
    const std::vector<unsigned char> core = header(12, 1, 0, 0, 18);
    // These have no initial values and may be read only after parseHeader has returned true, hence
    // the ASSERT.
    uint32_t size;
    bool isCore;
    int32_t w, h, bpp;
    MfGdiRasterBitmap::BitmapCompression comp;
    ASSERT_TRUE(MfGdiRasterBitmap::parseHeader(core.data(), 18, size, isCore, w, h, bpp, comp));
    EXPECT_TRUE(isCore);
    EXPECT_EQ(w, 2);
    // The 16-bit height 0xFFFE has to be sign-extended; read as unsigned it would be 65534.
    EXPECT_EQ(h, -2);
    EXPECT_EQ(bpp, 1);
}

TEST(MfGdiRasterBitmap, OffsetsOfBmpFilesWrittenByPil)
{
    std::string dir = zvtest::tempPattern("zvbmp");
    // mkdtemp replaces the end of the pattern in place, so from here on dir holds the real folder
    // name.
    ASSERT_NE(mkdtemp(&dir[0]), nullptr);
    const PythonOutput out = runPythonScript("formats/metafile/tests/make_bmp_files.py", dir);
    ASSERT_EQ(out.status, 0) << out.out;
    std::istringstream lines(out.out);
    std::string name;
    uint32_t expected;
    int files = 0;
    // The script prints a file name and its expected offset in turn; the names must not contain
    // spaces.
    while (lines >> name >> expected)
    {
        const std::string path = std::string(dir) + "/" + name;
        std::ifstream f(path, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        // A BMP file begins with a 14-byte file header, which is skipped below. The check also
        // keeps the size minus 14 from wrapping below zero. The offsets are counted from the DIB
        // header, not from the start of the file.
        ASSERT_GT(bytes.size(), 14u);
        uint32_t offset = 0;
        EXPECT_EQ(codeOf([&] {
                      MfGdiRasterBitmap::GetDIBitmapOffset(bytes.data() + 14, uint32_t(bytes.size() - 14),
                                                           MfGdiRasterBitmap::DIB_RGB_COLORS, offset);
                  }),
                  0)
            << name;
        EXPECT_EQ(offset, expected) << name;
        // rmdir removes only an empty folder, so the files have to go first.
        std::remove(path.c_str());
        ++files;
    }
    // Without this count the test would pass if the script printed nothing and the loop never ran.
    EXPECT_EQ(files, 6);
    rmdir(dir.c_str());
}

TEST(MfGdiRasterBitmap, EmptinessMonochromeAndOrientation)
{
    struct Size
    {
        int32_t w, h;
        // A zero in either direction makes the bitmap empty; a negative height does not.
        bool empty;
    } sizes[] = {{100, 0, true}, {0, 100, true}, {1, 1, false}, {100, -50, false}};
    for (const Size& s : sizes)
        EXPECT_EQ(rec::RecBitmap(s.w, s.h).IsEmpty(), s.empty) << s.w << "x" << s.h;

    rec::RecBitmap colour(2, 2);
    // Mono colours have no effect on a bitmap that is not monochrome: its palette stays empty.
    colour.SetMonoColours(CsColour(0xFF0000u), CsColour(0x00FF00u));
    EXPECT_TRUE(colour.IsPaletteEmpty());
    rec::RecBitmap mono(2, 2);
    mono.m_monochrome = true;
    mono.SetMonoColours(CsColour(0xFF0000u), CsColour(0x00FF00u));
    ASSERT_EQ(mono.m_colourTable.m_count, 2u);
    EXPECT_TRUE(mono.m_colourTable[0] == CsColour(0xFF0000u));
    // The two entries are replaced, not added to, so the count remains 2.
    mono.SetMonoBlackAndWhite();
    ASSERT_EQ(mono.m_colourTable.m_count, 2u);
    EXPECT_TRUE(mono.m_colourTable[0] == CsColour(0x000000u));
    EXPECT_TRUE(mono.m_colourTable[1] == CsColour(0xFFFFFFu));

    using O = MfGdiRasterBitmap::Orientation;
    // The flag adds 4 to the number: 3 + 4 = 7. The comparisons below follow that sum, so (3,
    // false) is not above (2, true), as 3 < 6, and equal values are not greater.
    EXPECT_EQ(O(3, true).m_value, 7);
    EXPECT_EQ(O().m_value, 0);
    EXPECT_TRUE(O(3, true) > O(3, false));
    EXPECT_FALSE(O(3, false) > O(2, true));
    EXPECT_FALSE(O(1, false) > O(1, false));
}

// Overrides nothing but the pure operations: the defaults must come from the
// interface.
TEST(MfGdiIDeviceDriver, DefaultOperations)
{
    RecordingDriver driver;
    MfGdiDeviceContext dc;
    // The fractions are dropped towards zero: -1.9 becomes -1 and 100.99 becomes 100.
    driver.BezierToFLT4(dc, 1.9f, -1.9f, 0.5f, -0.5f, 100.99f, 3.0f);
    // Values outside the 32-bit range go to its nearest limit and NaN to 0; a plain cast of them
    // to int would be undefined in C++.
    driver.BezierToFLT4(dc, 3e10f, -3e10f, std::nanf(""), 0, 0, 0);
    MfGdiPalette palette;
    MfGdiRasterBitmap* b = driver.TakeDDBitmap(4, 2, 1, 1, nullptr, 0, palette, MfGdiRasterBitmap::Orientation());
    delete b;
    // The array is handed over with the call; the test deletes just the bitmap. The orientation
    // (1, true) is logged as 1 + 4 = 5, the last number of the line.
    b = driver.TakeDDBitmap(4, 2, 1, 1, new unsigned char[8](), 8, palette, MfGdiRasterBitmap::Orientation(1, true));
    delete b;
    CsString name;
    name.append("Embedded");
    EXPECT_FALSE(driver.RegisterFont(name, nullptr, 0));
    driver.UnregisterFont(name);
    driver.UnregisterFont(CsString());
    driver.MoveTo(dc, CsPoint<double>(1.5, 2));
    driver.LineTo(dc, CsPoint<double>(-3, 4.25));
    // The whole log is compared, which also shows that the font calls leave no line and that
    // MoveTo and LineTo keep the fractions BezierToFLT4 drops.
    EXPECT_EQ(driver.joined(), "BezierTo 1 -1 0 0 100 3\n"
                               "BezierTo 2147483647 -2147483648 0 0 0 0\n"
                               "CreateDDBitmap 4 2 1 1 null 0 0\n"
                               "CreateDDBitmap 4 2 1 1 bits 8 5\n"
                               "MoveTo 1.5 2\n"
                               "LineTo -3 4.25\n");
}

TEST(MfGdiRegion, CombineDispatchAndInequality)
{
    RecordingDriver driver;
    MfGdiDeviceContext dc;
    const rec::RecRegion other(CsRect<double>(5, 5, 20, 20));
    struct Case
    {
        // A plain integer, so that 6 and -1, outside the listed modes, can be tried as well; they
        // leave the region as it was. Mode 1 gives the overlap (5,5,10,10), 2 and 3 the box around
        // both, 5 the other region.
        int32_t mode;
        const char* result;
    } cases[] = {{0, "(0,0,10,10)"},  {1, "(5,5,10,10)"},  {2, "(0,0,20,20)"}, {3, "(0,0,20,20)"},
                 {4, "(0,0,10,10)"},  {5, "(5,5,20,20)"},  {6, "(0,0,10,10)"}, {-1, "(0,0,10,10)"}};
    for (const Case& c : cases)
    {
        // Combine changes the region it is called on, so every mode starts from a new one.
        rec::RecRegion r(CsRect<double>(0, 0, 10, 10));
        r.Combine(dc, other, static_cast<MfGdiRegion::CombineMode>(c.mode));
        EXPECT_EQ(r.describe(), c.result) << c.mode;
        EXPECT_EQ(r != other, !(r == other));
    }
    // Two separate objects with the same rectangle must compare as equal: the contents count, not
    // the identity.
    rec::RecRegion a(CsRect<double>(0, 0, 1, 1)), b(CsRect<double>(0, 0, 1, 1));
    EXPECT_FALSE(a != b);
    EXPECT_EQ(a.m_kind, 5);
}

}  // namespace mf_gdi_runs_and_bitmaps_test

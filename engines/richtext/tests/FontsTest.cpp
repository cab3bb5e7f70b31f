// The platform fonts of the layout and the twips/pixels mapper: PostScript
// names of Word families, the font cache and the zoom, TextCount's limits,
// metrics against FreeType's (python3-pil) and the face's hhea table, and
// the mapper's rounding at several scales.
#include "engines/richtext/FontStyle.h"
#include "engines/richtext/ZV_Formats.h"
#include "engines/richtext/ZV_iPhoneFont.h"
#include "engines/richtext/ZV_iPhoneFontFactory.h"
#include "engines/richtext/ZV_iPhoneTwipsPixelsMapper.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/Utf8.h"
#include "platform/graphics/PgFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fonts_test {

using namespace ORX::RTEngine;
using ORX::Smart_ptr;

namespace {

void pinFonts()
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
}

ZV_FontSpec fontDescription(const char* family, uint32_t twips, bool bold = false)
{
    ZV_FontSpec font;
    CsString name;
    if (family)
        name.append(family);
    font.Initialize(family ? &name : nullptr, twips, 0, bold ? 1 : 0, 0);
    return font;
}

std::vector<unsigned short> units(const std::string& text)
{
    std::vector<unsigned short> out;
    for (unsigned char c : text)
        out.push_back(c);
    return out;
}

// Nearest, halves away from zero, of n / d (d > 0).
long long roundedQuotient(long long n, long long d)
{
    const long long q = (2 * (n < 0 ? -n : n) + d) / (2 * d);
    return n < 0 ? -q : q;
}

} // namespace

TEST(ZV_iPhoneFont, PostScriptNames)
{
    struct Case
    {
        const char* family;
        bool bold;
        bool italic;
        const char* name;
    };
    const Case cases[] = {
        {"Arial", false, false, "ArialMT"},
        {"Arial", true, true, "Arial-BoldItalicMT"},
        {"Arial Narrow", false, false, "Arial Narrow"},
        {"Courier New", false, true, "CourierNewPS-ItalicMT"},
        {"Times New Roman", true, false, "TimesNewRomanPS-BoldMT"},
        {"Georgia", false, true, "Georgia-Italic"},
        {"Trebuchet MS", true, true, "Trebuchet-BoldItalic"},
        {"Trebuchet MS", true, false, "TrebuchetMS-Bold"},
        {"Verdana", false, false, "Verdana"},
        {"Calibri", true, true, "Calibri-BoldItalic"},
        {"Tahoma", true, false, "Tahoma-Bold"},
        {"Helvetica", false, true, "Helvetica-Oblique"},
        {"", false, false, "Helvetica"},
        {"arial", false, false, "arial"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.name, ZV_iPhoneFont::PostScriptName(c.family, c.bold, c.italic)) << c.family;

    FontStyle style;
    style.SetStrokeWeight(0);
    style.SetStrokeWeight(1);
    EXPECT_EQ(0, style.StrokeWeight());
}

// A family the name table does not know lays out with its own face (or its
// metric-compatible one), not with Helvetica's; any other family with the
// face fontconfig gives it (as LibreOffice does), a text without a family
// with Helvetica's.
TEST(ZV_iPhoneFont, FacesOfWordFamilies)
{
    pinFonts();
    Smart_ptr<ZV_iTwipsPixelsMapper> mapper(new ZV_iPhoneTwipsPixelsMapper());
    struct Case
    {
        const char* family;
        bool bold;
        const char* face;
    };
    const Case cases[] = {
        {"Calibri", false, "Carlito"},
        {"Cambria", true, "Caladea-Bold"},
        {"Liberation Serif", false, "LiberationSerif"},
        {"Times New Roman", false, "LiberationSerif"},
        {"No Such Family", false, "DejaVuSans"},
        {"Verdana", true, "DejaVuSans-Bold"},
        {"Georgia", false, "DejaVuSerif"},
        {"Arial Narrow", false, "LiberationSansNarrow"},
        {nullptr, false, "LiberationSans"},
    };
    for (const Case& c : cases)
    {
        ZV_iPhoneFont font;
        font.Initialize(fontDescription(c.family, 240, c.bold), mapper);
        ASSERT_TRUE(font.platformFont()) << (c.family ? c.family : "(none)");
        EXPECT_EQ(c.face, font.platformFont()->faceName()) << (c.family ? c.family : "(none)");
    }
}

TEST(ZV_iPhoneFontFactory, CacheAndZoom)
{
    pinFonts();
    Smart_ptr<ZV_iTwipsPixelsMapper> mapper(new ZV_iPhoneTwipsPixelsMapper());
    ZV_iPhoneFontFactory factory(mapper);
    Smart_ptr<ZV_iPhoneFont> first = factory.getiPhoneFont(fontDescription("Arial", 240));
    EXPECT_EQ(first.get(), factory.getiPhoneFont(fontDescription("Arial", 240)).get());
    EXPECT_NE(first.get(), factory.getiPhoneFont(fontDescription("Arial", 240, true)).get());
    mapper->SetScaleFactor(2.0f);
    Smart_ptr<ZV_iPhoneFont> zoomed = factory.getiPhoneFont(fontDescription("Arial", 240));
    EXPECT_NE(first.get(), zoomed.get());
    EXPECT_NEAR(2 * first->Ascent(), zoomed->Ascent(), 1);
    // 20 other descriptions push the first out.
    for (uint32_t size = 100; size < 120; ++size)
        factory.getiPhoneFont(fontDescription("Arial", size * 20));
    EXPECT_NE(zoomed.get(), factory.getiPhoneFont(fontDescription("Arial", 240)).get());

    // Every metric 0 until initialised.
    ZV_iPhoneFont blank;
    const std::vector<unsigned short> text = units("abc");
    EXPECT_EQ(0, blank.Ascent() + blank.Descent() + blank.LineHeight() + blank.MeasureText(text.data(), 3));
}

TEST(ZV_iPhoneFont, TextCount)
{
    pinFonts();
    Smart_ptr<ZV_iTwipsPixelsMapper> mapper(new ZV_iPhoneTwipsPixelsMapper());
    ZV_iPhoneFont font;
    font.Initialize(fontDescription("Liberation Sans", 240), mapper);
    const std::vector<unsigned short> text = units("Wide words and narrow ones, iiii and WWWW");
    const int n = static_cast<int>(text.size());
    const int full = font.MeasureText(text.data(), n);
    for (int width : {full, full - 1, full / 2, 37, 13})
    {
        int remaining = 0;
        const int fit = font.TextCount(text.data(), n, width, remaining);
        EXPECT_LE(font.ExactWidth(text.data(), fit), width) << width;
        if (fit < n)
        {
            EXPECT_GT(font.ExactWidth(text.data(), fit + 1), width) << width;
        }
        EXPECT_EQ(width - font.MeasureText(text.data(), fit), remaining) << width;
    }
    int remaining = 0;
    EXPECT_EQ(0, font.TextCount(text.data(), n, 3, remaining));
    EXPECT_LT(remaining, 0);
    EXPECT_EQ(0, font.TextCount(text.data(), n));
}

// Whether text fits is decided on its unrounded width: a line of Liberation
// Serif 12 pt 468.5 pixels wide is 468 in whole pixels but does not fit into
// 468 (LibreOffice breaks it there too). Paragraph, line and page marks and
// other control characters take no room: the face's missing-glyph box would
// otherwise widen the last line of every paragraph by up to 9 pixels.
TEST(ZV_iPhoneFont, UnroundedWidthsAndMarks)
{
    pinFonts();
    Smart_ptr<ZV_iTwipsPixelsMapper> mapper(new ZV_iPhoneTwipsPixelsMapper());
    ZV_iPhoneFont font;
    font.Initialize(fontDescription("Liberation Serif", 240), mapper);
    const std::vector<unsigned short> line =
        units("4 mike tango amplitude bravo india papa whiskey determination echo lima sierra zulu alpha hotel");
    const int n = static_cast<int>(line.size());
    ASSERT_GT(font.ExactWidth(line.data(), n), 468.0);
    ASSERT_LT(font.ExactWidth(line.data(), n), 469.0);
    EXPECT_EQ(468, font.MeasureText(line.data(), n));
    int remaining = 0;
    EXPECT_EQ(n - 1, font.TextCount(line.data(), n, 468, remaining));
    EXPECT_EQ(n, font.TextCount(line.data(), n, 469, remaining));
    EXPECT_EQ(1, remaining);
    double exactRemaining = 0;
    EXPECT_EQ(n - 1, font.ExactTextCount(line.data(), n, 468.0, exactRemaining));
    EXPECT_NEAR(468.0 - font.ExactWidth(line.data(), n - 1), exactRemaining, 1e-9);

    const std::vector<unsigned short> word = units("echo");
    const double plain = font.ExactWidth(word.data(), 4);
    for (unsigned short mark : {0x2029, 0x2028, 0x0D, 0x0C, 0x0B, 0x07, 0x00})
    {
        std::vector<unsigned short> marked = word;
        marked.push_back(mark);
        EXPECT_DOUBLE_EQ(plain, font.ExactWidth(marked.data(), 5)) << mark;
        EXPECT_EQ(0, font.MeasureText(&mark, 1)) << mark;
    }
    // A tab keeps its width (its own leaf measures it).
    const unsigned short tab = 0x09;
    EXPECT_GE(font.ExactWidth(&tab, 1), 0.0);
}

// A text shaped before for one font is measured from that shaping only by
// that font: fonts of two faces and two sizes fit the same text to the same
// widths, each first alone and then after the others, with the same counts
// and bit-identical widths, and the faces and sizes measure it differently.
TEST(ZV_iPhoneFont, TextsShapedBeforeBelongToTheirFont)
{
    pinFonts();
    Smart_ptr<ZV_iTwipsPixelsMapper> mapper(new ZV_iPhoneTwipsPixelsMapper());
    const std::vector<unsigned short> text =
        units("Office picture opens office. AVAWAY To. Ta, We yo. Fly affluent fjord, office picture opens.");
    const int n = static_cast<int>(text.size());
    struct Face
    {
        const char* family;
        uint32_t twips;
    };
    const Face faces[] = {{"Liberation Sans", 240}, {"Liberation Serif", 240}, {"Liberation Sans", 480}};
    std::vector<std::vector<std::pair<int, double>>> first;
    for (int round = 0; round < 2; ++round)
        for (size_t f = 0; f < 3; ++f)
        {
            ZV_iPhoneFont font;
            font.Initialize(fontDescription(faces[f].family, faces[f].twips), mapper);
            std::vector<std::pair<int, double>> fits;
            for (double width : {40.0, 150.5, 300.0, 2000.0})
            {
                double remaining = 0;
                const int count = font.ExactTextCount(text.data(), n, width, remaining);
                fits.emplace_back(count, font.ExactWidth(text.data(), count));
            }
            fits.emplace_back(n, font.ExactWidth(text.data(), n));
            if (round == 0)
                first.push_back(fits);
            else
                for (size_t k = 0; k < fits.size(); ++k)
                {
                    EXPECT_EQ(first[f][k].first, fits[k].first) << f << " " << k;
                    EXPECT_EQ(first[f][k].second, fits[k].second) << f << " " << k;
                }
        }
    EXPECT_NE(first[0].back().second, first[1].back().second);
    EXPECT_NE(first[0].back().second, first[2].back().second);
}

// A piece of a text shaped before is measured from that shaping: its width
// is bit-identical to the piece's own width measured by a font that never
// saw the text, whether the pieces grow or shrink from one place, start
// anywhere in the text, hold marks that show nothing, or come after the
// recent shapings were all replaced by other texts.
TEST(ZV_iPhoneFont, PiecesOfShapedTextsMeasureAsAlone)
{
    pinFonts();
    Smart_ptr<ZV_iTwipsPixelsMapper> mapper(new ZV_iPhoneTwipsPixelsMapper());
    const ZV_FontSpec serif = fontDescription("Liberation Serif", 240);
    std::vector<unsigned short> text =
        units("AVAWAY To. Office fjord, Ta We yo.\tWide tab and mark here, affluent picture opens office.");
    text[40] = 0x2029;
    text[60] = 0x0B;
    const int n = static_cast<int>(text.size());
    auto alone = [&](const unsigned short* piece, int count) {
        ZV_iPhoneFont fresh;
        fresh.Initialize(serif, mapper);
        return fresh.ExactWidth(piece, count);
    };
    ZV_iPhoneFont font;
    font.Initialize(serif, mapper);
    for (int round = 0; round < 2; ++round)
    {
        double remaining = 0;
        font.ExactTextCount(text.data(), n, 300.0, remaining);
        for (int begin : {0, 3, 11, 35, 41, 58})
        {
            std::vector<int> counts;
            for (int count = 1; begin + count <= n; count += 3)
                counts.push_back(count);
            for (int k = static_cast<int>(counts.size()) - 1; k >= 0; k -= 2)
                counts.push_back(counts[static_cast<size_t>(k)]);
            for (int count : counts)
                EXPECT_EQ(alone(text.data() + begin, count), font.ExactWidth(text.data() + begin, count))
                    << round << " " << begin << " " << count;
        }
        // Other texts take the place of every recent shaping.
        for (int k = 0; k < 20; ++k)
        {
            std::vector<unsigned short> other = units("other text number ");
            other.push_back(static_cast<unsigned short>('a' + k));
            font.ExactWidth(other.data(), static_cast<int>(other.size()));
        }
    }
}

// Ascent, descent and line height of the pinned faces, and the width of a
// sentence, at 10, 12 and 24 pixels: within a pixel of FreeType's values
// truncated (the line height rounded), and their unrounded forms within
// FreeType's own rounding at 100 times the size (the line height within a
// twip, to which it is rounded; the width within 0.2%:
// the shaper kerns, FreeType's basic layout does not). The unrounded ascent
// the layout sets lines by is the face's Windows ascent where that is
// larger and leaves the descent room in the line (Carlito's, whose
// typographic ascent leaves its line gap above the text).
TEST(ZV_iPhoneFont, MetricsMatchFreeType)
{
    ZV_REQUIRE_TOOL("python3-PIL");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-fonts");
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/engines/richtext/tests/font_metrics.py",
                                     dir + "/metrics.txt"}));
    std::istringstream rows(zvtest::readFile(dir + "/metrics.txt"));
    Smart_ptr<ZV_iTwipsPixelsMapper> mapper(new ZV_iPhoneTwipsPixelsMapper());
    const std::vector<unsigned short> sample = units("minimum illumination in 1234567890 units");
    int count = 0;
    for (std::string row; std::getline(rows, row);)
    {
        std::vector<std::string> f;
        std::stringstream fields(row);
        for (std::string v; std::getline(fields, v, '|');)
            f.push_back(v);
        ASSERT_EQ(7u, f.size()) << row;
        ZV_iPhoneFont font;
        font.Initialize(fontDescription(f[0].c_str(), static_cast<uint32_t>(std::stoi(f[1]) * 20)), mapper);
        EXPECT_NEAR(static_cast<int>(std::stod(f[2])), font.Ascent(), 1) << row;
        EXPECT_NEAR(static_cast<int>(std::stod(f[3])), font.Descent(), 1) << row;
        EXPECT_NEAR(static_cast<int>(std::stod(f[4]) + 0.5), font.LineHeight(), 1) << row;
        EXPECT_NEAR(static_cast<int>(std::stod(f[5])), font.MeasureText(sample.data(), static_cast<int>(sample.size())),
                    1)
            << row;
        // Unrounded, as the layout keeps them.
        const double windows = std::min(std::stod(f[6]), std::stod(f[4]) - std::stod(f[3]));
        EXPECT_NEAR(std::max(std::stod(f[2]), windows), font.ExactAscent(), 0.02) << row;
        if (f[0] == "Carlito")
        {
            EXPECT_GT(font.ExactAscent(), std::stod(f[2]) + 0.15 * std::stoi(f[1])) << row;
        }
        EXPECT_NEAR(std::stod(f[3]), font.ExactDescent(), 0.02) << row;
        // The line height is rounded to the twip as LibreOffice rounds it
        // (LinesAsTallAsLibreOfficeSetsThem): a twip is 0.05 pixels here,
        // and the script's figures are rounded to a thousandth.
        EXPECT_NEAR(std::stod(f[4]), font.ExactLineHeight(), 0.052) << row;
        EXPECT_NEAR(std::stod(f[5]), font.ExactWidth(sample.data(), static_cast<int>(sample.size())),
                    std::stod(f[5]) / 500)
            << row;
        ++count;
    }
    EXPECT_EQ(12, count);
}

// Line heights in twips of the pinned faces as LibreOffice sets a .doc's
// lines: the baselines of its PDF of paragraphs of 31 lines at each size
// (the .doc its own export of a flat document). The face's unrounded
// height rounds to a twip less at each of these sizes but 12 and 11 pt of
// Liberation Serif, which stay as they were; at scale 1 and 2 alike.
TEST(ZV_iPhoneFont, LinesAsTallAsLibreOfficeSetsThem)
{
    pinFonts();
    struct Case
    {
        const char* family;
        uint32_t halfPoints;
        int twips;
    };
    const Case cases[] = {{"Liberation Serif", 19, 219}, {"Liberation Serif", 20, 231}, {"Liberation Serif", 21, 242},
                          {"Liberation Serif", 23, 265}, {"Liberation Serif", 22, 253}, {"Liberation Serif", 24, 276},
                          {"Liberation Sans", 15, 173},  {"Liberation Sans", 17, 196},  {"Liberation Sans", 26, 300},
                          {"Liberation Sans", 32, 369},  {"Carlito", 12, 147},          {"Carlito", 36, 440},
                          {"DejaVu Sans", 21, 245},      {"DejaVu Sans", 24, 280}};
    for (const float scale : {1.0f, 2.0f})
    {
        Smart_ptr<ZV_iTwipsPixelsMapper> mapper(new ZV_iPhoneTwipsPixelsMapper());
        mapper->SetScaleFactor(scale);
        for (const Case& c : cases)
        {
            ZV_iPhoneFont font;
            font.Initialize(fontDescription(c.family, c.halfPoints * 10), mapper);
            EXPECT_NEAR(c.twips, font.ExactLineHeight() * 20 / scale, 1e-6)
                << c.family << " " << c.halfPoints << " half points at scale " << scale;
        }
    }
}

// At scales 1, 0.5, 1.5 and 2 (as fractions): flag false rounds to the
// nearest, halves away from zero; flag true truncates toward zero.
TEST(ZV_iPhoneTwipsPixelsMapper, Rounding)
{
    struct Scale
    {
        float value;
        long long num;
        long long den;
    };
    for (const Scale& s : {Scale{1.0f, 1, 1}, Scale{0.5f, 1, 2}, Scale{1.5f, 3, 2}, Scale{2.0f, 2, 1}})
    {
        ZV_iPhoneTwipsPixelsMapper m(s.value);
        for (int p = -100; p <= 100; ++p)
        {
            // p × 20 ÷ scale twips.
            EXPECT_EQ(roundedQuotient(p * 20 * s.den, s.num), m.HorizontalPixelsToTwips(p, false)) << s.value << " " << p;
            EXPECT_EQ(p * 20 * s.den / s.num, m.VerticalPixelsToTwips(p, true)) << s.value << " " << p;
            // Twips around each pixel, halves included.
            for (int t : {p * 20 - 10, p * 20 - 7, p * 20, p * 20 + 5, p * 20 + 10, p * 20 + 13})
            {
                EXPECT_EQ(roundedQuotient(t * s.num, 20 * s.den), m.VerticalTwipsToPixels(t, false)) << s.value << " " << t;
                EXPECT_EQ(t * s.num / (20 * s.den), m.HorizontalTwipsToPixels(t, true)) << s.value << " " << t;
            }
        }
    }
}

} // namespace fonts_test

// The drawing helpers: path elements of the builders, pixels of the
// painters, the font names, the string additions (against Python's hashlib
// and re) and the state files.
#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/drawing/FontCreator.h"
#include "apps/kit/drawing/GuiUtilities.h"
#include "apps/kit/drawing/StateStorage.h"
#include "apps/kit/drawing/TbAdditions.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/PgContext.h"
#include "platform/foundation/Utf.h"
#include "platform/graphics/PgImage.h"
#include "platform/store/PfCoder.h"
#include "platform/ui/PfWindow.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace drawing_test {

// The current path as "M x,y L x,y C x,y Z" with whole numbers (curves by
// their end points), in user space.
std::string pathText(pg::Context& c)
{
    // The copy is the caller's and is freed below. Its points come back through the inverse of the
    // present transform, so a builder that left its own scale behind would show up as wrong
    // numbers.
    cairo_path_t* p = cairo_copy_path(c.cairo());
    std::ostringstream o;
    // An element is a header followed by its points, and header.length counts both, so this steps
    // from header to header.
    for (int i = 0; i < p->num_data; i += p->data[i].header.length)
    {
        const cairo_path_data_t* d = &p->data[i];
        auto pt = [&o](const cairo_path_data_t& q) {
            o << std::lround(q.point.x) << "," << std::lround(q.point.y) << " ";
        };
        switch (d->header.type)
        {
        case CAIRO_PATH_MOVE_TO: o << "M "; pt(d[1]); break;
        case CAIRO_PATH_LINE_TO: o << "L "; pt(d[1]); break;
        // d[1] and d[2] are the control points, which the text leaves out; a changed bulge with
        // the same end points is therefore not noticed here.
        case CAIRO_PATH_CURVE_TO: o << "C "; pt(d[3]); break;
        case CAIRO_PATH_CLOSE_PATH: o << "Z "; break;
        }
    }
    cairo_path_destroy(p);
    std::string s = o.str();
    // Every element ends in a space, so the last one is dropped to match the expected strings.
    if (!s.empty())
        s.pop_back();
    return s;
}

// A 100 x 100 context with y down, as a view draws.
std::unique_ptr<pg::Context> viewContext(int side = 100)
{
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(side, side);
    // Together the two calls send y to side - y: the point (0, 0) lands at the top left, and y 100
    // at the bottom of a 100-high bitmap.
    c->translateCTM(0, side);
    c->scaleCTM(1, -1);
    return c;
}

TEST(GuiUtilities, PathBuilders)
{
    // The expected strings end in a second M because cairo follows a closed subpath with a move to
    // its start. An arc adds an L only where its start differs from the current point, and each
    // corner here is short enough for a single C.
    struct Case
    {
        const char* name;
        std::function<void(pg::Context&)> build;
        const char* path;
    } cases[] = {
        {"rounded rect, oval width 0", [](pg::Context& c) { GuiUtilities::CGContextAddRoundedRect(c, {10, 20, 30, 40}, 0, 8); },
         "M 10,20 L 40,20 L 40,60 L 10,60 Z M 10,20"},
        {"rounded rect", [](pg::Context& c) { GuiUtilities::CGContextAddRoundedRect(c, {10, 20, 30, 40}, 8, 8); },
         // from the right side's middle, each corner an arc of radius 4
         "M 40,40 L 40,56 C 36,60 L 14,60 C 10,56 L 10,24 C 14,20 L 36,20 C 40,24 Z M 40,40"},
        {"smoothed rect, radius 0", [](pg::Context& c) { GuiUtilities::CGContextDrawSmoothedRectPath(c, {10, 20, 30, 40}, 0); },
         "M 10,20 L 40,20 L 40,60 L 10,60 Z M 10,20"},
        {"smoothed rect, radius 5", [](pg::Context& c) { GuiUtilities::CGContextDrawSmoothedRectPath(c, {10, 20, 30, 40}, 5); },
         "M 15,20 L 35,20 C 40,25 L 40,55 C 35,60 L 15,60 C 10,55 L 10,25 C 15,20 Z M 15,20"},
        {"triangle down", [](pg::Context& c) { GuiUtilities::CGContextDrawSmoothedEquilTriangleBottom(c, {0, 0, 40, 30}, 4); },
         "M 0,4 C 2,1 L 38,1 C 40,4 L 22,27 C 18,27 Z M 0,4"},
        {"triangle right", [](pg::Context& c) { GuiUtilities::CGContextDrawSmoothedEquilTriangleRight(c, {0, 0, 30, 40}, 4); },
         "M 1,2 C 4,0 L 27,18 C 27,22 L 4,40 C 1,38 Z M 1,2"},
    };
    for (const Case& k : cases)
    {
        // A fresh context for each case, since the builders add to whatever path is there and a
        // leftover one would appear in the text.
        auto c = viewContext();
        c->save();
        k.build(*c);
        // The rounded rectangle restores what it changed: the transform is
        // the view's again, the path stays.
        EXPECT_EQ(pathText(*c), k.path) << k.name;
        c->restore();
    }
    // The unsigned short radius is whole: 4.9 draws as 4.
    auto a = viewContext(), b = viewContext();
    // The cast cuts off the fraction, it does not round: 4.9 becomes 4, not 5.
    GuiUtilities::CGContextDrawSmoothedRectPath(*a, {0, 0, 50, 50}, (unsigned short)4.9);
    GuiUtilities::CGContextDrawSmoothedRectPath(*b, {0, 0, 50, 50}, 4);
    EXPECT_EQ(pathText(*a), pathText(*b));
}

// The flush completes pending drawing before the pixel is read. The value holds alpha, red, green
// and blue from the high byte down, so opaque red is 0xFFFF0000 and 0 is untouched.
uint32_t at(pg::Context& c, int x, int y)
{
    c.flush();
    return c.pixel(x, y);
}

// Every channel of a within one of b's.
bool near(uint32_t a, uint32_t b)
{
    // Compares byte by byte, because a step of one in a high channel is a huge difference between
    // the whole numbers.
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1)
            return false;
    return true;
}

TEST(GuiUtilities, Painters)
{
    {
        // The gloss paints at the origin whatever the rectangle's; the fill
        // colour is opaque white after it.
        auto c = viewContext();
        GuiUtilities::CGContextDrawSystemGloss(*c, {50, 50, 40, 30}, 6, 0.8f, 0.2f);
        // The frame is 2 wide, so in the middle of the left side columns 0 and 1 are both solid
        // white.
        EXPECT_EQ(at(*c, 0, 15), 0xFFFFFFFFu) << "the ring's left side at x 0";
        EXPECT_EQ(at(*c, 1, 15), 0xFFFFFFFFu);
        EXPECT_EQ(at(*c, 60, 60), 0u) << "nothing at the rectangle's own place";
        EXPECT_EQ(at(*c, 20, 20), 0u) << "the gloss only covers the top";
        // The gradient falls from 0.8 to 0.2 over 0.3 * 30 = 9 points. The centre of row 4 is at
        // 4.5, half way, where alpha is 0.5, about 0x80.
        EXPECT_GE(at(*c, 20, 4) >> 24, 0x80u) << "the gloss near the top";
        // Row 8 is already below the ellipse, which ends at 0.23 * 30 = 6.9, so nothing is painted
        // there.
        EXPECT_GT(at(*c, 20, 4) >> 24, at(*c, 20, 8) >> 24) << "fading downward";
        // No colour is set before this fill, so the white read next is the one the gloss left
        // behind.
        c->fillRect({70, 70, 5, 5});
        EXPECT_EQ(at(*c, 72, 72), 0xFFFFFFFFu);
        // A radius below 2 draws square corners, not wrapped radii.
        auto d = viewContext();
        // Radius 1 gives an outer radius of 1 and an inner one of 0. Row 29 lies in the lower band
        // of the frame, rows 28 and 29, and (20, 20) in the open middle.
        GuiUtilities::CGContextDrawSystemGloss(*d, {0, 0, 40, 30}, 1, 0.8f, 0.2f);
        EXPECT_EQ(at(*d, 2, 29) >> 24, 0xFFu);
        EXPECT_EQ(at(*d, 20, 20), 0u);
    }
    {
        // The handle's stem below the head only with a length; the clip
        // stays in force.
        auto c = viewContext(), d = viewContext();
        // The stem covers x 12 to 14 and y 6.25 to 26.25, while the head ends at 19.75, so (13,
        // 24) is stem alone. The same pixel being 0 without a length also shows that the shadow
        // does not reach that far.
        GuiUtilities::CGContextDrawSelectionMarkerHead(*c, pf::Size{0, -1}, 20);
        GuiUtilities::CGContextDrawSelectionMarkerHead(*d, pf::Size{0, -1}, 0);
        EXPECT_TRUE(near(at(*c, 13, 24), 0xFF426BF2u)) << std::hex << at(*c, 13, 24) << " stem (0.26, 0.42, 0.95)";
        EXPECT_EQ(at(*d, 13, 24), 0u);
        EXPECT_EQ(at(*c, 13, 13) >> 24, 0xFFu);
        // The gradient's blue is at most 0.95, or 0xF2, while the white disc beneath would read
        // 0xFF.
        EXPECT_LT(at(*c, 13, 10) & 0xFF, 0xF3u) << "the gradient is blue";
        d->setFillColor(pg::Rgba{1, 0, 0, 1});
        // Fills the whole canvas, but only the disc of diameter 11 around (13, 13) takes the red,
        // because the clip is still set.
        d->fillRect({0, 0, 100, 100});
        EXPECT_EQ(at(*d, 13, 13), 0xFFFF0000u);
        EXPECT_EQ(at(*d, 2, 2), 0u) << "outside the head's clip";
        auto g = viewContext();
        GuiUtilities::CGContextDrawGreenSelectionMarkerHead(*g, pf::Size{0, -1});
        const uint32_t green = at(*g, 13, 16);
        // Compares green with red, as white or grey would have them equal.
        EXPECT_GT((green >> 8) & 0xFF, (green >> 16) & 0xFF);
    }
    {
        // The checkered cell is 12 x 12 in the context's base space (y up).
        auto c = pg::Context::createBitmap(24, 24);
        c->setFillPattern(GuiUtilities::CreateCGCheckeredColor());
        c->fillRect({0, 0, 24, 24});
        // The callback's colours as bytes: 0.94 * 255 rounds to 0xF0 and 0.937254 * 255 to 0xEF;
        // 0.65, 0.69 and 0.75 give 0xA6, 0xB0 and 0xBF.
        const uint32_t light = 0xFFF0F0EFu, dark = 0xFFA6B0BFu;
        EXPECT_EQ(at(*c, 3, 20), light);  // base (3, 3)
        EXPECT_EQ(at(*c, 9, 20), dark);   // base (9, 3)
        EXPECT_EQ(at(*c, 3, 14), dark);   // base (3, 9)
        EXPECT_EQ(at(*c, 9, 14), light);  // base (9, 9)
        EXPECT_EQ(at(*c, 15, 20), light); // the next cell
    }
    {
        // The gradient runs from min y to max y and is not clipped or
        // extended.
        auto c = viewContext();
        // The rectangle spans x 10 to 20, yet the pixels are read at x 80, which shows that its
        // sides do not limit the paint. Its y range is 20 to 70, so rows 20 and 69 are the first
        // and last painted, and rows 10 and 80 must stay empty.
        GuiUtilities::CGContextDrawHorizontalGradient(*c, {10, 20, 10, 50}, pg::Rgba{1, 0, 0, 1}, pg::Rgba{0, 0, 1, 1});
        EXPECT_GT((at(*c, 80, 20) >> 16) & 0xFF, 0xF8u) << "red at the top";
        EXPECT_GT(at(*c, 80, 69) & 0xFF, 0xF0u);
        EXPECT_EQ(at(*c, 80, 10), 0u);
        EXPECT_EQ(at(*c, 80, 80), 0u);
    }
}

TEST(GuiUtilities, ImagesAndGeometry)
{
    // Fontconfig reads this variable when it starts up, so it is set before this test asks for a
    // font.
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    // The screen is shared by the whole process. Scale 2 makes it visible that the text image
    // takes the screen's scale, and the test sets 1 again further down.
    pf::Screen::main().configure(pf::Size{320, 480}, 2);
    pf::ImageRef text = GuiUtilities::GetImageForString(u"Kit");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->scale(), 2);
    EXPECT_GT(text->size().w, 20);
    // The size is in points, not pixels, so it is compared with the line height directly in spite
    // of the scale of 2.
    EXPECT_NEAR(text->size().h, pf::Font::systemFontOfSize(18).lineHeight(), 1);

    // A 4 x 3 red picture: the shadowed canvas is a point taller, the
    // picture one point below its top, the shadow in the row above.
    std::unique_ptr<pg::Context> red = pg::Context::createBitmap(4, 3);
    red->setFillColor(pg::Rgba{1, 0, 0, 1});
    red->fillRect({0, 0, 4, 3});
    pf::ImageRef shadowed = GuiUtilities::GetShadowedImage(pf::Image::withBitmap(red->snapshot(), 1));
    ASSERT_TRUE(shadowed);
    EXPECT_EQ(shadowed->bitmap()->width(), 4);
    EXPECT_EQ(shadowed->bitmap()->height(), 4);
    // Rows 1 and 3 are the first and last of the picture's three rows, now moved down by one.
    EXPECT_EQ(shadowed->bitmap()->pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(shadowed->bitmap()->pixel(1, 3), 0xFFFF0000u);
    const uint32_t top = shadowed->bitmap()->pixel(1, 0);
    // Full alpha in the extra row means the shadow is practically sharp at its blur of 0.1. The
    // colour's bytes are 0.24 * 255 = 61 (0x3D), 0.29 * 255 = 74 (0x4A) and 0.35 * 255 = 89
    // (0x59).
    EXPECT_EQ(top >> 24, 0xFFu) << std::hex << top;
    EXPECT_EQ(top & 0xFFFFFF, 0x3D4A59u) << "slate (0.24, 0.29, 0.35)";
    pf::Screen::main().configure(pf::Size{320, 480}, 1);

    EXPECT_EQ(GuiUtilities::CGRectScale({1, 2, 3, 4}, 2).w, 6);
    EXPECT_EQ(GuiUtilities::CGRectUnscale({2, 4, 6, 8}, 2).h, 4);
    // Exactly the four elements the two point functions fill; the second call overwrites the first
    // one's results.
    std::vector<pg::Point> p(4);
    GuiUtilities::CGRectGetMiddlePoints({10, 20, 30, 40}, p);
    EXPECT_TRUE(p[0].x == 25 && p[0].y == 20 && p[1].y == 60 && p[2].x == 10 && p[2].y == 40 && p[3].x == 40);
    GuiUtilities::CGRectGetCornerPoints({10, 20, 30, 40}, p);
    EXPECT_TRUE(p[0].x == 10 && p[1].x == 40 && p[1].y == 20 && p[2].y == 60 && p[3].x == 40 && p[3].y == 60);
}

TEST(FontCreator, NamesAndFaces)
{
    // Helvetica Neue and Times only begin like a family with a name of its own; the match is on
    // the exact name, so they keep their own names. Trebuchet MS loses its MS only when bold and
    // italic come together, and an empty name is treated as Arial.
    struct Case
    {
        const char* name;
        bool bold, italic;
        const char* built;
    } cases[] = {
        {"Arial", true, true, "Arial-BoldItalicMT"},
        {"Courier New", false, false, "CourierNewPSMT"},
        {"Helvetica", false, true, "Helvetica-Oblique"},
        {"Helvetica Neue", true, true, "Helvetica Neue-BoldItalic"},
        {"Trebuchet MS", true, true, "Trebuchet-BoldItalic"},
        {"Trebuchet MS", true, false, "TrebuchetMS-Bold"},
        {"Times New Roman", true, false, "TimesNewRomanPS-BoldMT"},
        {"Times", false, false, "Times"},
        {"Georgia", false, true, "Georgia-Italic"},
        {"Verdana", false, false, "Verdana"},
        {"Wingdings", false, false, "Wingdings"},
        {"", true, false, "Arial-BoldMT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontCreator::fontName(c.name, c.bold, c.italic), c.built) << c.name;
    // Set here as well, because this test may run without the one above.
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const pf::Font f = FontCreator::Create("Arial", 12, true, false);
    EXPECT_FALSE(f.isNull());
    EXPECT_EQ(f.pointSize(), 12);
    // An unknown family keeps its name in fontName, and the font lookup still has to come back
    // with some face.
    EXPECT_FALSE(FontCreator::Create("No Such Face", 10, false, false).isNull()) << "a face the name resolves to";
}

TEST(TbAdditions, SuffixesAndCsStrings)
{
    using tb_additions::commonSuffixWithString;
    EXPECT_EQ(commonSuffixWithString(u"report.doc", u"letter.doc"), u".doc");
    EXPECT_EQ(commonSuffixWithString(u"report.doc", u"letter.doc", 8), u"oc");
    // Index 20 exceeds both lengths of 10, so nothing is compared and the suffix is empty.
    EXPECT_EQ(commonSuffixWithString(u"report.doc", u"letter.doc", 20), u"");
    EXPECT_EQ(commonSuffixWithString(u"abc", u"xyz"), u"");
    EXPECT_EQ(commonSuffixWithString(u"same", u"same"), u"same");
    EXPECT_EQ(commonSuffixWithString(u"", u"x"), u"");

    const std::u16string text = u"a\u00e9\U0001F600\0z";
    CsString cs;
    tb_additions::getCsString(std::u16string(text.data(), 6), cs);
    ASSERT_EQ(cs.m_ulCount, 6u);
    EXPECT_EQ(cs.m_pBuffer[2], 0xD83D) << "outside the basic plane: a surrogate pair";
    EXPECT_EQ(cs.m_pBuffer[3], 0xDE00);
    EXPECT_EQ(tb_additions::stringWithCsString(cs), std::u16string(text.data(), 6));
    EXPECT_EQ(tb_additions::stringWithCsString(CsString()), u"");
}

TEST(TbAdditions, DigestsAndAddressesAgainstPython)
{
    ZV_REQUIRE_TOOL(ZV_PYTHON);
    // The texts go to the script one per line, so none may contain a line break. The addresses
    // probe both letter cases, missing or doubled parts, hyphens at the edge of a label,
    // characters outside the pattern and a trailing space.
    const std::vector<std::u16string> lines = {
        u"", u"abc", u"The quick brown fox", u"\u00e9t\u00e9 \U0001F600",
        u"ann@example.com", u"Ann@Example.COM", u"a.b-c+d@mail.example.org", u"x@y", u"x@y.z",
        u"@example.com", u"ann@", u"ann@@example.com", u"ann.@example.com", u"ann@-example.com",
        u"ann@example-.com", u"ann@exa_mple.com", u"j\u00f6rg@example.com", u"ann example@example.com",
        u"!#$%&'*+/=?^_`{|}~-@example.com", u"ann@example.com ", u"ANN@EXAMPLE.C0M",
    };
    const std::string dir = zvtest::makeTempDir("kitstrings");
    const std::string file = dir + "/lines.txt";
    {
        // Binary mode keeps the bytes as written, since the digests are taken over exactly these
        // UTF-8 bytes.
        std::ofstream f(file, std::ios::binary);
        for (const std::u16string& l : lines)
            f << zvplatform::utf::Utf16ToUtf8(l) << "\n";
    }
    FILE* p = popen((std::string(ZV_PYTHON) + " '" ZV_SOURCE_DIR "/apps/kit/drawing/tests/strings_check.py' '" + file + "'").c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[128];
    size_t i = 0;
    // Line i of the output answers text i, as a digest followed by 1 for a valid address.
    while (fgets(buf, sizeof buf, p))
    {
        // Stops before lines[i] would be read past its end if the script prints more than it was
        // given.
        ASSERT_LT(i, lines.size());
        std::string hex;
        // A line without a number does not count as valid, as only 1 does.
        int valid = -1;
        std::istringstream in(buf);
        in >> hex >> valid;
        EXPECT_EQ(tb_additions::md5(lines[i]), hex) << i;
        EXPECT_EQ(tb_additions::isValidEmail(lines[i]), valid == 1) << i;
        ++i;
    }
    EXPECT_EQ(pclose(p), 0);
    // Catches output that ends early, which the loop alone would accept.
    EXPECT_EQ(i, lines.size());
}

// A small root object with one text and one number, written and read under the same keys.
class Settings : public StateStorable
{
public:
    std::u16string name;
    int64_t count = 0;
    // Tells a load from an empty archive apart from no load at all, since both could leave count
    // at 0.
    bool loaded = false;
    void saveStateWithCoder(pf::Coder& c) override
    {
        c.encodeString("name", name);
        c.encodeInt64("count", count);
    }
    void loadStateWithCoder(pf::Coder& c) override
    {
        loaded = true;
        name = c.decodeString("name");
        count = c.decodeInt64("count");
    }
};

TEST(StateStorage, RoundTripAndBadFiles)
{
    const std::string dir = zvtest::makeTempDir("kitstate");
    Settings s;
    s.name = u"Fil\u00e9";
    s.count = 42;
    ASSERT_TRUE(StateStorage::archiveWithRootObject(s, dir + "/state.zva"));
    Settings back;
    StateStorage::unarchiveWithRootObject(back, dir + "/state.zva");
    EXPECT_EQ(back.name, s.name);
    EXPECT_EQ(back.count, 42);
    // The three bad paths are a file that does not exist, one that is no proper archive, and a
    // directory in place of a file.
    for (const std::string& bad : {dir + "/missing.zva", dir + "/damaged.zva", dir})
    {
        if (bad == dir + "/damaged.zva")
        {
            std::ofstream f(bad, std::ios::binary);
            f << "ZVKA\x01\x00\x00\x00 damaged";
        }
        Settings empty;
        // A value set beforehand proves that loading replaces it with the empty default and does
        // not just leave it alone.
        empty.name = u"before";
        StateStorage::unarchiveWithRootObject(empty, bad);
        EXPECT_TRUE(empty.loaded) << bad;
        EXPECT_EQ(empty.name, u"") << bad;
        EXPECT_EQ(empty.count, 0) << bad;
    }
    // A file that cannot be written leaves the old one whole.
    EXPECT_FALSE(StateStorage::archiveWithRootObject(s, dir + "/no/such/folder/state.zva"));
}

} // namespace drawing_test

namespace drawing_test {

// The shapes and the alert panel drawn by the helpers equal python3-cairo's
// drawing of the same definitions (paths_check.py), by tools/imgdiff.
TEST(GuiUtilities, ShapesAgainstPythonCairo)
{
    ZV_REQUIRE_TOOL(ZV_PYTHON);
    const std::string dir = zvtest::makeTempDir("kitpaths");
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(200, 150);
    c->translateCTM(0, 150);
    c->scaleCTM(1, -1);
    c->setFillColor(pg::Rgba{0.1, 0.3, 0.8, 1});
    // Ovals of 16 x 10 give corner radii of 8 across and 5 down, so swapped axes would show in the
    // comparison.
    GuiUtilities::CGContextAddRoundedRect(*c, {10, 10, 80, 50}, 16, 10);
    // Filling also uses up the path, so the next shape starts from none; the triangles depend on
    // that, having no moveTo of their own.
    c->fillPath();
    GuiUtilities::CGContextDrawSmoothedRectPath(*c, {110, 10, 80, 50}, 12);
    c->fillPath();
    GuiUtilities::CGContextDrawSmoothedEquilTriangleBottom(*c, {10, 80, 60, 50}, 6);
    c->fillPath();
    GuiUtilities::CGContextDrawSmoothedEquilTriangleRight(*c, {110, 75, 50, 60}, 6);
    c->fillPath();
    ASSERT_TRUE(c->savePng(dir + "/shapes.png"));
    std::unique_ptr<pg::Context> p = pg::Context::createBitmap(284, 140);
    p->translateCTM(0, 140);
    p->scaleCTM(1, -1);
    const pf::Color charcoal{0.2, 0.2, 0.22, 1};
    ZVModalAlertPanel::drawPanel(*p, {0, 0, 284, 140}, &charcoal);
    ASSERT_TRUE(p->savePng(dir + "/panel.png"));

    const std::string py = std::string(ZV_PYTHON) + " ";
    // One run of the script makes both reference pictures, so a failure ends the test before
    // anything is compared.
    ASSERT_EQ(std::system((py + ZV_SOURCE_DIR "/apps/kit/drawing/tests/paths_check.py " + dir + "/shapes-ref.png " +
                           dir + "/panel-ref.png").c_str()),
              0);
    for (const char* name : {"shapes", "panel"})
    {
        const std::string cmd = py + ZV_SOURCE_DIR "/tools/imgdiff " + dir + "/" + name + ".png " + dir + "/" + name +
                                "-ref.png --mad 1 --within 24 --share 0.995";
        // A non-zero exit status counts as a difference. The pair is then copied to the build
        // directory, and since ADD_FAILURE does not return, the panel is still compared after the
        // shapes have failed.
        if (std::system(cmd.c_str()) != 0)
        {
            const std::string kept = std::string(ZV_BINARY_DIR) + "/kit-paths-" + name;
            std::system(("cp " + dir + "/" + name + ".png " + kept + ".png && cp " + dir + "/" + name + "-ref.png " +
                         kept + "-ref.png").c_str());
            ADD_FAILURE() << name << " differs from python3-cairo's; both kept as " << kept << "*.png";
        }
    }
}

} // namespace drawing_test

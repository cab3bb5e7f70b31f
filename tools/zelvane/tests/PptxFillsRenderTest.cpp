// zelvane ppt-render of a converted .pptx against LibreOffice's pictures of
// the same file (lo_presentation.py png, texts removed): page backgrounds
// and shapes, solid, transparent, linear gradients at 0, 45, 90, 180 and
// 270 degrees, radial gradients, pictures and lines
// (openxml/pptx/convert/tests/make_fill_decks.py makes fills.pptx); and
// against ppt-render of the .ppt LibreOffice makes of the same source.
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/base/tests/TestTools.h"

namespace pptx_fills_render_test {

namespace {

const std::string kData = ZV_SOURCE_DIR "/openxml/pptx/convert/tests/data/";

// The mean difference and share within bounds that tools/imgdiff prints;
// mask: a pixel rectangle left out, or empty.
std::string compare(const std::string& a, const std::string& b, int* status, const std::string& mask = "")
{
    std::vector<std::string> args = {a, b, "--mad", "6", "--within", "32", "--share", "0.97"};
    if (!mask.empty())
        args.insert(args.end(), {"--mask", mask});
    const HostResult diff = runImageDiff(args);
    *status = diff.status;
    return diff.out;
}

// Slide 9 of fills.pptx as make_fill_decks.py KIND changes it, drawn by us
// against LibreOffice's PNG at 960 pixels wide: within compare()'s bounds.
void expectSlide9AsLibreOffice(const std::string& kind)
{
    const std::string out = zvtest::makeTempDir("zvtest-pptx-fills-" + kind);
    const std::string deck = out + "/" + kind + ".pptx";
    const HostResult made = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/openxml/pptx/convert/tests/make_fill_decks.py", kind,
                                                   kData + "fills.pptx", deck});
    ASSERT_EQ(0, made.status) << made.out << made.err;
    const HostResult lo = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/engines/presentation/ppt/tests/lo_presentation.py",
                                                 "png", deck, out, "960", "--no-text", "--slides", "9"});
    ASSERT_EQ(0, lo.status) << lo.out << lo.err;
    const HostResult ours = runHost({"ppt-render", deck, out + "/ours", "--width", "960", "--no-comments"});
    ASSERT_EQ(0, ours.status) << ours.err;
    int status = 0;
    const std::string figures = compare(out + "/9.png", out + "/ours/slide-009.png", &status);
    EXPECT_EQ(0, status) << figures;
}

// fills.pptx as make_fill_decks.py KIND changes it, written to deck and
// saved as a .ppt as the screen saves a .pptx.
void saveSlide9DeckAsPpt(const std::string& kind, const std::string& deck, const std::string& saved)
{
    const HostResult made = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/openxml/pptx/convert/tests/make_fill_decks.py", kind,
                                                   kData + "fills.pptx", deck});
    ASSERT_EQ(0, made.status) << made.out << made.err;
    const HostResult edited = runHost({"prez-doc", deck, "--save", saved, "--type", "com.microsoft.powerpoint.ppt"});
    ASSERT_EQ(0, edited.status) << edited.err;
}

// Slide 9 of the saved .ppt, as LibreOffice draws it and as we draw it,
// against LibreOffice's picture of the deck: within compare()'s bounds.
void expectSavedSlide9AsLibreOffice(const std::string& out, const std::string& deck, const std::string& saved)
{
    const HostResult ours = runHost({"ppt-render", saved, out + "/ours", "--width", "960", "--no-comments"});
    ASSERT_EQ(0, ours.status) << ours.err;

    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const HostResult lo = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/engines/presentation/ppt/tests/lo_presentation.py",
                                                 "png", deck, out + "/pptx", "960", "--no-text", "--slides", "9", "+",
                                                 "png", saved, out + "/ppt", "960", "--no-text", "--slides", "9"});
    ASSERT_EQ(0, lo.status) << lo.out << lo.err;
    int status = 0;
    std::string figures = compare(out + "/pptx/9.png", out + "/ppt/9.png", &status);
    EXPECT_EQ(0, status) << "LibreOffice's picture of the .ppt: " << figures;
    figures = compare(out + "/pptx/9.png", out + "/ours/slide-009.png", &status);
    EXPECT_EQ(0, status) << "our picture of the .ppt: " << figures;
}

} // namespace

TEST(PptxFillsRender, BackgroundsAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string out = zvtest::makeTempDir("zvtest-pptx-fills");
    const std::string deck = kData + "fills.pptx";
    const HostResult lo = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/engines/presentation/ppt/tests/lo_presentation.py",
                                                 "png", deck, out, "960", "--no-text"});
    ASSERT_EQ(0, lo.status) << lo.out << lo.err;
    ASSERT_NE(std::string::npos, lo.out.find("pages 11")) << lo.out;
    const HostResult ours = runHost({"ppt-render", deck, out + "/ours", "--width", "960", "--no-comments"});
    ASSERT_EQ(0, ours.status) << ours.err;
    // The master's background under a solid shape with its line and a
    // half-transparent one (1); a solid background (2, with thin lines
    // of custom dashes, measured below); the gradient at 0 degrees under
    // shapes with gradients at 0, 45, 90, 180 and 270 degrees and a radial
    // one (3); the gradients at 45, 90, 180 and 270 degrees (4 to 7); the
    // radial background (8: a circle path, shaded round as LibreOffice
    // draws it); a picture background under two shapes filled with the
    // picture (9: each picture stretched over its own shape, upright, the
    // second one cropped); thick polylines (custom geometries) with each
    // join and arrowhead (11). A tiled picture (10): 16 pixels at
    // 472.813 %, the tiles centred on the page.
    const struct
    {
        int slide;
        const char* mask;
    } slides[] = {{1, ""}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {6, ""}, {7, ""}, {8, ""}, {9, ""},
                  {10, ""}, {11, ""}};
    for (const auto& s : slides)
    {
        char name[32];
        std::snprintf(name, sizeof name, "/ours/slide-%03d.png", s.slide);
        int status = 0;
        const std::string figures =
            compare(out + "/" + std::to_string(s.slide) + ".png", out + name, &status, s.mask);
        EXPECT_EQ(0, status) << "slide " << s.slide << ": " << figures;
    }
}

// Slide 2's lines of custom dashes (dots, dashes, long dashes, dash-dot),
// 960 pixels wide: along each line (the darkest row near 151, 264, 377 and
// 491) the share of its 800 pixels inked, ours within 0.05 of LibreOffice's
// (0.30, 0.67, 0.79, 0.53; ours 0.33, 0.66, 0.80, 0.52, drawn solid 0.99).
TEST(PptxFillsRender, CustomDashesAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("python3-PIL");
    const std::string out = zvtest::makeTempDir("zvtest-pptx-fills-dashes");
    const std::string deck = kData + "fills.pptx";
    const HostResult lo = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/engines/presentation/ppt/tests/lo_presentation.py",
                                                 "png", deck, out, "960", "--no-text", "--slides", "2"});
    ASSERT_EQ(0, lo.status) << lo.out << lo.err;
    const HostResult ours = runHost({"ppt-render", deck, out + "/ours", "--width", "960", "--no-comments"});
    ASSERT_EQ(0, ours.status) << ours.err;
    const char* const inked = "import sys\n"
                              "from PIL import Image\n"
                              "def shares(path):\n"
                              "    im = Image.open(path).convert('L')\n"
                              "    out = []\n"
                              "    for y0 in (151, 264, 377, 491):\n"
                              "        y = min(range(y0 - 8, y0 + 9), key=lambda y: sum(im.getpixel((x, y)) for x in range(80, 880, 7)))\n"
                              "        out.append(sum(im.getpixel((x, y)) < 133 for x in range(70, 870)) / 800.0)\n"
                              "    return out\n"
                              "a, b = shares(sys.argv[1]), shares(sys.argv[2])\n"
                              "print(' '.join('%.2f/%.2f' % p for p in zip(a, b)))\n"
                              "sys.exit(0 if all(abs(x - y) <= 0.05 for x, y in zip(a, b)) else 1)\n";
    const HostResult r = runProgram(ZV_PYTHON, {"-c", inked, out + "/2.png", out + "/ours/slide-002.png"});
    EXPECT_EQ(0, r.status) << r.out << r.err;
}

// Slide 9 with what the second picture's crop leaves out in magenta
// (make_fill_decks.py crop): drawn whole, its magenta frame shows (93.62 %
// within 32); cropped, the picture's middle fills the shape (99.72 %).
TEST(PptxFillsRender, CroppedPictureAsLibreOfficeDrawsIt)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    expectSlide9AsLibreOffice("crop");
}

// Slide 9 with duotone pictures (make_fill_decks.py duotone): the
// background between two colours, the first shape between a theme colour
// and white, the second shape (the same picture) in its own colours. Drawn
// without the duotone: 86.6 mean, 10.5 % within 32; with it 1.0 and 99.8 %.
TEST(PptxFillsRender, DuotonePicturesAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    expectSlide9AsLibreOffice("duotone");
}

// The same deck saved as a .ppt (as the screen saves a .pptx), which has no
// duotone: its pictures are kept recoloured, a copy beside the picture the
// second shape still shows in its own colours. LibreOffice's picture of
// that .ppt and ours against LibreOffice's of the .pptx. Saved in the
// pictures' own colours: 58.6 / 28.4 / 86.5 mean, 10.6 % within 32 in both.
TEST(PptxFillsRender, DuotonePicturesSavedIntoPptRecoloured)
{
    const std::string out = zvtest::makeTempDir("zvtest-pptx-fills-duotone-ppt");
    const std::string deck = out + "/duotone.pptx", saved = out + "/duotone.ppt";
    ASSERT_NO_FATAL_FAILURE(saveSlide9DeckAsPpt("duotone", deck, saved));
    // The deck's two pictures and two recoloured copies (the background's
    // and the first shape's); the second shape keeps picture 1.
    const HostResult copy = runHost({"ppt-open", saved});
    ASSERT_EQ(0, copy.status) << copy.err;
    EXPECT_NE(std::string::npos, copy.out.find("\npicture 2 6 109\npicture 3 6 ")) << copy.out;
    EXPECT_NE(std::string::npos, copy.out.find("\npicture 4 6 ")) << copy.out;
    EXPECT_EQ(std::string::npos, copy.out.find("\npicture 5 ")) << copy.out;
    expectSavedSlide9AsLibreOffice(out, deck, saved);
}

// Slide 9 with an ellipse filled with a picture and a cropped picture cut
// to an ellipse (make_fill_decks.py shapes), saved as a .ppt: LibreOffice's
// picture of the .ppt, and ours, against LibreOffice's of the .pptx. Both
// were saved as pictures of their own (a picture id, the crop), which
// LibreOffice draws as rectangular pictures (4.1 mean, 96.7 % within 32):
// the ellipse takes only the fill's picture, the crop a cropped copy.
TEST(PptxFillsRender, ShapesFilledWithPicturesSavedIntoPptAsShapes)
{
    const std::string out = zvtest::makeTempDir("zvtest-pptx-fills-shapes-ppt");
    const std::string deck = out + "/shapes.pptx", saved = out + "/shapes.ppt";
    ASSERT_NO_FATAL_FAILURE(saveSlide9DeckAsPpt("shapes", deck, saved));
    expectSavedSlide9AsLibreOffice(out, deck, saved);
}

// Patterns (make_fill_decks.py pattern: a shape of slide 1 filled with
// dark downward diagonals, the background of slide 2 with small checks),
// saved as a .ppt: ours of the .ppt against LibreOffice's, and of the .pptx
// against LibreOffice's .ppt. The shape's pattern was laid at one device
// unit a pixel, its stripes blurred into one colour (8.0 / 6.1 / 2.6 mean,
// 90.2 % within 40); the background's was saved without its picture, and
// drawn white by us, the master's by LibreOffice. Now 0.2 and 2.2 mean.
TEST(PptxFillsRender, PatternsSavedIntoPptAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string out = zvtest::makeTempDir("zvtest-pptx-patterns");
    const std::string deck = out + "/pattern.pptx", saved = out + "/pattern.ppt";
    const HostResult made = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/openxml/pptx/convert/tests/make_fill_decks.py",
                                                   "pattern", kData + "fills.pptx", deck});
    ASSERT_EQ(0, made.status) << made.out << made.err;
    const HostResult edited = runHost({"prez-doc", deck, "--save", saved, "--type", "com.microsoft.powerpoint.ppt"});
    ASSERT_EQ(0, edited.status) << edited.err;
    const HostResult lo = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/engines/presentation/ppt/tests/lo_presentation.py",
                                                 "png", saved, out + "/lo", "960", "--no-text", "--slides", "1,2"});
    ASSERT_EQ(0, lo.status) << lo.out << lo.err;
    for (const std::string& file : {saved, deck})
    {
        const std::string ours = out + (file == saved ? "/ppt" : "/pptx");
        const HostResult drawn = runHost({"ppt-render", file, ours, "--width", "960", "--no-comments"});
        ASSERT_EQ(0, drawn.status) << drawn.err;
        for (const char* slide : {"1", "2"})
        {
            int status = 0;
            const std::string figures =
                compare(out + "/lo/" + slide + ".png", ours + "/slide-00" + slide + ".png", &status);
            EXPECT_EQ(0, status) << file << ", slide " << slide << ": " << figures;
        }
    }
}

// Slide 9 with its pictures' colour effects (make_fill_decks.py grey and
// lum) against LibreOffice's. Drawn in their own colours: greys and black
// and white 14.0 / 10.7 / 21.3 mean, 80.1 % within 32, brightness and
// contrast 8.6 / 11.3 / 11.6, 82.2 %; now each 0.3 and 99.7 %.
TEST(PptxFillsRender, PictureColourEffectsAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    for (const char* kind : {"grey", "lum"})
    {
        SCOPED_TRACE(kind);
        expectSlide9AsLibreOffice(kind);
    }
}

// Slide 11's thick polylines (5.67 mm wide) joined mitred, round and
// bevelled, 960 pixels wide: the corner at each one's apex against
// LibreOffice's. Every pen joined mitred left 6.17 / 94.11 % (round) and
// 8.75 / 92.63 % (bevel) on the red mean and the share within 32.
TEST(PptxFillsRender, LineJoinsAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string out = zvtest::makeTempDir("zvtest-pptx-joins");
    const std::string deck = kData + "fills.pptx";
    const HostResult lo = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/engines/presentation/ppt/tests/lo_presentation.py",
                                                 "png", deck, out, "960", "--no-text", "--slides", "11"});
    ASSERT_EQ(0, lo.status) << lo.out << lo.err;
    const HostResult ours = runHost({"ppt-render", deck, out + "/ours", "--width", "960", "--no-comments"});
    ASSERT_EQ(0, ours.status) << ours.err;
    const struct
    {
        const char* join;
        const char* crop;
        const char* mad;
        const char* share;
    } corners[] = {
        {"miter", "115,50,185,100", "5.1", "0.942"},
        {"round", "418,50,488,100", "5.3", "0.942"},
        {"bevel", "720,50,790,100", "5.0", "0.942"},
    };
    for (const auto& c : corners)
    {
        const HostResult diff = runImageDiff({out + "/11.png", out + "/ours/slide-011.png", "--crop", c.crop, "--mad",
                                              c.mad, "--within", "32", "--share", c.share});
        EXPECT_EQ(0, diff.status) << c.join << ": " << diff.out << diff.err;
    }
}

// The fill and line lines of the objects of each slide of a --shapes
// listing, prefixed by the slide's index.
std::vector<std::string> appearanceOf(const std::string& listing)
{
    std::vector<std::string> lines;
    std::istringstream in(listing);
    std::string line, slide;
    while (std::getline(in, line))
    {
        if (!line.empty() && line[0] != ' ')
            slide = line.rfind("slide ", 0) == 0 ? line.substr(6, line.find(' ', 6) - 6) : "";
        const size_t at = line.find_first_not_of(' ');
        if (!slide.empty() && at != std::string::npos &&
            (line.compare(at, 5, "fill ") == 0 || line.compare(at, 5, "line ") == 0))
            lines.push_back(slide + " " + line.substr(at));
    }
    return lines;
}

TEST(PptxFillsRender, AsTheSameSourceSavedAsPpt)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string out = zvtest::makeTempDir("zvtest-pptx-fills-ppt");
    const HostResult made = runProgram(
        ZV_PYTHON, {"-c", "import sys; sys.path.insert(0, '" ZV_SOURCE_DIR "/tools/testsupport'); import zvtools; "
                          "zvtools.convert('" + kData + "fills.fodp', 'ppt', '" + out + "')"});
    ASSERT_EQ(0, made.status) << made.out << made.err;
    const HostResult ppt = runHost({"ppt-render", out + "/fills.ppt", out + "/ppt", "--width", "960", "--no-comments"});
    ASSERT_EQ(0, ppt.status) << ppt.err;
    const HostResult ours =
        runHost({"ppt-render", kData + "fills.pptx", out + "/ours", "--width", "960", "--no-comments"});
    ASSERT_EQ(0, ours.status) << ours.err;
    // The solid background (2), the gradient at 270 degrees (7: the .fodp
    // gives the other gradients in its own terms, which the .pptx was then
    // set apart from) and the pictures (9: the .ppt's as picture shapes,
    // ours as shapes filled with the picture). The .ppt keeps no tile scale
    // (10) and no round shade (8: it shades the radial background in boxes).
    for (int n : {2, 7, 9})
    {
        char name[32];
        std::snprintf(name, sizeof name, "/slide-%03d.png", n);
        int status = 0;
        const std::string figures = compare(out + "/ppt" + name, out + "/ours" + name, &status);
        EXPECT_EQ(0, status) << "slide " << n << ": " << figures;
    }

    // Fills and lines of the objects as ppt-open lists them: the solid
    // shapes with their line and the half-transparent one, the lines'
    // weights, colours, joins and ends agree; the .ppt gives gradients a
    // colour and LibreOffice's dashes preset styles where the .pptx keeps
    // its stops and custom dashes, and its pictures draw from the picture
    // alone where ours fill with it too.
    const HostResult pptList = runHost({"ppt-open", out + "/fills.ppt", "--shapes"});
    const HostResult ourList = runHost({"pptx-open", kData + "fills.pptx", "--shapes"});
    ASSERT_EQ(0, pptList.status) << pptList.err;
    ASSERT_EQ(0, ourList.status) << ourList.err;
    const std::vector<std::string> theirs = appearanceOf(pptList.out), mine = appearanceOf(ourList.out);
    ASSERT_EQ(theirs.size(), mine.size());
    const std::vector<std::string> expected = {
        "0 fill 0 4472C4", "0 line 36000 1F3864 dash 0 join 2 ends 0/0", "0 fill 0 C00000", "0 line none"};
    EXPECT_EQ(expected, std::vector<std::string>(mine.begin(), mine.begin() + 4));
    size_t compared = 0;
    for (size_t i = 0; i < mine.size(); ++i)
    {
        const char slide = mine[i][0];
        if (slide == '0' || slide == '1' || mine[i].find(" ends ") != std::string::npos)
        {
            // Dashes aside: LibreOffice's .ppt turns them into preset styles.
            auto undashed = [](std::string text) {
                const size_t dash = text.find(" dash ");
                return dash == std::string::npos ? text : text.erase(dash, text.find(" join ") - dash);
            };
            EXPECT_EQ(undashed(theirs[i]), undashed(mine[i]));
            ++compared;
        }
    }
    EXPECT_LE(13u, compared);
}

} // namespace pptx_fills_render_test

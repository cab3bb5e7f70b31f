// zelvane ppt-render of presets.ppt (LibreOffice's .ppt of 74 preset shapes
// with moved handles, openxml/pptx/convert/tests/make_preset_decks.py) and
// of arrow-presets.ppt (the shapes whose OfficeArt geometry is not the
// DrawingML preset's, at their defaults and with moved handles) against
// LibreOffice's pictures of the same files, shape by shape: each shape's
// cell of the slide's 8 x 3 grid compared with tools/imgdiff.
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/base/tests/TestTools.h"

namespace ppt_presets_render_test {

namespace {

const int kWidth = 960;
const int kPerSlide = 24;

// The shape's name as the deck's script writes it, and the bounds its cell
// must keep: tools/imgdiff's mean absolute difference per channel and the
// share of pixels within 32, a margin over what was measured (in the
// comment). Outlines one pixel apart leave 2 to 5 on the mean; a handle
// read with the wrong meaning left 12 to 37 (the trapezoid upside down, the
// arrow callouts' boxes and heads, the sun's rays, the U-turn arrow drawn
// with DrawingML's outline).
struct Shape
{
    const char* name;
    double mad;
    double share;
};

const Shape kShapes[] = {
    {"rectangle", 4.0, 0.954}, // 2.42, 96.90 %
    {"round-rectangle", 4.5, 0.953}, // 2.83, 96.77 %
    {"ellipse", 3.2, 0.963}, // 1.88, 97.82 %
    {"diamond", 4.5, 0.953}, // 2.88, 96.78 %
    {"isosceles-triangle", 4.6, 0.952}, // 2.92, 96.69 %
    {"right-triangle", 6.2, 0.947}, // 4.17, 96.17 %
    {"parallelogram", 6.4, 0.940}, // 4.33, 95.48 %
    {"trapezoid", 7.0, 0.939}, // 4.75, 95.39 %
    {"hexagon", 4.4, 0.952}, // 2.74, 96.66 %
    {"octagon", 4.5, 0.953}, // 2.81, 96.81 %
    {"cross", 3.9, 0.956}, // 2.41, 97.05 %
    {"star5", 6.2, 0.942}, // 4.14, 95.69 %
    {"right-arrow", 5.0, 0.951}, // 3.24, 96.58 %
    {"pentagon-right", 6.6, 0.943}, // 4.47, 95.82 %
    {"cube", 8.4, 0.923}, // 5.85, 93.79 %
    {"can", 5.1, 0.966}, // 3.27, 98.08 %
    {"ring", 6.2, 0.937}, // 4.13, 95.17 %
    {"forbidden", 6.6, 0.933}, // 4.47, 94.84 %
    {"rectangular-callout", 4.7, 0.952}, // 2.98, 96.68 %
    {"round-rectangular-callout", 7.1, 0.936}, // 4.85, 95.09 %
    {"round-callout", 4.1, 0.957}, // 2.58, 97.23 %
    {"paper", 7.0, 0.939}, // 4.75, 95.44 %
    {"left-arrow", 5.8, 0.936}, // 3.88, 95.11 %
    {"down-arrow", 6.8, 0.938}, // 4.64, 95.25 %
    {"up-arrow", 3.4, 0.961}, // 2.02, 97.58 %
    {"left-right-arrow", 5.8, 0.934}, // 3.87, 94.91 %
    {"up-down-arrow", 4.3, 0.955}, // 2.65, 97.01 %
    {"lightning", 3.8, 0.958}, // 2.33, 97.25 %
    {"heart", 4.3, 0.956}, // 2.68, 97.09 %
    {"left-arrow-callout", 8.3, 0.933}, // 5.80, 94.80 %
    {"right-arrow-callout", 8.3, 0.923}, // 5.74, 93.77 %
    {"up-arrow-callout", 6.9, 0.933}, // 4.72, 94.80 %
    {"down-arrow-callout", 7.9, 0.910}, // 5.49, 92.47 %
    {"quad-bevel", 7.2, 0.927}, // 4.94, 94.21 %
    {"block-arc", 3.1, 0.964}, // 1.75, 97.88 %
    {"smiley", 5.6, 0.940}, // 3.70, 95.45 %
    {"vertical-scroll", 5.9, 0.937}, // 3.90, 95.18 %
    {"horizontal-scroll", 7.9, 0.926}, // 5.45, 94.10 %
    {"mso-spt101", 6.9, 0.932}, // 4.75, 94.68 %
    {"cloud-callout", 9.0, 0.918}, // 6.34, 93.32 %
    {"sun", 7.7, 0.925}, // 5.31, 94.03 %
    {"bracket-pair", 5.0, 0.956}, // 3.20, 97.07 %
    {"brace-pair", 5.7, 0.952}, // 3.75, 96.69 %
    {"line-callout-1", 8.0, 0.931}, // 5.50, 94.59 %
    {"line-callout-2", 5.2, 0.941}, // 3.41, 95.64 %
    {"bang", 8.1, 0.928}, // 5.64, 94.30 %
    {"flowchart-process", 6.9, 0.937}, // 4.70, 95.18 %
    {"flowchart-decision", 6.3, 0.944}, // 4.25, 95.87 %
    {"flowchart-data", 3.6, 0.963}, // 2.19, 97.78 %
    {"flowchart-predefined-process", 6.2, 0.934}, // 4.18, 94.90 %
    {"flowchart-internal-storage", 5.5, 0.926}, // 3.65, 94.06 %
    {"flowchart-document", 6.2, 0.948}, // 4.18, 96.30 %
    {"flowchart-multidocument", 6.6, 0.922}, // 4.47, 93.75 %
    {"flowchart-terminator", 6.6, 0.940}, // 4.48, 95.47 %
    {"flowchart-preparation", 6.0, 0.943}, // 3.98, 95.84 %
    {"flowchart-manual-input", 6.9, 0.937}, // 4.70, 95.15 %
    {"flowchart-manual-operation", 4.6, 0.947}, // 2.93, 96.22 %
    {"flowchart-connector", 3.9, 0.957}, // 2.40, 97.21 %
    {"flowchart-card", 3.8, 0.958}, // 2.30, 97.25 %
    {"flowchart-punched-tape", 6.1, 0.947}, // 4.09, 96.18 %
    {"flowchart-summing-junction", 4.8, 0.947}, // 3.08, 96.23 %
    {"flowchart-or", 6.8, 0.928}, // 4.58, 94.32 %
    {"flowchart-collate", 6.6, 0.935}, // 4.47, 94.96 %
    {"flowchart-sort", 6.4, 0.942}, // 4.31, 95.67 %
    {"flowchart-extract", 4.1, 0.955}, // 2.55, 96.99 %
    {"flowchart-merge", 4.3, 0.952}, // 2.71, 96.69 %
    {"flowchart-stored-data", 4.2, 0.956}, // 2.58, 97.11 %
    {"flowchart-delay", 6.2, 0.944}, // 4.18, 95.93 %
    {"flowchart-sequential-access", 4.2, 0.954}, // 2.64, 96.87 %
    {"flowchart-magnetic-disk", 6.1, 0.941}, // 4.07, 95.63 %
    {"flowchart-direct-access-storage", 6.9, 0.931}, // 4.71, 94.63 %
    {"flowchart-display", 7.2, 0.937}, // 4.96, 95.15 %
    {"flowchart-alternate-process", 3.8, 0.961}, // 2.29, 97.60 %
    {"flowchart-off-page-connector", 4.2, 0.955}, // 2.65, 96.99 %
};

// arrow-presets.ppt: each shape at its defaults, then with its handles
// moved (make_preset_decks.py's ARROWS). The old drawings from the DrawingML
// presets left 6 to 33 on the mean (the callouts' boxes and heads, the
// three-headed arrow's heads, the sun's rays, the U-turn's bend).
const Shape kArrows[] = {
    {"left-right-arrow-callout", 3.5, 0.956}, // 2.07, 97.13 %
    {"left-right-arrow-callout moved", 5.7, 0.951}, // 3.76, 96.61 %
    {"up-down-arrow-callout", 4.6, 0.952}, // 2.89, 96.77 %
    {"up-down-arrow-callout moved", 6.4, 0.941}, // 4.29, 95.68 %
    {"quad-arrow-callout", 5.5, 0.944}, // 3.65, 95.96 %
    {"quad-arrow-callout moved", 8.1, 0.929}, // 5.60, 94.40 %
    {"quad-arrow", 7.9, 0.924}, // 5.43, 93.95 %
    {"quad-arrow moved", 9.4, 0.918}, // 6.63, 93.31 %
    {"left-right-up-arrow", 4.7, 0.952}, // 2.97, 96.74 %
    {"left-right-up-arrow moved", 5.6, 0.946}, // 3.73, 96.15 %
    {"sun", 6.0, 0.940}, // 3.99, 95.56 %
    {"sun 9000", 9.0, 0.922}, // 6.27, 93.77 %
    {"mso-spt101", 4.9, 0.947}, // 3.36, 96.18 %
};

// Renders DECK with LibreOffice and with ppt-render and compares each
// shape's cell with its bounds.
void compareCells(const std::string& deck, const Shape* shapes, int count, const char* pages)
{
    const std::string out = zvtest::makeTempDir("zvtest-ppt-presets");
    const HostResult lo = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/engines/presentation/ppt/tests/lo_presentation.py",
                                                 "png", deck, out, std::to_string(kWidth), "--no-text"});
    ASSERT_EQ(0, lo.status) << lo.out << lo.err;
    ASSERT_NE(std::string::npos, lo.out.find(pages)) << lo.out;
    const HostResult ours = runHost({"ppt-render", deck, out + "/ours", "--width", std::to_string(kWidth)});
    ASSERT_EQ(0, ours.status) << ours.err;
    // The deck's grid: cells 3.4 cm wide and 5 cm high from 0.3 cm, on a
    // slide 28 cm wide.
    const double cm = kWidth / 28.0;
    for (int n = 0; n < count; ++n)
    {
        const int slide = n / kPerSlide + 1, i = n % kPerSlide;
        const double x0 = (0.3 + (i % 8) * 3.4) * cm, y0 = (0.3 + (i / 8) * 5) * cm;
        char crop[64], ourName[32], mad[16], share[16];
        std::snprintf(crop, sizeof crop, "%d,%d,%d,%d", int(x0), int(y0), int(x0 + 3.4 * cm), int(y0 + 5 * cm));
        std::snprintf(ourName, sizeof ourName, "/ours/slide-%03d.png", slide);
        std::snprintf(mad, sizeof mad, "%g", shapes[n].mad);
        std::snprintf(share, sizeof share, "%g", shapes[n].share);
        const HostResult diff = runImageDiff({out + "/" + std::to_string(slide) + ".png", out + ourName, "--crop", crop,
                                              "--mad", mad, "--within", "32", "--share", share});
        EXPECT_EQ(0, diff.status) << n << " " << shapes[n].name << ": " << diff.out << diff.err;
    }
}

} // namespace

TEST(PptPresetsRender, ShapesAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const int count = int(sizeof kShapes / sizeof kShapes[0]);
    ASSERT_EQ(74, count);
    compareCells(ZV_SOURCE_DIR "/openxml/pptx/convert/tests/data/presets.ppt", kShapes, count, "pages 4");
}

TEST(PptPresetsRender, ArrowsAndSunAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const int count = int(sizeof kArrows / sizeof kArrows[0]);
    ASSERT_EQ(13, count);
    compareCells(ZV_SOURCE_DIR "/openxml/pptx/convert/tests/data/arrow-presets.ppt", kArrows, count, "pages 1");
}

// The U-turn arrow of a .pptx keeps DrawingML's outline (its OfficeArt
// type draws another): presets.pptx's at its defaults (slide 2, cell 14 of
// the grid above) and shapes.pptx's with moved handles (slide 4, 2.8 x 2.6
// cm at 20.8, 8.2 cm) against LibreOffice's drawings of the .pptx files.
TEST(PptPresetsRender, UTurnArrowOfAPptxAsLibreOfficeDrawsIt)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const double cm = kWidth / 28.0;
    const struct
    {
        const char* deck;
        int slide;
        double x, y, w, h;
        const char* mad;
        const char* share;
    } cases[] = {
        {"presets.pptx", 2, 0.3 + 6 * 3.4, 5.3, 3.4, 5, "7.6", "0.931"}, // 5.27, 94.65 %
        {"shapes.pptx", 4, 20.6, 8.0, 3.2, 3.0, "12.0", "0.898"}, // 9.04, 91.32 % (outlines a pixel apart)
    };
    for (const auto& c : cases)
    {
        const std::string out = zvtest::makeTempDir("zvtest-pptx-uturn");
        const std::string deck = ZV_SOURCE_DIR "/openxml/pptx/convert/tests/data/" + std::string(c.deck);
        const HostResult lo =
            runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/engines/presentation/ppt/tests/lo_presentation.py", "png", deck, out,
                                   std::to_string(kWidth), "--no-text", "--slides", std::to_string(c.slide)});
        ASSERT_EQ(0, lo.status) << lo.out << lo.err;
        const HostResult ours = runHost({"ppt-render", deck, out + "/ours", "--width", std::to_string(kWidth)});
        ASSERT_EQ(0, ours.status) << ours.err;
        char crop[64], ourName[32];
        std::snprintf(crop, sizeof crop, "%d,%d,%d,%d", int(c.x * cm), int(c.y * cm), int((c.x + c.w) * cm),
                      int((c.y + c.h) * cm));
        std::snprintf(ourName, sizeof ourName, "/ours/slide-%03d.png", c.slide);
        const HostResult diff = runImageDiff({out + "/" + std::to_string(c.slide) + ".png", out + ourName, "--crop",
                                              crop, "--mad", c.mad, "--within", "32", "--share", c.share});
        EXPECT_EQ(0, diff.status) << c.deck << ": " << diff.out << diff.err;
    }
}

// The DrawingML presets that no OfficeArt shape type draws (a heptagon, a
// cloud, a chord ...: make_preset_decks.py's UNSHAPED on the first slide of
// a copy of presets.pptx) draw their own outlines, as LibreOffice draws the
// same .pptx: they became free-forms without paths, which showed nothing
// (left 19 to 108 on the mean, the corner tabs 2.3), and a .ppt saved
// from the .pptx held them so. The measured figures after the comment.
TEST(PptPresetsRender, PresetsWithoutAnOfficeArtTypeAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const Shape unshaped[] = {
        {"chord", 2.0, 0.975},                 // 1.16, 98.59 %
        {"mathEqual", 3.5, 0.955},             // 2.13, 96.87 %
        {"leftRightRibbon", 3.2, 0.960},       // 1.97, 97.62 %
        {"corner", 5.7, 0.945},                // 3.79, 96.06 %
        {"chartStar", 2.6, 0.960},             // 1.71, 97.37 %
        {"mathNotEqual", 5.0, 0.945},          // 3.33, 96.02 %
        {"plaqueTabs", 1.6, 0.980},            // 0.88, 99.06 %
        {"gear6", 4.5, 0.955},                 // 2.94, 96.77 %
        {"decagon", 3.9, 0.955},               // 2.51, 96.69 %
        {"mathMultiply", 3.2, 0.965},          // 1.95, 97.77 %
        {"round2DiagRect", 3.2, 0.960},        // 1.96, 97.26 %
        {"heptagon", 3.7, 0.960},              // 2.37, 97.26 %
        {"star10", 3.6, 0.960},                // 2.27, 97.13 %
        {"star12", 5.5, 0.945},                // 3.61, 95.89 %
        {"teardrop", 4.3, 0.955},              // 2.75, 97.00 %
        {"funnel", 6.0, 0.940},                // 3.94, 95.42 %
        {"round1Rect", 5.2, 0.945},            // 3.35, 95.65 %
        {"snip1Rect", 5.4, 0.945},             // 3.47, 96.14 %
        {"snip2DiagRect", 3.4, 0.960},         // 2.15, 97.25 %
        {"nonIsoscelesTrapezoid", 5.4, 0.945}, // 3.53, 96.09 %
        {"diagStripe", 4.1, 0.955},            // 2.65, 97.06 %
        {"cloud", 4.8, 0.950},                 // 3.09, 96.19 %
        {"frame", 9.0, 0.920},                 // 6.58, 93.26 %
        {"pieWedge", 5.1, 0.955},              // 3.34, 96.85 %
    };
    const int count = int(sizeof unshaped / sizeof unshaped[0]);
    ASSERT_EQ(kPerSlide, count);
    const std::string dir = zvtest::makeTempDir("zvtest-pptx-unshaped");
    const std::string deck = dir + "/unshaped.pptx";
    const HostResult made =
        runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/openxml/pptx/convert/tests/make_preset_decks.py", "unshaped",
                               ZV_SOURCE_DIR "/openxml/pptx/convert/tests/data/presets.pptx", deck});
    ASSERT_EQ(0, made.status) << made.err;
    compareCells(deck, unshaped, count, "pages 4");
}

// LibreOffice's .ppt of its own .pptx writes every shape with geoRight and
// geoBottom 0 beside vertices in 1/100 mm; the slide drawn blank, its text
// too, left 38.5 on the mean and 76 % within 32 over the slide, 100 to 190
// and 0 % in the title's and rectangle's boxes. Text included, the slide as
// LibreOffice draws the same .ppt.
TEST(PptPresetsRender, ShapesOfLibreOfficesPptxAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string out = zvtest::makeTempDir("zvtest-ppt-pptx-shapes");
    const std::string deck = ZV_SOURCE_DIR "/formats/officeart/render/tests/data/pptx_shapes.ppt";
    const HostResult lo = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/engines/presentation/ppt/tests/lo_presentation.py",
                                                 "png", deck, out, std::to_string(kWidth)});
    ASSERT_EQ(0, lo.status) << lo.out << lo.err;
    ASSERT_NE(std::string::npos, lo.out.find("pages 1")) << lo.out;
    const HostResult ours = runHost({"ppt-render", deck, out + "/ours", "--width", std::to_string(kWidth)});
    ASSERT_EQ(0, ours.status) << ours.err;
    const struct
    {
        const char* what;
        const char* crop; // empty: the whole slide
        const char* mad;
        const char* share;
    } cases[] = {
        {"slide", "", "2.5", "0.97"}, // 0.77, 99.24 %
        {"title", "68,28,892,113", "2.5", "0.97"}, // 0.90, 99.48 %
        {"rectangle", "480,172,823,309", "3.0", "0.95"}, // 1.19, 97.97 %
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> args = {out + "/1.png", out + "/ours/slide-001.png", "--mad", c.mad, "--within", "32",
                                         "--share", c.share};
        if (*c.crop)
        {
            args.push_back("--crop");
            args.push_back(c.crop);
        }
        const HostResult diff = runImageDiff(args);
        EXPECT_EQ(0, diff.status) << c.what << ": " << diff.out << diff.err;
    }
}

} // namespace ppt_presets_render_test

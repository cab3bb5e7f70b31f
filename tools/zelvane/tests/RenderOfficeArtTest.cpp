// zelvane render-officeart: one PNG per drawing, exit 2 with one line per
// failure for damaged files, and usage errors.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace render_office_art_test {

namespace {

bool exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

std::vector<char> readFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

} // namespace

TEST(RenderOfficeArt, WritesOnePicturePerDrawing)
{
    const std::string out = std::string(ZV_BINARY_DIR) + "/render-officeart-groups";
    const HostResult r = runHost({"render-officeart", std::string(ZV_SOURCE_DIR) + "/formats/officeart/tests/data/groups.ppt",
                                  out, "--width", "320"});
    EXPECT_EQ(r.status, 0) << r.err;
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(exists(out + "/drawing-" + std::to_string(i) + ".png")) << i;
    EXPECT_FALSE(exists(out + "/drawing-6.png"));

    const HostResult xls = runHost({"render-officeart", std::string(ZV_SOURCE_DIR) + "/formats/officeart/tests/data/shapes.xls",
                                    out + "-xls"});
    EXPECT_EQ(xls.status, 0) << xls.err;
    EXPECT_TRUE(exists(out + "-xls/drawing-1.png"));
}

TEST(RenderOfficeArt, BadInputAndUsage)
{
    const std::string dir = std::string(ZV_BINARY_DIR) + "/render-officeart-bad";
    ::mkdir(dir.c_str(), 0777);
    // A truncated copy of a workbook: exit 2 and one line on stderr.
    std::vector<char> bytes = readFile(std::string(ZV_SOURCE_DIR) + "/formats/officeart/tests/data/shapes.xls");
    bytes.resize(bytes.size() / 3);
    const std::string cut = dir + "/cut.xls";
    std::ofstream(cut, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    const HostResult r = runHost({"render-officeart", cut, dir + "/out"});
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(r.err.empty());
    EXPECT_EQ(runHost({"render-officeart", cut}).status, 2);
    EXPECT_EQ(runHost({"render-officeart", cut, dir, "--width", "0"}).status, 2);
    EXPECT_EQ(runHost({"render-officeart", dir + "/missing.ppt", dir}).status, 2);
}

// The slide of groups.ppt against LibreOffice's own picture of its source
// (groups.fodp) at 960 × 540: same placement, fills and background.
TEST(RenderOfficeArt, SlideLooksAsLibreOfficeDrawsIt)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string work = zvtest::makeTempDir("zvtest-render");
    ASSERT_FALSE(work.empty());
    const std::string png = zvtest::convertWithLibreOffice(
        std::string(ZV_SOURCE_DIR) + "/formats/officeart/tests/data/groups.fodp",
        "png:impress_png_Export:{\"PixelWidth\":{\"type\":\"long\",\"value\":\"960\"},"
        "\"PixelHeight\":{\"type\":\"long\",\"value\":\"540\"}}",
        work);
    ASSERT_FALSE(png.empty());
    const HostResult r = runHost({"render-officeart",
                                  std::string(ZV_SOURCE_DIR) + "/formats/officeart/tests/data/groups.ppt", work + "/ours"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Drawing 4 is the slide's.
    const HostResult diff =
        runImageDiff({png, work + "/ours/drawing-4.png", "--mad", "10", "--within", "48", "--share", "0.92"});
    EXPECT_EQ(diff.status, 0) << diff.out << diff.err;
}

// LibreOffice's .xls of its own .xlsx (formats/officeart/render/tests/data/
// xlsx_shape.xls, from make_pptx_shapes.py) writes its rectangle with
// geoRight and geoBottom 0 beside vertices in 1/100 mm: the sheet's drawing
// shows it, not an empty picture. A box inside the rectangle (6 x 3 cm at
// 1, 1 cm; at 400 pixels (10, 17) to (83, 74)) holds its fill #4472c4.
TEST(RenderOfficeArt, ShapeOfLibreOfficesXlsxIsDrawn)
{
    const std::string work = zvtest::makeTempDir("zvtest-render-xlsx-shape");
    ASSERT_FALSE(work.empty());
    const HostResult r = runHost({"render-officeart",
                                  std::string(ZV_SOURCE_DIR) + "/formats/officeart/render/tests/data/xlsx_shape.xls",
                                  work + "/ours", "--width", "400"});
    ASSERT_EQ(r.status, 0) << r.err;
    const HostResult solid = runProgram(
        ZV_PYTHON, {"-c", "import sys; from PIL import Image; Image.new('RGB', (400, 225), (0x44, 0x72, 0xc4)).save(sys.argv[1])",
                    work + "/fill.png"});
    ASSERT_EQ(solid.status, 0) << solid.err;
    // Drawn blank it left 187, 141, 59 on the mean and 0 % within 16.
    const HostResult diff = runImageDiff({work + "/fill.png", work + "/ours/drawing-2.png", "--crop", "20,25,75,65",
                                          "--mad", "3", "--within", "16", "--share", "0.99"});
    EXPECT_EQ(diff.status, 0) << diff.out << diff.err;
}

namespace {

// The five gradient rectangles of a copy of the fills fixture that
// make_shade_variants.py patched (with ARGS), drawn by LibreOffice and by us
// at 960 x 720, compared inside their edges.
void compareGradientVariants(const std::string& name, const std::vector<std::string>& args)
{
    const std::string source = std::string(ZV_SOURCE_DIR);
    const std::string work = zvtest::makeTempDir("zvtest-render-" + name);
    ASSERT_FALSE(work.empty());
    const std::string ppt = work + "/" + name + ".ppt";
    std::vector<std::string> make = {source + "/formats/officeart/render/tests/make_shade_variants.py", ppt};
    make.insert(make.end(), args.begin(), args.end());
    const HostResult made = runProgram(ZV_PYTHON, make);
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    const std::string png = zvtest::convertWithLibreOffice(
        ppt,
        "png:impress_png_Export:{\"PixelWidth\":{\"type\":\"long\",\"value\":\"960\"},"
        "\"PixelHeight\":{\"type\":\"long\",\"value\":\"720\"}}",
        work);
    ASSERT_FALSE(png.empty());
    const HostResult r = runHost({"render-officeart", ppt, work + "/ours", "--width", "960"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* box : {"259,37,427,152", "482,37,650,152", "705,37,873,152", "36,190,204,306", "259,190,427,306"})
    {
        const HostResult diff = runImageDiff(
            {png, work + "/ours/drawing-4.png", "--crop", box, "--mad", "12", "--within", "48", "--share", "0.90"});
        EXPECT_EQ(diff.status, 0) << box << ": " << diff.out << diff.err;
        std::printf("%s: %s", box, diff.out.c_str());
    }
}

} // namespace

// Shaded fills of the shape (focus 0, -50 and 100) and from a corner, set by
// make_shade_variants.py in a copy of the fills fixture, against
// LibreOffice's picture of that same file: rectangular gradients, the
// colours ordered as LibreOffice orders them.
TEST(RenderOfficeArt, ShadedFillsLookAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    compareGradientVariants("shades", {});
}

// Linear fills at the positive angles and focuses PowerPoint writes (90 and
// -90 alike, 0 and 180 opposite, axial at 90): the direction, the colour at
// the ends and, vertically, a span as long as the shape's height.
TEST(RenderOfficeArt, LinearFillsAtEveryAngleLookAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    compareGradientVariants("linear", {"--linear"});
}

}  // namespace render_office_art_test

// zelvane render-officeart on a slide of lines with every arrowhead kind at
// each of the nine sizes and two line widths
// (formats/officeart/render/tests/data/line_ends.ppt, made by LibreOffice
// from line_ends.fodp) against LibreOffice's own picture of the same file,
// one row of lines at a time; ppt-render's tiled picture of fills.ppt and
// its rectangular gradients turned by an angle (turned_gradients.ppt)
// against LibreOffice's.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace render_line_ends_test {

TEST(RenderOfficeArt, LineEndsLookAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string data = std::string(ZV_SOURCE_DIR) + "/formats/officeart/render/tests/data";
    const std::string work = zvtest::makeTempDir("zvtest-render-line-ends");
    ASSERT_FALSE(work.empty());
    const std::string png = zvtest::convertWithLibreOffice(
        data + "/line_ends.ppt",
        "png:impress_png_Export:{\"PixelWidth\":{\"type\":\"long\",\"value\":\"960\"},"
        "\"PixelHeight\":{\"type\":\"long\",\"value\":\"720\"}}",
        work);
    ASSERT_FALSE(png.empty());
    const HostResult r = runHost({"render-officeart", data + "/line_ends.ppt", work + "/ours", "--width", "960"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Rows of triangles, stealth heads, diamonds, ovals and open heads, each
    // at 0.05 cm and 0.15 cm, 1.9 cm apart from 1.2 cm down a 21 cm page.
    const char* const kinds[] = {"triangle", "stealth", "diamond", "oval", "open"};
    for (int row = 0; row < 10; ++row)
    {
        const int y = static_cast<int>((1.2 + row * 1.9) / 21 * 720);
        const std::string crop = "20," + std::to_string(y - 20) + ",940," + std::to_string(y + 20);
        // Drawing 4 is the slide's.
        const HostResult diff = runImageDiff({png, work + "/ours/drawing-4.png", "--crop", crop, "--mad", "14",
                                              "--within", "48", "--share", "0.90"});
        EXPECT_EQ(diff.status, 0) << kinds[row / 2] << " row " << row << ": " << diff.out << diff.err;
        std::printf("%s row %d: %s", kinds[row / 2], row, diff.out.c_str());
    }
}

// The tiled 8 x 6 picture of fills.ppt (a fill naming no origin): its tiles
// centred on the rectangle and repeated pixel for pixel, as LibreOffice
// draws them.
TEST(PptRenderVerb, TiledPictureLooksAsLibreOfficeDrawsIt)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string data = std::string(ZV_SOURCE_DIR) + "/formats/officeart/render/tests/data";
    const std::string work = zvtest::makeTempDir("zvtest-render-tile");
    ASSERT_FALSE(work.empty());
    const std::string png = zvtest::convertWithLibreOffice(
        data + "/fills.ppt",
        "png:impress_png_Export:{\"PixelWidth\":{\"type\":\"long\",\"value\":\"960\"},"
        "\"PixelHeight\":{\"type\":\"long\",\"value\":\"720\"}}",
        work);
    ASSERT_FALSE(png.empty());
    const HostResult r = runHost({"ppt-render", data + "/fills.ppt", work + "/ours", "--width", "960"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The third rectangle of the second row: 14 cm by 5.5 cm, 5 by 3.5 cm on
    // a 28 by 21 cm page.
    const HostResult diff = runImageDiff({png, work + "/ours/slide-001.png", "--crop", "480,188,652,309", "--mad", "6",
                                          "--within", "48", "--share", "0.97"});
    EXPECT_EQ(diff.status, 0) << diff.out << diff.err;
    std::printf("tile: %s", diff.out.c_str());
}

// Rectangular gradients at 0, 30, 45 and 60 degrees: the rectangles turn
// with the angle about the shape's centre, as LibreOffice draws them.
TEST(PptRenderVerb, TurnedRectangularGradientsLookAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string data = std::string(ZV_SOURCE_DIR) + "/formats/officeart/render/tests/data";
    const std::string work = zvtest::makeTempDir("zvtest-render-turned");
    ASSERT_FALSE(work.empty());
    const std::string png = zvtest::convertWithLibreOffice(
        data + "/turned_gradients.ppt",
        "png:impress_png_Export:{\"PixelWidth\":{\"type\":\"long\",\"value\":\"960\"},"
        "\"PixelHeight\":{\"type\":\"long\",\"value\":\"720\"}}",
        work);
    ASSERT_FALSE(png.empty());
    const HostResult r = runHost({"ppt-render", data + "/turned_gradients.ppt", work + "/ours", "--width", "960"});
    ASSERT_EQ(r.status, 0) << r.err;
    // 6 by 8 cm rectangles 6.75 cm apart from (1, 1.5) cm on a 28 by 21 cm
    // page.
    for (int column = 0; column < 4; ++column)
    {
        const int x0 = static_cast<int>((1 + column * 6.75) / 28 * 960), x1 = static_cast<int>((7 + column * 6.75) / 28 * 960);
        const std::string crop = std::to_string(x0) + ",52," + std::to_string(x1) + ",325";
        const HostResult diff = runImageDiff({png, work + "/ours/slide-001.png", "--crop", crop, "--mad", "6",
                                              "--within", "32", "--share", "0.97"});
        EXPECT_EQ(diff.status, 0) << "column " << column << ": " << diff.out << diff.err;
        std::printf("column %d: %s", column, diff.out.c_str());
    }
}

}  // namespace render_line_ends_test

// zelvane render-officeart on a slide of compound borders and offset
// shadows (formats/officeart/render/tests/data/lines_shadows.ppt) against
// LibreOffice's own picture of its source, lines_shadows.fodp. The source
// cannot hold compound lines, so the four bordered rectangles, whose line
// styles were set in the .ppt afterwards, are masked in both pictures.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace render_lines_shadows_test {

TEST(RenderOfficeArt, BordersAndShadowsLookAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string data = std::string(ZV_SOURCE_DIR) + "/formats/officeart/render/tests/data";
    const std::string work = zvtest::makeTempDir("zvtest-render-shadows");
    ASSERT_FALSE(work.empty());
    const std::string png = zvtest::convertWithLibreOffice(
        data + "/lines_shadows.fodp",
        "png:impress_png_Export:{\"PixelWidth\":{\"type\":\"long\",\"value\":\"960\"},"
        "\"PixelHeight\":{\"type\":\"long\",\"value\":\"540\"}}",
        work);
    ASSERT_FALSE(png.empty());
    const HostResult r = runHost({"render-officeart", data + "/lines_shadows.ppt", work + "/ours", "--width", "960"});
    ASSERT_EQ(r.status, 0) << r.err;

    const HostResult boxes = runProgram(
        ZV_PYTHON, {std::string(ZV_SOURCE_DIR) + "/formats/officeart/render/tests/fodp_lines_shadows.py",
                    data + "/lines_shadows.fodp", "--masks", "960"});
    ASSERT_EQ(boxes.status, 0) << boxes.err;
    std::vector<std::string> args = {png,   work + "/ours/drawing-4.png", "--mad", "10", "--within", "48", "--share",
                                     "0.93"};
    std::istringstream in(boxes.out);
    std::string box;
    int masked = 0;
    while (in >> box)
    {
        args.push_back("--mask");
        args.push_back(box);
        ++masked;
    }
    EXPECT_EQ(masked, 4);
    // Drawing 4 is the slide's.
    const HostResult diff = runImageDiff(args);
    EXPECT_EQ(diff.status, 0) << diff.out << diff.err;
    std::printf("%s", diff.out.c_str());
}

}  // namespace render_lines_shadows_test

// zelvane render-officeart on a presentation of shapes without text
// (formats/officeart/render/tests/data/slides.ppt: presets, groups with
// turned and mirrored members, gradients, arrowheads, compound borders,
// shadows, pictures) against LibreOffice's picture of each slide of its
// source, slides.fodp, drawn one slide per call by slide_pngs.py. What the
// source cannot hold is masked as make_slides.py --masks lists it.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace render_slides_test {

TEST(RenderOfficeArt, EverySlideLooksAsLibreOfficeDrawsIt)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string source = std::string(ZV_SOURCE_DIR);
    const std::string tests = source + "/formats/officeart/render/tests";
    const std::string work = zvtest::makeTempDir("zvtest-render-slides");
    ASSERT_FALSE(work.empty());
    const HostResult lo =
        runProgram(ZV_PYTHON, {tests + "/slide_pngs.py", tests + "/data/slides.fodp", work + "/lo", "960", "540"});
    ASSERT_EQ(lo.status, 0) << lo.out << lo.err;
    const HostResult r = runHost({"render-officeart", tests + "/data/slides.ppt", work + "/ours", "--width", "960"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (int slide = 1; slide <= 5; ++slide)
    {
        SCOPED_TRACE("slide " + std::to_string(slide));
        const HostResult boxes =
            runProgram(ZV_PYTHON, {tests + "/make_slides.py", "--masks", std::to_string(slide), "960"});
        ASSERT_EQ(boxes.status, 0) << boxes.err;
        // Drawings 1 to 3 are the document's drawing group and its masters.
        std::vector<std::string> args = {work + "/lo/slide-" + std::to_string(slide) + ".png",
                                         work + "/ours/drawing-" + std::to_string(slide + 3) + ".png",
                                         "--mad",
                                         "10",
                                         "--within",
                                         "48",
                                         "--share",
                                         "0.92"};
        std::istringstream in(boxes.out);
        std::string box;
        while (in >> box)
        {
            args.push_back("--mask");
            args.push_back(box);
        }
        const HostResult diff = runImageDiff(args);
        EXPECT_EQ(diff.status, 0) << diff.out << diff.err;
        std::printf("slide %d: %s", slide, diff.out.c_str());
    }
}

// The shapes of a workbook against LibreOffice's printed page of its source
// (shapes.fods): the grid that places them here is not the sheet's, so the
// figures are printed, not checked; only that both pictures show the shapes.
TEST(RenderOfficeArt, WorkbookShapesComparedForInformation)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string source = std::string(ZV_SOURCE_DIR);
    const std::string work = zvtest::makeTempDir("zvtest-render-workbook");
    ASSERT_FALSE(work.empty());
    const std::string png = zvtest::convertWithLibreOffice(
        source + "/formats/officeart/tests/data/shapes.fods",
        "png:calc_png_Export:{\"PixelWidth\":{\"type\":\"long\",\"value\":\"960\"},"
        "\"PixelHeight\":{\"type\":\"long\",\"value\":\"540\"}}",
        work);
    ASSERT_FALSE(png.empty());
    const HostResult r =
        runHost({"render-officeart", source + "/formats/officeart/tests/data/shapes.xls", work + "/ours"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Drawing 1 is the workbook's drawing group, drawing 2 the sheet's.
    const HostResult diff = runProgram(
        ZV_PYTHON, {source + "/formats/officeart/render/tests/crop_compare.py", png, work + "/ours/drawing-2.png"});
    EXPECT_EQ(diff.status, 0) << diff.out << diff.err;
    std::printf("shapes.xls (informative): %s", diff.out.c_str());
}

}  // namespace render_slides_test

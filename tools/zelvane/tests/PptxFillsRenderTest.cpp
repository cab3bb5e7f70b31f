// zelvane ppt-render of a converted .pptx against LibreOffice's pictures of
// the same file (lo_presentation.py png, texts removed): page backgrounds,
// solid and linear gradients at 45, 90, 180 and 270 degrees
// (openxml/pptx/convert/tests/make_fill_decks.py makes fills.pptx).
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/base/tests/TestTools.h"

namespace pptx_fills_render_test {

namespace {

const std::string kData = ZV_SOURCE_DIR "/openxml/pptx/convert/tests/data/";

// The mean difference and share within bounds that tools/imgdiff prints.
std::string compare(const std::string& a, const std::string& b, int* status)
{
    const HostResult diff = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/tools/imgdiff", a, b, "--mad", "6", "--within",
                                                   "32", "--share", "0.97"});
    *status = diff.status;
    return diff.out;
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
    // The slides drawn from their background alone: the solid one (2, its
    // thin lines aside) and the gradients at 45, 90, 180 and 270 degrees
    // (4 to 7). The radial gradient (8) is drawn as a linear one, and a
    // tiled picture (10) at the picture's own size, not at the tile scale
    // the file gives.
    for (int n : {2, 4, 5, 6, 7})
    {
        char name[32];
        std::snprintf(name, sizeof name, "/ours/slide-%03d.png", n);
        int status = 0;
        const std::string figures = compare(out + "/" + std::to_string(n) + ".png", out + name, &status);
        EXPECT_EQ(0, status) << "slide " << n << ": " << figures;
    }
}

} // namespace pptx_fills_render_test

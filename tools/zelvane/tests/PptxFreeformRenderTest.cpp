// zelvane ppt-render of custom geometries against LibreOffice's pictures of
// the same .pptx (lo_presentation.py png, texts removed): freeform.pptx,
// LibreOffice's own custom geometries (a notched polygon, a polyline, closed
// and open paths of curves and lines, a pie and a dome of arcs and a
// quadratic curve, a rectangle with an unfilled crossed second path, a wave;
// made by openxml/pptx/convert/tests/make_freeform_decks.py).
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/base/tests/TestTools.h"

namespace pptx_freeform_render_test {

TEST(PptxFreeformRender, CustomGeometriesAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string out = zvtest::makeTempDir("zvtest-pptx-freeform");
    const std::string deck = ZV_SOURCE_DIR "/openxml/pptx/convert/tests/data/freeform.pptx";
    const HostResult lo = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/engines/presentation/ppt/tests/lo_presentation.py",
                                                 "png", deck, out, "960", "--no-text"});
    ASSERT_EQ(0, lo.status) << lo.out << lo.err;
    ASSERT_NE(std::string::npos, lo.out.find("pages 2")) << lo.out;
    const HostResult ours = runHost({"ppt-render", deck, out + "/ours", "--width", "960", "--no-comments"});
    ASSERT_EQ(0, ours.status) << ours.err;
    // Every outline, fill and line as LibreOffice's; what differs is the
    // lines' antialiasing and the frame ppt-render draws round the page
    // (97.3 % and 97.1 % of the pixels within 32).
    for (int slide : {1, 2})
    {
        char name[32];
        std::snprintf(name, sizeof name, "/ours/slide-%03d.png", slide);
        const HostResult diff = runImageDiff({out + "/" + std::to_string(slide) + ".png", out + name, "--mad", "6",
                                              "--within", "32", "--share", "0.97"});
        EXPECT_EQ(0, diff.status) << "slide " << slide << ": " << diff.out;
    }
}

} // namespace pptx_freeform_render_test

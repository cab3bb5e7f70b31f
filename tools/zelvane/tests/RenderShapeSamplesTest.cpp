// The preset shapes of shape_samples.ppt (fill and outline only) drawn by
// render-officeart against LibreOffice's picture of the slide's source,
// shape_samples.fodp, made by formats/officeart/render/tests/slide_pngs.py.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace render_shape_samples_test {

TEST(RenderOfficeArt, PresetOutlinesLookAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string work = zvtest::makeTempDir("zvtest-render-samples");
    ASSERT_FALSE(work.empty());
    const std::string source = std::string(ZV_SOURCE_DIR);
    // The slide is 45.6 cm x 38 cm.
    const HostResult lo = runProgram(ZV_PYTHON, {source + "/formats/officeart/render/tests/slide_pngs.py",
                                                 source + "/formats/officeart/tests/data/shape_samples.fodp",
                                                 work + "/lo", "912", "760"});
    ASSERT_EQ(lo.status, 0) << lo.out << lo.err;
    const HostResult r = runHost({"render-officeart", source + "/formats/officeart/tests/data/shape_samples.ppt",
                                  work + "/ours", "--width", "912"});
    // Every drawing, the slide's included, draws without a failure.
    ASSERT_EQ(r.status, 0) << r.err;
    // Drawing 4 is the slide's (the document's, its masters' come first).
    const HostResult diff = runImageDiff(
        {work + "/lo/slide-1.png", work + "/ours/drawing-4.png", "--mad", "10", "--within", "48", "--share", "0.93"});
    EXPECT_EQ(diff.status, 0) << diff.out << diff.err;
    std::printf("%s", diff.out.c_str());
}

}  // namespace render_shape_samples_test

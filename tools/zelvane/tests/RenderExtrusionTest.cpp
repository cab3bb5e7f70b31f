// zelvane render-officeart on a slide of extruded shapes
// (formats/officeart/render/tests/data/extrusion.ppt) against LibreOffice's
// own picture of its source, extrusion.fodp. The two light their solids
// differently: the check is on geometry (where the faces fall), with room
// for the shading.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace render_extrusion_test {

TEST(RenderOfficeArt, ExtrudedShapesLookAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string data = std::string(ZV_SOURCE_DIR) + "/formats/officeart/render/tests/data";
    const std::string work = zvtest::makeTempDir("zvtest-render-extrusion");
    ASSERT_FALSE(work.empty());
    const std::string png = zvtest::convertWithLibreOffice(
        data + "/extrusion.fodp",
        "png:impress_png_Export:{\"PixelWidth\":{\"type\":\"long\",\"value\":\"960\"},"
        "\"PixelHeight\":{\"type\":\"long\",\"value\":\"540\"}}",
        work);
    ASSERT_FALSE(png.empty());
    const HostResult r = runHost({"render-officeart", data + "/extrusion.ppt", work + "/ours", "--width", "960"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Drawing 4 is the slide's.
    const HostResult diff =
        runImageDiff({png, work + "/ours/drawing-4.png", "--mad", "16", "--within", "64", "--share", "0.85"});
    EXPECT_EQ(diff.status, 0) << diff.out << diff.err;
    std::printf("%s", diff.out.c_str());
}

}  // namespace render_extrusion_test

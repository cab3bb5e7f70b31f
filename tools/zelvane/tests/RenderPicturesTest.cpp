// zelvane render-officeart on the cropped picture frames of
// formats/officeart/render/tests/data/pictures.ppt: each frame's pixels
// against the same crop of its picture made with python3-pil.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace render_pictures_test {

TEST(RenderOfficeArt, CroppedPicturesMatchPilCrops)
{
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    const std::string tests = std::string(ZV_SOURCE_DIR) + "/formats/officeart/render/tests";
    const std::string work = zvtest::makeTempDir("zvtest-render-pictures");
    ASSERT_FALSE(work.empty());
    const HostResult r = runHost({"render-officeart", tests + "/data/pictures.ppt", work, "--width", "960"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Drawings 1 to 3 are the document's drawing group and its masters.
    const HostResult check = runProgram(
        ZV_PYTHON, {tests + "/picture_crop_pixels.py", work + "/drawing-4.png", tests + "/data/pictures.fodp"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    std::printf("%s", check.out.c_str());
}

}  // namespace render_pictures_test

// zelvane ppt-render: one PNG per slide at the asked width, the height from
// the slide size; bad input, bad widths and slide sizes that cannot be
// drawn end with one line and exit 2.
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

#include "foundation/base/tests/TestTools.h"

namespace ppt_render_verb_test {

namespace {

const std::string kRecords = ZV_SOURCE_DIR "/formats/powerpoint/tests/data/";
const std::string kVariants = ZV_SOURCE_DIR "/engines/presentation/ppt/tests/data/";

bool fileExists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

// Width and height of a PNG from its header.
std::pair<uint32_t, uint32_t> pngSize(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    unsigned char b[24] = {0};
    const size_t n = f ? std::fread(b, 1, sizeof b, f) : 0;
    if (f)
        std::fclose(f);
    if (n < 24)
        return {0, 0};
    auto be = [&](int at) { return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3]; };
    return {be(16), be(20)};
}

} // namespace

TEST(PptRenderVerb, EverySlideBecomesOnePictureOfTheAskedWidth)
{
    const std::string out = zvtest::makeTempDir("zvtest-ppt-render-verb");
    const HostResult r = runHost({"ppt-render", kRecords + "text.ppt", out + "/text", "--width", "480"});
    ASSERT_EQ(0, r.status) << r.err;
    for (int n = 1; n <= 12; ++n)
    {
        char name[32];
        std::snprintf(name, sizeof name, "/text/slide-%03d.png", n);
        EXPECT_EQ((std::pair<uint32_t, uint32_t>(480, 270)), pngSize(out + name)) << name;
    }
    EXPECT_FALSE(fileExists(out + "/text/slide-013.png"));
}

TEST(PptRenderVerb, BadInputEndsWithOneLine)
{
    const std::string out = zvtest::makeTempDir("zvtest-ppt-render-bad");
    for (const std::string& path : {kVariants + "no_fonts.ppt", kRecords + "reader/encrypted.ppt", out + "/none.ppt"})
    {
        const HostResult r = runHost({"ppt-render", path, out + "/x"});
        EXPECT_EQ(2, r.status) << path;
        EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
    }
    for (const char* width : {"0", "8193", "-5", "wide"})
        EXPECT_EQ(2, runHost({"ppt-render", kRecords + "text.ppt", out + "/x", "--width", width}).status) << width;
    EXPECT_EQ(2, runHost({"ppt-render", kRecords + "text.ppt"}).status);
    // A wide slide drawn 8192 pixels wide is fine; a tall one would need
    // more than 8192 rows (text.ppt is 16:9, so 8192 wide is 4608 high).
    EXPECT_FALSE(fileExists(out + "/x/slide-001.png"));
}

} // namespace ppt_render_verb_test

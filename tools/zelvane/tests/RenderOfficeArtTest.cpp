// zelvane render-officeart: one PNG per drawing, exit 2 with one line per
// failure for damaged files, and usage errors.
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// zelvane preview: pictures, PDF pages and the cache checked by PIL,
// sqlite3, pdftoppm with tools/imgdiff and qpdf (preview_check.py); bad
// arguments end with the usage line.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

namespace preview_verb_test {

TEST(PreviewVerb, AgainstPilSqlitePdftoppmAndQpdf)
{
    ZV_REQUIRE_TOOL("/usr/bin/python3");
    ZV_REQUIRE_TOOL("/usr/bin/pdftoppm");
    ZV_REQUIRE_TOOL("/usr/bin/qpdf");
    const std::string dir = zvtest::makeTempDir("preview-verb");
    const HostResult r =
        runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/tools/zelvane/tests/preview_check.py", hostProgram(), dir});
    EXPECT_EQ(0, r.status) << r.out << r.err;
}

TEST(PreviewVerb, RefusesBadArguments)
{
    const std::string dir = zvtest::makeTempDir("preview-args");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"preview"}, {"preview", dir + "/a.png"}, {"preview", "a", "b", "--size", "0"},
          {"preview", "a", "b", "--mask", "round"}, {"preview", "a", "b", "--bogus"}})
    {
        const HostResult r = runHost(args);
        EXPECT_EQ(2, r.status);
        EXPECT_NE(std::string::npos, r.err.find("usage: zelvane preview")) << r.err;
    }
    const HostResult missing = runHost({"preview", dir + "/none.png", dir + "/out.png"});
    EXPECT_EQ(2, missing.status);
    EXPECT_NE(std::string::npos, missing.err.find("cannot open")) << missing.err;
}

} // namespace preview_verb_test

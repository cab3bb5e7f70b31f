// The shared test support: finding tools, the CI rule for missing ones, and
// the time limit on commands.
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest-spi.h>

#include <cstdlib>

namespace test_tools_test {

namespace
{

void requireMissingToolUnderCi()
{
    ::setenv("CI", "true", 1);
    ZV_REQUIRE_TOOL("zv-no-such-tool");
}

} // namespace

TEST(TestTools, FindsProgramsOnPathAndPythonModules)
{
    EXPECT_TRUE(zvtest::haveTool("sh"));
    EXPECT_TRUE(zvtest::haveTool("/bin/sh"));
    EXPECT_FALSE(zvtest::haveTool("zv-no-such-tool"));
    EXPECT_FALSE(zvtest::haveTool("/bin"));
    EXPECT_TRUE(zvtest::haveTool("python3-json"));
    EXPECT_FALSE(zvtest::haveTool("python3-zv_no_such_module"));
}

TEST(TestTools, AMissingToolFailsUnderCi)
{
    const char* before = std::getenv("CI");
    const std::string saved = before ? before : "";
    EXPECT_FATAL_FAILURE(requireMissingToolUnderCi(), "zv-no-such-tool is not installed");
    if (before)
        ::setenv("CI", saved.c_str(), 1);
    else
        ::unsetenv("CI");
}

TEST(TestTools, CommandsReportTheirStatusAndAreStoppedAtTheLimit)
{
    const std::string dir = zvtest::makeTempDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(zvtest::runCommand({"sh", "-c", "echo hello; exit 3"}, dir + "/log"), 3);
    EXPECT_EQ(zvtest::runCommand({"zv-no-such-tool"}), 127);
    EXPECT_EQ(zvtest::runCommand({"sleep", "30"}, "", 1), 124);
    EXPECT_EQ(zvtest::runCommand({"sh", "-c", "kill -9 $$"}), -1);
    EXPECT_EQ(zvtest::runCommand({"sh", "-c", "pwd > here"}, "", 10, dir), 0);
    EXPECT_EQ(zvtest::runCommand({"sh", "-c", "test \"$(cat here)\" = \"$PWD\""}, "", 10, dir), 0);
    zvtest::runCommand({"rm", "-rf", dir});
}

}  // namespace test_tools_test

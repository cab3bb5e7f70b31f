// The shared test support: finding tools, the CI rule for missing ones, the
// time limit on commands, and the office the checks of a program share.
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest-spi.h>

#include <cstdlib>
#include <fstream>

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

// Tests set variables such as FONTCONFIG_FILE for the programs they run; the
// office a test program's checks share must draw with the fonts each check
// asks for, not with those of whichever check started it first.
TEST(TestTools, EachFontSettingHasASharedOfficeOfItsOwn)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const char* before = std::getenv("FONTCONFIG_FILE");
    const std::string saved = before ? before : "";
    ::unsetenv("FONTCONFIG_FILE");
    const std::string plain = zvtest::sharedOfficeProfile();
    ASSERT_FALSE(plain.empty());
    ::setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string withFonts = zvtest::sharedOfficeProfile();
    EXPECT_FALSE(withFonts.empty());
    EXPECT_NE(withFonts, plain);
    EXPECT_EQ(zvtest::sharedOfficeProfile(), withFonts);
    // A command handed to the second office is carried out by it.
    const std::string dir = zvtest::makeTempDir();
    ASSERT_FALSE(dir.empty());
    {
        std::ofstream(dir + "/note.txt") << "Fonts of its own\n";
    }
    const std::string pdf = zvtest::convertWithLibreOffice(dir + "/note.txt", "pdf", dir + "/out");
    EXPECT_FALSE(pdf.empty()) << zvtest::readFile(dir + "/out/soffice.log");
    if (before)
        ::setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else
        ::unsetenv("FONTCONFIG_FILE");
    EXPECT_EQ(zvtest::sharedOfficeProfile(), plain);
    zvtest::runCommand({"rm", "-rf", dir});
}

}  // namespace test_tools_test

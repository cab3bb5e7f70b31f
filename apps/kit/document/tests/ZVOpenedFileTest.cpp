// The file as a document opened it: what another program did to it since
// (nothing, a new file renamed over its path, text written into it, its
// modification time set, the file deleted), whether the path still names
// the opened file, and whether what was read can still be read.
#include "apps/kit/document/ZVOpenedFile.h"
#include "foundation/base/tests/AnotherProgram.h"
#include "foundation/base/tests/TempFolders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zvopenedfile_test {

std::string slurp(FILE* f)
{
    std::string bytes;
    char buffer[256];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    return bytes;
}

void put(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(ZVOpenedFile, TellsWhatAnotherProgramDidToTheFile)
{
    const std::string dir = zvtest::makeTempDir("zv-opened");
    ASSERT_FALSE(dir.empty());
    struct Case
    {
        const char* what;
        std::function<void(const std::string&)> otherProgram;
        bool changedAtPath;
        bool contentKept;
    };
    const std::vector<Case> cases = {
        {"nothing", [](const std::string&) {}, false, true},
        {"a new file renamed over it",
         [](const std::string& path) { ASSERT_TRUE(zvtest::renameOver(path, "another workbook")); }, true, true},
        {"text written into it",
         [](const std::string& path) { ASSERT_TRUE(zvtest::writeIntoFile(path, "24 bytes of other text..")); }, true,
         false},
        {"its time set back",
         [](const std::string& path) {
             struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
             ASSERT_EQ(0, ::utimensat(AT_FDCWD, path.c_str(), times, 0));
         },
         true, false},
        {"deleted", [](const std::string& path) { ASSERT_EQ(0, ::unlink(path.c_str())); }, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = dir + "/Budget.xls";
        put(path, "the workbook as opened");
        std::FILE* opened = std::fopen(path.c_str(), "rb");
        ASSERT_TRUE(opened);
        ZVOpenedFile file;
        ASSERT_TRUE(file.take(opened, path));
        EXPECT_TRUE(file.isFileOf(opened));
        std::fclose(opened);
        EXPECT_TRUE(file.isPath(path));
        c.otherProgram(path);
        EXPECT_EQ(c.changedAtPath, file.changedAtPath());
        EXPECT_EQ(c.contentKept, file.contentKept());
        std::FILE* again = file.reopen();
        EXPECT_EQ(c.contentKept, again != nullptr);
        if (again)
        {
            // Its own reader from the start, twice over.
            EXPECT_EQ("the workbook as opened", slurp(again));
            std::FILE* second = file.reopen();
            ASSERT_TRUE(second);
            EXPECT_EQ("the workbook as opened", slurp(second));
            std::fclose(second);
            std::fclose(again);
        }
        // Our own save over it: what is there now is the file.
        put(path, "saved here");
        ASSERT_TRUE(file.takePath(path));
        EXPECT_FALSE(file.changedAtPath());
        EXPECT_TRUE(file.contentKept());
    }
    // Nothing held: nothing changed, nothing to read.
    ZVOpenedFile none;
    EXPECT_FALSE(none.held());
    EXPECT_FALSE(none.changedAtPath());
    EXPECT_EQ(nullptr, none.reopen());
    EXPECT_FALSE(none.take(nullptr, dir + "/x"));
}

// After a relaunch the file is compared with the stamp it had when it was
// opened in the earlier run: what happened to it meanwhile shows as it does
// while the application runs, and the stamp goes back as it came.
TEST(ZVOpenedFile, ARecordedStampTellsWhatHappenedWhileNotRunning)
{
    const std::string dir = zvtest::makeTempDir("zv-recorded");
    ASSERT_FALSE(dir.empty());
    struct Case
    {
        const char* what;
        std::function<void(const std::string&)> otherProgram;
        bool changedAtPath;
    };
    const std::vector<Case> cases = {
        {"nothing", [](const std::string&) {}, false},
        {"a new file renamed over it",
         [](const std::string& path) { ASSERT_TRUE(zvtest::renameOver(path, "another workbook")); }, true},
        {"another file copied into it",
         [](const std::string& path) { ASSERT_TRUE(zvtest::writeIntoFile(path, "24 bytes of other text..")); }, true},
        {"deleted", [](const std::string& path) { ASSERT_EQ(0, ::unlink(path.c_str())); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = dir + "/Budget.xls";
        put(path, "the workbook as opened");
        std::optional<ZVFileStamp> recorded;
        {
            ZVOpenedFile earlierRun;
            ASSERT_TRUE(earlierRun.takePath(path));
            recorded = earlierRun.stamp();
        }
        ASSERT_TRUE(recorded);
        c.otherProgram(path);
        const std::optional<ZVFileStamp> back = ZVFileStamp::fromValue(recorded->toValue());
        ASSERT_EQ(recorded, back);
        ZVOpenedFile file;
        file.takeRecorded(path, *back);
        EXPECT_EQ(c.changedAtPath, file.changedAtPath());
        EXPECT_EQ(recorded, file.stamp());
        // Nothing of another program's file is read as the opened one.
        EXPECT_EQ(!c.changedAtPath, file.contentKept());
        ::unlink(path.c_str());
    }
    EXPECT_FALSE(ZVOpenedFile().stamp());
}

} // namespace zvopenedfile_test

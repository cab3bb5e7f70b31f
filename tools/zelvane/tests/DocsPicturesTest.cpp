// The pictures of the documentation (docs/pictures/NAME.png) are what the
// program draws now: each is the snapshot NAME that docs/pictures/NAME.apprun
// takes in zelvane app-run, over a fresh application folder whose Documents
// hold the spreadsheet screen's test workbook, within the snapshot bounds of
// tools/imgdiff. ZV_UPDATE_SNAPSHOTS=1 writes them anew for review.
#include "platform/graphics/tests/PgTestSupport.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace docs_pictures_test {

TEST(DocsPictures, AreWhatTheProgramDraws)
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
    for (const char* name : {"home", "spreadsheet", "sources"})
    {
        pgtest::TempDir dir;
        const std::string home = dir.path + "/home";
        const std::string out = dir.path + "/out";
        std::filesystem::create_directories(home + "/Documents");
        std::filesystem::create_directories(out);
        std::filesystem::copy_file(ZV_SOURCE_DIR "/apps/spreadsheet/gui/tests/data/grid.xls",
                                   home + "/Documents/grid.xls");
        const std::string docs = std::string(ZV_SOURCE_DIR) + "/docs/pictures/" + name;
        const HostResult r = runHost({"app-run", docs + ".apprun", "--home", home, "--out", out});
        ASSERT_EQ(r.status, 0) << name << ": " << r.err;
        const std::string ours = out + "/" + name + ".png";
        ASSERT_TRUE(std::filesystem::exists(ours)) << name << ": no snapshot\n" << r.out;
        if (update && std::string(update) == "1")
        {
            std::filesystem::copy_file(ours, docs + ".png", std::filesystem::copy_options::overwrite_existing);
            continue;
        }
        const HostResult same = runImageDiff({ours, docs + ".png"});
        EXPECT_EQ(same.status, 0) << name << ": " << same.out << same.err;
    }
}

} // namespace docs_pictures_test

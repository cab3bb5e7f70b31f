// zelvane ppt-records over LibreOffice .ppt files, checked against an
// independent Python walker, and over damaged and foreign files.
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const std::string kTests = ZV_SOURCE_DIR "/formats/powerpoint/tests/";
const std::string kOfficeArtData = ZV_SOURCE_DIR "/formats/officeart/tests/data/";

} // namespace

TEST(PptRecordsVerb, ListingsAgreeWithAnIndependentWalker)
{
    for (const std::string& path : {kOfficeArtData + "drawing.ppt", kOfficeArtData + "groups.ppt",
                                    kOfficeArtData + "shape_samples.ppt", kTests + "data/records.ppt"})
    {
        const HostResult ours = runHost({"ppt-records", path});
        ASSERT_EQ(ours.status, 0) << path << ": " << ours.err;
        const HostResult theirs = runProgram(ZV_PYTHON, {kTests + "walk_ppt_records.py", path});
        ASSERT_EQ(theirs.status, 0) << path << ": " << theirs.err;
        EXPECT_EQ(ours.out, theirs.out) << path;
    }
    // The document container first, its document atom directly inside.
    const std::string records = runHost({"ppt-records", kTests + "data/records.ppt"}).out;
    EXPECT_EQ(records.rfind("0 0x03E8 0 15 ", 0), 0u);
    EXPECT_NE(records.find("\n  8 0x03E9 0 1 40\n"), std::string::npos);
}

TEST(PptRecordsVerb, DamagedAndForeignFilesEndWithOneLine)
{
    const std::string work = ::testing::TempDir() + "zv-ppt-records-" + std::to_string(getpid());
    ASSERT_EQ(runProgram("/bin/mkdir", {"-p", work}).status, 0);
    const HostResult damaged = runProgram(ZV_PYTHON, {kTests + "check_damaged_ppt_records.py", ZV_ZELVANE,
                                                      kTests + "data/records.ppt", work});
    EXPECT_EQ(damaged.status, 0) << damaged.out << damaged.err;
    runProgram("/bin/rm", {"-rf", work});

    const std::string xls = kOfficeArtData + "picture.xls";
    const HostResult foreign = runHost({"ppt-records", xls});
    EXPECT_EQ(foreign.status, 2);
    EXPECT_EQ(foreign.err, "zelvane: " + xls + ": no PowerPoint Document stream\n");
    EXPECT_EQ(foreign.out, "");

    const std::string text = kTests + "walk_ppt_records.py";
    const HostResult notCompound = runHost({"ppt-records", text});
    EXPECT_EQ(notCompound.status, 2);
    EXPECT_EQ(notCompound.err.rfind("zelvane: " + text + ": bad compound file", 0), 0u) << notCompound.err;
}

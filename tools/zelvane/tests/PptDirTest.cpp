// zelvane ppt-dir against an independent walker (olefile and struct) over
// the LibreOffice .ppt files and the script-made reader fixtures, and over
// damaged variants derived from records.ppt.
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <unistd.h>

namespace ppt_dir_test {

namespace {

const std::string kTests = ZV_SOURCE_DIR "/formats/powerpoint/tests/";
const std::string kOfficeArtData = ZV_SOURCE_DIR "/formats/officeart/tests/data/";

// The walker lists the macro project sorted by path; the reader keeps the
// storage's order.
std::string macrosSorted(const std::string& listing)
{
    std::istringstream in(listing);
    std::string line, out;
    std::vector<std::string> macros;
    while (std::getline(in, line))
    {
        if (line.rfind("stream ", 0) == 0 || line.rfind("storage ", 0) == 0)
            macros.push_back(line);
        else
            out += line + "\n";
    }
    std::sort(macros.begin(), macros.end());
    for (const std::string& m : macros)
        out += m + "\n";
    return out;
}

} // namespace

TEST(PptDirVerb, ListingsAgreeWithAnIndependentWalker)
{
    for (const std::string& path :
         {kTests + "data/records.ppt", kTests + "data/factory.ppt", kTests + "data/text.ppt",
          kTests + "data/animations.ppt", kOfficeArtData + "groups.ppt", kTests + "data/reader/dual.ppt",
          kTests + "data/reader/vba.ppt", kTests + "data/reader/saved3.ppt", kTests + "data/reader/no_user_name.ppt",
          kTests + "data/reader/dual95.ppt"})
    {
        const HostResult ours = runHost({"ppt-dir", path, "--pictures", "--macros"});
        ASSERT_EQ(ours.status, 0) << path << ": " << ours.err;
        const HostResult theirs =
                runProgram(ZV_PYTHON, {kTests + "walk_ppt_dir.py", path, "--pictures", "--macros"});
        ASSERT_EQ(theirs.status, 0) << path << ": " << theirs.err;
        EXPECT_EQ(macrosSorted(ours.out), theirs.out) << path;
    }
    // Three saves: slide 4 has one current offset and two superseded ones,
    // and the macro project holds the VBA storage with its three streams.
    const std::string saved = runHost({"ppt-dir", kTests + "data/reader/saved3.ppt"}).out;
    EXPECT_NE(saved.find("\nref 4 8024 superseded\n"), std::string::npos);
    const std::string vba = runHost({"ppt-dir", kTests + "data/reader/vba.ppt", "--macros"}).out;
    EXPECT_NE(vba.find("\nstorage \"VBA\"\nstream \"VBA/dir\" 64 "), std::string::npos);
}

TEST(PptDirVerb, DamagedFilesEndWithOneLine)
{
    const std::string work = ::testing::TempDir() + "zv-ppt-dir-" + std::to_string(getpid());
    ASSERT_EQ(runProgram("/bin/mkdir", {"-p", work}).status, 0);
    const HostResult damaged = runProgram(ZV_PYTHON, {kTests + "check_damaged_ppt_dir.py", hostProgram(),
                                                      kTests + "data/records.ppt", work});
    EXPECT_EQ(damaged.status, 0) << damaged.out << damaged.err;
    runProgram("/bin/rm", {"-rf", work});

    const std::string xls = kOfficeArtData + "picture.xls";
    const HostResult foreign = runHost({"ppt-dir", xls});
    EXPECT_EQ(foreign.status, 2);
    EXPECT_EQ(foreign.err.rfind("zelvane: " + xls + ": cannot read the presentation (", 0), 0u) << foreign.err;
    EXPECT_EQ(runHost({"ppt-dir"}).status, 2);
}

}  // namespace ppt_dir_test

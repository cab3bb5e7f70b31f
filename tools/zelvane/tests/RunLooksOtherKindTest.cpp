// A run's languages and colour saved as the other kind, as LibreOffice
// reads them: a package's w:lang tags of the common languages (Latin, East
// Asian and right-to-left text) go into a .doc's language ids and back, and
// a .doc's ids (LibreOffice's own .doc of the package) into a package; an
// explicit black stays black (it was written as the automatic colour), the
// automatic colour set on a run stays set in the .doc, red stays red, and a
// run that sets no colour sets none.
#include "foundation/base/tests/LibreOfficeBatch.h"
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace run_looks_other_kind_test {

const std::string kScript = ZV_SOURCE_DIR "/tools/zelvane/tests/run_looks.py";

// The script's listing of each file, split at the files' headings.
std::vector<std::string> Listings(const std::vector<std::string>& paths)
{
    std::vector<std::string> args = {kScript, "read"};
    args.insert(args.end(), paths.begin(), paths.end());
    const HostResult r = runProgram(ZV_PYTHON, args);
    EXPECT_EQ(0, r.status) << r.err;
    std::vector<std::string> out;
    for (const std::string& path : paths)
    {
        const size_t at = r.out.find(path + ":\n");
        if (at == std::string::npos)
        {
            out.push_back("");
            continue;
        }
        const size_t from = at + path.size() + 2;
        size_t to = r.out.find(":\n", from);
        to = to == std::string::npos ? r.out.size() : r.out.rfind('\n', to) + 1;
        out.push_back(r.out.substr(from, to - from));
    }
    return out;
}

TEST(RunLooksOtherKind, LanguagesAndColoursAsLibreOfficeReadsThem)
{
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-runlooks");
    const std::string source = dir + "/source.docx", doc = dir + "/saved.doc", back = dir + "/back.docx",
                      fromLo = dir + "/from-lo.docx";
    const HostResult made = runProgram(ZV_PYTHON, {kScript, "make", source});
    ASSERT_EQ(0, made.status) << made.err;
    const std::vector<std::string> lo = zvtest::convertAllWithLibreOffice({source}, "doc", dir + "/lo");
    ASSERT_EQ(1u, lo.size());
    ASSERT_FALSE(lo[0].empty());
    for (const auto& step : {std::vector<std::string>{"doc-save", source, doc},
                             std::vector<std::string>{"docx-save", doc, back},
                             std::vector<std::string>{"docx-save", lo[0], fromLo}})
    {
        const HostResult r = runHost(step);
        ASSERT_EQ(0, r.status) << step[0] << ": " << r.err;
    }
    const std::vector<std::string> listed = Listings({source, doc, back, lo[0], fromLo});
    ASSERT_EQ(5u, listed.size());
    const std::string& expected = listed[0];
    for (const char* line : {"Lde-DE de-DE/en-US/ar-SA -1 default\n", "Lja-JP ja-JP/ja-JP/ar-SA -1 default\n",
                             "Lhe-IL he-IL/en-US/he-IL -1 default\n", "Cblack en-US/en-US/ar-SA 0 direct\n",
                             "Cauto en-US/en-US/ar-SA -1 direct\n", "Cplain en-US/en-US/ar-SA -1 default\n"})
        ASSERT_NE(std::string::npos, expected.find(line)) << expected;
    EXPECT_EQ(expected, listed[1]) << "our .doc";
    EXPECT_EQ(expected, listed[3]) << "LibreOffice's .doc";
    // A .doc's automatic colour index goes into a package as no colour (the
    // same colour; a .doc's runs carry their style's index too, which would
    // otherwise be written on every run).
    std::string unset = expected;
    const std::string automatic = "Cauto en-US/en-US/ar-SA -1 direct";
    unset.replace(unset.find(automatic), automatic.size(), "Cauto en-US/en-US/ar-SA -1 default");
    EXPECT_EQ(unset, listed[2]) << "the .doc saved back as a package";
    EXPECT_EQ(unset, listed[4]) << "LibreOffice's .doc saved as a package";
}

} // namespace run_looks_other_kind_test

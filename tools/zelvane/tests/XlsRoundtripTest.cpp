// zelvane xls-roundtrip over workbooks made by LibreOffice, xlwt and
// ssconvert: xlrd and LibreOffice read the same workbook from IN and OUT,
// the other streams and the carried records come back byte for byte, a
// second round trip changes nothing; encrypted workbooks are saved plain
// with a warning; malformed workbooks end with one line and leave no OUT
// behind.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace xls_roundtrip_test {

namespace {

const std::string kData = ZV_SOURCE_DIR "/formats/excel/tests/data/";
const std::string kTests = ZV_SOURCE_DIR "/formats/excel/tests/";
const std::string kOffice = ZV_SOURCE_DIR "/formats/storage/tests/data/office/";

// Pictures, text boxes, comments and an embedded chart (drawing97), a chart
// sheet between two worksheets, pivot tables, conditional formats and
// validation, hyperlinks, filters, scenarios, custom views, protection,
// names and links, revisions.
const char* const kFixtures[] = {"book97",    "chartsheet",    "drawing97", "external97", "filters",
                                 "filters_gnumeric", "formulas", "gnumeric",  "hyperlinks", "links",
                                 "names97",   "pivot",         "protected", "revisions",  "scenarios",
                                 "settings",  "settings_xlwt", "styles97",  "validation", "views",
                                 "xlwt"};

bool exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

TEST(XlsRoundtripVerb, KeepsWhatXlrdReadsAndIsAFixedPoint)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-xlsroundtrip");
    for (const char* name : kFixtures)
    {
        SCOPED_TRACE(name);
        const std::string in = kData + name + ".xls";
        const std::string out = dir + "/" + name + ".xls";
        const std::string again = dir + "/" + name + ".2.xls";
        const HostResult r = runHost({"xls-roundtrip", in, out});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ("", r.err) << "no record without a place";
        const HostResult check = runProgram(ZV_PYTHON, {kTests + "check_roundtrip.py", in, out});
        EXPECT_EQ(0, check.status) << check.out << check.err;
        EXPECT_EQ(runHost({"xls-cells", in}).out, runHost({"xls-cells", out}).out);
        ASSERT_EQ(0, runHost({"xls-roundtrip", out, again}).status);
        const HostResult fixed = runProgram(ZV_PYTHON, {kTests + "check_roundtrip.py", "--same-workbook", out, again});
        EXPECT_EQ(0, fixed.status) << fixed.out << fixed.err;
    }
}

// LibreOffice reads IN and OUT alike: every sheet as csv, and the draw
// frames, charts, annotations, pivot tables and validation rules of their
// OpenDocument exports.
TEST(XlsRoundtripVerb, LibreOfficeReadsTheSameWorkbook)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-xlsroundtrip");
    std::vector<std::string> pairs = {kTests + "check_libreoffice.py"};
    for (const char* name : kFixtures)
    {
        const std::string in = kData + name + ".xls";
        const std::string out = dir + "/" + name + ".xls";
        const HostResult r = runHost({"xls-roundtrip", in, out});
        ASSERT_EQ(0, r.status) << name << ": " << r.err;
        pairs.push_back(in);
        pairs.push_back(out);
    }
    const HostResult check = runProgram(ZV_PYTHON, pairs);
    EXPECT_EQ(0, check.status) << check.out << check.err;
}

TEST(XlsRoundtripVerb, EncryptedWorkbookIsSavedPlainWithAWarning)
{
    const std::string dir = zvtest::makeTempDir("zv-xlsroundtrip");
    const std::string in = kOffice + "rc4.xls";
    const std::string out = dir + "/plain.xls";
    const HostResult none = runHost({"xls-roundtrip", in, out});
    EXPECT_EQ(2, none.status);
    EXPECT_EQ("zelvane: " + in + ": password needed\n", none.err);
    const HostResult wrong = runHost({"xls-roundtrip", in, out, "--password", "Zelvane-RC4!"});
    EXPECT_EQ(2, wrong.status);
    EXPECT_EQ("zelvane: " + in + ": wrong password\n", wrong.err);
    EXPECT_FALSE(exists(out));

    const HostResult r = runHost({"xls-roundtrip", in, out, "--password", "Zelvane-RC4"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ("zelvane: saved without password protection\n", r.err);
    EXPECT_EQ(std::string::npos, (r.out + r.err).find("Zelvane-RC4")) << "never printed";
    // OUT opens without a password and holds the same cells.
    const HostResult plain = runHost({"xls-cells", out});
    ASSERT_EQ(0, plain.status) << plain.err;
    EXPECT_EQ(runHost({"xls-cells", in, "--password", "Zelvane-RC4"}).out, plain.out);
}

TEST(XlsRoundtripVerb, BadInputEndsWithOneLineAndLeavesOutAlone)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("gsf");
    const std::string dir = zvtest::makeTempDir("zv-xlsroundtrip");
    const HostResult made = runProgram(ZV_PYTHON, {kTests + "make_malformed_workbooks.py", dir});
    ASSERT_EQ(0, made.status) << made.err;
    std::ifstream manifest(dir + "/manifest.txt");
    std::string name;
    int code = 0;
    int count = 0;
    while (manifest >> name >> code)
    {
        SCOPED_TRACE(name);
        ++count;
        const std::string out = dir + "/" + name + ".out.xls";
        const HostResult r = runHost({"xls-roundtrip", dir + "/" + name, out, "--password", "x"});
        if (code == 0)
        {
            EXPECT_EQ(0, r.status) << r.err;
            continue;
        }
        EXPECT_EQ(2, r.status);
        EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
        EXPECT_FALSE(exists(out));
    }
    EXPECT_GT(count, 0);

    // A BIFF5 workbook is refused and an existing OUT keeps its bytes.
    const std::string out = dir + "/kept.xls";
    {
        std::ofstream keep(out, std::ios::binary);
        keep << "old contents";
    }
    const HostResult r = runHost({"xls-roundtrip", kData + "biff5.xls", out});
    EXPECT_EQ(2, r.status);
    EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
    EXPECT_EQ("old contents", zvtest::readFile(out));
}

}  // namespace xls_roundtrip_test

// zelvane doc-marks: the bookmarks, fields and revision authors of marks.doc
// agree with LibreOffice's .docx export of the same source; doc-roundtrip
// keeps every mark; bad input ends with one line.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace doc_marks_test {

namespace {

const std::string kData = ZV_SOURCE_DIR "/formats/word/tests/data/";
const std::string kTests = ZV_SOURCE_DIR "/formats/word/tests/";

} // namespace

TEST(DocMarksVerb, AgreesWithTheDocxExport)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-docmarks");
    const std::string docx = zvtest::convertWithLibreOffice(kData + "marks.fodt", "docx", dir);
    ASSERT_FALSE(docx.empty());
    const HostResult r = runProgram(ZV_PYTHON, {kTests + "marks_docx.py", docx, kData + "marks.doc", hostProgram()});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ("ok\n", r.out);

    const HostResult marks = runHost({"doc-marks", kData + "marks.doc"});
    ASSERT_EQ(0, marks.status) << marks.err;
    for (const char* expected : {"bookmark Alpha main ", "bookmark Collapsed main ", "bookmark InHeader headers ",
                                 "bookmark InNote footnotes ", "field headers ", "field footnotes ",
                                 "author Ada Lovelace\n", "author Charles Babbage\n", "owner Zelvane\n"})
        EXPECT_NE(std::string::npos, marks.out.find(expected)) << expected << "\n" << marks.out;
}

TEST(DocMarksVerb, RoundtripKeepsEveryMark)
{
    const std::string dir = zvtest::makeTempDir("zv-docmarks-copy");
    for (const char* name : {"marks", "stories"}) {
        SCOPED_TRACE(name);
        const std::string in = kData + name + ".doc";
        const std::string out = dir + "/" + name + ".doc";
        const HostResult copied = runHost({"doc-roundtrip", in, out});
        ASSERT_EQ(0, copied.status) << copied.err;
        const HostResult a = runHost({"doc-marks", in});
        const HostResult b = runHost({"doc-marks", out});
        ASSERT_EQ(0, a.status) << a.err;
        EXPECT_EQ(a.out, b.out);
        EXPECT_FALSE(a.out.empty());
    }
}

TEST(DocMarksVerb, BadInputEndsWithOneLine)
{
    const std::string dir = zvtest::makeTempDir("zv-docmarks-bad");
    const std::string whole = zvtest::readFile(kData + "marks.doc");
    const std::string cut = dir + "/cut.doc";
    {
        std::ofstream f(cut, std::ios::binary);
        f << whole.substr(0, 2500);
    }
    for (const std::string& in : {cut, dir + "/missing.doc"}) {
        const HostResult r = runHost({"doc-marks", in});
        EXPECT_EQ(2, r.status) << in;
        EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
    }
    EXPECT_EQ(2, runHost({"doc-marks"}).status);
}

}  // namespace doc_marks_test

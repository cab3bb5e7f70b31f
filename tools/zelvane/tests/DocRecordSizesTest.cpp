// Records whose declared sizes differ from the ones LibreOffice writes, as
// later writers' do (made by make_declared_sizes.py from styles.doc): a style
// sheet with a longer header, a description with bytes after its groups and
// one that leaves out its last group, and a 674-byte document properties
// record. doc-styles reads them, doc-roundtrip keeps what it does not know,
// and LibreOffice reads the copies as it reads the sources.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace doc_record_sizes_test {

namespace {

const std::string kWordTests = ZV_SOURCE_DIR "/formats/word/tests/";

// The listing without the base size of its header line.
std::string withoutBase(std::string listing)
{
    const size_t at = listing.find(" base=");
    if (at != std::string::npos)
        listing.erase(at, listing.find(' ', at + 1) - at);
    return listing;
}

} // namespace

TEST(DocRecordSizes, LaterWritersRecordsReadAndSaveWhole)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-docx");
    const std::string dir = zvtest::makeTempDir("zv-doc-record-sizes");
    const std::string script = kWordTests + "make_declared_sizes.py";
    const HostResult made = runProgram(ZV_PYTHON, {script, "make", dir});
    ASSERT_EQ(made.status, 0) << made.err;

    // The sheet reads as LibreOffice's but for the complex-script font the
    // longer header names and the character properties Caption leaves out.
    const HostResult source = runHost({"doc-styles", kWordTests + "data/styles.doc"});
    const HostResult sized = runHost({"doc-styles", dir + "/sizes.doc"});
    ASSERT_EQ(source.status, 0) << source.err;
    ASSERT_EQ(sized.status, 0) << sized.err;
    std::istringstream lines(source.out);
    std::string expected, line;
    bool caption = false;
    while (std::getline(lines, line)) {
        if (line.compare(0, 7, "styles=") == 0)
            line = line.substr(0, line.rfind(',') + 1) + "2";
        else if (caption && line.compare(0, 6, "  chp ") == 0)
            continue;
        if (line.compare(0, 5, "istd=") == 0)
            caption = line.size() > 13 && line.compare(line.size() - 13, 13, " name=Caption") == 0;
        expected += line + "\n";
    }
    EXPECT_NE(expected, source.out);
    EXPECT_EQ(expected, sized.out);

    // The copies keep what the writer does not know and read the same here.
    std::vector<std::string> convert;
    for (const char* name : {"sizes", "dop"}) {
        SCOPED_TRACE(name);
        const std::string in = dir + "/" + name + ".doc";
        const std::string out = dir + "/" + name + "-copy.doc";
        const HostResult r = runHost({"doc-roundtrip", in, out});
        ASSERT_EQ(r.status, 0) << r.err;
        const HostResult checked = runProgram(ZV_PYTHON, {script, "check", in, out});
        EXPECT_EQ("ok\n", checked.out) << checked.err;
        for (const char* verb : {"doc-styles", "doc-props"}) {
            const HostResult a = runHost({verb, in}), b = runHost({verb, out});
            ASSERT_EQ(a.status, 0) << a.err;
            ASSERT_EQ(b.status, 0) << b.err;
            EXPECT_EQ(withoutBase(a.out), withoutBase(b.out)) << verb;
        }
        convert.push_back(in);
        convert.push_back(out);
    }

    // LibreOffice reads the same text from each copy as from its source, and
    // the same styles.
    for (const char* format : {"txt:Text", "docx"}) {
        const std::string extension = std::string(format) == "docx" ? "docx" : "txt";
        std::vector<std::string> args = {"--convert-to", format, "--outdir", dir};
        args.insert(args.end(), convert.begin(), convert.end());
        ASSERT_EQ(0, zvtest::runLibreOffice(args, dir)) << zvtest::readFile(dir + "/soffice.log");
        for (const char* name : {"sizes", "dop"}) {
            SCOPED_TRACE(std::string(name) + "." + extension);
            const std::string a = dir + "/" + name + "." + extension;
            const std::string b = dir + "/" + name + "-copy." + extension;
            if (extension == "txt") {
                EXPECT_FALSE(zvtest::readFile(a).empty());
                EXPECT_EQ(zvtest::readFile(a), zvtest::readFile(b));
                continue;
            }
            const HostResult x = runProgram(ZV_PYTHON, {kWordTests + "docx_styles.py", a});
            const HostResult y = runProgram(ZV_PYTHON, {kWordTests + "docx_styles.py", b});
            ASSERT_EQ(x.status, 0) << x.err;
            EXPECT_NE(x.out.find("Caption|1|"), std::string::npos) << x.out;
            EXPECT_EQ(x.out, y.out);
        }
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

}  // namespace doc_record_sizes_test

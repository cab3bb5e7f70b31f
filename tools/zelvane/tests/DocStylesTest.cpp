// zelvane doc-styles: the styles of styles.doc (LibreOffice, from
// styles.fodt) carry the names, types and base styles python3-docx reads from
// LibreOffice's .docx of the same file; damaged sheets made by
// make_damaged_styles.py exit 2 where the sheet cannot be read.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace doc_styles_test {

namespace {

const std::string kWordTests = ZV_SOURCE_DIR "/formats/word/tests/";

// The value of "key=" in a slot line (up to the next space; the name to the end).
std::string field(const std::string& line, const std::string& key)
{
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos)
        return "";
    const size_t from = at + key.size() + 2;
    if (key == "name")
        return line.substr(from);
    return line.substr(from, line.find(' ', from) - from);
}

TEST(DocStyles, FixtureStylesMatchTheDocx)
{
    ZV_REQUIRE_TOOL("python3-docx");
    const HostResult host = runHost({"doc-styles", kWordTests + "data/styles.doc"});
    ASSERT_EQ(host.status, 0) << host.err;
    std::istringstream lines(host.out);
    std::string line;
    ASSERT_TRUE(static_cast<bool>(std::getline(lines, line)));
    EXPECT_EQ(line.compare(0, 7, "styles="), 0) << line;
    EXPECT_NE(line.find(" base=10 "), std::string::npos) << line;
    std::map<std::string, std::string> byName;  // name -> slot line
    std::map<std::string, std::string> nameOf;  // istd -> name
    while (std::getline(lines, line)) {
        if (line.compare(0, 5, "istd=") != 0 || field(line, "defined") != "1")
            continue;
        byName[field(line, "name")] = line;
        nameOf[line.substr(5, line.find(' ') - 5)] = field(line, "name");
    }
    // What the fixture's own styles give, from styles.fodt.
    EXPECT_NE(host.out.find(" name=Strong Words\n  chp "), std::string::npos);
    EXPECT_EQ(field(byName["Heading 1"], "sti"), "1");
    EXPECT_EQ(field(byName["Heading 2"], "sti"), "2");
    EXPECT_EQ(field(byName["Normal"], "sti"), "0");

    const HostResult docx = runProgram(ZV_PYTHON, {kWordTests + "docx_styles.py", kWordTests + "data/styles.docx"});
    ASSERT_EQ(docx.status, 0) << docx.err;
    std::istringstream docxLines(docx.out);
    int compared = 0;
    while (std::getline(docxLines, line)) {
        const size_t bar = line.find('|');
        const size_t bar2 = line.find('|', bar + 1);
        const std::string name = line.substr(0, bar);
        const std::string type = line.substr(bar + 1, bar2 - bar - 1);
        const std::string base = line.substr(bar2 + 1);
        // LibreOffice names its text body style differently in the two formats.
        if (name == "Body Text" || name == "Dashes")
            continue;
        ASSERT_TRUE(byName.count(name)) << name;
        const std::string& slot = byName[name];
        EXPECT_EQ(field(slot, "type"), type) << name;
        if (!base.empty())
        {
            EXPECT_EQ(nameOf[field(slot, "basedOn")], base == "Body Text" ? "Text Body" : base) << name;
        }
        ++compared;
    }
    EXPECT_GE(compared, 10);
}

TEST(DocStyles, DamagedSheets)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zvtest-docstyles");
    const HostResult made = runProgram(ZV_PYTHON, {kWordTests + "make_damaged_styles.py", dir});
    ASSERT_EQ(made.status, 0) << made.err;
    std::ifstream manifest(dir + "/manifest.txt");
    std::string line;
    int cases = 0;
    while (std::getline(manifest, line)) {
        std::istringstream in(line);
        std::string name;
        int code = 0;
        in >> name >> code;
        const HostResult host = runHost({"doc-styles", dir + "/" + name + ".doc"});
        EXPECT_EQ(host.status, code == 0 ? 0 : 2) << name << ": " << host.err;
        if (code != 0) {
            EXPECT_TRUE(host.out.empty()) << name;
            EXPECT_EQ(std::count(host.err.begin(), host.err.end(), '\n'), 1) << name << ": " << host.err;
        }
        ++cases;
    }
    EXPECT_EQ(cases, 6);
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace

}  // namespace doc_styles_test

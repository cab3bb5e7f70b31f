// zelvane doc-lists: the numbering of lists.doc (LibreOffice, from
// lists.fodt) equals what docx_lists.py reads with zipfile and xml from
// LibreOffice's .docx of the same file, level by level, and its font names
// are those of the .docx's font table; damaged variants made by
// make_list_variants.py end with one line and exit 2.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace doc_lists_test {

namespace {

const std::string kWordTests = ZV_SOURCE_DIR "/formats/word/tests/";

std::string field(const std::string& line, const std::string& key)
{
    const size_t at = line.find(key + "=");
    if (at == std::string::npos)
        return "";
    const size_t from = at + key.size() + 1;
    if (key == "name" || key == "text")
        return line.substr(from);
    return line.substr(from, line.find(' ', from) - from);
}

TEST(DocLists, FixtureNumberingMatchesTheDocx)
{
    ZV_REQUIRE_TOOL("/usr/bin/python3");
    const HostResult host = runHost({"doc-lists", kWordTests + "data/lists.doc"});
    ASSERT_EQ(host.status, 0) << host.err;
    // "list=I level=L nfc=N start=S text=T" from doc-lists' list and level lines.
    std::vector<std::string> ours;
    std::set<std::string> fonts;
    std::istringstream lines(host.out);
    std::string line, list;
    bool inLists = true;
    while (std::getline(lines, line)) {
        if (line.compare(0, 10, "overrides=") == 0)
            inLists = false;
        if (inLists && line.compare(0, 5, "list=") == 0)
            list = field(line, "list");
        if (inLists && line.compare(0, 8, "  level=") == 0) {
            std::string text = field(line, "text");
            text = text.substr(1, text.size() - 2); // the quotes
            ours.push_back("list=" + list + " level=" + field(line, "level") + " nfc=" + field(line, "nfc") +
                           " start=" + field(line, "start") + " text=" + text);
        }
        if (line.compare(0, 5, "font=") == 0)
            fonts.insert(field(line, "name"));
    }
    const HostResult docx = runProgram(ZV_PYTHON, {kWordTests + "docx_lists.py", kWordTests + "data/lists.docx"});
    ASSERT_EQ(docx.status, 0) << docx.err;
    std::vector<std::string> theirs;
    std::set<std::string> theirFonts;
    std::istringstream docxLines(docx.out);
    while (std::getline(docxLines, line)) {
        if (line.compare(0, 5, "font=") == 0)
            theirFonts.insert(line.substr(5));
        else
            theirs.push_back(line);
    }
    EXPECT_EQ(ours, theirs);
    EXPECT_EQ(fonts, theirFonts);
    // What the fixture asks for: bullets, roman, letters, a restart at 5 and
    // the three-level outline.
    EXPECT_NE(host.out.find(" nfc=23 "), std::string::npos);
    EXPECT_NE(host.out.find(" nfc=2 "), std::string::npos);
    EXPECT_NE(host.out.find(" nfc=3 "), std::string::npos);
    EXPECT_NE(host.out.find("level=0 start=5 "), std::string::npos);
    EXPECT_NE(host.out.find("text=\"%2)\""), std::string::npos);
    EXPECT_EQ(fonts.count("DejaVu Serif"), 1u);
}

TEST(DocLists, DamagedEntries)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zvtest-doclists");
    const HostResult made = runProgram(ZV_PYTHON, {kWordTests + "make_list_variants.py", dir});
    ASSERT_EQ(made.status, 0) << made.err;
    std::ifstream manifest(dir + "/manifest.txt");
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream in(line);
        std::string name;
        int code = 0;
        in >> name >> code;
        const HostResult host = runHost({"doc-lists", dir + "/" + name + ".doc"});
        EXPECT_EQ(host.status, code == 0 ? 0 : 2) << name << ": " << host.err;
        if (code != 0) {
            EXPECT_TRUE(host.out.empty()) << name;
            EXPECT_EQ(std::count(host.err.begin(), host.err.end(), '\n'), 1) << name << ": " << host.err;
        }
    }
    const HostResult usage = runHost({"doc-lists"});
    EXPECT_EQ(usage.status, 2);
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace

}  // namespace doc_lists_test

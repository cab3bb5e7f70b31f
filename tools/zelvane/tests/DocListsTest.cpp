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

// Returns the text after "key=", or an empty string if the key is not there. The first match
// counts, so the key must not be the tail of a longer key earlier in the line. From "level=0
// start=5 nfc=0" the key "start" gives 5.
std::string field(const std::string& line, const std::string& key)
{
    const size_t at = line.find(key + "=");
    if (at == std::string::npos)
        return "";
    const size_t from = at + key.size() + 1;
    // These values may contain spaces and are taken to the end of the line, so they have to come
    // last in it.
    if (key == "name" || key == "text")
        return line.substr(from);
    // For the last field find returns npos; the length is then larger than what is left and substr
    // stops at the end of the line.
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
        // From this line on, lines starting with list= or level= are passed over, so levels listed
        // under the overrides do not join the comparison. Font lines are still collected.
        if (line.compare(0, 10, "overrides=") == 0)
            inLists = false;
        // Level lines do not carry the number of their list, so it is remembered from the list
        // line before them.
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
        // The script's other lines already have the form built above, so they are kept unchanged
        // and in order.
        if (line.compare(0, 5, "font=") == 0)
            theirFonts.insert(line.substr(5));
        else
            theirs.push_back(line);
    }
    // The levels have to agree in order and number; the fonts are sets, so their order and repeats
    // do not matter.
    EXPECT_EQ(ours, theirs);
    EXPECT_EQ(fonts, theirFonts);
    // What the fixture asks for: bullets, roman, letters, a restart at 5 and
    // the three-level outline.
    EXPECT_NE(host.out.find(" nfc=23 "), std::string::npos);
    // The space after the number matters: without it "nfc=2" would also be found in "nfc=23".
    EXPECT_NE(host.out.find(" nfc=2 "), std::string::npos);
    EXPECT_NE(host.out.find(" nfc=3 "), std::string::npos);
    EXPECT_NE(host.out.find("level=0 start=5 "), std::string::npos);
    EXPECT_NE(host.out.find("text=\"%2)\""), std::string::npos);
    EXPECT_EQ(fonts.count("DejaVu Serif"), 1u);
}

// A .docx's levels whose number text shows more than one level ("%1.%2)",
// "%1-%2-%3") saved as a .doc: LibreOffice shows the .doc's numbers as it
// shows the .docx's (each number's place in the level text counts the
// numbers before it as one character each).
TEST(DocLists, NumbersOfSeveralLevelsSaveAsTheDocxShowsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-doclevels");
    const std::string fodt = dir + "/levels.fodt";
    // The second level shows two numbers and the third shows three, with a different suffix and
    // number format at each level. The stream is a temporary, so the file is closed before
    // LibreOffice reads it.
    std::ofstream(fodt, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
           "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" office:version=\"1.2\" "
           "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:styles>"
           "<text:list-style style:name=\"Outline\">"
           "<text:list-level-style-number text:level=\"1\" style:num-suffix=\".\" style:num-format=\"1\"/>"
           "<text:list-level-style-number text:level=\"2\" style:num-suffix=\")\" style:num-format=\"a\" "
           "text:display-levels=\"2\"/>"
           "<text:list-level-style-number text:level=\"3\" style:num-suffix=\"-\" style:num-format=\"i\" "
           "text:display-levels=\"3\"/></text:list-style></office:styles><office:body><office:text>"
           "<text:list text:style-name=\"Outline\"><text:list-item><text:p>One</text:p><text:list>"
           "<text:list-item><text:p>One a</text:p></text:list-item><text:list-item><text:p>One b</text:p>"
           "<text:list><text:list-item><text:p>One b i</text:p></text:list-item><text:list-item>"
           "<text:p>One b ii</text:p></text:list-item></text:list></text:list-item></text:list></text:list-item>"
           "<text:list-item><text:p>Two</text:p><text:list><text:list-item><text:p>Two a</text:p></text:list-item>"
           "</text:list></text:list-item></text:list></office:text></office:body></office:document>\n";
    // LibreOffice makes the .docx, which serves both as input to doc-save and as the reference for
    // the result. An empty path means the conversion failed, and its log is then shown.
    const std::string docx = zvtest::convertWithLibreOffice(fodt, "docx", dir + "/docx");
    ASSERT_FALSE(docx.empty()) << zvtest::readFile(dir + "/docx/soffice.log");
    const std::string doc = dir + "/levels.doc";
    const HostResult saved = runHost({"doc-save", docx, doc});
    ASSERT_EQ(saved.status, 0) << saved.err;
    // Text export writes the list numbers out as characters, so comparing the two text files
    // compares the numbers.
    const std::string filter = "txt:Text (encoded):UTF8";
    // Both inputs are called levels, so the results go to separate directories, where one cannot
    // overwrite the other.
    const std::string theirs = zvtest::convertWithLibreOffice(docx, filter, dir + "/their");
    const std::string ours = zvtest::convertWithLibreOffice(doc, filter, dir + "/our");
    ASSERT_FALSE(theirs.empty() || ours.empty());
    const std::string expected = zvtest::readFile(theirs);
    // Makes sure the reference really shows numbers, since two texts lacking them would also be
    // equal. "One b ii" is the second item at level three, under the second item of the first: 1,
    // b, ii.
    EXPECT_NE(expected.find("1.b.ii- One b ii"), std::string::npos) << expected;
    EXPECT_EQ(expected, zvtest::readFile(ours));
}

TEST(DocLists, DamagedEntries)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zvtest-doclists");
    const HostResult made = runProgram(ZV_PYTHON, {kWordTests + "make_list_variants.py", dir});
    ASSERT_EQ(made.status, 0) << made.err;
    std::ifstream manifest(dir + "/manifest.txt");
    std::string line;
    // Each line gives a variant's name and a code. Variants with code 0 have to be listed
    // normally; a code other than 0 stands for exit status 2, whatever its value.
    while (std::getline(manifest, line)) {
        std::istringstream in(line);
        std::string name;
        int code = 0;
        in >> name >> code;
        const HostResult host = runHost({"doc-lists", dir + "/" + name + ".doc"});
        EXPECT_EQ(host.status, code == 0 ? 0 : 2) << name << ": " << host.err;
        if (code != 0) {
            // A failure must leave no partial listing: standard output stays empty even if the
            // damage lies behind entries that can be read.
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

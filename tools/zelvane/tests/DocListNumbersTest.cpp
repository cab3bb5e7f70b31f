// List numbers and list edits against LibreOffice: the number each list
// paragraph of lists.doc and outline.doc shows equals LibreOffice's label;
// edit scripts that toggle bullets and change levels, saved as .doc, are
// read by LibreOffice with the levels and numbers of the script's expected
// list form, and the saved file holds the bulleted list definition.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace doc_list_numbers_test {

namespace {

const std::string kListData = ZV_SOURCE_DIR "/formats/word/tests/data/";
const std::string kListEdits = ZV_SOURCE_DIR "/tools/zelvane/tests/data/edit/";
const std::string kListUno = ZV_SOURCE_DIR "/tools/zelvane/tests/uno_edit.py";

std::string listPython(const std::vector<std::string>& args)
{
    HostResult r = runProgram(ZV_PYTHON, args);
    EXPECT_EQ(0, r.status) << args[0] << ": " << r.err;
    return r.out;
}

// The list form of a zelvane listing, written to a file first.
std::string listFormOf(const std::string& dir, const std::string& listing)
{
    const std::string path = dir + "/listing.txt";
    std::ofstream(path, std::ios::binary) << listing;
    return listPython({kListUno, "listnumbers", path});
}

} // namespace

TEST(DocListNumbers, NumbersEqualLibreOfficeLabels)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string dir = zvtest::makeTempDir();
    std::string ours;
    std::vector<std::string> files;
    for (const char* name : {"lists.doc", "outline.doc"})
    {
        const HostResult open = runHost({"doc-open", kListData + name});
        ASSERT_EQ(0, open.status) << open.err;
        ours += std::string("== ") + name + "\n" + listFormOf(dir, open.out);
        files.push_back(kListData + name);
    }
    std::vector<std::string> args = {kListUno, "lists"};
    args.insert(args.end(), files.begin(), files.end());
    EXPECT_EQ(listPython(args), ours);
}

// Each script's list form is its committed expected one; the .doc it saves
// is read by LibreOffice in the same form, and doc-lists shows the bulleted
// definition the toggles made (bullet format, U+00B7, the Symbol font).
TEST(DocListNumbers, EditedListsAreReadByLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string dir = zvtest::makeTempDir();
    struct Case
    {
        const char* script;
        const char* in;
        bool bullets;
    } cases[] = {
        {"lists_new", "new", true},
        {"lists_outline", "outline.doc", false},
    };
    std::vector<std::string> args = {kListUno, "lists"};
    std::string expected;
    for (const Case& c : cases)
    {
        const std::string in = std::string(c.in) == "new" ? "new" : kListData + c.in;
        const std::string script = kListEdits + c.script + ".zvedit";
        const HostResult listing = runHost({"doc-edit", in, "-", "--script", script});
        ASSERT_EQ(0, listing.status) << c.script << ": " << listing.err;
        const std::string form = listFormOf(dir, listing.out);
        EXPECT_EQ(zvtest::readFile(kListEdits + c.script + ".lists"), form) << c.script;
        const std::string out = dir + "/" + c.script + ".doc";
        const HostResult saved = runHost({"doc-edit", in, out, "--script", script});
        ASSERT_EQ(0, saved.status) << c.script << ": " << saved.err;
        args.push_back(out);
        expected += std::string("== ") + c.script + ".doc\n" + form;
        if (c.bullets)
        {
            const HostResult lists = runHost({"doc-lists", out});
            ASSERT_EQ(0, lists.status) << lists.err;
            EXPECT_NE(std::string::npos, lists.out.find("level=0 start=1 nfc=23 ")) << lists.out;
            EXPECT_NE(std::string::npos, lists.out.find("text=\"\xC2\xB7\"")) << lists.out;
            std::smatch symbol;
            ASSERT_TRUE(std::regex_search(lists.out, symbol, std::regex("\nfont=(\\d+) [^\n]* name=Symbol\n")))
                << lists.out;
            const std::string index = symbol[1];
            EXPECT_NE(std::string::npos,
                      lists.out.find("FontIndexForASCIIText=" + index + " FontIndexForOtherText=" + index))
                << lists.out;
        }
    }
    EXPECT_EQ(expected, listPython(args));
}

} // namespace doc_list_numbers_test

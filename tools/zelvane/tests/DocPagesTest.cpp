// zelvane doc-pages: the main text of a .doc laid out on pages with the
// pinned fonts. Its listing on a small fixture; bad arguments and files
// refused with one line; and its lines and pages compared with
// LibreOffice's (its PDF read back by pdftotext) on generated body-text
// fixtures and two landed ones.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>

namespace doc_pages_test {

namespace {

const std::string kWordData = ZV_SOURCE_DIR "/formats/word/tests/data/";
const std::string kLayoutTests = ZV_SOURCE_DIR "/engines/richtext/tests/";

// The pinned fonts, for the host started by the test.
void pinFonts()
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
}

double number(const std::string& json, const std::string& key)
{
    std::smatch m;
    if (!std::regex_search(json, m, std::regex("\"" + key + "\": ([0-9.]+)")))
        return -1;
    return std::stod(m[1]);
}

} // namespace

// Three sections: a new-page section starts a page; numbering restarts in
// lower-case Roman and goes on in decimal; lines tile the text.
TEST(DocPages, ListsPagesAndLines)
{
    pinFonts();
    const HostResult r = runHost({"doc-pages", kWordData + "sections.doc"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ("page 1 first=0 number=1 type=2 section=0\n"
              "  0 64 \"S00 portrait with margins, a header and a first page of its own\\n\"\n"
              "  64 17 \"second paragraph\\x0C\"\n"
              "page 2 first=81 number=i type=2 section=1\n"
              "  81 43 \"S01 landscape, pages numbered i, ii from 1\\x0C\"\n"
              "page 3 first=124 number=2 type=2 section=2\n"
              "  124 41 \"S02 two columns with a line between them\\n\"\n"
              "  165 25 \"more text in two columns\\n\"\n",
              r.out);
    const HostResult c = runHost({"doc-pages", kWordData + "sections.doc", "--continuous", "--scale", "0.5"});
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_FALSE(std::regex_search(c.out, std::regex("(^|\n)page ")));
    EXPECT_NE(std::string::npos, c.out.find("  81 43 \"S01 landscape"));
}

TEST(DocPages, RefusesBadArgumentsAndFiles)
{
    const std::string dir = zvtest::makeTempDir("zvtest-docpages");
    {
        std::ofstream(dir + "/bad.doc") << "not a compound file";
    }
    const std::vector<std::vector<std::string>> cases = {
        {"doc-pages"},
        {"doc-pages", kWordData + "text.doc", "--scale", "0"},
        {"doc-pages", kWordData + "text.doc", "--scale", "x"},
        {"doc-pages", kWordData + "text.doc", "--frames"},
        {"doc-pages", dir + "/missing.doc"},
        {"doc-pages", dir + "/bad.doc"},
    };
    for (const std::vector<std::string>& args : cases)
    {
        const HostResult r = runHost(args);
        EXPECT_EQ(2, r.status) << args.back();
        EXPECT_TRUE(r.out.empty()) << args.back();
        EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << args.back() << ": " << r.err;
    }
}

TEST(DocPages, EditPaginates)
{
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-edit");
    {
        // About 70 lines of text in one paragraph: two pages.
        std::ofstream script(dir + "/script.txt");
        script << "insert 0 \"";
        for (int i = 0; i < 1200; ++i)
            script << "word ";
        script << "\"\n";
    }
    const HostResult r = runHost({"doc-edit", "new", "-", "--script", dir + "/script.txt", "--paginate"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::regex_search(r.err, std::regex("^pages [23]\n"))) << r.err;
}

// LibreOffice's lines and pages against ours. Whole-pixel font metrics at 20
// twips a pixel move a break by a word now and then; line heights in whole
// pixels (each up to half a pixel off LibreOffice's) let the first line of a
// page drift by about a line every page on the 40-page fixture.
TEST(DocPages, LinesMatchLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-lo");
    const HostResult made = runProgram(ZV_PYTHON, {kLayoutTests + "make_layout_fixtures.py", dir});
    ASSERT_EQ(made.status, 0) << made.err;
    struct Case
    {
        std::string file;
        double exact; // shares of LibreOffice's lines starting where ours do
        double near;
        int pageSlack;      // page counts may differ by this much
        int firstLineDrift; // first lines of a page at most this many lines apart
    };
    const Case cases[] = {
        {dir + "/layout-serif.doc", 0.93, 0.97, 0, 4},
        {dir + "/layout-sans.doc", 0.96, 0.98, 0, 6},
        {dir + "/layout-carlito.doc", 0.96, 0.98, 0, 8},
        {dir + "/layout-caladea.doc", 0.89, 0.95, 2, 46},
        {kWordData + "text.doc", 0.96, 0.98, 0, 7},
        {kWordData + "sections.doc", 0.85, 0.95, 0, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "layout_compare.py", ZV_ZELVANE, c.file,
                                                    zvtest::makeTempDir("zvtest-docpages-pdf")});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_GE(number(r.out, "exact"), c.exact) << r.out;
        EXPECT_GE(number(r.out, "near"), c.near) << r.out;
        EXPECT_LE(std::abs(number(r.out, "lo_pages") - number(r.out, "our_pages")), c.pageSlack) << r.out;
        EXPECT_LE(number(r.out, "first_line_diff"), c.firstLineDrift) << r.out;
    }
}

} // namespace doc_pages_test

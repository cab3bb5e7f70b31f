// zelvane pptx-parts: the presentation, view-properties and presentation-
// properties parts of decks that LibreOffice wrote (one with both properties
// parts rewritten to use every type), each journal against a python3-lxml
// reading of the part, and one error line for bad input.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace pptx_parts_test {

namespace {

const std::string kTests = std::string(ZV_SOURCE_DIR) + "/openxml/presentationml/tests/";
const std::string kDeck = kTests + "data/deck-4x3.pptx";
const std::string kPropsDeck = kTests + "data/deck-props.pptx";

// A package made by Python's zipfile from member names and texts.
void MakePptx(const std::string& path, const std::string& members)
{
    HostResult r = runProgram(ZV_PYTHON, {"-c",
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
        "for name, text in eval(sys.argv[2]): z.writestr(name, text)\n",
        path, members});
    ASSERT_EQ(0, r.status) << r.err;
}

// The members of a package whose presentation names a view-properties part
// at `target` holding `view`.
std::string Members(const std::string& target, const std::string& view)
{
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    return "[('_rels/.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"" + rel + "officeDocument\" Target=\"ppt/presentation.xml\"/>"
           "</Relationships>'), "
           "('ppt/presentation.xml', '<p:presentation xmlns:p=\"http://schemas.openxmlformats.org/presentationml/"
           "2006/main\"/>'), "
           "('ppt/_rels/presentation.xml.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
           "2006/relationships\"><Relationship Id=\"rId1\" Type=\"" + rel + "viewProps\" Target=\"" + target +
           "\"/></Relationships>'), "
           "('ppt/viewProps.xml', " + view + ")]";
}

} // namespace

TEST(PptxParts, DecksAgainstLxml)
{
    for (const std::string& deck : {kDeck, kPropsDeck})
    {
        SCOPED_TRACE(deck);
        const HostResult all = runHost({"pptx-parts", deck});
        ASSERT_EQ(0, all.status) << all.err;
        EXPECT_EQ("", all.err);
        // Every kind in order, the same as each asked for alone.
        std::string parts;
        for (const char* kind : {"presentation", "viewProps", "presProps"})
        {
            const HostResult one = runHost({"pptx-parts", deck, "--part", kind});
            ASSERT_EQ(0, one.status) << one.err;
            parts += one.out;
        }
        EXPECT_EQ(all.out, parts);
        const std::string dir = zvtest::makeTempDir("pptxparts");
        std::ofstream(dir + "/listing.txt") << all.out;
        const HostResult check = runProgram(ZV_PYTHON, {kTests + "journal_check.py", deck, dir + "/listing.txt"});
        if (check.status == 77 && !zvtest::underCi())
            GTEST_SKIP() << check.out;
        EXPECT_EQ(0, check.status) << check.out << check.err;
    }
    // LibreOffice writes no view-properties part.
    const HostResult view = runHost({"pptx-parts", kDeck, "--part", "viewProps"});
    EXPECT_EQ("part none\n", view.out);
    const HostResult props = runHost({"pptx-parts", kPropsDeck, "--part", "presProps"});
    EXPECT_EQ(0u, props.out.find("part /ppt/presProps.xml\nGetpresentationPrBuilder\n")) << props.out;
    for (const char* line : {"set_prnWhat_Attribute handouts6\nset_clrMode_Attribute gray\n",
                             "GetkioskBuilder\nInitializeElement\nset_restart_Attribute 300000\n",
                             "set_title_Attribute \"Deck & notes\"\nset_r_id_Attribute \"rId9\"\n"})
        EXPECT_NE(std::string::npos, props.out.find(line)) << line;
}

TEST(PptxParts, BadInputGivesOneLine)
{
    const std::string dir = zvtest::makeTempDir("pptxparts");
    std::string nested = "'<p:viewPr xmlns:p=\"urn:p\">' + '<x>' * 100000 + '</x>' * 100000 + '</p:viewPr>'";
    const struct
    {
        const char* name;
        std::string target;
        std::string view;
        const char* error;  // after "zelvane: PATH: "
    } cases[] = {
        {"bool.pptx", "viewProps.xml", "'<p:viewPr xmlns:p=\"urn:p\" showComments=\"yes\"/>'",
         "part /ppt/viewProps.xml: bad value 'yes' for boolean"},
        {"enum.pptx", "viewProps.xml", "'<p:viewPr xmlns:p=\"urn:p\" lastView=\"SldView\"/>'",
         "part /ppt/viewProps.xml: bad value 'SldView' for ST_ViewType"},
        {"truncated.pptx", "viewProps.xml", "'<p:viewPr xmlns:p=\"urn:p\">\\n<p:normalViewPr'",
         "part /ppt/viewProps.xml: malformed XML at line 2"},
        {"text.pptx", "viewProps.xml", "'not XML at all'", "part /ppt/viewProps.xml: malformed XML at line 1"},
        {"nested.pptx", "viewProps.xml", nested, "part /ppt/viewProps.xml: malformed XML at line 1"},
        {"missing.pptx", "gone.xml", "''", "part /ppt/gone.xml: no such member"},
        {"outside.pptx", "../../etc/passwd", "''", "cannot be read (1)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        MakePptx(path, Members(c.target, c.view));
        const HostResult r = runHost({"pptx-parts", path});
        EXPECT_EQ(2, r.status);
        EXPECT_EQ("", r.out);
        EXPECT_EQ("zelvane: " + path + ": " + c.error + "\n", r.err);
    }
    std::ofstream(dir + "/plain.pptx") << "plain text, no zip";
    const HostResult plain = runHost({"pptx-parts", dir + "/plain.pptx"});
    EXPECT_EQ(2, plain.status);
    EXPECT_EQ("zelvane: " + dir + "/plain.pptx: not a zip\n", plain.err);
    const HostResult usage = runHost({"pptx-parts", kDeck, "--part", "slides"});
    EXPECT_EQ(2, usage.status);
}

} // namespace pptx_parts_test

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

// The deck paths below are built from this string when the program starts, and constants in one
// source file are initialised in the order they are declared, so it has to stay above them.
const std::string kTests = std::string(ZV_SOURCE_DIR) + "/openxml/presentationml/tests/";
const std::string kDeck = kTests + "data/deck-4x3.pptx";
const std::string kWideDeck = kTests + "data/deck-16x9.pptx";
const std::string kPropsDeck = kTests + "data/deck-props.pptx";
const std::string kVariantDeck = kTests + "data/deck-variant.pptx";
const std::string kShapesDeck = kTests + "data/deck-shapes.pptx";
// The order matters: the test joins the output for each kind in this order and expects exactly
// what pptx-parts prints when no kind is given.
const char* const kKinds[] = {"presentation", "viewProps", "presProps", "tableStyles", "slide", "layout", "master",
                              "notesMaster", "notes"};

// A package made by Python's zipfile from member names and texts.
void MakePptx(const std::string& path, const std::string& members)
{
    // `members` is Python source that eval turns into (name, text) pairs. A text may therefore be
    // an expression such as '<x>' * 100000, which keeps the command line short while the member
    // written to the package is large.
    HostResult r = runProgram(ZV_PYTHON, {"-c",
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
        "for name, text in eval(sys.argv[2]): z.writestr(name, text)\n",
        path, members});
    // A fatal assertion needs a function returning void, and it leaves only this helper: the
    // calling test carries on and runs the verb on whatever is at `path`.
    ASSERT_EQ(0, r.status) << r.err;
}

// The members of a package whose presentation names a part of the
// relationship type (viewProps, slide) at `target` (relative to ppt/) held
// in ppt/NAME.xml; a slide is listed in the presentation's slide list.
std::string Members(const std::string& type, const std::string& target, const std::string& name,
                    const std::string& xml)
{
    // The trailing slash lets a relationship type be appended directly; the namespace declared in
    // the presentation is the same string with that last character cut off.
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // The r:id here must equal the Id written in presentation.xml.rels below. The rId1 in
    // _rels/.rels does not clash with it, because relationship ids count per .rels member.
    const std::string slides =
        type == "slide" ? "<p:sldIdLst><p:sldId id=\"256\" r:id=\"rId1\"/></p:sldIdLst>" : "";
    // `type`, `target` and `name` are pasted inside Python quotes and so must hold no single
    // quote, while `xml` is pasted bare and must bring its own. `target` and `name` are
    // independent, so a relationship can point at a member that is not in the package.
    return "[('_rels/.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"" + rel + "officeDocument\" Target=\"ppt/presentation.xml\"/>"
           "</Relationships>'), "
           "('ppt/presentation.xml', '<p:presentation xmlns:p=\"http://schemas.openxmlformats.org/presentationml/"
           "2006/main\" xmlns:r=\"" + rel.substr(0, rel.size() - 1) + "\">" + slides + "</p:presentation>'), "
           "('ppt/_rels/presentation.xml.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
           "2006/relationships\"><Relationship Id=\"rId1\" Type=\"" + rel + type + "\" Target=\"" + target +
           "\"/></Relationships>'), "
           "('ppt/" + name + ".xml', " + xml + ")]";
}

} // namespace

// Checks each deck in two ways, the full listing against its single-kind pieces and then against
// the lxml reading, before looking for particular journal lines in chosen decks.
TEST(PptxParts, DecksAgainstLxml)
{
    for (const std::string& deck : {kDeck, kWideDeck, kPropsDeck, kVariantDeck, kShapesDeck})
    {
        SCOPED_TRACE(deck);
        const HostResult all = runHost({"pptx-parts", deck});
        ASSERT_EQ(0, all.status) << all.err;
        EXPECT_EQ("", all.err);
        // Every kind in order, the same as each asked for alone.
        std::string parts;
        for (const char* kind : kKinds)
        {
            const HostResult one = runHost({"pptx-parts", deck, "--part", kind});
            ASSERT_EQ(0, one.status) << one.err;
            parts += one.out;
        }
        // A kind the deck lacks prints "part none" when asked for alone, so the full listing must
        // hold that line at the same place.
        EXPECT_EQ(all.out, parts);
        const std::string dir = zvtest::makeTempDir("pptxparts");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the listing before the checker opens it.
        std::ofstream(dir + "/listing.txt") << all.out;
        const HostResult check = runProgram(ZV_PYTHON, {kTests + "journal_check.py", deck, dir + "/listing.txt"});
        // Exit status 77 from the checker skips the test outside CI, and the skip returns from the
        // whole test, so the remaining decks and the checks after the loop do not run. Under CI
        // the same status reaches the next line and fails.
        if (check.status == 77 && !zvtest::underCi())
            GTEST_SKIP() << check.out;
        EXPECT_EQ(0, check.status) << check.out << check.err;
    }
    // Slides in the order of the slide list, one asked for by its number.
    const HostResult second = runHost({"pptx-parts", kWideDeck, "--part", "slide", "2"});
    ASSERT_EQ(0, second.status) << second.err;
    // A find result of 0 means the output begins with this text, so the part header and the root
    // builder must come first.
    EXPECT_EQ(0u, second.out.find("part /ppt/slides/slide2.xml\nGetsldBuilder\n")) << second.out;
    // The first header has no newline before it, so a hit here would mean that a second part was
    // printed.
    EXPECT_EQ(std::string::npos, second.out.find("\npart ")) << second.out;
    // A number past the end of the slide list is answered with "part none" on stdout, not with an
    // error line.
    EXPECT_EQ("part none\n", runHost({"pptx-parts", kWideDeck, "--part", "slide", "4"}).out);
    const HostResult notes = runHost({"pptx-parts", kDeck, "--part", "notes"});
    EXPECT_EQ(0u, notes.out.find("part /ppt/notesSlides/notesSlide1.xml\nGetnotesBuilder\n")) << notes.out;
    // Sizes as LibreOffice writes them (no type), ids and relationship ids
    // apart, also under another prefix of the relationships namespace.
    for (const auto& size : {std::make_pair(kDeck, "set_cx_Attribute 9144000\nset_cy_Attribute 6858000\n"),
                             std::make_pair(kWideDeck, "set_cx_Attribute 10080625\nset_cy_Attribute 5670550\n"),
                             std::make_pair(kVariantDeck, "set_id_Attribute 257\nset_r_id_Attribute \"rId5\"\n")})
        EXPECT_NE(std::string::npos, runHost({"pptx-parts", size.first, "--part", "presentation"}).out.find(size.second))
            << size.first;
    // A transition in a markup-compatibility block is read by its fallback;
    // the shape tree, groups in groups, the picture, connector and table.
    const HostResult shapes = runHost({"pptx-parts", kShapesDeck, "--part", "slide"});
    ASSERT_EQ(0, shapes.status) << shapes.err;
    // A string of several lines matches only if those calls follow each other without a gap, so
    // the first entry also fixes that the transition comes straight after the fallback begins. The
    // single-line entries may match anywhere in the listing.
    for (const char* line : {"BeginFallback mc:AlternateContent\nGettransitionBuilder\nInitializeElement\n"
                             "set_spd_Attribute slow\nset_advTm_Attribute 3000\nFinishAttributes\nGetfadeBuilder\n",
                             "GetgrpSpBuilder\n", "GetcxnSpBuilder\n", "GetpicBuilder\n", "GetgraphicFrameBuilder\n",
                             "GetpushBuilder\n", "GetwipeBuilder\n", "GettimingBuilder\n"})
        EXPECT_NE(std::string::npos, shapes.out.find(line)) << line;
    const HostResult styles = runHost({"pptx-parts", kPropsDeck, "--part", "tableStyles"});
    EXPECT_EQ(0u, styles.out.find("part /ppt/tableStyles.xml\nGettblStyleLstBuilder\n")) << styles.out;
    // LibreOffice writes no view-properties part.
    const HostResult view = runHost({"pptx-parts", kDeck, "--part", "viewProps"});
    EXPECT_EQ("part none\n", view.out);
    const HostResult props = runHost({"pptx-parts", kPropsDeck, "--part", "presProps"});
    EXPECT_EQ(0u, props.out.find("part /ppt/presProps.xml\nGetpresentationPrBuilder\n")) << props.out;
    // The journal shows the title with its XML escape decoded to a plain &. Text values stand in
    // quotes, while numbers and enumeration values such as handouts6 are bare.
    for (const char* line : {"set_prnWhat_Attribute handouts6\nset_clrMode_Attribute gray\n",
                             "GetkioskBuilder\nInitializeElement\nset_restart_Attribute 300000\n",
                             "set_title_Attribute \"Deck & notes\"\nset_r_id_Attribute \"rId9\"\n"})
        EXPECT_NE(std::string::npos, props.out.find(line)) << line;
}

// Each case is a small package with one flaw, which must give exit status 2, an empty stdout and
// exactly one line on stderr.
TEST(PptxParts, BadInputGivesOneLine)
{
    const std::string dir = zvtest::makeTempDir("pptxparts");
    std::string nested = "'<p:viewPr xmlns:p=\"urn:p\">' + '<x>' * 100000 + '</x>' * 100000 + '</p:viewPr>'";
    std::string nestedSlide =
        "'<p:sld xmlns:p=\"urn:p\">' + '<p:cSld>' * 100000 + '</p:cSld>' * 100000 + '</p:sld>'";
    const struct
    {
        const char* name;
        const char* type;
        // Relative to ppt/, so ../../etc/passwd climbs one level above the package root: the first
        // step reaches the root, the second leaves it.
        std::string target;
        // Without the leading ppt/ and the .xml ending, which Members adds: slides/slide1 becomes
        // ppt/slides/slide1.xml.
        const char* member;
        std::string xml;
        // Errors inside a part name that part; a target that gives no part name is reported for
        // the package as a whole.
        const char* error;  // after "zelvane: PATH: "
    } cases[] = {
        {"bool.pptx", "viewProps", "viewProps.xml", "viewProps", "'<p:viewPr xmlns:p=\"urn:p\" showComments=\"yes\"/>'",
         "part /ppt/viewProps.xml: bad value 'yes' for boolean"},
        {"enum.pptx", "viewProps", "viewProps.xml", "viewProps", "'<p:viewPr xmlns:p=\"urn:p\" lastView=\"SldView\"/>'",
         "part /ppt/viewProps.xml: bad value 'SldView' for ST_ViewType"},
        {"truncated.pptx", "viewProps", "viewProps.xml", "viewProps",
         "'<p:viewPr xmlns:p=\"urn:p\">\\n<p:normalViewPr'", "part /ppt/viewProps.xml: malformed XML at line 2"},
        {"text.pptx", "viewProps", "viewProps.xml", "viewProps", "'not XML at all'",
         "part /ppt/viewProps.xml: malformed XML at line 1"},
        {"nested.pptx", "viewProps", "viewProps.xml", "viewProps", nested,
         "part /ppt/viewProps.xml: malformed XML at line 1"},
        {"missing.pptx", "viewProps", "gone.xml", "viewProps", "''", "part /ppt/gone.xml: no such member"},
        {"outside.pptx", "viewProps", "../../etc/passwd", "viewProps", "''", "cannot be read (1)"},
        // A network-path reference names no part, though dropping its
        // empty first segment would.
        {"double-slash.pptx", "viewProps", "//ppt/viewProps.xml", "viewProps", "'<p:viewPr xmlns:p=\"urn:p\"/>'",
         "cannot be read (1)"},
        {"truncated-slide.pptx", "slide", "slides/slide1.xml", "slides/slide1",
         "'<p:sld xmlns:p=\"urn:p\"><p:cSld name=\"a\">\\n<p:spTree><p:sp>'",
         "part /ppt/slides/slide1.xml: malformed XML at line 2"},
        {"nested-slide.pptx", "slide", "slides/slide1.xml", "slides/slide1", nestedSlide,
         "part /ppt/slides/slide1.xml: malformed XML at line 1"},
        {"nested-groups.pptx", "slide", "slides/slide1.xml", "slides/slide1",
         "'<p:sld xmlns:p=\"urn:p\"><p:cSld><p:spTree>' + '<p:grpSp>' * 100000 + '</p:grpSp>' * 100000 + "
         "'</p:spTree></p:cSld></p:sld>'",
         "part /ppt/slides/slide1.xml: malformed XML at line 1"},
        {"truncated-timing.pptx", "slide", "slides/slide1.xml", "slides/slide1",
         "'<p:sld xmlns:p=\"urn:p\"><p:timing><p:tnLst><p:par>\\n<p:cTn id=\"1\">'",
         "part /ppt/slides/slide1.xml: malformed XML at line 2"},
        {"speed.pptx", "slide", "slides/slide1.xml", "slides/slide1",
         "'<p:sld xmlns:p=\"urn:p\"><p:transition spd=\"none\"/></p:sld>'",
         "part /ppt/slides/slide1.xml: bad value 'none' for ST_TransitionSpeed"},
        {"hidden-slide.pptx", "slide", "slides/slide1.xml", "slides/slide1",
         "'<p:sld xmlns:p=\"urn:p\" show=\"no\"/>'", "part /ppt/slides/slide1.xml: bad value 'no' for boolean"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        MakePptx(path, Members(c.type, c.target, c.member, c.xml));
        // No --part is given, so the presentation part, which is readable, is asked for together
        // with the flawed one.
        const HostResult r = runHost({"pptx-parts", path});
        EXPECT_EQ(2, r.status);
        // Nothing may be printed for the readable parts either: one bad part leaves stdout empty.
        EXPECT_EQ("", r.out);
        EXPECT_EQ("zelvane: " + path + ": " + c.error + "\n", r.err);
    }
    // 100,000 time nodes in one list are read.
    const std::string many = dir + "/many.pptx";
    // These are siblings, so the depth stays small. Together with the nested cases above, which
    // repeat their tags as often, this shows that the limit is on depth and not on the number of
    // elements.
    MakePptx(many, Members("slide", "slides/slide1.xml", "slides/slide1",
                           "'<p:sld xmlns:p=\"urn:p\"><p:timing><p:tnLst>' + '<p:par/>' * 100000 + "
                           "'</p:tnLst></p:timing></p:sld>'"));
    const HostResult manyRead = runHost({"pptx-parts", many, "--part", "slide", "1"});
    EXPECT_EQ(0, manyRead.status) << manyRead.err;
    std::size_t pars = 0;
    // The step of one moves past the last hit; without it find would return the same position
    // again and the loop would not end.
    for (std::size_t at = 0; (at = manyRead.out.find("GetparBuilder\n", at)) != std::string::npos; ++at)
        ++pars;
    EXPECT_EQ(100000u, pars);
    std::ofstream(dir + "/plain.pptx") << "plain text, no zip";
    const HostResult plain = runHost({"pptx-parts", dir + "/plain.pptx"});
    EXPECT_EQ(2, plain.status);
    EXPECT_EQ("zelvane: " + dir + "/plain.pptx: not a zip\n", plain.err);
    // The kind is called "slide", so the plural is an unknown kind and ends with status 2, unlike
    // a known kind the deck lacks, which prints "part none".
    const HostResult usage = runHost({"pptx-parts", kDeck, "--part", "slides"});
    EXPECT_EQ(2, usage.status);
}

} // namespace pptx_parts_test

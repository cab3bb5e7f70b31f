// zelvane dml-dump: preset shapes and a theme that LibreOffice wrote, each
// against an ElementTree reading of the same part, and one-line errors for
// bad input.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace dml_dump_test {

namespace {

// Turns a name such as "data/shapes.pptx" into a path under openxml/drawingml/tests in the source
// tree. Fixtures and the Python checkers both live there, so the tests don't depend on the
// directory they run from.
std::string Source(const std::string& relative)
{
    return std::string(ZV_SOURCE_DIR) + "/openxml/drawingml/tests/" + relative;
}

// Runs the dump, then the checker over what it printed against the reference.
void CheckDump(const std::vector<std::string>& args, const char* mode, const std::string& reference)
{
    std::vector<std::string> all = {"dml-dump"};
    all.insert(all.end(), args.begin(), args.end());
    const HostResult dump = runHost(all);
    // Without a successful dump there is nothing to compare, so the helper stops here and shows
    // what the host printed on stderr.
    ASSERT_EQ(0, dump.status) << dump.err;
    // Exit status 0 is not enough: a good part must also leave stderr empty.
    EXPECT_EQ("", dump.err);
    const std::string dir = zvtest::makeTempDir("dmldump");
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before the checker opens it; a named stream would still hold unwritten data while
    // the checker runs.
    std::ofstream(dir + "/dump.txt") << dump.out;
    // The checker takes the mode, the reference and the dump in this order, and reports a
    // difference through its exit status. Its stdout and stderr are attached to the failure below,
    // as the status alone would not tell which value differs.
    const HostResult check = runProgram(ZV_PYTHON, {Source("dump_check.py"), mode, reference, dir + "/dump.txt"});
    EXPECT_EQ(0, check.status) << check.out << check.err;
}

} // namespace

TEST(DmlDump, PresetShapesAgainstElementTree)
{
    const std::string preset = Source("data/presetShapeDefinitions.xml");
    // The same file is both the input of the dump and the reference, since it is a bare XML part
    // and needs no member name.
    CheckDump({preset}, "shapes", preset);
}

TEST(DmlDump, ThemeColoursAgainstElementTree)
{
    const std::string package = Source("data/shapes.pptx");
    // The member name goes to the dump only. The checker gets the mode "theme" and the whole
    // package, so changing the member here does not tell the checker to read another part.
    CheckDump({package, "ppt/theme/theme1.xml"}, "theme", package);
}

// Pins the exact text format that the Python checkers parse. Each element with calls gets a "# "
// line with its path, then its calls in order, with the attribute calls between InitializeElement
// and FinishAttributes. The path uses local names without prefixes. The elements sld and x add
// steps to the path but print no block of their own.
TEST(DmlDump, ShowsThePathThenTheCalls)
{
    const std::string dir = zvtest::makeTempDir("dmldump");
    std::ofstream(dir + "/part.xml") << "<p:sld xmlns:p='http://schemas.openxmlformats.org/presentationml/2006/main'"
                                        " xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main'>\n"
                                        "<p:x><a:prstGeom prst='ellipse'/><p:xfrm rot='5'/></p:x></p:sld>";
    const HostResult r = runHost({"dml-dump", dir + "/part.xml"});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("# /sld/x/prstGeom\nInitializeElement\nset_prst_Attribute ellipse\nFinishAttributes\nFinishChildren\n"
              "# /sld/x/xfrm\nInitializeElement\nset_rot_Attribute 5\nFinishAttributes\nFinishChildren\n",
              r.out);
}

TEST(DmlDump, BadInputGivesOneLine)
{
    const std::string dir = zvtest::makeTempDir("dmldump");
    const std::string head = "<p:sld xmlns:p='http://schemas.openxmlformats.org/presentationml/2006/main'"
                             " xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main'>\n";
    std::string nested;
    for (int i = 0; i < 100000; ++i)
        nested += "<x>";
    struct Case
    {
        const char* name;
        std::string xml;
        // The message from the file name on; the program name, the command and the directory are
        // put before it when it is compared. The message for long.xml repeats only the beginning
        // of a value of 4 << 20 = 4194304 characters, which keeps the error to one short line.
        const char* error;
    } cases[] = {
        {"truncated.xml", head + "<a:prstGeom prst='rect'>\n<a:avLst>", "truncated.xml: malformed XML at line 3"},
        {"scheme.xml", head + "\n<a:schemeClr val='accent9'/></p:sld>", "scheme.xml: bad value 'accent9' for ST_SchemeColorVal at line 3"},
        {"flip.xml", head + "<p:xfrm flipH='yes'/></p:sld>", "flip.xml: bad value 'yes' for boolean at line 2"},
        {"long.xml", head + "<a:prstGeom prst='" + std::string(4 << 20, 'r') + "'/></p:sld>",
         "long.xml: bad value 'rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr' for ST_ShapeType at line 2"},
        {"nested.xml", head + nested, "nested.xml: malformed XML at line 2"},
    };
    for (const Case& c : cases)
    {
        std::ofstream(dir + "/" + c.name) << c.xml;
        const HostResult r = runHost({"dml-dump", dir + "/" + c.name});
        EXPECT_EQ(2, r.status) << c.name;
        // Nothing may be printed before the error is known. In truncated.xml a valid prstGeom
        // start tag comes before the break, and still none of its calls may show on stdout.
        EXPECT_EQ("", r.out) << c.name;
        EXPECT_EQ("zelvane: dml-dump: " + dir + "/" + c.error + "\n", r.err);
    }
    // The package opens but lacks the member, so the message names the member and not the package.
    const HostResult member = runHost({"dml-dump", Source("data/shapes.pptx"), "ppt/x.xml"});
    EXPECT_EQ(2, member.status);
    EXPECT_EQ("zelvane: dml-dump: ppt/x.xml: no such member\n", member.err);
    // Here the file itself is no zip, so the message names its path, and the member is never
    // mentioned.
    const HostResult notZip = runHost({"dml-dump", Source("data/shapes.fodp"), "ppt/x.xml"});
    EXPECT_EQ(2, notZip.status);
    EXPECT_EQ("zelvane: dml-dump: " + Source("data/shapes.fodp") + ": not a zip package\n", notZip.err);
}

// Does the steps of CheckDump by hand, because fill_check.py also needs the member name, which
// CheckDump has no place for.
TEST(DmlDump, SlideFillsLinesAndEffectsAgainstElementTree)
{
    const std::string package = Source("data/shapes.pptx");
    const std::vector<std::string> all = {"dml-dump", package, "ppt/slides/slide1.xml"};
    const HostResult dump = runHost(all);
    ASSERT_EQ(0, dump.status) << dump.err;
    const std::string dir = zvtest::makeTempDir("dmldump");
    std::ofstream(dir + "/dump.txt") << dump.out;
    const HostResult check = runProgram(
        ZV_PYTHON, {Source("fill_check.py"), "journal", package, "ppt/slides/slide1.xml", dir + "/dump.txt"});
    EXPECT_EQ(0, check.status) << check.out << check.err;
}

TEST(DmlDump, DeepAndLongFillsAndEffects)
{
    const std::string dir = zvtest::makeTempDir("dmldump");
    const std::string head = "<p:sld xmlns:p='http://schemas.openxmlformats.org/presentationml/2006/main'"
                             " xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main'>\n";
    std::string nested = head + "<a:effectDag>";
    for (int i = 0; i < 100000; ++i)
        nested += "<a:cont>";
    // The opposite of the nested case: a million siblings at one level, properly closed below.
    // This is valid input in size only unusual, and the dump must finish.
    std::string stops = head + "<a:gradFill><a:gsLst>";
    for (int i = 0; i < 1000000; ++i)
        stops += "<a:gs/>";
    stops += "</a:gsLst></a:gradFill></p:sld>";
    struct Case
    {
        const char* name;
        std::string xml;
        const char* error;  // null: the dump completes
    } cases[] = {
        {"cont.xml", nested, "cont.xml: malformed XML at line 2"},
        {"rotate.xml", head + "<a:blipFill rotWithShape='2'/></p:sld>", "rotate.xml: bad value '2' for boolean at line 2"},
        {"align.xml", head + "<a:ln algn='middle'/></p:sld>", "align.xml: bad value 'middle' for ST_PenAlignment at line 2"},
        {"stops.xml", stops, nullptr},
    };
    for (const Case& c : cases)
    {
        std::ofstream(dir + "/" + c.name) << c.xml;
        const HostResult r = runHost({"dml-dump", dir + "/" + c.name});
        if (c.error)
        {
            EXPECT_EQ(2, r.status) << c.name;
            // The message starts with the file name, as in the other table of bad input. The
            // continue after it keeps failing cases away from the count, which makes sense only
            // for a completed dump.
            EXPECT_EQ("zelvane: dml-dump: " + dir + "/" + c.error + "\n", r.err);
            continue;
        }
        EXPECT_EQ(0, r.status) << c.name << r.err;
        // Counts the calls by searching for the name with its line break, so a longer name that
        // merely starts with GetgsBuilder is not counted. The search resumes one character after
        // each hit, so it moves on and ends at npos.
        std::size_t stopsSeen = 0;
        for (std::size_t at = r.out.find("GetgsBuilder\n"); at != std::string::npos;
             at = r.out.find("GetgsBuilder\n", at + 1))
            ++stopsSeen;
        // One call for each gs element written above: none dropped, none repeated.
        EXPECT_EQ(1000000u, stopsSeen);
    }
}

TEST(DmlDump, SlideTextAgainstElementTree)
{
    const std::string package = Source("data/text.pptx");
    const HostResult dump = runHost({"dml-dump", package, "ppt/slides/slide1.xml"});
    ASSERT_EQ(0, dump.status) << dump.err;
    const std::string dir = zvtest::makeTempDir("dmldump");
    std::ofstream(dir + "/dump.txt") << dump.out;
    // Unlike the shape and fill checkers, text_check.py takes no mode word: the package comes
    // first, then the member and the dump.
    const HostResult check =
        runProgram(ZV_PYTHON, {Source("text_check.py"), package, "ppt/slides/slide1.xml", dir + "/dump.txt"});
    EXPECT_EQ(0, check.status) << check.out << check.err;
}

// Every value of the text bodies of two slides LibreOffice wrote (body and
// character properties, fonts, underlines, a hyperlink; alignment, indents,
// spacing, tab stops, bullets, fields and breaks) as the dump shows it and as
// an ElementTree walk in the binding's order gives it; and the values of the
// same runs and paragraphs as LibreOffice reports them.
TEST(DmlDump, TextPropertiesAndParagraphsAgainstElementTreeAndLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    struct Case
    {
        const char* file;
        // The word that tells lo_text_check.py which kind of values to compare for this file.
        const char* values;
    } cases[] = {{"data/text-props.pptx", "runs"}, {"data/paragraphs.pptx", "paragraphs"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string package = Source(c.file);
        const HostResult dump = runHost({"dml-dump", package, "ppt/slides/slide1.xml"});
        // An ASSERT leaves the whole test, so when the first file's dump fails the second file is
        // not tried.
        ASSERT_EQ(0, dump.status) << dump.err;
        const std::string dir = zvtest::makeTempDir("dmldump");
        std::ofstream(dir + "/dump.txt") << dump.out;
        const HostResult check = runProgram(
            ZV_PYTHON, {Source("text_check.py"), "--whole", package, "ppt/slides/slide1.xml", dir + "/dump.txt"});
        EXPECT_EQ(0, check.status) << check.out << check.err;
        // This checker gets the package but not the dump. It is tied to the dump only through
        // text_check.py above, which holds the dump against the same package, so both checks are
        // needed.
        const HostResult office = runProgram(ZV_PYTHON, {Source("lo_text_check.py"), c.values, package});
        EXPECT_EQ(0, office.status) << office.out << office.err;
    }
}

TEST(DmlDump, BadThreeDAndText)
{
    const std::string dir = zvtest::makeTempDir("dmldump");
    const std::string head = "<p:sld xmlns:p='http://schemas.openxmlformats.org/presentationml/2006/main'"
                             " xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main'>\n";
    // Each piece is a character reference to U+1D11E, which lies outside the Basic Multilingual
    // Plane and takes two UTF-16 units, followed by seven digits. A reader that handles text in
    // blocks will meet block ends inside such pieces, and must neither lose nor split anything
    // there.
    std::string longText = head + "<p:txBody><a:p><a:r><a:t>";
    for (int i = 0; i < 1000000; ++i)
        longText += "&#x1D11E;1234567";
    longText += "</a:t></a:r></a:p></p:txBody></p:sld>";
    struct Case
    {
        const char* name;
        std::string xml;
        const char* error;  // null: the dump completes
    } cases[] = {
        {"material.xml", head + "<a:sp3d prstMaterial='shiny'/></p:sld>", "material.xml: bad value 'shiny' for ST_PresetMaterialType at line 2"},
        {"direction.xml", head + "<a:lightRig rig='flat' dir='north'/></p:sld>",
         "direction.xml: bad value 'north' for ST_LightRigDirection at line 2"},
        {"scheme.xml", head + "<p:txBody><a:p><a:pPr><a:buAutoNum type='Arabic'/></a:pPr></a:p></p:txBody></p:sld>",
         "scheme.xml: bad value 'Arabic' for ST_TextAutonumberScheme at line 2"},
        {"underline.xml", head + "<p:txBody><a:p><a:r><a:rPr u='Sng'/></a:r></a:p></p:txBody></p:sld>",
         "underline.xml: bad value 'Sng' for ST_TextUnderlineType at line 2"},
        {"vertical.xml", head + "<p:txBody><a:bodyPr vert='vertical'/></p:txBody></p:sld>",
         "vertical.xml: bad value 'vertical' for ST_TextVerticalType at line 2"},
        {"bold.xml", head + "<p:txBody><a:p><a:endParaRPr b='yes'/></a:p></p:txBody></p:sld>",
         "bold.xml: bad value 'yes' for boolean at line 2"},
        {"anchor.xml", head + "<p:txBody><a:bodyPr anchor=''/></p:txBody></p:sld>", "anchor.xml: bad value '' for ST_TextAnchoringType at line 2"},
        {"align.xml", head + "<p:txBody><a:p><a:pPr algn='center'/></a:p></p:txBody></p:sld>",
         "align.xml: bad value 'center' for ST_TextAlignType at line 2"},
        {"fontalign.xml", head + "<p:txBody><a:p><a:pPr fontAlgn='middle'/></a:p></p:txBody></p:sld>",
         "fontalign.xml: bad value 'middle' for ST_TextFontAlignType at line 2"},
        {"tab.xml", head + "<p:txBody><a:p><a:pPr><a:tabLst><a:tab algn='left'/></a:tabLst></a:pPr></a:p></p:txBody></p:sld>",
         "tab.xml: bad value 'left' for ST_TextTabAlignType at line 2"},
        {"rtl.xml", head + "<p:txBody><a:p><a:pPr rtl='2'/></a:p></p:txBody></p:sld>", "rtl.xml: bad value '2' for boolean at line 2"},
        {"long.xml", longText, nullptr},
    };
    for (const Case& c : cases)
    {
        std::ofstream(dir + "/" + c.name) << c.xml;
        const HostResult r = runHost({"dml-dump", dir + "/" + c.name});
        if (c.error)
        {
            EXPECT_EQ(2, r.status) << c.name;
            EXPECT_EQ("zelvane: dml-dump: " + dir + "/" + c.error + "\n", r.err);
            continue;
        }
        EXPECT_EQ(0, r.status) << c.name << r.err;
        // One leaf call with the whole text: a million pieces of 16 escaped units.
        const std::size_t at = r.out.find("Set_t_Leaf \"");
        // The position is used in the searches below, so the test cannot go on without it.
        ASSERT_NE(std::string::npos, at);
        // A second call would mean that the text was handed over in parts.
        EXPECT_EQ(std::string::npos, r.out.find("Set_t_Leaf", at + 1));
        const std::size_t end = r.out.find('\n', at);
        // The opening `Set_t_Leaf "` has 12 characters. Each piece prints as 19: the 7 digits, and
        // 6 for each of the two UTF-16 units of U+1D11E. The last 1 is the closing quote, so the
        // line is 12 + 19000000 + 1 = 19000013 characters long.
        EXPECT_EQ(std::string("Set_t_Leaf \"").size() + 19 * 1000000u + 1, end - at);
    }
}

// A 3 x 4 table with a merged cell that LibreOffice wrote: rows, cells, spans,
// merges and cell texts as ElementTree reads them.
TEST(DmlDump, TableAgainstElementTree)
{
    const std::string package = Source("data/tables.pptx");
    const HostResult dump = runHost({"dml-dump", package, "ppt/slides/slide1.xml"});
    ASSERT_EQ(0, dump.status) << dump.err;
    const std::string dir = zvtest::makeTempDir("dmldump");
    std::ofstream(dir + "/dump.txt") << dump.out;
    // The mode "dump" makes table_check.py read a call listing; the dml-echo test for the same
    // table runs this script with "echo".
    const HostResult check =
        runProgram(ZV_PYTHON, {Source("table_check.py"), "dump", package, "ppt/slides/slide1.xml", dir + "/dump.txt"});
    EXPECT_EQ(0, check.status) << check.out << check.err;
}

}  // namespace dml_dump_test

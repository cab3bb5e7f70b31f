// zelvane dml-theme and dml-echo: the themes of packages LibreOffice wrote and of a
// hand-written theme against an ElementTree reading of the same part, and
// one-line errors for bad themes and packages.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace dml_theme_test {

namespace {

// Resolves fixtures and checker scripts against openxml/drawingml/tests in the source tree, the
// same directory the dml-dump tests use.
std::string Source(const std::string& relative)
{
    return std::string(ZV_SOURCE_DIR) + "/openxml/drawingml/tests/" + relative;
}

// An opening piece, not a whole document: theme and themeElements are left open, and whoever
// appends to it must close both. Its colour scheme holds only dk1 and lt1, which the reader
// accepts, as the many.xml case below succeeds with it.
const char* const kThemeHead =
    "<a:theme xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main' name='T'><a:themeElements>"
    "<a:clrScheme name='C'><a:dk1><a:sysClr val='windowText' lastClr='000000'/></a:dk1><a:lt1><a:srgbClr "
    "val='FFFFFF'/></a:lt1></a:clrScheme>";

// A package of the given members, made with Python's zipfile.
void MakePackage(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members)
{
    // The script holds only argument indices, never the names or contents themselves, so quotes
    // and line breaks in the XML need no escaping for Python.
    std::string script = "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n";
    // The empty string keeps the place of the script, which is complete only after the loop and is
    // put in then. With -c, Python sets sys.argv[0] to "-c", so the path is sys.argv[1] and the
    // members start at index 2.
    std::vector<std::string> args = {"-c", "", path};
    for (std::size_t i = 0; i < members.size(); ++i)
    {
        // Member 0 uses sys.argv[2] for its name and sys.argv[3] for its contents, member 1 uses 4
        // and 5. The two push_back calls below must keep this order.
        script += "z.writestr(sys.argv[" + std::to_string(2 + 2 * i) + "], sys.argv[" + std::to_string(3 + 2 * i) +
                  "])\n";
        args.push_back(members[i].first);
        args.push_back(members[i].second);
    }
    // Closing writes the zip's central directory, without which the file is not a readable
    // package.
    script += "z.close()\n";
    args[1] = script;
    // This ASSERT ends the helper only; the calling test goes on even if the package was not made.
    ASSERT_EQ(0, runProgram(ZV_PYTHON, args).status);
}

} // namespace

TEST(DmlTheme, ThemesAgainstElementTree)
{
    ZV_REQUIRE_TOOL("xmllint");
    const std::string dir = zvtest::makeTempDir("dmltheme");
    // Validates the hand-written theme against the schema first, so that a difference found later
    // is not put down to a faulty fixture.
    const HostResult valid = runProgram(
        "/usr/bin/xmllint", {"--noout", "--schema", std::string(ZV_SOURCE_DIR) + "/openxml/codegen/xsd/dml-main.xsd",
                             Source("data/theme.xml")});
    EXPECT_EQ(0, valid.status) << valid.err;
    // The command takes both forms: a package, in which it finds the theme itself, and a bare
    // theme part.
    for (const std::string& file : {Source("data/shapes.pptx"), Source("data/text.pptx"), Source("data/theme.xml")})
    {
        SCOPED_TRACE(file);
        const HostResult r = runHost({"dml-theme", file});
        ASSERT_EQ(0, r.status) << r.err;
        // Each round overwrites the same file. The temporary stream closes it before the checker
        // reads it.
        std::ofstream(dir + "/printed.txt") << r.out;
        const HostResult check = runProgram(ZV_PYTHON, {Source("theme_check.py"), file, dir + "/printed.txt"});
        EXPECT_EQ(0, check.status) << check.out << check.err;
    }
}

TEST(DmlTheme, BadThemesAndPackages)
{
    const std::string dir = zvtest::makeTempDir("dmltheme");
    std::string many = std::string(kThemeHead) + "<a:fmtScheme><a:effectStyleLst>";
    for (int i = 0; i < 10000; ++i)
        many += "<a:effectStyle><a:effectLst/></a:effectStyle>";
    many += "</a:effectStyleLst></a:fmtScheme></a:themeElements></a:theme>";
    std::ofstream(dir + "/many.xml") << many;
    const HostResult r = runHost({"dml-theme", dir + "/many.xml"});
    EXPECT_EQ(0, r.status) << r.err;
    // The line breaks on both sides make this match a whole line, so a count such as 100000 would
    // not pass for 10000.
    EXPECT_NE(std::string::npos, r.out.find("\neffectStyleLst 10000\n")) << r.out;

    // The package's root relationships, which lead to ppt/presentation.xml. Both packages below
    // share them, so the search for a theme gets as far as the presentation part in each.
    const std::string rels = "<Relationships xmlns='http://schemas.openxmlformats.org/package/2006/relationships'>"
                             "<Relationship Id='rId1' Type='http://schemas.openxmlformats.org/officeDocument/2006/"
                             "relationships/officeDocument' Target='ppt/presentation.xml'/></Relationships>";
    // Builds the presentation part's relationships with one theme entry whose target the caller
    // chooses.
    auto themeRels = [](const std::string& target) {
        return "<Relationships xmlns='http://schemas.openxmlformats.org/package/2006/relationships'>"
               "<Relationship Id='rId1' Type='http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
               "theme' Target='" + target + "'/></Relationships>";
    };
    // The target is resolved from ppt/, the folder of the presentation part: the first ".."
    // reaches the package root and the second would go above it, so it must be refused.
    MakePackage(dir + "/outside.pptx", {{"_rels/.rels", rels}, {"ppt/presentation.xml", "<p/>"},
                                        {"ppt/_rels/presentation.xml.rels", themeRels("../../theme1.xml")}});
    // The presentation part has no relationships at all, so no theme can be found.
    MakePackage(dir + "/none.pptx", {{"_rels/.rels", rels}, {"ppt/presentation.xml", "<p/>"}});
    std::ofstream(dir + "/map.xml") << std::string(kThemeHead) + "</a:themeElements><a:extraClrSchemeLst>"
                                       "<a:extraClrScheme><a:clrMap accent1='dk5'/></a:extraClrScheme>"
                                       "</a:extraClrSchemeLst></a:theme>";
    // The value ends in a blank. It must be refused as it stands, not trimmed to "major", and the
    // message shows the blank inside the quotes.
    std::ofstream(dir + "/ref.xml") << std::string(kThemeHead) + "</a:themeElements><a:objectDefaults><a:spDef>"
                                       "<a:style><a:fontRef idx='major '/></a:style></a:spDef></a:objectDefaults>"
                                       "</a:theme>";
    struct Case
    {
        const char* file;
        // Only the part after the file name, which is added when comparing. These messages carry
        // no line number, unlike those of dml-dump and dml-echo.
        const char* error;
    } cases[] = {
        {"outside.pptx", "relationship target outside the package: ../../theme1.xml"},
        {"none.pptx", "no theme part"},
        {"map.xml", "bad value 'dk5' for ST_ColorSchemeIndex"},
        {"ref.xml", "bad value 'major ' for ST_FontCollectionIndex"},
    };
    for (const Case& c : cases)
    {
        const HostResult bad = runHost({"dml-theme", dir + "/" + c.file});
        EXPECT_EQ(2, bad.status) << c.file;
        // A bad theme must give no partial listing, even though its colour scheme comes before the
        // bad value and is sound.
        EXPECT_EQ("", bad.out) << c.file;
        EXPECT_EQ("zelvane: dml-theme: " + dir + "/" + c.file + ": " + c.error + "\n", bad.err);
    }
}

TEST(DmlEcho, ShapePropertiesWrittenBackValidateAndKeepWhatTheyCan)
{
    ZV_REQUIRE_TOOL("xmllint");
    const std::string dir = zvtest::makeTempDir("dmlecho");
    for (const std::string& file : {Source("data/shapes.pptx"), Source("data/text.pptx")})
    {
        SCOPED_TRACE(file);
        const HostResult r = runHost({"dml-echo", file, "ppt/slides/slide1.xml"});
        ASSERT_EQ(0, r.status) << r.err;
        // The file is rewritten for each package, so the checker must run within the same round.
        std::ofstream(dir + "/echo.txt") << r.out;
        const HostResult check =
            runProgram(ZV_PYTHON, {Source("echo_check.py"), file, "ppt/slides/slide1.xml", dir + "/echo.txt"});
        EXPECT_EQ(0, check.status) << check.out << check.err;
    }
    std::ofstream(dir + "/bad.xml") << "<p:sld xmlns:p='http://schemas.openxmlformats.org/presentationml/2006/main'"
                                       " xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main'>\n"
                                       "<p:spPr bwMode='grey'/></p:sld>";
    const HostResult bad = runHost({"dml-echo", dir + "/bad.xml"});
    EXPECT_EQ(2, bad.status);
    // Nothing may be written back when any value is bad.
    EXPECT_EQ("", bad.out);
    EXPECT_EQ("zelvane: dml-echo: " + dir + "/bad.xml: bad value 'grey' for ST_BlackWhiteMode at line 2\n", bad.err);
}

// The same table written back: valid by the schema and equal to what the
// writers can write of the original.
TEST(DmlEcho, TableWrittenBackValidates)
{
    ZV_REQUIRE_TOOL("xmllint");
    const std::string package = Source("data/tables.pptx");
    const HostResult r = runHost({"dml-echo", package, "ppt/slides/slide1.xml"});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string dir = zvtest::makeTempDir("dmlecho");
    std::ofstream(dir + "/echo.txt") << r.out;
    // The same script as in the table test of dml-dump, now in "echo" mode, which reads
    // written-back XML instead of a call listing.
    const HostResult check =
        runProgram(ZV_PYTHON, {Source("table_check.py"), "echo", package, "ppt/slides/slide1.xml", dir + "/echo.txt"});
    EXPECT_EQ(0, check.status) << check.out << check.err;
}

// The picture of a document LibreOffice wrote, written back and put in
// place of the original: valid by the schemas, and python-docx and
// LibreOffice still see the same picture at the same size.
TEST(DmlEcho, DocumentPictureWrittenBackShowsTheSamePicture)
{
    ZV_REQUIRE_TOOL("xmllint");
    ZV_REQUIRE_TOOL("soffice");
    const std::string package = Source("data/picture.docx");
    // The part comes from a word-processing document: dml-echo is not limited to slides.
    const HostResult r = runHost({"dml-echo", package, "word/document.xml"});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string dir = zvtest::makeTempDir("dmlpic");
    std::ofstream(dir + "/echo.txt") << r.out;
    // The argument order differs from the other checkers: the echo comes before the package. The
    // directory is passed last, as this check has files of its own to make.
    const HostResult check =
        runProgram(ZV_PYTHON, {Source("picture_check.py"), "replace", dir + "/echo.txt", package, dir});
    EXPECT_EQ(0, check.status) << check.out << check.err;
}

}  // namespace dml_theme_test

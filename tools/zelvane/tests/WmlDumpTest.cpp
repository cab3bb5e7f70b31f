// zelvane wml-dump: packages that python3-docx and LibreOffice wrote, each
// against a python3-lxml reading of the same package, their property sets
// against python3-docx, a Strict package, fragments, and one-line errors for
// bad input.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace wml_dump_test {

namespace {

std::string Source(const std::string& relative)
{
    return std::string(ZV_SOURCE_DIR) + "/openxml/wordprocessingml/tests/" + relative;
}

const std::string kW = "xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main'";

} // namespace

TEST(WmlDump, PackagesAgainstLxml)
{
    for (const char* name : {"python-docx.docx", "libreoffice.docx", "libreoffice-lists.docx"})
    {
        SCOPED_TRACE(name);
        const HostResult dump = runHost({"wml-dump", Source(std::string("data/") + name)});
        ASSERT_EQ(0, dump.status) << dump.err;
        EXPECT_EQ("", dump.err);
        const std::string dir = zvtest::makeTempDir("wmldump");
        std::ofstream(dir + "/dump.txt") << dump.out;
        const HostResult check = runProgram(
            ZV_PYTHON, {Source("wml_dump_check.py"), Source(std::string("data/") + name), dir + "/dump.txt"});
        EXPECT_EQ(0, check.status) << check.out << check.err;
    }
}

// Every paragraph, run and section property set of the documents, cut out
// as a fragment and read by the host, against python3-docx and lxml; then
// their styles and numbering parts.
TEST(WmlDump, PropertiesStylesAndNumberingAgainstPythonDocx)
{
    for (const char* name : {"python-docx-format.docx", "libreoffice-format.docx", "libreoffice.docx"})
    {
        SCOPED_TRACE(name);
        const HostResult check =
            runProgram(ZV_PYTHON, {Source("props_check.py"), hostProgram(), Source(std::string("data/") + name)});
        EXPECT_EQ(0, check.status) << check.out << check.err;
    }
    for (const char* name : {"python-docx-styles.docx", "libreoffice-lists.docx", "libreoffice.docx"})
    {
        SCOPED_TRACE(name);
        const HostResult check =
            runProgram(ZV_PYTHON, {Source("styles_check.py"), hostProgram(), Source(std::string("data/") + name)});
        EXPECT_EQ(0, check.status) << check.out << check.err;
    }
}

// The main story of documents with styles, breaks, tabs, soft hyphens,
// hyperlinks, bookmarks, notes, comments, revisions and fields: texts,
// links, bookmarks, field instructions and form fields against lxml and
// python3-docx.
TEST(WmlDump, StoriesAgainstLxml)
{
    for (const char* name : {"python-docx-story.docx", "libreoffice-story.docx", "libreoffice-format.docx"})
    {
        SCOPED_TRACE(name);
        const HostResult check =
            runProgram(ZV_PYTHON, {Source("story_check.py"), hostProgram(), Source(std::string("data/") + name)});
        EXPECT_EQ(0, check.status) << check.out << check.err;
    }
}

// Content controls, VML pictures with crops, a linked image, an embedded
// object, ruby and a smart tag against lxml.
TEST(WmlDump, ControlsAndPicturesAgainstLxml)
{
    const HostResult check = runProgram(
        ZV_PYTHON, {Source("controls_check.py"), hostProgram(), Source("data/python-docx-controls.docx")});
    EXPECT_EQ(0, check.status) << check.out << check.err;
}

// Inline pictures python3-docx added, and LibreOffice's inline and anchored
// pictures with square, tight (a polygon) and top-and-bottom wrapping:
// attributes, extents, positions, wraps and vertices against lxml.
TEST(WmlDump, DrawingsAgainstLxml)
{
    const struct
    {
        const char* name;
        const char* inline_;
        const char* anchored;
    } files[] = {{"python-docx-pictures.docx", "3", "0"},
                 {"libreoffice-drawings.docx", "2", "3"},
                 {"python-docx-controls.docx", "1", "0"}};
    for (const auto& f : files)
    {
        SCOPED_TRACE(f.name);
        const HostResult check = runProgram(ZV_PYTHON, {Source("drawing_check.py"), hostProgram(),
                                                        Source(std::string("data/") + f.name), f.inline_, f.anchored});
        EXPECT_EQ(0, check.status) << check.out << check.err;
    }
}

// Tables with merges both ways, nested tables, widths of every kind, row
// heights of each rule, header rows, floating tables and property changes
// against python3-docx and lxml.
TEST(WmlDump, TablesAgainstPythonDocx)
{
    for (const char* name : {"python-docx-tables.docx", "libreoffice-tables.docx", "python-docx.docx"})
    {
        SCOPED_TRACE(name);
        const HostResult check =
            runProgram(ZV_PYTHON, {Source("tables_check.py"), hostProgram(), Source(std::string("data/") + name)});
        EXPECT_EQ(0, check.status) << check.out << check.err;
    }
}

TEST(WmlDump, StrictPackageMembersAndFragments)
{
    const HostResult strict = runHost({"wml-dump", Source("data/strict.docx")});
    ASSERT_EQ(0, strict.status) << strict.err;
    EXPECT_EQ("part /word/document.xml\nGetdocumentBuilder\nInitializeElement\nFinishAttributes\n"
              "GetbodyBuilder\nInitializeElement\nFinishAttributes\nGetpBuilder\nInitializeElement\n"
              "FinishAttributes\nGetrBuilder\nInitializeElement\nFinishAttributes\nGettBuilder\n"
              "InitializeElement\nFinishAttributes\nContents \"strict\"\nFinishChildren\nFinishChildren\n"
              "FinishChildren\nFinishChildren\nFinishChildren\npart none styles\npart none numbering\n"
              "part none Properties\n",
              strict.out);
    const HostResult member = runHost({"wml-dump", Source("data/libreoffice.docx"), "word/numbering.xml"});
    ASSERT_EQ(0, member.status) << member.err;
    EXPECT_EQ(0u, member.out.find("GetnumberingBuilder\nInitializeElement\n"));

    const std::string dir = zvtest::makeTempDir("wmldump");
    std::ofstream(dir + "/tabs.xml") << "<w:tabs " << kW << "><w:tab w:val='decimal' w:pos='720'/></w:tabs>";
    const HostResult tabs = runHost({"wml-dump", dir + "/tabs.xml"});
    EXPECT_EQ(0, tabs.status) << tabs.err;
    EXPECT_EQ("InitializeElement\nFinishAttributes\nGettabBuilder\nInitializeElement\nset_val_Attribute decimal\n"
              "set_pos_Attribute 720\nFinishAttributes\nFinishChildren\nFinishChildren\n",
              tabs.out);
}

TEST(WmlDump, BadInputGivesOneLine)
{
    const std::string dir = zvtest::makeTempDir("wmldump");
    std::string nested = "<w:document " + kW + ">";
    for (int i = 0; i < 100000; ++i)
        nested += "<x>";
    struct Case
    {
        const char* name;
        std::string xml;
        const char* error;
    } cases[] = {
        {"nested.xml", nested, "nested.xml: cannot be read at line 1"},
        {"truncated.xml", "<w:styles " + kW + ">\n<w:style>\n", "truncated.xml: cannot be read at line 3"},
        {"tab.xml", "<w:tabs " + kW + ">\n\n<w:tab w:val='True'/></w:tabs>", "tab.xml: cannot be read at line 3"},
        {"other.xml", "<w:settings " + kW + "/>", "other.xml: not a part the WordprocessingML binding reads"},
        {"binary.xml", std::string("PK\x03\x04\x00\x01", 6), "binary.xml: cannot be read at line 1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::ofstream(dir + "/" + c.name, std::ios::binary) << c.xml;
        const HostResult r = runHost({"wml-dump", dir + "/" + c.name});
        EXPECT_EQ(2, r.status);
        EXPECT_EQ("", r.out);
        EXPECT_EQ("zelvane: " + dir + "/" + c.error + "\n", r.err);
    }
    struct PackageCase
    {
        std::vector<std::string> args;
        std::string error;
    } packages[] = {
        {{Source("data/escape.docx")}, Source("data/escape.docx") + ": a relationship target lies outside the package"},
        {{Source("data/libreoffice.docx"), "word/x.xml"}, "word/x.xml: no such member"},
        {{Source("data/libreoffice.docx"), "word/settings.xml"},
         "word/settings.xml: not a part the WordprocessingML binding reads"},
        {{Source("data/libreoffice.docx"), "[Content_Types].xml"},
         "[Content_Types].xml: not a part the WordprocessingML binding reads"},
        {{Source("data/libreoffice.fodt"), "word/document.xml"}, Source("data/libreoffice.fodt") + ": not a zip package"},
        {{Source("data/python-docx.docx"), "docProps/thumbnail.jpeg"},
         "docProps/thumbnail.jpeg: cannot be read at line 1"},
    };
    for (const PackageCase& c : packages)
    {
        std::vector<std::string> args = {"wml-dump"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const HostResult r = runHost(args);
        EXPECT_EQ(2, r.status) << c.error;
        EXPECT_EQ("", r.out);
        EXPECT_EQ("zelvane: " + c.error + "\n", r.err);
    }
}

}  // namespace wml_dump_test

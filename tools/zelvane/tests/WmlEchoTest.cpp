// zelvane wml-echo: packages that python3-docx and LibreOffice wrote, echoed
// and compared with their input (wml_same.py, other members byte for byte,
// the schemas, python3-docx, LibreOffice's text, frames and tables); a Word-style part with
// w14 content, a drawing block and mc:Ignorable written exactly; one-line
// errors that leave OUT alone.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>

namespace wml_echo_test {

namespace {

std::string Source(const std::string& relative)
{
    return std::string(ZV_SOURCE_DIR) + "/openxml/wordprocessingml/tests/" + relative;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Echoes a lone part; the written part, or the error line.
std::string EchoPart(const std::string& xml, int* status = nullptr)
{
    const std::string dir = zvtest::makeTempDir("wmlecho");
    std::ofstream(dir + "/in.xml") << xml;
    const HostResult r = runHost({"wml-echo", dir + "/in.xml", dir + "/out.xml"});
    if (status)
        *status = r.status;
    return r.status == 0 ? zvtest::readFile(dir + "/out.xml") : r.err;
}

const std::string kDecl = "<?xml version=\"1.0\" standalone=\"yes\" ?>\n";
const std::string kW = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

} // namespace

TEST(WmlEcho, PackagesAgainstOtherReaders)
{
    for (const char* name : {"python-docx.docx", "python-docx-story.docx", "python-docx-styles.docx",
                             "python-docx-controls.docx", "libreoffice.docx",
                             "libreoffice-story.docx", "libreoffice-lists.docx",
                             "python-docx-pictures.docx", "libreoffice-drawings.docx"})
    {
        SCOPED_TRACE(name);
        const HostResult check = runProgram(ZV_PYTHON, {Source("echo_check.py"), hostProgram(),
                                                        Source(std::string("data/") + name)});
        EXPECT_EQ(0, check.status) << check.out << check.err;
    }
    // The checks below read the packages in LibreOffice too.
    ZV_REQUIRE_TOOL("soffice");
    // Direct formatting: python3-docx reads the same paragraph formats and
    // run fonts, LibreOffice makes the same automatic styles.
    for (const char* name : {"python-docx-format.docx", "python-docx-properties.docx", "libreoffice-format.docx"})
    {
        SCOPED_TRACE(name);
        const HostResult check = runProgram(ZV_PYTHON, {Source("echo_check.py"), hostProgram(),
                                                        Source(std::string("data/") + name), "--format", "--styles",
                                                        "--sections"});
        EXPECT_EQ(0, check.status) << check.out << check.err;
    }
    // Sections, links, fields, notes and a custom list format: python3-docx
    // reads the same sections, LibreOffice the same text and list numbers.
    const HostResult sections = runProgram(ZV_PYTHON, {Source("echo_check.py"), hostProgram(),
                                                       Source("data/libreoffice-sections.docx"), "--sections", "--office"});
    EXPECT_EQ(0, sections.status) << sections.out << sections.err;
    // Tables: written valid against wml.xsd (python3-docx's input is not: it repeats w:tblW and
    // w:tblLayout); python3-docx reads the same cell grids and merged spans, LibreOffice makes the
    // same tables (cells, spans, texts, table, column, row and cell styles) and the same text.
    for (const char* name : {"python-docx-tables.docx", "libreoffice-tables.docx", "libreoffice-table-formats.docx"})
    {
        SCOPED_TRACE(name);
        const HostResult check = runProgram(ZV_PYTHON, {Source("echo_check.py"), hostProgram(),
                                                        Source(std::string("data/") + name), "--tables", "--office",
                                                        "--valid"});
        EXPECT_EQ(0, check.status) << check.out << check.err;
    }
    // LibreOffice's text of IN and OUT, on the documents with the most kinds of run content
    // and the lists (their numbers come from the numbering part written back).
    for (const char* name : {"libreoffice-story.docx", "libreoffice.docx", "libreoffice-lists.docx"})
    {
        SCOPED_TRACE(name);
        const HostResult check = runProgram(ZV_PYTHON, {Source("echo_check.py"), hostProgram(),
                                                        Source(std::string("data/") + name), "--office"});
        EXPECT_EQ(0, check.status) << check.out << check.err;
    }
    // Pictures inline and anchored, an inline chart, a VML stamp and
    // watermark: LibreOffice places the same frames and shapes.
    for (const char* name : {"python-docx-pictures.docx", "libreoffice-drawings.docx"})
    {
        SCOPED_TRACE(name);
        const HostResult check = runProgram(ZV_PYTHON, {Source("echo_check.py"), hostProgram(),
                                                        Source(std::string("data/") + name), "--frames"});
        EXPECT_EQ(0, check.status) << check.out << check.err;
    }
}

// What the filter does not model comes back in place through wml-echo and
// docx-save: one row a construct (several bodies, W10 booleans, underline
// colours, alternative chunks, unknown children of the document, its
// background and change records, widthless grid columns, a table at the
// margin saved twice), read back by python3-docx and compared as XML.
TEST(WmlEcho, UnmodelledContentComesBackInPlace)
{
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("python3-lxml");
    const HostResult check = runProgram(
        ZV_PYTHON, {std::string(ZV_SOURCE_DIR) + "/openxml/docx/tests/kept_roundtrip_check.py", hostProgram()});
    EXPECT_EQ(0, check.status) << check.out << check.err;
}

// What the writers keep and how: revision ids eight digits, on/off "1",
// empty paragraphs and breaks, tabs, spaces preserved, an empty text, a
// w14 element and a drawing block in place, the ignorable list reduced to
// the prefixes still declared (wp14, named there only, declared as read; w15,
// declared nowhere, left out), tracked changes with their runs.
TEST(WmlEcho, WordStylePartWrittenExactly)
{
    const std::string in =
        "<w:document " + kW +
        " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
        " xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\""
        " xmlns:wp14=\"http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing\""
        " mc:Ignorable=\"w14 wp14 w15\"><w:body>"
        "<w:p w:rsidR=\"00FF\" w14:paraId=\"1A2B3C4D\"><w:r w:rsidRPr=\"ab\"><w:t xml:space=\"preserve\"> a </w:t>"
        "<w:tab/><w:br/><w:br w:type=\"page\"/><w:t></w:t><w:t>b </w:t></w:r></w:p>"
        "<w:p/>"
        "<w:p><w:ins w:id=\"3\" w:author=\"Ann\" w:date=\"\"><w:r><w:t>new</w:t></w:r></w:ins>"
        "<w:r><mc:AlternateContent><mc:Choice Requires=\"w14\"><w14:checkbox/></mc:Choice>"
        "<mc:Fallback><w:t>x</w:t></mc:Fallback></mc:AlternateContent></w:r>"
        "<w14:custom w14:v=\"1\"/></w:p>"
        "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>"
        "</w:body></w:document>";
    const std::string out = EchoPart(in);
    EXPECT_EQ(kDecl + "<w:document " + kW +
                  " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
                  " xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\""
                  " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
                  " xmlns:wp14=\"http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing\""
                  " mc:Ignorable=\"w14 wp14\">\n"
                  "<w:body>\n<w:p w:rsidR=\"000000FF\">\n<w:r w:rsidRPr=\"000000AB\">\n"
                  "<w:t xml:space=\"preserve\"> a </w:t>\n<w:tab></w:tab>\n<w:br></w:br>\n<w:br w:type=\"page\"></w:br>\n"
                  "<w:t></w:t>\n<w:t xml:space=\"preserve\">b </w:t></w:r></w:p>\n<w:p></w:p>\n"
                  "<w:p>\n<w:ins w:id=\"3\" w:author=\"Ann\" w:date=\"\">\n<w:r>\n<w:t>new</w:t></w:r></w:ins>\n"
                  "<w:r>\n<mc:AlternateContent>\n<mc:Choice Requires=\"w14\">\n<w14:checkbox></w14:checkbox></mc:Choice>\n"
                  "<mc:Fallback>\n<w:t>x</w:t></mc:Fallback></mc:AlternateContent></w:r>\n"
                  "<w14:custom w14:v=\"1\"></w14:custom></w:p>\n"
                  "<w:sectPr>\n<w:pgSz w:w=\"11906\" w:h=\"16838\"></w:pgSz></w:sectPr></w:body></w:document>",
              out);
    // Written once more, the same.
    EXPECT_EQ(out, EchoPart(out));
    // Without the extensions and the empty date (which the schema refuses),
    // valid against wml.xsd.
    const std::string plain = EchoPart(
        "<w:document " + kW + "><w:body><w:p w:rsidR=\"00FF\"><w:r w:rsidRPr=\"ab\"><w:t> a </w:t><w:tab/><w:br/>"
        "<w:br w:type=\"page\" w:clear=\"all\"/><w:t></w:t><w:softHyphen/></w:r></w:p><w:p/>"
        "<w:p><w:ins w:id=\"3\" w:author=\"Ann\" w:date=\"2024-05-01T10:00:00Z\"><w:r><w:t>new</w:t></w:r></w:ins>"
        "<w:del w:id=\"4\" w:author=\"Ann\"><w:r><w:delText>old</w:delText></w:r></w:del></w:p>"
        "<w:sectPr/></w:body></w:document>");
    EXPECT_NE(std::string::npos, plain.find("<w:t xml:space=\"preserve\"> a </w:t>")) << plain;
    const std::string dir = zvtest::makeTempDir("wmlecho");
    std::ofstream(dir + "/in.xml") << plain;
    const HostResult check = runProgram(ZV_PYTHON, {"-c",
        "import sys; sys.path.insert(0, sys.argv[1]); import echo_check, tempfile\n"
        "with tempfile.TemporaryDirectory() as w: c = echo_check.validate(open(sys.argv[2], 'rb').read(), w)\n"
        "print(c or ''); sys.exit(1 if c else 0)", Source(""), dir + "/in.xml"});
    EXPECT_EQ(0, check.status) << check.out << check.err;
}

TEST(WmlEcho, ErrorsLeaveOutAlone)
{
    const std::string dir = zvtest::makeTempDir("wmlecho");
    std::ofstream(dir + "/bad.xml") << "<w:document " << kW << ">\n<w:body>\n<w:p></w:r>";
    std::ofstream(dir + "/other.xml") << "<w:styles " << kW << "/>";
    const std::string noMain = dir + "/nomain.docx";
    ASSERT_EQ(0, runProgram(ZV_PYTHON, {"-c", "import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w'); "
                                              "z.writestr('[Content_Types].xml','<Types/>'); z.close()",
                                        noMain}).status);
    const struct
    {
        std::string in, error;
    } cases[] = {
        {dir + "/bad.xml", dir + "/bad.xml: cannot be read at line 3"},
        {dir + "/other.xml", dir + "/other.xml: not a main document part"},
        {noMain, noMain + ": no main document part"},
        {Source("data/escape.docx"), Source("data/escape.docx") + ": a relationship target lies outside the package"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.in);
        const HostResult r = runHost({"wml-echo", c.in, dir + "/out.docx"});
        EXPECT_EQ(2, r.status);
        EXPECT_EQ("zelvane: " + c.error + "\n", r.err);
        EXPECT_FALSE(Exists(dir + "/out.docx"));
    }
}

} // namespace wml_echo_test

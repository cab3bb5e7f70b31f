// A workbook saved as the other kind keeps its notes: their cells, texts,
// authors and whether each is shown, its validity checks, its autofilter
// and its conditional formats. The workbook is a flat file
// LibreOffice exports as .xls and as .xlsx; each is saved as the other kind
// by xlsx-save or xls-save and by the spreadsheet screen's save-as, and
// LibreOffice reads from ours the notes it reads from its own export of
// that kind.
#include "foundation/base/tests/LibreOfficeBatch.h"
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace other_kind_notes_test {

// "Notes": a hidden note on a number, a shown one of two lines on a text and
// a hidden one with a markup character on an empty cell, two by one author;
// "Plain" has none.
const char kNotes[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" office:version=\"1.3\" office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
    "<office:body><office:spreadsheet>\n"
    "<table:table table:name=\"Notes\"><table:table-column table:number-columns-repeated=\"4\"/>\n"
    "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"1\"><office:annotation><dc:creator>Ann Lee</dc:creator><text:p>Check this</text:p></office:annotation><text:p>1</text:p></table:table-cell><table:table-cell/><table:table-cell office:value-type=\"string\"><office:annotation office:display=\"true\"><dc:creator>Bo</dc:creator><text:p>Shown note</text:p><text:p>second line</text:p></office:annotation><text:p>x</text:p></table:table-cell></table:table-row>\n"
    "<table:table-row><table:table-cell/></table:table-row>\n"
    "<table:table-row><table:table-cell/><table:table-cell><office:annotation><dc:creator>Ann Lee</dc:creator><text:p>Empty cell &amp; note</text:p></office:annotation></table:table-cell></table:table-row>\n"
    "</table:table>\n"
    "<table:table table:name=\"Plain\"><table:table-row><table:table-cell office:value-type=\"float\" office:value=\"3\"><text:p>3</text:p></table:table-cell></table:table-row></table:table>\n"
    "</office:spreadsheet></office:body></office:document>\n";

// The comments part's authors and each comment's cell, author and text, as
// lines "A1 Ann Lee: Check this".
const char kComments[] = R"py(
import re, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    text = z.read("xl/comments1.xml").decode("utf-8")
authors = re.findall(r"<author>(.*?)</author>", text)
for ref, author, body in re.findall(r'<comment ref="(\w+)" authorId="(\d+)"[^>]*>(.*?)</comment>', text, re.S):
    print("%s %s: %s" % (ref, authors[int(author)], "".join(re.findall(r"<t(?: [^>]*)?>(.*?)</t>", body, re.S))))
)py";

// Each note of an .xls as xlrd reads it: "A1 Ann Lee hidden: Check this".
const char kXlsNotes[] = R"py(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
for sheet in book.sheets():
    for (row, col), note in sorted(sheet.cell_note_map.items(), key=lambda i: (i[0][1], i[0][0])):
        print("%s %s %s: %s" % (xlrd.cellname(row, col), note.author, "shown" if note.show else "hidden", note.text))
)py";

// The workbooks of one flat file: LibreOffice's .xlsx and .xls exports and,
// after each, ours of the other made from it by xlsx-save or xls-save and
// by the screen's save-as, with what lo_sheet_notes.py lists of each as
// LibreOffice reads it.
struct OtherKindSaves
{
    std::vector<std::string> files, listings;
};

void saveAsTheOtherKind(const char* fods, const std::string& name, OtherKindSaves& out)
{
    const std::string dir = zvtest::makeTempDir(("zv-other-kind-" + name).c_str());
    ASSERT_FALSE(dir.empty());
    const std::string flat = dir + "/" + name + ".fods";
    std::ofstream(flat, std::ios::binary) << fods;
    const std::string xls = zvtest::convertWithLibreOffice(flat, "xls:MS Excel 97", dir + "/lo-xls");
    const std::string xlsx = zvtest::convertWithLibreOffice(flat, "xlsx:Calc MS Excel 2007 XML", dir + "/lo-xlsx");
    ASSERT_FALSE(xls.empty());
    ASSERT_FALSE(xlsx.empty());
    const std::vector<std::vector<std::string>> saves = {
        {"xlsx-save", xls, dir + "/verb-from-xls.xlsx"},
        {"sheet-cells", xls, "--range", "A1", "--save", dir + "/screen-from-xls.xlsx", "--as", "xlsx"},
        {"xls-save", xlsx, dir + "/verb-from-xlsx.xls"},
        {"sheet-cells", xlsx, "--range", "A1", "--save", dir + "/screen-from-xlsx.xls", "--as", "xls"},
    };
    for (const std::vector<std::string>& s : saves)
    {
        const HostResult r = runHost(s);
        ASSERT_EQ(r.status, 0) << s[0] << ": " << r.err;
    }
    // The two exports share a name: the .xlsx one goes in under another.
    const std::string xlsxCopy = dir + "/lo-" + name + ".xlsx";
    ASSERT_EQ(0, zvtest::runCommand({"cp", xlsx, xlsxCopy}));
    out.files = {xlsxCopy, dir + "/verb-from-xls.xlsx", dir + "/screen-from-xls.xlsx",
                 xls,      dir + "/verb-from-xlsx.xls", dir + "/screen-from-xlsx.xls"};
    const std::vector<std::string> flats = zvtest::convertAllWithLibreOffice(out.files, "fods", dir + "/read");
    ASSERT_EQ(flats.size(), out.files.size());
    for (size_t i = 0; i < flats.size(); ++i)
    {
        ASSERT_FALSE(flats[i].empty()) << out.files[i];
        const HostResult r = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/tools/zelvane/tests/lo_sheet_notes.py", flats[i]});
        ASSERT_EQ(r.status, 0) << r.err;
        out.listings.push_back(r.out);
    }
}

TEST(OtherKindNotes, NotesReadInTheOtherKindAsInLibreOfficesExport)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-xlrd");
    OtherKindSaves saved;
    ASSERT_NO_FATAL_FAILURE(saveAsTheOtherKind(kNotes, "notes", saved));
    const std::vector<std::string>& inputs = saved.files;
    const std::vector<std::string>& listings = saved.listings;
    // The authors, which LibreOffice's flat file leaves out, are those of the
    // .xls.
    for (size_t i = 1; i < 3; ++i)
    {
        const HostResult r = runProgram(ZV_PYTHON, {"-c", kComments, inputs[i]});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "A1 Ann Lee: Check this\nB3 Ann Lee: Empty cell &amp; note\nC1 Bo: Shown note\nsecond line\n")
            << inputs[i];
    }
    for (size_t i = 3; i < 6; ++i)
    {
        const HostResult r = runProgram(ZV_PYTHON, {"-c", kXlsNotes, inputs[i]});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "A1 Ann Lee hidden: Check this\nB3 Ann Lee hidden: Empty cell & note\n"
                         "C1 Bo shown: Shown note\nsecond line\n")
            << inputs[i];
    }
    EXPECT_NE(listings[0].find("note A1 hidden : Check this\nnote C1 shown : Shown note/second line\n"
                               "note B3 hidden : Empty cell & note\nsheet Plain\n"),
              std::string::npos)
        << listings[0];
    // LibreOffice shows only the shown note of its own .xls export, and of
    // ours the same.
    EXPECT_NE(listings[3].find("note C1 shown : Shown note/second line\n"), std::string::npos) << listings[3];
    for (size_t i = 1; i < 6; ++i)
        EXPECT_EQ(listings[i], listings[i < 3 ? 0 : 3]) << inputs[i];
}

// "Checks": whole numbers from 1 to 10 with a prompt and a warning, a list
// of three colours that allows no blank, decimals of at least 2.5 and a list
// from a range of the sheet.
const char kChecks[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" office:version=\"1.3\" office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
    "<office:body><office:spreadsheet>\n"
    "<table:content-validations>\n"
    "<table:content-validation table:name=\"v1\" table:condition=\"cell-content-is-whole-number() and cell-content-is-between(1,10)\" table:allow-empty-cell=\"true\" table:base-cell-address=\"Checks.A1\"><table:help-message table:title=\"Count\" table:display=\"true\"><text:p>From 1 to 10</text:p></table:help-message><table:error-message table:message-type=\"warning\" table:title=\"Out of range\" table:display=\"true\"><text:p>Give 1 to 10</text:p></table:error-message></table:content-validation>\n"
    "<table:content-validation table:name=\"v2\" table:condition=\"cell-content-is-in-list(&quot;red&quot;;&quot;green&quot;;&quot;blue&quot;)\" table:allow-empty-cell=\"false\" table:display-list=\"unsorted\" table:base-cell-address=\"Checks.B1\"><table:error-message table:message-type=\"stop\" table:display=\"true\"><text:p>Pick a colour</text:p></table:error-message></table:content-validation>\n"
    "<table:content-validation table:name=\"v3\" table:condition=\"cell-content-is-decimal-number() and cell-content()&gt;=2.5\" table:allow-empty-cell=\"true\" table:base-cell-address=\"Checks.C1\"/>\n"
    "<table:content-validation table:name=\"v4\" table:condition=\"cell-content-is-in-list([.$E$1:.$E$3])\" table:allow-empty-cell=\"true\" table:display-list=\"unsorted\" table:base-cell-address=\"Checks.D1\"/>\n"
    "</table:content-validations>\n"
    "<table:table table:name=\"Checks\"><table:table-column table:number-columns-repeated=\"5\"/>\n"
    "<table:table-row><table:table-cell table:content-validation-name=\"v1\" office:value-type=\"float\" office:value=\"3\"><text:p>3</text:p></table:table-cell><table:table-cell table:content-validation-name=\"v2\" office:value-type=\"string\"><text:p>red</text:p></table:table-cell><table:table-cell table:content-validation-name=\"v3\"/><table:table-cell table:content-validation-name=\"v4\"/><table:table-cell office:value-type=\"string\"><text:p>one</text:p></table:table-cell></table:table-row>\n"
    "<table:table-row><table:table-cell table:content-validation-name=\"v1\"/><table:table-cell table:content-validation-name=\"v2\"/><table:table-cell/><table:table-cell/><table:table-cell office:value-type=\"string\"><text:p>two</text:p></table:table-cell></table:table-row>\n"
    "<table:table-row><table:table-cell table:content-validation-name=\"v1\"/><table:table-cell/><table:table-cell/><table:table-cell/><table:table-cell office:value-type=\"string\"><text:p>three</text:p></table:table-cell></table:table-row>\n"
    "</table:table>\n"
    "</office:spreadsheet></office:body></office:document>\n";

TEST(OtherKindValidations, ChecksReadInTheOtherKindAsInLibreOfficesExport)
{
    ZV_REQUIRE_TOOL("soffice");
    OtherKindSaves saved;
    ASSERT_NO_FATAL_FAILURE(saveAsTheOtherKind(kChecks, "checks", saved));
    const std::vector<std::string>& inputs = saved.files;
    const std::vector<std::string>& listings = saved.listings;
    for (const char* fact :
         {"valid A1:A3 of:cell-content-is-whole-number() and cell-content-is-between(1,10) blank prompt Count: From 1 "
          "to 10 error warning Out of range: Give 1 to 10\n",
          "valid B1:B2 of:cell-content-is-in-list(\"red\";\"green\";\"blue\") error stop : Pick a colour\n",
          "valid C1 of:cell-content-is-decimal-number() and cell-content()>=2.5 blank\n",
          "valid D1 of:cell-content-is-in-list([.$E$1:.$E$3]) blank\n"})
        for (size_t i : {0, 3})
            EXPECT_NE(listings[i].find(fact), std::string::npos) << fact << " in\n" << listings[i];
    for (size_t i = 1; i < 6; ++i)
        EXPECT_EQ(listings[i], listings[i < 3 ? 0 : 3]) << inputs[i];
}

// "Data": an autofilter over A1:C5 showing the rows whose region is
// "east", a greater-than format in red bold on yellow over the amounts and
// a formula format in blue italic over the notes of the east rows.
const char kFilters[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\" office:version=\"1.3\" office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
    "<office:styles>\n"
    "<style:style style:name=\"Default\" style:family=\"table-cell\"/>\n"
    "<style:style style:name=\"Hot\" style:family=\"table-cell\" style:parent-style-name=\"Default\"><style:table-cell-properties fo:background-color=\"#ffff00\"/><style:text-properties fo:color=\"#ff0000\" fo:font-weight=\"bold\"/></style:style>\n"
    "<style:style style:name=\"Flag\" style:family=\"table-cell\" style:parent-style-name=\"Default\"><style:text-properties fo:color=\"#0000ff\" fo:font-style=\"italic\"/></style:style>\n"
    "</office:styles>\n"
    "<office:body><office:spreadsheet>\n"
    "<table:table table:name=\"Data\"><table:table-column table:number-columns-repeated=\"3\"/>\n"
    "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>region</text:p></table:table-cell><table:table-cell office:value-type=\"string\"><text:p>amount</text:p></table:table-cell><table:table-cell office:value-type=\"string\"><text:p>note</text:p></table:table-cell></table:table-row>\n"
    "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>east</text:p></table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"12\"><text:p>12</text:p></table:table-cell><table:table-cell office:value-type=\"string\"><text:p>first</text:p></table:table-cell></table:table-row>\n"
    "<table:table-row table:visibility=\"filter\"><table:table-cell office:value-type=\"string\"><text:p>west</text:p></table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"5\"><text:p>5</text:p></table:table-cell><table:table-cell office:value-type=\"string\"><text:p>second</text:p></table:table-cell></table:table-row>\n"
    "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>east</text:p></table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"20\"><text:p>20</text:p></table:table-cell><table:table-cell office:value-type=\"string\"><text:p>third</text:p></table:table-cell></table:table-row>\n"
    "<table:table-row table:visibility=\"filter\"><table:table-cell office:value-type=\"string\"><text:p>north</text:p></table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"8\"><text:p>8</text:p></table:table-cell><table:table-cell office:value-type=\"string\"><text:p>fourth</text:p></table:table-cell></table:table-row>\n"
    "<calcext:conditional-formats>\n"
    "<calcext:conditional-format calcext:target-range-address=\"Data.B2:Data.B5\"><calcext:condition calcext:apply-style-name=\"Hot\" calcext:value=\"&gt;10\" calcext:base-cell-address=\"Data.B2\"/></calcext:conditional-format>\n"
    "<calcext:conditional-format calcext:target-range-address=\"Data.C2:Data.C5\"><calcext:condition calcext:apply-style-name=\"Flag\" calcext:value=\"formula-is($A2=&quot;east&quot;)\" calcext:base-cell-address=\"Data.C2\"/></calcext:conditional-format>\n"
    "</calcext:conditional-formats>\n"
    "</table:table>\n"
    "<table:database-ranges><table:database-range table:name=\"__Anonymous_Sheet_DB__0\" table:target-range-address=\"Data.A1:Data.C5\" table:display-filter-buttons=\"true\"><table:filter><table:filter-condition table:field-number=\"0\" table:value=\"east\" table:operator=\"=\"/></table:filter></table:database-range></table:database-ranges>\n"
    "</office:spreadsheet></office:body></office:document>\n";

TEST(OtherKindFilters, AutofilterAndFormatsReadInTheOtherKindAsInLibreOfficesExport)
{
    ZV_REQUIRE_TOOL("soffice");
    OtherKindSaves saved;
    ASSERT_NO_FATAL_FAILURE(saveAsTheOtherKind(kFilters, "filters", saved));
    const std::vector<std::string>& inputs = saved.files;
    const std::vector<std::string>& listings = saved.listings;
    // What LibreOffice reads of its own exports: the filter, the rows it
    // hides, the two rules with their styles' font and background.
    for (const char* fact :
         {"filtered rows 3 5\n",
          "format Data.B2:Data.B5\n  if >10 at Data.B2: color=#ff0000 font-weight=bold background-color=#ffff00\n",
          "format Data.C2:Data.C5\n  if formula-is([.$A2]=\"east\") at Data.C2: color=#0000ff font-style=italic\n",
          "filter Data.A1:Data.C5 buttons\n  filter-and \n  filter-condition field-number=0 operator== value=east\n"})
        for (size_t i : {0, 3})
            EXPECT_NE(listings[i].find(fact), std::string::npos) << fact << " in\n" << listings[i];
    for (size_t i = 1; i < 6; ++i)
        EXPECT_EQ(listings[i], listings[i < 3 ? 0 : 3]) << inputs[i];
}

} // namespace other_kind_notes_test

// Merged cells, hyperlinks, notes, validity checks and manual page breaks
// follow rows and columns inserted and deleted through the spreadsheet
// editor (sheet-edit), in a save of the kind read and in one as the other
// kind: LibreOffice reads from our file what it holds after making the same
// edit itself on its own export of the kind saved.
#include "foundation/base/tests/LibreOfficeBatch.h"
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace features_follow_edits_test {

// "Edit": a merge across A1:C1 and one down A2:A5, both over the edit point
// (rows before 3, a column before B), a 2 by 2 merge at C6:D7 below and
// right of it; a list check over B2:B6 and one on E9; a note on B3 (in the
// rows the deletion takes) and one on E5, both shown; links on C4 (deleted too) and D8;
// a page break before row 7 and one before column D.
const char kFeatures[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" office:version=\"1.3\" office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
    "<office:automatic-styles>\n"
    "<style:style style:name=\"co1\" style:family=\"table-column\"><style:table-column-properties fo:break-before=\"auto\"/></style:style>\n"
    "<style:style style:name=\"co2\" style:family=\"table-column\"><style:table-column-properties fo:break-before=\"page\"/></style:style>\n"
    "<style:style style:name=\"ro1\" style:family=\"table-row\"><style:table-row-properties fo:break-before=\"auto\"/></style:style>\n"
    "<style:style style:name=\"ro2\" style:family=\"table-row\"><style:table-row-properties fo:break-before=\"page\"/></style:style>\n"
    "</office:automatic-styles>\n"
    "<office:body><office:spreadsheet>\n"
    "<table:content-validations>\n"
    "<table:content-validation table:name=\"v1\" table:condition=\"cell-content-is-in-list(&quot;red&quot;;&quot;green&quot;)\" table:allow-empty-cell=\"true\" table:display-list=\"unsorted\" table:base-cell-address=\"Edit.B2\"/>\n"
    "<table:content-validation table:name=\"v2\" table:condition=\"cell-content-is-in-list(&quot;yes&quot;;&quot;no&quot;)\" table:allow-empty-cell=\"true\" table:display-list=\"unsorted\" table:base-cell-address=\"Edit.E9\"/>\n"
    "</table:content-validations>\n"
    "<table:table table:name=\"Edit\"><table:table-column table:style-name=\"co1\" table:number-columns-repeated=\"3\"/><table:table-column table:style-name=\"co2\"/><table:table-column table:style-name=\"co1\" table:number-columns-repeated=\"2\"/>\n"
    "<table:table-row table:style-name=\"ro1\"><table:table-cell table:number-columns-spanned=\"3\" office:value-type=\"string\"><text:p>Title</text:p></table:table-cell><table:covered-table-cell table:number-columns-repeated=\"2\"/><table:table-cell office:value-type=\"float\" office:value=\"4\"><text:p>4</text:p></table:table-cell></table:table-row>\n"
    "<table:table-row table:style-name=\"ro1\"><table:table-cell table:number-rows-spanned=\"4\" office:value-type=\"string\"><text:p>Side</text:p></table:table-cell><table:table-cell table:content-validation-name=\"v1\" office:value-type=\"string\"><text:p>red</text:p></table:table-cell></table:table-row>\n"
    "<table:table-row table:style-name=\"ro1\"><table:covered-table-cell/><table:table-cell table:content-validation-name=\"v1\" office:value-type=\"string\"><office:annotation office:display=\"true\"><dc:creator>Ann</dc:creator><text:p>In the block</text:p></office:annotation><text:p>green</text:p></table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"3\"><text:p>3</text:p></table:table-cell></table:table-row>\n"
    "<table:table-row table:style-name=\"ro1\"><table:covered-table-cell/><table:table-cell table:content-validation-name=\"v1\"/><table:table-cell office:value-type=\"string\"><text:p><text:a xlink:href=\"https://example.org/gone\" xlink:type=\"simple\">Gone</text:a></text:p></table:table-cell></table:table-row>\n"
    "<table:table-row table:style-name=\"ro1\"><table:covered-table-cell/><table:table-cell table:content-validation-name=\"v1\"/><table:table-cell table:number-columns-repeated=\"2\"/><table:table-cell office:value-type=\"float\" office:value=\"5\"><office:annotation office:display=\"true\"><dc:creator>Bo</dc:creator><text:p>Below right</text:p></office:annotation><text:p>5</text:p></table:table-cell></table:table-row>\n"
    "<table:table-row table:style-name=\"ro1\"><table:table-cell/><table:table-cell table:content-validation-name=\"v1\"/><table:table-cell table:number-columns-spanned=\"2\" table:number-rows-spanned=\"2\" office:value-type=\"string\"><text:p>Block</text:p></table:table-cell><table:covered-table-cell/></table:table-row>\n"
    "<table:table-row table:style-name=\"ro2\"><table:table-cell office:value-type=\"float\" office:value=\"7\"><text:p>7</text:p></table:table-cell><table:table-cell/><table:covered-table-cell table:number-columns-repeated=\"2\"/></table:table-row>\n"
    "<table:table-row table:style-name=\"ro1\"><table:table-cell table:number-columns-repeated=\"3\"/><table:table-cell office:value-type=\"string\"><text:p><text:a xlink:href=\"https://example.org/a\" xlink:type=\"simple\">Site</text:a></text:p></table:table-cell></table:table-row>\n"
    "<table:table-row table:style-name=\"ro1\"><table:table-cell table:number-columns-repeated=\"4\"/><table:table-cell table:content-validation-name=\"v2\" office:value-type=\"string\"><text:p>yes</text:p></table:table-cell></table:table-row>\n"
    "</table:table>\n"
    "</office:spreadsheet></office:body></office:document>\n";

// The lines of the listings that name a merge, link, note, check or break.
std::string featureLines(const std::string& listing)
{
    std::istringstream in(listing);
    std::string out;
    for (std::string line; std::getline(in, line);)
        for (const char* head : {"merge ", "link ", "note ", "valid ", "break "})
            if (line.compare(0, std::char_traits<char>::length(head), head) == 0)
            {
                out += line + "\n";
                break;
            }
    return out;
}

// The edits: the editor's script and LibreOffice's same edit.
struct Edit
{
    const char* name;
    const char* script;
    const char* uno;
};
const Edit kEdits[] = {
    {"insrows", "select 3:4\ninsert-rows before\n", "insrow:2:2"},
    {"inscol", "select B:B\ninsert-cols before\n", "inscol:1:1"},
    {"delrows", "select 3:4\ndelete-rows\n", "delrow:2:2"},
};

TEST(FeaturesFollowEdits, MovedAsLibreOfficeMovesThemInBothKinds)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string dir = zvtest::makeTempDir("zv-features-follow");
    ASSERT_FALSE(dir.empty());
    const std::string flat = dir + "/features.fods";
    std::ofstream(flat, std::ios::binary) << kFeatures;
    const std::string kinds[2] = {"xls", "xlsx"};
    const std::string exports[2] = {zvtest::convertWithLibreOffice(flat, "xls:MS Excel 97", dir + "/lo-xls"),
                                    zvtest::convertWithLibreOffice(flat, "xlsx:Calc MS Excel 2007 XML", dir + "/lo-xlsx")};
    ASSERT_FALSE(exports[0].empty());
    ASSERT_FALSE(exports[1].empty());

    // LibreOffice's edits of its exports: reference (kind, edit) is number
    // kind * 3 + edit.
    std::vector<std::string> args = {ZV_SOURCE_DIR "/tools/zelvane/tests/lo_edited_flat.py", dir + "/lo-edited"};
    for (const std::string& source : exports)
        for (const Edit& e : kEdits)
        {
            args.push_back(source);
            args.push_back(e.uno);
        }
    {
        const HostResult r = runProgram(ZV_PYTHON, args);
        ASSERT_EQ(r.status, 0) << r.out << r.err;
    }

    // Ours: each export edited and saved as each kind.
    struct Ours
    {
        std::string file;
        size_t reference;
    };
    std::vector<Ours> ours;
    for (size_t from = 0; from < 2; ++from)
        for (size_t e = 0; e < 3; ++e)
        {
            const std::string script = dir + "/" + kEdits[e].name + ".txt";
            std::ofstream(script, std::ios::binary) << kEdits[e].script;
            for (size_t to = 0; to < 2; ++to)
            {
                const std::string out = dir + "/" + kEdits[e].name + "-" + kinds[from] + "-to-" + kinds[to] + "." +
                                        kinds[to];
                const HostResult r = runHost({"sheet-edit", exports[from], out, script, "--as", kinds[to]});
                ASSERT_EQ(r.status, 0) << out << ": " << r.err;
                ours.push_back({out, to * 3 + e});
            }
        }
    std::vector<std::string> files;
    for (const Ours& o : ours)
        files.push_back(o.file);
    const std::vector<std::string> read = zvtest::convertAllWithLibreOffice(files, "fods", dir + "/read");
    ASSERT_EQ(read.size(), files.size());

    auto listing = [](const std::string& fods) {
        std::string out;
        for (const char* script : {"lo_page_layout.py", "lo_sheet_notes.py"})
        {
            const HostResult r = runProgram(ZV_PYTHON, {std::string(ZV_SOURCE_DIR "/tools/zelvane/tests/") + script, fods});
            EXPECT_EQ(r.status, 0) << script << " " << fods << ": " << r.err;
            out += r.out;
        }
        return featureLines(out);
    };
    std::vector<std::string> references;
    for (size_t n = 0; n < 6; ++n)
        references.push_back(listing(dir + "/lo-edited/" + std::to_string(n) + ".fods"));
    // LibreOffice's own edits moved what the test is about (its flat files
    // leave the notes' authors out).
    const std::vector<std::vector<const char*>> facts = {
        {"merge A2:A7\n", "merge C8:D9\n", "break row 9\n", "link D10 https://example.org/a Site\n",
         "note E7 shown : Below right\n", "valid B2:B8 "},
        {"merge A1:D1\n", "merge D6:E7\n", "break column 5\n"},
        {"merge A2:A3\n", "merge C4:D5\n", "break row 5\n", "valid B2:B4 ", "note E3 shown : Below right\n"},
    };
    for (size_t n = 0; n < 6; ++n)
    {
        for (const char* fact : facts[n % 3])
            EXPECT_NE(references[n].find(fact), std::string::npos) << fact << " in\n" << references[n];
        if (n % 3 == 2)
            for (const char* gone : {"Gone", "In the block"})
                EXPECT_EQ(references[n].find(gone), std::string::npos) << gone << " in\n" << references[n];
    }
    for (size_t i = 0; i < ours.size(); ++i)
        EXPECT_EQ(references[ours[i].reference], listing(read[i])) << ours[i].file;
}

// The parts of an .xlsx the edits move, as stored (the package's own dates
// aside).
const char kMovedParts[] = R"py(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    for name in sorted(z.namelist()):
        if name.startswith("xl/worksheets/") or name.startswith("xl/comments") or name.startswith("xl/drawings/"):
            sys.stdout.write("== %s\n%s\n" % (name, z.read(name).decode("utf-8")))
)py";

// An edit undone leaves nothing to move: the save is the one of the file
// unedited, byte for byte (.xls) and part for part (.xlsx).
TEST(FeaturesFollowEdits, AnEditUndoneSavesAsTheUneditedFile)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-features-undone");
    ASSERT_FALSE(dir.empty());
    const std::string flat = dir + "/features.fods";
    std::ofstream(flat, std::ios::binary) << kFeatures;
    const std::string undone = dir + "/undone.txt", plain = dir + "/plain.txt";
    std::ofstream(undone, std::ios::binary)
        << "select 3:4\ninsert-rows before\nselect B:B\ndelete-cols\nundo\nundo\n";
    std::ofstream(plain, std::ios::binary) << "select A1\n";
    for (const char* kind : {"xls", "xlsx"})
    {
        const bool xls = std::string(kind) == "xls";
        const std::string source = zvtest::convertWithLibreOffice(
            flat, xls ? "xls:MS Excel 97" : "xlsx:Calc MS Excel 2007 XML", dir + "/lo-" + kind);
        ASSERT_FALSE(source.empty());
        std::string saved[2];
        for (int k = 0; k < 2; ++k)
        {
            const std::string out = dir + "/" + (k ? "undone." : "plain.") + kind;
            const HostResult r = runHost({"sheet-edit", source, out, k ? undone : plain});
            ASSERT_EQ(r.status, 0) << out << ": " << r.err;
            if (xls)
                saved[k] = zvtest::readFile(out);
            else
            {
                const HostResult parts = runProgram(ZV_PYTHON, {"-c", kMovedParts, out});
                ASSERT_EQ(parts.status, 0) << parts.err;
                saved[k] = parts.out;
            }
        }
        EXPECT_FALSE(saved[0].empty());
        EXPECT_TRUE(saved[0] == saved[1]) << kind;
    }
}

} // namespace features_follow_edits_test

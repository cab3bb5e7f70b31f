// Merged cells, hyperlinks, notes, validity checks, manual page breaks and
// the defined names (of the workbook or of a sheet, the print area) follow
// rows and columns inserted and deleted through the spreadsheet editor
// (sheet-edit), with the values of the formulas that use the names, in a
// save of the kind read and in one as the other
// kind: LibreOffice reads from our file what it holds after making the same
// edit itself on its own export of the kind saved. In an .xls the drawing
// objects of what the edit deleted leave with it, and the other drawing
// objects move as their anchors' flags say.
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
// a page break before row 7 and one before column D. A table at G2:H8
// autofiltered on its second column (rows 3, 4 and 6 to 8 filtered out),
// a rule over H3:H8 with a relative and an absolute reference (H3 > $E$5)
// and one over G3:G8 (equal to $G$4); checks on F3 (a list from $G$3:$G$8),
// F4 (a list from the sheet Lists) and F6 (a custom formula, F6 < H5).
// The print area A1:H9; names Total (H3:H8), One (H5), Lost (H3:H4, which
// the deletion takes), Lst (on Lists) and Loc (E5, local to the sheet Uses,
// whose formulas read the names). Links to places in the workbook: on F9
// to H7, and on Uses to H5 and to D3 (which the deletion takes).
// On Uses, a check on B1 (a list from Edit's H3:H8) follows Edit's edits.
const char kFeatures[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\" xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" office:version=\"1.3\" office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
    "<office:styles><style:style style:name=\"Hot\" style:family=\"table-cell\" style:parent-style-name=\"Default\"><style:text-properties fo:color=\"#ff0000\" fo:font-weight=\"bold\"/></style:style></office:styles>\n"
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
    "<table:content-validation table:name=\"v3\" table:condition=\"of:cell-content-is-in-list([.$G$3:.$G$8])\" table:allow-empty-cell=\"true\" table:display-list=\"unsorted\" table:base-cell-address=\"Edit.F3\"/>\n"
    "<table:content-validation table:name=\"v4\" table:condition=\"of:cell-content-is-in-list([$Lists.$A$1:.$A$3])\" table:allow-empty-cell=\"true\" table:display-list=\"unsorted\" table:base-cell-address=\"Edit.F4\"/>\n"
    "<table:content-validation table:name=\"v5\" table:condition=\"of:is-true-formula([.F6]&lt;[.H5])\" table:allow-empty-cell=\"true\" table:base-cell-address=\"Edit.F6\"/>\n"
    "<table:content-validation table:name=\"v6\" table:condition=\"of:cell-content-is-in-list([$Edit.$H$3:.$H$8])\" table:allow-empty-cell=\"true\" table:display-list=\"unsorted\" table:base-cell-address=\"Uses.B1\"/>\n"
    "</table:content-validations>\n"
    "<table:table table:name=\"Edit\" table:print-ranges=\"Edit.A1:Edit.H9\"><table:table-column table:style-name=\"co1\" table:number-columns-repeated=\"3\"/><table:table-column table:style-name=\"co2\"/><table:table-column table:style-name=\"co1\" table:number-columns-repeated=\"2\"/>\n"
    "<table:table-row table:style-name=\"ro1\"><table:table-cell table:number-columns-spanned=\"3\" office:value-type=\"string\"><text:p>Title</text:p></table:table-cell><table:covered-table-cell table:number-columns-repeated=\"2\"/><table:table-cell office:value-type=\"float\" office:value=\"4\"><text:p>4</text:p></table:table-cell><table:table-cell table:number-columns-repeated=\"2\"/><table:table-cell/><table:table-cell/></table:table-row>\n"
    "<table:table-row table:style-name=\"ro1\"><table:table-cell table:number-rows-spanned=\"4\" office:value-type=\"string\"><text:p>Side</text:p></table:table-cell><table:table-cell table:content-validation-name=\"v1\" office:value-type=\"string\"><text:p>red</text:p></table:table-cell><table:table-cell table:number-columns-repeated=\"3\"/><table:table-cell/><table:table-cell office:value-type=\"string\"><text:p>Name</text:p></table:table-cell><table:table-cell office:value-type=\"string\"><text:p>Qty</text:p></table:table-cell></table:table-row>\n"
    "<table:table-row table:visibility=\"filter\" table:style-name=\"ro1\"><table:covered-table-cell/><table:table-cell table:content-validation-name=\"v1\" office:value-type=\"string\"><office:annotation office:display=\"true\"><dc:creator>Ann</dc:creator><text:p>In the block</text:p></office:annotation><text:p>green</text:p></table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"3\"><text:p>3</text:p></table:table-cell><table:table-cell table:number-columns-repeated=\"2\"/><table:table-cell table:content-validation-name=\"v3\"/><table:table-cell office:value-type=\"string\"><text:p>ant</text:p></table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"1\"><text:p>1</text:p></table:table-cell></table:table-row>\n"
    "<table:table-row table:visibility=\"filter\" table:style-name=\"ro1\"><table:covered-table-cell/><table:table-cell table:content-validation-name=\"v1\"/><table:table-cell office:value-type=\"string\"><text:p><text:a xlink:href=\"https://example.org/gone\" xlink:type=\"simple\">Gone</text:a></text:p></table:table-cell><table:table-cell table:number-columns-repeated=\"2\"/><table:table-cell table:content-validation-name=\"v4\"/><table:table-cell office:value-type=\"string\"><text:p>bee</text:p></table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"2\"><text:p>2</text:p></table:table-cell></table:table-row>\n"
    "<table:table-row table:style-name=\"ro1\"><table:covered-table-cell/><table:table-cell table:content-validation-name=\"v1\"/><table:table-cell table:number-columns-repeated=\"2\"/><table:table-cell office:value-type=\"float\" office:value=\"5\"><office:annotation office:display=\"true\"><dc:creator>Bo</dc:creator><text:p>Below right</text:p></office:annotation><text:p>5</text:p></table:table-cell><table:table-cell/><table:table-cell office:value-type=\"string\"><text:p>cat</text:p></table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"3\"><text:p>3</text:p></table:table-cell></table:table-row>\n"
    "<table:table-row table:visibility=\"filter\" table:style-name=\"ro1\"><table:table-cell/><table:table-cell table:content-validation-name=\"v1\"/><table:table-cell table:number-columns-spanned=\"2\" table:number-rows-spanned=\"2\" office:value-type=\"string\"><text:p>Block</text:p></table:table-cell><table:covered-table-cell/><table:table-cell/><table:table-cell table:content-validation-name=\"v5\"/><table:table-cell office:value-type=\"string\"><text:p>dog</text:p></table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"4\"><text:p>4</text:p></table:table-cell></table:table-row>\n"
    "<table:table-row table:visibility=\"filter\" table:style-name=\"ro2\"><table:table-cell office:value-type=\"float\" office:value=\"7\"><text:p>7</text:p></table:table-cell><table:table-cell/><table:covered-table-cell table:number-columns-repeated=\"2\"/><table:table-cell/><table:table-cell/><table:table-cell office:value-type=\"string\"><text:p>eel</text:p></table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"5\"><text:p>5</text:p></table:table-cell></table:table-row>\n"
    "<table:table-row table:visibility=\"filter\" table:style-name=\"ro1\"><table:table-cell table:number-columns-repeated=\"3\"/><table:table-cell office:value-type=\"string\"><text:p><text:a xlink:href=\"https://example.org/a\" xlink:type=\"simple\">Site</text:a></text:p></table:table-cell><table:table-cell/><table:table-cell/><table:table-cell office:value-type=\"string\"><text:p>fox</text:p></table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"6\"><text:p>6</text:p></table:table-cell></table:table-row>\n"
    "<table:table-row table:style-name=\"ro1\"><table:table-cell table:number-columns-repeated=\"4\"/><table:table-cell table:content-validation-name=\"v2\" office:value-type=\"string\"><text:p>yes</text:p></table:table-cell><table:table-cell office:value-type=\"string\"><text:p><text:a xlink:href=\"#Edit.H7\" xlink:type=\"simple\">Here</text:a></text:p></table:table-cell></table:table-row>\n"
    "<calcext:conditional-formats><calcext:conditional-format calcext:target-range-address=\"Edit.H3:Edit.H8\"><calcext:condition calcext:apply-style-name=\"Hot\" calcext:value=\"formula-is([.H3]&gt;[.$E$5])\" calcext:base-cell-address=\"Edit.H3\"/></calcext:conditional-format><calcext:conditional-format calcext:target-range-address=\"Edit.G3:Edit.G8\"><calcext:condition calcext:apply-style-name=\"Hot\" calcext:value=\"=[.$G$4]\" calcext:base-cell-address=\"Edit.G3\"/></calcext:conditional-format></calcext:conditional-formats>\n"
    "</table:table>\n"
    "<table:table table:name=\"Lists\"><table:table-row><table:table-cell office:value-type=\"string\"><text:p>ant</text:p></table:table-cell></table:table-row><table:table-row><table:table-cell office:value-type=\"string\"><text:p>bee</text:p></table:table-cell></table:table-row><table:table-row><table:table-cell office:value-type=\"string\"><text:p>cat</text:p></table:table-cell></table:table-row></table:table>\n"
    "<table:table table:name=\"Uses\">"
    "<table:table-row><table:table-cell table:formula=\"of:=SUM(Total)\" office:value-type=\"float\" office:value=\"21\"><text:p>21</text:p></table:table-cell><table:table-cell table:content-validation-name=\"v6\"/></table:table-row>"
    "<table:table-row><table:table-cell table:formula=\"of:=One\" office:value-type=\"float\" office:value=\"3\"><text:p>3</text:p></table:table-cell></table:table-row>"
    "<table:table-row><table:table-cell table:formula=\"of:=Loc\" office:value-type=\"float\" office:value=\"5\"><text:p>5</text:p></table:table-cell></table:table-row>"
    "<table:table-row><table:table-cell table:formula=\"of:=SUM(Lost)\" office:value-type=\"float\" office:value=\"3\"><text:p>3</text:p></table:table-cell></table:table-row>"
    "<table:table-row><table:table-cell table:formula=\"of:=COUNTA(Lst)\" office:value-type=\"float\" office:value=\"3\"><text:p>3</text:p></table:table-cell></table:table-row>"
    "<table:table-row><table:table-cell office:value-type=\"string\"><text:p><text:a xlink:href=\"#Edit.H5\" xlink:type=\"simple\">There</text:a></text:p></table:table-cell><table:table-cell office:value-type=\"string\"><text:p><text:a xlink:href=\"#Edit.D3\" xlink:type=\"simple\">Taken</text:a></text:p></table:table-cell></table:table-row>"
    "<table:named-expressions><table:named-range table:name=\"Loc\" table:base-cell-address=\"$Uses.$A$1\" table:cell-range-address=\"$Edit.$E$5\"/></table:named-expressions>"
    "</table:table>\n"
    "<table:named-expressions>"
    "<table:named-range table:name=\"Total\" table:base-cell-address=\"$Edit.$A$1\" table:cell-range-address=\"$Edit.$H$3:.$H$8\"/>"
    "<table:named-range table:name=\"One\" table:base-cell-address=\"$Edit.$A$1\" table:cell-range-address=\"$Edit.$H$5\"/>"
    "<table:named-range table:name=\"Lost\" table:base-cell-address=\"$Edit.$A$1\" table:cell-range-address=\"$Edit.$H$3:.$H$4\"/>"
    "<table:named-range table:name=\"Lst\" table:base-cell-address=\"$Edit.$A$1\" table:cell-range-address=\"$Lists.$A$1:.$A$3\"/>"
    "</table:named-expressions>\n"
    "<table:database-ranges><table:database-range table:name=\"__Anonymous_Sheet_DB__0\" table:target-range-address=\"Edit.G2:Edit.H8\" table:display-filter-buttons=\"true\"><table:filter><table:filter-condition table:field-number=\"1\" table:value=\"3\" table:operator=\"=\"/></table:filter></table:database-range></table:database-ranges>\n"
    "</office:spreadsheet></office:body></office:document>\n";

// The lines of the listings that name a merge, link, note, check, break,
// conditional format, autofilter, defined name or print range, and the
// formulas of the sheet Uses that read the names.
std::string featureLines(const std::string& listing)
{
    std::istringstream in(listing);
    std::string out;
    for (std::string line; std::getline(in, line);)
        for (const char* head : {"merge ", "link ", "note ", "valid ", "break ", "format ", "  if ", "filter ",
                                 "  filter-", "name ", "print ", "value "})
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
    // The drawing layer of the .xls edited as an .xls: the box of the note
    // the rows took and the filter's button of a deleted column (H) go with
    // them, the shapes after them numbered on, the drawing's counts and the
    // drawing group's totals following.
    {
        const std::string script = dir + "/delcol.txt";
        std::ofstream(script, std::ios::binary) << "select H:H\ndelete-cols\n";
        const std::string delcol = dir + "/delcol-xls-to-xls.xls";
        const HostResult r = runHost({"sheet-edit", exports[0], delcol, script, "--as", "xls"});
        ASSERT_EQ(r.status, 0) << r.err;
        const struct
        {
            std::string file;
            const char* layer;
        } layers[] = {
            {dir + "/delrows-xls-to-xls.xls",
             "sheet 0 drawing 1 shapes 4 last 1027 ids 1024 1025 1026 1027 objects 25:2 20:3 20:4 notes 2\n"},
            {delcol, "sheet 0 drawing 1 shapes 4 last 1027 ids 1024 1025 1026 1027 objects 25:1 25:2 20:3 notes 1 2\n"},
        };
        for (const auto& l : layers)
        {
            const HostResult check =
                runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/formats/excel/tests/drawing_check.py", "objects", l.file});
            ASSERT_EQ(check.status, 0) << check.err;
            EXPECT_EQ(check.out.find(l.layer), 0u) << l.file << "\n" << check.out;
            EXPECT_NE(check.out.find("\ngroup saved 6 clusters 1:4 2:1 3:1\nconsistent\n"), std::string::npos)
                << l.file << "\n" << check.out;
        }
    }

    std::vector<std::string> files;
    for (const Ours& o : ours)
        files.push_back(o.file);
    const std::vector<std::string> read = zvtest::convertAllWithLibreOffice(files, "fods", dir + "/read");
    ASSERT_EQ(read.size(), files.size());

    auto listing = [](const std::string& fods) {
        std::string out;
        for (const char* script : {"lo_page_layout.py", "lo_sheet_notes.py", "lo_sheet_names.py"})
        {
            const HostResult r =
                runProgram(ZV_PYTHON, {std::string(ZV_SOURCE_DIR "/tools/zelvane/tests/") + script, fods, "Uses"});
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
         "note E7 shown : Below right\n", "valid B2:B8 ", "filter Edit.G2:Edit.H10 buttons\n",
         "format Edit.H5:Edit.H10\n  if formula-is([.H5]>[.$E$7]) at Edit.H5", "if =[.$G$6] at Edit.G5"},
        {"merge A1:D1\n", "merge D6:E7\n", "break column 5\n", "filter Edit.H2:Edit.I8 buttons\n",
         "if formula-is([.I3]>[.$F$5]) at Edit.I3"},
        {"merge A2:A3\n", "merge C4:D5\n", "break row 5\n", "valid B2:B4 ", "note E3 shown : Below right\n",
         "filter Edit.G2:Edit.H6 buttons\n", "if formula-is([#REF!]>[.$E$3]) at Edit.H3"},
    };
    for (size_t n = 0; n < 6; ++n)
    {
        for (const char* fact : facts[n % 3])
            EXPECT_NE(references[n].find(fact), std::string::npos) << fact << " in\n" << references[n];
        // The checks' formulas moved (in its edit of its .xls export).
        const char* const checks[] = {"valid F5 of:cell-content-is-in-list([.$G$5:.$G$10])",
                                      "valid G6 of:is-true-formula([.G6]<[.I5])",
                                      "valid F4 of:is-true-formula([.F4]<[.H3])"};
        if (n < 3)
        {
            EXPECT_NE(references[n].find(checks[n]), std::string::npos) << checks[n] << " in\n" << references[n];
        }
        if (n % 3 == 2)
        {
            for (const char* gone : {"Gone", "In the block"})
                EXPECT_EQ(references[n].find(gone), std::string::npos) << gone << " in\n" << references[n];
        }
    }
    // LibreOffice leaves the formulas of the checks it read from an .xlsx
    // where they were when it inserts or deletes rows (its own .xls export
    // edited moves them): its edits of the two kinds differ in those alone,
    // and ours are held to its edit of the .xls.
    auto without = [](const std::string& lines, const std::vector<const char*>& marks) {
        std::istringstream in(lines);
        std::string out;
        for (std::string line; std::getline(in, line);)
        {
            bool marked = false;
            for (const char* mark : marks)
                marked = marked || line.find(mark) != std::string::npos;
            if (!marked)
                out += line + "\n";
        }
        return out;
    };
    for (size_t e = 0; e < 3; ++e)
        EXPECT_EQ(without(references[e], {"valid "}), without(references[3 + e], {"valid "})) << kEdits[e].name;
    for (size_t i = 0; i < ours.size(); ++i)
    {
        std::string got = listing(read[i]);
        // A deleted reference of an .xlsx formula reads back as the name
        // #ref!, LibreOffice's own edit keeps it as [#REF!].
        for (size_t at = got.find("#ref!"); at != std::string::npos; at = got.find("#ref!", at))
            got.replace(at, 5, "[#REF!]");
        std::string want = references[ours[i].reference % 3];
        // LibreOffice leaves a link's place in the workbook where it was
        // when it inserts or deletes rows and columns; ours moves with the
        // cells it names, on the edited sheet and on another, as a
        // reference of a formula moves (one into deleted cells becomes
        // #REF!).
        const std::vector<std::pair<const char*, const char*>> places[3] = {
            {{" #Edit.H7 Here", " #Edit.H9 Here"}, {" #Edit.H5 There", " #Edit.H7 There"}, {" #Edit.D3 Taken", " #Edit.D5 Taken"}},
            {{" #Edit.H7 Here", " #Edit.I7 Here"}, {" #Edit.H5 There", " #Edit.I5 There"}, {" #Edit.D3 Taken", " #Edit.E3 Taken"}},
            {{" #Edit.H7 Here", " #Edit.H5 Here"}, {" #Edit.H5 There", " #Edit.H3 There"}, {" #Edit.D3 Taken", " #Edit!#REF! Taken"}},
        };
        for (const auto& place : places[ours[i].reference % 3])
        {
            const size_t at = want.find(place.first);
            EXPECT_NE(at, std::string::npos) << place.first << " in\n" << want;
            if (at != std::string::npos)
                want.replace(at, std::char_traits<char>::length(place.first), place.second);
        }
        const size_t from = i / 6, to = i % 2;
        if (from != to)
        {
            // What a save as the other kind leaves out, edited or not: a
            // check with a list from another sheet or a formula of its own,
            // and (into an .xls) the filter's conditions read from an .xlsx.
            std::vector<const char*> lost = {"$Lists.", "is-true-formula", "list([$Edit."};
            if (to == 0)
                lost.push_back("  filter-");
            want = without(want, lost);
            got = without(got, lost);
        }
        EXPECT_EQ(want, got) << ours[i].file;
    }
}

// Each drawing object of LibreOffice's .xlsx of a workbook: its name and
// the column and row of its two corners.
const char kObjectCells[] = R"py(
import re, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    d = z.read("xl/drawings/drawing1.xml").decode("utf-8")
for m in re.finditer(r"<xdr:twoCellAnchor[^>]*>(.*?)</xdr:twoCellAnchor>", d, re.S):
    corner = lambda c: re.search(r"<xdr:%s><xdr:col>(\d+)</xdr:col>.*?<xdr:row>(\d+)</xdr:row>" % c, m.group(1), re.S).groups()
    name = re.search(r'<xdr:cNvPr [^>]*name="([^"]*)"', m.group(1)).group(1)
    print(name, *corner("from"), *corner("to"))
)py";

// The picture, rectangle, text box and chart of an .xls (over C1:E6,
// C1:D12, C1:F14 and G1:K16; the text box keeps its size, the others move
// and size with their cells) after rows and columns put in or taken out
// before and through them: LibreOffice reads them from our save over the
// cells they went to. Rows that take an object whole leave it there with
// no height, as the application that writes workbooks leaves it.
TEST(FeaturesFollowEdits, DrawingObjectsMoveWithTheirCells)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-objects-follow");
    ASSERT_FALSE(dir.empty());
    const std::string source = ZV_SOURCE_DIR "/engines/spreadsheet/xls/tests/data/drawing_objects.xls";
    const struct
    {
        const char* name;
        const char* script;
        const char* read; // by LibreOffice: name, then column and row of each corner
    } edits[] = {
        {"insrows", "select 1:2\ninsert-rows before\n",
         "Logo 2 2 4 7\nBox 2 2 3 13\nNote 2 2 5 15\nChart 4 6 2 10 17\n"},
        // The picture's last corner goes to the top of the row after them;
        // the text box keeps its size, its top row left.
        {"delrows", "select 4:8\ndelete-rows\n", "Logo 2 0 4 2\nBox 2 0 3 6\nNote 2 0 5 13\nChart 4 6 0 10 10\n"},
        {"inscol", "select A:A\ninsert-cols before\n",
         "Logo 3 0 5 5\nBox 3 0 4 11\nNote 3 0 6 13\nChart 4 7 0 11 15\n"},
        {"delcols", "select D:H\ndelete-cols\n", "Logo 2 0 3 5\nBox 2 0 3 11\nNote 2 0 5 13\nChart 4 3 0 5 15\n"},
    };
    std::vector<std::string> saved;
    for (const auto& e : edits)
    {
        const std::string script = dir + "/" + e.name + ".txt", out = dir + "/" + e.name + ".xls";
        std::ofstream(script, std::ios::binary) << e.script;
        const HostResult r = runHost({"sheet-edit", source, out, script, "--as", "xls"});
        ASSERT_EQ(r.status, 0) << out << ": " << r.err;
        saved.push_back(out);
    }
    const std::vector<std::string> read =
        zvtest::convertAllWithLibreOffice(saved, "xlsx:Calc MS Excel 2007 XML", dir + "/read");
    ASSERT_EQ(read.size(), saved.size());
    for (size_t k = 0; k < saved.size(); ++k)
    {
        const HostResult cells = runProgram(ZV_PYTHON, {"-c", kObjectCells, read[k]});
        ASSERT_EQ(cells.status, 0) << cells.err;
        EXPECT_EQ(edits[k].read, cells.out) << edits[k].name;
    }

    // Every row of the objects taken: they stay, collapsed onto the row
    // after, the text box with its size.
    const std::string script = dir + "/all.txt", out = dir + "/all.xls";
    std::ofstream(script, std::ios::binary) << "select 1:16\ndelete-rows\n";
    const HostResult r = runHost({"sheet-edit", source, out, script, "--as", "xls"});
    ASSERT_EQ(r.status, 0) << r.err;
    const HostResult dump = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/formats/excel/tests/drawing_check.py", "dump", out});
    ASSERT_EQ(dump.status, 0) << dump.err;
    std::string anchors;
    std::istringstream lines(dump.out);
    for (std::string line; std::getline(lines, line);)
        if (line.find("0xF010") != std::string::npos)
            anchors += line.substr(line.find("0x", line.find("0xF010") + 6)) + "\n";
    EXPECT_EQ("0x0000\t2 0 4 0\t91 0 226 0\n0x0000\t2 0 3 0\t46 0 226 0\n0x0002\t2 0 5 13\t227 0 226 113\n"
              "0x0000\t6 0 10 0\t136 0 227 0\n",
              anchors);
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

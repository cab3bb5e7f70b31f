// A workbook saved as the other kind keeps its merged cells, hyperlinks,
// cell fills, font colours and lines, its sheets' protection (the password's
// hash and what a protected sheet allows), and what its printed pages show: page
// breaks, margins, orientation, scale and fit to pages, centring, printed
// grid and headings, and header and footer texts. The
// workbook is a flat file LibreOffice exports as .xls and as .xlsx; each is
// saved as the other kind by xlsx-save or xls-save and by the spreadsheet
// screen's save-as (sheet-cells --save --as), and as its own kind, and
// LibreOffice reads from ours what it reads from its own export of that kind.
#include "foundation/base/tests/LibreOfficeBatch.h"
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace other_kind_layout_test {

// Two sheets: "Print" with a merge across and one down, a row break, fit to
// 2 by 3 pages, centred both ways, grid and headings printed, a header of
// three regions with a page field and a footer, a link to a web page and
// one to a cell of the other sheet, a cell filled in a colour outside the
// default palette with a coloured bold font and a coloured line below, and
// one in a named style with a fill, protected with a password (given to
// the exports, as LibreOffice writes none from a flat file) and columns
// inserted and rows deleted still allowed; "Wide" landscape at 65 %,
// centred across, with a merge of two rows and columns framed by lines and
// neither header nor footer.
const char kLayout[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:loext=\"urn:org:documentfoundation:names:experimental:office:xmlns:loext:1.0\" office:version=\"1.3\" office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
    "<office:styles>\n"
    "<style:style style:name=\"Accent\" style:family=\"table-cell\"><style:table-cell-properties fo:background-color=\"#ffcc99\"/><style:text-properties fo:color=\"#006600\"/></style:style>\n"
    "</office:styles>\n"
    "<office:automatic-styles>\n"
    "<style:style style:name=\"ce1\" style:family=\"table-cell\"><style:table-cell-properties fo:background-color=\"#ccffcc\" fo:border-bottom=\"0.74pt solid #0000ff\"/><style:text-properties fo:color=\"#cc0000\" fo:font-weight=\"bold\"/></style:style>\n"
    "<style:style style:name=\"ce2\" style:family=\"table-cell\"><style:table-cell-properties fo:border=\"0.74pt solid #000000\"/></style:style>\n"
    "<style:style style:name=\"ro1\" style:family=\"table-row\"><style:table-row-properties fo:break-before=\"auto\"/></style:style>\n"
    "<style:style style:name=\"ro2\" style:family=\"table-row\"><style:table-row-properties fo:break-before=\"page\"/></style:style>\n"
    "<style:style style:name=\"ta1\" style:family=\"table\" style:master-page-name=\"Print\"><style:table-properties table:display=\"true\"/></style:style>\n"
    "<style:style style:name=\"ta2\" style:family=\"table\" style:master-page-name=\"Wide\"><style:table-properties table:display=\"true\"/></style:style>\n"
    "<style:page-layout style:name=\"pm1\"><style:page-layout-properties fo:page-width=\"21.59cm\" fo:page-height=\"27.94cm\" style:print-orientation=\"portrait\" fo:margin-top=\"1.8cm\" fo:margin-bottom=\"2.2cm\" fo:margin-left=\"1.2cm\" fo:margin-right=\"0.9cm\" style:scale-to-X=\"2\" style:scale-to-Y=\"3\" style:table-centering=\"both\" style:print=\"grid headers\"/>\n"
    "<style:header-style><style:header-footer-properties fo:min-height=\"0.6cm\" fo:margin-bottom=\"0.25cm\"/></style:header-style>\n"
    "<style:footer-style><style:header-footer-properties fo:min-height=\"0.6cm\" fo:margin-top=\"0.25cm\"/></style:footer-style></style:page-layout>\n"
    "<style:page-layout style:name=\"pm2\"><style:page-layout-properties fo:page-width=\"29.7cm\" fo:page-height=\"21cm\" style:print-orientation=\"landscape\" fo:margin-top=\"1cm\" fo:margin-bottom=\"1cm\" fo:margin-left=\"3cm\" fo:margin-right=\"3cm\" style:scale-to=\"65%\" style:table-centering=\"horizontal\"/></style:page-layout>\n"
    "</office:automatic-styles>\n"
    "<office:master-styles>\n"
    "<style:master-page style:name=\"Print\" style:page-layout-name=\"pm1\"><style:header><style:region-left><text:p>Team &amp; plan</text:p></style:region-left><style:region-center><text:p>Page <text:page-number>1</text:page-number></text:p></style:region-center><style:region-right><text:p>Draft</text:p></style:region-right></style:header><style:footer><style:region-center><text:p>Confidential</text:p></style:region-center></style:footer></style:master-page>\n"
    "<style:master-page style:name=\"Wide\" style:page-layout-name=\"pm2\"><style:header style:display=\"false\"/><style:footer style:display=\"false\"/></style:master-page>\n"
    "</office:master-styles>\n"
    "<office:body><office:spreadsheet>\n"
    "<table:table table:name=\"Print\" table:style-name=\"ta1\" table:protected=\"true\">"
    "<loext:table-protection loext:select-unprotected-cells=\"true\" loext:insert-columns=\"true\" "
    "loext:delete-rows=\"true\"/><table:table-column table:number-columns-repeated=\"4\"/>\n"
    "<table:table-row table:style-name=\"ro1\"><table:table-cell table:style-name=\"ce1\" table:number-columns-spanned=\"3\" office:value-type=\"string\"><text:p>Title</text:p></table:table-cell><table:covered-table-cell table:number-columns-repeated=\"2\"/><table:table-cell table:style-name=\"Accent\" office:value-type=\"float\" office:value=\"4\"><text:p>4</text:p></table:table-cell></table:table-row>\n"
    "<table:table-row table:style-name=\"ro1\"><table:table-cell office:value-type=\"float\" office:value=\"1\"><text:p>1</text:p></table:table-cell></table:table-row>\n"
    "<table:table-row table:style-name=\"ro1\"><table:table-cell office:value-type=\"float\" office:value=\"2\"><text:p>2</text:p></table:table-cell><table:table-cell table:number-rows-spanned=\"3\" office:value-type=\"string\"><text:p>Tall</text:p></table:table-cell></table:table-row>\n"
    "<table:table-row table:style-name=\"ro1\"><table:table-cell/><table:covered-table-cell/></table:table-row>\n"
    "<table:table-row table:style-name=\"ro2\"><table:table-cell office:value-type=\"float\" office:value=\"5\"><text:p>5</text:p></table:table-cell><table:covered-table-cell/></table:table-row>\n"
    "<table:table-row table:style-name=\"ro1\"><table:table-cell office:value-type=\"float\" office:value=\"6\"><text:p>6</text:p></table:table-cell><table:table-cell office:value-type=\"string\"><text:p><text:a xlink:href=\"https://example.org/a?b=1&amp;c=2\" xlink:type=\"simple\">Site</text:a></text:p></table:table-cell><table:table-cell office:value-type=\"string\"><text:p><text:a xlink:href=\"#Wide.D1\" xlink:type=\"simple\">Jump</text:a></text:p></table:table-cell></table:table-row>\n"
    "</table:table>\n"
    "<table:table table:name=\"Wide\" table:style-name=\"ta2\"><table:table-column table:number-columns-repeated=\"5\"/>\n"
    "<table:table-row table:style-name=\"ro1\"><table:table-cell table:number-columns-repeated=\"3\"/><table:table-cell table:style-name=\"ce2\" table:number-columns-spanned=\"2\" table:number-rows-spanned=\"2\" office:value-type=\"float\" office:value=\"7\"><text:p>7</text:p></table:table-cell><table:covered-table-cell/></table:table-row>\n"
    "<table:table-row table:style-name=\"ro1\"><table:table-cell table:number-columns-repeated=\"3\"/><table:covered-table-cell table:number-columns-repeated=\"2\"/></table:table-row>\n"
    "</table:table>\n"
    "</office:spreadsheet></office:body></office:document>\n";

TEST(OtherKindLayout, MergesLinksPageLayoutHeadersAndBreaksReadAsInTheOtherKindsExport)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-other-kind-layout");
    ASSERT_FALSE(dir.empty());
    const std::string flat = dir + "/layout.fods";
    std::ofstream(flat, std::ios::binary) << kLayout;
    const std::string xls = zvtest::convertWithLibreOffice(flat, "xls:MS Excel 97", dir + "/lo-xls");
    const std::string xlsx = zvtest::convertWithLibreOffice(flat, "xlsx:Calc MS Excel 2007 XML", dir + "/lo-xlsx");
    ASSERT_FALSE(xls.empty());
    ASSERT_FALSE(xlsx.empty());
    for (const std::string& file : {xls, xlsx})
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/tools/zelvane/tests/sheet_password.py", file, "EE0C"}))
            << file;
    struct Save
    {
        std::vector<std::string> args;
        std::string out;
        const std::string* like; // LibreOffice's export of the kind saved
    };
    const Save saves[] = {
        {{"xlsx-save", xls, dir + "/verb-from-xls.xlsx"}, dir + "/verb-from-xls.xlsx", &xlsx},
        {{"xls-save", xlsx, dir + "/verb-from-xlsx.xls"}, dir + "/verb-from-xlsx.xls", &xls},
        {{"sheet-cells", xls, "--range", "A1", "--save", dir + "/screen-from-xls.xlsx", "--as", "xlsx"},
         dir + "/screen-from-xls.xlsx", &xlsx},
        {{"sheet-cells", xlsx, "--range", "A1", "--save", dir + "/screen-from-xlsx.xls", "--as", "xls"},
         dir + "/screen-from-xlsx.xls", &xls},
        {{"xls-save", xls, dir + "/verb-xls-again.xls"}, dir + "/verb-xls-again.xls", &xls},
        {{"xlsx-save", xlsx, dir + "/verb-xlsx-again.xlsx"}, dir + "/verb-xlsx-again.xlsx", &xlsx},
    };
    std::vector<std::string> inputs = {xls, xlsx};
    for (const Save& s : saves)
    {
        const HostResult r = runHost(s.args);
        ASSERT_EQ(r.status, 0) << s.args[0] << " " << s.out << ": " << r.err;
        inputs.push_back(s.out);
    }
    // The two exports share a name: the .xlsx one goes in under another.
    const std::string xlsxCopy = dir + "/lo-layout.xlsx";
    ASSERT_EQ(0, zvtest::runCommand({"cp", xlsx, xlsxCopy}));
    inputs[1] = xlsxCopy;
    const std::vector<std::string> flats = zvtest::convertAllWithLibreOffice(inputs, "fods", dir + "/read");
    ASSERT_EQ(flats.size(), inputs.size());
    std::vector<std::string> listings;
    for (size_t i = 0; i < flats.size(); ++i)
    {
        ASSERT_FALSE(flats[i].empty()) << inputs[i];
        const HostResult r =
            runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/tools/zelvane/tests/lo_page_layout.py", flats[i]});
        ASSERT_EQ(r.status, 0) << r.err;
        listings.push_back(r.out);
    }
    // The exports hold what the flat file says.
    for (const std::string& listing : {listings[0], listings[1]})
        for (const char* fact : {"sheet Print\nprotect key=Qr5czBfvwfHCesxIVKqw3RzSni8= digest=legacy-hash-excel "
                                 "digest=sha1 delete-rows=true insert-columns=true select-unprotected-cells=true\n",
                                 "merge A1:C1\nmerge B3:B5\nbreak row 5\n", "page scale-to-X 2\npage scale-to-Y 3\n",
                                 "page table-centering both\n", "grid headers",
                                 "header Team & plan|Page 1|Draft\nfooter |Confidential|\n", "merge D1:E2\n",
                                 "page print-orientation landscape\npage scale-to 65%\n",
                                 "link B6 https://example.org/a?b=1&c=2 Site\nlink C6 #Wide.D1 Jump\n",
                                 "format A1 background-color=#ccffcc border-bottom=0.74pt solid #0000ff color=#cc0000 "
                                 "font-weight=bold\n",
                                 "format D1 background-color=#ffcc99 color=#006600\n",
                                 "format D1 border=0.74pt solid #000000\n"})
            EXPECT_NE(listing.find(fact), std::string::npos) << fact << " in\n" << listing;
    for (size_t i = 0; i < sizeof saves / sizeof saves[0]; ++i)
        EXPECT_EQ(listings[2 + i], listings[saves[i].like == &xls ? 0 : 1]) << saves[i].out;
}

// What-if scenarios: a workbook of two (one without a user) saved as the
// other kind, by the verbs and by the screen's save-as, shows in
// LibreOffice the scenarios, their cells' values, protection and comments
// that the workbook it came from shows.
TEST(OtherKindLayout, ScenariosReadAsInTheWorkbookTheyCameFrom)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-other-kind-scenarios");
    ASSERT_FALSE(dir.empty());
    const std::string script = ZV_SOURCE_DIR "/tools/zelvane/tests/lo_scenarios.py";
    const std::string xlsx = dir + "/scenarios.xlsx";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, script, "make", xlsx}));
    const std::string export_ = zvtest::convertWithLibreOffice(xlsx, "xls:MS Excel 97", dir + "/lo-xls");
    ASSERT_FALSE(export_.empty());
    // LibreOffice's export goes in under a name of its own (one flat file
    // a name).
    const std::string xls = dir + "/lo-scenarios.xls";
    ASSERT_EQ(0, zvtest::runCommand({"cp", export_, xls}));
    const std::vector<std::vector<std::string>> saves = {
        {"xls-save", xlsx, dir + "/verb-from-xlsx.xls"},
        {"sheet-cells", xlsx, "--range", "A1", "--save", dir + "/screen-from-xlsx.xls", "--as", "xls"},
        {"xlsx-save", xls, dir + "/verb-from-xls.xlsx"},
        {"sheet-cells", xls, "--range", "A1", "--save", dir + "/screen-from-xls.xlsx", "--as", "xlsx"},
    };
    std::vector<std::string> inputs = {xlsx, xls};
    for (const std::vector<std::string>& args : saves)
    {
        const HostResult r = runHost(args);
        ASSERT_EQ(r.status, 0) << args[0] << ": " << r.err;
        inputs.push_back(args[args[0] == "sheet-cells" ? 5 : 2]);
    }
    const std::vector<std::string> flats = zvtest::convertAllWithLibreOffice(inputs, "fods", dir + "/read");
    ASSERT_EQ(flats.size(), inputs.size());
    std::vector<std::string> listings;
    for (size_t i = 0; i < flats.size(); ++i)
    {
        ASSERT_FALSE(flats[i].empty()) << inputs[i];
        const HostResult r = runProgram(ZV_PYTHON, {script, "list", flats[i]});
        ASSERT_EQ(r.status, 0) << r.err;
        listings.push_back(r.out);
    }
    EXPECT_EQ(listings[0], "scenario Hi ranges=Hi.A2:Hi.A2 Hi.B3:Hi.B3 protected=true comment=best & <all> A2=10 "
                           "B3=x&y\n"
                           "scenario Lo ranges=Lo.A2:Lo.A2 Lo.B3:Lo.B3 protected=false comment= A2=0\n");
    for (size_t i = 1; i < listings.size(); ++i)
        EXPECT_EQ(listings[i], listings[0]) << inputs[i];
}

} // namespace other_kind_layout_test

// zelvane xlsx-save and xlsx-open against others: the listing of committed
// workbooks agrees with openpyxl and LibreOffice, the same workbook saved by
// LibreOffice as .xls and as .xlsx lists the same cells, an .xls saved as
// .xlsx lists as it did; bad names and damaged input end with one line and
// leave OUT as it was; encrypted input is saved plain with a warning; the
// defined names of an .xls or .xlsx come back in the saved package, and an
// .xlsx's names recalculate and come along to an .xls (xls-save); a chart
// and an embedded object survive the save and xlsx-parts --rewrite; what
// the save of an .xls leaves out of the package is printed.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace xlsx_save_test {

const std::string kXlsxData = ZV_SOURCE_DIR "/openxml/xlsx/tests/data/";
const std::string kSmlData = ZV_SOURCE_DIR "/openxml/spreadsheetml/tests/data/";

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> ListingLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The formula column of a listing line ("" for a header line).
std::string FormulaColumn(const std::string& line)
{
    const size_t last = line.rfind('\t');
    return line.find('!') == std::string::npos || last == std::string::npos ? std::string() : line.substr(last + 1);
}

// A listing's line with the engine's blank after the "{" of an array
// constant left out, as a package stores the formula ("{ 1,2}" read from an
// .xls, "{1,2}" from an .xlsx).
std::string WithoutArrayConstantBlanks(std::string line)
{
    for (size_t at = line.find("{ "); at != std::string::npos; at = line.find("{ ", at))
        line.erase(at + 1, 1);
    return line;
}

// A listing of an .xls beside one of an .xlsx of the same workbook: the same
// lines, array formulas on every cell of their block included.
void ExpectSameCells(const std::string& xls, const std::string& xlsx, const std::string& what)
{
    const std::vector<std::string> a = ListingLines(xls), b = ListingLines(xlsx);
    ASSERT_EQ(a.size(), b.size()) << what << "\n" << xls << "\n----\n" << xlsx;
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(WithoutArrayConstantBlanks(a[i]), WithoutArrayConstantBlanks(b[i])) << what;
}

TEST(XlsxSaveVerb, XlsAndXlsxOfOneWorkbookListTheSameCells)
{
    const HostResult xls = runHost({"xls-open", kXlsxData + "cells-lo.xls"});
    ASSERT_EQ(0, xls.status) << xls.err;
    const HostResult xlsx = runHost({"xlsx-open", kXlsxData + "cells-lo.xlsx"});
    ASSERT_EQ(0, xlsx.status) << xlsx.err;
    // The .xlsx holds two cells the grid of an .xls has no room for.
    EXPECT_NE(std::string::npos, xlsx.err.find("2 cells beyond row 65536 or column IV kept but not loaded"))
        << xlsx.err;
    ExpectSameCells(xls.out, xlsx.out, "cells-lo");
    EXPECT_NE(std::string::npos, xlsx.out.find("Values!C4\ttext\tx42\t=CONCATENATE(\"x\",A1)\n")) << xlsx.out;

    // The .xls saved as .xlsx lists as the .xls does.
    const std::string dir = zvtest::makeTempDir("zv-xlsxsave");
    const std::string out = dir + "/from-xls.xlsx";
    const HostResult saved = runHost({"xlsx-save", kXlsxData + "cells-lo.xls", out});
    ASSERT_EQ(0, saved.status) << saved.err;
    const HostResult again = runHost({"xlsx-open", out});
    ASSERT_EQ(0, again.status) << again.err;
    ExpectSameCells(xls.out, again.out, "cells-lo.xls saved as .xlsx");

    // Saved as .xls, those two cells are lost, and the save says so; an
    // .xlsx keeps them and says nothing.
    const HostResult asXls = runHost({"xls-save", kXlsxData + "cells-lo.xlsx", dir + "/beyond.xls"});
    ASSERT_EQ(0, asXls.status) << asXls.err;
    EXPECT_NE(std::string::npos, asXls.err.find("2 cells beyond row 65536 or column IV left out\n")) << asXls.err;
    const HostResult asXlsx = runHost({"xlsx-save", kXlsxData + "cells-lo.xlsx", dir + "/beyond.xlsx"});
    ASSERT_EQ(0, asXlsx.status) << asXlsx.err;
    EXPECT_EQ(std::string::npos, asXlsx.err.find("left out")) << asXlsx.err;
}

// An .xls's picture, chart and the rectangle beside them go into the
// package, and the save says nothing is left out.
TEST(XlsxSaveVerb, XlsPictureSavedAndWhatIsLeftOutPrinted)
{
    const std::string dir = zvtest::makeTempDir("zv-xlsxsave-pictures");
    const std::string out = dir + "/pictures.xlsx";
    const HostResult saved = runHost({"xlsx-save", kXlsxData + "pictures-lo.xls", out});
    ASSERT_EQ(0, saved.status) << saved.err;
    EXPECT_EQ(std::string::npos, saved.err.find("left out")) << saved.err;
    const HostResult parts = runHost({"zip-list", out});
    ASSERT_EQ(0, parts.status) << parts.err;
    EXPECT_NE(std::string::npos, parts.out.find("xl/media/image1.png")) << parts.out;
    EXPECT_NE(std::string::npos, parts.out.find("xl/drawings/drawing1.xml")) << parts.out;
    EXPECT_NE(std::string::npos, parts.out.find("xl/charts/chart1.xml")) << parts.out;
}

// The embedded charts of an .xls (one of each kind LibreOffice writes into
// one, on a sheet whose name needs quotes, reading another sheet) go into
// the package: LibreOffice reads the same kinds, groupings, titles, legends
// and series' ranges from the package as from the .xls, also after the sheet
// they read was renamed; openpyxl loads them; the columns in 3-D, which the
// package's chart is not written for, are named as left out.
TEST(XlsxSaveVerb, XlsChartsGoIntoThePackageAsLibreOfficeReadsThem)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("soffice");
    const std::string xlsTests = ZV_SOURCE_DIR "/engines/spreadsheet/xls/tests/";
    const std::string source = xlsTests + "data/chart_kinds.xls";
    const std::string dir = zvtest::makeTempDir("zv-xlsxsave-charts");
    const std::string saved = dir + "/kinds.xlsx", renamed = dir + "/renamed.xlsx";
    const HostResult r = runHost({"xlsx-save", source, saved});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ("zelvane: " + source + ": 1 charts left out of the .xlsx\n", r.err);
    WriteText(dir + "/rename.txt", "sheet rename 0 Sales Data\n");
    const HostResult e = runHost({"sheet-edit", source, renamed, dir + "/rename.txt", "--as", "xlsx"});
    ASSERT_EQ(0, e.status) << e.err;

    const HostResult listed = runProgram(ZV_PYTHON, {xlsTests + "chart_listing.py", source, saved, renamed});
    ASSERT_EQ(0, listed.status) << listed.err;
    const std::vector<std::string> lines = ListingLines(listed.out);
    ASSERT_EQ(1u + 8 + 1 + 7 + 1 + 7, lines.size()) << listed.out;
    EXPECT_EQ("chart_kinds.xls: 8 charts", lines[0]);
    EXPECT_EQ("kinds.xlsx: 7 charts", lines[9]);
    EXPECT_EQ("renamed.xlsx: 7 charts", lines[17]);
    std::vector<std::string> read;
    for (size_t k = 1; k <= 8; ++k)
        if (lines[k].find("title=Deep") == std::string::npos)
            read.push_back(lines[k]);
    ASSERT_EQ(7u, read.size()) << listed.out;
    EXPECT_NE(std::string::npos, read[0].find("Two Words AreaDiagram percent legend=TOP | $Data.$B$1 "
                                              "$Data.$A$2:$A$5 $Data.$B$2:$B$5 | $Data.$C$1"))
        << listed.out;
    for (size_t k = 0; k < 7; ++k)
    {
        EXPECT_EQ(read[k], lines[10 + k]) << listed.out;
        std::string moved = read[k];
        for (size_t at = moved.find("$Data."); at != std::string::npos; at = moved.find("$Data.", at))
            moved.replace(at, 6, "$'Sales Data'.");
        EXPECT_EQ(moved, lines[18 + k]) << listed.out;
    }

    const std::string log = dir + "/openpyxl.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, openpyxl\n"
                                     "book = openpyxl.load_workbook(sys.argv[1])\n"
                                     "print(' '.join('%s=%d' % (s.title, len(s._charts)) for s in book))\n",
                                     saved},
                                    log))
        << zvtest::readFile(log);
    EXPECT_EQ("Data=0 Two Words=7\n", zvtest::readFile(log));
}

// The embedded charts of an .xlsx (LibreOffice's of each kind, with caches,
// on a sheet whose name needs quotes; openpyxl's without caches, groupings
// and legend places of every kind, two plots over one pair of axes) go into
// its .xls: LibreOffice reads the same kinds, groupings, titles, legends and
// series' ranges from the .xls as from the .xlsx, also after the sheet they
// read was renamed, and from that .xls saved as .xlsx again, with the
// series' own colours; xlrd opens the .xls; the charts an .xls chart of these kinds does not hold (3-D columns,
// a second pair of axes) are named as left out.
TEST(XlsxSaveVerb, XlsxChartsGoIntoTheXlsAsLibreOfficeReadsThem)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("soffice");
    const std::string xlsTests = ZV_SOURCE_DIR "/engines/spreadsheet/xls/tests/";
    const std::string dir = zvtest::makeTempDir("zv-xlssave-charts");
    const std::string kinds = xlsTests + "data/chart_kinds.xlsx", openpyxl = kXlsxData + "charts-openpyxl.xlsx";
    std::vector<std::string> files = {kinds, openpyxl};
    for (const std::string& source : files)
    {
        const std::string out = dir + "/" + source.substr(source.rfind('/') + 1) + ".xls";
        const HostResult r = runHost({"xls-save", source, out});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ("zelvane: 1 charts left out\n", r.err);
        const HostResult back = runHost({"xlsx-save", out, out + ".xlsx"});
        ASSERT_EQ(0, back.status) << back.err;
        EXPECT_EQ(std::string::npos, back.err.find("left out")) << back.err;
    }
    WriteText(dir + "/rename.txt", "sheet rename 0 Sales Data\n");
    const HostResult e = runHost({"sheet-edit", kinds, dir + "/renamed.xls", dir + "/rename.txt", "--as", "xls"});
    ASSERT_EQ(0, e.status) << e.err;
    const std::vector<std::string> saved = {dir + "/chart_kinds.xlsx.xls", dir + "/chart_kinds.xlsx.xls.xlsx",
                                            dir + "/renamed.xls", dir + "/charts-openpyxl.xlsx.xls",
                                            dir + "/charts-openpyxl.xlsx.xls.xlsx"};
    const HostResult listed = runProgram(ZV_PYTHON, {xlsTests + "chart_listing.py", kinds, saved[0], saved[1], saved[2],
                                                     openpyxl, saved[3], saved[4]});
    ASSERT_EQ(0, listed.status) << listed.err;
    const std::vector<std::string> lines = ListingLines(listed.out);
    ASSERT_EQ(2 * (1u + 8) + 5 * (1u + 7), lines.size()) << listed.out;
    EXPECT_EQ("chart_kinds.xlsx: 8 charts", lines[0]);
    EXPECT_EQ("chart_kinds.xlsx.xls: 7 charts", lines[9]);
    EXPECT_EQ("charts-openpyxl.xlsx: 8 charts", lines[33]);
    EXPECT_EQ("charts-openpyxl.xlsx.xls: 7 charts", lines[42]);
    // The source's charts but the one left out (the 3-D columns; the
    // columns and lines on two pairs of axes, the one chart without a title
    // of its kind), each link as an absolute reference (as an .xls holds
    // them; openpyxl names a series by a relative one).
    const auto kept = [&](size_t first, const char* leftOut) {
        std::vector<std::string> out;
        for (size_t k = first + 1; k <= first + 8; ++k)
        {
            if (lines[k].find(leftOut) != std::string::npos)
                continue;
            std::string line = lines[k];
            for (const char* column : {"B", "C"})
                for (size_t at = line.find(std::string("$Data.") + column + "1"); at != std::string::npos;
                     at = line.find(std::string("$Data.") + column + "1", at))
                    line.replace(at, 8, std::string("$Data.$") + column + "$1");
            out.push_back(line);
        }
        return out;
    };
    const std::vector<std::string> fromKinds = kept(0, "title=Deep");
    ASSERT_EQ(7u, fromKinds.size()) << listed.out;
    EXPECT_NE(std::string::npos, fromKinds[0].find("Two Words AreaDiagram percent legend=TOP | $Data.$B$1 "
                                                   "$Data.$A$2:$A$5 $Data.$B$2:$B$5 | $Data.$C$1"))
        << listed.out;
    const std::vector<std::string> fromOpenpyxl = kept(33, "BarDiagram legend=RIGHT");
    ASSERT_EQ(7u, fromOpenpyxl.size()) << listed.out;
    for (size_t k = 0; k < 7; ++k)
    {
        EXPECT_EQ(fromKinds[k], lines[10 + k]) << listed.out;
        EXPECT_EQ(fromKinds[k], lines[18 + k]) << listed.out;
        std::string moved = fromKinds[k];
        for (size_t at = moved.find("$Data."); at != std::string::npos; at = moved.find("$Data.", at))
            moved.replace(at, 6, "$'Sales Data'.");
        EXPECT_EQ(moved, lines[26 + k]) << listed.out;
        EXPECT_EQ(fromOpenpyxl[k], lines[43 + k]) << listed.out;
        EXPECT_EQ(fromOpenpyxl[k], lines[51 + k]) << listed.out;
    }

    // The series' own colours (openpyxl's red columns and green line) come
    // along both ways.
    const HostResult coloured =
        runProgram(ZV_PYTHON, {xlsTests + "chart_listing.py", "--colours", openpyxl, saved[3], saved[4]});
    ASSERT_EQ(0, coloured.status) << coloured.err;
    size_t red = 0, green = 0;
    for (const std::string& line : ListingLines(coloured.out))
    {
        red += line.find("title=Shares legend=TOP | $Data.") != std::string::npos &&
               line.find("$Data.$B$2:$B$5 #C00000 | ") != std::string::npos;
        green += line.find("LineDiagram legend=LEFT | $Data.") != std::string::npos &&
                 line.find("$Data.$B$2:$B$5 #00B050 | ") != std::string::npos;
    }
    EXPECT_EQ(3u, red) << coloured.out;
    EXPECT_EQ(3u, green) << coloured.out;

    const std::string log = dir + "/xlrd.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, xlrd\n"
                                     "for path in sys.argv[1:]:\n"
                                     "    book = xlrd.open_workbook(path)\n"
                                     "    data = book.sheet_by_name('Data')\n"
                                     "    print(book.sheet_names(), data.cell_value(4, 0), data.cell_value(4, 2))\n",
                                     saved[0], saved[3]},
                                    log))
        << zvtest::readFile(log);
    EXPECT_EQ("['Data', 'Two Words'] Q4 9.0\n['Data', \"O'Neil Charts\"] Q4 9.0\n", zvtest::readFile(log));
}

// Array formulas of one cell, of a column and of a block, beside a shared
// formula, read from LibreOffice's .xls and .xlsx of one workbook and saved
// as .xlsx: the saved package lists as the source, LibreOffice reads the
// same formulas, array ranges and values from source and save, and
// openpyxl each array formula at its anchor with its range. A data table
// of an .xls is saved as one too.
TEST(XlsxSaveVerb, ArrayFormulasComeBackAsRead)
{
    const std::string dir = zvtest::makeTempDir("zv-xlsxarrays");
    std::vector<std::string> argv = {ZV_PYTHON, ZV_SOURCE_DIR "/openxml/xlsx/tests/compare_others.py", "cells"};
    for (const char* source : {"arrays-lo.xls", "arrays-lo.xlsx"})
    {
        const std::string in = kXlsxData + source, out = dir + "/" + source + ".xlsx";
        const HostResult saved = runHost({"xlsx-save", in, out});
        ASSERT_EQ(0, saved.status) << source << ": " << saved.err;
        const HostResult before = runHost({std::string(source).back() == 's' ? "xls-open" : "xlsx-open", in});
        ASSERT_EQ(0, before.status) << before.err;
        const HostResult after = runHost({"xlsx-open", out});
        ASSERT_EQ(0, after.status) << after.err;
        ExpectSameCells(before.out, after.out, source);
        EXPECT_NE(std::string::npos, after.out.find("Arrays!F2\tnumber\t20\t{=TRANSPOSE(A1:B2)}\n")) << after.out;
        // The .xls's anchors are written from its ARRAY records, the
        // .xlsx's come back as they were read.
        const std::string sheet = dir + "/" + source + ".sheet1.xml";
        ASSERT_EQ(0, zvtest::runCommand({"unzip", "-p", out, "xl/worksheets/sheet1.xml"}, sheet));
        const bool fromXls = std::string(source).back() == 's';
        for (const char* f : {fromXls ? "<f t=\"array\" ref=\"C1\">SUM(A1:A3*B1:B3)</f>"
                                      : "<f aca=\"false\" t=\"array\" ref=\"C1:C1\">SUM(A1:A3*B1:B3)</f>",
                              fromXls ? "<f t=\"array\" ref=\"E1:F2\">TRANSPOSE(A1:B2)</f>"
                                      : "<f aca=\"false\" t=\"array\" ref=\"E1:F2\">TRANSPOSE(A1:B2)</f>"})
            EXPECT_NE(std::string::npos, zvtest::readFile(sheet).find(f)) << source << ": " << f;
        argv.insert(argv.end(), {in, out});
    }
    // An .xlsx's array formulas saved as .xls become ARRAY records with
    // their members' tExp and list as before; the one the engine cannot
    // compile (TRANSPOSE) keeps its values only, and the save says so.
    const std::string asXlsOut = dir + "/arrays.xls";
    const HostResult asXls = runHost({"xls-save", kXlsxData + "arrays-lo.xlsx", asXlsOut});
    ASSERT_EQ(0, asXls.status) << asXls.err;
    EXPECT_NE(std::string::npos, asXls.err.find("zelvane: 1 formulas kept as text written as their values only\n"))
        << asXls.err;
    {
        const HostResult source = runHost({"xlsx-open", kXlsxData + "arrays-lo.xlsx"});
        const HostResult saved = runHost({"xls-open", asXlsOut});
        ASSERT_EQ(0, saved.status) << saved.err;
        const std::vector<std::string> a = ListingLines(source.out), b = ListingLines(saved.out);
        ASSERT_EQ(a.size(), b.size()) << saved.out;
        for (size_t i = 0; i < a.size(); ++i)
        {
            if (a[i].find("TRANSPOSE") != std::string::npos)
                EXPECT_EQ(a[i].substr(0, a[i].rfind('\t') + 1), b[i]);
            else
                EXPECT_EQ(a[i], b[i]);
        }
        const HostResult records = runHost({"xls-records", asXlsOut});
        ASSERT_EQ(0, records.status) << records.err;
        int arrays = 0;
        for (size_t at = records.out.find("\t0x0221\t"); at != std::string::npos;
             at = records.out.find("\t0x0221\t", at + 1))
            ++arrays;
        EXPECT_EQ(5, arrays) << records.out;
    }

    // A data table of an .xls (and its array formula beside it) comes back
    // as one: the anchor's f element names its kind, range and input cell.
    const std::string tables = ZV_SOURCE_DIR "/formats/excel/tests/data/kept_formulas.xls",
                      tablesOut = dir + "/kept_formulas.xlsx";
    ASSERT_EQ(0, runHost({"xlsx-save", tables, tablesOut}).status);
    const HostResult tablesBefore = runHost({"xls-open", tables}), tablesAfter = runHost({"xlsx-open", tablesOut});
    ASSERT_EQ(0, tablesAfter.status) << tablesAfter.err;
    ExpectSameCells(tablesBefore.out, tablesAfter.out, "kept_formulas.xls");
    EXPECT_NE(std::string::npos, tablesAfter.out.find("Sheet1!G4\tnumber\t62\t{=TABLE(,A1)}\n")) << tablesAfter.out;
    const std::string tableSheet = dir + "/kept_formulas.sheet1.xml";
    ASSERT_EQ(0, zvtest::runCommand({"unzip", "-p", tablesOut, "xl/worksheets/sheet1.xml"}, tableSheet));
    EXPECT_NE(std::string::npos, zvtest::readFile(tableSheet).find(
                                     "<f t=\"dataTable\" ref=\"G2:G4\" dt2D=\"0\" dtr=\"0\" r1=\"A1\"></f>"))
        << zvtest::readFile(tableSheet);

    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("soffice");
    const std::string report = dir + "/compare.txt";
    const int status = zvtest::runCommand(argv, report);
    EXPECT_EQ(0, status) << zvtest::readFile(report);
}

// A strict package (made by make_fixtures.py from LibreOffice's
// transitional strict-lo.xlsx) lists as the transitional one; saved, it is
// the transitional package the save of strict-lo.xlsx makes, member for
// member, with no strict name left; LibreOffice reads the same cells from
// the strict package, the transitional one and the save, openpyxl the same
// values, formats and display texts from the transitional one and the save.
// A package of names neither form has is refused with one line.
TEST(XlsxSaveVerb, StrictPackagesReadAndSavedTransitional)
{
    const std::string dir = zvtest::makeTempDir("zv-xlsxstrict");
    const std::string strict = kXlsxData + "strict.xlsx", plain = kXlsxData + "strict-lo.xlsx";
    const HostResult a = runHost({"xlsx-open", strict}), b = runHost({"xlsx-open", plain});
    ASSERT_EQ(0, a.status) << a.err;
    EXPECT_EQ(b.out, a.out);
    EXPECT_EQ("", a.err);
    for (const char* line : {"First!A1\ttext\tTest spreadsheet\t\n", "First!A2\ttext\t2nd row\t\n",
                             "First!B2\tnumber\t10.00\t=B1*2+Second!A1\n", "Third!A1\ttext\tthird sheet\t\n"})
        EXPECT_NE(std::string::npos, a.out.find(line)) << line << a.out;
    const std::string saved = dir + "/strict-saved.xlsx", again = dir + "/strict-again.xlsx",
                      plainSaved = dir + "/plain-saved.xlsx";
    for (const auto& io : {std::make_pair(strict, saved), std::make_pair(plain, plainSaved),
                           std::make_pair(saved, again)})
    {
        const HostResult r = runHost({"xlsx-save", io.first, io.second});
        ASSERT_EQ(0, r.status) << io.first << ": " << r.err;
    }
    const std::string compare = dir + "/members.txt";
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, zipfile\n"
                                     "a, b = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])\n"
                                     "bad = [n for n in a.namelist() if b'purl.oclc.org/ooxml' in a.read(n)]\n"
                                     "bad += [n for n in set(a.namelist()) ^ set(b.namelist())]\n"
                                     "bad += [n for n in a.namelist() if n in b.namelist() and a.read(n) != b.read(n)]\n"
                                     "print(bad)\n"
                                     "sys.exit(1 if bad else 0)\n",
                                     saved, plainSaved},
                                    compare))
        << zvtest::readFile(compare);
    const HostResult listed = runHost({"xlsx-open", saved});
    EXPECT_EQ(b.out, listed.out);

    const std::string unknown = kXlsxData + "unknown-names.xlsx", out = dir + "/unknown.xlsx";
    for (const std::vector<std::string>& args : {std::vector<std::string>{"xlsx-open", unknown},
                                                 std::vector<std::string>{"xlsx-save", unknown, out}})
    {
        const HostResult r = runHost(args);
        EXPECT_EQ(2, r.status) << r.out;
        EXPECT_EQ("zelvane: " + unknown + ": not an .xlsx, .xltx, .xlsm, .xltm or .xlam file\n", r.err) << args[0];
        EXPECT_EQ("", r.out);
    }
    struct stat st;
    EXPECT_NE(0, ::stat(out.c_str(), &st));

    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("soffice");
    const std::string report = dir + "/compare.txt";
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/openxml/xlsx/tests/compare_others.py", "cells", strict,
                                     saved, plain, saved},
                                    report))
        << zvtest::readFile(report);
    const std::string roundtrip = dir + "/roundtrip.txt";
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/openxml/xlsx/tests/compare_others.py", "roundtrip",
                                     plain, saved, again},
                                    roundtrip))
        << zvtest::readFile(roundtrip);
}

TEST(XlsxSaveVerb, ListingAgreesWithOpenpyxlAndLibreOffice)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-xlsxlisting");
    std::vector<std::string> argv = {ZV_PYTHON, ZV_SOURCE_DIR "/openxml/xlsx/tests/compare_others.py", "listing"};
    const std::string files[] = {kXlsxData + "cells-lo.xlsx", kXlsxData + "cells-openpyxl.xlsx",
                                 kXlsxData + "formulas.xlsx", kXlsxData + "lo.xlsx",
                                 kSmlData + "sheets.xlsx", kSmlData + "sheets-openpyxl.xlsx",
                                 kSmlData + "sst-rich.xlsx"};
    int n = 0;
    for (const std::string& file : files)
    {
        const HostResult r = runHost({"xlsx-open", file});
        ASSERT_EQ(0, r.status) << file << ": " << r.err;
        const std::string listing = dir + "/" + std::to_string(n++) + ".txt";
        WriteText(listing, r.out);
        argv.insert(argv.end(), {file, listing});
    }
    const std::string report = dir + "/compare.txt";
    const int status = zvtest::runCommand(argv, report);
    EXPECT_EQ(0, status) << zvtest::readFile(report);
}

// Defined names (workbook and sheet ranges, a constant, print areas and
// titles) of an .xls saved as .xlsx, and of an .xlsx saved over itself:
// LibreOffice reads the same names, print areas and titles as from the
// original, openpyxl the same as from LibreOffice's own .xlsx of the
// workbook.
TEST(XlsxSaveVerb, DefinedNamesOfXlsAndXlsxReadBackByOthers)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-xlsxnames");
    const std::string fromXls = dir + "/names-from-xls.xlsx", own = dir + "/names-own.xlsx",
                      cells = dir + "/cells-from-xls.xlsx";
    for (const auto& io : {std::make_pair(kXlsxData + "names-lo.xls", fromXls),
                           std::make_pair(kXlsxData + "names-lo.xlsx", own),
                           std::make_pair(kXlsxData + "cells-lo.xls", cells)})
    {
        const HostResult r = runHost({"xlsx-save", io.first, io.second});
        ASSERT_EQ(0, r.status) << io.first << ": " << r.err;
    }
    const std::string report = dir + "/compare.txt";
    const int status = zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/openxml/xlsx/tests/compare_others.py", "names",
                                           kXlsxData + "names-lo.xls", fromXls, kXlsxData + "names-lo.xlsx", fromXls,
                                           kXlsxData + "names-lo.xlsx", own, kXlsxData + "cells-lo.xls", cells},
                                          report);
    const std::string text = zvtest::readFile(report);
    EXPECT_EQ(0, status) << text;
    for (const char* fact : {"fact names-from-xls.xlsx: name Rates = $First.$A$2:$A$4",
                             "fact names-from-xls.xlsx: name Tax = 0.2",
                             "fact names-from-xls.xlsx: name Local on Second Sheet = $'Second Sheet'.$B$1",
                             "fact names-from-xls.xlsx: print area of First = A1:C5",
                             "fact names-from-xls.xlsx: title rows of First = A1:XFD1",
                             "fact names-from-xls.xlsx: title columns of Second Sheet = A1:A1048576",
                             "fact cells-from-xls.xlsx: name Answer = $Values.$A$1"})
        EXPECT_NE(std::string::npos, text.find(std::string(fact) + "\n")) << fact << "\n" << text;
}

// Formulas of an .xlsx naming cells past the .xls grid (a cell, an area, a
// 3-D cell and area) go into an .xls, through the verb and through the
// editor's save, with #REF! in place of those references, as LibreOffice
// writes them: each stays a formula with its cached value, and the save
// names the cells. They were written as their values only.
TEST(XlsxSaveVerb, FormulasPastTheXlsGridKeepThemselvesWithRefErrors)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-xlrd");
    const std::string dir = zvtest::makeTempDir("zv-xlsxpastgrid");
    const std::string source = dir + "/past.xlsx";
    const std::string made = dir + "/made.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, zipfile, openpyxl\n"
                                     "book = openpyxl.Workbook()\n"
                                     "s = book.active\n"
                                     "s.title = 'S'\n"
                                     "book.create_sheet('T')['A1'] = 3\n"
                                     "s['A1'] = 5\n"
                                     "cells = [('=XFD1048576+1', 1), ('=A70000', 0), ('=SUM(A1:A70000)', 5),\n"
                                     "         ('=T!A70000*2', 0), ('=SUM(T!A1:IW3)', 3), ('=A1+A70000', 5), ('=A1+1', 6)]\n"
                                     "for i, (f, v) in enumerate(cells):\n"
                                     "    s.cell(i + 1, 2, f)\n"
                                     "book.save(sys.argv[1] + '.tmp')\n"
                                     "with zipfile.ZipFile(sys.argv[1] + '.tmp') as z, zipfile.ZipFile(sys.argv[1], 'w') as out:\n"
                                     "    for n in z.namelist():\n"
                                     "        data = z.read(n)\n"
                                     "        if n == 'xl/worksheets/sheet1.xml':\n"
                                     "            for f, v in cells:\n"
                                     "                old = '<f>%s</f><v></v>' % f[1:]\n"
                                     "                assert old.encode() in data, old\n"
                                     "                data = data.replace(old.encode(), ('<f>%s</f><v>%d</v>' % (f[1:], v)).encode())\n"
                                     "        out.writestr(n, data)\n",
                                     source},
                                    made))
        << zvtest::readFile(made);
    const std::string byVerb = dir + "/verb.xls", byEditor = dir + "/editor.xls";
    const HostResult verb = runHost({"xls-save", source, byVerb});
    ASSERT_EQ(0, verb.status) << verb.err;
    EXPECT_NE(std::string::npos, verb.err.find("zelvane: 6 formulas naming cells past the last row or column written "
                                               "with #REF! in their place: S!B1 S!B2 S!B3 S!B4 S!B5 S!B6\n"))
        << verb.err;
    EXPECT_EQ(std::string::npos, verb.err.find("values only")) << verb.err;
    {
        std::ofstream script(dir + "/script.txt");
        script << "state\n";
    }
    const HostResult editor = runHost({"sheet-edit", source, byEditor, dir + "/script.txt", "--as", "xls"});
    ASSERT_EQ(0, editor.status) << editor.err;
    for (const std::string& saved : {byVerb, byEditor})
    {
        SCOPED_TRACE(saved);
        const HostResult listed = runHost({"xls-open", saved});
        ASSERT_EQ(0, listed.status) << listed.err;
        for (const char* formula : {"=#REF!+1\n", "=#REF!\n", "=SUM(#REF!)\n", "=T!#REF!*2\n", "=SUM(T!#REF!)\n",
                                    "=A1+#REF!\n", "S!B7\tnumber\t6\t=A1+1\n"})
            EXPECT_NE(std::string::npos, listed.out.find(formula)) << formula << "\n" << listed.out;
        // The values the file had stay cached.
        const std::string values = saved + ".txt";
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                         "import sys, xlrd\n"
                                         "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                         "print(' '.join('%g' % s.cell_value(r, 1) for r in range(7)), end='')\n",
                                         saved},
                                        values))
            << zvtest::readFile(values);
        EXPECT_EQ("1 0 5 0 3 5 6", zvtest::readFile(values));
    }
}

// A shared string's phonetic reading (rPh, phoneticPr) and a hidden cell
// style go from an .xlsx into an .xls (through the verb and the editor's
// save) and back: the .xls holds the reading in the string's extended block
// and a STYLEEXT marking the style hidden, a save of it as .xls again keeps
// both, and its .xlsx has the reading and the hidden style as the source
// had. Both were dropped on the way through the .xls.
TEST(XlsxSaveVerb, PhoneticReadingsAndHiddenStylesCrossBothKinds)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-xlsxphonetic");
    const std::string made = dir + "/made.txt", plain = dir + "/plain.xlsx", ours = dir + "/ours.xlsx",
                      source = dir + "/source.xlsx";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, openpyxl\n"
                                     "from openpyxl.styles import NamedStyle, Font\n"
                                     "book = openpyxl.Workbook()\n"
                                     "style = NamedStyle(name='Quiet', font=Font(italic=True))\n"
                                     "style.hidden = True\n"
                                     "book.add_named_style(style)\n"
                                     "book.active['A1'] = '\u6f22\u5b57'\n"
                                     "book.active['A2'] = 'plain'\n"
                                     "book.active['A2'].style = 'Quiet'\n"
                                     "book.save(sys.argv[1])\n",
                                     plain},
                                    made))
        << zvtest::readFile(made);
    // Its strings shared, then the reading put into the first.
    const HostResult shared = runHost({"xlsx-save", plain, ours});
    ASSERT_EQ(0, shared.status) << shared.err;
    const char* reading = "<rPh sb=\"0\" eb=\"2\"><t>\u30ab\u30f3\u30b8</t></rPh>"
                          "<phoneticPr fontId=\"0\" type=\"Hiragana\" alignment=\"center\"/>";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, zipfile\n"
                                     "with zipfile.ZipFile(sys.argv[1]) as z, zipfile.ZipFile(sys.argv[2], 'w') as out:\n"
                                     "    for n in z.namelist():\n"
                                     "        d = z.read(n).decode()\n"
                                     "        if n == 'xl/sharedStrings.xml':\n"
                                     "            assert '<t>\u6f22\u5b57</t>' in d, d\n"
                                     "            d = d.replace('<t>\u6f22\u5b57</t>', '<t>\u6f22\u5b57</t>' + sys.argv[3])\n"
                                     "        out.writestr(n, d)\n",
                                     ours, source, reading},
                                    made))
        << zvtest::readFile(made);
    const std::string byVerb = dir + "/verb.xls", byEditor = dir + "/editor.xls";
    const HostResult verb = runHost({"xls-save", source, byVerb});
    ASSERT_EQ(0, verb.status) << verb.err;
    {
        std::ofstream script(dir + "/script.txt");
        script << "state\n";
    }
    const HostResult editor = runHost({"sheet-edit", source, byEditor, dir + "/script.txt", "--as", "xls"});
    ASSERT_EQ(0, editor.status) << editor.err;
    // The extended block of the first string and the hidden style's STYLEEXT.
    const char* records = "import olefile, struct, sys\n"
                          "d = olefile.OleFileIO(sys.argv[1]).openstream('Workbook').read()\n"
                          "p = 0\n"
                          "while p + 4 <= len(d):\n"
                          "    t, l = struct.unpack_from('<HH', d, p)\n"
                          "    b = d[p + 4:p + 4 + l]\n"
                          "    if t == 0x00FC:\n"
                          "        n, flags = struct.unpack_from('<HB', b, 8)\n"
                          "        print('sst', n, flags, b[15:15 + 2 * n].decode('utf-16-le'), b[15 + 2 * n:].hex())\n"
                          "    if t == 0x0892:\n"
                          "        n = struct.unpack_from('<H', b, 16)[0]\n"
                          "        print('styleext', b[12], b[18:18 + 2 * n].decode('utf-16-le'))\n"
                          "    p += 4 + l\n";
    for (const std::string& saved : {byVerb, byEditor})
    {
        SCOPED_TRACE(saved);
        const HostResult listed = runProgram(ZV_PYTHON, {"-c", records, saved});
        ASSERT_EQ(0, listed.status) << listed.err;
        // The block: 1, its size, font 0, hiragana centred, one run, the
        // reading's three characters (count twice), the run over the two.
        EXPECT_NE(std::string::npos,
                  listed.out.find("sst 2 5 \u6f22\u5b57 010016000000"
                                  "0a000100030003"
                                  "00ab30f330b830000000000200"))
            << listed.out;
        EXPECT_NE(std::string::npos, listed.out.find("styleext 2 Quiet\n")) << listed.out;
        // Saved as .xls again and as .xlsx, both are kept.
        const std::string again = saved + ".again.xls", package = saved + ".xlsx";
        for (const auto& save : {std::vector<std::string>{"xls-save", saved, again},
                                 std::vector<std::string>{"xlsx-save", saved, package}})
        {
            const HostResult r = runHost(save);
            ASSERT_EQ(0, r.status) << save[0] << ": " << r.err;
        }
        const HostResult listedAgain = runProgram(ZV_PYTHON, {"-c", records, again});
        EXPECT_EQ(listed.out, listedAgain.out);
        HostResult part = runProgram("/usr/bin/unzip", {"-p", package, "xl/sharedStrings.xml"});
        ASSERT_EQ(0, part.status) << part.err;
        part.out.erase(std::remove(part.out.begin(), part.out.end(), '\n'), part.out.end());
        EXPECT_NE(std::string::npos,
                  part.out.find("<t>\u6f22\u5b57</t><rPh sb=\"0\" eb=\"2\"><t>\u30ab\u30f3\u30b8</t></rPh>"
                                "<phoneticPr fontId=\"0\" type=\"Hiragana\" alignment=\"center\">"))
            << part.out;
        const std::string styles = package + ".txt";
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                         "import sys, openpyxl\n"
                                         "b = openpyxl.load_workbook(sys.argv[1])\n"
                                         "print(' '.join('%s=%s' % (s.name, bool(s.hidden)) for s in b._named_styles), "
                                         "b.active['A2'].style, end='')\n",
                                         package},
                                        styles))
            << zvtest::readFile(styles);
        EXPECT_NE(std::string::npos, zvtest::readFile(styles).find("Quiet=True")) << zvtest::readFile(styles);
        EXPECT_NE(std::string::npos, zvtest::readFile(styles).find(" Quiet")) << zvtest::readFile(styles);
    }
}

// Formulas using defined names (workbook and local names, a constant, a
// function, a name using a name, a hidden name) recalculate when an .xlsx
// opens, to what LibreOffice calculates from a file without cached values;
// saved as .xls the names come along (xlrd and LibreOffice read them, the
// .xls lists as the .xlsx); saved as .xlsx they are written back as read.
TEST(XlsxSaveVerb, DefinedNamesOfXlsxRecalculateAndSurviveBothSaves)
{
    const std::string dir = zvtest::makeTempDir("zv-xlsxnameduse");
    const std::string book = kXlsxData + "names-openpyxl.xlsx", lo = kXlsxData + "names-lo.xlsx";
    const HostResult opened = runHost({"xlsx-open", book});
    ASSERT_EQ(0, opened.status) << opened.err;
    EXPECT_EQ("", opened.err);
    for (const char* line : {"Data!F2\tnumber\t100\t=SUM(Sales)\n", "Data!F3\tnumber\t2.5\t=Rate*B2\n",
                             "Data!F5\tnumber\t200\t=Doubled\n", "Data!F6\tnumber\t10\t=Bonus*2\n",
                             "Data!F7\tnumber\t8\t=Secret+1\n", "Other Sheet!B1\tnumber\t4\t=Bonus+1\n",
                             "Other Sheet!B2\tnumber\t103\t=SUM(Sales)+Bonus\n"})
        EXPECT_NE(std::string::npos, opened.out.find(line)) << line << opened.out;
    const HostResult openedLo = runHost({"xlsx-open", lo});
    ASSERT_EQ(0, openedLo.status) << openedLo.err;

    const std::string xls = dir + "/names.xls", xlsLo = dir + "/names-lo.xls", saved = dir + "/names.xlsx",
                      savedLo = dir + "/names-lo.xlsx";
    for (const auto& io : {std::make_pair(std::string("xls-save"), std::make_pair(book, xls)),
                           std::make_pair(std::string("xls-save"), std::make_pair(lo, xlsLo)),
                           std::make_pair(std::string("xlsx-save"), std::make_pair(book, saved)),
                           std::make_pair(std::string("xlsx-save"), std::make_pair(lo, savedLo))})
    {
        const HostResult r = runHost({io.first, io.second.first, io.second.second});
        ASSERT_EQ(0, r.status) << io.second.first << ": " << r.err;
    }
    const HostResult fromXls = runHost({"xls-open", xls});
    ASSERT_EQ(0, fromXls.status) << fromXls.err;
    ExpectSameCells(fromXls.out, opened.out, "names-openpyxl.xlsx saved as .xls");
    // A package that does not load leaves no .xls behind.
    for (const char* bad : {"malformed-truncated.xlsx", "malformed-noworkbook.xlsx"})
    {
        const HostResult r = runHost({"xls-save", kXlsxData + bad, dir + "/bad.xls"});
        EXPECT_EQ(2, r.status) << bad;
        EXPECT_EQ("zelvane: " + kXlsxData + bad + ": not an .xlsx, .xltx, .xlsm, .xltm or .xlam file\n", r.err);
        EXPECT_NE(0, ::access((dir + "/bad.xls").c_str(), F_OK)) << bad;
    }

    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("soffice");
    const std::string listing = dir + "/listing.txt", listingLo = dir + "/listing-lo.txt";
    WriteText(listing, opened.out);
    WriteText(listingLo, openedLo.out);
    const std::string values = dir + "/values.txt";
    const int valuesStatus = zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/openxml/xlsx/tests/compare_others.py",
                                                 "listing", "--calculated", book, listing, lo, listingLo},
                                                values);
    EXPECT_EQ(0, valuesStatus) << zvtest::readFile(values);
    const std::string report = dir + "/names.txt";
    const int status = zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/openxml/xlsx/tests/compare_others.py", "names",
                                           "--as-read", book, xls, lo, xlsLo, book, saved, lo, savedLo},
                                          report);
    const std::string text = zvtest::readFile(report);
    EXPECT_EQ(0, status) << text;
    for (const char* fact : {"fact names.xls: name Sales = $Data.$B$2:$B$5", "fact names.xls: name Rate = 0.25",
                             "fact names.xls: name Total = SUM($Data.$B$2:$B$5)",
                             "fact names.xls: name Bonus on Other Sheet = $'Other Sheet'.$A$1",
                             "fact names.xls: print area of Data = A1:F9",
                             "fact names.xls: title columns of Other Sheet = A1:A1048576",
                             "fact names-lo.xls: name Local on Second Sheet = $'Second Sheet'.$B$1"})
        EXPECT_NE(std::string::npos, text.find(std::string(fact) + "\n")) << fact << "\n" << text;
}

// A LibreOffice workbook with a chart, completed with an embedded object in
// Excel's form (objects-lo.xlsx): saved by xlsx-save (twice) and rewritten
// by xlsx-parts, it keeps the drawing, chart, VML drawing, picture and
// embedded parts byte-identical with the same relationships, the same
// object elements, and LibreOffice reads the same chart and shapes.
TEST(XlsxSaveVerb, ChartAndEmbeddedObjectKeptBySaveAndRewrite)
{
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-xlsxobjects");
    const std::string in = kXlsxData + "objects-lo.xlsx", saved = dir + "/saved.xlsx", again = dir + "/again.xlsx",
                      rewritten = dir + "/rewritten.xlsx";
    for (const std::vector<std::string>& args : {std::vector<std::string>{"xlsx-save", in, saved},
                                                 std::vector<std::string>{"xlsx-save", saved, again},
                                                 std::vector<std::string>{"xlsx-parts", in, "--rewrite", rewritten}})
    {
        const HostResult r = runHost(args);
        ASSERT_EQ(0, r.status) << args[0] << ": " << r.err;
    }
    const std::string report = dir + "/objects.txt";
    const int status = zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/openxml/xlsx/tests/check_objects.py", in, saved,
                                           in, again, in, rewritten},
                                          report);
    const std::string text = zvtest::readFile(report);
    EXPECT_EQ(0, status) << text;
    for (const char* file : {"saved.xlsx", "again.xlsx", "rewritten.xlsx"})
        for (const char* fact : {"chart Object 1 on Data over ", "shape chart 'Sales' on Data at ",
                                 "shape GraphicObjectShape 'Picture 1' on Data at "})
            EXPECT_NE(std::string::npos, text.find(std::string("fact ") + file + ": " + fact))
                << file << ": " << fact << "\n" << text;
}

TEST(XlsxSaveVerb, BadNamesAndDamagedInputLeaveOutAsItWas)
{
    const std::string dir = zvtest::makeTempDir("zv-xlsxsavebad");
    const std::string out = dir + "/out.xlsx";
    WriteText(out, "previous");
    struct Case
    {
        std::string in, out, message;
    };
    const Case cases[] = {
        {kXlsxData + "lo.xlsx", dir + "/out.ods", dir + "/out.ods: not an .xlsx, .xltx, .xlsm, .xltm or .xlam name"},
        {kXlsxData + "malformed-truncated.xlsx", out, ""},
        {kXlsxData + "malformed-notzip.xlsx", out, ""},
        {kXlsxData + "malformed-dotdot.xlsx", out, ""},
        {kXlsxData + "encrypted.xlsx", out, kXlsxData + "encrypted.xlsx: a password is needed (--password P)"},
    };
    for (const Case& c : cases)
    {
        const HostResult r = runHost({"xlsx-save", c.in, c.out});
        EXPECT_EQ(2, r.status) << c.in;
        EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << c.in << ": " << r.err;
        if (!c.message.empty())
        {
            EXPECT_EQ("zelvane: " + c.message + "\n", r.err) << c.in;
        }
        EXPECT_EQ("previous", zvtest::readFile(out)) << c.in;
    }

    // An encrypted workbook opened with its password is saved plain.
    const HostResult plain = runHost({"xlsx-save", kXlsxData + "encrypted.xlsx", out, "--password", "Zelvane-XLSX"});
    ASSERT_EQ(0, plain.status) << plain.err;
    EXPECT_EQ("zelvane: saved without password protection\n", plain.err);
    const HostResult listed = runHost({"xlsx-open", out});
    EXPECT_EQ(0, listed.status) << listed.err;
    EXPECT_EQ(runHost({"xlsx-open", kXlsxData + "lo.xlsx"}).out, listed.out);

    // OUT may be IN; --recalc and the kinds by extension.
    for (const char* name : {"/same.xlsx", "/same.xlsm", "/same.xltx"})
    {
        const std::string same = dir + name;
        WriteText(same, zvtest::readFile(kXlsxData + "cells-lo.xlsx"));
        const HostResult r = runHost({"xlsx-save", same, same, "--recalc"});
        EXPECT_EQ(0, r.status) << name << ": " << r.err;
        const HostResult l = runHost({"xlsx-open", same});
        EXPECT_EQ(0, l.status) << name << ": " << l.err;
        EXPECT_NE(std::string::npos, l.out.find("Values!A4\tnumber\t84\t=A1*2\n")) << l.out;
    }
}

} // namespace xlsx_save_test

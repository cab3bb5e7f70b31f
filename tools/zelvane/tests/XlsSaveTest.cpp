// zelvane xls-save over workbooks made by LibreOffice, xlwt and ssconvert:
// xlrd reads the same workbook from IN and OUT, the other streams and the
// carried records come back byte for byte; encrypted workbooks are saved
// plain with a warning; bad input and failed writes end with one line and
// leave OUT as it was.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace xls_save_test {

namespace {

const std::string kData = ZV_SOURCE_DIR "/formats/excel/tests/data/";
const std::string kExcelTests = ZV_SOURCE_DIR "/formats/excel/tests/";
const std::string kTests = ZV_SOURCE_DIR "/engines/spreadsheet/xls/tests/";
const std::string kOffice = ZV_SOURCE_DIR "/formats/storage/tests/data/office/";

// Pictures, text boxes, comments and an embedded chart (drawing97), a chart
// sheet between two worksheets, pivot tables, conditional formats and
// validation, hyperlinks, filters, scenarios, custom views, protection,
// names and links, revisions, shared formulas and outlines.
const char* const kFixtures[] = {"book97",    "chartsheet",    "drawing97", "external97", "filters",
                                 "filters_gnumeric", "formulas", "gnumeric",  "hyperlinks", "kept_formulas", "links",
                                 "names97",   "pivot",         "protected", "revisions",  "scenarios",
                                 "settings",  "settings_xlwt", "styles97",  "validation", "views",
                                 "xlwt"};

bool exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

void copyFile(const std::string& from, const std::string& to)
{
    std::ofstream(to, std::ios::binary) << zvtest::readFile(from);
}

int lineCount(const std::string& s)
{
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

} // namespace

TEST(XlsSaveVerb, KeepsWhatXlrdReadsAndTheCarriedRecords)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-xlssave");
    std::vector<std::string> pairs = {kTests + "check_save.py"};
    for (const char* name : kFixtures)
    {
        SCOPED_TRACE(name);
        const std::string in = kData + name + ".xls";
        const std::string out = dir + "/" + name + ".xls";
        const HostResult r = runHost({"xls-save", in, out});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ("", r.err) << "no warning, no record without a place";
        pairs.push_back(in);
        pairs.push_back(out);
    }
    const HostResult check = runProgram(ZV_PYTHON, pairs);
    EXPECT_EQ(0, check.status) << check.out << check.err;

    // OUT may be IN: the file is replaced only by the complete save.
    const std::string same = dir + "/same.xls";
    copyFile(kData + std::string("pivot.xls"), same);
    ASSERT_EQ(0, runHost({"xls-save", same, same}).status);
    const HostResult again = runProgram(ZV_PYTHON, {kTests + "check_save.py", kData + "pivot.xls", same});
    EXPECT_EQ(0, again.status) << again.out << again.err;

    // LibreOffice reads the same cells (every sheet as csv), draw frames,
    // charts, notes, pivot tables and validation from IN and OUT.
    ZV_REQUIRE_TOOL("soffice");
    pairs[0] = kExcelTests + "check_libreoffice.py";
    const HostResult office = runProgram(ZV_PYTHON, pairs);
    EXPECT_EQ(0, office.status) << office.out << office.err;
}

// xlwt writes formulas without results: the cached values stay empty
// unless --recalc calculates them.
TEST(XlsSaveVerb, RecalcWritesCalculatedValues)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-xlssave");
    const std::string in = kData + std::string("xlwt.xls");
    struct Case
    {
        bool recalc;
        const char* e1;
        const char* a5;
    };
    const Case cases[] = {{false, "cell Cells 0 4 1  17\n", "cell Cells 4 0 1  17\n"},
                          {true, "cell Cells 0 4 5 7 17\n", "cell Cells 4 0 2 123456801 17\n"}};
    for (const Case& c : cases)
    {
        const std::string out = dir + (c.recalc ? "/recalc.xls" : "/cached.xls");
        std::vector<std::string> args = {"xls-save", in, out};
        if (c.recalc)
            args.push_back("--recalc");
        const HostResult r = runHost(args);
        ASSERT_EQ(0, r.status) << r.err;
        const HostResult facts = runProgram(ZV_PYTHON, {kTests + "saved_facts.py", out});
        ASSERT_EQ(0, facts.status) << facts.err;
        EXPECT_NE(std::string::npos, facts.out.find(c.e1)) << facts.out;
        EXPECT_NE(std::string::npos, facts.out.find(c.a5)) << facts.out;
    }
}

// A recalculating save of LibreOffice's workbook of one call of each
// built-in function, and of one with add-in functions the engine does not
// calculate, MATCH, SUMIF, COUNTIF, SUMPRODUCT, an array formula and a data
// table: the same tokens, flags and cached values but where the engine
// calculates otherwise, the ARRAY and TABLE records after their anchors,
// and LibreOffice recalculates OUT to IN's values.
TEST(XlsSaveVerb, RecalcKeepsFormulasLibreOfficeAgrees)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-xlssave");
    std::vector<std::string> pairs = {kTests + "check_recalc.py"};
    for (const std::string& in : {std::string(ZV_SOURCE_DIR "/engines/spreadsheet/functions/tests/data/calls.xls"),
                                  kData + "kept_formulas.xls"})
    {
        SCOPED_TRACE(in);
        const std::string out = dir + "/" + std::to_string(pairs.size()) + ".xls";
        const HostResult r = runHost({"xls-save", in, out, "--recalc"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ("", r.err);
        pairs.push_back(in);
        pairs.push_back(out);
    }
    const HostResult check = runProgram(ZV_PYTHON, pairs);
    EXPECT_EQ(0, check.status) << check.out << check.err;
}

// SUMIF, COUNTIF, SUMPRODUCT, TEXT, SEARCH, CEILING, FLOOR, LOOKUP, SUMSQ,
// EVEN and ODD in LibreOffice's .xls, and in its .xlsx save: new inputs typed
// through sheet-edit give, in the file saved, LibreOffice's values for the
// same edits (Excel's where the two differ), and LibreOffice reads the calls
// back.
TEST(XlsSaveVerb, ConditionalCallsRecalculateAfterAnEdit)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("soffice");
    const std::string script = ZV_SOURCE_DIR "/engines/spreadsheet/functions/tests/conditional_calls.py";
    const std::string xls = ZV_SOURCE_DIR "/engines/spreadsheet/functions/tests/data/conditional_calls.xls";
    const std::string xlsx = zvtest::makeTempDir("zv-xlssave") + "/conditional_calls.xlsx";
    const HostResult saved = runHost({"xlsx-save", xls, xlsx});
    ASSERT_EQ(0, saved.status) << saved.err;
    for (const std::string& in : {xls, xlsx})
    {
        const HostResult check = runProgram(ZV_PYTHON, {script, "check", hostProgram(), in});
        EXPECT_EQ(0, check.status) << in << "\n" << check.out << check.err;
    }
}

// OFFSET, INDIRECT and MATCH in LibreOffice's .xls, and in its .xlsx save:
// new inputs typed through sheet-edit, into cells the calls read without
// naming them too, give in the file saved LibreOffice's values for the same
// edits (Excel's where the two differ), and LibreOffice reads the calls back.
TEST(XlsSaveVerb, ReferenceCallsRecalculateAfterAnEdit)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("soffice");
    const std::string script = ZV_SOURCE_DIR "/engines/spreadsheet/functions/tests/reference_calls.py";
    const std::string xls = ZV_SOURCE_DIR "/engines/spreadsheet/functions/tests/data/reference_calls.xls";
    const std::string xlsx = zvtest::makeTempDir("zv-xlssave") + "/reference_calls.xlsx";
    const HostResult saved = runHost({"xlsx-save", xls, xlsx});
    ASSERT_EQ(0, saved.status) << saved.err;
    for (const std::string& in : {xls, xlsx})
    {
        const HostResult check = runProgram(ZV_PYTHON, {script, "check", hostProgram(), in});
        EXPECT_EQ(0, check.status) << in << "\n" << check.out << check.err;
    }
}

// A recalculating save of LibreOffice's stress workbook (lookups into named
// ranges of another sheet, references to empty cells, text constants in the
// functions that take numbers, dates, chains of IF) keeps every cached value.
TEST(XlsSaveVerb, RecalcKeepsTheStoredValuesOfAStressWorkbook)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-xlssave");
    const std::string in = kTests + "data/recalc_stress.xls";
    const std::string out = dir + "/stress.xls";
    const HostResult r = runHost({"xls-save", in, out, "--recalc"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ("", r.err);
    const HostResult check = runProgram(ZV_PYTHON, {kTests + "check_recalc_stress.py", in, out});
    EXPECT_EQ(0, check.status) << check.out << check.err;
}

TEST(XlsSaveVerb, EncryptedWorkbookIsSavedPlainWithAWarning)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-xlssave");
    const std::string in = kOffice + "rc4.xls";
    const std::string out = dir + "/plain.xls";
    const HostResult none = runHost({"xls-save", in, out});
    EXPECT_EQ(2, none.status);
    EXPECT_EQ("zelvane: " + in + ": a password is needed (--password P)\n", none.err);
    const HostResult wrong = runHost({"xls-save", in, out, "--password", "Zelvane-RC4!"});
    EXPECT_EQ(2, wrong.status);
    EXPECT_EQ("zelvane: " + in + ": wrong password\n", wrong.err);
    EXPECT_FALSE(exists(out));

    const HostResult r = runHost({"xls-save", in, out, "--password", "Zelvane-RC4"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ("zelvane: saved without password protection\n", r.err);
    EXPECT_EQ(std::string::npos, (r.out + r.err).find("Zelvane-RC4")) << "never printed";
    const HostResult facts = runProgram(ZV_PYTHON, {kTests + "saved_facts.py", out});
    ASSERT_EQ(0, facts.status) << facts.err;
    EXPECT_NE(std::string::npos, facts.out.find("globals FILEPASS 0\n"));
    EXPECT_EQ(runHost({"xls-open", in, "--password", "Zelvane-RC4"}).out, runHost({"xls-open", out}).out);

    // The password the format fixes protects nothing: no warning.
    const HostResult velvet = runHost({"xls-save", kOffice + "velvet.xls", dir + "/velvet.xls"});
    EXPECT_EQ(0, velvet.status) << velvet.err;
    EXPECT_EQ("", velvet.err);
}

TEST(XlsSaveVerb, BadInputAndFailedWritesLeaveOutAlone)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("gsf");
    const std::string dir = zvtest::makeTempDir("zv-xlssave");
    const HostResult made = runProgram(ZV_PYTHON, {kExcelTests + "make_malformed_workbooks.py", dir});
    ASSERT_EQ(0, made.status) << made.err;
    std::ifstream manifest(dir + "/manifest.txt");
    std::string name;
    int code = 0;
    int count = 0;
    while (manifest >> name >> code)
    {
        SCOPED_TRACE(name);
        ++count;
        const std::string out = dir + "/" + name + ".out.xls";
        const HostResult r = runHost({"xls-save", dir + "/" + name, out, "--password", "x"});
        if (r.status == 0)
            continue;
        EXPECT_EQ(2, r.status);
        EXPECT_EQ(1, lineCount(r.err)) << r.err;
        EXPECT_FALSE(exists(out));
    }
    EXPECT_GT(count, 0);

    // A BIFF5 workbook is refused, with or without recalculation; an
    // existing OUT keeps its bytes.
    const std::string out = dir + "/kept.xls";
    std::ofstream(out, std::ios::binary) << "old contents";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"xls-save", kData + "biff5.xls", out},
          std::vector<std::string>{"xls-save", kData + "biff5.xls", out, "--recalc"}})
    {
        const HostResult r = runHost(args);
        EXPECT_EQ(2, r.status);
        EXPECT_EQ(1, lineCount(r.err)) << r.err;
        EXPECT_EQ("old contents", zvtest::readFile(out));
    }

    // A file-size limit stops the write: one line, OUT as it was, no
    // temporary file beside it.
    const HostResult limited = runProgram(
        "/bin/bash", {"-c", "trap '' XFSZ; ulimit -f 8; exec \"$0\" xls-save \"$1\" \"$2\"", hostProgram(),
                      kData + std::string("drawing97.xls"), out});
    EXPECT_EQ(2, limited.status) << limited.err;
    EXPECT_EQ(1, lineCount(limited.err)) << limited.err;
    EXPECT_EQ("old contents", zvtest::readFile(out));
    std::vector<std::string> left;
    const HostResult listing = runProgram("/bin/ls", {"-A", dir});
    std::istringstream files(listing.out);
    for (std::string f; std::getline(files, f);)
    {
        if (f.find("kept") != std::string::npos && f != "kept.xls")
            left.push_back(f);
    }
    EXPECT_TRUE(left.empty()) << left.front();
}

TEST(XlsSaveVerb, ArrayFormulaAtTheStartOfARowBlockKeepsItsArray)
{
    // The anchor of {=A31:A32*10} stands in B33, the first row of the
    // second row block: its ARRAY record follows its FORMULA in the saved
    // file as in the source, and the member below keeps its place.
    const std::string dir = zvtest::makeTempDir("zv-xlssave-array");
    const std::string in = kTests + "data/array_block_start.xls";
    const std::string out = dir + "/saved.xls";
    ASSERT_EQ(0, runHost({"xls-save", in, out}).status);
    for (const std::string& file : {in, out})
    {
        SCOPED_TRACE(file);
        const HostResult records = runHost({"xls-records", file});
        ASSERT_EQ(0, records.status) << records.err;
        std::vector<std::string> kinds;
        std::istringstream lines(records.out);
        for (std::string line; std::getline(lines, line);)
        {
            if (line.find("\t0x0006\t") != std::string::npos || line.find("\t0x0221\t") != std::string::npos)
                kinds.push_back(line.substr(line.find("\t0x") + 1, 6));
        }
        EXPECT_EQ((std::vector<std::string>{"0x0006", "0x0221", "0x0006"}), kinds);
    }
}

// Rows fitted to their text (a height of their own that is not a custom
// one: hyperlinks.xls's four at 253 twips, styles97.xls's second at 347)
// keep their height and stay fitted when the workbook is edited and saved:
// they came back at the sheet's default height, and both other suites draw
// the rows as the file stores them.
TEST(XlsSaveVerb, FittedRowsKeepTheirHeights)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-xlssave-rows");
    std::ofstream(dir + "/edit.txt") << "select A1\nactive A1\ntype 7\n";
    const char* rows = "import olefile, struct, sys\n"
                       "d = olefile.OleFileIO(sys.argv[1]).openstream('Workbook').read()\n"
                       "p = 0\n"
                       "while p + 4 <= len(d):\n"
                       "    t, l = struct.unpack_from('<HH', d, p)\n"
                       "    if t == 0x0208:\n"
                       "        r, h, f = struct.unpack_from('<H', d, p + 4)[0], struct.unpack_from('<H', d, p + 10)[0], "
                       "struct.unpack_from('<I', d, p + 16)[0]\n"
                       "        print(r, h, 'custom' if f & 0x40 else 'fitted')\n"
                       "    p += 4 + l\n";
    for (const char* name : {"hyperlinks", "styles97"})
    {
        SCOPED_TRACE(name);
        const std::string in = kData + name + ".xls", out = dir + "/" + name + ".xls";
        const HostResult edited = runHost({"sheet-edit", in, out, dir + "/edit.txt"});
        ASSERT_EQ(0, edited.status) << edited.err;
        const HostResult before = runProgram(ZV_PYTHON, {"-c", rows, in});
        const HostResult after = runProgram(ZV_PYTHON, {"-c", rows, out});
        ASSERT_EQ(0, before.status) << before.err;
        EXPECT_NE(std::string::npos, before.out.find(" fitted\n"));
        EXPECT_EQ(before.out, after.out);
    }
}

// What a workbook's records say of themselves comes back when it is edited
// and saved: which parts each cell format sets itself rather than takes from
// its style, a column's user-set and fitted flags and the end of a last run
// stored past column IV, the default row height's flag (stored_flags.py).
// LibreOffice read every saved cell with other explicit attributes and every
// column past IV at the default width. A part an edit makes differ from the
// style (B1 made bold, its format taking the font from the style) is set.
TEST(XlsSaveVerb, FormatColumnAndDefaultRowFlagsComeBackAsRead)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-xlssave-flags");
    std::ofstream(dir + "/edit.txt") << "select A1\nactive A1\ntype 7\nselect B1\nactive B1\nbold\n";
    auto facts = [&](const std::string& path) {
        const HostResult r = runProgram(ZV_PYTHON, {kTests + "stored_flags.py", path});
        EXPECT_EQ(0, r.status) << r.err;
        std::vector<std::string> lines;
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    };
    auto kept = [](const std::vector<std::string>& lines, size_t xfs) {
        std::vector<std::string> out;
        size_t xf = 0;
        for (const std::string& l : lines)
            if ((l.rfind("xf ", 0) == 0 && xf++ < xfs) || l.rfind("colinfo ", 0) == 0 ||
                l.rfind("defaultrow ", 0) == 0)
                out.push_back(l);
        return out;
    };
    for (const char* name : {"validation", "styles97", "filters_gnumeric", "settings"})
    {
        SCOPED_TRACE(name);
        const std::string in = kData + name + ".xls", out = dir + "/" + name + ".xls";
        const HostResult edited = runHost({"sheet-edit", in, out, dir + "/edit.txt"});
        ASSERT_EQ(0, edited.status) << edited.err;
        const std::vector<std::string> before = facts(in), after = facts(out);
        const size_t xfs = static_cast<size_t>(std::count_if(
            before.begin(), before.end(), [](const std::string& l) { return l.rfind("xf ", 0) == 0; }));
        EXPECT_EQ(kept(before, xfs), kept(after, xfs));
        if (std::string(name) != "validation")
            continue;
        // B1's new format: its font flag set (the parts, number format first).
        std::string b1;
        for (const std::string& l : after)
            if (l.rfind("cellxf 0 0 1 ", 0) == 0)
                b1 = "xf " + l.substr(13) + " 0 ";
        ASSERT_FALSE(b1.empty());
        bool found = false;
        for (const std::string& l : after)
            if (l.rfind(b1, 0) == 0)
            {
                found = true;
                EXPECT_EQ('1', l[b1.size() + 1]) << l;
            }
        EXPECT_TRUE(found) << b1;
    }
}

// The rows of a workbook LibreOffice made (row_flags.xls: two rows fitted to
// a larger font, one set by hand, a collapsed group) keep their heights and
// flags on the rows they belong to when the editor inserts or deletes a row
// above them: fitted rows were kept by row number and came back on the wrong
// rows, custom where they were fitted and fitted where they were custom.
TEST(XlsSaveVerb, RowFlagsMoveWithInsertedAndDeletedRows)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-xlssave-rowflags");
    const char* rows = "import olefile, struct, sys\n"
                       "d = olefile.OleFileIO(sys.argv[1]).openstream('Workbook').read()\n"
                       "p = 0\n"
                       "while p + 4 <= len(d):\n"
                       "    t, l = struct.unpack_from('<HH', d, p)\n"
                       "    if t == 0x0208:\n"
                       "        r, h = struct.unpack_from('<H', d, p + 4)[0], struct.unpack_from('<H', d, p + 10)[0]\n"
                       "        f = struct.unpack_from('<I', d, p + 16)[0]\n"
                       "        print(r + int(sys.argv[2]), h, 'custom' if f & 0x40 else 'fitted', f & 7, "
                       "'hidden' if f & 0x20 else 'shown', 'collapsed' if f & 0x10 else '-')\n"
                       "    p += 4 + l\n";
    const std::string in = kTests + "data/row_flags.xls";
    // Row 1 stays; every row below it moves by one.
    struct Case
    {
        const char* name;
        const char* script;
        int shift;
    };
    for (const Case& c : {Case{"insert", "select 2:2\nactive A2\ninsert-rows before\n", 1},
                          Case{"delete", "select 2:2\nactive A2\ndelete-rows\n", -1}})
    {
        SCOPED_TRACE(c.name);
        const std::string out = dir + "/" + c.name + ".xls", script = dir + "/" + c.name + ".txt";
        std::ofstream(script) << c.script;
        const HostResult edited = runHost({"sheet-edit", in, out, script});
        ASSERT_EQ(0, edited.status) << edited.err;
        const HostResult before = runProgram(ZV_PYTHON, {"-c", rows, in, std::to_string(c.shift)});
        const HostResult after = runProgram(ZV_PYTHON, {"-c", rows, out, "0"});
        ASSERT_EQ(0, before.status) << before.err;
        ASSERT_EQ(0, after.status) << after.err;
        EXPECT_NE(std::string::npos, before.out.find(" 489 fitted "));
        // The moved rows of the source, rows 3 to 10 (the deleted or new row 2 aside).
        std::istringstream moved(before.out);
        std::string expected;
        int line = 0;
        for (std::string l; std::getline(moved, l); ++line)
            if (line >= 2)
                expected += l + "\n";
        EXPECT_NE(std::string::npos, after.out.find(expected)) << after.out;
    }
}

// Each built-in style's STYLEEXT stays right after its STYLE through an edit
// and save (style_ext.xls: a LibreOffice workbook given the records by
// make_style_ext.py): they were written all together after the styles, and
// LibreOffice, which reads a STYLEEXT with the STYLE before it, then listed
// the spreadsheet program's unused built-in styles as styles of their own.
// The styles the engine now reads from the records go back as the records
// were, LibreOffice's styles of their own (named_styles.xls) too.
TEST(XlsSaveVerb, StyleExtensionsStayBesideTheirStyles)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-xlssave-styleext");
    std::ofstream(dir + "/edit.txt") << "select A1\nactive A1\ntype 7\n";
    const char* styles = "import olefile, struct, sys\n"
                         "d = olefile.OleFileIO(sys.argv[1]).openstream('Workbook').read()\n"
                         "p = 0\n"
                         "while p + 4 <= len(d):\n"
                         "    t, l = struct.unpack_from('<HH', d, p)\n"
                         "    if t in (0x0293, 0x0892):\n"
                         "        print('%04x' % t, d[p + 4:p + 4 + l].hex())\n"
                         "    p += 4 + l\n";
    // An Excel file's styles each followed by its STYLEEXT; LibreOffice's
    // styles of their own among the built-in ones.
    for (const char* name : {"style_ext.xls", "named_styles.xls"})
    {
        const std::string in = kTests + "data/" + name, out = dir + "/out.xls";
        const HostResult edited = runHost({"sheet-edit", in, out, dir + "/edit.txt"});
        ASSERT_EQ(0, edited.status) << edited.err;
        const HostResult before = runProgram(ZV_PYTHON, {"-c", styles, in});
        const HostResult after = runProgram(ZV_PYTHON, {"-c", styles, out});
        ASSERT_EQ(0, before.status) << before.err;
        if (std::string(name) == "style_ext.xls")
            EXPECT_NE(std::string::npos, before.out.find("0892 "));
        EXPECT_EQ(before.out, after.out) << name;
    }
}

// A workbook saved again lists the number formats it was read with: the
// built-in ids it stored no FORMAT for (14, a date, in most files) were all
// written out with their texts, and LibreOffice then showed every date of
// format 14 with a two-digit year where it had shown its locale's four.
TEST(XlsSaveVerb, NumberFormatsComeBackAsStored)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-xlssave-formats");
    std::ofstream(dir + "/edit.txt") << "select A1\nactive A1\ntype 7\n";
    const char* formats = "import olefile, struct, sys\n"
                          "d = olefile.OleFileIO(sys.argv[1]).openstream('Workbook').read()\n"
                          "p, out = 0, []\n"
                          "while p + 4 <= len(d):\n"
                          "    t, l = struct.unpack_from('<HH', d, p)\n"
                          "    if t == 0x041E:\n"
                          "        out.append(d[p + 4:p + 4 + l].hex())\n"
                          "    p += 4 + l\n"
                          "print('\\n'.join(sorted(out)))\n";
    for (const char* name : {"validation", "styles97", "gnumeric", "xlwt"})
    {
        SCOPED_TRACE(name);
        const std::string in = kData + name + ".xls", out = dir + "/" + name + ".xls";
        const HostResult edited = runHost({"sheet-edit", in, out, dir + "/edit.txt"});
        ASSERT_EQ(0, edited.status) << edited.err;
        const HostResult before = runProgram(ZV_PYTHON, {"-c", formats, in});
        const HostResult after = runProgram(ZV_PYTHON, {"-c", formats, out});
        ASSERT_EQ(0, before.status) << before.err;
        EXPECT_EQ(before.out, after.out);
    }
}

// The same workbook saved under a German locale in Tokyo and under the C
// locale in UTC gives the same bytes, recalculated or not: both roads pin
// the locale and the time zone as xls-open does (the .xls road read the
// number texts of a recalculation in the environment's locale, so that
// VALUE("0.5") and the like became #VALUE! under de_DE). A workbook made
// from a package gets new summary information stamped with the time of its
// save, so the two saves' creation and save times are blanked before the
// bytes are compared: two saves a second apart differ there and only there.
TEST(XlsSaveVerb, SameBytesWhateverTheLocaleAndTimeZone)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const char* blankTimes = "import olefile, struct, sys\n"
                             "o = olefile.OleFileIO(sys.argv[1])\n"
                             "for e in sorted(o.listdir()):\n"
                             "    d = bytearray(o.openstream(e).read())\n"
                             "    if e == ['\\x05SummaryInformation']:\n"
                             "        s = struct.unpack_from('<I', d, 44)[0]\n"
                             "        for i in range(struct.unpack_from('<I', d, s + 4)[0]):\n"
                             "            pid, at = struct.unpack_from('<II', d, s + 8 + 8 * i)\n"
                             "            if pid in (12, 13):\n"
                             "                d[s + at + 4:s + at + 12] = bytes(8)\n"
                             "    print('/'.join(e).encode().hex(), d.hex())\n";
    const std::string dir = zvtest::makeTempDir("zv-xlssave-locale");
    const std::string functions = ZV_SOURCE_DIR "/engines/spreadsheet/functions/tests/data/";
    const struct
    {
        std::string in;
        bool recalc;
    } cases[] = {
        {functions + "edge_cases.xls", true},      {functions + "edge_cases.xls", false},
        {kTests + "data/recalc_stress.xls", true}, {kTests + "data/stored_values.xls", true},
        {functions + "calls.xls", false},          {ZV_SOURCE_DIR "/openxml/xlsx/tests/data/cells-lo.xlsx", true},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        std::string saved[2];
        const char* const environments[2][3] = {{"TZ=Asia/Tokyo", "LANG=de_DE.UTF-8", "LC_ALL=de_DE.UTF-8"},
                                                {"TZ=UTC", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"}};
        for (int e = 0; e < 2; ++e)
        {
            saved[e] = dir + "/" + std::to_string(n++) + ".xls";
            std::vector<std::string> args(environments[e], environments[e] + 3);
            args.insert(args.end(), {hostProgram(), "xls-save", c.in, saved[e]});
            if (c.recalc)
                args.push_back("--recalc");
            const HostResult r = runProgram("/usr/bin/env", args);
            ASSERT_EQ(0, r.status) << c.in << ": " << r.err;
        }
        const bool fromPackage = c.in.substr(c.in.size() - 5) == ".xlsx";
        if (fromPackage)
        {
            const HostResult a = runProgram(ZV_PYTHON, {"-c", blankTimes, saved[0]});
            const HostResult b = runProgram(ZV_PYTHON, {"-c", blankTimes, saved[1]});
            ASSERT_EQ(0, a.status) << a.err;
            EXPECT_TRUE(a.out == b.out) << c.in << (c.recalc ? " --recalc" : "");
            EXPECT_EQ(zvtest::readFile(saved[0]).size(), zvtest::readFile(saved[1]).size());
        }
        else
            EXPECT_TRUE(zvtest::readFile(saved[0]) == zvtest::readFile(saved[1]))
                << c.in << (c.recalc ? " --recalc" : "");
    }
}

// References into deleted cells, one cell and an area, on the formula's
// own sheet and on another: LibreOffice's .xls of them saved again, and
// deletions made by the engine (rows and a column) saved as .xls, hold the
// references' #REF! forms; they list back as the edit left them, and
// LibreOffice and xlrd read #REF! from them (LibreOffice read an empty
// operand where the save wrote the error value, "=*2" and Err:520).
TEST(XlsSaveVerb, DeletedReferencesKeepTheirErrorForms)
{
    const std::string dir = zvtest::makeTempDir("zv-xlssave-deleted");
    const std::string source = kTests + "data/deleted_refs.xls", resaved = dir + "/resaved.xls";
    ASSERT_EQ(0, runHost({"xls-save", source, resaved}).status);
    const HostResult before = runHost({"xls-open", source}), after = runHost({"xls-open", resaved});
    ASSERT_EQ(0, after.status) << after.err;
    EXPECT_EQ(before.out, after.out);
    for (const char* line : {"Refs!A1\terror\t#REF!\t=#REF!*2\n", "Refs!A2\terror\t#REF!\t=SUM(#REF!)+1\n",
                             "Refs!A3\terror\t#REF!\t=Data!#REF!*2\n", "Refs!A4\terror\t#REF!\t=SUM(Data!#REF!)+1\n",
                             "Refs!B2\tnumber\t6\t=Data!A3+1\n"})
        EXPECT_NE(std::string::npos, after.out.find(line)) << line << after.out;

    // Rows 5-6 and column D of Sheet1 deleted under formulas of both sheets.
    const std::string script = dir + "/delete.txt", edited = dir + "/edited.xls";
    std::ofstream(script) << "active A5\ntype 5\nactive A6\ntype 6\nactive D1\ntype 4\n"
                             "active A2\ntype =A5*2\nactive A3\ntype =SUM(A5:A6)\nactive B1\ntype =D1+A1\n"
                             "active B2\ntype =SUM(C1:D1)\nactive B3\ntype =A1+1\n"
                             "sheet add Other\nsheet activate 1\nactive A1\ntype =Sheet1!A5*2\n"
                             "active A2\ntype =SUM(Sheet1!A5:A6)\nactive A3\ntype =Sheet1!D1\n"
                             "sheet activate 0\nselect 5:6\ndelete-rows\nselect D:D\ndelete-cols\n";
    const HostResult edit = runHost({"sheet-edit", "new", edited, script});
    ASSERT_EQ(0, edit.status) << edit.out << edit.err;
    const HostResult listed = runHost({"xls-open", edited});
    ASSERT_EQ(0, listed.status) << listed.err;
    for (const char* line : {"Sheet1!A2\terror\t#REF!\t=#REF!*2\n", "Sheet1!A3\terror\t#REF!\t=SUM(#REF!)\n",
                             "Sheet1!B1\terror\t#REF!\t=#REF!+A1\n", "Sheet1!B2\tnumber\t0\t=SUM(C1:C1)\n",
                             "Sheet1!B3\tnumber\t1\t=A1+1\n", "Other!A1\terror\t#REF!\t=Sheet1!#REF!*2\n",
                             "Other!A2\terror\t#REF!\t=SUM(Sheet1!#REF!)\n", "Other!A3\terror\t#REF!\t=Sheet1!#REF!\n"})
        EXPECT_NE(std::string::npos, listed.out.find(line)) << line << listed.out;

    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("soffice");
    const std::string resavedListing = dir + "/resaved.txt", editedListing = dir + "/edited.txt";
    std::ofstream(resavedListing) << after.out;
    std::ofstream(editedListing) << listed.out;
    const std::string report = dir + "/report.txt";
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kTests + "deleted_refs_check.py", resaved, resavedListing, source,
                                     edited, editedListing, "-"},
                                    report))
        << zvtest::readFile(report);
}

}  // namespace xls_save_test

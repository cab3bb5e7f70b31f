// zelvane sheet-cells over the LibreOffice-made workbooks of the spreadsheet
// core: the drawing records (as LibreOffice reads the same cells: fills,
// borders, fonts, colours, alignment, wrap, display text), saves read back
// by python3-xlrd and python3-openpyxl, and the one-line failures.
#include "foundation/base/tests/TempFolders.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace sheet_cells_test {

// Ends with a slash, so the tests append a bare file name to it.
const std::string kData = ZV_SOURCE_DIR "/apps/spreadsheet/core/tests/data/";
const std::string kOffice = ZV_SOURCE_DIR "/formats/storage/tests/data/office/";

// The border part of a record when no side has a line. Each side reads style/width/colour, the
// colour as six hex digits, so E1's "top 5/3/FF0000" below is style 5, width 3, red.
const char* const kNone = "top 0/0/000000 right 0/0/000000 bottom 0/0/000000 left 0/0/000000";

// Builds the record of a cell with white fill and no borders. REST starts at "font" and carries
// neither the space before it nor the newline, as both are added here.
std::string plainCell(const char* name, const char* rest)
{
    return std::string(name) + "\tfill FFFFFF " + kNone + " " + rest + "\n";
}

// The records of cells.fods, the same from its .xls and .xlsx conversions
// (LibreOffice, python3-uno, reads the same fill, line styles and colours,
// font, height, bold, italic, colour, justification, wrap and text).
std::string expectedCells()
{
    // The records run row by row, A1 to F1, then rows 2 and 3, and are compared as one string, so
    // both order and spacing count. Font heights are twentieths of a point: 200 is 10 pt, 280 is
    // 14 pt. Unless a cell sets its own alignment, numbers and dates show as hor 3, truth values
    // and errors as hor 2 and texts as hor 0; B3 is a number with its own, hor 1. Only numbers and
    // dates carry the word "number", so TRUE and #DIV/0! go without it.
    return std::string("A1\tfill FFFF00 top 1/1/000000 right 1/1/000000 bottom 1/1/000000 left 1/1/000000 "
                       "font \"Arial\" 200 color 000000 hor 0 ver 0 text \"Filled\"\n") +
           plainCell("B1", "font \"Times New Roman\" 280 bold italic color 0000FF hor 0 ver 0 text \"Serif\"") +
           plainCell("C1", "font \"Arial\" 200 color 000000 hor 2 ver 2 wrap text \"Wrapped text that is long\"") +
           plainCell("D1", "font \"Arial\" 200 color 000000 hor 3 ver 0 text \"Right\"") +
           "E1\tfill FFFFFF top 5/3/FF0000 right 3/1/0000FF bottom 4/1/000000 left 2/2/00FF00 font \"Arial\" 200 "
           "color 000000 hor 0 ver 0 text \"\"\n"
           "F1\tfill 00FF00 " + kNone + " font \"Arial\" 200 bold color 000000 hor 0 ver 0 text \"\"\n" +
           plainCell("A2", "font \"Arial\" 200 color 000000 hor 3 ver 0 number text \"2024-03-15\"") +
           plainCell("B2", "font \"Arial\" 200 color FF0000 hor 3 ver 0 number text \"-12.50\"") +
           plainCell("C2", "font \"Arial\" 200 color 000000 hor 3 ver 0 number text \"7.25\"") +
           plainCell("D2", "font \"Arial\" 200 color 000000 hor 2 ver 0 text \"TRUE\"") +
           plainCell("E2", "font \"Arial\" 200 color 000000 hor 2 ver 0 text \"#DIV/0!\"") +
           "F2\tfill 00FF00 " + kNone + " font \"Arial\" 200 bold color 000000 hor 0 ver 0 text \"\"\n" +
           plainCell("A3", "font \"Arial\" 200 color 000000 hor 3 ver 0 number text \"42\"") +
           plainCell("B3", "font \"Arial\" 200 color 000000 hor 1 ver 0 number text \"3\"") +
           "C3\tfill FFFFFF top 7/1/000000 right 7/1/000000 bottom 7/1/000000 left 7/1/000000 font \"Arial\" 200 "
           "color 000000 hor 0 ver 0 text \"Double\"\n" +
           plainCell("D3", "font \"Arial\" 200 color 000000 hor 3 ver 0 number text \"84\"") +
           plainCell("E3", "font \"Arial\" 200 color 000000 hor 0 ver 0 text \"\xC3\x9Cn\xC3\xAF" "code \xE2\x9C\x93\"") +
           "F3\tfill 00FF00 " + kNone + " font \"Arial\" 200 bold color 000000 hor 0 ver 0 text \"\"\n";
}

std::set<std::string> listFolder(const std::string& dir)
{
    // readdir gives names in no set order; the sorted set lets a test compare a folder's contents
    // with a plain list.
    std::set<std::string> names;
    // A folder that cannot be opened gives the same empty set as an empty one.
    if (DIR* d = opendir(dir.c_str()))
    {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

TEST(SheetCells, RecordsOfBothFormats)
{
    // Only the type and filter lines differ between the two files; the sheet list and the cell
    // records after them must be identical.
    const std::pair<const char*, const char*> files[] = {
        {"cells.xls", "type com.microsoft.excel.xls\nfilter xls\n"},
        {"cells.xlsx", "type org.openxmlformats.spreadsheetml.sheet\nfilter xlsx\n"}};
    for (const auto& f : files)
    {
        // Without --range the listing covers the whole used area, here A1 to F3.
        const HostResult r = runHost({"sheet-cells", kData + f.first});
        EXPECT_EQ(r.status, 0) << f.first << r.err;
        EXPECT_EQ(r.out, std::string(f.second) + "sheet 0 \"Cells\" active\nsheet 1 \"Second\"\n" + expectedCells())
            << f.first;
        // Below the used area the formatted column F still draws its format.
        const HostResult column = runHost({"sheet-cells", kData + f.first, "--range", "F10"});
        EXPECT_EQ(column.status, 0);
        // The leading newline ties the match to the start of a line, so F10 must be a record of
        // its own.
        EXPECT_NE(column.out.find("\nF10\tformat-only\n"), std::string::npos) << f.first << column.out;
    }
    // Sheets count from 0, so 1 is "Second". The range asks for four cells but only A1 has a
    // record, and the "active" mark moves to the sheet asked for.
    const HostResult second = runHost({"sheet-cells", kData + "cells.xlsx", "--sheet", "1", "--range", "A1:B2"});
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.out, "type org.openxmlformats.spreadsheetml.sheet\nfilter xlsx\nsheet 0 \"Cells\"\n"
                          "sheet 1 \"Second\" active\n" +
                              plainCell("A1", "font \"Arial\" 200 color 000000 hor 3 ver 0 number text \"1\""));
}

TEST(SheetCells, SavesReadBackAndNothingBeside)
{
    std::string pattern = zvtest::tempPattern("zv-sheetcells-");
    // mkdtemp writes the folder's final name over the pattern in place, so it needs the string's
    // own writable buffer, and the name may be copied only afterwards.
    ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
    const std::string dir = pattern;
    struct Case
    {
        const char* source;
        const char* out;
        // Null for a save in the source's own kind; then no --as is passed.
        const char* as;
    };
    // The four output names differ so that all the files stand side by side for the folder check
    // and the Python readers.
    const Case cases[] = {{"cells.xls", "same.xls", nullptr},
                          {"cells.xls", "as.xlsx", "xlsx"},
                          {"cells.xlsx", "same.xlsx", nullptr},
                          {"cells.xlsx", "as.xls", "xls"}};
    for (const Case& c : cases)
    {
        // --range A1 only shortens the listing. The save still holds the whole workbook, as the
        // readers below find rows 2 and 3 in it.
        std::vector<std::string> args = {"sheet-cells", kData + c.source, "--range", "A1", "--save", dir + "/" + c.out};
        if (c.as)
        {
            args.push_back("--as");
            args.push_back(c.as);
        }
        const HostResult r = runHost(args);
        EXPECT_EQ(r.status, 0) << c.out << r.err;
        // The newline straight after the path also rules out a notice there, such as the one a
        // save without its password prints.
        EXPECT_NE(r.out.find("saved " + dir + "/" + c.out + "\n"), std::string::npos) << c.out;
    }
    // An exact match, so a temporary file left beside the saves fails the test.
    EXPECT_EQ(listFolder(dir), (std::set<std::string>{"as.xls", "as.xlsx", "same.xls", "same.xlsx"}));
    // The values as other readers see them.
    const std::string script =
        "import sys, xlrd, openpyxl\n"
        "d = sys.argv[1]\n"
        "for n in ('same.xls', 'as.xls'):\n"
        "    s = xlrd.open_workbook(d + '/' + n).sheet_by_index(0)\n"
        "    print(n, [s.cell_value(1, c) for c in range(5)], [s.cell_value(2, c) for c in range(5)])\n"
        "for n in ('same.xlsx', 'as.xlsx'):\n"
        "    w = openpyxl.load_workbook(d + '/' + n)\n"
        "    ws = w.worksheets[0]\n"
        "    print(n, [c.value for c in ws[2]][:5], [c.value for c in ws[3]][:5], w.sheetnames)\n";
    const HostResult py = runProgram(ZV_PYTHON, {"-c", script, dir});
    ASSERT_EQ(py.status, 0) << py.err;
    // xlrd gives raw stored values: 2024-03-15 is day number 45366, TRUE is 1 and #DIV/0! is error
    // code 7. The literal is split before "code" because a hex escape takes every hex digit that
    // follows, and "c" is one.
    const std::string xlsRow = "[45366.0, -12.5, 7.25, 1, 7] [42.0, 3.0, 'Double', 84.0, '\xC3\x9Cn\xC3\xAF" "code \xE2\x9C\x93']";
    // openpyxl, loaded without data_only, gives a formula's text instead of its result, hence
    // '=1/0' and '=A3*2' where xlrd shows 7 and 84.0.
    const std::string xlsxRow = "[datetime.datetime(2024, 3, 15, 0, 0), -12.5, 7.25, True, '=1/0'] [42, 3, 'Double', "
                                "'=A3*2', '\xC3\x9Cn\xC3\xAF" "code \xE2\x9C\x93'] ['Cells', 'Second']";
    // Each row text is used twice: a file converted from the other kind must read exactly like one
    // saved in its own.
    EXPECT_EQ(py.out, "same.xls " + xlsRow + "\nas.xls " + xlsRow + "\nsame.xlsx " + xlsxRow + "\nas.xlsx " +
                          xlsxRow + "\n");
    // rmdir removes only an empty folder, so the files go first. The set of names is complete
    // before the first one is unlinked.
    for (const std::string& name : listFolder(dir))
        unlink((dir + "/" + name).c_str());
    rmdir(dir.c_str());
}

TEST(SheetCells, PasswordsAndFailures)
{
    std::string pattern = zvtest::tempPattern("zv-sheetcells-");
    ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
    const std::string dir = pattern;
    {
        std::ifstream in(kData + "cells.xls", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // Keeps the first 3000 bytes only. The unnamed stream closes at the end of the statement,
        // so the file is complete before the host opens it.
        std::ofstream(dir + "/cut.xls", std::ios::binary) << bytes.str().substr(0, 3000);
        // An end-of-directory record alone, 4 signature bytes and 18 zeros, is a valid zip with no
        // entries: it opens as an archive but holds no workbook.
        std::ofstream(dir + "/empty.xlsx", std::ios::binary) << std::string("PK\x05\x06", 4) << std::string(18, '\0');
    }
    const std::string rc4 = kOffice + "rc4.xls";
    struct Case
    {
        std::vector<std::string> args;
        // The message without the "zelvane: " prefix and the final newline, which the loop adds.
        std::string err;
    };
    // The bad ranges are one with its corners reversed and one with row 0, as rows count from 1.
    // Sheet 2 is the first index past a workbook of two sheets.
    const Case cases[] = {
        {{"sheet-cells", dir + "/missing.xls"}, dir + "/missing.xls: cannot open"},
        {{"sheet-cells", rc4}, rc4 + ": a password is needed (--password P)"},
        {{"sheet-cells", rc4, "--password", "wrong"}, rc4 + ": wrong password"},
        {{"sheet-cells", kData + "cells.xls", "--range", "B3:A1"}, "B3:A1: bad range"},
        {{"sheet-cells", kData + "cells.xls", "--range", "A0"}, "A0: bad range"},
        {{"sheet-cells", kData + "cells.xls", "--sheet", "2"}, "2: no such sheet (the workbook has 2)"},
        {{"sheet-cells", dir + "/cut.xls"}, dir + "/cut.xls: cannot read (error 1006)"},
        {{"sheet-cells", dir + "/empty.xlsx"}, dir + "/empty.xlsx: cannot read (error 1006)"},
        {{"sheet-cells", kData + "cells.xls", "--range", "A1", "--save", dir + "/no/out.xls"},
         "The file " + dir + "/no/out.xls cannot be created. Its folder does not exist."},
    };
    for (const Case& c : cases)
    {
        const HostResult r = runHost(c.args);
        EXPECT_EQ(r.status, 2) << c.err;
        // Comparing the whole error output holds each failure to a single line.
        EXPECT_EQ(r.err, "zelvane: " + c.err + "\n");
    }
    // The right password opens; the save is in the clear, says so, and
    // never shows the password.
    const HostResult open = runHost({"sheet-cells", rc4, "--password", "Zelvane-RC4", "--range", "A1",
                                     "--save", dir + "/clear.xls"});
    EXPECT_EQ(open.status, 0) << open.err;
    EXPECT_NE(open.out.find("saved " + dir + "/clear.xls: The workbook was saved without its password protection.\n"),
              std::string::npos);
    // Both outputs are searched together, so the password may appear in neither.
    EXPECT_EQ((open.out + open.err).find("Zelvane-RC4"), std::string::npos);
    // Opened with no --password, which works only if the save really dropped the protection.
    const HostResult again = runHost({"sheet-cells", dir + "/clear.xls", "--range", "A1"});
    EXPECT_EQ(again.status, 0) << again.err;
    for (const std::string& name : listFolder(dir))
        unlink((dir + "/" + name).c_str());
    rmdir(dir.c_str());
}

// A hidden sheet stays hidden when a workbook is saved as the other kind
// (settings.xls, made by LibreOffice, hides its third sheet): the .xlsx
// written from an .xls listed it as shown, and so did the .xls written
// back from that .xlsx.
TEST(SheetCells, HiddenSheetsStayHiddenInTheOtherKind)
{
    const std::string dir = zvtest::makeTempDir("zv-sheetcells-hidden");
    ASSERT_FALSE(dir.empty());
    const std::string in = ZV_SOURCE_DIR "/formats/excel/tests/data/settings.xls";
    const HostResult toXlsx = runHost({"sheet-cells", in, "--range", "A1", "--save", dir + "/as.xlsx", "--as", "xlsx"});
    ASSERT_EQ(toXlsx.status, 0) << toXlsx.err;
    // Starts from the .xlsx just written, not from the source, so the hidden state has to survive
    // both conversions.
    const HostResult toXls =
        runHost({"sheet-cells", dir + "/as.xlsx", "--range", "A1", "--save", dir + "/back.xls", "--as", "xls"});
    ASSERT_EQ(toXls.status, 0) << toXls.err;
    const std::string script = "import sys, xlrd, openpyxl\n"
                               "for n in (sys.argv[1], sys.argv[2] + '/back.xls'):\n"
                               "    print([(s.name, s.visibility) for s in xlrd.open_workbook(n).sheets()])\n"
                               "w = openpyxl.load_workbook(sys.argv[2] + '/as.xlsx')\n"
                               "print([(s.title, s.sheet_state) for s in w.worksheets])\n";
    const HostResult py = runProgram(ZV_PYTHON, {"-c", script, in, dir});
    ASSERT_EQ(py.status, 0) << py.err;
    // xlrd's visibility is 0 for a shown sheet and 1 for a hidden one. The source is listed as
    // well, which checks that its third sheet is hidden to begin with.
    const std::string xls = "[('Layout', 0), ('Plain', 0), ('Hidden', 1)]\n";
    EXPECT_EQ(py.out, xls + xls + "[('Layout', 'visible'), ('Plain', 'visible'), ('Hidden', 'hidden')]\n");
}

} // namespace sheet_cells_test

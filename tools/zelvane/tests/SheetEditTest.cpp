// zelvane sheet-edit: edits made through the spreadsheet controller on
// LibreOffice-made workbooks, saved and read back by LibreOffice (which
// makes the same edits itself to compare), python3-xlrd and openpyxl;
// formats as LibreOffice shows them; undo and redo back to the exact
// listings; the order of the screen's calls on and off the queue; bad
// scripts.
#include "foundation/base/tests/LibreOfficeBatch.h"
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace sheet_edit_test {

const std::string kData = ZV_SOURCE_DIR "/apps/spreadsheet/core/tests/data/";

std::string writeScript(const std::string& dir, const std::string& name, const std::string& text)
{
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The shown texts of the cells a `cells` command lists, each followed by a
// space.
std::string cellTexts(const std::string& out)
{
    std::string values;
    for (size_t at = out.find(" text \""); at != std::string::npos; at = out.find(" text \"", at + 1))
        values += out.substr(at + 7, out.find('"', at + 7) - at - 7) + " ";
    return values;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Inserts and deletes rows and columns, types values, formulas and a
// two-line text; LibreOffice makes the same edits with insertByIndex,
// removeByIndex and setFormula.
const char kEdits[] = "select A3\ninsert-rows before\nactive A3\ntype 10\nactive C3\ntype =A3+A4\n"
                      "select B1\ninsert-cols after\nselect 5:6\ndelete-rows\nselect D:D\ndelete-cols\n"
                      "active D1\ntype =SUM(A1:B4)\nactive A8\ntype text\\nwith a line\n";

TEST(SheetEdit, EditsAgreeWithLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const std::string script = writeScript(dir, "edits.txt", kEdits);
    for (const char* kind : {"xls", "xlsx"})
    {
        const std::string out = dir + "/edited." + kind;
        const HostResult r = runHost({"sheet-edit", kData + "edit." + kind, out, script});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "saved " + out + "\n");
        const std::string log = out + ".check";
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kData + "sheet_edit_check.py", "edits", kData + "edit." + kind,
                                         out, "insrow:2:1", "set:A3:10", "set:C3:=A3+A4", "inscol:2:1",
                                         "delrow:4:2", "delcol:3:1", "set:D1:=SUM(A1:B4)",
                                         "set:A8:text\nwith a line"},
                                        log))
            << kind << "\n"
            << zvtest::readFile(log);
        EXPECT_NE(zvtest::readFile(log).find("12 cells compared"), std::string::npos) << zvtest::readFile(log);
    }
}

// A save opens on the sheet the editor had open, that sheet the only
// selected one: a workbook that opens on its second sheet, one cell edited
// there, or the third sheet chosen first, also after the first is removed.
TEST(SheetEdit, SavesOpenOnTheActiveSheet)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    struct Case
    {
        const char* name;
        const char* script;
        const char* sheet;
    };
    // A sheet taken out before the one shown moves its place.
    const Case cases[] = {{"kept", "active B5\ntype 7\n", "Second"},
                          {"chosen", "sheet activate 2\nactive B5\ntype 7\n", "Third"},
                          {"removed", "sheet activate 2\nsheet remove 0\nactive B5\ntype 7\n", "Third"}};
    std::vector<std::string> args = {ZV_PYTHON, kData + "sheet_edit_check.py", "active"};
    std::string expected;
    for (const char* kind : {"xls", "xlsx"})
        for (const Case& c : cases)
        {
            const std::string out = dir + "/" + c.name + "-" + kind + "." + kind;
            const HostResult r = runHost({"sheet-edit", kData + "tabs." + kind, out,
                                          writeScript(dir, std::string(c.name) + ".txt", c.script)});
            ASSERT_EQ(r.status, 0) << r.err;
            args.push_back(out);
            const std::string line = std::string(": active ") + c.sheet + ", selected " + c.sheet + "\n";
            expected += "libreoffice" + line + (std::string(kind) == "xls" ? "xlrd" : "openpyxl") + line;
        }
    const std::string log = dir + "/active.txt";
    EXPECT_EQ(0, zvtest::runCommand(args, log));
    EXPECT_EQ(expected, zvtest::readFile(log));
}

// Choosing another sheet and moving the cursor change only the tab selection
// and the cursor's selection: frozen and split panes, grid lines, zooms,
// right to left, the page layout view and a selection of several ranges
// stay as openpyxl read them in the source.
TEST(SheetEdit, SheetViewsSurviveChoosingASheet)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetviews");
    const std::string source = dir + "/views.xlsx";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kData + "sheet_edit_check.py", "views", "make", source},
                                    dir + "/make.txt"))
        << zvtest::readFile(dir + "/make.txt");
    const std::string frozen = "Frozen grid=False zoom=150 rtl=None view=pageBreakPreview layoutzoom=None selected=";
    const std::string frozenPane = " pane=frozen 2.0 3.0 C4 selections=topRight:A1:A1 bottomLeft:A1:A1 bottomRight:";
    const std::string split = "Split grid=None zoom=None rtl=True view=pageLayout layoutzoom=80 selected=";
    const std::string splitPane = " pane=split 2400.5 1800.0 D8 selections=topRight:D1:D1 bottomRight:";
    const struct
    {
        const char* name;
        const char* script;
        std::string expected;
    } cases[] = {
        {"first", "sheet activate 0\nactive D5\ntype 5\n",
         frozen + "True" + frozenPane + "D5:D5\n" + split + "None" + splitPane + "E10:B9:C10 E10 G12:H14\n"},
        {"back", "active B3\ntype 5\nsheet activate 0\nsheet activate 1\n",
         frozen + "None" + frozenPane + "A1:A1\n" + split + "True" + splitPane + "B3:B3\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string out = dir + "/" + c.name + ".xlsx";
        const HostResult r =
            runHost({"sheet-edit", source, out, writeScript(dir, std::string(c.name) + ".txt", c.script)});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string log = dir + "/" + c.name + "-views.txt";
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kData + "sheet_edit_check.py", "views", out}, log));
        EXPECT_EQ(c.expected, zvtest::readFile(log));
    }
}

// Gradient fills go from an .xlsx into its .xls as XFEXT gradients (after
// the XF checksum), from that .xls back into an .xlsx and through an .xls
// saved over itself. LibreOffice shades no cell gradient and reads no
// XFEXT: it shows an .xlsx gradient as the mean of its stops, which the
// .xls's XF gives it as a solid fill.
TEST(SheetEdit, GradientsCrossBetweenXlsAndXlsx)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-sheetgradients");
    const std::string data = ZV_SOURCE_DIR "/tools/zelvane/tests/data/";
    const std::string script = writeScript(dir, "none.txt", "");
    const std::string xls = dir + "/gradients.xls", again = dir + "/again.xls", xlsx = dir + "/back.xlsx";
    ASSERT_EQ(0, runHost({"sheet-edit", data + "gradients.xlsx", xls, script, "--as", "xls"}).status);
    ASSERT_EQ(0, runHost({"sheet-edit", xls, again, script}).status);
    ASSERT_EQ(0, runHost({"sheet-edit", again, xlsx, script, "--as", "xlsx"}).status);
    const char* const expected = "checksum 0 90 0 0 0 0 0:FF0000,1:0000FF\n"
                                 "checksum 1 0 0.5 0.5 0.5 0.5 0:FFFFFF,1:00FF00\n";
    for (const std::string& file : {xls, again})
    {
        const std::string log = file + ".check";
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, data + "xfext_gradients.py", file}, log)) << zvtest::readFile(log);
        EXPECT_EQ(expected, zvtest::readFile(log)) << file;
    }
    const std::string log = xlsx + ".check";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, data + "gradient_check.py", xlsx, "A1", "B2"}, log))
        << zvtest::readFile(log);
    EXPECT_EQ("A1 lin linear 90 0 0 0 0 0:FFFF0000,1:FF0000FF\n"
              "B2 path path 0 0.5 0.5 0.5 0.5 0:FFFFFFFF,1:FF00FF00\n",
              zvtest::readFile(log));
    const std::string shown = dir + "/shown.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, data + "gradient_check.py", "--lo", xls, data + "gradients.xlsx", dir,
                                     "A1", "B2"},
                                    shown))
        << zvtest::readFile(shown);
    EXPECT_EQ("A1 alike\nB2 alike\n", zvtest::readFile(shown));
}

// What an .xls's XF extensions hold besides gradients (full colours, a
// property of a kind no reader knows) comes back as read from a save over
// it, beside the gradients written from the engine.
TEST(SheetEdit, XfExtensionsComeBackFromAnXls)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-sheetxfext");
    const std::string data = ZV_SOURCE_DIR "/tools/zelvane/tests/data/";
    const std::string script = writeScript(dir, "none.txt", "");
    const std::string xls = dir + "/gradients.xls", colours = dir + "/colours.xls", again = dir + "/again.xls";
    ASSERT_EQ(0, runHost({"sheet-edit", data + "gradients.xlsx", xls, script, "--as", "xls"}).status);
    const std::string made = dir + "/made.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, data + "xfext_colours.py", "make", xls, colours}, made))
        << zvtest::readFile(made);
    ASSERT_EQ(0, runHost({"sheet-edit", colours, again, script}).status);
    const std::string log = dir + "/same.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, data + "xfext_colours.py", "same", colours, again}, log))
        << zvtest::readFile(log);
    EXPECT_EQ("same\n", zvtest::readFile(log));
}

// Through an .xls and back, a sheet keeps its frozen pane (with the pane
// that scrolls both ways active), its tab selection, hidden grid lines, its
// zoom, right-to-left, a split pane (its offsets in whole twips, as an .xls
// holds them), the page layout view with its zoom and the blocks of its
// selections: the .xls gets them from the engine's form, the .xlsx from
// the .xls.
TEST(SheetEdit, SheetViewsGoThroughAnXlsAndBack)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetviews-xls");
    const std::string source = dir + "/views.xlsx";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kData + "sheet_edit_check.py", "views", "make", source},
                                    dir + "/make.txt"))
        << zvtest::readFile(dir + "/make.txt");
    const std::string script = writeScript(dir, "none.txt", "");
    HostResult r = runHost({"sheet-edit", source, dir + "/views.xls", script, "--as", "xls"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = runHost({"sheet-edit", dir + "/views.xls", dir + "/back.xlsx", script, "--as", "xlsx"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string log = dir + "/back-views.txt";
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kData + "sheet_edit_check.py", "views", dir + "/back.xlsx"}, log));
    EXPECT_EQ("Frozen grid=False zoom=150 rtl=None view=pageBreakPreview layoutzoom=None selected=False pane=frozen 2.0 3.0 C4 "
              "selections=topRight:A1:A1 bottomLeft:A1:A1 bottomRight:A1:A1\n"
              "Split grid=None zoom=None rtl=True view=pageLayout layoutzoom=80 selected=True "
              "pane=split 2401.0 1800.0 D8 selections=topRight:D1:D1 bottomRight:E10:B9:C10 E10 G12:H14\n",
              zvtest::readFile(log));
}

// A workbook's locked structure and windows and its password's verifier go
// through an .xls and back (they were left out of a save as the other kind).
TEST(SheetEdit, WorkbookProtectionGoesThroughAnXlsAndBack)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-bookprotect");
    const std::string source = dir + "/locked.xlsx";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kData + "sheet_edit_check.py", "protect", "make", source},
                                    dir + "/make.txt"))
        << zvtest::readFile(dir + "/make.txt");
    const std::string script = writeScript(dir, "none.txt", "");
    HostResult r = runHost({"sheet-edit", source, dir + "/locked.xls", script, "--as", "xls"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = runHost({"sheet-edit", dir + "/locked.xls", dir + "/back.xlsx", script, "--as", "xlsx"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string log = dir + "/locks.txt";
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kData + "sheet_edit_check.py", "protect", dir + "/locked.xls",
                                     dir + "/back.xlsx"},
                                    log));
    EXPECT_EQ("locks 1 1 password CC1A\nlocks 1 1 password CC1A\n", zvtest::readFile(log));
}

// The ranges a protected sheet leaves editable go through an .xls and
// back with their titles, areas and password hashes, and LibreOffice reads
// them from the .xls (a save as the other kind left them out).
TEST(SheetEdit, ProtectedRangesGoThroughAnXlsAndBack)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-sheetranges");
    const std::string source = dir + "/ranges.xlsx";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kData + "sheet_edit_check.py", "ranges", "make", source},
                                    dir + "/make.txt"))
        << zvtest::readFile(dir + "/make.txt");
    const std::string script = writeScript(dir, "none.txt", "");
    HostResult r = runHost({"sheet-edit", source, dir + "/ranges.xls", script, "--as", "xls"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = runHost({"sheet-edit", dir + "/ranges.xls", dir + "/back.xlsx", script, "--as", "xlsx"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string log = dir + "/ranges.txt";
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kData + "sheet_edit_check.py", "ranges", dir + "/ranges.xls",
                                     dir + "/back.xlsx"},
                                    log));
    const char* const ranges[] = {"range Two & more A1:B2 D4 password CC1A\n", "range Second C3 password 0000\n",
                                  "range  E5 password 0000\n"};
    std::string xls, libreoffice;
    for (const char* line : ranges)
    {
        xls += line;
        libreoffice += std::string("libreoffice ") + line;
    }
    EXPECT_EQ(xls + libreoffice + xls, zvtest::readFile(log));
    // A row inserted above them moves them in an .xls, saved from the .xlsx
    // or from the .xls itself (they stayed).
    const std::string insert = writeScript(dir, "insert.txt", "select 1:1\ninsert-rows before\n");
    const std::string movedRanges = "range Two & more A2:B3 D5 password CC1A\nrange Second C4 password 0000\n"
                                    "range  E6 password 0000\n";
    for (const std::string& from : {source, dir + "/ranges.xls"})
    {
        const std::string out = from + ".moved.xls";
        r = runHost({"sheet-edit", from, out, insert, "--as", "xls"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string moved = out + ".txt";
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kData + "sheet_edit_check.py", "ranges", out}, moved));
        EXPECT_EQ(movedRanges, zvtest::readFile(moved).substr(0, movedRanges.size())) << from;
    }
}

// A sheet's background picture goes through an .xls and back: the .xlsx's
// image as the .xls's bitmap (transparency laid on white), which
// LibreOffice reads, and that bitmap as the .xlsx's picture again (both
// were left out of a save as the other kind).
TEST(SheetEdit, BackgroundPictureGoesThroughAnXlsAndBack)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-sheetbackground");
    const std::string source = dir + "/behind.xlsx";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kData + "sheet_edit_check.py", "background", "make", source},
                                    dir + "/make.txt"))
        << zvtest::readFile(dir + "/make.txt");
    const std::string script = writeScript(dir, "none.txt", "");
    HostResult r = runHost({"sheet-edit", source, dir + "/behind.xls", script, "--as", "xls"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = runHost({"sheet-edit", dir + "/behind.xls", dir + "/back.xlsx", script, "--as", "xlsx"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string log = dir + "/pictures.txt";
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kData + "sheet_edit_check.py", "background", dir + "/behind.xls",
                                     dir + "/back.xlsx"},
                                    log));
    const std::string pixels = "3x2 ff0000 00ff00 0000ff ffff00 7f7f7f ffffff\n";
    EXPECT_EQ("bitmap: " + pixels + "libreoffice: " + pixels + "picture: " + pixels, zvtest::readFile(log));
}

// An .xlsx's pictures and chart (openpyxl's one-cell anchors) and
// LibreOffice's chart (a two-cell anchor kept at its size) go with their
// cells when rows and columns are put in or taken out before them, in a
// save of the kind read, as LibreOffice moves them (its shape placed on
// the page stays); they stayed where they were while their cells moved,
// and a column put in past every cell was not recorded at all.
TEST(SheetEdit, DrawingObjectsOfAnXlsxMoveWithTheirCells)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-sheetanchors");
    const std::string source = dir + "/pictures.xlsx";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kData + "sheet_edit_check.py", "pictures", "make", source},
                                    dir + "/make.txt"))
        << zvtest::readFile(dir + "/make.txt");
    // Two rows before row 3, a column before B; then, in LibreOffice's
    // book, row 1 and column A out.
    const std::string in = writeScript(dir, "in.txt",
                                       "select 3:4\nactive A3\ninsert-rows before\n"
                                       "select B:B\nactive B1\ninsert-cols before\n");
    const std::string out = writeScript(dir, "out.txt",
                                        "select 1:1\nactive A1\ndelete-rows\nselect A:A\nactive A1\ndelete-cols\n");
    HostResult r = runHost({"sheet-edit", source, dir + "/moved.xlsx", in});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string lo = ZV_SOURCE_DIR "/openxml/xlsx/tests/data/objects-lo.xlsx";
    r = runHost({"sheet-edit", lo, dir + "/objects.xlsx", out});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string log = dir + "/anchors.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kData + "sheet_edit_check.py", "anchors", source, dir + "/moved.xlsx",
                                     lo, dir + "/objects.xlsx"},
                                    log))
        << zvtest::readFile(log);
    EXPECT_EQ("GraphicObjectShape C3 GraphicObjectShape F2 OLE2Shape H10\n"
              "GraphicObjectShape D5 GraphicObjectShape G2 OLE2Shape I12\n"
              "GraphicObjectShape A1:XFD1048576 OLE2Shape C2\n"
              "GraphicObjectShape A1:XFD1048576 OLE2Shape B1\n",
              zvtest::readFile(log));
}

// A data bar's later form in the sheet's extension list (LibreOffice's,
// in databar-lo.xlsx: its own xm:sqref) moves with its cells as the rule
// does; it stayed on B1:B10 while the rule moved, and when its cells go it
// goes with them.
TEST(SheetEdit, ExtensionListRulesMoveWithTheirCells)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string source = ZV_SOURCE_DIR "/tools/zelvane/tests/data/databar-lo.xlsx";
    const std::string dir = zvtest::makeTempDir("zv-sheetext");
    const std::string down = writeScript(dir, "down.txt", "select 1:2\nactive A1\ninsert-rows before\n");
    const std::string gone = writeScript(dir, "gone.txt", "select 1:12\nactive A1\ndelete-rows\n");
    HostResult r = runHost({"sheet-edit", source, dir + "/down.xlsx", down});
    ASSERT_EQ(r.status, 0) << r.err;
    r = runHost({"sheet-edit", dir + "/down.xlsx", dir + "/gone.xlsx", gone});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string log = dir + "/areas.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import re, sys, warnings, zipfile, openpyxl\n"
                                     "warnings.simplefilter('ignore')\n"
                                     "for f in sys.argv[1:]:\n"
                                     "    x = zipfile.ZipFile(f).read('xl/worksheets/sheet1.xml').decode()\n"
                                     "    openpyxl.load_workbook(f)\n"
                                     "    print(re.findall(r'conditionalFormatting sqref=\"([^\"]*)', x),\n"
                                     "          re.findall(r'<xm:sqref>([^<]*)<', x), x.count('<x14:cfRule'))\n",
                                     source, dir + "/down.xlsx", dir + "/gone.xlsx"},
                                    log))
        << zvtest::readFile(log);
    EXPECT_EQ("['B1:B10'] ['B1:B10'] 1\n"
              "['B3:B12'] ['B3:B12'] 1\n"
              "[] [] 0\n",
              zvtest::readFile(log));
}

// Form controls laid out as Excel writes them (controls-excel.xlsx: an x14
// anchor in the sheet's controls list, a VML shape, a control-properties
// part each) move with their cells and keep their size, as their anchors
// say, and the cells they link to and list from follow the edits of their
// own sheet and of the list's sheet, and its new name; all stayed where
// they were. A control whose cells went begins at the line after them; a
// link whose cell went reads #REF!.
TEST(SheetEdit, FormControlsFollowTheirCells)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string source = ZV_SOURCE_DIR "/tools/zelvane/tests/data/controls-excel.xlsx";
    const std::string dir = zvtest::makeTempDir("zv-sheetcontrols");
    const struct
    {
        const char* name;
        const char* script;
    } edits[] = {
        {"down", "select 1:2\nactive A1\ninsert-rows before\n"},
        {"inside", "select 7:7\nactive A7\ninsert-rows before\n"},
        {"up", "select 2:4\nactive A2\ndelete-rows\n"},
        {"right", "select A:A\nactive A1\ninsert-cols before\n"},
        {"lists", "sheet activate 1\nselect 1:1\nactive A1\ninsert-rows before\nsheet rename 1 Entries\n"},
        {"undone", "select 1:2\nactive A1\ninsert-rows before\nselect A:A\nactive A1\ndelete-cols\nundo\nundo\n"},
    };
    std::vector<std::string> args = {ZV_PYTHON, kData + "sheet_edit_check.py", "controls"};
    for (const auto& e : edits)
    {
        const std::string saved = dir + "/" + e.name + ".xlsx";
        HostResult r = runHost({"sheet-edit", source, saved, writeScript(dir, std::string(e.name) + ".txt", e.script)});
        ASSERT_EQ(r.status, 0) << e.name << r.err;
        args.push_back(saved);
    }
    // LibreOffice's own controls (controls-lo.xlsx: moveWithCells="true",
    // links naming their sheet, none in the VML; LibreOffice reads none of
    // them back) two rows down.
    const std::string lo = dir + "/lo-down.xlsx";
    HostResult r = runHost({"sheet-edit", ZV_SOURCE_DIR "/tools/zelvane/tests/data/controls-lo.xlsx", lo,
                            writeScript(dir, "lo.txt", edits[0].script)});
    ASSERT_EQ(r.status, 0) << r.err;
    args.push_back(lo);
    const std::string log = dir + "/controls.txt";
    ASSERT_EQ(0, zvtest::runCommand(args, log)) << zvtest::readFile(log);
    const std::string read =
        "Button 3 G3 link - list - | Check Box 1 C3 link E3 list - | List Box 2 C6 link E6 list Lists.A1:A4 | "
        "Spinner 4 G7 link E9 list -\n"
        "x14 2-3 2-3 vml 2-3 2-3 $E$3 $E$3 | x14 5-9 2-3 vml 5-9 2-3 $E$6,Lists!$A$1:$A$4 $E$6,Lists!$A$1:$A$4 | "
        "x14 2-3 6-7 vml 2-3 6-7   | x14 6-8 6-6 vml 6-8 6-6 $E$9 $E$9\n";
    EXPECT_EQ(
        // Two rows before all of them.
        "Button 3 G5 link - list - | Check Box 1 C5 link E5 list - | List Box 2 C8 link E8 list Lists.A1:A4 | "
        "Spinner 4 G9 link E11 list -\n"
        "x14 4-5 2-3 vml 4-5 2-3 $E$5 $E$5 | x14 7-11 2-3 vml 7-11 2-3 $E$8,Lists!$A$1:$A$4 $E$8,Lists!$A$1:$A$4 | "
        "x14 4-5 6-7 vml 4-5 6-7   | x14 8-10 6-6 vml 8-10 6-6 $E$11 $E$11\n"
        // A row inside the list box (it keeps its size) and before the spinner.
        "Button 3 G3 link - list - | Check Box 1 C3 link E3 list - | List Box 2 C6 link E6 list Lists.A1:A4 | "
        "Spinner 4 G8 link E10 list -\n"
        "x14 2-3 2-3 vml 2-3 2-3 $E$3 $E$3 | x14 5-9 2-3 vml 5-9 2-3 $E$6,Lists!$A$1:$A$4 $E$6,Lists!$A$1:$A$4 | "
        "x14 2-3 6-7 vml 2-3 6-7   | x14 7-9 6-6 vml 7-9 6-6 $E$10 $E$10\n"
        // Rows 2 to 4 out: the check box's cell and link with them
        // (LibreOffice reads a link of #REF! as A1).
        "Button 3 G2 link - list - | Check Box 1 C2 link A1 list - | List Box 2 C3 link E3 list Lists.A1:A4 | "
        "Spinner 4 G4 link E6 list -\n"
        "x14 1-2 2-3 vml 1-2 2-3 #REF! #REF! | x14 2-6 2-3 vml 2-6 2-3 $E$3,Lists!$A$1:$A$4 $E$3,Lists!$A$1:$A$4 | "
        "x14 1-2 6-7 vml 1-2 6-7   | x14 3-5 6-6 vml 3-5 6-6 $E$6 $E$6\n"
        // A column before A.
        "Button 3 H3 link - list - | Check Box 1 D3 link F3 list - | List Box 2 D6 link F6 list Lists.A1:A4 | "
        "Spinner 4 H7 link F9 list -\n"
        "x14 2-3 3-4 vml 2-3 3-4 $F$3 $F$3 | x14 5-9 3-4 vml 5-9 3-4 $F$6,Lists!$A$1:$A$4 $F$6,Lists!$A$1:$A$4 | "
        "x14 2-3 7-8 vml 2-3 7-8   | x14 6-8 7-7 vml 6-8 7-7 $F$9 $F$9\n"
        // A row before the list's entries, whose sheet is renamed.
        "Button 3 G3 link - list - | Check Box 1 C3 link E3 list - | List Box 2 C6 link E6 list Entries.A2:A5 | "
        "Spinner 4 G7 link E9 list -\n"
        "x14 2-3 2-3 vml 2-3 2-3 $E$3 $E$3 | x14 5-9 2-3 vml 5-9 2-3 $E$6,Entries!$A$2:$A$5 $E$6,Entries!$A$2:$A$5 | "
        "x14 2-3 6-7 vml 2-3 6-7   | x14 6-8 6-6 vml 6-8 6-6 $E$9 $E$9\n" +
            read + "\nx14 4-5 2-3 vml 4-5 2-3  Data!$E$5 | x14 4-5 6-7 vml 4-5 6-7  \n",
        zvtest::readFile(log));
}

// A later list of checks in the sheet's extension list (as Excel writes
// checks that list another sheet's cells) counts the checks left when one
// goes with its cells; it kept the count as read.
TEST(SheetEdit, ExtensionListChecksCountThoseLeft)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetextchecks");
    const std::string source = dir + "/checks.xlsx";
    const std::string made = dir + "/made.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, zipfile, openpyxl\n"
                                     "book = openpyxl.Workbook()\n"
                                     "book.active['A1'] = 1\n"
                                     "book.create_sheet('Lists')\n"
                                     "book.save(sys.argv[1] + '.tmp')\n"
                                     "check = lambda f, cell: ('<x14:dataValidation type=\"list\"><x14:formula1>'\n"
                                     "    '<xm:f>' + f + '</xm:f></x14:formula1><xm:sqref>' + cell + '</xm:sqref>'\n"
                                     "    '</x14:dataValidation>')\n"
                                     "ext = ('<extLst><ext uri=\"{CCE6A557-97BC-4b89-ADB6-D9C93CAAB3DF}\" xmlns:x14=\"'\n"
                                     "    'http://schemas.microsoft.com/office/spreadsheetml/2009/9/main\"><x14:dataValidations '\n"
                                     "    'count=\"2\" xmlns:xm=\"http://schemas.microsoft.com/office/excel/2006/main\">'\n"
                                     "    + check('Lists!$A$1:$A$3', 'B2') + check('Lists!$B$1:$B$3', 'B8')\n"
                                     "    + '</x14:dataValidations></ext></extLst>')\n"
                                     "with zipfile.ZipFile(sys.argv[1] + '.tmp') as z, zipfile.ZipFile(sys.argv[1], 'w') as out:\n"
                                     "    for n in z.namelist():\n"
                                     "        data = z.read(n)\n"
                                     "        if n == 'xl/worksheets/sheet1.xml':\n"
                                     "            data = data.replace(b'</worksheet>', ext.encode() + b'</worksheet>')\n"
                                     "        out.writestr(n, data)\n",
                                     source},
                                    made))
        << zvtest::readFile(made);
    const std::string saved = dir + "/up.xlsx";
    const HostResult r =
        runHost({"sheet-edit", source, saved, writeScript(dir, "up.txt", "select 2:3\nactive A2\ndelete-rows\n")});
    ASSERT_EQ(r.status, 0) << r.err;
    const HostResult part = runProgram("/usr/bin/unzip", {"-p", saved, "xl/worksheets/sheet1.xml"});
    ASSERT_EQ(part.status, 0) << part.err;
    EXPECT_NE(part.out.find("<x14:dataValidations count=\"1\">"), std::string::npos) << part.out;
    EXPECT_NE(part.out.find("<xm:sqref>B6</xm:sqref>"), std::string::npos) << part.out;
    EXPECT_EQ(part.out.find("Lists!$A$1"), std::string::npos) << part.out;
}

// A frozen pane grows with the rows (columns) put in above its split and
// shrinks with those taken out of it, its scrolled part's first cell
// following, in both kinds; undo brings back the pane as read. The pane
// stayed as it was, and a changed one's scrolled part began right after the
// block, wherever the view was scrolled.
TEST(SheetEdit, FrozenPaneFollowsTheEdit)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-xlrd");
    const std::string dir = zvtest::makeTempDir("zv-sheetfrozen");
    const std::string source = dir + "/frozen.xlsx";
    const std::string made = dir + "/made.txt";
    // Row 1 to 3 and column A frozen, the scrolled part at B10.
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, openpyxl\n"
                                     "book = openpyxl.Workbook()\n"
                                     "for r in range(1, 21):\n"
                                     "    book.active.cell(r, 1, r)\n"
                                     "book.active.freeze_panes = 'B4'\n"
                                     "book.active.sheet_view.pane.topLeftCell = 'B10'\n"
                                     "book.save(sys.argv[1])\n",
                                     source},
                                    made))
        << zvtest::readFile(made);
    const struct
    {
        const char* name;
        const char* script;
        const char* pane; // rows, columns frozen, the scrolled part's first cell
    } edits[] = {
        {"inside", "select 2:3\nactive A2\ninsert-rows before\n", "5 1 B12"},
        {"below", "select 6:7\nactive A6\ninsert-rows before\n", "3 1 B10"},
        {"out", "select 1:2\nactive A1\ndelete-rows\n", "1 1 B8"},
        {"column", "select A:A\nactive A1\ninsert-cols before\n", "3 2 C10"},
        {"unfrozen", "select A:A\nactive A1\ndelete-cols\n", "3 0 A10"},
        {"undone", "select 2:3\nactive A2\ninsert-rows before\nselect A:A\nactive A1\ndelete-cols\nundo\nundo\n",
         "3 1 B10"},
    };
    for (const auto& e : edits)
        for (const char* kind : {"xlsx", "xls"})
        {
            SCOPED_TRACE(std::string(e.name) + "." + kind);
            const std::string saved = dir + "/" + e.name + "." + kind;
            HostResult r = runHost({"sheet-edit", source, saved,
                                    writeScript(dir, std::string(e.name) + ".txt", e.script), "--as", kind});
            ASSERT_EQ(r.status, 0) << r.err;
            const std::string log = dir + "/" + e.name + "-" + kind + ".txt";
            ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                             "import sys, openpyxl, xlrd\n"
                                             "from openpyxl.utils import get_column_letter\n"
                                             "if sys.argv[1].endswith('.xls'):\n"
                                             "    s = xlrd.open_workbook(sys.argv[1], formatting_info=True).sheet_by_index(0)\n"
                                             "    assert s.panes_are_frozen\n"
                                             "    cell = get_column_letter(s.vert_split_first_visible + 1) + str(s.horz_split_first_visible + 1)\n"
                                             "    print(s.horz_split_pos, s.vert_split_pos, cell, end='')\n"
                                             "else:\n"
                                             "    p = openpyxl.load_workbook(sys.argv[1]).active.sheet_view.pane\n"
                                             "    assert p.state == 'frozen'\n"
                                             "    print(int(p.ySplit or 0), int(p.xSplit or 0), p.topLeftCell, end='')\n",
                                             saved},
                                            log))
                << zvtest::readFile(log);
            EXPECT_EQ(e.pane, zvtest::readFile(log));
        }
}

// A sheet's threaded comments (as a newer Excel keeps them beside the
// notes) move with their cells as the notes do; they stayed put.
TEST(SheetEdit, ThreadedCommentsMoveWithTheirCells)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetthreads");
    const std::string source = dir + "/threads.xlsx";
    const std::string made = dir + "/made.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, zipfile, openpyxl\n"
                                     "from openpyxl.comments import Comment\n"
                                     "book = openpyxl.Workbook()\n"
                                     "book.active['B2'] = 1\n"
                                     "book.active['B2'].comment = Comment('[Threaded comment] a', 'A')\n"
                                     "book.save(sys.argv[1] + '.tmp')\n"
                                     "z = zipfile.ZipFile(sys.argv[1] + '.tmp')\n"
                                     "out = zipfile.ZipFile(sys.argv[1], 'w')\n"
                                     "T = 'http://schemas.microsoft.com/office/2017/10/relationships/threadedComment'\n"
                                     "for i in z.infolist():\n"
                                     "    d = z.read(i.filename)\n"
                                     "    if i.filename == 'xl/worksheets/_rels/sheet1.xml.rels':\n"
                                     "        d = d.replace(b'</Relationships>', b'<Relationship Id=\"rIdT\" Type=\"' "
                                     "+ T.encode() + b'\" Target=\"../threadedComments/threadedComment1.xml\"/>"
                                     "</Relationships>')\n"
                                     "    out.writestr(i, d)\n"
                                     "out.writestr('xl/threadedComments/threadedComment1.xml', "
                                     "'<ThreadedComments xmlns=\"http://schemas.microsoft.com/office/spreadsheetml/2018/"
                                     "threadedcomments\"><threadedComment ref=\"B2\" id=\"{1}\"><text>a</text>"
                                     "</threadedComment></ThreadedComments>')\n"
                                     "out.close()\n",
                                     source},
                                    made))
        << zvtest::readFile(made);
    const std::string down = writeScript(dir, "down.txt", "select 1:2\nactive A1\ninsert-rows before\n");
    HostResult r = runHost({"sheet-edit", source, dir + "/down.xlsx", down});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string log = dir + "/refs.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import re, sys, zipfile\n"
                                     "z = zipfile.ZipFile(sys.argv[1])\n"
                                     "for part in ('xl/comments/comment1.xml', 'xl/threadedComments/threadedComment1.xml'):\n"
                                     "    print(re.findall(r'ref=\"([^\"]*)', z.read(part).decode()))\n",
                                     dir + "/down.xlsx"},
                                    log))
        << zvtest::readFile(log);
    EXPECT_EQ("['B4']\n['B4']\n", zvtest::readFile(log));
}

// A pivot table (LibreOffice's, in pivots.xlsx and pivots.xls) goes back
// into a save of the kind read, from an .xlsx into an .xls, and from an
// .xls into an .xlsx, without a word of anything left out.
TEST(SheetEdit, PivotTablesGoIntoSavesOfEitherKind)
{
    const std::string data = ZV_SOURCE_DIR "/tools/zelvane/tests/data/";
    const std::string dir = zvtest::makeTempDir("zv-sheetpivots");
    const std::string script = writeScript(dir, "none.txt", "");
    const struct
    {
        const char* source;
        const char* as;
        const char* warning; // none: a save of the kind read
    } cases[] = {
        {"pivots.xlsx", "xls", nullptr},
        {"pivots.xls", "xlsx", nullptr},
        {"pivots.xlsx", "xlsx", nullptr},
        {"pivots.xls", "xls", nullptr},
    };
    for (const auto& c : cases)
    {
        const std::string out = dir + "/" + c.source + "." + c.as;
        HostResult r = runHost({"sheet-edit", data + c.source, out, script, "--as", c.as});
        ASSERT_EQ(r.status, 0) << c.source << r.err;
        if (c.warning)
            EXPECT_NE(std::string::npos, r.err.find(c.warning)) << c.source << " " << c.as << "\n" << r.err;
        else
            EXPECT_EQ(std::string::npos, r.err.find("pivot")) << c.source << " " << c.as << "\n" << r.err;
        // The table's sum for East, 15, stays.
        r = runHost({"sheet-cells", out, "--range", "G4:G4"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("number text \"15\"")) << c.source << " " << c.as << "\n" << r.out;
    }
}

// An .xlsx's pictures go into its .xls (a GIF as a PNG of its pixels) where
// its cells anchor them, as LibreOffice reads them, and from that .xls into
// an .xlsx again; its chart goes in beside them, and nothing is left out.
TEST(SheetEdit, PicturesOfAnXlsxGoIntoItsXls)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-sheetpictures");
    const std::string source = dir + "/pictures.xlsx";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kData + "sheet_edit_check.py", "pictures", "make", source},
                                    dir + "/make.txt"))
        << zvtest::readFile(dir + "/make.txt");
    const std::string script = writeScript(dir, "none.txt", "");
    HostResult r = runHost({"sheet-edit", source, dir + "/pictures.xls", script, "--as", "xls"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::string::npos, r.err.find("left out")) << r.err;
    r = runHost({"sheet-edit", dir + "/pictures.xls", dir + "/back.xlsx", script, "--as", "xlsx"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string log = dir + "/pictures.txt";
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kData + "sheet_edit_check.py", "pictures", dir + "/pictures.xls",
                                     dir + "/back.xlsx"},
                                    log));
    EXPECT_EQ("2,2 40x30 5,1 20x10\n2,2 40x30 5,1 20x10\n", zvtest::readFile(log));
}

// An .xlsx's EMF and WMF pictures go into its .xls as metafile blips
// (deflated, a WMF without its placeable header), which LibreOffice draws
// as it draws the .xlsx's, and come back whole from that .xls into an .xlsx.
TEST(SheetEdit, MetafilePicturesOfAnXlsxGoIntoItsXls)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-sheetmetafiles");
    const std::string pictures = ZV_SOURCE_DIR "/tools/zelvane/tests/data/pictures/";
    const std::string script = writeScript(dir, "none.txt", "");
    HostResult r = runHost({"sheet-edit", pictures + "metafiles.xlsx", dir + "/metafiles.xls", script, "--as", "xls"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::string::npos, r.err.find("left out")) << r.err;
    const std::string log = dir + "/check.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, pictures + "metafile_check.py", dir + "/metafiles.xls",
                                     pictures + "metafiles.xlsx", dir},
                                    log))
        << zvtest::readFile(log);
    EXPECT_EQ("blips emf wmf\npages alike\n", zvtest::readFile(log));
    r = runHost({"sheet-edit", dir + "/metafiles.xls", dir + "/back.xlsx", script, "--as", "xlsx"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string back = dir + "/back.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, zipfile\n"
                                     "z = zipfile.ZipFile(sys.argv[1])\n"
                                     "for name, file in (('emf', sys.argv[2]), ('wmf', sys.argv[3])):\n"
                                     "    media = [n for n in z.namelist() if n.endswith('.' + name)]\n"
                                     "    print(name, [z.read(n) == open(file, 'rb').read() for n in media])\n",
                                     dir + "/back.xlsx", pictures + "quad.emf", pictures + "quad.wmf"},
                                    back))
        << zvtest::readFile(back);
    EXPECT_EQ("emf [True]\nwmf [True]\n", zvtest::readFile(back));
}

// A workbook's calculation settings (by hand, iteration with its count and
// change, precision as displayed) and a sheet's tab colour, outline
// summaries and hidden outline symbols go through an .xls and back (a save
// as the other kind calculated automatically at full precision, with plain
// tabs and summaries below and right). A tab's tinted theme colour goes
// into the .xls as the palette entry of the RGB it shows with the theme
// colour beside it, and back as that theme colour; a palette index as that
// index, back as its RGB.
TEST(SheetEdit, CalculationTabAndOutlineGoThroughAnXlsAndBack)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("python3-xlrd");
    const std::string dir = zvtest::makeTempDir("zv-booksettings");
    const std::string source = dir + "/settings.xlsx";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kData + "sheet_edit_check.py", "settings", "make", source},
                                    dir + "/make.txt"))
        << zvtest::readFile(dir + "/make.txt");
    const std::string script = writeScript(dir, "none.txt", "");
    HostResult r = runHost({"sheet-edit", source, dir + "/settings.xls", script, "--as", "xls"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = runHost({"sheet-edit", dir + "/settings.xls", dir + "/back.xlsx", script, "--as", "xlsx"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string log = dir + "/settings.txt";
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kData + "sheet_edit_check.py", "settings", dir + "/settings.xls",
                                     dir + "/back.xlsx"},
                                    log));
    const std::string each = "calc manual iterate 50 0.01 precision shown\n"
                             "Tabbed tab FF0000 below 0 right 0 symbols 0\n"
                             "Plain tab - below 1 right 1 symbols 1\n";
    EXPECT_EQ(each + "Themed tab 95B3D7 theme 4 0.4 below 1 right 1 symbols 1\n"
                     "Indexed tab 0000FF below 1 right 1 symbols 1\n" +
                  each + "Themed tab theme 4 0.4 below 1 right 1 symbols 1\n"
                         "Indexed tab 0000FF below 1 right 1 symbols 1\n",
              zvtest::readFile(log));
}

TEST(SheetEdit, FormatsShowInLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    // Column F is 2 inches wide in LibreOffice, 2880 twips; 720 twips is
    // half an inch.
    const std::string script = writeScript(dir, "formats.txt",
                                           "select E2:E3\nfont Times New Roman 280\nbold\nitalic\nfont-color FF0000\n"
                                           "fill 00FF00\nalign center top wrap\nselect F2\nactive F2\ntype 0.25\n"
                                           "number-format 0.00%\nselect E1\nfill none\ncol-width G 2880\n"
                                           "row-height 8 720\nselect G2\nactive G2\ntype 1234.5\n"
                                           "number-format \"$\"#,##0.00_);(\"$\"#,##0.00)\nselect H2\nactive H2\n"
                                           "type 46021\nnumber-format m/d/yyyy\n");
    // G2 and H2 take built-in formats (a currency, the short date): an
    // .xlsx names them by id alone, and LibreOffice shows its own locale's
    // currency sign and short date; an .xls holds the currency's code (a
    // record the source lacked), which it reads as it is.
    const struct
    {
        std::string in, as, out, currency;
    } saves[] = {
        {"edit.xls", "xls", dir + "/formatted.xls", "\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)"},
        {"edit.xlsx", "xlsx", dir + "/formatted.xlsx", "$#,##0.00_);($#,##0.00)"},
        {"edit.xls", "xlsx", dir + "/formatted-from-xls.xlsx", "$#,##0.00_);($#,##0.00)"},
    };
    for (const auto& s : saves)
    {
        const std::string& out = s.out;
        const HostResult r = runHost({"sheet-edit", kData + s.in, out, script, "--as", s.as});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string log = out + ".check";
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kData + "sheet_edit_check.py", "formats", out, "E2", "E3", "F2",
                                         "E1", "G2", "H2", "--col", "F", "--col", "G", "--row", "8"},
                                        log))
            << zvtest::readFile(log);
        const std::vector<std::string> got = lines(zvtest::readFile(log));
        ASSERT_EQ(got.size(), 9u) << zvtest::readFile(log);
        const std::string& kind = out;
        const std::string formatted = " font=Times New Roman height=14 weight=150 posture=1 color=FF0000 back=00FF00 "
                                      "hori=2 vert=1 wrap=1 format=General";
        EXPECT_EQ(got[0], "E2" + formatted) << kind;
        EXPECT_EQ(got[1], "E3" + formatted) << kind;
        const std::string plain = "F2 font=Arial height=10 weight=100 posture=0 color=auto back=none";
        EXPECT_EQ(got[2].compare(0, plain.size(), plain), 0) << kind << " " << got[2];
        EXPECT_NE(got[2].find("format=0.00%"), std::string::npos) << got[2];
        EXPECT_NE(got[3].find("back=none"), std::string::npos) << kind << " " << got[3]; // the fill cleared
        EXPECT_EQ(got[4].substr(got[4].find(" format=") + 8), s.currency) << kind << " " << got[4];
        EXPECT_EQ(got[5].substr(got[5].find(" format=") + 8), "M/D/YYYY") << kind << " " << got[5];
        // Widths and heights within 1/100 inch (25.4 hundredths of a mm).
        const int f = std::atoi(got[6].substr(got[6].find('=') + 1).c_str());
        const int g = std::atoi(got[7].substr(got[7].find('=') + 1).c_str());
        const int h = std::atoi(got[8].substr(got[8].find('=') + 1).c_str());
        EXPECT_NEAR(f, 5080, 25) << kind;
        EXPECT_NEAR(g, 5080, 25) << kind;
        EXPECT_NEAR(h, 1270, 25) << kind;
    }

    // Colours the palette lacks: a new workbook's .xls gives them palette
    // entries of their own, an edited .xls the palette's nearest (rather
    // than none).
    const std::string own = writeScript(dir, "own.txt", "select A1\nfont-color CC0000\nfill 123456\ntype Own\n");
    const struct
    {
        std::string in, out, shown;
    } colours[] = {{"new", dir + "/own-new.xls", "color=CC0000 back=123456"},
                   {kData + "edit.xls", dir + "/own-edit.xls", "color=FF0000 back=003366"}};
    for (const auto& c : colours)
    {
        const HostResult r = runHost({"sheet-edit", c.in, c.out, own, "--as", "xls"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string log = c.out + ".check";
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kData + "sheet_edit_check.py", "formats", c.out, "A1"}, log))
            << zvtest::readFile(log);
        EXPECT_NE(zvtest::readFile(log).find(c.shown), std::string::npos) << c.in << "\n" << zvtest::readFile(log);
    }
}

// A cell whose file format holds what the engine has no field for (a
// gradient fill, a named style) keeps it through an edit of another part of
// its format; a fill set in the session replaces the gradient. openpyxl reads
// the saved workbook.
TEST(SheetEdit, EditedFormatsKeepTheirGradientAndNamedStyle)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const std::string source = ZV_SOURCE_DIR "/openxml/xlsx/tests/data/styles-openpyxl.xlsx";
    const char* show = "import sys, openpyxl\n"
                       "c = openpyxl.load_workbook(sys.argv[1]).active[sys.argv[2]]\n"
                       "f = c.fill\n"
                       "stops = ','.join(s.color.rgb for s in f.stop) if f.tagname == 'gradientFill' else '-'\n"
                       "print('italic=%s bold=%s gradient=%s pattern=%s style=%s' % (c.font.i, c.font.b, stops,\n"
                       "      getattr(f, 'patternType', None), c.style))\n";
    const struct
    {
        const char *edit, *cell, *shown;
    } cases[] = {
        {"italic", "A18", "italic=True bold=False gradient=FF0000FF,FFFFFFFF pattern=None style=Normal"},
        {"fill none", "A18", "italic=False bold=False gradient=- pattern=None style=Normal"},
        {"fill 00FF00", "A18", "italic=False bold=False gradient=- pattern=solid style=Normal"},
        {"italic", "A43", "italic=True bold=True gradient=- pattern=solid style=Heading Mine"},
        {"align center top nowrap", "A43", "italic=False bold=True gradient=- pattern=solid style=Heading Mine"},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        const std::string name = "kept-" + std::to_string(n++);
        const std::string script = writeScript(dir, name + ".txt",
                                               std::string("active ") + c.cell + "\nselect " + c.cell + "\n" + c.edit + "\n");
        const std::string out = dir + "/" + name + ".xlsx";
        const HostResult r = runHost({"sheet-edit", source, out, script});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string log = out + ".check";
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c", show, out, c.cell}, log)) << zvtest::readFile(log);
        EXPECT_EQ(zvtest::readFile(log), std::string(c.shown) + "\n") << c.edit << " " << c.cell;
    }
}

// Every step undone brings back the listing before the edits, every step
// redone the listing after them.
TEST(SheetEdit, UndoAndRedoReturnTheExactState)
{
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const std::string edits = "select B2:C3\nactive B2\ntype 7\nbold\nfill 123456\ninsert-rows after\n"
                              "select A:A\ninsert-cols before\ncol-width A 2000\nselect 2:2\ndelete-rows\n"
                              "select C1\nactive C1\ntype =A1+B1\nnumber-format 0.0\nselect D1:D3\nclear all\n";
    std::string script = "cells A1:F8\nstate\n" + std::string(edits) + "cells A1:F8\nstate\n";
    for (int i = 0; i < 11; ++i)
        script += "undo\n";
    script += "cells A1:F8\nstate\n";
    for (int i = 0; i < 11; ++i)
        script += "redo\n";
    script += "cells A1:F8\nstate\n";
    for (const char* kind : {"xls", "xlsx"})
    {
        const std::string path = writeScript(dir, "undo.txt", script);
        const HostResult r = runHost({"sheet-edit", kData + "edit." + kind, "-", path});
        ASSERT_EQ(r.status, 0) << r.err;
        // Four listings, each followed by five state lines.
        std::vector<std::string> blocks(1);
        std::vector<std::string> states(1);
        for (const std::string& line : lines(r.out))
        {
            if (line.compare(0, 7, "active ") == 0 || line.compare(0, 10, "selection ") == 0 ||
                line.compare(0, 6, "dirty ") == 0 || line.compare(0, 5, "undo ") == 0)
                states.back() += line + "\n";
            else if (line.compare(0, 9, "commands ") == 0)
            {
                blocks.push_back(std::string());
                states.push_back(std::string());
            }
            else
                blocks.back() += line + "\n";
        }
        ASSERT_EQ(blocks.size(), 5u) << r.out;
        EXPECT_NE(blocks[0], blocks[1]);
        EXPECT_EQ(blocks[0], blocks[2]) << kind;
        EXPECT_EQ(blocks[1], blocks[3]) << kind;
        EXPECT_NE(blocks[1].find("fill 123456"), std::string::npos) << blocks[1];
        // Undone: the selection of before the first edit, nothing left to
        // undo; redone: the selection after the last.
        EXPECT_EQ(states[2], "active B2 sheet 0\nselection B2:C3\ndirty yes\nundo no redo yes\n") << kind;
        EXPECT_EQ(states[3], "active C1 sheet 0\nselection D1:D3\ndirty yes\nundo yes redo no\n") << kind;
    }
}

// Moving a sheet drops the undo history (its edits address sheets by
// position): an undo after the move changes neither sheet, where it once
// emptied the other sheet's cell and kept the typed one; undo and redo are
// off until the next edit, which undoes on its own sheet.
TEST(SheetEdit, UndoAfterMovingASheetLeavesBothSheets)
{
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const std::string out = dir + "/moved.xls";
    const std::string path = writeScript(dir, "move.txt",
                                         "active A1\ntype keep\nsheet add Second\nsheet activate 1\nactive A1\n"
                                         "type x\nsheet move 1 0\nstate\nundo\nsheet activate 1\nactive B1\n"
                                         "type y\nundo\nstate\n");
    const HostResult r = runHost({"sheet-edit", "new", out, path});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    std::vector<std::string> undo;
    for (const std::string& line : lines(r.out))
        if (line.compare(0, 5, "undo ") == 0)
            undo.push_back(line);
    EXPECT_EQ(undo, (std::vector<std::string>{"undo no redo no", "undo no redo yes"})) << r.out;
    const HostResult read = runProgram(ZV_PYTHON, {"-c",
                                                   "import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                                                   "for s in b.sheets():\n"
                                                   "    print(s.name, [[s.cell_value(r, c) for c in range(s.ncols)] "
                                                   "for r in range(s.nrows)])\n",
                                                   out});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, "Second [['x']]\nSheet1 [['keep']]\n");
}

// What a sheet read from the file carries into the save (hyperlinks, notes,
// merged cells) and the sheet-level names stay with that sheet when sheets
// before it are removed, moved or added, and when the save goes over an
// earlier one (as every autosave after the first does) or over another
// workbook: a removed sheet once handed its hyperlinks and notes to the
// sheet after it, a moved sheet left its print area and local names on
// another sheet, and a save over an earlier one carried that file's parts,
// moved again by the sheets' positions and shifted again by the rows
// inserted, or the other workbook's parts.
TEST(SheetEdit, CarriedFeaturesAndLocalNamesFollowTheirSheets)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    const std::string fixtures = ZV_SOURCE_DIR "/formats/excel/tests/data/";
    struct Case
    {
        const char* file;
        const char* script;
        const char* before; // what OUT holds before: nothing, the same edit's save, another file
        const char* listing;
    };
    const char* const same = "same";
    const Case cases[] = {
        {"hyperlinks.xls", "sheet remove 0\n", nullptr, "Other links [] notes [] merged []\n"},
        {"hyperlinks.xls", "sheet add New\nsheet move 2 0\n", nullptr,
         "New links [] notes [] merged []\nLinks links [0, 1, 2, 3] notes [] merged []\n"
         "Other links [] notes [] merged []\n"},
        {"hyperlinks.xls", "sheet move 0 1\n", same,
         "Other links [] notes [] merged []\nLinks links [0, 1, 2, 3] notes [] merged []\n"},
        {"hyperlinks.xls", "select 1:2\ninsert-rows before\n", same,
         "Links links [2, 3, 4, 5] notes [] merged []\nOther links [] notes [] merged []\n"},
        {"hyperlinks.xls", "state\n", "book97.xls",
         "Links links [0, 1, 2, 3] notes [] merged []\nOther links [] notes [] merged []\n"},
        {"book97.xls", "sheet remove 0\n", nullptr, "Numbers links [] notes [] merged []\n"},
        {"book97.xls", "sheet move 0 1\n", nullptr,
         "Numbers links [] notes [] merged []\nStrings links [] notes [(0, 2)] merged []\n"},
        {"names97.xls", "sheet move 1 0\n", nullptr,
         "Second links [] notes [] merged []\nFirst links [] notes [] merged []\nname Print_Area First\n"
         "name Print_Titles First\nname _FilterDatabase First\nname Rate -\nname Local Second\n"},
        {"names97.xls", "sheet add New\nsheet move 2 0\n", nullptr,
         "New links [] notes [] merged []\nFirst links [] notes [] merged []\nSecond links [] notes [] merged []\n"
         "name Print_Area First\nname Print_Titles First\nname _FilterDatabase First\nname Rate -\n"
         "name Local Second\n"},
    };
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + ": " + c.script + (c.before ? std::string(" over ") + c.before : ""));
        const std::string out = dir + "/out" + std::to_string(n++) + ".xls";
        const std::string script = writeScript(dir, "s.txt", c.script);
        if (c.before == same)
        {
            const HostResult first = runHost({"sheet-edit", fixtures + c.file, out, script});
            ASSERT_EQ(first.status, 0) << first.err << first.out;
        }
        else if (c.before)
            std::ofstream(out, std::ios::binary) << std::ifstream(fixtures + c.before, std::ios::binary).rdbuf();
        const HostResult r = runHost({"sheet-edit", fixtures + c.file, out, script});
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        const HostResult read = runProgram(
            ZV_PYTHON, {"-c",
                        "import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
                        "for s in b.sheets():\n"
                        "    print(s.name, 'links', sorted(h.frowx for h in s.hyperlink_list), 'notes',\n"
                        "          sorted(s.cell_note_map), 'merged', sorted(s.merged_cells))\n"
                        "for n in b.name_obj_list:\n"
                        "    print('name', n.name, b.sheet_names()[n.scope] if n.scope >= 0 else '-')\n",
                        out});
        ASSERT_EQ(read.status, 0) << read.err;
        EXPECT_EQ(read.out, c.listing);
    }
}

// Validation lists that read a sheet through EXTERNSHEET (one on another
// sheet, one on the sheet itself) follow the rows inserted on the sheet they
// read when sheets before it were removed or added: the save looked the
// sheet up in the link table by its place in the file read, where the
// entries have its place now, and left both lists on their old rows.
TEST(SheetEdit, ValidationListsFollowTheSheetTheyRead)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string xlsTests = ZV_SOURCE_DIR "/engines/spreadsheet/xls/tests/";
    struct Case
    {
        const char* name;
        const char* script;
        const char* listing;
    };
    const Case cases[] = {
        {"kept", "sheet activate 2\nselect 1:2\ninsert-rows before\n",
         "kept.xls: A Z B\nA!C3 $B.$A$3:$A$5\nB!C5 $B.$A$3:$A$5\n"},
        {"removed", "sheet remove 1\nsheet activate 1\nselect 1:2\ninsert-rows before\n",
         "removed.xls: A B\nA!C3 $B.$A$3:$A$5\nB!C5 $B.$A$3:$A$5\n"},
        {"added", "sheet add X\nsheet move 3 0\nsheet activate 3\nselect 1:2\ninsert-rows before\n",
         "added.xls: X A Z B\nA!C3 $B.$A$3:$A$5\nB!C5 $B.$A$3:$A$5\n"},
    };
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    std::vector<std::string> args = {ZV_PYTHON, xlsTests + "validation_lists.py"};
    std::string expected;
    for (const Case& c : cases)
    {
        const std::string out = dir + "/" + c.name + ".xls";
        const HostResult r = runHost({"sheet-edit", xlsTests + "data/cross_sheet_rules.xls", out,
                                      writeScript(dir, std::string(c.name) + ".txt", c.script)});
        ASSERT_EQ(r.status, 0) << c.name << r.err;
        args.push_back(out);
        expected += c.listing;
    }
    const HostResult read = runProgram(args[0], std::vector<std::string>(args.begin() + 1, args.end()));
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, expected);
}

// Checks and conditional formats that read other sheets, later ones too,
// cross between the kinds with their formulas: an .xls load read every
// sheet's checks and rules before the link table that names those sheets
// and left them out (the package saved from an .xls had none), and an .xls
// save left out a rule or check whose reference to another sheet has a
// relative part (D5>Z!C4), which the 3-D token holds as an offset from
// the base as the other references of a rule do.
TEST(SheetEdit, ChecksAndRulesReadingOtherSheetsCrossTheKinds)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string xlsTests = ZV_SOURCE_DIR "/engines/spreadsheet/xls/tests/";
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const std::string empty = writeScript(dir, "empty.txt", "");
    struct Step
    {
        std::string in, out;
        const char* kind;
    };
    const Step steps[] = {
        {xlsTests + "data/cross_sheet_rules.xlsx", dir + "/package.xls", "xls"},
        {dir + "/package.xls", dir + "/again.xlsx", "xlsx"},
        {dir + "/package.xls", dir + "/again.xls", nullptr},
        {xlsTests + "data/cross_sheet_rules.xls", dir + "/office.xlsx", "xlsx"},
    };
    std::vector<std::string> args = {ZV_PYTHON, xlsTests + "validation_lists.py", "--rules"};
    for (const Step& step : steps)
    {
        std::vector<std::string> edit = {"sheet-edit", step.in, step.out, empty};
        if (step.kind)
            edit.insert(edit.end(), {"--as", step.kind});
        const HostResult r = runHost(edit);
        ASSERT_EQ(r.status, 0) << step.out << r.err;
        EXPECT_EQ(r.err, "") << step.out;
        args.push_back(step.out);
    }
    const HostResult read = runProgram(args[0], std::vector<std::string>(args.begin() + 1, args.end()));
    ASSERT_EQ(read.status, 0) << read.err;
    const std::string rules = ": A Z B\n"
                              "A!C3 $B.$A$1:$A$3\n"
                              "A!F6 check WHOLE LESS $Z.B2\n"
                              "A rule A.C5:C6 FORMULA COUNTIF($B.$A$1:$A$3,C5)>0\n"
                              "A rule A.D5:E6 FORMULA D5>$Z.C4\n"
                              "A rule A.F5 GREATER $Z.$A$1\n"
                              "B!C3 $B.$A$1:$A$3\n";
    EXPECT_EQ(read.out, "package.xls" + rules + "again.xlsx" + rules + "again.xls" + rules +
                            "office.xlsx: A Z B\nA!C3 $B.$A$1:$A$3\nB!C3 $B.$A$1:$A$3\n");
}

// The same checks and rules after the sheets they read, and their own, were
// edited or renamed, saved from both kinds as both kinds: they read the
// cells they read before, by the sheets' new names. Saved from the other
// kind they kept the old rows and names (the .xls save then lost the check
// and the rules naming a renamed sheet), and an .xls's own records moved a
// relative reference to another sheet as if it named its cells, reading
// C5 or #REF! for B4.
TEST(SheetEdit, ChecksAndRulesFollowTheSheetsTheyRead)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string xlsTests = ZV_SOURCE_DIR "/engines/spreadsheet/xls/tests/";
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const std::string package = xlsTests + "data/cross_sheet_rules.xlsx", xls = dir + "/package.xls";
    const HostResult made = runHost({"sheet-edit", package, xls, writeScript(dir, "empty.txt", ""), "--as", "xls"});
    ASSERT_EQ(made.status, 0) << made.err;
    struct Case
    {
        const char* name;
        const char* script;
        const char* listing;
    };
    const Case cases[] = {
        {"edited", "sheet activate 1\nselect 1:2\ninsert-rows before\nsheet activate 0\nselect 1:1\n"
                   "insert-rows before\nselect A:A\ninsert-cols before\n",
         ": A Z B\nA!D4 $B.$A$1:$A$3\nA!G7 check WHOLE LESS $Z.B4\n"
         "A rule A.D6:D7 FORMULA COUNTIF($B.$A$1:$A$3,D6)>0\nA rule A.E6:F7 FORMULA E6>$Z.C6\n"
         "A rule A.G6 GREATER $Z.$A$3\nB!C3 $B.$A$1:$A$3\n"},
        {"renamed", "sheet rename 1 Zed\nsheet rename 2 Bee\n",
         ": A Zed Bee\nA!C3 $Bee.$A$1:$A$3\nA!F6 check WHOLE LESS $Zed.B2\n"
         "A rule A.C5:C6 FORMULA COUNTIF($Bee.$A$1:$A$3,C5)>0\nA rule A.D5:E6 FORMULA D5>$Zed.C4\n"
         "A rule A.F5 GREATER $Zed.$A$1\nBee!C3 $Bee.$A$1:$A$3\n"},
    };
    std::vector<std::string> args = {ZV_PYTHON, xlsTests + "validation_lists.py", "--rules"};
    std::string expected;
    for (const Case& c : cases)
    {
        const std::string script = writeScript(dir, std::string(c.name) + ".txt", c.script);
        for (const std::string& in : {package, xls})
            for (const char* kind : {"xls", "xlsx"})
            {
                const std::string name = std::string(c.name) + "-" + (in == xls ? "xls" : "xlsx") + "." + kind;
                const HostResult r = runHost({"sheet-edit", in, dir + "/" + name, script, "--as", kind});
                ASSERT_EQ(r.status, 0) << name << r.err;
                EXPECT_EQ(r.err, "") << name;
                args.push_back(dir + "/" + name);
                expected += name + c.listing;
            }
    }
    const HostResult read = runProgram(args[0], std::vector<std::string>(args.begin() + 1, args.end()));
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, expected);
}

// The series of the charts carried from the file (an .xls and a package,
// an .xls saved as a package and a package saved as an .xls) follow the
// cells they read when rows or columns of that sheet are inserted or
// deleted, from a chart on the same sheet and from one on another sheet
// (after a sheet before them was removed too); the save carried their link
// formulas as read, so the charts drew the cells now in the old places.
TEST(SheetEdit, ChartSeriesFollowTheCellsTheyRead)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string xlsTests = ZV_SOURCE_DIR "/engines/spreadsheet/xls/tests/";
    struct Case
    {
        const char* name;
        const char* script;
        const char* areas; // of both charts
    };
    const Case cases[] = {
        {"rows", "sheet activate 1\nselect 1:1\ninsert-rows before\n", "Data!A2:B5"},
        {"deleted", "sheet activate 1\nselect 2:2\ndelete-rows\n", "Data!A1:B3"},
        {"columns", "sheet activate 1\nselect A:A\ninsert-cols before\n", "Data!B1:C4"},
        {"removed", "sheet remove 0\nsheet activate 0\nselect 1:2\ninsert-rows before\n", "Data!A3:B6"},
        {"elsewhere", "sheet activate 2\nselect 1:3\ninsert-rows before\n", "Data!A1:B4"},
        {"gone", "sheet activate 1\nselect 1:4\ndelete-rows\n", "none"},
    };
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    std::vector<std::string> args = {ZV_PYTHON, xlsTests + "chart_ranges.py"};
    std::string expected;
    // The source's kind and the saved one's.
    const std::pair<const char*, const char*> kinds[] = {
        {".xls", ".xls"}, {".xlsx", ".xlsx"}, {".xls", ".xlsx"}, {".xlsx", ".xls"}};
    for (const auto& kind : kinds)
        for (const Case& c : cases)
        {
            const std::string from = std::string("-from-") + (kind.first + 1);
            const std::string name = std::string(c.name) + (kind.first == kind.second ? "" : from) + kind.second;
            const std::string out = dir + "/" + name;
            const HostResult r = runHost({"sheet-edit", xlsTests + "data/charts" + kind.first, out,
                                          writeScript(dir, std::string(c.name) + ".txt", c.script), "--as",
                                          kind.second + 1});
            ASSERT_EQ(r.status, 0) << name << r.err;
            args.push_back(out);
            expected += name + ": " + (std::string(c.name) == "removed" ? "" : "First ") + "Data Other\nData chart " +
                        c.areas + "\nOther chart " + c.areas + "\n";
        }
    const HostResult read = runProgram(args[0], std::vector<std::string>(args.begin() + 1, args.end()));
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, expected);
}

// The form controls carried from an .xls (a check box and a list box on
// Data, a list box on Other reading Data) keep their linked cells and listed
// ranges on the cells they named through rows and columns inserted or
// deleted and sheets renamed or moved, as LibreOffice's own edits of the
// file do; the save carried the controls' formulas as read, so they named
// the cells now in the old places. A linked cell the edit deletes reads
// #REF! (LibreOffice's own edit leaves its link on the old address), and an
// undone edit saves the file unedited.
TEST(SheetEdit, ControlsFollowTheirLinkedCellsAndLists)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string xlsTests = ZV_SOURCE_DIR "/engines/spreadsheet/xls/tests/";
    struct Case
    {
        const char* name;
        const char* script;
        const char* listing;
    };
    const Case cases[] = {
        {"rows", "sheet activate 0\nselect 3:4\ninsert-rows before\n",
         "Data Other\nData Check link=Data!D7\nData List link=Data!D9 list=Data!A2:A8\n"
         "Other OtherList link=Data!C10 list=Data!A5:A11\n"},
        {"columns", "sheet activate 0\nselect A:A\ninsert-cols before\n",
         "Data Other\nData Check link=Data!E5\nData List link=Data!E7 list=Data!B2:B6\n"
         "Other OtherList link=Data!D8 list=Data!B3:B9\n"},
        {"deleted", "sheet activate 0\nselect 2:3\ndelete-rows\n",
         "Data Other\nData Check link=Data!D3\nData List link=Data!D5 list=Data!A2:A4\n"
         "Other OtherList link=Data!C6 list=Data!A2:A7\n"},
        {"linkgone", "sheet activate 0\nselect 5:5\ndelete-rows\n",
         "Data Other\nData Check\nData List link=Data!D6 list=Data!A2:A5\n"
         "Other OtherList link=Data!C7 list=Data!A3:A8\n"},
        {"renamed", "sheet rename 0 Zed\nsheet activate 0\nselect 1:1\ninsert-rows before\n",
         "Zed Other\nZed Check link=Zed!D6\nZed List link=Zed!D8 list=Zed!A3:A7\n"
         "Other OtherList link=Zed!C9 list=Zed!A4:A10\n"},
        {"moved", "sheet move 0 1\nsheet activate 1\nselect 1:1\ninsert-rows before\n",
         "Other Data\nOther OtherList link=Data!C9 list=Data!A4:A10\n"
         "Data Check link=Data!D6\nData List link=Data!D8 list=Data!A3:A7\n"},
    };
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const std::string source = xlsTests + "data/controls.xls";
    std::vector<std::string> args = {ZV_PYTHON, xlsTests + "control_links.py"};
    std::string expected;
    for (const Case& c : cases)
    {
        const std::string out = dir + "/" + c.name + ".xls";
        const HostResult r =
            runHost({"sheet-edit", source, out, writeScript(dir, std::string(c.name) + ".txt", c.script)});
        ASSERT_EQ(r.status, 0) << c.name << r.err;
        args.push_back(out);
        expected += std::string(c.name) + ".xls: " + c.listing;
    }
    const HostResult read = runProgram(args[0], std::vector<std::string>(args.begin() + 1, args.end()));
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, expected);

    const HostResult plain = runHost({"sheet-edit", source, dir + "/plain.xls", writeScript(dir, "none.txt", "")});
    const HostResult undone =
        runHost({"sheet-edit", source, dir + "/undone.xls",
                 writeScript(dir, "undo.txt", "select 1:2\ninsert-rows before\nselect B:B\ndelete-cols\nundo\nundo\n")});
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(undone.status, 0) << undone.err;
    EXPECT_EQ(zvtest::readFile(dir + "/plain.xls"), zvtest::readFile(dir + "/undone.xls"));
}

// The newer conditional formats and ignored errors of an .xls that the
// engine does not read (a CONDFMT12 over B2:B4 and B6:B7 with a CF12 rule
// $C$3>15 and a CFEX extension; a FEAT of ignored errors over B2:B3 and
// D1:D9) are carried as read; they now move with the rows and columns
// inserted and deleted: the areas follow their cells (one deleted whole
// goes, the bounds and the headers' areas are those left), the rule's
// reference too (#REF! when deleted), and a format deleted whole leaves with
// its rule and extension, ignored errors with no area left go. They kept
// the old cells, formatting others.
TEST(SheetEdit, NewerConditionalFormatsFollowTheirCells)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit-cf12");
    const std::string source = ZV_SOURCE_DIR "/engines/spreadsheet/xls/tests/data/newer_formats.xls";
    // Each record's areas as rows and columns from 0, and the rule's
    // formula tokens.
    const char* const listing =
        "import olefile, struct, sys\n"
        "s = olefile.OleFileIO(sys.argv[1]).openstream('Workbook').read()\n"
        "area = lambda b, at: '%d-%d/%d-%d' % struct.unpack_from('<4H', b, at)\n"
        "at = 0\n"
        "while at + 4 <= len(s):\n"
        "    t, n = struct.unpack_from('<HH', s, at); b = s[at + 4:at + 4 + n]; at += 4 + n\n"
        "    if t == 0x879:\n"
        "        c = struct.unpack_from('<H', b, 24)[0]\n"
        "        print('format', area(b, 4), area(b, 16), ' '.join(area(b, 26 + 8 * i) for i in range(c)))\n"
        "    if t == 0x87A:\n"
        "        print('rule', area(b, 4), b[24:24 + struct.unpack_from('<H', b, 14)[0]].hex())\n"
        "    if t == 0x87B:\n"
        "        print('extension', area(b, 4))\n"
        "    if t == 0x868 and struct.unpack_from('<H', b, 12)[0] == 3:\n"
        "        c = struct.unpack_from('<H', b, 19)[0]\n"
        "        print('ignored', ' '.join(area(b, 27 + 8 * i) for i in range(c)), b[27 + 8 * c:].hex())\n";
    struct Case
    {
        const char* name;
        const char* script;
        const char* records;
    };
    const Case cases[] = {
        {"none", "", "format 1-6/1-1 1-6/1-1 1-3/1-1 5-6/1-1\nrule 1-6/1-1 24020002001e0f000d\nextension 1-6/1-1\n"
                     "ignored 1-2/1-1 0-8/3-3 08000000\n"},
        {"above", "select 1:1\ninsert-rows before\n",
         "format 2-7/1-1 2-7/1-1 2-4/1-1 6-7/1-1\nrule 2-7/1-1 24030002001e0f000d\nextension 2-7/1-1\n"
         "ignored 2-3/1-1 1-9/3-3 08000000\n"},
        {"inside", "select 4:5\ninsert-rows before\n",
         "format 1-8/1-1 1-8/1-1 1-5/1-1 7-8/1-1\nrule 1-8/1-1 24020002001e0f000d\nextension 1-8/1-1\n"
         "ignored 1-2/1-1 0-10/3-3 08000000\n"},
        {"columns", "select A:A\ninsert-cols before\n",
         "format 1-6/2-2 1-6/2-2 1-3/2-2 5-6/2-2\nrule 1-6/2-2 24020003001e0f000d\nextension 1-6/2-2\n"
         "ignored 1-2/2-2 0-8/4-4 08000000\n"},
        {"area deleted", "select 2:4\ndelete-rows\n",
         "format 2-3/1-1 2-3/1-1 2-3/1-1\nrule 2-3/1-1 2a020002001e0f000d\nextension 2-3/1-1\n"
         "ignored 0-5/3-3 08000000\n"},
        {"column deleted", "select B:B\ndelete-cols\n", "ignored 0-8/2-2 08000000\n"},
        {"all deleted", "select 1:9\ndelete-rows\n", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string out = dir + "/" + c.name + ".xls";
        const HostResult r = runHost({"sheet-edit", source, out, writeScript(dir, std::string(c.name) + ".txt", c.script)});
        ASSERT_EQ(0, r.status) << r.err;
        const HostResult listed = runProgram(ZV_PYTHON, {"-c", listing, out});
        ASSERT_EQ(0, listed.status) << listed.err;
        EXPECT_EQ(c.records, listed.out);
    }
}

TEST(SheetEdit, ScreenCallsOnAndOffTheQueue)
{
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const std::string script = writeScript(
        dir, "trace.txt",
        "trace on\nactive B2\ntype 5\nselect B2:C3\ntrace off\nqueue on\ntrace on\ntype 6\nundo\ntrace off\nstate\n");
    const HostResult r = runHost({"sheet-edit", "new", "-", script});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              // On the main thread: waits run at once, the rest on a later turn.
              "trace updateFormulaBar main\ntrace updateFontPicker main\ntrace updateAlignmentComponent main\n"
              "trace sheetView.invalidateCache main\ntrace registerUndoOperation main <- main posted\n"
              "trace updateFormulaBar main <- main posted\ntrace sheetView.invalidate main <- main posted\n"
              "trace updateFormulaBar main\ntrace updateFontPicker main\ntrace sheetView.selectionDidChanged main\n"
              "trace sheetView.selectionInvalidate main <- main posted\n"
              // From the queue: every call still runs on the main thread.
              "trace registerUndoOperation main <- queue posted\ntrace updateFormulaBar main <- queue waited\n"
              "trace sheetView.invalidateCache main <- queue waited\ntrace sheetView.invalidate main <- queue waited\n"
              "trace updateFormulaBar main <- queue waited\ntrace updateFontPicker main <- queue waited\n"
              "trace updateAlignmentComponent main <- queue waited\ntrace updateFormulaBar main <- queue waited\n"
              "trace updateFontPicker main <- queue waited\ntrace sheetView.selectionDidChanged main <- queue waited\n"
              "trace sheetView.selectionInvalidate main <- queue waited\n"
              "trace sheetView.scrollToActiveCellIfNeeded main <- queue posted\n"
              "trace updateFormulaBar main <- queue waited\ntrace sheetView.invalidateCache main <- queue waited\n"
              "trace sheetView.invalidate main <- queue waited\n"
              "active B2 sheet 0\nselection B2:C3\ndirty yes\nundo yes redo yes\n"
              "commands 51 on 52 on 53 on 54 on 61 off 62 off 81 on 82 on\n");
}

TEST(SheetEdit, BadScriptsAndRefusals)
{
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const std::string out = dir + "/out.xls";
    const struct
    {
        const char* script;
        const char* message;
    } cases[] = {
        {"select IW1\n", "2: select: bad range (cells A1 to IV65536)"},
        {"select A65537\n", "2: select: bad range (cells A1 to IV65536)"},
        {"select A1:IV65537\n", "2: select: bad range (cells A1 to IV65536)"},
        {"active A1:B2\n", "2: active: expects one cell"},
        {"wobble\n", "2: unknown command wobble"},
        {"fill 12345G\n", "2: fill: expects RRGGBB or none"},
        {"align middle top wrap\n", "2: align: expects H V wrap|nowrap"},
        {"col-width C 99999\n", "2: col-width: expects COL TWIPS (A to IV, 0 to 32767)"},
        {"type a\\q\n", "2: unknown escape \\q"},
        {"sheet remove 3\n", "2: sheet: no such sheet (the workbook has 1)"},
        {"sheet remove 0\n", "2: sheet: the last sheet cannot be removed"},
        {"clear everything\n", "2: clear: expects formats|contents|all"},
    };
    for (const auto& c : cases)
    {
        // The line before the bad one is good: nothing is saved all the same.
        const std::string script = writeScript(dir, "bad.txt", std::string("type 1\n") + c.script);
        const HostResult r = runHost({"sheet-edit", "new", out, script});
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_EQ(r.err, "zelvane: " + script + ":" + c.message + "\n") << c.script;
        struct stat st;
        EXPECT_NE(stat(out.c_str(), &st), 0) << c.script;
    }

    // Refused texts print the refusal and the script goes on: a formula
    // that does not parse, a text past the 32,767 characters of a cell.
    const std::string refusal = "The cell cannot take this content: check the formula.\n";
    const std::string refused = writeScript(
        dir, "refused.txt", "type =SUM(\nactive A2\ntype " + std::string(1 << 20, 'x') + "\nactive A3\ntype ok\n" +
                                "cells\n");
    HostResult r = runHost({"sheet-edit", "new", out, refused});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, refusal + refusal +
                         "A3\tfill FFFFFF top 0/0/000000 right 0/0/000000 bottom 0/0/000000 left 0/0/000000 font "
                         "\"Arial\" 200 color 000000 hor 0 ver 0 text \"ok\"\n"
                         "saved " + out + "\n");

    // Ten thousand undo and redo steps: the stacks keep fifteen edits.
    std::string many = "type 1\ntype 2\n";
    for (int i = 0; i < 5000; ++i)
        many += "undo\nredo\n";
    many += "state\n";
    r = runHost({"sheet-edit", "new", "-", writeScript(dir, "many.txt", many)});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("undo yes redo no\n"), std::string::npos) << r.out;

    // --as names one of the two kinds, after the script.
    const std::string usage = "zelvane: usage: zelvane sheet-edit IN|new OUT|- SCRIPT [--as xls|xlsx]\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"sheet-edit", "new", "-", refused, "--as", "csv"},
          std::vector<std::string>{"sheet-edit", "new", "-", refused, "--as"},
          std::vector<std::string>{"sheet-edit", "new", "-", refused, "--to", "xls"}})
    {
        r = runHost(args);
        EXPECT_EQ(r.status, 2) << args[4];
        EXPECT_EQ(r.err, usage) << args[4];
    }
    const std::string asXlsx = dir + "/as.xlsx";
    r = runHost({"sheet-edit", "new", asXlsx, refused, "--as", "xlsx"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(zvtest::readFile(asXlsx).compare(0, 2, "PK"), 0);

    // Whole columns offer no row insertion: the command is not fired.
    r = runHost({"sheet-edit", "new", "-", writeScript(dir, "off.txt", "select C:C\ninsert-rows before\n")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "command 51 is disabled\n");

    // Workbooks that cannot be edited end with one line, as sheet-cells
    // says it: missing, protected by a password, cut short, an empty zip.
    {
        std::ifstream in(kData + "cells.xls", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::ofstream(dir + "/cut.xls", std::ios::binary) << bytes.str().substr(0, 3000);
        std::ofstream(dir + "/empty.xlsx", std::ios::binary) << std::string("PK\x05\x06", 4) << std::string(18, '\0');
    }
    const std::string rc4 = ZV_SOURCE_DIR "/formats/storage/tests/data/office/rc4.xls";
    const std::string state = writeScript(dir, "state.txt", "state\n");
    const struct
    {
        std::string in;
        std::string message;
    } inputs[] = {
        {dir + "/missing.xls", "cannot open"},
        {rc4, "the workbook is protected by a password"},
        {dir + "/cut.xls", "cannot read (error 1006)"},
        {dir + "/empty.xlsx", "cannot read (error 1006)"},
    };
    for (const auto& c : inputs)
    {
        r = runHost({"sheet-edit", c.in, dir + "/edited.xls", state});
        EXPECT_EQ(r.status, 2) << c.in;
        EXPECT_EQ(r.out, "") << c.in;
        EXPECT_EQ(r.err, "zelvane: " + c.in + ": " + c.message + "\n");
        struct stat st;
        EXPECT_NE(stat((dir + "/edited.xls").c_str(), &st), 0) << c.in;
    }
}

// The array formulas a workbook holds as read (the engine keeps their text
// beside the cells) move with their cells when rows and columns are
// inserted or deleted, their ranges and references with them; a block whose
// anchor an edit deletes goes. They were once written at their old cells,
// where the moved cells no longer matched them, and lost.
TEST(SheetEdit, ArrayFormulasFollowInsertedAndDeletedLines)
{
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    struct Case
    {
        const char* edit;
        std::vector<std::string> arrays; // each anchor's cell, range and text, in order
    };
    const Case cases[] = {
        {"select 1:1\ninsert-rows before\n",
         {"C2 C2 SUM(A2:A4*B2:B4)", "D2 D2:D4 A2:A4*B2:B4", "E2 E2:F3 TRANSPOSE(A2:B3)", "H2 H2:H3 A2:A4&amp;&quot;x&quot;"}},
        {"select A:B\ninsert-cols before\n",
         {"E1 E1 SUM(C1:C3*D1:D3)", "F1 F1:F3 C1:C3*D1:D3", "G1 G1:H2 TRANSPOSE(C1:D2)", "J1 J1:J2 C1:C3&amp;&quot;x&quot;"}},
        {"select G:G\ndelete-cols\n",
         {"C1 C1:C1 SUM(A1:A3*B1:B3)", "D1 D1:D3 A1:A3*B1:B3", "E1 E1:F2 TRANSPOSE(A1:B2)", "G1 G1:G2 A1:A3&amp;&quot;x&quot;"}},
        {"select E:E\ndelete-cols\n",
         {"C1 C1:C1 SUM(A1:A3*B1:B3)", "D1 D1:D3 A1:A3*B1:B3", "G1 G1:G2 A1:A3&amp;&quot;x&quot;"}},
    };
    for (const Case& c : cases)
    {
        const std::string out = dir + "/moved.xlsx";
        const HostResult r = runHost({"sheet-edit", ZV_SOURCE_DIR "/openxml/xlsx/tests/data/arrays-lo.xlsx", out,
                                      writeScript(dir, "edit.txt", c.edit)});
        ASSERT_EQ(r.status, 0) << r.err;
        const HostResult part = runProgram("/usr/bin/unzip", {"-p", out, "xl/worksheets/sheet1.xml"});
        ASSERT_EQ(part.status, 0) << part.err;
        std::vector<std::string> arrays;
        const std::string& xml = part.out;
        for (size_t at = xml.find("t=\"array\""); at != std::string::npos; at = xml.find("t=\"array\"", at + 1))
        {
            const size_t cell = xml.rfind("<c r=\"", at);
            const size_t ref = xml.find("ref=\"", at);
            const size_t text = xml.find('>', at);
            const size_t end = xml.find("</f>", at);
            ASSERT_TRUE(cell != std::string::npos && ref != std::string::npos && end != std::string::npos) << xml;
            arrays.push_back(xml.substr(cell + 6, xml.find('"', cell + 6) - cell - 6) + " " +
                             xml.substr(ref + 5, xml.find('"', ref + 5) - ref - 5) + " " +
                             xml.substr(text + 1, end - text - 1));
        }
        EXPECT_EQ(arrays, c.arrays) << c.edit;
    }
}

// The array formulas and data tables of an .xls (kept as their ARRAY and
// TABLE records, their cells naming the anchor) move with their cells when
// rows and columns are put in or taken out, in the .xls saved and in an
// .xlsx: their anchors, ranges, references (also into the edited sheet from
// another one) and input cells. An edit once left the cells naming an
// anchor no ARRAY was written for (LibreOffice showed them empty) and the
// .xlsx without the formulas.
TEST(SheetEdit, XlsArrayFormulasAndDataTablesFollowInsertedAndDeletedLines)
{
    const std::string dir = zvtest::makeTempDir("zv-sheetedit-xlsarrays");
    const std::string arrays = ZV_SOURCE_DIR "/openxml/xlsx/tests/data/arrays-lo.xls";
    const std::string tables = ZV_SOURCE_DIR "/formats/excel/tests/data/kept_formulas.xls";
    struct Case
    {
        const std::string* file;
        const char* edit;
        std::vector<std::string> blocks; // each member cell and its text, in listing order
    };
    const Case cases[] = {
        {&arrays, "select 1:1\ninsert-rows before\n",
         {"Arrays!C2 {=SUM(A2:A4*B2:B4)}", "Arrays!D2 {=A2:A4*B2:B4}", "Arrays!E2 {=TRANSPOSE(A2:B3)}",
          "Arrays!F2 {=TRANSPOSE(A2:B3)}", "Arrays!H2 {=A2:A4&\"x\"}", "Arrays!D3 {=A2:A4*B2:B4}",
          "Arrays!E3 {=TRANSPOSE(A2:B3)}", "Arrays!F3 {=TRANSPOSE(A2:B3)}", "Arrays!H3 {=A2:A4&\"x\"}",
          "Arrays!D4 {=A2:A4*B2:B4}", "Other!A1 {=Arrays!A2:A3*2}", "Other!B1 {=SUM(Arrays!D2:D4)}",
          "Other!A2 {=Arrays!A2:A3*2}"}},
        {&arrays, "select A:B\ninsert-cols before\n",
         {"Arrays!E1 {=SUM(C1:C3*D1:D3)}", "Arrays!F1 {=C1:C3*D1:D3}", "Arrays!G1 {=TRANSPOSE(C1:D2)}",
          "Arrays!H1 {=TRANSPOSE(C1:D2)}", "Arrays!J1 {=C1:C3&\"x\"}", "Arrays!F2 {=C1:C3*D1:D3}",
          "Arrays!G2 {=TRANSPOSE(C1:D2)}", "Arrays!H2 {=TRANSPOSE(C1:D2)}", "Arrays!J2 {=C1:C3&\"x\"}",
          "Arrays!F3 {=C1:C3*D1:D3}", "Other!A1 {=Arrays!C1:C2*2}", "Other!B1 {=SUM(Arrays!F1:F3)}",
          "Other!A2 {=Arrays!C1:C2*2}"}},
        {&tables, "select 1:1\ninsert-rows before\nselect C:C\ninsert-cols before\n",
         {"Sheet1!E2 {=A2:B3*10}", "Sheet1!F2 {=A2:B3*10}", "Sheet1!E3 {=A2:B3*10}", "Sheet1!F3 {=A2:B3*10}",
          "Sheet1!H3 {=TABLE(,A2)}", "Sheet1!H4 {=TABLE(,A2)}", "Sheet1!H5 {=TABLE(,A2)}"}},
    };
    // The cells whose text is a block's, as a listing gives them.
    const auto blocks = [](const std::string& listing) {
        std::vector<std::string> out;
        std::istringstream lines(listing);
        for (std::string line; std::getline(lines, line);)
        {
            const size_t text = line.rfind('\t');
            if (text != std::string::npos && line.compare(text + 1, 2, "{=") == 0)
                out.push_back(line.substr(0, line.find('\t')) + " " + line.substr(text + 1));
        }
        return out;
    };
    for (const Case& c : cases)
    {
        const std::string script = writeScript(dir, "edit.txt", c.edit);
        for (const char* kind : {"xls", "xlsx"})
        {
            const std::string out = dir + "/moved." + kind;
            const HostResult r = runHost({"sheet-edit", *c.file, out, script, "--as", kind});
            ASSERT_EQ(r.status, 0) << r.err;
            const HostResult listed = runHost({std::string(kind) + "-open", out});
            ASSERT_EQ(listed.status, 0) << listed.err;
            EXPECT_EQ(c.blocks, blocks(listed.out)) << c.edit << " as " << kind << "\n" << listed.out;
        }
    }
}

// The cells of array formulas follow the cells they read: an edit
// of an input recalculates them on the screen and in the saved file, of
// either kind, with the values LibreOffice computes after the same edit.
// Their cached values never changed once (D3 kept 90 after A3 became 7).
TEST(SheetEdit, ArrayFormulasFollowTheirInputs)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit-arrays");
    const std::string data = ZV_SOURCE_DIR "/openxml/xlsx/tests/data/";
    struct Case
    {
        const char* file;
        const char* edit; // the script's edits, then LibreOffice's
        std::vector<std::string> checks;
        const char* shown; // the cells listed after the edit
        std::vector<const char*> kinds = {"xls", "xlsx"}; // saved as
    };
    const Case cases[] = {
        // Element by element (D1:D3, H1:H2), summed in one cell (C1), over
        // another sheet (Other!A1:A2, and B1 summing an array's cells). The
        // engine does not calculate TRANSPOSE: E1:F2 keeps its values, its
        // inputs left alone.
        {"arrays-lo.xls", "active A3\ntype 7\nactive B3\ntype 100\ncells A1:H3\nsheet activate 1\ncells A1:B2\n",
         {"set:A3:7", "set:B3:100"},
         "1 10 750 10 1 2 11 1x 2 20 40 10 20 22 2x 7 100 700 107 2 750 4 "},
        // An .xlsx's TRANSPOSE, whose text the engine does not compile,
        // goes into an .xls as its values only.
        {"arrays-lo.xlsx", "active A3\ntype 7\nactive B3\ntype 100\ncells A1:H3\nsheet activate 1\ncells A1:B2\n",
         {"set:A3:7", "set:B3:100"},
         "1 10 750 10 1 2 11 1x 2 20 40 10 20 22 2x 7 100 700 107 2 750 4 ",
         {"xlsx"}},
        // IF over an array, element by element (B1:B4) and summed (C1).
        {"arrays-if-lo.xls", "active A1\ntype 4\nactive A2\ntype 2\ncells A1:C4\n", {"set:A1:4", "set:A2:2"},
         "4 40 15 2 -1 3 30 8 80 "},
        {"arrays-if-lo.xlsx", "active A1\ntype 4\nactive A2\ntype 2\ncells A1:C4\n", {"set:A1:4", "set:A2:2"},
         "4 40 15 2 -1 3 30 8 80 "},
    };
    for (const Case& c : cases)
        for (const char* kind : c.kinds)
        {
            const std::string out = dir + "/edited." + kind;
            const HostResult r =
                runHost({"sheet-edit", data + c.file, out, writeScript(dir, "edit.txt", c.edit), "--as", kind});
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(c.shown, cellTexts(r.out)) << c.file << " as " << kind;
            const std::string log = out + ".check";
            std::vector<std::string> args = {ZV_PYTHON, kData + "sheet_edit_check.py", "edits", data + c.file, out};
            args.insert(args.end(), c.checks.begin(), c.checks.end());
            EXPECT_EQ(0, zvtest::runCommand(args, log)) << c.file << " as " << kind << "\n" << zvtest::readFile(log);
            EXPECT_NE(zvtest::readFile(log).find(" cells compared"), std::string::npos) << zvtest::readFile(log);
        }
}

// The defined names a workbook holds as read follow its sheets: a name
// local to a sheet counts the sheet's new place after sheets are added or
// moved and goes with a removed sheet, and a name whose formula names a
// renamed or removed sheet says so. They were once written as read, local
// to whatever sheet came to stand at the place read (or past the last one)
// and naming sheets no longer there.
TEST(SheetEdit, DefinedNamesFollowTheirSheets)
{
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    // names-lo.xlsx: First and 'Second Sheet'; as "SHEET NAME TEXT", the
    // sheet a local name's place in the list written ("-": the workbook's).
    const std::vector<std::string> read = {
        "0 _xlnm.Print_Area First!$A$1:$C$5", "0 _xlnm.Print_Titles First!$1:$1",
        "1 _xlnm.Print_Titles &apos;Second Sheet&apos;!$A:$A", "- Rates First!$A$2:$A$4", "- Tax 0.2",
        "1 Local &apos;Second Sheet&apos;!$B$1"};
    struct Case
    {
        const char* edit;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"select A1\n", read},
        {"sheet move 0 1\n",
         {"1 _xlnm.Print_Area First!$A$1:$C$5", "1 _xlnm.Print_Titles First!$1:$1",
          "0 _xlnm.Print_Titles &apos;Second Sheet&apos;!$A:$A", "- Rates First!$A$2:$A$4", "- Tax 0.2",
          "0 Local &apos;Second Sheet&apos;!$B$1"}},
        {"sheet add New\nsheet move 2 0\n",
         {"1 _xlnm.Print_Area First!$A$1:$C$5", "1 _xlnm.Print_Titles First!$1:$1",
          "2 _xlnm.Print_Titles &apos;Second Sheet&apos;!$A:$A", "- Rates First!$A$2:$A$4", "- Tax 0.2",
          "2 Local &apos;Second Sheet&apos;!$B$1"}},
        {"sheet remove 0\n",
         {"0 _xlnm.Print_Titles &apos;Second Sheet&apos;!$A:$A", "- Rates #REF!", "- Tax 0.2",
          "0 Local &apos;Second Sheet&apos;!$B$1"}},
        {"sheet move 1 0\nsheet rename 0 Moved\n",
         {"1 _xlnm.Print_Area First!$A$1:$C$5", "1 _xlnm.Print_Titles First!$1:$1", "0 _xlnm.Print_Titles Moved!$A:$A",
          "- Rates First!$A$2:$A$4", "- Tax 0.2", "0 Local Moved!$B$1"}},
    };
    for (const Case& c : cases)
    {
        const std::string out = dir + "/names.xlsx";
        const HostResult r = runHost({"sheet-edit", ZV_SOURCE_DIR "/openxml/xlsx/tests/data/names-lo.xlsx", out,
                                      writeScript(dir, "edit.txt", c.edit)});
        ASSERT_EQ(r.status, 0) << r.err;
        const HostResult part = runProgram("/usr/bin/unzip", {"-p", out, "xl/workbook.xml"});
        ASSERT_EQ(part.status, 0) << part.err;
        std::vector<std::string> names;
        const std::string& xml = part.out;
        auto attribute = [&xml](size_t from, size_t to, const std::string& name) {
            const size_t at = xml.find(" " + name + "=\"", from);
            if (at == std::string::npos || at > to)
                return std::string("-");
            const size_t start = at + name.size() + 3;
            return xml.substr(start, xml.find('"', start) - start);
        };
        for (size_t at = xml.find("<definedName "); at != std::string::npos; at = xml.find("<definedName ", at + 1))
        {
            const size_t text = xml.find('>', at);
            const size_t end = xml.find("</definedName>", at);
            ASSERT_TRUE(text != std::string::npos && end != std::string::npos) << xml;
            names.push_back(attribute(at, text, "localSheetId") + " " + attribute(at, text, "name") + " " +
                            xml.substr(text + 1, end - text - 1));
        }
        EXPECT_EQ(names, c.names) << c.edit;
    }
}

// Unions, array constants and error literals typed into a cell are
// calculated, saved as .xls and .xlsx, and read there by openpyxl and by
// LibreOffice, whose own recalculation gives the same values (an error
// inside an .xlsx array constant LibreOffice reads as Err:539, its mark for
// an array element it does not take; its .xls reading has the error). They
// were refused as formulas.
TEST(SheetEdit, TypedUnionsArraysAndErrorsSaveAndReadBack)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const std::string script =
        writeScript(dir, "literals.txt",
                    "active A1\ntype 1\nactive A2\ntype 2\nactive B3\ntype 40\nactive D4\ntype 300\n"
                    "active E1\ntype =SUM((A1:A2,B3),D4)\nactive E2\ntype =SUM({1,2;3,-4.5})\n"
                    "active E3\ntype =IF(A1,#N/A,1)\nactive E4\ntype =ISNA(E3)\n"
                    "active E5\ntype =INDEX({1,\"x\";TRUE,#DIV/0!},2,2)\nactive E6\ntype =COUNT((A1:B3,D4))\n"
                    "cells E1:E6\n");
    const std::string xls = dir + "/literals.xls", xlsx = dir + "/literals.xlsx";
    for (const std::string& out : {xls, xlsx})
    {
        const HostResult r = runHost({"sheet-edit", "new", out, script});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ("343 1.5 #N/A TRUE #DIV/0! 4 ", cellTexts(r.out)) << out;
    }
    const HostResult read =
        runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/tools/zelvane/tests/lo_formula_cells.py", xls, xlsx});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ("== literals.xls\n"
              "E1 =SUM((A1:A2~B3);D4) = 343\n"
              "E2 =SUM({1;2|3;-4.5}) = 1.5\n"
              "E3 =IF(A1;NA();1) = #N/A\n"
              "E4 =ISNA(E3) = 1\n"
              "E5 =INDEX({1;\"x\"|TRUE;#DIV/0!};2;2) = #DIV/0!\n"
              "E6 =COUNT((A1:B3~D4)) = 4\n"
              "== literals.xlsx\n"
              "E1 =SUM((A1:A2~B3);D4) = 343\n"
              "E2 =SUM({1;2|3;-4.5}) = 1.5\n"
              "E3 =IF(A1;#N/A;1) = #N/A\n"
              "E4 =ISNA(E3) = TRUE\n"
              "E5 =INDEX({1;\"x\"|TRUE;#DIV/0!};2;2) = Err:539\n"
              "E6 =COUNT((A1:B3~D4)) = 4\n"
              "E1 openpyxl =SUM((A1:A2,B3),D4)\n"
              "E2 openpyxl =SUM({1,2;3,-4.5})\n"
              "E3 openpyxl =IF(A1,#N/A,1)\n"
              "E4 openpyxl =ISNA(E3)\n"
              "E5 openpyxl =INDEX({1,\"x\";TRUE,#DIV/0!},2,2)\n"
              "E6 openpyxl =COUNT((A1:B3,D4))\n",
              read.out);
}

// Unions of references on different sheets typed into cells are calculated
// by the functions that take references, saved as .xls and .xlsx (xlrd reads
// the tokens, openpyxl the text), calculated again when the saved file is
// read and a part is edited, and LibreOffice's own recalculation gives the
// same values. They gave #VALUE!.
TEST(SheetEdit, UnionsAcrossSheetsSaveAndRecalculate)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const std::string script = writeScript(
        dir, "unions.txt",
        "sheet add Two\nsheet add Three\nsheet activate 1\nactive A1\ntype 1\nsheet activate 2\nactive A1\n"
        "type 1000\nsheet activate 0\nactive A2\ntype 7\nactive E1\ntype =SUM((Two!A1,Three!A1))\n"
        "active E2\ntype =COUNT((Two!A1,Three!A1:B1,A2))\nactive E3\ntype =AVERAGE((Two!A1,Three!A1))\n"
        "active E4\ntype =MAX((Two!A1,Three!A1),A2)\nactive E5\ntype =MIN((Three!A1,Two!A1))\ncells E1:E5\n");
    const std::string edit =
        writeScript(dir, "edit.txt", "sheet activate 2\nactive A1\ntype 10\nsheet activate 0\ncells E1:E5\n");
    const auto values = [](const std::string& out) {
        std::string shown;
        for (size_t at = out.find(" text \""); at != std::string::npos; at = out.find(" text \"", at + 1))
            shown += out.substr(at + 7, out.find('"', at + 7) - at - 7) + " ";
        return shown;
    };
    const std::string xls = dir + "/unions.xls", xlsx = dir + "/unions.xlsx";
    for (const std::string& out : {xls, xlsx})
    {
        const HostResult r = runHost({"sheet-edit", "new", out, script});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ("1001 3 500.5 1000 1 ", values(r.out)) << out;
        const HostResult again = runHost({"sheet-edit", out, "-", edit});
        ASSERT_EQ(again.status, 0) << again.err;
        EXPECT_EQ("11 3 5.5 10 1 ", values(again.out)) << out;
    }

    // The .xls tokens as xlrd reads them (it cannot decompile a relative
    // cell inside a union, its own fault: LibreOffice reads E2 below).
    const HostResult cells = runHost({"xls-cells", xls});
    ASSERT_EQ(cells.status, 0) << cells.err;
    std::string tokens = xls + "\n";
    std::istringstream lines(cells.out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("0\t", 0) == 0 && line.find(" =") != std::string::npos)
            tokens += line.substr(line.find(" =") + 2) + "\n";
    const std::string listed = writeScript(dir, "tokens.txt", tokens);
    const HostResult decompiled = runProgram(
        ZV_PYTHON, {ZV_SOURCE_DIR "/engines/spreadsheet/formula/tests/check_decompile.py", listed});
    ASSERT_EQ(decompiled.status, 0) << decompiled.err;
    EXPECT_EQ("SUM(Two!A1:A1,Three!A1:A1)\nERROR\nAVERAGE(Two!A1:A1,Three!A1:A1)\n"
              "MAX(Two!A1:A1,Three!A1:A1,A2)\nMIN(Three!A1:A1,Two!A1:A1)\n",
              decompiled.out);

    const HostResult read =
        runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/tools/zelvane/tests/lo_formula_cells.py", xls, xlsx});
    ASSERT_EQ(read.status, 0) << read.err;
    const std::string lo = "E1 =SUM(($Two.A1~$Three.A1)) = 1001\n"
                           "E2 =COUNT(($Two.A1~$Three.A1:B1~A2)) = 3\n"
                           "E3 =AVERAGE(($Two.A1~$Three.A1)) = 500.5\n"
                           "E4 =MAX(($Two.A1~$Three.A1);A2) = 1000\n"
                           "E5 =MIN(($Three.A1~$Two.A1)) = 1\n";
    EXPECT_EQ("== unions.xls\n" + lo + "== unions.xlsx\n" + lo +
                  "E1 openpyxl =SUM((Two!A1,Three!A1))\n"
                  "E2 openpyxl =COUNT((Two!A1,Three!A1:B1,A2))\n"
                  "E3 openpyxl =AVERAGE((Two!A1,Three!A1))\n"
                  "E4 openpyxl =MAX((Two!A1,Three!A1),A2)\n"
                  "E5 openpyxl =MIN((Three!A1,Two!A1))\n",
              read.out);
}

// Sheets named like a cell, an R1C1 reference, a truth value or a number are
// quoted in the formula text of cells and defined names (they were written
// bare, which Excel reads as references); a span of such sheets as Excel
// writes it ('First:Last'!) is read, and so is a bare name typed before "!".
// openpyxl reads the texts; LibreOffice the values, but not a quoted span,
// its own limit (it gives #NAME? for every quoted span in an .xlsx).
TEST(SheetEdit, SheetNamesLikeReferencesAreQuotedInXlsxFormulas)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const std::string in = dir + "/names-in.xlsx", out = dir + "/names.xlsx";
    const HostResult made = runProgram(
        ZV_PYTHON, {"-c",
                    "import sys, openpyxl\n"
                    "from openpyxl.workbook.defined_name import DefinedName\n"
                    "wb = openpyxl.Workbook()\n"
                    "ws = wb.active\n"
                    "ws.title = 'Main'\n"
                    "for name, value in [('A1', 1), ('R1C1', 20), ('TRUE', 300), ('2024', 4000)]:\n"
                    "    wb.create_sheet(name)['B2'] = value\n"
                    "ws['A1'] = \"='A1'!B2+'2024'!B2\"\n"
                    "ws['A2'] = \"=SUM('A1:TRUE'!B2)\"\n"
                    "ws['A3'] = '=Total*2'\n"
                    "wb.defined_names.append(DefinedName('Total', attr_text=\"'R1C1'!$B$2\"))\n"
                    "wb.save(sys.argv[1])\n",
                    in});
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string script = writeScript(dir, "names.txt", "active A4\ntype =TRUE!B2+A1!B2\ncells A1:A4\n");
    const HostResult r = runHost({"sheet-edit", in, out, script});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string values;
    for (size_t at = r.out.find(" text \""); at != std::string::npos; at = r.out.find(" text \"", at + 1))
        values += r.out.substr(at + 7, r.out.find('"', at + 7) - at - 7) + " ";
    EXPECT_EQ("4001 321 40 301 ", values);

    const HostResult texts = runProgram(
        ZV_PYTHON, {"-c",
                    "import sys, openpyxl\n"
                    "wb = openpyxl.load_workbook(sys.argv[1])\n"
                    "for row in wb['Main'].iter_rows():\n"
                    "    for cell in row:\n"
                    "        print(cell.coordinate, cell.value)\n"
                    "print('Total', wb.defined_names['Total'].attr_text)\n",
                    out});
    ASSERT_EQ(texts.status, 0) << texts.err;
    EXPECT_EQ("A1 ='A1'!B2+'2024'!B2\nA2 =SUM('A1:TRUE'!B2:B2)\nA3 =Total*2\nA4 ='TRUE'!B2+'A1'!B2\n"
              "Total 'R1C1'!$B$2\n",
              texts.out);
    const HostResult lo = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/tools/zelvane/tests/lo_formula_cells.py", out});
    ASSERT_EQ(lo.status, 0) << lo.err;
    EXPECT_EQ("== names.xlsx\n"
              "A1 =$A1.B2+$'2024'.B2 = 4001\n"
              "A2 =SUM('a1:true'!b2:b2) = #NAME?\n"
              "A3 =Total*2 = 40\n"
              "A4 =$TRUE.B2+$A1.B2 = 301\n",
              lo.out.substr(0, lo.out.find("A1 openpyxl")));
}

// A sheet's rename reaches the texts given to INDIRECT at once, in the
// editor as in the saved file: the old name no longer resolves (#REF!), the
// new one does, and what reads them follows. They once kept the old sheet's
// value until the next edit.
TEST(SheetEdit, RenamedSheetReachesIndirectTextsAtOnce)
{
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const std::string script = writeScript(dir, "rename.txt",
                                           "sheet add Data\nsheet activate 1\nactive A1\ntype 5\nsheet activate 0\n"
                                           "active A1\ntype =INDIRECT(\"Data!A1\")\nactive A2\n"
                                           "type =INDIRECT(\"Facts!A1\")*2\nactive A3\ntype =A1+A2\n"
                                           "sheet rename 1 Facts\ncells A1:A3\n");
    const HostResult r = runHost({"sheet-edit", "new", "-", script});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ("#REF! 10 #REF! ", cellTexts(r.out)) << r.out;
}

// A link to a place on a sheet ('Sheet 2'!A1) names the sheet by its new
// name once the sheet is renamed, in quotes where the name needs them, in
// every save: .xls and .xlsx (openpyxl's, and LibreOffice's .xls of it)
// each saved as both kinds, as xlrd, openpyxl and LibreOffice read them.
// Only a package saved from a package followed the rename.
TEST(SheetEdit, LinksFollowRenamedSheets)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit-links");
    const HostResult made = runProgram(ZV_PYTHON, {"-c",
        "import openpyxl, sys\n"
        "from openpyxl.worksheet.hyperlink import Hyperlink\n"
        "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Data'\n"
        "wb.create_sheet('Sheet 2')['A1'] = 'target'\n"
        "ws['E1'] = 'go'\n"
        "ws['E1'].hyperlink = Hyperlink(ref='E1', location=\"'Sheet 2'!A1\", display='go')\n"
        "wb.save(sys.argv[1])\n", dir + "/links.xlsx"});
    ASSERT_EQ(0, made.status) << made.err;
    ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", "xls", "--outdir", dir, dir + "/links.xlsx"}, dir));
    const std::string script = writeScript(dir, "rename.txt", "sheet rename 1 Key Facts\n");
    std::vector<std::string> saved;
    for (const char* from : {"xls", "xlsx"})
        for (const char* as : {"xls", "xlsx"})
        {
            const std::string out = dir + "/" + from + "-" + as + "." + as;
            const HostResult r = runHost({"sheet-edit", dir + "/links." + from, out, script, "--as", as});
            ASSERT_EQ(0, r.status) << r.err;
            saved.push_back(out);
        }
    std::vector<std::string> args = {"-c",
        "import sys, openpyxl, xlrd\n"
        "for path in sys.argv[1:]:\n"
        "    if path.endswith('.xls'):\n"
        "        print(' '.join(h.textmark for h in xlrd.open_workbook(path).sheet_by_index(0).hyperlink_list))\n"
        "    else:\n"
        "        print(openpyxl.load_workbook(path)['Data']['E1'].hyperlink.location)\n"};
    args.insert(args.end(), saved.begin(), saved.end());
    const HostResult places = runProgram(ZV_PYTHON, args);
    ASSERT_EQ(0, places.status) << places.err;
    EXPECT_EQ("'Key Facts'!A1\n'Key Facts'!A1\n'Key Facts'!A1\n'Key Facts'!A1\n", places.out);
    const std::vector<std::string> flat = zvtest::convertAllWithLibreOffice(saved, "fods", dir + "/lo");
    ASSERT_EQ(saved.size(), flat.size());
    for (const std::string& f : flat)
    {
        ASSERT_FALSE(f.empty());
        // LibreOffice keeps an .xlsx place's quotes in its own link.
        const std::string text = zvtest::readFile(f);
        EXPECT_TRUE(text.find("xlink:href=\"#Key Facts.A1\"") != std::string::npos ||
                    text.find("xlink:href=\"#&apos;Key Facts&apos;.A1\"") != std::string::npos)
            << f;
    }
}

// A table of an .xls (Excel's FEAT11 record over A1:C6, with its list of
// areas) moves with rows and columns inserted into and deleted from the
// sheet, as Excel moves it: an insertion inside it makes it grow (a column
// put in gets a header and a name), one above or before it moves it, one
// below it leaves it; a deletion through it shrinks it, one of its header
// row leaves it without one. Saved as .xls, the records move, one field for
// each column (a column put in gets a field of its name, a deleted one's
// field goes, a lost header row takes the captions); saved as .xlsx, it
// becomes a table part, as openpyxl reads it. Tables were written as read
// wherever the cells went, and left out of an .xlsx; the field list stayed
// as read while the area grew or shrank.
TEST(SheetEdit, XlsTablesFollowInsertedLines)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit-tables");
    const std::string tables = ZV_SOURCE_DIR "/tools/zelvane/tests/list_table.py";
    const HostResult made = runProgram(ZV_PYTHON, {"-c",
        "import openpyxl, sys\n"
        "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Data'\n"
        "ws.append(['Name', 'Qty', 'Price'])\n"
        "for i in range(5): ws.append(['item%d' % i, i + 1, (i + 1) * 1.5])\n"
        "wb.create_sheet('Other')['A1'] = 1\n"
        "wb.save(sys.argv[1])\n", dir + "/data.xlsx"});
    ASSERT_EQ(0, made.status) << made.err;
    for (const std::vector<std::string>& step :
         {std::vector<std::string>{"xls-save", dir + "/data.xlsx", dir + "/base.xls"},
          std::vector<std::string>{"cfb-extract", dir + "/base.xls", "Workbook", dir + "/base.bin"}})
    {
        const HostResult r = runHost(step);
        ASSERT_EQ(0, r.status) << step[0] << ": " << r.err;
    }
    const HostResult added = runProgram(ZV_PYTHON, {tables, "add", dir + "/base.bin", dir + "/listed.bin", "0", "0",
                                                    "5", "0", "2", "Stock", "Name", "Qty", "Price"});
    ASSERT_EQ(0, added.status) << added.err;
    const HostResult copied =
        runHost({"cfb-copy", dir + "/base.xls", dir + "/listed.xls", "--replace", "Workbook", dir + "/listed.bin"});
    ASSERT_EQ(0, copied.status) << copied.err;
    struct Case
    {
        const char* name;
        const char* script;
        const char* area;   // rows and columns from 0
        const char* fields; // header and totals rows, table id, next field id, names with their captions
        const char* table;  // as the package's: name, area, columns and the header row's cells
    };
    const char* const kept = "1 0 1 4 Name/Name,Qty/Qty,Price/Price";
    const Case cases[] = {
        {"none", "cells A1\n", "0 5 0 2", kept, "Stock A1:C6 Name,Qty,Price Name,Qty,Price"},
        {"inside", "select A3\ninsert-rows before\n", "0 6 0 2", kept, "Stock A1:C7 Name,Qty,Price Name,Qty,Price"},
        {"above", "select A1\ninsert-rows before\n", "1 6 0 2", kept, "Stock A2:C7 Name,Qty,Price Name,Qty,Price"},
        {"below", "select A8\ninsert-rows before\n", "0 5 0 2", kept, "Stock A1:C6 Name,Qty,Price Name,Qty,Price"},
        {"columns", "select B1\ninsert-cols before\nselect A1\ninsert-cols before\n", "0 5 1 4",
         "1 0 1 5 Name/Name,Column1/Column1,Qty/Qty,Price/Price",
         "Stock B1:E6 Name,Column1,Qty,Price Name,Column1,Qty,Price"},
        {"two columns", "select C1:D1\ninsert-cols before\n", "0 5 0 4",
         "1 0 1 6 Name/Name,Qty/Qty,Column1/Column1,Column2/Column2,Price/Price",
         "Stock A1:E6 Name,Qty,Column1,Column2,Price Name,Qty,Column1,Column2,Price"},
        {"rows through", "select 3:4\ndelete-rows\n", "0 3 0 2", kept, "Stock A1:C4 Name,Qty,Price Name,Qty,Price"},
        {"header row", "select 1:1\ndelete-rows\n", "0 4 0 2", "0 0 1 4 Name,Qty,Price",
         "Stock A1:C5 Name,Qty,Price item0,1,1.5"},
        {"deleted column", "select B:B\ndelete-cols\n", "0 5 0 1", "1 0 1 4 Name/Name,Price/Price",
         "Stock A1:B6 Name,Price Name,Price"},
        // Its name's LIST12 goes with it.
        {"deleted whole", "select 1:7\ndelete-rows\n", nullptr, nullptr, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string script = writeScript(dir, std::string(c.name) + ".txt", c.script);
        const std::string xls = dir + "/" + c.name + ".xls", xlsx = dir + "/" + c.name + ".xlsx";
        for (const std::string& out : {xls, xlsx})
        {
            const HostResult r = runHost({"sheet-edit", dir + "/listed.xls", out, script, "--as",
                                          out == xls ? "xls" : "xlsx"});
            ASSERT_EQ(0, r.status) << r.err;
        }
        const HostResult listed = runProgram(ZV_PYTHON, {tables, "list", xls});
        ASSERT_EQ(0, listed.status) << listed.err;
        EXPECT_EQ(c.area ? std::string("table 0 ") + c.area + "\narea " + c.area + "\nfields " + c.fields +
                              "\nlist12 1 2 Stock\n"
                         : std::string(),
                  listed.out);
        const HostResult part = runProgram(ZV_PYTHON, {"-c",
            "import sys, openpyxl\n"
            "ws = openpyxl.load_workbook(sys.argv[1])['Data']\n"
            "for t in ws.tables.values():\n"
            "    header = ws[t.ref][0]\n"
            "    print(t.name, t.ref, ','.join(c.name for c in t.tableColumns), ','.join(str(c.value) for c in header))\n",
            xlsx});
        ASSERT_EQ(0, part.status) << part.err;
        EXPECT_EQ(c.area ? std::string(c.table) + "\n" : std::string(), part.out);
    }
}

// The tables of a package (openpyxl's table parts: one with a totals row,
// one named with letters past Latin-1, one without a header row) go into an
// .xls saved from it as Excel stores them: a FEATHDR11, a FEAT11 each (its
// area, name, header and totals rows, a field of each column's name), a
// LIST12 of its style where it has one (the style's name and the parts of
// it shown) and a LIST12 of its name. Our reader takes them back into a
// package as openpyxl
// reads them, and LibreOffice reads the .xls's cells as the package's. They
// were left out of the .xls.
TEST(SheetEdit, PackageTablesGoIntoAnXls)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit-tables");
    const HostResult made = runProgram(ZV_PYTHON, {"-c",
        "import openpyxl, sys\n"
        "from openpyxl.worksheet.table import Table\n"
        "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Data'\n"
        "ws.append(['Name', 'Qty', 'Price', None, 'Größe', '\u0416'])\n"
        "for i in range(4): ws.append(['item%d' % i, i + 1, (i + 1) * 1.5, None, i, -i])\n"
        "ws.append(['Total', 10, None])\n"
        "from openpyxl.worksheet.table import TableStyleInfo\n"
        "t = Table(displayName='Stock', ref='A1:C6'); t.totalsRowCount = 1\n"
        "t.tableStyleInfo = TableStyleInfo(name='TableStyleMedium9', showFirstColumn=True, showRowStripes=True)\n"
        "ws.add_table(t)\n"
        "t = Table(displayName='\u0422\u0430\u0431', ref='E1:F3')\n"
        "t.tableStyleInfo = TableStyleInfo(name='TableStyleLight1', showColumnStripes=True)\n"
        "ws.add_table(t)\n"
        "for r in (8, 9): ws.cell(r, 1, r); ws.cell(r, 2, -r)\n"
        "t = Table(displayName='Bare', ref='A8:B9', headerRowCount=0)\n"
        "from openpyxl.worksheet.table import TableColumn\n"
        "t.tableColumns = [TableColumn(id=1, name='One'), TableColumn(id=2, name='Two')]\n"
        "ws.add_table(t)\n"
        "wb.save(sys.argv[1])\n"
        // openpyxl writes no table filter's columns: the first table's go
        // into its part.
        "import re, zipfile\n"
        "parts = {i.filename: zipfile.ZipFile(sys.argv[1]).read(i.filename) for i in zipfile.ZipFile(sys.argv[1]).infolist()}\n"
        "parts['xl/tables/table1.xml'] = re.sub(b'<autoFilter ref=\"[^\"]*\"/>',\n"
        "    b'<autoFilter ref=\"A1:C5\"><filterColumn colId=\"0\"><filters><filter val=\"item1\"/><filter val=\"item3\"/>'\n"
        "    b'</filters></filterColumn><filterColumn colId=\"2\"><customFilters and=\"1\"><customFilter operator=\"greaterThan\"'\n"
        "    b' val=\"2\"/><customFilter operator=\"lessThanOrEqual\" val=\"6\"/></customFilters></filterColumn></autoFilter>',\n"
        "    parts['xl/tables/table1.xml'], count=1)\n"
        "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
        "    for name, data in parts.items(): z.writestr(name, data)\n", dir + "/tables.xlsx"});
    ASSERT_EQ(0, made.status) << made.err;
    for (const std::vector<std::string>& step :
         {std::vector<std::string>{"xls-save", dir + "/tables.xlsx", dir + "/tables.xls"},
          std::vector<std::string>{"xlsx-save", dir + "/tables.xls", dir + "/back.xlsx"}})
    {
        const HostResult r = runHost(step);
        ASSERT_EQ(0, r.status) << step[0] << ": " << r.err;
    }
    const HostResult listed =
        runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/tools/zelvane/tests/list_table.py", "list", dir + "/tables.xls"});
    ASSERT_EQ(0, listed.status) << listed.err;
    EXPECT_EQ("table 0 0 5 0 2\narea 0 5 0 2\nfields 1 1 1 4 Name/Name,Qty/Qty,Price/Price\n"
              "table 0 0 2 4 5\narea 0 2 4 5\nfields 1 0 2 3 Größe/Größe,Ж/Ж\n"
              "table 0 7 8 0 1\narea 7 8 0 1\nfields 0 0 3 3 One,Two\n"
              "list12 1 1 5 TableStyleMedium9\nlist12 1 2 Stock\nlist12 2 1 8 TableStyleLight1\nlist12 2 2 Таб\n"
              "list12 3 2 Bare\n",
              listed.out);
    const std::string lo = zvtest::convertWithLibreOffice(dir + "/tables.xls", "xlsx:Calc MS Excel 2007 XML", dir + "/lo");
    const HostResult read = runProgram(ZV_PYTHON, {"-c",
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1])['Data']\n"
        "for t in sorted(ws.tables.values(), key=lambda t: t.ref):\n"
        "    s = t.tableStyleInfo\n"
        "    style = [s.name] + [int(bool(v)) for v in (s.showFirstColumn, s.showLastColumn, s.showRowStripes,\n"
        "        s.showColumnStripes)] if s else []\n"
        "    print(t.name, t.ref, t.headerRowCount, t.totalsRowCount, ','.join(c.name for c in t.tableColumns), *style)\n"
        "    for f in t.autoFilter.filterColumn if t.autoFilter else []:\n"
        "        c = f.customFilters\n"
        "        print(' ', f.colId, *(f.filters.filter if f.filters else [c._and] + [(x.operator, x.val) for x in c.customFilter]))\n"
        "cells = lambda path: [[c.value for c in r] for r in openpyxl.load_workbook(path)['Data'].iter_rows()]\n"
        "print(cells(sys.argv[2]) == cells(sys.argv[3]))\n",
        dir + "/back.xlsx", dir + "/tables.xlsx", lo});
    ASSERT_EQ(0, read.status) << read.err;
    // The tables' styles come back from the .xls's LIST12 records, a
    // filter's columns from its fields.
    EXPECT_EQ("Stock A1:C6 1 1 Name,Qty,Price TableStyleMedium9 1 0 1 0\n  0 item1 item3\n"
              "  2 True ('greaterThan', '2') ('lessThanOrEqual', '6')\nBare A8:B9 0 None One,Two\n"
              "Таб E1:F3 1 None Größe,Ж TableStyleLight1 0 0 0 1\nTrue\n",
              read.out);
}

// The alignment, protection, border, strike-through and underline of a
// package's rule formats (openpyxl's dxfs) go into the differential
// formats of the .xls's CF records: our reader takes them back into a
// package as they were, and LibreOffice reads them from our .xls (its
// indent in its own units and the border's colours aside). They were left
// out of the .xls.
TEST(SheetEdit, RuleFormatsKeepAlignmentProtectionAndBordersInAnXls)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit-rules");
    const HostResult made = runProgram(ZV_PYTHON, {"-c",
        "import openpyxl, sys\n"
        "from openpyxl.styles import Alignment, Border, Font, Protection, Side\n"
        "from openpyxl.styles.differential import DifferentialStyle\n"
        "from openpyxl.formatting.rule import Rule\n"
        "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Data'\n"
        "for i in range(1, 6): ws.cell(i, 1, i)\n"
        "full = DifferentialStyle(font=Font(bold=True, strike=True, underline='double'), alignment=Alignment(horizontal='center', vertical='top',\n"
        "    wrap_text=True, indent=2, text_rotation=45, shrink_to_fit=True),\n"
        "    protection=Protection(locked=False, hidden=True),\n"
        "    border=Border(left=Side(style='thin', color='FFFF0000'), bottom=Side(style='double')))\n"
        "ws.conditional_formatting.add('A1:A5', Rule(type='cellIs', operator='greaterThan', formula=['2'], dxf=full))\n"
        "alone = DifferentialStyle(alignment=Alignment(horizontal='right', text_rotation=255))\n"
        "ws.conditional_formatting.add('B1:B5', Rule(type='expression', formula=['A1>1'], dxf=alone))\n"
        "wb.save(sys.argv[1])\n", dir + "/rules.xlsx"});
    ASSERT_EQ(0, made.status) << made.err;
    for (const std::vector<std::string>& step :
         {std::vector<std::string>{"xls-save", dir + "/rules.xlsx", dir + "/rules.xls"},
          std::vector<std::string>{"xlsx-save", dir + "/rules.xls", dir + "/back.xlsx"}})
    {
        const HostResult r = runHost(step);
        ASSERT_EQ(0, r.status) << step[0] << ": " << r.err;
    }
    const std::string lo = zvtest::convertWithLibreOffice(dir + "/rules.xls", "xlsx:Calc MS Excel 2007 XML", dir + "/lo");
    // Each rule's area with its format's alignment and protection as
    // openpyxl reads them.
    const char* const listing =
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1])['Data']\n"
        "for cf in ws.conditional_formatting:\n"
        "    for r in cf.rules:\n"
        "        a, p = r.dxf.alignment, r.dxf.protection\n"
        "        print(cf.sqref, a and (a.horizontal, a.vertical, a.wrap_text, a.text_rotation, a.shrink_to_fit),\n"
        "              a and (a.indent if sys.argv[2] == 'ours' else None), p and (p.locked, p.hidden))\n"
        "        b = r.dxf.border\n"
        "        print('border', b and [(s, getattr(b, s).style) for s in ('left', 'right', 'top', 'bottom')\n"
        "                                if getattr(b, s) is not None and getattr(b, s).style],\n"
        "              b and b.left is not None and sys.argv[2] == 'ours' and b.left.color.rgb)\n"
        "        f = r.dxf.font\n"
        "        print('font', f and (bool(f.strike), f.u))\n";
    const std::string full = "A1:A5 ('center', 'top', True, 45, True) ";
    for (const auto& read : {std::make_pair(dir + "/back.xlsx", std::string("ours")), std::make_pair(lo, std::string("lo"))})
    {
        const HostResult r = runProgram(ZV_PYTHON, {"-c", listing, read.first, read.second});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_NE(r.out.find(full + (read.second == "ours" ? "2.0" : "None") + " (False, True)\n"), std::string::npos)
            << read.second << ":\n" << r.out;
        EXPECT_NE(r.out.find("B1:B5 ('right', "), std::string::npos) << read.second << ":\n" << r.out;
        EXPECT_NE(r.out.find("font (True, 'double')\n"), std::string::npos) << read.second << ":\n" << r.out;
        EXPECT_NE(r.out.find(", 255, "), std::string::npos) << read.second << ":\n" << r.out;
        // The border's sides (LibreOffice reads no colours of them).
        EXPECT_NE(r.out.find("border [('left', 'thin'), ('bottom', 'double')] " +
                             std::string(read.second == "ours" ? "FFFF0000" : "False") + "\n"),
                  std::string::npos)
            << read.second << ":\n" << r.out;
    }
}

// A rule's or a check's formula of any kind the engine reads (functions,
// operators, names, an area away from A1 with relative and absolute parts,
// whole columns) crosses between the kinds: an .xlsx's into its .xls, where
// LibreOffice reads the same formulas (a check's relative reference was read
// one cell off when the .xls held it as a plain reference), and an .xls's
// (LibreOffice's own and ours) into an .xlsx. Before, only constants, single
// references and one comparison went across; the rest were left out, the
// checks without a word. A list on another sheet goes both ways too.
TEST(SheetEdit, RuleAndCheckFormulasOfEveryKindCrossBothWays)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit-formulas");
    const HostResult made = runProgram(ZV_PYTHON, {"-c",
        "import openpyxl, sys\n"
        "from openpyxl.formatting.rule import FormulaRule, CellIsRule\n"
        "from openpyxl.styles import PatternFill\n"
        "from openpyxl.worksheet.datavalidation import DataValidation as V\n"
        "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Data'\n"
        "other = wb.create_sheet('Other')\n"
        "for r in range(1, 12): ws.cell(r, 5, r); other.cell(r, 1, 'item%d' % r)\n"
        "fill = PatternFill('solid', bgColor='DDEBF7')\n"
        "ws.conditional_formatting.add('E3:F10', FormulaRule(formula=['E3>F$2+$A$1*2'], fill=fill))\n"
        "ws.conditional_formatting.add('H5:H9', CellIsRule(operator='between', formula=['MIN($E$1:$E$5)', 'MAX(E1:E5)/2'], fill=fill))\n"
        "ws.conditional_formatting.add('J1:J9', FormulaRule(formula=['AND(MOD(ROW(),2)=0,TODAY()>J1)'], fill=fill))\n"
        "for kind, area, f1, f2, op in (('custom', 'B2:B10', 'ISNUMBER(B2)*(B2>0)', None, None),\n"
        "        ('decimal', 'C2:C10', 'MIN($E$1:$E$11)', 'SUM($E$1:$E$3)', 'between'),\n"
        "        ('list', 'D2:D10', 'OFFSET($E$1,0,0,COUNT($E:$E),1)', None, None),\n"
        "        ('textLength', 'I2', 'LEN($E$1)+5', None, 'lessThan'),\n"
        "        ('list', 'G2:G4', 'Other!$A$1:$A$5', None, None)):\n"
        "    v = V(type=kind, formula1=f1, formula2=f2, operator=op); v.add(area); ws.add_data_validation(v)\n"
        "wb.save(sys.argv[1])\n", dir + "/formulas.xlsx"});
    ASSERT_EQ(0, made.status) << made.err;
    const HostResult saved = runHost({"xls-save", dir + "/formulas.xlsx", dir + "/formulas.xls"});
    ASSERT_EQ(0, saved.status) << saved.err;
    EXPECT_EQ(saved.err.find("left out"), std::string::npos) << saved.err;
    const std::string lo = zvtest::convertWithLibreOffice(dir + "/formulas.xls", "xlsx:Calc MS Excel 2007 XML", dir + "/lo");
    const std::string loXls = zvtest::convertWithLibreOffice(dir + "/formulas.xlsx", "xls:MS Excel 97", dir + "/loxls");
    for (const auto& step : {std::make_pair(dir + "/formulas.xls", dir + "/ours.xlsx"),
                             std::make_pair(loXls, dir + "/theirs.xlsx")})
    {
        const HostResult r = runHost({"xlsx-save", step.first, step.second});
        ASSERT_EQ(0, r.status) << step.first << ": " << r.err;
    }
    const char* const listing =
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1])['Data']\n"
        "for cf in ws.conditional_formatting:\n"
        "    for r in cf.rules: print(cf.sqref, r.type, r.formula)\n"
        "for v in sorted(ws.data_validations.dataValidation, key=lambda v: str(v.sqref)):\n"
        "    print(v.sqref, v.type, v.formula1, v.formula2 if v.type in ('decimal',) else '')\n";
    const std::string rules = "E3:F10 expression ['E3>F$2+$A$1*2']\n"
                              "H5:H9 cellIs ['MIN($E$1:$E$5)', 'MAX(E1:E5)/2']\n"
                              "J1:J9 expression ['AND(MOD(ROW(),2)=0,TODAY()>J1)']\n"
                              "B2:B10 custom ISNUMBER(B2)*(B2>0) \n"
                              "C2:C10 decimal MIN($E$1:$E$11) SUM($E$1:$E$3)\n"
                              "D2:D10 list OFFSET($E$1,0,0,COUNT($E:$E),1) \n";
    const std::string otherSheet = "G2:G4 list Other!$A$1:$A$5 \n";
    const std::string textLength = "I2 textLength LEN($E$1)+5 \n";
    for (const auto& read : {std::make_pair(lo, rules + otherSheet + textLength),
                             std::make_pair(dir + "/ours.xlsx", rules + otherSheet + textLength),
                             std::make_pair(dir + "/theirs.xlsx", rules + otherSheet + textLength)})
    {
        const HostResult r = runProgram(ZV_PYTHON, {"-c", listing, read.first});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ(r.out, read.second) << read.first;
    }
}

// A whole column or row inside a defined name (here an argument of a
// function) keeps the side that spans the sheet absolute in the .xls: a
// relative side in a name record is an offset from the cell using the
// name, so LibreOffice counted COUNTA(Data!$A:$A) from the third row for a
// cell there and summed Data!$12:$12 from the sixth column for one in F.
TEST(SheetEdit, WholeColumnsAndRowsInsideNamesStayWholeInAnXls)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit-whole");
    const HostResult made = runProgram(ZV_PYTHON, {"-c",
        "import openpyxl, sys\n"
        "from openpyxl.workbook.defined_name import DefinedName\n"
        "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Data'\n"
        "for r in range(1, 11): ws.cell(r, 1, r)\n"
        "ws['A12'] = 7; ws['B12'] = 8\n"
        "wb.defined_names.append(DefinedName('Dyn', attr_text='OFFSET(Data!$A$1,0,0,COUNTA(Data!$A:$A),1)'))\n"
        "wb.defined_names.append(DefinedName('RowSum', attr_text='SUM(Data!$12:$12)'))\n"
        "ws['D3'] = '=SUM(Dyn)'; ws['F1'] = '=RowSum'\n"
        "wb.save(sys.argv[1])\n", dir + "/whole.xlsx"});
    ASSERT_EQ(0, made.status) << made.err;
    const HostResult saved = runHost({"xls-save", dir + "/whole.xlsx", dir + "/whole.xls"});
    ASSERT_EQ(0, saved.status) << saved.err;
    const std::string lo = zvtest::convertWithLibreOffice(dir + "/whole.xls", "xlsx:Calc MS Excel 2007 XML", dir + "/lo");
    const HostResult r = runProgram(ZV_PYTHON, {"-c",
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1], data_only=True)['Data']\n"
        "print(ws['D3'].value, ws['F1'].value)\n", lo});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ(r.out, "55 15\n");
}

// Values picked from an autofilter's list are the texts their cells show:
// they go into the .xls as texts, which LibreOffice reads (of a number it
// reads none). LibreOffice gives two picked values the first column.
TEST(SheetEdit, PickedFilterValuesGoIntoAnXlsAsTexts)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit-picked");
    const HostResult made = runProgram(ZV_PYTHON, {"-c",
        "import openpyxl, sys\n"
        "wb = openpyxl.Workbook(); ws = wb.active\n"
        "for r in range(1, 11): ws.cell(r, 1, r); ws.cell(r, 2, r * 3 % 7); ws.cell(r, 3, 'x%d' % (r % 3))\n"
        "ws.auto_filter.ref = 'A1:C10'\n"
        "ws.auto_filter.add_filter_column(1, ['3', '6'])\n"
        "ws.auto_filter.add_filter_column(2, ['x1'])\n"
        "wb.save(sys.argv[1])\n", dir + "/picked.xlsx"});
    ASSERT_EQ(0, made.status) << made.err;
    const HostResult saved = runHost({"xls-save", dir + "/picked.xlsx", dir + "/picked.xls"});
    ASSERT_EQ(0, saved.status) << saved.err;
    const std::string lo = zvtest::convertWithLibreOffice(dir + "/picked.xls", "xlsx:Calc MS Excel 2007 XML", dir + "/lo");
    const HostResult back = runHost({"xlsx-save", dir + "/picked.xls", dir + "/back.xlsx"});
    ASSERT_EQ(0, back.status) << back.err;
    const char* const listing = "import sys, openpyxl\n"
                                "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                "print(sorted(sorted(c.filters.filter) for c in ws.auto_filter.filterColumn if c.filters))\n";
    for (const std::string& file : {lo, dir + "/back.xlsx"})
    {
        const HostResult r = runProgram(ZV_PYTHON, {"-c", listing, file});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ(r.out, "[['3', '6'], ['x1']]\n") << file;
    }
}

// LibreOffice's .xls holds each print area twice: as the built-in name and
// as a plain name written "_xlnm.Print_Area". Its .xlsx has one print area
// per sheet, as Excel writes it (two alike are a name Excel repairs away);
// a plain name saying otherwise (the second sheet's, its bytes changed
// here) keeps its definition as "_xlnm_Print_Area", as LibreOffice reads it.
TEST(SheetEdit, ALibreOfficePrintAreaGoesIntoAnXlsxOnce)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit-printarea");
    const HostResult made = runProgram(ZV_PYTHON, {"-c",
        "import openpyxl, sys\n"
        "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Data'\n"
        "for i in range(1, 6): ws.cell(i, 1, i)\n"
        "ws.print_area = 'A1:B5'\n"
        "two = wb.create_sheet('Two'); two['A1'] = 1; two.print_area = 'A1:C3'\n"
        "wb.save(sys.argv[1])\n", dir + "/areas.xlsx"});
    ASSERT_EQ(0, made.status) << made.err;
    const std::string xls = zvtest::convertWithLibreOffice(dir + "/areas.xlsx", "xls", dir + "/lo");
    ASSERT_FALSE(xls.empty()) << zvtest::readFile(dir + "/lo/soffice.log");
    // The second sheet's plain name made to end at row 2, in the copy.
    const HostResult patched = runProgram(ZV_PYTHON, {"-c",
        "import olefile, struct, sys\n"
        "ole = olefile.OleFileIO(sys.argv[1], write_mode=True)\n"
        "data = bytearray(ole.openstream('Workbook').read())\n"
        "at, plain = 0, 0\n"
        "while at + 4 <= len(data):\n"
        "    kind, length = struct.unpack_from('<HH', data, at)\n"
        "    body = at + 4\n"
        "    if kind == 0x18 and not data[body] & 0x20 and b'_xlnm.Print_Area' in data[body:body + length]:\n"
        "        plain += 1\n"
        "        if struct.unpack_from('<H', data, body + 8)[0] == 2:\n"
        "            struct.pack_into('<H', data, body + length - 6, 1)\n"
        "    at = body + length\n"
        "ole.write_stream('Workbook', bytes(data)); ole.close()\n"
        "print(plain)\n", xls});
    ASSERT_EQ(0, patched.status) << patched.err;
    ASSERT_EQ("2\n", patched.out) << "LibreOffice's .xls no longer holds the plain names";
    const HostResult saved = runHost({"xlsx-save", xls, dir + "/areas-back.xlsx"});
    ASSERT_EQ(0, saved.status) << saved.err;
    const char* const listing =
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "for d in wb.defined_names.definedName:\n"
        "    print(wb.worksheets[d.localSheetId].title, d.name, d.attr_text)\n"
        "for ws in wb.worksheets:\n"
        "    print(ws.title, 'area', ws.print_area)\n"
        "import zipfile\n"
        "print(zipfile.ZipFile(sys.argv[1]).read('xl/workbook.xml').count(b'name=\"_xlnm.Print_Area\"'))\n";
    const HostResult r = runProgram(ZV_PYTHON, {"-c", listing, dir + "/areas-back.xlsx"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ("Two _xlnm_Print_Area Two!$A$1:$C$2\nData area ['$A$1:$B$5']\nTwo area ['$A$1:$C$3']\n2\n", r.out);
}

// Formulas reading other workbooks (an .xlsx's external link parts) follow
// an edit of this workbook's cell from the values the links cache, and go
// into an .xlsx, an .xls and from that .xls into an .xlsx again with their
// links, the other books' defined names among them ([1]!Rate): openpyxl
// reads the links, the formulas and the values, xlrd the supporting books
// and their sheets, LibreOffice the formulas naming the other books. Links a package could not read go into an .xls that xlrd
// reads too.
TEST(SheetEdit, ReferencesIntoOtherWorkbooksGoThroughEveryKind)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-xlrd");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit-links");
    const std::string source = ZV_SOURCE_DIR "/openxml/xlsx/tests/data/links.xlsx";
    const std::string edit = writeScript(dir, "edit.txt", "active B1\ntype 10\n");
    const std::string none = writeScript(dir, "none.txt", "");
    for (const std::vector<std::string>& step :
         {std::vector<std::string>{"sheet-edit", source, dir + "/links.xlsx", edit},
          std::vector<std::string>{"sheet-edit", source, dir + "/links.xls", edit, "--as", "xls"},
          std::vector<std::string>{"sheet-edit", dir + "/links.xls", dir + "/back.xlsx", none, "--as", "xlsx"},
          std::vector<std::string>{"sheet-edit", ZV_SOURCE_DIR "/openxml/xlsx/tests/data/links-broken.xlsx",
                                   dir + "/broken.xls", none, "--as", "xls"}})
    {
        const HostResult r = runHost(step);
        ASSERT_EQ(0, r.status) << step[2] << ": " << r.err;
    }
    const HostResult r = runProgram(ZV_PYTHON, {kData + "external_links_check.py", dir + "/links.xlsx",
                                                dir + "/links.xls", dir + "/back.xlsx", dir + "/broken.xls"});
    ASSERT_EQ(0, r.status) << r.err;
    std::string package = "openpyxl: link 1 other.xlsx Data|Other Sheet\n"
                          "openpyxl: link 2 file:///C:/Books/two.xlsx Data\n"
                          "openpyxl: A1 =[1]Data!A1+B1 17\n"
                          "openpyxl: A2 =[1]Data!B1 word\n"
                          "openpyxl: A3 =SUM([1]Data!A2:C2)*B1 90\n"
                          "openpyxl: A4 ='[1]Other Sheet'!A1 5\n"
                          "openpyxl: A5 =[1]Data!D9+B1 10\n"
                          "openpyxl: A6 =[2]Data!A1*2 6\n"
                          "openpyxl: A7 =[1]Data!C1 #N/A\n"
                          "openpyxl: A8 =[1]!Rate*2 14\n"
                          "openpyxl: A9 =SUM([1]!Block) 9\n";
    const std::string formulas = "[other.xlsx#$Data.A1]+[.B1] [other.xlsx#$Data.B1] SUM([other.xlsx#$Data.A2:.C2])*[.B1] "
                                 "[other.xlsx#$'Other Sheet'.A1] [other.xlsx#$Data.D9]+[.B1] [two.xlsx#$Data.A1]*2 "
                                 "[other.xlsx#$Data.C1]";
    // The other book's names, as LibreOffice reads them from the .xls.
    const std::string names = " [other.xlsx#$$'Rate']*2 SUM([other.xlsx#$$'Block'])";
    EXPECT_EQ(package +
                  "xlrd: books [1, 2, 2]\n"
                  // The entry of the whole other book, for its names.
                  "xlrd: sheets [(0, 0, 0), (1, 65534, 65534), (1, 0, 0), (1, 1, 1), (2, 0, 0)]\n"
                  "xlrd: values [17.0, 'word', 90.0, 5.0, 10.0, 6.0, 42, 14.0, 9.0]\n" +
                  package +
                  // The links whose parts could not be read keep their
                  // numbers as DDE links of no name.
                  "xlrd: books [1, 4, 4, 2]\n"
                  "xlrd: sheets [(0, 0, 0), (3, 0, 0)]\n"
                  "xlrd: values [1.0, 2.0, 5.0, 9.0, 3.0]\n"
                  "libreoffice: links.xlsx " + formulas + "\nlibreoffice: links.xls " + formulas + names +
                  "\nlibreoffice: back.xlsx " + formulas + "\nlibreoffice: broken.xls [ok.xlsx#$Data.A1]+1\n",
              r.out);
}

// Formulas over a span of another workbook's sheets ('[1]Data:Last'!A1)
// compile to one entry naming the span, keep the values the file cached
// and go into an .xlsx, an .xls and back: openpyxl reads the formulas and
// values, xlrd the entries spanning the sheets, LibreOffice the spans. They
// were kept as text before.
TEST(SheetEdit, SpansOfAnotherWorkbooksSheetsGoThroughEveryKind)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-xlrd");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit-spans");
    const std::string source = ZV_SOURCE_DIR "/openxml/xlsx/tests/data/links-span.xlsx";
    const std::string none = writeScript(dir, "none.txt", "");
    for (const std::vector<std::string>& step :
         {std::vector<std::string>{"sheet-edit", source, dir + "/span.xlsx", none},
          std::vector<std::string>{"sheet-edit", source, dir + "/span.xls", none, "--as", "xls"},
          std::vector<std::string>{"sheet-edit", dir + "/span.xls", dir + "/back.xlsx", none, "--as", "xlsx"}})
    {
        const HostResult r = runHost(step);
        ASSERT_EQ(0, r.status) << step[2] << ": " << r.err;
    }
    const HostResult r = runProgram(ZV_PYTHON, {kData + "external_links_check.py", dir + "/span.xlsx",
                                                dir + "/span.xls", dir + "/back.xlsx"});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string package = "openpyxl: link 1 other.xlsx Data|Mid|Last\n"
                                "openpyxl: A1 =SUM('[1]Data:Last'!A1) 6\n"
                                "openpyxl: A2 =SUM('[1]Data:Mid'!A1:B2) 33\n"
                                "openpyxl: A3 =COUNT('[1]Mid:Last'!B2) 2\n";
    const std::string formulas = "SUM([other.xlsx#$Data.A1:other.xlsx#$Last.A1]) "
                                 "SUM([other.xlsx#$Data.A1:other.xlsx#$Mid.B2]) "
                                 "COUNT([other.xlsx#$Mid.B2:other.xlsx#$Last.B2])\n";
    EXPECT_EQ(package +
                  "xlrd: books [1, 2]\n"
                  "xlrd: sheets [(0, 0, 0), (1, 0, 0), (1, 1, 1), (1, 2, 2), (1, 0, 2), (1, 0, 1), (1, 1, 2)]\n"
                  "xlrd: values [6.0, 33.0, 2.0]\n" +
                  package + "libreoffice: span.xlsx " + formulas + "libreoffice: span.xls " + formulas +
                  "libreoffice: back.xlsx " + formulas,
              r.out);
}

// ROW and COLUMN read the place of their own cell or of a reference: a row
// and a column inserted before them move both, and the values follow at
// once (B3's 302 becomes C4's 403; C1's 5 + 40 becomes D2's 6 + 50).
TEST(SheetEdit, RowAndColumnFollowInsertedRowsAndColumns)
{
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const std::string script = writeScript(dir, "rows.txt",
                                           "active B3\ntype =ROW()*100+COLUMN()\nactive C1\n"
                                           "type =ROW(A5)+COLUMN(D1)*10\ncells B3\ncells C1\nactive A1\n"
                                           "insert-rows before\nactive A1\ninsert-cols before\ncells C4\ncells D2\n");
    const HostResult r = runHost({"sheet-edit", "new", "-", script});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ("302 45 403 56 ", cellTexts(r.out)) << r.out;
}

// Column widths as the file stored them come back where the columns went:
// an openpyxl workbook (12.5 characters on B, 20 on C:E) and LibreOffice's
// .xls of it (widths that are not the smallest reading to the same size),
// after a column put in before A and a width set on E, which splits D:F.
// Columns of no format of their own take the default cell XF.
TEST(SheetEdit, ColumnWidthsAsReadFollowInsertedColumns)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const HostResult made = runProgram(ZV_PYTHON, {"-c",
                                                   "import sys, openpyxl\n"
                                                   "from openpyxl.worksheet.dimensions import ColumnDimension\n"
                                                   "wb = openpyxl.Workbook(); ws = wb.active; ws['A1'] = 1\n"
                                                   "ws.column_dimensions['B'].width = 12.5\n"
                                                   "ws.column_dimensions['C'] = ColumnDimension(ws, index='C', "
                                                   "min=3, max=5, width=20)\n"
                                                   "wb.save(sys.argv[1])\n",
                                                   dir + "/widths.xlsx"});
    ASSERT_EQ(0, made.status) << made.err;
    ASSERT_NE("", zvtest::convertWithLibreOffice(dir + "/widths.xlsx", "xls", dir + "/lo"));
    const std::string script = writeScript(dir, "widths.txt", "select A:A\ninsert-cols before\ncol-width E 2000\n");
    // Each kind's widths of the columns read and of the columns saved, by
    // letter, and the .xls columns' XFs.
    const char* const kWidths = "import sys, openpyxl, xlrd\n"
                                "def widths(path, cols):\n"
                                "    if path.endswith('.xlsx'):\n"
                                "        ws = openpyxl.load_workbook(path).active\n"
                                "        out = {}\n"
                                "        for d in ws.column_dimensions.values():\n"
                                "            for c in range(d.min, d.max + 1): out[c - 1] = d.width\n"
                                "        return ' '.join('%g' % out[c] for c in cols)\n"
                                "    s = xlrd.open_workbook(path, formatting_info=True).sheet_by_index(0)\n"
                                "    return ' '.join('%d/%d' % (s.colinfo_map[c].width, s.colinfo_map[c].xf_index)"
                                " for c in cols)\n"
                                "print(widths(sys.argv[1], [1, 2, 2]), '|', widths(sys.argv[2], [2, 3, 5]))\n";
    for (const std::string& in : {dir + "/widths.xlsx", dir + "/lo/widths.xls"})
    {
        const std::string out = dir + "/saved" + in.substr(in.rfind('.'));
        const HostResult r = runHost({"sheet-edit", in, out, script});
        ASSERT_EQ(0, r.status) << r.err;
        const HostResult check = runProgram(ZV_PYTHON, {"-c", kWidths, in, out});
        ASSERT_EQ(0, check.status) << check.err;
        const std::string read = check.out.substr(0, check.out.find(" |"));
        EXPECT_EQ(read + " | " + read + "\n", check.out) << in;
    }
}

// SUBTOTAL leaves out the cells of its references that are subtotals
// themselves, and with 101 to 111 the hidden rows (row 3 here): in an
// openpyxl workbook without stored values our values are LibreOffice's, and
// they follow an edit of B1.
TEST(SheetEdit, SubtotalsLeaveOutSubtotalsAndHiddenRows)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const HostResult made = runProgram(ZV_PYTHON, {"-c",
        "import openpyxl, sys\n"
        "wb = openpyxl.Workbook(); ws = wb.active\n"
        "for i, v in enumerate([1, 2, 4, 8, 16], 1): ws.cell(i, 2, v)\n"
        "ws.row_dimensions[3].hidden = True\n"
        "ws['B6'] = '=SUBTOTAL(9,B1:B5)'\n"
        "for cell, f in [('C1', '=SUBTOTAL(9,B1:B6)'), ('C2', '=SUBTOTAL(109,B1:B6)'),\n"
        "                ('C3', '=SUBTOTAL(1,B1:B5)'), ('C4', '=SUBTOTAL(102,B1:B6)'), ('C5', '=SUM(B1:B6)'),\n"
        "                ('C6', '=SUBTOTAL(9,B1:B5)+SUBTOTAL(4,B1:B2)')]: ws[cell] = f\n"
        "wb.save(sys.argv[1])\n", dir + "/subtotals.xlsx"});
    ASSERT_EQ(0, made.status) << made.err;
    HostResult r = runHost({"sheet-edit", dir + "/subtotals.xlsx", "-", writeScript(dir, "read.txt", "cells C1:C6\n")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ("31 27 6.2 4 62 33 ", cellTexts(r.out)) << r.out;
    ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", "csv", "--outdir", dir + "/lo", dir + "/subtotals.xlsx"}, dir));
    std::ifstream csv(dir + "/lo/subtotals.csv");
    std::string lo, line;
    while (std::getline(csv, line))
        lo += line.substr(line.rfind(',') + 1) + " ";
    EXPECT_EQ("31 27 6.2 4 62 33 ", lo);
    r = runHost({"sheet-edit", dir + "/subtotals.xlsx", "-",
                 writeScript(dir, "edit.txt", "active B1\ntype 3\ncells C1:C6\n")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ("33 29 6.6 4 66 36 ", cellTexts(r.out)) << r.out;
}

// SUBTOTAL 1 to 11 leave out the rows a filter hides and count the rows
// hidden by hand; 101 to 111 leave out both. Rows 3, 5 and 8 hidden by the
// filter over A1:B9, row 11 by hand: openpyxl workbooks with the sheet's
// autofilter and with a table's filter, and LibreOffice's .xls of the first,
// give LibreOffice's values when read, after an edit, and from the saved
// file, read again by us and recalculated by LibreOffice. The filter's rows
// were counted as rows hidden by hand.
TEST(SheetEdit, SubtotalsLeaveOutTheRowsAFilterHides)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const std::string xlsx = dir + "/filtered.xlsx", table = dir + "/table.xlsx";
    const HostResult made = runProgram(ZV_PYTHON, {"-c",
        "import openpyxl, sys\n"
        "from openpyxl.worksheet.filters import AutoFilter, FilterColumn, Filters\n"
        "from openpyxl.worksheet.table import Table\n"
        "for path in sys.argv[1:]:\n"
        "    wb = openpyxl.Workbook(); ws = wb.active\n"
        "    ws['A1'] = 'kind'; ws['B1'] = 'value'\n"
        "    for row, v in enumerate([1, 2, 4, 8, 16, 32, 64, 128], 2):\n"
        "        ws.cell(row, 1, 'out' if row in (3, 5, 8) else 'in'); ws.cell(row, 2, v)\n"
        "    ws['B11'] = 256\n"
        "    kept = [FilterColumn(colId=0, filters=Filters(filter=['in']))]\n"
        "    if path.endswith('table.xlsx'):\n"
        "        t = Table(displayName='Values', ref='A1:B9')\n"
        "        t.autoFilter = AutoFilter(ref='A1:B9', filterColumn=kept)\n"
        "        ws.add_table(t)\n"
        "    else:\n"
        "        ws.auto_filter.ref = 'A1:B9'\n"
        "        ws.auto_filter.filterColumn = kept\n"
        "    for row in (3, 5, 8, 11): ws.row_dimensions[row].hidden = True\n"
        "    for cell, f in [('D1', '=SUBTOTAL(9,B2:B11)'), ('D2', '=SUBTOTAL(109,B2:B11)'),\n"
        "                    ('D3', '=SUBTOTAL(2,B2:B11)'), ('D4', '=SUM(B2:B11)'), ('D5', '=SUBTOTAL(9,B2:B9)'),\n"
        "                    ('D6', '=SUBTOTAL(4,B1:B11)'), ('D7', '=SUBTOTAL(1,B8:B11)')]: ws[cell] = f\n"
        "    wb.save(path)\n", xlsx, table});
    ASSERT_EQ(0, made.status) << made.err;
    const std::string xls = zvtest::convertWithLibreOffice(xlsx, "xls:MS Excel 97", dir + "/lo-xls");
    ASSERT_FALSE(xls.empty());
    // LibreOffice's values of D1:D7 after its own recalculation.
    const auto libreOffice = [](const std::string& path) {
        const HostResult lo = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/tools/zelvane/tests/lo_formula_cells.py", path});
        EXPECT_EQ(lo.status, 0) << lo.err;
        std::string values;
        for (const std::string& line : lines(lo.out))
            if (line.find(" openpyxl ") == std::string::npos && line.find(" = ") != std::string::npos)
                values += line.substr(line.rfind(" = ") + 3) + " ";
        return values;
    };
    const std::string read = "437 181 6 511 181 256 192 ", edited = "1437 1181 6 1511 1181 1004 192 ";
    for (const std::string& in : {xlsx, xls, table})
    {
        EXPECT_EQ(read, libreOffice(in)) << in;
        HostResult r = runHost({"sheet-edit", in, "-", writeScript(dir, "read.txt", "cells D1:D7\n")});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(read, cellTexts(r.out)) << in << "\n" << r.out;
        const std::string out = in.substr(0, in.rfind('.')) + "-edited" + in.substr(in.rfind('.'));
        r = runHost({"sheet-edit", in, out, writeScript(dir, "edit.txt", "active B4\ntype 1004\ncells D1:D7\n")});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(edited, cellTexts(r.out)) << in << "\n" << r.out;
        r = runHost({"sheet-edit", out, "-", writeScript(dir, "read.txt", "cells D1:D7\n")});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(edited, cellTexts(r.out)) << out << "\n" << r.out;
        EXPECT_EQ(edited, libreOffice(out)) << out;
    }
    // A row inserted above the table moves its filter with it.
    const HostResult r = runHost({"sheet-edit", table, "-",
                                  writeScript(dir, "insert.txt", "select 1:1\ninsert-rows before\ncells D2:D8\n")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read, cellTexts(r.out)) << r.out;
}

// A table of an .xlsx moves with the rows and columns inserted and deleted
// since the load, as openpyxl and LibreOffice read the saved file: its
// area, its filter's area and its columns (an inserted one named Column1,
// in its header cell too);
// one whose body or whole area went is gone, as are a removed sheet's
// tables, and one whose header row went keeps its body without a header;
// formulas' references to a table or column gone become #REF!.
// The filter's hidden rows 3, 5 and 8 (of B2:B9: 1, 2, 4, ... 128) stay
// out of SUBTOTAL where we and LibreOffice read the saved file. The table
// part was saved as read, those references as they were.
TEST(SheetEdit, TablesFollowInsertedAndDeletedLines)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const std::string in = dir + "/table.xlsx";
    const HostResult made = runProgram(ZV_PYTHON, {"-c",
        "import openpyxl, sys\n"
        "from openpyxl.worksheet.table import Table\n"
        "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Data'\n"
        "ws.append(['kind', 'value', 'more'])\n"
        "for row, v in enumerate([1, 2, 4, 8, 16, 32, 64, 128], 2):\n"
        "    ws.append(['out' if row in (3, 5, 8) else 'in', v, 10 * v])\n"
        "    ws.row_dimensions[row].hidden = row in (3, 5, 8)\n"
        "ws.add_table(Table(displayName='Values', ref='A1:C9'))\n"
        "ws['E1'] = '=SUBTOTAL(9,B2:B9)'; ws['E2'] = '=SUM(Values[value])'; ws['E3'] = '=SUM(Values[[#Data],[more]])'\n"
        "wb.create_sheet('Other')\n"
        "wb.save(sys.argv[1])\n", in});
    ASSERT_EQ(0, made.status) << made.err;
    const std::string whole = "parts xl/tables/table1.xml\n";
    struct Case
    {
        const char* name;
        const char* script;
        std::string read; // as lo_tables.py lists the saved file
        const char* subtotal; // our value of the SUBTOTAL read back, at its cell
    } cases[] = {
        {"inside", "select 4:4\ninsert-rows before\nactive A4\ntype in\nactive B4\ntype 1000\nselect C:C\ninsert-cols before\n",
         whole + "openpyxl Data Values A1:D10 filter=A1:D10 header=1 kind,value,Column1,more\n"
                 "libreoffice Values A1:D10 header=1 filter=1 kind,value,Column1,more\nF1 = 1181\nF2 = 1255\nF3 = 2550\n",
         "F1 1181"},
        {"before", "select 1:2\ninsert-rows before\n",
         whole + "openpyxl Data Values A3:C11 filter=A3:C11 header=1 kind,value,more\n"
                 "libreoffice Values A3:C11 header=1 filter=1 kind,value,more\nE3 = 181\nE4 = 255\nE5 = 2550\n",
         "E3 181"},
        {"shrunk", "select 4:4\ndelete-rows\nselect C:C\ndelete-cols\n",
         whole + "openpyxl Data Values A1:B8 filter=A1:B8 header=1 kind,value\n"
                 "libreoffice Values A1:B8 header=1 filter=1 kind,value\nD1 = 177\nD2 = 251\nD3 = #REF!\n",
         "D1 177"},
        {"renamed", "sheet rename 0 Data two\nselect A:A\ninsert-cols before\n",
         whole + "openpyxl Data two Values B1:D9 filter=B1:D9 header=1 kind,value,more\n"
                 "libreoffice Values B1:D9 header=1 filter=1 kind,value,more\nF1 = 181\nF2 = 255\nF3 = 2550\n",
         "F1 181"},
        {"headless", "select 1:1\ndelete-rows\n",
         whole + "openpyxl Data Values A1:C8 filter=none header=0 kind,value,more\n"
                 "libreoffice Values A1:C8 header=0 filter=0 \nE1 = 255\nE2 = 2550\n",
         nullptr},
        {"body", "select 2:9\ndelete-rows\n", "parts \nE1 = #REF!\n", nullptr},
        {"columns", "select A:C\ndelete-cols\n", "parts \nB1 = #REF!\nB2 = #REF!\nB3 = #REF!\n", nullptr},
        {"removed", "sheet remove 0\n", "parts \n", nullptr},
    };
    std::vector<std::string> args = {ZV_SOURCE_DIR "/tools/zelvane/tests/lo_tables.py"};
    for (const Case& k : cases)
    {
        const std::string out = dir + "/" + k.name + ".xlsx";
        const HostResult r = runHost({"sheet-edit", in, out, writeScript(dir, "edit.txt", k.script)});
        ASSERT_EQ(r.status, 0) << k.name << "\n" << r.err;
        args.push_back(out);
        if (!k.subtotal)
            continue;
        const std::string cell = std::string(k.subtotal).substr(0, 2);
        const HostResult back = runHost({"sheet-edit", out, "-", writeScript(dir, "read.txt", "cells " + cell + "\n")});
        ASSERT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(std::string(k.subtotal).substr(3) + " ", cellTexts(back.out)) << k.name << "\n" << back.out;
    }
    const HostResult lo = runProgram(ZV_PYTHON, args);
    ASSERT_EQ(lo.status, 0) << lo.err;
    std::string expected;
    for (const Case& k : cases)
        expected += std::string("== ") + k.name + ".xlsx\n" + k.read;
    EXPECT_EQ(expected, lo.out);
}

// Each case's script run by `sheet-edit` on in into dir/NAME.xlsx, and what
// lo_tables.py lists of all of them (openpyxl's and LibreOffice's reading)
// against each case's read after "== NAME.xlsx" and before.
template <typename Cases>
void expectEditsAsListed(const std::string& dir, const std::string& in, const Cases& cases, const std::string& before)
{
    std::vector<std::string> args = {ZV_SOURCE_DIR "/tools/zelvane/tests/lo_tables.py"};
    std::string expected;
    for (const auto& k : cases)
    {
        const std::string out = dir + "/" + k.name + ".xlsx";
        const HostResult r = runHost({"sheet-edit", in, out, writeScript(dir, "edit.txt", k.script)});
        ASSERT_EQ(r.status, 0) << k.name << "\n" << r.err;
        args.push_back(out);
        expected += std::string("== ") + k.name + ".xlsx\n" + before + k.read;
    }
    const HostResult lo = runProgram(ZV_PYTHON, args);
    ASSERT_EQ(lo.status, 0) << lo.err;
    EXPECT_EQ(expected, lo.out);
}

// A sheet's own sort state, and the one its autofilter holds, move with the
// rows and columns inserted and deleted as the autofilter moves, as
// openpyxl reads the saved file (LibreOffice opens it): a condition whose
// column went goes, the sort state with its last condition or its area.
// They were saved as read, sorting cells no longer theirs.
TEST(SheetEdit, SortStatesFollowTheAutofilter)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const std::string in = dir + "/sorted.xlsx";
    // openpyxl writes the autofilter's sort state; the sheet's own one
    // (Excel's, after a sort without a filter) goes in beside it.
    const HostResult made = runProgram(ZV_PYTHON, {"-c",
        "import openpyxl, sys, zipfile\n"
        "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Data'\n"
        "ws.append(['kind', 'value', 'more'])\n"
        "for v in [8, 4, 2, 1]: ws.append(['in', v, 10 * v])\n"
        "ws.auto_filter.ref = 'A1:C5'\n"
        "ws.auto_filter.add_sort_condition('B2:B5', descending=True)\n"
        "wb.save(sys.argv[1] + '.tmp')\n"
        "with zipfile.ZipFile(sys.argv[1] + '.tmp') as read, zipfile.ZipFile(sys.argv[1], 'w') as out:\n"
        "    for item in read.infolist():\n"
        "        data = read.read(item.filename)\n"
        "        if item.filename == 'xl/worksheets/sheet1.xml':\n"
        "            data = data.replace(b'</autoFilter>', b'</autoFilter><sortState ref=\"A2:C5\">'\n"
        "                                b'<sortCondition ref=\"C2:C5\"/><sortCondition ref=\"A2:A5\"/></sortState>')\n"
        "        out.writestr(item, data)\n", in});
    ASSERT_EQ(0, made.status) << made.err;
    const struct
    {
        const char* name;
        const char* script;
        const char* read;
    } cases[] = {
        {"rows", "select 1:2\ninsert-rows before\nselect 5:5\ndelete-rows\n",
         "sortstate xl/worksheets/sheet1.xml A4:C6 C4:C6,A4:A6\nopenpyxl Data autofilter A3:C6\n"
         "openpyxl Data autofilter-sort B4:B6 B4:B6\nname 0 'Data'!$A$3:$C$6\n"},
        {"inserted", "select B:B\ninsert-cols before\n",
         "sortstate xl/worksheets/sheet1.xml A2:D5 D2:D5,A2:A5\nopenpyxl Data autofilter A1:D5\n"
         "openpyxl Data autofilter-sort C2:C5 C2:C5\nname 0 'Data'!$A$1:$D$5\n"},
        {"column", "select B:B\ndelete-cols\n",
         "sortstate xl/worksheets/sheet1.xml A2:B5 B2:B5,A2:A5\nopenpyxl Data autofilter A1:B5\nname 0 'Data'!$A$1:$B$5\n"},
        {"conditions", "select C:C\ndelete-cols\nselect A:A\ndelete-cols\n",
         "openpyxl Data autofilter A1:A5\nopenpyxl Data autofilter-sort A2:A5 A2:A5\nname 0 'Data'!$A$1:$A$5\n"},
        {"body", "select 2:5\ndelete-rows\n", "openpyxl Data autofilter A1:C1\nname 0 'Data'!$A$1:$C$1\n"},
    };
    expectEditsAsListed(dir, in, cases, "parts \n");
}

// References to a table's deleted column, or to a table gone, become
// #REF! in the defined names, the checks, the conditional formats and the
// table's own calculated column, as in the cells' formulas: openpyxl's
// .xlsx, read back by openpyxl and LibreOffice. They were saved as read,
// naming a column no longer there.
TEST(SheetEdit, LostTablesBreakEveryKeptReference)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const std::string in = dir + "/named.xlsx";
    const HostResult made = runProgram(ZV_PYTHON, {"-c",
        "import openpyxl, sys\n"
        "from openpyxl.worksheet.table import Table, TableColumn, TableFormula\n"
        "from openpyxl.worksheet.datavalidation import DataValidation\n"
        "from openpyxl.formatting.rule import FormulaRule\n"
        "from openpyxl.workbook.defined_name import DefinedName\n"
        "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Data'\n"
        "ws.append(['kind', 'value', 'more', 'twice'])\n"
        "for v in [1, 2, 4, 8]: ws.append(['in', v, 10 * v, '=Values[[#This Row],[more]]*2'])\n"
        "columns = [TableColumn(id=1, name='kind'), TableColumn(id=2, name='value'), TableColumn(id=3, name='more'),\n"
        "           TableColumn(id=4, name='twice', calculatedColumnFormula=TableFormula(attr_text='Values[[#This Row],[more]]*2'))]\n"
        "ws.add_table(Table(displayName='Values', ref='A1:D5', tableColumns=columns))\n"
        "wb.defined_names.append(DefinedName('Total', attr_text='SUM(Values[more])'))\n"
        "wb.defined_names.append(DefinedName('Counted', attr_text='SUM(Values[value])'))\n"
        "ws['F1'] = '=Total'; ws['F2'] = '=Counted'\n"
        "dv = DataValidation(type='custom', formula1='COUNTIF(Values[more],F3)>0'); dv.add('F3'); ws.add_data_validation(dv)\n"
        "ws.conditional_formatting.add('F4', FormulaRule(formula=['SUM(Values[more])>0']))\n"
        "wb.save(sys.argv[1])\n", in});
    ASSERT_EQ(0, made.status) << made.err;
    const std::string parts = "parts xl/tables/table1.xml\n";
    const struct
    {
        const char* name;
        const char* script;
        std::string read;
    } cases[] = {
        {"more", "select C:C\ndelete-cols\n",
         parts + "openpyxl Data Values A1:C5 filter=none header=1 kind,value,twice\n"
                 "openpyxl Data Values formula twice #REF!*2\ncheck Data E3 COUNTIF(#REF!,E3)>0\n"
                 "rule Data E4 SUM(#REF!)>0\ndefined Total SUM(#REF!)\ndefined Counted SUM(Values[value])\n"
                 "libreoffice Values A1:C5 header=1 filter=0 kind,value,twice\nE1 = #REF!\nC2 = #REF!\nE2 = 15\n"
                 "C3 = #REF!\nC4 = #REF!\nC5 = #REF!\n"},
        {"value", "select B:B\ndelete-cols\n",
         parts + "openpyxl Data Values A1:C5 filter=none header=1 kind,more,twice\n"
                 "openpyxl Data Values formula twice Values[[#This Row],[more]]*2\ncheck Data E3 COUNTIF(Values[more],E3)>0\n"
                 "rule Data E4 SUM(Values[more])>0\ndefined Total SUM(Values[more])\ndefined Counted SUM(#REF!)\n"
                 "libreoffice Values A1:C5 header=1 filter=0 kind,more,twice\nE1 = 150\nC2 = 20\nE2 = #REF!\n"
                 "C3 = 40\nC4 = 80\nC5 = 160\n"},
        // A column put in inside the table, which has no filter, gets a
        // header of its own as in one with a filter (it stayed empty).
        {"inserted", "select B:B\ninsert-cols before\n",
         parts + "openpyxl Data Values A1:E5 filter=none header=1 kind,Column1,value,more,twice\n"
                 "openpyxl Data Values formula twice Values[[#This Row],[more]]*2\ncheck Data G3 COUNTIF(Values[more],G3)>0\n"
                 "rule Data G4 SUM(Values[more])>0\ndefined Total SUM(Values[more])\ndefined Counted SUM(Values[value])\n"
                 "libreoffice Values A1:E5 header=1 filter=0 kind,Column1,value,more,twice\nG1 = 150\nE2 = 20\nG2 = 15\n"
                 "E3 = 40\nE4 = 80\nE5 = 160\n"},
        {"table", "select A:D\ndelete-cols\n",
         "parts \ncheck Data B3 COUNTIF(#REF!,B3)>0\nrule Data B4 SUM(#REF!)>0\ndefined Total SUM(#REF!)\n"
         "defined Counted SUM(#REF!)\nB1 = #REF!\nB2 = #REF!\n"},
    };
    expectEditsAsListed(dir, in, cases, "");
}

// A sheet's _xlnm._FilterDatabase name moves as its autofilter moves when
// the sheet was renamed, or another sheet put before it: LibreOffice's
// .xlsx of an autofilter over A1:C5. The name was moved by the edits of
// the sheet standing at its old place, or not at all, under a new name. It
// goes with a filter whose rows were all deleted (it stayed as #REF!).
TEST(SheetEdit, FilterNamesFollowTheirAutofilter)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const HostResult made = runProgram(ZV_PYTHON, {"-c",
        "import openpyxl, sys\n"
        "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Data'\n"
        "ws.append(['kind', 'value'])\n"
        "for v in [1, 2, 4, 8]: ws.append(['in', v])\n"
        "ws.auto_filter.ref = 'A1:B5'\n"
        "wb.save(sys.argv[1])\n", dir + "/filter.xlsx"});
    ASSERT_EQ(0, made.status) << made.err;
    const std::string in = zvtest::convertWithLibreOffice(dir + "/filter.xlsx", "xlsx:Calc MS Excel 2007 XML", dir + "/lo");
    ASSERT_FALSE(in.empty());
    const struct
    {
        const char* name;
        const char* script;
        const char* read;
    } cases[] = {
        {"renamed", "sheet rename 0 New data\nselect 3:3\ninsert-rows before\n",
         "openpyxl New data autofilter A1:B6\nname 0 'New data'!$A$1:$B$6\n"},
        {"after", "select 3:3\ninsert-rows before\nsheet rename 0 Later\n", "openpyxl Later autofilter A1:B6\nname 0 Later!$A$1:$B$6\n"},
        {"placed", "sheet add First\nsheet move 1 0\nsheet activate 1\nselect A:A\ninsert-cols before\n",
         "openpyxl Data autofilter B1:C5\nname 1 Data!$B$1:$C$5\n"},
        {"deleted", "select 1:5\ndelete-rows\n", ""},
    };
    expectEditsAsListed(dir, in, cases, "parts \n");
    // So does LibreOffice's .xls of it, saved as .xlsx.
    const std::string xls = zvtest::convertWithLibreOffice(dir + "/filter.xlsx", "xls", dir + "/lo-xls");
    ASSERT_FALSE(xls.empty());
    std::vector<std::string> listed = {ZV_SOURCE_DIR "/tools/zelvane/tests/lo_tables.py"};
    for (const char* script : {"select 3:3\ninsert-rows before\n", "select 1:5\ndelete-rows\n"})
    {
        listed.push_back(dir + "/from-xls-" + std::to_string(listed.size()) + ".xlsx");
        const HostResult r = runHost({"sheet-edit", xls, listed.back(), writeScript(dir, "edit.txt", script), "--as", "xlsx"});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    const HostResult lo = runProgram(ZV_PYTHON, listed);
    ASSERT_EQ(lo.status, 0) << lo.err;
    EXPECT_EQ("== from-xls-1.xlsx\nparts \nopenpyxl Data autofilter A1:B6\nname 0 Data!$A$1:$B$6\n"
              "== from-xls-2.xlsx\nparts \n",
              lo.out);
}

// A circular pair (A1 =B1+1, B1 =A1) and a formula reading it keep the
// values the file holds through opens and saves, three times over in .xlsx
// and in .xls, as openpyxl and xlrd read them; a file without values (as
// openpyxl writes it) gets the group calculated once. Each open calculated
// the group once more from the values read: 5 became 6, 7, 8.
TEST(SheetEdit, CircularFormulasKeepTheirValuesThroughSaves)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const std::string fresh = dir + "/fresh.xlsx", stored = dir + "/stored.xlsx";
    const HostResult made = runProgram(ZV_PYTHON, {"-c",
        "import openpyxl, sys, zipfile\n"
        "wb = openpyxl.Workbook(); ws = wb.active\n"
        "ws['A1'] = '=B1+1'; ws['B1'] = '=A1'; ws['C1'] = '=A1*10'\n"
        "wb.save(sys.argv[1])\n"
        "with zipfile.ZipFile(sys.argv[1]) as read, zipfile.ZipFile(sys.argv[2], 'w') as out:\n"
        "    for item in read.infolist():\n"
        "        data = read.read(item.filename)\n"
        "        if item.filename == 'xl/worksheets/sheet1.xml':\n"
        "            for f, v in [(b'B1+1', b'5'), (b'A1', b'5'), (b'A1*10', b'50')]:\n"
        "                data = data.replace(b'<f>' + f + b'</f><v></v>', b'<f>' + f + b'</f><v>' + v + b'</v>')\n"
        "                data = data.replace(b'<f>' + f + b'</f></c>', b'<f>' + f + b'</f><v>' + v + b'</v></c>')\n"
        "        out.writestr(item, data)\n", fresh, stored});
    ASSERT_EQ(0, made.status) << made.err;
    // A1, B1 and C1 as openpyxl (.xlsx) or xlrd (.xls) reads their values.
    const auto values = [](const std::string& path) {
        const HostResult read = runProgram(ZV_PYTHON, {"-c",
            "import sys\n"
            "if sys.argv[1].endswith('.xls'):\n"
            "    import xlrd; s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
            "    print(*[s.cell_value(0, c) for c in range(3)])\n"
            "else:\n"
            "    import openpyxl; s = openpyxl.load_workbook(sys.argv[1], data_only=True).worksheets[0]\n"
            "    print(*[s.cell(1, c).value for c in range(1, 4)])\n", path});
        EXPECT_EQ(0, read.status) << read.err;
        return read.out;
    };
    ASSERT_EQ("5 5 50\n", values(stored));
    const std::string script = writeScript(dir, "none.txt", "");
    const struct
    {
        const char* name;
        std::string in;
        const char* kind;
        const char* read; // after each save
    } cases[] = {
        {"stored", stored, "xlsx", "5 5 50\n"},
        {"stored", stored, "xls", "5.0 5.0 50.0\n"},
        {"fresh", fresh, "xlsx", "1 1 10\n"},
        {"fresh", fresh, "xls", "1.0 1.0 10.0\n"},
    };
    for (const auto& k : cases)
    {
        std::string in = k.in;
        for (int round = 1; round <= 3; ++round)
        {
            const std::string out = dir + "/" + k.name + std::to_string(round) + "." + k.kind;
            const HostResult r = runHost({"sheet-edit", in, out, script, "--as", k.kind});
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(k.read, values(out)) << k.name << " " << k.kind << " save " << round;
            in = out;
        }
    }
    // The host's save with a recalculation loads the same way.
    const std::string recalculated = dir + "/recalculated.xlsx";
    const HostResult r = runHost({"xlsx-save", stored, recalculated, "--recalc"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ("5 5 50\n", values(recalculated));
}

// The formulas kept as the file's text outside the sheets' cells name
// another sheet as it is after a rename, and "#REF!" once it was removed:
// a table's calculated column and totals row formulas, a check, a
// conditional format and a chart's series, beside the defined names the
// engine writes; a renamed sheet's inserted row moves them too. openpyxl
// and LibreOffice read the saved files. The table and chart parts kept the
// old name (LibreOffice: Err:508 or #NAME?), and the chart's references
// were not moved by the renamed sheet's edits.
TEST(SheetEdit, KeptFormulasFollowRenamedAndRemovedSheets)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const std::string in = dir + "/rates.xlsx";
    const HostResult made = runProgram(ZV_PYTHON, {"-c",
        "import openpyxl, sys\n"
        "from openpyxl.worksheet.table import Table, TableColumn, TableFormula\n"
        "from openpyxl.worksheet.datavalidation import DataValidation\n"
        "from openpyxl.formatting.rule import FormulaRule\n"
        "from openpyxl.workbook.defined_name import DefinedName\n"
        "from openpyxl.chart import BarChart, Reference\n"
        "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Data'\n"
        "rates = wb.create_sheet('Rates'); rates['A1'] = 3; rates['A2'] = 5\n"
        "ws.append(['kind', 'value', 'scaled'])\n"
        "for v in [1, 2]: ws.append(['in', v, '=Values[[#This Row],[value]]*Rates!$A$1'])\n"
        "ws.append(['total', '=SUBTOTAL(109,Values[value])', '=SUM(Values[scaled])+Rates!$A$2'])\n"
        "scaled = TableColumn(id=3, name='scaled', totalsRowFunction='custom',\n"
        "    calculatedColumnFormula=TableFormula(attr_text='Values[[#This Row],[value]]*Rates!$A$1'),\n"
        "    totalsRowFormula=TableFormula(attr_text='SUM(Values[scaled])+Rates!$A$2'))\n"
        "columns = [TableColumn(id=1, name='kind', totalsRowLabel='total'),\n"
        "           TableColumn(id=2, name='value', totalsRowFunction='sum'), scaled]\n"
        "ws.add_table(Table(displayName='Values', ref='A1:C4', tableColumns=columns, totalsRowCount=1))\n"
        "wb.defined_names.append(DefinedName('Rate', attr_text='Rates!$A$1'))\n"
        "dv = DataValidation(type='custom', formula1='E3<Rates!$A$2'); dv.add('E3'); ws.add_data_validation(dv)\n"
        "ws.conditional_formatting.add('E4', FormulaRule(formula=['E4>Rates!$A$1']))\n"
        "chart = BarChart(); chart.add_data(Reference(rates, min_col=1, min_row=1, max_row=2)); ws.add_chart(chart, 'G2')\n"
        "wb.save(sys.argv[1])\n", in});
    ASSERT_EQ(0, made.status) << made.err;
    const std::string parts = "parts xl/tables/table1.xml\n";
    const std::string table = "openpyxl Data Values A1:C4 filter=none header=1 kind,value,scaled\n";
    const auto kept = [&](const std::string& rates, const std::string& first, const std::string& second) {
        const std::string a = rates + first, b = rates + second;
        return "chart xl/charts/chart1.xml " + rates + first + ":" + second + "\n" + table +
               "openpyxl Data Values formula scaled Values[[#This Row],[value]]*" + a + "\n"
               "openpyxl Data Values formula scaled SUM(Values[scaled])+" + b + "\n"
               "check Data E3 E3<" + b + "\nrule Data E4 E4>" + a + "\ndefined Rate " + a + "\n";
    };
    const std::string values = "libreoffice Values A1:C4 header=1 filter=0 kind,value,scaled\n"
                               "C2 = 3\nC3 = 6\nB4 = 3\nC4 = 14\n";
    const struct
    {
        const char* name;
        const char* script;
        std::string read;
    } cases[] = {
        {"quoted", "sheet rename 1 New rates\n", parts + kept("'New rates'!", "$A$1", "$A$2") + values},
        {"moved", "sheet rename 1 Prices\nsheet activate 1\nselect 1:1\ninsert-rows before\n",
         parts + kept("Prices!", "$A$2", "$A$3") + values},
        // A reference to a removed sheet is #REF! as a whole, in the
        // engine's names as in the kept texts: LibreOffice reads it as the
        // error.
        {"removed", "sheet remove 1\n",
         parts + "chart xl/charts/chart1.xml #REF!\n" + table +
             "openpyxl Data Values formula scaled Values[[#This Row],[value]]*#REF!\n"
             "openpyxl Data Values formula scaled SUM(Values[scaled])+#REF!\n"
             "check Data E3 E3<#REF!\nrule Data E4 E4>#REF!\ndefined Rate #REF!\n"
             "libreoffice Values A1:C4 header=1 filter=0 kind,value,scaled\nC2 = #REF!\nC3 = #REF!\nB4 = 3\n"
             "C4 = #REF!\n"},
    };
    expectEditsAsListed(dir, in, cases, "");
}

// A package's array formulas, kept as text, are saved as the .xls's array
// formulas by the editor's save as .xls, naming a sheet renamed since the
// load as it is now on every sheet: xls-open lists them, and LibreOffice
// reads and calculates them. The editor's save wrote their values only; a
// save that replaced a sheet's record before the next sheet's formulas were
// made left the renamed sheet's old name in the later sheets'.
TEST(SheetEdit, KeptArrayFormulasGoIntoAnXlsWithRenamedSheets)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const HostResult made = runProgram(ZV_PYTHON, {"-c",
        "import openpyxl, sys\n"
        "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Data'\n"
        "for i in range(1, 4): ws.cell(i, 1, i); ws.cell(i, 2, i * 10)\n"
        "ws['D1'] = '=SUM(A1:A3*B1:B3)'; ws.formula_attributes['D1'] = {'t': 'array', 'ref': 'D1'}\n"
        "calc = wb.create_sheet('Calc')\n"
        "calc['B1'] = '=Data!A1:A3*2'; calc.formula_attributes['B1'] = {'t': 'array', 'ref': 'B1:B3'}\n"
        "calc['C1'] = '=SUM(Data!A1:A3*Data!B1:B3)'; calc.formula_attributes['C1'] = {'t': 'array', 'ref': 'C1'}\n"
        "wb.save(sys.argv[1])\n", dir + "/arrays.xlsx"});
    ASSERT_EQ(0, made.status) << made.err;
    const std::string out = dir + "/arrays.xls";
    const HostResult r = runHost({"sheet-edit", dir + "/arrays.xlsx", out,
                                  writeScript(dir, "edit.txt", "sheet rename 0 Info\n"), "--as", "xls"});
    ASSERT_EQ(r.status, 0) << r.err;
    const HostResult listed = runHost({"xls-open", out});
    ASSERT_EQ(0, listed.status) << listed.err;
    // openpyxl writes no values: the engine calculates them.
    for (const char* line : {"Info!D1\tnumber\t140\t{=SUM(A1:A3*B1:B3)}\n", "Calc!B1\tnumber\t2\t{=Info!A1:A3*2}\n",
                             "Calc!B3\tnumber\t6\t{=Info!A1:A3*2}\n",
                             "Calc!C1\tnumber\t140\t{=SUM(Info!A1:A3*Info!B1:B3)}\n"})
        EXPECT_NE(std::string::npos, listed.out.find(line)) << line << listed.out;
    const std::string lo = zvtest::convertWithLibreOffice(out, "xlsx:Calc MS Excel 2007 XML", dir + "/lo");
    ASSERT_FALSE(lo.empty());
    const HostResult read = runProgram(ZV_PYTHON, {"-c",
        "import openpyxl, sys\n"
        "for values in (False, True):\n"
        "    wb = openpyxl.load_workbook(sys.argv[1], data_only=values)\n"
        "    print(wb.sheetnames[0], ' '.join(str(wb['Calc'][c].value) for c in ('B1', 'B3', 'C1')),\n"
        "          wb['Info']['D1'].value)\n", lo});
    ASSERT_EQ(0, read.status) << read.err;
    EXPECT_EQ("Info =Info!A1:A3*2 6 =SUM(Info!A1:A3*Info!B1:B3) =SUM(A1:A3*B1:B3)\nInfo 2 6 140 140\n", read.out);
}

// The cells' formulas that read a removed sheet are saved with #REF! for
// the whole reference in a package, and in an .xls as references through
// an entry of no sheet: LibreOffice reads both as the error (its own
// package of either keeps the formula and the error), and openpyxl too.
// The package had #REF!A1, which LibreOffice read as an unknown name
// (#NAME?).
TEST(SheetEdit, ReferencesIntoARemovedSheetReadAsRefErrors)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const HostResult made = runProgram(ZV_PYTHON, {"-c",
        "import openpyxl, sys\n"
        "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Data'\n"
        "gone = wb.create_sheet('Gone'); gone['A1'] = 4; gone['A2'] = 5\n"
        "ws['C1'] = '=Gone!A1*2'; ws['C2'] = '=SUM(Gone!A1:A2)+1'; ws['C3'] = '=Gone!$B$2'\n"
        "wb.save(sys.argv[1])\n", dir + "/refs.xlsx"});
    ASSERT_EQ(0, made.status) << made.err;
    for (const char* as : {"xlsx", "xls"})
    {
        const std::string out = dir + "/removed." + as;
        const HostResult r =
            runHost({"sheet-edit", dir + "/refs.xlsx", out, writeScript(dir, "edit.txt", "sheet remove 1\n"), "--as", as});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string lo = zvtest::convertWithLibreOffice(out, "xlsx:Calc MS Excel 2007 XML", dir + "/lo-" + as);
        ASSERT_FALSE(lo.empty()) << as;
        const HostResult read = runProgram(ZV_PYTHON, {"-c",
            "import openpyxl, sys\n"
            "for path, values in ((sys.argv[1], False), (sys.argv[2], False), (sys.argv[2], True)):\n"
            "    if path.endswith('.xls'): continue\n"
            "    ws = openpyxl.load_workbook(path, data_only=values).active\n"
            "    print(' '.join(str(ws[c].value) for c in ('C1', 'C2', 'C3')))\n", out, lo});
        ASSERT_EQ(0, read.status) << read.err;
        const std::string formulas = "=#REF!*2 =SUM(#REF!)+1 =#REF!\n";
        EXPECT_EQ(std::string(as) == std::string("xlsx") ? formulas + formulas + "#REF! #REF! #REF!\n"
                                                         : formulas + "#REF! #REF! #REF!\n",
                  read.out)
            << as;
    }
}

// An .xls advanced filter's names (_FilterDatabase, Criteria, Extract,
// local to their sheet) and the rows it hid come back on save, moved with
// an inserted row, as xlrd reads them: the .xls made by xls-save from
// openpyxl's names.
TEST(SheetEdit, XlsAdvancedFiltersComeBack)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const HostResult made = runProgram(ZV_PYTHON, {"-c",
        "import openpyxl, sys\n"
        "from openpyxl.workbook.defined_name import DefinedName\n"
        "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Data'\n"
        "ws.append(['kind', 'value', '', 'kind', '', 'kind', 'value'])\n"
        "for row in [('a', 1), ('b', 2), ('a', 3), ('c', 4), ('a', 5)]: ws.append(list(row))\n"
        "ws['D2'] = 'a'\n"
        "for r in (3, 5): ws.row_dimensions[r].hidden = True\n"
        "for name, text in [('_FilterDatabase', '$A$1:$B$6'), ('Criteria', '$D$1:$D$2'), ('Extract', '$F$1:$G$1')]:\n"
        "    wb.defined_names.append(DefinedName('_xlnm.' + name, localSheetId=0, attr_text='Data!' + text,\n"
        "                                        hidden=name == '_FilterDatabase'))\n"
        "wb.save(sys.argv[1])\n", dir + "/filter.xlsx"});
    ASSERT_EQ(0, made.status) << made.err;
    const std::string in = dir + "/filter.xls";
    const HostResult converted = runHost({"xls-save", dir + "/filter.xlsx", in});
    ASSERT_EQ(0, converted.status) << converted.err;
    // Each name with its sheet and area (rows and columns from 0, last ones
    // past the end), and the hidden rows.
    const auto read = [](const std::string& path) {
        const HostResult r = runProgram(ZV_PYTHON, {"-c",
            "import sys, xlrd\n"
            "b = xlrd.open_workbook(sys.argv[1], formatting_info=True); s = b.sheet_by_index(0)\n"
            "for n in b.name_obj_list: print(n.name, n.scope, n.hidden, *n.area2d()[1:])\n"
            "print('hidden', *[r for r in range(s.nrows) if r in s.rowinfo_map and s.rowinfo_map[r].hidden])\n",
            path});
        EXPECT_EQ(0, r.status) << r.err;
        return r.out;
    };
    const std::string asRead = "_FilterDatabase 0 1 0 6 0 2\nCriteria 0 0 0 2 3 4\nExtract 0 0 0 1 5 7\nhidden 2 4\n";
    ASSERT_EQ(asRead, read(in));
    const struct
    {
        const char* name;
        const char* script;
        const char* read;
    } cases[] = {
        {"kept", "", asRead.c_str()},
        {"moved", "select 1:1\ninsert-rows before\n",
         "_FilterDatabase 0 1 1 7 0 2\nCriteria 0 0 1 3 3 4\nExtract 0 0 1 2 5 7\nhidden 3 5\n"},
    };
    for (const auto& k : cases)
    {
        const std::string out = dir + "/" + k.name + ".xls";
        const HostResult r = runHost({"sheet-edit", in, out, writeScript(dir, "edit.txt", k.script)});
        ASSERT_EQ(r.status, 0) << k.name << "\n" << r.err;
        EXPECT_EQ(k.read, read(out)) << k.name;
    }
}

// A sheet's what-if scenarios follow inserted and deleted lines, in an .xls
// and in an .xlsx: the changing cells of each (A1 and A2 of "Best", none of
// the .xls's unnamed one) and the result area (C3) move with the cells; a
// changing cell deleted leaves with its value, a scenario that lost all its
// cells leaves the list, and the chosen and shown ones follow.
TEST(SheetEdit, ScenariosFollowInsertedAndDeletedLines)
{
    ZV_REQUIRE_TOOL("python3-xlwt");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const std::string in = dir + "/scenarios.xls";
    const HostResult made = runProgram(ZV_PYTHON, {"-c",
        "import struct, sys, xlwt\n"
        "from xlwt import CompoundDoc\n"
        "wb = xlwt.Workbook(); ws = wb.add_sheet('S')\n"
        "ws.write(0, 0, 1.0); ws.write(1, 0, 2.0); ws.write(2, 2, xlwt.Formula('A1+A2'))\n"
        "data = wb.get_biff_data()\n"
        "rec = lambda i, b: struct.pack('<HH', i, len(b)) + b\n"
        "s16 = lambda t: struct.pack('<HB', len(t), 0) + t.encode()\n"
        "best = struct.pack('<hBBBBB', 2, 1, 0, 4, 4, 3) + b'\\0Best' + s16('Ann') + s16('Good')\n"
        "best += struct.pack('<4H', 0, 0, 1, 0) + s16('10') + s16('20') + struct.pack('<2H', 0, 0)\n"
        "recs = rec(0xAE, struct.pack('<HHhH4H', 2, 1, 1, 1, 2, 2, 2, 2)) + rec(0xAF, best)\n"
        "recs += rec(0xAF, struct.pack('<hBBBBB', 0, 1, 0, 0, 0, 0))\n"
        "p, bofs = 0, 0\n"
        "while True:\n"
        "    i, n = struct.unpack_from('<HH', data, p)\n"
        "    bofs += i == 0x809\n"
        "    if i == 0x200 and bofs == 2: break\n"
        "    p += 4 + n\n"
        "CompoundDoc.XlsDoc().save(sys.argv[1], data[:p] + recs + data[p:])\n",
        in});
    ASSERT_EQ(0, made.status) << made.err;
    // The manager (count, current, shown, result areas as rows and columns
    // from 0) and each scenario (name, changing cells, values).
    const auto read = [](const std::string& path) {
        const HostResult r = runProgram(ZV_PYTHON, {"-c",
            "import olefile, struct, sys\n"
            "d = olefile.OleFileIO(sys.argv[1]).openstream('Workbook').read(); p = 0\n"
            "while p + 4 <= len(d):\n"
            "    i, n = struct.unpack_from('<HH', d, p); b = d[p + 4:p + 4 + n]; p += 4 + n\n"
            "    if i == 0xAE:\n"
            "        c, cur, shown, areas = struct.unpack_from('<HHhH', b)\n"
            "        print('manager', c, cur, shown, *[struct.unpack_from('<4H', b, 8 + 8 * k) for k in range(areas)])\n"
            "    if i == 0xAF:\n"
            "        cells = struct.unpack_from('<h', b)[0]; q = 7 + (1 + b[4] if b[4] else 0)\n"
            "        q += (3 + b[5] if b[5] else 0) + (3 + b[6] if b[6] else 0)\n"
            "        refs = [struct.unpack_from('<HH', b, q + 4 * k) for k in range(cells)]; q += 4 * cells\n"
            "        values = []\n"
            "        for k in range(cells):\n"
            "            n = struct.unpack_from('<H', b, q)[0]; values.append(b[q + 3:q + 3 + n].decode()); q += 3 + n\n"
            "        print('scenario', b[8:8 + b[4]].decode(), *refs, *values)\n",
            path});
        EXPECT_EQ(0, r.status) << r.err;
        return r.out;
    };
    const struct
    {
        const char* name;
        const char* script;
        const char* read;
    } cases[] = {
        {"kept", "", "manager 2 1 1 (2, 2, 2, 2)\nscenario Best (0, 0) (1, 0) 10 20\nscenario \n"},
        {"rows", "select 1:1\ninsert-rows before\n",
         "manager 2 1 1 (3, 3, 2, 2)\nscenario Best (1, 0) (2, 0) 10 20\nscenario \n"},
        {"column", "select A:A\ninsert-cols before\n",
         "manager 2 1 1 (2, 2, 3, 3)\nscenario Best (0, 1) (1, 1) 10 20\nscenario \n"},
        {"one", "select 1:1\ndelete-rows\n", "manager 2 1 1 (1, 1, 2, 2)\nscenario Best (0, 0) 20\nscenario \n"},
        // The unnamed scenario, second before, is the manager's first now.
        {"all", "select 1:2\ndelete-rows\n", "manager 1 0 0 (0, 0, 2, 2)\nscenario \n"},
        {"area", "select C:C\ndelete-cols\n", "manager 2 1 1\nscenario Best (0, 0) (1, 0) 10 20\nscenario \n"},
    };
    for (const auto& k : cases)
    {
        const std::string out = dir + "/" + k.name + ".xls";
        const HostResult r = runHost({"sheet-edit", in, out, writeScript(dir, "edit.txt", k.script)});
        ASSERT_EQ(r.status, 0) << k.name << "\n" << r.err;
        EXPECT_EQ(k.read, read(out)) << k.name;
    }

    // The same in an .xlsx (openpyxl's scenarios: the chosen and shown one,
    // the result area, each scenario's input cells and values).
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string inx = dir + "/scenarios.xlsx";
    const HostResult madeX = runProgram(ZV_PYTHON, {"-c",
        "import openpyxl, sys\n"
        "from openpyxl.worksheet.scenario import ScenarioList, Scenario, InputCells\n"
        "wb = openpyxl.Workbook(); ws = wb.active\n"
        "ws['A1'] = 1; ws['A2'] = 2; ws['C3'] = '=A1+A2'\n"
        "cells = lambda *c: [InputCells(r=r, val=v) for r, v in c]\n"
        "ws.scenarios = ScenarioList(scenario=[Scenario(name='Best', inputCells=cells(('A1', '10'), ('A2', '20'))),\n"
        "    Scenario(name='Low', inputCells=cells(('E5', '1')))], current=1, show=1, sqref='C3')\n"
        "wb.save(sys.argv[1])\n",
        inx});
    ASSERT_EQ(0, madeX.status) << madeX.err;
    const auto readX = [](const std::string& path) {
        const HostResult r = runProgram(ZV_PYTHON, {"-c",
            "import re, sys, zipfile\n"
            "x = zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode()\n"
            "m = re.search(r'<scenarios([^>]*)>(.*)</scenarios>', x, re.S)\n"
            "if m:\n"
            "    a = dict(re.findall(r'(\\w+)=\"([^\"]*)\"', m.group(1)))\n"
            "    print('list', a.get('current'), a.get('show'), a.get('sqref'))\n"
            "    for name, body in re.findall(r'<scenario [^>]*name=\"([^\"]*)\"[^>]*>(.*?)</scenario>', m.group(2), re.S):\n"
            "        print(name, *[r + '=' + v for r, v in re.findall(r'<inputCells[^>]*r=\"([^\"]*)\"[^>]*val=\"([^\"]*)\"', body)])\n",
            path});
        EXPECT_EQ(0, r.status) << r.err;
        return r.out;
    };
    ASSERT_EQ("list 1 1 C3\nBest A1=10 A2=20\nLow E5=1\n", readX(inx));
    const struct
    {
        const char* name;
        const char* script;
        const char* read;
    } casesX[] = {
        {"rows", "select 1:1\ninsert-rows before\n", "list 1 1 C4\nBest A2=10 A3=20\nLow E6=1\n"},
        {"column", "select A:A\ninsert-cols before\n", "list 1 1 D3\nBest B1=10 B2=20\nLow F5=1\n"},
        {"one", "select 1:1\ndelete-rows\n", "list 1 1 C2\nBest A1=20\nLow E4=1\n"},
        {"all", "select 1:2\ndelete-rows\n", "list 0 0 C1\nLow E3=1\n"},
        {"area", "select C:C\ndelete-cols\n", "list 1 1 None\nBest A1=10 A2=20\nLow D5=1\n"},
    };
    for (const auto& k : casesX)
    {
        const std::string out = dir + "/" + k.name + ".xlsx";
        const HostResult r = runHost({"sheet-edit", inx, out, writeScript(dir, "edit.txt", k.script)});
        ASSERT_EQ(r.status, 0) << k.name << "\n" << r.err;
        EXPECT_EQ(k.read, readX(out)) << k.name;
    }
}

// A LibreOffice workbook's two pivot tables (sheet Pivots) over A1:C5 of
// sheet Data follow inserted and deleted lines and a renamed sheet: each
// table's place (area, first header row, first data row and column) moves
// with its cells while an edit moves it whole, and stays where an edit cuts
// through it; the cache's source area grows, shrinks and moves with the
// data and names the sheet by its new name. Every other pivot record goes
// as read; the same in LibreOffice's .xlsx of the workbook. (LibreOffice
// wrote the tables without their cells: a text far below them stands for
// those.)
TEST(SheetEdit, PivotTablesFollowTheirCellsAndSources)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const std::string in = ZV_SOURCE_DIR "/formats/excel/tests/data/pivot.xls";
    // The source (rows and columns from 0, the sheet), each view's place,
    // and the bytes of the other pivot records.
    const auto read = [](const std::string& path) {
        const HostResult r = runProgram(ZV_PYTHON, {"-c",
            "import olefile, struct, sys, zlib\n"
            "d = olefile.OleFileIO(sys.argv[1]).openstream('Workbook').read(); p = 0; other = b''\n"
            "while p + 4 <= len(d):\n"
            "    i, n = struct.unpack_from('<HH', d, p); b = d[p + 4:p + 4 + n]; p += 4 + n\n"
            "    if i == 0x51:\n"
            "        print('source', *struct.unpack_from('<HHBB', b), b[9:9 + struct.unpack_from('<H', b, 6)[0]].decode('latin-1').lstrip('\\x02'))\n"
            "    elif i == 0xB0:\n"
            "        print('view', *struct.unpack_from('<7H', b))\n"
            "    elif i in (0xB1, 0xB2, 0xB4, 0xB5, 0xC5, 0xF1, 0x100, 0x3C):\n"
            "        other += struct.pack('<H', i) + b\n"
            "print('other', zlib.crc32(other))\n",
            path});
        EXPECT_EQ(0, r.status) << r.err;
        return r.out;
    };
    const std::string asRead = read(in);
    const std::string other = asRead.substr(asRead.find("other "));
    const struct
    {
        const char* name;
        const char* script;
        const char* read;
    } cases[] = {
        {"kept", "", "source 0 4 0 2 Data\nview 2 5 0 3 3 4 1\nview 11 15 0 2 12 12 2\n"},
        {"data-rows", "sheet activate 0\nselect 1:1\ninsert-rows before\n",
         "source 1 5 0 2 Data\nview 2 5 0 3 3 4 1\nview 11 15 0 2 12 12 2\n"},
        {"data-inside", "sheet activate 0\nselect B:B\ninsert-cols before\nselect 3:3\ndelete-rows\n",
         "source 0 3 0 3 Data\nview 2 5 0 3 3 4 1\nview 11 15 0 2 12 12 2\n"},
        {"renamed", "sheet rename 0 Facts\n", "source 0 4 0 2 Facts\nview 2 5 0 3 3 4 1\nview 11 15 0 2 12 12 2\n"},
        {"views-rows", "sheet activate 1\nactive H30\ntype x\nselect 1:2\ninsert-rows before\n",
         "source 0 4 0 2 Data\nview 4 7 0 3 5 6 1\nview 13 17 0 2 14 14 2\n"},
        {"views-columns", "sheet activate 1\nactive H30\ntype x\nselect A:A\ninsert-cols before\n",
         "source 0 4 0 2 Data\nview 2 5 1 4 3 4 2\nview 11 15 1 3 12 12 3\n"},
        // A row deleted between the tables; one inserted inside the first.
        {"between", "sheet activate 1\nactive H30\ntype x\nselect 8:8\ndelete-rows\n",
         "source 0 4 0 2 Data\nview 2 5 0 3 3 4 1\nview 10 14 0 2 11 11 2\n"},
        {"through", "sheet activate 1\nactive H30\ntype x\nselect 4:4\ninsert-rows before\n",
         "source 0 4 0 2 Data\nview 2 5 0 3 3 4 1\nview 12 16 0 2 13 13 2\n"},
    };
    for (const auto& k : cases)
    {
        const std::string out = dir + "/" + k.name + ".xls";
        const HostResult r = runHost({"sheet-edit", in, out, writeScript(dir, "edit.txt", k.script)});
        ASSERT_EQ(r.status, 0) << k.name << "\n" << r.err;
        EXPECT_EQ(std::string(k.read) + other, read(out)) << k.name;
    }

    // LibreOffice's .xlsx of it: each pivot table part's place (its
    // location) moves the same way, with the cache's source.
    ZV_REQUIRE_TOOL("soffice");
    const std::vector<std::string> converted = zvtest::convertAllWithLibreOffice({in}, "xlsx", dir + "/lo");
    ASSERT_FALSE(converted[0].empty());
    const auto readX = [](const std::string& path) {
        const HostResult r = runProgram(ZV_PYTHON, {"-c",
            "import re, sys, zipfile\n"
            "z = zipfile.ZipFile(sys.argv[1])\n"
            "for n in sorted(z.namelist()):\n"
            "    t = z.read(n).decode()\n"
            "    for m in re.findall(r'<(?:worksheetSource|location) [^>]*>', t): print(n.split('/')[-1], m)\n",
            path});
        EXPECT_EQ(0, r.status) << r.err;
        return r.out;
    };
    const auto listing = [](const char* source, const char* first, const char* second) {
        return std::string("pivotCacheDefinition1.xml <worksheetSource ref=\"") + source +
               "\" sheet=\"Data\"/>\npivotTable1.xml <location ref=\"" + first +
               "\" firstHeaderRow=\"1\" firstDataRow=\"2\" firstDataCol=\"1\"/>\npivotTable2.xml <location ref=\"" +
               second + "\" firstHeaderRow=\"1\" firstDataRow=\"1\" firstDataCol=\"2\"/>\n";
    };
    ASSERT_EQ(listing("A1:C5", "A3:D7", "A12:C17"), readX(converted[0]));
    const struct
    {
        const char* name;
        const char* script;
        std::string read;
    } casesX[] = {
        {"rows", "sheet activate 1\nactive H30\ntype x\nselect 1:2\ninsert-rows before\n",
         listing("A1:C5", "A5:D9", "A14:C19")},
        {"columns", "sheet activate 1\nactive H30\ntype x\nselect A:A\ninsert-cols before\n",
         listing("A1:C5", "B3:E7", "B12:D17")},
        {"through", "sheet activate 1\nactive H30\ntype x\nselect 4:4\ninsert-rows before\n",
         listing("A1:C5", "A3:D7", "A13:C18")},
        {"data", "sheet activate 0\nselect 1:1\ndelete-rows\n", listing("A1:C4", "A3:D7", "A12:C17")},
    };
    for (const auto& k : casesX)
    {
        const std::string out = dir + "/" + k.name + ".xlsx";
        const HostResult r = runHost({"sheet-edit", converted[0], out, writeScript(dir, "edit.txt", k.script)});
        ASSERT_EQ(r.status, 0) << k.name << "\n" << r.err;
        EXPECT_EQ(k.read, readX(out)) << k.name;
    }
}

// Colours the editor adds to the palette go past the indices 64 to 81 that
// the formats give to system colours: a font and a line read in the
// automatic colour (indexed 64, as Excel writes them) stay automatic on the
// screen and in both saves, and an .xlsx holds the added colours as values
// with a palette of 64 entries.
TEST(SheetEdit, AddedColoursLeaveSystemColoursAutomatic)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const std::string in = dir + "/system.xlsx";
    const HostResult made = runProgram(ZV_PYTHON, {"-c",
        "import openpyxl, sys\n"
        "from openpyxl.styles import Border, Color, Font, Side\n"
        "wb = openpyxl.Workbook(); ws = wb.active\n"
        "ws['A1'] = 'a'; ws['A1'].font = Font(color=Color(indexed=64))\n"
        "ws['A1'].border = Border(bottom=Side(style='thin', color=Color(indexed=64)))\n"
        "ws['B1'] = 'b'; ws['C1'] = 'c'\n"
        "wb.save(sys.argv[1])\n",
        in});
    ASSERT_EQ(0, made.status) << made.err;
    const std::string script =
        writeScript(dir, "colours.txt", "select B1\nfill 123456\nselect C1\nfont-color 654321\ncells A1:C1\n");
    const auto shown = [](const std::string& listing) {
        std::string out;
        for (const std::string& line : lines(listing))
            if (line.size() > 3 && line[2] == '\t')
            {
                const size_t fill = line.find("fill "), bottom = line.find("bottom "), color = line.find(" color ");
                out += line.substr(0, 2) + " " + line.substr(fill, 11) + " " + line.substr(bottom, 17) + " " +
                       line.substr(color + 1, 12) + "\n";
            }
        return out;
    };
    const std::string expected = "A1 fill FFFFFF bottom 1/1/000000 color 000000\n"
                                 "B1 fill 123456 bottom 0/0/000000 color 000000\n"
                                 "C1 fill FFFFFF bottom 0/0/000000 color 654321\n";
    for (const char* kind : {"xlsx", "xls"})
    {
        const std::string out = dir + "/coloured." + kind;
        const HostResult r = runHost({"sheet-edit", in, out, script, "--as", kind});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(expected, shown(r.out)) << kind;
        const HostResult back = runHost({"sheet-cells", out, "--range", "A1:C1"});
        ASSERT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(expected, shown(back.out)) << kind;
    }
    const HostResult read = runProgram(ZV_PYTHON, {"-c",
        "import openpyxl, sys\n"
        "wb = openpyxl.load_workbook(sys.argv[1]); ws = wb.active\n"
        "print(ws['A1'].font.color.indexed, ws['A1'].border.bottom.color.indexed, ws['B1'].fill.fgColor.rgb,\n"
        "      ws['C1'].font.color.rgb, len(wb._colors) <= 64)\n",
        dir + "/coloured.xlsx"});
    ASSERT_EQ(0, read.status) << read.err;
    EXPECT_EQ("64 64 FF123456 FF654321 True\n", read.out);
}

// A check's and a conditional format's references to their own sheet by
// its name move with that sheet's inserted row after the sheet was renamed,
// as the cells' formulas do, read back by openpyxl: they were moved only
// where they named the sheet's new name, which the file did not hold yet.
TEST(SheetEdit, OwnSheetReferencesMoveAfterARename)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const std::string in = dir + "/own.xlsx", out = dir + "/moved.xlsx";
    const HostResult made = runProgram(ZV_PYTHON, {"-c",
        "import openpyxl, sys\n"
        "from openpyxl.worksheet.datavalidation import DataValidation\n"
        "from openpyxl.formatting.rule import FormulaRule\n"
        "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Data'\n"
        "ws['A1'] = 4; ws['A2'] = 5; ws['D1'] = '=Data!A2*2'\n"
        "dv = DataValidation(type='custom', formula1='B1<Data!$A$2'); dv.add('B1'); ws.add_data_validation(dv)\n"
        "ws.conditional_formatting.add('C1', FormulaRule(formula=['C1>Data!$A$1']))\n"
        "wb.save(sys.argv[1])\n", in});
    ASSERT_EQ(0, made.status) << made.err;
    const HostResult r = runHost({"sheet-edit", in, out,
                                  writeScript(dir, "edit.txt", "sheet rename 0 Main\nselect 1:1\ninsert-rows before\n")});
    ASSERT_EQ(r.status, 0) << r.err;
    const HostResult read = runProgram(ZV_PYTHON, {"-c",
        "import openpyxl, sys\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "print(ws.title, ws['D2'].value)\n"
        "for dv in ws.data_validations.dataValidation: print('check', dv.sqref, dv.formula1)\n"
        "for cf in ws.conditional_formatting:\n"
        "    for rule in cf.rules: print('rule', cf.sqref, *rule.formula)\n", out});
    ASSERT_EQ(0, read.status) << read.err;
    EXPECT_EQ("Main =Main!A3*2\ncheck B2 B2<Main!$A$3\nrule C2 C2>Main!$A$2\n", read.out);
}

// A pivot cache's worksheet source names its sheet as it is after a
// rename, its area moved by that sheet's inserted rows: LibreOffice's
// .xlsx of a pivot table, read back by LibreOffice, which refreshes it from
// the source. The source kept the old name, and LibreOffice made a sheet
// "DPCache_Source" of the cache to stand for it.
TEST(SheetEdit, PivotSourcesFollowRenamedSheets)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const std::string script = ZV_SOURCE_DIR "/tools/zelvane/tests/lo_pivot.py";
    const std::string in = dir + "/pivot.xlsx";
    const HostResult made = runProgram(ZV_PYTHON, {script, "make", in});
    ASSERT_EQ(0, made.status) << made.err;
    const std::string shown = "shown Filter,,,,kind,Sum - value,a,9,b,2\n";
    const struct
    {
        const char* name;
        const char* script;
        const char* sheet;
        const char* area;
    } cases[] = {
        {"renamed", "sheet rename 1 Input data\n", "Input data", "A1:B6"},
        {"moved", "sheet rename 1 Data\nsheet activate 1\nselect 1:1\ninsert-rows before\n", "Data", "A2:B7"},
    };
    std::vector<std::string> args = {script, "read"};
    std::string expected;
    for (const auto& k : cases)
    {
        const std::string out = dir + "/" + k.name + ".xlsx";
        const HostResult r = runHost({"sheet-edit", in, out, writeScript(dir, "edit.txt", k.script)});
        ASSERT_EQ(r.status, 0) << k.name << "\n" << r.err;
        args.push_back(out);
        const std::string sheet = k.sheet, area = k.area;
        expected += std::string("== ") + k.name + ".xlsx\nsource xl/pivotCache/pivotCacheDefinition1.xml " + sheet +
                    " " + area + "\nsheets Report," + sheet + "\npivot Pivot " + sheet + " " + area + "\n" + shown;
    }
    const HostResult lo = runProgram(ZV_PYTHON, args);
    ASSERT_EQ(lo.status, 0) << lo.err;
    EXPECT_EQ(expected, lo.out);
}

// What the sheet part keeps as read names the sheets as they are after a
// rename: a check's list on another sheet, a link to a place there and an
// array formula reading it. They once named the old sheet, which no longer
// was there.
TEST(SheetEdit, KeptReferencesFollowRenamedSheets)
{
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    const std::string in = dir + "/renamed-in.xlsx";
    const HostResult made = runProgram(ZV_PYTHON, {"-c",
        "import sys, zipfile\n"
        "S = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'\n"
        "R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'\n"
        "T = 'application/vnd.openxmlformats-officedocument.spreadsheetml.'\n"
        "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
        "z.writestr('[Content_Types].xml', '<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">'"
        " '<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>'"
        " '<Override PartName=\"/xl/workbook.xml\" ContentType=\"' + T + 'sheet.main+xml\"/>'"
        " '<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"' + T + 'worksheet+xml\"/>'"
        " '<Override PartName=\"/xl/worksheets/sheet2.xml\" ContentType=\"' + T + 'worksheet+xml\"/></Types>')\n"
        "z.writestr('_rels/.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">'"
        " '<Relationship Id=\"rId1\" Type=\"' + R + '/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>')\n"
        "z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">'"
        " '<Relationship Id=\"rId1\" Type=\"' + R + '/worksheet\" Target=\"worksheets/sheet1.xml\"/>'"
        " '<Relationship Id=\"rId2\" Type=\"' + R + '/worksheet\" Target=\"worksheets/sheet2.xml\"/></Relationships>')\n"
        "z.writestr('xl/workbook.xml', '<workbook xmlns=\"' + S + '\" xmlns:r=\"' + R + '\"><sheets>'"
        " '<sheet name=\"Main\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Lists\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>')\n"
        "z.writestr('xl/worksheets/sheet1.xml', '<worksheet xmlns=\"' + S + '\"><sheetData><row r=\"1\">'"
        " '<c r=\"A1\"><f t=\"array\" ref=\"A1:A2\">Lists!A1:A2*2</f><v>2</v></c></row><row r=\"2\"><c r=\"A2\"><v>4</v></c></row></sheetData>'"
        " '<dataValidations count=\"1\"><dataValidation type=\"list\" sqref=\"B1\"><formula1>Lists!$A$1:$A$2</formula1></dataValidation></dataValidations>'"
        " '<hyperlinks><hyperlink ref=\"C1\" location=\"Lists!A2\" display=\"go\"/></hyperlinks></worksheet>')\n"
        "z.writestr('xl/worksheets/sheet2.xml', '<worksheet xmlns=\"' + S + '\"><sheetData>'"
        " '<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"2\"><c r=\"A2\"><v>2</v></c></row></sheetData></worksheet>')\n",
        in});
    ASSERT_EQ(made.status, 0) << made.err;
    const struct
    {
        const char* name;
        const char* text; // the sheet as formula text
    } cases[] = {{"Choices", "Choices"}, {"My list", "&apos;My list&apos;"}, {"D2", "&apos;D2&apos;"}};
    for (const auto& c : cases)
    {
        const std::string out = dir + "/renamed.xlsx";
        const HostResult r =
            runHost({"sheet-edit", in, out, writeScript(dir, "edit.txt", std::string("sheet rename 1 ") + c.name + "\n")});
        ASSERT_EQ(r.status, 0) << r.err;
        const HostResult part = runProgram("/usr/bin/unzip", {"-p", out, "xl/worksheets/sheet1.xml"});
        ASSERT_EQ(part.status, 0) << part.err;
        const std::string name = c.text;
        EXPECT_NE(part.out.find(">" + name + "!A1:A2*2</f>"), std::string::npos) << c.name << "\n" << part.out;
        EXPECT_NE(part.out.find("<formula1>" + name + "!$A$1:$A$2</formula1>"), std::string::npos) << c.name;
        EXPECT_NE(part.out.find("location=\"" + name + "!A2\""), std::string::npos) << c.name;
        EXPECT_EQ(part.out.find("Lists!"), std::string::npos) << c.name;
    }
}

// Formulas kept as the file's text (array formulas here) name renamed
// sheets as they are now wherever they stand: alone, quoted or not, and at
// either end of a span of sheets, bare (First:Last!) or in one pair of
// quotes ('First:Last'!), the span quoted as a whole where a name needs it;
// another workbook's sheets ([1]First!) stay.
// openpyxl reads the texts of the saved file; our reader reads them again
// for a second rename. A span was left as it was, or its last sheet renamed
// alone and quoted apart (Last:'New one'!A1).
TEST(SheetEdit, KeptFormulasRenameSheetsInSpans)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const struct
    {
        const char* text;   // as the file holds it
        const char* first;  // First and My sheet renamed "New one" and Mine
        const char* second; // those renamed Start and 2024
    } cases[] = {
        {"SUM(First!A1)", "SUM('New one'!A1)", "SUM(Start!A1)"},
        {"SUM('My sheet'!A1)", "SUM(Mine!A1)", "SUM('2024'!A1)"},
        {"SUM(First:Last!A1)", "SUM('New one:Last'!A1)", "SUM(Start:Last!A1)"},
        {"SUM('First:Last'!A1)", "SUM('New one:Last'!A1)", "SUM(Start:Last!A1)"},
        {"SUM('My sheet:Last'!A1)", "SUM(Mine:Last!A1)", "SUM('2024:Last'!A1)"},
        {"SUM('First:My sheet'!A1:B2)", "SUM('New one:Mine'!A1:B2)", "SUM('Start:2024'!A1:B2)"},
        {"SUM(Last:First!A1)", "SUM('Last:New one'!A1)", "SUM(Last:Start!A1)"},
        {"SUM(first:LAST!A1)", "SUM('New one:LAST'!A1)", "SUM(Start:LAST!A1)"},
        {"SUM(Last!A1,First!A1:B2)*2", "SUM(Last!A1,'New one'!A1:B2)*2", "SUM(Last!A1,Start!A1:B2)*2"},
        {"SUM([1]First!A1,[1]First:Last!A1)", "SUM([1]First!A1,[1]First:Last!A1)",
         "SUM([1]First!A1,[1]First:Last!A1)"},
        {"SUM('[1]My sheet'!A1,'[1]Last:My sheet'!A1)", "SUM('[1]My sheet'!A1,'[1]Last:My sheet'!A1)",
         "SUM('[1]My sheet'!A1,'[1]Last:My sheet'!A1)"},
        {"SUM(Main!B1:B2,B1:B2)+LEN(\"First!A1\")", "SUM(Main!B1:B2,B1:B2)+LEN(\"First!A1\")",
         "SUM(Main!B1:B2,B1:B2)+LEN(\"First!A1\")"},
    };
    const std::string dir = zvtest::makeTempDir("zv-sheetedit");
    std::string texts;
    for (const auto& c : cases)
        texts += std::string(c.text) + "\n";
    const std::string in = dir + "/spans.xlsx";
    const HostResult made = runProgram(ZV_PYTHON, {"-c",
        "import openpyxl, sys\n"
        "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Main'\n"
        "for name in ['First', 'My sheet', 'Last']: wb.create_sheet(name)['A1'] = 1\n"
        "for row, text in enumerate(sys.argv[2].splitlines(), 1):\n"
        "    ws.cell(row, 1).value = '=' + text\n"
        "    ws.formula_attributes['A%d' % row] = {'t': 'array', 'ref': 'A%d' % row}\n"
        "wb.save(sys.argv[1])\n", in, texts});
    ASSERT_EQ(0, made.status) << made.err;
    // The formula texts of Main's column A as openpyxl reads them.
    const auto formulas = [](const std::string& path) {
        const HostResult read = runProgram(ZV_PYTHON, {"-c",
            "import openpyxl, sys\n"
            "for row in openpyxl.load_workbook(sys.argv[1])['Main'].iter_rows(max_col=1):\n"
            "    print(row[0].value[1:])\n", path});
        EXPECT_EQ(0, read.status) << read.err;
        return read.out;
    };
    std::string first, second;
    for (const auto& c : cases)
    {
        first += std::string(c.first) + "\n";
        second += std::string(c.second) + "\n";
    }
    const std::string once = dir + "/once.xlsx", twice = dir + "/twice.xlsx";
    HostResult r = runHost({"sheet-edit", in, once, writeScript(dir, "once.txt", "sheet rename 1 New one\nsheet rename 2 Mine\n")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(first, formulas(once));
    r = runHost({"sheet-edit", once, twice, writeScript(dir, "twice.txt", "sheet rename 1 Start\nsheet rename 2 2024\n")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(second, formulas(twice));
}

} // namespace sheet_edit_test

namespace sheet_edit_clipboard_test {

using sheet_edit_test::kData;
using sheet_edit_test::lines;
using sheet_edit_test::writeScript;

// The store file and the pasteboard of the host runs in a folder of the
// test's own.
class SheetClipboard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* before = std::getenv("ZELVANE_HOME");
        m_saved = before ? before : "";
        m_hadHome = before != nullptr;
        m_dir = zvtest::makeTempDir("zv-sheetclip");
        ::setenv("ZELVANE_HOME", (m_dir + "/home").c_str(), 1);
    }
    void TearDown() override
    {
        if (m_hadHome)
            ::setenv("ZELVANE_HOME", m_saved.c_str(), 1);
        else
            ::unsetenv("ZELVANE_HOME");
    }
    std::string m_dir;
    std::string m_saved;
    bool m_hadHome = false;
};

// Copies and pastes of a block (relative, absolute and mixed references),
// of a whole column and of a whole row; LibreOffice makes the same copies
// with copyRange, which moves references as a paste does.
TEST_F(SheetClipboard, PastesAgreeWithLibreOfficesCopyRange)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string script = writeScript(m_dir, "paste.txt",
                                           "active F1\ntype =$A2+B$1\nselect A1:F5\ncopy\nactive H10\nselect H10\npaste\n"
                                           "select B:B\ncopy\nactive G1\nselect G1\npaste\nselect 2:2\ncopy\n"
                                           "active A12\nselect A12\npaste\n");
    for (const char* kind : {"xls", "xlsx"})
    {
        const std::string out = m_dir + "/pasted." + kind;
        const HostResult r = runHost({"sheet-edit", kData + "edit." + kind, out, script});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "saved " + out + "\n");
        const std::string log = out + ".check";
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kData + "sheet_edit_check.py", "edits", kData + "edit." + kind,
                                         out, "set:F1:=$A2+B$1", "copy:A1:F5>H10", "copy:B1:B65536>G1",
                                         "copy:A2:IV2>A12"},
                                        log))
            << kind << "\n"
            << zvtest::readFile(log);
        EXPECT_NE(zvtest::readFile(log).find("42 cells compared"), std::string::npos) << zvtest::readFile(log);
    }
}

// Cells pasted into another workbook keep their named styles: a workbook
// without the style gets it with its look (saved in either kind), one that
// has it takes its own and adds none. Pasted cells lost their style (only
// their look came along).
TEST_F(SheetClipboard, PastedCellsKeepTheirNamedStyles)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string source = ZV_SOURCE_DIR "/engines/spreadsheet/xls/tests/data/named_styles.xlsx";
    const std::string copy = writeScript(m_dir, "copy.txt", "select A1:B2\nactive A1\ncopy\n");
    const std::string paste = writeScript(m_dir, "paste.txt", "select D4\nactive D4\npaste\n");
    ASSERT_EQ(0, runHost({"sheet-edit", source, "-", copy}).status);
    const std::string intoNew = m_dir + "/new.xlsx", intoNewBook = m_dir + "/new.xls", intoSame = m_dir + "/same.xlsx";
    for (const std::vector<std::string>& args : {std::vector<std::string>{"sheet-edit", "new", intoNew, paste},
                                                 {"sheet-edit", "new", intoNewBook, paste, "--as", "xls"},
                                                 {"sheet-edit", source, intoSame, paste}})
    {
        const HostResult r = runHost(args);
        ASSERT_EQ(0, r.status) << args[2] << ": " << r.err;
    }
    const std::string check = ZV_SOURCE_DIR "/tools/zelvane/tests/named_styles_check.py";
    const HostResult r = runProgram(ZV_PYTHON, {check, "D4,E4,D5,E5", intoNew, intoNewBook, intoSame});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string mine = " Heading Mine font=Arial/14.0/150 color=ff0000 back=ffff00 border=26";
    const std::string good = " Excel Built-in Good font=Calibri/12.0/100 color=006100 back=c6efce border=0";
    std::map<std::string, std::vector<std::string>> found;
    std::string file;
    for (const std::string& line : lines(r.out))
        if (line.compare(0, 3, "== ") == 0)
            file = line.substr(3);
        else
            found[file].push_back(line);
    auto has = [&](const std::string& name, const std::string& line) {
        const std::vector<std::string>& in = found[name];
        return std::find(in.begin(), in.end(), line) != in.end();
    };
    for (const char* name : {"new.xlsx", "new.xls", "same.xlsx"})
    {
        EXPECT_TRUE(has(name, "lo D4" + mine + " format=0.000")) << name << "\n" << r.out;
        EXPECT_TRUE(has(name, "lo D5" + mine + " format=0.000")) << name << "\n" << r.out;
        EXPECT_TRUE(has(name, "lo E4" + good + " format=General")) << name << "\n" << r.out;
        EXPECT_TRUE(has(name, "lo-style" + mine)) << name << "\n" << r.out;
    }
    EXPECT_TRUE(has("new.xls", "xlrd D4 Heading Mine")) << r.out;
    EXPECT_TRUE(has("new.xlsx", "openpyxl E5 Bad")) << r.out;
    // The workbook that had the styles has them once, the new one only the
    // copied ones (its Normal is LibreOffice's Default, no style of its own).
    size_t styles = 0;
    for (const std::string& line : found["same.xlsx"])
        styles += line.compare(0, 15, "openpyxl-style ") == 0 ? 1 : 0;
    EXPECT_EQ(7u, styles) << r.out;
    EXPECT_FALSE(has("new.xlsx", "lo-style Normal font=Arial/10.0/100 color=ffffff back=ffffff border=0")) << r.out;

    // LibreOffice's styles of an .xls pasted into the package that keeps its
    // own: both sets are there after the save.
    const std::string book = ZV_SOURCE_DIR "/engines/spreadsheet/xls/tests/data/named_styles.xls";
    const std::string mixed = m_dir + "/mixed.xlsx";
    ASSERT_EQ(0, runHost({"sheet-edit", book, "-", copy}).status);
    ASSERT_EQ(0, runHost({"sheet-edit", source, mixed, paste}).status);
    const HostResult m = runProgram(ZV_PYTHON, {check, "A1,D4,E4", mixed});
    ASSERT_EQ(0, m.status) << m.err;
    for (const char* line : {"openpyxl A1 Heading Mine", "openpyxl D4 Mine", "openpyxl E4 Accent 1",
                             "lo D4 Mine font=DejaVu Serif/16.0/150 color=008000 back=99ccff border=26 format=General"})
        EXPECT_NE(std::string::npos, m.out.find(std::string(line) + "\n")) << line << "\n" << m.out;
}

// A cut and its paste move the block as LibreOffice's moveRange does: the
// formulas that read it (on its sheet and another, and through a defined
// name) follow it, the moved formulas keep naming the cells outside it.
TEST_F(SheetClipboard, CutsAgreeWithLibreOfficesMoveRange)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string script =
        writeScript(m_dir, "cut.txt", "select A1:B2\nactive A1\ncut\nselect F5\nactive F5\npaste\n");
    for (const char* kind : {"xls", "xlsx"})
    {
        const std::string out = m_dir + "/moved." + kind;
        const HostResult r = runHost({"sheet-edit", kData + "names." + kind, out, script});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string log = out + ".check";
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kData + "sheet_edit_check.py", "edits", kData + "names." + kind,
                                         out, "move:A1:B2>F5"},
                                        log))
            << kind << "\n"
            << zvtest::readFile(log);
        EXPECT_NE(zvtest::readFile(log).find("9 cells compared"), std::string::npos) << zvtest::readFile(log);
    }
}

// The pasteboard text of a copy is what the csv module writes for the
// display texts (tab dialect), each line trimmed.
TEST_F(SheetClipboard, PasteboardTextIsTheCsvOfTheDisplayTexts)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    for (const char* block : {"A1:D5", "B2:C4", "C1:E3"})
    {
        const std::string script = writeScript(m_dir, "copy.txt", std::string("select ") + block + "\ncopy\nclipboard\n");
        const HostResult r = runHost({"sheet-edit", kData + "edit.xls", "-", script});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string log = m_dir + "/text-" + std::string(block).replace(2, 1, "-") + ".check";
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kData + "sheet_edit_check.py", "text", kData + "edit.xls", block},
                                        log))
            << zvtest::readFile(log);
        std::string quoted = "pasteboard \"";
        for (char c : zvtest::readFile(log))
            quoted += c == '\n' ? std::string("\\n") : c == '\t' ? std::string("\\t") : std::string(1, c);
        quoted += "\"";
        const std::vector<std::string> got = lines(r.out);
        ASSERT_GE(got.size(), 2u) << r.out;
        EXPECT_EQ(got[1], quoted) << block;
    }
}

// Border lines set on 1 x 1, 2 x 2, 1 x 5 and whole-row selections, as
// LibreOffice reads them from the saved file (top, bottom, left, right).
TEST_F(SheetClipboard, BordersShowInLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string script = writeScript(m_dir, "borders.txt",
                                           "select B2\nborder set top=1 bottom=2 left=5 right=6\n"
                                           "select D2:E3\nborder set inner=1\nselect B6:F6\nborder set inner=2\n"
                                           "select 9:9\nborder set inner=5\nselect B2\nborder get\n");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"A2", "0000"}, {"B2", "1111"}, {"B1", "0000"}, {"D2", "0101"}, {"E2", "0110"}, {"D3", "1001"},
        {"E3", "1010"}, {"F2", "0000"}, {"B6", "0001"}, {"C6", "0011"}, {"E6", "0011"}, {"F6", "0010"},
        {"G6", "0000"}, {"A9", "0011"}, {"C9", "0011"}, {"IV9", "0011"}, {"A8", "0000"}, {"A10", "0000"}};
    for (const char* kind : {"xls", "xlsx"})
    {
        const std::string out = m_dir + "/borders." + kind;
        const HostResult r = runHost({"sheet-edit", "new", out, script});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "border inner style -1 width 0 colour 000000\nborder top style 1 width 1 colour 000000\n"
                         "border bottom style 2 width 2 colour 000000\nborder left style 5 width 3 colour 000000\n"
                         "border right style 6 width 3 colour 000000\nsaved " +
                             out + "\n");
        std::vector<std::string> args = {ZV_PYTHON, kData + "sheet_edit_check.py", "borders", out};
        std::string want;
        for (const auto& e : expected)
        {
            args.push_back(e.first);
            want += e.first + " " + e.second + "\n";
        }
        const std::string log = out + ".check";
        ASSERT_EQ(0, zvtest::runCommand(args, log)) << zvtest::readFile(log);
        EXPECT_EQ(want, zvtest::readFile(log)) << kind;
    }
}

// A cell of a gradient fill and one of a named style, copied and pasted
// on their sheet and on another sheet of their workbook, keep the gradient
// and the style's name in the .xlsx saved, as openpyxl reads it.
TEST_F(SheetClipboard, PastedCellsKeepTheirGradientAndNamedStyle)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string script =
        writeScript(m_dir, "looks.txt",
                    "select A18:A43\nactive A18\ncopy\nselect C1\nactive C1\npaste\nsheet add Other\n"
                    "sheet activate 1\nselect B2\nactive B2\npaste\n");
    const std::string out = m_dir + "/looks.xlsx";
    const HostResult r = runHost(
        {"sheet-edit", ZV_SOURCE_DIR "/openxml/xlsx/tests/data/styles-openpyxl.xlsx", out, script});
    ASSERT_EQ(r.status, 0) << r.err;
    const char check[] = R"py(
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
for sheet, first, last in (("Styles", "A18", "A43"), ("Styles", "C1", "C26"), ("Other", "B2", "B27")):
    for cell in (first, last):
        c = book[sheet][cell]
        fill = c.fill
        stops = ",".join("%g:%s" % (s.position, s.color.rgb) for s in getattr(fill, "stop", ()))
        print(sheet, c.value, getattr(fill, "type", fill.fill_type), getattr(fill, "degree", ""), stops, c.style)
)py";
    const std::string log = out + ".check";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c", check, out}, log)) << zvtest::readFile(log);
    EXPECT_EQ("Styles 17 linear 45.0 0:FF0000FF,1:FFFFFFFF Normal\nStyles named solid   Heading Mine\n"
              "Styles 17 linear 45.0 0:FF0000FF,1:FFFFFFFF Normal\nStyles named solid   Heading Mine\n"
              "Other 17 linear 45.0 0:FF0000FF,1:FFFFFFFF Normal\nOther named solid   Heading Mine\n",
              zvtest::readFile(log));
}

// A gradient copied in one workbook and pasted into a new one in a later
// run, from the stored clipboard alone, is in the .xlsx saved.
TEST_F(SheetClipboard, GradientsPasteIntoAnotherWorkbookFromTheStoredClipboard)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string copy = writeScript(m_dir, "copy.txt", "select A1:B2\nactive A1\ncopy\n");
    const std::string paste = writeScript(m_dir, "paste.txt", "select C3\nactive C3\npaste\n");
    HostResult r = runHost({"sheet-edit", ZV_SOURCE_DIR "/tools/zelvane/tests/data/gradients.xlsx", "-", copy});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string out = m_dir + "/pasted.xlsx";
    r = runHost({"sheet-edit", "new", out, paste, "--as", "xlsx"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string log = out + ".check";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/tools/zelvane/tests/data/gradient_check.py", out, "C3",
                                     "D4"},
                                    log))
        << zvtest::readFile(log);
    EXPECT_EQ("C3 lin linear 90 0 0 0 0 0:FFFF0000,1:FF0000FF\n"
              "D4 path path 0 0.5 0.5 0.5 0.5 0:FFFFFFFF,1:FF00FF00\n",
              zvtest::readFile(log));
}

// Clipboard lines without LibreOffice: the stored block, another program's
// text, the alerts and damaged stores.
TEST_F(SheetClipboard, StoredBlockTextOfAnotherProgramAndAlerts)
{
    const std::string script = writeScript(m_dir, "clip.txt",
                                           "active B2\ntype =A1\nactive A1\ntype 7\nselect A1:E5\ncopy\nclipboard\n"
                                           "active D5\nselect D5\npaste\ncells D5:E6\npasteboard 1\\t2\\nx\nclipboard\n"
                                           "select A1:C1\ncopy\nactive IU1\nselect IU1\npaste\nactive IT1\n"
                                           "select IT1\npaste\ncells IT1\n");
    const HostResult r = runHost({"sheet-edit", "new", "-", script});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> got = lines(r.out);
    ASSERT_GE(got.size(), 10u) << r.out;
    EXPECT_EQ(got[0], "clipboard app 2 size 5x5 start 0,0 stored 3x3 rows 3 cols 5");
    EXPECT_EQ(got[1], "pasteboard \"7\\n7\\n\\n\"") << r.out;
    EXPECT_EQ(got[2], "cell 0,0 \"7\" formula 0");
    EXPECT_NE(r.out.find("cell 1,1 \"=A1\" formula "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("E6\t"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("clipboard app 2 size 2x1 start 0,0 stored 2x1 rows 0 cols 0\npasteboard \"1\\t2\\nx\"\n"
                         "cell 0,0 \"1\\t2\" formula 0\ncell 1,0 \"x\" formula 0\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("alert \"Paste error\" \"The information cannot be pasted because copy and paste areas are "
                         "not the same size\"\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("IT1\t"), std::string::npos) << r.out;

    // A damaged store file while the marker is there: nothing is pasted.
    const std::string store = m_dir + "/home/Library/Application Support/Zelvane/Clipboard/clipTB.bin";
    std::ofstream(store, std::ios::binary | std::ios::trunc) << "ZVKA\x01";
    const HostResult damaged =
        runHost({"sheet-edit", "new", "-", writeScript(m_dir, "d.txt", "clipboard\npaste\ncells\n")});
    ASSERT_EQ(damaged.status, 0) << damaged.err;
    EXPECT_EQ(damaged.out, "clipboard none\n");
}

} // namespace sheet_edit_clipboard_test

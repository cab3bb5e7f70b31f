// zelvane xlsx-parts: the workbook, styles, shared-strings and worksheet parts
// as the recording builders receive them, written back into a copy of the package that
// openpyxl and LibreOffice read as the original, and one error line for bad
// input.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace xlsx_parts_test {

namespace {

// The path constants below are built from kData while this file's statics are initialised, which
// happens in order of definition, so kData has to stay above them.
const std::string kData = std::string(ZV_SOURCE_DIR) + "/openxml/spreadsheetml/tests/data/";
const std::string kRich = kData + "sst-rich.xlsx";
const std::string kStyles = kData + "styles-rich.xlsx";
const std::string kBook = kData + "book.xlsx";
const std::string kSheets = kData + "sheets.xlsx";
const std::string kSheetsOpenpyxl = kData + "sheets-openpyxl.xlsx";
const std::string kLayoutOpenpyxl = kData + "layout-openpyxl.xlsx";
const std::string kWorksheetLo = kData + "worksheet-lo.xlsx";

// The journal compared across a rewrite: without the white space our writers
// put between elements (it reaches the builders around it as Contents), text
// pieces joined, with the entries of each font and run's properties in one
// order, since the writers write them in a fixed order whatever the order
// read, and without elements that hold nothing (an empty border side), which
// are not written.
std::string Normalised(const std::string& journal)
{
    // Two passes. The first drops the white space entries and joins split text into lines; the
    // second walks lines with element, which calls itself for nested builders and can leave out or
    // reorder whole elements. Joining has to come first, because one text in two pieces would
    // otherwise count as two entries.
    std::istringstream in(journal);
    std::vector<std::string> lines;
    std::string line;
    // Text that the reader delivers in pieces (around an entity such as
    // &apos;) is one text.
    const std::string contents = "Contents \"";
    // The journal writes a line break as a backslash and an n, so only an entry that is exactly
    // one line break is dropped; other white space stays. Joining takes the closing quote off the
    // previous line and adds what follows the opening quote of this one: Contents "it" and then
    // Contents "'s" become Contents "it's". A dropped line break does not end a run, so the texts
    // on both sides of it are joined as well.
    while (std::getline(in, line))
        if (line == "Contents \"\\n\"")
            continue;
        else if (line.compare(0, contents.size(), contents) == 0 && !lines.empty() &&
                 lines.back().compare(0, contents.size(), contents) == 0)
            lines.back() = lines.back().substr(0, lines.back().size() - 1) + line.substr(contents.size());
        else
            lines.push_back(line);
    // One element from lines[i], a getter line, to its FinishChildren; entries
    // of an rPr are sorted.
    std::function<std::string(std::size_t&)> element = [&](std::size_t& i) {
        // Must be read before i moves on, since the getter line is the only place that names the
        // element.
        const bool sorted = lines[i] == "GetrPrBuilder" || lines[i] == "GetfontBuilder";
        // The getter line becomes the head, and i now stands on the element's first entry.
        std::string head = lines[i++] + "\n";
        std::vector<std::string> entries;
        // The test against lines.size() also ends the loop in a journal that stops before its
        // FinishChildren.
        while (i < lines.size() && lines[i] != "FinishChildren")
        {
            // A nested element is a line that starts with Get and ends with Builder. The size test
            // keeps the two from overlapping (3 + 7 = 10 characters) and keeps size() - 7 from
            // wrapping below zero on a short line. The recursive call returns with i behind the
            // nested FinishChildren, and the whole nested element becomes a single entry here.
            if (lines[i].compare(0, 3, "Get") == 0 && lines[i].size() > 10 &&
                lines[i].compare(lines[i].size() - 7, 7, "Builder") == 0)
                entries.push_back(element(i));
            else
                entries.push_back(lines[i++] + "\n");
        }
        // Steps over FinishChildren. After a journal that was cut off, i ends beyond lines.size(),
        // which the loops allow for because they compare with less-than.
        ++i;
        if (entries.size() == 2 && entries[0] == "InitializeElement\n" && entries[1] == "FinishAttributes\n")
            return std::string();
        // Sorting has to follow the check for an empty element: that check expects
        // InitializeElement first, and sorting would put FinishAttributes before it. Nested
        // elements move as whole entries, and entries that occur twice stay twice, so a property
        // lost or doubled in the rewrite still shows as a difference.
        if (sorted)
            std::sort(entries.begin(), entries.end());
        for (const std::string& e : entries)
            head += e;
        // The closing line was not stored as an entry, so sorting cannot move it away from the
        // end; it is put back here.
        return head + "FinishChildren\n";
    };
    std::string out;
    // The loop header has no increment because both branches advance i: element moves past a whole
    // element, the other branch past one line. Lines outside any builder, such as "part
    // /xl/styles.xml", are copied unchanged.
    for (std::size_t i = 0; i < lines.size();)
        out += lines[i].compare(0, 3, "Get") == 0 ? element(i) : lines[i++] + "\n";
    return out;
}

// A package made by Python's zipfile from member names and texts.
void MakePackage(const std::string& path, const std::string& members)
{
    // The members argument is Python source that the script evaluates to a list of (name, text)
    // pairs. The callers put the texts in single quotes, so XML attributes in them can use double
    // quotes but a single quote would end the text. Mode 'w' replaces a package already at path,
    // which the loop over bad packages relies on when it uses one file name again and again.
    HostResult r = runProgram(ZV_PYTHON, {"-c",
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
        "m = eval(sys.argv[2])\n"
        "for name, text in m: z.writestr(name, text)\n",
        path, members});
    // A failing ASSERT leaves only this function, not the test that called it, and it requires the
    // function to return void.
    ASSERT_EQ(0, r.status) << r.err;
}

std::string Types(const std::string& part, const char* kind = "sharedStrings")
{
    // Gives one Python pair without the list brackets, so the caller writes "[" + Types(...) + ",
    // (...)]". The part name starts with a slash, while the zip member it stands for is written
    // without one. The kind completes the content type: "sheet.main" ends it as
    // spreadsheetml.sheet.main+xml.
    return "('[Content_Types].xml', '<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Override PartName=\"" + part + "\" ContentType=\"application/vnd.openxmlformats-officedocument."
           "spreadsheetml." + kind + "+xml\"/></Types>')";
}

// Members of IN and OUT: the same names, and the same bytes except in the parts named.
void SameOtherMembers(const std::string& in, const std::string& out, const std::string& rewritten)
{
    // The name lists are compared as lists, so a changed order of members fails as well as a lost
    // or added one, and testzip reads every member of the copy against its checksum. The third
    // argument is split at blanks into the parts that may differ. They are not required to differ;
    // that their content survived is checked by the journals and the comparison scripts.
    HostResult members = runProgram(ZV_PYTHON, {"-c",
        "import sys, zipfile\n"
        "a, b = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])\n"
        "assert b.testzip() is None\n"
        "assert a.namelist() == b.namelist(), (a.namelist(), b.namelist())\n"
        "other = [n for n in a.namelist() if n not in sys.argv[3].split() and a.read(n) != b.read(n)]\n"
        "assert not other, other\n",
        in, out, rewritten});
    // A failed Python assert ends the script with a status other than 0 and puts the differing
    // names on its error output, which is shown here.
    EXPECT_EQ(0, members.status) << members.err;
}

} // namespace

TEST(XlsxParts, PrintsTheSharedStringsAsRead)
{
    HostResult r = runHost({"xlsx-parts", kRich, "--part", "sst"});
    ASSERT_EQ(0, r.status) << r.err;
    // A find result of 0 means that the output starts with this text, so nothing may be printed
    // ahead of the part line.
    EXPECT_EQ(0u, r.out.find("part /xl/sharedStrings.xml\nGetsstBuilder\nInitializeElement\nset_count_Attribute 6\n"))
        << r.out;
    // Blanks at either end of a text must survive, and the line break inside a text appears in the
    // journal as a backslash and an n. The added "\n" ties each match to the end of its line, so
    // "Set_b_Leaf 1" cannot match a longer value such as 10.
    for (const char* line : {"Set_t_Leaf \"  leading\"", "Set_t_Leaf \"trailing  \"", "Set_t_Leaf \"line\\nbreak\"",
                             "Set_b_Leaf 1", "Set_i_Leaf 1", "set_rgb_Attribute FFFF0000", "Set_sz_Leaf 16.000000"})
        EXPECT_NE(std::string::npos, r.out.find(std::string(line) + "\n")) << line;
    EXPECT_EQ("", r.err);

    // Without --part: the workbook, the styles part, the shared strings, then the worksheets.
    HostResult all = runHost({"xlsx-parts", kRich});
    HostResult book = runHost({"xlsx-parts", kRich, "--part", "workbook"});
    HostResult styles = runHost({"xlsx-parts", kRich, "--part", "styles"});
    HostResult sheets = runHost({"xlsx-parts", kRich, "--part", "sheets"});
    EXPECT_EQ(0u, book.out.find("part /xl/workbook.xml\nGetworkbookBuilder\n")) << book.out;
    EXPECT_EQ(0u, styles.out.find("part /xl/styles.xml\nGetstyleSheetBuilder\n")) << styles.out;
    EXPECT_EQ(0u, sheets.out.find("part /xl/worksheets/sheet1.xml\nGetworksheetBuilder\n")) << sheets.out;
    // Comparing with the joined outputs checks the order of the parts and that nothing is printed
    // between them; r.out is the shared strings output from the top of the test.
    EXPECT_EQ(book.out + styles.out + r.out + sheets.out, all.out);
}

TEST(XlsxParts, RewriteKeepsEveryStyle)
{
    const std::string dir = zvtest::makeTempDir("xlsxparts");
    const std::string out = dir + "/out.xlsx";
    // A run with --rewrite also prints the journal of the package it reads, so r.out serves below
    // as the journal of the original.
    HostResult r = runHost({"xlsx-parts", kStyles, "--rewrite", out});
    ASSERT_EQ(0, r.status) << r.err;
    // The fragments of several lines tie an attribute to its builder: a count of 1 has to belong
    // to the dxfs element, not just occur somewhere.
    for (const char* line : {"GetcellStyleBuilder\nInitializeElement\nset_name_Attribute \"Highlight\"\n",
                             "GetdxfsBuilder\nInitializeElement\nset_count_Attribute 1\n",
                             "set_textRotation_Attribute 45\n", "set_indent_Attribute 2\n",
                             "set_style_Attribute mediumDashDotDot\n", "set_hidden_Attribute 1\n",
                             "set_formatCode_Attribute \"#,##0.00\\\" kr\\\"\"\n"})
        EXPECT_NE(std::string::npos, r.out.find(line)) << line;
    HostResult back = runHost({"xlsx-parts", out});
    ASSERT_EQ(0, back.status) << back.err;
    // The raw journals may differ in white space entries and in the order of font properties, so
    // both sides go through Normalised.
    EXPECT_EQ(Normalised(r.out), Normalised(back.out));
    SameOtherMembers(kStyles, out, "xl/workbook.xml xl/sharedStrings.xml xl/styles.xml xl/worksheets/sheet1.xml");

    // Stands after the checks that need only the host and Python, so those have already run when
    // LibreOffice is asked for.
    ZV_REQUIRE_TOOL("soffice"); // the script reads both packages in LibreOffice too
    HostResult check = runProgram(ZV_PYTHON, {kData + "../compare_xlsx_styles.py", kStyles, out});
    // Status 77 is how the script asks to be skipped. Under CI that is not accepted: the test goes
    // on to the comparison with 0 below and fails there.
    if (check.status == 77 && !zvtest::underCi())
        GTEST_SKIP() << check.out;
    EXPECT_EQ(0, check.status) << check.out << check.err;
}

TEST(XlsxParts, RewriteKeepsEveryString)
{
    const std::string dir = zvtest::makeTempDir("xlsxparts");
    const std::string out = dir + "/out.xlsx";
    HostResult r = runHost({"xlsx-parts", kRich, "--rewrite", out});
    ASSERT_EQ(0, r.status) << r.err;
    HostResult in = runHost({"xlsx-parts", kRich});
    HostResult back = runHost({"xlsx-parts", out});
    ASSERT_EQ(0, back.status) << back.err;
    // Printing while rewriting must give exactly the journal of a plain read. The other rewrite
    // tests depend on this when they take r.out for the original.
    EXPECT_EQ(in.out, r.out);
    EXPECT_EQ(Normalised(in.out), Normalised(back.out));

    SameOtherMembers(kRich, out, "xl/workbook.xml xl/sharedStrings.xml xl/styles.xml xl/worksheets/sheet1.xml");

    ZV_REQUIRE_TOOL("soffice"); // the script reads both packages in LibreOffice too
    HostResult check = runProgram(ZV_PYTHON, {kData + "../compare_xlsx_strings.py", kRich, out});
    if (check.status == 77 && !zvtest::underCi())
        GTEST_SKIP() << check.out;
    EXPECT_EQ(0, check.status) << check.out << check.err;
}

TEST(XlsxParts, RewriteKeepsTheWorkbook)
{
    const std::string dir = zvtest::makeTempDir("xlsxparts");
    const std::string out = dir + "/out.xlsx";
    HostResult r = runHost({"xlsx-parts", kBook, "--rewrite", out});
    ASSERT_EQ(0, r.status) << r.err;
    // The first entry is one text made of two adjacent literals, so the hidden sheet's name, id,
    // state and relationship id must follow each other in this order with nothing between them.
    for (const char* line : {"set_name_Attribute \"Hidden\"\nset_sheetId_Attribute 3\nset_state_Attribute hidden\n"
                             "set_r_id_Attribute \"rId4\"\n",
                             "set_localSheetId_Attribute 1\n", "set_iterateCount_Attribute 50\n"})
        EXPECT_NE(std::string::npos, r.out.find(line)) << line;
    HostResult back = runHost({"xlsx-parts", out});
    ASSERT_EQ(0, back.status) << back.err;
    EXPECT_EQ(Normalised(r.out), Normalised(back.out));
    SameOtherMembers(kBook, out, "xl/workbook.xml xl/sharedStrings.xml xl/styles.xml xl/worksheets/sheet1.xml "
                                 "xl/worksheets/sheet2.xml xl/worksheets/sheet3.xml");

    ZV_REQUIRE_TOOL("soffice"); // the script reads both packages in LibreOffice too
    HostResult check = runProgram(ZV_PYTHON, {kData + "../compare_xlsx_book.py", kBook, out});
    if (check.status == 77 && !zvtest::underCi())
        GTEST_SKIP() << check.out;
    EXPECT_EQ(0, check.status) << check.out << check.err;
}

TEST(XlsxParts, RewriteKeepsTheWorksheets)
{
    // A LibreOffice-made and two openpyxl-made packages rewritten whole (the
    // empty pattern fills of openpyxl's styles included): each worksheet part
    // reads back as read, equals the original in schema order, validates, and
    // openpyxl reads the same cells, views, panes, columns and merged ranges.
    struct Case { const std::string& in; const char* parts; } cases[] = {
        {kSheets, "xl/workbook.xml xl/sharedStrings.xml xl/styles.xml xl/worksheets/sheet1.xml"},
        {kSheetsOpenpyxl, "xl/workbook.xml xl/styles.xml xl/worksheets/sheet1.xml xl/worksheets/sheet2.xml"},
        {kLayoutOpenpyxl, "xl/workbook.xml xl/styles.xml xl/worksheets/sheet1.xml xl/worksheets/sheet2.xml "
                          "xl/worksheets/sheet3.xml xl/worksheets/sheet4.xml"},
        {kWorksheetLo, "xl/workbook.xml xl/sharedStrings.xml xl/styles.xml xl/worksheets/sheet1.xml "
                       "xl/worksheets/sheet2.xml xl/worksheets/sheet3.xml xl/worksheets/sheet4.xml "
                       "xl/worksheets/sheet6.xml"},
    };
    for (const Case& c : cases)
    {
        // Names the package in each failure message, since all the cases share the same checks.
        SCOPED_TRACE(c.in);
        const std::string dir = zvtest::makeTempDir("xlsxparts");
        const std::string out = dir + "/out.xlsx";
        std::vector<std::string> args = {"xlsx-parts", c.in};
        std::vector<std::string> again = args;
        // The copy was taken before --rewrite is added to args, so the second run only reads;
        // index 1 is the package path.
        again[1] = out;
        args.push_back("--rewrite");
        args.push_back(out);
        HostResult r = runHost(args);
        ASSERT_EQ(0, r.status) << r.err;
        HostResult back = runHost(again);
        ASSERT_EQ(0, back.status) << back.err;
        EXPECT_EQ(Normalised(r.out), Normalised(back.out));
        // A worksheet missing from the case's list has to keep its bytes. The last list goes from
        // sheet4 to sheet6, so a sheet5 in that package would be held to that.
        SameOtherMembers(c.in, out, c.parts);

        HostResult check = runProgram(ZV_PYTHON, {kData + "../compare_xlsx_sheets.py", c.in, out});
        // GTEST_SKIP returns from the whole test, so on status 77 outside CI the remaining
        // packages and the line checks after the loop are not reached.
        if (check.status == 77 && !zvtest::underCi())
            GTEST_SKIP() << check.out;
        EXPECT_EQ(0, check.status) << check.out << check.err;
    }
    HostResult r = runHost({"xlsx-parts", kSheets, "--part", "sheets"});
    for (const char* line : {"set_ht_Attribute 57.600000\n", "set_t_Attribute str\n", "Contents \"B1*2\"\n",
                             "Set_v_Leaf \"a &   padded text  \"\n", "set_t_Attribute array\nset_aca_Attribute 0\n"
                             "set_ref_Attribute \"B3:B4\"\n"})
        EXPECT_NE(std::string::npos, r.out.find(line)) << line;
    // What LibreOffice wrote of a pivot selection, a "between" rule, a header
    // with codes and a validation arrives in the journal.
    r = runHost({"xlsx-parts", kWorksheetLo, "--part", "sheets"});
    // The two limits of the "between" rule must come as neighbouring entries in their order, 2 and
    // then 8, and the pivot field must keep its minus sign.
    for (const char* line : {"GetpivotAreaBuilder\nInitializeElement\nset_field_Attribute -2\n",
                             "GetxBuilder\nInitializeElement\nset_v_Attribute 1\n",
                             "Set_formula_Leaf \"2\"\nSet_formula_Leaf \"8\"\n",
                             "Set_oddHeader_Leaf \"&L&\\\"Arial,Bold\\\"&12Odd left&C&A&RPage &P of &N\"\n",
                             "Set_formula1_Leaf \"MOD(J2,2)=0\"\n"})
        EXPECT_NE(std::string::npos, r.out.find(line)) << line;
}

TEST(XlsxParts, RewriteShowsTheSameInLibreOffice)
{
    // The two packages with every kind of worksheet setting, and the one with
    // a chart and an embedded object, rewritten whole, then read by
    // LibreOffice: the same panes, splits, zoom and tab colours in its view,
    // and the same columns, breaks, merged ranges, links, comments, pictures
    // and charts, protection, page styles, conditional formats, validations,
    // filters and pivot tables in the flat files it saves.
    const std::string dir = zvtest::makeTempDir("xlsxparts");
    // Becomes the argument list of a single Python run: the script first, then the original and
    // the rewritten package of each pair in turn.
    std::vector<std::string> pairs = {kData + "../compare_lo_sheets.py"};
    const std::string objects = ZV_SOURCE_DIR "/openxml/xlsx/tests/data/objects-lo.xlsx";
    for (const std::string* in : {&kWorksheetLo, &kLayoutOpenpyxl, &objects})
    {
        // The size of pairs is 1, 3 and 5 on the three rounds, which gives 1.xlsx, 3.xlsx and
        // 5.xlsx, so no output replaces another.
        const std::string out = dir + "/" + std::to_string(pairs.size()) + ".xlsx";
        HostResult r = runHost({"xlsx-parts", *in, "--rewrite", out});
        ASSERT_EQ(0, r.status) << r.err;
        pairs.push_back(*in);
        pairs.push_back(out);
    }
    ZV_REQUIRE_TOOL("soffice");
    HostResult check = runProgram(ZV_PYTHON, pairs);
    if (check.status == 77 && !zvtest::underCi())
        GTEST_SKIP() << check.out;
    EXPECT_EQ(0, check.status) << check.out << check.err;
}

TEST(XlsxParts, TheWorkbookOfEachKind)
{
    // The first of the four workbook content types that the package has.
    const std::string dir = zvtest::makeTempDir("xlsxparts");
    const std::string path = dir + "/kinds.xlsx";
    const std::string types = "('[Content_Types].xml', '<Types xmlns=\"http://schemas.openxmlformats.org/package/"
                              "2006/content-types\"><Override PartName=\"/t.xml\" ContentType=\"application/"
                              "vnd.ms-excel.template.macroEnabled.main+xml\"/><Override PartName=\"/m.xml\" "
                              "ContentType=\"application/vnd.ms-excel.sheet.macroEnabled.main+xml\"/></Types>')";
    // The two workbooks differ in content so that the journal shows which one was read: only m.xml
    // has a fileVersion.
    MakePackage(path, "[" + types + ", ('t.xml', '<workbook><sheets/></workbook>'), "
                                    "('m.xml', '<workbook><fileVersion appName=\"m\"/></workbook>')]");
    HostResult r = runHost({"xlsx-parts", path, "--part", "workbook"});
    EXPECT_EQ(0, r.status) << r.err;
    // The template is listed first in the content types, yet /m.xml is expected, so the choice
    // follows the order of the kinds and not the order of the Override entries. The whole output
    // is compared, which also shows that the second workbook is not printed.
    EXPECT_EQ("part /m.xml\nGetworkbookBuilder\nInitializeElement\nFinishAttributes\nGetfileVersionBuilder\n"
              "InitializeElement\nset_appName_Attribute \"m\"\nFinishAttributes\nFinishChildren\nFinishChildren\n",
              r.out);
}

TEST(XlsxParts, NoPartAndBadInput)
{
    const std::string dir = zvtest::makeTempDir("xlsxparts");
    const std::string none = dir + "/none.xlsx";
    MakePackage(none, "[('[Content_Types].xml', '<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                      "content-types\"/>')]");
    HostResult r = runHost({"xlsx-parts", none});
    EXPECT_EQ(0, r.status) << r.err;
    // One line each for the workbook, the styles, the shared strings and the worksheets. A package
    // without these parts is not an error: the status stays 0.
    EXPECT_EQ("part none\npart none\npart none\npart none\n", r.out);

    // Each message leaves out the "zelvane: " and package path that the loop puts in front.
    // Several cases are known words in another letter case, such as 'Single', 'Hidden' or
    // 'headerrow': such values must be refused, not matched loosely or replaced by a default.
    struct Case { const char* what; std::string members; const char* message; } cases[] = {
        {"truncated XML", "[" + Types("/xl/sharedStrings.xml") + ", ('xl/sharedStrings.xml', '<sst><si><t>cut')]",
         "part /xl/sharedStrings.xml: cannot be read (1)"},
        {"a bool leaf val='2'",
         "[" + Types("/xl/sharedStrings.xml") +
             ", ('xl/sharedStrings.xml', '<sst><si><r><rPr><b val=\"2\"/></rPr></r></si></sst>')]",
         "part /xl/sharedStrings.xml: cannot be read (1)"},
        {"an underline 'Single'",
         "[" + Types("/xl/sharedStrings.xml") +
             ", ('xl/sharedStrings.xml', '<sst><si><r><rPr><u val=\"Single\"/></rPr></r></si></sst>')]",
         "part /xl/sharedStrings.xml: cannot be read (1)"},
        {"a phonetic type 'hiragana'",
         "[" + Types("/xl/sharedStrings.xml") +
             ", ('xl/sharedStrings.xml', '<sst><si><phoneticPr type=\"hiragana\"/></si></sst>')]",
         "part /xl/sharedStrings.xml: cannot be read (1)"},
        {"a part name that leaves the package",
         "[" + Types("/../../etc/passwd") + ", ('xl/sharedStrings.xml', '<sst/>')]",
         "part /../../etc/passwd: cannot be read (1)"},
        {"a part the package does not have", "[" + Types("/xl/missing.xml") + "]",
         "part /xl/missing.xml: cannot be read (1)"},
        {"a table-style type 'headerrow'",
         "[" + Types("/xl/styles.xml", "styles") +
             ", ('xl/styles.xml', '<styleSheet><tableStyles><tableStyle name=\"t\"><tableStyleElement "
             "type=\"headerrow\"/></tableStyle></tableStyles></styleSheet>')]",
         "part /xl/styles.xml: cannot be read (1)"},
        {"a cell style hidden='maybe'",
         "[" + Types("/xl/styles.xml", "styles") +
             ", ('xl/styles.xml', '<styleSheet><cellStyles><cellStyle xfId=\"0\" hidden=\"maybe\"/></cellStyles>"
             "</styleSheet>')]",
         "part /xl/styles.xml: cannot be read (1)"},
        {"a workbook with a truncated tag",
         "[" + Types("/xl/workbook.xml", "sheet.main") + ", ('xl/workbook.xml', '<workbook><sheets><sheet name')]",
         "part /xl/workbook.xml: cannot be read (1)"},
        {"a sheet state 'Hidden'",
         "[" + Types("/xl/workbook.xml", "sheet.main") +
             ", ('xl/workbook.xml', '<workbook><sheets><sheet name=\"a\" state=\"Hidden\"/></sheets></workbook>')]",
         "part /xl/workbook.xml: cannot be read (1)"},
        {"structure protection 'yes'",
         "[" + Types("/xl/workbook.xml", "sheet.main") +
             ", ('xl/workbook.xml', '<workbook><workbookProtection lockStructure=\"yes\"/></workbook>')]",
         "part /xl/workbook.xml: cannot be read (1)"},
        {"a cell type 'Str'",
         "[" + Types("/xl/worksheets/sheet1.xml", "worksheet") +
             ", ('xl/worksheets/sheet1.xml', '<worksheet><sheetData><row><c t=\"Str\"/></row></sheetData>"
             "</worksheet>')]",
         "part /xl/worksheets/sheet1.xml: cannot be read (1)"},
        {"a phonetic flag 'yes'",
         "[" + Types("/xl/worksheets/sheet1.xml", "worksheet") +
             ", ('xl/worksheets/sheet1.xml', '<worksheet><sheetData><row ph=\"yes\"/></sheetData></worksheet>')]",
         "part /xl/worksheets/sheet1.xml: cannot be read (1)"},
        {"a truncated worksheet",
         "[" + Types("/xl/worksheets/sheet1.xml", "worksheet") +
             ", ('xl/worksheets/sheet1.xml', '<worksheet><sheetData><row><c><v>1')]",
         "part /xl/worksheets/sheet1.xml: cannot be read (1)"},
        {"a truncated styles part",
         "[" + Types("/xl/styles.xml", "styles") + ", ('xl/styles.xml', '<styleSheet><dxfs><dxf><font')]",
         "part /xl/styles.xml: cannot be read (1)"},
        // Parts are read side by side: the first in reading order that fails
        // is the one reported, also when a later one is missing.
        {"broken styles and shared strings",
         "[('[Content_Types].xml', '<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
         "spreadsheetml.sharedStrings+xml\"/><Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/><Override PartName=\"/xl/missing.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>'), "
         "('xl/sharedStrings.xml', '<sst><si><t>cut'), ('xl/styles.xml', '<styleSheet><dxfs><dxf><font')]",
         "part /xl/styles.xml: cannot be read (1)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = dir + "/bad.xlsx";
        MakePackage(path, c.members);
        // Asking for a rewrite lets one run check both that the input is refused and that no
        // output file appears.
        HostResult bad = runHost({"xlsx-parts", path, "--rewrite", dir + "/never.xlsx"});
        EXPECT_EQ(2, bad.status);
        // Nothing may be printed even where part of the input could be read, as with the shared
        // string that breaks off after "cut".
        EXPECT_EQ("", bad.out);
        EXPECT_EQ("zelvane: " + path + ": " + c.message + "\n", bad.err);
        // The stream is good only if the file could be opened. All cases share this output name,
        // so a file left by one of them would also fail those after it.
        EXPECT_FALSE(std::ifstream(dir + "/never.xlsx").good());
    }

    const std::string notZip = dir + "/text.xlsx";
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the host opens it.
    std::ofstream(notZip) << "not a zip";
    HostResult bad = runHost({"xlsx-parts", notZip});
    EXPECT_EQ(2, bad.status);
    // Only the number of lines is fixed here, not the wording; the text is shown if the count is
    // wrong.
    EXPECT_EQ(1, std::count(bad.err.begin(), bad.err.end(), '\n')) << bad.err;
}

}  // namespace xlsx_parts_test

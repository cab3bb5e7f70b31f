// zelvane doc-pages: the main text of a .doc laid out on pages with the
// pinned fonts. Its listing on a small fixture; bad arguments and files
// refused with one line; and its lines and pages compared with
// LibreOffice's (its PDF read back by pdftotext) on generated body-text
// fixtures and two landed ones.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace doc_pages_test {

namespace {

const std::string kWordData = ZV_SOURCE_DIR "/formats/word/tests/data/";
const std::string kLayoutTests = ZV_SOURCE_DIR "/engines/richtext/tests/";

// The pinned fonts, for the host started by the test.
void pinFonts()
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
}

double number(const std::string& json, const std::string& key)
{
    std::smatch m;
    if (!std::regex_search(json, m, std::regex("\"" + key + "\": ([0-9.]+)")))
        return -1;
    return std::stod(m[1]);
}

} // namespace

// Three sections: a new-page section starts a page; numbering restarts in
// lower-case Roman and goes on in decimal; lines tile the text.
TEST(DocPages, ListsPagesAndLines)
{
    pinFonts();
    const HostResult r = runHost({"doc-pages", kWordData + "sections.doc"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ("page 1 first=0 number=1 type=2 section=0\n"
              "  0 64 \"S00 portrait with margins, a header and a first page of its own\\n\"\n"
              "  64 17 \"second paragraph\\x0C\"\n"
              "page 2 first=81 number=i type=2 section=1\n"
              "  81 43 \"S01 landscape, pages numbered i, ii from 1\\x0C\"\n"
              "page 3 first=124 number=2 type=2 section=2\n"
              "  124 41 \"S02 two columns with a line between them\\n\"\n"
              "  165 25 \"more text in two columns\\n\"\n",
              r.out);
    const HostResult c = runHost({"doc-pages", kWordData + "sections.doc", "--continuous", "--scale", "0.5"});
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_FALSE(std::regex_search(c.out, std::regex("(^|\n)page ")));
    EXPECT_NE(std::string::npos, c.out.find("  81 43 \"S01 landscape"));
}

// LibreOffice's .doc of a 3 x 3 table with each paragraph's table level
// (sprmPItap, 0x6649) in turn claiming level 268,435,457: a paragraph
// claiming a nested table that no row makes stays in its cell, so that the
// pages list every character as the file without the claim has them (the
// claim once put the paragraph, or the whole row it began, on no page). The
// first row end, which tells how the file counts levels, refuses the file
// with one line.
TEST(DocPages, HugeTableLevelKeepsTheTextOnItsPage)
{
    pinFonts();
    const std::string source = zvtest::readFile(kLayoutTests + "data/borderless-table.doc");
    const HostResult plain = runHost({"doc-pages", kLayoutTests + "data/borderless-table.doc"});
    ASSERT_EQ(0, plain.status) << plain.err;
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-level");
    const std::string sprm("\x49\x66\x01\x00\x00\x00", 6);
    int shown = 0, refused = 0;
    for (size_t at = source.find(sprm); at != std::string::npos; at = source.find(sprm, at + 1))
    {
        std::string bytes = source;
        bytes.replace(at + 2, 4, std::string("\x01\x00\x00\x10", 4));
        const std::string path = dir + "/level-" + std::to_string(at) + ".doc";
        std::ofstream(path, std::ios::binary) << bytes;
        const HostResult r = runHost({"doc-pages", path});
        if (r.status == 0)
        {
            ++shown;
            EXPECT_EQ(plain.out, r.out) << "sprm at " << at;
        }
        else
        {
            ++refused;
            EXPECT_EQ(2, r.status) << "sprm at " << at;
            EXPECT_NE(std::string::npos, r.err.find("error 2001")) << "sprm at " << at << ": " << r.err;
        }
    }
    EXPECT_EQ(11, shown);
    EXPECT_EQ(1, refused);
    zvtest::runCommand({"rm", "-rf", dir});
}

TEST(DocPages, RefusesBadArgumentsAndFiles)
{
    const std::string dir = zvtest::makeTempDir("zvtest-docpages");
    {
        std::ofstream(dir + "/bad.doc") << "not a compound file";
    }
    const std::vector<std::vector<std::string>> cases = {
        {"doc-pages"},
        {"doc-pages", kWordData + "text.doc", "--scale", "0"},
        {"doc-pages", kWordData + "text.doc", "--scale", "x"},
        {"doc-pages", kWordData + "text.doc", "--frames"},
        {"doc-pages", dir + "/missing.doc"},
        {"doc-pages", dir + "/bad.doc"},
    };
    for (const std::vector<std::string>& args : cases)
    {
        const HostResult r = runHost(args);
        EXPECT_EQ(2, r.status) << args.back();
        EXPECT_TRUE(r.out.empty()) << args.back();
        EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << args.back() << ": " << r.err;
    }
}

TEST(DocPages, EditPaginates)
{
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-edit");
    {
        // About 70 lines of text in one paragraph: two pages.
        std::ofstream script(dir + "/script.txt");
        script << "insert 0 \"";
        for (int i = 0; i < 1200; ++i)
            script << "word ";
        script << "\"\n";
    }
    const HostResult r = runHost({"doc-edit", "new", "-", "--script", dir + "/script.txt", "--paginate"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::regex_search(r.err, std::regex("^pages [23]\n"))) << r.err;
}

// LibreOffice's lines and pages against ours. Widths and line heights are
// kept to the twip, so lines break and pages begin where LibreOffice's do;
// a line exactly as wide as the text width (Caladea's whole-unit advances)
// stays on the line with us and not with LibreOffice, and text.doc's
// proportional spacing and paragraph spaces in centimetres put a page's
// first line up to two lines apart (observed on the first run: all lines
// alike but 5 of Caladea's 1,878; first lines 0 apart, text.doc 2,
// sections.doc 1).
TEST(DocPages, LinesMatchLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-lo");
    const HostResult made = runProgram(ZV_PYTHON, {kLayoutTests + "make_layout_fixtures.py", dir});
    ASSERT_EQ(made.status, 0) << made.err;
    struct Case
    {
        std::string file;
        double exact; // shares of LibreOffice's lines starting where ours do
        double near;
        int pageSlack;      // page counts may differ by this much
        int firstLineDrift; // first lines of a page at most this many lines apart
    };
    const Case cases[] = {
        {dir + "/layout-serif.doc", 0.99, 0.99, 0, 1},
        {dir + "/layout-sans.doc", 0.99, 0.99, 0, 1},
        {dir + "/layout-carlito.doc", 0.99, 0.99, 0, 1},
        {dir + "/layout-caladea.doc", 0.99, 0.99, 0, 1},
        {kWordData + "text.doc", 0.99, 0.99, 0, 3},
        {kWordData + "sections.doc", 0.99, 0.99, 0, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "layout_compare.py", hostProgram(), c.file,
                                                    zvtest::makeTempDir("zvtest-docpages-pdf")});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_GE(number(r.out, "exact"), c.exact) << r.out;
        EXPECT_GE(number(r.out, "near"), c.near) << r.out;
        EXPECT_LE(std::abs(number(r.out, "lo_pages") - number(r.out, "our_pages")), c.pageSlack) << r.out;
        EXPECT_LE(number(r.out, "first_line_diff"), c.firstLineDrift) << r.out;
    }
}

// Table cells against LibreOffice's, on .doc files LibreOffice makes from
// the committed sources (make_table_fixtures.py): where each cell's first
// word is, on which page, and the header row repeated on every page of the
// long table. Observed on the first run: horizontal distances up to 3 twips,
// except the right-aligned tables (T3, and T8 right to left), which the
// alignment rule places one cell padding (72 twips) right of LibreOffice's
// (T8 is kept by the .doc as the older, visual justification only: read as
// a left-to-right table's, it went to the left margin); vertical ones within a
// row 0 and at page tops 6. Rows are 10 twips higher in LibreOffice (it adds
// the 0.5 pt border to a row's height; the row height rule here is the
// paddings and the contents), so the long table breaks two rows apart at
// two of its four page ends.
TEST(DocPages, TableCellsMatchLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-cells");
    const HostResult r =
        runProgram(ZV_PYTHON, {kLayoutTests + "table_compare.py", hostProgram(), dir,
                               kLayoutTests + "data/tables-long.fodt", kLayoutTests + "data/tables-shapes.fodt"});
    zvtest::runCommand({"rm", "-rf", dir});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> docs;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        docs.push_back(line);
    ASSERT_EQ(2u, docs.size()) << r.out;
    const auto range = [](const std::string& json, const std::string& table, int& low, int& high) {
        std::smatch m;
        if (!std::regex_search(json, m, std::regex("\"" + table + "\": \\[(-?[0-9]+), (-?[0-9]+)\\]")))
            return false;
        low = std::stoi(m[1]);
        high = std::stoi(m[2]);
        return true;
    };
    for (const std::string& json : docs)
    {
        SCOPED_TRACE(json);
        EXPECT_GE(number(json, "cells"), 30);
        EXPECT_EQ(std::string::npos, json.find("\"missing\": [\"")) << "a cell LibreOffice does not show";
        EXPECT_LE(number(json, "max_dy_in_row"), 60);
        EXPECT_LE(number(json, "max_dy_page_top"), 60);
        EXPECT_LE(number(json, "rows_on_other_page"), 4);
        for (const char* table : {"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9"})
        {
            int low = 0, high = 0;
            if (!range(json, table, low, high))
                continue;
            const int shift = std::string(table) == "T3" || std::string(table) == "T8" ? 72 : 0;
            EXPECT_LE(std::abs(low - shift), 60) << table;
            EXPECT_LE(std::abs(high - shift), 60) << table;
        }
    }
    EXPECT_NE(std::string::npos, docs[0].find("\"rows_on_other_page\": ")) << docs[0];
    EXPECT_NE(std::string::npos, docs[1].find("\"other_page\": []")) << docs[1];
    for (const char* table : {"\"T7\": [", "\"T8\": [", "\"T9\": ["})
        EXPECT_NE(std::string::npos, docs[1].find(table)) << table;
}

// Paragraphs split by a page's end in .docx files python-docx makes
// (page_split_check.py): a paragraph's first line alone at the foot of a
// page, its last line alone at the top of the next, a paragraph over three
// pages. Every line doc-pages lists is drawn once, on its page, by
// doc-render (a page's first line inside a paragraph begun on the page
// before was drawn on neither page); LibreOffice's PDF holds as many lines
// on each page, each page beginning with the same words.
TEST(DocPages, SplitParagraphsAreDrawnWhole)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    ZV_REQUIRE_TOOL("python3-docx");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-split");
    const std::string script = ZV_SOURCE_DIR "/tools/zelvane/tests/page_split_check.py";
    const HostResult made = runProgram(ZV_PYTHON, {script, "make", hostProgram(), dir});
    ASSERT_EQ(0, made.status) << made.err;
    ASSERT_EQ(std::string::npos, made.out.find("not made")) << made.out;
    std::vector<std::string> args = {"--convert-to", "pdf", "--outdir", dir + "/lo"};
    std::istringstream paths(made.out);
    for (std::string path; std::getline(paths, path);)
        args.push_back(path);
    ASSERT_EQ(7u, args.size()) << made.out;
    ASSERT_EQ(0, zvtest::runLibreOffice(args, dir));
    const HostResult r = runProgram(ZV_PYTHON, {script, "check", hostProgram(), dir});
    ASSERT_EQ(0, r.status) << r.err;
    for (const char* kind : {"first-alone pages=2 ", "last-alone pages=2 ", "three pages=3 "})
    {
        const size_t at = r.out.find(kind);
        ASSERT_NE(std::string::npos, at) << r.out;
        const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
        EXPECT_NE(std::string::npos, line.find(" drawn=ok ")) << line;
        EXPECT_NE(std::string::npos, line.find(" lo=same ")) << line;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// Paragraphs of one style that ask for no space between them, in .docx files
// python-docx makes (contextual_spacing_check.py) and the .doc files
// LibreOffice saves from them: list items of python-docx's list styles, and
// paragraphs flagged one by one. The advance from each line to the next that
// doc-render draws is LibreOffice's within 1.5 points (the list items stood
// 10 points apart, and every flagged paragraph kept its spacing).
TEST(DocPages, ContextualSpacingMatchesLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    ZV_REQUIRE_TOOL("qpdf");
    ZV_REQUIRE_TOOL("python3-docx");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-contextual");
    const std::string script = ZV_SOURCE_DIR "/tools/zelvane/tests/contextual_spacing_check.py";
    const HostResult made = runProgram(ZV_PYTHON, {script, "make", dir});
    ASSERT_EQ(0, made.status) << made.err;
    std::vector<std::string> docx, doc;
    std::istringstream paths(made.out);
    for (std::string path; std::getline(paths, path);)
    {
        docx.push_back(path);
        doc.push_back(path.substr(0, path.size() - 1));
    }
    ASSERT_EQ(2u, docx.size()) << made.out;
    const auto convert = [&](const std::string& filter, const std::string& out, const std::vector<std::string>& in) {
        std::vector<std::string> args = {"--convert-to", filter, "--outdir", out};
        args.insert(args.end(), in.begin(), in.end());
        return zvtest::runLibreOffice(args, dir);
    };
    ASSERT_EQ(0, convert("pdf", dir + "/lo", docx));
    ASSERT_EQ(0, convert("doc", dir, docx));
    ASSERT_EQ(0, convert("pdf", dir + "/lo-doc", doc));
    const HostResult r = runProgram(ZV_PYTHON, {script, "check", hostProgram(), dir});
    ASSERT_EQ(0, r.status) << r.err;
    for (const char* name : {"list.docx ", "list.doc ", "own-flag.docx ", "own-flag.doc "})
    {
        const size_t at = r.out.find(name);
        ASSERT_NE(std::string::npos, at) << name << r.out;
        const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
        EXPECT_NE(std::string::npos, line.find(" advances=same ")) << line;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// A negative top margin is that margin exactly (its size, which the header
// does not push), in a .docx python-docx makes (exact_margin_check.py) with
// a top margin of -2880 twips and in the .doc LibreOffice saves from it with
// its top margin set to -2880 too: the first body line's baseline that
// doc-render draws is LibreOffice's within 1.5 points (it stood at 72 points,
// the default margin, against LibreOffice's 144 points below the top).
TEST(DocPages, NegativeTopMarginMatchesLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    ZV_REQUIRE_TOOL("qpdf");
    ZV_REQUIRE_TOOL("python3-docx");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-exactmargin");
    const std::string script = ZV_SOURCE_DIR "/tools/zelvane/tests/exact_margin_check.py";
    const HostResult made = runProgram(ZV_PYTHON, {script, "make", dir});
    ASSERT_EQ(0, made.status) << made.err;
    const std::string docx = dir + "/margins.docx", doc = dir + "/margins.doc";
    ASSERT_EQ(docx + "\n", made.out);
    ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", "doc", "--outdir", dir, docx}, dir));
    const HostResult patched = runProgram(ZV_PYTHON, {script, "patch", doc});
    ASSERT_EQ("patched 1\n", patched.out) << patched.err;
    ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", "pdf", "--outdir", dir + "/lo", docx}, dir));
    ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", "pdf", "--outdir", dir + "/lo-doc", doc}, dir));
    const HostResult r = runProgram(ZV_PYTHON, {script, "check", hostProgram(), dir});
    ASSERT_EQ(0, r.status) << r.err;
    for (const char* name : {"margins.docx ", "margins.doc "})
    {
        const size_t at = r.out.find(name);
        ASSERT_NE(std::string::npos, at) << name << r.out;
        const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
        EXPECT_NE(std::string::npos, line.find(" first=same ")) << line;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// The text of a .doc's text boxes, in the .doc files LibreOffice saves from
// two .docx files python-docx makes (text_box_check.py): a header over a
// negative top margin, which LibreOffice keeps in a text box of the headers
// (its top margin positive in the .doc), and a floating text box of the main
// text. Each line of either box, the footer and the first body line stands
// where LibreOffice's PDF of the same .doc shows it, within 1.5 points
// across and down (no line of either box was drawn), also after the header's
// document is edited and saved as a .doc again; the page number that ends the
// header's first line is the page's, 1 as LibreOffice shows it (the number
// stored, 2, was drawn).
TEST(DocPages, TextBoxesMatchLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    ZV_REQUIRE_TOOL("qpdf");
    ZV_REQUIRE_TOOL("python3-docx");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-textbox");
    const std::string script = ZV_SOURCE_DIR "/tools/zelvane/tests/text_box_check.py";
    const HostResult made = runProgram(ZV_PYTHON, {script, "make", dir});
    ASSERT_EQ(0, made.status) << made.err;
    ASSERT_EQ(dir + "/header.docx\n" + dir + "/box.docx\n", made.out);
    ASSERT_EQ(0, zvtest::runLibreOffice(
                     {"--convert-to", "doc", "--outdir", dir, dir + "/header.docx", dir + "/box.docx"}, dir));
    // The fixtures hold what the test is about: the header's lines in the
    // header text boxes' story, the box's in the text boxes'.
    const HostResult header = runProgram(ZV_PYTHON, {script, "stories", hostProgram(), dir + "/header.doc"});
    ASSERT_EQ("Alpha headertextboxes\nBravo headertextboxes\nCharlie headers\nFoxtrot main\n", header.out)
        << header.err;
    const HostResult box = runProgram(ZV_PYTHON, {script, "stories", hostProgram(), dir + "/box.doc"});
    ASSERT_EQ("Delta textboxes\nEcho textboxes\nFoxtrot main\n", box.out) << box.err;
    // The header's box comes back from an edit saved as a .doc, where
    // LibreOffice and doc-render show it as before.
    {
        std::ofstream edit(dir + "/edit.txt");
        edit << "insert 17 \" typed\"\n";
    }
    const HostResult edited =
        runHost({"doc-edit", dir + "/header.doc", dir + "/edited.doc", "--script", dir + "/edit.txt"});
    ASSERT_EQ(0, edited.status) << edited.err;
    ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", "pdf", "--outdir", dir + "/lo", dir + "/header.doc",
                                         dir + "/box.doc", dir + "/edited.doc"},
                                        dir));
    const HostResult r = runProgram(ZV_PYTHON, {script, "check", hostProgram(), dir});
    ASSERT_EQ(0, r.status) << r.err;
    std::istringstream lines(r.out);
    int compared = 0;
    for (std::string line; std::getline(lines, line); ++compared)
        EXPECT_NE(std::string::npos, line.find(" same ")) << line;
    EXPECT_EQ(13, compared) << r.out;
    zvtest::runCommand({"rm", "-rf", dir});
}

// A .doc's floating shapes saved as a .docx (text_box_check.py): the two
// .doc files LibreOffice saves from text_box_check.py's documents (a
// header LibreOffice keeps in a text box of the headers, a floating text
// box of the main text), wpboxlook.doc (three boxes with their fills and
// lines) and LibreOffice's .doc files of a picture floating beside its
// paragraph's text and of one floating in a header. doc-save writes each as a .docx with no warning (every box and the
// picture were left out: "left out of the .docx: 1 picture or shape"); in
// LibreOffice's PDF of that .docx each word of page 1 stands where its PDF of
// the .doc shows it, within 2 points, and the picture covers the same
// pixels; python-docx reads the boxes' paragraphs, and a docx-save of the
// package keeps them.
TEST(DocPages, FloatingShapesSavedAsDocxStandWhereLibreOfficeShowsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("qpdf");
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("python3-PIL");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-docxshapes");
    const std::string script = ZV_SOURCE_DIR "/tools/zelvane/tests/text_box_check.py";
    const HostResult made = runProgram(ZV_PYTHON, {script, "make", dir});
    ASSERT_EQ(0, made.status) << made.err;
    const HostResult floating = runProgram(ZV_PYTHON, {script, "make-float", dir});
    ASSERT_EQ(dir + "/float.docx\n" + dir + "/headerfloat.docx\n", floating.out) << floating.err;
    ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", "doc", "--outdir", dir, dir + "/header.docx",
                                         dir + "/box.docx", dir + "/float.docx", dir + "/headerfloat.docx"},
                                        dir));
    ASSERT_EQ(0, zvtest::runCommand({"cp", ZV_SOURCE_DIR "/apps/wordprocessor/core/tests/data/wpboxlook.doc", dir}));
    const std::vector<std::string> names = {"header", "box", "wpboxlook", "float", "headerfloat"};
    std::vector<std::string> docs, packages;
    for (const std::string& name : names)
    {
        const HostResult saved = runHost({"doc-save", dir + "/" + name + ".doc", dir + "/" + name + ".docx"});
        ASSERT_EQ(0, saved.status) << name << ": " << saved.err;
        EXPECT_EQ(std::string::npos, saved.err.find("left out of the .docx")) << name << ": " << saved.err;
        docs.push_back(dir + "/" + name + ".doc");
        packages.push_back(dir + "/" + name + ".docx");
    }
    std::vector<std::string> toPdf = {"--convert-to", "pdf", "--outdir", dir + "/lo"};
    toPdf.insert(toPdf.end(), docs.begin(), docs.end());
    ASSERT_EQ(0, zvtest::runLibreOffice(toPdf, dir));
    toPdf = {"--convert-to", "pdf", "--outdir", dir + "/lo-docx"};
    toPdf.insert(toPdf.end(), packages.begin(), packages.end());
    ASSERT_EQ(0, zvtest::runLibreOffice(toPdf, dir));
    std::vector<std::string> check = {script, "docx", dir};
    check.insert(check.end(), names.begin(), names.end());
    const HostResult r = runProgram(ZV_PYTHON, check);
    ASSERT_EQ(0, r.status) << r.err;
    std::istringstream lines(r.out);
    std::map<std::string, int> compared;
    std::map<std::string, std::string> boxes;
    for (std::string line; std::getline(lines, line);)
    {
        const std::string name = line.substr(0, line.find(' '));
        if (line.compare(name.size(), 7, " boxes ") == 0)
        {
            boxes[name] = line.substr(name.size() + 7);
            continue;
        }
        EXPECT_NE(std::string::npos, line.find(" same ")) << line;
        ++compared[name];
    }
    // The words of each page, box text among them (the page number closing
    // the header's first line shows 1).
    for (const char* word : {"header Alpha ", "header Bravo ", "header 1 ", "box Delta ", "box Echo ",
                             "wpboxlook Hotel ", "wpboxlook India ", "wpboxlook Juliet ", "float Mike ",
                             "headerfloat November ", "headerfloat Oscar "})
        EXPECT_NE(std::string::npos, r.out.find(word)) << word << "\n" << r.out;
    for (const std::string& name : names)
        EXPECT_LT(0, compared[name]) << name << "\n" << r.out;
    const std::map<std::string, std::string> expected = {
        {"header", "Alpha header line 2|Bravo header line"},
        {"box", "|Delta boxed line|Echo boxed line"},
        {"wpboxlook", "Hotel boxed line|India boxed line|Juliet boxed line"},
        {"float", ""},
        {"headerfloat", ""}};
    EXPECT_EQ(expected, boxes) << r.out;
    for (const char* expect : {"float picture doc=216,132,360,205 docx=216,132,360,205\n",
                               "headerfloat picture doc=360,18,468,54 docx=360,18,468,54\n"})
    {
        const std::string name = std::string(expect).substr(0, std::string(expect).find(' '));
        const HostResult picture = runProgram(ZV_PYTHON, {script, "picture", dir, name});
        ASSERT_EQ(0, picture.status) << picture.err;
        EXPECT_EQ(expect, picture.out);
    }
    // Saved again over its own package, the .docx keeps its boxes.
    for (const std::string& name : {"header", "wpboxlook"})
    {
        const std::string again = dir + "/" + name + "-again.docx";
        const HostResult saved = runHost({"docx-save", dir + "/" + name + ".docx", again});
        ASSERT_EQ(0, saved.status) << saved.err;
        const HostResult read = runProgram(ZV_PYTHON, {script, "boxes", again});
        EXPECT_EQ(expected.at(name) + "\n", read.out) << read.err;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// A package's floating shapes saved as a new .doc (text_box_check.py): a
// picture floating beside its paragraph's text and one in a header, the
// .docx doc-save writes of wpboxlook.doc (three boxes with their fills and
// lines) and of LibreOffice's .doc of a header it keeps in a text box of the
// headers, and LibreOffice's .docx of a text frame (wptextframe.docx).
// doc-save writes each as a .doc with no warning (the boxes and pictures
// were left out: "left out of ...: 1 element kept from the package", the
// pictures laid in their lines); in LibreOffice's PDF of that .doc each word
// of page 1 stands where its PDF of the .docx shows it, within 2 points, and
// the pictures cover the same pixels; our reader finds every shape's anchor
// and the boxes' text again, and wpboxlook.doc saved as a .docx and that
// package as a .doc keeps its three boxes.
TEST(DocPages, PackageShapesSavedAsDocStandWhereLibreOfficeShowsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("python3-PIL");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-docshapes");
    const std::string script = ZV_SOURCE_DIR "/tools/zelvane/tests/text_box_check.py";
    const std::string data = ZV_SOURCE_DIR "/apps/wordprocessor/core/tests/data/";
    ASSERT_EQ(0, runProgram(ZV_PYTHON, {script, "make", dir}).status);
    ASSERT_EQ(0, runProgram(ZV_PYTHON, {script, "make-float", dir}).status);
    ASSERT_EQ(0, zvtest::runCommand({"mkdir", "-p", dir + "/made"}));
    ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", "doc", "--outdir", dir + "/made", dir + "/header.docx"}, dir));
    ASSERT_EQ(0, runHost({"docx-save", dir + "/made/header.doc", dir + "/headerbox.docx"}).status);
    ASSERT_EQ(0, runHost({"docx-save", data + "wpboxlook.doc", dir + "/wpboxlook.docx"}).status);
    ASSERT_EQ(0, zvtest::runCommand({"cp", data + "wptextframe.docx", dir}));
    const std::vector<std::string> names = {"float", "headerfloat", "wpboxlook", "headerbox", "wptextframe"};
    std::vector<std::string> docs, packages;
    for (const std::string& name : names)
    {
        const HostResult saved = runHost({"doc-save", dir + "/" + name + ".docx", dir + "/" + name + ".doc"});
        ASSERT_EQ(0, saved.status) << name << ": " << saved.err;
        EXPECT_EQ("", saved.err) << name;
        docs.push_back(dir + "/" + name + ".doc");
        packages.push_back(dir + "/" + name + ".docx");
    }
    std::vector<std::string> toPdf = {"--convert-to", "pdf", "--outdir", dir + "/lo"};
    toPdf.insert(toPdf.end(), docs.begin(), docs.end());
    ASSERT_EQ(0, zvtest::runLibreOffice(toPdf, dir));
    toPdf = {"--convert-to", "pdf", "--outdir", dir + "/lo-docx"};
    toPdf.insert(toPdf.end(), packages.begin(), packages.end());
    ASSERT_EQ(0, zvtest::runLibreOffice(toPdf, dir));
    std::vector<std::string> check = {script, "docx", dir};
    check.insert(check.end(), names.begin(), names.end());
    const HostResult r = runProgram(ZV_PYTHON, check);
    ASSERT_EQ(0, r.status) << r.err;
    std::istringstream lines(r.out);
    std::map<std::string, int> compared;
    for (std::string line; std::getline(lines, line);)
    {
        const std::string name = line.substr(0, line.find(' '));
        if (line.compare(name.size(), 7, " boxes ") == 0)
            continue;
        EXPECT_NE(std::string::npos, line.find(" same ")) << line;
        ++compared[name];
    }
    // The words of each page, the boxes' among them.
    for (const char* word : {"float Mike ", "headerfloat November ", "headerfloat Oscar ", "wpboxlook Hotel ",
                             "wpboxlook India ", "wpboxlook Juliet ", "headerbox Alpha ", "headerbox Bravo ",
                             "wptextframe Quebec ", "wptextframe Romeo "})
        EXPECT_NE(std::string::npos, r.out.find(word)) << word << "\n" << r.out;
    for (const std::string& name : names)
        EXPECT_LT(0, compared[name]) << name << "\n" << r.out;
    for (const char* expect : {"float picture doc=216,132,360,205 docx=216,132,360,205\n",
                               "headerfloat picture doc=360,18,468,54 docx=360,18,468,54\n"})
    {
        const std::string name = std::string(expect).substr(0, std::string(expect).find(' '));
        const HostResult picture = runProgram(ZV_PYTHON, {script, "picture", dir, name});
        ASSERT_EQ(0, picture.status) << picture.err;
        EXPECT_EQ(expect, picture.out);
    }
    // Our reader: the shapes' anchors, and the boxes' text in the text-box
    // stories.
    const std::map<std::string, std::pair<int, std::string>> read = {
        {"float", {1, ""}},
        {"headerfloat", {1, ""}},
        {"wpboxlook", {3, "== textboxes 53\nHotel boxed line\nIndia boxed line\nJuliet boxed line\n"}},
        {"headerbox", {1, "Alpha header line"}},
        {"wptextframe", {1, "Quebec framed line\nRomeo framed line\n"}}};
    for (const auto& expected : read)
    {
        const HostResult pictures = runHost({"doc-pictures", dir + "/" + expected.first + ".doc"});
        ASSERT_EQ(0, pictures.status) << pictures.err;
        int anchors = 0;
        for (size_t at = pictures.out.find("\nanchor "); at != std::string::npos;
             at = pictures.out.find("\nanchor ", at + 1))
            ++anchors;
        EXPECT_EQ(expected.second.first, anchors) << expected.first << "\n" << pictures.out;
        const HostResult text = runHost({"doc-text", dir + "/" + expected.first + ".doc"});
        EXPECT_NE(std::string::npos, text.out.find(expected.second.second)) << expected.first << "\n" << text.out;
    }
    // wpboxlook.doc through a package and back keeps its boxes where it had
    // them.
    const HostResult original = runHost({"doc-pictures", data + "wpboxlook.doc"});
    const HostResult again = runHost({"doc-pictures", dir + "/wpboxlook.doc"});
    const auto anchorLines = [](const std::string& listing) {
        std::string out;
        std::istringstream in(listing);
        for (std::string line; std::getline(in, line);)
            if (line.compare(0, 7, "anchor ") == 0)
                out += line.substr(0, line.find(" id ")) + line.substr(line.find(" rect ")) + "\n";
        return out;
    };
    EXPECT_EQ(anchorLines(original.out), anchorLines(again.out));
    zvtest::runCommand({"rm", "-rf", dir});
}

// A .docx's floating text boxes (text_box_check.py): LibreOffice's .docx of a
// .fodt holding a yellow text frame beside its anchor paragraph (a wps text
// box in an mc:AlternateContent with its VML fallback), the same package
// edited and saved by the host, the .docx doc-save writes of wpboxlook.doc
// (three boxes), of LibreOffice's .doc of a header it keeps in a text box of
// the headers (its page number field showing each page's) and a package
// holding a VML text box alone. doc-render draws each line of every box, and
// of the body, where LibreOffice's PDF of the same .docx shows it, within 2
// points (no line of any box was drawn); the saved package keeps the box, as
// LibreOffice shows it, and python-docx reads it.
TEST(DocPages, DocxTextBoxesStandWhereLibreOfficeShowsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    ZV_REQUIRE_TOOL("qpdf");
    ZV_REQUIRE_TOOL("python3-docx");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-docxboxes");
    const std::string script = ZV_SOURCE_DIR "/tools/zelvane/tests/text_box_check.py";
    const HostResult made = runProgram(ZV_PYTHON, {script, "make-frame", dir});
    ASSERT_EQ(dir + "/frame.fodt\n" + dir + "/vml.docx\n", made.out) << made.err;
    ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", "docx", "--outdir", dir, dir + "/frame.fodt"}, dir));
    // The header LibreOffice keeps in a text box of the headers, as its .doc
    // holds it.
    const HostResult header = runProgram(ZV_PYTHON, {script, "make", dir});
    ASSERT_EQ(0, header.status) << header.err;
    ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", "doc", "--outdir", dir, dir + "/header.docx"}, dir));
    ASSERT_EQ(0, zvtest::runCommand({"cp", ZV_SOURCE_DIR "/apps/wordprocessor/core/tests/data/wpboxlook.doc", dir}));
    for (const auto& save : {std::make_pair("wpboxlook", "wpboxlook"), std::make_pair("header", "headerbox")})
    {
        const HostResult saved =
            runHost({"doc-save", dir + "/" + save.first + ".doc", dir + "/" + save.second + ".docx"});
        ASSERT_EQ(0, saved.status) << save.first << ": " << saved.err;
    }
    {
        std::ofstream edit(dir + "/edit.txt");
        edit << "insert 0 \"Typed \"\n";
    }
    const HostResult edited =
        runHost({"doc-edit", dir + "/frame.docx", dir + "/frame-edited.docx", "--script", dir + "/edit.txt"});
    ASSERT_EQ(0, edited.status) << edited.err;
    ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", "pdf", "--outdir", dir + "/lo", dir + "/frame.docx",
                                         dir + "/frame-edited.docx", dir + "/wpboxlook.docx", dir + "/vml.docx",
                                         dir + "/headerbox.docx"},
                                        dir));
    const std::vector<std::string> compare = {script, "docx-lines", hostProgram(), dir, "frame",
                                              "frame-edited", "wpboxlook", "vml", "headerbox"};
    const HostResult r = runProgram(ZV_PYTHON, compare);
    ASSERT_EQ(0, r.status) << r.err;
    std::istringstream lines(r.out);
    int compared = 0;
    for (std::string line; std::getline(lines, line); ++compared)
        EXPECT_NE(std::string::npos, line.find(" same ")) << line;
    EXPECT_EQ(23, compared) << r.out;
    for (const char* word : {"frame Quebec ", "frame Romeo ", "frame-edited Quebec ", "frame-edited Romeo ",
                             "wpboxlook Hotel ", "wpboxlook India ", "wpboxlook Juliet ", "vml Whiskey ", "vml Xray ",
                             "headerbox Alpha ", "headerbox 1 ", "headerbox Bravo "})
        EXPECT_NE(std::string::npos, r.out.find(word)) << word << "\n" << r.out;
    const HostResult boxes = runProgram(ZV_PYTHON, {script, "boxes", dir + "/frame-edited.docx"});
    EXPECT_EQ("Quebec framed line|Romeo framed line\n", boxes.out) << boxes.err;
    zvtest::runCommand({"rm", "-rf", dir});
}

// Text flows round floating pictures and text boxes (wrap_check.py): a
// .fodt of four shapes, each anchored in its paragraph (a picture at the left
// margin and a text box at the right, the text beside them; a picture the
// text goes above and below only; a picture in the middle with text on both
// sides), and one whose middle picture leaves room too narrow for a word on
// its left (the text goes on its right only), whose next picture leaves
// room for one word a line and whose last two have text on one side only
// (on the left; on the larger side), and one of shapes placed from the
// page's top: one anchored in a paragraph below lines it reaches (they went
// over it), a text box at the foot, and a logo of the header reaching into
// the text (the text ran under it), and a table cell's text beside a
// picture anchored in the cell (it ran under it); each saved by LibreOffice
// as a .docx and as a .doc. Every line of page 1, and every piece of a line split round a
// picture, begins where LibreOffice's PDF of the same file shows it, within
// 2 points, and doc-render draws no piece LibreOffice does not (the text was
// drawn over the shapes at the full width of the page).
TEST(DocPages, TextFlowsRoundFloatingShapesAsLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    ZV_REQUIRE_TOOL("qpdf");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-wrap");
    const std::string script = ZV_SOURCE_DIR "/tools/zelvane/tests/wrap_check.py";
    const HostResult made = runProgram(ZV_PYTHON, {script, "make", dir});
    ASSERT_EQ(dir + "/wrap.fodt\n" + dir + "/narrow.fodt\n" + dir + "/fixed.fodt\n" + dir + "/cell.fodt\n", made.out)
        << made.err;
    for (const char* kind : {"docx", "doc"})
        ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", kind, "--outdir", dir, dir + "/wrap.fodt",
                                             dir + "/narrow.fodt", dir + "/fixed.fodt", dir + "/cell.fodt"},
                                            dir));
    // Names of their own, so that each has a PDF of its own.
    for (const char* name : {"wrap", "narrow", "fixed", "cell"})
        ASSERT_EQ(0, zvtest::runCommand({"mv", dir + "/" + name + ".doc", dir + "/" + name + "d.doc"}));
    const std::vector<std::string> files = {"wrap.docx",  "wrapd.doc",  "narrow.docx", "narrowd.doc",
                                            "fixed.docx", "fixedd.doc", "cell.docx",   "celld.doc"};
    std::vector<std::string> convert = {"--convert-to", "pdf", "--outdir", dir + "/lo"};
    for (const std::string& file : files)
        convert.push_back(dir + "/" + file);
    ASSERT_EQ(0, zvtest::runLibreOffice(convert, dir));
    std::vector<std::string> check = {script, "check", hostProgram(), dir};
    check.insert(check.end(), files.begin(), files.end());
    const HostResult r = runProgram(ZV_PYTHON, check);
    ASSERT_EQ(0, r.status) << r.err;
    std::istringstream lines(r.out);
    int compared = 0;
    for (std::string line; std::getline(lines, line); ++compared)
        EXPECT_NE(std::string::npos, line.find(" same ")) << line;
    // The files laid out all their lines (a page each, with the pieces on
    // both sides of the pictures).
    EXPECT_LT(80, compared) << r.out;
    for (const char* piece : {"wrap.docx 1 b1 ", "wrap.docx 1 e12 ", "wrap.docx 1 d1 ", "wrapd.doc 1 b1 ",
                              "wrapd.doc 1 e12 ", "wrapd.doc 1 d1 ", "narrow.docx 1 e1 ", "narrow.docx 1 g19 ",
                              "narrow.docx 1 g20 ", "narrowd.doc 1 g19 ", "narrow.docx 1 h2 ", "narrow.docx 1 i1 ",
                              "fixed.docx 1 a19 ", "fixedd.doc 1 a19 ", "fixed.docx 1 b1 ", "fixed.docx 1 n37 ",
                              "fixedd.doc 1 n37 ", "cell.docx 1 c9 ", "celld.doc 1 c9 ", "cell.docx 1 c30 "})
        EXPECT_NE(std::string::npos, r.out.find(piece)) << piece << "\n" << r.out;
    zvtest::runCommand({"rm", "-rf", dir});
}

// The fill and outline of a .doc's text boxes (text_box_look_check.py): a
// .docx python-docx makes with three boxes, one as a text box comes (white,
// a black line of 0.75 points), one yellow with a red line of 3 points, one
// whose line the test turns off in the .doc LibreOffice saves (LibreOffice
// keeps a line there that the .docx turned off). Each box's region of
// doc-render's page matches LibreOffice's page of the same .doc, its left
// edge and its inside the same colours (the boxes showed their text alone:
// no frame, no fill, a mean difference of 188 of 255 over the yellow box).
TEST(DocPages, TextBoxFillAndLineMatchLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("qpdf");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("python3-docx");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-textboxlook");
    const std::string script = ZV_SOURCE_DIR "/tools/zelvane/tests/text_box_look_check.py";
    const HostResult made = runProgram(ZV_PYTHON, {script, "make", dir});
    ASSERT_EQ(0, made.status) << made.err;
    ASSERT_EQ(dir + "/looks.docx\n", made.out);
    ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", "doc", "--outdir", dir, dir + "/looks.docx"}, dir));
    const HostResult patched = runProgram(ZV_PYTHON, {script, "patch", dir + "/looks.doc"});
    ASSERT_EQ("patched 1\n", patched.out) << patched.err;
    ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", "pdf", "--outdir", dir + "/lo", dir + "/looks.doc"}, dir));
    const HostResult r = runProgram(ZV_PYTHON, {script, "check", hostProgram(), dir});
    ASSERT_EQ(0, r.status) << r.err;
    std::istringstream lines(r.out);
    std::vector<std::string> words;
    for (std::string line; std::getline(lines, line);)
    {
        EXPECT_NE(std::string::npos, line.find(" same ")) << line;
        words.push_back(line.substr(0, line.find(' ')));
    }
    EXPECT_EQ((std::vector<std::string>{"Hotel", "India", "Juliet"}), words) << r.out;
    zvtest::runCommand({"rm", "-rf", dir});
}

// Linked text boxes and a box that keeps its size (linked_box_check.py): a
// page LibreOffice makes into a .doc from frames it links in a chain of
// three of different sizes (the text goes on into the second box in the
// middle of a paragraph with a first-line indent, which the part going on
// does not take) and a lone frame too low for its text, which
// LibreOffice's .doc does not say to grow. Each line of every box stands
// where LibreOffice's PDF of the same .doc shows it, within 1.5 points
// (the first box showed the chain's whole text, growing, the others
// nothing; the lone box grew and showed its last two lines, which
// LibreOffice leaves out). The same .doc with the lone box's shape set to
// fit its text shows all of it, as LibreOffice does. Copies whose boxes
// lose the next box each names, or their text's id and place in its chain,
// show what the .doc shows (a chain known by the ids alone showed its text
// in the first box).
TEST(DocPages, LinkedTextBoxesShareTheirTextAsLibreOfficeShowsIt)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    ZV_REQUIRE_TOOL("qpdf");
    ZV_REQUIRE_TOOL("python3-olefile");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-linkedbox");
    const std::string script = ZV_SOURCE_DIR "/tools/zelvane/tests/linked_box_check.py";
    const HostResult made = runProgram(ZV_PYTHON, {script, "make", dir});
    ASSERT_EQ(0, made.status) << made.err;
    ASSERT_EQ(dir + "/chain.fodt\n", made.out);
    ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", "doc", "--outdir", dir, dir + "/chain.fodt"}, dir));
    const HostResult patched = runProgram(ZV_PYTHON, {script, "patch", dir + "/chain.doc", dir + "/fit.doc"});
    ASSERT_EQ("patched 1\n", patched.out) << patched.err;
    // The chain known by the boxes' text ids and places alone, and by the
    // next box each names alone.
    const HostResult nonext = runProgram(ZV_PYTHON, {script, "unlink", dir + "/chain.doc", dir + "/nonext.doc", "8A"});
    ASSERT_EQ("unlinked 2\n", nonext.out) << nonext.err;
    const HostResult noid = runProgram(ZV_PYTHON, {script, "unlink", dir + "/chain.doc", dir + "/noid.doc", "80"});
    ASSERT_EQ("unlinked 4\n", noid.out) << noid.err;
    ASSERT_EQ(0, zvtest::runLibreOffice(
                     {"--convert-to", "pdf", "--outdir", dir + "/lo", dir + "/chain.doc", dir + "/fit.doc"}, dir));
    const HostResult r = runProgram(ZV_PYTHON, {script, "check", hostProgram(), dir});
    ASSERT_EQ(0, r.status) << r.err;
    std::istringstream lines(r.out);
    std::vector<std::string> compared;
    for (std::string line; std::getline(lines, line);)
    {
        compared.push_back(line.substr(0, line.find(' ', line.find(' ') + 1)));
        EXPECT_NE(std::string::npos, line.find(" same ")) << line;
    }
    // Every line of the three boxes of the chain (the second goes on with
    // the first's paragraph at "oscar") and of the lone box, the line it
    // cuts at its edge ("Earwig") included; those past it where it grows.
    const std::vector<std::string> chain = {"Alpha", "echo", "juliet", "oscar", "uniform", "Amber", "indigo",
                                            "Maroon", "umber", "Apple", "Ant", "dragonfly.", "Earwig"};
    std::vector<std::string> expected;
    for (const char* name : {"chain.doc ", "fit.doc ", "nonext.doc ", "noid.doc "})
        for (const std::string& word : chain)
            expected.push_back(name + word);
    expected.insert(expected.end(), {"fit.doc Inchworm", "fit.doc locust."});
    for (const std::string& name : expected)
        EXPECT_NE(compared.end(), std::find(compared.begin(), compared.end(), name)) << name << "\n" << r.out;
    zvtest::runCommand({"rm", "-rf", dir});
}

// The paragraphs of a styled table's cells in a .docx python-docx makes
// (table_style_check.py): "Table Grid" asks for no space after and single
// lines, a cell paragraph's own style and its own spacing come above that.
// The advance from each line to the next that doc-render draws is
// LibreOffice's within 1.5 points (the rows stood 25 points apart, the
// document's defaults, against LibreOffice's 13). The text of a table whose
// style sets 16-point bold takes it: its rows stand as far apart as
// LibreOffice's (they stood at the document's 11 points, 13 against 19).
// The cells that "Light Grid Accent 1" and "Light List Accent 1" make bold
// through their first and last rows and columns, as each table's look asks,
// are those LibreOffice reads as bold (none were). The fills of python-docx's
// "Light Shading", "Medium Shading 1", "Light List" and "Dark List" (header
// rows, bands, every cell) are drawn where LibreOffice draws them (they
// were all white). Saved as a .doc, whose style keeps no cell fill, the
// same tables show those fills in LibreOffice and in doc-render (the cells
// were white, and doc-render drew the styles' white text on them), and
// LibreOffice, which takes nothing from a .doc's table style for text, reads
// the styles' text colours and bold from the cells' text (it read none),
// and its bands' paragraph settings from the paragraphs'. A style's
// column bands count a grid column a row leaves out (w:gridBefore) as a
// cell, as LibreOffice does (the cells after it took the other band's
// fill), and its row bands' paragraph properties reach their cells (centred
// and indented text started at the cell's left edge). The text of cells
// whose margins a table style or the table sets starts where LibreOffice
// has it, in doc-render's page of the .docx and in both pages of it saved
// as a .doc (a style's margins were lost in the .doc, its text 5.4 points
// left; doc-render set a style's quarter-inch margins 12.6 points right).
TEST(DocPages, TableStyleSpacingMatchesLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    ZV_REQUIRE_TOOL("qpdf");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-docx");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-tablestyle");
    const std::string script = ZV_SOURCE_DIR "/tools/zelvane/tests/table_style_check.py";
    const HostResult made = runProgram(ZV_PYTHON, {script, "make", dir});
    ASSERT_EQ(0, made.status) << made.err;
    std::vector<std::string> args = {"--convert-to", "pdf", "--outdir", dir + "/lo"};
    std::istringstream paths(made.out);
    for (std::string path; std::getline(paths, path);)
        args.push_back(path);
    ASSERT_EQ(10u, args.size()) << made.out;
    for (const char* name : {"fills", "parts", "bands", "margins"})
    {
        const HostResult saved =
            runProgram(hostProgram(), {"doc-save", dir + "/" + name + ".docx", dir + "/" + name + "-saved.doc"});
        ASSERT_EQ(0, saved.status) << saved.err;
    }
    args.push_back(dir + "/fills-saved.doc");
    args.push_back(dir + "/bands-saved.doc");
    args.push_back(dir + "/margins-saved.doc");
    ASSERT_EQ(0, zvtest::runLibreOffice(args, dir));
    ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", "fodt", "--outdir", dir + "/lo", args[6], args[7],
                                         dir + "/fills-saved.doc", dir + "/parts-saved.doc"},
                                        dir));
    const HostResult r = runProgram(ZV_PYTHON, {script, "check", hostProgram(), dir});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("grid.docx lines=11 advances=same ")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("cells.docx lines=4 advances=same ")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("parts.docx bold=same ")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("fills.docx fills=same ")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("fills-saved.doc libreoffice=same ")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("fills-saved.doc ours=same ")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("fills-saved.doc color=same ")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("fills-saved.doc font-weight=same ")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("parts-saved.doc font-weight=same ")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("bands.docx fills=same ")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("bands.docx places=same ")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("bands-saved.doc places=same ")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("margins.docx ours x=same ")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("margins-saved.doc libreoffice x=same ")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("margins-saved.doc ours x=same ")) << r.out;
    zvtest::runCommand({"rm", "-rf", dir});
}

// Lines of 16 and 10 points in turn, a 10-point line holding a 16-point
// word, a heading, and lines spaced exactly, at least and 0.5 to 2 lines, in
// .docx files python-docx makes (line_height_check.py), single spaced and
// with python-docx's defaults. The advance from each line's baseline to the
// next that doc-render draws is LibreOffice's within 1.5 points (the
// baselines its PDF shows text on: the bottoms of its words' boxes lie lower
// under larger text). A 10-point line spaced at least 15 points sat 3.5
// points high, its added room below it; one at 0.5 lines after a 16-point
// line 2.4 points high.
TEST(DocPages, MixedSizesAndSpacingRulesMatchLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    ZV_REQUIRE_TOOL("qpdf");
    ZV_REQUIRE_TOOL("python3-docx");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-lineheight");
    const std::string script = ZV_SOURCE_DIR "/tools/zelvane/tests/line_height_check.py";
    const HostResult made = runProgram(ZV_PYTHON, {script, "make", dir});
    ASSERT_EQ(0, made.status) << made.err;
    std::vector<std::string> args = {"--convert-to", "pdf", "--outdir", dir + "/lo"};
    std::istringstream paths(made.out);
    for (std::string path; std::getline(paths, path);)
        args.push_back(path);
    ASSERT_EQ(6u, args.size()) << made.out;
    ASSERT_EQ(0, zvtest::runLibreOffice(args, dir));
    const HostResult r = runProgram(ZV_PYTHON, {script, "check", hostProgram(), dir});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("single.docx lines=33 advances=same ")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("defaults.docx lines=12 advances=same ")) << r.out;
    zvtest::runCommand({"rm", "-rf", dir});
}

// A .docx's document defaults saved as a .doc (doc_defaults_check.py):
// python-docx's own (10 points after, 1.15 lines, 11 points) and edited
// ones (12 before, 3 after, 1.5 lines, 14-point Liberation Mono), over body
// paragraphs, a heading, a style based on none with its own spacing, a
// paragraph's own spacing and a "Table Grid" table. LibreOffice draws our
// .doc with the line advances it draws the .docx with, and so does
// doc-render (the .doc stated no defaults: single lines, no space after,
// 10 points).
TEST(DocPages, DocumentDefaultsSavedAsDocKeepTheirSpacing)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    ZV_REQUIRE_TOOL("qpdf");
    ZV_REQUIRE_TOOL("python3-docx");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-defaults");
    const std::string script = ZV_SOURCE_DIR "/tools/zelvane/tests/doc_defaults_check.py";
    const HostResult made = runProgram(ZV_PYTHON, {script, "make", hostProgram(), dir});
    ASSERT_EQ(0, made.status) << made.err;
    std::vector<std::string> args = {"--convert-to", "pdf", "--outdir", dir + "/lo"};
    std::istringstream paths(made.out);
    for (std::string path; std::getline(paths, path);)
        args.push_back(path);
    ASSERT_EQ(8u, args.size()) << made.out;
    ASSERT_EQ(0, zvtest::runLibreOffice(args, dir));
    const HostResult r = runProgram(ZV_PYTHON, {script, "check", hostProgram(), dir});
    ASSERT_EQ(0, r.status) << r.err;
    for (const char* name : {"template ", "edited "})
    {
        const size_t at = r.out.find(name);
        ASSERT_NE(std::string::npos, at) << name << r.out;
        const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
        EXPECT_NE(std::string::npos, line.find(" libreoffice=same ours=same")) << r.out;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// Footnotes at the foot of their page (footnote_check.py): a document
// LibreOffice saves as .doc and as .docx from a flat text file, five notes of
// one to many lines. Each page holds as many lines of main text as
// LibreOffice's PDF of the file and as many note lines below it, as far from
// the main text and from each other (the notes were not drawn and the main
// text ran on into their room: 43 lines on the first page against 40). The
// .docx's footnotes part, read for showing, is saved as it was read.
TEST(DocPages, FootnotesStandAtTheFootOfTheirPage)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-notes");
    const std::string script = ZV_SOURCE_DIR "/tools/zelvane/tests/footnote_check.py";
    const HostResult made = runProgram(ZV_PYTHON, {script, "make", dir});
    ASSERT_EQ(0, made.status) << made.err;
    const std::string fodt = dir + "/notes.fodt";
    for (const char* kind : {"doc", "docx"})
    {
        ASSERT_EQ(0, zvtest::runLibreOffice(
                         {"--convert-to", kind, "--outdir", dir, fodt, dir + "/kinds.fodt", dir + "/widow.fodt",
                          dir + "/long.fodt", dir + "/spaced.fodt"},
                         dir))
            << kind;
        ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", "pdf", "--outdir", dir + "/lo-" + kind,
                                             dir + "/notes." + kind, dir + "/widow." + kind, dir + "/long." + kind,
                                             dir + "/spaced." + kind},
                                            dir))
            << kind;
    }
    // widow: the page has room for a paragraph's first two lines but not
    // for the second with its note; LibreOffice moves the paragraph on
    // whole rather than leave its first line alone (ours left it: the
    // look-ahead of the lines to come counted no notes). long: a note longer
    // than a page stays with its reference, its first 40 lines at that
    // page's foot and the other 37 at the next page's, below its 14 lines,
    // as LibreOffice shows it (ours moved the reference on and cut the note
    // at the bottom margin, 11 lines on the first page). spaced: notes
    // with 0.2 cm of space after; it stands between two notes, but the
    // page's last note ends at the foot with its last line (ours kept its
    // space below it, every note 5.7 points higher than LibreOffice's).
    const HostResult r =
        runProgram(ZV_PYTHON, {script, "check", hostProgram(), dir, "notes", "widow", "long", "spaced"});
    ASSERT_EQ(0, r.status) << r.err;
    for (const char* name : {"notes.doc ", "notes.docx ", "widow.doc ", "widow.docx ", "long.doc ", "long.docx ",
                             "spaced.doc ", "spaced.docx "})
    {
        const size_t at = r.out.find(name);
        ASSERT_NE(std::string::npos, at) << name << r.out;
        const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
        EXPECT_NE(std::string::npos, line.find(" body=same notes=same ")) << line;
    }
    // The number before a note's text: a .doc's on the text's line, a
    // .docx's raised in a smaller size, each followed directly by the text
    // as LibreOffice draws them (the text 5 and 2.9 points after the number
    // begins, the .docx's number 4.5 points higher).
    const struct
    {
        const char* kind;
        const char* numbers;
    } firsts[] = {
        {"doc", "1 after=5 raised=0\n2 after=5 raised=0\n3 after=5 raised=0\n"},
        {"docx", "1 after=3 raised=4\n2 after=3 raised=3\n3 after=3 raised=3\n"},
    };
    for (const auto& f : firsts)
    {
        const HostResult n = runProgram(ZV_PYTHON, {script, "numbers", hostProgram(), dir + "/notes." + f.kind,
                                                    dir + "/numbers-" + f.kind});
        ASSERT_EQ(0, n.status) << n.err;
        // Within a pixel of LibreOffice's (a raise of 4.5 points rounds to 3
        // or 4 by where the line falls).
        const std::regex number("(\\S+) after=(\\d+) raised=(\\d+)\n");
        std::vector<std::smatch> ours, theirs;
        const std::string expected = f.numbers;
        for (std::sregex_iterator it(n.out.begin(), n.out.end(), number), end; it != end; ++it)
            ours.push_back(*it);
        for (std::sregex_iterator it(expected.begin(), expected.end(), number), end; it != end; ++it)
            theirs.push_back(*it);
        ASSERT_EQ(theirs.size(), ours.size()) << f.kind << n.out;
        for (size_t i = 0; i < ours.size(); ++i)
        {
            EXPECT_EQ(theirs[i][1].str(), ours[i][1].str()) << f.kind << n.out;
            EXPECT_EQ(theirs[i][2].str(), ours[i][2].str()) << f.kind << n.out;
            EXPECT_NEAR(std::stoi(theirs[i][3].str()), std::stoi(ours[i][3].str()), 1) << f.kind << n.out;
        }
    }
    // Notes of other kinds, both formats alike: a field's result shown and
    // its code not, a tab laid out as a tab (the one after "First" reaches
    // a default stop right after the word, as in LibreOffice's PDF), a break
    // and a second paragraph on lines of their own; a note with a mark of its
    // own shows that mark; the endnote stands below the footnotes in a .doc
    // and off the page's foot in a .docx, as LibreOffice shows them.
    for (const char* kind : {"doc", "docx"})
    {
        const HostResult f = runProgram(ZV_PYTHON, {script, "foot", hostProgram(), dir + "/kinds." + kind,
                                                    dir + "/kinds-" + kind});
        ASSERT_EQ(0, f.status) << f.err;
        EXPECT_EQ(std::string("1 Firstnote\non page 1.\nIts second paragraph.\n* Marked note.\n") +
                      (kind == std::string("doc") ? "i Endnote.\n" : ""),
                  f.out)
            << kind;
    }
    const HostResult saved = runHost({"docx-save", dir + "/notes.docx", dir + "/saved.docx"});
    ASSERT_EQ(0, saved.status) << saved.err;
    const HostResult same = runProgram(ZV_PYTHON, {script, "same-part", dir + "/notes.docx", dir + "/saved.docx"});
    EXPECT_EQ("word/footnotes.xml same\n", same.out) << same.err;
    zvtest::runCommand({"rm", "-rf", dir});
}

// Footnotes on pages of two columns stand at the foot of their reference's
// column, as wide as it, below a separator of their own, and that column
// ends above them while the other runs on, as LibreOffice lays out the
// .doc and the .docx (footnote_check.py columns): each column has as many
// lines as LibreOffice's, its notes' lines the same words within 2 points
// of their baselines. The notes stood across the page, at its width, and
// every column ended above them. A note longer than its column's foot can
// hold (longcolumns: 78 lines) goes on at the next column's foot, before
// that column's text ends (43 lines under 10 of text, 35 under 16), not on
// the next page. A first section of columns that a
// continuous section follows is a band of the page's text in LibreOffice:
// its note stands across the page (sectioncolumns).
TEST(DocPages, FootnotesStandUnderTheirColumn)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-columns");
    const std::string script = ZV_SOURCE_DIR "/tools/zelvane/tests/footnote_check.py";
    const HostResult made = runProgram(ZV_PYTHON, {script, "make", dir});
    ASSERT_EQ(0, made.status) << made.err;
    for (const char* kind : {"doc", "docx"})
    {
        ASSERT_EQ(0, zvtest::runLibreOffice(
                         {"--convert-to", kind, "--outdir", dir, dir + "/columns.fodt", dir + "/sectioncolumns.fodt",
                          dir + "/longcolumns.fodt"},
                         dir))
            << kind;
        ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", "pdf", "--outdir", dir + "/lo-" + kind,
                                             dir + "/columns." + kind, dir + "/sectioncolumns." + kind,
                                             dir + "/longcolumns." + kind},
                                            dir))
            << kind;
    }
    const HostResult r = runProgram(ZV_PYTHON, {script, "columns", hostProgram(), dir});
    ASSERT_EQ(0, r.status) << r.err;
    for (const char* name : {"columns.doc pages=2 same ", "columns.docx pages=2 same ", "longcolumns.doc pages=3 same ",
                             "longcolumns.docx pages=3 same ", "sectioncolumns.doc pages=1 same ",
                             "sectioncolumns.docx pages=1 same "})
        EXPECT_NE(std::string::npos, r.out.find(name)) << name << r.out;
    zvtest::runCommand({"rm", "-rf", dir});
}

// A note's own formatting decides where its words stand, as the main
// text's does: bold, italic, 14-point and underlined red runs on one line, a
// centred paragraph, a right-aligned one with space above holding a run in
// another face, through LibreOffice to .doc and .docx. Each word that begins
// a run or a line begins within 1.5 points of LibreOffice's PDF, each line
// within 1.5 points of its height (the notes were drawn as plain 10-point
// text, left-aligned: the centred line 209 points off, the right-aligned
// one 384).
TEST(DocPages, FootnotesKeepTheirOwnFormatting)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-styled");
    const std::string script = ZV_SOURCE_DIR "/tools/zelvane/tests/footnote_check.py";
    const HostResult made = runProgram(ZV_PYTHON, {script, "make", dir});
    ASSERT_EQ(0, made.status) << made.err;
    for (const char* kind : {"doc", "docx"})
    {
        const std::string out = dir + "/" + kind;
        ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", kind, "--outdir", out, dir + "/styled.fodt"}, dir))
            << kind;
        const std::string file = out + "/styled." + kind;
        ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", "pdf", "--outdir", out, file}, dir)) << kind;
        const HostResult r = runProgram(ZV_PYTHON, {script, "styled", hostProgram(), file, out + "/styled.pdf", out});
        ASSERT_EQ(0, r.status) << r.err;
        const std::regex placed("(\\S+) d[xy]=(-?[\\d.]+)\n");
        int lines = 0;
        for (std::sregex_iterator it(r.out.begin(), r.out.end(), placed), end; it != end; ++it, ++lines)
            EXPECT_LE(std::fabs(std::stod((*it)[2].str())), 1.5) << kind << " " << (*it)[1].str() << "\n" << r.out;
        EXPECT_EQ(11, lines) << kind << "\n" << r.out;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// Endnotes where LibreOffice draws them (footnote_check.py endnotes): a
// .doc's at the foot of their reference's page below its footnotes, a
// .docx's on pages of their own after the text (margins of 2 cm, no
// separator), each page with as many main and note lines as LibreOffice's
// PDF and the note lines as far down (within 2 points, 1 between lines); the
// endnotes were not drawn at all. Their numbers follow the document's
// endnote numbering (capital letters here), a mark of its own kept; the
// .docx's endnotes part, read for showing, is saved as it was read.
TEST(DocPages, EndnotesStandWhereLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-endnotes");
    const std::string script = ZV_SOURCE_DIR "/tools/zelvane/tests/footnote_check.py";
    const HostResult made = runProgram(ZV_PYTHON, {script, "make", dir});
    ASSERT_EQ(0, made.status) << made.err;
    for (const char* kind : {"doc", "docx"})
    {
        ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", kind, "--outdir", dir, dir + "/endnotes.fodt",
                                             dir + "/endpages.fodt", dir + "/endletters.fodt",
                                             dir + "/endfooter.fodt"},
                                            dir))
            << kind;
        ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", "pdf", "--outdir", dir + "/lo-" + kind,
                                             dir + "/endnotes." + kind, dir + "/endpages." + kind,
                                             dir + "/endfooter." + kind},
                                            dir))
            << kind;
    }
    const HostResult r = runProgram(ZV_PYTHON, {script, "endnotes", hostProgram(), dir});
    ASSERT_EQ(0, r.status) << r.err;
    // A .docx's endnotes filling five pages go on from one page to the next
    // where LibreOffice's do. A .doc's stand at their page's foot as
    // footnotes do, taking at most four fifths of the page: its text keeps
    // 9 and 6 lines on the first two pages, the notes fill 44 lines of each
    // and go on at the foot of five pages after the text (ours cut them to
    // the room left and pushed the text on, 2 or 3 lines a page over six
    // pages). With a footer the text keeps a fifth of the page inside the
    // margins, the footer counted in (9 and 6 lines, 42 note lines a page).
    for (const char* name : {"endnotes.doc pages=2 ", "endnotes.docx pages=3 ", "endpages.docx pages=6 ",
                             "endpages.doc pages=7 ", "endfooter.doc pages=7 ", "endfooter.docx pages=6 "})
    {
        const size_t at = r.out.find(name);
        ASSERT_NE(std::string::npos, at) << name << r.out;
        const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
        EXPECT_NE(std::string::npos, line.find(" body=same notes=same ")) << line;
    }
    const struct
    {
        const char* kind;
        const char* page;
    } letters[] = {{"doc", "1"}, {"docx", "2"}};
    for (const auto& l : letters)
    {
        const HostResult text = runHost({"doc-render", dir + "/endletters." + l.kind, dir + "/letters-" + l.kind, "--text"});
        ASSERT_EQ(0, text.status) << text.err;
        EXPECT_TRUE(std::regex_search(text.out, std::regex("\"First\"\ntext 1 \\d+ \\d+ \"A\"\n.*\" second\"\n"
                                                           "text 1 \\d+ \\d+ \"B\"\n.*\" third\"\n"
                                                           "text 1 \\d+ \\d+ \"\u2020\"\n")))
            << l.kind << text.out;
        const std::string at = std::string("text ") + l.page + " \\d+ \\d+ ";
        EXPECT_TRUE(std::regex_search(text.out, std::regex(at + "\"A\"\n" + at + "\"First endnote.\"\n" + at +
                                                           "\"B\"\n" + at + "\"Second endnote.\"\n" + at +
                                                           "\"\u2020\"\n" + at + "\"Marked endnote.\"\n")))
            << l.kind << text.out;
    }
    const HostResult saved = runHost({"docx-save", dir + "/endnotes.docx", dir + "/saved.docx"});
    ASSERT_EQ(0, saved.status) << saved.err;
    const HostResult same =
        runProgram(ZV_PYTHON, {script, "same-part", dir + "/endnotes.docx", dir + "/saved.docx", "word/endnotes.xml"});
    EXPECT_EQ("word/endnotes.xml same\n", same.out) << same.err;
    zvtest::runCommand({"rm", "-rf", dir});
}

// Footnotes numbered again on each page begin at 1 on the page, whatever
// first number the file names: docinfo's (lower-case letters from 3,
// restarting each page) are "a" in the text and at the foot, as LibreOffice
// shows them; its endnote keeps its capital Roman numeral.
TEST(DocPages, NotesRestartingEachPageBeginAtOne)
{
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-restart");
    for (const char* kind : {"doc", "docx"})
    {
        const HostResult r = runHost({"doc-render", kWordData + "docinfo." + kind, dir + "/" + kind, "--text"});
        ASSERT_EQ(0, r.status) << r.err;
        // The reference marks: drawn each on its own, raised, after their word.
        EXPECT_TRUE(std::regex_search(r.out, std::regex("a footnote\"\ntext 1 \\d+ \\d+ \"a\"\n")))
            << kind << r.out;
        EXPECT_TRUE(std::regex_search(r.out, std::regex("an endnote\"\ntext 1 \\d+ \\d+ \"I\"\n")))
            << kind << r.out;
        // The note's number at the foot, its text after it at the
        // paragraph's hanging indent (a tab there), 17 points from where the
        // number begins as in LibreOffice's PDF (it was 5: the indent unread).
        std::smatch foot;
        ASSERT_TRUE(std::regex_search(
            r.out, foot, std::regex("text 1 (\\d+) \\d+ \"a\"\n(text 1 \\d+ \\d+ \" *\"\n)?text 1 (\\d+) \\d+ \" *Footnote.\"\n")))
            << kind << r.out;
        EXPECT_NEAR(17, std::stoi(foot[3].str()) - std::stoi(foot[1].str()), 1) << kind << r.out;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// Footnotes numbered again on each page are numbered where the page they
// land on is known (footnote_check.py restart, saved by LibreOffice as .doc
// with rncFtn 2 and as .docx with numRestart eachPage): two notes on the
// first page, then a paragraph whose note's line moves it on whole, and two
// more after it. Each page's marks in the text and numbers at the foot count
// from 1 (they counted on through the document: 3 4 5 on the second page).
// LibreOffice shows the first page's and the second page's last two alike;
// the moved note it keeps as 3, the number of the page it was first laid
// out on, beside another 3: its own fault.
TEST(DocPages, NotesRestartingEachPageAreNumberedByTheirPage)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-pagenotes");
    const std::string script = ZV_SOURCE_DIR "/tools/zelvane/tests/footnote_check.py";
    const HostResult made = runProgram(ZV_PYTHON, {script, "make", dir});
    ASSERT_EQ(0, made.status) << made.err;
    for (const char* kind : {"doc", "docx"})
    {
        ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", kind, "--outdir", dir, dir + "/restart.fodt"}, dir));
        ASSERT_EQ(0, zvtest::runLibreOffice(
                         {"--convert-to", "pdf", "--outdir", dir + "/lo-" + kind, dir + "/restart." + kind}, dir));
        const HostResult r = runProgram(ZV_PYTHON, {script, "marks", hostProgram(), dir + "/restart." + kind,
                                                    dir + "/out-" + kind, dir + "/lo-" + kind + "/restart.pdf"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ(std::string("page 1 refs=1 2 notes=1 2\n"
                              "page 2 refs=1 2 3 notes=1 2 3\n"
                              "lo page 1 notes=1 2\n"
                              "lo page 2 notes=3 2 3\n"),
                  r.out)
            << kind;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// Line numbers in the margin (line_numbers_check.py: every second line, on
// through the document or again on each page, two paragraphs whose style
// suppresses them left uncounted), as LibreOffice draws them
// from its own .doc and .docx of the file: the same numbers on each page,
// beside the same lines (they were not drawn). The .docx saved by us as a
// .doc keeps them (the section's count, start, distance and restart).
TEST(DocPages, LineNumbersMatchLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-linenumbers");
    const std::string script = ZV_SOURCE_DIR "/tools/zelvane/tests/line_numbers_check.py";
    const HostResult made = runProgram(ZV_PYTHON, {script, "make", dir});
    ASSERT_EQ(0, made.status) << made.err;
    // Ours, then LibreOffice's, page by page.
    const auto split = [](const std::string& out, std::string& ours, std::string& theirs) {
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            (line.compare(0, 3, "lo ") == 0 ? theirs : ours) += (line.compare(0, 3, "lo ") == 0 ? line.substr(3) : line) + "\n";
    };
    for (const char* name : {"lines", "pagelines"})
        for (const char* kind : {"doc", "docx"})
        {
            const std::string file = dir + "/" + name + "." + kind;
            ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", kind, "--outdir", dir, dir + "/" + name + ".fodt"}, dir));
            ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", "pdf", "--outdir", dir + "/lo-" + kind, file}, dir));
            const HostResult r = runProgram(ZV_PYTHON, {script, "numbers", hostProgram(), file, dir + "/out",
                                                        dir + "/lo-" + kind + "/" + name + ".pdf"});
            ASSERT_EQ(0, r.status) << r.err;
            std::string ours, theirs;
            split(r.out, ours, theirs);
            EXPECT_NE(std::string::npos, theirs.find("page 2: ")) << name << kind << r.out;
            EXPECT_EQ(theirs, ours) << name << "." << kind;
            if (std::string(kind) != "docx")
                continue;
            const HostResult saved = runHost({"wp-doc", file, "--save", dir + "/saved.doc", "--as", "doc"});
            ASSERT_EQ(0, saved.status) << saved.err;
            const HostResult again = runProgram(ZV_PYTHON, {script, "numbers", hostProgram(), dir + "/saved.doc", dir + "/saved"});
            ASSERT_EQ(0, again.status) << again.err;
            EXPECT_EQ(ours, again.out) << name;
        }
    zvtest::runCommand({"rm", "-rf", dir});
}

// A .docx that names widow control nowhere (python-docx's template names it
// neither in its defaults nor in its styles) has it on, as Word and
// LibreOffice take it: of a five-line paragraph with four lines in room at
// the foot of page 1, three stay and two go on, so that no line stands alone
// on page 2 (one did); with five in room all stay, with two in room two stay.
TEST(DocPages, WidowControlIsOnWhereADocxNamesItNowhere)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    ZV_REQUIRE_TOOL("python3-docx");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-widows");
    const char* make = "import docx, sys\n"
                       "for n in (23, 24, 25):\n"
                       "    d = docx.Document()\n"
                       "    for i in range(n):\n"
                       "        d.add_paragraph('line %d alpha bravo' % i)\n"
                       "    d.add_paragraph(' '.join('word%d' % k for k in range(60)))\n"
                       "    for i in range(5):\n"
                       "        d.add_paragraph('after %d' % i)\n"
                       "    d.save('%s/w%d.docx' % (sys.argv[1], n))\n";
    HostResult r = runProgram(ZV_PYTHON, {"-c", make, dir});
    ASSERT_EQ(0, r.status) << r.err;
    struct Case
    {
        int before;
        const char* page2; // the first of the long paragraph's words on page 2, or none
    };
    std::vector<std::string> args = {"--convert-to", "pdf", "--outdir", dir + "/lo"};
    for (int n : {23, 24, 25})
        args.push_back(dir + "/w" + std::to_string(n) + ".docx");
    ASSERT_EQ(0, zvtest::runLibreOffice(args, dir));
    for (const Case& c : {Case{23, ""}, Case{24, "word37"}, Case{25, "word25"}})
    {
        const std::string name = "w" + std::to_string(c.before);
        // Ours: the page each line of the long paragraph stands on.
        r = runProgram(hostProgram(), {"doc-pages", dir + "/" + name + ".docx"});
        ASSERT_EQ(0, r.status) << r.err;
        std::string ours;
        int page = 0;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);)
        {
            if (line.rfind("page ", 0) == 0)
                page = std::atoi(line.c_str() + 5);
            std::smatch m;
            if (page == 2 && ours.empty() && std::regex_search(line, m, std::regex("\"(word[0-9]+)")))
                ours = m[1];
        }
        EXPECT_EQ(c.page2, ours) << name << "\n" << r.out;
        HostResult lo = runProgram("/usr/bin/pdftotext", {"-f", "2", "-l", "2", dir + "/lo/" + name + ".pdf", "-"});
        ASSERT_EQ(0, lo.status) << lo.err;
        std::smatch m;
        const std::string theirs = std::regex_search(lo.out, m, std::regex("word[0-9]+")) ? std::string(m[0]) : "";
        EXPECT_EQ(c.page2, theirs) << name << "\n" << lo.out;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// A footer's page number fields without a result (a .docx's simple field,
// a complex field with and without a separator, saved as a .doc) show the
// page's number on each page, as LibreOffice shows them; the text around
// them stays (nothing but that text was drawn).
TEST(DocPages, FooterPageFieldsWithoutResultShowTheNumber)
{
    ZV_REQUIRE_TOOL("python3-docx");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docpages-emptyfields");
    const HostResult made = runProgram(
        ZV_PYTHON,
        {"-c",
         "import sys, docx\n"
         "from docx.enum.text import WD_BREAK\n"
         "from docx.oxml import parse_xml\n"
         "d = docx.Document()\n"
         "d.add_paragraph('Body one.').add_run().add_break(WD_BREAK.PAGE)\n"
         "d.add_paragraph('Body two.')\n"
         "W = 'xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"'\n"
         "def r(inner): return '<w:r %s>%s</w:r>' % (W, inner)\n"
         "p = d.sections[0].footer.paragraphs[0]._p\n"
         "for x in [r('<w:t xml:space=\"preserve\">Simple </w:t>'), '<w:fldSimple %s w:instr=\" PAGE \"/>' % W,\n"
         "          r('<w:t xml:space=\"preserve\"> complex </w:t>'), r('<w:fldChar w:fldCharType=\"begin\"/>'),\n"
         "          r('<w:instrText xml:space=\"preserve\"> PAGE </w:instrText>'),\n"
         "          r('<w:fldChar w:fldCharType=\"separate\"/>'), r('<w:fldChar w:fldCharType=\"end\"/>'),\n"
         "          r('<w:t xml:space=\"preserve\"> nosep </w:t>'), r('<w:fldChar w:fldCharType=\"begin\"/>'),\n"
         "          r('<w:instrText xml:space=\"preserve\"> PAGE </w:instrText>'),\n"
         "          r('<w:fldChar w:fldCharType=\"end\"/>')]:\n"
         "    p.append(parse_xml(x))\n"
         "d.save(sys.argv[1])\n",
         dir + "/fields.docx"});
    ASSERT_EQ(0, made.status) << made.err;
    HostResult r = runHost({"doc-save", dir + "/fields.docx", dir + "/fields.doc"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"doc-render", dir + "/fields.doc", dir + "/pages", "--text"});
    ASSERT_EQ(0, r.status) << r.err;
    // The footer's pieces on each page, in order.
    for (const char* page : {"1", "2"})
    {
        std::string pieces;
        std::istringstream lines(r.out);
        const std::regex text("^text " + std::string(page) + " [0-9]+ ([0-9]+) \"(.*)\"$");
        std::map<int, std::string> byBaseline;
        for (std::string line; std::getline(lines, line);)
        {
            std::smatch m;
            if (std::regex_match(line, m, text))
                byBaseline[std::stoi(m[1])] += m[2].str() + "|";
        }
        ASSERT_FALSE(byBaseline.empty()) << r.out;
        std::string joined = byBaseline.rbegin()->second;
        joined.erase(std::remove(joined.begin(), joined.end(), '|'), joined.end());
        EXPECT_EQ("Simple " + std::string(page) + " complex " + page + " nosep " + page, joined) << r.out;
    }
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", "pdf", "--outdir", dir + "/lo", dir + "/fields.doc"}, dir));
    const std::string shown = runProgram("/usr/bin/pdftotext", {dir + "/lo/fields.pdf", "-"}).out;
    EXPECT_NE(std::string::npos, shown.find("Simple 1 complex 1 nosep 1")) << shown;
    EXPECT_NE(std::string::npos, shown.find("Simple 2 complex 2 nosep 2")) << shown;
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace doc_pages_test

// The text of converted .pptx slides against LibreOffice
// (openxml/pptx/convert/tests/make_text_decks.py makes text.fodp, its
// LibreOffice .pptx and .ppt, and the hand-edited variants;
// compare_text.py gives the figures per slide): the texts LibreOffice reads
// from the .pptx, the formatting of the .ppt LibreOffice makes of the same
// source, the character heights and weights LibreOffice reads, and the
// pictures of both files drawn by ppt-render.
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/base/tests/TestTools.h"

namespace pptx_text_test {

namespace {

const std::string kTests = ZV_SOURCE_DIR "/openxml/pptx/convert/tests/";

// The lines of compare_text.py by their first two words ("format 2").
std::map<std::string, std::string> figures(const std::string& out)
{
    std::map<std::string, std::string> lines;
    std::istringstream in(out);
    std::string kind, slide, rest;
    while (in >> kind >> slide && std::getline(in, rest))
        lines[kind + " " + slide] = rest.empty() ? rest : rest.substr(1);
    return lines;
}

// "P D" of a format or chars line: D, the positions that differ.
int differing(const std::string& counts)
{
    std::istringstream in(counts);
    int positions = 0, differ = -1;
    in >> positions >> differ;
    return positions > 0 ? differ : -1;
}

// The variant of text.pptx that make_text_decks.py variants writes.
std::string variant(const std::string& dir, const std::string& name)
{
    const HostResult made =
        runProgram(ZV_PYTHON, {kTests + "make_text_decks.py", "variants", kTests + "data/text.pptx", dir});
    EXPECT_EQ(0, made.status) << made.err;
    return dir + "/" + name;
}

} // namespace

TEST(PptxText, TextsAndFormattingAsLibreOfficeHasThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string out = zvtest::makeTempDir("zvtest-pptx-text");
    const HostResult compared = runProgram(ZV_PYTHON, {kTests + "compare_text.py", hostProgram(),
                                                       kTests + "data/text.pptx", kTests + "data/text.ppt", out});
    ASSERT_EQ(0, compared.status) << compared.err;
    std::map<std::string, std::string> f = figures(compared.out);
    // The texts LibreOffice reads, but slide 4's date: the field is written
    // as a date-time field on its one character, where LibreOffice reads
    // the date the file caches.
    for (const char* slide : {"1", "2", "3", "5"})
        EXPECT_EQ("same", f[std::string("texts ") + slide]) << slide << "\n" << compared.out;
    EXPECT_EQ("differ", f["texts 4"]) << compared.out;
    // Bold, italic, underline, size, colour and alignment as in the .ppt at
    // every position of slides 2 and 3. On slide 1 the .ppt's deeper levels
    // take their sizes and colours from its master's levels, which the
    // listing does not flatten (it flattens level 0 only): the 50 positions
    // of levels 1 to 4 differ. Slide 4 differs after the date (its field
    // one character here, the date's ten there), slide 5 in size: the
    // shrunk text box's font scale is applied to its runs here (18 x 62.5 %
    // = 12 points) where LibreOffice's .ppt keeps 18 points.
    EXPECT_EQ(0, differing(f["format 2"])) << compared.out;
    EXPECT_EQ(0, differing(f["format 3"])) << compared.out;
    EXPECT_EQ(50, differing(f["format 1"])) << compared.out;
    EXPECT_EQ(9, differing(f["format 4"])) << compared.out;
    EXPECT_EQ("393 359", f["format 5"]) << compared.out;
    // Character heights and weights as LibreOffice reads them from the
    // .pptx at every position of slides 1 to 3 (slide 4: the fields; slide
    // 5: LibreOffice keeps the nominal height and scales when it lays out).
    for (const char* slide : {"1", "2", "3"})
        EXPECT_EQ(0, differing(f[std::string("chars ") + slide])) << slide << "\n" << compared.out;
    // The pictures of both files within imgdiff --mad 4 --within 32 --share
    // 0.98 on slides 3 and 4. Over them: slide 1, where the .ppt's outline
    // levels are drawn in another typeface and its bullets at each level;
    // slide 2, its justified serif line likewise; slide 5, where the .ppt
    // keeps 18 points and overflows its box.
    for (const char* slide : {"3", "4"})
        EXPECT_EQ(0, f[std::string("render ") + slide].compare(0, 7, "within ")) << slide << "\n" << compared.out;
}

TEST(PptxText, OutlineBulletsAsLibreOfficeDrawsThem)
{
    // LibreOffice's outline bullets are StarBats's code 0x95 (the bullet it
    // draws from OpenSymbol) at 45 %, in the .pptx and in the .ppt alike; the
    // text follows at the hanging indent. Slide 1 of both files against
    // LibreOffice's pictures of each, in the bullets' column: level 1's
    // bullets alone (measured: mean difference 0.71 and 0; a missing
    // glyph's box gave 2.78 and 2.53), and the .pptx's five levels with the
    // starts of their text (2.97, 97.26 % within 32; 24.64, 86.09 % when
    // its deeper levels drew no bullet and the text followed the bullet's
    // space).
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string dir = zvtest::makeTempDir("zvtest-pptx-text-bullets");
    const HostResult lo = runProgram(
        ZV_PYTHON, {ZV_SOURCE_DIR "/engines/presentation/ppt/tests/lo_presentation.py", "png", kTests + "data/text.pptx",
                    dir + "/lo-pptx", "960", "--slides", "1", "+", "png", kTests + "data/text.ppt", dir + "/lo-ppt",
                    "960", "--slides", "1"});
    ASSERT_EQ(0, lo.status) << lo.out << lo.err;
    for (const char* kind : {"pptx", "ppt"})
    {
        const std::string ours = dir + "/" + kind;
        const HostResult drawn = runHost({"ppt-render", kTests + "data/text." + kind, ours, "--width", "960"});
        ASSERT_EQ(0, drawn.status) << drawn.err;
        const HostResult diff = runImageDiff({dir + "/lo-" + kind + "/1.png", ours + "/slide-001.png", "--crop",
                                              "35,140,64,330", "--mad", "2", "--within", "32", "--share", "0.98"});
        EXPECT_EQ(0, diff.status) << kind << ": " << diff.out << diff.err;
    }
    const HostResult levels = runImageDiff({dir + "/lo-pptx/1.png", dir + "/pptx/slide-001.png", "--crop",
                                            "35,140,140,330", "--mad", "6", "--within", "32", "--share", "0.97"});
    EXPECT_EQ(0, levels.status) << levels.out << levels.err;
}

TEST(PptxText, ATextBoxWithoutAnyColourIsBlack)
{
    const std::string dir = zvtest::makeTempDir("zvtest-pptx-text-black");
    const HostResult listed = runHost({"ppt-text", "--format", variant(dir, "text-black.pptx")});
    ASSERT_EQ(0, listed.status) << listed.err;
    // Slide 2 holds the one text box: every position black.
    const std::string::size_type at = listed.out.find("2\t0\t4\tNo colour anywhere\n");
    ASSERT_NE(std::string::npos, at) << listed.out;
    std::istringstream in(listed.out.substr(at));
    std::string line;
    std::getline(in, line);
    int positions = 0;
    while (std::getline(in, line) && line.compare(0, 3, "\tf ") == 0)
    {
        ++positions;
        EXPECT_NE(std::string::npos, line.find(" colour=#000000 ")) << line;
    }
    EXPECT_EQ(18, positions);
}

TEST(PptxText, ATextBoxWithoutAnyColourIsDrawnAsLibreOfficeDrawsIt)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string dir = zvtest::makeTempDir("zvtest-pptx-text-black-drawn");
    const std::string deck = variant(dir, "text-black.pptx");
    const HostResult lo = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/engines/presentation/ppt/tests/lo_presentation.py",
                                                 "png", deck, dir, "960", "--slides", "2"});
    ASSERT_EQ(0, lo.status) << lo.out << lo.err;
    const HostResult ours = runHost({"ppt-render", deck, dir + "/ours", "--width", "960"});
    ASSERT_EQ(0, ours.status) << ours.err;
    // Black on white (measured: mean difference 1.02, 99.20 % within 32).
    const HostResult diff =
        runImageDiff({dir + "/2.png", dir + "/ours/slide-002.png", "--mad", "4", "--within", "32", "--share", "0.98"});
    EXPECT_EQ(0, diff.status) << diff.out << diff.err;
}

TEST(PptxText, HandEditedFieldsBreaksAndALongParagraph)
{
    const std::string dir = zvtest::makeTempDir("zvtest-pptx-text-fields");
    const std::string deck = variant(dir, "text-fields.pptx");
    const HostResult listed = runHost({"ppt-text", "--runs", deck});
    ASSERT_EQ(0, listed.status) << listed.err;
    // "datetime14" is a date (its one '*', format 1), a "title" field keeps
    // its cached text, a carriage return inside a run is a space; the
    // paragraph runs follow the text (the paragraph mark in each).
    const std::string head = "4\t0\t4\tDate * end\\rCached title\\rbefore after\\rabcdefghij";
    const std::string::size_type at = listed.out.find(head);
    ASSERT_NE(std::string::npos, at) << listed.out.substr(0, 2000);
    const std::string rest = listed.out.substr(at);
    EXPECT_NE(std::string::npos, rest.find("\n\tp 11 0 ")) << rest.substr(0, 2000);
    EXPECT_NE(std::string::npos, rest.find("\n\tp 13 0 ")) << rest.substr(0, 2000);
    const HostResult opened = runHost({"pptx-open", deck});
    EXPECT_EQ(0, opened.status) << opened.err;
}

} // namespace pptx_text_test

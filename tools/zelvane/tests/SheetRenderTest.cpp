// zelvane sheet-render: the cell view's listing of a LibreOffice-made
// workbook checked against LibreOffice's column widths, row heights, texts
// and alignments (grid_check.py); the pictures against the committed
// references (tools/imgdiff); the drawing objects listed; refusals of bad
// arguments.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace sheet_render_test {

const std::string kData = ZV_SOURCE_DIR "/apps/spreadsheet/gui/tests/data/";

void pinFonts()
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
}

TEST(SheetRender, ListingAgreesWithLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zv-sheetrender");
    for (const char* kind : {"xls", "xlsx"})
    {
        const std::string listing = dir + "/grid-" + kind + ".txt";
        const HostResult r = runHost({"sheet-render", kData + "grid." + kind, dir + "/grid.png", "--text", "--zoom",
                                      "1", "--size", "1300x500"});
        ASSERT_EQ(0, r.status) << r.err;
        std::ofstream(listing, std::ios::binary) << r.out;
        // Every cell of the area, hidden ones at 0; texts drawn where they
        // overflow, right source first.
        EXPECT_NE(std::string::npos, r.out.find("rect C1 ")) << kind;
        EXPECT_NE(std::string::npos,
                  r.out.find("text A1 in B1 \"A long text that runs over the empty cells beside it\"")) << kind;
        EXPECT_NE(std::string::npos, r.out.find("text E2 in D2 ")) << kind;
        EXPECT_EQ(std::string::npos, r.out.find("text A1 in D1")) << kind;
        EXPECT_EQ(std::string::npos, r.out.find("in A3 ")) << kind; // hidden row
        EXPECT_EQ(std::string::npos, r.out.find("in C2 ")) << kind; // hidden column
        EXPECT_EQ(std::string::npos, r.out.find("text A4 in B4")) << kind;
        // A General number too wide for its cell is drawn shorter, as
        // LibreOffice draws it ("1E+08" there), not as "#"s.
        EXPECT_NE(std::string::npos, r.out.find("text D4 in D4 \"1.2E+08\"")) << kind;
        const HostResult check = runProgram(ZV_PYTHON, {kData + "grid_check.py", kData + "grid." + kind, listing});
        EXPECT_EQ(0, check.status) << kind << "\n" << check.out << check.err;
        EXPECT_NE(std::string::npos, check.out.find(" texts compared, 0 disagree")) << check.out;
    }
}

TEST(SheetRender, PicturesMatchReferences)
{
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zv-sheetrender-png");
    const struct
    {
        const char* file;
        std::vector<std::string> options;
        const char* reference;
    } cases[] = {
        {"grid.xls", {}, "grid-xls.png"},
        {"grid.xls", {"--at", "B2", "--zoom", "1.7", "--size", "500x300"}, "grid-xls-b2-zoom.png"},
        {"grid.xlsx", {"--zoom", "0.425"}, "grid-xlsx-small.png"},
        // The screen's view: headings, a tinted selection with its handles,
        // a copied range's dashed outline; whole columns at the largest
        // zoom, scrolled (the handles put away, the headings blue).
        {"grid.xls", {"--headings", "--select", "B2:C3", "--copy", "A5:B6", "--size", "500x300"},
         "grid-xls-headings.png"},
        {"grid.xls", {"--headings", "--at", "B2", "--zoom", "1.7", "--select", "B1:B65536", "--size", "400x260"},
         "grid-xls-headings-zoom.png"},
        {"grid.xls", {"--headings", "--zoom", "0.425", "--select", "A3:IV4", "--size", "400x260"},
         "grid-xls-headings-small.png"},
        // The sheet's far corner: column IV ends on the area's right edge,
        // five-digit row numbers drawn whole.
        {"grid.xls", {"--headings", "--at", "IV65536", "--size", "400x200"}, "grid-xls-headings-end.png"},
        // A picture, a rectangle with text, an ellipse and a bar chart over
        // the cells, at their anchors.
        {"drawings.xls", {"--size", "320x340"}, "drawings-xls.png"},
        {"drawings.xls", {"--zoom", "1.7", "--offset", "150,250", "--size", "320x340"}, "drawings-xls-zoom.png"},
    };
    for (const auto& c : cases)
    {
        const std::string out = dir + "/" + c.reference;
        std::vector<std::string> args = {"sheet-render", kData + c.file, out};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const HostResult r = runHost(args);
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ("", r.out);
        const std::string reference = kData + "snapshots/" + c.reference;
        if (std::getenv("ZV_UPDATE_SNAPSHOTS"))
        {
            std::ifstream made(out, std::ios::binary);
            std::ofstream(reference, std::ios::binary) << made.rdbuf();
        }
        const HostResult diff = runImageDiff({reference, out});
        EXPECT_EQ(0, diff.status) << c.reference << ": " << diff.out << diff.err;
    }
}

// The listing names each picture, shape and chart drawn with its box, and
// none scrolled out of the area.
TEST(SheetRender, DrawingsListedWithTheirBoxes)
{
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zv-sheetrender-drawings");
    for (const char* kind : {"xls", "xlsx"})
    {
        const std::string book = kData + "drawings." + kind, out = dir + "/drawings.png";
        const HostResult r = runHost({"sheet-render", book, out, "--text", "--zoom", "1", "--size", "400x440"});
        ASSERT_EQ(0, r.status) << r.err;
        for (const char* object : {"\npicture 0 ", "\nshape 0 ", "\nshape 1 "})
            EXPECT_NE(std::string::npos, r.out.find(object)) << kind << object << r.out;
        if (std::string(kind) == "xls")
            EXPECT_NE(std::string::npos, r.out.find("\nchart 0 ")) << r.out;
        const HostResult past = runHost({"sheet-render", book, out, "--text", "--at", "A30", "--size", "400x440"});
        ASSERT_EQ(0, past.status) << past.err;
        for (const char* object : {"picture ", "shape ", "chart "})
            EXPECT_EQ(std::string::npos, past.out.find(object)) << kind << object;
    }
}

TEST(SheetRender, BadArguments)
{
    const std::string dir = zvtest::makeTempDir("zv-sheetrender-bad");
    const std::string out = dir + "/x.png";
    const std::string book = kData + "grid.xls";
    const struct
    {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{book, out, "--zoom", "0.1"}, "0.1: bad zoom (0.425 to 1.7)"},
        {{book, out, "--zoom", "5"}, "5: bad zoom (0.425 to 1.7)"},
        {{book, out, "--zoom", "x"}, "x: bad zoom (0.425 to 1.7)"},
        {{book, out, "--at", "IW1"}, "IW1: bad cell"},
        {{book, out, "--at", "A65537"}, "A65537: bad cell"},
        {{book, out, "--size", "0x10"}, "0x10: bad size (WxH, each 1 to 8192)"},
        {{book, out, "--select", "B2:"}, "B2:: bad range"},
        {{book, out, "--copy", "A1:IW3"}, "A1:IW3: bad range"},
        {{book, out, "--sheet", "3"}, "3: no such sheet (the workbook has 1)"},
        {{dir + "/missing.xls", out}, "cannot open"},
        {{kData + "grid_check.py", out}, "grid_check.py"},
        {{book}, "usage: zelvane sheet-render"},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> args = {"sheet-render"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const HostResult r = runHost(args);
        EXPECT_EQ(2, r.status) << c.message;
        EXPECT_NE(std::string::npos, r.err.find(c.message)) << r.err;
        EXPECT_EQ(1u, static_cast<size_t>(std::count(r.err.begin(), r.err.end(), '\n'))) << r.err;
        std::ifstream made(out);
        EXPECT_FALSE(made.good()) << c.message;
    }
    // The last cell and the far corner draw.
    const HostResult far = runHost({"sheet-render", book, out, "--at", "IV65536", "--size", "50x40", "--text"});
    EXPECT_EQ(0, far.status) << far.err;
    EXPECT_NE(std::string::npos, far.out.find("rect IV65536 "));
}

// --offset scrolls by points; past the end it stops where column IV and row
// 65,536 end on the area's far edges.
TEST(SheetRender, OffsetScrollsWithinTheSheet)
{
    pinFonts();
    const std::string dir = zvtest::makeTempDir("zv-sheetrender-offset");
    const std::string out = dir + "/x.png";
    const std::string book = kData + "grid.xls";
    const HostResult origin = runHost({"sheet-render", book, out, "--size", "300x200", "--text"});
    const HostResult zero = runHost({"sheet-render", book, out, "--size", "300x200", "--text", "--offset", "0,0"});
    ASSERT_EQ(0, zero.status) << zero.err;
    EXPECT_EQ(origin.out, zero.out);
    const HostResult far =
        runHost({"sheet-render", book, out, "--size", "300x200", "--text", "--offset", "10000000,10000000"});
    ASSERT_EQ(0, far.status) << far.err;
    const size_t at = far.out.find("rect IV65536 ");
    ASSERT_NE(std::string::npos, at) << far.out;
    double x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(4, std::sscanf(far.out.c_str() + at, "rect IV65536 %lf %lf %lf %lf", &x, &y, &w, &h));
    EXPECT_NEAR((x + w) * 0.85, 300, 1.5);
    EXPECT_NEAR((y + h) * 0.85, 200, 1.5);
    const struct
    {
        std::vector<std::string> args;
        const char* message;
    } bad[] = {
        {{"--offset", "-1,0"}, "-1,0: bad offset"},
        {{"--offset", "5"}, "5: bad offset"},
        {{"--offset", "1,2,3"}, "1,2,3: bad offset"},
        {{"--offset", "20000000,0"}, "20000000,0: bad offset"},
        {{"--offset", "0,0", "--at", "B2"}, "--at and --offset"},
    };
    for (const auto& c : bad)
    {
        std::vector<std::string> args = {"sheet-render", book, dir + "/bad.png"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const HostResult r = runHost(args);
        EXPECT_EQ(2, r.status) << c.message;
        EXPECT_NE(std::string::npos, r.err.find(c.message)) << r.err;
    }
}

} // namespace sheet_render_test

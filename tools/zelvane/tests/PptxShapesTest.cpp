// zelvane pptx-model --shapes: the shape trees of LibreOffice's decks and of
// edited copies against a python3-lxml reading of the same parts (kind,
// order, depth, id, name, placeholder, transform, style), and the edited
// copies that the reader refuses as one line naming the part; the pages'
// backgrounds.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace pptx_shapes_test {

namespace {

// Runs the host's pptx-model --shapes on presentation decks and holds its listing against a second
// reading and against exact expected text. Decks the host accepts go through one helper, which has
// a Python script compare the whole listing and then returns the text for searches. Edited decks
// are first written by a generator script into the test's temporary folder, so the loops over them
// depend on that run succeeding. Refused decks bypass the helper: exit status 2, nothing on stdout
// and one exact line on stderr. The test of single pages needs neither Python nor a temporary
// folder.
const std::string kRoot = std::string(ZV_SOURCE_DIR) + "/";
// This and the next path are built from kRoot during start-up. Namespace-scope objects of one
// source file are initialised in the order of their definitions, so kRoot has to stay above both.
const std::string kTests = kRoot + "openxml/pptx/filter/tests/";
const std::string kPml = kRoot + "openxml/presentationml/tests/data/";

// The listing of the deck, checked against lxml.
std::string Checked(const std::string& deck, const std::string& dir)
{
    // The checks here are EXPECT, not ASSERT, because a fatal gtest assertion returns without a
    // value and does not compile in a function that returns a string. After a failed run the
    // function therefore goes on, and the caller searches whatever the host printed.
    const HostResult r = runHost({"pptx-model", deck, "--shapes"});
    EXPECT_EQ(0, r.status) << r.err;
    const std::string listing = dir + "/listing.txt";
    // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
    // the file. A named stream would still be open when the script below reads the listing, and
    // the script could see it cut short. The file name is fixed, so a later call with the same
    // folder overwrites it.
    std::ofstream(listing) << r.out;
    // The script gets the deck and the host's listing and reports through its exit status. Its
    // stdout and stderr go into the failure message, since the returned text alone would not show
    // what differed.
    const HostResult check = runProgram(ZV_PYTHON, {kTests + "shape_props.py", deck, listing});
    EXPECT_EQ(0, check.status) << check.out << check.err;
    return r.out;
}

} // namespace

TEST(PptxShapes, TreesAgainstLxml)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("pptxshapes");
    // The comparison inside Checked is the whole test for these decks, so the returned listing is
    // dropped. The folder is shared, which works because each listing is written and compared
    // before the next deck starts.
    for (const std::string& deck : {kPml + "deck-4x3.pptx", kPml + "deck-16x9.pptx", kPml + "deck-shapes.pptx",
                                    kPml + "deck-props.pptx", kTests + "data/masters-4x3.pptx",
                                    kTests + "data/backgrounds.pptx",
                                    kTests + "data/masters-16x9.pptx", kTests + "data/colours.pptx"})
    {
        SCOPED_TRACE(deck);
        Checked(deck, dir);
    }
    // The hand-made deck: shapes, a glued connector, nested groups, a picture.
    const std::string shapes = Checked(kPml + "deck-shapes.pptx", dir);
    // A leading line break ties a fragment to the start of a line, and the spaces after it give
    // the depth: two for grpSp 41, four for sp 42 and grpSp 43, six for sp 44 inside the inner
    // group. The space after an id keeps 42 from matching 420. The grpSp 41 fragment runs over a
    // line break, so sp 42 must follow its group directly.
    for (const char* line :
         {"\n  cxnSp 40 \"\" hidden=0 xfrm 2520000 533160 1080360 367200 rot 0 flip - bw=10 geom prst 177 adj1=val 50000 "
          "st=38/3 end=39/1 "
          "style - ",
          "\n  grpSp 41 \"\" hidden=0 xfrm 360000 2160000 2880000 720000 rot 0 flip - ch 360000 2160000 2880000 720000 "
          "bw=10 fill -\n    sp 42 ",
          "\n    grpSp 43 ", "\n      sp 44 ", "\n  pic 46 \"\" hidden=0 xfrm 5760000 360000 1080000 1080000 "})
        EXPECT_NE(std::string::npos, shapes.find(line)) << line;
}

TEST(PptxShapes, EditedTrees)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("pptxshapesedit");
    // The script writes the edited decks under the names used in the tables below. The next line
    // is an ASSERT because without those files every later case would fail for the same reason and
    // hide the script's own message.
    const HostResult made = runProgram(ZV_PYTHON, {kTests + "make_shape_decks.py", kPml + "deck-shapes.pptx", dir});
    ASSERT_EQ(0, made.status) << made.err;
    // Fragments each edited deck must list, on top of the full comparison. shapes-tree-twice, for
    // example, must show pic 46, which the source deck has too, as well as sp 99, both at the
    // first depth.
    const struct
    {
        const char* deck;
        std::vector<std::string> lines;
    } cases[] = {
        {"shapes-ph", {"\n  sp 38 \"\" hidden=0 ph=pic/3/vert/half xfrm ", "\n  sp 39 \"\" hidden=0 ph=hdr/0 xfrm "}},
        {"shapes-rotated",
         {"\n  sp 38 \"\" hidden=0 xfrm 360000 360000 2160000 346320 rot 5400000 flip HV ",
          " geom prst 88 locks=noChangeAspect=1 blipFill blip 0 stretch style - "}},
        {"shapes-tree-twice", {"\n  pic 46 ", "\n  sp 99 "}},
        {"shapes-geometry", {"\n  sp 38 \"\" hidden=0 xfrm 360000 360000 2160000 346320 rot 0 flip - bw=10 geom prst 88 ",
                             "\n  sp 39 \"\" hidden=0 xfrm 3600000 360000 1440000 1080000 rot 0 flip - bw=10 geom custom "}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.deck);
        const std::string out = Checked(dir + "/" + c.deck + ".pptx", dir);
        for (const std::string& line : c.lines)
            EXPECT_NE(std::string::npos, out.find(line)) << line;
    }
    // Decks the host must refuse, with the middle part of the expected message. They cannot go
    // through Checked, which expects exit status 0 and a listing to compare.
    const struct
    {
        const char* deck;
        const char* reason;
    } refused[] = {{"shapes-no-id", "a required attribute or child is missing (1003)"},
                   {"shapes-ext-minus", "a value out of range (1004)"},
                   {"shapes-deep", "a value out of range (1004)"}};
    for (const auto& r : refused)
    {
        const std::string deck = dir + "/" + r.deck + ".pptx";
        const HostResult result = runHost({"pptx-model", deck, "--shapes"});
        // These are EXPECT so that one wrong deck does not stop the rest of the table. The deck
        // name is streamed here because this loop sets no SCOPED_TRACE.
        EXPECT_EQ(2, result.status) << r.deck;
        // An empty stdout shows that a refusal leaves no partial listing, even though the fault
        // lies in a slide.
        EXPECT_EQ("", result.out);
        // Equality rather than a search, so a second message or a missing line end fails as well.
        // For shapes-deep the line is "zelvane: pptx-model: ", the deck's path, ": a value out of
        // range (1004) in /ppt/slides/slide1.xml" and a line break.
        EXPECT_EQ("zelvane: pptx-model: " + deck + ": " + r.reason + " in /ppt/slides/slide1.xml\n", result.err);
    }
}

// Backgrounds: LibreOffice's deck (a master's solid background, slides on
// solid, gradient and picture backgrounds, a half-transparent fill) and
// edited copies of its first slide against lxml; refused copies as one line
// naming the reason and the part.
TEST(PptxShapes, Backgrounds)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("pptxbackgrounds");
    const std::string deck = kTests + "data/backgrounds.pptx";
    const std::string out = Checked(deck, dir);
    // The master and layout fragments hold two lines, so the background line must come straight
    // after its page's line. The slide backgrounds have a line break at both ends and so match a
    // whole line, while the last three fragments may stand anywhere within one.
    for (const char* line :
         {"\nmaster /ppt/slideMasters/slideMaster1.xml preserve=0 clrMap=lt1,dk1,lt2,dk2,accent1,accent2,accent3,"
          "accent4,accent5,accent6,hlink,folHlink hf=none txStyles=0\nbackground props solid srgb E0F0FF bw=8\n",
          "\nlayout /ppt/slideLayouts/slideLayout1.xml preserve=1 showMasterSp=1 userDrawn=0 matchingName=\"\" "
          "clrMap=none hf=none\nbackground none\n",
          "\nbackground props solid srgb FFEECC bw=8\n",
          "\nbackground props grad rot=1 lin 5400000 stops 0 srgb 1F4E79 100000 srgb DEEBF7 bw=8\n",
          "\nbackground props blip 0 rot=1 stretch bw=8\n", " fill solid srgb 4472C4 alpha=50000 line ",
          " st=53/3 end=54/1 ", " rot 19800000 flip HV "})
        EXPECT_NE(std::string::npos, out.find(line)) << line;

    const HostResult made = runProgram(ZV_PYTHON, {kTests + "make_background_decks.py", "variants", deck, dir});
    ASSERT_EQ(0, made.status) << made.err;
    // One expected background line for each edited deck, without its line breaks, which the loop
    // adds.
    const struct
    {
        const char* deck;
        const char* line;
    } read[] = {{"bg-pr-then-ref", "background ref 1001 prst white bw=8"},
                {"bg-pattern", "background props pattern bw=8"},
                {"bg-ref", "background ref 1002 scheme bg2 lumMod=75000 bw=8"}};
    for (const auto& r : read)
    {
        SCOPED_TRACE(r.deck);
        // Checked requires exit status 0, so these variants have to be accepted as well as listed
        // in agreement with the script.
        const std::string listing = Checked(dir + "/" + r.deck + ".pptx", dir);
        EXPECT_NE(std::string::npos, listing.find(std::string("\nslide /ppt/slides/slide1.xml ")));
        // With a line break on both sides the text must fill a line: bg-pattern passes on
        // "background props pattern bw=8" and fails if anything more is printed after bw=8. The
        // listing goes into the message because the missing line alone does not show what was
        // printed instead.
        EXPECT_NE(std::string::npos, listing.find(std::string("\n") + r.line + "\n")) << listing;
    }
    const struct
    {
        const char* deck;
        const char* reason;
    } refused[] = {{"bg-two-colours", "a colour element with more than one colour (23559)"},
                   {"bg-rgb-over", "a value out of range (1004)"},
                   {"bg-hue-minus", "a value out of range (1004)"},
                   {"bg-scheme-no-val", "a required attribute or child is missing (1003)"},
                   {"bg-ref-no-idx", "a required attribute or child is missing (1003)"}};
    for (const auto& r : refused)
    {
        const std::string path = dir + "/" + r.deck + ".pptx";
        const HostResult result = runHost({"pptx-model", path, "--shapes"});
        EXPECT_EQ(2, result.status) << r.deck;
        EXPECT_EQ("", result.out);
        EXPECT_EQ("zelvane: pptx-model: " + path + ": " + r.reason + " in /ppt/slides/slide1.xml\n", result.err);
    }
}

// Geometry, lines and gradients: LibreOffice's deck (24 presets with moved
// handles and three connectors, lines with widths, dashes, arrowheads and
// joins, linear, axial, radial and rectangular gradients) and edited copies
// of its first shape against lxml; refused copies as one line naming the
// reason and the part.
TEST(PptxShapes, GeometryLinesAndGradients)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("pptxgeometry");
    const std::string deck = kTests + "data/geometry.pptx";
    const std::string out = Checked(deck, dir);
    // Where a fragment ends decides how much it proves. The line of width 36000 breaks off after
    // "head 2/0/0", so it must have no tail, while the one of 108000 must have both ends. " geom
    // prst 17 st=" shows a connector with no adjust values between its preset and its start, and "
    // geom prst 177 adj1=val 50000 st=" one with exactly one.
    for (const char* line :
         {" geom prst 166 adj=val 25000 ", " geom prst 139 adj=val 15000 hf=val 105146 vf=val 110557 ",
          " geom prst 104 adj1=val 10800000 adj2=val 0 adj3=val 20000 ", " geom prst 0 adj=val -4000 ",
          " geom prst 17 st=", " geom prst 177 adj1=val 50000 st=",
          " line w=36000 fill solid srgb 404040 dash prst 7 join bevel head 2/0/0\n",
          " line w=108000 fill solid srgb 404040 dash custom 250000/150000 250000/150000 700000/150000 join round "
          "head 1/0/0 tail 2/0/0\n",
          " fill grad rot=1 lin 16200000 stops 20000 srgb 7030A0 100000 srgb FFC000 alpha=30196 line w=0 fill none\n",
          " fill grad rot=1 path 1 to 50000/50000/50000/50000 stops 0 srgb DEEBF7 100000 srgb 1F4E79 line "})
        EXPECT_NE(std::string::npos, out.find(line)) << line;

    const HostResult made = runProgram(ZV_PYTHON, {kTests + "make_geometry_decks.py", "variants", deck, dir});
    ASSERT_EQ(0, made.status) << made.err;
    const std::string guides = Checked(dir + "/geo-guides.pptx", dir);
    for (const char* line :
         {" geom prst 139 adj=*/ w adj 100000 hf=+- 0 -5 3 vf=+/ a b 2 q=?: x 1 2 r=abs -7 s=at2 w h t=cat2 r 10 20 "
          "u=cos r 5400000 v=max 1 2 w=min a 0 x=mod a b c y=pin 0 adj 50000 z=sat2 a b c a1=sin r 60 a2=sqrt 4 "
          "a3=tan r a a4=val 7 a5=val 7 txBox=",
          " fill grad flip=1 rot=2 path 2 to 50000/50000/50000/50000 tile -10000/-/5/- stops 0 sys windowText 000000 "
          "20000 scrgb 10000 20000 30000 gray 50000 prst red 50000 hsl 120000 50000 40000 100000 scheme accent2 "
          "lumMod=60000 lumOff=40000 line w=38100 cap=1 cmpd=4 algn=1 fill none dash custom 800000/400000 "
          "100000/400000 join miter=800000 head 3/1/2 tail -/-/-\n"})
        EXPECT_NE(std::string::npos, guides.find(line)) << line;
    // geo-one-stop has to be reported as a missing child (1003), not as a value out of range
    // (1004), so the two reasons are not interchangeable here.
    const struct
    {
        const char* deck;
        const char* reason;
    } refused[] = {{"geo-one-stop", "a required attribute or child is missing (1003)"},
                   {"geo-pos-over", "a value out of range (1004)"},
                   {"geo-fmla-val", "a value out of range (1004)"},
                   {"geo-fmla-max", "a value out of range (1004)"},
                   {"geo-no-prst", "a required attribute or child is missing (1003)"},
                   {"geo-ln-minus", "a value out of range (1004)"}};
    for (const auto& r : refused)
    {
        const std::string path = dir + "/" + r.deck + ".pptx";
        const HostResult result = runHost({"pptx-model", path, "--shapes"});
        EXPECT_EQ(2, result.status) << r.deck;
        EXPECT_EQ("", result.out);
        EXPECT_EQ("zelvane: pptx-model: " + path + ": " + r.reason + " in /ppt/slides/slide1.xml\n", result.err);
    }
}

// Pictures, picture fills and effects, graphic frames and tables:
// LibreOffice's deck (a PNG, a cropped JPEG, both again in greyscale and in
// black and white at 60 %, the PNG repeated on the second slide, a tiled and
// a stretched picture fill, a picture bullet, a table with merged cells and
// cell fills, a chart) and edited copies against lxml (picture numbers in
// first-use order from the relationship targets, a layout's first, crops, effects, table
// grid, rows, spans, cell members, styles by GUID); pictures not found open
// with a warning; refused copies as one line.
TEST(PptxShapes, PicturesAndTables)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("pptxpictables");
    const std::string deck = kTests + "data/pictures-tables.pptx";
    const std::string out = Checked(deck, dir);
    // The pictures show that a number belongs to the picture, not to its use: the greyscale copy
    // and "Again" on the second slide both repeat blip 0. In the table the cell numbers are row,
    // then column. Cell 0 0 spans two columns, so cell 0 1 carries hMerge; cell 0 2 spans two
    // rows, so cell 1 2 below it carries vMerge. The frame is 4320000 wide, which gives three
    // columns of 1440000.
    for (const char* line :
         {"\n  pic 38 \"PNG\" hidden=0 xfrm 360000 360000 1800000 1440000 rot 0 flip - bw=10 geom prst 88 locks=- "
          "blipFill blip 0 stretch style - ",
          " blipFill blip 1 src 75614/23641/37807/70922 stretch style - ",
          " blipFill blip 0 stretch effects grayscl style - ",
          " blipFill blip 1 stretch effects alphaModFix=60000 biLevel=50000 style - ",
          "\n  pic 42 \"Again\" hidden=0 xfrm 360000 360000 1800000 1440000 rot 0 flip - bw=10 geom prst 88 locks=- "
          "blipFill blip 0 stretch ",
          " fill blip 2 rot=1 src -/-/-/- tile algn=1 sx=100000 sy=100000 tx=0 ty=0 line ",
          " fill blip 0 rot=1 src -/-/-/- stretch line ", "p {indent=-216000 marL=324000 bu=blip:3 ",
          "\n  graphicFrame 46 \"Table\" hidden=0 xfrm 360000 360000 4320000 1620000 rot 0 flip - "
          "uri=http://schemas.openxmlformats.org/drawingml/2006/table\n    table 3x3 style none\n      col 1440000\n",
          "\n        cell 0 0 span 2/- {marL=90000 marR=90000 anchor=3 lnB={fill none} lnL={fill none} lnT={fill none} "
          "lnR={fill none} fill={solid srgb FFC000}}\n",
          "\n        cell 0 1 hMerge=2 {", "\n        cell 0 2 span -/2 {", "\n        cell 1 2 vMerge=2 {",
          "\n  graphicFrame 47 \"Chart\" hidden=0 xfrm 5400000 360000 3600000 2520000 rot 0 flip - "
          "uri=http://schemas.openxmlformats.org/drawingml/2006/chart\n"})
        EXPECT_NE(std::string::npos, out.find(line)) << line;
    // Warnings are printed in the listing itself, on stdout. The unedited deck must have none, so
    // the ones expected below come from the edits.
    EXPECT_EQ(std::string::npos, out.find("warning"));

    const HostResult made = runProgram(ZV_PYTHON, {kTests + "make_picture_table_decks.py", "variants", deck, dir});
    ASSERT_EQ(0, made.status) << made.err;
    // In pic-layout the layout's background takes blip 0 for the JPEG, so the PNG of pic 38 moves
    // from 0 to 1, while the bullet keeps 3 because only the first two numbers change places. In
    // pic-link and pic-unknown the picture becomes "blip none" and the deck still opens. In
    // tbl-shapes the spans 5, 0 and -1 are listed as written, although the grid has three columns.
    const struct
    {
        const char* deck;
        // A vector, because the cases hold from one fragment (pic-effects) to five (tbl-style).
        std::vector<std::string> lines;
    } read[] = {
        {"pic-link", {" locks=- blipFill blip none stretch style - ", "\nwarning picture rId1 of /ppt/slides/slide1.xml "
                                                                   "not found\n"}},
        {"pic-unknown", {" locks=- blipFill blip none stretch style - ", "\nwarning picture rId77 of "
                                                                      "/ppt/slides/slide1.xml not found\n"}},
        {"pic-effects",
         {" blipFill blip 0 dpi=96 rot=2 src -5000/-/120000/- stretch fill -/10000/-/- effects alphaBiLevel=25000 "
          "alphaCeiling alphaFloor alphaModFix=250000 alphaRepl=40000 biLevel=100000 blur=2147483647/0 "
          "clrChange={srgb FF0000}>{srgb 00FF00 alpha=0}/1 clrRepl={scheme accent1} grayscl lum=-5/0 style - "}},
        // A layout read before the slides names the JPEG first.
        {"pic-layout",
         {"\nlayout /ppt/slideLayouts/slideLayout1.xml preserve=1 showMasterSp=1 userDrawn=0 matchingName=\"\" "
          "clrMap=none hf=none\nbackground props blip 0 stretch bw=8\n",
          "\n  pic 38 \"PNG\" hidden=0 xfrm 360000 360000 1800000 1440000 rot 0 flip - bw=10 geom prst 88 locks=- "
          "blipFill blip 1 stretch style - ",
          " blipFill blip 0 src 75614/23641/37807/70922 stretch style - ", "bu=blip:3 "}},
        {"tbl-style",
         {"\n    table 3x3 style id {5C22544A-7EE6-4342-B048-85BDC9FD1C3A} firstRow bandRow fill={solid srgb DDEEFF}\n",
          "\n        cell 1 0 {marB=-1 marL=0 marT=45720 vert=0 horzOverflow=1 anchor=4 anchorCtr=1 lnL={w=25400 fill "
          "solid srgb 00B050 dash prst 6} lnBlToTr={empty} lnTlToBr={w=9525 fill solid scheme tx1} fill={solid srgb "
          "FFFF00}}\n",
          "\n    table 3x3 style inline \"Inline \\\"one\\\"\"\n",
          "\n    table 3x3 style id {0A1B2C3D-0000-4000-8000-000000000001}\n", "\n    table 3x3 style id -\n"}},
        {"tbl-shapes",
         {"\n        cell 1 1 {", "\n      row 540000\n        cell 2 0 span 5/- {", "\n        cell 2 1 span 0/- {",
          "\n        cell 2 2 span -/-1 vMerge=1 {"}},
    };
    for (const auto& r : read)
    {
        SCOPED_TRACE(r.deck);
        const std::string listing = Checked(dir + "/" + r.deck + ".pptx", dir);
        for (const std::string& line : r.lines)
            EXPECT_NE(std::string::npos, listing.find(line)) << line;
    }
    // The row of fewer cells keeps two.
    const std::string shapes = Checked(dir + "/tbl-shapes.pptx", dir);
    // Searches for wanted lines cannot show that a cell is absent, hence this check. The source
    // deck lists cell 1 2; here the row ends at cell 1 1, and no empty cell is made up to fill the
    // grid.
    EXPECT_EQ(std::string::npos, shapes.find("\n        cell 1 2 "));
    // Both decks share one reason, so the table varies the part instead. tbl-no-w must be reported
    // in slide3, which shows that the message names the part being read and not just the first
    // slide.
    const struct
    {
        const char* deck;
        const char* part;
    } refused[] = {{"pic-bilevel", "slide1"}, {"tbl-no-w", "slide3"}};
    for (const auto& r : refused)
    {
        const std::string path = dir + "/" + r.deck + ".pptx";
        const HostResult result = runHost({"pptx-model", path, "--shapes"});
        EXPECT_EQ(2, result.status) << r.deck;
        EXPECT_EQ("", result.out);
        EXPECT_EQ("zelvane: pptx-model: " + path + ": a required attribute or child is missing (1003) in /ppt/slides/" +
                      r.part + ".xml\n",
                  result.err);
    }
}

// Text bodies: LibreOffice's deck (titles, bulleted and numbered lists on
// several levels, a line break, runs of several formats, slide-number, date
// and time fields, text boxes with insets, anchoring, vertical text and
// autofit, notes) and an edited copy against lxml; refused copies as one
// line naming the reason and the part.
TEST(PptxShapes, TextBodies)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("pptxtext");
    const std::string deck = kTests + "data/text.pptx";
    const std::string out = Checked(deck, dir);
// A macro, because the compiler joins adjacent string literals and a constant could not be spliced
// into the middle of them. The bold run below is written out in full since it has b=1 where this
// text has b=0.
#define kArial "{b=0 lang=\"en-US\" sz=1800 strike=2 spc=-1 latin=\"Arial\"/0/0 fill={solid srgb 000000}}"
    // The longer fragments cover several lines, which ties down the order of runs, breaks, fields
    // and the paragraph's end. Text is listed after XML decoding: "Third level & more <text>"
    // appears with a plain ampersand and angle brackets.
    for (const char* lines :
         {"\n    p {indent=-216000 marL=216000 bu=char:\"\xef\x82\x95\" buFont=\"starbats\"/2/0 buClr={srgb 000000} "
          "buSz=pct:45000}\n      r \"First level\" " kArial "\n      br {sz=1800}\n      r \"with a line break\" " kArial
          "\n      end " kArial "\n",
          "\n      r \"Third level & more <text>\" " kArial "\n",
          "\n      r \"Slide \" " kArial "\n      fld {E359029C-733D-4FDB-A2C6-9BC2C5A067A7} slidenum \"<number>\" rPr" kArial "\n",
          "\n      r \"bold\" {b=1 lang=\"en-US\" sz=1800 strike=2 spc=-1 latin=\"Arial\"/0/0 fill={solid srgb 000000}}\n",
          " u=1 strike=2 ", " strike=1 spc=-1 ", " baseline=33000 ", " sz=2800 strike=2 spc=-1 latin=\"Arial\"/0/0 fill={solid srgb C00000}}",
          " latin=\"DejaVu Serif\"/0/0 ",
          "\n    p {bu=auto:21/- buFont=\"StarSymbol\"/0/0 buClr={srgb 000000} buSz=pct:45000}\n",
          "\n    p {lvl=1 bu=auto:15/- buFont=\"StarSymbol\"/0/0 buClr={srgb 000000} buSz=pct:45000}\n",
          "\n    body anchor=1 bIns=108000 lIns=288000 rIns=72000 tIns=180000 autofit=none\n",
          "\n    body anchor=3 bIns=45000 lIns=90000 rIns=90000 tIns=45000 autofit=norm/61000/-\n",
          " vert=4 autofit=none\n    p\n      r \"Vertical text\" " kArial "\n"})
        EXPECT_NE(std::string::npos, out.find(lines)) << lines;

    const HostResult made = runProgram(ZV_PYTHON, {kTests + "make_text_decks.py", "variants", deck, dir});
    ASSERT_EQ(0, made.status) << made.err;
    const std::string edited = Checked(dir + "/text-entities.pptx", dir);
    // Quotes inside a text get a backslash in the listing, because quotes also delimit it. A field
    // without text ends in a dash, and its id "1" is accepted although it is not a GUID. "end {}"
    // and a bare "end" are different results, so the braces matter when this text is edited.
    EXPECT_NE(std::string::npos,
              edited.find("\n    body anchor=4 lIns=-5 rtlCol=1 vert=4 wrap=0 autofit=norm/62500/20000\n    list\n"
                          "    p {lvl=1}\n      r \"A & B <C> \u20ac\u20ac \\\"q\\\"\" {}\n      br {}\n      fld {1} datetime1 -\n"
                          "      r \"last t\" {}\n      end {}\n    p\n      end\n"))
        << edited;
    // Bullets and list-style levels; an empty bullet character is kept.
    const std::string bullets = Checked(dir + "/text-bullets.pptx", dir);
    // Levels in lvl count from 0 while the list lines count from 1, so "list 2" carries lvl=1 and
    // the paragraph with lvl=8 is on the ninth level.
    EXPECT_NE(std::string::npos,
              bullets.find("\n    body\n    list def {algn=3}\n    list 1 {indent=-342900 marL=360000 spcBef=pct:20000}\n"
                           "    list 2 {lvl=1 bu=auto:26/-}\n"
                           "    p {fontAlgn=2 algn=0 lvl=8 bu=char:\"\" buClr={srgb C00000} buSz=pct:75000 lnSpc=pts:1800}\n"
                           "      r \"empty bullet\" {}\n      end\n"
                           "    p {bu=auto:31/4 buFont=tx buClr=tx buSz=tx defRPr={sz=1400}}\n"))
        << bullets;
    // The fragment ends in "master ", so the presentation's default text style must come directly
    // before the first master. Levels without properties are left out: list 9 follows list 1.
    EXPECT_NE(std::string::npos,
              bullets.find("\ndefaultTextStyle\n  list def {defRPr={lang=\"de-DE\"}}\n"
                           "  list 1 {defTabSz=914400 marL=0 algn=5 rtl=0 hangingPunct=1 latinLnBrk=0 eaLnBrk=1 "
                           "defRPr={sz=1800 kern=1200 latin=\"+mn-lt\"/0/0 fill={solid scheme tx1}}}\n"
                           "  list 9 {marL=3657600}\nmaster "))
        << bullets;
    // A master with text styles says txStyles=1 and lists them below its background line; the
    // Backgrounds deck has txStyles=0 on its master. An otherStyle without levels still prints an
    // empty "list".
    for (const char* lines :
         {" txStyles=1\nbackground none\n  titleStyle\n    list 1 {algn=3 bu=none}\n"
          "  bodyStyle\n    list 1 {indent=-342900 marL=342900 bu=char:\"\xe2\x80\x93\" buFont=\"Arial\"/0/0 "
          "spcBef=pct:20000}\n    list 2 {lvl=1 bu=auto:0/3}\n  otherStyle\n    list\n",
          " notesStyle=1\n", "\n  notesStyle\n    list 1 {fontAlgn=3 marR=0 lnSpc=pct:90000}\n"})
        EXPECT_NE(std::string::npos, bullets.find(lines)) << lines;
    // The first three lack something required (1003), the last three hold a value beyond its range
    // (1004). text-fld-no-id marks the limit of the loose check above: a field's id may be as
    // short as "1", but it must be there.
    const struct
    {
        const char* deck;
        const char* reason;
    } refused[] = {{"text-no-body-pr", "a required attribute or child is missing (1003)"},
                   {"text-run-no-t", "a required attribute or child is missing (1003)"},
                   {"text-fld-no-id", "a required attribute or child is missing (1003)"},
                   {"text-num-col", "a value out of range (1004)"},
                   {"text-level", "a value out of range (1004)"},
                   {"text-size", "a value out of range (1004)"}};
    for (const auto& r : refused)
    {
        const std::string path = dir + "/" + r.deck + ".pptx";
        const HostResult result = runHost({"pptx-model", path, "--shapes"});
        EXPECT_EQ(2, result.status) << r.deck;
        EXPECT_EQ("", result.out);
        EXPECT_EQ("zelvane: pptx-model: " + path + ": " + r.reason + " in /ppt/slides/slide1.xml\n", result.err);
    }
#undef kArial
}

// --part keeps one page with its tree; a page that is not there, or --part
// without --shapes, one line.
TEST(PptxShapes, OnePage)
{
    const std::string deck = kPml + "deck-shapes.pptx";
    const HostResult slide = runHost({"pptx-model", deck, "--shapes", "--part", "slide", "1"});
    ASSERT_EQ(0, slide.status) << slide.err;
    // Position 0 means that nothing comes before the slide, neither a master nor a layout line.
    // The first check is an ASSERT because the two below make sense only for a successful run.
    EXPECT_EQ(0u, slide.out.find("slide /ppt/slides/slide1.xml "));
    // Counting line ends fixes the length of the whole output, so lines of another page after the
    // slide would fail here. A change to the deck or to the listing's format changes this number.
    EXPECT_EQ(27u, std::count(slide.out.begin(), slide.out.end(), '\n'));
    const HostResult layout = runHost({"pptx-model", deck, "--shapes", "--part", "layout", "2"});
    EXPECT_EQ(0u, layout.out.find("layout /ppt/slideLayouts/slideLayout2.xml ")) << layout.out;
    EXPECT_NE(std::string::npos, layout.out.find("\n  sp 3 \"PlaceHolder 2\" hidden=0 ph=subTitle/0 "));
    // A valid kind with a number the deck does not have. The message names the kind and number
    // asked for, not a part, since no such page was found.
    const HostResult none = runHost({"pptx-model", deck, "--shapes", "--part", "notes", "9"});
    EXPECT_EQ(2, none.status);
    EXPECT_EQ("zelvane: pptx-model: " + deck + ": no notes 9\n", none.err);
    // The first list lacks --shapes, the second names an unknown kind and the third asks for page
    // 0, as pages count from 1. The vector type is spelled out because a range-for cannot deduce
    // the element type from nested braces.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"pptx-model", deck, "--part", "slide", "1"},
          std::vector<std::string>{"pptx-model", deck, "--shapes", "--part", "page", "1"},
          std::vector<std::string>{"pptx-model", deck, "--shapes", "--part", "slide", "0"}})
        EXPECT_EQ(2, runHost(args).status) << args[3];
}

} // namespace pptx_shapes_test

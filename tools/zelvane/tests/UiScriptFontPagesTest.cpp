// The toolbox's font and shape pages in UI scripts: malformed lines end
// with one line; a script taps the pages' controls and picks colours and
// the log tells what the owners were asked and told; the selection layers'
// positions during a move follow the ease-out curve.
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics/tests/PgTestSupport.h"

namespace ui_script_font_pages_test {

std::string writeScript(const std::string& dir, const std::string& name, const std::string& text)
{
    const std::string path = dir + "/" + name;
    std::ofstream(path) << text;
    return path;
}

// The lines of the log that start with a prefix, in order.
std::vector<std::string> linesStarting(const std::string& out, const std::string& prefix)
{
    std::vector<std::string> found;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            found.push_back(line);
    return found;
}

// Setters and toggles only: the calls that change the owner.
std::vector<std::string> changes(const std::string& out)
{
    std::vector<std::string> found;
    for (const std::string& l : linesStarting(out, ""))
        if (l.find(" owner set") != std::string::npos || l.find(" owner toggle") != std::string::npos)
            found.push_back(l);
    return found;
}

const char* const kToolbar = "screen 320 480\nview back frame 0 0 320 480 bg #e0e0e0\n"
                             "kit command 4 plain \"Undo\" 0 0\nkit toolbar tb in back frame 0 436 320 44 items 4\n";

TEST(UiScriptFontPages, MalformedLinesEndWithOneLine)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    const std::string font = "kit owner font name \"A\" size 240 bold 0 italic 0 underline 0 ";
    struct Case
    {
        std::string script;
        std::string message; // after "zelvane: SCRIPT:"
    } cases[] = {
        {"kit owner circle\n", "1: bad owner kind 'circle' (font, shape, paragraph, alignment, border, arrangement)"},
        {"kit owner font size 240\n", "1: 'name' expected"},
        {font + "\n", "1: 'color' expected"},
        {font + "color #ff0000 highlight\n", "1: missing colour"},
        {"kit owner font name \"A\" size 4294967296 bold 0 italic 0 underline 0 color none\n",
         "1: size value out of range '4294967296'"},
        {"kit owner font name \"A\" size -1 bold 0 italic 0 underline 0 color none\n", "1: size value out of range '-1'"},
        {"kit owner font name \"A\" size 240 bold 2 italic 0 underline 0 color none\n", "1: bold out of range '2'"},
        {font + "color none modes 1\n", "1: missing highlight colour mode"},
        {"kit owner shape color blue-ish\n", "1: bad colour 'blue-ish'"},
        {"kit owner shape color none extra\n", "1: unexpected 'extra'"},
        {std::string(kToolbar) + "kit toolbox on tb pages columns\n", "5: unknown page 'columns'"},
        {std::string(kToolbar) + "kit selectionlayers tb\n", "5: no colour grid open in 'tb'"},
        {std::string(kToolbar) + "kit toolbox on tb pages shape\ntick 1\nkit selectionlayers tb\n",
         "7: no colour grid open in 'tb'"},
        {std::string(kToolbar) + "kit selectionlayers back\n", "5: 'back' is no toolbar"},
        {std::string(kToolbar) + "kit selection back text no\n", "5: 'back' is no toolbar"},
        {std::string(kToolbar) + "kit selection tb text maybe\n", "5: unexpected 'maybe'"},
    };
    for (const Case& c : cases)
    {
        const std::string script = writeScript(dir.path, "bad.ui", c.script);
        const HostResult r = runHost({"ui-snapshot", script, dir.path + "/out.png"});
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_EQ(r.err, "zelvane: " + script + ":" + c.message + "\n") << c.script;
    }
}

// The font page (170-point toolbox at y 310, page at (14, 322)): bold, the
// font colour grid in the owner's mode 0 (at y 265), a finger over two
// cells, the highlight grid's None, the size wheel; then the selection goes
// away and the controls fade.
TEST(UiScriptFontPages, FontPageTellsItsOwner)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    const std::string script = writeScript(
        dir.path, "font.ui",
        std::string(kToolbar) +
            "kit owner font name \"Liberation Serif\" size 250 bold 1 italic 0 underline 0 color #FF0000 "
            "highlight #FFFF00 modes 0 1\n"
            "kit toolbox on tb pages font\ntick 0.6\n"
            "tap 183 344\ntick 0.5\n"
            "tap 46 344\ntick 0.3\nkit selectionlayers tb\n"
            "touch down 0 72 292\ntouch move 0 72 332\ntouch move 0 73 333\ntouch up 0 73 333\ntick 0.3\n"
            "kit fullsize close tb\ntick 0.3\n"
            "tap 111 344\ntick 0.3\nkit selectionlayers tb\ntap 160 450\ntick 0.3\n"
            "kit fullsize close tb now\n"
            "kit selection tb text no\n");
    const HostResult r = runHost({"ui-snapshot", script, dir.path + "/font.png", "--log", "--tree"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Created: highlight and underline asked for once; then refreshed.
    const std::vector<std::string> asked = linesStarting(r.out, "font owner ");
    ASSERT_GE(asked.size(), 3u) << r.out;
    EXPECT_EQ(asked[0], "font owner highlightColorSupported");
    EXPECT_EQ(asked[1], "font owner isUnderline");
    EXPECT_EQ(changes(r.out), (std::vector<std::string>{
                                  "font owner toggleBold",
                                  "font owner setFontColor #FFBFBFFF",
                                  "font owner setFontColor #FF8080FF",
                                  "font owner setHighlightColor #00000000",
                              }))
        << r.out;
    // The grid opened on the owner's red (mode 0: column 1, row 2) and
    // after None nothing is chosen.
    const std::vector<std::string> grids = linesStarting(r.out, "tb grid");
    ASSERT_EQ(grids.size(), 2u) << r.out;
    EXPECT_EQ(grids[0].substr(0, 20), "tb grid cell 1 2 fra") << grids[0];
    EXPECT_EQ(grids[1].substr(0, 20), "tb grid cell 0 0 fra") << "yellow in mode 1: " << grids[1];
    EXPECT_NE(r.out.find("font owner fontColorMode\n"), std::string::npos);
    EXPECT_NE(r.out.find("font owner highlightColorMode\n"), std::string::npos);
    // Without a text selection the three controls fade to 0.3.
    EXPECT_NE(r.out.find("font colour"), std::string::npos);
}

// The shape page: No Fill with the grid closed, the grid on the owner's
// colour, a pick, and losing the fillable selection closes the grid.
TEST(UiScriptFontPages, ShapePage)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    // Toolbox 115 high at y 365; page at (14, 377); fill (14, 377, 73, 44),
    // No Fill (154, 377, 152, 44); the grid at y 265.
    const std::string script = writeScript(
        dir.path, "shape.ui",
        std::string(kToolbar) +
            "kit owner shape color #0000FF\nkit toolbox on tb pages shape\ntick 0.6\n"
            "tap 230 399\ntick 0.5\n"
            "tap 50 399\ntick 0.3\nkit selectionlayers tb\n"
            "tap 116 332\ntick 0.3\nkit selectionlayers tb\n"
            "kit selection tb fill no\ntick 0.3\nprint tree\n");
    const HostResult r = runHost({"ui-snapshot", script, dir.path + "/shape.png", "--log"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(changes(r.out), (std::vector<std::string>{"shape owner setShapeColor #00000000",
                                                        "shape owner setShapeColor #FFFF00FF"}))
        << r.out;
    const std::vector<std::string> grids = linesStarting(r.out, "tb grid");
    ASSERT_EQ(grids.size(), 2u) << r.out;
    // The page's own owner was told No Fill: no colour, no cell.
    EXPECT_EQ(grids[0].substr(0, 16), "tb grid no cell ") << grids[0];
    EXPECT_EQ(grids[1].substr(0, 17), "tb grid cell 2 1 ") << grids[1];
    EXPECT_EQ(r.out.find("ToolboxColorPicker"), std::string::npos) << "closed: " << r.out;
    EXPECT_NE(r.out.find("tb full size item gone"), std::string::npos) << r.out;
}

// The share of an ease-out move (control points 0, 0, 0.58, 1) at a share
// of its time.
double easeOut(double t)
{
    auto cubic = [](double p1, double p2, double s) {
        return 3 * (1 - s) * (1 - s) * s * p1 + 3 * (1 - s) * s * s * p2 + s * s * s;
    };
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    double lo = 0, hi = 1;
    for (int i = 0; i < 100; ++i)
    {
        const double mid = (lo + hi) / 2;
        (cubic(0, 0.58, mid) < t ? lo : hi) = mid;
    }
    return cubic(0, 1, (lo + hi) / 2);
}

// A move from cell (0, 0) to cell (2, 1) of the 35-colour grid (centres
// (28, 27.1) and (116, 67.3)): every 0.02 s the frame, the new swatch and
// the old one are on the ease-out curve, the swatch fades in by it, and the
// old swatch goes when the 0.2 s are over.
TEST(UiScriptFontPages, SelectionLayersFollowTheEaseOutCurve)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    std::string text = std::string(kToolbar) +
                       "kit owner shape color #FF99CC\nkit toolbox on tb pages shape\ntick 0.6\n"
                       "tap 50 399\ntick 0.3\nkit selectionlayers tb\ntap 116 332\nkit selectionlayers tb\n";
    for (int i = 0; i < 11; ++i)
        text += "tick 0.02\nkit selectionlayers tb\n";
    const std::string script = writeScript(dir.path, "slide.ui", text);
    const HostResult r = runHost({"ui-snapshot", script, dir.path + "/slide.png", "--log"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = linesStarting(r.out, "tb grid");
    ASSERT_EQ(lines.size(), 13u) << r.out;
    EXPECT_EQ(lines[0], "tb grid cell 0 0 frame 28 27.1 swatch 28 27.1 opacity 1 pool 0") << "shown at once";
    for (size_t i = 1; i < lines.size(); ++i)
    {
        const double t = 0.02 * double(i - 1);
        double fx, fy, sx, sy, o, px = 0, py = 0;
        int pool = -1;
        char colour[16] = "";
        const int n = std::sscanf(lines[i].c_str(),
                                  "tb grid cell 2 1 frame %lf %lf swatch %lf %lf opacity %lf pool %d [%lf %lf %15s",
                                  &fx, &fy, &sx, &sy, &o, &pool, &px, &py, colour);
        ASSERT_GE(n, 6) << lines[i];
        const double e = easeOut(t / 0.2);
        const double wantX = 28 + 88 * e, wantY = 27.1 + 40.2 * e;
        EXPECT_NEAR(fx, wantX, 0.01) << lines[i];
        EXPECT_NEAR(fy, wantY, 0.01) << lines[i];
        EXPECT_NEAR(sx, wantX, 0.01) << lines[i];
        EXPECT_NEAR(sy, wantY, 0.01) << lines[i];
        EXPECT_NEAR(o, t < 0.2 - 1e-9 ? e : 1, 0.001) << lines[i];
        if (std::fabs(t - 0.2) < 1e-6)
            continue; // the slide's last moment: ending or ended
        if (t < 0.2)
        {
            ASSERT_EQ(n, 9) << lines[i];
            EXPECT_EQ(pool, 1);
            EXPECT_NEAR(px, wantX, 0.01) << lines[i];
            EXPECT_NEAR(py, wantY, 0.01) << lines[i];
            EXPECT_EQ(std::string(colour), "#FF99CCFF]") << "the old colour slides along";
        }
        else
            EXPECT_EQ(pool, 0) << "discarded when the slide ends: " << lines[i];
    }
}

} // namespace ui_script_font_pages_test

// The kit's command model and toolbar in UI scripts: malformed lines end
// with one line; a script taps through a toolbar and its popups and the log
// tells every firing and state change.
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics/PgContext.h"
#include "platform/graphics/tests/PgTestSupport.h"

namespace ui_script_toolbar_test {

std::string writeScript(const std::string& dir, const std::string& name, const std::string& text)
{
    const std::string path = dir + "/" + name;
    std::ofstream(path) << text;
    return path;
}

// Four 24 x 24 icon cells in a row.
void writeIcons(const std::string& path)
{
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(96, 24);
    const pg::Rgba colours[] = {{0.9, 0.3, 0.25, 1}, {0.25, 0.7, 0.35, 1}, {0.3, 0.45, 0.9, 1}, {0.9, 0.8, 0.25, 1}};
    for (int i = 0; i < 4; ++i)
    {
        c->setFillColor(colours[i]);
        c->fillRect(pg::Rect{i * 24.0 + 4, 4, 16, 16});
    }
    ASSERT_TRUE(c->savePng(path));
}

const char* const kCommands = "kit icons icons.png 24 24\n"
                              "kit command 11 plain \"Bold\" 0 0\n"
                              "kit command 12 toggle \"Italic\" 1 0\n"
                              "kit command 13 plain \"Underline\" 2 0 state 3\n"
                              "kit command 2 group \"Format\" 1 0 member 11 0 12 13\n"
                              "kit command 3 group \"Edit\" 2 0 member 11 12\n"
                              "kit command 4 plain \"Undo\" 3 0\n"
                              "kit command 5 plain \"Redo\" 3 0 state 3\n";

TEST(UiScriptToolbar, MalformedLinesEndWithOneLine)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    writeIcons(dir.path + "/icons.png");
    struct Case
    {
        std::string script;
        const char* message; // after "zelvane: SCRIPT:"
    } cases[] = {
        {"kit toolbar t frame 0 436 320 44 items 7\n", "1: unknown command id 7"},
        {"kit command 2 group \"G\" 0 0 member 9\n", "1: member 9 is not in the list"},
        {"kit command 2 plain \"P\" 0 0 member 9\n", "1: only a group has members"},
        {"kit command 2 plain \"P\" 0 0\nkit command 2 plain \"Q\" 0 0\n", "2: command 2 exists already"},
        {"kit command 2 button \"P\" 0 0\n", "1: bad command type 'button' (plain, toggle, group, exclusive)"},
        {"kit command 2 plain P 0 0\n", "1: text in double quotes expected, not 'P'"},
        {"kit command 2 plain \"P\" 0 0 state 5\n", "1: state out of range '5'"},
        {"kit toolbar t frame 0 436 320 44\n", "1: 'items ID...' expected"},
        {"kit icons missing.png 24 24\n", "1: missing.png: not a PNG or JPEG picture"},
        {"kit icons icons.png 0 24\n", "1: cells smaller than one point"},
        {"view v frame 0 0 10 10\nkit toolbox on v pages \"A:10\"\n", "2: 'v' is no toolbar"},
        {"kit toolbox on ghost pages \"A:10\"\n", "1: unknown id 'ghost'"},
        {"kit command 4 plain \"U\" 0 0\nkit toolbar t frame 0 436 320 44 items 4\nkit toolbox on t pages \"A\"\n",
         "3: a page is \"TITLE:HEIGHT\" with a height of 0 to 2000"},
        {"kit command 4 plain \"U\" 0 0\nkit toolbar t frame 0 436 320 44 items 4\nkit toolbox on t pages\n",
         "3: a toolbox needs a page"},
        {"kit command 4 plain \"U\" 0 0\nkit toolbar t frame 0 436 320 44 items 4\nkit fullsize t 100\n",
         "3: no toolbox shown"},
        {"kit command 4 plain \"U\" 0 0\nkit toolbar t frame 0 436 320 44 items 4\nkit toolbox page t 0\n",
         "3: no toolbox shown"},
        {"kit sticky s frame 0 0 100 30\n", "1: 'count N' expected"},
        {"kit sticky s frame 0 0 100 30 count 3 on 3\n", "1: toggle out of range '3'"},
        {"kit colorcontrol c frame 0 0 100 30 count 2 colour 0 blue-ish\n", "1: bad colour 'blue-ish'"},
    };
    for (const Case& c : cases)
    {
        const std::string script = writeScript(dir.path, "bad.ui", c.script);
        const HostResult r = runHost({"ui-snapshot", script, dir.path + "/out.png"});
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_EQ(r.err, "zelvane: " + script + ":" + c.message + "\n") << c.script;
    }
}

// Items at x 38, 108, 178 and 248 (four 32-point items, gaps of 38); the
// popups open over the view "back". The row of group 2 starts at x 93
// (its items from 99: Bold, a separator 10 wide, Italic at 141, Underline),
// y 391; the column of group 3 ends at the tab over its item, its first
// item's middle at y 367.
TEST(UiScriptToolbar, TappingThroughAToolbar)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    writeIcons(dir.path + "/icons.png");
    const std::string script = writeScript(
        dir.path, "taps.ui",
        std::string("screen 320 480\nview back frame 0 0 320 480 bg #e0e0e0\n") + kCommands +
            "kit toolbar tb in back frame 0 436 320 44 items 4 2 5 vertical 3\n"
            // A plain item; the disabled one fires nothing.
            "tap 54 458\ntap 194 458\n"
            // The group: its row opens; Italic (a toggle) fires and closes it.
            "tap 124 458\ntick 0.2\ntap 157 413\ntick 0.2\n"
            // The group twice: open, then closed by the second press.
            "tap 124 458\ntick 0.2\ntap 124 458\ntick 0.2\n"
            // The column, then a touch outside the toolbar closes it without
            // firing; the column again and Bold in it.
            "tap 264 458\ntick 0.2\ntap 40 100\ntick 0.2\ntap 264 458\ntick 0.2\ntap 250 367\n");
    const HostResult r = runHost({"ui-snapshot", script, dir.path + "/taps.png", "--log", "--tree"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string expected = "command 4 fired by item 4 in toolbar\n"
                                 "command 2 fired by item 2 in toolbar\n"
                                 "command 2 fired by toolbar\n"
                                 "command 12 fired by item 12 in bar\n"
                                 "command 2 fired by item 2 in toolbar\n"
                                 "command 2 fired by toolbar\n"
                                 "command 2 fired by item 2 in toolbar\n"
                                 "command 3 fired by item 3 in toolbar\n"
                                 "command 3 fired by toolbar\n"
                                 "command 3 fired by item 3 in toolbar\n"
                                 "command 3 fired by toolbar\n"
                                 "command 11 fired by item 11 in bar\n";
    EXPECT_EQ(r.out.substr(0, expected.size()), expected) << r.out;
    EXPECT_EQ(r.out.find("PopupBar"), std::string::npos) << "every popup closed: " << r.out;
    EXPECT_EQ(r.out.find("ToolbarCancelView"), std::string::npos) << r.out;
}

// The switch into a toolbox of test pages and back, a page change and a
// full-size item, with the steps the delegates hear and the states.
TEST(UiScriptToolbar, ToolboxSwitchesAndFullSizeItems)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    writeIcons(dir.path + "/icons.png");
    const std::string script = writeScript(
        dir.path, "box.ui",
        "screen 320 480\nview back frame 0 0 320 480 bg #e0e0e0\nkit icons icons.png 24 24\n"
        "kit command 4 plain \"Undo\" 3 0\nkit toolbar tb in back frame 0 436 320 44 items 4\n"
        "kit toolbox on tb pages \"Font:100\" \"Paragraph:150\"\nkit toolbox on tb pages \"Again:10\"\n"
        "tick 0.6\nkit toolbox page tb 1\ntick 0.4\n"
        "kit fullsize tb 250\nkit fullsize tb 100\ntick 0.3\nkit fullsize close tb now\n"
        "kit toolbox hide tb\ntick 0.6\n");
    const HostResult r = runHost({"ui-snapshot", script, dir.path + "/box.png", "--log"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "tb toolbox phase 1 starts 0 480 320 44 (state 2)\n"
                     "toolbox refused (state 2)\n"
                     "tb toolbox phase 1 finished (state 3)\n"
                     "tb toolbox page changes 0 354 320 170 (state 3)\n"
                     "tb toolbox phase 2 animation (state 3)\n"
                     "tb toolbox phase 2 finished (state 4)\n"
                     "tb toolbox page changes 0 260 320 220 (state 4)\n"
                     "tb toolbox page changed (state 4)\n"
                     "tb full size item starts 0 -30 320 250 (state 6)\n"
                     "tb full size item shown (state 6)\n"
                     "full size item refused\n"
                     "tb full size item in (state 7)\n"
                     "tb full size item leaves (state 8)\n"
                     "tb full size item hidden (state 8)\n"
                     "tb full size item gone (state 4)\n"
                     "tb toolbar phase 1 starts 0 480 320 220 (state 5)\n"
                     "tb toolbar phase 1 finished (state 0)\n"
                     "tb toolbar phase 2 animation (state 0)\n"
                     "tb toolbar phase 2 finished (state 1)\n");
}

// A toolbox that takes a new size while a full-size item is open (a
// rotation) lays its tabs and page out at that size once the item is gone.
TEST(UiScriptToolbar, ToolboxResizedUnderAFullSizeItemIsLaidOutWhenItCloses)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    writeIcons(dir.path + "/icons.png");
    const std::string script = writeScript(
        dir.path, "resized.ui",
        "screen 480 480\nview back frame 0 0 480 480 bg #e0e0e0\nkit icons icons.png 24 24\n"
        "kit command 4 plain \"Undo\" 3 0\nkit toolbar tb in back frame 0 436 320 44 items 4\n"
        "kit toolbox on tb pages \"Font:60\" \"Paragraph:80\"\ntick 1\n"
        "kit fullsize tb 200\ntick 1\nresize tb 480 130\ntick 0.5\nkit fullsize close tb\ntick 1\n");
    const HostResult r = runHost({"ui-snapshot", script, dir.path + "/resized.png", "--tree"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("SegmentedControl toolbox tabs frame 7 93 466 30"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ScriptToolboxPage page 0 frame 14 12 452 60"), std::string::npos) << r.out;
}

// Sticky toggles tell their target which one was tapped (on a later turn),
// changing no state; tinted colour segments.
TEST(UiScriptToolbar, StickyTogglesAndColourSegments)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    const std::string script = writeScript(
        dir.path, "sticky.ui",
        "screen 320 200\nview back frame 0 0 320 200\n"
        "kit sticky st in back frame 20 20 150 30 count 3 on 1\n"
        "kit colorcontrol cc in back frame 20 80 200 30 count 3 colour 0 #ff0000 colour 1 none\n"
        "tick 0.01\ntap 95 35\ntap 30 35\ntap 160 35\n");
    const HostResult r = runHost({"ui-snapshot", script, dir.path + "/sticky.png", "--log", "--tree"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("st toggle 1 tapped\n"), std::string::npos) << r.out;
    EXPECT_LT(r.out.find("st toggle 1 tapped"), r.out.find("st toggle 0 tapped")) << r.out;
    EXPECT_LT(r.out.find("st toggle 0 tapped"), r.out.find("st toggle 2 tapped")) << r.out;
    // Only toggle 1 is on: the taps changed nothing.
    EXPECT_NE(r.out.find("StickySegmentedElement toggle 1"), std::string::npos) << r.out;
    const size_t on = r.out.find(" on\n");
    ASSERT_NE(on, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(" on\n", on + 1), std::string::npos) << "one toggle on: " << r.out;
}

// The share of an ease-in-out move (control points 0.42, 0, 0.58, 1) at a
// share of its time.
double easeInOut(double t)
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
        (cubic(0.42, 0.58, mid) < t ? lo : hi) = mid;
    }
    return cubic(0, 1, (lo + hi) / 2);
}

// The toolbar's shown frame every 0.05 s of both switches follows the
// ease-in-out curve of each phase within half a point: out 0.2 s (436 to
// 480), in 0.3 s at the page's height (170: 354 to 310), back out 0.3 s
// (310 to 480), back in 0.2 s at its own height (480 to 436).
TEST(UiScriptToolbar, SwitchFramesFollowTheirCurves)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    std::string text = "screen 320 480\nview back frame 0 0 320 480\nkit command 4 plain \"Undo\" 0 0\n"
                       "kit toolbar tb in back frame 0 436 320 44 items 4\n"
                       "kit toolbox on tb pages \"Font:100\"\n";
    for (int i = 0; i < 10; ++i)
        text += "tick 0.05\nprint value tb frame\n";
    text += "kit toolbox hide tb\n";
    for (int i = 0; i < 10; ++i)
        text += "tick 0.05\nprint value tb frame\n";
    const std::string script = writeScript(dir.path, "curves.ui", text);
    const HostResult r = runHost({"ui-snapshot", script, dir.path + "/curves.png"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    int step = 0;
    while (std::getline(lines, line))
    {
        double x = 0, y = 0, w = 0, h = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "tb frame %lf %lf %lf %lf", &x, &y, &w, &h), 4) << line;
        ++step;
        const double t = 0.05 * (step <= 10 ? step : step - 10);
        double wantY, wantH;
        if (step <= 10)
        {
            if (t < 0.2 - 1e-9)
                wantY = 436 + 44 * easeInOut(t / 0.2), wantH = 44;
            else
                wantY = 354 - 44 * easeInOut((t - 0.2) / 0.3), wantH = 170;
        }
        else if (t < 0.3 - 1e-9)
            wantY = 310 + 170 * easeInOut(t / 0.3), wantH = 170;
        else
            wantY = 480 - 44 * easeInOut((t - 0.3) / 0.2), wantH = 44;
        EXPECT_NEAR(y, wantY, 0.5) << "step " << step;
        EXPECT_NEAR(h, wantH, 0.5) << "step " << step;
    }
    EXPECT_EQ(step, 20);
}

} // namespace ui_script_toolbar_test

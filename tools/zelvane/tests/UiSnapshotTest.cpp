#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/tests/PgTestSupport.h"

namespace ui_snapshot_test {

namespace {

std::string writeScript(const std::string& dir, const std::string& name, const std::string& text)
{
    const std::string path = dir + "/" + name;
    std::ofstream(path) << text;
    return path;
}

} // namespace

TEST(UiSnapshot, MalformedScriptsEndWithOneLine)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    struct Case
    {
        const char* script;
        const char* message; // after "zelvane: SCRIPT:"
    } cases[] = {
        {"jump a\n", "1: unknown command 'jump'"},
        {"view a frame 0 0 10 10\nview b frame 0 0 x 10\n", "2: bad number 'x'"},
        {"view a frame 0 0 10 10\nview a frame 0 0 1 1\n", "2: duplicate id 'a'"},
        {"set ghost bg red\n", "1: unknown id 'ghost'"},
        {"view a in later frame 0 0 1 1\nview later frame 0 0 1 1\n", "1: parent 'later' not made yet"},
        {"view a frame 0 0 16385 10\n", "1: width above 16384"},
        {"screen 20000 100\n", "1: width above 16384"},
        {"view a frame 0 0 10 -1\n", "1: negative height"},
        {"view a frame 0 0 10 10 bg nocolour\n", "1: bad colour 'nocolour'"},
        {"view a frame 0 0 10 10 sparkle\n", "1: unknown option 'sparkle'"},
        {"label t in window frame 0 0 10 10 text \"open\n", "1: text without its closing quote"},
        {"view a frame 0 0 10 10 nan 1\n", "1: unknown option 'nan'"},
        {"view a frame 0 0 nan 10\n", "1: bad number 'nan'"},
        {"view a frame 1 2 3\n", "1: missing height"},
        {"remove window\n", "1: the window cannot be moved"},
        {"print frames\n", "1: print tree or print frame ID, not 'frames'"},
    };
    for (const Case& c : cases)
    {
        const std::string script = writeScript(dir.path, "bad.ui", c.script);
        const HostResult r = runHost({"ui-snapshot", script, dir.path + "/out.png"});
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_EQ(r.err, "zelvane: " + script + ":" + c.message + "\n") << c.script;
        EXPECT_EQ(std::ifstream(dir.path + "/out.png").good(), false) << c.script;
    }
}

TEST(UiSnapshot, PicturesAtScalesOneAndTwoAndTheTree)
{
    pgtest::useTestFonts();
    ZV_REQUIRE_TOOL("python3-PIL");
    pgtest::TempDir dir;
    const std::string script = writeScript(dir.path, "s.ui",
                                           "screen 120 90\n"
                                           "# a comment\n"
                                           "view box frame 10 10 50 40 bg #3366CC alpha 0.5\n"
                                           "label t in box frame 0 0 50 20 text \"Hi\" color white\n"
                                           "view in2 in box frame 5 5 10 10 bg red tag 7\n"
                                           "set in2 hidden\n"
                                           "print frame in2\n");
    for (const char* scale : {"1", "2"})
    {
        const std::string out = dir.path + "/s" + scale + ".png";
        const HostResult r = runHost({"ui-snapshot", script, out, "--scale", scale, "--tree"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "in2 View in2 frame 5 5 10 10 hidden tag 7\n"
                         "Window window frame 0 0 120 90 key\n"
                         "  View box frame 10 10 50 40 alpha 0.5\n"
                         "    Label t frame 0 0 50 20\n"
                         "    View in2 frame 5 5 10 10 hidden tag 7\n");
        const HostResult size = runProgram(
            ZV_PYTHON, {"-c", "import sys; from PIL import Image; im = Image.open(sys.argv[1]); print(im.size, im.mode)",
                        out});
        const int s = scale[0] - '0';
        EXPECT_EQ(size.out, "(" + std::to_string(120 * s) + ", " + std::to_string(90 * s) + ") RGBA\n") << size.err;
    }
}

// Scenes of nested, transformed, translucent and clipped views drawn again
// by python3-cairo from the script's own numbers.
TEST(UiSnapshot, ScenesMatchAnIndependentRedrawing)
{
    ZV_REQUIRE_TOOL("python3-cairo");
    ZV_REQUIRE_TOOL("python3-PIL");
    pgtest::TempDir dir;
    const char* scenes[] = {
        "screen 160 120\n"
        "view a frame 10 10 100 80 bg #204080\n"
        "view b in a frame 20 10 50 30 bg #E0C020 rotate 30\n"
        "view c in b frame -10 -10 30 30 bg #C02020 alpha 0.6\n"
        "view d frame 90 60 60 50 bg #20A040 alpha 0.5 clips scale 1.2 0.8\n"
        "view e in d frame 30 20 60 60 bg #FFFFFF\n",
        "screen 100 100 scale 2\n"
        "view outer frame 5 5 90 90 bg #808080 clips rotate -15\n"
        "view inner in outer frame 40 40 80 20 bg #0000FF alpha 0.7 rotate 45 scale 1.5 1\n"
        "view spot in inner frame 0 0 10 10 bg #FF00FF\n"
        "view faint frame 0 0 50 50 bg red alpha 0.005\n",
    };
    int n = 0;
    for (const char* scene : scenes)
    {
        const std::string script = writeScript(dir.path, "scene" + std::to_string(n) + ".ui", scene);
        const std::string ours = dir.path + "/ours" + std::to_string(n) + ".png";
        const std::string theirs = dir.path + "/cairo" + std::to_string(n) + ".png";
        HostResult r = runHost({"ui-snapshot", script, ours});
        ASSERT_EQ(r.status, 0) << r.err;
        r = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/platform/ui/tests/redraw_scene.py", script, theirs});
        ASSERT_EQ(r.status, 0) << r.err;
        r = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/tools/imgdiff", ours, theirs, "--mad", "1", "--within", "24",
                                   "--share", "0.995"});
        EXPECT_EQ(r.status, 0) << scene << r.out << r.err;
        ++n;
    }
}

} // namespace ui_snapshot_test

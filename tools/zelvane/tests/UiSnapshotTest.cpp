/*
 * Runs the ui-snapshot command on small scene scripts and checks what it leaves behind: exit
 * status, error text, printed log and tree, and the picture. Each test writes its script into a
 * temporary directory of its own, gives the path to runHost and compares the result with text held
 * here. Where the right answer can be worked out separately, a Python helper draws or calculates
 * it, and either runImageDiff or the helper itself judges the two. A run's status is mostly
 * asserted before its output is used, because the next step reads what that run wrote.
 */
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/tests/PgTestSupport.h"
#include "platform/ui/tests/PfTestSupport.h"

namespace ui_snapshot_test {

namespace {

// Writes text to DIR/NAME and returns that path. It serves for scripts and also for captured
// output that a Python helper wants as a file, such as values.txt and rows.txt. A file of the same
// name is overwritten, so a loop may use one name for all its rounds.
std::string writeScript(const std::string& dir, const std::string& name, const std::string& text)
{
    const std::string path = dir + "/" + name;
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file. The text is therefore complete before the path is returned and another
    // program opens it.
    std::ofstream(path) << text;
    return path;
}

} // namespace

TEST(UiSnapshot, MalformedScriptsEndWithOneLine)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    // Several limits are tried from just outside: width 16385 against 16384, shadow radius 51
    // against 50, 3601 seconds against one hour, finger 10 against 0 to 9. The word nan is a bad
    // number where a number is due, but after the four frame numbers it is only an unknown option.
    // When a limit or a list of accepted words changes, its cases here change with it.
    struct Case
    {
        // One or more script lines, each with its own newline. Indices count from 0, so "segment
        // 1" on a control with the single item "a" and "dismiss 1" on a sheet with only a cancel
        // button are both one past the end.
        const char* script;
        // Compared as a whole, so the lists of accepted words in parentheses must match in wording
        // and order. The long ones are split into adjacent literals, which the compiler joins
        // without adding a space.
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
        {"view a frame 0 0 10 10 shadow black 1.5 0 3 3\n", "1: shadow opacity outside 0 to 1"},
        {"view a frame 0 0 10 10 shadow black 1 0 3 51\n", "1: shadow radius outside 0 to 50"},
        {"view a frame 0 0 10 10 shadow black 1 0 nan 3\n", "1: bad number 'nan'"},
        {"view a frame 0 0 10 10 shadow black 1 0 3\n", "1: missing shadow radius"},
        {"view a frame 0 0 nan 10\n", "1: bad number 'nan'"},
        {"view a frame 1 2 3\n", "1: missing height"},
        {"remove window\n", "1: the window cannot be moved"},
        {"print frames\n", "1: print tree, log, frame ID, value ID KEY, offset ID, zoom ID, rows ID or controllers, "
                          "not 'frames'"},
        {"touch down 10 5 5\n", "1: unknown finger '10' (0 to 9)"},
        {"touch down x 5 5\n", "1: unknown finger 'x' (0 to 9)"},
        {"touch move 1 5 5\n", "1: move without down of finger 1"},
        {"touch down 1 5 5\ntouch down 1 6 6\n", "2: finger 1 is already down"},
        {"tick -1\n", "1: negative seconds"},
        {"tick nan\n", "1: bad number 'nan'"},
        {"tick inf\n", "1: bad number 'inf'"},
        {"tick 3601\n", "1: seconds over one hour"},
        {"key Hyper\n", "1: unknown key 'Hyper'"},
        {"app sleep\n", "1: unknown application event 'sleep'"},
        {"view a frame 0 0 9 9\ngesture wave on a\n", "2: unknown gesture 'wave'"},
        {"view a frame 0 0 9 9\nanimate 1 set a alpha 0\n", "2: unknown animation option 'set'"},
        {"view a frame 0 0 9 9\nanimate 1 :\n", "2: 'set ID ...' expected after ':'"},
        {"view a frame 0 0 9 9\nprint value a colour\n", "2: unknown key 'colour'"},
        {"button b frame 0 0 9 9 type oval\n",
         "1: bad button type 'oval' (custom, rounded, detail, infolight, infodark, add)"},
        {"button b frame 0 0 9 9 title \"x\" for pressed\n",
         "1: bad state 'pressed' (normal, highlighted, disabled, selected)"},
        {"textfield f frame 0 0 9 9 border thick\n", "1: bad border 'thick' (none, line, bezel, rounded)"},
        {"switch s frame 0 0 9 9 value 1\n", "1: unknown option 'value'"},
        {"segmented s frame 0 0 90 30 items\n", "1: missing segment titles"},
        {"segmented s frame 0 0 90 30 items \"a\" segment 1\n", "1: segment out of range '1'"},
        {"toolbar t frame 0 0 90 44 items \"a\" sparkle\n", "1: bad bar item 'sparkle' (done, cancel, edit, save, "
         "add, flexible, fixed, compose, reply, action, organize, bookmarks, search, refresh, stop, camera, trash, "
         "play, pause, rewind, forward, undo, redo)"},
        {"navbar n frame 0 0 90 44 left done\n", "1: no item on 'n'"},
        {"alert a title \"t\"\nalert a title \"u\"\n", "2: duplicate id 'a'"},
        {"alert a cancel \"c\" destructive \"d\"\n", "1: unknown alert option 'destructive'"},
        {"sheet s cancel \"c\"\nsheet s dismiss 1\n", "2: button index out of range '1'"},
        {"view v frame 0 0 9 9\nmenu item 0\n", "2: the menu shows no item 0"},
        {"menu show ghost 0 0 1 1\n", "1: unknown id 'ghost'"},
        {"scroll s frame 0 0 9 9 rate slow\n", "1: bad deceleration rate 'slow' (normal, fast)"},
        {"scroll s frame 0 0 9 9 zoom 2 1\n", "1: bad zoom limits"},
        {"scroll s frame 0 0 9 9\nview v frame 0 0 1 1\nset s zoomview v\n", "3: 'v' is not in 's'"},
        {"view v frame 0 0 1 1\nprint offset v\n", "2: 'v' is no scroll view"},
        {"table t frame 0 0 9 9 rows 2\nset t update delete 0.2\n", "2: no row 0.2 to take"},
        {"table t frame 0 0 9 9 rows 2\nset t update insert 0.5 \"x\"\n", "2: no place for row 0.5"},
        {"table t frame 0 0 9 9 rows 2\nset t update delete 0\n", "2: bad row '0' (SECTION.ROW)"},
        {"table t frame 0 0 9 9 rows 2\nset t update shuffle\n", "2: unknown update 'shuffle'"},
        {"view v frame 0 0 1 1\nprint rows v\n", "2: 'v' is no table"},
        {"picker p frame 0 0 9 9 wheel\n", "1: missing row titles"},
        {"picker p frame 0 0 9 9 wheel \"a\" select 0 1\n", "1: row out of range '1'"},
        {"textview t frame 0 0 9 9 align justify\n", "1: bad alignment 'justify' (left, center, right)"},
        {"textview t frame 0 0 9 9 select -1 0\n", "1: location out of range '-1'"},
        {"textview t frame 0 0 9 9 refuse\n", "1: missing text"},
        {"push n c\n", "1: unknown controller 'n'"},
        {"controller c\ncontroller c\n", "2: duplicate id 'c'"},
        {"view c frame 0 0 1 1\ncontroller c\n", "2: duplicate id 'c'"},
        {"controller c\nview c frame 0 0 1 1\n", "2: duplicate id 'c'"},
        {"controller c\npush c c\n", "2: 'c' is no navigation controller"},
        {"controller r\nnav n root r window\npop n\n", "3: pop refused: n shows its root: nothing popped"},
        {"controller r\nnav n root r window\npush n r\n", "3: push refused: r is on a stack already: not pushed"},
        {"controller r\nnav n root r window\ncontroller a\npush n a animated\npop n\n",
         "5: pop refused: n is sliding: popping refused"},
        {"controller r window\ncontroller a\ncontroller b\npresent r a\npresent r b\n",
         "5: present refused: r already presents a: b not presented"},
        {"controller r\ncontroller a\npresent r a\n", "3: present refused: r is not in a window: a not presented"},
        {"controller r window\ndismiss r\n", "2: dismiss refused: r presents nothing: nothing dismissed"},
        {"controller r type grid\n", "1: bad controller type 'grid' (plain, table)"},
        {"controller r window\nnav n root r\n", "2: 'r' is shown already"},
        {"controller r\nnav n root r extra\n", "2: unknown navigation option 'extra'"},
        {"controller r window\ncontroller a\npresent r a sideways\n", "3: unexpected 'sideways'"},
        {"screen connect 0 10\n", "1: screen smaller than one point"},
        {"screen connect 20000 10\n", "1: width above 16384"},
        {"view external frame 0 0 1 1\nscreen connect 100 100\n", "2: duplicate id 'external'"},
        {"screen mode 640 480\n", "1: no external screen"},
        {"screen connect 800 600\nscreen mode 1024 768\n", "2: no mode 1024 768 (modes: 800 600, 640 480)"},
        {"screen connect 800 600\nscreen disconnect\nscreen mode 640 480\n", "3: no external screen"},
        {"screen connect 800 600\nscreen mode 640\n", "2: missing height"},
        {"rotate sideways\n", "1: bad orientation 'sideways' (left, right, portrait, upsidedown, landscapeleft, "
                               "landscaperight, faceup, facedown)"},
        {"controller r\nnav n root r rotates all\n", "2: a navigation controller turns as its top controller does"},
    };
    // The checks in this loop are EXPECTs, so one failing case does not hide the ones after it.
    // Each prints its script, because all cases share the name bad.ui and the path would not tell
    // them apart.
    for (const Case& c : cases)
    {
        const std::string script = writeScript(dir.path, "bad.ui", c.script);
        const HostResult r = runHost({"ui-snapshot", script, dir.path + "/out.png"});
        EXPECT_EQ(r.status, 2) << c.script;
        // Equality rather than a search shows that nothing else is written to the error stream.
        // For the second case the full text is "zelvane: DIR/bad.ui:2: bad number 'x'" and a
        // newline, where DIR is the temporary directory.
        EXPECT_EQ(r.err, "zelvane: " + script + ":" + c.message + "\n") << c.script;
        // No picture may exist, even when the first lines of the script were good. All cases name
        // the same out.png, so a picture written by one case would make this check fail for the
        // later ones too.
        EXPECT_EQ(std::ifstream(dir.path + "/out.png").good(), false) << c.script;
    }
}

// Draws one script at both scales and checks that --scale changes the pixel size but not the tree.
// The tree is in points and must be the same text both times, while the screen of 120 by 90 gives
// 120 by 90 and then 240 by 180 pixels.
TEST(UiSnapshot, PicturesAtScalesOneAndTwoAndTheTree)
{
    pgtest::useTestFonts();
    ZV_REQUIRE_TOOL("python3-PIL");
    pgtest::TempDir dir;
    // The line starting with # must leave no trace in the output. "set in2 hidden" changes a view
    // that already exists, and the print comes after it, so both the printed line and the tree
    // must say hidden.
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
        // The line from "print frame" comes first, without indentation. The tree that --tree adds
        // follows, two spaces deeper for each level. A hidden view keeps its place in the tree,
        // and background colours are not listed, though box and in2 both have one.
        EXPECT_EQ(r.out, "in2 View in2 frame 5 5 10 10 hidden tag 7\n"
                         "Window window frame 0 0 120 90 key\n"
                         "  View box frame 10 10 50 40 alpha 0.5\n"
                         "    Label t frame 0 0 50 20\n"
                         "    View in2 frame 5 5 10 10 hidden tag 7\n");
        // The file is opened by PIL, so its size and its RGBA mode are judged by a decoder that is
        // not part of the program under test.
        const HostResult size = runProgram(
            ZV_PYTHON, {"-c", "import sys; from PIL import Image; im = Image.open(sys.argv[1]); print(im.size, im.mode)",
                        out});
        // This works for scales of one digit: '2' - '0' is 2, which makes the expected size 240 by
        // 180. A longer scale such as "10" would need real number parsing here.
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
    // The scenes combine transforms, opacity and clipping across parents and children. In the
    // first, e covers 30 to 90 across and 20 to 80 down inside d, which is only 60 by 50 and
    // clips, so just a 30 by 30 corner of e remains. That corner is then turned half transparent
    // by d's alpha and scaled with d. The scenes hold no text, so no test fonts are set up.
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
    // Numbers the files, so that the script and both pictures of one scene are not overwritten by
    // the next scene's.
    int n = 0;
    for (const char* scene : scenes)
    {
        const std::string script = writeScript(dir.path, "scene" + std::to_string(n) + ".ui", scene);
        const std::string ours = dir.path + "/ours" + std::to_string(n) + ".png";
        const std::string theirs = dir.path + "/cairo" + std::to_string(n) + ".png";
        HostResult r = runHost({"ui-snapshot", script, ours});
        // ASSERT leaves the whole test, not just this round. Without our picture the comparison
        // below has nothing to work on, and r.err holds the real reason.
        ASSERT_EQ(r.status, 0) << r.err;
        // The helper reads the very script file that was just drawn. The scene's numbers are thus
        // written in one place, and the two drawings cannot drift apart when a scene is edited.
        r = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/platform/ui/tests/redraw_scene.py", script, theirs});
        ASSERT_EQ(r.status, 0) << r.err;
        // Two renderers do not shade edge pixels alike, so this comparison takes tolerances
        // instead of asking for equal pictures. The shadow test passes the same three values for
        // its comparison with cairo.
        r = runImageDiff({ours, theirs, "--mad", "1", "--within", "24", "--share", "0.995"});
        EXPECT_EQ(r.status, 0) << scene << r.out << r.err;
        ++n;
    }
}

// Layer shadows, cast by the whole content past the views' bounds, in
// screen points whatever the transforms, faded by the views' opacity: the
// picture against the committed one and against python3-cairo's drawing of
// the same numbers (numpy's Gaussian).
TEST(UiSnapshot, LayerShadowsPastTheBounds)
{
    ZV_REQUIRE_TOOL("python3-cairo");
    ZV_REQUIRE_TOOL("python3-PIL");
    pgtest::TempDir dir;
    // The comment lines between the literals belong to C++ and not to the script; the literals
    // around them still join into one string. The tab covers 40 to 70 across and -12 to 8 down in
    // a card of 60 by 40, so it sticks out 10 points to the right and 12 above, and the shared
    // shadow has to follow that outline.
    const std::string script = writeScript(
        dir.path, "shadows.ui",
        "screen 160 120 scale 2\n"
        // A card with a tab sticking out of its top right: one shadow for
        // both, past the card's bounds.
        "view card frame 20 24 60 40 bg #F0F0F0 shadow black 0.6 4 6 5\n"
        "view tab in card frame 40 -12 30 20 bg #2060C0\n"
        // Flipped and turned: the offset stays 5 points down the screen.
        "view flipped frame 100 16 40 30 bg #C03020 scale 1 -1 shadow #000080 0.8 0 5 0\n"
        "view turned frame 104 66 30 20 bg #C0C020 rotate 90 shadow black 1 0 5 1\n"
        // Half transparent: the shadow of a view that draws nothing itself,
        // cast by its subview, fades with it.
        "view ghost frame 30 76 40 30 alpha 0.5 shadow black 1 -4 4 2\n"
        "view inner in ghost frame 5 5 30 20 bg #20A040\n"
        // Clipping to its bounds cuts the subview, not the shadow.
        "view cut frame 86 96 40 16 bg #FFFFFF clips shadow black 0.5 0 3 3\n"
        "view over in cut frame 30 4 40 40 bg #E0C020\n");
    const std::string ours = dir.path + "/shadows.png", theirs = dir.path + "/shadows-cairo.png";
    HostResult r = runHost({"ui-snapshot", script, ours});
    ASSERT_EQ(r.status, 0) << r.err;
    r = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/platform/ui/tests/redraw_scene.py", script, theirs});
    ASSERT_EQ(r.status, 0) << r.err;
    r = runImageDiff({ours, theirs, "--mad", "1", "--within", "24", "--share", "0.995"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // ZV_SOURCE_DIR is a string literal that the compiler joins with the rest, so the reference is
    // found in the source tree whatever the working directory is.
    const std::string reference = ZV_SOURCE_DIR "/tools/zelvane/tests/data/snapshots/shadows.png";
    const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
    // Only the exact value 1 asks for an update; when the variable is unset, empty or anything
    // else, the test compares. An update replaces the committed picture with this run's and then
    // leaves the test, since comparing a picture with its own copy would prove nothing.
    if (update && std::string(update) == "1")
    {
        // Both streams are opened as binary because a PNG holds arbitrary bytes, and a text stream
        // may translate line ends on some platforms.
        std::ifstream in(ours, std::ios::binary);
        std::ofstream(reference, std::ios::binary) << in.rdbuf();
        return;
    }
    // No tolerance options are passed here, unlike in the comparison with cairo, because the
    // reference was itself written by this command through the update branch above.
    r = runImageDiff({ours, reference});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

// Lets the helper write the script, runs it, and hands the printed positions back to the helper
// for judgement. The sampled times and the expected values live in the helper alone, so this test
// only carries text from one process to the next.
TEST(UiSnapshot, TimingCurvesMatchAnIndependentSolution)
{
    // The view moves from x 5 to 105 in one second on each curve; its
    // shown centre at 20 times is compared with timing_check.py's own
    // cubic-Bezier solution.
    ZV_REQUIRE_TOOL("python3");
    pgtest::TempDir dir;
    const std::string check = ZV_SOURCE_DIR "/platform/ui/tests/timing_check.py";
    for (const char* curve : {"0", "1", "2", "3"})
    {
        // In its "script" mode the helper prints a whole scene script for this curve on standard
        // output, which is saved as curve.ui below.
        HostResult r = runProgram(ZV_PYTHON, {check, "script", curve});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string script = writeScript(dir.path, "curve.ui", r.out);
        r = runHost({"ui-snapshot", script, dir.path + "/curve.png"});
        ASSERT_EQ(r.status, 0) << r.err;
        // The measured centres are in the snapshot's standard output, not in its picture. They go
        // into a file because the "check" mode takes a path, and they must be saved before r is
        // assigned again.
        const std::string values = writeScript(dir.path, "values.txt", r.out);
        r = runProgram(ZV_PYTHON, {check, "check", curve, values});
        EXPECT_EQ(r.status, 0) << "curve " << curve << ": " << r.out;
        // The count is part of the check: it shows that all 20 samples were compared, which a
        // status of 0 alone would not say.
        EXPECT_EQ(r.out, "ok 20\n");
    }
}

// Replays one script three times. Two runs stop at 0.8 s and must give the same log and the same
// picture, byte for byte; the third goes on to 2 s, when the one-second animation at the end of
// the script is over.
TEST(UiSnapshot, EventsLogAndReplayTheSame)
{
    ZV_REQUIRE_TOOL("python3-PIL");
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    // Points are logged in the coordinates of the view that gets them. The drag starts at 100 300
    // and b lies at y 220, so b logs 100 80; the tap at 20 440 is 10 10 in r. The drag's two steps
    // reach x 115 and 130, which gives the pan translations 15 and 30. Once the pan begins, b's
    // own touch is cancelled, so b never logs an end.
    const std::string script = writeScript(dir.path, "events.ui",
                                           "view a frame 0 0 320 200 bg #FF0000\n"
                                           "view b frame 0 220 320 200 bg #0000FF\n"
                                           "responder r frame 10 430 100 40 bg #CCCCCC\n"
                                           "gesture tap on a taps 2\n"
                                           "gesture pan on b\n"
                                           "tap 50 50 count 2\n"
                                           "drag 100 300 130 300 steps 2 time 0.2\n"
                                           "tap 20 440\n"
                                           "type \"h\u00e9\"\n"
                                           "key Backspace\n"
                                           "key Left ctrl shift\n"
                                           "mark \"ka\" 0 2\n"
                                           "unmark\n"
                                           "shake\n"
                                           "tick 0.3\n"
                                           "app background\n"
                                           "app foreground\n"
                                           "animate 1 curve easein : set a alpha 0.5 bg #00FF00\n");
    // The double tap holds the first tap's end back, then cancels both.
    const char* expected = "a began 50 50 taps 1\n"
                           "a began 50 50 taps 2\n"
                           "a tap ended at 50 50\n"
                           "a cancelled 50 50\n"
                           "a cancelled 50 50\n"
                           "b began 100 80 taps 1\n"
                           "b pan began translation 15 0\n"
                           "b cancelled 115 80\n"
                           "b pan changed translation 30 0\n"
                           "b pan ended translation 30 0\n"
                           "r began 10 10 taps 1\n"
                           "r ended 10 10\n"
                           "notification KeyboardWillShow begin 0 480 320 216 end 0 264 320 216 duration 0.25 curve 0\n"
                           "r first\n"
                           "r insert \"h\"\n"
                           "r insert \"\\u00E9\"\n"
                           "r delete\n"
                           "r key Left ctrl shift\n"
                           "r mark \"ka\" 0 2\n"
                           "r unmark\n"
                           "r motion began shake\n"
                           "r motion ended shake\n"
                           "notification KeyboardDidShow begin 0 480 320 216 end 0 264 320 216 duration 0.25 curve 0\n"
                           "notification ApplicationWillResignActive\n"
                           "notification ApplicationDidEnterBackground\n"
                           "notification ApplicationWillEnterForeground\n"
                           "notification ApplicationDidBecomeActive\n"
                           "a animation finished\n";
    std::string firstPng;
    for (int run = 0; run < 2; ++run)
    {
        // One name per run, so the second round cannot read the picture left by the first.
        const std::string out = dir.path + "/events" + std::to_string(run) + ".png";
        const HostResult r = runHost({"ui-snapshot", script, out, "--log", "--at", "0.8"});
        ASSERT_EQ(r.status, 0) << r.err;
        // Run at 0.8 s: the animation (from 0.3 s) has not ended.
        EXPECT_EQ(r.out, std::string(expected).substr(0, std::string(expected).rfind("a animation")));
        std::ifstream in(out, std::ios::binary);
        // Reads the file to its end, byte for byte. The extra parentheses around the first
        // iterator are needed: without them the line would declare a function named png instead of
        // a string.
        const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The first round only keeps its bytes and the second compares them. The comparison is
        // written as EXPECT_TRUE on ==, because EXPECT_EQ would print both binary files on a
        // mismatch.
        if (run == 0)
            firstPng = png;
        else
            EXPECT_TRUE(png == firstPng) << "the same script draws the same picture";
    }
    // This run starts again from the first script line and does not continue the earlier ones, so
    // the complete log is expected, now with the line for the finished animation.
    const HostResult done = runHost({"ui-snapshot", script, dir.path + "/end.png", "--log", "--at", "2"});
    EXPECT_EQ(done.out, expected);
}

// The controls' commands: every action logged, the panels' delegate calls,
// the edit menu by the responder chain, edit shortcuts and undo, and a
// secure field that never shows its text.
TEST(UiSnapshot, ControlsLogTheirActionsAndPanelsTheirCalls)
{
    // The expected tree depends on the font: the title "Root" is 46 points wide and centred in a
    // bar of 320, so its label starts at (320 - 46) / 2 = 137. Other fonts would change these
    // numbers.
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    // The drag leaves the button, which covers y 60 to 100, in two steps to y 190 and 300: the
    // first logs the exit, the second a drag outside. The tap at x 250 is past the middle of the
    // segments, 20 + 140 = 160, and picks segment 1. Menu items count from 0, so after Cut, Copy,
    // Paste and Delete the added "Shout" is item 4. Escape acts as the alert's button 0, its
    // cancel button, and the ticks around it let the alert finish appearing and leaving.
    const std::string script = writeScript(dir.path, "controls.ui",
                                           "navbar nb frame 0 0 320 44 push \"Root\" push \"Detail\"\n"
                                           "button b frame 20 60 100 40 title \"Go\"\n"
                                           "switch s frame 140 60 94 27\n"
                                           "segmented seg frame 20 110 280 44 items \"A\" \"B\" segment 0\n"
                                           "textfield f frame 20 170 200 31 text \"abc\"\n"
                                           "textfield p frame 20 210 200 31 secure text \"pw\"\n"
                                           "tap 70 80\n"
                                           "drag 70 80 70 300 steps 2\n"
                                           "tap 150 70\n"
                                           "tap 250 130\n"
                                           "tap 30 22\n"
                                           "tap 100 185\n"
                                           "key a ctrl\n"
                                           "key c ctrl\n"
                                           "menu show f 0 0 200 31 item \"Shout\" shout\n"
                                           "menu item 4\n"
                                           "tap 100 225\n"
                                           "key a ctrl\n"
                                           "key c ctrl\n"
                                           "key v ctrl\n"
                                           "type \"!\"\n"
                                           "undo\n"
                                           "key z ctrl\n"
                                           "key z ctrl shift\n"
                                           "focus none\n"
                                           "alert a title \"Delete?\" cancel \"No\" buttons \"Yes\"\n"
                                           "tick 0.3\n"
                                           "key Escape\n"
                                           "tick 0.3\n"
                                           "sheet sh title \"Pick\" cancel \"Cancel\" destructive \"Erase\"\n"
                                           "tick 0.1\n"
                                           "sheet sh dismiss 1\n"
                                           "print tree\n");
    const std::string home = dir.path + "/home";
    // The callback points ZELVANE_HOME at a path inside the temporary directory. It captures home
    // by reference, which holds because home lives until the end of the test and runHost returns
    // only with the finished result.
    const HostResult r = runHost({"ui-snapshot", script, dir.path + "/controls.png", "--log"}, nullptr,
                                 [&] { setenv("ZELVANE_HOME", home.c_str(), 1); });
    ASSERT_EQ(r.status, 0) << r.err;
    // The drag starts within a tap's time of the tap: a repeat. Ctrl+A and
    // Ctrl+C on the secure field copy nothing; Ctrl+V pastes "abc" over
    // its text, "!" is typed, two undos and a redo leave "abc" (three
    // bullets). The sheet is dismissed before its appearance ends.
    EXPECT_EQ(r.out,
        "nb pushed \"Root\"\n"
        "nb pushed \"Detail\"\n"
        "b touch down\n"
        "b touch up inside\n"
        "b touch down\n"
        "b touch down repeat\n"
        "b touch drag exit\n"
        "b touch drag outside\n"
        "b touch up outside\n"
        "s touch down\n"
        "s value changed\n"
        "s touch up inside\n"
        "seg touch down\n"
        "seg value changed\n"
        "seg touch up inside\n"
        "back touch up inside: back\n"
        "nb popped \"Detail\"\n"
        "f touch down\n"
        "f touch up inside\n"
        "notification KeyboardWillShow begin 0 480 320 216 end 0 264 320 216 duration 0.25 curve 0\n"
        "f editing did begin\n"
        "menu shown \"Cut\" \"Copy\" \"Paste\" \"Delete\" \"Shout\"\n"
        "menu hidden\n"
        "window shout\n"
        "p touch down\n"
        "p touch up inside\n"
        "f editing did end\n"
        "p editing did begin\n"
        "p editing changed\n"
        "p editing changed\n"
        "undo did undo\n"
        "undo did undo\n"
        "undo did redo\n"
        // The show cut short by the hide: its did first, at the cut.
        "notification KeyboardDidShow begin 0 480 320 216 end 0 264 320 216 duration 0.25 curve 0\n"
        "notification KeyboardWillHide begin 0 264 320 216 end 0 480 320 216 duration 0.25 curve 0\n"
        "p editing did end\n"
        "a will present\n"
        "a did present\n"
        "notification KeyboardDidHide begin 0 264 320 216 end 0 480 320 216 duration 0.25 curve 0\n"
        "button 0 touch up inside: buttonClicked\n"
        "a clicked 0\n"
        "a will dismiss 0\n"
        "a did dismiss 0\n"
        "sh will present\n"
        // Dismissed during its appearance: its did-present at the cut.
        "sh did present\n"
        "sh will dismiss 1\n"
        "sh did dismiss 1\n"
        "Window window frame 0 0 320 480 key\n"
        "  NavigationBar nb frame 0 0 320 44\n"
        "    Label frame 137 0 46 44 text \"Root\"\n"
        "  Button b frame 20 60 100 40 title \"Go\"\n"
        "  Switch s frame 140 60 94 27 on\n"
        "  SegmentedControl seg frame 20 110 280 44 segment 1\n"
        "  TextField f frame 20 170 200 31 text \"abc\"\n"
        "  TextField p frame 20 210 200 31 text \"\\u2022\\u2022\\u2022\"\n"
        "MenuWindow frame 0 0 320 480 hidden\n"
        "Window keyboard frame 0 480 320 216 hidden\n"
        "  View frame 0 0 320 216\n");
}

// A paging scroll view: a tap reaches the content at its lift, a drag
// settles on the nearer page, an animated offset and an animated zoom end
// with their calls; offsets printed on the way.
TEST(UiSnapshot, ScrollViewsPageAnimateAndZoom)
{
    pgtest::TempDir dir;
    // The drag takes the finger 200 points to the left, more than half of a 320-point page, so the
    // view settles on the second page. The prints catch it on the way at 258.602 and then at rest
    // at 320. The animated offset goes from 320 0 to 0 100 in 0.3 s, so after 0.15 s it is
    // halfway, at 160 50. Zoom scale 2 makes the 10 by 10 pic 20 by 20.
    const std::string script = writeScript(dir.path, "scroll.ui",
                                           "scroll sv frame 0 0 320 400 content 640 800 paging\n"
                                           "view page1 in sv frame 0 0 320 800 bg #FF8080\n"
                                           "view page2 in sv frame 320 0 320 800 bg #8080FF\n"
                                           "view pic in sv frame 0 0 10 10\n"
                                           "tap 100 100\n"
                                           "drag 300 100 100 100 steps 4 time 0.4\n"
                                           "tick 0.1\n"
                                           "print offset sv\n"
                                           "tick 0.5\n"
                                           "print offset sv\n"
                                           "set sv offset 0 100 animated\n"
                                           "tick 0.15\n"
                                           "print offset sv\n"
                                           "tick 0.5\n"
                                           "set sv zoom 1 3 zoomview pic zoomscale 2 animated\n"
                                           "tick 0.5\n"
                                           "print zoom sv\n"
                                           "print frame pic\n");
    const HostResult r = runHost({"ui-snapshot", script, dir.path + "/scroll.png", "--log"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line, kept;
    int scrolls = 0, zooms = 0;
    // Takes the per-frame scroll and zoom lines out of the log and counts them, so that the rest
    // can be compared as one text. Where those lines stood among the others is not checked.
    while (std::getline(lines, line))
    {
        // With a start position of 0, rfind looks only at the beginning of the line, so this is a
        // prefix test. Lines such as "sv did end scrolling animation" do not have the prefix and
        // are kept.
        if (line.rfind("sv did scroll ", 0) == 0)
            ++scrolls;
        else if (line.rfind("sv did zoom ", 0) == 0)
            ++zooms;
        else
            kept += line + "\n";
    }
    // With --log, the lines made by print commands follow the whole log, wherever the commands
    // stand in the script. The offset printed while the view was still settling therefore comes
    // after "did end zooming", and its place says nothing about its time.
    EXPECT_EQ(kept, "page1 began 100 100 taps 1\n"
                    "page1 ended 100 100\n"
                    "sv will begin dragging\n"
                    "sv did end dragging decelerate\n"
                    "sv will begin decelerating\n"
                    "sv did end decelerating\n"
                    "sv did end scrolling animation\n"
                    "sv did end zooming pic 2\n"
                    "sv offset 258.602 0 decelerating\n"
                    "sv offset 320 0\n"
                    "sv offset 160 50\n"
                    "sv zoom 2\n"
                    "pic View pic frame 0 0 20 20\n");
    // The drag's four moves, the settling's and the animation's frames
    // (0.3 s each at 60 a second), and the zoom's first frame pulling the
    // offset into the zoomed content; the zoom's frames.
    EXPECT_EQ(scrolls, 4 + 18 + 18 + 1);
    // An animation of 0.3 s at 60 frames a second makes 0.3 * 60 = 18 calls. The script's tick of
    // 0.5 s after the zoom is longer than that, so all of them are in the log. A change of
    // duration or frame rate changes this count and the sum above.
    EXPECT_EQ(zooms, 18);
}

// Seeded random batches of row and section deletions, insertions, moves
// and reloads: after each, the rows the table shows are those of
// table_updates_check.py's own list under the same batch rule.
TEST(UiSnapshot, TableUpdatesAgreeWithAPlainList)
{
    ZV_REQUIRE_TOOL("python3");
    pgtest::TempDir dir;
    const std::string check = ZV_SOURCE_DIR "/platform/controls/tests/table_updates_check.py";
    for (const char* seed : {"1", "2", "3"})
    {
        // The check call below must get the same seed and the same 150 as this one, because the
        // rows it judges come from the script made here.
        HostResult r = runProgram(ZV_PYTHON, {check, "script", seed, "150"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string script = writeScript(dir.path, "updates.ui", r.out);
        r = runHost({"ui-snapshot", script, dir.path + "/updates.png"});
        ASSERT_EQ(r.status, 0) << r.err;
        // The printed rows are the snapshot's standard output. They are saved to a file before r
        // is reused, as the helper takes them by path.
        const std::string rows = writeScript(dir.path, "rows.txt", r.out);
        r = runProgram(ZV_PYTHON, {check, "check", seed, "150", rows});
        // The text covers both the verdict and the number of batches compared. Being an EXPECT, it
        // lets the remaining seeds run when one fails, and the seed in the message is enough to
        // repeat the case.
        EXPECT_EQ(r.out, "ok 150\n") << "seed " << seed << ": " << r.err;
    }
    // A source whose counts do not match: refused, the rows kept.
    const std::string script = writeScript(dir.path, "lie.ui",
                                           "table t frame 0 0 320 480 rows 2 1\n"
                                           "set t update lie 1 delete 0.0\n"
                                           "print rows t\n");
    // The table starts with two rows in section 0 and one in section 1. Had the deletion of 0.0
    // been taken, two rows would remain; the three printed ones, with the titles of their first
    // places, show that the refusal left the table as it was. The refusal stands first because it
    // is a log line.
    const HostResult r = runHost({"ui-snapshot", script, dir.path + "/lie.png", "--log"});
    EXPECT_EQ(r.out, "t update refused 1004\n"
                     "t 0 0 \"0.0\"\n"
                     "t 0 1 \"0.1\"\n"
                     "t 1 0 \"1.0\"\n"
                     "t sections 2 rows 3 cells 3\n");
}

// A text view edited through the script: its delegate's calls in order, a
// refused edit, the caret moved by keys, the text in the tree.
TEST(UiSnapshot, TextViewsLogTheirDelegatesCalls)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    // Positions count characters from 0. The tap lands to the right of "One" and puts the caret at
    // 3, where Return inserts its newline. "#2" arrives one character at a time: the refused "#"
    // leaves text and caret alone, so "2" goes in at 4 as well. Up then moves the caret from 5,
    // one character into the second line, to 1, the same column of the first.
    const std::string script = writeScript(dir.path, "textview.ui",
                                           "textview notes frame 10 30 300 120 text \"One\" refuse \"#\"\n"
                                           "tap 200 40\n"
                                           "tick 0.3\n"
                                           "key Return\n"
                                           "type \"#2\"\n"
                                           "key Up\n"
                                           "set notes editable no\n"
                                           "print tree\n");
    const HostResult r = runHost({"ui-snapshot", script, dir.path + "/textview.png", "--log"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Setting editable to no is enough to end editing and start hiding the keyboard. No tick
    // follows, so the 0.25 s of hiding never pass: there is no KeyboardDidHide line, and the
    // keyboard window is listed without "hidden", though its frame is already the final one. In
    // the controls test ticks follow, and the same window is hidden.
    EXPECT_EQ(r.out, "notes should begin editing\n"
                     "notification KeyboardWillShow begin 0 480 320 216 end 0 264 320 216 duration 0.25 curve 0\n"
                     "notes did begin editing\n"
                     "notification KeyboardDidShow begin 0 480 320 216 end 0 264 320 216 duration 0.25 curve 0\n"
                     "notes should change 3 0 \"\\n\"\n"
                     "notes did change \"One\\n\"\n"
                     "notes did change selection 4 0\n"
                     "notes should change 4 0 \"#\" refused\n"
                     "notes should change 4 0 \"2\"\n"
                     "notes did change \"One\\n2\"\n"
                     "notes did change selection 5 0\n"
                     "notes did change selection 1 0\n"
                     "notes should end editing\n"
                     "notification KeyboardWillHide begin 0 264 320 216 end 0 480 320 216 duration 0.25 curve 0\n"
                     "notes did end editing\n"
                     "Window window frame 0 0 320 480 key\n"
                     "  TextView notes frame 10 30 300 120 content 300 56 text \"One\\n2\"\n"
                     "    TextViewContent frame 0 0 300 120\n"
                     "Window keyboard frame 0 480 320 216\n"
                     "  View frame 0 0 320 216\n");
}

// Controllers through the script: a navigation stack as the window's
// root, a push and the bar's back button, a presentation and its
// dismissal, the hooks in order and the controllers printed.
TEST(UiSnapshot, ControllersLogTheirHooksInOrder)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    // The tap at 29 42 has to land on the back button that the push brings in. The tick of 0.35 s
    // before it lets the slide end first, because a pop during a slide is refused, as one of the
    // malformed scripts shows.
    const std::string script = writeScript(dir.path, "controllers.ui",
                                           "controller list type table rows 3 title \"List\"\n"
                                           "nav n root list window\n"
                                           "controller detail title \"Detail\"\n"
                                           "label l in detail frame 10 10 100 30 text \"Hello\"\n"
                                           "push n detail animated\n"
                                           "tick 0.35\n"
                                           "print controllers\n"
                                           "tap 29 42\n"
                                           "tick 0.35\n"
                                           "controller modal style formsheet transition flip\n"
                                           "present n modal\n"
                                           "print controllers\n"
                                           "dismiss modal animated\n"
                                           "tick 0.4\n"
                                           "app memory\n");
    // "present n modal" is not animated, so its did lines need no tick and the controllers printed
    // right after it already show modal. The dismissal is animated, and its did lines wait for the
    // tick of 0.4 s.
    const HostResult r = runHost({"ui-snapshot", script, dir.path + "/controllers.png", "--log"});
    ASSERT_EQ(r.status, 0) << r.err;
    // A container's appearance hooks come before its child's: n before list each time. After the
    // pop, detail is still known to the script, so it gets the memory warning and is printed, but
    // no longer as "in n". The warning and both printed lists follow the order in which the
    // controllers were made: list, n, detail, modal.
    EXPECT_EQ(r.out, "list view did load\n"
                     "n view did load\n"
                     "n will appear\n"
                     "list will appear\n"
                     "n did appear\n"
                     "list did appear\n"
                     "detail view did load\n"
                     "n will show detail\n"
                     "list will disappear animated\n"
                     "detail will appear animated\n"
                     "list did disappear animated\n"
                     "detail did appear animated\n"
                     "n did show detail\n"
                     "back touch up inside: back\n"
                     "n will show list\n"
                     "detail will disappear animated\n"
                     "list will appear animated\n"
                     "detail did disappear animated\n"
                     "list did appear animated\n"
                     "n did show list\n"
                     "n will disappear\n"
                     "list will disappear\n"
                     "modal view did load\n"
                     "modal will appear\n"
                     "n did disappear\n"
                     "list did disappear\n"
                     "modal did appear\n"
                     "n will appear animated\n"
                     "list will appear animated\n"
                     "modal will disappear animated\n"
                     "modal did disappear animated\n"
                     "n did appear animated\n"
                     "list did appear animated\n"
                     "notification ApplicationDidReceiveMemoryWarning\n"
                     "list memory warning\n"
                     "n memory warning\n"
                     "detail memory warning\n"
                     "modal memory warning\n"
                     "window root n\n"
                     "list TableViewController hidden in n title \"List\"\n"
                     "n NavigationController shown stack list detail\n"
                     "detail ViewController shown in n title \"Detail\"\n"
                     "window root n\n"
                     "list TableViewController hidden in n title \"List\"\n"
                     "n NavigationController hidden stack list presents modal\n"
                     "detail ViewController hidden title \"Detail\"\n"
                     "modal ViewController shown\n");
}

// The device turned: refused by a portrait-only controller (only the
// device's notification); a controller that turns, shown next, follows the
// device at once; then turned again, with the status bar's notifications
// and the rotation calls; the root view turned beside the bar.
TEST(UiSnapshot, RotationTurnsTheRootViewWhenAllowed)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    // Device and interface directions have mirrored names: a device turned to landscaperight gives
    // an interface in landscapeleft, and the other way round. The controller named fixed states no
    // orientations and so stays upright, which leaves the first turn pending until free takes over
    // the window.
    const std::string script = writeScript(dir.path, "rotate.ui",
                                           "controller fixed window\n"
                                           "rotate right\n"
                                           "controller free rotates landscape window\n"
                                           "rotate landscapeleft\n"
                                           "tick 0.3\n"
                                           "print frame free\n");
    const HostResult r = runHost({"ui-snapshot", script, dir.path + "/rotate.png", "--log"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The will-change lines of the status bar carry the new state and the did-change lines the old
    // one, so the first turn ends with portrait and 0 0 320 20. Both "did rotate" lines come at
    // the end, because no time passes between the turns and the one tick finishes both. Frames
    // stay in the window's upright coordinates: the bar ends up at x 0 to 20, so the root view
    // starts at 20 and is 320 - 20 = 300 wide.
    EXPECT_EQ(r.out, "fixed view did load\n"
                     "fixed will appear\n"
                     "fixed did appear\n"
                     "notification DeviceOrientationDidChange landscaperight\n"
                     "fixed will disappear\n"
                     "free view did load\n"
                     "free will appear\n"
                     "fixed did disappear\n"
                     "free did appear\n"
                     "notification WillChangeStatusBarOrientationNotification landscapeleft\n"
                     "notification WillChangeStatusBarFrameNotification 300 0 20 480\n"
                     "free will rotate to landscapeleft duration 0.3\n"
                     "free will animate rotation to landscapeleft\n"
                     "notification DidChangeStatusBarOrientationNotification portrait\n"
                     "notification DidChangeStatusBarFrameNotification 0 0 320 20\n"
                     "notification DeviceOrientationDidChange landscapeleft\n"
                     "notification WillChangeStatusBarOrientationNotification landscaperight\n"
                     "notification WillChangeStatusBarFrameNotification 0 0 20 480\n"
                     "free will rotate to landscaperight duration 0.3\n"
                     "free will animate rotation to landscaperight\n"
                     "notification DidChangeStatusBarOrientationNotification landscapeleft\n"
                     "notification DidChangeStatusBarFrameNotification 300 0 20 480\n"
                     "free did rotate from portrait\n"
                     "free did rotate from landscapeleft\n"
                     "free View free frame 20 0 300 480\n");
}

// An external screen: its window composited into its own picture, which
// --screen 1 writes; the main screen's picture without it.
TEST(UiSnapshot, ExternalScreenHasItsOwnPicture)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    // The red view is made once, before the screen is disconnected and connected again. The
    // picture therefore also shows that the content of the external window outlives the
    // disconnection.
    const std::string script = writeScript(dir.path, "tv.ui",
                                           "screen connect 1024 768\n"
                                           "view red in external frame 100 100 200 100 bg #FF0000\n"
                                           "screen disconnect\n"
                                           "screen connect 1024 768\n");
    HostResult r = runHost({"ui-snapshot", script, dir.path + "/tv.png", "--log", "--screen", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "notification ScreenDidConnect 1024 768 scale 1\n"
                     "notification ScreenDidDisconnect\n"
                     "notification ScreenDidConnect 1024 768 scale 1\n");
    pg::ImageRef tv = pf::test::readPng(dir.path + "/tv.png");
    // The reference must be tested before it is used, since the lines below dereference it.
    ASSERT_TRUE(tv);
    EXPECT_EQ(tv->width(), 1024);
    // Pixels read as alpha, red, green, blue, from the highest byte down. The red view covers x
    // 100 to 300 and y 100 to 200, so 150 150 lies inside it, while 50 50 shows the white ground.
    EXPECT_EQ(tv->pixel(150, 150), 0xFFFF0000u);
    EXPECT_EQ(tv->pixel(50, 50), 0xFFFFFFFFu);
    r = runHost({"ui-snapshot", script, dir.path + "/main.png"});
    ASSERT_EQ(r.status, 0) << r.err;
    pg::ImageRef main = pf::test::readPng(dir.path + "/main.png");
    ASSERT_TRUE(main);
    EXPECT_EQ(main->width(), 320);
    // This is the point that is red on the external screen. White here shows that the external
    // window is not drawn into the main picture, which keeps its default width of 320.
    EXPECT_EQ(main->pixel(150, 150), 0xFFFFFFFFu);
    // A mode of 640 x 480 pixels: the screen's picture and its window follow.
    const std::string vga = writeScript(dir.path, "vga.ui",
                                        "screen connect 1024 768\n"
                                        "view red in external frame 500 400 100 50 bg #FF0000\n"
                                        "screen mode 640 480\n"
                                        "view blue in external frame 600 440 40 40 bg #0000FF\n"
                                        "screen mode 640 480\n");
    // The red view was placed before the mode changed and must keep its position. The blue one,
    // made afterwards, ends at 600 + 40 = 640 and 440 + 40 = 480, right in the corner of the new
    // mode.
    r = runHost({"ui-snapshot", vga, dir.path + "/vga.png", "--log", "--screen", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The script asks for 640 by 480 twice, but only one mode notification is expected: choosing
    // the mode already in use is accepted and announces nothing.
    EXPECT_EQ(r.out, "notification ScreenDidConnect 1024 768 scale 1\n"
                     "notification ScreenModeDidChange 640 480 scale 1\n");
    pg::ImageRef small = pf::test::readPng(dir.path + "/vga.png");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width(), 640);
    EXPECT_EQ(small->height(), 480);
    EXPECT_EQ(small->pixel(550, 420), 0xFFFF0000u);
    EXPECT_EQ(small->pixel(620, 460), 0xFF0000FFu);
    // A script with one empty line is valid, so this failure comes only when screen 1 is wanted
    // and no external screen was connected. The message names the picture and gives no line
    // number, as no script line is at fault.
    r = runHost({"ui-snapshot", writeScript(dir.path, "none.ui", "\n"), dir.path + "/none.png", "--screen", "1"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "zelvane: " + dir.path + "/none.png: the script left no screen 1\n");
}

// A two-wheel picker of sizes and units: a drag settles the sizes' wheel
// on "12.5", a tap selects "cm", selecting by code tells nobody.
TEST(UiSnapshot, PickerWheelsSettleOnRows)
{
    pgtest::TempDir dir;
    // The finger goes up from y 372, the middle of the picker (264 + 108), to 240, which is 132
    // points. The later tap at y 416 is 44 below the middle and picks the next row. Both fit rows
    // 44 points apart: 132 / 44 = 3, the index of "12.5". The x positions 80 and 240 choose the
    // left and the right wheel.
    const std::string script = writeScript(dir.path, "picker.ui",
                                           "picker p frame 0 264 320 216 wheel \"10\" \"11\" \"12\" \"12.5\" "
                                           "\"13\" wheel \"pt\" \"cm\" indicator\n"
                                           "touch down 0 80 372\n"
                                           "touch move 0 80 320\n"
                                           "touch move 0 80 240\n"
                                           "tick 0.2\n"
                                           "touch up 0 80 240\n"
                                           "tick 0.3\n"
                                           "tap 240 416\n"
                                           "tick 0.3\n"
                                           "set p select 0 0 animated\n"
                                           "tick 0.3\n"
                                           "print frame p\n");
    const HostResult r = runHost({"ui-snapshot", script, dir.path + "/picker.png", "--log"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The log gives the row first and then the wheel: "3 0" is row 3 of wheel 0. The script's
    // "select 0 0" takes them the other way round, wheel before row. That command leaves no line
    // in the log, and its effect shows only in the printed selection, where wheel 0 is back at row
    // 0 and wheel 1 still at row 1.
    EXPECT_EQ(r.out, "p did select 3 0 \"12.5\"\n"
                     "p did select 1 1 \"cm\"\n"
                     "p PickerView p frame 0 264 320 216 selected 0 1\n");
}

// Checks the drawn pixels in the middle of a movement, where the timing test checks only printed
// positions. The helper supplies the progress of the curve at the given time, and four pixels
// around the square's edges show whether it was drawn there.
TEST(UiSnapshot, MidAnimationPixelsSitWhereTheCurvesPutThem)
{
    // A 10-point square moves from x 0 to x 100 (its left edge) in one
    // second; at 0.3 s and 0.6 s its left edge is where the curve's own
    // solution puts it.
    ZV_REQUIRE_TOOL("python3-PIL");
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    const std::string check = ZV_SOURCE_DIR "/platform/ui/tests/timing_check.py";
    for (const char* curve : {"0", "1", "2"})
        for (const char* at : {"0.3", "0.6"})
        {
            // Moving the center from x 5 to 105 takes the left edge of the 10-point square from 0
            // to 100, while y stays at 10. The script has no tick; --at alone brings the clock to
            // the moment to be drawn.
            const std::string script =
                writeScript(dir.path, "move.ui",
                            std::string("screen 120 20\nview v frame 0 5 10 10 bg #0000FF\nanimate 1 curve ") + curve +
                                " : set v center 105 10\n");
            const std::string png = dir.path + "/move.png";
            HostResult r = runHost({"ui-snapshot", script, png, "--at", at});
            ASSERT_EQ(r.status, 0) << r.err;
            r = runProgram(ZV_PYTHON, {check, "progress", curve, at});
            ASSERT_EQ(r.status, 0) << r.err;
            // The helper prints the progress as a fraction of the whole way, and the way is 100
            // points, which at scale 1 are pixels. std::stod stops at the newline after the
            // number.
            const double left = 100 * std::stod(r.out);
            // The first and last pixels wholly inside the square, and the
            // nearest ones wholly outside it.
            const std::string probe =
                "from PIL import Image\n"
                "im = Image.open('" + png + "').convert('RGB')\n"
                "import sys\n"
                "for x in sys.argv[1:]: print(im.getpixel((int(x), 10)))\n";
            // Pixels that the square covers only partly are left out, because their colour is a
            // blend. With a left edge at 30.4 the square covers 30.4 to 40.4: first is 31 and last
            // is 39, and the outer probes are 29 and 41. Pixels 30 and 40 are the blended ones.
            // With a whole number such as 50 the four become 50, 59, 49 and 60.
            const int first = int(std::ceil(left)), last = int(std::floor(left)) + 9;
            // The order of the arguments is the order of the expected lines: two pixels inside,
            // then one to the left and one to the right. Row 10 runs through the square, which
            // covers y 5 to 15, so only x decides. The right probe is at most 100 + 10 = 110 and
            // stays within the 120-point screen.
            r = runProgram(ZV_PYTHON, {"-c", probe, std::to_string(first), std::to_string(last),
                                       std::to_string(int(std::floor(left)) - 1), std::to_string(first + 10)});
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.out, "(0, 0, 255)\n(0, 0, 255)\n(255, 255, 255)\n(255, 255, 255)\n")
                << "curve " << curve << " at " << at << ": left edge " << left;
        }
}

} // namespace ui_snapshot_test

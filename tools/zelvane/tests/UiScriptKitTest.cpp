// The kit in UI scripts: malformed kit lines, a picture of every drawing
// helper, panel and indicator against committed references, and the log of
// the kit's alerts, sheets, hint, overlay and drag and drop.
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/tests/PgTestSupport.h"

namespace ui_script_kit_test {

// Puts the script text into a file in the test's temporary directory and returns the path, which
// each test hands to runHost and the malformed-line test also expects back inside the error
// message. A second call with the same name replaces the earlier text, because an output stream
// opened this way truncates the file.
std::string writeScript(const std::string& dir, const std::string& name, const std::string& text)
{
    const std::string path = dir + "/" + name;
    // The unnamed stream lives until the end of this statement, where its destructor flushes and
    // closes the file. So the whole text is on disk before the path is returned and a run opens
    // it.
    std::ofstream(path) << text;
    return path;
}

TEST(UiScriptKit, MalformedKitLinesEndWithOneLine)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    // A new case is just another pair in this table; the loop below takes its length from the
    // array. Several pairs sit on the edge of a check: 4294967296 is 2^32, which cut to 32 bits
    // would read as 0, and -1 would wrap to 4294967295, so both must be refused before any
    // narrowing. "#12345" has the wrong length, while "#12345G" has the right length but a
    // character that is no hex digit, and their messages differ.
    struct Case
    {
        const char* script;
        // Starts with the line number and leaves out the final newline, which the comparison adds.
        // "1: missing kit command" thus becomes "zelvane: DIR/bad.ui:1: missing kit command" plus
        // a newline, where DIR is the temporary directory.
        const char* message; // after "zelvane: SCRIPT:"
    } cases[] = {
        {"kit\n", "1: missing kit command"},
        {"kit frobnicate\n", "1: unknown kit command 'frobnicate'"},
        {"kit draw d frame 0 0 10 10 star\n", "1: bad helper 'star' (roundedrect, smoothedrect, triangledown, triangleright, gloss, "
                                                     "gradient, marker, greenmarker, checkered, text, shadowed)"},
        {"kit draw d frame 0 0 10 10 smoothedrect 70000\n", "1: radius out of range '70000'"},
        {"kit draw d frame 0 0 10 10 roundedrect 4\n", "1: missing oval height"},
        {"kit draw d frame 0 0 10 10 checkered sparkle\n", "1: unknown option 'sparkle'"},
        {"kit panel p frame 0 0 10 10 color nocolour\n", "1: bad colour 'nocolour'"},
        {"kit alert a title \"T\" message\n", "1: missing text"},
        {"kit sheet s message \"no\"\n", "1: unknown kit sheet option 'message'"},
        {"kit alert a\nkit alert a\n", "2: duplicate id 'a'"},
        {"kit hint \"x\" 10 10\n", "1: 'at X Y' expected"},
        {"kit hint \"x\" at 10 10 pin 3\n", "1: pin type out of range '3'"},
        {"kit overlay present\n", "1: no overlay yet: 'kit overlay on VIEW' first"},
        {"kit overlay on ghost\n", "1: unknown id 'ghost'"},
        {"view v frame 0 0 10 10\nkit overlay on v\nkit overlay on v\n", "3: an overlay exists already"},
        {"kit droptarget window candrop yes\n", "1: no drag and drop yet: 'kit dragdrop on VIEW' first"},
        {"kit dragdrop on window\n", "1: the window cannot take part in drag and drop"},
        {"view v frame 0 0 10 10\nkit dragdrop on v reserved 9\n", "2: reserved count out of range '9'"},
        {"view v frame 0 0 10 10\nkit dragdrop on v\nkit droptarget v candrop maybe\n",
         "3: bad yes or no 'maybe' (no, yes)"},
        {"view v frame 0 0 10 10\nkit dragdrop on v\nkit draggable v extra\n", "3: unexpected 'extra'"},
        {"view v frame 0 0 10 10\nkit dragdrop on v\nkit draggable v\nkit draggable v\n", "4: 'v' is draggable already"},
        {"kit fontpicker f frame 0 0 320 216 \"Arial\" 4294967296\n", "1: size value out of range '4294967296'"},
        {"kit fontpicker f frame 0 0 320 216 \"Arial\" -1\n", "1: size value out of range '-1'"},
        {"kit colorpicker c frame 0 0 320 480 0 \"Auto\" #12345\n", "1: bad colour '#12345' (#RRGGBB or #RRGGBBAA)"},
        {"kit colorpicker c frame 0 0 320 480 0 \"Auto\" #12345G\n", "1: bad colour '#12345G'"},
        {"kit aligndrag a frame 0 0 300 150 \"Abc\" style 3\n", "1: bad style '3' (2, 4, 6)"},
        {"kit aligndrag a frame 0 0 300 150 \"Abc\" align 4 0\n", "1: horizontal alignment out of range '4'"},
        {"kit button b frame 0 0 80 40 press \"Go\"\n", "1: bad button kind 'press' (push, toggle)"},
        {"kit popupview p frame 0 0 320 480 300\n", "1: missing dialog height"},
        {"kit popupview p frame 0 0 320 480 300 -5\n", "1: negative dialog height"},
        {"kit finder f frame 0 0 320 44 hide sideways\n", "1: bad hiding 'sideways' (animated, now, fade)"},
        {"kit finder f frame 0 0 320 44 below ghost\n", "1: unknown id 'ghost'"},
        {"kit finder f frame 0 0 320 44 keyboard maybe\n",
         "1: bad keyboard answer 'maybe' (yes, noshow, nohide, no)"},
        {"kit slidepanel s frame 0 380 320 100 slide\n", "1: unknown option 'slide'"},
    };
    for (const Case& c : cases)
    {
        // Each case overwrites the same bad.ui, so the runs must follow one another, and a case
        // has to be run before the next one is written.
        const std::string script = writeScript(dir.path, "bad.ui", c.script);
        const HostResult r = runHost({"ui-snapshot", script, dir.path + "/out.png"});
        // EXPECT instead of ASSERT lets the remaining cases run after a mismatch, and streaming
        // the script text shows which case it was, since all of them share one file name.
        EXPECT_EQ(r.status, 2) << c.script;
        // Compares the whole error output, not a part of it, so a second line, a missing newline
        // or a changed word fails the case.
        EXPECT_EQ(r.err, "zelvane: " + script + ":" + c.message + "\n") << c.script;
    }
}

// Draws one scene at scale 1 and at scale 2 and compares each picture with its own committed
// reference. With ZV_UPDATE_SNAPSHOTS set to 1 it rewrites the references instead. Any change to
// the scene below alters both pictures, so both references have to be renewed with it.
TEST(UiScriptKit, HelpersPanelsAndIndicatorsPicture)
{
    ZV_REQUIRE_TOOL(ZV_PYTHON);
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    // The items inside "back" have frames that do not overlap, so a difference in the picture can
    // be traced to one helper. The spinner is the exception by design of the script: it is placed
    // in "ind" and drawn over its background.
    const std::string script =
        writeScript(dir.path, "kit.ui",
                    "view back frame 0 0 320 480 bg #5a6e8c\n"
                    "kit draw r in back frame 10 10 90 50 roundedrect 16 10\n"
                    "kit draw s in back frame 115 10 90 50 smoothedrect 12 fill #d04020\n"
                    "kit draw td in back frame 220 10 40 30 triangledown 5 fill white\n"
                    "kit draw tr in back frame 270 10 30 40 triangleright 5 fill white\n"
                    "kit draw g in back frame 10 70 120 44 gloss 8 0.8 0.2 fill #2050a0\n"
                    "kit draw gr in back frame 140 70 60 44 gradient #f0f0f0 #303030\n"
                    "kit draw m in back frame 210 70 26 46 marker 20\n"
                    "kit draw gm in back frame 240 70 26 26 greenmarker\n"
                    "kit draw c in back frame 270 70 40 40 checkered\n"
                    "kit draw t in back frame 10 124 150 24 text \"Kit text\"\n"
                    "kit draw sh in back frame 170 124 150 25 shadowed \"Shadowed\"\n"
                    "kit panel p in back frame 10 160 300 90\n"
                    "kit progressbar pb in back frame 30 260 260 25 value 0.6\n"
                    "kit indicators ind in back frame 10 300 300 170 bg #e8e8e8 offset 0.25 size 0.5 shown\n"
                    "kit spinnerview sp in ind frame 100 40 100 90\n");
    // The scale is kept as text because it serves both as the command line argument and as part of
    // the file names, such as kit-2x.png.
    for (const char* scale : {"1", "2"})
    {
        const std::string out = dir.path + "/kit-" + scale + "x.png";
        const HostResult r = runHost({"ui-snapshot", script, out, "--scale", scale});
        // Ends the test if the run failed. This has to come before the update branch, or a missing
        // or half-made picture could be copied over a good reference.
        ASSERT_EQ(r.status, 0) << r.err;
        // Built from the source directory, not the temporary one, so the update branch writes
        // straight into the checked-in files.
        const std::string reference =
            std::string(ZV_SOURCE_DIR) + "/tools/zelvane/tests/data/snapshots/kit-" + scale + "x.png";
        const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
        // getenv returns null for an unset variable, and building a std::string from null is
        // undefined, so the pointer is tested first. Other values, such as "0" or "yes", leave the
        // comparison on.
        if (update && std::string(update) == "1")
        {
            // Both streams are binary, since text mode may translate line ends on some platforms
            // and would spoil the PNG data.
            std::ifstream in(out, std::ios::binary);
            std::ofstream(reference, std::ios::binary) << in.rdbuf();
            // Skips the comparison, so in update mode the test checks that the runs succeed but
            // says nothing about how the pictures look.
            continue;
        }
        const HostResult same = runImageDiff({out, reference});
        // A difference at scale 1 does not stop the loop, so one run reports on both scales.
        EXPECT_EQ(same.status, 0) << scale << "x: " << same.out << same.err;
    }
}

// Plays the controls one after another in a single script and compares the complete log, so order
// counts as well as content. The taps at (50, 30) and (140, 30) are the middles of the two button
// frames. The pickers come after them because their frames span 320 x 480 and would lie over the
// controls.
TEST(UiScriptKit, ColourPickerButtonAndAlignmentLog)
{
    pgtest::useTestFonts();
    // The drag starts 20 right of and 15 below the corner of the frame at (10, 100), and ends 220
    // right and 105 below it. That takes the alignment from 0 0 to 2 2. The picked swatch was
    // given as #00FF00 and is logged as #00FF00FF, with the opaque alpha added.
    pgtest::TempDir dir;
    // The picker's dialog sits at (3, 105); its second swatch's middle at
    // (122, 154). The sample rests at the well's top left and is dragged to
    // its bottom right.
    const std::string script = writeScript(dir.path, "dialogs.ui",
                                           "kit button b frame 10 10 80 40 toggle \"Bold\"\n"
                                           "tap 50 30\n"
                                           "tap 50 30\n"
                                           "tick 1\n"
                                           "kit button p frame 100 10 80 40 push \"Go\"\n"
                                           "tap 140 30\n"
                                           "kit aligndrag a frame 10 100 300 150 \"Abc\" align 0 0\n"
                                           "tick 1\n"
                                           "drag 30 115 230 205 steps 40 time 0.4\n"
                                           "tick 1\n"
                                           "kit colorpicker c frame 0 0 320 480 0 \"Automatic\" #FF0000 #00FF00 #0000FF #FFFF00\n"
                                           "tick 1\n"
                                           "tap 122 154\n"
                                           "tick 1\n"
                                           "kit colorpicker d frame 0 0 320 480 9 \"Automatic\" #FF0000\n"
                                           "tick 1\n"
                                           "tap 160 470\n");
    const HostResult r = runHost({"ui-snapshot", script, dir.path + "/dialogs.png", "--log"});
    // Checked before the log, so that a failed run shows its error message instead of a long text
    // difference.
    ASSERT_EQ(r.status, 0) << r.err;
    // The script logs every control event too: the toggle reports on
    // touch-down, the push button after touch-up inside.
    EXPECT_EQ(r.out, "b touch down: touchDown\n"
                     "b on\n"
                     "b touch up inside: touchUpInside\n"
                     "b touch down: touchDown\n"
                     "b off\n"
                     "b touch up inside: touchUpInside\n"
                     "p touch down: touchDown\n"
                     "p touch up inside: touchUpInside\n"
                     "p pressed\n"
                     "a alignment 2 2\n"
                     "c picked #00FF00FF\n"
                     "d cancelled\n");
}

// The ids "yes" and "no" are views here: "yes" covers x 0 to 160 and "no" x 160 to 320, both from
// y 200 to 400. The first finger goes (60, 250), (200, 250), (80, 300), which is yes, no, yes, and
// the second goes to (250, 300) in no.
TEST(UiScriptKit, AlertsHintOverlayAndDragAndDropLog)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    // Touching (50, 50) is (30, 30) inside "src", whose origin is (20, 20). Once a drag starts,
    // the views' own touches are cancelled, so the log shows them began and cancelled but not
    // ended. The second drag begins at the same point, which works because a drop leaves "src" in
    // its place.
    const std::string script = writeScript(
        dir.path, "events.ui",
        "view board frame 0 0 320 480\n"
        "view src in board frame 20 20 60 60 bg #c03030\n"
        "view yes in board frame 0 200 160 200 bg #30c030\n"
        "view no in board frame 160 200 160 200 bg #3030c0\n"
        "kit dragdrop on board\n"
        "kit droptarget yes candrop yes\n"
        "kit droptarget no candrop no\n"
        "kit draggable src\n"
        "touch down 0 50 50\n"
        "touch move 0 60 250\n"
        "touch move 0 200 250\n"
        "touch move 0 80 300\n"
        "touch up 0 80 300\n"
        "touch down 0 50 50\n"
        "touch move 0 250 300\n"
        "touch up 0 250 300\n"
        "tick 1\n"
        "kit hint \"Drop here\" at 160 190 pin 1\n"
        "tick 0.2\n"
        "tap 160 160\n"
        "kit overlay on board delay 0.1\n"
        "kit overlay present animated\n"
        "tick 0.5\n"
        "kit overlay dismiss animated\n"
        "tick 0.5\n"
        "kit alert a title \"Saved\" cancel \"OK\" buttons \"Open\"\n"
        "tick 0.3\n"
        "app background\n"
        "app foreground\n"
        "kit sheet s title \"Share\" cancel \"Cancel\" buttons \"Mail\"\n"
        "tick 0.3\n"
        "app background\n");
    // In the expected log the cancel button is number 0 in the alert but 1 in the sheet. The
    // application is brought to the foreground between the two, so that going to the background a
    // second time can answer the sheet.
    const HostResult r = runHost({"ui-snapshot", script, dir.path + "/events.png", "--log"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The first drag enters the accepting target, leaves it for the refusing
    // one and drops on the accepting one; the second ends over the
    // refusing one. The alert and the sheet are answered with cancel when
    // the application goes to the background.
    EXPECT_EQ(r.out,
              "src began 30 30 taps 1\n"
              "board began 50 50 taps 1\n"
              "src drag view shown\n"
              "src drop disabled\n"
              "src cancelled 30 30\n"
              "board cancelled 50 50\n"
              "dragdrop started\n"
              "yes drag entered\n"
              "src drop enabled\n"
              "yes drag left\n"
              "no drag entered\n"
              "src drop disabled\n"
              "no drag left\n"
              "yes drag entered\n"
              "src drop enabled\n"
              "yes drag dropped\n"
              "src drag finished dropped\n"
              "dragdrop finished\n"
              "src began 30 30 taps 1\n"
              "board began 50 50 taps 1\n"
              "src drag view shown\n"
              "src drop disabled\n"
              "src cancelled 30 30\n"
              "board cancelled 50 50\n"
              "dragdrop started\n"
              "no drag entered\n"
              "no drag canceled\n"
              "src drag finished not dropped\n"
              "dragdrop finished\n"
              "hint1 tapped\n"
              "overlay should dismiss yes\n"
              "overlay will dismiss\n"
              "overlay did dismiss finished\n"
              "notification ApplicationWillResignActive\n"
              "notification ApplicationDidEnterBackground\n"
              "a clicked 0\n"
              "a will dismiss 0\n"
              "a did dismiss 0\n"
              "notification ApplicationWillEnterForeground\n"
              "notification ApplicationDidBecomeActive\n"
              "notification ApplicationWillResignActive\n"
              "notification ApplicationDidEnterBackground\n"
              "s clicked 1\n"
              "s will dismiss 1\n"
              "s did dismiss 1\n");
}

// Follows two find bars, two popup views and a sliding panel through showing, use and hiding. The
// popup frame covers x 58 to 258 and y 190 to 290, so (160, 240) is inside and (10, 10) outside.
// The second popup ends by its "done" option without a tap.
TEST(UiScriptKit, FinderPopupViewAndSlidingPanelLog)
{
    pgtest::useTestFonts();
    // The ticks of 1 second outlast the keyboard's 0.25 second animation, so its closing
    // notification is in the log before the next step. No tick stands between the refused hiding
    // of "g" and the one that works, so the log gap between them is empty.
    pgtest::TempDir dir;
    // The find bar slides from under the bar (ending at y 63: its arrows'
    // middles at (23, 88) and (297, 88)); typed text is searched on Return,
    // the arrows then work. A bar whose delegate keeps the keyboard cannot
    // hide. The popup view's 200 x 100 frame sits at (58, 190): a tap inside
    // does nothing, one outside cancels.
    const std::string script = writeScript(dir.path, "finder.ui",
                                           "view bar frame 0 20 320 44 bg #203040\n"
                                           "kit finder f frame 0 0 320 44 below bar\n"
                                           "tick 1\n"
                                           "type \"abc\"\n"
                                           "tap 297 88\n"
                                           "key Return\n"
                                           "tap 297 88\n"
                                           "tap 23 88\n"
                                           "set f hide animated\n"
                                           "tick 1\n"
                                           "kit finder g frame 0 0 320 44 fade keyboard nohide\n"
                                           "tick 1\n"
                                           "set g hide fade\n"
                                           "set g keyboard yes hide now\n"
                                           "kit popupview p frame 0 0 320 480 200 100\n"
                                           "tick 1\n"
                                           "tap 160 240\n"
                                           "tap 10 10\n"
                                           "kit popupview q frame 0 0 320 480 200 100 done\n"
                                           "kit slidepanel s frame 0 380 320 100 show\n"
                                           "tick 1\n"
                                           "set s hide\n"
                                           "tick 1\n");
    const HostResult r = runHost({"ui-snapshot", script, dir.path + "/finder.png", "--log"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The arrow pressed before the search reports nothing; the faded bar
    // says nothing before it is shown and nothing while its delegate keeps
    // the keyboard; hiding at once has finished before the keyboard has.
    const std::string showKeyboard =
        "notification KeyboardWillShow begin 0 480 320 216 end 0 264 320 216 duration 0.25 curve 0\n"
        "notification KeyboardDidShow begin 0 480 320 216 end 0 264 320 216 duration 0.25 curve 0\n";
    // The showing move reversed: the 216-point keyboard goes from y 264, which is 480 - 216, back
    // to y 480 below the screen.
    const std::string willHideKeyboard =
        "notification KeyboardWillHide begin 0 264 320 216 end 0 480 320 216 duration 0.25 curve 0\n";
    // Kept apart from the will-hide text because the bar's own lines fall between the two, whereas
    // the two showing notifications follow each other directly and fit in one string.
    const std::string didHideKeyboard =
        "notification KeyboardDidHide begin 0 264 320 216 end 0 480 320 216 duration 0.25 curve 0\n";
    // Neighbouring literals are joined before any + is applied, and each + needs a std::string on
    // one side, which the keyboard strings provide. Typing "abc" gives three editing lines, one
    // per letter. "f" reports hidden after the keyboard has finished, "g" before it.
    EXPECT_EQ(r.out, "f will show\n" + showKeyboard + "f shown\n" +
                         "search field editing changed: changed\n"
                         "search field editing changed: changed\n"
                         "search field editing changed: changed\n"
                         "f search \"abc\"\n"
                         "Button touch up inside: press\n"
                         "f next\n"
                         "Button touch up inside: press\n"
                         "f previous\n" +
                         willHideKeyboard + "f will hide\n" + didHideKeyboard + "f hidden\n" + showKeyboard +
                         "g shown\n" + willHideKeyboard + "g will hide\n"
                         "g hidden\n" +
                         didHideKeyboard +
                         "p cancelled\n"
                         "q done\n"
                         "s shown\n"
                         "s hidden\n");
}

} // namespace ui_script_kit_test

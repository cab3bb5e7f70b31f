// The toolbox's paragraph, alignment, border and arrangement pages in UI
// scripts: malformed lines end with one line; scripts tap and drag on each
// page and the recording owners log what they were told; the pages'
// pictures against the project's references.
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/graphics/tests/PgTestSupport.h"

namespace ui_script_paragraph_pages_test {

// Returns the path so a caller can pass it straight to the host. Writing to a name that exists
// replaces its contents, which lets a loop reuse one file name for each of its cases.
std::string writeScript(const std::string& dir, const std::string& name, const std::string& text)
{
    const std::string path = dir + "/" + name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a host run opens it.
    std::ofstream(path) << text;
    return path;
}

const char* const kToolbar = "screen 320 480\nview back frame 0 0 320 480 bg #e0e0e0\n"
                             "kit command 4 plain \"Undo\" 3 0\n"
                             "kit toolbar tb in back frame 0 436 320 44 items 4\n";

// Each case is a whole script whose last line is the bad one. The number that starts its message
// is that line's place in the full script, so a case that first makes a view expects "2:" and one
// built on kToolbar expects "5:".
TEST(UiScriptParagraphPages, MalformedLinesEndWithOneLine)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    struct Case
    {
        // A string rather than a char pointer, because some cases are joined to kToolbar at run
        // time and the row has to own the result.
        std::string script;
        const char* message; // after "zelvane: SCRIPT:"
    } cases[] = {
        {"kit owner tablecloth\n", "1: bad owner kind 'tablecloth' (font, shape, paragraph, alignment, border, arrangement)"},
        {"kit owner paragraph v 1\n", "1: 'h' expected"},
        {"kit owner paragraph h 4\n", "1: horizontal alignment out of range '4'"},
        {"kit owner paragraph h 1 v 3\n", "1: vertical alignment out of range '3'"},
        {"kit owner paragraph h 1 bullets 5\n", "1: bullet type out of range '5'"},
        {"kit owner paragraph h 1 setters some\n", "1: bad setters 'some' (both, alignments, horizontal, none)"},
        {"kit owner paragraph h 1 vertical maybe\n", "1: unexpected 'maybe'"},
        {"kit owner alignment h 1 v 1\n", "1: 'wrap' expected"},
        {"kit owner border rows yes columns no edges 1 1 1\n", "1: missing border style"},
        {"kit owner border rows yes edges 1 1 1 1\n", "1: 'columns' expected"},
        {"kit owner border rows yes columns no edges 1 1 1 x\n", "1: bad number 'x'"},
        {"kit owner border none 1\n", "1: unexpected '1'"},
        {"kit owner arrangement count 5 z -2\n", "1: z-order out of range '-2'"},
        {"kit owner arrangement count -1 z 0\n", "1: count out of range '-1'"},
        {std::string(kToolbar) + "kit toolbox on tb pages paragraph tablecloth\n", "5: unknown page 'tablecloth'"},
        {std::string(kToolbar) + "kit toolbox on tb pages \"A:10\" border extended\n", "5: unknown page 'extended'"},
        {"kit selection ghost\n", "1: unknown id 'ghost'"},
        {"view v frame 0 0 10 10\nkit selection v\n", "2: 'v' is no toolbar"},
        {std::string(kToolbar) + "kit selection tb text perhaps\n", "5: unexpected 'perhaps'"},
    };
    // The checks in this loop are EXPECTs, so one wrong message does not keep the later cases from
    // running.
    for (const Case& c : cases)
    {
        const std::string script = writeScript(dir.path, "bad.ui", c.script);
        const HostResult r = runHost({"ui-snapshot", script, dir.path + "/out.png"});
        EXPECT_EQ(r.status, 2) << c.script;
        // The whole of the error output is compared, so a second line, or a message without the
        // script's path and line number, fails as well.
        EXPECT_EQ(r.err, "zelvane: " + script + ":" + c.message + "\n") << c.script;
    }
}

// What each page tells its owner as a script taps and drags on it.
TEST(UiScriptParagraphPages, OwnersHearThePages)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    // The "tick 0.6" after each toolbox line outlasts the switch (0.2 s out and 0.3 s in), so the
    // taps land on a page at rest. The taps are screen coordinates and change with the page's
    // layout. In the arrangement row, z 2 goes back to 1, forward to 2 and 3, and the drag ends at
    // 4, the front of 5 objects.
    const struct
    {
        const char* name;
        std::string lines;
        // Only the owner's lines, in order, each with its newline. An action that must stay silent
        // has no line here: the paragraph row's last tap, made after "text no", adds nothing to
        // its six lines.
        const char* log;
    } table[] = {
        {"paragraph",
         "kit owner paragraph h 1 bullets 2 setters horizontal\n"
         "kit toolbox on tb pages paragraph\ntick 0.6\nkit selection tb\n"
         // First-line decrease and increase, paragraph increase, round bullets.
         "tap 41 407\ntap 96 407\ntap 216 407\ntap 279 407\n"
         // The sample dragged to the right end of the well: right aligned.
         "drag 160 347 400 347 steps 8 time 0.2\ntick 1\n"
         // No text selection: nothing answers.
         "kit selection tb text no\ntap 279 407\n",
         "paragraph owner asked for vertical alignment: no\n"
         "paragraph owner decreaseFirstLineIndent\n"
         "paragraph owner increaseFirstLineIndent\n"
         "paragraph owner increaseParagraphIndent\n"
         "paragraph owner changeBulletType 2\n"
         "paragraph owner setHorizontalAlignment 2\n"},
        {"paragraph vertical, extended",
         "kit owner paragraph h 0 v 0 vertical yes setters alignments\n"
         "kit toolbox on tb pages paragraph extended\ntick 0.6\nkit selection tb\n"
         // Square, round and check-mark bullets.
         "tap 279 287\ntap 279 327\ntap 279 367\n"
         "drag 48 295 400 460 steps 8 time 0.2\ntick 1\n",
         "paragraph owner asked for vertical alignment: yes\n"
         "paragraph owner changeBulletType 3\n"
         "paragraph owner changeBulletType 2\n"
         "paragraph owner changeBulletType 4\n"
         "paragraph owner setAlignments {HorAlignment:2 VertAlignment:2}\n"},
        {"alignment",
         "kit owner alignment h 0 v 0 wrap no\n"
         "kit toolbox on tb pages alignment\ntick 0.6\nkit selection tb\n"
         // The switch, then Default.
         "tap 259 409\ntap 259 334\n",
         "alignment owner setAlignmentsAndWrap {HorAlignment:0 VertAlignment:0 WrapState:yes}\n"
         "alignment owner resetAlignmentToDefault\n"},
        {"border",
         "kit owner border rows yes columns no edges 2 0 -1 1 inside 0\n"
         "kit toolbox on tb pages border\ntick 0.6\nkit selection tb\n"
         // The left line, the middle row, then Outline and None.
         "tap 79 339\ntap 159 340\ntap 279 312\ntap 279 407\n",
         "border owner setBorders 0:0 #000000FF\n"
         "border owner setBorders 4:1 #000000FF\n"
         "border owner setBorders 0:1 #000000FF 1:1 #000000FF 2:1 #000000FF 3:1 #000000FF\n"
         "border owner setBorders 0:0 #000000FF 1:0 #000000FF 2:0 #000000FF 3:0 #000000FF 4:0 #000000FF\n"},
        {"arrangement",
         "kit owner arrangement count 5 z 2\n"
         "kit toolbox on tb pages arrangement\ntick 0.6\nkit selection tb\n"
         // Back, forward, forward; then the slider from 4 to the front.
         "tap 36 399\ntap 284 399\ntap 284 399\n"
         "drag 202 399 290 399 steps 6 time 0.2\n",
         "arrangement owner setZOrder 1\n"
         "arrangement owner setZOrder 2\n"
         "arrangement owner setZOrder 3\n"
         "arrangement owner setZOrder 4\n"},
    };
    for (const auto& t : table)
    {
        const std::string script = writeScript(dir.path, "page.ui", std::string(kToolbar) + t.lines);
        const HostResult r = runHost({"ui-snapshot", script, dir.path + "/page.png", "--log"});
        // An ASSERT, as the log of a script that stopped early would say nothing useful about the
        // owner. It ends the test, so the rows after a failing one are not run.
        ASSERT_EQ(r.status, 0) << t.name << ": " << r.err;
        // The log also carries other lines, such as the toolbox's phases. Keeping only the owner's
        // lines means a change in those does not disturb this test.
        std::string owners;
        // The header has no step: the last statement of the body moves "at" to the start of the
        // next line.
        for (size_t at = 0; at < r.out.size();)
        {
            const size_t end = r.out.find('\n', at);
            // Without a final newline "end" is npos, and the very large length is cut by substr to
            // what is left of the text.
            const std::string line = r.out.substr(at, end - at);
            if (line.find(" owner ") != std::string::npos)
                owners += line + "\n";
            // The npos case needs its own branch: npos + 1 wraps to 0 and the loop would start
            // again from the first line for ever.
            at = end == std::string::npos ? r.out.size() : end + 1;
        }
        EXPECT_EQ(owners, t.log) << t.name << "\n" << r.out;
    }
}

// Scripts that end while the toolbar slides into or out of the toolbox, while
// a page fades in or a full-size item moves: the script ends cleanly (under
// the sanitizers a slide left holding its toolbar was a leak, and its end
// during a later run reached a toolbox delegate that was gone).
TEST(UiScriptParagraphPages, ScriptsEndingMidSwitch)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    // The last tick of each ending is shorter than the move it interrupts: 0.1 s falls inside the
    // 0.2 s slide out, for example. The first ending has no tick, so it stops just as the switch
    // starts. The earlier "tick 0.6" steps let the previous move finish, so that only the last one
    // is cut off.
    const char* const endings[] = {
        "kit toolbox on tb pages \"A:10\" paragraph\n",
        "kit toolbox on tb pages \"A:10\" border\ntick 0.1\n",
        "kit toolbox on tb pages \"A:10\" paragraph border\ntick 0.6\nkit toolbox hide tb\ntick 0.1\n",
        "kit toolbox on tb pages \"A:10\" arrangement\ntick 0.6\nkit toolbox page tb 1\ntick 0.05\n",
        "kit toolbox on tb pages \"A:10\"\ntick 0.6\nkit fullsize tb 50\ntick 0.05\n",
        "kit toolbox on tb pages \"A:10\"\ntick 0.6\nkit fullsize tb 50\ntick 0.6\nkit fullsize close tb\ntick 0.05\n",
    };
    for (const char* ending : endings)
    {
        const std::string script = writeScript(dir.path, "end.ui", std::string(kToolbar) + ending);
        const HostResult r = runHost({"ui-snapshot", script, dir.path + "/end.png"});
        // The error output may hold a long sanitizer report, so only its first 2000 characters go
        // into the failure text.
        EXPECT_EQ(r.status, 0) << ending << r.err.substr(0, 2000);
        // Checked apart from the status, so that a run which prints a complaint but still exits
        // with 0 fails too.
        EXPECT_EQ(r.err, "") << ending;
    }
}

// Each page in the toolbox as the project draws it (references looked at
// and committed; ZV_UPDATE_SNAPSHOTS=1 rewrites them).
TEST(UiScriptParagraphPages, PagePictures)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    // Pages count from 0 in the order listed, so alignment is 1, border 2 and arrangement 3;
    // "extended" belongs to the paragraph page and takes no number. The paragraph row needs no
    // page change because page 0 is the one shown first.
    const struct
    {
        // Names both the picture written to the temporary folder and the committed reference, so a
        // renamed row needs its reference renamed with it.
        const char* name;
        const char* lines;
    } table[] = {
        {"toolbox-paragraph", "kit owner paragraph h 2 v 1 vertical yes\n"
                              "kit toolbox on tb pages paragraph extended alignment border arrangement\n"},
        {"toolbox-alignment", "kit owner alignment h 1 v 2 wrap yes\n"
                              "kit toolbox on tb pages paragraph alignment border arrangement\n"
                              "tick 0.6\nkit toolbox page tb 1\n"},
        {"toolbox-border", "kit owner border rows yes columns yes edges 1 5 -1 0 inside 2\n"
                           "kit toolbox on tb pages paragraph alignment border arrangement\n"
                           "tick 0.6\nkit toolbox page tb 2\n"},
        {"toolbox-arrangement", "kit owner arrangement count 12 z 4\n"
                                "kit toolbox on tb pages paragraph alignment border arrangement\n"
                                "tick 0.6\nkit toolbox page tb 3\n"},
    };
    for (const auto& t : table)
    {
        // The added 0.6 s lets the switch or the page change end before the selection is sent, and
        // the last second lets the page settle before the picture is taken.
        const std::string script =
            writeScript(dir.path, "page.ui", std::string(kToolbar) + t.lines + "tick 0.6\nkit selection tb\ntick 1\n");
        const std::string out = dir.path + "/" + t.name + ".png";
        const HostResult r = runHost({"ui-snapshot", script, out});
        // Has to stop the test before the copy below, or a failed run could put its picture in
        // place of the reference.
        ASSERT_EQ(r.status, 0) << t.name << ": " << r.err;
        const std::string reference = std::string(ZV_SOURCE_DIR "/tools/zelvane/tests/data/snapshots/") + t.name + ".png";
        const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
        // The null check comes first because getenv returns null for an unset variable. The copy
        // is made before the comparison, which then reads the rewritten reference.
        if (update && std::string(update) == "1")
            std::system(("cp " + out + " " + reference).c_str());
        const HostResult d = runImageDiff({"--exact", out, reference});
        EXPECT_EQ(d.status, 0) << t.name << ": " << d.out << d.err;
    }
}

} // namespace ui_script_paragraph_pages_test

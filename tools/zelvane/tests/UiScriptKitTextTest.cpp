// The kit's clipboard and text loupe in UI scripts: malformed lines, a copy
// and paste through the board file, the plain-text fallback, and the loupe's
// log and picture.
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/graphics/PgImage.h"
#include "platform/graphics/tests/PgTestSupport.h"
#include "platform/store/PfPasteboard.h"

namespace ui_script_kit_text_test {

std::string writeScript(const std::string& dir, const std::string& name, const std::string& text)
{
    const std::string path = dir + "/" + name;
    std::ofstream(path) << text;
    return path;
}

TEST(UiScriptKitText, MalformedClipAndLoupeLinesEndWithOneLine)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    const std::string home = dir.path + "/home";
    struct Case
    {
        const char* script;
        const char* message; // after "zelvane: SCRIPT:"
    } cases[] = {
        {"kit clip\n", "1: missing clip command"},
        {"kit clip copy\n", "1: bad clip command 'copy' (save, load)"},
        {"kit clip save hello\n", "1: text in double quotes expected, not 'hello'"},
        {"kit clip save \"ab\" char 0\n", "1: missing count"},
        {"kit clip save \"ab\" char 0 -1\n", "1: count out of range '-1'"},
        {"kit clip save \"ab\" run 0 1\n", "1: bad format 'run' (char, para)"},
        {"kit clip save \"ab\" char 0 1 bold\n", "1: KEY=VALUE expected, not 'bold'"},
        {"kit clip save \"ab\" char 0 1 bold=maybe\n", "1: bad value 'maybe' for bold (true or false)"},
        {"kit clip save \"ab\" char 0 1 height=-2\n", "1: bad value '-2' for height (0 to 4294967295)"},
        {"kit clip save \"ab\" char 0 1 fontOffset=2147483648\n",
         "1: bad value '2147483648' for fontOffset (-2147483648 to 2147483647)"},
        {"kit clip save \"ab\" char 0 1 justification=1\n", "1: unknown character format key 'justification'"},
        {"kit clip save \"ab\" para 0 1 bold=1\n", "1: unknown paragraph format key 'bold'"},
        {"kit clip save \"ab\" char 0 1 =1\n", "1: KEY=VALUE expected, not '=1'"},
        {"kit clip load now\n", "1: unexpected 'now'"},
        {"kit loupe\n", "1: missing loupe command"},
        {"kit loupe round v 1 1\n", "1: bad loupe command 'round' (caret, selection, move, hide)"},
        {"kit loupe caret ghost 1 1\n", "1: unknown id 'ghost'"},
        {"view v frame 0 0 10 10\nkit loupe caret v 1\n", "2: missing y"},
        {"view v frame 0 0 10 10\nkit loupe caret v 1 1 tilt 3\n", "2: bad loupe option 'tilt' (angle, date)"},
        {"view v frame 0 0 10 10\nkit loupe caret v 1 1 date 2011-02-30\n", "2: bad date '2011-02-30'"},
        {"view v frame 0 0 10 10\nkit loupe caret v 1 1 date 1500-01-01\n", "2: bad date '1500-01-01' (YYYY-MM-DD, from 1583)"},
        {"view v frame 0 0 10 10\nkit loupe caret v 1 1 date 2011-2-14\n", "2: bad date '2011-2-14' (YYYY-MM-DD, from 1583)"},
        {"kit loupe move 1 1\n", "1: no loupe: 'kit loupe caret|selection VIEW X Y' first"},
        {"kit loupe hide\n", "1: no loupe: 'kit loupe caret|selection VIEW X Y' first"},
        {"view v frame 0 0 10 10\nkit loupe caret v 1 1\nkit loupe hide now\n", "3: unexpected 'now'"},
    };
    for (const Case& c : cases)
    {
        const std::string script = writeScript(dir.path, "bad.ui", c.script);
        const HostResult r = runHost({"ui-snapshot", script, dir.path + "/out.png"}, nullptr,
                                     [&] { setenv("ZELVANE_HOME", home.c_str(), 1); });
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_EQ(r.err, "zelvane: " + script + ":" + c.message + "\n") << c.script;
    }
}

// A copy puts the text (LF for U+2029) and the marker on the pasteboard and
// the rich text in the board file; a paste in another run reads it back;
// text another program copied pastes as lines ended by CR; nothing pastes
// nothing.
TEST(UiScriptKitText, CopyAndPasteThroughTheBoard)
{
    pgtest::TempDir dir;
    const std::string home = dir.path + "/home";
    const std::string copy =
        writeScript(dir.path, "copy.ui",
                    "kit clip save \"Tab\\tle\\u2029b\" para 0 7 justification=2 leadingIndent=-30 "
                    "bulletChar= \"\\u2022\" para 7 1 char 0 3 bold=true fontName= \"Liberation Sans\" "
                    "height=240 char 3 5 fontName=absent fontOffset=-4\n");
    HostResult r = runHost({"ui-snapshot", copy, dir.path + "/out.png", "--log"}, nullptr,
                           [&] { setenv("ZELVANE_HOME", home.c_str(), 1); });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "clip saved \"Tab\\tle\\u2029b\", 2 paragraph and 2 character formats; pasteboard "
                     "\"Tab\\tle\\nb\" with the board\n");

    const std::string paste = writeScript(dir.path, "paste.ui", "kit clip load\n");
    r = runHost({"ui-snapshot", paste, dir.path + "/out.png", "--log"}, nullptr,
                [&] { setenv("ZELVANE_HOME", home.c_str(), 1); });
    ASSERT_EQ(r.status, 0) << r.err;
    // Keys that differ from a new record's; a decoded character format has
    // valid properties but that is not archived, so not listed.
    EXPECT_EQ(r.out, "clip load \"Tab\\tle\\u2029b\" from the board\n"
                     "clip para 0 7 justification=2 leadingIndent=-30 bulletChar=\"\\u2022\"\n"
                     "clip para 7 1\n"
                     "clip char 0 3 bold=true height=240 fontName=\"Liberation Sans\"\n"
                     "clip char 3 5 fontOffset=-4\n");

    // Another program's copy: plain text only.
    r = runHost({"ui-snapshot", paste, dir.path + "/out.png", "--log"}, nullptr, [&] {
        setenv("ZELVANE_HOME", home.c_str(), 1);
        pf::Pasteboard::general().setString(u"a\nb");
    });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "clip load \"a\\u000Db\" from plain text\n"
                     "clip para 0 2\n"
                     "clip para 2 1\n");
    r = runHost({"ui-snapshot", paste, dir.path + "/out.png", "--log"}, nullptr, [&] {
        setenv("ZELVANE_HOME", home.c_str(), 1);
        pf::Pasteboard::general().setString(u"");
    });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "clip load: nothing to paste\n");
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A copy while the board's folder is read-only leaves the old board byte for
// byte and puts the plain text alone on the pasteboard, so a paste takes
// the new text, not the stale board. Root writes into any folder whatever
// its modes, so there the copies run as the user nobody, who owns the
// application's folder.
TEST(UiScriptKitText, CopyIntoAReadOnlyFolderKeepsTheOldBoard)
{
    pgtest::TempDir dir;
    const std::string home = dir.path + "/home";
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    const bool root = ::geteuid() == 0;
    const uid_t nobody = 65534;
    if (root)
    {
        ASSERT_EQ(::chmod(dir.path.c_str(), 0711), 0);
        ASSERT_EQ(::chown(home.c_str(), nobody, nobody), 0);
    }
    auto asUser = [&] {
        if (root && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
            std::_Exit(3);
        setenv("ZELVANE_HOME", home.c_str(), 1);
    };
    const std::string first = writeScript(dir.path, "first.ui", "kit clip save \"old text\" para 0 8\n");
    HostResult r = runHost({"ui-snapshot", first, home + "/out.png", "--log"}, nullptr, asUser);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.out, "clip saved \"old text\", 1 paragraph and 0 character formats; pasteboard \"old text\" with "
                     "the board\n");
    const std::string folder = home + "/Library/Application Support/Zelvane/Clipboard";
    const std::string board = folder + "/clip.bin";
    const std::string before = fileBytes(board);
    ASSERT_FALSE(before.empty());

    ASSERT_EQ(::chmod(folder.c_str(), 0500), 0);
    const std::string second =
        writeScript(dir.path, "second.ui", "kit clip save \"new text\" para 0 8 justification=1\nkit clip load\n");
    r = runHost({"ui-snapshot", second, home + "/out.png", "--log"}, nullptr, asUser);
    ::chmod(folder.c_str(), 0700);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "clip saved \"new text\", 1 paragraph and 0 character formats; pasteboard \"new text\" as "
                     "plain text\n"
                     "clip load \"new text\" from plain text\n"
                     "clip para 0 8\n");
    EXPECT_EQ(fileBytes(board), before) << "the old board byte for byte";
    // Nothing was left beside it either.
    std::string listing = runProgram("/bin/ls", {"-A", folder}).out;
    EXPECT_EQ(listing, "clip.bin\n");
}

// The loupe over a view: its skin by the date, its place, moves and removal
// in the log; its lens in the picture.
TEST(UiScriptKitText, LoupeLogAndPicture)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    const std::string home = dir.path + "/home";
    const std::string script = writeScript(dir.path, "loupe.ui",
                                           "view page frame 0 40 320 440 bg #ffffff\n"
                                           "view dot in page frame 148 158 4 4 bg #ff0000\n"
                                           "kit loupe caret page 150 160 date 2011-04-24\n"
                                           "kit loupe selection page 150 160 angle 3.14159265\n"
                                           "kit loupe caret page 150 160 date 2011-12-25\n"
                                           "kit loupe move 150 170\n"
                                           "kit loupe hide\n"
                                           "kit loupe caret page 150 160 date 2011-03-01\n");
    const HostResult r = runHost({"ui-snapshot", script, dir.path + "/loupe.png", "--log"}, nullptr,
                                 [&] { setenv("ZELVANE_HOME", home.c_str(), 1); });
    ASSERT_EQ(r.status, 0) << r.err;
    // The page starts 40 points down: the touch at (150, 160) of the page is
    // (150, 200) on the screen, the caret loupe's centre 65 above it, the
    // selection loupe's 40 (turned a half turn and negated: the same).
    EXPECT_EQ(r.out, "loupe caret Easter_Magnifier 110 x 110 at 150 135\n"
                     "loupe hidden\n"
                     "loupe selection Selection_Magnifier 140 x 100 at 150 160 mirrored\n"
                     "loupe hidden\n"
                     "loupe caret Christmas_Magnifier 110 x 110 at 150 135\n"
                     "loupe moved to 150 145\n"
                     "loupe hidden\n"
                     "loupe caret Circle_Magnifier 110 x 110 at 150 135\n");
    std::ifstream in(dir.path + "/loupe.png", std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    pg::ImageRef shot = pg::Image::fromPng(reinterpret_cast<const unsigned char*>(png.data()), png.size());
    ASSERT_TRUE(shot);
    // The red 4-point dot at the touch, 6 pixels wide in the lens at
    // (w / 2, h - 50) of the loupe, whose window starts at (95, 80).
    auto red = [&](int x, int y) {
        const uint32_t p = shot->pixel(x, y);
        return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 80;
    };
    for (int x = 147; x <= 152; ++x)
        EXPECT_TRUE(red(x, 140)) << x;
    EXPECT_FALSE(red(146, 140));
    EXPECT_FALSE(red(153, 140));
    EXPECT_TRUE(red(150, 200)) << "the dot itself below the loupe";
}

} // namespace ui_script_kit_text_test

// zelvane pptx-color: a colour and its transforms on one line with the
// resulting #AARRGGBB, exit 0; bad input one error line and exit 2. With
// --theme, scheme colours through pages with and without colour-map
// overrides against a python3-lxml resolution.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pptx_color_test {

// Runs the pptx-color verb on colour XML and checks its output and exit status, first for colours
// that stand alone, then for scheme colours that need a theme and a page to resolve. The theme
// test builds its decks with one script, has a second script resolve every page and colour in a
// single run, and compares that listing piece by piece with one run of the verb per pair.
TEST(PptxColor, PrintsTheColourAndExitsZero)
{
    const HostResult r = runHost({"pptx-color", "<a:srgbClr val='4F81BD'><a:lumMod val='75000'/></a:srgbClr>"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ("", r.err);
    // Only the first 25 characters are compared, which ends inside 75000; the computed colour is
    // not pinned here.
    EXPECT_EQ(0, r.out.compare(0, 25, "srgbClr 4F81BD lumMod 750")) << r.out;
}

TEST(PptxColor, BadInputGivesOneLineAndExitTwo)
{
    // One case for each way to fail: a value out of range, text with no element, a tag cut off,
    // and an unknown preset name. A full turn is 360 * 60000 = 21600000, so hue 21600001 is one
    // unit too far.
    const struct
    {
        const char* xml;
        const char* error;
    } cases[] = {
        {"<a:hslClr hue='21600001' sat='0' lum='0'/>", "hue 21600001 out of range (1004)"},
        {"this is no XML", "no colour (23558)"},
        {"<a:srgbClr val='000000'", "malformed XML at line 1"},
        {"<a:prstClr val='notAColour'/>", "bad value 'notAColour'"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.xml);
        const HostResult r = runHost({"pptx-color", c.xml});
        EXPECT_EQ(2, r.status);
        EXPECT_EQ("", r.out);
        EXPECT_EQ("zelvane: pptx-color: " + std::string(c.error) + "\n", r.err);
    }
    const HostResult usage = runHost({"pptx-color"});
    EXPECT_EQ(2, usage.status);
    EXPECT_EQ(1, std::count(usage.err.begin(), usage.err.end(), '\n')) << usage.err;
}

TEST(PptxColor, SchemeColoursThroughPagesAgainstLxml)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string tests = std::string(ZV_SOURCE_DIR) + "/openxml/pptx/filter/tests/";
    const std::string dir = zvtest::makeTempDir("pptxcolortheme");
    const HostResult made =
        runProgram(ZV_PYTHON, {tests + "make_theme_decks.py", tests + "data/masters-4x3.pptx", dir});
    ASSERT_EQ(0, made.status) << made.err;
    const std::string deck = dir + "/clrmap-overrides.pptx";
    // Slide 2 and its notes override their maps, slide 3's layout its own;
    // slide 1 and the masters follow the masters' maps.
    const char* const pages[][2] = {{"master", "1"}, {"master", "2"}, {"layout", "1.1"}, {"layout", "2.3"},
                                    {"slide", "1"},  {"slide", "2"},  {"slide", "3"},    {"slide", "5"},
                                    {"notes", "2"},  {"notes", "4"}};
    const char* const vals[] = {"bg1", "tx1", "bg2", "accent2", "phClr"};
    // Every page and colour read with lxml in one run, one line each in turn.
    std::vector<std::string> slots = {tests + "theme_props.py", deck, "--slot"};
    // The order of these triples must match the loops below, since the answers are paired by
    // position alone: 10 pages times 5 colours give 50 lines.
    for (const auto& page : pages)
        for (const char* val : vals)
            slots.insert(slots.end(), {page[0], page[1], val});
    const HostResult lxml = runProgram(ZV_PYTHON, slots);
    ASSERT_EQ(0, lxml.status) << lxml.err;
    // A byte offset into the script's output, at the start of the next unread line, not a line
    // count.
    size_t line = 0;
    for (const auto& page : pages)
        for (const char* val : vals)
        {
            SCOPED_TRACE(std::string(page[0]) + " " + page[1] + " " + val);
            const std::string xml = std::string("<a:schemeClr val='") + val + "'><a:lumMod val='75000'/></a:schemeClr>";
            const HostResult r = runHost({"pptx-color", xml, "--theme", deck, std::string("--") + page[0], page[1]});
            ASSERT_EQ(0, r.status) << r.err;
            // Output that ends early stops the test here, before the offset is used to cut out a
            // line.
            ASSERT_LT(line, lxml.out.size());
            const size_t end = lxml.out.find('\n', line);
            ASSERT_NE(std::string::npos, end);
            // The verb's first line echoes the colour and its second names the slot and theme
            // colour before any transform. The script is never told of the lumMod, so that second
            // line is the one to compare, newline included.
            const size_t second = r.out.find('\n') + 1;
            EXPECT_EQ(lxml.out.substr(line, end + 1 - line), r.out.substr(second, r.out.find('\n', second) + 1 - second));
            line = end + 1;
        }
    // Nothing may be left over: an extra line from the script would mean the pairing had slipped.
    EXPECT_EQ(lxml.out.size(), line);
    // Slide 2's override sends bg1 to dk1, so the background comes out black. With no transform
    // the last line repeats the slot's colour.
    const HostResult inverted = runHost({"pptx-color", "<a:schemeClr val='bg1'/>", "--theme", deck, "--slide", "2"});
    EXPECT_EQ("schemeClr bg1\nslot dk1 theme sysClr windowText lastClr 000000 #FF000000\n#FF000000\n", inverted.out);

    // The deck lacks the first three pages. The theme without accent6 fails even though bg1 is
    // asked for and no page is named, and an unknown option gives the usage line. That line has no
    // "pptx-color: " prefix, so each row spells out its own.
    const struct
    {
        std::vector<std::string> args;
        std::string error;
    } bad[] = {
        {{"--theme", deck, "--slide", "9"}, "pptx-color: " + deck + ": no page slide 9"},
        {{"--theme", deck, "--notes", "1"}, "pptx-color: " + deck + ": no page notes 1"},
        {{"--theme", deck, "--layout", "3.1"}, "pptx-color: " + deck + ": no page layout 3.1"},
        {{"--theme", dir + "/theme-no-accent6.pptx"},
         "pptx-color: " + dir + "/theme-no-accent6.pptx: a required attribute or child is missing (1003)"},
        {{"--theme", deck, "--page", "1"},
         "usage: zelvane pptx-color XML [--theme FILE [--master N | --layout N.M | --slide N | --notes N]]"},
    };
    for (const auto& b : bad)
    {
        std::vector<std::string> args = {"pptx-color", "<a:schemeClr val='bg1'/>"};
        args.insert(args.end(), b.args.begin(), b.args.end());
        const HostResult r = runHost(args);
        EXPECT_EQ(2, r.status);
        EXPECT_EQ("", r.out);
        EXPECT_EQ("zelvane: " + b.error + "\n", r.err);
    }
}

} // namespace pptx_color_test

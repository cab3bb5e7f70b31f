// zelvane pptx-adjust: a preset's adjust values converted for its OfficeArt
// shape type, the refused arguments, and the drawings LibreOffice makes of
// 65 presets with moved handles, as DrawingML and as the OfficeArt type
// with the converted values (draw_presets.py).
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <string>

namespace pptx_adjust_test {

// Runs the pptx-adjust verb as a separate program and judges it by exit status and exact output,
// using fixed tables of accepted and refused arguments. The second test hands the same program to
// a script that draws the presets, then reads the tally and per-shape figures the script prints.
// Only that second test needs outside tools.
TEST(PptxAdjustVerb, ConvertsAndRefuses)
{
    // A value left out takes the preset's default: at 200 by 100 the arrow's head is half the
    // shorter side, 50, so 21600 * 150 / 200 = 16200, and its shaft edge is 21600 * 25 / 100 =
    // 5400. A shape without adjusts, or of zero width, still exits 0 with a bare "adj".
    const struct
    {
        std::vector<std::string> args;
        const char* out;
    } rows[] = {
        {{"rightArrow", "200", "100", "50000"}, "type 13 adj 16200 5400\n"},
        {{"roundRect", "914400", "914400", "16667"}, "type 2 adj 3600\n"},
        {{"rect", "1", "1"}, "type 1 adj\n"},
        {{"pentagon", "1", "1", "50000"}, "type 56 adj\n"},
        {{"rightArrow", "0", "100", "50000"}, "type 13 adj\n"},
        {{"heptagon", "1", "1", "-2147483648"}, "type 0 adj\n"},
    };
    for (const auto& r : rows)
    {
        std::vector<std::string> args = {"pptx-adjust"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        const HostResult h = runHost(args);
        EXPECT_EQ(0, h.status) << h.err;
        EXPECT_EQ(r.out, h.out) << r.args[0];
    }
    // 2147483648 is one past the largest signed 32-bit value, while the lowest one, -2147483648,
    // is accepted above.
    const std::vector<std::vector<std::string>> refused = {
        {}, {"rect"}, {"rect", "1"}, {"nope", "1", "1"}, {"rect", "-1", "1"}, {"rect", "1", "x"},
        {"rect", "1", "1", "2147483648"}, {"rect", "1", "1", ""}, {"rect", "1", "27273042316901"}};
    for (const auto& args : refused)
    {
        std::vector<std::string> a = {"pptx-adjust"};
        a.insert(a.end(), args.begin(), args.end());
        const HostResult h = runHost(a);
        EXPECT_EQ(2, h.status);
        EXPECT_EQ("", h.out);
        EXPECT_EQ("zelvane: usage: zelvane pptx-adjust PRESET CX CY [VALUE]...\n", h.err);
    }
}

TEST(PptxAdjustVerb, DrawnByLibreOfficeBothWays)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    const std::string root = std::string(ZV_SOURCE_DIR) + "/openxml/pptx/convert/tests/";
    const std::string dir = zvtest::makeTempDir("pptxadjust");
    const HostResult r = runProgram(ZV_PYTHON, {root + "draw_presets.py", hostProgram(),
                                                root + "data/presets.pptx", dir});
    EXPECT_EQ(0, r.status) << r.out << r.err;
    // Three sizes of each of the 65 presets make 195. The count is exact, so a rule that gets
    // better also needs this number changed.
    EXPECT_NE(std::string::npos, r.out.find("\n195 shapes, 174 agree\n")) << r.out;
    // The rules mended against LibreOffice's drawing agree at every size.
    for (const char* preset : {"noSmoking", "leftArrowCallout", "rightArrowCallout", "upArrowCallout",
                               "downArrowCallout", "upDownArrowCallout", "leftRightArrowCallout"})
        for (const char* size : {" 1.8x1.2 ", " 1.2x1.8 ", " 1.6x1.6 "})
        {
            // The leading newline ties the name to the start of a line, and the size ends in a
            // space so the figure follows directly.
            const std::string key = "\n" + std::string(preset) + size;
            const size_t at = r.out.find(key);
            ASSERT_NE(std::string::npos, at) << key;
            EXPECT_LE(std::stod(r.out.substr(at + key.size(), 5)), 0.03) << key;
        }
}

} // namespace pptx_adjust_test

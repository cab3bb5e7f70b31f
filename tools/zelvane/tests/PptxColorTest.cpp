// zelvane pptx-color: a colour and its transforms on one line with the
// resulting #AARRGGBB, exit 0; bad input one error line and exit 2.
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace pptx_color_test {

TEST(PptxColor, PrintsTheColourAndExitsZero)
{
    const HostResult r = runHost({"pptx-color", "<a:srgbClr val='4F81BD'><a:lumMod val='75000'/></a:srgbClr>"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ("", r.err);
    EXPECT_EQ(0, r.out.compare(0, 25, "srgbClr 4F81BD lumMod 750")) << r.out;
}

TEST(PptxColor, BadInputGivesOneLineAndExitTwo)
{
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

} // namespace pptx_color_test

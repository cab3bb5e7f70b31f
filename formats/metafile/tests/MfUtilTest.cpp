// Picture crops: source and target rectangles for positive and negative
// crops on both axes, and the crops that leave nothing to draw.
#include "formats/metafile/MfUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace mf_util_test {

namespace {

std::string text(const CsRect<int32_t>& r)
{
    return std::to_string(r[0]) + " " + std::to_string(r[1]) + " " + std::to_string(r[2]) + " " + std::to_string(r[3]);
}

} // namespace

TEST(MfUtil, ApplyCrop)
{
    struct Case
    {
        int32_t l, t, r, b;
        std::string src, dst;
        bool drawn;
    } cases[] = {
        {0, 0, 0, 0, "0 0 400 300", "10 20 210 170", true},
        // A quarter off the left: FW 267, dl 66; source from 100.
        {16384, 0, 0, 0, "100 0 400 300", "10 20 210 170", true},
        // A quarter of margin on the left: FW 160, dl −40.
        {-16384, 0, 0, 0, "0 0 400 300", "50 20 210 170", true},
        {0, 0, 16384, 0, "0 0 300 300", "10 20 210 170", true},
        {0, 16384, 0, 16384, "0 75 400 225", "10 20 210 170", true},
        {0, -16384, 0, -16384, "0 0 400 300", "10 45 210 145", true},
        // A margin on one side and a cut on the other.
        {-32768, 0, 32768, 0, "0 0 200 300", "110 20 210 170", true},
        // Nothing left visible: the crops add up to the whole picture.
        {32768, 0, 32768, 0, "", "", false},
        {0, 65536, 0, 0, "", "", false},
        {0, 0, 0, 70000, "", "", false},
        // Beyond what a file can mean: limited to −16 and 1.
        {INT32_MIN, 0, 0, 0, "0 0 400 300", "", true},
    };
    for (const Case& c : cases)
    {
        CsRect<int32_t> src(0, 0, 400, 300), dst(10, 20, 210, 170);
        const bool drawn = MfUtil::ApplyCrop(src, dst, c.l, c.t, c.r, c.b);
        EXPECT_EQ(drawn, c.drawn) << c.l << " " << c.t << " " << c.r << " " << c.b;
        if (!c.src.empty())
        {
            EXPECT_EQ(text(src), c.src) << c.l << " " << c.t << " " << c.r << " " << c.b;
        }
        if (!c.dst.empty())
        {
            EXPECT_EQ(text(dst), c.dst) << c.l << " " << c.t << " " << c.r << " " << c.b;
        }
    }
}

}  // namespace mf_util_test

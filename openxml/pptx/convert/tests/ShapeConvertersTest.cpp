// Shape and group geometry of the converters: oriented bounds on a page and
// in a group (rotations 0, 45, 90, 135 and beyond, flips, the trapezoid's
// mirrored flip), a group's extent and its children's bounds.
#include <gtest/gtest.h>

#include <string>

#include "openxml/pptx/convert/ShapeConverters.h"
#include "openxml/pptx/model/PZX_Shape.h"

namespace shape_converters_test {

using namespace ORX;
using namespace ORX::PZX_Engine;
using namespace ORX::PZX_Engine_Conv;

std::string Describe(const PptOrientedBounds& b)
{
    const CsRect<int32_t>& r = b.m_rect;
    return std::to_string(r[0]) + " " + std::to_string(r[1]) + " " + std::to_string(r[2]) + " " +
           std::to_string(r[3]) + " rot " + std::to_string(b.m_rotation) + " flip " +
           (b.m_flipHorizontal ? "H" : "") + (b.m_flipVertical ? "V" : "") +
           (b.m_flipHorizontal || b.m_flipVertical ? "" : "-");
}

TEST(PptShapeConverter, OrientedBounds)
{
    // One inch square at one inch, half an inch high: 576 576 1152 864,
    // centre 864 720.
    const struct
    {
        int32_t rot;
        bool flipH, flipV, inGroup, trapezoid;
        const char* expected;
    } rows[] = {
        {0, false, false, false, false, "576 576 1152 864 rot 0.000000 flip -"},
        {5400000, false, false, false, false, "720 432 1008 1008 rot 90.000000 flip -"},
        // 45 turns, 44.99 does not; 135 is the first that does not again.
        {2700000, false, false, false, false, "720 432 1008 1008 rot 45.000000 flip -"},
        {2699999, false, false, false, false, "576 576 1152 864 rot 44.999983 flip -"},
        {8100000, false, false, false, false, "576 576 1152 864 rot 135.000000 flip -"},
        // One flip turns the other way: the angle negated, the flips as
        // given (turned by the angle, 300 as 60).
        {16200000, true, false, false, false, "720 432 1008 1008 rot -270.000000 flip H"},
        {18000000, true, false, false, false, "720 432 1008 1008 rot -300.000000 flip H"},
        {1800000, true, false, false, false, "576 576 1152 864 rot -30.000000 flip H"},
        {12600000, true, false, false, false, "576 576 1152 864 rot -210.000000 flip H"},
        {4500000, true, false, false, false, "720 432 1008 1008 rot -75.000000 flip H"},
        {5400000, false, true, false, false, "720 432 1008 1008 rot -90.000000 flip V"},
        {9000000, false, true, false, false, "576 576 1152 864 rot -150.000000 flip V"},
        // Two flips are half a turn: the angle stays.
        {1800000, true, true, false, false, "576 576 1152 864 rot 30.000000 flip HV"},
        {0, true, true, false, false, "576 576 1152 864 rot 0.000000 flip HV"},
        // Negative and beyond a full turn.
        {-5400000, false, false, false, false, "720 432 1008 1008 rot -90.000000 flip -"},
        {27000000, false, false, false, false, "720 432 1008 1008 rot 450.000000 flip -"},
        // The trapezoid's vertical flip is inverted before the test.
        {0, false, false, false, true, "576 576 1152 864 rot 0.000000 flip V"},
        {5400000, false, true, false, true, "720 432 1008 1008 rot 90.000000 flip -"},
        {1800000, false, false, false, true, "576 576 1152 864 rot -30.000000 flip V"},
        // Inside a group the EMU values stay.
        {0, false, false, true, false, "914400 914400 1828800 1371600 rot 0.000000 flip -"},
        {5400000, false, false, true, false, "1143000 685800 1600200 1600200 rot 90.000000 flip -"},
    };
    for (const auto& row : rows)
    {
        PZX_Transform2D xfrm;
        xfrm.off.x = 914400;
        xfrm.off.y = 914400;
        xfrm.ext.cx = 914400;
        xfrm.ext.cy = 457200;
        xfrm.rot = row.rot;
        xfrm.flipH = row.flipH;
        xfrm.flipV = row.flipV;
        EXPECT_EQ(row.expected, Describe(PptShapeConverterBase::OrientedBounds(&xfrm, row.inGroup, row.trapezoid)))
            << row.rot << (row.flipH ? " H" : "") << (row.flipV ? " V" : "");
    }
    // No transform: empty, unturned.
    EXPECT_EQ("0 0 0 0 rot 0.000000 flip -", Describe(PptShapeConverterBase::OrientedBounds(nullptr, false, false)));
    // Odd sizes turn about the integer centre; a rectangle whose edges lie
    // 2^32 apart turns without overflow (its edges wrap to 32 bits).
    PZX_Transform2D odd;
    odd.ext.cx = 3;
    odd.ext.cy = 0;
    odd.rot = 5400000;
    EXPECT_EQ("1 -1 1 2 rot 90.000000 flip -", Describe(PptShapeConverterBase::OrientedBounds(&odd, true, false)));
    PZX_Transform2D wide;
    wide.off.x = -2147483647LL - 1;
    wide.ext.cx = 4294967295ULL;
    wide.rot = 5400000;
    EXPECT_EQ("0 -2147483647 0 -2147483648 rot 90.000000 flip -",
              Describe(PptShapeConverterBase::OrientedBounds(&wide, true, false)));
    EXPECT_EQ(60.0, PptShapeConverterBase::ModulateNonNegative(420.0, 360.0));
}

TEST(PptShapeConverter, GroupExtentAndChildren)
{
    PZX_GroupTransform2D xfrm;
    xfrm.off.x = 914400;
    xfrm.off.y = 0;
    xfrm.ext.cx = 1828800;
    xfrm.ext.cy = 914400;
    xfrm.chOff.x = 100;
    xfrm.chOff.y = 200;
    xfrm.chExt.cx = 1000;
    xfrm.chExt.cy = 0;
    const PptOrientedBounds onPage = PptShapeConverterBase::OrientedBounds(&xfrm, false, false);
    // On a page the extent is the transform in EMU, not the bounds.
    const CsRect<int32_t> extent = PptShapeConverterBase::GroupExtent(&xfrm, onPage, nullptr, nullptr);
    EXPECT_EQ(CsRect<int32_t>(914400, 0, 2743200, 914400), extent);
    // A zero child extent takes the transform's size.
    const CsRect<int32_t> children = PptShapeConverterBase::ChildrenBounds(xfrm);
    EXPECT_EQ(CsRect<int32_t>(100, 200, 1100, 914600), children);
    EXPECT_EQ(CsRect<int32_t>(0, 0, 0, 0), PptShapeConverterBase::GroupExtent(nullptr, onPage, nullptr, nullptr));

    // A nested group: its own EMU bounds scaled by the parent's extent
    // over the parent's children (x 1828800 / 1000, y 914400 / 914400).
    PZX_GroupTransform2D inner;
    inner.off.x = 10;
    inner.off.y = 20;
    inner.ext.cx = 3;
    inner.ext.cy = 40;
    const PptOrientedBounds innerBounds = PptShapeConverterBase::OrientedBounds(&inner, true, false);
    EXPECT_EQ(CsRect<int32_t>(18288, 20, 23774, 60),
              PptShapeConverterBase::GroupExtent(&inner, innerBounds, &extent, &children));
    // Its zero child extent is its own transform's size in the parent's
    // children, not its extent scaled into the page (5486 wide here): its
    // children keep the parent's scale, as LibreOffice places them.
    inner.chOff.x = 7;
    inner.chOff.y = 9;
    EXPECT_EQ(CsRect<int32_t>(7, 9, 10, 49), PptShapeConverterBase::ChildrenBounds(inner));
    // A parent whose children have no width or height scales by 1.
    const CsRect<int32_t> flat(5, 5, 5, 5);
    EXPECT_EQ(CsRect<int32_t>(10, 20, 13, 60), PptShapeConverterBase::GroupExtent(&inner, innerBounds, &extent, &flat));
}

} // namespace shape_converters_test

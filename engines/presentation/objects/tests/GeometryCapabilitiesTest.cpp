/*
 * Checks how a shape's position, size, rotation and flips are read and changed when the size lives
 * in an anchor record and the rotation and flips live in the shape record. The utility tests fix
 * the integer rounding, the clamping and the angle ranges; the capability tests then drive a whole
 * AutoShape and look at both records. What links the two is the swapped state: while the seen
 * rotation lies in certain ranges, the anchor holds width and height exchanged, so a new rotation
 * or flip may have to rewrite the anchor too.
 */
#include "engines/presentation/objects/GeometryCapabilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engines/presentation/objects/AutoShape.h"
#include "engines/presentation/objects/GeometryUtilities.h"
#include "engines/presentation/objects/tests/ObjectTestSupport.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace geometry_capabilities_test {

using namespace ORX::PZEngine;
using namespace ObjectTestSupport;
namespace U = ORX::PZEngine::Utilities;

namespace {

typedef CsRect<int32_t> Rect;

// A shape object with the stored rotation and flips and an anchor (0, 0) to
// (w, h) moved to the centre (1000, 1000).
std::unique_ptr<AutoShape> shapeObject(double rotation, bool flipH, bool flipV, int32_t w = 40, int32_t h = 20)
{
    std::unique_ptr<AutoShape> object(new ClosedAutoShape(*shapeWith(rotation, flipH, flipV)));
    // The halves on the right and bottom are rounded up so that an odd size is kept whole: w = 5
    // gives 998 to 1003. The anchor becomes child 0, where anchorOf looks by default.
    object->AppendChild(*anchorObject(1000 - w / 2, 1000 - h / 2, 1000 + (w + 1) / 2, 1000 + (h + 1) / 2));
    return object;
}

const int32_t Max = std::numeric_limits<int32_t>::max();
const int32_t Min = std::numeric_limits<int32_t>::min();

} // namespace

TEST(GeometryUtilitiesTest, RectangleArithmetic)
{
    Rect r(10, 20, 20, 25);
    EXPECT_EQ(CsPoint<int32_t>(15, 22), U::GetCenter(r));
    EXPECT_EQ(CsPoint<uint32_t>(10, 5), U::GetSize(r));
    // SetSize keeps the centre and puts the odd unit on the right and bottom: around (15, 22),
    // width 5 gives left 15 - 2 = 13 and right 13 + 5 = 18.
    U::SetSize(r, CsPoint<uint32_t>(5, 3));
    EXPECT_EQ(Rect(13, 21, 18, 24), r);
    U::SetCenter(r, CsPoint<int32_t>(0, 0));
    EXPECT_EQ(Rect(-2, -1, 3, 2), r);
    EXPECT_EQ(CsPoint<int32_t>(0, 0), U::GetCenter(Rect(-3, -3, 2, 2))); // halving toward zero
    Rect s(0, 0, 10, 4);
    // The exchange goes around the centre (5, 2): 10 by 4 becomes 4 by 10, so left is 5 - 2 = 3
    // and top is 2 - 5 = -3.
    U::SwapDimensions(s);
    EXPECT_EQ(Rect(3, -3, 7, 7), s);

    // Near the limits the sums do not overflow; edges are clamped.
    EXPECT_EQ(CsPoint<int32_t>(Max, Min), U::GetCenter(Rect(Max, Min, Max, Min)));
    EXPECT_EQ(CsPoint<uint32_t>(0xFFFFFFFFu, 0xFFFFFFFFu), U::GetSize(Rect(Min, Min, Max, Max)));
    Rect edge(Max - 10, 0, Max, 10);
    // The right edge would be Max + 5, so it stops at Max and the rectangle ends up 5 wide instead
    // of 10.
    U::SetCenter(edge, CsPoint<int32_t>(Max, 5));
    EXPECT_EQ(Rect(Max - 5, 0, Max, 10), edge);
    Rect grown(0, 0, 0, 0);
    // Half of 0xFFFFFFFF is Max, so left is -Max; adding the full width gives Max + 1, which is
    // clamped to Max.
    U::SetSize(grown, CsPoint<uint32_t>(0xFFFFFFFFu, 0xFFFFFFFFu));
    EXPECT_EQ(Rect(-Max, -Max, Max, Max), grown);
}

TEST(GeometryUtilitiesTest, AnglesAndSwappedRanges)
{
    struct Row
    {
        double stored;
        bool flipH;
        bool flipV;
        double seen;
        bool swapped;
    };
    // A horizontal flip turns the angle r into 360 - r, a vertical one into 180 - r, and both
    // together give 180 + r. The swapped ranges include their lower bound and leave out the upper
    // one, 45 to 135 and 225 to 315. They apply to the seen angle: stored 90 with a horizontal
    // flip is seen as 270 and counts as swapped.
    const Row rows[] = {
        {30, false, false, 30, false}, {30, true, false, 330, false}, {30, false, true, 150, false},
        {30, true, true, 210, false},  {45, false, false, 45, true},  {225, false, false, 225, true},
        {135, false, false, 135, false}, {315, false, false, 315, false}, {44.5, false, false, 44.5, false},
        {134.5, false, false, 134.5, true}, {90, true, false, 270, true}, {0, false, true, 180, false},
    };
    for (const Row& row : rows)
    {
        CsOrientedBounds<int32_t, double> b;
        b.m_rotation = row.stored;
        b.m_flipHorizontal = row.flipH;
        b.m_flipVertical = row.flipV;
        EXPECT_DOUBLE_EQ(row.seen, U::GetRotation(b)) << row.stored << " " << row.flipH << row.flipV;
        EXPECT_EQ(row.swapped, U::AreDimensionsSwapped(b)) << row.stored << " " << row.flipH << row.flipV;
    }

    // A negative angle has 360 added to its remainder, so -360 and -720 end at 360, while 360 and
    // 720 give 0.
    const double normalized[][2] = {{-360, 360}, {720, 0}, {-30, 330}, {370.5, 10.5}, {-720, 360},
                                    {360, 0},    {0, 0},   {1.5e12, std::fmod(1.5e12, 360.0)}};
    for (const auto& row : normalized)
        EXPECT_DOUBLE_EQ(row[1], U::normalizeRotation(row[0])) << row[0];
    EXPECT_DOUBLE_EQ(10, U::modulateNonNegative(370, 360));
    EXPECT_DOUBLE_EQ(std::fmod(1e300, 360.0), U::modulateNonNegative(1e300, 360));
}

TEST(GeometryCapabilitiesTest, ReadsAndWritesAnchorAndContentProperties)
{
    // Size follows the seen rotation: the anchor holds width and height
    // exchanged while the shape is swapped.
    std::unique_ptr<AutoShape> turned = shapeObject(90, false, false, 20, 40);
    EXPECT_EQ(CsPoint<uint32_t>(40, 20), turned->GetSize());
    turned->SetSize(CsPoint<uint32_t>(4, 6));
    EXPECT_EQ(Rect(997, 998, 1003, 1002), anchorOf(*turned)); // 6 wide, 4 high, same centre
    EXPECT_EQ(CsPoint<uint32_t>(4, 6), turned->GetSize());
    EXPECT_EQ(CsPoint<int32_t>(1000, 1000), turned->GetCenter());
    turned->SetCenter(CsPoint<int32_t>(0, 0));
    EXPECT_EQ(Rect(-3, -2, 3, 2), anchorOf(*turned));

    struct Row
    {
        const char* what;
        double stored;
        bool flipH;
        bool flipV;
        double set; // NaN: no rotation set
        int flip;   // 0 none, 1 horizontal, 2 vertical, 3 horizontal twice
        double storedAfter;
        double seenAfter;
        CsPoint<uint32_t> anchorSize; // the anchor's width and height afterwards
    };
    const double none = std::nan("");
    // Each anchor starts as 40 by 20. Setting 90 on a shape at 0 enters the swapped range and
    // exchanges it to 20 by 40; going from 90 to 100 stays inside the range, so a second exchange
    // would be wrong.
    const Row rows[] = {
        {"30 on an H-flipped shape stores 330", 0, true, false, 30, 0, 330, 30, {40, 20}},
        {"-360 stores 360 and reads 0", 0, false, false, -360, 0, 360, 0, {40, 20}},
        {"720 stores 0", 10, false, false, 720, 0, 0, 0, {40, 20}},
        {"0 to 90 exchanges once", 0, false, false, 90, 0, 90, 90, {20, 40}},
        {"90 to 100 exchanges nothing", 90, false, false, 100, 0, 100, 100, {40, 20}},
        {"flip of 45 ends the swap", 45, false, false, none, 1, 45, 315, {20, 40}},
        {"two flips restore", 45, false, false, none, 3, 45, 45, {40, 20}},
        {"vertical flip of 30", 30, false, false, none, 2, 30, 150, {40, 20}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        std::unique_ptr<AutoShape> o = shapeObject(row.stored, row.flipH, row.flipV);
        // The marker has to be tested with isnan, since NaN compares unequal even to itself.
        if (!std::isnan(row.set))
            o->SetRotation(row.set);
        // The lowest bit is set in both 1 and 3, so a row with 3 flips here and once more below.
        if (row.flip & 1)
            o->FlipHorizontal();
        if (row.flip == 3)
            o->FlipHorizontal();
        if (row.flip == 2)
            o->FlipVertical();
        EXPECT_DOUBLE_EQ(row.storedAfter, boundsOf(*o->getShape()).m_rotation);
        EXPECT_NEAR(row.seenAfter, o->GetRotation(), 1e-4);
        EXPECT_EQ(row.anchorSize, U::GetSize(anchorOf(*o)));
        // Exchanging the dimensions must not move the shape.
        EXPECT_EQ(CsPoint<int32_t>(1000, 1000), o->GetCenter());
    }
}

TEST(GeometryCapabilitiesTest, FailuresLeaveTheRecordsAsTheyWere)
{
    // No client anchor: a child anchor (0xF00F) does not count.
    std::unique_ptr<AutoShape> bare(new AutoShape(*shapeWith(30)));
    EshRectAtom* childAnchor = new EshRectAtom(0xF00F, 0);
    bare->AppendChild(*new GenericObject(*childAnchor));
    EXPECT_EQ(23553, codeOf([&] { bare->GetCenter(); }));
    EXPECT_EQ(23553, codeOf([&] { bare->GetSize(); }));
    EXPECT_EQ(23553, codeOf([&] { bare->SetCenter(CsPoint<int32_t>(1, 1)); }));
    EXPECT_EQ(23553, codeOf([&] { bare->SetSize(CsPoint<uint32_t>(1, 1)); }));
    // Going from 30 to 90 would make the shape swapped, so this call needs the anchor.
    EXPECT_EQ(23553, codeOf([&] { bare->SetRotation(90); }));
    EXPECT_EQ(23553, codeOf([&] { U::getShapeClientAnchor(*bare); }));
    EXPECT_DOUBLE_EQ(30, boundsOf(*bare->getShape()).m_rotation); // checked before writing
    // A change that keeps the swapped state needs no anchor.
    bare->SetRotation(40);
    EXPECT_DOUBLE_EQ(40, bare->GetRotation());
    std::unique_ptr<AutoShape> leaning(new AutoShape(*shapeWith(45)));
    // Stored 45 is swapped and its mirrored angle 315 is not, so this flip would have to exchange
    // the anchor's dimensions.
    EXPECT_EQ(23553, codeOf([&] { leaning->FlipHorizontal(); }));
    EXPECT_FALSE(boundsOf(*leaning->getShape()).m_flipHorizontal);

    std::unique_ptr<AutoShape> o = shapeObject(30, false, false);
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL})
    {
        EXPECT_EQ(1004, codeOf([&] { o->SetRotation(bad); })) << bad;
        EXPECT_DOUBLE_EQ(30, boundsOf(*o->getShape()).m_rotation);
    }

    // The first client anchor wins.
    o->AppendChild(*anchorObject(0, 0, 2, 2));
    // Addresses are compared, not values, to tell which of the two anchor records was found.
    EXPECT_EQ(&anchorOf(*o, 0), &U::getShapeClientAnchor(*o)->getBounds());
}

}  // namespace geometry_capabilities_test

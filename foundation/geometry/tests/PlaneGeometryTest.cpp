/*
 * Checks the plane types with small worked examples: transforms, points, rectangles, colours and
 * oriented bounds. Most results are compared exactly, since the inputs are chosen to give
 * representable values or a known rounding, while separate cases probe the 1e-9 tolerance from
 * both sides. The tests share no state and can run in any order. Matrix tests go through
 * expectExact, which looks at the transformed point rather than at the matrix elements.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "foundation/geometry/CsColour.h"
#include "foundation/geometry/CsMatrix2D.h"
#include "foundation/geometry/CsOrientedBounds.h"
#include "foundation/geometry/CsPoint.h"
#include "foundation/geometry/CsRect.h"
#include "foundation/geometry/CsSize.h"

namespace plane_geometry_test {

namespace {

using P = CsPoint<double>;
using M = CsMatrix2D<double>;

// Exact comparison, so the worked values hold to the last bit.
void expectExact(const P& p, double x, double y)
{
    // Comparison is by ==, so a result of -0 passes for 0.
    EXPECT_EQ(p[0], x);
    EXPECT_EQ(p[1], y);
}

} // namespace

// The geometry types must stay derived from their fixed arrays; a change of base or element count
// stops the build here.
static_assert(std::is_base_of<FixedSizeArray<double, 2>, CsPoint<double>>::value, "point layout");
static_assert(std::is_base_of<FixedSizeArray<float, 2>, CsSize<float>>::value, "size layout");
static_assert(std::is_base_of<FixedSizeArray<int32_t, 4>, CsRect<int32_t>>::value, "rect layout");
static_assert(std::is_base_of<ChAutoPointable, CsColour>::value, "colour base");

TEST(CsMatrix2D, ConstructorsTakeGdiOrderAndStoreRowByRow)
{
    const double gdi[6] = {1, 2, 3, 4, 5, 6}; // m00 m10 m01 m11 m02 m12
    // The six-argument and the array constructor must read the same order, so both go through the
    // same checks.
    for (const M& m : {M(1, 2, 3, 4, 5, 6), M(gdi)})
    {
        EXPECT_EQ(m.m00, 1);
        EXPECT_EQ(m.m10, 2);
        EXPECT_EQ(m.m01, 3);
        EXPECT_EQ(m.m11, 4);
        EXPECT_EQ(m.m02, 5);
        EXPECT_EQ(m.m12, 6);
        // x' = 1*10 + 3*100 + 5, y' = 2*10 + 4*100 + 6
        expectExact(m * P(10, 100), 315, 426);
    }
    M copy;
    copy = M(gdi);
    EXPECT_EQ(copy.m12, 6);
    expectExact(M() * P(7, -3), 7, -3); // default is the identity
}

TEST(CsMatrix2D, ProductAppliesTheRightOperandFirst)
{
    const M translate = M::translationMatrix(5, 0);
    const M scale(2, 0, 0, 3, 0, 0);
    // Scaling first gives (2, 3), then the shift gives (7, 3). In the other order (1, 1) moves to
    // (6, 1) and scales to (12, 3).
    expectExact((translate * scale) * P(1, 1), 7, 3);
    expectExact((scale * translate) * P(1, 1), 12, 3);
    expectExact(translate * P(1, 1), 6, 1);
}

TEST(CsMatrix2D, RotationsAndFlipsAboutACentre)
{
    const double halfPi = M_PI / 2;
    // Quarter turns are exact: cos(pi/2) is zeroed.
    expectExact(M::rotationMatrix(P(0, 0), halfPi) * P(1, 0), 0, 1);
    // Relative to the centre, (11, 10) is (1, 0); a quarter turn makes it (0, 1), which lands on
    // (10, 11). The centre itself must not move.
    const M r = M::rotationMatrix(P(10, 10), halfPi);
    expectExact(r * P(10, 10), 10, 10);
    expectExact(r * P(11, 10), 10, 11);
    // In double, sin(M_PI) is about 1.2e-16, enough to alter the last bit of -3 and -4, so this
    // holds only if that sine is zeroed as well.
    expectExact(M::rotationMatrix(P(0, 0), M_PI) * P(3, 4), -3, -4);
    expectExact(M::rotationMatrix(P(2, 2), 0) * P(3, 4), 3, 4);

    // A horizontal flip mirrors x about the centre, 2 * 5 - 7 = 3, and ignores the centre's y. The
    // vertical flip mirrors y, 2 * 5 - 3 = 7, and ignores its x.
    expectExact(M::horizontalFlipMatrix(P(5, 0)) * P(7, 3), 3, 3);
    expectExact(M::horizontalFlipMatrix(P(5, 99)) * P(7, 3), 3, 3);
    expectExact(M::verticalFlipMatrix(P(99, 5)) * P(7, 3), 7, 7);
}

TEST(CsMatrix2D, Singularity)
{
    // The determinant is 1 * 4 - 2 * 2 = 0. The limit is absolute, so a uniform scale of 1e-5
    // counts as singular although it is mathematically invertible.
    EXPECT_TRUE(M(1, 2, 2, 4, 0, 0).isSingular());
    EXPECT_FALSE(M().isSingular());
    EXPECT_TRUE(M(1e-5, 0, 0, 1e-5, 0, 0).isSingular());   // det 1e-10
    EXPECT_FALSE(M(1e-4, 0, 0, 1e-4, 0, 0).isSingular());  // det 1e-8
    EXPECT_FALSE(M(-1, 0, 0, 1, 0, 0).isSingular());        // det -1
}

TEST(CsPoint, ArithmeticAndUnit)
{
    expectExact(P(5, 7) - P(2, 10), 3, -3);
    expectExact(2.5 * P(2, -4), 5, -10);
    expectExact(P(3, 4).getUnit(), 0.6, 0.8);
    // A zero vector has no direction and gives NaN here, unlike CsPoint3D, which returns a short
    // vector unchanged.
    const P zero = P(0, 0).getUnit();
    EXPECT_TRUE(std::isnan(zero[0]));
    EXPECT_TRUE(std::isnan(zero[1]));
}

TEST(CsPoint, Colinearity)
{
    // Slopes are compared within 1e-9, while a vertical line is recognised by exactly equal x. In
    // the last row a rise of 1e-8 over a run of 2 or 3 is a slope of at least 3.3e-9, so it fails.
    struct Case
    {
        P p, a, b;
        bool colinear;
    } cases[] = {
        {P(2, 2), P(0, 0), P(1, 1), true},
        {P(2, 2.1), P(0, 0), P(1, 1), false},
        {P(-4, -4), P(0, 0), P(1, 1), true},
        {P(1, 9), P(1, 0), P(1, 5), true},           // vertical line: x exactly 1
        {P(1 + 1e-12, 9), P(1, 0), P(1, 5), false},  // no tolerance on dx
        {P(1, 9), P(0, 0), P(1, 1), false},          // p.x == b.x on a sloped line
        {P(3, 0), P(0, 0), P(1, 0), true},           // horizontal
        {P(3, 1e-10), P(0, 0), P(1, 0), true},       // slopes within 1e-9
        {P(3, 1e-8), P(0, 0), P(1, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.p.isColinear(c.a, c.b), c.colinear) << c.p[0] << "," << c.p[1];
}

TEST(CsPoint, EqualityWithinOneBillionth)
{
    EXPECT_TRUE(P(1, 2) == P(1 + 5e-10, 2 - 5e-10));
    // The tolerance interval is open: a difference of exactly 1e-9 is already unequal, in either
    // direction.
    EXPECT_FALSE(P(0, 0) == P(1e-9, 0));
    EXPECT_FALSE(P(0, 0) == P(0, -1e-9));
    EXPECT_TRUE(CsPoint<short>(3, -4) == CsPoint<short>(3, -4));
    EXPECT_FALSE(CsPoint<short>(3, -4) == CsPoint<short>(3, -5));
    // Neighbouring values at the top of the unsigned range must stay distinct; as floats both
    // would round to 4294967296.
    EXPECT_TRUE((CsPoint<uint32_t>(0xFFFFFFFFu, 0) == CsPoint<uint32_t>(0xFFFFFFFFu, 0)));
    EXPECT_FALSE((CsPoint<uint32_t>(0xFFFFFFFFu, 0) == CsPoint<uint32_t>(0xFFFFFFFEu, 0)));
}

TEST(CsRect, ConstructionCornersAndContains)
{
    const CsRect<double> r(P(1, 2), P(3, 4));
    EXPECT_TRUE(r == CsRect<double>(1, 2, 3, 4));
    const CsRect<double> copy(r);
    EXPECT_EQ(copy[3], 4);

    // The first bound selects x and the second y, so upper, lower is the right top corner (3, 2).
    expectExact(r.corner(CsLowerBound, CsLowerBound), 1, 2);
    expectExact(r.corner(CsUpperBound, CsLowerBound), 3, 2);
    expectExact(r.corner(CsLowerBound, CsUpperBound), 1, 4);
    expectExact(r.corner(CsLeftTop), 1, 2);
    expectExact(r.corner(CsRightTop), 3, 2);
    expectExact(r.corner(CsLeftBottom), 1, 4);
    expectExact(r.corner(CsRightBottom), 3, 4);
    const CsRect<int32_t> ri(-5, -6, 7, 8);
    const CsPoint<int32_t> rb = ri.corner(CsRightBottom);
    EXPECT_EQ(rb[0], 7);
    EXPECT_EQ(rb[1], 8);
    // A stray corner value uses only its two low bits and stays inside.
    const CsPoint<int32_t> stray = ri.corner(static_cast<CsRectCorner>(6));
    // 6 is binary 110, and its low bits 10 select left and bottom: x is -5 and y is 8.
    EXPECT_EQ(stray[0], -5);
    EXPECT_EQ(stray[1], 8);

    // The edges belong to the rectangle: 10 is inside on both axes, 11 and -1 are outside.
    const CsRect<int32_t> box(0, 0, 10, 10);
    struct Case
    {
        int32_t x, y;
        bool inside;
    } cases[] = {{10, 10, true}, {0, 0, true}, {5, 10, true}, {11, 10, false},
                 {-1, 5, false}, {5, 11, false}, {5, -1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(box.contains(CsPoint<int32_t>(c.x, c.y)), c.inside) << c.x << "," << c.y;
    // Signed comparisons: a negative rectangle holds negative points.
    EXPECT_TRUE(CsRect<int32_t>(-10, -10, -1, -1).contains(CsPoint<int32_t>(-5, -5)));
}

TEST(CsRect, IntersectAndCorrect)
{
    // The axes are handled separately. For 0..10 against 20..30 the lower bound becomes 20 and the
    // upper 10, which is raised to 20, leaving an empty range at the second rectangle's lower
    // bound.
    struct Case
    {
        CsRect<double> a, b, result;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {20, 20, 20, 20}},
        {{0, 0, 10, 10}, {20, -5, 30, 5}, {20, 0, 20, 5}},  // only the x ranges miss
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
    };
    for (const Case& c : cases)
    {
        CsRect<double> r = c.a;
        r.intersect(c.b);
        EXPECT_TRUE(r == c.result) << r[0] << " " << r[1] << " " << r[2] << " " << r[3];
    }
    // Integer bounds far apart: compared, never subtracted.
    CsRect<int32_t> wide(INT32_MIN, INT32_MIN, INT32_MIN + 1, INT32_MIN + 1);
    // The distance between these bounds does not fit in int32_t, so a test by subtraction would
    // overflow.
    wide.intersect(CsRect<int32_t>(INT32_MAX - 1, INT32_MAX - 1, INT32_MAX, INT32_MAX));
    EXPECT_TRUE(wide == CsRect<int32_t>(INT32_MAX - 1, INT32_MAX - 1, INT32_MAX - 1, INT32_MAX - 1));

    // Each axis is put in order by itself: x 10, 0 becomes 0, 10 and y 5, 0 becomes 0, 5. In the
    // short rectangle just y needs swapping.
    CsRect<double> d(10, 5, 0, 0);
    d.correct();
    EXPECT_TRUE(d == CsRect<double>(0, 0, 10, 5));
    CsRect<short> s(1, 9, 3, -2);
    s.correct();
    EXPECT_TRUE(s == CsRect<short>(1, -2, 3, 9));
}

TEST(CsRect, EqualityWithinOneBillionth)
{
    EXPECT_TRUE(CsRect<double>(0, 0, 1, 1) == CsRect<double>(5e-10, 0, 1, 1 - 5e-10));
    EXPECT_FALSE(CsRect<double>(0, 0, 1, 1) == CsRect<double>(0, 0, 1, 1 + 1e-9));
    EXPECT_TRUE(CsRect<int32_t>(1, 2, 3, 4) == CsRect<int32_t>(1, 2, 3, 4));
    EXPECT_FALSE(CsRect<int32_t>(1, 2, 3, 4) == CsRect<int32_t>(1, 2, 3, 5));
}

TEST(CsColour, FromRgbValue)
{
    CsColour c(0x12345678u);
    // Alpha is 255 although the top byte of the value is 0x12.
    EXPECT_EQ(c.alpha, 255);
    EXPECT_EQ(c.red, 0x34);
    EXPECT_EQ(c.green, 0x56);
    EXPECT_EQ(c.blue, 0x78);
    CsColour d;
    EXPECT_TRUE(d != c);
    d = 0xFF345678u; // the top byte is ignored
    EXPECT_FALSE(d != c);
    // Alpha takes part in the comparison, even though a value assigned as a number cannot set it.
    d.alpha = 0;
    EXPECT_TRUE(d != c);
}

TEST(CsOrientedBounds, DefaultsToZero)
{
    // The object is const and has no initialiser, so the type has to set its own members.
    const CsOrientedBounds<int32_t, double> b;
    EXPECT_TRUE(b.m_rect == CsRect<int32_t>(0, 0, 0, 0));
    EXPECT_EQ(b.m_rotation, 0.0);
    EXPECT_FALSE(b.m_flipHorizontal);
    EXPECT_FALSE(b.m_flipVertical);
    const CsSize<unsigned short> s(640, 480);
    EXPECT_EQ(s[0], 640);
    EXPECT_EQ(s[1], 480);
}

}  // namespace plane_geometry_test

/*
 * Checks the spatial types with worked examples: points, planes, planar polygons and the 4 by 4
 * matrices. The tests build on one another in meaning: cross products and unit vectors give a
 * plane its normal, and a polygon picks vertices from which such a plane can be made. Failures
 * that throw are observed through codeOf, which turns the exception into a number to compare. No
 * state is shared between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

#include "foundation/geometry/CsMatrix.h"
#include "foundation/geometry/CsMatrix2D.h"
#include "foundation/geometry/CsMatrix3D.h"
#include "foundation/geometry/CsPlanarPolygon.h"
#include "foundation/geometry/CsPlane.h"
#include "foundation/geometry/CsPoint3D.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace space_geometry_test {

namespace {

using P3 = CsPoint3D<double>;
using M3 = CsMatrix3D<double>;

void expectExact(const P3& p, double x, double y, double z)
{
    EXPECT_EQ(p[0], x);
    EXPECT_EQ(p[1], y);
    EXPECT_EQ(p[2], z);
}

// Vertices keep the order of the list. That order matters, because getPlane chooses its three
// points by position.
CsPlanarPolygon<double> polygon(std::initializer_list<P3> vertices)
{
    CsPlanarPolygon<double> poly;
    for (const P3& v : vertices)
        poly.push_back(v);
    return poly;
}

} // namespace

static_assert(std::is_base_of<FixedSizeArray<double, 3>, P3>::value, "point layout");
static_assert(std::is_base_of<FixedSizeArray<double, 4>, CsPlane>::value, "plane layout");
// The size checks catch an added field or virtual function, which would make these types larger
// than the plain data they hold.
static_assert(sizeof(CsPlanarPolygon<double>) == sizeof(ChVector<P3>), "a polygon is its vertex vector");
static_assert(sizeof(CsMatrix<double, 4, 4>) == 16 * sizeof(double), "a matrix is its values");
static_assert(sizeof(M3) == sizeof(CsMatrix<double, 4, 4>), "no fields of its own");

TEST(CsPoint3D, Arithmetic)
{
    const P3 a(1, 2, 3), b(4, -5, 6);
    expectExact(a + b, 5, -3, 9);
    expectExact(a - b, -3, 7, -3);
    expectExact(-a, -1, -2, -3);
    expectExact(a * 2.0, 2, 4, 6);
    expectExact(0.5 * a, 0.5, 1, 1.5);
    expectExact(b / 2.0, 2, -2.5, 3);
    expectExact(P3(CsPoint<double>(7, 8), 9), 7, 8, 9);
    expectExact(P3(1, 0, 0).cross(P3(0, 1, 0)), 0, 0, 1);
    // 2 * 6 - 3 * -5 = 27, 3 * 4 - 1 * 6 = 6, 1 * -5 - 2 * 4 = -13.
    expectExact(a.cross(b), 27, 6, -13);
    EXPECT_EQ(P3(2, 3, 6).length(), 7);
}

TEST(CsPoint3D, UnitAndEquality)
{
    expectExact(P3(0, 0, 0).getUnit(), 0, 0, 0);
    expectExact(P3(0, 3, 4).getUnit(), 0, 0.6, 0.8);
    expectExact(P3(5e-10, 0, 0).getUnit(), 5e-10, 0, 0); // shorter than 1e-9: unchanged
    // Just above the limit the vector is scaled, so length jumps from tiny to 1 between 5e-10 and
    // 2e-9.
    expectExact(P3(2e-9, 0, 0).getUnit(), 1, 0, 0);

    EXPECT_TRUE(P3(1, 2, 3) == P3(1 + 5e-10, 2, 3 - 5e-10));
    EXPECT_FALSE(P3(1, 2, 3) == P3(1, 2, 3 + 1e-9));
    EXPECT_FALSE(P3(1, 2, 3) == P3(1, 2 - 1e-9, 3));
}

TEST(CsPlane, ThroughThreePointsAndEquality)
{
    // The edges (1, 0, 0) and (1, 1, 0) have the cross product (0, 0, 1). The fourth element is
    // the normal times a point of the plane, here 5, with a positive sign.
    const CsPlane p(P3(0, 0, 5), P3(1, 0, 5), P3(1, 1, 5));
    EXPECT_TRUE(p == CsPlane(0, 0, 1, 5));
    expectExact(p.getNormal(), 0, 0, 1);
    EXPECT_EQ(p[3], 5);

    // Points on one line: the zero plane.
    const CsPlane line(P3(1, 1, 1), P3(2, 2, 2), P3(3, 3, 3));
    // The cross product is zero, and with a zero normal the fourth element is zero too.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(line[i], 0) << i;

    // The same plane can be written with its normal reversed, but then all four elements change
    // sign; flipping just the normal or just the distance describes a different plane.
    EXPECT_TRUE(CsPlane(0, 0, 1, 5) == CsPlane(0, 0, -1, -5));
    EXPECT_FALSE(CsPlane(0, 0, 1, 5) == CsPlane(0, 0, -1, 5));
    EXPECT_FALSE(CsPlane(0, 0, 1, 5) == CsPlane(0, 0, 1, -5));
    EXPECT_TRUE(CsPlane(0, 0, 1, 5) == CsPlane(0, 5e-10, 1, 5 + 5e-10));
    EXPECT_FALSE(CsPlane(0, 0, 1, 5) == CsPlane(0, 1, 0, 5));
}

TEST(CsPlanarPolygon, PlaneOfAPolygon)
{
    struct Case
    {
        const char* name;
        CsPlanarPolygon<double> poly;
        CsPlane plane; // exact expected elements
    } cases[] = {
        // Vertices 0, 1 and 3.
        {"square", polygon({P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0)}), CsPlane(0, 0, 1, 0)},
        {"triangle", polygon({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)}), CsPlane(0, 0, 1, 0)},
        {"lifted square", polygon({P3(0, 0, 5), P3(1, 0, 5), P3(1, 1, 5), P3(0, 1, 5)}), CsPlane(0, 0, 1, 5)},
        // Leading duplicate: i starts at 2, so vertices 0, 2 and 3.
        {"duplicate", polygon({P3(0, 0, 0), P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)}), CsPlane(0, 0, 1, 0)},
        // Two distinct vertices only: the third point repeats the second.
        {"segment", polygon({P3(1, 2, 3), P3(4, 5, 6)}), CsPlane(0, 0, 0, 0)},
        // Vertex 3 lies on the line through vertices 0 and 1 (the outline
        // starts on an edge): the plane is taken through vertex 2 instead.
        {"start on an edge", polygon({P3(0, 0, 5), P3(1, 0, 5), P3(1, 1, 5), P3(-1, 0, 5)}), CsPlane(0, 0, 1, 5)},
        {"start on an edge, more vertices",
         polygon({P3(0, 0, 0), P3(2, 0, 0), P3(2, 2, 0), P3(4, 0, 0), P3(0, 4, 0)}), CsPlane(0, 0, 1, 0)},
        // All on one line: no plane.
        {"line", polygon({P3(0, 0, 1), P3(1, 0, 1), P3(2, 0, 1), P3(3, 0, 1)}), CsPlane(0, 0, 0, 0)},
    };
    // Elements are compared one by one because CsPlane's == would also accept the reversed normal
    // and small errors.
    for (const Case& c : cases)
    {
        const CsPlane p = c.poly.getPlane();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(p[i], c.plane[i]) << c.name << " element " << i;
    }

    // Vertex 2 is parallel to vertex 1 (cross product zero) and is skipped.
    const CsPlane skew = polygon({P3(1, 1, 1), P3(2, 2, 2), P3(3, 3, 3), P3(0, 1, 0)}).getPlane();
    // The edges from vertex 0 are (1, 1, 1) and (-1, 0, -1), with cross product (-1, 0, 1) of
    // length sqrt(2). Its product with (1, 1, 1) is 0, the last element.
    EXPECT_EQ(skew[0], -1 / std::sqrt(2.0));
    EXPECT_EQ(skew[1], 0);
    EXPECT_EQ(skew[2], 1 / std::sqrt(2.0));
    EXPECT_EQ(skew[3], 0);
    EXPECT_TRUE(skew == CsPlane(P3(1, 1, 1), P3(2, 2, 2), P3(0, 1, 0)));
}

TEST(CsPlanarPolygon, WithoutTwoDistinctVerticesThrows1005)
{
    EXPECT_EQ(codeOf([] { CsPlanarPolygon<double>().getPlane(); }), 1005);
    EXPECT_EQ(codeOf([] { polygon({P3(1, 2, 3)}).getPlane(); }), 1005);
    // The third vertex differs by 1e-10, which is within the tolerance, so it counts as the same
    // point.
    EXPECT_EQ(codeOf([] { polygon({P3(1, 2, 3), P3(1, 2, 3), P3(1, 2, 3 + 1e-10)}).getPlane(); }), 1005);
}

TEST(CsPlanarPolygon, BehavesAsItsVector)
{
    CsPlanarPolygon<double> a = polygon({P3(1, 2, 3), P3(4, 5, 6)});
    EXPECT_EQ(a.m_blockSize, 10u);
    CsPlanarPolygon<double> b(a);
    // Growing the copy must leave the source at two vertices, which shows that the storage is not
    // shared.
    b.push_back(P3(7, 8, 9));
    EXPECT_EQ(a.m_count, 2u);
    EXPECT_EQ(b.m_count, 3u);
    a = b;
    EXPECT_TRUE(a == b);
    // After the assignment a holds three vertices, so index 3 is one past the end.
    EXPECT_EQ(codeOf([&] { a.at(3); }), 1005);
}

TEST(CsMatrix, CheckedAccessAndProduct)
{
    CsMatrix<double, 4, 4> m;
    // Values lie row by row: (3, 3) is 3 * 4 + 3 = 15 and (1, 2) is 1 * 4 + 2 = 6.
    m.at(3, 3) = 42;
    EXPECT_EQ(m.m_values[15], 42);
    m.at(1, 2) = 7;
    EXPECT_EQ(m.m_values[6], 7);
    const CsMatrix<double, 4, 4>& cm = m;
    // Row and column need separate checks: (0, 4) would be offset 4, well inside the sixteen
    // values but in the wrong row. The huge row is there because multiplying it by 4 wraps in 32
    // bits.
    for (auto rc : {std::make_pair(4u, 0u), std::make_pair(0u, 4u), std::make_pair(0xFFFFFFFFu, 0u)})
    {
        EXPECT_EQ(codeOf([&] { m.at(rc.first, rc.second); }), 1005);
        EXPECT_EQ(codeOf([&] { cm.at(rc.first, rc.second); }), 1005);
    }

    CsMatrix<double, 4, 4> a, b;
    for (uint32_t i = 0; i < 16; ++i)
    {
        a.m_values[i] = i + 1;
        // The 1.0 makes the subtraction a double one; with an unsigned 1 the zero remainder would
        // wrap instead of giving -1.
        b.m_values[i] = (i % 3) - 1.0;
    }
    const CsMatrix<double, 4, 4> r = a * b;
    for (uint32_t i = 0; i < 4; ++i)
        for (uint32_t j = 0; j < 4; ++j)
        {
            // The operands are small integers, so the sums are exact and the order of addition
            // cannot matter.
            double expected = 0;
            for (uint32_t k = 0; k < 4; ++k)
                expected += a.at(i, k) * b.at(k, j);
            EXPECT_EQ(r.at(i, j), expected) << i << "," << j;
        }
}

TEST(CsMatrix3D, ConstructorsAndTransforms)
{
    const M3 id;
    // Offsets 0, 5, 10 and 15 are the diagonal.
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(id.m_values[i], i % 5 == 0 ? 1 : 0) << i;

    // Column by column: linear part, then the translation; row 3 fixed.
    const M3 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    const double rows[16] = {1, 4, 7, 10, 2, 5, 8, 11, 3, 6, 9, 12, 0, 0, 0, 1};
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(m.m_values[i], rows[i]) << i;
    // The sums along the rows: 1 + 4 + 7 + 10 = 22, 2 + 5 + 8 + 11 = 26, 3 + 6 + 9 + 12 = 30.
    expectExact(m * P3(1, 1, 1), 22, 26, 30);
    expectExact(id * P3(-1, 2, -3), -1, 2, -3);

    // The plane transform embedded, z passing through.
    expectExact(M3(CsMatrix2D<double>::translationMatrix(2, 3)) * P3(1, 1, 7), 3, 4, 7);
    const M3 r(CsMatrix2D<double>::rotationMatrix(CsPoint<double>(10, 10), M_PI / 2));
    expectExact(r * P3(11, 10, -4), 10, 11, -4);

    // The product applies the right operand first.
    const M3 shift(1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0);
    const M3 scale(2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0);
    // Scaling first gives (2, 3, 4) and the shift adds 5 to x; shifting first gives x = 6, which
    // doubles to 12.
    expectExact((shift * scale) * P3(1, 1, 1), 7, 3, 4);
    expectExact((scale * shift) * P3(1, 1, 1), 12, 3, 4);
    // The corner must stay 1, or a further product would scale the translation.
    EXPECT_EQ((shift * scale).at(3, 3), 1);
}

}  // namespace space_geometry_test

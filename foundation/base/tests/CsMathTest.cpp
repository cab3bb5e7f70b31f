#include "foundation/base/CsMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace cs_math_test {

TEST(CsMath, AnglesAndFiniteness)
{
    const double pi = 3.141592653589793;
    EXPECT_EQ(CsMath::degToRad(180), pi);
    EXPECT_EQ(CsMath::radToDeg(pi), 180);
    // Dividing first and multiplying first give these exact values.
    EXPECT_EQ(CsMath::degToRad(1), 1.0 / 180.0 * pi);
    EXPECT_EQ(CsMath::radToDeg(1), 180.0 / pi);

    EXPECT_TRUE(CsMath::isFinite(1.0));
    EXPECT_TRUE(CsMath::isFinite(std::numeric_limits<double>::max()));
    EXPECT_TRUE(CsMath::isFinite(std::numeric_limits<double>::denorm_min()));
    EXPECT_FALSE(CsMath::isFinite(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(CsMath::isFinite(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(CsMath::isFinite(-std::numeric_limits<double>::infinity()));
}

namespace {

// x^2 + c, recording the order of calls ('p' for the derivative, 'f').
class Square : public CsMath::NewtonRootFinder
{
public:
    explicit Square(double c) : m_c(c) {}
    double f(double x) override
    {
        m_calls += 'f';
        return x * x + m_c;
    }
    double fprime(double x) override
    {
        m_calls += 'p';
        return 2 * x;
    }
    double m_c;
    std::string m_calls;
};

} // namespace

TEST(CsMath, NewtonStepsAndStops)
{
    Square two(-2);
    EXPECT_EQ(two.findRoot(1.5, 0), 1.5);
    EXPECT_EQ(two.m_calls, "");
    EXPECT_EQ(two.findRoot(1, 1), 1.5);
    EXPECT_EQ(two.m_calls, "pf"); // derivative first

    two.m_calls.clear();
    double root = two.findRootWithin(1, 1e-10);
    EXPECT_NEAR(root, std::sqrt(2.0), 1e-15);
    EXPECT_LT(two.m_calls.size(), 20u);

    Square noRoot(1);
    noRoot.findRootWithin(3, 1e-10);
    EXPECT_EQ(noRoot.m_calls.size(), 200u); // exactly 100 steps

    // A zero derivative at the start gives an infinite step, which does not
    // count as converged; at x = 0 for x^2 + 1 the next step is NaN and stops.
    Square flat(1);
    double r = flat.findRootWithin(0, 1e-10);
    EXPECT_TRUE(std::isinf(r) || std::isnan(r));
    EXPECT_LE(flat.m_calls.size(), 200u);
}

}  // namespace cs_math_test

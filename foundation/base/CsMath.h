#pragma once
#include <cstdint>

// Numeric helpers of the drawing code.
class CsMath
{
public:
    // d / 180 x pi, dividing first.
    static double degToRad(double d);
    // r x 180 / pi, multiplying first.
    static double radToDeg(double r);
    // False for NaN and both infinities.
    static bool isFinite(double x);

    // Newton's method over a function and its derivative supplied by a
    // subclass. Each step evaluates fprime, then f. There is no guard against
    // a zero derivative: the step then becomes infinite or NaN.
    class NewtonRootFinder
    {
    public:
        virtual double f(double x) = 0;
        virtual double fprime(double x) = 0;

        // Exactly n steps from x0 (n = 0 returns x0 untouched).
        double findRoot(double x0, uint16_t n);
        // Steps until |x' - x| < tolerance, the difference is NaN, or 100 steps
        // have been made; returns the last x'.
        double findRootWithin(double x0, double tolerance);

    protected:
        // Root finders are not deleted through this base.
        ~NewtonRootFinder() {}
    };

private:
    CsMath() = delete;
};

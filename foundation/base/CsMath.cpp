/*
 * Converts angles, tests for finite values and finds roots by stepping along the tangent that a
 * subclass supplies through f and fprime.
 */
#include "foundation/base/CsMath.h"

#include <cmath>

namespace {

const double kPi = 3.141592653589793;
const int kMaxNewtonSteps = 100;

} // namespace

double CsMath::degToRad(double d)
{
    return d / 180.0 * kPi;
}

double CsMath::radToDeg(double r)
{
    return r * 180.0 / kPi;
}

bool CsMath::isFinite(double x)
{
    return std::isfinite(x);
}

double CsMath::NewtonRootFinder::findRoot(double x0, uint16_t n)
{
    double x = x0;
    for (uint16_t i = 0; i < n; ++i)
    {
        double slope = fprime(x);
        double value = f(x);
        // For x * x - 2 from x = 1, slope 2 and value -1 give 1.5.
        x = x - value / slope;
    }
    return x;
}

double CsMath::NewtonRootFinder::findRootWithin(double x0, double tolerance)
{
    double x = x0;
    double next = x0;
    for (int i = 0; i < kMaxNewtonSteps; ++i)
    {
        double slope = fprime(x);
        double value = f(x);
        next = x - value / slope;
        double step = std::fabs(next - x);
        // NaN is never less than the tolerance, so without its own test it would use up all the
        // remaining steps.
        if (step < tolerance || std::isnan(step))
            return next;
        x = next;
    }
    return next;
}

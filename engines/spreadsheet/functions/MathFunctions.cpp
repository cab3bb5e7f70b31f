// The mathematical and trigonometric worksheet functions.
#include "engines/spreadsheet/functions/MathFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/functions/Criteria.h"
#include "engines/spreadsheet/functions/FunctionTemplates.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

namespace {

const double kPi = 3.141592653589793;

// SUM: numbers, direct truth values and direct texts that read as numbers
// (as Excel counts them); other direct text is #VALUE!; values of cells and
// arrays that are not numbers are skipped; the first error ends it.
class SumAccumulator : public AccumulatorVisitor
{
public:
    using AccumulatorVisitor::AccumulatorVisitor;
    using AccumulatorVisitor::visit;
    void visit(const tMissArg&) override {}
    void visitEmptyCells(uint64_t) override {}
    void visit(const tStr& token) override
    {
        if (token.marks.fromCell || token.marks.arrayElement)
            return;
        double value = 0;
        if (NumberOfTextArgument(token.text(), value))
            take(value);
        else
            stop(new tErr(kErrValue));
    }
    void visit(const tErr& token) override { stop(new tErr(token.code())); }
    void visit(const tBool& token) override
    {
        if (!token.marks.fromCell && !token.marks.arrayElement)
            take(token.value() ? 1 : 0);
    }
    void visit(const tInt& token) override { take(token.value()); }
    void visit(const tNum& token) override { take(token.value()); }

    OperandToken* getResult() override
    {
        if (m_error)
            return m_error.release();
        return numberOrError(m_sum);
    }

protected:
    virtual void take(double v) { m_sum += v; }
    void stop(ConstantOperandToken* error)
    {
        m_error.reset(error);
        m_continue = false;
    }

    std::unique_ptr<ConstantOperandToken> m_error;
    double m_sum = 0.0;
};

// PRODUCT: SUM's rules; 0 when no number was seen.
class ProductAccumulator : public SumAccumulator
{
public:
    using SumAccumulator::SumAccumulator;
    OperandToken* getResult() override
    {
        if (m_error)
            return m_error.release();
        return numberOrError(m_seen ? m_product : 0.0);
    }

private:
    void take(double v) override
    {
        m_product *= v;
        m_seen = true;
    }

    double m_product = 1.0;
    bool m_seen = false;
};

// SUMSQ: SUM's rules over the squares.
class SumSqAccumulator : public SumAccumulator
{
public:
    using SumAccumulator::SumAccumulator;

private:
    void take(double v) override { m_sum += v * v; }
};

struct ModImpl
{
    static double calc(double n, double d) { return n - std::floor(n / d) * d; }
    static bool paramIsValid(int position, double v, OperandToken*& error)
    {
        if (position == 2 && v == 0)
        {
            error = new tErr(kErrDiv0);
            return false;
        }
        return true;
    }
};

struct LogImpl
{
    static double calc(double x, double base) { return std::log10(x) / std::log10(base); }
    static bool paramIsValid(int position, double v, OperandToken*& error)
    {
        if (!(v > 0))
            error = newNumError();
        else if (position == 2 && v == 1)
            error = new tErr(kErrDiv0);
        else
            return true;
        return false;
    }
};

// 0 <= x < 171: 170! is the largest factorial a double holds.
struct FactorialBounds
{
    static bool accepts(double v) { return v >= 0 && v < 171; }
};

// Two arguments with the standard conversion; the first conversion error is
// the result.
template <class Compute>
OperandToken* twoNumbers(ArgIterator args, const FormulaInfoProvider& provider, Compute compute)
{
    try
    {
        const double a = numberArgument(args, 0, provider, 0);
        const double b = numberArgument(args, 1, provider, 0);
        return compute(a, b);
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

double powerOfTen(int n)
{
    static const double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (n >= 0 && n <= 22)
        return exact[n];
    return std::pow(10.0, n);
}

// m to 15 significant digits (the digits a worksheet shows), so that a value
// such as 1.005 × 100 = 100.49999999999999 rounds as the 100.5 it stands for.
// The value is the one "%.14e" printed and read back gives. From 1e-8 to
// 1e15 it is worked out without the text, which took most of ROUND's time:
// m's exact binary value times 10^k, k = 14 - its decimal exponent, is
// rounded to a whole number half to even as the C library rounds printed
// digits, and that number divided by 10^k (both exact doubles) is rounded
// once, as reading the digits back rounds them.
double toFifteenDigits(double m)
{
    if (m >= 1e-8 && m < 1e15)
    {
        int binaryExponent = 0;
        const double fraction = std::frexp(m, &binaryExponent);
        const uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
        const int shift = binaryExponent - 53; // m = mantissa × 2^shift
        int k = 14 - static_cast<int>(std::floor(std::log10(m)));
        for (int attempt = 0; attempt < 3 && k >= 0 && k <= 22; ++attempt)
        {
            // m × 10^k = mantissa × 5^k × 2^(shift + k): below 2^116.
            unsigned __int128 scaled = mantissa;
            for (int i = 0; i < k; ++i)
                scaled *= 5;
            const int s = shift + k;
            unsigned __int128 whole;
            bool roundUp = false;
            if (s >= 0)
                whole = s < 64 && (scaled >> (127 - s)) == 0 ? scaled << s : ~static_cast<unsigned __int128>(0);
            else if (-s >= 127)
                whole = 0;
            else
            {
                whole = scaled >> -s;
                const unsigned __int128 rest = scaled - (whole << -s);
                const unsigned __int128 half = static_cast<unsigned __int128>(1) << (-s - 1);
                roundUp = rest > half || (rest == half && (whole & 1) != 0);
            }
            // The decimal exponent guessed from the logarithm may be one off
            // next to a power of ten.
            if (whole < static_cast<unsigned __int128>(100000000000000ull))
                ++k;
            else if (whole >= static_cast<unsigned __int128>(1000000000000000ull))
                --k;
            else
                return static_cast<double>(static_cast<uint64_t>(whole) + (roundUp ? 1 : 0)) / powerOfTen(k);
        }
    }
    char text[40];
    std::snprintf(text, sizeof text, "%.14e", m);
    return std::strtod(text, nullptr);
}

enum RoundMode
{
    kHalfAwayFromZero,
    kAwayFromZero,
    kTowardZero
};

double roundTo(double x, double digits, RoundMode mode)
{
    if (x == 0 || !std::isfinite(x))
        return x;
    // Beyond ±400 every power of ten is 0 or infinite in doubles.
    const int n = std::max(-400, std::min(400, TB_FunctionUtil::ClampToInt(digits)));
    const double a = std::fabs(x);
    // n > 0: m = a × 10ⁿ; n < 0: m = a / 10⁻ⁿ.
    const double scale = powerOfTen(n >= 0 ? n : -n);
    if (std::isinf(scale))
    {
        if (n >= 0)
            return x;
        return mode == kAwayFromZero ? std::copysign(std::numeric_limits<double>::infinity(), x) : 0.0;
    }
    double m = n >= 0 ? a * scale : a / scale;
    // From 2^52 on a double has no fraction: nothing to round at this digit.
    if (!(m < 4503599627370496.0))
        return x;
    m = toFifteenDigits(m);
    double r = mode == kAwayFromZero ? std::ceil(m) : mode == kTowardZero ? std::floor(m) : std::floor(m + 0.5);
    r = n >= 0 ? r / scale : r * scale;
    return x < 0 && r != 0 ? -r : r;
}

// The quotient of a rounding to a multiple, taken to the 15 digits a
// worksheet shows, so that 1.1 / 0.1 (11.000000000000002) counts as the 11
// it stands for.
double shownQuotient(double number, double significance)
{
    const double q = number / significance;
    if (q == 0 || !std::isfinite(q))
        return q;
    return std::copysign(MathFunctions::fifteenDigits(std::fabs(q)), q);
}

} // namespace

OperandToken* MathFunctions::sum(ArgIterator args, const FormulaInfoProvider& provider)
{
    return AccumulatingFunctionImpl<SumAccumulator>::calc(args, provider);
}

OperandToken* MathFunctions::product(ArgIterator args, const FormulaInfoProvider& provider)
{
    return AccumulatingFunctionImpl<ProductAccumulator>::calc(args, provider);
}

OperandToken* MathFunctions::sumSq(ArgIterator args, const FormulaInfoProvider& provider)
{
    return AccumulatingFunctionImpl<SumSqAccumulator>::calc(args, provider);
}

// SUMIF(range, criterion, sum range): the numbers of the sum range (the
// criteria range itself when there is none) at the positions whose criteria
// cell matches. A sum range of another shape counts as the block of the
// criteria range's size from its top-left cell. Texts, booleans and empty
// cells there are skipped; the first error met there is the result.
OperandToken* MathFunctions::sumIf(ArgIterator args, const FormulaInfoProvider& provider)
{
    try
    {
        ValueBlock range;
        int error = 0;
        if (!range.read(*args.begin()[0], provider, true, error))
            return new tErr(error);
        const Criterion criterion(*args.begin()[1], provider);
        ValueBlock sumRange;
        const ValueBlock* summed = &range;
        if (args.size() >= 3 && !dynamic_cast<const tMissArg*>(args.begin()[2]))
        {
            if (!sumRange.read(*args.begin()[2], provider, true, error))
                return new tErr(error);
            sumRange.resize(range.rows(), range.cols());
            summed = &sumRange;
        }
        double total = 0;
        int found = 0;
        std::unique_ptr<ConstantOperandToken> holder;
        ForEachMatch(range, criterion, [&](int r, int c) {
            const CellValue v = summed->at(r, c, holder);
            if (v.kind == CellValue::ENumber)
                total += v.number;
            else if (v.kind == CellValue::EError)
                found = v.error;
            return found == 0;
        });
        if (found)
            return new tErr(found);
        return numberOrError(total);
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

// SUMPRODUCT: the sum of the products of the arguments' values position by
// position. Every argument must have the first one's rows and columns
// (#VALUE! otherwise); a value that is no number counts as 0, and the first
// error of an argument or of a value is the result.
OperandToken* MathFunctions::sumProduct(ArgIterator args, const FormulaInfoProvider& provider)
{
    try
    {
        std::vector<std::unique_ptr<ValueBlock>> blocks;
        for (ArgIterator::Position a = args.begin(); a != args.end(); ++a)
        {
            blocks.emplace_back(new ValueBlock);
            int error = 0;
            if (!blocks.back()->read(**a, provider, false, error))
                return new tErr(error);
        }
        const int rows = blocks.front()->rows(), cols = blocks.front()->cols();
        for (const auto& b : blocks)
            if (b->rows() != rows || b->cols() != cols)
                return new tErr(kErrValue);
        double total = 0;
        std::unique_ptr<ConstantOperandToken> holder;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
            {
                double product = 1;
                for (const auto& b : blocks)
                {
                    const CellValue v = b->at(r, c, holder);
                    if (v.kind == CellValue::EError)
                        return new tErr(v.error);
                    product *= v.kind == CellValue::ENumber ? v.number : 0;
                }
                total += product;
            }
        return numberOrError(total);
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

// CEILING(number, significance): the number rounded up to a multiple of the
// significance (away from zero when both are negative, toward zero for a
// negative number and a positive significance); 0 for a significance of 0;
// #NUM! for a positive number and a negative significance.
OperandToken* MathFunctions::ceiling(ArgIterator args, const FormulaInfoProvider& provider)
{
    return twoNumbers(args, provider, [](double number, double significance) -> OperandToken* {
        if (number == 0 || significance == 0)
            return new tNum(0);
        if (number > 0 && significance < 0)
            return newNumError();
        return numberOrError(std::ceil(shownQuotient(number, significance)) * significance);
    });
}

// FLOOR(number, significance): the number rounded down to a multiple of the
// significance (toward zero when both are negative, away from zero for a
// negative number and a positive significance); #DIV/0! for a significance
// of 0; #NUM! for a positive number and a negative significance.
OperandToken* MathFunctions::floor(ArgIterator args, const FormulaInfoProvider& provider)
{
    return twoNumbers(args, provider, [](double number, double significance) -> OperandToken* {
        if (significance == 0)
            return number == 0 ? static_cast<OperandToken*>(new tNum(0)) : new tErr(kErrDiv0);
        if (number == 0)
            return new tNum(0);
        if (number > 0 && significance < 0)
            return newNumError();
        return numberOrError(std::floor(shownQuotient(number, significance)) * significance);
    });
}

OperandToken* MathFunctions::even(ArgIterator args, const FormulaInfoProvider& provider)
{
    return OneArgFunctionImpl<evenNumber, DefaultBoundsChecker>::calc(args, provider);
}

OperandToken* MathFunctions::odd(ArgIterator args, const FormulaInfoProvider& provider)
{
    return OneArgFunctionImpl<oddNumber, DefaultBoundsChecker>::calc(args, provider);
}

double MathFunctions::evenNumber(double x)
{
    const double a = std::ceil(std::fabs(x) / 2) * 2;
    return x < 0 ? -a : a;
}

double MathFunctions::oddNumber(double x)
{
    double a = std::ceil(std::fabs(x));
    if (std::fmod(a, 2) == 0)
        a += 1;
    return x < 0 ? -a : a;
}

OperandToken* MathFunctions::piImpl(ArgIterator, const FormulaInfoProvider&)
{
    return new tNum(kPi);
}

OperandToken* MathFunctions::round(ArgIterator args, const FormulaInfoProvider& provider)
{
    return TwoArgFunctionImpl<roundNumber, DefaultBoundsChecker, OptionalParamsAre<0>>::calc(args, provider);
}

OperandToken* MathFunctions::roundUpImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return TwoArgFunctionImpl<roundUp, DefaultBoundsChecker, OptionalParamsAre<0>>::calc(args, provider);
}

OperandToken* MathFunctions::roundDownImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return TwoArgFunctionImpl<roundDown, DefaultBoundsChecker, OptionalParamsAre<0>>::calc(args, provider);
}

OperandToken* MathFunctions::mod(ArgIterator args, const FormulaInfoProvider& provider)
{
    return TwoArgFunctionImpl<ModImpl::calc, ModImpl, OptionalParamsAre<0>>::calc(args, provider);
}

OperandToken* MathFunctions::log(ArgIterator args, const FormulaInfoProvider& provider)
{
    return TwoArgFunctionImpl<LogImpl::calc, LogImpl, OptionalParamsAre<10>, kNoDefaults>::calc(args, provider);
}

OperandToken* MathFunctions::atan2(ArgIterator args, const FormulaInfoProvider& provider)
{
    // ATAN2(x, y): the angle of the point (x, y).
    return twoNumbers(args, provider, [](double x, double y) -> OperandToken* {
        if (x == 0 && y == 0)
            return new tErr(kErrDiv0);
        return numberOrError(std::atan2(y, x));
    });
}

OperandToken* MathFunctions::power(ArgIterator args, const FormulaInfoProvider& provider)
{
    return twoNumbers(args, provider, [](double base, double exponent) -> OperandToken* {
        if ((base == 0 && exponent < 0) || (base > -1 && base < 1 && exponent < -1022))
            return new tErr(kErrDiv0);
        return numberOrError(std::pow(base, exponent));
    });
}

OperandToken* MathFunctions::fact(ArgIterator args, const FormulaInfoProvider& provider)
{
    return OneArgFunctionImpl<factorial, FactorialBounds>::calc(args, provider);
}

OperandToken* MathFunctions::sinhImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return OneArgFunctionImpl<sinh, DefaultBoundsChecker>::calc(args, provider);
}

OperandToken* MathFunctions::coshImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return OneArgFunctionImpl<cosh, DefaultBoundsChecker>::calc(args, provider);
}

OperandToken* MathFunctions::tanhImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return OneArgFunctionImpl<tanh, DefaultBoundsChecker>::calc(args, provider);
}

OperandToken* MathFunctions::asinhImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return OneArgFunctionImpl<asinh, DefaultBoundsChecker>::calc(args, provider);
}

OperandToken* MathFunctions::acoshImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return OneArgFunctionImpl<acosh, BoundsGreaterThanEqualTo<1>>::calc(args, provider);
}

OperandToken* MathFunctions::atanhImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return OneArgFunctionImpl<atanh, WithinBounds<-1, 1>>::calc(args, provider);
}

OperandToken* MathFunctions::radians(ArgIterator args, const FormulaInfoProvider& provider)
{
    return OneArgFunctionImpl<degToRad, DefaultBoundsChecker>::calc(args, provider);
}

OperandToken* MathFunctions::degrees(ArgIterator args, const FormulaInfoProvider& provider)
{
    return OneArgFunctionImpl<radToDeg, DefaultBoundsChecker>::calc(args, provider);
}

double MathFunctions::roundNumber(double x, double digits)
{
    return roundTo(x, digits, kHalfAwayFromZero);
}

double MathFunctions::fifteenDigits(double m)
{
    return toFifteenDigits(m);
}

double MathFunctions::roundUp(double x, double digits)
{
    return roundTo(x, digits, kAwayFromZero);
}

double MathFunctions::roundDown(double x, double digits)
{
    return roundTo(x, digits, kTowardZero);
}

double MathFunctions::factorial(double x)
{
    const int n = TB_FunctionUtil::ClampToInt(x);
    // The extended product keeps the error of 170 steps below one unit of
    // the double it is rounded to.
    long double product = 1;
    for (int i = 2; i <= n && i <= 170; ++i)
        product *= i;
    return static_cast<double>(product);
}

double MathFunctions::sinh(double x)
{
    const double e = std::exp(x);
    return (e - 1 / e) * 0.5;
}

double MathFunctions::cosh(double x)
{
    const double e = std::exp(x);
    return (e + 1 / e) * 0.5;
}

double MathFunctions::tanh(double x)
{
    const double e2 = std::exp(x + x);
    // exp overflows long before tanh leaves 1.
    if (std::isinf(e2))
        return 1;
    return (e2 - 1) / (e2 + 1);
}

double MathFunctions::asinh(double x)
{
    // Odd: for negative x the sum below would cancel to 0.
    if (x < 0)
        return -asinh(-x);
    return std::log(x + std::sqrt(1 + x * x));
}

double MathFunctions::acosh(double x)
{
    return std::log(x + std::sqrt(x * x - 1));
}

double MathFunctions::atanh(double x)
{
    return (std::log(1 + x) - std::log(1 - x)) * 0.5;
}

double MathFunctions::degToRad(double x)
{
    return x * kPi / 180;
}

double MathFunctions::radToDeg(double x)
{
    return x * 180 / kPi;
}

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX

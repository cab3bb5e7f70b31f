#include "engines/spreadsheet/functions/FinancialFunctions.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/functions/FunctionTemplates.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

namespace {

constexpr int kDiv0 = 22531;
constexpr int kNum = 22535;

// Payments at the beginning of each period for any type but 0.
double typeFlag(double type)
{
    return type != 0 ? 1 : 0;
}

// The arguments as numbers, missing trailing ones as 0; conversion errors
// are thrown.
std::vector<double> resolveArgs(ArgIterator args, const FormulaInfoProvider& provider, size_t count)
{
    std::vector<double> values(count, 0.0);
    for (size_t i = 0; i < count && i < args.size(); ++i)
        values[i] = numberArgument(args, i, provider, 0);
    return values;
}

// A money result: infinity is #DIV/0!, NaN #NUM!.
OperandToken* moneyResult(double value)
{
    if (std::isnan(value))
        return new tErr(kErrNum);
    if (std::isinf(value))
        return new tErr(kErrDiv0);
    return new tNum(value);
}

typedef double (*FiveArgMoney)(double, double, double, double, double);

OperandToken* financialFiveArgImpl(ArgIterator args, const FormulaInfoProvider& provider, FiveArgMoney f)
{
    try
    {
        const std::vector<double> v = resolveArgs(args, provider, 5);
        return moneyResult(f(v[0], v[1], v[2], v[3], v[4]));
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

// IPMT (167) or PPMT (168): the five-argument frame with six values.
template <int Code>
OperandToken* ipmt_ppmt(ArgIterator args, const FormulaInfoProvider& provider)
{
    try
    {
        const std::vector<double> v = resolveArgs(args, provider, 6);
        return moneyResult(FinancialFunctions::ipmt_ppmtImpl(v[0], v[1], v[2], v[3], v[4], v[5], Code == 167));
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

// RATE's equation at rate x: x times the money equation, so that it stays
// finite at 0.
struct rateFunctor
{
    double nper, pmt, pv, fv, type;
    double operator()(double x) const
    {
        if (x == 0)
            return pv + pmt * nper + fv;
        const double g = std::pow(1 + x, nper);
        return pv * x * g + pmt * (1 + type * x) * (g - 1) + x * fv;
    }
};

// Its slope: x squared times the slope of the money equation (the money
// equation's own slope at 0).
struct rateDerivFunctor
{
    double nper, pmt, pv, fv, type;
    double operator()(double x) const
    {
        if (x == 0)
            return nper * pv + pmt * nper * (nper - 1) / 2 + pmt * nper * type;
        const double g = std::pow(1 + x, nper);
        const double h = std::pow(1 + x, nper - 1);
        return x * x * pv * nper * h + pmt * x * ((1 + type * x) * nper * h + type * (g - 1)) -
               pmt * (g - 1) * (1 + type * x);
    }
};

// Newton's method on the scaled equation: converged when a step ends below
// the tolerance within the step limit; a NaN ends it unconverged.
template <int Steps, class F, class D>
bool NewtonsMethod(const F& f, const D& d, double& x)
{
    const double tolerance = 1e-7;
    double step = 0;
    for (int i = 0; i < Steps; ++i)
    {
        const double ratio = f(x) / d(x);
        const double next = x == 0 ? x - ratio : x * (1 - ratio);
        if (std::isnan(next))
            return false;
        step = std::fabs(next - x);
        x = next;
        if (step <= tolerance)
            break;
    }
    return step < tolerance;
}

// IRR's first argument: ranges, lists and arrays are collected; a single
// number or cell is #NUM!, a boolean, text or missing argument #VALUE!, an
// error value itself.
class IRRFirstArgExpander : public OperandVisitor
{
public:
    explicit IRRFirstArgExpander(const FormulaInfoProvider& provider) : m_collector(false, false, provider, false) {}

    void visit(const tMissArg&) override { record(new tErr(kErrValue)); }
    void visit(const tStr&) override { record(new tErr(kErrValue)); }
    void visit(const tErr& token) override { record(token.cloneArrayToken()); }
    void visit(const tBool&) override { record(new tErr(kErrValue)); }
    void visit(const tInt&) override { record(new tErr(kErrNum)); }
    void visit(const tNum&) override { record(new tErr(kErrNum)); }
    void visit(const tArray& token) override { m_collector.visit(token); }
    void visit(const tRef&) override { record(new tErr(kErrNum)); }
    void visit(const tArea& token) override { m_collector.visit(token); }
    void visit(const tRef3d&) override { record(new tErr(kErrNum)); }
    void visit(const tArea3d& token) override { m_collector.visit(token); }
    void visit(const tRefList& token) override { m_collector.visit(token); }

    // The error to report: the expander's own, else #VALUE! for an error met
    // inside the values; null when there is none.
    ConstantOperandToken* getError()
    {
        if (m_error)
            return m_error.release();
        if (m_collector.error())
            return new tErr(kErrValue);
        return nullptr;
    }
    const std::vector<double>& values() { return m_collector.values(); }

private:
    void record(ConstantOperandToken* error) { m_error.reset(error); }

    CollectingAccumulator m_collector;
    std::unique_ptr<ConstantOperandToken> m_error;
};

} // namespace

double FinancialFunctions::pvImpl(double rate, double nper, double pmt, double fv, double type)
{
    if (rate == 0)
        return -fv - pmt * nper;
    const double g = std::pow(1 + rate, nper);
    return (-pmt * (1 + rate * typeFlag(type)) * (g - 1) / rate - fv) / g;
}

double FinancialFunctions::fvImpl(double rate, double nper, double pmt, double pv, double type)
{
    if (rate == 0)
        return -pv - pmt * nper;
    const double g = std::pow(1 + rate, nper);
    return -pmt * (1 + rate * typeFlag(type)) * (g - 1) / rate - g * pv;
}

double FinancialFunctions::pmtImpl(double rate, double nper, double pv, double fv, double type)
{
    if (rate == 0)
    {
        if (nper == 0)
            throw CsException(kDiv0);
        return (-pv - fv) / nper;
    }
    const double g = std::pow(1 + rate, nper);
    const double annuity = (1 + rate * typeFlag(type)) * (g - 1) / rate;
    if (annuity == 0)
        throw CsException(kDiv0);
    return (-fv - pv * g) / annuity;
}

double FinancialFunctions::nperImpl(double rate, double pmt, double pv, double fv, double type)
{
    if (rate < 0)
        throw CsException(kNum);
    if (rate == 0)
    {
        if (pmt == 0)
            throw CsException(kDiv0);
        return (-pv - fv) / pmt;
    }
    const double c = (1 + rate * typeFlag(type)) * pmt;
    const double d = c + rate * pv;
    if (d == 0)
        throw CsException(kNum);
    const double q = (c - rate * fv) / d;
    if (q <= 0)
        throw CsException(kNum);
    return std::log(q) / std::log(1 + rate);
}

double FinancialFunctions::ipmt_ppmtImpl(double rate, double per, double nper, double pv, double fv, double type,
                                         bool interest)
{
    if (per <= 0 || nper <= 0 || per > nper)
        throw CsException(kNum);
    const double t = typeFlag(type);
    const double payment = pmtImpl(rate, nper, pv, fv, t);
    // The value after k periods of paying off pv to fv. Written out with
    // the payment it is (pv (g_k - g_n) + fv (g_k - 1)) / (g_n - 1) for
    // g_k = (1 + rate)^k; taken relative to g_n it needs no difference of
    // large numbers, which over many periods would leave only rounding.
    auto valueAfter = [&](double k) {
        if (rate == 0 || !(rate > -1))
            return fvImpl(rate, k, payment, pv, t);
        const double lnGrowth = std::log1p(rate);
        const double a = std::expm1((k - nper) * lnGrowth); // g_k / g_n - 1
        const double b = std::expm1(-nper * lnGrowth);      // 1 / g_n - 1
        return (pv * a + fv * (a - b)) / -b;
    };
    double principal;
    if (t == 0)
        principal = valueAfter(per - 1) - valueAfter(per);
    else if (per == 1)
        principal = payment;
    else
        principal = valueAfter(per - 2) - valueAfter(per - 1);
    const double exact = interest ? payment - principal : principal;

    // The closed form spreadsheet applications compute, whose last digits
    // the values workbooks store carry: the payment from the growth over all
    // periods as exp(nper log(1 + rate)); the interest as the rate times the
    // value after the payments before the period (after per - 1 of them; with
    // payments in advance after per - 2, less the payment), each growth there
    // a power of 1 + rate; the principal the payment less the interest. Over
    // long terms at high rates it subtracts numbers far larger than the
    // result and loses every digit: where it strays from the exact value by
    // more than 1e-9 (relative, absolute below 1), the exact value stands.
    // The annuity's divisor is g - 1, or with payments in advance
    // (1 + rate)(g - 1) = (1 + rate)^(nper + 1) - 1 - rate; both are taken
    // through expm1 of the summed logarithm, which keeps the digits a
    // difference from 1 would lose (and gives the stored values' rounding).
    double closedPayment;
    if (rate == 0)
        closedPayment = (-pv - fv) / nper;
    else
    {
        const double lnGrowth = std::log1p(rate);
        const double g = std::exp(nper * lnGrowth);
        const double divisor = t == 0 ? std::expm1(nper * lnGrowth) : std::expm1((nper + 1) * lnGrowth) - rate;
        closedPayment = -(fv + pv * g) * rate / divisor;
    }
    const auto futureValue = [&](double k, double flag) {
        if (rate == 0)
            return -(pv + closedPayment * k);
        const double g = std::pow(1 + rate, k);
        return -(pv * g + closedPayment * (1 + rate * flag) * (g - 1) / rate);
    };
    double closedInterest;
    if (per == 1)
        closedInterest = t == 0 ? -pv * rate : 0;
    else if (t == 0)
        closedInterest = futureValue(per - 1, 0) * rate;
    else
        closedInterest = (futureValue(per - 2, 1) - closedPayment) * rate;
    const double closed = interest ? closedInterest : closedPayment - closedInterest;
    if (std::fabs(closed - exact) <= 1e-9 * std::max(1.0, std::fabs(exact)))
        return closed;
    return exact;
}

double FinancialFunctions::PVIF(double rate, double n)
{
    const double g = std::pow(1 + rate, n);
    return g == 0 ? 0 : 1 / g;
}

double FinancialFunctions::NPV(double rate, const double* values, size_t count)
{
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += values[i] * PVIF(rate, static_cast<double>(i + 1));
    return sum;
}

double FinancialFunctions::ddbValue(double cost, double salvage, double life, double period, double factor)
{
    // Period by period the book value falls by the rate: before period k it
    // is cost * (1 - rate)^(k - 1), until the first period whose share would
    // take it below the salvage; that period takes what is left above the
    // salvage and every later one nothing.
    const double rate = factor / life;
    const double k = std::ceil(period);
    auto bookValue = [&](double j) { return cost * std::pow(1 - rate, j); };
    // Whether the period after j whole periods is the one that hits the
    // salvage.
    auto hits = [&](double j) {
        const double b = bookValue(j);
        return b * rate > b - salvage;
    };
    double capped = -1; // whole periods before the capped one; -1 for none
    if (hits(0))
        capped = 0;
    else if (rate > 0 && rate < 1 && salvage > 0)
    {
        // (1 - rate)^(j + 1) < salvage / cost; then the comparison itself
        // settles the rounding around the estimate.
        double j = std::floor(std::log(salvage / cost) / std::log1p(-rate)) - 1;
        if (!(j >= 0))
            j = 0;
        for (int guard = 0; guard < 8 && j > 0 && hits(j - 1); ++guard)
            j -= 1;
        for (int guard = 0; guard < 8 && !hits(j); ++guard)
            j += 1;
        if (hits(j))
            capped = j;
    }
    const double done = k - 1;
    if (capped < 0 || done < capped)
        return bookValue(done) * rate;
    if (done == capped)
        return bookValue(capped) - salvage;
    return 0;
}

OperandToken* FinancialFunctions::pv(ArgIterator args, const FormulaInfoProvider& provider)
{
    return financialFiveArgImpl(args, provider, &pvImpl);
}

OperandToken* FinancialFunctions::fv(ArgIterator args, const FormulaInfoProvider& provider)
{
    return financialFiveArgImpl(args, provider, &fvImpl);
}

OperandToken* FinancialFunctions::pmt(ArgIterator args, const FormulaInfoProvider& provider)
{
    return financialFiveArgImpl(args, provider, &pmtImpl);
}

OperandToken* FinancialFunctions::nper(ArgIterator args, const FormulaInfoProvider& provider)
{
    return financialFiveArgImpl(args, provider, &nperImpl);
}

OperandToken* FinancialFunctions::ipmt(ArgIterator args, const FormulaInfoProvider& provider)
{
    return ipmt_ppmt<167>(args, provider);
}

OperandToken* FinancialFunctions::ppmt(ArgIterator args, const FormulaInfoProvider& provider)
{
    return ipmt_ppmt<168>(args, provider);
}

OperandToken* FinancialFunctions::rateImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    try
    {
        const std::vector<double> v = resolveArgs(args, provider, 5);
        const double guess = args.size() > 5 ? numberArgument(args, 5, provider, 0) : 0.1;
        const double type = typeFlag(v[4]);
        const rateFunctor f{v[0], v[1], v[2], v[3], type};
        const rateDerivFunctor d{v[0], v[1], v[2], v[3], type};
        double rate = guess;
        if (!NewtonsMethod<150>(f, d, rate))
            return new tErr(kErrNum);
        if (guess == 0 && std::fabs(rate) < 1e-7)
            rate = 0;
        return new tNum(rate);
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

OperandToken* FinancialFunctions::IRR_Impl(ArgIterator args, const FormulaInfoProvider& provider)
{
    try
    {
        IRRFirstArgExpander expander(provider);
        if (args.empty())
            return new tErr(kErrValue);
        args.begin()[0]->accept(expander);
        const double guess = args.size() > 1 ? numberArgument(args, 1, provider, 0) : 0.1;
        if (guess < -1)
            return new tErr(kErrValue);
        if (ConstantOperandToken* error = expander.getError())
            return error;
        const std::vector<double>& values = expander.values();
        if (values.size() < 2)
            return new tErr(kErrNum);
        auto npvAt = [&](double x) { return NPV(x, values.data(), values.size()); };

        // Step out from the guess, down and up by turns, until the sign of
        // the net present value changes.
        const bool startsNegative = npvAt(guess) < 0;
        double down = guess, up = guess, lo = 0, hi = 0;
        bool bracketed = false;
        for (int i = 0; i < 25 && !bracketed; ++i)
        {
            double previous, x;
            if (i % 2 == 0)
            {
                previous = down;
                down -= 0.1;
                x = down;
            }
            else
            {
                previous = up;
                up += 0.1;
                x = up;
            }
            // At a rate of -100% or below the discount factor has its pole,
            // where the sign changes without a root.
            if (previous > -1 && x > -1 && (npvAt(x) < 0) != startsNegative)
            {
                lo = std::min(previous, x);
                hi = std::max(previous, x);
                bracketed = true;
            }
        }
        if (!bracketed)
            return new tErr(kErrNum);

        // Halve the bracket until it is narrower than the answer needs.
        for (int i = 0; i < 100 && hi - lo >= 1e-10; ++i)
        {
            const double x = (lo + hi) * 0.5;
            const double value = npvAt(x);
            if (value == 0)
                return new tNum(x);
            const bool loNegative = npvAt(lo) < 0;
            if ((value < 0) != loNegative)
                hi = x;
            else
                lo = x;
        }
        return moneyResult((lo + hi) * 0.5);
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

OperandToken* FinancialFunctions::npv(ArgIterator args, const FormulaInfoProvider& provider)
{
    try
    {
        const double rate = numberArgument(args, 0, provider, 0);
        CollectingAccumulator collector(false, false, provider, false);
        for (ArgIterator::Position a = args.begin() + (args.empty() ? 0 : 1);
             a != args.end() && collector.shouldContinue(); ++a)
            (*a)->accept(collector);
        if (collector.error())
            return collector.releaseError();
        return moneyResult(NPV(rate, collector.values().data(), collector.values().size()));
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

OperandToken* FinancialFunctions::slnImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    try
    {
        const std::vector<double> v = resolveArgs(args, provider, 3);
        if (v[2] == 0)
            return new tErr(kErrDiv0);
        return moneyResult((v[0] - v[1]) / v[2]);
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

OperandToken* FinancialFunctions::sydImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    try
    {
        const std::vector<double> v = resolveArgs(args, provider, 4);
        const double cost = v[0], salvage = v[1], life = v[2], per = v[3];
        if (life <= 0 || per <= 0 || salvage < 0 || life < per)
            return new tErr(kErrNum);
        return moneyResult((cost - salvage) * (life - per + 1) * 2 / (life * (life + 1)));
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

OperandToken* FinancialFunctions::ddbImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    try
    {
        const std::vector<double> v = resolveArgs(args, provider, 4);
        const double factor = args.size() > 4 ? numberArgument(args, 4, provider, 0) : 2;
        const double cost = v[0], salvage = v[1], life = v[2], period = v[3];
        if (cost < 0 || salvage < 0 || life <= 0 || period <= 0 || factor <= 0 || life < period)
            return new tErr(kErrNum);
        if (cost == 0)
            return new tInt(0);
        return moneyResult(ddbValue(cost, salvage, life, period, factor));
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX

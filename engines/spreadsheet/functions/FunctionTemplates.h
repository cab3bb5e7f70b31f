#pragma once
// The shared frames of the worksheet functions: the number conversion
// policies, the bounds checkers, and the one-argument, two-argument and
// accumulating frames that turn a numeric function or an accumulator into a
// whole worksheet function.
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/formula/OperandVisitors.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace TB_Engine {

class BlockResultCache;
class ISpreadSheet;

namespace FormulaEvaluation {

// Runs a function's body, turning the engine's error exceptions into error
// values.
template <class F>
OperandToken* catchingErrors(F body)
{
    try
    {
        return body();
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

// How a NumberVisitor reads the values it may ignore.
struct NumberPolicy
{
    bool missingArgIsDefault; // a missing argument gives the default
    bool emptyCellIsDefault;  // an empty cell gives the default
    bool boolsInCells;        // a boolean read from a cell counts (1 or 0)
    bool textInCells;         // a text read from a cell is parsed
};

enum NumberPolicyKind
{
    kConvertAll,          // (true, true, true, true): most functions
    kSkipCellText,        // (true, true, true, false): CHOOSE, CHAR
    kSkipEmptyAndText,    // (true, false, true, false): lookup indexes, ADDRESS, FIND
    kMissingOnly,         // (true, false, false, false): WEEKDAY's type
    kNoDefaults           // (false, false, true, true): LOG
};

const NumberPolicy& numberPolicy(NumberPolicyKind kind);

// One operand as a number. Text that is no number throws 22529; an error
// value throws its exception; a value the policy ignores leaves no value.
class NumberVisitor : public NumberVisitorBase
{
public:
    NumberVisitor(const FormulaInfoProvider& provider, const NumberPolicy& policy, double defaultValue,
                  int* errorCode = nullptr)
        : NumberVisitorBase(provider, errorCode), m_policy(policy), m_default(defaultValue)
    {
    }
    using NumberVisitorBase::visit;
    void visit(const tMissArg& token) override;
    void visit(const tStr& token) override;
    void visit(const tBool& token) override;

    // The operand's number, or 0 when it gives no value.
    static double getResult(const OperandToken& token, const FormulaInfoProvider& provider, double defaultValue,
                            NumberPolicyKind kind = kConvertAll);
    // The same with the conversion error's code in errorCode instead of
    // thrown (left as it is when there is none); the result is then 0.
    static double getResult(const OperandToken& token, const FormulaInfoProvider& provider, double defaultValue,
                            NumberPolicyKind kind, int& errorCode);

private:
    const NumberPolicy& m_policy;
    double m_default;
};

// The truth of a kind test (IsNonText, IsBlank, ...) for one operand.
template <class V>
struct StaticResult
{
    static bool result(const OperandToken& token, const FormulaInfoProvider& provider)
    {
        V visitor(provider);
        token.accept(visitor);
        return visitor.flag();
    }
};

// A new #NUM!, the error of a refused argument.
OperandToken* newNumError();
// A new number, or #NUM! for an infinite or NaN value.
OperandToken* numberOrError(double value);
// Argument i converted by the policy; a call without it reads a missing
// argument. Conversion errors are thrown.
double numberArgument(ArgIterator args, size_t i, const FormulaInfoProvider& provider, double defaultValue,
                      NumberPolicyKind policy = kConvertAll);
// The same with the conversion error's code in errorCode instead of thrown
// (left as it is when there is none), for frames that read several
// arguments in turn and stop at the first error; the result is then 0.
double numberArgument(ArgIterator args, size_t i, const FormulaInfoProvider& provider, double defaultValue,
                      int& errorCode, NumberPolicyKind policy = kConvertAll);

// Bounds of one-argument functions: accepts(v) says whether v is allowed;
// every checker but the default refuses NaN. The checkers of two-argument
// functions answer paramIsValid(position, value, error), storing a new error
// operand in error when they refuse.
struct DefaultBoundsChecker
{
    static bool accepts(double) { return true; }
    static bool paramIsValid(int, double, OperandToken*&) { return true; }
};

template <int N>
struct BoundsGreaterThan
{
    static bool accepts(double v) { return v > N; }
};

template <int N>
struct BoundsGreaterThanEqualTo
{
    static bool accepts(double v) { return v >= N; }
};

// The ends are allowed.
template <int L, int H>
struct BetweenBounds
{
    static bool accepts(double v) { return v >= L && v <= H; }
};

// The ends are refused.
template <int L, int H>
struct WithinBounds
{
    static bool accepts(double v) { return v > L && v < H; }
};

// The value of an absent second argument.
template <int N>
struct OptionalParamsAre
{
    static double optionalValue() { return N; }
};

typedef double (*UnaryNumberFunction)(double);
typedef double (*BinaryNumberFunction)(double, double);
typedef bool (*ParamCheck)(int, double, OperandToken*&);

// The bodies of the frames, shared by every instance.
OperandToken* oneArgCalc(ArgIterator args, const FormulaInfoProvider& provider, UnaryNumberFunction f,
                         bool (*accepts)(double), NumberPolicyKind policy);
OperandToken* twoArgCalc(ArgIterator args, const FormulaInfoProvider& provider, BinaryNumberFunction f,
                         ParamCheck paramIsValid, double optionalValue, NumberPolicyKind policy);

template <UnaryNumberFunction F, class Bounds, NumberPolicyKind Policy = kConvertAll>
struct OneArgFunctionImpl
{
    static OperandToken* calc(ArgIterator args, const FormulaInfoProvider& provider)
    {
        return oneArgCalc(args, provider, F, &Bounds::accepts, Policy);
    }
};

template <BinaryNumberFunction F, class Bounds, class Optional, NumberPolicyKind Policy = kConvertAll>
struct TwoArgFunctionImpl
{
    static OperandToken* calc(ArgIterator args, const FormulaInfoProvider& provider)
    {
        return twoArgCalc(args, provider, F, &Bounds::paramIsValid, Optional::optionalValue(), Policy);
    }
};

// A call of an aggregate whose only argument is one large block of one
// sheet, made during a recalculation: the result kept for the same call over
// the same block, and the keeping of a new one. Any other call passes through.
class BlockCall
{
public:
    // function and variant name the aggregate: calls with both equal give
    // equal results over equal cells.
    BlockCall(ArgIterator args, const FormulaInfoProvider& provider, const void* function, int variant = 0);
    // A new copy of the kept result, or null.
    OperandToken* kept() const;
    // The result, a copy kept when the call is worth keeping.
    OperandToken* keep(OperandToken* result) const;

private:
    BlockResultCache* m_cache = nullptr;
    const void* m_function;
    int m_variant;
    const ISpreadSheet* m_sheet = nullptr;
    int m_top = 0, m_left = 0, m_bottom = 0, m_right = 0;
    const OperandToken* m_kept = nullptr;
};

// Lets every argument accept a new Acc while it wants more; errors are the
// accumulator's to turn into results.
template <class Acc>
struct AccumulatingFunctionImpl
{
    static OperandToken* calc(ArgIterator args, const FormulaInfoProvider& provider)
    {
        static const char identity = 0;
        const BlockCall call(args, provider, &identity);
        if (OperandToken* kept = call.kept())
            return kept;
        Acc accumulator(provider);
        for (ArgIterator::Position a = args.begin(); a != args.end() && accumulator.shouldContinue(); ++a)
            (*a)->accept(accumulator);
        return call.keep(accumulator.getResult());
    }
};

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX

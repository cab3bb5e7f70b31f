#include "engines/spreadsheet/functions/FunctionTemplates.h"

#include <cmath>
#include <memory>

#include "engines/spreadsheet/formula/OperandTokens.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

namespace {

const NumberPolicy kPolicies[] = {
    {true, true, true, true},
    {true, true, true, false},
    {true, false, true, false},
    {true, false, false, false},
    {false, false, true, true},
};

} // namespace

OperandToken* numberOrError(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return newNumError();
    return new tNum(value);
}

double numberArgument(ArgIterator args, size_t i, const FormulaInfoProvider& provider, double defaultValue,
                      NumberPolicyKind policy)
{
    if (i < args.size())
        return NumberVisitor::getResult(*args.begin()[i], provider, defaultValue, policy);
    return NumberVisitor::getResult(tMissArg(), provider, defaultValue, policy);
}

const NumberPolicy& numberPolicy(NumberPolicyKind kind)
{
    const unsigned index = static_cast<unsigned>(kind);
    return kPolicies[index < sizeof(kPolicies) / sizeof(kPolicies[0]) ? index : 0];
}

void NumberVisitor::visit(const tMissArg& token)
{
    if (token.marks.fromCell ? m_policy.emptyCellIsDefault : m_policy.missingArgIsDefault)
    {
        m_number = m_default;
        m_hasValue = true;
    }
}

void NumberVisitor::visit(const tStr& token)
{
    if (token.marks.fromCell && !m_policy.textInCells)
        return;
    NumberVisitorBase::visit(token);
}

void NumberVisitor::visit(const tBool& token)
{
    if (token.marks.fromCell && !m_policy.boolsInCells)
        return;
    m_number = token.value() ? 1 : 0;
    m_hasValue = true;
}

double NumberVisitor::getResult(const OperandToken& token, const FormulaInfoProvider& provider, double defaultValue,
                                NumberPolicyKind kind)
{
    NumberVisitor visitor(provider, numberPolicy(kind), defaultValue);
    token.accept(visitor);
    return visitor.hasValue() ? visitor.number() : 0;
}

OperandToken* newNumError()
{
    return new tErr(kErrNum);
}

OperandToken* oneArgCalc(ArgIterator args, const FormulaInfoProvider& provider, UnaryNumberFunction f,
                         bool (*accepts)(double), NumberPolicyKind policy)
{
    try
    {
        const double v = numberArgument(args, 0, provider, 0, policy);
        if (!accepts(v))
            return newNumError();
        return numberOrError(f(v));
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

OperandToken* twoArgCalc(ArgIterator args, const FormulaInfoProvider& provider, BinaryNumberFunction f,
                         ParamCheck paramIsValid, double optionalValue, NumberPolicyKind policy)
{
    try
    {
        const double a = numberArgument(args, 0, provider, 0, policy);
        const double b =
            args.size() > 1 ? NumberVisitor::getResult(*args.begin()[1], provider, optionalValue, policy) : optionalValue;
        OperandToken* error = nullptr;
        if (!paramIsValid(1, a, error) || !paramIsValid(2, b, error))
            return error ? error : newNumError();
        return numberOrError(f(a, b));
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX

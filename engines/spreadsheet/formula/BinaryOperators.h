#pragma once
// The arithmetic, comparison and text operators. Arithmetic and comparisons
// turn each operand into a number, text or array proxy and dispatch the pair
// to the operator's strategy; & writes both operands as text.
#include <memory>

#include "engines/spreadsheet/formula/FormulaToken.h"

namespace ORX {
namespace TB_Engine {

struct FormulaInfoProvider;

namespace FormulaEvaluation {

class BinaryOpFunctor
{
public:
    enum OpType
    {
        add = 0,
        sub = 1,
        mul = 2,
        div = 3,
        pow = 4,
        lessThan = 5,
        lessThanEqual = 6,
        equal = 7,
        greaterThanEqual = 8,
        greaterThan = 9,
        notEqual = 10,
        concatenate = 11
    };

    // A new token; both operands stay the caller's.
    virtual OperandToken* calc(const OperandToken& left, const OperandToken& right) = 0;
    virtual ~BinaryOpFunctor() {}

    // The functor of the type (null for any other value); the caller owns it.
    static BinaryOpFunctor* create(int opType, const FormulaInfoProvider& provider);
    // What create(opType, provider)->calc(left, right) gives, with the
    // functor and its strategy made on the stack; 22541 for another type.
    static OperandToken* apply(int opType, const FormulaInfoProvider& provider, const OperandToken& left,
                               const OperandToken& right);
    // True, with the error in error, when either operand holds one (the
    // left operand's first).
    static bool errorInArgs(const OperandToken& left, const OperandToken& right,
                            std::unique_ptr<OperandToken>& error, const FormulaInfoProvider& provider);
};

class NumberProxy;
class StringProxy;
class ArrayProxy;

class BinaryOpUsingProxies : public BinaryOpFunctor
{
public:
    class Strategy
    {
    public:
        virtual bool shouldConvertStringsToNumbersWherePossible() const = 0;
        virtual OperandToken* operator()(const NumberProxy& l, const NumberProxy& r) = 0;
        virtual OperandToken* operator()(const NumberProxy& l, const StringProxy& r) = 0;
        virtual OperandToken* operator()(const NumberProxy& l, const ArrayProxy& r) = 0;
        virtual OperandToken* operator()(const StringProxy& l, const NumberProxy& r) = 0;
        virtual OperandToken* operator()(const StringProxy& l, const StringProxy& r) = 0;
        virtual OperandToken* operator()(const StringProxy& l, const ArrayProxy& r) = 0;
        virtual OperandToken* operator()(const ArrayProxy& l, const NumberProxy& r) = 0;
        virtual OperandToken* operator()(const ArrayProxy& l, const StringProxy& r) = 0;
        virtual OperandToken* operator()(const ArrayProxy& l, const ArrayProxy& r) = 0;
        virtual ~Strategy() {}
    };

    // Takes the strategy.
    BinaryOpUsingProxies(Strategy* strategy, const FormulaInfoProvider& provider)
        : m_strategy(strategy), m_provider(provider)
    {
    }
    OperandToken* calc(const OperandToken& left, const OperandToken& right) override;
    // The same with a strategy the caller keeps.
    static OperandToken* calc(Strategy& strategy, const FormulaInfoProvider& provider, const OperandToken& left,
                              const OperandToken& right);

private:
    std::unique_ptr<Strategy> m_strategy;
    const FormulaInfoProvider& m_provider;
};

class ConcatFunctor : public BinaryOpFunctor
{
public:
    explicit ConcatFunctor(const FormulaInfoProvider& provider) : m_provider(provider) {}
    OperandToken* calc(const OperandToken& left, const OperandToken& right) override;

private:
    const FormulaInfoProvider& m_provider;
};

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX

/*
 * Evaluates the binary operators on two operands. Operands are read as values, an error on the
 * left and then one on the right ends the work, and each remaining value is wrapped in a proxy for
 * a number, a text or an array. The left proxy's accept calls visit on the right proxy, which
 * calls the strategy with both concrete types in left, right order. The strategy computes the
 * result or sends arrays to ArrayOpStrategy. Joining texts uses its own proxies with the same
 * dispatch. Strategies and proxies hold references, so what they refer to must outlive them.
 */
#include "engines/spreadsheet/formula/BinaryOperators.h"

#include "engines/spreadsheet/formula/ArrayOperations.h"
#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/formula/OperandVisitors.h"
#include "engines/spreadsheet/workbook/TB_CellUtil.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

#include <cmath>

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

// ---- proxies

class ArgProxy
{
public:
    explicit ArgProxy(BinaryOpUsingProxies::Strategy& strategy) : m_strategy(strategy) {}
    // Called on the left proxy with the right one as its argument; visit then runs on the right
    // proxy and receives the left. For 2-{1,2}, NumberProxy::accept calls ArrayProxy::visit with
    // the number, and that picks the strategy's overload for a number and an array.
    virtual OperandToken* accept(const ArgProxy& other) const = 0;
    virtual OperandToken* visit(const NumberProxy& left) const = 0;
    virtual OperandToken* visit(const StringProxy& left) const = 0;
    virtual OperandToken* visit(const ArrayProxy& left) const = 0;
    virtual ~ArgProxy() {}

protected:
    // Borrowed, not owned: the strategy must live as long as the proxies made for it.
    BinaryOpUsingProxies::Strategy& m_strategy;
};

class NumberProxy : public ArgProxy
{
public:
    NumberProxy(double value, BinaryOpUsingProxies::Strategy& strategy) : ArgProxy(strategy), value(value) {}
    OperandToken* accept(const ArgProxy& other) const override { return other.visit(*this); }
    OperandToken* visit(const NumberProxy& left) const override { return m_strategy(left, *this); }
    OperandToken* visit(const StringProxy& left) const override;
    OperandToken* visit(const ArrayProxy& left) const override;
    // Left open to change, as CreateArgProxy makes its number proxy first and fills in the value
    // when the operand is visited.
    double value;
};

class StringProxy : public ArgProxy
{
public:
    StringProxy(const tStr& text, BinaryOpUsingProxies::Strategy& strategy) : ArgProxy(strategy), text(text) {}
    OperandToken* accept(const ArgProxy& other) const override { return other.visit(*this); }
    OperandToken* visit(const NumberProxy& left) const override { return m_strategy(left, *this); }
    OperandToken* visit(const StringProxy& left) const override { return m_strategy(left, *this); }
    OperandToken* visit(const ArrayProxy& left) const override;
    // A copy, because a value read from a cell lives only while the callback that receives it
    // runs, and the proxy is used after that.
    tStr text;
};

class ArrayProxy : public ArgProxy
{
public:
    ArrayProxy(const tArray& array, BinaryOpUsingProxies::Strategy& strategy) : ArgProxy(strategy), array(array) {}
    OperandToken* accept(const ArgProxy& other) const override { return other.visit(*this); }
    OperandToken* visit(const NumberProxy& left) const override { return m_strategy(left, *this); }
    OperandToken* visit(const StringProxy& left) const override { return m_strategy(left, *this); }
    OperandToken* visit(const ArrayProxy& left) const override { return m_strategy(left, *this); }
    // Not a copy, so the array must outlive the proxy. BinaryOpUsingProxies::calc keeps the arrays
    // it builds from blocks until it returns for this reason.
    const tArray& array;
};

OperandToken* NumberProxy::visit(const StringProxy& left) const
{
    // The argument is the left operand and this proxy the right one. Swapped, "a"<1 would be
    // evaluated as 1<"a" and give the opposite answer.
    return m_strategy(left, *this);
}

OperandToken* NumberProxy::visit(const ArrayProxy& left) const
{
    return m_strategy(left, *this);
}

OperandToken* StringProxy::visit(const ArrayProxy& left) const
{
    return m_strategy(left, *this);
}

namespace {

// Makes the proxy of one operand (references read as one value first).
class CreateArgProxy : public AutoResolveRefsVisitor
{
public:
    CreateArgProxy(const FormulaInfoProvider& provider, BinaryOpUsingProxies::Strategy& strategy)
        : AutoResolveRefsVisitor(provider), m_strategy(strategy), m_number(0.0, strategy)
    {
    }
    using AutoResolveRefsVisitor::visit;
    // An empty operand counts as 0, so A1+5 is 5 for an empty A1. The extra mark lets calc tell it
    // from a real 0 when the other side is a text.
    void visit(const tMissArg&) override
    {
        number(0.0);
        m_empty = true;
    }
    // In arithmetic the text "12" becomes the number 12, while one that does not parse stays a
    // text and ends as #VALUE!. A comparison parses nothing, so there "12" stays a text and is
    // above any number.
    void visit(const tStr& token) override
    {
        double value = 0;
        if (m_strategy.shouldConvertStringsToNumbersWherePossible() && TB_CellUtil::ParseNumber(token.text(), value))
            number(value);
        else
            own(new StringProxy(token, m_strategy));
    }
    // Makes no proxy. calc looks for errors before it visits with this class and returns the error
    // itself.
    void visit(const tErr&) override {}
    void visit(const tBool& token) override { number(token.value() ? 1.0 : 0.0); }
    void visit(const tInt& token) override { number(token.value()); }
    void visit(const tNum& token) override { number(token.value()); }
    void visit(const tArray& token) override { own(new ArrayProxy(token, m_strategy)); }

    // Null when the operand gave no value.
    const ArgProxy* proxy() const { return m_proxy; }
    // Replaces the proxy by the one given (taken).
    void own(ArgProxy* proxy)
    {
        m_owned.reset(proxy);
        m_proxy = proxy;
    }
    // The operand was an empty cell or a missing value (the number 0).
    bool empty() const { return m_empty; }

private:
    // A number, the common operand, is held here rather than made anew.
    void number(double value)
    {
        m_number.value = value;
        m_proxy = &m_number;
    }

    BinaryOpUsingProxies::Strategy& m_strategy;
    NumberProxy m_number;
    // Only frees a proxy made on the heap; which proxy counts is told by m_proxy alone.
    std::unique_ptr<ArgProxy> m_owned;
    // Null until a visit finds a value. It may point at m_number inside this very object, so the
    // object has to stay where it is once an operand has been visited.
    const ArgProxy* m_proxy = nullptr;
    bool m_empty = false;
};

// Hands the value an operand stands for to f(const OperandToken&): a
// constant as it is, a reference read as one value (nothing for a reference
// that gives none). The value lives while f runs, so a cell is read once for
// what is done with its value.
template <class F>
class WithValue : public AutoResolveRefsVisitor
{
public:
    WithValue(const FormulaInfoProvider& provider, F f) : AutoResolveRefsVisitor(provider), m_f(f) {}
    using AutoResolveRefsVisitor::visit;
    void visit(const tMissArg& token) override { m_f(token); }
    void visit(const tStr& token) override { m_f(token); }
    void visit(const tErr& token) override { m_f(token); }
    void visit(const tBool& token) override { m_f(token); }
    void visit(const tInt& token) override { m_f(token); }
    void visit(const tNum& token) override { m_f(token); }
    void visit(const tArray& token) override { m_f(token); }

private:
    // Held by value, but a lambda that captures by reference still writes to its caller's
    // variables, which is how calc gets its results out. When a reference gives no value it is not
    // called, so the caller must cope with nothing having been set.
    F m_f;
};

tErr* valueError()
{
    return new tErr(kErrValue);
}

// The arithmetic strategies: text anywhere gives #VALUE!; arrays go element
// by element with a number taking part as a one-element array.
class ArithmeticStrategy : public BinaryOpUsingProxies::Strategy
{
public:
    // The operator is given in two forms: numbers() handles two plain numbers and opType is what
    // the array code applies. A derived class must name the same operator in both, or 1-2 and
    // {1}-2 would follow different rules.
    ArithmeticStrategy(const FormulaInfoProvider& provider, int opType) : m_provider(provider), m_opType(opType) {}
    bool shouldConvertStringsToNumbersWherePossible() const override { return true; }
    OperandToken* operator()(const NumberProxy& l, const NumberProxy& r) override { return numbers(l.value, r.value); }
    // A text that gets this far did not parse as a number, since CreateArgProxy has already turned
    // the others into number proxies.
    OperandToken* operator()(const NumberProxy&, const StringProxy&) override { return valueError(); }
    OperandToken* operator()(const NumberProxy& l, const ArrayProxy& r) override
    {
        // The 1 x 1 array pairs with each element and keeps its side: 10-{1,2} is {9,8}. The
        // temporary lives until runBinaryOp has returned.
        return ArrayOpStrategy::runBinaryOp(tArray(l.value), r.array, m_opType, m_provider);
    }
    OperandToken* operator()(const StringProxy&, const NumberProxy&) override { return valueError(); }
    OperandToken* operator()(const StringProxy&, const StringProxy&) override { return valueError(); }
    // A text that is no number spoils the whole operation: the result is a single #VALUE!, not an
    // array of them.
    OperandToken* operator()(const StringProxy&, const ArrayProxy&) override { return valueError(); }
    OperandToken* operator()(const ArrayProxy& l, const NumberProxy& r) override
    {
        return ArrayOpStrategy::runBinaryOp(l.array, tArray(r.value), m_opType, m_provider);
    }
    OperandToken* operator()(const ArrayProxy&, const StringProxy&) override { return valueError(); }
    OperandToken* operator()(const ArrayProxy& l, const ArrayProxy& r) override
    {
        return ArrayOpStrategy::runBinaryOp(l.array, r.array, m_opType, m_provider);
    }

protected:
    virtual OperandToken* numbers(double x, double y) = 0;

    const FormulaInfoProvider& m_provider;
    int m_opType;
};

class AddStrategy : public ArithmeticStrategy
{
public:
    explicit AddStrategy(const FormulaInfoProvider& p) : ArithmeticStrategy(p, BinaryOpFunctor::add) {}
    OperandToken* numbers(double x, double y) override { return new tNum(x + y); }
};

class SubStrategy : public ArithmeticStrategy
{
public:
    explicit SubStrategy(const FormulaInfoProvider& p) : ArithmeticStrategy(p, BinaryOpFunctor::sub) {}
    OperandToken* numbers(double x, double y) override { return new tNum(x - y); }
};

class MulStrategy : public ArithmeticStrategy
{
public:
    explicit MulStrategy(const FormulaInfoProvider& p) : ArithmeticStrategy(p, BinaryOpFunctor::mul) {}
    OperandToken* numbers(double x, double y) override { return new tNum(x * y); }
};

class DivStrategy : public ArithmeticStrategy
{
public:
    explicit DivStrategy(const FormulaInfoProvider& p) : ArithmeticStrategy(p, BinaryOpFunctor::div) {}
    OperandToken* numbers(double x, double y) override
    {
        // Tested before dividing, as a floating-point division by zero would yield an infinity or
        // a NaN instead of an error token. The test also holds for -0.0, and 0/0 gives #DIV/0! as
        // well.
        if (y == 0.0)
            return new tErr(kErrDiv0);
        return new tNum(x / y);
    }
};

class PowerStrategy : public ArithmeticStrategy
{
public:
    explicit PowerStrategy(const FormulaInfoProvider& p) : ArithmeticStrategy(p, BinaryOpFunctor::pow) {}
    OperandToken* numbers(double x, double y) override
    {
        const double r = std::pow(x, y);
        // Catches a result that is not a number as well as an infinite one: (-8)^0.5 has no real
        // value, 10^400 is beyond the range of a double and 0^-1 is infinite. All three give
        // #NUM!.
        if (!std::isfinite(r))
            return new tErr(kErrNum);
        return new tNum(r);
    }
};

// Comparisons never convert text: a number (a boolean among them) is below
// any text, texts compare folded.
class ComparisonStrategy : public BinaryOpUsingProxies::Strategy
{
public:
    // The kind is the operator's distance from lessThan: 0 is <, 1 is <=, 2 is =, 3 is >=, 4 is >
    // and 5 is <>. This needs the six OpType values to stay consecutive and in that order, as
    // result() and the array overloads both count on it.
    ComparisonStrategy(const FormulaInfoProvider& provider, int kind) : m_provider(provider), m_kind(kind) {}
    bool shouldConvertStringsToNumbersWherePossible() const override { return false; }
    OperandToken* operator()(const NumberProxy& l, const NumberProxy& r) override
    {
        const double x = l.value, y = r.value;
        // A NaN fails all three tests and gets 2, an order that equals none of the others.
        return result(x < y ? -1 : (x > y ? 1 : (x == y ? 0 : 2)));
    }
    // The values do not matter: 5<"a" holds, and 5="5" does not, because the text is not
    // converted.
    OperandToken* operator()(const NumberProxy&, const StringProxy&) override { return result(-1); }
    OperandToken* operator()(const NumberProxy& l, const ArrayProxy& r) override
    {
        // Adding the kind to lessThan gives back the OpType, so elements are compared with the
        // same operator as single values.
        return ArrayOpStrategy::runBinaryOp(tArray(l.value), r.array, BinaryOpFunctor::lessThan + m_kind, m_provider);
    }
    OperandToken* operator()(const StringProxy&, const NumberProxy&) override { return result(1); }
    OperandToken* operator()(const StringProxy& l, const StringProxy& r) override
    {
        const CsString& a = l.text.text();
        const CsString& b = r.text.text();
        const int c = CompareStringsFolded(a.m_pBuffer, a.m_ulCount, b.m_pBuffer, b.m_ulCount);
        // Only the sign of c is used, and it is brought to -1, 0 or 1 because result() tests for
        // exactly these values.
        return result(c < 0 ? -1 : (c > 0 ? 1 : 0));
    }
    OperandToken* operator()(const StringProxy& l, const ArrayProxy& r) override
    {
        // As a 1 x 1 array the text is compared with each element in turn, and it stays on the
        // left, which matters for < and >.
        return ArrayOpStrategy::runBinaryOp(tArray(l.text.text()), r.array, BinaryOpFunctor::lessThan + m_kind,
                                            m_provider);
    }
    OperandToken* operator()(const ArrayProxy& l, const NumberProxy& r) override
    {
        return ArrayOpStrategy::runBinaryOp(l.array, tArray(r.value), BinaryOpFunctor::lessThan + m_kind, m_provider);
    }
    OperandToken* operator()(const ArrayProxy& l, const StringProxy& r) override
    {
        return ArrayOpStrategy::runBinaryOp(l.array, tArray(r.text.text()), BinaryOpFunctor::lessThan + m_kind,
                                            m_provider);
    }
    OperandToken* operator()(const ArrayProxy& l, const ArrayProxy& r) override
    {
        return ArrayOpStrategy::runBinaryOp(l.array, r.array, BinaryOpFunctor::lessThan + m_kind, m_provider);
    }

    // The kind applied to the order of left and right (-1, 0, 1; 2 for
    // numbers without an order, where only "not equal" holds).
    tBool* result(int order) const
    {
        // For 3>=5 the order is -1 and the kind 3, so the answer is FALSE. Order 2 matches none of
        // the first five cases and passes only the last, so a NaN is unequal even to itself.
        bool r = false;
        switch (m_kind)
        {
        case 0: r = order == -1; break;
        case 1: r = order == -1 || order == 0; break;
        case 2: r = order == 0; break;
        case 3: r = order == 1 || order == 0; break;
        case 4: r = order == 1; break;
        default: r = order != 0; break;
        }
        return new tBool(r);
    }

private:
    const FormulaInfoProvider& m_provider;
    int m_kind;
};

// ---- the text proxies of &

class StringifierProxy;
class ArrayStringifierProxy;

// The same dispatch as ArgProxy with two kinds instead of three, as numbers, booleans, texts and
// empty values have all become text by then. No strategy is needed, since joining is the only
// operation.
class ConcatArgProxy
{
public:
    virtual OperandToken* accept(const ConcatArgProxy& other) const = 0;
    virtual OperandToken* visit(const StringifierProxy& left) const = 0;
    virtual OperandToken* visit(const ArrayStringifierProxy& left) const = 0;
    virtual ~ConcatArgProxy() {}
};

class StringifierProxy : public ConcatArgProxy
{
public:
    StringifierProxy(const FormulaInfoProvider& provider, const OperandToken& value)
        : m_provider(provider), text(provider, false, false)
    {
        // The value is turned into text at once, and the proxy itself keeps no reference to it, so
        // a value read from a cell may go away afterwards.
        value.accept(text);
    }
    OperandToken* accept(const ConcatArgProxy& other) const override { return other.visit(*this); }
    OperandToken* visit(const StringifierProxy& left) const override
    {
        // Starts from a copy of the left text, as the left proxy is const and its text has to come
        // first: "ab"&"cd" is "abcd".
        CsString both(left.text.text());
        both.append(text.text());
        return new tStr(both);
    }
    OperandToken* visit(const ArrayStringifierProxy& left) const override;

    const FormulaInfoProvider& m_provider;
    StringifyOperandToken text;
};

class ArrayStringifierProxy : public ConcatArgProxy
{
public:
    ArrayStringifierProxy(const FormulaInfoProvider& provider, const tArray& array)
        : m_provider(provider), array(array)
    {
    }
    OperandToken* accept(const ConcatArgProxy& other) const override { return other.visit(*this); }
    OperandToken* visit(const StringifierProxy& left) const override
    {
        // The text becomes a 1 x 1 array on the left, so it goes in front of each element:
        // "x"&{"a","b"} is {"xa","xb"}.
        return tArray(left.text.text()).concatenate(array, m_provider);
    }
    OperandToken* visit(const ArrayStringifierProxy& left) const override
    {
        return left.array.concatenate(array, m_provider);
    }

    const FormulaInfoProvider& m_provider;
    // A copy, unlike the reference in ArrayProxy, so this proxy does not depend on how long the
    // operand lives.
    tArray array;
};

OperandToken* StringifierProxy::visit(const ArrayStringifierProxy& left) const
{
    // Here the text is the right operand, so the array's own concatenate is called and the text
    // goes behind each element: {"a","b"}&"x" is {"ax","bx"}.
    return left.array.concatenate(tArray(text.text()), m_provider);
}

class CreateStringifierArgProxy : public AutoResolveRefsVisitor
{
public:
    using AutoResolveRefsVisitor::AutoResolveRefsVisitor;
    using AutoResolveRefsVisitor::visit;
    void visit(const tMissArg& token) override { text(token); }
    void visit(const tStr& token) override { text(token); }
    // Leaves the proxy null. ConcatFunctor::calc has returned any error it found before it uses
    // this visitor.
    void visit(const tErr&) override {}
    void visit(const tBool& token) override { text(token); }
    void visit(const tInt& token) override { text(token); }
    void visit(const tNum& token) override { text(token); }
    void visit(const tArray& token) override { m_proxy.reset(new ArrayStringifierProxy(m_provider, token)); }

    std::unique_ptr<ConcatArgProxy>& proxy() { return m_proxy; }

private:
    void text(const OperandToken& token) { m_proxy.reset(new StringifierProxy(m_provider, token)); }

    std::unique_ptr<ConcatArgProxy> m_proxy;
};

} // namespace

// ---- the functors

BinaryOpFunctor* BinaryOpFunctor::create(int opType, const FormulaInfoProvider& provider)
{
    // The strategies keep a reference to the provider, so the provider must outlive the functor.
    // An unknown type gives null here, which the caller has to check, whereas apply throws for it.
    switch (opType)
    {
    case add: return new BinaryOpUsingProxies(new AddStrategy(provider), provider);
    case sub: return new BinaryOpUsingProxies(new SubStrategy(provider), provider);
    case mul: return new BinaryOpUsingProxies(new MulStrategy(provider), provider);
    case div: return new BinaryOpUsingProxies(new DivStrategy(provider), provider);
    case pow: return new BinaryOpUsingProxies(new PowerStrategy(provider), provider);
    case lessThan:
    case lessThanEqual:
    case equal:
    case greaterThanEqual:
    case greaterThan:
    case notEqual: return new BinaryOpUsingProxies(new ComparisonStrategy(provider, opType - lessThan), provider);
    case concatenate: return new ConcatFunctor(provider);
    default: return nullptr;
    }
}

bool BinaryOpFunctor::errorInArgs(const OperandToken& left, const OperandToken& right,
                                  std::unique_ptr<OperandToken>& error, const FormulaInfoProvider& provider)
{
    // The order decides which error wins: with #N/A on the left and #DIV/0! on the right the
    // result is #N/A, and the right operand is not looked at. If neither holds one, error is left
    // as it was.
    for (const OperandToken* operand : {&left, &right})
    {
        LookForErrors look(provider);
        operand->accept(look);
        if (ConstantOperandToken* found = look.release())
        {
            error.reset(found);
            return true;
        }
    }
    return false;
}

OperandToken* BinaryOpFunctor::apply(int opType, const FormulaInfoProvider& provider, const OperandToken& left,
                                     const OperandToken& right)
{
    // The strategy is a temporary that lives until calc returns, so a single evaluation needs no
    // heap object for it, unlike create. The cases below must pair types and strategies as create
    // does, or the two ways would give different results.
    const auto with = [&](BinaryOpUsingProxies::Strategy&& strategy) {
        return BinaryOpUsingProxies::calc(strategy, provider, left, right);
    };
    switch (opType)
    {
    case add: return with(AddStrategy(provider));
    case sub: return with(SubStrategy(provider));
    case mul: return with(MulStrategy(provider));
    case div: return with(DivStrategy(provider));
    case pow: return with(PowerStrategy(provider));
    case lessThan:
    case lessThanEqual:
    case equal:
    case greaterThanEqual:
    case greaterThan:
    case notEqual: return with(ComparisonStrategy(provider, opType - lessThan));
    case concatenate: return ConcatFunctor(provider).calc(left, right);
    default: throw CsException(22541);
    }
}

OperandToken* BinaryOpUsingProxies::calc(const OperandToken& left, const OperandToken& right)
{
    // Shares the static calc with apply, so a stored functor and a single evaluation follow the
    // same steps.
    return calc(*m_strategy, m_provider, left, right);
}

// For "3"+A1 with 4 in A1, the left text is free of errors and becomes a number proxy of 3, then
// the cell's value becomes one of 4. The dispatch reaches the strategy's overload for two numbers,
// and AddStrategy returns 7.
OperandToken* BinaryOpUsingProxies::calc(Strategy& strategy, const FormulaInfoProvider& provider,
                                         const OperandToken& left, const OperandToken& right)
{
    // As errorInArgs and then a proxy of each operand, with each operand's
    // value read once: the left operand's error first, the right one only
    // looked at when the left holds none.
    std::unique_ptr<ConstantOperandToken> error;
    CreateArgProxy leftProxy(provider, strategy);
    CreateArgProxy rightProxy(provider, strategy);
    // A block of array class goes element by element: its values, alive
    // while the proxies are used.
    std::unique_ptr<tArray> blocks[2];
    int side = 0;
    for (const auto& operand : {std::make_pair(&left, &leftProxy), std::make_pair(&right, &rightProxy)})
    {
        CreateArgProxy& proxy = *operand.second;
        std::unique_ptr<tArray>& block = blocks[side++];
        // Run directly for a block and through WithValue for other operands. It reports through
        // the captured variables: afterwards either error is set or the proxy has been visited. If
        // it is not run, because a reference gave no value, both stay empty.
        const auto checkThenProxy = [&](const OperandToken& value) {
            LookForErrors look(provider);
            value.accept(look);
            error.reset(look.release());
            if (!error)
                value.accept(proxy);
        };
        // A null result means that the area is not a block of array class; it is then read as one
        // value further down, like any other reference.
        if (const tArea* area = dynamic_cast<const tArea*>(operand.first))
            block.reset(ArrayOfArrayClassBlock(*area, provider));
        else if (const tArea3d* area3d = dynamic_cast<const tArea3d*>(operand.first))
            block.reset(ArrayOfArrayClassBlock(*area3d, provider));
        if (block)
            checkThenProxy(*block);
        else
        {
            WithValue<decltype(checkThenProxy)> read(provider, checkThenProxy);
            operand.first->accept(read);
        }
        // Returning inside the loop is what leaves the right operand unread when the left one
        // holds an error.
        if (error)
            return error.release();
    }
    // Reached without an error when an operand gave no value at all, so there is nothing to
    // dispatch on.
    if (!leftProxy.proxy() || !rightProxy.proxy())
        return new tErr(kErrValue);
    // Compared with a text, an empty cell is the empty text (A1="" holds
    // for an empty A1); with anything else it is 0. A boolean is the number
    // 1 or 0 here too, as LibreOffice compares it: TRUE=1 holds, TRUE>1 does
    // not, and a boolean is below any text.
    if (!strategy.shouldConvertStringsToNumbersWherePossible())
    {
        // Both kinds are found before either proxy is replaced. An empty operand is a number
        // proxy, so at most one of the two branches below can apply. Against a number or another
        // empty operand it stays 0, which makes two empty cells equal.
        const bool leftText = dynamic_cast<const StringProxy*>(leftProxy.proxy()) != nullptr;
        const bool rightText = dynamic_cast<const StringProxy*>(rightProxy.proxy()) != nullptr;
        // Without this an empty A1 would be the number 0, which is below any text, and A1="" would
        // be FALSE. As an empty text it has order 0 and the answer is TRUE.
        if (leftProxy.empty() && rightText)
            leftProxy.own(new StringProxy(tStr(CsString()), strategy));
        else if (rightProxy.empty() && leftText)
            rightProxy.own(new StringProxy(tStr(CsString()), strategy));
    }
    // The call has to start at the left proxy, since visit takes its argument as the left operand;
    // started from the right one, 5-3 would give -2.
    return leftProxy.proxy()->accept(*rightProxy.proxy());
}

OperandToken* ConcatFunctor::calc(const OperandToken& leftOperand, const OperandToken& rightOperand)
{
    // A block of array class joins element by element, as its values.
    std::unique_ptr<tArray> blocks[2];
    // Pointers, so that an operand can be redirected to the array made from its block. The arrays
    // stay owned by blocks, which lives until the function returns.
    const OperandToken* operands[2] = {&leftOperand, &rightOperand};
    for (int i = 0; i < 2; ++i)
    {
        if (const tArea* area = dynamic_cast<const tArea*>(operands[i]))
            blocks[i].reset(ArrayOfArrayClassBlock(*area, m_provider));
        else if (const tArea3d* area3d = dynamic_cast<const tArea3d*>(operands[i]))
            blocks[i].reset(ArrayOfArrayClassBlock(*area3d, m_provider));
        if (blocks[i])
            operands[i] = blocks[i].get();
    }
    const OperandToken& left = *operands[0];
    const OperandToken& right = *operands[1];
    std::unique_ptr<OperandToken> error;
    // Looks at the redirected operands, so a block is checked through its values, and comes before
    // any text is made.
    if (errorInArgs(left, right, error, m_provider))
        return error.release();
    // The error check passes no value on, so a reference operand is resolved again here for its
    // text.
    CreateStringifierArgProxy leftProxy(m_provider);
    left.accept(leftProxy);
    CreateStringifierArgProxy rightProxy(m_provider);
    right.accept(rightProxy);
    // As in the other calc, an operand that gave no value leaves its proxy null, and the result is
    // #VALUE!.
    if (!leftProxy.proxy() || !rightProxy.proxy())
        return new tErr(kErrValue);
    return leftProxy.proxy()->accept(*rightProxy.proxy());
}

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX

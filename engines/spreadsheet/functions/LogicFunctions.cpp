#include "engines/spreadsheet/functions/LogicFunctions.h"

#include <memory>

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/FormulaEvaluator.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/functions/FunctionTemplates.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

namespace {

// The condition of IF and NOT: numbers are true unless 0, missing arguments
// and empty cells false; any text raises #VALUE!, an error its own code.
bool condition(const OperandToken& token, const FormulaInfoProvider& provider)
{
    BoolVisitor visitor(provider, false, false);
    token.accept(visitor);
    return visitor.result();
}

// An operand as an array: an array itself, the values of a block (one of
// array class, or any inside an array formula), else null.
const tArray* asArray(const OperandToken& token, const FormulaInfoProvider& provider, std::unique_ptr<tArray>& owned)
{
    if (const tArray* array = dynamic_cast<const tArray*>(&token))
        return array;
    if (const tArea* area = dynamic_cast<const tArea*>(&token))
        owned.reset(ArrayOfArrayClassBlock(*area, provider));
    else if (const tArea3d* area3d = dynamic_cast<const tArea3d*>(&token))
        owned.reset(ArrayOfArrayClassBlock(*area3d, provider));
    return owned.get();
}

// IF over an array of conditions in an array formula: each element
// takes the same element of the branch it chose (a branch of one row or
// column spreads over the others, a single value fills them all). Null when
// a branch is neither an array nor a constant, for IF to treat as one value.
OperandToken* arrayIf(const tArray& conditions, ArgIterator args, const FormulaInfoProvider& provider)
{
    std::unique_ptr<tArray> owned[2];
    const tArray* arrays[2] = {nullptr, nullptr};
    const ConstantOperandToken* constants[2] = {nullptr, nullptr};
    std::unique_ptr<tNum> numbers[2];
    for (size_t i = 0; i < 2; ++i)
    {
        if (i + 1 >= args.size())
            continue;
        const OperandToken& branch = *args.begin()[i + 1];
        // Once the conditions are an array, a block branch is read as one
        // whatever its class.
        owned[i].reset(ArrayOfBlock(branch, provider));
        arrays[i] = owned[i] ? owned[i].get() : dynamic_cast<const tArray*>(&branch);
        if (arrays[i])
            continue;
        if (const tInt* number = dynamic_cast<const tInt*>(&branch))
        {
            numbers[i].reset(new tNum(number->value()));
            constants[i] = numbers[i].get();
        }
        else if (!(constants[i] = dynamic_cast<const ConstantOperandToken*>(&branch)))
            return nullptr;
    }
    std::vector<std::unique_ptr<ConstantOperandToken>> elements;
    std::vector<ConstantOperandToken*> pointers;
    for (unsigned r = 0; r < conditions.rows(); ++r)
        for (unsigned c = 0; c < conditions.columns(); ++c)
        {
            std::unique_ptr<ConstantOperandToken> test(conditions.atNoBoundsCheck(r, c));
            ConstantOperandToken* value = nullptr;
            try
            {
                const size_t i = condition(*test, provider) ? 0 : 1;
                if (arrays[i])
                    value = arrays[i]->atNoBoundsCheck(arrays[i]->rows() == 1 ? 0 : r,
                                                       arrays[i]->columns() == 1 ? 0 : c);
                else if (constants[i])
                    value = constants[i]->cloneArrayToken();
                else
                    value = i == 0 ? new tBool(true) : new tBool(false);
            }
            catch (const CsException& e)
            {
                OperandToken* error = ValueVisitor::convertErrorToFormulaToken(e.m_code);
                value = dynamic_cast<ConstantOperandToken*>(error);
                if (!value)
                {
                    delete error;
                    value = new tErr(kErrValue);
                }
            }
            elements.emplace_back(value);
            pointers.push_back(value);
        }
    return new tArray(pointers, conditions.columns());
}

} // namespace

// What AND and OR share: numbers and booleans from anywhere are taken,
// texts and empty cells read through references or arrays are skipped, a
// text given directly is #VALUE!, and the first error ends the walk. Outside
// the unnamed namespace: the accumulators of AND and OR, members of a named
// class, derive from it.
class LogicAccumulator : public AccumulatorVisitor
{
public:
    LogicAccumulator(const FormulaInfoProvider& provider, bool start) : AccumulatorVisitor(provider), m_result(start) {}
    using AccumulatorVisitor::visit;

    void visit(const tMissArg& token) override
    {
        if (token.marks.fromCell)
            return;
        m_taken = true;
        missingArgument();
    }
    void visitEmptyCells(uint64_t) override {}
    void visit(const tStr& token) override
    {
        if (token.marks.fromCell || token.marks.arrayElement)
            return;
        bool value = false;
        if (TruthOfTextArgument(token.text(), value))
            take(value);
        else
            stopWith(new tErr(kErrValue));
    }
    void visit(const tErr& token) override { stopWith(token.cloneArrayToken()); }
    void visit(const tBool& token) override { take(token.value()); }
    void visit(const tInt& token) override { take(token.value() != 0); }
    void visit(const tNum& token) override { take(token.value() != 0); }

    OperandToken* getResult() override
    {
        if (m_error)
            return m_error.release();
        if (!m_taken)
            return new tErr(kErrValue);
        return new tBool(m_result);
    }

protected:
    virtual void combine(bool value) = 0;
    virtual void missingArgument() = 0;

    bool m_result;

private:
    void take(bool value)
    {
        m_taken = true;
        combine(value);
    }
    void stopWith(ConstantOperandToken* error)
    {
        m_error.reset(error);
        m_continue = false;
    }

    std::unique_ptr<ConstantOperandToken> m_error;
    bool m_taken = false;
};

class LogicFunctions::AndAccumulator : public LogicAccumulator
{
public:
    explicit AndAccumulator(const FormulaInfoProvider& provider) : LogicAccumulator(provider, true) {}

protected:
    void combine(bool value) override { m_result = m_result && value; }
    // A missing argument counts as FALSE.
    void missingArgument() override { m_result = false; }
};

class LogicFunctions::OrAccumulator : public LogicAccumulator
{
public:
    explicit OrAccumulator(const FormulaInfoProvider& provider) : LogicAccumulator(provider, false) {}

protected:
    void combine(bool value) override { m_result = m_result || value; }
    void missingArgument() override {}
};

OperandToken* LogicFunctions::IF_impl(ArgIterator args, const FormulaInfoProvider& provider)
{
    // Inside an array formula a condition of several values chooses for
    // each of them.
    if (provider.arrayFormula && !args.empty())
    {
        std::unique_ptr<tArray> owned;
        if (const tArray* conditions = asArray(*args.begin()[0], provider, owned))
            if (OperandToken* result = arrayIf(*conditions, args, provider))
                return result;
    }
    bool chosen = false;
    try
    {
        chosen = args.empty() ? false : condition(*args.begin()[0], provider);
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
    const size_t index = chosen ? 1 : 2;
    if (index < args.size())
        return args.begin()[index]->clone();
    return new tBool(chosen);
}

OperandToken* LogicFunctions::TRUE_Impl(ArgIterator, const FormulaInfoProvider&)
{
    return new tBool(true);
}

OperandToken* LogicFunctions::FALSE_Impl(ArgIterator, const FormulaInfoProvider&)
{
    return new tBool(false);
}

OperandToken* LogicFunctions::NOT_impl(ArgIterator args, const FormulaInfoProvider& provider)
{
    try
    {
        return new tBool(args.empty() ? true : !condition(*args.begin()[0], provider));
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

OperandToken* LogicFunctions::AND_impl(ArgIterator args, const FormulaInfoProvider& provider)
{
    try
    {
        return AccumulatingFunctionImpl<AndAccumulator>::calc(args, provider);
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

OperandToken* LogicFunctions::OR_impl(ArgIterator args, const FormulaInfoProvider& provider)
{
    try
    {
        return AccumulatingFunctionImpl<OrAccumulator>::calc(args, provider);
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX

#pragma once
// The evaluator of one formula: a token visitor over an operand stack, and
// the operand visitors it and the operators use to look at one operand.
#include <memory>
#include <vector>

#include "engines/spreadsheet/formula/FormulaToken.h"

namespace ORX {
namespace TB_Engine {

class BuiltInFunction;
class TCellData;
struct FormulaInfoProvider;

namespace FormulaEvaluation {

// Reads a reference as the one value it stands for (a cell, the implicit
// intersection of a block, #VALUE! for a list) and lets that value accept
// this visitor; the value visits are the subclass's.
class AutoResolveRefsVisitor : public OperandVisitor
{
public:
    explicit AutoResolveRefsVisitor(const FormulaInfoProvider& provider) : m_provider(provider) {}
    void visit(const tRef& token) override;
    void visit(const tArea& token) override;
    void visit(const tRef3d& token) override;
    void visit(const tArea3d& token) override;
    void visit(const tRefList& token) override;
    using OperandVisitor::visit;

protected:
    const FormulaInfoProvider& m_provider;
};

// The final operand as cell data. A text goes to the workbook's string
// table; a number that is not finite becomes #NUM!.
class ConvertToTCellData : public AutoResolveRefsVisitor
{
public:
    ConvertToTCellData(const FormulaInfoProvider& provider, TCellData* data)
        : AutoResolveRefsVisitor(provider), m_data(data)
    {
    }
    using AutoResolveRefsVisitor::visit;
    void visit(const tMissArg& token) override;
    void visit(const tStr& token) override;
    void visit(const tErr& token) override;
    void visit(const tBool& token) override;
    void visit(const tInt& token) override;
    void visit(const tNum& token) override;
    void visit(const tArray& token) override;

private:
    TCellData* m_data;
};

// The values of a block of array class (an operand of an operator inside an
// argument that takes arrays, such as SUMPRODUCT's), row by row, as a new
// array the caller owns; null for a block of another class, over several
// sheets or of more than a million cells, which an operator reads as the one
// value it stands for.
tArray* ArrayOfArrayClassBlock(const tArea& token, const FormulaInfoProvider& provider);
tArray* ArrayOfArrayClassBlock(const tArea3d& token, const FormulaInfoProvider& provider);
// The values of a block on one sheet whatever its class (the result of an
// array formula), as ArrayOfArrayClassBlock gives them; null for any other
// operand.
tArray* ArrayOfBlock(const OperandToken& token, const FormulaInfoProvider& provider);

// Unary plus (0), minus (1) and percent (2). Text is never converted; a
// block of array class goes element by element.
class UnaryOp : public AutoResolveRefsVisitor
{
public:
    UnaryOp(const FormulaInfoProvider& provider, int kind, std::unique_ptr<OperandToken>* result)
        : AutoResolveRefsVisitor(provider), m_kind(kind), m_result(result)
    {
    }
    using AutoResolveRefsVisitor::visit;
    void visit(const tMissArg& token) override;
    void visit(const tStr& token) override;
    void visit(const tErr& token) override;
    void visit(const tBool& token) override;
    void visit(const tInt& token) override;
    void visit(const tNum& token) override;
    void visit(const tArray& token) override;
    void visit(const tArea& token) override;
    void visit(const tArea3d& token) override;

private:
    void number(double value);

    int m_kind;
    std::unique_ptr<OperandToken>* m_result;
};

// Finds an error value in an operand (references read first; array elements
// are not looked at).
class LookForErrors : public AutoResolveRefsVisitor
{
public:
    using AutoResolveRefsVisitor::AutoResolveRefsVisitor;
    using AutoResolveRefsVisitor::visit;
    void visit(const tMissArg&) override {}
    void visit(const tStr&) override {}
    void visit(const tErr& token) override;
    void visit(const tBool&) override {}
    void visit(const tInt&) override {}
    void visit(const tNum&) override {}
    void visit(const tArray&) override {}

    // The error found (handed to the caller), or null.
    ConstantOperandToken* release() { return m_error.release(); }

private:
    std::unique_ptr<ConstantOperandToken> m_error;
};

class FormulaEvaluatorVisitor : public TokenVisitor
{
public:
    explicit FormulaEvaluatorVisitor(const FormulaInfoProvider& provider);
    ~FormulaEvaluatorVisitor() override;
    FormulaEvaluatorVisitor(const FormulaEvaluatorVisitor&) = delete;
    FormulaEvaluatorVisitor& operator=(const FormulaEvaluatorVisitor&) = delete;

    // Takes the token.
    void push(OperandToken* token);
    // The top token, handed to the caller; 22541 on an empty stack (the
    // bytes came from outside and may lack operands).
    OperandToken* pop();
    // The bottom token (the evaluator keeps it); 22541 on an empty stack.
    const OperandToken& getTokenResult() const;
    TCellData getResult();
    size_t depth() const { return m_stack.size(); }
    // A token or function that cannot be evaluated here was met: the
    // evaluation stops there, and the cell keeps the value it holds.
    bool Refused() const { return m_refused; }
    bool Stopped() const override { return m_refused; }

    // Binary operators by BinaryOpFunctor::OpType, reference operators by
    // ReferenceBinaryOpFunctor::OpType.
    void runOp(int opType);
    void runReferenceOp(int opType);

#define ZV_EVALUATOR_VISIT(T) void visit(const T& token) override;
    ZV_FORMULA_TOKEN_CLASSES(ZV_EVALUATOR_VISIT)
#undef ZV_EVALUATOR_VISIT

private:
    void call(const BuiltInFunction* function, int argCount);
    void unary(int kind);
    void pushClone(const OperandToken& token);
    void refuse();

    const FormulaInfoProvider& m_provider;
    std::vector<OperandToken*> m_stack;
    bool m_refused = false;
};

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX

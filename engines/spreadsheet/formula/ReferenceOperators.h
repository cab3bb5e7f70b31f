#pragma once
// The reference operators: range (:), intersection (space) and union (,).
// Range and intersection dispatch on the kinds of both references into a
// strategy; union builds a reference list.
#include <memory>

#include "engines/spreadsheet/formula/FormulaToken.h"

namespace ORX {
namespace TB_Engine {

class ISpreadSheet;
struct FormulaInfoProvider;

namespace FormulaEvaluation {

class ReferenceBinaryOpFunctor
{
public:
    explicit ReferenceBinaryOpFunctor(const FormulaInfoProvider& provider) : m_provider(provider) {}
    // A new token the caller owns.
    virtual OperandToken* calc(const OperandToken& left, const OperandToken& right) = 0;
    virtual ~ReferenceBinaryOpFunctor() {}

    // 0 range, 1 intersection, 2 union; null for any other type.
    static ReferenceBinaryOpFunctor* create(int opType, const FormulaInfoProvider& provider);

protected:
    const FormulaInfoProvider& m_provider;
};

// One operation per ordered pair of reference kinds; each stores its result.
// A pair not overridden gives #VALUE!; a reversed pair calls its forward pair
// with the operands swapped.
class CombinerStrategy
{
public:
    explicit CombinerStrategy(const FormulaInfoProvider& provider) : m_provider(provider) {}
    virtual ~CombinerStrategy() {}

    virtual void operator()(const tRef& a, const tRef& b);
    virtual void operator()(const tRef& a, const tArea& b);
    virtual void operator()(const tRef& a, const tRef3d& b);
    virtual void operator()(const tRef& a, const tArea3d& b);
    virtual void operator()(const tRef& a, const tRefList& b);
    virtual void operator()(const tArea& a, const tArea& b);
    virtual void operator()(const tArea& a, const tRef3d& b);
    virtual void operator()(const tArea& a, const tArea3d& b);
    virtual void operator()(const tArea& a, const tRefList& b);
    virtual void operator()(const tRef3d& a, const tRef3d& b);
    virtual void operator()(const tRef3d& a, const tArea3d& b);
    virtual void operator()(const tRef3d& a, const tRefList& b);
    virtual void operator()(const tArea3d& a, const tArea3d& b);
    virtual void operator()(const tArea3d& a, const tRefList& b);
    virtual void operator()(const tRefList& a, const tRefList& b);
    virtual void operator()(const tArea& a, const tRef& b) { (*this)(b, a); }
    virtual void operator()(const tRef3d& a, const tRef& b) { (*this)(b, a); }
    virtual void operator()(const tRef3d& a, const tArea& b) { (*this)(b, a); }
    virtual void operator()(const tArea3d& a, const tRef& b) { (*this)(b, a); }
    virtual void operator()(const tArea3d& a, const tArea& b) { (*this)(b, a); }
    virtual void operator()(const tArea3d& a, const tRef3d& b) { (*this)(b, a); }
    virtual void operator()(const tRefList& a, const tRef& b) { (*this)(b, a); }
    virtual void operator()(const tRefList& a, const tArea& b) { (*this)(b, a); }
    virtual void operator()(const tRefList& a, const tRef3d& b) { (*this)(b, a); }
    virtual void operator()(const tRefList& a, const tArea3d& b) { (*this)(b, a); }

    const OperandToken* result() const { return m_result.get(); }

protected:
    void setResult(OperandToken* token) { m_result.reset(token); }
    void valueError();

    const FormulaInfoProvider& m_provider;

private:
    std::unique_ptr<OperandToken> m_result;
};

// The smallest rectangle covering both references.
class RangeStrategy : public CombinerStrategy
{
public:
    using CombinerStrategy::CombinerStrategy;
    using CombinerStrategy::operator();
    void operator()(const tRef& a, const tRef& b) override;
    void operator()(const tRef& a, const tArea& b) override;
    void operator()(const tArea& a, const tArea& b) override;
    void operator()(const tRef3d& a, const tRef3d& b) override;
    void operator()(const tRef3d& a, const tArea3d& b) override;
    void operator()(const tArea3d& a, const tArea3d& b) override;
};

// The cells both references share; #NULL! when none.
class IntersectStrategy : public CombinerStrategy
{
public:
    using CombinerStrategy::CombinerStrategy;
    using CombinerStrategy::operator();
    void operator()(const tRef& a, const tRef& b) override;
    void operator()(const tRef& a, const tArea& b) override;
    void operator()(const tArea& a, const tArea& b) override;
    // A reference on another sheet (a defined name's) meets another one on
    // the same sheet, or one of the formula's own sheet, when both name
    // that one sheet; references on different sheets share no cell.
    void operator()(const tRef& a, const tRef3d& b) override;
    void operator()(const tRef& a, const tArea3d& b) override;
    void operator()(const tArea& a, const tRef3d& b) override;
    void operator()(const tArea& a, const tArea3d& b) override;
    void operator()(const tRef3d& a, const tRef3d& b) override;
    void operator()(const tRef3d& a, const tArea3d& b) override;
    void operator()(const tArea3d& a, const tArea3d& b) override;

private:
    // The 2-D intersection of a and b, as a 2-D result (on the formula's
    // sheet) or, with link >= 0, a 3-D one on that link.
    template <class A, class B>
    void onOneSheet(const A& a, const B& b, int link);
    // The one sheet a 3-D reference's link names, -1 for none or several.
    int sheetOf(int link) const;
};

// Range or intersection: the left operand picks the combiner, the right one
// the strategy's operation. A non-reference operand throws 22532 (an error
// operand its own code).
template <class Strategy>
class ReferenceBinaryOp : public ReferenceBinaryOpFunctor
{
public:
    using ReferenceBinaryOpFunctor::ReferenceBinaryOpFunctor;
    OperandToken* calc(const OperandToken& left, const OperandToken& right) override;
};

// Union: a reference list, or the error (a non-reference operand gives
// #VALUE!).
class ListBinaryOp : public ReferenceBinaryOpFunctor
{
public:
    using ReferenceBinaryOpFunctor::ReferenceBinaryOpFunctor;
    OperandToken* calc(const OperandToken& left, const OperandToken& right) override;
};

// The union of a list with another operand.
class RefListUnionVisitor : public OperandVisitor
{
public:
    RefListUnionVisitor(const tRefList& left, const ISpreadSheet& sheet) : m_left(left), m_sheet(sheet) {}

    void visit(const tMissArg& token) override;
    void visit(const tStr& token) override;
    void visit(const tErr& token) override;
    void visit(const tBool& token) override;
    void visit(const tInt& token) override;
    void visit(const tNum& token) override;
    void visit(const tArray& token) override;
    void visit(const tRef& token) override;
    void visit(const tArea& token) override;
    void visit(const tRef3d& token) override;
    void visit(const tArea3d& token) override;
    void visit(const tRefList& token) override;

    // The result, handed to the caller.
    OperandToken* release() { return m_result.release(); }

private:
    void unite(const tRefList& right);

    const tRefList& m_left;
    const ISpreadSheet& m_sheet;
    std::unique_ptr<OperandToken> m_result;
};

// The link-table index of a 3-D reference.
class LinkFinder : public OperandVisitor
{
public:
    // -1 for an operand that is not a tRef3d or tArea3d.
    static int result(const OperandToken& token);

    void visit(const tMissArg&) override {}
    void visit(const tStr&) override {}
    void visit(const tErr&) override {}
    void visit(const tBool&) override {}
    void visit(const tInt&) override {}
    void visit(const tNum&) override {}
    void visit(const tArray&) override {}
    void visit(const tRef&) override {}
    void visit(const tArea&) override {}
    void visit(const tRef3d& token) override;
    void visit(const tArea3d& token) override;
    void visit(const tRefList&) override {}

private:
    int m_link = -1;
};

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX

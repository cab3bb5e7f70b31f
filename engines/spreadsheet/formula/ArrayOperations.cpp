#include "engines/spreadsheet/formula/ArrayOperations.h"

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/BinaryOperators.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

void advanceArrayStreamAndVisit(const ByteVector& values, unsigned& position, OperandVisitor& visitor,
                                bool visitStrings, bool passThrough)
{
    const unsigned start = position;
    const unsigned char kind = ExtractFromStream<unsigned char, 1>(values, position);
    position = start;
    if (kind == 0x02 && !visitStrings)
    {
        tArray::skipElement(values, position);
        return;
    }
    std::unique_ptr<ConstantOperandToken> element(tArray::readElement(values, position));
    if (element)
        element->accept(visitor);
    else if (passThrough && kind > 0x10)
    {
        // Stepped over as the kind byte alone, like every other reader of
        // the elements; the element counts as empty.
        tMissArg empty;
        empty.marks.arrayElement = true;
        visitor.visit(empty);
    }
}

namespace {

typedef std::vector<std::unique_ptr<ConstantOperandToken>> Elements;

// Every element of the array in row order; a kind byte that holds no
// element reads as empty.
Elements decode(const tArray& array)
{
    Elements out;
    out.reserve(size_t(array.columns()) * array.rows());
    unsigned position = 0;
    for (size_t i = 0; i < size_t(array.columns()) * array.rows(); ++i)
    {
        std::unique_ptr<ConstantOperandToken> element(tArray::readElement(array.values(), position));
        if (!element)
        {
            tMissArg* empty = new tMissArg;
            empty->marks.arrayElement = true;
            element.reset(empty);
        }
        out.push_back(std::move(element));
    }
    return out;
}

// The pairing strategies: each names the result's shape and, for every
// position, the left and right elements (none: #N/A there).
class PairingStrategy : public ArrayOpStrategy
{
public:
    PairingStrategy(const tArray& left, const tArray& right, int opType, const FormulaInfoProvider& provider)
        : m_left(decode(left)), m_right(decode(right)), m_leftColumns(left.columns()),
          m_rightColumns(right.columns()), m_functor(BinaryOpFunctor::create(opType, provider))
    {
        if (!m_functor)
            throw CsException(22541);
    }

    tArray* calc() override
    {
        ByteVector values;
        for (unsigned r = 0; r < m_rows; ++r)
            for (unsigned c = 0; c < m_columns; ++c)
            {
                const ConstantOperandToken* a = nullptr;
                const ConstantOperandToken* b = nullptr;
                if (!pair(r, c, a, b))
                {
                    tErr(kErrNA).emitArrayByteCode(values);
                    continue;
                }
                std::unique_ptr<OperandToken> result(m_functor->calc(*a, *b));
                const ConstantOperandToken* constant = dynamic_cast<const ConstantOperandToken*>(result.get());
                if (constant && !dynamic_cast<const tArray*>(constant))
                    constant->emitArrayByteCode(values);
                else
                    tErr(kErrValue).emitArrayByteCode(values);
            }
        return new tArray(m_columns, m_rows, std::move(values));
    }

protected:
    const ConstantOperandToken* left(unsigned r, unsigned c) const { return m_left[size_t(r) * m_leftColumns + c].get(); }
    const ConstantOperandToken* right(unsigned r, unsigned c) const
    {
        return m_right[size_t(r) * m_rightColumns + c].get();
    }
    virtual bool pair(unsigned r, unsigned c, const ConstantOperandToken*& a, const ConstantOperandToken*& b) const = 0;

    Elements m_left;
    Elements m_right;
    unsigned m_leftColumns;
    unsigned m_rightColumns;
    unsigned m_rows = 0;
    unsigned m_columns = 0;

private:
    std::unique_ptr<BinaryOpFunctor> m_functor;
};

class ApplyOpOverSameSizeArrays : public PairingStrategy
{
public:
    ApplyOpOverSameSizeArrays(const tArray& l, const tArray& r, int op, const FormulaInfoProvider& p)
        : PairingStrategy(l, r, op, p)
    {
        m_rows = r.rows();
        m_columns = r.columns();
    }

protected:
    bool pair(unsigned r, unsigned c, const ConstantOperandToken*& a, const ConstantOperandToken*& b) const override
    {
        a = left(r, c);
        b = right(r, c);
        return true;
    }
};

class ApplyArrayToValue : public PairingStrategy
{
public:
    ApplyArrayToValue(const tArray& l, const tArray& r, int op, const FormulaInfoProvider& p)
        : PairingStrategy(l, r, op, p)
    {
        m_rows = r.rows();
        m_columns = r.columns();
    }

protected:
    bool pair(unsigned r, unsigned c, const ConstantOperandToken*& a, const ConstantOperandToken*& b) const override
    {
        a = left(0, 0);
        b = right(r, c);
        return true;
    }
};

class ScaleArrayByValue : public PairingStrategy
{
public:
    ScaleArrayByValue(const tArray& l, const tArray& r, int op, const FormulaInfoProvider& p)
        : PairingStrategy(l, r, op, p)
    {
        m_rows = l.rows();
        m_columns = l.columns();
    }

protected:
    bool pair(unsigned r, unsigned c, const ConstantOperandToken*& a, const ConstantOperandToken*& b) const override
    {
        a = left(r, c);
        b = right(0, 0);
        return true;
    }
};

// One side is a column (or row) as long as the other side's columns (or
// rows); swapped when that side is the right operand.
class ApplyArrayColAndOpAcrossArray : public PairingStrategy
{
public:
    ApplyArrayColAndOpAcrossArray(const tArray& l, const tArray& r, int op, const FormulaInfoProvider& p,
                                  bool swapped)
        : PairingStrategy(l, r, op, p), m_swapped(swapped)
    {
        const tArray& other = swapped ? l : r;
        m_rows = other.rows();
        m_columns = other.columns();
    }

protected:
    bool pair(unsigned r, unsigned c, const ConstantOperandToken*& a, const ConstantOperandToken*& b) const override
    {
        a = m_swapped ? left(r, c) : left(r, 0);
        b = m_swapped ? right(r, 0) : right(r, c);
        return true;
    }

private:
    bool m_swapped;
};

class ApplyArrayRowAndOpAcrossArray : public PairingStrategy
{
public:
    ApplyArrayRowAndOpAcrossArray(const tArray& l, const tArray& r, int op, const FormulaInfoProvider& p,
                                  bool swapped)
        : PairingStrategy(l, r, op, p), m_swapped(swapped)
    {
        const tArray& other = swapped ? l : r;
        m_rows = other.rows();
        m_columns = other.columns();
    }

protected:
    bool pair(unsigned r, unsigned c, const ConstantOperandToken*& a, const ConstantOperandToken*& b) const override
    {
        a = m_swapped ? left(r, c) : left(0, c);
        b = m_swapped ? right(0, c) : right(r, c);
        return true;
    }

private:
    bool m_swapped;
};

// Arrays of other shapes: the result has the larger row and column counts.
// An array of one row serves every row and one of one column every column,
// as the spreadsheets spread them ({1,2,3}+{10;20} is {11,12,13;21,22,23});
// a position past an array's rows or columns is #N/A.
class ApplyOpToMismatchingArrays : public PairingStrategy
{
public:
    ApplyOpToMismatchingArrays(const tArray& l, const tArray& r, int op, const FormulaInfoProvider& p)
        : PairingStrategy(l, r, op, p), m_leftRows(l.rows()), m_rightRows(r.rows())
    {
        m_rows = std::max(l.rows(), r.rows());
        m_columns = std::max(l.columns(), r.columns());
    }

protected:
    bool pair(unsigned r, unsigned c, const ConstantOperandToken*& a, const ConstantOperandToken*& b) const override
    {
        unsigned lr, lc, rr, rc;
        if (!place(r, m_leftRows, lr) || !place(c, m_leftColumns, lc) || !place(r, m_rightRows, rr) ||
            !place(c, m_rightColumns, rc))
            return false;
        a = left(lr, lc);
        b = right(rr, rc);
        return true;
    }

private:
    // The index in an array of n rows (or columns) that serves index i.
    static bool place(unsigned i, unsigned n, unsigned& at)
    {
        at = n == 1 ? 0 : i;
        return at < n;
    }

    unsigned m_leftRows;
    unsigned m_rightRows;
};

} // namespace

ArrayOpStrategy* ArrayOpStrategy::create(const tArray& l, const tArray& r, int opType,
                                         const FormulaInfoProvider& provider)
{
    if (l.columns() == r.columns() && l.rows() == r.rows())
        return new ApplyOpOverSameSizeArrays(l, r, opType, provider);
    if (l.columns() == 1 && l.rows() == 1)
        return new ApplyArrayToValue(l, r, opType, provider);
    if (r.columns() == 1 && r.rows() == 1)
        return new ScaleArrayByValue(l, r, opType, provider);
    if (l.columns() == 1 && l.rows() == r.rows())
        return new ApplyArrayColAndOpAcrossArray(l, r, opType, provider, false);
    if (r.columns() == 1 && r.rows() == l.rows())
        return new ApplyArrayColAndOpAcrossArray(l, r, opType, provider, true);
    if (l.rows() == 1 && l.columns() == r.columns())
        return new ApplyArrayRowAndOpAcrossArray(l, r, opType, provider, false);
    if (r.rows() == 1 && r.columns() == l.columns())
        return new ApplyArrayRowAndOpAcrossArray(l, r, opType, provider, true);
    return new ApplyOpToMismatchingArrays(l, r, opType, provider);
}

OperandToken* ArrayOpStrategy::runBinaryOp(const tArray& left, const tArray& right, int opType,
                                           const FormulaInfoProvider& provider)
{
    if (left.columns() == 0 || left.rows() == 0 || right.columns() == 0 || right.rows() == 0)
        return new tErr(kErrValue);
    std::unique_ptr<ArrayOpStrategy> strategy(create(left, right, opType, provider));
    return strategy->calc();
}

#define ZV_ARRAY_OPERATOR(NAME, TYPE)                                                                                  \
    OperandToken* tArray::NAME(const tArray& other, const FormulaInfoProvider& provider) const                        \
    {                                                                                                                  \
        return ArrayOpStrategy::runBinaryOp(*this, other, TYPE, provider);                                             \
    }
ZV_ARRAY_OPERATOR(add, BinaryOpFunctor::add)
ZV_ARRAY_OPERATOR(sub, BinaryOpFunctor::sub)
ZV_ARRAY_OPERATOR(mul, BinaryOpFunctor::mul)
ZV_ARRAY_OPERATOR(div, BinaryOpFunctor::div)
ZV_ARRAY_OPERATOR(pow, BinaryOpFunctor::pow)
ZV_ARRAY_OPERATOR(lessThan, BinaryOpFunctor::lessThan)
ZV_ARRAY_OPERATOR(lessThanEqual, BinaryOpFunctor::lessThanEqual)
ZV_ARRAY_OPERATOR(equal, BinaryOpFunctor::equal)
ZV_ARRAY_OPERATOR(greaterThanEqual, BinaryOpFunctor::greaterThanEqual)
ZV_ARRAY_OPERATOR(greaterThan, BinaryOpFunctor::greaterThan)
ZV_ARRAY_OPERATOR(notEqual, BinaryOpFunctor::notEqual)
ZV_ARRAY_OPERATOR(concatenate, BinaryOpFunctor::concatenate)
#undef ZV_ARRAY_OPERATOR

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX

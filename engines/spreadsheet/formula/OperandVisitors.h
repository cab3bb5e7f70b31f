#pragma once
// Visitors that read one operand in one fixed way: as a number, a boolean, a
// test of its kind, or a stream of values over ranges, arrays and lists.
#include <cstdint>
#include <memory>
#include <vector>

#include "engines/spreadsheet/formula/FormulaEvaluator.h"

class CsString;

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

// A text typed as an argument of a numeric function, read as the number it
// spells (spaces around it allowed); false when it spells none. Texts read
// from cells or array elements are not converted by the functions that call
// this.
bool NumberOfTextArgument(const CsString& text, double& value);
// The same for logical functions: TRUE and FALSE in any case; a text that
// spells a number is no truth value.
bool TruthOfTextArgument(const CsString& text, bool& value);

class ValueVisitor : public AutoResolveRefsVisitor
{
public:
    using AutoResolveRefsVisitor::AutoResolveRefsVisitor;
    // A new tErr for an error exception code (22529 and 22532 → #VALUE!);
    // any other code is thrown again.
    static tErr* convertErrorToFormulaToken(int code);
};

// Reads one number: text through ParseNumber (22529 when it is none), errors
// thrown as their exceptions, an array's first element. The subclass reads
// missing arguments and booleans.
class NumberVisitorBase : public ValueVisitor
{
public:
    using ValueVisitor::ValueVisitor;
    // With errorCode, the code of a text that is no number or of an error
    // value goes there instead of being thrown, and no number is read: a
    // workbook's IF branches not taken still read their errors by the
    // thousand, and a throw costs more than the rest of the call.
    NumberVisitorBase(const FormulaInfoProvider& provider, int* errorCode)
        : ValueVisitor(provider), m_errorCode(errorCode)
    {
    }
    using ValueVisitor::visit;
    void visit(const tStr& token) override;
    void visit(const tErr& token) override;
    void visit(const tInt& token) override;
    void visit(const tNum& token) override;
    void visit(const tArray& token) override;

    double number() const { return m_number; }
    bool hasValue() const { return m_hasValue; }

protected:
    double m_number = 0;
    bool m_hasValue = false;

private:
    int* m_errorCode = nullptr;
};

// Reads one boolean; any text throws 22529.
class BoolVisitor : public ValueVisitor
{
public:
    BoolVisitor(const FormulaInfoProvider& provider, bool missingValue, bool emptyCellIsFalse)
        : ValueVisitor(provider), m_missingValue(missingValue), m_emptyCellIsFalse(emptyCellIsFalse)
    {
    }
    using ValueVisitor::visit;
    void visit(const tMissArg& token) override;
    void visit(const tStr& token) override;
    void visit(const tErr& token) override;
    void visit(const tBool& token) override;
    void visit(const tInt& token) override;
    void visit(const tNum& token) override;
    void visit(const tArray& token) override;

    bool result() const { return m_result; }

private:
    bool m_missingValue;
    bool m_emptyCellIsFalse;
    bool m_result = false;
};

// Kind tests; references are read first (except by IsRef and IsArray).
class KindTest : public AutoResolveRefsVisitor
{
public:
    KindTest(const FormulaInfoProvider& provider, bool initial) : AutoResolveRefsVisitor(provider), m_flag(initial) {}
    using AutoResolveRefsVisitor::visit;
    void visit(const tMissArg&) override {}
    void visit(const tStr&) override {}
    void visit(const tErr&) override {}
    void visit(const tBool&) override {}
    void visit(const tInt&) override {}
    void visit(const tNum&) override {}
    void visit(const tArray&) override {}

    bool flag() const { return m_flag; }
    // A new tBool of the flag.
    tBool* getTokenResult() const;

protected:
    bool m_flag;
};

class IsText : public KindTest
{
public:
    explicit IsText(const FormulaInfoProvider& provider) : KindTest(provider, false) {}
    using KindTest::visit;
    void visit(const tStr& token) override;
    void visit(const tErr& token) override;
    // A copy of the text or error seen, else an empty text.
    ConstantOperandToken* getString() const;

private:
    std::unique_ptr<ConstantOperandToken> m_seen;
};

class IsError : public KindTest
{
public:
    explicit IsError(const FormulaInfoProvider& provider) : KindTest(provider, false) {}
    using KindTest::visit;
    void visit(const tErr&) override { m_flag = true; }
};

class IsBlank : public KindTest
{
public:
    explicit IsBlank(const FormulaInfoProvider& provider) : KindTest(provider, false) {}
    using KindTest::visit;
    void visit(const tMissArg&) override { m_flag = true; }
};

class IsNonText : public KindTest
{
public:
    explicit IsNonText(const FormulaInfoProvider& provider) : KindTest(provider, true) {}
    using KindTest::visit;
    void visit(const tStr&) override { m_flag = false; }
};

class IsRef : public OperandVisitor
{
public:
    void visit(const tMissArg&) override {}
    void visit(const tStr&) override {}
    void visit(const tErr&) override {}
    void visit(const tBool&) override {}
    void visit(const tInt&) override {}
    void visit(const tNum&) override {}
    void visit(const tArray&) override {}
    void visit(const tRef&) override { m_flag = true; }
    void visit(const tArea&) override { m_flag = true; }
    void visit(const tRef3d&) override { m_flag = true; }
    void visit(const tArea3d&) override { m_flag = true; }
    void visit(const tRefList&) override { m_flag = true; }

    bool flag() const { return m_flag; }
    tBool* getTokenResult() const;

private:
    bool m_flag = false;
};

class IsArray : public OperandVisitor
{
public:
    void visit(const tMissArg&) override {}
    void visit(const tStr&) override {}
    void visit(const tErr&) override {}
    void visit(const tBool&) override {}
    void visit(const tInt&) override {}
    void visit(const tNum&) override {}
    void visit(const tArray& token) override
    {
        m_flag = true;
        m_array = &token;
    }
    void visit(const tRef&) override {}
    void visit(const tArea&) override {}
    void visit(const tRef3d&) override {}
    void visit(const tArea3d&) override {}
    void visit(const tRefList&) override {}

    bool flag() const { return m_flag; }
    const tArray* array() const { return m_array; }

private:
    bool m_flag = false;
    const tArray* m_array = nullptr;
};

// Walks arrays, lists, cells and blocks (sheet by sheet, row by row), asking
// shouldContinue before each sheet, row and cell; the value visits are the
// subclass's.
class AccumulatorVisitor : public AutoResolveRefsVisitor
{
public:
    using AutoResolveRefsVisitor::AutoResolveRefsVisitor;
    using AutoResolveRefsVisitor::visit;
    void visit(const tArray& token) override;
    void visit(const tRefList& token) override;
    void visit(const tArea& token) override;
    void visit(const tRef3d& token) override;
    void visit(const tArea3d& token) override;

    virtual bool shouldContinue() const { return m_continue; }
    virtual OperandToken* getResult() = 0;
    // A run of empty positions of a block, in their place in the walk: the
    // same as visiting an empty cell (a missing value read from a cell)
    // count times. Accumulators that skip empty cells make it do nothing.
    virtual void visitEmptyCells(uint64_t count);

protected:
    bool m_continue = true;
};

// Collects numbers; the first error (or a literal text) stops it.
class CollectingAccumulator : public AccumulatorVisitor
{
public:
    CollectingAccumulator(bool textInCellsCountsAsZero, bool booleansInCellsCount,
                          const FormulaInfoProvider& provider, bool booleansInArraysCount)
        : AccumulatorVisitor(provider), m_textInCellsCountsAsZero(textInCellsCountsAsZero),
          m_booleansInCellsCount(booleansInCellsCount), m_booleansInArraysCount(booleansInArraysCount)
    {
    }
    using AccumulatorVisitor::visit;
    void visit(const tMissArg& token) override;
    void visitEmptyCells(uint64_t) override {}
    void visit(const tStr& token) override;
    void visit(const tErr& token) override;
    void visit(const tBool& token) override;
    void visit(const tInt& token) override;
    void visit(const tNum& token) override;

    OperandToken* getResult() override { return nullptr; }
    std::vector<double>& values() { return m_values; }
    const ConstantOperandToken* error() const { return m_error.get(); }
    ConstantOperandToken* releaseError() { return m_error.release(); }

private:
    std::vector<double> m_values;
    std::unique_ptr<ConstantOperandToken> m_error;
    bool m_textInCellsCountsAsZero;
    bool m_booleansInCellsCount;
    bool m_booleansInArraysCount;
};

// One operand as text: numbers as the locale writes them, texts unquoted,
// booleans and errors by the application's words. An array gives its element
// at the row and column (#N/A outside).
class StringifyOperandToken : public ValueVisitor
{
public:
    StringifyOperandToken(const FormulaInfoProvider& provider, bool throwOnError, bool missingAsZero,
                          unsigned row = 0, unsigned col = 0);
    ~StringifyOperandToken() override;
    using ValueVisitor::visit;
    void visit(const tMissArg& token) override;
    void visit(const tStr& token) override;
    void visit(const tErr& token) override;
    void visit(const tBool& token) override;
    void visit(const tInt& token) override;
    void visit(const tNum& token) override;
    void visit(const tArray& token) override;

    const CsString& text() const { return *m_text; }
    // The text, handed to the caller.
    CsString* release() { return m_text.release(); }

private:
    void appendWorkbookString(int id);

    std::unique_ptr<CsString> m_text;
    bool m_throwOnError;
    bool m_missingAsZero;
    unsigned m_row;
    unsigned m_col;
};

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX

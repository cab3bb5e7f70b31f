/*
 * Turns operands into numbers, runs numeric functions on them and turns the outcome back into an
 * operand, with failures becoming error values. The one- and two-argument frames read through
 * numberArgument or NumberVisitor, whose policy decides which values count, then check bounds,
 * call the function and pass its result through numberOrError. BlockCall separately lets an
 * aggregate over one large block reuse a kept result: its constructor does the lookup, then kept()
 * is asked before computing and keep() is given the new result.
 */
#include "engines/spreadsheet/functions/FunctionTemplates.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <typeinfo>

#include "engines/spreadsheet/formula/CellDereference.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/functions/BlockResultCache.h"
#include "engines/spreadsheet/functions/LookupTableIndex.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

namespace {

// The rows are indexed by NumberPolicyKind, so their order must match that enum.
const NumberPolicy kPolicies[] = {
    {true, true, true, true},
    {true, true, true, false},
    {true, false, true, false},
    {true, false, false, false},
    {false, false, true, true},
};

} // namespace

// Each early return leaves m_cache and m_kept null, which makes kept() answer null and keep() hand
// its argument straight back.
BlockCall::BlockCall(ArgIterator args, const FormulaInfoProvider& provider, const void* function, int variant)
    : m_function(function), m_variant(variant)
{
    if (args.size() != 1)
        return;
    const ISpreadSheet& sheet = provider.sheet;
    LookupIndexCache* caches = sheet.Workbook().LookupIndexes();
    if (!caches)
        return;
    const OperandToken& token = **args.begin();
    // typeid matches the exact class, so a token derived from either block type is not taken for
    // one.
    const tArea* area = nullptr;
    // Exactly the two block tokens: their walks read nothing but the cells.
    if (typeid(token) == typeid(tArea))
    {
        area = static_cast<const tArea*>(&token);
        m_sheet = &sheet;
    }
    else if (typeid(token) == typeid(tArea3d))
    {
        const tArea3d& area3d = static_cast<const tArea3d&>(token);
        if (!TB_CellUtil::LinkReferencesValidSheets(area3d.getExternalLinkRef(), sheet))
            return;
        int first = 0, last = 0;
        TB_CellUtil::CalcSheetIndicesFromLink(sheet, area3d.getExternalLinkRef(), first, last);
        // A link spanning several sheets is passed over, because the cache key names a single
        // sheet.
        if (first < 0 || first != last)
            return;
        area = &area3d.area();
        m_sheet = sheet.Workbook().Sheet(first);
    }
    if (!area || !m_sheet)
        return;
    m_top = area->topRow();
    m_left = area->leftCol();
    m_bottom = area->bottomRow();
    m_right = area->rightCol();
    // The row count is widened before multiplying: 100000 rows by 30000 columns is 3000000000
    // cells, more than a 32-bit int holds.
    if (m_top > m_bottom || m_left > m_right ||
        int64_t(m_bottom - m_top + 1) * (m_right - m_left + 1) < BlockResultCache::kSmallestBlock)
        return;
    m_cache = &caches->Results();
    m_kept = m_cache->Find({m_function, m_variant, m_sheet, m_top, m_left, m_bottom, m_right});
}

OperandToken* BlockCall::kept() const
{
    // The caller owns what it gets, so it receives a clone while the kept operand stays with the
    // cache.
    return m_kept ? m_kept->clone() : nullptr;
}

OperandToken* BlockCall::keep(OperandToken* result) const
{
    if (m_cache && result)
    {
        // Holds the result while it is being stored, so an exception from Keep does not leak it.
        std::unique_ptr<OperandToken> owned(result);
        m_cache->Keep({m_function, m_variant, m_sheet, m_top, m_left, m_bottom, m_right}, *owned);
        return owned.release();
    }
    return result;
}

OperandToken* numberOrError(double value)
{
    // Overflow ends here too: a function returning 1e308 * 10 gives infinity and so #NUM!, not a
    // number operand.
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

double numberArgument(ArgIterator args, size_t i, const FormulaInfoProvider& provider, double defaultValue,
                      int& errorCode, NumberPolicyKind policy)
{
    if (i < args.size())
        return NumberVisitor::getResult(*args.begin()[i], provider, defaultValue, policy, errorCode);
    return NumberVisitor::getResult(tMissArg(), provider, defaultValue, policy, errorCode);
}

const NumberPolicy& numberPolicy(NumberPolicyKind kind)
{
    // A negative kind becomes a large unsigned index, so any kind outside the table falls back to
    // the first row.
    const unsigned index = static_cast<unsigned>(kind);
    return kPolicies[index < sizeof(kPolicies) / sizeof(kPolicies[0]) ? index : 0];
}

void NumberVisitor::visit(const tMissArg& token)
{
    // When the policy refuses the default, no value is set and getResult gives 0, not the default:
    // with kSkipEmptyAndText and a default of 1, a missing argument reads as 1 but an empty cell
    // as 0.
    if (token.marks.fromCell ? m_policy.emptyCellIsDefault : m_policy.missingArgIsDefault)
    {
        m_number = m_default;
        m_hasValue = true;
    }
}

void NumberVisitor::visit(const tStr& token)
{
    // Only text that came from a cell can be ignored; text written directly as an argument is
    // converted under every policy.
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

double NumberVisitor::getResult(const OperandToken& token, const FormulaInfoProvider& provider, double defaultValue,
                                NumberPolicyKind kind, int& errorCode)
{
    // A local code keeps the caller's errorCode untouched unless this conversion fails.
    int code = 0;
    NumberVisitor visitor(provider, numberPolicy(kind), defaultValue, &code);
    token.accept(visitor);
    if (code)
    {
        errorCode = code;
        return 0;
    }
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
        int failure = 0;
        const double v = numberArgument(args, 0, provider, 0, failure, policy);
        // Checked before the bounds, since a failed conversion also returns 0, which accepts could
        // take for a real argument.
        if (failure)
            return ValueVisitor::convertErrorToFormulaToken(failure);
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
        int failure = 0;
        const double a = numberArgument(args, 0, provider, 0, failure, policy);
        if (failure)
            return ValueVisitor::convertErrorToFormulaToken(failure);
        // An absent second argument takes optionalValue directly, whatever the policy. One that is
        // present but missing goes through the policy: with kNoDefaults and an optionalValue of
        // 10, leaving it out gives 10, while an empty one gives 0.
        const double b = args.size() > 1
                             ? NumberVisitor::getResult(*args.begin()[1], provider, optionalValue, policy, failure)
                             : optionalValue;
        if (failure)
            return ValueVisitor::convertErrorToFormulaToken(failure);
        OperandToken* error = nullptr;
        // The second check is skipped when the first refuses, so at most one error operand is
        // created, and it passes to the caller. A checker that refuses without storing one yields
        // #NUM!.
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

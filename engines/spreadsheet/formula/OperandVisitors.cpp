/*
 * Turns formula operands into what a function needs: a number, a truth value, a kind test, a list
 * of values or a text. Each operand calls back the visit overload of its type, and the visitor
 * keeps the outcome in its members until it is asked for. Arrays give the single-value visitors
 * one element, while accumulators walk whole blocks and sheets. Errors either travel as a thrown
 * CsException code or are stored, depending on the visitor, and the marks on a token tell a typed
 * argument from a cell's content or an array element.
 */
#include "engines/spreadsheet/formula/OperandVisitors.h"

#include "engines/spreadsheet/formula/ArrayOperations.h"
#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/CellDereference.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/IPhoneFormattingProxy.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_CellUtil.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

// Only plain spaces at the two ends are dropped, so " 12 " is parsed as "12" while inner spaces
// reach ParseNumber.
bool NumberOfTextArgument(const CsString& text, double& value)
{
    uint32_t first = 0, end = text.m_ulCount;
    while (first < end && text.m_pBuffer[first] == ' ')
        ++first;
    // Stopping at first keeps the length end - first from wrapping below zero when the text is all
    // spaces.
    while (end > first && text.m_pBuffer[end - 1] == ' ')
        --end;
    // With nothing to trim, the text is parsed in place and no copy is made.
    if (first == 0 && end == text.m_ulCount)
        return TB_CellUtil::ParseNumber(text, value);
    CsString trimmed;
    trimmed.append(text.m_pBuffer + first, end - first);
    return TB_CellUtil::ParseNumber(trimmed, value);
}

// Accepts the two words in any letter case but without surrounding spaces or extra characters. On
// false, value is left as it was.
bool TruthOfTextArgument(const CsString& text, bool& value)
{
    auto is = [&text](const char* word) {
        uint32_t i = 0;
        for (; word[i]; ++i)
            if (i >= text.m_ulCount || ToUpper(text.m_pBuffer[i]) != static_cast<unsigned char>(word[i]))
                return false;
        // The word matched so far may be a mere prefix; the length test turns away a text such as
        // "TRUEX".
        return i == text.m_ulCount;
    };
    if (!is("TRUE") && !is("FALSE"))
        return false;
    value = is("TRUE");
    return true;
}

tErr* ValueVisitor::convertErrorToFormulaToken(int code)
{
    // 22529 lies just outside the range 22530-22537 that createFromOrThrow accepts and would be
    // thrown again there, so it becomes #VALUE! here.
    if (code == 22529)
        return new tErr(kErrValue);
    return tErr::createFromOrThrow(code);
}

// ---- numbers

void NumberVisitorBase::visit(const tStr& token)
{
    double value = 0;
    if (!TB_CellUtil::ParseNumber(token.text(), value))
    {
        // Without an error slot the failure leaves as an exception; with one, the code is recorded
        // and m_hasValue is not set.
        if (!m_errorCode)
            throw CsException(22529);
        *m_errorCode = 22529;
        return;
    }
    m_number = value;
    m_hasValue = true;
}

// An error token whose code is none of the eight error values passes without effect either way:
// throwError returns and exceptionCode gives 0.
void NumberVisitorBase::visit(const tErr& token)
{
    if (!m_errorCode)
        token.throwError();
    else if (const int code = token.exceptionCode())
        *m_errorCode = code;
}

void NumberVisitorBase::visit(const tInt& token)
{
    m_number = token.value();
    m_hasValue = true;
}

void NumberVisitorBase::visit(const tNum& token)
{
    m_number = token.value();
    m_hasValue = true;
}

void NumberVisitorBase::visit(const tArray& token)
{
    // Only the top-left element of an array counts as its number. The token from at() is owned
    // here, and accept leads back to the overload for its type.
    std::unique_ptr<ConstantOperandToken> first(token.at(0, 0));
    if (first)
        first->accept(*this);
}

// ---- booleans

void BoolVisitor::visit(const tMissArg& token)
{
    // An empty cell can read as false while an argument left out still takes m_missingValue;
    // without m_emptyCellIsFalse both take it.
    m_result = (token.marks.fromCell && m_emptyCellIsFalse) ? false : m_missingValue;
}

// A text typed as the argument reads as TRUE, FALSE or a number; any other
// text, and every text read from a cell, is no truth value.
void BoolVisitor::visit(const tStr& token)
{
    bool value = false;
    if (token.marks.fromCell || token.marks.arrayElement || !TruthOfTextArgument(token.text(), value))
        throw CsException(22529);
    m_result = value;
}

void BoolVisitor::visit(const tErr& token)
{
    token.throwError();
}

void BoolVisitor::visit(const tBool& token)
{
    m_result = token.value();
}

void BoolVisitor::visit(const tInt& token)
{
    m_result = token.value() != 0;
}

void BoolVisitor::visit(const tNum& token)
{
    m_result = token.value() != 0;
}

void BoolVisitor::visit(const tArray& token)
{
    std::unique_ptr<ConstantOperandToken> first(token.at(0, 0));
    if (first)
        first->accept(*this);
}

// ---- kind tests

tBool* KindTest::getTokenResult() const
{
    return new tBool(m_flag);
}

tBool* IsRef::getTokenResult() const
{
    return new tBool(m_flag);
}

void IsText::visit(const tStr& token)
{
    m_flag = true;
    // A copy is kept because getString may run after the visited token is gone.
    m_seen.reset(token.cloneArrayToken());
}

void IsText::visit(const tErr& token)
{
    // An error does not set m_flag, but it is kept so that getString can hand it on in place of a
    // text.
    m_seen.reset(token.cloneArrayToken());
}

// Returns a new token that the caller owns: the last text or error seen, or an empty text when
// neither came.
ConstantOperandToken* IsText::getString() const
{
    return m_seen ? m_seen->cloneArrayToken() : new tStr(CsString());
}

// ---- accumulators

void AccumulatorVisitor::visit(const tArray& token)
{
    token.acceptAndIterate(*this);
}

void AccumulatorVisitor::visit(const tRefList& token)
{
    token.acceptAndIterate(static_cast<OperandVisitor&>(*this));
}

namespace {

// Walks a block row by row, each row left to right, as if every position were
// visited: stored cells one by one, the empty positions between them as runs
// handed to visitEmptyCells. Only the stored cells cost a lookup, so a whole
// column or sheet costs what its stored cells cost for the accumulators that
// ignore empty cells.
void walkBlock(AccumulatorVisitor& visitor, const ISpreadSheet& sheet, const tArea& area)
{
    const int top = area.topRow(), left = area.leftCol();
    const int bottom = area.bottomRow(), right = area.rightCol();
    if (top > bottom || left > right)
        return;
    // For B2:D4 the width is 3 and the total 9. If only C3 is stored, its position is 1 * 3 + 1 =
    // 4, so the walk reports 4 empty cells, the cell itself, then 9 - 5 = 4 more.
    const uint64_t width = static_cast<uint64_t>(right - left + 1);
    // Positions in the block's row-major order.
    auto position = [&](int row, int col) { return static_cast<uint64_t>(row - top) * width + (col - left); };
    const uint64_t total = position(bottom, right) + 1;
    uint64_t next = 0; // the first position not yet visited
    const ISpreadSheet::const_iterator end = sheet.end();
    ISpreadSheet::const_iterator it = sheet.LowerBound(TCell::MakeKey(top, left));
    while (it != end && visitor.shouldContinue())
    {
        // A key holds the column in its low 8 bits and the row in the 16 above, so key order is
        // row by row, left to right.
        const int row = (it->first >> 8) & 0xFFFF, col = it->first & 0xFF;
        if (row > bottom)
            break;
        // Cells beside the block are jumped over without touching next, so the empty run carries
        // on across row ends.
        if (col < left)
        {
            it = SkipTo(sheet, it, end, TCell::MakeKey(row, left));
            continue;
        }
        if (col > right)
        {
            if (row >= bottom)
                break;
            it = SkipTo(sheet, it, end, TCell::MakeKey(row + 1, left));
            continue;
        }
        const uint64_t here = position(row, col);
        if (here > next)
            visitor.visitEmptyCells(here - next);
        // The empty run may have ended the accumulator's interest, and then the stored cell must
        // not reach it.
        if (!visitor.shouldContinue())
            return;
        TB_CellUtil::visitTCellData(sheet, it->second.value, true, visitor);
        next = here + 1;
        ++it;
    }
    if (next < total && visitor.shouldContinue())
        visitor.visitEmptyCells(total - next);
}

} // namespace

// Hands over the run one position at a time, so the cost grows with count. The fromCell mark keeps
// these apart from an argument left out.
void AccumulatorVisitor::visitEmptyCells(uint64_t count)
{
    tMissArg empty;
    empty.marks.fromCell = true;
    for (uint64_t i = 0; i < count && shouldContinue(); ++i)
        visit(empty);
}

void AccumulatorVisitor::visit(const tArea& token)
{
    walkBlock(*this, m_provider.sheet, token);
}

// A link that covers any number of sheets but one is walked as a one-cell block on each of them.
void AccumulatorVisitor::visit(const tRef3d& token)
{
    if (TB_CellUtil::HowManySheets(token, m_provider.sheet) == 1)
        AutoResolveRefsVisitor::visit(token);
    else
        visit(tArea3d(token, token));
}

void AccumulatorVisitor::visit(const tArea3d& token)
{
    const ISpreadSheet& sheet = m_provider.sheet;
    if (!TB_CellUtil::LinkReferencesValidSheets(token.getExternalLinkRef(), sheet))
    {
        const tErr lost(kErrRef);
        // A lost link arrives as a single #REF! value, so the accumulator itself decides what an
        // error does to its result.
        static_cast<OperandVisitor&>(*this).visit(lost);
        return;
    }
    int first = 0, last = 0;
    TB_CellUtil::CalcSheetIndicesFromLink(sheet, token.getExternalLinkRef(), first, last);
    const CWorkbook& workbook = sheet.Workbook();
    // Both sheet indices are inclusive, and a negative first index ends the loop before any sheet
    // is fetched.
    for (int s = first; s <= last && s >= 0; ++s)
    {
        if (!shouldContinue())
            return;
        walkBlock(*this, *workbook.Sheet(s), token.area());
    }
}

// An argument left out counts as 0, whereas an empty cell adds nothing.
void CollectingAccumulator::visit(const tMissArg& token)
{
    if (!token.marks.fromCell)
        m_values.push_back(0.0);
}

void CollectingAccumulator::visit(const tStr& token)
{
    if (token.marks.fromCell)
    {
        if (m_textInCellsCountsAsZero)
            m_values.push_back(0.0);
        return;
    }
    // Text inside an array is ignored; only text typed as an argument must read as a number, or
    // the result is #VALUE!.
    if (token.marks.arrayElement)
        return;
    double value = 0;
    if (NumberOfTextArgument(token.text(), value))
    {
        m_values.push_back(value);
        return;
    }
    m_error.reset(new tErr(kErrValue));
    m_continue = false;
}

// Values gathered before the error stay in m_values, so m_error is what tells a finished list from
// a broken one.
void CollectingAccumulator::visit(const tErr& token)
{
    m_error.reset(token.cloneArrayToken());
    m_continue = false;
}

void CollectingAccumulator::visit(const tBool& token)
{
    // The two flags govern cells and array elements separately; a boolean typed as an argument
    // always counts, as 1 or 0.
    if ((token.marks.fromCell && !m_booleansInCellsCount) || (token.marks.arrayElement && !m_booleansInArraysCount))
        return;
    m_values.push_back(token.value() ? 1.0 : 0.0);
}

void CollectingAccumulator::visit(const tInt& token)
{
    m_values.push_back(token.value());
}

void CollectingAccumulator::visit(const tNum& token)
{
    m_values.push_back(token.value());
}

// ---- text of one operand

StringifyOperandToken::StringifyOperandToken(const FormulaInfoProvider& provider, bool throwOnError,
                                             bool missingAsZero, unsigned row, unsigned col)
    : ValueVisitor(provider), m_text(new CsString), m_throwOnError(throwOnError), m_missingAsZero(missingAsZero),
      m_row(row), m_col(col)
{
}

StringifyOperandToken::~StringifyOperandToken() {}

// Without a string provider nothing is appended and the text stays as it was.
void StringifyOperandToken::appendWorkbookString(int id)
{
    const IWorkbookStrings* strings = m_provider.sheet.Workbook().StringProvider();
    if (strings)
        strings->AppendWorkbookString(id, *m_text);
}

void StringifyOperandToken::visit(const tMissArg&)
{
    if (m_missingAsZero)
        IPhoneFormattingProxy().FormatSimpleNumber(0, *m_text);
}

void StringifyOperandToken::visit(const tStr& token)
{
    m_text->append(token.text());
}

void StringifyOperandToken::visit(const tErr& token)
{
    if (m_throwOnError)
    {
        token.throwError();
        return;
    }
    // The ids pick the workbook's own wording for each error: code 0x07 gives id 3, and a code not
    // listed, kErrGeneric included, keeps id 2.
    int id = 2;
    switch (token.code())
    {
    case kErrNull: id = 9; break;
    case kErrDiv0: id = 3; break;
    case kErrValue: id = 5; break;
    case kErrRef: id = 7; break;
    case kErrName: id = 6; break;
    case kErrNum: id = 4; break;
    case kErrNA: id = 8; break;
    default: break;
    }
    appendWorkbookString(id);
}

void StringifyOperandToken::visit(const tBool& token)
{
    appendWorkbookString(token.value() ? 0 : 1);
}

void StringifyOperandToken::visit(const tInt& token)
{
    IPhoneFormattingProxy().FormatSimpleNumber(token.value(), *m_text);
}

void StringifyOperandToken::visit(const tNum& token)
{
    IPhoneFormattingProxy().FormatSimpleNumber(token.value(), *m_text);
}

void StringifyOperandToken::visit(const tArray& token)
{
    // The row and column given at construction choose which element becomes the text.
    std::unique_ptr<ConstantOperandToken> element(token.atNoBoundsCheck(m_row, m_col));
    element->accept(*this);
}

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX

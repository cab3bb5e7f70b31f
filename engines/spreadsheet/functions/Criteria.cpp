/*
 * Decides which values of a block meet a worksheet criterion such as ">=5". Criterion parses its
 * operand once into an operator, a kind and a comparison value, ValueBlock gives a reference, an
 * array or a single value one form with positions counted from 0, and ForEachMatch joins the two.
 * Cells and tokens are compared as CellValue, whose text is borrowed, so the string table, token
 * or holder behind it must stay alive while the value is used. ValueBlock::read has to succeed
 * before the block is walked.
 */
#include "engines/spreadsheet/functions/Criteria.h"

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/CellDereference.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/FormulaEvaluator.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/formula/OperandVisitors.h"
#include "engines/spreadsheet/workbook/BookLinkTable.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TB_CellUtil.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "engines/spreadsheet/workbook/TCell.h"

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

namespace {

const int kValue = 15;
const int kRef = 23;
// BIFF error codes by the engine's cell error kinds 0 to 7.
const int kErrorCodes[] = {255, 7, 36, 15, 29, 23, 42, 0};

// Used for a string the table cannot find, so that a CellValue of kind EText still has a text to
// point to. Being static, it does not go away while such values are in use.
const CsString& emptyText()
{
    static const CsString none;
    return none;
}

// Reads the one value an operand stands for into a criterion's parts.
class CriterionValue : public AutoResolveRefsVisitor
{
public:
    using AutoResolveRefsVisitor::AutoResolveRefsVisitor;
    using AutoResolveRefsVisitor::visit;
    void visit(const tMissArg&) override { value.kind = CellValue::EEmpty; }
    void visit(const tStr& token) override
    {
        // Copied because the token may be a temporary, such as the array element below, that is
        // gone when the visit returns. The value's text then lasts as long as this visitor.
        text = token.text();
        value.kind = CellValue::EText;
        value.text = &text;
    }
    void visit(const tErr& token) override
    {
        value.kind = CellValue::EError;
        value.error = token.code();
    }
    void visit(const tBool& token) override
    {
        value.kind = CellValue::EBool;
        value.truth = token.value();
    }
    void visit(const tInt& token) override { number(token.value()); }
    void visit(const tNum& token) override { number(token.value()); }
    // An array counts by its top left element alone. An element that is itself an array is not
    // followed, which leaves the value unset and rules out endless recursion.
    void visit(const tArray& token) override
    {
        std::unique_ptr<ConstantOperandToken> first(token.atNoBoundsCheck(0, 0));
        if (first && !dynamic_cast<const tArray*>(first.get()))
            first->accept(*this);
    }

    CellValue value;
    CsString text;

private:
    void number(double v)
    {
        value.kind = CellValue::ENumber;
        value.number = v;
    }
};

// Moves at past the prefix on a full match only, so failed tries can be chained from the same
// position. A text that ends too early is no match.
bool startsWith(const CsString& text, uint32_t& at, const char* prefix)
{
    uint32_t i = 0;
    for (; prefix[i]; ++i)
        if (at + i >= text.m_ulCount || text.m_pBuffer[at + i] != static_cast<unsigned char>(prefix[i]))
            return false;
    at += i;
    return true;
}

// The BIFF code of an error's name (any case), -1 for any other text.
int errorCodeOfText(const CsString& text)
{
    static const struct
    {
        const char* name;
        int code;
    } kNames[] = {{"#NULL!", 0},  {"#DIV/0!", 7}, {"#VALUE!", 15}, {"#REF!", 23},
                  {"#NAME?", 29}, {"#NUM!", 36},  {"#N/A", 42}};
    for (const auto& n : kNames)
    {
        uint32_t i = 0;
        for (; n.name[i] && i < text.m_ulCount; ++i)
            if (ToUpper(text.m_pBuffer[i]) != static_cast<unsigned char>(n.name[i]))
                break;
        // Both must end together: "#N/A" matches, while "#N/" and "#N/A!" do not.
        if (!n.name[i] && i == text.m_ulCount)
            return n.code;
    }
    // Not 0, since 0 is the code of #NULL!; callers test for >= 0.
    return -1;
}

// A number followed by "%", as the hundredth of the number.
bool percentOf(const CsString& text, double& value)
{
    // A lone "%" has no number before it. "12.5%" is parsed as 12.5 and becomes 0.125.
    if (text.m_ulCount < 2 || text.m_pBuffer[text.m_ulCount - 1] != '%')
        return false;
    CsString number;
    number.append(text.m_pBuffer, text.m_ulCount - 1);
    if (!TB_CellUtil::ParseNumber(number, value))
        return false;
    value /= 100;
    return true;
}

} // namespace

CellValue ValueOfCell(const TCellData& data, const ISpreadSheet& sheet)
{
    CellValue v;
    switch (data.type)
    {
    case TCellData::ENumber:
        v.kind = CellValue::ENumber;
        v.number = data.GetNumber();
        break;
    case TCellData::EBoolean:
        v.kind = CellValue::EBool;
        v.truth = data.GetBoolean();
        break;
    case TCellData::EString:
    {
        v.kind = CellValue::EText;
        const CsString* text = sheet.Workbook().StringTable().GetL(data.GetStringIndex());
        v.text = text ? text : &emptyText();
        break;
    }
    case TCellData::EError:
    {
        const int kind = data.GetErrorKind();
        v.kind = CellValue::EError;
        // A kind outside the table becomes kValue instead of an index past the array.
        v.error = kind >= 0 && kind <= 7 ? kErrorCodes[kind] : kValue;
        break;
    }
    // Other cell types keep the default CellValue, which counts as empty.
    default: break;
    }
    return v;
}

// Text is not copied: the result points into the token, which must outlive it. A null token, or
// one of a type not tested here, gives an empty value.
CellValue ValueOfToken(const ConstantOperandToken* token)
{
    CellValue v;
    if (!token)
        return v;
    if (const tNum* n = dynamic_cast<const tNum*>(token))
    {
        v.kind = CellValue::ENumber;
        v.number = n->value();
    }
    else if (const tInt* i = dynamic_cast<const tInt*>(token))
    {
        v.kind = CellValue::ENumber;
        v.number = i->value();
    }
    else if (const tStr* s = dynamic_cast<const tStr*>(token))
    {
        v.kind = CellValue::EText;
        v.text = &s->text();
    }
    else if (const tBool* b = dynamic_cast<const tBool*>(token))
    {
        v.kind = CellValue::EBool;
        v.truth = b->value();
    }
    else if (const tErr* e = dynamic_cast<const tErr*>(token))
    {
        v.kind = CellValue::EError;
        v.error = e->code();
    }
    return v;
}

// ---- blocks

ValueBlock::ValueBlock() = default;
ValueBlock::~ValueBlock() = default;

// Tries the token types in turn and sets the block's size and source. The error is written only
// when false is returned. An array is borrowed, so its token must outlive the block, while a
// single value is cloned. With onlyBlocks a single value fails with kValue, but an error token
// reports its own code either way.
bool ValueBlock::read(const OperandToken& token, const FormulaInfoProvider& provider, bool onlyBlocks, int& error)
{
    const ISpreadSheet& sheet = provider.sheet;
    if (const tArea* area = dynamic_cast<const tArea*>(&token))
    {
        m_rows = area->rowSize();
        m_cols = area->colSize();
        m_sheet = &sheet;
        m_top = area->topRow();
        m_left = area->leftCol();
        return true;
    }
    if (const tRef* ref = dynamic_cast<const tRef*>(&token))
        return read(tArea(*ref, *ref), provider, onlyBlocks, error);
    if (const tArea3d* area = dynamic_cast<const tArea3d*>(&token))
    {
        // A block lies on one sheet, so a reference across several sheets fails.
        if (TB_CellUtil::HowManySheets(*area, sheet) > 1)
        {
            error = kValue;
            return false;
        }
        m_rows = area->rowSize();
        m_cols = area->colSize();
        m_top = area->area().topRow();
        m_left = area->area().leftCol();
        const ISpreadSheet* first = nullptr;
        const ISpreadSheet* last = nullptr;
        sheet.Workbook().LinkTable().ResolveInternal(area->getExternalLinkRef(), sheet.Workbook(), first, last);
        m_sheet = first && last ? first : nullptr;
        // An unresolved sheet is no failure: the block keeps its size, and at gives kRef for each
        // position.
        m_noSheet = !m_sheet;
        return true;
    }
    if (const tRef3d* ref = dynamic_cast<const tRef3d*>(&token))
        return read(tArea3d(*ref, *ref), provider, onlyBlocks, error);
    if (const tArray* array = dynamic_cast<const tArray*>(&token))
    {
        m_rows = static_cast<int>(array->rows());
        m_cols = static_cast<int>(array->columns());
        m_array = array;
        return true;
    }
    if (const tErr* e = dynamic_cast<const tErr*>(&token))
    {
        error = e->code();
        return false;
    }
    // A list of references has no single rectangle, so it fails even where single values are
    // allowed.
    if (onlyBlocks || dynamic_cast<const tRefList*>(&token))
    {
        error = kValue;
        return false;
    }
    if (const tInt* number = dynamic_cast<const tInt*>(&token))
    {
        m_single.reset(new tNum(number->value()));
        m_rows = m_cols = 1;
        return true;
    }
    if (const ConstantOperandToken* value = dynamic_cast<const ConstantOperandToken*>(&token))
    {
        m_single.reset(static_cast<ConstantOperandToken*>(value->clone()));
        m_rows = m_cols = 1;
        return true;
    }
    error = kValue;
    return false;
}

// Changes the extent of references only and keeps their top left corner. Arrays and single values
// keep their size, and at gives empty values beyond it.
void ValueBlock::resize(int rows, int cols)
{
    if (m_sheet || m_noSheet)
    {
        m_rows = rows;
        m_cols = cols;
    }
}

// Takes offsets from the block's corner, not sheet positions. The holder owns the element made for
// an array block, so a text from such a block is valid just until the holder is reset by the next
// call.
CellValue ValueBlock::at(int r, int c, std::unique_ptr<ConstantOperandToken>& holder) const
{
    if (m_sheet)
    {
        const int row = m_top + r, col = m_left + c;
        // A resized block may reach past the sheet's edge; positions there read as empty.
        if (row > kMaxRow || col > kMaxCol)
            return CellValue();
        return ValueOfCell(TB_CellUtil::Dereference(TCellRef(row, col), *m_sheet), *m_sheet);
    }
    if (m_noSheet)
    {
        CellValue v;
        v.kind = CellValue::EError;
        v.error = kRef;
        return v;
    }
    if (m_array)
    {
        if (r >= m_rows || c >= m_cols)
            return CellValue();
        holder.reset(m_array->atNoBoundsCheck(static_cast<unsigned>(r), static_cast<unsigned>(c)));
        return ValueOfToken(holder.get());
    }
    if (r == 0 && c == 0)
        return ValueOfToken(m_single.get());
    return CellValue();
}

// Calls f with offsets within the block until f returns false. On a sheet, a criterion that
// rejects empty cells needs only the stored cells visited, which keeps whole columns cheap. One
// that accepts them, such as "<>5", needs each position read.
void ForEachMatch(const ValueBlock& block, const Criterion& criterion, const std::function<bool(int, int)>& f)
{
    const ISpreadSheet* sheet = block.sheet();
    if (sheet && !criterion.matchesEmpty())
    {
        const int top = block.top(), left = block.left();
        const TCellRange range(top, left, top + block.rows() - 1, left + block.cols() - 1);
        // The lambda returns nothing that could stop the walk, so after f returns false the
        // remaining stored cells are passed over without being tested.
        bool more = true;
        ForEachStoredCellIn(*sheet, range, [&](const TCell& cell) {
            if (more && criterion.matches(ValueOfCell(cell.value, *sheet)))
                more = f(cell.Row() - top, cell.Col() - left);
        });
        return;
    }
    std::unique_ptr<ConstantOperandToken> holder;
    for (int r = 0; r < block.rows(); ++r)
        for (int c = 0; c < block.cols(); ++c)
            if (criterion.matches(block.at(r, c, holder)) && !f(r, c))
                return;
}

// ---- criteria

Criterion::Criterion(const OperandToken& token, const FormulaInfoProvider& provider)
{
    CriterionValue read(provider);
    token.accept(read);
    const CellValue& v = read.value;
    switch (v.kind)
    {
    case CellValue::EEmpty:
        // An empty criterion cell stands for 0.
        m_kind = CellValue::ENumber;
        break;
    case CellValue::ENumber:
        m_kind = CellValue::ENumber;
        m_number = v.number;
        break;
    case CellValue::EBool:
        m_kind = CellValue::EBool;
        m_truth = v.truth;
        break;
    case CellValue::EError:
        m_kind = CellValue::EError;
        m_error = v.error;
        break;
    case CellValue::EText:
    {
        const CsString& text = *v.text;
        uint32_t at = 0;
        // Two-character operators are tried first, as "<" also begins "<=" and "<>". For ">=5", at
        // becomes 2 and the rest is "5".
        if (startsWith(text, at, "<="))
            m_op = ELessEqual;
        else if (startsWith(text, at, ">="))
            m_op = EGreaterEqual;
        else if (startsWith(text, at, "<>"))
            m_op = ENotEqual;
        else if (startsWith(text, at, "<"))
            m_op = ELess;
        else if (startsWith(text, at, ">"))
            m_op = EGreater;
        else if (startsWith(text, at, "="))
            m_op = EEqual;
        CsString rest;
        if (at < text.m_ulCount)
            rest.append(text.m_pBuffer + at, text.m_ulCount - at);
        double number = 0;
        bool truth = false;
        // With "" no operator was read, so empty texts match as well as empty cells. After an
        // operator only truly empty cells count, so "<>" accepts a cell that holds an empty text.
        if (rest.m_ulCount == 0)
        {
            m_kind = CellValue::EText;
            m_emptyText = true;
            m_onlyEmptyCells = at > 0;
        }
        else if (errorCodeOfText(rest) >= 0)
        {
            m_kind = CellValue::EError;
            m_error = errorCodeOfText(rest);
        }
        else if (TB_CellUtil::ParseNumber(rest, number) || percentOf(rest, number) ||
                 TB_CellUtil::ParseDateTimeValue(rest, provider.sheet.Workbook(), number))
        {
            m_kind = CellValue::ENumber;
            m_number = number;
            // Set only for numbers spelled in the criterion's text: the text criterion "5" also
            // matches a text cell "5", while a numeric criterion 5 does not.
            m_numberText = true;
        }
        else if (TruthOfTextArgument(rest, truth))
        {
            m_kind = CellValue::EBool;
            m_truth = truth;
        }
        else
        {
            m_kind = CellValue::EText;
            // Folded once here and reused for each comparison. Wildcards count just for equality
            // and inequality; under an ordering the text is compared as it stands.
            m_folded = FoldForComparison(rest.m_pBuffer, rest.m_ulCount);
            m_wildcard = (m_op == EEqual || m_op == ENotEqual) && HasWildcards(rest.m_pBuffer, rest.m_ulCount);
        }
        break;
    }
    }
    // Must stay last, as matches reads the operator, kind and flags set above.
    m_matchesEmpty = matches(CellValue());
}

// Equality without regard to the operator. Past the empty-text and number-text cases, the kinds
// must agree, so the number 1 does not equal TRUE.
bool Criterion::equalTo(const CellValue& value) const
{
    if (m_kind == CellValue::EText && m_emptyText)
        return value.kind == CellValue::EEmpty ||
               (!m_onlyEmptyCells && value.kind == CellValue::EText && value.text->m_ulCount == 0);
    // A number written as text also matches texts that spell it.
    if (m_numberText && value.kind == CellValue::EText)
    {
        double number = 0;
        // A text that does not parse is no match; spellings are not compared.
        return TB_CellUtil::ParseNumber(*value.text, number) && number == m_number;
    }
    // An empty cell ends here for a criterion of 0, so blanks do not equal zero.
    if (value.kind != m_kind)
        return false;
    switch (m_kind)
    {
    case CellValue::ENumber: return value.number == m_number;
    case CellValue::EBool: return value.truth == m_truth;
    case CellValue::EError: return value.error == m_error;
    case CellValue::EText:
        if (m_wildcard)
            return WildcardMatches(m_folded, FoldForComparison(value.text->m_pBuffer, value.text->m_ulCount));
        return CompareWithFolded(value.text->m_pBuffer, value.text->m_ulCount, m_folded) == 0;
    default: return false;
    }
}

// The order is negative, zero or positive as the value sorts before, with or after the criterion.
bool Criterion::ordered(int order) const
{
    switch (m_op)
    {
    case ELess: return order < 0;
    case ELessEqual: return order <= 0;
    case EGreater: return order > 0;
    case EGreaterEqual: return order >= 0;
    default: return false;
    }
}

bool Criterion::matches(const CellValue& value) const
{
    if (m_op == EEqual)
        return equalTo(value);
    // Values of other kinds match too: "<>5" accepts the text "a", an error and an empty cell.
    if (m_op == ENotEqual)
        return !equalTo(value);
    // Orderings compare values of the criterion's own kind only.
    if (value.kind != m_kind || (m_kind == CellValue::EText && m_emptyText))
        return false;
    // Errors have no order, so a criterion such as ">#N/A" matches nothing.
    switch (m_kind)
    {
    case CellValue::ENumber: return ordered(value.number < m_number ? -1 : value.number > m_number ? 1 : 0);
    // As integers FALSE is 0 and TRUE is 1, so FALSE sorts before TRUE.
    case CellValue::EBool: return ordered(int(value.truth) - int(m_truth));
    case CellValue::EText: return ordered(CompareWithFolded(value.text->m_pBuffer, value.text->m_ulCount, m_folded));
    default: return false;
    }
}

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX

#include "engines/spreadsheet/workbook/TB_Operation_SetCellValue.h"

#include <algorithm>
#include <vector>

#include "engines/spreadsheet/formula/ControlTokens.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/formula/TokenVisitor.h"
#include "engines/spreadsheet/workbook/BookLinkTable.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_Action_CellFormat.h"
#include "engines/spreadsheet/workbook/TB_CellUtil.h"
#include "engines/spreadsheet/workbook/TB_CurrencyParser.h"
#include "engines/spreadsheet/workbook/TB_Operation_ResizeRowsAndOrColumns.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace TB_Engine {

namespace {

// Excel function codes of DATE and TODAY.
const int kDate = 65;
const int kToday = 221;
// The built-in short date format.
const int kShortDate = 14;
// No date format: the value is not a date.
const int kNoDate = -1;

// The number format of a cell format, or null when either index lies outside
// its table.
const ExcelContentFormat* numberFormatOf(const CWorkbook& workbook, int cellFormat, TCellFormat* format = nullptr)
{
    TCellFormat read;
    if (cellFormat < 0 || cellFormat >= workbook.CellFormatTable().Count())
        return nullptr;
    workbook.CellFormatTable().GetL(cellFormat, read);
    if (format)
        *format = read;
    if (read.contentFormatIndex < 0 || read.contentFormatIndex >= workbook.FormatTable().Count())
        return nullptr;
    return workbook.FormatTable().GetL(read.contentFormatIndex);
}

// A number format of only a text section ("@").
bool isTextFormat(const ExcelContentFormat* format)
{
    if (!format || !format->HasTextClause() || format->HasNumericClauses())
        return false;
    const ExcelContentFormatClause* clause = format->GetTextClause();
    return clause && clause->clauseType == ExcelContentFormatClause::EText;
}

// A number with a percent sign after it ("45%", "-12.5 %"): the value is a
// hundredth of the number, as every spreadsheet reads it, and the code the
// cell gets is "0%" or, when a decimal separator was typed, "0.00%". False
// for anything else, a bare "%" included.
bool parsePercent(const CsString& text, double& value, CsString& code)
{
    uint32_t end = text.m_ulCount;
    while (end > 0 && (text.m_pBuffer[end - 1] == ' ' || text.m_pBuffer[end - 1] == 0x00A0))
        --end;
    if (end < 2 || text.m_pBuffer[end - 1] != '%')
        return false;
    --end;
    uint32_t begin = 0;
    while (begin < end && (text.m_pBuffer[begin] == ' ' || text.m_pBuffer[begin] == 0x00A0))
        ++begin;
    while (end > begin && (text.m_pBuffer[end - 1] == ' ' || text.m_pBuffer[end - 1] == 0x00A0))
        --end;
    if (end == begin)
        return false;
    CsString number;
    bool decimals = false;
    const unsigned short separator = DecimalSeparator();
    for (uint32_t i = begin; i < end; ++i)
    {
        const unsigned short c = text.m_pBuffer[i];
        if (c == '%')
            return false;
        if (c == separator)
            decimals = true;
        number.append(c);
    }
    double parsed = 0;
    if (!TB_CellUtil::ParseNumber(number, parsed))
        return false;
    value = parsed / 100;
    code = CsString();
    code.append(decimals ? "0.00%" : "0%");
    return true;
}

} // namespace

CsString TB_Action_SetCellValue::operator()(CWorkbook& workbook, TB_CompoundCommand& commands)
{
    ISpreadSheet& sheet = *workbook.Sheet(m_sheetIndex);
    TCell record(m_cell);
    if (!sheet.GetCellCopy(record))
        record.formatIndex = TB_Command_Utils::GetEffectiveCellFormat(sheet, m_cell);
    const CsString code = setCellText(sheet, record, m_text, commands);
    ChAutoPtr<TB_Command> command(new TB_Command_SetCell(m_sheetIndex, record));
    if (command->Apply(workbook))
        commands.AddCommand(command.releaseValue());
    // An amount typed over the same number still asks for its currency
    // format.
    return code;
}

CsString TB_Action_SetCellValue::setCellText(ISpreadSheet& sheet, TCell& record, const CsString& text,
                                             TB_CompoundCommand& commands)
{
    CWorkbook& workbook = sheet.Workbook();
    CsString code;
    if (text.m_ulCount == 0)
    {
        record.formulaIndex = -1;
        record.value = TCellData();
        return code;
    }
    if (record.formatIndex != -1 && isTextFormat(numberFormatOf(workbook, record.formatIndex)))
    {
        record.value = TCellData::String(TB_Command_Utils::AddString(workbook, commands, text));
        record.formulaIndex = -1;
        return code;
    }
    // A leading apostrophe keeps the rest as text (a number with its leading
    // zeros, a text that would read as a date): the cell's format remembers
    // it, so that the editor shows it again, and it is no character of the
    // text. Anything else typed over such a cell drops the mark.
    const bool quoted = text.m_pBuffer[0] == '\'';
    {
        TCellFormat format;
        if (record.formatIndex >= 0 && record.formatIndex < workbook.CellFormatTable().Count())
            workbook.CellFormatTable().GetL(record.formatIndex, format);
        else
            workbook.CellFormatTable().GetL(0, format);
        if (format.quotePrefix != quoted)
        {
            format.quotePrefix = quoted;
            const int index = TB_Command_Utils::AddCellFormat(workbook, commands, format);
            if (index >= 0)
                record.formatIndex = index;
        }
    }
    if (text.m_pBuffer[0] == '=' && text.m_ulCount > 1)
    {
        setFormula(sheet, record, text, commands);
        return code;
    }
    if (quoted)
    {
        CsString rest;
        rest.append(text.m_pBuffer + 1, text.m_ulCount - 1);
        record.value = TCellData::String(TB_Command_Utils::AddString(workbook, commands, rest));
        record.formulaIndex = -1;
        return code;
    }
    const IWorkbookStrings* strings = workbook.StringProvider();
    TCellData value;
    double number = 0;
    int formatHint = 0;
    if (strings && IsLocalizedTrueString(text, *strings, false))
    {
        value = TCellData::Boolean(true);
    }
    else if (strings && IsLocalizedFalseString(text, *strings, false))
    {
        value = TCellData::Boolean(false);
    }
    else if (!TB_CellUtil::IsProbablyNumeric(text) &&
             TB_CellUtil::ParseDateTime(text, value, formatHint, workbook, commands))
    {
        TCellFormat format;
        const ExcelContentFormat* current = numberFormatOf(workbook, record.formatIndex, &format);
        if (!current || !current->IsDateFormat())
        {
            format.contentFormatIndex = formatHint;
            const int index = TB_Command_Utils::AddCellFormat(workbook, commands, format);
            if (index > 0)
                record.formatIndex = index;
        }
    }
    else if (TB_CellUtil::ParseNumber(text, number))
    {
        value = TCellData::Number(number);
    }
    else if (strings && TB_CurrencyParser(*strings).Parse(text, number, code))
    {
        value = TCellData::Number(number);
    }
    else if (parsePercent(text, number, code))
    {
        value = TCellData::Number(number);
        // A cell already shown as a percentage keeps its own places.
        const ExcelContentFormat* current = numberFormatOf(workbook, record.formatIndex);
        const ExcelContentFormatClause* clause = current ? current->GetRelevantNumericClause(number) : nullptr;
        if (clause && clause->numberKind == ExcelContentFormatClause::EPercent)
            code = CsString();
    }
    else
    {
        value = TCellData::String(TB_Command_Utils::AddString(workbook, commands, text));
    }
    record.formulaIndex = -1;
    record.value = value;
    return code;
}

void TB_Action_SetCellValue::setFormula(ISpreadSheet& sheet, TCell& record, const CsString& text,
                                        TB_CompoundCommand& commands)
{
    ChAutoPtr<Formula> formula(new Formula());
    formula->InitializeFromText(text, sheet);
    record.formulaIndex = TB_Command_Utils::AddFormula(sheet.Workbook(), commands, formula.releaseValue());
    // No value until recalculation: the cell's old content must not pass
    // for the formula's result.
    record.value = TCellData();
}

void TB_Operation_SetCellValue::Execute(CWorkbook& workbook, TB_CompoundCommand& commands)
{
    const CsString code = TB_Action_SetCellValue(m_sheetIndex, m_cell, m_text)(workbook, commands);
    const int dateFormat = DateFormatOfFormula(workbook, m_sheetIndex, m_cell);
    if (dateFormat >= 0)
        ApplyDateContentFormatIfNeeded(workbook, m_sheetIndex, m_cell, commands, dateFormat);
    if (code.m_ulCount > 0)
        TB_Action_NumberFormat(m_sheetIndex, m_cell, code)(workbook, commands);
}

void TB_Operation_SetCellFormula::Execute(CWorkbook& workbook, TB_CompoundCommand& commands)
{
    if (!m_bytes || m_totalLength == 0)
        return;
    ISpreadSheet& sheet = *workbook.Sheet(m_sheetIndex);
    TCell record(m_target);
    sheet.GetCellCopy(record);
    ChAutoPtr<Formula> formula(new Formula());
    formula->Initialize(m_bytes, m_tokenLength, m_totalLength);
    try
    {
        formula = formula->RewriteFormulaForCell(m_source, m_target, workbook.Functions());
    }
    catch (...)
    {
        // Bytes the move cannot read go in as they are.
    }
    record.formulaIndex = TB_Command_Utils::AddFormula(workbook, commands, formula.releaseValue());
    // No value until recalculation: the cell's old content must not pass
    // for the formula's result.
    record.value = TCellData();
    ChAutoPtr<TB_Command> command(new TB_Command_SetCell(m_sheetIndex, record));
    if (command->Apply(workbook))
        commands.AddCommand(command.releaseValue());
}

void FunctionFinder::visit(const FormulaEvaluation::tFunc& token)
{
    if (token.code() == m_code)
        m_found = true;
}

void FunctionFinder::visit(const FormulaEvaluation::tFuncVar& token)
{
    if (token.code() == m_code)
        m_found = true;
}

namespace {

// The date format a formula's value takes: its tokens are walked as the
// calculation takes them, each value marked with the number format of the
// date it is, or none. DATE and TODAY give the short date; a reference to
// a cell whose format is a date format gives that cell's number format, as
// a typed =A2+1 over a date shows a date in both common suites. A date plus
// a number, or minus one, stays a date; any other operator or function
// gives a plain number (=YEAR(TODAY()) is a year, not a date). Tokens this
// walk does not follow give no date.
class DateResult : public FormulaEvaluation::CommonActionTokenVisitor
{
public:
    DateResult(const CWorkbook& workbook, int sheetIndex) : m_workbook(workbook), m_sheetIndex(sheetIndex) {}

    // The number format of the formula's date, or -1.
    int dateFormat() const { return !m_lost && m_values.size() == 1 ? m_values.back() : kNoDate; }

    // Operands: a value that is not a date.
    void commonAction(const FormulaEvaluation::FormulaToken&) override { m_values.push_back(kNoDate); }
    void visit(const FormulaEvaluation::tRef& token) override
    {
        m_values.push_back(dateFormatOfCell(m_sheetIndex, TCellRef(token.getRow(), token.getCol())));
    }
    void visit(const FormulaEvaluation::tRef3d& token) override
    {
        int sheet = -1;
        const ISpreadSheet* first = nullptr;
        const ISpreadSheet* last = nullptr;
        if (m_workbook.LinkTable().IsInternalToBook(token.getExternalLinkRef()))
            m_workbook.LinkTable().ResolveInternal(token.getExternalLinkRef(), m_workbook, first, last);
        if (first && first == last)
            sheet = m_workbook.SheetIndex(first);
        m_values.push_back(dateFormatOfCell(sheet, TCellRef(token.getRow(), token.getCol())));
    }
    // Tokens that change no value.
    void visit(const FormulaEvaluation::tParen&) override {}
    void visit(const FormulaEvaluation::tAttrVolatile&) override {}
    void visit(const FormulaEvaluation::tAttrIf&) override {}
    void visit(const FormulaEvaluation::tAttrChoose&) override {}
    void visit(const FormulaEvaluation::tAttrSkip&) override {}
    void visit(const FormulaEvaluation::tAttrSpace&) override {}
    void visit(const FormulaEvaluation::tAttrSpaceVolatile&) override {}
    void visit(const FormulaEvaluation::tMemArea&) override {}
    void visit(const FormulaEvaluation::tMemErr&) override {}
    void visit(const FormulaEvaluation::tMemNoMem&) override {}
    void visit(const FormulaEvaluation::tMemFunc&) override {}
    void visit(const FormulaEvaluation::tMemAreaN&) override {}
    void visit(const FormulaEvaluation::tMemNoMemN&) override {}
    // Unary operators: + keeps the value, - and % make a number.
    void visit(const FormulaEvaluation::tUplus&) override { apply(1, [](const int* v) { return v[0]; }); }
    void visit(const FormulaEvaluation::tUminus&) override { apply(1, [](const int*) { return kNoDate; }); }
    void visit(const FormulaEvaluation::tPercent&) override { apply(1, [](const int*) { return kNoDate; }); }
    void visit(const FormulaEvaluation::tAttrSum&) override { apply(1, [](const int*) { return kNoDate; }); }
    // A date and a number: the date's format; two dates or none: a number.
    void visit(const FormulaEvaluation::tAdd&) override
    {
        apply(2, [](const int* v) { return (v[0] == kNoDate) == (v[1] == kNoDate) ? kNoDate : std::max(v[0], v[1]); });
    }
    void visit(const FormulaEvaluation::tSub&) override
    {
        apply(2, [](const int* v) { return v[1] == kNoDate ? v[0] : kNoDate; });
    }
    void visit(const FormulaEvaluation::tMul&) override { binary(); }
    void visit(const FormulaEvaluation::tDiv&) override { binary(); }
    void visit(const FormulaEvaluation::tPower&) override { binary(); }
    void visit(const FormulaEvaluation::tConcat&) override { binary(); }
    void visit(const FormulaEvaluation::tLT&) override { binary(); }
    void visit(const FormulaEvaluation::tLE&) override { binary(); }
    void visit(const FormulaEvaluation::tEQ&) override { binary(); }
    void visit(const FormulaEvaluation::tGE&) override { binary(); }
    void visit(const FormulaEvaluation::tGT&) override { binary(); }
    void visit(const FormulaEvaluation::tNE&) override { binary(); }
    void visit(const FormulaEvaluation::tIsect&) override { binary(); }
    void visit(const FormulaEvaluation::tList&) override { binary(); }
    void visit(const FormulaEvaluation::tRange&) override { binary(); }
    void visit(const FormulaEvaluation::tFunc& token) override { call(token.code(), token.argCount()); }
    void visit(const FormulaEvaluation::tFuncVar& token) override { call(token.code(), token.argCount()); }
    void visit(const FormulaEvaluation::tFuncCE&) override { m_lost = true; }
    void visit(const FormulaEvaluation::tExp&) override { m_lost = true; }
    void visit(const FormulaEvaluation::tTbl&) override { m_lost = true; }
    void visit(const FormulaEvaluation::tExtended&) override { m_lost = true; }

private:
    // The number format of the cell when it is a date format, else none.
    int dateFormatOfCell(int sheetIndex, const TCellRef& cell) const
    {
        if (sheetIndex < 0 || sheetIndex >= m_workbook.SheetCount())
            return kNoDate;
        TCellFormat format;
        const ExcelContentFormat* number = numberFormatOf(
            m_workbook, TB_Command_Utils::GetEffectiveCellFormat(*m_workbook.Sheet(sheetIndex), cell), &format);
        return number && number->IsDateFormat() ? format.contentFormatIndex : kNoDate;
    }
    template <class F>
    void apply(size_t count, F result)
    {
        if (m_values.size() < count)
        {
            m_lost = true;
            return;
        }
        int values[2] = {kNoDate, kNoDate};
        for (size_t i = 0; i < count; ++i)
            values[i] = m_values[m_values.size() - count + i];
        m_values.resize(m_values.size() - count);
        m_values.push_back(result(values));
    }
    void binary()
    {
        apply(2, [](const int*) { return kNoDate; });
    }
    void call(int code, int count)
    {
        if (count < 0 || size_t(count) > m_values.size())
        {
            m_lost = true;
            return;
        }
        m_values.resize(m_values.size() - size_t(count));
        m_values.push_back(code == kDate || code == kToday ? kShortDate : kNoDate);
    }

    const CWorkbook& m_workbook;
    int m_sheetIndex;
    std::vector<int> m_values;
    bool m_lost = false;
};

} // namespace

int DateFormatOfFormula(const CWorkbook& workbook, int sheetIndex, const TCellRef& cell)
{
    TCell record(cell);
    if (!workbook.Sheet(sheetIndex)->GetCellCopy(record) || record.formulaIndex == -1)
        return -1;
    if (record.formulaIndex < 0 || record.formulaIndex >= workbook.FormulaTable().Count())
        return -1;
    const Formula* formula = workbook.FormulaTable().GetL(record.formulaIndex);
    if (!formula)
        return -1;
    DateResult result(workbook, sheetIndex);
    try
    {
        formula->Accept(result, workbook.Functions());
    }
    catch (const CsException&)
    {
        return -1;
    }
    return result.dateFormat();
}

bool ContainsDateFunction(const CWorkbook& workbook, int sheetIndex, const TCellRef& cell)
{
    return DateFormatOfFormula(workbook, sheetIndex, cell) >= 0;
}

void ApplyDateContentFormatIfNeeded(CWorkbook& workbook, int sheetIndex, const TCellRef& cell,
                                    TB_CompoundCommand& commands, int numberFormat)
{
    const int index = TB_Command_Utils::GetEffectiveCellFormat(*workbook.Sheet(sheetIndex), cell);
    TCellFormat format;
    const ExcelContentFormat* current = numberFormatOf(workbook, index, &format);
    if (current && current->IsDateFormat())
        return;
    format.contentFormatIndex = numberFormat;
    SimpleCellFormatAction(format, sheetIndex, cell)(workbook, commands);
}

void TB_Action_Clear::operator()(CWorkbook& workbook, TB_CompoundCommand& commands)
{
    ISpreadSheet& sheet = *workbook.Sheet(m_sheetIndex);
    if (m_cell.row >= sheet.GetNumNonEmptyRows() || m_cell.col >= sheet.GetNumNonEmptyCols())
        return;
    TCell record(m_cell);
    if (!sheet.GetCellCopy(record))
        return;
    if (m_clearFormats)
        TB_Action_ApplyCommand1<TB_Command_SetCellFormat, int>(m_sheetIndex, m_cell, 0)(workbook, commands);
    if (m_clearContents)
    {
        // With the format the cell has now; at format 0 the sheet drops it.
        TCell cleared(m_cell);
        sheet.GetCellCopy(cleared);
        cleared.formulaIndex = -1;
        cleared.value = TCellData();
        ChAutoPtr<TB_Command> command(new TB_Command_SetCell(m_sheetIndex, cleared));
        if (command->Apply(workbook))
            commands.AddCommand(command.releaseValue());
    }
}

void TB_Operation_Clear::ClearFormattingOnRowsAndColumns(CWorkbook& workbook, TB_CompoundCommand& commands)
{
    bool wholeSheet = false;
    for (uint32_t i = 0; m_ranges && i < m_ranges->m_count; ++i)
        if (!(*m_ranges)[i].IsEmpty() && IsWholeRows((*m_ranges)[i]) && IsWholeColumns((*m_ranges)[i]))
            wholeSheet = true;
    for (uint32_t i = 0; m_ranges && i < m_ranges->m_count; ++i)
    {
        const TCellRange block = (*m_ranges)[i];
        if (block.IsEmpty())
            continue;
        if (IsWholeColumns(block))
            InternalModifyRowColInfo(m_sheetIndex, workbook, block.topLeft.col, block.bottomRight.col, commands, false,
                                     TB_ModifyRowColInfo_ClearFormatting(wholeSheet));
        if (IsWholeRows(block))
            InternalModifyRowColInfo(m_sheetIndex, workbook, block.topLeft.row, block.bottomRight.row, commands, true,
                                     TB_ModifyRowColInfo_ClearFormatting(wholeSheet));
    }
}

void TB_Operation_Clear::Execute(CWorkbook& workbook, TB_CompoundCommand& commands)
{
    ISpreadSheet& sheet = *workbook.Sheet(m_sheetIndex);
    CheckRanges(m_ranges.get());
    if (m_clearFormats)
        ClearFormattingOnRowsAndColumns(workbook, commands);
    for (uint32_t i = 0; m_ranges && i < m_ranges->m_count; ++i)
    {
        const TCellRange block = (*m_ranges)[i];
        if (block.IsEmpty())
            continue;
        const int lastRow = std::min(block.bottomRight.row, sheet.GetNumNonEmptyRows() - 1);
        const int lastCol = std::min(block.bottomRight.col, sheet.GetNumNonEmptyCols() - 1);
        if (!block.ContainsCell(TCellRef(lastRow, lastCol)))
            continue;
        // Only stored cells change: they are collected first, in row order.
        std::vector<TCellRef> stored;
        for (const auto& entry : sheet)
        {
            const TCell& c = entry.second;
            if (c.Row() >= block.topLeft.row && c.Row() <= lastRow && c.Col() >= block.topLeft.col &&
                c.Col() <= lastCol)
                stored.push_back(c.Ref());
        }
        for (const TCellRef& cell : stored)
            TB_Action_Clear(m_sheetIndex, cell, m_clearFormats, m_clearContents)(workbook, commands);
    }
}

} // namespace TB_Engine
} // namespace ORX

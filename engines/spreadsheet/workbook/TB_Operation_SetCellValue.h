#pragma once
// The edits that put content into cells or take it out: typing into a cell
// (the text becomes a formula, a boolean, a date or time, a number, a
// currency amount or a string), clearing cells, and the date-function check
// that gives a cell a date format.
#include "engines/spreadsheet/formula/TokenVisitor.h"
#include "engines/spreadsheet/workbook/TB_DocEvent.h"
#include "engines/spreadsheet/workbook/TB_Operation.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {

class ISpreadSheet;
class TB_CompoundCommand;

// Reads the text into the cell and stores it.
class TB_Action_SetCellValue
{
public:
    TB_Action_SetCellValue(int sheetIndex, const TCellRef& cell, const CsString& text)
        : m_sheetIndex(sheetIndex), m_cell(cell), m_text(text)
    {
    }
    // The currency number-format code when the text was an amount (also
    // when the cell already held that number), else empty.
    CsString operator()(CWorkbook& workbook, TB_CompoundCommand& commands);
    // Fill the record from the text (the sheet is not changed here).
    CsString setCellText(ISpreadSheet& sheet, TCell& record, const CsString& text, TB_CompoundCommand& commands);
    void setFormula(ISpreadSheet& sheet, TCell& record, const CsString& text, TB_CompoundCommand& commands);

private:
    int m_sheetIndex;
    TCellRef m_cell;
    CsString m_text;
};

class TB_Operation_SetCellValue : public TB_Operation
{
public:
    TB_Operation_SetCellValue(int sheetIndex, const TCellRef& cell, const CsString& text)
        : m_sheetIndex(sheetIndex), m_cell(cell), m_text(text)
    {
    }
    void Execute(CWorkbook& workbook, TB_CompoundCommand& commands) override;

private:
    int m_sheetIndex;
    TCellRef m_cell;
    CsString m_text;
};

// Pastes a formula's token bytes into a cell, its relative references moved
// from the source cell to the target; when moving fails the formula goes in
// unmoved. The formula is stored with an empty value until recalculation.
class TB_Operation_SetCellFormula : public TB_Operation
{
public:
    // Owns bytes (made with new[]) from the call on.
    TB_Operation_SetCellFormula(int sheetIndex, const TCellRef& target, const TCellRef& source, unsigned tokenLength,
                                unsigned totalLength, unsigned char* bytes)
        : m_sheetIndex(sheetIndex), m_target(target), m_source(source), m_tokenLength(tokenLength),
          m_totalLength(totalLength), m_bytes(bytes)
    {
    }
    TB_Operation_SetCellFormula(const TB_Operation_SetCellFormula&) = delete;
    TB_Operation_SetCellFormula& operator=(const TB_Operation_SetCellFormula&) = delete;
    ~TB_Operation_SetCellFormula() override { delete[] m_bytes; }
    void Execute(CWorkbook& workbook, TB_CompoundCommand& commands) override;

private:
    int m_sheetIndex;
    TCellRef m_target;
    TCellRef m_source;
    unsigned m_tokenLength;
    unsigned m_totalLength;
    unsigned char* m_bytes;
};

// Clears one stored cell inside the used area: its format (back to 0)
// and/or its content (no formula, empty value).
class TB_Action_Clear
{
public:
    TB_Action_Clear(int sheetIndex, const TCellRef& cell, bool clearFormats, bool clearContents)
        : m_sheetIndex(sheetIndex), m_cell(cell), m_clearFormats(clearFormats), m_clearContents(clearContents)
    {
    }
    void operator()(CWorkbook& workbook, TB_CompoundCommand& commands);

private:
    int m_sheetIndex;
    TCellRef m_cell;
    bool m_clearFormats;
    bool m_clearContents;
};

// Clears formats and/or contents of the ranges; whole rows and columns lose
// their own format too.
class TB_Operation_Clear : public TB_Operation
{
public:
    TB_Operation_Clear(int sheetIndex, const CellRangeCollectionPtr& ranges, bool clearFormats, bool clearContents)
        : m_ranges(ranges), m_sheetIndex(sheetIndex), m_clearFormats(clearFormats), m_clearContents(clearContents)
    {
    }
    void Execute(CWorkbook& workbook, TB_CompoundCommand& commands) override;
    void ClearFormattingOnRowsAndColumns(CWorkbook& workbook, TB_CompoundCommand& commands);

private:
    CellRangeCollectionPtr m_ranges;
    int m_sheetIndex;
    bool m_clearFormats;
    bool m_clearContents;
};

// Finds a call of one worksheet function (by its Excel code).
class FunctionFinder : public FormulaEvaluation::IgnoringTokenVisitor
{
public:
    explicit FunctionFinder(int code) : m_code(code), m_found(false) {}
    void visit(const FormulaEvaluation::tFunc& token) override;
    void visit(const FormulaEvaluation::tFuncVar& token) override;
    bool found() const { return m_found; }

private:
    int m_code;
    bool m_found;
};

// The number format the value of the formula stored there shows as a date
// in: the short date (14) for what DATE or TODAY gives, a referenced date
// cell's own number format for a reference to it; -1 when the value is no
// date or there is no formula.
int DateFormatOfFormula(const CWorkbook& workbook, int sheetIndex, const TCellRef& cell);
// The formula stored there has a date as its value (DateFormatOfFormula).
bool ContainsDateFunction(const CWorkbook& workbook, int sheetIndex, const TCellRef& cell);
// Gives the cell the number format (the short date unless told otherwise)
// unless its number format is a date format already.
void ApplyDateContentFormatIfNeeded(CWorkbook& workbook, int sheetIndex, const TCellRef& cell,
                                    TB_CompoundCommand& commands, int numberFormat = 14);

} // namespace TB_Engine
} // namespace ORX

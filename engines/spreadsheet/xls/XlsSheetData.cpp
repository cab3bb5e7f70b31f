#include "engines/spreadsheet/xls/XlsSheetData.h"

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "formats/excel/XlFormula.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlRecord.h"
#include "foundation/base/CsString.h"

#include <string>

namespace ORX {
namespace XlsFilter {

namespace {

int keyOf(int row, int column)
{
    return (row << 8) | (column & 0xFF);
}

void appendAscii(CsString& out, const std::string& s)
{
    for (char c : s)
        out.append(static_cast<unsigned short>(static_cast<unsigned char>(c)));
}

std::string cellName(int row, int col)
{
    std::string letters;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

} // namespace

XlsSheetData::XlsSheetData() : OpaqueFilterData(kFilterId) {}

XlsSheetData::~XlsSheetData() {}

void XlsSheetData::keep(int row, int column, XlRecord* record)
{
    m_blocks[keyOf(row, column)].reset(record);
}

const XlRecord* XlsSheetData::block(int row, int column) const
{
    auto it = m_blocks.find(keyOf(row, column));
    return it == m_blocks.end() ? nullptr : it->second.get();
}

CsString* CreateBlockFormulaText(const ORX::TB_Engine::ISpreadSheet& sheet, const unsigned char* tokens,
                                 unsigned length)
{
    if (!tokens || length < 5 || (tokens[0] != 0x01 && tokens[0] != 0x02))
        return nullptr;
    const int row = tokens[1] | tokens[2] << 8;
    const int column = tokens[3] | tokens[4] << 8;
    const XlsSheetData* data =
        static_cast<const XlsSheetData*>(sheet.GetOpaqueFilterData(XlsSheetData::kFilterId));
    const XlRecord* block = data ? data->block(row, column) : nullptr;
    if (!block)
        return nullptr;
    std::unique_ptr<CsString> text(new CsString);
    if (const XlArray* array = dynamic_cast<const XlArray*>(block))
    {
        if (!array->tokens || array->cce < 0 || static_cast<uint32_t>(array->cce) > array->tokenLength)
            return nullptr;
        ORX::TB_Engine::Formula formula;
        formula.Initialize(array->tokens, static_cast<unsigned>(array->cce), array->tokenLength);
        std::unique_ptr<CsString> inner(formula.BuildStringForDisplayPurposes(sheet, ORX::TB_Engine::TCellRef(row, column)));
        appendAscii(*text, "{");
        if (inner && inner->m_pBuffer)
            text->append(inner->m_pBuffer, inner->m_ulCount);
        appendAscii(*text, "}");
        return text.release();
    }
    if (const XlTable* table = dynamic_cast<const XlTable*>(block))
    {
        // Row input cell, column input cell; a one-input table leaves the
        // other empty.
        std::string rowInput, columnInput;
        // The record holds the row input cell as (rwInpRw, colInpRw) and
        // the column input cell as (rwInpCol, colInpCol); one input sits in
        // the first pair.
        const std::string first = cellName(table->rowInputRow, table->columnInputRow);
        if (table->twoInputs)
        {
            rowInput = first;
            columnInput = cellName(table->rowInputColumn, table->columnInputColumn);
        }
        else if (table->rowInput)
            rowInput = first;
        else
            columnInput = first;
        appendAscii(*text, "{=TABLE(" + rowInput + "," + columnInput + ")}");
        return text.release();
    }
    return nullptr;
}

bool GetArrayBlock(const ORX::TB_Engine::ISpreadSheet& sheet, const unsigned char* tokens, unsigned length,
                   ArrayBlock& block)
{
    if (!tokens || length < 5 || tokens[0] != 0x01)
        return false;
    const int row = tokens[1] | tokens[2] << 8;
    const int column = tokens[3] | tokens[4] << 8;
    const XlsSheetData* data =
        static_cast<const XlsSheetData*>(sheet.GetOpaqueFilterData(XlsSheetData::kFilterId));
    const XlArray* array = data ? dynamic_cast<const XlArray*>(data->block(row, column)) : nullptr;
    if (!array || !array->range || !array->tokens || array->cce <= 0 ||
        static_cast<uint32_t>(array->cce) > array->tokenLength)
        return false;
    const XlRef& range = *array->range;
    // The record's range holds its anchor in its first cell.
    if (range.firstRow != row || range.firstColumn != column || range.lastRow < range.firstRow ||
        range.lastColumn < range.firstColumn)
        return false;
    ORX::TB_Engine::Formula formula;
    formula.Initialize(array->tokens, static_cast<unsigned>(array->cce), array->tokenLength);
    std::unique_ptr<CsString> text(
        formula.BuildStringForDisplayPurposes(sheet, ORX::TB_Engine::TCellRef(row, column)));
    if (!text || !text->m_pBuffer || text->m_ulCount < 2 || text->m_pBuffer[0] != '=')
        return false;
    block.anchorRow = row;
    block.anchorColumn = column;
    block.firstRow = range.firstRow;
    block.lastRow = range.lastRow;
    block.firstColumn = range.firstColumn;
    block.lastColumn = range.lastColumn;
    block.text.reset(new CsString);
    block.text->append(text->m_pBuffer + 1, text->m_ulCount - 1);
    return true;
}

bool GetTableBlock(const ORX::TB_Engine::ISpreadSheet& sheet, const unsigned char* tokens, unsigned length,
                   TableBlock& block)
{
    if (!tokens || length < 5 || tokens[0] != 0x02)
        return false;
    const int row = tokens[1] | tokens[2] << 8;
    const int column = tokens[3] | tokens[4] << 8;
    const XlsSheetData* data =
        static_cast<const XlsSheetData*>(sheet.GetOpaqueFilterData(XlsSheetData::kFilterId));
    const XlTable* table = data ? dynamic_cast<const XlTable*>(data->block(row, column)) : nullptr;
    if (!table || !table->range)
        return false;
    const XlRef& range = *table->range;
    if (range.firstRow != row || range.firstColumn != column || range.lastRow < range.firstRow ||
        range.lastColumn < range.firstColumn)
        return false;
    // The input cells as CreateBlockFormulaText reads them.
    const int inputs[4] = {table->rowInputRow, table->columnInputRow, table->rowInputColumn, table->columnInputColumn};
    for (int i = 0; i < (table->twoInputs ? 4 : 2); ++i)
        if (inputs[i] < 0 || inputs[i] > (i % 2 ? ORX::TB_Engine::kMaxCol : ORX::TB_Engine::kMaxRow))
            return false;
    block.firstRow = range.firstRow;
    block.lastRow = range.lastRow;
    block.firstColumn = range.firstColumn;
    block.lastColumn = range.lastColumn;
    block.twoInputs = table->twoInputs != 0;
    block.rowInput = table->rowInput != 0;
    block.inputRow = table->rowInputRow;
    block.inputColumn = table->columnInputRow;
    block.secondRow = table->rowInputColumn;
    block.secondColumn = table->columnInputColumn;
    return true;
}

} // namespace XlsFilter
} // namespace ORX

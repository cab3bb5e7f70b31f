#include "engines/spreadsheet/xls/XlsSheetData.h"

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/ShiftReferences.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "formats/excel/XlFormula.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlRecord.h"
#include "foundation/base/CsString.h"

#include <algorithm>
#include <memory>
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

namespace {

// An array formula's references move with the lines of the sheet they name:
// its own sheet's for plain references, another's for those naming it.
void MoveFormulaBytes(const ORX::TB_Engine::ISpreadSheet& sheet, const ORX::TB_Engine::ISpreadSheet& edited,
                      const ORX::TB_Engine::SheetLineEdit& edit, std::vector<unsigned char>& formula,
                      unsigned& formulaTokens)
{
    using namespace ORX::TB_Engine;
    try
    {
        const std::vector<unsigned char> tokenBytes(formula.begin(), formula.begin() + formulaTokens);
        const std::vector<unsigned char> extra(formula.begin() + formulaTokens, formula.end());
        FormulaEvaluation::ReferenceShifter shifter(edit.rows, edit.deletion, edit.first, edit.count, edited);
        shifter.setFormulaOnEditedSheet(&edited == &sheet);
        std::vector<unsigned char> source = tokenBytes;
        shifter.setSource(&source);
        Formula(tokenBytes, extra).Accept(shifter, sheet.Workbook().Functions());
        if (!shifter.changed())
            return;
        std::unique_ptr<Formula> moved(shifter.getResult());
        if (!moved)
            return;
        formula = moved->TokenBytes();
        formulaTokens = static_cast<unsigned>(formula.size());
        const std::vector<unsigned char> movedExtra = moved->ExtraBytes();
        formula.insert(formula.end(), movedExtra.begin(), movedExtra.end());
    }
    catch (...)
    {
        // A formula that does not decode keeps its references.
    }
}

} // namespace

bool MoveArrayFormula(const ORX::TB_Engine::ISpreadSheet& sheet, ORX::TB_Engine::ArrayFormulaBlock& block)
{
    using namespace ORX::TB_Engine;
    if (block.formulaTokens > block.formula.size())
        return false;
    TSheetArea area;
    area.firstRow = block.firstRow;
    area.lastRow = block.lastRow;
    area.firstColumn = block.firstColumn;
    area.lastColumn = block.lastColumn;
    for (const SheetLineEdit& edit : sheet.Features().edits)
    {
        if (!ShiftLine(edit.rows ? block.anchorRow : block.anchorColumn, edit, edit.rows ? kMaxRow : kMaxCol) ||
            !ShiftArea(area, edit, kMaxRow, kMaxCol))
            return false;
        MoveFormulaBytes(sheet, sheet, edit, block.formula, block.formulaTokens);
    }
    const CWorkbook& workbook = sheet.Workbook();
    for (int i = 0; i < workbook.SheetCount(); ++i)
        if (const ISpreadSheet* other = workbook.Sheet(i))
            if (other != &sheet)
                for (const SheetLineEdit& edit : other->Features().edits)
                    MoveFormulaBytes(sheet, *other, edit, block.formula, block.formulaTokens);
    block.firstRow = area.firstRow;
    block.lastRow = area.lastRow;
    block.firstColumn = area.firstColumn;
    block.lastColumn = area.lastColumn;
    return true;
}

bool XlsSheetData::ArrayFormulaAt(const ORX::TB_Engine::ISpreadSheet& sheet, int row, int column,
                                  ORX::TB_Engine::ArrayFormulaBlock& block) const
{
    const XlArray* array = dynamic_cast<const XlArray*>(this->block(row, column));
    if (!array || !array->range || !array->tokens || array->cce <= 0 ||
        static_cast<uint32_t>(array->cce) > array->tokenLength)
        return false;
    // The record's rows and columns are unsigned words.
    block.anchorRow = row;
    block.anchorColumn = column;
    block.firstRow = static_cast<uint16_t>(array->range->firstRow);
    block.lastRow = static_cast<uint16_t>(array->range->lastRow);
    block.firstColumn = static_cast<uint16_t>(array->range->firstColumn);
    block.lastColumn = static_cast<uint16_t>(array->range->lastColumn);
    block.formula.assign(array->tokens, array->tokens + array->tokenLength);
    block.formulaTokens = static_cast<unsigned>(array->cce);
    return MoveArrayFormula(sheet, block);
}

bool MoveKeptBlock(const ORX::TB_Engine::ISpreadSheet& sheet, const unsigned char* tokens, unsigned length,
                   MovedBlock& block)
{
    using namespace ORX::TB_Engine;
    if (!tokens || length < 5 || (tokens[0] != 0x01 && tokens[0] != 0x02))
        return false;
    const int row = tokens[1] | tokens[2] << 8;
    const int column = tokens[3] | tokens[4] << 8;
    const XlsSheetData* data = static_cast<const XlsSheetData*>(sheet.GetOpaqueFilterData(XlsSheetData::kFilterId));
    const XlRecord* record = data ? data->block(row, column) : nullptr;
    const XlArray* array = dynamic_cast<const XlArray*>(record);
    const XlTable* table = dynamic_cast<const XlTable*>(record);
    const XlRef* range = array ? array->range : table ? table->range : nullptr;
    if (!range || (tokens[0] == 0x01) != (array != nullptr))
        return false;
    if (array && (!array->tokens || array->cce < 0 || static_cast<uint32_t>(array->cce) > array->tokenLength))
        return false;
    block.record = record;
    block.anchorRow = row;
    block.anchorColumn = column;
    TSheetArea area;
    area.firstRow = range->firstRow;
    area.lastRow = range->lastRow;
    area.firstColumn = range->firstColumn;
    area.lastColumn = range->lastColumn;
    if (array)
    {
        block.formula.assign(array->tokens, array->tokens + array->tokenLength);
        block.formulaTokens = static_cast<unsigned>(array->cce);
    }
    if (table)
    {
        const int inputs[4] = {table->rowInputRow, table->columnInputRow, table->rowInputColumn,
                               table->columnInputColumn};
        std::copy(inputs, inputs + 4, block.inputs);
    }
    const auto moveFormula = [&](const ISpreadSheet& edited, const SheetLineEdit& edit) {
        MoveFormulaBytes(sheet, edited, edit, block.formula, block.formulaTokens);
    };
    for (const SheetLineEdit& edit : sheet.Features().edits)
    {
        const int maxLine = edit.rows ? kMaxRow : kMaxCol;
        if (!ShiftLine(edit.rows ? block.anchorRow : block.anchorColumn, edit, maxLine) ||
            !ShiftArea(area, edit, kMaxRow, kMaxCol))
            return false;
        // A TABLE's input cell in lines taken out stays where it was: the
        // table then reads what stands there, as the file would.
        for (int i = 0; i < 4; i += 2)
            ShiftLine(block.inputs[i + (edit.rows ? 0 : 1)], edit, maxLine);
        if (array)
            moveFormula(sheet, edit);
    }
    const CWorkbook& workbook = sheet.Workbook();
    for (int i = 0; array && i < workbook.SheetCount(); ++i)
        if (const ISpreadSheet* other = workbook.Sheet(i))
            if (other != &sheet)
                for (const SheetLineEdit& edit : other->Features().edits)
                    moveFormula(*other, edit);
    block.firstRow = area.firstRow;
    block.lastRow = area.lastRow;
    block.firstColumn = area.firstColumn;
    block.lastColumn = area.lastColumn;
    return true;
}

CsString* CreateBlockFormulaText(const ORX::TB_Engine::ISpreadSheet& sheet, const unsigned char* tokens,
                                 unsigned length)
{
    MovedBlock moved;
    if (!MoveKeptBlock(sheet, tokens, length, moved))
        return nullptr;
    std::unique_ptr<CsString> text(new CsString);
    if (dynamic_cast<const XlArray*>(moved.record))
    {
        ORX::TB_Engine::Formula formula;
        formula.Initialize(moved.formula.data(), moved.formulaTokens, static_cast<unsigned>(moved.formula.size()));
        std::unique_ptr<CsString> inner(
            formula.BuildStringForDisplayPurposes(sheet, ORX::TB_Engine::TCellRef(moved.anchorRow, moved.anchorColumn)));
        appendAscii(*text, "{");
        if (inner && inner->m_pBuffer)
            text->append(inner->m_pBuffer, inner->m_ulCount);
        appendAscii(*text, "}");
        return text.release();
    }
    if (const XlTable* table = dynamic_cast<const XlTable*>(moved.record))
    {
        // Row input cell, column input cell; a one-input table leaves the
        // other empty. The record holds the row input cell as (rwInpRw,
        // colInpRw) and the column input cell as (rwInpCol, colInpCol); one
        // input sits in the first pair.
        std::string rowInput, columnInput;
        const std::string first = cellName(moved.inputs[0], moved.inputs[1]);
        if (table->twoInputs)
        {
            rowInput = first;
            columnInput = cellName(moved.inputs[2], moved.inputs[3]);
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
    MovedBlock moved;
    if (!tokens || length < 5 || tokens[0] != 0x01 || !MoveKeptBlock(sheet, tokens, length, moved) ||
        moved.formulaTokens == 0)
        return false;
    // The record's range holds its anchor in its first cell.
    if (moved.firstRow != moved.anchorRow || moved.firstColumn != moved.anchorColumn ||
        moved.lastRow < moved.firstRow || moved.lastColumn < moved.firstColumn)
        return false;
    ORX::TB_Engine::Formula formula;
    formula.Initialize(moved.formula.data(), moved.formulaTokens, static_cast<unsigned>(moved.formula.size()));
    std::unique_ptr<CsString> text(
        formula.BuildStringForDisplayPurposes(sheet, ORX::TB_Engine::TCellRef(moved.anchorRow, moved.anchorColumn)));
    if (!text || !text->m_pBuffer || text->m_ulCount < 2 || text->m_pBuffer[0] != '=')
        return false;
    block.anchorRow = moved.anchorRow;
    block.anchorColumn = moved.anchorColumn;
    block.firstRow = moved.firstRow;
    block.lastRow = moved.lastRow;
    block.firstColumn = moved.firstColumn;
    block.lastColumn = moved.lastColumn;
    block.text.reset(new CsString);
    block.text->append(text->m_pBuffer + 1, text->m_ulCount - 1);
    return true;
}

bool GetTableBlock(const ORX::TB_Engine::ISpreadSheet& sheet, const unsigned char* tokens, unsigned length,
                   TableBlock& block)
{
    MovedBlock moved;
    if (!tokens || length < 5 || tokens[0] != 0x02 || !MoveKeptBlock(sheet, tokens, length, moved))
        return false;
    const XlTable* table = dynamic_cast<const XlTable*>(moved.record);
    if (!table || moved.firstRow != moved.anchorRow || moved.firstColumn != moved.anchorColumn ||
        moved.lastRow < moved.firstRow || moved.lastColumn < moved.firstColumn)
        return false;
    // The input cells as CreateBlockFormulaText reads them.
    for (int i = 0; i < (table->twoInputs ? 4 : 2); ++i)
        if (moved.inputs[i] < 0 || moved.inputs[i] > (i % 2 ? ORX::TB_Engine::kMaxCol : ORX::TB_Engine::kMaxRow))
            return false;
    block.firstRow = moved.firstRow;
    block.lastRow = moved.lastRow;
    block.firstColumn = moved.firstColumn;
    block.lastColumn = moved.lastColumn;
    block.twoInputs = table->twoInputs != 0;
    block.rowInput = table->rowInput != 0;
    block.inputRow = moved.inputs[0];
    block.inputColumn = moved.inputs[1];
    block.secondRow = moved.inputs[2];
    block.secondColumn = moved.inputs[3];
    return true;
}

} // namespace XlsFilter
} // namespace ORX

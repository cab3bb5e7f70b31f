/*
 * Turns cell data into operand tokens and reduces references and blocks to a single value.
 * Sheet-qualified references first go through the workbook's link table, which gives a first and a
 * last sheet; the chosen position is then read as a copy of the cell's data and converted.
 * Failures such as a missing sheet or no intersection come back as error tokens, so a formula can
 * carry them on as values. Nothing is cached here: each call reads the sheet again and hands its
 * caller a new token to own.
 */
#include "engines/spreadsheet/formula/CellDereference.h"

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/workbook/BookLinkTable.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "foundation/base/CsString.h"

#include <algorithm>
#include <cstdlib>

namespace ORX {
namespace TB_Engine {
namespace TB_CellUtil {

using namespace FormulaEvaluation;

namespace {

// The Excel code of each error kind of TCellData; the generic error reaches
// formulas as #VALUE!.
const int kErrorCodeOfKind[8] = {kErrValue, kErrDiv0, kErrNum, kErrValue, kErrName, kErrRef, kErrNA, kErrNull};

// Both converters call this before they index kErrorCodeOfKind, so an error kind outside 0 to 7
// never reads past its eight entries.
bool validKind(const TCellData& data)
{
    if (data.type < TCellData::EEmpty || data.type > TCellData::EEmptyAlt)
        return false;
    return data.type != TCellData::EError || (data.GetErrorKind() >= 0 && data.GetErrorKind() <= 7);
}

// Gives a new string in every case, empty when the table has no entry for the index, so the token
// built from it never receives null.
CsString* stringOf(const TCellData& data, const ISpreadSheet& sheet)
{
    const CsString* text = sheet.Workbook().StringTable().GetL(data.GetStringIndex());
    return text ? new CsString(*text) : new CsString;
}

// Marks the value as coming from a cell. The result is null when the cell's data fails validKind,
// and the reference functions below pass that null on.
ConstantOperandToken* valueAt(int row, int col, const ISpreadSheet& sheet)
{
    return convertTCellDataToToken(Dereference(TCellRef(row, col), sheet), sheet, true);
}

// Callers set both pointers to null beforehand and test them afterwards; a null means that end of
// the link has no sheet.
void resolve(const ISpreadSheet& sheet, int link, const ISpreadSheet*& first, const ISpreadSheet*& last)
{
    const CWorkbook& workbook = sheet.Workbook();
    workbook.LinkTable().ResolveInternal(link, workbook, first, last);
}

bool isOnlyFromSameSheet(int link, const ISpreadSheet& sheet)
{
    const ISpreadSheet* first = nullptr;
    const ISpreadSheet* last = nullptr;
    resolve(sheet, link, first, last);
    return first && first == last && first == &sheet;
}

} // namespace

TCellData Dereference(const TCellRef& cell, const ISpreadSheet& sheet)
{
    // The copy starts with only its position set; GetCellCopy looks the cell up by it and fills in
    // the value.
    TCell copy(cell);
    if (!sheet.GetCellCopy(copy))
        return TCellData();
    return copy.value;
}

ConstantOperandToken* convertTCellDataToToken(const TCellData& data, const ISpreadSheet& sheet, bool fromCell)
{
    if (!validKind(data))
        return nullptr;
    switch (data.type)
    {
    case TCellData::ENumber:
    {
        tNum* token = new tNum(data.GetNumber());
        token->marks.fromCell = fromCell;
        return token;
    }
    case TCellData::EBoolean:
    {
        tBool* token = new tBool(data.GetBoolean());
        token->marks.fromCell = fromCell;
        return token;
    }
    case TCellData::EString:
    {
        tStr* token = new tStr(stringOf(data, sheet));
        token->marks.fromCell = fromCell;
        return token;
    }
    case TCellData::EError:
        return new tErr(kErrorCodeOfKind[data.GetErrorKind()]);
    // Only the empty kinds get here, since validKind has already turned away everything outside
    // the enum's range.
    default:
    {
        tMissArg* token = new tMissArg;
        token->marks.fromCell = fromCell;
        return token;
    }
    }
}

// The tokens live on the stack and are gone once this returns, so a visitor must copy whatever it
// wants to keep.
void visitTCellData(const ISpreadSheet& sheet, const TCellData& data, bool fromCell, OperandVisitor& visitor)
{
    if (!validKind(data))
        return;
    switch (data.type)
    {
    case TCellData::ENumber:
    {
        tNum token(data.GetNumber());
        token.marks.fromCell = fromCell;
        visitor.visit(token);
        break;
    }
    case TCellData::EBoolean:
    {
        tBool token(data.GetBoolean());
        token.marks.fromCell = fromCell;
        visitor.visit(token);
        break;
    }
    case TCellData::EString:
    {
        tStr token(stringOf(data, sheet));
        token.marks.fromCell = fromCell;
        visitor.visit(token);
        break;
    }
    case TCellData::EError:
        visitor.visit(tErr(kErrorCodeOfKind[data.GetErrorKind()]));
        break;
    default:
    {
        tMissArg token;
        token.marks.fromCell = fromCell;
        visitor.visit(token);
        break;
    }
    }
}

ConstantOperandToken* Dereference(const tRef& ref, const ISpreadSheet& sheet, const TCellRef&)
{
    return valueAt(ref.getRow(), ref.getCol(), sheet);
}

ConstantOperandToken* Dereference(const tRef3d& ref, const ISpreadSheet& sheet, const TCellRef& formulaCell)
{
    const ISpreadSheet* first = nullptr;
    const ISpreadSheet* last = nullptr;
    resolve(sheet, ref.getExternalLinkRef(), first, last);
    if (!first || !last)
        return new tErr(kErrRef);
    if (first == last)
        return valueAt(ref.getRow(), ref.getCol(), *first);
    // With several sheets, the one-cell area resolves the link again, finds two different sheets
    // and yields #VALUE!.
    return ResolveRangeToValue(tArea3d(ref, ref), sheet, formulaCell);
}

ConstantOperandToken* ResolveRangeToValue(const tArea& area, const ISpreadSheet& sheet, const TCellRef& formulaCell)
{
    const TCellRange range(area.getTopLeftRow(), area.getTopLeftCol(), area.getBottomRightRow(),
                           area.getBottomRightCol());
    // Must come before the intersection test, which would refuse a lone cell that shares neither
    // row nor column with the formula.
    if (range.IsSingleCell())
        return valueAt(range.topLeft.row, range.topLeft.col, sheet);
    TCellRef cell;
    if (CellImplicitlyIntersects(formulaCell, range, cell))
        return valueAt(cell.row, cell.col, sheet);
    return new tErr(kErrValue);
}

ConstantOperandToken* ResolveRangeToValue(const tArea3d& area, const ISpreadSheet& sheet,
                                          const TCellRef& formulaCell)
{
    const ISpreadSheet* first = nullptr;
    const ISpreadSheet* last = nullptr;
    resolve(sheet, area.getExternalLinkRef(), first, last);
    // Tested before the sheets are compared, because two null pointers would compare equal and
    // then be dereferenced.
    if (!first || !last)
        return new tErr(kErrRef);
    if (first != last)
        return new tErr(kErrValue);
    const TCellRange range(area.getTopLeftRow(), area.getTopLeftCol(), area.getBottomRightRow(),
                           area.getBottomRightCol());
    if (range.IsSingleCell())
        return valueAt(range.topLeft.row, range.topLeft.col, *first);
    TCellRef cell;
    if (CellImplicitlyIntersects(formulaCell, range, cell))
        return valueAt(cell.row, cell.col, *first);
    // On another sheet the formula's cell lies in no block there, so a
    // position inside the rectangle still meets its row or column.
    if (first != &sheet && range.ContainsCell(formulaCell))
    {
        // CellImplicitlyIntersects refuses any contained position, so this case is handled here. A
        // formula at row 4, column 1 that names rows 0 to 9 of column 1 on another sheet reads row
        // 4, column 1 there. A block with several rows and several columns still ends in #VALUE!.
        if (range.topLeft.col == range.bottomRight.col)
            return valueAt(formulaCell.row, range.topLeft.col, *first);
        if (range.topLeft.row == range.bottomRight.row)
            return valueAt(range.topLeft.row, formulaCell.col, *first);
    }
    return new tErr(kErrValue);
}

ConstantOperandToken* ResolveRangeToValue(const tArea& area, int rowOffset, int colOffset, const ISpreadSheet& sheet)
{
    const TCellRange range(area.getTopLeftRow(), area.getTopLeftCol(), area.getBottomRightRow(),
                           area.getBottomRightCol());
    // A one-cell area ignores the offsets, so its value repeats for every position asked for.
    if (range.IsSingleCell())
        return valueAt(range.topLeft.row, range.topLeft.col, sheet);
    // For an area over rows 2 to 4 and columns 1 to 2, offsets 1 and 1 read row 3, column 2, while
    // offsets 3 and 0 land on row 5 and give #N/A.
    const TCellRef cell(area.getTopLeftRow() + rowOffset, area.getTopLeftCol() + colOffset);
    if (range.ContainsCell(cell))
        return valueAt(cell.row, cell.col, sheet);
    return new tErr(kErrNA);
}

// Writes result only when it returns true. With a range of rows 1 to 10 in column 0, a cell at row
// 5, column 3 meets row 5, column 0; a cell at row 12, column 3 meets nothing.
bool CellImplicitlyIntersects(const TCellRef& cell, const TCellRange& range, TCellRef& result)
{
    if (range.ContainsCell(cell))
        return false;
    if (cell.row >= range.topLeft.row && cell.row <= range.bottomRight.row)
    {
        // No need to try the columns after this: a cell within the range's rows but not inside the
        // range cannot lie within its columns.
        if (range.topLeft.col != range.bottomRight.col)
            return false;
        result = TCellRef(cell.row, range.topLeft.col);
        return true;
    }
    if (cell.col >= range.topLeft.col && cell.col <= range.bottomRight.col)
    {
        if (range.topLeft.row != range.bottomRight.row)
            return false;
        result = TCellRef(range.topLeft.row, cell.col);
        return true;
    }
    return false;
}

// Depends on the link alone; the row and column of the reference play no part.
int HowManySheets(const tRef3d& ref, const ISpreadSheet& sheet)
{
    return sheet.Workbook().LinkTable().NumSheetsLinkSpans(ref.getExternalLinkRef(), sheet.Workbook());
}

int HowManySheets(const tArea3d& ref, const ISpreadSheet& sheet)
{
    return sheet.Workbook().LinkTable().NumSheetsLinkSpans(ref.getExternalLinkRef(), sheet.Workbook());
}

bool IsOnlyFromSameSheet(const tRef3d& ref, const ISpreadSheet& sheet)
{
    return isOnlyFromSameSheet(ref.getExternalLinkRef(), sheet);
}

bool IsOnlyFromSameSheet(const tArea3d& ref, const ISpreadSheet& sheet)
{
    return isOnlyFromSameSheet(ref.getExternalLinkRef(), sheet);
}

// When this is false, the sheet-qualified lookups above answer #REF! for the same link.
bool LinkReferencesValidSheets(int link, const ISpreadSheet& sheet)
{
    const ISpreadSheet* first = nullptr;
    const ISpreadSheet* last = nullptr;
    resolve(sheet, link, first, last);
    return first && last;
}

void CalcSheetIndicesFromLink(const ISpreadSheet& sheet, int link, int& first, int& last)
{
    const ISpreadSheet* a = nullptr;
    const ISpreadSheet* b = nullptr;
    resolve(sheet, link, a, b);
    if (!a || !b)
    {
        first = last = -1;
        return;
    }
    const CWorkbook& workbook = sheet.Workbook();
    first = workbook.SheetIndex(a);
    last = workbook.SheetIndex(b);
    // One unknown position voids the pair, so callers can test either value for -1.
    if (first < 0 || last < 0)
        first = last = -1;
    else if (first > last)
        std::swap(first, last);
}

// Takes the sheets from the range itself, with no link lookup. It only orders the two positions
// and does not reset the pair, so if SheetIndex gives -1 for one sheet alone, that -1 ends up in
// first.
void CalcSheetIndices(const CWorkbook& workbook, const TCellRangeEx& range, int& first, int& last)
{
    first = workbook.SheetIndex(range.firstSheet);
    last = workbook.SheetIndex(range.lastSheet);
    if (first > last)
        std::swap(first, last);
}

} // namespace TB_CellUtil
} // namespace TB_Engine
} // namespace ORX

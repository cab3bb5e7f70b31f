#pragma once
// Reading worksheet cells for formulas: a reference becomes the value of the
// cell it names, across sheets through the link table, with implicit
// intersection where a block stands for one value.
#include "engines/spreadsheet/workbook/TCell.h"
#include "engines/spreadsheet/workbook/TCellRange.h"

namespace ORX {
namespace TB_Engine {

class CWorkbook;
class ISpreadSheet;

namespace FormulaEvaluation {
class ConstantOperandToken;
class OperandVisitor;
class tArea;
class tArea3d;
class tRef;
class tRef3d;
} // namespace FormulaEvaluation

namespace TB_CellUtil {

// The cell's data (empty when the sheet has no such cell).
TCellData Dereference(const TCellRef& cell, const ISpreadSheet& sheet);

// A new token for the data, carrying fromCell as its from-cell mark (tErr
// carries none): empty and valueless → tMissArg, number → tNum, boolean →
// tBool, shared string → tStr with a copy of the text, error → tErr. Null for
// a kind outside 0-5 or an error kind outside 0-7.
FormulaEvaluation::ConstantOperandToken* convertTCellDataToToken(const TCellData& data, const ISpreadSheet& sheet,
                                                                 bool fromCell);
// The same token as a temporary handed to the visitor; nothing is visited for
// the kinds that give no token.
void visitTCellData(const ISpreadSheet& sheet, const TCellData& data, bool fromCell,
                    FormulaEvaluation::OperandVisitor& visitor);

// The value of the cell a reference names, as a new token. The formula's cell
// serves implicit intersection only. Errors met are values: a link to no sheet
// gives #REF!, no intersection or several sheets #VALUE!. A link into another
// workbook throws 22541.
FormulaEvaluation::ConstantOperandToken* Dereference(const FormulaEvaluation::tRef& ref, const ISpreadSheet& sheet,
                                                     const TCellRef& formulaCell);
FormulaEvaluation::ConstantOperandToken* Dereference(const FormulaEvaluation::tRef3d& ref,
                                                     const ISpreadSheet& sheet, const TCellRef& formulaCell);
FormulaEvaluation::ConstantOperandToken* ResolveRangeToValue(const FormulaEvaluation::tArea& area,
                                                             const ISpreadSheet& sheet, const TCellRef& formulaCell);
FormulaEvaluation::ConstantOperandToken* ResolveRangeToValue(const FormulaEvaluation::tArea3d& area,
                                                             const ISpreadSheet& sheet, const TCellRef& formulaCell);
// The cell at the offsets from the area's stored top-left (a one-cell area
// gives its cell); #N/A outside the area.
FormulaEvaluation::ConstantOperandToken* ResolveRangeToValue(const FormulaEvaluation::tArea& area, int rowOffset,
                                                             int colOffset, const ISpreadSheet& sheet);

// Implicit intersection: false when the range holds the cell; a cell within
// the range's rows meets a one-column range in that row, else a cell within
// its columns meets a one-row range in that column.
bool CellImplicitlyIntersects(const TCellRef& cell, const TCellRange& range, TCellRef& result);

// The number of sheets the reference's link spans.
int HowManySheets(const FormulaEvaluation::tRef3d& ref, const ISpreadSheet& sheet);
int HowManySheets(const FormulaEvaluation::tArea3d& ref, const ISpreadSheet& sheet);
// The link names exactly the given sheet.
bool IsOnlyFromSameSheet(const FormulaEvaluation::tRef3d& ref, const ISpreadSheet& sheet);
bool IsOnlyFromSameSheet(const FormulaEvaluation::tArea3d& ref, const ISpreadSheet& sheet);
// Both sheets of the link exist.
bool LinkReferencesValidSheets(int link, const ISpreadSheet& sheet);
// The positions of the link's sheets, first <= last; both -1 when either
// does not exist.
void CalcSheetIndicesFromLink(const ISpreadSheet& sheet, int link, int& first, int& last);
void CalcSheetIndices(const CWorkbook& workbook, const TCellRangeEx& range, int& first, int& last);

} // namespace TB_CellUtil

} // namespace TB_Engine
} // namespace ORX

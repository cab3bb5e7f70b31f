#include "engines/spreadsheet/workbook/TB_Operation_MultiCellsBase.h"

#include <algorithm>
#include <vector>

#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TB_Operation_ResizeRowsAndOrColumns.h"

namespace ORX {
namespace TB_Engine {

namespace {

struct Span
{
    int first;
    int last;
};

} // namespace

struct TB_Operation_MultiCellsBase::CrossingCell
{
    TCellRef cell;
    int format;
};

namespace {

} // namespace

void TB_Operation_MultiCellsBase::checkArguments(CWorkbook& workbook) const
{
    workbook.Sheet(m_sheetIndex);
    CheckRanges(m_ranges.get());
}

void TB_Operation_MultiCellsBase::Execute(CWorkbook& workbook, TB_CompoundCommand& commands)
{
    checkArguments(workbook);
    for (uint32_t i = 0; m_ranges && i < m_ranges->m_count; ++i)
    {
        const TCellRange range = (*m_ranges)[i];
        if (range.IsEmpty())
            continue;
        const bool wholeRows = IsWholeRows(range);
        const bool wholeColumns = IsWholeColumns(range);
        if (!wholeRows && !wholeColumns)
        {
            for (int row = range.topLeft.row; row <= range.bottomRight.row; ++row)
                for (int col = range.topLeft.col; col <= range.bottomRight.col; ++col)
                    performAction(workbook, commands, TCellRef(row, col));
        }
        else if (!wholeColumns)
        {
            std::vector<CrossingCell> unchanged;
            formatCrossingCells(workbook, commands, range, true, unchanged);
            OverrideCellsAfterModifyingRowsOrColumns(workbook, range, commands, true);
            ModifyRowsOrColumns(workbook, range.topLeft.row, range.bottomRight.row, commands, true);
            keepCrossingCells(workbook, commands, unchanged);
        }
        else if (!wholeRows)
        {
            std::vector<CrossingCell> unchanged;
            formatCrossingCells(workbook, commands, range, false, unchanged);
            OverrideCellsAfterModifyingRowsOrColumns(workbook, range, commands, false);
            ModifyRowsOrColumns(workbook, range.topLeft.col, range.bottomRight.col, commands, false);
            keepCrossingCells(workbook, commands, unchanged);
        }
        else
        {
            OverrideCellsAfterModifyingRowsOrColumns(workbook, range, commands, true);
            ModifyRowsOrColumns(workbook, range.topLeft.col, range.bottomRight.col, commands, false);
            OverrideRowsAfterModifyingColumns(workbook, commands);
        }
    }
}

void TB_Operation_MultiCellsBase::formatCrossingCells(CWorkbook& workbook, TB_CompoundCommand& commands,
                                                      const TCellRange& range, bool wholeRows,
                                                      std::vector<CrossingCell>& unchanged)
{
    // Only runs with a format of their own: under any other run a position
    // shows the row's (column's) new format once that is set.
    ISpreadSheet& sheet = *workbook.Sheet(m_sheetIndex);
    const TRowColRuns& runs = wholeRows ? sheet.Columns() : sheet.Rows();
    const int limit = wholeRows ? kMaxCol : kMaxRow;
    std::vector<Span> spans;
    for (const auto& run : runs)
        if (run.info.cellFormatIndex != -1 && run.first <= limit)
            spans.push_back(Span{run.first, run.last < limit ? run.last : limit});
    for (const Span& span : spans)
    {
        const int top = wholeRows ? range.topLeft.row : span.first;
        const int bottom = wholeRows ? range.bottomRight.row : span.last;
        const int left = wholeRows ? span.first : range.topLeft.col;
        const int right = wholeRows ? span.last : range.bottomRight.col;
        for (int row = top; row <= bottom; ++row)
        {
            for (int col = left; col <= right; ++col)
            {
                const TCellRef cell(row, col);
                const bool wasStored = !sheet.IsCellEmpty(row, col);
                const int shown = TB_Command_Utils::GetEffectiveCellFormat(sheet, cell);
                performAction(workbook, commands, cell);
                if (!wasStored && sheet.IsCellEmpty(row, col))
                    unchanged.push_back(CrossingCell{cell, shown});
            }
        }
    }
}

void TB_Operation_MultiCellsBase::keepCrossingCells(CWorkbook& workbook, TB_CompoundCommand& commands,
                                                    const std::vector<CrossingCell>& unchanged)
{
    // A crossing position whose format already had the value was left
    // unstored; when the row's new format now hides its column's, it keeps
    // the format it showed.
    const ISpreadSheet& sheet = *workbook.Sheet(m_sheetIndex);
    for (const CrossingCell& crossing : unchanged)
        if (TB_Command_Utils::GetEffectiveCellFormat(sheet, crossing.cell) != crossing.format)
            TB_Action_ApplyCommand1<TB_Command_SetCellFormat, int>(m_sheetIndex, crossing.cell, crossing.format)(
                workbook, commands);
}

void TB_Operation_MultiCellsBase::OverrideCellsAfterModifyingRowsOrColumns(CWorkbook& workbook,
                                                                           const TCellRange& range,
                                                                           TB_CompoundCommand& commands, bool)
{
    const ISpreadSheet& sheet = *workbook.Sheet(m_sheetIndex);
    const int lastRow = std::min(range.bottomRight.row, sheet.GetNumNonEmptyRows() - 1);
    const int lastCol = std::min(range.bottomRight.col, sheet.GetNumNonEmptyCols() - 1);
    if (lastRow < range.topLeft.row || lastCol < range.topLeft.col)
        return;
    // The stored cells of the cut range, in row order, collected first: a
    // change may remove a cell (one that ends at format 0 with no value).
    std::vector<TCellRef> stored;
    for (const auto& entry : sheet)
    {
        const TCell& cell = entry.second;
        if (cell.Row() >= range.topLeft.row && cell.Row() <= lastRow && cell.Col() >= range.topLeft.col &&
            cell.Col() <= lastCol)
            stored.push_back(cell.Ref());
    }
    for (const TCellRef& cell : stored)
        if (shouldOverrideRowOrColumnActionForCell(workbook, cell))
            performAction(workbook, commands, cell);
}

void TB_Operation_MultiCellsBase::ModifyRowsOrColumns(CWorkbook& workbook, int first, int last,
                                                      TB_CompoundCommand& commands, bool isRow)
{
    InternalModifyRowColInfo(m_sheetIndex, workbook, first, last, commands, isRow,
                             MultiCellsBaseRowColInfoAdapter(this, isRow));
}

void TB_Operation_MultiCellsBase::OverrideRowsAfterModifyingColumns(CWorkbook& workbook,
                                                                    TB_CompoundCommand& commands)
{
    struct Piece
    {
        int first;
        int last;
        TRowColInfo info;
    };
    std::vector<Piece> pieces;
    // Rows without a format of their own (a height only) already show the
    // new column formats; giving them a format would hide those.
    const TRowColRuns& rows = workbook.Sheet(m_sheetIndex)->Rows();
    for (const auto& run : rows)
        if (run.info.cellFormatIndex != -1)
            pieces.push_back(Piece{run.first, run.last, run.info});
    // Every new row information is computed before any is applied.
    for (Piece& piece : pieces)
    {
        const TRowColInfo old = piece.info;
        ModifyRowOrColumnInfo(workbook, commands, true, old, piece.info);
    }
    for (const Piece& piece : pieces)
    {
        ChAutoPtr<TB_Command> command(
            new TB_Command_SetRowOrColumnRangeInfo(m_sheetIndex, piece.first, piece.last, piece.info, true));
        if (command->Apply(workbook))
            commands.AddCommand(command.releaseValue());
    }
}

void TB_Operation_FontSize::Execute(CWorkbook& workbook, TB_CompoundCommand& commands)
{
    // The height is a signed 16-bit field.
    if (m_value > 32767u)
        throw CsException(22541);
    TB_Operation_MultiCells1::Execute(workbook, commands);
}

void TB_Operation_AddAndApplyFontColor::Execute(CWorkbook& workbook, TB_CompoundCommand& commands)
{
    checkArguments(workbook);
    m_value = TB_Color::Indexed(TB_Command_Utils::AddColor(workbook, commands, m_rgb));
    TB_Operation_FontColor::Execute(workbook, commands);
}

void TB_Operation_AddAndApplyCellColor::Execute(CWorkbook& workbook, TB_CompoundCommand& commands)
{
    checkArguments(workbook);
    m_value = TB_Color::Indexed(TB_Command_Utils::AddColor(workbook, commands, m_rgb));
    TB_Operation_CellColor::Execute(workbook, commands);
}

int TB_CellFormatProvider::buildCellFormat(CWorkbook& workbook, TB_CompoundCommand& commands) const
{
    TCellFormat built = format;
    built.fontIndex = TB_Command_Utils::AddCellFont(workbook, commands, font);
    built.contentFormatIndex = TB_Command_Utils::AddContentFormat(workbook, commands, formatCode);
    return TB_Command_Utils::AddCellFormat(workbook, commands, built);
}

void TB_Operation_ApplyCellFormat::Execute(CWorkbook& workbook, TB_CompoundCommand& commands)
{
    checkArguments(workbook);
    m_formatIndex = m_provider.buildCellFormat(workbook, commands);
    TB_Operation_MultiCellsBase::Execute(workbook, commands);
}

void TB_Operation_ApplyCellFormat::performAction(CWorkbook& workbook, TB_CompoundCommand& commands,
                                                 const TCellRef& cell)
{
    TB_Action_ApplyCommand1<TB_Command_SetCellFormat, int>(m_sheetIndex, cell, m_formatIndex)(workbook, commands);
}

void TB_Operation_ApplyCellFormat::ModifyRowOrColumnInfo(CWorkbook&, TB_CompoundCommand&, bool,
                                                         const TRowColInfo& oldInfo, TRowColInfo& newInfo)
{
    newInfo = oldInfo;
    newInfo.cellFormatIndex = m_formatIndex;
}

bool TB_Operation_ApplyCellFormat::shouldOverrideRowOrColumnActionForCell(CWorkbook& workbook,
                                                                          const TCellRef& cell)
{
    return TB_Override_RowColumnSet_CellHasOwnFormat(m_sheetIndex, cell)(workbook);
}

} // namespace TB_Engine
} // namespace ORX

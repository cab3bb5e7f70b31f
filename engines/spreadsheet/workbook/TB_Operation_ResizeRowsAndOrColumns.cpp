/*
 * Changes row heights and column widths as undoable commands. The resize operation checks its
 * sheet and ranges, then sends each whole-row or whole-column range through the run-by-run
 * rewrite, which applies one span command per changed piece. A range covering the whole sheet also
 * changes the sheet's default size. Commands change the sheet in Apply, keep the old state for
 * Undo, and are recorded only when Apply reports a change.
 */
#include "engines/spreadsheet/workbook/TB_Operation_ResizeRowsAndOrColumns.h"

#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"

namespace ORX {
namespace TB_Engine {

SparseRunCollection<TRowColInfo>& RowColRuns(CWorkbook& workbook, int sheetIndex, bool rows)
{
    ISpreadSheet* sheet = workbook.Sheet(sheetIndex);
    return rows ? sheet->Rows() : sheet->Columns();
}

void CheckRanges(const CellRangeCollection* ranges)
{
    // A null collection passes as if it held no ranges.
    for (uint32_t i = 0; ranges && i < ranges->m_count; ++i)
    {
        const TCellRangeEx& r = (*ranges)[i];
        if (r.IsEmpty())
            continue;
        if (r.topLeft.row < 0 || r.topLeft.col < 0 || r.bottomRight.row > kMaxRow || r.bottomRight.col > kMaxCol)
            throw CsException(22545);
    }
}

bool TB_Command_SetRowOrColumnRangeInfo::Apply(CWorkbook& workbook)
{
    SparseRunCollection<TRowColInfo>& runs = RowColRuns(workbook, m_sheetIndex, m_rows);
    bool unchanged;
    if (const TRowColInfo* found = runs.Find(m_first))
    {
        m_saved = *found;
        m_hadOld = true;
        unchanged = m_saved == m_new;
    }
    else
    {
        // A gap counts as default information, so putting default information on one that never
        // held a run changes nothing.
        unchanged = m_hadOld ? m_saved == m_new : m_new.IsDefault();
    }
    if (unchanged)
        return false;
    // Default information is stored as a gap, not as a run.
    if (m_new.IsDefault())
        runs.ClearRange(m_first, m_last);
    else
        runs.Set(m_first, m_last, m_new);
    return true;
}

bool TB_Command_SetRowOrColumnRangeInfo::Undo(CWorkbook& workbook)
{
    SparseRunCollection<TRowColInfo>& runs = RowColRuns(workbook, m_sheetIndex, m_rows);
    // One saved value is put back over the whole span, which is why the span must not cross a run
    // boundary.
    if (m_hadOld)
        runs.Set(m_first, m_last, m_saved);
    else
        runs.ClearRange(m_first, m_last);
    return true;
}

bool TB_Command_SetDefaultRowOrColSize::Apply(CWorkbook& workbook)
{
    ISpreadSheet* sheet = workbook.Sheet(m_sheetIndex);
    m_old = m_rows ? sheet->DefaultRowHeight() : sheet->DefaultColumnWidth();
    if (m_old == m_new)
        return false;
    if (m_rows)
        sheet->SetDefaultRowHeight(m_new);
    else
        sheet->SetDefaultColumnWidth(m_new);
    return true;
}

bool TB_Command_SetDefaultRowOrColSize::Undo(CWorkbook& workbook)
{
    ISpreadSheet* sheet = workbook.Sheet(m_sheetIndex);
    if (m_rows)
        sheet->SetDefaultRowHeight(m_old);
    else
        sheet->SetDefaultColumnWidth(m_old);
    return true;
}

void TB_Operation_ResizeRowsAndOrColumns::Execute(CWorkbook& workbook, TB_CompoundCommand& commands)
{
    // Called only for its check of the sheet index, which is thus made even when there are no
    // ranges.
    workbook.Sheet(m_sheetIndex);
    CheckRanges(m_ranges.get());
    for (uint32_t i = 0; m_ranges && i < m_ranges->m_count; ++i)
    {
        const TCellRangeEx range = (*m_ranges)[i];
        if (range.IsEmpty())
            continue;
        // The whole sheet passes both tests, so it can be resized in both directions.
        if (IsWholeRows(range) && m_resizeRows)
            ApplyNewSizeToRange(workbook, commands, range, true);
        if (IsWholeColumns(range) && m_resizeColumns)
            ApplyNewSizeToRange(workbook, commands, range, false);
    }
}

void TB_Operation_ResizeRowsAndOrColumns::ApplyNewSizeToRange(CWorkbook& workbook, TB_CompoundCommand& commands,
                                                              const TCellRangeEx& range, bool rows)
{
    const int first = rows ? range.topLeft.row : range.topLeft.col;
    const int last = rows ? range.bottomRight.row : range.bottomRight.col;
    // Rows 2 to 4 differ by 2, not kMaxRow, so they get sizes of their own; rows 0 to kMaxRow take
    // the default path.
    const bool wholeSheet = rows ? IsWholeColumns(range) : IsWholeRows(range);
    if (!wholeSheet)
    {
        InternalModifyRowColInfo(m_sheetIndex, workbook, first, last, commands, rows,
                                 TB_Modify_RowColInfo_Size(m_size));
        return;
    }
    // Sizes set on single rows or columns would hide the new default, so they are reset first;
    // this also unhides them.
    InternalModifyRowColInfo(m_sheetIndex, workbook, first, last, commands, rows, TB_Modify_RowColInfo_Size(-1));
    if (m_size == -1)
        return;
    ChAutoPtr<TB_Command> command(new TB_Command_SetDefaultRowOrColSize(m_sheetIndex, rows, m_size));
    if (command->Apply(workbook))
        commands.AddCommand(command.releaseValue());
}

} // namespace TB_Engine
} // namespace ORX

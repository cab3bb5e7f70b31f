#pragma once
// Row heights, column widths and the other per-row and per-column
// information: the commands that change a span of it or a sheet's default
// size, the routine that rewrites a span run by run, and the resize
// operation.
#include <vector>

#include "engines/spreadsheet/workbook/SparseRunCollection.h"
#include "engines/spreadsheet/workbook/TB_Command.h"
#include "engines/spreadsheet/workbook/TB_DocEvent.h"
#include "engines/spreadsheet/workbook/TB_Operation.h"
#include "engines/spreadsheet/workbook/TRowColInfo.h"
#include "foundation/base/ChAutoPtr.h"

namespace ORX {
namespace TB_Engine {

class ISpreadSheet;

// Gives rows or columns first..last the new information; default
// information clears the span. Only the run holding first is compared, so a
// span is meant to lie within one run or one gap.
class TB_Command_SetRowOrColumnRangeInfo : public TB_Command
{
public:
    TB_Command_SetRowOrColumnRangeInfo(int sheetIndex, int first, int last, const TRowColInfo& info, bool rows)
        : m_sheetIndex(sheetIndex), m_first(first), m_last(last), m_new(info), m_hadOld(false), m_rows(rows)
    {
    }
    bool Apply(CWorkbook& workbook) override;
    bool Undo(CWorkbook& workbook) override;
    bool Redo(CWorkbook& workbook) override { return Apply(workbook); }

private:
    int m_sheetIndex;
    int m_first;
    int m_last;
    TRowColInfo m_new;
    TRowColInfo m_saved;
    bool m_hadOld;
    bool m_rows;
};

// The sheet's default row height (rows) or column width.
class TB_Command_SetDefaultRowOrColSize : public TB_Command
{
public:
    TB_Command_SetDefaultRowOrColSize(int sheetIndex, bool rows, int size)
        : m_sheetIndex(sheetIndex), m_rows(rows), m_new(size), m_old(0)
    {
    }
    bool Apply(CWorkbook& workbook) override;
    bool Undo(CWorkbook& workbook) override;
    bool Redo(CWorkbook& workbook) override { return Apply(workbook); }

private:
    int m_sheetIndex;
    bool m_rows;
    int m_new;
    int m_old;
};

// Modifiers of InternalModifyRowColInfo: called with (workbook, commands,
// old information, new information holding a copy of the old).
class TB_Modify_RowColInfo_Size
{
public:
    explicit TB_Modify_RowColInfo_Size(int size) : m_size(size) {}
    void operator()(CWorkbook&, TB_CompoundCommand&, const TRowColInfo&, TRowColInfo& info) const
    {
        info.size = m_size;
        info.hidden = false;
    }

private:
    int m_size;
};

// No format for the whole sheet; format 0 otherwise, so that a row or column
// no longer inherits a column's or row's format.
class TB_ModifyRowColInfo_ClearFormatting
{
public:
    explicit TB_ModifyRowColInfo_ClearFormatting(bool wholeSheet) : m_wholeSheet(wholeSheet) {}
    void operator()(CWorkbook&, TB_CompoundCommand&, const TRowColInfo&, TRowColInfo& info) const
    {
        info.cellFormatIndex = m_wholeSheet ? -1 : 0;
    }

private:
    bool m_wholeSheet;
};

// The run collection of a direction; 22541 for a sheet outside the list.
SparseRunCollection<TRowColInfo>& RowColRuns(CWorkbook& workbook, int sheetIndex, bool rows);

// Rewrites rows (or columns) first..last: the span is cut at every run
// boundary (gaps count as default information), the modifier gives each
// piece its new information, and one TB_Command_SetRowOrColumnRangeInfo per
// piece that changed is recorded. Every piece is computed before any is
// applied. 22545 for a span outside the sheet, before anything changes.
template <class Modifier>
void InternalModifyRowColInfo(int sheetIndex, CWorkbook& workbook, int first, int last,
                              TB_CompoundCommand& commands, bool rows, Modifier modifier)
{
    const SparseRunCollection<TRowColInfo>& runs = RowColRuns(workbook, sheetIndex, rows);
    if (first < 0 || last > (rows ? kMaxRow : kMaxCol))
        throw CsException(22545);
    struct Piece
    {
        int first;
        int last;
        TRowColInfo info;
    };
    std::vector<Piece> pieces;
    auto add = [&](int from, int to, const TRowColInfo& old) {
        TRowColInfo info = old;
        modifier(workbook, commands, old, info);
        pieces.push_back(Piece{from, to, info});
    };
    int pos = first;
    for (const auto& run : runs)
    {
        if (pos > last || run.first > last)
            break;
        if (run.last < pos)
            continue;
        if (pos < run.first)
        {
            add(pos, run.first - 1, TRowColInfo());
            pos = run.first;
        }
        const int end = run.last < last ? run.last : last;
        add(pos, end, run.info);
        pos = end + 1;
    }
    if (pos <= last)
        add(pos, last, TRowColInfo());
    for (const Piece& piece : pieces)
    {
        ChAutoPtr<TB_Command> command(
            new TB_Command_SetRowOrColumnRangeInfo(sheetIndex, piece.first, piece.last, piece.info, rows));
        if (command->Apply(workbook))
            commands.AddCommand(command.releaseValue());
    }
}

// Resizes the whole rows and whole columns of the ranges (other ranges are
// ignored); size -1 returns them to the default. With the whole sheet the
// sizes go back to the default and the new size becomes the sheet's default.
class TB_Operation_ResizeRowsAndOrColumns : public TB_Operation
{
public:
    TB_Operation_ResizeRowsAndOrColumns(int sheetIndex, const CellRangeCollectionPtr& ranges, bool resizeRows,
                                        bool resizeColumns, int size)
        : m_sheetIndex(sheetIndex), m_ranges(ranges), m_resizeRows(resizeRows), m_resizeColumns(resizeColumns),
          m_size(size)
    {
    }
    void Execute(CWorkbook& workbook, TB_CompoundCommand& commands) override;
    void ApplyNewSizeToRange(CWorkbook& workbook, TB_CompoundCommand& commands, const TCellRangeEx& range,
                             bool rows);

private:
    int m_sheetIndex;
    CellRangeCollectionPtr m_ranges;
    bool m_resizeRows;
    bool m_resizeColumns;
    int m_size;
};

// Whether a range spans all 256 columns (whole rows) or all 65,536 rows
// (whole columns).
inline bool IsWholeRows(const TCellRange& r)
{
    return r.bottomRight.col - r.topLeft.col == kMaxCol;
}
inline bool IsWholeColumns(const TCellRange& r)
{
    return r.bottomRight.row - r.topLeft.row == kMaxRow;
}
// 22545 unless every non-empty range lies inside the sheet's limits.
void CheckRanges(const CellRangeCollection* ranges);

} // namespace TB_Engine
} // namespace ORX

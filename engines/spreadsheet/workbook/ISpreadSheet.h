#pragma once
#include "engines/spreadsheet/workbook/CellStore.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "engines/spreadsheet/workbook/TPane.h"
#include "engines/spreadsheet/workbook/TRowColInfo.h"
#include "engines/spreadsheet/workbook/SparseRunCollection.h"
#include "engines/spreadsheet/workbook/SheetFeatures.h"

class CsString;

namespace ORX {
namespace TB_Engine {

class CWorkbook;
class TB_Charts;

typedef SparseRunCollection<TRowColInfo> TRowColRuns;

// One sheet of a workbook: its stored cells (keyed by TCell::key, ordered row
// by row), its row and column runs and its view state.
class ISpreadSheet
{
public:
    enum SheetType
    {
        EWorksheet = 0,
        EChartSheet = 1
    };
    // Iterators stay valid while no cell is added or removed.
    typedef CellStore CellMap;
    typedef CellMap::iterator iterator;
    typedef CellMap::const_iterator const_iterator;

    virtual ~ISpreadSheet() {}

    virtual int GetNumRows() const = 0;
    virtual int GetNumCols() const = 0;
    virtual CWorkbook& Workbook() = 0;
    virtual const CWorkbook& Workbook() const = 0;
    virtual const CsString& Name() const = 0;
    virtual int DefaultColumnWidth() const = 0;
    virtual int DefaultRowHeight() const = 0;
    virtual TRowColRuns& Columns() = 0;
    virtual const TRowColRuns& Columns() const = 0;
    virtual TRowColRuns& Rows() = 0;
    virtual const TRowColRuns& Rows() const = 0;
    virtual bool UndefinedRowsHidden() const = 0;
    virtual void SetUndefinedRowsHidden(bool hidden) = 0;
    // Whether the sheet's tab is shown: 0 visible, 1 hidden, 2 very hidden
    // (shown again only by a macro), as the file said.
    virtual uint32_t VisibilityState() const = 0;
    virtual void SetVisibilityState(uint32_t state) = 0;
    virtual bool IsCellEmpty(int row, int col) const = 0;
    virtual bool GetCellCopy(TCell& cell) const = 0;
    virtual void ResetL(int rows, int cols) = 0;
    virtual void SetNameL(const CsString& name) = 0;
    virtual void SetDefaultColumnWidth(int width) = 0;
    virtual void SetDefaultRowHeight(int height) = 0;
    virtual void SetCellL(const TCell& cell) = 0;
    // SetCellL for each of count cells in turn; cells in key order past the
    // last stored one (a file's) go in without a search each.
    virtual void SetCellsL(const TCell* cells, size_t count) = 0;
    virtual void ClearCellL(const TCell& cell) = 0;
    virtual int GetNumNonEmptyRows() const = 0;
    virtual int GetNumNonEmptyCols() const = 0;
    virtual TCellRef GetTopLeftCell() const = 0;
    virtual void SetTopLeftCell(const TCellRef& ref) = 0;
    virtual void SetActiveCell(const TCellRef& ref) = 0;
    virtual void SetActiveCellAndMarkPresDirty(const TCellRef& ref) = 0;
    virtual TCellRef GetActiveCell() const = 0;
    virtual bool IsPresentationModified() const = 0;
    virtual void SetNumCopiedRows(int n) = 0;
    virtual void SetNumCopiedCols(int n) = 0;
    virtual void SetClipboardDataOffset(const TCellRef& ref) = 0;
    virtual int GetNumCopiedRows() const = 0;
    virtual int GetNumCopiedCols() const = 0;
    virtual TCellRef GetClipboardDataOffset() const = 0;
    virtual iterator begin() = 0;
    virtual iterator end() = 0;
    virtual const_iterator begin() const = 0;
    virtual const_iterator end() const = 0;
    // The first stored cell whose key is key or above.
    virtual const_iterator LowerBound(int key) const = 0;
    // The same among the cells at or after from: cheaper when a walk skips
    // ahead a little.
    virtual const_iterator LowerBound(int key, const_iterator from) const = 0;
    virtual int GetCellCount() const = 0;
    virtual TCellRef GetFreezePanePosition() const = 0;
    virtual TPane GetFreezePane() const = 0;
    virtual void SetFreezePane(const TPane& pane) = 0;
    virtual TSelection* GetSelection(TPane::TPaneType type) const = 0;
    virtual void SetSelection(TPane::TPaneType type, TSelection* selection) = 0;
    virtual SheetType GetSheetType() const = 0;
    virtual void SetSheetType(SheetType type) = 0;
    virtual TB_Charts& Charts() = 0;
    virtual OpaqueFilterData* GetOpaqueFilterData(int id) = 0;
    virtual const OpaqueFilterData* GetOpaqueFilterData(int id) const = 0;
    virtual void SetOpaqueFilterData(OpaqueFilterData* data) = 0;
    // The filter's record given up to the caller (null when none); the
    // sheet holds none after it.
    virtual OpaqueFilterData* ReleaseOpaqueFilterData() = 0;
    // The filter's record whatever filter stored it (null when none).
    virtual const OpaqueFilterData* KeptFilterData() const = 0;
    // The merged cells and page layout as the file read gave them.
    virtual SheetFeatures& Features() = 0;
    virtual const SheetFeatures& Features() const = 0;
    virtual bool CanInsertRow() const = 0;
    virtual bool CanInsertColumn() const = 0;
    virtual bool IsSheetSelected() const = 0;
    virtual void SetSheetSelected(bool selected) = 0;
};

// The first stored cell at or after it whose key is key or above (end is
// the sheet's end). A walk that skips the cells of a row outside its block
// mostly finds the next one a few cells on, so it steps there; farther cells
// are searched for.
inline ISpreadSheet::const_iterator SkipTo(const ISpreadSheet& sheet, ISpreadSheet::const_iterator it,
                                           ISpreadSheet::const_iterator end, int key)
{
    for (int step = 0; step < 16; ++step, ++it)
        if (it == end || it->first >= key)
            return it;
    return sheet.LowerBound(key, it);
}

// Calls f(const TCell&) for every stored cell inside the block (clipped to
// the sheet), row by row, each row left to right. Rows and stretches of a row
// outside the block are skipped with one lookup each, so a whole column
// costs what its stored cells cost. f must not add or remove cells.
template <class F>
void ForEachStoredCellIn(const ISpreadSheet& sheet, const TCellRange& block, F f)
{
    if (block.IsEmpty())
        return;
    const int top = block.topLeft.row, left = block.topLeft.col;
    const int bottom = block.bottomRight.row > kMaxRow ? kMaxRow : block.bottomRight.row;
    const int right = block.bottomRight.col > kMaxCol ? kMaxCol : block.bottomRight.col;
    if (top > bottom || left > right)
        return;
    const ISpreadSheet::const_iterator end = sheet.end();
    ISpreadSheet::const_iterator it = sheet.LowerBound(TCell::MakeKey(top, left));
    while (it != end)
    {
        const int row = (it->first >> 8) & 0xFFFF, col = it->first & 0xFF;
        if (row > bottom)
            break;
        if (col < left)
            it = SkipTo(sheet, it, end, TCell::MakeKey(row, left));
        else if (col > right)
        {
            if (row == kMaxRow)
                break;
            it = SkipTo(sheet, it, end, TCell::MakeKey(row + 1, left));
        }
        else
        {
            f(it->second);
            ++it;
        }
    }
}

} // namespace TB_Engine
} // namespace ORX

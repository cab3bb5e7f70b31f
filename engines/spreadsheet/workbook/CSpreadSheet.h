/*
 * Implements ISpreadSheet over a map of cells, with simple accessors for view state, clipboard
 * figures and defaults around it. Cell changes go through SetCellL, SetCellsL and ClearCellL,
 * which keep the map, the column counts and the highest used row and column in step. The non-empty
 * sizes and the insert checks are computed from those limits, without a walk over the cells. A
 * sheet refers to its workbook but does not own it, while selections, filter data and charts
 * belong to the sheet.
 */
#pragma once
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {

// The worksheet. It has no rows or columns until ResetL dimensions it.
class CSpreadSheet : public ISpreadSheet
{
public:
    // The caller owns the sheet returned.
    static CSpreadSheet* NewL(CWorkbook& workbook, SheetType type);
    CSpreadSheet(CWorkbook& workbook, SheetType type);
    // A copy would share the owned raw pointers, and both sheets would delete them.
    CSpreadSheet(const CSpreadSheet&) = delete;
    CSpreadSheet& operator=(const CSpreadSheet&) = delete;
    ~CSpreadSheet() override;

    int GetNumRows() const override { return m_numRows; }
    int GetNumCols() const override { return m_numCols; }
    CWorkbook& Workbook() override { return m_workbook; }
    const CWorkbook& Workbook() const override { return m_workbook; }
    const CsString& Name() const override { return m_name; }
    int DefaultColumnWidth() const override { return m_defaultColumnWidth; }
    int DefaultRowHeight() const override { return m_defaultRowHeight; }
    TRowColRuns& Columns() override { return m_columns; }
    const TRowColRuns& Columns() const override { return m_columns; }
    TRowColRuns& Rows() override { return m_rows; }
    const TRowColRuns& Rows() const override { return m_rows; }
    bool UndefinedRowsHidden() const override { return m_undefinedRowsHidden; }
    void SetUndefinedRowsHidden(bool hidden) override { m_undefinedRowsHidden = hidden; }
    uint32_t VisibilityState() const override { return m_visibilityState; }
    // States 0 to 2 are kept; a larger one, such as 3, is stored as 0.
    void SetVisibilityState(uint32_t state) override { m_visibilityState = state <= 2 ? state : 0; }
    // 22545 for a position outside the sheet.
    bool IsCellEmpty(int row, int col) const override;
    bool GetCellCopy(TCell& cell) const override;
    void ResetL(int rows, int cols) override;
    // Stores the name unchecked; CWorkbook tests length, characters and uniqueness before it calls
    // this.
    void SetNameL(const CsString& name) override { m_name = name; }
    void SetDefaultColumnWidth(int width) override { m_defaultColumnWidth = width; }
    void SetDefaultRowHeight(int height) override { m_defaultRowHeight = height; }
    void SetCellL(const TCell& cell) override;
    void SetCellsL(const TCell* cells, size_t count) override;
    void ClearCellL(const TCell& cell) override;
    // The highest used index plus one, so a sheet without cells still reports 1 here and for
    // columns.
    int GetNumNonEmptyRows() const override { return m_maxRow + 1; }
    int GetNumNonEmptyCols() const override { return m_maxCol + 1; }
    TCellRef GetTopLeftCell() const override { return m_topLeftCell; }
    void SetTopLeftCell(const TCellRef& ref) override { m_topLeftCell = ref; }
    // Leaves the presentation flag alone, unlike SetActiveCellAndMarkPresDirty.
    void SetActiveCell(const TCellRef& ref) override { m_activeCell = ref; }
    void SetActiveCellAndMarkPresDirty(const TCellRef& ref) override;
    TCellRef GetActiveCell() const override { return m_activeCell; }
    bool IsPresentationModified() const override { return m_presentationModified; }
    void SetNumCopiedRows(int n) override { m_numCopiedRows = n; }
    void SetNumCopiedCols(int n) override { m_numCopiedCols = n; }
    void SetClipboardDataOffset(const TCellRef& ref) override { m_clipboardDataOffset = ref; }
    int GetNumCopiedRows() const override { return m_numCopiedRows; }
    int GetNumCopiedCols() const override { return m_numCopiedCols; }
    TCellRef GetClipboardDataOffset() const override { return m_clipboardDataOffset; }
    iterator begin() override { return m_cells.begin(); }
    iterator end() override { return m_cells.end(); }
    const_iterator begin() const override { return m_cells.begin(); }
    const_iterator end() const override { return m_cells.end(); }
    const_iterator LowerBound(int key) const override { return m_cells.lower_bound(key); }
    const_iterator LowerBound(int key, const_iterator from) const override { return m_cells.lower_bound(key, from); }
    int GetCellCount() const override { return static_cast<int>(m_cells.size()); }
    TCellRef GetFreezePanePosition() const override;
    TPane GetFreezePane() const override { return m_freezePane; }
    void SetFreezePane(const TPane& pane) override { m_freezePane = pane; }
    TSelection* GetSelection(TPane::TPaneType type) const override;
    void SetSelection(TPane::TPaneType type, TSelection* selection) override;
    SheetType GetSheetType() const override { return m_sheetType; }
    void SetSheetType(SheetType type) override { m_sheetType = type; }
    TB_Charts& Charts() override;
    OpaqueFilterData* GetOpaqueFilterData(int id) override;
    const OpaqueFilterData* GetOpaqueFilterData(int id) const override;
    void SetOpaqueFilterData(OpaqueFilterData* data) override;
    OpaqueFilterData* ReleaseOpaqueFilterData() override;
    // Gives the data whatever its id; it stays owned by the sheet.
    const OpaqueFilterData* KeptFilterData() const override { return m_opaqueFilterData; }
    SheetFeatures& Features() override { return m_features; }
    const SheetFeatures& Features() const override { return m_features; }
    // Inserting needs a free last row. In a sheet of 10 rows, a cell in row 8 gives 9 < 10 and
    // allows it; one in row 9 gives 10 < 10 and does not.
    bool CanInsertRow() const override { return GetNumNonEmptyRows() < GetNumRows(); }
    bool CanInsertColumn() const override { return GetNumNonEmptyCols() < GetNumCols(); }
    bool IsSheetSelected() const override { return m_sheetSelected; }
    void SetSheetSelected(bool selected) override { m_sheetSelected = selected; }

    // Whether any stored cell lies in the row or column.
    bool RowHasContent(int row) const;
    // False for a column outside 0 to kMaxCol, which also keeps the count array from being read
    // out of bounds.
    bool ColumnHasContent(int col) const;

private:
    // Empties the sheet's cells, selections and size; never throws.
    void release();

    // Not owned; the workbook has to outlive any use of it through the sheet.
    CWorkbook& m_workbook;
    SheetType m_sheetType;
    // The size given to ResetL. SetCellL checks keys against kMaxRow and kMaxCol, not against this
    // size.
    int m_numRows;
    int m_numCols;
    TCellRef m_topLeftCell;
    TCellRef m_activeCell;
    // Set when SetActiveCellAndMarkPresDirty moves the active cell; no method of this class clears
    // it.
    bool m_presentationModified;
    CsString m_name;
    int m_defaultColumnWidth;
    int m_defaultRowHeight;
    CellMap m_cells;
    TRowColRuns m_columns;
    TRowColRuns m_rows;
    // Zero-based, and 0 both for an empty sheet and for one whose cells all lie in row 0;
    // RowHasContent tells them apart. The same holds for m_maxCol and columns.
    int m_maxRow;
    int m_maxCol;
    // How many stored cells each column holds: finding the new highest
    // column after a clear needs no walk over the cells.
    int32_t m_cellsInColumn[kMaxCol + 1];
    int m_numCopiedRows;
    int m_numCopiedCols;
    TCellRef m_clipboardDataOffset;
    bool m_undefinedRowsHidden;
    uint32_t m_visibilityState = 0;
    TPane m_freezePane;
    // Indexed by pane type 0 to 3; owned, and null where a pane has no selection.
    TSelection* m_selections[4];
    OpaqueFilterData* m_opaqueFilterData;
    SheetFeatures m_features;
    bool m_sheetSelected;
    // Null until Charts() is first called; owned.
    TB_Charts* m_charts;
};

} // namespace TB_Engine
} // namespace ORX

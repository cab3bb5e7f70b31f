/*
 * Keeps a sheet's cells in one map ordered by row and then column, with per-column counts and the
 * highest used row and column beside it. SetCellL, SetCellsL and ClearCellL change the map and
 * these figures together, so a new path that touches m_cells has to do the same. An empty record
 * sent to be stored ends as a clear. ResetL and the destructor drop everything through release().
 * Selections, filter data and charts are raw pointers the sheet owns, freed on replacement or
 * destruction.
 */
#include "engines/spreadsheet/workbook/CSpreadSheet.h"

#include <algorithm>
#include <iterator>

#include "engines/spreadsheet/workbook/TB_Charts.h"

namespace ORX {
namespace TB_Engine {

CSpreadSheet* CSpreadSheet::NewL(CWorkbook& workbook, SheetType type)
{
    return new CSpreadSheet(workbook, type);
}

CSpreadSheet::CSpreadSheet(CWorkbook& workbook, SheetType type)
    : m_workbook(workbook), m_sheetType(type), m_numRows(0), m_numCols(0), m_topLeftCell(0, 0),
      m_activeCell(0, 0), m_presentationModified(false), m_defaultColumnWidth(720), m_defaultRowHeight(240),
      m_maxRow(0), m_maxCol(0), m_numCopiedRows(0), m_numCopiedCols(0), m_clipboardDataOffset(-1, -1),
      m_undefinedRowsHidden(false), m_selections{nullptr, nullptr, nullptr, nullptr}, m_opaqueFilterData(nullptr),
      m_sheetSelected(false), m_charts(nullptr)
{
    // The array has no entry in the initializer list, and the first ++ or -- would otherwise read
    // an undefined count.
    std::fill(std::begin(m_cellsInColumn), std::end(m_cellsInColumn), 0);
}

CSpreadSheet::~CSpreadSheet()
{
    delete m_opaqueFilterData;
    release();
    delete m_charts;
}

bool CSpreadSheet::IsCellEmpty(int row, int col) const
{
    CheckCellPosition(row, col);
    return !m_cells.find(TCell::MakeKey(row, col));
}

// Reads only the key of the cell passed in. A hit overwrites the whole cell; a miss leaves it as
// the caller set it.
bool CSpreadSheet::GetCellCopy(TCell& cell) const
{
    const TCell* stored = m_cells.find(cell.key);
    if (!stored)
        return false;
    cell = *stored;
    return true;
}

void CSpreadSheet::ResetL(int rows, int cols)
{
    m_columns.Clear();
    // release() zeroes the size, so the new one has to be stored after it.
    release();
    m_numRows = rows;
    m_numCols = cols;
}

void CSpreadSheet::release()
{
    // The destructor calls this too, and an exception leaving a destructor would end the program.
    try
    {
        m_numRows = 0;
        m_numCols = 0;
        m_maxRow = 0;
        m_maxCol = 0;
        m_topLeftCell = TCellRef(0, 0);
        for (TSelection*& selection : m_selections)
        {
            delete selection;
            // Without the null, the destructor's release() after a ResetL would delete the same
            // selection again.
            selection = nullptr;
        }
        m_cells.clear();
        std::fill(std::begin(m_cellsInColumn), std::end(m_cellsInColumn), 0);
    }
    catch (...)
    {
    }
}

void CSpreadSheet::SetCellL(const TCell& cell)
{
    // A key made outside TCell's constructor could name no cell of the sheet.
    if (cell.key < 0 || cell.key > TCell::MakeKey(kMaxRow, kMaxCol))
        throw CsException(22545);
    if (cell.IsEmptyRecord())
    {
        ClearCellL(cell);
        return;
    }
    // True stands for a new key. Counting an overwrite as well would leave the column looking
    // occupied after its cell is cleared.
    if (m_cells.insert_or_assign(cell))
        ++m_cellsInColumn[cell.Col()];
    if (cell.Row() > m_maxRow)
        m_maxRow = cell.Row();
    if (cell.Col() > m_maxCol)
        m_maxCol = cell.Col();
}

// The first loop only checks, so the fallback starts with nothing stored. With 40 as the last key,
// 41, 45, 50 are appended together; 41, 45, 45 go one by one and the later 45 wins.
void CSpreadSheet::SetCellsL(const TCell* cells, size_t count)
{
    // Keys that ascend from past the last stored one, none of them an empty
    // record (which SetCellL would clear): the cells are appended together.
    int previous = m_cells.empty() ? -1 : m_cells.lastKey();
    for (size_t i = 0; i < count; ++i)
    {
        const int key = cells[i].key;
        if (key <= previous || key > TCell::MakeKey(kMaxRow, kMaxCol) || cells[i].IsEmptyRecord())
        {
            for (size_t j = 0; j < count; ++j)
                SetCellL(cells[j]);
            return;
        }
        previous = key;
    }
    // The counts and limits follow the cells stored, on failure too.
    struct Note
    {
        CSpreadSheet& sheet;
        const TCell* cells;
        size_t before;
        ~Note()
        {
            // The cells that got in are the front of the batch, so the growth in size tells which
            // ones to count.
            const size_t stored = sheet.m_cells.size() - before;
            if (stored == 0)
                return;
            int maxCol = sheet.m_maxCol;
            for (size_t i = 0; i < stored; ++i)
            {
                const int col = cells[i].Col();
                ++sheet.m_cellsInColumn[col];
                maxCol = std::max(maxCol, col);
            }
            sheet.m_maxCol = maxCol;
            // Rows ascend with the keys.
            sheet.m_maxRow = std::max(sheet.m_maxRow, cells[stored - 1].Row());
        }
    } note{*this, cells, m_cells.size()};
    m_cells.append(cells, count);
}

void CSpreadSheet::ClearCellL(const TCell& cell)
{
    // Nothing was stored under the key, so the counts must not move.
    if (!m_cells.erase(cell.key))
        return;
    --m_cellsInColumn[cell.Col()];

    const int row = cell.Row();
    if (row == m_maxRow && !RowHasContent(row))
    {
        // No row above maxRow holds a cell, so the highest remaining key
        // carries the new highest row.
        m_maxRow = m_cells.empty() ? 0 : std::prev(m_cells.end())->second.Row();
    }
    const int col = cell.Col();
    if (col == m_maxCol && !ColumnHasContent(col))
    {
        // The highest column still holding a cell; 0 when none.
        int highest = col;
        // With cells in columns 2 and 5, clearing the last one in 5 steps down over 4 and 3 and
        // stops at 2.
        while (highest > 0 && m_cellsInColumn[highest] == 0)
            --highest;
        m_maxCol = highest;
    }
}

bool CSpreadSheet::RowHasContent(int row) const
{
    if (row < 0 || row > kMaxRow)
        return false;
    // The first key at or after the row's column 0 lies in this row exactly when the row holds a
    // cell.
    const const_iterator first = m_cells.lower_bound(TCell::MakeKey(row, 0));
    return first != m_cells.end() && first->second.Row() == row;
}

bool CSpreadSheet::ColumnHasContent(int col) const
{
    return col >= 0 && col <= kMaxCol && m_cellsInColumn[col] > 0;
}

void CSpreadSheet::SetActiveCellAndMarkPresDirty(const TCellRef& ref)
{
    if (ref == m_activeCell)
        return;
    m_activeCell = ref;
    m_presentationModified = true;
}

TCellRef CSpreadSheet::GetFreezePanePosition() const
{
    // A split counts from the top left cell: ySplit 3 with top row 10 gives row 13. A negative
    // split is returned unshifted.
    TCellRef pos(m_freezePane.ySplit, m_freezePane.xSplit);
    if (m_freezePane.ySplit >= 0)
        pos.row += m_topLeftCell.row;
    if (m_freezePane.xSplit >= 0)
        pos.col += m_topLeftCell.col;
    return pos;
}

TSelection* CSpreadSheet::GetSelection(TPane::TPaneType type) const
{
    if (type < 0 || type > 3)
        return nullptr;
    return m_selections[type];
}

void CSpreadSheet::SetSelection(TPane::TPaneType type, TSelection* selection)
{
    if (type < 0 || type > 3)
    {
        // Nothing is stored; the sheet was handed the selection all the same.
        delete selection;
        return;
    }
    // Handing in the selection already held must not free it.
    if (m_selections[type] != selection)
        delete m_selections[type];
    m_selections[type] = selection;
}

TB_Charts& CSpreadSheet::Charts()
{
    if (!m_charts)
        m_charts = new TB_Charts();
    return *m_charts;
}

OpaqueFilterData* CSpreadSheet::GetOpaqueFilterData(int id)
{
    return m_opaqueFilterData && m_opaqueFilterData->id == id ? m_opaqueFilterData : nullptr;
}

const OpaqueFilterData* CSpreadSheet::GetOpaqueFilterData(int id) const
{
    return m_opaqueFilterData && m_opaqueFilterData->id == id ? m_opaqueFilterData : nullptr;
}

void CSpreadSheet::SetOpaqueFilterData(OpaqueFilterData* data)
{
    if (data != m_opaqueFilterData)
        delete m_opaqueFilterData;
    m_opaqueFilterData = data;
}

OpaqueFilterData* CSpreadSheet::ReleaseOpaqueFilterData()
{
    // Ownership passes to the caller; the null keeps the destructor from deleting it.
    OpaqueFilterData* const data = m_opaqueFilterData;
    m_opaqueFilterData = nullptr;
    return data;
}

} // namespace TB_Engine
} // namespace ORX

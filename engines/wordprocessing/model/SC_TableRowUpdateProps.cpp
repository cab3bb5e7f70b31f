/*
 * Applies recorded merge-flag changes to a copy of a row's properties. The row change clones the
 * row, then passes each listed cell's descriptor to the cell change, which writes just the flags
 * marked as set.
 */
#include "engines/wordprocessing/model/SC_TableRowUpdateProps.h"

#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"

namespace ORX {
namespace SCEngine {

void SC_TableCellUpdateProps::ApplyTo(SC_TableCellDescriptor& cell) const
{
    if (m_flags & kFirstInSetOfVerticallyMergedCells)
        cell.SetIsFirstInSetOfVerticallyMergedCells(m_firstInSet);
    if (m_flags & kVerticallyMergedCell)
        cell.SetIsVerticallyMergedCell(m_merged);
}

void SC_TableRowUpdateProps::SetCellProps(const ChVector<CellChange>& cells)
{
    // An empty list still raises the flag; ApplyTo then returns a plain clone.
    m_cells = cells;
    m_flags |= kCellChanges;
}

ORX::Smart_ptr<SC_TableProperties> SC_TableRowUpdateProps::ApplyTo(const SC_TableProperties& row) const
{
    ORX::Smart_ptr<SC_TableProperties> changed(row.Clone());
    if (m_flags & kCellChanges)
        for (uint32_t i = 0; i < m_cells.m_count; ++i)
        {
            const CellChange& change = m_cells[i];
            // A cell index from the model names a cell of at most 255.
            if (change.first > 0xFF)
                continue;
            // In a 3-cell row, a change for index 5 appends cells until there are 6, all in the
            // clone.
            ORX::Smart_ptr<SC_TableCellDescriptor> cell =
                changed->getTableCellDescriptorPtr(static_cast<uint8_t>(change.first));
            change.second.ApplyTo(*cell);
        }
    return changed;
}

} // namespace SCEngine
} // namespace ORX

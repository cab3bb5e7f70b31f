/*
 * Repairs the cell properties of the two rows that meet where rows were removed. The call operator
 * finds the row ending just before the offset and the one now starting at it, and each goes
 * through UpdateTableProps: the row's changed cells are gathered into one record and sent as a row
 * command, then its cells get commands carrying the row's descriptors. It relies on the removal
 * having been done already, because both rows are looked up at offsets after it.
 */
#include "engines/wordprocessing/operations/SC_RowsDelUpdater.h"

#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"
#include "engines/wordprocessing/model/SC_TableCellUpdateProps.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "engines/wordprocessing/model/SC_TableRowUpdateProps.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_TableUtils.h"
#include "engines/wordprocessing/undo/SC_PropertyCommands.h"
#include "engines/wordprocessing/undo/SC_TransactionManager.h"
#include "formats/word/WrdTableProperties.h"

namespace ORX {
namespace SCEngine {

void SC_DeleteRows_TablePropsUpdater::operator()(Scribent_DOM& document, Story_t story, uint32_t offset,
                                                 uint16_t level) const
{
    ORX::Smart_ptr<SC_TableRow> above;
    // At offset 0 nothing lies above, and offset - 1 would wrap.
    if (offset > 0)
        above = SC_TableUtils::GetTableRow(document, story, offset - 1, level);
    // The removed text is gone, so what followed it now starts at offset itself. A null row, as at
    // a level of 0 or where the table has ended, is skipped.
    ORX::Smart_ptr<SC_TableRow> below = SC_TableUtils::GetTableRow(document, story, offset, level);
    if (above)
        UpdateTableProps(document, story, above, SC_RowsDelCellUpdPropsRetriever::kRowAboveRemoval);
    if (below)
        UpdateTableProps(document, story, below, SC_RowsDelCellUpdPropsRetriever::kRowBelowRemoval);
}

void SC_DeleteRows_TablePropsUpdater::UpdateTableProps(Scribent_DOM& document, Story_t story,
                                                       const ORX::Smart_ptr<SC_TableRow>& row,
                                                       RowPositionEnum position)
{
    // The row command has to come first: UpdateCellProps reads the descriptors back from the row's
    // properties. A row that needs no change leaves its cells alone too.
    if (UpdateRowProps(document, story, row, position))
        UpdateCellProps(document, story, row);
}

bool SC_DeleteRows_TablePropsUpdater::UpdateRowProps(Scribent_DOM& document, Story_t story,
                                                     const ORX::Smart_ptr<SC_TableRow>& row, RowPositionEnum position)
{
    SC_TableRowUpdateProps record;
    if (!GetRowUpdateProps(document, story, *row, position, record))
        return false;
    document.GetTransactionManager().AddCommand(
        ORX::Smart_ptr<SC_Command>(new SC_UpdateTableRowPropsCommand(story, record, row)));
    return true;
}

bool SC_DeleteRows_TablePropsUpdater::GetRowUpdateProps(Scribent_DOM& document, Story_t story, const SC_TableRow& row,
                                                        RowPositionEnum position, SC_TableRowUpdateProps& out)
{
    const SC_TableProperties* properties = SC_TablePropsRetriever::GetProperties(document, story, row);
    // A row without properties counts as having no cells, so the result is false and no command is
    // added.
    const uint16_t n = properties ? properties->getNumCellsInRow() : 0;
    // The row above the removal has its new neighbour below it.
    const uint32_t direction = position == SC_RowsDelCellUpdPropsRetriever::kRowAboveRemoval ? 1 : 0;
    ChVector<SC_TableRowUpdateProps::CellChange> changes(10);
    for (uint16_t i = 0; i < n; ++i)
    {
        SC_TableCellUpdateProps cell;
        // Only cells that must change enter the record, each with its index; a row of four cells
        // may yield a single entry for cell 2.
        if (SC_RowsDelCellUpdPropsRetriever::GetUpdPropsToComplyWithNewNeighbor(document, story, row, i, direction,
                                                                                cell))
            changes.push_back(SC_TableRowUpdateProps::CellChange(i, cell));
    }
    out.SetCellProps(changes);
    return changes.m_count > 0;
}

void SC_DeleteRows_TablePropsUpdater::UpdateCellProps(Scribent_DOM& document, Story_t story,
                                                      const ORX::Smart_ptr<SC_TableRow>& row)
{
    // Fetched afresh instead of handed down from GetRowUpdateProps, so that the descriptors
    // include what the row command changed.
    const SC_TableProperties* properties = SC_TablePropsRetriever::GetProperties(document, story, *row);
    if (!properties)
        return;
    const uint16_t n = properties->getNumCellsInRow();
    // Goes over the whole row, not just the changed indexes, giving one command for each cell
    // found.
    for (uint16_t i = 0; i < n; ++i)
    {
        ORX::Smart_ptr<SC_TableCell> cell = SC_TableUtils::GetCellInRowByIndex(document, story, *row, i);
        if (!cell)
            continue;
        // A wrapper over the row's own Word descriptor of that cell, which the
        // row's shared properties keep alive; the cell only reads it.
        const WrdTableCellDescriptor& word = properties->getVeltrixObject()->getTableCellDescriptor(i);
        ORX::Smart_ptr<SC_TableCellDescriptor> descriptor(new SC_TableCellDescriptor(
            const_cast<WrdTableCellDescriptor*>(&word), static_cast<uint8_t>(i), false));
        document.GetTransactionManager().AddCommand(
            ORX::Smart_ptr<SC_Command>(new SC_UpdateTableCellPropsCommand(story, descriptor, cell)));
    }
}

} // namespace SCEngine
} // namespace ORX

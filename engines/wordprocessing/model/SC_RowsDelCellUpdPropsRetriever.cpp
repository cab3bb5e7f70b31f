/*
 * Decides how a cell's vertical-merge flags must change after rows beside it are gone. It compares
 * the cell's flags with those of the aligned cell above or below as the document stands at the
 * call, so the rows must be removed first. The caller's update object is written only when the
 * answer is true.
 */
#include "engines/wordprocessing/model/SC_RowsDelCellUpdPropsRetriever.h"

#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/SC_TableCellUpdateProps.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "engines/wordprocessing/operations/SC_TableUtils.h"
#include "formats/word/WrdTableProperties.h"

namespace ORX {
namespace SCEngine {

namespace {

// merged alone marks a cell that continues the one above; with first as well, the cell starts the
// merge. Both stay false for a row without properties or a cell index past its end.
struct MergeFlags
{
    bool merged = false;
    bool first = false;
};

// The merge flags of cell i of a row, from the row's table properties.
MergeFlags flagsOf(Scribent_DOM& document, Story_t story, const SC_TableRow& row, uint32_t i)
{
    MergeFlags flags;
    const SC_TableProperties* properties = SC_TablePropsRetriever::GetProperties(document, story, row);
    if (!properties || i >= properties->getNumCellsInRow())
        return flags;
    const WrdTableCellDescriptor& cell = properties->getVeltrixObject()->getTableCellDescriptor(static_cast<uint16_t>(i));
    flags.merged = cell.getIsVerticallyMergedCell() != 0;
    flags.first = cell.getIsFirstInSetOfVerticallyMergedCells() != 0;
    return flags;
}

// The aligned cell of the row above (or below), when there is one.
bool aligned(Scribent_DOM& document, Story_t story, const SC_TableRow& row, uint32_t i, bool above, MergeFlags& out)
{
    // Receives the aligned cell's place in its own row, which need not be i.
    uint32_t index = 0;
    if (!SC_TableUtils::GetVertAlignedNeighborCell(document, story, row, i, above, index))
        return false;
    const uint16_t level = SC_TableUtils::GetTableRowNestingLevel(document, story, row);
    // Looking up by nesting level keeps a nested or enclosing table's row from being taken. The
    // offset before the row's anchor is used only once an aligned cell above was found.
    ORX::Smart_ptr<SC_TableRow> neighbour =
        above ? SC_TableUtils::GetTableRow(document, story, row.Anchor() - 1, level)
              : SC_TableUtils::GetTableRow(document, story, row.EndPos(), level);
    if (!neighbour)
        return false;
    out = flagsOf(document, story, *neighbour, index);
    return true;
}

bool clearBoth(SC_TableCellUpdateProps& out)
{
    out.SetIsFirstInSetOfVerticallyMergedCells(false);
    out.SetIsVerticallyMergedCell(false);
    return true;
}

} // namespace

// Any direction other than 1 is handled as 0.
bool SC_RowsDelCellUpdPropsRetriever::GetUpdPropsToComplyWithNewNeighbor(Scribent_DOM& document, Story_t story,
                                                                         const SC_TableRow& row, uint32_t i,
                                                                         uint32_t direction,
                                                                         SC_TableCellUpdateProps& out)
{
    const MergeFlags d = flagsOf(document, story, row, i);
    MergeFlags neighbour;
    if (direction == 1)
    {
        // A merge that started here and no longer continues below ends.
        if (!d.first)
            return false;
        // A cell below that is first begins a merge of its own, so it does not continue this one.
        if (!aligned(document, story, row, i, false, neighbour) || !neighbour.merged || neighbour.first)
            return clearBoth(out);
        return false;
    }
    if (!d.merged)
        return false;
    if (aligned(document, story, row, i, true, neighbour) && neighbour.merged)
        return false;
    // Nothing above continues into this cell.
    if (aligned(document, story, row, i, false, neighbour) && neighbour.merged)
    {
        if (d.first)
            return false; // already starts the merge that goes on below
        // When a merge over three rows loses its top row, the second row's cell has merged alone,
        // finds no merge above and a merged cell below, and so becomes the new start.
        out.SetIsFirstInSetOfVerticallyMergedCells(true);
        return true;
    }
    // With no merged cell on either side the cell stands alone; first is written only if it was
    // set.
    if (d.first)
        out.SetIsFirstInSetOfVerticallyMergedCells(false);
    out.SetIsVerticallyMergedCell(false);
    return true;
}

} // namespace SCEngine
} // namespace ORX

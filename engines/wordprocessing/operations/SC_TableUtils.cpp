/*
 * Answers questions about table structure from a story's cell and row lists: how deep an offset is
 * nested, which row or cell holds it at a level, and which cell of a neighbouring row lines up
 * with a given one. Levels count from 1 for the outermost table, and 0 means outside any table or
 * not found. Most lookups collect the rows or cells around an offset, outermost first, and use
 * level - 1 as the index. Nothing here adds commands.
 */
#include "engines/wordprocessing/operations/SC_TableUtils.h"

#include <vector>

#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "formats/word/WrdParagraphProperties.h"

namespace ORX {
namespace SCEngine {

namespace {

std::vector<ORX::Smart_ptr<SC_TableCell>> cellsAt(Scribent_DOM& document, Story_t story, uint32_t offset)
{
    std::vector<ORX::Smart_ptr<SC_TableCell>> cells;
    cells.reserve(10);
    document.GetStory(story).TableCellList().GetAllCellsFromTextOffset(offset, cells);
    return cells;
}

std::vector<ORX::Smart_ptr<SC_TableRow>> rowsAt(Scribent_DOM& document, Story_t story, uint32_t offset)
{
    std::vector<ORX::Smart_ptr<SC_TableRow>> rows;
    rows.reserve(10);
    document.GetStory(story).TableRowList().GetAllRowsFromTextOffset(offset, rows);
    return rows;
}

uint16_t cellCount(Scribent_DOM& document, Story_t story, const SC_TableRow& row)
{
    const SC_TableProperties* properties = SC_TablePropsRetriever::GetProperties(document, story, row);
    return properties ? properties->getNumCellsInRow() : 0;
}

} // namespace

uint16_t SC_TableUtils::GetTableNestingLevel(Scribent_DOM& document, Story_t story, uint32_t offset)
{
    // Each enclosing cell is one level, so the number of cells around the offset is the depth.
    return static_cast<uint16_t>(cellsAt(document, story, offset).size());
}

uint16_t SC_TableUtils::GetTableRowNestingLevel(Scribent_DOM& document, Story_t story, const SC_TableRow& row)
{
    const std::vector<ORX::Smart_ptr<SC_TableRow>> rows = rowsAt(document, story, row.Anchor());
    // The anchor alone is not enough, since a nested row can start where its outer row does. With
    // rows of 40 and 12 characters both anchored at 10, the length tells them apart and the
    // shorter one gets level 2.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->Anchor() == row.Anchor() && rows[i]->NumChars() == row.NumChars())
            return static_cast<uint16_t>(i + 1);
    return 0;
}

ORX::Smart_ptr<SC_TableRow> SC_TableUtils::GetTableRow(Scribent_DOM& document, Story_t story, uint32_t offset,
                                                       uint16_t level)
{
    // Without this test level - 1 would wrap and index far outside the vector.
    if (level == 0)
        return ORX::Smart_ptr<SC_TableRow>();
    const std::vector<ORX::Smart_ptr<SC_TableRow>> rows = rowsAt(document, story, offset);
    return level <= rows.size() ? rows[level - 1] : ORX::Smart_ptr<SC_TableRow>();
}

ORX::Smart_ptr<SC_TableCell> SC_TableUtils::GetTableCell(Scribent_DOM& document, Story_t story, uint32_t offset,
                                                         uint16_t level)
{
    if (level == 0)
        return ORX::Smart_ptr<SC_TableCell>();
    const std::vector<ORX::Smart_ptr<SC_TableCell>> cells = cellsAt(document, story, offset);
    return level <= cells.size() ? cells[level - 1] : ORX::Smart_ptr<SC_TableCell>();
}

ORX::Smart_ptr<SC_TableCell> SC_TableUtils::GetCellInRowByIndex(Scribent_DOM& document, Story_t story,
                                                                const SC_TableRow& row, uint32_t index)
{
    if (index >= cellCount(document, story, row))
        return ORX::Smart_ptr<SC_TableCell>();
    const uint16_t level = GetTableRowNestingLevel(document, story, row);
    if (level == 0)
        return ORX::Smart_ptr<SC_TableCell>();
    // Cells are ordered by anchor, an enclosing cell before what it holds:
    // walking them with a stack of the open ones gives each cell's level.
    SC_TableCellList& list = document.GetStory(story).TableCellList();
    std::vector<const SC_BaseRun*> open;
    open.reserve(10);
    SC_BaseRunList::iterator it = list.GetRunIterNearTextOffset(row.Anchor());
    // Cells begun before the row go on the stack first, so that for a nested row the cells
    // enclosing it are counted in the depth.
    for (; it != list.end() && (*it)->Anchor() < row.Anchor(); ++it)
        open.push_back(it->get());
    ORX::Smart_ptr<SC_TableCell> found;
    uint32_t passed = 0;
    for (; it != list.end() && (*it)->Anchor() < row.EndPos(); ++it)
    {
        // Cells that end at or before this anchor are closed. EndPos is exclusive, so a cell
        // ending at 20 does not enclose one anchored at 20.
        while (!open.empty() && open.back()->EndPos() <= (*it)->Anchor())
            open.pop_back();
        open.push_back(it->get());
        // For a row at level 2 the enclosing cell is already open, so its own cells bring the
        // stack to 2; cells of a table inside them bring it to 3 and are passed over.
        if (open.size() != level)
            continue;
        // Set for each cell met at this level, so if the list runs out before index is reached,
        // the last such cell is returned.
        found = list.RunAt(it);
        if (passed++ == index)
            break;
    }
    return found;
}

bool SC_TableUtils::GetVertAlignedNeighborCell(Scribent_DOM& document, Story_t story, const SC_TableRow& row,
                                               uint32_t i, bool above, uint32_t& out)
{
    const uint16_t level = GetTableRowNestingLevel(document, story, row);
    ORX::Smart_ptr<SC_TableRow> neighbour;
    if (above)
    {
        // A row at the start of the story has nothing above it, and Anchor() - 1 would wrap.
        if (row.Anchor() > 0)
            neighbour = GetTableRow(document, story, row.Anchor() - 1, level);
    }
    else
        neighbour = GetTableRow(document, story, row.EndPos(), level);
    if (!neighbour)
        return false;
    const SC_TableProperties* own = SC_TablePropsRetriever::GetProperties(document, story, row);
    const SC_TableProperties* other = SC_TablePropsRetriever::GetProperties(document, story, *neighbour);
    // The index is checked against the row's own count before it is narrowed to uint8_t below.
    if (!own || !other || i >= own->getNumCellsInRow())
        return false;
    const int16_t left = own->getLeftPositionOfCell(static_cast<uint8_t>(i));
    const int16_t right = own->getRightPositionOfCell(static_cast<uint8_t>(i));
    // Both edges must be equal: a cell from 0 to 100 has no match above cells 0 to 50 and 50 to
    // 100. On false, out is left as it was.
    for (uint16_t j = 0; j < other->getNumCellsInRow(); ++j)
        if (other->getLeftPositionOfCell(static_cast<uint8_t>(j)) == left &&
            other->getRightPositionOfCell(static_cast<uint8_t>(j)) == right)
        {
            out = j;
            return true;
        }
    return false;
}

uint16_t SC_TableUtils::RangeCommonNestingLevel(Scribent_DOM& document, Story_t story, const SC_CursorRange& range)
{
    if (range.IsEmpty())
        return GetTableNestingLevel(document, story, range.Lower());
    // Upper is exclusive, so the last character held is one before it.
    const uint32_t last = range.Upper() - 1;
    const std::vector<ORX::Smart_ptr<SC_TableCell>> cells = cellsAt(document, story, range.Lower());
    // Searches from the innermost cell outwards for the first that also holds the last character.
    // For the range 20 to 60 with cells 10 to 100 and 15 to 40, the inner one fails for 59 and the
    // outer gives level 1.
    for (size_t i = cells.size(); i > 0; --i)
        if (cells[i - 1]->Anchor() <= last && last < cells[i - 1]->EndPos())
            return static_cast<uint16_t>(i);
    return 0;
}

uint16_t getTableNestingLevel(WrdParagraphProperties& properties)
{
    // Not a pure read: a level of 0 is written back as 1, so the caller's properties change and
    // the result is never 0 for them.
    if (properties.getTableNestingLevel() == 0)
        properties.setTableNestingLevel(1);
    return static_cast<uint16_t>(properties.getTableNestingLevel());
}

} // namespace SCEngine
} // namespace ORX

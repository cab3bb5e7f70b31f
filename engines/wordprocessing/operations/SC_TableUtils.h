#pragma once
#include <cstdint>

#include "foundation/engine/Smart_ptr.h"

class WrdParagraphProperties;

namespace ORX {
namespace SCEngine {

class SC_CursorRange;
class SC_TableCell;
class SC_TableRow;
class Scribent_DOM;
typedef int32_t Story_t;

// Nesting and neighbourhood questions over a story's table rows and cells.
// A nesting level counts the cells containing an offset: 0 outside tables,
// 1 in a top-level table, 2 in a table nested in one of its cells. The row
// or cell at level k is the k-th containing the offset, outermost first.
class SC_TableUtils
{
public:
    static uint16_t GetTableNestingLevel(Scribent_DOM& document, Story_t story, uint32_t offset);
    // The 1-based position, among the rows containing the row's anchor, of
    // the row with its offsets; 0 when none.
    static uint16_t GetTableRowNestingLevel(Scribent_DOM& document, Story_t story, const SC_TableRow& row);
    // Empty for level 0 or deeper than the offset's nesting.
    static ORX::Smart_ptr<SC_TableRow> GetTableRow(Scribent_DOM& document, Story_t story, uint32_t offset,
                                                   uint16_t level);
    static ORX::Smart_ptr<SC_TableCell> GetTableCell(Scribent_DOM& document, Story_t story, uint32_t offset,
                                                     uint16_t level);
    // The row's cell with that 0-based index; empty when the index is not
    // below the row's number of cells. A row holding fewer cells than its
    // properties count gives its last cell. One walk of the row's cells.
    static ORX::Smart_ptr<SC_TableCell> GetCellInRowByIndex(Scribent_DOM& document, Story_t story,
                                                            const SC_TableRow& row, uint32_t index);
    // Whether the row above (or below) at the row's own level has a cell
    // with the same left and right positions as cell i; its index goes to out.
    static bool GetVertAlignedNeighborCell(Scribent_DOM& document, Story_t story, const SC_TableRow& row, uint32_t i,
                                           bool above, uint32_t& out);
    // The deepest level at which one cell holds both ends of the range (the
    // caret's own level for an empty range).
    static uint16_t RangeCommonNestingLevel(Scribent_DOM& document, Story_t story, const SC_CursorRange& range);
};

// The table nesting level stored in Word paragraph properties of a paragraph
// known to lie in a table: a stored 0 becomes 1.
uint16_t getTableNestingLevel(WrdParagraphProperties& properties);

} // namespace SCEngine
} // namespace ORX

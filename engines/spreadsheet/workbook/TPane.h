#pragma once
#include <algorithm>
#include <vector>

#include "engines/spreadsheet/workbook/TCellRange.h"
#include "foundation/containers/ChVector.h"

namespace ORX {
namespace TB_Engine {

// Frozen or split panes of a sheet. -1 in a field means "none".
struct TPane
{
    enum TPaneType
    {
        ENone = -1,
        ETopLeft = 0,
        ETopRight = 1,
        EBottomLeft = 2,
        EBottomRight = 3
    };

    TPane() : paneType(ENone), ySplit(-1), xSplit(-1), splitType(-1), topRow(-1), leftCol(-1) {}

    bool operator==(const TPane& o) const
    {
        return paneType == o.paneType && ySplit == o.ySplit && xSplit == o.xSplit && splitType == o.splitType &&
               topRow == o.topRow && leftCol == o.leftCol;
    }

    TPaneType paneType; // the active pane
    int ySplit;         // frozen rows
    int xSplit;         // frozen columns
    int splitType;      // 0 none, 1 columns frozen, 2 rows frozen, 3 both
    int topRow;         // first row shown in the lower pane
    int leftCol;        // first column shown in the right pane
};

// The first cell of the scrolled part of a frozen pane whose block ends
// before frozenAt (the sheet's GetFreezePanePosition): the pane's own first
// row and column where they lie on the sheet past the block, else the cell
// right after the block.
inline TCellRef FirstScrolledCell(const TPane& pane, const TCellRef& frozenAt)
{
    const int row = std::max(frozenAt.row, 0), col = std::max(frozenAt.col, 0);
    return TCellRef(pane.topRow >= row && pane.topRow <= kMaxRow ? pane.topRow : row,
                    pane.leftCol >= col && pane.leftCol <= kMaxCol ? pane.leftCol : col);
}

// The selection of one pane: its active cell and the selected blocks.
class TSelection
{
public:
    TSelection() : ranges(10) {}
    explicit TSelection(const TCellRef& active) : activeCell(active), ranges(10) {}

    TCellRef activeCell;
    ChVector<TCellRange> ranges;
};

class ISpreadSheet;

// An array formula entered over a block of cells, as the filter that read
// it keeps it: each cell of the block holds only a tExp naming the anchor.
// The anchor and block stand where the sheet's edits since the load have
// put them; the formula is its tokens followed by their extra data.
struct ArrayFormulaBlock
{
    int anchorRow = 0, anchorColumn = 0;
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
    std::vector<unsigned char> formula;
    unsigned formulaTokens = 0;
};

// Data a file filter keeps with a sheet or workbook to write the file back;
// id names the filter that stored it.
class OpaqueFilterData
{
public:
    explicit OpaqueFilterData(int filterId) : id(filterId) {}
    virtual ~OpaqueFilterData() {}

    // The array formula whose cells hold a tExp naming (row, column) as read,
    // so that the engine evaluates them; false when the data keeps none.
    virtual bool ArrayFormulaAt(const ISpreadSheet& sheet, int row, int column, ArrayFormulaBlock& block) const
    {
        (void)sheet, (void)row, (void)column, (void)block;
        return false;
    }

    int id;
};

} // namespace TB_Engine
} // namespace ORX

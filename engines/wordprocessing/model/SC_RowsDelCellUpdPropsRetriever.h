#pragma once
#include <cstdint>

namespace ORX {
namespace SCEngine {

class SC_TableCellUpdateProps;
class SC_TableRow;
class Scribent_DOM;
typedef int32_t Story_t;

// The vertical-merge change a cell needs once rows next to its row were
// removed, so that it agrees with its new neighbour.
class SC_RowsDelCellUpdPropsRetriever
{
public:
    // Where the repaired row lies relative to the removal.
    enum RowPositionEnum
    {
        kRowAboveRemoval = 0,
        kRowBelowRemoval = 1
    };

    // Direction 0: the row's new neighbour is the row above; 1: the row
    // below. True when cell i of the row needs the change written to out.
    static bool GetUpdPropsToComplyWithNewNeighbor(Scribent_DOM& document, Story_t story, const SC_TableRow& row,
                                                   uint32_t i, uint32_t direction, SC_TableCellUpdateProps& out);
};

} // namespace SCEngine
} // namespace ORX

#pragma once
#include <cstdint>

#include "engines/wordprocessing/model/SC_RowsDelCellUpdPropsRetriever.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {

class SC_TableRow;
class SC_TableRowUpdateProps;
class Scribent_DOM;
typedef int32_t Story_t;

// After a removal cut rows out of a table, brings the vertical merges of the
// rows now meeting at the removal point into agreement, by commands.
class SC_DeleteRows_TablePropsUpdater
{
public:
    typedef SC_RowsDelCellUpdPropsRetriever::RowPositionEnum RowPositionEnum;

    // offset: where the removed text started; level: the nesting level of
    // the table whose rows were cut.
    void operator()(Scribent_DOM& document, Story_t story, uint32_t offset, uint16_t level) const;

    static void UpdateTableProps(Scribent_DOM& document, Story_t story, const ORX::Smart_ptr<SC_TableRow>& row,
                                 RowPositionEnum position);
    static bool UpdateRowProps(Scribent_DOM& document, Story_t story, const ORX::Smart_ptr<SC_TableRow>& row,
                               RowPositionEnum position);
    static bool GetRowUpdateProps(Scribent_DOM& document, Story_t story, const SC_TableRow& row,
                                  RowPositionEnum position, SC_TableRowUpdateProps& out);
    // Every cell of the row takes the descriptor its row now holds.
    static void UpdateCellProps(Scribent_DOM& document, Story_t story, const ORX::Smart_ptr<SC_TableRow>& row);
};

} // namespace SCEngine
} // namespace ORX

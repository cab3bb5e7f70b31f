#pragma once
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "foundation/containers/ChVector.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace TB_Engine {

// An ordered list of blocks, shared through ORX::Smart_ptr (the reference
// count is the RefCount base's).
class CellRangeCollection : public ChVector<TCellRangeEx>, public ORX::RefCount
{
public:
    CellRangeCollection() : ChVector<TCellRangeEx>(10) {}
    explicit CellRangeCollection(const TCellRefEx& ref) : ChVector<TCellRangeEx>(10) { AppendCell(ref); }

    // Appends the single-cell block at ref on ref's sheet.
    void AppendCell(const TCellRefEx& ref);
    // The union of all blocks, sheets ignored; the empty range when none.
    TCellRange Bounds() const;
    bool IsSingleCell() const;
};

} // namespace TB_Engine
} // namespace ORX

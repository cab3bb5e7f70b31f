#pragma once
#include <cstdint>

#include "engines/wordprocessing/model/SC_TableCellUpdateProps.h"
#include "foundation/containers/ChPair.h"
#include "foundation/containers/ChVector.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {

class SC_TableProperties;

// A change of a table row: the merge flags of some of its cells.
class SC_TableRowUpdateProps
{
public:
    enum Flags : uint32_t
    {
        kCellChanges = 0x1
    };
    typedef ChPair<uint32_t, SC_TableCellUpdateProps> CellChange;

    SC_TableRowUpdateProps() : m_flags(0), m_cells(10) {}

    uint32_t GetFlags() const { return m_flags; }
    // Replaces the cell changes.
    void SetCellProps(const ChVector<CellChange>& cells);
    const ChVector<CellChange>& GetCellProps() const { return m_cells; }
    // A clone of the row's properties with the cell changes applied.
    ORX::Smart_ptr<SC_TableProperties> ApplyTo(const SC_TableProperties& row) const;

private:
    uint32_t m_flags;
    ChVector<CellChange> m_cells;
};

} // namespace SCEngine
} // namespace ORX

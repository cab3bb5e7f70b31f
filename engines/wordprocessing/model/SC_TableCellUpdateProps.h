#pragma once
#include <cstdint>

namespace ORX {
namespace SCEngine {

class SC_TableCellDescriptor;

// The merge flags of one cell that a row change sets.
class SC_TableCellUpdateProps
{
public:
    enum Flags : uint32_t
    {
        kFirstInSetOfVerticallyMergedCells = 0x1,
        kVerticallyMergedCell = 0x2
    };

    SC_TableCellUpdateProps() : m_flags(0), m_firstInSet(false), m_merged(false) {}

    uint32_t GetFlags() const { return m_flags; }
    void SetIsFirstInSetOfVerticallyMergedCells(bool value)
    {
        m_firstInSet = value;
        m_flags |= kFirstInSetOfVerticallyMergedCells;
    }
    void SetIsVerticallyMergedCell(bool value)
    {
        m_merged = value;
        m_flags |= kVerticallyMergedCell;
    }
    bool GetIsFirstInSetOfVerticallyMergedCells() const { return m_firstInSet; }
    bool GetIsVerticallyMergedCell() const { return m_merged; }
    // Sets the flagged values on a cell.
    void ApplyTo(SC_TableCellDescriptor& cell) const;

private:
    uint32_t m_flags;
    bool m_firstInSet;
    bool m_merged;
};

} // namespace SCEngine
} // namespace ORX

/*
 * Stores a lone cell as a block with equal corners, so the queries deal only with blocks.
 */
#include "engines/spreadsheet/workbook/CellRangeCollection.h"

namespace ORX {
namespace TB_Engine {

void CellRangeCollection::AppendCell(const TCellRefEx& ref)
{
    const TCellRef cell(ref.row, ref.col);
    push_back(TCellRangeEx(TCellRange(cell, cell), ref.sheet, ref.sheet));
}

TCellRange CellRangeCollection::Bounds() const
{
    TCellRange bounds;
    for (uint32_t i = 0; i < m_count; ++i)
        bounds.Union(m_vector[i]);
    return bounds;
}

bool CellRangeCollection::IsSingleCell() const
{
    // The count is tested first, so an empty list never reads m_vector[0]; one cell appended twice
    // gives false.
    return m_count == 1 && m_vector[0].IsSingleCell();
}

} // namespace TB_Engine
} // namespace ORX

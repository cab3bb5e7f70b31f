/*
 * Makes the event for a typed cell or a pasted block; undo and redo in the header call the same
 * methods.
 */
#include "engines/spreadsheet/workbook/TB_EditContext.h"

namespace ORX {
namespace TB_Engine {

TB_DocEventPtr TB_EditContext_EditCellValue::ApplyContext()
{
    return TB_DocEventPtr(new TB_DocEvent_CellValueChanged(m_sheet, m_cell));
}

TB_DocEventPtr TB_EditContext_Paste::ApplyContext()
{
    return TB_DocEventPtr(new TB_DocEvent_RangeValuesChanged(m_sheet, m_range));
}

} // namespace TB_Engine
} // namespace ORX

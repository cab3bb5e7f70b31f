/*
 * Gates focusing on an optional callback; unset, the base class decides.
 */
#include "apps/spreadsheet/gui/sheet/rOza_FormulaTextView.h"

bool rOza_FormulaTextView::becomeFirstResponder()
{
    if (m_canBecome && !m_canBecome())
        return false;
    return FormulaTextView::becomeFirstResponder();
}

#pragma once
// The two texts the application shows for one cell: the grid text (the value
// under its number format) and the text the cell editor starts from.
#include "engines/spreadsheet/workbook/TCell.h"

class CsString;

namespace ORX {
namespace TB_Engine {

class ISpreadSheet;

class TCellFacade
{
public:
    // A copy of the stored cell at ref, or an empty cell there.
    TCellFacade(const ISpreadSheet& sheet, const TCellRef& ref);

    // Each returns a new text that the caller owns. keepSign goes to the
    // value formatter (write the minus sign even where the format has a
    // section of its own for negative numbers).
    CsString* GetCellTextForDisplay(bool keepSign) const;
    CsString* GetCellTextForCompare(bool keepSign) const;
    // The formula's text, else the value in a form that typing it back
    // reproduces (dates and times included).
    CsString* GetCellTextForEditing() const;

    const TCell& Cell() const { return m_cell; }

private:
    const ISpreadSheet& m_sheet;
    TCell m_cell;
};

} // namespace TB_Engine
} // namespace ORX

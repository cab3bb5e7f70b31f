#pragma once
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/TCell.h"

class CsString;

namespace ORX {
namespace TB_Engine {

class TB_CompoundCommand;

// Readers of typed cell input.
namespace TB_CellUtil {

// A number in the locale's style that takes the whole text; infinities and
// NaN are refused.
bool ParseNumber(const CsString& text, double& value);
// No '/', no ':' and at most one '.'.
bool IsProbablyNumeric(const CsString& text);
// A typed date and/or time as a serial of the date system: a time alone is
// the fraction of a day; a date without a year takes the current year.
bool ParseDateTimeValue(const CsString& text, CWorkbook::TDateSystem system, double& value);
bool ParseDateTimeValue(const CsString& text, const CWorkbook& workbook, double& value);
// The same, typed into a cell: value becomes the serial (a number) and
// formatIndex the number format chosen for the cell, which may be added to
// the workbook through the compound command.
bool ParseDateTime(const CsString& text, TCellData& value, int& formatIndex, CWorkbook& workbook,
                   TB_CompoundCommand& commands);

// The number-format code of a date pattern the parser matched: "a" becomes
// AM/PM, EEEE and EEE dddd and ddd, a year of other than two letters yyyy,
// quoted text plain text; everything else stays.
CsString DateCodeFromPattern(const CsString& pattern);

} // namespace TB_CellUtil

// Chooses the number format of a typed date or time: the matched pattern's
// code, else the built-in time (20), date (14) or date-time format of the
// locale's date order.
class DateTimeParseResultFunctor
{
public:
    DateTimeParseResultFunctor(int& formatIndex, CWorkbook& workbook, TB_CompoundCommand& commands)
        : m_formatIndex(formatIndex), m_workbook(workbook), m_commands(commands)
    {
    }
    void operator()(bool hasDate, bool hasTime, const CsString& pattern);

private:
    int& m_formatIndex;
    CWorkbook& m_workbook;
    TB_CompoundCommand& m_commands;
};

} // namespace TB_Engine
} // namespace ORX

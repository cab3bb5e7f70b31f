#pragma once
#include "engines/spreadsheet/workbook/CWorkbook.h"

class CsString;

namespace ORX {
namespace TB_Engine {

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

} // namespace TB_CellUtil

} // namespace TB_Engine
} // namespace ORX

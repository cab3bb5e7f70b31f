#include "engines/spreadsheet/workbook/TB_CellUtil.h"

#include <cmath>

#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/TB_Time.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {
namespace TB_CellUtil {

bool ParseNumber(const CsString& text, double& value)
{
    int read = 0;
    const double d = ParseDouble(text, read);
    if (read <= 0 || static_cast<uint32_t>(read) != text.m_ulCount || !std::isfinite(d))
        return false;
    value = d;
    return true;
}

bool IsProbablyNumeric(const CsString& text)
{
    int points = 0;
    for (uint32_t i = 0; i < text.m_ulCount; ++i)
    {
        const unsigned short c = text.m_pBuffer[i];
        if (c == '/' || c == ':')
            return false;
        if (c == '.' && ++points > 1)
            return false;
    }
    return true;
}

bool ParseDateTimeValue(const CsString& text, CWorkbook::TDateSystem system, double& value)
{
    if (text.m_ulCount == 0)
        return false;
    TB_Time t;
    bool hasDate = false;
    bool hasTime = false;
    if (!t.Parse(text, hasDate, hasTime) || (!hasDate && !hasTime))
        return false;
    if (!hasDate)
    {
        // The fraction of a day, in either date system.
        value = (t.Hour() * 3600 + t.Minute() * 60 + t.Second()) / 86400.0;
        return true;
    }
    value = t.GetOleTime(system);
    return std::isfinite(value);
}

bool ParseDateTimeValue(const CsString& text, const CWorkbook& workbook, double& value)
{
    return ParseDateTimeValue(text, workbook.GetDateSystem(), value);
}

} // namespace TB_CellUtil
} // namespace TB_Engine
} // namespace ORX

/*
 * Turns text typed into a cell into numbers, date serials and number formats. The date readers go
 * through parseDateTime, which tries the ISO form first and then the locale parser of TB_Time.
 * ParseDateTimeValue keeps just the serial, while ParseDateTime passes the date and time flags and
 * the matched pattern to DateTimeParseResultFunctor, which picks the format index and has
 * DateCodeFromPattern write a format code. The caller's value is written after a full match, so a
 * refused text leaves it as it was.
 */
#include "engines/spreadsheet/workbook/TB_CellUtil.h"

#include <cmath>
#include <memory>

#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_Command_Utils.h"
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
    // The sign test comes before the cast, since a negative count would turn into a huge unsigned
    // one. "12abc" is refused when the reader stops after 2 of its 5 characters.
    if (read <= 0 || static_cast<uint32_t>(read) != text.m_ulCount || !std::isfinite(d))
        return false;
    value = d;
    return true;
}

namespace {

// Digits from i, at most max of them; false without one.
bool isoDigits(const CsString& text, uint32_t& i, uint32_t min, uint32_t max, unsigned& value)
{
    value = 0;
    uint32_t n = 0;
    // Stopping at max leaves further digits to the caller: "20271-01-01" yields 2027, and the
    // caller then finds '1' where it wants '-'. The small limits also keep value from overflowing.
    while (i < text.m_ulCount && n < max && text.m_pBuffer[i] >= '0' && text.m_pBuffer[i] <= '9')
    {
        value = value * 10 + (text.m_pBuffer[i] - '0');
        ++i;
        ++n;
    }
    return n >= min;
}

// The international form of a date, with or without a time of day
// ("2027-01-31", "2027-1-5 13:45", "2027-01-31T13:45:10"): read as a date in
// every locale, as the spreadsheets read it.
bool readIsoDate(const CsString& text, unsigned (&fields)[6], bool& hasTime)
{
    uint32_t i = 0;
    const uint32_t n = text.m_ulCount;
    while (i < n && text.m_pBuffer[i] == ' ')
        ++i;
    unsigned y = 0, m = 0, d = 0;
    // Each i >= n test must stay ahead of the buffer read beside it, and i++ steps over the dash
    // in the same test.
    if (!isoDigits(text, i, 4, 4, y) || i >= n || text.m_pBuffer[i++] != '-' || !isoDigits(text, i, 1, 2, m) ||
        i >= n || text.m_pBuffer[i++] != '-' || !isoDigits(text, i, 1, 2, d))
        return false;
    static const unsigned kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The table gives February 29 days, so the last test refuses the 29th outside leap years:
    // 2028-02-29 passes, 2027-02-29 and 1900-02-29 do not.
    if (y < 1900 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1] || (m == 2 && d == 29 && !leap))
        return false;
    unsigned h = 0, mi = 0, sec = 0;
    hasTime = false;
    if (i < n && (text.m_pBuffer[i] == ' ' || text.m_pBuffer[i] == 'T'))
    {
        // j probes ahead while i stays on the separator. Without an hour and a colon the text is
        // left to the end check below: "2027-01-31 " is still a plain date, but "2027-01-31 13"
        // fails because the 13 remains unread.
        uint32_t j = i + 1;
        if (isoDigits(text, j, 1, 2, h) && j < n && text.m_pBuffer[j] == ':')
        {
            ++j;
            if (!isoDigits(text, j, 2, 2, mi))
                return false;
            if (j < n && text.m_pBuffer[j] == ':')
            {
                ++j;
                if (!isoDigits(text, j, 2, 2, sec))
                    return false;
            }
            if (h > 23 || mi > 59 || sec > 59)
                return false;
            hasTime = true;
            i = j;
        }
    }
    while (i < n && text.m_pBuffer[i] == ' ')
        ++i;
    if (i != n)
        return false;
    const unsigned values[6] = {y, m, d, h, mi, sec};
    std::copy(values, values + 6, fields);
    return true;
}

} // namespace

bool IsProbablyNumeric(const CsString& text)
{
    unsigned fields[6];
    bool hasTime = false;
    // An ISO date such as "2027-01-31" has no slash, colon or point, so the scan below would let
    // it pass as numeric.
    if (readIsoDate(text, fields, hasTime))
        return false;
    // Two points rule a number out, as in "31.1.2027". Letters and empty text pass, so true means
    // no more than that nothing here speaks for a date or time.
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

namespace {

bool parseDateTime(const CsString& text, CWorkbook::TDateSystem system, double& value, bool& hasDate,
                   bool& hasTime, CsString& pattern)
{
    if (text.m_ulCount == 0)
        return false;
    hasDate = false;
    hasTime = false;
    unsigned iso[6];
    // ISO must come before the locale parser, so that the text reads the same in every locale. Its
    // pattern is set here too, which makes the cell show the date in the form it was typed.
    if (readIsoDate(text, iso, hasTime))
    {
        hasDate = true;
        pattern = CsString();
        pattern.append(hasTime ? "yyyy-MM-dd HH:mm:ss" : "yyyy-MM-dd");
        const double serial = TB_Time(iso[0], iso[1], iso[2], iso[3], iso[4], iso[5]).GetOleTime(system);
        if (!std::isfinite(serial))
            return false;
        value = serial;
        return true;
    }
    TB_Time t;
    if (!t.Parse(text, hasDate, hasTime, pattern) || (!hasDate && !hasTime))
        return false;
    // For example 13:45 becomes 49500 / 86400, about 0.573.
    if (!hasDate)
    {
        // The fraction of a day, in either date system.
        value = (t.Hour() * 3600 + t.Minute() * 60 + t.Second()) / 86400.0;
        return true;
    }
    const double serial = t.GetOleTime(system);
    if (!std::isfinite(serial))
        return false;
    value = serial;
    return true;
}

} // namespace

bool ParseDateTimeValue(const CsString& text, CWorkbook::TDateSystem system, double& value)
{
    bool hasDate = false;
    bool hasTime = false;
    CsString pattern;
    return parseDateTime(text, system, value, hasDate, hasTime, pattern);
}

bool ParseDateTime(const CsString& text, TCellData& value, int& formatIndex, CWorkbook& workbook,
                   TB_CompoundCommand& commands)
{
    bool hasDate = false;
    bool hasTime = false;
    CsString pattern;
    double serial = 0;
    if (!parseDateTime(text, workbook.GetDateSystem(), serial, hasDate, hasTime, pattern))
        return false;
    // The format is chosen after the parse has succeeded, because this step may add a format to
    // the workbook through commands; refused text must not leave one behind.
    DateTimeParseResultFunctor(formatIndex, workbook, commands)(hasDate, hasTime, pattern);
    value = TCellData::Number(serial);
    return true;
}

CsString DateCodeFromPattern(const CsString& pattern)
{
    CsString code;
    const unsigned short* p = pattern.m_pBuffer;
    const uint32_t n = pattern.m_ulCount;
    uint32_t i = 0;
    while (i < n)
    {
        const unsigned short c = p[i];
        // For example h 'o''clock' a becomes h "o'clock" AM/PM: the quotes around the literal
        // change to double ones and the doubled quote inside it shrinks to one.
        if (c == '\'')
        {
            // '' is a quote; 'text' is literal text.
            if (i + 1 < n && p[i + 1] == '\'')
            {
                code.append(static_cast<unsigned short>('\''));
                i += 2;
                continue;
            }
            code.append(static_cast<unsigned short>('"'));
            ++i;
            // A literal without its closing quote runs to the end of the pattern, and the double
            // quote appended after the loop still closes it.
            while (i < n)
            {
                if (p[i] == '\'')
                {
                    if (i + 1 < n && p[i + 1] == '\'')
                    {
                        code.append(static_cast<unsigned short>('\''));
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                code.append(p[i++]);
            }
            code.append(static_cast<unsigned short>('"'));
            continue;
        }
        // A run of equal letters is converted as one unit, since its length decides the result: y
        // and yyy both become yyyy while yy stays, and EEE becomes ddd.
        uint32_t run = 1;
        while (i + run < n && p[i + run] == c)
            ++run;
        if (c == 'a')
            code.append("AM/PM");
        else if (c == 'E')
            code.append(run >= 4 ? "dddd" : "ddd");
        else if (c == 'y' && run != 2)
            code.append("yyyy");
        else
            code.append(p + i, run);
        i += run;
    }
    return code;
}

} // namespace TB_CellUtil

void DateTimeParseResultFunctor::operator()(bool hasDate, bool hasTime, const CsString& pattern)
{
    if (pattern.m_ulCount > 0)
    {
        m_formatIndex =
            TB_Command_Utils::AddContentFormat(m_workbook, m_commands, TB_CellUtil::DateCodeFromPattern(pattern));
        return;
    }
    // Without a pattern the flags decide. parseDateTime has already refused text with neither
    // part, so no date means a time alone.
    if (!hasDate)
    {
        m_formatIndex = 20;
        return;
    }
    if (!hasTime)
    {
        m_formatIndex = 14;
        return;
    }
    const int order = DateFormat();
    if (order == 2)
    {
        m_formatIndex = 22;
        return;
    }
    IWorkbookStrings* strings = m_workbook.StringProvider();
    // The unique_ptr takes over the string the provider returns. Without a provider or a string,
    // the format falls back to built-in 22.
    std::unique_ptr<CsString> code(strings ? strings->CreateWorkbookString(order == 1 ? 50 : 49) : nullptr);
    m_formatIndex = code ? TB_Command_Utils::AddContentFormat(m_workbook, m_commands, *code) : 22;
}

namespace TB_CellUtil {

bool ParseDateTimeValue(const CsString& text, const CWorkbook& workbook, double& value)
{
    return ParseDateTimeValue(text, workbook.GetDateSystem(), value);
}

} // namespace TB_CellUtil
} // namespace TB_Engine
} // namespace ORX

#pragma once
#include <cstdint>

#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"

class CsString;

namespace ORX {
namespace TB_Engine {

// Whole seconds since 2001-01-01 00:00 GMT and the microseconds past them,
// kept apart. Calendar fields are always read in GMT (no zone or summer time
// ever applies).
class TB_TimeImpl
{
public:
    int64_t time = 0;
    int32_t microsecond = 0;
};

// A calendar time of the spreadsheet engine: serial numbers of both date
// systems, proleptic Gregorian arithmetic, and texts through the locale's
// date formatter.
class TB_Time
{
public:
    // Now: the wall clock of the system zone (see SetClockForTesting).
    TB_Time();
    TB_Time(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute, unsigned second);
    // Throws 22535 for a serial that is not finite or whose day count does
    // not fit 32 bits.
    TB_Time(double serial, CWorkbook::TDateSystem system);
    TB_Time(const TB_Time& other);
    TB_Time& operator=(const TB_Time& other);
    ~TB_Time();

    static TB_Time GetOleEpoc(double serial, CWorkbook::TDateSystem system);
    // Days plus the fraction of a day since the system's base; the
    // microseconds are not counted.
    double GetOleTime(CWorkbook::TDateSystem system) const;

    int Year() const;
    int Month() const;
    int Day() const;
    // Year, Month and Day at once.
    void Date(int& year, int& month, int& day) const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Microsecond() const;
    // 0 Monday to 6 Sunday; a day earlier before 1900-03-01, as the 1900
    // serials count a February 29 that never was.
    int DayOfWeek() const;

    void AddMonths(int n);
    void AddDays(int n);
    void AddHours(int n);
    void AddMinutes(int n);
    void AddSeconds(long long n);
    void AddMicroseconds(long long n);

    bool operator<(const TB_Time& other) const;

    // The time written by the locale's date formatter under a date pattern
    // ("yyyy", "MMM", "a"...), in GMT.
    CsString Format(const CsString& pattern) const;
    // The locale's short date (kind -1, 0), medium time (1) or both (2).
    CsString Format(ExcelContentFormatClause::DateTimeClauseType kind) const;
    // The text a user types to enter this time again: the locale's short
    // date and/or medium time, joined as the locale joins them, the year
    // with four digits (en_US "7/6/2009, 12:00:00 PM"). Seconds only; the
    // caller rounds.
    CsString FormatForEditing(bool withDate, bool withTime) const;
    // Reads a typed date and/or time with the locale's patterns; the text
    // must be taken whole (blanks may follow). Returns whether anything was
    // read; the time changes only then.
    bool Parse(const CsString& text, bool& hasDate, bool& hasTime);
    bool Parse(const CsString& text, bool& hasDate, bool& hasTime, CsString& pattern);

    const TB_TimeImpl& Impl() const { return *m_impl; }

    // Pins "now" to a Unix time plus a zone offset in seconds (tests); with
    // pinned false the system clock serves again.
    static void SetClockForTesting(bool pinned, int64_t unixSeconds, int32_t offsetSeconds);

private:
    TB_TimeImpl* m_impl;
};

} // namespace TB_Engine
} // namespace ORX

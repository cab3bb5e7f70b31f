/*
 * Converts a change's date between text and the numeric fields of WrdDateTime, working by fixed
 * character positions. Reading checks every part before it writes the first field, which is what
 * leaves date unchanged on failure. Seconds and the zone suffix are ignored on reading and written
 * as fixed text.
 */
#include "openxml/docx/RevisionDate.h"

#include "formats/word/WrdDateTime.h"

#include <cstdio>

namespace ORX {
namespace ZavOFilter {

namespace {

// The value of count digits at text[at], or -1.
int digits(const ORX::zvstring& text, size_t at, size_t count)
{
    // Text that is too short gives -1 like a non-digit does, so the caller's range checks cover
    // both.
    if (text.size() < at + count)
        return -1;
    int value = 0;
    for (size_t i = at; i < at + count; ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool leapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// 0 Sunday to 6 Saturday, of a date in the Gregorian calendar.
int weekday(int year, int month, int day)
{
    // One shift per month, January first. For 2026-03-01: 2026 + 506 - 20 + 5 + 2 + 1 = 2520,
    // which 7 divides, so 0, a Sunday.
    static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the year before, which puts the leap day at the end of the
    // counted year.
    if (month < 3)
        --year;
    return (year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7;
}

} // namespace

bool ReadRevisionDate(const ORX::zvstring& text, WrdDateTime& date)
{
    if (text.size() < 10)
        return false;
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    if (year < 1900 || year > 1900 + 511 || text[4] != '-' || text[7] != '-' || month < 1 || month > 12 || day < 1)
        return false;
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day > lengths[month - 1] + (month == 2 && leapYear(year) ? 1 : 0))
        return false;
    int hours = 0;
    int minutes = 0;
    // A bare date means midnight. Longer text must reach the minutes: "2026-03-01T10" is refused.
    // The length test stands before text[13] is read.
    if (text.size() > 10)
    {
        hours = digits(text, 11, 2);
        minutes = digits(text, 14, 2);
        if (text[10] != 'T' || text.size() < 16 || text[13] != ':' || hours < 0 || hours > 23 || minutes < 0 ||
            minutes > 59)
            return false;
    }
    date.year = static_cast<uint16_t>(year - 1900);
    date.month = static_cast<uint16_t>(month);
    date.dayOfMonth = static_cast<uint16_t>(day);
    date.hours = static_cast<uint16_t>(hours);
    date.minutes = static_cast<uint16_t>(minutes);
    date.weekday = weekday(year, month, day);
    return true;
}

ORX::zvstring RevisionDateText(const WrdDateTime& date)
{
    // Fields out of range give empty text too, not a malformed date.
    if (date == WrdDateTime() || date.month < 1 || date.month > 12 || date.dayOfMonth < 1 || date.dayOfMonth > 31 ||
        date.hours > 23 || date.minutes > 59)
        return ORX::zvstring();
    char text[40]; // room for every value the 16-bit fields can hold
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:00Z", 1900u + date.year, unsigned(date.month),
                  unsigned(date.dayOfMonth), unsigned(date.hours), unsigned(date.minutes));
    ORX::zvstring out;
    for (const char* p = text; *p; ++p)
        out.push_back(static_cast<unsigned short>(*p));
    return out;
}

} // namespace ZavOFilter
} // namespace ORX

/*
 * Compares and zeroes a date field by field; two dates are equal only if their weekdays agree too.
 */
#include "formats/word/WrdDateTime.h"

bool WrdDateTime::operator==(const WrdDateTime& other) const
{
    return weekday == other.weekday && minutes == other.minutes && hours == other.hours &&
           dayOfMonth == other.dayOfMonth && month == other.month && year == other.year;
}

void WrdDateTime::reset()
{
    weekday = 0;
    minutes = hours = dayOfMonth = month = year = 0;
}

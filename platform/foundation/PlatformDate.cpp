/*
 * Parses an ISO 8601 time with a zone into whole seconds since 1970, using integer arithmetic and
 * no locale or system calendar. The parser reads the fields and the zone as digits, then checks
 * the ranges, and only then counts days, because the month length table is indexed by the month. A
 * failure at any step gives no date.
 */
#include "platform/foundation/PlatformDate.h"

#include <cstdint>

#include "platform/foundation/PlatformString.h"

namespace zvplatform {
namespace {

// Reads count digits at pos into value; false when one is not a digit.
bool Digits(const std::u16string& s, size_t pos, size_t count, int& value)
{
    if (pos + count > s.size())
        return false;
    value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (s[i] < u'0' || s[i] > u'9')
            return false;
        value = value * 10 + (s[i] - u'0');
    }
    return true;
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Days from 1970-01-01 to the date in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int m, int d)
{
    // Years here run from March, so the leap day comes last: January 1970 counts as month 10 of
    // 1969.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted to round down: January of year
    // 0 gives y -1, era -1, yoe 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The zone after the time: its offset east of UTC in seconds.
bool ParseZone(std::u16string zone, int& offsetSeconds)
{
    offsetSeconds = 0;
    if (zone == u"Z" || zone == u"GMT" || zone == u"UTC")
        return true;
    // After "GMT" only the six-unit form passes: "GMT+01:30" is read, "GMT+0130" is not.
    if (zone.compare(0, 3, u"GMT") == 0)
        zone = zone.substr(3);
    else if (zone.size() == 5)
        zone.insert(3, 1, u':');   // "+hhmm" reads as "+hh:mm"
    else if (zone.size() != 6)
        return false;
    int hours, minutes;
    if (zone.size() != 6 || (zone[0] != u'+' && zone[0] != u'-') || zone[3] != u':' ||
        !Digits(zone, 1, 2, hours) || !Digits(zone, 4, 2, minutes) || hours > 23 || minutes > 59)
        return false;
    offsetSeconds = (hours * 60 + minutes) * 60 * (zone[0] == u'-' ? -1 : 1);
    return true;
}

} // namespace

std::optional<PlatformDate> PlatformDate::dateFromISO8601String(const PlatformString& text)
{
    if (text.isNone())
        return std::nullopt;
    const std::u16string& s = text.units();
    // yyyy-MM-ddTHH:mm:ss is 19 units; the zone follows.
    int year, month, day, hour, minute, second, offset;
    // The length test comes first, so the fixed indexes are in range and the zone has at least one
    // unit.
    if (s.size() <= 19 || s[4] != u'-' || s[7] != u'-' || s[10] != u'T' || s[13] != u':' || s[16] != u':' ||
        !Digits(s, 0, 4, year) || !Digits(s, 5, 2, month) || !Digits(s, 8, 2, day) ||
        !Digits(s, 11, 2, hour) || !Digits(s, 14, 2, minute) || !Digits(s, 17, 2, second) ||
        !ParseZone(s.substr(19), offset))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59)
        return std::nullopt;
    // The offset is east of UTC, so it is subtracted: 01:00 at +01:00 is midnight UTC.
    const int64_t seconds = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
    return PlatformDate(static_cast<double>(seconds));
}

} // namespace zvplatform

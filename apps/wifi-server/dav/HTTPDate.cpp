/*
 * Turns seconds since 1970 into HTTP date text and back, by hand-written tables and integer
 * arithmetic. The reader finds the weekday name, which selects one of three layouts, then runs
 * small helpers over the text that share one position and stop at the first mismatch. Only text
 * that is consumed to its end and names a real day is converted, by counting days in the Gregorian
 * calendar. No state outlives a call.
 */
#include "apps/wifi-server/dav/HTTPDate.h"

#include <cmath>
#include <cstdio>
#include <ctime>

std::string httpDateString(double secondsSince1970)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // NaN and infinities have no integer value, so they must be turned away before the cast below.
    if (!std::isfinite(secondsSince1970))
        return std::string();
    // Rounds down even before 1970: -0.5 becomes -1 (23:59:59 on 31 December 1969), where a bare
    // cast would give 0.
    const time_t t = static_cast<time_t>(std::floor(secondsSince1970));
    struct tm g;
    if (!gmtime_r(&t, &g) || g.tm_wday < 0 || g.tm_wday > 6 || g.tm_mon < 0 || g.tm_mon > 11)
        return std::string();
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[g.tm_wday], g.tm_mday,
                  kMonths[g.tm_mon], g.tm_year + 1900, g.tm_hour, g.tm_min, g.tm_sec);
    return text;
}

namespace {

const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Reads exactly count digits at text[at], moving at past them.
bool digitsAt(const std::string& text, size_t& at, size_t count, int& value)
{
    if (at + count > text.size())
        return false;
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    at += count;
    return true;
}

bool literalAt(const std::string& text, size_t& at, const char* literal)
{
    const std::string l(literal);
    // A position beyond the end would make compare throw; the helpers advance only over text they
    // have matched, so it can at most equal the size, where a literal simply fails to match.
    if (text.compare(at, l.size(), l) != 0)
        return false;
    at += l.size();
    return true;
}

bool monthAt(const std::string& text, size_t& at, int& month)
{
    for (int m = 0; m < 12; ++m)
        if (text.compare(at, 3, kMonthNames[m]) == 0) {
            month = m;
            at += 3;
            return true;
        }
    return false;
}

// "HH:MM:SS"
bool timeAt(const std::string& text, size_t& at, int& hour, int& minute, int& second)
{
    // Second 60 is let through for leap seconds and counts as the first second of the next minute.
    return digitsAt(text, at, 2, hour) && literalAt(text, at, ":") && digitsAt(text, at, 2, minute) &&
           literalAt(text, at, ":") && digitsAt(text, at, 2, second) && hour < 24 && minute < 60 && second < 61;
}

// Days from 1 January 1970, negative before it. Years are counted from March, so a leap day falls
// at the end. For 1970-01-01 the year becomes 1969, era 4, year of era 369, day of year 306 and
// day of era 135080; 4 * 146097 + 135080 - 719468 = 0.
int64_t daysFromCivil(int64_t year, int month, int day) // month 1..12
{
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool validDay(int year, int month, int day) // month 0..11
{
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day >= 1 && day <= lengths[month] + (month == 1 && leap ? 1 : 0);
}

} // namespace

bool httpDateValue(const std::string& text, int64_t& secondsSince1970)
{
    static const char* const kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kLongDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                                            "Saturday"};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    size_t at = 0;
    bool read = false;
    // Long names are tried first because each short name is the beginning of a long one. The
    // weekday only selects the layout; it is not compared with the date.
    for (int d = 0; d < 7 && !read; ++d) {
        at = 0;
        if (literalAt(text, at, kLongDays[d])) {
            // Sunday, 06-Nov-94 08:49:37 GMT: a two-digit year within the
            // 50 years to come, else in the past century.
            read = literalAt(text, at, ", ") && digitsAt(text, at, 2, day) && literalAt(text, at, "-") &&
                   monthAt(text, at, month) && literalAt(text, at, "-") && digitsAt(text, at, 2, year) &&
                   literalAt(text, at, " ") && timeAt(text, at, hour, minute, second) && literalAt(text, at, " GMT");
            // The split is fixed: 69 gives 2069 and 70 gives 1970.
            year += year < 70 ? 2000 : 1900;
            break;
        }
        at = 0;
        if (!literalAt(text, at, kShortDays[d]))
            continue;
        if (literalAt(text, at, ", ")) {
            // Sun, 06 Nov 1994 08:49:37 GMT
            read = digitsAt(text, at, 2, day) && literalAt(text, at, " ") && monthAt(text, at, month) &&
                   literalAt(text, at, " ") && digitsAt(text, at, 4, year) && literalAt(text, at, " ") &&
                   timeAt(text, at, hour, minute, second) && literalAt(text, at, " GMT");
        } else if (literalAt(text, at, " ")) {
            // Sun Nov  6 08:49:37 1994
            read = monthAt(text, at, month) && literalAt(text, at, " ");
            // A one-digit day is padded with a second space, while "16" follows the first space
            // directly.
            if (read && at < text.size() && text[at] == ' ') {
                ++at;
                read = digitsAt(text, at, 1, day);
            } else {
                read = read && digitsAt(text, at, 2, day);
            }
            read = read && literalAt(text, at, " ") && timeAt(text, at, hour, minute, second) &&
                   literalAt(text, at, " ") && digitsAt(text, at, 4, year);
        }
        break;
    }
    if (!read || at != text.size() || !validDay(year, month, day))
        return false;
    // Months are 0 to 11 up to here, hence the + 1. The sample 06 Nov 1994 08:49:37 gives 9075 *
    // 86400 + 31777 = 784111777.
    secondsSince1970 = daysFromCivil(year, month + 1, day) * 86400 + hour * 3600 + minute * 60 + second;
    return true;
}

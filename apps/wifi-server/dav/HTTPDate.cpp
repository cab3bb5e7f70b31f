#include "apps/wifi-server/dav/HTTPDate.h"

#include <cmath>
#include <cstdio>
#include <ctime>

std::string httpDateString(double secondsSince1970)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (!std::isfinite(secondsSince1970))
        return std::string();
    const time_t t = static_cast<time_t>(std::floor(secondsSince1970));
    struct tm g;
    if (!gmtime_r(&t, &g) || g.tm_wday < 0 || g.tm_wday > 6 || g.tm_mon < 0 || g.tm_mon > 11)
        return std::string();
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[g.tm_wday], g.tm_mday,
                  kMonths[g.tm_mon], g.tm_year + 1900, g.tm_hour, g.tm_min, g.tm_sec);
    return text;
}

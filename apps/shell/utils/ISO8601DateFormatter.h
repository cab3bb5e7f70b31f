#pragma once
#include <optional>
#include <string>

// Dates of the storage services and the lists: ISO 8601 texts read in the
// five forms the services send, and dates shown in the device's styles
// (its locale and time zone).
namespace ISO8601DateFormatter {

// The formatter styles of the platform.
enum class Style
{
    None,
    Short,
    Medium,
    Long,
    Full,
};

// Seconds since 1970 of the first form that reads the whole text:
//   yyyy-MM-dd'T'HH:mm:ssZZZZ        (zone as +hh:mm, +hhmm, GMT+hh:mm or Z)
//   yyyy-MM-dd'T'HH:mm:ss.SSSZZZZ
//   yyyy-MM-dd'T'HH-mm-ssZZZZ
//   yyyy-MM-dd HH:mm:ss ZZZZZ
//   yyyy-MM-dd'T'HH:mm:ss'Z'         (read in the device's time zone)
// None for anything else (a date without a time).
std::optional<double> dateFromISO8601DateString(const std::u16string& text);
// The date in the two styles, in the device's locale and time zone.
std::u16string stringFromDate(double secondsSince1970, Style dateStyle, Style timeStyle);
// The text read as above and shown in the two styles; "" when it is no date.
std::u16string stringFromISO8601DateString(const std::u16string& text, Style dateStyle, Style timeStyle);

} // namespace ISO8601DateFormatter

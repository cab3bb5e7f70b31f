#pragma once
#include <optional>

namespace zvplatform {

class PlatformString;

// A point in time: seconds since 1970-01-01 00:00:00 UTC.
class PlatformDate
{
public:
    explicit PlatformDate(double secondsSince1970) : m_seconds(secondsSince1970) {}
    double timeIntervalSince1970() const { return m_seconds; }
    bool operator==(const PlatformDate& other) const { return m_seconds == other.m_seconds; }

    // "yyyy-MM-ddTHH:mm:ss" followed by a zone: "Z" (read as GMT), "GMT",
    // "UTC", "GMT+hh:mm", "+hh:mm" or "+hhmm" (or with '-'). Gregorian and
    // independent of the locale. Anything else (no zone, fractional seconds, a
    // date alone, a field out of range) gives no date.
    static std::optional<PlatformDate> dateFromISO8601String(const PlatformString& text);

private:
    double m_seconds;
};

} // namespace zvplatform

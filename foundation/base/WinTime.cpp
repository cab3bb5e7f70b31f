/*
 * Converts between 64-bit file times, split into two 32-bit words, and 32-bit second counts, and
 * reads the current and local time. Both conversions go through one 64-bit interval count, and
 * low32 cuts second counts to their low 32 bits.
 */
#include "foundation/base/WinTime.h"

#include <ctime>

namespace {

// 1601-01-01 to 1970-01-01 in 100-ns intervals.
const uint64_t kEpochDifference = 116444736000000000ull;
const uint64_t kIntervalsPerSecond = 10000000ull;

int32_t low32(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

} // namespace

void ChTime_tFromWindowsTime(const tagChWinTime* fileTime, int32_t* time)
{
    uint64_t v = (static_cast<uint64_t>(fileTime->dwHighDateTime) << 32) | fileTime->dwLowDateTime;
    if (v == 0)
    {
        *time = 0;
        return;
    }
    // Floor division on either side of the epoch, in unsigned arithmetic so
    // that the whole 64-bit range of file times is covered.
    int64_t seconds;
    // Plain division truncates towards zero, so the earlier side rounds its distance up before
    // negating: one interval before 1970 gives (1 + 9999999) / 10000000 = 1, hence -1 and not 0.
    if (v >= kEpochDifference)
        seconds = static_cast<int64_t>((v - kEpochDifference) / kIntervalsPerSecond);
    else
        seconds = -static_cast<int64_t>((kEpochDifference - v + kIntervalsPerSecond - 1) / kIntervalsPerSecond);
    *time = low32(seconds);
}

void ChWindowsTimeFromTime_t(int32_t time, tagChWinTime* fileTime)
{
    // The signed product stays below 2.2 x 10^16 in size and cannot overflow. A negative one wraps
    // as unsigned and the addition wraps it back: -1 gives 116444735990000000.
    uint64_t v = static_cast<uint64_t>(static_cast<int64_t>(time) * static_cast<int64_t>(kIntervalsPerSecond))
        + kEpochDifference;
    fileTime->dwLowDateTime = static_cast<uint32_t>(v);
    fileTime->dwHighDateTime = static_cast<uint32_t>(v >> 32);
}

int32_t ChGetTime(int32_t* time)
{
    int32_t now = low32(static_cast<int64_t>(std::time(nullptr)));
    if (time)
        *time = now;
    return now;
}

struct tm* ChLocaltime(const int32_t* time)
{
    std::time_t t = *time;
    return std::localtime(&t);
}

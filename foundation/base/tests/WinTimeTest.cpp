/*
 * Checks the conversions between 64-bit Windows file times and 32-bit Unix seconds, then the clock
 * and local-time calls. Fixed edge cases run first in each direction, followed by a bulk
 * comparison with rows computed by a Python script. Small helpers split and rejoin the two 32-bit
 * halves, so the tests can work with plain integers.
 */
#include "foundation/base/WinTime.h"
#include "foundation/base/tests/PythonOutput.h"

#include <gtest/gtest.h>

#include <ctime>
#include <sstream>

namespace win_time_test {

namespace {

// The Unix epoch, 1970-01-01, in 100-nanosecond ticks since 1601-01-01; one second is 10000000
// ticks.
const uint64_t kEpoch = 116444736000000000ull;

tagChWinTime fileTime(uint64_t v)
{
    tagChWinTime ft;
    ft.dwLowDateTime = static_cast<uint32_t>(v);
    ft.dwHighDateTime = static_cast<uint32_t>(v >> 32);
    return ft;
}

uint64_t value(const tagChWinTime& ft)
{
    // The cast must come before the shift, because shifting a 32-bit value by 32 bits is
    // undefined.
    return static_cast<uint64_t>(ft.dwHighDateTime) << 32 | ft.dwLowDateTime;
}

int32_t toTime(uint64_t v)
{
    tagChWinTime ft = fileTime(v);
    // No case expects 12345, so a conversion that leaves t unwritten shows up as a mismatch.
    int32_t t = 12345;
    ChTime_tFromWindowsTime(&ft, &t);
    return t;
}

} // namespace

TEST(WinTime, FileTimeToTime)
{
    struct Case
    {
        uint64_t fileTime;
        int32_t expected;
    };
    // Zero is a case of its own: it gives 0, while a file time of 1 floors to -11644473600 seconds
    // and wraps to 1240428288.
    const Case cases[] = {
        {0, 0},
        {kEpoch, 0},
        {kEpoch + 9999999, 0},
        {kEpoch - 1, -1},                      // floor, not truncation toward zero
        {kEpoch - 10000000, -1},
        {kEpoch - 10000001, -2},
        {kEpoch + 9466848000000000ull, 946684800}, // 2000-01-01
        {1, static_cast<int32_t>(-11644473600ll + 4294967296ll * 3)}, // 1601, wrapped to 32 bits
        {kEpoch + 2147483648ull * 10000000, INT32_MIN},               // 2038-01-19 03:14:08 wraps
        {0xFFFFFFFFFFFFFFFFull, static_cast<int32_t>(static_cast<uint32_t>((0xFFFFFFFFFFFFFFFFull - kEpoch) / 10000000))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toTime(c.fileTime), c.expected) << c.fileTime;
}

TEST(WinTime, TimeToFileTime)
{
    tagChWinTime ft;
    ChWindowsTimeFromTime_t(0, &ft);
    // 27111902 * 2^32 + 3577643008 equals kEpoch.
    EXPECT_EQ(ft.dwHighDateTime, 27111902u);
    EXPECT_EQ(ft.dwLowDateTime, 3577643008u);
    ChWindowsTimeFromTime_t(-1, &ft);
    EXPECT_EQ(value(ft), 116444735990000000ull);
    ChWindowsTimeFromTime_t(INT32_MIN, &ft);
    EXPECT_EQ(value(ft), kEpoch - 21474836480000000ull);
    ChWindowsTimeFromTime_t(INT32_MAX, &ft);
    EXPECT_EQ(value(ft), kEpoch + 21474836470000000ull);
}

// Python's integer arithmetic is the reference for 10,000 random file times
// across the whole 32-bit range, and for the round trip back.
TEST(WinTime, MatchesPythonOnRandomFileTimes)
{
    PythonOutput py = runPythonScript("foundation/base/tests/filetime_values.py", "10000 20240601");
    ASSERT_EQ(py.status, 0) << py.out;
    std::istringstream lines(py.out);
    uint64_t v, back;
    int64_t t;
    int rows = 0, failures = 0;
    while (lines >> v >> t >> back)
    {
        ++rows;
        int32_t got = toTime(v);
        tagChWinTime roundTrip;
        ChWindowsTimeFromTime_t(got, &roundTrip);
        // back can differ from v, since the fraction of a second is lost: kEpoch + 9999999 becomes
        // 0 and returns as kEpoch.
        if (got != t || value(roundTrip) != back)
        {
            if (++failures <= 5)
                ADD_FAILURE() << "file time " << v << ": time " << got << " expected " << t << ", back "
                              << value(roundTrip) << " expected " << back;
        }
    }
    // Extraction stops at the first malformed row, so without this count short or empty output
    // would pass.
    EXPECT_EQ(rows, 10000);
    EXPECT_EQ(failures, 0);
}

TEST(WinTime, ClockAndLocalTime)
{
    int32_t stored = 0;
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    int32_t now = ChGetTime(&stored);
    const int64_t after = static_cast<int64_t>(std::time(nullptr));
    EXPECT_EQ(now, stored);
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    EXPECT_EQ(ChGetTime(nullptr) >= now, true);

    int32_t t = 946684800;
    struct tm* local = ChLocaltime(&t);
    ASSERT_NE(local, nullptr);
    std::time_t check = t;
    struct tm expected;
    // Filling a separate struct leaves the result behind local untouched, and using the same time
    // zone keeps the comparison valid anywhere.
    localtime_r(&check, &expected);
    EXPECT_EQ(local->tm_year, expected.tm_year);
    EXPECT_EQ(local->tm_yday, expected.tm_yday);
    EXPECT_EQ(local->tm_hour, expected.tm_hour);
}

}  // namespace win_time_test

/*
 * Checks date and time handling against fixed tables, against a Python script's calendar and
 * against a pinned clock. Serial numbers go through TB_Time into calendar fields and back, and
 * typed text goes through TB_CellUtil into serials or plain numbers. Two tests run serial_dates.py
 * through runCommand and compare its output files line by line, so they need the Python
 * interpreter and a writable temporary directory. The small helpers turn literals into CsString
 * and results back into plain strings for comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engines/spreadsheet/workbook/IPhoneFormattingProxy.h"
#include "engines/spreadsheet/workbook/TB_CellUtil.h"
#include "engines/spreadsheet/workbook/TB_Time.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TestTools.h"

namespace date_time_test {

using namespace ORX::TB_Engine;

namespace {

CsString cs(const char* s)
{
    CsString out;
    out.append(s);
    return out;
}

// Units of 0x80 and above become '?', so a non-ASCII character in a result shows up as a mismatch
// against the plain literals.
std::string utf8(const CsString& s)
{
    std::string out;
    for (uint32_t i = 0; i < s.m_ulCount; ++i)
        out += s.m_pBuffer[i] < 0x80 ? static_cast<char>(s.m_pBuffer[i]) : '?';
    return out;
}

// The order of the members is the order of the braces in the case table and in fieldsOf, so a
// reordering must touch all three.
struct Fields
{
    int y, mo, d, h, mi, s, us;
};

Fields fieldsOf(const TB_Time& t)
{
    return Fields{t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(), t.Second(), t.Microsecond()};
}

} // namespace

TEST(DateTime, SerialsOfBothSystems)
{
    // The 1900 system counts a 29 February 1900 that the calendar lacks: serials 59 and 60 both
    // give 28 February, and 61 gives 1 March. A serial below 1 falls on 1899-12-31, so 0.5 is noon
    // of that day. In the row with 1 - 1e-9, the missing part is 86.4 microseconds, which leaves
    // 999914 after rounding.
    struct Case
    {
        double serial;
        CWorkbook::TDateSystem system;
        Fields expected;
    } cases[] = {
        {1, CWorkbook::E1900, {1900, 1, 1, 0, 0, 0, 0}},
        {59, CWorkbook::E1900, {1900, 2, 28, 0, 0, 0, 0}},
        {60, CWorkbook::E1900, {1900, 2, 28, 0, 0, 0, 0}},
        {61, CWorkbook::E1900, {1900, 3, 1, 0, 0, 0, 0}},
        {40000, CWorkbook::E1900, {2009, 7, 6, 0, 0, 0, 0}},
        {0.5, CWorkbook::E1900, {1899, 12, 31, 12, 0, 0, 0}},
        {0, CWorkbook::E1904, {1904, 1, 1, 0, 0, 0, 0}},
        {2958465, CWorkbook::E1900, {9999, 12, 31, 0, 0, 0, 0}},
        // Just below a whole day stays on the day, the rest kept as microseconds.
        {1 - 1e-9, CWorkbook::E1900, {1899, 12, 31, 23, 59, 59, 999914}},
        {40000.25, CWorkbook::E1904, {2013, 7, 7, 6, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        const Fields f = fieldsOf(TB_Time(c.serial, c.system));
        SCOPED_TRACE(c.serial);
        EXPECT_EQ(c.expected.y, f.y);
        EXPECT_EQ(c.expected.mo, f.mo);
        EXPECT_EQ(c.expected.d, f.d);
        EXPECT_EQ(c.expected.h, f.h);
        EXPECT_EQ(c.expected.mi, f.mi);
        EXPECT_EQ(c.expected.s, f.s);
        EXPECT_EQ(c.expected.us, f.us);
    }
    EXPECT_EQ(40000, TB_Time(40000, CWorkbook::E1900).GetOleTime(CWorkbook::E1900));
    // Day 0 of the 1904 system is day 1462 of the 1900 system, the constant shift between the two.
    EXPECT_EQ(1462, TB_Time(0, CWorkbook::E1904).GetOleTime(CWorkbook::E1900));
    // Serial 60 does not survive the round trip, since it shares its date with 59.
    EXPECT_EQ(59, TB_Time(60, CWorkbook::E1900).GetOleTime(CWorkbook::E1900));
    // Weekdays count from Monday as 0. 1900-01-01 was a Monday, yet serial 1 gives 6, one day
    // early, because of the extra leap day; from serial 61 on the real weekday is given, here
    // Thursday as 3.
    EXPECT_EQ(6, TB_Time(1, CWorkbook::E1900).DayOfWeek());
    EXPECT_EQ(3, TB_Time(61, CWorkbook::E1900).DayOfWeek());
}

TEST(DateTime, BadSerialsThrowNum)
{
    // NaN, the infinities and values whose day count does not fit a 32-bit integer; 3e9 lies just
    // a little past 2147483647.
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), HUGE_VAL, -HUGE_VAL, 1e300, -1e300, 3e9};
    for (double serial : bad)
    {
        for (CWorkbook::TDateSystem system : {CWorkbook::E1900, CWorkbook::E1904})
        {
            // Caught by hand and not with EXPECT_THROW, because the code inside the exception is
            // checked too.
            try
            {
                TB_Time t(serial, system);
                ADD_FAILURE() << serial;
            }
            catch (const CsException& e)
            {
                EXPECT_EQ(22535, e.m_code);
            }
        }
    }
    // The widest day counts still work.
    EXPECT_NO_THROW(TB_Time(2147483647.0, CWorkbook::E1900).Year());
    EXPECT_NO_THROW(TB_Time(-2147483648.0, CWorkbook::E1904).Format(cs("yyyy-MM-dd")));
}

TEST(DateTime, Arithmetic)
{
    TB_Time t(2009, 1, 31, 0, 0, 0);
    // 31 January plus one month is cut to 28 February, and the day stays 28 afterwards: 14 months
    // back gives 28 December 2007, not the 31st.
    t.AddMonths(1);
    EXPECT_EQ(2, t.Month());
    EXPECT_EQ(28, t.Day());
    t.AddMonths(-14);
    EXPECT_EQ(2007, t.Year());
    EXPECT_EQ(12, t.Month());
    // From 28 December: one day gives the 29th, 25 hours give the 30th at 01:00, and 61 minutes
    // give 02:01.
    t.AddDays(1);
    t.AddHours(25);
    t.AddMinutes(61);
    EXPECT_EQ(2007, t.Year());
    EXPECT_EQ(12, t.Month());
    EXPECT_EQ(30, t.Day());
    EXPECT_EQ(2, t.Hour());
    EXPECT_EQ(1, t.Minute());

    TB_Time u(2001, 1, 1, 0, 0, 0);
    // One microsecond back borrows through every field, to 2000-12-31 23:59:59.999999; adding
    // 2500001 then lands on 2.5 seconds into 2001.
    u.AddMicroseconds(-1);
    EXPECT_EQ(2000, u.Year());
    EXPECT_EQ(59, u.Second());
    EXPECT_EQ(999999, u.Microsecond());
    u.AddMicroseconds(2500001);
    EXPECT_EQ(2, u.Second());
    EXPECT_EQ(500000, u.Microsecond());

    TB_Time a(2000, 1, 1, 0, 0, 0);
    TB_Time b(a);
    b.AddMicroseconds(10);
    EXPECT_FALSE(a < b); // microseconds do not order
    b.AddSeconds(1);
    EXPECT_TRUE(a < b);

    // The pinned clock (2026-03-15 12:00 UTC).
    TB_Time now;
    EXPECT_EQ(2026, now.Year());
    EXPECT_EQ(12, now.Hour());
}

TEST(DateTime, FormatsWithTheLocale)
{
    TB_Time t(40000.75, CWorkbook::E1900);
    EXPECT_EQ("2009-07-06 18:00", utf8(t.Format(cs("yyyy-MM-dd HH:mm"))));
    EXPECT_EQ("Monday Jul", utf8(t.Format(cs("EEEE MMM"))));
    EXPECT_EQ("7/6/09", utf8(t.Format(ExcelContentFormatClause::EDateOnly)));
    // The locale's narrow space before the marker becomes a plain one.
    EXPECT_EQ("6:00:00 PM", utf8(TB_Time(0.75, CWorkbook::E1900).Format(ExcelContentFormatClause::ETimeOnly)));
    // Proleptic Gregorian before 1582 as well.
    EXPECT_EQ("1500-03-01", utf8(TB_Time(1500, 3, 1, 0, 0, 0).Format(cs("yyyy-MM-dd"))));
}

// Every serial of both systems against Python's calendar.
TEST(DateTime, EverySerialMatchesPython)
{
    const std::string dir = zvtest::makeTempDir("zvsheet-serials");
    const std::string path = dir + "/serials.txt";
    // An ASSERT, since without the script's list there is nothing to compare.
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON,
                                     std::string(ZV_SOURCE_DIR) + "/engines/spreadsheet/workbook/tests/serial_dates.py",
                                     "all", path},
                                    dir + "/log.txt", 300));
    std::ifstream in(path);
    int system;
    long serial;
    int y, m, d, w;
    long lines = 0, failures = 0;
    while (in >> system >> serial >> y >> m >> d >> w)
    {
        ++lines;
        const CWorkbook::TDateSystem s = system == 1904 ? CWorkbook::E1904 : CWorkbook::E1900;
        const TB_Time t(static_cast<double>(serial), s);
        // Before 1900-03-01 the weekday counts the missing leap day.
        const int expectedWeekday = system == 1900 && serial < 61 ? (w + 6) % 7 : w;
        // The serial must also come back unchanged. Serial 60 of the 1900 system would fail here,
        // as it returns as 59, so the list must not hold it.
        if (t.Year() != y || t.Month() != m || t.Day() != d || t.DayOfWeek() != expectedWeekday ||
            t.GetOleTime(s) != static_cast<double>(serial))
        {
            // Only the first nine mismatches are printed, but all are counted, so a broad break
            // does not flood the output.
            if (++failures < 10)
                ADD_FAILURE() << system << " " << serial;
        }
    }
    // The exact count catches an empty or shortened list, which would otherwise pass with no
    // failures.
    EXPECT_EQ(5915468, lines);
    EXPECT_EQ(0, failures);
}

TEST(DateTime, TypedDatesAndTimes)
{
    // Two-digit years split between 29, read as 2029, and 45, read as 1945. A date without a year
    // takes the year of the pinned clock, 2026. Trailing spaces are accepted, trailing words are
    // not.
    struct Case
    {
        const char* text;
        const char* python; // "Y M D H MI" for Python, or null: not a date
    } cases[] = {
        {"7/6/2009", "2009 7 6 0 0"},     {"1/2/45", "1945 1 2 0 0"},   {"1/2/29", "2029 1 2 0 0"},
        {"12/25/2031", "2031 12 25 0 0"}, {"Jul 6, 2009", "2009 7 6 0 0"}, {"10:30 PM", "0 0 0 22 30"},
        {"22:30", "0 0 0 22 30"},         {"7/6/09, 9:15 AM", "2009 7 6 9 15"},
        {"7/6/2009  ", "2009 7 6 0 0"},   {"7/6", "2026 7 6 0 0"},      {"Jul 6", "2026 7 6 0 0"},   {"1/2 apples", nullptr},      {"apples", nullptr},
        {"", nullptr},                    {"10:30 PM tomorrow", nullptr},
    };
    // Rows that are not dates are left out, so the script's answers line up with the remaining
    // rows only; k below walks over those.
    std::vector<std::string> lines;
    for (const Case& c : cases)
        if (c.python)
            lines.push_back(c.python);
    const std::string dir = zvtest::makeTempDir("zvsheet-typed");
    {
        std::ofstream f(dir + "/in.txt");
        for (const std::string& l : lines)
            f << l << '\n';
    }
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON,
                                     std::string(ZV_SOURCE_DIR) + "/engines/spreadsheet/workbook/tests/serial_dates.py",
                                     "dates", dir + "/in.txt"},
                                    dir + "/out.txt", 60));
    std::vector<double> expectedSerials;
    {
        std::ifstream out(dir + "/out.txt");
        std::string line;
        while (std::getline(out, line))
            expectedSerials.push_back(std::stod(line));
    }
    // The answers are matched by position, so a differing count would pair texts with the wrong
    // serials.
    ASSERT_EQ(lines.size(), expectedSerials.size());
    size_t k = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        for (CWorkbook::TDateSystem system : {CWorkbook::E1900, CWorkbook::E1904})
        {
            double value = -1;
            const bool parsed = TB_CellUtil::ParseDateTimeValue(cs(c.text), system, value);
            if (!c.python)
            {
                EXPECT_FALSE(parsed);
                continue;
            }
            ASSERT_TRUE(parsed);
            // A time alone is the fraction of the day in either system.
            const bool timeOnly = c.python[0] == '0';
            // 7/6/2009 is 40000 in the 1900 system and 40000 - 1462 = 38538 in the 1904 one. A row
            // for a time alone is known by its year 0.
            const double expected = expectedSerials[k] - (system == CWorkbook::E1904 && !timeOnly ? 1462 : 0);
            EXPECT_NEAR(expected, value, 1e-9);
        }
        // Moves on after both systems have used the same answer.
        if (c.python)
            ++k;
    }
}

TEST(DateTime, TypedNumbers)
{
    // IsProbablyNumeric is looser than ParseNumber: "12abc", the overflowing "1E999" and the empty
    // text pass it without being numbers. "2027-13-05" passes as well, since month 13 makes it no
    // date, while the valid "2027-01-05" does not.
    struct Case
    {
        const char* text;
        bool number;
        double value;
        bool probablyNumeric;
    } cases[] = {
        {"3.14", true, 3.14, true},   {"1,234", true, 1234, true}, {"-2.5E3", true, -2500, true},
        {"12abc", false, 0, true},    {"1E999", false, 0, true},   {"1.2.3", false, 0, false},
        {"1/2", false, 0, false},     {"10:30", false, 0, false},  {"", false, 0, true},
        // The international date form is read as a date, never as a number.
        {"2027-01-05", false, 0, false}, {"2027-01-05T13:45", false, 0, false}, {"2027-13-05", false, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        double v = 0;
        EXPECT_EQ(c.number, TB_CellUtil::ParseNumber(cs(c.text), v));
        if (c.number)
        {
            EXPECT_DOUBLE_EQ(c.value, v);
        }
        EXPECT_EQ(c.probablyNumeric, TB_CellUtil::IsProbablyNumeric(cs(c.text)));
    }
}

TEST(DateTime, NumericUtilities)
{
    // Halves round away from zero on both sides, and a negative digit count rounds left of the
    // decimal point.
    EXPECT_EQ(3, RoundNumber(2.5, 0));
    EXPECT_EQ(-3, RoundNumber(-2.5, 0));
    EXPECT_EQ(1200, RoundNumber(1234.5678, -2));
    // Ten to the power 400 is beyond the range of a double, yet the value must come back
    // unchanged.
    EXPECT_EQ(5, RoundNumber(5, 400));
    EXPECT_TRUE(IsZero(0.0));
    EXPECT_TRUE(IsZero(-0.0));
    // The test for zero is exact: even the smallest positive double is not zero.
    EXPECT_FALSE(IsZero(std::numeric_limits<double>::denorm_min()));
    EXPECT_TRUE(IsNAN(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(IsInfinite(-HUGE_VAL));
    EXPECT_FALSE(IsInfinite(1e308));
    const double r = GenerateRandomNumber();
    EXPECT_TRUE(r >= 0 && r <= 1);
}

}  // namespace date_time_test

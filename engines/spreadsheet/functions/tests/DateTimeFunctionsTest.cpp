// The date and time functions: the calendar tables, both date systems, the
// clock, and checks against Python's own calendar.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/functions/DateTimeFunctions.h"
#include "engines/spreadsheet/functions/tests/FormulaValue.h"
#include "engines/spreadsheet/testsupport/PythonCheck.h"
#include "engines/spreadsheet/workbook/TB_Time.h"

namespace date_time_functions_test {

using namespace ORX::TB_Engine;
using namespace ORX::TB_Engine::FormulaEvaluation;

namespace {

// A formula and the text its result must have. Results are compared as strings, so a fraction is
// written with the digits the sheet prints: one hour is "0.0416666666666667", and an error is its
// name.
struct Case
{
    const char* formula;
    const char* value;
};

// Builds a fresh sheet for each call, so one list of cases cannot change the cells another reads.
// Cells not filled here stay empty, and some cases rely on that: C1 as a WEEKDAY type and A1 as a
// DAYS360 method.
void check(int dateSystem, const std::vector<Case>& cases)
{
    // Rows and columns count from 0, so (2, 0) is A3.
    zvfunctions::Sheet sheet(dateSystem);
    sheet.string(2, 0, "text");             // A3
    sheet.error(4, 0, TCellData::ENA);      // A5
    // A date kept as text: DATEVALUE(A6) parses it, while HOUR(A6) must give #VALUE!, because a
    // numeric argument takes the text of a number such as "0.5" but not that of a date.
    sheet.string(5, 0, "1/15/2024");        // A6
    // The date system goes into the message because several lists run under both systems, and the
    // formula alone would not tell which run failed.
    for (const Case& c : cases)
        EXPECT_EQ(c.value, sheet.value(c.formula)) << c.formula << " (" << dateSystem << ")";
}

} // namespace

TEST(DateTimeFunctions, Date)
{
    // A small year counts from 1900, so 99 is 1999. Months and days outside their range roll over:
    // month 14 of 2024 is February 2025 (45689), and day 0 of January is 31 December 2023 (45291).
    // A clamped day counts from that same serial: 45291 - 32768 = 12523 and 45291 + 32767 = 78058.
    // Year -0.5 is truncated to 0 and accepted; flooring it would give -1 and #NUM!.
    check(1900, {
                    {"=DATE(2024,1,15)", "45306"},
                    {"=DATE(99,1,1)", "36161"},
                    {"=DATE(0,1,1)", "1"},
                    {"=DATE(2024,14,1)", "45689"},
                    {"=DATE(2024,0,1)", "45261"},
                    {"=DATE(2024,1,0)", "45291"},
                    {"=DATE(2024.9,1.9,15.9)", "45306"}, // year truncated, month and day floored
                    {"=DATE(2024,-1.5,1)", "45200"},     // month -2: October 2023
                    {"=DATE(-0.5,1,1)", "1"},
                    // The end of February 1900 and the 29th the serials keep.
                    {"=DATE(1900,2,28)", "59"},
                    {"=DATE(1900,2,29)", "60"},
                    {"=DATE(1900,1,60)", "60"},
                    {"=DATE(1900,3,0)", "60"},
                    {"=DATE(1900,3,1)", "61"},
                    {"=DATE(1900,3,-1)", "59"},
                    {"=DATE(1,-10,1)", "32"},
                    {"=DATE(10000,1,1)", "#NUM!"},
                    {"=DATE(-1,1,1)", "#NUM!"},
                    {"=DATE(0,0,1)", "#NUM!"},
                    {"=DATE(1,-11,1)", "#NUM!"},
                    {"=DATE(1900,1,-1)", "#NUM!"},
                    {"=DATE(2024,1,-100000)", "12523"}, // the day clamped to -32768
                    {"=DATE(2024,1,100000)", "78058"},  // and to 32767
                    {"=DATE(1E10,1,1)", "#NUM!"},
                    {"=DATE(\"2024\",\"1\",\"15\")", "45306"},
                    {"=DATE(A3,1,1)", "#VALUE!"},
                    {"=DATE(2024,A5,1)", "#N/A"},
                });
    // The 1904 serials lie 1462 below the 1900 ones: 45306 - 1462 = 43844. Serial 0 is 1 January
    // 1904 itself, so the day before it has no serial and gives #NUM!.
    check(1904, {
                    {"=DATE(2024,1,15)", "43844"},
                    {"=DATE(1904,1,1)", "0"},
                    {"=DATE(4,1,2)", "1"},
                    {"=DATE(1903,12,31)", "#NUM!"},
                });
    // Months far beyond the calendar end with a number, not a fault.
    zvfunctions::Sheet sheet;
    const zvfunctions::FormulaValue far = sheet.eval("=DATE(2024,1E10,1)");
    // The assertion covers the type and not the number, so a change in which date such a month
    // lands on passes here. An equally large year is different: DATE(1E10,1,1) must be #NUM!.
    EXPECT_EQ(TCellData::ENumber, far.data.type);
}

TEST(DateTimeFunctions, TimeWrapsToATimeOfDay)
{
    // The parts are cut to whole numbers, summed, and whole days dropped: 25 hours leave 1/24,
    // 86400 seconds leave 0, and 12.9, 30.5, 0.99 read as 12:30:00. A negative part is accepted
    // while the sum is not negative: 1 hour less 1 minute is 3540 / 86400 = 0.0409722222222222,
    // but -1 second alone is #NUM!.
    const std::vector<Case> cases = {
        {"=TIME(12,0,0)", "0.5"},
        {"=TIME(25,0,0)", "0.0416666666666667"},
        {"=TIME(27,0,0)", "0.125"},
        {"=TIME(1,-1,0)", "0.0409722222222222"},
        {"=TIME(0,1,-1)", "0.00068287037037037"},
        {"=TIME(0,0,86400)", "0"},
        {"=TIME(12.9,30.5,0.99)", "0.520833333333333"},
        {"=TIME(-1,0,0)", "#NUM!"},
        {"=TIME(0,0,-1)", "#NUM!"},
        {"=TIME(1E10,0,0)", "0.666666666666667"}, // 1E10 hours: 16:00
        {"=TIME(A3,0,0)", "#VALUE!"},
    };
    check(1900, cases);
    // A time of day holds no date, so the same list must pass unchanged in both systems.
    check(1904, cases);
    zvfunctions::Sheet sheet;
    const zvfunctions::FormulaValue huge = sheet.eval("=TIME(1E300,1E300,0)");
    ASSERT_EQ(TCellData::ENumber, huge.data.type);
    // At this size a double no longer resolves single hours, so no particular time can be
    // expected. What must hold is the range of a time of day, 0 included and 1 excluded.
    EXPECT_TRUE(huge.data.GetNumber() >= 0 && huge.data.GetNumber() < 1);
}

// The date parts ignore the fraction of the serial and the time parts ignore its whole days.
// SECOND rounds to the nearest second instead of cutting: 30.5 gives 31, and 59.6 gives 0 because
// the rounding carries into the next minute.
TEST(DateTimeFunctions, DateAndTimeParts)
{
    // 12:01:30.5, 12:01:30.04, 12:01:59.6 and 12:01:30.06 past a day.
    check(1900, {
                    {"=DAY(0)", "0"},
                    {"=MONTH(0)", "1"},
                    {"=YEAR(0)", "1900"},
                    {"=DAY(0.5)", "0"},
                    {"=HOUR(0.75)", "18"},
                    {"=MINUTE(0.75)", "0"},
                    {"=DAY(59)", "28"},
                    {"=DAY(60)", "28"},
                    {"=DAY(61)", "1"},
                    {"=MONTH(61)", "3"},
                    {"=YEAR(45306)", "2024"},
                    {"=MONTH(45306)", "1"},
                    {"=DAY(45306.99)", "15"},
                    {"=YEAR(-1)", "#NUM!"},
                    {"=HOUR(-0.5)", "#NUM!"},
                    {"=DAY(1E15)", "#NUM!"},
                    {"=HOUR(TIME(23,59,59))", "23"},
                    {"=MINUTE(TIME(23,59,59))", "59"},
                    {"=SECOND(TIME(23,59,59))", "59"},
                    {"=SECOND(1+(12*3600+60+30.5)/86400)", "31"},
                    {"=SECOND(1+(12*3600+60+30.04)/86400)", "30"},
                    {"=SECOND(1+(12*3600+60+30.06)/86400)", "30"},
                    {"=SECOND(1+(12*3600+60+59.6)/86400)", "0"},
                    {"=HOUR(A6)", "#VALUE!"},
                    {"=HOUR(\"0.5\")", "12"},
                });
    // A whole part of 0 reads as day 0 of 1900 here too, so YEAR(0.5) is 1900. Serial 1 is 2
    // January 1904, which is why DAY(1) is 2.
    check(1904, {
                    {"=DAY(0)", "0"},
                    {"=YEAR(0.5)", "1900"},
                    {"=YEAR(1)", "1904"},
                    {"=DAY(1)", "2"},
                    {"=HOUR(0.75)", "18"},
                });
}

TEST(DateTimeFunctions, Weekday)
{
    // The default type counts from Sunday as 1, type 2 from Monday as 1 and type 3 from Monday as
    // 0, so the Monday 45306 gives 2, 1 and 0. The default result follows the serial modulo 7:
    // 45306 leaves 2 and 61 leaves 5. Serial 59 gives 3, a Tuesday, although 28 February 1900 was
    // a Wednesday, because the serials count a 29 February in that year.
    check(1900, {
                    {"=WEEKDAY(1)", "1"},
                    {"=WEEKDAY(2)", "2"},
                    {"=WEEKDAY(45306)", "2"}, // a Monday
                    {"=WEEKDAY(45306,2)", "1"},
                    {"=WEEKDAY(45306,3)", "0"},
                    {"=WEEKDAY(45306,3.9)", "0"},
                    {"=WEEKDAY(45306,4)", "#NUM!"},
                    {"=WEEKDAY(45306,)", "#NUM!"},  // an empty type reads 0
                    {"=WEEKDAY(45306,C1)", "#NUM!"}, // and so does an empty cell
                    {"=WEEKDAY(45306,TRUE)", "2"},
                    {"=WEEKDAY(61)", "5"},
                    {"=WEEKDAY(59)", "3"},
                    {"=WEEKDAY(-1)", "#NUM!"},
                    {"=WEEKDAY(45306,A3)", "#NUM!"}, // a text in a cell gives no type
                    {"=WEEKDAY(45306,\"x\")", "#VALUE!"},
                });
    // 1 January 1904 was a Friday: 6 counted from Sunday, 5 counted from Monday.
    check(1904, {{"=WEEKDAY(0)", "6"}, {"=WEEKDAY(0,2)", "5"}});
}

TEST(DateTimeFunctions, Days360)
{
    // The count is 360 per year, 30 per month, plus the difference of the adjusted days. By
    // default, an end on the 31st becomes the 30th if the start is the 30th after adjustment,
    // otherwise the 1st of the next month. From 15 January to 31 March that is 3 * 30 + 1 - 15 =
    // 76; with TRUE both 31sts become 30ths, giving 60 + 30 - 15 = 75. The last case ends on 31
    // December 9999, counted as 1 January 10000: 7976 * 360 + 1 - 15 = 2871346.
    check(1900, {
                    {"=DAYS360(DATE(2024,1,31),DATE(2024,3,31))", "60"},
                    {"=DAYS360(DATE(2024,1,15),DATE(2024,3,31))", "76"},
                    {"=DAYS360(DATE(2024,1,15),DATE(2024,3,31),TRUE)", "75"},
                    // The last day of February starts as the 30th.
                    {"=DAYS360(DATE(2024,2,29),DATE(2024,3,31))", "30"},
                    {"=DAYS360(DATE(2024,2,28),DATE(2024,3,31))", "33"},
                    {"=DAYS360(DATE(2023,2,28),DATE(2023,3,31))", "30"},
                    {"=DAYS360(DATE(2024,2,29),DATE(2024,3,31),TRUE)", "31"},
                    {"=DAYS360(DATE(2024,1,15),DATE(2024,2,29))", "44"},
                    {"=DAYS360(DATE(2023,12,31),DATE(2024,1,31))", "30"},
                    {"=DAYS360(DATE(2024,12,15),DATE(2024,12,31))", "16"}, // to 1 January
                    // The 31st starts as the 30th; an end on the 1st stays (30 + 30 + 1 - 30).
                    {"=DAYS360(DATE(2009,1,31),DATE(2009,3,1))", "31"},
                    {"=DAYS360(DATE(2009,1,30),DATE(2009,3,1))", "31"},
                    {"=DAYS360(DATE(2009,1,31),DATE(2009,3,1),TRUE)", "31"},
                    {"=DAYS360(DATE(2009,1,31),DATE(2009,2,28))", "28"},
                    {"=DAYS360(DATE(2009,2,28),DATE(2009,3,1))", "1"},
                    {"=DAYS360(DATE(2024,3,31),DATE(2024,1,15))", "-75"},
                    {"=DAYS360(0,1)", "1"},
                    {"=DAYS360(1,0)", "-1"},
                    {"=DAYS360(-1,2)", "#NUM!"},
                    {"=DAYS360(1,2,\"x\")", "#VALUE!"},
                    {"=DAYS360(1,2,A5)", "#N/A"},
                    {"=DAYS360(1,2,A1)", "1"},
                    {"=DAYS360(45306,2958465)", "2871346"},
                });
}

// An error value or a text that is no number in a numeric argument is the
// result, the first argument read deciding, in the frames of DAYS360, DATE,
// the date parts and the one- and two-argument functions; an IF branch not
// taken does not pass its error on.
TEST(DateTimeFunctions, ArgumentErrorsInReadingOrder)
{
    // This sheet is built by hand because it needs a second error kind, in A7, beside the #N/A of
    // A5. With two different errors in one call, the result shows which argument was read first.
    zvfunctions::Sheet sheet(1900);
    sheet.string(2, 0, "text");            // A3
    sheet.error(4, 0, TCellData::ENA);     // A5
    sheet.error(6, 0, TCellData::EDivZero); // A7
    const Case cases[] = {
        {"=DAYS360(A5,A7)", "#N/A"},
        {"=DAYS360(1,A7)", "#DIV/0!"},
        {"=DAYS360(A3,A5)", "#VALUE!"},
        {"=DAYS360(\"x\",1)", "#VALUE!"},
        {"=DAYS360(1,1/0)", "#DIV/0!"},
        {"=DATE(A7,A5,1)", "#DIV/0!"},
        {"=DATE(2024,A5,A7)", "#N/A"},
        {"=DATE(2024,1,A7)", "#DIV/0!"},
        {"=YEAR(A5)", "#N/A"},
        {"=MONTH(\"x\")", "#VALUE!"},
        {"=ROUND(A7,A5)", "#DIV/0!"},
        {"=ROUND(1.5,A5)", "#N/A"},
        {"=ROUND(\"x\",A5)", "#VALUE!"},
        {"=ROUND(1/0,A5)", "#DIV/0!"},
        {"=SQRT(A5)", "#N/A"},
        {"=SQRT(\"4\")", "2"},
        {"=IF(TRUE,1,DAYS360(A5,1))", "1"},
        {"=IF(FALSE,ROUND(A7,0),YEAR(A5))", "#N/A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, sheet.value(c.formula)) << c.formula;
}

TEST(DateTimeFunctions, DateAndTimeValues)
{
    // DATEVALUE of the #N/A cell gives #VALUE!, unlike the numeric functions, which pass the error
    // on. A text with just a time has no date for DATEVALUE, and one with just a date has no time
    // for TIMEVALUE.
    const std::vector<Case> common = {
        {"=DATEVALUE(45306)", "#VALUE!"},
        {"=TIMEVALUE(TRUE)", "#VALUE!"},
        {"=DATEVALUE(A5)", "#VALUE!"}, // an error value is no text either
        {"=DATEVALUE(\"abc\")", "#VALUE!"},
        {"=DATEVALUE(A3)", "#VALUE!"},
        {"=TIMEVALUE(\"1/15/2024\")", "#VALUE!"},
        {"=DATEVALUE(\"6:00 PM\")", "#VALUE!"},
        {"=TIMEVALUE(\"6:00 PM\")", "0.75"},
        {"=TIMEVALUE(\"18:30\")", "0.770833333333333"},
        // Fields out of their range are no date or time, not a rolled-over one.
        {"=DATEVALUE(\"2/30/2009\")", "#VALUE!"},
        {"=DATEVALUE(\"13/1/2009\")", "#VALUE!"},
        {"=TIMEVALUE(\"6.7.2009\")", "#VALUE!"},
    };
    check(1900, common);
    check(1904, common);
    // The slashed texts are read month first, and "13/1/2009" above is not retried as day first.
    check(1900, {{"=DATEVALUE(\"1/15/2024\")", "45306"},
                 {"=DATEVALUE(A6)", "45306"},
                 {"=DATEVALUE(\"2000-01-01\")", "36526"}, // ISO in every locale
                 {"=DATEVALUE(\"2/29/2024\")", "45351"}});
    // A date before the start of the 1904 system is #VALUE! from DATEVALUE, where DATE gives #NUM!
    // for it.
    check(1904, {{"=DATEVALUE(\"1/15/2024\")", "43844"}, {"=DATEVALUE(\"1/1/1903\")", "#VALUE!"}});
}

TEST(DateTimeFunctions, NowAndTodayReadTheClockAtEveryEvaluation)
{
    // The environment pins "now" to 2026-03-15 12:00:00 UTC.
    const int64_t pinned = 1773576000;
    // Noon is the half day in 46096.5. The 1904 values are again 1462 lower.
    const std::vector<Case> cases1900 = {{"=NOW()", "46096.5"}, {"=TODAY()", "46096"}};
    const std::vector<Case> cases1904 = {{"=NOW()", "44634.5"}, {"=TODAY()", "44634"}};
    check(1900, cases1900);
    check(1904, cases1904);
    // A zone 13 hours ahead is already the next day; the same formula reads
    // the clock again.
    zvfunctions::Sheet sheet;
    EXPECT_EQ("46096", sheet.value("=TODAY()"));
    // The last argument is the zone's offset in seconds. Noon UTC plus 13 hours is 01:00 on the
    // next day, hence 46097 and 1/24 of a day.
    TB_Time::SetClockForTesting(true, pinned, 13 * 3600);
    EXPECT_EQ("46097", sheet.value("=TODAY()"));
    EXPECT_EQ("46097.0416666667", sheet.value("=NOW()"));
    // 366 days later at offset 0: 46096 + 366 = 46462, at noon again.
    TB_Time::SetClockForTesting(true, pinned + 86400 * 366, 0);
    EXPECT_EQ("46462.5", sheet.value("=NOW()"));
    // The clock is shared by the whole process, so it goes back to the pinned time for tests that
    // run later. The checks above are EXPECTs, which do not leave the test on failure, so this
    // line is still reached.
    TB_Time::SetClockForTesting(true, pinned, 0);
}

namespace {

// Whole numbers or an error name of a body's result.
std::string callText(zvfunctions::Sheet& sheet, FunctionBody body, std::initializer_list<double> args)
{
    // The list must hold one to three values; the default branch reads three. The body is called
    // directly with number tokens, so no formula text is parsed for the many thousands of calls.
    switch (args.size())
    {
    case 1:
        return sheet.call(body, {zvfunctions::num(*args.begin())});
    case 2:
        return sheet.call(body, {zvfunctions::num(args.begin()[0]), zvfunctions::num(args.begin()[1])});
    default:
        return sheet.call(body, {zvfunctions::num(args.begin()[0]), zvfunctions::num(args.begin()[1]),
                                 zvfunctions::num(args.begin()[2])});
    }
}

} // namespace

TEST(DateTimeFunctions, CalendarAgreesWithPythonEveryDayFrom1900To2100)
{
    // Lines "date SYSTEM Y M D RESULT" for DATE(Y, M, D) and DATE(Y - 1900,
    // M, D), and "parts SYSTEM SERIAL DAY MONTH YEAR WEEKDAY"; the script
    // checks each against Python's calendar and prints "ok N" at the end.
    std::vector<std::string> lines;
    for (int system : {1900, 1904})
    {
        zvfunctions::Sheet sheet(system);
        for (int y = 1900; y <= 2100; ++y)
            for (int m = 1; m <= 12; ++m)
            {
                static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
                // 1900 and 2100 are not leap years and 2000 is. The 29 February 1900 that the
                // serials count is therefore not among these lines; the Date test covers it.
                const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
                const int days = m == 2 && leap ? 29 : lengths[m - 1];
                for (int d = 1; d <= days; ++d)
                {
                    // For 15 January 2024 the line is "date 1900 2024 1 15 45306 45306", the
                    // second result coming from year 124. In the 1904 system the years before 1904
                    // put an error name in the result's place.
                    lines.push_back("date " + std::to_string(system) + " " + std::to_string(y) + " " +
                                    std::to_string(m) + " " + std::to_string(d) + " " +
                                    callText(sheet, &DateTimeFunctions::dateImpl, {double(y), double(m), double(d)}) +
                                    " " +
                                    callText(sheet, &DateTimeFunctions::dateImpl,
                                             {double(y - 1900), double(m), double(d)}));
                }
            }
        // Both limits are 31 December 2100: 73415 - 1462 = 71953.
        const int last = system == 1900 ? 73415 : 71953;
        for (int serial = 0; serial <= last; ++serial)
        {
            const double s = serial;
            // The calls stand in the order the script expects, day, month, year, weekday: serial
            // 45306 gives "parts 1900 45306 15 1 2024 2".
            lines.push_back("parts " + std::to_string(system) + " " + std::to_string(serial) + " " +
                            callText(sheet, &dateParts<67>, {s}) + " " + callText(sheet, &dateParts<68>, {s}) + " " +
                            callText(sheet, &dateParts<69>, {s}) + " " +
                            callText(sheet, &DateTimeFunctions::weekdayImpl, {s}));
        }
    }
    const std::vector<std::string> out =
        zvsheet::runPythonOnLines("engines/spreadsheet/functions/tests/calendar_check.py", lines);
    ASSERT_FALSE(out.empty());
    // The count in the last line shows that the script got through the whole list; a script that
    // stopped early could not print it.
    EXPECT_EQ("ok " + std::to_string(lines.size()), out.back());
    // Up to 20 lines before the last one are shown as failures, so a broad error does not flood
    // the log.
    for (size_t i = 0; i + 1 < out.size() && i < 20; ++i)
        ADD_FAILURE() << out[i];
}

TEST(DateTimeFunctions, Days360AgreesWithThePublishedRules)
{
    // Random pairs drawn mostly from month ends, the 28th to 30th and the
    // end of February, both methods; the script recomputes each by the
    // published rules and prints "ok N".
    zvfunctions::Sheet sheet;
    // Day 0 stands for the last day of month m, written as day 0 of month m + 1: for February 2024
    // that is DATE(2024,3,0), 45351. December uses month 13, which rolls over. Days 29 and 30 of a
    // short February land in early March.
    std::vector<double> picks;
    for (int y = 1900; y <= 2100; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d : {0, 1, 28, 29, 30})
                picks.push_back(std::stod(callText(sheet, &DateTimeFunctions::dateImpl,
                                                   {double(y), double(d == 0 ? m + 1 : m), double(d)})));
    // The fixed seed repeats the same pairs on each run with the same standard library, so a
    // failure can be reproduced. Adding or reordering draws changes the pairs that follow.
    std::mt19937 random(360);
    std::uniform_int_distribution<size_t> pick(0, picks.size() - 1);
    std::uniform_int_distribution<int> any(0, 73415);
    std::uniform_int_distribution<int> coin(0, 9);
    std::vector<std::string> lines;
    for (int i = 0; i < 10000; ++i)
    {
        // About seven draws in ten come from the picks and the rest from any serial up to the end
        // of 2100. Start and end are drawn independently, so the end may come before the start and
        // negative counts are covered too.
        const double start = coin(random) < 7 ? picks[pick(random)] : any(random);
        const double end = coin(random) < 7 ? picks[pick(random)] : any(random);
        const bool european = coin(random) < 5;
        char line[96];
        // The serials are whole, so "%.0f" writes them without loss. The temporary string behind
        // c_str() lives until snprintf returns, so the call has to stay inside this statement.
        std::snprintf(line, sizeof line, "%.0f %.0f %d %s", start, end, european ? 1 : 0,
                      sheet
                          .call(&DateTimeFunctions::days360Impl,
                                {zvfunctions::num(start), zvfunctions::num(end), new tBool(european)})
                          .c_str());
        lines.push_back(line);
    }
    const std::vector<std::string> out =
        zvsheet::runPythonOnLines("engines/spreadsheet/functions/tests/days360_check.py", lines);
    // Without this stop, an empty output would make back() below undefined.
    ASSERT_FALSE(out.empty());
    EXPECT_EQ("ok " + std::to_string(lines.size()), out.back());
    for (size_t i = 0; i + 1 < out.size() && i < 20; ++i)
        ADD_FAILURE() << out[i];
}

}  // namespace date_time_functions_test

/*
 * Turns serial dates and times into calendar parts and back for the date and time worksheet
 * functions. Most functions follow one path: arguments are read as numbers, refused when out of
 * range, converted through TB_Time under the workbook's date system, and returned as a new number
 * token. A refused value comes back as an error token, and the functions that read arguments also
 * turn a thrown CsException into one, so such a failure ends as a cell value. No state is kept
 * between calls. The helpers at the top hold what several functions share: the date system lookup,
 * the leap year rule and the rounding to whole seconds.
 */
#include "engines/spreadsheet/functions/DateTimeFunctions.h"

#include <cmath>
#include <cstdint>

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/functions/FunctionTemplates.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TB_Time.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

namespace {

// These codes arrive as the template arguments of dateParts and dateAndTimeValue, so they must
// stay equal to the numbers used where those templates are instantiated.
constexpr int kDay = 67;
constexpr int kMonth = 68;
constexpr int kYear = 69;
constexpr int kHour = 71;
constexpr int kMinute = 72;
constexpr int kSecond = 73;
constexpr int kDateValue = 140;
constexpr int64_t kSecondsPerDay = 86400;

// Every conversion between a serial and a TB_Time needs this setting: 1 January 1904 is serial
// 1462 in the 1900 system but 0 in the 1904 system, so mixing the two shifts a date by 1462 days.
CWorkbook::TDateSystem dateSystem(const FormulaInfoProvider& provider)
{
    return provider.sheet.Workbook().GetDateSystem();
}

OperandToken* valueError()
{
    return new tErr(kErrValue);
}

// Gregorian rule: 2000 is a leap year, 1900 is not, although the 1900 serials keep a day for its
// 29 February.
bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The time of day of a serial as whole seconds, the microseconds rounded.
int64_t secondOfDay(const TB_Time& t)
{
    // The result runs from 0 to 86400 inclusive, because half a second or more after 23:59:59
    // rounds up to a full day.
    return t.Hour() * 3600 + t.Minute() * 60 + t.Second() + (t.Microsecond() >= 500000 ? 1 : 0);
}

} // namespace

OperandToken* DateTimeFunctions::dateImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    try
    {
        int failure = 0;
        // Arguments are checked one by one, so the leftmost one that fails decides the error
        // returned.
        const double year = TB_FunctionUtil::IntPart(numberArgument(args, 0, provider, 0, failure));
        if (failure)
            return ValueVisitor::convertErrorToFormulaToken(failure);
        const double month = std::floor(numberArgument(args, 1, provider, 0, failure));
        if (failure)
            return ValueVisitor::convertErrorToFormulaToken(failure);
        double day = std::floor(numberArgument(args, 2, provider, 0, failure));
        if (failure)
            return ValueVisitor::convertErrorToFormulaToken(failure);
        // An infinite day is let through here, since the clamp below brings it into range; a NaN
        // would pass both comparisons of that clamp and has to stop here.
        if (!std::isfinite(year) || !std::isfinite(month) || std::isnan(day))
            return newNumError();
        // The year is tested as typed, before 1900 is added. A month may be zero or negative as
        // long as it does not reach back too far: year 1 with month -10 gives 12 - 2 - 10 = 0 and
        // passes, month -11 gives -1 and is refused.
        if ((year == 0 && month <= 0) || year < 0 || year >= 10000 || (month < 0 && 12 * year - 2 + month < 0))
            return newNumError();
        if (day < -32768)
            day = -32768;
        else if (day > 32767)
            day = 32767;
        // Years below 1900 count from 1900, so 108 means 2008 and 1899 means 3799.
        int wholeYear = static_cast<int>(year);
        if (wholeYear < 1900)
            wholeYear += 1900;
        // The checks above leave the month at or above 12 * 0 - 2 - 119988.
        const int wholeMonth = TB_FunctionUtil::ClampToInt(month);

        // Months are added from 1 January and days only afterwards, so the month step never meets
        // a day its target month lacks. Year 2008, month 14, day 31 goes to 1 February 2009, then
        // 30 days on to 3 March 2009.
        TB_Time t(static_cast<unsigned>(wholeYear), 1, 1, 0, 0, 0);
        t.AddMonths(wholeMonth - 1);
        // Day steps that cross the end of February 1900 count the day the
        // 1900 serials keep for the 29th.
        const TB_Time endOfFebruary1900(1900, 2, 28, 23, 59, 59);
        const bool before = t < endOfFebruary1900;
        t.AddDays(static_cast<int>(day) - 1);
        double serial = t.GetOleTime(dateSystem(provider));
        const bool after = t < endOfFebruary1900;
        // In the 1900 system, 29 February 1900 steps from 1 February to 1 March, serial 61, and is
        // taken back to 60. Day 0 of March 1900 steps back to 28 February, serial 59, and is
        // raised to 60.
        if (before != after)
            serial += before ? -1 : 1;
        if (serial < 0)
            return newNumError();
        return new tNum(serial);
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

OperandToken* DateTimeFunctions::timeImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    try
    {
        const double hours = TB_FunctionUtil::IntPart(numberArgument(args, 0, provider, 0));
        const double minutes = TB_FunctionUtil::IntPart(numberArgument(args, 1, provider, 0));
        const double seconds = TB_FunctionUtil::IntPart(numberArgument(args, 2, provider, 0));
        const double total = hours * 3600 + minutes * 60 + seconds;
        // Only the sum must not be negative, so single components may be: 1 hour and -30 minutes
        // make 1800 seconds.
        if (!std::isfinite(total) || total < 0)
            return newNumError();
        // Hours past a day wrap round to a time of day. Components small
        // enough for exact 64-bit sums are added as integers; beyond that
        // the remainder of the double is the best there is.
        const double exactLimit = 1e12;
        double rest;
        if (std::fabs(hours) < exactLimit && std::fabs(minutes) < exactLimit && std::fabs(seconds) < exactLimit)
        {
            // Below the limit the largest product is about 3.6e15, far inside 64 bits. 25 hours
            // give 90000 seconds, which leave 3600, or 1/24 of a day.
            const int64_t sum = static_cast<int64_t>(hours) * 3600 + static_cast<int64_t>(minutes) * 60 +
                                static_cast<int64_t>(seconds);
            rest = static_cast<double>(sum % kSecondsPerDay);
        }
        else
            rest = std::fmod(total, static_cast<double>(kSecondsPerDay));
        return new tNum(rest / static_cast<double>(kSecondsPerDay));
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

OperandToken* DateTimeFunctions::datePartsImpl(int code, ArgIterator args, const FormulaInfoProvider& provider)
{
    try
    {
        int failure = 0;
        const double serial = numberArgument(args, 0, provider, 0, failure);
        if (failure)
            return ValueVisitor::convertErrorToFormulaToken(failure);
        // Written as a negated comparison so that NaN is refused along with negative serials.
        if (!(serial >= 0))
            return newNumError();
        // A serial below 1 is a bare time of day, whose date parts are fixed as day 0 of January
        // 1900. The hour, minute and second codes fall through to the conversion below.
        if (serial < 1)
        {
            if (code == kDay)
                return new tNum(0);
            if (code == kMonth)
                return new tNum(1);
            if (code == kYear)
                return new tNum(1900);
        }
        const TB_Time t(serial, dateSystem(provider));
        switch (code)
        {
        case kDay:
            return new tNum(t.Day());
        case kMonth:
            return new tNum(t.Month());
        case kYear:
            return new tNum(t.Year() < 1900 ? 1900 : t.Year());
        case kHour:
            return new tNum(t.Hour());
        case kMinute:
            return new tNum(t.Minute());
        case kSecond:
            // Whole minutes and hours drop out of the remainder, and 59.6 seconds, rounded to 60,
            // reads as 0.
            return new tNum(static_cast<double>(secondOfDay(t) % 60));
        default:
            return newNumError();
        }
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

OperandToken* DateTimeFunctions::weekdayImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    try
    {
        const double serial = numberArgument(args, 0, provider, 0);
        const double type = args.size() < 2 ? 1 : numberArgument(args, 1, provider, 0, kMissingOnly);
        if (!(serial >= 0))
            return newNumError();
        // Counts from Monday as 0 to Sunday as 6. Type 1 starts the week on Sunday, so Sunday
        // gives 1 + 7 % 7 = 1 and Monday 2; type 2 runs from Monday as 1, type 3 from Monday as 0.
        const int d = TB_Time(serial, dateSystem(provider)).DayOfWeek();
        switch (TB_FunctionUtil::ClampToInt(type))
        {
        case 1:
            return new tNum(1 + (d + 1) % 7);
        case 2:
            return new tNum(1 + d);
        case 3:
            return new tNum(d);
        default:
            return newNumError();
        }
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

OperandToken* DateTimeFunctions::days360Impl(ArgIterator args, const FormulaInfoProvider& provider)
{
    try
    {
        int failure = 0;
        double start = numberArgument(args, 0, provider, 0, failure);
        if (failure)
            return ValueVisitor::convertErrorToFormulaToken(failure);
        double end = numberArgument(args, 1, provider, 0, failure);
        if (failure)
            return ValueVisitor::convertErrorToFormulaToken(failure);
        bool european = false;
        if (args.size() > 2)
        {
            BoolVisitor method(provider, false, false);
            args.begin()[2]->accept(method);
            european = method.result();
        }
        if (!(start >= 0) || !(end >= 0))
            return newNumError();
        // Serials below 1 are moved up a day to get a real calendar date, and the correction
        // restores the distance. In the 1900 system, 0 to 30 is counted as 1 to 30 January, 29
        // days, plus 1. When both ends move, the corrections cancel.
        int correction = 0;
        if (start < 1)
        {
            start += 1;
            correction += 1;
        }
        if (end < 1)
        {
            end += 1;
            correction -= 1;
        }
        const CWorkbook::TDateSystem system = dateSystem(provider);
        const TB_Time s(start, system);
        const TB_Time e(end, system);
        int startYearOfDate = 0, startMonth = 0, startDay = 0;
        s.Date(startYearOfDate, startMonth, startDay);
        int endYearOfDate = 0, endMonth = 0, endDay = 0;
        e.Date(endYearOfDate, endMonth, endDay);
        const int64_t startYear = startYearOfDate;
        int64_t endYear = endYearOfDate;
        if (european)
        {
            if (startDay == 31)
                startDay = 30;
            if (endDay == 31)
                endDay = 30;
        }
        else
        {
            // The last day of any month counts as the 30th, February's too.
            const bool endOfFebruary =
                startMonth == 2 && startDay == (isLeapYear(static_cast<int>(startYear)) ? 29 : 28);
            // The start has to be settled before the end, whose rule reads the adjusted day: from
            // 28 February 2007 to 31 March both days become 30, giving 30 days.
            if (startDay == 31 || endOfFebruary)
                startDay = 30;
            if (endDay == 31)
            {
                // An end on the 31st moves to the 1st of the next month when the start lies before
                // the 30th: 15 January to 31 March counts as 1 April, 90 + 1 - 15 = 76 days, where
                // the European method gives 75.
                if (startDay <= 29)
                {
                    endDay = 1;
                    if (++endMonth > 12)
                    {
                        endMonth = 1;
                        ++endYear;
                    }
                }
                else
                    endDay = 30;
            }
        }
        // A start later than the end gives a negative count, not an error.
        const int64_t days =
            360 * (endYear - startYear) + 30 * (endMonth - startMonth) + endDay - startDay + correction;
        return new tNum(static_cast<double>(days));
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

OperandToken* DateTimeFunctions::dateTimeValueImpl(int code, ArgIterator args, const FormulaInfoProvider& provider)
{
    try
    {
        if (args.empty())
            return valueError();
        const OperandToken& argument = *args.begin()[0];
        // Anything but a text, error values included, is refused first.
        if (StaticResult<IsNonText>::result(argument, provider))
            return valueError();
        StringifyOperandToken text(provider, true, false);
        argument.accept(text);
        TB_Time t;
        bool hasDate = false;
        bool hasTime = false;
        // Parsing also reports which parts the text held, and each function insists on its own: a
        // time alone is no date value, a date alone no time value.
        if (!t.Parse(text.text(), hasDate, hasTime))
            return valueError();
        if (code == kDateValue)
        {
            if (!hasDate)
                return valueError();
            const double serial = TB_FunctionUtil::IntPart(t.GetOleTime(dateSystem(provider)));
            // A date before the system's day 0 has no serial.
            if (serial < 0)
                return valueError();
            return new tNum(serial);
        }
        // Every code other than kDateValue ends up here. A text for 06:00 gives 21600 / 86400 =
        // 0.25, and any date beside the time is ignored.
        if (!hasTime)
            return valueError();
        // The fraction of the day, alike in both date systems.
        return new tNum(static_cast<double>(secondOfDay(t)) / static_cast<double>(kSecondsPerDay));
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

OperandToken* DateTimeFunctions::now(ArgIterator, const FormulaInfoProvider& provider)
{
    return new tNum(TB_Time().GetOleTime(dateSystem(provider)));
}

OperandToken* DateTimeFunctions::today(ArgIterator, const FormulaInfoProvider& provider)
{
    // Rounding the clock's serial down drops the time of day and leaves the serial of the current
    // day.
    return new tNum(std::floor(TB_Time().GetOleTime(dateSystem(provider))));
}

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX

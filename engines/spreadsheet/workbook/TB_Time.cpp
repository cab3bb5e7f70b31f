/*
 * Keeps a calendar time as whole seconds from 2001-01-01 and converts it to and from day serials,
 * calendar fields and locale text. Calendar fields come from a day count taken with floor
 * division, so times before the base work too. Text goes through ICU formatters set to GMT;
 * patterns and writing formatters are cached per thread until the locale generation changes.
 * Parsing builds a list of patterns and tries them from its end to its start. Times without a date
 * are moved between 1899-12-31 and 1970-01-01, and writing and reading must use the same shift.
 */
#include "engines/spreadsheet/workbook/TB_Time.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <climits>
#include <cmath>
#include <ctime>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "engines/spreadsheet/formula/LocaleText.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// 2001-01-01 counted in days and seconds from 1970-01-01.
constexpr int64_t kBaseDaysFrom1970 = 11323;
constexpr int64_t kBaseUnixSeconds = kBaseDaysFrom1970 * kSecondsPerDay;
// A time typed alone is read on 1970-01-01; this moves it to 1899-12-31.
constexpr int64_t kTimeOnlyShift = 2209075200LL;
// Earliest instant the date formatter handles; used as the Gregorian change
// so that its calendar is proleptic Gregorian like ours.
constexpr double kEarliestMillis = -184303902528000000.0;
constexpr int kTimeNumError = 22535;

// While pinned, the default constructor reads these values instead of the system clock. Parse
// follows, since it asks that constructor for the current year.
bool g_clockPinned = false;
int64_t g_pinnedUnix = 0;
int32_t g_pinnedOffset = 0;

// Rounds towards minus infinity where C++ division rounds towards zero: -1 / 86400 is 0, but the
// second before the base belongs to day -1.
int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Days from 1970-01-01 to the given proleptic Gregorian date.
int64_t daysFromDate(int64_t year, int month, int day)
{
    // Count years from March so that the leap day ends the year.
    if (month <= 2)
        year -= 1;
    // The Gregorian calendar repeats every 400 years, or 146097 days. Floor division keeps
    // yearOfCycle within 0 to 399 for negative years as well.
    const int64_t cycle = floorDiv(year, 400);
    const int64_t yearOfCycle = year - cycle * 400;
    const int shifted = month > 2 ? month - 3 : month + 9;
    // The fraction gives the days before each month counted from March: 0 for March, 31 for April,
    // 61 for May.
    const int64_t dayOfYear = (153 * shifted + 2) / 5 + day - 1;
    const int64_t dayOfCycle = yearOfCycle * 365 + yearOfCycle / 4 - yearOfCycle / 100 + dayOfYear;
    // 719468 is the day count from 0000-03-01 to 1970-01-01. For 1970-01-01 itself, cycle 4 gives
    // 584388 and dayOfCycle is 135080, which add up to 719468 and so return 0.
    return cycle * 146097 + dayOfCycle - 719468;
}

// Inverse of daysFromDate, undoing its steps in reverse order; the two must keep the same
// March-based year and the same offset.
void dateFromDays(int64_t days, int64_t& year, int& month, int& day)
{
    days += 719468;
    const int64_t cycle = floorDiv(days, 146097);
    const int64_t dayOfCycle = days - cycle * 146097;
    // Takes out the leap days before dividing by 365. The last term serves only the final day of a
    // cycle: for 146096 the sum is 146096 - 100 + 4 - 1 = 145999, giving year 399, where 146000
    // would give 400.
    const int64_t yearOfCycle =
        (dayOfCycle - dayOfCycle / 1460 + dayOfCycle / 36524 - dayOfCycle / 146096) / 365;
    const int64_t dayOfYear = dayOfCycle - (365 * yearOfCycle + yearOfCycle / 4 - yearOfCycle / 100);
    const int64_t shifted = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
    // January and February belong to the March-based year before, so they get the year back that
    // daysFromDate took off.
    year = yearOfCycle + cycle * 400 + (month <= 2 ? 1 : 0);
}

bool isLeap(int64_t y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table unchecked.
int daysInMonth(int64_t y, int m)
{
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : lengths[m - 1];
}

int64_t saturatingAdd(int64_t a, int64_t b)
{
    int64_t r;
    // A sum can overflow only when both operands have the same sign, so the sign of b alone tells
    // which limit was passed.
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? INT64_MAX : INT64_MIN;
    return r;
}

// Midnight of a date in the unit and base of TB_TimeImpl::time; 2001-01-01 gives 0 and 2001-01-02
// gives 86400.
int64_t secondsOf(int64_t year, int month, int day)
{
    return (daysFromDate(year, month, day) - kBaseDaysFrom1970) * kSecondsPerDay;
}

// 1900-03-01, the first day whose 1900 serial counts from 1899-12-30.
int64_t march1900()
{
    return secondsOf(1900, 3, 1);
}

icu::UnicodeString toIcu(const CsString& s)
{
    // A missing buffer counts as empty text, so the pointer is not read. The length is capped
    // because ICU counts in 32-bit signed integers.
    if (!s.m_pBuffer || s.m_ulCount == 0)
        return icu::UnicodeString();
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(s.m_pBuffer),
                              static_cast<int32_t>(s.m_ulCount > INT32_MAX ? INT32_MAX : s.m_ulCount));
}

CsString fromIcu(const icu::UnicodeString& s)
{
    CsString out;
    if (s.length() > 0)
        out.append(reinterpret_cast<const unsigned short*>(s.getBuffer()), static_cast<uint32_t>(s.length()));
    return out;
}

// Narrow and no-break spaces in locale patterns become plain spaces, so that
// what people type matches.
void plainSpaces(icu::UnicodeString& pattern)
{
    pattern.findAndReplace(icu::UnicodeString(static_cast<char16_t>(0x202F)), icu::UnicodeString(u' '));
    pattern.findAndReplace(icu::UnicodeString(static_cast<char16_t>(0x00A0)), icu::UnicodeString(u' '));
}

// A formatter of the default locale in GMT on a proleptic Gregorian
// calendar, set to the pattern; null when the locale gives none.
std::unique_ptr<icu::SimpleDateFormat> formatter(const icu::UnicodeString& pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::SimpleDateFormat> f(new icu::SimpleDateFormat(pattern, icu::Locale::getDefault(), status));
    if (U_FAILURE(status))
        return nullptr;
    // The formatter takes ownership of the zone, while getGMT returns a shared object, hence the
    // clone.
    f->adoptTimeZone(icu::TimeZone::getGMT()->clone());
    // Every field must lie in its range: a lenient calendar would read
    // "2/30/2009" as March 2 and "2000-01-01" as month 2000 of the year 1.
    f->setCalendarLenient(false);
    // That also makes the pattern's literals strict: Parse adds the forms
    // people type without the locale's comma.
    icu::Calendar* calendar = const_cast<icu::Calendar*>(f->getCalendar());
    // A locale may bring a calendar of another kind, which has no Gregorian change to set; the
    // cast then gives null and the step is skipped.
    if (icu::GregorianCalendar* g = dynamic_cast<icu::GregorianCalendar*>(calendar))
    {
        status = U_ZERO_ERROR;
        g->setGregorianChange(kEarliestMillis, status);
    }
    // Two-digit years read from 1930 to 2029.
    status = U_ZERO_ERROR;
    f->set2DigitYearStart(static_cast<double>(daysFromDate(1930, 1, 1)) * 86400000.0, status);
    return f;
}

// The same formatter for writing times, made once per thread and pattern for
// the default locale (a listing writes every date cell with one of a few
// patterns; making a formatter costs far more than using it, and writing
// leaves it as it was). Null when the locale gives none.
const icu::SimpleDateFormat* writingFormatter(const icu::UnicodeString& pattern)
{
    struct Writers
    {
        unsigned localeChanges = 0;
        std::map<icu::UnicodeString, std::unique_ptr<icu::SimpleDateFormat>> formats;
    };
    thread_local Writers cache;
    const unsigned changes = LocaleGeneration();
    // The map is emptied when the locale has changed or 256 patterns have gathered, which bounds
    // its memory. This destroys the formatters handed out before, so a caller must use the
    // returned pointer at once and not keep it across another call.
    if (cache.localeChanges != changes || cache.formats.size() >= 256)
    {
        cache.formats.clear();
        cache.localeChanges = changes;
    }
    auto at = cache.formats.find(pattern);
    // A null result is stored too, so a pattern that failed is not tried again until the map is
    // cleared.
    if (at == cache.formats.end())
        at = cache.formats.emplace(pattern, formatter(pattern)).first;
    return at->second.get();
}

icu::DateFormat::EStyle icuStyle(int style)
{
    // Our styles: none 0, short 1, medium 2, long 3, full 4.
    switch (style)
    {
    case 1:
        return icu::DateFormat::kShort;
    case 2:
        return icu::DateFormat::kMedium;
    case 3:
        return icu::DateFormat::kLong;
    case 4:
        return icu::DateFormat::kFull;
    default:
        return icu::DateFormat::kNone;
    }
}

// The locale's pattern for a date and a time style (plain spaces); empty
// when it has none.
icu::UnicodeString makeStylePattern(int dateStyle, int timeStyle)
{
    std::unique_ptr<icu::DateFormat> f(
        icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle), icu::Locale::getDefault()));
    icu::UnicodeString pattern;
    // Only a SimpleDateFormat can tell its pattern. The cast gives null for another kind and for a
    // missing formatter, and the pattern then stays empty.
    if (const icu::SimpleDateFormat* simple = dynamic_cast<const icu::SimpleDateFormat*>(f.get()))
        simple->toPattern(pattern);
    plainSpaces(pattern);
    return pattern;
}

// The same, asked of the locale once per thread and style pair.
icu::UnicodeString stylePattern(int dateStyle, int timeStyle)
{
    // Styles outside 0 to 4 would fall outside the cache arrays, so they go straight to the
    // locale.
    if (dateStyle < 0 || dateStyle > 4 || timeStyle < 0 || timeStyle > 4)
        return makeStylePattern(dateStyle, timeStyle);
    struct Patterns
    {
        unsigned localeChanges = 0;
        bool made[5][5] = {};
        icu::UnicodeString pattern[5][5];
    };
    thread_local Patterns cache;
    const unsigned changes = LocaleGeneration();
    if (cache.localeChanges != changes)
    {
        cache = Patterns();
        cache.localeChanges = changes;
    }
    // A separate flag marks what has been asked, because an empty pattern is a valid answer and
    // must not cause a new request each time.
    if (!cache.made[dateStyle][timeStyle])
    {
        cache.pattern[dateStyle][timeStyle] = makeStylePattern(dateStyle, timeStyle);
        cache.made[dateStyle][timeStyle] = true;
    }
    return cache.pattern[dateStyle][timeStyle];
}

// Changes the base from 2001 to 1970 and the unit to ICU's milliseconds. The sum is made in double
// because a time saturated at the 64-bit limit would overflow in integers.
double unixMillis(int64_t time)
{
    return (static_cast<double>(time) + static_cast<double>(kBaseUnixSeconds)) * 1000.0;
}

// True also when nothing is left, that is when at equals the length.
bool onlyBlanksFrom(const icu::UnicodeString& text, int32_t at)
{
    for (int32_t i = at; i < text.length(); ++i)
        if (!IsSpace(static_cast<unsigned short>(text.charAt(i))))
            return false;
    return true;
}

// One pattern for Parse to try, with what a match tells the caller. A yearless pattern needs the
// current year filled in after the match.
struct Candidate
{
    icu::UnicodeString pattern;
    bool hasDate;
    bool hasTime;
    bool yearless;
};

bool isPatternLetter(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The date pattern without its year and the separators that joined it, when
// the year stands first or last ("M/d/yy" gives "M/d"); empty otherwise.
icu::UnicodeString withoutYear(const icu::UnicodeString& pattern)
{
    const int32_t first = pattern.indexOf(u'y');
    // With quoted literals, a y or a separator could be part of the text, so such patterns are not
    // cut.
    if (first < 0 || pattern.indexOf(u'\'') >= 0)
        return icu::UnicodeString();
    int32_t last = first;
    while (last + 1 < pattern.length() && pattern.charAt(last + 1) == u'y')
        ++last;
    // Year last: for "M/d/yy" the y run starts at 4, the cut moves back over the slash to 3, and
    // "M/d" remains. A pattern of nothing but the year gives empty.
    if (last + 1 == pattern.length())
    {
        int32_t cut = first;
        while (cut > 0 && !isPatternLetter(pattern.charAt(cut - 1)))
            --cut;
        return cut > 0 ? icu::UnicodeString(pattern, 0, cut) : icu::UnicodeString();
    }
    // Year first: for "yy/MM/dd" the scan starts at 2, passes the slash and returns "MM/dd" from
    // 3. A year in the middle falls through to the empty result.
    if (first == 0)
    {
        int32_t from = last + 1;
        while (from < pattern.length() && !isPatternLetter(pattern.charAt(from)))
            ++from;
        return icu::UnicodeString(pattern, from);
    }
    return icu::UnicodeString();
}

} // namespace

TB_Time::TB_Time() : m_impl(new TB_TimeImpl)
{
    int64_t unixNow;
    int64_t offset;
    if (g_clockPinned)
    {
        unixNow = g_pinnedUnix;
        offset = g_pinnedOffset;
    }
    else
    {
        const time_t now = ::time(nullptr);
        struct tm local;
        // Without a usable local time the offset is 0, so now is then the GMT clock.
        offset = localtime_r(&now, &local) ? local.tm_gmtoff : 0;
        unixNow = static_cast<int64_t>(now);
    }
    // The zone offset is added into the time itself, so that reading the fields in GMT shows local
    // wall time. Pinned to Unix time 978307200 with offset 3600, this stores 3600, which reads as
    // 01:00 on 2001-01-01.
    m_impl->time = unixNow + offset - kBaseUnixSeconds;
}

TB_Time::TB_Time(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute, unsigned second)
    : m_impl(new TB_TimeImpl)
{
    // Months beyond December roll into the following years, days beyond a
    // month's length into the following months.
    int64_t y = static_cast<int64_t>(year);
    int64_t m = static_cast<int64_t>(month);
    // Month 0 is read as January; it would otherwise make the remainder below negative.
    if (m == 0)
        m = 1;
    // Month 14 of 2009 adds 13 / 12 = 1 year and leaves 13 % 12 + 1 = 2, so February 2010.
    y += (m - 1) / 12;
    m = (m - 1) % 12 + 1;
    m_impl->time = secondsOf(y, static_cast<int>(m), 1);
    // Counting from the first of the month lets any day number work: February 30, 2009 is February
    // 1 plus 29 days, or March 2, and day 0 is the last day of the month before.
    AddSeconds((static_cast<int64_t>(day) - 1) * kSecondsPerDay + static_cast<int64_t>(hour) * 3600 +
               static_cast<int64_t>(minute) * 60 + static_cast<int64_t>(second));
}

TB_Time::TB_Time(double serial, CWorkbook::TDateSystem system) : m_impl(new TB_TimeImpl)
{
    if (!std::isfinite(serial))
    {
        // The destructor does not run for an object whose constructor throws, so the record has to
        // be freed here.
        delete m_impl;
        throw CsException(kTimeNumError);
    }
    const double whole = std::trunc(serial);
    // AddDays takes an int, and converting a double outside its range would be undefined, so the
    // check comes before the cast.
    if (whole > static_cast<double>(INT32_MAX) || whole < static_cast<double>(INT32_MIN))
    {
        delete m_impl;
        throw CsException(kTimeNumError);
    }
    // Rounding to microseconds absorbs the binary error of the fraction. The sign follows the
    // serial: -1.25 gives -1 day and -6 hours. A fraction that rounds up to a full day simply
    // carries into the next one.
    const double micro = std::round((serial - whole) * 86400000000.0);
    *m_impl = GetOleEpoc(serial, system).Impl();
    AddDays(static_cast<int>(whole));
    AddMicroseconds(static_cast<long long>(micro));
}

// Each object owns a record of its own; copying and assignment copy its values and never share the
// pointer, so the destructor can delete it and self-assignment does no harm.
TB_Time::TB_Time(const TB_Time& other) : m_impl(new TB_TimeImpl(*other.m_impl)) {}

TB_Time& TB_Time::operator=(const TB_Time& other)
{
    *m_impl = *other.m_impl;
    return *this;
}

TB_Time::~TB_Time()
{
    delete m_impl;
}

TB_Time TB_Time::GetOleEpoc(double serial, CWorkbook::TDateSystem system)
{
    if (system == CWorkbook::E1904)
        return TB_Time(1904, 1, 1, 0, 0, 0);
    // Serial 1 is 1900-01-01 from the first base and serial 61 is 1900-03-01 from the second.
    // Moving the base back one day at 60 makes room for the extra day, so 59 and 60 both land on
    // February 28.
    return serial < 60 ? TB_Time(1899, 12, 31, 0, 0, 0) : TB_Time(1899, 12, 30, 0, 0, 0);
}

double TB_Time::GetOleTime(CWorkbook::TDateSystem system) const
{
    int64_t base;
    // The base is chosen by the time here, not by a serial: February 28, 1900 gives 59 and March 1
    // gives 61, so no time yields a value from 60 up to 61.
    if (system == CWorkbook::E1904)
        base = secondsOf(1904, 1, 1);
    else
        base = m_impl->time < march1900() ? secondsOf(1899, 12, 31) : secondsOf(1899, 12, 30);
    const int64_t diff = m_impl->time - base;
    // Division towards zero gives both parts the same sign. Thirty hours before the base is -1 day
    // and -21600 seconds, hence -1.25, which the serial constructor splits the same way.
    const int64_t days = diff / kSecondsPerDay;
    const int64_t rest = diff - days * kSecondsPerDay;
    return static_cast<double>(days) + static_cast<double>(rest) / 86400.0;
}

int TB_Time::Year() const
{
    int64_t y;
    int m, d;
    // Floor division puts the last second before 2001 on day -1, so it reads as 2000-12-31.
    dateFromDays(floorDiv(m_impl->time, kSecondsPerDay) + kBaseDaysFrom1970, y, m, d);
    return static_cast<int>(y);
}

int TB_Time::Month() const
{
    int64_t y;
    int m, d;
    dateFromDays(floorDiv(m_impl->time, kSecondsPerDay) + kBaseDaysFrom1970, y, m, d);
    return m;
}

int TB_Time::Day() const
{
    int64_t y;
    int m, d;
    dateFromDays(floorDiv(m_impl->time, kSecondsPerDay) + kBaseDaysFrom1970, y, m, d);
    return d;
}

void TB_Time::Date(int& year, int& month, int& day) const
{
    int64_t y;
    dateFromDays(floorDiv(m_impl->time, kSecondsPerDay) + kBaseDaysFrom1970, y, month, day);
    year = static_cast<int>(y);
}

int TB_Time::Hour() const
{
    // Subtracting the floored day leaves a second of the day from 0 to 86399, also before 2001.
    // Time -1 becomes 86399, which Hour, Minute and Second read as 23:59:59.
    return static_cast<int>((m_impl->time - floorDiv(m_impl->time, kSecondsPerDay) * kSecondsPerDay) / 3600);
}

int TB_Time::Minute() const
{
    return static_cast<int>((m_impl->time - floorDiv(m_impl->time, kSecondsPerDay) * kSecondsPerDay) % 3600 / 60);
}

int TB_Time::Second() const
{
    return static_cast<int>((m_impl->time - floorDiv(m_impl->time, kSecondsPerDay) * kSecondsPerDay) % 60);
}

int TB_Time::Microsecond() const
{
    return m_impl->microsecond;
}

int TB_Time::DayOfWeek() const
{
    const int64_t days = floorDiv(m_impl->time, kSecondsPerDay) + kBaseDaysFrom1970;
    // 1970-01-01 was a Thursday (3).
    int dow = static_cast<int>(((days + 3) % 7 + 7) % 7);
    // Adding 6 modulo 7 steps back one day without going below 0. February 28, 1900 was a
    // Wednesday (2) and is given as 1; March 1, a Thursday, stays 3.
    if (m_impl->time < march1900())
        dow = (dow + 6) % 7;
    return dow;
}

void TB_Time::AddMonths(int n)
{
    const int64_t days = floorDiv(m_impl->time, kSecondsPerDay);
    const int64_t secondOfDay = m_impl->time - days * kSecondsPerDay;
    int64_t y;
    int m, d;
    dateFromDays(days + kBaseDaysFrom1970, y, m, d);
    // Months are counted from year 0, so that one floor division handles both directions. January
    // 2009 less one month is 24107, which gives year 2008 and month 12.
    const int64_t total = y * 12 + (m - 1) + n;
    y = floorDiv(total, 12);
    m = static_cast<int>(total - y * 12) + 1;
    // A day the new month lacks becomes its last day, so January 31 plus one month is February 28
    // or 29. Going back a month afterwards does not restore the 31st.
    if (d > daysInMonth(y, m))
        d = daysInMonth(y, m);
    m_impl->time = secondsOf(y, m, d) + secondOfDay;
}

void TB_Time::AddDays(int n)
{
    AddSeconds(static_cast<long long>(n) * kSecondsPerDay);
}

void TB_Time::AddHours(int n)
{
    AddSeconds(static_cast<long long>(n) * 3600);
}

void TB_Time::AddMinutes(int n)
{
    AddSeconds(static_cast<long long>(n) * 60);
}

// The other Add methods except AddMonths end here, so this is where they stop at the 64-bit limits
// instead of wrapping around.
void TB_Time::AddSeconds(long long n)
{
    m_impl->time = saturatingAdd(m_impl->time, n);
}

void TB_Time::AddMicroseconds(long long n)
{
    const long long total = static_cast<long long>(m_impl->microsecond) + n;
    long long seconds = total / 1000000;
    long long rest = total % 1000000;
    // Keeps the stored microseconds within 0 to 999999 by borrowing a second: 0 plus -1 becomes
    // 999999 with one second taken off.
    if (rest < 0)
    {
        rest += 1000000;
        seconds -= 1;
    }
    AddSeconds(seconds);
    m_impl->microsecond = static_cast<int32_t>(rest);
}

// Compares whole seconds only; two times that differ just in their microseconds are not less than
// each other either way.
bool TB_Time::operator<(const TB_Time& other) const
{
    return m_impl->time < other.m_impl->time;
}

CsString TB_Time::Format(const CsString& pattern) const
{
    const icu::SimpleDateFormat* f = writingFormatter(toIcu(pattern));
    if (!f)
        return CsString();
    icu::UnicodeString out;
    f->format(unixMillis(m_impl->time), out);
    return fromIcu(out);
}

CsString TB_Time::Format(ExcelContentFormatClause::DateTimeClauseType kind) const
{
    int64_t time = m_impl->time;
    icu::UnicodeString pattern;
    if (kind == ExcelContentFormatClause::ETimeOnly)
    {
        pattern = stylePattern(0, 2);
        // The shift is exactly 25568 days, so the time of day is unchanged: serial 0.75 moves from
        // 1899-12-31 18:00 to 1970-01-01 18:00.
        time = saturatingAdd(time, kTimeOnlyShift);
    }
    else if (kind == ExcelContentFormatClause::EDateAndTime)
        pattern = stylePattern(1, 2);
    else
        pattern = stylePattern(1, 0);
    const icu::SimpleDateFormat* f = writingFormatter(pattern);
    if (!f)
        return CsString();
    icu::UnicodeString out;
    f->format(unixMillis(time), out);
    return fromIcu(out);
}

CsString TB_Time::FormatForEditing(bool withDate, bool withTime) const
{
    // Asking for neither part would give style 0 for both, so the date is written instead.
    if (!withDate && !withTime)
        withDate = true;
    int64_t time = m_impl->time;
    icu::UnicodeString pattern = stylePattern(withDate ? 1 : 0, withTime ? 2 : 0);
    if (!withDate)
        time = saturatingAdd(time, kTimeOnlyShift);
    // Years of fewer than four letters become four, so the text names its century;
    // quoted literals are left alone.
    icu::UnicodeString widened;
    bool quoted = false;
    for (int32_t i = 0; i < pattern.length(); ++i)
    {
        const char16_t c = pattern.charAt(i);
        // A doubled quote, which stands for a literal one, toggles twice and leaves the state as
        // it was.
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u'y')
        {
            int32_t run = 0;
            while (i + run < pattern.length() && pattern.charAt(i + run) == u'y')
                ++run;
            // Both "M/d/y" and "M/d/yy" become "M/d/yyyy"; longer runs keep their length.
            for (int32_t k = 0; k < (run < 4 ? 4 : run); ++k)
                widened.append(u'y');
            // The loop's own increment steps over the last y of the run.
            i += run - 1;
            continue;
        }
        widened.append(c);
    }
    const icu::SimpleDateFormat* f = writingFormatter(widened);
    if (!f)
        return CsString();
    icu::UnicodeString out;
    f->format(unixMillis(time), out);
    return fromIcu(out);
}

bool TB_Time::Parse(const CsString& text, bool& hasDate, bool& hasTime)
{
    CsString pattern;
    return Parse(text, hasDate, hasTime, pattern);
}

bool TB_Time::Parse(const CsString& text, bool& hasDate, bool& hasTime, CsString& pattern)
{
    hasDate = false;
    hasTime = false;
    std::vector<Candidate> candidates;
    for (int dateStyle = 4; dateStyle >= 0; --dateStyle)
        for (int timeStyle = 0; timeStyle <= 4; ++timeStyle)
        {
            if (dateStyle == 0 && timeStyle == 0)
                continue;
            icu::UnicodeString p = stylePattern(dateStyle, timeStyle);
            if (!p.isEmpty())
                candidates.push_back(Candidate{p, dateStyle != 0, timeStyle != 0, false});
        }
    // Fixes the end of the locale's own patterns, so that the loops below do not derive variants
    // from variants they have just added.
    const size_t base = candidates.size();
    for (size_t i = 0; i < base; ++i)
    {
        // Copied, because push_back may move the vector's elements and leave a reference dangling.
        const Candidate c = candidates[i];
        if (!c.hasTime)
            continue;
        // Lets a time be typed on the other clock: "HH:mm" also gives "hh:mm a", and below "h:mm
        // a" also gives "H:mm".
        if (c.pattern.indexOf(u'H') >= 0)
        {
            icu::UnicodeString twelve(c.pattern);
            twelve.findAndReplace(icu::UnicodeString(u'H'), icu::UnicodeString(u'h'));
            twelve.append(icu::UnicodeString(u" a"));
            candidates.push_back(Candidate{twelve, c.hasDate, true, false});
        }
        if (c.pattern.indexOf(u'h') >= 0)
        {
            icu::UnicodeString day(c.pattern);
            day.findAndReplace(icu::UnicodeString(u'h'), icu::UnicodeString(u'H'));
            if (day.indexOf(icu::UnicodeString(u" a")) >= 0)
                day.findAndReplace(icu::UnicodeString(u" a"), icu::UnicodeString());
            else
                day.findAndReplace(icu::UnicodeString(u'a'), icu::UnicodeString());
            candidates.push_back(Candidate{day, c.hasDate, true, false});
        }
    }
    // Date and time typed with a blank where the locale puts ", " between
    // them ("1/15/2024 6:00 PM").
    const size_t joined = candidates.size();
    for (size_t i = 0; i < joined; ++i)
    {
        if (!candidates[i].hasDate || !candidates[i].hasTime || candidates[i].pattern.indexOf(u", ") < 0)
            continue;
        icu::UnicodeString blank(candidates[i].pattern);
        blank.findAndReplace(icu::UnicodeString(u", "), icu::UnicodeString(u" "));
        candidates.push_back(Candidate{blank, true, true, false});
    }
    // Dates typed without a year, tried after every full pattern.
    std::vector<Candidate> yearless;
    for (size_t i = 0; i < base; ++i)
    {
        if (!candidates[i].hasDate || candidates[i].hasTime)
            continue;
        const icu::UnicodeString p = withoutYear(candidates[i].pattern);
        if (!p.isEmpty())
            yearless.push_back(Candidate{p, true, false, true});
    }
    // The list is tried from its end, so inserting at the front means being tried later. The ISO
    // patterns go in front of these and come last of all.
    candidates.insert(candidates.begin(), yearless.begin(), yearless.end());
    // ISO dates ("2009-07-06", with a time after a blank) are read in every
    // locale, after the locale's own patterns.
    const Candidate iso[] = {
        {icu::UnicodeString(u"yyyy-MM-dd HH:mm:ss"), true, true, false},
        {icu::UnicodeString(u"yyyy-MM-dd HH:mm"), true, true, false},
        {icu::UnicodeString(u"yyyy-MM-dd"), true, false, false},
    };
    candidates.insert(candidates.begin(), std::begin(iso), std::end(iso));
    const icu::UnicodeString source = toIcu(text);
    if (source.isEmpty())
        return false;
    // The derived variants come first, then the locale's patterns. Among the ISO ones the plain
    // date is tried first; for "2009-07-06 10:30" it leaves " 10:30" unread and is refused, and
    // the pattern with hours and minutes matches next.
    for (size_t i = candidates.size(); i-- > 0;)
    {
        std::unique_ptr<icu::SimpleDateFormat> f = formatter(candidates[i].pattern);
        if (!f)
            continue;
        icu::ParsePosition position(0);
        const UDate parsed = f->parse(source, position);
        // A pattern counts only if it consumed something, reported no error and left nothing but
        // blanks. Without the last test a date pattern would accept a date with a time and drop
        // the time.
        if (position.getIndex() <= 0 || position.getErrorIndex() >= 0 || !onlyBlanksFrom(source, position.getIndex()))
            continue;
        if (!std::isfinite(parsed))
            continue;
        // Floor, not a cast alone, so that instants before 1970 do not round up to the next
        // second.
        int64_t seconds = static_cast<int64_t>(std::floor(parsed / 1000.0)) - kBaseUnixSeconds;
        hasDate = candidates[i].hasDate;
        hasTime = candidates[i].hasTime;
        // Undoes the shift used in writing: "18:00" is read on 1970-01-01 and stored on
        // 1899-12-31, which is serial 0.75 in the 1900 system.
        if (hasTime && !hasDate)
            seconds -= kTimeOnlyShift;
        if (candidates[i].yearless)
        {
            // The month and day typed, in the current year.
            TB_Time read;
            read.m_impl->time = seconds;
            const TB_Time now;
            seconds = TB_Time(static_cast<unsigned>(now.Year()), static_cast<unsigned>(read.Month()),
                              static_cast<unsigned>(read.Day()), 0, 0, 0)
                          .m_impl->time;
        }
        // The time and the pattern are written only on a match, while the two flags are cleared at
        // the start of every call.
        m_impl->time = seconds;
        pattern = fromIcu(candidates[i].pattern);
        return true;
    }
    return false;
}

// The setting is shared by the whole process and lasts until the next call; times already
// constructed keep their value.
void TB_Time::SetClockForTesting(bool pinned, int64_t unixSeconds, int32_t offsetSeconds)
{
    g_clockPinned = pinned;
    g_pinnedUnix = unixSeconds;
    g_pinnedOffset = offsetSeconds;
}

} // namespace TB_Engine
} // namespace ORX

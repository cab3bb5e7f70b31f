/*
 * Appends numbers and date or time parts to a caller's string, one format directive at a time.
 * Plain and scientific numbers are turned into a pattern for AppendPatterned and held to a longest
 * length by limited. Calendar parts go through appendPattern to TB_Time::Format, while elapsed
 * hours, minutes and seconds are counted from the raw day serial. The TB_Time is shared between
 * directives and two methods move it forward when rounding, so a part written before such a call
 * keeps the unrounded time. Small floating-point helpers close the code.
 */
#include "engines/spreadsheet/workbook/IPhoneFormattingProxy.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/TB_Time.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {

namespace {

// Longest number text the grid shows.
constexpr uint32_t kMaxNumberText = 45;
// Digits asked of the number formatter; more never survive the cut above.
constexpr int kMaxDigits = 60;

// Negative counts become 0, so the casts to size_t in the pattern builders cannot wrap to a huge
// length.
int capDigits(int n)
{
    return n < 0 ? 0 : n > kMaxDigits ? kMaxDigits : n;
}

void appendPattern(CsString& out, const char* pattern, const TB_Time& t)
{
    CsString p;
    p.append(pattern);
    out.append(t.Format(p));
}

// Cuts a number text to the longest the grid shows, after asking for fewer
// decimals.
template <typename Make>
CsString limited(int decimals, Make make)
{
    decimals = capDigits(decimals);
    CsString t = make(decimals);
    if (t.m_ulCount > kMaxNumberText)
    {
        // Drops as many decimals as there are characters too many, so the number is rounded again
        // instead of chopped. With 20 whole digits, a point and 30 decimals the text has 51
        // characters, and 45 - 51 + 30 leaves 24 decimals, which makes exactly 45.
        const int fewer = static_cast<int>(kMaxNumberText) - static_cast<int>(t.m_ulCount) + decimals;
        t = make(fewer < 0 ? 0 : fewer);
        if (t.m_ulCount > kMaxNumberText)
            t.setCount(kMaxNumberText);
    }
    return t;
}

// Directive 2 pads a single digit, so 7 gives "07"; a negative value gets no padding. Directives
// other than 1 and 2 write nothing.
void appendElapsed(TDateDirective d, long long value, CsString& out)
{
    if (d == 2 && value >= 0 && value <= 9)
        out.append(static_cast<unsigned short>('0'));
    if (d == 1 || d == 2)
        AppendNum(out, value);
}

long long powerOfTen(int n)
{
    long long p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

// The decimals are part of the pattern, while the minimum of whole digits is passed beside it: two
// decimals with grouping give "#,##0.00".
CsString doFormatNumber(double x, int decimals, bool grouping, int minIntegerDigits)
{
    std::string pattern = grouping ? "#,##0" : "###0";
    if (decimals >= 1)
        pattern += "." + std::string(static_cast<size_t>(capDigits(decimals)), '0');
    CsString out;
    AppendPatterned(out, x, pattern.c_str(), capDigits(minIntegerDigits));
    return out;
}

CsString doFormatScientificNumber(double x, int decimals)
{
    // Without decimals no decimal point is written (1E+03, not 1.E+03).
    std::string pattern = "0";
    if (decimals >= 1)
        pattern += "." + std::string(static_cast<size_t>(capDigits(decimals)), '0');
    pattern += "E+00";
    CsString out;
    AppendPatterned(out, x, pattern.c_str(), 0);
    return out;
}

void IPhoneFormattingProxy::FormatSimpleNumber(double x, CsString& out) const
{
    AppendNum(out, x);
}

void IPhoneFormattingProxy::FormatNumber(double x, CsString& out, int intZeros, int fracZeros, int intQuestion,
                                         int /*fracQuestion*/, bool grouping) const
{
    CsString t;
    // A zero under a format that demands no integer digit leaves t empty, so at most the padding
    // blanks below are written.
    if (intZeros > 0 || x != 0)
    {
        const int minInt = intZeros > 1 ? intZeros : 1;
        // Separators and a minus sign count towards the limit too: 34 grouped digits with 11
        // separators just fit, 35 go to scientific form.
        t = limited(fracZeros, [&](int decimals) { return doFormatNumber(x, decimals, grouping, minInt); });
        // Whole digits that do not fit are never cut off, which would show
        // another number: such a number is written in scientific form.
        if (t.m_ulCount >= kMaxNumberText && doFormatNumber(x, 0, grouping, minInt).m_ulCount > kMaxNumberText)
            t = limited(fracZeros, [&](int decimals) { return doFormatScientificNumber(x, decimals); });
    }
    if (ThousandsSeparator() == ' ')
        for (uint32_t i = 0; i < t.m_ulCount; ++i)
            if (t.m_pBuffer[i] == ' ')
                t.m_pBuffer[i] = ',';
    if (intQuestion > 0)
    {
        // Blanks stand for the integer digits the number does not have.
        const unsigned short point = DecimalSeparator();
        int digits = 0;
        for (uint32_t i = 0; i < t.m_ulCount && t.m_pBuffer[i] != point; ++i)
            if (IsDigit(t.m_pBuffer[i]))
                ++digits;
        // Only digits before the decimal point were counted, not separators or the sign. For 7
        // with intZeros 1 and intQuestion 2, three places are wanted and one is filled, so two
        // blanks go in front.
        const int wanted = capDigits(intZeros) + capDigits(intQuestion);
        for (int i = digits; i < wanted; ++i)
            out.append(static_cast<unsigned short>(' '));
    }
    out.append(t);
}

void IPhoneFormattingProxy::FormatScientificNumber(double x, CsString& out, int, int fracZeros, int, int, bool,
                                                   int) const
{
    // Asking again for fewer decimals keeps the exponent, which a plain cut would lose: 60
    // decimals with "E+00" make 66 characters, and the second try with 39 makes 45.
    out.append(limited(fracZeros, [&](int decimals) { return doFormatScientificNumber(x, decimals); }));
}

void IPhoneFormattingProxy::MonthDirective(TDateDirective d, TB_Time& t, CsString& out) const
{
    static const char* const patterns[5] = {"M", "MM", "MMM", "MMMM", "MMMMM"};
    if (d >= 1 && d <= 5)
        appendPattern(out, patterns[d - 1], t);
}

void IPhoneFormattingProxy::DayDirective(TDateDirective d, TB_Time& t, CsString& out) const
{
    // The directive is a 1-based index; three and four select the weekday patterns. Values outside
    // the table write nothing.
    static const char* const patterns[4] = {"d", "dd", "EEE", "EEEE"};
    if (d >= 1 && d <= 4)
        appendPattern(out, patterns[d - 1], t);
}

void IPhoneFormattingProxy::YearDirective(TDateDirective d, TB_Time& t, CsString& out) const
{
    if (d == 2)
        appendPattern(out, "yy", t);
    else if (d == 6)
        appendPattern(out, "yyyy", t);
}

void IPhoneFormattingProxy::HourDirective(TDateDirective d, TB_Time& t, CsString& out) const
{
    if (d == 1 || d == 2)
        appendPattern(out, d == 1 ? "H" : "HH", t);
}

void IPhoneFormattingProxy::TwelveHourDirective(TDateDirective d, TB_Time& t, CsString& out) const
{
    if (d == 1 || d == 2)
        appendPattern(out, d == 1 ? "h" : "hh", t);
}

void IPhoneFormattingProxy::MinuteDirective(TDateDirective d, TB_Time& t, CsString& out) const
{
    if (d == 1 || d == 2)
        appendPattern(out, d == 1 ? "m" : "mm", t);
}

void IPhoneFormattingProxy::SecondDirective(TDateDirective d, bool roundUp, TB_Time& t, CsString& out) const
{
    // Changes the caller's t, so directives that follow see the later second. Exactly half a
    // second is not rounded up.
    if (roundUp && t.Microsecond() > 500000)
        t.AddSeconds(1);
    if (d == 1 || d == 2)
        appendPattern(out, d == 1 ? "s" : "ss", t);
}

// Rounds t to the shown places and must run before the parts are written, since
// FracSecondDirective only truncates. With two digits the step is 10000, so 996000 microseconds
// become 1000000, and adding the difference of 4000 lets the carry reach the seconds.
void IPhoneFormattingProxy::RoundFracSeconds(int digits, TB_Time& t) const
{
    if (digits >= 6)
        return;
    const long long step = powerOfTen(6 - (digits < 0 ? 0 : digits));
    const long long micro = t.Microsecond();
    const long long rounded = (micro + step / 2) / step * step;
    t.AddMicroseconds(rounded - micro);
}

void IPhoneFormattingProxy::FracSecondDirective(int digits, TB_Time& t, CsString& out) const
{
    if (digits <= 0)
        return;
    const int shown = digits < 6 ? digits : 6;
    // Leading zeros are lost in the division and put back below: 45000 microseconds at three
    // digits give 45, then "045".
    const long long value = t.Microsecond() / powerOfTen(6 - shown);
    std::string text = std::to_string(value);
    if (text.size() < static_cast<size_t>(shown))
        text.insert(0, static_cast<size_t>(shown) - text.size(), '0');
    // Places beyond microseconds are zeros.
    text.append(static_cast<size_t>(capDigits(digits - shown)), '0');
    out.append(text.c_str());
}

void IPhoneFormattingProxy::AmPmDirective(TDateDirective d, TB_Time& t, CsString& out) const
{
    if (d != 4 && d != 5)
        return;
    CsString p;
    p.append("a");
    const CsString marker = t.Format(p);
    // Directive 4 writes the whole marker, 5 only its first character.
    if (d == 4)
        out.append(marker);
    else if (marker.m_ulCount > 0)
        out.append(marker.m_pBuffer[0]);
}

// A count of elapsed units in 64 bits: the seconds since 1900 of any date
// after 1968 pass what 32 bits hold. Beyond 64 bits it stays at the bound.
static long long clampedUnits(double units)
{
    // The negated test also catches NaN, which counts as 0. The bound lies just inside the 64-bit
    // range, beyond which the result of llround is unspecified.
    if (!(units < 9.2e18))
        return units != units ? 0 : 9200000000000000000LL;
    return units > -9.2e18 ? std::llround(units) : -9200000000000000000LL;
}

// Whole units of the serial, counted in milliseconds so that a serial one
// rounding below a whole hour or minute (66798105 minutes as a day serial)
// is not floored a unit short.
static long long elapsedWholeUnits(double serial, long long unitMs, double perDay)
{
    const double ms = serial * 86400000.0;
    if (!(std::fabs(ms) < 9e18))
        return clampedUnits(std::floor(serial * perDay));
    const long long total = std::llround(ms);
    long long units = total / unitMs;
    // Integer division truncates towards zero, so negative spans are stepped down to the floor:
    // -5400000 ms is -1.5 hours, which divides to -1 and becomes -2.
    if (total % unitMs != 0 && total < 0)
        --units;
    return units;
}

void IPhoneFormattingProxy::ElapsedHourDirective(TDateDirective d, double serial, CsString& out) const
{
    appendElapsed(d, elapsedWholeUnits(serial, 3600000, 24), out);
}

void IPhoneFormattingProxy::ElapsedMinuteDirective(TDateDirective d, double serial, CsString& out) const
{
    appendElapsed(d, elapsedWholeUnits(serial, 60000, 1440), out);
}

void IPhoneFormattingProxy::ElapsedSecondDirective(TDateDirective d, double serial, CsString& out) const
{
    // Seconds are rounded to the nearest, unlike hours and minutes, which are floored.
    appendElapsed(d, clampedUnits(std::round(serial * 86400)), out);
}

bool IsInfinite(double x)
{
    return std::fabs(x) == HUGE_VAL;
}

bool IsNAN(double x)
{
    return x != x;
}

// True for negative zero as well, but not for the tiniest subnormal numbers.
bool IsZero(double x)
{
    return std::fpclassify(x) == FP_ZERO;
}

// Halves round away from zero, and negative digits round left of the point: 1234 with -2 gives
// 1200.
double RoundNumber(double x, int digits)
{
    const double p = std::pow(10.0, digits);
    // A very negative digits makes the power underflow to 0; dividing by it would give NaN.
    if (p == 0)
        return 0;
    // Beyond double precision there is nothing to round.
    if (!std::isfinite(p) || !std::isfinite(x * p))
        return x;
    return std::round(x * p) / p;
}

double GenerateRandomNumber()
{
    ::srandom(static_cast<unsigned>(::time(nullptr)));
    return static_cast<double>(::random()) / 2147483647.0;
}

} // namespace TB_Engine
} // namespace ORX

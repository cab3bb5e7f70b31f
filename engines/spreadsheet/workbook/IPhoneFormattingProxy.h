#pragma once

class CsString;

namespace ORX {
namespace TB_Engine {

class TB_Time;

// Date and time parts a format code asks for. Month 1-5 (M to MMMMM); day 1
// d, 2 dd, 3 short weekday, 4 full weekday; year 2 (yy) or 6 (yyyy); hours,
// minutes and seconds 1 or 2 digits; AM/PM 4 whole, 5 first character.
typedef int TDateDirective;

// Writes numbers and date parts in the current locale; every operation
// appends to the text it is given.
class IPhoneFormattingProxy
{
public:
    void FormatSimpleNumber(double x, CsString& out) const;
    void FormatNumber(double x, CsString& out, int intZeros, int fracZeros, int intQuestion, int fracQuestion,
                      bool grouping) const;
    void FormatScientificNumber(double x, CsString& out, int intZeros, int fracZeros, int intQuestion,
                                int fracQuestion, bool grouping, int expZeros) const;
    void MonthDirective(TDateDirective d, TB_Time& t, CsString& out) const;
    void DayDirective(TDateDirective d, TB_Time& t, CsString& out) const;
    void YearDirective(TDateDirective d, TB_Time& t, CsString& out) const;
    void HourDirective(TDateDirective d, TB_Time& t, CsString& out) const;
    void TwelveHourDirective(TDateDirective d, TB_Time& t, CsString& out) const;
    void MinuteDirective(TDateDirective d, TB_Time& t, CsString& out) const;
    // With roundUp, more than half a second of microseconds adds a second to
    // t itself, so the parts written after see it.
    void SecondDirective(TDateDirective d, bool roundUp, TB_Time& t, CsString& out) const;
    // The microseconds rounded to `digits` places: a carry adds a second to t
    // (call before the seconds are written); the text is appended by
    // AppendFracSeconds.
    void RoundFracSeconds(int digits, TB_Time& t) const;
    void FracSecondDirective(int digits, TB_Time& t, CsString& out) const;
    void AmPmDirective(TDateDirective d, TB_Time& t, CsString& out) const;
    void ElapsedHourDirective(TDateDirective d, double serial, CsString& out) const;
    void ElapsedMinuteDirective(TDateDirective d, double serial, CsString& out) const;
    void ElapsedSecondDirective(TDateDirective d, double serial, CsString& out) const;
};

// The locale's number text with grouping or not and that many decimals.
CsString doFormatNumber(double x, int decimals, bool grouping, int minIntegerDigits = 0);
// One integer digit, the decimals, an exponent of at least two digits.
CsString doFormatScientificNumber(double x, int decimals);

bool IsInfinite(double x);
bool IsNAN(double x);
// True for +0 and -0 only (subnormals are not zero).
bool IsZero(double x);
// Halves away from zero at 10^-digits: (1234.5678, -2) gives 1200.
double RoundNumber(double x, int digits);
// Reseeds the C generator with the clock's seconds on every call.
double GenerateRandomNumber();

} // namespace TB_Engine
} // namespace ORX

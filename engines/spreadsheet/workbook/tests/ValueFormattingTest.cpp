/*
 * Tests how cell values become displayed text under number format codes. The render helper builds
 * a format and a formatter, formats each value by two routes and requires the same text from both,
 * so nearly every row in the case tables also checks that the routes agree. Literal tables cover
 * numbers, dates and elapsed times, followed by strings and other value kinds, malformed input and
 * the size limit on the result. The last test calls the formatting proxy directly, where the order
 * of calls matters because rounding changes the time object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engines/spreadsheet/testsupport/LocalePinning.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/ExcelContentFormatter.h"
#include "engines/spreadsheet/workbook/IPhoneFormattingProxy.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "engines/spreadsheet/workbook/TB_Time.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"

namespace value_formatting_test {

using namespace ORX::TB_Engine;

namespace {

// Converts UTF-8 to the 16-bit units of CsString, which codes with signs such as £ and € need.
// Empty input skips the append and gives a default string.
CsString cs(const std::string& s)
{
    const ORX::zvstring units = ORX::FromUtf8(s);
    CsString out;
    if (!units.empty())
        out.append(reinterpret_cast<const unsigned short*>(units.data()), static_cast<uint32_t>(units.size()));
    return out;
}

// Passes buffer and count, so the text's length does not depend on a terminator.
std::string utf8(const CsString& s)
{
    return ORX::ToUtf8(s.m_pBuffer, s.m_ulCount);
}

// Formats the value and returns its text as UTF-8, checking on the way that the formatter's other
// routes give the same. A null strings table is enough for values that are not strings, since only
// those refer to it by index.
std::string render(const std::string& code, const TCellData& value, bool keepSign = false,
                   CWorkbook::TDateSystem system = CWorkbook::E1900, const TB_StringTable* strings = nullptr)
{
    ExcelContentFormat format(0, cs(code));
    GridContentFormatter formatter(system, strings);
    // This overload returns a new object that the caller must delete; the one below writes into a
    // string the caller supplies.
    std::unique_ptr<FormattedContent> content(formatter(value, &format, keepSign));
    // The same text into a string that held an earlier, longer text.
    CsString reused = cs("an earlier text, longer than most");
    // If the formatter appended or left a tail of the old text, the comparison would fail.
    formatter(value, &format, keepSign, reused);
    EXPECT_EQ(utf8(content->Text()), utf8(reused)) << code;
    // A text shown as stored is the text formatting gives.
    if (const CsString* stored = formatter.ShownAsStored(value, &format))
    {
        EXPECT_EQ(utf8(content->Text()), utf8(*stored)) << code;
    }
    return utf8(content->Text());
}

// Lets the case tables give plain doubles, which are wrapped as number values.
std::string render(const std::string& code, double value, bool keepSign = false)
{
    return render(code, TCellData::Number(value), keepSign);
}

} // namespace

TEST(ValueFormatting, NumbersUnderCodes)
{
    // In these rows "###" stands for a code the formatter does not accept. Each comma after the
    // last digit place divides by 1000, so 1234567.891 under "0.0,,\"M\"" becomes 1.2M. The double
    // nearest 2.675 lies slightly below it, yet "0.00" must give 2.68, so rounding cannot go by
    // the exact binary value alone. Under "[<-1]0.0;0.0" the value -0.5 misses the condition and
    // lands in the second section, which shows no sign: 0.5.
    struct Case
    {
        const char* code;
        double value;
        // When set, a negative value is shown with a minus sign instead of its negative section:
        // -1234 under "#,##0_);[Red](#,##0)" reads "-1,234", not "(1,234)".
        bool keepSign;
        const char* expected;
    } cases[] = {
        {"General", 1234.5, false, "1234.5"},
        {"General", 0.1 + 0.2, false, "0.3"},
        // At most 15 significant digits: the last bits of a sum do not show.
        {"General", 100.1 * 3, false, "300.3"},
        {"General", -100.1 * 3, false, "-300.3"},
        {"General", 1.1 * 1.1 * 1000, false, "1210"},
        {"General", 1000.0 / 3, false, "333.333333333333"},
        {"General", 123.456789012345678, false, "123.456789012346"},
        // Too large or too small for plain digits: the scientific form, as
        // LibreOffice shows them; a small value keeps its digits.
        {"General", 1e20, false, "1E+20"},
        {"General", -1e-20, false, "-1E-20"},
        {"General", 0.000123456789012345678, false, "0.000123456789012346"},
        {"[Red]General", 100.1 * 3, false, "300.3"},
        {"GENERAL", -1234.5, false, "-1234.5"},
        {"general", 1, false, "###"}, // the keyword starts with a capital G
        {"[Red]General", -2.5, false, "-2.5"},
        {"General \"kg\"", 2, false, "2 kg"},
        {"Generally", 2, false, "###"},
        {"0.00", 3.14159, false, "3.14"},
        // Optional decimal places: '#' shows a place unless it is a
        // trailing zero, '?' puts a blank in its place.
        {"0.0##", 3.14159, false, "3.142"},
        {"0.0##", 2.5, false, "2.5"},
        {"0.0##", 2.25, false, "2.25"},
        {"#,##0.##", 1234.5, false, "1,234.5"},
        {"#,##0.##", 1234, false, "1,234"},
        {"0.##%", 0.12345, false, "12.35%"},
        {"0.0?", 2.5, false, "2.5 "},
        {"0.0?", 2.56, false, "2.56"},
        {"#.##;(#.##)", -1.5, false, "(1.5)"},
        {"0.00", 2.675, false, "2.68"},
        {"#,##0", 1234567.8, false, "1,234,568"},
        {"#,##0.00", 1234.567, false, "1,234.57"},
        {"0%", 0.25, false, "25%"},
        {"0.00%_)", 0.25, false, "25.00%"},
        {"0.00E+00", 12345, false, "1.23E+04"},
        {"0.00E+00", 0.000123, false, "1.23E-04"},
        {"0E+00", 1000, false, "1E+03"},
        {"#,##0_);[Red](#,##0)", -1234, false, "(1,234)"},
        {"#,##0_);[Red](#,##0)", -1234, true, "-1,234"},
        {"#,##0_);[Red](#,##0)", 1234, false, "1,234"},
        {"$#,##0.00", -5, false, "-$5.00"},
        {"#,##0.00$", -5, false, "-5.00$"},
        {"\"£\"#,##0.00", -5, false, "-£5.00"},
        {"#,##0.00\" kg\"", -5, false, "-5.00 kg"},
        {"\"£\"#,##0.00;\"£\"(#,##0.00)", -5, false, "£(5.00)"},
        {"[$-409]General", -5.5, false, "-5.5"},
        {"[$€-407]#,##0.00", -5, false, "-€5.00"},
        {"[$€-407] #,##0.00", 5, false, "€ 5.00"},
        {"[$-409]0", 7, false, "7"},
        {"[<100]0.0;0", 5, false, "5.0"},
        // A section's condition chooses it, as Excel and LibreOffice do: the
        // first section takes what meets its condition and shows a negative
        // value's sign; the second its own condition's values, else the
        // negative ones when a third follows, else all others; the third the
        // rest. Conditions took no part: 5000 read "0.0M", 0 read "big".
        {"[<100]0.0;0", 5000, false, "5000"},
        {"[<5]0.0;0", -5, false, "-5.0"},
        {"[<-1]0.0;0.0", -0.5, false, "0.5"},
        {"[>=100]\"big\";\"small\"", 0, false, "small"},
        {"[>=100]\"big\";\"small\"", 100, false, "big"},
        {"[>=1000000]0.0,,\"M\";[>=1000]0.0,\"K\";0", 1234567.891, false, "1.2M"},
        {"[>=1000000]0.0,,\"M\";[>=1000]0.0,\"K\";0", 5000, false, "5.0K"},
        {"[>=1000000]0.0,,\"M\";[>=1000]0.0,\"K\";0", 150, false, "150"},
        {"[>100]\"A\";\"B\";\"C\"", 100, false, "C"},
        {"[>100]\"A\";\"B\";\"C\"", -5, false, "B"},
        {"[=1]\"one\";[=2]\"two\";0", 2, false, "two"},
        {"[=1]\"one\";[=2]\"two\";0", -5, false, "5"},
        {"[>=0]0;[<0]0", -5, false, "5"},
        {"[Red][<10]0;[Blue][>=10]0", -0.5, false, "-1"},
        {"[<10]0;[>20]0;\"x\"", 15, false, "x"},
        {"[$-409][>=100]\"big\";\"small\"", 5, false, "small"},
        {"# ?/?", 1.25, false, "1.25"},
        {"0 0", 12, false, "12"},
        {"000", 5, false, "005"},
        {"\\[0,000.0\\]", 1234.5, false, "[1,234.5]"}, // escaped brackets are literals
        {"0.0\\[;\\[0\\]", -2, false, "[2]"},
        {"000", -5, false, "-005"},
        {"0,000", 5, false, "0,005"},
        {"000.0", 5.5, false, "005.5"},
        {"???", 5, false, "  5"},
        {"#,##0,", 1234567, false, "1,235"},
        {"#,##0,\"K\"", 1234567, false, "1,235K"},
        {"0,,", 1234567890, false, "1235"},
        {"#", 0, false, ""},
        {"0.0 \"kg\"", 2, false, "2.0 kg"},
        {"\\$0", 4, false, "$4"},
        {"0;-0;\"zero\"", 0, false, "zero"},
        {";;", 5, false, ""},
        {"\"open", 1, false, "open"},
        {"[Blue]0", 1, false, "1"},
        {"[Foo]0", 1, false, "1"},
        {"0 x", 1, false, "1 x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, render(c.code, c.value, c.keepSign)) << c.code << " " << c.value;
}

TEST(ValueFormatting, DatesAndTimes)
{
    // Rounding depends on the whole code. With 59.6 seconds past noon, "h:mm:ss" rounds to 60 and
    // carries, giving 12:01:00, while "h:mm" shows no seconds and stays at 12:00. In "ss h:mm" the
    // minute is carried although the seconds are written first, so the rounding has to precede
    // every part.
    struct Case
    {
        const char* code;
        // Days since the start of the date system, with the time as a fraction: 0.75 is 18:00, and
        // 65.0 / 86400 adds 65 seconds. Bracketed parts count the whole span, so 1.5 under
        // "[h]:mm:ss" is 36 hours. The accepted dates end at 2958465, December 31, 9999; the next
        // serial gives "###".
        double value;
        const char* expected;
    } cases[] = {
        {"m/d/yyyy", 40000, "7/6/2009"},
        {"d-mmm-yy", 40000, "6-Jul-09"},
        {"dddd, mmmm d", 40000, "Monday, July 6"},
        {"ddd mmmmm", 40000, "Mon J"},
        {"yyyy-mm-dd hh:mm:ss", 40000.5 + 1.0 / 86400, "2009-07-06 12:00:01"},
        {"h:mm AM/PM", 0, "12:00 AM"},
        {"h:mm AM/PM", 0.75, "6:00 PM"},
        {"h:mm a/p", 0.75, "6:00 P"},
        {"hh:mm", 0.75, "18:00"},
        {"mm:ss", 0.75 + 65.0 / 86400, "01:05"},
        {"mmm", 40000, "Jul"},
        {"[h]:mm:ss", 1.5, "36:00:00"},
        {"[hh]", 0.25, "06"},
        {"[mm]:ss", 1.0 / 24, "60:00"},
        {"[ss]", 2, "172800"},
        // Elapsed counts of today's dates pass 32 bits.
        {"[ss]", 45000.75, "3888064800"},
        {"[mm]", 2958465.5, "4260190320"},
        {"[h]:mm:ss", 2958465.5, "71003172:00:00"},
        // Seconds are rounded before any part is written.
        {"h:mm:ss", 0.5 + 59.6 / 86400, "12:01:00"},
        {"h:mm", 0.5 + 59.6 / 86400, "12:00"},
        {"ss h:mm", 0.5 + 59.6 / 86400, "00 12:01"},
        {"mm:ss.0", 0.5 + 59.96 / 86400, "01:00.0"},
        {"ss.00", 0.5 + 0.05 / 86400, "00.05"},
        {"ss.000", 0.5 + 1.25 / 86400, "01.250"},
        // A time written with a digit too few (13:45 as 46387.57291666666,
        // 13:44:59.9999994) shows its minute in every code; real seconds
        // still do not round a minute up where no seconds are shown.
        {"yyyy-mm-dd hh:mm", 46387.57291666666, "2026-12-31 13:45"},
        {"hh:mm", 0.5729166666666, "13:45"},
        {"h:mm AM/PM", 0.5729166666666, "1:45 PM"},
        {"hh:mm", 0.5 + 59.9994 / 86400, "12:00"},
        {"[h]:mm", 46387.57291666666, "1113301:45"},
        {"[mm]:ss", 46387.57291666666, "66798105:00"},
        {"[mm]:ss", 59.6 / 86400, "01:00"},
        {"[h]", 2.0 / 24 - 1e-12, "2"},
        {"m/d/yyyy", 0, "###"},
        {"m/d/yyyy", -1, "###"},
        {"m/d/yyyy", 2958465, "12/31/9999"},
        {"m/d/yyyy", 2958466, "###"},
        {"h:mm", -0.5, "###"},
        {"yyy", 40000, "###"},
        {"ddddd", 40000, "###"},
        {"mmmmmm", 40000, "###"},
        {"m/d/yyyy", 60, "2/28/1900"},
        {"[Red]dd/mm/yyyy", 40000, "06/07/2009"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, render(c.code, c.value)) << c.code << " " << c.value;
    // The same serial means another day in each system: counting from January 1, 1904 as 0, serial
    // 1 is January 2.
    EXPECT_EQ("1/2/1904", render("m/d/yyyy", TCellData::Number(1), false, CWorkbook::E1904));
    EXPECT_EQ("###", render("m/d/yyyy", TCellData::Number(0), false, CWorkbook::E1904));
}

TEST(ValueFormatting, OtherValueKinds)
{
    TB_StringTable strings;
    // A string value carries only this index, so it can be rendered only with the table that
    // issued it.
    const int apples = strings.AddL(new CsString(cs("apples")));
    EXPECT_EQ("Boolean Value", render("0.00", TCellData::Boolean(true)));
    EXPECT_EQ("Error Value", render("0.00", TCellData::Error(TCellData::EDivZero)));
    EXPECT_EQ("", render("0.00", TCellData::Empty()));
    // Number and date codes without a text section leave a string unchanged. A fourth section
    // applies to text, and its @ marks where the string goes, as "<apples>" shows below.
    EXPECT_EQ("apples", render("0.00", TCellData::String(apples), false, CWorkbook::E1900, &strings));
    EXPECT_EQ("apples", render("General", TCellData::String(apples), false, CWorkbook::E1900, &strings));
    EXPECT_EQ("apples", render("0;0;0;General", TCellData::String(apples), false, CWorkbook::E1900, &strings));
    EXPECT_EQ("<apples>", render("0;0;0;\"<\"@\">\"", TCellData::String(apples), false, CWorkbook::E1900, &strings));
    EXPECT_EQ("apples", render("m/d/yyyy", TCellData::String(apples), false, CWorkbook::E1900, &strings));
    {
        const GridContentFormatter formatter(CWorkbook::E1900, &strings);
        const ExcelContentFormat general(0, cs("General")), quoted(0, cs("0;0;0;\"<\"@\">\""));
        // A string can be used straight from the table when the format adds nothing to it, which
        // includes having no format at all. The quoted section adds characters, and a number has
        // no stored text, so both of those give null.
        EXPECT_NE(nullptr, formatter.ShownAsStored(TCellData::String(apples), &general));
        EXPECT_NE(nullptr, formatter.ShownAsStored(TCellData::String(apples), nullptr));
        EXPECT_EQ(nullptr, formatter.ShownAsStored(TCellData::String(apples), &quoted));
        EXPECT_EQ(nullptr, formatter.ShownAsStored(TCellData::Number(1), &general));
    }
    try
    {
        // The table holds one string, so this index is past its end; the table's refusal must pass
        // through the formatter instead of turning into some text. The failure line is reached
        // only if nothing was thrown.
        render("0;0;0;@", TCellData::String(apples + 5), false, CWorkbook::E1900, &strings);
        ADD_FAILURE();
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(22541, e.m_code);
    }
    EXPECT_TRUE(ExcelContentFormatterBase::HasAMPMDirective(cs("h:mm AM/PM")));
    EXPECT_TRUE(ExcelContentFormatterBase::HasAMPMDirective(cs("h a/p")));
    // Inside quotes the letters are literal text and do not switch the clock to twelve hours.
    EXPECT_FALSE(ExcelContentFormatterBase::HasAMPMDirective(cs("h \"AM/PM\"")));
}

TEST(ValueFormatting, MalformedValuesAndCodes)
{
    // Not a number, both infinities, and finite values far beyond the last date; converting any of
    // them to an integer day count would be undefined.
    const double values[] = {std::numeric_limits<double>::quiet_NaN(), HUGE_VAL, -HUGE_VAL, 1e300, -1e300};
    const char* dateCodes[] = {"m/d/yyyy", "h:mm AM/PM", "[h]:mm:ss", "mm:ss.0", "ss.00", "d-mmm-yy", "[ss]"};
    for (double v : values)
        for (const char* code : dateCodes)
            EXPECT_EQ("###", render(code, v)) << code << " " << v;
    // Numbers stay within the grid's width.
    EXPECT_LE(render("#,##0.00", 1e300).size(), 45u);
    EXPECT_LE(render("0.00E+00", 1e300).size(), 45u);
    std::string huge(10000, '0');
    EXPECT_LE(render(huge, 5).size(), 45u);
    EXPECT_LE(render("0." + huge, 5).size(), 45u);
    // An even number of quotes, so they pair up as empty literals and nothing is left open.
    std::string quotes(10000, '"');
    EXPECT_EQ("", render(quotes, 5));
    // Each code breaks off inside a construct, such as a bracket, an escape or an exponent. No
    // particular text is demanded, but render still requires its routes to agree.
    const char* broken[] = {"\"unclosed", "[", "[$", "[<", "[h", "0\\", "0_", "0*", "[$€", "0.0E", "AM/P"};
    for (const char* code : broken)
        render(code, 5.5); // a defined text, no fault
    // A literal without its closing quote runs to the end of the code, and with no digit place the
    // number itself does not appear.
    EXPECT_EQ("unclosed", render("\"unclosed", 5));
}

TEST(NumberRendering, ProxyOperations)
{
    IPhoneFormattingProxy proxy;
    CsString out;
    // One whole digit at least, two fixed decimals and grouping turned on.
    proxy.FormatNumber(1234.5, out, 1, 2, 0, 0, true);
    EXPECT_EQ("1,234.50", utf8(out));
    EXPECT_EQ("1234.50", utf8(doFormatNumber(1234.5, 2, false)));
    out.clear();
    // Too long a text gives up decimals; whole digits that cannot fit turn
    // the number scientific rather than being cut into another number.
    struct Long { double x; int fracZeros; bool grouping; const char* text; } longs[] = {
        {1e60, 2, false, "1.00E+60"},
        {-1e50, 0, true, "-1E+50"},
        {1e44, 3, false, "100000000000000000000000000000000000000000000"},
        {1e40, 10, false, "10000000000000000000000000000000000000000.000"},
    };
    for (const Long& c : longs)
    {
        // Cleared before each call so that only the new text is compared.
        out.clear();
        proxy.FormatNumber(c.x, out, 1, c.fracZeros, 0, 0, c.grouping);
        EXPECT_EQ(c.text, utf8(out)) << c.x;
    }
    {
        zvsheet::ScopedSeparators separators('.', ' ');
        out.clear();
        proxy.FormatNumber(1234567, out, 1, 0, 0, 0, true);
        EXPECT_EQ("1,234,567", utf8(out));
    }
    {
        // The marks follow the locale in force: under de_DE the point groups the digits and the
        // comma starts the decimals.
        zvsheet::ScopedLocale german("de_DE");
        out.clear();
        proxy.FormatNumber(1234.5, out, 1, 2, 0, 0, true);
        EXPECT_EQ("1.234,50", utf8(out));
    }
    out.clear();
    // These calls append to the same string. A quarter day is 6 hours, padded to "06"; two days
    // are "48", which a width of 1 does not cut; a width of 3 adds nothing. Together that is
    // "0648".
    proxy.ElapsedHourDirective(2, 0.25, out);
    proxy.ElapsedHourDirective(1, 2.0, out);
    proxy.ElapsedHourDirective(3, 2.0, out);
    EXPECT_EQ("0648", utf8(out));

    TB_Time t(0.5 + 59.6 / 86400, CWorkbook::E1900);
    out.clear();
    // Seconds must come before minutes here: rounding 59.6 up to 60 writes "00" and carries a
    // minute into t, which the next call then writes as "01".
    proxy.SecondDirective(2, true, t, out);
    proxy.MinuteDirective(2, t, out);
    EXPECT_EQ("0001", utf8(out));

    TB_Time u(0.5 + 0.05 / 86400, CWorkbook::E1900);
    out.clear();
    // Rounds the time to the number of places about to be written. The 0.05 seconds then give
    // "05", where the leading zero matters: "5" would read as half a second.
    proxy.RoundFracSeconds(2, u);
    proxy.FracSecondDirective(2, u, out);
    EXPECT_EQ("05", utf8(out));
}

}  // namespace value_formatting_test

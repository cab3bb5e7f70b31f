/*
 * Tests the string conversions, number parsing, percent escapes, UUIDs, byte decoding and ISO 8601
 * dates of the platform layer. Most tests walk tables of accepted and refused inputs, and print
 * the input when a case fails. Three of them also write their results as lines of text and pipe
 * them to a Python script through PythonAgrees, so that a second implementation judges them. They
 * therefore need a Python interpreter and the source directory at run time.
 */
#include "platform/foundation/PlatformDate.h"
#include "platform/foundation/PlatformString.h"
#include "platform/foundation/StringBridges.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>
#include <sstream>

namespace string_bridges_test {

using zvplatform::PlatformDate;
using zvplatform::PlatformString;
using zvplatform::StringEncoding;

namespace {

// Feeds the lines to the Python check in the given mode; true when it agrees.
bool PythonAgrees(const char* mode, const std::string& lines)
{
    // The interpreter and the source directory are macros that the build has to define as strings.
    const std::string command = std::string(ZV_PYTHON) + " " + ZV_SOURCE_DIR +
                                "/platform/foundation/tests/bridges_check.py " + mode;
    FILE* pipe = popen(command.c_str(), "w");
    if (!pipe)
        return false;
    const bool written = fwrite(lines.data(), 1, lines.size(), pipe) == lines.size();
    // pclose stands first so that the pipe is closed and the script waited for even after a short
    // write. An exit status of 0 counts as agreement.
    return pclose(pipe) == 0 && written;
}

} // namespace

TEST(StringBridges, Utf8AndUtf32Conversions)
{
    // "aé€" and U+1F600 as a surrogate pair.
    const PlatformString text(u"a\u00E9\u20AC\U0001F600");
    // The four characters take one, two, three and four bytes of UTF-8, so each branch of the
    // encoder runs.
    EXPECT_EQ(zvplatform::CFStringGetSTLstring(text), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(text.STLwstring(), std::wstring(L"a\u00E9\u20AC\U0001F600"));
    EXPECT_EQ(PlatformString::stringWithSTLString(text.STLString()), text);
    EXPECT_EQ(PlatformString::stringWithSTLwstring(text.STLwstring()), text);

    // Unpaired surrogates cannot be converted and become '?'.
    const std::u16string lone = {u'x', 0xD800, u'y', 0xDC00};
    EXPECT_EQ(PlatformString(lone).STLString(), "x?y?");
    EXPECT_EQ(zvplatform::CFStringGetSTLwstring(PlatformString(lone)), L"x?y?");

    // Creation stops at the first zero byte and refuses what is not UTF-8.
    EXPECT_EQ(zvplatform::CFStringCreateWithSTLstring(std::string("ab\0cd", 5)), PlatformString(u"ab"));
    // In order: an overlong zero, the surrogate U+D800, U+110000, a lead byte that would go beyond
    // U+10FFFF, a sequence cut short after "a", a continuation byte without a lead, and a
    // three-byte sequence with its last byte missing.
    const char* invalid[] = {"\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "a\xC3", "\x80",
                             "\xE2\x82"};
    for (const char* bytes : invalid)
        EXPECT_TRUE(zvplatform::CFStringCreateWithSTLstring(bytes).isNone()) << bytes;

    // An empty wide string gives an empty string, not none; a surrogate or a
    // value above U+10FFFF is not a character.
    const PlatformString empty = zvplatform::CFStringCreateWithSTLwstring(L"");
    EXPECT_FALSE(empty.isNone());
    EXPECT_EQ(empty.length(), 0u);
    // The wide strings are built from a number because a literal cannot name a surrogate or a
    // value above U+10FFFF.
    EXPECT_TRUE(zvplatform::CFStringCreateWithSTLwstring(std::wstring(1, wchar_t(0xD800))).isNone());
    EXPECT_TRUE(zvplatform::CFStringCreateWithSTLwstring(std::wstring(1, wchar_t(0x110000))).isNone());
}

TEST(StringBridges, IsInteger)
{
    // Blanks and tabs around the digits are cut but a line feed is not, and a blank between digits
    // is refused. The two escaped characters are Arabic-Indic digits: digits to Unicode, but not 0
    // to 9.
    const struct { const char16_t* text; bool result; } cases[] = {
        {u" 42\t", true}, {u"007", true}, {u"-42", false}, {u"+42", false}, {u"4 2", false},
        {u"", false}, {u" \t ", false}, {u"42\n", false}, {u"\u0664\u0662", false}, {u"4.0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlatformString(c.text).isInteger(), c.result) << PlatformString(c.text).STLString();
    EXPECT_FALSE(PlatformString::none().isInteger());
}

TEST(StringBridges, TryConvertToInteger)
{
    // The range applies to the whole number before the fraction is cut, so 2147483647.5 is refused
    // although its integer part would fit. Otherwise the cut goes towards zero: -12.7 gives -12
    // and 25e-1, which is 2.5, gives 2. The enormous exponents must not overflow the parser's own
    // counting: a positive one is out of range, a negative one leaves 0, and zero stays 0 under
    // either.
    const struct { const char16_t* text; bool ok; int32_t value; } cases[] = {
        {u"2147483647", true, 2147483647},       {u"2147483648", false, 0},
        {u"-2147483648", true, INT32_MIN},        {u"-2147483649", false, 0},
        {u"2147483647.5", false, 0},              {u"-2147483648.1", false, 0},
        {u"12.7", true, 12},                      {u"-12.7", true, -12},
        {u"abc", false, 0},                       {u"", false, 0},
        {u"1e3", true, 1000},                     {u"1.5E1", true, 15},
        {u"25e-1", true, 2},                      {u"-0.5", true, 0},
        {u" 7 ", true, 7},                        {u"+8", true, 8},
        {u".5", true, 0},                         {u"3.", true, 3},
        {u".", false, 0},                         {u"1e", false, 0},
        {u"12abc", false, 0},                     {u"1e999999999999", false, 0},
        {u"1e-999999999999", true, 0},            {u"0e999999999999", true, 0},
    };
    for (const auto& c : cases) {
        // The start value is none of the expected results, so a conversion that answers true
        // without storing anything fails the comparison below.
        int32_t value = -99;
        EXPECT_EQ(PlatformString(c.text).tryConvertToInteger(&value), c.ok) << PlatformString(c.text).STLString();
        if (c.ok) {
            EXPECT_EQ(value, c.value) << PlatformString(c.text).STLString();
        }
    }
    // A null pointer asks only whether the text converts.
    EXPECT_TRUE(PlatformString(u"5").tryConvertToInteger(nullptr));
}

TEST(StringBridges, TryConvertToLongLongIsExactAtTheLimits)
{
    // A double holds 53 bits, too few to tell these neighbours apart, so the cases fail if the
    // parser goes through floating point. 92233720368547758070e-1 has more digits than an int64_t
    // can hold until its exponent takes one away, and the long runs of zeros must not count as
    // overflow.
    const struct { const char16_t* text; bool ok; int64_t value; } cases[] = {
        {u"9223372036854775807", true, INT64_MAX},
        {u"9223372036854775808", false, 0},
        {u"9223372036854775807.0001", false, 0},
        {u"9223372036854775806.9", true, INT64_MAX - 1},
        {u"-9223372036854775808", true, INT64_MIN},
        {u"-9223372036854775809", false, 0},
        {u"-9223372036854775808.5", false, 0},
        {u"9.223372036854775807e18", true, INT64_MAX},
        {u"92233720368547758070e-1", true, INT64_MAX},
        {u"100000000000000000000", false, 0},
        {u"000000000000000000000000012", true, 12},
        {u"0.000000000000000000000000012e27", true, 12},
    };
    for (const auto& c : cases) {
        int64_t value = -99;
        EXPECT_EQ(PlatformString(c.text).tryConvertToLongLong(&value), c.ok) << PlatformString(c.text).STLString();
        if (c.ok) {
            EXPECT_EQ(value, c.value) << PlatformString(c.text).STLString();
        }
    }
}

TEST(StringBridges, PercentEscapes)
{
    // The characters after the é are kept as they stand. Brackets, '%' and '+' are escaped, and é
    // becomes two escapes, one for each UTF-8 byte.
    const PlatformString text(u"a b?=&+;%#[]\u00E9/:@!$'()*,-._~");
    const PlatformString escaped = text.stringByAddingAllPercentEscapesUsingUTF8Encoding();
    EXPECT_EQ(escaped, PlatformString(u"a%20b%3F%3D%26%2B%3B%25%23%5B%5D%C3%A9/:@!$'()*,-._~"));
    EXPECT_EQ(escaped.stringByReplacingPercentEscapesUsingUTF8Encoding(), text);

    // Lower-case hex, a NUL byte and a character split over several escapes.
    EXPECT_EQ(PlatformString(u"%c3%a9x%00%F0%9F%98%80").stringByReplacingPercentEscapesUsingUTF8Encoding(),
              PlatformString(std::u16string(u"\u00E9x") + char16_t(0) + u"\U0001F600"));
    // The first five have missing or wrong hexadecimal digits. The others are well-formed escapes
    // whose bytes are not UTF-8: a lead byte alone, one parted from its continuation by "x", a
    // byte UTF-8 never uses, and an encoded surrogate.
    const char16_t* broken[] = {u"%", u"%4", u"ab%4", u"%zz", u"%4g", u"%C3", u"%C3x%A9", u"%FF", u"%ED%A0%80"};
    for (const char16_t* b : broken)
        EXPECT_TRUE(PlatformString(b).stringByReplacingPercentEscapesUsingUTF8Encoding().isNone())
            << PlatformString(b).STLString();
    EXPECT_TRUE(PlatformString::none().stringByAddingAllPercentEscapesUsingUTF8Encoding().isNone());
}

// Random texts over ASCII, Latin-1, the BMP and the supplementary planes:
// Python's unquote_to_bytes gives back their UTF-8, and only kept characters
// stand unescaped; our own unescaping gives back the text.
TEST(StringBridges, PercentEscapesAgreeWithPython)
{
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(20240611);
    std::ostringstream lines;
    for (int n = 0; n < 1000; ++n) {
        std::wstring points;
        // Lengths run from 0 to 23, so empty texts are tried too.
        const int length = random() % 24;
        for (int i = 0; i < length; ++i) {
            char32_t c;
            switch (random() % 4) {
            // The four cases draw characters of one, two, three and four UTF-8 bytes. The third
            // stops at U+D7FF, because a surrogate would make stringWithSTLwstring answer none.
            case 0: c = 0x01 + random() % 0x7F; break;
            case 1: c = 0x80 + random() % 0x780; break;
            case 2: c = 0x800 + random() % (0xD800 - 0x800); break;
            default: c = 0x10000 + random() % 0x100000; break;
            }
            points += wchar_t(c);
        }
        const PlatformString text = PlatformString::stringWithSTLwstring(points);
        ASSERT_FALSE(text.isNone());
        const PlatformString escaped = text.stringByAddingAllPercentEscapesUsingUTF8Encoding();
        EXPECT_EQ(escaped.stringByReplacingPercentEscapesUsingUTF8Encoding(), text);
        // A line holds the code points in hexadecimal with commas between them, a blank, and the
        // escaped text. Blanks and line feeds of the text are themselves escaped, so they cannot
        // break up the line.
        for (size_t i = 0; i < points.size(); ++i)
            lines << (i ? "," : "") << std::hex << static_cast<unsigned>(points[i]);
        lines << " " << escaped.STLString() << "\n";
    }
    EXPECT_TRUE(PythonAgrees("escape", lines.str()));
}

TEST(StringBridges, DateFromISO8601String)
{
    const double instant = 1309442709;   // 2011-06-30 14:05:09 UTC
    // The offset is taken away from the local time: 16:05:09+02:00 and 08:35:09-0530 are both
    // 14:05:09 UTC. The last two cases cover a leap day in a century year divisible by 400 and a
    // time before 1970, which counts negative.
    const struct { const char16_t* text; double seconds; } accepted[] = {
        {u"2011-06-30T14:05:09Z", instant},          {u"2011-06-30T14:05:09GMT", instant},
        {u"2011-06-30T14:05:09UTC", instant},        {u"2011-06-30T16:05:09+02:00", instant},
        {u"2011-06-30T16:05:09GMT+02:00", instant},  {u"2011-06-30T08:35:09-0530", instant},
        {u"2000-02-29T00:00:00Z", 951782400},        {u"1969-12-31T23:59:59Z", -1},
    };
    for (const auto& c : accepted) {
        const auto date = PlatformDate::dateFromISO8601String(PlatformString(c.text));
        ASSERT_TRUE(date.has_value()) << PlatformString(c.text).STLString();
        // Whole seconds of this size are exact in a double, so plain equality is enough.
        EXPECT_EQ(date->timeIntervalSince1970(), c.seconds) << PlatformString(c.text).STLString();
    }
    // The refusals cover a missing zone, a fraction, a missing time, separators other than a
    // capital T, fields out of range, 29 February in a common year, unknown zone names and a
    // trailing blank. An offset without a colon is accepted on its own, as in -0530 above, but not
    // after GMT.
    const char16_t* refused[] = {
        u"2011-06-30T14:05:09",       u"2011-06-30T14:05:09.5Z", u"2011-06-30",
        u"2011-06-30 14:05:09Z",      u"2011-06-30t14:05:09z",   u"2011-13-01T00:00:00Z",
        u"2011-02-29T00:00:00Z",      u"2011-06-31T00:00:00Z",   u"2011-06-30T24:00:00Z",
        u"2011-06-30T14:60:00Z",      u"2011-06-30T14:05:60Z",   u"2011-06-30T14:05:09+2:00",
        u"2011-06-30T14:05:09+02",    u"2011-06-30T14:05:09GMT+0200", u"2011-06-30T14:05:09+24:00",
        u"2011-06-30T14:05:09PST",    u"11-06-30T14:05:09Z",     u"2011-06-30T14:05:09Z ",
        u"",
    };
    for (const char16_t* text : refused)
        EXPECT_FALSE(PlatformDate::dateFromISO8601String(PlatformString(text)).has_value())
            << PlatformString(text).STLString();
    EXPECT_FALSE(PlatformDate::dateFromISO8601String(PlatformString::none()).has_value());
}

TEST(StringBridges, DatesAgreeWithPython)
{
    // The offsets include +14:00 and -12:00, and the last date is the day after February in 1900,
    // which was not a leap year.
    const char* texts[] = {"2011-06-30T14:05:09Z", "2011-06-30T14:05:09+02:00", "2011-06-30T14:05:09-0530",
                           "1999-12-31T23:59:59Z", "2024-02-29T12:00:00+14:00", "1900-03-01T00:00:00-12:00"};
    std::ostringstream lines;
    for (const char* text : texts) {
        const auto date = PlatformDate::dateFromISO8601String(PlatformString::stringWithSTLString(text));
        ASSERT_TRUE(date.has_value()) << text;
        // The cast prints plain whole seconds; a double in a stream would come out rounded, in
        // exponent form.
        lines << text << " " << static_cast<long long>(date->timeIntervalSince1970()) << "\n";
    }
    EXPECT_TRUE(PythonAgrees("date", lines.str()));
}

TEST(StringBridges, UuidsAreRandomVersion4)
{
    // A set drops duplicates, so its size equals the number of rounds only if no UUID came twice.
    std::set<std::string> seen;
    std::ostringstream lines;
    for (int i = 0; i < 1000; ++i) {
        const PlatformString u = PlatformString::uuid();
        ASSERT_FALSE(u.isNone());
        ASSERT_EQ(u.length(), 36u);
        seen.insert(u.STLString());
        lines << u.STLString() << "\n";
    }
    EXPECT_EQ(seen.size(), 1000u);
    EXPECT_TRUE(PythonAgrees("uuid", lines.str()));
}

TEST(StringBridges, StringWithData)
{
    typedef std::vector<uint8_t> Bytes;
    // Bytes 0x80 and 0x9F tell the two Latin encodings apart: controls in ISO Latin-1, but the
    // euro sign and U+0178 in CP1252. For UTF16 the mark FF FE selects little-endian, FE FF
    // big-endian, and neither appears in the result. Empty data gives an empty string, which
    // operator== keeps distinct from none.
    const struct { Bytes data; StringEncoding encoding; const char16_t* text; } decoded[] = {
        {{0x61, 0xC3, 0xA9}, StringEncoding::UTF8, u"a\u00E9"},
        {{0x61, 0x7F}, StringEncoding::ASCII, u"a\u007F"},
        {{0x61, 0xE9, 0x80}, StringEncoding::ISOLatin1, u"a\u00E9\u0080"},
        {{0x61, 0xE9, 0x80, 0x9F}, StringEncoding::WindowsCP1252, u"a\u00E9\u20AC\u0178"},
        {{0xFF, 0xFE, 0x61, 0x00, 0x3D, 0xD8, 0x00, 0xDE}, StringEncoding::UTF16, u"a\U0001F600"},
        {{0xFE, 0xFF, 0x00, 0x61}, StringEncoding::UTF16, u"a"},
        {{0x00, 0x61, 0x00, 0xE9}, StringEncoding::UTF16, u"a\u00E9"},
        {{0x61, 0x00}, StringEncoding::UTF16LE, u"a"},
        {{0x00, 0x61}, StringEncoding::UTF16BE, u"a"},
        {{}, StringEncoding::UTF8, u""},
    };
    for (const auto& c : decoded)
        EXPECT_EQ(PlatformString::stringWithData(c.data, c.encoding), PlatformString(c.text))
            << PlatformString(c.text).STLString();

    // In order: a UTF-8 character cut short, a byte above 0x7F in ASCII, a byte CP1252 leaves
    // undefined, an odd number of bytes for UTF-16, a high surrogate followed by "a", a low
    // surrogate alone, and a value outside the enum.
    const struct { Bytes data; StringEncoding encoding; } refused[] = {
        {{0x61, 0xC3}, StringEncoding::UTF8},
        {{0x80}, StringEncoding::ASCII},
        {{0x81}, StringEncoding::WindowsCP1252},
        {{0x61, 0x00, 0x62}, StringEncoding::UTF16LE},
        {{0x00, 0xD8, 0x61, 0x00}, StringEncoding::UTF16LE},
        {{0xDC, 0x00}, StringEncoding::UTF16},
        {{0x61}, static_cast<StringEncoding>(99)},
    };
    for (const auto& c : refused)
        EXPECT_TRUE(PlatformString::stringWithData(c.data, c.encoding).isNone());
    // A null pointer with a length answers none instead of being read.
    EXPECT_TRUE(PlatformString::stringWithBytes(nullptr, 3, StringEncoding::UTF8).isNone());
    EXPECT_EQ(PlatformString::stringWithBytes("abc", 2, StringEncoding::ASCII), PlatformString(u"ab"));
}

}  // namespace string_bridges_test

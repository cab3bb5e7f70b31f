/*
 * Checks character classes, case mapping, comparison, search, and the reading and writing of
 * numbers under several locales. Expected results come from fixed tables, from Python's Unicode
 * data and from ICU. For numbers, appended yields the text under test and formatterText the
 * formatter's text for the same value, and the two must agree. Locale and separators are shared
 * state, so tests that change them use scoped objects that put them back, while the others rely on
 * the pinned en_US.
 */
#include <gtest/gtest.h>
#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/testsupport/LocalePinning.h"
#include "engines/spreadsheet/testsupport/PythonCheck.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/Utf8.h"

namespace locale_text_test {

using namespace ORX::TB_Engine;

namespace {

// Lengths and positions expected below count the UTF-16 units this yields, not bytes or
// characters.
ORX::zvstring u(const char* utf8)
{
    return ORX::FromUtf8(utf8);
}

CsString cs(const char* utf8)
{
    const ORX::zvstring s = u(utf8);
    CsString out;
    out.append(s.data(), static_cast<uint32_t>(s.size()));
    return out;
}

std::string utf8(const CsString& s)
{
    return ORX::ToUtf8(s.m_pBuffer, s.m_ulCount);
}

int folded(const char* a, const char* b)
{
    const ORX::zvstring x = u(a), y = u(b);
    return CompareStringsFolded(x.data(), static_cast<unsigned>(x.size()), y.data(), static_cast<unsigned>(y.size()));
}

// Since the number tests write through here, AppendNumAscii is checked against AppendNum for each
// of their values and in each locale they set.
std::string appended(double v)
{
    CsString s;
    AppendNum(s, v);
    const std::string text = utf8(s);
    // The ASCII form, where the locale has one, is the same text.
    char ascii[kAsciiNumberRoom];
    // The result points just past the last character written, or is null where the value has no
    // ASCII form; then AppendNum's text stands alone.
    if (const char* end = AppendNumAscii(ascii, v))
    {
        EXPECT_EQ(text, std::string(static_cast<const char*>(ascii), end)) << v;
    }
    return text;
}

// The formatter's text of a value as AppendNum chooses its form: the
// scientific pattern for a first digit (of the value rounded to 15
// significant digits) at 10^16 or more or at 10^-15 or less, 15 significant
// digits below 0.1, else at most 15 decimals.
std::string formatterText(double v)
{
    // The 0 before the point forces a leading digit, so a half is written 0.5 and not .5.
    std::string pattern = "#0.###############";
    // Infinity and not-a-number print without an e, so strchr below would return null for them.
    // They keep the plain pattern.
    if (v != 0 && std::isfinite(v))
    {
        // One byte is held back for the terminator, which to_chars does not write but strchr and
        // atoi need.
        char digits[40];
        // Precision 14 means 15 significant digits, and rounding comes before the exponent is
        // read. 9999999999999998 rounds up to 1e+16 and turns scientific, while 9999999999999990
        // stays at exponent 15 and is written in full.
        const std::to_chars_result r =
            std::to_chars(digits, digits + sizeof digits - 1, v, std::chars_format::scientific, 14);
        *r.ptr = 0;
        const int exponent = std::atoi(std::strchr(digits, 'e') + 1);
        // Below 0.1 the leading zeros use up decimals, so the pattern grows to keep 15 significant
        // digits. 0.000123456789012345 has exponent -4 and gets 14 + 4 = 18 decimals. At exponent
        // -1 the default 15 decimals are already enough.
        if (exponent >= 16 || exponent <= -15)
            pattern = "0.##############E+00";
        else if (exponent < -1)
            pattern = "#0." + std::string(static_cast<size_t>(14 - exponent), '#');
    }
    // Negative zero is written 0.
    CsString patterned;
    AppendPatterned(patterned, v == 0 ? 0.0 : v, pattern.c_str(), 0);
    return utf8(patterned);
}

} // namespace

TEST(LocaleText, PinnedByTheTestEnvironment)
{
    // Tests below that set no locale count on these three values.
    EXPECT_EQ("en_US", DefaultLocaleName());
    EXPECT_EQ('.', DecimalSeparator());
    EXPECT_EQ(',', ThousandsSeparator());
}

TEST(LocaleText, CharacterClasses)
{
    // The sets are wider than ASCII habits suggest. Combining marks count as letters, superscripts
    // and Roman numerals are alphanumeric without being digits, and the underscore belongs to none
    // of the four. A surrogate on its own has no class either.
    struct Case
    {
        unsigned short c;
        bool space, digit, alpha, alphaNum;
    } cases[] = {
        {' ', true, false, false, false},
        {0x09, true, false, false, false},
        {0x0D, true, false, false, false},
        {0x85, true, false, false, false},
        {0xA0, true, false, false, false},
        {0x3000, true, false, false, false},
        {0x2028, true, false, false, false},
        {'7', false, true, false, true},
        {0x0663, false, true, false, true}, // Arabic-Indic three
        {0x00B2, false, false, false, true}, // superscript two: No
        {0x2164, false, false, false, true}, // Roman numeral five: Nl
        {'a', false, false, true, true},
        {0xE9, false, false, true, true},    // é
        {0x0416, false, false, true, true},  // Cyrillic Zhe
        {0x4E2D, false, false, true, true},  // CJK
        {0x0301, false, false, true, true},  // combining acute: Mn
        {'_', false, false, false, false},
        {0xD800, false, false, false, false}, // a lone surrogate
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.space, IsSpace(c.c)) << std::hex << c.c;
        EXPECT_EQ(c.digit, IsDigit(c.c)) << std::hex << c.c;
        EXPECT_EQ(c.alpha, IsAlpha(c.c)) << std::hex << c.c;
        EXPECT_EQ(c.alphaNum, IsAlphaNum(c.c)) << std::hex << c.c;
    }
}

// The four sets against Python's unicodedata categories on every BMP code
// point both databases assign.
TEST(LocaleText, CharacterClassesAgreeWithPython)
{
    ZV_REQUIRE_TOOL("python3");
    const PythonOutput r = runPythonScript("engines/spreadsheet/formula/tests/unicode_categories.py", "");
    ASSERT_EQ(0, r.status);
    std::istringstream lines(r.out);
    std::string version;
    // The first line of output names the Unicode version and must be taken off before the loop,
    // which expects a hexadecimal code point and a category on each line, such as "41 Lu".
    std::getline(lines, version);
    int compared = 0;
    unsigned cp;
    std::string line;
    while (std::getline(lines, line))
    {
        // Room for the two letters that %2s reads and the terminator it adds.
        char category[3] = {0, 0, 0};
        ASSERT_EQ(2, std::sscanf(line.c_str(), "%X %2s", &cp, category)) << line;
        const unsigned short c = static_cast<unsigned short>(cp);
        const char major = category[0];
        // The control characters U+0009 to U+000D and U+0085 are in category Cc, not Z, so they
        // have to be added by hand to match IsSpace.
        const bool space = major == 'Z' || (cp >= 0x09 && cp <= 0x0D) || cp == 0x85;
        EXPECT_EQ(space, IsSpace(c)) << line;
        EXPECT_EQ(std::string(category) == "Nd", IsDigit(c)) << line;
        // Counting marks as letters keeps a word whole when an accent is stored as a separate code
        // point.
        EXPECT_EQ(major == 'L' || major == 'M', IsAlpha(c)) << line;
        EXPECT_EQ(major == 'L' || major == 'M' || major == 'N', IsAlphaNum(c)) << line;
        ++compared;
    }
    // Without this, empty or truncated output would pass, since the loop would have little or
    // nothing to compare.
    EXPECT_GT(compared, 50000) << "Unicode " << version;
}

TEST(LocaleText, CaseMapping)
{
    // These two map a single unit and change ASCII letters alone. LowerCase further down maps a
    // whole string and does turn Ж into ж.
    EXPECT_EQ('A', ToUpper('a'));
    EXPECT_EQ('z', ToLower('Z'));
    EXPECT_EQ(0xE9, ToUpper(0xE9)); // only ASCII letters change
    EXPECT_EQ(0x0416, ToLower(0x0416));
    EXPECT_EQ('1', ToUpper('1'));

    CsString s = cs("ÄBC İ Ж \xF0\x90\x90\x80"); // the last is DESERET CAPITAL LONG I
    // The length must not change. Unicode's full mapping turns İ into i plus a combining dot, two
    // units, but here it becomes a single i. The Deseret letter is a surrogate pair and stays two
    // units, so the count remains 10.
    const uint32_t before = s.m_ulCount;
    LowerCase(s);
    EXPECT_EQ(before, s.m_ulCount);
    EXPECT_EQ("äbc i ж \xF0\x90\x90\xA8", utf8(s));
    // A low surrogate with no partner is kept as it is, and the letter after it is still lowered.
    CsString lone;
    lone.append(static_cast<unsigned short>(0xDC00));
    lone.append(static_cast<unsigned short>('A'));
    LowerCase(lone);
    EXPECT_EQ(0xDC00, lone.m_pBuffer[0]);
    EXPECT_EQ('a', lone.m_pBuffer[1]);
}

TEST(LocaleText, FoldedComparison)
{
    // Folding drops case, accents and width, and expands ß to ss. Results are exactly -1, 0 or 1,
    // and a prefix sorts first. Z against _ shows that the ASCII order uses lower case: z is 0x7A,
    // above _ at 0x5F, whereas capital Z at 0x5A would sort below it.
    struct Case
    {
        const char* a;
        const char* b;
        int result;
    } cases[] = {
        {"sum", "SUM", 0},
        {"résumé", "resume", 0},
        {"Ａ", "A", 0},
        {"ｱ", "ア", 0},
        {"straße", "STRASSE", 0},
        {"\xC3\x85", "A\xCC\x8A", 0}, // Å as one and as two code points
        {"abc", "abd", -1},
        {"abd", "abc", 1},
        {"ab", "abc", -1},
        {"", "", 0},
        // ASCII alone: its lower case, in code-unit order.
        {"TRUE", "true", 0},
        {"Z", "_", 1},
        {"B", "a", 1},
        {"abc", "ABCD", -1},
        {"A1", "a1 ", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, folded(c.a, c.b)) << c.a << " " << c.b;
}

// Equality of the folded comparison against Python's NFKD without
// non-spacing marks, case-folded, on word pairs.
TEST(LocaleText, FoldedEqualityAgreesWithPython)
{
    ZV_REQUIRE_TOOL("python3");
    // Besides pairs that fold together there are some that must differ, such as résumé and
    // resumes. Æ has no decomposition in Unicode, so ÆON and aeon differ as well.
    const char* pairs[][2] = {
        {"sum", "SUM"},        {"résumé", "RESUME"},  {"résumé", "resumes"}, {"ＳＵＭ", "sum"},
        {"ｶﾀｶﾅ", "カタカナ"},    {"straße", "STRASSE"}, {"ß", "SS"},           {"\xC3\x85", "A\xCC\x8A"},
        {"Ångström", "angstrom"}, {"naïve", "NAIVE"}, {"abc", "abd"},         {"Ｘ１", "x1"},
        {"cafe", "café"},      {"ÆON", "aeon"},       {"Σίσυφος", "ΣΊΣΥΦΟΣ"}, {"ﾊﾟ", "パ"},
    };
    // Each pair becomes one line with a tab between the words, so a word added here must hold
    // neither a tab nor a line break.
    std::vector<std::string> input;
    for (const auto& p : pairs)
        input.push_back(std::string(p[0]) + "\t" + p[1]);
    const std::vector<std::string> equal =
        zvsheet::runPythonOnLines("engines/spreadsheet/formula/tests/fold_words.py", input);
    // Has to stop the test on a mismatch, since the loop indexes equal by the positions of input.
    ASSERT_EQ(input.size(), equal.size());
    for (size_t i = 0; i < input.size(); ++i)
        EXPECT_EQ(equal[i] == "1", folded(pairs[i][0], pairs[i][1]) == 0) << input[i];
}

TEST(LocaleText, CompareText)
{
    // Accents count here even when case does not: é sorts after e, although the folded comparison
    // treats the two as equal. With case on, the order is that of the code units, so true comes
    // after TRUE (0x74 against 0x54) and B before a.
    struct Case
    {
        bool caseSensitive;
        const char* a;
        const char* b;
        int result;
    } cases[] = {
        {false, "true", "TRUE", 0}, {true, "true", "TRUE", 1}, {true, "TRUE", "TRUE", 0},
        {false, "straße", "STRASSE", 0}, {false, "a", "b", -1}, {true, "B", "a", -1},
        {false, "TRUEX", "TRUE", 1}, {false, "é", "É", 0}, {false, "é", "e", 1},
    };
    for (const Case& c : cases)
    {
        const ORX::zvstring a = u(c.a), b = u(c.b);
        EXPECT_EQ(c.result, CompareText(c.caseSensitive, a.data(), static_cast<unsigned>(a.size()), b.data(),
                                        static_cast<unsigned>(b.size())))
            << c.a << " " << c.b;
    }
}

TEST(LocaleText, Search)
{
    // Start and end are half-open positions in the searched text, in UTF-16 units. A loose match
    // can differ in length from its pattern: the six units of straße cover 0 to 7 of STRASSE. An
    // empty pattern is not found in either mode.
    struct Case
    {
        bool loose;
        const char* text;
        const char* pattern;
        bool found;
        unsigned start, end;
    } cases[] = {
        {false, "xabcx", "abc", true, 1, 4},
        {false, "xabcx", "ABC", false, 0, 0},
        {false, "abc", "abcd", false, 0, 0},
        {false, "abc", "", false, 0, 0},
        {true, "xabcx", "ABC", true, 1, 4},
        {true, "Xe\xCC\x81z", "é", true, 1, 3},       // canonical equivalent, longer in the text
        {true, "x\xC3\xA9z", "E\xCC\x81", true, 1, 2}, // and shorter
        {true, "café", "cafe", false, 0, 0},           // accents still count
        {true, "cafe\xCC\x81", "cafe", false, 0, 0},
        {true, "STRASSE", "straße", true, 0, 7},
        {true, "abc", "", false, 0, 0},
    };
    for (const Case& c : cases)
    {
        const ORX::zvstring t = u(c.text), p = u(c.pattern);
        // A range that no case expects, so a failed search that still wrote to it would show.
        TextRange r(99, 99);
        const bool found = c.loose ? LooseSearchText(t.data(), static_cast<unsigned>(t.size()), p.data(),
                                                     static_cast<unsigned>(p.size()), r)
                                   : SearchText(t.data(), static_cast<unsigned>(t.size()), p.data(),
                                                static_cast<unsigned>(p.size()), r);
        EXPECT_EQ(c.found, found) << c.text << " / " << c.pattern;
        if (c.found)
            EXPECT_EQ(TextRange(c.start, c.end), r) << c.text << " / " << c.pattern;
        else
            EXPECT_EQ(TextRange(99, 99), r) << "left as it was";
    }
}

TEST(LocaleText, ParseNumbers)
{
    // The count is the number of units read, grouping commas included, so "1,234.5" gives 7.
    // Reading stops at the first unit that does not fit, and a count of 0 tells "nothing read"
    // apart from a real zero.
    struct Case
    {
        const char* text;
        double value;
        int count;
    } doubles[] = {
        {"12.5x", 12.5, 4}, {"x12", 0, 0}, {"", 0, 0}, {"-3", -3, 2}, {"1,234.5", 1234.5, 7}, {"0.25", 0.25, 4},
        {".5", 0.5, 2},
    };
    for (const Case& c : doubles)
    {
        // No case expects -1, so a parser that left the count unset would fail.
        int count = -1;
        EXPECT_EQ(c.value, ParseDouble(cs(c.text), count)) << c.text;
        EXPECT_EQ(c.count, count) << c.text;
    }
    // A number too large for int is not clamped or cut: 99999999999 gives value 0 and count 0, the
    // same as text without digits.
    struct IntCase
    {
        const char* text;
        int value;
        int count;
    } ints[] = {
        {"007", 7, 3}, {"12.5", 12, 2}, {"-42abc", -42, 3}, {"abc", 0, 0}, {"99999999999", 0, 0},
    };
    for (const IntCase& c : ints)
    {
        int count = -1;
        EXPECT_EQ(c.value, ParseInt(cs(c.text), count)) << c.text;
        EXPECT_EQ(c.count, count) << c.text;
    }
}

TEST(LocaleText, AppendNumbers)
{
    struct Case
    {
        double value;
        const char* text;
    } cases[] = {
        {0.1 + 0.2, "0.3"},
        {1234567.5, "1234567.5"},
        {-2, "-2"},
        {-0.0, "0"},
        {0.5, "0.5"},
        {1.0 / 3, "0.333333333333333"},
        // Digits a plain text of 15 decimals would lose: the scientific
        // form below 1E-14 and from 1E16, 15 significant digits below 0.1.
        {1e20, "1E+20"},
        {-1e-20, "-1E-20"},
        {2.5e-15, "2.5E-15"},
        {1.5e300, "1.5E+300"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {1e16, "1E+16"},
        {9999999999999990.0, "9999999999999990"},
        {1e-14, "0.00000000000001"},
        {0.000123456789012345, "0.000123456789012345"},
        {2.0 / 3 * 1e-5, "0.00000666666666666667"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, appended(c.value)) << c.value;
    // Scientific text has an ASCII form too, but not-a-number has none, so a caller must handle
    // null.
    char ascii[kAsciiNumberRoom];
    EXPECT_NE(nullptr, AppendNumAscii(ascii, 0.25));
    EXPECT_NE(nullptr, AppendNumAscii(ascii, -1e300));
    EXPECT_EQ(nullptr, AppendNumAscii(ascii, std::nan("")));
    // A decimal of at most 15 digits reads into a double that no shorter
    // decimal reads into: it comes back exactly as written, whatever the
    // spread of its digits between whole part and decimals (near 2^50 and
    // beyond, and with neighbours of the value that take 16 or 17 digits).
    uint64_t seed = 12345;
    // A linear congruential generator with a fixed seed, so a failing value turns up again on the
    // next run. Overflow wraps, as unsigned arithmetic defines, and the shift drops the low bits,
    // which repeat soonest in such a generator.
    auto next = [&seed]() {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return seed >> 11;
    };
    for (int i = 0; i < 3000; ++i)
    {
        // From 1 to 15 digits, of which none up to all stand after the point.
        const int digits = 1 + static_cast<int>(next() % 15);
        const int decimals = static_cast<int>(next() % (digits + 1));
        uint64_t n = next() % 1000000000000000ULL;
        uint64_t limit = 1;
        for (int d = 0; d < digits; ++d)
            limit *= 10;
        n %= limit;
        // A final zero after the point would not be written back: 1.50 returns as 1.5. Adding 1 to
        // 9 to a last digit of 0 replaces it without a carry.
        if (decimals > 0 && n % 10 == 0)
            n += 1 + next() % 9;
        std::string text = std::to_string(n);
        if (decimals > 0)
        {
            // Pads until one digit stands before the point. With n = 7 and 3 decimals the text
            // needs four characters, so "7" becomes "0007" and then "0.007".
            text.insert(0, static_cast<size_t>(std::max(0, decimals + 1 - static_cast<int>(text.size()))), '0');
            text.insert(text.size() - static_cast<size_t>(decimals), ".");
        }
        if (i % 2)
            text.insert(0, "-");
        // Negative zero is written 0, so this text could not come back. It arises when n is 0 and
        // there are no decimals.
        if (text == "-0")
            continue;
        EXPECT_EQ(text, appended(std::strtod(text.c_str(), nullptr)));
    }
    // The limit in this range is 15 decimals, not 15 digits, so 1125899906842624.5 keeps its 17.
    // The double just below 1 is about 1.1E-16 away, too little for 15 decimals, and is written 1.
    // The one just below 123.25 is about 1.4E-14 away, so the difference shows.
    const Case more[] = {
        {1125899906842623.0, "1125899906842623"},
        {1125899906842624.5, "1125899906842624.5"},
        {112589990684262.4, "112589990684262.4"},
        {std::nextafter(1.0, 0.0), "1"},
        {std::nextafter(0.5, 1.0), "0.5"},
        {std::nextafter(123.25, 0.0), "123.24999999999999"},
        {1e-15, "1E-15"},
        {4.35, "4.35"},
        {0.07, "0.07"},
    };
    for (const Case& c : more)
        EXPECT_EQ(c.text, appended(c.value)) << c.value;
    // AppendNum adds to what the string already holds. The values include one outside the 32-bit
    // range and INT32_MIN, whose negation does not fit in an int.
    CsString s;
    s.append("n=");
    AppendNum(s, -17);
    AppendNum(s, static_cast<long long>(-9000000000LL));
    AppendNum(s, INT32_MIN);
    EXPECT_EQ("n=-17-9000000000-2147483648", utf8(s));
}

TEST(LocaleText, OtherLocales)
{
    for (const char* name : {"en_US", "en_GB", "de_DE", "ja_JP"})
    {
        zvsheet::ScopedLocale locale(name);
        EXPECT_EQ(2, DateFormat()) << name;
    }
    {
        // Point and comma change roles in both directions: the comma is read as the decimal
        // separator, is counted among the 3 units, and is written back.
        zvsheet::ScopedLocale german("de_DE");
        EXPECT_EQ(',', DecimalSeparator());
        EXPECT_EQ('.', ThousandsSeparator());
        int count = 0;
        EXPECT_EQ(1.5, ParseDouble(cs("1,5"), count));
        EXPECT_EQ(3, count);
        EXPECT_EQ("1,5", appended(1.5));
    }
    // Shows that the scoped locales above have put the default back.
    EXPECT_EQ("en_US", DefaultLocaleName());
    {
        // A zero keeps the locale's own separator, so the decimal point stays while a space groups
        // thousands. The count of 9 is seven digits and two spaces.
        zvsheet::ScopedSeparators separators(0, 0x20);
        EXPECT_EQ(0x20, ThousandsSeparator());
        EXPECT_EQ('.', DecimalSeparator());
        int count = 0;
        EXPECT_EQ(1234567.0, ParseDouble(cs("1 234 567"), count));
        EXPECT_EQ(9, count);
    }
    {
        zvsheet::ScopedSeparators separators(',', '.');
        EXPECT_EQ("2,25", appended(2.25));
    }
    // The thousands separator is the locale's again once both overrides have gone out of scope.
    EXPECT_EQ(',', ThousandsSeparator());
}

// Whole numbers take a shortcut past the formatter where the locale writes
// ASCII digits; in every locale the text stays the formatter's own.
TEST(LocaleText, WholeNumbersMatchTheFormatter)
{
    // The whole numbers straddle two limits: -2147483649 is one below the 32-bit range, and 1e15
    // is the first with 16 digits. 12.5 is there as a value that is not whole.
    const double values[] = {0, 7, -7, 65536, -2147483649.0, 999999999999999.0, -999999999999999.0, 1e15, 12.5};
    // Arabic and Persian can bring digits of their own and Swedish a minus sign that is not ASCII,
    // so a shortcut that assumed ASCII would differ from the formatter here.
    for (const char* name : {"en_US", "de_DE", "sv_SE", "ar_EG", "fa_IR", "he_IL", "hi_IN"})
    {
        zvsheet::ScopedLocale locale(name);
        for (double v : values)
            EXPECT_EQ(formatterText(v), appended(v)) << name << " " << v;
    }
    EXPECT_EQ("-65536", appended(-65536));
}

// Numbers with decimals take a shortcut too; over values of every size and
// digit count the text is the formatter's own.
TEST(LocaleText, DecimalsMatchTheFormatter)
{
    // Many of these sit next to a limit of the chosen form, around 1E-15 and 1E15. The literal
    // 99.9999999999999999 is already 100 as a double.
    std::vector<double> values = {0.1,     0.1 + 0.2, 1.0 / 3,  2.0 / 3,  2.5e-15, -2.5e-15, 4.9e-16, 5e-16,
                                  -5e-16,  1.5e-15,   9.5e-16,  0.9999999999999995, 99.9999999999999999,
                                  1e-300,  123456789.123456789, 1e15 + 0.5, 0.000123456789012345678};
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 4000; ++i)
    {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // The shift leaves 53 bits, as many as a double holds exactly, and the divisor is 2^53, so
        // the result lies from 0 up to but not including 1.
        const double mantissa = static_cast<double>(seed >> 11) / 9007199254740992.0;
        // Powers run from -22 to 17, so values fall on both sides of the two switches to
        // scientific form.
        const int power = static_cast<int>((seed >> 3) % 40) - 22;
        const double v = mantissa * std::pow(10.0, power) * ((seed & 1) ? -1 : 1);
        // Three kinds of value per round: one with full digits, the same rounded to three
        // decimals, and a multiple of 1.25 plus some sevenths. Rounding takes tiny values to zero,
        // negative zero included.
        values.push_back(v);
        values.push_back(std::round(v * 1000) / 1000);
        values.push_back(static_cast<double>(i) * 1.25 + (i % 4) / 7.0);
    }
    for (const char* name : {"en_US", "de_DE", "ar_EG"})
    {
        zvsheet::ScopedLocale locale(name);
        for (double v : values)
            EXPECT_EQ(formatterText(v), appended(v)) << name << " " << v;
    }
}

// English locales write and read numbers without ICU's locale data until a
// number needs the formatter: their symbols are ICU's own, and every text,
// the formatter's ones too (infinity, not-a-number), is the formatter's.
TEST(LocaleText, EnglishSymbolsAreIcus)
{
    const double values[] = {0,     -7,   12.5, -0.125, 1.0 / 3, 1e20, -1e-20, 2.5e-15,
                             HUGE_VAL, -HUGE_VAL, std::nan("")};
    for (const char* name : {"en", "en_US", "en_US_POSIX"})
    {
        UErrorCode status = U_ZERO_ERROR;
        const icu::DecimalFormatSymbols icu(icu::Locale(name), status);
        ASSERT_TRUE(U_SUCCESS(status)) << name;
        // A character outside ASCII turns into ?, which equals none of the expected symbols and so
        // fails the check.
        const auto symbol = [&icu](icu::DecimalFormatSymbols::ENumberFormatSymbol which) {
            const icu::UnicodeString& text = icu.getConstSymbol(which);
            std::string out;
            for (int32_t i = 0; i < text.length(); ++i)
                out += text.charAt(i) < 0x80 ? static_cast<char>(text.charAt(i)) : '?';
            return out;
        };
        EXPECT_EQ("-", symbol(icu::DecimalFormatSymbols::kMinusSignSymbol)) << name;
        EXPECT_EQ("0", symbol(icu::DecimalFormatSymbols::kZeroDigitSymbol)) << name;
        // ICU numbers the symbols for 1 to 9 consecutively but keeps zero apart, which is why zero
        // is checked on its own above.
        for (int d = 1; d <= 9; ++d)
            EXPECT_EQ(std::string(1, static_cast<char>('0' + d)),
                      symbol(static_cast<icu::DecimalFormatSymbols::ENumberFormatSymbol>(
                          icu::DecimalFormatSymbols::kOneDigitSymbol + d - 1)))
                << name;
        EXPECT_EQ(".", symbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol)) << name;
        EXPECT_EQ(",", symbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol)) << name;
        for (const bool overridden : {false, true})
        {
            zvsheet::ScopedLocale locale(name);
            // Zeros leave the English separators alone; the other round swaps them. Formatter and
            // shortcut must both follow the override, also in scientific text and for infinity.
            zvsheet::ScopedSeparators separators(overridden ? ',' : 0, overridden ? '.' : 0);
            EXPECT_EQ(overridden ? ',' : '.', DecimalSeparator()) << name;
            EXPECT_EQ(overridden ? '.' : ',', ThousandsSeparator()) << name;
            for (double v : values)
                EXPECT_EQ(formatterText(v), appended(v)) << name << " " << v;
            // Starts at -1 so that empty text has to set the count to 0. In both rounds the number
            // that follows takes 5 units, its sign and separator included.
            int count = -1;
            EXPECT_EQ(0, ParseDouble(cs(""), count)) << name;
            EXPECT_EQ(0, count) << name;
            EXPECT_EQ(-12.5, ParseDouble(cs(overridden ? "-12,5" : "-12.5"), count)) << name;
            EXPECT_EQ(5, count) << name;
        }
    }
}

TEST(LocaleText, MalformedTextGivesDefinedResults)
{
    // Two surrogate halves kept apart by a letter, against the same halves joined into a valid
    // pair.
    const unsigned short lone[] = {0xD800, 'a', 0xDC00};
    const unsigned short pair[] = {0xD800, 0xDC00};
    const unsigned short a[] = {'a'};
    EXPECT_EQ(0, CompareStringsFolded(lone, 3, lone, 3));
    // Unpaired halves are not ignored in folding; otherwise this text would equal the plain a.
    EXPECT_NE(0, CompareStringsFolded(lone, 3, a, 1));
    EXPECT_EQ(0, CompareText(false, lone, 3, lone, 3));
    // A null pointer is accepted together with a length of 0.
    EXPECT_EQ(0, CompareStringsFolded(nullptr, 0, nullptr, 0));
    TextRange r(0, 0);
    // The letter is found between the broken halves, and its position still counts the half before
    // it.
    EXPECT_TRUE(LooseSearchText(lone, 3, a, 1, r));
    EXPECT_EQ(TextRange(1, 2), r);
    // The joined pair must not match halves that have a letter between them, whereas a single
    // half, the last unit of lone, is found at its own place.
    EXPECT_FALSE(LooseSearchText(lone, 3, pair, 2, r));
    EXPECT_TRUE(LooseSearchText(lone, 3, lone + 2, 1, r));
    EXPECT_EQ(TextRange(2, 3), r);
    // Empty text holds no match, and an empty pattern is not found even in empty text.
    EXPECT_FALSE(SearchText(nullptr, 0, a, 1, r));
    EXPECT_FALSE(LooseSearchText(nullptr, 0, nullptr, 0, r));
    CsString empty;
    // Starts at a value other than 0, so the check below proves that an empty string resets it.
    int count = 5;
    EXPECT_EQ(0, ParseDouble(empty, count));
    EXPECT_EQ(0, count);
}

}  // namespace locale_text_test

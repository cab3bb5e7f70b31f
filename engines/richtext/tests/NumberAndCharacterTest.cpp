/*
 * Checks the spelling of numbers as letters and Roman numerals and the classing and searching of
 * 16-bit text units. The number tests go through small helpers that turn the converter's CsString
 * into a std::string, so that expected values can be plain literals; one test compares long runs
 * of numbers with the output of a Python script. The search tests set each result variable to a
 * marker value before a call, which shows both what a hit writes and that a miss writes nothing.
 * The class tests include neighbours that must not match.
 */
#include "engines/richtext/ZV_NumberConverter.h"
#include "engines/richtext/ZV_SpCharUtil.h"
#include "engines/richtext/ZV_TextUtils.h"

#include "foundation/base/CsString.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace number_and_character_test {

using ORX::RTEngine::ZV_SpCharUtil;
using ORX::RTEngine::ZV_TextUtils;
using ORX::RTUtils::ZV_NumberConverter;

namespace {

// A unit of 0x80 or above becomes '?', because a plain cast to char could fold it onto an ASCII
// letter and let a wrong result pass.
std::string narrow(const CsString& s)
{
    std::string out;
    for (uint32_t i = 0; i < s.m_ulCount; ++i)
        out += s.m_pBuffer[i] < 0x80 ? static_cast<char>(s.m_pBuffer[i]) : '?';
    return out;
}

// Starts from an empty string on each call, so it cannot show whether old content is dropped;
// OutputIsClearedFirst reuses one string for that.
std::string letters(uint32_t n, bool upper)
{
    CsString s;
    ZV_NumberConverter::ToLetter(n, s, upper);
    return narrow(s);
}

std::string roman(uint32_t n, bool upper)
{
    CsString s;
    ZV_NumberConverter::ToRoman(n, s, upper);
    return narrow(s);
}

} // namespace

TEST(NumberConverter, LettersAndRomanNumerals)
{
    struct Case
    {
        uint32_t n;
        bool upper;
        // Null leaves the letters unchecked for that row, while "" demands an empty result, as for
        // 0.
        const char* letter;
        const char* roman;
    };
    // Letters repeat instead of counting in base 26: 27 is AA, 52 is ZZ and 53 is AAA. Thousands
    // are repeated too, so 4000 is mmmm.
    const Case cases[] = {
        {0, true, "", ""},         {1, true, "A", "I"},           {4, true, "D", "IV"},
        {26, true, "Z", "XXVI"},   {26, false, "z", "xxvi"},      {27, true, "AA", "XXVII"},
        {28, false, "bb", "xxviii"}, {52, true, "ZZ", "LII"},     {53, true, "AAA", "LIII"},
        {1994, true, nullptr, "MCMXCIV"},
        {4000, false, nullptr, "mmmm"},
    };
    for (const Case& c : cases)
    {
        if (c.letter != nullptr)
        {
            EXPECT_EQ(c.letter, letters(c.n, c.upper)) << c.n;
        }
        EXPECT_EQ(c.roman, roman(c.n, c.upper)) << c.n;
    }
    // The letter is (n - 1) % 26 and its repeat count (n - 1) / 26 + 1: 1993 = 76 * 26 + 17 gives
    // the letter R, 77 times.
    EXPECT_EQ(std::string(77, 'R'), letters(1994, true));
}

TEST(NumberConverter, OutputIsClearedFirst)
{
    CsString s;
    s.append("page ");
    ZV_NumberConverter::ToRoman(9, s, true);
    EXPECT_EQ("IX", narrow(s));
    ZV_NumberConverter::ToLetter(0, s, true);
    EXPECT_EQ(0u, s.m_ulCount);
}

// A damaged page-number start must not spell out a huge string: the largest
// spelled number still gets letters and numerals, the next one is digits.
TEST(NumberConverter, NumbersAboveTheBoundAreDigits)
{
    const std::string a = letters(100000, true);
    // 99999 = 3846 * 26 + 3, hence the fourth letter, D, 3847 times.
    EXPECT_EQ(3847u, a.size());
    EXPECT_EQ(std::string(3847, 'D'), a);
    EXPECT_EQ(std::string(100, 'M'), roman(100000, true));
    EXPECT_EQ("100001", letters(100001, true));
    EXPECT_EQ("100001", roman(100001, false));
    EXPECT_EQ("4294967295", letters(0xFFFFFFFFu, false));
}

TEST(NumberConverter, MatchesPythonReference)
{
    const std::string dir = zvtest::makeTempDir("numbers");
    const std::string output = dir + "/names.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/engines/richtext/tests/number_names.py"}, output,
                                    120));
    std::ifstream in(output);
    std::string kind, text;
    uint32_t n = 0, romans = 0, letterCount = 0;
    while (in >> kind >> n >> text)
    {
        // Any kind other than "R" is taken as a letter row.
        if (kind == "R")
        {
            ++romans;
            ASSERT_EQ(text, roman(n, true)) << n;
        }
        else
        {
            ++letterCount;
            ASSERT_EQ(text, letters(n, true)) << n;
        }
    }
    // The loop passes without a single check when the file is empty and stops early at a malformed
    // row, so the totals prove that every expected row was compared.
    EXPECT_EQ(3999u, romans);
    EXPECT_EQ(1000u, letterCount);
}

TEST(SpCharUtil, BreakCharacters)
{
    for (unsigned short ch : {0x000C, 0x2028, 0x2029})
        EXPECT_TRUE(ZV_SpCharUtil::IsHardLineBreak(ch)) << ch;
    // Tab, line feed, carriage return, space, next line and vertical tab do not count as hard
    // breaks here.
    for (unsigned short ch : {0x0009, 0x000A, 0x000D, 0x0020, 0x0085, 0x000B})
        EXPECT_FALSE(ZV_SpCharUtil::IsHardLineBreak(ch)) << ch;
    EXPECT_TRUE(ZV_SpCharUtil::IsPageBreak(0x000C));
    EXPECT_FALSE(ZV_SpCharUtil::IsPageBreak(0x2029));
    EXPECT_FALSE(ZV_SpCharUtil::IsPageBreak(0x2028));
}

TEST(SpCharUtil, FindsFirstBreakAndFirstSpecial)
{
    const unsigned short para[] = {'a', 'b', 0x2029, 'c', 0x000C};
    uint32_t position = 77;
    EXPECT_TRUE(ZV_SpCharUtil::IsHardLineBreakerPresent(para, 5, position));
    EXPECT_EQ(3u, position); // the index after the break
    position = 77;
    EXPECT_FALSE(ZV_SpCharUtil::IsHardLineBreakerPresent(para, 2, position));
    EXPECT_EQ(77u, position);
    // A null text gives false even with a count above 0, and leaves the position alone.
    EXPECT_FALSE(ZV_SpCharUtil::IsHardLineBreakerPresent(nullptr, 3, position));
    EXPECT_EQ(77u, position);

    const unsigned short mixed[] = {'x', 'y', 0x000C, 'z', ' ', 0x0009, 0x2028};
    uint32_t index = 99;
    EXPECT_TRUE(ZV_SpCharUtil::GetFirstSpecialCharPresent(mixed, 7, index));
    EXPECT_EQ(2u, index);
    // The index counts from the pointer passed, not from the start of the array: z is 0, the space
    // 1 (not special) and the tab 2.
    EXPECT_TRUE(ZV_SpCharUtil::GetFirstSpecialCharPresent(mixed + 3, 4, index));
    EXPECT_EQ(2u, index); // the tab
    index = 99;
    EXPECT_FALSE(ZV_SpCharUtil::GetFirstSpecialCharPresent(mixed, 2, index));
    EXPECT_EQ(99u, index);
    EXPECT_FALSE(ZV_SpCharUtil::GetFirstSpecialCharPresent(mixed, 0, index));
}

TEST(SpCharUtil, ScansFindTheFirstMatchAtEveryPlace)
{
    // The scans read several units at a time: each kind of unit is placed at
    // every index of a text longer than two blocks, after ordinary letters
    // and with a second one further on.
    struct Case
    {
        unsigned short unit;
        bool hardBreak;
        bool special;
        bool wide; // at or above U+0100
        bool anchorToFieldEnd;
    };
    // 0x0007 and 0x0016 lie just outside the range 0x0008 to 0x0015, and 0x00FF and 0x0100 stand
    // on either side of the wide limit, so a bound off by one fails.
    const Case cases[] = {
        {0x000C, true, true, false, true},   {0x2028, true, true, true, false}, {0x2029, true, true, true, false},
        {0x0009, false, true, false, true},  {0x0008, false, false, false, true}, {0x0015, false, false, false, true},
        {0x0016, false, false, false, false}, {0x202A, false, false, true, false}, {0x0100, false, false, true, false},
        {0x00FF, false, false, false, false}, {0x200C, false, false, true, false}, {0x0007, false, false, false, false},
    };
    const uint32_t n = 37;
    for (const Case& c : cases)
        for (uint32_t at = 0; at < n; ++at)
            for (uint32_t count : {at, at + 1, n})
            {
                // The second unit, three places on, catches a scan that reports a later match in
                // place of the first. With a count of at, both units lie past the end and a scan
                // that reads beyond its count is caught.
                std::vector<unsigned short> text(n, 'e');
                text[at] = c.unit;
                if (at + 3 < n)
                    text[at + 3] = c.unit;
                const bool inside = at < count;
                uint32_t position = 999;
                EXPECT_EQ(c.hardBreak && inside,
                          ZV_SpCharUtil::IsHardLineBreakerPresent(text.data(), count, position))
                    << c.unit << " " << at << " " << count;
                EXPECT_EQ(c.hardBreak && inside ? at + 1 : 999u, position);
                uint32_t index = 999;
                EXPECT_EQ(c.special && inside, ZV_SpCharUtil::GetFirstSpecialCharPresent(text.data(), count, index))
                    << c.unit << " " << at << " " << count;
                EXPECT_EQ(c.special && inside ? at : 999u, index);
                // This scan and the two below have no separate result for a miss: they return the
                // count itself.
                EXPECT_EQ(c.wide && inside ? at : count, ZV_SpCharUtil::CountBelow0100(text.data(), count))
                    << c.unit << " " << at << " " << count;
                EXPECT_EQ(c.anchorToFieldEnd && inside ? at : count,
                          ZV_SpCharUtil::FindInRange(text.data(), count, 0x0008, 0x0015))
                    << c.unit << " " << at << " " << count;
                // Both ends of the range are inclusive, so a range of one value finds that value.
                EXPECT_EQ(inside ? at : count, ZV_SpCharUtil::FindInRange(text.data(), count, c.unit, c.unit));
                EXPECT_EQ((c.unit < 0x20 || c.unit == 0x00FF || c.unit == 0x202A) && inside ? at : count,
                          ZV_SpCharUtil::FindControlOr(text.data(), count, 0x00FF, 0x202A))
                    << c.unit << " " << at << " " << count;
            }
    // A range reaching the top of the units.
    const unsigned short top[] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 0xFFFF};
    // No 16-bit value lies above 0xFFFF; an upper bound raised by one would wrap to 0 and match
    // nothing.
    EXPECT_EQ(9u, ZV_SpCharUtil::FindInRange(top, 10, 0xF000, 0xFFFF));
    EXPECT_EQ(0u, ZV_SpCharUtil::FindInRange(top, 10, 0x0000, 0xFFFF));
}

TEST(TextUtils, WhiteSpaceAndPunctuationClasses)
{
    const std::string marks = ".,:;'\"!?@#$%()[]{}<>^&|`~\\+-*/=";
    uint32_t punctuation = 0;
    // The counter is wider than 16 bits because an unsigned short would wrap before reaching
    // 0x10000 and the loop would not end.
    for (unsigned ch = 0; ch < 0x10000; ++ch)
    {
        // The limit of 0x80 must come before the cast: 0x012E would otherwise be cut to 0x2E, the
        // full stop, and be expected as punctuation.
        const bool expected = ch > 0 && ch < 0x80 && marks.find(static_cast<char>(ch)) != std::string::npos;
        ASSERT_EQ(expected, ZV_TextUtils::IsPunctuation(static_cast<unsigned short>(ch))) << ch;
        punctuation += expected;
        ASSERT_EQ(ch == 0x20, ZV_TextUtils::IsWhiteSpace(static_cast<unsigned short>(ch))) << ch;
    }
    // The assertions above have matched every unit, so this is also how many units IsPunctuation
    // accepts.
    EXPECT_EQ(31u, punctuation);
    EXPECT_FALSE(ZV_TextUtils::IsPunctuation('_'));
    EXPECT_FALSE(ZV_TextUtils::IsWhiteSpace(0x00A0));
}

}  // namespace number_and_character_test

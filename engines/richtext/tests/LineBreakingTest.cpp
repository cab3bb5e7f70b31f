// Line-break classes, the soft line breaker and the word utilities.
#include "engines/richtext/LineBreakClass.h"
#include "engines/richtext/ZV_SoftLineBreaker.h"
#include "engines/richtext/ZV_WordUtils.h"

#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace line_breaking_test {

using namespace ORX::RTEngine;

namespace {

std::u16string u(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

const unsigned short* p(const std::u16string& s)
{
    return reinterpret_cast<const unsigned short*>(s.data());
}

// Where the pair table and Unicode 15.0's tests differ on a pair both decide
// by class alone, by the test file's rule and its mark. All but the last
// three groups are a combining mark before the pair's second character: the
// newer rules (9, 10) let a mark take its base's class, the table keeps CM's
// own row. The rest: 22.0 never breaks before IN (the table breaks after
// closing and infix marks), 24.03 keeps AL with PR/PO, 30.01 keeps AL and NU
// with an opening bracket, and 999.0 (break everywhere else) breaks where the
// table's numeric rows ask for an indirect break (IS, SY before NU; PR, PO
// before OP; CL before PR, PO; a mark before AL, NU, GL), and where the
// breaker keeps a slash with the letter after it (2 pairs).
const char* const kExpectedDifferences = "11.02 no break: 11\n12.0 no break: 11\n14.0 no break: 22\n"
                                         "15.0 no break: 2\n17.0 no break: 1\n19.02 no break: 9\n"
                                         "20.02 break: 7\n21.04 no break: 11\n22.0 no break: 13\n"
                                         "23.13 no break: 3\n24.03 no break: 36\n25.05 no break: 2\n"
                                         "26.01 no break: 4\n26.02 no break: 4\n26.03 no break: 2\n"
                                         "27.01 no break: 5\n27.02 no break: 5\n30.01 no break: 56\n"
                                         "999.0 break: 80\n";

} // namespace

TEST(LineBreakClass, ClassesAndPairs)
{
    struct Case
    {
        unsigned short ch;
        uint32_t lineBreakClass;
    };
    const Case cases[] = {
        {'a', kLbAL},    {' ', kLbSP},   {'(', kLbOP},    {'-', kLbHY},    {0x4E00, kLbID}, {0x3002, kLbCL},
        {0xFFFD, kLbAL}, {0x0800, 33},   {0xD800, 33},    {0xDFFF, 33},    {0xE000, 33},    {0xF8FF, 33},
        {0xFFFE, 33},    {0x2028, kLbBK}, {0x000D, kLbCR}, {0x00A0, kLbGL}, {0x200B, kLbZW},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.lineBreakClass, LineBreakClass(c.ch)) << std::hex << c.ch;

    uint32_t count = 0;
    const LineBreakRange* ranges = LineBreakRanges(count);
    EXPECT_EQ(1534u, count);
    for (uint32_t i = 1; i < count; ++i)
    {
        EXPECT_LT(ranges[i - 1].last, ranges[i].first);
        EXPECT_NE(ranges[i - 1].lineBreakClass, ranges[i].lineBreakClass);
    }

    // Classes above 25: a break unless the class after is BK, CR, LF, NL or SP.
    EXPECT_TRUE(LineBreakPossible(33, kLbAL, false));
    EXPECT_TRUE(LineBreakPossible(kLbAL, 33, false));
    EXPECT_FALSE(LineBreakPossible(33, kLbSP, false));
    EXPECT_FALSE(LineBreakPossible(kLbBK, kLbLF, true));
    // Direct breaks need the flag false, indirect ones true.
    EXPECT_TRUE(LineBreakPossible(kLbHY, kLbAL, false));
    EXPECT_FALSE(LineBreakPossible(kLbHY, kLbAL, true));
    EXPECT_FALSE(LineBreakPossible(kLbAL, kLbAL, false));
    EXPECT_TRUE(LineBreakPossible(kLbAL, kLbAL, true));
    EXPECT_FALSE(LineBreakPossible(kLbOP, kLbCM, true));
    EXPECT_EQ(30u, SpLineBreakClass());
}

TEST(ZV_EnglishLineBreaker, BreakLineAndWords)
{
    ZV_EnglishLineBreaker breaker;
    struct Case
    {
        std::u16string text;
        uint32_t keep;
    };
    const Case cases[] = {
        {u("hello world"), 6},
        {u("hello "), 6},
        {u("abc-def"), 4},
        {u("and/or"), 0},
        {u("assessors/ reviewers"), 11},
        {u("1/2"), 0},
        {u("(abc"), 0},
        {u"\u4E00\u4E01", 1},
        {u"\u4E00\u3002", 0},
        {u"a\u0800", 1},
        {u"\u0800a", 1},
        {u"a\xD800", 1},
        {u"\u0800 ", 2},
        {u("a"), 0},
        {u(""), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.keep, breaker.BreakLine(p(c.text), static_cast<uint32_t>(c.text.size())))
            << std::string(c.text.begin(), c.text.end());
    EXPECT_TRUE(breaker.IsSoftLineBreak(' '));
    EXPECT_FALSE(breaker.IsSoftLineBreak(0x00A0));
    EXPECT_FALSE(breaker.IsSoftLineBreak('\t'));

    std::unique_ptr<ZV_WordUtils> words(ZV_WordUtilFactory::GetWordUtil());
    struct WordCase
    {
        std::u16string text;
        int index;
        int end;
        int beg;
    };
    const WordCase wordCases[] = {
        {u("hello, world"), 0, 5, 0},
        // The comma is a word of its own; the space after it goes with it.
        {u("hello, world"), 5, 7, 0},
        {u("hello,world"), 5, 6, 0},
        {u("hello world"), 2, 6, 0},
        {u("hello world"), 8, 11, 6},
        // Just after the spaces: the word before them.
        {u("hello world"), 6, 11, 0},
        // Punctuation at the last character.
        {u("ok."), 2, 3, 0},
        {u"ab\u2028cd", 2, 3, 0},
        {u"ab  \u2028cd", 0, 4, 0},
        {u("ab"), -1, 0, 0},
        {u("ab"), 2, 0, 0},
    };
    for (const WordCase& c : wordCases)
    {
        const int n = static_cast<int>(c.text.size());
        EXPECT_EQ(c.end, words->GetWordEnd(p(c.text), n, c.index)) << c.index;
        EXPECT_EQ(c.beg, words->GetWordBeg(p(c.text), n, c.index)) << c.index;
    }
}

// Random text of any 16-bit units: no sanitizer report, results in range.
TEST(ZV_EnglishLineBreaker, RandomText)
{
    std::mt19937 random(20261215);
    ZV_EnglishLineBreaker breaker;
    ZV_EnglishWordUtils words;
    std::u16string text;
    for (int round = 0; round < 100000; ++round)
    {
        text.resize(random() % 24);
        for (char16_t& c : text)
        {
            const uint32_t pick = random() % 4;
            c = static_cast<char16_t>(pick == 0 ? random() % 0x80 : pick == 1 ? 0x20 : random() % 0x10000);
        }
        const int n = static_cast<int>(text.size());
        ASSERT_LE(breaker.BreakLine(p(text), static_cast<uint32_t>(n)), static_cast<uint32_t>(n));
        const int index = n ? static_cast<int>(random() % (n + 1)) - 0 : 0;
        const int end = words.GetWordEnd(p(text), n, index);
        const int beg = words.GetWordBeg(p(text), n, index);
        ASSERT_LE(end, n);
        ASSERT_LE(beg, std::max(index, 0));
        ASSERT_GE(beg, 0);
    }
}

// Independent check: the classes against the 5.1.0 data file read by a script
// of its own, and the pair table against Unicode's line-break tests where the
// table alone decides. The differences are the rules of the newer algorithm
// that look past the pair (listed below with their counts).
TEST(LineBreakClass, UnicodeDataFiles)
{
    const std::string auxiliary = "/usr/share/unicode/auxiliary/LineBreakTest.txt";
    if (::access(auxiliary.c_str(), R_OK) != 0)
    {
        if (zvtest::underCi())
            FAIL() << "unicode-data is missing (tools/setup installs it)";
        GTEST_SKIP() << "unicode-data is missing (tools/setup installs it)";
    }
    const std::string dir = zvtest::makeTempDir("linebreak");
    {
        std::ofstream classes(dir + "/classes.txt");
        for (uint32_t cp = 0; cp <= 0xFFFF; ++cp)
            classes << std::hex << cp << ' ' << std::dec << LineBreakClass(static_cast<unsigned short>(cp)) << '\n';
    }
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/engines/richtext/tests/linebreak_check.py",
                                     dir + "/classes.txt", ZV_SOURCE_DIR "/engines/richtext/data/LineBreak-5.1.0.txt",
                                     "/usr/share/unicode/LineBreak.txt", auxiliary, dir + "/pairs.txt"},
                                    dir + "/counts.txt", 300));
    const std::string counts = zvtest::readFile(dir + "/counts.txt");
    EXPECT_NE(std::string::npos, counts.find("classes 65536 differences 0\n")) << counts;

    ZV_EnglishLineBreaker breaker;
    std::ifstream pairs(dir + "/pairs.txt");
    std::string line;
    std::map<std::string, int> differences;
    int checked = 0;
    while (std::getline(pairs, line))
    {
        std::istringstream in(line);
        std::string before, after, rule;
        int expected = 0;
        in >> before >> after >> expected >> rule;
        const unsigned short text[2] = {static_cast<unsigned short>(std::stoul(before, nullptr, 16)),
                                        static_cast<unsigned short>(std::stoul(after, nullptr, 16))};
        if (static_cast<int>(breaker.BreakLine(text, 2)) != expected)
            ++differences[rule + (expected ? " break" : " no break")];
        ++checked;
    }
    std::ostringstream found;
    for (const auto& d : differences)
        found << d.first << ": " << d.second << "\n";
    EXPECT_EQ(5317, checked);
    EXPECT_EQ(kExpectedDifferences, found.str()) << checked << " pairs checked";
}

}  // namespace line_breaking_test

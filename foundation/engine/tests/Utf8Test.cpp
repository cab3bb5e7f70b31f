/*
 * Checks the conversions between UTF-16 code units and UTF-8 bytes: exact round trips, encoding
 * that rejects lone surrogates, encoding that replaces them, and decoding that rejects malformed
 * bytes. Each test walks a table of cases, so a new case is one more row. The two rejecting
 * directions must fail with a CsException whose m_code is 1.
 */
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"

#include <gtest/gtest.h>

namespace utf8_test {

namespace {

TEST(Utf8, RoundTripsEveryEncodingLength)
{
    struct Case { std::vector<unsigned short> units; std::string bytes; };
    // The rows sit on the edges where the byte count changes: 0x7F to 0x80, 0x7FF to 0x800, and
    // 0xFFFF to the pairs. 0xD83D 0xDE00 is 0x10000 + (0x3D << 10) + 0x200 = U+1F600, four bytes.
    const Case cases[] = {
        {{}, ""},
        {{'a', '/', 'b'}, "a/b"},
        {{0x7F, 0x80, 0x7FF}, "\x7F\xC2\x80\xDF\xBF"},
        {{0x800, 0x20AC, 0xFFFF}, "\xE0\xA0\x80\xE2\x82\xAC\xEF\xBF\xBF"},
        {{0xD83D, 0xDE00, 'x', 0xDBFF, 0xDFFF}, "\xF0\x9F\x98\x80x\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases)
    {
        ORX::zvstring s(c.units.begin(), c.units.end());
        EXPECT_EQ(ORX::ToUtf8(s), c.bytes);
        EXPECT_EQ(ORX::FromUtf8(c.bytes), s);
    }
}

TEST(Utf8, UnpairedSurrogatesThrow1)
{
    const std::vector<unsigned short> cases[] = {
        {0xD800}, {'a', 0xDC00, 'b'}, {0xD800, 'x'}, {0xDC00, 0xD800}, {0xD800, 0xD800, 0xDC00},
    };
    for (const auto& units : cases)
    {
        ORX::zvstring s(units.begin(), units.end());
        // Filled beforehand to show that a failed append leaves the target alone, even when a
        // valid 'a' comes before the bad unit.
        std::string out = "kept";
        try
        {
            ORX::AppendUtf8(out, s.data(), s.size());
            ADD_FAILURE() << "no exception";
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(e.m_code, 1);
        }
        EXPECT_EQ(out, "kept");
    }
}

// Text shown to a reader keeps every character it can: an unpaired
// surrogate becomes U+FFFD, a pair stays one character.
TEST(Utf8, ShownTextReplacesUnpairedSurrogates)
{
    const std::string r = "\xEF\xBF\xBD";
    const struct
    {
        std::vector<unsigned short> units;
        std::string shown;
    } cases[] = {
        {{0xD800}, r},
        {{'a', 0xDC00, 'b'}, "a" + r + "b"},
        {{0xD800, 'x'}, r + "x"},
        {{0xDC00, 0xD800}, r + r},
        {{0xD800, 0xD800, 0xDC00}, r + "\xF0\x90\x80\x80"},
        {{'o', 0xE9, 0xD83D, 0xDE00}, "o\xC3\xA9\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ORX::ToUtf8Shown(c.units.data(), c.units.size()), c.shown);
}

TEST(Utf8, InvalidBytesThrow1)
{
    const char* cases[] = {
        "\x80",             // stray continuation
        "\xC0\x80",         // over-long NUL
        "\xE0\x80\xAF",     // over-long three-byte form
        "\xED\xA0\x80",     // an encoded surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xE2\x82",         // truncated
        "\xE2\x28\xA1",     // bad continuation
        "\xFF",
    };
    for (const char* c : cases)
    {
        try
        {
            // The string ends at the first zero byte, so no row may contain one.
            ORX::FromUtf8(std::string(c));
            ADD_FAILURE() << "accepted " << c;
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(e.m_code, 1);
        }
    }
}

} // namespace

}  // namespace utf8_test

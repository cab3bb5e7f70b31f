/*
 * Checks the routines for zero-terminated 16-bit text: length, comparison, copying, conversion
 * from bytes and to and from wchar_t, number formatting and upper-casing. The copying and
 * converting tests fill a buffer with a marker, call one routine and then compare one unit more
 * than it should write, so both a missing terminator and a write too far show up. The tests share
 * no state and can run in any order.
 */
#include "foundation/base/ChWideText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ch_wide_text_test {

TEST(ChWideText, LengthAndCompare)
{
    // The pair high and low tells unsigned from signed comparison: as signed 16-bit numbers 0xFFFF
    // would be -1 and sort below 0x7FFF.
    const unsigned short empty[] = {0}, ab[] = {'a', 'b', 0}, abc[] = {'a', 'b', 'c', 0},
                         a[] = {'a', 0}, b[] = {'b', 0}, eAcute[] = {0xE9, 0}, A[] = {'A', 0},
                         high[] = {0xFFFF, 0}, low[] = {0x7FFF, 0};
    EXPECT_EQ(_ChWcslen(empty), 0u);
    EXPECT_EQ(_ChWcslen(abc), 3u);
    EXPECT_EQ(_ChWcslenA(L"wide"), 4u);
    // The result must be exactly -1, 0 or 1, not just carry the right sign. A text that is a
    // prefix of the other sorts first.
    struct Case { const unsigned short* x; const unsigned short* y; int result; } cases[] = {
        {empty, empty, 0}, {ab, abc, -1}, {abc, ab, 1}, {b, a, 1}, {a, b, -1},
        {eAcute, A, 1}, {high, low, 1}, {abc, abc, 0}, {empty, a, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(_ChWcscmp(c.x, c.y), c.result);
}

TEST(ChWideText, Copies)
{
    const unsigned short ab[] = {'a', 'b', 0}, abc[] = {'a', 'b', 'c', 0};
    unsigned short d[6];
    std::fill(d, d + 6, 0x5555);
    EXPECT_EQ(_ChWcsncpy(d, ab, 3), d);
    EXPECT_EQ(std::vector<unsigned short>(d, d + 4), (std::vector<unsigned short>{'a', 'b', 0, 0x5555}));
    std::fill(d, d + 6, 0x5555);
    // With the limit reached before the source ends, a terminator still follows the copied units,
    // so the destination needs room for n + 1 units: here 2 copied and d[2] set to 0.
    _ChWcsncpy(d, abc, 2);
    EXPECT_EQ(std::vector<unsigned short>(d, d + 4), (std::vector<unsigned short>{'a', 'b', 0, 0x5555}));
    std::fill(d, d + 6, 0x5555);
    _ChWcsncpy(d, abc, 0);
    EXPECT_EQ(d[0], 0);
    std::fill(d, d + 6, 0x5555);
    EXPECT_EQ(_ChWcscpy(d, abc), d);
    EXPECT_EQ(std::vector<unsigned short>(d, d + 5), (std::vector<unsigned short>{'a', 'b', 'c', 0, 0x5555}));
}

TEST(ChWideText, Mbstowcs)
{
    // Where char is signed, 0xE9 is negative; it has to widen to 0x00E9, not 0xFFE9.
    const char bytes[] = {0x41, static_cast<char>(0xE9), 0};
    unsigned short d[6];
    std::fill(d, d + 6, 0x5555);
    EXPECT_EQ(_ChMbstowcs(d, bytes, 5), 2u);
    EXPECT_EQ(std::vector<unsigned short>(d, d + 4), (std::vector<unsigned short>{'A', 0xE9, 0, 0x5555}));
    std::fill(d, d + 6, 0x5555);
    // Unlike _ChWcsncpy, a limit reached before the zero byte leaves the result without a
    // terminator: d[2] keeps the marker.
    EXPECT_EQ(_ChMbstowcs(d, bytes, 2), 2u);
    EXPECT_EQ(std::vector<unsigned short>(d, d + 3), (std::vector<unsigned short>{'A', 0xE9, 0x5555}));
}

TEST(ChWideText, WidenAndNarrow)
{
    const unsigned short src[] = {'a', 0xF600, 0xFFFF, 0};
    wchar_t w[6];
    std::fill(w, w + 6, L'#');
    EXPECT_EQ(ChCHAR2ToWchar(w, src), w);
    EXPECT_EQ(std::wstring(w, 4), std::wstring(L"a\xF600\xFFFF", 4));
    std::fill(w, w + 6, L'#');
    // A length equal to the text's units copies no terminator, so w[3] stays '#'. Length 0 does
    // write one, and a negative length writes nothing.
    ChCHAR2ToWcharWithLen(w, src, 3);
    EXPECT_EQ(std::wstring(w, 4), std::wstring(L"a\xF600\xFFFF#"));
    std::fill(w, w + 6, L'#');
    ChCHAR2ToWcharWithLen(w, src, 0);
    EXPECT_EQ(std::wstring(w, 2), std::wstring(L"\0#", 2));
    std::fill(w, w + 6, L'#');
    ChCHAR2ToWcharWithLen(w, src, -4);
    EXPECT_EQ(w[0], L'#');

    // Narrowing keeps the low 16 bits, so 0x1F600 becomes the single unit 0xF600 and not a
    // surrogate pair.
    const wchar_t wide[] = {L'a', static_cast<wchar_t>(0x1F600), 0};
    unsigned short n[6];
    std::fill(n, n + 6, 0x5555);
    EXPECT_EQ(WcharToChCHAR2(n, wide), n);
    EXPECT_EQ(std::vector<unsigned short>(n, n + 4), (std::vector<unsigned short>{'a', 0xF600, 0, 0x5555}));
    std::fill(n, n + 6, 0x5555);
    WcharToChCHAR2WithLen(n, wide, 2);
    EXPECT_EQ(std::vector<unsigned short>(n, n + 3), (std::vector<unsigned short>{'a', 0xF600, 0x5555}));
    WcharToChCHAR2WithLen(n, wide, 0);
    EXPECT_EQ(n[0], 0);
}

TEST(ChWideText, ItoaAndTowupper)
{
    // Radix 10 is signed, radix 16 shows the 32-bit pattern in lower case (-1 gives ffffffff), and
    // the other radices tried give an empty text.
    struct Case { int32_t v; int radix; const char* text; } cases[] = {
        {-5, 10, "-5"}, {0, 10, "0"}, {2147483647, 10, "2147483647"}, {INT32_MIN, 10, "-2147483648"},
        {255, 16, "ff"}, {-1, 16, "ffffffff"}, {0, 16, "0"}, {INT32_MIN, 16, "80000000"},
        {7, 8, ""}, {7, 2, ""}, {7, 0, ""}};
    for (const Case& c : cases)
    {
        // Twelve chars just hold "-2147483648" and its terminator. The initial text proves that
        // the empty results are really written.
        char buf[12] = "junk";
        EXPECT_EQ(_ChItoa(c.v, buf, c.radix), buf);
        EXPECT_STREQ(buf, c.text) << c.v << " radix " << c.radix;
    }
    // The counter is wider than 16 bits because an unsigned short would wrap from 0xFFFF to 0 and
    // the loop would not end.
    for (unsigned c = 0; c <= 0xFFFF; ++c)
    {
        unsigned short expected = (c >= 'a' && c <= 'z') ? static_cast<unsigned short>(c - 32) : static_cast<unsigned short>(c);
        ASSERT_EQ(_ChTowupper(static_cast<unsigned short>(c)), expected) << c;
    }
}

}  // namespace ch_wide_text_test

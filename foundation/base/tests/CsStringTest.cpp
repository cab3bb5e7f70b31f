/*
 * Checks the exception type that carries a code, the growing 16-bit string CsString with its free
 * search and edit functions, and the byte string CsString8. The tests read the public buffer,
 * count and capacity directly, because growth steps, termination and reuse of the buffer are part
 * of what is checked. Small helpers build strings from ASCII and compare them by count, so zeros
 * inside a text are seen too. Several cases pass a string to itself or use sizes near the 32-bit
 * limit.
 */
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace cs_string_test {

namespace {

// CsException has to stay a plain value without virtual functions, copied as bytes.
static_assert(std::is_trivially_copyable<CsException>::value, "");
static_assert(!std::is_polymorphic<CsException>::value, "");

// Goes by m_ulCount and not by the terminator, so units after an embedded zero are compared as
// well. A string without a buffer gives an empty vector.
std::vector<unsigned short> units(const CsString& s)
{
    return std::vector<unsigned short>(s.m_pBuffer, s.m_pBuffer + s.m_ulCount);
}

// For ASCII only: where char is signed, a byte from 0x80 up would be sign-extended.
std::vector<unsigned short> u(const std::string& ascii)
{
    return std::vector<unsigned short>(ascii.begin(), ascii.end());
}

CsString make(const char* ascii)
{
    CsString s;
    s.append(ascii);
    return s;
}

// The invariant of a string that has a buffer: the count stays below the capacity, a zero stands
// at index m_ulCount, and the capacity is a multiple of 64. The ASSERT leaves only this helper,
// before the null buffer would be read.
void expectTerminated(const CsString& s)
{
    ASSERT_NE(s.m_pBuffer, nullptr);
    EXPECT_LT(s.m_ulCount, s.m_ulSize);
    EXPECT_EQ(s.m_pBuffer[s.m_ulCount], 0);
    EXPECT_EQ(s.m_ulSize % 64, 0u);
}

} // namespace

TEST(CsException, CarriesItsCodeThroughCatchAndRethrow)
{
    for (int32_t code : {1, -1, -20, 1004, 27648})
    {
        try
        {
            try
            {
                throw CsException(code);
            }
            catch (CsException e)
            {
                EXPECT_EQ(e.m_code, code);
                // Thrown from inside a handler, this passes the inner try's own handlers and
                // reaches the outer catch.
                throw CsException(e.m_code);
            }
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(e.m_code, code);
        }
    }
}

TEST(CsString, NewStringHasNoBufferAndEqualsEmptyTexts)
{
    CsString a, b;
    EXPECT_EQ(a.m_pBuffer, nullptr);
    EXPECT_EQ(a.m_ulCount, 0u);
    EXPECT_EQ(a.m_ulSize, 0u);
    const unsigned short empty16[] = {0};
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == empty16);
    EXPECT_TRUE(a == "");
    b.reserve(0); // a buffer does not make an empty string different
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(b == a);
}

TEST(CsString, GrowthIsLinearInStepsOf64)
{
    // The expected capacity is the least multiple of 64 that is at least n + 2: 62 gives 64, while
    // 63 needs 65 and so gets 128.
    struct Case { uint32_t n; uint32_t size; } cases[] = {{0, 64}, {62, 64}, {63, 128}, {127, 192}, {200, 256}};
    for (const Case& c : cases)
    {
        CsString s;
        s.reserve(c.n);
        EXPECT_EQ(s.m_ulSize, c.size) << c.n;
        expectTerminated(s);
    }
    // The capacity never shrinks.
    CsString s;
    s.reserve(127);
    s.reserve(3);
    EXPECT_EQ(s.m_ulSize, 192u);

    // Appending one unit at a time moves to 128 when the 63rd unit arrives.
    CsString t;
    for (int i = 1; i <= 63; ++i)
    {
        t.append(static_cast<unsigned short>('a'));
        EXPECT_EQ(t.m_ulSize, i < 63 ? 64u : 128u) << i;
    }
    std::vector<unsigned short> u62(62, 'x');
    u62.push_back(0);
    CsString s62, s63;
    s62.append(u62.data(), 62);
    EXPECT_EQ(s62.m_ulSize, 64u);
    // Turns the terminator into a 63rd letter; the zero pushed next ends the text again. One
    // append of 63 units must reach the same capacity as 63 single ones.
    u62.back() = 'x';
    u62.push_back(0);
    s63.append(u62.data(), 63);
    EXPECT_EQ(s63.m_ulSize, 128u);
    EXPECT_EQ(s63.m_ulCount, 63u);
}

TEST(CsString, NullPointersAppendNothing)
{
    CsString s = make("ab");
    unsigned short* before = s.m_pBuffer;
    // The casts pick the overload; a bare nullptr would fit all three pointer types. A count given
    // with a null pointer must not raise m_ulCount either.
    s.append(static_cast<const unsigned short*>(nullptr));
    s.append(static_cast<const unsigned short*>(nullptr), 4);
    s.append(static_cast<const char*>(nullptr));
    s.append(static_cast<const char*>(nullptr), 4);
    s.append(static_cast<const wchar_t*>(nullptr));
    s.append(static_cast<const wchar_t*>(nullptr), 4);
    EXPECT_EQ(units(s), u("ab"));
    EXPECT_EQ(s.m_pBuffer, before);

    CsString empty;
    empty.append(static_cast<const unsigned short*>(nullptr), 4);
    // Unlike appending an empty CsString, appending a null pointer does not even allocate a
    // buffer.
    EXPECT_EQ(empty.m_pBuffer, nullptr);
}

TEST(CsString, AppendStopsCopyingAtZeroButCountsN)
{
    const unsigned short aZeroB[] = {'a', 0, 'b'};
    CsString fresh;
    fresh.append(aZeroB, 3);
    EXPECT_EQ(fresh.m_ulCount, 3u);
    EXPECT_EQ(units(fresh), (std::vector<unsigned short>{'a', 0, 0}));
    expectTerminated(fresh);

    // The third unit keeps what the buffer held there.
    CsString used = make("xyz");
    // Only the count and the terminator at index 0 may change here: the 'z' at index 2 has to
    // survive for the check below.
    used.setCount(0);
    used.append(aZeroB, 3);
    EXPECT_EQ(units(used), (std::vector<unsigned short>{'a', 0, 'z'}));
    expectTerminated(used);
}

TEST(CsString, GrowingKeepsOnlyUnitsBeforeAZero)
{
    CsString s = make("abcd");
    s.m_pBuffer[1] = 0;
    // Moves from 64 to 128 units, so the text is copied to a new buffer. The copy stops at the
    // zero, the count stays 4, and the units after it read as 0 instead of 'c' and 'd'.
    s.reserve(100);
    EXPECT_EQ(s.m_ulCount, 4u);
    EXPECT_EQ(units(s), (std::vector<unsigned short>{'a', 0, 0, 0}));
}

TEST(CsString, WideningAndNarrowingForms)
{
    CsString s;
    const wchar_t wide[] = {L'A', static_cast<wchar_t>(0x1F600), 0};
    s.append(wide);
    s.append("\xE9");
    // The count limits the append to the first byte, which widens without a sign to 0x00FF.
    s.append("\xFFxyz", 1);
    EXPECT_EQ(units(s), (std::vector<unsigned short>{'A', 0xF600, 0xE9, 0xFF}));

    CsString e;
    e.append("\xE9");
    // Comparison with bytes must widen them just as append does; a signed char would give 0xFFE9
    // and never match.
    EXPECT_TRUE(e == "\xE9");
    EXPECT_FALSE(e == "\xE9x");
    EXPECT_FALSE(e == "");
    const unsigned short e16[] = {0xE9, 0};
    EXPECT_TRUE(e == e16);
}

TEST(CsString, AppendOfStringsIncludingEmptyAndSelf)
{
    CsString s = make("ab"), none;
    s.append(none);
    EXPECT_EQ(units(s), u("ab"));
    CsString target;
    target.append(none); // still gets a buffer
    EXPECT_NE(target.m_pBuffer, nullptr);
    EXPECT_EQ(target.m_ulCount, 0u);

    // Appending a string to itself across a reallocation.
    CsString big;
    big.append(std::string(40, 'q').c_str());
    // The 40 units fit in 64, but 80 need 128, so the source's buffer is replaced during the call.
    // Its units must be read before the old buffer goes, and its count taken before it changes.
    big.append(big);
    EXPECT_EQ(units(big), u(std::string(80, 'q')));
    expectTerminated(big);
}

TEST(CsString, SetCountEraseAndClear)
{
    CsString s;
    s.reserve(0);
    // setCount grows the buffer by the same rule as reserve: 64 + 2 units need 128.
    s.setCount(64);
    EXPECT_EQ(s.m_ulSize, 128u);
    EXPECT_EQ(s.m_ulCount, 64u);
    expectTerminated(s);

    CsString five = make("abcde");
    // The argument is the length to keep, not a number of units to remove, so a value past the end
    // changes nothing.
    five.erase(10);
    EXPECT_EQ(units(five), u("abcde"));
    five.erase(2);
    EXPECT_EQ(units(five), u("ab"));
    expectTerminated(five);
    five.erase(0);
    EXPECT_EQ(five.m_ulCount, 0u);
    expectTerminated(five);

    CsString none;
    none.erase(0);
    EXPECT_NE(none.m_pBuffer, nullptr);

    CsString c = make("hello");
    unsigned short* buffer = c.m_pBuffer;
    c.clear();
    EXPECT_EQ(c.m_ulCount, 0u);
    // Runs over the whole capacity: clear zeroes every unit of the buffer, not just the first, and
    // keeps the buffer for the next append.
    for (uint32_t i = 0; i < c.m_ulSize; ++i)
        ASSERT_EQ(c.m_pBuffer[i], 0) << i;
    c.append("hi");
    EXPECT_EQ(c.m_pBuffer, buffer);
    EXPECT_EQ(units(c), u("hi"));
}

TEST(CsString, CopyAssignAndClone)
{
    CsString a = make("text");
    CsString b(a);
    EXPECT_TRUE(a == b);
    EXPECT_NE(a.m_pBuffer, b.m_pBuffer);

    CsString c = make("a much longer text than the other one");
    c = a;
    EXPECT_TRUE(c == a);

    // Self-assignment must not empty the string before copying from it.
    CsString& self = a;
    a = self;
    EXPECT_EQ(units(a), u("text"));

    // The clone belongs to the caller, who has to delete it.
    CsString* copy = a.clone();
    EXPECT_TRUE(*copy == a);
    delete copy;

    // Deleting through the base is defined only while ChAutoPointable has a virtual destructor.
    ChAutoPointable* base = new CsString(a); // deleted through the root base
    delete base;
}

TEST(CsString, ImpossibleSizesFailLikeAllocationsAndChangeNothing)
{
    CsString s = make("abc");
    unsigned short* before = s.m_pBuffer;
    // In 32 bits 0xFFFFFFFF + 2 wraps to 1, which would seem to fit the present buffer, so the
    // size has to be checked before it is rounded.
    EXPECT_THROW(s.reserve(0xFFFFFFFFu), std::bad_alloc);
    EXPECT_THROW(s.setCount(0xFFFFFFFFu), std::bad_alloc);
    // Here the sum of the counts wraps: 3 + 0xFFFFFFFE gives 1 in 32 bits.
    EXPECT_THROW(s.append("x", 0xFFFFFFFEu), std::bad_alloc);
    EXPECT_EQ(s.m_pBuffer, before);
    EXPECT_EQ(units(s), u("abc"));
    EXPECT_EQ(s.m_ulSize, 64u);
}

TEST(CsStringFree, Find)
{
    CsString empty, s = make("abcab");
    const uint32_t none = CsStringNotFound;
    EXPECT_EQ(find(empty, 'a', 0), none);
    // The last argument is the index of the last unit searched, inclusive. An end past the text is
    // cut to the text, but 0xFFFFFFFF, which is 0 - 1, means an empty range.
    EXPECT_EQ(find(s, 'a', 0, 0xFFFFFFFFu), none);
    EXPECT_EQ(find(s, 'a', 0), 0u);
    EXPECT_EQ(find(s, 'a', 1), 3u);
    EXPECT_EQ(find(s, 'b', 2, 100), 4u); // searches 2..4
    // Searches index 2 alone; the 'a' at 3 is reached only with an end of 3.
    EXPECT_EQ(find(s, 'a', 2, 2), none);
    EXPECT_EQ(find(s, 'a', 2, 3), 3u);
    EXPECT_EQ(find(s, 'z', 0), none);
    EXPECT_EQ(find(s, 'a', 9, 100), none);
}

TEST(CsStringFree, FindCharBothWays)
{
    CsString empty, s = make("a,b;c"), set = make(";,");
    const uint32_t none = CsStringNotFound;
    // The leftmost position in the text wins, whatever the order in the set: ',' at 1 comes before
    // ';' at 3 although the set lists ';' first.
    EXPECT_EQ(findChar(s, set, 0, 100), 1u);
    EXPECT_EQ(findChar(s, set, 2, 100), 3u);
    EXPECT_EQ(findChar(s, set, 0, 0), none);
    EXPECT_EQ(findChar(s, set, 0, 0xFFFFFFFFu), none);
    EXPECT_EQ(findChar(s, empty, 0, 100), none);
    // The reverse search goes down from the first index to the second, both included.
    EXPECT_EQ(findChar_reverse(s, set, 4, 0), 3u);
    EXPECT_EQ(findChar_reverse(s, set, 2, 0), 1u);
    EXPECT_EQ(findChar_reverse(s, set, 4, 2), 3u);
    EXPECT_EQ(findChar_reverse(s, set, 0, 0), none);
    EXPECT_EQ(findChar_reverse(s, empty, 4, 0), none);
    // The count is 0, so the start wraps to 0xFFFFFFFF; the missing buffer must not be read.
    EXPECT_EQ(findChar_reverse(empty, set, empty.m_ulCount - 1, 0), none);
    // A start past the text or an end below 0 stays inside the text.
    EXPECT_EQ(findChar_reverse(s, set, 50, 0), 3u);
    EXPECT_EQ(findChar_reverse(s, make("a"), 4, 0xFFFFFFFFu), 0u);
}

TEST(CsStringFree, ReplaceAndInsert)
{
    // Replaces from..to, both included: 1..3 takes out "bcd". With to = from - 1 nothing is
    // removed and the text is inserted before from.
    struct Case { uint32_t from, to; const char* t; const char* result; } cases[] = {
        {1, 3, "XY", "aXYef"},
        {2, 1, "XY", "abXYcdef"},
        {0, 0xFFFFFFFFu, "XY", "XYabcdef"}, // to = from - 1 at 0
        {6, 5, "XY", "abcdefXY"},
        {0, 5, "", ""},
        {0, 5, "Z", "Z"},
        {5, 5, "", "abcde"},
        {4, 2, "XY", "abcdef"},  // from > to + 1: refused
        {3, 6, "XY", "abcdef"},  // past the end: refused
    };
    for (const Case& c : cases)
    {
        CsString s = make("abcdef");
        replace(s, c.from, c.to, make(c.t));
        EXPECT_EQ(units(s), u(c.result)) << c.from << ".." << c.to << " by " << c.t;
        expectTerminated(s);
    }

    CsString grown = make(std::string(60, 'a').c_str());
    // 60 units fit in 64 but 70 need 128, so the 50 units after the insertion point move into a
    // new buffer.
    replace(grown, 10, 9, make(std::string(10, 'b').c_str()));
    EXPECT_EQ(grown.m_ulCount, 70u);
    EXPECT_EQ(units(grown), u(std::string(10, 'a') + std::string(10, 'b') + std::string(50, 'a')));
    expectTerminated(grown);

    CsString self = make("abc");
    // The text inserted is the one being changed, so its old contents must be used: "a" + "abc" +
    // "c".
    replace(self, 1, 1, self);
    EXPECT_EQ(units(self), u("aabcc"));

    // An index equal to the count appends; one past it leaves the string as it was.
    struct Ins { uint32_t at; const char* result; } inserts[] = {
        {0, "XYabc"}, {1, "aXYbc"}, {3, "abcXY"}, {4, "abc"}};
    for (const Ins& c : inserts)
    {
        CsString s = make("abc");
        insert(s, c.at, make("XY"));
        EXPECT_EQ(units(s), u(c.result)) << c.at;
        expectTerminated(s);
    }
    CsString empty;
    insert(empty, 0, make("q"));
    EXPECT_EQ(units(empty), u("q"));
    CsString twice = make("ab");
    insert(twice, 1, twice);
    EXPECT_EQ(units(twice), u("aabb"));
}

TEST(CsStringFree, ToUpperChangesOnlyAsciiLetters)
{
    CsString s;
    // The last three are lower-case letters outside ASCII and must stay as they are.
    const unsigned short text[] = {'a', 'z', 'A', '1', 0xE9, 0x101, 0xFF41, 0};
    s.append(text);
    toupper(s);
    EXPECT_EQ(units(s), (std::vector<unsigned short>{'A', 'Z', 'A', '1', 0xE9, 0x101, 0xFF41}));
}

TEST(CsString8, CopiesBytesByCountThroughGrowth)
{
    CsString8 s;
    EXPECT_EQ(s.m_pBuffer, nullptr);
    // Bytes are copied by count, so the zero does not stop the copy as it does in CsString.
    s.append("a\0b", 3);
    EXPECT_EQ(s.m_ulCount, 3u);
    EXPECT_EQ(s.m_ulSize, 64u);
    s.reserve(100); // growth keeps the byte after the zero
    EXPECT_EQ(s.m_ulSize, 128u);
    EXPECT_EQ(std::string(s.m_pBuffer, s.m_ulCount), std::string("a\0b", 3));
    s.append("cd");
    s.append(nullptr);
    s.append(nullptr, 5);
    EXPECT_EQ(std::string(s.m_pBuffer, s.m_ulCount), std::string("a\0bcd", 5));
    EXPECT_EQ(s.m_pBuffer[s.m_ulCount], 0);
}

}  // namespace cs_string_test

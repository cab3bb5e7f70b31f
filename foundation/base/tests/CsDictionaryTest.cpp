/*
 * Checks a dictionary over a caller's table of name and value rows, looked up in both directions.
 * A name that is not found gives the no-value passed to the constructor, while a value that is not
 * found gives a null pointer. The tables are listed in strcmp order of their names, and their
 * values follow no such order.
 */
#include "foundation/base/CsDictionary.h"

#include <gtest/gtest.h>

#include <string>

namespace cs_dictionary_test {

namespace {

const _CsDictEntry kOrientation[] = {
    {"landscape", 2},
    {"portrait", 1},
};

// Sorted by strcmp (capitals first); values unsorted, negative and repeated.
const _CsDictEntry kMixed[] = {
    {"Zeta", 26},
    {"alpha", -5},
    {"beta", 7},
    {"gamma", 7},
    {"omega", 2147483647},
    {"zero", -2147483647 - 1},
};

} // namespace

TEST(CsDictionary, TwoWayLookup)
{
    CsDictionary d(kOrientation, 2, 0);
    EXPECT_EQ(d.getNoValue(), 0);
    EXPECT_EQ(d.stringToValue("portrait"), 1);
    EXPECT_EQ(d.stringToValue("landscape"), 2);
    EXPECT_EQ(d.stringToValue("square"), 0);
    EXPECT_EQ(d.stringToValue(""), 0);
    EXPECT_EQ(d.stringToValue(nullptr), 0);
    EXPECT_STREQ(d.valueToString(2), "landscape");
    EXPECT_STREQ(d.valueToString(1), "portrait");
    EXPECT_EQ(d.valueToString(3), nullptr);
    // The no-value is not a row of its own: 0 has no name here.
    EXPECT_EQ(d.valueToString(0), nullptr);
}

TEST(CsDictionary, EveryRowFoundBothWays)
{
    const uint16_t count = sizeof kMixed / sizeof kMixed[0];
    CsDictionary d(kMixed, count, -1);
    for (const _CsDictEntry& e : kMixed)
    {
        EXPECT_EQ(d.stringToValue(e.name), e.value) << e.name;
        const char* name = d.valueToString(e.value);
        // Must stop the test on null, since the name is looked up again below.
        ASSERT_NE(name, nullptr) << e.value;
        EXPECT_EQ(d.stringToValue(name), e.value); // one of the names with that value
    }
    // These fall before the first name, between two names, after the last one, and on a mere
    // prefix of a name.
    for (const char* absent : {"ALPHA", "a", "zeta", "zz", "Zet"})
        EXPECT_EQ(d.stringToValue(absent), -1) << absent;
    // The gaps between the values, sorted: -6 lies between the smallest int32_t and -5, and
    // 2147483646 just below the largest. With both extremes in the table, comparing by subtraction
    // would overflow.
    for (int32_t absent : {-6, 0, 8, 2147483646})
        EXPECT_EQ(d.valueToString(absent), nullptr) << absent;
    // The caller's table is left as it was.
    EXPECT_STREQ(kMixed[0].name, "Zeta");
    EXPECT_EQ(kMixed[5].value, -2147483647 - 1);
}

TEST(CsDictionary, EmptyTable)
{
    // A null table counts as empty whatever count is given with it.
    CsDictionary d(nullptr, 3, 9);
    EXPECT_EQ(d.stringToValue("x"), 9);
    EXPECT_EQ(d.valueToString(9), nullptr);
    CsDictionary none(kOrientation, 0, 4);
    EXPECT_EQ(none.stringToValue("portrait"), 4);
}

}  // namespace cs_dictionary_test

/*
 * Runs the format-value verb with a format code and a value, and compares what it prints. One test
 * takes pairs that must succeed with exact text, the other takes bad command lines that must fail
 * with status 2. Both put the verb's name before the arguments of each case.
 */
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace format_value_test {

TEST(FormatValue, PrintsTheShownText)
{
    struct Case
    {
        // The same serial 40000 gives 7/6/2009 by default and 7/7/2013 with --1904, as the two
        // date systems start 1462 days apart. A value of nan under a date format prints ### and
        // still counts as success.
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"0.00", "3.14159"}, "3.14\n"},
        {{"#,##0_);(#,##0)", "-1234"}, "(1,234)\n"},
        {{"#,##0_);(#,##0)", "-1234", "--keep-sign"}, "-1,234\n"},
        {{"m/d/yyyy", "40000"}, "7/6/2009\n"},
        {{"m/d/yyyy", "40000", "--1904"}, "7/7/2013\n"},
        {{"h:mm AM/PM", "0.75"}, "6:00 PM\n"},
        {{"\"<\"@\">\"", "apples", "--text"}, "<apples>\n"},
        {{"#,##0.00", "1234.5", "--locale", "de_DE"}, "1.234,50\n"},
        {{"m/d/yyyy", "nan"}, "###\n"},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> args{"format-value"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        HostResult r = runHost(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[0];
        EXPECT_EQ(r.err, "");
    }
}

TEST(FormatValue, BadInputIsOneLineWithStatus2)
{
    // The empty list runs the verb with no arguments at all. 1.5x must be refused whole, not read
    // as 1.5 with the rest dropped.
    const std::vector<std::vector<std::string>> cases = {
        {"0.00", "abc"}, {"0.00", ""}, {"0.00"}, {}, {"0.00", "1", "2"}, {"0.00", "1", "--locale"}, {"0.00", "1.5x"}};
    for (const std::vector<std::string>& c : cases)
    {
        std::vector<std::string> args{"format-value"};
        args.insert(args.end(), c.begin(), c.end());
        HostResult r = runHost(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace format_value_test

/*
 * Runs the numfmt verb on number format codes and on formats composed from named properties, and
 * compares what it prints. Accepted input must give the exact listing, status 0 and no error text;
 * refused input must give status 2, no listing and a single error line. Each row is a run of its
 * own, so rows can be added or reordered freely.
 */
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace numfmt_test {

TEST(Numfmt, PrintsTheModel)
{
    // With no --sample the listing still ends in a sample, made from 1234.5678: it shows 1235
    // without decimals, and as a date its year is 1903. The first row rounds -1234.5678 to three
    // decimals and puts it in parentheses, giving (1,234.568).
    struct Case
    {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"#,##0.000_);[Red](#,##0.000)", "--sample", "-1234.5678"},
         "type NFNumber\nDecimalPlaces 3 of 31\nUseThousandSeparator on\n"
         "NegativeNumbers 3 name \"[red](1234.5678)\"\ncompose #,##0.000_);[Red](#,##0.000)\nsample (1,234.568)\n"},
        {{"#,##0.00 [$€-40c]", "--locale", "fr_FR"},
         "type NFCurrency\nDecimalPlaces 2 of 31\nCurrencySymbol \"[$€-40c]\" name \"€\" locale\n"
         "NegativeNumbers 0 name \"-1234.5678\"\ncompose #,##0.00 [$€-40c]\nsample 1\u202F234,57 €\n"},
        {{"--compose", "NFCurrency", "DecimalPlaces=0", "CurrencySymbol=#3", "--sample", "5", "--sample", "-5"},
         "type NFCurrency\nDecimalPlaces 0 of 31\nCurrencySymbol \"¥\" name \"¥\"\n"
         "NegativeNumbers 0 name \"-1234.5678\"\ncompose #,##0 ¥\nsample 5 ¥\nsample -5 ¥\n"},
        {{"--compose", "Date", "DateFormat=yyyy"}, "type NFDate\nDateFormat \"yyyy\" name \"1997\"\ncompose yyyy\nsample 1903\n"},
        {{""}, "type NFGeneral\ncompose General\nsample 1234.5678\n"},
        // After "--" a word is the code even when it looks like an option.
        {{"--", "--0"}, "type NFNumber\nDecimalPlaces 0 of 31\nUseThousandSeparator off\n"
                        "NegativeNumbers 0 name \"-1234.5678\"\ncompose 0\nsample 1235\n"},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> args{"numfmt"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        HostResult r = runHost(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[0];
        EXPECT_EQ(r.err, "");
    }
}

TEST(Numfmt, BadInputIsOneLineWithStatus2)
{
    // The empty row passes no code at all and is refused, unlike the empty code above, which means
    // General. Likewise the currency index #3 is accepted above, while #5 is refused here.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"0.00", "--locale", "xx_QQ"},
        {"0.00", "0.0"},
        {"--compose"},
        {"--compose", "NFWhatever"},
        {"--compose", "9"},
        {"--compose", "NFNumber", "CurrencySymbol=$"},
        {"--compose", "NFNumber", "DecimalPlaces=-1"},
        {"--compose", "NFNumber", "NegativeNumbers=4"},
        {"--compose", "NFNumber", "UseThousandSeparator=maybe"},
        {"--compose", "NFCurrency", "CurrencySymbol=#5"},
        {"--compose", "NFCurrency", "CurrencySymbol="},
        {"0.00", "--sample", "x"},
        {"--no-such-option"},
        {"0.00", "--no-such-option"},
    };
    for (const std::vector<std::string>& c : cases)
    {
        std::vector<std::string> args{"numfmt"};
        args.insert(args.end(), c.begin(), c.end());
        HostResult r = runHost(args);
        // Calling back() on the empty row would be undefined, hence the test before it.
        EXPECT_EQ(r.status, 2) << (c.empty() ? "" : c.back());
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

} // namespace numfmt_test

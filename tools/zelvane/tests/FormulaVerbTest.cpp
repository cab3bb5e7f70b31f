/*
 * Runs the formula verb both ways: typed text is turned into bytes, and bytes given with --hex are
 * turned back into text. Either way the formula is also evaluated. Good cases compare the whole
 * output, while bad ones need status 2, nothing on standard output and a single line on standard
 * error.
 */
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace formula_verb_test {

TEST(FormulaVerb, PrintsBytesAndValue)
{
    struct Case
    {
        // Operands come before their operator in the bytes: =1+2 and =1<2 differ only in the last
        // one. Output for --hex has no bytes line. DAYS360 counts months as 30 days, so 29
        // February to 31 March 2024 gives 30, though 31 calendar days pass.
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"=1+2"}, "bytes: 1E 01 00 1E 02 00 03\ntext: =1+2\nvalue: 3\n"},
        {{"=\"a\"&\"b\""}, "bytes: 17 01 00 61 17 01 00 62 08\ntext: =\"a\"&\"b\"\nvalue: ab\n"},
        {{"=1/0"}, "bytes: 1E 01 00 1E 00 00 06\ntext: =1/0\nvalue: #DIV/0!\n"},
        {{"=1<2"}, "bytes: 1E 01 00 1E 02 00 09\ntext: =1<2\nvalue: TRUE\n"},
        {{"=Sheet2!A1"}, "bytes: 5A 01 00 00 00 00 C0\ntext: =Sheet2!A1\nvalue: 0\n"},
        {{"=DAYS360(DATE(2024,2,29),DATE(2024,3,31))"},
         "bytes: 1E E8 07 1E 02 00 1E 1D 00 41 41 00 1E E8 07 1E 03 00 1E 1F 00 41 41 00 42 02 DC 00\n"
         "text: =DAYS360(DATE(2024,2,29),DATE(2024,3,31))\nvalue: 30\n"},
        {{"=SUM(1;2)", "--locale", "de_DE"}, "bytes: 1E 01 00 1E 02 00 42 02 04 00\ntext: =SUM(1;2)\nvalue: 3\n"},
        {{"=ROUNDUP(1.2001,2)"}, "bytes: 1F A4 DF BE 0E 9C 33 F3 3F 1E 02 00 41 D4 00\ntext: =ROUNDUP(1.2001,2)\nvalue: 1.21\n"},
        {{"--hex", "1E 01 00 1E 02 00 03"}, "text: =1+2\nvalue: 3\n"},
        {{"--hex", "1E0A00 1E1400 05", "--locale", "de_DE"}, "text: =10*20\nvalue: 200\n"},
        {{"--hex", "60 00 00 00 00 00 00 00", "--extra", "00 00 00 02 03 00 00 61 22 62"},
         "text: ={ \"a\"\"b\"}\nvalue: a\"b\n"},
        {{"--hex", "03"}, "text: =#UNSUPPORTED\nvalue: #ERR\n"},
        // VLOOKUP("ABC",{"abc",1},2,FALSE): texts match whatever their case.
        {{"--hex", "17 03 00 41 42 43 60 00 00 00 00 00 00 00 1E 02 00 1D 00 42 04 66 00", "--extra",
          "01 00 00 02 03 00 00 61 62 63 01 00 00 00 00 00 00 F0 3F"},
         "text: =VLOOKUP(\"ABC\",{ \"abc\",1},2,FALSE)\nvalue: 1\n"},
        {{"=VLOOKUP(\"b\",A1:B2,2)"}, "bytes: 17 01 00 62 44 00 00 00 C0 44 01 00 01 C0 11 1E 02 00 42 03 66 00\n"
                                       "text: =VLOOKUP(\"b\",A1:B2,2)\nvalue: #N/A\n"},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> args{"formula"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        HostResult r = runHost(args);
        // An error value is still a result: =1/0 prints #DIV/0! and a lone 03, an operator with no
        // operands, prints #ERR, both with status 0.
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[0];
    }
    // Refusal covers more than syntax: an unknown function, SUM without arguments, two formulas at
    // once, a half byte as in 1E 0, and --extra beside a typed formula, though it is accepted with
    // --hex.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"=1+"},
                                               // Typed without "=": text, whose first character the
                                               // parser would pass over ("-5+1" read as =5+1).
                                               {"-5+1"},
                                               {"$A$1"},
                                               {"="},
                                               {"=FOO(1)"},
                                               {"=SUM()"},
                                               {},
                                               {"=1", "=2"},
                                               {"--hex", "1G"},
                                               {"--hex", "1E 0"},
                                               {"--hex", "03", "--extra", "zz"},
                                               {"=1", "--extra", "00"}})
    {
        std::vector<std::string> args{"formula"};
        args.insert(args.end(), bad.begin(), bad.end());
        HostResult r = runHost(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        // Counting newlines proves there is one message line without fixing its wording.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace formula_verb_test

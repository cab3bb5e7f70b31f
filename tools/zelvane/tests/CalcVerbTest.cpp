// zelvane calc: cells typed into a new workbook, recalculated as they go.
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace calc_verb_test {

// The first = of an argument ends the cell name, so A2==A1*2 types the formula =A1*2. Output shows
// only the final state, Sheet1 first: retyping A1 as 5 turns A2 from 2 into 10. In the circular
// case A1 takes the empty B1 as 0 and gives 1, B1 then gives 2, and A1 is not raised again.
TEST(CalcVerb, TypesAndRecalculates)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"A1=1", "A2==A1*2", "A1=5"}, "Sheet1!A1\t5\nSheet1!A2\t10\n"},
        {{"Sheet2!B3=4", "C1==Sheet2!B3+1", "Sheet2!B3=x"},
         "Sheet1!C1\t#VALUE!\nSheet2!B3\tx\n"},
        {{"A1==B1+1", "B1==A1+1"}, "Sheet1!A1\t1\nSheet1!B1\t2\n"},
        {{"A1=1.5", "B1==A1>1", "c2=3/14/2026", "D2==C2+1"},
         // A day added to a date is a date, as LibreOffice shows it.
         "Sheet1!A1\t1.5\nSheet1!B1\tTRUE\nSheet1!C2\t3/14/26\nSheet1!D2\t3/15/26\n"},
        {{"--locale", "de_DE", "A1=1,5", "A2==A1*2"}, "Sheet1!A1\t1,5\nSheet1!A2\t3\n"},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> args{"calc"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        HostResult r = runHost(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[0];
    }
    // The last list starts with a good cell, yet stdout must stay empty: one bad argument
    // suppresses all output. The empty list runs calc without cells.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"A1==1+"}, {"ZZ1=2"}, {"A0=1"}, {"A65537=1"}, {"Sheet9!A1=1"}, {"A1"}, {}, {"A1=1", "=2"}})
    {
        std::vector<std::string> args{"calc"};
        args.insert(args.end(), bad.begin(), bad.end());
        HostResult r = runHost(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace calc_verb_test

// The financial functions: the money formulas, RATE and IRR, NPV and the
// depreciations, with their errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <string>
#include <vector>

#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/functions/FinancialFunctions.h"
#include "engines/spreadsheet/functions/tests/FormulaValue.h"

namespace financial_functions_test {

using namespace ORX::TB_Engine;
using namespace ORX::TB_Engine::FormulaEvaluation;

namespace {

// One formula and the short text it must give. check decides from the text whether value is
// compared as a number or as a string.
struct Case
{
    const char* formula;
    const char* value;
};

// A1 empty, A2 TRUE, A3 a text, A4 #DIV/0!, A5 #N/A; B1:B3 -100, 60, 60;
// C1:C3 empty.
void fill(zvfunctions::Sheet& sheet)
{
    // Rows and columns count from 0 here, so (1, 0) is A2 and (0, 1) is B1. A1 and C1:C3 count as
    // empty because nothing is written to them.
    sheet.boolean(1, 0, true);
    sheet.string(2, 0, "text");
    sheet.error(3, 0, TCellData::EDivZero);
    sheet.error(4, 0, TCellData::ENA);
    sheet.number(0, 1, -100);
    sheet.number(1, 1, 60);
    sheet.number(2, 1, 60);
}

// Numbers agree to 12 significant digits, anything else exactly.
void check(const std::vector<Case>& cases)
{
    // One filled sheet serves all the cases. The formulas are evaluated as if they stood in J10,
    // outside the filled cells, so none of them refers to its own cell.
    zvfunctions::Sheet sheet;
    fill(sheet);
    for (const Case& c : cases)
    {
        const std::string got = sheet.value(c.formula);
        char* end = nullptr;
        const double want = std::strtod(c.value, &end);
        // The numeric comparison needs an expected text that strtod reads to its end and a result
        // that ends in a digit. An expected "#DIV/0!" leaves end at the start, and a result of
        // "#NUM!" ends in "!", so both go to the exact comparison. The empty test comes before
        // back(), which is undefined on an empty string. The tolerance is relative above 1 and
        // absolute below: 1420 may be off by 1.42e-9, 0.5 by 1e-12.
        if (end != c.value && *end == 0 && got != "" && (std::isdigit(got.back()) != 0))
            EXPECT_NEAR(want, std::stod(got), 1e-12 * std::max(1.0, std::fabs(want))) << c.formula;
        else
            EXPECT_EQ(c.value, got) << c.formula;
    }
}

// Gives the double as evaluated, without the rounding to 15 digits that sheet.value applies. The
// type check is an EXPECT because gtest's fatal ASSERT macros cannot be used in a function that
// returns a value.
double number(zvfunctions::Sheet& sheet, const std::string& formula)
{
    const zvfunctions::FormulaValue v = sheet.eval(formula);
    EXPECT_EQ(TCellData::ENumber, v.data.type) << formula << " gives " << v.text;
    return v.data.GetNumber();
}

// DDB as a loop over the periods, for comparison: the depreciation of every
// whole period up to the count.
std::vector<double> ddbLoop(double cost, double salvage, double life, double factor, int periods)
{
    // Entry i holds the charge of period i + 1, so callers read period k at k - 1.
    std::vector<double> out;
    double total = 0;
    for (int i = 0; i < periods; ++i)
    {
        // f is the declining charge on the remaining book value, e is what still lies above the
        // salvage, and the smaller one is taken. For 1000, 100, 5, 2 the charges run 400, 240,
        // 144, 86.4. Then f is 129.6 * 0.4 = 51.84 but e is 29.6, so the last charge is 29.6.
        const double f = (cost - total) * (factor / life);
        const double e = cost - salvage - total;
        // A salvage above the cost makes e negative: for cost 100 and salvage 1000 the first
        // charge is -900 and the later ones are 0. The function under test has to agree with that
        // as well.
        const double d = f > e ? e : f;
        total += d;
        out.push_back(d);
    }
    return out;
}

} // namespace

// Money received and money paid carry opposite signs, so a loan of +1000 gives negative payments.
// The cases check one function against another: the payment that PMT finds for 1000 at 10% over 2
// periods gives 1000 back through PV.
TEST(FinancialFunctions, TimeValueOfMoney)
{
    // A type other than 0 moves the payments to the start of the period. That divides PMT by 1.1
    // here, from -576.19 to -523.81, and makes the first IPMT 0 because no interest has run yet.
    // The second is (1000 - 523.81) * 0.1 = 47.62, negated. With payments of 100 at the end, the
    // first interest of 100 uses up the whole payment and NPER has no answer; paid at the start,
    // the balance falls to 900 and it has one.
    check({
        {"=PMT(0,10,1000)", "-100"},
        {"=PMT(0,0,1000)", "#DIV/0!"},
        {"=PMT(0.1,2,1000)", "-576.190476190476"},
        {"=PMT(0.1,2,1000,0,1)", "-523.809523809524"},
        {"=PMT(0.1,2,1000,0,2)", "-523.809523809524"}, // any type but 0 is 1
        {"=PMT(0.1,2,1000,100)", "-623.809523809524"},
        {"=PMT(0.1,0,1000)", "#DIV/0!"},
        {"=FV(0,10,-100)", "1000"},
        {"=FV(0.1,2,-100,-1000)", "1420"},
        {"=FV(0.1,2,-100,0,1)", "231"},
        {"=PV(0,10,-100)", "1000"},
        {"=PV(0.1,2,-576.190476190476)", "1000"},
        {"=PV(-1,2,100)", "#DIV/0!"}, // an infinite result
        {"=FV(-2,0.5,1)", "#NUM!"},   // and a NaN one
        {"=NPER(0,-100,1000)", "10"},
        {"=NPER(0,0,1000)", "#DIV/0!"},
        {"=NPER(-0.1,-100,1000)", "#NUM!"},
        {"=NPER(0.1,-110,1000,0,1)", "18.3744077649285"},
        {"=NPER(0.1,100,1000)", "-7.27254089734171"},
        {"=NPER(0.1,-100,1000,0,1)", "25.1588579280968"},
        {"=NPER(0.1,-100,1000)", "#NUM!"}, // the interest is never paid off
        {"=IPMT(0.1,1,1,1000)", "-100"},
        {"=PPMT(0.1,1,1,1000)", "-1000"},
        {"=IPMT(0.1,1,2,1000,0,1)", "0"},
        {"=PPMT(0.1,1,2,1000,0,1)", "-523.809523809524"},
        {"=IPMT(0.1,2,2,1000,0,1)", "-47.6190476190476"},
        {"=PPMT(0.1,2,2,1000)", "-523.809523809524"},
        {"=IPMT(0.1,3,2,1000)", "#NUM!"},
        {"=IPMT(0.1,0,2,1000)", "#NUM!"},
        {"=PPMT(0.1,1,0,1000)", "#NUM!"},
        {"=PMT(\"a\",1,1)", "#VALUE!"},
        {"=PMT(\"0.1\",2,1000)", "-576.190476190476"},
        {"=PMT(0.1,A5,1000)", "#N/A"},
        {"=PMT(0.1,2,A2)", "-0.576190476190476"}, // a cell's TRUE is 1
        {"=PMT(0.1,2,1000,A1)", "-576.190476190476"}, // an empty cell 0
    });
}

TEST(FinancialFunctions, NetPresentValue)
{
    // The first value is already discounted by one period: 110 / 1.1 + 121 / 1.21 = 200. A missing
    // argument still takes up its period, so 110 behind one is worth 110 / 1.21 = 90.909. A typed
    // TRUE counts as 1, unlike the TRUE in A2. In A3:A5 the text is passed over and #DIV/0! in A4
    // comes before #N/A in A5. A rate of -1 is expected to give 0, not an error.
    check({
        {"=NPV(0.1,110)", "100"},
        {"=NPV(0.1,110,121)", "200"},
        {"=NPV(0.1,C1:C3)", "0"},            // no values
        {"=NPV(0.1,B1:B3,A1:A3)", "3.75657400450788"}, // cells' booleans and texts skipped
        {"=NPV(0.1,TRUE)", "0.909090909090909"},
        {"=NPV(0.1,,110)", "90.9090909090909"}, // a missing argument is a 0
        {"=NPV(0.1,A3:A5)", "#DIV/0!"},       // the first error in the range
        {"=NPV(0.1,\"a\")", "#VALUE!"},
        {"=NPV(A5,1)", "#N/A"},
        {"=NPV(-1,1)", "0"},
    });
}

TEST(FinancialFunctions, Rate)
{
    zvfunctions::Sheet sheet;
    // The payments are the ones PMT gives at 10% in the test above, so RATE has to lead back to
    // 0.1. The tolerance of 1e-7 allows for a search that ends close to the root and not on it.
    EXPECT_NEAR(0.1, number(sheet, "=RATE(2,-576.1904761904761,1000)"), 1e-7);
    EXPECT_NEAR(0.1, number(sheet, "=RATE(2,-523.8095238095237,1000,0,1)"), 1e-7);
    EXPECT_NEAR(0.1, number(sheet, "=RATE(2,-523.8095238095237,1000,0,2)"), 1e-7);
    // The guess of 0.2 is far from the answer, about 0.004167 a month, so the search has to travel
    // a long way over 360 periods.
    EXPECT_NEAR(0.05 / 12, number(sheet, "=RATE(360,-536.821623012139,100000,0,0,0.2)"), 1e-7);
    // pmt * nper cancels pv: near 0 from the default guess, exactly 0 from 0.
    const double nearZero = number(sheet, "=RATE(10,-100,1000)");
    EXPECT_NEAR(0, nearZero, 1e-7);
    // An implementation that rounds such a result to 0, or answers this case without the search,
    // fails here.
    EXPECT_NE(0, nearZero);
    EXPECT_EQ("0", sheet.value("=RATE(10,-100,1000,0,0,0)"));
    // No rate pays these off; the steps never settle.
    EXPECT_EQ("#NUM!", sheet.value("=RATE(10,100,1000)"));
    // An error in the optional guess is passed on as it is, even though the other arguments have a
    // solution.
    EXPECT_EQ("#DIV/0!", sheet.value("=RATE(10,-100,1000,0,0,1/0)"));
    EXPECT_EQ("#VALUE!", sheet.value("=RATE(\"a\",-100,1000)"));
    // A very long loan ends with an answer or an error.
    const zvfunctions::FormulaValue longLoan = sheet.eval("=RATE(1E9,-1,1000)");
    // Either kind of result is accepted. What counts is that the evaluation returns at all.
    EXPECT_TRUE(longLoan.data.type == TCellData::ENumber || longLoan.data.type == TCellData::EError);
}

TEST(FinancialFunctions, InternalRateOfReturn)
{
    zvfunctions::Sheet sheet;
    fill(sheet);
    using zvfunctions::num;
    using zvfunctions::row;
    using zvfunctions::str;
    // The body is called directly where a test needs arguments built by hand, such as an array
    // with an error token inside it.
    const FunctionBody irr = &FinancialFunctions::IRR_Impl;
    // -100 + 110 / 1.1 is 0, so the rate is exactly 10%. The flows -100, 60, 60 balance at
    // 13.066%, where 53.066 + 46.934 make up the 100.
    EXPECT_NEAR(0.1, std::stod(sheet.call(irr, {row({num(-100), num(110)})})), 1e-9);
    EXPECT_NEAR(0.130662386, std::stod(sheet.call(irr, {row({num(-100), num(60), num(60)})})), 1e-9);
    EXPECT_NEAR(0.130662386, number(sheet, "=IRR(B1:B3)"), 1e-9);
    // From a guess near -100% the search passes the pole at -1 by.
    EXPECT_NEAR(0.130662386, number(sheet, "=IRR(B1:B3,-0.9)"), 1e-9);
    // Two positive flows add up to more than 0 at any rate above -100%, so there is no root to
    // find.
    EXPECT_EQ("#NUM!", sheet.call(irr, {row({num(100), num(110)})})); // no sign change
    EXPECT_EQ("#NUM!", sheet.call(irr, {row({num(-100)})}));          // one value
    EXPECT_EQ("#NUM!", sheet.value("=IRR(5)"));
    EXPECT_EQ("#NUM!", sheet.value("=IRR(B1)"));
    EXPECT_EQ("#VALUE!", sheet.value("=IRR(\"a\")"));
    EXPECT_EQ("#VALUE!", sheet.value("=IRR(TRUE)"));
    EXPECT_EQ("#VALUE!", sheet.value("=IRR(B1:B3,-2)"));
    // An error among the flows turns into #VALUE! whatever its kind: the range holds #DIV/0! and
    // #N/A. An error that is a whole argument, as the guess in A5 or the lone kErrNA token below,
    // keeps its own name.
    EXPECT_EQ("#VALUE!", sheet.value("=IRR(A4:B5)"));  // an error inside
    EXPECT_EQ("#N/A", sheet.value("=IRR(B1:B3,A5)"));
    EXPECT_EQ("#VALUE!", sheet.call(irr, {row({num(-100), zvfunctions::err(kErrNA), num(110)})}));
    EXPECT_EQ("#N/A", sheet.call(irr, {zvfunctions::err(kErrNA)}));
    // Texts and booleans among the values are skipped.
    EXPECT_NEAR(0.1, std::stod(sheet.call(irr, {row({num(-100), str("x"), new tBool(true), num(110)})})), 1e-9);
    // Thirty values end quickly.
    std::vector<ConstantOperandToken*> flows{num(-1000)};
    // Ten of the 29 flows are -20 and nineteen are 90, which adds up to 510 with the first -1000,
    // so a positive rate exists. The sign changes many times on the way.
    for (int i = 0; i < 29; ++i)
        flows.push_back(num(i % 3 == 0 ? -20 : 90));
    std::vector<double> values;
    // The plain numbers are copied out while the tokens still exist, for the NPV check at the end.
    // The static_cast holds because num made all of these tokens.
    for (ConstantOperandToken* t : flows)
        values.push_back(static_cast<tNum*>(t)->value());
    const std::string thirty = sheet.call(irr, {new tArray(flows, 30)});
    // call frees the tArray it was given, but the elements still belong to this test, as they do
    // in row().
    for (ConstantOperandToken* t : flows)
        delete t;
    // The rate is checked by putting it back into NPV, which must come out near 0, so no expected
    // rate has to be known. The rate has passed through a text of 15 digits, which the tolerance
    // leaves room for.
    EXPECT_NEAR(0, FinancialFunctions::NPV(std::stod(thirty), values.data(), values.size()), 1e-6);
}

TEST(FinancialFunctions, Depreciation)
{
    // SYD weights the 900 above the salvage by the years left: 900 * 5 / 15 = 300 in year 1 and
    // 900 * 1 / 15 = 60 in year 5. A DDB factor of 10 over a life of 5 would take 2000 at once, so
    // the first charge is cut to 900 and the second is 0. Periods outside 1 to the life are
    // refused, but 0.5 counts as period 1.
    check({
        {"=SLN(1000,100,0)", "#DIV/0!"},
        {"=SLN(1000,100,5)", "180"},
        {"=SLN(1000,100,-5)", "-180"},
        {"=SYD(1000,100,5,1)", "300"},
        {"=SYD(1000,100,5,5)", "60"},
        {"=SYD(1000,100,5,6)", "#NUM!"},
        {"=SYD(1000,100,5,0)", "#NUM!"},
        {"=SYD(1000,-1,5,1)", "#NUM!"},
        {"=SYD(1000,100,0,0)", "#NUM!"},
        {"=DDB(1000,100,5,1)", "400"},
        {"=DDB(1000,100,5,2)", "240"},
        {"=DDB(1000,100,5,1.5)", "240"}, // a fractional period counts as the next
        {"=DDB(1000,100,5,0.5)", "400"},
        {"=DDB(1000,100,5,4)", "86.4"},
        {"=DDB(1000,100,5,5)", "29.6"},  // what is left above the salvage
        {"=DDB(1000,100,5,1,1.5)", "300"},
        {"=DDB(1000,100,5,1,10)", "900"},
        {"=DDB(1000,100,5,2,10)", "0"},
        {"=DDB(1000,100,5,6)", "#NUM!"},
        {"=DDB(1000,100,5,0)", "#NUM!"},
        {"=DDB(1000,100,5,1,0)", "#NUM!"},
        {"=DDB(-1,0,5,1)", "#NUM!"},
        {"=DDB(1000,-1,5,1)", "#NUM!"},
        {"=DDB(1000,100,5,1,\"a\")", "#VALUE!"},
        {"=DDB(0,0,5,1)", "0"},
    });
    zvfunctions::Sheet sheet;
    // The direct call shows the token type, which the text "0" from a formula hides: with a cost
    // of 0 the answer is a tInt.
    EXPECT_EQ("int 0", sheet.call(&FinancialFunctions::ddbImpl,
                                  {zvfunctions::num(0), zvfunctions::num(0), zvfunctions::num(5), zvfunctions::num(1)}));
    // A period count no loop could walk ends at once.
    const zvfunctions::FormulaValue far = sheet.eval("=DDB(1000,100,1E12,1E12)");
    // The period equals the life, so it is the last valid one and has to give a number, not #NUM!.
    EXPECT_EQ(TCellData::ENumber, far.data.type) << far.text;
}

TEST(FinancialFunctions, DecliningBalanceEqualsThePeriodLoop)
{
    // The assets cover the edges of the formula: a salvage of 0, equal to the cost and above it,
    // factors equal to and above the life, a fractional life, and lives of 100000 periods.
    struct Asset
    {
        double cost, salvage, life, factor;
    } assets[] = {
        {1000, 100, 5, 2},      {1000, 100, 5, 1.5},  {1000, 0, 10, 2},     {1000, 1000, 5, 2},
        {100, 1000, 5, 2},      {1000, 100, 5, 5},    {1000, 100, 5, 7},    {1000, 0, 5, 5},
        {5000, 1, 100000, 2},   {1e6, 0.5, 100000, 3}, {1234.5, 67.8, 999.5, 1.1}, {1000, 500, 4, 2},
        {1000, 999, 100000, 0.5},
    };
    for (const Asset& a : assets)
    {
        // A life of 999.5 is walked as 1000 periods, since a started period counts as a whole one.
        const int whole = static_cast<int>(std::ceil(a.life));
        const std::vector<double> loop = ddbLoop(a.cost, a.salvage, a.life, a.factor, whole);
        for (int k = 1; k <= whole; ++k)
        {
            const double expected = loop[k - 1];
            const double tolerance = 1e-9 * std::max(1.0, std::fabs(expected));
            // ASSERT stops at the first mismatch. An EXPECT could report 100000 failures for one
            // of the long-lived assets.
            ASSERT_NEAR(expected, FinancialFunctions::ddbValue(a.cost, a.salvage, a.life, k, a.factor), tolerance)
                << a.cost << " " << a.salvage << " " << a.life << " " << a.factor << " period " << k;
            // Halfway into a period has to give the same charge as its end: 2.5 is period 3.
            if (k > 1)
            {
                ASSERT_NEAR(expected,
                            FinancialFunctions::ddbValue(a.cost, a.salvage, a.life, k - 0.5, a.factor), tolerance)
                    << "period " << k - 0.5;
            }
        }
    }
}

}  // namespace financial_functions_test

// The conversion policies, the bounds checkers and the one-argument,
// two-argument and accumulating frames, through small function bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/formula/tests/TokenTestSupport.h"
#include "engines/spreadsheet/functions/FunctionTemplates.h"
#include "engines/spreadsheet/workbook/TCell.h"

namespace function_templates_test {

using namespace ORX::TB_Engine;
using namespace ORX::TB_Engine::FormulaEvaluation;

namespace {

typedef std::unique_ptr<OperandToken> Owned;

// std::sqrt and its like are overloaded, so these wrappers give the templates one plain
// double(double) function to name.
double sqrtOf(double v) { return std::sqrt(v); }
double asinOf(double v) { return std::asin(v); }
double atanhOf(double v) { return std::atanh(v); }

// The base-10 logarithm with its base as the second argument.
struct LogTest
{
    static double calc(double v, double base) { return std::log(v) / std::log(base); }
    // The position is ignored, so the value and the base must both be above 0. A base that ends up
    // as 0 is therefore refused with #NUM! before calc divides by its logarithm.
    static bool paramIsValid(int, double v, OperandToken*& error)
    {
        if (v > 0)
            return true;
        error = newNumError();
        return false;
    }
    // Used when the base is absent: log(1000) / log(10) = 3.
    static double optionalValue() { return 10; }
};

// A digit count read as an int, as the rounding functions read theirs.
double shiftDigits(double v, double digits)
{
    // The clamp comes before the range test, so 1e10 and infinity become INT_MAX or INT_MIN, lie
    // beyond 300 and leave v alone. NaN becomes 0 and adds nothing. Two digits turn 5 into 7.
    const int n = TB_FunctionUtil::ClampToInt(digits);
    return n > 300 || n < -300 ? v : v + n;
}

// Refuses a first argument of 1 with #DIV/0! and a second of 2 with #NULL!.
struct PickyChecker
{
    static bool paramIsValid(int position, double v, OperandToken*& error)
    {
        // Positions count from 1. A refusal has to set error before it returns false, since that
        // token is what the frame answers with.
        if (position == 1 && v == 1)
            error = new tErr(kErrDiv0);
        else if (position == 2 && v == 2)
            error = new tErr(kErrNull);
        else
            return true;
        return false;
    }
};

double addOf(double a, double b) { return a + b; }

// Sums what it collects; the error it recorded is the result.
class SumTest : public CollectingAccumulator
{
public:
    explicit SumTest(const FormulaInfoProvider& provider) : CollectingAccumulator(false, false, provider, false) {}
    OperandToken* getResult() override
    {
        // A recorded error goes before the sum, whatever values were collected ahead of it. The
        // caller owns the token that is returned.
        if (error())
            return releaseError();
        double sum = 0;
        for (double v : values())
            sum += v;
        return new tNum(sum);
    }
};

// Every frame below has this one signature, so a table of cases can hold them side by side.
typedef OperandToken* (*Body)(ArgIterator, const FormulaInfoProvider&);
const Body kSqrt = &OneArgFunctionImpl<sqrtOf, BoundsGreaterThanEqualTo<0>>::calc;
// asin is defined at -1 and 1, so its bounds include them. atanh is infinite there, so the bounds
// of the next frame leave them out.
const Body kAsin = &OneArgFunctionImpl<asinOf, BetweenBounds<-1, 1>>::calc;
const Body kAtanh = &OneArgFunctionImpl<atanhOf, WithinBounds<-1, 1>>::calc;
// LogTest serves as the checker and as the source of the optional value. Under kNoDefaults a base
// that is written but missing becomes 0 and is refused, while an absent one becomes 10.
const Body kLog = &TwoArgFunctionImpl<LogTest::calc, LogTest, LogTest, kNoDefaults>::calc;
const Body kShift = &TwoArgFunctionImpl<shiftDigits, DefaultBoundsChecker, OptionalParamsAre<0>>::calc;
// The optional value is 2, just what PickyChecker refuses in second place, so leaving the argument
// out shows whether a default is checked too.
const Body kPicky = &TwoArgFunctionImpl<addOf, PickyChecker, OptionalParamsAre<2>>::calc;
const Body kSum = &AccumulatingFunctionImpl<SumTest>::calc;

std::string textOf(const OperandToken* t)
{
    // Errors are shown by their token codes: 0 is #NULL!, 7 #DIV/0!, 15 #VALUE!, 23 #REF!, 36
    // #NUM! and 42 #N/A.
    if (auto* e = dynamic_cast<const tErr*>(t))
        return "err" + std::to_string(e->code());
    if (auto* n = dynamic_cast<const tNum*>(t))
    {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.10g", n->value());
        return buffer;
    }
    return "?";
}

// A value token as read out of a cell.
template <class T>
OperandToken* inCell(T* t)
{
    // This mark is what separates a value read from a cell from the same value typed into the
    // formula. The policies depend on it.
    t->marks.fromCell = true;
    return t;
}

tStr* strToken(const char* s)
{
    return new tStr(zvformula::text(s));
}

OperandToken* str(const char* s)
{
    return strToken(s);
}

OperandToken* array(const std::vector<ConstantOperandToken*>& elements, unsigned columns)
{
    // Elements run row by row, so 16, -1, 4, 9 with two columns has 16 and -1 on top. The array
    // does not take the elements over, so they are deleted here.
    OperandToken* made = new tArray(elements, columns);
    for (ConstantOperandToken* e : elements)
        delete e;
    return made;
}

struct Fixture
{
    Fixture() : book({"Sheet1"}), cell(9, 9), provider(cell, book.sheet(0)) {}

    // Calls the body with the arguments (which it takes).
    std::string call(Body body, std::vector<OperandToken*> args)
    {
        // owned frees the arguments when the call ends, while args keeps the raw pointers that
        // ArgIterator walks. result is declared later and destroyed first, and it must not be one
        // of the arguments.
        std::vector<Owned> owned(args.begin(), args.end());
        Owned result(body(ArgIterator(args.data(), args.data() + args.size()), provider));
        return textOf(result.get());
    }

    // Members are built in the order of declaration, and provider is made from cell and a sheet of
    // book. It has to stay last.
    zvformula::Book book;
    TCellRef cell;
    FormulaInfoProvider provider;
};

} // namespace

TEST(FunctionFrames, ConvertBoundAndReportErrors)
{
    Fixture f;
    // In kSqrt the infinite result becomes #NUM!. In kShift the same value is a digit count, which
    // is clamped and leaves the 5 as it is.
    const double inf = std::numeric_limits<double>::infinity();
    // Expected values come from textOf, so "err36" is an error and "3" a number. Where a missing
    // argument has no other default it counts as 0: kSqrt gives 0, and kLog refuses it because 0
    // is not above 0.
    struct Case
    {
        const char* what;
        Body body;
        std::vector<OperandToken*> args;
        const char* expected;
    } cases[] = {
        {"text typed as argument", kSqrt, {str("4")}, "2"},
        {"text in a cell is parsed", kSqrt, {inCell(strToken("9"))}, "3"},
        {"text in a cell that is no number", kSqrt, {inCell(strToken("x"))}, "err15"},
        {"below the bound", kSqrt, {new tNum(-1)}, "err36"},
        {"empty cell", kSqrt, {inCell(new tMissArg)}, "0"},
        {"missing argument", kSqrt, {new tMissArg}, "0"},
        {"TRUE in a cell", kSqrt, {inCell(new tBool(true))}, "1"},
        {"FALSE in a cell", kSqrt, {inCell(new tBool(false))}, "0"},
        {"#N/A passes through", kSqrt, {new tErr(kErrNA)}, "err42"},
        {"error 255 passes through", kSqrt, {new tErr(kErrGeneric)}, "err255"},
        {"an unknown error value is ignored", kSqrt, {new tErr(99)}, "0"},
        {"an array's top-left element", kSqrt, {array({new tNum(16), new tNum(-1), new tNum(4), new tNum(9)}, 2)}, "4"},
        {"an infinite result", kSqrt, {new tNum(inf)}, "err36"},
        {"inclusive bounds", kAsin, {new tNum(1)}, "1.570796327"},
        {"outside inclusive bounds", kAsin, {new tNum(1.0001)}, "err36"},
        {"exclusive bounds", kAtanh, {new tNum(1)}, "err36"},
        {"inside exclusive bounds", kAtanh, {new tNum(0)}, "0"},
        {"log with its default base", kLog, {new tNum(1000)}, "3"},
        {"log with a base", kLog, {new tNum(8), new tNum(2)}, "3"},
        {"log of an empty cell", kLog, {inCell(new tMissArg)}, "err36"},
        {"log of a missing argument", kLog, {new tMissArg}, "err36"},
        {"log of a missing base", kLog, {new tNum(100), new tMissArg}, "err36"},
        {"second argument absent", kShift, {new tNum(5)}, "5"},
        {"second argument an empty cell", kShift, {new tNum(5), inCell(new tMissArg)}, "5"},
        {"digits 1e10", kShift, {new tNum(5), new tNum(1e10)}, "5"},
        {"digits -1e10", kShift, {new tNum(5), new tNum(-1e10)}, "5"},
        {"digits +infinity", kShift, {new tNum(5), new tNum(inf)}, "5"},
        {"digits -infinity", kShift, {new tNum(5), new tNum(-inf)}, "5"},
        {"digits NaN", kShift, {new tNum(5), new tNum(std::nan(""))}, "5"},
        {"digits 2", kShift, {new tNum(5), new tNum(2)}, "7"},
        {"error in the second argument", kShift, {new tNum(5), new tErr(kErrRef)}, "err23"},
        {"arguments after the second are not read", kShift, {new tNum(5), new tNum(1), new tErr(kErrRef)}, "6"},
        {"the first refusal wins", kPicky, {new tNum(1), new tNum(2)}, "err7"},
        {"the second refusal", kPicky, {new tNum(0), new tNum(2)}, "err0"},
        {"the optional value is checked too", kPicky, {new tNum(0)}, "err0"},
        {"a missing second argument takes the optional value", kPicky, {new tNum(0), new tMissArg}, "err0"},
    };
    // call frees the tokens of the case, so a case can run once. Its argument pointers are
    // dangling afterwards.
    for (Case& c : cases)
        EXPECT_EQ(c.expected, f.call(c.body, c.args)) << c.what;
}

TEST(NumberVisitor, PoliciesDecideWhatIsIgnored)
{
    Fixture f;
    // The default passed in is 5, a value none of the tokens holds, so a 5 shows that the default
    // was taken. A 0 shows that the token was ignored or had no default under that policy.
    struct Case
    {
        const char* what;
        OperandToken* token;
        NumberPolicyKind policy;
        double expected;
    } cases[] = {
        {"missing argument takes the default", new tMissArg, kConvertAll, 5},
        {"missing argument without default", new tMissArg, kNoDefaults, 0},
        {"empty cell takes the default", inCell(new tMissArg), kConvertAll, 5},
        {"empty cell without default", inCell(new tMissArg), kSkipEmptyAndText, 0},
        {"missing argument with only that default", new tMissArg, kMissingOnly, 5},
        {"TRUE in a cell counted", inCell(new tBool(true)), kConvertAll, 1},
        {"TRUE in a cell ignored", inCell(new tBool(true)), kMissingOnly, 0},
        {"TRUE typed counted", new tBool(true), kMissingOnly, 1},
        {"text in a cell parsed", inCell(strToken("3")), kConvertAll, 3},
        {"text in a cell ignored", inCell(strToken("x")), kSkipCellText, 0},
        {"text typed parsed", str("3"), kSkipCellText, 3},
        {"integer", new tInt(7), kNoDefaults, 7},
    };
    for (Case& c : cases)
    {
        // getResult takes the token by reference, so it is freed here, and only after the call.
        Owned owned(c.token);
        EXPECT_EQ(c.expected, NumberVisitor::getResult(*c.token, f.provider, 5, c.policy)) << c.what;
    }
    // Text that is no number, typed or under a policy that reads cell text.
    Owned x(str("x"));
    // kSkipCellText passes over text from cells, but this "x" is not marked as coming from one, so
    // it is still parsed and throws. Through the frames the same kind of failure shows as err15.
    try
    {
        NumberVisitor::getResult(*x, f.provider, 0, kSkipCellText);
        // Reached when nothing was thrown. Without this line the test would pass silently in that
        // case.
        ADD_FAILURE() << "no exception";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(22529, e.m_code);
    }
}

TEST(StaticResult, ClassifiesOneOperand)
{
    Fixture f;
    // An error value counts as non-text.
    EXPECT_TRUE(StaticResult<IsNonText>::result(tErr(kErrNA), f.provider));
    EXPECT_FALSE(StaticResult<IsNonText>::result(tStr(zvformula::text("a")), f.provider));
    EXPECT_TRUE(StaticResult<IsBlank>::result(tMissArg(), f.provider));
    // Blank means no value at all, so a 0 is not blank.
    EXPECT_FALSE(StaticResult<IsBlank>::result(tNum(0), f.provider));
}

// Direct values count where the same values in cells are skipped; an array
// constant is walked whole (its last error wins), a range stops at its first.
TEST(AccumulatingFrame, CellsArraysAndDirectValues)
{
    Fixture f;
    f.book.set(0, 0, 0, f.book.textValue("text"));
    // A2, between the text in A1 and the empty A3, so A1:A3 holds the three kinds of cell that
    // SumTest passes over.
    f.book.set(0, 1, 0, TCellData::Boolean(true));
    // A3 stays empty; B1:B3 hold 1, #N/A, #DIV/0!.
    f.book.set(0, 0, 1, TCellData::Number(1));
    f.book.set(0, 1, 1, TCellData::Error(TCellData::ENA));
    f.book.set(0, 2, 1, TCellData::Error(TCellData::EDivZero));
    // The arguments run row, flag, column, flag, so b1 is row 0, column 1.
    const tRef a1(0, true, 0, true), a3(2, true, 0, true), b1(0, true, 1, true), b3(2, true, 1, true);
    // None of the three cells yields a number, so the sum of no values is 0 and not an error.
    EXPECT_EQ("0", f.call(kSum, {new tArea(a1, a3)}));
    // The text that was skipped in A1 is converted when typed, and fails with #VALUE!.
    EXPECT_EQ("err15", f.call(kSum, {str("text"), new tNum(5)}));
    // TRUE typed counts as 1 and the missing argument as 0, so 1 + 0 + 2 = 3.
    EXPECT_EQ("3", f.call(kSum, {new tBool(true), new tMissArg, new tNum(2)}));
    // The 1 in B1 is collected, then #N/A in B2 ends the walk, and #DIV/0! in B3 has no effect.
    EXPECT_EQ("err42", f.call(kSum, {new tArea(b1, b3)}));
    // The array holds #N/A before #DIV/0!, yet err7 comes out: a later error in an array replaces
    // the earlier one.
    EXPECT_EQ("err7", f.call(kSum, {array({new tNum(1), new tErr(kErrNA), new tErr(kErrDiv0)}, 3)}));
    // The walk stops at the first error: later arguments are not read.
    EXPECT_EQ("err42", f.call(kSum, {new tErr(kErrNA), new tErr(kErrRef)}));
}

}  // namespace function_templates_test

// The registry core: lookups that never fail, the first registration kept,
// the unsupported function, argument ranges, the integer helpers and the
// test seam.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/testsupport/TestFunctions.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace function_registry_test {

using namespace ORX::TB_Engine;

namespace {

// Counts the Fixed objects destroyed, which shows who owns them. The tests share it, so each test
// that reads it sets it to 0 first.
int g_deaths = 0;

// A function that answers its own argument count as its bounds.
class Fixed : public BuiltInFunction
{
public:
    // The number also tells the objects apart: getMaxArgs of 2 means that Fixed(2) is the one
    // registered.
    explicit Fixed(int n) : m_n(n) {}
    ~Fixed() override { ++g_deaths; }
    bool isSupported() const override { return true; }
    FormulaEvaluation::OperandToken* calculate(ArgIterator, const FormulaInfoProvider&) const override
    {
        return nullptr;
    }
    int getMaxArgs() const override { return m_n; }
    int getMinArgs() const override { return m_n; }
    bool validateArgs(ArgIterator args) const override { return static_cast<int>(args.size()) == m_n; }

private:
    int m_n;
};

// The cast lets a test use numbers that have no function behind them.
ExcelFunctionCode code(int c)
{
    return static_cast<ExcelFunctionCode>(c);
}

} // namespace

TEST(FunctionRegistry, FindNeverFailsAndTheFirstRegistrationStays)
{
    g_deaths = 0;
    {
        // Codes 13 and 300 are no worksheet function of the table.
        FunctionRegistry registry;
        // Taken before registering, so the test does not depend on how many functions a new
        // registry holds.
        const size_t before = registry.size();
        const BuiltInFunction* none = registry.find(code(13));
        ASSERT_NE(nullptr, none);
        EXPECT_FALSE(none->isSupported());
        // Both unknown codes get the same object. The lookups add no entry either, as the size
        // check below allows for just one more.
        EXPECT_EQ(none, registry.find(code(300)));
        registry.registerFunction(code(13), new Fixed(2));
        registry.registerFunction(code(13), new Fixed(3));
        // The second object is not kept (and not leaked).
        EXPECT_EQ(1, g_deaths);
        EXPECT_EQ(2, registry.find(code(13))->getMaxArgs());
        EXPECT_TRUE(registry.find(code(13))->isSupported());
        EXPECT_EQ(before + 1, registry.size());
    }
    // The registry has gone out of scope and taken Fixed(2) with it. With Fixed(3), deleted on
    // refusal, that makes two.
    EXPECT_EQ(2, g_deaths);
}

TEST(FunctionRegistry, UnsupportedFunctionAndArgumentRanges)
{
    UnsupportedFunction f;
    // Null tokens are enough, because validateArgs is expected to decide by the count alone.
    FormulaEvaluation::OperandToken* stack[3] = {nullptr, nullptr, nullptr};
    const ArgIterator none(stack, stack);
    const ArgIterator two(stack, stack + 2);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(2u, two.size());
    EXPECT_EQ(stack, two.begin());
    EXPECT_EQ(stack + 2, two.end());
    EXPECT_FALSE(f.isSupported());
    EXPECT_EQ(0, f.getMinArgs());
    EXPECT_EQ(0, f.getMaxArgs());
    EXPECT_TRUE(f.validateArgs(none));
    EXPECT_FALSE(f.validateArgs(two));
    // The provider is never looked at.
    alignas(16) static const unsigned char storage[64] = {};
    const FormulaInfoProvider& provider = *reinterpret_cast<const FormulaInfoProvider*>(storage);
    EXPECT_EQ(22541, codeOf([&] { f.calculate(two, provider); }));
}

TEST(FunctionRegistry, IntegerHelpers)
{
    // IntPart cuts towards zero and stays a double, so 1e10 remains 1e10, while ClampToInt stops
    // at INT_MAX. 2147483647.5 is cut to 2147483647, which still fits.
    struct Case
    {
        double value;
        double intPart;
        int clamped;
    } cases[] = {
        {2.7, 2, 2},
        {-2.7, -2, -2},
        {0.0, 0, 0},
        {-0.5, 0, 0},
        {1e10, 1e10, INT_MAX},
        {-1e10, -1e10, INT_MIN},
        {2147483647.5, 2147483647, INT_MAX},
        {-2147483648.5, -2147483648.0, INT_MIN},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), INT_MAX},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.intPart, TB_FunctionUtil::IntPart(c.value)) << c.value;
        EXPECT_EQ(c.clamped, TB_FunctionUtil::ClampToInt(c.value)) << c.value;
    }
    // NaN is kept out of the table because it does not equal itself, so an EXPECT_EQ on its
    // integer part could not pass.
    EXPECT_EQ(0, TB_FunctionUtil::ClampToInt(std::nan("")));
}

TEST(FunctionRegistry, TestFunctionsComeFirstInEveryRegistry)
{
    g_deaths = 0;
    // Must come before the registry is built. A factory is passed and not an object, so a registry
    // can own and delete the Fixed made for it.
    zvsheet::AddTestFunction(code(300), []() -> BuiltInFunction* { return new Fixed(5); });
    {
        FunctionRegistry registry;
        EXPECT_EQ(5, registry.find(code(300))->getMaxArgs());
        // Fixed(1) is refused and destroyed at once, the first of the two deaths. Fixed(5) goes
        // with the registry at the end of the block.
        registry.registerFunction(code(300), new Fixed(1));
        EXPECT_EQ(5, registry.find(code(300))->getMaxArgs());
        // SUM's double: one to thirty arguments.
        EXPECT_EQ(1, registry.find(code(4))->getMinArgs());
        EXPECT_EQ(30, registry.find(code(4))->getMaxArgs());
    }
    // The list of test functions outlives the registry, so without this call code 300 would still
    // be supported in plain and in later tests.
    zvsheet::ClearTestFunctions();
    FunctionRegistry plain;
    EXPECT_FALSE(plain.find(code(300))->isSupported());
    EXPECT_EQ(2, g_deaths);
}

}  // namespace function_registry_test

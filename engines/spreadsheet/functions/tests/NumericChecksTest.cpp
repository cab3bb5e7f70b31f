// The rounding functions against Decimal, the moments and factorials against
// Python's statistics and math modules, and the random numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/formula/tests/TokenTestSupport.h"
#include "engines/spreadsheet/functions/BuiltInFunctionExtImpl.h"
#include "engines/spreadsheet/functions/MathFunctions.h"
#include "engines/spreadsheet/functions/StatsFunctions.h"
#include "engines/spreadsheet/testsupport/PythonCheck.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "foundation/base/tests/TestTools.h"

namespace numeric_checks_test {

using namespace ORX::TB_Engine;
using namespace ORX::TB_Engine::FormulaEvaluation;

namespace {

const char* const kReference = "engines/spreadsheet/functions/tests/reference_values.py";

std::string repr(double v)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

double relativeError(double got, double want)
{
    return want == 0 ? std::fabs(got) : std::fabs(got - want) / std::fabs(want);
}

// The body's number for numeric arguments, NaN for an error.
double callNumbers(FunctionBody body, const std::vector<double>& values, const FormulaInfoProvider& provider)
{
    std::vector<OperandToken*> args;
    for (double v : values)
        args.push_back(new tNum(v));
    std::unique_ptr<OperandToken> result(body(ArgIterator(args.data(), args.data() + args.size()), provider));
    for (OperandToken* a : args)
        delete a;
    const tNum* n = dynamic_cast<const tNum*>(result.get());
    return n ? n->value() : std::nan("");
}

} // namespace

// ROUND, ROUNDUP and ROUNDDOWN (TRUNC's body) equal Decimal's quantize for
// ±i/1000 at 1 to 3 digits and i/10 at -1 to -3 digits.
TEST(NumericChecks, RoundingEqualsDecimal)
{
    ZV_REQUIRE_TOOL("/usr/bin/python3");
    std::vector<double> results;
    results.reserve(3 * (2 * 100000 * 3 + 200000 * 3));
    auto add = [&](double x, int digits) {
        results.push_back(MathFunctions::roundNumber(x, digits));
        results.push_back(MathFunctions::roundUp(x, digits));
        results.push_back(MathFunctions::roundDown(x, digits));
    };
    for (int sign : {1, -1})
        for (int i = 0; i < 100000; ++i)
            for (int digits = 1; digits <= 3; ++digits)
                add(sign * (i / 1000.0), digits);
    for (int i = 0; i < 200000; ++i)
        for (int digits = -1; digits >= -3; --digits)
            add(i / 10.0, digits);
    const std::string dir = zvtest::makeTempDir("zvround");
    {
        std::ofstream out(dir + "/results.bin", std::ios::binary);
        out.write(reinterpret_cast<const char*>(results.data()),
                  static_cast<std::streamsize>(results.size() * sizeof(double)));
    }
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON,
                                     std::string(ZV_SOURCE_DIR) + "/engines/spreadsheet/functions/tests/rounding_check.py",
                                     dir + "/results.bin"},
                                    dir + "/check.txt", 300));
    std::ifstream check(dir + "/check.txt");
    std::stringstream text;
    text << check.rdbuf();
    EXPECT_EQ(0u, text.str().rfind("mismatches 0\n", 0)) << text.str();
}

// The 15 digits rounding works with equal the text printed with "%.14e" and
// read back, bit for bit: over random values of every magnitude rounding
// meets, the values next to powers of ten, and exact halves between two
// 15-digit numbers (which the text rounds to the even one).
TEST(NumericChecks, FifteenDigitsEqualPrintedText)
{
    const auto viaText = [](double m) {
        char text[40];
        std::snprintf(text, sizeof text, "%.14e", m);
        return std::strtod(text, nullptr);
    };
    std::vector<double> values;
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> exponent(-12, 17);
    std::uniform_real_distribution<double> unit(1, 10);
    for (int i = 0; i < 400000; ++i)
        values.push_back(unit(random) * std::pow(10.0, std::floor(exponent(random))));
    // Sums of decimals scaled as ROUND scales them, which land next to a
    // fifteenth digit.
    for (int i = 0; i < 20000; ++i)
        values.push_back((i / 1000.0 + 0.005) * 100.0);
    for (int e = -10; e <= 16; ++e)
    {
        const double p = std::pow(10.0, e);
        values.push_back(p);
        values.push_back(std::nextafter(p, 0.0));
        values.push_back(std::nextafter(p, 1e300));
    }
    // Exact halves: 15 digits and a trailing 5, held exactly by a double.
    for (const double base : {100000000000000.0, 100000000000001.0, 123456789012345.0, 999999999999999.0})
        for (const double scale : {1.0, 0.5, 0.25, 0.125})
            values.push_back((base + 0.5) * scale);
    for (double m : values)
        if (m > 0 && std::isfinite(m))
        {
            const double want = viaText(m);
            const double got = MathFunctions::fifteenDigits(m);
            ASSERT_EQ(0, std::memcmp(&want, &got, sizeof want)) << repr(m) << ": " << repr(got) << " for " << repr(want);
        }
}

// AVERAGE, STDEV, VAR, STDEVP and VARP of 1,000 random samples within 1e-12
// of the statistics module; FACT exact to 22! and within one unit in the last
// place to 170!.
TEST(NumericChecks, MomentsAndFactorialsEqualPython)
{
    ZV_REQUIRE_TOOL("/usr/bin/python3");
    zvformula::Book book({"Sheet1"});
    TCellRef cell(0, 0);
    FormulaInfoProvider provider(cell, book.sheet(0));
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> value(-1000, 1000);
    std::uniform_int_distribution<int> size(2, 30);
    std::vector<std::vector<double>> samples(1000);
    std::vector<std::string> lines;
    for (std::vector<double>& s : samples)
    {
        s.resize(static_cast<size_t>(size(random)));
        std::string line = "stats";
        for (double& v : s)
        {
            v = value(random);
            line += " " + repr(v);
        }
        lines.push_back(line);
    }
    for (int n = 0; n <= 170; ++n)
        lines.push_back("fact " + std::to_string(n));
    const std::vector<std::string> out = zvsheet::runPythonOnLines(kReference, lines);
    ASSERT_EQ(lines.size(), out.size());
    const FunctionBody bodies[] = {
        &StatsFunctions::statsFunction<StatsFunctions::kAverage>, &StatsFunctions::statsFunction<StatsFunctions::kStDev>,
        &StatsFunctions::statsFunction<StatsFunctions::kVar>, &StatsFunctions::statsFunction<StatsFunctions::kStDevP>,
        &StatsFunctions::statsFunction<StatsFunctions::kVarP>};
    const char* names[] = {"AVERAGE", "STDEV", "VAR", "STDEVP", "VARP"};
    double worst = 0;
    for (size_t i = 0; i < samples.size(); ++i)
    {
        std::istringstream want(out[i]);
        for (int k = 0; k < 5; ++k)
        {
            double expected = 0;
            want >> expected;
            const double got = callNumbers(bodies[k], samples[i], provider);
            worst = std::max(worst, relativeError(got, expected));
            EXPECT_LE(relativeError(got, expected), 1e-12) << names[k] << " of sample " << i;
        }
    }
    RecordProperty("worstRelativeError", repr(worst));
    for (int n = 0; n <= 170; ++n)
    {
        const double expected = std::stod(out[samples.size() + static_cast<size_t>(n)]);
        const double got = MathFunctions::factorial(n);
        if (n <= 22)
        {
            EXPECT_EQ(expected, got) << n;
        }
        else
        {
            EXPECT_LE(std::fabs(got - expected), std::nextafter(expected, INFINITY) - expected) << n;
        }
    }
    EXPECT_EQ(1.0, MathFunctions::factorial(0));
    EXPECT_EQ(120.0, MathFunctions::factorial(5.9));
}

// RAND: 100,000 draws lie in [0, 1) with their mean near 0.5, and two RAND
// cells evaluated together differ.
TEST(NumericChecks, RandomNumbers)
{
    double sum = 0;
    for (int i = 0; i < 100000; ++i)
    {
        const double r = StatsFunctions::randomNumber();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        sum += r;
    }
    EXPECT_NEAR(0.5, sum / 100000, 0.01);

    zvformula::Book book({"Sheet1"});
    Formula rand;
    rand.InitializeFromText(zvformula::text("=RAND()"), book.sheet(0));
    TCellRef a(0, 0), b(1, 0);
    TCellData first, second;
    rand.Evaluate(book.sheet(0), a, first);
    rand.Evaluate(book.sheet(0), b, second);
    ASSERT_EQ(TCellData::ENumber, first.type);
    ASSERT_EQ(TCellData::ENumber, second.type);
    EXPECT_NE(first.GetNumber(), second.GetNumber());
}

}  // namespace numeric_checks_test

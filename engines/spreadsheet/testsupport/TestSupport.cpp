// Test support shared by the spreadsheet engine's test executables: a global
// environment that pins the locale and the clock, so results never depend on
// the machine's settings, and the registry's test seam with a double for every
// function of the function table (and small real IF, DATE, TODAY and NOW).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <set>

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/FunctionInfo.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/formula/OperandVisitors.h"
#include "engines/spreadsheet/functions/BuiltInFunctionExtImpl.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/testsupport/TestFunctions.h"
#include "engines/spreadsheet/workbook/TB_Time.h"

#include "foundation/base/CsException.h"

#include <utility>
#include <vector>

namespace {

constexpr int64_t kPinnedNow = 1773576000;

class PinnedLocaleEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ORX::TB_Engine::SetDefaultLocale("en_US");
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        ORX::TB_Engine::SetDefaultTimeZone("Etc/UTC");
        ORX::TB_Engine::SetSeparatorOverride(0, 0);
        // "Now" is 2026-03-15 12:00:00 UTC.
        ORX::TB_Engine::TB_Time::SetClockForTesting(true, kPinnedNow, 0);
    }
};

std::vector<std::pair<ORX::TB_Engine::ExcelFunctionCode, zvsheet::TestFunctionMaker>>& testFunctions()
{
    static std::vector<std::pair<ORX::TB_Engine::ExcelFunctionCode, zvsheet::TestFunctionMaker>> list;
    return list;
}

// A stand-in for a worksheet function of the function table: supported,
// with the table's argument counts; calculating it gives #N/A.
class FunctionDouble : public ORX::TB_Engine::BuiltInFunction
{
public:
    FunctionDouble(int minimum, int maximum) : m_min(minimum), m_max(maximum) {}
    bool isSupported() const override { return true; }
    ORX::TB_Engine::FormulaEvaluation::OperandToken* calculate(ORX::TB_Engine::ArgIterator,
                                                               const ORX::TB_Engine::FormulaInfoProvider&) const override
    {
        throw CsException(22536);
    }
    int getMaxArgs() const override { return m_max; }
    int getMinArgs() const override { return m_min; }
    bool validateArgs(ORX::TB_Engine::ArgIterator args) const override
    {
        return static_cast<int>(args.size()) >= m_min && static_cast<int>(args.size()) <= m_max;
    }

private:
    int m_min;
    int m_max;
};

namespace fe = ORX::TB_Engine::FormulaEvaluation;
using ORX::TB_Engine::ArgIterator;
using ORX::TB_Engine::FormulaInfoProvider;

// Small real functions for the evaluator's tests: IF, DATE, TODAY, NOW.
class TestFunction : public ORX::TB_Engine::BuiltInFunction
{
public:
    typedef fe::OperandToken* (*Body)(ArgIterator, const FormulaInfoProvider&);
    TestFunction(Body body, int minimum, int maximum) : m_body(body), m_min(minimum), m_max(maximum) {}
    bool isSupported() const override { return true; }
    fe::OperandToken* calculate(ArgIterator args, const FormulaInfoProvider& provider) const override
    {
        return m_body(args, provider);
    }
    int getMaxArgs() const override { return m_max; }
    int getMinArgs() const override { return m_min; }
    bool validateArgs(ArgIterator args) const override
    {
        return static_cast<int>(args.size()) >= m_min && static_cast<int>(args.size()) <= m_max;
    }

private:
    Body m_body;
    int m_min;
    int m_max;
};

// A number argument: missing and booleans as 0/1.
class NumberArg : public fe::NumberVisitorBase
{
public:
    using fe::NumberVisitorBase::NumberVisitorBase;
    using fe::NumberVisitorBase::visit;
    void visit(const fe::tMissArg&) override { m_number = 0; m_hasValue = true; }
    void visit(const fe::tBool& t) override { m_number = t.value() ? 1 : 0; m_hasValue = true; }
};

double numberArg(const fe::OperandToken* arg, const FormulaInfoProvider& provider)
{
    NumberArg visitor(provider);
    arg->accept(visitor);
    return visitor.number();
}

fe::OperandToken* testIf(ArgIterator args, const FormulaInfoProvider& provider)
{
    try
    {
        fe::BoolVisitor condition(provider, false, true);
        args.begin()[0]->accept(condition);
        if (condition.result())
            return args.size() > 1 ? args.begin()[1]->clone() : new fe::tBool(true);
        return args.size() > 2 ? args.begin()[2]->clone() : new fe::tBool(false);
    }
    catch (const CsException& e)
    {
        return fe::ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

fe::OperandToken* testDate(ArgIterator args, const FormulaInfoProvider& provider)
{
    try
    {
        int year = static_cast<int>(numberArg(args.begin()[0], provider));
        const int month = static_cast<int>(numberArg(args.begin()[1], provider));
        const int day = static_cast<int>(numberArg(args.begin()[2], provider));
        if (year < 1900)
            year += 1900;
        const ORX::TB_Engine::CWorkbook::TDateSystem system = provider.sheet.Workbook().GetDateSystem();
        ORX::TB_Engine::TB_Time first(static_cast<unsigned>(year), 1, 1, 0, 0, 0);
        first.AddMonths(month - 1);
        return new fe::tNum(first.GetOleTime(system) + day - 1);
    }
    catch (const CsException& e)
    {
        return fe::ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

fe::OperandToken* testNow(ArgIterator, const FormulaInfoProvider& provider)
{
    return new fe::tNum(ORX::TB_Engine::TB_Time().GetOleTime(provider.sheet.Workbook().GetDateSystem()));
}

fe::OperandToken* testToday(ArgIterator args, const FormulaInfoProvider& provider)
{
    std::unique_ptr<fe::OperandToken> now(testNow(args, provider));
    return new fe::tNum(std::floor(static_cast<fe::tNum&>(*now).value()));
}

void registerTestFunctions(ORX::TB_Engine::FunctionRegistry& registry)
{
    for (const auto& entry : testFunctions())
        registry.registerFunction(entry.first, entry.second());
    using ORX::TB_Engine::ExcelFunctionCode;
    registry.registerFunction(static_cast<ExcelFunctionCode>(1), new TestFunction(&testIf, 2, 3));
    registry.registerFunction(static_cast<ExcelFunctionCode>(65), new TestFunction(&testDate, 3, 3));
    registry.registerFunction(static_cast<ExcelFunctionCode>(221), new TestFunction(&testToday, 0, 0));
    registry.registerFunction(static_cast<ExcelFunctionCode>(74), new TestFunction(&testNow, 0, 0));
    // Doubles for the rows of the built-in table whose body has not been
    // written, with the table's counts; the written ones register for real.
    size_t count = 0;
    const ORX::TB_Engine::BuiltInFunctionRow* table = ORX::TB_Engine::BuiltInFunctionTable(count);
    std::set<int> written;
    for (size_t i = 0; i < count; ++i)
    {
        if (table[i].body)
        {
            written.insert(table[i].code);
            continue;
        }
        const ORX::TB_Engine::ArgInfoList* list = registry.argInfoLists().find(
            static_cast<ORX::TB_Engine::ArgInfoList::ArgDescriptor>(table[i].descriptor));
        registry.registerFunction(static_cast<ExcelFunctionCode>(table[i].code),
                                  new FunctionDouble(list->getMinArgs(), list->getMaxArgs()));
    }
    for (const ORX::TB_Engine::FunctionInfo& record : ORX::TB_Engine::gFunctions)
        if (!written.count(record.excelCode))
            registry.registerFunction(static_cast<ORX::TB_Engine::ExcelFunctionCode>(record.excelCode),
                                      new FunctionDouble(record.minArgs, record.maxArgs));
}

// Installed before main runs, so every registry of every test sees it.
const bool g_seam = (ORX::TB_Engine::FunctionRegistry::SetRegistrationHook(&registerTestFunctions), true);

// Registered before main runs; gtest owns the environment.
::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new PinnedLocaleEnvironment);

} // namespace

namespace zvsheet {

void AddTestFunction(ORX::TB_Engine::ExcelFunctionCode code, TestFunctionMaker make)
{
    testFunctions().emplace_back(code, make);
}

void ClearTestFunctions()
{
    testFunctions().clear();
}

BareRegistryScope::BareRegistryScope()
{
    ORX::TB_Engine::FunctionRegistry::SetRegistrationHook(nullptr);
}

BareRegistryScope::~BareRegistryScope()
{
    ORX::TB_Engine::FunctionRegistry::SetRegistrationHook(&registerTestFunctions);
}

} // namespace zvsheet

// Test support shared by the spreadsheet engine's test executables: a global
// environment that pins the locale and the clock, so results never depend on
// the machine's settings, and the registry's test seam with a double for every
// function of the function table whose body is not written.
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

void registerTestFunctions(ORX::TB_Engine::FunctionRegistry& registry)
{
    for (const auto& entry : testFunctions())
        registry.registerFunction(entry.first, entry.second());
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
        registry.registerFunction(static_cast<ORX::TB_Engine::ExcelFunctionCode>(table[i].code),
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

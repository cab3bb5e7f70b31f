// Test support shared by the spreadsheet engine's test executables: a global
// environment that pins the locale and the clock, so results never depend on
// the machine's settings, and the registry's test seam.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/testsupport/TestFunctions.h"

#include <utility>
#include <vector>

namespace {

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
    }
};

std::vector<std::pair<ORX::TB_Engine::ExcelFunctionCode, zvsheet::TestFunctionMaker>>& testFunctions()
{
    static std::vector<std::pair<ORX::TB_Engine::ExcelFunctionCode, zvsheet::TestFunctionMaker>> list;
    return list;
}

void registerTestFunctions(ORX::TB_Engine::FunctionRegistry& registry)
{
    for (const auto& entry : testFunctions())
        registry.registerFunction(entry.first, entry.second());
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

} // namespace zvsheet

// Test support shared by the spreadsheet engine's test executables: a global
// environment that pins the locale and the clock, so results never depend on
// the machine's settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/TB_Time.h"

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

// Registered before main runs; gtest owns the environment.
::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new PinnedLocaleEnvironment);

} // namespace

// Every test of this program starts with the environment the one before it
// started with. Tests set variables for the programs they run (FONTCONFIG_FILE,
// TZ, ZELVANE_PHOTOS, ...) and leave them set: without this, a later test's
// host and LibreOffice runs would inherit them, and a picture compared with
// LibreOffice's would depend on which tests ran first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <string>

#include <unistd.h>

extern char** environ;

namespace test_environment_keeper {

std::map<std::string, std::string> environmentNow()
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; entry && *entry; ++entry)
    {
        const std::string text = *entry;
        const size_t equals = text.find('=');
        if (equals != std::string::npos && equals > 0)
            variables.emplace(text.substr(0, equals), text.substr(equals + 1));
    }
    return variables;
}

class TestEnvironmentKeeper : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { m_atStart = environmentNow(); }

    // After the test's fixture has gone: what it added goes, what it changed
    // or removed comes back.
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const std::map<std::string, std::string> now = environmentNow();
        bool zone = false;
        for (const auto& variable : now)
            if (m_atStart.find(variable.first) == m_atStart.end())
            {
                unsetenv(variable.first.c_str());
                zone = zone || variable.first == "TZ";
            }
        for (const auto& variable : m_atStart)
        {
            const auto found = now.find(variable.first);
            if (found == now.end() || found->second != variable.second)
            {
                setenv(variable.first.c_str(), variable.second.c_str(), 1);
                zone = zone || variable.first == "TZ";
            }
        }
        if (zone)
            tzset();
    }

    std::map<std::string, std::string> m_atStart;
};

// Registered before main (gtest_main's), so that it sees every test.
const bool kTestEnvironmentKept = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestEnvironmentKeeper);
    return true;
}();

} // namespace test_environment_keeper

// The ui_script fuzz target's seeds run to their last line under the
// target's own limits (a 64 x 64 screen, sides at 64, no files, screen
// changes checked only): a seed that stops at a line (a side above the
// limit, a file refused) leaves the fuzzer only the lines before it.
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics/tests/PgTestSupport.h"
#include "platform/runtime/PfClock.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/UiScript.h"

namespace ui_script_seeds_test {

TEST(UiScriptSeeds, RunToTheirEndUnderTheFuzzTargetsLimits)
{
    const std::filesystem::path folder = ZV_SOURCE_DIR "/fuzz/seeds/ui_script";
    std::vector<std::filesystem::path> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        seeds.push_back(entry.path());
    std::sort(seeds.begin(), seeds.end());
    ASSERT_FALSE(seeds.empty());
    pgtest::TempDir home;
    for (const std::filesystem::path& seed : seeds)
    {
        std::ifstream in(seed, std::ios::binary);
        const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Each seed in a child of the test program, as the host's verbs run:
        // the scene's screen, clock and application stay out of the tests
        // that follow. Copies and pastes go to a folder of the test's own.
        const HostResult r = runHost({}, nullptr, [&] {
            setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
            setenv("ZELVANE_HOME", home.path.c_str(), 1);
            pf::VirtualClock clock;
            clock.install();
            pf::Screen::main().configure(pf::Size{64, 64}, 1);
            zelvane::UiScriptOptions options;
            options.allowFiles = false;
            options.allowScreenChange = false;
            options.maxSide = 64;
            options.maxEvents = 20000;
            std::string printed;
            int status = 0;
            {
                zelvane::UiScene scene;
                try
                {
                    scene.run(script, options, printed);
                }
                catch (const zelvane::UiScriptError& e)
                {
                    std::fprintf(stderr, "%d: %s\n", e.line, e.what());
                    status = 1;
                }
            }
            pf::Clock::install(nullptr);
            std::fflush(nullptr);
            ::_exit(status);
        });
        EXPECT_EQ(0, r.status) << seed.filename().string() << ":" << r.err;
    }
}

} // namespace ui_script_seeds_test

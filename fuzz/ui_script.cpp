// Fuzz target: the UI scripts of zelvane ui-snapshot. The script builds a
// tree on a 64 x 64 screen (views capped at 10,000, sides at 64, touch
// events at 20,000, no files read, screen commands checked but not
// applied), runs its events on a virtual clock, and is then drawn.
// Seeds: scripts of the commands.
#include "foundation/base/tests/TempFolders.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/UiScript.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool fonts = setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 0);
    (void)fonts;
    // Copies and pastes go to a pasteboard in a folder of the run's own.
    static const bool home = zvtest::useTempHome("zv-fuzz-ui");
    (void)home;
    if (size > (1u << 16))
        return 0;
    pf::VirtualClock clock;
    clock.install();
    pf::Screen::main().configure(pf::Size{64, 64}, 1);
    zelvane::UiScriptOptions options;
    options.allowFiles = false;
    options.allowScreenChange = false;
    options.maxSide = 64;
    options.maxEvents = 20000;
    std::string printed;
    {
        zelvane::UiScene scene;
        try
        {
            scene.run(std::string(reinterpret_cast<const char*>(data), size), options, printed);
        }
        catch (const zelvane::UiScriptError&)
        {
        }
        pg::ImageRef shot = pf::Driver::snapshot(1);
        if (!shot || shot->width() != 64 || shot->height() != 64)
            std::abort();
    }
    pf::Clock::install(nullptr);
    return 0;
}

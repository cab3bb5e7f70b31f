// zelvane app-run SCRIPT [--home DIR] [--out DIR] [--stand-in-viewers]
// [--device phone|tablet]: runs
// the suite's application headless on the virtual clock, driven by a script,
// and prints its log (the platform's lines and one line for each action of
// the shell). Workbooks open in the spreadsheet screen; --stand-in-viewers
// keeps the shell's stand-in viewer for them too (scripts of the shell's
// own behaviour, whose documents need not be workbooks). --device tablet
// runs on a 768 x 1024 screen with the tablet's spreadsheet screen
// (TabulorViewController) for workbooks; the phone (320 x 480, the phone's
// screen) is the default.
#include "engines/spreadsheet/formula/LocaleText.h"
#include "platform/graphics/PgFont.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfLocale.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/AppRunScript.h"
#include "tools/zelvane/UiScript.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdlib.h>

namespace {

int runAppRun(const std::vector<std::string>& args)
{
    const char* usage =
        "usage: zelvane app-run SCRIPT [--home DIR] [--out DIR] [--stand-in-viewers] [--device phone|tablet]";
    if (args.empty())
        return zelvane::fail(usage);
    std::string home, out;
    bool standIns = false;
    bool tablet = false, deviceGiven = false;
    for (size_t i = 1; i < args.size(); ++i)
    {
        if (args[i] == "--home" && i + 1 < args.size())
            home = args[++i];
        else if (args[i] == "--out" && i + 1 < args.size())
            out = args[++i];
        else if (args[i] == "--stand-in-viewers" && !standIns)
            standIns = true;
        else if (args[i] == "--device" && i + 1 < args.size() && !deviceGiven &&
                 (args[i + 1] == "phone" || args[i + 1] == "tablet"))
        {
            deviceGiven = true;
            tablet = args[++i] == "tablet";
        }
        else
            return zelvane::fail(usage);
    }
    // The user's locale, read once: the screens and the engine follow it.
    const std::string locale = pf::Locale::launchSetting();
    if (!locale.empty())
        ORX::TB_Engine::SetDefaultLocale(locale.c_str());
    const std::string& scriptPath = args[0];
    std::string script;
    if (!zelvane::readSmallFile(scriptPath, script, 16))
        return zelvane::kExitFailure;
    if (!out.empty() && !zelvane::ensureFolder(out))
        return zelvane::kExitFailure;
    // The application root: the folder given, else a fresh private one that
    // goes with the run.
    bool privateHome = false;
    if (home.empty())
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zelvane-app-run-XXXXXX";
        if (!mkdtemp(&pattern[0]))
            return zelvane::fail("cannot make a private application folder");
        home = pattern;
        privateHome = true;
    }
    else if (!zelvane::ensureFolder(home))
        return zelvane::kExitFailure;
    std::error_code ec;
    home = std::filesystem::absolute(home, ec).string();
    setenv("ZELVANE_HOME", home.c_str(), 1);

    pf::VirtualClock clock;
    clock.install();
    pf::Screen::main().configure(tablet ? pf::Size{768, 1024} : pf::Size{320, 480}, 1);
    int status = 0;
    {
        zelvane::AppRunScript run(home, out, [](const std::string& line) {
            std::fputs(line.c_str(), stdout);
            std::fputc('\n', stdout);
        }, standIns, tablet);
        try
        {
            run.run(script);
        }
        catch (const zelvane::UiScriptError& e)
        {
            std::fflush(stdout);
            status = zelvane::fail(scriptPath + ":" + std::to_string(e.line) + ": " + e.what());
        }
    }
    if (privateHome)
        std::filesystem::remove_all(home, ec);
    if (status)
        return status;
    if (!zelvane::outputWritten())
        return zelvane::kExitFailure;
    return 0;
}

zelvane::VerbRegistrar registerAppRun({"app-run", "SCRIPT [--home DIR] [--out DIR] [--stand-in-viewers] [--device phone|tablet]",
                                       "run the suite's application headless from a script and print its log",
                                       runAppRun});

} // namespace

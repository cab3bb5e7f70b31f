// zelvane ui-snapshot SCRIPT OUT.png [--scale S] [--at T] [--log] [--tree]:
// builds a screen from a UI script on a virtual clock, runs its events and
// writes its picture (at the clock's time T when given).
#include "foundation/engine/SaveBeside.h"
#include "platform/graphics/PgFont.h"
#include "platform/runtime/PfClock.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/UiScript.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace {

// Options are parsed first, so a bad one fails before the script is read. The script then runs
// under a virtual clock, the clock may be moved on to the time asked for, and only then are the
// tree, the screen and the scale looked up, since the script can change all of them.
int runUiSnapshot(const std::vector<std::string>& args)
{
    const char* usage = "usage: zelvane ui-snapshot SCRIPT OUT.png [--scale S] [--at T] [--log] [--tree] [--screen N]";
    if (args.size() < 2)
        return zelvane::fail(usage);
    double scale = 0, at = -1;
    long screenIndex = 0;
    bool tree = false, log = false;
    for (size_t i = 2; i < args.size(); ++i)
    {
        // An option that takes a value matches only when another argument follows, so a trailing
        // --at falls through to the usage line.
        if (args[i] == "--tree")
            tree = true;
        else if (args[i] == "--log")
            log = true;
        else if (args[i] == "--at" && i + 1 < args.size())
        {
            char* end = nullptr;
            at = std::strtod(args[++i].c_str(), &end);
            // The range is tested as a negated "inside" check so that NaN, which strtod accepts
            // and which fails every comparison, is refused too. A non-zero *end means text was
            // left over, as in "3s".
            if (!end || *end || !(at >= 0 && at <= 86400))
                return zelvane::fail("--at takes seconds from 0 to 86400");
        }
        else if (args[i] == "--screen" && i + 1 < args.size())
        {
            char* end = nullptr;
            screenIndex = std::strtol(args[++i].c_str(), &end, 10);
            if (!end || *end || screenIndex < 0 || screenIndex > 1)
                return zelvane::fail("--screen takes 0 (the main screen) or 1 (an external one)");
        }
        else if (args[i] == "--scale" && i + 1 < args.size())
        {
            char* end = nullptr;
            scale = std::strtod(args[++i].c_str(), &end);
            if (!end || *end || !(scale >= 0.25 && scale <= 4))
                return zelvane::fail("--scale takes a number from 0.25 to 4");
        }
        else
            return zelvane::fail(usage);
    }
    const std::string& scriptPath = args[0];
    const std::string& out = args[1];
    std::string script;
    if (!zelvane::readSmallFile(scriptPath, script, 16))
        return zelvane::kExitFailure;

    // Nothing waits on real time.
    pf::VirtualClock clock;
    // The clock is installed before the scene exists, and being declared earlier it is also
    // destroyed after the scene.
    clock.install();
    pf::Screen::main().configure(pf::Size{320, 480}, 1);
    std::string printed;
    zelvane::UiScriptOptions options;
    const size_t slash = scriptPath.rfind('/');
    // A script "ui/a.txt" gets the base folder "ui", and a bare "a.txt" gets ".".
    options.baseFolder = slash == std::string::npos ? "." : scriptPath.substr(0, slash);
    zelvane::UiScene scene;
    // Log lines go to stdout as they arrive, while the text in printed is held until the script
    // ends or fails.
    if (log)
        scene.setLogSink([](const std::string& line) {
            std::fputs(line.c_str(), stdout);
            std::fputc('\n', stdout);
        });
    try
    {
        scene.run(script, options, printed);
    }
    catch (const zelvane::UiScriptError& e)
    {
        // What the script printed before the error is still shown, and flushed ahead of the error
        // line.
        std::fputs(printed.c_str(), stdout);
        std::fflush(stdout);
        return zelvane::fail(scriptPath + ":" + std::to_string(e.line) + ": " + e.what());
    }
    // The picture at the time asked for, when the script ended before it.
    if (at > clock.now())
        pf::Driver::advance(at - clock.now());
    if (tree)
        printed += pf::Driver::dumpTree();
    std::fputs(printed.c_str(), stdout);
    const std::vector<pf::Screen*> screens = pf::Screen::screens();
    if (size_t(screenIndex) >= screens.size())
        return zelvane::fail(out + ": the script left no screen " + std::to_string(screenIndex));
    const pf::Screen& screen = *screens[size_t(screenIndex)];
    // Zero means that --scale was not given, so the screen's own scale counts.
    const double s = scale > 0 ? scale : screen.scale();
    const pf::Size size = screen.size();
    // The limit applies to pixels, not points: a side of 4096 points just fits at scale 4.
    if (size.w * s > 16384 || size.h * s > 16384)
        return zelvane::fail(out + ": picture above 16384 pixels at that scale");
    ORX::SaveFailure failure;
    if (!pf::Driver::savePng(out, s, &failure, &screen))
        return failure ? zelvane::failWrite(out, failure) : zelvane::fail(out + ": cannot write");
    if (!zelvane::outputWritten())
        return zelvane::kExitFailure;
    return 0;
}

zelvane::VerbRegistrar registerUiSnapshot({"ui-snapshot", "SCRIPT OUT.png [--scale S] [--at T] [--log] [--tree] [--screen N]",
                                           "draw the screen a UI script builds into a PNG", runUiSnapshot});

} // namespace

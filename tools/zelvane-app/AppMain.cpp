// zelvane-app [--script FILE] [--url URL] [--mail FILE] [--screen phone|tablet|WxH]
//             [--scale 1|2] [--zoom Z] [--log] [--title T]: the windowed
// host. Without a script it runs the suite's application (handed URL after
// its launch, as another program opening a document would; with --mail the
// send-mail dialog opens for that document of Documents); with one it
// builds the screen the UI script describes. Either shows in one window, live on the monotonic
// clock, taking the window's input as touches, keys and the application's
// states.
#include "apps/shell/app/ShellLog.h"
#include "foundation/engine/FileHelpers.h"
#include "apps/shell/app/ViewerClassRegistry.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/ZelvaneMain.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "apps/shell/viewers/ImageViewerController.h"
#include "apps/shell/viewers/WebBasedPreviewController.h"
#include "apps/presentation/gui/screen/PrezmoViewController.h"
#include "apps/presentation/gui/screen/rOza_PrezmoViewController.h"
#include "apps/spreadsheet/screen/rOza_TabulorViewController.h"
#include "apps/wordprocessor/screen/rOza_ScribentViewController.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "platform/controllers/PfViewController.h"
#include "platform/foundation/Utf.h"
#include "platform/frontend/PfSdlEventMap.h"
#include "platform/frontend/PfSdlFrontEnd.h"
#include "platform/runtime/PfLocale.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/store/PfPaths.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane-app/AppInstance.h"
#include "tools/zelvane/UiScript.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// In the sanitizer build the leak check at exit scans the dynamic
// thread-local blocks the address checker recorded from __tls_get_addr. With
// the libraries loaded at run time (SDL's X client libraries) one recorded
// entry is now and then garbage (a block at 0x25e8), and the check's own
// tracer crashes on it, about one run in 140. Not recording them loses no
// root: each block is a heap block the thread's vector points at, and the
// thread's static block holding that vector is still scanned.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
#endif
#endif

namespace {

int fail(const std::string& message)
{
    std::fprintf(stderr, "zelvane-app: %s\n", message.c_str());
    return 2;
}

const char* const kUsage =
    "usage: zelvane-app [--script FILE] [--url URL] [--mail FILE] [--screen phone|tablet|WxH] [--scale 1|2] [--zoom Z] [--log] "
    "[--title T]";

// zelvane-app --help: the usage and what each option does.
const char* const kHelp =
    "Runs the Zelvane application in a window, on the home window of the application folder\n"
    "($ZELVANE_HOME; without it $XDG_DATA_HOME/zelvane, else ~/.local/share/zelvane), or shows\n"
    "the screen a UI script builds.\n"
    "One program runs per application folder: a later launch hands its --url to it and ends.\n"
    "\n"
    "  --script FILE         show the screen the UI script FILE builds, not the application\n"
    "  --url URL             hand the application a document's URL after its launch, as\n"
    "                        another program opening it would (a file:// URL from outside\n"
    "                        is copied into Documents/Inbox)\n"

    "  --mail FILE           open the send-mail dialog for FILE, a document of Documents\n"
    "  --screen phone|tablet|WxH\n"
    "                        the screen's size in points (phone 320x480, tablet 768x1024)\n"
    "  --scale 1|2           pixels per point (by default from the display's density)\n"
    "  --zoom Z              window pixels per screen pixel, 0.25 to 4 (default 1)\n"
    "  --log                 print the application's lines, as zelvane app-run does\n"
    "  --title T             the window's title (default Zelvane)\n"
    "  -h, --help            print this help and end\n";

bool parseNumber(const char* text, double low, double high, double& out)
{
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && end != text && !*end && out >= low && out <= high;
}

// Logged (with --log) once the window shows its first frame: a check that
// drives the window sends input only after it.
const char* const kFirstFrameLine = "window: first frame drawn";

void printLine(const std::string& line)
{
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// How long the program waits at its end for its workers (a save under way
// finishes: the document is not cut short).
constexpr double kWorkersEndSeconds = 40;

// Once the window has closed, SIGINT and SIGTERM ask the end to hurry: the
// autosave the end started is never cut short, but as soon as it has been
// written the program ends with status 0, whatever else it would still have
// waited for.
std::atomic<bool> g_endSaved{false};
std::atomic<bool> g_endAskedAgain{false};

// Ends the program at once with status 0, its private temporary folder
// removed (safe in a signal handler).
void endNow()
{
    ORX::RemoveTemporaryFolderNow();
    _exit(0);
}

extern "C" void endAskedAgain(int)
{
    if (g_endSaved.load())
        endNow();
    g_endAskedAgain.store(true);
}

// How long the rest of the end may take once the autosave is written: the
// workers' bound and the leak check's scan, with room to spare. Past it the
// program says so and ends with status 0, so that no end ever hangs once
// the user's work is safe.
constexpr unsigned kEndAfterSaveSeconds = unsigned(kWorkersEndSeconds) * 2 + 20;

extern "C" void endTookTooLong(int)
{
    static const char message[] = "zelvane-app: the end did not finish in time after the autosave; ended\n";
    ssize_t written = ::write(2, message, sizeof message - 1);
    (void)written;
    endNow();
}

void hurryTheEndOnSignals()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = endAskedAgain;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// The end's autosave is written: a signal that came meanwhile ends the
// program now, and one that comes later at once; the rest of the end is
// bounded.
void endSaved()
{
    g_endSaved.store(true);
    if (g_endAskedAgain.load())
    {
        std::fflush(stdout);
        endNow();
    }
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = endTookTooLong;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
    alarm(kEndAfterSaveSeconds);
}

// How many turns the end gives what is posted once the document's file
// operation is over (the reports that follow a save): a task that posts
// again on every turn does not hold the end.
constexpr int kPostedTurnsAtEnd = 64;

// When the window has closed, before the shell ends: the open document's
// file operation under way (the autosave of an edited document that the
// end started, on the screen's worker) finishes while the shell it reports
// to is still there, at most the workers' bound; then what it posted runs.
// A dialog or an alert on screen (the Save As screen, a name refused) is no
// operation: nothing waits for it.
void finishFileOperations()
{
    pf::RunLoop& loop = pf::RunLoop::main();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(int(kWorkersEndSeconds));
    auto processing = [] {
        RootNavigationController* nav = ZelvaneAppDelegate::rootNavController();
        return nav && nav->isFileProcessingInProgress();
    };
    while (std::chrono::steady_clock::now() < deadline && processing())
        if (!loop.runOnce(0.01))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int turn = 0; turn < kPostedTurnsAtEnd && loop.hasPendingTasks(); ++turn)
        loop.runOnce(0);
    endSaved();
}

// Before the window's front end goes: the workers end (no worker may run
// while the globals are destroyed, nor while the leak check looks at the
// process), what they posted last runs (a save's last post holds the screen
// it saved: the screen goes now, while what it draws with is still there)
// and the main loop lets go of what it still holds.
void endWork()
{
    if (!pf::RunLoop::main().endOfProcess(kWorkersEndSeconds))
        std::fprintf(stderr, "zelvane-app: %zu workers still running at exit\n", pf::Thread::runningCount());
    // Screens let go by that last work leave their windows' controllers.
    pf::ViewController::releaseRootsOfClosedWindows();
    pf::RunLoop::main().discardAll();
}

// Before the program returns: any thread still running is named on the
// error output, which the window checks take as a failure.
void endWorkers()
{
    pf::RunLoop::main().discardAll();
    std::string others;
    const std::string self = std::to_string(getpid());
    if (DIR* tasks = opendir("/proc/self/task"))
    {
        while (const dirent* entry = readdir(tasks))
        {
            const std::string id = entry->d_name;
            if (id == "." || id == ".." || id == self)
                continue;
            std::ifstream comm("/proc/self/task/" + id + "/comm");
            std::string name;
            std::getline(comm, name);
            others += (others.empty() ? "" : ", ") + id + " " + name;
        }
        closedir(tasks);
    }
    if (!others.empty())
        std::fprintf(stderr, "zelvane-app: threads still running at exit: %s\n", others.c_str());
}

// The suite's application in the window, until the window closes.
int runSuite(pf::Size screen, double scale, double zoom, const std::string& title, bool log, const std::string& url,
             const std::string& mail, AppInstance& instance)
{
    pf::Screen::main().configure(screen, scale);
    if (log)
    {
        ShellLog::setSink(printLine);
        pf::ViewController::setLogSink(printLine);
        // What the presentation screen tells of its edits (text editing's
        // start and end among them), as app-run prints it.
        PrezmoViewController::setEditListener(printLine);
        // The spreadsheet screen's edits and saves, as app-run prints them.
        TabulorViewController::setEditListener(printLine);
        // The word-processor screen's keyboard and bar lines, as app-run
        // prints them.
        ScribentViewController::setEditListener(printLine);
    }
    // Presentations, workbooks and documents on a tablet-sized screen open
    // in the tablet's screens (with their own navigation bars), as app-run
    // --device tablet opens them; the phone's lay out for 320 points.
    if (pf::Screen::main().idiom() == pf::Screen::Idiom::Tablet)
        ZelvaneAppDelegate::setViewerRegistrationHook([] {
            ViewerClassRegistry& registry = ViewerClassRegistry::sharedRegistry();
            if (const ViewerClass* cls = ViewerClassRegistry::classNamed("PrezmoViewController"))
                for (const char* type : {kZVMSPowerpointPresentationType, kZVMSPowerpointPresentationType1,
                                         kZVMSPowerpoint2007PresentationType, kZVMSPowerpoint2007SlideshowType})
                    registry.registerViewerClass(cls, type);
            if (const ViewerClass* cls = ViewerClassRegistry::classNamed("TabulorViewController"))
                for (const char* type : {kZVMSExcelSpreadsheetType, kZVMSExcel2007SpreadsheetType})
                    registry.registerViewerClass(cls, type);
            if (const ViewerClass* cls = ViewerClassRegistry::classNamed("ScribentViewController"))
                for (const char* type : {kZVMSWordDocType, kZVMSWord2007DocType, kZVPlainTextType})
                    registry.registerViewerClass(cls, type);
        });
    ZelvaneMain::setViewerClassDefinitions([] {
        rOza_TabulorViewController::defineViewerClass();
        TabulorViewController::defineViewerClass();
        rOza_PrezmoViewController::defineViewerClass();
        PrezmoViewController::defineViewerClass();
        rOza_ScribentViewController::defineViewerClass();
        ScribentViewController::defineViewerClass();
        ImageViewerController::defineViewerClass();
        WebBasedPreviewController::defineViewerClass();
    });
    int status = 0;
    {
        // The window opens before the shell starts any thread: SDL's start
        // may fork (the message bus's autolaunch for the input methods), and
        // a child forked while another thread holds the allocator's lock can
        // hang at its first allocation, the start waiting on it for ever.
        pf::SdlFrontEnd frontEnd;
        pf::SdlFrontEnd::Options o;
        o.zoom = zoom;
        o.title = title;
        if (log)
            o.firstFrame = [] { printLine(kFirstFrameLine); };
        std::string error;
        if (!frontEnd.open(o, error))
            return fail("cannot open a window: " + error);
        pf::Ref<ZelvaneAppDelegate> delegate = ZelvaneMain::launch();
        std::u16string url16;
        if (!url.empty() && zvplatform::utf::Utf8ToUtf16(url.data(), url.size(), url16))
            pf::Driver::openURL(url16);
        // Later launches over the same folder hand their URLs over, as
        // another program opening a document does.
        instance.listen([log](const std::string& handed) {
            std::u16string units;
            if (!zvplatform::utf::Utf8ToUtf16(handed.data(), handed.size(), units))
                return;
            if (log)
                printLine("launch: a later launch handed over its URL");
            pf::Driver::openURL(units);
        });
        if (!mail.empty())
        {
            // A document of Documents mailed as the file list would.
            RootNavigationController* nav = ZelvaneAppDelegate::rootNavController();
            MailerItem item;
            item.absolutePath = item.contentPath = pf::Paths::documents() + "/" + mail;
            zvplatform::utf::Utf8ToUtf16(mail.data(), mail.size(), item.fileName);
            item.itemURI = "/" + mail;
            const bool opened = nav && nav->mailItems({item});
            if (log)
                printLine(std::string("mail compose: ") + (opened ? "YES" : "NO"));
        }
        frontEnd.run();
        // A program that is ending takes no document: a later launch waits
        // for its end and starts.
        instance.stop();
        hurryTheEndOnSignals();
        finishFileOperations();
        // The open document's custody ends with the process, before the
        // repositories it refers to go (as app-run ends a process).
        if (RootNavigationController* nav = ZelvaneAppDelegate::rootNavController())
            nav->endWithProcess();
        ZelvaneMain::endScope();
        delegate.reset();
        // The window has gone: its controllers (the open document's screen
        // among them, with its workers) go now, not with the globals.
        pf::ViewController::releaseRootsOfClosedWindows();
        endWork();
    }
    endWorkers();
    std::fflush(stdout);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    std::string scriptPath, url, mail, title = "Zelvane";
    pf::Size screen{320, 480};
    double scale = 0, zoom = 1; // scale 0: from the display's density
    bool log = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--help" || a == "-h")
        {
            std::printf("%s\n\n%s", kUsage, kHelp);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : fail("cannot write the help text");
        }
        if (a == "--log")
            log = true;
        else if (a == "--script" && hasValue)
            scriptPath = argv[++i];
        else if (a == "--url" && hasValue)
        {
            url = argv[++i];
            std::u16string units;
            if (!zvplatform::utf::Utf8ToUtf16(url.data(), url.size(), units))
                return fail("--url takes UTF-8 text");
        }
        else if (a == "--mail" && hasValue)
        {
            mail = argv[++i];
            if (mail.empty() || mail[0] == '/' || mail.find("..") != std::string::npos)
                return fail("--mail takes a document of Documents");
        }
        else if (a == "--title" && hasValue)
            title = argv[++i];
        else if (a == "--scale" && hasValue)
        {
            const std::string v = argv[++i];
            if (v != "1" && v != "2")
                return fail("--scale takes 1 or 2");
            scale = v == "1" ? 1 : 2;
        }
        else if (a == "--zoom" && hasValue)
        {
            if (!parseNumber(argv[++i], 0.25, 4, zoom))
                return fail("--zoom takes a number from 0.25 to 4");
        }
        else if (a == "--screen" && hasValue)
        {
            const std::string v = argv[++i];
            const size_t x = v.find('x');
            if (v == "phone")
                screen = pf::Size{320, 480};
            else if (v == "tablet")
                screen = pf::Size{768, 1024};
            else if (x == std::string::npos || !parseNumber(v.substr(0, x).c_str(), 1, 4096, screen.w) ||
                     !parseNumber(v.substr(x + 1).c_str(), 1, 4096, screen.h))
                return fail("--screen takes phone, tablet or WxH (1 to 4096 points)");
        }
        else
            return fail(kUsage);
    }
    // The user's locale, read once: the screens and the engine follow it.
    const std::string locale = pf::Locale::launchSetting();
    if (!locale.empty())
        ORX::TB_Engine::SetDefaultLocale(locale.c_str());
    // Without --scale, a high-density display (two drawable pixels per
    // window point) gets the screen at scale 2, any other at scale 1.
    if (scale == 0)
        scale = pf::SdlWindowGeometry::scaleForDensity(pf::SdlFrontEnd::displayDensity());
    if (scriptPath.empty())
    {
        std::string folder;
        try
        {
            folder = pf::Paths::root();
        }
        catch (const std::exception&)
        {
            return fail("cannot make the application folder");
        }
        // Lives past the suite's end: the run loop lets go of what it gave
        // the loop before it goes.
        AppInstance instance;
        switch (instance.claim(folder, url))
        {
        case AppInstance::Start::Failed: return fail(instance.error());
        case AppInstance::Start::HandedOver:
        {
            std::string message = "zelvane-app: the application is already running over " + folder;
            if (!url.empty())
                message += "; the URL was handed to it" +
                           (instance.error().empty() ? std::string() : " (" + instance.error() + ")");
            std::fprintf(stderr, "%s\n", message.c_str());
            return 0;
        }
        case AppInstance::Start::First:
            if (!instance.error().empty())
                std::fprintf(stderr, "zelvane-app: %s\n", instance.error().c_str());
            break;
        }
        return runSuite(screen, scale, zoom, title, log, url, mail, instance);
    }
    std::ifstream in(scriptPath, std::ios::binary);
    if (!in)
        return fail(scriptPath + ": cannot read");
    std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (script.size() > (16u << 20))
        return fail(scriptPath + ": larger than 16 MiB");

    pf::Screen::main().configure(screen, scale);
    int status = 0;
    {
        zelvane::UiScene scene;
        if (log)
            scene.setLogSink([](const std::string& line) {
                std::fputs(line.c_str(), stdout);
                std::fputc('\n', stdout);
                std::fflush(stdout);
            });
        zelvane::UiScriptOptions options;
        const size_t slash = scriptPath.rfind('/');
        options.baseFolder = slash == std::string::npos ? "." : scriptPath.substr(0, slash);
        std::string printed;
        try
        {
            scene.run(script, options, printed);
        }
        catch (const zelvane::UiScriptError& e)
        {
            std::fputs(printed.c_str(), stdout);
            std::fflush(stdout);
            return fail(scriptPath + ":" + std::to_string(e.line) + ": " + e.what());
        }
        std::fputs(printed.c_str(), stdout);
        std::fflush(stdout);
        pf::SdlFrontEnd frontEnd;
        pf::SdlFrontEnd::Options o;
        o.zoom = zoom;
        o.title = title;
        if (log)
            o.firstFrame = [] { printLine(kFirstFrameLine); };
        std::string error;
        if (!frontEnd.open(o, error))
            status = fail("cannot open a window: " + error);
        else
            frontEnd.run();
        endWork();
    }
    endWorkers();
    std::fflush(stdout);
    return status;
}

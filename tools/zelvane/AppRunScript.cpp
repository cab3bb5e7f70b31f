/*
 * Plays a text script against the application and reports what happens, line by line, to a sink.
 * The constructor sets process-wide hooks and builds the command helpers. run() splits each line
 * into words for Impl::command(), which acts through pf::Driver or offers the line to the helpers
 * in turn; Impl::afterCommand() then settles background work and carries out an end or crash that
 * a callback has flagged. One script can launch and end the application several times: its stores
 * and delegate go, while the files and the helpers stay. The destructor ends a running application
 * before it takes the hooks away.
 */
#include "tools/zelvane/AppRunScript.h"

#include "apps/kit/base/ZVSharedRes.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ApplicationPasscode.h"
#include "apps/shell/app/FirstRunSupervisor.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellScope.h"
#include "apps/shell/app/ViewerClassRegistry.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/ZelvaneMain.h"
#include "apps/shell/helpers/DeviceIdentity.h"
#include "apps/shell/helpers/ZVNetworkIndicator.h"
#include "apps/wifi-server/front/HTTPWebDavServerReceptionist.h"
#include "apps/shell/helpers/NetworkAvailability.h"
#include "apps/shell/neighbours/RVServer.h"
#include "apps/shell/models/RegistrationManager.h"
#include "apps/shell/neighbours/StorageServices.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/runtime/PfFreeMemory.h"
#include "platform/controllers/PfSystemSound.h"
#include "platform/controllers/PfViewController.h"
#include "platform/controls/PfAlertView.h"
#include "platform/controls/PfButton.h"
#include "platform/foundation/Utf.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfValue.h"
#include "platform/store/PfPasteboard.h"
#include "platform/store/PfPaths.h"
#include "platform/store/PfSecretStore.h"
#include "platform/store/PfUserDefaults.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfResponder.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/AppRunAccountScreens.h"
#include "tools/zelvane/AppRunAccounts.h"
#include "tools/zelvane/AppRunBrowser.h"
#include "tools/zelvane/AppRunCopy.h"
#include "tools/zelvane/AppRunCustody.h"
#include "tools/zelvane/AppRunFileList.h"
#include "tools/zelvane/AppRunAttachments.h"
#include "tools/zelvane/AppRunFileOps.h"
#include "tools/zelvane/AppRunMail.h"
#include "tools/zelvane/AppRunNavigation.h"
#include "tools/zelvane/AppRunPhotos.h"
#include "tools/zelvane/AppRunPicker.h"
#include "tools/zelvane/AppRunPreviews.h"
#include "tools/zelvane/AppRunSearch.h"
#include "tools/zelvane/AppRunSources.h"
#include "tools/zelvane/AppRunViewers.h"
#include "apps/shell/viewers/ImageViewerController.h"
#include "apps/shell/viewers/WebBasedPreviewController.h"
#include "tools/zelvane/AppRunSheet.h"
#include "tools/zelvane/AppRunWordProcessor.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/presentation/gui/screen/rOza_PrezmoViewController.h"
#include "apps/spreadsheet/screen/rOza_TabulorViewController.h"
#include "tools/zelvane/AppRunPresentation.h"
#include "apps/wordprocessor/screen/rOza_ScribentViewController.h"
#include "tools/zelvane/AppRunScreens.h"
#include "tools/zelvane/UiScriptLine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

namespace zelvane {

namespace {



// One log word for a stored value. Data, arrays and dictionaries print only their size and dates
// only their kind, which keeps each value on one line and the log the same from run to run.
std::string describeValue(const pf::Value& v)
{
    // There is no default case, so a compiler that checks enum switches can point here when a kind
    // is added. The "?" below answers for a value outside the enum.
    switch (v.kind())
    {
    case pf::Value::Kind::Null: return "null";
    case pf::Value::Kind::Bool: return v.toBool() ? "YES" : "NO";
    case pf::Value::Kind::Integer: return std::to_string(v.toInt());
    case pf::Value::Kind::Real: return scriptNumber(v.toReal());
    case pf::Value::Kind::String: return scriptQuoted(v.string());
    case pf::Value::Kind::Data: return "<" + std::to_string(v.bytes().size()) + " bytes>";
    case pf::Value::Kind::Date: return "<date>";
    case pf::Value::Kind::Array: return "<array of " + std::to_string(v.array().size()) + ">";
    case pf::Value::Kind::Dictionary: return "<dictionary of " + std::to_string(v.dictionary().size()) + ">";
    }
    return "?";
}

// Collects every shown panel (alert or sheet) of the windows, topmost last.
void findPanels(pf::View& view, std::vector<pf::ModalPanel*>& out)
{
    // A panel goes into the list before its own subviews are searched, and subviews are taken in
    // their order, so whatever lies further in or later in the order ends up nearer the back.
    // pressButton() relies on this when it takes the last entry.
    if (auto* panel = dynamic_cast<pf::ModalPanel*>(&view))
        if (panel->isVisible())
            out.push_back(panel);
    for (const auto& sub : view.subviews())
        findPanels(*sub, out);
}

} // namespace

// The script's state and the simulated process in one object. It derives from ScriptLine, so
// command() reads its words with next(), text(), integer() and the like, and passes itself to the
// helpers, which go on reading the same line from the same position.
struct AppRunScript::Impl : ScriptLine
{
    std::string home;
    std::string out;
    // Receives each line of the log. say() drops the line when no sink was given, so callers need
    // not check.
    std::function<void(const std::string&)> sink;
    UiScriptOptions scriptOptions;

    // The running process: its stores and its delegate.
    std::unique_ptr<pf::UserDefaults> defaults;
    std::unique_ptr<pf::SecretStore> secrets;
    // Built with references to both stores, hence declared after them and reset before them in
    // end().
    std::unique_ptr<ShellScope> scope;
    pf::Ref<ZelvaneAppDelegate> delegate;
    // The helpers from here on belong to the script and not to the process: the constructor makes
    // them once and they serve every launch. Those that hold something of the running application
    // are told through processEnded().
    std::unique_ptr<AppRunCustody> custody;
    std::unique_ptr<AppRunNavigation> navigation;
    std::unique_ptr<AppRunMail> mail;
    std::unique_ptr<AppRunAttachments> attachments;
    std::unique_ptr<AppRunFileList> fileList;
    std::unique_ptr<AppRunFileOps> fileOps;
    std::unique_ptr<AppRunViewers> viewers;
    std::unique_ptr<AppRunCopy> copy;
    std::unique_ptr<AppRunSheet> sheet;
    std::unique_ptr<AppRunPresentation> prez;
    std::unique_ptr<AppRunWordProcessor> wp;
    std::unique_ptr<AppRunScreens> screens;
    std::unique_ptr<AppRunBrowser> browser;
    std::unique_ptr<AppRunAccounts> accounts;
    std::unique_ptr<AppRunAccountScreens> accountScreens;
    std::unique_ptr<AppRunPreviews> previews;
    std::unique_ptr<AppRunPhotos> photos;
    std::unique_ptr<AppRunPicker> picker;
    std::unique_ptr<AppRunSources> sources;
    std::unique_ptr<AppRunSearch> search;
    // Set by the process-end handler, from inside application code. afterCommand() acts on it once
    // the command has returned, so the delegate isn't destroyed while its own callback is still on
    // the stack.
    bool endRequested = false;
    // A preview handler ended the process as a crash would.
    bool crashRequested = false;
    int endStatus = 0;
    bool tablet = false;

    // The delegate is the only mark of a live process. The stores exist for the same span, so a
    // command that uses defaults directly has to check this first or open a store of its own.
    bool running() const { return delegate != nullptr; }

    void say(const std::string& line)
    {
        if (sink)
            sink(line);
    }

    // Brings up a new process over the files that are already there. The stores and the scope must
    // exist before launch(). The caller makes sure that nothing is running.
    void start()
    {
        const std::string preferences = pf::Paths::preferences();
        const std::string keychain = pf::Paths::keychain();
        defaults = std::make_unique<pf::UserDefaults>(preferences + "/defaults.zva");
        secrets = std::make_unique<pf::SecretStore>(keychain + "/items.zvk", keychain + "/store.key");
        scope = std::make_unique<ShellScope>(*defaults, *secrets);
        say("process: start");
        // Cleared before the launch and not after it: if the application asks to end while it
        // launches, the request must survive until afterCommand().
        endRequested = false;
        delegate = ZelvaneMain::launch();
        // The launch's turn of the main loop ends (its pending writes done).
        pf::Driver::runUntilIdle();
    }

    // The process ends: no callback of the application runs; its windows,
    // singletons and stores go, the files stay.
    void end(const std::string& how)
    {
        // Makes a second end harmless. The destructor calls this unconditionally, and a request
        // flagged during "app terminate" finds the process already gone when afterCommand() gets
        // to it.
        if (!running())
            return;
        // A panel on screen (an alert, a sheet) and its window hold each
        // other until it is dismissed: it goes with the process, unanswered.
        std::vector<pf::Ref<pf::Object>> panels;
        // The panels are gathered as owning references first and dismissed in a second loop.
        // Dismissing can release a panel or change the windows, which would upset a walk that is
        // still going through pf::Window::windows().
        for (pf::Window* w : pf::Window::windows())
            if (auto* panel = dynamic_cast<pf::ModalPanel*>(w->modalResponder()))
                if (panel->isVisible())
                    panels.push_back(panel->weak_from_this().lock());
        for (const pf::Ref<pf::Object>& panel : panels)
            if (panel)
                static_cast<pf::ModalPanel&>(*panel).dismissWithoutDelegateCall(false);
        // Windows are hidden while the delegate and the stores still exist, so whatever hiding
        // sets off can still reach them.
        for (pf::Window* w : pf::Window::windows())
            w->setHidden(true);
        // The helpers let go of the application's objects before the scope and the delegate are
        // torn down.
        custody->processEnded();
        navigation->processEnded();
        copy->processEnded();
        browser->processEnded();
        accounts->processEnded();
        accountScreens->processEnded();
        previews->processEnded();
        photos->processEnded();
        search->processEnded();
        picker->processEnded();
        ZelvaneMain::endScope();
        // From here running() is false. The scope goes next because it was built on the two
        // stores, and only then the stores themselves; resetting a store first would leave the
        // scope with a dangling reference.
        delegate.reset();
        scope.reset();
        secrets.reset();
        defaults.reset();
        say("process: " + how);
    }

    void afterCommand()
    {
        // A viewer's load, save or edit on its own thread ends before the
        // next line, so that every run prints the same log.
        if (running())
        {
            // Settling comes before the two flags are looked at, so an end that late work asks for
            // is still carried out after this command and not after the next one.
            AppRunSheet::settle();
            AppRunPresentation::settle();
            AppRunWordProcessor::settle();
            AppRunAccountScreens::settle();
        }
        // A crash outranks an ordinary end. Both flags are cleared together, so when a command
        // raised both, the log says only "crashed" and no second end follows.
        if (crashRequested)
        {
            crashRequested = endRequested = false;
            end("crashed");
        }
        if (endRequested)
        {
            endRequested = false;
            end("ended, status " + std::to_string(endStatus));
        }
    }

    void needRunning(const char* what)
    {
        // error() doesn't return to its caller; the code here and in the commands below counts on
        // that and has no return after it.
        if (!running())
            error(std::string(what) + " needs a running application (launch first)");
    }

    // A path word, bare or in quotes.
    std::string pathWord()
    {
        // The opening quote is still part of the word, which is how a quoted path is told from a
        // bare one. Quotes are needed for a path with spaces, as a bare word ends at the first
        // one.
        if (more() && !words[pos].empty() && words[pos][0] == '"')
            return shell_text::utf8(text());
        return next("path");
    }

    // A path inside the application root: relative, without "..".
    std::string homePath(const std::string& relative)
    {
        // Refuses the empty path and an absolute one. Every accepted path therefore starts with
        // home and a slash, which the commands use when they cut that prefix off for the log.
        if (relative.empty() || relative[0] == '/')
            error("'" + relative + "': give a path inside the application root");
        // Compares whole parts between slashes, so "docs/../x" is refused while "docs/a..b" passes
        // as an ordinary name.
        std::stringstream parts(relative);
        std::string part;
        while (std::getline(parts, part, '/'))
            if (part == "..")
                error("'" + relative + "': give a path inside the application root");
        return home + "/" + relative;
    }

    void listFolder(const std::string& relative)
    {
        namespace fs = std::filesystem;
        // "." is the one way to name the root itself, since homePath() refuses an empty path.
        const std::string path = relative == "." ? home : homePath(relative);
        std::error_code ec;
        if (!fs::is_directory(path, ec))
        {
            say("ls " + relative + ": no folder");
            return;
        }
        // Lines are collected and sorted because a directory iterator gives its entries in no
        // particular order, and the log must not depend on the file system.
        std::vector<std::string> lines;
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        {
            std::error_code e2;
            const std::string name = it->path().filename().string();
            // Links are tested first: is_directory() and file_size() follow a link, so a link to a
            // folder would otherwise be listed as the folder.
            if (it->is_symlink(e2))
                lines.push_back(name + " -> link");
            else if (it->is_directory(e2))
                lines.push_back(name + "/");
            else
                lines.push_back(name + " " + std::to_string(it->file_size(e2)));
        }
        std::sort(lines.begin(), lines.end());
        say("ls " + relative + ": " + std::to_string(lines.size()) + " entries");
        for (const std::string& l : lines)
            say("  " + l);
    }

    // Finds the button by its title and then taps the screen at the button's middle instead of
    // calling its action. The tap takes the normal touch path, so a button that is covered or
    // disabled behaves as it would under a finger.
    void pressButton(const std::u16string& title)
    {
        std::vector<pf::ModalPanel*> panels;
        for (pf::Window* w : pf::Window::windows())
            findPanels(*w, panels);
        if (panels.empty())
            error("no alert or sheet is shown");
        // The last panel found counts as the topmost, and only its buttons are searched. A title
        // that exists only on a panel further down is an error.
        pf::ModalPanel& panel = *panels.back();
        // The bound is the smaller of the two counts, so an index is valid both for the titles and
        // for the button views. With two equal titles the first one is pressed.
        for (int i = 0; i < panel.numberOfButtons() && i < int(panel.buttons().size()); ++i)
            if (panel.buttonTitleAtIndex(i) == title)
            {
                pf::Button& button = *panel.buttons()[size_t(i)];
                const pg::Rect b = button.bounds();
                // The conversion to a null view gives window coordinates, and the window's origin
                // is added to reach the screen. A 100 by 44 button with its bounds at 0,0 is
                // tapped at 50,22 inside itself; if that point lies at 60,222 in a window placed
                // at 0,20, the tap goes to 60,242.
                const pg::Point inWindow = button.convertPointToView(pg::Point{b.x + b.w / 2, b.y + b.h / 2}, nullptr);
                pf::Window* window = button.window();
                const pg::Point onScreen =
                    window ? pg::Point{inWindow.x + window->frame().x, inWindow.y + window->frame().y} : inWindow;
                // Logged before the tap, so that whatever the press prints follows it. The
                // function returns straight after the tap, since the press may have dismissed the
                // panel and its references can't be used again.
                say("press: " + scriptQuoted(title));
                pf::Driver::tap(onScreen, 1);
                return;
            }
        error("the shown panel has no button " + scriptQuoted(title));
    }

    // Reads one command word and carries it out. A branch takes just the words it knows, and the
    // check near the end refuses what is left over. That check comes after the action, so a line
    // with a surplus word has already had its effect when the error is raised.
    void command()
    {
        const std::string cmd = next("command");
        if (cmd == "launch")
        {
            std::u16string url;
            // The address is read before the process starts, so a malformed one stops the line
            // without a launch. It is opened once the launch has run until idle, as a separate
            // step.
            if (more())
                url = text();
            if (running())
                error("the application is running (kill it first)");
            start();
            if (!url.empty())
                pf::Driver::openURL(url);
        }
        else if (cmd == "url")
        {
            const std::u16string url = text();
            // Unlike "launch", this works in both states: it starts the application if need be and
            // otherwise hands the address to the one that is running.
            if (!running())
                start();
            pf::Driver::openURL(url);
        }
        else if (cmd == "kill")
        {
            needRunning("kill");
            end("killed");
        }
        else if (cmd == "press")
        {
            needRunning("press");
            pressButton(text());
        }
        else if (cmd == "status-bar")
        {
            needRunning("status-bar");
            const int height = integer("height", 0, 100);
            pf::NotificationCenter& nc = pf::NotificationCenter::defaultCenter();
            // The will-change notification names the new frame.
            pf::Value::Dictionary next;
            // The local dictionary hides ScriptLine::next() in this branch, so the height has to
            // be read before it is declared. A height of 40 on a 320 point wide screen gives the
            // frame 0, 0, 320, 40.
            next[pf::ApplicationStatusBarFrameUserInfoKey] =
                pf::valueWithRect(pg::Rect{0, 0, pf::Screen::main().bounds().w, double(height)});
            // The order matters to observers: during the first notification the old height is
            // still in force and the new one is found only in the dictionary. By the second one
            // the height has changed, and that notification carries no dictionary.
            nc.post(pf::ApplicationWillChangeStatusBarFrameNotification, &pf::Application::shared(), next);
            ZelvaneAppDelegate::setStatusBarHeight(height);
            say("status bar: height " + std::to_string(height));
            nc.post(pf::ApplicationDidChangeStatusBarFrameNotification, &pf::Application::shared());
            pf::Driver::runUntilIdle();
        }
        else if (cmd == "snapshot")
        {
            const std::string name = this->name("snapshot name");
            if (out.empty())
                error("snapshot needs --out DIR");
            // The name becomes part of a file path, so a slash or a dot is refused; the picture
            // lands directly in the output folder, and the ".png" is added below.
            for (char c : name)
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
                    error("snapshot names are letters, digits, '-' and '_'");
            // snapshot NAME screen N: screen N's own picture (1, the
            // external one, at its scale).
            const pf::Screen* shown = &pf::Screen::main();
            // 0 stands for the main screen, whether it was left out or written as "screen 0". In
            // both cases savePng() gets a null screen and the log names none.
            int index = 0;
            if (accept("screen"))
            {
                index = integer("screen index", 0, 8);
                const std::vector<pf::Screen*> screens = pf::Screen::screens();
                // The index counts from 0, so with two screens connected 1 is the highest that
                // passes.
                if (size_t(index) >= screens.size())
                    error("no screen " + std::to_string(index) + " (" + std::to_string(screens.size()) +
                          " connected)");
                shown = screens[size_t(index)];
            }
            ORX::SaveFailure failure;
            if (!pf::Driver::savePng(out + "/" + name + ".png", shown->scale(), &failure, index ? shown : nullptr))
                error("cannot write " + out + "/" + name + ".png");
            say("snapshot: " + name + (index ? " screen " + std::to_string(index) : std::string()));
        }
        else if (cmd == "defaults")
        {
            std::string key;
            if (more())
                key = next("key");
            // Without a process the file is opened by a temporary store that lives until the end
            // of this branch. With one, the live store is asked, so that values not yet written to
            // the file are seen too.
            std::unique_ptr<pf::UserDefaults> reader;
            pf::UserDefaults* d = defaults.get();
            if (!d)
            {
                reader = std::make_unique<pf::UserDefaults>(pf::Paths::preferences() + "/defaults.zva");
                d = reader.get();
            }
            if (!key.empty())
                say("defaults " + key + " = " + describeValue(d->objectForKey(shell_text::utf16(key))));
            else
            {
                const pf::Value::Dictionary all = d->dictionaryRepresentation();
                say("defaults: " + std::to_string(all.size()) + " keys");
                for (const auto& entry : all)
                    say("  " + shell_text::utf8(entry.first) + " = " + describeValue(entry.second));
            }
        }
        else if (cmd == "set-default")
        {
            // What a settings screen stores: yes|no, a whole number or a text.
            const std::string key = next("key");
            pf::Value value;
            // Quotes decide the type: "12" in quotes is stored as text, a bare 12 as an integer, a
            // bare yes as a boolean and "yes" in quotes as text.
            if (more() && !words[pos].empty() && words[pos][0] == '"')
                value = pf::Value(text());
            else if (accept("bytes"))
            {
                // Data of that many bytes (a pattern), as a program might
                // leave there.
                const int n = integer("byte count", 0, 64 << 20);
                std::vector<uint8_t> data(static_cast<size_t>(n));
                // The bytes follow from their index alone, so every run stores the same data. The
                // conversion to uint8_t keeps the low eight bits: the first three are 7, 138 and
                // 13, the last from 2 * 131 + 7 = 269 less 256.
                for (size_t i = 0; i < data.size(); ++i)
                    data[i] = uint8_t(i * 131 + 7);
                value = pf::Value::data(std::move(data));
            }
            else
            {
                const std::string w = next("value");
                if (w == "yes" || w == "no")
                    value = pf::Value(w == "yes");
                else
                {
                    char* end = nullptr;
                    const long long n = std::strtoll(w.c_str(), &end, 10);
                    // strtoll() stops at the first character that isn't part of the number. Asking
                    // that it stopped at the end of the word refuses "12x" and "1.5" instead of
                    // storing 12 and 1.
                    if (w.empty() || !end || *end)
                        error("set-default takes yes, no, a whole number or a text, not '" + w + "'");
                    value = pf::Value(int64_t(n));
                }
            }
            std::unique_ptr<pf::UserDefaults> writer;
            pf::UserDefaults* d = defaults.get();
            if (!d)
            {
                writer = std::make_unique<pf::UserDefaults>(pf::Paths::preferences() + "/defaults.zva");
                d = writer.get();
            }
            d->setObject(value, shell_text::utf16(key));
            // Writes the value out now. The temporary store goes at the end of this branch, and a
            // later launch opens its own store on the same file.
            d->synchronize();
            say("defaults " + key + " = " + describeValue(value));
        }
        else if (cmd == "ls")
            listFolder(pathWord());
        else if (cmd == "resident")
        {
            // What the process holds now: its resident set and its heap in use.
            const auto mb = [](uint64_t bytes) {
                // One decimal in units of 1024 * 1024 bytes, so 1572864 bytes print as "1.5".
                char text[32];
                std::snprintf(text, sizeof text, "%.1f", double(bytes) / (1024.0 * 1024.0));
                return std::string(text);
            };
            say("resident: " + mb(pf::FreeMemory::residentBytes()) + " MB, heap in use " +
                mb(pf::FreeMemory::heapBytesInUse()) + " MB" +
                (pf::FreeMemory::heapIsTheAddressCheckers() ? " (address checker)" : ""));
        }
        else if (cmd == "set-version")
        {
            // The override is a static setting and doesn't belong to the process; the destructor
            // takes it back. The line below prints what versionString() now answers and not the
            // word that was given.
            ShellScope::setVersionOverride(shell_text::utf16(next("version")));
            say("bundle version: " + shell_text::utf8(ShellScope::versionString()));
        }
        else if (cmd == "set-system-version")
        {
            ShellScope::setSystemVersionOverride(shell_text::utf16(next("version")));
            say("system version: " + shell_text::utf8(ShellScope::systemVersion()));
        }
        else if (cmd == "write")
        {
            const std::string path = homePath(pathWord());
            const std::string content = shell_text::utf8(text());
            // Creates the folders above the file, so a script can write into a folder that doesn't
            // exist yet.
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            if (!ORX::saveBeside(path, [&](FILE* f) {
                    return std::fwrite(content.data(), 1, content.size(), f) == content.size();
                }))
                error("cannot write " + path);
            // Cuts the root and its slash off the front. With home "/tmp/app", which is 8
            // characters, "/tmp/app/docs/a.txt" is logged from position 9 as "docs/a.txt", and the
            // log doesn't depend on where the root lies.
            say("write: " + path.substr(home.size() + 1) + " " + std::to_string(content.size()) + " bytes");
        }
        else if (cmd == "overwrite")
        {
            // Another program writing into the file itself (a shell's
            // redirection): the same file, truncated, with the text.
            const std::string path = homePath(pathWord());
            const std::string content = shell_text::utf8(text());
            // "r+b" opens an existing file without creating one, so overwriting a missing file is
            // an error. It doesn't truncate either, which is why ftruncate() empties the file
            // before the write at position 0.
            std::FILE* f = std::fopen(path.c_str(), "r+b");
            const bool ok = f && ::ftruncate(fileno(f), 0) == 0 &&
                            std::fwrite(content.data(), 1, content.size(), f) == content.size();
            // fclose() comes before ok in this test so that an opened file is closed even after a
            // failed write. Its result counts as well, because buffered bytes may reach the disk
            // only then and fail there.
            if (!f || std::fclose(f) != 0 || !ok)
                error("cannot overwrite " + path);
            say("overwrite: " + path.substr(home.size() + 1) + " " + std::to_string(content.size()) + " bytes");
        }
        else if (cmd == "replace")
        {
            // Another program's save over the file: a copy of FROM made
            // beside it and renamed over it (a new file at the name).
            const std::string path = homePath(pathWord());
            // The file being replaced comes first and the source second, the reverse of "cp"
            // below.
            const std::string from = homePath(pathWord());
            std::ifstream in(from, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Reading through the buffer iterators doesn't set the stream's end flag, so after a
            // normal read the stream is still good. A file that couldn't be opened has only its
            // fail flag set and ends up here.
            if (!in.good() && !in.eof())
                error("cannot read " + from);
            if (!ORX::saveBeside(path, [&](FILE* f) { return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size(); }))
                error("cannot replace " + path);
            say("replace: " + path.substr(home.size() + 1) + " with " + from.substr(home.size() + 1));
        }
        else if (cmd == "cp")
        {
            // Another program's copy over the file, as cp makes it: FROM's
            // bytes written into the file itself (the same file, truncated).
            const std::string from = homePath(pathWord());
            const std::string path = homePath(pathWord());
            std::ifstream in(from, std::ios::binary);
            // The source is read in full before the target is opened, because opening with "w"
            // empties the target at once. Even a file copied onto itself keeps its bytes this way.
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!in.good() && !in.eof())
                error("cannot read " + from);
            std::FILE* f = std::fopen(path.c_str(), "wbe");
            const bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
            if (!f || std::fclose(f) != 0 || !ok)
                error("cannot copy over " + path);
            say("cp: " + from.substr(home.size() + 1) + " over " + path.substr(home.size() + 1));
        }
        else if (cmd == "rm")
        {
            // Another program removing the file.
            const std::string path = homePath(pathWord());
            // unlink() takes away a name and follows no link: for a link, the link goes and its
            // target stays. A missing file is an error.
            if (::unlink(path.c_str()) != 0)
                error("cannot remove " + path);
            say("rm: " + path.substr(home.size() + 1));
        }
        else if (cmd == "network")
        {
            const std::string kind = next("network");
            if (kind == "wifi")
            {
                // Without an address: the chosen interface's own.
                const std::string address = more() ? next("address") : DeviceIdentity::localWifiAddress();
                // The address goes along only for Wi-Fi; the two other states are set without one.
                // The override lasts until the destructor clears it.
                NetworkAvailability::setStatus(NetworkAvailability::ReachableViaWiFi, address);
            }
            else if (kind == "lan")
                NetworkAvailability::setStatus(NetworkAvailability::ReachableViaNetwork);
            else if (kind == "none")
                NetworkAvailability::setStatus(NetworkAvailability::NotReachable);
            else
                error("network wifi [ADDRESS], lan or none, not '" + kind + "'");
            say("network: status " + std::to_string(int(NetworkAvailability::status())));
        }
        else if (cmd == "passcode")
        {
            // What the settings screen does when the user sets a code.
            const std::u16string code = text();
            // The check protects defaults, which is null without a process and is used two lines
            // further on.
            if (!running())
                error("passcode needs a running application (launch first)");
            ApplicationPasscode::setPasscode(code);
            defaults->synchronize();
            say(code.empty() ? "passcode: removed" : "passcode: set");
        }
        else if (cmd == "tap")
        {
            const pg::Point p = point();
            int count = 1;
            if (accept("count"))
                count = integer("count", 1, 10);
            pf::Driver::tap(p, count);
        }
        else if (cmd == "touch")
        {
            // One finger's step, as ui-snapshot's touch lines: a hold
            // between them is a tick.
            const int phase = choice("touch phase", {"down", "move", "up", "cancel"});
            const int f = integer("finger", 0, 9);
            const pg::Point p = point();
            const bool down = pf::Application::shared().isFingerDown(f);
            // A finger goes down only when it is up, and does anything else only when it is down.
            // "touch down 0 ..." twice in a row fails on the second line, and so does a "move"
            // with no "down" before it.
            if (phase == 0 ? down : !down)
                error(phase == 0 ? "finger " + std::to_string(f) + " is already down"
                                 : "finger " + std::to_string(f) + " is not down");
            if (phase == 0)
                pf::Driver::touchDown(f, p);
            else if (phase == 1)
                pf::Driver::touchMove(f, p);
            else if (phase == 2)
                pf::Driver::touchUp(f, p);
            else
                pf::Driver::touchCancel(f, p);
        }
        else if (cmd == "drag" || cmd == "pinch")
        {
            const pg::Point a = point();
            pg::Point b{0, 0};
            double s0 = 0, s1 = 0;
            if (cmd == "drag")
                b = point();
            else
                s0 = side("span"), s1 = side("span");
            int steps = 10;
            double time = 0;
            // The options may come in either order or not at all; if one is repeated, the last
            // value holds. By default the gesture takes 10 steps and no time.
            while (more())
            {
                const std::string w = next("option");
                if (w == "steps")
                    steps = integer("steps", 1, 1000);
                else if (w == "time")
                    time = seconds("time");
                else
                    error("unknown " + cmd + " option '" + w + "'");
            }
            if (cmd == "drag")
                pf::Driver::drag(a, b, steps, time);
            else
                pf::Driver::pinch(a, s0, s1, steps, time);
        }
        else if (cmd == "key")
        {
            const std::string n = next("key name");
            unsigned modifiers = 0;
            // Modifiers are collected as bits, so their order and a repetition make no difference:
            // "key a ctrl shift" equals "key a shift ctrl ctrl".
            while (more())
            {
                const std::string w = next("modifier");
                if (w == "ctrl")
                    modifiers |= pf::KeyModifierControl;
                else if (w == "shift")
                    modifiers |= pf::KeyModifierShift;
                else if (w == "alt")
                    modifiers |= pf::KeyModifierAlt;
                else
                    error("unknown modifier '" + w + "'");
            }
            pf::Driver::key(n, modifiers);
        }
        else if (cmd == "wheel")
        {
            // The desktop's wheel at a point: lines to the right and down.
            const pg::Point p = point();
            const double dx = number("lines across"), dy = number("lines down");
            pf::Driver::scrollWheel(p, dx, dy);
        }
        else if (cmd == "type")
        {
            const std::u16string t = text();
            for (size_t i = 0; i < t.size();)
            {
                // Sends one character at a time, as typing does, and keeps a surrogate pair
                // together. U+1F600 is the two units D83D DE00 and goes out as one text of length
                // 2; split in half, neither part would be a character. A high surrogate at the
                // very end goes alone, so the index never passes the end.
                const size_t n = t[i] >= 0xD800 && t[i] < 0xDC00 && i + 1 < t.size() ? 2 : 1;
                pf::Driver::text(t.substr(i, n));
                i += n;
            }
        }
        else if (cmd == "mark")
        {
            // Text being composed by an input method, with its selection.
            const std::u16string t = text();
            const int start = integer("selection start", 0, 100000);
            const int length = integer("selection length", 0, 100000);
            // Start and length count UTF-16 units. For the text "abc", 1 and 2 select "bc" and 3
            // and 0 put the caret at the end, while 2 and 2 reach one unit too far and are
            // refused.
            if (size_t(start) + size_t(length) > t.size())
                error("the selection leaves the marked text");
            pf::Driver::markedText(t, size_t(start), size_t(length));
        }
        else if (cmd == "unmark")
            pf::Driver::unmarkText();
        else if (cmd == "pasteboard")
            // What another program copied: the desktop clipboard's text, as
            // the window takes it (it replaces our own items).
            pf::Pasteboard::general().setString(text());
        else if (cmd == "tick")
            pf::Driver::advance(seconds("seconds"));
        else if (cmd == "shake")
        {
            needRunning("shake");
            // Logged first, so that anything the shake prints comes after it.
            say("shake");
            pf::Driver::shake();
        }
        else if (cmd == "app")
        {
            const int w = choice("application event",
                                 {"resign", "background", "foreground", "active", "terminate", "memory"});
            // Indices follow the word list above. A memory warning (5) is delivered even without a
            // running application, and "terminate" (4) makes the same check in its own case under
            // its fuller name.
            if (w != 5 && w != 4)
                needRunning("app");
            switch (w)
            {
            case 0: pf::Driver::resignActive(); break;
            case 1: pf::Driver::enterBackground(); break;
            case 2:
                // Coming back is two steps, foreground and then active. "app active" alone gives
                // only the second, for an application that had resigned without going to the
                // background.
                pf::Driver::enterForeground();
                pf::Driver::becomeActive();
                break;
            case 3: pf::Driver::becomeActive(); break;
            case 4:
                needRunning("app terminate");
                pf::Driver::terminate();
                // The end's autosave finishes and reports to the shell before
                // the process ends, as the window's end waits for it.
                AppRunSheet::settle();
                AppRunPresentation::settle();
                AppRunWordProcessor::settle();
                end("terminated");
                break;
            case 5: pf::Driver::memoryWarning(); break;
            }
        }
        else if (cmd == "rotate")
        {
            const int o = choice("orientation", {"portrait", "upsidedown", "landscapeleft", "landscaperight"});
            // choice() counts from 0 and the orientations from 1, so "portrait" becomes 1 and
            // "landscaperight" 4. The word list must keep the order of the enum.
            pf::Driver::rotate(pf::DeviceOrientation(o + 1));
        }
        else if (cmd == "print")
        {
            const int what = choice("what to print", {"log", "tree"});
            if (what == 1)
            {
                // The dump is one text with many lines; it is cut up so that the sink gets one
                // line per call, as everywhere else.
                std::stringstream tree(pf::Driver::dumpTree());
                std::string line;
                while (std::getline(tree, line))
                    say(line);
            }
            else
                printRecordings();
        }
        else if (cmd == "screen" && externalScreen())
        {
        }
        else if (!viewers->command(cmd, *this, running()) && !custody->command(cmd, *this, running()) && !fileList->command(cmd, *this, running()) &&
                 !fileOps->command(cmd, *this, running()) &&
                 !mail->command(cmd, *this, running()) && !attachments->command(cmd, *this, running()) &&
                 !navigation->command(cmd, *this, running()) &&
                 !copy->command(cmd, *this, running()) && !sheet->command(cmd, *this, running()) &&
                 !prez->command(cmd, *this, running()) &&
                 !wp->command(cmd, *this, running()) &&
                 !screens->command(cmd, *this, running()) && !browser->command(cmd, *this, running()) &&
                 !accounts->command(cmd, *this, running()) && !accountScreens->command(cmd, *this, running()) &&
                 !previews->command(cmd, *this, running()) && !photos->command(cmd, *this, running()) &&
                 !picker->command(cmd, *this, running()) && !sources->command(cmd, *this, running()) &&
                 !search->command(cmd, *this, running()))
            error("unknown command '" + cmd + "'");
        if (more())
            error("unexpected '" + next("word") + "' at the end of the line");
        // Runs after every successful command, with or without a process, and before
        // afterCommand() settles the editors and looks at the flags.
        viewers->settle();
    }

    // screen connect W H [scale S] [modes WxH,...]: an external screen of
    // that size in points (offering those modes, in order, in place of its
    // own pixels and 640 x 480); screen disconnect; screen mode W H: one of
    // its modes. False (nothing read) for the other screen commands.
    bool externalScreen()
    {
        // accept() takes a word only when it matches, so when none of the three does, the position
        // stays where it was and the line can go to another helper.
        const int what = accept("connect") ? 0 : accept("disconnect") ? 1 : accept("mode") ? 2 : -1;
        if (what < 0)
            return false;
        pf::Screen* external = nullptr;
        // Picks a screen that isn't the main one; with several, the last in the list is used.
        for (pf::Screen* s : pf::Screen::screens())
            if (!s->isMain())
                external = s;
        auto modeText = [](const pf::ScreenMode& m) {
            return scriptNumber(m.size.w) + "x" + scriptNumber(m.size.h);
        };
        if (what == 1)
        {
            if (!external)
                error("no external screen");
            pf::Driver::disconnectScreen();
            say("screen: disconnected");
            return true;
        }
        if (what == 2)
        {
            if (!external)
                error("no external screen");
            pf::ScreenMode mode;
            mode.size.w = side("width");
            mode.size.h = side("height");
            const auto& modes = external->availableModes();
            // Only a size the screen offers can be chosen. On a screen connected with "modes
            // 1280x720", the line "screen mode 640 480" is an error and the current mode stays.
            if (std::find(modes.begin(), modes.end(), mode) == modes.end())
                error("no mode " + modeText(mode));
            external->setCurrentMode(mode);
            say("screen: mode " + modeText(external->currentMode()));
            return true;
        }
        pf::Size size;
        size.w = side("width");
        size.h = side("height");
        if (size.w < 1 || size.h < 1)
            error("screen smaller than one point");
        double scale = 1;
        std::vector<pf::ScreenMode> modes;
        while (more())
        {
            if (accept("scale"))
            {
                scale = number("scale");
                // Written as the negation of the allowed range so that a value that is not a
                // number is refused too: every comparison with it is false.
                if (!(scale >= 0.25 && scale <= 4))
                    error("scale outside 0.25 to 4");
            }
            else if (accept("modes"))
            {
                std::stringstream list(next("modes"));
                std::string item;
                while (std::getline(list, item, ','))
                {
                    const size_t x = item.find('x');
                    char* end = nullptr;
                    const double w = x == std::string::npos ? 0 : std::strtod(item.c_str(), &end);
                    // The width counts only if its number ends exactly at the "x". For "1280x720"
                    // the x is at index 4 and strtod() stops there. In "0x10" it reads the whole
                    // text as a hexadecimal number, ends past the x, and the item is refused.
                    const bool wOk = x != std::string::npos && end == item.c_str() + x;
                    const double h = wOk ? std::strtod(item.c_str() + x + 1, &end) : 0;
                    // The height must use up the rest of the item, so "1280x720x2" fails at the
                    // second x. The floor comparisons refuse fractions such as 1280.5, and an item
                    // without any x, an empty one included, fails on wOk.
                    if (!wOk || end != item.c_str() + item.size() || !(w >= 1 && w <= 16384) ||
                        !(h >= 1 && h <= 16384) || w != std::floor(w) || h != std::floor(h))
                        error("'" + item + "' is no mode (WxH, whole pixels up to 16384)");
                    modes.push_back(pf::ScreenMode{pf::Size{w, h}, 1});
                }
                if (modes.empty())
                    error("no modes listed");
            }
            else
                error("unknown screen connect option '" + next("option") + "'");
        }
        // Checked after the options because the scale may come last on the line. Fractions of a
        // pixel round up: 4096 points at scale 4 give exactly 16384 and pass, 5000 points at the
        // same scale give 20000 and fail.
        if (std::ceil(size.w * scale) > 16384 || std::ceil(size.h * scale) > 16384)
            error("screen above 16384 pixels");
        pf::Screen& s = pf::Driver::connectScreen(size, scale, modes);
        std::string offered;
        // The modes are read back from the connected screen and not from the list above, so the
        // log shows what it offers even when no modes were given.
        for (const pf::ScreenMode& m : s.availableModes())
            offered += (offered.empty() ? "" : ",") + modeText(m);
        say("screen: connected " + scriptNumber(s.size().w) + "x" + scriptNumber(s.size().h) + " scale " +
            scriptNumber(s.scale()) + ", mode " + modeText(s.currentMode()) + " of " + offered);
        return true;
    }

    // What the platform records of a phone's behaviours.
    void printRecordings()
    {
        pf::Application& app = pf::Application::shared();
        say("recorded: status bar style " + std::to_string(int(app.statusBarStyle())) + ", idle timer " +
            (app.isIdleTimerDisabled() ? "disabled" : "enabled") + ", network indicator " +
            (app.isNetworkActivityIndicatorVisible() ? "shown" : "hidden"));
        std::string sounds;
        // Each number brings its own space in front, so the list can be joined straight to
        // "sounds"; an empty list prints "none".
        for (pf::SystemSound::SoundID id : pf::SystemSound::played())
            sounds += " " + std::to_string(id);
        say("recorded: sounds" + (sounds.empty() ? std::string(" none") : sounds));
        for (const std::u16string& url : app.openedURLs())
            say("recorded: opened " + shell_text::utf8(url));
    }
};

// Builds the Impl and sets the hooks the application will use. Most of these are static, shared by
// the whole host process, so two scripts alive at the same time would take each other's sinks and
// handlers.
AppRunScript::AppRunScript(std::string home, std::string outFolder, std::function<void(const std::string&)> sink,
                           bool standInViewers, bool tablet)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->tablet = tablet;
    if (tablet)
        ZelvaneAppDelegate::setViewerRegistrationHook([] {
            // The tablet's screen takes the workbooks (before a restore
            // reopens one).
            ViewerClassRegistry& registry = ViewerClassRegistry::sharedRegistry();
            // A class is found by name only if it has been defined. When the lookup gives null,
            // its types are skipped and keep the viewer they have.
            if (const ViewerClass* cls = ViewerClassRegistry::classNamed("TabulorViewController"))
                for (const char* type : {kZVMSExcelSpreadsheetType, kZVMSExcel2007SpreadsheetType})
                    registry.registerViewerClass(cls, type);
            if (const ViewerClass* cls = ViewerClassRegistry::classNamed("PrezmoViewController"))
                for (const char* type :
                     {kZVMSPowerpointPresentationType, kZVMSPowerpointPresentationType1,
                      kZVMSPowerpoint2007PresentationType, kZVMSPowerpoint2007SlideshowType})
                    registry.registerViewerClass(cls, type);
            if (const ViewerClass* cls = ViewerClassRegistry::classNamed("ScribentViewController"))
                for (const char* type : {kZVMSWordDocType, kZVMSWord2007DocType, kZVPlainTextType})
                    registry.registerViewerClass(cls, type);
        });
    // The spreadsheet types open in the spreadsheet screen, unless the run
    // keeps the shell's stand-in viewer for every editor.
    if (standInViewers)
        ZelvaneMain::setViewerClassDefinitions(nullptr);
    else
        ZelvaneMain::setViewerClassDefinitions([] {
            // Makes the editor, image and web preview classes known, so that the registry can find
            // them by name.
            rOza_TabulorViewController::defineViewerClass();
            TabulorViewController::defineViewerClass();
            rOza_PrezmoViewController::defineViewerClass();
            PrezmoViewController::defineViewerClass();
            rOza_ScribentViewController::defineViewerClass();
            ScribentViewController::defineViewerClass();
            ImageViewerController::defineViewerClass();
            WebBasedPreviewController::defineViewerClass();
        });
    // The folders are stored before the helpers are made, since several of those take them. The
    // parameters are moved from here, so the code below has to read m_impl->home and m_impl->out.
    m_impl->home = std::move(home);
    m_impl->out = std::move(outFolder);
    m_impl->sink = std::move(sink);
    // Points the base class at a member of the same object. That holds because the Impl stays at
    // one address behind its unique_ptr.
    m_impl->options = &m_impl->scriptOptions;
    // The callbacks below keep this plain pointer. Those given to helpers end with the Impl that
    // owns both; those handed to static hooks would outlive it, which is why the destructor
    // removes them.
    Impl* impl = m_impl.get();
    m_impl->custody = std::make_unique<AppRunCustody>(m_impl->home, [impl](const std::string& line) { impl->say(line); });
    m_impl->viewers = std::make_unique<AppRunViewers>([impl](const std::string& line) { impl->say(line); });
    m_impl->navigation = std::make_unique<AppRunNavigation>([impl](const std::string& line) { impl->say(line); });
    m_impl->mail = std::make_unique<AppRunMail>([impl](const std::string& line) { impl->say(line); });
    m_impl->attachments = std::make_unique<AppRunAttachments>([impl](const std::string& line) { impl->say(line); });
    m_impl->fileList = std::make_unique<AppRunFileList>([impl](const std::string& line) { impl->say(line); });
    m_impl->fileOps = std::make_unique<AppRunFileOps>([impl](const std::string& line) { impl->say(line); });
    m_impl->copy = std::make_unique<AppRunCopy>(m_impl->home, [impl](const std::string& line) { impl->say(line); });
    m_impl->sheet = std::make_unique<AppRunSheet>([impl](const std::string& line) { impl->say(line); });
    m_impl->prez = std::make_unique<AppRunPresentation>(m_impl->out, [impl](const std::string& line) { impl->say(line); });
    m_impl->wp = std::make_unique<AppRunWordProcessor>([impl](const std::string& line) { impl->say(line); });
    m_impl->screens = std::make_unique<AppRunScreens>([impl](const std::string& line) { impl->say(line); });
    m_impl->browser = std::make_unique<AppRunBrowser>(m_impl->home, [impl](const std::string& line) { impl->say(line); });
    m_impl->accounts = std::make_unique<AppRunAccounts>(m_impl->home, [impl](const std::string& line) { impl->say(line); });
    m_impl->accountScreens = std::make_unique<AppRunAccountScreens>([impl](const std::string& line) { impl->say(line); });
    m_impl->previews = std::make_unique<AppRunPreviews>([impl](const std::string& line) { impl->say(line); },
                                                        [impl] { impl->crashRequested = true; });
    m_impl->photos = std::make_unique<AppRunPhotos>(m_impl->out, [impl](const std::string& line) { impl->say(line); });
    m_impl->picker = std::make_unique<AppRunPicker>(m_impl->out, [impl](const std::string& line) { impl->say(line); });
    m_impl->sources = std::make_unique<AppRunSources>([impl](const std::string& line) { impl->say(line); });
    m_impl->search = std::make_unique<AppRunSearch>([impl](const std::string& line) { impl->say(line); });
    ShellLog::setSink([impl](const std::string& line) { impl->say(line); });
    pf::ViewController::setLogSink([impl](const std::string& line) { impl->say(line); });
    // The Wi-Fi server of a script listens on the loopback, on a free port.
    ZelvaneAppDelegate::setWifiServerAddress("127.0.0.1", 0);
    // Every run's local documents are "On Zelvane Phone", whatever the host.
    ZelvaneAppDelegate::setDeviceName(u"Zelvane Phone");
    ZelvaneAppDelegate::setProcessEndHandler([impl](int status) {
        impl->endRequested = true;
        impl->endStatus = status;
    });
    // The record of played sounds is static; emptying it keeps the sounds of an earlier script out
    // of this one's "print log".
    pf::SystemSound::reset();
}

// Ends the application while the sink, the helpers and the hooks are all still in place, so its
// last lines reach the log. After that the hooks that hold the Impl's address go, before the Impl
// itself is destroyed, and the static settings are put back for whoever runs next in the same host
// process.
AppRunScript::~AppRunScript()
{
    m_impl->end("ended with the script");
    ZelvaneMain::setViewerClassDefinitions(nullptr);
    ShellLog::setSink(nullptr);
    pf::ViewController::setLogSink(nullptr);
    ZelvaneAppDelegate::setProcessEndHandler(nullptr);
    ZelvaneAppDelegate::setViewerRegistrationHook(nullptr);
    NetworkAvailability::clearOverride();
    ShellScope::setVersionOverride(std::u16string());
    ShellScope::setSystemVersionOverride(std::u16string());
    ZelvaneAppDelegate::setStatusBarHeight(pf::Application::kStatusBarHeight);
    ZelvaneAppDelegate::setWifiServerAddress("0.0.0.0", HTTPWebDavServerReceptionist::kServerPort);
    ZelvaneAppDelegate::setDeviceName(std::u16string());
}

// Plays the lines one after another; each command and what it leaves behind is finished before the
// next line is read. Nothing is caught here, so a failing line ends the run. The state stays
// between calls, and a second run() goes on with an application the first one left running.
void AppRunScript::run(const std::string& script)
{
    std::stringstream lines(script);
    std::string text;
    int number = 0;
    while (std::getline(lines, text))
    {
        // Counted before blank lines and comments are skipped, so the number passed on for
        // messages is the line's place in the script.
        ++number;
        // getline() cuts only at the newline, so a script with CRLF line ends would otherwise
        // carry a carriage return into its last word.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        size_t first = text.find_first_not_of(" \t");
        // A "#" makes a comment only as the first character that isn't a space or a tab; further
        // on it reaches splitScriptWords() with the rest of the line.
        if (first == std::string::npos || text[first] == '#')
            continue;
        // All three are set anew before command() reads its first word, since position and words
        // would otherwise be those of the previous line.
        m_impl->words = splitScriptWords(text, number);
        m_impl->pos = 0;
        m_impl->line = number;
        m_impl->command();
        m_impl->afterCommand();
    }
}

} // namespace zelvane

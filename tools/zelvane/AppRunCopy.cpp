/*
 * Turns the script's copy, move, lock and activity commands into calls on a CopyFilesCustodian,
 * the WebDAV receptionist and the activity panel. command() parses one line and makes the call,
 * and the custodian's reports come back through a CopyReporter, which passes them as text to the
 * say callback. Impl holds one custodian at a time and the tokens of the locks the script took.
 * The platform driver then runs until idle, so that what a command set off is reported before
 * command() returns. processEnded() detaches the reporter before it drops the custodian.
 */
#include "tools/zelvane/AppRunCopy.h"

#include "apps/shell/app/ShellText.h"
#include "apps/shell/custody/CopyFilesCustodian.h"
#include "apps/wifi-server/front/HTTPWebDavServerReceptionist.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "apps/shell/neighbours/StorageServices.h"
#include "apps/shell/screens/ObviousActivityPanel.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/UiScriptLine.h"

#include <map>

namespace zelvane {

namespace {

// REPO:URI of an item.
std::string copyItemName(const pf::Ref<RVRepositoryItem>& item)
{
    // A report may carry no item or no destination; the placeholder keeps its line in the same
    // shape.
    if (!item)
        return "(none)";
    // An item /a/b.txt of the repository "local" gives "local:/a/b.txt", the form that Impl::item
    // reads back. The question mark stands for an item without a repository.
    return (item->repository() ? RepositoriesManager::shortNameOf(*item->repository()) : std::string("?")) + ":" +
           item->itemURI();
}

} // namespace

// Hears the custodian and says each report on a line.
class CopyReporter : public CopyFilesCustodianDelegate, public pf::Object
{
public:
    explicit CopyReporter(std::function<void(const std::string&)> say) : m_say(std::move(say)) {}
    void copyFilesCustodianDidBeginCopyOperation(CopyFilesCustodian&) override { m_say("copy begin"); }
    void copyFilesCustodianWillCopyItem(CopyFilesCustodian& c, const pf::Ref<RVRepositoryItem>& item,
                                        const pf::Ref<RVRepositoryItem>&) override
    {
        m_say("copy will " + copyItemName(item) + " \"" + shell_text::utf8(c.description()) + "\"");
    }
    void copyFilesCustodianCopyOperationProgressed(CopyFilesCustodian&, float f) override
    {
        // Two decimals: 0.256 prints as 0.26. A text longer than the buffer is cut by snprintf,
        // never written past its end.
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", double(f));
        m_say(std::string("copy progress ") + text);
    }
    void copyFilesCustodianDidCopyItem(CopyFilesCustodian&, const pf::Ref<RVRepositoryItem>& item,
                                       const pf::Ref<RVRepositoryItem>&, bool replacing,
                                       const pf::Ref<RVRepositoryItem>& dst) override
    {
        m_say("copy did " + copyItemName(item) + " " + copyItemName(dst) + " replacing=" + (replacing ? "1" : "0"));
    }
    void copyFilesCustodianFailedToCopyItem(CopyFilesCustodian&, const pf::Ref<RVRepositoryItem>& item,
                                            const ZVError& e) override
    {
        std::u16string reason;
        if (e.userInfo)
        {
            // The failure reason is tried before the description, and the test for an empty reason
            // keeps the first text found. An error with only a description prints that one; an
            // error with neither prints empty quotes.
            for (const char16_t* key : {ZVError::kLocalizedFailureReasonKey, ZVError::kLocalizedDescriptionKey})
            {
                const auto it = e.userInfo->find(key);
                if (it != e.userInfo->end() && reason.empty())
                    reason = it->second.string();
            }
        }
        // Without an item the failure belongs to no single file, so the word "listing" takes the
        // item's place instead of "(none)".
        m_say("copy failed " + (item ? copyItemName(item) : std::string("listing")) + " " + e.domain + " " +
              std::to_string(e.code) + " \"" + shell_text::utf8(reason) + "\"");
    }
    void copyFilesCustodianFinishedCopyOperation(CopyFilesCustodian&) override { m_say("copy finished"); }
    void copyFilesCustodianCancelledCopyOperation(CopyFilesCustodian&) override { m_say("copy cancelled"); }

private:
    std::function<void(const std::string&)> m_say;
};

struct AppRunCopy::Impl
{
    std::string home;
    // Filled by lock-file under the absolute path; unlock-file has to hand the same token back.
    std::map<std::string, std::string> locks; // path -> token
    std::function<void(const std::string&)> say;
    // The custodian gets the reporter as a weak reference, so this strong one must last as long as
    // reports are wanted. It is made once and serves each new custodian.
    pf::Ref<CopyReporter> reporter;
    pf::Ref<CopyFilesCustodian> custodian;

    // Resolves a word to an item or ends the line with an error. Callers use the result unchecked,
    // which relies on line.error not returning.
    pf::Ref<RVRepositoryItem> item(ScriptLine& line, const std::string& word)
    {
        const size_t colon = word.find(':');
        // "local:/a.txt" splits at the first colon into "local" and "/a.txt"; later colons belong
        // to the path. Refused are "a.txt", ":/a", "local:" and "local:a". The size test stands
        // before word[colon + 1], so the index is in range.
        if (colon == std::string::npos || colon == 0 || colon + 1 >= word.size() || word[colon + 1] != '/')
            line.error("'" + word + "': give an item as REPO:/PATH");
        const std::string repository = word.substr(0, colon);
        // The cast turns a repository of another class into null, so an unknown name and an
        // unsuitable repository end in the same message.
        auto* repo = dynamic_cast<RVLocalRepository*>(
            RepositoriesManager::sharedRepositoriesManager().repositoryForShortName(repository));
        if (!repo)
            line.error("no repository '" + repository + "'");
        ZVError error;
        pf::Ref<RVRepositoryItem> found = repo->itemAtRelativePath(word.substr(colon + 1), &error);
        if (!found)
            line.error("no item " + word + " (" + error.domain + " " + std::to_string(error.code) + ")");
        return found;
    }

    // The custodian stays here after its operation ends, so this tells that one was started since
    // the launch, not that it is still running.
    CopyFilesCustodian& needCustodian(ScriptLine& line)
    {
        if (!custodian)
            line.error("no copy or move (copy|move ITEM... to FOLDER first)");
        return *custodian;
    }

    // The whole line is read and checked before the previous operation is touched, so a line with
    // a mistake leaves that one going.
    void start(ScriptLine& line)
    {
        std::vector<pf::Ref<RVRepositoryItem>> items;
        // The word "to" can't be mistaken for an item, since item() demands a colon.
        while (line.more() && line.words[line.pos] != "to")
            items.push_back(item(line, line.next("item")));
        if (items.empty())
            line.error("give the items to copy or move, then 'to FOLDER'");
        if (!line.accept("to"))
            line.error("expected 'to FOLDER'");
        pf::Ref<RVRepositoryItem> folder = item(line, line.next("folder"));
        if (!folder->isDirectory())
            line.error("'" + copyItemName(folder) + "' is not a folder");
        // A new operation replaces the last one without a report from it.
        if (custodian)
        {
            // The delegate goes first; in the other order the abort could still be reported
            // through the shared reporter and look like news of the new operation.
            custodian->setDelegate(pf::Weak<CopyFilesCustodianDelegate>());
            custodian->abortCopyOperation();
        }
        custodian = pf::make<CopyFilesCustodian>(std::move(items));
        // Destination and delegate are in place before the start, so that reports made within
        // beginCopyOperation() are heard.
        custodian->setDestination(folder);
        custodian->setDelegate(pf::Weak<CopyFilesCustodianDelegate>(std::shared_ptr<CopyFilesCustodianDelegate>(reporter)));
        // When nothing begins, the custodian is still kept, and a later pause or stop goes to it.
        if (!custodian->beginCopyOperation())
            say("copy: nothing to do");
    }
};

AppRunCopy::AppRunCopy(std::string home, std::function<void(const std::string&)> say)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->home = std::move(home);
    // Copied here and moved only in the next line; the other order would leave Impl with an empty
    // function.
    m_impl->say = say;
    m_impl->reporter = pf::make<CopyReporter>(std::move(say));
}

AppRunCopy::~AppRunCopy() = default;

void AppRunCopy::processEnded()
{
    if (m_impl->custodian)
        m_impl->custodian->setDelegate(pf::Weak<CopyFilesCustodianDelegate>());
    m_impl->custodian.reset();
    m_impl->locks.clear();
    ObviousActivityController::resetShared();
}

bool AppRunCopy::command(const std::string& cmd, ScriptLine& line, bool running)
{
    Impl& m = *m_impl;
    const bool ours = cmd == "copy" || cmd == "move" || cmd == "pause" || cmd == "resume" || cmd == "continue" ||
                      cmd == "stop" || cmd == "lock-file" || cmd == "unlock-file" || cmd == "activity";
    // Foreign commands return false before the running test, so they raise no error here even with
    // no application.
    if (!ours)
        return false;
    if (!running)
        line.error(cmd + " needs a running application (launch first)");
    if (cmd == "copy" || cmd == "move")
        m.start(line);
    else if (cmd == "lock-file" || cmd == "unlock-file")
    {
        const std::string relative = line.next("path");
        // Two dots are refused anywhere in the path, even inside a name such as "a..b".
        if (relative.empty() || relative[0] == '/' || relative.find("..") != std::string::npos)
            line.error("'" + relative + "': give a path inside the application root");
        const std::string path = m.home + "/" + relative;
        auto& receptionist = HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist();
        if (cmd == "lock-file")
            m.locks[path] = receptionist.addResourceLockItemForAbsolutePath(path);
        else if (m.locks.count(path))
        {
            // Erasing the token makes a second unlock-file of the same path print its line and do
            // nothing else.
            receptionist.removeResourceLockItemForAbsolutePath(path, m.locks[path]);
            m.locks.erase(path);
        }
        m.say(cmd + ": " + relative);
    }
    else if (cmd == "activity")
    {
        ObviousActivityController& activity = ObviousActivityController::sharedActivityController();
        // The answer is the position in the list: 0 show, 1 after, 2 dismiss. The tests below
        // depend on that order.
        const int what = line.choice("activity command", {"show", "after", "dismiss"});
        if (what == 0)
            activity.show();
        else if (what == 1)
            activity.showAfterDelay(line.seconds("delay"));
        else
            activity.dismiss();
        // Run before the state is read, so that the printed line shows the panel after the command
        // took effect.
        pf::Driver::runUntilIdle();
        m.say(std::string("activity: ") + (activity.isRunning() ? "shown" : "hidden") + ", " +
              std::to_string(activity.activityShowCounter()) + " requests" +
              (activity.hasPendingShow() ? ", show pending" : ""));
        return true;
    }
    else if (cmd == "pause")
        m.needCustodian(line).pauseCopyOperation();
    else if (cmd == "resume")
        m.needCustodian(line).resumeCopyOperation();
    else if (cmd == "continue")
        m.needCustodian(line).continueCopyOperation();
    else
        m.needCustodian(line).externCancelCopyOperation();
    // What the command set going runs until it waits (for the clock, a
    // question or an answer).
    pf::Driver::runUntilIdle();
    return true;
}

} // namespace zelvane
